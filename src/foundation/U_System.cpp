/*
 * Gives the program its access to the operating system: folders, environment, starting other
 * programs, computer and session details, and text files. Launches that open a file go through
 * CommandFor, which settles on a program or a default application, and StartAndWait polls a
 * started child. Waiting is done by PumpEventsFor, which keeps events flowing and shares one
 * termination flag with ApplicationTerminating. The text functions encode to bytes and replace the
 * target file in one step, reporting failure with EFileError.
 */
#include "foundation/U_System.h"

#include "platform/text/U_TextEncoding.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QHostInfo>
#include <QNetworkInterface>
#include <QPointer>
#include <QProcess>
#include <QSaveFile>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QSysInfo>
#include <QThread>
#include <QTimer>
#include <QUrl>

#include "foundation/U_BusyCursor.h"
#include "foundation/U_files.h"
#include "platform/paths/U_Locations.h"
#include "platform/session/U_Session.h"
#include "platform/shellexec/U_ShellExec.h"

namespace brevanto {

// what() gives "name: reason" in UTF-8, while the two parts are also kept apart for callers that
// word their own message.
EFileError::EFileError(const QString& fileName, const QString& reason)
    : std::runtime_error((fileName + QStringLiteral(": ") + reason).toStdString()),
      fileName_(fileName),
      reason_(reason) {}

namespace {

bool& TerminatingFlag() {
  static bool terminating = false;
  return terminating;
}

// Connects once to the application's quit signal, so that waits can stop.
void WatchApplicationQuit() {
  static bool connected = false;
  // Without an application object nothing is marked as connected, so a later call can still make
  // the connection.
  if (connected || !QCoreApplication::instance())
    return;
  connected = true;
  QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, [] { TerminatingFlag() = true; });
}

QString VersionFromBuild() {
#ifdef BREVANTO_VERSION
  const QString version = QStringLiteral(BREVANTO_VERSION);
#else
  const QString version;
#endif
  if (version.isEmpty())
    return QStringLiteral("No Version information found");
  QStringList parts = version.split(QLatin1Char('.'));
  while (parts.size() < 4)
    parts << QStringLiteral("0");
  return parts.mid(0, 4).join(QLatin1Char('.'));
}

// Starts the command and waits for it; see RunProgramAndWait.
bool StartAndWait(const shellexec::rCommand& command, const QString& folder, int timeoutMs, QString* errorText,
                  int* exitCode) {
  const qint64 pid = shellexec::SpawnChild(command, folder, errorText);
  if (pid <= 0)
    return false;
  QElapsedTimer clock;
  clock.start();
  int code = 0;
  for (;;) {
    // Tested before quitting and the time limit, so a program that has already ended is reported
    // as such.
    if (shellexec::ChildHasEnded(pid, &code))
      break;
    if (ApplicationTerminating())
      return true;  // the program goes on by itself; only the wait ends
    // A negative limit waits without end; zero gives up after the first look if the program still
    // runs.
    if (timeoutMs >= 0 && clock.elapsed() >= timeoutMs) {
      shellexec::StopChild(pid);
      if (errorText)
        *errorText = QStringLiteral("%1 did not finish within %2 s and was stopped")
                         .arg(command.program)
                         .arg(timeoutMs / 1000.0, 0, 'f', 1);
      return false;
    }
    // Waits in slices of at most 50 ms and shortens the last one: with a limit of 1000 and 980 ms
    // gone it waits 20. The lower bound of 1 covers the clock passing the limit since the test
    // above.
    PumpEventsFor(timeoutMs >= 0 ? std::clamp<qint64>(timeoutMs - clock.elapsed(), 1, 50) : 50);
  }
  if (exitCode)
    *exitCode = code;
  // Still returns true, because the program did run; the negative code and the text tell the
  // caller how it ended.
  if (code < 0 && errorText)
    *errorText = QStringLiteral("%1 ended abnormally").arg(command.program);
  return true;
}

// The command that opens a file: the program itself with the arguments, or
// the default application of a document or URL (its parameters are not
// passed on: a document takes none).
shellexec::rCommand CommandFor(const QString& file, const QStringList& arguments, QString* errorText) {
  // Sets the message and returns an empty command, which callers recognise with IsEmpty.
  const auto fail = [&](const QString& text) {
    if (errorText)
      *errorText = text;
    return shellexec::rCommand();
  };
  if (file.isEmpty())
    return fail(QStringLiteral("No program or document given"));
  if (!shellexec::IsUrl(file)) {
    const QFileInfo info(file);
    if (info.isDir())
      return fail(QStringLiteral("%1 is a folder, not a program or document").arg(file));
    // Searched before the existence test, so a bare program name that FindProgram resolves is
    // accepted although no such file lies in the current folder.
    const QString program = shellexec::FindProgram(file);
    if (!program.isEmpty())
      return {program, arguments};
    if (!info.exists())
      return fail(QStringLiteral("%1 does not exist").arg(file));
  }
  shellexec::rCommand command = shellexec::DefaultApplicationCommand(file);
  if (command.IsEmpty()) {
    const QString opener = shellexec::FindProgram(QStringLiteral("xdg-open"));
    if (opener.isEmpty())
      return fail(QStringLiteral("No application is set up to open %1").arg(file));
    // The path is made absolute, so the opener does not depend on the folder it is started in.
    command = {opener, {shellexec::IsUrl(file) ? file : QFileInfo(file).absoluteFilePath()}};
  }
  return command;
}

}  // namespace

// --- folders and environment ------------------------------------------------

QString GetSpecialFolder(int kind) {
  const auto standard = [](QStandardPaths::StandardLocation location) {
    return QDir::cleanPath(QStandardPaths::writableLocation(location));
  };
  // Only the low seven bits count, so 0x82 is handled as 2. Numbers without a case, such as 3, get
  // the public documents folder.
  switch (kind & 0x7f) {
    case 0:
      return standard(QStandardPaths::DocumentsLocation);
    case 1:
      return standard(QStandardPaths::GenericDataLocation);
    case 2:
      return standard(QStandardPaths::DesktopLocation);
    case 4:
    case 5:
      return locations::ProgramFolder();
    case 6:
      return locations::MachineFolder();
    default:
      return locations::PublicDocumentsFolder();
  }
}

QString GetEnvironmentVariableText(const QString& name) {
  // The converted name is a temporary that lives until the call has returned. A variable that is
  // not set gives an empty string.
  return qEnvironmentVariable(name.toLocal8Bit().constData());
}

void GetEnvironmentList(QStringList& list) {
  // The caller's list is replaced, not extended; each entry has the form NAME=value.
  list.clear();
  list << QProcessEnvironment::systemEnvironment().toStringList();
}

QString GetTempFolder() {
  return locations::TempFolder();
}

bool HasProgramDataFolder() {
  return !qEnvironmentVariableIsEmpty("ProgramData");
}

QString GetFileVersionText() {
  return VersionFromBuild();
}

QString GetProductVersion() {
  return VersionFromBuild();
}

QString FullFileName(const QString& fileName) {
  // An empty name stands for the current folder. Other names are first converted from their stored
  // form, then resolved against that folder, and parts such as ".." are folded away.
  if (fileName.isEmpty())
    return QDir::currentPath();
  return QDir::cleanPath(QDir::current().absoluteFilePath(FromStoredPath(fileName)));
}

// --- programs ----------------------------------------------------------------

bool ApplicationTerminating() {
  // Asking also sets up the watch on the quit signal, so no separate call at start-up is needed.
  WatchApplicationQuit();
  return TerminatingFlag() || QCoreApplication::closingDown();
}

void ApplicationQuitForgotten() {
  // The flag does not fall back by itself; until it is cleared, PumpEventsFor returns false at
  // once when an application exists.
  TerminatingFlag() = false;
}

bool PumpEventsFor(int ms) {
  if (ms < 0)
    ms = 0;
  // Without an application there are no events to handle, so this is a plain sleep that counts as
  // completed.
  if (!QCoreApplication::instance()) {
    QThread::msleep(ms);
    return true;
  }
  if (ApplicationTerminating())
    return false;
  // A nested loop sleeps between events; the timer ends it. When the loop
  // ends before the timer fired, the application has been told to quit
  // (quitting ends every running loop and refuses new ones).
  QEventLoop loop;
  bool timerFired = false;
  // The loop is the timer's context object: if it ends early the callback is dropped with it, so
  // the references to local variables cannot be used after they are gone.
  QTimer::singleShot(ms, &loop, [&] {
    timerFired = true;
    loop.quit();
  });
  loop.exec();
  if (!timerFired)
    TerminatingFlag() = true;
  return timerFired;
}

bool RunProgramAndWait(const QString& file, const QString& parameters, int timeoutMs, QString* errorText,
                       int* exitCode) {
  // Quotes keep words together: /f "a b.txt" becomes the two arguments /f and a b.txt.
  return RunProgramAndWait(file, QProcess::splitCommand(parameters), timeoutMs, errorText, exitCode);
}

// True means that the program ended or that quitting cut the wait short, not that it succeeded. In
// the second case exitCode is left untouched, so callers should give it a value beforehand.
bool RunProgramAndWait(const QString& file, const QStringList& arguments, int timeoutMs, QString* errorText,
                       int* exitCode) {
  const shellexec::rCommand command = CommandFor(file, arguments, errorText);
  if (command.IsEmpty())
    return false;
  return StartAndWait(command, QString(), timeoutMs, errorText, exitCode);
}

bool RunCommandLine(const QString& commandLine, QString* errorText) {
  // The first word is the program and the rest are its arguments, so a program path with spaces
  // must be quoted.
  QStringList words = QProcess::splitCommand(commandLine);
  if (words.isEmpty()) {
    if (errorText)
      *errorText = QStringLiteral("Empty command line");
    return false;
  }
  const QString program = shellexec::FindProgram(words.takeFirst());
  if (program.isEmpty()) {
    if (errorText)
      *errorText = QStringLiteral("Program not found: %1").arg(QProcess::splitCommand(commandLine).first());
    return false;
  }
  // The program runs detached: true says that it started, and its exit code is not known here.
  if (!QProcess::startDetached(program, words)) {
    if (errorText)
      *errorText = QStringLiteral("%1 could not be started").arg(program);
    return false;
  }
  return true;
}

qint64 RunProgram(const QString& verb, const QString& file, const QString& parameters, int showMode,
                  const QString& folder) {
  Q_UNUSED(showMode);
  // Any verb but "open" or an empty one, for example "print", is refused with 0.
  if (!verb.isEmpty() && verb.compare(QLatin1String("open"), Qt::CaseInsensitive) != 0)
    return 0;
  const shellexec::rCommand command = CommandFor(file, QProcess::splitCommand(parameters), nullptr);
  if (command.IsEmpty())
    return 0;
  qint64 pid = 0;
  QProcess process;
  process.setProgram(command.program);
  process.setArguments(command.arguments);
  if (!folder.isEmpty())
    process.setWorkingDirectory(FromStoredPath(folder));
  // The new program gets an empty input instead of sharing this program's standard input.
  process.setStandardInputFile(QProcess::nullDevice());
  // The child is detached and outlives the local QProcess object; its process id is the result,
  // with 0 for failure.
  if (!process.startDetached(&pid))
    return 0;
  return pid;
}

bool ShellOpen(const QString& fileOrUrl) {
  if (fileOrUrl.isEmpty())
    return false;
  // A document has to exist before anything is tried; a URL is passed on unchecked.
  if (!shellexec::IsUrl(fileOrUrl) && !QFileInfo::exists(fileOrUrl))
    return false;
  const shellexec::rCommand command = shellexec::DefaultApplicationCommand(fileOrUrl);
  if (!command.IsEmpty())
    return QProcess::startDetached(command.program, command.arguments);
  // Reached when no default application command was found; Qt's own desktop service then gets the
  // request, with a local file turned into a full file URL.
  const QUrl url = shellexec::IsUrl(fileOrUrl) ? QUrl(fileOrUrl) : QUrl::fromLocalFile(FullFileName(fileOrUrl));
  return QDesktopServices::openUrl(url);
}

int CountRunningProcesses(const QString& name) {
  return session::CountProcessesNamed(name);
}

// --- computer, user and session ----------------------------------------------

QString GetComputerNameText() {
  // Longer names are cut to 255 characters.
  return QSysInfo::machineHostName().left(255);
}

QString GetWindowsUserName() {
  const QString name = session::LoginName();
  return name.isEmpty() ? QStringLiteral("Unknown") : name;
}

bool GetLocalIPAddress(QString& hostName, QString& address, QString& errorText) {
  address.clear();
  errorText.clear();
  hostName = QSysInfo::machineHostName();
  if (hostName.isEmpty()) {
    errorText = QStringLiteral("The host name of this computer cannot be read");
    return false;
  }
  // Looks the name up in a blocking call, so a slow name server holds up the caller. The first
  // IPv4 address that is not a loopback wins.
  const QHostInfo info = QHostInfo::fromName(hostName);
  for (const QHostAddress& candidate : info.addresses()) {
    if (candidate.protocol() == QAbstractSocket::IPv4Protocol && !candidate.isLoopback()) {
      address = candidate.toString();
      return true;
    }
  }
  // Many systems map their own name to a loopback address; the address the
  // other workstations reach is then that of an interface.
  for (const QNetworkInterface& interface : QNetworkInterface::allInterfaces()) {
    const auto flags = interface.flags();
    // Skips interfaces that are switched off, have no running link or are loopback, since their
    // addresses cannot be reached by others.
    if (!(flags & QNetworkInterface::IsUp) || !(flags & QNetworkInterface::IsRunning) ||
        (flags & QNetworkInterface::IsLoopBack))
      continue;
    for (const QNetworkAddressEntry& entry : interface.addressEntries()) {
      if (entry.ip().protocol() == QAbstractSocket::IPv4Protocol && !entry.ip().isLoopback()) {
        address = entry.ip().toString();
        return true;
      }
    }
  }
  // A failed lookup is reported only now, because an interface could still have supplied the
  // address. hostName stays filled in either case.
  errorText = info.error() != QHostInfo::NoError
                  ? QStringLiteral("The host name %1 cannot be resolved: %2").arg(hostName, info.errorString())
                  : QStringLiteral("This computer has no network address");
  return false;
}

bool IsUserAdmin() {
  return session::IsAdministrator();
}

bool ShutdownWindows(unsigned flags) {
  // Forced: other sessions' users are not asked (logind's "interactive" is
  // about asking for authorisation; forcing is what the old flag meant).
  const bool interactive = (flags & 4u) == 0;
  // Bits 8 and 1 are tested first and so win over bit 2; with none of the three the session is
  // ended. Flags 6 (2 and 4) therefore asks for a reboot with interactive off.
  if (flags & 8u || flags & 1u)
    return session::RequestPowerAction(session::tPowerAction::paPowerOff, interactive);
  if (flags & 2u)
    return session::RequestPowerAction(session::tPowerAction::paReboot, interactive);
  return session::RequestPowerAction(session::tPowerAction::paEndSession, interactive);
}

quint32 CurrentSessionId() {
  return session::SessionId();
}

bool IsRemoteSession() {
  return session::IsRemote();
}

bool DialPhoneNumber(const QString& number, const QString& name) {
  Q_UNUSED(name);
  QString digits;
  // Keeps digits and the signs + * # and drops the layout: "(012) 34-56" becomes tel:0123456. A
  // text with none of these characters is refused.
  for (const QChar c : number)
    if (c.isDigit() || c == QLatin1Char('+') || c == QLatin1Char('*') || c == QLatin1Char('#'))
      digits += c;
  if (digits.isEmpty())
    return false;
  return ShellOpen(QStringLiteral("tel:") + digits);
}

// --- text files ---------------------------------------------------------------

namespace {

QByteArray Encode(const QString& text, QStringConverter::Encoding encoding, bool writeBOM) {
  // Only the Unicode encodings have a byte-order mark; the mark is the
  // character U+FEFF in front of the text.
  const bool unicode = encoding != QStringConverter::Latin1 && encoding != QStringConverter::System;
  QStringEncoder encoder(encoding);
  // A mark requested for Latin1 or the system encoding is ignored. The encoder adds none by
  // itself, so the character is put in front and encoded along with the text.
  if (writeBOM && unicode)
    return encoder.encode(QString(QChar(0xFEFF)) + text);
  return encoder.encode(text);
}

// Writes the bytes to the file atomically: a temporary file beside it is
// filled and renamed over the old file only when everything was written.
void WriteFileAtomically(const QString& fileName, const QByteArray& bytes) {
  QSaveFile file(fileName);
  if (!file.open(QIODevice::WriteOnly)) {
    // Another program may hold the folder busy for a moment.
    PumpEventsFor(1500);
    // Tried once more after the pause, then given up. Events are handled during that pause, so
    // code of the caller's window can run before this function returns.
    if (!file.open(QIODevice::WriteOnly))
      throw EFileError(fileName, file.errorString());
  }
  // A short write, as on a full disk, drops the temporary file and leaves the old one as it was.
  if (file.write(bytes) != bytes.size()) {
    // Copied before cancelWriting, so that call cannot replace the reason.
    const QString reason = file.errorString();
    file.cancelWriting();
    throw EFileError(fileName, reason);
  }
  // The new content takes the file's place here; until then readers see the old file.
  if (!file.commit())
    throw EFileError(fileName, file.errorString());
}

}  // namespace

void SaveTextAsUTF8(const QStringList& lines, const QString& fileName,
                    std::optional<QStringConverter::Encoding> encoding, bool writeBOM, const QString& lineBreak) {
  QString text;
  qsizetype size = 0;
  // Adds up the final length first, so the text is built without growing step by step.
  for (const QString& line : lines)
    size += line.size() + lineBreak.size();
  text.reserve(size);
  for (const QString& line : lines) {
    text += line;
    // The last line gets a break as well, so "a" and "b" with LF give "a\nb\n". An empty list
    // gives an empty text.
    text += lineBreak;
  }
  SaveTextAsUTF8(text, fileName, encoding, writeBOM);
}

void SaveTextAsUTF8(const QString& text, const QString& fileName, std::optional<QStringConverter::Encoding> encoding,
                    bool writeBOM) {
  // Refused here, before any path conversion, because a converted empty name might no longer look
  // empty.
  if (fileName.isEmpty())
    throw EFileError(fileName, QStringLiteral("no file name given"));
  WriteFileAtomically(FromStoredPath(fileName), Encode(text, encoding.value_or(QStringConverter::Utf8), writeBOM));
}

QString LoadTextAutoDetect(const QString& fileName) {
  QFile file(FromStoredPath(fileName));
  if (!file.open(QIODevice::ReadOnly))
    throw EFileError(fileName, file.errorString());
  const QByteArray bytes = file.readAll();
  // readAll has no result of its own for failure, so a read that broke off halfway shows only in
  // the error state.
  if (file.error() != QFileDevice::NoError)
    throw EFileError(fileName, file.errorString());
  return DecodeText(bytes, tNoBomRule::nbrUtf8ElseWindows1252).text;
}

void ConvertFileToUTF8(const QString& sourceFile, const QString& targetFile) {
  TBusyCursor busy;
  // The source is read completely and closed before the target is written, so both names may be
  // the same file.
  QString text = LoadTextAutoDetect(sourceFile);
  // Lines are kept as lines; every line ends with CR LF in the new file.
  text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  // CR LF pairs must be replaced before this line; otherwise each pair would count as two breaks.
  // "a\r\nb\rc" ends up as the three lines a, b and c.
  text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  QStringList lines = text.split(QLatin1Char('\n'));
  // A closing line break leaves an empty last piece, which would be written as an extra empty
  // line. An empty source ends up with no lines, so the new file holds just the byte-order mark.
  if (!lines.isEmpty() && lines.last().isEmpty())
    lines.removeLast();
  SaveTextAsUTF8(lines, targetFile, QStringConverter::Utf8, true);
}

// Works on bytes without decoding, so it suits encodings in which LF and CR are single bytes, such
// as UTF-8, and not UTF-16. "a\r\nb" becomes "a\nb\n": a missing last break is added.
void RewriteFileWithLF(const QString& fileName) {
  const QString path = FromStoredPath(fileName);
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly))
    throw EFileError(fileName, file.errorString());
  QByteArray bytes = file.readAll();
  // Closed before the replacement, since Windows does not let a file be replaced while it is held
  // open like this.
  file.close();
  QByteArray out;
  // The result is at most one byte longer than the source, for the added last break.
  out.reserve(bytes.size() + 16);
  qsizetype start = 0;
  while (start < bytes.size()) {
    qsizetype end = bytes.indexOf('\n', start);
    const bool last = end < 0;
    if (last)
      end = bytes.size();
    qsizetype lineEnd = end;
    // Takes off a single CR directly before the break; a CR elsewhere in the line is kept.
    if (lineEnd > start && bytes.at(lineEnd - 1) == '\r')
      --lineEnd;
    out.append(bytes.constData() + start, lineEnd - start);
    out.append('\n');
    // After the last piece this passes the end and stops the loop. An empty file never enters it
    // and stays empty.
    start = end + 1;
  }
  WriteFileAtomically(path, out);
}

bool FolderIsWritable(const QString& folder) {
  if (folder.isEmpty())
    return false;
  const QString expanded = IncludeTrailingBackslashExpanded(folder);
  // A macro that is still in front was not expanded, so there is no real folder to test.
  if (expanded.startsWith(QLatin1String(kAdminPathMacro)))
    return false;  // no administration open
  const QString testFile = FromStoredPath(expanded) + QLatin1String(kWritableTestFileName);
  bool writable = false;
  if (QFileInfo(testFile).isSymLink())
    return false;  // never write through a link someone left there
  // Clears a file left by an earlier test, because NewOnly below refuses to open an existing one.
  QFile::remove(testFile);
  {
    // The block closes the file objects before the test file is removed, which Windows requires.
    QFile out(testFile);
    if (out.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
      const QByteArray line("Test content\r\n");
      // flush pushes the buffered bytes out, so that a full disk shows up here and not after the
      // result is settled.
      const bool written = out.write(line) == line.size() && out.flush();
      out.close();
      if (written) {
        QFile in(testFile);
        if (in.open(QIODevice::ReadOnly))
          writable = QString::fromUtf8(in.readAll()).trimmed().size() > 4;
      }
    }
  }
  // Runs after a failed attempt too, so a partly written test file does not stay behind.
  QFile::remove(testFile);
  return writable;
}

}  // namespace brevanto
