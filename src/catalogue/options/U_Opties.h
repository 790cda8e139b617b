#pragma once
// The rules of an article's option lines that run without a window: a line
// made from a picked article with its texts in every shop language, deleting
// a line with its language rows, and the upkeep of the language rows of the
// option, date and picture-library lines when a language is chosen. Each
// runs in one transaction with bound statements, so a failure leaves nothing
// half-written.

#include <QString>
#include <QStringList>

namespace brevanto {

class TDbConnection;

inline constexpr int kOptielijsten = 10;
// The table of option list n (1..10) and its language table.
QString OptieregelTabel(int lijst);
QString OptieregelTalenTabel(int lijst);

// Marks the article as changed since its last publication (a new or already
// changed article stays as it is), inside the caller's transaction.
void ArtikelGewijzigdMarkeren(TDbConnection& db, int artikel);

// Appends a line to list n of the article processed as the picked article:
// its text cut to the column, `verwerkartikelnr` the picked article; then for
// every code of talen the picked article's description in that language
// (omschrijvingen, parallel to talen; empty or "?" skips the language) as the
// line's language row, made or overwritten. The new line's number.
int OptieregelAlsArtikelToevoegen(TDbConnection& db, int artikel, int lijst, int gekozenArtikel, const QString& tekst,
                                  const QStringList& talen, const QStringList& omschrijvingen);
// The same, the descriptions looked up per shop language.
int OptieregelAlsArtikelToevoegen(TDbConnection& db, int artikel, int lijst, int gekozenArtikel, const QString& tekst);

// Deletes a line of list n and its language rows.
void OptieregelVerwijderen(TDbConnection& db, int lijst, int artikel, int nummer);
// Deletes a date line and its language rows.
void DatumregelVerwijderen(TDbConnection& db, int artikel, int nummer);

// What the upkeep of one language changed, for the caller and the tests.
struct rTaalrijenResultaat {
  int gemaakt = 0;          // language rows made
  int verwijderd = 0;       // duplicates and rows without a line removed
  int bijgewerkt = 0;       // order numbers brought in line
  bool artikelRij = false;  // the article's own language row was made
};

// Makes sure that the article has its language row in that code and that
// every option line (lists 1..10), date line and picture-library entry of the
// article has exactly one row in that code, with the line's order; removes
// the language rows, in every language, of lines that no longer exist, and
// duplicates of a line and language (the first in key order stays). A code
// longer than the picture-library table's two characters (a multishop number)
// gets no picture-library rows.
rTaalrijenResultaat ArtikelTaalrijenBijwerken(TDbConnection& db, int artikel, const QString& code);

}  // namespace brevanto
