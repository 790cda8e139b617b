#include "schema/U_DataVersion.h"

#include "foundation/U_FormatSettings.h"
#include "foundation/U_NumbersAndDates.h"
#include "platform/db/U_DbConnection.h"
#include "platform/files/U_OwnFiles.h"
#include "platform/ini/U_IniFile.h"
#include "platform/text/U_TextEncoding.h"

#include <QDir>

#include <cmath>
#include <cstdint>

namespace brevanto {
namespace {
const QString kSection = QStringLiteral("Brevanto");
const QString kKey = QStringLiteral("DataVersion");
// The current version in thousandths, from the one constant that names it.
constexpr std::int64_t kCurrentThousandths = static_cast<std::int64_t>(cCurrentDataVersion * 1000.0 + 0.5);
constexpr double kVersionEpsilon = 1e-7;

// The database keeps the version in the fixed "." format with every digit.
QString StoredText(double version) {
  return QString::number(version, 'g', 15);
}

// A file of the program's own that holds no text: control characters
// (besides tab and line ends) or what no encoding reads, as random bytes or a
// half-written sector leave. Such a copy holds nothing worth keeping.
bool IsDamagedText(const QString& iniFile) {
  QString reason;
  const std::optional<QByteArray> bytes = ReadOwnFile(iniFile, &reason);
  if (!bytes)
    return false;
  const QString text = DecodeText(*bytes, tNoBomRule::nbrUtf8ElseWindows1252).text;
  for (const QChar c : text) {
    const char16_t u = c.unicode();
    if ((u < 0x20 && u != u'\t' && u != u'\r' && u != u'\n') || u == 0x7F || u == 0xFFFD || c.isNonCharacter())
      return true;
  }
  return false;
}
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

std::optional<double> ReadDatabaseVersion(TDbConnection& db) {
  const QString table = QString::fromLatin1(kDataVersionTable);
  if (!db.TableExists(table))
    return std::nullopt;
  const TDbResult rows = db.Execute(QStringLiteral("SELECT Versie FROM %1 WHERE Nummer = 1").arg(db.Quote(table)));
  if (rows.rows.empty() || rows.rows[0][0].IsNull())
    return std::nullopt;
  bool ok = false;
  const double version = rows.rows[0][0].ToText().toDouble(&ok);
  if (!ok || !std::isfinite(version))
    return std::nullopt;
  return version;
}

void WriteDatabaseVersion(TDbConnection& db, double version) {
  const QString table = QString::fromLatin1(kDataVersionTable);
  if (!db.TableExists(table)) {
    TDbTableDef def;
    def.name = table;
    TDbColumnDef nummer;
    nummer.name = QStringLiteral("Nummer");
    nummer.type = ftInteger;
    nummer.notNull = true;
    TDbColumnDef versie;
    versie.name = QStringLiteral("Versie");
    versie.type = ftString;
    versie.size = 30;
    def.columns = {nummer, versie};
    def.key = {QStringLiteral("Nummer")};
    db.CreateTable(def);
  }
  const QString quoted = db.Quote(table);
  if (db.Execute(QStringLiteral("UPDATE %1 SET Versie = ? WHERE Nummer = 1").arg(quoted), {StoredText(version)})
          .rowsAffected == 0)
    db.Execute(QStringLiteral("INSERT INTO %1 (Nummer, Versie) VALUES (1, ?)").arg(quoted), {StoredText(version)});
}

void ForgetDatabaseVersion(TDbConnection& db) {
  const QString table = QString::fromLatin1(kDataVersionTable);
  if (db.TableExists(table))
    db.DropTable(table);
}

std::optional<double> ReadFileVersion(const QString& iniFile) {
  if (TIniFile(iniFile).ReadString(kSection, kKey, QString()).trimmed().isEmpty())
    return std::nullopt;
  const double version = DataVersionFromText(ReadDataVersionText(iniFile));
  if (!std::isfinite(version) || version <= 0)
    return std::nullopt;
  return version;
}

double ResolveDataVersion(TDbConnection& db, const QString& iniFile) {
  const std::optional<double> inDatabase = ReadDatabaseVersion(db);
  const std::optional<double> inFile = ReadFileVersion(iniFile);
  if (inDatabase) {
    if (!inFile || std::abs(*inFile - *inDatabase) > kVersionEpsilon) {
      // The copy beside the database follows it; the database still decides
      // when the folder cannot be written.
      // A damaged copy is replaced whole, as a missing one is made.
      if (IsDamagedText(iniFile))
        WriteOwnFile(iniFile, QByteArray());
      try {
        WriteDataVersion(iniFile, *inDatabase);
      } catch (const EIniWriteError&) {
      }
    }
    return *inDatabase;
  }
  if (inFile) {
    WriteDatabaseVersion(db, *inFile);
    return *inFile;
  }
  throw EDataVersionUnknown(iniFile);
}

}  // namespace brevanto
