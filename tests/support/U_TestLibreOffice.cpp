/*
 * Runs soffice as a child process to turn one document into another format, with its profile and
 * results kept in the object's temporary folder. ToText passes its bytes to ConvertBytes, which
 * writes them to a file there, has Convert make the new file and reads that back. Convert clears
 * log_ when it starts, so after a call the log tells of the latest conversion.
 */
#include "support/U_TestLibreOffice.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>

#include "support/U_TestNetwork.h"

namespace brevanto::test {

TLibreOffice::TLibreOffice() : soffice_(FindTool(QStringLiteral("soffice"))) {
  QDir().mkpath(Out());
}

QString TLibreOffice::Convert(const QString& input, const QString& target, const QString& inputFilter) {
  QStringList arguments{
      QStringLiteral("-env:UserInstallation=") + QUrl::fromLocalFile(dir_.path() + "/profile").toString(),
      QStringLiteral("--headless"), QStringLiteral("--norestore"), QStringLiteral("--nolockcheck")};
  if (!inputFilter.isEmpty())
    arguments << QStringLiteral("--infilter=") + inputFilter;
  arguments << QStringLiteral("--convert-to") << target << QStringLiteral("--outdir") << Out() << input;
  // The result's name is predicted, not read from the output: "a.b.docx" with target "txt:Text
  // (encoded):UTF8" gives "a.b.txt", as only the last suffix and the filter part after the first
  // colon are dropped.
  const QString output =
      Out() + QLatin1Char('/') + QFileInfo(input).completeBaseName() + QLatin1Char('.') + target.section(':', 0, 0);
  // A result left by an earlier call with the same base name would skip the loop below and be
  // returned as this one's.
  QFile::remove(output);
  log_.clear();
  // A cold LibreOffice sometimes aborts while starting when the machine is
  // busy (an uncaught exception before it reads the input); that says
  // nothing of the file, so such a start is tried again.
  for (int attempt = 0; attempt < 3 && !QFileInfo::exists(output); ++attempt) {
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(soffice_, arguments);
    // With three attempts of 180000 ms, a hanging soffice can hold the caller for about nine
    // minutes.
    if (!process.waitForFinished(180000)) {
      process.kill();
      process.waitForFinished();
    }
    log_ += QString::fromLocal8Bit(process.readAll());
    // A normal exit with code 0 ends the attempts even when no file appeared; the check after the
    // loop then returns an empty path.
    if (process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0)
      break;
  }
  return QFileInfo::exists(output) ? output : QString();
}

QByteArray TLibreOffice::ConvertBytes(const QString& name, const QByteArray& content, const QString& target,
                                      const QString& inputFilter) {
  const QString input = dir_.path() + QLatin1Char('/') + name;
  QFile in(input);
  if (!in.open(QIODevice::WriteOnly) || in.write(content) != content.size()) {
    log_ = QStringLiteral("cannot write ") + input;
    return {};
  }
  // Closing flushes the buffered bytes, so that soffice reads the whole file.
  in.close();
  const QString output = Convert(input, target, inputFilter);
  QFile out(output);
  if (output.isEmpty() || !out.open(QIODevice::ReadOnly)) {
    log_ += QStringLiteral("\nno converted file to read");
    return {};
  }
  return out.readAll();
}

QString TLibreOffice::ToText(const QString& name, const QByteArray& content) {
  QByteArray text = ConvertBytes(name, content, QStringLiteral("txt:Text (encoded):UTF8"));
  if (text.startsWith("\xEF\xBB\xBF"))
    text.remove(0, 3);
  return QString::fromUtf8(text);
}

}  // namespace brevanto::test
