#pragma once
// The data version of an administration: the version of the last upgrade
// step applied to its database and files. The database keeps it in a
// one-row table of its own ("Gegevensversie"), written in the same
// transaction as each step, so that it describes the data it lives with
// (also after a restore or a copy to another engine). "Versions.ini" in the
// administration folder (section "Brevanto", key "DataVersion") keeps a copy
// for the workstations and tools that look before connecting; a missing
// file, section or key reads as version 0 there.
//
// The number is written in the user's regional format (2023.081, or 2023,081
// under a comma locale; 2015.010 as 2015.01), as every workstation of an
// administration always has; reading accepts either separator.

#include <QString>

#include <optional>
#include <stdexcept>

namespace brevanto {

// The version of the last upgrade step of this program.
inline constexpr double cCurrentDataVersion = 2023.082;

// The version file of an administration folder (made absolute).
QString VersionsIniFile(const QString& adminFolder);

// The stored version text, "0" when missing, with its decimal separator made
// the user's: a comma locale turns every point into a comma, any other locale
// every comma into a point.
QString ReadDataVersionText(const QString& iniFile);
// The number of a version text: the user's format first, then "." decimals;
// 0 for a text that reads neither way.
double DataVersionFromText(const QString& text);

// Whether a data version lies below the current one. The version is taken in
// thousandths, truncated, so that every version with at most three decimals
// compares exactly whatever its binary representation: 2023.082 is current,
// 2023.081 and 2023.0819 are old, and so is 0.
bool IsOldDataVersion(double version);

// The version as written: the user's general number format (up to 15
// significant digits, no trailing zeros, the user's decimal separator).
QString DataVersionText(double version);
// Writes the version to the file; throws EIniWriteError when that fails.
void WriteDataVersion(const QString& iniFile, double version);

class TDbConnection;

// The table of the database's own data version.
inline constexpr const char* kDataVersionTable = "Gegevensversie";

// The version the database holds; empty when it has no version table or row.
std::optional<double> ReadDatabaseVersion(TDbConnection& db);
// Writes the database's version (making its table when missing), inside the
// caller's transaction when one is open.
void WriteDatabaseVersion(TDbConnection& db, double version);
// Removes the database's version (tests and tools that set up old data).
void ForgetDatabaseVersion(TDbConnection& db);
// The version the file gives; empty when the file is missing or unreadable,
// or holds no version number.
std::optional<double> ReadFileVersion(const QString& iniFile);

// Neither the database nor its version file says which upgrade steps the
// data has had: running them all again could change current data twice.
class EDataVersionUnknown : public std::runtime_error {
 public:
  explicit EDataVersionUnknown(const QString& iniFile)
      : std::runtime_error(QStringLiteral("The data version of the administration cannot be read: %1 is missing or "
                                          "damaged and the database holds no version")
                               .arg(iniFile)
                               .toStdString()),
        iniFile_(iniFile) {}
  const QString& IniFile() const { return iniFile_; }

 private:
  QString iniFile_;
};

// The administration's data version. The database's decides when it has one
// and the file is rewritten to match; a database without one (made before it
// kept its own) takes the file's and stores it. When neither has one it
// throws EDataVersionUnknown and changes nothing. (A new database is given
// version 0 when it is made, so it gets every step.)
double ResolveDataVersion(TDbConnection& db, const QString& iniFile);

}  // namespace brevanto
