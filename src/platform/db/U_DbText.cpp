/*
 * Folds, raises, compares and LIKE-matches text one code point at a time. CodePoints and
 * DecodeUtf8 turn UTF-16 or UTF-8 into code points, FoldChar and UpperChar map single ones, and
 * the comparisons and matchers work on the result. LikeMatches and TLikePattern share one matcher,
 * which TLikePattern bypasses when a plain search will do.
 */
#include "platform/db/U_DbText.h"

#include <QChar>

#include <string>

namespace brevanto {

namespace {

// A surrogate pair becomes one code point, so "_" takes such a character whole; a lone surrogate
// is kept as it stands.
std::u32string CodePoints(QStringView s, bool fold) {
  std::u32string out;
  out.reserve(static_cast<size_t>(s.size()));
  for (qsizetype i = 0; i < s.size(); ++i) {
    char32_t c = s[i].unicode();
    if (QChar::isHighSurrogate(c) && i + 1 < s.size() && s[i + 1].isLowSurrogate()) {
      c = QChar::surrogateToUcs4(s[i].unicode(), s[i + 1].unicode());
      ++i;
    }
    out.push_back(fold ? FoldChar(c) : c);
  }
  return out;
}

QString FromCodePoints(const std::u32string& s) {
  return QString::fromUcs4(s.data(), static_cast<qsizetype>(s.size()));
}

// Reads one code point at i, which must be below n, and moves i on by at least one byte, so the
// callers' loops end. For C3 A9 the result is 3 << 6 | 0x29, which is E9, "é".
inline char32_t DecodeUtf8(const unsigned char* s, int n, int& i) {
  const unsigned char c = s[i];
  if (c < 0x80) {
    ++i;
    return c;
  }
  int extra = 0;
  char32_t cp = 0;
  if (c >= 0xF0) {
    extra = 3;
    cp = c & 0x07;
  } else if (c >= 0xE0) {
    extra = 2;
    cp = c & 0x0F;
  } else if (c >= 0xC0) {
    extra = 1;
    cp = c & 0x1F;
  } else {
    ++i;
    return 0xFFFD;
  }
  // A sequence cut off by the end of the text uses up the rest as one U+FFFD, so nothing past n is
  // read.
  if (i + extra > n - 1) {
    i = n;
    return 0xFFFD;
  }
  for (int k = 1; k <= extra; ++k)
    cp = (cp << 6) | (s[i + k] & 0x3F);
  i += extra + 1;
  return cp;
}

}  // namespace

// Unicode's simple case mappings, as Qt's tables hold them, with the few
// mappings that Qt leaves out and the C.UTF-8 character type of the server
// makes: the capital I with dot lowers to "i", and the Greek vowels with
// ypogegrammeni raise to their prosgegrammeni capitals.
char32_t FoldChar(char32_t c) {
  if (c < 0x80)
    return (c >= 'A' && c <= 'Z') ? c + 32 : c;
  if (c == 0x130)
    return U'i';
  return QChar::toLower(c);
}

char32_t UpperChar(char32_t c) {
  if (c < 0x80)
    return (c >= 'a' && c <= 'z') ? c - 32 : c;
  if ((c >= 0x1F80 && c <= 0x1F87) || (c >= 0x1F90 && c <= 0x1F97) || (c >= 0x1FA0 && c <= 0x1FA7))
    return c + 8;
  if (c == 0x1FB3 || c == 0x1FC3 || c == 0x1FF3)
    return c + 9;
  return QChar::toUpper(c);
}

QString FoldText(QStringView s) {
  return FromCodePoints(CodePoints(s, true));
}

QString UpperText(QStringView s) {
  std::u32string cps = CodePoints(s, false);
  for (char32_t& c : cps)
    c = UpperChar(c);
  return FromCodePoints(cps);
}

// i and j move separately because characters that fold alike can differ in length: the Kelvin sign
// takes three bytes and folds to the one-byte "k". A text that runs out first sorts first.
int CompareUtf8UniCi(const unsigned char* a, int na, const unsigned char* b, int nb) {
  int i = 0, j = 0;
  while (i < na && j < nb) {
    const unsigned char ca = a[i], cb = b[j];
    if (ca < 0x80 && cb < 0x80) {
      const int la = (ca >= 'A' && ca <= 'Z') ? ca + 32 : ca;
      const int lb = (cb >= 'A' && cb <= 'Z') ? cb + 32 : cb;
      if (la != lb)
        return la < lb ? -1 : 1;
      ++i;
      ++j;
      continue;
    }
    const char32_t pa = FoldChar(DecodeUtf8(a, na, i));
    const char32_t pb = FoldChar(DecodeUtf8(b, nb, j));
    if (pa != pb)
      return pa < pb ? -1 : 1;
  }
  if (i < na)
    return 1;
  if (j < nb)
    return -1;
  return 0;
}

// UTF-16 units would sort surrogate pairs before U+E000 to U+FFFF and so disagree with
// CompareUtf8UniCi.
int CompareUniCi(QStringView a, QStringView b) {
  const std::u32string x = CodePoints(a, true), y = CodePoints(b, true);
  return x < y ? -1 : y < x ? 1 : 0;
}

namespace {

// Only the last "%" is remembered; on a mismatch it takes one more character and matching resumes
// after it. With "abcb" and "%b", the first b matches but c is left over, so the "%" grows to
// "abc" and the last b completes the match.
bool MatchCodePoints(const std::u32string& s, const std::u32string& p, char32_t escape) {
  size_t pi = 0, si = 0, starP = std::u32string::npos, starS = 0;
  while (si < s.size()) {
    if (pi < p.size()) {
      char32_t pc = p[pi];
      // An escape character that ends the pattern has nothing to escape and counts as text.
      const bool escaped = escape && pc == escape && pi + 1 < p.size();
      if (!escaped && pc == U'%') {
        starP = ++pi;
        starS = si;
        continue;
      }
      if (escaped)
        pc = p[pi + 1];
      if ((!escaped && pc == U'_') || pc == s[si]) {
        pi += escaped ? 2 : 1;
        ++si;
        continue;
      }
    }
    if (starP != std::u32string::npos) {
      pi = starP;
      si = ++starS;
      continue;
    }
    return false;
  }
  while (pi < p.size() && p[pi] == U'%')
    ++pi;
  return pi == p.size();
}

}  // namespace

bool LikeMatches(QStringView text, QStringView pattern, bool caseInsensitive, char32_t escape) {
  const std::u32string s = CodePoints(text, caseInsensitive);
  const std::u32string p = CodePoints(pattern, caseInsensitive);
  // The pattern is already folded, so an escape "X" stands in it as "x".
  if (caseInsensitive)
    escape = FoldChar(escape);
  return MatchCodePoints(s, p, escape);
}

TLikePattern::TLikePattern(QStringView pattern, bool caseInsensitive, char32_t escape)
    : pattern_(CodePoints(pattern, caseInsensitive)),
      caseInsensitive_(caseInsensitive),
      escape_(caseInsensitive ? FoldChar(escape) : escape) {
  // "%text%" with no wildcard inside (escaped ones are text).
  const size_t n = pattern_.size();
  if (n < 2 || pattern_[0] != U'%' || pattern_[n - 1] != U'%')
    return;
  std::u32string needle;
  for (size_t i = 1; i + 1 < n; ++i) {
    char32_t c = pattern_[i];
    // The bound keeps the closing "%" out of reach: in "%a\%" it is escaped, so the pattern is
    // left to the general matcher.
    if (escape_ && c == escape_ && i + 2 < n) {
      needle.push_back(pattern_[++i]);
      continue;
    }
    if (c == U'%' || c == U'_' || (escape_ && c == escape_))
      return;
    needle.push_back(c);
  }
  needle_ = std::move(needle);
  contains_ = true;
}

// buffer_ is reused to spare an allocation per text, so calls on one object must not overlap,
// const or not.
bool TLikePattern::MatchesUtf8(const unsigned char* text, int size) const {
  buffer_.clear();
  for (int i = 0; i < size;) {
    const unsigned char c = text[i];
    if (c < 0x80) {
      buffer_.push_back(caseInsensitive_ && c >= 'A' && c <= 'Z' ? c + 32 : c);
      ++i;
      continue;
    }
    const char32_t cp = DecodeUtf8(text, size, i);
    buffer_.push_back(caseInsensitive_ ? FoldChar(cp) : cp);
  }
  if (contains_)
    return buffer_.find(needle_) != std::u32string::npos;
  return MatchCodePoints(buffer_, pattern_, escape_);
}

QString EscapeLike(QStringView s) {
  QString out;
  out.reserve(s.size());
  for (const QChar c : s) {
    if (c == u'%' || c == u'_' || c == u'\\')
      out += u'\\';
    out += c;
  }
  return out;
}

// "ab%cdef" gives "cde" and "def"; no trigram spans a wildcard, since other text may stand there.
QStringList LikeTrigrams(QStringView pattern) {
  QStringList trigrams;
  QString piece;
  const auto endPiece = [&] {
    const QList<uint> folded = FoldText(piece).toUcs4();
    for (qsizetype i = 0; i + 3 <= folded.size(); ++i) {
      const QString trigram = QString::fromUcs4(reinterpret_cast<const char32_t*>(folded.constData() + i), 3);
      if (!trigrams.contains(trigram))
        trigrams << trigram;
    }
    piece.clear();
  };
  for (qsizetype i = 0; i < pattern.size(); ++i) {
    const QChar ch = pattern.at(i);
    if (ch == u'\\' && i + 1 < pattern.size())
      piece += pattern.at(++i);
    else if (ch == u'%' || ch == u'_')
      endPiece();
    else
      piece += ch;
  }
  endPiece();
  return trigrams;
}

}  // namespace brevanto
