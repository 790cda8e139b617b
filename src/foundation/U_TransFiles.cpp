/*
 * Parses XML text into a tree of nodes and writes such trees back as one of two fixed file
 * layouts. Reading goes from the file's bytes through decoding to a recursive-descent parser that
 * moves a single position forward over the text and fills the caller's nodes as it goes. Any
 * syntax error is thrown inside the parser and caught at its entry point, so callers see a result
 * with a flag and a message. The two writers share the declaration, line ending, language order
 * and closing step, and differ in how they treat a language without text.
 */
#include "foundation/U_TransFiles.h"

#include <QFile>

#include "platform/text/U_TextEncoding.h"

namespace brevanto {

// Both writers loop over this list, so it fixes the order of the language lines and also which
// children are written: a child element whose name is not listed here is left out of the output.
const char* const kTaalBestandVolgorde[kTaalAantal] = {"N", "F", "E",  "D",  "H",  "I",  "S",  "P",  "W",
                                                       "Z", "U", "HR", "BS", "SR", "SL", "PT", "ET", "RU"};

// Compares direct children only, case-sensitively. The pointer leads into the children list and
// holds only until that list changes.
const TXmlNode* TXmlNode::Child(const QString& childName) const {
  for (const TXmlNode& child : children)
    if (child.name == childName)
      return &child;
  return nullptr;
}

// The non-const loop detaches a list shared with a copied node, so a change through the returned
// pointer stays in this tree.
TXmlNode* TXmlNode::Child(const QString& childName) {
  for (TXmlNode& child : children)
    if (child.name == childName)
      return &child;
  return nullptr;
}

// A missing child and a child with empty text give the same result; the writers rely on this and
// need no separate test for a missing language.
QString TXmlNode::ChildText(const QString& childName) const {
  const TXmlNode* child = Child(childName);
  return child ? child->text : QString();
}

namespace {

class TParser {
 public:
  // Keeps a reference, not a copy: the text must outlive the parser.
  explicit TParser(const QString& text) : s_(text) {}

  rXmlParseResult Parse() {
    rXmlParseResult result;
    // Fail throws a QString from any depth of the recursion and this is the one place that catches
    // it. After a failure the root may hold the elements read so far, so ok must be tested before
    // the tree is used.
    try {
      if (pos_ < s_.size() && s_.at(pos_) == QChar(0xFEFF))
        ++pos_;
      // The XML declaration is skipped here like any processing instruction, so the encoding it
      // names has no effect on the parse.
      SkipMisc();
      if (!At(QStringLiteral("<")))
        Fail(QStringLiteral("the file has no root element"));
      ParseElement(result.root);
      SkipMisc();
      if (pos_ < s_.size())
        Fail(QStringLiteral("text after the root element"));
      result.ok = true;
    } catch (const QString& error) {
      result.error = error;
    }
    return result;
  }

 private:
  [[noreturn]] void Fail(const QString& what) const {
    int line = 1;
    int column = 1;
    for (qsizetype i = 0; i < pos_ && i < s_.size(); ++i) {
      if (s_.at(i) == QLatin1Char('\n')) {
        ++line;
        column = 1;
      } else {
        ++column;
      }
    }
    throw QStringLiteral("line %1, column %2: %3").arg(line).arg(column).arg(what);
  }

  // Tests without moving; at the end of the text the remaining view is empty and no token matches.
  bool At(const QString& token) const { return QStringView(s_).mid(pos_).startsWith(token); }

  void Expect(const QString& token) {
    if (!At(token))
      Fail(QStringLiteral("expected \"%1\"").arg(token));
    pos_ += token.size();
  }

  // Moves past the next occurrence of the terminator.
  QStringView Until(const QString& terminator) {
    // When the terminator is missing the position has not moved yet, so the error points to where
    // the search began. The returned view looks into the parsed text and excludes the terminator.
    const qsizetype end = s_.indexOf(terminator, pos_);
    if (end < 0)
      Fail(QStringLiteral("\"%1\" is missing").arg(terminator));
    const QStringView part = QStringView(s_).mid(pos_, end - pos_);
    pos_ = end + terminator.size();
    return part;
  }

  static bool IsSpace(QChar c) {
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\r') || c == QLatin1Char('\n');
  }

  void SkipSpace() {
    while (pos_ < s_.size() && IsSpace(s_.at(pos_)))
      ++pos_;
  }

  // Whitespace, comments, processing instructions and a document type
  // declaration outside the root element.
  void SkipMisc() {
    for (;;) {
      SkipSpace();
      if (At(QStringLiteral("<?"))) {
        Until(QStringLiteral("?>"));
      } else if (At(QStringLiteral("<!--"))) {
        Until(QStringLiteral("-->"));
      } else if (At(QStringLiteral("<!DOCTYPE"))) {
        // An internal subset between brackets has declarations with their own ">", so only a ">"
        // at depth 0 ends the document type. In "<!DOCTYPE a [<!ELEMENT a ANY>]>" the first ">" is
        // met at depth 1 and passed over. If the text ends first, the Expect below fails.
        int depth = 0;
        while (pos_ < s_.size() && (s_.at(pos_) != QLatin1Char('>') || depth > 0)) {
          if (s_.at(pos_) == QLatin1Char('['))
            ++depth;
          else if (s_.at(pos_) == QLatin1Char(']'))
            --depth;
          ++pos_;
        }
        Expect(QStringLiteral(">"));
      } else {
        return;
      }
    }
  }

  static bool IsNameChar(QChar c) {
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('-') || c == QLatin1Char('.') ||
           c == QLatin1Char(':') || c.unicode() > 0x7F;
  }

  QString Name() {
    // The characters are collected first and the first one is checked afterwards, because digits,
    // "-" and "." may occur inside a name but not begin it. A colon counts as a name character, so
    // a prefix stays part of the name.
    const qsizetype start = pos_;
    while (pos_ < s_.size() && IsNameChar(s_.at(pos_)))
      ++pos_;
    if (pos_ == start || s_.at(start).isDigit() || s_.at(start) == QLatin1Char('-') || s_.at(start) == QLatin1Char('.'))
      Fail(QStringLiteral("expected a name"));
    return s_.mid(start, pos_ - start);
  }

  // Called with the position on the "&"; appends the character meant and leaves the position after
  // the ";".
  void Reference(QString& out) {
    ++pos_;  // '&'
    const QString name = Until(QStringLiteral(";")).toString();
    if (name == QLatin1String("lt"))
      out += QLatin1Char('<');
    else if (name == QLatin1String("gt"))
      out += QLatin1Char('>');
    else if (name == QLatin1String("amp"))
      out += QLatin1Char('&');
    else if (name == QLatin1String("quot"))
      out += QLatin1Char('"');
    else if (name == QLatin1String("apos"))
      out += QLatin1Char('\'');
    else if (name.startsWith(QLatin1Char('#'))) {
      bool ok = false;
      // The "#x" form is read as hexadecimal and the other as decimal: "&#x41;" and "&#65;" both
      // give 65, the letter A.
      const uint code = name.startsWith(QLatin1String("#x")) ? name.mid(2).toUInt(&ok, 16) : name.mid(1).toUInt(&ok);
      if (!ok || code == 0 || code > 0x10FFFF)
        Fail(QStringLiteral("bad character reference &%1;").arg(name));
      const char32_t ch = code;
      // Code points above 0xFFFF become two QChars here, which a plain QChar append could not do.
      out += QString::fromUcs4(&ch, 1);
    } else {
      Fail(QStringLiteral("unknown entity &%1;").arg(name));
    }
  }

  // Reads one element from its "<" to the end of its closing tag and calls itself for child
  // elements. Each normal exit lowers depth_ again, so it counts open ancestors and not elements;
  // a throw need not, since the parse ends there.
  void ParseElement(TXmlNode& node) {
    // The program's files are three levels deep; a deeper file is not one of
    // them and must not exhaust the stack.
    if (++depth_ > 64)
      Fail(QStringLiteral("elements nested too deeply"));
    Expect(QStringLiteral("<"));
    node.name = Name();
    // Attributes are read past; the program's files do not use them.
    for (;;) {
      SkipSpace();
      // An element such as "<N/>" ends here with empty text and no children, so it reads the same
      // as "<N></N>".
      if (At(QStringLiteral("/>"))) {
        pos_ += 2;
        --depth_;
        return;
      }
      if (At(QStringLiteral(">"))) {
        ++pos_;
        break;
      }
      // The attribute's name and value are checked for form and dropped. Searching for the same
      // quote that opened the value lets a ">" or the other quote stand inside it.
      Name();
      SkipSpace();
      Expect(QStringLiteral("="));
      SkipSpace();
      if (At(QStringLiteral("\""))) {
        ++pos_;
        Until(QStringLiteral("\""));
      } else if (At(QStringLiteral("'"))) {
        ++pos_;
        Until(QStringLiteral("'"));
      } else {
        Fail(QStringLiteral("expected a quoted attribute value"));
      }
    }
    QString text;
    for (;;) {
      if (pos_ >= s_.size())
        Fail(QStringLiteral("element <%1> is not closed").arg(node.name));
      const QChar c = s_.at(pos_);
      if (c == QLatin1Char('<')) {
        // All these forms begin with "<", so the specific ones are tested first and what remains
        // is taken as a child element.
        if (At(QStringLiteral("</"))) {
          pos_ += 2;
          const QString closing = Name();
          if (closing != node.name)
            Fail(QStringLiteral("</%1> closes <%2>").arg(closing, node.name));
          SkipSpace();
          Expect(QStringLiteral(">"));
          break;
        }
        if (At(QStringLiteral("<![CDATA["))) {
          pos_ += 9;
          // Added as it stands, without resolving references, and joined to the text around it.
          text += Until(QStringLiteral("]]>"));
        } else if (At(QStringLiteral("<!--"))) {
          Until(QStringLiteral("-->"));
        } else if (At(QStringLiteral("<?"))) {
          Until(QStringLiteral("?>"));
        } else {
          // The child is appended first and then filled in place. The reference stays valid
          // because the recursive call adds only to the child's own list, not to this one.
          node.children.append(TXmlNode());
          ParseElement(node.children.last());
        }
      } else if (c == QLatin1Char('&')) {
        Reference(text);
      } else {
        text += c;
        ++pos_;
      }
    }
    // The line breaks and indentation between child elements are layout.
    if (!node.children.isEmpty() && text.trimmed().isEmpty())
      text.clear();
    // An element without children keeps its text even if it is all blanks; only layout between
    // children was cleared.
    node.text = text;
    --depth_;
  }

  const QString& s_;
  qsizetype pos_ = 0;
  int depth_ = 0;
};

const QString kDeclaration = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-16\"?>");
const QString kCrLf = QStringLiteral("\r\n");

// Closes the root element that both writers open themselves, then puts the UTF-8 byte-order mark
// in front. ReadTransFile needs that mark, as it decodes a file without one as Windows-1252.
QByteArray Finish(QString text) {
  text += QStringLiteral("</brevanto>") + kCrLf;
  return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
}

}  // namespace

rXmlParseResult ParseXmlText(const QString& text) {
  return TParser(text).Parse();
}

// Each failure gets its own message with the path in it; a parse error keeps its line and column
// in brackets behind the path.
rXmlParseResult ReadTransFile(const QString& path) {
  rXmlParseResult result;
  QFile file(path);
  if (!file.exists()) {
    result.error = QStringLiteral("%1 does not exist").arg(path);
    return result;
  }
  if (!file.open(QIODevice::ReadOnly)) {
    result.error = QStringLiteral("%1 cannot be read: %2").arg(path, file.errorString());
    return result;
  }
  result = ParseXmlText(DecodeText(file.readAll(), tNoBomRule::nbrWindows1252).text);
  if (!result.ok)
    result.error = QStringLiteral("%1 is not a valid translation file (%2)").arg(path, result.error);
  return result;
}

QString CDataSections(const QString& text) {
  QString escaped = text;
  // Cuts between "]]" and ">" so that no section contains its own terminator. "a]]>b" becomes a
  // section with "a]]" followed by one with ">b", which ParseElement joins to "a]]>b" again.
  escaped.replace(QStringLiteral("]]>"), QStringLiteral("]]]]><![CDATA[>"));
  return QStringLiteral("<![CDATA[") + escaped + QStringLiteral("]]>");
}

// Each child of the root is written as an "item", whatever its own name. Languages without text
// are left out, and an item with no text at all still gets its opening and closing line.
QByteArray WriteWordFile(const TXmlNode& root) {
  QString out = kDeclaration + kCrLf + QStringLiteral("<brevanto>") + kCrLf;
  for (const TXmlNode& item : root.children) {
    out += QStringLiteral("<item>") + kCrLf;
    for (const char* code : kTaalBestandVolgorde) {
      const QString name = QString::fromLatin1(code);
      const QString text = item.ChildText(name);
      if (!text.isEmpty())
        out += QLatin1Char('<') + name + QLatin1Char('>') + CDataSections(text) + QStringLiteral("</") + name +
               QLatin1Char('>') + kCrLf;
    }
    out += QStringLiteral("</item>") + kCrLf;
  }
  return Finish(out);
}

// Uses each child's own name as the tag and puts it out unescaped, so it must be a valid element
// name. A language the message lacks is still written, with an empty section.
QByteArray WriteMessageFile(const TXmlNode& root) {
  QString out = kDeclaration + kCrLf + QStringLiteral("<brevanto>") + kCrLf;
  for (const TXmlNode& message : root.children) {
    out += QStringLiteral("  <") + message.name + QLatin1Char('>') + kCrLf;
    for (const char* code : kTaalBestandVolgorde) {
      const QString name = QString::fromLatin1(code);
      out += QStringLiteral("    <") + name + QLatin1Char('>') + CDataSections(message.ChildText(name)) +
             QStringLiteral("</") + name + QLatin1Char('>') + kCrLf;
    }
    out += QStringLiteral("  </") + message.name + QLatin1Char('>') + kCrLf;
  }
  return Finish(out);
}

}  // namespace brevanto
