// Invoices made by several workstations at once on a generated
// administration with orders: every number given once and none skipped,
// every invoice whole with every line moved once and its stock, also when a
// workstation is killed halfway through an invoice; one sale carried out by
// two workstations at once gives one invoice; an article held elsewhere
// never stops an invoice, its stock change waits and follows. The
// workstations book either the invoice transaction alone or the whole
// carry-out run, which builds its own list, proposes the number and makes
// the document.
#include "data/administrations/U_Archief.h"
#include "data/settings/U_Instellingen.h"
#include "sales/U_Factureren.h"
#include "sales/stock/U_DataMod_Mut.h"
#include "support/U_TestEnvironment.h"
#include "support/core/U_TestBenchData.h"
#include "support/core/U_TestDatabase.h"
#include "support/core/U_TestWerkplek.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <memory>

#include <gtest/gtest.h>

// The answers of the workstations read as text in a failure.
inline void PrintTo(const QString& s, std::ostream* os) {
  *os << '"' << s.toStdString() << '"';
}

using namespace brevanto;

namespace {

Currency Dec(const TDbValue& v) {
  return v.IsNull() ? Currency() : Currency::FromRaw(v.ToDecimalRaw());
}

// A sale line as it stood before the workstations began.
struct rRegel {
  int nummer = 0;
  int artikel = 0;
  Currency aantal;
  Currency geleverd;
};

struct rStand {
  Currency voorraad;
  Currency gepland;
  Currency rijen;  // the stock rows per location and date
  Currency log;    // the mutation log
};

// What a progress file says: the sales done with their number and key, the
// refused ones, and the sale a workstation was busy with when it stopped.
struct rVoortgang {
  QMap<int, QPair<qint64, int>> gedaan;
  QList<int> geweigerd;
  int open = 0;
};

rVoortgang Lezen(const QString& bestand) {
  rVoortgang v;
  QFile f(bestand);
  EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << bestand.toStdString();
  for (const QByteArray& regel : f.readAll().split('\n')) {
    const QList<QByteArray> d = regel.split(' ');
    if (d.value(0) == "pending") {
      v.open = d.value(1).toInt();
    } else if (d.value(0) == "done") {
      v.gedaan.insert(d.value(1).toInt(), {d.value(2).toLongLong(), d.value(3).toInt()});
      v.open = 0;
    } else if (d.value(0) == "refused") {
      v.geweigerd << d.value(1).toInt();
      v.open = 0;
    }
  }
  return v;
}

class FactuurnummerWerkplekken : public test::TBenchAdministratieTest {
 protected:
  FactuurnummerWerkplekken() : test::TBenchAdministratieTest(Grootte()) {}
  static test::rBenchGrootte Grootte() {
    test::rBenchGrootte g;
    g.articles = 2000;
    g.customers = 400;
    g.orders = 240;
    g.stock = true;
    return g;
  }
  void SetUp() override {
    test::TBenchAdministratieTest::SetUp();
    if (HasFatalFailure())
      return;
    ASSERT_TRUE(LaatsteFactuurnummerZetten(Db(), 1000));
    for (const TDbRow& r :
         Db().Execute("SELECT Nummer FROM Verkoophandelingen WHERE Type = 'Bestelling' ORDER BY Nummer").rows)
      orders << static_cast<int>(r[0].ToInt64());
    ASSERT_EQ(orders.size(), 240);
    for (const TDbRow& r :
         Db().Execute("SELECT v.Verkoophandelingnr, v.Nummer, v.Artikelnr, v.Aantal, v.AantalGeleverd FROM Verkoop v "
                      "JOIN Verkoophandelingen h ON h.Nummer = v.Verkoophandelingnr WHERE h.Type = 'Bestelling'")
             .rows) {
      const rRegel regel{static_cast<int>(r[1].ToInt64()), static_cast<int>(r[2].ToInt64()), Dec(r[3]), Dec(r[4])};
      regels[static_cast<int>(r[0].ToInt64())] << regel;
      if (!begin.contains(regel.artikel))
        begin[regel.artikel] = Stand(regel.artikel);
    }
  }
  rStand Stand(int art) {
    const TDbResult r = Db().Execute("SELECT Voorraad, GeplandUitgaand FROM Artikels WHERE Nummer = ?", {art});
    return {Dec(r.rows[0][0]), Dec(r.rows[0][1]),
            Dec(Db().Execute("SELECT SUM(aantal) FROM artikelvoorraad WHERE artikelnr = ?", {art}).Scalar()),
            Dec(Db().Execute("SELECT SUM(mutatie) FROM voorraadmutaties WHERE artikelnr = ?", {art}).Scalar())};
  }
  std::unique_ptr<test::TTestWerkplek> Werkplek() {
    QStringList args = test::WerkplekDatabaseArgumenten(admin->DataMod().EDBDatabase.Params());
    args << admin->Folder();
    auto w = std::make_unique<test::TTestWerkplek>(args);
    EXPECT_EQ(w->Antwoord(), "ready");
    EXPECT_EQ(w->Opdracht("tables " + admin->Folder()), "ready");
    return w;
  }
  static QString Lijst(const QList<int>& sales) {
    QStringList s;
    for (int n : sales)
      s << QString::number(n);
    return s.join(',');
  }
  // The sales split over n workstations, disjoint, interleaved.
  QList<QList<int>> Verdeeld(const QList<int>& sales, int n) {
    QList<QList<int>> delen(n);
    for (qsizetype i = 0; i < sales.size(); ++i)
      delen[i % n] << sales[i];
    return delen;
  }
  // What the invoice of that sale took of a line: the delivered quantity
  // when the sale has one, else everything, taken before delivery.
  static bool VoorLevering(const QList<rRegel>& sale) {
    return std::none_of(sale.begin(), sale.end(), [](const rRegel& r) { return !r.geleverd.IsZero(); });
  }
  static Currency Genomen(const QList<rRegel>& sale, const rRegel& r) {
    return VoorLevering(sale) ? r.aantal : r.geleverd;
  }

  // The invoices of the sales that were invoiced and the sales as they
  // stand: each invoiced sale has one invoice holding exactly what was
  // taken of its lines, its lines keep the rest, the others are untouched,
  // and each article's stock moved by what left it before delivery.
  void Controleren(const QSet<int>& gefactureerd) {
    // A change that met an article another workstation was booking waits
    // in the queue for the worker; nobody's worker runs after a workstation
    // has finished, so this one drains it.
    for (int n = admin->DataMut().VoorraadQueueVerwerken(); n > 0; n = admin->DataMut().VoorraadQueueVerwerken()) {
    }
    QMap<int, Currency> verwachtVoorraad, verwachtGepland;
    for (auto it = regels.cbegin(); it != regels.cend(); ++it) {
      const int sale = it.key();
      SCOPED_TRACE(sale);
      const bool ja = gefactureerd.contains(sale);
      const TDbResult f = Db().Execute("SELECT Nummer, Processing FROM Factuur WHERE Verkoophandelingnr = ?", {sale});
      ASSERT_EQ(f.rows.size(), ja ? 1u : 0u);
      const int key = ja ? static_cast<int>(f.rows[0][0].ToInt64()) : -1;
      if (ja)
        EXPECT_FALSE(f.rows[0][1].ToBool());
      for (const rRegel& r : it.value()) {
        const Currency g = ja ? Genomen(it.value(), r) : Currency();
        EXPECT_EQ(Dec(Db().Execute("SELECT SUM(Aantal) FROM Factuurartikel WHERE VerkoopRegelNr = ? AND "
                                   "FactuurReferentieNummer = ?",
                                   {r.nummer, key})
                          .Scalar()),
                  g);
        const TDbResult nu = Db().Execute("SELECT Aantal, AantalGeleverd FROM Verkoop WHERE Nummer = ?", {r.nummer});
        if (r.aantal == g) {
          EXPECT_TRUE(nu.IsEmpty()) << "line " << r.nummer;
        } else {
          ASSERT_EQ(nu.rows.size(), 1u);
          EXPECT_EQ(Dec(nu.rows[0][0]), r.aantal - g);
          EXPECT_EQ(Dec(nu.rows[0][1]), VoorLevering(it.value()) ? r.geleverd : r.geleverd - g);
        }
        if (ja && VoorLevering(it.value())) {
          verwachtVoorraad[r.artikel] -= g;
          verwachtGepland[r.artikel] -= g;
        }
      }
    }
    for (auto it = begin.cbegin(); it != begin.cend(); ++it) {
      SCOPED_TRACE(it.key());
      const rStand nu = Stand(it.key());
      EXPECT_EQ(nu.voorraad - it.value().voorraad, verwachtVoorraad.value(it.key()));
      EXPECT_EQ(nu.gepland - it.value().gepland, verwachtGepland.value(it.key()));
      EXPECT_EQ(nu.rijen - it.value().rijen, nu.voorraad - it.value().voorraad) << "stock and its rows";
      EXPECT_EQ(nu.log - it.value().log, nu.voorraad - it.value().voorraad) << "stock and its log";
    }
    EXPECT_EQ(Db().Execute("SELECT COUNT(*) FROM voorraadqueue").Scalar().ToInt64(), 0);
  }
  // The invoice numbers, sorted: S + 1 to S + N without a gap or a double.
  void Doorlopend(qint64 vanaf, qsizetype aantal, bool kassa = false) {
    QList<qint64> nummers;
    for (const TDbRow& r :
         Db().Execute(kassa ? "SELECT Factuurnummer FROM Factuur WHERE Kassanummer > 0 ORDER BY Factuurnummer"
                            : "SELECT Factuurnummer FROM Factuur WHERE Kassanummer IS NULL ORDER BY Factuurnummer")
             .rows)
      nummers << r[0].ToInt64();
    ASSERT_EQ(nummers.size(), aantal);
    for (qsizetype i = 0; i < nummers.size(); ++i)
      ASSERT_EQ(nummers[i], vanaf + i) << "at " << i;
  }
  int Werkplekken() const { return GetParam() == dePostgreSQL ? 4 : 2; }
  // The shipped invoice template for the runs that make the document, set
  // before the workstations open the administration.
  void FactuursjabloonInstellen() {
    const QString map = admin->Folder() + QStringLiteral("/documents/nl");
    QDir().mkpath(map);
    ASSERT_TRUE(QFile::copy(test::SourcePath(QStringLiteral("share/documents/nl/factuur.rtf")),
                            map + QStringLiteral("/factuur.rtf")));
    InstellingOpslaan(QStringLiteral("Sales_Invoice_BasicFile"),
                      QStringLiteral("[admin_path]/documents/nl/factuur.rtf"));
  }
  // The orders nothing of which was delivered yet: the run invoices every
  // line whole, as the invoice transaction does for them.
  QList<int> Onbeleverd() {
    QList<int> lijst;
    for (int s : orders)
      if (VoorLevering(regels[s]))
        lijst << s;
    return lijst;
  }

  // The sales split over the workstations, each carrying out its own part
  // at once with the command given ("invoice" or "carryout"): every sale
  // invoiced once, the numbers contiguous after the stored one, every line
  // moved once with its stock.
  void TegelijkFactureren(const QString& opdracht, const QList<int>& sales) {
    const int n = Werkplekken();
    std::vector<std::unique_ptr<test::TTestWerkplek>> werkplekken;
    for (int i = 0; i < n; ++i)
      werkplekken.push_back(Werkplek());
    const QList<QList<int>> delen = Verdeeld(sales, n);
    for (int i = 0; i < n; ++i)
      werkplekken[i]->Zenden(
          QString("%1 6 %2 %3").arg(opdracht, Lijst(delen[i]), voortgang.filePath(opdracht + QString::number(i))));
    QSet<int> gefactureerd;
    for (int i = 0; i < n; ++i) {
      EXPECT_EQ(werkplekken[i]->Antwoord(), QString("invoiced %1 refused 0").arg(delen[i].size()));
      const rVoortgang v = Lezen(voortgang.filePath(opdracht + QString::number(i)));
      for (auto it = v.gedaan.cbegin(); it != v.gedaan.cend(); ++it)
        gefactureerd.insert(it.key());
    }
    EXPECT_EQ(gefactureerd.size(), sales.size());
    Doorlopend(1001, sales.size());
    Controleren(gefactureerd);
    EXPECT_GE(LaatsteFactuurnummer(Db()), 1001);
  }
  // One sale carried out by two workstations at once with the command
  // given: the first holds the sale a moment after taking it, the second
  // comes in meanwhile and is refused; one invoice.
  void EenVerkoopTweemaal(const QString& opdracht, int sale) {
    auto eerste = Werkplek();
    auto tweede = Werkplek();
    EXPECT_EQ(eerste->Opdracht("invoicepoint verkoop 1 pause:1500"), "armed");
    eerste->Zenden(QString("%1 6 %2 %3").arg(opdracht).arg(sale).arg(voortgang.filePath("eerste")));
    QThread::msleep(400);
    EXPECT_EQ(tweede->Opdracht(QString("%1 6 %2 %3").arg(opdracht).arg(sale).arg(voortgang.filePath("tweede"))),
              "invoiced 0 refused 1");
    EXPECT_EQ(eerste->Antwoord(), "invoiced 1 refused 0");
    const rVoortgang tw = Lezen(voortgang.filePath("tweede"));
    ASSERT_EQ(tw.geweigerd.size(), 1);
    Controleren({sale});
    Doorlopend(1001, 1);
  }

  QTemporaryDir voortgang;
  QList<int> orders;
  QMap<int, QList<rRegel>> regels;
  QMap<int, rStand> begin;
};

TEST_P(FactuurnummerWerkplekken, WorkstationsInvoiceAtOnceWithoutADoubleOrAGap) {
  TegelijkFactureren("invoice", orders);
}

TEST_P(FactuurnummerWerkplekken, WorkstationsCarryOutAtOnceThroughTheRunWithoutADoubleOrAGap) {
  FactuursjabloonInstellen();
  const QList<int> sales = Onbeleverd();
  ASSERT_GE(sales.size(), 40);
  TegelijkFactureren("carryout", sales);
  // Each invoice's document was merged and archived under its number.
  for (const TDbRow& r : Db().Execute("SELECT Factuurnummer, Verkoophandelingnr FROM Factuur").rows) {
    const qint64 klant =
        Db().Execute("SELECT Klantnr FROM Verkoophandelingen WHERE Nummer = ?", {r[1]}).Scalar().ToInt64();
    const QStringList archief =
        QDir(GeefArchiefMap(otFactuur, static_cast<int>(klant), static_cast<int>(r[1].ToInt64())))
            .entryList(QDir::Files);
    ASSERT_EQ(archief.size(), 1) << "sale " << r[1].ToInt64();
    EXPECT_TRUE(archief[0].startsWith(QString::number(r[0].ToInt64()) + " - ")) << archief[0].toStdString();
  }
}

TEST_P(FactuurnummerWerkplekken, TillReceiptsCountOnFromTheirOwnHighest) {
  // Two tills make receipts of their own sales at once; the receipts count
  // on from the highest receipt, apart from the invoice numbers.
  const QList<QList<int>> delen = Verdeeld(orders.mid(0, 80), 2);
  std::vector<std::unique_ptr<test::TTestWerkplek>> tills;
  for (int i = 0; i < 2; ++i) {
    tills.push_back(Werkplek());
    EXPECT_EQ(tills.back()->Opdracht(QString("till %1").arg(i + 1)), QString("till %1").arg(i + 1));
  }
  for (int i = 0; i < 2; ++i)
    tills[i]->Zenden(QString("invoice 9 %1 %2").arg(Lijst(delen[i]), voortgang.filePath(QString("t%1").arg(i))));
  QSet<int> gefactureerd;
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(tills[i]->Antwoord(), QString("invoiced %1 refused 0").arg(delen[i].size()));
    for (int s : Lezen(voortgang.filePath(QString("t%1").arg(i))).gedaan.keys())
      gefactureerd.insert(s);
  }
  Doorlopend(1, 80, /*kassa=*/true);
  // Each receipt carries its till, and its payment carries its number.
  for (int i = 0; i < 2; ++i)
    for (int s : delen[i]) {
      const TDbResult f =
          Db().Execute("SELECT Kassanummer, Factuurnummer FROM Factuur WHERE Verkoophandelingnr = ?", {s});
      ASSERT_EQ(f.rows.size(), 1u);
      EXPECT_EQ(f.rows[0][0].ToInt64(), i + 1);
      EXPECT_EQ(Db().Execute("SELECT COUNT(*) FROM Verkoopbetalingen WHERE Kassanr = ? AND Factuurnr = ?",
                             {i + 1, f.rows[0][1].ToInt64()})
                    .Scalar()
                    .ToInt64(),
                1);
    }
  EXPECT_EQ(LaatsteFactuurnummer(Db()), 1000);
  Controleren(gefactureerd);
}

TEST_P(FactuurnummerWerkplekken, AWorkstationKilledHalfwayLeavesItsInvoiceAbsentAndTheNumbersWhole) {
  const QList<QList<int>> delen = Verdeeld(orders.mid(0, 120), 2);
  auto gedood = Werkplek();
  auto ander = Werkplek();
  // It dies with its number drawn and written, the lock held, before the
  // commit of its eleventh invoice.
  EXPECT_EQ(gedood->Opdracht("invoicepoint nummer 11 kill"), "armed");
  gedood->Zenden(QString("invoice 6 %1 %2").arg(Lijst(delen[0]), voortgang.filePath("dood")));
  ander->Zenden(QString("invoice 6 %1 %2").arg(Lijst(delen[1]), voortgang.filePath("ander")));
  EXPECT_TRUE(gedood->Einde(120000));
  EXPECT_EQ(ander->Antwoord(), QString("invoiced %1 refused 0").arg(delen[1].size()));
  const rVoortgang dood = Lezen(voortgang.filePath("dood"));
  EXPECT_EQ(dood.gedaan.size(), 10);
  ASSERT_NE(dood.open, 0);
  EXPECT_EQ(Db().Execute("SELECT COUNT(*) FROM Factuur WHERE Verkoophandelingnr = ?", {dood.open}).Scalar().ToInt64(),
            0);
  QSet<int> gefactureerd;
  for (int s : dood.gedaan.keys())
    gefactureerd.insert(s);
  for (int s : Lezen(voortgang.filePath("ander")).gedaan.keys())
    gefactureerd.insert(s);
  Doorlopend(1001, gefactureerd.size());
  Controleren(gefactureerd);

  // The rest again, on a workstation of its own: still no gap.
  QList<int> rest;
  for (int s : delen[0])
    if (!gefactureerd.contains(s))
      rest << s;
  auto opnieuw = Werkplek();
  EXPECT_EQ(opnieuw->Opdracht(QString("invoice 6 %1 %2").arg(Lijst(rest), voortgang.filePath("opnieuw"))),
            QString("invoiced %1 refused 0").arg(rest.size()));
  for (int s : rest)
    gefactureerd.insert(s);
  Doorlopend(1001, 120);
  Controleren(gefactureerd);
}

TEST_P(FactuurnummerWerkplekken, OneSaleCarriedOutTwiceAtOnceGivesOneInvoice) {
  EenVerkoopTweemaal("invoice", orders.first());
}

TEST_P(FactuurnummerWerkplekken, OneSaleCarriedOutTwiceAtOnceThroughTheRunGivesOneInvoice) {
  FactuursjabloonInstellen();
  EenVerkoopTweemaal("carryout", Onbeleverd().first());
}

INSTANTIATE_TEST_SUITE_P(Engines, FactuurnummerWerkplekken, ::testing::Values(deSQLite, dePostgreSQL),
                         test::EngineName);

// An article another workstation holds never stops an invoice: its stock
// change waits in the queue, and follows once the article is free.
class FactuurnummerArtikelBezet : public FactuurnummerWerkplekken {};

TEST_P(FactuurnummerArtikelBezet, InvoiceCommitsWholeAndTheStockFollowsTheRelease) {
  int sale = 0;
  for (int s : orders)
    if (VoorLevering(regels[s])) {
      sale = s;
      break;
    }
  ASSERT_NE(sale, 0);
  const rRegel regel = regels[sale].first();
  auto houder = Werkplek();
  EXPECT_EQ(houder->Opdracht(QString("hold %1").arg(regel.artikel)), "holding");
  rFactuurOpdracht o;
  o.Verkoophandelingnr = sale;
  o.Datum = QDate::currentDate();
  o.NietGeleverdeArtikelenFactureren = true;
  for (const rRegel& r : regels[sale])
    o.Regels.append({r.nummer, r.aantal, r.aantal, r.geleverd});
  const rFactuurResultaat f = FactuurBoeken(o);
  ASSERT_TRUE(f.Gemaakt) << f.Fout.toStdString();
  EXPECT_EQ(f.Factuurnummer, "1001");
  EXPECT_EQ(Db().Execute("SELECT COUNT(*) FROM Factuurartikel WHERE FactuurReferentieNummer = ?", {f.Factuurnr})
                .Scalar()
                .ToInt64(),
            regels[sale].size());
  EXPECT_GE(Db().Execute("SELECT COUNT(*) FROM voorraadqueue WHERE artikelnr = ?", {regel.artikel}).Scalar().ToInt64(),
            1);
  EXPECT_EQ(Stand(regel.artikel).voorraad, begin[regel.artikel].voorraad);
  EXPECT_EQ(houder->Opdracht("release"), "released");
  for (int n = admin->DataMut().VoorraadQueueVerwerken(); n > 0; n = admin->DataMut().VoorraadQueueVerwerken()) {
  }
  Controleren({sale});
}

INSTANTIATE_TEST_SUITE_P(Server, FactuurnummerArtikelBezet, ::testing::Values(dePostgreSQL), test::EngineName);

}  // namespace
