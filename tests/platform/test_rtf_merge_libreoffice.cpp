// Merged documents read by another word processor: LibreOffice Writer,
// headless with a private profile, opens what the merge engine wrote from
// hand-written templates and converts it to text and flat OpenDocument.
#include <QBuffer>
#include <QImage>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include "platform/rtf/U_RtfMerge.h"
#include "support/U_TestLibreOffice.h"
#include "support/U_TestRtfMerge.h"

using namespace brevanto;
using test::Rtf;

namespace {

QByteArray Png(QSize size) {
  QImage image(size, QImage::Format_RGB32);
  image.fill(Qt::darkRed);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return bytes;
}

// An invoice as word processors write one: a header with a marker, the
// marker of the company name split over formatting groups, a table whose
// second row repeats per line, nested blocks, a picture and literal text
// that looks like RTF.
const char* const kInvoice =
    R"({\header \pard\plain Invoice \\Fact:[Factnr]\\\par})"
    R"(\pard\plain {\b \\Fact:[Cust}{\i CompanyName]\\}\par)"
    R"(\pard Logo: \\Fact:[Logo|30x]\\\par)"
    R"(\pard Literal: \{Acme\} \\par\par)"
    R"(\trowd\trgaph70\cellx3000\cellx6000\pard\intbl Description\cell Amount\cell\row)"
    R"(\trowd\trgaph70\cellx3000\cellx6000\pard\intbl \\scan(Factlines)\\\\Factlines:Description\\\cell)"
    R"( \\Factlines:Amount\\\\endscan\\\cell\row)"
    R"(\pard\plain \\scan(Fact)\\\par)"
    R"(\pard Header \\Fact.Factnr\\:{\i \\scan(Factlines)\\ [\\Factlines:Description\\]\\endscan\\}\par)"
    R"(\pard \\endscan\\\par)"
    R"(\pard Signed \\Datum\\\par)";

TEST(RtfMergeLibreOffice, MergedInvoiceOpensWithEveryValueAndNoMarkerLeft) {
  test::TLibreOffice writer;
  if (!writer.Ready())
    GTEST_SKIP() << "LibreOffice is not installed";
  TRtfMerge engine;
  test::rMergeData data;
  data.Attach(engine);
  engine.ZetGetalNotatie(QLatin1Char(','), QLatin1Char('.'));
  data.SetCompany(QStringLiteral("Łódź }{\\rtf1 \\par {Acme} \\Fact:[Factnr]\\ 日本 😀"));
  data.SetPicture(Png(QSize(120, 60)));
  data.AddLine(QStringLiteral("Tab\there\nand a new line"), 12345);

  QByteArray merged;
  QString error;
  ASSERT_TRUE(engine.SamenvoegenBytes(Rtf(kInvoice), merged, &error)) << error.toStdString();

  const QString text = writer.ToText(QStringLiteral("invoice.rtf"), merged);
  ASSERT_FALSE(text.isEmpty()) << writer.Log().toStdString();
  for (const char* expected : {"Łódź }{\\rtf1 \\par {Acme} \\Fact:[Factnr]\\ 日本 😀", "Literal: {Acme} \\par",
                               "Fountain pen", "2,50", "Ink", "10,00", "Paper", "3,00", "Tab\there", "and a new line",
                               "1,2345", "Header 20260001:", "[Fountain pen] [Ink] [Paper] [Tab",
                               "Header 20260002: [Stamp]", "Signed 28 december 2026"}) {
    EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << "\n" << text.toStdString();
  }
  // The markers are gone; the value that holds a marker is the only one left.
  QString withoutValue = text;
  withoutValue.remove(QStringLiteral("\\Fact:[Factnr]\\"));
  EXPECT_FALSE(withoutValue.contains(QStringLiteral("\\Fact"))) << text.toStdString();
  EXPECT_FALSE(text.contains(QStringLiteral("scan"))) << text.toStdString();
  // The marker lines of the blocks left no empty paragraphs behind.
  EXPECT_FALSE(text.contains(QStringLiteral("\n\n"))) << text.toStdString();

  // The picture, the header and the table's rows are in the document.
  const QString flat = QString::fromUtf8(writer.ConvertBytes(QStringLiteral("invoice2.rtf"), merged, "fodt"));
  ASSERT_FALSE(flat.isEmpty()) << writer.Log().toStdString();
  EXPECT_TRUE(flat.contains(QStringLiteral("<draw:image"))) << "the picture";
  // 30 mm wide, its height by its aspect (120 x 60 pixels).
  const QRegularExpressionMatch size =
      QRegularExpression(QStringLiteral(R"(<draw:frame[^>]*svg:width="([0-9.]+)in" svg:height="([0-9.]+)in")"))
          .match(flat);
  ASSERT_TRUE(size.hasMatch());
  EXPECT_NEAR(size.captured(1).toDouble() * 25.4, 30.0, 0.2);
  EXPECT_NEAR(size.captured(2).toDouble() * 25.4, 15.0, 0.2);
  EXPECT_TRUE(flat.contains(QStringLiteral("Invoice 20260001"))) << "the header";
  EXPECT_EQ(flat.count(QStringLiteral("<table:table-row")), 5) << "a heading row and four lines";
}

// A template as a word processor writes it: LibreOffice makes the RTF from an
// OpenDocument text whose markers carry formatting of their own, in a table,
// in paragraphs of their own and in the footer.
const char* const kWriterTemplate = R"(<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
 xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"
 xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0"
 xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0"
 xmlns:fo="urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0"
 office:version="1.2" office:mimetype="application/vnd.oasis.opendocument.text">
<office:automatic-styles>
 <style:style style:name="B" style:family="text"><style:text-properties fo:font-weight="bold"/></style:style>
 <style:style style:name="I" style:family="text"><style:text-properties fo:font-style="italic"/></style:style>
 <style:page-layout style:name="pm1"><style:page-layout-properties fo:page-width="21cm" fo:page-height="29.7cm"/>
  <style:footer-style/></style:page-layout>
</office:automatic-styles>
<office:master-styles><style:master-page style:name="Standard" style:page-layout-name="pm1">
 <style:footer><text:p>Printed \Datum\</text:p></style:footer></style:master-page></office:master-styles>
<office:body><office:text>
<text:p>Dear <text:span text:style-name="B">\Fact:[Cust</text:span><text:span text:style-name="I">Companyname]\</text:span>,</text:p>
<table:table table:name="Lines"><table:table-column table:number-columns-repeated="2"/>
<table:table-row><table:table-cell><text:p>Description</text:p></table:table-cell>
 <table:table-cell><text:p>Amount</text:p></table:table-cell></table:table-row>
<table:table-row><table:table-cell><text:p>\scan(Factlines)\\Factlines:Description\</text:p></table:table-cell>
 <table:table-cell><text:p>\Factlines:Amount\\endscan\</text:p></table:table-cell></table:table-row>
</table:table>
<text:p>\scan(Fact)\</text:p><text:p>Nr <text:span text:style-name="B">\Fact:Factnr\</text:span></text:p><text:p>\endscan\</text:p>
<text:p>End</text:p>
</office:text></office:body></office:document>
)";

TEST(RtfMergeLibreOffice, TemplateWrittenByAWordProcessorMerges) {
  test::TLibreOffice writer;
  if (!writer.Ready())
    GTEST_SKIP() << "LibreOffice is not installed";
  const QByteArray tpl = writer.ConvertBytes(QStringLiteral("letter.fodt"), kWriterTemplate, QStringLiteral("rtf"));
  ASSERT_TRUE(tpl.startsWith("{\\rtf")) << writer.Log().toStdString();
  TRtfMerge engine;
  test::rMergeData data;
  data.Attach(engine);
  engine.ZetGetalNotatie(QLatin1Char(','), QLatin1Char('.'));
  QByteArray merged;
  QString error;
  ASSERT_TRUE(engine.SamenvoegenBytes(tpl, merged, &error)) << error.toStdString();

  const QString text = writer.ToText(QStringLiteral("merged.rtf"), merged);
  ASSERT_FALSE(text.isEmpty()) << writer.Log().toStdString();
  for (const char* expected :
       {"Dear Acme Trading,", "Fountain pen", "2,50", "Ink", "10,00", "Paper", "3,00", "Nr 20260001\nNr 20260002\nEnd"})
    EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << "\n" << text.toStdString();
  EXPECT_FALSE(text.contains(QLatin1Char('\\'))) << text.toStdString();
  const QString flat = QString::fromUtf8(writer.ConvertBytes(QStringLiteral("merged2.rtf"), merged, "fodt"));
  EXPECT_TRUE(flat.contains(QStringLiteral("Printed 28 december 2026"))) << "the footer";
  EXPECT_EQ(flat.count(QStringLiteral("<table:table-row")), 4) << "a heading row and three lines";
}

}  // namespace
