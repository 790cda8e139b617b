#pragma once
// Format settings: the separators and date/time formats by which numbers and
// dates are written and read, and the one place where the program's format
// letters become Qt's.
//
// The program writes date and time formats with its own letters:
//   y year (y/yy two digits, yyy/yyyy four), m month (m, mm, mmm short name,
//   mmmm long name), d day (d, dd, ddd short weekday, dddd long weekday),
//   h hour, n minute (an "m" right after an hour also means minutes),
//   s second, z millisecond, am/pm, "/" the date separator, ":" the time
//   separator, text in quotes as it stands; the letters are not case-sensitive.
// ToQtDateTimeFormat() turns such a format into a QLocale format; nothing else
// in the program spells Qt's letters for these formats.
//
// Reading follows the formats loosely, as users and older files expect: the
// order of day, month and year comes from the short date format, the numbers
// are split at the date separator, day and month may have one or two digits,
// a two-digit year lies within 50 years of this year, and a date without year
// is in this year.

#include <QChar>
#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QStringView>
#include <QTime>

#include <stdexcept>

namespace brevanto {

class Currency;

// A text that should have been a date, a time or a number but is not.
class EConvertError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct TFormatSettings {
  QChar DecimalSeparator = QLatin1Char('.');
  QChar ThousandSeparator = QLatin1Char(',');
  QChar DateSeparator = QLatin1Char('/');
  QChar TimeSeparator = QLatin1Char(':');
  QString ShortDateFormat = QStringLiteral("yyyy/mm/dd");
  QString LongDateFormat = QStringLiteral("dddd d mmmm yyyy");
  QString ShortTimeFormat = QStringLiteral("hh:nn");
  QString LongTimeFormat = QStringLiteral("hh:nn:ss");
  QString TimeAMString = QStringLiteral("AM");
  QString TimePMString = QStringLiteral("PM");
  // Names of months and weekdays.
  QLocale Locale = QLocale::c();
};

// --- the thirteen fixed records ----------------------------------------------
// Built once, on first use, from a fixed base (the C locale with the settings
// above), never from the user's regional settings, so that files, the database
// and the shop get the same texts on every workstation.
const TFormatSettings& DotFormatSettings();             // decimal ".", thousands ","
const TFormatSettings& CommaFormatSettings();           // decimal ",", thousands "."
const TFormatSettings& ShortTimeFormatSettings();       // "hh:nn"
const TFormatSettings& YMDTimeFormatSettings();         // "yyyy-m-d" "hh:n:s"
const TFormatSettings& DutchShortDateFormatSettings();  // "d-m-yyyy", for reading
const TFormatSettings& TolerantDMYFormatSettings();     // "dd-mm-yyyy"
const TFormatSettings& YMDFormatSettings();             // "YYYY-MM-DD"
const TFormatSettings& YYYYMMDDFormatSettings();        // "YYYYMMDD"
const TFormatSettings& DMYFormatSettings();             // "dd-mm-yyyy"
const TFormatSettings& TolerantYMDFormatSettings();     // "yyyy-mm-dd"
const TFormatSettings& DutchDateFormatSettings();       // "d-m-yyyy", for writing
const TFormatSettings& SqlDateFormatSettings();         // "yyyy-mm-dd"
const TFormatSettings& SlashDateFormatSettings();       // "dd/mm/yyyy"

// The user's regional settings as they are now (QLocale()): separators and the
// names of months and days. Texts on screen use these.
TFormatSettings UserFormatSettings();

// --- dates and times --------------------------------------------------------
QString ToQtDateTimeFormat(QStringView format, const TFormatSettings& settings);
QString FormatDateTime(QStringView format, const QDateTime& value, const TFormatSettings& settings);
QString FormatDate(QStringView format, QDate value, const TFormatSettings& settings);
QString FormatTime(QStringView format, QTime value, const TFormatSettings& settings);

bool TryStrToDate(QStringView text, const TFormatSettings& settings, QDate& date);
bool TryStrToTime(QStringView text, const TFormatSettings& settings, QTime& time);
// A date with an optional time after it, or a time alone (on DayZero()).
bool TryStrToDateTime(QStringView text, const TFormatSettings& settings, QDateTime& value);
// The same, throwing EConvertError for a text that does not read.
QDate StrToDate(QStringView text, const TFormatSettings& settings);
QTime StrToTime(QStringView text, const TFormatSettings& settings);
QDateTime StrToDateTime(QStringView text, const TFormatSettings& settings);

// The date of day number 0 of the older files: a time of day without a date
// lies on this day.
QDate DayZero();
// The day-number form of a moment in the older files and the registry: days
// since DayZero() with the time as the fraction; before that day the fraction
// counts forward from the negative day number (-1.25 is 29-12-1899 06:00).
double DateTimeToDayNumber(const QDateTime& value);

// --- numbers ---------------------------------------------------------------
// A number written with the settings' decimal separator: blanks around, a
// sign, digits with at most one decimal separator, an exponent ("1.5E3"); no
// thousands separators. False for anything else and for numbers beyond the
// range of a double.
bool TryTextToFloat(QStringView text, const TFormatSettings& settings, double& value);

// Up to 15 significant digits, the shortest form ("2.5", "3", "1E20",
// "1.5E-7"); "NAN", "INF", "-INF" for those.
QString FloatToStrGeneral(double value, const TFormatSettings& settings);
// Exactly that many decimals, no grouping ("%.2f"); a half is rounded away
// from zero in the decimal the value shows (2.675 -> "2.68").
QString FormatFixed(double value, int decimals, const TFormatSettings& settings);

// Number patterns: "0" a digit always shown, "#" a digit shown when needed,
// "." the decimal separator, "," anywhere before it: thousands grouping;
// other characters before or after the digits are written as they stand.
// "#0.00" gives "2.50" for 2.5, "###0.##" gives "1.5", "#,##0.00" "1,234.50".
// A half is rounded away from zero in the decimal the value shows; a value
// that rounds to zero has no minus sign.
QString FormatFloat(QStringView pattern, double value, const TFormatSettings& settings);
QString FormatFloat(QStringView pattern, const Currency& value, const TFormatSettings& settings);

}  // namespace brevanto
