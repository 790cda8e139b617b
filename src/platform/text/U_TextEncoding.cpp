/*
 * Turns bytes into QString and back for UTF-8, UTF-16, Windows-1252 and a set of numbered code
 * pages. DecodeText looks at the first bytes, strips a mark and reports the encoding it found next
 * to the text, so that the same value can go to EncodeText or EncodeIniText when the text is
 * written again. Windows-1252 goes through the table here instead of a Qt converter, which also
 * makes it the fallback where another decoding is not possible. No state is kept between calls.
 */
#include "platform/text/U_TextEncoding.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace brevanto {
namespace {

// Windows-1252 at 0x80..0x9F; the five undefined positions map to the C1
// control of the same number, as Windows itself does.
constexpr char16_t kHighHalf[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Callers cut the byte-order mark off first. Stateless makes half a character at the end an error
// of this call instead of a rest held back for a next one.
QString DecodeUtf16(const QByteArray& bytes, QStringConverter::Encoding encoding) {
  QStringDecoder decoder(encoding, QStringConverter::Flag::Stateless);
  return decoder.decode(bytes);
}

}  // namespace

QString DecodeWindows1252(const QByteArray& bytes) {
  QString text;
  text.reserve(bytes.size());
  for (const char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    // Outside 0x80..0x9F a byte is its own Unicode number: 0xE9 gives U+00E9, while 0x80 takes
    // entry 0, U+20AC.
    text += (byte >= 0x80 && byte < 0xA0) ? QChar(kHighHalf[byte - 0x80]) : QChar(byte);
  }
  return text;
}

// Works per UTF-16 unit, so a character stored as a surrogate pair becomes two "?".
QByteArray EncodeWindows1252(const QString& text) {
  QByteArray bytes;
  bytes.reserve(text.size());
  for (const QChar ch : text) {
    const char16_t u = ch.unicode();
    // U+0080..U+009F are left to the table: U+0081 is found there and keeps its number, U+0080 is
    // not and becomes "?".
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
      bytes += static_cast<char>(u);
      continue;
    }
    char out = '?';
    for (int i = 0; i < 32; ++i)
      if (kHighHalf[i] == u) {
        // The index is the distance from 0x80: U+0178 stands at 31 and gives 0x9F.
        out = static_cast<char>(0x80 + i);
        break;
      }
    bytes += out;
  }
  return bytes;
}

namespace {

// The converter name for a code page, empty when there is none. Both callers deal with 1252 before
// they ask.
QByteArray CodePageName(int codePage) {
  switch (codePage) {
    case 437:
      return "IBM437";
    case 850:
      return "IBM850";
    case 852:
      return "IBM852";
    case 866:
      return "IBM866";
    case 874:
      return "windows-874";
    case 932:
      return "Shift_JIS";
    case 936:
      return "GBK";
    case 949:
      return "windows-949";
    case 950:
      return "Big5";
    case 10000:
      return "macintosh";
    case 65001:
      return "UTF-8";
    default:
      if (codePage >= 1250 && codePage <= 1258)
        return "windows-" + QByteArray::number(codePage);
      return {};
  }
}

}  // namespace

// The other pages depend on the converters this Qt can make, so one is constructed just to see
// whether it is valid.
bool CodePageKnown(int codePage) {
  if (codePage == 1252)
    return true;
  const QByteArray name = CodePageName(codePage);
  return !name.isEmpty() && QStringDecoder(name.constData()).isValid();
}

QString DecodeCodePage(const QByteArray& bytes, int codePage) {
  if (codePage != 1252) {
    const QByteArray name = CodePageName(codePage);
    if (!name.isEmpty()) {
      QStringDecoder decoder(name.constData(), QStringConverter::Flag::Stateless);
      if (decoder.isValid())
        return decoder.decode(bytes);
    }
  }
  return DecodeWindows1252(bytes);
}

// An unlisted number such as 2 gives 0, which DecodeCodePage in turn reads as Windows-1252.
int CodePageOfCharset(int charset) {
  switch (charset) {
    case 0:
    case 1:
      return 1252;
    case 77:
      return 10000;
    case 128:
      return 932;
    case 129:
      return 949;
    case 134:
      return 936;
    case 136:
      return 950;
    case 161:
      return 1253;
    case 162:
      return 1254;
    case 163:
      return 1258;
    case 177:
      return 1255;
    case 178:
      return 1256;
    case 186:
      return 1257;
    case 204:
      return 1251;
    case 222:
      return 874;
    case 238:
      return 1250;
    case 254:
      return 437;
    case 255:
      return 850;
    default:
      return 0;
  }
}

// A mark outranks the rule and is left out of the text. Empty input has no mark, so its encoding
// follows from the rule alone.
rDecodedText DecodeText(const QByteArray& bytes, tNoBomRule rule) {
  if (bytes.startsWith("\xEF\xBB\xBF"))
    return {QString::fromUtf8(bytes.mid(3)), tTextEncoding::teUtf8Bom};
  if (bytes.startsWith("\xFF\xFE"))
    return {DecodeUtf16(bytes.mid(2), QStringConverter::Utf16LE), tTextEncoding::teUtf16LE};
  if (bytes.startsWith("\xFE\xFF"))
    return {DecodeUtf16(bytes.mid(2), QStringConverter::Utf16BE), tTextEncoding::teUtf16BE};
  if (rule == tNoBomRule::nbrUtf8ElseWindows1252) {
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    const QString text = decoder.decode(bytes);
    // The error is known only after decoding. Plain ASCII passes as UTF-8; a lone 0xE9 before a
    // space does not, and then all the bytes are read as Windows-1252.
    if (!decoder.hasError())
      return {text, tTextEncoding::teUtf8};
  }
  return {DecodeWindows1252(bytes), tTextEncoding::teWindows1252};
}

QByteArray EncodeText(const QString& text, tTextEncoding encoding) {
  switch (encoding) {
    case tTextEncoding::teUtf8:
      return text.toUtf8();
    case tTextEncoding::teUtf8Bom:
      return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
    case tTextEncoding::teUtf16LE: {
      QStringEncoder encoder(QStringConverter::Utf16LE, QStringConverter::Flag::WriteBom);
      return encoder.encode(text);
    }
    case tTextEncoding::teUtf16BE: {
      QStringEncoder encoder(QStringConverter::Utf16BE, QStringConverter::Flag::WriteBom);
      return encoder.encode(text);
    }
    case tTextEncoding::teWindows1252:
      return EncodeWindows1252(text);
  }
  return text.toUtf8();
}

QByteArray EncodeIniText(const QString& text, tTextEncoding encoding) {
  if (encoding == tTextEncoding::teWindows1252) {
    const QByteArray bytes = EncodeWindows1252(text);
    // The round trip shows a loss: U+0101 comes back as "?" and differs, a "?" that was typed
    // comes back equal. The UTF-8 written instead has no mark, so it needs nbrUtf8ElseWindows1252
    // to be read back.
    if (DecodeWindows1252(bytes) == text)
      return bytes;
    return text.toUtf8();
  }
  return EncodeText(text, encoding);
}

}  // namespace brevanto
