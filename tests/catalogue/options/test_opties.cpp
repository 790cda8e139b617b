// Option lines, their language rows, variants and the generation of option
// variants on a real administration, on both engines.

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QLocale>
#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

#include "catalogue/options/U_Opties.h"
#include "catalogue/variants/U_Varianten.h"
#include "data/administrations/U_Mappen.h"
#include "data/datamodule/MBTable.h"
#include "foundation/U_NotBuiltYet.h"
#include "support/core/U_DataModTest.h"
#include "support/core/U_TestDatabase.h"

using namespace brevanto;

namespace {

// Fixture for the option-line cases. A case inserts its rows with plain SQL, calls the function
// under test and reads the tables back through `Getal` and `Tekst`, so what is checked is what
// reached the database and not what an object in memory believes. `Regel` supplies the option
// lines and hands back the key that the later calls and checks need.
class Opties : public test::TDataModTest {
 protected:
  // Reads one value as a whole number, which suits counts and keys. Amounts with decimals go
  // through `Waarde` and `ToDecimalRaw` instead.
  qint64 Getal(const QString& sql, const QList<TDbValue>& params = {}) { return Waarde(sql, params).ToInt64(); }
  QString Tekst(const QString& sql, const QList<TDbValue>& params = {}) { return Waarde(sql, params).ToText(); }
  // The list number is spelled into the table name because a bound parameter can stand for a value
  // but not for a table. It is not range-checked, so the caller must name a list that exists. The
  // generated `Nummer` comes back from the insert itself, which saves a second query.
  int Regel(int lijst, int artikel, int volgorde, const QString& optie) {
    return static_cast<int>(
        Db().Execute(QStringLiteral("INSERT INTO Artikeloptieregels%1 (Artikelnr, Volgorde, Optie) VALUES (?, ?, ?) "
                                    "RETURNING Nummer")
                         .arg(lijst),
                     {artikel, volgorde, optie})
            .Scalar()
            .ToInt64());
  }
};

}  // namespace

TEST_P(Opties, ANewLineAsArticleGetsItsTextsInEveryLanguageThatHasOne) {
  // Status 2 is the starting point for the check further down, where adding the line has to turn
  // it into 3.
  const int artikel = NieuwArtikel("Menu", {{"Publicatiestatus", 2}});
  const int gekozen = NieuwArtikel("Friet");
  // Sixty characters are enough to push both texts over the column's 50. "Friet, groot " takes 13,
  // so 37 of the x's remain after the cut; "Chips " takes 6, so 44 remain.
  const QString lang = QString(60, QLatin1Char('x'));
  // The last two lists run in step: EN goes with the long "Chips" text, DE with "?" and FR with an
  // empty text. Of the three languages only EN therefore has something to store.
  const int nummer = OptieregelAlsArtikelToevoegen(Db(), artikel, 3, gekozen, QStringLiteral("Friet, groot ") + lang,
                                                   {"EN", "DE", "FR"}, {"Chips " + lang, "?", ""});
  // An assert and not an expect, because the number is the key in the queries that follow.
  ASSERT_GT(nummer, 0);
  EXPECT_EQ(Tekst("SELECT Optie FROM Artikeloptieregels3 WHERE Nummer = ?", {nummer}),
            (QStringLiteral("Friet, groot ") + lang).left(50))
      << "cut to the column";
  // The line keeps a link to the article that was picked, apart from the text, which is free to
  // differ from that article's own description.
  EXPECT_EQ(Getal("SELECT verwerkartikelnr FROM Artikeloptieregels3 WHERE Nummer = ?", {nummer}), gekozen);
  EXPECT_EQ(Getal("SELECT Volgorde FROM Artikeloptieregels3 WHERE Nummer = ?", {nummer}), 10000) << "sorts last";
  EXPECT_EQ(Getal("SELECT COUNT(*) FROM Artikeloptieregels3Talen WHERE Nummer = ?", {nummer}), 1)
      << "no row where the description is missing (\"?\") or empty";
  EXPECT_EQ(Tekst("SELECT Optie FROM Artikeloptieregels3Talen WHERE Nummer = ? AND Taalcode = 'EN'", {nummer}),
            ("Chips " + lang).left(50));
  EXPECT_EQ(Getal("SELECT Publicatiestatus FROM Artikels WHERE Nummer = ?", {artikel}), 3)
      << "a published article is marked changed";
  // With -1 as the picked article the call returns -1 as well. The count of 1 after it is the line
  // made earlier, so this call added none.
  EXPECT_EQ(OptieregelAlsArtikelToevoegen(Db(), artikel, 3, -1, "niets", {}, {}), -1) << "nothing picked";
  EXPECT_EQ(Getal("SELECT COUNT(*) FROM Artikeloptieregels3"), 1);
}

TEST_P(Opties, DeletingALineTakesItsLanguageRowsInOneGo) {
  const int artikel = NieuwArtikel("Shirt");
  const int rood = Regel(2, artikel, 1, "Rood");
  const int blauw = Regel(2, artikel, 2, "Blauw");
  // Two lines in two languages give four rows. Deleting "Rood" must take its two and leave the two
  // of "Blauw", which belong to the same article and list; a delete on article number alone would
  // show up here.
  for (const char* code : {"EN", "DE"})
    for (int n : {rood, blauw})
      Db().Execute(
          "INSERT INTO Artikeloptieregels2Talen (Artikelnr, Volgorde, Nummer, Taalcode, Optie) VALUES (?, 1, "
          "?, ?, 'x')",
          {artikel, n, QString::fromLatin1(code)});
  OptieregelVerwijderen(Db(), 2, artikel, rood);
  EXPECT_EQ(Getal("SELECT COUNT(*) FROM Artikeloptieregels2"), 1);
  EXPECT_EQ(Getal("SELECT COUNT(*) FROM Artikeloptieregels2Talen WHERE Nummer = ?", {rood}), 0);
  EXPECT_EQ(Getal("SELECT COUNT(*) FROM Artikeloptieregels2Talen WHERE Nummer = ?", {blauw}), 2);

  Db().Execute("INSERT INTO Artikeldatumtijd (Artikelnr, Metingtijd, Omschrijving) VALUES (?, 0, 'Zaterdag')",
               {artikel});
  // The insert did not return its key, so the highest number is read back. That is the right row
  // because it is the single one in the table.
  const int datum = static_cast<int>(Getal("SELECT MAX(Nummer) FROM Artikeldatumtijd"));
  Db().Execute("INSERT INTO ArtikeldatumtijdTalen (Artikelnr, Nummer, Taalcode) VALUES (?, ?, 'EN')", {artikel, datum});
  DatumregelVerwijderen(Db(), artikel, datum);
  // These counts have no filter, which works because the date line and its language row were the
  // only ones present.
  EXPECT_EQ(Getal("SELECT COUNT(*) FROM Artikeldatumtijd"), 0);
  EXPECT_EQ(Getal("SELECT COUNT(*) FROM ArtikeldatumtijdTalen"), 0);
}

// Walks one article through a first run, a repeat, a repair of damaged rows and two unusual
// language codes. The steps build on each other's rows, so their order matters.
TEST_P(Opties, ChoosingALanguageMakesExactlyOneRowPerLine) {
  const int artikel = NieuwArtikel("Shirt");
  const int ander = NieuwArtikel("Broek");
  const int rood = Regel(1, artikel, 1, "Rood");
  const int blauw = Regel(1, artikel, 2, "Blauw");
  const int maat = Regel(3, artikel, 5, "XL");
  // A line of another article in the same list, there to show that the work stays within the
  // article asked for.
  Regel(1, ander, 1, "Zwart");
  Db().Execute("INSERT INTO Artikeldatumtijd (Artikelnr, Metingtijd, Omschrijving) VALUES (?, 0, 'Zaterdag')",
               {artikel});
  Db().Execute("INSERT INTO artikelafbbiblio (artikelnr, omschrijving) VALUES (?, 'Logo')", {artikel});

  rTaalrijenResultaat r = ArtikelTaalrijenBijwerken(Db(), artikel, "EN");
  EXPECT_TRUE(r.artikelRij);
  // Two lines in list 1, one in list 3, one date line and one library choice make 5. The article's
  // own language row is not in this number; `artikelRij` reports it.
  EXPECT_EQ(r.gemaakt, 5);
  EXPECT_EQ(Getal("SELECT COUNT(*) FROM ArtikelenTalen WHERE Artikelnummer = ? AND Taalcode = 'EN'", {artikel}), 1);
  EXPECT_EQ(Getal("SELECT Volgorde FROM Artikeloptieregels1Talen WHERE Nummer = ? AND Taalcode = 'EN'", {blauw}), 2)
      << "the line's order";
  // The order 5 is copied from the line although it is the sole line in its list, so it is not a
  // fresh count from 1.
  EXPECT_EQ(Getal("SELECT Volgorde FROM Artikeloptieregels3Talen WHERE Nummer = ?", {maat}), 5);
  EXPECT_EQ(Getal("SELECT COUNT(*) FROM ArtikeldatumtijdTalen WHERE Taalcode = 'EN'"), 1);
  EXPECT_EQ(Getal("SELECT COUNT(*) FROM artikelafbbibliotalen WHERE taal = 'EN'"), 1);
  EXPECT_EQ(Getal("SELECT COUNT(*) FROM Artikeloptieregels1Talen WHERE Artikelnr = ?", {ander}), 0)
      << "another article is left alone";

  r = ArtikelTaalrijenBijwerken(Db(), artikel, "EN");
  EXPECT_FALSE(r.artikelRij);
  // Adding the three counters makes one check of it: a row made, removed or changed would each
  // lift the sum above 0.
  EXPECT_EQ(r.gemaakt + r.verwijderd + r.bijgewerkt, 0) << "a second time changes nothing";

  // Two English rows of one line with different orders, a German row of a
  // line that is gone, a moved line.
  Db().Execute(
      "INSERT INTO Artikeloptieregels1Talen (Artikelnr, Volgorde, Nummer, Taalcode, Optie) VALUES (?, 7, ?, "
      "'EN', 'Red again')",
      {artikel, rood});
  // No line has number 99999, so this row is an orphan. It is German on purpose, while the next
  // call asks for English.
  Db().Execute(
      "INSERT INTO Artikeloptieregels1Talen (Artikelnr, Volgorde, Nummer, Taalcode, Optie) VALUES (?, 1, "
      "99999, 'DE', 'Weg')",
      {artikel});
  // The English row of this line still holds order 2 from the first run, so it is now out of step
  // with the line.
  Db().Execute("UPDATE Artikeloptieregels1 SET Volgorde = 3 WHERE Nummer = ?", {blauw});
  r = ArtikelTaalrijenBijwerken(Db(), artikel, "EN");
  // One of the two English rows of "Rood" plus the German orphan. The single update is the order
  // of "Blauw", from 2 to 3.
  EXPECT_EQ(r.verwijderd, 2);
  EXPECT_EQ(r.bijgewerkt, 1);
  EXPECT_EQ(Getal("SELECT COUNT(*) FROM Artikeloptieregels1Talen WHERE Nummer = ? AND Taalcode = 'EN'", {rood}), 1);
  EXPECT_EQ(Getal("SELECT Volgorde FROM Artikeloptieregels1Talen WHERE Nummer = ? AND Taalcode = 'EN'", {blauw}), 3);
  EXPECT_EQ(Getal("SELECT COUNT(*) FROM Artikeloptieregels1Talen WHERE Nummer = 99999"), 0)
      << "rows of a deleted line go in every language";

  // A multishop's number and a code that would be SQL if it were spelled in.
  r = ArtikelTaalrijenBijwerken(Db(), artikel, "101");
  // One row for "Rood" and one for "Blauw": a shop number is handled as a language code like any
  // other.
  EXPECT_EQ(Getal("SELECT COUNT(*) FROM Artikeloptieregels1Talen WHERE Taalcode = '101'"), 2);
  EXPECT_EQ(Getal("SELECT COUNT(*) FROM artikelafbbibliotalen"), 1) << "the library's codes hold two characters";
  // Pasted into a statement, this text would close the quote and add a condition that is true for
  // all rows. Bound as a value it is just an odd code, and the check below finds two rows that
  // hold it literally.
  const QString boos = QStringLiteral("x' OR '1'='1");
  ArtikelTaalrijenBijwerken(Db(), artikel, boos);
  EXPECT_EQ(Getal("SELECT COUNT(*) FROM Artikeloptieregels1Talen WHERE Taalcode = ?", {boos}), 2);
  EXPECT_EQ(Getal("SELECT COUNT(*) FROM Artikeloptieregels1Talen WHERE Artikelnr = ?", {ander}), 0);
  // One row per code used on this article: EN, 101 and the quoted text.
  EXPECT_EQ(Getal("SELECT COUNT(*) FROM ArtikelenTalen WHERE Artikelnummer = ?", {artikel}), 3);
}

// Ten, ten and three lines multiply to 300 combinations. The fourth list has no lines, and its
// place in a combination is filled with -1.
TEST_P(Opties, GenerationMakesEachCombinationOnceInBatches) {
  // Decimals are passed as whole numbers in ten-thousandths, so 200000 is the price of 20 that the
  // variants are checked for.
  const int artikel = NieuwArtikel("Shirt", {{"Prijs", TDbValue::Decimal(200000)}, {"BTWTarief", "Hoog"}});
  for (int i = 1; i <= 10; ++i)
    Regel(1, artikel, i, QStringLiteral("K%1").arg(i));
  for (int i = 1; i <= 10; ++i)
    Regel(2, artikel, i, QStringLiteral("M%1").arg(i));
  for (int i = 1; i <= 3; ++i)
    Regel(3, artikel, i, QStringLiteral("S%1").arg(i));
  // The article was added outside this table object, so the table is refreshed before the article
  // is selected. Generation takes no article number and works from that selection.
  TMBTable& art = *Dm().Artikels_Table;
  art.Refresh();
  ASSERT_TRUE(Dm().SelecteerArtikel(artikel));
  // The answer has to be ready before the call that asks the question. It is set again before the
  // second run.
  scope->AnswerButton(101);
  Dm().GenereerArtikelOptieVarianten();
  EXPECT_EQ(Getal("SELECT COUNT(*) FROM artikeloptievarianten2 WHERE artikelnr = ? AND optie4 = -1", {artikel}), 300)
      << "more than one batch";
  EXPECT_EQ(Getal("SELECT COUNT(*) FROM Artikels WHERE Artikelgroep = -4"), 300);
  // Looks from the article's side: a variant article that no combination row points at would be
  // counted. Together with the two totals of 300 this ties articles and rows one to one.
  EXPECT_EQ(Getal("SELECT COUNT(*) FROM Artikels a WHERE Artikelgroep = -4 AND NOT EXISTS (SELECT 1 FROM "
                  "artikeloptievarianten2 v WHERE v.variantartikelnr = a.Nummer)"),
            0)
      << "no article without its row";
  // A variant's description is the mother's followed by the option texts in list order, joined
  // with " - ". The price is the mother's, as these lines have none of their own.
  EXPECT_EQ(Getal("SELECT COUNT(*) FROM Artikels WHERE Omschrijving = 'Shirt - K2 - M3 - S1' AND Prijs = 20"), 1);
  // The variants refer to themselves in this column and not to the article they were generated
  // from.
  EXPECT_EQ(Getal("SELECT COUNT(*) FROM Artikels WHERE Artikelgroep = -4 AND snelkopmoeder = Nummer"), 300);
  scope->AnswerButton(101);
  Dm().GenereerArtikelOptieVarianten();
  EXPECT_EQ(Getal("SELECT COUNT(*) FROM artikeloptievarianten2"), 300) << "nothing more the second time";
  EXPECT_EQ(Getal("SELECT COUNT(*) FROM Artikels WHERE Artikelgroep = -4"), 300);
}

TEST_P(Opties, AmountsAsTyped) {
  // The default locale belongs to the whole process. The checks in the loop are expects, which
  // carry on after a failure, so the reset at the end is still reached and later cases don't
  // inherit Dutch notation.
  QLocale::setDefault(QLocale(QLocale::Dutch, QLocale::Netherlands));
  struct Case {
    const char* typed;
    const char16_t* amount;
  } const cases[] = {
      {"1.234,56", u"1234.56"},      {"12,5", u"12.5"}, {"12.5", u"12.5"}, {"abc", u"0"}, {"", u"0"}, {"-3", u"-3"},
      {"99999999999999999999", u"0"}};
  // With a comma present the dot counts as a thousands mark, so "1.234,56" is 1234.56, yet "12.5"
  // on its own is still twelve and a half. Text that is no number, an empty field and twenty
  // nines, more than 64 bits can hold, all come out as 0.
  for (const Case& c : cases)
    EXPECT_EQ(BedragUitInvoer(QLatin1String(c.typed)), Currency::FromText(c.amount)) << c.typed;
  QLocale::setDefault(QLocale::c());
}

TEST_P(Opties, ANewVariantIsMadeWholeOrNotAtAll) {
  const int moeder = NieuwArtikel(QString(90, QLatin1Char('S')), {{"BTWTarief", "Laag"}});
  // Counted beforehand, so that the refused variant can be shown to have left no article behind.
  const qint64 artikelen = Getal("SELECT COUNT(*) FROM Artikels");
  rNieuweVariant v;
  v.moeder = moeder;
  v.variantOmschrijving = QString(14, QLatin1Char('v'));  // 90 + 3 + 14 = 107
  rVariantUitkomst u = VariantAanmaken(Db(), v);
  // The full description may hold 100 characters, and 107 is 7 too many. The excess is returned
  // for the caller to report, with -1 for the article.
  EXPECT_EQ(u.teVeel, 7);
  EXPECT_EQ(u.artikel, -1);
  EXPECT_EQ(Getal("SELECT COUNT(*) FROM Artikels"), artikelen) << "nothing written";

  v.variantOmschrijving = "Rood";
  // Amounts arrive as typed text: "abc" is stored as 0 rather than refused, and "7.5" as 75000
  // ten-thousandths.
  v.prijs = "abc";
  v.inkoopprijs = "7.5";
  v.afbeelding = QImage(1, 1, QImage::Format_RGB32);  // too small to keep
  u = VariantAanmaken(Db(), v);
  ASSERT_GT(u.artikel, 0);
  EXPECT_EQ(Getal("SELECT Artikelgroep FROM Artikels WHERE Nummer = ?", {u.artikel}), -4);
  EXPECT_TRUE(Waarde("SELECT Categorie FROM Artikels WHERE Nummer = ?", {u.artikel}).IsNull());
  EXPECT_EQ(Tekst("SELECT BTWTarief FROM Artikels WHERE Nummer = ?", {u.artikel}), "Laag");
  EXPECT_EQ(Waarde("SELECT Prijs FROM Artikels WHERE Nummer = ?", {u.artikel}).ToDecimalRaw(), 0);
  EXPECT_EQ(Waarde("SELECT Inkoopprijs FROM Artikels WHERE Nummer = ?", {u.artikel}).ToDecimalRaw(), 75000);
  EXPECT_TRUE(Waarde("SELECT Fotomini FROM Artikels WHERE Nummer = ?", {u.artikel}).IsNull());
  EXPECT_EQ(Getal("SELECT COUNT(*) FROM Artikelvarianten WHERE Artikel = ? AND Variant = ? AND Volgorde = 10000",
                  {moeder, u.artikel}),
            1);

  // Stock above 0 is booked as received stock in the same transaction.
  QImage beeld(40, 30, QImage::Format_RGB32);
  // A new `QImage` of a given size has undefined pixels until it is filled.
  beeld.fill(Qt::red);
  v.afbeelding = beeld;
  v.afbeeldingFormaat = "png";
  v.variantOmschrijving = "Blauw";
  v.voorraad = 5;
  u = VariantAanmaken(Db(), v);
  ASSERT_GT(u.artikel, 0);
  EXPECT_EQ(Waarde("SELECT Voorraad FROM Artikels WHERE Nummer = ?", {u.artikel}).ToDecimalRaw(), 50000)
      << "the stock booked with the variant";
  // The picture is named after the new article's number, so the name can't be known until the
  // article exists. The same name is then expected in the mini, small and big folders.
  const QString naam = QString::number(u.artikel) + ".png";
  EXPECT_EQ(Tekst("SELECT FotoKlein FROM Artikels WHERE Nummer = ?", {u.artikel}), naam);
  for (const QString& map :
       {GeefMapPicturesArticlesMini(), GeefMapPicturesArticlesSmall(), GeefMapPicturesArticlesBig()})
    EXPECT_TRUE(QFileInfo(map + "/" + naam).isFile()) << map.toStdString();
  EXPECT_TRUE(QDir(GeefAdminTempMap()).entryList({"variant*"}, QDir::Files).isEmpty()) << "the temporary file is gone";

  // For an option-variant row.
  Db().Execute(
      "INSERT INTO artikeloptievarianten2 (artikelnr, optie1, optie2, optie3, optie4, optietext) VALUES (?, "
      "1, -1, -1, -1, 'Groen')",
      {moeder});
  // `v` is reused from the previous variant, so the picture has to be emptied by hand; the fields
  // not set here keep their earlier values.
  v.afbeelding = QImage();
  v.variantOmschrijving = "Groen";
  // A row number here changes where the link is written: into the existing combination row instead
  // of a new row in `Artikelvarianten`. The count of 2 below is "Rood" and "Blauw".
  v.optievariantNummer = static_cast<int>(Getal("SELECT nummer FROM artikeloptievarianten2"));
  u = VariantAanmaken(Db(), v);
  EXPECT_EQ(Getal("SELECT variantartikelnr FROM artikeloptievarianten2"), u.artikel);
  EXPECT_EQ(Getal("SELECT COUNT(*) FROM Artikelvarianten"), 2) << "no variant row for an option variant";
}

INSTANTIATE_TEST_SUITE_P(Engines, Opties, ::testing::Values(deSQLite, dePostgreSQL), test::EngineName);

// --- two workstations generating one article's option variants at once -------------------------------

namespace {

// Parent and child both address these by position, so the order here, the order of the values in
// the parent and the indexes in the child must change together.
const char* const kKindVariabelen[] = {"BREVANTO_KIND_HOST", "BREVANTO_KIND_PORT",     "BREVANTO_KIND_DATABASE",
                                       "BREVANTO_KIND_USER", "BREVANTO_KIND_PASSWORD", "BREVANTO_KIND_ARTIKEL"};

// A fixture of its own makes it possible to run the case below on the server alone; cases on
// `Opties` itself run on both engines.
class OptieVariantenTweeWerkplekken : public Opties {};

}  // namespace

// The second workstation's part: run by the test below in processes of their
// own, on the database it names.
TEST(DISABLED_OptieVariantenKind, Genereren) {
  TDbConnectionParams p;
  p.engine = dePostgreSQL;
  p.host = qEnvironmentVariable(kKindVariabelen[0]);
  p.port = qEnvironmentVariableIntValue(kKindVariabelen[1]);
  p.database = qEnvironmentVariable(kKindVariabelen[2]);
  p.user = qEnvironmentVariable(kKindVariabelen[3]);
  p.password = qEnvironmentVariable(kKindVariabelen[4]);
  const int artikel = qEnvironmentVariableIntValue(kKindVariabelen[5]);
  // An unset variable reads as 0. A run without the parent, for instance with all disabled tests
  // switched on, stops here before a connection is opened.
  ASSERT_GT(artikel, 0);
  std::unique_ptr<TDbConnection> db = TDbConnection::Open(p);
  // Each process works out the combinations for itself before writing, so both can set out to
  // write the same ones.
  OptieVariantenSchrijven(*db, artikel, OptieVariantCombinaties(*db, artikel), true, "Shirt", TDbValue::Decimal(0),
                          "Hoog");
}

// Three lists of ten lines give 1000 combinations, and two processes try to write them all.
// Correct output is the same as from a single run.
TEST_P(OptieVariantenTweeWerkplekken, OneRowPerCombinationAndOneArticlePerRow) {
  const int artikel = NieuwArtikel("Shirt");
  for (int lijst = 1; lijst <= 3; ++lijst)
    for (int i = 1; i <= 10; ++i)
      Db().Execute(
          QStringLiteral("INSERT INTO Artikeloptieregels%1 (Artikelnr, Volgorde, Optie) VALUES (?, ?, ?)").arg(lijst),
          {artikel, i, QStringLiteral("L%1-%2").arg(lijst).arg(i)});
  const TDbConnectionParams& p = Db().Params();
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  // Same order as `kKindVariabelen`, host first and article last.
  const QStringList waarden{p.host, QString::number(p.port), p.database, p.user, p.password, QString::number(artikel)};
  for (int i = 0; i < 6; ++i)
    env.insert(QLatin1String(kKindVariabelen[i]), waarden[i]);
  QProcess werkplek[2];
  // `start` returns without waiting for the process to finish, so the two overlap. Waiting inside
  // this loop would run them one after the other and there would be no contest.
  for (QProcess& w : werkplek) {
    w.setProcessEnvironment(env);
    w.setProcessChannelMode(QProcess::MergedChannels);
    // The child is this same test program. The filter narrows it to the one case, and the extra
    // flag is needed because its suite name starts with DISABLED_.
    w.start(QCoreApplication::applicationFilePath(),
            {"--gtest_also_run_disabled_tests", "--gtest_filter=DISABLED_OptieVariantenKind.Genereren"});
  }
  // Up to two minutes per process. A failed check in a child makes its exit code non-zero; the end
  // of its merged output is then shown, since it would otherwise be lost.
  for (QProcess& w : werkplek) {
    ASSERT_TRUE(w.waitForFinished(120000));
    EXPECT_EQ(w.exitCode(), 0) << w.readAll().right(3000).toStdString();
  }
  EXPECT_EQ(Getal("SELECT COUNT(*) FROM artikeloptievarianten2 WHERE artikelnr = ?", {artikel}), 1000)
      << "one row per combination";
  // The opposite direction from the last check: no combination row may be left without its
  // article.
  EXPECT_EQ(
      Getal("SELECT COUNT(*) FROM artikeloptievarianten2 WHERE artikelnr = ? AND variantartikelnr IS NULL", {artikel}),
      0);
  EXPECT_EQ(Getal("SELECT COUNT(*) FROM Artikels WHERE Artikelgroep = -4"), 1000) << "one variant article per row";
  EXPECT_EQ(Getal("SELECT COUNT(*) FROM Artikels a WHERE Artikelgroep = -4 AND NOT EXISTS (SELECT 1 FROM "
                  "artikeloptievarianten2 v WHERE v.variantartikelnr = a.Nummer)"),
            0)
      << "no article without its row";
}

INSTANTIATE_TEST_SUITE_P(Server, OptieVariantenTweeWerkplekken, ::testing::Values(dePostgreSQL), test::EngineName);
