/*
 * Pins down the fixed format records and then uses them to write and read dates, times and
 * numbers. The tests build on one another: first the records' own values, then the translation of
 * format letters into Qt's, then formatting and reading with a record passed in. The fixture makes
 * Dutch the default locale, so code that took a separator or a day name from the user's settings
 * instead of the record would give a different text and fail. Reading comes in two forms, one that
 * returns false and leaves its output alone and one that throws EConvertError.
 */
#include <QLocale>

#include <gtest/gtest.h>

#include "foundation/U_Currency.h"
#include "foundation/U_FormatSettings.h"

using namespace brevanto;

namespace {

// Reads the literal as UTF-8, so a table can hold signs outside ASCII as escaped bytes.
QString S(const char* text) {
  return QString::fromUtf8(text);
}

class FormatSettingsTest : public ::testing::Test {
 protected:
  // The default locale belongs to the whole process, so TearDown sets it back to C for the tests
  // that follow.
  void SetUp() override { QLocale::setDefault(QLocale(QLocale::Dutch, QLocale::Netherlands)); }
  void TearDown() override { QLocale::setDefault(QLocale::c()); }
};

}  // namespace

TEST_F(FormatSettingsTest, TheThirteenRecords) {
  struct Case {
    // A reference, so the checks read the shared record itself and not a copy.
    const TFormatSettings& settings;
    const char* decimal;
    const char* thousands;
    const char* dateSeparator;
    const char* shortDate;
    const char* shortTime;
  } const cases[] = {
      {DotFormatSettings(), ".", ",", "/", "yyyy/mm/dd", "hh:nn"},
      {CommaFormatSettings(), ",", ".", "/", "yyyy/mm/dd", "hh:nn"},
      {ShortTimeFormatSettings(), ".", ",", "/", "yyyy/mm/dd", "hh:nn"},
      {YMDTimeFormatSettings(), ".", ",", "-", "yyyy-m-d", "hh:n:s"},
      {DutchShortDateFormatSettings(), ".", ",", "-", "d-m-yyyy", "hh:nn"},
      {TolerantDMYFormatSettings(), ".", ",", "-", "dd-mm-yyyy", "hh:nn"},
      {YMDFormatSettings(), ".", ",", "-", "YYYY-MM-DD", "hh:nn"},
      {DMYFormatSettings(), ".", ",", "-", "dd-mm-yyyy", "hh:nn"},
      {TolerantYMDFormatSettings(), ".", ",", "-", "yyyy-mm-dd", "hh:nn"},
      {DutchDateFormatSettings(), ".", ",", "-", "d-m-yyyy", "hh:nn"},
      {SqlDateFormatSettings(), ".", ",", "-", "yyyy-mm-dd", "hh:nn"},
      {SlashDateFormatSettings(), ".", ",", "/", "dd/mm/yyyy", "hh:nn"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shortDate);
    EXPECT_EQ(QString(c.settings.DecimalSeparator), S(c.decimal));
    EXPECT_EQ(QString(c.settings.ThousandSeparator), S(c.thousands));
    EXPECT_EQ(QString(c.settings.DateSeparator), S(c.dateSeparator));
    EXPECT_EQ(c.settings.ShortDateFormat, S(c.shortDate));
    EXPECT_EQ(c.settings.ShortTimeFormat, S(c.shortTime));
    EXPECT_EQ(c.settings.Locale, QLocale::c()) << "fixed records never take the user's locale";
  }
  // The thirteenth record, next to the twelve in the table.
  EXPECT_EQ(YYYYMMDDFormatSettings().ShortDateFormat, "YYYYMMDD");
  // Compares addresses, since the two records hold the same values.
  EXPECT_NE(&TolerantDMYFormatSettings(), &DMYFormatSettings()) << "equal records stay records of their own";
}

TEST_F(FormatSettingsTest, FormatLettersBecomeQtLetters) {
  const TFormatSettings& fixed = DotFormatSettings();
  // In these formats m is the month and n the minute, while Qt tells them apart by case, M and m.
  // The hour becomes HH unless am/pm follows, which keeps it at hh. Separators and literal text
  // are put in single quotes so that Qt copies them, and a quote inside is doubled.
  struct Case {
    const char* ours;
    const char* qt;
  } const cases[] = {
      {"yyyy-mm-dd", "yyyy'-'MM'-'dd"},
      {"YYYY-MM-DD", "yyyy'-'MM'-'dd"},
      {"d-m-yy", "d'-'M'-'yy"},
      {"hh:nn:ss", "HH':'mm':'ss"},
      {"hh:mm", "HH':'mm"},  // "m" right after an hour means minutes
      {"h:n:s", "H':'m':'s"},
      {"dd/mm/yyyy", "dd'/'MM'/'yyyy"},
      {"dddd d mmmm", "dddd' 'd' 'MMMM"},
      {"hh:nn am/pm", "hh':'mm' 'ap"},
      {"yyyy'T'hh", "yyyy'T'HH"},
      {"\"at\" hh", "'at 'HH"},
      {"zzz", "zzz"},
      {"\"it's\"", "'it''s'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ours);
    EXPECT_EQ(ToQtDateTimeFormat(S(c.ours), fixed), S(c.qt));
  }
  // "/" and ":" stand for the record's separators.
  EXPECT_EQ(ToQtDateTimeFormat(u"dd/mm/yyyy", YMDFormatSettings()), "dd'-'MM'-'yyyy");
}

TEST_F(FormatSettingsTest, FormatsDatesAndTimes) {
  // Day, month, hour, minute and second all have one digit, so a padded field differs from an
  // unpadded one: "dd" gives 05 and "d" gives 5. The 45 milliseconds must come out as 045.
  const QDateTime moment(QDate(2024, 3, 5), QTime(9, 7, 3, 45));
  const TFormatSettings& fixed = DotFormatSettings();
  // The empty format gives the date and the time with seconds, although the record's
  // ShortTimeFormat is only hh:nn.
  struct Case {
    const char* format;
    const char* text;
  } const cases[] = {
      {"yyyy-mm-dd hh:nn:ss", "2024-03-05 09:07:03"},
      {"d-m-yy h:n:s", "5-3-24 9:7:3"},
      {"ddd d mmm yyyy", "Tue 5 Mar 2024"},
      {"dddd", "Tuesday"},
      {"hh:nn:ss.zzz", "09:07:03.045"},
      {"h:nn am/pm", "9:07 am"},
      {"", "2024/03/05 09:07:03"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.format);
    EXPECT_EQ(FormatDateTime(S(c.format), moment, fixed), S(c.text));
  }
  // The case of the marker in the format decides the case in the text: AM/PM gives PM where am/pm
  // gives am.
  EXPECT_EQ(FormatDateTime(u"h:nn AM/PM", QDateTime(QDate(2024, 3, 5), QTime(23, 59)), fixed), "11:59 PM");
  EXPECT_EQ(FormatDate(u"yyyy-mm-dd", QDate(2023, 12, 31), fixed), "2023-12-31");
  EXPECT_EQ(FormatTime(u"hh:nn", QTime(0, 0), fixed), "00:00");
  // An invalid date gives an empty text and no error.
  EXPECT_EQ(FormatDate(u"yyyy", QDate(), fixed), "");
}

TEST_F(FormatSettingsTest, ReadsDatesInTheOrderOfTheFormat) {
  // The record's format sets the order of the parts, so "5-3-2024" is 5 March for a day-first
  // record. Spaces around the separator are accepted, 99 is read as 1999, and a date without a
  // year gets the current one.
  struct Case {
    const TFormatSettings& settings;
    const char* text;
    QDate date;
  } const cases[] = {
      {TolerantYMDFormatSettings(), "2024-03-05", QDate(2024, 3, 5)},
      {TolerantYMDFormatSettings(), "2024 - 3 - 5", QDate(2024, 3, 5)},
      {TolerantDMYFormatSettings(), "5-3-2024", QDate(2024, 3, 5)},
      {TolerantDMYFormatSettings(), "31-12-99", QDate(1999, 12, 31)},
      {SlashDateFormatSettings(), "05/03/2024", QDate(2024, 3, 5)},
      {DotFormatSettings(), "2024/03/05", QDate(2024, 3, 5)},
      {TolerantDMYFormatSettings(), "5-3", QDate(QDate::currentDate().year(), 3, 5)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    QDate date;
    ASSERT_TRUE(TryStrToDate(S(c.text), c.settings, date));
    EXPECT_EQ(date, c.date);
  }
  QDate untouched(2000, 1, 1);
  // "5-3" is a date but "5-3-" is not: a separator must be followed by a part. "5/3/2024" fails
  // because this record separates with "-", and text left over after the year fails too.
  for (const char* bad : {"", "-", "5", "5-", "5-3-", "a-3-2024", "5/3/2024", "32-1-2024", "5-3-2024 1"}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(TryStrToDate(S(bad), TolerantDMYFormatSettings(), untouched));
    EXPECT_THROW(StrToDate(S(bad), TolerantDMYFormatSettings()), EConvertError);
  }
  EXPECT_EQ(untouched, QDate(2000, 1, 1)) << "a failed read leaves the value";
}

TEST_F(FormatSettingsTest, ReadsTimes) {
  const TFormatSettings& fixed = DotFormatSettings();
  // Digits after the seconds are a count of milliseconds and not a fraction, so "03.5" is 3 s and
  // 5 ms, not 500 ms. With a marker, 12 am is hour 0 and 12 PM stays 12, and the marker may also
  // stand in front.
  struct Case {
    const char* text;
    QTime time;
  } const cases[] = {
      {"9", QTime(9, 0)},           {"9:7", QTime(9, 7)},
      {"09:07:03", QTime(9, 7, 3)}, {"09:07:03.5", QTime(9, 7, 3, 5)},
      {"12:00 PM", QTime(12, 0)},   {"12:30 am", QTime(0, 30)},
      {"PM 1:15", QTime(13, 15)},   {"23:59:59", QTime(23, 59, 59)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(StrToTime(S(c.text), fixed), c.time);
  }
  // With AM or PM the hour must lie between 1 and 12, so both 13 and 0 are refused; without a
  // marker 24 is already too high.
  for (const char* bad : {"", "24:00", "13:00 PM", "0:00 AM", "9:", "9:7:", "nine"}) {
    SCOPED_TRACE(bad);
    EXPECT_THROW(StrToTime(S(bad), fixed), EConvertError);
  }
}

TEST_F(FormatSettingsTest, NumberPatterns) {
  const TFormatSettings& dot = DotFormatSettings();
  // A 0 always gives a digit and a # only one that is needed: 42 in "0000" is 0042, and 1.5 in
  // "###0.##" is 1.5. The double for 2.675 lies just below it, so rounding its binary value would
  // give 2.67.
  struct Case {
    const char* pattern;
    double value;
    const char* text;
  } const cases[] = {
      {"#0.00", 2.5, "2.50"},
      {"#0.00", 2.675, "2.68"},  // the decimal the double shows, a half away from zero
      {"#0.00", -2.675, "-2.68"},
      {"#0.00", 0.004, "0.00"},
      {"#0.00", -0.004, "0.00"},  // no "-0.00"
      {"#0.00", 9.995, "10.00"},
      {"#0", 0.4, "0"},
      {"#0", 1234.5, "1235"},
      {"###0.##", 1.5, "1.5"},
      {"###0.##", 1024, "1024"},
      {"###0.##", 976.5625, "976.56"},
      {"#,##0.00", 1234567.891, "1,234,567.89"},
      {"#,##0.00", -999.999, "-1,000.00"},
      {"0000", 42, "0042"},
      {"\xE2\x82\xAC #0.00", 5, "\xE2\x82\xAC 5.00"},
      {"#0.0 kg", 2.25, "2.3 kg"},
  };
  for (const Case& c : cases) {
    // The same pattern occurs many times, so the value is needed to tell which case failed.
    SCOPED_TRACE(std::string(c.pattern) + " " + std::to_string(c.value));
    EXPECT_EQ(FormatFloat(S(c.pattern), c.value, dot), S(c.text));
  }
  // In a pattern the comma and the point mark the places of the separators; the signs written come
  // from the record.
  EXPECT_EQ(FormatFloat(u"#,##0.00", 1234.5, CommaFormatSettings()), "1.234,50");
  EXPECT_EQ(FormatFloat(u"#0.00", Currency::FromText(u"-2.345"), dot), "-2.35");
  // These 19 digits are more than a double can hold, so the amount must be formatted without
  // passing through one.
  EXPECT_EQ(FormatFloat(u"#,##0.0000", Currency::Max(), dot), "922,337,203,685,477.5807");
}

TEST_F(FormatSettingsTest, ReadsNumbersWithTheRecordsSeparator) {
  // Spaces are accepted around a number but not inside it. A comma is refused and not skipped, and
  // 1e999 is refused because it is too large for a double.
  struct Case {
    const char* text;
    bool ok;
    double value;
  } const cases[] = {
      {"1.5", true, 1.5},  {" -1.5 ", true, -1.5}, {"+2", true, 2},      {".5", true, 0.5},
      {"5.", true, 5},     {"1.5e3", true, 1500},  {"1E-2", true, 0.01}, {"1,5", false, 0},
      {"1.5.0", false, 0}, {"e3", false, 0},       {"1e", false, 0},     {"", false, 0},
      {"1 5", false, 0},   {"inf", false, 0},      {"nan", false, 0},    {"1e999", false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // No case has this value, so finding it afterwards shows that a failed read did not write to
    // the output.
    double value = -99;
    EXPECT_EQ(TryTextToFloat(S(c.text), DotFormatSettings(), value), c.ok);
    EXPECT_DOUBLE_EQ(value, c.ok ? c.value : -99);
  }
}
