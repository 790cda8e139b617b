// The article window's picture and lightbox commands.
#include "catalogue/D_Artikelen.h"

#include "foundation/U_NotBuiltYet.h"

#include <QString>

namespace brevanto {

void TArtikelenDialoog::Action_Afbeeldingen_NieuwExecute() {
  BR_NOT_BUILT_YET("TArtikelenDialoog.Action_Afbeeldingen_Nieuw");
}

void TArtikelenDialoog::Action_Afbeeldingen_VerwijderenExecute(const QString&) {
  BR_NOT_BUILT_YET("TArtikelenDialoog.Action_Afbeeldingen_Verwijderen");
}

void TArtikelenDialoog::Action_Lightbox_NieuwExecute() {
  BR_NOT_BUILT_YET("TArtikelenDialoog.Action_Lightbox_Nieuw");
}

void TArtikelenDialoog::Action_Lightbox_OmhoogExecute() {
  BR_NOT_BUILT_YET("TArtikelenDialoog.Action_Lightbox_Omhoog");
}

void TArtikelenDialoog::Action_Lightbox_OmlaagExecute() {
  BR_NOT_BUILT_YET("TArtikelenDialoog.Action_Lightbox_Omlaag");
}

void TArtikelenDialoog::Action_Lightbox_VerwijderenExecute() {
  BR_NOT_BUILT_YET("TArtikelenDialoog.Action_Lightbox_Verwijderen");
}

void TArtikelenDialoog::AfbeeldingenTonen() {
  BR_NOT_BUILT_YET("TArtikelenDialoog.AfbeeldingenTonen");
}

}  // namespace brevanto
