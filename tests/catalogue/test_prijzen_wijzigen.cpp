// The bulk price change on an administration of real size, on both engines:
// the sales prices with tiers and option lines over a group, the prices from
// the group margins, the prices of a price type, cancel, an article held in
// edit here or at another workstation, a price that does not fit; and the
// list of changed prices with its clean-up.
#include "catalogue/U_PrijzenWijzigen.h"
#include "data/datamodule/MBTable.h"
#include "data/datamodule/U_DataMod_Ord.h"
#include "support/core/U_TestBenchData.h"
#include "support/core/U_TestDatabase.h"
#include "support/core/U_TestWerkplek.h"

#include <QLocale>
#include <QMap>

#include <gtest/gtest.h>

using namespace brevanto;

namespace {

Currency C(const char* text) {
  return Currency::FromText(QString::fromLatin1(text));
}

// The expected price, written out apart from the program's routine: raw
// ten-thousandths times (100 + percentage) / 100, to a multiple of step
// ten-thousandths, a half going up.
std::int64_t Verwacht(std::int64_t raw, std::int64_t procentRaw, std::int64_t stap) {
  // Percentages are in ten-thousandths too, so 1000000 is 100 percent and 100000 is 10. The
  // product needs 128 bits: at ten percent, 64 bits overflow from a raw price of about 8.4 million
  // million. For 19.99 plus 10 percent to the cent, n / d is 2198.9, which ends as 219900 raw.
  const __int128 n = static_cast<__int128>(raw) * (1000000 + procentRaw);
  const __int128 d = static_cast<__int128>(1000000) * stap;
  __int128 q = (2 * n + d) / (2 * d);
  // C++ division cuts off towards zero, while rounding a half up needs the floor. For -0.06 plus
  // 10 percent the quotient is -6.1, cut to -6; one less gives -7, so -0.07. An exact quotient is
  // left alone, which is how -5.5 cents becomes -5.
  if ((2 * n + d) % (2 * d) != 0 && (2 * n + d) < 0)
    --q;
  return static_cast<std::int64_t>(q * stap);
}

TEST(PrijzenWijzigenRekenen, ThePricesOfTheEdgeCases) {
  struct rGeval {
    const char* basis;
    const char* opslag;
    tPrijsWijze wijze;
    const char* nieuw;
  };
  const rGeval gevallen[] = {
      {"19.99", "10", tPrijsWijze::Procentueel, "21.99"},   // 21.989
      {"4", "100", tPrijsWijze::Procentueel, "8"},          // from the purchase price
      {"10", "-2", tPrijsWijze::Bedrag, "8"},               // lowered by an amount
      {"0", "-2", tPrijsWijze::Bedrag, "-2"},               // a zero price, when asked
      {"0.05", "-10", tPrijsWijze::Procentueel, "0.05"},    // 0.045: a half goes up
      {"-0.05", "10", tPrijsWijze::Procentueel, "-0.05"},   // -0.055: towards plus infinity
      {"10.05", "5.5", tPrijsWijze::Procentueel, "10.60"},  // 10.60275
      {"0.125", "0", tPrijsWijze::Bedrag, "0.13"},
      {"-0.125", "0", tPrijsWijze::Bedrag, "-0.12"},
  };
  // NieuwePrijs calculates from a zero price like from another one; leaving zero prices alone is
  // an option of the run, not of this routine. A surcharge of zero still rounds to the cent, as
  // 0.125 shows.
  for (const rGeval& g : gevallen)
    EXPECT_EQ(NieuwePrijs(C(g.basis), C(g.opslag), g.wijze), C(g.nieuw)) << g.basis << " " << g.opslag;
  // The flag chooses the rounding: true gives one decimal, false two. 3.33 plus 50 percent comes
  // to 5 both ways, so the 3.31 below is the pair that tells them apart.
  EXPECT_EQ(MargePrijs(C("3.33"), C("50"), true), C("5")) << "4.995 to one decimal";
  EXPECT_EQ(MargePrijs(C("3.33"), C("50"), false), C("5")) << "4.995 to two decimals";
  EXPECT_EQ(MargePrijs(C("3.31"), C("50"), true), C("5")) << "4.965";
  EXPECT_EQ(MargePrijs(C("3.31"), C("50"), false), C("4.97"));
  // Two and a half times half the range is 1.25 times the largest raw value. The routine has to
  // throw here and not wrap round to a negative price.
  EXPECT_THROW(NieuwePrijs(Currency::FromRaw(INT64_MAX / 2), C("150"), tPrijsWijze::Procentueel), ECurrencyOverflow);
  EXPECT_THROW(NieuwePrijs(Currency::FromRaw(INT64_MAX - 1), C("1"), tPrijsWijze::Bedrag), ECurrencyOverflow);
}

TEST(PrijzenWijzigenRekenen, TheSurchargeAsTyped) {
  // A default-constructed QLocale takes over the current default. This test has no fixture to
  // restore it, so it is kept here and set back after the loop; the checks in between are EXPECTs,
  // which do not leave the test early.
  const QLocale vorige;
  for (const auto& taal :
       {QLocale(QLocale::Dutch, QLocale::Netherlands), QLocale(QLocale::English, QLocale::UnitedStates)}) {
    QLocale::setDefault(taal);
    const bool komma = taal.decimalPoint() == QLatin1String(",");
    EXPECT_EQ(OpslagLezen("5.5"), C("5.5")) << "a point reads whatever the locale";
    EXPECT_EQ(OpslagLezen(" -2 "), C("-2"));
    // An empty field counts as a surcharge of zero, whereas text that is no number gives no value
    // at all.
    EXPECT_EQ(OpslagLezen(""), C("0"));
    EXPECT_EQ(OpslagLezen("abc"), std::nullopt);
    EXPECT_EQ(OpslagLezen("1e3"), std::nullopt);
    if (komma)
      EXPECT_EQ(OpslagLezen("12,5"), C("12.5"));
    else
      EXPECT_EQ(OpslagLezen("12,5"), std::nullopt) << "a grouping comma is no decimal separator";
    EXPECT_EQ(OpslagLezen("99999999999999999999"), std::nullopt) << "too large for an amount";
  }
  QLocale::setDefault(vorige);
}

// 20,000 articles with tiers on one in three, shortcuts, archived rows,
// price types and margins on every level; the option lines are added to
// the test's group (the generator's own come with a thousand picture files
// that each test would copy).
test::rBenchGrootte Grootte() {
  test::rBenchGrootte g;
  g.articles = 20000;
  g.customers = 50;
  g.salesLines = 50;
  g.lookupExtras = true;
  g.priceExtras = true;
  return g;
}

// The base price comes first and the tiers follow in order, so index 0 of rArtikel::prijzen is
// Prijs and index i is tier i. The tests rely on that order.
const char* const kPrijzen =
    "Prijs, GrootafnamePrijs, GrootafnamePrijs2, GrootafnamePrijs3, GrootafnamePrijs4, GrootafnamePrijs5, "
    "GrootafnamePrijs6, GrootafnamePrijs7, GrootafnamePrijs8, GrootafnamePrijs9, GrootafnamePrijs10";

// One article as it stood in the database at the moment of reading. For a shortcut, moeder is the
// number of the article it points to. The prices stay database values, so an empty price can still
// be told from zero.
struct rArtikel {
  qint64 groep = 0;
  bool snelkoppeling = false;
  qint64 moeder = 0;
  QList<TDbValue> prijzen;  // Prijs and the ten tiers
  TDbValue inkoop;
  int status = 0;
};

// Runs each test on both engines against a generated administration. The tests take a snapshot
// with the helpers below, run a price change, take a second one and compare them row by row, so
// that a change outside the chosen group shows up as well as a missing one inside it.
class PrijzenWijzigen : public test::TBenchAdministratieTest {
 protected:
  PrijzenWijzigen() : test::TBenchAdministratieTest(Grootte()) {}

  void SetUp() override {
    test::TBenchAdministratieTest::SetUp();
    // A failed ASSERT in the base class leaves that SetUp but not this one. Without the check the
    // statements below would run on an administration that was not set up.
    if (HasFatalFailure())
      return;
    // The group with the most articles, and every article published, so
    // that the mark of a change shows.
    groep = Db().Execute(
                    "SELECT Artikelgroep FROM Artikels WHERE Artikelgroep > 0 AND (IsSnelkoppeling IS NULL OR "
                    "IsSnelkoppeling = FALSE) GROUP BY Artikelgroep ORDER BY COUNT(*) DESC, Artikelgroep LIMIT 1")
                .Scalar()
                .ToInt64();
    ASSERT_GT(groep, 0);
    Db().Execute("UPDATE Artikels SET Publicatiestatus = 2");
    // Option lines on one article of the group in four, on the first two
    // lists, one line of each without a price; and some outside the group.
    int n = 0;
    for (const TDbRow& r : Db().Execute("SELECT Nummer, Artikelgroep FROM Artikels WHERE Artikelgroep > 0 AND "
                                        "(IsSnelkoppeling IS NULL OR IsSnelkoppeling = FALSE) ORDER BY Nummer")
                               .rows) {
      // One article in four gets option lines if it is in the group, and one in forty if it is
      // not. Those outside are there to show that a run leaves them alone.
      if (++n % 4 != 0 || (r[1].ToInt64() != groep && n % 40 != 0))
        continue;
      for (int lijst = 1; lijst <= 2; ++lijst)
        for (int regel = 1; regel <= 3; ++regel)
          Db().Execute(QStringLiteral("INSERT INTO Artikeloptieregels%1 (Artikelnr, Volgorde, Optie, Prijs) VALUES (?, "
                                      "?, ?, ?)")
                           .arg(lijst),
                       {r[0], regel, QStringLiteral("Kleur %1").arg(regel),
                        TDbValue::Decimal(regel == 1 ? 0 : (n % 97 + regel) * 1250)});
    }
  }

  QMap<qint64, rArtikel> Artikelen() {
    QMap<qint64, rArtikel> m;
    const TDbResult r = Db().Execute(QStringLiteral("SELECT Nummer, Artikelgroep, IsSnelkoppeling, Snelkoppeling, "
                                                    "Inkoopprijs, Publicatiestatus, ") +
                                     QLatin1String(kPrijzen) + QStringLiteral(" FROM Artikels"));
    for (const TDbRow& rij : r.rows) {
      rArtikel a;
      a.groep = rij[1].ToInt64();
      a.snelkoppeling = rij[2].ToBool();
      a.moeder = rij[3].ToInt64();
      a.inkoop = rij[4];
      a.status = static_cast<int>(rij[5].ToInt64());
      // Six columns come before the price list in this SELECT. A column added in front of it has
      // to move this start as well, or the base price no longer lands at index 0.
      for (size_t i = 6; i < rij.size(); ++i)
        a.prijzen << rij[i];
      m.insert(rij[0].ToInt64(), a);
    }
    return m;
  }
  // Every option line's price of the first five lists, by list and number.
  QMap<QString, TDbValue> Optieprijzen() {
    // The key is list/article/line. The article number in the middle is cut out again by the test
    // that has to know whether a line belongs to the group.
    QMap<QString, TDbValue> m;
    for (int lijst = 1; lijst <= 5; ++lijst)
      for (const TDbRow& rij :
           Db().Execute(QStringLiteral("SELECT Artikelnr, Nummer, Prijs FROM Artikeloptieregels%1").arg(lijst)).rows)
        m.insert(QStringLiteral("%1/%2/%3").arg(lijst).arg(rij[0].ToInt64()).arg(rij[1].ToInt64()), rij[2]);
    return m;
  }
  // Gives one "article=raw price" text per row, in article order, so that the snapshots before and
  // after a run can be compared position by position.
  QStringList Speciaal(int soort) {
    QStringList s;
    for (const TDbRow& rij : Db().Execute("SELECT ArtikelNummer, Prijs FROM Artikelprijzen WHERE PrijssoortNummer = "
                                          "? ORDER BY ArtikelNummer",
                                          {soort})
                                 .rows)
      s << QStringLiteral("%1=%2").arg(rij[0].ToInt64()).arg(rij[1].ToDecimalRaw());
    return s;
  }
  // A second workstation on the same database, with its tables open.
  std::unique_ptr<test::TTestWerkplek> Houder() {
    // The first "ready" is read before an order is sent; the second answers the order to open the
    // tables. The checks are EXPECTs because a function that returns a value cannot use ASSERT.
    QStringList args = test::WerkplekDatabaseArgumenten(admin->DataMod().EDBDatabase.Params());
    args << admin->Folder();
    auto w = std::make_unique<test::TTestWerkplek>(args);
    EXPECT_EQ(w->Antwoord(), "ready");
    EXPECT_EQ(w->Opdracht("tables " + admin->Folder()), "ready");
    return w;
  }
  // Empty values for category and subcategory make the node stand for the group itself.
  rPrijsGroep Groep() const { return {TDbValue(groep), TDbValue(), TDbValue()}; }

  qint64 groep = 0;
};

TEST_P(PrijzenWijzigen, TenPercentOnAGroupWithTiersAndOptionsChangesThatGroupOnly) {
  const auto voor = Artikelen();
  const auto optiesVoor = Optieprijzen();
  QList<int> stappen;
  rStandaardPrijsOpties o;
  o.opslag = C("10");
  // The callback gets the progress as a percentage, and returning true lets the run go on.
  const rPrijsWijzigingUitkomst u = PrijzenWijzigenStandaard(Db(), Groep(), o, [&](int p) {
    stappen << p;
    return true;
  });
  ASSERT_EQ(u.status, rPrijsWijzigingUitkomst::Gedaan) << u.melding.toStdString();
  // An ASSERT, because front and back may not be called on an empty list.
  ASSERT_FALSE(stappen.isEmpty());
  EXPECT_EQ(stappen.front(), 0);
  EXPECT_EQ(stappen.back(), 100);
  EXPECT_TRUE(std::is_sorted(stappen.begin(), stappen.end()));

  const auto na = Artikelen();
  // The mothers the group stands for: its own articles and the mothers of
  // its shortcuts.
  QSet<qint64> doel;
  // A shortcut in the group brings in its mother, which may be placed in another group. Testing
  // the group number alone would then report a correct change as one outside the group.
  for (auto it = voor.begin(); it != voor.end(); ++it)
    if (it->groep == groep)
      doel.insert(it->snelkoppeling ? it->moeder : it.key());
  int veranderd = 0, staffels = 0;
  for (auto it = voor.begin(); it != voor.end(); ++it) {
    const rArtikel& v = *it;
    const rArtikel& n = na[it.key()];
    // A shortcut is compared with its mother's new price and not with a calculation of its own. It
    // is also kept out of the counts below.
    if (v.snelkoppeling) {
      if (doel.contains(v.moeder)) {
        EXPECT_EQ(n.prijzen[0].ToDecimalRaw(), na[v.moeder].prijzen[0].ToDecimalRaw())
            << "shortcut " << it.key() << " takes its mother's price";
      }
      continue;
    }
    if (!doel.contains(it.key())) {
      for (int i = 0; i < v.prijzen.size(); ++i)
        ASSERT_EQ(n.prijzen[i].ToDecimalRaw(), v.prijzen[i].ToDecimalRaw()) << "article " << it.key() << " outside";
      EXPECT_EQ(n.status, 2);
      continue;
    }
    bool gewijzigd = false;
    for (int i = 0; i < v.prijzen.size(); ++i) {
      const std::int64_t oud = v.prijzen[i].ToDecimalRaw();
      // A zero price stays; the base price's zero too, as "Nul-prijzen" is off.
      const std::int64_t verwacht = oud == 0 ? 0 : Verwacht(oud, 100000, 100);
      ASSERT_EQ(n.prijzen[i].ToDecimalRaw(), verwacht) << "article " << it.key() << " price " << i;
      // A price can round back to itself: 0.04 plus ten percent is 0.044, so 0.04 again. Such an
      // article counts as unchanged, unless another of its prices did move.
      gewijzigd = gewijzigd || verwacht != oud;
      staffels += i > 0 && oud != 0;
    }
    veranderd += gewijzigd;
    // Status 3 marks a changed article. One whose prices came out the same keeps the 2 that SetUp
    // gave it.
    EXPECT_EQ(n.status, gewijzigd ? 3 : 2) << "article " << it.key();
  }
  EXPECT_GT(staffels, 0) << "the group had tiers";
  // The run counts articles, not prices: one with a new base price and three new tiers adds one.
  EXPECT_EQ(u.artikelen, veranderd);
  EXPECT_GT(veranderd, 100);

  const auto optiesNa = Optieprijzen();
  int optieregels = 0;
  for (auto it = optiesVoor.begin(); it != optiesVoor.end(); ++it) {
    const qint64 artikel = it.key().section('/', 1, 1).toLongLong();
    const std::int64_t oud = it->ToDecimalRaw();
    // Option lines follow the same rule as the tiers: a zero stays zero, and a line of an article
    // outside the group keeps its price.
    const std::int64_t verwacht = doel.contains(artikel) && oud != 0 ? Verwacht(oud, 100000, 100) : oud;
    ASSERT_EQ(optiesNa[it.key()].ToDecimalRaw(), verwacht) << it.key().toStdString();
    optieregels += verwacht != oud;
  }
  EXPECT_GT(optieregels, 0) << "the group had priced option lines";
}

TEST_P(PrijzenWijzigen, WithoutTheGroupsBelowOnlyArticlesPlacedInTheNodeItselfChange) {
  // Two articles placed in the group itself, one in the loose articles.
  const TDbResult twee = Db().Execute(
      "SELECT Nummer, Prijs FROM Artikels WHERE Artikelgroep = ? AND Prijs > 0 AND (IsSnelkoppeling IS NULL OR "
      "IsSnelkoppeling = FALSE) ORDER BY Nummer LIMIT 3",
      {groep});
  // The rows are indexed up to 2 from here on, so fewer than three articles must stop the test.
  ASSERT_EQ(twee.rows.size(), 3u);
  // Without a category and subcategory these two are placed in the group node itself, the only
  // place the run below may touch.
  Db().Execute("UPDATE Artikels SET Categorie = NULL, Subcategorie = NULL WHERE Nummer IN (?, ?)",
               {twee.rows[0][0], twee.rows[1][0]});
  Db().Execute("UPDATE Artikels SET Artikelgroep = NULL, Categorie = NULL, Subcategorie = NULL WHERE Nummer = ?",
               {twee.rows[2][0]});
  const auto voor = Artikelen();
  rStandaardPrijsOpties o;
  o.opslag = C("-2");
  o.wijze = tPrijsWijze::Bedrag;
  // The groups below are left out; the tiers and option prices are switched off as well, which
  // leaves the base price as the one to look at.
  o.onderliggendeGroepen = false;
  o.staffelprijzen = false;
  o.optieprijzen = false;
  ASSERT_EQ(PrijzenWijzigenStandaard(Db(), Groep(), o).status, rPrijsWijzigingUitkomst::Gedaan);
  auto na = Artikelen();
  int gewijzigd = 0;
  // This counts changed rows of both kinds, including shortcuts that took over a new price from
  // their mother.
  for (auto it = voor.begin(); it != voor.end(); ++it)
    if (na[it.key()].prijzen[0].ToDecimalRaw() != it->prijzen[0].ToDecimalRaw())
      ++gewijzigd;
  // A shortcut placed in the group itself stands for its mother.
  const qint64 moeders =
      Db().Execute(
              "SELECT COUNT(DISTINCT Snelkoppeling) FROM Artikels WHERE Artikelgroep = ? AND Categorie IS NULL AND "
              "Subcategorie IS NULL AND IsSnelkoppeling = TRUE AND Snelkoppeling NOT IN (?, ?)",
              {groep, twee.rows[0][0], twee.rows[1][0]})
          .Scalar()
          .ToInt64();
  int snelkoppelingen = 0;
  // Shortcuts that moved along are counted apart, wherever they are placed, and taken off the
  // total. What remains is the articles changed in their own right.
  for (auto it = voor.begin(); it != voor.end(); ++it)
    if (it->snelkoppeling && na[it.key()].prijzen[0].ToDecimalRaw() != it->prijzen[0].ToDecimalRaw())
      ++snelkoppelingen;
  EXPECT_EQ(gewijzigd - snelkoppelingen, 2 + moeders);
  EXPECT_EQ(na[twee.rows[0][0].ToInt64()].prijzen[0].ToDecimalRaw(), twee.rows[0][1].ToDecimalRaw() - 20000);
  // The loose-articles node, with zero prices changed too.
  Db().Execute("UPDATE Artikels SET Prijs = 0 WHERE Nummer = ?", {twee.rows[2][0]});
  // The price was just set to zero, which a run skips by default. With this option on, the amount
  // of -2 is applied to it and gives -20000 raw.
  o.nulPrijzenWijzigen = true;
  ASSERT_EQ(PrijzenWijzigenStandaard(Db(), {TDbValue(), TDbValue(), TDbValue()}, o).status,
            rPrijsWijzigingUitkomst::Gedaan);
  EXPECT_EQ(Artikelen()[twee.rows[2][0].ToInt64()].prijzen[0].ToDecimalRaw(), -20000);
}

TEST_P(PrijzenWijzigen, TheBaseCanBeThePurchasePriceWhileTiersRiseFromThemselves) {
  const TDbValue a = Db().Execute(
                             "SELECT Nummer FROM Artikels WHERE Artikelgroep = ? AND GrootafnamePrijs > 0 AND "
                             "(IsSnelkoppeling IS NULL OR IsSnelkoppeling = FALSE) ORDER BY Nummer LIMIT 1",
                             {groep})
                         .Scalar();
  ASSERT_FALSE(a.IsNull());
  // The three prices differ so that the result shows its source. 100 percent on the purchase price
  // gives 8, while the old base price would have given 14. The tier goes from 6 to 12, so the
  // chosen basis does not apply to it.
  Db().Execute("UPDATE Artikels SET Inkoopprijs = 4, Prijs = 7, GrootafnamePrijs = 6 WHERE Nummer = ?", {a});
  rStandaardPrijsOpties o;
  o.opslag = C("100");
  o.basis = tPrijsBasis::Inkoopprijs;
  ASSERT_EQ(PrijzenWijzigenStandaard(Db(), Groep(), o).status, rPrijsWijzigingUitkomst::Gedaan);
  const TDbRow r = Db().Execute("SELECT Prijs, GrootafnamePrijs FROM Artikels WHERE Nummer = ?", {a}).rows.at(0);
  EXPECT_EQ(r[0].ToDecimalRaw(), C("8").Raw());
  EXPECT_EQ(r[1].ToDecimalRaw(), C("12").Raw());
}

TEST_P(PrijzenWijzigen, ACancelOrAnUnfitPriceChangesNothing) {
  const auto voor = Artikelen();
  const auto optiesVoor = Optieprijzen();
  rStandaardPrijsOpties o;
  o.opslag = C("10");
  int roepen = 0;
  // The first call lets the run go on, and so does a later one that still reports 0. From the
  // second call on, the first percentage above zero cancels. The counter stands first in the
  // condition so that it goes up on every call.
  rPrijsWijzigingUitkomst u = PrijzenWijzigenStandaard(Db(), Groep(), o, [&](int p) { return ++roepen < 2 || p == 0; });
  EXPECT_EQ(u.status, rPrijsWijzigingUitkomst::Geannuleerd);
  EXPECT_GE(roepen, 2) << "cancelled after a page was written";

  // One article of the group priced beyond what ten percent more can hold.
  const TDbValue groot =
      Db().Execute(
              "SELECT MAX(Nummer) FROM Artikels WHERE Artikelgroep = ? AND (IsSnelkoppeling IS NULL OR "
              "IsSnelkoppeling = FALSE)",
              {groep})
          .Scalar();
  // 95 percent of the raw range still fits in the column, but ten percent more is about 104.5
  // percent of it, which does not.
  Db().Execute("UPDATE Artikels SET Prijs = ? WHERE Nummer = ?", {TDbValue::Decimal(INT64_MAX / 100 * 95), groot});
  u = PrijzenWijzigenStandaard(Db(), Groep(), o);
  EXPECT_EQ(u.status, rPrijsWijzigingUitkomst::Fout);
  EXPECT_EQ(u.artikel, groot.ToInt64()) << "the error names the article";
  // Puts back the price this test itself changed; otherwise the comparison with the first snapshot
  // would fail on this article.
  Db().Execute("UPDATE Artikels SET Prijs = ? WHERE Nummer = ?", {voor[groot.ToInt64()].prijzen[0], groot});

  const auto na = Artikelen();
  for (auto it = voor.begin(); it != voor.end(); ++it) {
    for (int i = 0; i < it->prijzen.size(); ++i)
      ASSERT_EQ(na[it.key()].prijzen[i].ToDecimalRaw(), it->prijzen[i].ToDecimalRaw()) << it.key();
    // The mark of a change has to be undone together with the prices, or an unchanged article
    // would show as changed.
    ASSERT_EQ(na[it.key()].status, 2);
  }
  EXPECT_EQ(Optieprijzen(), optiesVoor);
}

TEST_P(PrijzenWijzigen, AnArticleInEditHereIsNamedAndNothingChanges) {
  TMBTable& t = *admin->DataMod().Artikels_Table;
  const TDbValue a = Db().Execute(
                             "SELECT MIN(Nummer) FROM Artikels WHERE Artikelgroep = ? AND (IsSnelkoppeling IS "
                             "NULL OR IsSnelkoppeling = FALSE)",
                             {groep})
                         .Scalar();
  // A filter left on the table could hide the article, and Locate would then not find it.
  t.SetFilter(QString());
  t.SetFiltered(false);
  ASSERT_TRUE(t.Locate("Nummer", {a}));
  // The article stays in edit during the whole run, through the same data module that holds the
  // connection's tables. Nothing is posted, so the snapshot that follows shows the stored prices.
  t.Edit();
  const auto voor = Artikelen();
  rStandaardPrijsOpties o;
  o.opslag = C("10");
  const rPrijsWijzigingUitkomst u = PrijzenWijzigenStandaard(Db(), Groep(), o);
  // An article in edit has an outcome of its own, apart from Fout, and its number comes along so
  // that it can be named.
  EXPECT_EQ(u.status, rPrijsWijzigingUitkomst::Vastgehouden);
  EXPECT_EQ(u.artikel, a.ToInt64());
  t.Cancel();
  const auto na = Artikelen();
  for (auto it = voor.begin(); it != voor.end(); ++it)
    ASSERT_EQ(na[it.key()].prijzen[0].ToDecimalRaw(), it->prijzen[0].ToDecimalRaw()) << it.key();
}

TEST_P(PrijzenWijzigen, AnArticleHeldAtAnotherWorkstationStopsTheRunAndItsPostKeepsThePrices) {
  // Two writers at a time are needed here, so the test runs on PostgreSQL alone.
  if (GetParam() != dePostgreSQL)
    GTEST_SKIP() << "one writer holds the whole file on this engine: the second workstation waits instead";
  const TDbValue a = Db().Execute(
                             "SELECT MAX(Nummer) FROM Artikels WHERE Artikelgroep = ? AND (IsSnelkoppeling IS "
                             "NULL OR IsSnelkoppeling = FALSE)",
                             {groep})
                         .Scalar();
  auto houder = Houder();
  test::TTestWerkplek& ander = *houder;
  // The answer has to be in before the run starts. Without it the run could pass the article
  // before the other workstation holds it.
  ASSERT_EQ(ander.Opdracht("holdedit " + a.ToText()), "holding");
  const auto voor = Artikelen();
  rStandaardPrijsOpties o;
  o.opslag = C("10");
  const rPrijsWijzigingUitkomst u = PrijzenWijzigenStandaard(Db(), Groep(), o);
  EXPECT_EQ(u.status, rPrijsWijzigingUitkomst::Vastgehouden);
  auto na = Artikelen();
  for (auto it = voor.begin(); it != voor.end(); ++it)
    ASSERT_EQ(na[it.key()].prijzen[0].ToDecimalRaw(), it->prijzen[0].ToDecimalRaw()) << it.key();
  // The holder stores its own change: the price it saw stays.
  EXPECT_EQ(ander.Opdracht("holdsave Elders bewerkt"), "saved");
  const TDbRow r = Db().Execute("SELECT Omschrijving, Prijs FROM Artikels WHERE Nummer = ?", {a}).rows.at(0);
  EXPECT_EQ(r[0].ToText(), "Elders bewerkt");
  // Besides its own description, the post must not bring in a price from the run that was stopped.
  EXPECT_EQ(r[1].ToDecimalRaw(), voor[a.ToInt64()].prijzen[0].ToDecimalRaw());
  // Let go, the run goes through.
  EXPECT_EQ(PrijzenWijzigenStandaard(Db(), Groep(), o).status, rPrijsWijzigingUitkomst::Gedaan);
  EXPECT_TRUE(ander.Stoppen());
}

TEST_P(PrijzenWijzigen, MarginsOfTheDeepestLevelOnlyWithRounding) {
  const auto voor = Artikelen();
  // Margins are kept raw, in ten-thousandths of a percent, the unit Verwacht expects.
  QMap<qint64, std::int64_t> subMarge, catMarge;
  for (const TDbRow& r : Db().Execute("SELECT Subcategorienr, Marge FROM Subcategorieen").rows)
    subMarge[r[0].ToInt64()] = r[1].ToDecimalRaw();
  for (const TDbRow& r : Db().Execute("SELECT Categorienr, Marge FROM Categorieen").rows)
    catMarge[r[0].ToInt64()] = r[1].ToDecimalRaw();
  // An article without a subcategory gets -1, so the test on sub > 0 below leaves its old price as
  // the expected one.
  QMap<qint64, qint64> subVan;
  for (const TDbRow& r : Db().Execute("SELECT Nummer, Subcategorie, Categorie FROM Artikels").rows)
    subVan[r[0].ToInt64()] = r[1].IsNull() ? -1 : r[1].ToInt64();
  // One article in a subcategory without margin whose category has one.
  const TDbRow zonder = Db().Execute(
                                "SELECT A.Nummer, A.Prijs FROM Artikels A JOIN Subcategorieen S ON "
                                "S.Subcategorienr = A.Subcategorie JOIN Categorieen C ON C.Categorienr = "
                                "A.Categorie WHERE S.Marge = 0 AND C.Marge > 0 AND A.Inkoopprijs > 0 "
                                "ORDER BY A.Nummer LIMIT 1")
                            .rows.at(0);
  rMargePrijsOpties o;
  o.bereik = tMargeBereik::AlleGroepen;
  const rPrijsWijzigingUitkomst u = PrijzenWijzigenMarge(Db(), Groep(), o);
  ASSERT_EQ(u.status, rPrijsWijzigingUitkomst::Gedaan) << u.melding.toStdString();
  const auto na = Artikelen();
  int veranderd = 0;
  for (auto it = voor.begin(); it != voor.end(); ++it) {
    if (it->snelkoppeling)
      continue;
    const qint64 sub = subVan[it.key()];
    const std::int64_t inkoop = it->inkoop.ToDecimalRaw();
    // The old price is the expected one unless there is a purchase price as well as a margin on
    // the subcategory itself. A zero in either leaves the price alone.
    std::int64_t verwacht = it->prijzen[0].ToDecimalRaw();
    // The step of 1000 is ten cents, the rounding this run uses without being told. A purchase
    // price of 3.31 with a margin of 50 percent gives 4.965 and so 5.00.
    if (inkoop != 0 && sub > 0 && subMarge.value(sub) != 0)
      verwacht = Verwacht(inkoop, subMarge.value(sub), 1000);
    ASSERT_EQ(na[it.key()].prijzen[0].ToDecimalRaw(), verwacht) << "article " << it.key();
    veranderd += verwacht != it->prijzen[0].ToDecimalRaw();
  }
  EXPECT_EQ(u.artikelen, veranderd);
  EXPECT_GT(veranderd, 1000);
  // A subcategory with margin zero does not fall back on the margin of its category.
  EXPECT_EQ(na[zonder[0].ToInt64()].prijzen[0].ToDecimalRaw(), zonder[1].ToDecimalRaw());
  (void)catMarge;
}

TEST_P(PrijzenWijzigen, MarginsOfASelectedNodeAndItsLevels) {
  // A category node: only its own articles (none in the generator, one put
  // there) without subgroups; with them every subcategory of it too.
  const TDbRow art = Db().Execute(
                             "SELECT A.Nummer, A.Categorie, A.Subcategorie FROM Artikels A JOIN Categorieen C ON "
                             "C.Categorienr = A.Categorie WHERE C.Marge > 0 AND A.Inkoopprijs > 0 AND "
                             "(A.IsSnelkoppeling IS NULL OR A.IsSnelkoppeling = FALSE) ORDER BY A.Nummer LIMIT 1")
                         .rows.at(0);
  const qint64 categorie = art[1].ToInt64();
  // Taken out of its subcategory, the article is placed in the category node. Price 1 is a marker
  // that the margin price is expected to replace.
  Db().Execute("UPDATE Artikels SET Subcategorie = NULL, Prijs = 1 WHERE Nummer = ?", {art[0]});
  const auto voor = Artikelen();
  rPrijsGroep node{TDbValue(groep), art[1], TDbValue()};
  // The category was chosen by its margin and can belong to another group than the fixture's, so
  // the node takes the group the category itself names.
  node.groep = Db().Execute("SELECT Artikelgroep FROM Categorieen WHERE Categorienr = ?", {categorie}).Scalar();
  rMargePrijsOpties o;
  o.bereik = tMargeBereik::GeselecteerdeGroep;
  rPrijsWijzigingUitkomst u = PrijzenWijzigenMarge(Db(), node, o);
  ASSERT_EQ(u.status, rPrijsWijzigingUitkomst::Gedaan);
  EXPECT_EQ(u.artikelen, 1);
  EXPECT_NE(Artikelen()[art[0].ToInt64()].prijzen[0].ToDecimalRaw(), C("1").Raw());
  // The second run works on the prices the first one left. The article moved by hand already has
  // its margin price and, being in no subcategory, is not in the count below either.
  o.bereik = tMargeBereik::GroepEnSubgroepen;
  u = PrijzenWijzigenMarge(Db(), node, o);
  ASSERT_EQ(u.status, rPrijsWijzigingUitkomst::Gedaan);
  const qint64 inCategorie =
      Db().Execute(
              "SELECT COUNT(*) FROM Artikels A JOIN Subcategorieen S ON S.Subcategorienr = A.Subcategorie WHERE "
              "S.Categorie = ? AND S.Marge <> 0 AND A.Inkoopprijs <> 0 AND (A.IsSnelkoppeling IS NULL OR "
              "A.IsSnelkoppeling = FALSE)",
              {categorie})
          .Scalar()
          .ToInt64();
  EXPECT_GT(inCategorie, 0);
  // An upper bound and not an equality: an article whose margin price equals the price it already
  // had is not counted as changed.
  EXPECT_LE(u.artikelen, inCategorie) << "only the category's subcategories";
  const auto na = Artikelen();
  // Compares with the snapshot from before both runs. Shortcuts are skipped, since one in another
  // group may follow a mother in this one.
  for (auto it = voor.begin(); it != voor.end(); ++it)
    if (it->groep != node.groep.ToInt64() && !it->snelkoppeling) {
      ASSERT_EQ(na[it.key()].prijzen[0].ToDecimalRaw(), it->prijzen[0].ToDecimalRaw()) << it.key();
    }
}

TEST_P(PrijzenWijzigen, SpecialPricesOfOneTypeOverAGroup) {
  rSpecialePrijsOpties o;
  o.opslag = C("5");
  o.wijze = tPrijsWijze::Bedrag;
  const QStringList voor = Speciaal(1);
  ASSERT_FALSE(voor.isEmpty());
  // Without a price type nothing happens.
  EXPECT_EQ(PrijzenWijzigenSpeciaal(Db(), Groep(), o).status, rPrijsWijzigingUitkomst::Gedaan);
  EXPECT_EQ(Speciaal(1), voor);
  o.prijssoort = 1;
  const rPrijsWijzigingUitkomst u = PrijzenWijzigenSpeciaal(Db(), Groep(), o);
  ASSERT_EQ(u.status, rPrijsWijzigingUitkomst::Gedaan) << u.melding.toStdString();
  // The group's articles and the mothers of its shortcuts.
  QSet<qint64> inGroep;
  // A shortcut is replaced by its mother, and the set keeps a mother once even when several
  // shortcuts lead to her.
  for (const TDbRow& r : Db().Execute("SELECT CASE WHEN IsSnelkoppeling = TRUE THEN Snelkoppeling ELSE Nummer END FROM "
                                      "Artikels WHERE Artikelgroep = ?",
                                      {groep})
                             .rows)
    inGroep.insert(r[0].ToInt64());
  const QStringList na = Speciaal(1);
  // The loop pairs the rows by position, so the number of rows has to agree first.
  ASSERT_EQ(na.size(), voor.size());
  int veranderd = 0;
  for (int i = 0; i < voor.size(); ++i) {
    const qint64 artikel = voor[i].section('=', 0, 0).toLongLong();
    const std::int64_t oud = voor[i].section('=', 1).toLongLong();
    // The 5 added is 50000 raw, without rounding. A special price of zero stays zero.
    const std::int64_t verwacht = inGroep.contains(artikel) && oud != 0 ? oud + 50000 : oud;
    ASSERT_EQ(na[i].section('=', 1).toLongLong(), verwacht) << voor[i].toStdString();
    veranderd += verwacht != oud;
  }
  EXPECT_EQ(u.artikelen, veranderd);
  EXPECT_GT(veranderd, 0);
}

TEST_P(PrijzenWijzigen, TheChangedPricesAndTheirCleanUp) {
  // The condition is a bare piece of SQL meant for a WHERE, so the same count can be asked again
  // after each step.
  const QString tel = QStringLiteral("SELECT COUNT(*) FROM Artikels WHERE ") + GewijzigdePrijzenConditie();
  const qint64 generator = Db().Execute(tel).Scalar().ToInt64();
  EXPECT_GT(generator, 1000) << "one in ten differs";
  // A price emptied while the old one stands counts; a price without an old
  // one does not.
  const TDbResult twee = Db().Execute("SELECT Nummer FROM Artikels WHERE Prijs = OudePrijs ORDER BY Nummer LIMIT 2");
  Db().Execute("UPDATE Artikels SET Prijs = NULL WHERE Nummer = ?", {twee.rows[0][0]});
  Db().Execute("UPDATE Artikels SET OudePrijs = NULL WHERE Nummer = ?", {twee.rows[1][0]});
  EXPECT_EQ(Db().Execute(tel).Scalar().ToInt64(), generator + 1);
  // More rows are cleaned than the generator's changed ones, since the article emptied above is
  // now among them.
  EXPECT_GT(GewijzigdePrijzenOpschonen(Db()), generator);
  EXPECT_EQ(Db().Execute(tel).Scalar().ToInt64(), 0);
  // The count above passes over a price without an old one, so it cannot show that such a row was
  // cleaned. Comparing the two IS NULL tests is needed as well, because in SQL <> with a NULL
  // gives NULL and the row would drop out unseen.
  EXPECT_EQ(Db().Execute("SELECT COUNT(*) FROM Artikels WHERE (Prijs IS NULL) <> (OudePrijs IS NULL) OR Prijs <> "
                         "OudePrijs")
                .Scalar()
                .ToInt64(),
            0)
      << "every article's old price is its price";
}

// Registers the tests of the fixture once per engine; the arithmetic tests above need no database
// and run once.
INSTANTIATE_TEST_SUITE_P(Engines, PrijzenWijzigen, ::testing::Values(deSQLite, dePostgreSQL), test::EngineName);

}  // namespace
