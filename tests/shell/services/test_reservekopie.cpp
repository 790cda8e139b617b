// Backups of whole administrations and their restore, local and from a
// database server (brevanto-dbserver on 127.0.0.1): what goes in, what stays
// out, the rows before and after, and restores that fail or are stopped.
#include "data/administrations/D_BedrijfSelecteren.h"
#include "data/administrations/D_Inloggen.h"
#include "data/administrations/U_DbVerbinding.h"
#include "data/administrations/U_ExclusieveToegang.h"
#include "data/administrations/U_Inlogstatus.h"
#include "data/administrations/U_Mappen.h"
#include "data/administrations/U_WachtwoordCoderen.h"
#include "data/datamodule/MBTable.h"
#include "data/datamodule/U_DataMod_Ord.h"
#include "data/maintenance/D_DBCheck.h"
#include "data/settings/U_InstellingGeheim.h"
#include "data/settings/U_Instellingen.h"
#include "foundation/D_InputBoxWithFormat.h"
#include "foundation/D_Vordering.h"
#include "foundation/U_Internationaliseer.h"
#include "foundation/U_System.h"
#include "foundation/U_files.h"
#include "platform/db/U_DbConnection.h"
#include "platform/dbserver/U_DbCluster.h"
#include "shell/mainwindow/U_Hoofdscherm.h"
#include "shell/services/U_CentralModule.h"
#include "shell/services/U_Reservekopie.h"
#include "shell/shell_test_helpers.h"
#include "support/U_TestEnvironment.h"
#include "support/U_TestFileSystem.h"
#include "support/core/U_ScriptedPresenter.h"
#include "support/core/U_TestAdministratie.h"
#include "support/core/U_TestDbServer.h"
#include "support/core/U_TestWerknemers.h"
#include "support/core/U_TestWerkplek.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace brevanto;
using test::ReadFile;
using test::WriteFile;
using test::ZipInhoud;

namespace {

// Serves both as the entry name in an archive and as the path below an administration's folder.
const QString kDbBestand = QStringLiteral("db/Brevanto_Comp_XXXX.sqlite");

// Every file below a folder, relative, sorted; the lock file that a claim
// leaves is no content.
QStringList TreeOf(const QString& folder) {
  // Hidden files are included, so that a leftover dot file of a failed restore shows up in the
  // comparison. The iterator gives no fixed order, hence the sort before two lists are compared.
  // The list holds names, no contents, and leaves out empty folders.
  QStringList files;
  QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString file = QDir(folder).relativeFilePath(it.next());
    if (!file.endsWith("brevanto.lock"))
      files << file;
  }
  files.sort();
  return files;
}

// One text for each row, such as "1=Klant 1", so that a comparison of two lists covers the numbers
// as well as the names.
QStringList Klanten(TDbConnection& db) {
  QStringList rijen;
  for (const auto& rij : db.Execute("SELECT Nummer, Bedrijfsnaam FROM Klanten ORDER BY Nummer").rows)
    rijen << rij[0].ToText() + "=" + rij[1].ToText();
  return rijen;
}

// Adds five customers and deletes the third, which leaves a gap in the numbers. A restore that
// renumbered the rows would then differ from the list read before.
void KlantenToevoegen(TDbConnection& db) {
  for (int i = 1; i <= 5; ++i)
    db.Execute("INSERT INTO Klanten (Bedrijfsnaam) VALUES (?)", {QString("Klant %1").arg(i)});
  db.Execute("DELETE FROM Klanten WHERE Bedrijfsnaam = 'Klant 3'");
}

// The files of an administration beside its database.
void FolderVullen(const QString& admin) {
  // The notes, the text and the invoice belong in a full backup. The others are there to be left
  // out: hidden files and folders, trash folders at two depths and in different case, the preview
  // folder and the FTP log.
  WriteFile(admin + "/notes.txt", "notes");
  WriteFile(admin + "/.hidden.txt", "hidden");
  WriteFile(admin + "/texts/a.txt", "text a");
  WriteFile(admin + "/archive/invoice.pdf", "pdf");
  WriteFile(admin + "/TRASH/old.txt", "old");
  WriteFile(admin + "/pictures/trash/old.jpg", "old");
  WriteFile(admin + "/tvl/preview/p.html", "preview");
  WriteFile(admin + "/logs/BrevantoFTP.log", "log");
  WriteFile(admin + "/.git/config", "hidden folder");
}

// One line for each dialog, as footer, instruction and content. The footer ends with the message
// number, so this serves both as the explanation of a failed check and as text to search for an
// expected message.
QString Meldingen(const test::TScriptedPresenter& p) {
  QStringList all;
  for (const auto& d : p.Dialogs())
    all << d.footer + ": " + d.instruction + " / " + d.content;
  return all.join("\n");
}

// Connects the administration, brings it up to date and opens its tables.
bool Geopend(test::TTestAdministratie& admin) {
  // False when the connection fails; the version update and the opening of the tables are then not
  // tried.
  if (!admin.Verbinden())
    return false;
  admin.VersieActueel();
  return admin.DataMod().BestandenOpenen(false, false);
}

class Reservekopie : public test::TTempFolderTest {
 protected:
  test::TVertaling vertaling;
  test::TScriptedPresenterScope scope;
};

// Works on names and folders without an open administration, so it needs no fixture.
TEST(ReservekopieNamen, DefaultNameAndTargetFolders) {
  const QString naam = StandaardReservekopieNaam("Winkel", QDateTime(QDate(2026, 3, 4), QTime(9, 5, 7)), false);
  EXPECT_TRUE(naam.startsWith("Winkel - ")) << naam.toStdString();
  EXPECT_TRUE(naam.endsWith(".brz"));
  // The name holds a date and a time, and their separators may not end up in it: a slash would be
  // taken as a folder, and a colon or backslash is not allowed in file names on every platform.
  for (QChar c : {QChar('/'), QChar(':'), QChar('\\')})
    EXPECT_FALSE(naam.contains(c)) << naam.toStdString();
  EXPECT_TRUE(StandaardReservekopieNaam("Winkel", QDateTime::currentDateTime(), true).endsWith(".brz_exarc"));

  QTemporaryDir dir;
  // The fields are the parent folder, the wanted folder name and whether it is a history copy.
  // TerugzetMap only works out the path; the test makes the folders itself to get the next answer.
  rTerugzetDoel doel{dir.path(), "Winkel.bradmin", false};
  EXPECT_EQ(TerugzetMap(doel), dir.path() + "/Winkel.bradmin");
  QDir().mkpath(dir.path() + "/Winkel.bradmin");
  // When the wanted name is taken the first free number is added, counting from 0: first _0, and
  // _1 once that exists too.
  EXPECT_EQ(TerugzetMap(doel), dir.path() + "/Winkel.bradmin_0");
  QDir().mkpath(dir.path() + "/Winkel.bradmin_0");
  EXPECT_EQ(TerugzetMap(doel), dir.path() + "/Winkel.bradmin_1");
  doel.historie = true;
  EXPECT_EQ(TerugzetMap(doel), dir.path() + "/Winkel.bradmin") << "a history copy is replaced";

  // The second argument says whether the archive is left out: archive/x is in with false and out
  // with true. A path is refused as soon as a folder in it is hidden or is a trash folder,
  // whatever its case.
  EXPECT_TRUE(HoortInReservekopie("notes.txt", false));
  EXPECT_FALSE(HoortInReservekopie(".hidden", false));
  EXPECT_FALSE(HoortInReservekopie(".git/config", false));
  EXPECT_FALSE(HoortInReservekopie("Trash/x", false));
  EXPECT_TRUE(HoortInReservekopie("archive/x", false));
  EXPECT_FALSE(HoortInReservekopie("archive/x", true));
  EXPECT_FALSE(HoortInReservekopie("texts/data0.txt", false));
}

// The permission bits of a file. When stat fails the result is 0xFFFF, which no real file can
// give, as the mask 07777 allows 0x0FFF at most; a missing file therefore never passes for one
// with the right mode.
unsigned ModusVan(const QString& bestand) {
  struct stat st {};
  return ::stat(QFile::encodeName(bestand).constData(), &st) == 0 ? st.st_mode & 07777 : 0xFFFF;
}

TEST_F(Reservekopie, ALocalAdministrationRoundTrips) {
  const QString archief = Path("out/Winkel.brz");
  const QString zonder = Path("out/Winkel.brz_exarc");
  QStringList voor;
  {
    // Lives in a block of its own, so that the original administration is gone before the copies
    // are opened below.
    test::TTestAdministratie admin;
    ASSERT_TRUE(admin.Verbinden());
    admin.VersieActueel();
    TDataMod_Ord& dm = admin.DataMod();
    ASSERT_TRUE(dm.BestandenOpenen(false, false));
    KlantenToevoegen(dm.EDBDatabase.Connection());
    // Read before the backup is made; the restored copy is compared with this list at the end.
    voor = Klanten(dm.EDBDatabase.Connection());
    FolderVullen(admin.Folder());
    // A key left readable by everyone (copied by hand): its copy is not.
    WriteFile(GeheimSleutelBestand(admin.Folder()), QByteArray(32, 'k'));
    // Makes the mode 0646. The restored key must come out as 0600, so a restore that took over the
    // mode of the source would be noticed.
    QFile::setPermissions(GeheimSleutelBestand(admin.Folder()), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                                    QFileDevice::ReadGroup | QFileDevice::ReadOther |
                                                                    QFileDevice::WriteOther);

    // The second argument asks for a history archive, the third leaves the archive folder out.
    ASSERT_TRUE(MaakReservekopie(archief, false, false)) << Meldingen(*scope).toStdString();
    EXPECT_EQ(ModusVan(archief), 0600u) << "the backup is the owner's alone";
    EXPECT_TRUE(dm.Klanten_Table->Active()) << "the tables are open again";
    // The settings of the running backup must be back at their resting values, or they would carry
    // over into the next one, which is made right below with other choices.
    EXPECT_FALSE(admin.Central().ArchiverExclArchive);
    EXPECT_EQ(admin.Central().ZipForgeTag, 0);
    ASSERT_TRUE(MaakReservekopie(zonder, false, true));
    // MaakReservekopie is silent when it succeeds; the message that a backup was made comes from
    // the menu command.
    EXPECT_TRUE(scope->Dialogs().isEmpty()) << Meldingen(*scope).toStdString();
  }
  // Entry names with their contents.
  const auto inhoud = ZipInhoud(archief);
  for (const char* naam : {"notes.txt", "texts/a.txt", "archive/invoice.pdf", "dbserver.ini"})
    EXPECT_TRUE(inhoud.contains(naam)) << naam;
  EXPECT_TRUE(inhoud.contains(kDbBestand));
  bool backup = false;
  for (const QString& naam : inhoud.keys()) {
    backup = backup || naam.startsWith("db/backups/");
    EXPECT_FALSE(naam.startsWith(".") || naam.contains("/.")) << naam.toStdString();
    EXPECT_FALSE(naam.contains("trash", Qt::CaseInsensitive)) << naam.toStdString();
    EXPECT_FALSE(naam.contains("preview") || naam.contains("BrevantoFTP")) << naam.toStdString();
    // The -wal and -shm files belong to an SQLite database in use, and the lock file to the
    // program that has it open. The packed database has to be complete without them.
    EXPECT_FALSE(naam.endsWith("-wal") || naam.endsWith("-shm") || naam.endsWith(".lock")) << naam.toStdString();
  }
  EXPECT_TRUE(backup) << "the fresh standard backup goes along";
  // The archive folder is the one difference tested for this kind of backup; the texts must still
  // be there.
  for (const QString& naam : ZipInhoud(zonder).keys())
    EXPECT_FALSE(naam.startsWith("archive/")) << naam.toStdString();
  EXPECT_TRUE(ZipInhoud(zonder).contains("texts/a.txt"));

  // Restored twice beside each other, and opened.
  const rTerugzetDoel doel{Path("admins"), "Winkel.bradmin", false};
  const QString map = ReservekopieUitpakken(archief, doel);
  ASSERT_EQ(map, Path("admins/Winkel.bradmin")) << Meldingen(*scope).toStdString();
  // The first copy is left alone and the second gets the next free name.
  EXPECT_EQ(ReservekopieUitpakken(archief, doel), Path("admins/Winkel.bradmin_0"));
  EXPECT_EQ(ReadFile(map + "/texts/a.txt"), QByteArray("text a"));
  EXPECT_FALSE(QFileInfo::exists(map + "/TRASH"));
  // The source had mode 0646, see above.
  EXPECT_EQ(ModusVan(GeheimSleutelBestand(map)), 0600u) << "the restored secrets key is the owner's alone";
  {
    // Given a folder, the helper opens that administration, here the restored one.
    test::TTestAdministratie kopie(false, map);
    ASSERT_TRUE(kopie.Verbinden()) << Meldingen(*scope).toStdString();
    TDbConnection& db = kopie.DataMod().EDBDatabase.Connection();
    EXPECT_EQ(Klanten(db), voor);
    db.Execute("INSERT INTO Klanten (Bedrijfsnaam) VALUES ('Nieuw')");
    // Five numbers were handed out before the backup. The counter has to travel with the database,
    // or a new customer could get a number that older documents still refer to.
    EXPECT_GT(db.Execute("SELECT Nummer FROM Klanten WHERE Bedrijfsnaam = 'Nieuw'").Scalar().ToInt64(), 5)
        << "numbers handed out before are not handed out again";
  }
  EXPECT_TRUE(scope->Dialogs().isEmpty()) << Meldingen(*scope).toStdString();
}

// The restore command: the user picks the backup and names the restored
// administration, which lands beside the others and opens.
TEST_F(Reservekopie, TheRestoreCommandNamesTheCopyAndOpensIt) {
  const QString archief = Path("out/Winkel.brz");
  test::TTestAdministratie admin;
  ASSERT_TRUE(Geopend(admin));
  KlantenToevoegen(admin.DataMod().EDBDatabase.Connection());
  const QStringList voor = Klanten(admin.DataMod().EDBDatabase.Connection());
  // What the program's own opening of a new administration leaves.
  WriteFile(admin.Folder() + "/bradmininfo.ini", "AdminCreated=1-1-2026 9:00\r\n");
  SetWShop_Engine_Tarvelle();
  ASSERT_TRUE(MaakReservekopie(archief, false, false)) << Meldingen(*scope).toStdString();
  const QString oud = admin.Central().AdminFolder;

  // Makes the handler for the name question. The name is captured by value, because the handler
  // runs when the dialog opens, long after this call has returned.
  const auto naamTypen = [](const QString& naam) {
    return [naam](QDialog& form) {
      auto& box = static_cast<TInputBoxWithFormatDialoog&>(form);
      EXPECT_EQ(box.MaskEdit->text(), "Winkel") << "the backup's name is proposed";
      box.MaskEdit->setText(naam);
      box.btnAccepteren->click();
    };
  };
  // A name that cannot be a folder is refused and asked again; cancelling
  // the question restores nothing.
  scope->AnswerFileDialog({archief});
  // The answers are queued beforehand, as the command runs through its dialogs without returning
  // to the test. This name would put the copy outside the folder of administrations. It is refused
  // with message 31300, the button answers that message, and the second form is cancelled.
  scope->AnswerForm(1, naamTypen("../Elders"));
  scope->AnswerButton(1);
  scope->AnswerForm(2);
  EXPECT_FALSE(ZetReservekopieTerug(QString(), QString(), false));
  EXPECT_TRUE(scope->Shown(31300));
  // Neither the folder of administrations nor the place that the refused name points to may have
  // received anything.
  EXPECT_TRUE(QDir(GeefStandaardAdminsMap()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
  EXPECT_FALSE(QFileInfo::exists(GeefStandaardAdminsMap() + "/../Elders.bradmin"));
  // A cancelled restore also leaves the administration that was open as the current one.
  EXPECT_EQ(admin.Central().AdminFolder, oud);

  scope->Clear();
  scope->AnswerFileDialog({archief});
  scope->AnswerForm(1, naamTypen("Teruggezet"));
  ASSERT_TRUE(ZetReservekopieTerug(QString(), QString(), false))
      << Meldingen(*scope).toStdString() << scope->Forms().join(",").toStdString();
  const QString map = GeefStandaardAdminsMap() + "/Teruggezet.bradmin";
  // Both paths are cleaned first, so that a trailing or doubled slash does not count as a
  // difference.
  EXPECT_EQ(QDir::cleanPath(admin.Central().AdminFolder), QDir::cleanPath(map));
  EXPECT_TRUE(admin.DataMod().AdminGeopend);
  // The same DataMod now has the restored administration open, so these rows come from the copy.
  EXPECT_EQ(Klanten(admin.DataMod().EDBDatabase.Connection()), voor);
}

// An administration whose data lives on its own database server.
TEST_F(Reservekopie, AServerAdministrationRestoresAsALocalOneWithoutItsSecrets) {
  // Declared outside the block below, because the server must still run when its rows are read
  // again at the end.
  test::TTestDbServer server;
  ASSERT_TRUE(server.IsValid());
  const QString archief = Path("out/Server.brz");
  QStringList voor;
  QByteArray wachtwoord;
  TDbConnectionParams serverParams;
  {
    test::TTestAdministratie admin(/*clientServer=*/true);
    const QString id = "BR20000077";
    // The order matters here: registering gives the port, the settings have to hold id, address
    // and port, and the server has to run before the administration is restarted and connects to
    // it.
    const int poort = server.Register(id, admin.Folder());
    SetAdminID(id);
    SetAdminRemoteAddress("127.0.0.1");
    SetAdminRemotePort(QString::number(poort));
    QString output;
    ASSERT_EQ(server.Start(id, &output), 0) << output.toStdString();
    admin.Herstarten(true);
    ASSERT_TRUE(admin.Verbinden()) << Meldingen(*scope).toStdString();
    admin.VersieActueel();
    TDataMod_Ord& dm = admin.DataMod();
    // Makes sure that the data really comes from the server. With a local database the later
    // checks on secrets and on the local copy would prove nothing.
    ASSERT_EQ(dm.EDBDatabase.Engine(), dePostgreSQL);
    serverParams = dm.EDBDatabase.Params();
    // The live server stays reachable for the comparison at the end.
    ASSERT_TRUE(QFile::copy(serverParams.sslRootCert, Path("server.crt")));
    // The saved parameters point to the copied certificate, so that the last connection does not
    // depend on the administration's own folder.
    serverParams.sslRootCert = Path("server.crt");
    ASSERT_TRUE(dm.BestandenOpenen(false, false));
    KlantenToevoegen(dm.EDBDatabase.Connection());
    voor = Klanten(dm.EDBDatabase.Connection());
    FolderVullen(admin.Folder());
    // The password and certificate files must exist here, or their absence from the archive would
    // say nothing.
    ASSERT_TRUE(QFileInfo::exists(DbServerPasswordFile(admin.Folder())));
    // Trimmed, because a line end from the file would keep the search below from finding the bare
    // password.
    wachtwoord = ReadFile(DbServerPasswordFile(admin.Folder())).trimmed();
    ASSERT_TRUE(QFileInfo::exists(DbServerCertificateFile(admin.Folder())));

    ASSERT_TRUE(MaakReservekopie(archief, false, false)) << Meldingen(*scope).toStdString();
    EXPECT_TRUE(dm.Klanten_Table->Active());
    // The backup holds an ini that says local, so this guards against changing the real one on the
    // way.
    EXPECT_EQ(AdminIniOphalen("AdminStore"), "server") << "the live administration is untouched";
    EXPECT_EQ(GetAdminID(), id);
  }
  const auto inhoud = ZipInhoud(archief);
  EXPECT_FALSE(inhoud.contains("dbserver.pwd"));
  EXPECT_FALSE(inhoud.contains("dbserver.crt"));
  // An empty text is found in any content, so the search below needs a real password.
  ASSERT_FALSE(wachtwoord.isEmpty());
  // Searches the contents of each entry, the database and the settings included, and not just the
  // file that normally holds the password.
  for (auto it = inhoud.begin(); it != inhoud.end(); ++it)
    EXPECT_FALSE(it.value().contains(wachtwoord)) << "the password is in " << it.key().toStdString();
  const QString ini = QString::fromUtf8(inhoud.value("dbserver.ini"));
  // The packed settings describe a local administration: the id and the remote address and port
  // are gone, so that an opened copy has nothing that leads to the server.
  EXPECT_TRUE(ini.contains("AdminStore=local")) << ini.toStdString();
  EXPECT_FALSE(ini.contains("AdminID") || ini.contains("AdminRemote")) << ini.toStdString();
  ASSERT_TRUE(inhoud.contains(kDbBestand)) << "a local copy of the server's database";

  const QString map = ReservekopieUitpakken(archief, {Path("admins"), "Server.bradmin", false});
  ASSERT_FALSE(map.isEmpty()) << Meldingen(*scope).toStdString();
  EXPECT_FALSE(QFileInfo::exists(DbServerPasswordFile(map)));
  {
    test::TTestAdministratie kopie(/*clientServer=*/false, map);
    ASSERT_TRUE(kopie.Verbinden()) << Meldingen(*scope).toStdString();
    TDbConnection& db = kopie.DataMod().EDBDatabase.Connection();
    EXPECT_EQ(db.Engine(), deSQLite);
    EXPECT_EQ(Klanten(db), voor);
    EXPECT_EQ(GetAdminID(), "");
    EXPECT_EQ(GetAdminRemoteAddress(), "");
    // Written to the copy alone. If the copy were still tied to the server, this row would turn up
    // in the check on the live database below.
    db.Execute("INSERT INTO Klanten (Bedrijfsnaam) VALUES ('Alleen in de kopie')");
  }
  auto live = TDbConnection::Open(serverParams);
  EXPECT_EQ(Klanten(*live), voor) << "the copy never reached the server";
  EXPECT_TRUE(scope->Dialogs().isEmpty()) << Meldingen(*scope).toStdString();
}

// Two archives that are valid zip files but hold no usable database, then a good one to show that
// it is the content that was refused.
TEST_F(Reservekopie, ARestoreSucceedsOnlyWithOneSoundDatabase) {
  // A backup whose database is garbage, and one that holds the database twice.
  WriteFile(Path("src/notes.txt"), "notes");
  // 64 KiB of one letter: the size is believable, but the SQLite header is missing.
  WriteFile(Path("src/" + kDbBestand), QByteArray(64 * 1024, 'g'));
  QString fout;
  // Packed directly with ZipSchrijven, since MaakReservekopie would not produce such an archive.
  ASSERT_TRUE(ZipSchrijven(Path("Rommel.brz"), ArchiefItemsVanMap(Path("src"), Path("src")), 0, {}, fout));
  scope->AnswerButton(100);
  EXPECT_TRUE(ReservekopieUitpakken(Path("Rommel.brz"), {Path("admins"), "Rommel.bradmin", false}).isEmpty());
  EXPECT_TRUE(Meldingen(*scope).contains("damaged")) << Meldingen(*scope).toStdString();
  // The target folder may not stay behind, or it would look like a restored administration.
  EXPECT_FALSE(QFileInfo::exists(Path("admins/Rommel.bradmin")));

  scope->Clear();
  {
    test::TTestAdministratie admin;
    ASSERT_TRUE(Geopend(admin));
    ASSERT_TRUE(MaakReservekopie(Path("Goed.brz"), false, false));
  }
  QTemporaryDir goed;
  ASSERT_TRUE(
      ArchiefUitpakken({Path("Goed.brz")}, goed.filePath("Winkel"), tUitpakDoel::udNieuweMap, false, {}, {}, fout));
  // Starts from all files of a sound backup, so that the second database entry is the only thing
  // out of order.
  QList<rArchiefItem> items = ArchiefItemsVanMap(goed.filePath("Winkel"), goed.filePath("Winkel"));
  // A second entry under the name of the database, here with the garbage from above. The restore
  // has to refuse it, as it cannot know which of the two is meant.
  items.append({Path("src/" + kDbBestand), kDbBestand});
  ASSERT_TRUE(ZipSchrijven(Path("Dubbel.brz"), items, 0, {}, fout)) << fout.toStdString();
  scope->AnswerButton(100);
  EXPECT_TRUE(ReservekopieUitpakken(Path("Dubbel.brz"), {Path("admins"), "Dubbel.bradmin", false}).isEmpty());
  EXPECT_TRUE(Meldingen(*scope).contains("twice")) << Meldingen(*scope).toStdString();
  EXPECT_FALSE(QFileInfo::exists(Path("admins/Dubbel.bradmin")));
  // The sound backup restores.
  scope->Clear();
  EXPECT_EQ(ReservekopieUitpakken(Path("Goed.brz"), {Path("admins"), "Goed.bradmin", false}),
            Path("admins/Goed.bradmin"))
      << Meldingen(*scope).toStdString();
}

TEST_F(Reservekopie, ABackupOnAFullDiskSaysSo) {
  // A file system of 16 MiB of its own, so that a full disk can be made without touching the real
  // one.
  test::TSmallFileSystem small(16 * 1024 * 1024);
  ASSERT_TRUE(small.ok());
  test::TTestAdministratie admin;
  ASSERT_TRUE(Geopend(admin));
  KlantenToevoegen(admin.DataMod().EDBDatabase.Connection());
  FolderVullen(admin.Folder());
  // Leaves 16 KiB, too little for the archive, so that writing starts and then runs out of space.
  ASSERT_TRUE(small.FillLeaving(16 * 1024));
  scope->AnswerButton(100);
  EXPECT_FALSE(MaakReservekopie(small.Path("Winkel.brz"), false, false));
  // The system's own text for a full disk must reach the user.
  EXPECT_TRUE(Meldingen(*scope).contains("No space left on device")) << Meldingen(*scope).toStdString();
  // A partly written archive may not stay, as it could be taken for a backup.
  EXPECT_FALSE(QFileInfo::exists(small.Path("Winkel.brz")));
}

// One history copy is made first. Each of the attempts that follow must fail and leave that copy
// as it was, and the last one must replace it.
TEST_F(Reservekopie, AFailedStoppedOrRefusedRestoreLeavesEverythingAsItWas) {
  const QString archief = Path("Winkel (17-12-2026).brhz");
  {
    test::TTestAdministratie admin;
    ASSERT_TRUE(Geopend(admin));
    KlantenToevoegen(admin.DataMod().EDBDatabase.Connection());
    FolderVullen(admin.Folder());
    ASSERT_TRUE(MaakReservekopie(archief, true, false));
  }
  // The last field makes this a history copy, so each restore aims at this same folder instead of
  // a numbered one beside it.
  const rTerugzetDoel historie{Path("history"), "History - Winkel (17-12-2026)", true};
  const QString map = ReservekopieUitpakken(archief, historie);
  ASSERT_EQ(map, Path("history/History - Winkel (17-12-2026)")) << Meldingen(*scope).toStdString();
  // This file is not in the archive. As long as it is there the earlier copy has not been
  // replaced.
  WriteFile(map + "/marker.txt", "the copy as it was");
  const QStringList stand = TreeOf(Path("history"));

  // A damaged archive.
  const QByteArray bytes = ReadFile(archief);
  const QString kapot = Path("Kapot.brhz");
  // The first two thirds. A zip file has its directory at the end, so that part is lost.
  WriteFile(kapot, bytes.left(bytes.size() * 2 / 3));
  scope->AnswerButton(100);
  EXPECT_TRUE(ReservekopieUitpakken(kapot, historie).isEmpty());
  EXPECT_EQ(scope->Dialogs().size(), 1);
  // Compared as one text each, so that a failure prints both lists in a readable form.
  EXPECT_EQ(TreeOf(Path("history")).join(", ").toStdString(), stand.join(", ").toStdString());

  // Stopped through the progress window.
  scope->Clear();
  // Runs as soon as the restore handles events, and then does what closing the progress window
  // does. The check is needed because the window may not exist at that moment.
  QTimer::singleShot(0, [] {
    if (VorderingDialog())
      VorderingDialog()->Closed = true;
  });
  scope->AnswerButton(100);
  EXPECT_TRUE(ReservekopieUitpakken(archief, historie).isEmpty());
  EXPECT_EQ(TreeOf(Path("history")).join(", ").toStdString(), stand.join(", ").toStdString());
  // TreeOf sees files only. This check also finds an empty working folder left beside the copy.
  EXPECT_EQ(QDir(Path("history")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).size(), 1);

  // Another program has the copy open.
  scope->Clear();
  {
    // A connection and a claim of its own stand for the other program. The claim is declared last
    // and so is destroyed first, while its connection still exists; the end of the block frees the
    // copy again.
    auto verbinding = TDbConnection::Open(LokaleVerbinding(map + "/db"));
    TAdminClaim ander;
    ASSERT_TRUE(ander.Nemen(*verbinding, map + "/db"));
    scope->AnswerButton(1);
    EXPECT_TRUE(ReservekopieUitpakken(archief, historie).isEmpty());
    EXPECT_TRUE(scope->Shown(30810)) << Meldingen(*scope).toStdString();
  }
  EXPECT_EQ(TreeOf(Path("history")).join(", ").toStdString(), stand.join(", ").toStdString());

  // A wrong kind of file, and a backup without a database.
  scope->Clear();
  // The content is the sound history archive; only the extension is wrong, so the refusal rests on
  // the name of the file.
  WriteFile(Path("Leeg.zip"), bytes);
  // Two answers, one for each of the two refused restores below.
  scope->AnswerButton(100);
  scope->AnswerButton(100);
  EXPECT_TRUE(ReservekopieUitpakken(Path("Leeg.zip"), historie).isEmpty());
  WriteFile(Path("src/notes.txt"), "only notes");
  QString fout;
  // A readable archive of the right kind with notes and no database: that alone is no
  // administration.
  ASSERT_TRUE(ZipSchrijven(Path("Zonder.brz"), ArchiefItemsVanMap(Path("src"), Path("src")), 0, {}, fout));
  EXPECT_TRUE(ReservekopieUitpakken(Path("Zonder.brz"), {Path("admins"), "Zonder.bradmin", false}).isEmpty());
  EXPECT_FALSE(QFileInfo::exists(Path("admins/Zonder.bradmin")));
  EXPECT_EQ(scope->Dialogs().size(), 2);

  // Opened again once free: the earlier copy is replaced.
  scope->Clear();
  // The same archive that was refused above now succeeds, into the same folder.
  EXPECT_EQ(ReservekopieUitpakken(archief, historie), map);
  // The folder is replaced as a whole, not unpacked over the old one, or the marker would have
  // survived.
  EXPECT_FALSE(QFileInfo::exists(map + "/marker.txt"));
  EXPECT_TRUE(QFileInfo::exists(map + "/" + kDbBestand));
  EXPECT_TRUE(scope->Dialogs().isEmpty()) << Meldingen(*scope).toStdString();
}

}  // namespace

namespace {

// Four parts in one administration: a backup without archive, the ways to leave the command
// without a backup, the folder proposed next, and an administration that is in use elsewhere. The
// later parts rely on the backup made in the first.
TEST_F(Reservekopie, TheBackupCommandAsksWhatToPackAndWhere) {
  test::TTestAdministratie admin;
  ASSERT_TRUE(Geopend(admin));
  admin.Central().AdministratieNaam = "Winkel";
  FolderVullen(admin.Folder());

  // Without archive, to the place chosen in the save window.
  scope->AnswerButton(102);
  scope->AnswerFileDialog({Path("Winkel.brz_exarc")});
  scope->AnswerButton(100);  // the message that the backup was made
  Action_Bestand_ReserveKopie_MakenExecute();
  ASSERT_EQ(scope->Dialogs().size(), 2) << Meldingen(*scope).toStdString();
  const rMessageDialogRequest& vraag = scope->Dialogs().first();
  EXPECT_TRUE(vraag.footer.endsWith("Msg 31066"));
  QStringList knoppen;
  for (const auto& knop : vraag.buttons)
    knoppen << knop.caption;
  // The first button is left out of the comparison; the captions after it are the choices 101, 102
  // and 103.
  EXPECT_EQ(knoppen.mid(1), (QStringList{"Back-up", "Back-up zonder archief", "Administratie opschonen"}));
  ASSERT_EQ(scope->FileDialogs().size(), 1);
  EXPECT_TRUE(scope->FileDialogs().first().fileName.startsWith("Winkel - "));
  EXPECT_TRUE(scope->FileDialogs().first().fileName.endsWith(".brz_exarc"));
  EXPECT_EQ(QDir::cleanPath(scope->FileDialogs().first().folder), QDir::cleanPath(ReservekopieStandaardMap()))
      << "the first backup is proposed in the administration's own backup folder";
  EXPECT_TRUE(QFileInfo(ReservekopieStandaardMap()).isDir());
  // Backups hold passwords and keys, so others may neither read nor write in this folder.
  EXPECT_EQ(QFileInfo(ReservekopieStandaardMap()).permissions() & (QFile::ReadOther | QFile::WriteOther), 0)
      << "a folder of backups is private";
  // The end says where the backup is and what it holds.
  const rMessageDialogRequest& einde = scope->Dialogs().last();
  EXPECT_TRUE(einde.footer.endsWith("Msg 31580")) << einde.footer.toStdString();
  EXPECT_EQ(einde.icon, tDialogIcon::diInformation);
  EXPECT_TRUE(einde.content.contains(QDir::toNativeSeparators(Path("Winkel.brz_exarc"))))
      << einde.content.toStdString();
  EXPECT_TRUE(einde.content.contains("wachtwoorden en sleutels")) << einde.content.toStdString();
  const auto inhoud = ZipInhoud(Path("Winkel.brz_exarc"));
  EXPECT_TRUE(inhoud.contains("notes.txt"));
  EXPECT_FALSE(inhoud.contains("archive/invoice.pdf"));
  // A whole day number; the setting's own rounding gives the next day's from noon on.
  const qint64 vandaag = QDate(1899, 12, 30).daysTo(QDate::currentDate());
  const qint64 opgeslagen = InstellingOphalen("LastBackup").toLongLong();
  EXPECT_TRUE(opgeslagen == vandaag || opgeslagen == vandaag + 1) << opgeslagen;
  EXPECT_FALSE(admin.DataMod().EDBEngine.Claim.IsExclusief()) << "the exclusive access is given back";

  // Cancelled, or the clean-up chosen: nothing is written.
  scope->Clear();
  // The first button ends the command before the save window opens.
  scope->AnswerButton(100);
  Action_Bestand_ReserveKopie_MakenExecute();
  scope->AnswerButton(103);
  bool opOpschonen = false;
  // Closes the check window with 2 after noting which page it opened on; the page has to be read
  // while the window exists.
  scope->AnswerForm(2,
                    [&](QDialog& d) { opOpschonen = static_cast<TDBCheckDialoog&>(d).Paginas->currentIndex() == 1; });
  Action_Bestand_ReserveKopie_MakenExecute();
  EXPECT_TRUE(opOpschonen) << "the clean-up opens the check window on its clean-up page";
  EXPECT_EQ(scope->Forms(), QStringList{"DBCheckDialoog"});
  scope->AnswerButton(101);
  scope->CancelFileDialog();
  Action_Bestand_ReserveKopie_MakenExecute();
  // Counted since the clear above, so the cancelled run and the clean-up did not ask for a file.
  EXPECT_EQ(scope->FileDialogs().size(), 1);
  EXPECT_EQ(QDir::cleanPath(scope->FileDialogs().first().folder), QDir::cleanPath(Path("")))
      << "the next backup is proposed where the last one went";
  EXPECT_FALSE(QFileInfo::exists(Path("Winkel.brz")));

  // Another workstation works in the administration.
  scope->Clear();
  // A second connection to the same database takes the claim in the way another workstation would.
  auto verbinding = admin.DataMod().EDBDatabase.NewConnection();
  TAdminClaim ander;
  ASSERT_TRUE(ander.Nemen(*verbinding, admin.Folder() + "/db"));
  scope->AnswerButton(100);
  Action_Bestand_ReserveKopie_MakenExecute();
  ASSERT_EQ(scope->Dialogs().size(), 1);
  EXPECT_TRUE(scope->Shown(30810));
  // The refusal comes before the user is asked anything: the message about the other user is the
  // single dialog, and no save window follows.
  EXPECT_TRUE(scope->FileDialogs().isEmpty());
}

}  // namespace

namespace {

TEST_F(Reservekopie, TheHistoryCommandUnpacksTheChosenArchiveInTheHistoryFolder) {
  test::TTestAdministratie admin;
  ASSERT_TRUE(Geopend(admin));
  FolderVullen(admin.Folder());
  const QString archief = Path("Winkel (17-12-2026).brhz");
  ASSERT_TRUE(MaakReservekopie(archief, true, false));

  scope->AnswerFileDialog({archief});
  // The result tells whether an administration was opened, so it is false here although the
  // unpacking succeeded.
  EXPECT_FALSE(ZetReservekopieTerug(QString(), QString(), true)) << "opening it is the selection window's work";
  EXPECT_FALSE(admin.Central().BackupAanHetTerugzetten);
  // The folder is named after the archive without its extension, with "History - " in front.
  const QString map = GeefHistorieTempMap() + "/History - Winkel (17-12-2026)";
  EXPECT_TRUE(QFileInfo::exists(map + "/" + kDbBestand)) << map.toStdString();
  EXPECT_EQ(ReadFile(map + "/texts/a.txt"), QByteArray("text a"));
  EXPECT_FALSE(admin.DataMod().EDBEngine.Active()) << "the open administration let go first";

  // A file of another kind is not unpacked.
  scope->Clear();
  // A copy of the good archive under another extension, so the name alone decides.
  WriteFile(Path("Ander.zip"), ReadFile(archief));
  scope->AnswerFileDialog({Path("Ander.zip")});
  scope->AnswerButton(100);
  EXPECT_FALSE(ZetReservekopieTerug(QString(), QString(), true));
  ASSERT_EQ(scope->Dialogs().size(), 1);
  EXPECT_EQ(scope->Dialogs().first().instruction, "This format is not supported");
  EXPECT_FALSE(QFileInfo::exists(GeefHistorieTempMap() + "/Ander.zip"));
}

// The open administration is let go only for a history archive that reads:
// a zip file or a damaged history archive leaves it open with its tables.
TEST_F(Reservekopie, AWrongOrDamagedHistoryFileLeavesTheAdministrationOpen) {
  test::TTestAdministratie admin;
  ASSERT_TRUE(Geopend(admin));
  FolderVullen(admin.Folder());
  const QString archief = Path("Winkel.brhz");
  ASSERT_TRUE(MaakReservekopie(archief, true, false));
  QByteArray beschadigd = ReadFile(archief);
  // Changes 64 bytes from a third of the way in. XOR with a value other than zero alters each of
  // them, while the length and the start and end of the file stay the same. The damage therefore
  // shows when the contents are checked, not from the size.
  for (qsizetype i = beschadigd.size() / 3; i < beschadigd.size() / 3 + 64; ++i)
    beschadigd[i] = static_cast<char>(beschadigd[i] ^ 0x5A);
  WriteFile(Path("Beschadigd.brhz"), beschadigd);
  WriteFile(Path("Gewoon.zip"), ReadFile(archief));

  // Both files must be refused before the open administration is let go.
  for (const char* bestand : {"Gewoon.zip", "Beschadigd.brhz"}) {
    scope->Clear();
    scope->AnswerFileDialog({Path(bestand)});
    scope->AnswerButton(100);
    EXPECT_FALSE(ZetReservekopieTerug(QString(), QString(), true)) << bestand;
    EXPECT_EQ(scope->Dialogs().size(), 1) << bestand << ": " << Meldingen(*scope).toStdString();
    // Four layers are checked, engine, database, tables and claim, as an administration closed
    // halfway could still pass on one of them.
    EXPECT_TRUE(admin.DataMod().EDBEngine.Active()) << bestand;
    EXPECT_TRUE(admin.DataMod().EDBDatabase.Connected()) << bestand;
    EXPECT_TRUE(admin.DataMod().Klanten_Table->Active()) << bestand << ": the tables stay as they were";
    EXPECT_TRUE(admin.DataMod().EDBEngine.Claim.Gehouden()) << bestand;
  }
  // An unpacked archive would stand here as "History - " with its own name.
  EXPECT_TRUE(
      QDir(GeefHistorieTempMap()).entryList({"History - Beschadigd*", "History - Gewoon*"}, QDir::AllEntries).isEmpty())
      << "nothing was unpacked";
}

TEST_F(Reservekopie, AFailedBackupLeavesTheLastBackupDateAsItWas) {
  test::TTestAdministratie admin;
  ASSERT_TRUE(Geopend(admin));
  admin.Central().AdministratieNaam = "Winkel";
  FolderVullen(admin.Folder());
  // A known older day number, so that any change by the failed backup is visible.
  InstellingOpslaan("LastBackup", "40000");

  // The chosen place lies below a file: the archive cannot be written.
  WriteFile(Path("blocked"), "a file, not a folder");
  scope->AnswerButton(101);
  scope->AnswerFileDialog({Path("blocked/Winkel.brz")});
  scope->AnswerButton(1);
  Action_Bestand_ReserveKopie_MakenExecute();
  EXPECT_EQ(scope->Dialogs().size(), 2) << "the choice, then the failure: " << Meldingen(*scope).toStdString();
  EXPECT_FALSE(QFileInfo::exists(Path("blocked/Winkel.brz")));
  EXPECT_EQ(InstellingOphalen("LastBackup").toLongLong(), 40000) << "a failed backup is no last backup";
}

// A file that shrinks or cannot be read while packed: the backup (and the
// history archive) fails with its error, and no archive with a padded entry
// is left.
TEST_F(Reservekopie, AFileThatChangesWhilePackedFailsTheBackup) {
  test::TTestAdministratie admin;
  ASSERT_TRUE(Geopend(admin));
  FolderVullen(admin.Folder());
  // Large enough to be read in more than one piece, which the hooks below need.
  const QString groot = admin.Folder() + "/texts/big.txt";
  struct rGeval {
    const char* wat;
    bool historie;
    // Called with the source file and the position about to be read; returning false stands for a
    // read error.
    std::function<bool(const QString&, qint64)> haak;
  };
  const QList<rGeval> gevallen{
      {"truncated", false,
       [&](const QString& bron, qint64 offset) {
         // Acts on the big file alone, and only past its first piece, when part of the entry has
         // already been packed. Cut from 200 KiB to 1000 bytes, the file then has nothing more to
         // give.
         if (bron == groot && offset > 0)
           QFile::resize(bron, 1000);
         return true;
       }},
      {"read error", true, [&](const QString& bron, qint64 offset) { return !(bron == groot && offset > 0); }},
  };
  for (const rGeval& geval : gevallen) {
    // Written again for each case, because the first one leaves it at 1000 bytes.
    WriteFile(groot, QByteArray(200 * 1024, 'b'));
    scope->Clear();
    scope->AnswerButton(1);
    const QString archief = Path(geval.historie ? "Winkel.brhz" : "Winkel.brz");
    ZipLeesHaakVoorTest(geval.haak);
    const bool gelukt = MaakReservekopie(archief, geval.historie, false);
    // Removed before the first check: an ASSERT that fails leaves the test at once, and the hook
    // refers to locals that would then be gone.
    ZipLeesHaakVoorTest({});
    EXPECT_FALSE(gelukt) << geval.wat;
    ASSERT_EQ(scope->Dialogs().size(), 1) << geval.wat;
    // The message has to name the file that could not be packed.
    EXPECT_TRUE(Meldingen(*scope).contains("big.txt")) << geval.wat << ": " << Meldingen(*scope).toStdString();
    EXPECT_FALSE(QFileInfo::exists(archief)) << geval.wat;
    EXPECT_TRUE(admin.DataMod().Klanten_Table->Active()) << "the tables are open again";
  }
}

// The backup command holds the administration for itself until it ends, also
// while a real administration is opened again before packing: another
// workstation that tries to open it and post meanwhile is refused, and works
// once the command has ended.
TEST_F(Reservekopie, NobodyElseOpensTheAdministrationWhileTheBackupPacks) {
  // The other workstation tries at the moment of packing, which is after the command has closed
  // and opened the administration again. A claim that was dropped in between would let it in.
  test::TTestAdministratie admin;
  ASSERT_TRUE(Geopend(admin));
  admin.Central().AdministratieNaam = "Winkel";
  FolderVullen(admin.Folder());
  // A real administration's marker: the command opens it again first.
  WriteFile(admin.Folder() + "/bradmin.ini", "");
  // The empty marker is enough to count as a real administration. Without this the command would
  // skip the opening again, and the test would miss the moment it is about.
  ASSERT_TRUE(IsAdministratieMap(admin.Folder()));
  InstellingOpslaan("WShop_Engine_Tarvelle", "TRUE");

  // Packing reads its first file: another workstation tries to work.
  test::TWerkplekTijdensInpakken ander(admin.Folder(), "Tussendoor");
  scope->AnswerButton(101);
  scope->AnswerFileDialog({Path("Winkel.brz")});
  scope->AnswerButton(100);  // the message that the backup was made
  Action_Bestand_ReserveKopie_MakenExecute();
  // Must hold first: if the attempt never took place, the refusal below would mean nothing.
  ASSERT_TRUE(ander.Geprobeerd()) << "the other workstation tried while the archive was packed";
  EXPECT_EQ(ander.Opening(), "failed") << "posted: " << ander.Post().toStdString();
  ASSERT_TRUE(QFileInfo::exists(Path("Winkel.brz"))) << Meldingen(*scope).toStdString();
  EXPECT_TRUE(admin.DataMod().EDBDatabase.Connected());
  // Back to the normal state: the claim is still held, but shared.
  EXPECT_TRUE(admin.DataMod().EDBEngine.Claim.Gehouden());
  EXPECT_FALSE(admin.DataMod().EDBEngine.Claim.IsExclusief()) << "the exclusive access is given back";

  // Shows that the refusal lasted no longer than the command: the same folder now opens and takes
  // a posting.
  test::TTestWerkplek daarna(admin.Folder());
  ASSERT_EQ(daarna.Antwoord(), "ready");
  EXPECT_EQ(daarna.Opdracht("post Daarna"), "posted");
}

// The backup re-opens the administration and asks the login again, without
// an automatic one; so do a restore and a history archive for the
// administration they unpack. Cancelled at once, or cancelled after a
// password refused three times: no backup is written, the administration is
// closed and the program's loop ends with the main window hidden, never
// usable for nobody. The restored folder stays unpacked.
TEST_F(Reservekopie, ACancelledOrRefusedReloginEndsTheProgramWithoutABackup) {
  // The three commands that ask for a login after they open an administration.
  enum class tWeg { wBackup, wTerugzetten, wHistorie };
  struct rGeval {
    const char* wat;
    tWeg weg;
    int fouten;  // wrong passwords before Esc
  };
  const rGeval gevallen[] = {{"backup, Esc", tWeg::wBackup, 0},
                             {"backup, three wrong passwords", tWeg::wBackup, 3},
                             {"restore, Esc", tWeg::wTerugzetten, 0},
                             {"restore, three wrong passwords", tWeg::wTerugzetten, 3},
                             {"history, Esc", tWeg::wHistorie, 0}};
  for (const rGeval& geval : gevallen) {
    // Puts the name of the case with each failure, since all cases share the checks below.
    SCOPED_TRACE(geval.wat);
    scope->Clear();
    test::TTestAdministratie admin;
    ASSERT_TRUE(Geopend(admin));
    admin.Central().AdministratieNaam = "Winkel";
    WriteFile(admin.Folder() + "/bradmin.ini", "");
    SetWShop_Engine_Tarvelle();
    // Somebody besides the built-in Administrator: the login is asked.
    test::WerknemerToevoegen({2, "Jan", WachtwoordCoderen("geheim"), true, false, {}, false});
    const QString archief = Path(QString("bron-%1.brz").arg(int(geval.weg)));
    // The archives for restore and history are made before the main window exists, so that the
    // command under test is the only one that asks for a login.
    if (geval.weg == tWeg::wTerugzetten)
      ASSERT_TRUE(MaakReservekopie(archief, false, false)) << Meldingen(*scope).toStdString();
    const QString historie = GeefHistorieMap() + "/Winkel (1-2-2026).brhz";
    if (geval.weg == tWeg::wHistorie)
      ASSERT_TRUE(MaakReservekopie(historie, true, false)) << Meldingen(*scope).toStdString();
    // Messages and forms of the preparation may not count in the checks below.
    scope->Clear();

    THoofdscherm hoofdscherm;
    hoofdscherm.show();
    QString titel;
    const QString doel = Path("Winkel.brz");
    switch (geval.weg) {
      case tWeg::wBackup:
        scope->AnswerButton(101);
        scope->AnswerFileDialog({doel});
        break;
      case tWeg::wTerugzetten:
        scope->AnswerFileDialog({archief});
        // The restore asks for a name before the login appears, so this form is answered first.
        scope->AnswerForm(1, [](QDialog& form) {
          auto& box = static_cast<TInputBoxWithFormatDialoog&>(form);
          box.MaskEdit->setText("Teruggezet");
          box.btnAccepteren->click();
        });
        break;
      case tWeg::wHistorie:
        scope->AnswerFileDialog({historie});
        break;
    }
    // Types the wrong password as often as the case says, all in the same window, and then cancels
    // as Esc does.
    scope->AnswerForm(0, [&](QDialog& form) {
      auto& login = static_cast<TInloggenDialoog&>(form);
      titel = login.windowTitle();
      for (int i = 0; i < geval.fouten; ++i) {
        login.edtInlognaam->setText("Jan");
        login.edtWachtwoord->setText("fout");
        login.btnAccepteren->click();
      }
      login.reject();
    });
    // One answer for each refused password, queued before the loop starts, because the message
    // appears while the login handler is still running.
    for (int i = 0; i < geval.fouten; ++i)
      scope->AnswerButton(100);
    // The command runs from the program's own loop, which must end by it.
    bool nogBezig = false;
    // Started from inside the loop: a quit asked for before exec() has no loop to end, and the
    // loop would then run on.
    QTimer::singleShot(0, [&] {
      if (geval.weg == tWeg::wBackup)
        Action_Bestand_ReserveKopie_MakenExecute();
      else if (geval.weg == tWeg::wTerugzetten)
        Action_Bestand_ReserveKopie_TerugzettenExecute();
      else
        Action_Extra_HistorieOpenenExecute();
    });
    QTimer wacht;
    // A guard for the case that the program does not end: after 30 seconds it leaves the loop with
    // 1 and sets the flag, so that the test fails instead of hanging.
    wacht.setSingleShot(true);
    QObject::connect(&wacht, &QTimer::timeout, [&] {
      nogBezig = true;
      QCoreApplication::exit(1);
    });
    wacht.start(30000);
    // 0 means that the command ended the loop itself; the guard would give 1.
    EXPECT_EQ(QApplication::exec(), 0);
    // The next case runs the loop again in this process.
    ApplicationQuitForgotten();
    EXPECT_FALSE(nogBezig) << "the program went on with nobody logged in";
    // One window for all attempts: a wrong password does not open the login again.
    EXPECT_EQ(scope->Forms().count("InloggenDialoog"), 1) << scope->Forms().join(",").toStdString();
    EXPECT_TRUE(titel.startsWith("Inloggen - ")) << "the caption says why: " << titel.toStdString();
    // Message 5025 belongs to a refused password, so it comes 0 or 3 times.
    EXPECT_EQ(scope->MessageNumbers().count("5025"), geval.fouten) << Meldingen(*scope).toStdString();
    EXPECT_FALSE(scope->Shown(31580)) << "no backup was reported";
    EXPECT_FALSE(QFileInfo::exists(doel)) << "no backup was written";
    // The window was shown before the loop, so it must have been hidden on the way out.
    EXPECT_FALSE(hoofdscherm.isVisible());
    EXPECT_FALSE(hoofdscherm.Gestart());
    EXPECT_FALSE(admin.DataMod().AdminGeopend);
    // Engine state, tables and login are checked apart from the window, as a hidden window could
    // still have the administration open behind it.
    EXPECT_FALSE(admin.DataMod().EDBDatabase.Connected()) << "the administration is closed";
    EXPECT_FALSE(admin.DataMod().Klanten_Table->Active());
    // -1 stands for nobody logged in.
    EXPECT_EQ(LoggedInEmployeeNumber, -1);
    // The unpacking was complete before the login was asked, so cancelling the login does not undo
    // it.
    if (geval.weg == tWeg::wTerugzetten)
      EXPECT_TRUE(IsAdministratieMap(GeefStandaardAdminsMap() + "/Teruggezet.bradmin"))
          << "the restored folder stays for a later opening";
  }
}

}  // namespace
