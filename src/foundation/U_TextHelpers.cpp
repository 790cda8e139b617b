/*
 * Cleans, converts, splits, joins and tests texts. The conversions of special characters and HTML
 * references run on pairs of parallel lists that are built on first use and then stay unchanged;
 * ReplaceFromTables applies them row by row, so the order of the rows is part of the result. The
 * splitting functions append to a list the caller owns, and the joining ones extend the caller's
 * text in place. Position functions count from 1 and use 0 for "not found", while the work inside
 * them uses Qt's indexes from 0. Apart from the constant tables the functions share no state.
 */
#include "foundation/U_TextHelpers.h"

#include <QRandomGenerator>

#include <algorithm>
#include <array>
#include <string_view>
#include <vector>

namespace brevanto {
namespace {

// ReplaceFromTables compares its rows with these two to find the line break rows it may have to
// skip.
const QString kLineFeed = QStringLiteral("\n");
const QString kCarriageReturn = QStringLiteral("\r");

// Trimming as the older files expect it: every character up to and including
// the space, at both ends.
QString TrimBlanksAndControls(const QString& text) {
  // The second loop stops at start, so a text of nothing but blanks gives an empty result. The
  // test is on the character code: "\t 12 \n" becomes "12", but a non-breaking space (U+00A0) at
  // an end stays.
  qsizetype start = 0;
  qsizetype end = text.size();
  while (start < end && text[start] <= u' ')
    ++start;
  while (end > start && text[end - 1] <= u' ')
    --end;
  return text.mid(start, end - start);
}

// Latin-1 letters and signs and their HTML 4 entity names, in the order the
// shop's files have always had them converted.
struct TEntity {
  // The name is held without the ampersand and semicolon; BuildSpecialCharsTable adds both when it
  // makes the row.
  char16_t character;
  const char* name;
};
constexpr TEntity kLatinEntities[] = {
    {u'\u00C0', "Agrave"}, {u'\u00E0', "agrave"}, {u'\u00C1', "Aacute"}, {u'\u00E1', "aacute"}, {u'\u00C2', "Acirc"},
    {u'\u00E2', "acirc"},  {u'\u00C3', "Atilde"}, {u'\u00E3', "atilde"}, {u'\u00C4', "Auml"},   {u'\u00E4', "auml"},
    {u'\u00C5', "Aring"},  {u'\u00E5', "aring"},  {u'\u00C7', "Ccedil"}, {u'\u00E7', "ccedil"}, {u'\u00C8', "Egrave"},
    {u'\u00E8', "egrave"}, {u'\u00C9', "Eacute"}, {u'\u00E9', "eacute"}, {u'\u00CA', "Ecirc"},  {u'\u00EA', "ecirc"},
    {u'\u00CB', "Euml"},   {u'\u00EB', "euml"},   {u'\u00CC', "Igrave"}, {u'\u00EC', "igrave"}, {u'\u00CD', "Iacute"},
    {u'\u00ED', "iacute"}, {u'\u00CE', "Icirc"},  {u'\u00EE', "icirc"},  {u'\u00CF', "Iuml"},   {u'\u00EF', "iuml"},
    {u'\u00B5', "micro"},  {u'\u00D1', "Ntilde"}, {u'\u00F1', "ntilde"}, {u'\u00D2', "Ograve"}, {u'\u00F2', "ograve"},
    {u'\u00D3', "Oacute"}, {u'\u00F3', "oacute"}, {u'\u00D4', "Ocirc"},  {u'\u00F4', "ocirc"},  {u'\u00D5', "Otilde"},
    {u'\u00F5', "otilde"}, {u'\u00D6', "Ouml"},   {u'\u00F6', "ouml"},   {u'\u00D8', "Oslash"}, {u'\u00F8', "oslash"},
    {u'\u00DF', "szlig"},  {u'\u00DE', "THORN"},  {u'\u00FE', "thorn"},  {u'\u00D9', "Ugrave"}, {u'\u00F9', "ugrave"},
    {u'\u00DA', "Uacute"}, {u'\u00FA', "uacute"}, {u'\u00DB', "Ucirc"},  {u'\u00FB', "ucirc"},  {u'\u00DC', "Uuml"},
    {u'\u00FC', "uuml"},   {u'\u00DD', "Yacute"}, {u'\u00FD', "yacute"}, {u'\u00FF', "yuml"},   {u'\u00A8', "uml"},
    {u'\u00AF', "macr"},   {u'\u00B4', "acute"},  {u'\u00B8', "cedil"},  {u'\u00A1', "iexcl"},  {u'\u00BF', "iquest"},
    {u'\u00B7', "middot"}, {u'\u00A6', "brvbar"}, {u'\u00AB', "laquo"},  {u'\u00BB', "raquo"},  {u'\u00B6', "para"},
    {u'\u00A7', "sect"},   {u'\u00A9', "copy"},   {u'\u00AE', "reg"},    {u'\u00B9', "sup1"},   {u'\u00B2', "sup2"},
    {u'\u00B3', "sup3"},   {u'\u00AD', "shy"},    {u'\u00D7', "times"},  {u'\u00F7', "divide"}, {u'\u00BC', "frac14"},
    {u'\u00BD', "frac12"}, {u'\u00BE', "frac34"}, {u'\u00AA', "ordf"},   {u'\u00BA', "ordm"},   {u'\u00AC', "not"},
    {u'\u00B0', "deg"},    {u'\u00B1', "plusmn"}, {u'\u00A4', "curren"}, {u'\u00A2', "cent"},   {u'\u00A3', "pound"},
    {u'\u00A5', "yen"},    {u'\u20AC', "euro"},   {u'\u2122', "trade"},
};
// Stops the build when a row is lost or added by accident; change the number together with the
// table.
static_assert(std::size(kLatinEntities) == 93);

// Builds the rows for ConvertSpecialChars. They are applied from top to bottom, each to the result
// of the rows before it, so moving a row can change what comes out. Controls and CDATA markers
// become spaces first, which lets an ampersand between two tabs match the " & " row when all
// controls are replaced.
TReplaceTable BuildSpecialCharsTable(bool replaceQuotes, bool lineBreaksToHtml) {
  TReplaceTable table;
  // Adding both sides together keeps the two lists the same length, so that an index means the
  // same row in each.
  const auto row = [&](const QString& from, const QString& to) {
    table.from << from;
    table.to << to;
  };
  const QString space = QStringLiteral(" ");
  // Controls: all of them, or with line breaks to HTML only the codes 1 to 5
  // (line feeds stay and carriage returns become breaks below).
  for (char16_t code = 1; code <= (lineBreaksToHtml ? 5 : 31); ++code)
    row(QString(QChar(code)), space);
  row(QStringLiteral("<![CDATA["), space);
  row(QStringLiteral("]]>"), space);
  // The spaces on both sides are part of the match, so the ampersand of a reference already in the
  // text, such as "&eacute;", is not encoded a second time.
  row(QStringLiteral(" & "), QStringLiteral(" &amp; "));
  row(QString(QChar(0x00A0)), QStringLiteral("&nbsp;"));
  for (const TEntity& entity : kLatinEntities)
    row(QString(QChar(entity.character)), QLatin1Char('&') + QLatin1String(entity.name) + QLatin1Char(';'));
  // From here typographic dashes, the ellipsis and curly quotes are reduced to plain ASCII instead
  // of becoming references.
  row(QString(QChar(0x2013)), QStringLiteral("-"));
  row(QString(QChar(0x2014)), QStringLiteral("-"));
  row(QString(QChar(0x2026)), QStringLiteral("..."));
  row(QString(QChar(0x201C)), QStringLiteral("\""));
  row(QString(QChar(0x201D)), QStringLiteral("\""));
  row(QString(QChar(0x2018)), QStringLiteral("'"));
  row(QString(QChar(0x2019)), QStringLiteral("'"));
  row(QString(QChar(0x0160)), QStringLiteral("&Scaron;"));
  // The number is the decimal code point: 0x017D is 381 and, two rows below, 0x017E is 382. HTML 4
  // has no named entity for these two letters, unlike the S with caron.
  row(QString(QChar(0x017D)), QStringLiteral("&#381;"));
  row(QString(QChar(0x0161)), QStringLiteral("&scaron;"));
  row(QString(QChar(0x017E)), QStringLiteral("&#382;"));
  // These rows must follow the curly quote rows, because they also catch what those produce:
  // U+201C first becomes a straight double quote and then two backticks.
  if (replaceQuotes) {
    row(QStringLiteral("'"), QStringLiteral("`"));
    row(QStringLiteral("\""), QStringLiteral("``"));
  }
  // The line feed has no row in this variant, so a CR LF pair becomes a br tag followed by the
  // line feed, while a line feed standing alone gets no tag.
  if (lineBreaksToHtml)
    row(kCarriageReturn, QStringLiteral("<br />"));
  return table;
}

// Unlike TEntity this holds the whole reference, with ampersand and semicolon, because some rows
// are numeric. The replacement is a single UTF-16 unit.
struct TReference {
  const char* reference;
  char16_t character;
};
// The references TextToHtmlEntities turns back into characters, in order; the
// four Central European letters become their plain base letters.
constexpr TReference kHtmlReferences[] = {
    {"&quot;", u'"'},        {"&nbsp;", u'\u00A0'},   {"&amp;", u'&'},         {"&Agrave;", u'\u00C0'},
    {"&agrave;", u'\u00E0'}, {"&Aacute;", u'\u00C1'}, {"&aacute;", u'\u00E1'}, {"&Acirc;", u'\u00C2'},
    {"&acirc;", u'\u00E2'},  {"&Atilde;", u'\u00C3'}, {"&atilde;", u'\u00E3'}, {"&Auml;", u'\u00C4'},
    {"&auml;", u'\u00E4'},   {"&Aring;", u'\u00C5'},  {"&aring;", u'\u00E5'},  {"&AElig;", u'\u00C6'},
    {"&aelig;", u'\u00E6'},  {"&Ccedil;", u'\u00C7'}, {"&ccedil;", u'\u00E7'}, {"&ETH;", u'\u00D0'},
    {"&eth;", u'\u00F0'},    {"&Egrave;", u'\u00C8'}, {"&egrave;", u'\u00E8'}, {"&Eacute;", u'\u00C9'},
    {"&eacute;", u'\u00E9'}, {"&Ecirc;", u'\u00CA'},  {"&ecirc;", u'\u00EA'},  {"&Euml;", u'\u00CB'},
    {"&euml;", u'\u00EB'},   {"&Igrave;", u'\u00CC'}, {"&igrave;", u'\u00EC'}, {"&Iacute;", u'\u00CD'},
    {"&iacute;", u'\u00ED'}, {"&Icirc;", u'\u00CE'},  {"&icirc;", u'\u00EE'},  {"&Iuml;", u'\u00CF'},
    {"&iuml;", u'\u00EF'},   {"&micro;", u'\u00B5'},  {"&Ntilde;", u'\u00D1'}, {"&ntilde;", u'\u00F1'},
    {"&Ograve;", u'\u00D2'}, {"&ograve;", u'\u00F2'}, {"&Oacute;", u'\u00D3'}, {"&oacute;", u'\u00F3'},
    {"&Ocirc;", u'\u00D4'},  {"&ocirc;", u'\u00F4'},  {"&Otilde;", u'\u00D5'}, {"&otilde;", u'\u00F5'},
    {"&Ouml;", u'\u00D6'},   {"&ouml;", u'\u00F6'},   {"&Oslash;", u'\u00D8'}, {"&oslash;", u'\u00F8'},
    {"&szlig;", u'\u00DF'},  {"&THORN;", u'\u00DE'},  {"&thorn;", u'\u00FE'},  {"&Ugrave;", u'\u00D9'},
    {"&ugrave;", u'\u00F9'}, {"&Uacute;", u'\u00DA'}, {"&uacute;", u'\u00FA'}, {"&Ucirc;", u'\u00DB'},
    {"&ucirc;", u'\u00FB'},  {"&Uuml;", u'\u00DC'},   {"&uuml;", u'\u00FC'},   {"&Yacute;", u'\u00DD'},
    {"&yacute;", u'\u00FD'}, {"&yuml;", u'\u00FF'},   {"&uml;", u'\u00A8'},    {"&macr;", u'\u00AF'},
    {"&acute;", u'\u00B4'},  {"&cedil;", u'\u00B8'},  {"&iexcl;", u'\u00A1'},  {"&iquest;", u'\u00BF'},
    {"&middot;", u'\u00B7'}, {"&brvbar;", u'\u00A6'}, {"&laquo;", u'\u00AB'},  {"&raquo;", u'\u00BB'},
    {"&para;", u'\u00B6'},   {"&sect;", u'\u00A7'},   {"&copy;", u'\u00A9'},   {"&reg;", u'\u00AE'},
    {"&sup1;", u'\u00B9'},   {"&sup2;", u'\u00B2'},   {"&sup3;", u'\u00B3'},   {"&shy;", u'\u00AD'},
    {"&times;", u'\u00D7'},  {"&divide;", u'\u00F7'}, {"&frac14;", u'\u00BC'}, {"&frac12;", u'\u00BD'},
    {"&frac34;", u'\u00BE'}, {"&ordf;", u'\u00AA'},   {"&ordm;", u'\u00BA'},   {"&not;", u'\u00AC'},
    {"&deg;", u'\u00B0'},    {"&plusmn;", u'\u00B1'}, {"&curren;", u'\u00A4'}, {"&cent;", u'\u00A2'},
    {"&pound;", u'\u00A3'},  {"&yen;", u'\u00A5'},    {"&fnof;", u'\u0192'},   {"&euro;", u'\u20AC'},
    {"&#92;", u'\\'},        {"&#126;", u'~'},        {"&Scaron;", u'\u0160'}, {"&#381;", u'\u017D'},
    {"&scaron;", u'\u0161'}, {"&#382;", u'\u017E'},   {"&#281;", u'e'},        {"&#380;", u'z'},
    {"&#322;", u'l'},        {"&#261;", u'a'},        {"&#039;", u'\''},
};
static_assert(std::size(kHtmlReferences) == 111);

// Keeps the order of kHtmlReferences, which matters because later rows see the output of earlier
// ones: the "&amp;" row stands near the front, so "&amp;eacute;" first becomes "&eacute;" and then
// the letter itself.
TReplaceTable BuildEntityTable(bool withAngleBrackets) {
  TReplaceTable table;
  for (const TReference& reference : kHtmlReferences) {
    table.from << QLatin1String(reference.reference);
    table.to << QString(QChar(reference.character));
  }
  // Restoring angle brackets can bring markup into being, so these two rows are there for callers
  // that ask for them.
  if (withAngleBrackets) {
    table.from << QStringLiteral("&lt;") << QStringLiteral("&gt;");
    table.to << QStringLiteral("<") << QStringLiteral(">");
  }
  return table;
}

// HtmlToPlainText looks a word up here after lower-casing the text and after CleanWord, and the
// whole word must be equal. The entity entries have no semicolon because CleanWord has taken it
// out by then.
const QStringList& StopWords() {
  static const QStringList words = {
      QStringLiteral("["),
      QStringLiteral("]"),
      QStringLiteral(">>"),
      QStringLiteral("<<"),
      QStringLiteral(".."),
      QStringLiteral("..."),
      QStringLiteral("...."),
      QStringLiteral("....."),
      QStringLiteral("&euro"),
      QStringLiteral("&nbsp"),
      QStringLiteral("&eacute&eacuten"),
      QStringLiteral("&eacute"),
      QStringLiteral("&eacuten"),
      QStringLiteral("&oacutef"),
      QStringLiteral("<!-"),
      QStringLiteral("->"),
  };
  return words;
}

// A word of a text that is to be found by searching: stray punctuation at its
// ends and brackets and quotes inside removed.
QString CleanWord(QString word) {
  // One pass over the list, taking at most one of each character from each end: " hello," loses
  // the blank and then the comma, while "hello.." keeps one dot. The order of the characters
  // matters, since a character is not tried again after a later one has been removed.
  for (const char c : {'.', ' ', '!', ',', '-', '?', ':'})
    word = StripChar(word, QLatin1Char(c), true);
  // These go wherever they stand in the word, and after the ends were stripped; punctuation that
  // was hidden behind a bracket therefore stays, so "(yes!)" becomes "yes!".
  static const QString removed = QStringLiteral("();{}'\"\r\n\t");
  word.removeIf([](QChar c) { return removed.contains(c); });
  return word;
}

// Works on the UTF-8 bytes, not on characters, so one character may give several groups: U+00E9 is
// the bytes C3 A9 and becomes "%C3%A9". The keep function must accept ASCII bytes alone, because a
// kept byte is appended as one Latin-1 character and part of a longer sequence would turn into a
// wrong letter.
QString PercentEncoded(const QString& text, bool (*keep)(char)) {
  static const char hex[] = "0123456789ABCDEF";
  const QByteArray utf8 = text.toUtf8();
  QString result;
  result.reserve(utf8.size());
  for (const char byte : utf8) {
    if (keep(byte)) {
      result += QLatin1Char(byte);
    } else {
      // A plain char may be signed; without this cast a byte from 0x80 up could be negative, and
      // the shifted value would index outside the hex digits.
      const auto b = static_cast<unsigned char>(byte);
      result += QLatin1Char('%');
      result += QLatin1Char(hex[b >> 4]);
      result += QLatin1Char(hex[b & 0x0F]);
    }
  }
  return result;
}

// Compares codes instead of asking QChar, because accented letters and digits of other scripts
// must not pass here: URLs, safe names and mail domains rely on it.
bool IsAsciiLetterOrDigit(char16_t c) {
  return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}

// Gives the base letter, or 0 when the table has none; MakeSafeName uses that 0 as "no match". One
// unit is replaced by one unit, so the ae ligature becomes a single "e".
char16_t FoldedLetter(char16_t c) {
  struct TFold {
    char16_t from;
    char16_t to;
  };
  static constexpr TFold folds[] = {
      {u'\u00C7', u'C'}, {u'\u00FC', u'u'}, {u'\u00E9', u'e'}, {u'\u00E2', u'a'}, {u'\u00E4', u'a'}, {u'\u00E0', u'a'},
      {u'\u00E5', u'a'}, {u'\u00E7', u'c'}, {u'\u00EA', u'e'}, {u'\u00EB', u'e'}, {u'\u00E8', u'e'}, {u'\u00EF', u'i'},
      {u'\u00EE', u'i'}, {u'\u00EC', u'i'}, {u'\u00C4', u'A'}, {u'\u00C5', u'A'}, {u'\u00C9', u'E'}, {u'\u00E6', u'e'},
      {u'\u00C6', u'E'}, {u'\u00F4', u'o'}, {u'\u00F6', u'o'}, {u'\u00F2', u'o'}, {u'\u00FB', u'u'}, {u'\u00F9', u'u'},
      {u'\u00FF', u'y'}, {u'\u00D6', u'O'}, {u'\u00DC', u'U'}, {u'\u00E1', u'a'}, {u'\u00ED', u'i'}, {u'\u00F3', u'o'},
      {u'\u00FA', u'u'}, {u'\u00F1', u'n'}, {u'\u00D1', u'N'},
  };
  for (const TFold& fold : folds) {
    if (fold.from == c)
      return fold.to;
  }
  return 0;
}

}  // namespace

// --- replacing ------------------------------------------------------------------------

QString ReplaceString(const QString& source, const QString& oldText, const QString& newText, bool caseSensitive,
                      bool replaceAll) {
  // QString::replace with an empty search text would insert the new text around every character,
  // so such a call gives the source back.
  if (oldText.isEmpty())
    return source;
  const Qt::CaseSensitivity sensitivity = caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive;
  QString result = source;
  if (replaceAll)
    return result.replace(oldText, newText, sensitivity);
  const qsizetype at = result.indexOf(oldText, 0, sensitivity);
  if (at >= 0)
    result.replace(at, oldText.size(), newText);
  return result;
}

// Without flags this replaces the first match only and respects case, since IgnoreCase is turned
// round into the caseSensitive argument.
QString StringReplaceFast(const QString& source, const QString& oldText, const QString& newText, TReplaceFlags flags) {
  return ReplaceString(source, oldText, newText, !flags.testFlag(TReplaceFlag::IgnoreCase),
                       flags.testFlag(TReplaceFlag::ReplaceAll));
}

QString ReplaceFromTables(const QString& source, const QStringList& from, const QStringList& to, bool throughUtf8,
                          bool skipLineBreakRows) {
  // Each row works on the result of the rows before it, so a replacement can itself be changed by
  // a later row.
  QString result = source;
  // Most rows find nothing, and the shop's files run every text of the
  // catalogue through the long tables, so rows are skipped cheaply: a row of
  // one non-ASCII character is looked up in a map of the characters the text
  // holds (kept until a replacement brings in a non-ASCII character), any
  // other row is searched for before it is replaced.
  std::vector<bool> present;
  const auto anyNonAscii = [](const QString& text) {
    return std::any_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() >= 0x80; });
  };
  for (qsizetype i = 0; i < from.size(); ++i) {
    const QString& old = from[i];
    // Empty search texts are passed over because QString::replace would match them between all
    // characters. The line break rows are skipped here so that one table serves callers with and
    // without line breaks to keep.
    if (old.isEmpty() || (skipLineBreakRows && (old == kLineFeed || old == kCarriageReturn)))
      continue;
    if (old.size() == 1 && old[0].unicode() >= 0x80) {
      // An empty vector means the map has to be built, either for the first time or after it was
      // cleared below. It has one entry for each possible UTF-16 unit, so any character can be
      // used as an index without a range check.
      if (present.empty()) {
        present.assign(0x10000, false);
        for (const QChar c : result)
          present[c.unicode()] = true;
      }
      if (!present[old[0].unicode()])
        continue;
    } else if (!result.contains(old)) {
      continue;
    }
    // When the second list is shorter, the rows without a partner delete what they find.
    const QString replacement = i < to.size() ? to[i] : QString();
    result.replace(old, replacement);
    // An ASCII replacement cannot make the map miss anything, because the map is asked about
    // non-ASCII characters alone. Characters that were replaced stay marked as present, which
    // costs a needless search but gives no wrong result; a new character that was not marked would
    // be skipped wrongly, hence the clearing.
    if (anyNonAscii(replacement))
      present.clear();
  }
  return throughUtf8 ? UTF8EncodeToText(result) : result;
}

// The four variants are built together on the first call and live until the program ends, so the
// reference stays valid. Their order must match the index below: quotes count 1 and line breaks
// count 2, so both together pick table 3.
const TReplaceTable& SpecialCharsTable(bool replaceQuotes, bool lineBreaksToHtml) {
  static const std::array<TReplaceTable, 4> tables = {
      BuildSpecialCharsTable(false, false), BuildSpecialCharsTable(true, false), BuildSpecialCharsTable(false, true),
      BuildSpecialCharsTable(true, true)};
  return tables[(replaceQuotes ? 1 : 0) + (lineBreaksToHtml ? 2 : 0)];
}

// The wish to keep line breaks counts only when they are not turned into HTML, because the
// carriage return row is the one that makes the br tags. With kept line breaks, codes 10 and 13
// stay while other controls, such as the tab, still become spaces.
QString ConvertSpecialChars(const QString& source, bool replaceQuotes, bool lineBreaksToHtml, bool keepLineBreaks) {
  const TReplaceTable& table = SpecialCharsTable(replaceQuotes, lineBreaksToHtml);
  return ReplaceFromTables(source, table.from, table.to, true, keepLineBreaks && !lineBreaksToHtml);
}

// Mode 2 adds the two angle bracket rows; any other value gets the plain table.
const TReplaceTable& HtmlEntityTable(int mode) {
  static const TReplaceTable plain = BuildEntityTable(false);
  static const TReplaceTable withAngleBrackets = BuildEntityTable(true);
  return mode == 2 ? withAngleBrackets : plain;
}

QString TextToHtmlEntities(const QString& text, int mode) {
  // Every row of both tables holds an ampersand and a semicolon, so a text lacking either cannot
  // match and is spared the walk through more than a hundred rows.
  if (!text.contains(QLatin1Char('&')) || !text.contains(QLatin1Char(';')))
    return text;
  const TReplaceTable& table = HtmlEntityTable(mode);
  return ReplaceFromTables(text, table.from, table.to, false, false);
}

// Nothing is put in place of the breaks, so the last word of a line and the first of the next are
// joined: "a\r\nb" becomes "ab".
QString RemoveLineBreaks(const QString& text, bool throughUtf8) {
  QString result = text;
  result.remove(QLatin1Char('\n')).remove(QLatin1Char('\r'));
  return throughUtf8 ? UTF8EncodeToText(result) : result;
}

QString StripControlCharsAndCData(const QString& text) {
  // Built once, on the first call. The second loop makes as many spaces as there are search texts;
  // without them ReplaceFromTables would delete the matches and join the words beside them. Tabs
  // and line breaks have no row and stay.
  static const TReplaceTable table = [] {
    TReplaceTable t;
    for (char16_t code = 1; code <= 5; ++code)
      t.from << QString(QChar(code));
    t.from << QStringLiteral("<![CDATA[") << QStringLiteral("]]>");
    for (qsizetype i = 0; i < t.from.size(); ++i)
      t.to << QStringLiteral(" ");
    return t;
  }();
  return ReplaceFromTables(text, table.from, table.to, true, false);
}

// Blanks inside the text go as well as those at its ends; line breaks and non-breaking spaces
// stay.
QString RemoveSpacesAndTabs(const QString& text) {
  QString result = text;
  return result.remove(QLatin1Char(' ')).remove(QLatin1Char('\t'));
}

// The pairs have to go first; if single carriage returns were replaced before them, each CR LF
// would end up as two line feeds. "a\r\nb\rc" becomes "a\nb\nc".
QString NormalizeLineBreaksToLF(const QString& text) {
  QString result = text;
  return result.replace(QLatin1String("\r\n"), kLineFeed).replace(QLatin1Char('\r'), QLatin1Char('\n'));
}

// The break put in is a single carriage return, not a line feed. An empty separator leaves the
// text alone, as it would otherwise match between all characters.
QString SeparatorToLineBreak(const QString& text, const QString& separator) {
  if (separator.isEmpty())
    return text;
  QString result = text;
  return result.replace(separator, kCarriageReturn);
}

QString LinesToHtmlBreaks(const QString& text) {
  // Lines end at CR LF, LF or CR; a final line break opens no empty line.
  QStringList lines = NormalizeLineBreaksToLF(text).split(QLatin1Char('\n'));
  // Drops one empty last line and no more: "a\nb\n" gives two lines with one br tag between them,
  // while "a\n\n" still ends with a br tag.
  if (!lines.isEmpty() && lines.last().isEmpty())
    lines.removeLast();
  return lines.join(QLatin1String("<br />"));
}

// --- searching and cutting ------------------------------------------------------------------

qsizetype PosOf(const QString& subText, const QString& text) {
  // Note the argument order: here and in PosAt the text looked for comes first, in PosFrom it
  // comes second.
  return PosAt(subText, text, 1);
}

// An offset below 2 means the start of the text; PosAt by itself would answer 0 for an offset
// below 1.
qsizetype PosFrom(const QString& text, const QString& subText, qsizetype offset) {
  return PosAt(subText, text, offset < 2 ? 1 : offset);
}

// Both the offset and the result count from 1, and adding 1 turns indexOf's -1 into 0. PosAt("b",
// "abcb", 3) searches from index 2, finds index 3 and returns 4. An empty text gives 0, because
// offset 1 already lies beyond its end.
qsizetype PosAt(const QString& subText, const QString& text, qsizetype offset) {
  if (subText.isEmpty() || offset < 1 || offset > text.size())
    return 0;
  return text.indexOf(subText, offset - 1) + 1;
}

// At the ends at most one character is taken from each side, so "--a--" with "-" becomes "-a-". A
// text that is just the character is empty after the first step, and the second then finds
// nothing.
QString StripChar(const QString& text, QChar character, bool onlyAtEnds) {
  QString result = text;
  if (!onlyAtEnds)
    return result.remove(character);
  if (result.startsWith(character))
    result.remove(0, 1);
  if (result.endsWith(character))
    result.chop(1);
  return result;
}

// Takes the plain space alone; tabs and line breaks at the ends stay, unlike in
// TrimBlanksAndControls.
QString TrimSpaces(const QString& text) {
  qsizetype start = 0;
  qsizetype end = text.size();
  while (start < end && text[start] == u' ')
    ++start;
  while (end > start && text[end - 1] == u' ')
    --end;
  return text.mid(start, end - start);
}

// Keeps the text from the first to the last occurrence, both included: "xx|a|b|yy" with "|"
// becomes "|a|b|". With one occurrence just that character is left, and with none the text comes
// back unchanged.
QString TrimToChar(const QString& text, QChar character) {
  const qsizetype first = text.indexOf(character);
  if (first < 0)
    return text;
  const qsizetype last = text.lastIndexOf(character);
  return text.mid(first, last - first + 1);
}

// A tag runs to the next closing angle bracket, with no regard for quotes in attributes; an
// opening bracket without a closing one after it stays in the text.
QString StripHtmlTags(const QString& text) {
  return DeleteBetween(text, QStringLiteral("<"), QLatin1Char('>'));
}

QString DeleteBetween(const QString& text, const QString& opening, QChar closing) {
  if (opening.isEmpty())
    return text;
  QString result = text;
  // Each round searches from the start again, so an opening marker that arises when the two sides
  // of a cut join is found too. The loop ends because every round shortens the text, or because a
  // marker is missing.
  for (;;) {
    const qsizetype start = result.indexOf(opening);
    if (start < 0)
      break;
    const qsizetype end = result.indexOf(closing, start + opening.size());
    if (end < 0)
      break;
    result.remove(start, end - start + 1);
  }
  return result;
}

QString ReplaceBetween(const QString& opening, const QString& closing, const QString& text, bool withMarkers,
                       const QString& replacement) {
  if (opening.isEmpty() || closing.isEmpty())
    return text;
  // With "[" and "]" as markers and "x" put in, "a[b]c" becomes "axc" when the markers are
  // replaced too and "a[x]c" when they are kept. An opening marker without a closing one after it
  // ends the work, and the rest stays as it is.
  QString result = text;
  qsizetype from = 0;
  for (;;) {
    const qsizetype start = result.indexOf(opening, from);
    if (start < 0)
      break;
    const qsizetype inner = start + opening.size();
    const qsizetype end = result.indexOf(closing, inner);
    if (end < 0)
      break;
    const qsizetype cutStart = withMarkers ? start : inner;
    const qsizetype cutEnd = withMarkers ? end + closing.size() : end;
    result.replace(cutStart, cutEnd - cutStart, replacement);
    // Carry on after what was put in, so that a replacement holding a marker
    // is not taken apart again.
    from = cutStart + replacement.size() + (withMarkers ? 0 : closing.size());
  }
  return result;
}

QString RemoveMarkers(const QString& opening, const QString& closing, const QString& text) {
  if (opening.isEmpty() || closing.isEmpty())
    return text;
  QString result = text;
  // Removes the first opening and the first closing marker together, and keeps the text between
  // them. It stops when either is missing or when the closing one does not come after the whole
  // opening one, so a closing marker in front leaves the remaining markers in place.
  for (;;) {
    const qsizetype start = result.indexOf(opening);
    const qsizetype end = result.indexOf(closing);
    if (start < 0 || end < 0 || end < start + opening.size())
      break;
    // The closing marker goes first because it lies further on; removing the opening one before it
    // would shift the position held in end.
    result.remove(end, closing.size());
    result.remove(start, opening.size());
  }
  return result;
}

QString TextBetweenTags(const QString& openingTag, const QString& closingTag, const QString& text) {
  if (openingTag.isEmpty() || closingTag.isEmpty())
    return QString();
  const qsizetype start = text.indexOf(openingTag);
  if (start < 0)
    return QString();
  // The content starts after the next ">" counted from the opening tag, so that tag can be given
  // without its bracket, as "<a", and may carry attributes in the text. The result is empty when a
  // part is not found, which looks the same as an element without content.
  const qsizetype close = text.indexOf(QLatin1Char('>'), start);
  if (close < 0)
    return QString();
  const qsizetype end = text.indexOf(closingTag, close + 1);
  if (end < 0)
    return QString();
  return text.mid(close + 1, end - close - 1);
}

void SplitNumberAndSuffix(const QString& text, QString& number, QString& rest) {
  // Works on a copy, so the caller may pass the same variable as text and as one of the results. "
  // 12 bis " gives "12" and "bis"; a text that does not start with an ASCII digit gives an empty
  // number and goes whole into the rest.
  const QString trimmed = TrimBlanksAndControls(text);
  qsizetype digits = 0;
  while (digits < trimmed.size() && trimmed[digits] >= u'0' && trimmed[digits] <= u'9')
    ++digits;
  number = TrimBlanksAndControls(trimmed.left(digits));
  rest = TrimBlanksAndControls(trimmed.mid(digits));
}

// --- splitting ------------------------------------------------------------------------

void SplitOnChar(QStringList* list, const QString& text, QChar character) {
  // Adds to what the list already holds. Empty parts are kept, so an empty text adds one empty
  // entry.
  if (list != nullptr)
    list->append(text.split(character));
}

void SplitOnSemicolon(QStringList* list, const QString& text, bool trim) {
  if (list == nullptr)
    return;
  // A semicolon at the end yields an empty last part: "a; b;" with trimming adds "a", "b" and an
  // empty text.
  for (const QString& part : text.split(QLatin1Char(';')))
    list->append(trim ? TrimBlanksAndControls(part) : part);
}

void SplitOnText(QStringList* list, const QString& text, const QString& separator) {
  if (list == nullptr)
    return;
  // Qt would split at an empty separator into single characters; here the text is added whole
  // instead.
  if (separator.isEmpty())
    list->append(text);
  else
    list->append(text.split(separator));
}

// Parts count from 1 and no list is built: the loop skips n - 1 separators and the part runs to
// the next one or to the end. NthPart("a;b;c", 2, ';') is "b". A part that does not exist gives an
// empty text, just as an empty part does.
QString NthPart(const QString& text, int n, QChar character) {
  if (n < 1)
    return QString();
  qsizetype start = 0;
  for (int part = 1; part < n; ++part) {
    const qsizetype next = text.indexOf(character, start);
    if (next < 0)
      return QString();
    start = next + 1;
  }
  const qsizetype end = text.indexOf(character, start);
  return text.mid(start, end < 0 ? -1 : end - start);
}

void HtmlToPlainText(const QString& text, const QString& separator, QStringList& list, bool clearList, bool cleanWords,
                     int maxParts, bool lineBreaksToSeparator) {
  if (clearList)
    list.clear();
  QString work = text;
  // Allows 15 characters for each wanted part, so 10 parts look at no more than the first 150. The
  // cut comes before the markup is removed, so tags use up part of that length. The cast makes the
  // product qsizetype, which a large maxParts would otherwise overflow as an int.
  if (maxParts > 0 && work.size() > 15 * qsizetype(maxParts))
    work.truncate(15 * qsizetype(maxParts));
  if (lineBreaksToSeparator)
    work.replace(QLatin1String("\r\n"), separator);
  if (cleanWords && !work.isEmpty()) {
    work = TrimBlanksAndControls(work).toLower();
    // The marker is written in lower case because the text has just been lower-cased. It must go
    // before the tags are stripped: it starts with "<", so StripHtmlTags would delete everything
    // from there to the next ">" and lose the words inside.
    work.remove(QLatin1String("<![cdata[")).remove(QLatin1String("]]>"));
    work = StripHtmlTags(work);
    // Done before the text is cut, so that with a space as separator a non-breaking space parts
    // two words as well.
    work.replace(QLatin1String("&nbsp;"), QLatin1String(" "));
  }
  // Counts the parts this call really added: a cut whose word is cleaned away adds nothing.
  int added = 0;
  // Without cleaning a part is added as it stands, even when empty. With cleaning, empty results
  // and stop words are dropped and do not count towards maxParts.
  const auto add = [&](const QString& part) {
    if (!cleanWords) {
      list.append(part);
      ++added;
      return;
    }
    const QString word = CleanWord(part);
    if (!word.isEmpty() && !StopWords().contains(word)) {
      list.append(word);
      ++added;
    }
  };
  qsizetype from = 0;
  if (!separator.isEmpty()) {
    for (qsizetype at = work.indexOf(separator); at >= 0; at = work.indexOf(separator, from)) {
      add(work.mid(from, at - from));
      from = at + separator.size();
      if (maxParts > 0 && added >= maxParts && list.size() >= maxParts)
        return;  // enough parts: the rest of the text is dropped
    }
  }
  // The rest after the last separator, or the whole text when the separator is empty. A text that
  // ends with the separator adds no empty last part, unlike the Split functions.
  if (from < work.size())
    add(work.mid(from));
}

void AddLineWithoutBreaks(QStringList& list, const QString& text) {
  list.append(RemoveLineBreaks(text, false));
}

// --- joining -------------------------------------------------------------------------------

void AppendCommaSeparated(QString& text, const QString& item) {
  AppendWithSeparator(text, QStringLiteral(","), item);
}

// The separator depends on the text so far and not on the item, so adding an empty item to "a"
// with a comma gives "a,".
void AppendWithSeparator(QString& text, const QString& separator, const QString& item) {
  if (!text.isEmpty())
    text += separator;
  text += item;
}

void AppendWithSpace(QString& text, const QString& item) {
  AppendWithSeparator(text, QStringLiteral(" "), item);
}

void AppendText(QString& text, const QString& item) {
  text += item;
}

QString TextOrDefault(const QString& text, const QString& defaultText) {
  return text.isEmpty() ? defaultText : text;
}

QString PadLeft(const QString& text, QChar character, int length) {
  // Also keeps the count below from being negative: a text that is already long enough comes back
  // uncut. PadLeft("7", '0', 3) gives "007".
  if (text.size() >= length)
    return text;
  return QString(length - text.size(), character) + text;
}

// --- converting ------------------------------------------------------------------------------

QString UTF8EncodeToText(const QString& text) {
  // Encodes and decodes again, so ordinary text comes back as it went in; what UTF-8 cannot carry,
  // such as half of a surrogate pair, does not survive.
  return QString::fromUtf8(text.toUtf8());
}

QString UrlParamsEncode(const QString& text) {
  // For a text that is already built as parameters: "&", "=", "?" and "/" stay, so "a b&c" becomes
  // "a%20b&c". The percent sign is encoded, so a text that was encoded before gets encoded twice.
  return PercentEncoded(text, [](char byte) {
    const auto b = static_cast<unsigned char>(byte);
    // DEL (127) goes encoded as well: no URL may carry it raw.
    return b >= 0x21 && b <= 0x7E && std::string_view("*#%<>\"[]{}|\\^`").find(byte) == std::string_view::npos;
  });
}

QString UrlEncode(const QString& text) {
  // Stricter than UrlParamsEncode, as the signs that divide parameters are encoded too, while
  // those of a path stay: "a/b?c=d" becomes "a/b%3Fc%3Dd".
  return PercentEncoded(text, [](char byte) {
    return IsAsciiLetterOrDigit(static_cast<unsigned char>(byte)) ||
           std::string_view("-./:_~").find(byte) != std::string_view::npos;
  });
}

QByteArray ToAsciiText(const QString& text) {
  QByteArray result;
  result.reserve(text.size());
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text[i];
    if (c.unicode() < 128) {
      result += static_cast<char>(c.unicode());
    } else {
      result += '?';
      // Characters outside the basic plane take two UTF-16 units; stepping over the second avoids
      // a second question mark. Half a pair standing alone still gives one.
      if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
        ++i;  // one character, one "?"
    }
  }
  return result;
}

QString QuoteCsvField(const QString& text) {
  return QuoteCsvField(text, QLatin1Char('"'));
}

// Quotes inside the field are doubled, the usual CSV way to tell them from the closing one, and
// the field is quoted even when it would not need it.
QString QuoteCsvField(const QString& text, QChar quote) {
  QString inner = text;
  return quote + inner.replace(quote, QString(2, quote)) + quote;
}

QString Base64EncodeBytes(const QByteArray& bytes) {
  return QString::fromLatin1(bytes.toBase64());
}

QString ProperCase(const QString& text, bool keepParticles) {
  static const QStringList particles = {QStringLiteral("de"),  QStringLiteral("der"),  QStringLiteral("het"),
                                        QStringLiteral("te"),  QStringLiteral("ten"),  QStringLiteral("ter"),
                                        QStringLiteral("uit"), QStringLiteral("uijt"), QStringLiteral("van")};
  // Everything is lower-cased first, so capitals inside a word are lost; after that just the first
  // character of a word is raised.
  QString result = text.toLower();
  bool inWord = false;
  for (qsizetype i = 0; i < result.size(); ++i) {
    const QChar c = result[i];
    if (!c.isLetterOrNumber()) {
      // With particles kept, an apostrophe counts as the start of a word, so the letter after it
      // stays small: "van 't hof" becomes "van 't Hof". Without them it ends a word like other
      // signs, which gives "Van 'T Hof".
      inWord = keepParticles && c == u'\'';
      continue;
    }
    if (!inWord) {
      bool particle = false;
      if (keepParticles) {
        // The word compared with the particles runs to the next space, not to the next sign, so
        // "van-dam" is not taken for the particle "van" and becomes "Van-Dam".
        const qsizetype space = result.indexOf(QLatin1Char(' '), i);
        particle = particles.contains(result.mid(i, space < 0 ? -1 : space - i), Qt::CaseInsensitive);
      }
      if (!particle)
        result[i] = c.toUpper();
      inWord = true;
    }
  }
  return result;
}

QString MakeSafeName(const QString& text, QChar replacement, int mode, bool lowerCase, bool replacePlus,
                     bool replaceDot, bool collapseDashes, bool allowSlash) {
  QString result;
  // Mode 2 escapes the text for HTML instead of cleaning it, and the replacement character and the
  // plus, dot and slash options have no effect there. Dash collapsing and lower case apply in both
  // modes.
  if (mode == 2) {
    result = text;
    // An ampersand is escaped where a space follows it, which leaves references already in the
    // text, such as "&eacute;", as they are.
    result.replace(QLatin1String("& "), QLatin1String("&amp; "))
        .replace(QLatin1Char('"'), QLatin1String("&quot;"))
        .replace(QLatin1Char('\''), QLatin1String("&#39;"))
        .replace(QLatin1Char('<'), QLatin1String("&lt;"))
        .replace(QLatin1Char('>'), QLatin1String("&gt;"));
  } else {
    result.reserve(text.size());
    for (const QChar c : text) {
      const char16_t u = c.unicode();
      if (IsAsciiLetterOrDigit(u) || u == u'-' || u == u'_' || (u == u'/' && allowSlash) ||
          (u == u'+' && !replacePlus) || (u == u'.' && !replaceDot))
        result += c;
      else if (const char16_t folded = FoldedLetter(u))
        result += QChar(folded);
      else
        result += replacement;
    }
  }
  if (collapseDashes) {
    // Repeated because one pass can leave pairs behind: "----" first becomes "--" and then "-".
    // Dashes from the text itself are collapsed along with those put in as replacement.
    while (result.contains(QLatin1String("--")))
      result.replace(QLatin1String("--"), QLatin1String("-"));
    while (result.startsWith(QLatin1Char('-')))
      result.remove(0, 1);
    while (result.endsWith(QLatin1Char('-')))
      result.chop(1);
  }
  return lowerCase ? result.toLower() : result;
}

QString RandomString(int length, bool digitsOnly) {
  static const QString digits = QStringLiteral("1234567890");
  static const QString lettersAndDigits =
      QStringLiteral("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ1234567890");
  if (length < 1)
    return QString();
  const QString& alphabet = digitsOnly ? digits : lettersAndDigits;
  // With 10 digits the limit is 250 and with 62 characters it is 248. Without it the byte values
  // 250 to 255 would give the first six digits an extra chance.
  const auto size = static_cast<quint32>(alphabet.size());
  // Rejection sampling keeps every character equally likely: only values
  // below the largest multiple of the alphabet's size are used.
  const quint32 limit = 256 - 256 % size;
  QRandomGenerator* source = QRandomGenerator::system();  // the operating system's secure source
  QString result;
  result.reserve(length);
  while (result.size() < length) {
    // Fetches 64 random bytes at a time, and each word is used up byte by byte from its low end.
    // The outer loop fetches more when rejected bytes leave the result too short.
    quint32 words[16];
    source->fillRange(words);
    for (quint32 word : words) {
      for (int byte = 0; byte < 4 && result.size() < length; ++byte, word >>= 8) {
        const quint32 value = word & 0xFF;
        if (value < limit)
          result += alphabet[value % size];
      }
    }
  }
  return result;
}

// --- testing ---------------------------------------------------------------------------------

bool IsValidEmailAddress(const QString& address) {
  // Reads the address once from left to right. The part before the "@" is made of atoms or quoted
  // texts joined by dots, the part after it of labels joined by dots. A character that does not
  // fit the current state ends the test with false.
  enum class TState { start, atom, quoted, quotedEscape, afterQuote, afterDot, afterAt, label, afterHyphen };
  const auto isAtom = [](char16_t c) {
    // Codes 128 to 255 count as ordinary characters before the "@", but not in the domain. The
    // test below 128 comes before the cast to char, so that a higher code cannot be cut down to
    // one of the listed signs.
    return IsAsciiLetterOrDigit(c) || (c >= 128 && c <= 255) ||
           (c < 128 && std::string_view("!#$%&'*+-=?^_{|}~`").find(static_cast<char>(c)) != std::string_view::npos);
  };
  TState state = TState::start;
  // Counts the dots after the "@"; those in the part before it are not counted.
  int dots = 0;
  for (const QChar ch : address) {
    const char16_t c = ch.unicode();
    bool taken = true;
    switch (state) {
      case TState::start:
      case TState::afterDot:
        if (isAtom(c))
          state = TState::atom;
        else if (c == u'"')
          state = TState::quoted;
        else
          taken = false;
        break;
      case TState::atom:
        if (c == u'@')
          state = TState::afterAt;
        else if (c == u'.')
          state = TState::afterDot;
        else if (!isAtom(c))
          taken = false;
        break;
      case TState::quoted:
        if (c == u'"')
          state = TState::afterQuote;
        else if (c == u'\\')
          state = TState::quotedEscape;
        else if (c > 255 || c == u'\r')
          taken = false;
        break;
      case TState::quotedEscape:
        // After a backslash any character is taken, even a quote, which then does not end the
        // quoted part.
        state = TState::quoted;
        break;
      case TState::afterQuote:
        if (c == u'@')
          state = TState::afterAt;
        else if (c == u'.')
          state = TState::afterDot;
        else
          taken = false;
        break;
      case TState::afterAt:
        // Also reached after each dot in the domain, so a label must begin with a letter or digit
        // and cannot be empty.
        if (IsAsciiLetterOrDigit(c))
          state = TState::label;
        else
          taken = false;
        break;
      case TState::label:
        if (c == u'.') {
          state = TState::afterAt;
          ++dots;
        } else if (c == u'-') {
          state = TState::afterHyphen;
        } else if (!IsAsciiLetterOrDigit(c)) {
          taken = false;
        }
        break;
      case TState::afterHyphen:
        // Hyphens may follow each other, but a letter or digit must come before the next dot or
        // the end, so "a@b-.nl" is refused.
        if (IsAsciiLetterOrDigit(c))
          state = TState::label;
        else if (c != u'-')
          taken = false;
        break;
    }
    if (!taken)
      return false;
  }
  return state == TState::label && dots >= 1;
}

bool MatchesWildcard(const QString& pattern, const QString& text, bool caseSensitive) {
  const QString p = caseSensitive ? pattern : pattern.toUpper();
  const QString t = caseSensitive ? text : text.toUpper();
  // Walk both; on a mismatch go back to the last "*" and let it take one
  // character more. Linear in practice, never exponential.
  qsizetype pi = 0, ti = 0, star = -1, mark = 0;
  while (ti < t.size()) {
    // The "*" is kept out of the comparison of equal characters; otherwise a "*" in the text would
    // use up the one in the pattern as a plain character.
    if (pi < p.size() && (p[pi] == u'?' || (p[pi] != u'*' && p[pi] == t[ti]))) {
      ++pi;
      ++ti;
    } else if (pi < p.size() && p[pi] == u'*') {
      // Lets the "*" match nothing at first and remembers where to resume. For "a*c" and "abcc" it
      // then takes "b", matches the first "c", finds text left over, goes back to take that "c"
      // too and ends on the last one.
      star = pi++;
      mark = ti;
    } else if (star >= 0) {
      pi = star + 1;
      ti = ++mark;
    } else {
      return false;
    }
  }
  // The text is used up here, so what is left of the pattern may consist of "*" alone, as these
  // can match nothing: "ab**" fits "ab".
  while (pi < p.size() && p[pi] == u'*')
    ++pi;
  return pi == p.size();
}

int FindWildcardMatch(const QStringList& list, const QString& text, bool caseSensitive) {
  // The added "*" makes this a search for entries that begin with the text, and wildcards in the
  // text itself keep working. An empty text fits every entry.
  const QString pattern = text + QLatin1Char('*');
  // Runs from the end, so the last fitting entry wins: in "ab", "abc", "x" the text "ab" gives 1.
  for (qsizetype i = list.size() - 1; i >= 0; --i) {
    if (MatchesWildcard(pattern, list[i], caseSensitive))
      return static_cast<int>(i);
  }
  return -1;
}

bool IntInArray(int value, const QList<int>& values) {
  return values.contains(value);
}

}  // namespace brevanto
