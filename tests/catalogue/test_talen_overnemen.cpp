// Copying the base-language texts into the shop's other languages on an
// administration of real size with option lines, date lines and media-block
// folders, on both engines: the rule that keeps filled texts, skipped and
// rewritten option lines, the folder rule, a pair that cannot be written,
// the levels of the catalogue tree, attributes and tags, and cancelling.
#include "catalogue/U_TalenOvernemen.h"
#include "data/administrations/U_Mappen.h"
#include "foundation/U_Constanten.h"
#include "support/core/U_TestBenchData.h"
#include "support/core/U_TestDatabase.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace brevanto;

namespace {

// Runs TalenOvernemen on a generated administration and checks the language tables, the block
// folders and the returned counts against the base-language rows. The fixture looks up one article
// that has option lines as well as a date line, and the tests prepare that article's rows to bring
// about a special case. A test then sets the choices, runs the copy once or more and compares.
// Expected totals are calculated from the counted articles and the number of languages, so they
// follow the size of the data.
test::rBenchGrootte Grootte() {
  test::rBenchGrootte g;
  // More than one default batch of 500 articles, so the work is split up and progress is reported
  // along the way. Customers and sales lines stay few because these tests do not use them.
  g.articles = 2000;
  g.customers = 10;
  g.salesLines = 10;
  g.catalogueExtras = true;
  g.languages = 18;
  return g;
}

// Three languages for the tests in which the number of languages does not matter, which saves most
// of the rows that 17 would take.
const QStringList kTalen{QStringLiteral("EN"), QStringLiteral("DE"), QStringLiteral("FR")};

class TalenOvernemenOpBench : public test::TBenchAdministratieTest {
 protected:
  TalenOvernemenOpBench() : test::TBenchAdministratieTest(Grootte()) {}
  void SetUp() override {
    test::TBenchAdministratieTest::SetUp();
    // A fatal failure in the base SetUp returns from that function alone, so without this check
    // the queries below would run on an administration that was not built.
    if (HasFatalFailure())
      return;
    // An article with option lines in list 1 and a date line.
    metOpties = Db().Execute(
                        "SELECT MIN(Artikelnr) FROM Artikeloptieregels1 WHERE Artikelnr IN (SELECT Artikelnr "
                        "FROM Artikeldatumtijd)")
                    .Scalar()
                    .ToInt64();
    // The lookup needs one article with both kinds of lines; without it the tests on option and
    // date lines would have nothing to work on.
    ASSERT_GT(metOpties, 0);
    // Counted and not taken from the requested size, as the expected totals must match the rows
    // really present.
    artikelen = Tel("SELECT COUNT(*) FROM Artikels");
    ASSERT_GE(artikelen, 2000);
    // The two flags are bound as booleans, which leaves their notation to the engine's own layer.
    for (const TDbRow& r :
         Db().Execute("SELECT Code FROM Talen WHERE Geselecteerd = ? AND Basis = ? ORDER BY Code", {true, false}).rows)
      alleTalen << r[0].ToText();
    ASSERT_EQ(alleTalen.size(), 17);
  }
  // Gives the first value of the result, so it serves for a count and for a single number such as
  // a key or a status.
  qint64 Tel(const QString& sql, const QList<TDbValue>& p = {}) { return Db().Execute(sql, p).Scalar().ToInt64(); }
  QString Tekst(const QString& sql, const QList<TDbValue>& p = {}) { return Db().Execute(sql, p).Scalar().ToText(); }
  qint64 metOpties = 0;
  qint64 artikelen = 0;
  // The shop's 17 languages besides the base.
  QStringList alleTalen;
};

TEST_P(TalenOvernemenOpBench, FillsEveryLanguageRowAndKeepsFilledTexts) {
  const qint64 a = metOpties;
  Db().Execute(
      "UPDATE Artikels SET Omschrijving = 'Basis', KorteOmschrijving = 'Spec', Prijstekst = 'Vanaf', "
      "SearchTitle = 'Titel', Tekst2omschrijving = 'Kop 2', Publicatiestatus = 2 WHERE Nummer = ?",
      {a});
  // Any existing language rows go first, so that EN starts with one filled text and its other
  // texts empty, while the other languages have no row for this article at all.
  Db().Execute("DELETE FROM ArtikelenTalen WHERE Artikelnummer = ?", {a});
  Db().Execute("INSERT INTO ArtikelenTalen (Artikelnummer, Taalcode, Omschrijving) VALUES (?, 'EN', 'English')", {a});
  // The article with the highest number gets status 1, to be compared later with the article set
  // to 2 above.
  Db().Execute("UPDATE Artikels SET Publicatiestatus = 1 WHERE Nummer = (SELECT MAX(Nummer) FROM Artikels)");

  // Every item but the block folders, which the two-entries test and the
  // second run below cover: their files into 17 languages are a disk's work,
  // not the rows'.
  rTalenOvernemenKeuze k{};
  k.mediablokken = false;
  QList<int> stappen;
  // The callback receives the percentage and decides whether to go on: true continues, false stops
  // the run.
  const rTalenOvernemenUitkomst u = TalenOvernemen(Db(), alleTalen, k, [&](int p) {
    stappen << p;
    return true;
  });
  EXPECT_FALSE(u.afgebroken);
  EXPECT_EQ(u.artikelTalenMislukt, 0);
  // Counts pairs of article and language, so 2000 articles in 17 languages give 34000. The EN pair
  // that already had a row counts as well.
  EXPECT_EQ(u.artikelTalen, artikelen * alleTalen.size());
  for (const QString& taal : alleTalen)
    EXPECT_EQ(Tel("SELECT COUNT(*) FROM ArtikelenTalen WHERE Taalcode = ?", {taal}), artikelen) << taal.toStdString();

  // The rule works per text and not per row: the filled EN description stays, while the empty
  // specification beside it in the same row is filled from the base.
  EXPECT_EQ(Tekst("SELECT Omschrijving FROM ArtikelenTalen WHERE Artikelnummer = ? AND Taalcode = 'EN'", {a}),
            "English");
  EXPECT_EQ(Tekst("SELECT KorteOmschrijving FROM ArtikelenTalen WHERE Artikelnummer = ? AND Taalcode = 'EN'", {a}),
            "Spec");
  EXPECT_EQ(Tekst("SELECT Omschrijving FROM ArtikelenTalen WHERE Artikelnummer = ? AND Taalcode = 'FR'", {a}), "Basis");
  // Each column is compared with what the article holds now, so one check covers all three texts.
  // The column names go into the statement because they cannot be bound.
  for (const char* kolom : {"Prijstekst", "SearchTitle", "Tekst2omschrijving"})
    EXPECT_EQ(Tekst(QStringLiteral("SELECT %1 FROM Artikels WHERE Nummer = ?").arg(QLatin1String(kolom)), {a}),
              Tekst(QStringLiteral("SELECT %1 FROM ArtikelenTalen WHERE Artikelnummer = ? AND Taalcode = 'DE'")
                        .arg(QLatin1String(kolom)),
                    {a}))
        << kolom;

  // Every option line and date line has its line in every language, with
  // the source's order and text where the option was copied.
  for (int o = 1; o <= 5; ++o)
    for (const QString& taal : alleTalen)
      EXPECT_EQ(Tel(QStringLiteral("SELECT COUNT(*) FROM Artikeloptieregels%1 r WHERE NOT EXISTS (SELECT 1 FROM "
                                   "Artikeloptieregels%1Talen l WHERE l.Artikelnr = r.Artikelnr AND l.Nummer = "
                                   "r.Nummer AND l.Taalcode = ?)")
                        .arg(o),
                    {taal}),
                0)
          << o << taal.toStdString();
  // Nummer ties a language line to its source line, so the join finds the lines whose text or
  // order departs from the source.
  EXPECT_EQ(Tel("SELECT COUNT(*) FROM Artikeloptieregels1Talen l JOIN Artikeloptieregels1 r ON r.Nummer = l.Nummer "
                "WHERE l.Artikelnr = ? AND l.Taalcode = 'FR' AND (l.Optie <> r.Optie OR l.Volgorde <> r.Volgorde)",
                {a}),
            0);
  EXPECT_EQ(Tel("SELECT COUNT(*) FROM ArtikeldatumtijdTalen WHERE Taalcode = 'FR'"),
            Tel("SELECT COUNT(*) FROM Artikeldatumtijd"));
  EXPECT_EQ(
      Tekst("SELECT l.Omschrijving FROM ArtikeldatumtijdTalen l WHERE l.Artikelnr = ? AND l.Taalcode = 'DE'", {a}),
      "Zaterdag");

  // The article is marked changed; a new one stays new.
  EXPECT_EQ(Tel("SELECT Publicatiestatus FROM Artikels WHERE Nummer = ?", {a}), 3);
  EXPECT_EQ(Tel("SELECT Publicatiestatus FROM Artikels WHERE Nummer = (SELECT MAX(Nummer) FROM Artikels)"), 1);

  ASSERT_FALSE(stappen.isEmpty());
  // The articles take the first 85 percent. With 2000 articles the first batch of 500 gives 85 *
  // 500 / 2000 = 21.25, reported as 21.
  EXPECT_EQ(stappen.first(), std::lround(85.0 * 500 / double(artikelen)));
  EXPECT_EQ(stappen.last(), 100);
  EXPECT_TRUE(stappen.contains(85));
  EXPECT_TRUE(stappen.contains(90));
  EXPECT_TRUE(stappen.contains(95));
  // The percentage may repeat but must not go back.
  EXPECT_TRUE(std::is_sorted(stappen.begin(), stappen.end()));
}

TEST_P(TalenOvernemenOpBench, ASecondRunWritesTheSameRowsAndAddsNone) {
  // Every item ticked, the block folders too.
  TalenOvernemen(Db(), kTalen, rTalenOvernemenKeuze{});
  const qint64 taalRijen = Tel("SELECT COUNT(*) FROM ArtikelenTalen WHERE Taalcode = 'FR'");
  EXPECT_EQ(taalRijen, artikelen);
  const qint64 regels = Tel("SELECT COUNT(*) FROM Artikeloptieregels2Talen");
  const qint64 datums = Tel("SELECT COUNT(*) FROM ArtikeldatumtijdTalen");
  // With no lines at all, the comparison after the second run would be 0 with 0 and prove nothing.
  ASSERT_GT(regels, 0);
  const rTalenOvernemenUitkomst u = TalenOvernemen(Db(), kTalen, rTalenOvernemenKeuze{});
  // The count covers the pairs handled, not the rows added, so a second run reports the same total
  // although no row is new.
  EXPECT_EQ(u.artikelTalen, artikelen * kTalen.size());
  EXPECT_EQ(u.artikelTalenMislukt, 0);
  EXPECT_EQ(Tel("SELECT COUNT(*) FROM ArtikelenTalen WHERE Taalcode = 'FR'"), artikelen);
  EXPECT_EQ(Tel("SELECT COUNT(*) FROM Artikeloptieregels2Talen"), regels);
  EXPECT_EQ(Tel("SELECT COUNT(*) FROM ArtikeldatumtijdTalen"), datums);
}

TEST_P(TalenOvernemenOpBench, AnOptionWithALanguageNameIsSkippedOnlyUnderTheSwitch) {
  const qint64 a = metOpties;
  // A default choice has every item on, along with the switch that keeps filled texts. Turning the
  // other items off leaves the option lists, so that what changes below comes from them.
  rTalenOvernemenKeuze alleenOpties{};
  alleenOpties.omschrijving = alleenOpties.specificatie = alleenOpties.mediablokken = alleenOpties.prijstekst =
      alleenOpties.crossmarketing = alleenOpties.zoekmachines = false;
  alleenOpties.groepOmschrijving = alleenOpties.groepBeschrijving = false;
  alleenOpties.attribuutOmschrijving = alleenOpties.attribuutoptieOmschrijving = alleenOpties.tagOmschrijving = false;
  // The first run creates the EN row and the EN option lines that the rest of the test changes and
  // compares.
  TalenOvernemen(Db(), {QStringLiteral("EN")}, alleenOpties);

  // The EN name of list 1 is now filled: a source line removed and one
  // renamed stay as they were under the switch, lines of list 2 follow.
  Db().Execute(
      "UPDATE ArtikelenTalen SET Optie1 = 'Colour', Optie2 = NULL WHERE Artikelnummer = ? AND Taalcode = "
      "'EN'",
      {a});
  // The lowest line is removed and the highest renamed, so list 1 of this article needs at least
  // two lines for these to be different ones.
  const qint64 weg = Tel("SELECT MIN(Nummer) FROM Artikeloptieregels1 WHERE Artikelnr = ?", {a});
  const qint64 hernoemd = Tel("SELECT MAX(Nummer) FROM Artikeloptieregels1 WHERE Artikelnr = ?", {a});
  const qint64 weg2 = Tel("SELECT MIN(Nummer) FROM Artikeloptieregels2 WHERE Artikelnr = ?", {a});
  Db().Execute("DELETE FROM Artikeloptieregels1 WHERE Nummer = ?", {weg});
  Db().Execute("DELETE FROM Artikeloptieregels2 WHERE Nummer = ?", {weg2});
  const QString oudEN =
      Tekst("SELECT Optie FROM Artikeloptieregels1Talen WHERE Nummer = ? AND Taalcode = 'EN'", {hernoemd});
  // If the line were already called this, the renaming would change nothing and the checks below
  // could not tell skipped from rewritten.
  ASSERT_NE(oudEN, "Nieuw");
  Db().Execute("UPDATE Artikeloptieregels1 SET Optie = 'Nieuw' WHERE Nummer = ?", {hernoemd});
  // Tells whether the EN line of a source line is still there: 1 when it was left, 0 when it went.
  // It searches by the source's number, which still works after the source line itself is deleted.
  auto lijn = [&](int lijst, qint64 nummer) {
    return Tel(QStringLiteral("SELECT COUNT(*) FROM Artikeloptieregels%1Talen WHERE Artikelnr = ? AND Nummer = ? AND "
                              "Taalcode = 'EN'")
                   .arg(lijst),
               {a, nummer});
  };
  TalenOvernemen(Db(), {QStringLiteral("EN")}, alleenOpties);
  // The filled name 'Colour' protects the whole of list 1, its lines included: the line of the
  // deleted source stays and the renamed one keeps its old text.
  EXPECT_EQ(lijn(1, weg), 1) << "skipped: its lines stay";
  EXPECT_EQ(Tekst("SELECT Optie FROM Artikeloptieregels1Talen WHERE Nummer = ? AND Taalcode = 'EN'", {hernoemd}),
            oudEN);
  EXPECT_EQ(Tekst("SELECT Optie1 FROM ArtikelenTalen WHERE Artikelnummer = ? AND Taalcode = 'EN'", {a}), "Colour");
  EXPECT_EQ(lijn(2, weg2), 0) << "list 2's name was empty: its lines were rewritten";
  EXPECT_EQ(Tekst("SELECT Optie2 FROM ArtikelenTalen WHERE Artikelnummer = ? AND Taalcode = 'EN'", {a}),
            Tekst("SELECT Optie2 FROM Artikels WHERE Nummer = ?", {a}));

  // Without the switch a filled name no longer protects its list, so 'Colour' and the lines under
  // it are replaced by what the base holds now.
  alleenOpties.nietOverschrijven = false;
  TalenOvernemen(Db(), {QStringLiteral("EN")}, alleenOpties);
  EXPECT_EQ(lijn(1, weg), 0) << "the line of a removed source line goes";
  EXPECT_EQ(Tekst("SELECT Optie FROM Artikeloptieregels1Talen WHERE Nummer = ? AND Taalcode = 'EN'", {hernoemd}),
            "Nieuw");
  EXPECT_EQ(Tekst("SELECT Optie1 FROM ArtikelenTalen WHERE Artikelnummer = ? AND Taalcode = 'EN'", {a}),
            Tekst("SELECT Optie1 FROM Artikels WHERE Nummer = ?", {a}));
}

TEST_P(TalenOvernemenOpBench, APairThatCannotBeWrittenIsLeftOutAndCounted) {
  // Two language lines of one source line in FR: rewriting gives both the
  // same key, which the engine refuses for that article and language only.
  const qint64 a = metOpties;
  const qint64 nummer = Tel("SELECT MIN(Nummer) FROM Artikeloptieregels1 WHERE Artikelnr = ?", {a});
  // Volgorde 900 and 901 keep the two lines apart for now. A rewrite takes the order from the
  // source line, and both have the same one, so they then collide.
  Db().Execute(
      "INSERT INTO Artikeloptieregels1Talen (Artikelnr, Volgorde, Nummer, Taalcode, Optie) VALUES (?, 900, "
      "?, 'FR', 'x'), (?, 901, ?, 'FR', 'y')",
      {a, nummer, a, nummer});
  Db().Execute("UPDATE Artikels SET Omschrijving = 'Basis' WHERE Nummer = ?", {a});
  rTalenOvernemenKeuze k{};
  // With the switch off the FR lines are rewritten whatever the FR name of the list holds, so the
  // collision is certain to be reached.
  k.nietOverschrijven = false;
  // The rows alone: the block folders' files are the other tests' part.
  k.mediablokken = false;
  // Small batches: the failing one is done again pair by pair, each pair
  // committed on its own.
  const rTalenOvernemenUitkomst u = TalenOvernemen(Db(), kTalen, k, {}, 25);
  EXPECT_EQ(u.artikelTalenMislukt, 1);
  // With 2000 articles and three languages this is 6000 - 1 = 5999: the other articles of the
  // failing batch are not lost with it.
  EXPECT_EQ(u.artikelTalen, artikelen * kTalen.size() - 1);
  // The article's FR text row is undone together with its option lines, so a failed pair leaves no
  // half result. DE of the same article, checked next, is a pair of its own and is written.
  EXPECT_EQ(Tel("SELECT COUNT(*) FROM ArtikelenTalen WHERE Artikelnummer = ? AND Taalcode = 'FR'", {a}), 0);
  EXPECT_EQ(Tekst("SELECT Omschrijving FROM ArtikelenTalen WHERE Artikelnummer = ? AND Taalcode = 'DE'", {a}), "Basis");
  EXPECT_EQ(Tel("SELECT COUNT(*) FROM ArtikelenTalen WHERE Taalcode = 'FR'"), artikelen - 1);
}

TEST_P(TalenOvernemenOpBench, LevelsAttributesAndTagsGetTheirLanguageRows) {
  Db().Execute("INSERT INTO attributen (omschrijving, volgorde) VALUES ('Maat', 1)");
  // The number is handed out by the engine and rises, so the highest one belongs to the row just
  // inserted.
  const qint64 attr = Tel("SELECT MAX(nummer) FROM attributen");
  Db().Execute("INSERT INTO attribuutopties (attribuutnr, omschrijving, volgorde) VALUES (?, 'Groot', 1)", {attr});
  const qint64 optie = Tel("SELECT MAX(nummer) FROM attribuutopties");
  // A filled EN text that is there before the run; it must be kept while DE and FR are added.
  Db().Execute("INSERT INTO attributentalen (attribuutnr, taalcode, omschrijving) VALUES (?, 'EN', 'Size')", {attr});
  const qint64 groep = Tel("SELECT MIN(Artikelgroepnr) FROM Artikelgroepen");
  const qint64 categorie = Tel("SELECT MIN(Categorienr) FROM Categorieen");
  Db().Execute("INSERT INTO CategorieenTalen (Categorienr, Taalcode, Omschrijving) VALUES (?, 'EN', '')", {categorie});

  rTalenOvernemenKeuze k{};
  // Turns off the items that concern articles, leaving the tree levels, the attributes with their
  // options and the tags.
  k.omschrijving = k.specificatie = k.mediablokken = k.prijstekst = k.opties = k.crossmarketing = k.zoekmachines =
      false;
  const rTalenOvernemenUitkomst u = TalenOvernemen(Db(), kTalen, k);
  EXPECT_EQ(u.artikelTalen, 0);
  EXPECT_EQ(Tel("SELECT COUNT(*) FROM ArtikelenTalen WHERE Taalcode = 'FR'"), 0) << "articles not ticked";
  struct rNiveau {
    const char* bron;
    const char* taal;
  };
  // Each source row must have exactly one row per language. For the attribute above that makes
  // three: the EN row that was there plus new ones for DE and FR. A second EN row would make the
  // count too high.
  for (const rNiveau& n :
       {rNiveau{"Artikelgroepen", "ArtikelgroepenTalen"}, rNiveau{"Categorieen", "CategorieenTalen"},
        rNiveau{"Subcategorieen", "SubcategorieenTalen"}, rNiveau{"attributen", "attributentalen"},
        rNiveau{"attribuutopties", "attribuutoptiestalen"}, rNiveau{"artikeltag", "artikeltagtalen"}})
    EXPECT_EQ(Tel(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(n.taal))),
              Tel(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(n.bron))) * kTalen.size())
        << n.taal;
  EXPECT_EQ(Tekst("SELECT Omschrijving FROM ArtikelgroepenTalen WHERE Artikelgroepnr = ? AND Taalcode = 'DE'", {groep}),
            Tekst("SELECT Omschrijving FROM Artikelgroepen WHERE Artikelgroepnr = ?", {groep}));
  // The source text stands in Categorie and its translation in Omschrijving, so this level is
  // copied between columns with different names.
  EXPECT_EQ(Tekst("SELECT Omschrijving FROM CategorieenTalen WHERE Categorienr = ? AND Taalcode = 'EN'", {categorie}),
            Tekst("SELECT Categorie FROM Categorieen WHERE Categorienr = ?", {categorie}))
      << "an empty text counts as not filled";
  EXPECT_EQ(Tekst("SELECT omschrijving FROM attributentalen WHERE attribuutnr = ? AND taalcode = 'EN'", {attr}),
            "Size");
  EXPECT_EQ(Tekst("SELECT omschrijving FROM attributentalen WHERE attribuutnr = ? AND taalcode = 'FR'", {attr}),
            "Maat");
  EXPECT_EQ(
      Tekst("SELECT omschrijving FROM attribuutoptiestalen WHERE attribuutoptienr = ? AND taalcode = 'DE'", {optie}),
      "Groot");
}

TEST_P(TalenOvernemenOpBench, BlockFoldersFollowTheTwoEntriesRule) {
  // Three articles with a base "s" folder: no language folder, one with
  // one file, one with two.
  QList<qint64> a;
  for (const TDbRow& r : Db().Execute("SELECT Nummer FROM Artikels ORDER BY Nummer LIMIT 3").rows)
    a << r[0].ToInt64();
  ASSERT_EQ(a.size(), 3);
  // An empty language gives the base folder, a code gives the folder of that language.
  auto map = [](qint64 nr, const QString& taal) {
    return GeefMediablokMap(mbktArticles, QString::number(nr), QStringLiteral("s"), taal, false);
  };
  // Makes the missing folders on the path first, so writing a file is also how a test folder comes
  // into being.
  auto schrijf = [](const QString& pad, const QByteArray& inhoud) {
    QDir().mkpath(QFileInfo(pad).path());
    QFile f(pad);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(inhoud);
  };
  for (qint64 nr : a) {
    // Starts from an empty base folder, because files left by the generated data would change what
    // is copied and counted.
    QDir(map(nr, QString())).removeRecursively();
    schrijf(map(nr, QString()) + "/blok1.txt", "basis 1");
    schrijf(map(nr, QString()) + "/blok2.txt", "basis 2");
  }
  QDir().mkpath(map(a[0], QString()) + "/en/sub");  // a subfolder is no file to copy
  QDir(map(a[0], QString()) + "/en").removeRecursively();
  // One file stays below the limit of two entries and two files reach it, so these articles stand
  // on either side of the rule.
  schrijf(map(a[1], "en") + "/eigen.txt", "eigen");
  schrijf(map(a[2], "en") + "/eigen.txt", "eigen");
  schrijf(map(a[2], "en") + "/eigen2.txt", "eigen");

  rTalenOvernemenKeuze k{};
  k.groepOmschrijving = k.groepBeschrijving = k.attribuutOmschrijving = k.attribuutoptieOmschrijving =
      k.tagOmschrijving = false;
  const rTalenOvernemenUitkomst u = TalenOvernemen(Db(), {QStringLiteral("EN")}, k);
  EXPECT_EQ(u.bestandenMislukt, 0);
  EXPECT_TRUE(QFile::exists(map(a[0], "en") + "/blok1.txt"));
  EXPECT_TRUE(QFile::exists(map(a[0], "en") + "/blok2.txt"));
  EXPECT_FALSE(QFileInfo(map(a[0], "en") + "/en").exists()) << "the language folders are not copied into themselves";
  // The folder is filled although it is not really empty, and the next check shows that the file
  // it held stays beside the copies.
  EXPECT_TRUE(QFile::exists(map(a[1], "en") + "/blok1.txt")) << "one entry counts as empty";
  EXPECT_TRUE(QFile::exists(map(a[1], "en") + "/eigen.txt"));
  EXPECT_FALSE(QFile::exists(map(a[2], "en") + "/blok1.txt")) << "two entries are left alone";

  // Without the switch the two-entry folder is filled too; a file that
  // cannot be written (a folder holds its name) is counted and the rest
  // copied.
  ASSERT_TRUE(QFile::remove(map(a[1], "en") + "/blok1.txt"));
  schrijf(map(a[1], "en") + "/blok1.txt/bezet.txt", "bezet");
  k.nietOverschrijven = false;
  const rTalenOvernemenUitkomst v = TalenOvernemen(Db(), {QStringLiteral("EN")}, k);
  // Only this one file of this one article is blocked. The checks after it show that the other
  // file in the same folder and the folder of the third article are still written.
  EXPECT_EQ(v.bestandenMislukt, 1);
  EXPECT_TRUE(QFileInfo(map(a[1], "en") + "/blok1.txt").isDir());
  EXPECT_TRUE(QFile::exists(map(a[1], "en") + "/blok2.txt"));
  EXPECT_FALSE(QFile::exists(map(a[1], "en") + "/blok1.txt.kopie")) << "no half copy left behind";
  EXPECT_TRUE(QFile::exists(map(a[2], "en") + "/blok1.txt"));
  // The name alone would not show a complete copy, so the content is compared with the base file
  // too.
  QFile f(map(a[2], "en") + "/blok2.txt");
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), "basis 2");
}

TEST_P(TalenOvernemenOpBench, NothingToDoAndCancelling) {
  const qint64 voor = Tel("SELECT COUNT(*) FROM ArtikelenTalen");
  rTalenOvernemenKeuze niets{};
  niets.omschrijving = niets.specificatie = niets.mediablokken = niets.prijstekst = niets.opties =
      niets.crossmarketing = niets.zoekmachines = false;
  niets.groepOmschrijving = niets.groepBeschrijving = niets.attribuutOmschrijving = niets.attribuutoptieOmschrijving =
      niets.tagOmschrijving = false;
  bool gemeld = false;
  // The lambda notes that it was called and returns true, so a report would not stop the run and
  // hide later work.
  TalenOvernemen(Db(), kTalen, niets, [&](int) { return gemeld = true; });
  EXPECT_FALSE(gemeld) << "no progress when nothing is ticked";
  // Here every item is on but there is no language to copy to, the other way of having nothing to
  // do.
  TalenOvernemen(Db(), {}, rTalenOvernemenKeuze{}, [&](int) { return gemeld = true; });
  EXPECT_FALSE(gemeld) << "only the base language: nothing";
  EXPECT_EQ(Tel("SELECT COUNT(*) FROM ArtikelenTalen"), voor);

  // Stopped after the first batch: that batch stays, nothing after it.
  const rTalenOvernemenUitkomst u = TalenOvernemen(
      Db(), {QStringLiteral("FR")}, rTalenOvernemenKeuze{}, [](int) { return false; }, 100);
  // The callback refuses at its first report, which comes when a batch of 100 articles is done.
  // With one language that makes 100 pairs, and those rows stay stored.
  EXPECT_TRUE(u.afgebroken);
  EXPECT_EQ(u.artikelTalen, 100);
  EXPECT_EQ(Tel("SELECT COUNT(*) FROM ArtikelenTalen WHERE Taalcode = 'FR'"), 100);
  // The tree levels come after the articles, so a run stopped among the articles has not reached
  // them.
  EXPECT_EQ(Tel("SELECT COUNT(*) FROM ArtikelgroepenTalen WHERE Taalcode = 'FR'"), 0);
}

INSTANTIATE_TEST_SUITE_P(Engines, TalenOvernemenOpBench, ::testing::Values(deSQLite, dePostgreSQL), test::EngineName);

}  // namespace
