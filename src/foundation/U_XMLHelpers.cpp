#include "foundation/U_XMLHelpers.h"

#include <QDomDocument>

#include <array>
#include <utility>

#include "foundation/U_BusyCursor.h"

namespace brevanto {
namespace {

// HTML entity references that feeds put inside their texts, replaced in this
// order (so "&amp;eacute;" ends as "é", as the feeds expect).
// TODO(merge): the text helpers' TextToHtmlEntities(text, 0) does this; call it instead.
QString HtmlEntitiesToText(QString text) {
  static const std::array<std::pair<const char*, const char16_t*>, 111> kEntities = {{
      {"&quot;", u"\""},       {"&nbsp;", u"\u00A0"},   {"&amp;", u"&"},         {"&Agrave;", u"\u00C0"},
      {"&agrave;", u"\u00E0"}, {"&Aacute;", u"\u00C1"}, {"&aacute;", u"\u00E1"}, {"&Acirc;", u"\u00C2"},
      {"&acirc;", u"\u00E2"},  {"&Atilde;", u"\u00C3"}, {"&atilde;", u"\u00E3"}, {"&Auml;", u"\u00C4"},
      {"&auml;", u"\u00E4"},   {"&Aring;", u"\u00C5"},  {"&aring;", u"\u00E5"},  {"&AElig;", u"\u00C6"},
      {"&aelig;", u"\u00E6"},  {"&Ccedil;", u"\u00C7"}, {"&ccedil;", u"\u00E7"}, {"&ETH;", u"\u00D0"},
      {"&eth;", u"\u00F0"},    {"&Egrave;", u"\u00C8"}, {"&egrave;", u"\u00E8"}, {"&Eacute;", u"\u00C9"},
      {"&eacute;", u"\u00E9"}, {"&Ecirc;", u"\u00CA"},  {"&ecirc;", u"\u00EA"},  {"&Euml;", u"\u00CB"},
      {"&euml;", u"\u00EB"},   {"&Igrave;", u"\u00CC"}, {"&igrave;", u"\u00EC"}, {"&Iacute;", u"\u00CD"},
      {"&iacute;", u"\u00ED"}, {"&Icirc;", u"\u00CE"},  {"&icirc;", u"\u00EE"},  {"&Iuml;", u"\u00CF"},
      {"&iuml;", u"\u00EF"},   {"&micro;", u"\u00B5"},  {"&Ntilde;", u"\u00D1"}, {"&ntilde;", u"\u00F1"},
      {"&Ograve;", u"\u00D2"}, {"&ograve;", u"\u00F2"}, {"&Oacute;", u"\u00D3"}, {"&oacute;", u"\u00F3"},
      {"&Ocirc;", u"\u00D4"},  {"&ocirc;", u"\u00F4"},  {"&Otilde;", u"\u00D5"}, {"&otilde;", u"\u00F5"},
      {"&Ouml;", u"\u00D6"},   {"&ouml;", u"\u00F6"},   {"&Oslash;", u"\u00D8"}, {"&oslash;", u"\u00F8"},
      {"&szlig;", u"\u00DF"},  {"&THORN;", u"\u00DE"},  {"&thorn;", u"\u00FE"},  {"&Ugrave;", u"\u00D9"},
      {"&ugrave;", u"\u00F9"}, {"&Uacute;", u"\u00DA"}, {"&uacute;", u"\u00FA"}, {"&Ucirc;", u"\u00DB"},
      {"&ucirc;", u"\u00FB"},  {"&Uuml;", u"\u00DC"},   {"&uuml;", u"\u00FC"},   {"&Yacute;", u"\u00DD"},
      {"&yacute;", u"\u00FD"}, {"&yuml;", u"\u00FF"},   {"&uml;", u"\u00A8"},    {"&macr;", u"\u00AF"},
      {"&acute;", u"\u00B4"},  {"&cedil;", u"\u00B8"},  {"&iexcl;", u"\u00A1"},  {"&iquest;", u"\u00BF"},
      {"&middot;", u"\u00B7"}, {"&brvbar;", u"\u00A6"}, {"&laquo;", u"\u00AB"},  {"&raquo;", u"\u00BB"},
      {"&para;", u"\u00B6"},   {"&sect;", u"\u00A7"},   {"&copy;", u"\u00A9"},   {"&reg;", u"\u00AE"},
      {"&sup1;", u"\u00B9"},   {"&sup2;", u"\u00B2"},   {"&sup3;", u"\u00B3"},   {"&shy;", u"\u00AD"},
      {"&times;", u"\u00D7"},  {"&divide;", u"\u00F7"}, {"&frac14;", u"\u00BC"}, {"&frac12;", u"\u00BD"},
      {"&frac34;", u"\u00BE"}, {"&ordf;", u"\u00AA"},   {"&ordm;", u"\u00BA"},   {"&not;", u"\u00AC"},
      {"&deg;", u"\u00B0"},    {"&plusmn;", u"\u00B1"}, {"&curren;", u"\u00A4"}, {"&cent;", u"\u00A2"},
      {"&pound;", u"\u00A3"},  {"&yen;", u"\u00A5"},    {"&fnof;", u"\u0192"},   {"&euro;", u"\u20AC"},
      {"&#92;", u"\\"},        {"&#126;", u"~"},        {"&Scaron;", u"\u0160"}, {"&#381;", u"\u017D"},
      {"&scaron;", u"\u0161"}, {"&#382;", u"\u017E"},   {"&#281;", u"e"},        {"&#380;", u"z"},
      {"&#322;", u"l"},        {"&#261;", u"a"},        {"&#039;", u"'"},
  }};
  if (!text.contains(QLatin1Char('&')) || !text.contains(QLatin1Char(';')))
    return text;
  for (const auto& [reference, character] : kEntities)
    text.replace(QLatin1String(reference), QString::fromUtf16(character));
  return text;
}

// Matches the qualified name ("x:Order") or the local name ("Order"), whether
// or not the document was parsed with namespace processing.
bool NameMatches(const QDomElement& element, const QString& name, const QString& namespaceUri) {
  QString local = element.localName();
  QString qualified = element.tagName();
  if (local.isEmpty()) {  // parsed without namespace processing: the tag name is qualified
    local = qualified.mid(qualified.indexOf(QLatin1Char(':')) + 1);
  } else if (!element.prefix().isEmpty()) {
    qualified = element.prefix() + QLatin1Char(':') + local;
  }
  if (local != name && qualified != name)
    return false;
  return namespaceUri.isEmpty() || element.namespaceURI() == namespaceUri;
}

QDomElement ChildElement(const QDomNode& node, const QString& name, const QString& namespaceUri = {}) {
  if (name.isEmpty())
    return {};
  for (QDomElement child = node.firstChildElement(); !child.isNull(); child = child.nextSiblingElement())
    if (NameMatches(child, name, namespaceUri))
      return child;
  return {};
}

// The text an element holds; an element that holds elements has none.
QString ElementText(const QDomElement& element) {
  QString text;
  for (QDomNode child = element.firstChild(); !child.isNull(); child = child.nextSibling()) {
    if (child.isElement())
      return {};
    if (child.isText())  // CDATA sections are text nodes too
      text += child.toText().data();
  }
  return text;
}

QString OrDefault(const QString& value, const QString& defaultText) {
  return value.isEmpty() ? defaultText : value;
}

}  // namespace

QString XMLKindTekst(const QDomNode& node, const QString& childName, const QString& defaultText) {
  if (node.isNull())
    return defaultText;
  QDomElement child = ChildElement(node, childName);
  if (child.isNull())
    child = ChildElement(node, childName.toLower());
  return OrDefault(HtmlEntitiesToText(ElementText(child)), defaultText);
}

QString XMLAttribuut(const QDomNode& node, const QString& attributeName, const QString& defaultText) {
  const QDomElement element = node.toElement();
  if (element.isNull() || attributeName.isEmpty())
    return defaultText;
  QString value;
  if (element.hasAttribute(attributeName))
    value = element.attribute(attributeName);
  else
    value = element.attribute(attributeName.toLower());
  return OrDefault(HtmlEntitiesToText(value), defaultText);
}

QDomElement XMLNodeVanPad(const QDomNode& node, const QString& path, const QString& namespaces) {
  if (node.isNull())
    return {};
  const QStringList steps = path.split(QLatin1Char('/'));
  const QStringList uris = namespaces.split(QLatin1Char('~'));
  QDomNode current = node;
  for (qsizetype i = 0; i < steps.size(); ++i) {
    if (steps[i].isEmpty())
      continue;
    current = ChildElement(current, steps[i], i < uris.size() ? uris[i] : QString());
    if (current.isNull())
      return {};
  }
  // The start node itself may be a document; only elements are handed back.
  return current.isDocument() ? current.toDocument().documentElement() : current.toElement();
}

QString XMLPadTekst(const QDomNode& node, const QString& path, const QString& childName, const QString& defaultText) {
  return XMLKindTekst(XMLNodeVanPad(node, path), childName, defaultText);
}

QString XMLTekstPadTekst(const QString& xmlText, const QString& path, const QString& childName,
                         const QString& defaultText) {
  if (xmlText.isEmpty())
    return {};
  TBusyCursor busy;  // a large feed takes a moment
  const qsizetype start = xmlText.indexOf(QLatin1Char('<'));
  if (start < 0)
    return defaultText;
  QDomDocument document;
  if (!document.setContent(xmlText.mid(start), true))
    return defaultText;
  return XMLPadTekst(document.documentElement(), path, childName, defaultText);
}

}  // namespace brevanto
