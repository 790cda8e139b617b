// An administration's files against the other accounts of the machine: a
// private administration is readable by nobody else whatever the umask, a
// shared one by its group whatever the umask; the machine-wide ini and the
// server's ini keep every key when programs write them at once, and an ini
// that cannot be read is never replaced; no lock is taken through a link.
#include "data/administrations/U_DbVerbinding.h"
#include "data/administrations/U_ExclusieveToegang.h"
#include "data/administrations/U_Mappen.h"
#include "data/maintenance/U_DatabaseBackups.h"
#include "data/settings/U_InstellingGeheim.h"
#include "platform/db/U_DbMaintenance.h"
#include "platform/dbserver/U_DbServerIni.h"
#include "platform/files/U_OwnFiles.h"
#include "platform/ini/U_SectionlessIni.h"
#include "support/U_TestAccounts.h"
#include "support/U_TestEnvironment.h"
#include "support/core/U_ScriptedPresenter.h"
#include "support/core/U_TestAdministratie.h"
#include "support/core/U_TestDatabase.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

#include <cerrno>

#include <memory>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

using namespace brevanto;
using namespace brevanto::test;

namespace {

// lstat describes a link itself and not its target, so a link inside an administration is judged
// as a link. If the call fails, the zeroed struct gives mode 0, which is neither a file nor a
// folder.
mode_t ModeOf(const QString& path) {
  struct stat st {};
  ::lstat(QFile::encodeName(path).constData(), &st);
  return st.st_mode;
}

// Every file and folder below a folder, the folder itself first.
QStringList Everything(const QString& folder) {
  QStringList all = {folder};
  // Hidden and System are needed to list dot files and entries such as broken links as well, which
  // the iterator would otherwise pass over.
  QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                  QDirIterator::Subdirectories);
  while (it.hasNext())
    all << it.next();
  return all;
}

// An administration as the program makes it in a folder: its folder, the
// database, the secrets key, a database backup.
void MakeAdministration(TTestAdministratie& admin) {
  // The ASSERTs below end only this helper. The calling test goes on, with the failure already
  // recorded.
  admin.VersieActueel();
  ASSERT_TRUE(admin.Verbinden());
  ASSERT_TRUE(admin.DataMod().BestandenOpenen(false, false));
  // Protecting a secret is what brings the key file into being, and the last line checks that it
  // did. Without it the tests would have no key whose access they could judge.
  GeheimBeschermen(admin.Folder(), "SMTP_Password", "geheim");
  MaakElevateDBBackup(edbtDBCheck);
  ASSERT_TRUE(QFileInfo::exists(GeheimSleutelBestand(admin.Folder())));
}

}  // namespace

// Umask 022 takes only write permission from group and others, so plain creation would give
// folders 0755 and files 0644, readable by everyone. The modes found here must therefore come from
// the program itself.
TEST(AdminFiles, UnderUmask022AnUnrelatedAccountReadsNothingOfAPrivateAdministration) {
  TSharedTempFolder shared;
  TTestAccount other;
  ASSERT_TRUE(shared.ok() && other.ok());
  const TUmask umask(022);
  ASSERT_TRUE(QDir().mkpath(shared.Path("srv")));  // 0755 by the umask
  const QString folder = shared.Path("srv/Winkel");
  ASSERT_TRUE(MakeOwnFolder(folder));
  TScriptedPresenterScope scope;
  {
    // The inner block destroys the administration before the walk, so the files are judged as they
    // remain on disk after closing.
    TTestAdministratie admin(false, folder);
    MakeAdministration(admin);
  }
  int files = 0;
  for (const QString& path : Everything(folder)) {
    const mode_t mode = ModeOf(path);
    // The mask 0007 picks the read, write and execute bits of others. All three must be off, on
    // folders as well as files.
    EXPECT_EQ(mode & 0007, 0u) << path.toStdString() << " is open to every account: " << std::oct << (mode & 07777);
    if (S_ISREG(mode)) {
      ++files;
      // Besides the mode bits, a real read under the other account is tried, which also takes the
      // folders above the file into account.
      EXPECT_NE(other.Run("/bin/cat", {path}), 0) << path.toStdString() << " was read by another account";
    }
  }
  // Guards the loop against passing because it found next to nothing to check.
  EXPECT_GT(files, 3) << "the database, its key, its backup and the ini files";
  EXPECT_EQ(ModeOf(folder) & 07777, 0750u);
}

TEST(AdminFiles, UnderUmask077AColleagueInTheFoldersGroupReadsASharedAdministration) {
  TSharedTempFolder shared;
  TTestGroup shop;
  // Only this account is made with the group; the next one has no tie to it and serves as the
  // counterpart that must be refused.
  TTestAccount colleague(shop.Name());
  TTestAccount other;
  ASSERT_TRUE(shared.ok() && shop.ok() && colleague.ok() && other.ok());
  // The users of a hosted desktop share a folder of their group.
  const QString srv = shared.Path("srv");
  // After this the folder goes to the group with mode 02770. The leading 2 is the setgid bit,
  // through which new entries inherit the folder's group instead of that of the process making
  // them.
  ASSERT_TRUE(QDir().mkpath(srv));
  ::chown(QFile::encodeName(srv).constData(), 0, shop.Gid());
  ::chmod(QFile::encodeName(srv).constData(), 02770);
  // Umask 077 would strip all group permissions from new files, so sharing works only if the
  // program sets the modes itself.
  const TUmask umask(077);
  const QString folder = srv + "/Winkel";
  ASSERT_TRUE(MakeOwnFolder(folder));
  EXPECT_EQ(ModeOf(folder) & 07777, 02770u) << "a new administration follows the folder it is made in";
  TScriptedPresenterScope scope;
  {
    TTestAdministratie admin(false, folder);
    MakeAdministration(admin);
  }
  for (const QString& path : Everything(folder)) {
    const mode_t mode = ModeOf(path);
    struct stat st {};
    ::lstat(QFile::encodeName(path).constData(), &st);
    EXPECT_EQ(st.st_gid, shop.Gid()) << path.toStdString() << " is in the folder's group";
    EXPECT_EQ(mode & 0007, 0u) << path.toStdString();
    // Folders need the setgid bit and full group access (02070), otherwise entries made later
    // would fall outside the group. Files are only held to the right group and no access for
    // others.
    if (S_ISDIR(mode)) {
      EXPECT_EQ(mode & 02070, 02070u) << path.toStdString();
    }
  }
  // The colleague reads the key and the database, and so the secrets; an
  // account outside the group reads nothing.
  for (const QString& path : {GeheimSleutelBestand(folder), LokaalDatabaseBestand(folder + "/db")}) {
    QString output;
    // The colleague does not own these files and the bits for others were found off above, so a
    // successful read can come only through the group.
    EXPECT_EQ(colleague.Run("/bin/cat", {path}, &output, 077), 0) << path.toStdString() << output.toStdString();
    EXPECT_NE(other.Run("/bin/cat", {path}, nullptr, 077), 0) << path.toStdString();
  }
}

// The account owns the folder, so it could put a new file in the place of the old one. Writing one
// key without having read the rest would lose the other five, so the program has to refuse.
TEST(AdminFiles, AWorkstationIniThatCannotBeReadIsNeverReplacedByOneKey) {
  TSharedTempFolder shared;
  TTestAccount other;
  ASSERT_TRUE(shared.ok() && other.ok());
  const QString machine = shared.Path("machine");
  const QString program = shared.Path("program");
  ASSERT_TRUE(QDir().mkpath(machine) && QDir().mkpath(program));
  ::chown(QFile::encodeName(machine).constData(), other.Uid(), other.Gid());
  const QString ini = machine + "/brevanto.ini";
  const QByteArray five = "LanguageCode=N\nBRS-m30-c=FALSE\nKiosk=0\nPrinter=Bon\nLade=1\n";
  WriteFile(ini, five);
  ::chmod(QFile::encodeName(ini).constData(), 0602);  // the account may write it, not read it
  QProcess writer;
  other.Prepare(writer);
  // The environment is taken after Prepare, so that whatever it set for the account is kept and
  // only the two folders are added.
  QProcessEnvironment env = writer.processEnvironment();
  env.insert("BREVANTO_MACHINE_DIR", machine);
  env.insert("BREVANTO_PROGRAM_DIR", program);
  writer.setProcessEnvironment(env);
  writer.start(TestFilesProgram(), {"lokaal", "Nieuw", "1"});
  ASSERT_TRUE(writer.waitForFinished(60000));
  const QString output = QString::fromLocal8Bit(writer.readAll());
  EXPECT_EQ(writer.exitCode(), 1) << "the write reports failure: " << output.toStdString();
  EXPECT_TRUE(output.contains("brevanto.ini")) << output.toStdString();
  // The comparison is byte for byte, so a reordered or rewritten file would fail too, not just a
  // missing key.
  EXPECT_EQ(ReadFile(ini), five) << "the file keeps its five keys";
}

TEST(AdminFiles, TwoProgramsWritingTheWorkstationIniKeepEachOthersKeys) {
  // brevanto.ini is shared by every program on the machine.
  QProcess a, b;
  a.setProcessChannelMode(QProcess::MergedChannels);
  b.setProcessChannelMode(QProcess::MergedChannels);
  // Both are started before either is waited for, so their 300 writes each can overlap. A write
  // based on an outdated read of the file would drop the other program's keys.
  a.start(TestFilesProgram(), {"lokaal", "A", "300"});
  b.start(TestFilesProgram(), {"lokaal", "B", "300"});
  ASSERT_TRUE(a.waitForFinished(120000));
  ASSERT_TRUE(b.waitForFinished(120000));
  EXPECT_EQ(a.exitCode(), 0) << a.readAll().toStdString();
  EXPECT_EQ(b.exitCode(), 0) << b.readAll().toStdString();
  TSectionlessIni ini;
  ASSERT_TRUE(ini.Load(QString::fromLocal8Bit(qgetenv("BREVANTO_MACHINE_DIR")) + "/brevanto.ini"));
  // Key A7 must hold v7, and B7 as well. Two programs times 300 keys gives 600, and counting shows
  // at once how many were lost instead of failing on every key.
  int kept = 0;
  for (int i = 1; i <= 300; ++i)
    for (const char* p : {"A", "B"})
      kept += ini.Value(QStringLiteral("%1%2").arg(QLatin1String(p)).arg(i)) == QStringLiteral("v%1").arg(i) ? 1 : 0;
  EXPECT_EQ(kept, 600);
}

TEST(AdminFiles, FortyParallelServerRegistrationsLeaveFortyBlocks) {
  InstallShippedFiles();
  QTemporaryDir dir;
  // QProcess can be neither copied nor moved, so the vector holds pointers.
  std::vector<std::unique_ptr<QProcess>> programs;
  for (int i = 1; i <= 40; ++i) {
    const QString folder = dir.filePath(QStringLiteral("Winkel%1").arg(i));
    ASSERT_TRUE(QDir().mkpath(folder));
    auto p = std::make_unique<QProcess>();
    p->setProcessChannelMode(QProcess::MergedChannels);
    // Each program gets its own name, folder and number, from BR1 with 12011 to BR40 with 12050,
    // so the registrations compete for the ini file and nothing else.
    p->start(TestFilesProgram(), {"register", QStringLiteral("BR%1").arg(i), folder, QString::number(12010 + i)});
    programs.push_back(std::move(p));
  }
  // Waiting begins only when all forty have been started; waiting inside the first loop would run
  // them one after another.
  for (auto& p : programs) {
    ASSERT_TRUE(p->waitForFinished(120000));
    EXPECT_EQ(p->exitCode(), 0) << p->readAll().toStdString();
  }
  TDbServerIni ini;
  ASSERT_TRUE(ini.Load(DbServerIniPath()));
  int blocks = 0;
  for (int i = 1; i <= 40; ++i)
    blocks += ini.HasBlock(QStringLiteral("BR%1").arg(i)) ? 1 : 0;
  EXPECT_EQ(blocks, 40);
}

// The other account owns the db folder and plants a link where the lock file belongs, pointing at
// a file only root may read. Taking the lock must fail without touching that file.
TEST(AdminFiles, TheAdministrationsLockIsNeverTakenThroughALink) {
  TSharedTempFolder shared;
  TTestAccount other;
  ASSERT_TRUE(shared.ok() && other.ok());
  const QString precious = shared.Path("precious");
  WriteFile(precious, "root's own\n");
  ::chmod(QFile::encodeName(precious).constData(), 0600);
  const QString db = shared.Path("Winkel/db");
  ASSERT_TRUE(QDir().mkpath(db));
  ::chown(QFile::encodeName(db).constData(), other.Uid(), other.Gid());
  ASSERT_EQ(other.Run("/bin/ln", {"-s", precious, db + "/brevanto.lock"}), 0);
  TAdminClaim claim;
  EXPECT_FALSE(claim.LokaalExclusiefNemen(db));
  // ELOOP is the error an open that refuses links reports, so the caller can tell this case from a
  // lock that is in use.
  EXPECT_EQ(claim.LockFileFout(), ELOOP) << "the link is told from another program's lock";
  struct stat st {};
  ASSERT_EQ(::stat(QFile::encodeName(precious).constData(), &st), 0);
  // Owner and mode are compared as well as content, since a change of rights carried out through
  // the link would leave the text intact.
  EXPECT_EQ(st.st_uid, 0u);
  EXPECT_EQ(st.st_mode & 07777, 0600u);
  EXPECT_EQ(ReadFile(precious), "root's own\n");
}

TEST(AdminFiles, TheDatabaseIsNeverOpenedThroughALink) {
  // Root opening an administration whose owner put a link to a database of
  // root's in the place of the administration's own.
  TSharedTempFolder shared;
  TTestAccount other;
  ASSERT_TRUE(shared.ok() && other.ok());
  ASSERT_TRUE(QDir().mkpath(shared.Path("root")));
  ::chmod(QFile::encodeName(shared.Path("root")).constData(), 0700);
  TDbConnectionParams root;
  root.engine = deSQLite;
  root.file = shared.Path("root/eigen.sqlite");
  // The target is a real, working database, so the refusal below cannot be put down to an invalid
  // file.
  TDbConnection::CreateDatabase(root);
  const QByteArray before = ReadFile(root.file);
  const QString db = shared.Path("Winkel/db");
  ASSERT_TRUE(QDir().mkpath(db));
  ::chown(QFile::encodeName(db).constData(), other.Uid(), other.Gid());
  ASSERT_EQ(other.Run("/bin/ln", {"-s", root.file, LokaalDatabaseBestand(db)}), 0);
  // The parameters differ from root's only in the path, which leaves the link as the one reason
  // for failing.
  TDbConnectionParams planted = root;
  planted.file = LokaalDatabaseBestand(db);
  EXPECT_THROW(TDbConnection::Open(planted), EDatabaseError);
  EXPECT_EQ(ReadFile(root.file), before) << "root's database is untouched";
  // SQLite puts a -wal file beside a database it opens in WAL mode, so one here would betray that
  // the target had been opened.
  EXPECT_FALSE(QFileInfo::exists(root.file + "-wal"));
}

TEST(AdminFiles, AServerDatabaseBackupIsNeverWrittenThroughALink) {
  ASSERT_TRUE(test::PostgresConfigured()) << "start the cluster with tools/testdb start";
  TSharedTempFolder shared;
  TTestAccount other;
  ASSERT_TRUE(shared.ok() && other.ok());
  ASSERT_TRUE(QDir().mkpath(shared.Path("root")));
  ::chmod(QFile::encodeName(shared.Path("root")).constData(), 0700);
  const QString precious = shared.Path("root/precious");
  WriteFile(precious, "root's own\n");
  ::chmod(QFile::encodeName(precious).constData(), 0600);
  const QString backups = shared.Path("Winkel/db/backups");
  ASSERT_TRUE(QDir().mkpath(backups));
  ::chown(QFile::encodeName(backups).constData(), other.Uid(), other.Gid());
  const QString part = backups + "/dbbackup-standard.EDBBkp.part";
  ASSERT_EQ(other.Run("/bin/ln", {"-s", precious, part}), 0);
  const TDbConnectionParams pg = test::FreshDatabaseParams(dePostgreSQL, shared.Path("pg"));
  TDbConnection::CreateDatabase(pg);
  // The exception is caught and recorded as a failure that does not stop the test, so the server
  // database is dropped in either case.
  try {
    // The planted path itself is handed over as the file to write, so the dump meets the link
    // directly. It has to replace the link and not write into its target.
    DatabaseBackupSchrijven(pg, part, {});
  } catch (const EDatabaseError& e) {
    ADD_FAILURE() << e.Message().toStdString();
  }
  TDbConnection::DropDatabase(pg);
  EXPECT_EQ(ReadFile(precious), "root's own\n") << "the link's target is untouched";
  EXPECT_FALSE(QFileInfo(part).isSymLink()) << "the dump took the link's place";
  EXPECT_EQ(QFileInfo(part).ownerId(), other.Uid()) << "and belongs to the folder's owner";
}
