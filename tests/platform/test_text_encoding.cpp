/*
 * Checks decoding and encoding of text whose encoding must be found from a byte order mark, from
 * the rule for text without one, or from a Windows code page or charset number.
 */
#include <QList>

#include <gtest/gtest.h>

#include "platform/text/U_TextEncoding.h"

using namespace brevanto;

TEST(TextEncoding, ByteOrderMarkDecides) {
  struct rCase {
    QByteArray bytes;
    tNoBomRule rule;
    QString text;
    tTextEncoding encoding;
  };
  // The UTF-16 rows pass their length because they hold a zero byte, at which a plain C string
  // would end. C3 A9 occurs under both rules: as Windows-1252 it is two characters, as UTF-8 one.
  // In the last row E9 followed by t is not valid UTF-8, so the whole text falls back to
  // Windows-1252.
  const QList<rCase> cases = {
      {QByteArray("\xEF\xBB\xBF\xC3\xA9"), tNoBomRule::nbrWindows1252, QStringLiteral("é"), tTextEncoding::teUtf8Bom},
      {QByteArray("\xFF\xFE\xE9\x00", 4), tNoBomRule::nbrWindows1252, QStringLiteral("é"), tTextEncoding::teUtf16LE},
      {QByteArray("\xFE\xFF\x00\xE9", 4), tNoBomRule::nbrWindows1252, QStringLiteral("é"), tTextEncoding::teUtf16BE},
      {QByteArray("\xC3\xA9"), tNoBomRule::nbrWindows1252, QStringLiteral("Ã©"), tTextEncoding::teWindows1252},
      {QByteArray("\xC3\xA9"), tNoBomRule::nbrUtf8ElseWindows1252, QStringLiteral("é"), tTextEncoding::teUtf8},
      {QByteArray("\xE9t\x80\x9F"), tNoBomRule::nbrUtf8ElseWindows1252, QStringLiteral("ét€Ÿ"),
       tTextEncoding::teWindows1252},
  };
  for (const rCase& c : cases) {
    const rDecodedText decoded = DecodeText(c.bytes, c.rule);
    EXPECT_EQ(decoded.text, c.text) << c.bytes.toHex().toStdString();
    EXPECT_EQ(decoded.encoding, c.encoding) << c.bytes.toHex().toStdString();
    // Encoding must also put back the byte order mark, which the decoded text no longer contains.
    EXPECT_EQ(EncodeText(decoded.text, decoded.encoding), c.bytes) << "round trip " << c.bytes.toHex().toStdString();
  }
  // A character that Windows-1252 lacks becomes a question mark.
  EXPECT_EQ(EncodeWindows1252(QStringLiteral("a\u4E2D")), QByteArray("a?"));
}

TEST(TextEncoding, WindowsCodePagesByNumberAndCharset) {
  EXPECT_EQ(DecodeCodePage(QByteArray("\x8a\xe8\xf8"), 1250), QString::fromUtf8("Ščř"));
  EXPECT_EQ(DecodeCodePage(QByteArray("\xcf\xf0\xe8"), CodePageOfCharset(204)), QString::fromUtf8("При"));
  // A double-byte code page: the two bytes form one character.
  EXPECT_EQ(DecodeCodePage(QByteArray("\x93\xfa"), CodePageOfCharset(128)), QString::fromUtf8("日"));
  // An unknown code page still gives the text, read as Western.
  EXPECT_FALSE(CodePageKnown(4242));
  EXPECT_EQ(DecodeCodePage(QByteArray("caf\xe9\x80"), 4242), QString::fromUtf8("café€"));
  EXPECT_EQ(CodePageOfCharset(2), 0);  // symbol fonts name no code page
}
