#include "sales/U_VerkoopUitvoeren.h"

#include "data/datamodule/MBTable.h"
#include "data/datamodule/U_DataMod_Ord.h"
#include "data/settings/U_Instellingen.h"
#include "foundation/U_Internationaliseer.h"
#include "platform/base/U_FormatSettings.h"
#include "platform/db/U_DbConnection.h"
#include "platform/db/U_DbError.h"

#include <QRegularExpression>

#include <array>

namespace brevanto {

namespace {

using A = tAdresControle;
using R = tDocumentRegels;
using N = tDocumentNummer;

// clang-format off
const std::array<rDocumentSoort, 12> kSoorten = {{
  {otPrijsofferte, "Prijsofferte", "Sales_Quotation_BasicFile", nullptr, false, 1, 0, nullptr, nullptr,
   "Sales_Quotation_Printer", "Sales_Quotation_NumberOfPrints", A::Postadres, R::Alle, N::Verkoopcode, nullptr,
   nullptr},
  {otOrderbevestiging, "Orderbevestiging", "Sales_Confirmation_BasicFile", nullptr, false, 2, 0, nullptr, nullptr,
   "Sales_Confirmation_Printer", "Sales_Confirmation_NumberOfPrints", A::Postadres, R::Alle, N::MetTeller,
   "Orderbevnr", "Sales_Common_StateOnConfirmation"},
  {otPicklijst, "Picklijst", "Sales_List_BasicFile", nullptr, false, 3, 0, nullptr, nullptr, "Sales_List_Printer",
   "Sales_List_NumberOfPrints", A::Postadres, R::Gekozen, N::MetTeller, "Lijstbestnr",
   "Sales_Common_StateOnSaleslist"},
  {otGroupedPicklist, "Gegroepeerde picklijst", "Sales_List_GroupedPicklistFile", nullptr, true, 11, 0, nullptr,
   nullptr, "Sales_List_GroupedPicklistPrinter", "Sales_List_GroupedPicklistPrints", A::Postadres, R::Alle,
   N::Voorbeeld, nullptr, "Sales_Common_StateOnSaleslist"},
  {otArticleGroupedPicklist, "Picklijst", nullptr, nullptr, false, 0, 0, nullptr, nullptr, "Sales_Quotation_Printer",
   nullptr, A::Klantadres, R::Alle, N::Voorbeeld, nullptr, nullptr},
  {otAfleveringsbon, "Afleveringsbon", "Sales_Deliverynote_BasicFile", nullptr, false, 4, 0, nullptr, nullptr,
   "Sales_Deliverynote_Printer", "Sales_Deliverynote_NumberOfPrints", A::Afleveradres, R::Gekozen, N::MetTeller,
   "Afleverbonnr", "Sales_Common_StateOnDeliverynote"},
  {otFactuur, "Factuur", "Sales_Invoice_BasicFile", "Sales_Invoice_BasicFileIntraCom", false, 5, 8, "Fact",
   "FactIntra", "Sales_Invoice_Printer", "Sales_Invoice_NumberOfPrints", A::Klantadres, R::NieuweFactuur,
   N::Factuurnummer, nullptr, "Sales_Common_StateOnInvoice"},
  {otCopieFactuur, "Factuur", "Sales_InvoiceCopy_BasicFile", "Sales_InvoiceCopy_BasicFileIntraCom", false, 6, 9,
   "Factcopy", "FactcopyIntra", "Sales_InvoiceCopy_Printer", "Sales_InvoiceCopy_NumberOfPrints", A::Klantadres,
   R::HuidigeFactuur, N::HuidigeFactuur, nullptr, nullptr},
  {otFactuurHerinnering, "Factuur", "Sales_InvoiceReminder_BasicFile", "Sales_InvoiceReminder_BasicFileIntraCom",
   false, 7, 10, "Factherinnering", "FactherinneringIntra", "Sales_InvoiceReminder_Printer",
   "Sales_InvoiceReminder_NumberOfPrints", A::Klantadres, R::HuidigeFactuur, N::HuidigeFactuur, nullptr, nullptr},
  {otKassabon, "Factuur", "Sales_POSInvoice_BasicFile", nullptr, false, 0, 0, nullptr, nullptr,
   "Sales_POSInvoice_Printer", nullptr, A::Klantadres, R::NieuweFactuur, N::Factuurnummer, nullptr,
   "Sales_Common_StateOnInvoice"},
  {otKassaFactuur, "Factuur", "Sales_Invoice_BasicFile", "Sales_Invoice_BasicFileIntraCom", false, 5, 8, "Fact",
   "FactIntra", "Sales_Invoice_Printer", "Sales_Invoice_NumberOfPrints", A::Klantadres, R::NieuweFactuur,
   N::Factuurnummer, nullptr, "Sales_Common_StateOnInvoice"},
  {otExtraDocument, "Picklijst", nullptr, nullptr, false, 0, 0, nullptr, nullptr, "Sales_Quotation_Printer", nullptr,
   A::Klantadres, R::Alle, N::Voorbeeld, nullptr, nullptr},
}};
// clang-format on

// The data module's header when it stands on the sale with a change of this
// workstation pending: what is written to the sale goes through it then,
// so that its post does not find the row changed behind it.
TMBTable* KopInBewerking(int verkoophandelingnr) {
  if (!DataMod_Ord || !DataMod_Ord->Verkoophandelingen_Table)
    return nullptr;
  TMBTable& h = *DataMod_Ord->Verkoophandelingen_Table;
  if ((h.State() != dsEdit && h.State() != dsInsert) ||
      h.FieldByName(QStringLiteral("Nummer")).AsInteger() != verkoophandelingnr)
    return nullptr;
  return &h;
}

// Runs work in the caller's transaction, else in one of its own.
template <typename F>
auto InTransactie(TDbConnection& db, F&& werk) {
  if (db.InCallerTransaction())
    return werk();
  TDbTransaction t(db);
  if constexpr (std::is_void_v<decltype(werk())>) {
    werk();
    t.Commit();
  } else {
    auto uitkomst = werk();
    t.Commit();
    return uitkomst;
  }
}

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

const rDocumentSoort& DocumentSoort(TVerkoopdocumentType soort) {
  return kSoorten.at(static_cast<std::size_t>(soort));
}

bool MaaktFactuur(TVerkoopdocumentType soort) {
  return soort == otFactuur || soort == otKassabon || soort == otKassaFactuur;
}

bool HeeftLeverlijst(TVerkoopdocumentType soort) {
  return soort == otPicklijst || soort == otGroupedPicklist || soort == otAfleveringsbon;
}

bool HeeftFactuurlijst(TVerkoopdocumentType soort) {
  return soort >= otFactuur && soort <= otKassaFactuur;
}

QString VerkoophandelingVastzetten(TDbConnection& db, int verkoophandelingnr) {
  const TDbResult r =
      db.Execute(QStringLiteral("SELECT Type FROM Verkoophandelingen WHERE Nummer = ?") + db.LockRowsNowaitClause(),
                 {verkoophandelingnr});
  if (r.IsEmpty())
    throw EDatabaseError(dbeNotFound, QStringLiteral("Sale %1 does not exist").arg(verkoophandelingnr));
  return r.rows[0][0].ToText();
}

int DocumentVolgnummerOphogen(TDbConnection& db, int verkoophandelingnr, TVerkoopdocumentType soort) {
  const char* teller = DocumentSoort(soort).Teller;
  if (!teller)
    return -1;
  const QString kolom = QString::fromLatin1(teller);
  if (TMBTable* kop = KopInBewerking(verkoophandelingnr)) {
    TField& veld = kop->FieldByName(kolom);
    const int nieuw = (veld.IsNull() ? 0 : veld.AsInteger()) + 1;
    veld.SetAsInteger(nieuw);
    kop->Post();
    return nieuw;
  }
  return InTransactie(db, [&] {
    VerkoophandelingVastzetten(db, verkoophandelingnr);
    db.Execute(QStringLiteral("UPDATE Verkoophandelingen SET %1 = COALESCE(%1, 0) + 1 WHERE Nummer = ?").arg(kolom),
               {verkoophandelingnr});
    return static_cast<int>(db.Execute(QStringLiteral("SELECT %1 FROM Verkoophandelingen WHERE Nummer = ?").arg(kolom),
                                       {verkoophandelingnr})
                                .Scalar()
                                .ToInt64());
  });
}

QString AantekeningenMetCommentaar(const QString& oud, TVerkoopdocumentType soort, const QDate& datum,
                                   const QString& commentaar) {
  const QString streep(41, QLatin1Char('='));
  const QString cr(QLatin1Char('\r'));
  const TFormatSettings fs = UserFormatSettings();
  QStringList regels = commentaar.split(QRegularExpression(QStringLiteral("\r\n|\n|\r")));
  return oud + cr + cr + streep + cr + WoordSnelVertalen(QString::fromLatin1(DocumentSoort(soort).Document)) +
         QStringLiteral(" - ") + FormatDate(fs.ShortDateFormat, datum, fs) + cr + streep + cr + regels.join(cr);
}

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

bool StatusNaDocumentZetten(TDbConnection& db, int verkoophandelingnr, TVerkoopdocumentType soort) {
  if (!GetSales_Common_Orders_StateSet())
    return false;
  const int status = StatusInstelling(soort);
  if (status <= 0)
    return false;
  if (db.Execute(QStringLiteral("SELECT Nummer FROM Status WHERE Nummer = ?"), {status}).IsEmpty())
    return false;
  if (TMBTable* kop = KopInBewerking(verkoophandelingnr)) {
    if (kop->FieldByName(QStringLiteral("Status")).AsInteger() == status)
      return false;
    kop->FieldByName(QStringLiteral("Status")).SetAsInteger(status);
    kop->Post();
    return true;
  }
  return InTransactie(db, [&] {
    VerkoophandelingVastzetten(db, verkoophandelingnr);
    return db.Execute(QStringLiteral("UPDATE Verkoophandelingen SET Status = ? WHERE Nummer = ? AND "
                                     "(Status IS NULL OR Status <> ?)"),
                      {status, verkoophandelingnr, status})
               .rowsAffected > 0;
  });
}

bool AdresControleren(TDbConnection& db, int verkoophandelingnr, TVerkoopdocumentType soort, int* melding) {
  const rDocumentSoort& s = DocumentSoort(soort);
  const TDbResult kop = db.Execute(
      QStringLiteral("SELECT Postadresnr, Klantnr FROM Verkoophandelingen WHERE Nummer = ?"), {verkoophandelingnr});
  bool goed = false;
  if (s.Controle == tAdresControle::Klantadres) {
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

}  // namespace brevanto
