/*
 * Adds and deletes an article's option and date lines and keeps their language rows in step,
 * directly on the database. Table names come from the list number, so one set of statements serves
 * ten pairs of tables. Functions that change lines open their own transaction, write lines and
 * language rows together, mark the article as changed and commit last; leaving earlier by an
 * exception skips the commit. The language upkeep runs one routine over each kind of line and adds
 * up its counts in a shared result, without marking the article.
 */
#include "catalogue/options/U_Opties.h"

#include <QDateTime>

#include "data/datamodule/U_ArtikelOpzoeken.h"
#include "foundation/U_ShopTalen.h"
#include "platform/db/U_DbConnection.h"

namespace brevanto {

namespace {
// The text columns of the lines, as wide as the schema makes them.
constexpr int kOptieBreedte = 50;
}  // namespace

QString OptieregelTabel(int lijst) {
  return QStringLiteral("Artikeloptieregels%1").arg(lijst);
}

QString OptieregelTalenTabel(int lijst) {
  return QStringLiteral("Artikeloptieregels%1Talen").arg(lijst);
}

// A null status counts as 0 and so becomes 3, while rows at 1 or 3 are not touched and keep their
// editedon. The function neither begins nor commits a transaction, so the mark stands or falls
// with the caller's changes.
void ArtikelGewijzigdMarkeren(TDbConnection& db, int artikel) {
  db.Execute(QStringLiteral("UPDATE Artikels SET PublicatieStatus = 3, editedon = ? WHERE Nummer = ? AND "
                            "COALESCE(PublicatieStatus, 0) <> 1 AND COALESCE(PublicatieStatus, 0) <> 3"),
             {QDateTime::currentDateTime(), artikel});
}

// A list number outside 1..10 or a picked article below 1 gives -1 before a transaction begins, so
// nothing is written.
int OptieregelAlsArtikelToevoegen(TDbConnection& db, int artikel, int lijst, int gekozenArtikel, const QString& tekst,
                                  const QStringList& talen, const QStringList& omschrijvingen) {
  if (lijst < 1 || lijst > kOptielijsten || gekozenArtikel < 1)
    return -1;
  const QString regels = OptieregelTabel(lijst);
  const QString talenTabel = OptieregelTalenTabel(lijst);
  TDbTransaction tx(db);
  // Each line added here gets this same order number, so two added lines tie on Volgorde and need
  // a further sort key, such as Optie, to tell them apart.
  const int volgorde = 10000;
  // The insert itself returns the identity, which the language rows below need as their Nummer.
  const int nummer = static_cast<int>(
      db.Execute(QStringLiteral("INSERT INTO %1 (Artikelnr, Volgorde, Optie, verwerkartikelnr) VALUES (?, ?, ?, ?) "
                                "RETURNING Nummer")
                     .arg(regels),
                 {artikel, volgorde, tekst.left(kOptieBreedte), gekozenArtikel})
          .Scalar()
          .ToInt64());
  // The two lists are read in step and the loop ends with the shorter one, so a code without a
  // description gets no row.
  for (qsizetype i = 0; i < talen.size() && i < omschrijvingen.size(); ++i) {
    const QString& omschrijving = omschrijvingen.at(i);
    if (omschrijving.isEmpty() || omschrijving == QLatin1String("?"))
      continue;
    // The language column is as wide as the line's: an uncut text would be
    // refused by the server and the row lost.
    const QString tekstInTaal = omschrijving.left(kOptieBreedte);
    const TDbResult bijgewerkt = db.Execute(
        QStringLiteral("UPDATE %1 SET Optie = ?, Volgorde = ? WHERE Artikelnr = ? AND Nummer = ? AND Taalcode = ?")
            .arg(talenTabel),
        {tekstInTaal, volgorde, artikel, nummer, talen.at(i)});
    // No row updated means that the language has none for this line yet, so it is inserted with
    // the same order number and cut text.
    if (bijgewerkt.rowsAffected == 0)
      db.Execute(QStringLiteral("INSERT INTO %1 (Artikelnr, Volgorde, Nummer, Taalcode, Optie) VALUES (?, ?, ?, ?, ?)")
                     .arg(talenTabel),
                 {artikel, volgorde, nummer, talen.at(i), tekstInTaal});
  }
  ArtikelGewijzigdMarkeren(db, artikel);
  tx.Commit();
  return nummer;
}

int OptieregelAlsArtikelToevoegen(TDbConnection& db, int artikel, int lijst, int gekozenArtikel, const QString& tekst) {
  // The descriptions are gathered before the other overload opens its transaction, which then
  // holds writes alone.
  const std::unique_ptr<QStringList> talen = ShopTalenLijst();
  QStringList omschrijvingen;
  for (const QString& code : *talen)
    omschrijvingen << GeefArtikelOmschrijving(gekozenArtikel, code);
  return OptieregelAlsArtikelToevoegen(db, artikel, lijst, gekozenArtikel, tekst, *talen, omschrijvingen);
}

void OptieregelVerwijderen(TDbConnection& db, int lijst, int artikel, int nummer) {
  if (lijst < 1 || lijst > kOptielijsten)
    return;
  // The language rows go before their line, so at no point does a language row refer to a line
  // that is gone.
  TDbTransaction tx(db);
  db.Execute(QStringLiteral("DELETE FROM %1 WHERE Artikelnr = ? AND Nummer = ?").arg(OptieregelTalenTabel(lijst)),
             {artikel, nummer});
  db.Execute(QStringLiteral("DELETE FROM %1 WHERE Artikelnr = ? AND Nummer = ?").arg(OptieregelTabel(lijst)),
             {artikel, nummer});
  ArtikelGewijzigdMarkeren(db, artikel);
  tx.Commit();
}

void DatumregelVerwijderen(TDbConnection& db, int artikel, int nummer) {
  TDbTransaction tx(db);
  db.Execute(QStringLiteral("DELETE FROM ArtikeldatumtijdTalen WHERE Artikelnr = ? AND Nummer = ?"), {artikel, nummer});
  db.Execute(QStringLiteral("DELETE FROM Artikeldatumtijd WHERE Artikelnr = ? AND Nummer = ?"), {artikel, nummer});
  ArtikelGewijzigdMarkeren(db, artikel);
  tx.Commit();
}

namespace {

// One kind of line with its language table.
struct rTaalSoort {
  QString regels;
  QString talen;
  const char* artikel;  // the article column (same name in both tables)
  const char* nummer;
  const char* taal;
  // Also decides whether SoortBijwerken removes duplicates and corrects order numbers; without it,
  // missing rows are still made.
  bool volgorde;  // the language rows carry the line's order
};

// Works in a fixed order: orphans out, duplicates out, order numbers corrected, missing rows made.
// The counts are added to r, so one result can collect several kinds of line. With maken false
// only the orphans are removed.
void SoortBijwerken(TDbConnection& db, const rTaalSoort& s, int artikel, const QString& code, rTaalrijenResultaat& r,
                    bool maken = true) {
  const QString a = QLatin1String(s.artikel);
  const QString n = QLatin1String(s.nummer);
  const QString t = QLatin1String(s.taal);
  // Rows of lines that are gone, in every language.
  r.verwijderd += static_cast<int>(
      db.Execute(QStringLiteral("DELETE FROM %1 WHERE %3 = ? AND NOT EXISTS (SELECT 1 FROM %2 r WHERE r.%3 = %1.%3 "
                                "AND r.%4 = %1.%4)")
                     .arg(s.talen, s.regels, a, n),
                 {artikel})
          .rowsAffected);
  if (!maken)
    return;
  // For one line and language with rows at Volgorde 10 and 20, the row at 20 finds a smaller one
  // and goes. On equal order the texts decide, with null read as empty. This covers every language
  // of the article, whereas the two statements after it touch only the chosen code.
  if (s.volgorde) {
    // One row per line and language: the first in key order stays.
    r.verwijderd += static_cast<int>(
        db.Execute(QStringLiteral("DELETE FROM %1 WHERE %2 = ? AND EXISTS (SELECT 1 FROM %1 d WHERE d.%2 = %1.%2 AND "
                                  "d.%3 = %1.%3 AND d.%4 = %1.%4 AND (d.Volgorde < %1.Volgorde OR (d.Volgorde = "
                                  "%1.Volgorde AND COALESCE(d.Optie, '') < COALESCE(%1.Optie, ''))))")
                       .arg(s.talen, a, n, t),
                   {artikel})
            .rowsAffected);
    // The orphans are already gone, so the subquery finds a line for each row. The <> test leaves
    // matching rows alone, which keeps the count to rows that really differed.
    r.bijgewerkt += static_cast<int>(
        db.Execute(QStringLiteral("UPDATE %1 SET Volgorde = (SELECT r.Volgorde FROM %2 r WHERE r.%3 = %1.%3 AND "
                                  "r.%4 = %1.%4) WHERE %3 = ? AND %5 = ? AND Volgorde <> (SELECT r.Volgorde FROM %2 "
                                  "r WHERE r.%3 = %1.%3 AND r.%4 = %1.%4)")
                       .arg(s.talen, s.regels, a, n, t),
                   {artikel, code})
            .rowsAffected);
    // The values follow the question marks in the text: the code to insert, the article, then the
    // code again for the existence test. Text is left unset until someone fills it in.
    r.gemaakt += static_cast<int>(
        db.Execute(QStringLiteral("INSERT INTO %1 (%3, %4, %5, Volgorde) SELECT r.%3, r.%4, ?, r.Volgorde FROM %2 r "
                                  "WHERE r.%3 = ? AND NOT EXISTS (SELECT 1 FROM %1 l WHERE l.%3 = r.%3 AND l.%4 = "
                                  "r.%4 AND l.%5 = ?)")
                       .arg(s.talen, s.regels, a, n, t),
                   {code, artikel, code})
            .rowsAffected);
  } else {
    r.gemaakt += static_cast<int>(
        db.Execute(QStringLiteral("INSERT INTO %1 (%3, %4, %5) SELECT r.%3, r.%4, ? FROM %2 r WHERE r.%3 = ? AND NOT "
                                  "EXISTS (SELECT 1 FROM %1 l WHERE l.%3 = r.%3 AND l.%4 = r.%4 AND l.%5 = ?)")
                       .arg(s.talen, s.regels, a, n, t),
                   {code, artikel, code})
            .rowsAffected);
  }
}

}  // namespace

rTaalrijenResultaat ArtikelTaalrijenBijwerken(TDbConnection& db, int artikel, const QString& code) {
  rTaalrijenResultaat r;
  if (code.isEmpty())
    return r;
  // One transaction spans the article's row and all kinds of line, so a failure halfway does not
  // leave some lists updated and others not.
  TDbTransaction tx(db);
  if (db.Execute(QStringLiteral("SELECT 1 FROM ArtikelenTalen WHERE Artikelnummer = ? AND Taalcode = ?"),
                 {artikel, code})
          .IsEmpty()) {
    db.Execute(QStringLiteral("INSERT INTO ArtikelenTalen (Artikelnummer, Taalcode) VALUES (?, ?)"), {artikel, code});
    r.artikelRij = true;
  }
  for (int n = 1; n <= kOptielijsten; ++n)
    SoortBijwerken(db, {OptieregelTabel(n), OptieregelTalenTabel(n), "Artikelnr", "Nummer", "Taalcode", true}, artikel,
                   code, r);
  SoortBijwerken(db,
                 {QStringLiteral("Artikeldatumtijd"), QStringLiteral("ArtikeldatumtijdTalen"), "Artikelnr", "Nummer",
                  "Taalcode", false},
                 artikel, code, r);
  // With "en" the missing rows are made; with a code of three or more characters the call still
  // removes orphans but adds nothing.
  SoortBijwerken(db,
                 {QStringLiteral("artikelafbbiblio"), QStringLiteral("artikelafbbibliotalen"), "artikelnr", "nummer",
                  "taal", false},
                 artikel, code, r, /*maken=*/code.size() <= 2);
  tx.Commit();
  return r;
}

}  // namespace brevanto
