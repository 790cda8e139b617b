#pragma once
// The rules behind the article window's small lists and field commands,
// apart from any window: the copy buffer of combinations or cross-marketing,
// their pastes (one transaction per target article), the notes and
// spreadsheet files of an article, the free-field value rows, the commands
// that clear a reference column, the levy limit and the discount-category
// switch. Every statement binds its values.
//
//   rZijlijstKopie kopie = CrossmarketingKopieren(db, artikel);   // holds one kind at a time
//   for (int doel : doelen)
//     CrossmarketingPlakkenOp(db, kopie, doel, true, cpInvoegen);

#include "foundation/U_Currency.h"
#include "platform/db/U_DbValue.h"

#include <QList>
#include <QString>

namespace brevanto {

class TDbConnection;

// --- the copy buffer ------------------------------------------------------------------------

enum tZijlijstKopieSoort : int { zkGeen, zkCrossmarketing, zkCombinaties };

struct rCrossmarketingRegel {
  int volgorde = 0;
  int detailartikelnr = 0;
};

struct rCombinatieRegel {
  int combinatieartikelnr = 0;
  Currency bijaantalvan;
  Currency prijs;
};

// What the window copied last: the cross-marketing list and text of an
// article, or its combinations; a new copy replaces the old whatever its
// kind.
struct rZijlijstKopie {
  tZijlijstKopieSoort soort = zkGeen;
  int bronartikel = -1;
  QString crossmarketingTekst;
  QList<rCrossmarketingRegel> crossmarketing;
  QList<rCombinatieRegel> combinaties;

  bool KanCrossmarketingPlakken() const { return soort == zkCrossmarketing; }
  bool KanCombinatiePlakken() const { return soort == zkCombinaties; }
  void Wissen() { *this = rZijlijstKopie(); }
};

// What the article window copied last (one buffer for both kinds).
rZijlijstKopie& TePlakkenZijlijst();

// The article's text and cross-marketing rows (in their order), read now.
rZijlijstKopie CrossmarketingKopieren(TDbConnection& db, int artikel);
// The article's combinations (by combination article), read now.
rZijlijstKopie CombinatiesKopieren(TDbConnection& db, int artikel);

// --- pastes -------------------------------------------------------------------------------------

// The items of " Crossmarketing artikelen ".
enum tCrossmarketingPlakken : int { cpVervangen = 0, cpInvoegen = 1, cpNietPlakken = 2 };

// Pastes the copied cross-marketing onto one article in one transaction: the
// text when asked, then (Vervangen) its whole list or (Invoegen) its rows of
// the copied suggested articles replaced by the copied rows; Niet plakken
// leaves its list. An empty copy changes nothing, not even the text. The
// article is marked for publication when anything changed. False when the
// copy was empty or the article no longer exists, and nothing was done.
bool CrossmarketingPlakkenOp(TDbConnection& db, const rZijlijstKopie& kopie, int doel, bool tekstOvernemen,
                             tCrossmarketingPlakken wijze);

// What a combination paste onto one article did.
struct rCombinatiesGeplakt {
  int toegevoegd = 0;
  int overgeslagen = 0;  // pairs the article had already
};
// Adds the copied combinations to one article in one transaction, in the
// copy's order; a pair the article has already is left as it is and counted.
// An article that no longer exists takes nothing.
rCombinatiesGeplakt CombinatiesPlakkenOp(TDbConnection& db, const rZijlijstKopie& kopie, int doel);

// --- files --------------------------------------------------------------------------------------

// The notes file of an article in the notes folder.
QString NotitiesBestand(int artikel);
// The article's notes: by the file's byte-order mark, else UTF-8, else
// Windows-1252; empty without a file.
QString NotitiesLezen(int artikel);
// Stores the notes as UTF-8 (replacing the file); an empty text removes the
// file, and a failure to remove is ignored. Raises EFileError when writing
// fails.
void NotitiesOpslaan(int artikel, const QString& tekst);

// Copies a chosen spreadsheet file into the article-spreadsheets folder
// under the article's number and the file's extension (overwriting) and
// gives that name; empty when the chosen file does not exist.
QString SpreadsheetOvernemen(const QString& gekozen, int artikel);
// The stored spreadsheet of an article as a path inside the
// article-spreadsheets folder; empty when the name leads out of it or the
// file is not there.
QString SpreadsheetPad(const QString& opgeslagen);

// --- free fields --------------------------------------------------------------------------------

// Gives the article an empty value row for every free-field definition it
// has none for, and removes its value rows whose definition is gone: two
// statements in one transaction.
void ArtikelVrijeVeldenBijwerken(TDbConnection& db, int artikel);

// --- field commands -----------------------------------------------------------------------------

// A command that clears one reference column of the article.
struct rWisCommando {
  const char* actie;
  const char* kolom;
};
const QList<rWisCommando>& WisCommandos();

// Levies per article at most.
constexpr int kMaxExtraheffingen = 5;
// Whether another levy may be added to an article that has this many.
constexpr bool ExtraheffingToevoegenMag(int aantal) {
  return aantal < kMaxExtraheffingen;
}

// The discount category after the "Geen kortingscategorie toepassen" box
// changed: ticked clears it, unticked gives an empty one "Levend".
TDbValue KortingscategorieNaSchakelaar(bool geenKorting, const TDbValue& huidig);

}  // namespace brevanto
