// The running sales and purchases of one article, on both engines: the
// orders per customer and the purchases per supplier summed by the engine
// with what is still to come, quotes left out, an article without any of
// them showing two empty lists, the window's tag showing its article.
#include "catalogue/D_Artikeloverzicht.h"
#include "data/datamodule/MBTable.h"
#include "data/datamodule/U_MBQuery.h"
#include "foundation/U_FormRunner.h"
#include "support/core/U_DataModTest.h"
#include "support/core/U_TestDatabase.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

#include <gtest/gtest.h>

using namespace brevanto;

namespace {

class Artikeloverzicht : public test::TDataModTest {
 protected:
  // The new row's number is read back as the highest in the table. That holds while numbers rise
  // and nothing else inserts in between; tabel must name the table that sql inserts into.
  qint64 Nieuw(const QString& sql, const QList<TDbValue>& p, const QString& tabel) {
    Db().Execute(sql, p);
    return Waarde(QStringLiteral("SELECT MAX(Nummer) FROM %1").arg(tabel)).ToInt64();
  }
  // Puts rows in one string, fields parted by a colon and rows by a comma, in the order the query
  // gives them. A missing or inactive query gives "<closed>", so it can't pass for an open one
  // without rows, which gives an empty string.
  static QString Lijst(TDataSet* q, const QStringList& velden) {
    QStringList uit;
    if (!q || !q->Active())
      return QStringLiteral("<closed>");
    for (q->First(); !q->Eof(); q->Next()) {
      QStringList rij;
      for (const QString& v : velden)
        rij << q->FieldByName(v).AsString();
      uit << rij.join(':');
    }
    return uit.join(',');
  }
};

TEST_P(Artikeloverzicht, SumsOrdersAndPurchasesPerHandlingWithWhatIsStillToCome) {
  const int tafel = NieuwArtikel(QStringLiteral("Tafel"), {{"Maat", TDbValue(QStringLiteral("groot"))},
                                                           {"Artikelcode", TDbValue(QStringLiteral("T1"))}});
  const int stoel = NieuwArtikel(QStringLiteral("Stoel"));
  const qint64 lev = Nieuw("INSERT INTO Leveranciers (Bedrijfsnaam) VALUES ('Houthandel')", {}, "Leveranciers");
  const qint64 ink1 =
      Nieuw("INSERT INTO Inkoophandelingen (Leveranciersnr, Inkoopcode) VALUES (?, 501)", {lev}, "Inkoophandelingen");
  const qint64 ink2 =
      Nieuw("INSERT INTO Inkoophandelingen (Leveranciersnr, Inkoopcode) VALUES (?, 502)", {lev}, "Inkoophandelingen");
  const auto inkoop = [&](qint64 handeling, int artikel, int gekocht, int geleverd) {
    Db().Execute(
        "INSERT INTO Inkoop (Inkoophandelingnr, Artikelnr, AantalIngekocht, AantalGeleverd) VALUES (?, ?, ?, ?)",
        {handeling, artikel, gekocht, geleverd});
  };
  // Two lines of one purchase must come out as one row: 5 + 3 = 8 bought, 2 + 3 = 5 delivered, 3
  // still to come. The second purchase stays a row of its own with 4, 0 and 4.
  inkoop(ink1, tafel, 5, 2);
  inkoop(ink1, tafel, 3, 3);
  inkoop(ink2, tafel, 4, 0);
  // Another article in the same purchase. Were it counted, the row of 502 would read 13:9:4
  // instead of 4:0:4.
  inkoop(ink2, stoel, 9, 9);
  const qint64 klant =
      Nieuw("INSERT INTO Klanten (Bedrijfsnaam, Contactpersoon) VALUES ('Bakker', 'Jan')", {}, "Klanten");
  const qint64 order = Nieuw(
      "INSERT INTO Verkoophandelingen (Klantnr, Type, Verkoopcode, Referentienummer) VALUES (?, 'Bestelling', 77, "
      "'REF-1')",
      {klant}, "Verkoophandelingen");
  const qint64 offerte = Nieuw("INSERT INTO Verkoophandelingen (Klantnr, Type, Verkoopcode) VALUES (?, 'Offerte', 78)",
                               {klant}, "Verkoophandelingen");
  const auto verkoop = [&](qint64 handeling, int artikel, int aantal, int geleverd) {
    Db().Execute("INSERT INTO Verkoop (Verkoophandelingnr, Artikelnr, Aantal, AantalGeleverd) VALUES (?, ?, ?, ?)",
                 {handeling, artikel, aantal, geleverd});
  };
  // The order's lines add up to 2 + 1 = 3 sold, 1 + 0 = 1 delivered and 2 still to come. The
  // quote's 10 may not appear at all.
  verkoop(order, tafel, 2, 1);
  verkoop(order, tafel, 1, 0);
  verkoop(offerte, tafel, 10, 0);

  TArtikeloverzichtDialoog d;
  // The tag has to be set before the window is shown, since the window looks up its article on
  // opening.
  SetFormTag(d, tafel);
  d.show();
  QApplication::processEvents();
  EXPECT_EQ(d.windowTitle(), "Lopende verkopen en inkopen van artikel");
  EXPECT_EQ(d.edtArtikel->text(), "Tafel - groot - T1");
  EXPECT_EQ(Dm().Artikels_Table->FieldByName("Nummer").AsInteger(), tafel) << "made the current article";
  EXPECT_EQ(
      Lijst(d.Inkoop(), {"Bedrijfsnaam", "Inkoopcode", "AantalIngekocht", "AantalGeleverd", "Resteerd"}).toStdString(),
      "Houthandel:501:8:5:3,Houthandel:502:4:0:4");
  // The sales code is read back from the order instead of being written here as 77, so the check
  // holds for whatever code the row has stored.
  EXPECT_EQ(Lijst(d.Verkoop(), {"Bedrijfsnaam", "Contactpersoon", "Verkoopcode", "Referentienummer", "Aantal",
                                "AantalGeleverd", "Resteerd"})
                .toStdString(),
            QStringLiteral("Bakker:Jan:%1:REF-1:3:1:2")
                .arg(Waarde("SELECT Verkoopcode FROM Verkoophandelingen WHERE Nummer = ?", {order}).ToText())
                .toStdString())
      << "only orders count";

  // Another article, never bought or sold: two empty lists.
  const int vaas = NieuwArtikel(QStringLiteral("Vaas"));
  // Changes the article in the window that is already open, without the tag.
  d.ArtikelTonen(vaas);
  // An empty string here means that the query ran and found nothing; a query left closed would
  // give "<closed>".
  EXPECT_EQ(Lijst(d.Inkoop(), {"Bedrijfsnaam"}), "");
  EXPECT_EQ(Lijst(d.Verkoop(), {"Bedrijfsnaam"}), "");
  // The size and the code are empty, but their separators stay.
  EXPECT_EQ(d.edtArtikel->text(), "Vaas -  - ");
}

// Without an article no query is made at all: both are null, not merely closed. The focus goes to
// the button for selecting an article.
TEST_P(Artikeloverzicht, WithoutATagTheWindowOpensEmpty) {
  TArtikeloverzichtDialoog d;
  d.show();
  QApplication::processEvents();
  EXPECT_EQ(d.Inkoop(), nullptr);
  EXPECT_EQ(d.Verkoop(), nullptr);
  EXPECT_TRUE(d.edtArtikel->text().isEmpty());
  EXPECT_EQ(QApplication::focusWidget(), static_cast<QWidget*>(d.btnSelecteren));
}

INSTANTIATE_TEST_SUITE_P(Engines, Artikeloverzicht, ::testing::Values(deSQLite, dePostgreSQL), test::EngineName);

}  // namespace
