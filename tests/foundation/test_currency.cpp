/*
 * Exercises a fixed-point amount kept as a 64-bit count of ten-thousandths, from conversion to and
 * from text and doubles through rounding and arithmetic to the combined multiply-and-divide
 * functions. One rounding rule runs through the tests: the nearest value wins and an exact half
 * goes towards plus infinity. Results outside the range raise ECurrencyOverflow, while malformed
 * text and division by zero have exceptions of their own. The Try variants return an empty
 * optional instead. Expected amounts are mostly written as text, so the arithmetic tests rely on
 * the text parser, which is tested against raw values first.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "foundation/U_Currency.h"
#include "foundation/U_CurrencyMulDiv.h"

using brevanto::Currency;
using brevanto::ECurrencyOverflow;
using brevanto::MulDiv;

namespace {
// Throws on text that is not an amount, so a mistyped case fails its test instead of counting as
// zero.
Currency C(const char* text) {
  return Currency::FromText(QString::fromLatin1(text));
}
}  // namespace

TEST(Currency, RawValueIsTenThousandths) {
  EXPECT_EQ(Currency::FromRaw(12345).Raw(), 12345);
  EXPECT_EQ(Currency::FromInteger(12).Raw(), 120000);
  EXPECT_EQ(Currency().Raw(), 0);
  EXPECT_EQ(Currency::Max().Raw(), INT64_MAX);
  EXPECT_EQ(Currency::Min().Raw(), INT64_MIN);
  // INT64_MAX / 1000 fits as an integer, but the scale of 10000 makes it about ten times too
  // large.
  EXPECT_THROW(Currency::FromInteger(INT64_MAX / 1000), ECurrencyOverflow);
  EXPECT_FALSE(Currency::TryFromInteger(INT64_MIN / 1000).has_value());
  // The largest whole amount that fits: one more would add 10000 to the raw value, and only 5807
  // is left below INT64_MAX.
  EXPECT_EQ(Currency::TryFromInteger(922337203685477)->Raw(), 9223372036854770000);
}

TEST(Currency, FromTextReadsDotDecimals) {
  struct Case {
    const char* text;
    std::int64_t raw;
  } const cases[] = {
      {"12.50", 125000},
      {"12.5", 125000},
      {"-3", -30000},
      {"+3", 30000},
      {".5", 5000},
      {"5.", 50000},
      {"  7.25 ", 72500},
      {"0.0001", 1},
      {"-0.0001", -1},
      {"000123.4500", 1234500},
      // more than four decimals: a half goes up, towards plus infinity
      {"2.34565", 23457},
      {"-2.34565", -23456},
      {"-2.345651", -23457},
      {"0.00005", 1},
      {"-0.00005", 0},
      {"0.000049999999999999999999999", 0},
      {"0.000050000000000000000000000001", 1},
      {"-0.000050000000000000000000000001", -1},
      {"922337203685477.5807", INT64_MAX},
      {"-922337203685477.5808", INT64_MIN},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(C(c.text).Raw(), c.raw);
    // The optional is read without a check, which holds because each of these texts also passed
    // through the throwing parser above.
    EXPECT_EQ(Currency::TryFromText(QString::fromLatin1(c.text))->Raw(), c.raw);
  }
}

TEST(Currency, FromTextRefusesWhatIsNotAnAmount) {
  // The comma is refused both as decimal sign and as thousands separator. Reading 1,5 as 15 or as
  // 1 would silently change an amount.
  for (const char* text : {"", " ", "-", ".", "1.2.3", "1,5", "1,234.50", "1e3", "abc", "12a", "--1", "0x10", "1 2"}) {
    SCOPED_TRACE(text);
    EXPECT_FALSE(Currency::TryFromText(QString::fromLatin1(text)).has_value());
    EXPECT_THROW(C(text), std::invalid_argument);
  }
  // Non-ASCII digits are not digits of a file amount.
  EXPECT_FALSE(Currency::TryFromText(QString::fromUtf8("\u0661\u0662")).has_value());
}

TEST(Currency, FromTextReportsOverflow) {
  for (const char* text : {"922337203685477.5808", "-922337203685477.5809", "1000000000000000",
                           "99999999999999999999999999999999999999999999"}) {
    SCOPED_TRACE(text);
    // Well-formed text that is too large gives another exception than malformed text. The first
    // two cases lie one ten-thousandth outside the range; the long row of nines must not wrap
    // around while its digits are read.
    EXPECT_THROW(C(text), ECurrencyOverflow);
    EXPECT_FALSE(Currency::TryFromText(QString::fromLatin1(text)).has_value());
  }
}

TEST(Currency, ToTextWritesDotDecimals) {
  struct Case {
    std::int64_t raw;
    const char* shortest;
    const char* two;
    const char* zero;
    const char* six;
  } const cases[] = {
      {125000, "12.5", "12.50", "13", "12.500000"},
      {30000, "3", "3.00", "3", "3.000000"},
      {-1, "-0.0001", "0.00", "0", "-0.000100"},
      {23450, "2.345", "2.35", "2", "2.345000"},
      {-23450, "-2.345", "-2.34", "-2", "-2.345000"},
      {-23460, "-2.346", "-2.35", "-2", "-2.346000"},
      {-25000, "-2.5", "-2.50", "-2", "-2.500000"},
      {0, "0", "0.00", "0", "0.000000"},
      {INT64_MAX, "922337203685477.5807", "922337203685477.58", "922337203685478", "922337203685477.580700"},
      {INT64_MIN, "-922337203685477.5808", "-922337203685477.58", "-922337203685478", "-922337203685477.580800"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.raw);
    const Currency value = Currency::FromRaw(c.raw);
    // Without a number of decimals the text keeps all significant digits and drops trailing zeros,
    // which is why it can be read back to the same amount below.
    EXPECT_EQ(value.ToText(), QString::fromLatin1(c.shortest));
    // Rounding follows the common rule, so -2.345 becomes -2.34 but 2.345 becomes 2.35. An amount
    // that rounds to zero loses its minus sign: -0.0001 gives 0.00.
    EXPECT_EQ(value.ToText(2), QString::fromLatin1(c.two));
    // For the largest amount this gives 922337203685478, a number the type itself cannot hold, so
    // the text has to be rounded without passing through a Currency.
    EXPECT_EQ(value.ToText(0), QString::fromLatin1(c.zero));
    // A negative count works as zero here, unlike in RoundedTo, where it rounds to tens or
    // hundreds.
    EXPECT_EQ(value.ToText(-1), QString::fromLatin1(c.zero));
    EXPECT_EQ(value.ToText(6), QString::fromLatin1(c.six));
    EXPECT_EQ(Currency::FromText(value.ToText()), value) << "round trip";
  }
}

TEST(Currency, FromDoubleTakesTheDecimalTheDoubleShows) {
  struct Case {
    double value;
    std::int64_t raw;
  } const cases[] = {
      {2.345, 23450},
      {-2.345, -23450},
      {1.2345, 12345},    // binary 1.23449999... still is 1.2345
      {0.1 + 0.2, 3000},  // 0.30000000000000004
      {0.00015, 2},       // a half of the last place goes up
      {-0.00015, -1},     // and for a negative amount towards zero
      {-0.00016, -2},
      {123456.781, 1234567810},
      {1e-20, 0},
      {-1e-20, 0},
      {922337203685477.5, 9223372036854775000},
      {-922337203685477.5, -9223372036854775000},
      {99999999999.9999, 999999999999999},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    // The double is taken as the short decimal it stands for, and only then rounded. Scaling the
    // binary value directly could put 0.00015 just below or above the half and make the result
    // depend on that error.
    EXPECT_EQ(Currency::FromDouble(c.value).Raw(), c.raw);
  }
}

TEST(Currency, FromDoubleReportsWhatDoesNotFit) {
  for (double value : {1e15, -1e15, 9.3e14, 1e300, std::numeric_limits<double>::infinity(),
                       -std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN()}) {
    SCOPED_TRACE(value);
    // NaN is reported as overflow too. It compares false with every bound, so a plain check for
    // too large or too small would let it through. 9.3e14 lies just above the limit of about
    // 9.22e14.
    EXPECT_THROW(Currency::FromDouble(value), ECurrencyOverflow);
    EXPECT_FALSE(Currency::TryFromDouble(value).has_value());
  }
}

TEST(Currency, ToDoubleIsTheNearestDouble) {
  EXPECT_EQ(C("2.345").ToDouble(), 2.345);
  EXPECT_EQ(C("-0.0001").ToDouble(), -0.0001);
  EXPECT_EQ(C("12345678901.2345").ToDouble(), 12345678901.2345);
  // The raw value has 19 digits, more than a double can keep, so only the nearest double is
  // expected here and no way back.
  EXPECT_EQ(Currency::Max().ToDouble(), 922337203685477.5807);
  // Every amount below 10^11 survives the trip through a double (how the
  // embedded database stores it).
  for (std::int64_t raw : {std::int64_t(1), std::int64_t(-9999), std::int64_t(123456789), std::int64_t(999999999999999),
                           std::int64_t(-999999999999999), std::int64_t(314159265358)}) {
    SCOPED_TRACE(raw);
    // These raw values have at most fifteen digits, which a double can carry. 999999999999999
    // becomes 99999999999.9999 and FromDouble finds the same digits again.
    EXPECT_EQ(Currency::FromDouble(Currency::FromRaw(raw).ToDouble()).Raw(), raw);
  }
}

TEST(Currency, RoundsByTheProgramRuleAtEveryMagnitude) {
  struct Case {
    const char* value;
    int decimals;
    const char* rounded;
  } const cases[] = {
      {"2.345", 2, "2.35"},
      {"-2.345", 2, "-2.34"},
      {"-2.346", 2, "-2.35"},
      {"-2.344", 2, "-2.34"},
      {"2.344", 2, "2.34"},
      {"-0.125", 2, "-0.12"},
      {"123456.781", 2, "123456.78"},  // a total from 100,000 up is not rounded up
      {"100000.001", 2, "100000"},
      {"10000000.1", 0, "10000000"},
      {"999999999.995", 2, "1000000000"},
      {"2.5", 0, "3"},
      {"-2.5", 0, "-2"},
      {"-2.56", 0, "-3"},
      {"-2.4", 0, "-2"},
      {"2.4999", 0, "2"},
      {"1.2345", 4, "1.2345"},
      {"1.2345", 9, "1.2345"},
      {"1.25", 1, "1.3"},
      {"-1.25", 1, "-1.2"},
      {"1250", -2, "1300"},
      {"-1250", -2, "-1200"},
      {"1249.99", -2, "1200"},
      {"922337203685477.5807", -40, "0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.value) + " to " + std::to_string(c.decimals));
    // A worked case: -2.345 is -234.5 hundredths, the half goes up to -234, giving -2.34; -2.346
    // is nearer to -235. More than four decimals change nothing, negative counts round left of the
    // point, and a step as large as 10^40 leaves zero.
    EXPECT_EQ(C(c.value).RoundedTo(c.decimals), C(c.rounded));
  }
  EXPECT_EQ(C("2.5").RoundedToInteger(), 3);
  EXPECT_EQ(C("-2.5").RoundedToInteger(), -2);
  EXPECT_EQ(C("-2.5001").RoundedToInteger(), -3);
  // The result is a plain integer, so it may exceed the largest amount. RoundedTo(0) has to throw
  // for the same value, because 922337203685478 times 10000 no longer fits.
  EXPECT_EQ(Currency::Max().RoundedToInteger(), 922337203685478);
  EXPECT_EQ(Currency::Max().RoundedTo(2).Raw(), 9223372036854775800);
  // The fraction .5807 goes up to .6 with one decimal, past the limit; with two decimals it goes
  // down to .58 and still fits.
  EXPECT_THROW(Currency::Max().RoundedTo(1), ECurrencyOverflow) << "rounds up beyond the range";
  EXPECT_THROW(Currency::Max().RoundedTo(0), ECurrencyOverflow);
  EXPECT_EQ(Currency::Min().RoundedTo(2).Raw(), -9223372036854775800);
}

TEST(Currency, RoundsToAMultiple) {
  struct Case {
    const char* value;
    const char* step;
    const char* rounded;
  } const cases[] = {
      {"12.37", "0.05", "12.35"}, {"12.37", "0.10", "12.4"}, {"12.375", "0.05", "12.4"}, {"-12.375", "0.05", "-12.35"},
      {"17", "5", "15"},          {"17.5", "5", "20"},       {"17.5", "0", "17.5"},      {"17.5", "-5", "20"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.value) + " step " + c.step);
    // The quotient is rounded and multiplied back: 12.375 / 0.05 is 247.5, which goes up to 248
    // and gives 12.4. A zero step leaves the amount alone. The sign of the step does not count:
    // with -5 the quotient -3.5 would go up to -3 and give 15, not 20.
    EXPECT_EQ(C(c.value).RoundedToMultiple(C(c.step)), C(c.rounded));
  }
}

TEST(Currency, ArithmeticIsExactAndReportsOverflow) {
  EXPECT_EQ(C("0.1") + C("0.2"), C("0.3"));
  EXPECT_EQ(C("0.1") - C("0.3"), C("-0.2"));
  EXPECT_EQ(-C("1.5"), C("-1.5"));
  EXPECT_EQ(C("-1.5").Abs(), C("1.5"));
  EXPECT_EQ(C("12.34") * 3, C("37.02"));
  EXPECT_EQ(3 * C("12.34"), C("37.02"));
  EXPECT_EQ(C("12.34") * std::int64_t(-3), C("-37.02"));
  Currency sum;
  // Ten times a tenth is exactly one here; the same sum in doubles ends just below it.
  for (int i = 0; i < 10; ++i)
    sum += C("0.1");
  EXPECT_EQ(sum, C("1"));
  sum -= C("0.25");
  EXPECT_EQ(sum, C("0.75"));

  EXPECT_THROW(Currency::Max() + Currency::FromRaw(1), ECurrencyOverflow);
  EXPECT_THROW(Currency::Min() - Currency::FromRaw(1), ECurrencyOverflow);
  // The negative side reaches one ten-thousandth further than the positive side, so the smallest
  // amount has no opposite and no absolute value.
  EXPECT_THROW(-Currency::Min(), ECurrencyOverflow);
  EXPECT_THROW(Currency::Min().Abs(), ECurrencyOverflow);
  EXPECT_THROW(Currency::Max() * 2, ECurrencyOverflow);
  EXPECT_THROW(Currency::FromInteger(100000000) * Currency::FromInteger(100000000), ECurrencyOverflow);
  Currency unchanged = Currency::Max();
  // The check must come before the store, so that a caller who catches the exception still has the
  // old amount.
  EXPECT_THROW(unchanged += Currency::FromRaw(1), ECurrencyOverflow);
  EXPECT_EQ(unchanged, Currency::Max()) << "a failed addition leaves the amount as it was";
  unchanged = Currency::Min();
  EXPECT_THROW(unchanged -= Currency::FromRaw(1), ECurrencyOverflow);
  EXPECT_EQ(unchanged, Currency::Min());
}

TEST(Currency, TimesAFactorRoundsToTenThousandths) {
  struct Case {
    const char* amount;
    double factor;
    const char* product;
  } const cases[] = {
      {"12.34", 3.0, "37.02"},
      {"12.345", 0.1, "1.2345"},
      {"0.001", 0.35, "0.0004"},    // 0.00035: the half goes
                                    // up although 0.35 is
                                    // below it in binary
      {"-0.001", 0.35, "-0.0003"},  // and towards zero for a negative amount
      {"10", 1.21, "12.1"},
      {"100", 1.0 / 3.0, "33.3333"},
      {"19.99", -2.0, "-39.98"},
      {"1", 1e-30, "0"},
      {"0", 1e300, "0"},
  };
  for (const Case& c : cases) {
    // std::to_string writes six decimals, so the factor 1e-30 shows as 0.000000 in a failure
    // message.
    SCOPED_TRACE(std::string(c.amount) + " x " + std::to_string(c.factor));
    // The zero amount with factor 1e300 must give zero and not overflow, so the size of the factor
    // alone may not decide.
    EXPECT_EQ(C(c.amount) * c.factor, C(c.product));
    EXPECT_EQ(c.factor * C(c.amount), C(c.product));
  }
  Currency price = C("2.50");
  price *= 1.5;
  EXPECT_EQ(price, C("3.75"));
  EXPECT_THROW(C("1") * 1e300, ECurrencyOverflow);
  EXPECT_THROW(C("1") * std::numeric_limits<double>::quiet_NaN(), ECurrencyOverflow);
  EXPECT_EQ(C("1.5") * C("1.5"), C("2.25"));
  // Two amounts multiply to a count of hundred-millionths: raw 1 times raw 5000 is 5000, and
  // dividing by 10000 gives a half, which goes up to raw 1.
  EXPECT_EQ(C("0.0001") * C("0.5"), C("0.0001")) << "0.00005 rounds up";
  EXPECT_EQ(C("-0.0001") * C("0.5"), C("0")) << "-0.00005 rounds towards zero";
}

TEST(Currency, DivisionRoundsAndRefusesZero) {
  EXPECT_EQ(C("100") / 3, C("33.3333"));
  EXPECT_EQ(C("200") / 3, C("66.6667"));
  EXPECT_EQ(C("-200") / 3, C("-66.6667"));
  EXPECT_EQ(C("0.0001") / 2, C("0.0001"));
  EXPECT_EQ(C("-0.0001") / 2, C("0"));
  // The sign of the quotient decides, not that of the amount: -0.00005 goes up to zero, just as
  // when the amount is negative.
  EXPECT_EQ(C("0.0001") / -2, C("0"));
  EXPECT_EQ(C("121") / 1.21, C("100"));
  EXPECT_EQ(C("10") / 0.35, C("28.5714"));
  EXPECT_EQ(C("1") / 1e300, C("0"));
  EXPECT_THROW(C("1") / 1e-300, ECurrencyOverflow);
  // The quotient would be one above INT64_MAX. Plain 64-bit division is undefined for this pair,
  // so it has to be caught beforehand.
  EXPECT_THROW(Currency::Min() / -1, ECurrencyOverflow);
  // An amount divided by an amount is a ratio, returned as a double and not rounded to four
  // decimals.
  EXPECT_DOUBLE_EQ(C("1") / C("4"), 0.25);
  EXPECT_THROW(C("1") / 0, std::domain_error);
  EXPECT_THROW(C("1") / 0.0, std::domain_error);
  EXPECT_THROW((void)(C("1") / Currency()), std::domain_error);
}

TEST(Currency, Compares) {
  EXPECT_LT(C("-0.0001"), C("0"));
  EXPECT_GT(C("10"), C("9.9999"));
  EXPECT_EQ(C("1.50"), C("1.5"));
  EXPECT_NE(C("1.5"), C("1.5001"));
  EXPECT_TRUE(C("0").IsZero());
  EXPECT_TRUE(C("-1").IsNegative());
  EXPECT_FALSE(C("0").IsNegative());
}

TEST(Currency, MulDivRoundsOnceOnAWideIntermediate) {
  struct Case {
    const char* a;
    const char* b;
    const char* c;
    const char* result;
  } const cases[] = {
      {"10", "79", "100", "7.9"},     // 21 % off
      {"12.10", "100", "121", "10"},  // VAT out of a price with VAT
      {"1", "1", "3", "0.3333"},      // one rounding at the end
      {"2", "1", "3", "0.6667"},
      {"-2", "1", "3", "-0.6667"},
      {"0.0001", "1", "2", "0.0001"},                   // a half goes up
      {"-0.0001", "1", "2", "0"},                       // also for a negative amount
      {"5", "1", "-2", "-2.5"},                         // a negative divisor
      {"900000000000", "900", "1000", "810000000000"},  // product far beyond 64 bits
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.a) + " x " + c.b + " / " + c.c);
    // The scales of the factor and the divisor cancel out. For 10 x 79 / 100 the raw values are
    // 100000 x 790000 / 1000000 = 79000, which is 7.9. In the last case the raw product is 8.1e22,
    // while the quotient fits again.
    EXPECT_EQ(MulDiv(C(c.a), C(c.b), C(c.c)), C(c.result));
  }
  // A zero divisor is told apart from a quotient that is too large, as with the division
  // operators.
  EXPECT_THROW(MulDiv(C("1"), C("1"), Currency()), std::domain_error);
  EXPECT_THROW(MulDiv(C("900000000000"), C("900000000000"), C("1")), ECurrencyOverflow);
}

TEST(Currency, MulDivToDecimalsRoundsOnlyOnce) {
  struct rGeval {
    const char *a, *b, *c;
    int decimals;
    const char* result;
  };
  const rGeval gevallen[] = {
      {"0.0833", "1.5", "1", 2, "0.12"},    // 0.12495: rounding to four first would give 0.13
      {"0.0833", "1.5", "1", 4, "0.1250"},  // to four decimals the same value rounds up
      {"10", "1", "3", 2, "3.33"},          // one third
      {"20", "1", "3", 2, "6.67"},          // two thirds
      {"-0.125", "1", "1", 2, "-0.12"},     // a half goes towards plus infinity
      {"0.125", "1", "1", 2, "0.13"},       //
      {"121", "100", "121", 0, "100"},      // a VAT step back to a whole amount
      {"1", "1", "-3", 2, "-0.33"},         // a negative divisor
      {"900000", "900000", "1000", 2, "810000000"},
  };
  // The first case shows why the decimals are a parameter: 0.12495 rounded to four gives 0.1250,
  // and rounding that to two gives 0.13. Rounding the exact quotient once gives 0.12.
  for (const rGeval& g : gevallen)
    EXPECT_EQ(MulDiv(C(g.a), C(g.b), C(g.c), g.decimals), C(g.result)) << g.a << " x " << g.b << " / " << g.c;
  EXPECT_THROW(MulDiv(C("1"), C("1"), Currency(), 2), std::domain_error);
  // An amount holds four decimals, so asking for a fifth is an error of the caller and not quietly
  // lowered to four.
  EXPECT_THROW(MulDiv(C("1"), C("1"), C("1"), 5), std::invalid_argument);
  EXPECT_THROW(MulDiv(C("900000000000"), C("900000000000"), C("1"), 2), ECurrencyOverflow);
}

TEST(Currency, ASaleLinesAmountIsExactAndRoundedOnce) {
  struct rGeval {
    const char *prijs, *opties, *aantal, *korting;
    const char* bedrag;
  };
  const rGeval gevallen[] = {
      {"0.0833", "0", "1.5", "0", "0.12"},    // not 0.13
      {"10", "2.50", "3", "0", "37.50"},      // options count per piece
      {"10", "2.50", "3", "10", "33.75"},     // the discount takes both
      {"19.99", "0", "7", "12.5", "122.44"},  // 122.438750
      {"4.99", "0", "-2", "0", "-9.98"},      // a return line
      {"5", "0", "0", "0", "0"},              // no quantity, no amount
      {"3.33", "0", "1", "100", "0"},         // fully discounted
      {"1", "0", "1", "-10", "1.10"},         // a surcharge
  };
  // The amount is price plus options, times quantity, less the discount percentage, rounded to
  // cents at the very end. For 19.99 x 7 that is 139.93, and 87.5 % of it is 122.43875, so 122.44.
  // A negative discount raises the amount.
  for (const rGeval& g : gevallen)
    EXPECT_EQ(brevanto::VerkoopregelBedrag(C(g.prijs), C(g.opties), C(g.aantal), C(g.korting)), C(g.bedrag))
        << g.prijs << " + " << g.opties << " x " << g.aantal << " - " << g.korting << "%";
  // The product is 8.1e17, far above the limit of about 9.2e14, and must not come back as a
  // wrapped amount.
  EXPECT_THROW(brevanto::VerkoopregelBedrag(C("900000000"), C("0"), C("900000000"), C("0")), ECurrencyOverflow);
}
