/*
 * Offers the catalogue's windows and a few of its article commands as plain functions. Apart from
 * TSelectieDialoog, each window function gives RunDialog a slot, a lambda that makes the dialog
 * for an owner, a choice to free it afterwards and a tag, and returns RunDialog's result. Only the
 * articles window is kept after closing; its pointer, ArtikelenDialoog, is shared with the two
 * functions at the end, which call into that window when it exists.
 */
#include "catalogue/U_CatalogusVensters.h"

#include "catalogue/D_Afbeeldingbibliotheken.h"
#include "catalogue/D_ArtFreeFieldsDefinition.h"
#include "catalogue/D_ArtikelSamengesteldDeellevering.h"
#include "catalogue/D_Artikelen.h"
#include "catalogue/D_ArtikelgegevensOvernemenInOverigeTalen.h"
#include "catalogue/D_Artikelgroepen2.h"
#include "catalogue/D_Artikeloverzicht.h"
#include "catalogue/D_Artikelreviews.h"
#include "catalogue/D_Artikeltags.h"
#include "catalogue/D_Attributen.h"
#include "catalogue/D_Budgetinstellen.h"
#include "catalogue/D_CatalogusReferentielijsten.h"
#include "catalogue/D_CombinatieartikelWijzigen.h"
#include "catalogue/D_ExtraheffingenWijzigen.h"
#include "catalogue/D_GewijzigdePrijzen.h"
#include "catalogue/D_KelBulkmaaltijden.h"
#include "catalogue/D_KelIngredientenbieb.h"
#include "catalogue/D_KelLijsten.h"
#include "catalogue/D_KelMenu.h"
#include "catalogue/D_KelMenuartikelen.h"
#include "catalogue/D_Kortingsschemas.h"
#include "catalogue/D_PrijzenWijzigen.h"
#include "catalogue/D_PromotieGenereren.h"
#include "catalogue/D_Selectie.h"
#include "catalogue/D_SpecialePrijzenWijzigen.h"
#include "catalogue/U_ArtikelenBulk.h"
#include "foundation/U_FormRunner.h"

#include "foundation/U_MessageDialog.h"
#include "foundation/U_NotBuiltYet.h"

namespace brevanto {

// Null until the articles window has been made. Its type is QDialog, so code that needs the
// window's own methods has to cast it and allow for null.
QDialog* ArtikelenDialoog = nullptr;

// The function has the same name as the dialog class and hides it in this namespace. The word
// "class" after new is therefore needed, here and in the functions below; without it the name
// means the function and the line does not compile.
int TAfbeeldingbiblithekenDialoog() {
  return RunDialog(
      FormSlot(AfbeeldingbiblithekenDialoog),
      [](QWidget* owner) -> QDialog* { return new class TAfbeeldingbiblithekenDialoog(owner); },
      /*freeAfter=*/true, /*tag=*/0);
}

// With freeAfter true the next call constructs a new dialog, so what the user left in the fields
// of the window does not carry over. Anything that must survive has to be kept outside the dialog
// object.
int TArtFreeFieldsDefinitionDialoog() {
  return RunDialog(
      FormSlot(ArtFreeFieldsDefinitionDialoog),
      [](QWidget* owner) -> QDialog* { return new class TArtFreeFieldsDefinitionDialoog(owner); },
      /*freeAfter=*/true, /*tag=*/0);
}

// The maker gets only the owner, so the two arguments travel through globals. They must be set
// before RunDialog, as the dialog is made inside that call, and they keep their values until the
// next call overwrites them.
int TBudgetinstellenDialoog(const QString& inlognaam, int multishop) {
  BudgetInlognaam = inlognaam;
  BudgetMultishop = multishop;
  return RunDialog(
      FormSlot(BudgetinstellenDialoog),
      [](QWidget* owner) -> QDialog* { return new class TBudgetinstellenDialoog(owner); },
      /*freeAfter=*/true, /*tag=*/0);
}

// Slot and class belong together as a pair: when a function like this one is copied for a new
// window, the function name, the slot and the class must all change, or two windows would share
// one slot.
int TArtikelbarcodesDialoog() {
  return RunDialog(
      FormSlot(ArtikelbarcodesDialoog),
      [](QWidget* owner) -> QDialog* { return new class TArtikelbarcodesDialoog(owner); },
      /*freeAfter=*/true, /*tag=*/0);
}

// The only call with freeAfter false. The functions at the end depend on it: they reach the window
// through ArtikelenDialoog, also while it is closed, and freeing it after each use would leave
// them nothing to act on.
int TArtikelenDialoog() {
  // The one window the command keeps: made on first use, kept alive after
  // closing, freed when the administration closes.
  return RunDialog(
      FormSlot(ArtikelenDialoog), [](QWidget* owner) -> QDialog* { return new class TArtikelenDialoog(owner); },
      /*freeAfter=*/false, /*tag=*/0);
}

int TArtikelgegevensOvernemenInOverigeTalenDialoog() {
  return RunDialog(
      FormSlot(ArtikelgegevensOvernemenInOverigeTalenDialoog),
      [](QWidget* owner) -> QDialog* { return new class TArtikelgegevensOvernemenInOverigeTalenDialoog(owner); },
      /*freeAfter=*/true, /*tag=*/0);
}

int TArtikelgroepen2Dialoog() {
  return RunDialog(
      FormSlot(Artikelgroepen2Dialoog),
      [](QWidget* owner) -> QDialog* { return new class TArtikelgroepen2Dialoog(owner); },
      /*freeAfter=*/true, /*tag=*/0);
}

// The only window here that gets a tag other than 0. The constructor still receives just the
// owner, so the article cannot be used as a constructor argument. As 0 stands for no article,
// callers with an article in hand must pass its real number.
int TArtikeloverzichtDialoog(int artikel) {
  // The article goes as the window's tag; 0 opens it empty.
  return RunDialog(
      FormSlot(ArtikeloverzichtDialoog),
      [](QWidget* owner) -> QDialog* { return new class TArtikeloverzichtDialoog(owner); },
      /*freeAfter=*/true, artikel);
}

int TArtikelreviewsDialoog() {
  return RunDialog(
      FormSlot(ArtikelreviewsDialoog),
      [](QWidget* owner) -> QDialog* { return new class TArtikelreviewsDialoog(owner); },
      /*freeAfter=*/true, /*tag=*/0);
}

int TArtikeltagsDialoog() {
  return RunDialog(
      FormSlot(ArtikeltagsDialoog), [](QWidget* owner) -> QDialog* { return new class TArtikeltagsDialoog(owner); },
      /*freeAfter=*/true, /*tag=*/0);
}

int TAssortimentuitsluitingenDialoog() {
  return RunDialog(
      FormSlot(AssortimentuitsluitingenDialoog),
      [](QWidget* owner) -> QDialog* { return new class TAssortimentuitsluitingenDialoog(owner); },
      /*freeAfter=*/true, /*tag=*/0);
}

int TAttributenDialoog() {
  return RunDialog(
      FormSlot(AttributenDialoog), [](QWidget* owner) -> QDialog* { return new class TAttributenDialoog(owner); },
      /*freeAfter=*/true, /*tag=*/0);
}

int TBeschikbaarheidDialoog() {
  return RunDialog(
      FormSlot(BeschikbaarheidDialoog),
      [](QWidget* owner) -> QDialog* { return new class TBeschikbaarheidDialoog(owner); },
      /*freeAfter=*/true, /*tag=*/0);
}

int TBezorgtermijnenDialoog() {
  return RunDialog(
      FormSlot(BezorgtermijnenDialoog),
      [](QWidget* owner) -> QDialog* { return new class TBezorgtermijnenDialoog(owner); },
      /*freeAfter=*/true, /*tag=*/0);
}

int TEcoTaxesDialoog() {
  return RunDialog(
      FormSlot(EcoTaxesDialoog), [](QWidget* owner) -> QDialog* { return new class TEcoTaxesDialoog(owner); },
      /*freeAfter=*/true, /*tag=*/0);
}

int TFabrikantenDialoog() {
  return RunDialog(
      FormSlot(FabrikantenDialoog), [](QWidget* owner) -> QDialog* { return new class TFabrikantenDialoog(owner); },
      /*freeAfter=*/true, /*tag=*/0);
}

int TGewijzigdePrijzenDialoog() {
  return RunDialog(
      FormSlot(GewijzigdePrijzenDialoog),
      [](QWidget* owner) -> QDialog* { return new class TGewijzigdePrijzenDialoog(owner); },
      /*freeAfter=*/true, /*tag=*/0);
}

int TKortingschemasDialoog() {
  return RunDialog(
      FormSlot(KortingschemasDialoog),
      [](QWidget* owner) -> QDialog* { return new class TKortingschemasDialoog(owner); },
      /*freeAfter=*/true, /*tag=*/0);
}

int TPrijssoortDialoog() {
  return RunDialog(
      FormSlot(PrijssoortDialoog), [](QWidget* owner) -> QDialog* { return new class TPrijssoortDialoog(owner); },
      /*freeAfter=*/true, /*tag=*/0);
}

int TPrijssoortartgrpuitlsuiten_Dialoog() {
  return RunDialog(
      FormSlot(Prijssoortartgrpuitlsuiten_Dialoog),
      [](QWidget* owner) -> QDialog* { return new class TPrijssoortartgrpuitlsuiten_Dialoog(owner); },
      /*freeAfter=*/true, /*tag=*/0);
}

int TPrijzenWijzigenDialoog() {
  return RunDialog(
      FormSlot(PrijzenWijzigenDialoog),
      [](QWidget* owner) -> QDialog* { return new class TPrijzenWijzigenDialoog(owner); },
      /*freeAfter=*/true, /*tag=*/0);
}

int TPromotieGenererenDialoog() {
  return RunDialog(
      FormSlot(PromotieGenererenDialoog),
      [](QWidget* owner) -> QDialog* { return new class TPromotieGenererenDialoog(owner); },
      /*freeAfter=*/true, /*tag=*/0);
}

int TStandaardmatenDialoog() {
  return RunDialog(
      FormSlot(StandaardmatenDialoog),
      [](QWidget* owner) -> QDialog* { return new class TStandaardmatenDialoog(owner); },
      /*freeAfter=*/true, /*tag=*/0);
}

int Tkel_Ingredientenbieb_Dialoog() {
  return RunDialog(
      FormSlot(kel_Ingredientenbieb_Dialoog),
      [](QWidget* owner) -> QDialog* { return new class Tkel_Ingredientenbieb_Dialoog(owner); },
      /*freeAfter=*/true, /*tag=*/0);
}

int Tkel_Menu_Dialoog() {
  return RunDialog(
      FormSlot(kel_Menu_Dialoog), [](QWidget* owner) -> QDialog* { return new class Tkel_Menu_Dialoog(owner); },
      /*freeAfter=*/true, /*tag=*/0);
}

int Tkel_alternativelabels_Dialoog() {
  return RunDialog(
      FormSlot(kel_alternativelabels_Dialoog),
      [](QWidget* owner) -> QDialog* { return new class Tkel_alternativelabels_Dialoog(owner); },
      /*freeAfter=*/true, /*tag=*/0);
}

// Opens the window and nothing more. Reading and writing a menu plan is a separate call,
// BulkmaaltijdenImporterenUitBestand, which brings its own file dialog, progress window and
// transaction.
int Tkel_bulkmaaltijden_Dialoog() {
  return RunDialog(
      FormSlot(kel_bulkmaaltijden_Dialoog),
      [](QWidget* owner) -> QDialog* { return new class Tkel_bulkmaaltijden_Dialoog(owner); },
      /*freeAfter=*/true, /*tag=*/0);
}

int Tkel_gangtypes_Dialoog() {
  return RunDialog(
      FormSlot(kel_gangtypes_Dialoog),
      [](QWidget* owner) -> QDialog* { return new class Tkel_gangtypes_Dialoog(owner); },
      /*freeAfter=*/true, /*tag=*/0);
}

int Tkel_menuartikelen_Dialoog() {
  return RunDialog(
      FormSlot(kel_menuartikelen_Dialoog),
      [](QWidget* owner) -> QDialog* { return new class Tkel_menuartikelen_Dialoog(owner); },
      /*freeAfter=*/true, /*tag=*/0);
}

int Tkel_onderdeellabels_Dialoog() {
  return RunDialog(
      FormSlot(kel_onderdeellabels_Dialoog),
      [](QWidget* owner) -> QDialog* { return new class Tkel_onderdeellabels_Dialoog(owner); },
      /*freeAfter=*/true, /*tag=*/0);
}

int TOptieAfbeeldingenToevoegenDialoog() {
  return RunDialog(
      FormSlot(OptieAfbeeldingenToevoegenDialoog),
      [](QWidget* owner) -> QDialog* { return new class TOptieAfbeeldingenToevoegenDialoog(owner); },
      /*freeAfter=*/true, /*tag=*/0);
}

// Does not go through RunDialog: SelectieTonen handles the window, and its result is returned
// unchanged. The cast checks no range, so modus must be the number of an existing
// tSelectieDialoogType value; renumbering that type changes what callers with a fixed number open.
int TSelectieDialoog(int modus) {
  return SelectieTonen(static_cast<tSelectieDialoogType>(modus));
}

int TSpecialePrijzenWijzigenDialoog() {
  return RunDialog(
      FormSlot(SpecialePrijzenWijzigenDialoog),
      [](QWidget* owner) -> QDialog* { return new class TSpecialePrijzenWijzigenDialoog(owner); },
      /*freeAfter=*/true, /*tag=*/0);
}

int TExtraheffingenWijzigenDialoog() {
  return RunDialog(
      FormSlot(ExtraheffingenWijzigenDialoog),
      [](QWidget* owner) -> QDialog* { return new class TExtraheffingenWijzigenDialoog(owner); },
      /*freeAfter=*/true, /*tag=*/0);
}

int TCombinatieartikelWijzigenDialoog() {
  return RunDialog(
      FormSlot(CombinatieartikelWijzigenDialoog),
      [](QWidget* owner) -> QDialog* { return new class TCombinatieartikelWijzigenDialoog(owner); },
      /*freeAfter=*/true, /*tag=*/0);
}

// Takes no article, and the tag is 0: a caller cannot hand one over here as it can with
// TArtikeloverzichtDialoog.
int TArtikelSamengesteldDeelleveringDialoog() {
  return RunDialog(
      FormSlot(ArtikelSamengesteldDeelleveringDialoog),
      [](QWidget* owner) -> QDialog* { return new class TArtikelSamengesteldDeelleveringDialoog(owner); },
      /*freeAfter=*/true, /*tag=*/0);
}

// Passes the kind and the list on untouched; what an unknown kind or an empty list does is decided
// in ArtikelenBulkVlagWijzigen.
void ArtikelenBulkWijzigen(int soort, const QList<int>& artikelen) {
  ArtikelenBulkVlagWijzigen(soort, artikelen);
}

// The parameter is left unnamed because it is ignored: a call with an empty list does the same
// work as one with three articles. Callers should not expect the work to stay within their
// selection.
void ArtikelMargesBepalen(const QList<int>& /*artikelen*/) {
  // The margins are those of every article, whatever the grid selects.
  ArtikelMargesBepalenUitvoeren();
}

// May be called at any time: as long as the articles window has not been made the pointer is null,
// qobject_cast then gives null too, and nothing happens. A window that was closed but kept still
// gets the call.
void TArtikelenDialoog_ArtikelenVrijeVeldenTonen() {
  if (auto* venster = qobject_cast<class TArtikelenDialoog*>(ArtikelenDialoog))
    venster->ArtikelenVrijeVeldenTonen();
}

// Follows the same route as the function above, so a request made before the window exists is
// dropped and not saved for later; a caller that needs the selection has to repeat it once the
// window is there.
void TArtikelenDialoog_GroepNodeSelecteren() {
  if (auto* venster = qobject_cast<class TArtikelenDialoog*>(ArtikelenDialoog))
    venster->GroepNodeSelecteren();
}

}  // namespace brevanto
