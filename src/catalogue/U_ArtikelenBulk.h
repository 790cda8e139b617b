#pragma once
// Changes over many articles at once from the article window: the shop and
// sales flags of the selected articles, the shop inclusion of every article
// of the grid or of the whole catalogue, the stored margin of every article.

#include <QList>
#include <QString>

#include <functional>

namespace brevanto {

class TDataSet;
class TDbConnection;

// The twelve flag changes, by change code (0..11): the column and the value.
struct rBulkVlag {
  const char* actie;
  const char* kolom;
  bool waarde;
};
// The change of a code; nullptr outside 0..11.
const rBulkVlag* BulkVlag(int soort);

// Sets the code's column on each article through the full article table,
// each posted on its own (whose before-post marks it changed since
// publication); progress 100 / n x position from 0 before each. An article
// not found or whose post fails is left as it was and the others follow:
// the numbers left unchanged.
QList<int> ArtikelenVlagZetten(int soort, const QList<int>& artikelen,
                               const std::function<void(int procent)>& voortgang = {});

// The command: asks (30798 with 30799), changes the articles under the
// progress window, names once the articles it could not change and reads
// the article table again.
void ArtikelenBulkVlagWijzigen(int soort, const QList<int>& artikelen);

// "Alle artikelen in de webwinkel opnemen" (31034/31035): every article of
// a real group (above 0); "Alle artikelen uit de webwinkel halen"
// (31032/31033): every article. One statement each; false when not asked
// or refused.
bool AlleArtikelenInWebwinkel();
bool AlleArtikelenUitWebwinkel();
// The statements themselves, on a connection: the rows changed.
qint64 AlleArtikelenInWebwinkelZetten(TDbConnection& db);
qint64 AlleArtikelenUitWebwinkelZetten(TDbConnection& db);

// The grid's check item "Artikelen opnemen in webwinkel": ticked when a row
// the grid shows that is no shortcut is in the shop (one query over the
// grid's own rows); executing it sets every such row to the opposite in
// one statement, marked as their posts would and followed by their
// shortcuts. grid: the grid's table (its range, filters and view
// condition). False when the grid's rows cannot be named for the engine.
bool GridArtikelenInWebwinkel(TDataSet& grid, bool& aangevinkt);
bool GridArtikelenWebwinkelOmzetten(TDataSet& grid, bool aangevinkt);

// Whether the article has stock rows per location: one keyed look-up,
// which "Voorraad verplaatsen" of the current article is enabled by.
bool ArtikelHeeftVoorraadregels(TDbConnection& db, int artikel);
// "Voorraad verplaatsen" of the current article: the employee's right to
// change stock per location (or the administrator's) and stock rows of the
// article; "... van alle artikelen" asks the right alone.
bool VoorraadVerplaatsenToegestaan(bool alleArtikelen, bool heeftVoorraadregels);

// "Marges bepalen": the choice of formula (31190 with 31191: 31192 on the
// price as stored; 31193, on the price without VAT, where prices are
// stored with VAT) and the one statement. margeExBtw: the second formula.
enum class tMargeUitkomst { Gedaan, Vastgehouden, Fout };
tMargeUitkomst MargesBerekenen(TDbConnection& db, bool margeExBtw, QString& fout);
void ArtikelMargesBepalenUitvoeren();

}  // namespace brevanto
