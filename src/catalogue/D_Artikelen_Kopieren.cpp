// The article window's copy, paste and cut commands.
#include "catalogue/D_Artikelen.h"

#include "foundation/U_NotBuiltYet.h"

#include <QString>

namespace brevanto {

void TArtikelenDialoog::Action_Bewerken_ArtikelKopierenExecute() {
  BR_NOT_BUILT_YET("TArtikelenDialoog.Action_Bewerken_ArtikelKopieren");
}

void TArtikelenDialoog::Action_Bewerken_ArtikelPlakkenExecute() {
  BR_NOT_BUILT_YET("TArtikelenDialoog.Action_Bewerken_ArtikelPlakken");
}

void TArtikelenDialoog::Action_Bewerken_ArtikelKnippenExecute() {
  BR_NOT_BUILT_YET("TArtikelenDialoog.Action_Bewerken_ArtikelKnippen");
}

void TArtikelenDialoog::Action_Bewerken_AttributenKopierenExecute() {
  BR_NOT_BUILT_YET("TArtikelenDialoog.Action_Bewerken_AttributenKopieren");
}

void TArtikelenDialoog::Action_Bewerken_AttributenPlakkenExecute() {
  BR_NOT_BUILT_YET("TArtikelenDialoog.Action_Bewerken_AttributenPlakken");
}

void TArtikelenDialoog::Action_Bewerken_OptiesKopierenExecute() {
  BR_NOT_BUILT_YET("TArtikelenDialoog.Action_Bewerken_OptiesKopieren");
}

void TArtikelenDialoog::Action_Bewerken_OptiesPlakkenExecute() {
  BR_NOT_BUILT_YET("TArtikelenDialoog.Action_Bewerken_OptiesPlakken");
}

void TArtikelenDialoog::_TreeView_ArtikelenDragDrop(QTreeWidgetItem*, const QList<int>&) {
  BR_NOT_BUILT_YET("TArtikelenDialoog._TreeView_ArtikelenDragDrop");
}

}  // namespace brevanto
