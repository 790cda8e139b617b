#pragma once
// What the main window and the employee switch ask of the till's two pages
// (the classic till and the touch till), which the till places on the main
// window's pages.

#include "foundation/U_Constanten.h"

#include <QString>

namespace brevanto {

// The touch till's article and group button grids without and with their
// data (an employee switch detaches them while the login runs); attaching
// returns the group buttons to their top level.
void Kassa2_KnoppenGridsLosmaken();
void Kassa2_KnoppenGridsKoppelen();
// Parks the current till sale in the waiting queue (under the cashier given).
void Kassa2_ZetInWachtrij(tZetInKassaWachtrij modus, int medewerkerNummer, const QString& medewerkerNaam);
// The classic till's labels: the till's description and the employee.
void KassaLabelsVullen();
// Scrolls one of the touch till's button grids ("Kassa2_Groepen_Grid",
// "Kassa2_Artikelen_Grid") a step up or down.
void Kassa2_GridScrollen(const QString& grid, bool omhoog);
// Repaints the touch till's checkout panel.
void Kassa2_AfrekenPaneelVerversen();
// Brings the touch till's article-group list back to its first level.
void Action_Kassa2_GroepenGrid_Home();

// The layout of the touch till's two tile grids: rows and columns, the font
// size of the tiles' description labels and whether they are bold; the
// article tile's small label has a font size of its own.
struct rKassaTegelIndeling {
  int artikelRijen = 4;
  int artikelKolommen = 4;
  int artikelLetter = 12;
  int artikelKleineLetter = 8;
  bool artikelVet = true;
  int groepRijen = 4;
  int groepKolommen = 4;
  int groepLetter = 12;
  bool groepVet = true;
  bool operator==(const rKassaTegelIndeling&) const = default;
};
// Lays the touch till's tile grids of the main window out.
void KassaTegelsInrichten(const rKassaTegelIndeling& indeling);

}  // namespace brevanto
