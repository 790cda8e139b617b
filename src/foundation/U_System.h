#pragma once
// The program's system, process and text-file helpers: its folders and
// environment, its version, starting other programs (and waiting for them),
// the computer, user and session it runs in, and writing text files that
// other programs read.
//
// Everything here runs on the user-interface thread; the routines that wait
// keep the event loop running while they wait, so other handlers may run.

#include <QString>
#include <QStringConverter>
#include <QStringList>

#include <optional>
#include <stdexcept>

namespace brevanto {

// Raised when a file cannot be read or written; the text says which file and
// why, fit to be shown to the user.
class EFileError : public std::runtime_error {
 public:
  EFileError(const QString& fileName, const QString& reason);
  const QString& FileName() const { return fileName_; }
  const QString& Reason() const { return reason_; }

 private:
  QString fileName_;
  QString reason_;
};

// --- folders and environment ------------------------------------------------

// Special folders by kind (only the low seven bits count), without a trailing
// slash: 0 the user's documents, 1 the user's application data, 2 the
// desktop, 4 and 5 the program folder (there is no "program files" here),
// 6 the machine-wide folder, any other value the public documents folder.
QString GetSpecialFolder(int kind);

// The value of an environment variable, empty when unset.
QString GetEnvironmentVariableText(const QString& name);

// Empties the list and fills it with "name=value" for the whole environment.
void GetEnvironmentList(QStringList& list);

// The user's private temporary folder (mode 0700, owned by the user; made on
// first use), without a trailing slash.
QString GetTempFolder();

// Whether the environment variable "ProgramData" is set.
bool HasProgramDataFolder();

// The program's version from the build as four dotted numbers ("1.2.3.0"),
// or "No Version information found" when the build carries none.
QString GetFileVersionText();
QString GetProductVersion();

// The absolute, cleaned form of a file name (relative to the current folder).
QString FullFileName(const QString& fileName);

// --- programs ----------------------------------------------------------------

// Starts a program, a document or a URL and waits until it has ended,
// keeping the event loop running; returns false when it cannot be started.
// A program is started with the given arguments (the text form is split as
// a command line by QProcess::splitCommand; nothing goes through a shell).
// A document or URL is opened with the desktop's default application for
// its type, and the wait is for that application's process; when no
// application is associated it is handed to "xdg-open", whose wait ends at
// once. The wait also ends when the application is quitting. With a timeout
// (milliseconds, -1 for none) a program still running then is stopped and
// the result is false. The exit code of a program that ran is left in
// *exitCode when given.
bool RunProgramAndWait(const QString& file, const QString& parameters = QString(), int timeoutMs = -1,
                       QString* errorText = nullptr, int* exitCode = nullptr);
bool RunProgramAndWait(const QString& file, const QStringList& arguments, int timeoutMs = -1,
                       QString* errorText = nullptr, int* exitCode = nullptr);

// Splits the command line (QProcess::splitCommand) and starts it as a new
// process; returns at once. False when it could not be started.
bool RunCommandLine(const QString& commandLine, QString* errorText = nullptr);

// Starts a program (with its parameters, split as a command line, and its
// working folder) or opens a document or URL with its default application;
// returns the id of the started process, 0 when nothing could be started.
// Only the verb "open" (or none) is known. The show mode is kept for the
// callers' sake: programs here choose their own window state.
qint64 RunProgram(const QString& verb, const QString& file, const QString& parameters, int showMode = 1,
                  const QString& folder = QString());

// Opens a document or URL with the desktop's default handler and returns at
// once; false when nothing could take it.
bool ShellOpen(const QString& fileOrUrl);

// The number of running processes whose executable file name, or full
// executable path, equals the name without regard to case.
int CountRunningProcesses(const QString& name);

// True once the application has begun to quit; the waits above stop then.
bool ApplicationTerminating();
// Forgets that the application's loop was told to quit. Only for tests that
// run the program's own loop to its end more than once in one process; the
// program itself never comes back from quitting.
void ApplicationQuitForgotten();

// Keeps the event loop running for the given time without spinning; returns
// false at once (or early) when the application is quitting.
bool PumpEventsFor(int ms);

// --- computer, user and session ----------------------------------------------

// The computer's host name, empty on failure.
QString GetComputerNameText();

// The login name of the user running the program, "Unknown" on failure.
QString GetWindowsUserName();

// The host name and this workstation's IPv4 address as it is reached from
// the network (the host name's address, or the first non-loopback address of
// an interface that is up when the name resolves only to a loopback one).
// False with an error text when it cannot be found.
bool GetLocalIPAddress(QString& hostName, QString& address, QString& errorText);

// Whether the user may administer the machine: root, or a member of the
// group "sudo", "wheel" or "admin".
bool IsUserAdmin();

// Asks the login manager (systemd-logind over the system bus) to end the
// session: the flags are those of the old exit call (0 log off, 1 shut down,
// 2 reboot, 8 power off; 4 forces, that is: do not ask other sessions'
// applications). True when the login manager accepted.
bool ShutdownWindows(unsigned flags);

// The numeric login session id of the program (logind's XDG_SESSION_ID, else
// the kernel's audit session id), 0 when it cannot be found.
quint32 CurrentSessionId();

// Whether the program runs in a remote session: over SSH, in an RDP (xrdp)
// or VNC session, or on a display of another computer.
bool IsRemoteSession();

// Hands the number to the desktop's telephony handler (a "tel:" URL); the name
// is not passed on (no handler takes one). False when nothing takes it.
bool DialPhoneNumber(const QString& number, const QString& name);

// Empties the variable first, then deletes the object; true when nothing was
// thrown (a destructor that throws is reported as false).
template <class T>
bool FreeAndNilSafe(T*& object) {
  T* doomed = object;
  object = nullptr;
  try {
    delete doomed;
    return true;
  } catch (...) {
    return false;
  }
}

// --- text files ---------------------------------------------------------------

// Writes the lines to the file in the encoding (UTF-8 when none), each line
// followed by the line break, with the encoding's byte-order mark only when
// asked. The file is written to a temporary file beside it and renamed over
// the old one, so a failure (a full disk, no rights) leaves the old file as
// it was; when the temporary file cannot be created the routine waits 1.5 s
// (keeping the event loop running) and tries once more. Raises EFileError
// when the file could not be written.
void SaveTextAsUTF8(const QStringList& lines, const QString& fileName,
                    std::optional<QStringConverter::Encoding> encoding = std::nullopt, bool writeBOM = false,
                    const QString& lineBreak = QStringLiteral("\r\n"));

// The same for one text, written as it stands (its own line breaks kept).
void SaveTextAsUTF8(const QString& text, const QString& fileName,
                    std::optional<QStringConverter::Encoding> encoding = std::nullopt, bool writeBOM = false);

// Reads a text file: its byte-order mark decides the encoding; without one it
// is UTF-8 when the bytes are valid UTF-8, else Windows-1252 (the code page
// of the files that older tools and Windows programs write). Raises
// EFileError when it cannot be read.
QString LoadTextAutoDetect(const QString& fileName);

// Reads the source (as LoadTextAutoDetect) and writes it as UTF-8 with a
// byte-order mark, CR LF line ends, under the target name (busy cursor on).
void ConvertFileToUTF8(const QString& sourceFile, const QString& targetFile);

// Rewrites the file with a single line feed after every line (CR LF and LF
// line ends read alike; the bytes of the lines are kept), through a new file
// that replaces the old one. Raises EFileError on failure.
void RewriteFileWithLF(const QString& fileName);

// Writes, reads back and deletes the test file
// "Brevanto_test_saving_and_writing_file.txt" in the folder ("[admin_path]"
// expanded); true when that all worked. No test file is left behind.
bool FolderIsWritable(const QString& folder);

// Name of the test file of FolderIsWritable.
inline constexpr char kWritableTestFileName[] = "Brevanto_test_saving_and_writing_file.txt";

}  // namespace brevanto
