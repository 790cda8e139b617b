#pragma once
// The one rule for "UNI_CI" text, wherever text is compared: in SQLite (its
// collation, lower, upper and LIKE), in PostgreSQL (citext and its lower and
// upper on a C.UTF-8 database) and in the datasets' own filters and sorts.
//
// Text folds character by character to its simple lower case (Unicode's
// one-to-one mapping: "İ" and "I" fold to "i", "ı" stays "ı", "ß" stays "ß"
// and so differs from "SS"), and folded texts compare code point by code
// point. Upper case maps the same way ("ß" stays "ß"). This is the rule
// PostgreSQL applies to citext with the C.UTF-8 character type the layer
// gives every database, so a value equal, ordered or matched on one engine
// is so on the other and in memory.
//
// LIKE: "%" any run, "_" one character, the escape character takes the next
// one literally; case-insensitive only for "UNI_CI" text.

#include <QString>
#include <QStringList>

#include <QStringView>
#include <string>

namespace brevanto {

// The simple lower (upper) case of one code point.
char32_t FoldChar(char32_t c);
char32_t UpperChar(char32_t c);
// A text folded (upper-cased) character by character; never changes length.
QString FoldText(QStringView s);
QString UpperText(QStringView s);

// The order of two texts under the rule: <0, 0, >0.
int CompareUniCi(QStringView a, QStringView b);
// The same on UTF-8 (SQLite's collation), without decoding into a QString.
int CompareUtf8UniCi(const unsigned char* a, int na, const unsigned char* b, int nb);

// Whether text matches a LIKE pattern; escape 0: none.
bool LikeMatches(QStringView text, QStringView pattern, bool caseInsensitive, char32_t escape = U'\\');

// A LIKE pattern made ready once for the many texts of a scan (the engine's
// LIKE on a "UNI_CI" column): the same rule as LikeMatches, with the pattern
// folded once and the text read straight from UTF-8; a pattern "%text%"
// (the grid's "contains") is a plain search.
class TLikePattern {
 public:
  TLikePattern(QStringView pattern, bool caseInsensitive, char32_t escape = U'\\');
  bool MatchesUtf8(const unsigned char* text, int size) const;
  bool CaseInsensitive() const { return caseInsensitive_; }
  char32_t Escape() const { return escape_; }

 private:
  std::u32string pattern_;
  std::u32string needle_;  // of a "%text%" pattern
  bool contains_ = false;
  bool caseInsensitive_;
  char32_t escape_;
  mutable std::u32string buffer_;
};
// A text that LIKE ... ESCAPE '\' matches literally.
QString EscapeLike(QStringView s);

// The trigrams (three characters, folded) that every text a LIKE ... ESCAPE
// '\' pattern matches holds: those of its literal pieces between the
// wildcards, each once, in order. Empty when no piece has three characters.
QStringList LikeTrigrams(QStringView pattern);

}  // namespace brevanto
