#pragma once
// Reading and writing text files whose encoding is told by a byte-order mark,
// as the files the program shares with its Windows past are: a UTF-8 or UTF-16
// mark decides; a file without one is read by the rule the caller names.

#include <QByteArray>
#include <QString>

namespace brevanto {

enum class tTextEncoding {
  teUtf8,         // without byte-order mark
  teUtf8Bom,      // EF BB BF first
  teUtf16LE,      // FF FE first
  teUtf16BE,      // FE FF first
  teWindows1252,  // the 8-bit code page of Western Windows installations
};

// How bytes without a byte-order mark are read.
enum class tNoBomRule {
  nbrWindows1252,          // always as Windows-1252
  nbrUtf8ElseWindows1252,  // as UTF-8 when they are valid UTF-8, else Windows-1252
};

struct rDecodedText {
  QString text;
  tTextEncoding encoding = tTextEncoding::teUtf8;
};

rDecodedText DecodeText(const QByteArray& bytes, tNoBomRule rule);

// The bytes of a text in an encoding, byte-order mark included where the
// encoding has one. Characters that Windows-1252 lacks become "?".
QByteArray EncodeText(const QString& text, tTextEncoding encoding);
// The bytes of an ini file's text: in its encoding, except that a
// Windows-1252 file whose text holds a character the code page lacks is
// written as UTF-8 (which the readers recognise) rather than lose it to "?".
QByteArray EncodeIniText(const QString& text, tTextEncoding encoding);

QString DecodeWindows1252(const QByteArray& bytes);

// Bytes in a Windows code page (1250, 1251, 932, 936, ...); 1252 and the
// code pages this machine cannot decode are read as Windows-1252, so no text
// is ever dropped.
QString DecodeCodePage(const QByteArray& bytes, int codePage);
// Whether the code page can be decoded here as itself.
bool CodePageKnown(int codePage);
// The Windows code page of a font character set number (0 Western, 238
// Central European, 204 Cyrillic, 128 Japanese, ...); 0 when the character
// set names no code page (symbol fonts).
int CodePageOfCharset(int charset);
QByteArray EncodeWindows1252(const QString& text);

}  // namespace brevanto
