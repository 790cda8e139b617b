/*
 * Holds the catalogue wizard's shared state and the entry points of the shop's set-up windows. The
 * state is a set of plain globals, so every caller sees the same flags, window pointer and
 * selected shop. Each entry point runs BR_NOT_BUILT_YET with its own name and, where it has a
 * result, returns 0.
 */
#include "shopconfig/U_WinkelVensters.h"

#include "foundation/U_NotBuiltYet.h"

namespace brevanto {

// These are globals and not arguments, so a flag that is set stays set for the next wizard run
// until something clears it.
bool WizardCatalogus_NieuweAdministratie = false;
bool WizardCatalogus_LayoutSelecteren = false;
bool WizardCatalogus_ContentPaginas = false;
QDialog* WizardCatalogusDialoog = nullptr;
QString WizardCatalogus_GekozenShopNummer;
QString WizardCatalogus_GekozenShopNaam;

// The 0 equals QDialog::Rejected, so a caller that compares the result with QDialog::Accepted goes
// on as after a cancel.
int TBetalingswijzenDialoog() {
  BR_NOT_BUILT_YET("TBetalingswijzenDialoog");
  return 0;
}

int TBezorgvormen2Dialoog() {
  BR_NOT_BUILT_YET("TBezorgvormen2Dialoog");
  return 0;
}

int TDownloadBestandenDialoog() {
  BR_NOT_BUILT_YET("TDownloadBestandenDialoog");
  return 0;
}

int TInterneZoekopdrachtenDialoog() {
  BR_NOT_BUILT_YET("TInterneZoekopdrachtenDialoog");
  return 0;
}

int TLanguagesBewerkenDialoog() {
  BR_NOT_BUILT_YET("TLanguagesBewerkenDialoog");
  return 0;
}

int TTestForm() {
  BR_NOT_BUILT_YET("TTestForm");
  return 0;
}

int TValutaDialoog2() {
  BR_NOT_BUILT_YET("TValutaDialoog2");
  return 0;
}

int TVoorraadweergaveOnlineDialoog() {
  BR_NOT_BUILT_YET("TVoorraadweergaveOnlineDialoog");
  return 0;
}

int TWizardCatalogusDialoog(bool /*cEigenschappen*/) {
  BR_NOT_BUILT_YET("TWizardCatalogusDialoog");
  return 0;
}

void TWizardCatalogusDialoog_Bevestiging_Talen(bool /*cVragen*/) {
  BR_NOT_BUILT_YET("TWizardCatalogusDialoog.Bevestiging_Talen");
}

void TWizardCatalogusDialoog_Bevestiging_LayoutEigenschappen() {
  BR_NOT_BUILT_YET("TWizardCatalogusDialoog.Bevestiging_LayoutEigenschappen");
}

int TTemplateTVLInstellingenDialoog(int /*cTag*/) {
  BR_NOT_BUILT_YET("TTemplateTVLInstellingenDialoog");
  return 0;
}

int TRSAKeysGenereren_Dialoog(int /*cTag*/) {
  BR_NOT_BUILT_YET("TRSAKeysGenereren_Dialoog");
  return 0;
}

int TTemplateTVLInstellingenOverzetten_Dialoog(int /*cDeType*/) {
  BR_NOT_BUILT_YET("TTemplateTVLInstellingenOverzetten_Dialoog");
  return 0;
}

}  // namespace brevanto
