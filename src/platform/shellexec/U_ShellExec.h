#pragma once
// Starting other programs and opening documents on a freedesktop system.
//
// Programs are always started with an argument vector, never through a shell.
// A document or URL is opened with the user's default application: the
// desktop entry that the XDG MIME associations name for its type (so that a
// caller that must wait for the viewer can wait for that process), or, when
// no entry can be found, with "xdg-open" (which returns at once).

#include <QString>
#include <QStringList>

namespace brevanto::shellexec {

// A command to start: the program and its arguments, each passed unchanged.
struct rCommand {
  QString program;
  QStringList arguments;
  bool IsEmpty() const { return program.isEmpty(); }
};

// Splits the Exec value of a desktop entry into words (its quoting and
// escaping rules) and fills in the field codes for the given files or URLs
// (%f %F %u %U; %i %c %k and the deprecated codes are dropped, %% is a "%").
// A file is appended at the end when the value names no field code for it.
// Returns an empty command for a malformed value.
rCommand DesktopExecCommand(const QString& execValue, const QStringList& targets, const QString& name = {},
                            const QString& desktopFile = {});

// The desktop file (full path) of the default application for a MIME type
// (or a URL scheme handler "x-scheme-handler/..."), following the XDG MIME
// application associations (mimeapps.list, then mimeinfo.cache) through the
// type's aliases and parent types. Empty when there is none.
QString DefaultApplicationFor(const QString& mimeType);

// The name a desktop file gives its program ("Name"); empty when none.
QString DesktopEntryName(const QString& desktopFile);

// The MIME type of a local file (by content and name) or of a URL
// ("x-scheme-handler/<scheme>").
QString MimeTypeOfTarget(const QString& fileOrUrl);

// The command that opens the file or URL in the user's default application,
// or an empty command when no application is associated.
rCommand DefaultApplicationCommand(const QString& fileOrUrl);

// True when the text names a URL with a scheme (http:, mailto:, tel:, ...)
// rather than a local path.
bool IsUrl(const QString& fileOrUrl);

// True when the path names an existing regular file that may be executed.
bool IsExecutableFile(const QString& path);

// Resolves a program name without a folder through PATH; a name with a
// folder is returned absolute when it is executable. Empty when not found.
QString FindProgram(const QString& program);

// Starts the command as a child of this process (stdin, stdout and stderr on
// /dev/null, in the folder when given) and returns its process id, or 0 with
// an error text when it could not be started (a missing program included).
qint64 SpawnChild(const rCommand& command, const QString& folder = {}, QString* errorText = nullptr);

// True once the child has ended (it is then reaped); its exit code, or -1
// when a signal ended it, goes to *exitCode.
bool ChildHasEnded(qint64 pid, int* exitCode = nullptr);

// Asks the child to stop (SIGTERM), kills it when it has not ended within
// two seconds, and reaps it.
void StopChild(qint64 pid);

}  // namespace brevanto::shellexec
