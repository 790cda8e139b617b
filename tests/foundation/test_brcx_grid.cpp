// The grid's stored layouts on a real administration, on both engines: an
// employee rearranges a grid and finds it so when the window opens again, a
// colleague sees the designed layout and opens a shared profile, the one
// overwrite question per call, layout texts that are not ours, and the
// header menu.
#include "data/administrations/U_Inlogstatus.h"
#include "data/datamodule/MBTable.h"
#include "data/datamodule/U_DataMod_Ord.h"
#include "foundation/U_Internationaliseer.h"
#include "foundation/U_MessageDialog.h"
#include "foundation/U_brcxGrid.h"
#include "platform/db/U_DataSetModel.h"
#include "platform/db/U_DbSchema.h"
#include "platform/registry/U_UserStore.h"
#include "platform/ui/U_GridTableView.h"
#include "shell/mainwindow/U_Hoofdscherm.h"
#include "support/U_TestToetsen.h"
#include "support/core/U_ScriptedPresenter.h"
#include "support/core/U_TestAdministratie.h"
#include "support/core/U_TestDatabase.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QFile>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include <signal.h>

using namespace brevanto;

namespace {

// A window with one grid of two views, as a form of the program has them.
class TRasterVenster : public QDialog {
 public:
  explicit TRasterVenster(TDataSet* talen, TDataSet* shops, const QString& naam = "TestVenster") {
    setObjectName(naam);
    grid = new TbrcxGrid("Grid_Test", this);
    talenView = grid->AddView("View_Talen", talen);
    shopsView = grid->AddView("View_Shops", shops);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(grid);
    resize(600, 400);
    grid->Loaded();
  }
  TbrcxGrid* grid;
  TcxGridDBTableView* talenView;
  TcxGridDBTableView* shopsView;
};

class Raster : public ::testing::TestWithParam<tDbEngine> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(admin.Verbinden());
    admin.VersieActueel();
    if (GetParam() == dePostgreSQL)
      admin.NaarPostgres();
    ASSERT_TRUE(admin.DataMod().BestandenOpenen(false, false));
    Db().Execute("DELETE FROM Talen");
    for (const char* code : {"NL", "EN", "DE", "FR", "ES"})
      Db().Execute("INSERT INTO Talen (Code, Geselecteerd, Basis, Quindrataal) VALUES (?, ?, ?, ?)",
                   {TDbValue(QString::fromLatin1(code)), TDbValue(true), TDbValue(false),
                    TDbValue(QString::fromLatin1(code).toLower())});
    Db().Execute("INSERT INTO Catduplicates (Nummer, Naam) VALUES (1001, 'Noord')");
    talen = std::make_unique<TMBTable>(&admin.DataMod().EDBDatabase);
    talen->SetTableName("Talen");
    // A field the program computes: no sorting on it.
    talen->AddCalculatedField("Naam", ftString, 30);
    talen->OnCalcFields = [](TDataSet& ds) {
      ds.FieldByName("Naam").SetAsString(ds.FieldByName("Code").AsString() + "!");
    };
    talen->Open();
    shops = std::make_unique<TMBTable>(&admin.DataMod().EDBDatabase);
    shops->SetTableName("Catduplicates");
    shops->Open();
    hoofdscherm = std::make_unique<THoofdscherm>();
    LoggedInEmployeeNumber = 1;
  }
  void TearDown() override {
    LoggedInEmployeeNumber = 0;
    HuidigeTaal = QStringLiteral("N");
  }
  TDbConnection& Db() { return admin.DataMod().EDBDatabase.Connection(); }
  qint64 Rijen(const QString& waar = "1 = 1", const QList<TDbValue>& waarden = {}) {
    return Db().Execute("SELECT count(*) FROM settings_gridviews WHERE " + waar, waarden).Scalar().ToInt64();
  }
  std::unique_ptr<TRasterVenster> Venster() { return std::make_unique<TRasterVenster>(talen.get(), shops.get()); }

  test::TScriptedPresenterScope scope;
  test::TTestAdministratie admin;
  std::unique_ptr<TMBTable> talen, shops;
  std::unique_ptr<THoofdscherm> hoofdscherm;
};

// What the user changes on the languages view.
void Herschikken(TcxGridDBTableView& v) {
  QHeaderView* kop = v.horizontalHeader();
  kop->moveSection(kop->visualIndex(v.ColumnOfField("Quindrataal")), 0);
  v.SetColumnVisible("Basis", false);
  v.setColumnWidth(v.ColumnOfField("Code"), 177);
  v.SetColumnAlignment("Code", Qt::AlignRight);
  ASSERT_TRUE(v.SortBy("Code", true));
  v.ShowFooter = true;
}

// Field names as the engine spells them (PostgreSQL: lower case).
bool Zelfde(const QString& a, const QString& b) {
  return a.compare(b, Qt::CaseInsensitive) == 0;
}

void IsHerschikt(const TcxGridDBTableView& v) {
  EXPECT_TRUE(Zelfde(v.ColumnFields().first(), "Quindrataal"));
  EXPECT_FALSE(v.ColumnVisible("Basis"));
  EXPECT_EQ(v.columnWidth(v.ColumnOfField("Code")), 177);
  EXPECT_EQ(v.ColumnAlignment("Code"), Qt::AlignRight);
  EXPECT_TRUE(Zelfde(v.SortField(), "Code"));
  EXPECT_TRUE(v.SortDescending());
  EXPECT_TRUE(v.ShowFooter);
  // The engine sorted: the first row is the highest code.
  EXPECT_EQ(v.model()->data(v.model()->index(0, v.ColumnOfField("Code"))).toString(), QStringLiteral("NL"));
}

void IsOntworpen(const TcxGridDBTableView& v) {
  EXPECT_FALSE(Zelfde(v.ColumnFields().first(), "Quindrataal"));
  EXPECT_TRUE(v.ColumnVisible("Basis"));
  EXPECT_TRUE(v.SortField().isEmpty());
  EXPECT_FALSE(v.ShowFooter);
}

}  // namespace

TEST_P(Raster, AnEmployeeFindsHisArrangementAgainAndAColleagueTheDesignedOne) {
  {
    auto venster = Venster();
    IsOntworpen(*venster->talenView);
    Herschikken(*venster->talenView);
  }  // closing the window stores its grid
  EXPECT_EQ(Rijen(), 2) << "one private row per view";
  EXPECT_EQ(Rijen("private = ? AND userid = 1 AND form = 'TestVenster' AND grid = 'Grid_Test'"
                  " AND view = 'View_Talen' AND (profilename = '' OR profilename IS NULL)",
                  {TDbValue(true)}),
            1);
  {
    auto venster = Venster();
    IsHerschikt(*venster->talenView);
    EXPECT_NE(venster->talenView->Tag, 0) << "the row's id";
  }
  EXPECT_EQ(Rijen(), 2) << "the same rows again, no new ones";
  EXPECT_TRUE(scope->Dialogs().isEmpty()) << "the own default is overwritten without a question";

  LoggedInEmployeeNumber = 2;
  {
    auto venster = Venster();
    IsOntworpen(*venster->talenView);
  }
  EXPECT_EQ(Rijen(), 4);
  LoggedInEmployeeNumber = 1;
  auto venster = Venster();
  IsHerschikt(*venster->talenView);
}

TEST_P(Raster, ASharedProfileIsOpenedByAColleagueAndOverwrittenAfterOneQuestion) {
  {
    auto venster = Venster();
    Herschikken(*venster->talenView);
    EXPECT_TRUE(venster->grid->StoreGridSettings(QString(), false, QString(), nullptr, "Mijn lijst!"));
    EXPECT_EQ(Rijen("profilename = 'Mijn lijst!'"), 2);
    venster->talenView->ResetLayout();
  }
  LoggedInEmployeeNumber = 2;
  auto venster = Venster();
  IsOntworpen(*venster->talenView);
  venster->grid->RestoreGridSettings(QString(), false, "Mijn lijst!");
  IsHerschikt(*venster->talenView);
  const qint64 id = Db().Execute("SELECT id FROM settings_gridviews WHERE profilename = ? AND view = ?",
                                 {TDbValue(QString("Mijn lijst!")), TDbValue(QString("View_Talen"))})
                        .Scalar()
                        .ToInt64();
  EXPECT_EQ(venster->talenView->Tag, id);

  // Storing the name again, even as private: one question for the whole
  // grid; "no" leaves both views' rows as they were.
  const QString voor =
      Db().Execute("SELECT gridviewconfig FROM settings_gridviews WHERE id = ?", {TDbValue(id)}).Scalar().ToText();
  venster->talenView->SetColumnVisible("Code", false);
  scope->AnswerButton(101);  // "&Nee"
  EXPECT_FALSE(venster->grid->StoreGridSettings(QString(), true, QString(), nullptr, "Mijn lijst!"));
  EXPECT_EQ(scope->MessageNumbers(), QStringList({"31220"}));
  EXPECT_EQ(
      Db().Execute("SELECT gridviewconfig FROM settings_gridviews WHERE id = ?", {TDbValue(id)}).Scalar().ToText(),
      voor);
  scope->AnswerButton(100);  // "&Ja"
  EXPECT_TRUE(venster->grid->StoreGridSettings(QString(), true, QString(), nullptr, "Mijn lijst!"));
  EXPECT_EQ(scope->MessageNumbers(), QStringList({"31220", "31220"})) << "asked once for both views";
  EXPECT_EQ(Rijen("profilename = 'Mijn lijst!'"), 2) << "overwritten, not added";
  EXPECT_EQ(Rijen("profilename = 'Mijn lijst!' AND private = ?", {TDbValue(true)}), 0) << "a shared row stays shared";
}

TEST_P(Raster, AnotherEmployeesPrivateProfileIsNeverFoundOrOverwritten) {
  {
    auto venster = Venster();
    Herschikken(*venster->talenView);
    EXPECT_TRUE(venster->grid->StoreGridSettings(QString(), true, QString(), nullptr, "Eigen"));
  }
  LoggedInEmployeeNumber = 2;
  auto venster = Venster();
  venster->grid->RestoreGridSettings(QString(), true, "Eigen");
  IsOntworpen(*venster->talenView);
  EXPECT_TRUE(venster->grid->StoreGridSettings(QString(), true, QString(), nullptr, "Eigen"));
  EXPECT_TRUE(scope->Dialogs().isEmpty()) << "nothing of this employee's was found";
  EXPECT_EQ(Rijen("profilename = 'Eigen'"), 4);
}

TEST_P(Raster, NothingIsStoredWithoutTheMainWindowOrWhileItCloses) {
  auto venster = Venster();
  Herschikken(*venster->talenView);
  hoofdscherm->ClosingForm = true;
  EXPECT_FALSE(venster->grid->StoreGridSettings(QString(), true, QString(), nullptr, QString()));
  hoofdscherm->ClosingForm = false;
  hoofdscherm.reset();
  EXPECT_FALSE(venster->grid->StoreGridSettings(QString(), true, QString(), nullptr, QString()));
  venster.reset();  // nor when the window closes
  EXPECT_EQ(Rijen(), 0);
}

TEST_P(Raster, LayoutTextsThatAreNotOursLeaveTheViewAsItWas) {
  const QString tienMB = QString(10 * 1024 * 1024, QLatin1Char('x'));
  const struct {
    const char* wat;
    QString tekst;
    bool toegepast;
  } gevallen[] = {
      {"the old grid library's ini text", "[View_Talen]\r\nVersion=1\r\nColumn0=Code", false},
      {"truncated", R"({"kind":"brevanto-gridview","version":1,"columns":[{"field":"Quindrataal")", false},
      {"10 MB", tienMB, false},
      {"another kind", R"({"kind":"other","version":1,"columns":[]})", false},
      {"a newer version", R"({"kind":"brevanto-gridview","version":99,"columns":[]})", false},
      {"empty", "", false},
      {"binary", QString::fromLatin1(QByteArray("\x01\x02\xff{", 4)), false},
      // Ours, with fields that are missing, computed or SQL, and values of the
      // wrong type: what can be used is, the rest dropped.
      {"ours with bad parts",
       R"({"kind":"brevanto-gridview","version":1,"unknown":5,)"
       R"("columns":[{"field":"Bestaat niet","width":50},{"field":"Code; DROP TABLE Talen","visible":false},)"
       R"({"field":"Quindrataal","width":"breed","visible":"nee","align":7}],)"
       R"("sort":[{"field":"Naam","desc":true}],"switches":{"footer":"ja","filterRow":true}})",
       true},
  };
  for (const auto& g : gevallen) {
    SCOPED_TRACE(g.wat);
    hoofdscherm->ClosingForm = false;
    Db().Execute("DELETE FROM settings_gridviews");
    Db().Execute(
        "INSERT INTO settings_gridviews (form, grid, view, private, userid, profilename, gridviewconfig) "
        "VALUES ('TestVenster', 'Grid_Test', 'View_Talen', ?, 1, '', ?)",
        {TDbValue(true), TDbValue(g.tekst)});
    auto venster = Venster();
    TcxGridDBTableView& v = *venster->talenView;
    EXPECT_TRUE(v.SortField().isEmpty()) << "a computed field is never sorted on";
    EXPECT_TRUE(v.ColumnVisible("Code"));
    EXPECT_FALSE(v.ShowFooter);
    EXPECT_EQ(v.ShowFilterRow, g.toegepast);
    EXPECT_EQ(Zelfde(v.ColumnFields().first(), "Quindrataal"), g.toegepast);
    EXPECT_EQ(v.Tag != 0, g.toegepast);
    EXPECT_TRUE(Db().Execute("SELECT count(*) FROM Talen").Scalar().ToInt64() == 5);
    venster->grid->RestoreDefaultViews();
    IsOntworpen(v);
    hoofdscherm->ClosingForm = true;  // this case's row stays as read
  }
  hoofdscherm->ClosingForm = false;
}

TEST_P(Raster, TheDataModuleStoresEveryGridOfAWindowAndRestoresThem) {
  TbrcxGrid* tweede = nullptr;
  {
    auto venster = Venster();
    tweede = new TbrcxGrid("Grid_Tweede", venster.get());
    TcxGridDBTableView* v = tweede->AddView("View_Talen", talen.get());
    tweede->Loaded();
    Herschikken(*venster->talenView);
    v->SetColumnVisible("Code", false);
    admin.DataMod().StoreGridSettings(venster.get());
    EXPECT_EQ(Rijen(), 3);
    hoofdscherm->ClosingForm = true;  // the destructors store nothing more
  }
  hoofdscherm->ClosingForm = false;
  auto venster = Venster();
  venster->talenView->ResetLayout();
  tweede = new TbrcxGrid("Grid_Tweede", venster.get());
  TcxGridDBTableView* v = tweede->AddView("View_Talen", talen.get());
  admin.DataMod().RestoreGridSettings(venster.get());
  IsHerschikt(*venster->talenView);
  EXPECT_FALSE(v->ColumnVisible("Code")) << "same view name, another grid: its own row";

  // An import writes the given text into one view only.
  const QString tekst = v->StoreLayout();
  EXPECT_TRUE(venster->grid->StoreGridSettings(QString(), false, tekst, venster->shopsView, "Uit bestand"));
  EXPECT_EQ(Rijen("profilename = 'Uit bestand' AND view = 'View_Shops'"), 1);
  EXPECT_EQ(Rijen("profilename = 'Uit bestand'"), 1);
}

// A grid's layout is stored whole or not at all: a save that stops at its
// second view leaves every view as the previous save stored it, so a shared
// profile never mixes two arrangements.
TEST_P(Raster, ASaveStoppedAtItsSecondViewLeavesThePreviousSaveWhole) {
  auto venster = Venster();
  ASSERT_TRUE(venster->grid->StoreGridSettings(QString(), false, QString(), nullptr, "Gedeeld"));
  const auto Opgeslagen = [&] {
    QStringList teksten;
    for (const char* view : {"View_Talen", "View_Shops"})
      teksten << Db().Execute(
                         "SELECT gridviewconfig FROM settings_gridviews WHERE profilename = 'Gedeeld' AND view = ?",
                         {TDbValue(QString::fromLatin1(view))})
                     .Scalar()
                     .ToText();
    return teksten;
  };
  const QStringList vorige = Opgeslagen();
  ASSERT_FALSE(vorige[0].isEmpty());
  Herschikken(*venster->talenView);
  venster->shopsView->SetColumnVisible("Naam", false);
  // The stop comes while the second view's row is written.
  int schrijfacties = 0;
  Db().SetStatementHook([&](const QString& sql, const TDbResult&) {
    if (sql.contains(QLatin1String("gridviewconfig")) && !sql.trimmed().startsWith(QLatin1String("SELECT")) &&
        ++schrijfacties == 2)
      throw std::runtime_error("stopped midway");
  });
  scope->AnswerButton(100);  // overwrite the profile
  EXPECT_THROW(venster->grid->StoreGridSettings(QString(), false, QString(), nullptr, "Gedeeld"), std::runtime_error);
  Db().SetStatementHook({});
  EXPECT_EQ(schrijfacties, 2);
  EXPECT_FALSE(Db().InCallerTransaction());
  EXPECT_EQ(Opgeslagen(), vorige) << "neither view of the stopped save was kept";
  // The next save stores both.
  scope->AnswerButton(100);
  ASSERT_TRUE(venster->grid->StoreGridSettings(QString(), false, QString(), nullptr, "Gedeeld"));
  const QStringList nu = Opgeslagen();
  EXPECT_NE(nu[0], vorige[0]);
  EXPECT_NE(nu[1], vorige[1]);
  EXPECT_EQ(Rijen("profilename = 'Gedeeld'"), 2);
}

// The same with the process killed: a second process stores a rearranged
// grid and is killed (SIGKILL) while its second view's row is written;
// the administration, opened again, has the previous save whole.
class RasterGedood : public Raster {};

TEST_P(RasterGedood, ASaveKilledAtItsSecondViewLeavesThePreviousSaveWhole) {
  {
    auto venster = Venster();
    ASSERT_TRUE(venster->grid->StoreGridSettings(QString(), false, QString(), nullptr, "Gedeeld"));
    hoofdscherm->ClosingForm = true;
  }
  hoofdscherm->ClosingForm = false;
  const auto Teksten = [&] {
    QStringList teksten;
    for (const auto& rij :
         Db().Execute("SELECT gridviewconfig FROM settings_gridviews WHERE profilename = 'Gedeeld' ORDER BY view").rows)
      teksten << rij.front().ToText();
    return teksten;
  };
  const QStringList voor = Teksten();
  ASSERT_EQ(voor.size(), 2);

  QProcess kind;
  QProcessEnvironment omgeving = QProcessEnvironment::systemEnvironment();
  omgeving.insert(QStringLiteral("BR_GRID_KILL_FOLDER"), admin.Folder());
  kind.setProcessEnvironment(omgeving);
  kind.setProcessChannelMode(QProcess::MergedChannels);
  kind.start(QCoreApplication::applicationFilePath(),
             {QStringLiteral("--gtest_also_run_disabled_tests"),
              QStringLiteral("--gtest_filter=RasterKind.DISABLED_StoresUntilItIsKilled")});
  ASSERT_TRUE(kind.waitForFinished(120000)) << kind.readAll().toStdString();
  const QByteArray uitvoer = kind.readAll();
  ASSERT_EQ(kind.exitStatus(), QProcess::CrashExit) << uitvoer.toStdString();
  ASSERT_TRUE(QFile::exists(admin.Folder() + QStringLiteral("/grid-kill-reached"))) << uitvoer.toStdString();

  // Opened again through the program's road: both views as before.
  admin.Herstarten(false);
  ASSERT_TRUE(admin.Verbinden());
  ASSERT_TRUE(admin.DataMod().BestandenOpenen(false, false));
  EXPECT_EQ(Teksten(), voor) << "neither view of the killed save was kept";
}

INSTANTIATE_TEST_SUITE_P(SQLite, RasterGedood, ::testing::Values(deSQLite), test::EngineName);

// The second process of the test above: only run by it.
TEST(RasterKind, DISABLED_StoresUntilItIsKilled) {
  const QString map = qEnvironmentVariable("BR_GRID_KILL_FOLDER");
  ASSERT_FALSE(map.isEmpty());
  test::TScriptedPresenterScope scope;
  test::TTestAdministratie admin(false, map);
  ASSERT_TRUE(admin.Verbinden());
  ASSERT_TRUE(admin.DataMod().BestandenOpenen(false, false));
  TMBTable talen(&admin.DataMod().EDBDatabase);
  talen.SetTableName("Talen");
  talen.AddCalculatedField("Naam", ftString, 30);
  talen.OnCalcFields = [](TDataSet& ds) {
    ds.FieldByName("Naam").SetAsString(ds.FieldByName("Code").AsString() + "!");
  };
  talen.Open();
  TMBTable shops(&admin.DataMod().EDBDatabase);
  shops.SetTableName("Catduplicates");
  shops.Open();
  THoofdscherm hoofdscherm;
  LoggedInEmployeeNumber = 1;
  TRasterVenster venster(&talen, &shops);
  Herschikken(*venster.talenView);
  venster.shopsView->SetColumnVisible("Naam", false);
  TDbConnection& db = admin.DataMod().EDBDatabase.Connection();
  int schrijfacties = 0;
  db.SetStatementHook([&](const QString& sql, const TDbResult&) {
    if (sql.contains(QLatin1String("gridviewconfig")) && !sql.trimmed().startsWith(QLatin1String("SELECT")) &&
        ++schrijfacties == 2) {
      QFile teken(map + QStringLiteral("/grid-kill-reached"));
      teken.open(QIODevice::WriteOnly);
      teken.close();
      ::raise(SIGKILL);
    }
  });
  scope->AnswerButton(100);
  venster.grid->StoreGridSettings(QString(), false, QString(), nullptr, "Gedeeld");
  ADD_FAILURE() << "the save wrote nothing";
}

// A layout an older version kept in the per-user store is used when the
// database has no row for the employee, only without a profile name, and
// that store is never written: the layout goes to the database.
TEST_P(Raster, AnOldPerUserLayoutIsReadWhenTheDatabaseHasNoneAndNeverWritten) {
  QString tekst;
  {
    auto venster = Venster();
    Herschikken(*venster->talenView);
    tekst = venster->talenView->StoreLayout();
    hoofdscherm->ClosingForm = true;  // nothing in the database
  }
  hoofdscherm->ClosingForm = false;
  ASSERT_EQ(Rijen(), 0);
  TUserStore& store = TUserStore::Root(tStoreRoot::srCurrentUser);
  const QString sleutel = "Software\\brevanto\\br6\\gridview\\TestVenster\\Grid_Test\\View_Talen";
  ASSERT_TRUE(store.WriteText(sleutel, QString(), tekst));
  {
    auto venster = Venster();
    EXPECT_EQ(venster->grid->LegacyLayoutKey(*venster->talenView, QString()), sleutel);
    IsHerschikt(*venster->talenView);
    EXPECT_EQ(venster->talenView->Tag, 0) << "no row of the database";
    // A profile is never looked for there.
    venster->talenView->ResetLayout();
    venster->grid->RestoreGridSettings(QString(), true, "Elders");
    IsOntworpen(*venster->talenView);
    venster->talenView->SetColumnVisible("Code", false);
  }  // closing stores into the database only
  EXPECT_EQ(Rijen("view = 'View_Talen'"), 1);
  EXPECT_EQ(store.ReadText(sleutel, QString()), std::optional<QString>(tekst));
  {
    auto venster = Venster();
    EXPECT_FALSE(venster->talenView->ColumnVisible("Code")) << "the database's row comes before the old layout";
    hoofdscherm->ClosingForm = true;
  }
  hoofdscherm->ClosingForm = false;
  // The old grid library's own text is not a layout of ours: passed over.
  Db().Execute("DELETE FROM settings_gridviews");
  ASSERT_TRUE(store.WriteText(sleutel, QString(), "[View_Talen]\r\nVersion=1\r\nColumn0=Code"));
  {
    auto venster = Venster();
    IsOntworpen(*venster->talenView);
    hoofdscherm->ClosingForm = true;
  }
  hoofdscherm->ClosingForm = false;
  store.DeleteKey("Software\\brevanto\\br6\\gridview");
}

// A dataset that the window closes and opens again, or that changes shape
// (a report's), keeps the columns as the user arranged them, by field name;
// while it is closed the view still stores them; clearing the columns drops
// those of fields that went. A dataset that goes before its grid leaves a
// layout that is stored whole.
TEST_P(Raster, ColumnsKeepTheirArrangementWhileTheDatasetClosesOrChangesShape) {
  const auto maak = [this](const char* velden) {
    Db().CreateTable(
        TDbSchema::Parse(QStringLiteral("TABLE Rapport\n Nummer INTEGER\n Naam VARCHAR(20)\n%1 KEY Nummer\n")
                             .arg(QString::fromLatin1(velden)))
            .Tables()
            .first());
  };
  maak(" Oud VARCHAR(20)\n");
  Db().Execute("INSERT INTO Rapport (Nummer, Naam, Oud) VALUES (1, 'een', 'x')");
  auto rapport = std::make_unique<TMBTable>(&admin.DataMod().EDBDatabase);
  rapport->SetTableName("Rapport");
  rapport->Open();
  QDialog venster;
  venster.setObjectName("RapportVenster");
  auto* grid = new TbrcxGrid("Grid_Rapport", &venster);
  TcxGridDBTableView* v = grid->AddView("View_Rapport", rapport.get());
  (new QVBoxLayout(&venster))->addWidget(grid);
  grid->Loaded();
  ASSERT_EQ(v->ColumnFields().size(), 3);
  QHeaderView* kop = v->horizontalHeader();
  kop->moveSection(kop->visualIndex(v->ColumnOfField("Oud")), 0);
  v->SetColumnVisible("Naam", false);
  v->setColumnWidth(v->ColumnOfField("Nummer"), 133);
  v->SetColumnAlignment("Nummer", Qt::AlignRight);
  ASSERT_TRUE(v->SetSummary("Nummer", TDataSet::agCount));
  const auto isGeschikt = [&] {
    EXPECT_TRUE(Zelfde(v->ColumnFields().first(), "Oud"));
    EXPECT_FALSE(v->ColumnVisible("Naam"));
    EXPECT_EQ(v->columnWidth(v->ColumnOfField("Nummer")), 133);
    EXPECT_EQ(v->ColumnAlignment("Nummer"), Qt::AlignRight);
  };
  const QString ontwerp = v->StoreLayout();

  rapport->Close();
  EXPECT_EQ(v->StoreLayout(), ontwerp) << "closed, the view stores the columns it had";
  rapport->Open();
  isGeschikt();

  // Another shape: the columns of fields that are there again keep theirs.
  rapport->Close();
  Db().DropTable("Rapport");
  maak(" Nieuw INTEGER\n");
  Db().Execute("INSERT INTO Rapport (Nummer, Naam, Nieuw) VALUES (1, 'een', 7)");
  rapport->Open();
  grid->ClearGridColumns();
  QStringList velden;
  for (const QString& veld : v->ColumnFields())
    velden << veld.toLower();
  EXPECT_EQ(velden, QStringList({"nummer", "naam", "nieuw"}));
  EXPECT_EQ(v->ColumnOfField("Oud"), -1);
  EXPECT_FALSE(v->ColumnVisible("Naam"));
  EXPECT_TRUE(v->ColumnVisible("Nieuw"));
  EXPECT_EQ(v->columnWidth(v->ColumnOfField("Nummer")), 133);
  EXPECT_EQ(v->model()->data(v->model()->index(0, v->ColumnOfField("Nieuw"))).toInt(), 7);

  // The dataset goes first, then the window closes: its layout is stored.
  const QString laatst = v->StoreLayout();
  rapport.reset();
  EXPECT_EQ(v->StoreLayout(), laatst);
  EXPECT_EQ(v->DataSet(), nullptr);
  delete grid;
  const QString opgeslagen =
      Db().Execute("SELECT gridviewconfig FROM settings_gridviews WHERE form = 'RapportVenster'").Scalar().ToText();
  EXPECT_EQ(opgeslagen, laatst);
  EXPECT_TRUE(opgeslagen.contains("\"count\"")) << opgeslagen.toStdString();
  Db().DropTable("Rapport");
}

TEST_P(Raster, AListBoundOnlyWhileItsPageShowsKeepsItsLayoutAndNeverStoresOneWithoutColumns) {
  // A window whose list is bound only while its page shows, as the main
  // window's pages do: made and restored without a dataset.
  const auto venster = [] {
    auto v = std::make_unique<QDialog>();
    v->setObjectName("PaginaVenster");
    auto* grid = new TbrcxGrid("Grid_Pagina", v.get());
    grid->AddView("View_Pagina", nullptr);
    (new QVBoxLayout(v.get()))->addWidget(grid);
    grid->Loaded();
    return v;
  };
  const auto view = [](QDialog& v) { return v.findChild<TbrcxGrid*>()->Views().first(); };
  const auto opgeslagen = [this] {
    return Db().Execute("SELECT gridviewconfig FROM settings_gridviews WHERE form = 'PaginaVenster'").Scalar().ToText();
  };
  {
    auto v = venster();
    EXPECT_FALSE(view(*v)->HasColumnLayout());
  }  // closed without its page ever shown
  EXPECT_EQ(Rijen("form = 'PaginaVenster'"), 0) << "a list that never had columns stores no layout";

  {
    auto v = venster();
    TcxGridDBTableView& t = *view(*v);
    t.SetDataSet(talen.get());  // the page shows
    Herschikken(t);
    t.SetDataSet(nullptr);  // another page shows
    EXPECT_TRUE(t.ColumnFields().isEmpty());
    t.SetDataSet(talen.get());  // back on the page
    IsHerschikt(t);
    t.SetDataSet(nullptr);
  }  // closed while another page shows
  ASSERT_TRUE(TcxGridDBTableView::LayoutNamesColumns(opgeslagen())) << opgeslagen().toStdString();

  {
    auto v = venster();  // the next run: restored before the page is bound
    TcxGridDBTableView& t = *view(*v);
    EXPECT_NE(t.Tag, 0);
    t.SetDataSet(talen.get());
    IsHerschikt(t);
    t.SetDataSet(nullptr);
  }
  ASSERT_TRUE(TcxGridDBTableView::LayoutNamesColumns(opgeslagen())) << "still the employee's layout";

  // A layout without columns, as an older version stored it from an unbound
  // list: ignored, the list shows as designed and the next store mends it.
  Db().Execute("UPDATE settings_gridviews SET gridviewconfig = ? WHERE form = 'PaginaVenster'",
               {TDbValue(QStringLiteral(R"({"kind":"brevanto-gridview","version":2,"columns":[],)"
                                        R"("switches":{"footer":true}})"))});
  {
    auto v = venster();
    TcxGridDBTableView& t = *view(*v);
    EXPECT_EQ(t.Tag, 0) << "the empty layout is not the view's profile";
    t.SetDataSet(talen.get());
    IsOntworpen(t);
    t.SetColumnVisible("Basis", false);
  }
  EXPECT_TRUE(TcxGridDBTableView::LayoutNamesColumns(opgeslagen()));
  EXPECT_EQ(Rijen("form = 'PaginaVenster'"), 1);
  auto v = venster();
  view(*v)->SetDataSet(talen.get());
  EXPECT_FALSE(view(*v)->ColumnVisible("Basis"));
  view(*v)->SetDataSet(nullptr);
}

TEST_P(Raster, CaptionsSpellFieldsAsTheSchemaOrTheStatementDoesAndShowWhole) {
  TMBTable handelingen(&admin.DataMod().EDBDatabase);
  handelingen.SetTableName("verkoophandelingen");  // spelled otherwise on purpose
  handelingen.Open();
  EXPECT_EQ(handelingen.FieldByName("nogbehandelen").FieldName(), "NogBehandelen");
  EXPECT_EQ(handelingen.FieldByName("REFERENTIENUMMER").FieldName(), "Referentienummer");
  // A table's column as the schema spells it, whatever the statement; a
  // name of the statement's own as the statement spells it.
  const TDbResult r = Db().Execute(
      "SELECT Nummer AS HandelingNr, referentienummer, NogBehandelen, count(*) AS AantalRegels "
      "FROM Verkoophandelingen WHERE nummer = -1 GROUP BY Nummer, referentienummer, NogBehandelen");
  ASSERT_EQ(r.columns.size(), 4);
  EXPECT_EQ(r.columns[0].name, "HandelingNr");
  EXPECT_EQ(r.columns[1].name, "Referentienummer");
  EXPECT_EQ(r.columns[2].name, "NogBehandelen");
  EXPECT_EQ(r.columns[3].name, "AantalRegels");
  const TDbResult alles = Db().Execute("SELECT * FROM Talen WHERE Code = 'xx'");
  QStringList namen;
  for (const auto& c : alles.columns)
    namen << c.name;
  EXPECT_TRUE(namen.contains("Quindrataal")) << namen.join(",").toStdString();
  EXPECT_TRUE(namen.contains("Geselecteerd")) << namen.join(",").toStdString();

  QDialog venster;
  venster.setObjectName("BijschriftVenster");
  auto* grid = new TbrcxGrid("Grid_Bijschrift", &venster);
  TcxGridDBTableView* v = grid->AddView("View_Bijschrift", &handelingen);
  (new QVBoxLayout(&venster))->addWidget(grid);
  grid->Loaded();
  v->SetColumnCaption("Nummer", "Nummer van de verkoophandeling");  // a caption of the window's own
  venster.resize(900, 400);
  venster.show();
  QHeaderView* kop = v->horizontalHeader();
  const auto bijschrift = [&](const char* veld) {
    return v->model()->headerData(v->ColumnOfField(veld), Qt::Horizontal).toString();
  };
  EXPECT_EQ(bijschrift("NogBehandelen"), "NogBehandelen");
  EXPECT_EQ(bijschrift("Referentienummer"), "Referentienummer");
  EXPECT_EQ(bijschrift("Nummer"), "Nummer van de verkoophandeling");
  for (const char* veld : {"NogBehandelen", "Referentienummer", "Nummer"}) {
    const int c = v->ColumnOfField(veld);
    const int tekst = kop->fontMetrics().horizontalAdvance(bijschrift(veld));
    EXPECT_GE(kop->sectionSize(c), tekst) << veld << ": the caption shows whole";
    EXPECT_GE(kop->sectionSize(c), kop->sectionSizeHint(c)) << veld;
  }
  // A width the employee chose stays, also narrower than the caption.
  kop->resizeSection(v->ColumnOfField("Referentienummer"), 30);
  handelingen.Close();
  handelingen.Open();
  EXPECT_EQ(kop->sectionSize(v->ColumnOfField("Referentienummer")), 30);
  venster.hide();
  hoofdscherm->ClosingForm = true;  // nothing of this window stays stored
}

TEST_P(Raster, TheHeaderMenuHasTheProgramsEntriesInTheInterfaceLanguage) {
  HuidigeTaal = QStringLiteral("E");
  auto venster = Venster();
  TcxGridDBTableView& v = *venster->talenView;
  std::unique_ptr<QMenu> menu(venster->grid->MakeHeaderMenu(&v, v.ColumnOfField("Code")));
  QStringList teksten;
  int scheidingen = 0;
  for (QAction* a : menu->actions()) {
    if (a->isSeparator())
      ++scheidingen;
    else
      teksten << a->text();
  }
  ASSERT_EQ(teksten.size(), 19);
  EXPECT_EQ(scheidingen, 10);
  EXPECT_EQ(teksten.at(0), QStringLiteral("Search"));
  EXPECT_EQ(teksten.at(9), QStringLiteral("Delete colomn"));
  EXPECT_EQ(teksten.at(18), QStringLiteral("Export to excel"));
  const auto actie = [&](const QString& tekst) {
    for (QAction* a : menu->actions())
      if (a->text() == tekst)
        return a;
    return static_cast<QAction*>(nullptr);
  };
  ASSERT_TRUE(actie("Sort descending")->isEnabled());
  EXPECT_EQ(actie("Sort descending")->data().toInt(), 1);
  EXPECT_EQ(actie("Align centre")->data().toInt(), 2);
  EXPECT_FALSE(actie("Disable sorting")->isEnabled());
  actie("Sort descending")->trigger();
  EXPECT_TRUE(Zelfde(v.SortField(), "Code"));
  actie("Align right")->trigger();
  EXPECT_EQ(v.ColumnAlignment("Code"), Qt::AlignRight);
  actie("Delete colomn")->trigger();
  EXPECT_FALSE(v.ColumnVisible("Code"));

  // A computed column offers no sorting.
  std::unique_ptr<QMenu> berekend(venster->grid->MakeHeaderMenu(&v, v.ColumnOfField("Naam")));
  for (QAction* a : berekend->actions()) {
    if (a->text().startsWith("Sort")) {
      EXPECT_FALSE(a->isEnabled());
    }
  }
  HuidigeTaal = QStringLiteral("F");
  std::unique_ptr<QMenu> frans(venster->grid->MakeHeaderMenu(&v, 0));
  EXPECT_EQ(frans->actions().first()->text(), QStringLiteral("Recherche"));
}

INSTANTIATE_TEST_SUITE_P(Engines, Raster, ::testing::Values(deSQLite, dePostgreSQL), test::EngineName);

using test::Toets;

TEST_P(Raster, TypingEditsACellLeavingTheRowPostsAndEscCancels) {
  auto venster = Venster();
  venster->show();
  TcxGridDBTableView& v = *venster->talenView;
  const int kolom = v.ColumnOfField("Quindrataal");
  EXPECT_FALSE(v.model()->flags(v.model()->index(0, kolom)) & Qt::ItemIsEditable) << "editing is off by default";
  v.Editing = true;
  EXPECT_TRUE(v.model()->flags(v.model()->index(0, kolom)) & Qt::ItemIsEditable);
  EXPECT_FALSE(v.model()->flags(v.model()->index(0, v.ColumnOfField("Naam"))) & Qt::ItemIsEditable)
      << "a computed field is never edited";
  v.SetColumnReadOnly("Basis", true);
  EXPECT_FALSE(v.model()->flags(v.model()->index(0, v.ColumnOfField("Basis"))) & Qt::ItemIsEditable);

  // Row 0 edited through the model as the cell editor commits it, then the
  // user moves on: the row is posted.
  v.setCurrentIndex(v.model()->index(0, kolom));
  const QString code = v.model()->data(v.model()->index(0, v.ColumnOfField("Code"))).toString();
  ASSERT_TRUE(v.model()->setData(v.model()->index(0, kolom), QStringLiteral("nieuw")));
  EXPECT_EQ(talen->State(), dsEdit);
  v.setCurrentIndex(v.model()->index(1, kolom));
  EXPECT_EQ(talen->State(), dsBrowse);
  EXPECT_EQ(Db().Execute("SELECT Quindrataal FROM Talen WHERE Code = ?", {TDbValue(code)}).Scalar().ToText(),
            QStringLiteral("nieuw"));

  // Esc (outside the cell editor) gives the row back as stored.
  ASSERT_TRUE(v.model()->setData(v.model()->index(1, kolom), QStringLiteral("weg")));
  Toets(&v, Qt::Key_Escape);
  EXPECT_EQ(talen->State(), dsBrowse);
  EXPECT_NE(v.model()->data(v.model()->index(1, kolom)).toString(), QStringLiteral("weg"));

  // Deleting only where allowed, through the dataset.
  const qint64 voor = Db().Execute("SELECT count(*) FROM Talen").Scalar().ToInt64();
  Toets(&v, Qt::Key_Delete, Qt::ControlModifier);
  EXPECT_EQ(Db().Execute("SELECT count(*) FROM Talen").Scalar().ToInt64(), voor);
  v.AllowDelete = true;
  Toets(&v, Qt::Key_Delete, Qt::ControlModifier);
  EXPECT_EQ(Db().Execute("SELECT count(*) FROM Talen").Scalar().ToInt64(), voor - 1);
}

// A Boolean field shows as a check box without a text; where cells are
// edited, ticking it edits the row, which leaving the row posts.
TEST_P(Raster, BooleanColumnsShowAsCheckBoxesThatAnEditedGridTicks) {
  auto venster = Venster();
  venster->show();
  TcxGridDBTableView& v = *venster->talenView;
  QAbstractItemModel* m = v.model();
  const QModelIndex cel = m->index(0, v.ColumnOfField("Basis"));
  const QString code = m->data(m->index(0, v.ColumnOfField("Code"))).toString();
  EXPECT_EQ(m->data(cel, Qt::CheckStateRole).toInt(), Qt::Unchecked);
  EXPECT_EQ(m->data(m->index(0, v.ColumnOfField("Geselecteerd")), Qt::CheckStateRole).toInt(), Qt::Checked);
  EXPECT_FALSE(m->data(cel, Qt::DisplayRole).isValid()) << "no text beside the box";
  EXPECT_FALSE(m->flags(cel) & Qt::ItemIsUserCheckable) << "not ticked where cells are not edited";
  EXPECT_FALSE(m->setData(cel, Qt::Checked, Qt::CheckStateRole));
  v.Editing = true;
  EXPECT_TRUE(m->flags(cel) & Qt::ItemIsUserCheckable);
  v.setCurrentIndex(cel);
  ASSERT_TRUE(m->setData(cel, Qt::Checked, Qt::CheckStateRole));
  EXPECT_EQ(talen->State(), dsEdit);
  v.setCurrentIndex(m->index(1, cel.column()));
  EXPECT_EQ(talen->State(), dsBrowse);
  EXPECT_TRUE(Db().Execute("SELECT Basis FROM Talen WHERE Code = ?", {TDbValue(code)}).Scalar().ToBool());
  EXPECT_EQ(m->data(m->index(0, cel.column()), Qt::CheckStateRole).toInt(), Qt::Checked);
}

TEST_P(Raster, EnterOrEscInACellEditorEndsTheEditNotTheWindow) {
  for (const int toets : {int(Qt::Key_Return), int(Qt::Key_Escape)}) {
    auto venster = Venster();
    auto* ok = new QPushButton("A&ccepteren", venster.get());
    ok->setDefault(true);
    QObject::connect(ok, &QPushButton::clicked, venster.get(), &QDialog::accept);
    venster->show();
    TcxGridDBTableView& v = *venster->talenView;
    v.Editing = true;
    const QModelIndex cel = v.model()->index(0, v.ColumnOfField("Quindrataal"));
    v.setCurrentIndex(cel);
    v.edit(cel);
    QApplication::processEvents();
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr);
    editor->setText("getypt");
    Toets(editor, toets);
    QApplication::processEvents();
    EXPECT_TRUE(venster->isVisible()) << "the key ended the edit only";
    EXPECT_NE(QApplication::focusWidget(), editor) << "the editor closed";
    EXPECT_EQ(v.model()->data(cel).toString() == QStringLiteral("getypt"), toets == Qt::Key_Return);
    talen->Cancel();
  }
}
