#include "schema/U_DataVersion.h"

#include "foundation/U_FormatSettings.h"
#include "foundation/U_NumbersAndDates.h"
#include "platform/ini/U_IniFile.h"

#include <QDir>

#include <cmath>
#include <cstdint>

namespace brevanto {
namespace {
const QString kSection = QStringLiteral("Brevanto");
const QString kKey = QStringLiteral("DataVersion");
constexpr std::int64_t kCurrentThousandths = 2023081;
}  // namespace

QString VersionsIniFile(const QString& adminFolder) {
  return QDir::cleanPath(QDir(adminFolder).absolutePath() + QStringLiteral("/Versions.ini"));
}

QString ReadDataVersionText(const QString& iniFile) {
  QString text = TIniFile(iniFile).ReadString(kSection, kKey, QStringLiteral("0"));
  if (UserFormatSettings().DecimalSeparator == u',')
    text.replace(u'.', u',');
  else
    text.replace(u',', u'.');
  return text;
}

double DataVersionFromText(const QString& text) {
  return StrToFloatTolerant(text, 0);
}

bool IsOldDataVersion(double version) {
  if (!std::isfinite(version))
    return true;
  // Extended precision for the product, then back to a double and cut
  // towards zero, as the version has always been compared.
  const long double product = static_cast<long double>(version) * 1000.0L;
  const double rounded = static_cast<double>(product);
  if (rounded >= 9.2e18)
    return false;
  if (rounded <= -9.2e18)
    return true;
  return static_cast<std::int64_t>(std::trunc(rounded)) < kCurrentThousandths;
}

QString DataVersionText(double version) {
  return FloatToStrGeneral(version, UserFormatSettings());
}

void WriteDataVersion(const QString& iniFile, double version) {
  TIniFile(iniFile).WriteString(kSection, kKey, DataVersionText(version));
}

}  // namespace brevanto
