#pragma once
// The program's one RTF tokeniser. It knows RTF's syntax only: groups,
// control words with their parameters, control symbols, escaped bytes, plain
// text and binary data. Each token carries the bytes it was read from, so
// that a caller can copy the input unchanged around what it replaces. The
// fallback characters that follow a \uN (as many as the group's \ucN says)
// are consumed here, so that no caller has to count them.
//
// Limits: the group stack lives on the heap (ten thousand nested braces cost
// memory, never the program's stack); a control word is at most 32 letters
// and its parameter is clamped to int; \ucN is bounded to 0..16; a \binN
// never reads past the end of the input; a truncated input simply ends.

#include <QByteArrayView>

#include <vector>

namespace brevanto {

enum class tRtfToken {
  rtGroupOpen,
  rtGroupClose,
  rtWord,    // \name or \nameN
  rtSymbol,  // \ followed by one non-letter, also "\'" without valid digits
  rtHex,     // \'hh
  rtText,    // a run of plain bytes (no braces, backslashes or line ends)
  rtBinary,  // \binN and its N bytes
};

struct rRtfToken {
  tRtfToken kind = tRtfToken::rtText;
  // The input bytes [begin, end) the token was read from, the space that
  // delimits a control word included.
  qsizetype begin = 0;
  qsizetype end = 0;
  // rtWord: the name; rtText: the bytes; rtBinary: the data.
  QByteArrayView text;
  bool hasParam = false;
  int param = 0;
  char symbol = 0;  // rtSymbol
  int byte = -1;    // rtHex: 0..255; -1 when the two hex digits are incomplete
  // Whether the control word ended in a space delimiter (part of the token).
  bool delimited = false;
};

class TRtfLexer {
 public:
  explicit TRtfLexer(QByteArrayView rtf);

  // The next token; false at the end of the input.
  bool Next(rRtfToken& token);

  // Groups open after the last token (a closing brace too many is not counted).
  int Depth() const { return static_cast<int>(FUc.size()) - 1; }
  // The current group's \ucN.
  int UnicodeSkip() const { return FUc.back(); }
  qsizetype Position() const { return FPos; }

 private:
  bool Read(rRtfToken& token);

  QByteArrayView FIn;
  qsizetype FPos = 0;
  std::vector<int> FUc;  // \ucN per open group, the outermost first
  int FSkip = 0;         // fallback characters still to drop
};

}  // namespace brevanto
