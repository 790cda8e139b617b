/*
 * Answers small questions with one or two values, taken from SQL with bound parameters, from
 * global login and till state, or from datasets of DataMod_Ord. Plain text lookups share Tekst,
 * while lookups where a missing row matters test for null or emptiness first. Some routines lean
 * on others: a document line finds its location through the article routine, which can fall back
 * on the undetermined location, and a page name is made safe before it is made unique. Not all of
 * it is read-only: GeefBasisTaalCode can mark a base language and GeefNummerVanNaam can add a
 * manufacturer.
 */
#include "data/datamodule/U_OverigeOpzoeken.h"

#include "data/datamodule/MBTable.h"
#include "data/datamodule/U_ArtikelOpzoeken.h"
#include "data/datamodule/U_DataMod_Ord.h"
#include "data/administrations/U_Inlogstatus.h"
#include "data/settings/U_Instellingen.h"
#include "data/datamodule/U_Opzoeken.h"
#include "foundation/U_DataSetHelpers.h"
#include "foundation/U_Internationaliseer.h"
#include "foundation/U_files.h"
#include "shopconfig/U_MediaBlokken.h"

namespace brevanto {
namespace {

QString Tekst(const QString& sql, const QList<TDbValue>& params) {
  return OpzoekWaarde(sql, params).ToText();
}

}  // namespace

QString GeefWerknemerHandtekening() {
  return Tekst(QStringLiteral("SELECT Handtekening FROM Werknemers WHERE Nummer = ?"), {LoggedInEmployeeNumber});
}

QString GeefTekstOfStandaard(const QString& taalcode) {
  return taalcode.isEmpty() ? BronTaal : taalcode;
}

int GeefKassaNummer(int standaard) {
  return HuidigeKassanummer > 0 ? HuidigeKassanummer : standaard;
}

QString GeefKassaPinLogin(int kassa) {
  return Tekst(QStringLiteral("SELECT pin_login FROM Kassas WHERE Nummer = ?"), {kassa});
}

QString GeefKassaPinSid(int kassa) {
  return Tekst(QStringLiteral("SELECT pin_sid FROM Kassas WHERE Nummer = ?"), {kassa});
}

int GeefBetalingstermijnDagenVanNummer(int nummer) {
  // Numbers below 1 never reach the database. The result 0 can therefore mean no term as well as a
  // term of zero days.
  if (nummer < 1)
    return 0;
  return static_cast<int>(
      OpzoekWaarde(QStringLiteral("SELECT TermijnInDagen FROM Betalingstermijnen WHERE Nummer = ?"), {nummer})
          .ToInt64());
}

int GeefKlantBetalingstermijn(TDataSet* klant) {
  if (klant && klant->Active()) {
    // FindField together with the test on f lets a dataset without this column through; it then
    // gets the standard term, as do a null or closed dataset and a term of 0 or less.
    const TField* f = klant->FindField(QStringLiteral("paymentterm"));
    if (f && f->AsInteger() > 0)
      return f->AsInteger();
  }
  return GetCommon_StdPaymentTerm();
}

// Reads the delivery terms table, whereas GeefBetalingstermijnDagenVanNummer reads the payment
// terms, so a number of one kind must not be passed to the other.
int GeefBetalingstermijnDagen(int bezorgtermijn) {
  return static_cast<int>(
      OpzoekWaarde(QStringLiteral("SELECT termijnindagen FROM bezorgtermijnen WHERE nummer = ?"), {bezorgtermijn})
          .ToInt64());
}

QString GeefBezorgvormOmschrijving(int vorm) {
  return Tekst(QStringLiteral("SELECT Omschrijving FROM Bezorgvormen WHERE VormID = ?"), {vorm});
}

void GeefBezorgvormParcel(int vorm, QString& omschrijving, bool& parcel) {
  // One query fetches both columns, so the text and the flag belong to the same row. Both outputs
  // are assigned on either path: an unknown vorm gives an empty text and false, whatever the
  // variables held before.
  const TDbResult r =
      OpzoekRijen(QStringLiteral("SELECT Omschrijving, parcel FROM Bezorgvormen WHERE VormID = ?"), {vorm});
  omschrijving = r.IsEmpty() ? QString() : r.rows[0][0].ToText();
  parcel = !r.IsEmpty() && r.rows[0][1].ToBool();
}

QString GeefBezorgvormShipsystem(int vorm) {
  return Tekst(QStringLiteral("SELECT Shipsystem FROM Bezorgvormen WHERE VormID = ?"), {vorm});
}

QString GeefBetalingswijzeOmschrijving(int nummer) {
  return Tekst(QStringLiteral("SELECT Omschrijving FROM Betalingswijzen WHERE Nummer = ?"), {nummer});
}

int GeefOnbepaaldeLocatie() {
  // More than one row may carry the flag; the ordering makes the lowest number win, so repeated
  // calls agree.
  const TDbValue v = OpzoekWaarde(
      QStringLiteral("SELECT Locatienr FROM Locatie WHERE onbepaaldelocatie = TRUE ORDER BY Locatienr LIMIT 1"));
  return v.IsNull() ? -1 : static_cast<int>(v.ToInt64());
}

int GeefLocatieOmschrijvingVanArtikel(const QString& omschrijving, int artikelnummer) {
  QString oms = omschrijving;
  // A given description skips this block and leaves the article number unused. Otherwise
  // SelecteerArtikelInNG has to succeed before ArtikelNG() is read, because the field comes from
  // the row it selected.
  if (oms.isEmpty()) {
    if (!DataMod_Ord || !DataMod_Ord->SelecteerArtikelInNG(artikelnummer))
      return GeefOnbepaaldeLocatie();
    oms = ArtikelNG().FieldByName(QStringLiteral("Locatie")).AsString();
    if (oms.isEmpty())
      return GeefOnbepaaldeLocatie();
  }
  // A filled description that matches nothing does not fall back on the undetermined location. If
  // locations 4 and 9 share the description, 4 is returned.
  const TDbValue v = OpzoekWaarde(
      QStringLiteral("SELECT Locatienr FROM Locatie WHERE Omschrijving = ? ORDER BY Locatienr LIMIT 1"), {oms});
  return v.IsNull() ? -1 : static_cast<int>(v.ToInt64());
}

QString GeefLocatieOmschrijvingVanCode(const QString& omschrijving) {
  if (omschrijving.isEmpty())
    return {};
  return Tekst(QStringLiteral("SELECT Code FROM Locatie WHERE Omschrijving = ? ORDER BY Locatienr LIMIT 1"),
               {omschrijving});
}

void GeefLocatieEnTHTVanRegel(TDataSet& regel, int& locatie, QDateTime& tht) {
  // A line without this field passes an empty description, which makes the article's own location
  // the answer.
  const TField* plaats = regel.FindField(QStringLiteral("locatie"));
  locatie = GeefLocatieOmschrijvingVanArtikel(plaats ? plaats->AsString() : QString(),
                                              regel.FieldByName(QStringLiteral("Artikelnr")).AsInteger());
  const TField* datum = regel.FindField(QStringLiteral("tht"));
  // Assigned in both cases, so a date left in the caller's variable by an earlier line cannot
  // survive.
  tht = datum && !datum->IsNull() ? datum->AsDateTime() : QDateTime();
}

QString GeefLocatieCode(int locatie) {
  return Tekst(QStringLiteral("SELECT Code FROM Locatie WHERE Locatienr = ?"), {locatie});
}

QString GeefLocatieOmschrijving(int locatie) {
  return Tekst(QStringLiteral("SELECT Omschrijving FROM Locatie WHERE Locatienr = ?"), {locatie});
}

QString GeefHoofdlocatieCode(int locatie) {
  const TDbValue hoofd =
      OpzoekWaarde(QStringLiteral("SELECT Hoofdlocatienr FROM Locatie WHERE Locatienr = ?"), {locatie});
  // Null and 0 both count as having no main location, and the second query is then skipped.
  if (hoofd.IsNull() || hoofd.ToInt64() == 0)
    return {};
  return Tekst(QStringLiteral("SELECT Code FROM Hoofdlocatie WHERE Hoofdlocatienr = ?"), {hoofd});
}

double GeefVoorraadOpLocatie(int artikelnummer, int locatie) {
  // SUM over no rows is NULL in SQL, so an article without stock rows at this location needs the
  // null test to come out as 0.
  const TDbValue som =
      OpzoekWaarde(QStringLiteral("SELECT SUM(aantal) FROM artikelvoorraad WHERE artikelnr = ? AND locatie = ?"),
                   {artikelnummer, locatie});
  return som.IsNull() ? 0 : som.ToDouble();
}

// The comparison is case-sensitive: "N" becomes "NL", but "n" stays "n". Since "NL" also passes
// unchanged, converting twice gives the same result as converting once.
QString GeefTaalcodeVanTaal(const QString& code) {
  if (code == QLatin1String("N"))
    return QStringLiteral("NL");
  if (code == QLatin1String("E"))
    return QStringLiteral("EN");
  if (code == QLatin1String("D"))
    return QStringLiteral("DE");
  if (code == QLatin1String("F"))
    return QStringLiteral("FR");
  return code;
}

QString GeefBasisTaalCode() {
  const TDbValue basis =
      OpzoekWaarde(QStringLiteral("SELECT Code FROM Talen WHERE Basis = TRUE ORDER BY Code LIMIT 1"));
  if (!basis.IsNull())
    return GeefTaalcodeVanTaal(basis.ToText());
  // No base language yet: the interface's language becomes it.
  const TDbValue eigen = OpzoekWaarde(QStringLiteral("SELECT Code FROM Talen WHERE Code = ?"), {HuidigeTaal});
  if (eigen.IsNull())
    return {};
  // Once this has run, the next call finds the row with the first query and writes nothing.
  OpzoekVerbinding().Execute(QStringLiteral("UPDATE Talen SET Basis = TRUE WHERE Code = ?"), {eigen});
  // An open table may still hold the rows from before the update, so it is refreshed; a closed one
  // stays closed.
  if (DataMod_Ord && DataMod_Ord->Talen_Table->Active())
    DataMod_Ord->Talen_Table->Refresh();
  return GeefTaalcodeVanTaal(eigen.ToText());
}

QString GeefBasisTaalCodeKlein() {
  return TaalletterNaarTaalcode(GeefBasisTaalCode()).toLower();
}

QString GeefBasisValuta(bool alsTeken) {
  const TDbValue v =
      OpzoekWaarde(QStringLiteral("SELECT Valuta FROM Valuta WHERE Basisvaluta = TRUE ORDER BY Valuta LIMIT 1"));
  if (v.IsNull())
    return QStringLiteral("€");
  const QString code = v.ToText();
  // EUR is the one code turned into a sign, in either case of letters; "USD" comes back as "USD"
  // even with alsTeken.
  if (alsTeken && code.toUpper() == QLatin1String("EUR"))
    return QStringLiteral("€");
  return code;
}

QString GeefFactuurnummerTekst() {
  // Four dashes stand for no number: no data module, a closed or empty table, or a standard
  // exception while the field is read.
  try {
    TMBTable* t = DataMod_Ord ? DataMod_Ord->Factuurnummer_Table : nullptr;
    if (!t || !t->Active() || t->IsEmpty())
      return QStringLiteral("----");
    return t->FieldByName(QStringLiteral("Factuurnummer")).AsString();
  } catch (const std::exception&) {
    return QStringLiteral("----");
  }
}

QString GeefVerkoopdocVoetnoot(TDataSet& verkoop) {
  // The try covers both the field access and the query, so a standard exception from either leaves
  // the footnote empty.
  try {
    return Tekst(QStringLiteral("SELECT Beschrijving FROM Docteksten WHERE Nummer = ?"),
                 {verkoop.FieldByName(QStringLiteral("Verkoopdocvoetnoot")).Value()});
  } catch (const std::exception&) {
    return {};
  }
}

QString GeefRetourStatusNaam(int status) {
  // Entry 0 is also the fallback: 4 gives "Retourloos", while 0, 7 and -1 give "Nog behandelen".
  // The range test must follow the length of the array when a status is added.
  static const char* const namen[] = {"Nog behandelen", "Geaccepteerd", "Geweigerd",  "Gerepareerd",
                                      "Retourloos",     "Geruild",      "Geannuleerd"};
  return WoordSnelVertalen(QString::fromLatin1(namen[status >= 1 && status <= 6 ? status : 0]));
}

QString GeefRetourStatusCode(int status) {
  // Shares its numbering with GeefRetourStatusNaam, so both arrays need the same order: 5 is
  // "exchanged" here and "Geruild" there. These codes are not translated.
  static const char* const codes[] = {"", "accepted", "rejected", "repaired", "keeps", "exchanged", "cancelled"};
  return QString::fromLatin1(codes[status >= 1 && status <= 6 ? status : 0]);
}

QString GeefDocumentTekst(int artikelnummer, bool groot, TDataSet*, bool aanhalingstekens) {
  QString tekst = BuildMediaBlocksPage(artikelnummer, groot, 1);
  // Each line break character becomes a space of its own, so a CR LF pair leaves two spaces.
  tekst.replace(QLatin1Char('\n'), QLatin1Char(' '));
  tekst.replace(QLatin1Char('\r'), QLatin1Char(' '));
  if (aanhalingstekens)
    tekst.replace(QLatin1Char('"'), QStringLiteral("``"));
  return tekst;
}

QString GeefCataloguspaginaNamenBehalve(const QString& veiligeNaam, const QString& nummerTekst, QChar vervanging) {
  bool ok = false;
  // toInt gives 0 for text that is no number; the query then uses -1 instead, so that a page 0
  // would not be left out by mistake.
  const int nummer = nummerTekst.toInt(&ok);
  // The names are compared in their safe form, which the engine cannot
  // make; the pages of a shop are few.
  const TDbResult andere = OpzoekRijen(
      QStringLiteral("SELECT Naam FROM Cataloguspaginas WHERE Nummer <> ? AND Naam IS NOT NULL"), {ok ? nummer : -1});
  for (const TDbRow& r : andere.rows)
    if (SafeFileName(r[0].ToText(), vervanging) == veiligeNaam)
      return veiligeNaam + vervanging + nummerTekst;
  return veiligeNaam;
}

QString GeefCataloguspaginaNamen(const QString& naam, const QString& nummerTekst, bool metVoorvoegsel,
                                 QChar vervanging) {
  // Without a name the page number makes the file name, and the prefix is added even when
  // metVoorvoegsel is false: number 12 gives "A_12".
  if (naam.isEmpty())
    return QStringLiteral("A_") + nummerTekst;
  QString deNaam = naam;
  bool ok = false;
  const int nummer = nummerTekst.toInt(&ok);
  if (ok) {
    // The stored name takes precedence over the one passed in, which serves only when the page has
    // no stored name or its number is not numeric.
    const TDbValue opgeslagen =
        OpzoekWaarde(QStringLiteral("SELECT Naam FROM Cataloguspaginas WHERE Nummer = ?"), {nummer});
    if (!opgeslagen.IsNull())
      deNaam = opgeslagen.ToText();
  }
  // Uniqueness is judged on the safe form, so the name is made safe first. If that gives "Sale",
  // another page has the same safe form, the number is 12 and vervanging is '_', the result is
  // "Sale_12", or "A_Sale_12" with the prefix.
  const QString uniek = GeefCataloguspaginaNamenBehalve(SafeFileName(deNaam, vervanging), nummerTekst, vervanging);
  return metVoorvoegsel ? QStringLiteral("A_") + uniek : uniek;
}

int GeefNummerVanNaam(const QString& fabrikant) {
  // Needs an existing DataMod_Ord. The shared table is opened when necessary, stays open, and has
  // its cursor moved by the search or the insert.
  TMBTable& t = *DataMod_Ord->FabrikantenNG_Table;
  if (!t.Active())
    t.Open();
  if (t.Locate(QStringLiteral("Naam"), {fabrikant}))
    return t.FieldByName(QStringLiteral("Nummer")).AsInteger();
  t.Insert();
  SetFieldTextTruncated(t.FieldByName(QStringLiteral("Naam")), fabrikant);
  t.Post();
  // Nothing here assigns the number; it is read from the new row after Post.
  return t.FieldByName(QStringLiteral("Nummer")).AsInteger();
}

}  // namespace brevanto
