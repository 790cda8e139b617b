// The settings window's groups on the links page for links that import or
// export: the foodservice product information with the HTML layout it writes
// into articles, the Medoriq product information, the sales export to the
// optician Moravel with its lens parameters taken from article options, and
// the ERP synchronisation with Varnesto. None of these settings is per shop.
#include "shell/settings/U_InstellingenApiImport.h"

#include <QAction>
#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <array>

#include "data/datamodule/MBTable.h"
#include "data/datamodule/U_BTWOpzoeken.h"
#include "data/datamodule/U_DataMod_Ord.h"
#include "data/settings/U_Instellingen.h"
#include "foundation/D_InputBoxWithFormat.h"
#include "foundation/U_Internationaliseer.h"
#include "platform/db/U_DbConnection.h"
#include "platform/db/U_DbDatabase.h"
#include "platform/ui/U_RadioGroup.h"
#include "shell/services/U_CentralModule.h"
#include "shell/settings/U_InstellingenPagina.h"

namespace brevanto {

// --- lists of option names ------------------------------------------------------------

namespace {

// Separator between names and quote mark of the stored list text. OptieLijstCoderen and
// OptieLijstDecoderen must agree on both, and lists already saved can only be read back while they
// stay the same.
constexpr QChar kLijstScheiding = QLatin1Char('~');
constexpr QChar kAanhaling = QLatin1Char('"');

}  // namespace

// Joins the names with "~" and quotes only the names that need it, so OptieLijstDecoderen gives
// back the same list. The names A~B, C and 5" become "A~B"~C~"5""". An empty name becomes an empty
// field, which the decoder drops.
QString OptieLijstCoderen(const QStringList& namen) {
  QStringList velden;
  velden.reserve(namen.size());
  for (const QString& naam : namen) {
    // A "~" inside a name would otherwise split it in two on reading. A name with a quote mark is
    // wrapped as well, because a leading quote would be taken as the start of a quoted field.
    if (naam.contains(kLijstScheiding) || naam.contains(kAanhaling)) {
      QString binnen = naam;
      // The inner quotes are doubled before the outer ones are added; the other way round the
      // enclosing quotes would be doubled too.
      binnen.replace(kAanhaling, QStringLiteral("\"\""));
      velden << kAanhaling + binnen + kAanhaling;
    } else {
      velden << naam;
    }
  }
  return velden.join(kLijstScheiding);
}

// Reads one field per pass of the outer loop. For "A~B"~C the quoted part yields A~B and stops
// after the closing quote at position 5; the "~" there is skipped, C is read up to the end at 7,
// and position 8 ends the loop. An empty text gives an empty list.
QStringList OptieLijstDecoderen(const QString& opgeslagen) {
  QStringList namen;
  const qsizetype n = opgeslagen.size();
  qsizetype i = 0;
  while (i <= n) {
    QString naam;
    // A quote mark opens a quoted field only as the first character of that field. Further on in
    // unquoted text it is an ordinary character, so 5"x is read as it stands.
    if (i < n && opgeslagen[i] == kAanhaling) {
      ++i;
      while (i < n) {
        if (opgeslagen[i] == kAanhaling) {
          // Two quotes in a row inside a quoted field stand for one quote in the name. The test on
          // i + 1 keeps the look-ahead within the text when the quote is the last character.
          if (i + 1 < n && opgeslagen[i + 1] == kAanhaling) {
            naam += kAanhaling;
            i += 2;
            continue;
          }
          // A single quote closes the field. If the closing quote is absent, the inner loop runs
          // to the end of the text and what was read still counts as a name.
          ++i;
          break;
        }
        naam += opgeslagen[i++];
      }
    }
    // Unquoted text, or what follows a closing quote, runs to the next "~".
    while (i < n && opgeslagen[i] != kLijstScheiding)
      naam += opgeslagen[i++];
    // Empty fields are dropped, so "~~", a trailing "~" and a quoted empty name add nothing to the
    // list.
    if (!naam.isEmpty())
      namen << naam;
    ++i;  // past the "~" (or past the end)
  }
  return namen;
}

// Returns true only when the name was really added, which lets OptieKiezen keep its list widget in
// step. The comparison is exact, so names that differ in case only are both accepted.
bool OptieNaamToevoegen(QStringList& lijst, const QString& naam) {
  if (naam.isEmpty() || lijst.contains(naam))
    return false;
  lijst << naam;
  return true;
}

// --- the articles' option values ---------------------------------------------------------

QStringList OptieWaardenLezen(TDbConnection& db) {
  QStringList waarden;
  // The option values sit in ten columns, Optie1 to Optie10, and each gets its own query. The
  // result is sorted within a column, not as a whole, and a value that occurs in two columns
  // appears twice.
  for (int kolom = 1; kolom <= 10; ++kolom) {
    // The engine finds the distinct values; the articles never come here.
    const QString veld = db.Quote(QStringLiteral("Optie%1").arg(kolom));
    // Both names go into one arg call, which fills %1 and %2 in a single pass; %1 is used four
    // times. NULL and empty options are filtered out in the query, so they never become choices.
    const TDbResult r = db.Execute(QStringLiteral("SELECT DISTINCT %1 FROM %2 WHERE %1 IS NOT NULL AND %1 <> '' "
                                                  "ORDER BY %1")
                                       .arg(veld, db.QuotedTable(QStringLiteral("Artikels"))));
    for (const TDbRow& rij : r.rows)
      if (!rij.empty() && !rij[0].IsNull())
        waarden << rij[0].ToText();
  }
  return waarden;
}

// An empty cache means "not read yet", so the ten queries run on the first call and a later call
// returns the text already there. When the articles have no option values the text stays empty and
// the next call asks again. The result refers to the caller's own string and lives as long as that
// does.
const QString& OptieWaardenCacheVullen(QString& cache, TDbConnection& db) {
  if (cache.isEmpty())
    cache = OptieWaardenLezen(db).join(QString::fromLatin1(kInputListSeparator));
  return cache;
}

// --- the foodservice information layout ---------------------------------------------------

const QList<rInfoFormat>& InfoFormaten() {
  // The position in this list is the index that links a part to its memo in memos_ and to its
  // accessor in InfoFormatBronnen(). Insert, remove or move a part in both lists together, or a
  // memo is bound to the setting of another part.
  static const QList<rInfoFormat> formaten{
      {"Start:", tSleutel::EOrders_API_PSinFoodservice_InfoFormat_FullStart},
      {"Kop 1:", tSleutel::EOrders_API_PSinFoodservice_InfoFormat_BlokHeader},
      {"Kop 2:", tSleutel::EOrders_API_PSinFoodservice_InfoFormat_BlokPartHeader},
      {"Tabel start:", tSleutel::EOrders_API_PSinFoodservice_InfoFormat_BlokPartStart},
      {"Tabel kop:", tSleutel::EOrders_API_PSinFoodservice_InfoFormat_BlokLinesHeaders},
      {"Regel oneven:", tSleutel::EOrders_API_PSinFoodservice_InfoFormat_BlokLinesOdd},
      {"Regel even:", tSleutel::EOrders_API_PSinFoodservice_InfoFormat_BlokLinesEven},
      {"Info regel:", tSleutel::EOrders_API_PSinFoodservice_InfoFormat_BlokLinesDoubleCol},
      {"Voetnoot regel:", tSleutel::EOrders_API_PSinFoodservice_InfoFormat_BlokLinesSingleCol},
      {"Tabel einde:", tSleutel::EOrders_API_PSinFoodservice_InfoFormat_BlokPartEnd},
      {"Einde:", tSleutel::EOrders_API_PSinFoodservice_InfoFormat_FullEnd},
  };
  return formaten;
}

// The opening and closing parts have an empty standard; the other parts take theirs from the key
// table, with the line ends brought to a single "\n".
QString InfoFormatStandaard(tSleutel sleutel) {
  if (sleutel == tSleutel::EOrders_API_PSinFoodservice_InfoFormat_FullStart ||
      sleutel == tSleutel::EOrders_API_PSinFoodservice_InfoFormat_FullEnd)
    return QString();
  QString tekst = QString::fromUtf8(SleutelInfo(sleutel).standaard.s);
  // The pair must be replaced before the lone "\r". In this order "a\r\nb" becomes "a\nb"; in the
  // other order the pair would turn into two line ends and add an empty line.
  tekst.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  tekst.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return tekst;
}

// --- a VAT tariff kept by name ---------------------------------------------------------------

QString BTWVeldTekst(const QString& naam) {
  // No name gives an empty field. A name for which the lookup finds no description is shown
  // itself, so the user still sees which tariff is stored.
  if (naam.isEmpty())
    return QString();
  const QString omschrijving = GeefBTWOmschrijvingVanNaam(naam);
  return omschrijving.isEmpty() ? naam : omschrijving;
}

// Runs the command that lets the user pick a tariff and then takes the record on which the VAT
// table is left as the choice. Only a true result makes keuze usable: the early exits leave it
// alone, but a record without a name has already been copied into it when false is returned.
bool BTWTariefKiezen(const std::function<bool()>& commando, rBTWKeuze& keuze) {
  if (!commando || !commando())
    return false;
  if (!DataMod_Ord || !DataMod_Ord->BTW_Table)
    return false;
  TMBTable& btw = *DataMod_Ord->BTW_Table;
  // A closed or empty table has no current record to read the fields from.
  if (!btw.Active() || btw.IsEmpty())
    return false;
  keuze.naam = btw.FieldByName(QStringLiteral("Naam")).AsString();
  keuze.omschrijving = btw.FieldByName(QStringLiteral("Omschrijving")).AsString();
  return !keuze.naam.isEmpty();
}

// The result says that the command was carried out; which tariff was chosen is read from the table
// afterwards by BTWTariefKiezen.
bool BTWTarievenCommando() {
  if (!CentralModule)
    return false;
  QAction* actie = CentralModule->Actie(QStringLiteral("Action_Bewerken_BTWTarieven"));
  // An action that is absent or disabled counts as no choice, so the tariff in the field is kept.
  if (!actie || !actie->isEnabled())
    return false;
  // The window closes the data module's tables while it shows; the VAT
  // window browses this one and leaves it on the tariff chosen.
  if (DataMod_Ord && DataMod_Ord->BTW_Table && DataMod_Ord->EDBDatabase.Connected())
    DataMod_Ord->BTW_Table->Open();
  CentralModule->ActionExecute(actie);
  return true;
}

// --- the groups ------------------------------------------------------------------------------

namespace {

// Makes a group with a check box in its title, which the callers bind to the on/off setting of the
// link. Qt disables the widgets inside a checkable group while it is unchecked, so the fields
// follow without further code.
QGroupBox* AanUitGroep(QVBoxLayout* kolom, const QString& titel, const QString& sleutel) {
  auto* groep = new QGroupBox(titel);
  groep->setObjectName(QStringLiteral("Group_") + sleutel);
  groep->setCheckable(true);
  kolom->addWidget(groep);
  return groep;
}

QLineEdit* Veld(QFormLayout* regels, const QString& label, const QString& sleutel) {
  QLineEdit* veld = PaginaVeld(sleutel);
  regels->addRow(label, veld);
  return veld;
}

TGeheimEdit* GeheimVeld(QFormLayout* regels, const QString& label, const QString& sleutel) {
  auto* veld = PaginaVeld<TGeheimEdit>(sleutel);
  regels->addRow(label, veld);
  return veld;
}

// The six lens parameters of the optician export and their keys.
struct rLensParameter {
  // Caption of the parameter's group and, translated, the prompt of the option choice in
  // OptieKiezen.
  const char* woord;
  const char* deel;  // the part of the key names after "List", "Delimiter" and "DelimiterSwitch"
  // Setting with the option names of this parameter, in the text form of OptieLijstCoderen.
  tInstellingNr lijst;
  tInstellingNr scheiding;
  tInstellingNr wissel;
};
// The index in this array is also the index in lijsten_ and the one the buttons' handlers carry,
// so both arrays need the same length and order.
const std::array<rLensParameter, 6> kLensParameters{{
    {"Basis curve", "BasisCurve", tInstellingNr::API_MoravelListBasisCurve,
     tInstellingNr::API_MoravelDelimiterBasisCurve, tInstellingNr::API_MoravelDelimiterSwitchBasisCurve},
    {"Diameter", "Diameter", tInstellingNr::API_MoravelListDiameter, tInstellingNr::API_MoravelDelimiterDiameter,
     tInstellingNr::API_MoravelDelimiterSwitchDiameter},
    {"Sterkte", "Sterkte", tInstellingNr::API_MoravelListSterkte, tInstellingNr::API_MoravelDelimiterSterkte,
     tInstellingNr::API_MoravelDelimiterSwitchSterkte},
    {"Cylinder", "Cylinder", tInstellingNr::API_MoravelListCylinder, tInstellingNr::API_MoravelDelimiterCylinder,
     tInstellingNr::API_MoravelDelimiterSwitchCylinder},
    {"As", "As", tInstellingNr::API_MoravelListAs, tInstellingNr::API_MoravelDelimiterAs,
     tInstellingNr::API_MoravelDelimiterSwitchAs},
    {"Additie", "Additie", tInstellingNr::API_MoravelListAdditie, tInstellingNr::API_MoravelDelimiterAdditie,
     tInstellingNr::API_MoravelDelimiterSwitchAdditie},
}};

// The store's own accessors of the layout's parts, in the order of
// InfoFormaten().
QList<rInstellingBron> InfoFormatBronnen() {
  // Each entry is paired by index with the memo of the same part when GroepFoodservice binds them,
  // and the compiler does not notice a wrong order.
  return {
      BR_ACCESSOR(EOrders_API_PSinFoodservice_InfoFormat_FullStart),
      BR_ACCESSOR(EOrders_API_PSinFoodservice_InfoFormat_BlokHeader),
      BR_ACCESSOR(EOrders_API_PSinFoodservice_InfoFormat_BlokPartHeader),
      BR_ACCESSOR(EOrders_API_PSinFoodservice_InfoFormat_BlokPartStart),
      BR_ACCESSOR(EOrders_API_PSinFoodservice_InfoFormat_BlokLinesHeaders),
      BR_ACCESSOR(EOrders_API_PSinFoodservice_InfoFormat_BlokLinesOdd),
      BR_ACCESSOR(EOrders_API_PSinFoodservice_InfoFormat_BlokLinesEven),
      BR_ACCESSOR(EOrders_API_PSinFoodservice_InfoFormat_BlokLinesDoubleCol),
      BR_ACCESSOR(EOrders_API_PSinFoodservice_InfoFormat_BlokLinesSingleCol),
      BR_ACCESSOR(EOrders_API_PSinFoodservice_InfoFormat_BlokPartEnd),
      BR_ACCESSOR(EOrders_API_PSinFoodservice_InfoFormat_FullEnd),
  };
}

// A VAT field: the tariff's description shown, its name kept and saved.
struct rBTWVeld {
  tInstellingNr nr;
  QLineEdit* veld = nullptr;
  // The value that is loaded and saved. The text in veld is derived from it and is never written
  // to the settings.
  QString naam;
};

// The page itself. Settings that map onto one widget go through Binden; the VAT names, the lens
// parameter lists and a cleared FTP profile do not fit that and are handled in Laden and Opslaan
// after the base class has done its part.
class TInstellingenApiImport : public TInstellingenPagina {
 public:
  explicit TInstellingenApiImport(TInstellingenOmgeving& omgeving) : TInstellingenPagina(omgeving) {
    QVBoxLayout* deel = PaginaUitbreiden(1000);
    // The foodservice group must come before the Medoriq group: the latter connects to
    // positieFoodservice_, which is still null until GroepFoodservice has run. The order is also
    // that of the groups on the page.
    GroepFoodservice(deel);
    GroepMedoriq(deel);
    GroepMoravel(deel);
    GroepVarnesto(deel);
  }

  void DialoogTonen() override {
    // Profiles may have been added or removed since the last show.
    FtpProfielenVullen();
  }

  void Laden() override {
    TInstellingenPagina::Laden();
    // Keeps the stored name next to the field and shows the description found for it, so saving
    // without a new choice writes back the same name.
    for (rBTWVeld& b : btw_) {
      b.naam = InstellingNrOphalenTekst(b.nr, QString(), QString());
      b.veld->setText(BTWVeldTekst(b.naam));
    }
    for (size_t i = 0; i < kLensParameters.size(); ++i) {
      // The list is emptied first, because loading a second time would otherwise add the names
      // again below the old ones.
      lijsten_[i]->clear();
      lijsten_[i]->addItems(
          OptieLijstDecoderen(InstellingNrOphalenTekst(kLensParameters[i].lijst, QString(), QString())));
    }
  }

  void Opslaan() override {
    // The base class saves first, so that for a cleared FTP profile the 0 written below is the
    // last value stored under that key.
    TInstellingenPagina::Opslaan();
    // A cleared profile means none; the list has no row for that.
    if (ftp_->Gewist())
      InstellingNrOpslaanInt(tInstellingNr::API_VarnestoSync_FTP, QString(), 0);
    // Saves the tariff names as they are kept, not the descriptions on the screen.
    for (const rBTWVeld& b : btw_)
      InstellingNrOpslaanTekst(b.nr, QString(), b.naam);
    // The lists have no binding. Their present rows are collected and encoded here, so additions
    // and removals made with the buttons reach the settings only at this point.
    for (size_t i = 0; i < kLensParameters.size(); ++i)
      InstellingNrOpslaanTekst(kLensParameters[i].lijst, QString(), OptieLijstCoderen(Namen(*lijsten_[i])));
  }

 private:
  void GroepFoodservice(QVBoxLayout* deel) {
    // Serves as the key of the on/off setting and as the prefix of the other keys in this group,
    // from which the widgets' names are built.
    const QString aan = QStringLiteral("EOrders_API_PSinFoodservice");
    QGroupBox* groep = AanUitGroep(deel, QStringLiteral("PS in Foodservice - Productinformatie"), aan);
    auto* kolom = new QVBoxLayout(groep);
    auto* regels = new QFormLayout;
    kolom->addLayout(regels);
    // The service's address belongs to the deployment, next to its account:
    // there is no built-in one.
    QLineEdit* host = Veld(regels, QStringLiteral("Server:"), aan + QStringLiteral("_Host"));
    QLineEdit* gebruiker = Veld(regels, QStringLiteral("Gebruikersnaam:"), aan + QStringLiteral("_Username"));
    TGeheimEdit* wachtwoord = GeheimVeld(regels, QStringLiteral("Wachtwoord:"), aan + QStringLiteral("_Password"));
    QCheckBox* ssl = PaginaVinkje(kolom, QStringLiteral("Communicatie over SSL"), aan + QStringLiteral("_ComOverSSL"));
    QCheckBox* afbeeldingen =
        PaginaVinkje(kolom, QStringLiteral("Afbeeldingen importeren"), aan + QStringLiteral("_PictImport"));
    QCheckBox* slim = PaginaVinkje(kolom, QStringLiteral("Slim importeren op basis van de datum van de laatste import"),
                                   aan + QStringLiteral("_IntImport"));
    // Kept in a member because GroepMedoriq ties its own position choice to this one.
    positieFoodservice_ =
        PaginaKeuzes(kolom, QStringLiteral("Positie in mediablokken details"),
                     {QStringLiteral("Boven"), QStringLiteral("Onder")}, aan + QStringLiteral("_Position"));

    auto* formaat = new QGroupBox(QStringLiteral("Info format"));
    formaat->setObjectName(QStringLiteral("Group_PSinFoodservice_InfoFormat"));
    auto* formaatKolom = new QVBoxLayout(formaat);
    auto* memoRegels = new QFormLayout;
    formaatKolom->addLayout(memoRegels);
    kolom->addWidget(formaat);

    Binden({
        {groep, BR_ACCESSOR(EOrders_API_PSinFoodservice)},
        {host, BR_ACCESSOR(EOrders_API_PSinFoodservice_Host)},
        {gebruiker, BR_ACCESSOR(EOrders_API_PSinFoodservice_Username)},
        {wachtwoord, BR_ACCESSOR(EOrders_API_PSinFoodservice_Password)},
        {ssl, BR_ACCESSOR(EOrders_API_PSinFoodservice_ComOverSSL)},
        {afbeeldingen, BR_ACCESSOR(EOrders_API_PSinFoodservice_PictImport)},
        {slim, BR_ACCESSOR(EOrders_API_PSinFoodservice_IntImport)},
        {positieFoodservice_, BR_ACCESSOR(EOrders_API_PSinFoodservice_Position)},
    });

    const QList<rInstellingBron> bronnen = InfoFormatBronnen();
    TBindingTabel memoTabel;
    // Builds one memo per layout part. Memo, caption and accessor all come from the same index,
    // and memos_ is filled in that order too, which StandaardFormat relies on.
    for (qsizetype i = 0; i < InfoFormaten().size(); ++i) {
      const rInfoFormat& f = InfoFormaten()[i];
      auto* memo = new QPlainTextEdit;
      memo->setObjectName(QStringLiteral("Memo_") + QString::fromLatin1(SleutelInfo(f.sleutel).naam));
      // Tab moves to the next field instead of putting a tab character in the layout.
      memo->setTabChangesFocus(true);
      // Long HTML lines stay on one line, so a line break seen in the memo is one that is really
      // in the text.
      memo->setLineWrapMode(QPlainTextEdit::NoWrap);
      memo->setMinimumHeight(60);
      memoRegels->addRow(QString::fromUtf8(f.caption), memo);
      memos_ << memo;
      memoTabel.append({memo, bronnen[i]});
    }
    Binden(memoTabel);

    QPushButton* standaard = PaginaKnop(QStringLiteral("Standaard format"), QStringLiteral("Button_StandaardFormat"));
    auto* knoppen = new QHBoxLayout;
    knoppen->addWidget(standaard);
    knoppen->addStretch();
    formaatKolom->addLayout(knoppen);
    QObject::connect(standaard, &QPushButton::clicked, standaard, [this] { StandaardFormat(); });
  }

  // Puts the standard text in the memos only. Nothing is written to the settings here, and
  // whatever the user had typed in the memos is replaced; the start and end parts become empty.
  void StandaardFormat() {
    for (qsizetype i = 0; i < memos_.size(); ++i)
      memos_[i]->setPlainText(InfoFormatStandaard(InfoFormaten()[i].sleutel));
  }

  void GroepMedoriq(QVBoxLayout* deel) {
    // The doubled "&&" shows as one "&", since Qt takes a single one as the mark of a shortcut
    // key.
    QGroupBox* groep = AanUitGroep(deel, QStringLiteral("Medoriq - Productinformatie importeren && updaten"),
                                   QStringLiteral("API_Medoriq"));
    auto* kolom = new QVBoxLayout(groep);
    auto* regels = new QFormLayout;
    kolom->addLayout(regels);
    QLineEdit* host = Veld(regels, QStringLiteral("Host:"), QStringLiteral("API_Medoriq_Host"));
    TGeheimEdit* hash = GeheimVeld(regels, QStringLiteral("Hash:"), QStringLiteral("API_Medoriq_Hash"));
    // The number given to BTWRegel must be the slot in btw_ that receives the field: the "..."
    // button writes the chosen tariff to btw_ at that number. Slot 0 is the high tariff, slot 1
    // the low one.
    btw_[0] = {tInstellingNr::API_Medoriq_VATHeigh, BTWRegel(regels, QStringLiteral("BTW Hoog:"), 0), QString()};
    btw_[1] = {tInstellingNr::API_Medoriq_VATLow, BTWRegel(regels, QStringLiteral("BTW Laag:"), 1), QString()};
    TRadioGroup* naam = PaginaKeuzes(
        kolom, QStringLiteral("Opbouw omschrijving van artikel"),
        {QStringLiteral("Naam"), QStringLiteral("Merk && naam"), QStringLiteral("Merk, koppelteken && naam")},
        QStringLiteral("API_Medoriq_ArtName"));
    // The import of either service places its information by the one
    // foodservice setting; this group shows and changes that setting.
    positieMedoriq_ = new TRadioGroup(QStringLiteral("Positie informatie in mediablokken details"),
                                      {QStringLiteral("Boven"), QStringLiteral("Onder")});
    positieMedoriq_->setObjectName(QStringLiteral("Radio_API_Medoriq_Position"));
    kolom->addWidget(positieMedoriq_);
    // Together with the connection below this keeps the two position choices equal. The comparison
    // ends the round trip: choosing 1 here or there sets the other to 1, whose signal then finds
    // both at 1 and stops.
    QObject::connect(positieFoodservice_, &TRadioGroup::ItemIndexChanged, positieMedoriq_, [this](int i) {
      if (positieMedoriq_->ItemIndex() != i)
        positieMedoriq_->SetItemIndex(i);
    });
    QObject::connect(positieMedoriq_, &TRadioGroup::ItemIndexChanged, positieFoodservice_, [this](int i) {
      if (positieFoodservice_->ItemIndex() != i)
        positieFoodservice_->SetItemIndex(i);
    });

    // The position choice is absent from this table on purpose of the shared setting: it is bound
    // once, through positieFoodservice_, and a change made in this group is carried over to that
    // widget.
    Binden({
        {groep, Nummer(tInstellingNr::API_Medoriq, false)},
        {host, Nummer(tInstellingNr::API_Medoriq_Host, QString())},
        {hash, Nummer(tInstellingNr::API_Medoriq_Hash, QString())},
        {naam, Nummer(tInstellingNr::API_Medoriq_ArtName, 0)},
    });
  }

  QLineEdit* BTWRegel(QFormLayout* regels, const QString& label, int index) {
    const QString sleutel = QString::fromLatin1(index == 0 ? "API_Medoriq_VATHeigh" : "API_Medoriq_VATLow");
    auto* veld = new QLineEdit;
    veld->setObjectName(QStringLiteral("Edit_") + sleutel);
    // The field shows a description while a name is saved, so free typing would have no effect on
    // the stored value; only the button beside it changes the tariff.
    veld->setReadOnly(true);
    QPushButton* kiezen = PaginaKnop(QStringLiteral("..."), QStringLiteral("Button_") + sleutel);
    auto* regel = new QHBoxLayout;
    regel->addWidget(veld, 1);
    regel->addWidget(kiezen);
    regels->addRow(label, regel);
    QObject::connect(kiezen, &QPushButton::clicked, kiezen, [this, index] { BTWKiezen(index); });
    return veld;
  }

  // Lets the user choose another tariff for one VAT field. When no choice results, the name and
  // the text that were there remain.
  void BTWKiezen(int index) {
    if (Omgeving().Loading())
      return;
    rBTWKeuze keuze;
    if (!BTWTariefKiezen(BTWTarievenCommando, keuze))
      return;
    // Name and text are changed together. The description comes straight from the chosen record
    // here, with the same fallback to the name as in BTWVeldTekst.
    btw_[index].naam = keuze.naam;
    btw_[index].veld->setText(keuze.omschrijving.isEmpty() ? keuze.naam : keuze.omschrijving);
  }

  void GroepMoravel(QVBoxLayout* deel) {
    QGroupBox* groep =
        AanUitGroep(deel, QStringLiteral("Moravel Optiek - Verkopen exporteren"), QStringLiteral("API_Moravel"));
    auto* kolom = new QVBoxLayout(groep);
    auto* regels = new QFormLayout;
    kolom->addLayout(regels);
    QLineEdit* debiteur = Veld(regels, QStringLiteral("Debiteurnummer:"), QStringLiteral("API_MoravelDebNr"));
    QLineEdit* bestand =
        Veld(regels, QStringLiteral("Bestandsnaam (incl. pad):"), QStringLiteral("API_MoravelFilename"));
    auto* specificatie = new QGroupBox(QStringLiteral("Specificatie als type"));
    auto* specKolom = new QVBoxLayout(specificatie);
    QCheckBox* eerste = PaginaVinkje(specKolom, QStringLiteral("Alleen eerste letter van Specificatie"),
                                     QStringLiteral("API_Moravel_SpecOnlyFirst"));
    QCheckBox* hoofdletters =
        PaginaVinkje(specKolom, QStringLiteral("Hoofdletters forceren"), QStringLiteral("API_Moravel_SpecCapital"));
    kolom->addWidget(specificatie);

    Binden({
        {groep, Nummer(tInstellingNr::API_Moravel, false)},
        {debiteur, Nummer(tInstellingNr::API_MoravelDebNr, QString())},
        {bestand, Nummer(tInstellingNr::API_MoravelFilename, QString())},
        {eerste, Nummer(tInstellingNr::API_Moravel_SpecOnlyFirst, true)},
        {hoofdletters, Nummer(tInstellingNr::API_Moravel_SpecCapital, true)},
    });

    auto* koppeling = new QGroupBox(QStringLiteral("Koppeling met opties"));
    auto* koppelingKolom = new QVBoxLayout(koppeling);
    kolom->addWidget(koppeling);
    TBindingTabel tabel;
    // One group per lens parameter: the list with its two buttons, the separator and the switch.
    // Only the last two are collected for binding; the list is reached through lijsten_ by Laden,
    // Opslaan and the buttons.
    for (size_t i = 0; i < kLensParameters.size(); ++i) {
      const rLensParameter& p = kLensParameters[i];
      const QString deelNaam = QString::fromLatin1(p.deel);
      auto* param = new QGroupBox(QString::fromUtf8(p.woord));
      param->setObjectName(QStringLiteral("Group_Moravel_") + deelNaam);
      auto* paramRegel = new QHBoxLayout(param);
      auto* lijst = new QListWidget;
      lijst->setObjectName(QStringLiteral("List_API_MoravelList") + deelNaam);
      // Several rows can be selected at once, and the remove button takes them all away.
      lijst->setSelectionMode(QAbstractItemView::ExtendedSelection);
      lijst->setMinimumHeight(70);
      paramRegel->addWidget(lijst, 1);
      auto* knoppen = new QVBoxLayout;
      QPushButton* toevoegen =
          PaginaKnop(QStringLiteral("Toevoegen"), QStringLiteral("Button_Toevoegen_API_MoravelList") + deelNaam);
      QPushButton* verwijderen =
          PaginaKnop(QStringLiteral("Verwijderen"), QStringLiteral("Button_Verwijderen_API_MoravelList") + deelNaam);
      knoppen->addWidget(toevoegen);
      knoppen->addWidget(verwijderen);
      auto* scheidingRegels = new QFormLayout;
      auto* scheiding = new QLineEdit;
      scheiding->setObjectName(QStringLiteral("Edit_API_MoravelDelimiter") + deelNaam);
      scheiding->setMaximumWidth(80);
      scheidingRegels->addRow(QStringLiteral("Scheidingsteken:"), scheiding);
      knoppen->addLayout(scheidingRegels);
      auto* wissel = new QCheckBox(QStringLiteral("Omwisselen"));
      wissel->setObjectName(QStringLiteral("CheckBox_API_MoravelDelimiterSwitch") + deelNaam);
      knoppen->addWidget(wissel);
      knoppen->addStretch();
      paramRegel->addLayout(knoppen);
      koppelingKolom->addWidget(param);
      lijsten_[i] = lijst;
      tabel.append({scheiding, Nummer(p.scheiding, QString())});
      tabel.append({wissel, Nummer(p.wissel, false)});
      // The index is captured by value, because the loop variable no longer exists when the button
      // is clicked.
      QObject::connect(toevoegen, &QPushButton::clicked, toevoegen, [this, i] { OptieKiezen(i); });
      // Deleting a QListWidgetItem also takes it out of its widget. selectedItems() returns a
      // separate list, so the loop is not disturbed by the rows that disappear.
      QObject::connect(verwijderen, &QPushButton::clicked, verwijderen, [this, i] {
        for (QListWidgetItem* item : lijsten_[i]->selectedItems())
          delete item;
      });
    }
    Binden(tabel);
  }

  // Returns the names in the order of the rows, which is thus also the order in which they are
  // stored.
  static QStringList Namen(const QListWidget& lijst) {
    QStringList namen;
    for (int r = 0; r < lijst.count(); ++r)
      namen << lijst.item(r)->text();
    return namen;
  }

  // Offers the option values found in the articles and adds the chosen one to the list of this
  // parameter. Without a database connection, or while the settings are loading, the button does
  // nothing.
  void OptieKiezen(size_t index) {
    if (Omgeving().Loading() || !DataMod_Ord || !DataMod_Ord->EDBDatabase.Connected())
      return;
    // The cache belongs to the surroundings of the page, so the six parameters share one set of
    // choices and only the first request has to query the articles.
    const QString& keuzen =
        OptieWaardenCacheVullen(Omgeving().OptieWaardenCache(), DataMod_Ord->EDBDatabase.Connection());
    QString gekozen;
    InputBoxWithFormatShort(WoordSnelVertalen(QStringLiteral("Koppeling met opties")), QString(),
                            WoordSnelVertalen(QString::fromUtf8(kLensParameters[index].woord)), QString(), ifChoice,
                            false, false, keuzen, gekozen);
    // Checks against the rows now in the widget, so unsaved additions count as well. An empty
    // result or a name already in this list adds nothing; the same option may still be linked to
    // another lens parameter.
    QStringList namen = Namen(*lijsten_[index]);
    if (OptieNaamToevoegen(namen, gekozen))
      lijsten_[index]->addItem(gekozen);
  }

  void GroepVarnesto(QVBoxLayout* deel) {
    QGroupBox* groep = AanUitGroep(deel, QStringLiteral("Varnesto synchronisatie"), QStringLiteral("API_VarnestoSync"));
    auto* regels = new QFormLayout(groep);
    QLineEdit* url = Veld(regels, QStringLiteral("API URL:"), QStringLiteral("API_VarnestoSync_APIURL"));
    // Kept in a member because the list is refilled outside this method and Opslaan has to ask
    // whether it was cleared.
    ftp_ = new TLookupCombo;
    ftp_->setObjectName(QStringLiteral("Combo_API_VarnestoSync_FTP"));
    ftp_->setMinimumWidth(220);
    QPushButton* wissen = PaginaKnop(QStringLiteral("Wissen"), QStringLiteral("Button_API_VarnestoSync_FTP_Wissen"));
    QPushButton* beheren =
        PaginaKnop(QStringLiteral("FTP-profielen beheren"), QStringLiteral("Button_FTPProfielenBeheren"));
    auto* regel = new QHBoxLayout;
    regel->addWidget(ftp_, 1);
    regel->addWidget(wissen);
    regel->addWidget(beheren);
    regels->addRow(QStringLiteral("FTP-profiel:"), regel);
    QObject::connect(wissen, &QPushButton::clicked, ftp_, [this] { ftp_->Wissen(); });
    QObject::connect(beheren, &QPushButton::clicked, beheren, [this] {
      if (Omgeving().Loading() || !CentralModule)
        return;
      // The list is refilled as soon as the call returns, so that it shows the profiles as the
      // database then has them.
      CentralModule->Action_Extra_FTPProfielenBeherenExecute();
      FtpProfielenVullen();
    });
    Binden({
        {groep, Nummer(tInstellingNr::API_VarnestoSync, false)},
        {url, Nummer(tInstellingNr::API_VarnestoSync_APIURL, QString())},
        {ftp_, Nummer(tInstellingNr::API_VarnestoSync_FTP, 0)},
    });
  }

  void FtpProfielenVullen() {
    // Emptying shows no item but keeps the key the list holds; the row that
    // carries it chooses it again.
    ftp_->clear();
    // Without a connection the list stays empty.
    if (!DataMod_Ord || !DataMod_Ord->EDBDatabase.Connected())
      return;
    TDbConnection& db = DataMod_Ord->EDBDatabase.Connection();
    // Sorting by number after the description gives profiles with the same description a fixed
    // order. The column order matters below: field 0 is the key that is stored, field 1 the text
    // shown.
    const TDbResult r =
        db.Execute(QStringLiteral("SELECT nummer, omschrijving FROM ftpprofielen "
                                  "ORDER BY omschrijving, nummer"));
    for (const TDbRow& rij : r.rows)
      ftp_->ItemToevoegen(rij[1].ToText(), static_cast<int>(rij[0].ToInt64()));
  }

  TRadioGroup* positieFoodservice_ = nullptr;
  TRadioGroup* positieMedoriq_ = nullptr;
  // In the order of InfoFormaten(), filled once by GroepFoodservice.
  QList<QPlainTextEdit*> memos_;
  std::array<rBTWVeld, 2> btw_{};
  // One list per entry of kLensParameters, under the same index. The pointers are null until
  // GroepMoravel has built the widgets.
  std::array<QListWidget*, 6> lijsten_{};
  TLookupCombo* ftp_ = nullptr;
};

}  // namespace

// The class lives in an unnamed namespace, so code elsewhere can create the page only through this
// function and sees just the base class. The caller owns the result.
std::unique_ptr<TInstellingenPagina> MaakInstellingenApiImport(TInstellingenOmgeving& omgeving) {
  return std::make_unique<TInstellingenApiImport>(omgeving);
}

}  // namespace brevanto
