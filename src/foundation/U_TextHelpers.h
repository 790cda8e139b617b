#pragma once
// The program's own routines for searching, cutting, joining, replacing and
// converting texts. Texts are QStrings (16-bit characters); positions count
// from 1 and "not found" is 0, whatever Qt counts inside. None of them throws
// on ordinary input.

#include <QByteArray>
#include <QFlags>
#include <QList>
#include <QString>
#include <QStringList>

namespace brevanto {

// --- replacing ----------------------------------------------------------------
// Replaces the first occurrence of oldText, or every one with replaceAll,
// comparing with or without regard to case. An empty oldText changes nothing.
QString ReplaceString(const QString& source, const QString& oldText, const QString& newText, bool caseSensitive,
                      bool replaceAll);

enum class TReplaceFlag { ReplaceAll = 0x1, IgnoreCase = 0x2 };
Q_DECLARE_FLAGS(TReplaceFlags, TReplaceFlag)
Q_DECLARE_OPERATORS_FOR_FLAGS(TReplaceFlags)
QString StringReplaceFast(const QString& source, const QString& oldText, const QString& newText, TReplaceFlags flags);

// For each row in order, every occurrence (case-sensitive) of from[i] becomes
// to[i] (an empty text when "to" is shorter). With skipLineBreakRows the rows
// whose "from" is a line feed or a carriage return are left out; with
// throughUtf8 the result is passed through UTF8EncodeToText.
QString ReplaceFromTables(const QString& source, const QStringList& from, const QStringList& to, bool throughUtf8,
                          bool skipLineBreakRows);

// One table of ConvertSpecialChars: pairs of texts applied in order.
struct TReplaceTable {
  QStringList from;
  QStringList to;
};
// The four tables: A (quotes and line breaks to HTML, 116 rows), B (quotes,
// 141), C (line breaks to HTML, 114), D (neither, 139).
const TReplaceTable& SpecialCharsTable(bool replaceQuotes, bool lineBreaksToHtml);
// Prepares a text for the shop's files: controls to spaces, " & " and Latin-1
// letters and signs to HTML entities, typographic dashes and quotes to plain
// ones; with replaceQuotes "'" to "`" and '"' to "``"; with lineBreaksToHtml
// a carriage return to "<br />". keepLineBreaks (without lineBreaksToHtml)
// leaves line feeds and carriage returns alone. Passed through UTF-8.
QString ConvertSpecialChars(const QString& source, bool replaceQuotes, bool lineBreaksToHtml, bool keepLineBreaks);

// The 111 references TextToHtmlEntities replaces ("&quot;" ... "&#039;"),
// with "&lt;" and "&gt;" added in mode 2.
const TReplaceTable& HtmlEntityTable(int mode);
// When the text holds both "&" and ";", every reference of the list becomes
// its character; otherwise the text is returned as it is.
QString TextToHtmlEntities(const QString& text, int mode);

QString RemoveLineBreaks(const QString& text, bool throughUtf8);
// The codes 1 to 5 and "<![CDATA[" and "]]>" become spaces; through UTF-8.
QString StripControlCharsAndCData(const QString& text);
QString RemoveSpacesAndTabs(const QString& text);
QString NormalizeLineBreaksToLF(const QString& text);
// Every occurrence of the separator becomes a carriage return.
QString SeparatorToLineBreak(const QString& text, const QString& separator);
// The lines of the text joined with "<br />".
QString LinesToHtmlBreaks(const QString& text);

// --- searching and cutting ---------------------------------------------------------
qsizetype PosOf(const QString& subText, const QString& text);
// From an offset; an offset below 2 counts as 1.
qsizetype PosFrom(const QString& text, const QString& subText, qsizetype offset);
// From an offset as given; 0 for an offset below 1 or beyond the text.
qsizetype PosAt(const QString& subText, const QString& text, qsizetype offset);

// With onlyAtEnds one occurrence at the start and one at the end, else all.
QString StripChar(const QString& text, QChar character, bool onlyAtEnds);
// Leading and trailing space characters only; a text of spaces gives "".
QString TrimSpaces(const QString& text);
// Drops everything before the first and after the last occurrence of the
// character; a text without it is returned as it is.
QString TrimToChar(const QString& text, QChar character);
QString StripHtmlTags(const QString& text);
// Deletes from the opening text through the next closing character, again
// and again, until an opening has no closing after it.
QString DeleteBetween(const QString& text, const QString& opening, QChar closing);
// Replaces what stands between each opening and the next closing marker
// (with withMarkers the markers too).
QString ReplaceBetween(const QString& opening, const QString& closing, const QString& text, bool withMarkers,
                       const QString& replacement);
// While both markers occur with the opening one first, deletes both and keeps
// the text between them.
QString RemoveMarkers(const QString& opening, const QString& closing, const QString& text);
// The text after the first ">" that follows the opening tag, up to the closing
// tag; empty when either is missing.
QString TextBetweenTags(const QString& openingTag, const QString& closingTag, const QString& text);
// Trims, then splits after the leading run of digits: "12 a" -> "12", "a".
void SplitNumberAndSuffix(const QString& text, QString& number, QString& rest);

// --- splitting ------------------------------------------------------------------------
// Every part between the characters, the last one always (also when empty);
// nothing happens without a list.
void SplitOnChar(QStringList* list, const QString& text, QChar character);
void SplitOnSemicolon(QStringList* list, const QString& text, bool trim);
// An empty separator adds the whole text.
void SplitOnText(QStringList* list, const QString& text, const QString& separator);
// The n-th part (from 1); empty when there are fewer parts.
QString NthPart(const QString& text, int n, QChar character);
// Splits a text into parts (or, with cleanWords, into search words) and adds
// them to the list; see the algorithm in the implementation.
void HtmlToPlainText(const QString& text, const QString& separator, QStringList& list, bool clearList, bool cleanWords,
                     int maxParts, bool lineBreaksToSeparator);
void AddLineWithoutBreaks(QStringList& list, const QString& text);

// --- joining ------------------------------------------------------------------------------
void AppendCommaSeparated(QString& text, const QString& item);
void AppendWithSeparator(QString& text, const QString& separator, const QString& item);
void AppendWithSpace(QString& text, const QString& item);
void AppendText(QString& text, const QString& item);
QString TextOrDefault(const QString& text, const QString& defaultText);
// Prepends the character until the text is at least that long.
QString PadLeft(const QString& text, QChar character, int length);

// --- converting ----------------------------------------------------------------------------
// Through UTF-8 and back: unchanged for every valid text; an unpaired
// surrogate half becomes "?".
QString UTF8EncodeToText(const QString& text);
// A query-parameter string: "&", "=", "+", "/", "?" and the other printable
// ASCII characters stay, except * # % < > " [ ] { } | \ ^ and the backquote;
// everything else (blanks, controls, DEL, non-ASCII) becomes %XX of its UTF-8
// bytes.
QString UrlParamsEncode(const QString& text);
// Every character outside - . / 0-9 : A-Z _ a-z ~ becomes %XX of its UTF-8
// bytes, upper-case hex ("é" -> "%C3%A9", "€" -> "%E2%82%AC").
QString UrlEncode(const QString& text);
// US-ASCII; every character outside it becomes one "?".
QByteArray ToAsciiText(const QString& text);
// The text in double quotes with every double quote inside doubled.
QString QuoteCsvField(const QString& text);
// The text between two of the quote character, with every one inside
// doubled: QuoteCsvField("it's", '\'') gives 'it''s'.
QString QuoteCsvField(const QString& text, QChar quote);
// Base64 of the bytes (RFC 4648, standard alphabet, "=" padding).
QString Base64EncodeBytes(const QByteArray& bytes);
// Lower case with the first letter or digit of every word in upper case;
// keepParticles leaves "van", "der", ... in lower case and keeps a letter after
// an apostrophe in lower case (O'neil).
QString ProperCase(const QString& text, bool keepParticles);
// A name for a file or a link: mode 2 only escapes "& ", '"', "'", "<", ">"
// for HTML; other modes keep - 0-9 A-Z _ a-z (and "/", "+", "." as asked),
// fold accented letters and replace the rest by the replacement character.
QString MakeSafeName(const QString& text, QChar replacement, int mode, bool lowerCase, bool replacePlus,
                     bool replaceDot, bool collapseDashes, bool allowSlash);
// A text of exactly that length drawn from a cryptographically secure source:
// digits, or letters and digits. A length below 1 gives an empty text.
QString RandomString(int length, bool digitsOnly);

// --- testing ------------------------------------------------------------------------------
bool IsValidEmailAddress(const QString& address);
// "*" any run of characters, "?" one character; without caseSensitive both
// are compared in upper case. An empty pattern matches only an empty text.
bool MatchesWildcard(const QString& pattern, const QString& text, bool caseSensitive);
// The highest index whose entry matches text + "*", or -1.
int FindWildcardMatch(const QStringList& list, const QString& text, bool caseSensitive);
bool IntInArray(int value, const QList<int>& values);

}  // namespace brevanto
