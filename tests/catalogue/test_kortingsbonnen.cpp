// Coupons: the cleaning of typed codes, the rule that says whether a code is
// free, the coupon dialog's store on an administration of 10,000 coupons
// made by the benchmark data generator (other coupons' codes in any case
// refused, an unchanged code accepted, the count served by the key), two
// workstations storing one new code at the same moment, and the shop
// account a coupon customer gets from the fake shop.
#include "catalogue/D_KortingsbonnenWijzigen.h"
#include "catalogue/U_Kortingsbonnen.h"
#include "data/datamodule/MBTable.h"
#include "data/datamodule/U_DataMod_Ord.h"
#include "foundation/U_FormRunner.h"
#include "support/U_TestToetsen.h"
#include "support/core/U_TestBenchData.h"
#include "support/core/U_TestDatabase.h"
#include "support/core/U_TestWerkplek.h"
#include "weborders/U_API.h"
#include "weborders/shop_api_test_helpers.h"

#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QThread>

#include <gtest/gtest.h>

using namespace brevanto;

namespace {

TEST(KortingsbonCode, EveryCharacterOutsideTheCodeAlphabetBecomesOneUnderscore) {
  const struct {
    QString getypt;
    QString schoon;
  } gevallen[] = {
      {QStringLiteral("SUMMER-10%"), QStringLiteral("SUMMER_10_")},
      {QStringLiteral("actie 2"), QStringLiteral("actie_2")},
      {QStringLiteral("\u03A9mega"), QStringLiteral("_mega")},
      {QString(), QString()},
      {QStringLiteral("Al_Goed_09"), QStringLiteral("Al_Goed_09")},
      // One character outside the basic plane is one character.
      {QStringLiteral("a\U0001F600b"), QStringLiteral("a_b")},
      {QStringLiteral("é.ü"), QStringLiteral("___")},
  };
  for (const auto& g : gevallen)
    EXPECT_EQ(KortingsboncodeOpschonen(g.getypt), g.schoon) << g.getypt.toStdString();
}

TEST(KortingsbonCode, ACodeIsFreeByItsCountAndWhetherItChanged) {
  const struct {
    int aantal;
    bool nieuw;
    const char* code;
    const char* start;
    bool vrij;
  } gevallen[] = {
      {0, true, "NIEUW", "", true},     {1, true, "NIEUW", "", false},   {1, false, "OUD", "OUD", true},
      {2, false, "OUD", "OUD", false},  {1, false, "OUD", "", true},     {1, false, "ANDER", "OUD", false},
      {0, false, "ANDER", "OUD", true}, {1, false, "oud", "OUD", false},
  };
  for (const auto& g : gevallen)
    EXPECT_EQ(KortingsboncodeVrij(g.aantal, g.nieuw, QString::fromLatin1(g.code), QString::fromLatin1(g.start)), g.vrij)
        << g.aantal << " " << g.nieuw << " " << g.code << " " << g.start;
}

constexpr test::rBenchGrootte kGrootte{.articles = 500, .customers = 200, .coupons = 10000};

class KortingsbonOpslaan : public test::TBenchAdministratieTest {
 protected:
  KortingsbonOpslaan() : TBenchAdministratieTest(kGrootte) {}
  TDataMod_Ord& Dm() { return admin->DataMod(); }
  TMBTable& Bonnen() {
    TMBTable& t = *Dm().Kortingsbonnen_Table;
    if (!t.Active())
      t.Open();
    return t;
  }
  qint64 Getal(const QString& sql, const QList<TDbValue>& w = {}) { return Db().Execute(sql, w).Scalar().ToInt64(); }
  // Runs the coupon dialog on the current coupon as the window does: the
  // code typed key by key into its field, then "A&ccepteren".
  bool Dialoog(const QString& typen, bool& opgeslagen,
               const std::function<void(TKortingsbonnenWijzigenDialoog&)>& meer = {}) {
    bool gedaan = false;
    scope->AnswerForm(0, [&](QDialog& d) {
      auto& dlg = static_cast<TKortingsbonnenWijzigenDialoog&>(d);
      dlg.edtBoncode->selectAll();
      test::Toets(dlg.edtBoncode, Qt::Key_Delete);
      test::Typen(dlg.edtBoncode, typen);
      if (meer)
        meer(dlg);
      opgeslagen = dlg.Accepteren();
      if (!opgeslagen)
        dlg.reject();
      gedaan = true;
    });
    RunDialog(KortingsbonnenWijzigenDialoog, /*freeAfter=*/true, /*tag=*/0);
    return gedaan;
  }
};

TEST_P(KortingsbonOpslaan, CodesAreCleanedAndOtherCouponsCodesInAnyCaseRefused) {
  TMBTable& t = Bonnen();
  ASSERT_EQ(Getal("SELECT COUNT(*) FROM Kortingsbonnen"), 10000);
  // The count is served by the key that leads with the code.
  const QString plan = Db().QueryPlan(QStringLiteral("SELECT COUNT(*) FROM Kortingsbonnen WHERE Boncode = ?"),
                                      {QStringLiteral("BON000042")});
  EXPECT_FALSE(plan.contains(QLatin1String("Seq Scan"))) << plan.toStdString();
  EXPECT_FALSE(plan.contains(QLatin1String("SCAN Kortingsbonnen"), Qt::CaseInsensitive)) << plan.toStdString();

  // A new coupon: typed codes cleaned and stored.
  bool opgeslagen = false;
  t.Insert();
  ASSERT_TRUE(Dialoog(QStringLiteral("SUMMER-10%"), opgeslagen, [](TKortingsbonnenWijzigenDialoog& d) {
    // A start after the end is the user's business.
    d.edtStart->setDate(QDate(2026, 8, 1));
    d.edtEinde->setDate(QDate(2026, 7, 1));
  }));
  EXPECT_TRUE(opgeslagen);
  EXPECT_EQ(Getal("SELECT COUNT(*) FROM Kortingsbonnen WHERE Boncode = 'SUMMER_10_'"), 1);
  EXPECT_EQ(Db().Execute("SELECT availablefrom FROM Kortingsbonnen WHERE Boncode = 'SUMMER_10_'")
                .Scalar()
                .ToDateTime()
                .date(),
            QDate(2026, 8, 1));
  EXPECT_GT(Getal("SELECT Artikelnr FROM Kortingsbonnen WHERE Boncode = 'SUMMER_10_'"), 0);
  for (const auto& [typen, code] : {std::pair{QStringLiteral("actie 2"), QStringLiteral("actie_2")},
                                    std::pair{QStringLiteral("\u03A9mega"), QStringLiteral("_mega")}}) {
    t.Insert();
    ASSERT_TRUE(Dialoog(typen, opgeslagen));
    EXPECT_TRUE(opgeslagen) << typen.toStdString();
    EXPECT_EQ(Getal("SELECT COUNT(*) FROM Kortingsbonnen WHERE Boncode = ?", {code}), 1) << code.toStdString();
  }
  // Sixty characters typed: the field takes fifty.
  t.Insert();
  ASSERT_TRUE(Dialoog(QString(60, QLatin1Char('L')), opgeslagen));
  EXPECT_TRUE(opgeslagen);
  EXPECT_EQ(Getal("SELECT COUNT(*) FROM Kortingsbonnen WHERE Boncode = ?", {QString(50, QLatin1Char('L'))}), 1);

  // Another coupon's code, in other case, for a new coupon: refused, the
  // dialog stays open until cancelled, nothing stored.
  const qint64 voor = Getal("SELECT COUNT(*) FROM Kortingsbonnen");
  t.Insert();
  scope->Answer({});
  ASSERT_TRUE(Dialoog(QStringLiteral("bon000042"), opgeslagen));
  EXPECT_FALSE(opgeslagen);
  EXPECT_TRUE(scope->Shown(31117));
  EXPECT_EQ(Getal("SELECT COUNT(*) FROM Kortingsbonnen"), voor);
  EXPECT_EQ(t.State(), dsBrowse);

  // An edited coupon whose code stays is accepted though the database holds
  // it once; changed to another coupon's code in other case it is refused.
  ASSERT_TRUE(t.Locate(QStringLiteral("Boncode"), {QStringLiteral("BON000007")}));
  scope->Clear();
  ASSERT_TRUE(Dialoog(QStringLiteral("BON000007"), opgeslagen, [](TKortingsbonnenWijzigenDialoog& d) {
    EXPECT_EQ(d.globStartCouponcode, QStringLiteral("BON000007"));
  }));
  EXPECT_TRUE(opgeslagen);
  EXPECT_FALSE(scope->Shown(31117));
  ASSERT_TRUE(t.Locate(QStringLiteral("Boncode"), {QStringLiteral("BON000007")}));
  scope->Answer({});
  ASSERT_TRUE(Dialoog(QStringLiteral("Bon000008"), opgeslagen));
  EXPECT_FALSE(opgeslagen);
  EXPECT_TRUE(scope->Shown(31117));
  EXPECT_EQ(Getal("SELECT COUNT(*) FROM Kortingsbonnen WHERE Boncode = 'BON000007'"), 1);
  // Its own code in other case is a change of its own: accepted.
  ASSERT_TRUE(t.Locate(QStringLiteral("Boncode"), {QStringLiteral("BON000007")}));
  scope->Answer({});
  ASSERT_TRUE(Dialoog(QStringLiteral("bon000007"), opgeslagen));
  EXPECT_FALSE(opgeslagen) << "the count finds the coupon itself once, and the code changed";
}

TEST_P(KortingsbonOpslaan, AnEmptyCodeIsStoredOnceAndCancellingDropsANewCoupon) {
  TMBTable& t = Bonnen();
  bool opgeslagen = false;
  t.Insert();
  ASSERT_TRUE(Dialoog(QString(), opgeslagen));
  EXPECT_TRUE(opgeslagen);
  EXPECT_EQ(Getal("SELECT COUNT(*) FROM Kortingsbonnen WHERE Boncode = '' OR Boncode IS NULL"), 1);
  const qint64 voor = Getal("SELECT COUNT(*) FROM Kortingsbonnen");
  // "A&nnuleren" on a new coupon leaves nothing behind.
  t.Insert();
  scope->AnswerForm(0, [](QDialog& d) {
    auto& dlg = static_cast<TKortingsbonnenWijzigenDialoog&>(d);
    test::Typen(dlg.edtBoncode, QStringLiteral("WEG"));
    dlg.btnAnnuleren->click();
  });
  RunDialog(KortingsbonnenWijzigenDialoog, /*freeAfter=*/true, /*tag=*/0);
  EXPECT_EQ(t.State(), dsBrowse);
  EXPECT_EQ(Getal("SELECT COUNT(*) FROM Kortingsbonnen"), voor);
}

BREVANTO_ON_BOTH_ENGINES(KortingsbonOpslaan);

// Two workstations accept the same new code at the same moment: whichever
// counts first holds the code's lock while it waits, the other counts after
// its commit and finds the code taken.
class KortingsbonWerkplekken : public test::TDataModTest {};

TEST_P(KortingsbonWerkplekken, TwoWorkstationsCannotStoreOneNewCode) {
  const QStringList argumenten = test::WerkplekDatabaseArgumenten(Dm().EDBDatabase.Params());
  test::TTestWerkplek eerste(argumenten);
  test::TTestWerkplek tweede(argumenten);
  ASSERT_EQ(eerste.Antwoord(), "ready");
  ASSERT_EQ(tweede.Antwoord(), "ready");
  ASSERT_EQ(eerste.Opdracht("couponpause 1500"), "armed");
  ASSERT_EQ(tweede.Opdracht("couponpause 1500"), "armed");
  eerste.Zenden("newcoupon WINTER25");
  tweede.Zenden("newcoupon winter25");
  QStringList antwoorden{eerste.Antwoord(), tweede.Antwoord()};
  antwoorden.sort();
  EXPECT_EQ(antwoorden, (QStringList{"stored", "taken"}));
  EXPECT_EQ(Waarde("SELECT COUNT(*) FROM Kortingsbonnen WHERE Boncode = 'WINTER25'").ToInt64(), 1);
  // Another code meanwhile is not held up by that lock.
  EXPECT_EQ(eerste.Opdracht("couponpause 0"), "armed");
  EXPECT_EQ(eerste.Opdracht("newcoupon LENTE"), "stored");
}

BREVANTO_ON_BOTH_ENGINES(KortingsbonWerkplekken);

// A coupon customer needs a shop account: the fake shop converts it.
class KortingsbonKlantAccount : public test::TShopApiTest {
 protected:
  int Klant(const QString& naam, const TDbValue& shopCode, const TDbValue& uuid) {
    Db().Execute("INSERT INTO Klanten (Bedrijfsnaam, ShopCode, li_uuid) VALUES (?, ?, ?)", {naam, shopCode, uuid});
    const TDbValue n = Waarde("SELECT MAX(Nummer) FROM Klanten WHERE Bedrijfsnaam = ?", {naam});
    TMBTable& k = *Dm().Klanten_Table;
    k.Refresh();
    EXPECT_TRUE(k.Locate(QStringLiteral("Nummer"), {n}));
    return static_cast<int>(n.ToInt64());
  }
  QString Uuid(int klant) { return Waarde("SELECT li_uuid FROM Klanten WHERE Nummer = ?", {klant}).ToText(); }
};

TEST_P(KortingsbonKlantAccount, TheShopsIdIsStoredAndEveryFailureLeavesItEmpty) {
  const int k1 = Klant("Een", QStringLiteral("K-1"), {});
  EXPECT_EQ(KlantShopAccountMaken(QString()), QStringLiteral("uuid-K-1"));
  EXPECT_EQ(Uuid(k1), QStringLiteral("uuid-K-1"));
  // Already an account, or no code: nothing is asked.
  shop.ClearRequests();
  Klant("Twee", QStringLiteral("K-2"), QStringLiteral("al-bekend"));
  EXPECT_EQ(KlantShopAccountMaken(QString()), QString());
  const int k3 = Klant("Drie", {}, {});
  EXPECT_EQ(KlantShopAccountMaken(QString()), QString());
  EXPECT_TRUE(Shop().isEmpty());
  EXPECT_EQ(Uuid(k3), QString());

  // A code that would change the path goes as one segment.
  const int k4 = Klant("Vier", QStringLiteral("a/b?c"), {});
  EXPECT_EQ(KlantShopAccountMaken(QString()), QStringLiteral("uuid-a/b?c"));
  EXPECT_EQ(Uuid(k4), QStringLiteral("uuid-a/b?c"));
  ASSERT_FALSE(Shop().isEmpty());
  EXPECT_EQ(Shop().last().value(QStringLiteral("path")).toString(), QStringLiteral("/api/v2/user/a%2Fb%3Fc/convert"));

  // Replies that give no id.
  const struct {
    int status;
    const char* body;
  } antwoorden[] = {
      {500, "{\"user\":{\"id\":\"x\"}}"}, {208, "{\"status\":\"known\"}"}, {200, "{\"user\":{}}"}, {200, "geen json"}};
  int i = 0;
  for (const auto& a : antwoorden) {
    const QString code = QStringLiteral("F-%1").arg(++i);
    test::rWinkelAntwoord w;
    w.status = a.status;
    w.body = QByteArray(a.body);
    shop.Antwoord(QStringLiteral("/api/v2/user/") + code + QStringLiteral("/convert"), w);
    const int k = Klant(code, code, {});
    EXPECT_EQ(KlantShopAccountMaken(QString()), QString()) << a.body;
    EXPECT_EQ(Uuid(k), QString()) << a.body;
  }
  // 208 with the user: its id.
  test::rWinkelAntwoord g;
  g.status = 208;
  g.body = "{\"user\":{\"id\":77}}";
  shop.Antwoord(QStringLiteral("/api/v2/user/G/convert"), g);
  const int kg = Klant("G", QStringLiteral("G"), {});
  EXPECT_EQ(KlantShopAccountMaken(QString()), QStringLiteral("77"));
  EXPECT_EQ(Uuid(kg), QStringLiteral("77"));
  // A refused connection: shown once by the client, the id stays empty.
  BasisNaar(QStringLiteral("127.0.0.1:1"));
  const int kr = Klant("Weg", QStringLiteral("R"), {});
  scope->Answer({});
  EXPECT_EQ(KlantShopAccountMaken(QString()), QString());
  EXPECT_EQ(Uuid(kr), QString());
}

BREVANTO_ON_BOTH_ENGINES(KortingsbonKlantAccount);

}  // namespace
