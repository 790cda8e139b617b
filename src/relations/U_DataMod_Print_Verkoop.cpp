// Sales documents of the print data module: the header, its lines and VAT
// rows, the merge variables, and producing the document (merge, archive,
// preview, print, mail, extra documents, review invitation).
#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

#include <climits>
#include <exception>

#include "catalogue/U_Prijs.h"
#include "data/administrations/U_Archief.h"
#include "data/administrations/U_Inlogstatus.h"
#include "data/administrations/U_Mappen.h"
#include "data/datamodule/U_MBQuery.h"
#include "data/settings/U_Instellingen.h"
#include "foundation/U_FormRunner.h"
#include "foundation/U_Internationaliseer.h"
#include "foundation/U_MessageDialog.h"
#include "foundation/U_NotBuiltYet.h"
#include "foundation/U_files.h"
#include "platform/barcode/U_Code39.h"
#include "platform/barcode/U_GrijsPng.h"
#include "platform/barcode/U_QRCode.h"
#include "platform/base/U_FormatSettings.h"
#include "platform/rtf/U_RichPrint.h"
#include "platform/rtf/U_RtfMerge.h"
#include "relations/D_RTFViewer.h"
#include "relations/U_DataMod_Print.h"
#include "relations/U_PDFDocument.h"
#include "relations/U_RelatieVensters.h"
#include "shell/commands/U_CommandoZichtbaarheid.h"
#include "shell/services/U_Notifications.h"
#include "shopconfig/U_Bestsellers.h"
#include "weborders/U_API.h"

namespace brevanto {
namespace {

// Turns a sale into a finished document: a header dataset, its line and VAT rows and a list of
// merge variables are filled, merged into an RTF template, and the result is archived and then
// shown, printed or mailed. A run opens the datasets, starts a header with NieuweFact, fills it
// while it is still being entered, adds lines and VAT rows, and calls PrintFact before the header
// is deleted and the datasets are closed. Factrecnr holds the current header's number and ties the
// rows to it. One merge engine is shared by the runs, so its variables and datasets are set anew
// before each merge.
constexpr qint64 kBarcodeBasis = 110000000000LL;
// Drawn at print resolution; the picture states it, so that a template
// places it at the physical size its module widths give at 96 dpi.
constexpr double kBarcodeDpi = 300.0;

QString KorteDatum(const QDate& datum) {
  const TFormatSettings f = UserFormatSettings();
  return FormatDate(f.ShortDateFormat, datum, f);
}

QString LangeTijd(const QTime& tijd) {
  const TFormatSettings f = UserFormatSettings();
  return FormatTime(f.LongTimeFormat, tijd, f);
}

// "5 maart 2024": the letters' date, Dutch whatever the interface language.
QString Correspondentiedatum(const QDate& datum) {
  // The month is used as an index, so the date has to be valid: an invalid QDate has month 0,
  // which lies before the table. The caller in this module passes the current date.
  static const char* const maanden[12] = {"januari", "februari", "maart",     "april",   "mei",      "juni",
                                          "juli",    "augustus", "september", "oktober", "november", "december"};
  return QString::number(datum.day()) + QLatin1Char(' ') + QLatin1String(maanden[datum.month() - 1]) +
         QLatin1Char(' ') + QString::number(datum.year());
}

// Barcodes and QR codes are black on white: as grey levels, written by the
// code pictures' own PNG writer, which counts with four barcodes on every
// document of a batch.
QByteArray AlsPng(const QImage& beeld) {
  return GrijsPng(beeld);
}

// A range test that leans on the order of TVerkoopdocumentType: a kind declared between otFactuur
// and otKassaFactuur counts as an invoice here, and with that in the preview, archive and mail
// choices of ProduceerFact.
bool IsFactuursoort(TVerkoopdocumentType soort) {
  return soort >= otFactuur && soort <= otKassaFactuur;
}

// Drukt and Mailt overlap on purpose: the two kinds that both mail and print answer true to both,
// so ProduceerFact runs its print step and its mail step for them. A preview answers false to
// both.
bool Drukt(TAfdrukType soort) {
  return soort == atAfdrukken || soort == atVerzendViaEMailEnAfdrukken ||
         soort == atVerzendViaEMailIncContactPersEnAfdrukken;
}

bool Mailt(TAfdrukType soort) {
  return soort == atVerzendViaEMail || soort == atVerzendViaEMailEnAfdrukken ||
         soort == atVerzendViaEMailIncContactPers || soort == atVerzendViaEMailIncContactPersEnAfdrukken;
}

// Whether the file holds a whole RTF document: its last character (after
// line ends and padding) closes the outer group.
bool HeelRtfBestand(const QString& pad) {
  // A file that cannot be opened, or one shorter than seven bytes, counts as not whole, the same
  // answer as a file that was cut off.
  QFile f(pad);
  if (!f.open(QIODevice::ReadOnly) || f.size() < 7)
    return false;
  // Only the tail is read, which keeps the test cheap for large documents with pictures: in a file
  // of 10000 bytes reading starts at 9936. An ending of a brace, a line end and a null byte is
  // walked backwards to the brace and accepted; 64 bytes of nothing but padding are not.
  const qint64 staart = std::min<qint64>(f.size(), 64);
  f.seek(f.size() - staart);
  const QByteArray einde = f.read(staart);
  for (qsizetype i = einde.size() - 1; i >= 0; --i) {
    const char c = einde.at(i);
    if (c == '\r' || c == '\n' || c == ' ' || c == '\t' || c == '\0')
      continue;
    return c == '}';
  }
  return false;
}

// The working file's bytes written into the archive copy, overwriting it; a
// copy that could not be written whole is removed. Written in place: the
// archive copy is made once per document, and a detour through a temporary
// file per copy costs a batch of invoices as much again in file system work.
bool KopieSchrijven(const QString& bron, const QString& doel) {
  // The source is read completely before the target is opened, because opening the target
  // truncates it. A source that cannot be read therefore leaves an existing target as it was.
  QFile in(bron);
  if (!in.open(QIODevice::ReadOnly))
    return false;
  const QByteArray bytes = in.readAll();
  // readAll reports no error of its own; a read that stopped early shows only as fewer bytes than
  // the file's size.
  if (bytes.size() != in.size())
    return false;
  QFile uit(doel);
  // Unbuffered, so that write hands the bytes to the system at once and its return value already
  // shows a full disk, instead of the failure coming up when a buffer is flushed later.
  if (!uit.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered)) {
    return false;
  }
  const bool heel = uit.write(bytes) == bytes.size();
  uit.close();
  // The error is looked at after close as well, since closing the file can itself fail. A partial
  // copy is removed so that the archive never keeps a broken document under a valid name.
  if (!heel || uit.error() != QFileDevice::NoError) {
    QFile::remove(doel);
    return false;
  }
  return true;
}

// A JSON string value, escaped by the JSON writer itself.
QString JsonTekst(const QString& tekst) {
  // The text goes into an array of one element, and the array's two brackets are cut off again:
  // the text a"b is written as ["a\"b"] and comes back as "a\"b", quotes included. This lets the
  // caller put its members in an order of its own, which QJsonObject would not keep because it
  // sorts its keys.
  const QByteArray array = QJsonDocument(QJsonArray{tekst}).toJson(QJsonDocument::Compact);
  return QString::fromUtf8(array.mid(1, array.size() - 2));
}

// The invoice e-mail address of a customer, else its ordinary one.
QString KlantFactuurEmail(int klantnr) {
  // A negative number means there is no customer. That, a customer that is not found and a failing
  // query all give an empty address, so a till receipt is still completed when its address cannot
  // be read.
  if (klantnr < 0)
    return {};
  try {
    TMBQuery query;
    query.SetSQL(QStringLiteral("SELECT EMail, emailvoorfactuur FROM Klanten WHERE Nummer = :nummer"));
    query.ParamByName(QStringLiteral("nummer")).SetValue(TDbValue(klantnr));
    query.Open();
    if (!query.Active() || query.Eof())
      return {};
    const QString factuur = query.FieldByName(QStringLiteral("emailvoorfactuur")).AsString();
    return factuur.isEmpty() ? query.FieldByName(QStringLiteral("EMail")).AsString() : factuur;
  } catch (const std::exception&) {
    return {};
  }
}

}  // namespace

// --- the document barcode ------------------------------------------------------------------

QString DocumentBarcodeText(qint64 nummer) {
  // Adding the number to the fixed base gives each document number the same length: 1234 becomes
  // 110000001234 and the text BR110000001234. DocumentNumberFromBarcode subtracts the same base,
  // so a changed base makes barcodes that are already printed unreadable.
  return QStringLiteral("BR") + QString::number(kBarcodeBasis + nummer);
}

// Derived from the base by dropping its trailing zeros, which leaves BR11. The prefix holds for
// the whole int range: the largest number, 2147483647, gives BR112147483647, which still starts
// with it.
QString DocumentBarcodePrefix() {
  QString cijfers = QString::number(kBarcodeBasis);
  while (cijfers.endsWith(QLatin1Char('0')))
    cijfers.chop(1);
  return QStringLiteral("BR") + cijfers;
}

// The reverse of DocumentBarcodeText, with -1 for any text that is not such a barcode.
// BR110000001234 gives 1234; BR1100 has the right prefix, but 1100 lies below the base, so the
// difference is negative and it is refused.
int DocumentNumberFromBarcode(const QString& tekst) {
  if (!tekst.startsWith(DocumentBarcodePrefix()))
    return -1;
  const QString cijfers = tekst.mid(2);
  // Checked by hand because toLongLong ignores white space around a number: without this loop a
  // text with a trailing space would pass as a document barcode.
  for (QChar c : cijfers)
    if (c < QLatin1Char('0') || c > QLatin1Char('9'))
      return -1;
  bool ok = false;
  const qint64 getal = cijfers.toLongLong(&ok);
  if (!ok)
    return -1;
  const qint64 nummer = getal - kBarcodeBasis;
  // The result is narrowed to an int below, so a difference above INT_MAX has to be refused here
  // instead of turning into another document's number.
  if (nummer < 0 || nummer > INT_MAX)
    return -1;
  return static_cast<int>(nummer);
}

// --- calculated fields ----------------------------------------------------------------------

void TDataMod_Print::FactCalcFields(TDataSet& ds) {
  // The clock is read once for both fields, so that a record calculated around midnight does not
  // pair the date of one day with the time of the next.
  const QDateTime nu = QDateTime::currentDateTime();
  ds.FieldByName(QStringLiteral("Today")).SetAsString(KorteDatum(nu.date()));
  ds.FieldByName(QStringLiteral("Time")).SetAsString(LangeTijd(nu.time()));
}

void TDataMod_Print::UserCalcFields(TDataSet& ds) {
  // Maps the employee table's own column names to the names under which CreateVars reads them. A
  // user field that is added to the variables needs its pair here too, or it stays without a
  // value.
  static const QPair<const char*, const char*> kopie[] = {
      {"UserName", "Naam"},        {"UserInitials", "Voorletters"},
      {"UserJob", "Functie"},      {"UserStreetNumber", "StraatNummer"},
      {"UserZipcode", "Postcode"}, {"UserTown", "Plaats"},
      {"UserCountry", "Land"},     {"UserPhone", "Telefoon"}};
  for (const auto& [doel, bron] : kopie)
    ds.FieldByName(QLatin1String(doel)).SetAsString(ds.FieldByName(QLatin1String(bron)).AsString());
  ds.FieldByName(QStringLiteral("Today")).SetAsString(KorteDatum(QDate::currentDate()));
}

// --- the merge variables --------------------------------------------------------------------

void TDataMod_Print::UserLaden(int werknemernummer) {
  // With a negative number, or a number that is not in the table, no row is appended. CreateVars
  // looks at whether the dataset is empty and then gives the user variables empty values.
  User.Close();
  User.Open();
  if (werknemernummer < 0)
    return;
  // The access code and the login password never leave the table.
  static const char* const kolommen[] = {
      "Naam",         "Trefwoord",      "Nummer",       "Barcode",       "Voorletters",   "Functie",  "Rechten",
      "StraatNummer", "Postcode",       "Plaats",       "Land",          "Sociaalnummer", "Telefoon", "MobieleTelefoon",
      "Rekeningnr",   "Bijzonderheden", "Geselecteerd", "GeboorteDatum", "Inloggen",      "Inlognaam"};
  QStringList lijst;
  for (const char* k : kolommen)
    lijst << QLatin1String(k);
  TMBQuery query;
  // One list drives both the query and the copy below it, so a column that is added has to exist
  // under the same name in the Werknemers table and in the User dataset.
  query.SetSQL(QStringLiteral("SELECT ") + lijst.join(QStringLiteral(", ")) +
               QStringLiteral(" FROM Werknemers WHERE Nummer = :nummer"));
  query.ParamByName(QStringLiteral("nummer")).SetValue(TDbValue(werknemernummer));
  query.Open();
  if (!query.Active() || query.Eof())
    return;
  User.Append();
  for (const QString& k : lijst)
    User.FieldByName(k).SetValue(query.FieldByName(k).Value());
  User.Post();
}

// Both lists are built from nothing on each call. Their positions belong together: eight user
// variables, the date and the administration letters match the ten descriptions at the end. The
// caller's own variable comes last and has no description, so a new fixed variable has to go in
// before it, with its description at the same place.
void TDataMod_Print::CreateVars(const QString& cVarFieldName1, const QString& cVarFieldValue1) {
  MergeVariabelen.clear();
  EKRtfVarsOmschrijving.clear();
  static const QPair<const char*, const char*> gebruiker[] = {
      {"Username", "UserName"},       {"UserInitials", "UserInitials"},
      {"UserJob", "UserJob"},         {"UserStreetNumber", "UserStreetNumber"},
      {"UserZipcode", "UserZipcode"}, {"UserTown", "UserTown"},
      {"UserCountry", "UserCountry"}, {"UserPhone", "UserPhone"}};
  // The employee's row is read only while an administration's database is
  // connected.
  bool geladen = false;
  if (DataMod_Ord && DataMod_Ord->EDBDatabase.Connected()) {
    try {
      UserLaden(LoggedInEmployeeNumber);
      geladen = User.Active() && !User.IsEmpty();
    } catch (const std::exception&) {
      geladen = false;
    }
  }
  if (geladen)
    User.First();
  // The variables are added even when no employee could be loaded, then with empty values. The
  // list keeps its fixed order that way, and the merge still knows their names.
  for (const auto& [naam, veld] : gebruiker)
    MergeVariabelen.append(
        {QLatin1String(naam), geladen ? User.FieldByName(QLatin1String(veld)).AsString() : QString()});
  MergeVariabelen.append({QStringLiteral("CorrespondenceDate"), Correspondentiedatum(QDate::currentDate())});
  MergeVariabelen.append({QStringLiteral("AdminLeadingChars"), GetOrders_AdminLeadingLetters()});
  if (!cVarFieldName1.isEmpty())
    MergeVariabelen.append({cVarFieldName1, cVarFieldValue1});
  EKRtfVarsOmschrijving = {QStringLiteral("Naam"),     QStringLiteral("Initialen"),
                           QStringLiteral("Beroep"),   QStringLiteral("Straat en nummer"),
                           QStringLiteral("Postcode"), QStringLiteral("Plaats"),
                           QStringLiteral("Land"),     QStringLiteral("Telefoon"),
                           QStringLiteral("Datum"),    QStringLiteral("Admin voorloopletters")};
}

// --- the document run -----------------------------------------------------------------------

void TDataMod_Print::FactBestandenOpenen(const QString& cVarFieldName1, const QString& cVarFieldValue1) {
  // Datasets that are already open are left as they are, rows included. The current header number
  // does go back to -1, so NieuweFact has to run before lines or VAT rows are added.
  for (TPrintDataset* ds : {&Fact, &Factlines, &Factvat})
    if (!ds->Active())
      ds->Open();
  CreateVars(cVarFieldName1, cVarFieldValue1);
  Factrecnr = -1;
}

// Starts a header and leaves it in the insert state, which FactgegevensToekennen requires. The
// template path is filled in here, because BarcodesToekennen reads it from the record to decide
// whether pictures are needed.
void TDataMod_Print::NieuweFact(const QString& cBasisDocument, int cAantalAfdrukken) {
  const QString sjabloon = ExpandCompanyFolderMacro(cBasisDocument);
  // A previous header that is still being entered is stored first. That is how several headers can
  // stand in the dataset for one merged document, each with its own number.
  printdm::PostIndienBewerkt(Fact);
  const int nummer = printdm::LaagsteVrijNummer(Fact, QStringLiteral("Factnr"));
  Factrecnr = nummer;
  Fact.Append();
  Fact.FieldByName(QStringLiteral("Factnr")).SetAsInteger(nummer);
  Fact.FieldByName(QStringLiteral("Aantalafdrukken")).SetAsInteger(cAantalAfdrukken);
  Fact.FieldByName(QStringLiteral("Basisdocument")).SetAsString(sjabloon);
}

// While a record is being entered nothing is searched: the answer is whether that record is the
// current header, and the entry is not disturbed. Otherwise the cursor moves to the current
// header, and false means that it is not there.
bool TDataMod_Print::NaarHuidigeFact() {
  if (Fact.State() == dsInsert || Fact.State() == dsEdit)
    return Fact.FieldByName(QStringLiteral("Factnr")).AsInteger() == Factrecnr;
  return Fact.Locate(QStringLiteral("Factnr"), {TDbValue(Factrecnr)});
}

// Writes into the record that NieuweFact started and does not post it; posting is left to
// ProduceerFact, DeleteFact or the next NieuweFact. Outside the insert and edit states only the
// warning appears and nothing is changed.
void TDataMod_Print::FactgegevensToekennen(const rFactgegevens& g) {
  if (Fact.State() != dsInsert && Fact.State() != dsEdit) {
    ShowMessageDialog(QString(), -1, QString(), QString(), kMsgWaarschuwing, -1,
                      QStringLiteral("Error in procedure \"FactgegevensToekennen\""));
    return;
  }
  // The pairs hold pointers into g, so the list is valid only during this call. Most names are
  // equal on both sides, but a few differ, such as InvPayterminalTicket, which is filled from
  // cPayterminalTicket. The left name is the one in the dataset.
  const QList<QPair<const char*, const QString*>> teksten = {
      {"CustCompanyname", &g.CustCompanyname},
      {"CustCompanynameOfAddress", &g.CustCompanynameOfAddress},
      {"CustCatchname", &g.CustCatchname},
      {"CustBarcode", &g.CustBarcode},
      {"CustVatnmber", &g.CustVatnmber},
      {"CustChamberofcomnmber", &g.CustChamberofcomnmber},
      {"CustName", &g.CustName},
      {"CustStreetNumber", &g.CustStreetNumber},
      {"CustZipcode", &g.CustZipcode},
      {"CustTown", &g.CustTown},
      {"CustCountry", &g.CustCountry},
      {"CustPhone", &g.CustPhone},
      {"CustMobilephone", &g.CustMobilephone},
      {"CustFax", &g.CustFax},
      {"CustEmail", &g.CustEmail},
      {"CustBankacount", &g.CustBankacount},
      {"CustBirthday", &g.CustBirthday},
      {"CustDelivCompanyname", &g.CustDelivCompanyname},
      {"CustDelivName", &g.CustDelivName},
      {"CustDelivStreetNumber", &g.CustDelivStreetNumber},
      {"CustDelivZipcode", &g.CustDelivZipcode},
      {"CustDelivTown", &g.CustDelivTown},
      {"CustDelivCountry", &g.CustDelivCountry},
      {"CustDelivPhone", &g.CustDelivPhone},
      {"CustDelivMobilephone", &g.CustDelivMobilephone},
      {"CustDelivFax", &g.CustDelivFax},
      {"CustBeginning", &g.CustBeginning},
      {"CustAddressBeginning", &g.CustAddressBeginning},
      {"CustDebtorNumber", &g.CustDebtorNumber},
      {"CustSalutationName", &g.CustSalutationName},
      {"InvDate", &g.InvDate},
      {"InvNumber", &g.InvNumber},
      {"InvNotes", &g.InvNotes},
      {"InvNoteForeignCountry", &g.InvNoteForeignCountry},
      {"InvSubtotalamountexvat", &g.InvSubtotalamountexvat},
      {"InvSubtotalamountincvat", &g.InvSubtotalamountincvat},
      {"InvTermofpayment", &g.InvTermofpayment},
      {"InvTermofpaymentLastday", &g.InvTermofpaymentLastday},
      {"InvTotalamountexvat", &g.InvTotalamountexvat},
      {"InvTotalamountincvat", &g.InvTotalamountincvat},
      {"InvTotalamountincvatRounded", &g.InvTotalamountincvatRounded},
      {"InvTotalamountcur2exvat", &g.InvTotalamountcur2exvat},
      {"InvTotalamountcur2incvat", &g.InvTotalamountcur2incvat},
      {"InvTotalreductionamountex", &g.InvTotalreductionamountexvat},
      {"InvTotalreductionamountin", &g.InvTotalreductionamountincvat},
      {"InvReferenceorder", &g.InvReferenceorder},
      {"InvPaydesk", &g.InvPaydesk},
      {"InvSupplyConditions", &g.InvSupplyConditions},
      {"InvDeliveryAddress", &g.InvDeliveryAddress},
      {"InvSubtotExdiscExvat", &g.InvSubtotExdiscExvat},
      {"InvSubtotExdiscIncvat", &g.InvSubtotExdiscIncvat},
      {"InvFooter", &g.InvFooter},
      {"Notes", &g.Notes},
      {"L", &g.L},
      {"R", &g.R},
      {"InvSubtotGroupAExvat", &g.InvSubtotGroupAExvat},
      {"InvSubtotGroupAIncvat", &g.InvSubtotGroupAIncvat},
      {"InvSubtotGroupBExvat", &g.InvSubtotGroupBExvat},
      {"InvSubtotGroupBIncvat", &g.InvSubtotGroupBIncvat},
      {"Status", &g.Status},
      {"Notesdelpay", &g.Notesdelpay},
      {"CustFFields", &g.CustFFields},
      {"InvFormOfPayment", &g.InvFormOfPayment},
      {"InvPaymentReceived", &g.InvPaymentReceived},
      {"InvPaymentChange", &g.InvPaymentChange},
      {"OrderDeliveryDate", &g.OrderDeliveryDate},
      {"InvReferencecustomer", &g.InvReferencecustomer},
      {"DeclSalutation", &g.DeclSalutation},
      {"DeclProperName", &g.DeclProperName},
      {"DeclNameHusband", &g.DeclNameHusband},
      {"DeclInitials", &g.DeclInitials},
      {"DeclZipcode", &g.DeclZipcode},
      {"DeclHousenumber", &g.DeclHousenumber},
      {"DeclTown", &g.DeclTown},
      {"DeclBirthdate", &g.DeclBirthdate},
      {"DeclCitizenservicenumber", &g.DeclCitizenservicenumber},
      {"DeclStatusDate", &g.DeclStatusDate},
      {"DeclStatus", &g.DeclStatus},
      {"DeclAmount", &g.DeclAmount},
      {"InvPayterminalTicket", &g.cPayterminalTicket},
      {"IntegratorChannelName", &g.cIntegratorChannelName},
      {"Daysequencenumber", &g.cDaysequencenumber}};
  for (const auto& [veld, waarde] : teksten)
    Fact.FieldByName(QLatin1String(veld)).SetAsString(*waarde);
  Fact.FieldByName(QStringLiteral("Discount")).SetAsBoolean(g.Discount);
  Fact.FieldByName(QStringLiteral("VAT")).SetAsBoolean(g.VAT);
  Fact.FieldByName(QStringLiteral("GroupBUsed")).SetAsBoolean(g.GroupBUsed);
  Fact.FieldByName(QStringLiteral("DeclHasDecl")).SetAsBoolean(g.HasDecl);
  // Order code 1001 with reference WEB-7 becomes "1001 / WEB-7"; without a reference the code
  // stands alone, with no loose separator behind it.
  Fact.FieldByName(QStringLiteral("InvOrdercode"))
      .SetAsString(g.InvOrdercodeReferencenumber.isEmpty()
                       ? g.InvOrdercode
                       : g.InvOrdercode + QStringLiteral(" / ") + g.InvOrdercodeReferencenumber);
  // A date on or before the first day of the day count is no date.
  Fact.FieldByName(QStringLiteral("StatusDate"))
      .SetAsString(g.StatusDatum.isValid() && g.StatusDatum > DayZero() ? KorteDatum(g.StatusDatum) : QString());
  // Written as the text Y or N and not as a boolean. Only status 3 gives Y; every other value, an
  // unset one included, gives N.
  Fact.FieldByName(QStringLiteral("SalesPaymentStatusIsFullyPaid"))
      .SetAsString(g.cPaymentStatus == 3 ? QStringLiteral("Y") : QStringLiteral("N"));
  BarcodesToekennen(g.cInternalNr);
  BetaallinkToekennen(g);
}

// The fields are emptied before anything is decided, so each early return leaves a header without
// barcodes and not one with pictures of an earlier number.
void TDataMod_Print::BarcodesToekennen(int interneNummer) {
  struct rBeeld {
    const char* veld;
    int module;
    bool gedraaid;
  };
  // The order matters: each turned picture comes directly after the straight one of the same
  // module width, because the loop turns the picture it drew last. Swapping rows would turn a
  // picture of the wrong size or an empty one.
  static const rBeeld beelden[] = {{"InvReferenceorderBarcodeBig", 2, false},
                                   {"InvReferenceorderBarcodeBigRa90", 2, true},
                                   {"InvReferenceorderBarcodeSmall", 1, false},
                                   {"InvReferenceorderBarcodeSmallRa90", 1, true}};
  for (const rBeeld& b : beelden)
    Fact.FieldByName(QLatin1String(b.veld)).Clear();
  // Drawn only for a template that can show them: four pictures cost a
  // document more than its merge.
  const QString sjabloon = Fact.FieldByName(QStringLiteral("Basisdocument")).AsString();
  // The searched text is the shared beginning of all four field names, so one search covers them
  // all. When the header has no template there is nothing to search, and the pictures are drawn
  // anyway.
  if (!sjabloon.isEmpty() && !Engine().TekstBevat(sjabloon, QStringLiteral("InvReferenceorderBarcode")))
    return;
  const QString tekst = DocumentBarcodeText(interneNummer);
  QImage recht;
  for (const rBeeld& b : beelden) {
    // The turned picture is the straight one of the same size turned: drawn
    // once for both.
    if (!b.gedraaid)
      recht = Code39Afbeelding(tekst, b.module, false, kBarcodeDpi);
    const QByteArray png = AlsPng(b.gedraaid ? Code39Gedraaid(recht) : recht);
    if (png.isEmpty()) {
      // One picture that cannot be drawn leaves all four empty.
      for (const rBeeld& leeg : beelden)
        Fact.FieldByName(QLatin1String(leeg.veld)).Clear();
      return;
    }
    Fact.FieldByName(QLatin1String(b.veld)).SetAsBytes(png);
    // Keeps the program responding during the drawing. Other event handlers can run at this point,
    // while the header is still being entered, so they must not post, cancel or move Fact.
    QCoreApplication::processEvents();
  }
}

// Both fields are emptied first and filled only when the caller asks for a link, payment requests
// are switched on and they are switched on for invoices too. With one of the three missing, the
// shop is not contacted.
void TDataMod_Print::BetaallinkToekennen(const rFactgegevens& g) {
  Fact.FieldByName(QStringLiteral("InvPaymentLink")).Clear();
  Fact.FieldByName(QStringLiteral("InvPaymentQRcode")).Clear();
  if (!g.cGeneratePaymentLink || !InstellingNrOphalen(tInstellingNr::API_PaymentRequest, QString(), false) ||
      !InstellingNrOphalen(tInstellingNr::API_PaymentRequest_InInvoice, QString(), false))
    return;
  // The order reference goes with the request; the plain order code takes its place when there is
  // no reference. The value comes from g and not from the header, where the reference number may
  // have been added to the code.
  const QString order = g.InvReferenceorder.isEmpty() ? g.InvOrdercode : g.InvReferenceorder;
  const Currency bedrag = TekstNaarBedragInBasistaal(g.InvTotalamountincvat, Currency());
  const QString omschrijving = WoordSnelVertalen(QStringLiteral("Factuur")) + QLatin1Char(' ') + g.InvNumber;
  const QString shop =
      InstellingNrOphalenTekst(tInstellingNr::API_PaymentRequest_InInvoiceMultishop, QString(), QString());
  QString link;
  try {
    link = BetaalverzoekLinkOphalen(shop, omschrijving, order, bedrag);
  } catch (const std::exception&) {
    // A shop that does not answer leaves the invoice without a link; the
    // document itself is still made.
    link.clear();
  }
  if (link.isEmpty())
    return;
  Fact.FieldByName(QStringLiteral("InvPaymentLink")).SetAsString(link);
  // The QR code is an extra to the link: when its picture cannot be made, the invoice keeps the
  // link as text.
  const QByteArray qr = AlsPng(QRCodeImage(link, 10));
  if (!qr.isEmpty())
    Fact.FieldByName(QStringLiteral("InvPaymentQRcode")).SetAsBytes(qr);
}

// The row carries Factrecnr, the field on which the merge joins VAT rows to their header, so
// NieuweFact has to come first. When a field or the post fails, the row is cancelled, which leaves
// the dataset ready for the next one.
void TDataMod_Print::NieuweFactvat(const QString& Percentage, const QString& Name, const QString& Amount,
                                   const QString& Grondslag, const QString& IncAmount) {
  try {
    Factvat.Append();
    Factvat.FieldByName(QStringLiteral("Factnr")).SetAsInteger(Factrecnr);
    Factvat.FieldByName(QStringLiteral("Percentage")).SetAsString(Percentage);
    Factvat.FieldByName(QStringLiteral("Name")).SetAsString(Name);
    Factvat.FieldByName(QStringLiteral("Amount")).SetAsString(Amount);
    Factvat.FieldByName(QStringLiteral("AmountBasis")).SetAsString(Grondslag);
    Factvat.FieldByName(QStringLiteral("Incamount")).SetAsString(IncAmount);
    Factvat.Post();
  } catch (const std::exception&) {
    Factvat.Cancel();
  }
}

// Like the VAT rows, a line is tied to its header through Factrecnr and is either posted whole or
// cancelled. The header itself may still be in the insert state meanwhile, since only Factlines is
// touched.
void TDataMod_Print::NieuweFactline(const rFactline& r) {
  try {
    Factlines.Append();
    Factlines.FieldByName(QStringLiteral("Factnr")).SetAsInteger(Factrecnr);
    const QList<QPair<const char*, const QString*>> teksten = {{"Number", &r.cNumber},
                                                               {"Backorder", &r.cBackorder},
                                                               {"TotalNumber", &r.cTotalNumber},
                                                               {"TotalDelivered", &r.cTotalDelivered},
                                                               {"TotalStillToDeliver", &r.cTotalStillToDeliver},
                                                               {"Priceexvat", &r.Priceexvat},
                                                               {"Amountexvat", &r.Amountexvat},
                                                               {"Priceincvat", &r.Priceincvat},
                                                               {"Amountincvat", &r.Amountincvat},
                                                               {"AmountExdiscExvat", &r.AmountExdiscExvat},
                                                               {"AmountExdiscIncvat", &r.AmountExdiscIncvat},
                                                               {"Name", &r.DeName},
                                                               {"Measure", &r.Measure},
                                                               {"Articlecode", &r.Articlecode},
                                                               {"Articlecode2", &r.Articlecode2},
                                                               {"Barcode", &r.Barcode},
                                                               {"Location", &r.Location},
                                                               {"Locationcode", &r.LocationCode},
                                                               {"Stock", &r.Stock},
                                                               {"Specification", &r.Specification},
                                                               {"Shortdescription", &r.Shortdescription},
                                                               {"Longdescription", &r.Longdescription},
                                                               {"Weight", &r.Weight},
                                                               {"Transportprice", &r.Transportprice},
                                                               {"Extraline", &r.Extrainfo},
                                                               {"Pos", &r.Position},
                                                               {"Deliverydate", &r.Deliverydate},
                                                               {"Date", &r.Date},
                                                               {"VatPercentage", &r.VatPercentage},
                                                               {"VatName", &r.VatName},
                                                               {"VatNameFirstchar", &r.VatNameFirstchar},
                                                               {"Extrainfo", &r.Extrainfo},
                                                               {"Supplier", &r.Supplier}};
    for (const auto& [veld, waarde] : teksten)
      Factlines.FieldByName(QLatin1String(veld)).SetAsString(*waarde);
    // Extraline and Extrainfo are both filled from r.Extrainfo, so the two flags always agree. A
    // template can test them to leave out the row for an empty text.
    Factlines.FieldByName(QStringLiteral("ExtralineNotEmpty")).SetAsBoolean(!r.Extrainfo.isEmpty());
    Factlines.FieldByName(QStringLiteral("ExtrainfoNotEmpty")).SetAsBoolean(!r.Extrainfo.isEmpty());
    // The percentage is judged as text: "10" prints as "10 %", while an empty text or exactly "0"
    // prints nothing, so that lines without a discount show no percentage.
    Factlines.FieldByName(QStringLiteral("DiscountPerc"))
        .SetAsString(r.DiscountPerc.isEmpty() || r.DiscountPerc == QLatin1String("0")
                         ? QString()
                         : r.DiscountPerc + QStringLiteral(" %"));
    const QList<QPair<const char*, const QString*>> plaatjes = {
        {"ImageBig", &r.ImageBig}, {"ImageSmall", &r.ImageSmall}, {"ImageMini", &r.ImageMini}};
    // A picture without a path, or whose file is missing or cannot be opened, is passed over. The
    // line is still posted, with that picture field left unfilled.
    for (const auto& [veld, pad] : plaatjes) {
      if (pad->isEmpty())
        continue;
      QFile bestand(ExpandCompanyFolderMacro(*pad));
      if (bestand.exists() && bestand.open(QIODevice::ReadOnly))
        Factlines.FieldByName(QLatin1String(veld)).SetAsBytes(bestand.readAll());
    }
    Factlines.Post();
  } catch (const std::exception&) {
    Factlines.Cancel();
  }
}

// Replaces the list instead of adding to it. PrintFact and DeleteFact leave the list alone, so a
// following document without extra documents needs a call with an empty list.
void TDataMod_Print::VoegExtraDocsToe(const QStringList& extraDocs) {
  ExtraDocumenten = extraDocs;
}

// The header is posted first, so that NaarHuidigeFact searches the stored records. The lines and
// VAT rows are emptied as a whole, those of other headers included, while of the headers only the
// current one goes.
void TDataMod_Print::DeleteFact() {
  printdm::PostIndienBewerkt(Fact);
  Factvat.EmptyTable();
  Factlines.EmptyTable();
  if (NaarHuidigeFact())
    Fact.Delete();
  Factrecnr = -1;
}

// Meant for a header that is still being entered: it is dropped without being stored, together
// with all lines and VAT rows. Once the header has been posted this does nothing, and DeleteFact
// is the way to remove it.
void TDataMod_Print::AnnuleerFact() {
  if (Fact.State() != dsInsert && Fact.State() != dsEdit)
    return;
  Factvat.EmptyTable();
  Factlines.EmptyTable();
  Fact.Cancel();
}

void TDataMod_Print::FactBestandenSluiten() {
  for (TPrintDataset* ds : {&Fact, &Factlines, &Factvat})
    ds->Close();
}

// A printer named by the caller goes before the settings. An extra document has no printer of its
// own and gives an empty name; ProduceerFact therefore asks with the main document's kind, so that
// extra documents come out of the same printer.
QString TDataMod_Print::PrinterVoorVerkoopdocument(TVerkoopdocumentType docType, const QString& printerNaam) const {
  if (!printerNaam.isEmpty())
    return printerNaam;
  switch (docType) {
    case otPrijsofferte:
      return GetSales_Quotation_Printer();
    case otOrderbevestiging:
      return GetSales_Confirmation_Printer();
    case otPicklijst:
      return GetSales_List_Printer();
    case otGroupedPicklist:
      return InstellingNrOphalenTekst(tInstellingNr::Sales_List_GroupedPicklistPrinter, QString(), QString());
    case otArticleGroupedPicklist:
      return InstellingNrOphalenTekst(tInstellingNr::Sales_List_ArticleGroupedPicklistPrinter, QString(), QString());
    case otAfleveringsbon:
      return GetSales_Deliverynote_Printer();
    case otFactuur:
    case otKassaFactuur:
      return GetSales_Invoice_Printer();
    case otCopieFactuur:
      return GetSales_InvoiceCopy_Printer();
    case otFactuurHerinnering:
      return GetSales_InvoiceReminder_Printer();
    case otKassabon:
      return GetSales_POSInvoice_Printer();
    case otExtraDocument:
      return {};
  }
  return {};
}

// Made at first use and then kept, also for the search in the template by BarcodesToekennen. What
// one merge sets in the engine is still there at the next, which is why SjabloonSamenvoegen sets
// its datasets and clears its variables each time.
TRtfMerge& TDataMod_Print::Engine() {
  if (!engine_) {
    engine_ = std::make_unique<TRtfMerge>();
    engine_->Bericht = [](int nummer, const QString& a1, const QString& a2) {
      return GeefBericht(QString::number(nummer), a1, a2);
    };
  }
  return *engine_;
}

// The output path goes in as the RTF file to write and can come back as the PDF made from it, so
// callers have to use the returned path. The fout pointer may be null. When the merge itself
// fails, removing what was written is left to the caller.
bool TDataMod_Print::SjabloonSamenvoegen(const QList<TPrintDataset*>& datasets, const QString& sjabloon,
                                         QString& uitvoer, QString* fout) {
  TRtfMerge& engine = Engine();
  // A dataset of the run that is not open merges as an empty one: its
  // fields print nothing instead of standing in the document as typed.
  for (TPrintDataset* ds : datasets)
    if (!ds->Active())
      ds->Open();
  // Only the run's datasets, and the details among them on their masters.
  for (TPrintDataset* ds : Datasets())
    engine.ZetDataset(ds->Name, datasets.contains(ds) ? ds : nullptr);
  // The fields that join each detail to its master, so that a block of lines prints only the rows
  // of the current header. Most relations use one pair; Prodlines needs two, because it is joined
  // on both the product number and the group number. Prodgroup is a detail of Prod and at the same
  // time the master of Prodlines.
  static const struct {
    const char* detail;
    const char* master;
    QList<QPair<QString, QString>> velden;
  } details[] = {
      {"Factlines", "Fact", {{QStringLiteral("Factnr"), QStringLiteral("Factnr")}}},
      {"Factvat", "Fact", {{QStringLiteral("Factnr"), QStringLiteral("Factnr")}}},
      {"Purclines", "Purc", {{QStringLiteral("Purcnr"), QStringLiteral("Purchasenr")}}},
      {"Purcvat", "Purc", {{QStringLiteral("Purcnr"), QStringLiteral("Purchasenr")}}},
      {"Prodgroup", "Prod", {{QStringLiteral("Prodnr"), QStringLiteral("Prodnr")}}},
      {"Prodlines",
       "Prodgroup",
       {{QStringLiteral("Prodnr"), QStringLiteral("Prodnr")},
        {QStringLiteral("Prodgroupnr"), QStringLiteral("Prodgroupnr")}}},
      {"Custcontacts", "Cust", {{QStringLiteral("RelatieNummer"), QStringLiteral("Number")}}},
  };
  for (const auto& d : details)
    engine.ZetDetail(QLatin1String(d.detail), QLatin1String(d.master), d.velden);
  // Without this, a variable that only an earlier run had, such as the caller's own extra one,
  // would still be filled in here.
  engine.WisVariabelen();
  for (const tMergeVariabele& v : MergeVariabelen)
    engine.ZetVariabele(v.first, v.second);
  engine.OpRecord = OpRecord;
  if (!engine.Samenvoegen(sjabloon, uitvoer, fout))
    return false;
  if (!HeelRtfBestand(uitvoer)) {
    // A disk that filled up while the file was written can leave it short
    // without the write reporting it.
    QFile::remove(uitvoer);
    if (fout)
      *fout = GeefBericht(QStringLiteral("31972"), uitvoer);
    return false;
  }
  // Every dataset stands on its first record again, for the next block.
  for (TPrintDataset* ds : datasets)
    if (ds->Active())
      ds->First();
  if (GetCom_DocumentFormat() != 1)
    return true;
  const QFileInfo rtf(uitvoer);
  // Only the last extension is replaced: a name such as order.12.rtf becomes order.12.pdf, because
  // completeBaseName keeps the earlier dots.
  const QString pdf = rtf.dir().filePath(rtf.completeBaseName() + QStringLiteral(".pdf"));
  if (!RtfBestandNaarPdf(uitvoer, pdf, fout)) {
    QFile::remove(uitvoer);
    return false;
  }
  // The RTF file goes only when the PDF is really on disk, so that the merged document is not lost
  // if the conversion reported success without leaving a file.
  if (QFileInfo::exists(pdf) && QFileInfo::exists(uitvoer))
    QFile::remove(uitvoer);
  uitvoer = pdf;
  return true;
}

// A shell around ProduceerFact that takes the header filter off on each way out: success, a false
// result or an exception, which is passed on. A filter left behind would hide the other headers
// from the code that runs next.
bool TDataMod_Print::PrintFact(const rPrintFact& p) {
  const auto filterAf = [this] {
    if (Fact.Active()) {
      Fact.SetFiltered(false);
      Fact.SetFilter(QString());
    }
  };
  try {
    const bool gemaakt = ProduceerFact(p);
    filterAf();
    return gemaakt;
  } catch (...) {
    filterAf();
    throw;
  }
}

// Returns true once the document has been merged and archived; a failing extra document does not
// change that. Pending rows are posted first, since the filter and the merge have to work on
// stored records. Messages to the user are shown here, so a caller need not repeat them.
bool TDataMod_Print::ProduceerFact(const rPrintFact& p) {
  // 1. The document's own header only, unless several are merged into one.
  printdm::PostIndienBewerkt(Fact);
  printdm::PostIndienBewerkt(Factvat);
  printdm::PostIndienBewerkt(Factlines);
  // With header 3 the filter reads "Factnr = 3" and the merge sees one header. For several headers
  // in one document no number is set, and all of them are merged.
  if (!p.cMultiFacts)
    Fact.SetFilter(QStringLiteral("Factnr = ") + QString::number(Factrecnr));
  Fact.SetFiltered(true);
  Fact.First();
  if (Fact.Eof())
    return false;

  // 2. The archive name; an invoice's preview stays out of the archive.
  const bool naarTemp = p.AfdrukType == atAfdrukvoorbeeld && IsFactuursoort(p.DocType);
  const QString archief = GeefArchiefBestandsnaam(p.DocType, p.Klantnr, p.Verkoophandelingnr, naarTemp, p.Docnummer);
  if (archief.isEmpty())
    return false;

  // 3. The working file in the temporary folder.
  QString werk = QDir(GeefAdminTempMap()).filePath(QFileInfo(archief).fileName());
  // A file left by an earlier run under the same name is removed first, so that it cannot be taken
  // for the result of this one.
  QFile::remove(werk);

  // 4. The merge; a template that is not there is reported, and nothing is
  // archived.
  const QString sjabloon = Fact.FieldByName(QStringLiteral("Basisdocument")).AsString();
  if (sjabloon.isEmpty() || !QFileInfo(sjabloon).isFile()) {
    ShowMessageDialog(QString(), 5002, sjabloon, QString(), kMsgWaarschuwing);
    return false;
  }
  QString fout;
  if (!SjabloonSamenvoegen({&Fact, &Factvat, &Factlines, &User}, sjabloon, werk, &fout)) {
    QFile::remove(werk);
    ShowMessageDialog(QString(), 31970, p.Docnummer, fout, kMsgWaarschuwing);
    return false;
  }
  laatsteWerkbestand_ = werk;

  // A failed archive copy and a failed mail are only remembered here, so that the working file and
  // the filter are cleaned up in steps 10 and 11 before the method returns or throws.
  bool gelukt = true;
  std::exception_ptr mailFout;
  {
    // 5. The archive copy, with the extension of what was made. The working
    // file of an invoice preview is its own archive name: never copied onto
    // itself.
    const QFileInfo archiefInfo(archief);
    // When the settings ask for PDF, the merge has changed the extension of the working file: an
    // archive name F1001.rtf with a working file F1001.pdf gives the copy F1001.pdf.
    const QString kopie =
        archiefInfo.dir().filePath(archiefInfo.completeBaseName() + QLatin1Char('.') + QFileInfo(werk).suffix());
    if (QFileInfo(kopie).absoluteFilePath() != QFileInfo(werk).absoluteFilePath()) {
      if (!KopieSchrijven(werk, kopie)) {
        ShowMessageDialog(QString(), 31971, QFileInfo(kopie).fileName(), QFileInfo(kopie).absolutePath(),
                          kMsgWaarschuwing);
        gelukt = false;
      }
    }
    // Nothing is shown, printed or mailed unless the archive has its copy, so no document leaves
    // the program without a record of it.
    if (gelukt) {
      laatsteArchiefkopie_ = kopie;
      // 6. The last till receipt, to print or mail again.
      if (p.DocType == otKassabon && DataMod_Ord) {
        // The archive copy is remembered and not the working file, because step 10 can delete the
        // latter before the receipt is asked for again.
        DataMod_Ord->LaatsteBonFileName = kopie;
        DataMod_Ord->LaatsteBonPrinter = p.NaamPrinter;
        DataMod_Ord->LaatsteBonEMail = KlantFactuurEmail(p.Klantnr);
        BonCommandosBijwerken();
      }
      QCoreApplication::processEvents();
      // 7. Preview.
      if (p.AfdrukType == atAfdrukvoorbeeld) {
        // Invoice kinds open in the program's own windows, chosen by the document format; other
        // kinds are handed to OpenFile. All of them show the archive name, which for an invoice
        // preview lies in the temporary folder.
        if (IsFactuursoort(p.DocType) && GetCom_DocumentFormat() == 1)
          PDFDocumentTonen(kopie, /*hideRibbon=*/true);
        else if (IsFactuursoort(p.DocType))
          RTFDocumentTonen(kopie, /*readOnly=*/true);
        else
          OpenFile(kopie);
      }
      // 8. Copies, each its own job.
      if (Drukt(p.AfdrukType)) {
        // The merge put Fact back on its first record, so this is the current header's count, or
        // the first header's when several were merged. A count of zero prints nothing.
        const int kopieen = Fact.FieldByName(QStringLiteral("Aantalafdrukken")).AsInteger();
        for (int i = 0; i < kopieen; ++i) {
          PrintFile(werk, PrinterVoorVerkoopdocument(p.DocType, p.NaamPrinter));
          // The pause falls between jobs and not after the last one: three copies give two pauses.
          if (i + 1 < kopieen)
            Wachten(500);
        }
      }
      // 9. Mail.
      if (Mailt(p.AfdrukType)) {
        rVerkoopdocumentMail mail;
        mail.AfdrukType = p.AfdrukType;
        const bool metContactpersonen = p.AfdrukType == atVerzendViaEMailIncContactPers ||
                                        p.AfdrukType == atVerzendViaEMailIncContactPersEnAfdrukken;
        // As soon as contact persons are included the mail counts as a standard one, for an
        // invoice too; ketInvoice is left for invoice kinds that go to the customer alone.
        mail.DocType = !metContactpersonen && IsFactuursoort(p.DocType) ? ketInvoice : ketStandard;
        mail.Klantnr = p.Klantnr;
        // The working file is the attachment, so the mailing has to come before step 10, which may
        // remove that file.
        mail.Bijlage = werk;
        // Only an invoice and a till receipt get a text file of their own; for other kinds
        // MailTekst stays as rVerkoopdocumentMail sets it up.
        if (p.DocType == otFactuur)
          mail.MailTekst = GetSales_Invoice_MailingFile();
        else if (p.DocType == otKassabon)
          mail.MailTekst = InstellingNrOphalenTekst(tInstellingNr::POS_Ticket_Mail_File, QString(), QString());
        try {
          VerkoopdocumentMailen(mail);
        } catch (...) {
          mailFout = std::current_exception();
        }
      }
    }
  }

  // 10. The working file goes when the program itself prints and shows RTF.
  if (InstellingNrOphalenInt(tInstellingNr::Alg_RTFOpenPrintVia, QString(), 0) == 1)
    QFile::remove(werk);
  // 11. The filter is off before the extra documents merge.
  Fact.SetFiltered(false);
  Fact.SetFilter(QString());
  // Thrown only now, after the clean-up. The archive copy and the prints already exist at this
  // point, but the extra documents and the review invitation are skipped.
  if (mailFout)
    std::rethrow_exception(mailFout);
  if (!gelukt)
    return false;

  // 12. Extra documents of an invoice or till receipt, never mailed.
  if ((p.DocType == otFactuur || p.DocType == otKassabon) && !ExtraDocumenten.isEmpty()) {
    for (int i = 0; i < ExtraDocumenten.size(); ++i) {
      QString bestand = ExpandCompanyFolderMacro(ExtraDocumenten.at(i));
      // Only RTF files are templates and are merged with the same datasets. A file of another
      // type, such as a PDF with conditions, is opened or printed as it stands.
      if (QFileInfo(bestand).suffix().toLower() == QLatin1String("rtf")) {
        // The number behind the dash is the position in the list, counted from zero, and not a
        // count of merged files: with a PDF first and a template second, document 1001 gives its
        // template the number 1001-1.
        QString uit = GeefArchiefBestandsnaam(otExtraDocument, p.Klantnr, p.Verkoophandelingnr, false,
                                              p.Docnummer + QLatin1Char('-') + QString::number(i));
        QString extraFout;
        if (!QFileInfo(bestand).isFile()) {
          ShowMessageDialog(QString(), 5002, bestand, QString(), kMsgWaarschuwing);
          // A template that is missing or fails to merge is reported and passed over, so the
          // remaining extra documents are still handled.
          continue;
        }
        if (!SjabloonSamenvoegen({&Fact, &Factvat, &Factlines, &User}, bestand, uit, &extraFout)) {
          ShowMessageDialog(QString(), 31970, p.Docnummer + QLatin1Char('-') + QString::number(i), extraFout,
                            kMsgWaarschuwing);
          continue;
        }
        Wachten(500);
        // Taken over after the merge, because the merge may have turned the output path into that
        // of a PDF.
        bestand = uit;
      }
      // When the document is only mailed neither branch applies: a merged extra document is then
      // made in the archive, but not shown or printed.
      if (p.AfdrukType == atAfdrukvoorbeeld)
        OpenFile(bestand);
      else if (Drukt(p.AfdrukType))
        PrintFile(bestand, PrinterVoorVerkoopdocument(p.DocType, p.NaamPrinter));
      QCoreApplication::processEvents();
    }
  }

  // 13. The review invitation.
  if (p.DocType == otFactuur)
    ReviewUitnodigingVersturen(p.GeenAutoReview, p.DeEmail, p.cVoornaam, p.cAchternaam, p.cDocNummer, p.cTaalISO,
                               p.cMultishop);
  return true;
}

// Sends the invitation for one invoice, as the last step of ProduceerFact. It stops quietly when
// the caller declined it, when there is no address or when the shop has the service switched off.
// The outcome is not returned: problems appear at most as a notification, because the document is
// already finished.
void TDataMod_Print::ReviewUitnodigingVersturen(bool geenAutoReview, const QString& deEmail, const QString& cVoornaam,
                                                const QString& cAchternaam, const QString& cDocNummer,
                                                const QString& cTaalISO, const QString& cMultishop) {
  if (geenAutoReview || deEmail.isEmpty() || !InstellingNrOphalen(tInstellingNr::API_KiyohV2, cMultishop, false))
    return;
  // The members in the order the review service documents.
  QString body = QStringLiteral("{\"firstName\":") + JsonTekst(cVoornaam) + QStringLiteral(",\"lastName\":") +
                 JsonTekst(cAchternaam) + QStringLiteral(",\"email\":") + JsonTekst(deEmail) +
                 QStringLiteral(",\"ref_code\":") + JsonTekst(cDocNummer) + QStringLiteral(",\"delay\":") +
                 QString::number(InstellingNrOphalenInt(tInstellingNr::API_KiyohV2_Vertraging, cMultishop, 0));
  // The language is left out altogether when it is unknown, instead of being sent as an empty
  // text, and is written in lower case: NL becomes nl.
  if (!cTaalISO.isEmpty())
    body += QStringLiteral(",\"locale\":") + JsonTekst(cTaalISO.toLower());
  body += QLatin1Char('}');

  int status = 0;
  QString antwoord;
  try {
    // An exception gets one second attempt after a short pause. An answer with an error status is
    // no exception and is not tried again; it is dealt with below.
    PostShopApiV2(kShopApiReviewInvite, body, QString(), false, cMultishop, status, antwoord);
  } catch (const std::exception&) {
    Wachten(500);
    try {
      PostShopApiV2(kShopApiReviewInvite, body, QString(), false, cMultishop, status, antwoord);
    } catch (const std::exception&) {
      // The invitation never stops the document.
      return;
    }
  }
  QString tekst;
  if (status == 400 || status == 429) {
    QStringList regels;
    // Copes with any answer: text that is not JSON, or JSON without an error list, gives an empty
    // array here, so the loop finds nothing and no notification follows.
    const QJsonValue fouten = QJsonDocument::fromJson(antwoord.toUtf8()).object().value(QStringLiteral("error"));
    for (const QJsonValue& f : fouten.toArray()) {
      const QString melding = f.toObject().value(QStringLiteral("message")).toString();
      if (!melding.isEmpty())
        regels << QStringLiteral("- ") + melding;
    }
    // Two messages A and B become "- A" and "- B" with an empty line between them, followed by the
    // address, first name, last name and document number in brackets, so that the user can tell
    // which invitation was refused.
    if (!regels.isEmpty())
      tekst = regels.join(QStringLiteral("\r\r")) + QStringLiteral("\r\r(") + deEmail + QStringLiteral(", ") +
              cVoornaam + QStringLiteral(", ") + cAchternaam + QStringLiteral(", ") + cDocNummer + QLatin1Char(')');
  } else if (status == 401) {
    tekst = QStringLiteral("401 - Unauthorized");
  }
  // The text is still empty after success and for statuses not handled above, so the notification
  // appears only when there is something to tell.
  if (!tekst.isEmpty())
    BRWindowsNotification(wnkWarning, 31021, 0, tekst, QString(), -1, false);
}

}  // namespace brevanto
