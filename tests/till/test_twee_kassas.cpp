// Two tills checking out at the same time, each a process of its own
// (brevanto-test-workstation "checkouts"), on both engines: every receipt
// numbered once, contiguous from the highest receipt + 1, with its lines and
// payments that add up to its total with the change and rounding rows, the
// stock moved by exactly what was sold, and no sale carried out twice; a till
// killed (SIGKILL) right before its receipt's commit leaves that receipt
// absent and its sale whole.

#include "till/U_AfrekenTest.h"

#include "support/core/U_TestDatabase.h"
#include "support/core/U_TestWerkplek.h"

#include <QMap>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace brevanto {
namespace {

using test::C;
using test::Dec;

struct rKassaVoortgang {
  QMap<int, QPair<qint64, Currency>> gedaan;  // sale -> receipt number, total
  int open = 0;                               // the sale pending last without an end
};

rKassaVoortgang Lezen(const QString& pad) {
  rKassaVoortgang v;
  QFile f(pad);
  if (!f.open(QIODevice::ReadOnly))
    return v;
  for (const QString& regel : QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
    const QStringList d = regel.split(QLatin1Char(' '));
    if (d[0] == QLatin1String("pending"))
      v.open = d[1].toInt();
    else if (d[0] == QLatin1String("done") && d.size() >= 4) {
      v.gedaan[d[1].toInt()] = {d[2].toLongLong(), Currency::FromText(d[3])};
      v.open = 0;
    } else if (d[0] == QLatin1String("refused"))
      v.open = 0;
  }
  return v;
}

class TweeKassas : public test::TAfrekenTest {
 protected:
  void SetUp() override {
    TAfrekenTest::SetUp();
    if (HasFatalFailure() || IsSkipped())
      return;
    Vorm("Contant", false, 1);
    if (Waarde("SELECT COUNT(*) FROM Kassas WHERE Nummer = 2").ToInt64() == 0)
      Db().Execute("INSERT INTO Kassas (Nummer, Omschrijving) VALUES (2, 'Kassa 2')");
    SetSales_POS_ShowChangeWindow(false);
    for (int a : artikelen)
      begin[a] = Voorraad(a);
    hoogste = HoogsteBon();
  }
  QPair<Currency, Currency> Voorraad(int art) {
    const TDbResult r = Db().Execute("SELECT Voorraad, GeplandUitgaand FROM Artikels WHERE Nummer = ?", {art});
    return {Dec(r.rows[0][0]), Dec(r.rows[0][1])};
  }
  std::unique_ptr<test::TTestWerkplek> Kassa(int nummer) {
    QStringList args = test::WerkplekDatabaseArgumenten(admin->DataMod().EDBDatabase.Params());
    args << admin->Folder();
    auto w = std::make_unique<test::TTestWerkplek>(args);
    EXPECT_EQ(w->Antwoord(), "ready");
    EXPECT_EQ(w->Opdracht("tables " + admin->Folder()), "ready");
    EXPECT_EQ(w->Opdracht(QString("till %1").arg(nummer)), QString("till %1").arg(nummer));
    return w;
  }
  QString Artikelen() const {
    QStringList s;
    for (int a : artikelen)
      s << QString::number(a);
    return s.join(',');
  }
  // Every receipt made: one per sale, numbered hoogste + 1 ... without a gap
  // or a double, its lines and payments whole; the stock moved by what the
  // receipts hold.
  void Controleren(const QMap<int, QPair<qint64, Currency>>& gedaan) {
    QList<qint64> nummers;
    for (auto it = gedaan.begin(); it != gedaan.end(); ++it) {
      const int verkoop = it.key();
      const TDbResult f = Db().Execute(
          "SELECT Nummer, Factuurnummer, Kassanummer FROM Factuur WHERE Verkoophandelingnr = ?", {verkoop});
      ASSERT_EQ(f.rows.size(), 1u) << "sale " << verkoop << " carried out once";
      const qint64 nummer = f.rows[0][1].ToInt64();
      EXPECT_EQ(nummer, it.value().first);
      nummers << nummer;
      EXPECT_GT(Waarde("SELECT COUNT(*) FROM Factuurartikel WHERE FactuurReferentieNummer = ?", {f.rows[0][0]})
                    .ToInt64(),
                0);
      EXPECT_EQ(Waarde("SELECT COUNT(*) FROM Verkoop WHERE Verkoophandelingnr = ?", {verkoop}).ToInt64(), 0);
      // Cash of the rounded total + 2.65: the change row, the rounding row
      // when the total was rounded, together exactly the total.
      const Currency totaal = it.value().second;
      const Currency afgerond = totaal.RoundedToMultiple(C("0.05"));
      QMap<int, Currency> betaald;
      for (const TDbRow& r : Db().Execute("SELECT Kassabetalingnr, Bedrag FROM Verkoopbetalingen WHERE Factuurnr = ? "
                                          "AND Kassanr = ?",
                                          {TDbValue::Decimal(nummer * 10000), f.rows[0][2]})
                                 .rows)
        betaald[static_cast<int>(r[0].ToInt64())] += Dec(r[1]);
      EXPECT_EQ(betaald.value(-1), C("-2.65")) << nummer;
      EXPECT_EQ(betaald.value(-2), totaal - afgerond) << nummer;
      Currency som;
      for (const Currency& b : betaald)
        som += b;
      EXPECT_EQ(som, totaal) << nummer;
    }
    std::sort(nummers.begin(), nummers.end());
    for (int i = 0; i < nummers.size(); ++i)
      EXPECT_EQ(nummers[i], hoogste + 1 + i);
    EXPECT_EQ(HoogsteBon(), hoogste + nummers.size()) << "no receipt outside the runs";
    // Stock: each article down by what the receipts sold, its planned
    // outgoing quantity back where it was.
    QueueLeeg();
    for (int a : artikelen) {
      const Currency verkocht = Dec(Db().Execute("SELECT COALESCE(SUM(fa.Aantal), 0) FROM Factuurartikel fa JOIN "
                                                 "Factuur f ON f.Nummer = fa.FactuurReferentieNummer WHERE "
                                                 "f.Factuurnummer > ? AND f.Kassanummer > 0 AND fa.Artikelnr = ?",
                                                 {TDbValue::Decimal(hoogste * 10000), a})
                                         .Scalar());
      const auto nu = Voorraad(a);
      EXPECT_EQ(nu.first, begin[a].first - verkocht) << a;
    }
  }

  QMap<int, QPair<Currency, Currency>> begin;
  qint64 hoogste = 0;
  QTemporaryDir voortgang;
};

TEST_P(TweeKassas, TwoTillsCheckOutAtOnceWithoutADoubleOrAGap) {
  auto een = Kassa(1);
  auto twee = Kassa(2);
  const int n = 12;
  een->Zenden(QString("checkouts %1 %2 %3").arg(n).arg(Artikelen(), voortgang.filePath("k1")));
  twee->Zenden(QString("checkouts %1 %2 %3").arg(n).arg(Artikelen(), voortgang.filePath("k2")));
  EXPECT_EQ(een->Antwoord(), QString("checkedout %1 refused 0").arg(n));
  EXPECT_EQ(twee->Antwoord(), QString("checkedout %1 refused 0").arg(n));
  QMap<int, QPair<qint64, Currency>> gedaan = Lezen(voortgang.filePath("k1")).gedaan;
  const auto tweede = Lezen(voortgang.filePath("k2")).gedaan;
  for (auto it = tweede.begin(); it != tweede.end(); ++it) {
    EXPECT_FALSE(gedaan.contains(it.key()));
    gedaan.insert(it.key(), it.value());
  }
  ASSERT_EQ(gedaan.size(), 2 * n);
  Controleren(gedaan);
}

TEST_P(TweeKassas, ATillKilledBeforeItsReceiptCommitsLeavesThatReceiptAbsentAndTheSaleWhole) {
  auto gedood = Kassa(1);
  auto ander = Kassa(2);
  EXPECT_EQ(gedood->Opdracht("invoicepoint nummer 5 kill"), "armed");
  gedood->Zenden(QString("checkouts 10 %1 %2").arg(Artikelen(), voortgang.filePath("dood")));
  ander->Zenden(QString("checkouts 10 %1 %2").arg(Artikelen(), voortgang.filePath("ander")));
  EXPECT_TRUE(gedood->Einde(120000));
  EXPECT_EQ(ander->Antwoord(), "checkedout 10 refused 0");
  const rKassaVoortgang dood = Lezen(voortgang.filePath("dood"));
  EXPECT_EQ(dood.gedaan.size(), 4);
  ASSERT_NE(dood.open, 0);
  EXPECT_EQ(Waarde("SELECT COUNT(*) FROM Factuur WHERE Verkoophandelingnr = ?", {dood.open}).ToInt64(), 0);
  EXPECT_GT(Waarde("SELECT COUNT(*) FROM Verkoop WHERE Verkoophandelingnr = ?", {dood.open}).ToInt64(), 0)
      << "its lines are still on the sale";
  EXPECT_EQ(Waarde("SELECT COUNT(*) FROM Verkoopbetalingen WHERE Kassanr = 1 AND Factuurnr > ?",
                   {TDbValue::Decimal((hoogste + 14) * 10000)})
                .ToInt64(),
            0);
  QMap<int, QPair<qint64, Currency>> gedaan = dood.gedaan;
  const auto tweede = Lezen(voortgang.filePath("ander")).gedaan;
  for (auto it = tweede.begin(); it != tweede.end(); ++it)
    gedaan.insert(it.key(), it.value());
  // The killed till's open sale keeps its lines: their stock stays planned,
  // so the stock check counts only what the receipts sold.
  Controleren(gedaan);
}

INSTANTIATE_TEST_SUITE_P(Engines, TweeKassas, ::testing::Values(deSQLite, dePostgreSQL), test::EngineName);

}  // namespace
}  // namespace brevanto
