#pragma once
// Reading values out of XML texts (product feeds, payment answers, the
// accounting link) without repeating the same guards at every caller.
//
// Element names match an element's qualified name ("ns:Order") or its local
// name ("Order"); a namespace, where one is given, must match the element's
// namespace URI as well. Readers never raise: a missing node, a malformed text
// or an element that holds elements instead of text ends in the default.

#include <QDomElement>
#include <QDomNode>
#include <QString>

namespace brevanto {

// The text of the node's child element of that name, or else of the child
// whose name is the name in lower case, with HTML entity references turned
// into their characters. The default when the node is null, there is no such
// child, or the text is empty.
QString XMLKindTekst(const QDomNode& node, const QString& childName, const QString& defaultText = {});

// The value of the node's attribute of that name, or else of the attribute
// with the lower-cased name, with entity references turned into characters;
// the default when the node is null or the value is empty.
QString XMLAttribuut(const QDomNode& node, const QString& attributeName, const QString& defaultText = {});

// Walks from the node along the path's steps (separated by "/"), each to the
// first child element of that name. The namespaces, separated by "~", belong
// to the steps at the same position; an empty or missing one puts no
// condition on the namespace. An empty step stays where it is, so an empty
// path gives the node itself. A missing child gives a null element.
QDomElement XMLNodeVanPad(const QDomNode& node, const QString& path, const QString& namespaces = {});

// XMLKindTekst of the node that XMLNodeVanPad reaches without namespaces.
QString XMLPadTekst(const QDomNode& node, const QString& path, const QString& childName,
                    const QString& defaultText = {});

// Parses the XML text (everything before its first "<" is dropped) and gives
// XMLPadTekst from its document element. An empty text gives an empty
// result; a text that does not parse gives the default.
QString XMLTekstPadTekst(const QString& xmlText, const QString& path, const QString& childName,
                         const QString& defaultText = {});

}  // namespace brevanto
