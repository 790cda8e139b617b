// System, process and text-file helpers: real processes, real files, and the
// failures (read-only folder, full disk) through an unprivileged effective
// user and a file-size limit.
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QProcess>
#include <QStandardPaths>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>
#include <pwd.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "foundation/U_System.h"
#include "foundation/U_files.h"
#include "foundation_test_helpers.h"
#include "platform/paths/U_Locations.h"
#include "platform/shellexec/U_ShellExec.h"
#include "shell/services/U_CentralModule.h"
#include "support/U_TestEnvironment.h"

using namespace brevanto;
using brevanto::test::ReadFile;
using brevanto::test::TAsNobody;
using brevanto::test::TDiskFullAfter;
using brevanto::test::WriteFile;

namespace {

// A shell script that records its arguments, NUL-separated, in a file.
QString ArgumentRecorder(const QString& folder, const QString& output, const QString& extra = {}) {
  const QString script = folder + QStringLiteral("/record args.sh");
  WriteFile(script, QStringLiteral("#!/bin/sh\n%1\nprintf '%s\\0' \"$@\" > '%2'\n").arg(extra, output).toUtf8());
  QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  return script;
}

QStringList RecordedArguments(const QString& output) {
  QByteArray bytes = ReadFile(output);
  if (bytes.endsWith('\0'))
    bytes.chop(1);
  QStringList arguments;
  if (bytes.isEmpty())
    return arguments;
  for (const QByteArray& word : bytes.split('\0'))
    arguments << QString::fromUtf8(word);
  return arguments;
}

bool WaitForFile(const QString& path, int ms = 5000) {
  QElapsedTimer clock;
  clock.start();
  while (clock.elapsed() < ms) {
    if (QFileInfo(path).size() > 0)
      return true;
    QThread::msleep(10);
  }
  return false;
}

// A folder in the shared temp area that everyone may enter but only root may
// write (the test root itself is private to root).
class TReadOnlyFolder {
 public:
  TReadOnlyFolder() : dir_(QStringLiteral("/tmp/brevanto-ro-XXXXXX")) {
    QFile::setPermissions(dir_.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup |
                                           QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
  }
  QString path() const { return dir_.path(); }

 private:
  QTemporaryDir dir_;
};

}  // namespace

class SystemTest : public test::TTempFolderTest {};

TEST_F(SystemTest, TempFolderIsThePrivateFolderOfTheUser) {
  const QString temp = GetTempFolder();
  EXPECT_EQ(temp, locations::TempFolder());
  EXPECT_FALSE(temp.endsWith(QLatin1Char('/')));
  struct stat info {};
  ASSERT_EQ(::lstat(QFile::encodeName(temp).constData(), &info), 0);
  EXPECT_TRUE(S_ISDIR(info.st_mode));
  EXPECT_EQ(info.st_mode & 0777, 0700u);
  EXPECT_EQ(info.st_uid, ::getuid());
}

TEST_F(SystemTest, SpecialFoldersMapToThePlacesOfThisMachine) {
  EXPECT_EQ(GetSpecialFolder(6), locations::MachineFolder());
  EXPECT_EQ(GetSpecialFolder(3), locations::PublicDocumentsFolder());
  EXPECT_EQ(GetSpecialFolder(0x80 | 3), locations::PublicDocumentsFolder()) << "only the low seven bits count";
  EXPECT_EQ(GetSpecialFolder(99), locations::PublicDocumentsFolder());
  EXPECT_EQ(GetSpecialFolder(4), locations::ProgramFolder());
  EXPECT_TRUE(GetSpecialFolder(0).startsWith(test::TestRoot())) << GetSpecialFolder(0).toStdString();
  EXPECT_TRUE(GetSpecialFolder(1).startsWith(test::TestRoot())) << GetSpecialFolder(1).toStdString();
}

TEST_F(SystemTest, EnvironmentAndVersion) {
  qputenv("BREVANTO_TEST_VARIABLE", "a=b c");
  EXPECT_EQ(GetEnvironmentVariableText(QStringLiteral("BREVANTO_TEST_VARIABLE")), QStringLiteral("a=b c"));
  QStringList list{QStringLiteral("left over")};
  GetEnvironmentList(list);
  EXPECT_TRUE(list.contains(QStringLiteral("BREVANTO_TEST_VARIABLE=a=b c")));
  EXPECT_FALSE(list.contains(QStringLiteral("left over")));
  qunsetenv("BREVANTO_TEST_VARIABLE");
  EXPECT_EQ(GetEnvironmentVariableText(QStringLiteral("BREVANTO_TEST_VARIABLE")), QString());

  QStringList parts = QStringLiteral(BREVANTO_VERSION).split(QLatin1Char('.'));
  while (parts.size() < 4)
    parts << QStringLiteral("0");
  EXPECT_EQ(GetFileVersionText(), parts.join(QLatin1Char('.')));
  EXPECT_EQ(GetProductVersion(), GetFileVersionText());
}

TEST_F(SystemTest, ArgumentsReachTheProgramUnchanged) {
  const QString output = Path(QStringLiteral("args.bin"));
  const QString script = ArgumentRecorder(Path(), output);
  const QStringList arguments{QStringLiteral("two words"),    QStringLiteral("say \"hi\""), QStringLiteral("it's"),
                              QStringLiteral("$HOME;`id`|x"), QStringLiteral("naïve €"),    QString()};
  int exitCode = -5;
  QString error;
  ASSERT_TRUE(RunProgramAndWait(script, arguments, -1, &error, &exitCode)) << error.toStdString();
  EXPECT_EQ(exitCode, 0);
  EXPECT_EQ(RecordedArguments(output), arguments);

  // The stored text form is split as a command line: quotes group words and a
  // tripled quote is a literal one; nothing is interpreted by a shell.
  QFile::remove(output);
  ASSERT_TRUE(RunProgramAndWait(script, QStringLiteral(R"("two words" "say """hi""""  $HOME;`id`)")));
  EXPECT_EQ(RecordedArguments(output),
            (QStringList{QStringLiteral("two words"), QStringLiteral("say \"hi\""), QStringLiteral("$HOME;`id`")}));
}

TEST_F(SystemTest, RunProgramAndWaitReportsMissingFailingAndHangingPrograms) {
  QString error;
  EXPECT_FALSE(RunProgramAndWait(Path(QStringLiteral("no such program")), QString(), -1, &error));
  EXPECT_TRUE(error.contains(QStringLiteral("does not exist"))) << error.toStdString();
  EXPECT_FALSE(RunProgramAndWait(QString(), QString(), -1, &error));
  EXPECT_FALSE(RunProgramAndWait(Path(), QString(), -1, &error)) << "a folder is no program";

  // A program that fails has still run: true, with its exit code.
  const QString failing = Path(QStringLiteral("fail.sh"));
  WriteFile(failing, "#!/bin/sh\nexit 3\n");
  QFile::setPermissions(failing, QFile::ReadOwner | QFile::ExeOwner);
  int exitCode = 0;
  EXPECT_TRUE(RunProgramAndWait(failing, QString(), -1, &error, &exitCode));
  EXPECT_EQ(exitCode, 3);

  // A program that hangs past its wait is stopped and reported.
  QElapsedTimer clock;
  clock.start();
  error.clear();
  EXPECT_FALSE(RunProgramAndWait(QStringLiteral("sleep"), QStringLiteral("30"), 300, &error));
  EXPECT_LT(clock.elapsed(), 5000);
  EXPECT_TRUE(error.contains(QStringLiteral("did not finish"))) << error.toStdString();
}

TEST_F(SystemTest, WaitingKeepsTheEventLoopRunning) {
  int ticks = 0;
  QTimer timer;
  QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
  timer.start(20);
  ASSERT_TRUE(RunProgramAndWait(QStringLiteral("sleep"), QStringLiteral("0.4")));
  EXPECT_GE(ticks, 5);
}

TEST_F(SystemTest, DesktopExecLinesAreSplitAndFilledIn) {
  struct rCase {
    QString exec;
    QStringList targets;
    QString program;
    QStringList arguments;
  };
  const QStringList one{QStringLiteral("/data/my file.pdf")};
  const QStringList two{QStringLiteral("/a b"), QStringLiteral("/c")};
  const QList<rCase> cases{
      {QStringLiteral("viewer --open %f"), one, QStringLiteral("viewer"), {QStringLiteral("--open"), one[0]}},
      {QStringLiteral("\"/opt/my app/run\" %U"), two, QStringLiteral("/opt/my app/run"), two},
      {QStringLiteral("viewer %f"), two, QStringLiteral("viewer"), {two[0]}},
      {QStringLiteral("viewer"), one, QStringLiteral("viewer"), one},
      {QStringLiteral("app \"say \\\"x\\\" \\$y\" 100%% %i %c %k %u"),
       one,
       QStringLiteral("app"),
       {QStringLiteral("say \"x\" $y"), QStringLiteral("100%"), QStringLiteral("Name"), QStringLiteral("/x.desktop"),
        one[0]}},
      {QStringLiteral("app --file=%f"), one, QStringLiteral("app"), {QStringLiteral("--file=") + one[0]}},
  };
  for (const rCase& c : cases) {
    const shellexec::rCommand command =
        shellexec::DesktopExecCommand(c.exec, c.targets, QStringLiteral("Name"), QStringLiteral("/x.desktop"));
    EXPECT_EQ(command.program, c.program) << c.exec.toStdString();
    EXPECT_EQ(command.arguments, c.arguments) << c.exec.toStdString();
  }
  EXPECT_TRUE(shellexec::DesktopExecCommand(QStringLiteral("app \"unclosed"), one).IsEmpty());
  EXPECT_TRUE(shellexec::DesktopExecCommand(QString(), one).IsEmpty());
}

// The user's MIME associations point text files at a viewer of our own that
// takes a while and then records what it was given.
class DocumentTest : public SystemTest {
 protected:
  void SetUp() override {
    SystemTest::SetUp();
    savedDataDirs_ = qgetenv("XDG_DATA_DIRS");
    savedConfigDirs_ = qgetenv("XDG_CONFIG_DIRS");
    // Only the test's own associations count; the system's MIME database is
    // still needed to know what a file is.
    const QString systemData = Path(QStringLiteral("system-data"));
    QDir().mkpath(systemData);
    QFile::link(QStringLiteral("/usr/share/mime"), systemData + QStringLiteral("/mime"));
    qputenv("XDG_DATA_DIRS", QFile::encodeName(systemData));
    qputenv("XDG_CONFIG_DIRS", QFile::encodeName(Path(QStringLiteral("no-system-config"))));
    const QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    const QString data = qEnvironmentVariable("XDG_DATA_HOME");
    mimeapps_ = config + QStringLiteral("/mimeapps.list");
    desktop_ = data + QStringLiteral("/applications/brevanto-test-viewer.desktop");
    output_ = Path(QStringLiteral("viewer.out"));
    viewer_ = ArgumentRecorder(Path(), output_, QStringLiteral("sleep 0.4"));
    WriteFile(desktop_, QStringLiteral("[Desktop Entry]\nType=Application\nName=Test viewer\nExec=\"%1\" --view %f\n")
                            .arg(viewer_)
                            .toUtf8());
    WriteFile(mimeapps_,
              "[Default Applications]\ntext/plain=missing.desktop;brevanto-test-viewer.desktop\n"
              "x-scheme-handler/https=brevanto-test-viewer.desktop\n");
  }
  void TearDown() override {
    QFile::remove(mimeapps_);
    QFile::remove(desktop_);
    qputenv("XDG_DATA_DIRS", savedDataDirs_);
    qputenv("XDG_CONFIG_DIRS", savedConfigDirs_);
  }

  QByteArray savedDataDirs_, savedConfigDirs_;
  QString mimeapps_, desktop_, output_, viewer_;
};

TEST_F(DocumentTest, DocumentIsOpenedWithItsDefaultApplicationAndWaitedFor) {
  const QString document = Path(QStringLiteral("read me.txt"));
  WriteFile(document, "hello\n");
  EXPECT_EQ(shellexec::DefaultApplicationFor(QStringLiteral("text/plain")), desktop_);
  QString error;
  ASSERT_TRUE(RunProgramAndWait(document, QStringLiteral("ignored"), -1, &error)) << error.toStdString();
  // The wait lasted until the viewer had finished.
  EXPECT_EQ(RecordedArguments(output_), (QStringList{QStringLiteral("--view"), document}));
}

TEST_F(DocumentTest, ParentTypesFindTheAssociation) {
  // A CSV file is a kind of text file: its viewer is the text viewer.
  const QString document = Path(QStringLiteral("prices.csv"));
  WriteFile(document, "a;b\n1;2\n");
  ASSERT_TRUE(RunProgramAndWait(document));
  EXPECT_EQ(RecordedArguments(output_), (QStringList{QStringLiteral("--view"), document}));
}

TEST_F(DocumentTest, UrlsGoToTheirSchemeHandler) {
  const QString url = QStringLiteral("https://shop.example.invalid/order?id=7&x=a b");
  ASSERT_TRUE(RunProgramAndWait(url));
  EXPECT_EQ(RecordedArguments(output_), (QStringList{QStringLiteral("--view"), url}));
}

TEST_F(DocumentTest, ShellOpenReturnsAtOnce) {
  const QString document = Path(QStringLiteral("notes.txt"));
  WriteFile(document, "n\n");
  QElapsedTimer clock;
  clock.start();
  ASSERT_TRUE(ShellOpen(document));
  EXPECT_LT(clock.elapsed(), 300) << "the viewer takes 0.4 s; the open does not wait for it";
  ASSERT_TRUE(WaitForFile(output_));
  EXPECT_EQ(RecordedArguments(output_), (QStringList{QStringLiteral("--view"), document}));
  EXPECT_FALSE(ShellOpen(Path(QStringLiteral("missing.txt"))));
}

TEST_F(DocumentTest, NothingAssociatedIsAClearError) {
  const QString document = Path(QStringLiteral("picture.xyzunknown"));
  WriteFile(document, QByteArray("\x89\x01\x02\x03", 4));
  const QByteArray savedPath = qgetenv("PATH");
  qputenv("PATH", QFile::encodeName(Path(QStringLiteral("empty-bin"))));  // no xdg-open either
  QString error;
  const bool started = RunProgramAndWait(document, QString(), -1, &error);
  const qint64 pid = RunProgram(QStringLiteral("open"), document, QString());
  qputenv("PATH", savedPath);
  EXPECT_FALSE(started);
  EXPECT_TRUE(error.contains(QStringLiteral("No application"))) << error.toStdString();
  EXPECT_EQ(pid, 0);
}

TEST_F(SystemTest, RunProgramStartsAndReturnsTheProcessId) {
  EXPECT_EQ(RunProgram(QStringLiteral("open"), Path(QStringLiteral("missing.exe")), QString()), 0);
  EXPECT_EQ(RunProgram(QStringLiteral("runas"), QStringLiteral("sleep"), QStringLiteral("0")), 0);
  const QString output = Path(QStringLiteral("run.bin"));
  const QString script = ArgumentRecorder(Path(), output, QStringLiteral("pwd > '%1'").arg(Path("pwd.txt")));
  const qint64 pid = RunProgram(QStringLiteral("open"), script, QStringLiteral("\"a b\" c"), 1, Path());
  EXPECT_GT(pid, 0);
  ASSERT_TRUE(WaitForFile(output));
  EXPECT_EQ(RecordedArguments(output), (QStringList{QStringLiteral("a b"), QStringLiteral("c")}));
  EXPECT_EQ(QString::fromUtf8(ReadFile(Path("pwd.txt"))).trimmed(), QFileInfo(Path()).canonicalFilePath());
}

TEST_F(SystemTest, RunCommandLineSplitsItsText) {
  const QString output = Path(QStringLiteral("cmd.bin"));
  const QString script = ArgumentRecorder(Path(), output);
  ASSERT_TRUE(RunCommandLine(QStringLiteral("\"%1\" \"x y\" z").arg(script)));
  ASSERT_TRUE(WaitForFile(output));
  EXPECT_EQ(RecordedArguments(output), (QStringList{QStringLiteral("x y"), QStringLiteral("z")}));
  QString error;
  EXPECT_FALSE(RunCommandLine(QStringLiteral("no-such-program-here x"), &error));
  EXPECT_FALSE(error.isEmpty());
  EXPECT_FALSE(RunCommandLine(QStringLiteral("   ")));
}

TEST_F(SystemTest, CountRunningProcessesByNameOrPathIgnoringCase) {
  const QString program = Path(QStringLiteral("BrSleepTest"));
  ASSERT_TRUE(QFile::copy(QStandardPaths::findExecutable(QStringLiteral("sleep")), program));
  QFile::setPermissions(program, QFile::ReadOwner | QFile::ExeOwner);
  EXPECT_EQ(CountRunningProcesses(QStringLiteral("brsleeptest")), 0);
  QProcess first, second;
  first.start(program, {QStringLiteral("30")});
  second.start(program, {QStringLiteral("30")});
  ASSERT_TRUE(first.waitForStarted());
  ASSERT_TRUE(second.waitForStarted());
  EXPECT_EQ(CountRunningProcesses(QStringLiteral("brsleeptest")), 2);
  EXPECT_EQ(CountRunningProcesses(program.toUpper().replace(Path().toUpper(), Path())), 2);
  EXPECT_EQ(CountRunningProcesses(QString()), 0);
  first.kill();
  second.kill();
  first.waitForFinished();
  second.waitForFinished();
}

TEST_F(SystemTest, ComputerUserAndSession) {
  EXPECT_EQ(GetComputerNameText(), QSysInfo::machineHostName());
  const passwd* me = ::getpwuid(::getuid());
  ASSERT_NE(me, nullptr);
  EXPECT_EQ(GetWindowsUserName(), QString::fromLocal8Bit(me->pw_name));
  if (::geteuid() == 0) {
    EXPECT_TRUE(IsUserAdmin());
  }

  QString host, address, error;
  if (GetLocalIPAddress(host, address, error)) {
    QHostAddress parsed(address);
    EXPECT_EQ(parsed.protocol(), QAbstractSocket::IPv4Protocol) << address.toStdString();
    EXPECT_FALSE(parsed.isLoopback());
  } else {
    EXPECT_FALSE(error.isEmpty());
  }
  EXPECT_EQ(host, QSysInfo::machineHostName());

  const QByteArray savedSession = qgetenv("XDG_SESSION_ID");
  qputenv("XDG_SESSION_ID", "7");
  EXPECT_EQ(CurrentSessionId(), 7u);
  qputenv("XDG_SESSION_ID", savedSession);
}

TEST_F(SystemTest, RemoteSessionsAreRecognised) {
  const char* variables[] = {"SSH_CONNECTION", "SSH_CLIENT", "XRDP_SESSION", "VNCDESKTOP", "DISPLAY"};
  QHash<QByteArray, QByteArray> saved;
  for (const char* v : variables) {
    saved.insert(v, qgetenv(v));
    qunsetenv(v);
  }
  struct rCase {
    const char* variable;
    const char* value;
    bool remote;
  };
  const rCase cases[] = {{"DISPLAY", ":0", false},
                         {"DISPLAY", "unix:1.0", false},
                         {"DISPLAY", "officepc:0", true},
                         {"SSH_CONNECTION", "10.0.0.2 5000 10.0.0.1 22", true},
                         {"XRDP_SESSION", "1", true}};
  EXPECT_FALSE(IsRemoteSession());
  for (const rCase& c : cases) {
    qputenv(c.variable, c.value);
    EXPECT_EQ(IsRemoteSession(), c.remote) << c.variable << "=" << c.value;
    qunsetenv(c.variable);
  }
  for (auto it = saved.cbegin(); it != saved.cend(); ++it)
    if (!it.value().isEmpty())
      qputenv(it.key().constData(), it.value());
}

TEST_F(SystemTest, ShutdownWithoutALoginManagerIsRefused) {
  // Never reaches a real login manager: the system bus is pointed nowhere.
  const QByteArray saved = qgetenv("DBUS_SYSTEM_BUS_ADDRESS");
  qputenv("DBUS_SYSTEM_BUS_ADDRESS", "unix:path=/nonexistent/brevanto-test-bus");
  EXPECT_FALSE(ShutdownWindows(12));
  qputenv("DBUS_SYSTEM_BUS_ADDRESS", saved);
}

TEST_F(SystemTest, FreeAndNilSafe) {
  struct rTracked {
    bool* deleted;
    ~rTracked() { *deleted = true; }
  };
  rTracked* nothing = nullptr;
  EXPECT_TRUE(FreeAndNilSafe(nothing));
  bool deleted = false;
  auto* object = new rTracked{&deleted};
  EXPECT_TRUE(FreeAndNilSafe(object));
  EXPECT_EQ(object, nullptr);
  EXPECT_TRUE(deleted);
}

// --- text files ----------------------------------------------------------------

TEST_F(SystemTest, SaveTextAsUTF8WritesExactBytes) {
  struct rCase {
    const char* name;
    QStringList lines;
    std::optional<QStringConverter::Encoding> encoding;
    bool bom;
    QString lineBreak;
    QByteArray bytes;
  };
  const QStringList lines{QStringLiteral("café"), QString(), QStringLiteral("€ 1,50")};
  const QByteArray utf8 = QByteArray("caf\xc3\xa9\r\n\r\n\xe2\x82\xac 1,50\r\n");
  const QList<rCase> cases{
      {"default: UTF-8 without mark, CR LF", lines, std::nullopt, false, QStringLiteral("\r\n"), utf8},
      {"with mark", lines, QStringConverter::Utf8, true, QStringLiteral("\r\n"), QByteArray("\xef\xbb\xbf") + utf8},
      {"line feed", lines, std::nullopt, false, QStringLiteral("\n"), QByteArray("caf\xc3\xa9\n\n\xe2\x82\xac 1,50\n")},
      {"UTF-16 with mark",
       {QStringLiteral("ab")},
       QStringConverter::Utf16LE,
       true,
       QStringLiteral("\r\n"),
       QByteArray("\xff\xfe"
                  "a\0b\0\r\0\n\0",
                  10)},
      {"empty list with mark", {}, QStringConverter::Utf8, true, QStringLiteral("\r\n"), QByteArray("\xef\xbb\xbf")},
      {"empty list", {}, std::nullopt, false, QStringLiteral("\r\n"), QByteArray()},
  };
  for (const rCase& c : cases) {
    const QString file = Path(QStringLiteral("out.txt"));
    SaveTextAsUTF8(c.lines, file, c.encoding, c.bom, c.lineBreak);
    EXPECT_EQ(ReadFile(file), c.bytes) << c.name;
  }

  // A long list (over 5,000 lines) is written the same way.
  QStringList many;
  for (int i = 0; i < 5001; ++i)
    many << QString::number(i);
  SaveTextAsUTF8(many, Path(QStringLiteral("many.txt")));
  const QByteArray bytes = ReadFile(Path(QStringLiteral("many.txt")));
  EXPECT_TRUE(bytes.startsWith("0\r\n1\r\n"));
  EXPECT_TRUE(bytes.endsWith("5000\r\n"));
  EXPECT_EQ(bytes.count('\n'), 5001);
}

TEST_F(SystemTest, SaveTextAsUTF8ReplacesTheFileWhole) {
  const QString file = Path(QStringLiteral("data/feed.xml"));
  WriteFile(file, "old content that is rather long\r\n");
  SaveTextAsUTF8(QStringList{QStringLiteral("new")}, file);
  EXPECT_EQ(ReadFile(file), QByteArray("new\r\n"));
  EXPECT_EQ(QDir(Path("data")).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("feed.xml")});
}

TEST_F(SystemTest, FullDiskLeavesTheOldFileAndNoPartialOne) {
  const QString file = Path(QStringLiteral("full/export.csv"));
  WriteFile(file, "old\r\n");
  QStringList big;
  for (int i = 0; i < 2000; ++i)
    big << QStringLiteral("line %1 with some text to fill the disk").arg(i);

  // The disk "fills up" after 4 KB: writes beyond fail as on a full disk.
  rlimit saved{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
  const auto oldHandler = ::signal(SIGXFSZ, SIG_IGN);
  rlimit small = saved;
  small.rlim_cur = 4096;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  bool raised = false;
  QString message;
  try {
    SaveTextAsUTF8(big, file);
  } catch (const EFileError& error) {
    raised = true;
    message = error.FileName();
  }
  ::setrlimit(RLIMIT_FSIZE, &saved);
  ::signal(SIGXFSZ, oldHandler);

  EXPECT_TRUE(raised);
  EXPECT_EQ(message, file);
  EXPECT_EQ(ReadFile(file), QByteArray("old\r\n"));
  EXPECT_EQ(QDir(Path("full")).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("export.csv")});
}

TEST_F(SystemTest, ReadOnlyFolderIsAClearErrorAndNotWritable) {
  TReadOnlyFolder folder;
  WriteFile(folder.path() + QStringLiteral("/keep.txt"), "keep\r\n");
  TAsNobody nobody;
  ASSERT_TRUE(nobody.ok());
  EXPECT_FALSE(FolderIsWritable(folder.path()));
  EXPECT_THROW(SaveTextAsUTF8(QStringList{QStringLiteral("x")}, folder.path() + QStringLiteral("/keep.txt")),
               EFileError);
  EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("keep.txt")});
  EXPECT_EQ(ReadFile(folder.path() + QStringLiteral("/keep.txt")), QByteArray("keep\r\n"));
}

TEST_F(SystemTest, FolderIsWritableLeavesNoTestFile) {
  EXPECT_TRUE(FolderIsWritable(Path()));
  EXPECT_TRUE(QDir(Path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
  EXPECT_FALSE(FolderIsWritable(Path(QStringLiteral("missing"))));
  EXPECT_FALSE(FolderIsWritable(QString()));

  TCentralModule module;
  module.SetAdminFolder(Path());
  EXPECT_TRUE(FolderIsWritable(QStringLiteral("[admin_path]")));
  EXPECT_TRUE(QDir(Path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

TEST_F(SystemTest, RewriteFileWithLF) {
  const QString file = Path(QStringLiteral("lines.txt"));
  WriteFile(file, QByteArray("a\r\nb\n\r\nc\xe9"));
  RewriteFileWithLF(file);
  EXPECT_EQ(ReadFile(file), QByteArray("a\nb\n\nc\xe9\n"));
  EXPECT_THROW(RewriteFileWithLF(Path(QStringLiteral("missing.txt"))), EFileError);
}

TEST_F(SystemTest, ConvertFileToUTF8ReadsMarksAndOldCodePages) {
  struct rCase {
    const char* name;
    QByteArray source;
  };
  const QList<rCase> cases{
      {"Windows-1252", QByteArray("caf\xe9 \x80\r\nx")},
      {"UTF-8 without mark", QByteArray("caf\xc3\xa9 \xe2\x82\xac\nx\n")},
      {"UTF-16 with mark", QByteArray("\xff\xfe"
                                      "c\0a\0f\0\xe9\0 \0\xac\x20\r\0\n\0x\0",
                                      20)},
  };
  for (const rCase& c : cases) {
    WriteFile(Path(QStringLiteral("in.txt")), c.source);
    ConvertFileToUTF8(Path(QStringLiteral("in.txt")), Path(QStringLiteral("out.txt")));
    EXPECT_EQ(ReadFile(Path(QStringLiteral("out.txt"))), QByteArray("\xef\xbb\xbf"
                                                                    "caf\xc3\xa9 \xe2\x82\xac\r\nx\r\n"))
        << c.name;
  }
  EXPECT_THROW(ConvertFileToUTF8(Path(QStringLiteral("missing.txt")), Path(QStringLiteral("out.txt"))), EFileError);
}

TEST_F(SystemTest, FullFileName) {
  EXPECT_EQ(FullFileName(QStringLiteral("/a/b/../c.txt")), QStringLiteral("/a/c.txt"));
  EXPECT_EQ(FullFileName(QStringLiteral("x.txt")), QDir::current().absoluteFilePath(QStringLiteral("x.txt")));
}
