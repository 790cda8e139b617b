#include "platform/base/U_Currency.h"
#include "platform/base/U_CurrencyMulDiv.h"

#include <QString>

#include <charconv>
#include <cmath>
#include <ostream>

namespace brevanto {
namespace {

using Int128 = __int128;

constexpr Int128 kInt64Max = INT64_MAX;
constexpr Int128 kInt64Min = INT64_MIN;
// 10^38 is the largest power of ten an Int128 holds.
constexpr int kMaxPow10 = 38;

Int128 Pow10(int exponent) {
  Int128 result = 1;
  for (int i = 0; i < exponent; ++i)
    result *= 10;
  return result;
}

[[noreturn]] void ThrowOverflow(const char* what) {
  throw ECurrencyOverflow(std::string("amount out of range: ") + what);
}

Currency Checked(Int128 raw, const char* what) {
  if (raw > kInt64Max || raw < kInt64Min)
    ThrowOverflow(what);
  return Currency::FromRaw(static_cast<std::int64_t>(raw));
}

// num / den rounded by the program's rule (a half goes towards plus
// infinity); den must be positive.
Int128 DivideRounded(Int128 num, Int128 den) {
  Int128 quotient = num / den;
  Int128 remainder = num % den;
  if (remainder < 0) {  // make it a floor division
    quotient -= 1;
    remainder += den;
  }
  if (remainder >= den - remainder)
    quotient += 1;
  return quotient;
}

// Multiplies with an overflow check; false when the product leaves Int128.
bool MultiplyChecked(Int128 a, Int128 b, Int128& product) {
  return !__builtin_mul_overflow(a, b, &product);
}

// A finite double as the decimal it prints as (the shortest text that reads
// back as the same double): mantissa * 10^exponent. Amounts computed in
// doubles are meant as the decimal they show, so 2.345 is taken as 2.345 and
// not as the binary value just below it.
struct TDecimal {
  Int128 mantissa = 0;
  int exponent = 0;
};

TDecimal DecimalOf(double value) {
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
  TDecimal decimal;
  bool negative = false;
  int fractionDigits = 0;
  bool inFraction = false;
  const char* p = buffer;
  for (; p < result.ptr && *p != 'e'; ++p) {
    if (*p == '-') {
      negative = true;
    } else if (*p == '.') {
      inFraction = true;
    } else {
      decimal.mantissa = decimal.mantissa * 10 + (*p - '0');
      if (inFraction)
        ++fractionDigits;
    }
  }
  int exponent = 0;
  if (p < result.ptr) {
    ++p;  // 'e'
    std::from_chars(*p == '+' ? p + 1 : p, result.ptr, exponent);
  }
  decimal.exponent = exponent - fractionDigits;
  if (negative)
    decimal.mantissa = -decimal.mantissa;
  return decimal;
}

// value * mantissa * 10^exponent in ten-thousandths, rounded, when value is
// already in ten-thousandths.
Currency ScaleRounded(Int128 value, const TDecimal& factor, const char* what) {
  Int128 product = 0;
  if (!MultiplyChecked(value, factor.mantissa, product))
    ThrowOverflow(what);
  if (product == 0)
    return Currency();
  if (factor.exponent >= 0) {
    if (factor.exponent > kMaxPow10 || !MultiplyChecked(product, Pow10(factor.exponent), product))
      ThrowOverflow(what);
    return Checked(product, what);
  }
  if (-factor.exponent > kMaxPow10)
    return Currency();  // |product| < 1.7e38 / 1e39: rounds to zero either way
  return Checked(DivideRounded(product, Pow10(-factor.exponent)), what);
}

QString DigitsOf(Int128 magnitude) {
  if (magnitude == 0)
    return QStringLiteral("0");
  char buffer[48];
  int length = 0;
  while (magnitude > 0) {
    buffer[length++] = static_cast<char>('0' + static_cast<int>(magnitude % 10));
    magnitude /= 10;
  }
  QString text(length, Qt::Uninitialized);
  for (int i = 0; i < length; ++i)
    text[i] = QLatin1Char(buffer[length - 1 - i]);
  return text;
}

// Reads "[blanks][sign]digits[.digits][blanks]" into ten-thousandths.
enum class TParse { ok, notAnAmount, overflow };

TParse ParseAmount(QStringView text, std::int64_t& raw) {
  // Decimals beyond these are only remembered as "something follows", which
  // is all that rounding a half needs.
  constexpr int kKeptDecimals = Currency::kDecimals + 16;
  constexpr Int128 kIntegerLimit = Int128(10000000000000000);  // 1e16, far beyond the range
  text = text.trimmed();
  qsizetype i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) {
    negative = text[i] == u'-';
    ++i;
  }
  Int128 value = 0;
  int digits = 0;
  int decimals = 0;
  bool seenPoint = false;
  bool tooLarge = false;
  bool sticky = false;
  for (; i < text.size(); ++i) {
    const QChar c = text[i];
    if (c == u'.') {
      if (seenPoint)
        return TParse::notAnAmount;
      seenPoint = true;
      continue;
    }
    if (c < u'0' || c > u'9')
      return TParse::notAnAmount;
    ++digits;
    const int digit = c.unicode() - u'0';
    if (!seenPoint) {
      if (!tooLarge) {
        value = value * 10 + digit;
        tooLarge = value > kIntegerLimit;
      }
    } else if (decimals < kKeptDecimals) {
      value = value * 10 + digit;
      ++decimals;
    } else if (digit != 0) {
      sticky = true;
    }
  }
  if (digits == 0)
    return TParse::notAnAmount;
  if (tooLarge)
    return TParse::overflow;
  if (sticky) {
    value = value * 10 + 1;
    ++decimals;
  }
  if (negative)
    value = -value;
  if (decimals <= Currency::kDecimals)
    value *= Pow10(Currency::kDecimals - decimals);
  else
    value = DivideRounded(value, Pow10(decimals - Currency::kDecimals));
  if (value > kInt64Max || value < kInt64Min)
    return TParse::overflow;
  raw = static_cast<std::int64_t>(value);
  return TParse::ok;
}

}  // namespace

Currency Currency::FromInteger(std::int64_t units) {
  return Checked(Int128(units) * kScale, "whole units");
}

std::optional<Currency> Currency::TryFromInteger(std::int64_t units) {
  const Int128 raw = Int128(units) * kScale;
  if (raw > kInt64Max || raw < kInt64Min)
    return std::nullopt;
  return FromRaw(static_cast<std::int64_t>(raw));
}

Currency Currency::FromDouble(double value) {
  if (!std::isfinite(value))
    ThrowOverflow("not a finite number");
  if (value == 0.0)
    return Currency();
  if (std::fabs(value) > 1e16)  // far beyond the range; spares the decimal scan
    ThrowOverflow("double");
  return ScaleRounded(kScale, DecimalOf(value), "double");
}

std::optional<Currency> Currency::TryFromDouble(double value) {
  try {
    return FromDouble(value);
  } catch (const ECurrencyOverflow&) {
    return std::nullopt;
  }
}

double Currency::ToDouble() const {
  constexpr std::int64_t kExactLimit = std::int64_t(1) << 53;
  if (raw_ > -kExactLimit && raw_ < kExactLimit)
    return static_cast<double>(raw_) / static_cast<double>(kScale);  // one correctly rounded division
  return static_cast<double>(static_cast<long double>(raw_) / static_cast<long double>(kScale));
}

Currency Currency::FromText(QStringView text) {
  std::int64_t raw = 0;
  switch (ParseAmount(text, raw)) {
    case TParse::ok:
      return FromRaw(raw);
    case TParse::overflow:
      ThrowOverflow("text");
    case TParse::notAnAmount:
      break;
  }
  throw std::invalid_argument("not an amount: " + text.toString().toStdString());
}

std::optional<Currency> Currency::TryFromText(QStringView text) {
  std::int64_t raw = 0;
  if (ParseAmount(text, raw) != TParse::ok)
    return std::nullopt;
  return FromRaw(raw);
}

QString Currency::ToText() const {
  const Int128 magnitude = raw_ < 0 ? -Int128(raw_) : Int128(raw_);
  QString text = DigitsOf(magnitude / kScale);
  int fraction = static_cast<int>(magnitude % kScale);
  if (fraction != 0) {
    QString decimals = QStringLiteral("%1").arg(fraction, kDecimals, 10, QLatin1Char('0'));
    while (decimals.endsWith(QLatin1Char('0')))
      decimals.chop(1);
    text += QLatin1Char('.') + decimals;
  }
  if (raw_ < 0)
    text.prepend(QLatin1Char('-'));
  return text;
}

QString Currency::ToText(int decimals) const {
  if (decimals < 0)
    decimals = 0;
  // Rounded in 128 bits, so that even the largest amount prints.
  Int128 value = raw_;
  int kept = kDecimals;
  if (decimals < kDecimals) {
    const Int128 unit = Pow10(kDecimals - decimals);
    value = DivideRounded(value, unit);
    kept = decimals;
  }
  const bool negative = value < 0;
  const Int128 magnitude = negative ? -value : value;
  const Int128 unit = Pow10(kept);
  QString text = DigitsOf(magnitude / unit);
  if (decimals > 0) {
    QString fraction = DigitsOf(magnitude % unit);
    fraction = QString(kept - fraction.size(), QLatin1Char('0')) + fraction;
    fraction += QString(decimals - kept, QLatin1Char('0'));
    text += QLatin1Char('.') + fraction;
  }
  if (negative)
    text.prepend(QLatin1Char('-'));
  return text;
}

Currency Currency::RoundedTo(int decimals) const {
  if (decimals >= kDecimals)
    return *this;
  if (kDecimals - decimals > kMaxPow10)
    return Currency();  // a unit beyond 10^38 ten-thousandths: every amount rounds to 0
  const Int128 unit = Pow10(kDecimals - decimals);
  return Checked(DivideRounded(raw_, unit) * unit, "rounding");
}

Currency Currency::RoundedToMultiple(Currency step) const {
  if (step.raw_ == 0)
    return *this;
  const Int128 unit = step.raw_ < 0 ? -Int128(step.raw_) : Int128(step.raw_);
  return Checked(DivideRounded(raw_, unit) * unit, "rounding to a multiple");
}

std::int64_t Currency::RoundedToInteger() const {
  return static_cast<std::int64_t>(DivideRounded(raw_, kScale));
}

Currency Currency::operator-() const {
  if (raw_ == INT64_MIN)
    ThrowOverflow("negation");
  return Currency(-raw_);
}

Currency& Currency::operator+=(Currency other) {
  std::int64_t result = 0;
  if (__builtin_add_overflow(raw_, other.raw_, &result))
    ThrowOverflow("addition");
  raw_ = result;
  return *this;
}

Currency& Currency::operator-=(Currency other) {
  std::int64_t result = 0;
  if (__builtin_sub_overflow(raw_, other.raw_, &result))
    ThrowOverflow("subtraction");
  raw_ = result;
  return *this;
}

Currency Currency::Abs() const {
  return raw_ < 0 ? -*this : *this;
}

Currency Currency::TimesInteger(std::int64_t n) const {
  std::int64_t result = 0;
  if (__builtin_mul_overflow(raw_, n, &result))
    ThrowOverflow("multiplication");
  return Currency(result);
}

Currency Currency::TimesDouble(double factor) const {
  if (!std::isfinite(factor))
    ThrowOverflow("multiplication by a non-finite number");
  if (factor == 0.0 || raw_ == 0)
    return Currency();
  return ScaleRounded(raw_, DecimalOf(factor), "multiplication");
}

Currency Currency::TimesCurrency(Currency other) const {
  return Checked(DivideRounded(Int128(raw_) * other.raw_, kScale), "multiplication");
}

Currency MulDiv(Currency a, Currency b, Currency c) {
  if (c.Raw() == 0)
    throw std::domain_error("amount divided by zero");
  // |a.raw * b.raw| < 2^126 fits the intermediate; the scales cancel:
  // (a/S)(b/S)/(c/S) = (a.raw * b.raw / c.raw) / S.
  Int128 num = Int128(a.Raw()) * b.Raw();
  Int128 den = c.Raw();
  if (den < 0) {
    num = -num;
    den = -den;
  }
  return Checked(DivideRounded(num, den), "multiplication and division");
}

Currency MulDiv(Currency a, Currency b, Currency c, int decimals) {
  if (c.Raw() == 0)
    throw std::domain_error("amount divided by zero");
  if (decimals < 0 || decimals > Currency::kDecimals)
    throw std::invalid_argument("decimals out of range");
  const Int128 step = Pow10(Currency::kDecimals - decimals);
  Int128 num = Int128(a.Raw()) * b.Raw();
  Int128 den = c.Raw();
  if (den < 0) {
    num = -num;
    den = -den;
  }
  return Checked(DivideRounded(num, den * step) * step, "multiplication and division");
}

Currency VerkoopregelBedrag(Currency prijs, Currency opties, Currency aantal, Currency kortingsPercentage) {
  const Int128 factor = Int128(Currency::FromInteger(100).Raw()) - kortingsPercentage.Raw();
  const Int128 stuk = Int128(prijs.Raw()) + opties.Raw();
  Int128 num = 0;
  if (!MultiplyChecked(factor, stuk, num) || !MultiplyChecked(num, aantal.Raw(), num))
    ThrowOverflow("line amount");
  // factor, price and quantity each carry the scale; the percentage's 100
  // and two of the scales go, and the result is a multiple of a cent.
  const Int128 cent = Pow10(Currency::kDecimals - 2);
  const Int128 den = Int128(100) * Currency::kScale * Currency::kScale * cent;
  return Checked(DivideRounded(num, den) * cent, "line amount");
}

Currency Currency::DividedByInteger(std::int64_t n) const {
  if (n == 0)
    throw std::domain_error("amount divided by zero");
  Int128 num = raw_;
  Int128 den = n;
  if (den < 0) {
    num = -num;
    den = -den;
  }
  return Checked(DivideRounded(num, den), "division");
}

Currency Currency::DividedByDouble(double divisor) const {
  if (divisor == 0.0)
    throw std::domain_error("amount divided by zero");
  if (!std::isfinite(divisor))
    ThrowOverflow("division by a non-finite number");
  if (raw_ == 0)
    return Currency();
  // raw / (m * 10^e) = raw * 10^-e / m, exactly.
  TDecimal d = DecimalOf(divisor);
  Int128 num = raw_;
  Int128 den = d.mantissa;
  if (den < 0) {
    num = -num;
    den = -den;
  }
  if (d.exponent < 0) {
    // |num| * 10^k beyond Int128 means a quotient far beyond the range.
    if (-d.exponent > kMaxPow10 || !MultiplyChecked(num, Pow10(-d.exponent), num))
      ThrowOverflow("division");
  } else if (d.exponent > 0) {
    if (d.exponent > kMaxPow10 || !MultiplyChecked(den, Pow10(d.exponent), den))
      return Currency();  // divisor beyond 10^38: the quotient rounds to zero
  }
  return Checked(DivideRounded(num, den), "division");
}

double Currency::RatioTo(Currency other) const {
  if (other.raw_ == 0)
    throw std::domain_error("amount divided by zero");
  return static_cast<double>(static_cast<long double>(raw_) / static_cast<long double>(other.raw_));
}

std::ostream& operator<<(std::ostream& out, Currency value) {
  return out << value.ToText().toStdString();
}

// a1 x a2 x ... / (b1 x b2 x ...) on a 128-bit intermediate, rounded once to
// that many decimals (halves away from zero). Every factor carries the
// amount scale; the scales of numerator and denominator cancel when both
// have as many factors, else they are made up here.
Currency CurrencyVerhouding(std::initializer_list<Currency> teller, std::initializer_list<Currency> noemer,
                            int decimalen) {
  using i128 = __int128;
  i128 t = 1, n = 1;
  auto vermenigvuldig = [](i128& acc, i128 factor) {
    i128 uit = 0;
    if (__builtin_mul_overflow(acc, factor, &uit))
      throw ECurrencyOverflow("amount out of range");
    acc = uit;
  };
  for (Currency c : teller)
    vermenigvuldig(t, c.Raw());
  for (Currency c : noemer)
    vermenigvuldig(n, c.Raw());
  if (n == 0)
    return Currency();
  // Value = t / n x scale^(|noemer| - |teller|); wanted: raw at 'decimalen'
  // decimals, i.e. value x 10^decimalen.
  int schaal = static_cast<int>(noemer.size()) - static_cast<int>(teller.size()) + 1;  // result raw x scale
  i128 stap = 1;
  for (int i = 0; i < Currency::kDecimals - decimalen; ++i)
    stap *= 10;
  // raw(result) = t x scale^schaal / n; rounded to a multiple of stap.
  for (; schaal > 0; --schaal)
    vermenigvuldig(t, Currency::kScale);
  for (; schaal < 0; ++schaal)
    vermenigvuldig(n, Currency::kScale);
  vermenigvuldig(n, stap);
  if (n < 0) {
    t = -t;
    n = -n;
  }
  const bool negatief = t < 0;
  const i128 a = negatief ? -t : t;
  i128 q = a / n;
  if ((a % n) * 2 >= n)
    ++q;
  i128 raw = (negatief ? -q : q) * stap;
  if (raw > INT64_MAX || raw < INT64_MIN)
    throw ECurrencyOverflow("amount out of range");
  return Currency::FromRaw(static_cast<std::int64_t>(raw));
}

}  // namespace brevanto
