// The settings window's pages on sales and purchases: the order of lines in
// sales documents, what a web order becomes, CSV exports, the standard payment
// term, zeroed quantities, unticking "Nog behandelen", the statuses a handling
// takes, discount forms and media blocks; the stock rule and zeroed
// quantities of purchases.
#include "shell/settings/U_InstellingenVerkoopInkoop.h"

#include <QCheckBox>
#include <QDate>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "data/datamodule/U_DataMod_Ord.h"
#include "data/settings/U_Instellingen.h"
#include "foundation/D_Vordering.h"
#include "foundation/U_BusyCursor.h"
#include "platform/db/U_DbDatabase.h"
#include "platform/db/U_DbQuery.h"
#include "platform/ui/U_RadioGroup.h"
#include "shell/startup/U_ApplicationEvents.h"
#include "shell/settings/U_InstellingenPagina.h"

namespace brevanto {

// --- the plain rules ----------------------------------------------------------------

namespace {

// Builds five settings pages from small layout helpers and ties their controls to stored settings
// through Binden. The constructor makes the pages with empty status and payment-term lists;
// DialoogTonen fills those from the database at each show, walking the lists that StatusRij has
// collected. Apart from this, one button gives a status to existing sales handlings at once, in a
// transaction of its own that does not wait for the window to be accepted.
QList<rLookupRij> LookupRijen(TDbDatabase& db, const QString& sql) {
  QList<rLookupRij> rijen;
  TDbQuery q(&db);
  // The statement has to return columns called Nummer and Omschrijving, which become the key and
  // the text of each row.
  q.SetSQL(sql);
  q.Open();
  for (q.First(); !q.Eof(); q.Next())
    rijen.append({static_cast<int>(q.FieldByName(QStringLiteral("Nummer")).AsInteger()),
                  q.FieldByName(QStringLiteral("Omschrijving")).AsString()});
  q.Close();
  return rijen;
}

}  // namespace

QList<rLookupRij> StatusRijen(TDbDatabase& db) {
  // Sorted by text for the reader; the number settles the order of statuses that share the same
  // text.
  return LookupRijen(db, QStringLiteral("SELECT Nummer, Omschrijving FROM Status ORDER BY Omschrijving, Nummer"));
}

QList<rLookupRij> BetalingstermijnRijen(TDbDatabase& db) {
  // Sorted by number, unlike the statuses, so the terms do not appear in alphabetical order.
  return LookupRijen(db, QStringLiteral("SELECT Nummer, Omschrijving FROM Betalingstermijnen ORDER BY Nummer"));
}

void LookupVullen(TLookupCombo& lijst, const QList<rLookupRij>& rijen) {
  // Emptying shows no item but leaves the key the list holds; each row
  // added chooses it again when it carries it.
  lijst.clear();
  // A held key that no row carries stays in the list without being shown: holding 7 and filled
  // with 3 and 5, the list shows nothing yet keeps 7, and a later filling that includes 7 shows it
  // again.
  for (const rLookupRij& rij : rijen)
    lijst.ItemToevoegen(rij.tekst, rij.sleutel);
}

// Gives the configured status to sales handlings that have no lines left and no status yet, and
// returns how many were changed. The result is 0, without touching the database, when the setting
// is off or no status is set.
qint64 LegeVerkoophandelingenStatusToekennen(TDbDatabase& db) {
  TBusyCursor bezig;
  TVordering vordering(7035);
  if (!GetSales_Common_AutomaticStateOnEmptySales())
    return 0;
  const int status = GetSales_Common_StateOnEmptySales();
  // Here -1 stands for no status; without this test it would be written into the handlings as if
  // it were one.
  if (status == -1)
    return 0;
  // One statement for all handlings: a walk that posts handling after
  // handling would stop half-way on a failed post and leave the rest as
  // they were. The lines are found through their handling's index.
  TDbConnection& verbinding = db.Connection();
  TDbTransaction transactie(verbinding);
  // NULL, 0 and negative numbers all count as having no status; a status of 1 or higher is kept. A
  // handling with Status NULL and no lines in Verkoop is updated, one with Status 4 is not, and
  // neither is one with Status NULL and a single line left. Today's date is stored along with the
  // status.
  const TDbResult uitkomst = verbinding.Execute(
      QStringLiteral("UPDATE Verkoophandelingen SET Status = ?, Statusdatum = ? "
                     "WHERE COALESCE(Status, 0) < 1 AND NOT EXISTS "
                     "(SELECT 1 FROM Verkoop WHERE Verkoop.Verkoophandelingnr = Verkoophandelingen.Nummer)"),
      {TDbValue(status), TDbValue(QDate::currentDate())});
  // Reached only when the statement did not throw; the progress goes to 100 after the commit, so a
  // full bar means that the change is stored.
  transactie.Commit();
  VorderingZetten(100, QString());
  return uitkomst.rowsAffected;
}

// --- the pages -----------------------------------------------------------------------

namespace {

// Hands back the box and, through inhoud, the layout inside it. Controls belong in that inner
// layout; adding them to kolom would put them below the box.
QGroupBox* Groep(QVBoxLayout* kolom, const QString& titel, QVBoxLayout** inhoud) {
  auto* groep = new QGroupBox(titel);
  *inhoud = new QVBoxLayout(groep);
  kolom->addWidget(groep);
  return groep;
}

// Made without a parent: the Qt layout it is added to places it under the page's widget, which
// then owns it. The object name is the setting's key with "Combo_" in front.
TLookupCombo* Lookup(const QString& sleutel) {
  auto* lijst = new TLookupCombo;
  lijst->setObjectName(QStringLiteral("Combo_") + sleutel);
  lijst->setMinimumWidth(220);
  return lijst;
}

// The sort order of sales lines is read as the plain stored number (a value
// outside the items shows none and is kept) and written through its
// numbered key.
rInstellingBron SorteringBron() {
  // Neither function uses the text it is handed, so the same sort order is read and written
  // whatever is passed there.
  return EigenBron([](const QString&) { return QVariant(GetCommon_Sales_SortArticlesNr()); },
                   [](const QVariant& waarde, const QString&) {
                     InstellingNrOpslaanInt(tInstellingNr::Common_Sales_SortArticles, QString(), waarde.toInt());
                   });
}

class TInstellingenVerkoopInkoop : public TInstellingenPagina {
 public:
  // Builds all pages at once, because DialoogTonen relies on their lists: it uses betaaltermijn_
  // without testing it, so PaginaVerkopenInvoer must have run by then.
  explicit TInstellingenVerkoopInkoop(TInstellingenOmgeving& omgeving) : TInstellingenPagina(omgeving) {
    PaginaVerkopen();
    PaginaVerkopenInvoer();
    PaginaVerkopenUitvoer();
    PaginaInkopen();
    PaginaInkopenInvoer();
  }

  // Refills the lists at each show. Without a connection it returns early and the lists keep the
  // rows they had.
  void DialoogTonen() override {
    // Statuses and terms may have changed since the last show; the data
    // module's tables are closed while the window shows, so the lists read
    // the tables themselves.
    if (!DataMod_Ord || !DataMod_Ord->EDBDatabase.Connected())
      return;
    TDbDatabase& db = DataMod_Ord->EDBDatabase;
    // Read once and shared by the five status lists, so they all offer the same rows and the table
    // is queried a single time.
    const QList<rLookupRij> statussen = StatusRijen(db);
    for (TLookupCombo* lijst : statusLijsten_)
      LookupVullen(*lijst, statussen);
    LookupVullen(*betaaltermijn_, BetalingstermijnRijen(db));
  }

 private:
  void PaginaVerkopen() {
    QVBoxLayout* kolom = NieuwePagina(500);
    // The stored number selects a choice by its place, so reordering these texts would change the
    // meaning of values already stored.
    TRadioGroup* sorteren = PaginaKeuzes(kolom, QStringLiteral("In verkoopdocumenten artikelen sorteren op..."),
                                         {QStringLiteral("Omschrijving"), QStringLiteral("Volgorde van invoer"),
                                          QStringLiteral("Positie"), QStringLiteral("Locatie")},
                                         QStringLiteral("Common_Sales_SortArticles"));
    TRadioGroup* online =
        PaginaKeuzes(kolom, QStringLiteral("Online bestellingen verwerken als"),
                     {QStringLiteral("Offerte"), QStringLiteral("Bestelling"), QStringLiteral("Vervallen")},
                     QStringLiteral("Common_Sales_WebshopOrderAs"));
    QVBoxLayout* functies = nullptr;
    Groep(kolom, QStringLiteral("Functionaliteit in venster Verkopen"), &functies);
    // Qt takes a single "&" in a caption as the mark of a shortcut key; doubled, it shows as one
    // "&".
    QCheckBox* exporteren =
        PaginaVinkje(functies, QStringLiteral("Mogelijkheid tot selecteren && exporteren van verkopen"),
                     QStringLiteral("Sales_Common_ExportSales"));
    QVBoxLayout* extra = nullptr;
    Groep(kolom, QStringLiteral("Extra"), &extra);
    QCheckBox* extraDocs =
        PaginaVinkje(extra, QStringLiteral("Extra verkoopdocumenten gebruiken"), QStringLiteral("CM_UseExtraDocs"));
    QCheckBox* geenKoppen =
        PaginaVinkje(extra, QStringLiteral("Geen kolomhoofden meegeven aan CSV-exportbestanden van verkopen"),
                     QStringLiteral("Orders_NoHeadersCSVExportSales"));
    QCheckBox* tijdHandmatig =
        PaginaVinkje(extra, QStringLiteral("Tijdnotatie in naam van handmatig aangemaakte exportbestand van verkopen"),
                     QStringLiteral("Orders_TimeStampInFilenameManualSalesExport"));
    QCheckBox* tijdAutomatisch = PaginaVinkje(
        extra, QStringLiteral("Tijdnotatie in naam van automatisch aangemaakte exportbestand van verkopen"),
        QStringLiteral("Orders_TimeStampInFilenameAutomaticSalesExport"));
    // A control is tied to its setting by its entry here, so a box added to the page needs one as
    // well. The sort order has a source of its own because it is read and written along different
    // routes.
    Binden({
        {sorteren, SorteringBron()},
        {online, BR_ACCESSOR(Common_Sales_WebshopOrderAs)},
        {exporteren, Nummer(tInstellingNr::Sales_Common_ExportSales, false)},
        {extraDocs, BR_ACCESSOR(CM_UseExtraDocs)},
        {geenKoppen, BR_ACCESSOR(Orders_NoHeadersCSVExportSales)},
        {tijdHandmatig, BR_ACCESSOR(Orders_TimeStampInFilenameManualSalesExport)},
        {tijdAutomatisch, BR_ACCESSOR(Orders_TimeStampInFilenameAutomaticSalesExport)},
    });
  }

  void PaginaVerkopenInvoer() {
    QVBoxLayout* kolom = NieuwePagina(510);
    QVBoxLayout* termijn = nullptr;
    Groep(kolom, QStringLiteral("Standaard betaaltermijn"), &termijn);
    // Kept in a member because DialoogTonen fills it at each show; here it is still empty.
    betaaltermijn_ = Lookup(QStringLiteral("Common_StdPaymentTerm"));
    termijn->addWidget(betaaltermijn_);
    QVBoxLayout* uitvoeren = nullptr;
    Groep(kolom, QStringLiteral("Verkoophandelingen uitvoeren"), &uitvoeren);
    QCheckBox* opNul = PaginaVinkje(uitvoeren, QStringLiteral("Aantallen voor invoer op nul zetten"),
                                    QStringLiteral("Common_AmountNullOnInput"));
    Binden({
        // A list with nothing chosen keeps the stored term.
        {betaaltermijn_, BR_ACCESSOR(Common_StdPaymentTerm), brAlleenBijKeuze},
        {opNul, BR_ACCESSOR(Common_AmountNullOnInput)},
    });
  }

  // A status list with its caption and, for the document lists, the button
  // that clears it.
  TLookupCombo* StatusRij(QFormLayout* form, const QString& label, const QString& sleutel, bool wisbaar) {
    TLookupCombo* lijst = Lookup(sleutel);
    // Being in this collection is what gets the list its rows in DialoogTonen; a status list made
    // without StatusRij would stay empty.
    statusLijsten_.append(lijst);
    auto* rij = new QHBoxLayout;
    rij->addWidget(lijst, 1);
    if (wisbaar) {
      QPushButton* wissen =
          PaginaKnop(QStringLiteral("Verwijderen"), QStringLiteral("Button_") + sleutel + "_Verwijderen");
      // The list is the receiver, so the connection ends with either widget and the page itself is
      // not involved.
      QObject::connect(wissen, &QPushButton::clicked, lijst, &TLookupCombo::Wissen);
      rij->addWidget(wissen);
    }
    form->addRow(label, rij);
    return lijst;
  }

  void PaginaVerkopenUitvoer() {
    QVBoxLayout* kolom = NieuwePagina(520);
    QVBoxLayout* uitvinken = nullptr;
    Groep(kolom, QStringLiteral("Optie \"Nog behandelen\" automatisch uitvinken bij"), &uitvinken);
    QCheckBox* leeg = PaginaVinkje(uitvinken, QStringLiteral("...volledig gefactureerde verkoophandelingen"),
                                   QStringLiteral("Sales_Common_AutomaticInProcesOffOnEmptySales"));
    QCheckBox* kassa =
        PaginaVinkje(uitvinken, QStringLiteral("...volledig afgehandelde/gefactureerde kassahandelingen"),
                     QStringLiteral("Sales_Common_AutomaticInProcesOffOnEmptyPOSSales"));

    auto* leegStatus = new QGroupBox(QStringLiteral("Status toekennen aan volledig gefactureerde verkoophandelingen"));
    leegStatus->setObjectName(QStringLiteral("Group_Sales_Common_AutomaticStateOnEmptySales"));
    // The tick on the box is itself the setting, bound below. Qt disables the contents of an
    // unticked box, so the list and the button inside can be used only while it is ticked.
    leegStatus->setCheckable(true);
    auto* leegForm = new QFormLayout(leegStatus);
    // Gets no clear button, in keeping with its brAlleenBijKeuze binding: an empty list leaves the
    // stored status as it is, so clearing it would have no effect.
    TLookupCombo* leegLijst =
        StatusRij(leegForm, QStringLiteral("Status:"), QStringLiteral("Sales_Common_StateOnEmptySales"), false);
    QPushButton* toekennen = PaginaKnop(QStringLiteral("Toekennen aan bestaande handelingen"),
                                        QStringLiteral("Button_ToekennenAanBestaande"));
    // The empty label puts the button in the field column, directly under the status list.
    leegForm->addRow(QString(), toekennen);
    QObject::connect(toekennen, &QPushButton::clicked, toekennen, [this] { ToekennenClick(); });
    kolom->addWidget(leegStatus);

    auto* documentStatus = new QGroupBox(QStringLiteral("Status toekennen bij het genereren van een verkoopdocument"));
    documentStatus->setObjectName(QStringLiteral("Group_Sales_Common_Orders_StateSet"));
    // One tick governs the four lists below. Unticking disables them but does not change the
    // status each one holds.
    documentStatus->setCheckable(true);
    auto* documentForm = new QFormLayout(documentStatus);
    // This list and the next three can be emptied, because a document type may well leave the
    // status of a handling alone.
    TLookupCombo* bevestiging = StatusRij(documentForm, QStringLiteral("Orderbevestiging:"),
                                          QStringLiteral("Sales_Common_StateOnConfirmation"), true);
    TLookupCombo* picklijst =
        StatusRij(documentForm, QStringLiteral("Picklijst:"), QStringLiteral("Sales_Common_StateOnSaleslist"), true);
    TLookupCombo* afleveringsbon = StatusRij(documentForm, QStringLiteral("Afleveringsbon:"),
                                             QStringLiteral("Sales_Common_StateOnDeliverynote"), true);
    TLookupCombo* factuur =
        StatusRij(documentForm, QStringLiteral("Factuur:"), QStringLiteral("Sales_Common_StateOnInvoice"), true);
    kolom->addWidget(documentStatus);

    QVBoxLayout* korting = nullptr;
    Groep(kolom, QStringLiteral("Kortingsvormen in backoffice"), &korting);
    // The choices go into the inner layout of the surrounding box, so this group of choices sits
    // inside the titled one.
    TRadioGroup* kortingBasis = PaginaKeuzes(
        korting, QStringLiteral("Kortingsvormen op basis van..."),
        {QStringLiteral("Verkoopprijs (basis)"), QStringLiteral("Verkoopprijs inclusief standaard kortingen"),
         QStringLiteral("Speciale prijs (klantspecifiek)")},
        QStringLiteral("Sales_Common_DiscountFormBasedOn"));
    QVBoxLayout* media = nullptr;
    Groep(kolom, QStringLiteral("Genereren van artikel Mediablokken als invoegvelden"), &media);
    TRadioGroup* mediaDocs = PaginaKeuzes(media, QStringLiteral("Documenten"),
                                          {QStringLiteral("Prijsoffertes"), QStringLiteral("Alle verkoopdocumenten"),
                                           QStringLiteral("Geen enkel verkoopdocument")},
                                          QStringLiteral("Sales_Common_GenerateMediablocks"));

    // The status lists are bound in two ways. For the document lists, bound with brLeegMin1, being
    // empty is a choice that has to be saved; for the list of fully invoiced handlings it means
    // that nothing was chosen and the stored status stays.
    Binden({
        {leeg, BR_ACCESSOR(Sales_Common_AutomaticInProcesOffOnEmptySales)},
        // Its default is the stored value of the box above: the store's
        // getter knows.
        {kassa, BR_ACCESSOR(Sales_Common_AutomaticInProcesOffOnEmptyPOSSales)},
        {leegStatus, BR_ACCESSOR(Sales_Common_AutomaticStateOnEmptySales)},
        {leegLijst, BR_ACCESSOR(Sales_Common_StateOnEmptySales), brAlleenBijKeuze},
        {documentStatus, BR_ACCESSOR(Sales_Common_Orders_StateSet)},
        {bevestiging, BR_ACCESSOR(Sales_Common_StateOnConfirmation), brLeegMin1},
        {picklijst, BR_ACCESSOR(Sales_Common_StateOnSaleslist), brLeegMin1},
        {afleveringsbon, BR_ACCESSOR(Sales_Common_StateOnDeliverynote), brLeegMin1},
        {factuur, BR_ACCESSOR(Sales_Common_StateOnInvoice), brLeegMin1},
        {kortingBasis, BR_ACCESSOR(Sales_Common_DiscountFormBasedOn)},
        {mediaDocs, Nummer(tInstellingNr::Sales_Common_GenerateMediablocks, 0)},
    });
  }

  void PaginaInkopen() {
    QVBoxLayout* kolom = NieuwePagina(400);
    QCheckBox* voorraad = PaginaVinkje(
        kolom,
        QStringLiteral("Technische voorraad niet automatisch bijwerken bij het afdrukken van een Lijst van bestelling"),
        QStringLiteral("Purchase_DisableAutoChangeStock"));
    // Both the caption and the setting are phrased in the negative, so the tick is bound without
    // being turned round: ticked means that printing the list leaves the technical stock alone.
    Binden({{voorraad, BR_ACCESSOR(Purchase_DisableAutoChangeStock)}});
  }

  void PaginaInkopenInvoer() {
    QVBoxLayout* kolom = NieuwePagina(410);
    QVBoxLayout* uitvoeren = nullptr;
    Groep(kolom, QStringLiteral("Inkoophandelingen uitvoeren"), &uitvoeren);
    // Carries the same caption as the box on the sales input page but belongs to a setting of its
    // own, so the two can differ.
    QCheckBox* opNul = PaginaVinkje(uitvoeren, QStringLiteral("Aantallen voor invoer op nul zetten"),
                                    QStringLiteral("Common_Purchase_AmountNullOnInput"));
    Binden({{opNul, BR_ACCESSOR(Common_Purchase_AmountNullOnInput)}});
  }

  void ToekennenClick() {
    // Does nothing while the window is still loading its values or when there is no open database.
    if (Omgeving().Loading() || !DataMod_Ord || !DataMod_Ord->EDBDatabase.Connected())
      return;
    try {
      // Works from the settings as the getters report them and is not given what the controls show
      // now. The number of changed handlings it returns is not used here.
      LegeVerkoophandelingenStatusToekennen(DataMod_Ord->EDBDatabase);
    } catch (...) {
      // The error is handled here because Qt does not support exceptions that leave a slot and
      // pass through its event loop.
      ApplicationException(std::current_exception());
    }
  }

  TLookupCombo* betaaltermijn_ = nullptr;
  // Filled by StatusRij while the pages are built and only walked afterwards. The widgets belong
  // to their Qt parents, not to this collection.
  QList<TLookupCombo*> statusLijsten_;
};

}  // namespace

// The page class stays in the unnamed namespace, so this function is how other code gets one; the
// caller owns the result.
std::unique_ptr<TInstellingenPagina> MaakInstellingenVerkoopInkoop(TInstellingenOmgeving& omgeving) {
  return std::make_unique<TInstellingenVerkoopInkoop>(omgeving);
}

}  // namespace brevanto
