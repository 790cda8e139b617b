#pragma once
// Conversions between numbers, booleans, dates, versions and colours and their
// texts, and the program's rounding.
//
// Texts for files, the database, the shop and the server use the fixed
// records of U_FormatSettings ("." decimals, year-month-day dates,
// "TRUE"/"FALSE"); texts on screen use the user's regional settings as they
// are when the routine runs (QLocale()).
//
// Rounding of amounts: a half goes up, towards plus infinity, at every
// magnitude (2.5 -> 3, -2.5 -> -2, -2.56 -> -3). RoundToInteger and the
// routines built on it throw std::overflow_error for a value that does not
// fit a 64-bit integer (NaN and infinity included) instead of wrapping.

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QTime>

#include <cstdint>

#include "foundation/U_Currency.h"
#include "foundation/U_FormatSettings.h"

namespace brevanto {

// --- booleans ----------------------------------------------------------------
// "true", "t", "-1" -> true; "false", "f", "0" -> false (any case); anything
// else (empty, " true", "yes", "1") -> the default.
bool StrToBoolean(const QString& text, bool defaultValue);
// "TRUE"/"FALSE", or "true"/"false" with the flag.
QString BooleanToStr(bool value, bool lowerCase = false);
QString BooleanTo01(bool value);

// --- numbers ---------------------------------------------------------------------
// Empty text gives 0. Else the user's regional format, then "." decimals; the
// default when neither reads.
double StrToFloatTolerant(const QString& text, double defaultValue);
double StrToFloatDot(const QString& text, double defaultValue);
double StrToFloatComma(const QString& text, double defaultValue);
// Up to 15 significant digits with "." (2.5 -> "2.5", 3.0 -> "3").
QString FloatToStrDot(double value);
// Two decimals with "." (2.5 -> "2.50").
QString FormatFloat2Dot(double value);
// That many decimals, with "." when the flag is set, else "," (no grouping).
QString FormatFloatDecimals(int decimals, bool dotFormat, double value);
// Whether the text is a number in the user's regional format. With
// convertDot, when the user's decimal separator is not "." every "." in the
// text is first read as ",".
bool StrToFloatAnySeparator(const QString& text, bool convertDot);

std::int64_t RoundToInteger(double value);
// Rounded to that many decimals: the value times 10^decimals (a double),
// rounded to an integer, divided by the power again.
double RoundToDecimals(int decimals, double value);
// The same on an amount, exactly (ECurrencyOverflow when it does not fit).
Currency RoundToDecimals(int decimals, Currency value);
// The ceiling as a 64-bit integer.
std::int64_t RoundUpToInteger(double value);
// The nearest multiple of step; a step of 0 returns the value.
double RoundToMultiple(double value, double step);
Currency RoundToMultiple(Currency value, Currency step);
// Rounded to that many decimals and written with them in the user's regional
// format, without grouping.
QString FormatRounded(int decimals, double value);
QString FormatRounded(int decimals, Currency value);
// "1024 Bytes", "1.5 KB", ... in the user's regional format.
QString FileSizeText(std::int64_t bytes);

// --- dates --------------------------------------------------------------------------
// The readers of fixed texts throw EConvertError for a text that is not a
// date (or time); their callers catch it.
QString DateToYMDText(QDate date);  // 2024-03-05
QDate YMDTextToDate(const QString& text);
QString DateToYYYYMMDD(QDate date);  // 20240305
QString DateToDMYText(QDate date);   // 05-03-2024
QDate DMYTextToDate(const QString& text);
// With the flag 05-03-2024, without 5-3-2024.
QString DateToDutchText(bool leadingZeros, QDate date);
QDate DutchTextToDate(const QString& text);  // 5-3-2024 or 05-03-2024
QString DateToSlashText(QDate date);         // 05/03/2024
QString TimeToShortText(QTime time);         // 09:07
// "2024-3-5 9:7:0" (date and optional time) or, with timeOnly, "9:7:0"; a
// time alone lies on DayZero().
QDateTime YMDTextToDateTime(const QString& text, bool timeOnly);
// DATE '2024-03-05', or '2024-03-05' with the flag.
QString SqlDateLiteral(bool quotedOnly, QDate date);
// An ISO 8601 text as a UTC date-time; a text without an offset is taken as
// UTC. The default for an empty or unreadable text.
QDateTime ISOTextToDateTime(const QString& text, const QDateTime& defaultValue);
// The text up to its first space read as yyyy-mm-dd and as dd-mm-yyyy (the
// day-first reading wins when both read); a year below 1000 gets 1900 added.
QDateTime TextToDateTolerant(const QString& text, const QDateTime& defaultValue);
// The user's long name of the weekday; empty for an invalid date.
QString DayName(QDate date);
int ISOWeekNumber(QDate date);
// Year and month of the Thursday of the date's ISO week.
int ISOWeekYear(QDate date);
int ISOWeekMonth(QDate date);
QDate LastDayOfPreviousYear();
// Every date from start to end inclusive on ISO weekday weekday + 1 (0 is
// Monday), written by kind: 0 DateToDutchText without zeros, 1 with, any other
// DateToYMDText.
QStringList WeekdayDatesBetween(int weekday, int formatKind, QDate start, QDate end);

// --- versions ---------------------------------------------------------------------
// Compares the first `depth` (1..5) parts of two versions cut at their first
// "+" (or, without one, their first "-"). Differ mode: whether they differ;
// otherwise whether a is older than b. A part that is missing counts as 0; a
// part that is not a number gives false.
bool CompareVersions(const QString& a, const QString& b, bool differMode, int depth);
// Whether two name=value files hold the same version under the name; false
// when a file is missing or either value is empty.
bool SameVersionInFiles(const QString& fileA, const QString& fileB, const QString& name);
// Patterns separated by "|": "*" or "x..." any version, "~a.b.c" the same
// major and minor with at least that patch, "^a", "^a.b" (a higher minor),
// "^a.b.c" (a higher minor, or the same with at least that patch).
bool VersionMatchesPattern(const QString& version, const QString& patterns);

// --- colours ------------------------------------------------------------------------
// A colour is red in the low byte, then green, then blue. Values with 0xFF in
// the high byte name a system colour (0xFF000000 + index), as older settings
// store them.
QString ColorToHexRGB(std::uint32_t colour);       // "FF8000"
std::uint32_t HexRGBToColor(const QString& text);  // white when not hex
QString ColorToHtml(std::uint32_t colour);         // "#ff8000", system colours resolved

}  // namespace brevanto
