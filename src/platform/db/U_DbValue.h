#pragma once
// One value of a database column or parameter, and the column types of the
// program's schema.
//
// Values travel between the program and both engines in this one form, so
// that a boolean, an amount or a time stamp reads the same whichever engine
// holds the administration. Amounts (DECIMAL(19,4)) are kept as a count of
// ten-thousandths, never as a double: SQLite stores them as REAL and the
// value read back is rounded to the nearest ten-thousandth, which is exact
// for every amount below 10^11.

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>
#include <QVariant>

#include <cstdint>
#include <variant>
#include <vector>

namespace brevanto {

// The column types of the schema (and of in-memory datasets).
enum tDbFieldType : std::uint8_t {
  ftUnknown,
  ftString,    // VARCHAR(n)
  ftMemo,      // CLOB: text without a size
  ftBlob,      // BLOB: bytes
  ftSmallint,  // SMALLINT
  ftInteger,   // INTEGER (32 bits)
  ftLargeint,  // BIGINT (64 bits; counts and sums of queries)
  ftBoolean,   // BOOLEAN
  ftDecimal,   // DECIMAL(19,4): an amount in ten-thousandths
  ftFloat,     // DOUBLE PRECISION (in-memory datasets, computed columns)
  ftDate,      // DATE
  ftTime,      // TIME
  ftDateTime,  // TIMESTAMP (local time, no time zone)
};

// The name of a type as the schema text writes it ("VARCHAR", "INTEGER", ...).
QString FieldTypeName(tDbFieldType type);
bool IsTextType(tDbFieldType type);     // ftString, ftMemo
bool IsIntegerType(tDbFieldType type);  // ftSmallint, ftInteger, ftLargeint
bool IsNumericType(tDbFieldType type);  // integers, ftDecimal, ftFloat

// An amount as stored: a count of ten-thousandths (DECIMAL(19,4)).
struct TDecimal4 {
  std::int64_t raw = 0;
  friend bool operator==(TDecimal4 a, TDecimal4 b) = default;
};

// A time stamp as the database keeps it: a local date and time without a
// time zone. Kept apart from QDateTime, whose local-time form asks the
// system's time-zone rules on every construction and cannot hold a time that
// a clock change skips.
struct TDbDateTime {
  QDate date;
  QTime time;
  friend bool operator==(const TDbDateTime&, const TDbDateTime&) = default;
  friend bool operator<(const TDbDateTime& a, const TDbDateTime& b) {
    return a.date < b.date || (a.date == b.date && a.time < b.time);
  }
  bool IsValid() const { return date.isValid(); }
};

class TDbValue {
 public:
  enum tKind : std::uint8_t { vkNull, vkBool, vkInt, vkDecimal, vkFloat, vkText, vkBlob, vkDate, vkTime, vkDateTime };

  TDbValue() = default;
  TDbValue(std::nullptr_t) {}
  TDbValue(bool v) : v_(v) {}
  TDbValue(int v) : v_(static_cast<std::int64_t>(v)) {}
  TDbValue(long v) : v_(static_cast<std::int64_t>(v)) {}
  TDbValue(long long v) : v_(static_cast<std::int64_t>(v)) {}
  TDbValue(double v) : v_(v) {}
  TDbValue(TDecimal4 v) : v_(v) {}
  TDbValue(const QString& v) : v_(v) {}
  TDbValue(const char* v) : v_(QString::fromUtf8(v)) {}
  TDbValue(const QByteArray& v) : v_(v) {}
  TDbValue(const QDate& v);
  TDbValue(const QTime& v);
  TDbValue(const QDateTime& v);
  TDbValue(const TDbDateTime& v);

  static TDbValue Decimal(std::int64_t tenThousandths) { return TDbValue(TDecimal4{tenThousandths}); }
  // A QVariant from Qt code (item models, settings): null, bool, integers,
  // doubles, strings, byte arrays, dates, times and date-times.
  static TDbValue FromVariant(const QVariant& v);

  tKind Kind() const { return static_cast<tKind>(v_.index()); }
  bool IsNull() const { return v_.index() == vkNull; }

  // Conversions. They never throw for a null (null reads as false, 0, empty
  // text, an invalid date); a text that is not a number reads as 0 through
  // ToInt64/ToDouble, the strict parsers below report it instead.
  bool ToBool() const;
  std::int64_t ToInt64() const;
  double ToDouble() const;
  std::int64_t ToDecimalRaw() const;  // ten-thousandths, rounded half away from zero
  QString ToText() const;             // the database text form: "." decimals, ISO dates
  QByteArray ToBytes() const;
  QDate ToDate() const;
  QTime ToTime() const;
  QDateTime ToDateTime() const;
  QVariant ToVariant() const;

  // The value converted to what a column of that type stores; throws
  // EDatabaseError (code 1011, "invalid value") when the value cannot be
  // converted, for example a text that is no number for an INTEGER column.
  TDbValue ConvertedTo(tDbFieldType type) const;

  // Exact equality of kind and value (texts compared case-sensitively).
  friend bool operator==(const TDbValue& a, const TDbValue& b) { return a.v_ == b.v_; }

  // Raw access for the engines.
  bool Bool() const { return std::get<bool>(v_); }
  std::int64_t Int() const { return std::get<std::int64_t>(v_); }
  double Float() const { return std::get<double>(v_); }
  std::int64_t DecimalRaw() const { return std::get<TDecimal4>(v_).raw; }
  const QString& Text() const { return std::get<QString>(v_); }
  const QByteArray& Blob() const { return std::get<QByteArray>(v_); }
  const QDate& Date() const { return std::get<QDate>(v_); }
  const QTime& Time() const { return std::get<QTime>(v_); }
  const TDbDateTime& Stamp() const { return std::get<TDbDateTime>(v_); }

 private:
  std::variant<std::monostate, bool, std::int64_t, TDecimal4, double, QString, QByteArray, QDate, QTime, TDbDateTime>
      v_;
};

// One row of values (of a result, a table or a dataset).
using TDbRow = std::vector<TDbValue>;

// The database text forms of dates and times: "yyyy-MM-dd", "HH:mm:ss" and
// "yyyy-MM-dd HH:mm:ss", with ".zzz" only when there are milliseconds (so
// that text comparisons in SQLite order them correctly).
QString DateToDbText(const QDate& d);
QString TimeToDbText(const QTime& t);
QString DateTimeToDbText(const QDateTime& dt);
QString DateTimeToDbText(const TDbDateTime& dt);
// Tolerant readers: also accept "T" between date and time, fractions of any
// length and a trailing time-zone part (ignored: the schema keeps local time).
QDate DateFromDbText(QStringView s);
QTime TimeFromDbText(QStringView s);
QDateTime DateTimeFromDbText(QStringView s);
TDbDateTime StampFromDbText(QStringView s);

// Ten-thousandths from the text of a number ("12.5", "-0.0001", "1e3"); false
// when the text is not a number or does not fit. Rounds half away from zero.
bool DecimalFromText(QStringView s, std::int64_t& raw);
// "12.5", "-0.0001", "3": the shortest exact text of ten-thousandths.
QString DecimalToText(std::int64_t raw);
// Ten-thousandths nearest to a double (half away from zero); false when out of range.
bool DecimalFromDouble(double d, std::int64_t& raw);

}  // namespace brevanto
