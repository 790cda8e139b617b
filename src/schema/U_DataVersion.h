#pragma once
// The data version of an administration: the version of the last upgrade
// step applied to its database and files, kept in "Versions.ini" in the
// administration folder (section "Brevanto", key "DataVersion"). A missing
// file, section or key is version 0.
//
// The number is written in the user's regional format (2023.081, or 2023,081
// under a comma locale; 2015.010 as 2015.01), as every workstation of an
// administration always has; reading accepts either separator.

#include <QString>

namespace brevanto {

// The version of the last upgrade step of this program.
inline constexpr double cCurrentDataVersion = 2023.081;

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
// compares exactly whatever its binary representation: 2023.081 is current,
// 2023.08 and 2023.0809 are old, and so is 0.
bool IsOldDataVersion(double version);

// The version as written: the user's general number format (up to 15
// significant digits, no trailing zeros, the user's decimal separator).
QString DataVersionText(double version);
// Writes the version to the file; throws EIniWriteError when that fails.
void WriteDataVersion(const QString& iniFile, double version);

}  // namespace brevanto
