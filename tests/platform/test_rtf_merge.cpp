// The merge engine: markers, blocks, values and bad templates, each merged
// and read back with the program's RTF reader (LibreOffice reads them in
// test_rtf_merge_libreoffice.cpp).
#include <QBuffer>
#include <QDateTime>
#include <QFile>
#include <QImage>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTextFragment>
#include <QThread>

#include <gtest/gtest.h>

#include "platform/db/U_MemTable.h"
#include "platform/rtf/U_RichDocument.h"
#include "platform/rtf/U_RichText.h"
#include "platform/rtf/U_Rtf.h"
#include "platform/rtf/U_RtfMerge.h"
#include "support/U_TestRichText.h"
#include "support/U_TestRtfMerge.h"

using namespace brevanto;
using test::rMergeData;
using test::Rtf;

namespace {

QString TextOf(const QByteArray& rtf) {
  TRichDocument doc;
  if (!ReadRtf(rtf, doc))
    return QStringLiteral("<no RTF>");
  return doc.Doc().toPlainText();
}

QByteArray Image(const char* format, QSize size) {
  QImage image(size, QImage::Format_RGB32);
  image.fill(Qt::darkCyan);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, format);
  return bytes;
}

// A GIF of 96 x 48 pixels, in one colour (Qt writes no GIF).
QByteArray Gif() {
  QByteArray g("GIF89a");
  g += QByteArray::fromHex(
      "6000"
      "3000"
      "80"
      "00"
      "00");  // size, a two-colour table
  g += QByteArray::fromHex(
      "008b8b"
      "ffffff");
  g += QByteArray::fromHex(
      "2c"
      "00000000"
      "6000"
      "3000"
      "00");  // the image
  // LZW with a code size of 2 and codes of 3 bits: a clear code before every
  // two pixels keeps the code table (and so the width) from growing.
  QByteArray codes;
  quint32 acc = 0;
  int bits = 0;
  auto put = [&](int code) {
    acc |= static_cast<quint32>(code) << bits;
    bits += 3;
    while (bits >= 8) {
      codes += static_cast<char>(acc & 0xFF);
      acc >>= 8;
      bits -= 8;
    }
  };
  for (int i = 0; i < 96 * 48; i += 2) {
    put(4);
    put(0);
    put(0);
  }
  put(5);
  if (bits > 0)
    codes += static_cast<char>(acc & 0xFF);
  g += QByteArray::fromHex("02");
  for (qsizetype i = 0; i < codes.size(); i += 255) {
    const QByteArray part = codes.mid(i, 255);
    g += static_cast<char>(part.size());
    g += part;
  }
  g += QByteArray::fromHex(
      "00"
      "3b");
  return g;
}

class RtfMerge : public ::testing::Test {
 protected:
  void SetUp() override { data_.Attach(engine_); }
  // Merges a body; fails the test when the merge fails.
  QByteArray Merge(const QByteArray& body) {
    QByteArray out;
    QString error;
    EXPECT_TRUE(engine_.SamenvoegenBytes(Rtf(body), out, &error)) << error.toStdString();
    return out;
  }
  TRtfMerge engine_;
  rMergeData data_;
};

TEST_F(RtfMerge, FieldsVariablesAndWhatStaysAsItStands) {
  engine_.ZetGetalNotatie(QLatin1Char(','), QLatin1Char('.'));
  const struct {
    const char* body;
    const char* text;
  } cases[] = {
      {R"(\\Fact:[CustCompanyname]\\)", "Acme Trading"},
      {R"(\\fact:custcompanyname\\)", "Acme Trading"},
      {R"(\\FACT.CustCompanyname\\)", "Acme Trading"},
      {R"(\\Fact:[ CustCompanyname ]\\)", "Acme Trading"},
      {R"(\\Datum\\ \\datum\\)", "28 december 2026 28 december 2026"},
      {R"(\\Fact:[Discount]\\/\\Fact:[VAT]\\)", "True/False"},
      {R"(\\Fact:[InvTotal]\\ \\Fact:[Factnr]\\ \\Fact:[Weight]\\)", "1.234,50 20260001 1.500,25"},
      {R"(\\Fact:[Empty]\\|)", "|"},
      // Unknown names stay, so a misspelt field shows on the paper.
      {R"(\\Fact:[CustCompanynaam]\\)", "\\Fact:[CustCompanynaam]\\"},
      {R"(\\Onbekend\\)", "\\Onbekend\\"},
      {R"(\\Nope:[CustCompanyname]\\)", "\\Nope:[CustCompanyname]\\"},
      {R"(C:\\Users\\Datum\\x)", "C:\\Users28 december 2026x"},
      {R"(\\\\Datum\\\\)", "\\28 december 2026\\"},
      {R"({Acme\} \\par)", "Acme} \\par"},
      // A marker spread over groups and runs is one marker.
      {R"({\b \\Fact:[Cust}{\i Company}name]\\)", "Acme Trading"},
      {R"(\\Da{\*\bkmkstart x}{\*\bkmkend x}tum\\)", "28 december 2026"},
      {R"(\\Dat\'75m\\)", "28 december 2026"},
      {R"(\\Dat\u117?m\\)", "28 december 2026"},
      // A marker never runs over a paragraph's end.
      {R"(\\Da\par tum\\)", "\\Da\ntum\\"},
      // Outside a block a detail follows its master's current record.
      {R"(\\Factlines:[Description]\\)", "Fountain pen"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.body);
    EXPECT_EQ(TextOf(Merge(c.body)), QString::fromUtf8(c.text));
  }
}

TEST_F(RtfMerge, ValueTakesTheFormattingOfTheMarkersFirstCharacter) {
  const QByteArray out = Merge(R"(x{\b \\Fact:[Cust}{\i CompanyName]\\} y)");
  TRichDocument doc;
  ASSERT_TRUE(ReadRtf(out, doc));
  EXPECT_EQ(doc.Doc().toPlainText(), "xAcme Trading y");
  // The value is bold (its first character's format), not italic.
  EXPECT_TRUE(out.contains("{\\b {Acme Trading}")) << out.toStdString();
  EXPECT_FALSE(out.contains("Cust"));
}

TEST_F(RtfMerge, ValuesAreEscapedWholeAndNeverMergedAgain) {
  QString long100k(100000, QLatin1Char('x'));
  long100k[99999] = QLatin1Char('Z');
  const struct {
    QString value;
    QString text;     // read back
    QByteArray part;  // in the RTF
  } cases[] = {
      {QStringLiteral("{Acme}"), QStringLiteral("{Acme}"), "\\{Acme\\}"},
      {QStringLiteral("\\"), QStringLiteral("\\"), "{\\\\}"},
      {QStringLiteral("\\par"), QStringLiteral("\\par"), "\\\\par"},
      {QStringLiteral("}{\\rtf1 x"), QStringLiteral("}{\\rtf1 x"), "\\}\\{\\\\rtf1 x"},
      {QStringLiteral("\\Fact:[CustEmail]\\"), QStringLiteral("\\Fact:[CustEmail]\\"), "\\\\Fact:[CustEmail]\\\\"},
      {QStringLiteral("\\Datum\\"), QStringLiteral("\\Datum\\"), "\\\\Datum\\\\"},
      {QStringLiteral("Łódź"), QStringLiteral("Łódź"), "{\\uc1 \\u321?\\u243?d\\u378?}"},
      {QStringLiteral("日本"), QStringLiteral("日本"), "\\u26085?\\u26412?"},
      {QStringLiteral("a😀b"), QStringLiteral("a😀b"), "a\\u-10179?\\u-8704?b"},
      {QStringLiteral("שלום"), QStringLiteral("שלום"), "\\u1513?"},
      {QStringLiteral("a\tb\nc\r\nd"), QStringLiteral("a\tb\nc\nd"), "a\\tab b\\line c\\line d"},
      {QStringLiteral("a") + QChar(0) + QChar(7) + QChar(0x1B) + QStringLiteral("b"), QStringLiteral("ab"), "{ab}"},
      {long100k, long100k, QByteArray(99999, 'x') + "Z"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value.left(40).toStdString());
    data_.SetCompany(c.value);
    const QByteArray out = Merge(R"(<\\Fact:[CustCompanyname]\\>)");
    EXPECT_TRUE(out.contains(c.part)) << out.left(300).toStdString();
    // Whatever the value, the document reads back as one paragraph.
    EXPECT_EQ(TextOf(out), QStringLiteral("<") + c.text + QStringLiteral(">"));
  }
}

TEST_F(RtfMerge, ValuesIgnoreTheTemplatesUnicodeSkipCount) {
  data_.SetCompany(QStringLiteral("Łódź"));
  const QByteArray out = Merge(R"(\uc2\u321??\\Fact:[CustCompanyname]\\\u321??)");
  EXPECT_EQ(TextOf(out), QStringLiteral("ŁŁódźŁ"));
}

TEST_F(RtfMerge, OutsideItsMarkersTheTemplateIsCopiedUnchanged) {
  const QByteArray tpl = Rtf(R"({\header \pard Page \chpgn\par}{\*\shpinst{\sp{\sn x}{\sv 1}}}
{\stylesheet{\s1 Heading;}}\pard\s1 Title\par {\field{\*\fldinst HYPERLINK "\\\\Datum\\\\"}{\fldrslt link}}\par)");
  QByteArray out;
  ASSERT_TRUE(engine_.SamenvoegenBytes(tpl, out, nullptr));
  EXPECT_EQ(out, tpl);
  // With markers, only their bytes change.
  const QByteArray with = Rtf(R"({\header \pard \\Datum\\\par}\pard A\\Fact:Factnr\\B\par)");
  ASSERT_TRUE(engine_.SamenvoegenBytes(with, out, nullptr));
  EXPECT_EQ(out, Rtf(R"({\header \pard {28 december 2026}\par}\pard A{20260001}B\par)"));
}

TEST_F(RtfMerge, MarkersWorkInHeadersCellsTextBoxesAndFieldResults) {
  const QByteArray out =
      Merge(R"({\header \pard H:\\Datum\\\par}{\footer \pard F:\\Fact:Factnr\\\par})"
            R"(\trowd\cellx2000\cellx4000\pard\intbl C:\\Fact:Factnr\\\cell D\cell\row\pard)"
            R"({\shp{\*\shpinst{\sp{\sn shapeType}{\sv 202}}{\shptxt \pard T:\\Fact:CustCompanyname\\\par}}})"
            R"({\field{\*\fldinst HYPERLINK "https://example.org/"}{\fldrslt L:\\Fact:CustCompanyname\\}}\par)");
  EXPECT_TRUE(out.contains("H:{28 december 2026}")) << out.toStdString();
  EXPECT_TRUE(out.contains("F:{20260001}"));
  EXPECT_TRUE(out.contains("C:{20260001}"));
  EXPECT_TRUE(out.contains("T:{Acme Trading}"));
  EXPECT_TRUE(out.contains("L:{Acme Trading}"));
  EXPECT_TRUE(out.contains(R"(HYPERLINK "https://example.org/")"));
}

TEST_F(RtfMerge, BlocksRepeatPerRecordWithTheirDetails) {
  const struct {
    const char* body;
    const char* text;
  } cases[] = {
      // Both markers in one paragraph: the text between them.
      {R"(\\scan(Factlines)\\\\Factlines:[Description]\\;\\endscan\\.)", "Fountain pen;Ink;Paper;."},
      // Nested: each header with its own lines.
      {R"(\\scan(Fact)\\\\Fact:Factnr\\:\\scan(Factlines)\\ \\Factlines:Description\\\\endscan\\;\\endscan\\)",
       "20260001: Fountain pen Ink Paper;20260002: Stamp;"},
      // Paragraphs; the marker lines leave no blank lines.
      {R"(Before\par \\scan(Fact)\\\par \\Fact:Factnr\\\par \\Fact:CustCompanyname\\\par \\endscan\\\par After)",
       "Before\n20260001\nAcme Trading\n20260002\nBeta\nAfter"},
      {R"(\\scan(Fact)\\ \\Fact:Factnr\\\par x\\endscan\\\par End)", " 20260001\nx\n 20260002\nx\nEnd"},
      // Back on the first record after its block.
      {R"(\\scan(Fact)\\\\endscan\\\\Fact:Factnr\\)", "20260001"},
      {R"(\\scan(Fact)\\\\Fact:Factnr\\ \\endscan\\\\scan(Fact)\\\\Fact:Factnr\\ \\endscan\\)",
       "20260001 20260002 20260001 20260002 "},
      // An empty dataset gives nothing.
      {R"([\\scan(Empty)\\x\\Empty:Name\\\\endscan\\])", "[]"},
      {R"(\\SCAN(factlines)\\\\Factlines:Amount\\ \\ENDSCAN\\)", "2.50 10.00 3.00 "},
      // Paragraph ends inside groups of their own after one that is not.
      {R"(Before\par {\b \\scan(Fact)\\ \\Fact:Factnr\\\par }{\\endscan\\\par }End\par)",
       "Before\n 20260001\n 20260002\nEnd\n"},
  };
  engine_.ZetGetalNotatie(QLatin1Char('.'), QChar());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.body);
    EXPECT_EQ(TextOf(Merge(c.body)), QString::fromUtf8(c.text));
  }
}

// A block that repeats nothing, wherever it stands, leaves the document
// whole: its groups balanced and its last brace in place.
TEST_F(RtfMerge, AnEmptyBlockLeavesTheDocumentWhole) {
  const struct {
    const char* body;
    const char* text;
  } cases[] = {
      {R"(Before\par \\scan(Empty)\\\par x\par \\endscan\\)", "Before\n"},
      {R"(Before\par \\scan(Empty)\\\par x\par \\endscan\\\par)", "Before\n"},
      {R"(Before\par {\b \\scan(Empty)\\ x\par }{\\endscan\\\par })", "Before\n"},
      {R"(\\scan(Empty)\\\par x\par \\endscan\\\par After)", "After"},
      {R"({\trowd\cellx2000 \\scan(Empty)\\x\\endscan\\\cell\row}After)", "After"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.body);
    const QByteArray out = Merge(c.body);
    EXPECT_TRUE(out.trimmed().endsWith('}')) << out.right(60).toStdString();
    int diepte = 0;
    bool nooitNegatief = true;
    for (qsizetype i = 0; i < out.size(); ++i) {
      if (out[i] == '\\') {
        ++i;  // an escaped character, a brace among them
        continue;
      }
      diepte += out[i] == '{' ? 1 : out[i] == '}' ? -1 : 0;
      nooitNegatief = nooitNegatief && diepte >= 0;
    }
    EXPECT_EQ(diepte, 0);
    EXPECT_TRUE(nooitNegatief);
    EXPECT_EQ(TextOf(out).trimmed(), QString::fromUtf8(c.text).trimmed());
  }
}

TEST_F(RtfMerge, ATableRowRepeatsPerRecordAndMarkerRowsGo) {
  const QByteArray row = R"(\trowd\cellx3000\cellx6000\pard\intbl )";
  // The markers in the cells of one row: that row per record.
  QByteArray out =
      Merge(row + R"(\\scan(Factlines)\\\\Factlines:Description\\\cell \\Factlines:Amount\\\\endscan\\\cell\row)" +
            R"(\pard Total\par)");
  TRichDocument doc;
  ASSERT_TRUE(ReadRtf(out, doc));
  EXPECT_EQ(out.count("\\row"), 3) << out.toStdString();
  const QString text = doc.Doc().toPlainText();
  for (const char* t : {"Fountain pen", "Ink", "Paper", "Total"})
    EXPECT_TRUE(text.contains(QString::fromUtf8(t))) << text.toStdString();
  EXPECT_FALSE(text.contains(QLatin1Char('\\'))) << text.toStdString();

  // Rows of one table: the rows between, the rows of markers removed.
  out = Merge(row + R"(Head\cell Amount\cell\row)" + row + R"(\\scan(Factlines)\\\cell\cell\row)" + row +
              R"(\\Factlines:Description\\\cell \\Factlines:Amount\\\cell\row)" + row + R"(\\endscan\\\cell\cell\row)" +
              R"(\pard\par)");
  EXPECT_EQ(out.count("\\row"), 4) << out.toStdString();
  EXPECT_FALSE(TextOf(out).contains(QLatin1Char('\\')));
  EXPECT_TRUE(TextOf(out).contains(QStringLiteral("Paper")));

  // Rows as word processors write them: each row's end in a group of its own.
  auto wordRow = [](const QByteArray& a, const QByteArray& b) {
    return R"(\trowd\cellx3000\cellx6000\pard\intbl {\insrsid1 )" + a + R"(}\cell {\insrsid1 )" + b +
           R"(}\cell {\trowd\cellx3000\cellx6000\row })";
  };
  out =
      Merge(R"({\insrsid1 Intro}{\insrsid1 \par })" + wordRow("Head", "Amount") +
            wordRow(R"(\\scan(Factlines)\\)", "") + wordRow(R"(\\Factlines:Description\\)", R"(\\Factlines:Amount\\)") +
            wordRow(R"(\\endscan\\)", "") + R"(\pard End\par)");
  EXPECT_EQ(out.count("\\row"), 4) << out.toStdString();
  TRichDocument wordDoc;
  ASSERT_TRUE(ReadRtf(out, wordDoc));
  EXPECT_FALSE(wordDoc.Doc().toPlainText().contains(QLatin1Char('\\')));
  EXPECT_TRUE(wordDoc.Doc().toPlainText().contains(QStringLiteral("Ink")));
}

TEST_F(RtfMerge, WordProcessorParagraphsInGroupsRepeat) {
  // Paragraph ends inside groups of their own, as word processors write them.
  const QByteArray out = Merge(
      R"({\rtlch \insrsid1 \\scan(Factlines)\\}{\insrsid1 \par }{\insrsid1 \\Factlines:Description\\}{\insrsid1 \par })"
      R"({\insrsid1 \\endscan\\}{\insrsid1 \par }{\insrsid1 End}{\insrsid1 \par })");
  EXPECT_EQ(TextOf(out), "Fountain pen\nInk\nPaper\nEnd\n");
}

TEST_F(RtfMerge, BadBlocksAreErrorsNamingTemplateAndMarker) {
  const QByteArray row = R"(\trowd\cellx3000\pard\intbl )";
  const struct {
    QByteArray body;
    int message;
    const char* marker;
  } cases[] = {
      {R"(\\scan(Fact)\\ x)", 31941, "\\scan(Fact)\\"},
      {R"(\\scan(Fact)\\ \\scan(Factlines)\\ \\endscan\\)", 31941, "\\scan(Fact)\\"},
      {R"(x \\endscan\\)", 31942, "\\endscan\\"},
      {R"(\\scan(Fact)\\ \\endscan\\ \\endscan\\)", 31942, "\\endscan\\"},
      {R"(\\scan(Nothing)\\ x \\endscan\\)", 31944, "\\scan(Nothing)\\"},
      {R"(\\scan(Fact)\\ \\scan(Factlines)\\ \\scan(fact)\\ \\endscan\\ \\endscan\\ \\endscan\\)", 31949,
       "\\scan(fact)\\"},
      {R"(\\scan(Fact)\\\par )" + row + R"(\\endscan\\\cell\row\pard)", 31943, "\\scan(Fact)\\"},
      {row + R"(\\scan(Fact)\\\cell\row\pard \\endscan\\\par)", 31943, "\\scan(Fact)\\"},
      {R"(\\scan(Fact)\\{\header \\endscan\\\par})", 31945, "\\scan(Fact)\\"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.body.toStdString());
    QByteArray out = "left";
    QString error;
    EXPECT_FALSE(engine_.SamenvoegenBytes(Rtf(c.body), out, &error));
    EXPECT_EQ(engine_.FoutNummer(), c.message) << error.toStdString();
    EXPECT_TRUE(error.contains(QStringLiteral("(template)"))) << error.toStdString();
    EXPECT_TRUE(error.contains(QString::fromUtf8(c.marker))) << error.toStdString();
    EXPECT_TRUE(out.isEmpty()) << "nothing is produced";
  }
}

TEST_F(RtfMerge, HostileTemplatesEndWithoutCrashOrHang) {
  QByteArray deep = "{\\rtf1 ";
  deep += QByteArray(10000, '{') + "\\\\Datum\\\\" + QByteArray(10000, '}') + "}";
  QByteArray out;
  QString error;
  ASSERT_TRUE(engine_.SamenvoegenBytes(deep, out, &error)) << error.toStdString();
  EXPECT_TRUE(out.contains("{28 december 2026}"));
  EXPECT_EQ(out.count('{'), out.count('}'));

  // A \bin past the end, a truncated template, code-page text around markers.
  for (const QByteArray& t :
       {QByteArray("{\\rtf1 \\\\Datum\\\\ {\\pict\\bin999999 abc"), QByteArray("{\\rtf1 {\\b \\\\Datum\\\\ \\"),
        QByteArray("{\\rtf1\\ansi\\ansicpg1250 \\'a3\\\\Datum\\\\\\'b3\\par}")}) {
    SCOPED_TRACE(t.toStdString());
    EXPECT_TRUE(engine_.SamenvoegenBytes(t, out, &error)) << error.toStdString();
    EXPECT_TRUE(out.contains("{28 december 2026}")) << out.toStdString();
  }
  EXPECT_TRUE(out.contains("\\'a3{28 december 2026}\\'b3"));

  // Not RTF at all, a PDF renamed.
  for (const QByteArray& t : {QByteArray("%PDF-1.4\n1 0 obj <<>>\nendobj\n"), QByteArray(), QByteArray("Plain text")}) {
    EXPECT_FALSE(engine_.SamenvoegenBytes(t, out, &error));
    EXPECT_EQ(engine_.FoutNummer(), 31940);
    EXPECT_TRUE(error.contains(QStringLiteral("(template)")));
  }
}

TEST_F(RtfMerge, AMegabyteTemplateMergesWhole) {
  QByteArray body;
  while (body.size() < 1024 * 1024)
    body += R"(Line \\Fact:Factnr\\ of \\Fact:[CustCompanyname]\\ with {\b bold} text\par )";
  const QByteArray out = Merge(body);
  EXPECT_EQ(out.count("{20260001}"), body.count("\\\\Fact:Factnr\\\\"));
  EXPECT_FALSE(out.contains("\\\\Fact"));
}

TEST_F(RtfMerge, PicturesAreEmbeddedAtTheirSizeOrInTheirBox) {
  const QByteArray png = Image("PNG", QSize(96, 48));
  const QByteArray jpeg = Image("JPEG", QSize(96, 48));
  // A PNG that states 300 dpi (as the program's barcodes do) keeps its
  // physical size: 96 pixels are 96/300 inch.
  QByteArray png300;
  {
    QImage beeld(96, 48, QImage::Format_RGB32);
    beeld.fill(Qt::white);
    beeld.setDotsPerMeterX(11811);
    beeld.setDotsPerMeterY(11811);
    QBuffer buffer(&png300);
    buffer.open(QIODevice::WriteOnly);
    beeld.save(&buffer, "PNG");
  }
  const struct {
    QByteArray bytes;
    const char* box;
    QByteArray blip;
    int goalW, goalH;  // twips
  } cases[] = {
      {png, "", "\\pngblip", 1440, 720},        {jpeg, "", "\\jpegblip", 1440, 720},
      {Gif(), "", "\\pngblip", 1440, 720},      {Image("BMP", QSize(96, 48)), "", "\\pngblip", 1440, 720},
      {png, "|20x20", "\\pngblip", 1134, 567},  {png, "|35x", "\\pngblip", 1984, 992},
      {png, "|x10", "\\pngblip", 1134, 567},    {png, "|0x0", "\\pngblip", 1440, 720},
      {png, "|abc", "\\pngblip", 1440, 720},    {png300, "", "\\pngblip", 461, 230},
      {png300, "|20x", "\\pngblip", 1134, 567},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.box);
    data_.SetPicture(c.bytes);
    const QByteArray out = Merge(QByteArray("[\\\\Fact:[Logo") + c.box + "]\\\\]");
    EXPECT_TRUE(out.contains(c.blip + "\\picw96\\pich48\\picwgoal" + QByteArray::number(c.goalW) + "\\pichgoal" +
                             QByteArray::number(c.goalH)))
        << out.left(200).toStdString();
    QByteArray hex = out;
    hex.replace('\n', QByteArray());
    if (c.blip == "\\jpegblip" || c.bytes == png || c.bytes == png300)
      EXPECT_TRUE(hex.contains(c.bytes.toHex())) << "the bytes go in unchanged";
    TRichDocument doc;
    ASSERT_TRUE(ReadRtf(out, doc));
    int images = 0;
    for (const QTextFragment& f : test::Fragments(doc.Doc()))
      images += f.charFormat().isImageFormat();
    EXPECT_EQ(images, 1);
  }
  // Bytes that are no picture give nothing; an empty field likewise.
  for (const QByteArray& bytes : {QByteArray("no picture at all"), QByteArray()}) {
    data_.SetPicture(bytes);
    EXPECT_EQ(TextOf(Merge(R"([\\Fact:[Logo]\\])")), "[]");
  }
}

TEST_F(RtfMerge, ALargePictureGoesInWhole) {
  // A picture of many megabytes (noise does not compress).
  QImage image(2600, 2600, QImage::Format_RGB32);
  auto* random = QRandomGenerator::global();
  for (int y = 0; y < image.height(); ++y) {
    auto* line = reinterpret_cast<quint32*>(image.scanLine(y));
    for (int x = 0; x < image.width(); ++x)
      line[x] = random->generate();
  }
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG", 0);
  ASSERT_GT(png.size(), 19 * 1024 * 1024);
  data_.SetPicture(png);
  const QByteArray out = Merge(R"(\\Fact:[Logo|20x20]\\)");
  EXPECT_GT(out.size(), 2 * png.size());
  QByteArray hex = out;
  hex.replace('\n', QByteArray());
  EXPECT_TRUE(hex.contains(png.toHex()));
}

TEST_F(RtfMerge, OpRecordReportsEveryScannedRecordAndCanCancel) {
  QStringList seen;
  engine_.OpRecord = [&](const QString& dataset, int recno, int aantal) {
    seen << QStringLiteral("%1 %2/%3").arg(dataset).arg(recno).arg(aantal);
    return true;
  };
  Merge(R"(\\scan(Fact)\\\\scan(Factlines)\\x\\endscan\\\\endscan\\)");
  EXPECT_EQ(seen,
            (QStringList{"Fact 1/2", "Factlines 1/3", "Factlines 2/3", "Factlines 3/3", "Fact 2/2", "Factlines 1/1"}));
  engine_.OpRecord = [&](const QString&, int recno, int) { return recno < 2; };
  QByteArray out;
  QString error;
  EXPECT_FALSE(engine_.SamenvoegenBytes(Rtf(R"(\\scan(Fact)\\x\\endscan\\)"), out, &error));
  EXPECT_EQ(engine_.FoutNummer(), 31946);
  EXPECT_TRUE(out.isEmpty());
}

TEST_F(RtfMerge, FilesAreMergedAndTheParsedTemplateFollowsChanges) {
  QTemporaryDir dir;
  const QString tpl = dir.filePath(QStringLiteral("brief.rtf"));
  const QString out = dir.filePath(QStringLiteral("uit.rtf"));
  auto write = [&](const QByteArray& bytes) {
    QFile f(tpl);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
  };
  auto read = [&]() {
    QFile f(out);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  };
  write(Rtf(R"(A \\Fact:Factnr\\)"));
  QString error;
  ASSERT_TRUE(engine_.Samenvoegen(tpl, out, &error)) << error.toStdString();
  EXPECT_EQ(TextOf(read()), "A 20260001");
  ASSERT_TRUE(engine_.Samenvoegen(tpl, out, &error));
  EXPECT_EQ(TextOf(read()), "A 20260001");
  // A changed template is read again (same size, a later change time).
  QThread::msleep(20);
  write(Rtf(R"(B \\Fact:Factnr\\)"));
  QFile(tpl).setFileTime(QDateTime::currentDateTime().addSecs(5), QFileDevice::FileModificationTime);
  ASSERT_TRUE(engine_.Samenvoegen(tpl, out, &error));
  EXPECT_EQ(TextOf(read()), "B 20260001");

  // A template that is missing, and one whose error names its path.
  EXPECT_FALSE(engine_.Samenvoegen(dir.filePath(QStringLiteral("missing.rtf")), out, &error));
  EXPECT_EQ(engine_.FoutNummer(), 31947);
  EXPECT_TRUE(error.contains(QStringLiteral("missing.rtf")));
  write(Rtf(R"(\\endscan\\)"));
  QFile(tpl).setFileTime(QDateTime::currentDateTime().addSecs(10), QFileDevice::FileModificationTime);
  QFile::remove(out);
  EXPECT_FALSE(engine_.Samenvoegen(tpl, out, &error));
  EXPECT_TRUE(error.contains(tpl)) << error.toStdString();
  EXPECT_FALSE(QFile::exists(out)) << "nothing is written on an error";
  // An output that cannot be written.
  write(Rtf("x"));
  QFile(tpl).setFileTime(QDateTime::currentDateTime().addSecs(15), QFileDevice::FileModificationTime);
  EXPECT_FALSE(engine_.Samenvoegen(tpl, dir.filePath(QStringLiteral("no/such/folder/uit.rtf")), &error));
  EXPECT_EQ(engine_.FoutNummer(), 31948);
}

TEST_F(RtfMerge, MessagesComeFromTheProgramWhenItGivesThem) {
  engine_.Bericht = [](int n, const QString& a, const QString& b) {
    return QStringLiteral("M%1[%2|%3]").arg(n).arg(a, b);
  };
  QByteArray out;
  QString error;
  EXPECT_FALSE(engine_.SamenvoegenBytes(Rtf(R"(\\endscan\\)"), out, &error));
  EXPECT_EQ(error, "M31942[(template)|\\endscan\\]");
}

}  // namespace
