// The grid's totals and groups on an administration of real size made by the
// benchmark data generator, on both engines: the footer's totals made by the
// engine over the range the window set, kept in the layout and made again
// when rows change; layout texts naming fields that are missing or computed.
// Also how the rows show: wrapped cells growing the rows on screen, the row
// under the mouse lit, and grid mode.
#include "data/datamodule/MBTable.h"
#include "data/datamodule/U_DataMod_Ord.h"
#include "foundation/U_GridExport.h"
#include "foundation/U_GridWalker.h"
#include "foundation/U_Internationaliseer.h"
#include "foundation/U_System.h"
#include "foundation/U_brcxGrid.h"
#include "foundation/U_files.h"
#include "platform/db/U_DataSetModel.h"
#include "platform/db/U_MemTable.h"
#include "platform/ui/U_GridTableView.h"
#include "platform/ui/U_GridTexts.h"
#include "support/U_TestLibreOffice.h"
#include "support/U_TestXServer.h"
#include "support/core/U_ScriptedPresenter.h"
#include "support/core/U_TestAdministratie.h"
#include "support/core/U_TestBenchData.h"
#include "support/core/U_TestDatabase.h"

#include <QApplication>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QDialog>
#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QGuiApplication>
#include <QHeaderView>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QMap>
#include <QMenu>
#include <QMouseEvent>
#include <QPixmap>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>

using namespace brevanto;

namespace {

// Sales lines well past any page or batch of the grid.
constexpr test::rBenchGrootte kGrootte{1500, 300, 20000};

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
    folder = map.filePath(QStringLiteral("Winkel"));
    admin = test::BenchAdministratieOpenen(kGrootte, folder, GetParam(), fout);
    ASSERT_NE(admin, nullptr) << fout.toStdString();
    verkoop = std::make_unique<TMBTable>(&admin->DataMod().EDBDatabase);
    verkoop->SetTableName(QStringLiteral("Verkoop"));
    verkoop->SetIndexName(QStringLiteral("Artikelnr"));
    // A field the program computes: no totals of it.
    verkoop->AddCalculatedField(QStringLiteral("Dubbel"), ftDecimal);
    verkoop->OnCalcFields = [](TDataSet& ds) {
      ds.FieldByName(QStringLiteral("Dubbel"))
          .SetAsDecimalRaw(2 * ds.FieldByName(QStringLiteral("Bedrag")).AsDecimalRaw());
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
  static bool Zelfde(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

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
    EXPECT_EQ(v.FooterText(QStringLiteral("Bedrag")), GridText(gtSum) + ": " + Bedrag(verwacht.rows[0][0]));
    EXPECT_EQ(v.FooterText(QStringLiteral("Nummer")), GridText(gtCount) + ": " + QLocale().toString(rijen));
    EXPECT_EQ(v.FooterText(QStringLiteral("Aantal")), GridText(gtMax) + ": " + Bedrag(verwacht.rows[0][2]));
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
              GridText(gtSum) + ": " + Bedrag(Sql(QStringLiteral("SELECT sum(Bedrag)")).rows[0][0]));
    EXPECT_NE(v.FooterText(QStringLiteral("Bedrag")), GridText(gtSum) + ": " + Bedrag(verwacht.rows[0][0]));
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
  EXPECT_EQ(v.FooterText(QStringLiteral("Nummer")), GridText(gtCount) + ": " + QLocale().toString(rijen));
  // The translation's step replaces the names of the totals.
  SetGridText(gtCount, QStringLiteral("Anzahl"));
  v.RecalcFooter();
  EXPECT_EQ(v.FooterText(QStringLiteral("Nummer")), "Anzahl: " + QLocale().toString(rijen));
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
            GridText(gtMin) + ": " + Bedrag(Sql(QStringLiteral("SELECT min(Aantal)")).rows[0][0]));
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
    for (TDataSet::tAggregate k :
         {TDataSet::agNone, TDataSet::agSum, TDataSet::agMin, TDataSet::agMax, TDataSet::agCount, TDataSet::agAverage})
      if (v.CanSummarize(QString::fromLatin1(veld), k))
        aan << QString::number(k);
    return aan.join(',');
  };
  EXPECT_EQ(toegestaan("Bedrag"), "0,1,2,3,4,5");
  EXPECT_EQ(toegestaan("btwnaam"), "0,2,3,4");
  EXPECT_EQ(toegestaan("Dubbel"), "");
}

// Grouped on a field: a group row per value with the engine's count, read a
// page of groups at a time; an opened group shows its lines in order, a
// selected line is the dataset's record; group totals; the grouping comes
// back with the layout, never on a field the program computes.
TEST_P(GridTotalen, GroupsAreCountedByTheEngineAndOpenedOneByOne) {
  const qint64 groepen = Sql(QStringLiteral("SELECT count(DISTINCT Artikelnr)")).Scalar().ToInt64();
  ASSERT_GT(groepen, 200) << "more groups than a page of them";
  TVerkoopVenster venster(verkoop.get());
  TcxGridDBTableView& v = *venster.view;
  venster.show();
  EXPECT_FALSE(v.CanGroup(QStringLiteral("Dubbel")));
  EXPECT_FALSE(v.GroupBy(QStringLiteral("Dubbel")));
  ASSERT_TRUE(v.GroupBy(QStringLiteral("Artikelnr")));
  QAbstractItemModel* m = v.model();
  EXPECT_LT(m->rowCount(), groepen) << "the groups are read a page at a time";
  while (m->canFetchMore({}))
    m->fetchMore({});
  ASSERT_EQ(m->rowCount(), groepen);
  const int nummer = v.ColumnOfField(QStringLiteral("Nummer"));
  ASSERT_TRUE(v.IsGroupRow(0));
  const qint64 eersteArtikel = van;  // the range starts at the lowest article
  const TDbResult regels =
      Db().Execute(QStringLiteral("SELECT Nummer, Bedrag FROM Verkoop WHERE Artikelnr = ? ORDER BY Nummer"),
                   {TDbValue(eersteArtikel)});
  const qint64 n = static_cast<qint64>(regels.rows.size());
  ASSERT_GT(n, 1);
  EXPECT_EQ(v.GroupRowCount(0), n);
  EXPECT_FALSE(v.IsExpanded(0));
  v.SetExpanded(0, true);
  EXPECT_TRUE(v.IsExpanded(0));
  EXPECT_EQ(m->rowCount(), groepen + n);
  for (qint64 i = 0; i < n; ++i)
    ASSERT_EQ(m->data(m->index(static_cast<int>(i) + 1, nummer), Qt::EditRole).toLongLong(),
              regels.rows[static_cast<size_t>(i)][0].ToInt64());
  EXPECT_TRUE(v.IsGroupRow(static_cast<int>(n) + 1));
  // A line chosen in the grid is the dataset's record.
  v.setCurrentIndex(m->index(2, nummer));
  EXPECT_EQ(verkoop->FieldByName(QStringLiteral("Nummer")).AsLargeInt(), regels.rows[1][0].ToInt64());
  // Totals per group, by the engine.
  ASSERT_TRUE(v.SetGroupSummary(QStringLiteral("Bedrag"), TDataSet::agSum));
  v.RecalcFooter();
  verkoop->Refresh();
  QApplication::processEvents();
  qint64 som = 0;
  for (const auto& r : regels.rows)
    som += r[1].ToDecimalRaw();
  EXPECT_EQ(v.GroupRowText(0, QStringLiteral("Bedrag")), GridText(gtSum) + ": " + Bedrag(TDbValue::Decimal(som)));
  // The caption stands in the first column, with the group's count.
  EXPECT_TRUE(v.GroupRowText(0, QStringLiteral("Nummer")).endsWith("(" + QLocale().toString(n) + ")"))
      << v.GroupRowText(0, QStringLiteral("Nummer")).toStdString();
  EXPECT_TRUE(v.GroupRowText(0, QStringLiteral("Aantal")).isEmpty());
  // The group stayed open when the rows were read again.
  EXPECT_TRUE(v.IsExpanded(0));
  // Closing it with the keyboard.
  v.setCurrentIndex(m->index(0, nummer));
  QKeyEvent links(QEvent::KeyPress, Qt::Key_Left, Qt::NoModifier);
  QApplication::sendEvent(&v, &links);
  EXPECT_FALSE(v.IsExpanded(0));

  const QString layout = v.StoreLayout();
  EXPECT_TRUE(layout.contains(QStringLiteral("\"grouping\"")));
  ASSERT_TRUE(v.GroupBy(QString()));
  EXPECT_FALSE(v.Grouped());
  EXPECT_EQ(v.model()->rowCount(), v.Model()->rowCount());
  EXPECT_FALSE(v.IsGroupRow(0));
  EXPECT_EQ(v.model()->data(v.model()->index(0, v.ColumnOfField(QStringLiteral("Artikelnr")))).toLongLong(),
            eersteArtikel);

  // The grouping comes back with the layout; a layout naming a computed or
  // missing field groups nothing.
  TVerkoopVenster ander(verkoop.get());
  ASSERT_TRUE(ander.view->RestoreLayout(layout));
  EXPECT_TRUE(Zelfde(ander.view->GroupField(), QStringLiteral("Artikelnr")));
  EXPECT_EQ(ander.view->GroupSummary(QStringLiteral("Bedrag")), TDataSet::agSum);
  for (const char* veld : {"Dubbel", "Bestaatniet"}) {
    QJsonObject tekst = QJsonDocument::fromJson(layout.toUtf8()).object();
    tekst.insert(QStringLiteral("grouping"),
                 QJsonArray{QJsonObject{{QStringLiteral("field"), QString::fromLatin1(veld)}}});
    ASSERT_TRUE(ander.view->RestoreLayout(layout));
    ASSERT_TRUE(ander.view->Grouped());
    ASSERT_TRUE(ander.view->RestoreLayout(QString::fromUtf8(QJsonDocument(tekst).toJson())));
    EXPECT_FALSE(ander.view->Grouped()) << veld;
  }
}

namespace {

// The entry of a header menu with that caption, else nullptr.
QAction* Entry(QMenu& menu, const char* tekst) {
  for (QAction* a : menu.actions())
    if (a->text() == QLatin1String(tekst))
      return a;
  return nullptr;
}

// Opens the view's menu of a cell as a right click does, and chooses the
// entry with that caption; the captions the menu offered, with "-" before
// a disabled one and "*" before the checked one.
QStringList KiesInCelMenu(TcxGridDBTableView& v, int rij, int kolom, const QString& kies) {
  QStringList gezien;
  // Its own timer, gone with the call when no menu came.
  QTimer kiezen;
  kiezen.setSingleShot(true);
  QObject::connect(&kiezen, &QTimer::timeout, [&] {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (menu == nullptr)
      return;
    for (QAction* a : menu->actions()) {
      gezien << QString::fromLatin1(a->isEnabled() ? "" : "-") + (a->isChecked() ? "*" : "") + a->text();
      if (a->text() == kies)
        a->trigger();
    }
    menu->close();
  });
  kiezen.start(0);
  const QRect cel = v.visualRect(v.model()->index(rij, kolom));
  QContextMenuEvent klik(QContextMenuEvent::Mouse, cel.center(), v.viewport()->mapToGlobal(cel.center()));
  QApplication::sendEvent(v.viewport(), &klik);
  return gezien;
}

}  // namespace

// The header menu's switches act on the view as the user expects: the
// search entry that hides the panel takes its text with it, the filters
// entry that hides the filter row clears its conditions (the search stays),
// the grouping entry of the grouped column ungroups it, and the group
// footers show the totals chosen on a group row.
TEST_P(GridTotalen, TheHeaderMenusSwitchesClearWhatTheyHideAndGroupFootersShowTotals) {
  HuidigeTaal = QStringLiteral("E");
  // The lines of one article carry a text of their own to search for.
  Db().Execute(QStringLiteral("UPDATE Verkoop SET btwnaam = 'Laag' WHERE Artikelnr = ?"), {TDbValue(van)});
  verkoop->Refresh();
  TVerkoopVenster venster(verkoop.get());
  TcxGridDBTableView& v = *venster.view;
  venster.show();
  PumpEventsFor(50);
  const qint64 alle = verkoop->RecordCount();
  const auto menu = [&](const char* veld) {
    return std::unique_ptr<QMenu>(venster.grid->MakeHeaderMenu(&v, v.ColumnOfField(QString::fromLatin1(veld))));
  };

  Entry(*menu("Bedrag"), "Search")->trigger();
  ASSERT_TRUE(v.ShowSearchPanel);
  EXPECT_TRUE(v.SearchPanel()->isVisible());
  v.SetSearchText(QStringLiteral("laag"));
  const qint64 gezocht = verkoop->RecordCount();
  ASSERT_LT(gezocht, alle);
  EXPECT_TRUE(Entry(*menu("Bedrag"), "Search")->isChecked());
  Entry(*menu("Bedrag"), "Search")->trigger();
  EXPECT_FALSE(v.SearchPanel()->isVisible());
  EXPECT_TRUE(v.SearchText().isEmpty()) << "no hidden search keeps rows away";
  EXPECT_EQ(verkoop->RecordCount(), alle);

  v.SetSearchText(QStringLiteral("laag"));
  Entry(*menu("Bedrag"), "Filters")->trigger();
  ASSERT_TRUE(v.ShowFilterRow);
  ASSERT_TRUE(v.SetColumnFilter(QStringLiteral("Aantal"), QStringLiteral(">= 2")));
  ASSERT_LT(verkoop->RecordCount(), gezocht);
  Entry(*menu("Bedrag"), "Filters")->trigger();
  EXPECT_FALSE(v.ShowFilterRow);
  EXPECT_TRUE(v.ColumnFilter(QStringLiteral("Aantal")).isEmpty());
  EXPECT_EQ(v.FilterTree().ConditionCount(), 0);
  EXPECT_EQ(v.SearchText(), QStringLiteral("laag")) << "the search is the search panel's";
  EXPECT_EQ(verkoop->RecordCount(), gezocht);
  v.SetSearchText(QString());

  // The grouping entry names what it does to its column.
  ASSERT_NE(Entry(*menu("Artikelnr"), "Group on this field"), nullptr);
  Entry(*menu("Artikelnr"), "Group on this field")->trigger();
  ASSERT_TRUE(Zelfde(v.GroupField(), QStringLiteral("Artikelnr")));
  EXPECT_EQ(Entry(*menu("Artikelnr"), "Group on this field"), nullptr);
  ASSERT_NE(Entry(*menu("Aantal"), "Group on this field"), nullptr);
  // Another column is grouped on as the innermost level; ending a level
  // leaves the others.
  const auto niveauVelden = [&v] {
    QStringList velden;
    for (const auto& n : v.GroupLevels())
      velden << n.field.toLower() + (n.descending ? "-" : "+");
    return velden;
  };
  Entry(*menu("Aantal"), "Group on this field")->trigger();
  EXPECT_EQ(niveauVelden(), QStringList({"artikelnr+", "aantal+"}));
  EXPECT_NE(Entry(*menu("Aantal"), "Do not group on this field"), nullptr);
  Entry(*menu("Artikelnr"), "Do not group on this field")->trigger();
  EXPECT_EQ(niveauVelden(), QStringList({"aantal+"}));
  Entry(*menu("Artikelnr"), "Group on this field")->trigger();
  EXPECT_EQ(niveauVelden(), QStringList({"aantal+", "artikelnr+"}));
  Entry(*menu("Aantal"), "Do not group on this field")->trigger();
  ASSERT_EQ(niveauVelden(), QStringList({"artikelnr+"}));
  const auto gegroepeerd = menu("Artikelnr");
  QAction* niet = Entry(*gegroepeerd, "Do not group on this field");
  ASSERT_NE(niet, nullptr);
  EXPECT_TRUE(niet->isEnabled());
  HuidigeTaal = QStringLiteral("N");
  EXPECT_NE(Entry(*menu("Artikelnr"), "Niet groeperen op dit veld"), nullptr);
  HuidigeTaal = QStringLiteral("F");
  EXPECT_NE(Entry(*menu("Artikelnr"), "Ne pas grouper par champ"), nullptr);
  HuidigeTaal = QStringLiteral("E");

  // A total chosen on a group row shows in every group row, made by the
  // engine, while the group footers are on.
  const int bedrag = v.ColumnOfField(QStringLiteral("Bedrag"));
  ASSERT_TRUE(v.IsGroupRow(0));
  EXPECT_FALSE(Entry(*menu("Bedrag"), "Group footnotes")->isChecked());
  const QStringList geboden = KiesInCelMenu(v, 0, bedrag, GridText(gtSum));
  EXPECT_EQ(geboden, QStringList({"*" + GridText(gtNone), GridText(gtSum), GridText(gtMin), GridText(gtMax),
                                  GridText(gtCount), GridText(gtAverage)}));
  EXPECT_EQ(v.GroupSummary(QStringLiteral("Bedrag")), TDataSet::agSum);
  EXPECT_TRUE(v.ShowGroupFooters);
  PumpEventsFor(50);
  const TDbValue som =
      Db().Execute(QStringLiteral("SELECT sum(Bedrag) FROM Verkoop WHERE Artikelnr = ?"), {TDbValue(van)}).Scalar();
  EXPECT_EQ(v.GroupRowText(0, QStringLiteral("Bedrag")), GridText(gtSum) + ": " + Bedrag(som));
  // A column the program computes offers no total but None.
  EXPECT_EQ(
      KiesInCelMenu(v, 0, v.ColumnOfField(QStringLiteral("Dubbel")), QString()).filter(QRegularExpression("^-")).size(),
      6);
  // Off, the group rows show their captions only; on again, the totals.
  const auto metVoeten = menu("Bedrag");
  QAction* voeten = Entry(*metVoeten, "Group footnotes");
  ASSERT_TRUE(voeten->isEnabled());
  EXPECT_TRUE(voeten->isChecked());
  voeten->trigger();
  PumpEventsFor(50);
  EXPECT_FALSE(v.ShowGroupFooters);
  EXPECT_TRUE(v.GroupRowText(0, QStringLiteral("Bedrag")).isEmpty());
  Entry(*menu("Bedrag"), "Group footnotes")->trigger();
  PumpEventsFor(50);
  EXPECT_EQ(v.GroupRowText(0, QStringLiteral("Bedrag")), GridText(gtSum) + ": " + Bedrag(som));
  // Both come back with the layout.
  TVerkoopVenster ander(verkoop.get());
  ASSERT_TRUE(ander.view->RestoreLayout(v.StoreLayout()));
  EXPECT_TRUE(ander.view->ShowGroupFooters);
  EXPECT_EQ(ander.view->GroupSummary(QStringLiteral("Bedrag")), TDataSet::agSum);

  Entry(*menu("Artikelnr"), "Do not group on this field")->trigger();
  EXPECT_FALSE(v.Grouped());
  // Off a group row, a right click offers no totals.
  EXPECT_TRUE(KiesInCelMenu(v, 0, bedrag, QString()).isEmpty());
  HuidigeTaal = QStringLiteral("N");
}

namespace {

// Keeps a picture of the window in the build tree ("screenshots/", named by
// the platform, what it shows and the engine); on a real X server as the
// screen shows it.
bool BeeldBewaren(QWidget& venster, const QString& wat, tDbEngine engine) {
  const QString map = QDir::cleanPath(QStringLiteral(BREVANTO_BUILD_BIN_DIR "/../screenshots"));
  QDir().mkpath(map);
  const QString platform = QGuiApplication::platformName();
  const QPixmap beeld = platform == QLatin1String("xcb") && venster.screen()
                            ? venster.screen()->grabWindow(venster.winId())
                            : venster.grab();
  return beeld.save(map + QLatin1Char('/') + platform + QLatin1Char('-') + wat + QLatin1Char('-') +
                    (engine == deSQLite ? QStringLiteral("sqlite") : QStringLiteral("postgresql")) +
                    QStringLiteral(".png"));
}

// Runs the test again on an X server of its own with a window manager.
void OpXServer(const QString& filter) {
  QString uitvoer;
  EXPECT_EQ(test::RunTestsOnXServer(filter, uitvoer), 0) << uitvoer.right(6000).toStdString();
  EXPECT_TRUE(uitvoer.contains(QStringLiteral("[  PASSED  ] 1 test"))) << uitvoer.right(3000).toStdString();
}

}  // namespace

// The look of a grouped grid with its footer, group-by box, search panel,
// filter row and filter box, kept as a picture in the build tree (on a real
// X server when run from the test below): nothing of the grid is clipped at
// the window's size.
TEST_P(GridTotalen, AGroupedGridWithItsFooterAsShown) {
  TVerkoopVenster venster(verkoop.get());
  TcxGridDBTableView& v = *venster.view;
  v.ShowFooter = true;
  v.ShowGroupByBox = true;
  v.ShowSearchPanel = true;
  v.ShowFilterRow = true;
  ASSERT_TRUE(v.SetColumnFilter(QStringLiteral("Aantal"), QStringLiteral(">= 2")));
  v.SetSearchText(QStringLiteral("hoog"));
  ASSERT_TRUE(v.GroupBy(QStringLiteral("Artikelnr")));
  ASSERT_TRUE(v.SetSummary(QStringLiteral("Bedrag"), TDataSet::agSum));
  ASSERT_TRUE(v.SetSummary(QStringLiteral("Nummer"), TDataSet::agCount));
  ASSERT_TRUE(v.SetGroupSummary(QStringLiteral("Bedrag"), TDataSet::agSum));
  v.UpdateStrips();
  venster.show();
  v.SetExpanded(1, true);
  PumpEventsFor(300);
  const QRect binnen = venster.rect();
  for (QWidget* deel :
       {static_cast<QWidget*>(&v), v.Footer(), v.GroupByBox(), v.SearchPanel(), v.FilterRow(), v.FilterBox()}) {
    ASSERT_TRUE(deel->isVisible()) << deel->objectName().toStdString();
    EXPECT_TRUE(binnen.contains(QRect(deel->mapTo(&venster, QPoint()), deel->size())))
        << deel->objectName().toStdString();
  }
  EXPECT_LT(v.GroupByBox()->mapTo(&venster, QPoint()).y(), v.mapTo(&venster, QPoint()).y());
  EXPECT_GE(v.Footer()->mapTo(&venster, QPoint()).y(), v.mapTo(&venster, QPoint()).y() + v.height());
  EXPECT_FALSE(v.FooterText(QStringLiteral("Bedrag")).isEmpty());
  EXPECT_TRUE(BeeldBewaren(venster, QStringLiteral("grid-grouped"), GetParam()));
}

TEST(GridTotalenOpX, TheGroupedGridAsShownOnARealXServerWithAWindowManager) {
  OpXServer(QStringLiteral("Engines/GridTotalen.AGroupedGridWithItsFooterAsShown/SQLite"));
}

namespace {

void Typ(QWidget* doel, const QString& tekst) {
  for (const QChar c : tekst) {
    QKeyEvent in(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
    QApplication::sendEvent(doel, &in);
  }
}

}  // namespace

// The search panel: words, "phrases" and -words in the text columns shown,
// the wildcards of LIKE and quotes as themselves, applied 500 ms after the
// last key; the program's own filter never touched; kept in the layout.
TEST_P(GridTotalen, TheSearchPanelFindsWordsPhrasesAndWildcardsAsTyped) {
  const struct {
    int nummer;
    const char* tekst;
  } artikelen[] = {{1, "Fiets 50% korting"}, {2, "Band_maat 28\""}, {3, "Slot \\ sleutel 'extra'"},
                   {4, "fiets rood"},        {5, "FIETS blauw"},    {6, "Band maat 26"}};
  for (const auto& a : artikelen)
    Db().Execute(QStringLiteral("UPDATE Artikels SET Omschrijving = ? WHERE Nummer = ?"),
                 {TDbValue(QString::fromUtf8(a.tekst)), TDbValue(static_cast<std::int64_t>(a.nummer))});
  TMBTable artikels(&admin->DataMod().EDBDatabase);
  artikels.SetTableName(QStringLiteral("Artikels"));
  artikels.Open();
  TVerkoopVenster venster(&artikels);
  TcxGridDBTableView& v = *venster.view;
  // Only the description shows: the search looks in the text columns shown.
  for (const QString& veld : v.ColumnFields())
    v.SetColumnVisible(veld, Zelfde(veld, QStringLiteral("Nummer")) || Zelfde(veld, QStringLiteral("Omschrijving")));
  const auto telling = [&](const QString& woord) {
    return Db()
        .Execute(QStringLiteral("SELECT count(*) FROM Artikels WHERE lower(Omschrijving) LIKE ?"),
                 {TDbValue(QStringLiteral("%") + woord.toLower() + QStringLiteral("%"))})
        .Scalar()
        .ToInt64();
  };
  const qint64 fietsen = telling(QStringLiteral("fiets"));
  const qint64 alle = artikels.RecordCount();
  const struct {
    const char* zoek;
    qint64 rijen;
  } gevallen[] = {{"fiets", fietsen},
                  {"50%", 1},
                  {"%", 1},
                  {"_maat", 1},
                  {"\\", 1},
                  {"'extra'", 1},
                  {"\"fiets rood\"", 1},
                  {"fiets -rood", fietsen - 1},
                  {"-\"band\"", alle - telling(QStringLiteral("band"))},
                  {"\"", alle},
                  {"'; DROP TABLE Artikels; --", 0},
                  {"", alle}};
  for (const auto& g : gevallen) {
    v.SetSearchText(QString::fromUtf8(g.zoek));
    EXPECT_EQ(artikels.RecordCount(), g.rijen) << g.zoek;
    EXPECT_EQ(v.model()->rowCount(), g.rijen) << g.zoek;
  }
  EXPECT_TRUE(artikels.Filter().isEmpty());
  EXPECT_TRUE(artikels.FilterCondition().isEmpty());
  EXPECT_EQ(Db().Execute(QStringLiteral("SELECT count(*) FROM Artikels")).Scalar().ToInt64(), alle);

  // Typing in the panel: nothing until 500 ms after the last key.
  v.ShowSearchPanel = true;
  v.UpdateStrips();
  venster.show();
  auto* tekst = v.SearchPanel()->findChild<QLineEdit*>(QStringLiteral("SearchText"));
  ASSERT_NE(tekst, nullptr);
  ASSERT_TRUE(v.SearchPanel()->isVisible());
  Typ(tekst, QStringLiteral("FIETS"));
  EXPECT_EQ(artikels.RecordCount(), alle);
  PumpEventsFor(TcxGridDBTableView::kSearchDelay + 300);
  EXPECT_EQ(v.SearchText(), "FIETS");
  EXPECT_EQ(artikels.RecordCount(), fietsen);
  EXPECT_TRUE(v.FilterBox()->isVisible());
  const QString layout = v.StoreLayout();
  v.SearchPanel()->findChild<QToolButton*>(QStringLiteral("SearchClear"))->click();
  EXPECT_TRUE(tekst->text().isEmpty());
  EXPECT_EQ(artikels.RecordCount(), alle);
  EXPECT_FALSE(v.FilterBox()->isVisible());
  Typ(tekst, QStringLiteral("rood"));
  v.SearchPanel()->findChild<QToolButton*>(QStringLiteral("SearchClose"))->click();
  EXPECT_FALSE(v.SearchPanel()->isVisible());
  EXPECT_FALSE(v.ShowSearchPanel);
  EXPECT_EQ(artikels.RecordCount(), alle);
  // The search comes back with the layout.
  ASSERT_TRUE(v.RestoreLayout(layout));
  EXPECT_EQ(v.SearchText(), "FIETS");
  EXPECT_EQ(artikels.RecordCount(), fietsen);
  EXPECT_EQ(tekst->text(), "FIETS");
}

// A window's own condition holds whatever the user searches or switches,
// and is no part of the layout the user keeps.
TEST_P(GridTotalen, TheWindowsOwnConditionHoldsUnderEverySearch) {
  for (int nummer = 1; nummer <= 4; ++nummer)
    Db().Execute(QStringLiteral("UPDATE Artikels SET Omschrijving = ? WHERE Nummer = ?"),
                 {TDbValue(QStringLiteral("Tulp %1").arg(nummer)), TDbValue(static_cast<std::int64_t>(nummer))});
  TMBTable artikels(&admin->DataMod().EDBDatabase);
  artikels.SetTableName(QStringLiteral("Artikels"));
  artikels.Open();
  TVerkoopVenster venster(&artikels);
  TcxGridDBTableView& v = *venster.view;
  for (const QString& veld : v.ColumnFields())
    v.SetColumnVisible(veld, Zelfde(veld, QStringLiteral("Nummer")) || Zelfde(veld, QStringLiteral("Omschrijving")));
  const qint64 alle = artikels.RecordCount();
  const QString layout = v.StoreLayout();
  v.SetOwnCondition(QStringLiteral("Nummer <> ?"), {TDbValue(static_cast<std::int64_t>(2))});
  EXPECT_EQ(artikels.RecordCount(), alle - 1);
  v.SetSearchText(QStringLiteral("tulp"));
  EXPECT_EQ(artikels.RecordCount(), 3) << "the search within the window's rows";
  EXPECT_EQ(v.model()->rowCount(), 3);
  v.SetFilterActive(false);
  EXPECT_EQ(artikels.RecordCount(), alle - 1) << "the filter box off leaves the window's own";
  v.SetFilterActive(true);
  v.ClearFilter();
  EXPECT_EQ(artikels.RecordCount(), alle - 1);
  ASSERT_TRUE(v.RestoreLayout(layout));
  EXPECT_EQ(artikels.RecordCount(), alle - 1) << "a restored layout keeps it";
  EXPECT_EQ(v.StoreLayout(), layout) << "not stored with the layout";
  EXPECT_FALSE(artikels.Locate(QStringLiteral("Nummer"), {TDbValue(static_cast<std::int64_t>(2))}));
  v.SetOwnCondition(QString());
  EXPECT_EQ(artikels.RecordCount(), alle);
  EXPECT_TRUE(artikels.ViewCondition().isEmpty());
}

// The filter row compares by the column's type; a value of the wrong type is
// refused and marked; the filter box shows the conditions, switches them off
// and clears them; a layout's filter on missing or computed fields, or with
// values of the wrong type, is dropped.
TEST_P(GridTotalen, AHiddenFilterRowPlacesNoEditorsUntilItShows) {
  TVerkoopVenster venster(verkoop.get());
  TcxGridDBTableView& v = *venster.view;
  venster.show();
  PumpEventsFor(50);
  // Bound, shown, its columns resized: the hidden row has nothing to place.
  v.horizontalHeader()->resizeSection(0, 120);
  EXPECT_TRUE(v.FilterRow()->findChildren<QLineEdit*>().isEmpty());
  // Shown, it has an editor above each column, where the column stands.
  v.ShowFilterRow = true;
  v.UpdateStrips();
  PumpEventsFor(50);
  ASSERT_TRUE(v.FilterRow()->isVisible());
  const QHeaderView* kop = v.horizontalHeader();
  int kolommen = 0;
  for (int c = 0; c < kop->count(); ++c) {
    const QString veld = v.FieldOfColumn(c);
    if (veld.isEmpty())
      continue;
    ++kolommen;
    auto* editor = v.FilterRow()->findChild<QLineEdit*>(QStringLiteral("Filter_") + veld);
    ASSERT_NE(editor, nullptr) << veld.toStdString();
    EXPECT_EQ(editor->isVisible(), !kop->isSectionHidden(c)) << veld.toStdString();
    if (!kop->isSectionHidden(c)) {
      EXPECT_EQ(editor->width(), kop->sectionSize(c) - 1) << veld.toStdString();
    }
  }
  EXPECT_GT(kolommen, 0);
  EXPECT_EQ(v.FilterRow()->findChildren<QLineEdit*>().size(), kolommen);
  // A column resized while the row shows moves its editor along.
  const QString eerste = v.FieldOfColumn(kop->logicalIndex(0));
  v.horizontalHeader()->resizeSection(kop->logicalIndex(0), 150);
  EXPECT_EQ(v.FilterRow()->findChild<QLineEdit*>(QStringLiteral("Filter_") + eerste)->width(), 149);
}

TEST_P(GridTotalen, TheFilterRowComparesByTypeAndTheFilterBoxSwitchesAndClears) {
  TVerkoopVenster venster(verkoop.get());
  TcxGridDBTableView& v = *venster.view;
  v.ShowFilterRow = true;
  v.UpdateStrips();
  venster.show();
  PumpEventsFor(50);
  const qint64 alle = Sql(QStringLiteral("SELECT count(*)")).Scalar().ToInt64();
  ASSERT_EQ(verkoop->RecordCount(), alle);
  const auto aantal = [&](const QString& waar) {
    return Db()
        .Execute(QStringLiteral("SELECT count(*) FROM Verkoop WHERE Artikelnr BETWEEN ? AND ? AND ") + waar,
                 {TDbValue(van), TDbValue(tot)})
        .Scalar()
        .ToInt64();
  };
  ASSERT_TRUE(v.SetColumnFilter(QStringLiteral("Aantal"), QStringLiteral(">= 4")));
  EXPECT_EQ(verkoop->RecordCount(), aantal(QStringLiteral("Aantal >= 4")));
  ASSERT_TRUE(v.SetColumnFilter(QStringLiteral("Verkoophandelingnr"), QStringLiteral("< 2000")));
  EXPECT_EQ(verkoop->RecordCount(), aantal(QStringLiteral("Aantal >= 4 AND Verkoophandelingnr < 2000")));
  // The footer totals what the filters leave.
  v.ShowFooter = true;
  ASSERT_TRUE(v.SetSummary(QStringLiteral("Nummer"), TDataSet::agCount));
  EXPECT_EQ(v.FooterText(QStringLiteral("Nummer")),
            GridText(gtCount) + ": " +
                QLocale().toString(aantal(QStringLiteral("Aantal >= 4 AND Verkoophandelingnr < 2000"))));
  // Values of the wrong type are refused and leave the condition.
  const qint64 gefilterd = verkoop->RecordCount();
  for (const char* fout : {"abc", ">= ", "<> 12x", "1e999999"}) {
    QString waarom;
    EXPECT_FALSE(v.SetColumnFilter(QStringLiteral("Verkoophandelingnr"), QString::fromLatin1(fout), &waarom)) << fout;
    EXPECT_FALSE(waarom.isEmpty()) << fout;
    EXPECT_EQ(verkoop->RecordCount(), gefilterd) << fout;
  }
  EXPECT_FALSE(v.SetColumnFilter(QStringLiteral("Dubbel"), QStringLiteral("1")));
  // Through the row's editor: a wrong value is marked.
  auto* editor = v.FilterRow()->findChild<QLineEdit*>(
      QStringLiteral("Filter_") + v.FieldOfColumn(v.ColumnOfField(QStringLiteral("Verkoophandelingnr"))));
  ASSERT_NE(editor, nullptr);
  EXPECT_TRUE(editor->isVisible());
  EXPECT_EQ(editor->text(), "< 2000");
  editor->setText(QStringLiteral("twee"));
  emit editor->editingFinished();
  EXPECT_TRUE(editor->property("invalid").toBool());
  EXPECT_EQ(verkoop->RecordCount(), gefilterd);
  editor->setText(QString());
  emit editor->editingFinished();
  EXPECT_FALSE(editor->property("invalid").toBool());
  EXPECT_EQ(verkoop->RecordCount(), aantal(QStringLiteral("Aantal >= 4")));

  // The filter box: the conditions, the switch, the clear button.
  ASSERT_TRUE(v.FilterBox()->isVisible());
  auto* schakelaar = v.FilterBox()->findChild<QCheckBox*>(QStringLiteral("FilterSwitch"));
  ASSERT_NE(schakelaar, nullptr);
  EXPECT_TRUE(schakelaar->isChecked());
  EXPECT_TRUE(schakelaar->text().contains(QStringLiteral(">= 4"))) << schakelaar->text().toStdString();
  const QString layout = v.StoreLayout();
  schakelaar->click();
  EXPECT_FALSE(v.FilterActive());
  EXPECT_EQ(verkoop->RecordCount(), alle);
  schakelaar->click();
  EXPECT_EQ(verkoop->RecordCount(), aantal(QStringLiteral("Aantal >= 4")));
  v.FilterBox()->findChild<QToolButton*>(QStringLiteral("FilterClear"))->click();
  EXPECT_EQ(verkoop->RecordCount(), alle);
  EXPECT_TRUE(v.ColumnFilter(QStringLiteral("Aantal")).isEmpty());
  EXPECT_FALSE(v.FilterBox()->isVisible());
  EXPECT_TRUE(verkoop->FilterCondition().isEmpty());

  // Back with the layout; a layout's conditions on missing or computed
  // fields, with unknown comparisons or values of the wrong type, dropped.
  ASSERT_TRUE(v.RestoreLayout(layout));
  EXPECT_EQ(verkoop->RecordCount(), aantal(QStringLiteral("Aantal >= 4")));
  QJsonObject tekst = QJsonDocument::fromJson(layout.toUtf8()).object();
  QJsonObject filter = tekst.value(QStringLiteral("filter")).toObject();
  QJsonArray kolommen = filter.value(QStringLiteral("columns")).toArray();
  const auto kolom = [](const char* veld, const char* op, const QJsonValue& waarde) {
    return QJsonObject{{QStringLiteral("field"), QString::fromLatin1(veld)},
                       {QStringLiteral("op"), QString::fromLatin1(op)},
                       {QStringLiteral("value"), waarde}};
  };
  kolommen.append(kolom("Verkoophandelingnr", "<", QStringLiteral("veel")));
  kolommen.append(kolom("Bedrag", "; DELETE FROM Verkoop", QStringLiteral("1")));
  kolommen.append(kolom("Dubbel", "=", QStringLiteral("1")));
  kolommen.append(kolom("Bestaatniet", "=", QStringLiteral("1")));
  kolommen.append(kolom("btwnaam", "=", QStringLiteral("Hoog")));
  kolommen.append(kolom("Klantnr", "=", 5));
  filter.insert(QStringLiteral("columns"), kolommen);
  tekst.insert(QStringLiteral("filter"), filter);
  ASSERT_TRUE(v.RestoreLayout(QString::fromUtf8(QJsonDocument(tekst).toJson())));
  EXPECT_EQ(verkoop->RecordCount(), aantal(QStringLiteral("Aantal >= 4")));
  for (const char* veld : {"Verkoophandelingnr", "Bedrag", "Dubbel", "btwnaam", "Klantnr"})
    EXPECT_TRUE(v.ColumnFilter(QString::fromLatin1(veld)).isEmpty()) << veld;
  EXPECT_EQ(Db().Execute(QStringLiteral("SELECT count(*) FROM Verkoop")).Scalar().ToInt64(), kGrootte.salesLines);
}

namespace {

// A note long enough to wrap over several lines in a narrow column, with a
// line break of its own.
const QString kLangeNotitie = QStringLiteral(
    "Bezorgen na vijf uur bij de achterdeur, de klant belt vooraf om de tijd af te spreken.\n"
    "Verpakking als cadeau, met kaartje en lint in de kleuren van de winkel.");

// The view shows a few columns only, the note in a narrow one.
void NotitieKolommen(TcxGridDBTableView& v, int breedte) {
  const QStringList getoond{QStringLiteral("artikelnr"), QStringLiteral("bedrag"), QStringLiteral("extrainfo")};
  for (const QString& veld : v.ColumnFields())
    v.SetColumnVisible(veld, getoond.contains(veld.toLower()));
  v.setColumnWidth(v.ColumnOfField(QStringLiteral("Extrainfo")), breedte);
}

// The rows whose top lies on screen.
QList<int> RijenOpScherm(const TcxGridDBTableView& v) {
  QList<int> rijen;
  for (int r = v.rowAt(0); r >= 0 && r < v.model()->rowCount() && v.rowViewportPosition(r) < v.viewport()->height();
       ++r)
    rijen << r;
  return rijen;
}

}  // namespace

// Multi-line cells: the rows on screen grow to show their wrapped notes
// whole, rows whose note fits keep their height, rows off screen are never
// measured (nor read), and the wrapping comes back with the layout.
TEST_P(GridTotalen, WrappedCellsGrowTheRowsOnScreenOnly) {
  // Every odd line carries a long note, the even ones a short one.
  Db().Execute(QStringLiteral("UPDATE Verkoop SET Extrainfo = CASE WHEN Nummer % 2 = 1 THEN ? ELSE 'kort' END"),
               {TDbValue(kLangeNotitie)});
  verkoop->Refresh();
  TVerkoopVenster venster(verkoop.get());
  TcxGridDBTableView& v = *venster.view;
  NotitieKolommen(v, 220);
  const int kolom = v.ColumnOfField(QStringLiteral("Extrainfo"));
  ASSERT_GE(kolom, 0);
  const int standaard = v.verticalHeader()->defaultSectionSize();
  v.SetColumnWordWrap(QStringLiteral("extrainfo"), true);
  EXPECT_TRUE(v.ColumnWordWrap(QStringLiteral("Extrainfo")));
  venster.show();
  PumpEventsFor(100);
  const QList<int> opScherm = RijenOpScherm(v);
  ASSERT_GE(opScherm.size(), 3);
  int lang = 0, kort = 0;
  for (int r : opScherm) {
    const bool isLang = v.model()->index(r, kolom).data().toString() == kLangeNotitie;
    if (isLang) {
      ++lang;
      EXPECT_GE(v.rowHeight(r), 3 * v.fontMetrics().height()) << r;
    } else {
      ++kort;
      EXPECT_EQ(v.rowHeight(r), standaard) << r;
    }
    EXPECT_EQ(v.rowHeight(r), v.RowHeightNeeded(r)) << r;
  }
  EXPECT_GT(lang, 0);
  EXPECT_GT(kort, 0);
  // The rows below the screen keep their height, their notes unread.
  const int onder = opScherm.last();
  for (int r : {onder + 2, onder + 3, onder + 400, v.model()->rowCount() - 1})
    EXPECT_EQ(v.rowHeight(r), standaard) << r;
  EXPECT_LT(v.Model()->RowsRead(), 300) << "only a screen of rows is read";

  // Further down, the rows that come into view grow in turn.
  v.verticalScrollBar()->setValue(3000);
  PumpEventsFor(100);
  bool gegroeid = false;
  for (int r : RijenOpScherm(v))
    gegroeid = gegroeid || v.rowHeight(r) > standaard;
  EXPECT_TRUE(gegroeid);
  EXPECT_LT(v.Model()->RowsRead(), 600);
  // In a wide column the note needs its two lines only: the rows shrink, the
  // short ones stay as they were.
  QMap<int, int> smal;
  for (int r : RijenOpScherm(v))
    smal.insert(r, v.rowHeight(r));
  v.setColumnWidth(kolom, 3000);
  PumpEventsFor(100);
  for (int r : RijenOpScherm(v)) {
    if (v.model()->index(r, kolom).data().toString() != kLangeNotitie) {
      EXPECT_EQ(v.rowHeight(r), standaard) << r;
    } else {
      EXPECT_GT(v.rowHeight(r), standaard) << r;
      if (smal.contains(r)) {
        EXPECT_LT(v.rowHeight(r), smal.value(r)) << r;
      }
    }
  }
  v.setColumnWidth(kolom, 220);
  PumpEventsFor(100);

  // The last row, reached with Ctrl+End, stays in sight when the rows above
  // it grow as they come into view.
  v.setFocus();
  QKeyEvent einde(QEvent::KeyPress, Qt::Key_End, Qt::ControlModifier);
  QApplication::sendEvent(&v, &einde);
  PumpEventsFor(150);
  const int laatste = v.model()->rowCount() - 1;
  ASSERT_EQ(v.currentIndex().row(), laatste);
  EXPECT_LE(v.rowViewportPosition(laatste) + v.rowHeight(laatste), v.viewport()->height());
  EXPECT_GE(v.rowViewportPosition(laatste), 0);
  bool onderGegroeid = false;
  for (int r : RijenOpScherm(v))
    onderGegroeid = onderGegroeid || v.rowHeight(r) > standaard;
  EXPECT_TRUE(onderGegroeid);

  // A note longer than the view makes a row as tall as the view, no taller
  // (near the top, where rows are numbered exactly).
  v.verticalScrollBar()->setValue(40);
  PumpEventsFor(50);
  const qint64 eerste =
      v.model()->index(v.rowAt(0), v.ColumnOfField(QStringLiteral("Nummer"))).data(Qt::EditRole).toLongLong();
  ASSERT_GT(eerste, 0);
  Db().Execute(QStringLiteral("UPDATE Verkoop SET Extrainfo = ? WHERE Nummer = ?"),
               {TDbValue(kLangeNotitie.repeated(200)), TDbValue(eerste)});
  verkoop->Refresh();
  v.verticalScrollBar()->setValue(40);
  PumpEventsFor(100);
  int hoogste = 0;
  for (int r : RijenOpScherm(v))
    hoogste = std::max(hoogste, v.rowHeight(r));
  EXPECT_EQ(hoogste, v.viewport()->height());

  // The layout keeps the wrapping (since version 2); a text of version 1
  // leaves the column's own wrapping as it is.
  const QString layout = v.StoreLayout();
  const QJsonObject tekst = QJsonDocument::fromJson(layout.toUtf8()).object();
  EXPECT_EQ(tekst.value(QStringLiteral("version")).toInt(), 3);
  bool gevonden = false;
  for (const QJsonValue& k : tekst.value(QStringLiteral("columns")).toArray())
    if (Zelfde(k.toObject().value(QStringLiteral("field")).toString(), QStringLiteral("Extrainfo")))
      gevonden = k.toObject().value(QStringLiteral("wrap")).toBool();
  EXPECT_TRUE(gevonden) << layout.toStdString();
  TVerkoopVenster ander(verkoop.get());
  ASSERT_FALSE(ander.view->ColumnWordWrap(QStringLiteral("Extrainfo")));
  ASSERT_TRUE(ander.view->RestoreLayout(layout));
  EXPECT_TRUE(ander.view->ColumnWordWrap(QStringLiteral("Extrainfo")));
  EXPECT_EQ(ander.view->columnWidth(kolom), 220);
  const QString oud = QStringLiteral(
      R"({"kind":"brevanto-gridview","version":1,"columns":[{"field":"Extrainfo","width":180,"visible":true,"align":"right"}],)"
      R"("sort":[],"summaries":[],"switches":{}})");
  ASSERT_TRUE(ander.view->RestoreLayout(oud));
  EXPECT_TRUE(ander.view->ColumnWordWrap(QStringLiteral("Extrainfo")));
  EXPECT_EQ(ander.view->columnWidth(kolom), 180);
  EXPECT_EQ(ander.view->ColumnAlignment(QStringLiteral("Extrainfo")), Qt::AlignRight);
  // A wrap that is not a switch, or a column the view does not have, is dropped.
  const QString vreemd =
      QStringLiteral(R"({"kind":"brevanto-gridview","version":2,"columns":[{"field":"Extrainfo","wrap":"ja"},)"
                     R"({"field":"Bestaatniet","wrap":true}]})");
  ASSERT_TRUE(ander.view->RestoreLayout(vreemd));
  EXPECT_TRUE(ander.view->ColumnWordWrap(QStringLiteral("Extrainfo")));
  EXPECT_FALSE(ander.view->ColumnWordWrap(QStringLiteral("Bestaatniet")));
  ander.view->ResetLayout();
  EXPECT_FALSE(ander.view->ColumnWordWrap(QStringLiteral("Extrainfo")));
}

// Hot tracking: the row under the mouse is lit in every cell, and no longer
// when the mouse leaves it or tracking is off; the grid switches it on.
TEST_P(GridTotalen, TheRowUnderTheMouseIsLitWhole) {
  TVerkoopVenster venster(verkoop.get());
  TcxGridDBTableView& v = *venster.view;
  EXPECT_FALSE(v.HotTrack()) << "a view of its own does not track";
  venster.grid->Loaded();
  ASSERT_TRUE(v.HotTrack()) << "the grid's views do";
  NotitieKolommen(v, 200);
  venster.show();
  PumpEventsFor(50);
  const auto beweeg = [&v](QEvent::Type soort, int rij) {
    const QPoint punt(v.columnViewportPosition(v.ColumnOfField(QStringLiteral("Bedrag"))) + 5,
                      v.rowViewportPosition(rij) + v.rowHeight(rij) / 2);
    QMouseEvent e(soort, punt, v.viewport()->mapToGlobal(punt), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(v.viewport(), &e);
  };
  // The colour at the top left of a cell, where no text stands.
  const auto kleur = [&v](int rij, const char* veld) {
    const QImage beeld = v.viewport()->grab().toImage();
    return beeld.pixelColor(v.columnViewportPosition(v.ColumnOfField(QString::fromLatin1(veld))) + 1,
                            v.rowViewportPosition(rij) + 1);
  };
  const QColor gewoon = kleur(3, "Artikelnr");
  beweeg(QEvent::MouseMove, 3);
  EXPECT_EQ(v.HotRow(), 3);
  const QColor verlicht = kleur(3, "Artikelnr");
  EXPECT_NE(verlicht, gewoon);
  EXPECT_EQ(kleur(3, "Extrainfo"), verlicht) << "the whole row, not one cell";
  EXPECT_EQ(kleur(5, "Artikelnr"), gewoon);
  beweeg(QEvent::MouseMove, 5);
  EXPECT_EQ(v.HotRow(), 5);
  EXPECT_EQ(kleur(3, "Artikelnr"), gewoon);
  EXPECT_EQ(kleur(5, "Extrainfo"), verlicht);
  QEvent weg(QEvent::Leave);
  QApplication::sendEvent(v.viewport(), &weg);
  EXPECT_EQ(v.HotRow(), -1);
  EXPECT_EQ(kleur(5, "Artikelnr"), gewoon);
  beweeg(QEvent::MouseMove, 4);
  EXPECT_EQ(v.HotRow(), 4);
  v.SetHotTrack(false);
  EXPECT_EQ(v.HotRow(), -1);
  beweeg(QEvent::MouseMove, 6);
  EXPECT_EQ(v.HotRow(), -1);
  EXPECT_EQ(kleur(6, "Artikelnr"), gewoon);
}

// Grid mode: a plain paged grid. It keeps sorting and moving through the
// range by key, reads a screen of rows at a time, and offers nothing that
// reads every row of the range: no grouping, totals, search or filter row,
// neither from its menu nor from a restored layout.
TEST_P(GridTotalen, AViewInGridModeOnlyPagesThroughTheRows) {
  HuidigeTaal = QStringLiteral("E");
  // The whole table, which the view may sort.
  verkoop->CancelRange();
  const auto sql = [this](const char* select) {
    return Db().Execute(QString::fromLatin1(select) + QStringLiteral(" FROM Verkoop")).Scalar();
  };
  TVerkoopVenster venster(verkoop.get());
  TcxGridDBTableView& v = *venster.view;
  venster.show();
  PumpEventsFor(50);
  // Set up as a user would have it, then grid mode is switched on.
  v.ShowFooter = v.ShowGroupByBox = v.ShowSearchPanel = v.ShowFilterRow = true;
  ASSERT_TRUE(v.SetSummary(QStringLiteral("Bedrag"), TDataSet::agSum));
  ASSERT_TRUE(v.SetColumnFilter(QStringLiteral("Aantal"), QStringLiteral(">= 2")));
  v.SetSearchText(QStringLiteral("hoog"));
  ASSERT_TRUE(v.GroupBy(QStringLiteral("Aantal")));
  v.UpdateStrips();
  const QString volledig = v.StoreLayout();
  const qint64 alle = sql("SELECT count(*)").ToInt64();
  ASSERT_LT(verkoop->RecordCount(), alle);

  v.SetGridMode(true);
  EXPECT_TRUE(v.GridMode());
  EXPECT_FALSE(v.Grouped());
  EXPECT_TRUE(v.SearchText().isEmpty());
  EXPECT_TRUE(v.ColumnFilter(QStringLiteral("Aantal")).isEmpty());
  EXPECT_TRUE(verkoop->ViewCondition().isEmpty());
  EXPECT_EQ(verkoop->RecordCount(), alle);
  EXPECT_EQ(v.Summary(QStringLiteral("Bedrag")), TDataSet::agNone);
  for (QWidget* strip : {v.Footer(), v.GroupByBox(), v.SearchPanel(), v.FilterRow(), v.FilterBox()})
    EXPECT_FALSE(strip->isVisible()) << strip->objectName().toStdString();
  EXPECT_FALSE(v.CanGroup(QStringLiteral("Aantal")));
  EXPECT_FALSE(v.GroupBy(QStringLiteral("Aantal")));
  EXPECT_FALSE(v.SetSummary(QStringLiteral("Bedrag"), TDataSet::agSum));
  EXPECT_FALSE(v.SetColumnFilter(QStringLiteral("Aantal"), QStringLiteral(">= 2")));
  v.SetSearchText(QStringLiteral("hoog"));
  EXPECT_TRUE(v.SearchText().isEmpty());
  EXPECT_EQ(verkoop->RecordCount(), alle);
  // A switch turned on for every view of the grid does not reach it.
  v.ShowSearchPanel = true;
  v.UpdateStrips();
  EXPECT_FALSE(v.SearchPanel()->isVisible());

  // The header menu: search, filters, grouping and footers disabled; the
  // sorting and the columns' entries as ever.
  std::unique_ptr<QMenu> menu(venster.grid->MakeHeaderMenu(&v, v.ColumnOfField(QStringLiteral("Bedrag"))));
  const auto actie = [&menu](const char* tekst) {
    for (QAction* a : menu->actions())
      if (a->text() == QLatin1String(tekst))
        return a;
    return static_cast<QAction*>(nullptr);
  };
  for (const char* uit : {"Search", "Filters", "Group on this field", "Group box by", "Footnote", "Group footnotes"}) {
    ASSERT_NE(actie(uit), nullptr) << uit;
    EXPECT_FALSE(actie(uit)->isEnabled()) << uit;
  }
  for (const char* aan : {"Sort ascending", "Sort descending", "Align right", "Best fitting", "Export to excel"}) {
    ASSERT_NE(actie(aan), nullptr) << aan;
    EXPECT_TRUE(actie(aan)->isEnabled()) << aan;
  }

  // A layout with all of them restores its columns and order, nothing more.
  ASSERT_TRUE(v.RestoreLayout(volledig));
  EXPECT_FALSE(v.Grouped());
  EXPECT_TRUE(v.SearchText().isEmpty());
  EXPECT_EQ(v.Summary(QStringLiteral("Bedrag")), TDataSet::agNone);
  EXPECT_EQ(verkoop->RecordCount(), alle);
  EXPECT_FALSE(v.ShowFooter || v.ShowGroupByBox || v.ShowSearchPanel || v.ShowFilterRow);

  // Sorted by the engine and paged by key: the end of the range, reached
  // with Ctrl+End, is the dataset's record, with a screen or two read.
  ASSERT_TRUE(v.SortBy(QStringLiteral("Bedrag"), false));
  const qint64 voor = v.Model()->RowsRead();
  v.setFocus();
  QKeyEvent einde(QEvent::KeyPress, Qt::Key_End, Qt::ControlModifier);
  QApplication::sendEvent(&v, &einde);
  PumpEventsFor(50);
  EXPECT_EQ(v.currentIndex().row(), v.model()->rowCount() - 1);
  EXPECT_EQ(verkoop->FieldByName(QStringLiteral("Bedrag")).AsDecimalRaw(), sql("SELECT max(Bedrag)").ToDecimalRaw());
  EXPECT_LT(v.Model()->RowsRead() - voor, 600);

  // Out of grid mode the view offers them again.
  v.SetGridMode(false);
  EXPECT_TRUE(v.CanGroup(QStringLiteral("Aantal")));
  EXPECT_TRUE(v.SetColumnFilter(QStringLiteral("Aantal"), QStringLiteral(">= 2")));
  EXPECT_LT(verkoop->RecordCount(), alle);
  std::unique_ptr<QMenu> weer(venster.grid->MakeHeaderMenu(&v, v.ColumnOfField(QStringLiteral("Bedrag"))));
  for (QAction* a : weer->actions()) {
    if (a->text() == QLatin1String("Search") || a->text() == QLatin1String("Filters")) {
      EXPECT_TRUE(a->isEnabled()) << a->text().toStdString();
    }
  }
  HuidigeTaal = QStringLiteral("N");
}

// The look of a grid with wrapped notes (on a real X server when run from
// the test below): the rows with a long note grown, the others not.
TEST_P(GridTotalen, AGridWithWrappedCellsAsShown) {
  Db().Execute(QStringLiteral("UPDATE Verkoop SET Extrainfo = CASE WHEN Nummer % 3 = 1 THEN ? ELSE 'kort' END"),
               {TDbValue(kLangeNotitie)});
  verkoop->Refresh();
  TVerkoopVenster venster(verkoop.get());
  TcxGridDBTableView& v = *venster.view;
  venster.grid->Loaded();
  NotitieKolommen(v, 260);
  v.SetColumnWordWrap(QStringLiteral("Extrainfo"), true);
  venster.resize(640, 480);
  venster.show();
  PumpEventsFor(300);
  const QPoint midden(v.columnViewportPosition(v.ColumnOfField(QStringLiteral("Bedrag"))) + 10,
                      v.rowViewportPosition(2) + 4);
  QMouseEvent beweeg(QEvent::MouseMove, midden, v.viewport()->mapToGlobal(midden), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
  QApplication::sendEvent(v.viewport(), &beweeg);
  PumpEventsFor(100);
  bool gegroeid = false;
  for (int r : RijenOpScherm(v))
    gegroeid = gegroeid || v.rowHeight(r) > v.verticalHeader()->defaultSectionSize();
  EXPECT_TRUE(gegroeid);
  EXPECT_TRUE(BeeldBewaren(venster, QStringLiteral("grid-wrapped"), GetParam()));
}

TEST(GridTotalenOpX, TheWrappedGridAsShownOnARealXServerWithAWindowManager) {
  OpXServer(QStringLiteral("Engines/GridTotalen.AGridWithWrappedCellsAsShown/SQLite"));
}

// --- nested groups ---------------------------------------------------------------------------

namespace {

using tNiveaus = QList<TcxGridDBTableView::TGroupLevel>;

// Groupings of two to four levels, each level in its own order: on whole
// numbers, an amount of four decimals, a text of one value and a field that
// holds no value in any line (one group of NULL).
const struct {
  const char* naam;
  tNiveaus niveaus;
} kGroeperingen[] = {
    {"two", {{"Aantal", false}, {"Artikelnr", true}}},
    {"three", {{"Klantnr", true}, {"Aantal", true}, {"Verkoophandelingnr", false}}},
    {"four", {{"btwnaam", true}, {"Aantal", false}, {"Artikelnr", true}, {"Verkoophandelingnr", false}}},
};

bool IsGetalWaarde(const TDbValue& v) {
  return v.Kind() == TDbValue::vkInt || v.Kind() == TDbValue::vkDecimal || v.Kind() == TDbValue::vkFloat;
}

// A value as the same text whichever engine gave it (4 as 4, 4.0 or 4.0000).
QString WaardeTekst(const TDbValue& v) {
  if (v.IsNull())
    return QStringLiteral("<null>");
  return IsGetalWaarde(v) ? QString::number(v.ToDouble(), 'f', 4) : v.ToText();
}

QString PadTekst(const QList<TDbValue>& pad) {
  QStringList delen;
  for (const TDbValue& v : pad)
    delen << WaardeTekst(v);
  return delen.join(QChar(0x1f));
}

// How two values of a level stand in its order: no value first when
// ascending, numbers as numbers.
int Volgorde(const TDbValue& a, const TDbValue& b, bool aflopend) {
  int c = 0;
  if (a.IsNull() || b.IsNull())
    c = static_cast<int>(!a.IsNull()) - static_cast<int>(!b.IsNull());
  else if (IsGetalWaarde(a) && IsGetalWaarde(b))
    c = a.ToDouble() < b.ToDouble() ? -1 : a.ToDouble() > b.ToDouble() ? 1 : 0;
  else
    c = a.ToText().compare(b.ToText());
  return aflopend ? -c : c;
}

struct rVerwachteGroep {
  qint64 rijen = 0;
  TDbValue som;
};

}  // namespace

class GridGroepen : public GridTotalen {
 protected:
  // The groups of each level within their outer groups, counted and summed
  // by the engine's own statement: by the values of the levels down to it.
  std::vector<QMap<QString, rVerwachteGroep>> Verwacht(const tNiveaus& niveaus) {
    std::vector<QMap<QString, rVerwachteGroep>> uit;
    QStringList velden;
    for (const auto& n : niveaus) {
      velden << n.field;
      const TDbResult r = Db().Execute(QStringLiteral("SELECT %1, count(*), sum(Bedrag) FROM Verkoop WHERE Artikelnr "
                                                      "BETWEEN ? AND ? GROUP BY %1")
                                           .arg(velden.join(QStringLiteral(", "))),
                                       {TDbValue(van), TDbValue(tot)});
      QMap<QString, rVerwachteGroep> niveau;
      for (const TDbRow& rij : r.rows) {
        QList<TDbValue> pad;
        for (int i = 0; i < velden.size(); ++i)
          pad << rij[static_cast<size_t>(i)];
        niveau.insert(PadTekst(pad), {rij[static_cast<size_t>(velden.size())].ToInt64(),
                                      rij[static_cast<size_t>(velden.size()) + 1]});
      }
      uit.push_back(niveau);
    }
    return uit;
  }
  // The captions of every group in the order shown with every group opened,
  // made from the engine's groups of the last level, ordered here.
  QStringList VerwachteKoppen(const tNiveaus& niveaus, QList<qint64>* rijenPerGroep = nullptr) {
    const auto verwacht = Verwacht(niveaus);
    QStringList velden;
    for (const auto& n : niveaus)
      velden << n.field;
    const TDbResult r = Db().Execute(
        QStringLiteral("SELECT %1 FROM Verkoop WHERE Artikelnr BETWEEN ? AND ? GROUP BY %1").arg(velden.join(", ")),
        {TDbValue(van), TDbValue(tot)});
    std::vector<TDbRow> groepen = r.rows;
    std::sort(groepen.begin(), groepen.end(), [&](const TDbRow& a, const TDbRow& b) {
      for (int i = 0; i < niveaus.size(); ++i) {
        const int c = Volgorde(a[static_cast<size_t>(i)], b[static_cast<size_t>(i)], niveaus[i].descending);
        if (c != 0)
          return c < 0;
      }
      return false;
    });
    QStringList koppen;
    QList<TDbValue> vorige;
    for (const TDbRow& g : groepen) {
      QList<TDbValue> pad;
      bool anders = false;
      for (int i = 0; i < niveaus.size(); ++i) {
        pad << g[static_cast<size_t>(i)];
        anders = anders || vorige.size() <= i || !(vorige[i] == pad[i]);
        if (!anders)
          continue;
        const TField& veld = *verkoop->FindField(niveaus[i].field);
        const qint64 n = verwacht[static_cast<size_t>(i)].value(PadTekst(pad)).rijen;
        koppen << TcxGridDBTableView::GroupCaption(veld, pad[i].ConvertedTo(veld.DataType()), n);
        // The lines that follow a caption: only those of the last level have them.
        if (rijenPerGroep)
          *rijenPerGroep << (i + 1 == niveaus.size() ? n : 0);
      }
      vorige = pad;
    }
    return koppen;
  }
};

// Grouped on two to four levels, each ascending or descending: every group
// of every level within its outer group, in its level's order, with the
// engine's count and sum in its group row and its group footer, the lines
// under the group of their values, and the footer's total of the range.
TEST_P(GridGroepen, NestedGroupsInEachLevelsOrderWithTheEnginesCountsAndTotals) {
  const qint64 rijen = Sql(QStringLiteral("SELECT count(*)")).Scalar().ToInt64();
  ASSERT_GT(rijen, 5000);
  const TDbValue totaal = Sql(QStringLiteral("SELECT sum(Bedrag)")).Scalar();
  for (const auto& geval : kGroeperingen) {
    SCOPED_TRACE(geval.naam);
    const tNiveaus& niveaus = geval.niveaus;
    const int L = static_cast<int>(niveaus.size());
    const auto verwacht = Verwacht(niveaus);
    ASSERT_GT(verwacht.back().size(), 500) << "more groups than a page of them";
    TVerkoopVenster venster(verkoop.get());
    TcxGridDBTableView& v = *venster.view;
    v.ShowFooter = true;
    ASSERT_TRUE(v.SetSummary(QStringLiteral("Bedrag"), TDataSet::agSum));
    ASSERT_TRUE(v.SetGroupSummary(QStringLiteral("Bedrag"), TDataSet::agSum));
    ASSERT_TRUE(v.GroupBy(niveaus));
    ASSERT_EQ(v.GroupLevels().size(), L);
    for (int i = 0; i < L; ++i) {
      EXPECT_TRUE(Zelfde(v.GroupLevels()[i].field, niveaus[i].field));
      EXPECT_EQ(v.GroupLevels()[i].descending, niveaus[i].descending);
    }
    EXPECT_TRUE(Zelfde(v.GroupField(), niveaus[0].field));
    v.ExpandAll();
    QAbstractItemModel* m = v.model();
    while (m->canFetchMore({}))
      m->fetchMore({});
    std::vector<int> kolommen;
    for (const auto& n : niveaus)
      kolommen.push_back(v.ColumnOfField(n.field));
    const auto somTekst = [](const TDbValue& s) { return GridText(gtSum) + ": " + Bedrag(s); };
    QList<TDbValue> pad;
    std::vector<TDbValue> vorige(static_cast<size_t>(L));
    std::vector<bool> heeftVorige(static_cast<size_t>(L), false);
    std::vector<int> koppen(static_cast<size_t>(L), 0), voeten(static_cast<size_t>(L), 0);
    qint64 regels = 0, inGroep = 0;
    for (int r = 0; r < m->rowCount(); ++r) {
      if (v.IsGroupRow(r)) {
        const int n = v.GroupRowLevel(r);
        ASSERT_GE(n, 0);
        ASSERT_LE(n, pad.size()) << "a group comes inside its outer group, row " << r;
        if (n == L - 1 && pad.size() == L) {
          EXPECT_EQ(inGroep, verwacht.back().value(PadTekst(pad)).rijen) << "the lines of the group before, row " << r;
        }
        inGroep = 0;
        pad = pad.mid(0, n);
        const TDbValue sleutel = v.GroupRowValue(r);
        if (heeftVorige[static_cast<size_t>(n)]) {
          ASSERT_LT(Volgorde(vorige[static_cast<size_t>(n)], sleutel, niveaus[n].descending), 0) << "row " << r;
        }
        vorige[static_cast<size_t>(n)] = sleutel;
        heeftVorige[static_cast<size_t>(n)] = true;
        for (int d = n + 1; d < L; ++d)
          heeftVorige[static_cast<size_t>(d)] = false;
        pad << sleutel;
        const auto it = verwacht[static_cast<size_t>(n)].constFind(PadTekst(pad));
        ASSERT_NE(it, verwacht[static_cast<size_t>(n)].constEnd()) << PadTekst(pad).toStdString();
        EXPECT_EQ(v.GroupRowCount(r), it->rijen);
        EXPECT_EQ(v.GroupRowText(r, QStringLiteral("Bedrag")), somTekst(it->som));
        EXPECT_TRUE(v.IsExpanded(r));
        ++koppen[static_cast<size_t>(n)];
      } else if (v.IsGroupFooterRow(r)) {
        const int n = v.GroupRowLevel(r);
        ASSERT_GE(n, 0);
        ASSERT_GT(pad.size(), n);
        EXPECT_EQ(v.GroupRowValue(r), pad[n]);
        pad = pad.mid(0, n + 1);
        EXPECT_EQ(v.GroupRowText(r, QStringLiteral("Bedrag")),
                  somTekst(verwacht[static_cast<size_t>(n)].value(PadTekst(pad)).som));
        ++voeten[static_cast<size_t>(n)];
      } else {
        ASSERT_EQ(pad.size(), L) << "a line stands in a group of the last level, row " << r;
        if (regels % 7 == 0 || L < 4) {  // the lines' own values (every seventh of four levels)
          for (int i = 0; i < L; ++i) {
            ASSERT_EQ(m->data(m->index(r, kolommen[static_cast<size_t>(i)]), Qt::EditRole), pad[i].ToVariant())
                << "row " << r;
          }
        }
        ++regels;
        ++inGroep;
      }
    }
    EXPECT_EQ(regels, rijen);
    for (int i = 0; i < L; ++i) {
      EXPECT_EQ(koppen[static_cast<size_t>(i)], verwacht[static_cast<size_t>(i)].size()) << "level " << i;
      EXPECT_EQ(voeten[static_cast<size_t>(i)], verwacht[static_cast<size_t>(i)].size()) << "level " << i;
    }
    v.RecalcFooter();
    EXPECT_EQ(v.FooterText(QStringLiteral("Bedrag")), somTekst(totaal));
    // Collapsed again, only the outermost groups show.
    v.CollapseAll();
    while (m->canFetchMore({}))
      m->fetchMore({});
    EXPECT_EQ(m->rowCount(), verwacht.front().size());
    for (int r = 0; r < m->rowCount(); ++r)
      ASSERT_TRUE(v.IsGroupRow(r) && !v.IsExpanded(r) && v.GroupRowLevel(r) == 0) << r;
  }
}

// Grouped, the outermost groups show closed, a page of them; one opened by
// hand reads its inner groups (closed) and no lines. Opening every group
// reads nothing of the groups until they come into view: the statements run
// show a page of groups per level and the lines of the groups on screen.
// Closing them all reads no lines; a group opened by hand stays open when
// the rows are read again.
TEST_P(GridGroepen, ExpandAllAndCollapseAllReadOnlyWhatComesIntoView) {
  // Far more outermost groups than a page of them, a line or two in each
  // group of the last level.
  const tNiveaus niveaus{{"Verkoophandelingnr", true}, {"Aantal", false}, {"Artikelnr", true}};
  const qint64 rijen = Sql(QStringLiteral("SELECT count(*)")).Scalar().ToInt64();
  const qint64 buitenGroepen = Sql(QStringLiteral("SELECT count(DISTINCT Verkoophandelingnr)")).Scalar().ToInt64();
  ASSERT_GT(buitenGroepen, 1000);
  TVerkoopVenster venster(verkoop.get());
  TcxGridDBTableView& v = *venster.view;
  venster.show();
  qint64 groepStatements = 0, groepen = 0, rijStatements = 0, gelezen = 0;
  Db().SetStatementHook([&](const QString& sql, const TDbResult& r) {
    if (sql.contains(QStringLiteral("GROUP BY"), Qt::CaseInsensitive)) {
      ++groepStatements;
      groepen += static_cast<qint64>(r.rows.size());
    } else if (sql.contains(QStringLiteral("Verkoop"), Qt::CaseInsensitive) &&
               !sql.contains(QStringLiteral("count("), Qt::CaseInsensitive) &&
               !sql.contains(QStringLiteral("sum("), Qt::CaseInsensitive)) {
      ++rijStatements;
      gelezen += static_cast<qint64>(r.rows.size());
    }
  });
  const auto nul = [&] { groepStatements = groepen = rijStatements = gelezen = 0; };
  ASSERT_TRUE(v.GroupBy(niveaus));
  PumpEventsFor(50);
  QAbstractItemModel* m = v.model();
  EXPECT_EQ(rijStatements, 0);
  EXPECT_GE(groepStatements, 1);
  EXPECT_LE(groepen, 2 * 64) << "a page of the outermost groups, or two as the view fills";
  ASSERT_GT(m->rowCount(), 0);
  EXPECT_LT(m->rowCount(), buitenGroepen);
  for (int r = 0; r < m->rowCount(); ++r)
    ASSERT_TRUE(v.IsGroupRow(r) && !v.IsExpanded(r) && v.GroupRowLevel(r) == 0) << r;

  // One opened by hand reads its inner groups, no lines.
  nul();
  const int voor = m->rowCount();
  v.SetExpanded(0, true);
  PumpEventsFor(50);
  EXPECT_EQ(rijStatements, 0);
  EXPECT_EQ(groepStatements, 1);
  EXPECT_GT(m->rowCount(), voor);
  EXPECT_TRUE(v.IsExpanded(0));
  ASSERT_TRUE(v.IsGroupRow(1));
  EXPECT_EQ(v.GroupRowLevel(1), 1);
  EXPECT_FALSE(v.IsExpanded(1));
  EXPECT_EQ(v.GroupRowValue(0), Sql(QStringLiteral("SELECT max(Verkoophandelingnr)")).Scalar());
  // It stays open when the rows are read again, and closes with its inner groups.
  verkoop->Refresh();
  PumpEventsFor(50);
  EXPECT_TRUE(v.IsExpanded(0));
  EXPECT_EQ(v.GroupRowLevel(1), 1);
  v.SetExpanded(0, false);
  EXPECT_EQ(v.GroupRowLevel(1), 0);
  EXPECT_FALSE(v.IsExpanded(0));

  // Every group opened: the first groups open down to their lines.
  nul();
  v.ExpandAll();
  PumpEventsFor(200);
  for (int i = 0; i < niveaus.size(); ++i) {
    ASSERT_TRUE(v.IsGroupRow(i));
    EXPECT_EQ(v.GroupRowLevel(i), i);
    EXPECT_TRUE(v.IsExpanded(i));
  }
  EXPECT_FALSE(v.IsGroupRow(static_cast<int>(niveaus.size())));
  int opScherm = 0;
  for (int r = v.rowAt(0); r >= 0 && r < m->rowCount() && v.rowViewportPosition(r) < v.viewport()->height(); ++r)
    opScherm += !v.IsGroupRow(r) && !v.IsGroupFooterRow(r) ? 1 : 0;
  ASSERT_GT(opScherm, 0);
  EXPECT_GT(gelezen, 0);
  EXPECT_LE(rijStatements, opScherm) << "at most a statement per group whose lines show";
  EXPECT_LT(gelezen, opScherm + 64) << "lines of the groups on screen only";
  EXPECT_LT(m->rowCount(), rijen) << "the model holds what was read so far";
  EXPECT_LE(groepStatements, 2 * 64 + static_cast<qint64>(niveaus.size()));
  EXPECT_LT(groepen, buitenGroepen);
  // Scrolling on reads the next lines as they come.
  nul();
  v.verticalScrollBar()->setValue(v.verticalScrollBar()->maximum());
  PumpEventsFor(100);
  EXPECT_GT(gelezen, 0);
  EXPECT_LT(gelezen, rijen / 4);

  // Every group closed: no lines read, the outermost groups as read.
  nul();
  v.CollapseAll();
  PumpEventsFor(100);
  EXPECT_EQ(rijStatements, 0);
  EXPECT_LE(groepStatements, 1);
  EXPECT_LE(groepen, 64);
  ASSERT_GT(m->rowCount(), 0);
  EXPECT_LT(m->rowCount(), buitenGroepen);
  for (int r = 0; r < m->rowCount(); ++r)
    ASSERT_TRUE(v.IsGroupRow(r) && !v.IsExpanded(r) && v.GroupRowLevel(r) == 0) << r;
  Db().SetStatementHook({});
}

// The layout keeps the levels with their order (version 3) and reads the
// one field of a version 2 text; levels on computed, missing or twice named
// fields are left out; the one-field calls are the list of one.
TEST_P(GridGroepen, TheLayoutKeepsTheLevelsAndReadsVersion2) {
  const tNiveaus niveaus = kGroeperingen[1].niveaus;
  TVerkoopVenster venster(verkoop.get());
  TcxGridDBTableView& v = *venster.view;
  ASSERT_TRUE(v.GroupBy(niveaus));
  const QString layout = v.StoreLayout();
  const QJsonObject tekst = QJsonDocument::fromJson(layout.toUtf8()).object();
  EXPECT_EQ(tekst.value("version").toInt(), 3);
  const QJsonArray groepering = tekst.value("grouping").toArray();
  ASSERT_EQ(groepering.size(), niveaus.size());
  for (int i = 0; i < niveaus.size(); ++i) {
    EXPECT_TRUE(Zelfde(groepering[i].toObject().value("field").toString(), niveaus[i].field));
    EXPECT_EQ(groepering[i].toObject().value("desc").toBool(), niveaus[i].descending);
  }
  TVerkoopVenster ander(verkoop.get());
  ASSERT_TRUE(ander.view->RestoreLayout(layout));
  ASSERT_EQ(ander.view->GroupLevels().size(), niveaus.size());
  for (int i = 0; i < niveaus.size(); ++i) {
    EXPECT_TRUE(Zelfde(ander.view->GroupLevels()[i].field, niveaus[i].field));
    EXPECT_EQ(ander.view->GroupLevels()[i].descending, niveaus[i].descending);
  }
  EXPECT_TRUE(ander.view->IsGroupRow(0));
  EXPECT_EQ(ander.view->GroupRowLevel(0), 0);

  // Version 2: one field, ascending.
  TVerkoopVenster oud(verkoop.get());
  ASSERT_TRUE(oud.view->RestoreLayout(QStringLiteral(
      R"({"kind":"brevanto-gridview","version":2,"columns":[],"sort":[],"grouping":[{"field":"Klantnr"}]})")));
  ASSERT_EQ(oud.view->GroupLevels().size(), 1);
  EXPECT_TRUE(Zelfde(oud.view->GroupField(), QStringLiteral("Klantnr")));
  EXPECT_FALSE(oud.view->GroupLevels()[0].descending);
  // Levels that cannot be grouped on are left out, the others kept.
  ASSERT_TRUE(oud.view->RestoreLayout(QStringLiteral(
      R"({"kind":"brevanto-gridview","version":3,"columns":[],"sort":[],"grouping":[{"field":"Dubbel"},)"
      R"({"field":"Klantnr","desc":true},{"field":"Bestaatniet"},{"field":"klantnr"},{"field":"btwnaam"}]})")));
  ASSERT_EQ(oud.view->GroupLevels().size(), 2);
  EXPECT_TRUE(Zelfde(oud.view->GroupLevels()[0].field, QStringLiteral("Klantnr")));
  EXPECT_TRUE(oud.view->GroupLevels()[0].descending);
  EXPECT_TRUE(Zelfde(oud.view->GroupLevels()[1].field, QStringLiteral("btwnaam")));
  // A text of a later version is not read.
  QString fout;
  EXPECT_FALSE(oud.view->RestoreLayout(
      QStringLiteral(R"({"kind":"brevanto-gridview","version":4,"columns":[],"grouping":[]})"), &fout));
  EXPECT_EQ(oud.view->GroupLevels().size(), 2);

  // A computed field or one named twice refuses the whole list.
  EXPECT_FALSE(v.GroupBy(tNiveaus{{"Klantnr", false}, {"Dubbel", false}}));
  EXPECT_FALSE(v.GroupBy(tNiveaus{{"Klantnr", false}, {"KLANTNR", true}}));
  EXPECT_EQ(v.GroupLevels().size(), niveaus.size());
  ASSERT_TRUE(v.GroupBy(QStringLiteral("Artikelnr")));
  ASSERT_EQ(v.GroupLevels().size(), 1);
  EXPECT_TRUE(Zelfde(v.GroupField(), QStringLiteral("Artikelnr")));
  EXPECT_FALSE(v.GroupLevels()[0].descending);
  ASSERT_TRUE(v.GroupBy(QString()));
  EXPECT_FALSE(v.Grouped());
  EXPECT_TRUE(v.GroupLevels().isEmpty());
}

// The exports write the nested groups as the walker walks them: every
// group's caption before its inner groups or lines, each level in its
// order, a group's end after them; the spreadsheet read back by LibreOffice,
// the HTML table parsed back. The outermost level has far more groups than
// a page of the walker.
TEST_P(GridGroepen, TheExportsWriteEachLevelsCaptionsInOrder) {
  const tNiveaus niveaus{{"Verkoophandelingnr", true}, {"btwnaam", false}, {"Artikelnr", true}};
  QList<qint64> perGroep;
  const QStringList koppen = VerwachteKoppen(niveaus, &perGroep);
  ASSERT_GT(Db().Execute(QStringLiteral("SELECT count(DISTINCT Verkoophandelingnr) FROM Verkoop WHERE Artikelnr "
                                        "BETWEEN ? AND ?"),
                         {TDbValue(van), TDbValue(tot)})
                .Scalar()
                .ToInt64(),
            kGridWandelPagina)
      << "more outer groups than the walker reads at a time";
  TVerkoopVenster venster(verkoop.get());
  TcxGridDBTableView& v = *venster.view;
  ASSERT_TRUE(v.GroupBy(niveaus));
  ASSERT_TRUE(v.SetGroupSummary(QStringLiteral("Bedrag"), TDataSet::agSum));

  // The walker: levels nested, each group ended after its rows, the outer
  // groups' totals those of the engine.
  QStringList buitenTotalen, verwachtBuiten;
  for (const TDbRow& r : Db().Execute(QStringLiteral("SELECT sum(Bedrag) FROM Verkoop WHERE Artikelnr BETWEEN ? AND ? "
                                                     "GROUP BY Verkoophandelingnr ORDER BY Verkoophandelingnr DESC"),
                                      {TDbValue(van), TDbValue(tot)})
                             .rows)
    verwachtBuiten << GridText(gtSum) + ": " + Bedrag(r[0]);
  QList<int> open;
  QStringList gelopen;
  qint64 regels = 0;
  bool goed = true;
  ASSERT_TRUE(ElkeRij(v, {[&](int niveau, const QString& kop) {
                            goed = goed && niveau == open.size();
                            open << niveau;
                            gelopen << kop;
                            return true;
                          },
                          [&](int niveau) {
                            goed = goed && !open.isEmpty() && open.takeLast() == niveau;
                            return true;
                          },
                          [&](const TDbRow&) {
                            goed = goed && open.size() == niveaus.size();
                            ++regels;
                            return true;
                          },
                          [&](int niveau, const QHash<QString, QString>& totalen) {
                            goed = goed && !open.isEmpty() && open.last() == niveau;
                            if (niveau == 0)
                              buitenTotalen << totalen.value(QStringLiteral("bedrag"));
                            return true;
                          }}));
  EXPECT_TRUE(goed);
  EXPECT_EQ(buitenTotalen, verwachtBuiten);
  EXPECT_TRUE(open.isEmpty());
  EXPECT_EQ(gelopen, koppen);
  EXPECT_EQ(regels, Sql(QStringLiteral("SELECT count(*)")).Scalar().ToInt64());

  QTemporaryDir uit;
  QString fout;
  const QString xlsx = uit.filePath(QStringLiteral("groepen.xlsx"));
  ASSERT_TRUE(GridViewNaarXlsx(v, xlsx, &fout)) << fout.toStdString();
  test::TLibreOffice lo;
  ASSERT_TRUE(lo.Ready());
  const QString csv = lo.Convert(xlsx, QStringLiteral("csv:Text - txt - csv (StarCalc):9,34,76,1"));
  ASSERT_FALSE(csv.isEmpty()) << lo.Log().toStdString();
  QFile f(csv);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QStringList regelsCsv = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  const auto cellen = [](const QString& regel) {
    QStringList c = regel.split(QLatin1Char('\t'));
    for (QString& s : c) {
      s = s.trimmed();
      if (s.size() >= 2 && s.startsWith('"') && s.endsWith('"'))
        s = s.mid(1, s.size() - 2).replace(QStringLiteral("\"\""), QStringLiteral("\""));
    }
    return c;
  };
  QStringList blad;
  QList<qint64> bladPerGroep;  // the lines after each caption
  for (int i = 1; i < regelsCsv.size(); ++i) {
    const QStringList c = cellen(regelsCsv[i]);
    const bool kop = c.size() <= 1 || std::all_of(c.begin() + 1, c.end(), [](const QString& s) { return s.isEmpty(); });
    if (kop) {
      blad << c.value(0);
      bladPerGroep << 0;
    } else {
      ASSERT_FALSE(bladPerGroep.isEmpty()) << "a line before any caption, row " << i;
      ++bladPerGroep.last();
    }
  }
  EXPECT_EQ(blad, koppen);
  EXPECT_EQ(bladPerGroep, perGroep) << "each group of the last level followed by its lines";

  const QString html = uit.filePath(QStringLiteral("groepen.html"));
  ASSERT_TRUE(GridViewNaarHtml(v, html, &fout)) << fout.toStdString();
  // xmllint reads the page and counts its caption rows and line rows.
  const auto xpath = [&html](const QString& uitdrukking) {
    QProcess lint;
    lint.start(QStringLiteral("xmllint"), {QStringLiteral("--xpath"), uitdrukking, html});
    EXPECT_TRUE(lint.waitForFinished(60000));
    EXPECT_EQ(lint.exitCode(), 0) << lint.readAllStandardError().toStdString();
    return QString::fromUtf8(lint.readAllStandardOutput()).trimmed();
  };
  EXPECT_EQ(xpath(QStringLiteral("count(//tr[th[@colspan]])")).toLongLong(), koppen.size());
  EXPECT_EQ(xpath(QStringLiteral("count(//tr[td])")).toLongLong(), regels);
  QFile h(html);
  ASSERT_TRUE(h.open(QIODevice::ReadOnly));
  QDomDocument doc;
  ASSERT_TRUE(doc.setContent(&h));
  QStringList tabel;
  const QDomNodeList trs = doc.elementsByTagName(QStringLiteral("tr"));
  for (int i = 1; i < trs.size(); ++i) {
    const QDomElement eerste = trs.at(i).firstChildElement();
    if (eerste.tagName() == QLatin1String("th"))
      tabel << eerste.text();
  }
  EXPECT_EQ(tabel, koppen);
  EXPECT_EQ(trs.size() - 1 - tabel.size(), regels);
}

// A memory table groups in memory on two levels, each in its order, with
// its totals; the walker walks it the same way.
TEST(GridGroepenInGeheugen, AMemoryTableGroupsOnTwoLevels) {
  TMemTable t;
  t.AddField(QStringLiteral("Soort"), ftString, 20);
  t.AddField(QStringLiteral("Jaar"), ftInteger);
  t.AddField(QStringLiteral("Bedrag"), ftDecimal);
  t.Open();
  QMap<QString, QMap<int, QPair<int, qint64>>> verwacht;  // soort -> jaar -> rows, sum
  for (int i = 0; i < 90; ++i) {
    const QString soort = QString(QChar('A' + i % 3));
    const int jaar = 2020 + (i * 7) % 5;
    const qint64 bedrag = (i + 1) * 12500;
    t.Append();
    t.FieldByName(QStringLiteral("Soort")).SetAsString(soort);
    t.FieldByName(QStringLiteral("Jaar")).SetAsInteger(jaar);
    t.FieldByName(QStringLiteral("Bedrag")).SetAsDecimalRaw(bedrag);
    t.Post();
    verwacht[soort][jaar].first += 1;
    verwacht[soort][jaar].second += bedrag;
  }
  TcxGridDBTableView v(QStringLiteral("View_Geheugen"));
  v.SetDataSet(&t);
  ASSERT_TRUE(v.SetGroupSummary(QStringLiteral("Bedrag"), TDataSet::agSum));
  ASSERT_TRUE(v.GroupBy(tNiveaus{{"Soort", true}, {"Jaar", false}}));
  v.ExpandAll();
  QAbstractItemModel* m = v.model();
  while (m->canFetchMore({}))
    m->fetchMore({});
  QStringList gezien, verwachtGezien;
  for (auto s = verwacht.constEnd(); s != verwacht.constBegin();) {
    --s;
    verwachtGezien << "0:" + s.key();
    for (auto j = s->constBegin(); j != s->constEnd(); ++j)
      verwachtGezien << QStringLiteral("1:%1:%2:%3")
                            .arg(j.key())
                            .arg(j->first)
                            .arg(GridText(gtSum) + ": " + QLocale().toString(j->second / 10000.0, 'f', 2));
  }
  qint64 regels = 0;
  for (int r = 0; r < m->rowCount(); ++r) {
    if (v.IsGroupRow(r) && v.GroupRowLevel(r) == 0)
      gezien << "0:" + v.GroupRowValue(r).ToText();
    else if (v.IsGroupRow(r))
      gezien << QStringLiteral("1:%1:%2:%3")
                    .arg(v.GroupRowValue(r).ToText())
                    .arg(v.GroupRowCount(r))
                    .arg(v.GroupRowText(r, QStringLiteral("Bedrag")));
    else if (!v.IsGroupFooterRow(r))
      ++regels;
  }
  EXPECT_EQ(gezien, verwachtGezien);
  EXPECT_EQ(regels, 90);
  QStringList gelopen;
  ASSERT_TRUE(ElkeRij(v, {[&](int niveau, const QString& kop) {
                            gelopen << QString::number(niveau) + kop;
                            return true;
                          },
                          {},
                          {},
                          {}}));
  ASSERT_EQ(gelopen.size(), 3 + 15);
  EXPECT_EQ(gelopen.first(),
            "0" + TcxGridDBTableView::GroupCaption(*t.FindField(QStringLiteral("Soort")), TDbValue(QStringLiteral("C")), 30));
}

INSTANTIATE_TEST_SUITE_P(Engines, GridGroepen, ::testing::Values(deSQLite, dePostgreSQL), test::EngineName);

INSTANTIATE_TEST_SUITE_P(Engines, GridTotalen, ::testing::Values(deSQLite, dePostgreSQL), test::EngineName);
