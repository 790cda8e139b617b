#include "foundation/U_LogFiles.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QSysInfo>

#include "platform/paths/U_Locations.h"

namespace brevanto {

QString LogName(int logNumber) {
  static const char* const names[] = {
      "log-general",
      "log-autoactions",
      "log-weborderprocessing",
      "log-poshandeling",
      "log-statusswitchsales",
      "log-sftp",
      "log-notprocessesonlineorder",
      "log-MedoriqPackshotsProcessed",
      "log-notification",
      "log-varnesto",
      "log-test",
      "log-imageerrors",
      "log-exportaccounting",
      "log-listofprinters",
      "log-customercontract",
      "log-POSHeadCashier",
      "log-POSForcedTransaction",
  };
  if (logNumber < 1 || logNumber > 17)
    return {};
  return QString::fromLatin1(names[logNumber - 1]);
}

QString LogFilePath(int logNumber) {
  const QString name = LogName(logNumber);
  if (name.isEmpty())
    return {};
  return locations::UserStateFolder() + QLatin1Char('/') + name + QStringLiteral(".log");
}

void WriteLogLine(quint8 logNumber, const QString& text) {
  try {
    const QString path = LogFilePath(logNumber);
    if (path.isEmpty())
      return;
    QDir().mkpath(locations::UserStateFolder());
    QFile file(path);
    const bool fresh = !file.exists();
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
      return;
    QString out;
    if (fresh) {
      const QString rule = QStringLiteral("//") + QString(76, QLatin1Char('-')) + QStringLiteral("//");
      out += rule + QStringLiteral("\r\nThis Logfile was created on ") +
             QLocale().toString(QDateTime::currentDateTime(), QLocale::ShortFormat) + QStringLiteral("\r\n") + rule +
             QStringLiteral("\r\n\r\n");
    }
    if (logNumber == 8) {
      out += text;
    } else {
      // No employee is logged in before the administration exists.
      out += QLocale().toString(QDateTime::currentDateTime(), QLocale::ShortFormat) + QStringLiteral(" -  - ") +
             QSysInfo::machineHostName() + QStringLiteral(": ") + text;
    }
    out += QStringLiteral("\r\n");
    file.write(out.toUtf8());
  } catch (...) {
    // The line is lost; the caller goes on.
  }
}

}  // namespace brevanto
