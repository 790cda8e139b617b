// The grid over a paged query of a join as a user works it, on both engines:
// opened, sent to its end with Ctrl+End, sorted by a joined table's column
// (the header menu's sort), filtered in the filter row, grouped on a joined
// column with a group opened; each state kept as a
// picture in the build tree's "screenshots" folder. Run again under Xvfb
// with openbox, where the pictures come from the display server.
#include "platform/db/U_DbDatabase.h"
#include "platform/db/U_DbPagedQuery.h"
#include "platform/ui/U_GridTableView.h"
#include "support/U_TestToetsen.h"
#include "support/U_TestXServer.h"
#include "support/core/U_TestDatabase.h"
#include "support/core/U_TestVensterBeeld.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QScreen>
#include <QVBoxLayout>
#include <QWindow>

#include <gtest/gtest.h>

using namespace brevanto;
using brevanto::test::TDatabaseTest;

namespace {

constexpr int kSales = 20000;

void Pump(int ms) {
  QElapsedTimer klok;
  klok.start();
  while (klok.elapsed() < ms)
    QApplication::processEvents(QEventLoop::AllEvents, 20);
}

QString Picture(QWidget& venster, const QString& naam) {
  Pump(200);
  QDir().mkpath(test::AfdrukMap());
  const QString platform = QGuiApplication::platformName();
  const QPixmap beeld = platform == QLatin1String("xcb") && venster.screen()
                            ? venster.screen()->grabWindow(venster.winId())
                            : venster.grab();
  const QString pad =
      test::AfdrukMap() + QLatin1Char('/') + platform + QLatin1Char('-') + naam + QStringLiteral(".png");
  EXPECT_FALSE(beeld.isNull());
  EXPECT_TRUE(beeld.save(pad));
  return pad;
}

class PagedGridBeeld : public TDatabaseTest {
 protected:
  QString Engine() const {
    return TDatabaseTest::Engine() == deSQLite ? QStringLiteral("SQLite") : QStringLiteral("PostgreSQL");
  }
  void SetUp() override {
    TDatabaseTest::SetUp();
    CreateTables(QStringLiteral(
        "TABLE Klanten\n Nummer INTEGER NOT NULL\n Naam VARCHAR(40)\n Plaats VARCHAR(40)\n KEY Nummer\n"
        "TABLE Verkopen\n Nummer INTEGER NOT NULL\n Datum DATE\n Klant INTEGER\n Bedrag DECIMAL(19,4)\n KEY Nummer\n"
        " INDEX DatumIndex (Datum)\n"));
    const QStringList plaatsen{QStringLiteral("Zwolle"), QStringLiteral("Deventer"), QStringLiteral("Kampen")};
    Db().StartTransaction();
    for (int k = 1; k <= 500; ++k)
      Db().Execute(QStringLiteral("INSERT INTO Klanten (Nummer, Naam, Plaats) VALUES (?, ?, ?)"),
                   {k, QStringLiteral("Klant %1").arg(k, 3, 10, QLatin1Char('0')), plaatsen[k % 3]});
    Db().Execute(QStringLiteral("INSERT INTO Verkopen (Nummer, Datum, Klant, Bedrag) SELECT Nummer, ?, 1 + Nummer % "
                                "500, Nummer FROM (SELECT (k.Nummer - 1) * 40 + t.n AS Nummer FROM Klanten k, (SELECT "
                                "Nummer AS n FROM Klanten WHERE Nummer <= 40) AS t) AS s WHERE Nummer <= ?"),
                 {TDbValue(QDate(2026, 12, 1)), kSales});
    Db().Commit();
    Db().Analyze();
    Database(QStringLiteral("grid"));
  }
};

TEST_P(PagedGridBeeld, OpenEndSortByAJoinedColumnAndFilter) {
  ASSERT_EQ(Db().Execute(QStringLiteral("SELECT count(*) FROM Verkopen")).Scalar().ToInt64(), kSales);
  TDbPagedQuery q(&Database());
  q.Name = QStringLiteral("Verkooplijst");
  q.SetStatement(QStringLiteral("SELECT v.Nummer, v.Datum, v.Bedrag, k.Naam, k.Plaats FROM Verkopen v JOIN Klanten k "
                                "ON k.Nummer = v.Klant WHERE v.Bedrag > ?"),
                 {TDbValue(0)});
  q.SetKeyFields({QStringLiteral("Nummer")});
  q.Open();
  ASSERT_TRUE(q.Active());
  qint64 rowsRead = 0;
  Database().Connection().SetStatementHook(
      [&](const QString&, const TDbResult& r) { rowsRead += static_cast<qint64>(r.rows.size()); });

  QWidget venster;
  venster.setWindowTitle(QStringLiteral("Verkopen"));
  auto* grid = new TcxGridDBTableView(QStringLiteral("View_Verkopen"), &venster);
  grid->ShowFilterRow = true;
  grid->SetDataSet(&q);
  auto* layout = new QVBoxLayout(&venster);
  layout->addWidget(grid);
  venster.resize(900, 600);
  venster.show();
  QElapsedTimer klok;
  klok.start();
  while (klok.elapsed() < 3000 && !(venster.windowHandle() && venster.windowHandle()->isExposed()))
    Pump(20);
  grid->setFocus();
  Pump(100);
  const QString geopend = Picture(venster, QStringLiteral("paged-grid-open-") + Engine());
  EXPECT_EQ(q.FieldByName(QStringLiteral("Nummer")).AsInteger(), 1);

  // Ctrl+End: the last sale, without reading the list whole.
  test::Toets(grid, Qt::Key_End, Qt::ControlModifier);
  Pump(200);
  EXPECT_EQ(q.FieldByName(QStringLiteral("Nummer")).AsInteger(), kSales);
  Picture(venster, QStringLiteral("paged-grid-end-") + Engine());

  // Sorted by the customer's name, a joined table's column, as the header's
  // menu item "sort ascending" does.
  ASSERT_TRUE(grid->CanSort(QStringLiteral("Naam")));
  ASSERT_TRUE(grid->SortBy(QStringLiteral("Naam"), false));
  Pump(200);
  EXPECT_EQ(grid->SortField(), "Naam");
  grid->setFocus();
  test::Toets(grid, Qt::Key_Home, Qt::ControlModifier);
  Pump(200);
  EXPECT_EQ(q.FieldByName(QStringLiteral("Naam")).AsString(), "Klant 001");
  Picture(venster, QStringLiteral("paged-grid-sorted-") + Engine());

  // The filter row: a contains filter on the place, the engine's condition.
  grid->SetFilterActive(true);
  ASSERT_TRUE(grid->SetColumnFilter(QStringLiteral("Plaats"), QStringLiteral("ampe")));
  Pump(200);
  grid->setFocus();
  test::Toets(grid, Qt::Key_Home, Qt::ControlModifier);
  Pump(200);
  EXPECT_EQ(q.FieldByName(QStringLiteral("Plaats")).AsString(), "Kampen");
  EXPECT_EQ(q.FieldByName(QStringLiteral("Naam")).AsString(), "Klant 002");
  Picture(venster, QStringLiteral("paged-grid-filtered-") + Engine());

  // Grouped on the customer's name under the filter: a group row per
  // customer of Kampen, counted by the engine and read a page of groups at
  // a time; the first group opened shows that customer's sales.
  ASSERT_TRUE(grid->CanGroup(QStringLiteral("Naam")));
  ASSERT_TRUE(grid->GroupBy(QStringLiteral("Naam")));
  Pump(200);
  const TDbResult klant002 = Db().Execute(QStringLiteral("SELECT count(*), min(Nummer) FROM Verkopen WHERE Klant = 2"));
  ASSERT_TRUE(grid->IsGroupRow(0));
  EXPECT_EQ(grid->GroupRowCount(0), klant002.rows[0][0].ToInt64());
  const QString kop = grid->model()->data(grid->model()->index(0, 0)).toString();
  EXPECT_TRUE(kop.contains(QStringLiteral("Klant 002"))) << kop.toStdString();
  EXPECT_LT(grid->model()->rowCount(), 500 / 3) << "the groups are read a page at a time";
  // The caption is drawn over the columns after the first up to a group
  // total, not cut at the first column.
  const int nummerKolom = grid->ColumnOfField(QStringLiteral("Nummer"));
  const int bedragKolom = grid->ColumnOfField(QStringLiteral("Bedrag"));
  EXPECT_EQ(grid->GroupCaptionColumn(), nummerKolom);
  EXPECT_EQ(grid->GroupCaptionRect(0).right() + 1,
            grid->columnViewportPosition(grid->ColumnOfField(QStringLiteral("Plaats"))) +
                grid->columnWidth(grid->ColumnOfField(QStringLiteral("Plaats"))));
  ASSERT_TRUE(grid->SetGroupSummary(QStringLiteral("Bedrag"), TDataSet::agSum));
  Pump(200);
  EXPECT_EQ(grid->GroupCaptionRect(0).right() + 1, grid->columnViewportPosition(bedragKolom));
  grid->SetExpanded(0, true);
  Pump(200);
  EXPECT_FALSE(grid->IsGroupRow(1));
  EXPECT_TRUE(grid->GroupCaptionRect(1).isEmpty());
  EXPECT_EQ(grid->model()->data(grid->model()->index(1, nummerKolom)).toLongLong(), klant002.rows[0][1].ToInt64());
  Picture(venster, QStringLiteral("paged-grid-grouped-") + Engine());
  Database().Connection().SetStatementHook({});
  EXPECT_LT(rowsRead, 3000) << "the grid read far more rows than it showed";
  EXPECT_TRUE(QFileInfo::exists(geopend));
}

BREVANTO_ON_BOTH_ENGINES(PagedGridBeeld);

TEST(PagedGridBeeldOpX, TheGridOnARealXServerWithAWindowManager) {
  QString uitvoer;
  EXPECT_EQ(test::RunTestsOnXServer(QStringLiteral("Engines/PagedGridBeeld.*"), uitvoer), 0)
      << uitvoer.right(6000).toStdString();
  EXPECT_TRUE(uitvoer.contains(QStringLiteral("[  PASSED  ] 2 tests"))) << uitvoer.right(3000).toStdString();
  for (const char* naam : {"open", "end", "sorted", "filtered", "grouped"})
    for (const char* engine : {"SQLite", "PostgreSQL"})
      EXPECT_TRUE(QFileInfo::exists(QStringLiteral("%1/xcb-paged-grid-%2-%3.png")
                                        .arg(test::AfdrukMap(), QLatin1String(naam), QLatin1String(engine))))
          << naam << engine;
}

}  // namespace
