// The database check on a real administration: a planted index fault is
// reported and repaired, the check is refused while another workstation has
// the administration open, and its data repairs and clean-ups.
#include "data/D_DBCheck.h"
#include "data/MBTable.h"
#include "data/U_Archief.h"
#include "data/U_DBCheck.h"
#include "data/U_DataMod_Ord.h"
#include "data/U_ExclusieveToegang.h"
#include "data/U_Mappen.h"
#include "foundation/U_NotBuiltYet.h"
#include "support/core/U_ScriptedPresenter.h"
#include "support/core/U_TestAdministratie.h"
#include "support/core/U_TestDatabase.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>

#include <sqlite3.h>

#include <gtest/gtest.h>

using namespace brevanto;

namespace {

// The text before the number matters: with "Msg " included, a search for 810 does not match a
// footer that ends in "Msg 30810".
bool HeeftMelding(const test::TScriptedPresenter& p, int nummer) {
  for (const auto& d : p.Dialogs())
    if (d.footer.endsWith(QStringLiteral("Msg %1").arg(nummer)))
      return true;
  return false;
}

class DBCheck : public ::testing::Test {
 protected:
  // A fatal assertion here makes googletest skip the test body, so no test runs on an
  // administration that did not open. The version is brought up to date after the connection is
  // made, as it needs one.
  void SetUp() override {
    ASSERT_TRUE(admin.Verbinden());
    admin.VersieActueel();
  }
  TDbConnection& Db() { return admin.DataMod().EDBDatabase.Connection(); }
  // Declared before admin, so it is built first and destroyed last: the scripted presenter is
  // still there while the administration is torn down.
  test::TScriptedPresenterScope scope;
  test::TTestAdministratie admin;
};

// An index whose stored entries no longer match its table: its definition is
// changed behind the engine's back, so that the entries sort by another column.
void IndexBeschadigen(const QString& bestand, const QString& tabel) {
  // The assertions in this helper return from the helper alone; the calling test goes on. That is
  // why the caller checks for itself that the fault is really there.
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(QFile::encodeName(bestand).constData(), &db), SQLITE_OK);
  sqlite3_stmt* st = nullptr;
  // Indexes that SQLite makes itself for UNIQUE or PRIMARY KEY have no sql text and so no
  // definition to rewrite; the IS NOT NULL condition skips them. Both names are lowered, so the
  // caller's spelling of the table does not matter.
  ASSERT_EQ(sqlite3_prepare_v2(db,
                               "SELECT name FROM sqlite_master WHERE type = 'index' AND sql IS NOT NULL AND "
                               "lower(tbl_name) = lower(?) LIMIT 1",
                               -1, &st, nullptr),
            SQLITE_OK);
  const QByteArray t = tabel.toUtf8();
  sqlite3_bind_text(st, 1, t.constData(), -1, SQLITE_TRANSIENT);
  ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
  // Copied into a QByteArray at once, because the pointer from sqlite3_column_text is no longer
  // valid after the finalize below.
  const QByteArray index = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
  sqlite3_finalize(st);
  // In defensive mode SQLite does not let writable_schema open sqlite_master for writing, so that
  // mode goes off first.
  sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 0, nullptr);
  ASSERT_EQ(sqlite3_exec(db, "PRAGMA writable_schema = ON", nullptr, nullptr, nullptr), SQLITE_OK);
  // The index keeps its name and its stored entries; just the text that says how they are ordered
  // changes. A connection that reads the schema afterwards expects entries by Nummer descending
  // and finds those of the old column.
  const QByteArray sql = "UPDATE sqlite_master SET sql = 'CREATE INDEX \"" + index + "\" ON " + t +
                         " (Nummer DESC)' WHERE name = '" + index + "'";
  char* fout = nullptr;
  ASSERT_EQ(sqlite3_exec(db, sql.constData(), nullptr, nullptr, &fout), SQLITE_OK) << (fout ? fout : "");
  sqlite3_close(db);
}

// Since 37 and 50 share no factor, (i * 37) % 50 gives each of 0 to 49 once, out of order: 0, 37,
// 24 and so on. The names therefore do not run along with the record numbers, and the old entries
// cannot happen to fit the new definition.
TEST_F(DBCheck, APlantedIndexFaultIsReportedAndRepaired) {
  for (int i = 0; i < 50; ++i)
    Db().Execute("INSERT INTO Klanten (Bedrijfsnaam) VALUES (?)", {QString("Klant %1").arg((i * 37) % 50)});
  const QString bestand = admin.DataMod().EDBDatabase.Params().file;
  // The program's engine is switched off while the other connection rewrites the schema. Verbinden
  // then opens the administration again, so that the check works with the altered definition.
  admin.DataMod().EDBEngine.SetActive(false);
  IndexBeschadigen(bestand, "Klanten");
  ASSERT_TRUE(admin.Verbinden());
  // Without this the test could pass on a table that was never damaged.
  ASSERT_FALSE(TabelControleren(Db(), "Klanten").isEmpty()) << "the fault is there";

  QStringList log;
  TDBCheck check;
  check.Log = [&](const QString& regel) { log << regel; };
  rDBCheckOpties opties;
  ASSERT_TRUE(check.Uitvoeren(opties));
  EXPECT_TRUE(log.filter("Klanten: repaired", Qt::CaseInsensitive).size() == 1) << log.join("\n").toStdString();
  EXPECT_TRUE(TabelControleren(Db(), "Klanten").isEmpty());
  EXPECT_TRUE(QFileInfo::exists(GeefBackupNaam(edbtDBCheck, 1))) << "a backup first outside automatic mode";
  EXPECT_TRUE(admin.DataMod().Klanten_Table->Active()) << "the tables are open again";
  // The run needs the administration to itself; afterwards the claim must no longer be exclusive,
  // or other workstations would stay shut out.
  EXPECT_FALSE(admin.DataMod().EDBEngine.Claim.IsExclusief());
  EXPECT_EQ(Db().Execute("SELECT count(*) FROM Klanten").Scalar().ToInt64(), 50);
}

TEST_F(DBCheck, IsRefusedWhileAnotherWorkstationHasTheAdministrationOpen) {
  // A second connection with its own claim plays the other workstation. It has to stay in scope
  // during Uitvoeren, since the claim is made on it.
  auto verbinding = admin.DataMod().EDBDatabase.NewConnection();
  TAdminClaim ander;
  ASSERT_TRUE(ander.Nemen(*verbinding, GeefDatabaseMap()));
  QStringList log;
  TDBCheck check;
  check.Log = [&](const QString& regel) { log << regel; };
  // The answer is set before the run, because the refusal is shown inside Uitvoeren and waits for
  // a button.
  scope->AnswerButton(1);
  EXPECT_FALSE(check.Uitvoeren(rDBCheckOpties()));
  EXPECT_TRUE(HeeftMelding(*scope, 30810));
  // An empty log and no backup file show that the refusal comes before the first step, not halfway
  // through.
  EXPECT_TRUE(log.isEmpty());
  EXPECT_FALSE(QFileInfo::exists(GeefBackupNaam(edbtDBCheck, 1)));
}

TEST_F(DBCheck, WithEveryOptionOffItStillSecuresTheDatabaseAndOpensTheTables) {
  // The values go by position. A field added at the end of the struct would not be covered here
  // and would take its own default, so this list has to grow along with the options.
  rDBCheckOpties geen{false, false, false, false, false, false, false, false, false, false, false};
  TDBCheck check;
  ASSERT_TRUE(check.Uitvoeren(geen));
  EXPECT_TRUE(QFileInfo::exists(GeefBackupNaam(edbtDBCheck, 1)));
  EXPECT_TRUE(admin.DataMod().Klanten_Table->Active());

  // Automatic mode: no backup, the temporary folder emptied.
  QDir().mkpath(GeefDatabaseTempMap());
  // A leftover file to be cleaned up; it is closed before the run so that no open handle is in the
  // way of its removal.
  QFile f(GeefDatabaseTempMap() + "/oud.tmp");
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.close();
  TDBCheck automatisch;
  automatisch.automatisch = true;
  ASSERT_TRUE(automatisch.Uitvoeren(geen));
  // Number 1 exists already from the first run, so a backup made by the automatic run would show
  // up as number 2.
  EXPECT_FALSE(QFileInfo::exists(GeefBackupNaam(edbtDBCheck, 2)));
  EXPECT_FALSE(QFileInfo::exists(GeefDatabaseTempMap() + "/oud.tmp"));
  EXPECT_TRUE(QFileInfo(GeefDatabaseTempMap()).isDir());
}

// Neither BTW row is a base rate, which forces the fallback for the article whose tariff is '-1'.
// Of the two folders, layout6 has to move to the trash with its subfolder, while layoutnieuw shows
// that a name beginning with "layout" is not enough.
TEST_F(DBCheck, DataRepairsAndOutdatedFolders) {
  Db().Execute("INSERT INTO BTW (Naam, Basistarief) VALUES ('Laag', false)");
  Db().Execute("INSERT INTO BTW (Naam, Basistarief) VALUES ('Geen', false)");
  Db().Execute("INSERT INTO Artikels (Omschrijving, BTWtarief) VALUES ('Zonder', '-1')");
  Db().Execute("INSERT INTO Artikels (Omschrijving, BTWtarief) VALUES ('Met', 'Laag')");
  QDir().mkpath(admin.Folder() + "/layout6/sub");
  QDir().mkpath(admin.Folder() + "/layoutnieuw");
  rDBCheckOpties opties;
  // Table repair and optimising are left out; the other options keep their defaults, and it is
  // their effects that are tested here.
  opties.tabellenHerstellen = opties.tabellenOptimaliseren = false;
  // The counter may already stand above zero through earlier calls in this process, so the test
  // compares with the value before the run and expects exactly one more.
  const int samenvoegen = NotBuiltYetCalls("TDataMod_Mut.Locaties_ArtikelVoorraadOntdubbelen");
  TDBCheck check;
  ASSERT_TRUE(check.Uitvoeren(opties));
  EXPECT_EQ(NotBuiltYetCalls("TDataMod_Mut.Locaties_ArtikelVoorraadOntdubbelen"), samenvoegen + 1);
  // No base rate: the last row's name.
  EXPECT_EQ(Db().Execute("SELECT BTWtarief FROM Artikels WHERE Omschrijving = 'Zonder'").Scalar().ToText(), "Geen");
  // A tariff name that exists in BTW must survive the repair unchanged.
  EXPECT_EQ(Db().Execute("SELECT BTWtarief FROM Artikels WHERE Omschrijving = 'Met'").Scalar().ToText(), "Laag");
  EXPECT_FALSE(QFileInfo::exists(admin.Folder() + "/layout6"));
  EXPECT_TRUE(QFileInfo(admin.Folder() + "/trash/layout6/sub").isDir());
  EXPECT_TRUE(QFileInfo(admin.Folder() + "/layoutnieuw").isDir());
}

}  // namespace

namespace {

class DBCheckEngine : public test::TDatabaseTest {};

// Names repeat by i % 7, so 'n3' belongs to rows 3, 10 and 17: the count of three further down.
// That query filters on the indexed column, so it can also go through the index after the rebuild.
// An unknown table has to raise an error instead of passing for repaired.
TEST_P(DBCheckEngine, EveryTableIsCheckedRepairedAndOptimisedByTheEngine) {
  Db().Execute("CREATE TABLE proef (nummer INTEGER PRIMARY KEY, naam VARCHAR(20))");
  Db().Execute("CREATE INDEX proef_naam ON proef (naam)");
  for (int i = 0; i < 20; ++i)
    Db().Execute("INSERT INTO proef (nummer, naam) VALUES (?, ?)", {i, QString("n%1").arg(i % 7)});
  EXPECT_TRUE(TabelControleren(Db(), "proef").isEmpty());
  TabelHerstellen(Db(), "proef");
  TabelOptimaliseren(Db(), "proef");
  DatabaseCompacteren(Db());
  EXPECT_EQ(Db().Execute("SELECT count(*) FROM proef WHERE naam = 'n3'").Scalar().ToInt64(), 3);
  EXPECT_THROW(TabelHerstellen(Db(), "bestaatniet"), EDatabaseError);
}

// A TEST_P runs nothing until it is instantiated; this line does that for the tests above.
BREVANTO_ON_BOTH_ENGINES(DBCheckEngine);

}  // namespace

namespace {

TEST_F(DBCheck, TheWindowRunsTheCheckWithItsOptionsAndLogsEveryStep) {
  TDBCheckDialoog venster;
  EXPECT_TRUE(venster.CheckBox_Herstellen->isChecked());
  EXPECT_EQ(venster.Paginas->count(), 2);
  // Follows one option all the way: from the checkbox to Opties(), and from there to a log that
  // does not mention "Optimize".
  venster.CheckBox_Optimaliseren->setChecked(false);
  EXPECT_FALSE(venster.Opties().tabellenOptimaliseren);
  ASSERT_TRUE(venster.Button_CheckenClick());
  const QString log = venster.Memo_Log->toPlainText();
  EXPECT_TRUE(log.contains("Creating database backup and cleaning temp files"));
  EXPECT_TRUE(log.contains("Repair"));
  EXPECT_FALSE(log.contains("Optimize"));
  EXPECT_TRUE(log.contains("Outdated folders cleanup"));
  EXPECT_TRUE(venster.Button_Checken->isEnabled());
  // The bar must end full even though a step was switched off.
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
  // Set up before the start below, as the handler runs while the window is shown. The cast relies
  // on this being the check's window, which the Forms() comparison confirms afterwards. The log is
  // copied here because the window no longer exists once the call returns.
  scope->AnswerForm(1, [&](QDialog& d) {
    auto& venster = static_cast<TDBCheckDialoog&>(d);
    EXPECT_TRUE(DBCheckAutomatisch);
    venster.AutomatischUitvoeren();
    log = venster.Memo_Log->toPlainText();
  });
  DBCheckAutomatischStarten();
  EXPECT_EQ(scope->Forms(), QStringList({"DBCheckDialoog"}));
  // The flag was true inside the handler and must be false again, or a check started by hand later
  // would count as automatic.
  EXPECT_FALSE(DBCheckAutomatisch);
  EXPECT_TRUE(log.contains("Cleaning database temp files")) << log.toStdString();
  EXPECT_FALSE(QFileInfo::exists(GeefBackupNaam(edbtDBCheck, 1)));
  EXPECT_FALSE(QFileInfo::exists(GeefDatabaseTempMap() + "/oud.tmp"));
  EXPECT_EQ(DBCheckDialoog, nullptr) << "the window is freed";
}

}  // namespace

namespace {

void Bestand(const QString& pad, const QDateTime& tijd = QDateTime()) {
  QDir().mkpath(QFileInfo(pad).absolutePath());
  QFile f(pad);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("x");
  // Written out before the time is set; otherwise the buffered byte would reach the disk on
  // closing and move the modification time to now.
  f.flush();
  if (tijd.isValid()) {
    ASSERT_TRUE(f.setFileTime(tijd, QFileDevice::FileModificationTime));
  }
}

// Without options the first number is the article: 123_2 gives 123. With options the second one
// is: 5_123_2 gives 123, but a lone 5 counts as the article itself. A name that is not a number
// gives -1.
TEST(DBCheckAfbeeldingen, ThePictureNamesOwners) {
  const struct {
    const char* naam;
    bool opties;
    int artikel;
  } cases[] = {{"123_2.jpg", false, 123}, {"123.jpg", false, 123},    {"abc.jpg", false, -1},
               {"5_123.jpg", true, 123},  {"5_123_2.jpg", true, 123}, {"5.jpg", true, 5}};
  for (const auto& c : cases)
    EXPECT_EQ(ArtikelVanAfbeelding(c.naam, c.opties), c.artikel) << c.naam;
}

// Article 123 exists and 124 does not, so the files of 124 move, from both folders. The file
// abc.jpg has no article number and must stay where it is.
TEST_F(DBCheck, PicturesOfDeletedArticlesAndOldOrderFilesGoToTheTrash) {
  Db().Execute("INSERT INTO Artikels (Nummer, Omschrijving) VALUES (123, 'Bestaat')");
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
  EXPECT_TRUE(QFileInfo::exists(GeefMapPicturesArticlesSmall(true) + "/124_2.jpg"));
  EXPECT_TRUE(QFileInfo::exists(GeefMapPicturesArticlesOptions() + "/5_123.jpg"));
  EXPECT_TRUE(QFileInfo::exists(GeefMapPicturesArticlesOptions(true) + "/5_124.jpg"));

  // A fixed moment makes the limit exact: a file of 20 March 12:00, precisely two months old,
  // stays, and one of 19 March goes.
  const QDateTime nu(QDate(2026, 5, 20), QTime(12, 0));
  Bestand(GeefMapOrdersXml() + "/blijft.xml", nu.addMonths(-2));
  Bestand(GeefMapOrdersXml() + "/gaat.xml", nu.addMonths(-2).addDays(-1));
  Bestand(GeefMapOrdersXmlBis() + "/gaat.xml", nu.addMonths(-2).addDays(-1));
  // Puts a file of the same name in the trash beforehand, to test what happens when the
  // destination is taken.
  Bestand(admin.Folder() + "/trash/orders/xml-bis/gaat.xml");
  OrderbestandenOpruimen(nu);
  EXPECT_TRUE(QFileInfo::exists(GeefMapOrdersXml() + "/blijft.xml"));
  EXPECT_FALSE(QFileInfo::exists(GeefMapOrdersXml() + "/gaat.xml"));
  EXPECT_TRUE(QFileInfo::exists(admin.Folder() + "/trash/orders/xml/gaat.xml"));
  EXPECT_FALSE(QFileInfo::exists(GeefMapOrdersXmlBis() + "/gaat.xml")) << "already in the trash: the copy goes";
}

}  // namespace
