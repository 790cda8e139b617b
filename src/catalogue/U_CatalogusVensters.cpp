#include "catalogue/U_CatalogusVensters.h"

#include "catalogue/D_Afbeeldingbibliotheken.h"
#include "catalogue/D_ArtFreeFieldsDefinition.h"
#include "catalogue/D_Artikelen.h"
#include "catalogue/D_ArtikelgegevensOvernemenInOverigeTalen.h"
#include "catalogue/D_Artikelgroepen2.h"
#include "catalogue/D_Artikeltags.h"
#include "catalogue/D_Attributen.h"
#include "catalogue/D_GewijzigdePrijzen.h"
#include "catalogue/D_Kortingsschemas.h"
#include "catalogue/D_PrijzenWijzigen.h"
#include "catalogue/D_Selectie.h"
#include "catalogue/U_ArtikelenBulk.h"
#include "foundation/U_FormRunner.h"

#include "foundation/U_MessageDialog.h"
#include "foundation/U_NotBuiltYet.h"

namespace brevanto {

QDialog* ArtikelenDialoog = nullptr;

int TAfbeeldingbiblithekenDialoog() {
  return RunDialog(
      FormSlot(AfbeeldingbiblithekenDialoog),
      [](QWidget* owner) -> QDialog* { return new class TAfbeeldingbiblithekenDialoog(owner); },
      /*freeAfter=*/true, /*tag=*/0);
}

int TArtFreeFieldsDefinitionDialoog() {
  return RunDialog(
      FormSlot(ArtFreeFieldsDefinitionDialoog),
      [](QWidget* owner) -> QDialog* { return new class TArtFreeFieldsDefinitionDialoog(owner); },
      /*freeAfter=*/true, /*tag=*/0);
}

int TBudgetinstellenDialoog(const QString&, int) {
  BR_NOT_BUILT_YET("TBudgetinstellenDialoog");
  return 0;
}

int TArtikelbarcodesDialoog() {
  BR_NOT_BUILT_YET("TArtikelbarcodesDialoog");
  return 0;
}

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

int TArtikeloverzichtDialoog() {
  BR_NOT_BUILT_YET("TArtikeloverzichtDialoog");
  return 0;
}

int TArtikelreviewsDialoog() {
  BR_NOT_BUILT_YET("TArtikelreviewsDialoog");
  return 0;
}

int TArtikeltagsDialoog() {
  return RunDialog(
      FormSlot(ArtikeltagsDialoog), [](QWidget* owner) -> QDialog* { return new class TArtikeltagsDialoog(owner); },
      /*freeAfter=*/true, /*tag=*/0);
}

int TAssortimentuitsluitingenDialoog() {
  BR_NOT_BUILT_YET("TAssortimentuitsluitingenDialoog");
  return 0;
}

int TAttributenDialoog() {
  return RunDialog(
      FormSlot(AttributenDialoog), [](QWidget* owner) -> QDialog* { return new class TAttributenDialoog(owner); },
      /*freeAfter=*/true, /*tag=*/0);
}

int TBeschikbaarheidDialoog() {
  BR_NOT_BUILT_YET("TBeschikbaarheidDialoog");
  return 0;
}

int TBezorgtermijnenDialoog() {
  BR_NOT_BUILT_YET("TBezorgtermijnenDialoog");
  return 0;
}

int TEcoTaxesDialoog() {
  BR_NOT_BUILT_YET("TEcoTaxesDialoog");
  return 0;
}

int TFabrikantenDialoog() {
  BR_NOT_BUILT_YET("TFabrikantenDialoog");
  return 0;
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
  BR_NOT_BUILT_YET("TPrijssoortDialoog");
  return 0;
}

int TPrijssoortartgrpuitlsuiten_Dialoog() {
  BR_NOT_BUILT_YET("TPrijssoortartgrpuitlsuiten_Dialoog");
  return 0;
}

int TPrijzenWijzigenDialoog() {
  return RunDialog(
      FormSlot(PrijzenWijzigenDialoog),
      [](QWidget* owner) -> QDialog* { return new class TPrijzenWijzigenDialoog(owner); },
      /*freeAfter=*/true, /*tag=*/0);
}

int TPromotieGenererenDialoog() {
  BR_NOT_BUILT_YET("TPromotieGenererenDialoog");
  return 0;
}

int TStandaardmatenDialoog() {
  BR_NOT_BUILT_YET("TStandaardmatenDialoog");
  return 0;
}

int Tkel_Ingredientenbieb_Dialoog() {
  BR_NOT_BUILT_YET("Tkel_Ingredientenbieb_Dialoog");
  return 0;
}

int Tkel_Menu_Dialoog() {
  BR_NOT_BUILT_YET("Tkel_Menu_Dialoog");
  return 0;
}

int Tkel_alternativelabels_Dialoog() {
  BR_NOT_BUILT_YET("Tkel_alternativelabels_Dialoog");
  return 0;
}

int Tkel_bulkmaaltijden_Dialoog() {
  BR_NOT_BUILT_YET("Tkel_bulkmaaltijden_Dialoog");
  return 0;
}

int Tkel_gangtypes_Dialoog() {
  BR_NOT_BUILT_YET("Tkel_gangtypes_Dialoog");
  return 0;
}

int Tkel_menuartikelen_Dialoog() {
  BR_NOT_BUILT_YET("Tkel_menuartikelen_Dialoog");
  return 0;
}

int Tkel_onderdeellabels_Dialoog() {
  BR_NOT_BUILT_YET("Tkel_onderdeellabels_Dialoog");
  return 0;
}

int TOptieAfbeeldingenToevoegenDialoog() {
  return RunDialog(
      FormSlot(OptieAfbeeldingenToevoegenDialoog),
      [](QWidget* owner) -> QDialog* { return new class TOptieAfbeeldingenToevoegenDialoog(owner); },
      /*freeAfter=*/true, /*tag=*/0);
}

int TSelectieDialoog(int modus) {
  return SelectieTonen(static_cast<tSelectieDialoogType>(modus));
}

int TSpecialePrijzenWijzigenDialoog() {
  BR_NOT_BUILT_YET("TSpecialePrijzenWijzigenDialoog");
  return kMrCancel;
}

int TExtraheffingenWijzigenDialoog() {
  BR_NOT_BUILT_YET("TExtraheffingenWijzigenDialoog");
  return kMrCancel;
}

int TCombinatieartikelWijzigenDialoog() {
  BR_NOT_BUILT_YET("TCombinatieartikelWijzigenDialoog");
  return kMrCancel;
}

int TArtikelSamengesteldDeelleveringDialoog() {
  BR_NOT_BUILT_YET("TArtikelSamengesteldDeelleveringDialoog");
  return kMrCancel;
}

void ArtikelenBulkWijzigen(int soort, const QList<int>& artikelen) {
  ArtikelenBulkVlagWijzigen(soort, artikelen);
}

void ArtikelMargesBepalen(const QList<int>& /*artikelen*/) {
  // The margins are those of every article, whatever the grid selects.
  ArtikelMargesBepalenUitvoeren();
}

void TArtikelenDialoog_ArtikelenVrijeVeldenTonen() {
  if (auto* venster = qobject_cast<class TArtikelenDialoog*>(ArtikelenDialoog))
    venster->ArtikelenVrijeVeldenTonen();
}

void TArtikelenDialoog_GroepNodeSelecteren() {
  if (auto* venster = qobject_cast<class TArtikelenDialoog*>(ArtikelenDialoog))
    venster->GroepNodeSelecteren();
}

}  // namespace brevanto
