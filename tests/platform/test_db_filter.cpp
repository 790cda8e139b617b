// Filter texts as the program writes them, evaluated on rows and written as
// SQL with bound values.
#include <gtest/gtest.h>

#include "platform/db/U_DbError.h"
#include "platform/db/U_DbFilter.h"

using namespace brevanto;

namespace {
// Each test hands a filter text and this field list to TDbFilter::Parse, then checks what comes
// out: a match against a row, SQL with its parameters, or an EDatabaseError. A field's position in
// the list is the index that Matches and ToSql pass to their callbacks. Rows must therefore hold
// their values in this order, and c0, c2 and c6 in the SQL test are Nummer, Taal and url. Taal
// alone carries the flag that makes it compare without case while the caller's option is off.
const QList<TFilterField> kFields = {
    {QStringLiteral("Nummer"), ftInteger, false}, {QStringLiteral("Snelkoppeling"), ftInteger, false},
    {QStringLiteral("Taal"), ftString, true},     {QStringLiteral("Geselecteerd"), ftBoolean, false},
    {QStringLiteral("Datum"), ftDate, false},     {QStringLiteral("Artikelgroep"), ftInteger, false},
    {QStringLiteral("url"), ftString, false},
};

// The explicit return type lets the lambda hand out a reference into row; without it each call
// would return a copy.
bool Passes(const QString& filter, const TDbRow& row, bool caseInsensitive = false) {
  const TDbFilter f = TDbFilter::Parse(filter, kFields, caseInsensitive, true);
  return f.Matches([&](int i) -> const TDbValue& { return row[i]; });
}
}  // namespace

TEST(DbFilter, EvaluatesTheFiltersThePartsWrite) {
  const TDbRow shortcut{TDbValue(5),
                        TDbValue(3),
                        TDbValue(QStringLiteral("NL")),
                        TDbValue(true),
                        TDbValue(QDate(2024, 5, 1)),
                        TDbValue(-2),
                        TDbValue(QStringLiteral("Shop/A"))};
  // Snelkoppeling, Datum and url are NULL here, so this row shows how comparisons and IS NULL
  // treat missing values.
  const TDbRow plain{TDbValue(6), TDbValue(), TDbValue(QStringLiteral("en")), TDbValue(false), TDbValue(),
                     TDbValue(4), TDbValue()};
  struct Case {
    const char* filter;
    bool shortcut, plain;
  };
  // In the first case shortcut has Snelkoppeling 3, so both halves of the OR are false; plain has
  // NULL there and passes through IS NULL.
  const Case cases[] = {
      {"(Nummer > 0) and ((not(Snelkoppeling > 0)) or (Snelkoppeling IS NULL))", false, true},
      {"Taal = 'nl'", true, false},  // UNI_CI: without case
      {"Taal = 'N*'", true, false},  // partial compare
      {"Taal <> 'e*'", true, false},
      {"Geselecteerd = True", true, false},
      {"Geselecteerd", true, false},
      {"NOT Geselecteerd", false, true},
      {"Artikelgroep <> -2", false, true},
      {"Datum >= '2024-01-01'", true, false},  // a NULL date passes no comparison
      {"Nummer IN (1, 6, 9)", false, true},
      {"Taal LIKE '%L'", true, false},
      {"url = 'shop/a'", false, false},  // no collation: with case
      {"[Nummer] = 5 OR Nummer = 6", true, true},
      {"Snelkoppeling IS NOT NULL", true, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Passes(QString::fromLatin1(c.filter), shortcut), c.shortcut) << c.filter;
    EXPECT_EQ(Passes(QString::fromLatin1(c.filter), plain), c.plain) << c.filter;
  }
  // The same text fails on this row in the table above; only the option differs, and now 'Shop/A'
  // equals 'shop/a'.
  EXPECT_TRUE(Passes(QStringLiteral("url = 'shop/a'"), shortcut, true)) << "case-insensitive filter option";
}

TEST(DbFilter, WritesSqlWithEveryValueBound) {
  // The doubled quote stands for one quote inside the literal, so everything up to the closing
  // quote is a single value. AND binds tighter than OR, as the expected parentheses show.
  const TDbFilter f = TDbFilter::Parse(QStringLiteral("Taal = 'x''; DROP TABLE t; --' and Nummer > 5 or url = 'a*'"),
                                       kFields, false, true);
  QList<TDbValue> params;
  const QString sql = f.ToSql([](int i) { return QStringLiteral("c%1").arg(i); }, params);
  EXPECT_EQ(sql, "(((c2 = ?) AND (c0 > ?)) OR (c6 LIKE ? ESCAPE '\\'))");
  // Stops the test here on a wrong count, since the lines below index up to 2.
  ASSERT_EQ(params.size(), 3);
  EXPECT_EQ(params[0].ToText(), "x'; DROP TABLE t; --");
  EXPECT_EQ(params[1], TDbValue(5));
  EXPECT_EQ(params[2].ToText(), "a%");
}

TEST(DbFilter, BoundsTheNestingDepth) {
  const auto nested = [](int levels, const char* open, const char* close) {
    QString text;
    for (int i = 0; i < levels; ++i)
      text += QString::fromLatin1(open);
    text += QStringLiteral("Nummer = 1");
    for (int i = 0; i < levels; ++i)
      text += QString::fromLatin1(close);
    return text;
  };
  // As deep as a person writes, and deeper, parse and match.
  for (const QString& fine : {nested(64, "(", ")"), nested(64, "NOT ", "")}) {
    const TDbFilter f = TDbFilter::Parse(fine, kFields, false, true);
    // One value answers for whichever field index is asked; the innermost condition is Nummer = 1,
    // so it holds before the NOTs are applied.
    const TDbValue one(static_cast<std::int64_t>(1));
    EXPECT_TRUE(f.Matches([&](int) -> const TDbValue& { return one; })) << "an even number of NOTs";
  }
  // Twenty thousand levels are refused with an error instead of exhausting
  // the stack; so is one level too many.
  for (const QString& deep : {nested(20000, "(", ")"), nested(20000, "NOT ", ""), nested(65, "(", ")")}) {
    try {
      TDbFilter::Parse(deep, kFields, false, true);
      ADD_FAILURE() << "accepted " << deep.size() << " characters";
    } catch (const EDatabaseError& e) {
      EXPECT_EQ(e.ErrorCode(), dbeSyntax);
      // The message has to name the limit: 64 levels pass above and 65 are refused.
      EXPECT_TRUE(e.Message().contains("64")) << e.Message().toStdString();
    }
  }
}

TEST(DbFilter, RefusesMistakes) {
  for (const char* bad : {"Nummer >", "Onbekend = 1", "Taal = 'open", "Nummer = 'x'", "(Nummer = 1", "Nummer = 1 )"}) {
    try {
      TDbFilter::Parse(QString::fromLatin1(bad), kFields, false, true);
      ADD_FAILURE() << "accepted: " << bad;
    } catch (const EDatabaseError& e) {
      // Either code passes, so the test does not pin which mistake gives which; an exception of
      // another type is not caught here and fails the test.
      EXPECT_TRUE(e.ErrorCode() == dbeSyntax || e.ErrorCode() == dbeNotFound) << bad;
    }
  }
}
