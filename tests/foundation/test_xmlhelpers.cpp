/*
 * Checks reading from parsed XML: the text of a child, an attribute, a walk along a path of steps,
 * and a value taken straight from raw text. The tests that need a parsed document share one feed,
 * loaded with namespace processing, and first walk to an element before asking it for values. Rows
 * of cases then set each answer beside an expected string, with the default "def" marking where a
 * lookup found nothing usable. Null nodes are passed in as well, since the helpers must answer
 * those with the default or a null element.
 */
#include <gtest/gtest.h>

#include <QDomDocument>

#include "foundation/U_BusyCursor.h"
#include "foundation/U_XMLHelpers.h"

using namespace brevanto;

namespace {
// EXPECT is used because ASSERT cannot stand in a function that returns a value. The second
// argument of setContent turns on namespace processing, which fills localName() and namespaceURI()
// for the path walk.
QDomDocument Load(const QString& xml) {
  QDomDocument document;
  EXPECT_TRUE(document.setContent(xml, true)) << xml.toStdString();
  return document;
}

// Entities are escaped twice on purpose. The parser turns &amp;eacute; into the text &eacute;,
// which leaves the second step to the helper; a bare &eacute; is not defined in XML. Elements
// without a prefix, such as b, fall in the default namespace urn:feed.
const QString kFeed = QStringLiteral(R"(<?xml version="1.0" encoding="UTF-8"?>
<feed xmlns="urn:feed" xmlns:x="urn:x" xmlns:z="urn:z">
  <x:a>
    <b>
      <z:c><Prijs>12.50</Prijs><naam>caf&amp;eacute; &amp;amp; bar</naam></z:c>
    </b>
  </x:a>
  <Product ID="7" code="A&amp;euro;" leeg="">
    <Name>Exact</Name><name>lower</name>
    <omschrijving><![CDATA[<b>vet</b> & zo]]></omschrijving>
    <Nested><Inner>x</Inner></Nested>
    <Empty/>
  </Product>
</feed>)");
}  // namespace

TEST(XMLKindTekst, FindsTheChildAndItsLowerCaseFallBack) {
  const QDomDocument document = Load(kFeed);
  const QDomElement product = document.documentElement().firstChildElement(QStringLiteral("Product"));
  ASSERT_FALSE(product.isNull());
  const struct {
    const char* child;
    const char* defaultText;
    QString expected;
  } cases[] = {
      {"Name", "", QStringLiteral("Exact")},                    // the exact name first
      {"Omschrijving", "", QStringLiteral("<b>vet</b> & zo")},  // lower-case fall-back, CDATA
      {"Nested", "def", QStringLiteral("def")},                 // holds elements, no text
      {"Empty", "def", QStringLiteral("def")},                  // empty text gives the default
      {"Empty", "", QString()},
      {"Missing", "def", QStringLiteral("def")},
      {"", "def", QStringLiteral("def")},
  };
  for (const auto& c : cases)
    EXPECT_EQ(XMLKindTekst(product, QString::fromLatin1(c.child), QString::fromLatin1(c.defaultText)), c.expected)
        << c.child;
  // A null node has no children to search, so the default comes back.
  EXPECT_EQ(XMLKindTekst(QDomNode(), QStringLiteral("Name"), QStringLiteral("def")), QStringLiteral("def"));
}

TEST(XMLKindTekst, TurnsHtmlEntitiesIntoCharacters) {
  const QDomDocument document = Load(kFeed);
  // Without namespaces the steps match on local names, so a finds x:a and c finds z:c.
  const QDomElement c = XMLNodeVanPad(document.documentElement(), QStringLiteral("a/b/c"));
  ASSERT_FALSE(c.isNull());
  // The parser delivers "caf&eacute; &amp; bar" and the helper makes "café & bar" of it. The
  // element is called naam, so this also takes the lower-case fall-back.
  EXPECT_EQ(XMLKindTekst(c, QStringLiteral("Naam")), QString::fromUtf8("café & bar"));
  EXPECT_EQ(XMLKindTekst(c, QStringLiteral("Prijs")), QStringLiteral("12.50"));
}

TEST(XMLAttribuut, ValueFallBackAndDefault) {
  const QDomDocument document = Load(kFeed);
  const QDomElement product = document.documentElement().firstChildElement(QStringLiteral("Product"));
  // An attribute that is present but empty, like leeg, gives the default just as a missing one
  // does, so a caller cannot tell the two apart.
  const struct {
    const char* name;
    QString expected;
  } cases[] = {
      {"ID", QStringLiteral("7")},
      {"Code", QString::fromUtf8("A€")},  // lower-case fall-back and entity
      {"leeg", QStringLiteral("def")},
      {"missing", QStringLiteral("def")},
  };
  for (const auto& c : cases)
    EXPECT_EQ(XMLAttribuut(product, QString::fromLatin1(c.name), QStringLiteral("def")), c.expected) << c.name;
  EXPECT_EQ(XMLAttribuut(QDomNode(), QStringLiteral("ID"), QStringLiteral("def")), QStringLiteral("def"));
}

TEST(XMLNodeVanPad, WalksStepsWithTheirNamespaces) {
  const QDomDocument document = Load(kFeed);
  const QDomElement root = document.documentElement();
  // Namespaces are separated by ~ and belong to the steps by position. In "urn:x~~urn:z" a must be
  // in urn:x, b is free and c must be in urn:z; steps beyond the end of the list are free too.
  const struct {
    const char* path;
    const char* namespaces;
    bool found;
  } cases[] = {
      {"a/b/c", "", true},
      {"a/b/c", "urn:x~~urn:z", true},  // b without a namespace condition
      {"a/b/c", "urn:x", true},         // fewer namespaces than steps
      {"a/b/c", "urn:x~urn:feed~urn:z", true},
      {"a/b/c", "urn:z~~urn:z", false},  // a is not in urn:z
      {"a/b/c", "urn:x~urn:other", false},
      {"x:a/b/z:c", "", true},  // qualified names match too
      {"a/B/c", "", false},     // names compare exactly
      {"a/b/missing", "", false},
      {"a//b/c/", "", true},  // empty steps stay put
  };
  for (const auto& c : cases) {
    const QDomElement node = XMLNodeVanPad(root, QString::fromLatin1(c.path), QString::fromLatin1(c.namespaces));
    EXPECT_EQ(!node.isNull(), c.found) << c.path << " / " << c.namespaces;
    // A walk that stopped at an earlier step would also give an element, so the name of the last
    // step is checked.
    if (c.found) {
      EXPECT_EQ(node.localName(), QStringLiteral("c")) << c.path;
    }
  }
  EXPECT_EQ(XMLNodeVanPad(root, QString()), root) << "an empty path is the node itself";

  // A document parsed without namespace processing is walked the same way.
  QDomDocument plain;
  // Without namespace processing localName() is empty and the prefix stays part of the tag name,
  // so the walk has to match "a" against "x:a" by itself.
  ASSERT_TRUE(plain.setContent(kFeed));
  for (const char* path : {"a/b/c", "x:a/b/z:c"})
    EXPECT_FALSE(XMLNodeVanPad(plain.documentElement(), QString::fromLatin1(path)).isNull()) << path;
  EXPECT_TRUE(XMLNodeVanPad(QDomNode(), QStringLiteral("a")).isNull());
  // Combines the walk with the child lookup: a/b/c leads to z:c, whose Prijs is returned. In the
  // next check the step x does not exist, and the default comes back.
  EXPECT_EQ(XMLPadTekst(root, QStringLiteral("a/b/c"), QStringLiteral("Prijs"), QStringLiteral("0")),
            QStringLiteral("12.50"));
  EXPECT_EQ(XMLPadTekst(root, QStringLiteral("a/x/c"), QStringLiteral("Prijs"), QStringLiteral("0")),
            QStringLiteral("0"));
}

TEST(XMLTekstPadTekst, ParsesTextsWithGuards) {
  const QString answer = QStringLiteral("<Response><Status><Code>00</Code></Status></Response>");
  const struct {
    QString text;
    const char* path;
    QString expected;
  } cases[] = {
      {answer, "Status", QStringLiteral("00")},
      {QStringLiteral("HTTP junk before it ") + answer, "Status", QStringLiteral("00")},
      {QString::fromUtf8("\xEF\xBB\xBF") + answer, "Status", QStringLiteral("00")},
      {answer, "Missing", QStringLiteral("def")},
      {QStringLiteral("<Response><Status>"), "Status", QStringLiteral("def")},  // malformed
      {QStringLiteral("no xml at all"), "Status", QStringLiteral("def")},
      {QStringLiteral("<a>&undefined;</a>"), "", QStringLiteral("def")},
      {QString(), "Status", QString()},  // an empty text gives an empty result
  };
  for (const auto& c : cases)
    EXPECT_EQ(XMLTekstPadTekst(c.text, QString::fromLatin1(c.path), QStringLiteral("Code"), QStringLiteral("def")),
              c.expected)
        << c.text.toStdString();
  // With an empty path the child is looked up directly under the root element.
  EXPECT_EQ(XMLTekstPadTekst(QStringLiteral("<r><Code>1</Code></r>"), QString(), QStringLiteral("Code")),
            QStringLiteral("1"));
  // Runs after the malformed texts as well, so a count left behind by a failed parse would show
  // here.
  EXPECT_EQ(BusyCursorCount(), 0) << "the busy cursor ends on every path";
}
