/*
 * Runs the modal windows of sales, purchases and stock behind plain functions, so a caller needs
 * neither the window's class nor its owner. A built window goes to RunDialog with the global that
 * holds its one instance, and the dialog's result comes back as the function's own. The carry-out
 * window takes two steps instead, CreateDialogForm and ShowDialogModal, because its document kind
 * must be set between them. Functions that call BR_NOT_BUILT_YET name themselves to it and then,
 * where they return a value, give the one that means nothing was chosen: 0, or "-1" for the
 * article picker.
 */
#include "sales/U_VerkoopVensters.h"

#include "data/datamodule/MBTable.h"
#include "data/datamodule/U_DataMod_Ord.h"
#include "foundation/U_FormRunner.h"
#include "foundation/U_NotBuiltYet.h"
#include "sales/D_Factuurzoeken.h"
#include "sales/D_Telebanking.h"
#include "sales/D_VerkoophandelingUitvoeren.h"
#include "sales/D_Voorwaarden.h"
#include "sales/stock/D_InkomendeGoederenRegistreren.h"
#include "sales/stock/D_Locaties.h"
#include "sales/stock/D_Voorraadverplaatsen.h"

namespace brevanto {

QDialog* VerkoophandelingDialoog = nullptr;
QDialog* Inkoophandelingen2Dialoog = nullptr;
QDialog* InkomendeGoederenRegistrerenDialoog = nullptr;
rVerkoopOpenVerzoek VerkoophandelingOpenVerzoek;

int TNTParcelwareVervoerder = 0;
int ReferentienummerZoekSoort = 0;
QDialog* LocatieDialoog2 = nullptr;

int TBestelhistorie_Dialoog2() {
  BR_NOT_BUILT_YET("TBestelhistorie_Dialoog2");
  return 0;
}

// The global itself goes to RunDialog. With freeAfter true the form is released after closing, so
// nothing typed in it carries over to the next showing; the tag 0 has no meaning for this window
// here.
int TBetalingstermijnenDialoog() {
  return RunDialog(BetalingstermijnenDialoog, /*freeAfter=*/true, /*tag=*/0);
}

// The window's one instance (its class shares the runner's name).
class TFactuurzoekenDialoog* FactuurzoekenDialoog = nullptr;

// Inside this function the bare name TFactuurzoekenDialoog means the function, which hides the
// class of that name. The class keyword in the new expression reaches the type; without it the
// line does not compile. The other runners that share a name with their class do the same.
int TFactuurzoekenDialoog() {
  return RunDialog(
      FormSlot(FactuurzoekenDialoog), [](QWidget* owner) -> QDialog* { return new class TFactuurzoekenDialoog(owner); },
      /*freeAfter=*/true,
      /*tag=*/0);
}

// The main-locations window's one instance (its class shares the runner's
// name).
class THoofdlocatieDialoog* HoofdlocatieDialoog = nullptr;

int THoofdlocatieDialoog() {
  return RunDialog(HoofdlocatieDialoog, /*freeAfter=*/true, /*tag=*/0);
}

int TInkomendeGoederenRegistrerenDialoog() {
  // The main window's command reads the global to know the window is open.
  const rFormSlot slot{[]() -> QDialog* { return InkomendeGoederenRegistrerenDialoog; },
                       [](QDialog* form) { InkomendeGoederenRegistrerenDialoog = form; }};
  // Both lambdas of the slot capture nothing and work on the global itself, so a pointer read
  // through the slot is the current one and not a copy from the moment the slot was made.
  return RunDialog(
      slot, [](QWidget* owner) -> QDialog* { return new class TInkomendeGoederenRegistrerenDialoog(owner); }, true, 0);
}

// The window's one instance (its class shares the runner's name).
class TVoorraadverplaatsenDialoog* VoorraadverplaatsenDialoog = nullptr;

// cTag travels to the form and tells it what to move. The refresh afterwards does not look at the
// result, so the rows are read anew after a cancel as well; it is skipped when the data module or
// its stock table is missing or the table is closed.
int TVoorraadverplaatsenDialoog(int cTag) {
  const int resultaat = RunDialog(VoorraadverplaatsenDialoog, /*freeAfter=*/true, cTag);
  // The stock rows the caller shows moved.
  if (DataMod_Ord && DataMod_Ord->artikelvoorraad_Table && DataMod_Ord->artikelvoorraad_Table->Active())
    DataMod_Ord->artikelvoorraad_Table->Refresh();
  // Kept from before the refresh, so the caller gets the window's own result.
  return resultaat;
}

int TInkoopOntvangstenRegistrerenDialoog() {
  BR_NOT_BUILT_YET("TInkoopOntvangstenRegistrerenDialoog");
  return 0;
}

int TInkoophandelingen2Dialoog() {
  BR_NOT_BUILT_YET("TInkoophandelingen2Dialoog");
  return 0;
}

int TInkoopprijsBerekenenDialoog() {
  BR_NOT_BUILT_YET("TInkoopprijsBerekenenDialoog");
  return 0;
}

int TInkopenBestellenCorrectieDialoog() {
  BR_NOT_BUILT_YET("TInkopenBestellenCorrectieDialoog");
  return 0;
}

int TLeveringsvoorwaardenDialoog() {
  return RunDialog(LeveringsvoorwaardenDialoog, /*freeAfter=*/true, /*tag=*/0);
}

int TLocatieDialoog2() {
  // LocatieDialoog2 holds the window while it exists: the main window's
  // label commands print the locations selected in it.
  return RunDialog(
      FormSlot(LocatieDialoog2), [](QWidget* owner) -> QDialog* { return new class TLocatieDialoog2(owner); },
      /*freeAfter=*/true, /*tag=*/0);
}

int TOrderPatternsDialoog() {
  BR_NOT_BUILT_YET("TOrderPatternsDialoog");
  return 0;
}

int TOverzichtAffiliateComissieDialoog() {
  BR_NOT_BUILT_YET("TOverzichtAffiliateComissieDialoog");
  return 0;
}

int TStatus_Dialoog() {
  BR_NOT_BUILT_YET("TStatus_Dialoog");
  return 0;
}

int TStockTurnoverDialog() {
  BR_NOT_BUILT_YET("TStockTurnoverDialog");
  return 0;
}

// The window's one instance (its class shares the runner's name).
class TTelebankingDialoog* TelebankingDialoog = nullptr;

int TTelebankingDialoog() {
  return RunDialog(
      FormSlot(TelebankingDialoog), [](QWidget* owner) -> QDialog* { return new class TTelebankingDialoog(owner); },
      /*freeAfter=*/true, /*tag=*/0);
}

int TVerkoophandelingDialoog() {
  BR_NOT_BUILT_YET("TVerkoophandelingDialoog");
  return 0;
}

int TVerkoophandelingOverzettenNaarAndereKlant() {
  BR_NOT_BUILT_YET("TVerkoophandelingOverzettenNaarAndereKlant");
  return 0;
}

int TVoorraadInventarisatieDialoog() {
  BR_NOT_BUILT_YET("TVoorraadInventarisatieDialoog");
  return 0;
}

int TVoorraadSituatieDialoog() {
  BR_NOT_BUILT_YET("TVoorraadSituatieDialoog");
  return 0;
}

int TInkoopOrdersGenererenDialoog(tInkoopOGenererenType /*cType*/) {
  BR_NOT_BUILT_YET("TInkoopOrdersGenererenDialoog");
  return 0;
}

int TInkopenBestellenDialoog(tInkopenBestellenMode /*cMode*/) {
  BR_NOT_BUILT_YET("TInkopenBestellenDialoog");
  return 0;
}

int TReferentienummerZoekenDialoog(int /*cZoekSoort*/) {
  BR_NOT_BUILT_YET("TReferentienummerZoekenDialoog");
  return 0;
}

int TTNTParcelwareDialoog(int /*cVervoerder*/) {
  BR_NOT_BUILT_YET("TTNTParcelwareDialoog");
  return 0;
}

// The carry-out window's one instance (its class shares the runner's name).
class TVerkoophandelingUitvoerenDialoog* VerkoophandelingUitvoerenDialoog = nullptr;

// Creates the carry-out window, hands it the document kind and then shows it. Gives 0, the same as
// a cancelled window, when there is no data module, because the window is built on that module's
// connection.
int TVerkoophandelingUitvoerenDialoog(TVerkoopdocumentType cOrderType) {
  if (!DataMod_Ord)
    return 0;
  const rFormSlot slot = FormSlot(VerkoophandelingUitvoerenDialoog);
  CreateDialogForm(
      slot,
      [](QWidget* owner) -> QDialog* {
        // The connection is fetched through the global data module at the moment of creation, so
        // the lambda needs no capture; the check at the top has made sure that the module exists.
        return new class TVerkoophandelingUitvoerenDialoog(DataMod_Ord->EDBDatabase.Connection(), owner);
      },
      /*freeAfter=*/true, /*ownedByApplication=*/false);
  // Creation reports through the global and not through a return value: when it is still null
  // there is no form to set up or show.
  if (!VerkoophandelingUitvoerenDialoog)
    return 0;
  // Must come before the showing. OrderType starts as otFactuur, so a window shown without this
  // step would stand ready for an invoice whatever kind the caller asked for.
  VerkoophandelingUitvoerenDialoog->Run().OrderType = cOrderType;
  return ShowDialogModal(slot, /*freeAfter=*/true);
}

void TStockTurnoverDialog_RefreshStockTurnoverOfPurchases() {
  BR_NOT_BUILT_YET("TStockTurnoverDialog.RefreshStockTurnoverOfPurchases");
}

void TVerkoophandelingDialoog_VulMemData_Status() {
  BR_NOT_BUILT_YET("TVerkoophandelingDialoog.VulMemData_Status");
}

void TVerkoophandelingDialoog_ToonLaatsteFactuurNummer() {
  BR_NOT_BUILT_YET("TVerkoophandelingDialoog.ToonLaatsteFactuurNummer");
}

void BestelpatronenToepassen(const QDate& /*cDatum*/) {
  BR_NOT_BUILT_YET("BestelpatronenToepassen");
}

QString ArtikelSelecteren(tArtikelSelecteremDialoogTypes, bool, bool, int, double) {
  BR_NOT_BUILT_YET("ArtikelSelecteren");
  // A text with a number in it and not an empty one, because "-1" is what callers of the picker
  // read as nothing picked.
  return QStringLiteral("-1");
}

}  // namespace brevanto
