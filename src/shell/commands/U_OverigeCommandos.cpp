// Commands with logic of their own.
#include "shell/commands/U_OverigeCommandos.h"

#include "data/administrations/U_Mappen.h"
#include "data/datamodule/MBTable.h"
#include "data/datamodule/U_ArtikelOpzoeken.h"
#include "data/datamodule/U_DataMod_Ord.h"
#include "data/datamodule/U_RelatieOpzoeken.h"
#include "data/settings/U_Instellingen.h"
#include "foundation/D_InputBoxWithFormat.h"
#include "foundation/D_Vordering.h"
#include "foundation/U_BusyCursor.h"
#include "foundation/U_DataSetHelpers.h"
#include "foundation/U_FormatSettings.h"
#include "foundation/U_Internationaliseer.h"
#include "foundation/U_MessageDialog.h"
#include "foundation/U_NumbersAndDates.h"
#include "foundation/U_OpenSaveAbstract.h"
#include "foundation/U_System.h"
#include "foundation/U_TextHelpers.h"
#include "foundation/U_files.h"
#include "publication/U_PublicatieVensters.h"
#include "relations/U_RelatieVensters.h"
#include "relations/U_SpreadSheetBestand.h"
#include "shell/services/U_CentralModule.h"
#include "weborders/U_ChannableAPI.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace brevanto {

namespace {

// Separates the lines of a label and also sets off the note added to a sale.
constexpr QChar kCR = QChar(13);

// The data module is used without a test, so it must exist before a command here reaches the
// database.
TDbConnection& Db() {
  return DataMod_Ord->EDBDatabase.Connection();
}

bool HeeftRij(TDataSet* ds) {
  return ds && ds->Active() && !ds->IsEmpty();
}

// Goes through FieldByName, which returns a reference, so the column has to exist in the dataset.
QString Veld(const TDataSet& ds, const char* naam) {
  return ds.FieldByName(QString::fromLatin1(naam)).AsString();
}

// The separator is added only when there is text before it, so the result does not start with an
// empty line.
void Toevoegen(QString& tekst, const QString& deel) {
  if (!tekst.isEmpty())
    tekst += kCR;
  tekst += deel;
}

// A null date gives an empty string instead of a formatted default date.
QString Datum(const TField& veld) {
  return veld.IsNull() ? QString()
                       : FormatDate(UserFormatSettings().ShortDateFormat, veld.AsDate(), UserFormatSettings());
}

}  // namespace

// --- newsletter unsubscriptions --------------------------------------------------------

QStringList AfmeldingTokens(const QString& tekst) {
  // Quotes are removed before splitting, so a separator inside quotes splits as well. Empty parts
  // are kept: the line "x"; y ending in CR and LF gives x, y and two empty tokens, which the
  // import passes over when they fail the address check.
  QString schoon = tekst;
  schoon.remove(QLatin1Char('"'));
  static const QRegularExpression scheiding(QStringLiteral("[;,|\\t\\r\\n]"));
  QStringList tokens;
  for (const QString& deel : schoon.split(scheiding))
    tokens << deel.trimmed();
  return tokens;
}

// Returns the number of tokens that are valid addresses, not the number of customers changed: an
// address nobody has still counts, and a repeated one counts again.
int NieuwsbriefAfmeldingenVerwerken(const QStringList& tokens) {
  TDbConnection& db = Db();
  int geldig = 0;
  const qsizetype aantal = tokens.size();
  // Counted from 1 so that the last token reports 100; three tokens report 33, 67 and 100. An
  // empty list skips the loop and with it the division by the count.
  for (qsizetype n = 1; n <= aantal; ++n) {
    const QString& token = tokens[n - 1];
    if (IsValidEmailAddress(token)) {
      ++geldig;
      // Matches on the address, so one token updates every customer that has it. The newsletter
      // flag goes off and the unsubscribed flag goes on in the same statement.
      db.Execute(QStringLiteral("UPDATE Klanten SET Nieuwsbrief = ?, nieuwsbriefafgemeld = ? WHERE EMail = ?"),
                 {false, true, token});
    }
    VorderingZetten(static_cast<int>(RoundToInteger(100.0 / static_cast<double>(aantal) * static_cast<double>(n))),
                    QString());
  }
  // The updates went straight to the database, past this table, so an open table has to reread its
  // rows to show them.
  if (DataMod_Ord->Klanten_Table->Active())
    DataMod_Ord->Klanten_Table->Refresh();
  return geldig;
}

void Action_Klanten_AfmeldingenNieuwsbriefImportExecute() {
  TBROpenDialog dialoog(QString(), ocdtCSV_TXT_ALL,
                        WoordSnelVertalen(QStringLiteral("Import van nieuwsbrief afmeldingen")), false);
  if (!dialoog.Execute(false))
    return;
  // The first file of the dialog's list is used when there is one; the single name is the fallback
  // and still needs its folder macro expanded.
  const QString bestand =
      dialoog.fFiles.isEmpty() ? ExpandCompanyFolderMacro(dialoog.fFileName) : dialoog.fFiles.first();
  if (!QFileInfo(bestand).isFile())
    return;
  // The question comes before the file is read, and an answer other than yes ends the command with
  // nothing changed.
  if (ShowMessageDialog(QString(), 31099, bestand, QString(), kMsgJaNee, 31100) != kMrYes)
    return;
  // Lives until the function returns, so it covers both the reading of the file and the updates.
  TVordering vordering(31101);
  const QString tekst = LoadTextAutoDetect(bestand);
  if (tekst.isEmpty())
    return;
  NieuwsbriefAfmeldingenVerwerken(AfmeldingTokens(tekst));
}

// --- DYMO labels -------------------------------------------------------------------------------

QString KlantDymolabelTekst() {
  TDataSet* klant = DataMod_Ord->Klanten_Table;
  // Without a customer row the text is empty, and the print command then opens the label window
  // with one empty text.
  if (!HeeftRij(klant))
    return {};
  return KlantAdresLabelTekst(*klant);
}

QStringList ArtikelDymolabelTeksten() {
  TDataSet* artikel = DataMod_Ord->Artikels_Table;
  if (!HeeftRij(artikel))
    return {};
  // Description and size are joined with nothing between them, so a space has to come from the
  // fields themselves.
  QString tekst = Veld(*artikel, "Omschrijving") + Veld(*artikel, "Maat");
  // A null price leaves the price line out; a price of zero is not null and does get a line.
  if (!artikel->FieldByName(QStringLiteral("Prijs")).IsNull())
    Toevoegen(tekst, GeefArtikelPrijsInValuta(artikel->FieldByName(QStringLiteral("Nummer")).AsInteger()));
  QStringList teksten{tekst};
  // The barcode becomes a second entry in the list rather than another line of the text, so the
  // result has one or two entries.
  if (const QString barcode = Veld(*artikel, "Barcode"); !barcode.isEmpty())
    teksten << barcode;
  return teksten;
}

void Action_Klanten_DymolabelAfdrukkenExecute() {
  QString tekst;
  {
    // The block limits the busy cursor to gathering the text; it is gone when the label window
    // opens.
    TBusyCursor bezig;
    tekst = KlantDymolabelTekst();
  }
  TDymoWizardDialoog(ltAddress, {tekst});
}

void Action_Artikelen_DymolabelAfdrukkenExecute() {
  QStringList teksten;
  {
    TBusyCursor bezig;
    teksten = ArtikelDymolabelTeksten();
  }
  TDymoWizardDialoog(ltArticle, teksten);
}

// --- the Channable shipment update ----------------------------------------------------------

QStringList ChannableProjectIDs(const QString& instelling) {
  // Reads a semicolon-separated list whose items may be quoted: 12; "a;b" ;34 gives 12, a;b and
  // 34. An empty item between two semicolons is kept, while a semicolon at the very end adds
  // nothing.
  QStringList ids;
  const qsizetype n = instelling.size();
  qsizetype i = 0;
  // The space and the control characters below it count as blank. The bound is tested first, so
  // this may be asked at the end of the text.
  auto leeg = [&](qsizetype p) { return p < n && instelling[p] <= QLatin1Char(' '); };
  while (i < n) {
    while (leeg(i))
      ++i;
    if (i >= n)
      break;
    QString id;
    if (instelling[i] == QLatin1Char('"')) {
      ++i;
      while (i < n) {
        if (instelling[i] == QLatin1Char('"')) {
          // Two quotes in a row inside a quoted item stand for one literal quote, while a single
          // quote closes the item. Without a closing quote the item runs to the end of the text.
          if (i + 1 < n && instelling[i + 1] == QLatin1Char('"')) {
            id += QLatin1Char('"');
            i += 2;
            continue;
          }
          ++i;
          break;
        }
        id += instelling[i++];
      }
    } else {
      // An unquoted item also ends at a blank, so 12 34 gives two items even without a semicolon.
      while (i < n && instelling[i] > QLatin1Char(' ') && instelling[i] != QLatin1Char(';'))
        id += instelling[i++];
    }
    ids << id;
    while (leeg(i))
      ++i;
    // Skips one semicolon at most; a second one directly after it starts the next round and yields
    // the empty item.
    if (i < n && instelling[i] == QLatin1Char(';'))
      ++i;
  }
  return ids;
}

void Action_Verkopen_ChannableShipmentUpdateExecute() {
  TDataMod_Ord& dm = *DataMod_Ord;
  TDataSet* verkoop = dm.Verkoophandelingen_Table;
  // Runs only for a current sale that came in through Channable, and only with the setting on; the
  // name is compared exactly, in lower case.
  if (!HeeftRij(verkoop) || !InstellingNrOphalen(tInstellingNr::API_Channable, QString(), false) ||
      Veld(*verkoop, "integrator_name") != QLatin1String("channable"))
    return;
  QString shop;
  const QStringList projecten =
      ChannableProjectIDs(InstellingNrOphalenTekst(tInstellingNr::API_Channable_ProjectID, QString(), QString()));
  // Every project with a non-empty number gets its own client, its own question to the user and
  // its own note on the sale. Skipping one project leaves the others to be handled.
  for (const QString& project : projecten) {
    if (project.isEmpty())
      continue;
    TChannableAPI client(InstellingNrOphalenTekst(tInstellingNr::API_Channable_CompanyID, QString(), QString()),
                         project, InstellingNrOphalenTekst(tInstellingNr::API_Channable_APItoken, QString(), QString()),
                         shop);
    QStringList labels;
    QStringList codes;
    QString orderId;
    QString tracking;
    {
      TBusyCursor bezig;
      const QString kanaal = Veld(*verkoop, "integrator_channel_name");
      shop = Veld(*verkoop, "multishopnr");
      orderId = Veld(*verkoop, "integrator_id");
      rAdresTekst aflever;
      QString land;
      // Without a delivery address or its ISO code, the base country decides which transporters
      // are offered.
      if (GeefAfleveradres(*verkoop, false, true, aflever) && !aflever.iso.isEmpty()) {
        land = aflever.iso;
      } else {
        QString basisLand;
        GeefBasisLand(basisLand, land);
      }
      // Labels and codes belong together by position: the user picks from the labels, and the same
      // index then finds the code to send.
      labels = client.GetTransporters(kanaal, land, codes);
      // Sorted by number, so the sale's parcel with the lowest number supplies the tracking code.
      tracking = Db().Execute(QStringLiteral("SELECT tracktrace FROM verkoopparcel WHERE verkoophandelingnr = ? "
                                             "ORDER BY nummer"),
                              {verkoop->FieldByName(QStringLiteral("Nummer")).Value()})
                     .Scalar()
                     .ToText();
    }
    QString gekozen;
    // Starts as the stored parcel code; after the dialog this variable supplies the code for both
    // the update and the note.
    QString code = tracking;
    bool leeg = false;
    InputBoxWithFormat(GeefBericht(QStringLiteral("31094")), QString(),
                       WoordSnelVertalen(QStringLiteral("Transporteur")), QString(), ifChoice, false, false,
                       labels.join(QStringLiteral("~@@~")), WoordSnelVertalen(QStringLiteral("Tracking code")), code,
                       QString(), leeg, gekozen);
    // An answer that is not among the labels gives -1 and skips the project. The upper bound
    // covers a code list shorter than the label list, and of two equal labels the first one
    // counts.
    const qsizetype keuze = labels.indexOf(gekozen);
    if (keuze < 0 || keuze >= codes.size())
      continue;
    const QString transporteur = codes[keuze];
    if (transporteur.isEmpty())
      continue;
    {
      TBusyCursor bezig;
      // Sent before the sale is edited, so an exception here leaves no note of a request that
      // failed.
      client.UpdateShipment(orderId, code, transporteur);
    }
    verkoop->Edit();
    TField& aant = verkoop->FieldByName(QStringLiteral("Betaalenbezorgaant"));
    // Added after the existing remarks, which are kept. The note records the label the user chose,
    // not the transporter code that was sent.
    aant.SetAsString(aant.AsString() + kCR + QStringLiteral("Request for shipment update (Channable): ") +
                     QStringLiteral("transport = ") + gekozen + QStringLiteral(", ") +
                     QStringLiteral("tracking code = ") + code);
    verkoop->Post();
  }
}

// --- content pages ------------------------------------------------------------------------------

void Action_Extra_ExtraPaginaPublicerenExecute() {
  // The catalogue wizard, which edits the content pages, is not open in this
  // version, so nothing of it needs to be posted or detached first.
  SiteAanmakenUitvoeren(ptExtraPaginas, povPublicatie);
}

// --- the customer report ---------------------------------------------------------------------

void KlantrapportOpbouwen() {
  TCentralModule& cm = *CentralModule;
  TDataMod_Ord& dm = *DataMod_Ord;
  TMemTable& rapport = *cm.MemData;
  // The table is shared and may still hold an earlier report, so it is emptied or opened before
  // the customer is checked. Without a customer the report stays empty instead of showing old
  // rows.
  if (rapport.Active())
    rapport.EmptyTable();
  else
    rapport.Open();
  TDataSet* klant = dm.Klanten_Table;
  if (!HeeftRij(klant))
    return;
  // Translates the label but passes the value on as it is, so a value that needs translating, such
  // as "Ja" below, is translated by the caller.
  auto regel = [&cm](const char* label, const QString& waarde) {
    cm.RapportRegelToevoegen(WoordSnelVertalen(QString::fromUtf8(label)), waarde, QString());
  };
  regel("Bedrijfsnaam", Veld(*klant, "Bedrijfsnaam"));
  regel("Contactpersoon", Veld(*klant, "Contactpersoon"));
  regel("E-mail", Veld(*klant, "EMail"));
  // Printed only for subscribers; for other customers the line is left out rather than filled with
  // a no.
  if (klant->FieldByName(QStringLiteral("Nieuwsbrief")).AsBoolean())
    regel("Nieuwsbrief", WoordSnelVertalen(QStringLiteral("Ja")));
  regel("BTW-nummer", Veld(*klant, "BTWnr"));
  regel("KVK", Veld(*klant, "Kvk"));

  cm.RapportKopToevoegen(QString(), WoordSnelVertalen(QStringLiteral("Adressen")), QString());
  // The range is set before the walk, which then covers the addresses it leaves in view; a closed
  // table is opened after that.
  dm.ZetRangeOpAdressen();
  TDataSet& adressen = *dm.Adressen_Table;
  if (!adressen.Active())
    adressen.Open();
  // Each address gives four lines and a divider. The parts are joined with fixed spaces and
  // slashes, so empty fields leave their separators behind.
  for (adressen.First(); !adressen.Eof(); adressen.Next()) {
    cm.RapportRegelToevoegen(QString(),
                             Veld(adressen, "Straat") + QLatin1Char(' ') + Veld(adressen, "Huisnummer") +
                                 QLatin1Char(' ') + Veld(adressen, "Huisnrtoevoeging"),
                             QString());
    cm.RapportRegelToevoegen(QString(),
                             Veld(adressen, "Postcode") + QLatin1Char(' ') + Veld(adressen, "Plaats") +
                                 QLatin1Char(' ') + Veld(adressen, "Land"),
                             QString());
    cm.RapportRegelToevoegen(QStringLiteral("Tel./Mob./Fax"),
                             Veld(adressen, "Telefoon") + QStringLiteral(" / ") + Veld(adressen, "MobieleTelefoon") +
                                 QStringLiteral(" / ") + Veld(adressen, "Fax"),
                             QString());
    cm.RapportRegelToevoegen(QString(),
                             Veld(adressen, "voornaam") + QLatin1Char(' ') + Veld(adressen, "achternaam") +
                                 QLatin1Char(' ') + Veld(adressen, "email"),
                             QString());
    cm.RapportScheidingslijnToevoegen();
  }

  cm.RapportKopToevoegen(QString(), WoordSnelVertalen(QStringLiteral("Contactpersonen")), QString());
  dm.ZetRangeOpContactpersonen();
  TDataSet& contacten = *dm.Contactpersonen_Table;
  if (!contacten.Active())
    contacten.Open();
  for (contacten.First(); !contacten.Eof(); contacten.Next()) {
    // Joining keeps the empty parts, so a contact without a Tussenvoegsel gets two spaces before
    // the surname.
    regel("Naam", QStringList{Veld(contacten, "Voorletters"), Veld(contacten, "Voornaam"),
                              Veld(contacten, "Tussenvoegsel"), Veld(contacten, "Achternaam")}
                      .join(QLatin1Char(' ')));
    regel("Telefoon", Veld(contacten, "Telefoon") + QStringLiteral(" / ") + Veld(contacten, "MobieleTelefoon"));
    regel("E-mail", Veld(contacten, "EMail"));
    regel("Geboortedatum", Datum(contacten.FieldByName(QStringLiteral("Geboortedatum"))));
    cm.RapportScheidingslijnToevoegen();
  }
}

QString KlantrapportBestandSchrijven() {
  const QString map = GeefAdminTempMap() + QStringLiteral("/customerreport");
  // Files left from earlier reports are cleared first; the folder is then created if needed,
  // before a file name in it is chosen.
  DirPurge(map, false, true);
  ForceFolder(map);
  const QString bestand = UniqueFileName(map, QStringLiteral("customerreport"), QStringLiteral("csv"));
  MemDataToCsvFile(*CentralModule->MemData, bestand, false);
  return bestand;
}

void Action_Klanten_KlantrapportExecute() {
  QString bestand;
  {
    // The block closes the progress window once the file is written, before the spreadsheet is
    // shown.
    TVordering vordering(0, QString(), QString(), false, QString(), 0, true);
    KlantrapportOpbouwen();
    bestand = KlantrapportBestandSchrijven();
  }
  // The separator and quote character have to match how the CSV file was written, or the columns
  // will not split properly.
  SpreadSheetBestandTonen(bestand, QLatin1Char(';'), QLatin1Char('"'));
  // The file is removed as soon as the call above returns, so the viewer must have finished
  // reading it by then.
  QFile::remove(bestand);
}

// --- the base article ----------------------------------------------------------------------------

void Action_Artikelen_BasisartikelExecute() {
  TDataMod_Ord& dm = *DataMod_Ord;
  TDataSet* artikel = dm.Artikels_Table;
  if (!HeeftRij(artikel))
    return;
  // A number of zero or less means the article points to no base article, and the command ends
  // without a message.
  const int basis = artikel->FieldByName(QStringLiteral("Snelkoppeling")).AsInteger();
  if (basis <= 0)
    return;
  TBusyCursor bezig;
  TDataSet& tweede = *dm.ArtikelBestandNG_Table;
  if (!tweede.Active())
    tweede.Open();
  // The search runs in the second article table, so a missing base article leaves the current
  // article where it was.
  if (!tweede.Locate(QStringLiteral("Nummer"), {basis}))
    return;
  // The articles window, whose group tree would show the base article's
  // node, is not part of this version; the article table moves to it.
  dm.SelecteerArtikel(basis);
}

}  // namespace brevanto
