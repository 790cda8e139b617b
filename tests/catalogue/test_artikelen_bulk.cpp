// The changes over many articles at once on an administration of real size,
// on both engines: a flag of the selected articles (with its question, its
// progress and an article held elsewhere), the shop inclusion of the whole
// catalogue and of the grid's rows, and the margins of every article.
#include "catalogue/U_ArtikelenBulk.h"
#include "data/administrations/U_Modules.h"
#include "data/datamodule/MBTable.h"
#include "data/datamodule/U_DataMod_Ord.h"
#include "foundation/U_MessageDialog.h"
#include "support/core/U_TestBenchData.h"
#include "support/core/U_TestDatabase.h"
#include "support/core/U_TestWerkplek.h"

#include <QSet>

#include <gtest/gtest.h>

#include <cmath>

using namespace brevanto;

namespace {

// Builds a generated administration of 20000 articles and checks bulk updates mostly by counting
// rows in SQL. The fixture brings the publication state and one shop flag to a known value and
// picks five ordinary articles, which the tests change, hold or remove. The commands that ask
// something get their answers queued on the scope in the order in which the dialogs appear. Where
// row locking matters, a second process is started that holds one article in edit while this one
// runs the change. Those parts run on PostgreSQL only.
test::rBenchGrootte Grootte() {
  test::rBenchGrootte g;
  g.articles = 20000;
  g.customers = 50;
  g.salesLines = 50;
  g.lookupExtras = true;
  g.priceExtras = true;
  return g;
}

class ArtikelenBulk : public test::TBenchAdministratieTest {
 protected:
  // The size goes to the base class here, before SetUp uses it to make the administration.
  ArtikelenBulk() : test::TBenchAdministratieTest(Grootte()) {}
  void SetUp() override {
    test::TBenchAdministratieTest::SetUp();
    // A fatal failure inside the base SetUp only returns from that function, so without this test
    // the queries below would run on an administration that is not there.
    if (HasFatalFailure())
      return;
    // Every article starts at state 2 with the flag off, so a 3 or a TRUE found later was put
    // there by the change under test.
    Db().Execute("UPDATE Artikels SET Publicatiestatus = 2, AanbiedingInWebShop = FALSE");
    // The five lowest numbers in a normal group that are no shortcuts. A NULL in IsSnelkoppeling
    // counts as no shortcut, hence the double condition.
    for (const TDbRow& r : Db().Execute("SELECT Nummer FROM Artikels WHERE Artikelgroep > 0 AND (IsSnelkoppeling IS "
                                        "NULL OR IsSnelkoppeling = FALSE) ORDER BY Nummer LIMIT 5")
                               .rows)
      vijf << static_cast<int>(r[0].ToInt64());
    ASSERT_EQ(vijf.size(), 5);
  }
  // The column name is pasted into the statement, as a name cannot be a parameter, so pass only
  // fixed names. Rows where the column is NULL are left out.
  QSet<int> Met(const char* kolom) {
    QSet<int> s;
    for (const TDbRow& r :
         Db().Execute(QStringLiteral("SELECT Nummer FROM Artikels WHERE %1 = TRUE").arg(QLatin1String(kolom))).rows)
      s.insert(static_cast<int>(r[0].ToInt64()));
    return s;
  }
  int Status(int artikel) {
    return static_cast<int>(
        Db().Execute("SELECT Publicatiestatus FROM Artikels WHERE Nummer = ?", {artikel}).Scalar().ToInt64());
  }
  // A second workstation on the same database, with its tables open.
  std::unique_ptr<test::TTestWerkplek> Houder() {
    // The other process gets the connection arguments of this database first and the
    // administration's folder last.
    QStringList args = test::WerkplekDatabaseArgumenten(admin->DataMod().EDBDatabase.Params());
    args << admin->Folder();
    auto w = std::make_unique<test::TTestWerkplek>(args);
    // The process reports ready once after starting and once more after opening its tables; both
    // answers have to be read in that order. EXPECT is used because a function that returns a
    // value cannot contain ASSERT.
    EXPECT_EQ(w->Antwoord(), "ready");
    EXPECT_EQ(w->Opdracht("tables " + admin->Folder()), "ready");
    return w;
  }
  qint64 Tel(const QString& sql) { return Db().Execute(sql).Scalar().ToInt64(); }

  QList<int> vijf;
};

TEST_P(ArtikelenBulk, EveryChangeCodeSetsItsColumn) {
  for (int soort = 0; soort < 12; ++soort) {
    const rBulkVlag* v = BulkVlag(soort);
    ASSERT_NE(v, nullptr);
    // Codes go in pairs: an even code switches its column on and an odd code switches it off.
    EXPECT_EQ(v->waarde, soort % 2 == 0) << soort;
    ArtikelenVlagZetten(soort, {vijf[0]});
    EXPECT_EQ(
        Db().Execute(QStringLiteral("SELECT %1 FROM Artikels WHERE Nummer = ?").arg(QLatin1String(v->kolom)), {vijf[0]})
            .Scalar()
            .ToBool(),
        v->waarde)
        << v->actie;
  }
  // The codes run from 0 to 11; a code just outside at either end gives no entry instead of a
  // wrong column.
  EXPECT_EQ(BulkVlag(12), nullptr);
  EXPECT_EQ(BulkVlag(-1), nullptr);
}

TEST_P(ArtikelenBulk, FiveSelectedArticlesChangeWithProgressFromZero) {
  const QSet<int> voor = Met("AanbiedingInWebShop");
  EXPECT_TRUE(voor.isEmpty());
  QList<int> stappen;
  const QList<int> niet = ArtikelenVlagZetten(6, vijf, [&](int p) { stappen << p; });
  EXPECT_TRUE(niet.isEmpty());
  // The progress is reported before each article as its index times 100 divided by the count: 0,
  // 20, 40, 60, 80 for five articles. 100 is not reported.
  EXPECT_EQ(stappen, (QList<int>{0, 20, 40, 60, 80}));
  EXPECT_EQ(Met("AanbiedingInWebShop"), QSet<int>(vijf.begin(), vijf.end()));
  for (int a : vijf)
    EXPECT_EQ(Status(a), 3) << "marked changed since publication";
  // Counted over the whole catalogue: since SetUp put all articles at 2, exactly five at 3 shows
  // that no other article was touched.
  EXPECT_EQ(Tel("SELECT COUNT(*) FROM Artikels WHERE Publicatiestatus = 3"), 5);
}

TEST_P(ArtikelenBulk, TheCommandAsksAndNamesWhatItCouldNotChange) {
  scope->AnswerButton(101);  // "&Nee"
  ArtikelenBulkVlagWijzigen(6, vijf);
  EXPECT_TRUE(scope->Shown(30798));
  EXPECT_TRUE(Met("AanbiedingInWebShop").isEmpty()) << "no changes nothing";
  // Forgets the dialogs of the refused run, so that the checks below see only those of the next
  // one.
  scope->Clear();
  // One article that is not there (deleted meanwhile) is named once.
  QList<int> met = vijf;
  // The test counts on this number not being in use; the change has to go on with the five that do
  // exist.
  met << 999999;
  scope->AnswerButton(100);  // "&Ja"
  scope->AnswerButton(100);  // the warning closed
  ArtikelenBulkVlagWijzigen(6, met);
  EXPECT_EQ(Met("AanbiedingInWebShop"), QSet<int>(vijf.begin(), vijf.end()));
  ASSERT_TRUE(scope->Shown(32230));
  EXPECT_TRUE(scope->Dialogs().back().instruction.contains("999999"));
}

TEST_P(ArtikelenBulk, AnArticleHeldElsewhereIsLeftAndTheOthersChange) {
  if (GetParam() != dePostgreSQL)
    GTEST_SKIP() << "one writer holds the whole file on this engine";
  auto houder = Houder();
  test::TTestWerkplek& ander = *houder;
  ASSERT_EQ(ander.Opdracht("holdedit " + QString::number(vijf[2])), "holding");
  const QList<int> niet = ArtikelenVlagZetten(8, vijf);
  // The return value lists the articles that were left unchanged, here just the held one.
  EXPECT_EQ(niet, QList<int>{vijf[2]});
  QSet<int> verwacht(vijf.begin(), vijf.end());
  verwacht.remove(vijf[2]);
  // Only the five are compared, because SetUp does not clear this column and other articles of the
  // catalogue may have it set.
  EXPECT_EQ(Met("AttentieInWebshop") & QSet<int>(vijf.begin(), vijf.end()), verwacht);
  // Saving ends the hold of the other process; after that it can be stopped normally.
  EXPECT_EQ(ander.Opdracht("holdsave Elders bewerkt"), "saved");
  EXPECT_TRUE(ander.Stoppen());
}

TEST_P(ArtikelenBulk, AllArticlesIntoTheShopLeaveSpecialGroupsOutAndOutTakesEveryOne) {
  Db().Execute("UPDATE Artikels SET OpnemenInWebShop = FALSE");
  // A variant article (group -4) beside the generator's archived ones.
  Db().Execute("UPDATE Artikels SET Artikelgroep = -4 WHERE Nummer = ?", {vijf[4]});
  // Counted after the variant was made above, so that article is included in the number expected
  // to stay out.
  const qint64 speciaal = Tel("SELECT COUNT(*) FROM Artikels WHERE Artikelgroep <= 0 OR Artikelgroep IS NULL");
  // Without archived and variant articles the exclusion checks would pass on an empty set, so
  // their presence is required first.
  ASSERT_GT(Tel("SELECT COUNT(*) FROM Artikels WHERE Artikelgroep = -2"), 0) << "archived articles";
  ASSERT_GT(Tel("SELECT COUNT(*) FROM Artikels WHERE Artikelgroep = -4"), 0) << "variant articles";
  scope->AnswerButton(100);  // "&Ja"
  EXPECT_TRUE(AlleArtikelenInWebwinkel());
  EXPECT_TRUE(scope->Shown(31034));
  EXPECT_EQ(Tel("SELECT COUNT(*) FROM Artikels WHERE OpnemenInWebShop = TRUE AND (Artikelgroep <= 0 OR Artikelgroep "
                "IS NULL)"),
            0);
  // Equal counts mean that every article of a normal group went in and only the special ones
  // stayed out.
  EXPECT_EQ(Tel("SELECT COUNT(*) FROM Artikels WHERE OpnemenInWebShop = FALSE"), speciaal);
  scope->AnswerButton(101);  // "&Nee"
  EXPECT_FALSE(AlleArtikelenUitWebwinkel());
  EXPECT_GT(Tel("SELECT COUNT(*) FROM Artikels WHERE OpnemenInWebShop = TRUE"), 0);
  // Puts the variants in by hand, which the command for putting in does not do, to show that
  // taking out is not limited to normal groups.
  Db().Execute("UPDATE Artikels SET OpnemenInWebShop = TRUE WHERE Artikelgroep = -4");
  scope->AnswerButton(100);  // "&Ja"
  EXPECT_TRUE(AlleArtikelenUitWebwinkel());
  EXPECT_TRUE(scope->Shown(31032));
  EXPECT_EQ(Tel("SELECT COUNT(*) FROM Artikels WHERE OpnemenInWebShop = TRUE"), 0);
}

TEST_P(ArtikelenBulk, TheGridsCheckItemTogglesItsRowsButShortcuts) {
  // The grid shows one group, shortcuts included.
  const qint64 groep = Db().Execute(
                               "SELECT Artikelgroep FROM Artikels WHERE IsSnelkoppeling = TRUE AND Artikelgroep "
                               "> 0 GROUP BY Artikelgroep ORDER BY COUNT(*) DESC LIMIT 1")
                           .Scalar()
                           .ToInt64();
  // The query takes the group with the most shortcuts; a 0 here means that the catalogue has no
  // shortcut in any normal group and the rest would prove nothing.
  ASSERT_GT(groep, 0);
  TMBTable& grid = *admin->DataMod().Artikels_Table;
  grid.SetFilter(QString());
  grid.SetFilterCondition(QStringLiteral("Artikelgroep = ?"), {groep});
  grid.SetFiltered(true);
  const QString inGroep = QStringLiteral(" FROM Artikels WHERE Artikelgroep = %1").arg(groep);
  const QString gewoon = QStringLiteral(" AND (IsSnelkoppeling IS NULL OR IsSnelkoppeling = FALSE)");
  Db().Execute("UPDATE Artikels SET OpnemenInWebShop = FALSE");
  const TDbValue een = Db().Execute("SELECT MIN(Nummer)" + inGroep + gewoon).Scalar();
  // Only a shortcut in the shop: not ticked.
  Db().Execute("UPDATE Artikels SET OpnemenInWebShop = TRUE WHERE Artikelgroep = ? AND IsSnelkoppeling = TRUE",
               {groep});
  const qint64 snelkoppelingen = Tel("SELECT COUNT(*)" + inGroep + " AND IsSnelkoppeling = TRUE");
  // Starts at true, so the false expected below must have been written by the call.
  bool aan = true;
  ASSERT_TRUE(GridArtikelenInWebwinkel(grid, aan));
  EXPECT_FALSE(aan);
  Db().Execute("UPDATE Artikels SET OpnemenInWebShop = TRUE WHERE Nummer = ?", {een});
  ASSERT_TRUE(GridArtikelenInWebwinkel(grid, aan));
  EXPECT_TRUE(aan) << "one article of the grid in the shop";
  // Executing takes every one out, the shortcuts of the grid untouched.
  ASSERT_TRUE(GridArtikelenWebwinkelOmzetten(grid, aan));
  EXPECT_EQ(Tel("SELECT COUNT(*)" + inGroep + gewoon + " AND OpnemenInWebShop = TRUE"), 0);
  // A shortcut goes along with its mother article. Of 10 shortcuts in the group with 3 pointing to
  // an ordinary article of that same group, 7 would therefore still be in the shop.
  EXPECT_EQ(Tel("SELECT COUNT(*)" + inGroep + " AND IsSnelkoppeling = TRUE AND OpnemenInWebShop = TRUE"),
            snelkoppelingen -
                Tel("SELECT COUNT(*) FROM Artikels S WHERE S.Artikelgroep = " + QString::number(groep) +
                    " AND S.IsSnelkoppeling = TRUE AND S.Snelkoppeling IN (SELECT Nummer" + inGroep + gewoon + ")"))
      << "a shortcut follows only a mother that the grid changed";
  EXPECT_EQ(Tel("SELECT COUNT(*) FROM Artikels WHERE Nummer = " + een.ToText() + " AND Publicatiestatus = 3"), 1);
  ASSERT_TRUE(GridArtikelenInWebwinkel(grid, aan));
  EXPECT_FALSE(aan);
  // Once more puts them all in; rows outside the grid stay out.
  ASSERT_TRUE(GridArtikelenWebwinkelOmzetten(grid, aan));
  EXPECT_EQ(Tel("SELECT COUNT(*)" + inGroep + gewoon + " AND OpnemenInWebShop = FALSE"), 0);
  // Shortcuts are left out of this count, because one in another group may have followed its
  // mother from this group into the shop.
  EXPECT_EQ(Tel(QStringLiteral("SELECT COUNT(*) FROM Artikels WHERE Artikelgroep <> %1 AND OpnemenInWebShop = TRUE "
                               "AND (IsSnelkoppeling IS NULL OR IsSnelkoppeling = FALSE)")
                    .arg(groep)),
            0);
  grid.SetFilterCondition(QString());
}

TEST_P(ArtikelenBulk, MarginsOnThePriceAndOnThePriceWithoutVat) {
  Db().Execute("INSERT INTO BTW (Naam, Hoogte, Omschrijving) VALUES ('T21', 21, 'Toets')");
  const int a = vijf[0], nul = vijf[1], onbekend = vijf[2];
  Db().Execute("UPDATE Artikels SET Prijs = 100, Inkoopprijs = 60, BTWTarief = 'T21' WHERE Nummer = ?", {a});
  Db().Execute("UPDATE Artikels SET Prijs = 0, Inkoopprijs = 60, BTWTarief = 'T21' WHERE Nummer = ?", {nul});
  Db().Execute("UPDATE Artikels SET Prijs = 100, Inkoopprijs = 60, BTWTarief = 'XX' WHERE Nummer = ?", {onbekend});
  const auto marge = [&](int artikel) {
    return Db().Execute("SELECT marge FROM Artikels WHERE Nummer = ?", {artikel}).Scalar();
  };
  QString fout;
  ASSERT_EQ(MargesBerekenen(Db(), false, fout), tMargeUitkomst::Gedaan) << fout.toStdString();
  // (100 - 60) * 100 / 100 is 40 percent, which is 400000 in ten-thousandths.
  EXPECT_EQ(marge(a).ToDecimalRaw(), 400000);
  EXPECT_TRUE(marge(nul).IsNull()) << "no price, no margin";
  EXPECT_TRUE(marge(onbekend).IsNull()) << "an unknown VAT rate gives none";
  EXPECT_EQ(Tel("SELECT COUNT(*) FROM Artikels WHERE marge IS NOT NULL AND Prijs <> 0 AND BTWTarief = 'Hoog' AND "
                "ABS(marge - (Prijs - Inkoopprijs) * 100 / Prijs) > 0.001"),
            0);
  ASSERT_EQ(MargesBerekenen(Db(), true, fout), tMargeUitkomst::Gedaan) << fout.toStdString();
  // Without 21 percent VAT the price 100 becomes 82.6446; less the cost of 60 that leaves 22.6446,
  // and that is about 27.4 percent of 82.6446.
  EXPECT_NEAR(marge(a).ToDouble(), (100 / 1.21 - 60) / (100 / 1.21) * 100, 0.0001);
  EXPECT_NEAR(marge(a).ToDouble(), 27.4, 0.05);
  EXPECT_TRUE(marge(nul).IsNull());
}

TEST_P(ArtikelenBulk, TheMarginCommandAsksWhichAndAHeldRowChangesNone) {
  Db().Execute("UPDATE Artikels SET marge = NULL");
  // Prices with VAT: two choices; the second one taken.
  scope->AnswerButton(102);
  ArtikelMargesBepalenUitvoeren();
  ASSERT_TRUE(scope->Shown(31190));
  // More than half of the 20000 articles must have a margin, so the comparison with the formula
  // below does not run on a handful of rows.
  EXPECT_GT(Tel("SELECT COUNT(*) FROM Artikels WHERE marge IS NOT NULL"), 10000);
  EXPECT_EQ(Tel("SELECT COUNT(*) FROM Artikels A JOIN BTW B ON B.Naam = A.BTWTarief WHERE A.marge IS NOT NULL AND "
                "A.Prijs <> 0 AND ABS(A.marge - ((A.Prijs / (1 + B.Hoogte / 100)) - A.Inkoopprijs) * 100 / (A.Prijs / "
                "(1 + B.Hoogte / 100))) > 0.001"),
            0);
  scope->Clear();
  Db().Execute("UPDATE Artikels SET marge = NULL");
  scope->AnswerButton(100);
  ArtikelMargesBepalenUitvoeren();
  EXPECT_EQ(Tel("SELECT COUNT(*) FROM Artikels WHERE marge IS NOT NULL"), 0) << "cancelled";
  // What follows needs a lock on a single row. A plain return and no skip, since the first half
  // did run on this engine.
  if (GetParam() != dePostgreSQL)
    return;
  auto houder = Houder();
  test::TTestWerkplek& ander = *houder;
  ASSERT_EQ(ander.Opdracht("holdedit " + QString::number(vijf[4])), "holding");
  scope->Clear();
  scope->AnswerButton(101);
  scope->AnswerButton(100);  // the warning closed
  ArtikelMargesBepalenUitvoeren();
  EXPECT_TRUE(scope->Shown(30821));
  // All or nothing: one held row leaves all margins NULL, unlike the flag change, which passes
  // over the held article and changes the others.
  EXPECT_EQ(Tel("SELECT COUNT(*) FROM Artikels WHERE marge IS NOT NULL"), 0) << "no margin changed";
  EXPECT_EQ(ander.Opdracht("holdsave Elders bewerkt"), "saved");
  EXPECT_TRUE(ander.Stoppen());
}

TEST_P(ArtikelenBulk, StockRowsOfAnArticleAndTheRightToMoveStock) {
  // Among the catalogue's articles: one with stock at two locations, one
  // whose only row was taken away again, one that never had any.
  const int met = vijf[0], weg = vijf[1], zonder = vijf[2];
  Db().Execute("DELETE FROM artikelvoorraad WHERE artikelnr IN (?, ?, ?)", {met, weg, zonder});
  Db().Execute("INSERT INTO artikelvoorraad (artikelnr, locatie, aantal) VALUES (?, 1, 3), (?, 2, 0), (?, 1, 1)",
               {met, met, weg});
  // Leaves this article without rows after it once had one, which has to give the same answer as
  // never having had any.
  Db().Execute("DELETE FROM artikelvoorraad WHERE artikelnr = ?", {weg});
  EXPECT_TRUE(ArtikelHeeftVoorraadregels(Db(), met));
  EXPECT_FALSE(ArtikelHeeftVoorraadregels(Db(), weg));
  EXPECT_FALSE(ArtikelHeeftVoorraadregels(Db(), zonder));
  EXPECT_FALSE(ArtikelHeeftVoorraadregels(Db(), -1)) << "no current article";

  // The administrator (RechtenWijzigen), the stock-location right, neither.
  Db().Execute("DELETE FROM Werknemers WHERE Nummer IN (81, 82, 83)");
  Db().Execute(
      "INSERT INTO Werknemers (Nummer, Naam, RechtenWijzigen, ur_stocklocationmutate) VALUES (81, 'Baas', TRUE, "
      "FALSE), (82, 'Magazijn', FALSE, TRUE), (83, 'Balie', FALSE, FALSE)");
  struct rGeval {
    int werknemer;
    bool alle, regels, toegestaan;
  };
  // Allowed means having one of the two rights, and besides that either moving for all articles or
  // having stock rows: employee 82 gets true for (false, true) and false for (false, false), and
  // employee 83 gets false throughout.
  const rGeval gevallen[] = {
      {81, false, true, true},   {81, false, false, false}, {81, true, false, true},  {82, false, true, true},
      {82, false, false, false}, {82, true, false, true},   {83, false, true, false}, {83, true, false, false},
  };
  for (const rGeval& g : gevallen) {
    brModulesEnRechten().GetUserrights(g.werknemer);
    EXPECT_EQ(VoorraadVerplaatsenToegestaan(g.alle, g.regels), g.toegestaan)
        << g.werknemer << " " << g.alle << " " << g.regels;
  }
  // The loaded rights sit in a shared object, so they are cleared to keep employee 83 from
  // lingering into a later test.
  brModulesEnRechten().Clear();
}

INSTANTIATE_TEST_SUITE_P(Engines, ArtikelenBulk, ::testing::Values(deSQLite, dePostgreSQL), test::EngineName);

}  // namespace
