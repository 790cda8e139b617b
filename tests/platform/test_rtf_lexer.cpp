// The RTF lexer: tokens with the bytes they came from, the fallback
// characters of \uN dropped by the group's \ucN, binary data and its limits.
#include <QByteArray>
#include <QString>
#include <QStringList>

#include <algorithm>

#include <gtest/gtest.h>

#include "platform/rtf/U_RtfLexer.h"

using namespace brevanto;

namespace {

// The tokens as "kind[begin,end)payload", one string per token.
QStringList Tokens(const QByteArray& rtf) {
  QStringList out;
  TRtfLexer lexer(rtf);
  rRtfToken t;
  while (lexer.Next(t)) {
    QString s;
    switch (t.kind) {
      case tRtfToken::rtGroupOpen:
        s = QStringLiteral("{");
        break;
      case tRtfToken::rtGroupClose:
        s = QStringLiteral("}");
        break;
      case tRtfToken::rtWord:
        s = QStringLiteral("w:") + QString::fromLatin1(t.text.toByteArray()) +
            (t.hasParam ? QString::number(t.param) : QString());
        break;
      case tRtfToken::rtSymbol:
        s = QStringLiteral("s:") + QLatin1Char(t.symbol);
        break;
      case tRtfToken::rtHex:
        s = QStringLiteral("h:") + QString::number(t.byte);
        break;
      case tRtfToken::rtText:
        s = QStringLiteral("t:") + QString::fromLatin1(t.text.toByteArray());
        break;
      case tRtfToken::rtBinary:
        s = QStringLiteral("b:%1").arg(t.text.size());
        break;
    }
    // Every token names exactly the bytes it was read from.
    const QByteArray bytes = rtf.mid(t.begin, t.end - t.begin);
    out << QStringLiteral("%1[%2]").arg(s, QString::fromLatin1(bytes));
  }
  return out;
}

TEST(RtfMergeLexer, TokensCarryTheirBytes) {
  const struct {
    const char* rtf;
    QStringList tokens;
  } cases[] = {
      {R"({\rtf1 Hi}\par)", {"{[{]", "w:rtf1[\\rtf1 ]", "t:Hi[Hi]", "}[}]", "w:par[\\par]"}},
      {R"(\fs-24x\b0 \'e9\'zz\\)",
       {"w:fs-24[\\fs-24]", "t:x[x]", "w:b0[\\b0 ]", "h:233[\\'e9]", "h:-1[\\'zz]", "s:\\[\\\\]"}},
      {"a\r\nb\\\nc", {"t:a[a]", "t:b[b]", "s:\n[\\\n]", "t:c[c]"}},
      // The fallback of \uN goes with the group's \ucN, in text, words and
      // escaped bytes, and a group boundary ends it.
      {R"(\u321?x\uc2\u322\'b3?y{\u323}z)",
       {"w:u321[\\u321]", "t:x[x]", "w:uc2[\\uc2]", "w:u322[\\u322]", "t:y[y]", "{[{]", "w:u323[\\u323]", "}[}]",
        "t:z[z]"}},
      {R"(\uc0\u324 ab)", {"w:uc0[\\uc0]", "w:u324[\\u324 ]", "t:ab[ab]"}},
      // Binary data is taken as it is and never past the end.
      {"\\bin3 {}\\x", {"b:3[\\bin3 {}\\]", "t:x[x]"}},
      {"\\bin99 ab", {"b:2[\\bin99 ab]"}},
      {"\\bin x", {"b:0[\\bin ]", "t:x[x]"}},
      // Limits: a 32-letter word, a clamped parameter, a truncated end.
      {R"(\abcdefghijklmnopqrstuvwxyzabcdefgh1)",
       {"w:abcdefghijklmnopqrstuvwxyzabcdef[\\abcdefghijklmnopqrstuvwxyzabcdef]", "t:gh1[gh1]"}},
      {R"(\li99999999999999)", {"w:li2147483647[\\li99999999999999]"}},
      {"x\\", {"t:x[x]"}},
      {"\\'4", {"h:-1[\\'4]"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rtf);
    EXPECT_EQ(Tokens(c.rtf), c.tokens);
  }
}

TEST(RtfMergeLexer, DeepNestingAndStrayBracesCostNoStack) {
  const QByteArray deep = QByteArray(100000, '{') + "x" + QByteArray(100000, '}') + "}}}";
  TRtfLexer lexer(deep);
  rRtfToken t;
  int most = 0;
  qsizetype count = 0;
  while (lexer.Next(t)) {
    most = std::max(most, lexer.Depth());
    ++count;
  }
  EXPECT_EQ(most, 100000);
  EXPECT_EQ(lexer.Depth(), 0) << "braces too many are not counted";
  EXPECT_EQ(count, 200004);
}

}  // namespace
