#pragma once
// The program's translation files ("transgeneral.xml", "transmessages.xml")
// and the shop text file ("languages8.xml"): reading them into a small
// element tree and writing the two translation files back in their exact
// written form.
//
// Reading: the bytes are decoded by their byte-order mark (UTF-8 or UTF-16;
// without a mark as Windows-1252), never by the declaration, which names
// UTF-16 although the files are UTF-8. The text is then parsed from memory.
// Element texts are kept exactly as written (line breaks inside a CDATA
// section included), so a file read and written again keeps its bytes.
//
// Writing: CR LF after every line, UTF-8 with byte-order mark under the
// declaration '<?xml version="1.0" encoding="UTF-16"?>', root "<brevanto>".
// Word file: "<item>", one unindented line per language with a text in the
// file's language order, "</item>". Message file: "  <N123>", all eighteen
// language lines indented by four blanks (empty ones as empty CDATA
// sections), "  </N123>". A text holding "]]>" is split over two CDATA
// sections so that the file stays well-formed.

#include <QByteArray>
#include <QList>
#include <QString>

namespace brevanto {

// The eighteen language codes in the order the translation files list them.
inline constexpr int kTaalAantal = 18;
extern const char* const kTaalBestandVolgorde[kTaalAantal];

// One element of a parsed file: its name, its own character data (text and
// CDATA sections joined, whitespace between child elements left out when the
// element has children) and its child elements in document order.
struct TXmlNode {
  QString name;
  QString text;
  QList<TXmlNode> children;

  // The first child element of that name, or none.
  const TXmlNode* Child(const QString& childName) const;
  TXmlNode* Child(const QString& childName);
  // The text of the first child of that name; empty when there is none.
  QString ChildText(const QString& childName) const;
};

struct rXmlParseResult {
  bool ok = false;
  TXmlNode root;  // the document element
  QString error;  // with line and column when parsing failed
};

// Parses a text as XML (declaration, comments, processing instructions,
// elements with attributes, character and entity references, CDATA).
rXmlParseResult ParseXmlText(const QString& text);

// Reads a file: decodes it by its byte-order mark (Windows-1252 without one)
// and parses it. A missing or unreadable file fails with a reason naming it.
rXmlParseResult ReadTransFile(const QString& path);

// The exact bytes of a word file / message file whose root holds the items
// or messages as children, each with one child per language code.
QByteArray WriteWordFile(const TXmlNode& root);
QByteArray WriteMessageFile(const TXmlNode& root);

// A text as one or more CDATA sections.
QString CDataSections(const QString& text);

}  // namespace brevanto
