#pragma once
// A test desktop: the user's default application for web addresses and
// files is a script that records what it was given.

#include "support/U_TestEnvironment.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QStringList>

namespace brevanto::test {

// The user's MIME associations send web addresses and every file to a small
// script that appends its arguments (one per line) to a file; only the
// test's own associations count while it lives. Further MIME types can be
// sent there too.
class TRecordingDesktopHandler {
 public:
  explicit TRecordingDesktopHandler(const QString& folder, const QStringList& furtherTypes = {}) {
    savedDataDirs_ = qgetenv("XDG_DATA_DIRS");
    savedConfigDirs_ = qgetenv("XDG_CONFIG_DIRS");
    const QString systemData = folder + QStringLiteral("/system-data");
    QDir().mkpath(systemData);
    QFile::link(QStringLiteral("/usr/share/mime"), systemData + QStringLiteral("/mime"));
    qputenv("XDG_DATA_DIRS", QFile::encodeName(systemData));
    qputenv("XDG_CONFIG_DIRS", QFile::encodeName(folder + QStringLiteral("/no-system-config")));
    output_ = folder + QStringLiteral("/opened.txt");
    script_ = folder + QStringLiteral("/record-open.sh");
    WriteFile(
        script_,
        QStringLiteral("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\" >> '%1'; done\n").arg(output_).toUtf8());
    QFile::setPermissions(script_, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    mimeapps_ = qEnvironmentVariable("XDG_CONFIG_HOME") + QStringLiteral("/mimeapps.list");
    desktop_ = qEnvironmentVariable("XDG_DATA_HOME") + QStringLiteral("/applications/brevanto-test-open.desktop");
    // Quoted only when it must be: xdg-open splits Exec on spaces and keeps
    // the quotes as part of the program's name.
    const bool quote = script_.contains(QLatin1Char(' ')) || script_.contains(QLatin1Char('"'));
    WriteFile(desktop_, QStringLiteral("[Desktop Entry]\nType=Application\nName=Recorder\nExec=%1 %U\n")
                            .arg(quote ? QLatin1Char('"') + script_ + QLatin1Char('"') : script_)
                            .toUtf8());
    QByteArray associations =
        "[Default Applications]\nx-scheme-handler/http=brevanto-test-open.desktop\n"
        "x-scheme-handler/https=brevanto-test-open.desktop\n"
        "application/octet-stream=brevanto-test-open.desktop\n"
        "application/x-executable=brevanto-test-open.desktop\n"
        "application/x-shellscript=brevanto-test-open.desktop\n"
        "text/plain=brevanto-test-open.desktop\n";
    for (const QString& type : furtherTypes)
      associations += type.toUtf8() + "=brevanto-test-open.desktop\n";
    WriteFile(mimeapps_, associations);
  }
  ~TRecordingDesktopHandler() {
    QFile::remove(mimeapps_);
    QFile::remove(desktop_);
    qputenv("XDG_DATA_DIRS", savedDataDirs_);
    qputenv("XDG_CONFIG_DIRS", savedConfigDirs_);
  }
  TRecordingDesktopHandler(const TRecordingDesktopHandler&) = delete;
  TRecordingDesktopHandler& operator=(const TRecordingDesktopHandler&) = delete;

  // What was opened so far, one argument a line.
  QStringList Opened() const {
    QFile file(output_);
    if (!file.open(QIODevice::ReadOnly))
      return {};
    return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  }

 private:
  QByteArray savedDataDirs_, savedConfigDirs_;
  QString output_, script_, mimeapps_, desktop_;
};

}  // namespace brevanto::test
