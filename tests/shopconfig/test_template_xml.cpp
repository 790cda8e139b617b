// The table and settings files of template packages: the exact bytes the
// writer makes, a parser of its own (xmllint) accepting them, and every
// value read back exactly, including those CDATA cannot carry raw.
#include "shopconfig/U_TemplateXml.h"
#include "support/U_TestNetwork.h"

#include <QDate>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace brevanto;

namespace {

TDbValue Blob(const QByteArray& b) {
  return TDbValue(b);
}

TEST(TemplateXml, WritesTheTableFileLineByLine) {
  // Each record is a list of name and value pairs, and the expected elements keep the order given
  // here. An empty TDbValue stands for NULL.
  const QByteArray file = TemplateXmlSchrijven(
      "mediablocks", "mediablock",
      {{{"Nummer", TDbValue(std::int64_t(7))}, {"Naam", QStringLiteral("Over ons")}, {"moeder", TDbValue()}},
       {{"Nummer", TDbValue(std::int64_t(8))},
        {"Naam", QStringLiteral("a]]>b")},
        {"moeder", TDbValue(std::int64_t(-70))}}});
  // The bytes are compared whole: a UTF-8 byte order mark, CR LF after each line and two spaces
  // per level. NULL becomes an empty section. Since a section ends at the first "]]>", the text
  // a]]>b is cut after its brackets: one section holds "a]]" and the next ">b", so neither
  // contains the end mark.
  EXPECT_EQ(file, QByteArray("\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
                             "<mediablocks>\r\n"
                             "  <mediablock>\r\n"
                             "    <Nummer><![CDATA[7]]></Nummer>\r\n"
                             "    <Naam><![CDATA[Over ons]]></Naam>\r\n"
                             "    <moeder><![CDATA[]]></moeder>\r\n"
                             "  </mediablock>\r\n"
                             "  <mediablock>\r\n"
                             "    <Nummer><![CDATA[8]]></Nummer>\r\n"
                             "    <Naam><![CDATA[a]]]]><![CDATA[>b]]></Naam>\r\n"
                             "    <moeder><![CDATA[-70]]></moeder>\r\n"
                             "  </mediablock>\r\n"
                             "</mediablocks>\r\n"));
  // With an empty record name the fields stand straight under the root, one level less deep, with
  // no element around them.
  const QByteArray settings =
      TemplateXmlSchrijven("tplsets", {}, {{{"a1", QStringLiteral("-1")}, {"a2", QStringLiteral("0")}}});
  EXPECT_EQ(settings, QByteArray("\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<tplsets>\r\n"
                                 "  <a1><![CDATA[-1]]></a1>\r\n  <a2><![CDATA[0]]></a2>\r\n</tplsets>\r\n"));
}

TEST(TemplateXml, EveryValueComesBackExactlyAndTheFileParses) {
  QByteArray png("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\xff\xfe", 20);
  struct rGeval {
    const char* wat;
    TDbValue waarde;
    QByteArray terug;  // the bytes read back
    bool base64;
  };
  // Base64 is expected just where XML itself would change or refuse the text: a parser turns CR LF
  // into LF, U+0001 is not allowed in XML 1.0, and the picture's bytes are not UTF-8. The decimal
  // is given in ten-thousandths, so 123450 reads back as 12.345. NULL reads back the same as empty
  // text.
  const std::vector<rGeval> gevallen{
      {"plain text", QStringLiteral("Welkom"), "Welkom", false},
      {"entities stay as written", QStringLiteral("Tom &amp; Jerry&nbsp;<b>x</b>"), "Tom &amp; Jerry&nbsp;<b>x</b>",
       false},
      {"the end of a section", QStringLiteral("x]]>y]]>"), "x]]>y]]>", false},
      {"leading and trailing blanks", QStringLiteral("  twee \n regels  "), "  twee \n regels  ", false},
      {"carriage returns", QStringLiteral("a\r\nb"), "a\r\nb", true},
      {"a character XML forbids", QStringLiteral("a\x01") + QStringLiteral("b"),
       "a\x01"
       "b",
       true},
      {"beyond the basic plane", QStringLiteral("caf\u00e9 \U0001F600"), "caf\xc3\xa9 \xf0\x9f\x98\x80", false},
      {"a binary picture", Blob(png), png, true},
      {"a text blob", Blob("<p>memo</p>"), "<p>memo</p>", false},
      {"NULL", TDbValue(), "", false},
      {"a date", TDbValue(QDate(2024, 12, 31)), "2024-12-31", false},
      {"a decimal", TDbValue::Decimal(123450), "12.345", false},
  };
  TTemplateXmlVelden velden;
  for (size_t i = 0; i < gevallen.size(); ++i)
    velden << qMakePair(QStringLiteral("c%1").arg(i), gevallen[i].waarde);
  // The record goes in twice so that the checks can read index 1, behind a full record with the
  // same column names.
  const QByteArray file = TemplateXmlSchrijven("mediablocks", "mediablock", {velden, velden});

  TTemplateXml xml;
  QString fout;
  ASSERT_TRUE(xml.Laden(file, "mediablock", &fout)) << fout.toStdString();
  ASSERT_EQ(xml.Aantal(), 2);
  for (size_t i = 0; i < gevallen.size(); ++i) {
    const QString naam = QStringLiteral("c%1").arg(i);
    EXPECT_EQ(xml.Bytes(1, naam), gevallen[i].terug) << gevallen[i].wat;
    EXPECT_EQ(xml.Tekst(1, naam), QString::fromUtf8(gevallen[i].terug)) << gevallen[i].wat;
    // The raw file is searched because Bytes and Tekst have already undone the encoding. The space
    // after the name keeps c1 from matching c11.
    EXPECT_EQ(file.contains(naam.toLatin1() + " encoding=\"base64\""), gevallen[i].base64) << gevallen[i].wat;
  }

  QTemporaryDir dir;
  const QString pad = dir.filePath("mediablocks_catalogpages.xml");
  QFile f(pad);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(file);
  // Closing writes out what QFile still buffers; xmllint is another process and reads the file
  // from disk.
  f.close();
  QProcess lint;
  lint.start(test::FindTool("xmllint"), {"--noout", pad});
  ASSERT_TRUE(lint.waitForFinished());
  EXPECT_EQ(lint.exitCode(), 0) << lint.readAllStandardError().toStdString();
}

TEST(TemplateXml, ReadsColumnsByNameOrLowerCaseAndRefusesWhatIsNotAPackageFile) {
  TTemplateXml xml;
  ASSERT_TRUE(
      xml.Laden("<mediablocks><mediablock><nummer>5</nummer><Naam>A &amp; B</Naam><x/></mediablock>"
                "<other><Naam>skip</Naam></other><mediablock><Naam><![CDATA[C]]></Naam></mediablock>"
                "</mediablocks>",
                "mediablock"));
  EXPECT_TRUE(xml.HeeftKinderen());
  ASSERT_EQ(xml.Aantal(), 2) << "only the record elements";
  EXPECT_EQ(xml.Tekst(0, "Nummer"), "5") << "the name in lower case is tried too";
  EXPECT_EQ(xml.Tekst(0, "Naam"), "A & B") << "text outside CDATA is read as XML says";
  EXPECT_TRUE(xml.Bevat(0, "x"));
  EXPECT_FALSE(xml.Bevat(0, "Onbekend"));
  EXPECT_EQ(xml.Tekst(1, "Naam"), "C");
  EXPECT_EQ(xml.Tekst(5, "Naam"), "") << "a record that is not there";

  // The same object loads again, so the two earlier records must be gone. Line breaks inside the
  // root do not count as children.
  ASSERT_TRUE(xml.Laden("<?xml version=\"1.0\"?>\r\n<mediablocks>\r\n</mediablocks>\r\n", "mediablock"));
  EXPECT_FALSE(xml.HeeftKinderen());
  EXPECT_EQ(xml.Aantal(), 0);
  ASSERT_TRUE(xml.Laden("<tplsets/>", {}));
  EXPECT_EQ(xml.Aantal(), 0) << "a childless settings file has no record";

  QString fout;
  // A ZIP signature, a file that breaks off, entities declared in the document, where &b; would
  // grow to 4 times 10 letters, and a DTD kept outside it must each be refused.
  for (const QByteArray& slecht : {
           QByteArray("PK\x03\x04 not xml"),
           QByteArray("<mediablocks><mediablock>"),
           QByteArray("<?xml version=\"1.0\"?><!DOCTYPE m [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;\">]>"
                      "<mediablocks><mediablock><Naam>&b;</Naam></mediablock></mediablocks>"),
           QByteArray("<?xml version=\"1.0\"?><!DOCTYPE m SYSTEM \"file:///etc/passwd\"><mediablocks/>"),
       }) {
    // Emptied each round, so that an old message cannot pass for a new one.
    fout.clear();
    EXPECT_FALSE(xml.Laden(slecht, "mediablock", &fout)) << slecht.constData();
    EXPECT_FALSE(fout.isEmpty());
    EXPECT_EQ(xml.Aantal(), 0) << "nothing of a refused file is kept";
  }
}

}  // namespace
