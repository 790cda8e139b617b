/*
 * Looks up elements, attributes and texts in a DOM tree by tolerant name matching and falls back
 * to a default when nothing usable is found. The text-based reader parses its input and passes the
 * document element to the path reader, which walks to a node and then reads a child's text there.
 * Null nodes pass through these steps without an error, so a break anywhere in the path ends in
 * the default.
 */
#include "foundation/U_XMLHelpers.h"

#include <QDomDocument>

#include <array>
#include <utility>

#include "foundation/U_BusyCursor.h"
#include "foundation/U_TextHelpers.h"

namespace brevanto {
namespace {

// Matches the qualified name ("x:Order") or the local name ("Order"), whether
// or not the document was parsed with namespace processing.
bool NameMatches(const QDomElement& element, const QString& name, const QString& namespaceUri) {
  // QDom leaves localName empty for a document parsed without namespace processing. Then "x:Order"
  // is cut after its colon to "Order"; a name without a colon gives index -1, plus 1 is 0, and
  // stays whole.
  QString local = element.localName();
  QString qualified = element.tagName();
  if (local.isEmpty()) {  // parsed without namespace processing: the tag name is qualified
    local = qualified.mid(qualified.indexOf(QLatin1Char(':')) + 1);
  } else if (!element.prefix().isEmpty()) {
    qualified = element.prefix() + QLatin1Char(':') + local;
  }
  if (local != name && qualified != name)
    return false;
  // A document parsed without namespace processing has no namespace URIs, so asking for one there
  // matches nothing.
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
  // Text on both sides of a comment is joined, while a single child element discards what was
  // collected.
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
  // The lower-case name is tried only when the exact one is absent. An exact match with empty text
  // gives the default, even if a lower-case sibling has text.
  QDomElement child = ChildElement(node, childName);
  if (child.isNull())
    child = ChildElement(node, childName.toLower());
  return OrDefault(TextToHtmlEntities(ElementText(child), 0), defaultText);
}

QString XMLAttribuut(const QDomNode& node, const QString& attributeName, const QString& defaultText) {
  const QDomElement element = node.toElement();
  if (element.isNull() || attributeName.isEmpty())
    return defaultText;
  // An attribute that is present but empty counts as found, so the lower-case name is not tried.
  QString value;
  if (element.hasAttribute(attributeName))
    value = element.attribute(attributeName);
  else
    value = element.attribute(attributeName.toLower());
  return OrDefault(TextToHtmlEntities(value, 0), defaultText);
}

QDomElement XMLNodeVanPad(const QDomNode& node, const QString& path, const QString& namespaces) {
  if (node.isNull())
    return {};
  const QStringList steps = path.split(QLatin1Char('/'));
  const QStringList uris = namespaces.split(QLatin1Char('~'));
  QDomNode current = node;
  // The index also counts empty steps, which keeps the namespaces aligned: the path "/A/B" splits
  // into "", "A" and "B", so its namespaces are written "~uriA~uriB".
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
  // A path that leads nowhere gives a null element, which XMLKindTekst answers with the default.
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
  // The second argument turns namespace processing on, so elements carry a local name and prefix
  // for NameMatches.
  if (!document.setContent(xmlText.mid(start), true))
    return defaultText;
  // The walk starts at the root element, so the path must not name it: in "<a><b><c>5</c></b></a>"
  // path "b" with child "c" reads 5.
  return XMLPadTekst(document.documentElement(), path, childName, defaultText);
}

}  // namespace brevanto
