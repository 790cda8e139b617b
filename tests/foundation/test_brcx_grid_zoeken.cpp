// Typing in a grid that is not edited finds the first row whose focused
// column starts with what was typed, on an administration of real size made
// by the benchmark data generator, on both engines: the table locates it in
// the engine by key (the grid reads only the rows around it), the view shows
// it wherever it lies, case as the column's text rules say, Backspace, a
// pause and Esc as a user expects.
#include "data/datamodule/MBTable.h"
#include "foundation/U_System.h"
#include "platform/db/U_DataSetModel.h"
#include "platform/db/U_DbText.h"
#include "platform/ui/U_GridTableView.h"
#include "support/U_TestToetsen.h"
#include "support/core/U_ScriptedPresenter.h"
#include "support/core/U_TestAdministratie.h"
#include "support/core/U_TestBenchData.h"
#include "support/core/U_TestDatabase.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>

using namespace brevanto;

namespace {

// Articles well past what the grid counts exactly, so that a row found in
// the middle lies where neither end is near.
constexpr test::rBenchGrootte kGrootte{25000, 20, 50};

class GridZoeken : public ::testing::TestWithParam<tDbEngine> {
 protected:
  void SetUp() override {
    QString fout;
    admin = test::BenchAdministratieOpenen(kGrootte, map.filePath(QStringLiteral("Winkel")), GetParam(), fout);
    ASSERT_NE(admin, nullptr) << fout.toStdString();
    artikels = std::make_unique<TMBTable>(&admin->DataMod().EDBDatabase);
    artikels->SetTableName(QStringLiteral("Artikels"));
    artikels->Open();
    venster = std::make_unique<QDialog>();
    view = new TcxGridDBTableView(QStringLiteral("View_Artikels"), venster.get());
    auto* layout = new QVBoxLayout(venster.get());
    layout->addWidget(view);
    view->SetDataSet(artikels.get());
    // The user sorted on the description and stands in its column.
    ASSERT_TRUE(view->SortBy(QStringLiteral("Omschrijving"), false));
    venster->resize(800, 400);
    venster->show();
    QApplication::processEvents();
    view->setFocus();
    view->setCurrentIndex(view->model()->index(0, view->ColumnOfField(QStringLiteral("Omschrijving"))));
  }
  void TearDown() override {
    venster.reset();
    artikels.reset();
    admin.reset();
  }
  TDbConnection& Db() { return admin->DataMod().EDBDatabase.Connection(); }
  // The first article in the view's order whose column starts with the text,
  // as the engine finds it.
  qint64 Eerste(const QString& veld, const QString& begin) {
    const TDbResult r = Db().Execute(QStringLiteral("SELECT Nummer FROM Artikels WHERE %1 LIKE ? ESCAPE '\\' "
                                                    "ORDER BY Omschrijving, Nummer LIMIT 1")
                                         .arg(veld),
                                     {TDbValue(EscapeLike(begin) + QLatin1Char('%'))});
    return r.rows.empty() ? -1 : r.rows[0][0].ToInt64();
  }
  qint64 Rijen(const QString& waar) {
    return Db().Execute(QStringLiteral("SELECT count(*) FROM Artikels WHERE ") + waar).Scalar().ToInt64();
  }
  // The article the view's current row shows, and that it is the table's.
  qint64 Getoond() {
    const QModelIndex nu = view->currentIndex();
    EXPECT_TRUE(nu.isValid());
    const qint64 nummer =
        view->model()->data(view->model()->index(nu.row(), view->ColumnOfField(QStringLiteral("Nummer")))).toLongLong();
    EXPECT_EQ(nummer, artikels->FieldByName(QStringLiteral("Nummer")).AsLargeInt())
        << "the view's row is the table's record";
    return nummer;
  }

  test::TScriptedPresenterScope scope;
  QTemporaryDir map;
  std::unique_ptr<test::TTestAdministratie> admin;
  std::unique_ptr<TMBTable> artikels;
  std::unique_ptr<QDialog> venster;
  TcxGridDBTableView* view = nullptr;
};

}  // namespace

TEST_P(GridZoeken, TypingFindsTheFirstRowStartingSoWhereverItLies) {
  ASSERT_FALSE(view->Model()->ExactCount()) << "more rows than the grid counts";
  // Letter by letter, without regard to case (the column compares so).
  const struct {
    const char* getypt;
    const char* gezocht;
  } stappen[] = {{"k", "k"}, {"A", "ka"}, {"s", "kas"}, {"T", "kast"}};
  for (const auto& s : stappen) {
    test::Typen(view, QString::fromLatin1(s.getypt));
    EXPECT_EQ(view->IncrementalSearchText().toLower(), QString::fromLatin1(s.gezocht));
    EXPECT_EQ(Getoond(), Eerste(QStringLiteral("Omschrijving"), QString::fromLatin1(s.gezocht))) << s.gezocht;
  }

  // Far into the rows, and near the end: the view shows the row, having read
  // only rows around it (the engine found it by key).
  for (const char* woord : {"plant", "spiegel g", "zaad", "beker"}) {
    view->IncrementalSearch(QString());
    const qint64 gelezen = view->Model()->RowsRead();
    test::Typen(view, QString::fromLatin1(woord));
    EXPECT_EQ(view->IncrementalSearchText(), QString::fromLatin1(woord));
    const qint64 nummer = Getoond();
    EXPECT_EQ(nummer, Eerste(QStringLiteral("Omschrijving"), QString::fromLatin1(woord))) << woord;
    EXPECT_LT(view->Model()->RowsRead() - gelezen, 1000) << woord << ": no walk over the rows";
    const int rij = view->currentIndex().row();
    EXPECT_GE(rij, 0);
    EXPECT_LT(rij, view->model()->rowCount());
    // The rows around it are the ones that follow it in the order.
    const QString hier = view->model()->data(view->model()->index(rij, view->ColumnOfField("Omschrijving"))).toString();
    const QString volgende =
        view->model()->data(view->model()->index(rij + 1, view->ColumnOfField("Omschrijving"))).toString();
    if (!volgende.isEmpty())
      EXPECT_LT(hier.toLower(), volgende.toLower());
    EXPECT_TRUE(view->viewport()->rect().intersects(view->visualRect(view->currentIndex()))) << "scrolled into view";
  }
  // A row near the start is numbered exactly.
  view->IncrementalSearch(QString());
  test::Typen(view, QStringLiteral("Deken"));
  EXPECT_EQ(view->currentIndex().row(), static_cast<int>(Rijen("Omschrijving < 'Deken'")));
}

TEST_P(GridZoeken, BackspaceShortensAPauseAndEscClearAndAKeyThatFindsNothingIsNotTaken) {
  test::Typen(view, QStringLiteral("kas"));
  const qint64 kast = Getoond();
  test::Toets(view, Qt::Key_Backspace);
  EXPECT_EQ(view->IncrementalSearchText(), "ka");
  EXPECT_EQ(Getoond(), Eerste(QStringLiteral("Omschrijving"), QStringLiteral("ka")));
  test::Typen(view, QStringLiteral("s"));
  EXPECT_EQ(Getoond(), kast);

  // Nothing starts so: the text and the row stay. Wildcards are characters.
  for (const char* toets : {"x", "%", "_"}) {
    test::Typen(view, QString::fromLatin1(toets));
    EXPECT_EQ(view->IncrementalSearchText(), "kas") << toets;
    EXPECT_EQ(Getoond(), kast) << toets;
  }
  view->IncrementalSearch(QString());
  test::Typen(view, QStringLiteral("k_s"));
  EXPECT_EQ(view->IncrementalSearchText(), "k") << "\"_\" matches itself only";

  // Esc clears the text and stays in the window; the next Esc is the window's.
  test::Toets(view, Qt::Key_Escape);
  EXPECT_TRUE(view->IncrementalSearchText().isEmpty());
  EXPECT_TRUE(venster->isVisible());
  test::Toets(view, Qt::Key_Escape);
  EXPECT_FALSE(venster->isVisible());
  venster->show();
  view->setFocus();

  // A pause starts a new text.
  test::Typen(view, QStringLiteral("kas"));
  PumpEventsFor(TcxGridDBTableView::kIncSearchPause + 300);
  EXPECT_TRUE(view->IncrementalSearchText().isEmpty());
  test::Typen(view, QStringLiteral("t"));
  EXPECT_EQ(view->IncrementalSearchText(), "t");
  EXPECT_EQ(Getoond(), Eerste(QStringLiteral("Omschrijving"), QStringLiteral("t")));
}

TEST_P(GridZoeken, TheFocusedColumnIsSearchedInTheViewsOrderAndOnlyTextColumns) {
  // Another column than the sorted one: the first row in the view's order
  // whose article code starts so.
  view->setCurrentIndex(view->model()->index(0, view->ColumnOfField(QStringLiteral("Artikelcode"))));
  test::Typen(view, QStringLiteral("A1200"));
  EXPECT_EQ(view->IncrementalSearchText(), "A1200");
  EXPECT_EQ(Getoond(), Eerste(QStringLiteral("Artikelcode"), QStringLiteral("A1200")));

  // A number column is not searched by typing: nothing moves.
  view->IncrementalSearch(QString());
  const qint64 voor = Getoond();
  view->setCurrentIndex(view->model()->index(view->currentIndex().row(), view->ColumnOfField(QStringLiteral("Prijs"))));
  EXPECT_TRUE(view->IncrementalSearchField().isEmpty());
  test::Typen(view, QStringLiteral("12"));
  EXPECT_TRUE(view->IncrementalSearchText().isEmpty());
  EXPECT_EQ(Getoond(), voor);

  // A grid whose cells are edited takes the keys as typing into the cell.
  view->setCurrentIndex(view->model()->index(view->currentIndex().row(), view->ColumnOfField("Omschrijving")));
  view->Editing = true;
  test::Typen(view, QStringLiteral("z"));
  EXPECT_TRUE(view->IncrementalSearchText().isEmpty());
  const QLineEdit* editor = view->viewport()->findChild<QLineEdit*>();
  EXPECT_TRUE(editor && editor->isVisible()) << "the key opened the cell's editor";
}

INSTANTIATE_TEST_SUITE_P(Engines, GridZoeken, ::testing::Values(deSQLite, dePostgreSQL), test::EngineName);
