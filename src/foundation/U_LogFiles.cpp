/*
 * Writes the numbered log files and gives their names and paths. WriteLogLine turns the number
 * into a name, checks the log's switch, moves an oversized file aside, then opens the file,
 * appends one line and closes it again, so no handle is kept between calls. The folder is looked
 * up anew each time, and lines therefore follow the administration that is open at that moment.
 * During static initialisation the same function is installed as the platform layer's log hook.
 */
#include "foundation/U_LogFiles.h"
#include "platform/base/U_PlatformHooks.h"

#include <QDateTime>
#include <QDir>
#include "platform/files/U_OwnFiles.h"

#include <QFile>
#include <QFileInfo>

#include <unistd.h>

#include "data/administrations/U_Inlogstatus.h"
#include "data/settings/U_Instellingen.h"
#include "foundation/U_FormatSettings.h"
#include "foundation/U_System.h"
#include "foundation/U_files.h"
#include "platform/paths/U_Locations.h"

namespace brevanto {
namespace {

QString Tijdstip() {
  const TFormatSettings formaat = UserFormatSettings();
  return FormatDateTime(formaat.ShortDateFormat + QLatin1Char(' ') + formaat.LongTimeFormat,
                        QDateTime::currentDateTime(), formaat);
}

// Each rule is 2 + 76 + 2 = 80 characters wide.
QString Kop() {
  const QString lijn = QStringLiteral("//") + QString(76, QLatin1Char('-')) + QStringLiteral("//\r\n");
  return lijn + QStringLiteral("This Logfile was created on ") + Tijdstip() + QStringLiteral("\r\n") + lijn +
         QStringLiteral("\r\n");
}

}  // namespace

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
  // The bound must match the number of names above, and LogActief repeats it: a log added to the
  // list needs both changed.
  if (logNumber < 1 || logNumber > 17)
    return {};
  return QString::fromLatin1(names[logNumber - 1]);
}

QString LogFileName(const QString& logName) {
  QString map = AdminFolderExpanded();
  if (map.isEmpty())
    map = locations::UserStateFolder();
  return map + QLatin1Char('/') + logName + QStringLiteral(".log");
}

QString OldLogFileName(const QString& logName) {
  // The suffix follows the extension, as in "log-general.log~old".
  return LogFileName(logName) + QStringLiteral("~old");
}

QString LogFilePath(int logNumber) {
  const QString name = LogName(logNumber);
  return name.isEmpty() ? QString() : LogFileName(name);
}

bool LogActief(int logNumber) {
  switch (logNumber) {
    case 1:
      return GetManaging_Logfile_General();
    case 2:
      return GetManaging_Logfile_AutoActions();
    case 3:
      return GetManaging_Logfile_WeborderProcessing();
    case 4:
      return GetManaging_Logfile_POSHandeling();
    case 5:
      return GetManaging_Logfile_StatusSwitchSales();
    case 7:
      return GetManaging_Logfile_NotProcessedOnlineOrder();
    case 14:
      return GetManaging_Logfile_ListOfPrinters();
    // The logs without a switch are on whenever their number is valid.
    default:
      return logNumber >= 1 && logNumber <= 17;
  }
}

void WriteLogLine(quint8 logNumber, const QString& text) {
  try {
    const QString name = LogName(logNumber);
    if (name.isEmpty() || !LogActief(logNumber))
      return;
    // Only the fallback folder is created here; the administration's folder is expected to exist.
    if (AdminFolderExpanded().isEmpty())
      QDir().mkpath(locations::UserStateFolder());
    const QString path = LogFileName(name);
    const QFileInfo info(path);
    // Measured before the new line is added, so a file of exactly 3,000,000 bytes still takes one
    // more line and passes the limit.
    if (info.exists() && info.size() > kLogMaxBytes) {
      // QFile::rename does not overwrite an existing file, so the older generation has to be
      // removed first.
      const QString old = OldLogFileName(name);
      // When the older generation cannot be replaced the full log keeps its
      // content and grows on.
      if (!QFile::exists(old) || QFile::remove(old))
        QFile::rename(path, old);
    }
    // Never appended through a link planted under the log's name.
    QFile file;
    const int fd = OpenOwnFileForAppend(path);
    // Once opened, the QFile owns the descriptor and closes it on leaving the function. If opening
    // fails, the descriptor is closed by hand below.
    if (fd < 0 || !file.open(fd, QIODevice::WriteOnly | QIODevice::Append, QFileDevice::AutoCloseHandle)) {
      if (fd >= 0)
        ::close(fd);
      return;
    }
    QString out;
    // An empty file is a new one or one started after the old was moved aside; both get the header
    // before their first line.
    if (file.size() == 0)
      out = Kop();
    if (logNumber == 8)
      out += text;
    else
      out += Tijdstip() + QStringLiteral(" - ") + LoggedInEmployeeName + QStringLiteral(" - ") + GetComputerNameText() +
             QStringLiteral(": ") + text;
    out += QStringLiteral("\r\n");
    file.write(out.toUtf8());
  } catch (...) {
    // The line is lost; the caller goes on.
  }
}

// The platform layer writes its lines through the program's logs.
namespace {
// The comma expression exists to run the installation while this variable is initialised; its
// value is always true.
const bool kPlatformLogInstalled =
    (SetPlatformLogHook([](quint8 logNumber, const QString& text) { WriteLogLine(logNumber, text); }), true);
}  // namespace

}  // namespace brevanto
