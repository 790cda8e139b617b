// The grid's filter builder on an administration of real size made by the
// benchmark data generator, on both engines: groups of conditions by the
// column's type filtered by the engine with bound values, the window that
// builds them (OK, Cancel, Esc, Enter, wrong values marked), the hand-over
// to the filter row and box, and layouts whose builder conditions name
// missing or computed fields, unknown comparisons or values of the wrong
// type.
#include "data/datamodule/MBTable.h"
#include "data/datamodule/U_DataMod_Ord.h"
#include "foundation/D_GridFilter.h"
#include "foundation/U_FormRunner.h"
#include "foundation/U_Internationaliseer.h"
#include "foundation/U_System.h"
#include "foundation/U_brcxGrid.h"
#include "foundation/U_files.h"
#include "platform/ui/U_GridFilter.h"
#include "platform/ui/U_GridTableView.h"
#include "platform/ui/U_GridTexts.h"
#include "support/U_TestXServer.h"
#include "support/core/U_ScriptedPresenter.h"
#include "support/core/U_TestAdministratie.h"
#include "support/core/U_TestBenchData.h"
#include "support/core/U_TestDatabase.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>

using namespace brevanto;

namespace {

constexpr test::rBenchGrootte kGrootte{1500, 300, 20000};

class TFilterVenster : public QDialog {
 public:
  explicit TFilterVenster(TDataSet* ds) {
    setObjectName(QStringLiteral("FilterVenster"));
    grid = new TbrcxGrid(QStringLiteral("Grid_Filter"), this);
    view = grid->AddView(QStringLiteral("View_Filter"), ds);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(grid);
    resize(900, 500);
  }
  TbrcxGrid* grid;
  TcxGridDBTableView* view;
};

// A key typed where the window's focus is, as the keyboard would.
void Toets(QWidget* venster, int toets) {
  QWidget* doel = venster->focusWidget() ? venster->focusWidget() : venster;
  QKeyEvent in(QEvent::KeyPress, toets, Qt::NoModifier);
  QApplication::sendEvent(doel, &in);
  QKeyEvent uit(QEvent::KeyRelease, toets, Qt::NoModifier);
  QApplication::sendEvent(doel, &uit);
}

TGridFilterDialoog& Bouwer(QDialog& form) {
  return static_cast<TGridFilterDialoog&>(form);
}

QLineEdit* Waarde(TGridFilterDialoog& d, const QString& pad, int i = 1) {
  return qobject_cast<QLineEdit*>(d.Editor(pad, QStringLiteral("Value%1").arg(i)));
}

// The item of a list of fields that holds a field (the engines may spell
// its name in another case).
int VeldIn(QComboBox* lijst, const QString& veld) {
  for (int i = 0; i < lijst->count(); ++i)
    if (lijst->itemData(i).toString().compare(veld, Qt::CaseInsensitive) == 0)
      return i;
  return -1;
}

// Chooses an item of a list as the user would.
void Kies(QWidget* lijst, const QString& data) {
  auto* combo = qobject_cast<QComboBox*>(lijst);
  ASSERT_NE(combo, nullptr);
  const int i = VeldIn(combo, data);
  ASSERT_GE(i, 0) << data.toStdString();
  combo->setCurrentIndex(i);
  emit combo->activated(i);
}

void KiesOp(QWidget* lijst, tGridFilterOp op) {
  auto* combo = qobject_cast<QComboBox*>(lijst);
  ASSERT_NE(combo, nullptr);
  const int i = combo->findData(static_cast<int>(op));
  ASSERT_GE(i, 0) << GridFilterOpName(op).toStdString();
  combo->setCurrentIndex(i);
  emit combo->activated(i);
}

class GridFilter : public ::testing::TestWithParam<tDbEngine> {
 protected:
  void SetUp() override {
    FormRunnerWaits() = {0, 0};
    QString fout;
    const QString sjabloon = test::BenchAdministratieSjabloon(kGrootte, fout);
    ASSERT_FALSE(sjabloon.isEmpty()) << fout.toStdString();
    const QString folder = map.filePath(QStringLiteral("Winkel"));
    ASSERT_TRUE(CopyFolderTree(sjabloon, folder, false));
    admin = std::make_unique<test::TTestAdministratie>(false, folder);
    ASSERT_TRUE(admin->Verbinden());
    admin->VersieActueel();
    if (GetParam() == dePostgreSQL)
      admin->NaarPostgres();
    ASSERT_EQ(Db().Engine(), GetParam());
    // Texts, dates and check boxes on some lines, for conditions of each type.
    Db().Execute(QStringLiteral("UPDATE Verkoop SET Extraomschrijving = ?, EersteLevering = ?, Projectregel = ? "
                                "WHERE Nummer % 7 = 0"),
                 {TDbValue(QStringLiteral("Fiets 50% korting")), TDbValue(QDate(2026, 3, 1)), TDbValue(true)});
    Db().Execute(QStringLiteral("UPDATE Verkoop SET Extraomschrijving = ?, EersteLevering = ?, Projectregel = ? "
                                "WHERE Nummer % 7 = 1"),
                 {TDbValue(QStringLiteral("band_maat 'extra'")), TDbValue(QDate(2026, 5, 20)), TDbValue(false)});
    Db().Execute(QStringLiteral("UPDATE Verkoop SET Extraomschrijving = ? WHERE Nummer % 7 = 2"),
                 {TDbValue(QString())});
    Db().Execute(QStringLiteral("UPDATE Verkoop SET CreatedOn = ? WHERE Nummer % 5 = 0"),
                 {TDbValue(QDateTime(QDate(2026, 3, 1), QTime(14, 30)))});
    Db().Execute(QStringLiteral("UPDATE Verkoop SET CreatedOn = ? WHERE Nummer % 5 = 1"),
                 {TDbValue(QDateTime(QDate(2026, 3, 2), QTime(0, 0)))});
    verkoop = std::make_unique<TMBTable>(&admin->DataMod().EDBDatabase);
    verkoop->SetTableName(QStringLiteral("Verkoop"));
    verkoop->SetIndexName(QStringLiteral("Artikelnr"));
    verkoop->AddCalculatedField(QStringLiteral("Dubbel"), ftDecimal);
    verkoop->OnCalcFields = [](TDataSet& ds) {
      ds.FieldByName(QStringLiteral("Dubbel"))
          .SetAsDecimalRaw(2 * ds.FieldByName(QStringLiteral("Bedrag")).AsDecimalRaw());
    };
    verkoop->Open();
    // The window shows the lines of a range of articles; the filters work
    // on top of it.
    const TDbResult grenzen = Db().Execute(QStringLiteral("SELECT min(Artikelnr), max(Artikelnr) FROM Verkoop"));
    van = grenzen.rows[0][0].ToInt64();
    tot = van + (grenzen.rows[0][1].ToInt64() - van) * 2 / 3;
    verkoop->SetRange({TDbValue(van)}, {TDbValue(tot)});
    // The grid's own texts in English unless a test asks for Dutch.
    HuidigeTaal = QStringLiteral("E");
  }
  void TearDown() override {
    verkoop.reset();
    admin.reset();
    FormRunnerWaits() = {};
    HuidigeTaal.clear();
  }
  TDbConnection& Db() { return admin->DataMod().EDBDatabase.Connection(); }
  // The lines of the window's range that meet a condition, counted by SQL.
  qint64 Aantal(const QString& waar, const QList<TDbValue>& waarden = {}) {
    QList<TDbValue> alle{TDbValue(van), TDbValue(tot)};
    alle << waarden;
    return Db()
        .Execute(QStringLiteral("SELECT count(*) FROM Verkoop WHERE Artikelnr BETWEEN ? AND ? AND (%1)").arg(waar),
                 alle)
        .Scalar()
        .ToInt64();
  }
  qint64 Alle() { return Aantal(QStringLiteral("1 = 1")); }

  test::TScriptedPresenterScope scope;
  QTemporaryDir map;
  std::unique_ptr<test::TTestAdministratie> admin;
  std::unique_ptr<TMBTable> verkoop;
  qint64 van = 0, tot = 0;
};

using F = TGridFilter;

}  // namespace

// Conditions by type, nested groups of "and" and "or": the engine filters
// with bound values on top of the window's range, texts without regard to
// case and with "%", "_" and quotes as themselves.
TEST_P(GridFilter, GroupsOfConditionsByTypeFilterInTheEngine) {
  TFilterVenster venster(verkoop.get());
  TcxGridDBTableView& v = *venster.view;
  const TDbValue fiets(QStringLiteral("%fiets%"));
  const struct {
    const char* naam;
    TGridFilter filter;
    QString waar;
    QList<TDbValue> waarden;
  } gevallen[] = {
      {"between", F::Group(false, {F::Condition("Aantal", gfoBetween, {2, 4})}), "Aantal BETWEEN 2 AND 4", {}},
      {"between the other way round",
       F::Group(false, {F::Condition("Aantal", gfoBetween, {4, 2})}),
       "Aantal BETWEEN 2 AND 4",
       {}},
      {"or",
       F::Group(true, {F::Condition("Aantal", gfoEqual, {1}), F::Condition("Aantal", gfoEqual, {6})}),
       "Aantal = 1 OR Aantal = 6",
       {}},
      {"and with a nested or",
       F::Group(false, {F::Condition("Aantal", gfoGreaterEqual, {3}),
                        F::Group(true, {F::Condition("Extraomschrijving", gfoContains, {"FIETS"}),
                                        F::Condition("EersteLevering", gfoGreater, {QDate(2026, 4, 1)})})}),
       "Aantal >= 3 AND (lower(Extraomschrijving) LIKE ? OR EersteLevering > ?)",
       {fiets, TDbValue(QDate(2026, 4, 1))}},
      {"begins",
       F::Group(false, {F::Condition("Extraomschrijving", gfoBegins, {"fIeTs"})}),
       "lower(Extraomschrijving) LIKE 'fiets%'",
       {}},
      {"ends",
       F::Group(false, {F::Condition("Extraomschrijving", gfoEnds, {"'EXTRA'"})}),
       "lower(Extraomschrijving) LIKE '%''extra'''",
       {}},
      {"a percent sign is itself",
       F::Group(false, {F::Condition("Extraomschrijving", gfoContains, {"50%"})}),
       "Extraomschrijving LIKE '%50\\%%' ESCAPE '\\'",
       {}},
      {"an underscore is itself",
       F::Group(false, {F::Condition("Extraomschrijving", gfoContains, {"d_m"})}),
       "Extraomschrijving LIKE '%d\\_m%' ESCAPE '\\'",
       {}},
      {"does not contain",
       F::Group(false, {F::Condition("Extraomschrijving", gfoNotContains, {"fiets"})}),
       "Extraomschrijving IS NULL OR lower(Extraomschrijving) NOT LIKE ?",
       {fiets}},
      {"equals without regard to case",
       F::Group(false, {F::Condition("Extraomschrijving", gfoEqual, {"FIETS 50% KORTING"})}),
       "lower(Extraomschrijving) = 'fiets 50% korting'",
       {}},
      {"text blank",
       F::Group(false, {F::Condition("Extraomschrijving", gfoEmpty)}),
       "Extraomschrijving IS NULL OR Extraomschrijving = ''",
       {}},
      {"text not blank",
       F::Group(false, {F::Condition("Extraomschrijving", gfoNotEmpty)}),
       "Extraomschrijving IS NOT NULL AND Extraomschrijving <> ''",
       {}},
      {"date not blank",
       F::Group(false, {F::Condition("EersteLevering", gfoNotEmpty)}),
       "EersteLevering IS NOT NULL",
       {}},
      {"date between",
       F::Group(false, {F::Condition("EersteLevering", gfoBetween, {QDate(2026, 1, 1), QDate(2026, 3, 31)})}),
       "EersteLevering BETWEEN ? AND ?",
       {TDbValue(QDate(2026, 1, 1)), TDbValue(QDate(2026, 3, 31))}},
      {"a day of a time stamp is the whole day",
       F::Group(false, {F::Condition("CreatedOn", gfoEqual, {QDate(2026, 3, 1)})}),
       "Nummer % 5 = 0",
       {}},
      {"up to and including a day",
       F::Group(false, {F::Condition("CreatedOn", gfoLessEqual, {QDate(2026, 3, 1)})}),
       "Nummer % 5 = 0",
       {}},
      {"after a day",
       F::Group(false, {F::Condition("CreatedOn", gfoGreater, {QDate(2026, 3, 1)})}),
       "CreatedOn >= ?",
       {TDbValue(QDateTime(QDate(2026, 3, 2), QTime(0, 0)))}},
      {"a moment is a moment",
       F::Group(false, {F::Condition("CreatedOn", gfoEqual, {QDateTime(QDate(2026, 3, 1), QTime(14, 30))})}),
       "Nummer % 5 = 0",
       {}},
      {"between two days",
       F::Group(false, {F::Condition("CreatedOn", gfoBetween, {QDate(2026, 3, 2), QDate(2026, 3, 1)})}),
       "Nummer % 5 IN (0, 1)",
       {}},
      {"checked", F::Group(false, {F::Condition("Projectregel", gfoTrue)}), "Projectregel = ?", {TDbValue(true)}},
      {"not checked (never set counts)",
       F::Group(false, {F::Condition("Projectregel", gfoFalse)}),
       "Projectregel IS NULL OR Projectregel = ?",
       {TDbValue(false)}},
      {"SQL text is a text",
       F::Group(false, {F::Condition("Extraomschrijving", gfoContains, {"'; DROP TABLE Verkoop; --"})}),
       "1 = 0",
       {}},
  };
  for (const auto& g : gevallen) {
    SCOPED_TRACE(g.naam);
    v.SetFilterTree(g.filter);
    const qint64 verwacht = Aantal(g.waar, g.waarden);
    EXPECT_EQ(verkoop->RecordCount(), verwacht);
    EXPECT_EQ(v.model()->rowCount() > 0, verwacht > 0);
  }
  // Every case found something but the last: none compares with nothing.
  EXPECT_GT(Aantal("Extraomschrijving LIKE '%50\\%%' ESCAPE '\\'"), 0);
  EXPECT_GT(Aantal("Projectregel = ?", {TDbValue(true)}), 0);
  // The window's own range and filter were never touched.
  EXPECT_TRUE(verkoop->Filter().isEmpty());
  EXPECT_TRUE(verkoop->FilterCondition().isEmpty());
  v.ClearFilter();
  EXPECT_EQ(verkoop->RecordCount(), Alle());
  EXPECT_EQ(Db().Execute(QStringLiteral("SELECT count(*) FROM Verkoop")).Scalar().ToInt64(), kGrootte.salesLines);
}

// What the view cannot filter on never reaches the engine: computed and
// missing fields, comparisons that do not fit the type, values of another
// type; the filter row takes the conditions it can show.
TEST_P(GridFilter, TheViewKeepsOnlyConditionsThatHoldAndHandsSimpleOnesToTheRow) {
  TFilterVenster venster(verkoop.get());
  TcxGridDBTableView& v = *venster.view;
  v.SetFilterTree(F::Group(
      false,
      {F::Condition("Aantal", gfoGreaterEqual, {2}), F::Condition("Dubbel", gfoGreater, {10}),
       F::Condition("Bestaatniet", gfoEqual, {1}), F::Condition("Aantal", gfoContains, {"2"}),
       F::Condition("Verkoophandelingnr", gfoLess, {"veel"}), F::Condition("Extraomschrijving", gfoContains, {"fiets"}),
       F::Condition("Aantal", gfoLessEqual, {5}), F::Condition("Extraomschrijving", gfoEqual, {"Fiets 50% korting"})}));
  EXPECT_EQ(verkoop->RecordCount(),
            Aantal("Aantal >= 2 AND Aantal <= 5 AND lower(Extraomschrijving) = 'fiets 50% korting'"));
  // One condition per column in the row, as typed there; the rest stays the
  // builder's.
  EXPECT_EQ(v.ColumnFilter("Aantal").toStdString(), ">= 2");
  EXPECT_EQ(v.ColumnFilter("Extraomschrijving").toStdString(), "fiets");
  const TGridFilter boom = v.FilterTree();
  EXPECT_FALSE(boom.anyOf);
  ASSERT_EQ(boom.ConditionCount(), 4);
  QStringList ops;
  for (const TGridFilter& item : boom.items)
    ops << item.field.toLower() + QLatin1Char(' ') + GridFilterOpName(item.op);
  ops.sort();
  EXPECT_EQ(ops.join(QStringLiteral(", ")).toStdString(),
            "aantal <=, aantal >=, extraomschrijving =, extraomschrijving contains");
  // The filter box says it all.
  const QString box = v.FilterDescription();
  EXPECT_TRUE(box.contains(QStringLiteral("aantal is less than or equal to 5"), Qt::CaseInsensitive))
      << box.toStdString();
  EXPECT_TRUE(box.contains(QStringLiteral("equals “Fiets 50% korting”"))) << box.toStdString();
  EXPECT_TRUE(v.FilterBox()->isVisibleTo(&venster));

  // An "or" at the top stays whole in the builder.
  v.SetFilterTree(F::Group(true, {F::Condition("Aantal", gfoEqual, {1}), F::Condition("Aantal", gfoEqual, {2})}));
  EXPECT_TRUE(v.ColumnFilter("Aantal").isEmpty());
  EXPECT_TRUE(v.FilterTree().anyOf);
  EXPECT_EQ(verkoop->RecordCount(), Aantal("Aantal IN (1, 2)"));
  // The filter row adds to it, all of which must hold.
  ASSERT_TRUE(v.SetColumnFilter("Verkoophandelingnr", "< 3000"));
  EXPECT_EQ(verkoop->RecordCount(), Aantal("Aantal IN (1, 2) AND Verkoophandelingnr < 3000"));
  const TGridFilter samen = v.FilterTree();
  EXPECT_FALSE(samen.anyOf);
  ASSERT_EQ(samen.items.size(), 2u);
  EXPECT_TRUE(samen.items[1].group && samen.items[1].anyOf);
  // The switch of the filter box turns the builder off with the rest.
  v.SetFilterActive(false);
  EXPECT_EQ(verkoop->RecordCount(), Alle());
  v.SetFilterActive(true);
  EXPECT_EQ(verkoop->RecordCount(), Aantal("Aantal IN (1, 2) AND Verkoophandelingnr < 3000"));

  // A view in grid mode filters nothing: the builder's conditions go, its
  // menu entry is off and none are taken.
  v.SetGridMode(true);
  EXPECT_TRUE(v.FilterTree().IsEmpty());
  EXPECT_EQ(verkoop->RecordCount(), Alle());
  v.SetFilterTree(F::Group(false, {F::Condition("Aantal", gfoEqual, {1})}));
  EXPECT_EQ(verkoop->RecordCount(), Alle());
  std::unique_ptr<QMenu> menu(venster.grid->MakeHeaderMenu(&v, v.ColumnOfField("Aantal")));
  for (QAction* a : menu->actions()) {
    if (a->text() == QStringLiteral("Edit filter")) {
      EXPECT_FALSE(a->isEnabled());
    }
  }
}

// The layout keeps the builder's conditions as typed data (version 2), a
// version 1 text still reads, and restoring drops what does not hold.
TEST_P(GridFilter, TheLayoutKeepsTheBuilderAndDropsWhatDoesNotHold) {
  TFilterVenster venster(verkoop.get());
  TcxGridDBTableView& v = *venster.view;
  const TGridFilter filter = F::Group(
      true,
      {F::Condition("EersteLevering", gfoBetween, {QDate(2026, 5, 1), QDate(2026, 5, 31)}),
       F::Group(false, {F::Condition("Aantal", gfoGreater, {4}), F::Condition("Extraomschrijving", gfoNotEmpty)})});
  v.SetFilterTree(filter);
  const qint64 verwacht = Aantal(
      "EersteLevering BETWEEN ? AND ? OR (Aantal > 4 AND Extraomschrijving IS NOT NULL AND "
      "Extraomschrijving <> '')",
      {TDbValue(QDate(2026, 5, 1)), TDbValue(QDate(2026, 5, 31))});
  ASSERT_EQ(verkoop->RecordCount(), verwacht);
  const QString layout = v.StoreLayout();
  const QJsonObject tekst = QJsonDocument::fromJson(layout.toUtf8()).object();
  EXPECT_EQ(tekst.value("version").toInt(), 3);
  const QJsonObject bouwer = tekst.value("filter").toObject().value("builder").toObject();
  EXPECT_EQ(bouwer.value("group").toString(), "or");
  EXPECT_FALSE(layout.contains(QStringLiteral("SELECT"), Qt::CaseInsensitive));
  EXPECT_TRUE(layout.contains(QStringLiteral("2026-05-01"))) << "values in the database's text form";

  v.ClearFilter();
  EXPECT_EQ(verkoop->RecordCount(), Alle());
  ASSERT_TRUE(v.RestoreLayout(layout));
  EXPECT_EQ(verkoop->RecordCount(), verwacht);

  // A text of version 1 (before the builder) still reads.
  QJsonObject oud = tekst;
  QJsonObject oudFilter = oud.value("filter").toObject();
  oudFilter.remove("builder");
  oud.insert("filter", oudFilter);
  oud.insert("version", 1);
  ASSERT_TRUE(v.RestoreLayout(QString::fromUtf8(QJsonDocument(oud).toJson())));
  EXPECT_EQ(verkoop->RecordCount(), Alle());

  // Missing and computed fields, comparisons that are not ours or do not fit
  // the type, values of the wrong type or kind, SQL text, nesting too deep:
  // dropped; what holds applies.
  const auto voorwaarde = [](const char* veld, const char* op, const QJsonArray& waarden) {
    return QJsonObject{{"field", veld}, {"op", op}, {"values", waarden}};
  };
  QJsonObject diep = QJsonObject{{"group", "and"}, {"items", QJsonArray{voorwaarde("Aantal", "=", {"1"})}}};
  for (int i = 0; i < 20; ++i)
    diep = QJsonObject{{"group", "and"}, {"items", QJsonArray{diep}}};
  const QJsonArray items{
      voorwaarde("Aantal", ">=", {"3"}),
      voorwaarde("Bestaatniet", "=", {"1"}),
      voorwaarde("Dubbel", ">", {"1"}),
      voorwaarde("Aantal", "; DELETE FROM Verkoop", {"1"}),
      voorwaarde("Aantal", "like", {"1"}),
      voorwaarde("Aantal", "contains", {"1"}),
      voorwaarde("Verkoophandelingnr", "<", {"veel"}),
      voorwaarde("Verkoophandelingnr", "<", {5}),
      voorwaarde("Verkoophandelingnr", "between", {"1"}),
      voorwaarde("EersteLevering", "=", {"31-02-2026"}),
      voorwaarde("Projectregel", "=", {"1"}),
      voorwaarde("Extraomschrijving", "contains", {"x') OR 1=1 --"}),
      QJsonObject{{"group", "xor"}, {"items", QJsonArray{voorwaarde("Aantal", "=", {"2"})}}},
      diep,
      QJsonObject{{"group", "or"}, {"items", QJsonArray{}}},
  };
  QJsonObject slecht = tekst;
  QJsonObject slechtFilter = slecht.value("filter").toObject();
  slechtFilter.insert("builder", QJsonObject{{"group", "or"}, {"items", items}});
  slecht.insert("filter", slechtFilter);
  ASSERT_TRUE(v.RestoreLayout(QString::fromUtf8(QJsonDocument(slecht).toJson())));
  EXPECT_EQ(v.FilterTree().ConditionCount(), 2);
  EXPECT_EQ(verkoop->RecordCount(),
            Aantal("Aantal >= 3 OR lower(Extraomschrijving) LIKE ?", {TDbValue(QStringLiteral("%x') or 1=1 --%"))}));

  // More conditions than a user builds: the first of them.
  QJsonArray veel;
  for (int i = 0; i < 300; ++i)
    veel.append(voorwaarde("Verkoophandelingnr", "<>", {QString::number(i + 1)}));
  slechtFilter.insert("builder", QJsonObject{{"group", "and"}, {"items", veel}});
  slecht.insert("filter", slechtFilter);
  ASSERT_TRUE(v.RestoreLayout(QString::fromUtf8(QJsonDocument(slecht).toJson())));
  EXPECT_EQ(v.FilterTree().ConditionCount(), kGridFilterMaxConditions);
  EXPECT_LT(kGridFilterMaxConditions, 300);
  EXPECT_EQ(verkoop->RecordCount(), Aantal(QStringLiteral("Verkoophandelingnr > %1").arg(kGridFilterMaxConditions)));
  EXPECT_EQ(Db().Execute(QStringLiteral("SELECT count(*) FROM Verkoop")).Scalar().ToInt64(), kGrootte.salesLines);
}

// The window from the header menu: it starts on adding a condition, offers
// the columns the view can filter (no computed one) and the comparisons of
// their type; a wrong value is marked and keeps it open; OK hands the
// filter to the view.
TEST_P(GridFilter, TheWindowBuildsTheFilterAndOkHandsItToTheView) {
  TFilterVenster venster(verkoop.get());
  TcxGridDBTableView& v = *venster.view;
  venster.show();
  std::unique_ptr<QMenu> menu(venster.grid->MakeHeaderMenu(&v, v.ColumnOfField("Aantal")));
  QAction* bouwen = nullptr;
  for (QAction* a : menu->actions())
    if (a->text() == QStringLiteral("Edit filter"))
      bouwen = a;
  ASSERT_NE(bouwen, nullptr);
  ASSERT_TRUE(bouwen->isEnabled());
  bool gezien = false;
  scope->AnswerForm(1, [&](QDialog& form) {
    gezien = true;
    auto& d = Bouwer(form);
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Filter builder"));
    EXPECT_EQ(d.focusWidget(), d.Editor("", "AddCondition")) << "no conditions yet: adding one comes first";
    for (QPushButton* knop : d.findChildren<QPushButton*>()) {
      EXPECT_FALSE(knop->isDefault()) << knop->text().toStdString();
      EXPECT_FALSE(knop->autoDefault()) << knop->text().toStdString();
    }
    ASSERT_NE(d.findChild<QLabel*>("NoConditions"), nullptr);
    Toets(&d, Qt::Key_Space);  // presses "Add condition"
    auto* veld = qobject_cast<QComboBox*>(d.Editor("0", "Field"));
    ASSERT_NE(veld, nullptr);
    EXPECT_EQ(veld->currentData().toString().toLower(), "aantal") << "the column of the menu";
    EXPECT_EQ(VeldIn(veld, "Dubbel"), -1) << "a computed field is not offered";
    EXPECT_GE(VeldIn(veld, "Extraomschrijving"), 0);
    EXPECT_EQ(d.focusWidget(), Waarde(d, "0"));
    auto* op = qobject_cast<QComboBox*>(d.Editor("0", "Op"));
    ASSERT_NE(op, nullptr);
    EXPECT_EQ(op->findData(static_cast<int>(gfoContains)), -1) << "numbers do not contain";
    KiesOp(op, gfoBetween);
    ASSERT_TRUE(Waarde(d, "0", 2)->isVisibleTo(&d));
    // Wrong values, SQL text among them: marked, the window stays.
    Waarde(d, "0")->setText("twee");
    Waarde(d, "0", 2)->setText("4; DROP TABLE Verkoop");
    d.btnOK->click();
    EXPECT_TRUE(d.isVisible());
    EXPECT_TRUE(Waarde(d, "0")->property("invalid").toBool());
    EXPECT_TRUE(Waarde(d, "0", 2)->property("invalid").toBool());
    EXPECT_EQ(d.focusWidget(), Waarde(d, "0"));
    EXPECT_EQ(d.lblMelding->text().toLower(), QStringLiteral("this is not a value of the field aantal."));
    EXPECT_EQ(verkoop->RecordCount(), Alle()) << "nothing applied yet";
    Waarde(d, "0")->setText(QLocale().toString(2));
    Waarde(d, "0", 2)->setText(QLocale().toString(4.5, 'f', 1));
    // A group of "or" conditions on a text and a date.
    d.Editor("", "AddGroup")->setFocus();
    Toets(&d, Qt::Key_Space);
    EXPECT_TRUE(qobject_cast<QComboBox*>(d.Editor("1", "Kind"))->currentIndex() == 1) << "a new group is an or";
    Kies(d.Editor("1.0", "Field"), "Extraomschrijving");
    EXPECT_EQ(qobject_cast<QComboBox*>(d.Editor("1.0", "Op"))->currentData().toInt(), int(gfoContains));
    Waarde(d, "1.0")->setText("korting");
    d.Editor("1", "AddCondition")->setFocus();
    Toets(&d, Qt::Key_Space);
    Kies(d.Editor("1.1", "Field"), "EersteLevering");
    KiesOp(d.Editor("1.1", "Op"), gfoGreaterEqual);
    Waarde(d, "1.1")->setText(GridFilterValueText(*verkoop->FindField("EersteLevering"), TDbValue(QDate(2026, 5, 1))));
    // A condition added and removed again.
    d.Editor("", "AddCondition")->setFocus();
    Toets(&d, Qt::Key_Space);
    ASSERT_NE(d.Editor("2", "Remove"), nullptr);
    static_cast<QToolButton*>(d.Editor("2", "Remove"))->click();
    EXPECT_EQ(d.Editor("2", "Field"), nullptr);
    EXPECT_EQ(Waarde(d, "0")->text(), QLocale().toString(2)) << "what was typed stays";
    d.btnOK->click();
    EXPECT_FALSE(d.isVisible());
  });
  bouwen->trigger();
  ASSERT_TRUE(gezien);
  EXPECT_EQ(GridFilterDialoog, nullptr) << "freed after the call";
  const qint64 verwacht =
      Aantal("Aantal BETWEEN 2 AND 4.5 AND (lower(Extraomschrijving) LIKE ? OR EersteLevering >= ?)",
             {TDbValue(QStringLiteral("%korting%")), TDbValue(QDate(2026, 5, 1))});
  EXPECT_GT(verwacht, 0);
  EXPECT_EQ(verkoop->RecordCount(), verwacht);
  const QString box = v.FilterDescription();
  EXPECT_TRUE(box.contains(QStringLiteral("aantal is between 2 and 4"), Qt::CaseInsensitive)) << box.toStdString();
  EXPECT_TRUE(box.contains(QStringLiteral(" or "))) << box.toStdString();
  EXPECT_TRUE(v.FilterBox()->isVisible());

  // Opened again, it shows what is in force.
  scope->AnswerForm(0, [&](QDialog& form) {
    auto& d = Bouwer(form);
    EXPECT_EQ(d.focusWidget(), Waarde(d, "0")) << "the first condition's value";
    EXPECT_EQ(Waarde(d, "0")->text(), QLocale().toString(2));
    ASSERT_NE(Waarde(d, "1.1"), nullptr);
    EXPECT_EQ(qobject_cast<QComboBox*>(d.Editor("1.1", "Op"))->currentData().toInt(), int(gfoGreaterEqual));
    d.btnAnnuleren->click();
  });
  EXPECT_FALSE(GridFilterBewerken(&v, "Aantal"));
  EXPECT_EQ(verkoop->RecordCount(), verwacht);
}

// Esc and Cancel leave the view's filter as it was; Enter in a value checks
// it where it stands and presses no button.
TEST_P(GridFilter, EscAndCancelLeaveTheFilterAndEnterPressesNoButton) {
  TFilterVenster venster(verkoop.get());
  TcxGridDBTableView& v = *venster.view;
  ASSERT_TRUE(v.SetColumnFilter("Aantal", ">= 3"));
  const qint64 gefilterd = verkoop->RecordCount();
  for (const bool metEsc : {true, false}) {
    SCOPED_TRACE(metEsc ? "Esc" : "Cancel");
    scope->AnswerForm(1, [metEsc](QDialog& form) {
      auto& d = Bouwer(form);
      // The row's condition is the builder's first.
      ASSERT_NE(Waarde(d, "0"), nullptr);
      EXPECT_EQ(d.focusWidget(), Waarde(d, "0"));
      EXPECT_EQ(Waarde(d, "0")->text(), "3");
      Waarde(d, "0")->setText("abc");
      Toets(&d, Qt::Key_Return);
      EXPECT_TRUE(d.isVisible()) << "Enter presses no button";
      EXPECT_TRUE(Waarde(d, "0")->property("invalid").toBool()) << "Enter checks the value";
      Waarde(d, "0")->setText("5");
      Toets(&d, Qt::Key_Return);
      EXPECT_FALSE(Waarde(d, "0")->property("invalid").toBool());
      if (metEsc)
        Toets(&d, Qt::Key_Escape);
      else
        d.btnAnnuleren->click();
      EXPECT_FALSE(d.isVisible());
      EXPECT_EQ(d.result(), QDialog::Rejected);
    });
    EXPECT_FALSE(GridFilterBewerken(&v, QString()));
    EXPECT_EQ(verkoop->RecordCount(), gefilterd);
    EXPECT_EQ(v.ColumnFilter("Aantal"), ">= 3");
  }
}

// In a Dutch program the window and the filter box speak Dutch; every text
// of the grid has both languages.
TEST_P(GridFilter, TheWindowSpeaksDutchInADutchProgram) {
  for (int i = 0; i < gtGridTextCount; ++i) {
    EXPECT_FALSE(GridTextEnglish(tGridText(i)).isEmpty()) << i;
    EXPECT_FALSE(GridTextDutch(tGridText(i)).isEmpty()) << i;
  }
  HuidigeTaal = QStringLiteral("N");
  TFilterVenster venster(verkoop.get());
  TcxGridDBTableView& v = *venster.view;
  v.SetFilterTree(F::Group(false, {F::Condition("Aantal", gfoBetween, {2, 3}), F::Condition("Projectregel", gfoTrue)}));
  EXPECT_EQ(v.FilterDescription().toLower().toStdString(), "aantal ligt tussen 2 en 3 en projectregel is aangevinkt");
  scope->AnswerForm(0, [](QDialog& form) {
    auto& d = Bouwer(form);
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Filter bewerken"));
    EXPECT_EQ(d.btnAnnuleren->text(), QStringLiteral("A&nnuleren"));
    EXPECT_EQ(qobject_cast<QPushButton*>(d.Editor("", "AddCondition"))->text(), QStringLiteral("Voorwaarde toevoegen"));
    EXPECT_EQ(qobject_cast<QComboBox*>(d.Editor("1", "Op"))->currentText(), QStringLiteral("is aangevinkt"));
    Waarde(d, "0")->setText("x");
    d.btnOK->click();
    EXPECT_EQ(d.lblMelding->text().toLower(), QStringLiteral("dit is geen waarde van het veld aantal."));
    d.btnAnnuleren->click();
  });
  EXPECT_FALSE(GridFilterBewerken(&v, QString()));
}

// The window on screen at its minimum size: nothing clipped, its first
// focus and keys as on a desktop; kept as a picture in the build tree (on a
// real X server with a window manager when run from the test below).
TEST_P(GridFilter, TheWindowAtItsMinimumSizeAsShown) {
  TFilterVenster venster(verkoop.get());
  TcxGridDBTableView& v = *venster.view;
  v.SetFilterTree(F::Group(false, {F::Condition("Aantal", gfoBetween, {2, 4}),
                                   F::Group(true, {F::Condition("Extraomschrijving", gfoContains, {"fiets"}),
                                                   F::Condition("EersteLevering", gfoLess, {QDate(2026, 4, 1)})})}));
  TGridFilterDialoog d;
  d.Prepare(&v, QString());
  d.resize(d.minimumSize());
  d.show();
  d.activateWindow();
  PumpEventsFor(300);
  EXPECT_EQ(d.size(), d.minimumSize());
  const QRect binnen = d.rect();
  for (QWidget* deel : {static_cast<QWidget*>(d.btnOK), static_cast<QWidget*>(d.btnAnnuleren)}) {
    ASSERT_TRUE(deel->isVisible());
    EXPECT_TRUE(binnen.contains(QRect(deel->mapTo(&d, QPoint()), deel->size()))) << deel->objectName().toStdString();
  }
  EXPECT_LT(d.btnOK->mapTo(&d, QPoint()).x() + d.btnOK->width(), d.btnAnnuleren->mapTo(&d, QPoint()).x() + 1);
  EXPECT_EQ(QApplication::focusWidget(), Waarde(d, "0"));
  for (QPushButton* knop : d.findChildren<QPushButton*>())
    EXPECT_FALSE(knop->isDefault() || knop->autoDefault()) << knop->text().toStdString();
  const QString map = QDir::cleanPath(QStringLiteral(BREVANTO_BUILD_BIN_DIR "/../screenshots"));
  QDir().mkpath(map);
  const QString platform = QGuiApplication::platformName();
  const QPixmap beeld = platform == QLatin1String("xcb") && d.screen() ? d.screen()->grabWindow(d.winId()) : d.grab();
  EXPECT_TRUE(beeld.save(map + QLatin1Char('/') + platform + QStringLiteral("-grid-filter-builder.png")));
  // Keys as the user presses them on the screen.
  Toets(&d, Qt::Key_Return);
  EXPECT_TRUE(d.isVisible());
  Toets(&d, Qt::Key_Escape);
  EXPECT_FALSE(d.isVisible());
  EXPECT_FALSE(d.Accepted());
}

TEST(GridFilterOpX, TheWindowOnARealXServerWithAWindowManager) {
  QString uitvoer;
  EXPECT_EQ(
      test::RunTestsOnXServer(QStringLiteral("Engines/GridFilter.TheWindowAtItsMinimumSizeAsShown/SQLite"), uitvoer), 0)
      << uitvoer.right(6000).toStdString();
  EXPECT_TRUE(uitvoer.contains(QStringLiteral("[  PASSED  ] 1 test"))) << uitvoer.right(3000).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Engines, GridFilter, ::testing::Values(deSQLite, dePostgreSQL), test::EngineName);
