/*
 * Checks the text helpers by comparing their results with literal expected values. Most tests hold
 * a local table of rows and run one helper over it in a loop, so a new case is usually a new row.
 * Literals go in through S or L as UTF-8, and Str turns results back into UTF-8 bytes for the
 * comparison. The tests share no state, so they can run in any order. Helpers with output
 * parameters get variables that the test reuses, and there the starting content is part of what is
 * checked.
 */
#include <QSet>

#include <gtest/gtest.h>

#include "foundation/U_TextHelpers.h"

using namespace brevanto;

namespace {
// Decoding as UTF-8 matters for the escapes below: "\xC3\xA9" is two bytes here but becomes the
// single character é. The text ends at the first zero byte, because no length is passed.
QString S(const char* text) {
  return QString::fromUtf8(text);
}
// L({""}) gives a list with one empty string, which is not equal to an empty list. Several split
// tests depend on that difference.
QStringList L(std::initializer_list<const char*> items) {
  QStringList list;
  for (const char* item : items)
    list << S(item);
  return list;
}
// A std::string compares by content with the const char* expectations, whereas two char pointers
// would be compared by address.
std::string Str(const QString& text) {
  return text.toStdString();
}
}  // namespace

TEST(TextHelpers, ReplaceString) {
  // With all false, the first match alone is replaced. The row "aaa" shows that inserted text is
  // not searched again: three letters each become "aa", which gives six. An empty oldText leaves
  // the source as it is, and ignoring case also pairs É with é.
  struct Case {
    const char* source;
    const char* oldText;
    const char* newText;
    bool caseSensitive;
    bool all;
    const char* result;
  } const cases[] = {
      {"aXbxc", "x", "-", false, true, "a-b-c"},
      {"aXbxc", "x", "-", true, false, "aXb-c"},
      {"aXbxc", "x", "-", false, false, "a-bxc"},
      {"aXbxc", "x", "-", true, true, "aXb-c"},
      {"aaa", "a", "aa", true, true, "aaaaaa"},
      {"abc", "", "-", true, true, "abc"},
      {"", "a", "b", true, true, ""},
      {"ÉCOLE école", "é", "e", false, true, "eCOLE ecole"},
  };
  for (const Case& c : cases) {
    // All rows share one assertion, so the trace is what tells which row failed.
    SCOPED_TRACE(c.source);
    EXPECT_EQ(Str(ReplaceString(S(c.source), S(c.oldText), S(c.newText), c.caseSensitive, c.all)), c.result);
  }
  // Without IgnoreCase the capital X does not match, so the lower-case x alone is replaced.
  EXPECT_EQ(Str(StringReplaceFast(S("aXbxc"), S("x"), S("-"), TReplaceFlag::ReplaceAll)), "aXb-c");
  EXPECT_EQ(Str(StringReplaceFast(S("aXbxc"), S("x"), S("-"), TReplaceFlag::ReplaceAll | TReplaceFlag::IgnoreCase)),
            "a-b-c");
  // Without ReplaceAll the replacement stops after the first match, which is the capital X because
  // case is ignored.
  EXPECT_EQ(Str(StringReplaceFast(S("aXbxc"), S("x"), S("-"), TReplaceFlag::IgnoreCase)), "a-bxc");
}

TEST(TextHelpers, ReplaceFromTablesAppliesRowsInOrder) {
  // The second row works on the result of the first: a to b turns "abc" into "bbc", then b to c
  // turns that into "ccc". Reordering rows can therefore change the outcome.
  EXPECT_EQ(Str(ReplaceFromTables(S("abc"), L({"a", "b"}), L({"b", "c"}), false, false)), "ccc");
  // The last argument keeps line breaks: the rows for \n and \r are skipped, while the row for b
  // still applies.
  EXPECT_EQ(Str(ReplaceFromTables(S("a\nb\rc"), L({"\n", "\r", "b"}), L({" ", " ", "B"}), false, true)), "a\nB\rc");
  EXPECT_EQ(Str(ReplaceFromTables(S("a\nb\rc"), L({"\n", "\r"}), L({" ", " "}), false, false)), "a b c");
  // A row without a partner in the 'to' list removes its text: a becomes x, b disappears and c
  // stays. The empty search text at the end changes nothing.
  EXPECT_EQ(Str(ReplaceFromTables(S("abc"), L({"a", "b", ""}), L({"x"}), false, false)), "xc") << "short 'to' list";
  // A row may bring in a character that a later row replaces.
  EXPECT_EQ(
      Str(ReplaceFromTables(S("a\xC3\xA9"), L({"\xC3\xA9", "a", "\xC3\xA9"}), L({"x", "\xC3\xA9", "e"}), false, false)),
      "ex");
  // é and ü start with the same UTF-8 byte, C3, yet the first row must leave ü alone for the
  // second to replace.
  EXPECT_EQ(Str(ReplaceFromTables(S("\xC3\xBC"), L({"\xC3\xA9", "\xC3\xBC"}), L({"e", "u"}), false, false)), "u");
  // 0xD800 is half of a surrogate pair and has no meaning alone. With the fourth argument true it
  // becomes a question mark, even though both tables are empty.
  const QString broken = QString(QChar(0xD800)) + S("x");
  EXPECT_EQ(ReplaceFromTables(broken, {}, {}, true, false), S("?x"));
}

// The sizes pin the tables, so adding or dropping a row means changing the numbers here. The
// quotes flag adds 2 rows (139 to 141, 114 to 116) and the breaks flag takes away 25 (139 to 114,
// 141 to 116).
TEST(TextHelpers, SpecialCharsTables) {
  EXPECT_EQ(SpecialCharsTable(false, false).from.size(), 139);
  EXPECT_EQ(SpecialCharsTable(true, false).from.size(), 141);
  EXPECT_EQ(SpecialCharsTable(false, true).from.size(), 114);
  EXPECT_EQ(SpecialCharsTable(true, true).from.size(), 116);
  for (bool quotes : {false, true}) {
    for (bool breaks : {false, true}) {
      const TReplaceTable& table = SpecialCharsTable(quotes, breaks);
      // Rows are paired by index, and a 'from' entry without a 'to' entry would delete its text
      // instead of converting it.
      EXPECT_EQ(table.from.size(), table.to.size());
    }
  }
  EXPECT_EQ(HtmlEntityTable(1).from.size(), 111);
  // Mode 2 has two rows more than mode 1. The cases for TextToHtmlEntities show &lt; and &gt;
  // decoded in mode 2 and left alone in mode 1.
  EXPECT_EQ(HtmlEntityTable(2).from.size(), 113);
}

TEST(TextHelpers, ConvertSpecialChars) {
  // An ampersand between spaces becomes &amp;, but the one in "Tom&Jerry" stays. CDATA markers
  // turn into one space each, so "x<![CDATA[y]]>z" gives "x y z". Of the control characters, \x01
  // and \x05 become spaces and \x06 is left. A character without a row, such as the Chinese one,
  // passes through unchanged.
  struct Case {
    const char* source;
    // When true, an apostrophe becomes a backtick and a curly double quote becomes two backticks.
    // When false, the apostrophe stays and curly double quotes become straight ones.
    bool quotes;
    // When true, \r is dropped and <br /> is put before \n. When false and keep is false too, \r
    // and \n each become a space, so "a\r\nb" gets two.
    bool breaks;
    // Keeps \r\n as it is, but a tab still becomes a space.
    bool keep;
    const char* result;
  } const cases[] = {
      {"Tom & Jerry's café", true, false, false, "Tom &amp; Jerry`s caf&eacute;"},
      {"Tom & Jerry's café", false, false, false, "Tom &amp; Jerry's caf&eacute;"},
      {"Tom&Jerry", false, false, false, "Tom&Jerry"},
      {"say \xE2\x80\x9Chi\xE2\x80\x9D", true, false, false, "say ``hi``"},
      {"say \xE2\x80\x9Chi\xE2\x80\x9D", false, false, false, "say \"hi\""},
      {"a\r\nb", false, true, false, "a<br />\nb"},
      {"a\r\nb", false, false, false, "a  b"},
      {"a\r\nb\tc", false, false, true, "a\r\nb c"},
      {"a\r\nb", false, true, true, "a<br />\nb"},  // keep applies only without breaks to HTML
      {"x<![CDATA[y]]>z", false, false, false, "x y z"},
      {"1\xE2\x80\x93"
       "2\xE2\x80\xA6",
       false, false, false, "1-2..."},
      {"\xE2\x82\xAC 5 \xE2\x84\xA2 \xC5\xA0\xC5\xBD", false, false, false, "&euro; 5 &trade; &Scaron;&#381;"},
      {"\xC2\xA0\xC2\xAD\xC3\x9F", false, false, false, "&nbsp;&shy;&szlig;"},
      {"\x01\x05\x06", false, true, false, "  \x06"},
      {"\xE4\xB8\xAD", false, false, false, "\xE4\xB8\xAD"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    EXPECT_EQ(Str(ConvertSpecialChars(S(c.source), c.quotes, c.breaks, c.keep)), c.result);
  }
}

// The conversion runs from references to characters. In mode 2 "&amp;lt;" first becomes "&lt;" and
// a later row then makes it "<". Some Polish letters lose their accent, such as &#281; to e, while
// &#324; stays a reference. A reference without its semicolon is left as text.
TEST(TextHelpers, TextToHtmlEntities) {
  struct Case {
    const char* text;
    int mode;
    const char* result;
  } const cases[] = {
      {"caf&eacute; &amp; th&eacute;", 1, "café & thé"},
      {"&lt;b&gt;", 1, "&lt;b&gt;"},
      {"&lt;b&gt;", 2, "<b>"},
      {"&amp;lt;", 2, "<"},  // references are replaced in list order over the whole text
      {"Gda&#324;sk &#281;&#380;&#322;&#261;", 1, "Gda&#324;sk ezla"},
      {"&#039;&#92;&#126;&fnof;", 1, "'\\~\xC6\x92"},
      {"no entities here", 1, "no entities here"},
      {"only & ampersand", 1, "only & ampersand"},
      {"&eacute without semicolon", 1, "&eacute without semicolon"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(Str(TextToHtmlEntities(S(c.text), c.mode)), c.result);
  }
}

TEST(TextHelpers, HtmlToPlainText) {
  // An empty part in the middle is kept and one after the last separator is dropped: "a;b;;c" has
  // four parts, "a;b;" has two. An empty separator gives the whole text as one part, and empty
  // text gives no parts.
  struct Case {
    const char* text;
    const char* separator;
    // Cleaning lowers the case and takes away tags, CDATA markers and the punctuation around a
    // word. The word "..." loses one dot at each end, so "." remains as a part.
    bool clean;
    // Zero means no limit. With a limit of 1, the 26-letter word comes back as its first 15
    // letters.
    int maxParts;
    // When true, \r\n splits the text just as the separator does. When false it stays inside the
    // part.
    bool lineBreaks;
    QStringList parts;
  } const cases[] = {
      {"Rode, fiets. (nieuw)", " ", true, 0, false, L({"rode", "fiets", "nieuw"})},
      {"a;b;;c", ";", false, 0, false, L({"a", "b", "", "c"})},
      {"a;b;", ";", false, 0, false, L({"a", "b"})},
      {"een twee drie vier vijf", " ", false, 2, false, L({"een", "twee"})},
      {"<p>Grote &nbsp;<b>TAFEL</b></p> [ >> ] ....", " ", true, 0, false, L({"grote", "tafel"})},
      {"een ... twee", " ", true, 0, false, L({"een", ".", "twee"})},  // one dot stripped from each end
      {"<![CDATA[Stoel]]>, \"mooi\"", " ", true, 0, false, L({"stoel", "mooi"})},
      {"regel1\r\nregel2", "|", false, 0, true, L({"regel1", "regel2"})},
      {"regel1\r\nregel2", "|", false, 0, false, L({"regel1\r\nregel2"})},
      {"abcdefghijklmnopqrstuvwxyz abc", " ", false, 1, false, L({"abcdefghijklmno"})},
      {"", " ", true, 0, false, QStringList()},
      {"geen scheiding", "", false, 0, false, L({"geen scheiding"})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // The fourth argument is true, so the old entry has to go. This also holds for the row with
    // empty text, which must leave an empty list behind.
    QStringList list = L({"old"});
    HtmlToPlainText(S(c.text), S(c.separator), list, true, c.clean, c.maxParts, c.lineBreaks);
    EXPECT_EQ(list, c.parts);
  }
  QStringList kept = L({"x"});
  // With the fourth argument false, the new parts go after the entries already in the list.
  HtmlToPlainText(S("a b"), S(" "), kept, false, false, 0, false);
  EXPECT_EQ(kept, L({"x", "a", "b"}));
  // Words that are cleaned away do not count: the list must reach the maximum.
  QStringList counted;
  HtmlToPlainText(S(". .. een twee drie"), S(" "), counted, true, true, 2, false);
  EXPECT_EQ(counted, L({"een", "twee"}));
  // A list that already holds enough entries still receives this call's own parts.
  QStringList appended = L({"a", "b", "c"});
  HtmlToPlainText(S(". .. een twee drie"), S(" "), appended, false, true, 2, false);
  EXPECT_EQ(appended, L({"a", "b", "c", "een", "twee"}));
}

TEST(TextHelpers, StripAndTrim) {
  // True takes one character from each end, and false takes out every occurrence, also in the
  // middle. In the single "." both ends are the same character, and the result is simply empty.
  EXPECT_EQ(Str(StripChar(S("..a.b.."), QLatin1Char('.'), true)), ".a.b.");
  EXPECT_EQ(Str(StripChar(S("..a.b.."), QLatin1Char('.'), false)), "ab");
  EXPECT_EQ(Str(StripChar(S("."), QLatin1Char('.'), true)), "");
  EXPECT_EQ(Str(StripChar(S(""), QLatin1Char('.'), true)), "");
  // Spaces alone are trimmed: the space after the tab goes, then the tab stops the trimming.
  EXPECT_EQ(Str(TrimSpaces(S("  a b \t "))), "a b \t");
  EXPECT_EQ(Str(TrimSpaces(S("    "))), "");
  // The text is kept from the first to the last occurrence of the character, both included. In
  // "xx{a}{b}yy" the last { stands before b, which leaves "{a}{".
  EXPECT_EQ(Str(TrimToChar(S("xx{a}{b}yy"), QLatin1Char('{'))), "{a}{");
  EXPECT_EQ(Str(TrimToChar(S("x|a|b|y"), QLatin1Char('|'))), "|a|b|");
  // Without the character there is nothing to trim to, so the text comes back whole.
  EXPECT_EQ(Str(TrimToChar(S("abc"), QLatin1Char('|'))), "abc");
  EXPECT_EQ(Str(RemoveSpacesAndTabs(S(" a\tb c "))), "abc");
  EXPECT_EQ(Str(RemoveLineBreaks(S("a\r\nb\nc\r"), false)), "abc");
  // The result has two spaces in front, one for \x01 and one for the opening CDATA marker, and one
  // after x for the closing marker. \x06 is kept.
  EXPECT_EQ(Str(StripControlCharsAndCData(S("\x01<![CDATA[x]]>\x06"))), "  x \x06");
  // \r\n has to be taken as one break, otherwise b would be followed or preceded by an empty line.
  EXPECT_EQ(Str(NormalizeLineBreaksToLF(S("a\r\nb\rc\nd"))), "a\nb\nc\nd");
  // The break put in here is \r, not \n.
  EXPECT_EQ(Str(SeparatorToLineBreak(S("a||b||c"), S("||"))), "a\rb\rc");
  EXPECT_EQ(Str(SeparatorToLineBreak(S("abc"), S(""))), "abc");
  // The break at the end gives no <br />, and \r\n counts as one. The next check shows that an
  // empty line in the middle does keep its own <br />.
  EXPECT_EQ(Str(LinesToHtmlBreaks(S("a\r\nb\nc\r"))), "a<br />b<br />c");
  EXPECT_EQ(Str(LinesToHtmlBreaks(S("a\n\nb"))), "a<br /><br />b");
  EXPECT_EQ(Str(LinesToHtmlBreaks(S(""))), "");
}

// Positions start at 1 so that 0 can mean "not found". Code that uses a result as a QString index
// has to subtract 1 first.
TEST(TextHelpers, PositionsCountFromOne) {
  EXPECT_EQ(PosOf(S("b"), S("abcb")), 2);
  EXPECT_EQ(PosOf(S("x"), S("abcb")), 0);
  EXPECT_EQ(PosOf(S(""), S("abc")), 0);
  EXPECT_EQ(PosFrom(S("abcb"), S("b"), 3), 4);
  // A start of zero or below searches from the first character. A start past the end, as with 5 in
  // a text of four characters, finds nothing.
  EXPECT_EQ(PosFrom(S("abcb"), S("b"), 0), 2);
  EXPECT_EQ(PosFrom(S("abcb"), S("b"), -5), 2);
  EXPECT_EQ(PosFrom(S("abcb"), S("b"), 5), 0);
  EXPECT_EQ(PosAt(S("b"), S("abcb"), 2), 2);
  // Here PosAt differs from PosFrom: a start of 0 gives 0 instead of a search from the beginning.
  // The order of the two texts is swapped as well.
  EXPECT_EQ(PosAt(S("b"), S("abcb"), 0), 0);
  EXPECT_EQ(PosAt(S("b"), S("abcb"), 4), 4);
  EXPECT_EQ(PosAt(S("b"), S("abcb"), 99), 0);
}

TEST(TextHelpers, CuttingBetweenMarkers) {
  EXPECT_EQ(Str(StripHtmlTags(S("<p>a <b>b</b></p>c"))), "a bc");
  // Everything from a < up to the next > goes, whether or not it is a real tag. The spaces on both
  // sides stay, hence two in a row, and the last < has no > and is kept.
  EXPECT_EQ(Str(StripHtmlTags(S("a < b and c > d < e"))), "a  d < e");
  EXPECT_EQ(Str(DeleteBetween(S("a[[x]b[[y]c"), S("[["), QLatin1Char(']'))), "abc");
  // Without the closing character nothing is deleted, so the rest of the text is not lost.
  EXPECT_EQ(Str(DeleteBetween(S("a[[x"), S("[["), QLatin1Char(']'))), "a[[x");
  // The fourth argument decides about the markers: false replaces what stands between them, true
  // replaces the markers too.
  EXPECT_EQ(Str(ReplaceBetween(S("{"), S("}"), S("a{x}b{yy}c"), false, S("-"))), "a{-}b{-}c");
  EXPECT_EQ(Str(ReplaceBetween(S("{"), S("}"), S("a{x}b{yy}c"), true, S("-"))), "a-b-c");
  // The replacement contains both markers. The search has to go on behind the inserted text, or it
  // would find {z} again and again.
  EXPECT_EQ(Str(ReplaceBetween(S("{"), S("}"), S("a{x}b"), true, S("{z}"))), "a{z}b") << "no endless loop";
  EXPECT_EQ(Str(ReplaceBetween(S("{"), S("}"), S("a{x"), true, S("-"))), "a{x");
  EXPECT_EQ(Str(RemoveMarkers(S("[b]"), S("[/b]"), S("a[b]x[/b]c[b]y[/b]"))), "axcy");
  // An end marker that comes before the start marker does not form a pair, so both are left in
  // place.
  EXPECT_EQ(Str(RemoveMarkers(S("[b]"), S("[/b]"), S("a[/b]x[b]c"))), "a[/b]x[b]c");
  EXPECT_EQ(Str(RemoveMarkers(S("[b]"), S("[/b]"), S("axc"))), "axc");
  // The start is given without its > so that attributes may follow. The result begins after the >
  // that closes the opening tag.
  EXPECT_EQ(Str(TextBetweenTags(S("<title"), S("</title>"), S("<head><title lang=\"nl\">Hoi</title>"))), "Hoi");
  EXPECT_EQ(Str(TextBetweenTags(S("<title"), S("</title>"), S("<title>Hoi"))), "");
  EXPECT_EQ(Str(TextBetweenTags(S("<x"), S("</x>"), S("<title>Hoi</title>"))), "");
}

TEST(TextHelpers, Splitting) {
  QStringList list;
  // The empty part after the last comma is kept, unlike in HtmlToPlainText.
  SplitOnChar(&list, S("a,b,"), QLatin1Char(','));
  EXPECT_EQ(list, L({"a", "b", ""}));
  // The list is emptied between calls so that each expectation covers the parts of one call.
  list.clear();
  SplitOnChar(&list, S(""), QLatin1Char(','));
  // Empty text gives one empty part, not an empty list.
  EXPECT_EQ(list, L({""}));
  SplitOnChar(nullptr, S("a,b"), QLatin1Char(','));  // nothing happens
  list.clear();
  // The last argument trims the spaces around each part. The empty part after the final semicolon
  // stays.
  SplitOnSemicolon(&list, S(" a ; b;"), true);
  EXPECT_EQ(list, L({"a", "b", ""}));
  list.clear();
  SplitOnSemicolon(&list, S(" a ; b"), false);
  EXPECT_EQ(list, L({" a ", " b"}));
  list.clear();
  // Four dashes are two separators with an empty part between them.
  SplitOnText(&list, S("a--b----c"), S("--"));
  EXPECT_EQ(list, L({"a", "b", "", "c"}));
  list.clear();
  SplitOnText(&list, S("a--b"), S(""));
  EXPECT_EQ(list, L({"a--b"}));

  // Parts count from 1. A number of 0 or one past the last part gives empty text, and so does the
  // empty second part of "a__c", so the result does not tell these apart.
  struct Case {
    const char* text;
    int n;
    const char* part;
  } const parts[] = {{"a_b_c_d", 3, "c"}, {"a_b_c_d", 5, ""},  {"abc", 1, "abc"},
                     {"a__c", 2, ""},     {"a_b_c_d", 4, "d"}, {"a_b", 0, ""}};
  for (const Case& c : parts) {
    SCOPED_TRACE(std::string(c.text) + " " + std::to_string(c.n));
    EXPECT_EQ(Str(NthPart(S(c.text), c.n, QLatin1Char('_'))), c.part);
  }

  // Both variables are reused without being cleared, so every call has to set both. After " 12a "
  // the row "12" must empty the rest, which still holds "a".
  QString number, rest;
  // Digits count as the number when they come first after any spaces, and the rest is trimmed. "12
  // - 3 " gives "12" and "- 3", while "a12" has no number at all.
  struct Split {
    const char* text;
    const char* number;
    const char* rest;
  } const splits[] = {
      {" 12a ", "12", "a"}, {"12", "12", ""}, {"a12", "", "a12"}, {"12 - 3 ", "12", "- 3"}, {"", "", ""}};
  for (const Split& s : splits) {
    SCOPED_TRACE(s.text);
    SplitNumberAndSuffix(S(s.text), number, rest);
    EXPECT_EQ(Str(number), s.number);
    EXPECT_EQ(Str(rest), s.rest);
  }
  list.clear();
  AddLineWithoutBreaks(list, S("a\r\nb"));
  EXPECT_EQ(list, L({"ab"}));
}

TEST(TextHelpers, Joining) {
  QString text;
  // The separator is put in only when there is text already, so the first item gets no comma in
  // front.
  AppendCommaSeparated(text, S("a"));
  AppendCommaSeparated(text, S("b"));
  EXPECT_EQ(Str(text), "a,b");
  AppendWithSpace(text, S("c"));
  AppendWithSeparator(text, S(" | "), S("d"));
  // AppendText adds no separator: "a,b c | d" becomes "a,b c | de".
  AppendText(text, S("e"));
  EXPECT_EQ(Str(text), "a,b c | de");
  QString empty;
  AppendWithSeparator(empty, S(";"), S("x"));
  EXPECT_EQ(Str(empty), "x");
  EXPECT_EQ(Str(TextOrDefault(S(""), S("d"))), "d");
  EXPECT_EQ(Str(TextOrDefault(S("t"), S("d"))), "t");
  EXPECT_EQ(Str(PadLeft(S("42"), QLatin1Char('0'), 5)), "00042");
  // The length is a minimum: six characters stay whole when five are asked for.
  EXPECT_EQ(Str(PadLeft(S("123456"), QLatin1Char('0'), 5)), "123456");
  EXPECT_EQ(Str(QuoteCsvField(S("a \"b\" c"))), "\"a \"\"b\"\" c\"");
  EXPECT_EQ(Str(QuoteCsvField(S(""))), "\"\"");
  // Any quote character: only that one is doubled inside.
  EXPECT_EQ(Str(QuoteCsvField(S("it's \"so\""), QLatin1Char('\''))), "'it''s \"so\"'");
  // Two quotes are doubled to four, and the pair around the field makes six.
  EXPECT_EQ(Str(QuoteCsvField(S("''"), QLatin1Char('\''))), "''''''");
  EXPECT_EQ(Str(QuoteCsvField(S(""), QLatin1Char('\''))), "''");
  EXPECT_EQ(Str(QuoteCsvField(S("a;b"), QLatin1Char('\''))), "'a;b'");
}

TEST(TextHelpers, Encodings) {
  // Valid text has to come through unchanged, also the emoji, which takes two QChars.
  for (const char* text : {"", "abc", "café €", "\xF0\x9F\x98\x80 emoji", "\xE4\xB8\xAD\xE6\x96\x87"}) {
    SCOPED_TRACE(text);
    EXPECT_EQ(UTF8EncodeToText(S(text)), S(text));
  }
  // A low surrogate without its high half cannot be encoded and becomes a question mark.
  EXPECT_EQ(UTF8EncodeToText(QString(QChar(0xDC00))), S("?"));

  // Each UTF-8 byte gets its own % code, so € becomes three. The emoji is two QChars but four
  // bytes, so the pair must be encoded together. The slash and the colon stay, while & = ? # + are
  // encoded.
  struct Url {
    const char* text;
    const char* encoded;
  } const urls[] = {
      {"a b", "a%20b"},
      {"é", "%C3%A9"},
      {"€", "%E2%82%AC"},
      {"AZaz09-._~/:", "AZaz09-._~/:"},
      {"a+b&c=d?e#f", "a%2Bb%26c%3Dd%3Fe%23f"},
      {"\xF0\x9F\x98\x80", "%F0%9F%98%80"},
      {"", ""},
  };
  for (const Url& u : urls) {
    SCOPED_TRACE(u.text);
    EXPECT_EQ(Str(UrlEncode(S(u.text))), u.encoded);
  }
  // This encoder takes a whole parameter string, so the characters that build it, such as & = + ?
  // and /, stay as they are. A space, #, %, control characters and non-ASCII bytes are encoded.
  struct Param {
    const char* text;
    const char* encoded;
  } const params[] = {
      {"a=1&b=x y", "a=1&b=x%20y"},
      {"naam=Jos\xC3\xA9+Co", "naam=Jos%C3%A9+Co"},
      {"p=<*#%\"[]>", "p=%3C%2A%23%25%22%5B%5D%3E"},
      {"tab\there", "tab%09here"},
      {"/path?q=1;x,y!'()$@", "/path?q=1;x,y!'()$@"},
      {"Zomer actie", "Zomer%20actie"},
      {"caf\xC3\xA9", "caf%C3%A9"},
      {"a&b=c+d/e?f", "a&b=c+d/e?f"},
      {"{x}|\\^`[]", "%7Bx%7D%7C%5C%5E%60%5B%5D"},
      {"*<>#%\"", "%2A%3C%3E%23%25%22"},
      {"del\x7F", "del%7F"},
      {"~-_.!", "~-_.!"},
  };
  for (const Param& p : params) {
    SCOPED_TRACE(p.text);
    EXPECT_EQ(Str(UrlParamsEncode(S(p.text))), p.encoded);
  }
  // The literal is split before the 5 because a hex escape takes in all the hex digits that
  // follow, and \xAC5 would be read as one.
  EXPECT_EQ(ToAsciiText(S("caf\xC3\xA9 \xE2\x82\xAC"
                          "5")),
            QByteArray("caf? ?5"));
  // One question mark stands for the whole emoji, not for each of its two QChars.
  EXPECT_EQ(ToAsciiText(S("\xF0\x9F\x98\x80!")), QByteArray("?!"));
  EXPECT_EQ(ToAsciiText(QString(QChar(0xD800))), QByteArray("?"));
  EXPECT_EQ(Str(Base64EncodeBytes(QByteArray("user:pass"))), "dXNlcjpwYXNz");
  EXPECT_EQ(Str(Base64EncodeBytes(QByteArray("ab"))), "YWI=");
  EXPECT_EQ(Str(Base64EncodeBytes(QByteArray())), "");
  // The length is given because the data contains a zero byte, at which a plain char pointer would
  // stop.
  EXPECT_EQ(Str(Base64EncodeBytes(QByteArray("\xFF\x00\x10", 3))), "/wAQ");
}

TEST(TextHelpers, ProperCase) {
  struct Case {
    const char* text;
    // When true, words such as van, de and der stay in lower case, even as the whole text. It also
    // leaves the letter after an apostrophe small: "O'neil" against "O'Neil". In both settings
    // capitals inside a word are lowered, and the d in "3de" stays small because the word starts
    // with a digit.
    bool particles;
    const char* result;
  } const cases[] = {
      {"jan van der berg", true, "Jan van der Berg"},
      {"jan van der berg", false, "Jan Van Der Berg"},
      {"o'neil", true, "O'neil"},
      {"o'neil", false, "O'Neil"},
      {"JAN DE VRIES-VAN DAM", true, "Jan de Vries-van Dam"},
      {"JAN DE VRIES-VAN DAM", false, "Jan De Vries-Van Dam"},
      {"van", true, "van"},
      {"3de straat", false, "3de Straat"},
      {"élise ÉCOLE", false, "Élise École"},
      {"", true, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(Str(ProperCase(S(c.text), c.particles)), c.result);
  }
}

TEST(TextHelpers, MakeSafeName) {
  struct Case {
    const char* text;
    char replacement;
    // Modes 0 and 1 build a name with the replacement character. Mode 2 escapes HTML characters
    // instead and leaves spaces alone.
    int mode;
    // The flags do not all point the same way: plus and dot replace their character when true,
    // slash keeps it when true. "a+b.c/d" becomes "a+b.c-d" with all three off and "a-b-c/d" with
    // all three on. Collapse turns a run of replacements into one. The Chinese character gives an
    // empty name, so a caller has to be ready for that.
    bool lower, plus, dot, collapse, slash;
    const char* result;
  } const cases[] = {
      {"Crème brûlée--Dés", '-', 0, true, false, false, true, false, "creme-brulee-des"},
      {"Crème brûlée--Dés", '_', 0, false, false, false, false, false, "Creme_brulee--Des"},
      {"a+b.c/d", '-', 0, false, false, false, false, false, "a+b.c-d"},
      {"a+b.c/d", '-', 0, false, true, true, false, true, "a-b-c/d"},
      {"--a  b--", '-', 1, false, false, false, true, false, "a-b"},
      {"Tom & Jerry's \"<b>\"", '-', 2, false, false, false, false, false,
       "Tom &amp; Jerry&#39;s &quot;&lt;b&gt;&quot;"},
      {"\xC3\x85NGSTR\xC3\x96M \xC3\xB1", '-', 0, true, false, false, true, false, "angstrom-n"},
      {"\xE4\xB8\xAD", '-', 0, false, false, false, true, false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(
        Str(MakeSafeName(S(c.text), QLatin1Char(c.replacement), c.mode, c.lower, c.plus, c.dot, c.collapse, c.slash)),
        c.result);
  }
}

TEST(TextHelpers, RandomStringDrawsFromTheAlphabet) {
  // A length of zero or less gives empty text rather than an error.
  EXPECT_EQ(RandomString(0, false), "");
  EXPECT_EQ(RandomString(-3, true), "");
  for (int length : {1, 5, 64, 1000}) {
    const QString digits = RandomString(length, true);
    EXPECT_EQ(digits.size(), length);
    for (const QChar c : digits)
      EXPECT_TRUE(c >= u'0' && c <= u'9');
    const QString mixed = RandomString(length, false);
    EXPECT_EQ(mixed.size(), length);
    // isLetterOrNumber also accepts letters from other scripts, so the limit of 128 is needed to
    // hold the result to ASCII.
    for (const QChar c : mixed)
      EXPECT_TRUE(c.unicode() < 128 && c.isLetterOrNumber());
  }
  // 4000 draws from 62 characters reach every one of them (a missing one
  // would mean a broken draw; the chance of a miss by luck is below 1e-25).
  QSet<QChar> seen;
  for (const QChar c : RandomString(4000, false))
    seen.insert(c);
  // 62 is 26 capitals, 26 small letters and 10 digits.
  EXPECT_EQ(seen.size(), 62);
  EXPECT_NE(RandomString(32, false), RandomString(32, false));
}

TEST(TextHelpers, EmailAddresses) {
  // The domain needs a dot, and none of its labels may be empty or start or end with a hyphen; two
  // hyphens inside are fine. Accented letters such as é pass before the @ but not after it, and
  // Chinese is refused. A quoted first part may hold a space or an escaped quote, but no \r, and
  // after the closing quote a dot or the @ must follow.
  struct Case {
    const char* address;
    bool valid;
  } const cases[] = {
      {"a.b@c.nl", true},
      {"a@b", false},
      {"a@-b.nl", false},
      {"\"a b\"@c.nl", true},
      {"\"a\\\"b\"@c.nl", true},
      {"jan+shop@mail.example.com", true},
      {"a@b-c.nl", true},
      {"a@b--c.nl", true},
      {"a@b-.nl", false},
      {"a@b.nl-", false},
      {"a@b.nl.", false},
      {"a..b@c.nl", false},
      {".a@c.nl", false},
      {"a.@c.nl", false},
      {"a@c..nl", false},
      {"a b@c.nl", false},
      {"@c.nl", false},
      {"a@", false},
      {"", false},
      {"j\xC3\xA9r\xC3\xB4me@c.nl", true},
      {"\xE4\xB8\xAD@c.nl", false},
      {"a@c\xC3\xA9.nl", false},
      {"\"a\"b@c.nl", false},
      {"\"a\".b@c.nl", true},
      {"\"a\rb\"@c.nl", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.address);
    EXPECT_EQ(IsValidEmailAddress(S(c.address)), c.valid);
  }
}

TEST(TextHelpers, Wildcards) {
  // A ? stands for exactly one character and a * for any number, including none. "ab?d*" fails on
  // "abd" because ? uses up the d. The last row is there for its cost: trying every way to divide
  // the long run of a's over the stars repeats a lot of work before the missing b settles it.
  struct Case {
    const char* pattern;
    const char* text;
    bool caseSensitive;
    bool matches;
  } const cases[] = {
      {"ab?d*", "abcdef", true, true},
      {"ab?d*", "abd", true, false},
      {"", "", true, true},
      {"", "a", true, false},
      {"*", "", true, true},
      {"*", "anything", true, true},
      {"a*b*c", "aXbYbZc", true, true},
      {"a*b*c", "aXbYbZ", true, false},
      {"*.jpg", "photo.JPG", false, true},
      {"*.jpg", "photo.JPG", true, false},
      {"??", "a", true, false},
      {"a**", "a", true, true},
      {"*a*a*a*a*a*b", "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.pattern) + " ~ " + c.text);
    EXPECT_EQ(MatchesWildcard(S(c.pattern), S(c.text), c.caseSensitive), c.matches);
  }
  const QStringList list = L({"apple", "Banana", "apricot", "cherry"});
  EXPECT_EQ(FindWildcardMatch(list, S("ap"), true), 2) << "the highest index that starts with the text";
  EXPECT_EQ(FindWildcardMatch(list, S("ban"), false), 1);
  // The text is matched from the start of an entry, and here the capital B makes the difference.
  EXPECT_EQ(FindWildcardMatch(list, S("ban"), true), -1);
  // Empty text fits every entry, so the last index, 3, comes back.
  EXPECT_EQ(FindWildcardMatch(list, S(""), true), 3);
  EXPECT_EQ(FindWildcardMatch(QStringList(), S("a"), true), -1);
  EXPECT_TRUE(IntInArray(3, {1, 2, 3}));
  EXPECT_FALSE(IntInArray(4, {1, 2, 3}));
  EXPECT_FALSE(IntInArray(0, {}));
}
