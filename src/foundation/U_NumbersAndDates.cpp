/*
 * Turns numbers, booleans, dates, versions and colours into text and back. Number and date
 * routines mostly hand a settings record to a shared parser or formatter, so the record they pass
 * decides which separators and order apply. Rounding of a double to a nearest value here passes
 * through RoundToInteger and its range check, while Currency values are left to their own exact
 * methods. Failure is reported in different ways: number readers return the caller's default, the
 * fixed date readers let the parser's exception through, and the version tests answer false.
 */
#include "foundation/U_NumbersAndDates.h"

#include "platform/text/U_TextEncoding.h"

#include <QFile>
#include <QGuiApplication>
#include <QPalette>
#include <QStringDecoder>
#include <QTimeZone>

#include <cmath>
#include <stdexcept>

#include "catalogue/U_Prijs.h"

namespace brevanto {
namespace {

// 2^63 as a double: the first value beyond a 64-bit integer.
constexpr double kTwoTo63 = 9223372036854775808.0;

// Casting a double outside the target range is undefined in C++, so the range is tested before the
// cast. The lower bound is included because -2^63 itself fits; 2^63 does not, so the upper bound
// is excluded.
std::int64_t CheckedInt64(double value) {
  if (!(value >= -kTwoTo63 && value < kTwoTo63))  // also false for NaN
    throw std::overflow_error("number out of the range of a 64-bit integer");
  return static_cast<std::int64_t>(value);
}

QString DateText(QDate date, const TFormatSettings& settings) {
  return FormatDate(settings.ShortDateFormat, date, settings);
}

// An integer as written in a version: an optional sign and ASCII digits.
bool ParseInt(QStringView text, int& value) {
  if (text.isEmpty())
    return false;
  qsizetype i = 0;
  const bool negative = text[0] == u'-';
  if (text[0] == u'-' || text[0] == u'+')
    ++i;
  if (i == text.size())
    return false;
  std::int64_t result = 0;
  for (; i < text.size(); ++i) {
    if (text[i] < u'0' || text[i] > u'9')
      return false;
    result = result * 10 + (text[i].unicode() - u'0');
    // Testing after each digit keeps the 64-bit result from overflowing however long the text is.
    // The limit applies before the sign, so the lowest number read is -2147483647. On failure the
    // caller's value is left untouched.
    if (result > INT32_MAX)
      return false;
  }
  value = static_cast<int>(negative ? -result : result);
  return true;
}

// The value of a name in a file of name=value lines (names without regard to
// case); empty when the file or the name is missing.
QString ValueInFile(const QString& path, const QString& name) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly))
    return QString();
  const QByteArray bytes = file.readAll();
  // An older file is in the Windows code page; a mark or valid UTF-8 decides.
  const QString text = DecodeText(bytes, tNoBomRule::nbrUtf8ElseWindows1252).text;
  for (QStringView line : QStringView(text).split(u'\n')) {
    if (line.endsWith(u'\r'))
      line.chop(1);
    const qsizetype equals = line.indexOf(u'=');
    // The first line with the name decides. Nothing is trimmed, so "Version = 2" has the name
    // "Version " with a space and does not match "Version". Only the first "=" splits the line;
    // later ones stay in the value.
    if (equals > 0 && line.left(equals).compare(name, Qt::CaseInsensitive) == 0)
      return line.mid(equals + 1).toString();
  }
  return QString();
}

// A system colour index (the low byte of 0xFF0000nn) as a role of the
// application's palette.
QColor SystemColour(int index) {
  const QPalette palette = QGuiApplication::palette();
  const auto role = [&](QPalette::ColorRole r) { return palette.color(QPalette::Active, r); };
  switch (index) {
    case 0x00:  // scroll bar
    case 0x0C:  // application workspace
      return role(QPalette::Mid);
    case 0x01:  // desktop
    case 0x04:  // menu
    case 0x1E:  // menu bar
      return role(QPalette::Window);
    case 0x02:  // active caption
    case 0x0D:  // highlight
    case 0x1B:  // gradient of the active caption
    case 0x1D:  // menu highlight
      return role(QPalette::Highlight);
    case 0x03:  // inactive caption
    case 0x16:  // 3D light
    case 0x1C:  // gradient of the inactive caption
      return role(QPalette::Midlight);
    case 0x05:  // window
      return role(QPalette::Base);
    case 0x06:  // window frame
    case 0x10:  // button shadow
      return role(QPalette::Dark);
    case 0x07:  // menu text
    case 0x13:  // inactive caption text
      return role(QPalette::WindowText);
    case 0x08:  // window text
      return role(QPalette::Text);
    case 0x09:  // caption text
    case 0x0E:  // highlighted text
      return role(QPalette::HighlightedText);
    case 0x0A:  // active border
    case 0x0B:  // inactive border
    case 0x0F:  // button face
      return role(QPalette::Button);
    case 0x11:  // grey text
      // Grey text is the one colour taken from the disabled group, since the role helper above
      // reads the active group only.
      return palette.color(QPalette::Disabled, QPalette::Text);
    case 0x12:  // button text
      return role(QPalette::ButtonText);
    case 0x14:  // button highlight
      return role(QPalette::Light);
    case 0x15:  // 3D dark shadow
      return role(QPalette::Shadow);
    case 0x17:  // tooltip text
      return role(QPalette::ToolTipText);
    case 0x18:  // tooltip background
      return role(QPalette::ToolTipBase);
    case 0x1A:  // hot-tracked item
      return role(QPalette::Link);
    default:
      return QColor(0, 0, 0);
  }
}

// Reads hexadecimal digits of either case. One digit is enough ("F" gives 15), and empty text
// fails, which is how HexRGBToColor notices a text that is too short. After a failure the value
// may hold a partial result.
bool HexByte(QStringView text, int& value) {
  if (text.isEmpty())
    return false;
  value = 0;
  for (const QChar c : text) {
    const int digit = c >= u'0' && c <= u'9'   ? c.unicode() - u'0'
                      : c >= u'A' && c <= u'F' ? c.unicode() - u'A' + 10
                      : c >= u'a' && c <= u'f' ? c.unicode() - u'a' + 10
                                               : -1;
    if (digit < 0)
      return false;
    value = value * 16 + digit;
  }
  return true;
}

}  // namespace

// --- booleans ----------------------------------------------------------------------

bool StrToBoolean(const QString& text, bool defaultValue) {
  // The whole text must equal one of the words; nothing is trimmed. The "1" that BooleanTo01
  // writes is not among them and gives the default.
  const auto is = [&](const char* word) { return text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0; };
  if (is("true") || is("t") || is("-1"))
    return true;
  if (is("false") || is("f") || is("0"))
    return false;
  return defaultValue;
}

QString BooleanToStr(bool value, bool lowerCase) {
  if (lowerCase)
    return value ? QStringLiteral("true") : QStringLiteral("false");
  return value ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
}

QString BooleanTo01(bool value) {
  return value ? QStringLiteral("1") : QStringLiteral("0");
}

// --- numbers ---------------------------------------------------------------------------

double StrToFloatTolerant(const QString& text, double defaultValue) {
  // Empty text is 0 here even when the caller passes another default; StrToFloatDot and
  // StrToFloatComma have no such exception of their own.
  if (text.isEmpty())
    return 0;
  double value = 0;
  // The user's format goes first, so a text that reads both ways gets the user's meaning.
  if (TryTextToFloat(text, UserFormatSettings(), value))
    return value;
  return StrToFloatDot(text, defaultValue);
}

double StrToFloatDot(const QString& text, double defaultValue) {
  double value = 0;
  return TryTextToFloat(text, DotFormatSettings(), value) ? value : defaultValue;
}

double StrToFloatComma(const QString& text, double defaultValue) {
  double value = 0;
  return TryTextToFloat(text, CommaFormatSettings(), value) ? value : defaultValue;
}

QString FloatToStrDot(double value) {
  return FloatToStrGeneral(value, DotFormatSettings());
}

QString FormatFloat2Dot(double value) {
  return FormatFixed(value, 2, DotFormatSettings());
}

QString FormatFloatDecimals(int decimals, bool dotFormat, double value) {
  return FormatFixed(value, decimals, dotFormat ? DotFormatSettings() : CommaFormatSettings());
}

// Only tests the text: the number read is dropped. With a decimal comma, "1.5" fits once
// convertDot has made it "1,5".
bool StrToFloatAnySeparator(const QString& text, bool convertDot) {
  const TFormatSettings user = UserFormatSettings();
  QString candidate = text;
  if (convertDot && user.DecimalSeparator != u'.' && candidate.contains(QLatin1Char('.')))
    candidate.replace(QLatin1Char('.'), QLatin1Char(','));
  double value = 0;
  return TryTextToFloat(candidate, user, value);
}

// For -2.5 the floor is -3 and the fraction 0.5, giving -2; for -2.56 the fraction is about 0.44,
// so -3 stays. The largest double below 0.5 gives 0, where adding 0.5 first would reach 1. NaN and
// infinity pass through the arithmetic and are refused by CheckedInt64.
std::int64_t RoundToInteger(double value) {
  // A half goes up at every magnitude. Taking the fraction apart is exact for
  // every double, unlike adding 0.5 first.
  const double whole = std::floor(value);
  const double fraction = value - whole;
  return CheckedInt64(fraction >= 0.5 ? whole + 1 : whole);
}

// With 2 decimals 0.125 becomes 12.5, then 13, then 0.13, and -0.125 becomes -0.12 because the
// half goes up. The scaled value must fit 64 bits, so more decimals leave a smaller range for the
// value.
double RoundToDecimals(int decimals, double value) {
  if (decimals == 0)
    return static_cast<double>(RoundToInteger(value));
  const double power = std::pow(10.0, decimals);
  return static_cast<double>(RoundToInteger(value * power)) / power;
}

Currency RoundToDecimals(int decimals, Currency value) {
  return value.RoundedTo(decimals);
}

std::int64_t RoundUpToInteger(double value) {
  return CheckedInt64(std::ceil(value));
}

// Counts the steps, rounds that count and multiplies back: 7.5 with step 5 is 1.5 steps, rounded
// to 2, so 10. The test for 0 avoids a division that would end in an overflow error.
double RoundToMultiple(double value, double step) {
  if (step == 0)
    return value;
  return static_cast<double>(RoundToInteger(value / step)) * step;
}

Currency RoundToMultiple(Currency value, Currency step) {
  return value.RoundedToMultiple(step);
}

// Rounding is done by AfrondenOp before the text is made, and both calls get the same number of
// decimals. The Currency overload follows the same two steps, so change them together.
QString FormatRounded(int decimals, double value) {
  return BedragFormatteren(decimals, false, AfrondenOp(decimals, value));
}

QString FormatRounded(int decimals, Currency value) {
  return BedragFormatteren(decimals, false, AfrondenOp(decimals, value));
}

QString FileSizeText(std::int64_t bytes) {
  static const char* const units[] = {"Bytes", "KB", "MB", "GB", "TB", "PB", "EB", "ZB", "YB"};
  int exponent = 0;
  std::int64_t power = 1;
  // The comparison is strict, so exactly 1024 stays "1024 Bytes" while 1536 becomes 1.5 KB. The
  // exponent is tested first and stops at 6 (EB), where power is 2^60; another multiplication by
  // 1024 would overflow. Zero and negative sizes stay in Bytes.
  while (exponent < 6 && power * 1024 < bytes) {
    power *= 1024;
    ++exponent;
  }
  const double size = static_cast<double>(bytes) / static_cast<double>(power);
  return FormatFloat(u"###0.##", size, UserFormatSettings()) + QLatin1Char(' ') + QLatin1String(units[exponent]);
}

// --- dates ------------------------------------------------------------------------------------

QString DateToYMDText(QDate date) {
  return DateText(date, YMDFormatSettings());
}

QDate YMDTextToDate(const QString& text) {
  return StrToDate(text, YMDFormatSettings());
}

QString DateToYYYYMMDD(QDate date) {
  return DateText(date, YYYYMMDDFormatSettings());
}

QString DateToDMYText(QDate date) {
  return DateText(date, DMYFormatSettings());
}

QDate DMYTextToDate(const QString& text) {
  return StrToDate(text, DMYFormatSettings());
}

// With leading zeros this uses the same record as DateToDMYText, so a change to that record
// reaches both.
QString DateToDutchText(bool leadingZeros, QDate date) {
  return DateText(date, leadingZeros ? DMYFormatSettings() : DutchDateFormatSettings());
}

// Reading has a record of its own, apart from the two used by DateToDutchText for writing.
QDate DutchTextToDate(const QString& text) {
  return StrToDate(text, DutchShortDateFormatSettings());
}

QString DateToSlashText(QDate date) {
  return DateText(date, SlashDateFormatSettings());
}

QString TimeToShortText(QTime time) {
  const TFormatSettings& settings = ShortTimeFormatSettings();
  return FormatTime(settings.ShortTimeFormat, time, settings);
}

QDateTime YMDTextToDateTime(const QString& text, bool timeOnly) {
  const TFormatSettings& settings = YMDTimeFormatSettings();
  // A time has no date of its own, so DayZero supplies one; callers of this form should use only
  // the time part.
  if (timeOnly)
    return QDateTime(DayZero(), StrToTime(text, settings));
  return StrToDateTime(text, settings);
}

QString SqlDateLiteral(bool quotedOnly, QDate date) {
  const QString quoted = QLatin1Char('\'') + DateText(date, SqlDateFormatSettings()) + QLatin1Char('\'');
  return quotedOnly ? quoted : QStringLiteral("DATE ") + quoted;
}

// The default is returned as it was given, without conversion to UTC.
QDateTime ISOTextToDateTime(const QString& text, const QDateTime& defaultValue) {
  const QString trimmed = text.trimmed();
  if (trimmed.isEmpty())
    return defaultValue;
  QDateTime value = QDateTime::fromString(trimmed, Qt::ISODateWithMs);
  if (!value.isValid())
    return defaultValue;
  // The clock time is kept and only labelled UTC: "2024-03-05T09:00:00" stays 09:00. Calling toUTC
  // here would shift it by the time zone of the computer. With "+01:00" written, the last line
  // converts it to 08:00 UTC.
  if (value.timeSpec() == Qt::LocalTime)  // no offset written: the time is UTC
    return QDateTime(value.date(), value.time(), Qt::UTC);
  return value.toUTC();
}

QDateTime TextToDateTolerant(const QString& text, const QDateTime& defaultValue) {
  try {
    const qsizetype space = text.indexOf(QLatin1Char(' '));
    const QString date = space < 0 ? text : text.left(space);
    // The default stands unless one of the two readings below succeeds.
    QDateTime result = defaultValue;
    QDate read;
    if (TryStrToDate(date, TolerantYMDFormatSettings(), read))
      result = QDateTime(read, QTime(0, 0));
    // This reading comes second so that it overwrites the first when both succeed; swapping the
    // two would change which one wins.
    if (TryStrToDate(date, TolerantDMYFormatSettings(), read))
      result = QDateTime(read, QTime(0, 0));
    // A result in the year 85 becomes 1985. The test also covers a default that was kept, and the
    // validity check leaves an invalid one alone.
    if (result.isValid() && result.date().year() < 1000)
      result = result.addYears(1900);
    return result;
  } catch (...) {
    // An exception on the way gives the present moment, not the default.
    return QDateTime::currentDateTime();
  }
}

QString DayName(QDate date) {
  if (!date.isValid())
    return QString();
  return QLocale().dayName(date.dayOfWeek(), QLocale::LongFormat);
}

int ISOWeekNumber(QDate date) {
  return date.weekNumber();
}

// The year can differ from the calendar year around New Year: 2024-12-30 lies in week 1 of 2025,
// so the result is 2025.
int ISOWeekYear(QDate date) {
  int year = 0;
  date.weekNumber(&year);
  return year;
}

int ISOWeekMonth(QDate date) {
  if (!date.isValid())
    return 0;
  // ISO weekdays run from 1 to 7, so adding 4 minus the weekday lands on the Thursday of the same
  // week. Monday 2024-12-30 moves three days on to 2025-01-02 and gives month 1.
  return date.addDays(4 - date.dayOfWeek()).month();
}

QDate LastDayOfPreviousYear() {
  return QDate(QDate::currentDate().year() - 1, 12, 31);
}

// The remainder in C++ can be negative, hence the extra 7 and second remainder. From Friday
// 2024-03-08 with weekday 0, 1 - 5 gives -4, which becomes 3, so the first date is Monday
// 2024-03-11. A start after the end gives an empty list.
QStringList WeekdayDatesBetween(int weekday, int formatKind, QDate start, QDate end) {
  QStringList dates;
  if (!start.isValid() || !end.isValid())
    return dates;
  // The first date on the weekday, then every seventh day.
  QDate date = start.addDays(((weekday + 1 - start.dayOfWeek()) % 7 + 7) % 7);
  for (; date <= end; date = date.addDays(7)) {
    if (formatKind == 0)
      dates << DateToDutchText(false, date);
    else if (formatKind == 1)
      dates << DateToDutchText(true, date);
    else
      dates << DateToYMDText(date);
  }
  return dates;
}

// --- versions ---------------------------------------------------------------------------

bool CompareVersions(const QString& a, const QString& b, bool differMode, int depth) {
  // Fills five numbers, leaving 0 where the version is shorter or the depth ends, so "1.2" equals
  // "1.2.0" and parts beyond the depth cannot make a difference. An empty version has one empty
  // part, which does not parse.
  const auto parts = [depth](const QString& version, int(&numbers)[5]) {
    qsizetype cut = version.indexOf(QLatin1Char('+'));
    if (cut < 0)
      cut = version.indexOf(QLatin1Char('-'));
    const QStringList split = (cut < 0 ? version : version.left(cut)).split(QLatin1Char('.'));
    for (int i = 0; i < 5; ++i) {
      numbers[i] = 0;
      if (i < depth && i < split.size() && !ParseInt(split[i], numbers[i]))
        return false;
    }
    return true;
  };
  int left[5];
  int right[5];
  if (!parts(a, left) || !parts(b, right))
    return false;
  for (int i = 0; i < 5; ++i) {
    // The first differing part decides, and as a number: 1.9 is older than 1.10.
    if (left[i] != right[i])
      return differMode || left[i] < right[i];
  }
  return false;
}

bool SameVersionInFiles(const QString& fileA, const QString& fileB, const QString& name) {
  if (!QFile::exists(fileA) || !QFile::exists(fileB))
    return false;
  const QString a = ValueInFile(fileA, name);
  const QString b = ValueInFile(fileB, name);
  if (a.isEmpty() || b.isEmpty())
    return false;
  return !CompareVersions(a, b, true, 5);
}

// The version is cut at its first "-" only, unlike in CompareVersions, which looks for "+" first.
// Patterns are tried from left to right and the first match ends the search.
bool VersionMatchesPattern(const QString& version, const QString& patterns) {
  const qsizetype dash = version.indexOf(QLatin1Char('-'));
  const QStringList parts = (dash < 0 ? version : version.left(dash)).split(QLatin1Char('.'));
  for (const QString& pattern : patterns.split(QLatin1Char('|'))) {
    if (pattern.isEmpty())
      continue;
    const QChar kind = pattern.at(0);
    if (kind == u'*' || kind == u'x')
      return true;
    if (kind != u'~' && kind != u'^')
      continue;
    const QStringList wanted = pattern.mid(1).split(QLatin1Char('.'));
    const qsizetype count = wanted.size();
    // A tilde pattern needs exactly three parts and a caret pattern at most three; other forms are
    // skipped, and the next pattern still gets its turn.
    if ((kind == u'~' && count != 3) || count > 3)
      continue;
    // From here on a part that cannot be compared ends the test.
    if (parts.size() < count)
      return false;
    // This makes the order of patterns matter: version "1.4" against "^1.4.0|*" gives false,
    // because it has too few parts for the first pattern, while "*|^1.4.0" gives true.
    int minor = 0, patch = 0, wantedMinor = 0, wantedPatch = 0;
    if (count >= 2 && (!ParseInt(parts[1], minor) || !ParseInt(wanted[1], wantedMinor)))
      return false;
    if (count == 3 && (!ParseInt(parts[2], patch) || !ParseInt(wanted[2], wantedPatch)))
      return false;
    if (parts[0] != wanted[0])  // the major is compared as text
      continue;
    // Version 1.4.2 passes "~1.4.1" and "^1.3.9", but not "^1.4.3", where the minor is equal and
    // the patch too low. "^1" accepts any minor once the major is equal.
    if (kind == u'~') {
      if (minor == wantedMinor && patch >= wantedPatch)
        return true;
    } else if (count == 1 || minor > wantedMinor || (count == 3 && minor == wantedMinor && patch >= wantedPatch)) {
      return true;
    }
  }
  return false;
}

// --- colours ------------------------------------------------------------------------------

QString ColorToHexRGB(std::uint32_t colour) {
  // System colours are not resolved here: 0xFF000005 gives "050000", its index written as red.
  return QString::asprintf("%02X%02X%02X", colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
}

// "FF8000" gives red 255, green 128 and blue 0, stored as 0x0080FF because red is the low byte. A
// leading "#" is not a digit and gives white; characters after the sixth are ignored.
std::uint32_t HexRGBToColor(const QString& text) {
  int red = 0, green = 0, blue = 0;
  if (!HexByte(QStringView(text).mid(0, 2), red) || !HexByte(QStringView(text).mid(2, 2), green) ||
      !HexByte(QStringView(text).mid(4, 2), blue))
    return 0xFFFFFF;
  return static_cast<std::uint32_t>(red | (green << 8) | (blue << 16));
}

QString ColorToHtml(std::uint32_t colour) {
  int red = colour & 0xFF, green = (colour >> 8) & 0xFF, blue = (colour >> 16) & 0xFF;
  // The high byte must be exactly 0xFF to name a system colour; otherwise it is ignored. The three
  // components are then replaced from the current palette, so the same stored value can give
  // another text after a theme change.
  if ((colour & 0xFF000000u) == 0xFF000000u) {
    const QColor system = SystemColour(static_cast<int>(colour & 0xFF));
    red = system.red();
    green = system.green();
    blue = system.blue();
  }
  return QString::asprintf("#%.2x%.2x%.2x", red, green, blue);
}

}  // namespace brevanto
