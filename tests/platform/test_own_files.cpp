// The program's own files in folders another account owns: never written,
// appended to or handed over through a link planted there; ini files written
// by several programs at once keep every key.
#include "platform/dbserver/U_DbCluster.h"
#include "platform/dbserver/U_DbServerIni.h"
#include "platform/files/U_OwnFiles.h"
#include "platform/files/U_WorkFolder.h"
#include "platform/ini/U_IniFile.h"
#include "platform/ini/U_SectionlessIni.h"
#include "support/U_TestAccounts.h"
#include "support/U_TestEnvironment.h"
#include "support/core/U_TestDbServer.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace brevanto;
using namespace brevanto::test;

namespace {

struct rFileState {
  QByteArray content;
  uid_t uid = 0;
  gid_t gid = 0;
  mode_t mode = 0;
  friend bool operator==(const rFileState&, const rFileState&) = default;
};

rFileState StateOf(const QString& path) {
  struct stat st {};
  EXPECT_EQ(::lstat(QFile::encodeName(path).constData(), &st), 0) << path.toStdString();
  return {ReadFile(path), st.st_uid, st.st_gid, static_cast<mode_t>(st.st_mode & 07777)};
}

// A folder of another account with a root-owned file beside it that the
// account would like to get hold of.
class OwnFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(shared.ok());
    ASSERT_TRUE(other.ok());
    ASSERT_TRUE(QDir().mkpath(shared.Path("root")));
    ::chmod(QFile::encodeName(shared.Path("root")).constData(), 0700);
    precious = shared.Path("root/precious");
    WriteFile(precious, "root's own\n");
    ::chmod(QFile::encodeName(precious).constData(), 0600);
    before = StateOf(precious);
    folder = shared.Path("admin");
    ASSERT_TRUE(QDir().mkpath(folder));
    ::chown(QFile::encodeName(folder).constData(), other.Uid(), other.Gid());
    ::chmod(QFile::encodeName(folder).constData(), 0750);
  }
  // The account puts a link to the precious file under a name in its folder.
  void Plant(const QString& name) {
    QString output;
    ASSERT_EQ(other.Run("/bin/ln", {"-sfn", precious, folder + "/" + name}, &output), 0) << output.toStdString();
    ASSERT_TRUE(QFileInfo(folder + "/" + name).isSymLink());
  }

  TSharedTempFolder shared;
  TTestAccount other;
  QString precious;
  QString folder;
  rFileState before;
};

}  // namespace

TEST_F(OwnFiles, NoWriteGoesThroughALinkPlantedAtItsName) {
  // The ini files read, change and save: a link in the file's place is
  // refused with a message naming it, and left as it is.
  Plant("dbserver.ini");
  QString error;
  EXPECT_FALSE(TSectionlessIni::WriteValue(folder + "/dbserver.ini", "AdminID", "BR1", &error));
  EXPECT_TRUE(error.contains("dbserver.ini") && error.contains("symbolic link")) << error.toStdString();
  Plant("Versions.ini");
  EXPECT_THROW(TIniFile(folder + "/Versions.ini").WriteString("Brevanto", "DataVersion", "2023.081"), EIniWriteError);
  EXPECT_TRUE(QFileInfo(folder + "/Versions.ini").isSymLink());
  // A file written whole replaces the link itself; as root, the new file
  // goes to the folder's owner.
  Plant("bradmininfo.ini");
  ASSERT_TRUE(WriteOwnFile(folder + "/bradmininfo.ini", "AdminCreated=now\r\n", {}, &error)) << error.toStdString();
  const QFileInfo written(folder + "/bradmininfo.ini");
  EXPECT_FALSE(written.isSymLink());
  EXPECT_EQ(written.ownerId(), other.Uid());
  EXPECT_EQ(ReadFile(folder + "/bradmininfo.ini"), "AdminCreated=now\r\n");
  // Appending (the logs) and reading refuse a link.
  Plant("log-test.log");
  EXPECT_LT(OpenOwnFileForAppend(folder + "/log-test.log", &error), 0);
  EXPECT_TRUE(error.contains("symbolic link")) << error.toStdString();
  EXPECT_FALSE(ReadOwnFile(folder + "/log-test.log", &error));
  EXPECT_TRUE(error.contains("symbolic link")) << error.toStdString();
  EXPECT_EQ(StateOf(precious), before) << "the links' target is untouched";
}

TEST_F(OwnFiles, TheServerPasswordAndCertificateNeverHandARootFileToTheFolderOwner) {
  // While root makes the administration's server password again and again,
  // the folder's owner keeps replacing the new file with a link to a file of
  // root's: owner and mode are set on the new file before it takes its name.
  const QString stop = shared.Path("stop");
  QProcess attacker;
  other.Prepare(attacker);
  attacker.start(TestFilesProgram(), {"links", DbServerPasswordFile(folder), precious, stop});
  ASSERT_TRUE(attacker.waitForStarted());
  for (int i = 0; i < 1000; ++i) {
    ::unlink(QFile::encodeName(DbServerPasswordFile(folder)).constData());
    try {
      EnsureDbServerPassword(folder);
    } catch (const EDbServerError&) {
      // the attacker's link may win the name; what counts is the target
    }
  }
  WriteFile(stop, "");
  ASSERT_TRUE(attacker.waitForFinished(30000));
  const long planted = attacker.readAll().trimmed().toLong();
  EXPECT_GT(planted, 100) << "the race was run";
  EXPECT_EQ(StateOf(precious), before) << "root's file kept its owner, mode and content";

  // Made without interference, the password belongs to the folder's owner
  // and only that owner may read it (the folder is not open to its group).
  ::unlink(QFile::encodeName(DbServerPasswordFile(folder)).constData());
  EnsureDbServerPassword(folder);
  const rFileState pwd = StateOf(DbServerPasswordFile(folder));
  EXPECT_EQ(pwd.uid, other.Uid());
  EXPECT_EQ(pwd.mode, 0600u);
}

TEST_F(OwnFiles, TheServerProgramNeverHandsARootFileToTheFolderOwnerThroughTheCertificate) {
  // Root runs the real server program for the administration again and
  // again while the folder's owner keeps putting a link to a file of root's
  // in the place of the certificate it hands over.
  TTestDbServer server;
  ASSERT_TRUE(server.IsValid());
  server.Register("BR77", folder);
  QString output;
  ASSERT_EQ(server.Start("BR77", &output), 0) << output.toStdString();
  const QString stop = shared.Path("stop-crt");
  QProcess attacker;
  other.Prepare(attacker);
  attacker.start(TestFilesProgram(), {"links", DbServerCertificateFile(folder), precious, stop});
  ASSERT_TRUE(attacker.waitForStarted());
  int runs = 0;
  for (int i = 0; i < 200; ++i)
    runs += server.Start("BR77") == 0 ? 1 : 0;
  WriteFile(stop, "");
  ASSERT_TRUE(attacker.waitForFinished(30000));
  EXPECT_GT(runs, 100) << "the server program ran";
  EXPECT_EQ(StateOf(precious), before) << "root's file kept its owner, mode and content";
  server.Stop("BR77");
}

TEST_F(OwnFiles, TwoProgramsWritingOneIniKeepEachOthersKeys) {
  const QString ini = shared.Path("brevanto.ini");
  QProcess a, b;
  a.setProcessChannelMode(QProcess::MergedChannels);
  b.setProcessChannelMode(QProcess::MergedChannels);
  a.start(TestFilesProgram(), {"ini-keys", ini, "A", "300"});
  b.start(TestFilesProgram(), {"ini-keys", ini, "B", "300"});
  ASSERT_TRUE(a.waitForFinished(120000));
  ASSERT_TRUE(b.waitForFinished(120000));
  EXPECT_EQ(a.exitCode(), 0) << a.readAll().toStdString();
  EXPECT_EQ(b.exitCode(), 0) << b.readAll().toStdString();
  TSectionlessIni read;
  ASSERT_TRUE(read.Load(ini));
  int kept = 0;
  for (int i = 1; i <= 300; ++i)
    kept += (read.Value(QStringLiteral("A%1").arg(i)) == QStringLiteral("v%1").arg(i)) +
            (read.Value(QStringLiteral("B%1").arg(i)) == QStringLiteral("v%1").arg(i));
  EXPECT_EQ(kept, 600);
}

TEST(OwnFileText, AValueTheCodePageLacksTurnsAWindowsIniIntoUtf8) {
  QTemporaryDir dir;
  const QString sectionless = dir.filePath("brevanto.ini");
  WriteFile(sectionless, "Naam=Caf\xE9\r\nPad=C:\\Winkel\r\n");
  ASSERT_TRUE(TSectionlessIni::WriteValue(sectionless, "Plaats", QString::fromUtf8("Łódź 東京")));
  EXPECT_EQ(TSectionlessIni::ReadValue(sectionless, "Plaats"), QString::fromUtf8("Łódź 東京"));
  EXPECT_EQ(TSectionlessIni::ReadValue(sectionless, "Naam"), QString::fromUtf8("Café"));
  EXPECT_EQ(TSectionlessIni::ReadValue(sectionless, "Pad"), "C:\\Winkel");
  // A value the code page holds keeps the file as it was.
  const QString ansi = dir.filePath("ansi.ini");
  WriteFile(ansi, "Naam=Caf\xE9\r\n");
  ASSERT_TRUE(TSectionlessIni::WriteValue(ansi, "Plaats", QString::fromUtf8("Düsseldorf")));
  EXPECT_EQ(ReadFile(ansi), QByteArray("Naam=Caf\xE9\r\nPlaats=D\xFCsseldorf\r\n"));

  const QString sections = dir.filePath("Versions.ini");
  WriteFile(sections, "[Brevanto]\r\nNaam=Caf\xE9\r\n");
  TIniFile(sections).WriteString("Brevanto", "Plaats", QString::fromUtf8("Łódź 東京"));
  EXPECT_EQ(TIniFile(sections).ReadString("Brevanto", "Plaats", {}), QString::fromUtf8("Łódź 東京"));
  EXPECT_EQ(TIniFile(sections).ReadString("Brevanto", "Naam", {}), QString::fromUtf8("Café"));
}

TEST(OwnFileText, AnIniThatCannotBeReadIsNeverReplaced) {
  QTemporaryDir dir;
  const QString ini = dir.filePath("Versions.ini");
  WriteFile(ini, "[Brevanto]\r\nA=1\r\n");
  // A directory in the file's place cannot be read as a file either: the
  // write fails with the reason and leaves it.
  const QString blocked = dir.filePath("blocked.ini");
  ASSERT_TRUE(QDir().mkpath(blocked));
  EXPECT_THROW(TIniFile(blocked).WriteString("Brevanto", "B", "2"), EIniWriteError);
  QString error;
  EXPECT_FALSE(TSectionlessIni::WriteValue(blocked, "B", "2", &error));
  EXPECT_FALSE(error.isEmpty());
  EXPECT_TRUE(QFileInfo(blocked).isDir());
}

TEST(CoreDumps, TheDatabaseServerProgramRunsWithoutCoreDumps) {
  // The server program reads its ini first: a pipe in its place holds it
  // there while its limits are read.
  const QString ini = DbServerIniPath();
  QDir().mkpath(QFileInfo(ini).path());
  QFile::remove(ini);
  ASSERT_EQ(::mkfifo(QFile::encodeName(ini).constData(), 0600), 0);
  QProcess server;
  server.setProcessChannelMode(QProcess::MergedChannels);
  // Started with core dumps allowed, as a shell with "ulimit -c unlimited"
  // would start it.
  server.setChildProcessModifier([] {
    const rlimit unlimited{RLIM_INFINITY, RLIM_INFINITY};
    ::setrlimit(RLIMIT_CORE, &unlimited);
  });
  server.start(QCoreApplication::applicationDirPath() + "/brevanto-dbserver", {"/name=BR1"});
  ASSERT_TRUE(server.waitForStarted());
  // The program switches them off as it starts: the limit is read until it
  // shows 0, for as long as the program waits on the pipe.
  const auto coreLine = [&server] {
    for (const QByteArray& l : ReadFile(QStringLiteral("/proc/%1/limits").arg(server.processId())).split('\n'))
      if (l.startsWith("Max core file size"))
        return QString::fromLatin1(l).simplified();
    return QString();
  };
  QString line = coreLine();
  for (int i = 0; i < 250 && line != "Max core file size 0 0 bytes" && server.state() == QProcess::Running; ++i) {
    QThread::msleep(20);
    line = coreLine();
  }
  // Opening the pipe for writing and closing it lets the server read on.
  const int fd = ::open(QFile::encodeName(ini).constData(), O_WRONLY);
  ::close(fd);
  ASSERT_TRUE(server.waitForFinished(30000));
  QFile::remove(ini);
  EXPECT_EQ(line, "Max core file size 0 0 bytes");
}

TEST(WorkFolders, AKilledProgramsWorkFolderGoesAtTheNextStartARunningOnesStays) {
  const auto start = [](QProcess& p) {
    p.start(TestFilesProgram(), {"work-folder", "brevanto-backup"});
    EXPECT_TRUE(p.waitForReadyRead(30000));
    return QString::fromLocal8Bit(p.readLine()).trimmed();
  };
  QProcess killed, running;
  const QString left = start(killed);
  const QString held = start(running);
  ASSERT_TRUE(QFileInfo(left + "/database.sqlite").isFile());
  ASSERT_TRUE(QFileInfo(held + "/database.sqlite").isFile());
  killed.kill();  // as a backup killed while packing
  ASSERT_TRUE(killed.waitForFinished());
  EXPECT_TRUE(QFileInfo::exists(left)) << "a killed program cannot clear up after itself";
  EXPECT_GE(RemoveAbandonedWorkFolders("brevanto-backup"), 1);
  EXPECT_FALSE(QFileInfo::exists(left));
  EXPECT_TRUE(QFileInfo(held + "/database.sqlite").isFile()) << "a running copy keeps its work folder";
  running.closeWriteChannel();
  ASSERT_TRUE(running.waitForFinished());
  EXPECT_FALSE(QFileInfo::exists(held)) << "and removes it itself when it ends";
}
