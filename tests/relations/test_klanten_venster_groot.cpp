// The customers window on an administration of 100,000 customers made by the
// benchmark data generator with its customer extras, on both engines: the
// grid, moves through the list with the record-change work run once per
// stop, a series of selected customers deleted, and 1,000 selected
// customers put into a mail's To list by key.

#include <QApplication>
#include <QElapsedTimer>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTimer>

#include <gtest/gtest.h>

#include "data/datamodule/MBTable.h"
#include "data/datamodule/U_DataMod_Ord.h"
#include "data/maintenance/D_VerwijderUitDB_Ord.h"
#include "platform/db/U_DataSetModel.h"
#include "platform/ui/U_GridTableView.h"
#include "relations/D_Klanten.h"
#include "relations/D_MailVersturen.h"
#include "relations/U_RelatieVensters.h"
#include "support/core/U_TestBenchData.h"
#include "support/core/U_TestDatabase.h"
#include "support/core/U_TestVerwijderen.h"

using namespace brevanto;

namespace {

using TVenster = class brevanto::TKlantenDialoog;

constexpr int kKlanten = 100000;

test::rBenchGrootte Grootte() {
  test::rBenchGrootte g;
  g.articles = 100;
  g.customers = kKlanten;
  g.customerExtras = true;
  return g;
}

void Wachten(int ms) {
  QElapsedTimer klok;
  klok.start();
  while (klok.elapsed() < ms)
    QApplication::processEvents(QEventLoop::AllEvents, 5);
}

class KlantenVensterGroot : public test::TBenchAdministratieTest {
 protected:
  KlantenVensterGroot() : test::TBenchAdministratieTest(Grootte()) {}
  void SetUp() override {
    test::TBenchAdministratieTest::SetUp();
    VerwijderUitDB_OrdDialoogMaken();
    venster = std::make_unique<TVenster>(nullptr);
    KlantenDialoog = venster.get();
    venster->Timer_Klanten->setInterval(20);
    venster->resize(1024, 768);
    venster->show();
    QApplication::processEvents();
    WachtOpWerk(0);
  }
  void TearDown() override {
    KlantenDialoog = nullptr;
    venster.reset();
    DeleteBatchMode = DeleteBatchConfirmed = DeleteBatchStopped = false;
    DeleteBatchCount = DeleteBatchPosition = 0;
  }
  void WachtOpWerk(int voor) {
    for (int i = 0; i < 1000 && venster->AantalRecordWerk() <= voor; ++i)
      Wachten(10);
  }
  TDataMod_Ord& Dm() { return admin->DataMod(); }
  TDbValue Waarde(const QString& sql, const QList<TDbValue>& params = {}) { return Db().Execute(sql, params).Scalar(); }
  QString Criteria(int klant) {
    QStringList teksten;
    for (const TDbRow& r :
         Db().Execute("SELECT Omschrijving FROM Klantcriteria WHERE KlantNummer = ? ORDER BY Omschrijving", {klant})
             .rows)
      teksten << r[0].ToText();
    return teksten.join("; ");
  }
  std::unique_ptr<TVenster> venster;
};

}  // namespace

TEST_P(KlantenVensterGroot, MovesThroughAHundredThousandRunTheWorkOncePerStop) {
  TcxGridDBTableView* view = venster->Grid_KlantenDBTableView1;
  ASSERT_NE(view->Model(), nullptr);
  EXPECT_GT(view->Model()->rowCount(), 0);
  // The last customer of the list, and its rows.
  int voor = venster->AantalRecordWerk();
  Dm().Klanten_Table->Last();
  WachtOpWerk(voor);
  const int laatste = venster->HuidigeKlant();
  EXPECT_EQ(venster->Memo_Criteria->toPlainText(), Criteria(laatste));
  // Twenty rows down the grid within the wait: one run, on where it stopped.
  Dm().Klanten_Table->First();
  WachtOpWerk(voor + 1);
  view->setFocus();
  venster->Timer_Klanten->setInterval(400);
  voor = venster->AantalRecordWerk();
  for (int i = 0; i < 20; ++i) {
    QKeyEvent neer(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    QApplication::sendEvent(view, &neer);
  }
  QApplication::processEvents();
  EXPECT_EQ(venster->AantalRecordWerk(), voor) << "no work while moving";
  WachtOpWerk(voor);
  Wachten(450);
  EXPECT_EQ(venster->AantalRecordWerk(), voor + 1);
  const int hier = venster->HuidigeKlant();
  EXPECT_EQ(venster->Memo_Criteria->toPlainText(), Criteria(hier));
  // A locate by number: the tasks range and the contacts on that customer.
  venster->Timer_Klanten->setInterval(20);
  const int doel = 54321;
  voor = venster->AantalRecordWerk();
  ASSERT_TRUE(Dm().Klant_Vinden(doel));
  WachtOpWerk(voor);
  EXPECT_EQ(venster->HuidigeKlant(), doel);
  EXPECT_EQ(Dm().Taken_Table->RecordCount(),
            Waarde("SELECT COUNT(*) FROM Taken WHERE KlantNummer = ?", {doel}).ToInt64());
  EXPECT_EQ(venster->Memo_Criteria->toPlainText(), Criteria(doel));
  const qint64 contacten =
      Waarde("SELECT COUNT(*) FROM Contactpersonen WHERE Relatietype = 'K' AND Relatienummer = ?", {doel}).ToInt64();
  EXPECT_GE(contacten, 1) << "on \"Algemeen\" every customer shown has a first contact";
  EXPECT_EQ(Dm().Contactpersonen_Table->RecordCount(), contacten);
  // The free fields of that customer: one row per definition.
  venster->PaginaKiezen("Vrije velden");
  EXPECT_EQ(Dm().KlantenVrijevelden_Table->RecordCount(),
            Waarde("SELECT COUNT(*) FROM KlantenVrijeveldenDef").ToInt64());
}

TEST_P(KlantenVensterGroot, ASeriesOfSelectedCustomersIsDeletedWithOneQuestion) {
  TcxGridDBTableView* view = venster->Grid_KlantenDBTableView1;
  TDataSetModel* model = view->Model();
  ASSERT_NE(model, nullptr);
  // Three rows near the top of the grid (no sales in this administration).
  QList<int> klanten;
  QItemSelection keuze;
  for (int r : {2, 5, 9}) {
    klanten << static_cast<int>(model->RowValue(r, "Nummer").ToInt64());
    keuze.select(model->index(r, 0), model->index(r, 0));
  }
  view->selectionModel()->select(keuze, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  const qint64 taken =
      Waarde("SELECT COUNT(*) FROM Taken WHERE KlantNummer IN (?, ?, ?)", {klanten[0], klanten[1], klanten[2]})
          .ToInt64();
  test::VerwijderVraagBeantwoorden(*scope, true);
  scope->LetFormAnswer();
  scope->LetFormAnswer();
  venster->Actie("Action_Bestand_Verwijderen")->trigger();
  for (int k : klanten) {
    EXPECT_EQ(Waarde("SELECT COUNT(*) FROM Klanten WHERE Nummer = ?", {k}).ToInt64(), 0) << k;
    EXPECT_EQ(Waarde("SELECT COUNT(*) FROM Adressen WHERE Relatietype = 'K' AND Relatienummer = ?", {k}).ToInt64(), 0);
    EXPECT_EQ(
        Waarde("SELECT COUNT(*) FROM Contactpersonen WHERE Relatietype = 'K' AND Relatienummer = ?", {k}).ToInt64(), 0);
    EXPECT_EQ(Waarde("SELECT COUNT(*) FROM Klantcriteria WHERE KlantNummer = ?", {k}).ToInt64(), 0);
  }
  EXPECT_EQ(Waarde("SELECT COUNT(*) FROM Taken WHERE KlantNummer IN (?, ?, ?)", {klanten[0], klanten[1], klanten[2]})
                .ToInt64(),
            taken)
      << "tasks stay";
  EXPECT_EQ(Waarde("SELECT COUNT(*) FROM Klanten").ToInt64(), kKlanten - 3);
  EXPECT_FALSE(DeleteBatchMode);
}

namespace {
// The mail window filled from the customers window's selection.
class MailVersturenUitKlanten : public KlantenVensterGroot {};
}  // namespace

TEST_P(MailVersturenUitKlanten, AThousandSelectedCustomersAreReadByKeyIntoTheToList) {
  TcxGridDBTableView* view = venster->Grid_KlantenDBTableView1;
  TDataSetModel* model = view->Model();
  ASSERT_NE(model, nullptr);
  Db().Execute("UPDATE Klanten SET EMail = 'klant' || CAST(Nummer AS VARCHAR(12)) || '@klant.test'");
  // Every third row from the top: 1,000 customers, as a user selects them
  // with Ctrl and Shift.
  QList<int> klanten;
  QItemSelection keuze;
  for (int r = 0; klanten.size() < 1000; r += 3) {
    ASSERT_LT(r, model->rowCount());
    klanten << static_cast<int>(model->RowValue(r, "Nummer").ToInt64());
    keuze.select(model->index(r, 0), model->index(r, 0));
  }
  view->selectionModel()->select(keuze, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  ASSERT_EQ(venster->GeselecteerdeKlanten().size(), 1000);

  const int huidig = venster->HuidigeKlant();
  TMailVersturenDialoog d;
  // The customers read by the number one row each; what else touches the
  // table is the grid paging back to the selected rows, a page at a time.
  int sleutellezingen = 0;
  QStringList andere;
  Db().SetStatementHook([&](const QString& sql, const TDbResult& r) {
    if (!sql.contains(QLatin1String("klanten"), Qt::CaseInsensitive))
      return;
    const int rijen = static_cast<int>(r.rows.size());
    if (sql.contains(QLatin1String("WHERE Nummer = ?"), Qt::CaseInsensitive) && rijen <= 1)
      ++sleutellezingen;
    else if (!sql.contains(QLatin1String(" LIMIT "), Qt::CaseInsensitive) || rijen > 200)
      andere << QStringLiteral("%1 rows: %2").arg(rijen).arg(sql.left(300));
  });
  d.PutSelectedCustomerInToList(ketStandard);
  Db().SetStatementHook({});

  EXPECT_GE(sleutellezingen, 1000);
  EXPECT_TRUE(andere.isEmpty()) << "a read of the whole table: " << andere.join(QStringLiteral("\n")).toStdString();
  const QList<rMailOntvanger> aan = d.Ontvangers(0);
  ASSERT_EQ(aan.size(), 1000);
  for (int i = 0; i < aan.size(); ++i) {
    EXPECT_EQ(aan[i].nummer, klanten[i]) << i;
    EXPECT_EQ(aan[i].email, QStringLiteral("klant%1@klant.test").arg(klanten[i])) << i;
  }
  EXPECT_EQ(venster->HuidigeKlant(), huidig) << "the window's current row stays";
}

INSTANTIATE_TEST_SUITE_P(Engines, MailVersturenUitKlanten, ::testing::Values(deSQLite, dePostgreSQL), test::EngineName);
INSTANTIATE_TEST_SUITE_P(Engines, KlantenVensterGroot, ::testing::Values(deSQLite, dePostgreSQL), test::EngineName);
