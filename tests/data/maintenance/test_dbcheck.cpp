// The database check on a real administration: a planted index fault is
// reported and repaired, the check is refused while another workstation has
// the administration open, and its data repairs and clean-ups.
#include "data/administrations/U_Archief.h"
#include "data/administrations/U_ExclusieveToegang.h"
#include "data/administrations/U_Mappen.h"
#include "data/datamodule/MBTable.h"
#include "data/datamodule/U_DataMod_Ord.h"
#include "data/maintenance/D_DBCheck.h"
#include "data/maintenance/U_DBCheck.h"
#include "data/settings/U_Instellingen.h"
#include "foundation/U_NotBuiltYet.h"
#include "shell/settings/D_InstellingenDialoog.h"
#include "support/core/U_ScriptedPresenter.h"
#include "support/core/U_TestAdministratie.h"
#include "support/core/U_TestDatabase.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>

#include <sqlite3.h>

#include <gtest/gtest.h>

#include <functional>

using namespace brevanto;

namespace {

// Runs the database check against real databases: planted index faults, refusal while another
// claim is held, data repairs, and clean-ups that move files to the trash folder. The fixture
// opens a test administration, on which tests fill tables or folders, run TDBCheck or a single
// clean-up function, and then compare rows, files and collected log lines. Other tests drive the
// check window, with answers queued in the scripted presenter before the call that opens a dialog.
// The engine tests work on a bare database and make their own tables, and the last test runs the
// whole check on the server.
class DBCheck : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure in SetUp makes gtest skip the test body, so no test runs on an
    // administration that did not open.
    ASSERT_TRUE(admin.Verbinden());
    admin.VersieActueel();
  }
  // Asks for the connection again on each use, because a test may close and reopen the
  // administration; a reference kept across that could be stale.
  TDbConnection& Db() { return admin.DataMod().EDBDatabase.Connection(); }
  // Declared before admin, so it is built first and destroyed last: the presenter is still in
  // place while the administration is torn down.
  test::TScriptedPresenterScope scope;
  test::TTestAdministratie admin;
};

// An index whose stored entries no longer match its table: its definition is
// changed behind the engine's back, so that the entries sort by another column.
void IndexBeschadigen(const QString& bestand, const QString& tabel) {
  // This is a connection of its own, so the caller must have closed the administration first. A
  // fatal assertion in here leaves only this helper, not the test; the caller therefore checks
  // afterwards that the fault is really there.
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(QFile::encodeName(bestand).constData(), &db), SQLITE_OK);
  sqlite3_stmt* st = nullptr;
  // Indexes that SQLite makes itself for PRIMARY KEY and UNIQUE have a NULL sql and no definition
  // text to change, so they are passed over. Both names are lowered because the stored table name
  // may differ in case from the argument.
  ASSERT_EQ(sqlite3_prepare_v2(db,
                               "SELECT name FROM sqlite_master WHERE type = 'index' AND sql IS NOT NULL AND "
                               "lower(tbl_name) = lower(?) LIMIT 1",
                               -1, &st, nullptr),
            SQLITE_OK);
  const QByteArray t = tabel.toUtf8();
  sqlite3_bind_text(st, 1, t.constData(), -1, SQLITE_TRANSIENT);
  ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
  // Copies the name now: the text belongs to the statement and is gone after sqlite3_finalize.
  const QByteArray index = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
  sqlite3_finalize(st);
  // In defensive mode SQLite ignores writable_schema, and the update of sqlite_master below would
  // fail.
  sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 0, nullptr);
  ASSERT_EQ(sqlite3_exec(db, "PRAGMA writable_schema = ON", nullptr, nullptr, nullptr), SQLITE_OK);
  // Only the definition text changes; the index pages keep their entries in the old order. An
  // integrity check then reads those entries as keys on Nummer, descending, and finds that they do
  // not fit the rows.
  const QByteArray sql = "UPDATE sqlite_master SET sql = 'CREATE INDEX \"" + index + "\" ON " + t +
                         " (Nummer DESC)' WHERE name = '" + index + "'";
  char* fout = nullptr;
  ASSERT_EQ(sqlite3_exec(db, sql.constData(), nullptr, nullptr, &fout), SQLITE_OK) << (fout ? fout : "");
  // The changed definition takes effect for connections that read the schema afterwards, such as
  // the one made when the administration is opened again.
  sqlite3_close(db);
}

TEST_F(DBCheck, APlantedIndexFaultIsReportedAndRepaired) {
  // 37 and 50 share no factor, so i * 37 % 50 gives 50 different names in a scattered order: 0,
  // 37, 24, 11 and so on. Name order therefore differs from row order, in either direction.
  for (int i = 0; i < 50; ++i)
    Db().Execute("INSERT INTO Klanten (Bedrijfsnaam) VALUES (?)", {QString("Klant %1").arg((i * 37) % 50)});
  // The path is read while the database is still open; the file is then closed before it is
  // altered from outside.
  const QString bestand = admin.DataMod().EDBDatabase.Params().file;
  admin.DataMod().EDBEngine.SetActive(false);
  IndexBeschadigen(bestand, "Klanten");
  ASSERT_TRUE(admin.Verbinden());
  // Without this guard the checks after the repair would also pass on a table that was sound from
  // the start.
  ASSERT_FALSE(TabelControleren(Db(), "Klanten").isEmpty()) << "the fault is there";

  QStringList log;
  TDBCheck check;
  check.Log = [&](const QString& regel) { log << regel; };
  rDBCheckOpties opties;
  ASSERT_TRUE(check.Uitvoeren(opties));
  // Exactly one line: the table is repaired once and reported once.
  EXPECT_TRUE(log.filter("Klanten: repaired", Qt::CaseInsensitive).size() == 1) << log.join("\n").toStdString();
  EXPECT_TRUE(TabelControleren(Db(), "Klanten").isEmpty());
  EXPECT_TRUE(QFileInfo::exists(GeefBackupNaam(edbtDBCheck, 1))) << "a backup first outside automatic mode";
  EXPECT_TRUE(admin.DataMod().Klanten_Table->Active()) << "the tables are open again";
  EXPECT_FALSE(admin.DataMod().EDBEngine.Claim.IsExclusief());
  // The repair may rebuild the index but must not lose or double rows.
  EXPECT_EQ(Db().Execute("SELECT count(*) FROM Klanten").Scalar().ToInt64(), 50);
}

TEST_F(DBCheck, IsRefusedWhileAnotherWorkstationHasTheAdministrationOpen) {
  // The other workstation is played by a second connection with a claim of its own. A claim on the
  // administration's own connection would not stand for another session.
  auto verbinding = admin.DataMod().EDBDatabase.NewConnection();
  TAdminClaim ander;
  ASSERT_TRUE(ander.Nemen(*verbinding, GeefDatabaseMap()));
  QStringList log;
  TDBCheck check;
  check.Log = [&](const QString& regel) { log << regel; };
  // Queued before the run, because the refusal dialog is shown and answered inside Uitvoeren.
  scope->AnswerButton(1);
  EXPECT_FALSE(check.Uitvoeren(rDBCheckOpties()));
  EXPECT_TRUE(scope->Shown(30810));
  // An empty log and no backup file show that the refusal comes before the first step, not halfway
  // through the check.
  EXPECT_TRUE(log.isEmpty());
  EXPECT_FALSE(QFileInfo::exists(GeefBackupNaam(edbtDBCheck, 1)));
}

TEST_F(DBCheck, WithEveryOptionOffItStillSecuresTheDatabaseAndOpensTheTables) {
  // The values are positional and follow the order in which rDBCheckOpties declares its members,
  // so a member inserted or moved there shifts what this list sets.
  rDBCheckOpties geen{false, false, false, false, false, false, false, false, false, false, false, false, false, false};
  TDBCheck check;
  ASSERT_TRUE(check.Uitvoeren(geen));
  EXPECT_TRUE(QFileInfo::exists(GeefBackupNaam(edbtDBCheck, 1)));
  EXPECT_TRUE(admin.DataMod().Klanten_Table->Active());

  // Automatic mode: no backup, the temporary folder emptied.
  QDir().mkpath(GeefDatabaseTempMap());
  // A leftover file to be cleared; the folder itself has to survive, as the last line of the test
  // checks.
  QFile f(GeefDatabaseTempMap() + "/oud.tmp");
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.close();
  TDBCheck automatisch;
  automatisch.automatisch = true;
  ASSERT_TRUE(automatisch.Uitvoeren(geen));
  // A second backup would have pushed the first to generation 2, so the absence of that file shows
  // that automatic mode made none.
  EXPECT_FALSE(QFileInfo::exists(GeefBackupNaam(edbtDBCheck, 2)));
  EXPECT_FALSE(QFileInfo::exists(GeefDatabaseTempMap() + "/oud.tmp"));
  EXPECT_TRUE(QFileInfo(GeefDatabaseTempMap()).isDir());
}

TEST_F(DBCheck, DataRepairsAndOutdatedFolders) {
  // Neither rate is marked as the base rate, which forces the fallback for the article whose rate
  // is '-1'. The article with 'Laag' names an existing rate and must keep it.
  Db().Execute("INSERT INTO BTW (Naam, Basistarief) VALUES ('Laag', false)");
  Db().Execute("INSERT INTO BTW (Naam, Basistarief) VALUES ('Geen', false)");
  Db().Execute("INSERT INTO Artikels (Omschrijving, BTWtarief) VALUES ('Zonder', '-1')");
  Db().Execute("INSERT INTO Artikels (Omschrijving, BTWtarief) VALUES ('Met', 'Laag')");
  // The pair separates the outdated folder from a look-alike: layout6 has to go to the trash with
  // its subfolder, while layoutnieuw starts with the same word and has to stay.
  QDir().mkpath(admin.Folder() + "/layout6/sub");
  QDir().mkpath(admin.Folder() + "/layoutnieuw");
  rDBCheckOpties opties;
  // The table repair and optimisation are left out, while the other options keep their defaults;
  // the changes checked below do not depend on those two.
  opties.tabellenHerstellen = opties.tabellenOptimaliseren = false;
  // Two stock rows of one article, location and date: the check merges them.
  Db().Execute("INSERT INTO Locatie (Locatienr, Code, Omschrijving) VALUES (5, 'L5', 'Schap')");
  Db().Execute("INSERT INTO artikelvoorraad (artikelnr, locatie, aantal) VALUES (77, 5, 2), (77, 5, 3)");
  TDBCheck check;
  ASSERT_TRUE(check.Uitvoeren(opties));
  EXPECT_EQ(Db().Execute("SELECT COUNT(*) FROM artikelvoorraad WHERE artikelnr = 77").Scalar().ToInt64(), 1);
  // Merging must add the quantities, 2 + 3 = 5. Dropping one of the two rows would also give a
  // count of 1, but a sum of 2 or 3.
  EXPECT_EQ(Db().Execute("SELECT SUM(aantal) FROM artikelvoorraad").Scalar().ToDouble(), 5.0);
  EXPECT_EQ(Db().Execute("SELECT COUNT(*) FROM Locatie WHERE onbepaaldelocatie = TRUE").Scalar().ToInt64(), 1)
      << "the undetermined location is made";
  // No base rate: the last row's name.
  EXPECT_EQ(Db().Execute("SELECT BTWtarief FROM Artikels WHERE Omschrijving = 'Zonder'").Scalar().ToText(), "Geen");
  EXPECT_EQ(Db().Execute("SELECT BTWtarief FROM Artikels WHERE Omschrijving = 'Met'").Scalar().ToText(), "Laag");
  EXPECT_FALSE(QFileInfo::exists(admin.Folder() + "/layout6"));
  EXPECT_TRUE(QFileInfo(admin.Folder() + "/trash/layout6/sub").isDir());
  EXPECT_TRUE(QFileInfo(admin.Folder() + "/layoutnieuw").isDir());
}

}  // namespace

namespace {

// Starts from a bare database on the engine under test, without the administration's schema, so a
// test creates just the tables its function needs.
class DBCheckEngine : public test::TDatabaseTest {};

TEST_P(DBCheckEngine, EveryTableIsCheckedRepairedAndOptimisedByTheEngine) {
  Db().Execute("CREATE TABLE proef (nummer INTEGER PRIMARY KEY, naam VARCHAR(20))");
  Db().Execute("CREATE INDEX proef_naam ON proef (naam)");
  // The names repeat every seven rows. Of the numbers 0 to 19, the remainder 3 falls on 3, 10 and
  // 17, which is why the count further down expects three rows for 'n3'.
  for (int i = 0; i < 20; ++i)
    Db().Execute("INSERT INTO proef (nummer, naam) VALUES (?, ?)", {i, QString("n%1").arg(i % 7)});
  EXPECT_TRUE(TabelControleren(Db(), "proef").isEmpty());
  TabelHerstellen(Db(), "proef");
  TabelOptimaliseren(Db(), "proef");
  DatabaseCompacteren(Db());
  // This query filters on the indexed column, so it also covers an index that came out of the
  // rebuild incomplete.
  EXPECT_EQ(Db().Execute("SELECT count(*) FROM proef WHERE naam = 'n3'").Scalar().ToInt64(), 3);
  // An unknown table must raise an error, not pass as repaired. It also serves as the failed
  // rebuild for the SQLite check that follows.
  EXPECT_THROW(TabelHerstellen(Db(), "bestaatniet"), EDatabaseError);
  // The synchronous setting belongs to the SQLite connection and stays as last set, so a rebuild
  // that lowers it must put it back on both the failing and the succeeding path.
  if (Db().Engine() == deSQLite) {
    // The rebuild's commit need not wait for the disk; every write after
    // it, also after a rebuild that failed, does again (FULL).
    EXPECT_EQ(Db().Execute("PRAGMA synchronous").Scalar().ToInt64(), 2);
    TabelHerstellen(Db(), "proef");
    EXPECT_EQ(Db().Execute("PRAGMA synchronous").Scalar().ToInt64(), 2);
  }
}

TEST_P(DBCheckEngine, ArticlesFollowTheirSubcategoryAndCategory) {
  Db().Execute(
      "CREATE TABLE Artikels (Nummer INTEGER PRIMARY KEY, Categorie INTEGER, Subcategorie INTEGER, "
      "Artikelgroep INTEGER)");
  Db().Execute("CREATE TABLE Categorieen (Categorienr INTEGER PRIMARY KEY, Artikelgroep INTEGER)");
  Db().Execute(
      "CREATE TABLE Subcategorieen (Subcategorienr INTEGER PRIMARY KEY, Categorie INTEGER NOT NULL, "
      "Artikelgroep INTEGER NOT NULL)");
  // Category 12 has no group, to cover the case in which there is nothing to copy to the article.
  Db().Execute("INSERT INTO Categorieen VALUES (10, 1), (11, 2), (12, NULL)");
  // Subcategory 100 lies under category 11, while article 1 claims category 10: the two disagree,
  // and the subcategory has to win.
  Db().Execute("INSERT INTO Subcategorieen VALUES (100, 11, 2)");
  // number, category, subcategory, group
  Db().Execute("INSERT INTO Artikels VALUES (1, 10, 100, 1)");      // takes the subcategory's category and group
  Db().Execute("INSERT INTO Artikels VALUES (2, 10, 999, 7)");      // unknown subcategory: by its category
  Db().Execute("INSERT INTO Artikels VALUES (3, 10, NULL, NULL)");  // by its category
  Db().Execute("INSERT INTO Artikels VALUES (4, 55, NULL, 7)");     // unknown category: left alone
  Db().Execute("INSERT INTO Artikels VALUES (5, 12, NULL, 7)");     // category without a group: left alone
  ArtikelgroepStructuurNakijken(Db());
  QStringList rijen;
  for (const auto& rij : Db().Execute("SELECT Nummer, Categorie, Artikelgroep FROM Artikels ORDER BY Nummer").rows)
    rijen << rij[0].ToText() + "/" + rij[1].ToText() + "/" + rij[2].ToText();
  // Article 1 moves from 10/1 to 11/2 through its subcategory. Articles 2 and 3 end on group 1
  // from category 10, replacing a 7 and a NULL. Articles 4 and 5 keep their 7, as no group can be
  // found for them; overwriting it with NULL would lose data.
  EXPECT_EQ(rijen, QStringList({"1/11/2", "2/10/1", "3/10/1", "4/55/7", "5/12/7"}));
}

BREVANTO_ON_BOTH_ENGINES(DBCheckEngine);

}  // namespace

namespace {

TEST_F(DBCheck, TheWindowRunsTheCheckWithItsOptionsAndLogsEveryStep) {
  TDBCheckDialoog venster;
  EXPECT_TRUE(venster.CheckBox_Herstellen->isChecked());
  EXPECT_EQ(venster.Paginas->count(), 2);
  // One option is switched off so that the log can show both sides: the repair is present and the
  // optimisation is absent.
  venster.CheckBox_Optimaliseren->setChecked(false);
  EXPECT_FALSE(venster.Opties().tabellenOptimaliseren);
  ASSERT_TRUE(venster.Button_CheckenClick());
  const QString log = venster.Memo_Log->toPlainText();
  EXPECT_TRUE(log.contains("Creating database backup and cleaning temp files"));
  EXPECT_TRUE(log.contains("Repair"));
  EXPECT_FALSE(log.contains("Optimize"));
  EXPECT_TRUE(log.contains("Outdated folders cleanup"));
  // The button must be usable again after a run, and the bar must end full although one step was
  // skipped.
  EXPECT_TRUE(venster.Button_Checken->isEnabled());
  EXPECT_EQ(venster.Voortgang->value(), venster.Voortgang->maximum());
}

}  // namespace

namespace {

TEST_F(DBCheck, TheAutomaticCheckRunsThroughItsWindowWithoutABackup) {
  QDir().mkpath(GeefDatabaseTempMap());
  QFile f(GeefDatabaseTempMap() + "/oud.tmp");
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.close();
  QString log;
  // The handler runs while the window is open, within DBCheckAutomatischStarten. The cast has no
  // check of its own; the list of shown forms confirms afterwards that it was the check window.
  scope->AnswerForm(1, [&](QDialog& d) {
    auto& venster = static_cast<TDBCheckDialoog&>(d);
    EXPECT_TRUE(DBCheckAutomatisch);
    venster.AutomatischUitvoeren();
    // The text is copied out here because the window no longer exists once the start function
    // returns.
    log = venster.Memo_Log->toPlainText();
  });
  DBCheckAutomatischStarten();
  EXPECT_EQ(scope->Forms(), QStringList({"DBCheckDialoog"}));
  // The flag is up while the window runs and must be down afterwards, or a later check by hand
  // would count as automatic.
  EXPECT_FALSE(DBCheckAutomatisch);
  EXPECT_TRUE(log.contains("Cleaning database temp files")) << log.toStdString();
  EXPECT_FALSE(QFileInfo::exists(GeefBackupNaam(edbtDBCheck, 1)));
  EXPECT_FALSE(QFileInfo::exists(GeefDatabaseTempMap() + "/oud.tmp"));
  EXPECT_EQ(DBCheckDialoog, nullptr) << "the window is freed";
}

}  // namespace

namespace {

// Makes a one-byte file together with its missing parent folders. With a valid time the file gets
// that modification time; without one it keeps the present.
void Bestand(const QString& pad, const QDateTime& tijd = QDateTime()) {
  QDir().mkpath(QFileInfo(pad).absolutePath());
  QFile f(pad);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("x");
  // Written out before the time is set: data still in the buffer would reach the file at closing
  // and reset its modification time to now.
  f.flush();
  if (tijd.isValid()) {
    ASSERT_TRUE(f.setFileTime(tijd, QFileDevice::FileModificationTime));
  }
}

TEST(DBCheckAfbeeldingen, ThePictureNamesOwners) {
  // The flag tells how to read the name. Without it the leading number is the article, so
  // 123_2.jpg gives 123. With it the second number is the article, so 5_123_2.jpg gives 123, and a
  // lone number as in 5.jpg is taken as the article. A name without a number gives -1.
  const struct {
    const char* naam;
    bool opties;
    int artikel;
  } cases[] = {{"123_2.jpg", false, 123}, {"123.jpg", false, 123},    {"abc.jpg", false, -1},
               {"5_123.jpg", true, 123},  {"5_123_2.jpg", true, 123}, {"5.jpg", true, 5}};
  for (const auto& c : cases)
    EXPECT_EQ(ArtikelVanAfbeelding(c.naam, c.opties), c.artikel) << c.naam;
}

TEST_F(DBCheck, PicturesOfDeletedArticlesAndOldOrderFilesGoToTheTrash) {
  Db().Execute("INSERT INTO Artikels (Nummer, Omschrijving) VALUES (123, 'Bestaat')");
  // Article 123 has a row and 124 has none. The file abc.jpg names no article and must stay, since
  // it cannot be said to belong to a deleted one.
  const QString klein = GeefMapPicturesArticlesSmall();
  Bestand(klein + "/123_2.jpg");
  Bestand(klein + "/124_2.jpg");
  Bestand(klein + "/abc.jpg");
  Bestand(GeefMapPicturesArticlesOptions() + "/5_124.jpg");
  Bestand(GeefMapPicturesArticlesOptions() + "/5_123.jpg");
  AfbeeldingenVerwijderdeArtikelenOpruimen(Db());
  EXPECT_TRUE(QFileInfo::exists(klein + "/123_2.jpg"));
  EXPECT_TRUE(QFileInfo::exists(klein + "/abc.jpg"));
  EXPECT_FALSE(QFileInfo::exists(klein + "/124_2.jpg"));
  // The same functions called with true give the matching folder in the trash.
  EXPECT_TRUE(QFileInfo::exists(GeefMapPicturesArticlesSmall(true) + "/124_2.jpg"));
  EXPECT_TRUE(QFileInfo::exists(GeefMapPicturesArticlesOptions() + "/5_123.jpg"));
  EXPECT_TRUE(QFileInfo::exists(GeefMapPicturesArticlesOptions(true) + "/5_124.jpg"));

  // A fixed moment keeps the border exact. Two months before 20 May 12:00 is 20 March 12:00: a
  // file of exactly that time stays and one a day older goes.
  const QDateTime nu(QDate(2026, 5, 20), QTime(12, 0));
  Bestand(GeefMapOrdersXml() + "/blijft.xml", nu.addMonths(-2));
  Bestand(GeefMapOrdersXml() + "/gaat.xml", nu.addMonths(-2).addDays(-1));
  Bestand(GeefMapOrdersXmlBis() + "/gaat.xml", nu.addMonths(-2).addDays(-1));
  // Takes the name in the trash beforehand, so that the clean-up meets a file it cannot simply
  // move there.
  Bestand(admin.Folder() + "/trash/orders/xml-bis/gaat.xml");
  OrderbestandenOpruimen(nu);
  EXPECT_TRUE(QFileInfo::exists(GeefMapOrdersXml() + "/blijft.xml"));
  EXPECT_FALSE(QFileInfo::exists(GeefMapOrdersXml() + "/gaat.xml"));
  EXPECT_TRUE(QFileInfo::exists(admin.Folder() + "/trash/orders/xml/gaat.xml"));
  EXPECT_FALSE(QFileInfo::exists(GeefMapOrdersXmlBis() + "/gaat.xml")) << "already in the trash: the copy goes";
}

}  // namespace

namespace {

// Only the named clean-ups.
rDBCheckOpties Alleen(std::function<void(rDBCheckOpties&)> zetten) {
  // Starts with everything off, so an option that is on by default cannot take part in a test that
  // did not name it.
  rDBCheckOpties o{false, false, false, false, false, false, false, false, false, false, false, false, false, false};
  zetten(o);
  return o;
}

TEST_F(DBCheck, TheNewCleanUpsAreOffOrOnAsTheWindowOpens) {
  TDBCheckDialoog venster;
  EXPECT_FALSE(venster.CheckBox_Abonnementen->isChecked());
  EXPECT_FALSE(venster.CheckBox_Archiefbestanden->isChecked());
  EXPECT_EQ(venster.SpinEdit_ArchiefJaren->value(), 2);
  EXPECT_TRUE(venster.CheckBox_Mediablokken->isChecked());
  EXPECT_FALSE(venster.CheckBox_AfbeeldingenSchalen->isChecked());
  EXPECT_EQ(venster.Paginas->currentIndex(), 0);
  // Reading the options back shows that the number of years comes from the control and not from
  // the default.
  venster.SpinEdit_ArchiefJaren->setValue(5);
  EXPECT_EQ(venster.Opties().archiefJaren, 5);

  // From the backup command it opens on its clean-up page.
  scope->AnswerForm(2, [](QDialog& d) { EXPECT_EQ(static_cast<TDBCheckDialoog&>(d).Paginas->currentIndex(), 1); });
  DBCheckNaBackupStarten();
  // The flag that selects the clean-up page is cleared again, so the next ordinary opening starts
  // on the first page.
  EXPECT_FALSE(DBCheckNaBackup);
}

TEST_F(DBCheck, InstellenBesideTheRescaleOptionOpensThePictureSettings) {
  TDBCheckDialoog venster;
  // A widget on a hidden tab is not visible and may not have its final place yet, so the page is
  // selected, the window shown and the events handled before positions are compared.
  venster.Paginas->setCurrentIndex(1);
  venster.show();
  QCoreApplication::processEvents();
  QPushButton* instellen = venster.Button_AfbeeldingInstellingen;
  ASSERT_NE(instellen, nullptr);
  EXPECT_EQ(instellen->text(), QStringLiteral("Instellen"));
  EXPECT_TRUE(instellen->isVisible()) << "on the clean-up page";
  // Geometry is relative to the parent widget; the comparisons below mean something only because
  // the button and the option share one.
  EXPECT_EQ(instellen->parentWidget(), venster.CheckBox_AfbeeldingenSchalen->parentWidget());
  const QRect optie = venster.CheckBox_AfbeeldingenSchalen->geometry();
  EXPECT_GE(instellen->geometry().left(), optie.right()) << "to the right of the option";
  // Probes a point one pixel inside the button's left edge at the height of the option's middle,
  // which allows the two to differ in height.
  EXPECT_TRUE(instellen->geometry().contains(instellen->geometry().left() + 1, optie.center().y()))
      << "on the option's line";
  // A push button in a dialog is auto-default by default, and Enter could then open the settings.
  EXPECT_FALSE(instellen->autoDefault());

  // The settings window opens on its picture sizes, over the check window.
  int code = -1;
  // The code stays -1 when another kind of form appears, so the comparison with 630 fails instead
  // of reading from a wrong type.
  scope->AnswerForm(QDialog::Rejected, [&code](QDialog& form) {
    if (auto* instellingen = qobject_cast<TInstellingenDialoog*>(&form))
      code = instellingen->ActieveCode();
  });
  instellen->click();
  EXPECT_EQ(scope->Forms(), QStringList{QStringLiteral("InstellingenDialoog")});
  EXPECT_EQ(code, 630);
  EXPECT_TRUE(venster.isVisible()) << "the check window stays open";
  // The settings window is reached through a global pointer, so it is freed here and does not
  // linger into the next test.
  delete InstellingenDialoog;
}

TEST_F(DBCheck, DuplicateAndEmptySubscriptionsGoWithTheirPayments) {
  // With the NULL below there are six rows, numbered 1 to 6 in the new table. Row 3 repeats A in
  // another case, 5 repeats B, and 4 and 6 have no id, so only 1 and 2 may remain.
  for (const char* id : {"A", "B", "a", "", "B"})
    Db().Execute("INSERT INTO subscription (id) VALUES (?)", {QString(id)});
  Db().Execute("INSERT INTO subscription (id) VALUES (NULL)");
  // One payment for each subscription, tied by number; the next payment points to 99, which does
  // not exist. Of these seven, the two of subscriptions 1 and 2 are left.
  for (int nummer = 1; nummer <= 6; ++nummer)
    Db().Execute("INSERT INTO subscriptionpayments (subscriptionnr, id) VALUES (?, 1)", {nummer});
  Db().Execute("INSERT INTO subscriptionpayments (subscriptionnr, id) VALUES (99, 1)");

  // Without the shop's subscriptions the option does nothing.
  QStringList log;
  TDBCheck check;
  check.Log = [&](const QString& regel) { log << regel; };
  ASSERT_TRUE(check.Uitvoeren(Alleen([](rDBCheckOpties& o) { o.abonnementen = true; })));
  EXPECT_EQ(Db().Execute("SELECT count(*) FROM subscription").Scalar().ToInt64(), 6);

  // The same option is run again with the setting on, so the difference in outcome can only come
  // from that setting.
  SetEOrders_API_Subscription(true);
  // Cleared so that the search below finds the lines of the second run.
  log.clear();
  ASSERT_TRUE(check.Uitvoeren(Alleen([](rDBCheckOpties& o) { o.abonnementen = true; })));
  QStringList over;
  for (const auto& rij : Db().Execute("SELECT nummer, id FROM subscription ORDER BY nummer").rows)
    over << rij[0].ToText() + "=" + rij[1].ToText();
  EXPECT_EQ(over, QStringList({"1=A", "2=B"}));
  EXPECT_EQ(Db().Execute("SELECT count(*) FROM subscriptionpayments").Scalar().ToInt64(), 2);
  // The position is needed to check the three lines right after the heading: the result, the row
  // of 33 asterisks and the blank line.
  const int plek = static_cast<int>(log.indexOf("Clean up subscriptions"));
  ASSERT_GE(plek, 0) << log.join("\n").toStdString();
  EXPECT_EQ(log.mid(plek + 1, 3), QStringList({"Succesfull Clean up of subscriptions", QString(33, '*'), ""}));
}

TEST_F(DBCheck, EmptyMediaBlockFoldersAndThoseOfDeletedArticlesGoToTheTrash) {
  // Only article 7 has a row, so its folder must survive as a whole while the empty branch inside
  // it still goes.
  Db().Execute("INSERT INTO Artikels (Nummer, Omschrijving) VALUES (7, 'Bestaat')");
  const QString artikelen = GeefMediablokkenMap(0);
  QDir().mkpath(artikelen + "/5/a/b");       // nothing in it: goes
  Bestand(artikelen + "/7/groot/blok.rtf");  // stays
  QDir().mkpath(artikelen + "/7/leeg/x");    // an empty deeper folder: goes
  Bestand(artikelen + "/124/blok.rtf");      // a deleted article: goes, merged
  Bestand(admin.Folder() + "/trash/mediablocks/articles/124/ouder.rtf");
  QDir().mkpath(GeefMediablokkenMap(1) + "/pagina");  // goes
  Bestand(GeefMediablokkenMap(3) + "/welkom/tekst.rtf");

  TDBCheck check;
  // Both options are on, as the folders of deleted articles and the empty folders are separate
  // clean-ups.
  ASSERT_TRUE(check.Uitvoeren(Alleen([](rDBCheckOpties& o) { o.verwijderdeArtikelen = o.mediablokken = true; })));
  const QString trash = admin.Folder() + "/trash/mediablocks";
  EXPECT_FALSE(QFileInfo::exists(artikelen + "/5"));
  // An empty folder is moved with its inner structure, not just deleted.
  EXPECT_TRUE(QFileInfo(trash + "/articles/5/a/b").isDir());
  EXPECT_TRUE(QFileInfo::exists(artikelen + "/7/groot/blok.rtf"));
  EXPECT_FALSE(QFileInfo::exists(artikelen + "/7/leeg"));
  EXPECT_TRUE(QFileInfo(trash + "/articles/7/leeg/x").isDir());
  EXPECT_FALSE(QFileInfo::exists(artikelen + "/124"));
  EXPECT_TRUE(QFileInfo::exists(trash + "/articles/124/blok.rtf"));
  EXPECT_TRUE(QFileInfo::exists(trash + "/articles/124/ouder.rtf")) << "merged into what was there";
  EXPECT_TRUE(QFileInfo(trash + "/extrapages/pagina").isDir());
  EXPECT_TRUE(QFileInfo::exists(GeefMediablokkenMap(3) + "/welkom/tekst.rtf"));
}

TEST_F(DBCheck, OldArchiveFilesGoToTheTrashAndEmptyArchiveFoldersAreRemoved) {
  // The limit of two years lies at 20 May 2024, 12:00. The file of klant3 has exactly that time
  // and stays; the one of klant2 is a day older and goes.
  const QDateTime nu(QDate(2026, 5, 20), QTime(12, 0));
  const QString archief = admin.Folder() + "/archive";
  Bestand(archief + "/klant1/oud.rtf", nu.addYears(-3));
  Bestand(archief + "/klant1/nieuw.rtf", nu.addYears(-1));
  Bestand(archief + "/klant2/verkoop/oud.rtf", nu.addMonths(-24).addDays(-1));
  Bestand(archief + "/klant3/grens.rtf", nu.addMonths(-24));
  // Nested empty folders: the outer one becomes empty only after the inner one is removed, so the
  // removal has to work from the inside out.
  QDir().mkpath(archief + "/leeg/leeger");
  ArchiefbestandenOpruimen(nu, 2);
  EXPECT_TRUE(QFileInfo::exists(admin.Folder() + "/trash/archive/klant1/oud.rtf"));
  EXPECT_TRUE(QFileInfo::exists(archief + "/klant1/nieuw.rtf"));
  EXPECT_TRUE(QFileInfo::exists(admin.Folder() + "/trash/archive/klant2/verkoop/oud.rtf"));
  EXPECT_FALSE(QFileInfo::exists(archief + "/klant2")) << "left empty: removed";
  EXPECT_TRUE(QFileInfo::exists(archief + "/klant3/grens.rtf"));
  EXPECT_FALSE(QFileInfo::exists(archief + "/leeg"));
  // The archive folder itself must remain, even though empty folders below it are removed.
  EXPECT_TRUE(QFileInfo(archief).isDir());

  // Through the check, with the years of the window.
  Bestand(archief + "/klant1/ouder.rtf", QDateTime::currentDateTime().addYears(-6));
  // The check is given no moment of its own here, so these ages count from the present. With a
  // limit of 5 years, 6 years is too old and 4 is not.
  Bestand(archief + "/klant1/jonger.rtf", QDateTime::currentDateTime().addYears(-4));
  // The picture option shrinks a picture that outgrew its kind's size,
  // without asking.
  QImage groot(600, 400, QImage::Format_RGB32);
  groot.fill(Qt::darkGreen);
  // QImage::save makes no folders, so this also relies on the picture folder being there already.
  ASSERT_TRUE(groot.save(GeefMapPicturesArticlesBig() + "/groot.jpg"));
  TDBCheck check;
  ASSERT_TRUE(check.Uitvoeren(Alleen([](rDBCheckOpties& o) {
    o.archiefbestanden = o.afbeeldingenSchalen = true;
    o.archiefJaren = 5;
  })));
  EXPECT_TRUE(QFileInfo::exists(admin.Folder() + "/trash/archive/klant1/ouder.rtf"));
  EXPECT_TRUE(QFileInfo::exists(archief + "/klant1/jonger.rtf"));
  // The width goes from 600 to 400 and the height follows in proportion: 400 * 400 / 600 = 266.7,
  // rounded to 267.
  EXPECT_EQ(QImageReader(GeefMapPicturesArticlesBig() + "/groot.jpg").size(), QSize(400, 267));
}

}  // namespace

namespace {

// The server's index check: an index whose stored keys no longer follow its
// table (the expression it was built with now gives other values) is found
// and the rebuild repairs it.
class DBCheckServer : public test::TDatabaseTest {};

TEST_P(DBCheckServer, AmcheckFindsAnIndexThatNoLongerMatchesItsTable) {
  // Without the extension the test stops here with a clear cause, not further down at a fault that
  // was not found.
  ASSERT_TRUE(AmcheckBeschikbaar(Db()));
  Db().Execute("CREATE TABLE proef (nummer INTEGER PRIMARY KEY, naam VARCHAR(20))");
  // PostgreSQL accepts a function in an index expression only when it is declared IMMUTABLE, and
  // it takes that declaration on trust.
  Db().Execute(
      "CREATE FUNCTION proef_sleutel(t text) RETURNS text LANGUAGE plpgsql IMMUTABLE AS $$ BEGIN RETURN upper(t); END "
      "$$");
  Db().Execute("CREATE INDEX proef_naam ON proef (proef_sleutel(naam))");
  for (int i = 0; i < 100; ++i)
    Db().Execute("INSERT INTO proef (nummer, naam) VALUES (?, ?)", {i, QString("naam%1").arg(i)});
  EXPECT_TRUE(TabelControleren(Db(), "proef").isEmpty());
  // Replacing the function does not rebuild the index: the stored key for naam1 is still NAAM1,
  // while the expression now gives naam1.
  Db().Execute(
      "CREATE OR REPLACE FUNCTION proef_sleutel(t text) RETURNS text LANGUAGE plpgsql IMMUTABLE AS $$ BEGIN RETURN "
      "lower(t); END $$");
  const QStringList fouten = TabelControleren(Db(), "proef");
  // One fault line, which opens with the name of the index. The primary key's index does not use
  // the function and must not be reported.
  ASSERT_EQ(fouten.size(), 1);
  EXPECT_TRUE(fouten[0].startsWith("proef_naam: ")) << fouten[0].toStdString();
  // The rebuild computes the keys anew with the present function, after which index and table
  // agree again.
  TabelHerstellen(Db(), "proef");
  EXPECT_TRUE(TabelControleren(Db(), "proef").isEmpty());
}

// amcheck is an extension of PostgreSQL, so this suite runs on that engine alone.
INSTANTIATE_TEST_SUITE_P(Engines, DBCheckServer, ::testing::Values(::brevanto::dePostgreSQL), test::EngineName);

}  // namespace

namespace {

// The whole check on an administration on the server: every index of the
// real schema verifies clean, and a planted fault is reported and repaired.
TEST(DBCheckOpServer, EveryIndexOfTheAdministrationVerifiesAndAFaultIsRepaired) {
  test::TScriptedPresenterScope scope;
  test::TTestAdministratie admin;
  ASSERT_TRUE(admin.Verbinden());
  admin.VersieActueel();
  admin.NaarPostgres();
  ASSERT_TRUE(admin.DataMod().BestandenOpenen(false, false));
  // Taken after the move to the server, so that it refers to the connection that now serves the
  // tables.
  TDbConnection& db = admin.DataMod().EDBDatabase.Connection();
  for (int i = 0; i < 30; ++i)
    db.Execute("INSERT INTO Klanten (Bedrijfsnaam) VALUES (?)", {QString("Klant %1").arg(i)});
  db.Execute(
      "CREATE FUNCTION proef_sleutel(t text) RETURNS text LANGUAGE plpgsql IMMUTABLE AS $$ BEGIN RETURN "
      "upper(t); END $$");
  db.Execute("CREATE INDEX klanten_proef ON Klanten (proef_sleutel(Bedrijfsnaam))");
  // The rows are already indexed with upper-case keys, so this change makes the index disagree
  // with the table.
  db.Execute(
      "CREATE OR REPLACE FUNCTION proef_sleutel(t text) RETURNS text LANGUAGE plpgsql IMMUTABLE AS $$ BEGIN "
      "RETURN lower(t); END $$");

  QStringList log;
  TDBCheck check;
  check.Log = [&](const QString& regel) { log << regel; };
  rDBCheckOpties opties;
  // With optimisation off, the clean result at the end is owed to the repair step and not to
  // another rebuild.
  opties.tabellenOptimaliseren = false;
  ASSERT_TRUE(check.Uitvoeren(opties));
  // Fault lines and repair lines both contain a colon and a space. Exactly two such lines mean one
  // fault and its repair, and so no complaint about any other index of the schema.
  const QStringList fouten = log.filter(": ");
  ASSERT_EQ(fouten.size(), 2) << log.join("\n").toStdString();
  // Compared without regard to case, because PostgreSQL folds unquoted names such as Klanten to
  // lower case.
  EXPECT_TRUE(fouten[0].startsWith("klanten: klanten_proef: ", Qt::CaseInsensitive)) << fouten[0].toStdString();
  EXPECT_TRUE(fouten[1].endsWith(": repaired")) << fouten[1].toStdString();
  EXPECT_TRUE(log.filter("amcheck").isEmpty());
  EXPECT_TRUE(TabelControleren(db, "Klanten").isEmpty());
  EXPECT_EQ(db.Execute("SELECT count(*) FROM Klanten").Scalar().ToInt64(), 30);
}

}  // namespace
