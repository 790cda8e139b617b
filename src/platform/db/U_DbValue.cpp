/*
 * Converts database values between the kinds a TDbValue can hold, the column types, QVariant and
 * text. Decimals are 64-bit integers counting ten-thousandths, so 1.25 is held as 12500. The
 * conversions to single C++ and Qt types are lenient and answer zero, false or an invalid date for
 * what they cannot read, while ConvertedTo is strict and throws EDatabaseError. Both rest on the
 * same free functions for the text forms of dates, times and decimals.
 */
#include "platform/db/U_DbValue.h"

#include "platform/db/U_DbError.h"

#include <cmath>
#include <limits>

namespace brevanto {

QString FieldTypeName(tDbFieldType type) {
  switch (type) {
    case ftString:
      return QStringLiteral("VARCHAR");
    case ftMemo:
      return QStringLiteral("CLOB");
    case ftBlob:
      return QStringLiteral("BLOB");
    case ftSmallint:
      return QStringLiteral("SMALLINT");
    case ftInteger:
      return QStringLiteral("INTEGER");
    case ftLargeint:
      return QStringLiteral("BIGINT");
    case ftBoolean:
      return QStringLiteral("BOOLEAN");
    case ftDecimal:
      return QStringLiteral("DECIMAL");
    case ftFloat:
      return QStringLiteral("FLOAT");
    case ftDate:
      return QStringLiteral("DATE");
    case ftTime:
      return QStringLiteral("TIME");
    case ftDateTime:
      return QStringLiteral("TIMESTAMP");
    case ftUnknown:
      break;
  }
  return QStringLiteral("UNKNOWN");
}

bool IsTextType(tDbFieldType type) {
  return type == ftString || type == ftMemo;
}
bool IsIntegerType(tDbFieldType type) {
  return type == ftSmallint || type == ftInteger || type == ftLargeint;
}
bool IsNumericType(tDbFieldType type) {
  return IsIntegerType(type) || type == ftDecimal || type == ftFloat;
}

// --- text forms --------------------------------------------------------------

QString DateToDbText(const QDate& d) {
  return d.isValid() ? d.toString(QStringLiteral("yyyy-MM-dd")) : QString();
}

QString TimeToDbText(const QTime& t) {
  if (!t.isValid())
    return {};
  return t.msec() ? t.toString(QStringLiteral("HH:mm:ss.zzz")) : t.toString(QStringLiteral("HH:mm:ss"));
}

QString DateTimeToDbText(const QDateTime& dt) {
  if (!dt.isValid())
    return {};
  return DateToDbText(dt.date()) + QLatin1Char(' ') + TimeToDbText(dt.time());
}

QString DateTimeToDbText(const TDbDateTime& dt) {
  if (!dt.date.isValid())
    return {};
  return DateToDbText(dt.date) + QLatin1Char(' ') + TimeToDbText(dt.time.isValid() ? dt.time : QTime(0, 0));
}

namespace {
// Reads exactly count ASCII digits and leaves out untouched on failure. The length is tested
// first, so callers may ask beyond the end of s.
bool Digits(QStringView s, qsizetype from, qsizetype count, int& out) {
  if (from + count > s.size())
    return false;
  int v = 0;
  for (qsizetype i = from; i < from + count; ++i) {
    const char16_t c = s[i].unicode();
    if (c < u'0' || c > u'9')
      return false;
    v = v * 10 + (c - u'0');
  }
  out = v;
  return true;
}

// "HH:mm[:ss[.fff...]]" at the start of s; returns the characters used, 0 when none.
qsizetype ParseTime(QStringView s, QTime& t) {
  int h = 0, m = 0, sec = 0, ms = 0;
  if (!Digits(s, 0, 2, h) || s.size() < 5 || s[2] != u':' || !Digits(s, 3, 2, m))
    return 0;
  qsizetype used = 5;
  if (s.size() >= 8 && s[5] == u':' && Digits(s, 6, 2, sec)) {
    used = 8;
    if (s.size() > 8 && (s[8] == u'.' || s[8] == u',')) {
      qsizetype i = 9;
      // The first digit counts hundreds of milliseconds, so ".5" is 500 and ".123456" is 123:
      // after three digits scale is 0 and the rest only move i.
      int scale = 100;
      while (i < s.size() && s[i].isDigit()) {
        ms += (s[i].unicode() - u'0') * scale;
        scale /= 10;
        ++i;
      }
      used = i;
    }
  }
  t = QTime(h, m, sec, ms);
  return t.isValid() ? used : 0;
}
}  // namespace

// Only the first ten characters are read, so a full time stamp yields its date. An impossible date
// such as 2023-02-30 comes back invalid from QDate.
QDate DateFromDbText(QStringView s) {
  s = s.trimmed();
  int y = 0, mo = 0, d = 0;
  if (s.size() < 10 || !Digits(s, 0, 4, y) || s[4] != u'-' || !Digits(s, 5, 2, mo) || s[7] != u'-' ||
      !Digits(s, 8, 2, d))
    return {};
  return QDate(y, mo, d);
}

QTime TimeFromDbText(QStringView s) {
  s = s.trimmed();
  QTime t;
  if (ParseTime(s, t))
    return t;
  // A time stamp given where a time is expected: take its time part.
  if (s.size() > 11 && (s[10] == u' ' || s[10] == u'T') && ParseTime(s.mid(11), t))
    return t;
  return {};
}

// The date decides: without a valid one the result is empty. "2024-05-01" alone means midnight of
// that day, and either a space or "T" may stand before a time.
TDbDateTime StampFromDbText(QStringView s) {
  s = s.trimmed();
  const QDate d = DateFromDbText(s.left(10));
  if (!d.isValid())
    return {};
  QTime t(0, 0);
  if (s.size() > 11 && (s[10] == u' ' || s[10] == u'T'))
    ParseTime(s.mid(11), t);
  return {d, t};
}

QDateTime DateTimeFromDbText(QStringView s) {
  const TDbDateTime stamp = StampFromDbText(s);
  return stamp.IsValid() ? QDateTime(stamp.date, stamp.time) : QDateTime();
}

// Rounds to the nearest ten-thousandth, halves away from zero; 2.5 becomes 25000. raw is untouched
// on failure.
bool DecimalFromDouble(double d, std::int64_t& raw) {
  if (!std::isfinite(d))
    return false;
  const double scaled = std::round(d * 10000.0);
  // The bound lies a little inside the 64-bit range (about 9.223e18), because a double cannot hold
  // the exact upper limit and casting a value outside the range is undefined.
  if (scaled >= 9.2e18 || scaled <= -9.2e18)
    return false;
  raw = static_cast<std::int64_t>(scaled);
  return true;
}

// Returns false and leaves raw alone for empty, unreadable or too large text. "-1.23456" is read
// as units 1 and frac 2345; the fifth digit, 6, rounds up to 12346, and the sign goes on last, so
// halves round away from zero.
bool DecimalFromText(QStringView s, std::int64_t& raw) {
  s = s.trimmed();
  if (s.isEmpty())
    return false;
  qsizetype i = 0;
  bool negative = false;
  if (s[0] == u'-' || s[0] == u'+') {
    negative = s[0] == u'-';
    ++i;
  }
  // Plain decimal notation is converted exactly; anything else (an exponent)
  // goes through double.
  std::int64_t units = 0;
  int frac = 0, fracDigits = 0;
  bool roundUp = false, any = false, plain = true;
  for (; i < s.size(); ++i) {
    const char16_t c = s[i].unicode();
    if (c >= u'0' && c <= u'9') {
      any = true;
      // Leaves room for one more digit and for the later multiplication by 10000 with its
      // fraction: units can reach 922337203685469 at most.
      if (units > (std::numeric_limits<std::int64_t>::max() / 10000 - 9) / 10)
        return false;
      units = units * 10 + (c - u'0');
    } else if (c == u'.') {
      ++i;
      for (; i < s.size(); ++i) {
        const char16_t f = s[i].unicode();
        if (f < u'0' || f > u'9') {
          plain = false;
          break;
        }
        any = true;
        if (fracDigits < 4) {
          frac = frac * 10 + (f - u'0');
          ++fracDigits;
        } else if (fracDigits == 4) {
          roundUp = f >= u'5';
          ++fracDigits;
        }
      }
      break;
    } else {
      plain = false;
      break;
    }
  }
  // The whole text is read again, sign included: "1.5e3" stops the loop at the e and comes out as
  // 15000000.
  if (!plain) {
    bool ok = false;
    const double d = s.toDouble(&ok);
    return ok && DecimalFromDouble(d, raw);
  }
  if (!any)
    return false;
  while (fracDigits < 4) {
    frac *= 10;
    ++fracDigits;
  }
  std::int64_t v = units * 10000 + frac + (roundUp ? 1 : 0);
  raw = negative ? -v : v;
  return true;
}

// Trailing zeros of the fraction are dropped and leading ones kept: 12500 gives "1.25", -5 gives
// "-0.0005" and 20000 gives "2".
QString DecimalToText(std::int64_t raw) {
  const bool negative = raw < 0;
  // Work in unsigned so that the smallest value does not overflow.
  const std::uint64_t a = negative ? 0 - static_cast<std::uint64_t>(raw) : static_cast<std::uint64_t>(raw);
  QString s = QString::number(a / 10000);
  std::uint64_t frac = a % 10000;
  if (frac) {
    QString f = QString::number(frac).rightJustified(4, u'0');
    while (f.endsWith(u'0'))
      f.chop(1);
    s += QLatin1Char('.') + f;
  }
  return negative ? QLatin1Char('-') + s : s;
}

// --- TDbValue -----------------------------------------------------------------

TDbValue::TDbValue(const QDate& v) {
  // An invalid date leaves v_ as a default-constructed value has it; the three constructors below
  // treat invalid input the same way.
  if (v.isValid())
    v_ = v;
}
TDbValue::TDbValue(const QTime& v) {
  if (v.isValid())
    v_ = v;
}
TDbValue::TDbValue(const QDateTime& v) {
  // Only the calendar date and the clock time are taken; the time zone of the QDateTime is not
  // kept.
  if (v.isValid())
    v_ = TDbDateTime{v.date(), v.time()};
}
TDbValue::TDbValue(const TDbDateTime& v) {
  if (v.date.isValid())
    v_ = TDbDateTime{v.date, v.time.isValid() ? v.time : QTime(0, 0)};
}

// Null and invalid variants become a default value. The integer types listed all go through a
// signed 64-bit integer, and types without a case of their own fall back on QVariant's text form.
TDbValue TDbValue::FromVariant(const QVariant& v) {
  if (!v.isValid() || v.isNull())
    return {};
  switch (v.typeId()) {
    case QMetaType::Bool:
      return TDbValue(v.toBool());
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
      return TDbValue(static_cast<std::int64_t>(v.toLongLong()));
    case QMetaType::Double:
    case QMetaType::Float:
      return TDbValue(v.toDouble());
    case QMetaType::QByteArray:
      return TDbValue(v.toByteArray());
    case QMetaType::QDate:
      return TDbValue(v.toDate());
    case QMetaType::QTime:
      return TDbValue(v.toTime());
    case QMetaType::QDateTime:
      return TDbValue(v.toDateTime());
    default:
      return TDbValue(v.toString());
  }
}

bool TDbValue::ToBool() const {
  switch (Kind()) {
    case vkBool:
      return Bool();
    case vkInt:
      return Int() != 0;
    case vkDecimal:
      return DecimalRaw() != 0;
    case vkFloat:
      return Float() != 0.0;
    // ConvertedTo accepts the same words for true; here other text simply counts as false.
    case vkText: {
      const QString t = Text().trimmed();
      return t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 || t == QLatin1String("1") ||
             t.compare(QLatin1String("t"), Qt::CaseInsensitive) == 0 || t == QLatin1String("-1");
    }
    default:
      return false;
  }
}

std::int64_t TDbValue::ToInt64() const {
  switch (Kind()) {
    case vkBool:
      return Bool() ? 1 : 0;
    case vkInt:
      return Int();
    case vkDecimal: {
      const std::int64_t r = DecimalRaw();
      // Rounds halves away from zero, as llround does for floats: 25000 gives 3 and -25000 gives
      // -3. Adding 5000 before the division is right only for a non-negative number, hence the two
      // branches.
      return r >= 0 ? (r + 5000) / 10000 : -((-r + 5000) / 10000);
    }
    case vkFloat:
      return static_cast<std::int64_t>(std::llround(Float()));
    case vkText: {
      bool ok = false;
      const std::int64_t v = Text().trimmed().toLongLong(&ok);
      if (ok)
        return v;
      // Text with a fraction or an exponent takes this second route: "2.5" becomes raw 25000 and
      // then 3. Unreadable text gives 0.
      std::int64_t raw = 0;
      return DecimalFromText(Text(), raw) ? TDbValue(TDecimal4{raw}).ToInt64() : 0;
    }
    default:
      return 0;
  }
}

double TDbValue::ToDouble() const {
  switch (Kind()) {
    case vkBool:
      return Bool() ? 1.0 : 0.0;
    case vkInt:
      return static_cast<double>(Int());
    case vkDecimal:
      return static_cast<double>(DecimalRaw()) / 10000.0;
    case vkFloat:
      return Float();
    case vkText:
      return Text().trimmed().toDouble();
    default:
      return 0.0;
  }
}

// A result of 0 stands both for a real zero and for text or floats that do not convert;
// ConvertedTo tells the two apart.
std::int64_t TDbValue::ToDecimalRaw() const {
  std::int64_t raw = 0;
  switch (Kind()) {
    case vkBool:
      return Bool() ? 10000 : 0;
    case vkInt:
      return Int() * 10000;
    case vkDecimal:
      return DecimalRaw();
    case vkFloat:
      return DecimalFromDouble(Float(), raw) ? raw : 0;
    case vkText:
      return DecimalFromText(Text(), raw) ? raw : 0;
    default:
      return 0;
  }
}

QString TDbValue::ToText() const {
  switch (Kind()) {
    case vkNull:
      return {};
    case vkBool:
      return Bool() ? QStringLiteral("True") : QStringLiteral("False");
    case vkInt:
      return QString::number(Int());
    case vkDecimal:
      return DecimalToText(DecimalRaw());
    case vkFloat:
      return QString::number(Float(), 'g', 15);
    case vkText:
      return Text();
    case vkBlob:
      return QString::fromUtf8(Blob());
    case vkDate:
      return DateToDbText(Date());
    case vkTime:
      return TimeToDbText(Time());
    case vkDateTime:
      return DateTimeToDbText(Stamp());
  }
  return {};
}

QByteArray TDbValue::ToBytes() const {
  switch (Kind()) {
    case vkNull:
      return {};
    case vkBlob:
      return Blob();
    default:
      return ToText().toUtf8();
  }
}

QDate TDbValue::ToDate() const {
  switch (Kind()) {
    case vkDate:
      return Date();
    case vkDateTime:
      return Stamp().date;
    case vkText:
      return DateFromDbText(Text());
    default:
      return {};
  }
}

QTime TDbValue::ToTime() const {
  switch (Kind()) {
    case vkTime:
      return Time();
    case vkDateTime:
      return Stamp().time;
    case vkText:
      return TimeFromDbText(Text());
    default:
      return {};
  }
}

QDateTime TDbValue::ToDateTime() const {
  switch (Kind()) {
    case vkDateTime:
      return QDateTime(Stamp().date, Stamp().time);
    case vkDate:
      return QDateTime(Date(), QTime(0, 0));
    case vkTime:
      // A time alone needs some day, and 30 December 1899 is day zero of OLE Automation dates.
      // ConvertedTo refuses a time for ftDateTime instead.
      return QDateTime(QDate(1899, 12, 30), Time());
    case vkText:
      return DateTimeFromDbText(Text());
    default:
      return {};
  }
}

QVariant TDbValue::ToVariant() const {
  switch (Kind()) {
    case vkNull:
      return {};
    case vkBool:
      return Bool();
    case vkInt:
      return static_cast<qlonglong>(Int());
    case vkDecimal:
      // The variant carries a double, exact to about 15 digits; DecimalRaw or ToText keeps a
      // larger decimal exact.
      return ToDouble();
    case vkFloat:
      return Float();
    case vkText:
      return Text();
    case vkBlob:
      return Blob();
    case vkDate:
      return Date();
    case vkTime:
      return Time();
    case vkDateTime:
      return QDateTime(Stamp().date, Stamp().time);
  }
  return {};
}

// A null passes through for every type. Otherwise the value comes back in the kind that suits the
// column type, or dbeInvalidValue is thrown with a text naming the value and the type.
TDbValue TDbValue::ConvertedTo(tDbFieldType type) const {
  if (IsNull())
    return {};
  // Declared to return a TDbValue although it only throws, so that it can stand in a return
  // statement or a conditional expression beside a real value.
  const auto invalid = [&]() -> TDbValue {
    throw EDatabaseError(dbeInvalidValue,
                         QStringLiteral("'%1' is not a valid %2 value").arg(ToText(), FieldTypeName(type)));
  };
  switch (type) {
    case ftString:
    case ftMemo:
      return Kind() == vkText ? *this : TDbValue(ToText());
    case ftBlob:
      return Kind() == vkBlob ? *this : TDbValue(ToBytes());
    case ftSmallint:
    case ftInteger:
    case ftLargeint: {
      std::int64_t v = 0;
      // Text must be a whole number here: "2.5" is refused, although ToInt64 would make it 3 and a
      // float 2.5 is rounded to 3.
      if (Kind() == vkText) {
        bool ok = false;
        v = Text().trimmed().toLongLong(&ok);
        if (!ok)
          return invalid();
      } else if (Kind() == vkFloat) {
        // llround has no defined result for NaN, infinity or a number beyond 64 bits, so these are
        // refused first.
        if (!std::isfinite(Float()) || std::fabs(Float()) > 9.2e18)
          return invalid();
        v = std::llround(Float());
      } else if (Kind() == vkInt || Kind() == vkBool || Kind() == vkDecimal) {
        v = ToInt64();
      } else {
        return invalid();
      }
      // The range is checked after rounding: the decimal 32767.5 becomes 32768 and is refused for
      // a SMALLINT column.
      const std::int64_t lo = type == ftSmallint ? -32768 : type == ftInteger ? INT32_MIN : INT64_MIN;
      const std::int64_t hi = type == ftSmallint ? 32767 : type == ftInteger ? INT32_MAX : INT64_MAX;
      if (v < lo || v > hi)
        throw EDatabaseError(dbeInvalidValue,
                             QStringLiteral("%1 is out of range for a %2 column").arg(v).arg(FieldTypeName(type)));
      return TDbValue(v);
    }
    case ftBoolean:
      if (Kind() == vkText) {
        const QString t = Text().trimmed();
        if (t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 || t == QLatin1String("1") ||
            t.compare(QLatin1String("t"), Qt::CaseInsensitive) == 0 || t == QLatin1String("-1"))
          return TDbValue(true);
        if (t.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0 || t == QLatin1String("0") ||
            t.compare(QLatin1String("f"), Qt::CaseInsensitive) == 0)
          return TDbValue(false);
        return invalid();
      }
      // ToBool would answer false for these kinds, so they are refused before it is asked.
      if (Kind() == vkDate || Kind() == vkTime || Kind() == vkDateTime || Kind() == vkBlob)
        return invalid();
      return TDbValue(ToBool());
    case ftDecimal: {
      std::int64_t raw = 0;
      if (Kind() == vkText) {
        if (!DecimalFromText(Text(), raw))
          return invalid();
      } else if (Kind() == vkFloat) {
        if (!DecimalFromDouble(Float(), raw))
          return invalid();
      } else if (Kind() == vkInt) {
        // Compares before multiplying, since 922337203685477 is the largest integer whose
        // ten-thousandths still fit in 64 bits.
        if (Int() > INT64_MAX / 10000 || Int() < INT64_MIN / 10000)
          return invalid();
        raw = Int() * 10000;
      } else if (Kind() == vkBool || Kind() == vkDecimal) {
        raw = ToDecimalRaw();
      } else {
        return invalid();
      }
      return TDbValue::Decimal(raw);
    }
    case ftFloat:
      if (Kind() == vkText) {
        bool ok = false;
        const double d = Text().trimmed().toDouble(&ok);
        return ok ? TDbValue(d) : invalid();
      }
      if (Kind() == vkDate || Kind() == vkTime || Kind() == vkDateTime || Kind() == vkBlob)
        return invalid();
      return TDbValue(ToDouble());
    case ftDate: {
      // A time stamp gives up its time part here. Kinds that hold no date, numbers included, make
      // ToDate invalid and so end in the exception.
      const QDate d = ToDate();
      return d.isValid() ? TDbValue(d) : invalid();
    }
    case ftTime: {
      const QTime t = ToTime();
      return t.isValid() ? TDbValue(t) : invalid();
    }
    case ftDateTime: {
      if (Kind() == vkDateTime)
        return *this;
      if (Kind() == vkDate)
        return TDbValue(TDbDateTime{Date(), QTime(0, 0)});
      if (Kind() == vkText) {
        const TDbDateTime stamp = StampFromDbText(Text());
        return stamp.IsValid() ? TDbValue(stamp) : invalid();
      }
      return invalid();
    }
    case ftUnknown:
      break;
  }
  // An unknown type sets no requirement, so the value goes back as it is.
  return *this;
}

}  // namespace brevanto
