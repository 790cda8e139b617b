/*
 * Checks that translation files survive a round trip through a tree of TXmlNode and that bad input
 * is refused with a usable error. ReadTransFile loads from disk and settles the encoding, while
 * ParseXmlText takes text that is already decoded; both return an rXmlParseResult whose root has
 * meaning once ok is true. WriteWordFile and WriteMessageFile turn a root back into bytes, each in
 * its own layout, and those bytes are compared exactly.
 */
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "foundation/U_TransFiles.h"
#include "support/U_TestEnvironment.h"

using namespace brevanto;

namespace {
// The directory and the slash are joined while compiling, so the macro has to be a string literal.
QString Data(const char* name) {
  return QStringLiteral(BREVANTO_TEST_DATA_DIR "/") + QLatin1String(name);
}
}  // namespace

TEST(TransFiles, AWordFileIsWrittenBackByteForByte) {
  const rXmlParseResult read = ReadTransFile(Data("transgeneral-sample.xml"));
  ASSERT_TRUE(read.ok) << read.error.toStdString();
  // This has to stop the test on failure, because at(1) below needs a second child.
  ASSERT_EQ(read.root.children.size(), 3);
  const TXmlNode& second = read.root.children.at(1);
  // XML readers normally turn \r\n into \n. This one must keep it, or the file could not be
  // written back unchanged.
  EXPECT_EQ(second.ChildText(QStringLiteral("N")), QStringLiteral("Twee regels\r\nmet een <tag> & ]]> erin"))
      << "line breaks inside CDATA and a split section are read as written";
  EXPECT_EQ(second.ChildText(QStringLiteral("RU")), QStringLiteral("Две строки"));
  // The writer gets nothing but the root, so the byte order mark, the declaration and the layout
  // all have to come from the writer itself.
  EXPECT_EQ(WriteWordFile(read.root), test::ReadFile(Data("transgeneral-sample.xml")));
}

TEST(TransFiles, AMessageFileIsWrittenBackByteForByte) {
  const rXmlParseResult read = ReadTransFile(Data("transmessages-sample.xml"));
  ASSERT_TRUE(read.ok) << read.error.toStdString();
  EXPECT_EQ(read.root.children.at(0).name, QStringLiteral("N30810"));
  EXPECT_EQ(WriteMessageFile(read.root), test::ReadFile(Data("transmessages-sample.xml")));
}

// An edit of the shipped files with other line ends, indentation or language order makes this test
// fail, even when the XML is still valid.
TEST(TransFiles, TheShippedFilesAreInTheirExactForm) {
  const rXmlParseResult words = ReadTransFile(test::SourcePath(QStringLiteral("trans/transgeneral.xml")));
  ASSERT_TRUE(words.ok) << words.error.toStdString();
  EXPECT_EQ(WriteWordFile(words.root), test::ReadFile(test::SourcePath(QStringLiteral("trans/transgeneral.xml"))));
  const rXmlParseResult messages = ReadTransFile(test::SourcePath(QStringLiteral("trans/transmessages.xml")));
  ASSERT_TRUE(messages.ok) << messages.error.toStdString();
  EXPECT_EQ(WriteMessageFile(messages.root),
            test::ReadFile(test::SourcePath(QStringLiteral("trans/transmessages.xml"))));
  // Messages ascend by number, each with a Dutch and an English text.
  int previous = 0;
  for (const TXmlNode& message : messages.root.children) {
    // The name is a letter followed by the number, so N30810 gives 30810. A name without a valid
    // number gives 0, which fails the check below. Equal numbers fail as well.
    const int number = message.name.mid(1).toInt();
    EXPECT_GT(number, previous) << message.name.toStdString();
    previous = number;
    EXPECT_FALSE(message.ChildText(QStringLiteral("N")).isEmpty()) << message.name.toStdString();
    EXPECT_FALSE(message.ChildText(QStringLiteral("E")).isEmpty()) << message.name.toStdString();
  }
  // Words have no number, so their order is not checked. The Dutch text names the item when the
  // English one is missing.
  for (const TXmlNode& item : words.root.children) {
    EXPECT_FALSE(item.ChildText(QStringLiteral("N")).isEmpty());
    EXPECT_FALSE(item.ChildText(QStringLiteral("E")).isEmpty()) << item.ChildText(QStringLiteral("N")).toStdString();
  }
}

TEST(TransFiles, TheByteOrderMarkDecidesNotTheDeclaration) {
  QTemporaryDir dir;
  struct rCase {
    QByteArray bytes;
    QString expected;
  };
  // The declaration says UTF-16 in all three cases, although the bytes are really UTF-16 in just
  // one of them.
  const QString body = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-16\"?><r><N><![CDATA[Café]]></N></r>");
  // FF FE marks little-endian UTF-16, so the loop below writes the low byte first: é, U+00E9,
  // becomes E9 00.
  QByteArray utf16 = QByteArray("\xFF\xFE");
  for (const QChar c : body)
    utf16 += char(c.unicode() & 0xFF), utf16 += char(c.unicode() >> 8);
  // In the last row, byte 80 shows which encoding was used: it is € in Windows-1252 but a control
  // character in Latin-1.
  const QList<rCase> cases = {
      {"\xEF\xBB\xBF" + body.toUtf8(), QStringLiteral("Café")},
      {utf16, QStringLiteral("Café")},
      {QByteArray("<?xml version=\"1.0\" encoding=\"UTF-16\"?><r><N><![CDATA[Caf\xE9\x80]]></N></r>"),
       QStringLiteral("Café€")},  // no mark: Windows-1252
  };
  for (const rCase& c : cases) {
    const QString path = dir.path() + QStringLiteral("/t.xml");
    test::WriteFile(path, c.bytes);
    const rXmlParseResult read = ReadTransFile(path);
    ASSERT_TRUE(read.ok) << read.error.toStdString();
    EXPECT_EQ(read.root.ChildText(QStringLiteral("N")), c.expected);
  }
}

TEST(TransFiles, ParserReadsPlainXmlToo) {
  // The comment and the processing instruction before the root must be skipped. &#233; is é in
  // decimal, and &#x20AC; is € in hexadecimal.
  const rXmlParseResult read = ParseXmlText(QStringLiteral(
      "<!-- c --><?pi x?><root a='1' b=\"2\">\n  <item><N>a &amp; b &lt;c&gt; &#233;&#x20AC;</N><E/></item>\n"
      "  <!-- between --><other><N>x</N></other>\n</root>\n"));
  ASSERT_TRUE(read.ok) << read.error.toStdString();
  ASSERT_EQ(read.root.children.size(), 2);
  EXPECT_EQ(read.root.text, QString()) << "layout between elements is not text";
  EXPECT_EQ(read.root.children.at(0).ChildText(QStringLiteral("N")), QStringLiteral("a & b <c> é€"));
  // An empty element and a missing one both give empty text, so ChildText cannot tell them apart.
  EXPECT_EQ(read.root.children.at(0).ChildText(QStringLiteral("E")), QString());
  EXPECT_EQ(read.root.children.at(0).ChildText(QStringLiteral("D")), QString());
  EXPECT_EQ(read.root.children.at(1).name, QStringLiteral("other"));
}

TEST(TransFiles, MalformedTextIsRefusedWithItsPlace) {
  // Each text breaks one rule, such as an open tag, crossed tags, an open CDATA section, a second
  // root or an attribute without quotes. &nbsp; is refused because XML itself does not define it,
  // and &#0; because XML does not allow that character.
  const char* const bad[] = {
      "",
      "<brevanto>",
      "<brevanto><item></brevanto>",
      "<brevanto><N><![CDATA[open</N></brevanto>",
      "<brevanto>&nbsp;</brevanto>",
      "<brevanto>&#0;</brevanto>",
      "<brevanto></brevanto><second/>",
      "<brevanto a=1></brevanto>",
      "<1x/>",
  };
  for (const char* text : bad) {
    const rXmlParseResult read = ParseXmlText(QString::fromUtf8(text));
    EXPECT_FALSE(read.ok) << text;
    EXPECT_FALSE(read.error.isEmpty()) << text;
  }
  const rXmlParseResult late = ParseXmlText(QStringLiteral("<a>\n<b>\n</c></a>"));
  EXPECT_TRUE(late.error.startsWith(QStringLiteral("line 3,"))) << late.error.toStdString();
  // The tags are also left open, so what counts here is that the call returns at all.
  QString deep;
  for (int i = 0; i < 10000; ++i)
    deep += QStringLiteral("<a>");
  EXPECT_FALSE(ParseXmlText(deep).ok) << "deep nesting is refused, not a crash";
}

TEST(TransFiles, MissingFileIsNamedInTheError) {
  const rXmlParseResult read = ReadTransFile(QStringLiteral("/nonexistent/transgeneral.xml"));
  EXPECT_FALSE(read.ok);
  EXPECT_TRUE(read.error.contains(QStringLiteral("/nonexistent/transgeneral.xml")));
}

TEST(TransFiles, WritersSplitCDataTerminatorsAndKeepLanguageOrder) {
  TXmlNode root;
  TXmlNode item;
  item.name = QStringLiteral("item");
  // The children are deliberately not in file order, and F is empty. The word file must put N
  // before E and leave F out, while the message file also writes languages that are empty or
  // missing.
  item.children = {{QStringLiteral("E"), QStringLiteral("a]]>b"), {}},
                   {QStringLiteral("N"), QStringLiteral("x"), {}},
                   {QStringLiteral("F"), QString(), {}}};
  root.children << item;
  // "]]>" would end the section early, so the text is cut between ]] and >, and the second part
  // goes into a new section.
  EXPECT_EQ(WriteWordFile(root), QByteArray("\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-16\"?>\r\n<brevanto>\r\n"
                                            "<item>\r\n<N><![CDATA[x]]></N>\r\n<E><![CDATA[a]]]]><![CDATA[>b]]></E>\r\n"
                                            "</item>\r\n</brevanto>\r\n"));
  item.name = QStringLiteral("N5");
  // The list holds a copy of the item, so the renamed one has to be put in again.
  root.children = {item};
  const QByteArray messages = WriteMessageFile(root);
  EXPECT_TRUE(messages.contains("  <N5>\r\n    <N><![CDATA[x]]></N>\r\n    <F><![CDATA[]]></F>\r\n    <E><![CDATA["));
  EXPECT_TRUE(messages.endsWith("    <RU><![CDATA[]]></RU>\r\n  </N5>\r\n</brevanto>\r\n"));
  // The first three bytes are the UTF-8 byte order mark, which is not part of the XML text.
  const rXmlParseResult back = ParseXmlText(QString::fromUtf8(messages.mid(3)));
  ASSERT_TRUE(back.ok);
  EXPECT_EQ(back.root.children.at(0).ChildText(QStringLiteral("E")), QStringLiteral("a]]>b"));
}
