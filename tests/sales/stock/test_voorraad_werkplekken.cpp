// The stock module with several workstations at once, and with one that is
// killed halfway: afterwards every article's stock, stock rows and log agree,
// and every change is there once or not at all.
#include "sales/stock/U_DataMod_Mut.h"
#include "support/core/U_DataModTest.h"
#include "support/core/U_TestDatabase.h"
#include "support/core/U_TestWerkplek.h"

#include <QFile>
#include <QMap>
#include <QThread>

#include <gtest/gtest.h>

using namespace brevanto;

namespace {

// One article's figures as they stand in the database. The tests compare differences from a
// starting Stand, because SetUp writes a Voorraad of 20 directly and adds no log rows to match it.
struct rStand {
  Currency voorraad;
  Currency rijen;
  Currency log;
  Currency gepland;
};

class StockWorkstations : public test::TDataModTest {
 protected:
  void SetUp() override {
    test::TDataModTest::SetUp();
    Db().Execute("INSERT INTO Locatie (Code, Omschrijving) VALUES ('A1', 'Magazijn A')");
    const TDbValue loc = Waarde("SELECT Locatienr FROM Locatie WHERE Code = 'A1'");
    for (int i = 0; i < 10; ++i) {
      const int art = NieuwArtikel(QString("Artikel %1").arg(i), {{"Locatie", QString("Magazijn A")},
                                                                  {"Voorraad", 20},
                                                                  {"Comvoorraad", 20},
                                                                  {"netstock", 20},
                                                                  {"GeplandUitgaand", 0},
                                                                  {"GeplandInkomend", 0}});
      artikelen << art;
      int dag = 1;
      // The three rows add up to 5 + 7 + 8 = 20, the same as Voorraad, so stock and rows agree
      // before any workstation starts.
      for (int aantal : {5, 7, 8})
        Db().Execute("INSERT INTO artikelvoorraad (artikelnr, locatie, aantal, tht) VALUES (?, ?, ?, ?)",
                     {art, loc, aantal, QDateTime(QDate(2030, 1, dag++), QTime(0, 0))});
    }
    // Taken once all rows are in. Controleren measures every change from here, so stock inserted
    // after this point would count as a change.
    for (int art : artikelen)
      begin[art] = Stand(art);
  }
  QStringList Argumenten() { return test::WerkplekDatabaseArgumenten(Dm().EDBDatabase.Params()); }
  QString ArtikelLijst() {
    QStringList s;
    for (int a : artikelen)
      s << QString::number(a);
    return s.join(',');
  }
  // SUM over no rows gives NULL, so an article without log rows counts as zero here.
  Currency Dec(const TDbValue& v) { return v.IsNull() ? Currency() : Currency::FromRaw(v.ToDecimalRaw()); }
  // Four separate queries, so the figures only belong together when no workstation is writing and
  // the queue has been drained.
  rStand Stand(int art) {
    rStand s;
    s.voorraad = Dec(Waarde("SELECT Voorraad FROM Artikels WHERE Nummer = ?", {art}));
    s.gepland = Dec(Waarde("SELECT GeplandUitgaand FROM Artikels WHERE Nummer = ?", {art}));
    s.rijen = Dec(Waarde("SELECT SUM(aantal) FROM artikelvoorraad WHERE artikelnr = ?", {art}));
    s.log = Dec(Waarde("SELECT SUM(mutatie) FROM voorraadmutaties WHERE artikelnr = ?", {art}));
    return s;
  }
  // Per article the change of Voorraad (out: minus) and of GeplandUitgaand
  // that a progress file says was committed; the change it was in the
  // middle of, when one was pending, apart.
  struct rVoortgang {
    QMap<int, Currency> voorraad;
    QMap<int, Currency> gepland;
    int gedaan = 0;
    // Zero means that no change was left open. Controleren matches this against article numbers,
    // so zero must not be a real one.
    int openArt = 0;
    Currency openVoorraad;
    Currency openGepland;
  };
  // Replays a progress file: a "pending" line sets the current change and only a following "done"
  // adds it to the totals. For example "pending 1 12 out 3 5" and then "done" gives article 12 a
  // stock change of -5 and a planned change of 3. The second field is not read. Other lines, such
  // as the empty piece after the last newline, are skipped, so a "done" that was cut short leaves
  // its change open.
  static rVoortgang Lezen(const QString& bestand) {
    rVoortgang v;
    QFile f(bestand);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    int art = 0;
    Currency dv;
    Currency dg;
    bool open = false;
    for (const QByteArray& regel : f.readAll().split('\n')) {
      const QList<QByteArray> d = regel.split(' ');
      if (d.value(0) == "pending") {
        art = d.value(2).toInt();
        const Currency gepland = Currency::FromText(QString::fromUtf8(d.value(4)));
        const Currency gedaan = Currency::FromText(QString::fromUtf8(d.value(5)));
        dv = d.value(3) == "in" ? gedaan : -gedaan;
        dg = gepland;
        open = true;
      } else if (d.value(0) == "done") {
        v.voorraad[art] += dv;
        v.gepland[art] += dg;
        ++v.gedaan;
        open = false;
      }
    }
    if (open) {
      v.openArt = art;
      v.openVoorraad = dv;
      v.openGepland = dg;
    }
    return v;
  }
  void Leegmaken() {
    // One call need not empty the queue, so it repeats until a call reports nothing processed. The
    // count afterwards catches rows that remain although no more progress is made.
    for (int n = admin.DataMut().VoorraadQueueVerwerken(); n > 0; n = admin.DataMut().VoorraadQueueVerwerken()) {
    }
    EXPECT_EQ(Waarde("SELECT COUNT(*) FROM voorraadqueue").ToInt64(), 0);
  }
  // Every article's figures, rows and log agree with each other and with
  // what the workstations committed (plus, where allowed, the change one of
  // them was in the middle of when it died).
  void Controleren(const QList<rVoortgang>& voortgang, bool openMagErZijn) {
    for (int art : artikelen) {
      SCOPED_TRACE(art);
      const rStand nu = Stand(art);
      const Currency dVoorraad = nu.voorraad - begin[art].voorraad;
      EXPECT_EQ(dVoorraad, nu.rijen - begin[art].rijen) << "stock and its rows";
      EXPECT_EQ(dVoorraad, nu.log - begin[art].log) << "stock and its log";
      Currency verwacht;
      Currency verwachtGepland;
      Currency open;
      Currency openGepland;
      // Several workstations may have changed the same article, so their committed totals are
      // added up before comparing.
      for (const rVoortgang& v : voortgang) {
        verwacht += v.voorraad.value(art);
        verwachtGepland += v.gepland.value(art);
        if (v.openArt == art) {
          open += v.openVoorraad;
          openGepland += v.openGepland;
        }
      }
      // Stock and planned must fit the same outcome together. With -5 / 3 committed and -2 / 1
      // open, -5 / 3 passes and -7 / 4 passes only if openMagErZijn, while -7 / 3 is half a change
      // and fails. Planned is compared without subtracting a start value because SetUp sets it to
      // 0.
      const bool zonder = dVoorraad == verwacht && nu.gepland == verwachtGepland;
      const bool met = dVoorraad == verwacht + open && nu.gepland == verwachtGepland + openGepland;
      EXPECT_TRUE(zonder || (openMagErZijn && met))
          << "stock " << dVoorraad << " planned " << nu.gepland << ", committed " << verwacht << " / "
          << verwachtGepland << ", open " << open << " / " << openGepland;
      // Holds from the start, as 20 - 0 = 20, and must still hold after every change: stock 15
      // with 3 planned needs a netstock of 12.
      EXPECT_EQ(Dec(Waarde("SELECT netstock FROM Artikels WHERE Nummer = ?", {art})), nu.voorraad - nu.gepland);
    }
  }

  QList<int> artikelen;
  QMap<int, rStand> begin;
};

TEST_P(StockWorkstations, TwoWorkstationsAtOnceLoseNothingAndDoubleNothing) {
  const QString f1 = admin.Folder() + "/w1.txt";
  const QString f2 = admin.Folder() + "/w2.txt";
  test::TTestWerkplek w1(Argumenten());
  test::TTestWerkplek w2(Argumenten());
  ASSERT_EQ(w1.Antwoord(), "ready");
  ASSERT_EQ(w2.Antwoord(), "ready");
  if (GetParam() == dePostgreSQL) {
    ASSERT_EQ(w2.Opdracht(QString("hold %1").arg(artikelen[0])), "holding") << "an article held for a while";
  }
  // Both commands go out before either answer is awaited, otherwise the second run would start
  // only after the first had finished.
  w1.Zenden(QString("stock %1 80 11 %2").arg(ArtikelLijst(), f1));
  w2.Zenden(QString("stock %1 80 29 %2").arg(ArtikelLijst(), f2));
  EXPECT_EQ(w1.Antwoord(), "finished");
  EXPECT_EQ(w2.Antwoord(), "finished");
  if (GetParam() == dePostgreSQL) {
    // Must be counted before the release and the drain, which let these rows be processed.
    EXPECT_GT(Waarde("SELECT COUNT(*) FROM voorraadqueue WHERE artikelnr = ?", {artikelen[0]}).ToInt64(), 0)
        << "the held article's changes waited";
    EXPECT_EQ(w2.Opdracht("release"), "released");
  }
  // Comes after the release, so that the held article's rows can be processed too. Only the first
  // seven characters are compared because the answer may carry more text.
  EXPECT_EQ(w1.Opdracht("drain").left(7), "drained");
  Leegmaken();
  const rVoortgang v1 = Lezen(f1);
  const rVoortgang v2 = Lezen(f2);
  EXPECT_EQ(v1.gedaan, 80);
  EXPECT_EQ(v2.gedaan, 80);
  Controleren({v1, v2}, false);
}

TEST_P(StockWorkstations, AWorkstationKilledAtEachPointLeavesWholeChanges) {
  QList<rVoortgang> alle;
  // Gives each round its own progress file and its own number in the stock command: k0.txt goes
  // with 100, k4.txt with 104.
  int n = 0;
  for (const char* punt : {"queued", "article", "stockrow", "logged", "commit"}) {
    SCOPED_TRACE(punt);
    const QString f = admin.Folder() + QString("/k%1.txt").arg(n);
    test::TTestWerkplek w(Argumenten());
    ASSERT_EQ(w.Antwoord(), "ready");
    // Armed before the stock command is sent, so the crash point is already set when the first
    // change begins.
    EXPECT_EQ(w.Opdracht(QString("crash %1 4").arg(punt)), "armed");
    w.Zenden(QString("stock %1 30 %2 %3").arg(ArtikelLijst()).arg(100 + n++).arg(f));
    EXPECT_TRUE(w.Einde(60000)) << "it died";
    const rVoortgang v = Lezen(f);
    // Fewer than the 30 requested changes shows that the workstation died during the run and not
    // after it.
    EXPECT_LT(v.gedaan, 30);
    // All rounds work on the same articles without a reset, so the final check needs the progress
    // of all five together.
    alle << v;
  }
  Leegmaken();
  // The deaths come before their commit: nothing of their change stays.
  Controleren(alle, false);
}

TEST_P(StockWorkstations, AWorkstationKilledAtAMomentNobodyChose) {
  const QString f = admin.Folder() + "/willekeurig.txt";
  {
    // The count of 100000 is meant to outlast the sleep, so that the kill lands in the middle of
    // the work. The block ends the workstation object before its file is read.
    test::TTestWerkplek w(Argumenten());
    ASSERT_EQ(w.Antwoord(), "ready");
    w.Zenden(QString("stock %1 100000 7 %2").arg(ArtikelLijst(), f));
    QThread::msleep(1500);
    EXPECT_TRUE(w.Doden());
  }
  const rVoortgang willekeurig = Lezen(f);
  // Without at least one committed change the comparison below would prove nothing.
  EXPECT_GT(willekeurig.gedaan, 0);
  Leegmaken();
  // Its last change may have committed before it could say so.
  Controleren({willekeurig}, true);
}

BREVANTO_ON_BOTH_ENGINES(StockWorkstations);

}  // namespace
