/*
 * Checks the conversion helpers for booleans, numbers, dates, version strings and colours by
 * running tables of inputs against the expected results. The shared fixture makes Dutch the
 * process-wide default locale before a test and restores the C locale after it; a test that needs
 * another country switches halfway. That separates helpers that follow the user's format from
 * those with a fixed format, whose results must not change with the locale. Loops label their rows
 * with SCOPED_TRACE, so a failing row reports its input. The version-file test is the exception:
 * it reads real files from a temporary folder.
 */
#include <QGuiApplication>
#include <QLocale>
#include <QPalette>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "foundation/U_NumbersAndDates.h"
#include "support/U_TestEnvironment.h"

using namespace brevanto;

namespace {

// Lets the case tables hold plain char literals, which must be UTF-8, while the functions under
// test take a QString.
QString S(const char* text) {
  return QString::fromUtf8(text);
}

// Every test names the regional settings it runs under.
class NumbersTest : public ::testing::Test {
 protected:
  // Dutch is a useful default because its decimal comma differs from the dot of C++ and SQL: a
  // helper that mixes up the two fails here, where it would pass under an English locale.
  void SetUp() override { UseLocale(QLocale::Dutch, QLocale::Netherlands); }
  // The default locale belongs to the whole process, so without this reset one test's choice would
  // leak into tests that run later.
  void TearDown() override { QLocale::setDefault(QLocale::c()); }
  // Changes what a QLocale made without arguments stands for from now on. Objects made earlier
  // keep their settings, so call this before the conversion under test.
  static void UseLocale(QLocale::Language language, QLocale::Country country) {
    QLocale::setDefault(QLocale(language, country));
  }
};

using DatesTest = NumbersTest;

}  // namespace

// --- booleans --------------------------------------------------------------------

TEST_F(NumbersTest, StrToBooleanKnowsOnlyItsWords) {
  // Each text is read with both defaults. Equal columns mean the text was recognised; false next
  // to true means the default came back. So "-1" is a word for true but "1" is not, and a space
  // before or after the word is enough to make it unknown.
  struct Case {
    const char* text;
    bool whenDefaultFalse;
    bool whenDefaultTrue;
  } const cases[] = {
      {"true", true, true}, {"TRUE", true, true},    {"T", true, true},       {"t", true, true},
      {"-1", true, true},   {"false", false, false}, {"FALSE", false, false}, {"f", false, false},
      {"0", false, false},  {"1", false, true},      {"", false, true},       {" true", false, true},
      {"yes", false, true}, {"True ", false, true},  {"nee", false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(StrToBoolean(S(c.text), false), c.whenDefaultFalse);
    EXPECT_EQ(StrToBoolean(S(c.text), true), c.whenDefaultTrue);
  }
  EXPECT_EQ(BooleanToStr(true), "TRUE");
  EXPECT_EQ(BooleanToStr(false), "FALSE");
  // The second argument picks lower case; left out, the text is in capitals.
  EXPECT_EQ(BooleanToStr(true, true), "true");
  EXPECT_EQ(BooleanToStr(false, true), "false");
  EXPECT_EQ(BooleanTo01(true), "1");
  EXPECT_EQ(BooleanTo01(false), "0");
}

// --- numbers ------------------------------------------------------------------------

TEST_F(NumbersTest, StrToFloatTolerantTriesTheUserFormatThenDots) {
  // The default is -7, a value that no readable row has, so it marks a failed reading. "1.234,5"
  // fails twice: the Dutch attempt refuses the thousands dot and the dot attempt refuses the
  // comma. "1e400" is too large for a double and gives the default too, not infinity.
  struct Case {
    const char* text;
    double value;
  } const cases[] = {
      {"1,5", 1.5},                                       // the user's (Dutch) decimal comma
      {"1.5", 1.5},                                       // a second attempt with "."
      {"abc", -7},                                        // the default
      {"", 0},                                            // empty is 0, not the default
      {" 2,25 ", 2.25}, {"-3", -3},     {"1.234,5", -7},  // no thousands separators
      {"1e3", 1000},    {"1,5e2", 150}, {"1e400", -7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_DOUBLE_EQ(StrToFloatTolerant(S(c.text), -7), c.value);
  }
  // With a user format that already has the dot, the second attempt adds nothing. The comma is not
  // skipped as a thousands separator either, so "1,5" does not turn into 15.
  UseLocale(QLocale::English, QLocale::UnitedStates);
  EXPECT_DOUBLE_EQ(StrToFloatTolerant(S("1.5"), -7), 1.5);
  EXPECT_DOUBLE_EQ(StrToFloatTolerant(S("1,5"), -7), -7) << "neither the user's nor the dot format";
}

// Runs under the Dutch locale throughout, so the dot results show that the user's comma has no
// influence. The default -1 marks a refused text. "7" has no separator and reads both ways; an
// empty text gives the default here, while StrToFloatTolerant makes it 0.
TEST_F(NumbersTest, FixedNumberFormatsIgnoreTheUser) {
  struct Case {
    const char* text;
    double dot;
    double comma;
  } const cases[] = {
      {"2.5", 2.5, -1}, {"2,5", -1, 2.5},    {"-0.25", -0.25, -1}, {".5", 0.5, -1},
      {"7", 7, 7},      {"1,000.5", -1, -1}, {"x", -1, -1},        {"", -1, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_DOUBLE_EQ(StrToFloatDot(S(c.text), -1), c.dot);
    EXPECT_DOUBLE_EQ(StrToFloatComma(S(c.text), -1), c.comma);
  }
  // One value in three output forms. Halves go away from zero here: -0.125 becomes "-0.13". The
  // double nearest to 2.675 lies just below it and still gives "2.68", so rounding the exact
  // binary value would fail. 0.1 + 0.2 gives "0.3" without the binary tail, and -0.001 in two
  // decimals loses its minus sign.
  struct Out {
    double value;
    const char* general;
    const char* two;
    const char* threeComma;
  } const outs[] = {
      {2.5, "2.5", "2.50", "2,500"},
      {3.0, "3", "3.00", "3,000"},
      {-0.125, "-0.125", "-0.13", "-0,125"},
      {2.675, "2.675", "2.68", "2,675"},
      {1234567.891, "1234567.891", "1234567.89", "1234567,891"},
      {0.1 + 0.2, "0.3", "0.30", "0,300"},
      {1e20, "1E20", "100000000000000000000.00", "100000000000000000000,000"},
      {1.5e-7, "1.5E-7", "0.00", "0,000"},
      {-0.001, "-0.001", "0.00", "-0,001"},
      {0.0, "0", "0.00", "0,000"},
  };
  for (const Out& o : outs) {
    SCOPED_TRACE(o.general);
    EXPECT_EQ(FloatToStrDot(o.value), S(o.general));
    EXPECT_EQ(FormatFloat2Dot(o.value), S(o.two));
    EXPECT_EQ(FormatFloatDecimals(3, false, o.value), S(o.threeComma));
  }
  // The second argument chooses the separator: true for a dot, false for a comma.
  EXPECT_EQ(FormatFloatDecimals(2, true, 2.5), "2.50");
  // NaN and infinity have fixed words instead of digits.
  EXPECT_EQ(FloatToStrDot(std::numeric_limits<double>::quiet_NaN()), "NAN");
  EXPECT_EQ(FloatToStrDot(-std::numeric_limits<double>::infinity()), "-INF");
}

// The flag adds the dot to the user's own separator. Under Dutch settings "1.5" is refused without
// it and accepted with it. Under American settings the comma stays refused even with the flag, so
// the name promises more than the dot.
TEST_F(NumbersTest, StrToFloatAnySeparator) {
  EXPECT_TRUE(StrToFloatAnySeparator(S("1,5"), false));
  EXPECT_FALSE(StrToFloatAnySeparator(S("1.5"), false));
  EXPECT_TRUE(StrToFloatAnySeparator(S("1.5"), true));
  EXPECT_FALSE(StrToFloatAnySeparator(S("1.2.3"), true));
  EXPECT_FALSE(StrToFloatAnySeparator(S("abc"), true));
  UseLocale(QLocale::English, QLocale::UnitedStates);
  EXPECT_TRUE(StrToFloatAnySeparator(S("1.5"), true));
  EXPECT_FALSE(StrToFloatAnySeparator(S("1,5"), true));
}

// A half goes towards positive infinity, so 2.5 gives 3 but -2.5 gives -2. Computing floor(value +
// 0.5) in doubles is not enough: 4503599627370497 + 0.5 has no exact double and becomes
// 4503599627370498, one too high.
TEST_F(NumbersTest, RoundToIntegerHalvesGoUpAtEveryMagnitude) {
  struct Case {
    double value;
    std::int64_t rounded;
  } const cases[] = {
      {2.5, 3},
      {2.4999, 2},
      {0.49999999999999994, 0},  // adding 0.5 first would give 1
      {-2.5, -2},
      {-2.56, -3},
      {-2.4, -2},
      {-0.5, 0},
      {10000000.1, 10000000},  // no ceiling from ten million up
      {10000000.5, 10000001},
      {12345678.1, 12345678},
      {-12345678.5, -12345678},
      {4503599627370497.0, 4503599627370497},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(RoundToInteger(c.value), c.rounded);
  }
  // 1e19 is above the largest 64-bit integer, about 9.22e18, and NaN has no integer value.
  // Converting either with a cast is undefined in C++, so the function has to throw before it gets
  // that far.
  EXPECT_THROW(RoundToInteger(1e19), std::overflow_error);
  EXPECT_THROW(RoundToInteger(std::numeric_limits<double>::quiet_NaN()), std::overflow_error);
  // This one is a true ceiling: 10000000.1 gives 10000001, where RoundToInteger gives 10000000.
  // For negative values up means towards zero, and a whole number stays as it is.
  EXPECT_EQ(RoundUpToInteger(10000000.1), 10000001);
  EXPECT_EQ(RoundUpToInteger(-2.5), -2);
  EXPECT_EQ(RoundUpToInteger(3.0), 3);
  EXPECT_THROW(RoundUpToInteger(std::numeric_limits<double>::infinity()), std::overflow_error);
}

// Rounding acts on the value with its decimal point shifted, and halves go up as in
// RoundToInteger: -0.125 to 2 decimals is -12.5, then -12, then -0.12. A negative count rounds
// before the point: 15 to -1 decimals is 1.5, then 2, then 20.
TEST_F(NumbersTest, RoundToDecimals) {
  // Doubles are scaled in binary: 2.345 * 100 is 234.50000000000003, so the
  // values here are ones whose scaled halves are exact; amounts use Currency.
  struct Case {
    int decimals;
    double value;
    double rounded;
  } const cases[] = {
      {2, 2.345, 2.35},
      {2, -2.335, -2.33},
      {2, 1.125, 1.13},
      {2, 123456.781, 123456.78},
      {2, 100000.001, 100000.0},
      {2, -0.125, -0.12},
      {0, 2.5, 3},
      {0, -2.5, -2},
      {1, 0.05, 0.1},
      {4, 1.23456, 1.2346},
      {-1, 15, 20},
      {3, 1.0005, 1.001},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.value) + " to " + std::to_string(c.decimals));
    EXPECT_DOUBLE_EQ(RoundToDecimals(c.decimals, c.value), c.rounded);
  }
  // On amounts the exact halves hold exactly.
  EXPECT_EQ(RoundToDecimals(2, Currency::FromText(u"2.345")), Currency::FromText(u"2.35"));
  // The upward rule holds for negative amounts as well: -234.5 hundredths become -234, not -235.
  EXPECT_EQ(RoundToDecimals(2, Currency::FromText(u"-2.345")), Currency::FromText(u"-2.34"));
  EXPECT_EQ(RoundToDecimals(2, Currency::FromText(u"123456.781")), Currency::FromText(u"123456.78"));
}

// The value is counted in multiples, and that count is rounded: 17 / 5 is 3.4, so 3 times 5 is 15;
// 17.5 / 5 is 3.5, so 4 times 5 is 20. A multiple of zero leaves the value unchanged instead of
// dividing by it.
TEST_F(NumbersTest, RoundToMultiple) {
  EXPECT_DOUBLE_EQ(RoundToMultiple(17, 5), 15);
  EXPECT_DOUBLE_EQ(RoundToMultiple(17.5, 5), 20);
  EXPECT_DOUBLE_EQ(RoundToMultiple(17.5, 0), 17.5);
  // 0.05 and 0.10 have no exact binary form, so the product may be off in the last bits and needs
  // a tolerance. 12.37 / 0.05 is 247.4, so 247 steps make 12.35. The Currency checks below compare
  // exactly.
  EXPECT_NEAR(RoundToMultiple(12.37, 0.05), 12.35, 1e-12);
  EXPECT_NEAR(RoundToMultiple(12.37, 0.10), 12.40, 1e-12);
  EXPECT_EQ(RoundToMultiple(Currency::FromText(u"12.37"), Currency::FromText(u"0.05")), Currency::FromText(u"12.35"));
  EXPECT_EQ(RoundToMultiple(Currency::FromText(u"17.5"), Currency()), Currency::FromText(u"17.5"));
}

// Rounds halves up first and formats afterwards, so -0.125 gives "-0,12" where FormatFloat2Dot
// gives "-0.13". Keep that difference in mind before swapping one for the other. Trailing zeros
// are kept and there are no thousands separators.
TEST_F(NumbersTest, FormatRoundedUsesTheUserFormat) {
  EXPECT_EQ(FormatRounded(2, 2.345), "2,35");
  EXPECT_EQ(FormatRounded(2, -0.125), "-0,12");
  EXPECT_EQ(FormatRounded(0, 1234.5), "1235");
  EXPECT_EQ(FormatRounded(3, 1234.5), "1234,500");
  EXPECT_EQ(FormatRounded(2, Currency::FromText(u"-2.345")), "-2,34");
  UseLocale(QLocale::English, QLocale::UnitedKingdom);
  EXPECT_EQ(FormatRounded(2, 123456.781), "123456.78");
}

// A unit is used up to and including 1024 of it: 1024 stays in Bytes, and 1025 / 1024 is 1.001,
// shown as "1 KB". At most two decimals are shown and trailing zeros are dropped: 1000000 / 1024
// is 976.5625, shown as "976.56". INT64_MAX, the largest input there is, still has to find a unit.
TEST_F(NumbersTest, FileSizeText) {
  struct Case {
    std::int64_t bytes;
    const char* text;
  } const cases[] = {
      {0, "0 Bytes"},      {1, "1 Bytes"},       {1024, "1024 Bytes"}, {1025, "1 KB"},
      {1536, "1,5 KB"},    {1048576, "1024 KB"}, {1572864, "1,5 MB"},  {std::int64_t(3) << 40, "3 TB"},
      {INT64_MAX, "8 EB"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes);
    EXPECT_EQ(FileSizeText(c.bytes), S(c.text));
  }
  UseLocale(QLocale::English, QLocale::UnitedStates);
  EXPECT_EQ(FileSizeText(1536), "1.5 KB");
  EXPECT_EQ(FileSizeText(1000000), "976.56 KB");
}

// --- dates ------------------------------------------------------------------------------

TEST_F(DatesTest, FixedDateTextsIgnoreTheUser) {
  UseLocale(QLocale::English, QLocale::UnitedStates);  // month first, "/" on screen
  // Day and month are both single digits and both valid as the other, so a swapped order or a
  // missing leading zero shows in the text.
  const QDate date(2024, 3, 5);
  EXPECT_EQ(DateToYMDText(date), "2024-03-05");
  EXPECT_EQ(DateToYYYYMMDD(date), "20240305");
  EXPECT_EQ(DateToDMYText(date), "05-03-2024");
  // The first argument decides on leading zeros for day and month.
  EXPECT_EQ(DateToDutchText(true, date), "05-03-2024");
  EXPECT_EQ(DateToDutchText(false, date), "5-3-2024");
  EXPECT_EQ(DateToSlashText(date), "05/03/2024");
  // With true the DATE keyword is left out and just the quoted text remains.
  EXPECT_EQ(SqlDateLiteral(false, date), "DATE '2024-03-05'");
  EXPECT_EQ(SqlDateLiteral(true, date), "'2024-03-05'");
  // Seconds are cut off, not rounded: 09:07:59 stays 09:07, and the last millisecond of the day
  // does not roll over to 24:00.
  EXPECT_EQ(TimeToShortText(QTime(9, 7, 59)), "09:07");
  EXPECT_EQ(TimeToShortText(QTime(0, 0)), "00:00");
  EXPECT_EQ(TimeToShortText(QTime(23, 59, 59, 999)), "23:59");
  // Year ends and the first days of a year.
  EXPECT_EQ(DateToYMDText(QDate(1999, 12, 31)), "1999-12-31");
  EXPECT_EQ(DateToDutchText(false, QDate(2000, 1, 1)), "1-1-2000");
  // The year is padded to four digits, and an invalid date gives an empty text instead of an
  // error.
  EXPECT_EQ(DateToYMDText(QDate(24, 1, 2)), "0024-01-02");
  EXPECT_EQ(DateToYMDText(QDate()), "");
}

TEST_F(DatesTest, FixedDateReadersThrowOnBadText) {
  struct Case {
    const char* text;
    // The reader is part of the row, so one table serves the three functions. Leading zeros are
    // optional and spaces around the text are ignored.
    QDate (*reader)(const QString&);
    QDate date;
  } const cases[] = {
      {"2024-03-05", YMDTextToDate, QDate(2024, 3, 5)},     {"2024-3-5", YMDTextToDate, QDate(2024, 3, 5)},
      {" 2024-03-05 ", YMDTextToDate, QDate(2024, 3, 5)},   {"05-03-2024", DMYTextToDate, QDate(2024, 3, 5)},
      {"5-3-2024", DMYTextToDate, QDate(2024, 3, 5)},       {"5-3-2024", DutchTextToDate, QDate(2024, 3, 5)},
      {"31-12-1999", DutchTextToDate, QDate(1999, 12, 31)}, {"29-02-2024", DMYTextToDate, QDate(2024, 2, 29)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(c.reader(S(c.text)), c.date);
  }
  // The whole text must fit: wrong separators, trailing characters and days or months that do not
  // exist all throw. QDate has no year 0, so "0000-01-01" is no date either.
  for (const char* bad :
       {"", "2024-02-30", "2024/03/05", "2024-03-05x", "20240305", "garbage", "2024-13-01", "0000-01-01"}) {
    SCOPED_TRACE(bad);
    EXPECT_THROW(YMDTextToDate(S(bad)), EConvertError);
  }
  EXPECT_THROW(DMYTextToDate(S("2024-03-05")), EConvertError) << "day first: 2024 is no day";
  // 2023 is not a leap year; the same day in 2024 is read without trouble above.
  EXPECT_THROW(DutchTextToDate(S("29-02-2023")), EConvertError);
}

// A missing time becomes midnight and a missing date becomes DayZero(). The flag announces a time
// without a date, yet a lone "9:07" gives DayZero() with false as well.
TEST_F(DatesTest, YMDTextToDateTimeReadsDatesAndTimes) {
  EXPECT_EQ(YMDTextToDateTime(S("2024-3-5 9:7:0"), false), QDateTime(QDate(2024, 3, 5), QTime(9, 7, 0)));
  EXPECT_EQ(YMDTextToDateTime(S("2024-03-05 23:59:59"), false), QDateTime(QDate(2024, 3, 5), QTime(23, 59, 59)));
  EXPECT_EQ(YMDTextToDateTime(S("2024-03-05"), false), QDateTime(QDate(2024, 3, 5), QTime(0, 0)));
  EXPECT_EQ(YMDTextToDateTime(S("9:7:0"), true), QDateTime(DayZero(), QTime(9, 7, 0)));
  EXPECT_EQ(YMDTextToDateTime(S("09:07:00"), true), QDateTime(DayZero(), QTime(9, 7, 0)));
  EXPECT_EQ(YMDTextToDateTime(S("00:00"), true), QDateTime(DayZero(), QTime(0, 0)));
  EXPECT_EQ(YMDTextToDateTime(S("9:07"), false), QDateTime(DayZero(), QTime(9, 7))) << "a time alone";
  EXPECT_EQ(YMDTextToDateTime(S("12:00 AM"), true), QDateTime(DayZero(), QTime(0, 0)));
  // "24:00:00" is refused and not taken as the next midnight. Both flag values are tried, so
  // neither lets a bad or empty text through.
  for (const char* bad : {"24:00:00", "9:60:00", "2024-03-05 25:00", "2024-03-05 9:7:0 x", "", "noon"}) {
    SCOPED_TRACE(bad);
    EXPECT_THROW(YMDTextToDateTime(S(bad), false), EConvertError);
    EXPECT_THROW(YMDTextToDateTime(S(bad), true), EConvertError);
  }
}

TEST_F(DatesTest, TextToDateTolerantPrefersDayFirst) {
  // The fallback has its own date and a time of noon, so it cannot be confused with a text that
  // was read: those come back at midnight, even when the text says 10:00.
  const QDateTime fallback(QDate(2000, 1, 1), QTime(12, 0));
  struct Case {
    const char* text;
    QDateTime expected;
  } const cases[] = {
      {"05-03-2024 10:00", QDateTime(QDate(2024, 3, 5), QTime(0, 0))},
      {"2024-03-05", QDateTime(QDate(2024, 3, 5), QTime(0, 0))},
      {"5-3-2024", QDateTime(QDate(2024, 3, 5), QTime(0, 0))},
      {"garbage", fallback},
      {"", fallback},
      {"05-03-24", QDateTime(QDate(2024, 3, 5), QTime(0, 0))},    // a two-digit year near today
      {"05-03-024", QDateTime(QDate(1924, 3, 5), QTime(0, 0))},   // a year below 1000 gets 1900
      {"12-11-10", QDateTime(QDate(2010, 11, 12), QTime(0, 0))},  // both read: day first wins
      {"31-12-2023T", fallback},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(TextToDateTolerant(S(c.text), fallback), c.expected);
  }
}

// The offset is subtracted to reach UTC: 10:00+01:00 is 09:00. A text without an offset counts as
// UTC already, and a date alone as its midnight.
TEST_F(DatesTest, ISOTextToDateTimeGivesUtc) {
  const QDateTime fallback(QDate(2000, 1, 1), QTime(0, 0), Qt::UTC);
  const auto utc = [](int y, int mo, int d, int h, int mi, int s = 0, int ms = 0) {
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s, ms), QTimeZone::utc());
  };
  struct Case {
    const char* text;
    QDateTime expected;
  } const cases[] = {
      {"2024-03-05T10:00:00Z", utc(2024, 3, 5, 10, 0)},
      {"2024-03-05T10:00:00+01:00", utc(2024, 3, 5, 9, 0)},
      {"2024-01-01T00:30:00+01:00", utc(2023, 12, 31, 23, 30)},  // across midnight and the year end
      {"2024-03-05T10:00:00.250Z", utc(2024, 3, 5, 10, 0, 0, 250)},
      {"2024-03-05T10:00:00", utc(2024, 3, 5, 10, 0)},
      {"2024-03-05", utc(2024, 3, 5, 0, 0)},
      {"", fallback},
      {"not a date", fallback},
      {"2024-02-30T00:00:00Z", fallback},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const QDateTime value = ISOTextToDateTime(S(c.text), fallback);
    EXPECT_EQ(value, c.expected);
    // QDateTime compares moments, so a local time for the same moment would pass the check above.
    // The time spec therefore needs a check of its own.
    EXPECT_EQ(value.timeSpec(), Qt::UTC);
  }
}

// A week belongs to the year and month of its Thursday. Monday 29 July 2024 has its Thursday on 1
// August, so its month is 8; Sunday 3 January 2021 has its Thursday on 31 December 2020, so it
// counts as week 53 of 2020, month 12.
TEST_F(DatesTest, IsoWeeksAroundYearEnds) {
  struct Case {
    QDate date;
    int week;
    int year;
    int month;
  } const cases[] = {
      {QDate(2024, 12, 30), 1, 2025, 1},  // Monday of week 1 of 2025
      {QDate(2021, 1, 3), 53, 2020, 12},  // Sunday of week 53 of 2020
      {QDate(2021, 1, 4), 1, 2021, 1},   {QDate(2026, 1, 1), 1, 2026, 1},
      {QDate(2024, 3, 5), 10, 2024, 3},  {QDate(2024, 5, 31), 22, 2024, 5},  // Friday: the Thursday is in May
      {QDate(2024, 8, 1), 31, 2024, 8},                                      // Thursday
      {QDate(2024, 7, 29), 31, 2024, 8},                                     // Monday of the same week
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.date.toString(Qt::ISODate).toStdString());
    EXPECT_EQ(ISOWeekNumber(c.date), c.week);
    EXPECT_EQ(ISOWeekYear(c.date), c.year);
    EXPECT_EQ(ISOWeekMonth(c.date), c.month);
  }
  // The function takes no date, so the expected value has to be built from today's year.
  EXPECT_EQ(LastDayOfPreviousYear(), QDate(QDate::currentDate().year() - 1, 12, 31));
}

TEST_F(DatesTest, DayNameFollowsTheUser) {
  EXPECT_EQ(DayName(QDate(2024, 3, 5)), "dinsdag");
  UseLocale(QLocale::English, QLocale::UnitedKingdom);
  EXPECT_EQ(DayName(QDate(2024, 3, 5)), "Tuesday");
  // An invalid date has no weekday and gives an empty text.
  EXPECT_EQ(DayName(QDate()), "");
}

TEST_F(DatesTest, WeekdayDatesBetween) {
  // 2024-03-01 is a Friday; weekday 0 is Monday.
  EXPECT_EQ(WeekdayDatesBetween(0, 0, QDate(2024, 3, 1), QDate(2024, 3, 18)),
            QStringList({"4-3-2024", "11-3-2024", "18-3-2024"}));
  // The second argument picks the text form: 0 day first without leading zeros, 1 day first with
  // them, 2 year first. Both ends of the period count, since 1 and 8 March are themselves the
  // Fridays found.
  EXPECT_EQ(WeekdayDatesBetween(4, 1, QDate(2024, 3, 1), QDate(2024, 3, 8)), QStringList({"01-03-2024", "08-03-2024"}));
  EXPECT_EQ(WeekdayDatesBetween(6, 2, QDate(2024, 12, 28), QDate(2025, 1, 6)),
            QStringList({"2024-12-29", "2025-01-05"}));
  // A reversed period gives an empty list, and so does one from Tuesday to Sunday when Mondays are
  // asked for.
  EXPECT_TRUE(WeekdayDatesBetween(0, 0, QDate(2024, 3, 18), QDate(2024, 3, 1)).isEmpty());
  EXPECT_TRUE(WeekdayDatesBetween(0, 0, QDate(2024, 3, 5), QDate(2024, 3, 10)).isEmpty());
}

// --- versions --------------------------------------------------------------------------

TEST_F(NumbersTest, CompareVersions) {
  // With differ false the result tells whether a is lower than b; with true, whether they are
  // unequal. Just the first depth parts count, so 2.0.0.0.1 is not lower than 2.0.0.0.2 at depth
  // 4. Text from "-" or "+" on is ignored. An empty version is not read as 0, or it would be lower
  // than "1".
  struct Case {
    const char* a;
    const char* b;
    bool differ;
    int depth;
    bool result;
  } const cases[] = {
      {"10.1.99", "10.2.0", false, 2, true},
      {"10.1.99", "10.1.5", false, 2, false},
      {"10.1.5", "10.1.99", false, 3, true},
      {"10.1.99", "10.1.5", false, 3, false},
      {"10.1.5", "10.1.5", false, 5, false},
      {"10.1.5", "10.1.5", true, 5, false},
      {"10.1.5", "10.1.6", true, 5, true},
      {"10.1.5", "10.1.6", true, 2, false},
      {"8.1.2-beta", "8.1.2+5", true, 5, false},
      {"8.1.2+5-rc", "8.1.3", false, 5, true},
      {"8.1", "8.1.0.0", true, 5, false},  // missing parts count as 0
      {"8.1", "8.1.1", false, 5, true},
      {"8.x.1", "8.1.1", true, 5, false},  // not a number: false
      {"", "1", false, 5, false},
      {"2.0.0.0.1", "2.0.0.0.2", false, 5, true},
      {"2.0.0.0.1", "2.0.0.0.2", false, 4, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.a) + " vs " + c.b);
    EXPECT_EQ(CompareVersions(S(c.a), S(c.b), c.differ, c.depth), c.result);
  }
}

// Patterns are split at "|" and one match is enough. "~8.1.0" wants the same major and minor and
// at least that patch. "^8.1.3" wants the same major and either a higher minor, whatever the
// patch, or the same minor with at least that patch. An unknown pattern is skipped, but a part
// that cannot be read ends the test with false, even when "*" follows.
TEST_F(NumbersTest, VersionMatchesPattern) {
  struct Case {
    const char* version;
    const char* patterns;
    bool matches;
  } const cases[] = {
      {"8.1.2", "*", true},        {"8.1.2", "x", true},
      {"8.1.2", "~8.1.0", true},   {"8.1.2", "~8.1.3", false},
      {"8.2.0", "~8.1.0", false},  {"8.1.2", "^8", true},
      {"9.1.2", "^8", false},      {"8.1.2", "^8.0", true},
      {"8.1.2", "^8.1", false},  // a higher minor is needed
      {"8.1.2", "^8.1.2", true},   {"8.1.2", "^8.1.3", false},
      {"8.2.0", "^8.1.3", true},   {"8.1.2-beta", "~8.1.2", true},
      {"9.0.0", "^8|^9", true},    {"9.0.0", "~8.1|^9", true},  // a "~" with two numbers is no pattern
      {"9.0.0", "hello|^9", true},                              // neither is anything else
      {"8.1", "^8.1.0|*", false},                               // too few parts: the test ends
      {"8.x.1", "^8.0|*", false},                               // not a number: the test ends
      {"8.1.2", "^8.a|*", false},  {"08.1.2", "^8", false},     // the major compares as text
      {"8.1.2", "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.version) + " ~ " + c.patterns);
    EXPECT_EQ(VersionMatchesPattern(S(c.version), S(c.patterns)), c.matches);
  }
}

// Needs files rather than a locale, so it builds on the temporary folder and not on NumbersTest.
class VersionFilesTest : public test::TTempFolderTest {};

TEST_F(VersionFilesTest, SameVersionInFiles) {
  test::WriteFile(Path("a.ini"), "name=shop\r\nVersion=8.1.2\r\n");
  // The byte order mark stands directly before the key and must not become part of its name. Its
  // "+7" is ignored in the comparison, so this file equals a.ini.
  test::WriteFile(Path("b.ini"), "\xEF\xBB\xBFversion=8.1.2+7\n");
  test::WriteFile(Path("c.ini"), "version=8.1.3\n");
  test::WriteFile(Path("d.ini"), "version=\n");
  EXPECT_TRUE(SameVersionInFiles(Path("a.ini"), Path("b.ini"), "VERSION"));
  EXPECT_FALSE(SameVersionInFiles(Path("a.ini"), Path("c.ini"), "version"));
  // Nothing to compare means not the same: an empty value, a missing file and, in the last check,
  // a key that neither file has all give false.
  EXPECT_FALSE(SameVersionInFiles(Path("a.ini"), Path("d.ini"), "version"));
  EXPECT_FALSE(SameVersionInFiles(Path("a.ini"), Path("missing.ini"), "version"));
  EXPECT_FALSE(SameVersionInFiles(Path("a.ini"), Path("b.ini"), "other"));
}

// --- colours ----------------------------------------------------------------------------------

TEST_F(NumbersTest, Colours) {
  // The lowest byte of the number is red and the third is blue, the reverse of the text: 0x0080FF
  // has red FF, green 80 and blue 00, so it reads "FF8000".
  EXPECT_EQ(ColorToHexRGB(0x0080FF), "FF8000");
  EXPECT_EQ(ColorToHexRGB(0), "000000");
  EXPECT_EQ(HexRGBToColor(S("FF8000")), 0x0080FFu);
  EXPECT_EQ(HexRGBToColor(S("ff8000")), 0x0080FFu);
  // Text that is not exactly six hex digits gives 0xFFFFFF, with no exception and no partial
  // result.
  for (const char* bad : {"zz0000", "FF80", "", "FF 000", "0xFF00"}) {
    SCOPED_TRACE(bad);
    EXPECT_EQ(HexRGBToColor(S(bad)), 0xFFFFFFu);
  }
  EXPECT_EQ(ColorToHtml(0x0080FF), "#ff8000");
  // This number stands for a colour of the desktop and not for red, green and blue, so the
  // expected text is read from the running application's palette.
  const QColor window = QGuiApplication::palette().color(QPalette::Active, QPalette::Base);
  EXPECT_EQ(ColorToHtml(0xFF000005), window.name());
}
