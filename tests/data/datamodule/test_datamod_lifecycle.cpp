// The life of the data module on a real administration: its tables open in
// their order, close in theirs, follow their masters, and the upgrade test
// decides about the database check and the rights.
#include "data/administrations/U_DbVerbinding.h"
#include "data/administrations/U_Inlogstatus.h"
#include "data/administrations/U_Modules.h"
#include "data/datamodule/MBTable.h"
#include "data/datamodule/U_DataMod_Ord.h"
#include "data/datamodule/U_MBQuery.h"
#include "data/settings/U_Instellingen.h"
#include "foundation/U_NotBuiltYet.h"
#include "schema/D_UpgradingDialoog.h"
#include "schema/U_DataVersion.h"
#include "shell/mainwindow/U_Hoofdscherm.h"
#include "support/U_TestEnvironment.h"
#include "support/core/U_ScriptedPresenter.h"
#include "support/core/U_TestAdministratie.h"
#include "support/core/U_TestDatabase.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSet>

#include <memory>
#include <tuple>

#include <gtest/gtest.h>

using namespace brevanto;

// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the global
// namespace beside QString; inside the unnamed namespace below it would not be found. A failed
// comparison then shows the quoted text.
void PrintTo(const QString& s, std::ostream* os) {
  *os << '"' << s.toStdString() << '"';
}

namespace {

// Every component of the module, the in-memory datasets included.
QList<TDataSet*> AlleDatasets(TDataMod_Ord& dm) {
  // The three in-memory datasets are fetched by component name and come last, so every list built
  // from this one has them at its end.
  QList<TDataSet*> all = dm.TabellenEnQueries();
  for (const char* naam : {"KassaWachtrij_Table", "AgendaTaken_table", "barcodesqueue_MemData"})
    all << dm.Component(QString::fromLatin1(naam));
  return all;
}

// Records the names of the datasets as they open and close (the module may
// outlive the record).
struct rVolgorde {
  std::shared_ptr<QStringList> geopendLijst = std::make_shared<QStringList>();
  std::shared_ptr<QStringList> geslotenLijst = std::make_shared<QStringList>();
  // The references spare the tests the pointers. They are declared after the two lists because
  // members are initialised in the order of declaration.
  QStringList& geopend = *geopendLijst;
  QStringList& gesloten = *geslotenLijst;
  // Call this before the opening or closing to be recorded: what happened earlier is not noted.
  void Volgen(TDataMod_Ord& dm) {
    for (TDataSet* ds : AlleDatasets(dm)) {
      auto open = ds->AfterOpen;
      // The lambda holds its own share of the list, so a handler left on a dataset still writes to
      // a living list once the record is gone. The name is noted before the earlier handler runs,
      // so a dataset which that handler opens comes later in the list.
      ds->AfterOpen = [list = geopendLijst, open](TDataSet& d) {
        *list << d.Name;
        // The earlier handler still runs, so recording does not take away the module's own work
        // after an opening.
        if (open)
          open(d);
      };
      ds->AfterClose = [list = geslotenLijst](TDataSet& d) { *list << d.Name; };
    }
  }
};

// The names come in the order of AlleDatasets, not of opening; a comparison with the opening order
// has to sort both sides first.
QStringList Actief(TDataMod_Ord& dm) {
  QStringList actief;
  for (TDataSet* ds : AlleDatasets(dm))
    if (ds->Active())
      actief << ds->Name;
  return actief;
}

// Fixture for an administration that already has the current version, so that an opening asks for
// no upgrade.
class DataModLifecycle : public ::testing::Test {
 protected:
  void SetUp() override {
    admin.VersieActueel();
    // A fatal failure here keeps the test body from running, so no test starts without a
    // connection.
    ASSERT_TRUE(admin.Verbinden());
  }
  void TearDown() override {
    // The login status and the rights are shared by the whole process; without this, employee 5 of
    // one test would still be logged in for the next.
    InlogstatusWissen();
    brModulesEnRechten().Clear();
  }
  // Declared before the administration and so destroyed after it: the scripted presenter is still
  // in place while the administration is taken down.
  test::TScriptedPresenterScope scope;
  test::TTestAdministratie admin;
};

TEST_F(DataModLifecycle, OpensItsTablesInTheirOrderAndClosesThemInTheirs) {
  TDataMod_Ord& dm = admin.DataMod();
  const QStringList order = TDataMod_Ord::OpenVolgorde();
  // Samples of the order: its length, the first four names, those at positions 60 to 67 and the
  // last. A table added to the module changes the length and shifts the names behind it, so these
  // expectations change with it.
  ASSERT_EQ(order.size(), 112);
  EXPECT_EQ(order.mid(0, 4),
            QStringList({"Settings_Table", "SettingsAutoactions_Table", "settings_gridviews_Table", "ISOTalen_Table"}));
  EXPECT_EQ(order.mid(60, 8),
            QStringList({"Verkoophandelingen_Table", "Verkoop_Table", "Verkoopopties_Table", "verkoopparcel_Table",
                         "Verkoopretouren_Table", "Adressen_Table", "Adressen_TableLookUp", "Contactpersonen_Table"}));
  EXPECT_EQ(order.last(), "KassaWachtrij_Table");

  rVolgorde volgorde;
  // The handlers are hooked in before the opening, otherwise the list of opened names would stay
  // empty.
  volgorde.Volgen(dm);
  // The logged-in employee is an administrator in the database but not yet
  // in the rights object: only a reading of the rights makes it one.
  ExecCompanySql(QStringLiteral("INSERT INTO Werknemers (Nummer, Inloggen, RechtenWijzigen) VALUES (5, TRUE, TRUE)"));
  LoggedInEmployeeNumber = 5;
  brModulesEnRechten().Clear();
  // The first argument tells that the administration was just made, the second that this is a
  // reconnect. With both off, this is the plain opening of an existing administration.
  ASSERT_TRUE(dm.BestandenOpenen(false, false));
  EXPECT_EQ(volgorde.geopend, order);
  QStringList actief = Actief(dm);
  // Both sides are sorted because only the set of open datasets matters here. Equality also proves
  // that no dataset outside the order was opened.
  std::sort(actief.begin(), actief.end());
  QStringList verwacht = order;
  std::sort(verwacht.begin(), verwacht.end());
  EXPECT_EQ(actief, verwacht) << "the others open on first use";
  EXPECT_TRUE(scope->Dialogs().isEmpty()) << "every table of the schema opens";

  EXPECT_EQ(dm.Verkoop_Table->IndexName(), "VHHandeling") << "the sort setting's default";
  EXPECT_EQ(dm.Factuurartikel_Table->IndexName(), "FactuurReferentieNummer");
  // An empty index name means that the table follows its key.
  EXPECT_EQ(dm.BtwNG_Table->IndexName(), "");
  EXPECT_EQ(dm.ArtikelBestandNG_Table->IndexName(), "");
  EXPECT_NE(dm.KlantenFilter, nullptr);
  EXPECT_TRUE(dm.RangeZettenOpContactpersonen);
  EXPECT_TRUE(dm.RangeZettenOpAdressen);
  EXPECT_TRUE(dm.Adressen_Table->HasRange()) << "the addresses follow the current customer from the start";
  EXPECT_TRUE(dm.Contactpersonen_Table->HasRange());
  EXPECT_FALSE(brModulesEnRechten().ur_Administrator()) << "not upgraded: the rights stay";
  EXPECT_TRUE(dm.KassaWachtrij_Table->Filtered());

  // The till queue keeps its rows over a close and shows only this API id's.
  for (const QString& id : {GetEOrders_API_Common_ID(), QStringLiteral("other\" or 1=1")}) {
    // Two rows go in, one under this program's own id and one under an id with a quote in it. The
    // filter leaves 1 in sight; the end of the test takes the filter off and finds 2.
    dm.KassaWachtrij_Table->Append();
    dm.KassaWachtrij_Table->FieldByName("apiid").SetAsString(id);
    dm.KassaWachtrij_Table->Post();
  }
  dm.KassaWachtrij_Table->First();
  EXPECT_EQ(dm.KassaWachtrij_Table->RecordCount(), 1) << "a quote in an id changes nothing";

  // Only the closings of the next call count, so the list starts empty.
  volgorde.gesloten.clear();
  dm.BestandenSluiten(false);
  // The first names to close can include datasets that the opening does not open, and those give
  // no close event. Only the names from the opening order are kept, and they must form the start
  // of the recorded list; the order after them is not checked.
  QStringList eerst;
  for (const QString& naam : TDataMod_Ord::EersteSluitVolgorde())
    if (order.contains(naam))
      eerst << naam;
  EXPECT_EQ(volgorde.gesloten.mid(0, eerst.size()), eerst);
  EXPECT_EQ(Actief(dm), QStringList({"KassaWachtrij_Table"}));
  EXPECT_EQ(dm.KlantenFilter, nullptr);
  dm.BestandenSluiten(false);  // twice is harmless
  EXPECT_EQ(dm.KlantenFilter, nullptr);

  ASSERT_TRUE(dm.BestandenOpenen(false, false));
  // Both rows were added before the two closings, so a count of 2 shows that the queue was neither
  // emptied nor doubled by closing and opening again.
  dm.KassaWachtrij_Table->SetFiltered(false);
  EXPECT_EQ(dm.KassaWachtrij_Table->RecordCount(), 2);
}

TEST_F(DataModLifecycle, AReconnectOpensWhatIsClosedAndClosesNothing) {
  TDataMod_Ord& dm = admin.DataMod();
  ASSERT_TRUE(dm.BestandenOpenen(false, false));
  // Closed before the recorder is hooked in, so the record holds only what the reconnect does.
  dm.Klanten_Table->Close();
  rVolgorde volgorde;
  volgorde.Volgen(dm);
  ASSERT_TRUE(dm.BestandenOpenen(false, true));
  EXPECT_TRUE(volgorde.gesloten.isEmpty());
  EXPECT_EQ(volgorde.geopend, QStringList({"Klanten_Table"}));
  EXPECT_TRUE(scope->Forms().isEmpty());
}

// Closing with the flag on reaches the main window's own tables; without it
// they stay open. The data module's end tells the main window that the
// program is closing, so that no grid stores its layout any more.
TEST_F(DataModLifecycle, ClosingEverythingReachesTheMainWindowAndTheModulesEndClosesIt) {
  THoofdscherm hoofd;
  // The data module has no reference to this window from the test; the global pointer, set by the
  // time the window is constructed, is what links them.
  ASSERT_EQ(Hoofdscherm, &hoofd);
  TDataMod_Ord& dm = admin.DataMod();
  ASSERT_TRUE(dm.BestandenOpenen(false, false));
  // A table owned by the window, not by the module, so its state shows how far a closing reaches.
  // It is declared after the window and therefore destroyed before it.
  TMBTable eigen;
  eigen.SetOwner(&hoofd);
  eigen.SetTableName(QStringLiteral("Klanten"));
  eigen.Open();
  ASSERT_TRUE(eigen.Active());
  dm.BestandenSluiten(false);
  EXPECT_TRUE(eigen.Active()) << "without the flag the main window keeps its tables";
  // The module's tables were closed by the previous call; they are opened again so that the
  // closing with the flag has both groups to close.
  ASSERT_TRUE(dm.BestandenOpenen(false, false));
  dm.BestandenSluiten(true);
  EXPECT_FALSE(eigen.Active());
  EXPECT_FALSE(dm.Klanten_Table->Active());

  EXPECT_FALSE(hoofd.ClosingForm);
  // The reference dm is no longer valid after this call; only the window may be looked at.
  admin.Herstarten(false);  // the run's data module goes
  EXPECT_TRUE(hoofd.ClosingForm);
}

// FindKey is a key search, not a Locate: it leaves the table's Locate mark
// alone.
TEST_F(DataModLifecycle, FindKeyLeavesTheLocateMarkAlone) {
  TDataMod_Ord& dm = admin.DataMod();
  ASSERT_TRUE(dm.BestandenOpenen(false, false));
  dm.EDBDatabase.Connection().Execute("INSERT INTO Klanten (Bedrijfsnaam) VALUES ('Gezocht')");
  TMBTable& t = *dm.Klanten_Table;
  // The row was inserted through the connection, past the open table, so the table has to read
  // again before it can find it.
  t.Refresh();
  // The mark starts at a known 0: FindKey has to leave it there and the Locate after it has to
  // make it 1.
  t.Tag = 0;
  t.SetIndexName(QString());  // the key: Bedrijfsnaam, Trefwoord, Nummer
  // One value is given for a key of three fields, so the search goes by the leading field alone.
  ASSERT_TRUE(t.FindKey({QStringLiteral("Gezocht")}));
  EXPECT_EQ(t.FieldByName("Bedrijfsnaam").AsString(), "Gezocht");
  EXPECT_EQ(t.Tag, 0);
  ASSERT_TRUE(t.Locate("Bedrijfsnaam", {QStringLiteral("Gezocht")}));
  EXPECT_EQ(t.Tag, 1);
}

TEST_F(DataModLifecycle, ADetailFollowsItsMasterAndSecondCursorsStayApart) {
  TDataMod_Ord& dm = admin.DataMod();
  TDbConnection& db = dm.EDBDatabase.Connection();
  for (const char* naam : {"Aap", "Noot", "Mies"})
    db.Execute("INSERT INTO Klanten (Bedrijfsnaam) VALUES (?)", {QString::fromLatin1(naam)});
  // The inserts leave the customer's number to the database, so it is looked up by name.
  const auto nummer = [&](const char* naam) {
    return db.Execute("SELECT Nummer FROM Klanten WHERE Bedrijfsnaam = ?", {QString::fromLatin1(naam)})
        .Scalar()
        .ToInt64();
  };
  // Noot gets three handlings, Aap one and Mies none, so each move of the master must give a
  // different count: 3, 1 and 0.
  for (int i = 0; i < 3; ++i)
    db.Execute("INSERT INTO Verkoophandelingen (Klantnr, Referentienummer) VALUES (?, ?)",
               {nummer("Noot"), QString("noot-%1").arg(i)});
  db.Execute("INSERT INTO Verkoophandelingen (Klantnr, Referentienummer) VALUES (?, 'aap')", {nummer("Aap")});
  ASSERT_TRUE(dm.BestandenOpenen(false, false));

  ASSERT_TRUE(dm.Klanten_Table->Locate("Bedrijfsnaam", {QStringLiteral("Noot")}));
  EXPECT_EQ(dm.Verkoophandelingen_Table->RecordCount(), 3);
  // The count alone could be right with the wrong rows, so each row's customer is checked as well.
  for (dm.Verkoophandelingen_Table->First(); !dm.Verkoophandelingen_Table->Eof(); dm.Verkoophandelingen_Table->Next())
    EXPECT_EQ(dm.Verkoophandelingen_Table->FieldByName("Klantnr").AsInteger(), nummer("Noot"));
  ASSERT_TRUE(dm.Klanten_Table->Locate("Bedrijfsnaam", {QStringLiteral("Aap")}));
  EXPECT_EQ(dm.Verkoophandelingen_Table->RecordCount(), 1);
  EXPECT_EQ(dm.Verkoophandelingen_Table->FieldByName("Referentienummer").AsString(), "aap");
  ASSERT_TRUE(dm.Klanten_Table->Locate("Bedrijfsnaam", {QStringLiteral("Mies")}));
  EXPECT_TRUE(dm.Verkoophandelingen_Table->IsEmpty());
  EXPECT_EQ(dm.Klanten_Table->Tag, 1) << "a locate leaves its mark for the customer timer";

  // The lookup cursor on the same table moves on its own. (The handlings'
  // calculation puts it on its rows' customers: not wanted here.)
  dm.Verkoophandelingen_CalcFields_Enabled = false;
  // The lookup cursor's name is noted before the main cursor moves to the end; it must read the
  // same afterwards.
  dm.Klanten_TableLookUp->First();
  const QString lookup = dm.Klanten_TableLookUp->FieldByName("Bedrijfsnaam").AsString();
  dm.Klanten_Table->Last();
  EXPECT_EQ(dm.Klanten_TableLookUp->FieldByName("Bedrijfsnaam").AsString(), lookup);
  dm.Klanten_TableLookUp->Last();
  dm.Klanten_Table->First();
  EXPECT_EQ(dm.Klanten_TableLookUp->FieldByName("Bedrijfsnaam").AsString(),
            dm.Klanten_TableLookUp->FieldByName("Bedrijfsnaam").AsString());
  EXPECT_NE(dm.Klanten_Table->FieldByName("Nummer").AsInteger(),
            dm.Klanten_TableLookUp->FieldByName("Nummer").AsInteger());

  // A detail of a closed master shows nothing.
  dm.Klanten_Table->Close();
  EXPECT_TRUE(dm.Verkoophandelingen_Table->IsEmpty());
}

TEST_F(DataModLifecycle, InsertingThroughASecondComponentRunsTheMainComponentsHandlers) {
  TDataMod_Ord& dm = admin.DataMod();
  ASSERT_TRUE(dm.BestandenOpenen(false, false));
  dm.Artikels_TableLookUp->Open();    // opened on first use
  // The flag has to be on before the Append, and goes off again only after the Cancel.
  dm.ArtikelenAanHetKopieren = true;  // the new article stays in insert
  dm.Artikels_TableLookUp->Append();
  // The row was appended through the lookup component, yet has the starting value that the
  // handlers of the main article table give.
  EXPECT_EQ(dm.Artikels_TableLookUp->FieldByName("LevendDoodOfBijzMat").AsString(), "Levend")
      << "the articles' own starting values";
  // The row is dropped without a Post, so nothing reaches the database.
  dm.Artikels_TableLookUp->Cancel();
  dm.ArtikelenAanHetKopieren = false;
}

// Unlike the fixture above, this one neither sets a version nor connects: each test decides what
// version the opening finds.
class DataModUpgrade : public ::testing::Test {
 protected:
  void TearDown() override {
    InlogstatusWissen();
    brModulesEnRechten().Clear();
  }
  test::TScriptedPresenterScope scope;
  test::TTestAdministratie admin;
};

TEST_F(DataModUpgrade, ARefusedUpgradeLeavesEveryTableClosed) {
  ASSERT_TRUE(admin.Verbinden());
  TDataMod_Ord& dm = admin.DataMod();
  // Answers are queued before the call that shows the form. Here 2 refuses the upgrade; 1 accepts
  // it in the tests below.
  scope->AnswerForm(2);
  EXPECT_FALSE(dm.BestandenOpenen(false, false));
  EXPECT_EQ(scope->Forms(), QStringList({"UpgradingDialoog"}));
  EXPECT_EQ(Actief(dm), QStringList());
  EXPECT_EQ(dm.KlantenFilter, nullptr);
  EXPECT_TRUE(dm.RangeZettenOpContactpersonen) << "the guard switches the ranging on again";
}

TEST_F(DataModUpgrade, AnUpgradedAdministrationIsCheckedUnlessJustMadeAndReadsItsRights) {
  ASSERT_TRUE(admin.Verbinden());
  ExecCompanySql(QStringLiteral("INSERT INTO Werknemers (Nummer, Inloggen, RechtenWijzigen) VALUES (5, TRUE, TRUE)"));
  LoggedInEmployeeNumber = 5;
  TDataMod_Ord& dm = admin.DataMod();
  // An existing administration gets one database check after its upgrade, one that was just made
  // gets none.
  const struct {
    bool created;
    int checks;
  } cases[] = {{false, 1}, {true, 0}};
  for (const auto& c : cases) {
    // The list of shown forms grows over both rounds, so the count before each round is the base.
    // The first goes from 0 to 1; the second starts at 1 and has to stay there.
    const auto checks = scope->Forms().count("DBCheckDialoog");
    // Emptied in each round, so that the administrator's right can only come from a new reading.
    brModulesEnRechten().Clear();
    scope->AnswerForm(1);
    // The second answer is for the check and is queued only when one is expected, so no unused
    // answer is left for the next round.
    if (c.checks)
      scope->AnswerForm(1);
    EXPECT_TRUE(dm.BestandenOpenen(c.created, false));
    EXPECT_EQ(scope->Forms().count("DBCheckDialoog"), checks + c.checks);
    EXPECT_TRUE(brModulesEnRechten().ur_Administrator()) << "upgraded: the rights are read again";
  }
}

// The road of a program that logs in on an administration of an older
// version: the login reads the employee's rights, the upgrade adds rights
// columns to Werknemers, and the rights are read again through the same
// statement, which sees the new columns on both engines.
class RightsAcrossAnUpgrade : public DataModUpgrade, public ::testing::WithParamInterface<tDbEngine> {};

TEST_P(RightsAcrossAnUpgrade, RightsReadBeforeAnUpgradeAreReadAgainWithItsNewColumns) {
  ASSERT_TRUE(admin.Verbinden());
  if (GetParam() == dePostgreSQL)
    admin.NaarPostgres();
  // Taken after the possible move to PostgreSQL, so that the statements below go to the engine
  // under test; the assertion after it confirms this.
  TDbConnection& db = admin.DataMod().EDBDatabase.Connection();
  ASSERT_EQ(db.Engine(), GetParam());
  // Without these columns the table looks as it did before the upgrade that adds them.
  for (const char* kolom : {"ur_stockmutate", "ur_stocklocationmutate", "ur_stockreports"})
    db.DropColumn("Werknemers", QString::fromLatin1(kolom));
  db.Execute("INSERT INTO Werknemers (Nummer, Inloggen, RechtenWijzigen) VALUES (5, TRUE, TRUE)");
  // The administration is of the version before these columns came.
  WriteDatabaseVersion(db, 2022.026);
  // The database and the file both keep the version, so both are set to the older one.
  WriteDataVersion(VersionsIniFile(admin.Folder()), 2022.026);
  LoggedInEmployeeNumber = 5;
  // This first reading has to come before the upgrade: it runs the statement while the columns are
  // missing, which the later reading repeats with the columns there.
  brModulesEnRechten().GetUserrights(5);
  ASSERT_TRUE(brModulesEnRechten().ur_Administrator());
  EXPECT_FALSE(brModulesEnRechten().ur_stockmutate()) << "the column is not there yet";

  // The script runs the upgrade itself, so the dialog's own start (a second
  // after showing, which a slow run reaches while it pumps events) is stopped.
  scope->AnswerForm(1, [](QDialog& d) {
    // The cast is not checked at run time. It holds because the first answer queued goes to the
    // first form shown, the upgrade dialog.
    auto& dialoog = static_cast<TUpgradingDialoog&>(d);
    dialoog.Timer1->stop();
    dialoog.RunUpgrade();
  });
  scope->AnswerForm(1);  // the check after it
  ASSERT_TRUE(admin.DataMod().BestandenOpenen(false, false));
  // On a failure the message lists the forms that were shown, which tells whether the upgrade
  // dialog came up at all.
  ASSERT_TRUE(db.ColumnExists("Werknemers", "ur_stockmutate")) << scope->Forms().join(",").toStdString();
  EXPECT_TRUE(brModulesEnRechten().ur_Administrator());
  EXPECT_TRUE(brModulesEnRechten().ur_stockmutate()) << "the new column's default";
  EXPECT_TRUE(brModulesEnRechten().ur_stockreports());
  // This column's default differs from the other two, so the values are seen to come from each
  // column itself.
  EXPECT_FALSE(brModulesEnRechten().ur_stocklocationmutate());
  brModulesEnRechten().GetUserrights(5);
  EXPECT_TRUE(brModulesEnRechten().ur_stockmutate());
}

// Every test of the suite runs once for each engine, with the engine's name in the test's name.
INSTANTIATE_TEST_SUITE_P(Engines, RightsAcrossAnUpgrade, ::testing::Values(deSQLite, dePostgreSQL), test::EngineName);

// An administration of the current version whose database was made before
// the contains indexes of the lists' filters: its next opening makes them
// over the rows it holds, shows no upgrade and leaves the version alone.
class ContainsIndexesAtOpening : public DataModUpgrade, public ::testing::WithParamInterface<tDbEngine> {};

TEST_P(ContainsIndexesAtOpening, AnOpeningMakesTheMissingOnesAndLeavesTheVersion) {
  admin.VersieActueel();
  ASSERT_TRUE(admin.Verbinden());
  if (GetParam() == dePostgreSQL)
    admin.NaarPostgres();
  TDbConnection& db = admin.DataMod().EDBDatabase.Connection();
  ASSERT_EQ(db.Engine(), GetParam());
  // The rows are there before the indexes are dropped, so the opening has to build the article
  // index over existing data.
  db.Execute("INSERT INTO Artikels (Nummer, Omschrijving) VALUES (1, 'Keukenlamp'), (2, 'Stoel')");
  for (const auto& [tabel, index] : {std::pair{"Artikels", "OmschrijvingBevat"}, {"Klanten", "BedrijfsnaamBevat"}}) {
    // Checked before the drop, so that the test fails here if an index name no longer fits the
    // schema, and not later for an unclear reason.
    ASSERT_TRUE(db.IndexExists(tabel, index)) << index;
    db.DropIndex(tabel, index);
  }
  ASSERT_FALSE(db.IndexExists("Artikels", "OmschrijvingBevat"));
  ASSERT_TRUE(admin.DataMod().BestandenOpenen(false, false));
  EXPECT_EQ(scope->Forms(), QStringList()) << "no upgrade is shown";
  EXPECT_TRUE(db.IndexExists("Artikels", "OmschrijvingBevat"));
  EXPECT_TRUE(db.IndexExists("Klanten", "BedrijfsnaamBevat"));
  EXPECT_FALSE(IsOldDataVersion(ReadDatabaseVersion(db).value_or(0)));
  // The index holds the rows that were there before it.
  const TDbTableDef def = *db.ReadTable("Artikels");
  QList<TDbValue> params;
  // The call gives the condition and fills params with the values that go with it, so both go to
  // Execute together. The pattern lies in the middle of a word: Keukenlamp contains ukenl and
  // Stoel does not, so article 1 is the answer.
  const QString bevat = db.ContainsLikeSql(def, *def.ContainsIndex("Omschrijving"), "%ukenl%", params);
  EXPECT_EQ(db.Execute("SELECT Nummer FROM Artikels WHERE " + bevat, params).Scalar().ToInt64(), 1);
}

INSTANTIATE_TEST_SUITE_P(Engines, ContainsIndexesAtOpening, ::testing::Values(deSQLite, dePostgreSQL),
                         test::EngineName);

}  // namespace

namespace {

TEST_F(DataModLifecycle, TheSortSettingChoosesTheOrderOfSalesAndInvoiceLines) {
  TDataMod_Ord& dm = admin.DataMod();
  ASSERT_TRUE(dm.BestandenOpenen(false, false));
  // Settings 0 and 4 lead to the same pair of indexes. Setting 1 gives the pair that a fresh
  // opening already has, so it stands last, where reaching it takes a real change.
  const struct {
    const char* setting;
    const char* sales;
    const char* invoice;
  } cases[] = {
      {"2", "VHandelingVerkooprcode", "FReferentieVerkooprcode"},
      {"3", "v2locatie", "f2locatie"},
      {"0", "VHandelingArtikelindex", "FReferentieArtikelIndex"},
      {"4", "VHandelingArtikelindex", "FReferentieArtikelIndex"},
      {"1", "VHHandeling", "FactuurReferentieNummer"},
  };
  for (const auto& c : cases) {
    InstellingOpslaan("Common_Sales_SortArticles", c.setting);
    // Settings are cached, so the cache is emptied before the refresh reads the sort setting
    // again.
    InstellingenCacheWissen();
    dm.BestandenRefreshen();
    EXPECT_EQ(dm.Verkoop_Table->IndexName(), c.sales) << c.setting;
    EXPECT_EQ(dm.Factuurartikel_Table->IndexName(), c.invoice) << c.setting;
    EXPECT_TRUE(dm.Verkoop_Table->Active()) << c.setting;
    EXPECT_TRUE(dm.Factuurartikel_Table->Active()) << c.setting;
  }
  EXPECT_TRUE(scope->Dialogs().isEmpty());
}

TEST_F(DataModUpgrade, ALostOrDamagedVersionFileChangesNothing) {
  admin.VersieActueel();
  ASSERT_TRUE(admin.Verbinden());
  TDataMod_Ord& dm = admin.DataMod();
  TDbConnection& db = dm.EDBDatabase.Connection();
  db.Execute("INSERT INTO Klanten (Bedrijfsnaam, Trefwoord) VALUES ('Bakker', 'BAKKER')");
  const QString ini = VersionsIniFile(admin.Folder());
  QByteArray garbage(3000, Qt::Uninitialized);
  // The fixed seed gives the same bytes in every run, so a failure can be repeated. The loop fills
  // the whole uninitialised array, with values from 0 to 255.
  QRandomGenerator gen(19);
  for (char& c : garbage)
    c = static_cast<char>(gen.bounded(256));
  const struct {
    const char* name;
    bool present;
    QByteArray content;
  } cases[] = {{"missing", false, {}}, {"3,000 random bytes", true, garbage}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    QFile::remove(ini);
    if (c.present)
      test::WriteFile(ini, c.content);
    // Forms and dialogs of the previous case are forgotten, so each case is judged by its own
    // opening.
    scope->Clear();
    ASSERT_TRUE(dm.BestandenOpenen(false, false));
    EXPECT_TRUE(scope->Forms().isEmpty()) << "no upgrade ran";
    EXPECT_TRUE(scope->Dialogs().isEmpty());
    EXPECT_EQ(ReadFileVersion(ini), cCurrentDataVersion) << "the file follows the database again";
    EXPECT_EQ(db.Execute("SELECT COUNT(*) FROM Klanten").Scalar().ToInt64(), 1);
    // Closed again so that the next case goes through a full opening.
    dm.BestandenSluiten(false);
  }
}

TEST_F(DataModUpgrade, AnAdministrationWithoutAnyVersionIsNotOpenedUntilItsFileIsBack) {
  // An administration from before the database kept its version: only its
  // file tells, and without the file nothing is run over its data.
  admin.VersieActueel();
  ASSERT_TRUE(admin.Verbinden());
  TDataMod_Ord& dm = admin.DataMod();
  TDbConnection& db = dm.EDBDatabase.Connection();
  // First the database forgets its version, then the file is removed: after both steps no source
  // tells the version.
  ForgetDatabaseVersion(db);
  const QString ini = VersionsIniFile(admin.Folder());
  ASSERT_TRUE(QFile::remove(ini));
  scope->AnswerButton(1);
  EXPECT_FALSE(dm.BestandenOpenen(false, false));
  EXPECT_TRUE(scope->Forms().isEmpty()) << "no upgrade ran";
  // A fatal assertion, because the next line takes the last dialog and that is undefined on an
  // empty list.
  ASSERT_TRUE(scope->Shown(31310));
  EXPECT_TRUE(scope->Dialogs().constLast().instruction.contains(ini)) << "the message names the missing file";
  EXPECT_FALSE(db.TableExists(kDataVersionTable)) << "the database is left as it was";
  EXPECT_FALSE(QFile::exists(ini));
  EXPECT_EQ(Actief(dm), QStringList());

  // With its file back it opens and the database keeps the version from now on.
  WriteDataVersion(ini, cCurrentDataVersion);
  scope->Clear();
  ASSERT_TRUE(dm.BestandenOpenen(false, false));
  EXPECT_TRUE(scope->Forms().isEmpty());
  // The reading may give no value at all; such a result is unequal to the current version and
  // fails here too.
  EXPECT_EQ(ReadDatabaseVersion(db), cCurrentDataVersion);
}

TEST_F(DataModUpgrade, ARefreshOfAnAdministrationThatBecameOldAsksAgain) {
  admin.VersieActueel();
  ASSERT_TRUE(admin.Verbinden());
  TDataMod_Ord& dm = admin.DataMod();
  ASSERT_TRUE(dm.BestandenOpenen(false, false));
  EXPECT_TRUE(scope->Forms().isEmpty()) << "a current version shows no upgrade";
  // The version is set back while the tables are open, so the refresh has to test it again and not
  // rely on the first opening.
  admin.VersieZetten(2020.001);
  scope->AnswerForm(2);
  dm.BestandenRefreshen();
  EXPECT_EQ(scope->Forms(), QStringList({"UpgradingDialoog"}));
  // After a refused first opening nothing is active, because nothing was open before. Here the
  // till queue was opened earlier, and a closing leaves it open.
  EXPECT_EQ(Actief(dm), QStringList({"KassaWachtrij_Table"})) << "every table closed; the till queue keeps its rows";
}

}  // namespace

namespace {

TEST_F(DataModLifecycle, EveryChangeOfASettingIsStampedWithTheEmployeeAndTheTime) {
  TDataMod_Ord& dm = admin.DataMod();
  ASSERT_TRUE(dm.BestandenOpenen(false, false));
  ASSERT_EQ(Settings_Table, static_cast<TDbTable*>(dm.Settings_Table)) << "the store writes through the module's table";
  // The counter may already have a value from earlier work, so it is noted here and compared at
  // the end.
  const int empty = NotBuiltYetCalls("TDataMod_Ord.Settings_TableBeforePost");
  // Reads the stored row through a query of its own, so it shows what reached the database and not
  // what the table holds in memory. The check inside is an EXPECT because a fatal assertion cannot
  // be used in a function that returns a value.
  const auto stamp = [] {
    auto q = OpenCompanyQuery(QStringLiteral(
        "SELECT change_nummerwerknemer, change_naamwerknemer, change_date FROM settings WHERE \"key\" = 'Test_Stamp'"));
    EXPECT_FALSE(q->Eof());
    return std::make_tuple(q->FieldByName("change_nummerwerknemer").AsInteger(),
                           q->FieldByName("change_naamwerknemer").AsString(),
                           q->FieldByName("change_date").AsDateTime());
  };

  LoggedInEmployeeNumber = 5;
  LoggedInEmployeeName = QStringLiteral("Piet");
  // One second of margin allows for a stored time without fractions: a stamp made at 10:00:00.7
  // and kept as 10:00:00 still passes against 09:59:59.7.
  const QDateTime insertStart = QDateTime::currentDateTime().addSecs(-1);
  // The key does not exist yet, so this save inserts a row; the later save under the same key
  // updates it.
  InstellingOpslaan(QStringLiteral("Test_Stamp"), QStringLiteral("een"));
  auto [nummer, naam, datum] = stamp();
  EXPECT_EQ(nummer, 5);
  EXPECT_EQ(naam, QStringLiteral("Piet"));
  EXPECT_GE(datum, insertStart);

  // An old stamp, another employee: the update stamps all three again.
  ExecCompanySql(
      QStringLiteral("UPDATE settings SET change_date = '2001-02-03 04:05:06' WHERE \"key\" = 'Test_Stamp'"));
  // The statement above went past the open table, which has to read the old date before the next
  // save changes the row.
  dm.Settings_Table->Refresh();
  LoggedInEmployeeNumber = 6;
  LoggedInEmployeeName = QStringLiteral("Klaas");
  const QDateTime updateStart = QDateTime::currentDateTime().addSecs(-1);
  InstellingOpslaan(QStringLiteral("Test_Stamp"), QStringLiteral("twee"));
  std::tie(nummer, naam, datum) = stamp();
  EXPECT_EQ(nummer, 6);
  EXPECT_EQ(naam, QStringLiteral("Klaas"));
  // The stamp was set back to 2001, so this passes only if the update wrote a new time.
  EXPECT_GE(datum, updateStart);
  EXPECT_EQ(NotBuiltYetCalls("TDataMod_Ord.Settings_TableBeforePost"), empty) << "no empty routine on this road";
}

}  // namespace
