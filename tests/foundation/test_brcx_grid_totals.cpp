// The grid's totals and groups on an administration of real size made by the
// benchmark data generator, on both engines: the footer's totals made by the
// engine over the range the window set, kept in the layout and made again
// when rows change; layout texts naming fields that are missing or computed.
#include "data/MBTable.h"
#include "data/U_DataMod_Ord.h"
#include "foundation/U_brcxGrid.h"
#include "foundation/U_files.h"
#include "platform/db/U_DataSetModel.h"
#include "platform/ui/U_GridTableView.h"
#include "platform/ui/U_GridTexts.h"
#include "support/core/U_ScriptedPresenter.h"
#include "support/core/U_TestAdministratie.h"
#include "support/core/U_TestBenchData.h"
#include "support/core/U_TestDatabase.h"

#include <QApplication>
#include <QDialog>
#include <QLocale>
#include <QMenu>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>

using namespace brevanto;

namespace {

// Sales lines well past any page or batch of the grid.
constexpr test::rBenchGrootte kGrootte{1500, 300, 20000};

QString Sjabloon(QString& fout) {
  static QTemporaryDir map;
  static QString gemaakt;
  static QString eerdereFout;
  if (gemaakt.isEmpty() && eerdereFout.isEmpty()) {
    eerdereFout = test::BenchAdministratieMaken(map.filePath(QStringLiteral("Groot")), kGrootte);
    if (eerdereFout.isEmpty())
      gemaakt = map.filePath(QStringLiteral("Groot"));
  }
  fout = eerdereFout;
  return gemaakt;
}

class TVerkoopVenster : public QDialog {
 public:
  explicit TVerkoopVenster(TDataSet* verkoop) {
    setObjectName(QStringLiteral("VerkoopVenster"));
    grid = new TbrcxGrid(QStringLiteral("Grid_Verkoop"), this);
    view = grid->AddView(QStringLiteral("View_Verkoop"), verkoop);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(grid);
    resize(900, 500);
  }
  TbrcxGrid* grid;
  TcxGridDBTableView* view;
};

class GridTotalen : public ::testing::TestWithParam<tDbEngine> {
 protected:
  void SetUp() override {
    QString fout;
    const QString sjabloon = Sjabloon(fout);
    ASSERT_FALSE(sjabloon.isEmpty()) << fout.toStdString();
    folder = map.filePath(QStringLiteral("Winkel"));
    ASSERT_TRUE(CopyFolderTree(sjabloon, folder, false));
    admin = std::make_unique<test::TTestAdministratie>(false, folder);
    ASSERT_TRUE(admin->Verbinden());
    admin->VersieActueel();
    if (GetParam() == dePostgreSQL)
      admin->NaarPostgres();
    ASSERT_EQ(Db().Engine(), GetParam());
    verkoop = std::make_unique<TMBTable>(&admin->DataMod().EDBDatabase);
    verkoop->SetTableName(QStringLiteral("Verkoop"));
    verkoop->SetIndexName(QStringLiteral("Artikelnr"));
    // A field the program computes: no totals of it.
    verkoop->AddCalculatedField(QStringLiteral("Dubbel"), ftDecimal);
    verkoop->OnCalcFields = [](TDataSet& ds) {
      ds.FieldByName(QStringLiteral("Dubbel")).SetAsDecimalRaw(2 * ds.FieldByName(QStringLiteral("Bedrag")).AsDecimalRaw());
    };
    verkoop->Open();
    // The window shows the lines of a range of articles.
    const TDbResult grenzen = Db().Execute(QStringLiteral("SELECT min(Artikelnr), max(Artikelnr) FROM Verkoop"));
    van = grenzen.rows[0][0].ToInt64();
    tot = van + (grenzen.rows[0][1].ToInt64() - van) / 2;
    verkoop->SetRange({TDbValue(van)}, {TDbValue(tot)});
  }
  void TearDown() override {
    verkoop.reset();
    admin.reset();
  }
  TDbConnection& Db() { return admin->DataMod().EDBDatabase.Connection(); }
  TDbResult Sql(const QString& select) {
    return Db().Execute(select + QStringLiteral(" FROM Verkoop WHERE Artikelnr BETWEEN ? AND ?"),
                        {TDbValue(van), TDbValue(tot)});
  }
  static QString Bedrag(const TDbValue& v) { return QLocale().toString(v.ToDouble(), 'f', 2); }

  test::TScriptedPresenterScope scope;
  QTemporaryDir map;
  QString folder;
  std::unique_ptr<test::TTestAdministratie> admin;
  std::unique_ptr<TMBTable> verkoop;
  qint64 van = 0, tot = 0;
};

}  // namespace

// The footer totals the window's range, not the table, and not only the rows
// on screen; it comes back with the layout and follows a posted line.
TEST_P(GridTotalen, TheFooterTotalsTheWindowsRowsAndComesBackWithTheLayout) {
  const TDbResult verwacht = Sql(QStringLiteral("SELECT sum(Bedrag), count(*), max(Aantal)"));
  const qint64 rijen = verwacht.rows[0][1].ToInt64();
  ASSERT_GT(rijen, 5000) << "the range holds far more lines than a grid reads";
  QString layout;
  {
    TVerkoopVenster venster(verkoop.get());
    TcxGridDBTableView& v = *venster.view;
    venster.show();
    v.ShowFooter = true;
    v.UpdateStrips();
    EXPECT_TRUE(v.Footer()->isVisible());
    ASSERT_TRUE(v.SetSummary(QStringLiteral("Bedrag"), TDataSet::agSum));
    ASSERT_TRUE(v.SetSummary(QStringLiteral("Nummer"), TDataSet::agCount));
    ASSERT_TRUE(v.SetSummary(QStringLiteral("Aantal"), TDataSet::agMax));
    EXPECT_EQ(v.FooterText(QStringLiteral("Bedrag")), "Sum: " + Bedrag(verwacht.rows[0][0]));
    EXPECT_EQ(v.FooterText(QStringLiteral("Nummer")), "Count: " + QLocale().toString(rijen));
    EXPECT_EQ(v.FooterText(QStringLiteral("Aantal")), "Max: " + Bedrag(verwacht.rows[0][2]));
    // Totals that cannot be made are refused.
    EXPECT_FALSE(v.SetSummary(QStringLiteral("Dubbel"), TDataSet::agSum));
    EXPECT_FALSE(v.SetSummary(QStringLiteral("btwnaam"), TDataSet::agSum));
    EXPECT_FALSE(v.SetSummary(QStringLiteral("Bestaatniet"), TDataSet::agCount));
    EXPECT_TRUE(v.FooterText(QStringLiteral("Dubbel")).isEmpty());
    // The model read a screen of rows, not the range.
    EXPECT_LT(v.Model()->RowsRead(), 2000);

    // A line of the range posted elsewhere in the program: the footer
    // follows once the events have run.
    verkoop->First();
    const qint64 oud = verkoop->FieldByName(QStringLiteral("Bedrag")).AsDecimalRaw();
    verkoop->Edit();
    verkoop->FieldByName(QStringLiteral("Bedrag")).SetAsDecimalRaw(oud + 1000000);
    verkoop->Post();
    QApplication::processEvents();
    EXPECT_EQ(v.FooterText(QStringLiteral("Bedrag")),
              "Sum: " + Bedrag(Sql(QStringLiteral("SELECT sum(Bedrag)")).rows[0][0]));
    EXPECT_NE(v.FooterText(QStringLiteral("Bedrag")), "Sum: " + Bedrag(verwacht.rows[0][0]));
    layout = v.StoreLayout();
  }
  // Another window with the stored layout has the same totals.
  TVerkoopVenster venster(verkoop.get());
  TcxGridDBTableView& v = *venster.view;
  EXPECT_TRUE(v.FooterText(QStringLiteral("Bedrag")).isEmpty());
  ASSERT_TRUE(v.RestoreLayout(layout));
  EXPECT_TRUE(v.ShowFooter);
  EXPECT_EQ(v.Summary(QStringLiteral("Bedrag")), TDataSet::agSum);
  EXPECT_EQ(v.Summary(QStringLiteral("Aantal")), TDataSet::agMax);
  QApplication::processEvents();
  EXPECT_EQ(v.FooterText(QStringLiteral("Nummer")), "Count: " + QLocale().toString(rijen));
  // The translation's step replaces the names of the totals.
  SetGridText(gtCount, QStringLiteral("Aantal"));
  v.RecalcFooter();
  EXPECT_EQ(v.FooterText(QStringLiteral("Nummer")), "Aantal: " + QLocale().toString(rijen));
  SetGridText(gtCount, QString());
  // The designed layout has none.
  v.ResetLayout();
  EXPECT_EQ(v.Summary(QStringLiteral("Bedrag")), TDataSet::agNone);
  EXPECT_TRUE(v.FooterText(QStringLiteral("Bedrag")).isEmpty());
}

// Totals in a layout text that name missing or computed fields, kinds that
// do not exist or do not fit the field are dropped; the rest is restored.
TEST_P(GridTotalen, TotalsOfMissingOrComputedFieldsInALayoutAreDropped) {
  TVerkoopVenster venster(verkoop.get());
  TcxGridDBTableView& v = *venster.view;
  const QString tekst = QStringLiteral(
      R"({"kind":"brevanto-gridview","version":1,"columns":[],"sort":[],)"
      R"("summaries":[{"field":"Bestaatniet","kind":"sum"},{"field":"Dubbel","kind":"sum"},)"
      R"({"field":"btwnaam","kind":"average"},{"field":"Bedrag","kind":"median"},{"field":"Bedrag","kind":7},)"
      R"({"field":"Aantal","kind":"min"},"rubbish"],)"
      R"("groupSummaries":{"field":"Aantal"},"switches":{"footer":true}})");
  ASSERT_TRUE(v.RestoreLayout(tekst));
  EXPECT_EQ(v.Summary(QStringLiteral("Aantal")), TDataSet::agMin);
  for (const char* veld : {"Bestaatniet", "Dubbel", "btwnaam", "Bedrag"})
    EXPECT_EQ(v.Summary(QString::fromLatin1(veld)), TDataSet::agNone) << veld;
  EXPECT_EQ(v.GroupSummary(QStringLiteral("Aantal")), TDataSet::agNone);
  v.RecalcFooter();
  EXPECT_EQ(v.FooterText(QStringLiteral("Aantal")),
            "Min: " + Bedrag(Sql(QStringLiteral("SELECT min(Aantal)")).rows[0][0]));
  // What the layout keeps names only what was restored.
  EXPECT_FALSE(v.StoreLayout().contains(QStringLiteral("Bestaatniet")));
  EXPECT_FALSE(v.StoreLayout().contains(QStringLiteral("median")));
}

// The footer's menu offers the totals that fit the column under the mouse.
TEST_P(GridTotalen, TheFootersMenuOffersTheTotalsThatFitTheColumn) {
  TVerkoopVenster venster(verkoop.get());
  TcxGridDBTableView& v = *venster.view;
  venster.show();
  v.ShowFooter = true;
  v.UpdateStrips();
  QApplication::processEvents();
  const auto toegestaan = [&](const char* veld) {
    QStringList aan;
    for (TDataSet::tAggregate k : {TDataSet::agNone, TDataSet::agSum, TDataSet::agMin, TDataSet::agMax,
                                   TDataSet::agCount, TDataSet::agAverage})
      if (v.CanSummarize(QString::fromLatin1(veld), k))
        aan << QString::number(k);
    return aan.join(',');
  };
  EXPECT_EQ(toegestaan("Bedrag"), "0,1,2,3,4,5");
  EXPECT_EQ(toegestaan("btwnaam"), "0,2,3,4");
  EXPECT_EQ(toegestaan("Dubbel"), "");
}

INSTANTIATE_TEST_SUITE_P(Engines, GridTotalen, ::testing::Values(deSQLite, dePostgreSQL), test::EngineName);
