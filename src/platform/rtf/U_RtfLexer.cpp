#include "platform/rtf/U_RtfLexer.h"

#include <QtGlobal>

#include <cctype>
#include <climits>

namespace brevanto {

namespace {
// The cast matters: std::isalpha is undefined for negative values, which bytes from 0x80 up become
// where char is signed.
bool IsAlpha(char c) {
  return std::isalpha(static_cast<unsigned char>(c)) != 0;
}
bool IsDigit(char c) {
  return std::isdigit(static_cast<unsigned char>(c)) != 0;
}
int HexValue(char c) {
  if (c >= '0' && c <= '9')
    return c - '0';
  if (c >= 'a' && c <= 'f')
    return c - 'a' + 10;
  if (c >= 'A' && c <= 'F')
    return c - 'A' + 10;
  return -1;
}
}  // namespace

// The bottom entry is RTF's default of one fallback character; it is never popped, so FUc.back()
// stays valid.
TRtfLexer::TRtfLexer(QByteArrayView rtf) : FIn(rtf) {
  FUc.push_back(1);
}

bool TRtfLexer::Next(rRtfToken& t) {
  while (Read(t)) {
    switch (t.kind) {
      case tRtfToken::rtGroupOpen:
        FSkip = 0;
        FUc.push_back(FUc.back());
        return true;
      case tRtfToken::rtGroupClose:
        FSkip = 0;
        if (FUc.size() > 1)
          FUc.pop_back();
        return true;
      case tRtfToken::rtBinary:
        return true;
      case tRtfToken::rtWord:
        if (t.text == "u") {
          // A new character restarts the count of its own fallback.
          FSkip = FUc.back();
          return true;
        }
        // A whole control word counts as one fallback character, like an escaped byte or a symbol.
        if (FSkip > 0) {
          --FSkip;
          continue;
        }
        if (t.text == "uc")
          FUc.back() = qBound(0, t.param, 16);
        return true;
      case tRtfToken::rtHex:
      case tRtfToken::rtSymbol:
        if (FSkip > 0) {
          --FSkip;
          continue;
        }
        return true;
      case tRtfToken::rtText:
        if (FSkip > 0) {
          const qsizetype drop = qMin<qsizetype>(FSkip, t.text.size());
          FSkip -= static_cast<int>(drop);
          t.begin += drop;
          t.text = t.text.sliced(drop);
          if (t.text.isEmpty())
            continue;
        }
        return true;
    }
  }
  return false;
}

bool TRtfLexer::Read(rRtfToken& t) {
  const qsizetype n = FIn.size();
  // Line ends in RTF are no text.
  while (FPos < n && (FIn[FPos] == '\r' || FIn[FPos] == '\n'))
    ++FPos;
  if (FPos >= n)
    return false;
  t = rRtfToken();
  t.begin = FPos;
  const char c = FIn[FPos];
  if (c == '{' || c == '}') {
    ++FPos;
    t.kind = c == '{' ? tRtfToken::rtGroupOpen : tRtfToken::rtGroupClose;
    t.end = FPos;
    return true;
  }
  if (c == '\\') {
    ++FPos;
    if (FPos >= n)
      return false;  // a lone backslash at the end: truncated
    const char d = FIn[FPos];
    if (IsAlpha(d)) {
      const qsizetype start = FPos;
      while (FPos < n && FPos - start < 32 && IsAlpha(FIn[FPos]))
        ++FPos;
      t.kind = tRtfToken::rtWord;
      t.text = FIn.sliced(start, FPos - start);
      long long value = 0;
      bool negative = false;
      // A hyphen without a digit after it is not part of the word and stays in the input as text.
      if (FPos + 1 < n && FIn[FPos] == '-' && IsDigit(FIn[FPos + 1])) {
        negative = true;
        ++FPos;
      }
      const qsizetype digits = FPos;
      while (FPos < n && IsDigit(FIn[FPos])) {
        // Ten digits cannot overflow long long; further digits are consumed but ignored, and the
        // value is clamped to int below.
        if (FPos - digits < 10)
          value = value * 10 + (FIn[FPos] - '0');
        ++FPos;
      }
      t.hasParam = FPos > digits;
      if (FPos < n && FIn[FPos] == ' ') {
        ++FPos;  // the delimiter belongs to the word
        t.delimited = true;
      }
      value = qBound<long long>(static_cast<long long>(INT_MIN), negative ? -value : value,
                                static_cast<long long>(INT_MAX));
      t.param = static_cast<int>(value);
      if (t.text == "bin") {
        // The data starts after the delimiting space, so this must follow its removal; a negative
        // length becomes 0.
        const qsizetype len = qBound<qsizetype>(0, static_cast<qsizetype>(t.param), n - FPos);
        t.kind = tRtfToken::rtBinary;
        t.text = FIn.sliced(FPos, len);
        FPos += len;
      }
      t.end = FPos;
      return true;
    }
    if (d == '\'') {
      ++FPos;
      // Both bytes are consumed even when they are no hex digits; \'e9 gives 14 * 16 + 9 = 233.
      const qsizetype len = qMin<qsizetype>(2, n - FPos);
      int value = -1;
      if (len == 2) {
        const int hi = HexValue(FIn[FPos]);
        const int lo = HexValue(FIn[FPos + 1]);
        if (hi >= 0 && lo >= 0)
          value = hi * 16 + lo;
      }
      FPos += len;
      t.kind = tRtfToken::rtHex;
      t.byte = value;
      t.end = FPos;
      return true;
    }
    // A line end right after a backslash arrives here as a symbol, since Read skips line ends only
    // before a token.
    ++FPos;
    t.kind = tRtfToken::rtSymbol;
    t.symbol = d;
    t.end = FPos;
    return true;
  }
  const qsizetype start = FPos;
  while (FPos < n) {
    const char b = FIn[FPos];
    if (b == '\\' || b == '{' || b == '}' || b == '\r' || b == '\n')
      break;
    ++FPos;
  }
  t.kind = tRtfToken::rtText;
  t.text = FIn.sliced(start, FPos - start);
  t.end = FPos;
  return true;
}

}  // namespace brevanto
