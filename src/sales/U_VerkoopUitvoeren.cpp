/*
 * Turns a sale into a document, from the choice of number and template to the printout and the
 * bookings that follow it. GegevensZetten loads the run's state from the current sale and invoice
 * rows, and FaktuurAanmaken works from that state: it checks the address, books the invoice or
 * raises the document counter, fills the content, prints it, and then stores notes, delivered
 * quantities and status. VerkoopdocumentCreeren does both steps in one call. What differs per
 * document type comes from the table kSoorten. Writes to the sale's header go through the data
 * module when it has that header in edit, else through SQL on a locked row.
 */
#include "sales/U_VerkoopUitvoeren.h"

#include "data/datamodule/MBTable.h"
#include "data/datamodule/U_DataMod_Ord.h"
#include "data/datamodule/U_RelatieOpzoeken.h"
#include "data/settings/U_Instellingen.h"
#include "foundation/D_Vordering.h"
#include "foundation/U_FormRunner.h"
#include "foundation/U_Internationaliseer.h"
#include "foundation/U_LogFiles.h"
#include "foundation/U_MessageDialog.h"
#include "platform/base/U_FormatSettings.h"
#include "platform/db/U_DbConnection.h"
#include "platform/db/U_DbError.h"
#include "relations/U_DataMod_Print.h"
#include "sales/U_Factureren.h"
#include "sales/U_VerkoopdocumentInhoud.h"
#include "sales/U_VerkoopdocumentSjabloon.h"
#include "shell/startup/U_ApplicationEvents.h"

#include <QRegularExpression>
#include <QSet>
#include <QThread>

#include <array>
#include <optional>

namespace brevanto {

namespace {

using A = tAdresControle;
using R = tDocumentRegels;
using N = tDocumentNummer;

// clang-format off
const std::array<rDocumentSoort, 12> kSoorten = {{
  {otPrijsofferte, "Prijsofferte", "Sales_Quotation_BasicFile", nullptr, false, 1, 0, nullptr, nullptr,
   "Sales_Quotation_Printer", "Sales_Quotation_NumberOfPrints", A::Postadres, R::Alle, N::Verkoopcode, nullptr,
   nullptr, "Prijsofferte"},
  {otOrderbevestiging, "Orderbevestiging", "Sales_Confirmation_BasicFile", nullptr, false, 2, 0, nullptr, nullptr,
   "Sales_Confirmation_Printer", "Sales_Confirmation_NumberOfPrints", A::Postadres, R::Alle, N::MetTeller,
   "Orderbevnr", "Sales_Common_StateOnConfirmation", "Orderbevestiging"},
  {otPicklijst, "Picklijst", "Sales_List_BasicFile", nullptr, false, 3, 0, nullptr, nullptr, "Sales_List_Printer",
   "Sales_List_NumberOfPrints", A::Postadres, R::Gekozen, N::MetTeller, "Lijstbestnr",
   "Sales_Common_StateOnSaleslist", "Picklijst"},
  {otGroupedPicklist, "Gegroepeerde picklijst", "Sales_List_GroupedPicklistFile", nullptr, true, 11, 0, nullptr,
   nullptr, "Sales_List_GroupedPicklistPrinter", "Sales_List_GroupedPicklistPrints", A::Postadres, R::Alle,
   N::Voorbeeld, nullptr, "Sales_Common_StateOnSaleslist", "Picklijst"},
  {otArticleGroupedPicklist, "Picklijst", nullptr, nullptr, false, 0, 0, nullptr, nullptr, "Sales_Quotation_Printer",
   nullptr, A::Klantadres, R::Alle, N::Voorbeeld, nullptr, nullptr, nullptr},
  {otAfleveringsbon, "Afleveringsbon", "Sales_Deliverynote_BasicFile", nullptr, false, 4, 0, nullptr, nullptr,
   "Sales_Deliverynote_Printer", "Sales_Deliverynote_NumberOfPrints", A::Afleveradres, R::Gekozen, N::MetTeller,
   "Afleverbonnr", "Sales_Common_StateOnDeliverynote", "Afleveringsbon"},
  {otFactuur, "Factuur", "Sales_Invoice_BasicFile", "Sales_Invoice_BasicFileIntraCom", false, 5, 8, "Fact",
   "FactIntra", "Sales_Invoice_Printer", "Sales_Invoice_NumberOfPrints", A::Klantadres, R::NieuweFactuur,
   N::Factuurnummer, nullptr, "Sales_Common_StateOnInvoice", "Factuur"},
  {otCopieFactuur, "Factuur", "Sales_InvoiceCopy_BasicFile", "Sales_InvoiceCopy_BasicFileIntraCom", false, 6, 9,
   "Factcopy", "FactcopyIntra", "Sales_InvoiceCopy_Printer", "Sales_InvoiceCopy_NumberOfPrints", A::Klantadres,
   R::HuidigeFactuur, N::HuidigeFactuur, nullptr, nullptr, nullptr},
  {otFactuurHerinnering, "Factuur", "Sales_InvoiceReminder_BasicFile", "Sales_InvoiceReminder_BasicFileIntraCom",
   false, 7, 10, "Factherinnering", "FactherinneringIntra", "Sales_InvoiceReminder_Printer",
   "Sales_InvoiceReminder_NumberOfPrints", A::Klantadres, R::HuidigeFactuur, N::HuidigeFactuur, nullptr, nullptr,
   nullptr},
  {otKassabon, "Factuur", "Sales_POSInvoice_BasicFile", nullptr, false, 0, 0, nullptr, nullptr,
   "Sales_POSInvoice_Printer", nullptr, A::Klantadres, R::NieuweFactuur, N::Factuurnummer, nullptr,
   "Sales_Common_StateOnInvoice", nullptr},
  {otKassaFactuur, "Factuur", "Sales_Invoice_BasicFile", "Sales_Invoice_BasicFileIntraCom", false, 5, 8, "Fact",
   "FactIntra", "Sales_Invoice_Printer", "Sales_Invoice_NumberOfPrints", A::Klantadres, R::NieuweFactuur,
   N::Factuurnummer, nullptr, "Sales_Common_StateOnInvoice", "Factuur"},
  {otExtraDocument, "Picklijst", nullptr, nullptr, false, 0, 0, nullptr, nullptr, "Sales_Quotation_Printer", nullptr,
   A::Klantadres, R::Alle, N::Voorbeeld, nullptr, nullptr, nullptr},
}};
// clang-format on

// The data module's header when it stands on the sale with a change of this
// workstation pending: what is written to the sale goes through it then,
// so that its post does not find the row changed behind it.
TMBTable* KopInBewerking(int verkoophandelingnr) {
  // The result is null when the header can be written by SQL. Callers that get a header must set
  // its fields and post it themselves, which also stores whatever else was pending in it.
  if (!DataMod_Ord || !DataMod_Ord->Verkoophandelingen_Table)
    return nullptr;
  TMBTable& h = *DataMod_Ord->Verkoophandelingen_Table;
  // Both conditions are needed: a table in edit on another sale must not receive this sale's
  // number, notes or status.
  if ((h.State() != dsEdit && h.State() != dsInsert) ||
      h.FieldByName(QStringLiteral("Nummer")).AsInteger() != verkoophandelingnr)
    return nullptr;
  return &h;
}

// How often, and how far apart, a counter is tried while another
// workstation raises it (2 s in all).
constexpr int kTellerPogingen = 40;
// No pause follows the last try, so 40 tries have 39 pauses of 50 ms between them, 1950 ms, not
// counting the time the tries themselves take.
constexpr int kTellerPauzeMs = 50;

// Runs work in the caller's transaction, else in one of its own.
template <typename F>
auto InTransactie(TDbConnection& db, F&& werk) {
  // The caller's transaction is neither committed nor ended here; the work becomes final when the
  // caller commits.
  if (db.InCallerTransaction())
    return werk();
  TDbTransaction t(db);
  // Work without a result cannot be kept in a variable, hence the two branches. In both, an
  // exception from the work passes over the Commit.
  if constexpr (std::is_void_v<decltype(werk())>) {
    werk();
    t.Commit();
  } else {
    // The result is taken before the commit and returned after it, so a caller sees it only once
    // the change is stored.
    auto uitkomst = werk();
    t.Commit();
    return uitkomst;
  }
}

// Document types without a status setting give -1, which StatusNaDocumentZetten treats like an
// empty setting: any value of 0 or less leaves the status as it is.
int StatusInstelling(TVerkoopdocumentType soort) {
  switch (soort) {
    case otOrderbevestiging:
      return GetSales_Common_StateOnConfirmation();
    case otPicklijst:
    case otGroupedPicklist:
      return GetSales_Common_StateOnSaleslist();
    case otAfleveringsbon:
      return GetSales_Common_StateOnDeliverynote();
    case otFactuur:
    case otKassabon:
    case otKassaFactuur:
      return GetSales_Common_StateOnInvoice();
    default:
      return -1;
  }
}

}  // namespace

// The type's numeric value is the index into kSoorten, so the rows must stand in the order of the
// enumeration; the type in a row's first field is not compared here. A value of 12 or more makes
// at() throw instead of reading past the table.
const rDocumentSoort& DocumentSoort(TVerkoopdocumentType soort) {
  return kSoorten.at(static_cast<std::size_t>(soort));
}

// True for the types that book a new invoice. A copy and a reminder are left out, because they
// show an invoice that exists already.
bool MaaktFactuur(TVerkoopdocumentType soort) {
  return soort == otFactuur || soort == otKassabon || soort == otKassaFactuur;
}

// These are the types whose comment NaDocumentBoeken adds to the sale's notes.
bool HeeftLeverlijst(TVerkoopdocumentType soort) {
  return soort == otPicklijst || soort == otGroupedPicklist || soort == otAfleveringsbon;
}

// A range test, so it depends on the order of the enumeration. Going by the rows of kSoorten it
// covers the invoice, its copy, the reminder, the till receipt and the till invoice; a type
// inserted between them would count as well.
bool HeeftFactuurlijst(TVerkoopdocumentType soort) {
  return soort >= otFactuur && soort <= otKassaFactuur;
}

// Locks the sale's row and returns its type. The lock lasts as long as the surrounding
// transaction, so call this inside one. The clause asks for the lock without waiting: a row held
// elsewhere raises an error at once, and a sale that does not exist raises dbeNotFound.
QString VerkoophandelingVastzetten(TDbConnection& db, int verkoophandelingnr) {
  const TDbResult r =
      db.Execute(QStringLiteral("SELECT Type FROM Verkoophandelingen WHERE Nummer = ?") + db.LockRowsNowaitClause(),
                 {verkoophandelingnr});
  if (r.IsEmpty())
    throw EDatabaseError(dbeNotFound, QStringLiteral("Sale %1 does not exist").arg(verkoophandelingnr));
  return r.rows[0][0].ToText();
}

// Raises the sale's own counter for this document type and returns the new value, or -1 for a type
// without a counter. An empty counter counts as 0, so the first document gets 1.
int DocumentVolgnummerOphogen(TDbConnection& db, int verkoophandelingnr, TVerkoopdocumentType soort) {
  const char* teller = DocumentSoort(soort).Teller;
  if (!teller)
    return -1;
  const QString kolom = QString::fromLatin1(teller);
  // A header in edit here is raised through its own field and posted at once. Writing past it with
  // SQL would change the row behind the pending edit.
  if (TMBTable* kop = KopInBewerking(verkoophandelingnr)) {
    TField& veld = kop->FieldByName(kolom);
    const int nieuw = (veld.IsNull() ? 0 : veld.AsInteger()) + 1;
    veld.SetAsInteger(nieuw);
    kop->Post();
    return nieuw;
  }
  // Lock, raise and read belong in one transaction: the lock keeps other workstations from raising
  // the counter between the update and the select, so the number read is the one made here.
  const auto ophogen = [&] {
    VerkoophandelingVastzetten(db, verkoophandelingnr);
    // A column name cannot be a statement parameter, so it is put into the text; it comes from the
    // fixed table kSoorten, not from input. COALESCE turns an empty counter into 0: empty becomes
    // 1, and 4 becomes 5.
    db.Execute(QStringLiteral("UPDATE Verkoophandelingen SET %1 = COALESCE(%1, 0) + 1 WHERE Nummer = ?").arg(kolom),
               {verkoophandelingnr});
    return static_cast<int>(db.Execute(QStringLiteral("SELECT %1 FROM Verkoophandelingen WHERE Nummer = ?").arg(kolom),
                                       {verkoophandelingnr})
                                .Scalar()
                                .ToInt64());
  };
  // Inside a caller's transaction there is a single try. A lock error goes straight to the caller,
  // who decides what happens to the rest of that transaction.
  if (db.InCallerTransaction())
    return ophogen();
  // The counter's own transaction lasts milliseconds: a second workstation
  // raising the same sale's counter at that moment waits its turn and gets
  // the next number, rather than being told the sale is busy. A sale held
  // for longer (being invoiced, or in edit elsewhere) is reported busy.
  for (int poging = 1;; ++poging) {
    try {
      TDbTransaction t(db);
      const int nummer = ophogen();
      t.Commit();
      return nummer;
    } catch (const EDatabaseError& e) {
      // Only a lock is worth another try. Any other error leaves at once, and so does the lock
      // error of the fortieth try.
      if (e.ErrorCode() != dbeLocked || poging >= kTellerPogingen)
        throw;
    }
    // The transaction of the failed try has gone out of scope by now, so nothing of it is held
    // during the pause.
    QThread::msleep(kTellerPauzeMs);
  }
}

// Appends a block to the existing notes: an empty line, a rule of 41 equals signs, the translated
// document name with the date, the rule again, and the comment. The old text is kept in full, so a
// second document adds a second block.
QString AantekeningenMetCommentaar(const QString& oud, TVerkoopdocumentType soort, const QDate& datum,
                                   const QString& commentaar) {
  const QString streep(41, QLatin1Char('='));
  const QString cr(QLatin1Char('\r'));
  const TFormatSettings fs = UserFormatSettings();
  // The pair of carriage return and line feed stands first in the pattern, so it counts as one
  // break; matched separately it would give an empty line. All breaks are joined again as single
  // carriage returns, the form used in the rest of the block.
  QStringList regels = commentaar.split(QRegularExpression(QStringLiteral("\r\n|\n|\r")));
  return oud + cr + cr + streep + cr + WoordSnelVertalen(QString::fromLatin1(DocumentSoort(soort).Document)) +
         QStringLiteral(" - ") + FormatDate(fs.ShortDateFormat, datum, fs) + cr + streep + cr + regels.join(cr);
}

// Books what a finished document leaves behind on the sale: the comment as notes for the types
// with a delivery list, and the delivered quantities for a delivery note. The quantities are
// booked only when a list is passed, so a null list means notes at most. With neither to book, no
// transaction is started and no row is locked.
void NaDocumentBoeken(TDbConnection& db, int verkoophandelingnr, TVerkoopdocumentType soort, const QString& commentaar,
                      const TLijstVanGoederen* leverlijst) {
  const bool notities = HeeftLeverlijst(soort) && !commentaar.trimmed().isEmpty();
  const bool leveren = soort == otAfleveringsbon && leverlijst;
  if (!notities && !leveren)
    return;
  // A header in edit here takes the notes into its own change, posted with
  // them; the deliveries follow in their transaction.
  TMBTable* kop = notities ? KopInBewerking(verkoophandelingnr) : nullptr;
  if (kop) {
    TField& veld = kop->FieldByName(QStringLiteral("Aantekeningen"));
    veld.SetAsString(AantekeningenMetCommentaar(veld.AsString(), soort, QDate::currentDate(), commentaar));
  }
  InTransactie(db, [&] {
    VerkoophandelingVastzetten(db, verkoophandelingnr);
    // The old notes are read after the row is locked. Read earlier, notes stored by another
    // workstation in between would be overwritten by the longer text made here.
    if (notities && !kop) {
      const QString oud = db.Execute(QStringLiteral("SELECT Aantekeningen FROM Verkoophandelingen WHERE Nummer = ?"),
                                     {verkoophandelingnr})
                              .Scalar()
                              .ToText();
      db.Execute(QStringLiteral("UPDATE Verkoophandelingen SET Aantekeningen = ? WHERE Nummer = ?"),
                 {AantekeningenMetCommentaar(oud, soort, QDate::currentDate(), commentaar), verkoophandelingnr});
    }
    if (leveren)
      GeleverdeAantallenBijwerken(db, *leverlijst);
    if (kop)
      kop->Post();
  });
}

// Moves the sale to the status set for this document type. True means that the status really
// changed; false covers a switched-off setting, a type without a status, a number missing from the
// Status table and a sale that already has the status.
bool StatusNaDocumentZetten(TDbConnection& db, int verkoophandelingnr, TVerkoopdocumentType soort) {
  if (!GetSales_Common_Orders_StateSet())
    return false;
  const int status = StatusInstelling(soort);
  if (status <= 0)
    return false;
  if (db.Execute(QStringLiteral("SELECT Nummer FROM Status WHERE Nummer = ?"), {status}).IsEmpty())
    return false;
  if (TMBTable* kop = KopInBewerking(verkoophandelingnr)) {
    // With the status already right the header is not posted, so the user's pending edit stays
    // open.
    if (kop->FieldByName(QStringLiteral("Status")).AsInteger() == status)
      return false;
    kop->FieldByName(QStringLiteral("Status")).SetAsInteger(status);
    kop->Post();
    return true;
  }
  return InTransactie(db, [&] {
    VerkoophandelingVastzetten(db, verkoophandelingnr);
    // The condition leaves a row that already has the status untouched, so the affected row count
    // tells whether anything changed. The test for NULL is needed because NULL <> 3 is not true in
    // SQL, and a sale without a status would be passed over.
    return db.Execute(QStringLiteral("UPDATE Verkoophandelingen SET Status = ? WHERE Nummer = ? AND "
                                     "(Status IS NULL OR Status <> ?)"),
                      {status, verkoophandelingnr, status})
               .rowsAffected > 0;
  });
}

// Tells whether the sale has the address its document needs. A message number is stored only on
// failure and only when the caller passes a place for it, so on success the variable keeps its
// value.
bool AdresControleren(TDbConnection& db, int verkoophandelingnr, TVerkoopdocumentType soort, int* melding) {
  const rDocumentSoort& s = DocumentSoort(soort);
  const TDbResult kop = db.Execute(
      QStringLiteral("SELECT Postadresnr, Klantnr FROM Verkoophandelingen WHERE Nummer = ?"), {verkoophandelingnr});
  bool goed = false;
  if (s.Controle == tAdresControle::Klantadres) {
    // The customer's own address is looked up through the customer number on the sale; one address
    // of type F or P is enough.
    goed = !kop.IsEmpty() &&
           !db.Execute(QStringLiteral("SELECT Nummer FROM Adressen WHERE Relatietype = 'K' AND Relatienummer = ? AND "
                                      "Adrestype IN ('F', 'P')"),
                       {kop.rows[0][1].ToInt64()})
                .IsEmpty();
  } else {
    goed = !kop.IsEmpty() && !kop.rows[0][0].IsNull();
  }
  if (!goed && melding)
    *melding = s.Controle == tAdresControle::Klantadres     ? 7022
               : s.Controle == tAdresControle::Afleveradres ? 7024
                                                            : 7023;
  return goed;
}

// --- the run ------------------------------------------------------------------------

namespace {

// Gives the number of the table's current row. It is -1 when the table is missing, closed or
// empty, and also when the current row has no number yet.
int HuidigeRij(TMBTable* t) {
  if (!t || !t->Active() || t->IsEmpty())
    return -1;
  const TField& nummer = t->FieldByName(QStringLiteral("Nummer"));
  return nummer.IsNull() ? -1 : nummer.AsInteger();
}

// The layer's busy message for a sale or numbering held elsewhere.
void BezigMelden(const QString& tekst) {
  // The error is wrapped and handed over without being thrown here, so FactuurMaken can go on and
  // return false.
  ApplicationException(std::make_exception_ptr(EDatabaseError(dbeLocked, tekst)));
}

}  // namespace

TVerkoopUitvoeren::TVerkoopUitvoeren(TDbConnection& db) : db_(db) {}

// Builds the number printed on the document in the way the type prescribes. Only the counted types
// use teller: sale code 2041 with counter 3 gives 2041-3.
QString TVerkoopUitvoeren::DocumentNummer(int teller) const {
  const rDocumentSoort& s = DocumentSoort(OrderType);
  const QString code =
      db_.Execute(QStringLiteral("SELECT Verkoopcode FROM Verkoophandelingen WHERE Nummer = ?"), {Verkoophandelingnr})
          .Scalar()
          .ToText();
  switch (s.Nummer) {
    case tDocumentNummer::Verkoopcode:
      return code;
    case tDocumentNummer::MetTeller:
      return code + QLatin1Char('-') + QString::number(teller);
    case tDocumentNummer::Voorbeeld:
      return QLatin1Char('[') + WoordSnelVertalen(QStringLiteral("Voorbeeld")) + QLatin1Char(']');
    case tDocumentNummer::Factuurnummer:
      // The number as the run holds it, so for a new invoice it is the booked one only after
      // FactuurMaken has stored it here.
      return Factuurnummer;
    case tDocumentNummer::HuidigeFactuur:
      return QString::number(
          db_.Execute(QStringLiteral("SELECT Factuurnummer FROM Factuur WHERE Nummer = ?"), {Factuurnr})
              .Scalar()
              .ToInt64());
  }
  return code;
}

// Text that is not a whole number gives 1, so "abc" or an empty field still prints one copy. A
// number is taken as it is, which includes 0.
int TVerkoopUitvoeren::KopieAantal() const {
  bool ok = false;
  const int n = Kopieen.trimmed().toInt(&ok);
  return ok ? n : 1;
}

// Resets the run and fills it for the current sale. OrderType must be set beforehand, because the
// template, printer, copies, caption and list are chosen by it. The sale and invoice numbers are
// read early, since the queries further down use them.
void TVerkoopUitvoeren::GegevensZetten() {
  globForceInvoiceNr = false;
  StartcontroleGewapend = true;
  GemaakteFactuur = -1;
  BlijftOpen = false;
  Verkoophandelingnr = DataMod_Ord ? HuidigeRij(DataMod_Ord->Verkoophandelingen_Table) : -1;
  Factuurnr = DataMod_Ord ? HuidigeRij(DataMod_Ord->Factuur_Table) : -1;
  const TDbValue koers =
      db_.Execute(QStringLiteral("SELECT KoersBijVerkoop FROM Valuta WHERE Land = ?"), {GetCommon_Valuta_1()}).Scalar();
  // An empty rate becomes a default Currency; otherwise the raw decimal is taken over directly,
  // without a detour through floating point.
  globKoersBijVerkoop = koers.IsNull() ? Currency() : Currency::FromRaw(koers.ToDecimalRaw());
  const rDocumentSoort& s = DocumentSoort(OrderType);
  FactuurTab = OrderType == otFactuur || OrderType == otKassaFactuur;
  DeelleveringTab = false;
  const TFormatSettings fs = UserFormatSettings();
  Datum = FormatDate(fs.ShortDateFormat, QDate::currentDate(), fs);
  Commentaar = CommentaarTekst;
  Factuurnummer.clear();
  NietGeleverdFactureren = false;
  NietGeleverdZichtbaar = false;
  KnoppenZichtbaar = false;
  const TDbResult klant = db_.Execute(
      QStringLiteral("SELECT k.EMail, k.emailvoorfactuur FROM Klanten k JOIN Verkoophandelingen v ON k.Nummer = "
                     "v.Klantnr WHERE v.Nummer = ?"),
      {Verkoophandelingnr});
  // One filled address is enough, either the general one or the one for invoices. Text of spaces
  // only counts as empty.
  MailMogelijk = !klant.IsEmpty() &&
                 (!klant.rows[0][0].ToText().trimmed().isEmpty() || !klant.rows[0][1].ToText().trimmed().isEmpty());
  Sjabloon = BasisbestandBepalen(db_, OrderType, {Verkoophandelingnr, Factuurnr});
  Printer = PrinterBepalen(OrderType);
  // One copy is the starting value, kept by types without a setting of their own. The value stays
  // text until KopieAantal reads it, and a blank setting is turned back into 1 below.
  Kopieen = QStringLiteral("1");
  if (OrderType == otGroupedPicklist)
    Kopieen = QString::number(InstellingNrOphalenInt(tInstellingNr::Sales_List_GroupedPicklistPrints, QString(), 1));
  else if (s.Kopieen && OrderType != otKassabon)
    Kopieen = InstellingOphalen(QString::fromLatin1(s.Kopieen));
  if (Kopieen.trimmed().isEmpty())
    Kopieen = QStringLiteral("1");
  Bijschrift =
      WoordSnelVertalen(s.Bijschrift ? QString::fromLatin1(s.Bijschrift) : QStringLiteral("Verkoop uitvoeren"));
  // Built for -1, which stands for no sale in this code. The cases below that work with goods
  // build the list again for the real sale.
  Lijst.MaakLijstVanTeLeverenGoederen(db_, -1);
  switch (OrderType) {
    case otPrijsofferte:
    case otOrderbevestiging:
      KnoppenZichtbaar = true;
      break;
    case otPicklijst:
    case otGroupedPicklist:
    case otAfleveringsbon:
      DeelleveringTab = true;
      Lijst.MaakLijstVanTeLeverenGoederen(db_, Verkoophandelingnr);
      KnoppenZichtbaar = true;
      break;
    case otFactuur:
    case otCopieFactuur:
    case otFactuurHerinnering:
    case otKassabon:
    case otKassaFactuur:
      KnoppenZichtbaar = true;
      // Only the invoice and the till invoice pass here. The copy, the reminder and the till
      // receipt get their buttons but neither a list nor a proposed number.
      if (FactuurTab) {
        DeelleveringTab = true;
        // True when no line of the sale has a delivered quantity, with empty and 0 both counting
        // as not delivered. It has to be known before the list is made, because the list is built
        // with it.
        NietGeleverdFactureren =
            db_.Execute(QStringLiteral("SELECT Nummer FROM Verkoop WHERE Verkoophandelingnr = ? AND AantalGeleverd "
                                       "IS NOT NULL AND AantalGeleverd <> 0"),
                        {Verkoophandelingnr})
                .IsEmpty();
        MaakLijstVanTeFacturerenGoederen();
        FactuurnummerToekennen();
        const bool abonnement =
            db_.Execute(QStringLiteral("SELECT hassubscription FROM Verkoophandelingen WHERE Nummer = ?"),
                        {Verkoophandelingnr})
                .Scalar()
                .ToBool();
        if (abonnement)
          NietGeleverdFactureren = false;
        NietGeleverdZichtbaar = !abonnement;
      }
      break;
    default:
      break;
  }
}

// Uses the current value of NietGeleverdFactureren, so the list must be made again after that flag
// changes, as VerkoopdocumentCreeren does.
bool TVerkoopUitvoeren::MaakLijstVanTeFacturerenGoederen() {
  return Lijst.MaakLijstVanTeFacturerenGoederen(db_, Verkoophandelingnr, NietGeleverdFactureren, OrderType);
}

// Tries to obtain an invoice number for the date in Datum. The first try is immediate and each of
// the 20 others waits 400 ms first, so giving up takes at least 8 seconds. False means that no try
// succeeded.
bool TVerkoopUitvoeren::FactuurnummerToekennen() {
  for (int poging = 0; poging < 21; ++poging) {
    if (poging > 0)
      Delay(400, true);
    // The qualified name is needed: inside the class the plain name finds this method, not the
    // free function.
    if (::brevanto::FactuurnummerToekennen(db_, Datum, Factuurnummer))
      return true;
  }
  return false;
}

// Checks that delivery method and payment method are both fixed on the sale. The second check runs
// even when the first fails, so the user hears of both at once. Without a data module neither
// check is made and the result is true.
bool TVerkoopUitvoeren::Startcontrole() {
  StartcontroleGewapend = false;
  bool open = true;
  if (DataMod_Ord && !DataMod_Ord->Verkoophandelingen_BezorgvormVastgelegd()) {
    ShowMessageDialog(Bijschrift, 7025, QString(), QString(), kMsgInformatie);
    open = false;
  }
  if (DataMod_Ord && !DataMod_Ord->Verkoophandelingen_BetalingswijzeVastgelegd()) {
    ShowMessageDialog(Bijschrift, 7026, QString(), QString(), kMsgInformatie);
    open = false;
  }
  return open;
}

// Drops an unposted change to the invoice numbering, so that closing does not leave that table in
// edit. In any other state the table is left alone.
void TVerkoopUitvoeren::Sluiten() {
  ClosingForm = true;
  if (DataMod_Ord && DataMod_Ord->Factuurnummer_Table) {
    TMBTable& t = *DataMod_Ord->Factuurnummer_Table;
    if (t.State() == dsEdit || t.State() == dsInsert)
      t.Cancel();
  }
}

// Gathers the run's state into the order for FactuurBoeken and changes nothing itself.
rFactuurOpdracht TVerkoopUitvoeren::FactuurOpdracht(const QStringList& lijstBetaalwijzen) const {
  rFactuurOpdracht op;
  op.Verkoophandelingnr = Verkoophandelingnr;
  op.Soort = OrderType;
  QDate datum;
  const TFormatSettings fs = UserFormatSettings();
  // A date text that cannot be read leaves the order's date at its default value.
  if (TryStrToDate(Datum, fs, datum))
    op.Datum = datum;
  // The number goes into one of two fields, never both: a forced number is passed apart from an
  // ordinary one.
  if (globForceInvoiceNr)
    op.ForceFactuurnummer = Factuurnummer;
  else
    op.Factuurnummer = Factuurnummer;
  // The index ties a line to its chosen part, so Regels and DeelAantal must be read with the same
  // i.
  for (int i = 0; i < Lijst.Regels().size(); ++i) {
    const rGoederenRegel& g = Lijst.Regels()[i];
    op.Regels << rTeFacturerenRegel{g.Nummer, Lijst.DeelAantal(i), g.Aantal, g.AantalGeleverd};
  }
  op.Betalingen = lijstBetaalwijzen.join(QLatin1Char('\n'));
  // The pairs are replaced first. The other way round, the line feed of a pair would become a
  // second carriage return and each break would show as two.
  op.Commentaar = QString(Commentaar).replace(QStringLiteral("\r\n"), QStringLiteral("\r")).replace('\n', '\r');
  op.NietGeleverdeArtikelenFactureren = NietGeleverdFactureren;
  op.Pintransacties = PinTransacties;
  return op;
}

// Books the invoice and, on success, stores its key and number in the run and in nummer. On
// failure it has already told the user why, so the caller needs no message of its own.
bool TVerkoopUitvoeren::FactuurMaken(TAfdrukType afdrukType, const QStringList& lijstBetaalwijzen, QString& nummer) {
  (void)afdrukType;
  const rFactuurResultaat r = FactuurBoeken(FactuurOpdracht(lijstBetaalwijzen));
  if (r.Gemaakt) {
    GemaakteFactuur = r.Factuurnr;
    Factuurnummer = nummer = r.Factuurnummer;
    return true;
  }
  if (r.FoutCode == dbeLocked) {
    BezigMelden(r.Fout);
  } else if (r.Regelfout > 0) {
    // The line's number is the fallback text. If the line is still in the list, the article code
    // and description replace it, or the description alone when there is no code.
    QString regel = QString::number(r.Regelfout);
    for (const rGoederenRegel& g : Lijst.Regels())
      if (g.Nummer == r.Regelfout)
        regel = g.Artikelcode.isEmpty() ? g.Omschrijving : g.Artikelcode + QStringLiteral(" ") + g.Omschrijving;
    ShowMessageDialog(Bijschrift, 32030, regel, QString(), kMsgInformatie);
    // Built again so that the list shows the quantities as they are now, not those the booking
    // rejected.
    MaakLijstVanTeFacturerenGoederen();
  } else if (OrderType != otKassabon) {
    // Makes FaktuurAanmaken return before its later bookings. A till receipt takes the other
    // branch and does not set this.
    BlijftOpen = true;
    ShowMessageDialog(Bijschrift, 7016, QString(), QString(), kMsgInformatie, -2, r.Fout);
  } else {
    ShowMessageDialog(Bijschrift, 11010, QString(), QString(), kMsgInformatie, -2, r.Fout);
  }
  return false;
}

// Callers read the columns by position: language, shop, customer number, no automatic review,
// e-mail. The left join keeps a sale without a customer, with the last three empty.
TDbRow TVerkoopUitvoeren::KopRij() const {
  const TDbResult kop = db_.Execute(
      QStringLiteral("SELECT v.taaliso, v.multishopnr, k.Nummer, k.geenautoreview, k.EMail FROM Verkoophandelingen "
                     "v LEFT JOIN Klanten k ON k.Nummer = v.Klantnr WHERE v.Nummer = ?"),
      {Verkoophandelingnr});
  // A sale that is not found gives five default values, so that indexes 0 to 4 stay valid.
  return kop.IsEmpty() ? TDbRow(5) : kop.rows[0];
}

// Prints what has been collected so far and then clears it, together with the extra documents. An
// exception from the printing passes over the clearing; FaktuurAanmaken cancels the collected
// content in that case.
bool TVerkoopUitvoeren::DocumentAfdrukken(TAfdrukType afdrukType, const QString& nummer, bool cMultiFacts,
                                          const TDbRow& kop) {
  rPrintFact p;
  p.AfdrukType = afdrukType;
  p.DocType = OrderType;
  p.Klantnr = kop[2].IsNull() ? -1 : static_cast<int>(kop[2].ToInt64());
  p.Verkoophandelingnr = Verkoophandelingnr;
  p.Docnummer = nummer;
  p.GeenAutoReview = kop[3].ToBool();
  p.DeEmail = kop[4].ToText();
  p.NaamPrinter = Printer;
  rContactTekst contact;
  // The contact is read from the table's current row, so it is used only while that row is the
  // sale being printed.
  if (DataMod_Ord && HuidigeRij(DataMod_Ord->Verkoophandelingen_Table) == Verkoophandelingnr &&
      GeefContactpersoonVoorVerkoop(*DataMod_Ord->Verkoophandelingen_Table, contact)) {
    p.cVoornaam = contact.voornaam;
    // Empty parts leave spaces behind, which trimmed() removes at the ends: no prefix and the name
    // Jansen give " Jansen" and then "Jansen".
    p.cAchternaam = QStringList{contact.tussenvoegsel, contact.achternaam}.join(QLatin1Char(' ')).trimmed();
  }
  p.cDocNummer = nummer;
  p.cTaalISO = kop[0].ToText();
  p.cMultishop = kop[1].ToText();
  p.cMultiFacts = cMultiFacts;
  const bool geprint = DataMod_Print->PrintFact(p);
  DataMod_Print->DeleteFact();
  ExtraDocumenten.clear();
  return geprint;
}

// Runs one document from check to bookings. False means that the address check failed; a booking
// or print that fails is reported to the user and still ends in true. With several sales on one
// document each sale has its own call, and only the one with cLastSalesOfDocument prints.
bool TVerkoopUitvoeren::FaktuurAanmaken(TAfdrukType afdrukType, const QStringList& lijstBetaalwijzen,
                                        const QString& betalingsvormen, Currency totaal, Currency resterend,
                                        bool cLastSalesOfDocument, bool cMultiFacts, const QString& cVarFieldName1,
                                        const QString& cVarFieldValue1, const QString& cPayterminalTicket) {
  GemaakteFactuur = -1;
  BlijftOpen = false;
  const bool voorbeeld = afdrukType == atAfdrukvoorbeeld;
  // A preview books no invoice and raises no counter, whatever its type.
  const bool factuur = MaaktFactuur(OrderType) && !voorbeeld;
  int melding = 0;
  if (!AdresControleren(db_, Verkoophandelingnr, OrderType, &melding)) {
    ShowMessageDialog(Bijschrift, melding, QString(), QString(), kMsgInformatie);
    // The sales collected before this last one still make their document:
    // left open, it would be lost, and the next document would take them
    // along.
    if (cLastSalesOfDocument && cMultiFacts && DataMod_Print && DataMod_Print->Fact.Active()) {
      if (!DataMod_Print->Fact.IsEmpty()) {
        try {
          DocumentAfdrukken(afdrukType, DocumentNummer(-1), cMultiFacts, KopRij());
        } catch (const std::exception& e) {
          DataMod_Print->AnnuleerFact();
          ShowMessageDialog(Bijschrift, 11010, QString(), QString(), kMsgInformatie, -2, QString::fromUtf8(e.what()));
        }
      }
      DataMod_Print->FactBestandenSluiten();
    }
    StatusNaDocumentZetten(db_, Verkoophandelingnr, OrderType);
    return false;
  }
  const rDocumentSoort& s = DocumentSoort(OrderType);
  if (OrderType == otCopieFactuur || OrderType == otFactuurHerinnering || OrderType == otKassabon)
    Sjabloon = BasisbestandBepalen(db_, OrderType, {Verkoophandelingnr, Factuurnr});
  // An optional, because a run over several sales makes none here, and because it must be able to
  // end before the function does.
  std::optional<TVordering> vordering;
  if (!cMultiFacts)
    vordering.emplace(7014);
  if (DataMod_Ord)
    DataMod_Ord->UpdateSnelkoppelingen(-1, 2);
  bool gemaakt = false;
  QString nummer;
  try {
    int teller = -1;
    if (factuur) {
      // FactuurMaken has reported the failure itself. EAbort skips the rest and lands in the
      // handler that shows no message.
      if (!FactuurMaken(afdrukType, lijstBetaalwijzen, nummer))
        throw EAbort();
    } else if (!voorbeeld) {
      // The number is needed on the document, so the counter goes up before the content is filled.
      // It is not lowered again when filling or printing fails, which can leave a gap.
      teller = DocumentVolgnummerOphogen(db_, Verkoophandelingnr, OrderType);
    }
    if (!factuur)
      nummer = (voorbeeld && MaaktFactuur(OrderType))
                   ? QLatin1Char('[') + WoordSnelVertalen(QStringLiteral("Voorbeeld")) + QLatin1Char(']')
                   : DocumentNummer(teller);
    const TDbRow rij = KopRij();
    rDocumentInhoudOpdracht o;
    o.Soort = OrderType;
    o.AfdrukType = afdrukType;
    o.Verkoophandelingnr = Verkoophandelingnr;
    // The invoice just booked, else the current one for a copy or reminder, else -1 for documents
    // that do not rest on an invoice.
    o.Factuurnr = factuur ? GemaakteFactuur : (s.Regels == tDocumentRegels::HuidigeFactuur ? Factuurnr : -1);
    o.Documentnummer = nummer;
    o.Sjabloon = Sjabloon;
    o.Kopieen = KopieAantal();
    o.Taal = rij[0].ToText();
    // A preview of a new invoice has no booked lines to read, so the quantities of the list go
    // along, as they do for types that print chosen lines.
    if (s.Regels == tDocumentRegels::Gekozen || (voorbeeld && HeeftFactuurlijst(OrderType)))
      for (int i = 0; i < Lijst.Regels().size(); ++i)
        o.Lijst << rDocumentRegelAantal{Lijst.Regels()[i].Nummer, Lijst.DeelAantal(i)};
    o.Samenstelling = SamenstellingBepalen(OrderType);
    o.Commentaar = Commentaar;
    o.Koers = globKoersBijVerkoop;
    o.Betaalomschrijving = betalingsvormen;
    o.Ontvangen = totaal;
    o.Wisselgeld = resterend;
    o.TerminalTicket = cPayterminalTicket;
    o.VarNaam = cVarFieldName1;
    o.VarWaarde = cVarFieldValue1;
    o.VensterTitel = Bijschrift;
    QString fout;
    // A failed fill is turned into an exception, so it takes the same path of cancelling and
    // reporting as a failed print.
    if (!VerkoopdocumentInhoudVullen(o, &fout))
      throw std::runtime_error(fout.toStdString());
    if (GetCM_UseExtraDocs()) {
      try {
        DataMod_Print->VoegExtraDocsToe(ExtraDocumenten);
      } catch (const std::exception&) {
        // A failing extra document leaves the document itself as it is.
      }
    }
    if (cLastSalesOfDocument) {
      gemaakt = DocumentAfdrukken(afdrukType, nummer, cMultiFacts, rij);
    } else {
      // Nothing is printed yet; the content waits for the last sale. Counting it as made lets this
      // sale's own bookings run below.
      gemaakt = true;
    }
  } catch (const EAbort&) {
    DataMod_Print->AnnuleerFact();
  } catch (const std::exception& e) {
    DataMod_Print->AnnuleerFact();
    QString tekst = QString::fromUtf8(e.what());
    // An invoice that was booked stands even though its document failed, so the message names its
    // number.
    if (GemaakteFactuur >= 0)
      tekst +=
          QStringLiteral("\r") + WoordSnelVertalen(QStringLiteral("Factuurnummer")) + QStringLiteral(": ") + nummer;
    ShowMessageDialog(Bijschrift, 11010, QString(), QString(), kMsgInformatie, -2, tekst);
  }
  if (DataMod_Ord && OrderType != otKassabon) {
    // The shortcuts of the articles the run moved are brought up to date
    // article by article: a refresh of every article (-1) would walk the
    // whole catalogue after each document.
    QSet<int> bewogen;
    for (const rGoederenRegel& g : Lijst.Regels())
      if (g.Artikelnr >= 0)
        bewogen.insert(g.Artikelnr);
    for (int artikel : std::as_const(bewogen))
      DataMod_Ord->UpdateSnelkoppelingen(artikel, 1);
    DataMod_Ord->UpdateSnelkoppelingen(-1, 1);
  }
  if (cLastSalesOfDocument)
    DataMod_Print->FactBestandenSluiten();
  // Ended before the bookings, so that messages from them do not appear while it is still there.
  vordering.reset();
  if (BlijftOpen)
    return true;
  if (gemaakt && !voorbeeld && !MaaktFactuur(OrderType)) {
    try {
      // Reached only for a document that was really made. A failure is reported and clears
      // gemaakt, which also keeps the status from moving on.
      NaDocumentBoeken(db_, Verkoophandelingnr, OrderType, Commentaar,
                       OrderType == otAfleveringsbon ? &Lijst : nullptr);
      // The delivered quantities have just changed, so what is left to deliver is worked out
      // again.
      if (OrderType == otAfleveringsbon)
        Lijst.MaakLijstVanTeLeverenGoederen(db_, Verkoophandelingnr);
    } catch (const EDatabaseError&) {
      ApplicationException(std::current_exception());
      gemaakt = false;
    }
  }
  // Depends on the invoice and not on gemaakt: the number is in use once the invoice is booked,
  // even when printing failed.
  if (GemaakteFactuur >= 0 && (OrderType == otFactuur || OrderType == otKassaFactuur))
    LaatsteFactuurnummerOpslaan(db_, Factuurnummer.toLongLong());
  if (gemaakt) {
    try {
      StatusNaDocumentZetten(db_, Verkoophandelingnr, OrderType);
    } catch (const EDatabaseError&) {
      ApplicationException(std::current_exception());
    }
  }
  if (DataMod_Ord)
    for (TMBTable* t : {DataMod_Ord->Verkoophandelingen_Table, DataMod_Ord->Verkoop_Table})
      if (t && t->Active() && t->State() == dsBrowse)
        t->Refresh();
  return true;
}

// Makes a document for the current sale in one call, with amounts and payment details supplied by
// the caller. OrderType and PinTransacties come first, because GegevensZetten and the invoice
// order read them. The type given decides the rest, and an empty list ends the call before
// anything is booked.
bool TVerkoopUitvoeren::VerkoopdocumentCreeren(TVerkoopdocumentType cOrderType, bool cPrinten, bool cMailen,
                                               const QStringList& cLijstBetaalwijzen, const QString& cBetalingsvormen,
                                               Currency cTotaal, Currency cResterend, bool cZetIndex,
                                               const QString& cPayterminalTicket, const QList<int>& cPinTransacties) {
  OrderType = cOrderType;
  PinTransacties = cPinTransacties;
  GegevensZetten();
  // GegevensZetten has already tried to get a number for this type; this is a second round of
  // tries when it came back without one.
  if (cOrderType == otKassaFactuur && Factuurnummer.isEmpty())
    FactuurnummerToekennen();
  // Set after GegevensZetten, which works out a value of its own, and before the list is made,
  // which reads it.
  NietGeleverdFactureren = true;
  WriteLogLine(4, QStringLiteral("Before MaakLijstVanTeFacturerenGoederen"));
  if (!MaakLijstVanTeFacturerenGoederen())
    return false;
  // Not printing takes precedence: with cPrinten false, cMailen has no effect.
  const TAfdrukType soort = !cPrinten ? atNietAfdrukken : (cMailen ? atVerzendViaEMail : atAfdrukken);
  TMBTable* regels = DataMod_Ord ? DataMod_Ord->Verkoop_Table : nullptr;
  TMBTable* factuurregels = DataMod_Ord ? DataMod_Ord->Factuurartikel_Table : nullptr;
  const QString oudRegels = regels ? regels->IndexName() : QString();
  const QString oudFactuur = factuurregels ? factuurregels->IndexName() : QString();
  WriteLogLine(4, QStringLiteral("Before Faktuuraanmaken"));
  // Set up before the sorting is changed, so the old indexes return on every way out, exceptions
  // included. An index that did not change is not set again.
  TFinally terug{[&] {
    if (regels && regels->IndexName() != oudRegels)
      regels->SetIndexName(oudRegels);
    if (factuurregels && factuurregels->IndexName() != oudFactuur)
      factuurregels->SetIndexName(oudFactuur);
  }};
  if (cZetIndex)
    SorteringZetten(cOrderType, DataMod_Ord);
  // The remainder changes sign because FaktuurAanmaken passes it on as change: 20.00 received on
  // 15.00 leaves -5.00 to pay, which becomes 5.00 change.
  const bool uitkomst = FaktuurAanmaken(soort, cLijstBetaalwijzen, cBetalingsvormen, cTotaal, -cResterend, true, false,
                                        QString(), QString(), cPayterminalTicket);
  WriteLogLine(4, QStringLiteral("After Faktuuraanmaken"));
  return uitkomst;
}

}  // namespace brevanto
