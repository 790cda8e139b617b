/*
 * Writes dates, times and numbers as text and reads them back, under a TFormatSettings record that
 * holds the separators, formats and locale. To write a date or time, QtFormat translates the
 * format letters into Qt's own, and the record's QLocale applies the result. Reading moves one
 * TScanner cursor through ScanDate and ScanTime, and a Try function hands over its value only when
 * the whole text has been used up. Pattern and fixed-decimal output works on decimal digits kept
 * as text, so a double and a Currency share the same rounding, padding and grouping. The fixed
 * records are built on first use and shared by reference, while UserFormatSettings builds a new
 * one at each call.
 */
#include "platform/base/U_FormatSettings.h"

#include <QTimeZone>

#include <charconv>
#include <cmath>

#include "platform/base/U_Currency.h"

namespace brevanto {
namespace {

// --- records -------------------------------------------------------------------

TFormatSettings WithSeparators(QChar decimal, QChar thousands) {
  TFormatSettings settings;
  settings.DecimalSeparator = decimal;
  settings.ThousandSeparator = thousands;
  return settings;
}

TFormatSettings WithDate(QChar separator, const char* shortDateFormat) {
  TFormatSettings settings;
  settings.DateSeparator = separator;
  settings.ShortDateFormat = QString::fromLatin1(shortDateFormat);
  return settings;
}

// The first character of a Qt date or time format that is neither a letter
// nor a quote: the separator the locale writes between the fields.
QChar SeparatorOf(const QString& qtFormat, QChar fallback) {
  // Blanks are passed over as well, so "d. M. yyyy" gives the point and "HH:mm" the colon. A
  // format of letters only gives the fallback.
  for (const QChar c : qtFormat) {
    if (!c.isLetter() && c != u'\'' && !c.isSpace())
      return c;
  }
  return fallback;
}

QChar FirstCharOr(const QString& text, QChar fallback) {
  return text.isEmpty() ? fallback : text.at(0);
}

// --- format letters ----------------------------------------------------------

qsizetype RunLength(QStringView format, qsizetype i) {
  // Upper and lower case count as the same letter, so "Yyyy" is one run of 4. The index must lie
  // inside the format; the result is then at least 1.
  const QChar letter = format[i].toUpper();
  qsizetype end = i;
  while (end < format.size() && format[end].toUpper() == letter)
    ++end;
  return end - i;
}

bool StartsWithAt(QStringView format, qsizetype i, QLatin1String token) {
  return format.mid(i).startsWith(token, Qt::CaseInsensitive);
}

// Asked once for the whole format before translation starts, because the hour letters usually
// stand before the marker that decides between a 12-hour and a 24-hour clock.
bool HasAmPm(QStringView format) {
  return format.contains(QLatin1String("am/pm"), Qt::CaseInsensitive) ||
         format.contains(QLatin1String("a/p"), Qt::CaseInsensitive) ||
         format.contains(QLatin1String("ampm"), Qt::CaseInsensitive);
}

// Declared ahead because Nested and QtFormat call each other.
QString QtFormat(QStringView format, const TFormatSettings& settings, int depth);

// The Qt format of a nested format (short date, long time, ...), kept from
// endless nesting by a depth limit.
QString Nested(const QString& format, const TFormatSettings& settings, int depth) {
  // A format that refers to itself, such as a short date format holding "ddddd", would otherwise
  // recurse forever. The null string makes the caller copy the letters as plain text.
  return depth > 2 ? QString() : QtFormat(format, settings, depth + 1);
}

// Walks the format from left to right. Field letters become Qt tokens through put; everything else
// gathers in literal, which is written in quotes just before the next token or at the end.
QString QtFormat(QStringView format, const TFormatSettings& settings, int depth) {
  const bool twelveHour = HasAmPm(format);
  QString out;
  QString literal;
  // Plain text must be quoted or Qt would read its letters as fields. A quote inside it is
  // doubled: o'clock becomes 'o''clock'.
  const auto flush = [&] {
    if (literal.isEmpty())
      return;
    out += QLatin1Char('\'');
    out += QString(literal).replace(QLatin1Char('\''), QLatin1String("''"));
    out += QLatin1Char('\'');
    literal.clear();
  };
  const auto put = [&](const QString& qt) {
    flush();
    out += qt;
  };
  // The letter of the last field written. Separators and quoted text leave it alone, so in "hh:mm"
  // the m still sees the H before the colon.
  QChar previous;
  qsizetype i = 0;
  while (i < format.size()) {
    const QChar c = format[i];
    const QChar upper = c.toUpper();
    if (c == u'\'' || c == u'"') {
      // A quoted part ends at the same kind of quote that opened it, so "it's" in double quotes
      // keeps its apostrophe. Without a closing quote the rest of the format is taken as text.
      qsizetype end = i + 1;
      while (end < format.size() && format[end] != c)
        ++end;
      literal += format.mid(i + 1, end - i - 1);
      i = end + 1;
      continue;
    }
    // Tested before the single letters, since the m in "am/pm" would otherwise be taken for a
    // month or minute field.
    if (StartsWithAt(format, i, QLatin1String("am/pm")) || StartsWithAt(format, i, QLatin1String("a/p")) ||
        StartsWithAt(format, i, QLatin1String("ampm"))) {
      // The case of the marker's first letter alone chooses between AM/PM and am/pm in the output.
      put(c.isUpper() ? QStringLiteral("AP") : QStringLiteral("ap"));
      i += StartsWithAt(format, i, QLatin1String("am/pm")) ? 5 : StartsWithAt(format, i, QLatin1String("ampm")) ? 4 : 3;
      continue;
    }
    const qsizetype count = RunLength(format, i);
    QString token;
    switch (upper.unicode()) {
      case u'Y':
        token = count <= 2 ? QStringLiteral("yy") : QStringLiteral("yyyy");
        break;
      case u'M':
        // The letter m means month or minute depending on what precedes it: "dd-mm" becomes
        // "dd-MM", but "hh:mm" becomes "HH:mm". The letter n needs no such context and is a minute
        // everywhere.
        if (previous == u'H')
          token = count == 1 ? QStringLiteral("m") : QStringLiteral("mm");  // minutes after an hour
        else
          token = QString(std::min<qsizetype>(count, 4), QLatin1Char('M'));
        break;
      case u'D':
        // One to four letters mean the same in Qt: day number, padded number, short name, full
        // name. Five stand for the record's short date format, six or more for its long one.
        if (count <= 4)
          token = QString(count, QLatin1Char('d'));
        else
          token = Nested(count == 5 ? settings.ShortDateFormat : settings.LongDateFormat, settings, depth);
        break;
      case u'H':
        // Qt's H counts to 23 whatever else the format holds, while h follows the AP marker.
        token = QString(std::min<qsizetype>(count, 2), QLatin1Char(twelveHour ? 'h' : 'H'));
        break;
      case u'N':
        token = count == 1 ? QStringLiteral("m") : QStringLiteral("mm");
        break;
      case u'S':
        token = count == 1 ? QStringLiteral("s") : QStringLiteral("ss");
        break;
      case u'Z':
        token = count < 3 ? QStringLiteral("z") : QStringLiteral("zzz");
        break;
      case u'T':
        token = Nested(count == 1 ? settings.ShortTimeFormat : settings.LongTimeFormat, settings, depth);
        break;
      case u'C':
        token = Nested(settings.ShortDateFormat + QLatin1Char(' ') + settings.LongTimeFormat, settings, depth);
        break;
      default:
        break;
    }
    // A null token means the character is no field letter, or that the nesting limit was reached.
    // Just one character is then consumed, not the run, so that each goes through the separator
    // test below.
    if (!token.isNull()) {
      put(token);
      previous = upper;
      i += count;
      continue;
    }
    if (c == u'/')
      literal += settings.DateSeparator;
    else if (c == u':')
      literal += settings.TimeSeparator;
    else
      literal += c;
    ++i;
  }
  flush();
  return out;
}

// In UTC each date has a midnight; in local time a daylight-saving change can skip it and leave no
// such moment.
QDateTime AtMidnight(QDate date) {
  return QDateTime(date, QTime(0, 0), QTimeZone::utc());
}

// --- reading dates and times ----------------------------------------------------

enum class TDateOrder { MDY, DMY, YMD };

// The first field letter settles the order: "d-m-yyyy" gives DMY and "yyyy-m-d" gives YMD. A
// format without any of these letters counts as MDY.
TDateOrder DateOrderOf(const QString& shortDateFormat) {
  for (const QChar c : shortDateFormat) {
    switch (c.toUpper().unicode()) {
      case u'Y':
      case u'E':
        return TDateOrder::YMD;
      case u'M':
        return TDateOrder::MDY;
      case u'D':
        return TDateOrder::DMY;
      default:
        break;
    }
  }
  return TDateOrder::MDY;
}

// A cursor over text that it does not own, so the text must outlive it. Each read first skips
// blanks; one that fails consumes nothing more than those, but there is no way to step back over
// earlier successful reads.
class TScanner {
 public:
  explicit TScanner(QStringView text) : text_(text) {}

  void Blanks() {
    while (pos_ < text_.size() && text_[pos_] == u' ')
      ++pos_;
  }
  // Up to four digits (a year); false when there is no digit.
  bool Number(int& number, int& length) {
    Blanks();
    const qsizetype start = pos_;
    number = 0;
    // Stops as soon as the value reaches 1000, so the result never exceeds 9999 and cannot
    // overflow: "20240115" yields 2024 and leaves "0115" for the next read.
    while (pos_ < text_.size() && text_[pos_] >= u'0' && text_[pos_] <= u'9' && number < 1000) {
      number = number * 10 + (text_[pos_].unicode() - u'0');
      ++pos_;
    }
    length = static_cast<int>(pos_ - start);
    return length > 0;
  }
  bool Char(QChar c) {
    Blanks();
    if (pos_ < text_.size() && text_[pos_] == c) {
      ++pos_;
      return true;
    }
    return false;
  }
  bool Text(QStringView word) {
    Blanks();
    // An empty word must not match, since every text starts with it and an empty AM string would
    // then turn each time into a morning one.
    if (!word.isEmpty() && text_.mid(pos_).startsWith(word, Qt::CaseInsensitive)) {
      pos_ += word.size();
      return true;
    }
    return false;
  }
  bool AtEnd() {
    Blanks();
    return pos_ >= text_.size();
  }

 private:
  QStringView text_;
  qsizetype pos_ = 0;
};

// Reads two numbers and an optional third, in the order they are written, and then assigns them to
// day, month and year by the record's date order. The date is set only on success, and text after
// it is left for the caller.
bool ScanDate(TScanner& scan, const TFormatSettings& settings, QDate& date) {
  int n1 = 0, n2 = 0, n3 = 0, l1 = 0, l2 = 0, l3 = 0;
  if (!(scan.Number(n1, l1) && scan.Char(settings.DateSeparator) && scan.Number(n2, l2)))
    return false;
  const TDateOrder order = DateOrderOf(settings.ShortDateFormat);
  int year = 0, month = 0, day = 0;
  if (scan.Char(settings.DateSeparator)) {
    if (!scan.Number(n3, l3))
      return false;
    // Counts the digits as typed, leading zeros included, so "24" gets a century while "0024"
    // remains the year 24.
    int yearLength = 0;
    switch (order) {
      case TDateOrder::MDY:
        year = n3, yearLength = l3, month = n1, day = n2;
        break;
      case TDateOrder::DMY:
        year = n3, yearLength = l3, month = n2, day = n1;
        break;
      case TDateOrder::YMD:
        year = n1, yearLength = l1, month = n2, day = n3;
        break;
    }
    if (yearLength <= 2) {
      // A two-digit year lies within 50 years of this one.
      const int centuryBase = QDate::currentDate().year() - 50;
      // In 2030 the base is 1980 and the century 1900: "85" becomes 1985, while "79" gives 1979,
      // which lies below the base and moves to 2079. The window thus runs from 1980 to 2079.
      year += centuryBase / 100 * 100;
      if (year < centuryBase)
        year += 100;
    }
  } else {
    // Without a year the current one is taken. "3-4" is 3 April in DMY order and 4 March in both
    // other orders, where the month comes before the day.
    year = QDate::currentDate().year();
    if (order == TDateOrder::DMY)
      day = n1, month = n2;
    else
      month = n1, day = n2;
  }
  if (year < 1 || year > 9999 || !QDate::isValid(year, month, day))
    return false;
  date = QDate(year, month, day);
  return true;
}

// Reads an hour with optional minutes, seconds and milliseconds; "9" alone is nine o'clock. The AM
// or PM marker may stand before or after the digits.
bool ScanTime(TScanner& scan, const TFormatSettings& settings, QTime& time) {
  const auto amPm = [&](int& base) {
    if (scan.Text(settings.TimeAMString) || scan.Text(u"AM"))
      base = 0;
    else if (scan.Text(settings.TimePMString) || scan.Text(u"PM"))
      base = 12;
  };
  // -1 means no marker seen yet, 0 is AM and 12 is PM; the value is later added to the hour.
  int base = -1;
  amPm(base);
  int hour = 0, minute = 0, second = 0, msec = 0, length = 0;
  if (!scan.Number(hour, length))
    return false;
  if (scan.Char(settings.TimeSeparator)) {
    if (!scan.Number(minute, length))
      return false;
    if (scan.Char(settings.TimeSeparator)) {
      if (!scan.Number(second, length))
        return false;
      if (scan.Char(settings.DecimalSeparator) && !scan.Number(msec, length))
        return false;
    }
  }
  if (base < 0)
    amPm(base);
  // With a marker the hour must be 1 to 12. Twelve first becomes 0, so 12 AM ends as 0, 12 PM as
  // 12 and 1 PM as 13.
  if (base >= 0) {
    if (hour == 0 || hour > 12)
      return false;
    if (hour == 12)
      hour = 0;
    hour += base;
  }
  if (!QTime::isValid(hour, minute, second, msec))
    return false;
  time = QTime(hour, minute, second, msec);
  return true;
}

// --- numbers --------------------------------------------------------------------

// The decimal digits of a number: sign, integer digits, fraction digits.
struct TDigits {
  bool negative = false;
  QByteArray integer;
  QByteArray fraction;
};

// Expects plain ASCII digits with an optional minus and point, as to_chars and Currency::ToText
// write them. Splitting the text keeps each digit exact: "-12.5" gives negative, "12" and "5".
TDigits DigitsOfText(QByteArray text) {
  TDigits digits;
  if (text.startsWith('-')) {
    digits.negative = true;
    text.remove(0, 1);
  }
  const qsizetype point = text.indexOf('.');
  digits.integer = point < 0 ? text : text.left(point);
  digits.fraction = point < 0 ? QByteArray() : text.mid(point + 1);
  return digits;
}

// The decimal a double shows: the shortest text that reads back as it.
TDigits DigitsOf(double value) {
  // Fixed notation has no exponent, so the buffer must hold every zero: 1e300 takes 301 digits,
  // and the smallest double, near 5e-324, has 324 decimals.
  char buffer[400];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
  return DigitsOfText(QByteArray(buffer, static_cast<qsizetype>(result.ptr - buffer)));
}

// Rounds the fraction to at most maxDecimals, a half away from zero.
void RoundDigits(TDigits& digits, int maxDecimals) {
  if (digits.fraction.size() <= maxDecimals)
    return;
  // The first dropped digit is enough to decide. The sign is kept apart, so a half grows in
  // magnitude on both sides: 2.345 to two decimals gives 2.35 and -2.345 gives -2.35.
  const bool up = digits.fraction.at(maxDecimals) >= '5';
  digits.fraction.truncate(maxDecimals);
  if (!up)
    return;
  // Integer and fraction are joined so that a carry can cross the point. 9.996 to two decimals
  // becomes "999", the carry turns it into "000", and the added 1 makes "1000", split again into
  // "10" and "00".
  QByteArray all = digits.integer + digits.fraction;
  qsizetype i = all.size() - 1;
  for (; i >= 0; --i) {
    if (all[i] == '9') {
      all[i] = '0';
    } else {
      all[i] = static_cast<char>(all[i] + 1);
      break;
    }
  }
  if (i < 0)
    all.prepend('1');
  // Split by counting from the right, because the carry may have made the integer part one digit
  // longer while the fraction keeps its length.
  digits.integer = all.left(all.size() - digits.fraction.size());
  digits.fraction = all.right(digits.fraction.size());
}

struct TPattern {
  QString prefix;
  QString suffix;
  int minInteger = 0;
  int minDecimals = 0;
  int maxDecimals = 0;
  bool grouping = false;
};

// The number part runs from the first to the last of the characters 0 # . and comma; what
// surrounds it becomes prefix and suffix. "#,##0.00 kg" gives grouping, one integer digit at
// least, exactly two decimals and the suffix " kg". A pattern with none of these characters
// becomes the prefix as a whole.
TPattern ParsePattern(QStringView pattern) {
  const auto isCore = [](QChar c) { return c == u'0' || c == u'#' || c == u'.' || c == u','; };
  TPattern parsed;
  qsizetype first = 0;
  while (first < pattern.size() && !isCore(pattern[first]))
    ++first;
  qsizetype last = pattern.size();
  while (last > first && !isCore(pattern[last - 1]))
    --last;
  parsed.prefix = pattern.left(first).toString();
  parsed.suffix = pattern.mid(last).toString();
  bool afterPoint = false;
  for (qsizetype i = first; i < last; ++i) {
    const QChar c = pattern[i];
    if (c == u'.') {
      afterPoint = true;
    } else if (c == u',') {
      if (!afterPoint)
        parsed.grouping = true;
    } else if (afterPoint) {
      if (c == u'0' || c == u'#')
        ++parsed.maxDecimals;
      // A 0 also makes the places before it obligatory: "0.0##" asks for one to three decimals,
      // "0.##0" for exactly three.
      if (c == u'0')
        parsed.minDecimals = parsed.maxDecimals;
    } else if (c == u'0') {
      ++parsed.minInteger;
    }
  }
  return parsed;
}

QString FormatDigits(TDigits digits, const TPattern& pattern, const TFormatSettings& settings) {
  // Rounding comes first, since it can produce new trailing zeros and an extra integer digit that
  // the steps below must still see.
  RoundDigits(digits, pattern.maxDecimals);
  while (digits.fraction.size() > pattern.minDecimals && digits.fraction.endsWith('0'))
    digits.fraction.chop(1);
  while (digits.fraction.size() < pattern.minDecimals)
    digits.fraction.append('0');
  qsizetype leading = 0;
  while (leading < digits.integer.size() && digits.integer.at(leading) == '0')
    ++leading;
  // Zeros in front are dropped and then restored only as far as the pattern asks: 0.5 is ".5" with
  // "#.##" and "0.5" with "0.##".
  digits.integer.remove(0, leading);
  while (digits.integer.size() < pattern.minInteger)
    digits.integer.prepend('0');

  QString number;
  const qsizetype length = digits.integer.size();
  for (qsizetype i = 0; i < length; ++i) {
    // Counts the digits still to come. With seven digits the separator falls before positions 1
    // and 4, as in 1,234,567; the test on i keeps it from opening the number.
    if (pattern.grouping && i > 0 && (length - i) % 3 == 0)
      number += settings.ThousandSeparator;
    number += QLatin1Char(digits.integer.at(i));
  }
  if (!digits.fraction.isEmpty())
    number += settings.DecimalSeparator + QString::fromLatin1(digits.fraction);
  // Looks at the digits after rounding, so -0.001 with "0.00" is written "0.00" without a minus. A
  // minus that does remain goes in front of the prefix.
  const bool nonZero =
      digits.integer.count('0') != digits.integer.size() || digits.fraction.count('0') != digits.fraction.size();
  return (digits.negative && nonZero ? QStringLiteral("-") : QString()) + pattern.prefix + number + pattern.suffix;
}

QString NonFiniteText(double value) {
  // NaN must be tested first: its comparison with 0 is false, and it would come out as INF.
  if (std::isnan(value))
    return QStringLiteral("NAN");
  return value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
}

}  // namespace

// --- records ---------------------------------------------------------------------

const TFormatSettings& DotFormatSettings() {
  // Fields not set here keep the defaults of TFormatSettings. The same holds for the other fixed
  // records below.
  static const TFormatSettings settings = WithSeparators(QLatin1Char('.'), QLatin1Char(','));
  return settings;
}

const TFormatSettings& CommaFormatSettings() {
  static const TFormatSettings settings = WithSeparators(QLatin1Char(','), QLatin1Char('.'));
  return settings;
}

const TFormatSettings& ShortTimeFormatSettings() {
  static const TFormatSettings settings = [] {
    TFormatSettings s;
    s.TimeSeparator = QLatin1Char(':');
    s.ShortTimeFormat = QStringLiteral("hh:nn");
    return s;
  }();
  return settings;
}

const TFormatSettings& YMDTimeFormatSettings() {
  static const TFormatSettings settings = [] {
    TFormatSettings s = WithDate(QLatin1Char('-'), "yyyy-m-d");
    s.TimeSeparator = QLatin1Char(':');
    s.ShortTimeFormat = QStringLiteral("hh:n:s");
    return s;
  }();
  return settings;
}

const TFormatSettings& DutchShortDateFormatSettings() {
  static const TFormatSettings settings = WithDate(QLatin1Char('-'), "d-m-yyyy");
  return settings;
}

// ScanDate uses just the separator and the order of the fields, so "1-2-2024" is read as readily
// as "01-02-2024". The doubled letters show only in written text.
const TFormatSettings& TolerantDMYFormatSettings() {
  static const TFormatSettings settings = WithDate(QLatin1Char('-'), "dd-mm-yyyy");
  return settings;
}

const TFormatSettings& YMDFormatSettings() {
  static const TFormatSettings settings = WithDate(QLatin1Char('-'), "YYYY-MM-DD");
  return settings;
}

// The separator is looked up at the first call and kept; a later change of the default locale does
// not reach this record.
const TFormatSettings& YYYYMMDDFormatSettings() {
  // The date separator stays the user's; the format has none.
  static const TFormatSettings settings = WithDate(UserFormatSettings().DateSeparator, "YYYYMMDD");
  return settings;
}

const TFormatSettings& DMYFormatSettings() {
  static const TFormatSettings settings = WithDate(QLatin1Char('-'), "dd-mm-yyyy");
  return settings;
}

const TFormatSettings& TolerantYMDFormatSettings() {
  static const TFormatSettings settings = WithDate(QLatin1Char('-'), "yyyy-mm-dd");
  return settings;
}

const TFormatSettings& DutchDateFormatSettings() {
  static const TFormatSettings settings = WithDate(QLatin1Char('-'), "d-m-yyyy");
  return settings;
}

const TFormatSettings& SqlDateFormatSettings() {
  static const TFormatSettings settings = WithDate(QLatin1Char('-'), "yyyy-mm-dd");
  return settings;
}

const TFormatSettings& SlashDateFormatSettings() {
  static const TFormatSettings settings = WithDate(QLatin1Char('/'), "dd/mm/yyyy");
  return settings;
}

// Follows Qt's default locale at the moment of the call. Separators of more than one character are
// cut to the first, and an empty AM or PM text leaves the default of the record in place.
TFormatSettings UserFormatSettings() {
  const QLocale locale;
  TFormatSettings settings;
  settings.Locale = locale;
  settings.DecimalSeparator = FirstCharOr(locale.decimalPoint(), QLatin1Char('.'));
  settings.ThousandSeparator = FirstCharOr(locale.groupSeparator(), QLatin1Char(','));
  settings.DateSeparator = SeparatorOf(locale.dateFormat(QLocale::ShortFormat), QLatin1Char('/'));
  settings.TimeSeparator = SeparatorOf(locale.timeFormat(QLocale::ShortFormat), QLatin1Char(':'));
  if (!locale.amText().isEmpty())
    settings.TimeAMString = locale.amText();
  if (!locale.pmText().isEmpty())
    settings.TimePMString = locale.pmText();
  return settings;
}

// --- dates and times ----------------------------------------------------------------

QString ToQtDateTimeFormat(QStringView format, const TFormatSettings& settings) {
  // An empty format stands for "c": the short date, a blank and the long time.
  return QtFormat(format.isEmpty() ? QStringView(u"c") : format, settings, 0);
}

QString FormatDateTime(QStringView format, const QDateTime& value, const TFormatSettings& settings) {
  if (!value.isValid())
    return QString();
  // The record's locale supplies the month and day names, so the same format can give different
  // languages. An invalid value has already returned a null string.
  return settings.Locale.toString(value, ToQtDateTimeFormat(format, settings));
}

QString FormatDate(QStringView format, QDate value, const TFormatSettings& settings) {
  if (!value.isValid())
    return QString();
  return settings.Locale.toString(AtMidnight(value), ToQtDateTimeFormat(format, settings));
}

QString FormatTime(QStringView format, QTime value, const TFormatSettings& settings) {
  if (!value.isValid())
    return QString();
  // The time needs some date to form a QDateTime; date letters in the format therefore show day
  // zero.
  return settings.Locale.toString(QDateTime(DayZero(), value, QTimeZone::utc()), ToQtDateTimeFormat(format, settings));
}

// ScanDate can succeed with text left over, as in "1-2-2024 x", so its result goes to a local
// first and the caller's date stays untouched on failure.
bool TryStrToDate(QStringView text, const TFormatSettings& settings, QDate& date) {
  TScanner scan(text);
  QDate read;
  if (!ScanDate(scan, settings, read) || !scan.AtEnd())
    return false;
  date = read;
  return true;
}

bool TryStrToTime(QStringView text, const TFormatSettings& settings, QTime& time) {
  TScanner scan(text);
  QTime read;
  if (!ScanTime(scan, settings, read) || !scan.AtEnd())
    return false;
  time = read;
  return true;
}

// Accepts a date, a date with a time, or a time alone. The last attempt starts again with a
// scanner of its own, because ScanDate may already have consumed part of the text. A time alone
// falls on day zero, a date alone at midnight.
bool TryStrToDateTime(QStringView text, const TFormatSettings& settings, QDateTime& value) {
  TScanner scan(text);
  QDate date;
  if (ScanDate(scan, settings, date)) {
    if (scan.AtEnd()) {
      value = QDateTime(date, QTime(0, 0));
      return true;
    }
    QTime time;
    if (ScanTime(scan, settings, time) && scan.AtEnd()) {
      value = QDateTime(date, time);
      return true;
    }
  }
  QTime time;
  if (!TryStrToTime(text, settings, time))
    return false;
  value = QDateTime(DayZero(), time);
  return true;
}

// The throwing counterpart of TryStrToDate; the message of the EConvertError quotes the refused
// text.
QDate StrToDate(QStringView text, const TFormatSettings& settings) {
  QDate date;
  if (!TryStrToDate(text, settings, date))
    throw EConvertError("'" + text.toString().toStdString() + "' is not a valid date");
  return date;
}

QTime StrToTime(QStringView text, const TFormatSettings& settings) {
  QTime time;
  if (!TryStrToTime(text, settings, time))
    throw EConvertError("'" + text.toString().toStdString() + "' is not a valid time");
  return time;
}

QDateTime StrToDateTime(QStringView text, const TFormatSettings& settings) {
  QDateTime value;
  if (!TryStrToDateTime(text, settings, value))
    throw EConvertError("'" + text.toString().toStdString() + "' is not a valid date and time");
  return value;
}

// The date with day number 0, which makes 1 January 1900 day 2. It also carries times that have no
// date of their own.
QDate DayZero() {
  return QDate(1899, 12, 30);
}

double DateTimeToDayNumber(const QDateTime& value) {
  const qint64 days = DayZero().daysTo(value.date());
  const double fraction = value.time().msecsSinceStartOfDay() / 86400000.0;
  // The whole part is the day and the fraction, taken without its sign, the time of day. 29
  // December 1899 at 06:00 is therefore -1.25, not -0.75. Before day zero a later hour gives a
  // smaller number, so such values do not sort by time within a day.
  return days >= 0 ? double(days) + fraction : double(days) - fraction;
}

// --- numbers ----------------------------------------------------------------------------

bool TryTextToFloat(QStringView text, const TFormatSettings& settings, double& value) {
  // Rebuilds the text in the form std::from_chars reads: a point as decimal separator and no plus
  // in front. Thousands separators are not accepted, and value changes only on success.
  text = text.trimmed();
  std::string ascii;
  ascii.reserve(static_cast<size_t>(text.size()));
  qsizetype i = 0;
  if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) {
    if (text[i] == u'-')
      ascii += '-';
    ++i;
  }
  int mantissaDigits = 0;
  bool seenPoint = false;
  for (; i < text.size(); ++i) {
    const QChar c = text[i];
    if (c >= u'0' && c <= u'9') {
      ascii += static_cast<char>(c.unicode());
      ++mantissaDigits;
    } else if (c == settings.DecimalSeparator && !seenPoint) {
      ascii += '.';
      seenPoint = true;
    } else {
      break;
    }
  }
  // At least one digit is required before any exponent: ".5" and "5." pass, while "-", "." and
  // "e5" do not.
  if (mantissaDigits == 0)
    return false;
  if (i < text.size() && (text[i] == u'e' || text[i] == u'E')) {
    ascii += 'e';
    ++i;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+'))
      ascii += static_cast<char>(text[i++].unicode());
    int exponentDigits = 0;
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i, ++exponentDigits)
      ascii += static_cast<char>(text[i].unicode());
    if (exponentDigits == 0)
      return false;
  }
  // Whatever stopped the loops above, such as a second decimal separator or a unit behind the
  // number, makes the text invalid.
  if (i != text.size())
    return false;
  double result = 0;
  const auto [end, error] = std::from_chars(ascii.data(), ascii.data() + ascii.size(), result);
  // A number too large for a double, such as 1e999, is refused here rather than returned as
  // infinity.
  if (error != std::errc() || end != ascii.data() + ascii.size() || !std::isfinite(result))
    return false;
  value = result;
  return true;
}

QString FloatToStrGeneral(double value, const TFormatSettings& settings) {
  if (!std::isfinite(value))
    return NonFiniteText(value);
  // Catches negative zero too, which to_chars would write as "-0".
  if (value == 0)
    return QStringLiteral("0");
  char buffer[64];
  // Fifteen significant digits hide the binary remainder of a sum: 0.1 + 0.2 shows as 0.3.
  // Exponents appear below 0.0001 and from 1e15 upwards.
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 15);
  QString text = QString::fromLatin1(buffer, static_cast<qsizetype>(result.ptr - buffer));
  const qsizetype e = text.indexOf(QLatin1Char('e'));
  if (e >= 0) {
    // "1.5e-07" is written "1.5E-7", "1e+20" "1E20".
    QString exponent = text.mid(e + 1);
    const bool negative = exponent.startsWith(QLatin1Char('-'));
    // This notation has a sign after the e in every case, so the first character can go once it
    // has been tested.
    exponent.remove(0, 1);
    while (exponent.size() > 1 && exponent.startsWith(QLatin1Char('0')))
      exponent.remove(0, 1);
    text = text.left(e) + QLatin1Char('E') + (negative ? QStringLiteral("-") : QString()) + exponent;
  }
  text.replace(QLatin1Char('.'), settings.DecimalSeparator);
  return text;
}

QString FormatFixed(double value, int decimals, const TFormatSettings& settings) {
  if (!std::isfinite(value))
    return NonFiniteText(value);
  TPattern pattern;
  // Keeps the zero before the point, so 0.5 with two decimals is "0.50". A negative count of
  // decimals is taken as 0.
  pattern.minInteger = 1;
  pattern.minDecimals = pattern.maxDecimals = std::max(decimals, 0);
  // Rounding starts from the shortest decimal text, not from the binary value: 1.005 with two
  // decimals gives "1.01", although the stored double lies just below 1.005.
  return FormatDigits(DigitsOf(value), pattern, settings);
}

QString FormatFloat(QStringView pattern, double value, const TFormatSettings& settings) {
  if (!std::isfinite(value))
    return NonFiniteText(value);
  return FormatDigits(DigitsOf(value), ParsePattern(pattern), settings);
}

QString FormatFloat(QStringView pattern, const Currency& value, const TFormatSettings& settings) {
  // The amount reaches the pattern through its exact text and never becomes a double, so even the
  // largest amounts keep all four decimals.
  return FormatDigits(DigitsOfText(value.ToText().toLatin1()), ParsePattern(pattern), settings);
}

}  // namespace brevanto
