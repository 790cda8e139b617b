/*
 * Reads and writes the program's settings, kept as text under a key in a database table, and also
 * values in ini files and the per-user registry. The accessors generated from the key lines call a
 * typed read or write function, which converts between text and value and passes through
 * InstellingOphalen or InstellingOpslaan; there secrets are decrypted and encrypted. The code
 * shares one table, one cache of flagged switches and one change counter. Settings_Table must be
 * set before a write, and the cache wiped when another administration opens, or switches of the
 * former one are still returned.
 */
#include "data/settings/U_Instellingen.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QVariant>

#include <cmath>
#include <memory>
#include <vector>

#include "catalogue/variants/U_Varianten.h"
#include "data/administrations/U_Inlogstatus.h"
#include "data/administrations/U_Mappen.h"
#include "data/datamodule/MBTable.h"
#include "data/settings/U_InstellingGeheim.h"
#include "data/settings/U_InstellingenKortingen.h"
#include "foundation/Regist.h"
#include "foundation/U_FormatSettings.h"
#include "foundation/U_Internationaliseer.h"
#include "foundation/U_NumbersAndDates.h"
#include "foundation/U_OpenSaveAbstract.h"
#include "foundation/U_System.h"
#include "foundation/U_TextHelpers.h"
#include "foundation/U_files.h"
#include "platform/db/U_DbQuery.h"
#include "platform/db/U_DbTable.h"
#include "platform/ini/U_SectionlessIni.h"
#include "shell/services/U_CentralModule.h"

namespace brevanto {

// A borrowed pointer: the table itself is owned by EigenTabel(). It is null before
// InstellingenTabelMaken and after InstellingenTabelVrijgeven, and the functions below treat null
// as "no administration open".
TDbTable* Settings_Table = nullptr;
// Not created in this code, and may be null; here it is just posted, opened and refreshed together
// with Settings_Table.
TDataSet* SettingsAutoactions_Table = nullptr;

// Hooks through which the settings reach the rest of the program. A hook may be unset, so the
// callers below test it before calling it.
rInstellingenKoppelingen& InstellingenKoppelingen() {
  static rInstellingenKoppelingen koppelingen;
  return koppelingen;
}

namespace {

const QString kKey = QStringLiteral("key");
const QString kValue = QStringLiteral("value");
// Stands for a line break inside a stored memo: InstellingNrOpslaanMemo puts it in place of CR,
// InstellingNrOphalenMemo turns it back, and MemoRegels splits on it.
const QString kMemoMarker = QStringLiteral("~~BR_BR~~");

// --- the cache of the switches read on every refresh ---------------------------
struct rCacheSlot {
  // False means "not read yet", which keeps an unread slot apart from a cached value of false or
  // 0.
  bool bekend = false;
  QVariant waarde;
};

// One slot per named key, at the key's index in the key table. The vector gets its full size at
// once and does not grow, so references given out by Slot stay valid.
std::vector<rCacheSlot>& Cache() {
  static std::vector<rCacheSlot> cache(kAantalSleutels);
  return cache;
}

// The index is the distance from the first row of the key table. The argument must therefore be a
// reference obtained from SleutelInfo; a copy of a row lies elsewhere in memory and would give a
// meaningless index.
rCacheSlot& Slot(const rSleutel& s) {
  return Cache()[&s - &SleutelInfo(tSleutel(0))];
}

// Counts the moments at which settings may have changed, not real changes. A caller that keeps
// something derived from settings can compare the number with an earlier one, through
// InstellingenWijziging, to know when to derive it again.
quint64& Wijziging() {
  static quint64 wijziging = 0;
  return wijziging;
}

void Gewijzigd() {
  ++Wijziging();
}

// Empties just the slots of keys that carry the given flag; the other cached switches keep their
// value.
void CacheWissen(unsigned vlag) {
  Gewijzigd();
  for (int i = 0; i < kAantalSleutels; ++i)
    if (SleutelInfo(tSleutel(i)).Heeft(vlag))
      Cache()[i] = rCacheSlot();
}

// The value of a cached switch, when known; only values of the open
// administration's own table are cached.
bool UitCache(const rSleutel& s, TDataSet* table, QVariant& waarde) {
  if (!s.Heeft(fCache) || table != nullptr)
    return false;
  const rCacheSlot& slot = Slot(s);
  if (!slot.bekend)
    return false;
  waarde = slot.waarde;
  return true;
}

void InCache(const rSleutel& s, TDataSet* table, const QVariant& waarde) {
  // While the table is closed a getter gives its default; that is no value
  // to keep for the rest of the run.
  if (!s.Heeft(fCache) || table != nullptr || !InstellingenTabelActief())
    return;
  // Goes past the guard above only for a value of the open default table, so a known slot filled
  // here reflects a real read or write.
  Slot(s) = {true, waarde};
}

QString AdminMap() {
  return AdminFolderExpanded();
}

// The key must be the complete one of the row, shop suffix included, because the encrypted text is
// bound to it. A secret that cannot be decrypted comes back empty, so the getters treat it as not
// set and give their default.
QString Leesbaar(const QString& sleutel, const QString& opgeslagen) {
  if (!IsGeheimeSleutel(sleutel))
    return opgeslagen;
  return GeheimOntsleutelen(AdminMap(), sleutel, opgeslagen);
}

// A null table means the open administration's own table; this holds for all the functions here
// with a table parameter.
TDataSet* Tabel(TDataSet* table) {
  return table ? table : static_cast<TDataSet*>(Settings_Table);
}

bool Actief(TDataSet* t) {
  return t != nullptr && t->Active();
}

// A data set that is at its begin and its end at once has no rows, so there is no current row to
// read a key from.
QString RijSleutel(TDataSet* t) {
  if (t->Eof() && t->Bof())
    return {};
  return t->FieldByName(kKey).AsString();
}

QString RijWaarde(TDataSet* t, const QString& sleutel) {
  return Leesbaar(sleutel, t->FieldByName(kValue).AsString());
}

// When the key is found, the table stands on its row. RijWaarde and the edit in InstellingOpslaan
// rely on that position.
bool Zoek(TDataSet* t, const QString& sleutel) {
  return t->Locate(kKey, {TDbValue(sleutel)});
}

// --- conversions -----------------------------------------------------------------
int NaarInt(const QString& tekst, int standaard) {
  bool ok = false;
  const int v = tekst.trimmed().toInt(&ok);
  return ok && !tekst.isEmpty() ? v : standaard;
}

// The numeric form of a boolean: any number but 0 is true, and "true" and
// "false" in any case; anything else gives the default.
bool NumBool(const QString& tekst, bool standaard) {
  bool ok = false;
  const double v = tekst.trimmed().toDouble(&ok);
  // This also reads "-1", the form SchrijfBool writes for true under fNumSchrijf.
  if (ok && !tekst.trimmed().isEmpty())
    return v != 0;
  if (tekst.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
    return true;
  if (tekst.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
    return false;
  return standaard;
}

// Each stored line gets a closing line break: "a~b" becomes "a", CRLF, "b", CRLF. An empty text
// would give one empty line, which is why LeesRegels tests for empty before calling this.
QString RegelsNaarTekst(const QString& opgeslagen) {
  QString tekst;
  for (const QString& regel : opgeslagen.split(QLatin1Char('~')))
    tekst += regel + QStringLiteral("\r\n");
  return tekst;
}

QString TekstNaarRegels(const QString& tekst) {
  // CRLF stands first in the pattern, so that it counts as one break and not as a CR and an LF
  // with an empty line between them.
  QStringList regels = tekst.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
  if (!regels.isEmpty() && regels.last().isEmpty())
    regels.removeLast();  // a closing line break ends the last line, it does not add one
  return regels.join(QLatin1Char('~'));
}

double DagNummer(const QDateTime& moment) {
  return DateTimeToDayNumber(moment);
}

// --- the typed engine the accessors share ------------------------------------------
QString Ruw(const rSleutel& s, const QString& shop, TDataSet* table) {
  // The text as stored, decrypted when secret. For a shop without a row of its own this is already
  // the row without suffix, through the fall-back in InstellingOphalen.
  return InstellingOphalen(s.Tekst(), shop, table);
}

bool LeesBool(const rSleutel& s, const QString& shop, TDataSet* table) {
  QVariant cached;
  if (UitCache(s, table, cached))
    return cached.toBool();
  bool standaard = s.standaard.b;
  // A missing shop row already falls back to the base row inside Ruw. This step covers a shop row
  // that exists but is empty or unreadable: the base value then serves as default. The recursion
  // ends after one step, since it passes an empty shop.
  if (s.winkel == tWinkel::Erft && !shop.isEmpty())
    standaard = LeesBool(s, QString(), table);
  const QString tekst = Ruw(s, shop, table);
  // The key's flag chooses the reading: with fNumLees numbers count as booleans, otherwise the
  // text is left to StrToBoolean.
  const bool v = s.Heeft(fNumLees) ? NumBool(tekst, standaard) : StrToBoolean(tekst, standaard);
  InCache(s, table, v);
  return v;
}

// Works as LeesBool does: cache first, then for an inheriting key the base value as default, then
// the shop's text. A text that is not a whole number gives that default.
int LeesInt(const rSleutel& s, const QString& shop, TDataSet* table) {
  QVariant cached;
  if (UitCache(s, table, cached))
    return cached.toInt();
  int standaard = int(s.standaard.i);
  if (s.winkel == tWinkel::Erft && !shop.isEmpty())
    standaard = LeesInt(s, QString(), table);
  const int v = NaarInt(Ruw(s, shop, table), standaard);
  InCache(s, table, v);
  return v;
}

// Decimal values do not pass through the cache, so fCache on such a key has no effect on this
// read.
double LeesGetal(const rSleutel& s, const QString& shop, TDataSet* table) {
  double standaard = s.standaard.f;
  if (s.winkel == tWinkel::Erft && !shop.isEmpty())
    standaard = LeesGetal(s, QString(), table);
  return StrToFloatTolerant(Ruw(s, shop, table), standaard);
}

// The default is translated at the moment of reading, when the key asks for it, and is not stored;
// a value found in the table is returned untranslated.
QString StandaardTekst(const rSleutel& s) {
  const QString tekst = QString::fromUtf8(s.standaard.s);
  return s.Heeft(fVertaal) ? WoordSnelVertalen(tekst) : tekst;
}

// An empty stored text cannot be told from a missing one: both give the default. Clearing a text
// setting therefore brings its default back, or the base value for a shop of an inheriting key.
QString LeesTekst(const rSleutel& s, const QString& shop, TDataSet* table) {
  QString standaard = StandaardTekst(s);
  if (s.winkel == tWinkel::Erft && !shop.isEmpty())
    standaard = LeesTekst(s, QString(), table);
  const QString tekst = Ruw(s, shop, table);
  return tekst.isEmpty() ? standaard : tekst;
}

// Goes through LeesInt, so the caller gets the digits of a valid number even when the stored text
// is not one; the numeric default of the key line is used then.
QString LeesIntTekst(const rSleutel& s, const QString& shop, TDataSet* table) {
  return QString::number(LeesInt(s, shop, table));
}

// The default in the key line and the stored text are parsed with the same format settings that
// SchrijfTijd formats with, so a written time can be read back.
QTime LeesTijd(const rSleutel& s, const QString& shop, TDataSet* table) {
  QTime standaard;
  TryStrToTime(QString::fromLatin1(s.standaard.s), DotFormatSettings(), standaard);
  QTime v;
  if (TryStrToTime(Ruw(s, shop, table), DotFormatSettings(), v))
    return v;
  return standaard;
}

// The default is returned as it stands, without the "~" conversion, so a key line must hold its
// real line breaks.
QString LeesRegels(const rSleutel& s, const QString& shop, TDataSet* table) {
  const QString tekst = Ruw(s, shop, table);
  return tekst.isEmpty() ? QString::fromUtf8(s.standaard.s) : RegelsNaarTekst(tekst);
}

// Templates were named on a file system that ignores case: a stored path or
// a default whose file exists under another case is that file.
QString LeesSjabloon(const rSleutel& s, const QString& shop, TDataSet* table) {
  const QString opgeslagen = Ruw(s, shop, table);
  if (!opgeslagen.isEmpty()) {
    // Without fBestaat the stored path is returned unchecked. With it, the macro is expanded for
    // the test alone, and the caller still gets the text as stored.
    if (!s.Heeft(fBestaat) || QFile::exists(ExpandCompanyFolderMacro(opgeslagen)))
      return opgeslagen;
    const QString gevonden = ResolvePathIgnoringCase(opgeslagen);
    // The corrected path is given in the form in which it was stored: a path that began with the
    // folder macro gets the macro back, so it keeps working when the administration is moved.
    if (!gevonden.isEmpty() && QFileInfo(gevonden).isFile())
      return opgeslagen.startsWith(QLatin1String(kAdminPathMacro), Qt::CaseInsensitive)
                 ? PathToCompanyFolderMacro(gevonden)
                 : gevonden;
  }
  // "nl|fr|hr|en" file names below the administration's documents folder.
  const QStringList bestanden = QString::fromUtf8(s.standaard.s).split(QLatin1Char('|'));
  const QString taal = SjabloonTaalMap();
  // The fourth entry, "en", is the choice when no entry starts with the folder of the current
  // language. With entries "nl/a|fr/a|hr/a|en/a" and language folder "fr" the loop picks "fr/a".
  QString bestand = bestanden.value(3);
  for (const QString& b : bestanden)
    if (b.startsWith(taal + QLatin1Char('/')))
      bestand = b;
  const QString standaard = GeefAdminDocumentenMap(false) + QLatin1Char('/') + bestand;
  if (QFile::exists(standaard))
    return standaard;
  // When no file is found under any case, the path as composed is returned, so the result may name
  // a file that does not exist.
  const QString gevonden = ResolvePathIgnoringCase(standaard);
  return gevonden.isEmpty() ? standaard : gevonden;
}

// The suffix is joined to the key, so the write goes to the shop's own row. The fall-back to the
// row without suffix exists for reading alone.
void Schrijf(const rSleutel& s, const QString& shop, const QString& tekst) {
  InstellingOpslaan(s.Tekst() + shop, tekst);
}

// The table is written before the cache, so a write that throws leaves the cached value as it was.
void SchrijfBool(const rSleutel& s, bool waarde, const QString& shop) {
  const QString tekst = s.Heeft(fNumSchrijf) ? QString::fromLatin1(waarde ? "-1" : "0") : BooleanToStr(waarde);
  Schrijf(s, shop, tekst);
  InCache(s, nullptr, waarde);
}

void SchrijfInt(const rSleutel& s, int waarde, const QString& shop) {
  // With fNegStd a negative number means "back to the default", and it is the default that gets
  // stored.
  if (s.Heeft(fNegStd) && waarde < 0)
    waarde = int(s.standaard.i);
  Schrijf(s, shop, QString::number(waarde));
  InCache(s, nullptr, waarde);
}

// Used when a key line of kind Getal asks for a setter; the attribute keeps the compiler quiet
// when none does.
[[maybe_unused]] void SchrijfGetal(const rSleutel& s, double waarde, const QString& shop) {
  Schrijf(s, shop, FloatToStrDot(waarde));
}
void SchrijfTekst(const rSleutel& s, const QString& waarde, const QString& shop) {
  Schrijf(s, shop, waarde);
}
void SchrijfTijd(const rSleutel& s, QTime waarde, const QString& shop) {
  Schrijf(s, shop, FormatTime(DotFormatSettings().LongTimeFormat, waarde, DotFormatSettings()));
}
void SchrijfRegels(const rSleutel& s, const QString& waarde, const QString& shop) {
  Schrijf(s, shop, TekstNaarRegels(waarde));
}

// The engine's read and write per kind, by the kind's name in the key lines.
#define BR_LEES_Bool LeesBool
#define BR_LEES_Int LeesInt
#define BR_LEES_IntTekst LeesIntTekst
#define BR_LEES_Getal LeesGetal
#define BR_LEES_Tekst LeesTekst
#define BR_LEES_Tijd LeesTijd
#define BR_LEES_Regels LeesRegels
// A list is kept as one plain text, so it shares the text functions and the splitting is left to
// the caller.
#define BR_LEES_Lijst LeesTekst
#define BR_LEES_Sjabloon LeesSjabloon
#define BR_SCHRIJF_Bool SchrijfBool
#define BR_SCHRIJF_Int SchrijfInt
#define BR_SCHRIJF_IntTekst SchrijfTekst
#define BR_SCHRIJF_Getal SchrijfGetal
#define BR_SCHRIJF_Tekst SchrijfTekst
#define BR_SCHRIJF_Tijd SchrijfTijd
#define BR_SCHRIJF_Regels SchrijfRegels
#define BR_SCHRIJF_Lijst SchrijfTekst
#define BR_SCHRIJF_Sjabloon SchrijfTekst

// Returns the row in the key table itself and no copy, which Slot needs to find the cache slot.
const rSleutel& S(tSleutel sleutel) {
  return SleutelInfo(sleutel);
}

// --- numbered keys -------------------------------------------------------------------
QString NrSleutel(tInstellingNr nr) {
  return InstellingNrSleutel(nr);
}

QStringList MemoRegels(const QString& tekst) {
  return tekst.split(kMemoMarker);
}

// One object for all calls. It keeps the root and keys last set on it, so the two functions that
// use it set all three before they read or write.
TRegistryBewerken& Register() {
  static TRegistryBewerken registry;
  return registry;
}

// A group ending in a backslash is completed with the administration's name, which keeps such
// values apart per administration. Without a central module the group stays as written in the key
// line.
QString RegisterGroep(tRegisterWaarde waarde) {
  QString groep = QString::fromLatin1(RegisterWaardeInfo(waarde).groep);
  if (groep.endsWith(QLatin1Char('\\')) && CentralModule != nullptr)
    groep += CentralModule->AdministratieNaam;
  return groep;
}

QString RegisterNaam(tRegisterWaarde waarde) {
  return QString::fromLatin1(RegisterWaardeInfo(waarde).naam);
}

QString Lokaal(tLokaleSleutel sleutel) {
  return QString::fromLatin1(LokaleSleutelInfo(sleutel).tekst);
}

// The day number with its fraction cut off: 45000.75 gives 45000. VandaagAfgerond rounds instead
// and gives 45001 for the same moment, so the two cannot be exchanged.
QString Vandaag() {
  return QString::number(static_cast<qint64>(std::floor(DagNummer(QDateTime::currentDateTime()))));
}
QString VandaagAfgerond() {
  return QString::number(static_cast<qint64>(std::llround(DagNummer(QDateTime::currentDateTime()))));
}

// Each character is drawn independently, with an index from 0 up to the size of tekens minus 1, so
// tekens must not be empty. The numbers come from the operating system's generator, as the result
// also serves as an API secret.
QString WillekeurigeTekst(int lengte, const QString& tekens) {
  QString tekst;
  for (int i = 0; i < lengte; ++i)
    tekst += tekens.at(int(QRandomGenerator::system()->bounded(quint32(tekens.size()))));
  return tekst;
}

}  // namespace

// === layer 2: the settings table ======================================================

namespace {
// Owns the settings table for as long as the administration is open; Settings_Table points to the
// same object.
std::unique_ptr<TMBTable>& EigenTabel() {
  static std::unique_ptr<TMBTable> tabel;
  return tabel;
}
}  // namespace

// Replaces an earlier table, which is destroyed first. The new table is set up but not opened;
// InstellingenTabellenVerversen opens it, and until then reads give their defaults.
void InstellingenTabelMaken(TDbDatabase* database) {
  InstellingenTabelVrijgeven();
  Gewijzigd();
  auto tabel = std::make_unique<TMBTable>(database);
  tabel->Name = QStringLiteral("Settings_Table");
  tabel->SetTableName(QStringLiteral("settings"));
  // Puts the change stamp on each row posted through this table. SQL run directly on the database
  // passes this by, so EenmaalGetrokken fills the same columns itself.
  tabel->BeforePost = Settings_TableBeforePost;
  Settings_Table = tabel.get();
  EigenTabel() = std::move(tabel);
}

void InstellingenTabelVrijgeven() {
  Gewijzigd();
  // The global pointer is cleared before the object is destroyed, so it never points to a freed
  // table. When it was set to another table meanwhile, it is left alone.
  if (EigenTabel() && Settings_Table == EigenTabel().get())
    Settings_Table = nullptr;
  EigenTabel().reset();
}

void Settings_TableBeforePost(TDataSet& tabel) {
  tabel.FieldByName(QStringLiteral("change_nummerwerknemer")).SetAsInteger(LoggedInEmployeeNumber);
  tabel.FieldByName(QStringLiteral("change_naamwerknemer")).SetAsString(LoggedInEmployeeName);
  tabel.FieldByName(QStringLiteral("change_date")).SetAsDateTime(QDateTime::currentDateTime());
}

// Looks for the key with its suffix, then for the key alone: "Abc_" with suffix "3" tries "Abc_3"
// and then "Abc_". A row that is found counts even when its value is empty; it does not fall
// through to the next step. A closed table, a missing key and a database error all read as empty.
// The search may leave the table on another row.
QString InstellingOphalen(const QString& sleutel, const QString& suffix, TDataSet* table) {
  TDataSet* t = Tabel(table);
  if (!Actief(t))
    return {};
  const QString volledig = sleutel + suffix;
  try {
    // Reading one key several times in a row needs no search.
    if (RijSleutel(t) == volledig)
      return RijWaarde(t, volledig);
    if (Zoek(t, volledig))
      return RijWaarde(t, volledig);
    if (!suffix.isEmpty()) {
      // The value is read with the key of the row it comes from, not with the key asked for; a
      // secret stored under the base key would not decrypt under the shop's key.
      if (RijSleutel(t) == sleutel)
        return RijWaarde(t, sleutel);
      if (Zoek(t, sleutel))
        return RijWaarde(t, sleutel);
    }
  } catch (const EDatabaseError&) {
    // An unreadable table reads as nothing stored: the getter's default.
  }
  return {};
}

// Adds or changes the row of exactly this key; a suffix must already be part of it. Unlike
// reading, which gives an empty text without a table, writing throws, so a setting is not lost
// unnoticed.
void InstellingOpslaan(const QString& sleutel, const QString& waarde, TDataSet* table) {
  TDataSet* t = Tabel(table);
  if (t == nullptr)
    throw EDatabaseError(dbeInvalidState, QStringLiteral("Settings_Table: the settings table is not open"));
  // Also a write that fails may have changed what is read next (a row the
  // other workstation added).
  Gewijzigd();
  const bool geheim = IsGeheimeSleutel(sleutel);
  if (Actief(t) && Zoek(t, sleutel)) {
    // The comparison is made on plain text: encryption uses a fresh nonce each time, so the
    // protected form of the same secret differs at every write.
    const QString opgeslagen = t->FieldByName(kValue).AsString();
    // The same value again posts nothing, so the change stamp stays. A
    // secret still stored in plain form is protected now.
    if (Leesbaar(sleutel, opgeslagen) == waarde && (!geheim || waarde.isEmpty() || IsBeschermd(opgeslagen)))
      return;
    t->Edit();
  } else {
    t->Append();
    t->FieldByName(kKey).SetAsString(sleutel);
  }
  // From here the table is in edit or insert state. Making the protected form can throw when the
  // administration's key is not readable; the row is then cancelled, because
  // InstellingenTabellenBewaren would otherwise post it half filled later on. The error still
  // reaches the caller.
  try {
    t->FieldByName(kValue).SetAsString(geheim ? GeheimBeschermen(AdminMap(), sleutel, waarde) : waarde);
    t->Post();
    // A duplicate key (two workstations adding the same key at once) was
    // reported by the table; the value is not stored.
    if (t->State() == dsEdit || t->State() == dsInsert)
      t->Cancel();
  } catch (...) {
    if (t->State() == dsEdit || t->State() == dsInsert)
      t->Cancel();
    throw;
  }
}

// Tells a missing key from one with an empty value, which InstellingOphalen cannot. It looks for
// the exact key, without falling back to the key without suffix.
bool InstellingBestaat(const QString& sleutel, TDataSet* table) {
  TDataSet* t = Tabel(table);
  if (!Actief(t))
    return false;
  try {
    return Zoek(t, sleutel);
  } catch (const EDatabaseError&) {
    return false;
  }
}

bool InstellingenTabelActief() {
  return Actief(Settings_Table);
}

// Opens a table that is still closed and reads both anew, to see what other workstations stored. A
// database error on one table does not keep the other from being refreshed.
void InstellingenTabellenVerversen() {
  Gewijzigd();
  // The cast gives both elements the same type, which the braced list needs.
  for (TDataSet* t : {static_cast<TDataSet*>(Settings_Table), SettingsAutoactions_Table}) {
    if (t == nullptr)
      continue;
    try {
      if (!t->Active())
        t->Open();
      if (t->Active())
        t->Refresh();
    } catch (const EDatabaseError&) {
      // Not there yet (start-up, a switch of administration): stays closed.
    }
  }
}

// Pending rows are posted before the refresh, which reads the rows from the database again. An
// error while posting is passed on to the caller, whereas errors of the refresh are swallowed.
void InstellingenTabellenBewaren() {
  for (TDataSet* t : {static_cast<TDataSet*>(Settings_Table), SettingsAutoactions_Table})
    if (t != nullptr && (t->State() == dsEdit || t->State() == dsInsert))
      t->Post();
  InstellingenTabellenVerversen();
}

// Pending edits are posted first, so the export holds them as well. The loop moves the shared
// table, which stands at its end afterwards. A closed table gives no lines.
QStringList InstellingenExportRegels(bool uitgebreid) {
  InstellingenTabellenBewaren();
  TDataSet* t = Settings_Table;
  if (!Actief(t))
    return {};
  TSectionlessIni ini;
  QStringList regels;
  for (t->First(); !t->Eof(); t->Next()) {
    const QString sleutel = t->FieldByName(kKey).AsString();
    QString waarde = t->FieldByName(kValue).AsString();
    // A secret leaves the administration only in its protected form.
    if (IsGeheimeSleutel(sleutel) && !waarde.isEmpty() && !IsBeschermd(waarde))
      waarde = GeheimBeschermen(AdminMap(), sleutel, waarde);
    if (uitgebreid) {
      // The extended form puts the change stamp before the setting: employee number, employee
      // name, date, key and value, parted by semicolons.
      regels << QStringList{t->FieldByName(QStringLiteral("change_nummerwerknemer")).AsString(),
                            t->FieldByName(QStringLiteral("change_naamwerknemer")).AsString(),
                            t->FieldByName(QStringLiteral("change_date")).AsString(), sleutel, waarde}
                    .join(QLatin1Char(';'));
    } else {
      ini.SetValue(sleutel, waarde);
    }
  }
  return uitgebreid ? regels : ini.Lines();
}

namespace {
void Exporteren(bool uitgebreid) {
  TBRSaveDialog dialoog(
      QString(), uitgebreid ? QStringLiteral("bradmin_extended_export.ini") : QStringLiteral("bradmin_export.ini"),
      ocdtIni, QString(), false);
  // Cancelling the dialog ends here, before InstellingenExportRegels would post pending edits.
  if (!dialoog.Execute())
    return;
  const QStringList regels = InstellingenExportRegels(uitgebreid);
  // The lines are handed over ready made, in the simple and the extended form alike. A failed save
  // is thrown with the file name and the reason, so it cannot pass for a finished export.
  TSectionlessIni bestand(regels);
  QString fout;
  if (!bestand.Save(dialoog.fFileName, &fout))
    throw EFileError(dialoog.fFileName, fout);
}
}  // namespace

void InstellingenExporteren() {
  Exporteren(false);
}
void InstellingenUitgebreidExporteren() {
  Exporteren(true);
}

// For the switches marked fCacheIni; their next read goes to the table again. The change counter
// goes up too, inside CacheWissen.
void InstellingenIniCacheWissen() {
  CacheWissen(fCacheIni);
}

quint64 InstellingenWijziging() {
  return Wijziging();
}

void InstellingenGewijzigd() {
  Gewijzigd();
}

// Forgets everything tied to the open administration: all cached switches, the workstation ini's
// cache and the encryption keys. The slots do not record which administration they belong to, so
// this has to happen at a switch.
void InstellingenCacheWissen() {
  Gewijzigd();
  for (rCacheSlot& slot : Cache())
    slot = rCacheSlot();
  LokaleIniCacheWissen();
  GeheimSleutelsVergeten();
}

// === layer 3: the administration's server ini ========================================

QString AdminIniOphalen(const QString& sleutel) {
  const QString map = AdminMap();
  if (map.isEmpty())
    return {};
  // The first file that exists decides. When dbserver.ini is there, a key missing from it is not
  // looked up in bradmin.ini.
  const QString dbserver = map + QStringLiteral("/dbserver.ini");
  if (QFile::exists(dbserver))
    return TSectionlessIni::ReadValue(dbserver, sleutel);
  const QString bradmin = map + QStringLiteral("/bradmin.ini");
  if (QFile::exists(bradmin))
    return TSectionlessIni::ReadValue(bradmin, sleutel);
  return {};
}

bool AdminIniOpslaan(const QString& sleutel, const QString& waarde, QString* fout) {
  const QString map = AdminMap();
  if (map.isEmpty()) {
    // The text of the error is optional for the caller; the result false is given in either case.
    if (fout)
      *fout = QStringLiteral("No administration is open.");
    return false;
  }
  // Writes to the file that AdminIniOphalen looks at first, so a value written here is the one
  // read back.
  return TSectionlessIni::WriteValue(map + QStringLiteral("/dbserver.ini"), sleutel, waarde, fout);
}

// Makes a getter and a setter per key line. The key in the ini file is the name in the line
// itself, so renaming the line also changes the key that is looked up.
#define BR_ADMININI(naam)                                        \
  QString Get##naam() {                                          \
    return AdminIniOphalen(QStringLiteral(#naam));               \
  }                                                              \
  bool Set##naam(const QString& waarde, QString* fout) {         \
    return AdminIniOpslaan(QStringLiteral(#naam), waarde, fout); \
  }
#include "data/settings/U_InstellingSleutels.def"

// === layer 4: per-user values ===========================================================

QString RegistryWaardeOphalen(const QString& subsleutel, const QString& naam) {
  // The registry object is shared, so root, program key and subkey are set again at each call;
  // leaving one out would use what the previous call left behind.
  TRegistryBewerken& r = Register();
  r.SetRootKey(hkCurrentUser);
  r.SetProgramKey(QStringLiteral("\\Software\\brevanto\\br6"));
  r.SetSubKey(QStringLiteral("\\") + subsleutel);
  return r.GetValue(naam).toString();
}

void RegistryWaardeOpslaan(const QString& subsleutel, const QString& naam, const QString& waarde) {
  TRegistryBewerken& r = Register();
  r.SetRootKey(hkCurrentUser);
  r.SetProgramKey(QStringLiteral("\\Software\\brevanto\\br6"));
  r.SetSubKey(QStringLiteral("\\") + subsleutel);
  r.SetValue(naam, waarde);
}

QString GetRegSalesParcelprinter() {
  return RegistryWaardeOphalen(RegisterGroep(tRegisterWaarde::parcelprinter),
                               RegisterNaam(tRegisterWaarde::parcelprinter));
}
void SetRegSalesParcelprinter(const QString& waarde) {
  RegistryWaardeOpslaan(RegisterGroep(tRegisterWaarde::parcelprinter), RegisterNaam(tRegisterWaarde::parcelprinter),
                        waarde);
}
// A value that was never stored reads as an empty text, which NaarInt turns into the default of
// the key line.
int GetRegTasksViewType() {
  return NaarInt(
      RegistryWaardeOphalen(RegisterGroep(tRegisterWaarde::ViewType), RegisterNaam(tRegisterWaarde::ViewType)),
      int(RegisterWaardeInfo(tRegisterWaarde::ViewType).standaard.i));
}
void SetRegTasksViewType(int waarde) {
  RegistryWaardeOpslaan(RegisterGroep(tRegisterWaarde::ViewType), RegisterNaam(tRegisterWaarde::ViewType),
                        QString::number(waarde));
}
bool GetRegTasksShowTasksIfReady() {
  return StrToBoolean(RegistryWaardeOphalen(RegisterGroep(tRegisterWaarde::ShowTasksIfReady),
                                            RegisterNaam(tRegisterWaarde::ShowTasksIfReady)),
                      RegisterWaardeInfo(tRegisterWaarde::ShowTasksIfReady).standaard.b);
}
void SetRegTasksShowTasksIfReady(bool waarde) {
  RegistryWaardeOpslaan(RegisterGroep(tRegisterWaarde::ShowTasksIfReady),
                        RegisterNaam(tRegisterWaarde::ShowTasksIfReady), BooleanToStr(waarde));
}

// === the per-workstation ini ==============================================================

void SetLastUpdateCheck() {
  LokaleInstellingOpslaan(Lokaal(tLokaleSleutel::LastUpdateCheck), Vandaag());
}
void SetLastTVLUpdateCheck() {
  LokaleInstellingOpslaan(Lokaal(tLokaleSleutel::LastTVLUpdateCheck), Vandaag());
}

bool CloudModus() {
  return StrToBoolean(LokaleInstellingOphalen(Lokaal(tLokaleSleutel::CloudMode)),
                      LokaleSleutelInfo(tLokaleSleutel::CloudMode).standaard.b);
}

// === numbered keys ===========================================================================

bool InstellingNrOphalen(tInstellingNr nr, const QString& suffix, bool standaard, TDataSet* table) {
  // The key lines of numbered keys hold no default, so the caller passes one, here and in the
  // functions for the other kinds.
  return StrToBoolean(InstellingOphalen(NrSleutel(nr), suffix, table), standaard);
}

void InstellingNrOpslaanBool(tInstellingNr nr, const QString& suffix, bool waarde, TDataSet* table) {
  InstellingOpslaan(NrSleutel(nr) + suffix, BooleanToStr(waarde), table);
}

// A stored number wins, a text that is no whole number counts as not set, and the caller's default
// comes last.
int InstellingNrOphalenInt(tInstellingNr nr, const QString& suffix, int standaard, TDataSet* table) {
  const QString tekst = InstellingOphalen(NrSleutel(nr), suffix, table);
  bool ok = false;
  const int v = tekst.trimmed().toInt(&ok);
  if (ok && !tekst.isEmpty())
    return v;
  if (nr == tInstellingNr::Backoffice_Mail_MailEngine) {
    // Before the choice of mail engine there was only the SMTP switch.
    const QString oud = InstellingOphalen(QStringLiteral("EMail_SMTP_Enabled"), QString(), table);
    // The old switch gives 2 for "TRUE" in any case and 0 for any other text. When it is missing
    // as well, the caller's default applies.
    if (!oud.isEmpty())
      return oud.toUpper() == QLatin1String("TRUE") ? 2 : 0;
  }
  return standaard;
}

void InstellingNrOpslaanInt(tInstellingNr nr, const QString& suffix, int waarde, TDataSet* table) {
  InstellingOpslaan(NrSleutel(nr) + suffix, QString::number(waarde), table);
}

double InstellingNrOphalenGetal(tInstellingNr nr, const QString& suffix, TDataSet* table, double standaard) {
  return StrToFloatTolerant(InstellingOphalen(NrSleutel(nr), suffix, table), standaard);
}

void InstellingNrOpslaanGetal(tInstellingNr nr, const QString& suffix, TDataSet* table, double waarde) {
  InstellingOpslaan(NrSleutel(nr) + suffix, FloatToStrDot(waarde), table);
}

// The default is for an empty value alone; a text that is present goes to YMDTextToDate, whatever
// its form.
QDate InstellingNrOphalenDatum(tInstellingNr nr, const QString& suffix, TDataSet* table, QDate standaard) {
  const QString tekst = InstellingOphalen(NrSleutel(nr), suffix, table);
  if (tekst.isEmpty())
    return standaard;
  return YMDTextToDate(tekst);
}

void InstellingNrOpslaanDatum(tInstellingNr nr, const QString& suffix, TDataSet* table, QDate waarde) {
  InstellingOpslaan(NrSleutel(nr) + suffix, DateToYMDText(waarde), table);
}

QString InstellingNrOphalenTekst(tInstellingNr nr, const QString& suffix, const QString& standaard, TDataSet* table) {
  const QString tekst = InstellingOphalen(NrSleutel(nr), suffix, table);
  return tekst.isEmpty() ? standaard : tekst;
}

void InstellingNrOpslaanTekst(tInstellingNr nr, const QString& suffix, const QString& waarde, TDataSet* table) {
  InstellingOpslaan(NrSleutel(nr) + suffix, waarde, table);
}

QString InstellingNrOphalenMemo(tInstellingNr nr, const QString& suffix, const QString& standaard, TDataSet* table) {
  const QString sleutel = NrSleutel(nr) + suffix;
  // Tests for the exact key first, so a memo stored empty stays empty and does not become the
  // default. It also means that a shop without a row of its own gets the default and not the base
  // memo.
  if (!InstellingBestaat(sleutel, table))
    return standaard;
  QString tekst = InstellingOphalen(sleutel, QString(), table);
  return tekst.replace(kMemoMarker, QStringLiteral("\r"));
}

void InstellingNrOpslaanMemo(tInstellingNr nr, const QString& suffix, const QString& waarde, TDataSet* table) {
  QString tekst = waarde;
  // A CRLF ends as one marker: the CR is replaced and the LF removed, so "a", CRLF, "b" is stored
  // as "a~~BR_BR~~b". Reading gives back a CR alone.
  tekst.replace(QLatin1Char('\r'), kMemoMarker);
  tekst.remove(QLatin1Char('\n'));
  InstellingOpslaan(NrSleutel(nr) + suffix, tekst, table);
}

// Adds the stored lines to the list, before its present lines when waar is 0 and after them
// otherwise. The result tells whether there was a text, and a non-empty default counts as one.
bool InstellingNrOphalenRegels(QStringList* lijst, tInstellingNr nr, const QString& suffix, TDataSet* table, int waar,
                               const QString& standaard) {
  if (lijst == nullptr)
    return false;
  const QString sleutel = NrSleutel(nr) + suffix;
  const QString tekst = InstellingBestaat(sleutel, table) ? InstellingOphalen(sleutel, QString(), table) : standaard;
  // An empty value has no lines: the list is left as it was.
  const QStringList regels = tekst.isEmpty() ? QStringList() : MemoRegels(tekst);
  if (waar == 0) {
    // Going from the last line to the first keeps the order: for lines a and b, first b and then a
    // is put in front, which gives a, b.
    for (qsizetype i = regels.size() - 1; i >= 0; --i)
      lijst->prepend(regels[i]);
  } else {
    lijst->append(regels);
  }
  return !tekst.isEmpty();
}

// === named keys: the accessors made from the key lines ====================================

#define BR_INST_DEF_GET_Geen(soort, naam)                          \
  BR_INST_GET_Geen(soort, naam) {                                  \
    return BR_LEES_##soort(S(tSleutel::naam), QString(), nullptr); \
  }
#define BR_INST_DEF_GET_Ja(soort, naam)                       \
  BR_INST_T_##soort Get##naam(const QString& shop) {          \
    return BR_LEES_##soort(S(tSleutel::naam), shop, nullptr); \
  }
// An inheriting key has the same signature as a key with a shop. The difference is made at run
// time, where the read functions look at the key's tWinkel value.
#define BR_INST_DEF_GET_Erft(soort, naam) BR_INST_DEF_GET_Ja(soort, naam)
// The forms with a table argument can read from a table other than the open one. When a table is
// passed, the cache is neither read nor filled.
#define BR_INST_DEF_GETT_Geen(soort, naam)                       \
  BR_INST_T_##soort Get##naam(TDataSet* table) {                 \
    return BR_LEES_##soort(S(tSleutel::naam), QString(), table); \
  }
#define BR_INST_DEF_GETT_Ja(soort, naam)                              \
  BR_INST_T_##soort Get##naam(const QString& shop, TDataSet* table) { \
    return BR_LEES_##soort(S(tSleutel::naam), shop, table);           \
  }
#define BR_INST_DEF_GETT_Erft(soort, naam) BR_INST_DEF_GETT_Ja(soort, naam)
#define BR_INST_DEF_SET_Geen(soort, naam)                     \
  void Set##naam(BR_INST_A_##soort waarde) {                  \
    BR_SCHRIJF_##soort(S(tSleutel::naam), waarde, QString()); \
  }
#define BR_INST_DEF_SET_Ja(soort, naam)                           \
  void Set##naam(BR_INST_A_##soort waarde, const QString& shop) { \
    BR_SCHRIJF_##soort(S(tSleutel::naam), waarde, shop);          \
  }
#define BR_INST_DEF_SET_Erft(soort, naam) BR_INST_DEF_SET_Ja(soort, naam)
// The access word of a key line picks one of these, and its shop word then picks the signature. A
// line with Bool, a name X, Ja and GetSet thus becomes GetX(shop), calling LeesBool, and
// SetX(waarde, shop), calling SchrijfBool.
#define BR_INST_DEF_GetSet(soort, naam, winkel) \
  BR_INST_DEF_GET_##winkel(soort, naam) BR_INST_DEF_SET_##winkel(soort, naam)
#define BR_INST_DEF_Get(soort, naam, winkel) BR_INST_DEF_GET_##winkel(soort, naam)
#define BR_INST_DEF_Set(soort, naam, winkel) BR_INST_DEF_SET_##winkel(soort, naam)
#define BR_INST_DEF_GetT(soort, naam, winkel) BR_INST_DEF_GETT_##winkel(soort, naam)
#define BR_INST_DEF_GetTSet(soort, naam, winkel) \
  BR_INST_DEF_GETT_##winkel(soort, naam) BR_INST_DEF_SET_##winkel(soort, naam)
// Makes nothing on purpose: a key line with Hand needs its accessors written out below.
#define BR_INST_DEF_Hand(soort, naam, winkel)
#define BR_SLEUTEL(soort, naam, standaard, winkel, toegang, vlaggen) BR_INST_DEF_##toegang(soort, naam, winkel)
#include "data/settings/U_InstellingSleutels.def"

// === named keys with accessors written by hand ============================================

void SetLastPublication() {
  InstellingOpslaan(S(tSleutel::LastPublication).Tekst(), VandaagAfgerond());
}
void SetLastPublicationVersion() {
  InstellingOpslaan(S(tSleutel::LastPublicationVersion).Tekst(), GetFileVersionText());
}
void SetLastBackup() {
  InstellingOpslaan(S(tSleutel::LastBackup).Tekst(), VandaagAfgerond());
}

// The test is needed because splitting an empty text gives a list with one empty entry, not an
// empty list.
QStringList GetEOrders_XPages_SelPosList(int pagina, const QString& shop) {
  const QString tekst = GetEOrders_XPages_SelPos(pagina, shop);
  return tekst.isEmpty() ? QStringList() : tekst.split(QLatin1Char(','));
}

// The page number stands between the key and the shop: page 2 of shop 5 ends in "2_5", and a shop
// without that row falls back to the row ending in "2_". The setter below composes the key the
// same way and must stay equal to it.
QString GetEOrders_XPages_SelPos(int pagina, const QString& shop) {
  return InstellingOphalen(S(tSleutel::EOrders_XPages_SelPos).Tekst() + QString::number(pagina) + QLatin1Char('_'),
                           shop);
}

void SetEOrders_XPages_SelPos(int pagina, const QStringList& posities, const QString& shop, TDataSet* table) {
  InstellingOpslaan(S(tSleutel::EOrders_XPages_SelPos).Tekst() + QString::number(pagina) + QLatin1Char('_') + shop,
                    posities.join(QLatin1Char(',')), table);
}

void SetEOrders_SelectedLanguages(const QStringList& talen, const QString& shop) {
  InstellingOpslaan(S(tSleutel::EOrders_SelectedLanguages).Tekst() + shop, talen.join(QLatin1Char(',')));
}

void SetEOrders_SelectedGroups(const QString& groepen, const QString& shop) {
  InstellingOpslaan(S(tSleutel::EOrders_SelectedGroups).Tekst() + shop, groepen);
}

namespace {
// A query on the administration's database; nullptr while it is not open.
std::unique_ptr<TDbQuery> Vraag(const QString& sql) {
  // The first test also proves that Settings_Table is not null, so it has to come before the call
  // to Database().
  if (!InstellingenTabelActief() || Settings_Table->Database() == nullptr)
    return nullptr;
  auto vraag = std::make_unique<TDbQuery>(Settings_Table->Database());
  vraag->SetSQL(sql);
  return vraag;
}

}  // namespace

QString TaalletterNaarTaalcode(const QString& code) {
  // The letters are matched in upper case as written; a code not in the list is returned in upper
  // case, so "hr" gives "HR".
  static const QHash<QString, QString> letters = {{QStringLiteral("N"), QStringLiteral("NL")},
                                                  {QStringLiteral("D"), QStringLiteral("DE")},
                                                  {QStringLiteral("F"), QStringLiteral("FR")},
                                                  {QStringLiteral("E"), QStringLiteral("EN")}};
  return letters.value(code, code.toUpper());
}

// A shop's languages come from its stored list, where metBasistaal plays no part; those of the
// base administration come from the languages table. When the query fails halfway, the languages
// read so far are returned; without an open database the list is empty.
QStringList GetEOrders_SelectedLanguages(const QString& shop, bool metBasistaal) {
  if (!shop.isEmpty()) {
    const QString tekst = InstellingOphalen(S(tSleutel::EOrders_SelectedLanguages).Tekst(), shop);
    return tekst.isEmpty() ? QStringList() : tekst.split(QLatin1Char(','));
  }
  // The base administration's languages always follow the languages table.
  QStringList talen;
  try {
    auto vraag = Vraag(QStringLiteral("SELECT Code, Basis FROM Talen WHERE Geselecteerd = ? ORDER BY Basis, Code"));
    if (!vraag)
      return talen;
    vraag->Params(0).SetValue(TDbValue(true));
    vraag->Open();
    for (vraag->First(); !vraag->Eof(); vraag->Next()) {
      const QString code = vraag->Fields(0).AsString();
      if (code.size() > 1 && (metBasistaal || !vraag->Fields(1).AsBoolean()))
        talen << TaalletterNaarTaalcode(code);
    }
  } catch (const EDatabaseError&) {
  }
  return talen;
}

// A shop has a stored list, while the base administration gets all groups in the articles' group
// table. With markeringBijGeen the result is never empty: "-9999" replaces it, also when the list
// is empty because the database is closed or fails.
QString GetEOrders_SelectedGroups(const QString& shop, bool markeringBijGeen) {
  QString groepen;
  if (!shop.isEmpty()) {
    groepen = InstellingOphalen(S(tSleutel::EOrders_SelectedGroups).Tekst(), shop);
  } else {
    try {
      if (auto vraag = Vraag(QStringLiteral("SELECT Artikelgroepnr FROM Artikelgroepen ORDER BY Artikelgroepnr"))) {
        QStringList nummers;
        vraag->Open();
        for (vraag->First(); !vraag->Eof(); vraag->Next())
          nummers << vraag->Fields(0).AsString();
        groepen = nummers.join(QLatin1Char(','));
      }
    } catch (const EDatabaseError&) {
    }
  }
  return groepen.isEmpty() && markeringBijGeen ? QStringLiteral("-9999") : groepen;
}

// Spaces and tabs are taken out wherever they stand in the text, not just at its ends.
QString GetEOrders_Stat_GoogleTagManager_ID(const QString& shop) {
  QString id = LeesTekst(S(tSleutel::EOrders_Stat_GoogleTagManager_ID), shop, nullptr);
  id.remove(QLatin1Char(' '));
  id.remove(QLatin1Char('\t'));
  return id;
}

QString GetEOrders_UserAccount(const QString& shop, TDataSet* table) {
  QString adres = LeesTekst(S(tSleutel::EOrders_UserAccount), shop, table);
  if (adres.endsWith(QLatin1Char('/')) || adres.endsWith(QLatin1Char('\\')))
    adres.chop(1);
  adres.replace(QLatin1Char('\\'), QLatin1Char('/'));
  adres.remove(QStringLiteral("http://"), Qt::CaseInsensitive);
  return adres;
}

// Without a stored port the default follows the secure switch of the same shop: 22 when it is on,
// 21 when it is off. A stored text that is no number gives 22.
int GetEOrders_FTPPort(const QString& shop, TDataSet* table) {
  const QString tekst = Ruw(S(tSleutel::EOrders_FTPPort), shop, table);
  if (tekst.isEmpty())
    return GetEOrders_FTPSecure(shop, table) ? 22 : 21;
  return NaarInt(tekst, 22);
}

// Two generations of the key are read. For the base, the present key goes before the old one and
// then the default. A shop uses its own row first, then the old key for that shop or without
// suffix, and at last the base's answer.
bool GetEOrders_Order_SSL(const QString& shop) {
  const rSleutel& s = S(tSleutel::EOrders_Order_SSL);
  const QString oudeSleutel = QStringLiteral("EOrders_Order_SSL_FullSite");
  if (shop.isEmpty()) {
    const QString tekst = Ruw(s, QString(), nullptr);
    if (!tekst.isEmpty())
      return StrToBoolean(tekst, s.standaard.b);
    const QString oud = InstellingOphalen(oudeSleutel);
    return oud.isEmpty() ? s.standaard.b : StrToBoolean(oud, s.standaard.b);
  }
  const bool basis = GetEOrders_Order_SSL(QString());
  // Asked without a suffix argument on purpose: with one, an absent shop row would silently give
  // the base row, and the shop's old key would not be looked at.
  const QString eigen = InstellingOphalen(s.Tekst() + shop);  // the shop's own row, no fall-back
  if (eigen.isEmpty()) {
    const QString oud = InstellingOphalen(oudeSleutel, shop);
    if (!oud.isEmpty())
      return StrToBoolean(oud, basis);
  }
  return StrToBoolean(Ruw(s, shop, nullptr), basis);
}

// While nothing is stored the choice follows an older switch: 0 when the description is in the
// page name, otherwise 1. The character function below turns 0 into "_", 2 into "+" and other
// numbers into "-".
int GetEOrders_DescriptionInPageName_Separator() {
  const QString tekst = Ruw(S(tSleutel::EOrders_DescriptionInPageName_Separator), QString(), nullptr);
  if (tekst.isEmpty())
    return GetEOrders_DescriptionInPageName() ? 0 : 1;
  return NaarInt(tekst, 1);
}

QChar GetEOrders_DescriptionInPageName_SeparatorChar() {
  switch (GetEOrders_DescriptionInPageName_Separator()) {
    case 0:
      return QLatin1Char('_');
    case 2:
      return QLatin1Char('+');
    default:
      return QLatin1Char('-');
  }
}

// A number outside 0 to 4 is read as 0, so callers can rely on the range.
int GetEOrders_SendOrderScriptType(const QString& shop) {
  const int v = LeesInt(S(tSleutel::EOrders_SendOrderScriptType), shop, nullptr);
  return (v >= 0 && v <= 4) ? v : 0;
}

bool MobieleLayoutAan(const QString& shop) {
  return GetEOrders_MobiLayout_Enabled(shop);
}
bool SocialeLayoutAan(const QString& shop) {
  return GetEOrders_SocialLayout_Enabled(shop);
}

bool GetEOrders_UseArticletags() {
  const bool v = LeesBool(S(tSleutel::EOrders_UseArticletags), QString(), nullptr);
  // Reading this switch also shows or hides the command that belongs to it, when the hook is set.
  // The call therefore has an effect beyond its result, as has GetEOrders_UsePicturebiblio.
  if (InstellingenKoppelingen().CommandoZichtbaar)
    InstellingenKoppelingen().CommandoZichtbaar(QStringLiteral("Action_Bewerken_Artikeltags"), v);
  return v;
}

bool GetEOrders_UsePicturebiblio() {
  const bool v = LeesBool(S(tSleutel::EOrders_UsePicturebiblio), QString(), nullptr);
  if (InstellingenKoppelingen().CommandoZichtbaar)
    InstellingenKoppelingen().CommandoZichtbaar(QStringLiteral("Action_Bewerken_Afbeeldingbibliotheek"), v);
  return v;
}

namespace {
// A kind that moved from an older boolean key to a numbered integer key: the
// numbered key when set, else 1 or 0 from the older key, else 0.
int VerhuisdeSoort(tInstellingNr nr, const QString& oudeSleutel, const QString& shop) {
  // Here -1 stands for "not set", so a stored -1 also leads on to the older key.
  if (InstellingNrOphalenInt(nr, shop, -1) != -1)
    return InstellingNrOphalenInt(nr, shop, 0);
  const QString oud = InstellingOphalen(oudeSleutel, shop);
  if (oud.isEmpty())
    return 0;
  return StrToBoolean(oud, false) ? 1 : 0;
}
}  // namespace

int GetEOrders_CaptchaCode(const QString& shop) {
  return VerhuisdeSoort(tInstellingNr::WShop_Captcha, S(tSleutel::EOrders_CaptchaCode).Tekst(), shop);
}

int GetEOrders_StockDisplayCommercialStock() {
  return VerhuisdeSoort(tInstellingNr::WShop_Stock_ShowType, S(tSleutel::EOrders_StockDisplayCommercialStock).Tekst(),
                        QString());
}

bool ReviewsAan() {
  return GetEOrders_Review();
}

namespace {

// A value drawn once for the whole administration: a workstation stores its
// draw only where the setting is still empty and then reads back what the
// table holds, so that two workstations reading the empty setting at the
// same moment end with one value, and both use it.
QString EenmaalGetrokken(const rSleutel& s, int lengte, const QString& tekens) {
  const QString bestaand = Ruw(s, QString(), nullptr);
  // A secret that cannot be decrypted reads as empty too and continues below. It is not
  // overwritten, since the update touches rows without a value alone.
  if (!bestaand.isEmpty() || !InstellingenTabelActief())
    return bestaand;
  const QString sleutel = s.Tekst();
  const QString nieuw = WillekeurigeTekst(lengte, tekens);
  // The value goes to the database by SQL and not through InstellingOpslaan, so the protection is
  // applied here. This stands outside the try block: a key that cannot be read or made is reported
  // to the caller.
  const QString opgeslagen = IsGeheimeSleutel(sleutel) ? GeheimBeschermen(AdminMap(), sleutel, nieuw) : nieuw;
  TDbTable* tabel = Settings_Table;
  try {
    if (tabel == nullptr || tabel->Database() == nullptr)
      throw EDatabaseError(dbeInvalidState, QStringLiteral("Settings_Table: no database"));
    Gewijzigd();
    TDbQuery bijwerken(tabel->Database());
    // The condition on an empty value makes the test and the write one statement. A separate read
    // before the write would leave room for another workstation's draw to be overwritten.
    bijwerken.SetSQL(
        QStringLiteral("UPDATE settings SET value = :v, change_nummerwerknemer = :n, "
                       "change_naamwerknemer = :w, change_date = :d "
                       "WHERE \"key\" = :k AND (value IS NULL OR value = '')"));
    bijwerken.ParamByName(QStringLiteral("v")).SetAsString(opgeslagen);
    bijwerken.ParamByName(QStringLiteral("n")).SetAsInteger(LoggedInEmployeeNumber);
    bijwerken.ParamByName(QStringLiteral("w")).SetAsString(LoggedInEmployeeName);
    bijwerken.ParamByName(QStringLiteral("d")).SetAsDateTime(QDateTime::currentDateTime());
    bijwerken.ParamByName(QStringLiteral("k")).SetAsString(sleutel);
    bijwerken.ExecSQL();
    // No row changed means either that the row already holds a value or that there is no row. The
    // count tells which, and a row is added in the second case alone.
    if (bijwerken.RowsAffected() == 0) {
      TDbQuery bestaat(tabel->Database());
      bestaat.SetSQL(QStringLiteral("SELECT COUNT(*) AS aantal FROM settings WHERE \"key\" = :k"));
      bestaat.ParamByName(QStringLiteral("k")).SetAsString(sleutel);
      bestaat.Open();
      const bool rij = bestaat.FieldByName(QStringLiteral("aantal")).AsInteger() > 0;
      bestaat.Close();
      if (!rij) {
        TDbQuery toevoegen(tabel->Database());
        toevoegen.SetSQL(
            QStringLiteral("INSERT INTO settings (\"key\", value, change_nummerwerknemer, "
                           "change_naamwerknemer, change_date) VALUES (:k, :v, :n, :w, :d)"));
        toevoegen.ParamByName(QStringLiteral("k")).SetAsString(sleutel);
        toevoegen.ParamByName(QStringLiteral("v")).SetAsString(opgeslagen);
        toevoegen.ParamByName(QStringLiteral("n")).SetAsInteger(LoggedInEmployeeNumber);
        toevoegen.ParamByName(QStringLiteral("w")).SetAsString(LoggedInEmployeeName);
        toevoegen.ParamByName(QStringLiteral("d")).SetAsDateTime(QDateTime::currentDateTime());
        try {
          toevoegen.ExecSQL();
        } catch (const EDatabaseError&) {
          // The other workstation added the key first: its value counts.
        }
      }
    }
    // The SQL went past the open table, which has to be read again before Ruw can see the stored
    // value.
    tabel->Refresh();
  } catch (const std::exception&) {
    return {};  // an identity that is not kept would change at every read
  }
  Gewijzigd();
  // Returns what the table holds and not nieuw, because another workstation's draw may have been
  // the one that was stored.
  return Ruw(s, QString(), nullptr);
}

}  // namespace

QString GetEOrders_API_Common_ID() {
  return EenmaalGetrokken(S(tSleutel::EOrders_API_Common_ID), 14, QStringLiteral("1234567890"));
}

// Whether the drawn text is stored encrypted depends on the fGeheim flag of its key line, not on
// this function.
QString GetEOrders_API_Common_Secret() {
  return EenmaalGetrokken(S(tSleutel::EOrders_API_Common_Secret), 19,
                          QStringLiteral("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ1234567890"));
}

QString GetEOrders_API_MyParcel_MondayDeliveryTekst() {
  return GetEOrders_API_MyParcel_MondayDelivery() ? QStringLiteral("1") : QStringLiteral("0");
}

QString GetEOrders_API_MyParcel_SaturdayDeliveryTekst() {
  return GetEOrders_API_MyParcel_SaturdayDelivery() ? QStringLiteral("1") : QStringLiteral("0");
}

void SetEOrders_API_MyParcel_DropoffDelay(const QString& waarde) {
  InstellingOpslaan(S(tSleutel::EOrders_API_MyParcel_DropoffDelay).Tekst(), waarde);
}

QString GetEOrders_API_MyParcel_DropoffDays() {
  // The position in the array is the day number that goes into the text, so the order must stay.
  // With days 1 and 3 on, the result is "1;3".
  const bool dagen[] = {GetEOrders_API_MyParcel_DropoffDay0(), GetEOrders_API_MyParcel_DropoffDay1(),
                        GetEOrders_API_MyParcel_DropoffDay2(), GetEOrders_API_MyParcel_DropoffDay3(),
                        GetEOrders_API_MyParcel_DropoffDay4(), GetEOrders_API_MyParcel_DropoffDay5(),
                        GetEOrders_API_MyParcel_DropoffDay6()};
  QStringList aan;
  for (int dag = 0; dag < 7; ++dag)
    if (dagen[dag])
      aan << QString::number(dag);
  return aan.join(QLatin1Char(';'));
}

QString GetEOrders_API_MyParcel_ExcludeDeliveryTypes() {
  // With the second API and its default carrier only type 4 can be left out.
  const bool alleenVier = InstellingNrOphalenInt(tInstellingNr::API_MyParcel_API, QString(), 1) == 2 &&
                          InstellingNrOphalenInt(tInstellingNr::API_MyParcel_DefaultCarrier, QString(), 1) == 2;
  // The field altijd marks the type that may be left out in every case. With types 1 and 4
  // switched on the result is "1;4", but just "4" when alleenVier holds.
  const struct {
    bool aan;
    const char* tekst;
    bool altijd;
  } soorten[] = {{GetEOrders_API_MyParcel_ExcludeDeliveryType1(), "1", false},
                 {GetEOrders_API_MyParcel_ExcludeDeliveryType3(), "3", false},
                 {GetEOrders_API_MyParcel_ExcludeDeliveryType4(), "4", true},
                 {GetEOrders_API_MyParcel_ExcludeDeliveryType5(), "5", false}};
  QStringList uit;
  for (const auto& soort : soorten)
    if (soort.aan && (soort.altijd || !alleenVier))
      uit << QString::fromLatin1(soort.tekst);
  return uit.join(QLatin1Char(';'));
}

QString GetEOrders_API_UploadDocsInCart_Map(bool serverPad) {
  QString map = LeesTekst(S(tSleutel::EOrders_API_UploadDocsInCart_Map), QString(), nullptr);
  if (!serverPad)
    return map;
  // The server form has forward slashes and none at either end: "\docs\in\" becomes "docs/in". One
  // separator is removed per side.
  map.replace(QLatin1Char('\\'), QLatin1Char('/'));
  if (map.startsWith(QLatin1Char('/')))
    map.remove(0, 1);
  if (map.endsWith(QLatin1Char('/')))
    map.chop(1);
  return map;
}

int GetWShop_ListPag_ShowSubgroups(const QString& shop) {
  const rSleutel& s = S(tSleutel::WShop_ListPag_ShowSubgroups);
  // The base value as default also covers a base row that still holds the old "TRUE": a shop
  // without its own row reads that text, which is no number, and so gets the base's answer 1.
  if (!shop.isEmpty())
    return NaarInt(Ruw(s, shop, nullptr), GetWShop_ListPag_ShowSubgroups(QString()));
  // It used to be a switch.
  const QString tekst = Ruw(s, QString(), nullptr);
  if (tekst == QLatin1String("TRUE"))
    return 1;
  if (tekst == QLatin1String("FALSE"))
    return 0;
  return NaarInt(tekst, int(s.standaard.i));
}

bool GetWShop_Engine_Tarvelle(bool opnieuwLezen) {
  const rSleutel& s = S(tSleutel::WShop_Engine_Tarvelle);
  rCacheSlot& slot = Slot(s);
  // A known slot answers at once and leaves the hook uncalled. With opnieuwLezen the table is read
  // and the engine's name is shown again.
  if (slot.bekend && !opnieuwLezen)
    return slot.waarde.toBool();
  // While no administration is open the newer engine is assumed.
  const bool v = InstellingenTabelActief() ? StrToBoolean(Ruw(s, QString(), nullptr), s.standaard.b) : true;
  if (InstellingenKoppelingen().EngineTonen) {
    QString naam = QStringLiteral("Classic");
    if (v)
      naam = InstellingNrOphalenInt(tInstellingNr::WShop_Engine_TVLVersion, QString(), 0) == 1
                 ? QStringLiteral("Tarvelle 10")
                 : QStringLiteral("Tarvelle 8");
    InstellingenKoppelingen().EngineTonen(naam);
  }
  return v;
}

void SetWShop_Engine_Tarvelle() {
  const rSleutel& s = S(tSleutel::WShop_Engine_Tarvelle);
  InstellingOpslaan(s.Tekst(), BooleanToStr(true));
  // The slot is filled directly, without the conditions of InCache, so GetWShop_Engine_Tarvelle
  // finds the new value whether or not the key carries fCache.
  Slot(s) = {true, true};
}

void SetCommon_Money_ExTax(bool waarde) {
  // Stored before the hook is called, so when the write throws, the running program keeps working
  // with the old choice.
  SchrijfBool(S(tSleutel::Common_Money_ExTax), waarde, QString());
  if (InstellingenKoppelingen().BedragenExBTWZetten)
    InstellingenKoppelingen().BedragenExBTWZetten(waarde);
}

bool GetCommon_Money_ShowExVAT(const QString& shop) {
  const rSleutel& s = S(tSleutel::Common_Money_ShowExVAT);
  QVariant cached;
  if (UitCache(s, nullptr, cached))
    return cached.toBool();
  bool v = StrToBoolean(Ruw(s, QString(), nullptr), s.standaard.b);
  if (!shop.isEmpty()) {
    const QString tekst = Ruw(s, shop, nullptr);
    // A shop overrides the base value with the exact texts "TRUE" and "FALSE" alone; anything
    // else, such as an empty row, leaves the base value in force.
    if (tekst == QLatin1String("TRUE"))
      v = true;
    else if (tekst == QLatin1String("FALSE"))
      v = false;
  }
  InCache(s, nullptr, v);
  return v;
}

void SetCommon_Money_ShowExVAT(bool waarde, const QString& shop) {
  const rSleutel& s = S(tSleutel::Common_Money_ShowExVAT);
  InstellingOpslaan(s.Tekst() + shop, BooleanToStr(waarde));
  // The slot is emptied and not filled, so the next read takes the value from the table.
  Slot(s) = rCacheSlot();
}

// Limits the sort order to 1 to 3, with 0 for anything else; GetCommon_Sales_SortArticlesNr gives
// the number without that limit.
int GetCommon_Sales_SortArticles() {
  const int v = GetCommon_Sales_SortArticlesNr();
  return (v >= 1 && v <= 3) ? v : 0;
}

int GetCommon_Sales_SortArticlesNr() {
  return LeesInt(S(tSleutel::Common_Sales_SortArticles), QString(), nullptr);
}

int GetCommon_SalesList_SortArticlesEnum() {
  const int lijst = GetCommon_SalesList_SortArticles();
  // In the list setting 0 means "as the general setting", so its own choices are stored one
  // higher: 1 gives 0 and 4 gives 3. A stored 5 becomes 4, which is out of range and gives 0.
  const int v = lijst != 0 ? lijst - 1 : GetCommon_Sales_SortArticlesNr();
  return (v >= 1 && v <= 3) ? v : 0;
}

// While nothing is stored, this follows the setting for empty sales in general and not a default
// of its own.
bool GetSales_Common_AutomaticInProcesOffOnEmptyPOSSales() {
  return StrToBoolean(Ruw(S(tSleutel::Sales_Common_AutomaticInProcesOffOnEmptyPOSSales), QString(), nullptr),
                      GetSales_Common_AutomaticInProcesOffOnEmptySales());
}

bool GetSales_Common_ProcessSubscription() {
  // With the subscription API switched off the answer is false, whatever is stored for this key.
  if (!GetEOrders_API_Subscription())
    return false;
  return LeesBool(S(tSleutel::Sales_Common_ProcessSubscription), QString(), nullptr);
}

void SetTelebanking_CSV_TranscationtypeField(int waarde) {
  SchrijfInt(S(tSleutel::Telebanking_CSV_TransactiontypeField), waarde, QString());
}

namespace {
// The first level has no number in its key, so level 1 uses the key as it is and level 2 the key
// followed by "2".
QString NiveauSleutel(tSleutel sleutel, int niveau) {
  return S(sleutel).Tekst() + (niveau > 1 ? QString::number(niveau) : QString());
}
}  // namespace

double GetDiscount_OnTotalAmount_From(int niveau) {
  return StrToFloatTolerant(InstellingOphalen(NiveauSleutel(tSleutel::Discount_OnTotalAmount_From, niveau)), 0);
}
void SetDiscount_OnTotalAmount_From(double waarde, int niveau) {
  InstellingOpslaan(NiveauSleutel(tSleutel::Discount_OnTotalAmount_From, niveau), FloatToStrDot(waarde));
}
double GetDiscount_OnTotalAmount_Discount(int niveau) {
  return StrToFloatTolerant(InstellingOphalen(NiveauSleutel(tSleutel::Discount_OnTotalAmount_Discount, niveau)), 0);
}
void SetDiscount_OnTotalAmount_Discount(double waarde, int niveau) {
  InstellingOpslaan(NiveauSleutel(tSleutel::Discount_OnTotalAmount_Discount, niveau), FloatToStrDot(waarde));
}

namespace {
Currency InstellingBedrag(const QString& tekst) {
  // The strict form, as written by ToText, is tried first; any other notation is read as an amount
  // typed by a user.
  if (const std::optional<Currency> c = Currency::TryFromText(tekst.trimmed()))
    return *c;
  return BedragUitInvoer(tekst);
}
}  // namespace

// Uses the same rows as the functions with a double above, so a change made through one pair is
// seen by the other.
Currency GetDiscount_OnTotalAmount_FromBedrag(int niveau) {
  return InstellingBedrag(InstellingOphalen(NiveauSleutel(tSleutel::Discount_OnTotalAmount_From, niveau)));
}
void SetDiscount_OnTotalAmount_FromBedrag(Currency waarde, int niveau) {
  InstellingOpslaan(NiveauSleutel(tSleutel::Discount_OnTotalAmount_From, niveau), waarde.ToText());
}
Currency GetDiscount_OnTotalAmount_DiscountBedrag(int niveau) {
  return InstellingBedrag(InstellingOphalen(NiveauSleutel(tSleutel::Discount_OnTotalAmount_Discount, niveau)));
}
void SetDiscount_OnTotalAmount_DiscountBedrag(Currency waarde, int niveau) {
  InstellingOpslaan(NiveauSleutel(tSleutel::Discount_OnTotalAmount_Discount, niveau), waarde.ToText());
}

// The result is both a folder name and the prefix by which LeesSjabloon picks its default file.
// Languages other than the three tested here use the "en" folder.
QString SjabloonTaalMap() {
  const QString taal = HuidigeTaal.isEmpty() ? CurrentLanguageCode() : HuidigeTaal;
  if (taal == QLatin1String("F"))
    return QStringLiteral("fr");
  if (taal == QLatin1String("HR"))
    return QStringLiteral("hr");
  if (taal == QLatin1String("N"))
    return QStringLiteral("nl");
  return QStringLiteral("en");
}

}  // namespace brevanto
