// What the groups editor does without its window: order numbers on both
// engines, the pictures it stores (read back by ImageMagick's identify),
// the feed-category files it reads and the group choice of a shop.
#include "catalogue/U_Artikelgroepen2.h"
#include "data/administrations/U_Mappen.h"
#include "data/datamodule/MBTable.h"
#include "support/core/U_DataModTest.h"
#include "support/core/U_ScriptedPresenter.h"
#include "support/core/U_TestDatabase.h"
#include "support/core/U_TestWerkplek.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace brevanto;

namespace {

// Checks the rules behind the groups editor on tables and files, without opening its window. The
// fixture empties the three levels of the tree; its tests build small trees with SQL, renumber
// them and compare the order as one line of text. A new node takes two steps: it gets an order
// number that may tie with its neighbour's, and the renumbering then turns the ties into
// consecutive numbers. Renumbering is all or nothing, and a group that is in the way is reported
// through the optional node argument. The remaining tests need no database and cover pictures,
// feed-category files and a shop's group list.
class Artikelgroepen2 : public test::TDataModTest {
 protected:
  void SetUp() override {
    test::TDataModTest::SetUp();
    // From the lowest level up, so that no row is left pointing at a parent that is gone.
    for (const char* t : {"Subcategorieen", "Categorieen", "Artikelgroepen"})
      Db().Execute(QStringLiteral("DELETE FROM %1").arg(QString::fromLatin1(t)));
  }
  // Takes the highest number as that of the new row. That holds as long as numbers rise with each
  // insert and nobody else adds a group in between.
  int Groep(const QString& naam, int volgorde) {
    Db().Execute("INSERT INTO Artikelgroepen (Omschrijving, Volgorde, BetaalBezorgWijzen) VALUES (?, ?, FALSE)",
                 {naam, volgorde});
    return static_cast<int>(Waarde("SELECT MAX(Artikelgroepnr) FROM Artikelgroepen").ToInt64());
  }
  int Categorie(int groep, const QString& naam, int volgorde) {
    Db().Execute("INSERT INTO Categorieen (Artikelgroep, Categorie, Volgorde) VALUES (?, ?, ?)",
                 {groep, naam, volgorde});
    return static_cast<int>(Waarde("SELECT MAX(Categorienr) FROM Categorieen").ToInt64());
  }
  // "name:order" of a level in its order.
  QString Volgorde(const QString& sql, const QList<TDbValue>& p = {}) {
    QStringList uit;
    for (const TDbRow& r : Db().Execute(sql, p).rows)
      uit << r[0].ToText() + QLatin1Char(':') + r[1].ToText();
    return uit.join(',');
  }
  QString Groepen() {
    // Ties are broken by group number, so the text is the same on both engines even before a
    // renumbering.
    return Volgorde("SELECT Omschrijving, Volgorde FROM Artikelgroepen ORDER BY Volgorde, Artikelgroepnr");
  }
  test::TScriptedPresenterScope scope;
};

TEST_P(Artikelgroepen2, NewGroupAfterTheSelectedOneAndFirstWithoutSelection) {
  const int a = Groep("A", 1);
  Groep("B", 2);
  Groep("C", 3);
  // "Nieuw" on A with the name D: D shares A's order number, its higher
  // number puts it right after A.
  const int v = VolgordeVoorNieuweNode(Db(), gnGroep, a);
  EXPECT_EQ(v, 1);
  Groep("D", v);
  VolgordeHernummeren(Db());
  EXPECT_EQ(Groepen(), "A:1,D:2,B:3,C:4");

  // Number 0 stands for no selection. E has the highest group number, so a tie with A would put it
  // behind A; the order number returned must therefore lie below A's 1.
  Groep("E", VolgordeVoorNieuweNode(Db(), gnGroep, 0));
  VolgordeHernummeren(Db());
  EXPECT_EQ(Groepen(), "E:1,A:2,D:3,B:4,C:5") << "without a selection the new group comes first";
}

TEST_P(Artikelgroepen2, NewCategoryMovesOnlyItsOwnGroupsSiblings) {
  const int g1 = Groep("G1", 1);
  const int g2 = Groep("G2", 2);
  const int x = Categorie(g1, "X", 1);
  Categorie(g1, "Y", 2);
  Categorie(g2, "P", 1);
  Categorie(g2, "Q", 2);
  // The new category gets X's order number 1 and follows X by its higher number, which moves Y
  // from 2 to 3.
  Categorie(g1, "Nieuw", VolgordeVoorNieuweNode(Db(), gnCategorie, x));
  VolgordeHernummeren(Db());
  EXPECT_EQ(Volgorde("SELECT Categorie, Volgorde FROM Categorieen WHERE Artikelgroep = ? ORDER BY Volgorde", {g1}),
            "X:1,Nieuw:2,Y:3");
  // The renumbering runs over all groups, but each one counts from 1, so P and Q come out as they
  // went in.
  EXPECT_EQ(Volgorde("SELECT Categorie, Volgorde FROM Categorieen WHERE Artikelgroep = ? ORDER BY Volgorde", {g2}),
            "P:1,Q:2")
      << "the other group's categories keep their order";
}

TEST_P(Artikelgroepen2, RenumberingNumbersEachParentFromOneAndWritesOnlyWhatChanged) {
  // Gaps, ties (broken by number), a missing order and a last-placed
  // subcategory (order 1000000) per parent.
  const int g1 = Groep("Eerste", 10);
  // Shares order 10 with Eerste and comes second by its higher number, while Derde with 5 goes to
  // the front.
  const int g2 = Groep("Tweede", 10);
  Groep("Derde", 5);
  const int c1 = Categorie(g1, "Jassen", 30);
  const int c2 = Categorie(g1, "Broeken", 7);
  const int c3 = Categorie(g2, "Schoenen", 1000000);
  // Kort (3) comes before Lang (1000000), Jeans is alone in its category, and Laars and Sandaal
  // tie on 1, so the one inserted first wins.
  for (const auto& [cat, naam, v] :
       {std::tuple{c1, "Lang", 1000000}, {c1, "Kort", 3}, {c2, "Jeans", 2}, {c3, "Laars", 1}, {c3, "Sandaal", 1}}) {
    // Only c3 lies under g2; the other two categories belong to g1.
    const int groep = cat == c3 ? g2 : g1;
    Db().Execute("INSERT INTO Subcategorieen (Artikelgroep, Categorie, Omschrijving, Volgorde) VALUES (?, ?, ?, ?)",
                 {groep, cat, QString::fromLatin1(naam), v});
  }
  VolgordeHernummeren(Db());
  EXPECT_EQ(Groepen(), "Derde:1,Eerste:2,Tweede:3");
  EXPECT_EQ(Volgorde("SELECT Categorie, Volgorde FROM Categorieen ORDER BY Artikelgroep, Volgorde"),
            "Broeken:1,Jassen:2,Schoenen:1");
  EXPECT_EQ(Volgorde("SELECT Omschrijving, Volgorde FROM Subcategorieen ORDER BY Categorie, Volgorde"),
            "Kort:1,Lang:2,Jeans:1,Laars:1,Sandaal:2");
  // A second run finds nothing to change.
  VolgordeHernummeren(Db());
  EXPECT_EQ(Groepen(), "Derde:1,Eerste:2,Tweede:3");
}

TEST_P(Artikelgroepen2, AGroupHeldAtAnotherWorkstationIsReportedAtOnceAndNothingIsRenumberedUntilItIsLetGo) {
  if (GetParam() != dePostgreSQL)
    GTEST_SKIP() << "one writer holds the whole file on this engine: the second workstation waits instead";
  // The other workstation first: opening its tables adds the groups it
  // needs.
  const auto houder = test::WerkplekMetTabellen(admin.DataMod().EDBDatabase.Params(), admin.Folder());
  // An expectation that failed inside the helper would not stop this test by itself, so it is
  // checked before houder is dereferenced.
  ASSERT_FALSE(HasFailure());
  test::TTestWerkplek& ander = *houder;
  // More groups than one written batch, all out of step, the held one in
  // the second batch: the first batch is written before the held row is
  // met, and must be taken back.
  QList<int> groepen;
  {
    // The commit is needed before the other workstation can hold one of these groups: it does not
    // see rows of an open transaction.
    TDbTransaction tx(Db());
    // Orders 10, 20 and so on up to 4500 never equal the place a group will get, so each of these
    // rows has to be written.
    for (int i = 0; i < 450; ++i)
      groepen << Groep(QStringLiteral("Groep %1").arg(i, 3, 10, QLatin1Char('0')), 10 * (i + 1));
    tx.Commit();
  }
  QStringList genummerd;
  // The expected text is built from the database and not from the loop above, because the groups
  // added by the other workstation take places too. A missing order counts as 0 here.
  for (const TDbRow& r :
       Db().Execute("SELECT Omschrijving FROM Artikelgroepen ORDER BY COALESCE(Volgorde, 0), Artikelgroepnr").rows)
    genummerd << r[0].ToText() + QLatin1Char(':') + QString::number(genummerd.size() + 1);
  const int vast = groepen[430];
  const QString voor = Groepen();
  ASSERT_EQ(ander.Opdracht("holdgroup " + QString::number(vast)), "holding");

  rGroepNode gemeld;
  QElapsedTimer klok;
  klok.start();
  EXPECT_FALSE(VolgordeHernummeren(Db(), &gemeld));
  // Not waited for: the engine's lock wait would have run out first.
  EXPECT_LT(klok.elapsed(), admin.DataMod().EDBDatabase.Params().lockTimeoutMs);
  EXPECT_EQ(gemeld.niveau, gnGroep);
  EXPECT_EQ(gemeld.nummer, vast);
  EXPECT_EQ(GroepNodeNaam(Db(), gemeld), "Groep 430");
  // Compared with the text taken before the attempt, so a half-finished renumbering would show up
  // as well.
  EXPECT_EQ(Groepen(), voor) << "no group renumbered, also not those of the batch before the held one";

  // Let go, the renumbering goes through.
  ASSERT_EQ(ander.Opdracht("releasegroup"), "released");
  EXPECT_TRUE(VolgordeHernummeren(Db(), &gemeld));
  EXPECT_EQ(Groepen(), genummerd.join(','));
  // A held group whose place does not change is not in the way.
  ASSERT_EQ(ander.Opdracht("holdgroup " + QString::number(vast)), "holding");
  // 1000 lies beyond the places in use, so this group still sorts last. It is the only one out of
  // step and the only one that has to be written, and the held row is left alone.
  Db().Execute("UPDATE Artikelgroepen SET Volgorde = 1000 WHERE Artikelgroepnr = ?", {groepen.back()});
  EXPECT_TRUE(VolgordeHernummeren(Db()));
  EXPECT_EQ(Waarde("SELECT Volgorde FROM Artikelgroepen WHERE Artikelgroepnr = ?", {groepen.back()}).ToInt64(),
            genummerd.size());
  EXPECT_TRUE(ander.Stoppen());
}

// The same refusal within one program: B is in edit in the table object. A could go from 5 to 1
// without trouble, yet it keeps its 5, because a partial renumbering is not allowed.
TEST_P(Artikelgroepen2, AGroupInEditHereIsReportedAndNothingIsRenumbered) {
  Groep("A", 5);
  const int b = Groep("B", 9);
  TMBTable& t = *Dm().ArtikelgroepenNG_Table;
  if (!t.Active())
    t.Open();
  t.Refresh();
  ASSERT_TRUE(t.Locate("Artikelgroepnr", {b}));
  t.Edit();
  rGroepNode gemeld;
  EXPECT_FALSE(VolgordeHernummeren(Db(), &gemeld)) << "its post would find the row changed behind it";
  EXPECT_EQ(gemeld.nummer, b);
  // Cancel leaves the edit without writing, after which the same call goes through.
  t.Cancel();
  EXPECT_EQ(Groepen(), "A:5,B:9");
  EXPECT_TRUE(VolgordeHernummeren(Db()));
  EXPECT_EQ(Groepen(), "A:1,B:2");
}

INSTANTIATE_TEST_SUITE_P(Engines, Artikelgroepen2, ::testing::Values(deSQLite, dePostgreSQL), test::EngineName);

// The flag chooses between a capital letter with the number and a small letter with an extra "s"
// part. That part keeps the two names apart even where file names ignore case: S_1 and s_s_1.
TEST(Artikelgroepen2Afbeeldingen, NamesPerLevelAndSize) {
  EXPECT_EQ(AfbeeldingsNaam(gnGroep, true, 12), "G_12");
  EXPECT_EQ(AfbeeldingsNaam(gnGroep, false, 3), "g_s_3");
  EXPECT_EQ(AfbeeldingsNaam(gnCategorie, true, 7), "C_7");
  EXPECT_EQ(AfbeeldingsNaam(gnCategorie, false, 7), "c_s_7");
  EXPECT_EQ(AfbeeldingsNaam(gnSubcategorie, true, 1), "S_1");
  EXPECT_EQ(AfbeeldingsNaam(gnSubcategorie, false, 1), "s_s_1");
}

// The size identify reads from the file, "WxH".
QString Maat(const QString& pad) {
  // A separate program reads the file, so the check does not lean on the code that wrote it. The
  // answer also names the format, as in "200x100 PNG". If identify cannot be started the answer is
  // empty and the comparison fails.
  QProcess p;
  p.start(QStringLiteral("identify"), {QStringLiteral("-format"), QStringLiteral("%wx%h %m"), pad});
  p.waitForFinished(20000);
  return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

TEST(Artikelgroepen2Afbeeldingen, ANewPictureIsWrittenScaledBeforeTheOldOnesGo) {
  test::TScriptedPresenterScope scope;
  QTemporaryDir bron;
  QTemporaryDir map;
  QImage beeld(800, 400, QImage::Format_RGB32);
  beeld.fill(Qt::darkGreen);
  const QString foto = bron.filePath("PHOTO.PNG");
  ASSERT_TRUE(beeld.save(foto, "PNG"));
  // An older picture with the same base name but another extension. Writing C_7.png does not
  // overwrite it, so it has to be removed separately.
  QFile oud(map.filePath("C_7.jpg"));
  ASSERT_TRUE(oud.open(QIODevice::WriteOnly));
  oud.write("oud");
  oud.close();

  // 200 limits the width here and the proportions stay: 800x400 becomes 200x100.
  ASSERT_TRUE(AfbeeldingOpslaan(foto, map.path(), AfbeeldingsNaam(gnCategorie, true, 7), 200));
  EXPECT_TRUE(QFile::exists(map.filePath("C_7.png"))) << "the extension stored in lower case";
  EXPECT_FALSE(QFile::exists(map.filePath("C_7.jpg"))) << "the older picture of the name is gone";
  EXPECT_EQ(Maat(map.filePath("C_7.png")), "200x100 PNG");
  EXPECT_EQ(AfbeeldingZoeken(map.path(), "C_7"), map.filePath("C_7.png"));

  // A damaged file: refused (the message shown), the stored picture kept.
  const QString kapot = bron.filePath("kapot.jpg");
  QFile k(kapot);
  ASSERT_TRUE(k.open(QIODevice::WriteOnly));
  k.write("geen beeld");
  k.close();
  // The refusal shows a message, and its answer has to be waiting before the call.
  scope->AnswerButton(1);
  EXPECT_FALSE(AfbeeldingOpslaan(kapot, map.path(), "C_7", 200));
  EXPECT_EQ(Maat(map.filePath("C_7.png")), "200x100 PNG") << "the old picture stays";
}

TEST(Artikelgroepen2Afbeeldingen, AStoredPictureIsFoundWhateverItsExtensionsCase) {
  QTemporaryDir map;
  QImage beeld(10, 10, QImage::Format_RGB32);
  beeld.fill(Qt::red);
  ASSERT_TRUE(beeld.save(map.filePath("g_s_3.jpeg"), "JPEG"));
  EXPECT_EQ(AfbeeldingZoeken(map.path(), "g_s_3"), map.filePath("g_s_3.jpeg"));
  // On a file system that respects case, G_4.PNG is only found when the extension is compared
  // without case. The name comes back as it is stored.
  ASSERT_TRUE(beeld.save(map.filePath("G_4.PNG"), "PNG"));
  EXPECT_EQ(QFileInfo(AfbeeldingZoeken(map.path(), "G_4")).fileName(), "G_4.PNG");
  // Nothing stored gives an empty string and no error.
  EXPECT_EQ(AfbeeldingZoeken(map.path(), "G_5"), "");
}

TEST(Artikelgroepen2Taxonomie, FileChoiceAndReading) {
  // The language code is taken in either case, and English maps to the British file.
  EXPECT_EQ(GoogleTaxonomieBestandsnaam("nl"), "taxonomy.nl-NL.txt");
  EXPECT_EQ(GoogleTaxonomieBestandsnaam("EN"), "taxonomy.en-GB.txt");
  EXPECT_EQ(GoogleTaxonomieBestandsnaam("de"), "taxonomy.de-DE.txt");
  EXPECT_EQ(GoogleTaxonomieBestandsnaam("PL"), "") << "no file for another base language";

  QTemporaryDir map;
  EXPECT_TRUE(GoogleTaxonomieLaden(map.path(), "NL").isEmpty()) << "a missing file: free text only";
  // Opening with WriteOnly empties an existing file, so a second call with the same name replaces
  // its content.
  auto schrijf = [&](const char* naam, const QByteArray& inhoud) {
    QFile f(map.filePath(QString::fromLatin1(naam)));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(inhoud);
  };
  schrijf("taxonomy.nl-NL.txt", "");
  EXPECT_TRUE(GoogleTaxonomieLaden(map.path(), "NL").isEmpty());
  // The literal is cut after \xBF because the D of Dieren is a hex digit and would be drawn into
  // the escape. Neither the byte order mark nor the blank line at the end may turn up in the
  // categories.
  schrijf("taxonomy.nl-NL.txt",
          "\xEF\xBB\xBF"
          "Dieren & huisdierbenodigdheden\r\nKunst > Beeldh\xC3\xBB"
          "wkunst\n\n");
  EXPECT_EQ(GoogleTaxonomieLaden(map.path(), "nl"),
            (QStringList{"Dieren & huisdierbenodigdheden", QString::fromUtf8("Kunst > Beeldhûwkunst")}));
  // A lone E9 before a line end is not valid UTF-8, so the reader has to fall back to Windows-1252
  // to get é.
  schrijf("taxonomy.fr-FR.txt", "Maison > Caf\xE9\n");  // Windows-1252
  EXPECT_EQ(GoogleTaxonomieLaden(map.path(), "FR"), QStringList{QString::fromUtf8("Maison > Café")});
  EXPECT_TRUE(GoogleTaxonomieLaden(map.path(), "PL").isEmpty());
}

TEST(Artikelgroepen2Winkels, TheShopsGroupChoiceAsItsSettingHoldsIt) {
  EXPECT_EQ(WinkelGroepenTekst({3, 12}), "3,12");
  EXPECT_EQ(WinkelGroepenTekst({}), "");
  EXPECT_EQ(WinkelGroepenUitTekst("3,12"), (QList<int>{3, 12}));
  // Blanks round a number are ignored, "x" and the empty piece are dropped, and the second 3 is
  // left out, so five pieces give 3 and 12.
  EXPECT_EQ(WinkelGroepenUitTekst(" 3, x,12,,3"), (QList<int>{3, 12}));
}

}  // namespace
