#pragma once
// Money amounts: a 64-bit count of ten-thousandths, the scale of the
// database's DECIMAL(19,4) columns. Every amount of the program is a Currency,
// never a double, so that sums and roundings come out the same on every
// workstation and in every file.
//
// The range ends at about +/-9.2e14. Nothing wraps: an operation or conversion
// whose result does not fit throws ECurrencyOverflow (a std::overflow_error);
// the Try... conversions return an empty optional instead.
//
// Rounding follows the program's rule for amounts: a half goes up, towards
// plus infinity, at every magnitude (2.345 -> 2.35, -2.345 -> -2.34,
// -2.346 -> -2.35). The same rule turns a double or a longer text into
// ten-thousandths.

#include <QMetaType>
#include <QString>
#include <QStringView>

#include <compare>
#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <iosfwd>
#include <optional>
#include <stdexcept>

namespace brevanto {

class ECurrencyOverflow : public std::overflow_error {
 public:
  using std::overflow_error::overflow_error;
};

class Currency {
 public:
  static constexpr std::int64_t kScale = 10000;  // ten-thousandths per unit
  static constexpr int kDecimals = 4;

  constexpr Currency() = default;

  // --- raw value and limits ---------------------------------------------
  static constexpr Currency FromRaw(std::int64_t tenThousandths) { return Currency(tenThousandths); }
  constexpr std::int64_t Raw() const { return raw_; }
  static constexpr Currency Max() { return Currency(INT64_MAX); }
  static constexpr Currency Min() { return Currency(INT64_MIN); }

  // --- conversions --------------------------------------------------------
  // Whole units (12 -> 12.0000).
  static Currency FromInteger(std::int64_t units);
  static std::optional<Currency> TryFromInteger(std::int64_t units);

  // A double rounded to ten-thousandths by the program's rule. NaN, infinity
  // and values out of range are refused.
  static Currency FromDouble(double value);
  static std::optional<Currency> TryFromDouble(double value);
  // The nearest double (exact for every amount below 2^53 ten-thousandths).
  double ToDouble() const;

  // Text with "." as decimal separator, as written in files, the database and
  // the shop: optional blanks around, an optional sign, digits with at most
  // one ".", no thousands separators and no exponent ("12.50", "-3", ".5").
  // More than four decimals are rounded by the program's rule.
  // FromText throws std::invalid_argument for a text that is not an amount
  // and ECurrencyOverflow for one that does not fit.
  static Currency FromText(QStringView text);
  static std::optional<Currency> TryFromText(QStringView text);
  // Shortest text with "." as decimal separator and no grouping: "12.5",
  // "3", "-0.0001".
  QString ToText() const;
  // Exactly that many decimals (rounded by the program's rule when fewer
  // than four, padded with zeros when more): ToText(2) of 2.5 is "2.50".
  // A negative count counts as 0.
  QString ToText(int decimals) const;

  // --- rounding -------------------------------------------------------------
  // Rounded to that many decimals by the program's rule. Four or more leave
  // the amount unchanged; 0 gives whole units; negative counts round to tens,
  // hundreds, ... Throws ECurrencyOverflow when the rounded amount does not fit.
  Currency RoundedTo(int decimals) const;
  // The nearest multiple of step by the program's rule; a step of 0 leaves the
  // amount unchanged. The sign of the step does not matter.
  Currency RoundedToMultiple(Currency step) const;
  // Whole units by the program's rule (2.5 -> 3, -2.5 -> -2).
  std::int64_t RoundedToInteger() const;

  // --- arithmetic (ECurrencyOverflow when the result does not fit) ----------
  Currency operator-() const;
  Currency& operator+=(Currency other);
  Currency& operator-=(Currency other);
  friend Currency operator+(Currency a, Currency b) { return a += b; }
  friend Currency operator-(Currency a, Currency b) { return a -= b; }

  // Times a whole number: exact.
  template <std::integral I>
  friend Currency operator*(Currency a, I n) {
    return a.TimesInteger(static_cast<std::int64_t>(n));
  }
  template <std::integral I>
  friend Currency operator*(I n, Currency a) {
    return a.TimesInteger(static_cast<std::int64_t>(n));
  }
  // Times a quantity, a factor or a percentage as a double: rounded to
  // ten-thousandths by the program's rule.
  template <std::floating_point F>
  friend Currency operator*(Currency a, F factor) {
    return a.TimesDouble(static_cast<double>(factor));
  }
  template <std::floating_point F>
  friend Currency operator*(F factor, Currency a) {
    return a.TimesDouble(static_cast<double>(factor));
  }
  // Amount times amount (a price times a rate kept as an amount): rounded.
  friend Currency operator*(Currency a, Currency b) { return a.TimesCurrency(b); }

  // Divided by a number: rounded by the program's rule. Division by zero
  // throws std::domain_error.
  template <std::integral I>
  friend Currency operator/(Currency a, I n) {
    return a.DividedByInteger(static_cast<std::int64_t>(n));
  }
  template <std::floating_point F>
  friend Currency operator/(Currency a, F divisor) {
    return a.DividedByDouble(static_cast<double>(divisor));
  }
  // Ratio of two amounts (a share, a percentage before multiplying by 100).
  friend double operator/(Currency a, Currency b) { return a.RatioTo(b); }

  template <std::integral I>
  Currency& operator*=(I n) {
    return *this = TimesInteger(static_cast<std::int64_t>(n));
  }
  template <std::floating_point F>
  Currency& operator*=(F factor) {
    return *this = TimesDouble(static_cast<double>(factor));
  }

  // --- comparison -------------------------------------------------------------
  friend constexpr auto operator<=>(Currency a, Currency b) = default;
  friend constexpr bool operator==(Currency a, Currency b) = default;
  constexpr bool IsZero() const { return raw_ == 0; }
  constexpr bool IsNegative() const { return raw_ < 0; }

  Currency Abs() const;

 private:
  constexpr explicit Currency(std::int64_t raw) : raw_(raw) {}

  Currency TimesInteger(std::int64_t n) const;
  Currency TimesDouble(double factor) const;
  Currency TimesCurrency(Currency other) const;
  Currency DividedByInteger(std::int64_t n) const;
  Currency DividedByDouble(double divisor) const;
  double RatioTo(Currency other) const;

  std::int64_t raw_ = 0;
};

// For test output and diagnostics: the shortest "." text.
std::ostream& operator<<(std::ostream& out, Currency value);

// a1 x a2 x ... / (b1 x b2 x ...) computed exactly on a 128-bit
// intermediate and rounded once to that many decimals (halves away from
// zero): a line's share of an amount without rounding each step. Zero for a
// zero denominator; ECurrencyOverflow when the result does not fit.
Currency CurrencyVerhouding(std::initializer_list<Currency> teller, std::initializer_list<Currency> noemer,
                            int decimalen);

}  // namespace brevanto

// Amounts travel in QVariant (settings, the registry, dataset values).
Q_DECLARE_METATYPE(brevanto::Currency)
