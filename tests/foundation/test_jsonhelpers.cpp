/*
 * Checks a JSON reader that is lenient about the text around an object but strict about the object
 * itself. Values keep the text they were written with, so numbers are compared as strings and no
 * digits are lost. Most tests parse a text into an object and then read it through the JSONWaarde
 * helpers, which return an empty string for a missing key; the last one parses single values
 * directly.
 */
#include <gtest/gtest.h>

#include "foundation/U_JSONHelpers.h"

using namespace brevanto;

namespace {
// A failed parse shows up as an empty object, and that is how the tests recognise it. The text
// "{}" would look the same, so it cannot serve as a valid sample.
TJSONObject Parse(const QString& text) {
  TJSONObject object;
  JSONObjectParsen(text, object);
  return object;
}

// A raw string, so the backslashes reach the JSON reader as they stand. "big" exceeds a signed
// 64-bit integer and the exact range of a double, "word" is a string that only looks like null,
// and "dup" occurs twice.
const QString kSample = QString::fromUtf8(R"({
  "name": "Stoel \"Oslo\"", "price": 12.50, "big": 12345678901234567890, "exp": -1.5E+3,
  "empty": "", "nothing": null, "yes": true, "no": false, "word": "NULL",
  "obj": {"a": [1, 2.0], "b": "x"}, "list": [], "unicode": "caf\u00e9 \ud83d\ude00 é",
  "escapes": "a\/b\\c\n", "dup": 1, "dup": 2
})");
}  // namespace

TEST(JSONObjectParsen, SkipsEverythingBeforeTheFirstBrace) {
  // The first group shows what may surround an object: reading starts at the first brace and stops
  // at the matching one. The rest are small breaches of the JSON grammar, each of which has to
  // reject the whole object.
  const struct {
    const char* text;
    bool parses;
  } cases[] = {
      {"\xEF\xBB\xBF{\"a\":1}", true},                   // byte-order mark
      {"2024-05-01 12:00 INFO reply: {\"a\":1}", true},  // a log line before
      {"{\"a\":1} trailing log text", true},             // something after it
      {"no object at all", false},
      {"", false},
      {"[{\"a\":1}]", true},  // the first "{" starts the object
      {"{\"a\":1", false},    // cut off
      {"{\"a\":01}", false},  // leading zero
      {"{\"a\":1,}", false},  // trailing comma
      {"{a:1}", false},       // unquoted key
      {"{\"a\":\"\\x\"}", false},
      {"{\"a\":\"\\u12\"}", false},
      {"{\"a\":tru}", false},
      {"{\"a\":-}", false},
      {"{\"a\":1.}", false},
      {"{\"a\":1e}", false},
      {"{\"a\":\"open}", false},
  };
  for (const auto& c : cases) {
    // Starts from a filled object, so that a failed parse that left the target untouched would be
    // noticed.
    TJSONObject object = Parse(QStringLiteral("{\"stale\":1}"));
    JSONObjectParsen(QString::fromUtf8(c.text), object);
    EXPECT_EQ(!object.IsEmpty(), c.parses) << c.text;
    EXPECT_EQ(object.Get(QStringLiteral("stale")), nullptr) << "the old content is always dropped: " << c.text;
    if (c.parses) {
      EXPECT_EQ(JSONWaarde(object, QStringLiteral("a")), QStringLiteral("1")) << c.text;
    }
  }
}

TEST(JSONObjectParsen, HostileInputNeverCrashes) {
  // Deep nesting fails cleanly instead of exhausting the stack.
  const QString deep = QStringLiteral("{\"a\":") + QString(100000, QLatin1Char('[')) +
                       QString(100000, QLatin1Char(']')) + QStringLiteral("}");
  // The reader has a limit on depth that lies somewhere between the 100 levels accepted below and
  // the 100000 refused here. Exceeding it is an ordinary parse failure.
  EXPECT_TRUE(Parse(deep).IsEmpty());
  const QString fine =
      QStringLiteral("{\"a\":") + QString(100, QLatin1Char('[')) + QString(100, QLatin1Char(']')) + QStringLiteral("}");
  EXPECT_FALSE(Parse(fine).IsEmpty());
  // Every prefix of a valid text ends cleanly.
  for (qsizetype n = 0; n < kSample.size(); ++n)
    Parse(kSample.left(n));
  // Invalid UTF-8 inside a string is replaced, not trusted.
  const TJSONObject bad = Parse(QString::fromLatin1("{\"a\":\"\xff\xfe\"}"));
  EXPECT_FALSE(bad.IsEmpty());
}

// By default a string comes back unescaped and without quotes; with asJSON it comes back as JSON
// text again. With nullAsEmpty a null becomes an empty string, and so does a string that spells
// the word null.
TEST(JSONWaarde, ReturnsValuesAsTheirPartSays) {
  const TJSONObject object = Parse(kSample);
  ASSERT_FALSE(object.IsEmpty());
  const struct {
    const char* key;
    bool asJSON, nullAsEmpty;
    QString expected;
  } cases[] = {
      {"name", false, false, QStringLiteral("Stoel \"Oslo\"")},
      {"name", true, false, QStringLiteral("\"Stoel \\\"Oslo\\\"\"")},
      {"price", false, false, QStringLiteral("12.50")},  // as written
      {"price", true, false, QStringLiteral("12.50")},
      {"big", false, false, QStringLiteral("12345678901234567890")},
      {"exp", false, false, QStringLiteral("-1.5E+3")},
      {"empty", false, false, QString()},
      {"empty", true, false, QStringLiteral("\"\"")},
      {"nothing", false, false, QStringLiteral("null")},
      {"nothing", false, true, QString()},
      {"nothing", true, true, QString()},
      {"word", false, true, QString()},  // "null" in any case counts
      {"word", false, false, QStringLiteral("NULL")},
      {"yes", false, false, QStringLiteral("true")},
      {"no", false, false, QStringLiteral("false")},
      {"obj", false, false, QStringLiteral("{\"a\":[1,2.0],\"b\":\"x\"}")},
      {"obj", true, false, QStringLiteral("{\"a\":[1,2.0],\"b\":\"x\"}")},
      {"list", false, false, QStringLiteral("[]")},
      {"unicode", false, false, QString::fromUtf8("café 😀 é")},
      {"escapes", false, false, QStringLiteral("a/b\\c\n")},
      {"escapes", true, false, QStringLiteral("\"a/b\\\\c\\n\"")},
      {"dup", false, false, QStringLiteral("1")},  // the first pair of a name
      {"missing", false, false, QString()},
      {"Price", false, false, QString()},  // keys compare exactly
  };
  for (const auto& c : cases)
    EXPECT_EQ(JSONWaarde(object, QString::fromLatin1(c.key), c.asJSON, c.nullAsEmpty), c.expected)
        << c.key << " asJSON=" << c.asJSON << " nullAsEmpty=" << c.nullAsEmpty;
  EXPECT_EQ(JSONWaarde(TJSONObject(), QStringLiteral("a")), QString());
}

TEST(JSONWaarde, NestedValuesRoundTripThroughTheirJSONText) {
  const TJSONObject object = Parse(kSample);
  // An object read as text is valid input for the parser again, which is how callers can go down a
  // level using strings only.
  const TJSONObject inner = Parse(JSONWaarde(object, QStringLiteral("obj")));
  EXPECT_EQ(JSONWaarde(inner, QStringLiteral("b")), QStringLiteral("x"));
  const TJSONValue* a = inner.Get(QStringLiteral("a"));
  // Get returns a null pointer for an absent key, so this has to hold before the pointer is used.
  ASSERT_NE(a, nullptr);
  ASSERT_EQ(a->Kind(), TJSONValue::jkArray);
  ASSERT_EQ(a->Count(), 2);
  EXPECT_EQ(a->Item(1).Value(), QStringLiteral("2.0"));
  // An index outside 0 to Count() - 1 gives a null value instead of failing, at either end.
  EXPECT_TRUE(a->Item(2).IsNull()) << "out of range";
  EXPECT_TRUE(a->Item(-1).IsNull());
}

TEST(JSONWaardeAlternatief, FallsBackOnEmptyOrEmptyString) {
  const TJSONObject object =
      Parse(QStringLiteral(R"({"WWWDescription1":"", "Description1":"Plain", "WebName":"Web", "BrandName":"B"})"));
  // With asJSON an empty string is the two characters "" and therefore not an empty text. The
  // second row shows that it must still lead to the alternative.
  const struct {
    const char *first, *second;
    bool asJSON;
    QString expected;
  } cases[] = {
      {"WWWDescription1", "Description1", false, QStringLiteral("Plain")},
      {"WWWDescription1", "Description1", true, QStringLiteral("\"Plain\"")},  // "" counts as empty
      {"WebName", "BrandName", false, QStringLiteral("Web")},
      {"Missing", "BrandName", false, QStringLiteral("B")},
      {"Missing", "AlsoMissing", false, QString()},
  };
  for (const auto& c : cases)
    EXPECT_EQ(JSONWaardeAlternatief(object, QString::fromLatin1(c.first), QString::fromLatin1(c.second), c.asJSON),
              c.expected)
        << c.first;
}

TEST(JSONArrayNaarTekst, ListsItemsWithOptionalFilter) {
  const TJSONObject object = Parse(QStringLiteral(R"({
    "errors": [{"msg":"Eerste","field":"naam"}, {"msg":"Tweede","field":null},
               {"msg":"Derde","field":""}, "not an object", {"msg":12.50,"field":"prijs"}],
    "none": [], "notarray": {"msg":"x"}, "text": "plain", "asstring": "[{\"msg\":\"In tekst\"}]"})"));
  // Each object gives one line that starts with two carriage returns and a dash. The plain string
  // in the array is not an object and gives no line, and the number appears as written.
  EXPECT_EQ(JSONArrayNaarTekst(object, QStringLiteral("errors"), QStringLiteral("msg")),
            QStringLiteral("\r\r- Eerste\r\r- Tweede\r\r- Derde\r\r- 12.50"));
  // The filter keeps an item only if its "field" has content: null drops "Tweede" and the empty
  // string drops "Derde".
  EXPECT_EQ(JSONArrayNaarTekst(object, QStringLiteral("errors"), QStringLiteral("msg"), QStringLiteral("field")),
            QStringLiteral("\r\r- Eerste\r\r- 12.50"));
  // A missing property does not drop the item, so the four objects give four lines without text.
  EXPECT_EQ(JSONArrayNaarTekst(object, QStringLiteral("errors"), QStringLiteral("nope")),
            QStringLiteral("\r\r- \r\r- \r\r- \r\r- "));
  // The value may also be a string that contains an array; it is parsed first and then listed in
  // the same way.
  EXPECT_EQ(JSONArrayNaarTekst(object, QStringLiteral("asstring"), QStringLiteral("msg")),
            QStringLiteral("\r\r- In tekst"));
  for (const char* key : {"none", "notarray", "text", "missing"})
    EXPECT_EQ(JSONArrayNaarTekst(object, QString::fromLatin1(key), QStringLiteral("msg")), QString()) << key;
}

TEST(TJSONValue, ParseWholeTexts) {
  TJSONValue value;
  EXPECT_TRUE(TJSONValue::Parse(QStringLiteral("  [1, \"a\", {\"b\": null}]  "), value));
  EXPECT_EQ(value.ToJSON(), QStringLiteral("[1,\"a\",{\"b\":null}]"));
  EXPECT_EQ(value.Value(), QString()) << "an array has no plain value";
  // Unlike JSONObjectParsen, this parser wants the whole text to be one value, so anything but
  // white space after it is an error. The array from the previous parse is cleared to null.
  EXPECT_FALSE(TJSONValue::Parse(QStringLiteral("[1] x"), value));
  EXPECT_TRUE(value.IsNull());
  EXPECT_TRUE(TJSONValue::Parse(QStringLiteral("-0.0e-0"), value));
  EXPECT_EQ(value.Value(), QStringLiteral("-0.0e-0"));
  EXPECT_FALSE(TJSONValue::Parse(QString(), value));
  // The control character is decoded on reading and has to be escaped again on writing, since JSON
  // does not allow it bare inside a string.
  EXPECT_TRUE(TJSONValue::Parse(QStringLiteral("\"\\u0001\""), value));
  EXPECT_EQ(value.ToJSON(), QStringLiteral("\"\\u0001\""));
}
