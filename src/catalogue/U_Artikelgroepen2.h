#pragma once
// What the groups editor does without its window: the names and sizes of a
// node's pictures, the feed-category choices of the base language, the
// order numbers of the three levels and the group choice of a shop.

#include <QList>
#include <QString>
#include <QStringList>

namespace brevanto {

class TDbConnection;

enum tGroepNiveau { gnGroep = 0, gnCategorie = 1, gnSubcategorie = 2 };

// The file name (without extension) of a node's large or small picture:
// "G_12", "g_s_12", "C_7", "c_s_7", "S_3", "s_s_3".
QString AfbeeldingsNaam(tGroepNiveau niveau, bool groot, int nummer);
// The side of the square a new picture is scaled into: the numbered
// settings "AlgAfb_ArtGr_Big" (2000) and "AlgAfb_ArtGr_Mini" (600).
int AfbeeldingsMaat(bool groot);
// The stored picture of that name in the folder: the first of the
// extensions (a group's: ".jpg", ".png", ".gif", ".jpeg") that exists,
// whatever the case of its name on disk; "" when there is none.
QString AfbeeldingZoeken(const QString& map, const QString& naam,
                         const QStringList& extensies = {QStringLiteral(".jpg"), QStringLiteral(".png"),
                                                         QStringLiteral(".gif"), QStringLiteral(".jpeg")});
// The chosen file scaled into the folder under the name with the chosen
// file's extension in lower case; only once it is written do the other
// files of that name go. False (message shown, the old picture kept) when
// the file cannot be read or written.
bool AfbeeldingOpslaan(const QString& bron, const QString& map, const QString& naam, int maat);

// The taxonomy file of a base language code ("nl" gives
// "taxonomy.nl-NL.txt"); "" for a language without one.
QString GoogleTaxonomieBestandsnaam(const QString& basisTaal);
// The lines of the base language's taxonomy file in the folder (empty
// lines left out); none when there is no file. A file that is not UTF-8 is
// read as Windows-1252, which older exports use.
QStringList GoogleTaxonomieLaden(const QString& map, const QString& basisTaal);

// A node of the tree by its level and number.
struct rGroepNode {
  tGroepNiveau niveau = gnGroep;
  int nummer = 0;
};

// Numbers the order of the groups, of the categories of each group and of
// the subcategories of each category 1, 2, 3, ... in their present order
// (order number, then number); only changed rows are written, all in one
// transaction: a failure leaves no level half-numbered. The rows it changes
// are taken without waiting: false, with nothing changed, when one of them
// is held in edit at another workstation or by a dataset of this one
// (vastgehouden names it).
bool VolgordeHernummeren(TDbConnection& db, rGroepNode* vastgehouden = nullptr);
// The name a node shows in the tree ("" when it is gone).
QString GroepNodeNaam(TDbConnection& db, const rGroepNode& node);
// Makes room for a new node right after the selected one (0: none, the new
// node goes first): every sibling after it moves up by one. The order number
// the new node takes.
int VolgordeVoorNieuweNode(TDbConnection& db, tGroepNiveau niveau, int geselecteerd);

// The group numbers a shop offers, as its setting stores them.
QString WinkelGroepenTekst(const QList<int>& gemarkeerd);
QList<int> WinkelGroepenUitTekst(const QString& tekst);

}  // namespace brevanto
