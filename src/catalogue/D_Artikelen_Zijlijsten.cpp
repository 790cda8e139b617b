// The article window's side lists, field commands and free-field values.
#include "catalogue/D_Artikelen.h"

#include "foundation/U_NotBuiltYet.h"

#include <QString>

namespace brevanto {

void TArtikelenDialoog::ZijlijstCommando(const QString&) {
  BR_NOT_BUILT_YET("TArtikelenDialoog.ZijlijstCommando");
}

void TArtikelenDialoog::ArtikelenVrijeVeldenTonen() {
  BR_NOT_BUILT_YET("TArtikelenDialoog.ArtikelenVrijeVeldenTonen");
}

}  // namespace brevanto
