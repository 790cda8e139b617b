// The RTF layer against another word processor: LibreOffice Writer, run
// headless with a private profile, converts documents the test writes to RTF
// that must open here with every feature, and converts RTF written here to
// OpenDocument, which must hold the same text, cells, links and pictures.
#include <QBuffer>
#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextList>
#include <QTextTable>

#include <functional>

#include <gtest/gtest.h>

#include "platform/rtf/U_RichDocument.h"
#include "platform/rtf/U_RichText.h"
#include "platform/rtf/U_Rtf.h"
#include "support/U_TestLezers.h"
#include "support/U_TestLibreOffice.h"
#include "support/U_TestRichText.h"

using namespace brevanto;

namespace {

// Draws one flat colour, so a test can check any pixel of the picture after conversion. PNG is
// lossless and the colour comes back exactly. QBuffer writes straight into bytes, which is
// complete once save() returns.
QByteArray Png(QSize size, QColor colour) {
  QImage image(size, QImage::Format_RGB32);
  image.fill(colour);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return bytes;
}

using TWriter = test::TLibreOffice;

using test::BlockWith;
using test::Fragments;
using test::FragmentWith;

// The pictures of the document, in order.
QList<QTextImageFormat> Images(const QTextDocument& doc) {
  QList<QTextImageFormat> images;
  // A picture sits in the text as a fragment whose character format is an image format. That
  // format holds the name and the display size. The picture's own bytes are fetched by that name
  // from the TRichDocument.
  for (const QTextFragment& f : Fragments(doc))
    if (f.charFormat().isImageFormat())
      images << f.charFormat().toImageFormat();
  return images;
}

QList<QTextTable*> Tables(const QTextDocument& doc) {
  QList<QTextTable*> tables;
  // The lambda calls itself, which is why it is a std::function captured by reference. A table is
  // itself a frame, so walking into it finds the tables in its cells. An outer table is added
  // before those nested in it.
  std::function<void(QTextFrame*)> walk = [&](QTextFrame* frame) {
    for (QTextFrame* child : frame->childFrames()) {
      if (auto* t = qobject_cast<QTextTable*>(child))
        tables << t;
      walk(child);
    }
  };
  walk(doc.rootFrame());
  return tables;
}

// Compares the whole text of a cell's first block only, so a word inside a nested table finds the
// nested table and not the one around it. Gives nullptr when no cell matches, so callers assert
// before they use the result.
QTextTable* TableWith(const QTextDocument& doc, const QString& text) {
  for (QTextTable* t : Tables(doc))
    for (int r = 0; r < t->rows(); ++r)
      for (int c = 0; c < t->columns(); ++c)
        if (t->cellAt(r, c).firstCursorPosition().block().text() == text)
          return t;
  return nullptr;
}

// Under a merged cell cellAt() gives the same cell for every position it covers, so the first
// match by row and column is the merged cell itself. Without a match the default cell comes back,
// for which isValid() is false.
QTextTableCell CellWith(QTextTable* t, const QString& text) {
  for (int r = 0; r < t->rows(); ++r)
    for (int c = 0; c < t->columns(); ++c)
      if (t->cellAt(r, c).firstCursorPosition().block().text() == text)
        return t->cellAt(r, c);
  return {};
}

// A document of the kind users bring in: headings, every character format,
// lists, merged and nested tables, links, a picture and non-Latin text.
QString ForeignHtml(const QByteArray& png) {
  // The table has three columns. In row one "breed" takes columns one and two and "hoog" column
  // three, down into row two. That leaves "links" and the nested table for row two, and row three
  // has no merges. The picture goes in as a data URI, so the document is a single file.
  return QStringLiteral(
             "<html><head><meta charset=\"utf-8\"><title>t</title></head><body>"
             "<h1>Kop een</h1>"
             "<p><b>vet</b> <i>schuin</i> <u>onder</u> <s>door</s> H<sub>2</sub>O m<sup>2</sup> "
             "<span style=\"color:#ff0000\">rood</span> <span style=\"font-size:20pt\">groot</span></p>"
             "<ul><li>appel</li><li>peer<ul><li>binnen</li></ul></li></ul>"
             "<ol><li>een</li><li>twee</li></ol>"
             "<table border=\"1\"><tr><td colspan=\"2\">breed</td><td rowspan=\"2\">hoog</td></tr>"
             "<tr><td>links</td><td><table border=\"1\"><tr><td>genest</td><td>ook</td></tr></table></td></tr>"
             "<tr><td>c1</td><td>c2</td><td>c3</td></tr></table>"
             "<p><a href=\"https://example.org/x?y=1&amp;z=2\">weblink</a> "
             "<a href=\"mailto:info@example.org\">maillink</a></p>"
             "<p>plaatje <img src=\"data:image/png;base64,%1\" width=\"40\" height=\"30\"></p>"
             "<p>Русский текст 日本語テキスト Ελληνικά ąčęė €</p>"
             "</body></html>")
      .arg(QString::fromLatin1(png.toBase64()));
}

// The same in OpenDocument's flat form, with named styles of the author's own.
QString ForeignFlatOdf(const QByteArray& png) {
  // Flat ODF is one XML file, with the picture inline as base64. The covered-table-cell in row two
  // stands where "samen" reaches down from row one, which puts "r2" in the second column.
  // "Productkop" is a paragraph style and "Prijs" a text style, so both kinds of named style are
  // tried.
  return QStringLiteral(
             "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
             "<office:document xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
             "xmlns:style=\"urn:oasis:names:tc:opendocument:xmlns:style:1.0\" "
             "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" "
             "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" "
             "xmlns:draw=\"urn:oasis:names:tc:opendocument:xmlns:drawing:1.0\" "
             "xmlns:fo=\"urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0\" "
             "xmlns:xlink=\"http://www.w3.org/1999/xlink\" "
             "xmlns:svg=\"urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0\" "
             "office:version=\"1.3\" office:mimetype=\"application/vnd.oasis.opendocument.text\">"
             "<office:styles>"
             "<style:style style:name=\"Productkop\" style:family=\"paragraph\">"
             "<style:paragraph-properties fo:text-align=\"center\"/>"
             "<style:text-properties fo:font-size=\"16pt\" fo:font-weight=\"bold\"/></style:style>"
             "<style:style style:name=\"Prijs\" style:family=\"text\">"
             "<style:text-properties fo:color=\"#008000\" fo:font-style=\"italic\"/></style:style>"
             "</office:styles>"
             "<office:body><office:text>"
             "<text:p text:style-name=\"Productkop\">Fiets van het jaar</text:p>"
             "<text:p>Nu voor <text:span text:style-name=\"Prijs\">499 euro</text:span> in de winkel.</text:p>"
             "<table:table table:name=\"T1\"><table:table-column table:number-columns-repeated=\"2\"/>"
             "<table:table-row><table:table-cell table:number-rows-spanned=\"2\"><text:p>samen</text:p>"
             "</table:table-cell><table:table-cell><text:p>r1</text:p></table:table-cell></table:table-row>"
             "<table:table-row><table:covered-table-cell/><table:table-cell><text:p>r2</text:p>"
             "</table:table-cell></table:table-row></table:table>"
             "<text:p>foto <draw:frame draw:name=\"foto\" text:anchor-type=\"as-char\" svg:width=\"2cm\" "
             "svg:height=\"1cm\"><draw:image><office:binary-data>%1</office:binary-data></draw:image>"
             "</draw:frame></text:p>"
             "</office:text></office:body></office:document>")
      .arg(QString::fromLatin1(png.toBase64()));
}

TEST(RtfLibreOffice, WritersRtfOfAnHtmlDocumentOpensWithEveryFeature) {
  TWriter writer;
  // A machine without LibreOffice fails the test here rather than skipping it.
  ASSERT_TRUE(writer.Ready()) << "LibreOffice Writer (libreoffice-writer-nogui) is installed by tools/deps";
  const QByteArray png = Png(QSize(40, 30), Qt::red);
  // The last argument names Writer's own import filter for HTML. The flat ODF test below goes
  // without one.
  const QByteArray rtf = writer.ConvertBytes(QStringLiteral("foreign.html"), ForeignHtml(png).toUtf8(),
                                             QStringLiteral("rtf"), QStringLiteral("HTML (StarWriter)"));
  ASSERT_FALSE(rtf.isEmpty()) << writer.Log().toStdString();

  TRichDocument doc;
  ASSERT_TRUE(ReadRtf(rtf, doc));
  // A reference into doc, not a copy. The pictures are also fetched from doc, so it has to outlive
  // every check below.
  const QTextDocument& d = doc.Doc();
  const QString text = PlainText(doc);

  // Text, every script, in order.
  for (const char* piece : {"Kop een", "vet", "schuin", "appel", "binnen", "breed", "genest", "weblink", "plaatje",
                            "Русский текст 日本語テキスト Ελληνικά ąčęė €"})
    EXPECT_TRUE(text.contains(QString::fromUtf8(piece))) << piece << "\n" << text.toStdString();
  // indexOf() gives -1 for a missing piece, which would pass as "earlier". The loop above has
  // already checked that these three pieces are present.
  EXPECT_LT(text.indexOf("Kop een"), text.indexOf("appel"));
  EXPECT_LT(text.indexOf("appel"), text.indexOf("breed"));

  // The heading's named style and character formats.
  EXPECT_EQ(BlockWith(d, "Kop een").blockFormat().stringProperty(RichProp::ParaStyleName), "Heading 1");
  EXPECT_EQ(FragmentWith(d, "vet").charFormat().fontWeight(), QFont::Bold);
  EXPECT_TRUE(FragmentWith(d, "schuin").charFormat().fontItalic());
  EXPECT_TRUE(FragmentWith(d, "onder").charFormat().fontUnderline());
  EXPECT_TRUE(FragmentWith(d, "door").charFormat().fontStrikeOut());
  EXPECT_EQ(FragmentWith(d, "rood").charFormat().foreground().color(), QColor(255, 0, 0));
  EXPECT_DOUBLE_EQ(FragmentWith(d, "groot").charFormat().fontPointSize(), 20);
  // Both the subscript and the superscript are the text "2", so finding a fragment by its text
  // cannot tell them apart. The loop looks at the alignment of every "2" instead.
  bool sub = false, sup = false;
  for (const QTextFragment& f : Fragments(d)) {
    if (f.text() == "2" && f.charFormat().verticalAlignment() == QTextCharFormat::AlignSubScript)
      sub = true;
    if (f.text() == "2" && f.charFormat().verticalAlignment() == QTextCharFormat::AlignSuperScript)
      sup = true;
  }
  EXPECT_TRUE(sub);
  EXPECT_TRUE(sup);

  // Lists: bullets with a second level, and numbers.
  const QTextBlock appel = BlockWith(d, "appel");
  const QTextBlock binnen = BlockWith(d, "binnen");
  // These are asserts because the lines below dereference the lists. A block outside any list
  // gives a null textList().
  ASSERT_NE(appel.textList(), nullptr);
  ASSERT_NE(binnen.textList(), nullptr);
  ASSERT_NE(BlockWith(d, "twee").textList(), nullptr);
  EXPECT_GT(binnen.textList()->format().indent(), appel.textList()->format().indent());
  // Which bullet sign is used does not matter here. Any of the three unnumbered styles shows that
  // the list was read as bullets and not as numbers.
  const QTextListFormat::Style bullets = appel.textList()->format().style();
  EXPECT_TRUE(bullets == QTextListFormat::ListDisc || bullets == QTextListFormat::ListCircle ||
              bullets == QTextListFormat::ListSquare)
      << bullets;
  EXPECT_EQ(BlockWith(d, "twee").textList()->format().style(), QTextListFormat::ListDecimal);
  EXPECT_NE(BlockWith(d, "twee").textList(), appel.textList()) << "numbers are a list of their own";

  // The table: spans both ways, the nested table inside its cell.
  QTextTable* outer = TableWith(d, "breed");
  ASSERT_NE(outer, nullptr);
  // Three rows, although "hoog" covers two of them: a row span must not add a row or swallow one.
  EXPECT_EQ(outer->rows(), 3);
  EXPECT_EQ(CellWith(outer, "breed").columnSpan(), 2);
  EXPECT_EQ(CellWith(outer, "hoog").rowSpan(), 2);
  // A valid "c3" shows that the row below the merged cells still has its own third cell.
  EXPECT_TRUE(CellWith(outer, "c3").isValid());
  QTextTable* nested = TableWith(d, "genest");
  ASSERT_NE(nested, nullptr);
  EXPECT_NE(nested, outer);
  EXPECT_EQ(nested->columns(), 2);
  // cellAt() with a document position gives the cell around that position, and an invalid cell
  // when it lies outside the table. The nested table's first position is therefore enough to prove
  // where it sits.
  EXPECT_TRUE(outer->cellAt(nested->firstPosition()).isValid()) << "nested inside a cell of the outer table";

  // Links.
  EXPECT_EQ(FragmentWith(d, "weblink").charFormat().anchorHref(), "https://example.org/x?y=1&z=2");
  EXPECT_EQ(FragmentWith(d, "maillink").charFormat().anchorHref(), "mailto:info@example.org");

  // The picture: the same pixels at its display size.
  const QList<QTextImageFormat> images = Images(d);
  // Asserted because images[0] is used below. A picture read twice would also show up here.
  ASSERT_EQ(images.size(), 1);
  // The format's name is the key to the stored bytes. Decoding them checks the picture itself,
  // apart from the size it is shown at.
  const QImage picture = QImage::fromData(doc.PictureBytes(images[0].name()));
  ASSERT_FALSE(picture.isNull());
  EXPECT_EQ(picture.size(), QSize(40, 30));
  EXPECT_EQ(QColor(picture.pixel(20, 15)), QColor(Qt::red));
  // The display size goes from pixels to the units of the RTF and back, so two pixels are left for
  // rounding.
  EXPECT_NEAR(images[0].width(), 40, 2);
  EXPECT_NEAR(images[0].height(), 30, 2);

  // What was read is written and read again unchanged.
  TRichDocument again;
  ASSERT_TRUE(ReadRtf(WriteRtf(doc), again));
  // Compares two outputs of our own writer, not ours with LibreOffice's, since two programs may
  // write the same document in different bytes. Equal bytes mean that nothing the writer puts out
  // is lost or altered by reading it back.
  EXPECT_EQ(WriteRtf(again), WriteRtf(doc));
}

TEST(RtfLibreOffice, WritersRtfOfAFlatOdfDocumentKeepsItsNamedStylesMergesAndPicture) {
  TWriter writer;
  ASSERT_TRUE(writer.Ready()) << "LibreOffice Writer (libreoffice-writer-nogui) is installed by tools/deps";
  const QByteArray png = Png(QSize(20, 10), Qt::blue);
  const QByteArray rtf =
      writer.ConvertBytes(QStringLiteral("product.fodt"), ForeignFlatOdf(png).toUtf8(), QStringLiteral("rtf"));
  ASSERT_FALSE(rtf.isEmpty()) << writer.Log().toStdString();
  TRichDocument doc;
  ASSERT_TRUE(ReadRtf(rtf, doc));
  const QTextDocument& d = doc.Doc();

  const QTextBlock kop = BlockWith(d, "Fiets van het jaar");
  EXPECT_EQ(kop.blockFormat().stringProperty(RichProp::ParaStyleName), "Productkop");
  // alignment() may carry vertical flags as well, so the mask keeps only the horizontal part for
  // the comparison.
  EXPECT_EQ(kop.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
  const QTextCharFormat prijs = FragmentWith(d, "499 euro").charFormat();
  // The fragment must name its style and also carry what the style does: the colour #008000, which
  // is (0, 128, 0), and the italics.
  EXPECT_EQ(prijs.stringProperty(RichProp::TextStyleName), "Prijs");
  EXPECT_EQ(prijs.foreground().color(), QColor(0, 128, 0));
  EXPECT_TRUE(prijs.fontItalic());
  // The name on the paragraph is not enough. The style must also be in the document's own list of
  // paragraph styles.
  bool productkopKnown = false;
  for (const rRichStyle& s : doc.Styles().paraStyles)
    productkopKnown = productkopKnown || s.name == "Productkop";
  EXPECT_TRUE(productkopKnown);

  QTextTable* table = TableWith(d, "samen");
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(CellWith(table, "samen").rowSpan(), 2);
  EXPECT_TRUE(CellWith(table, "r2").isValid());

  const QList<QTextImageFormat> images = Images(d);
  ASSERT_EQ(images.size(), 1);
  const QImage picture = QImage::fromData(doc.PictureBytes(images[0].name()));
  ASSERT_FALSE(picture.isNull());
  EXPECT_EQ(picture.size(), QSize(20, 10));
  EXPECT_EQ(QColor(picture.pixel(10, 5)), QColor(Qt::blue));
  // 2 cm by 1 cm on the page.
  EXPECT_NEAR(images[0].width() / images[0].height(), 2.0, 0.05);
}

// --- our RTF in the word processor -------------------------------------------------

struct rOdfContent {
  QStringList paragraphs;                // text of every paragraph and heading, in order
  QList<QPair<QString, QString>> links;  // text, target
  QList<QPair<QString, QPoint>> spans;   // cell text, (columns, rows) spanned
  QStringList nestedCells;               // text of cells of tables inside a cell
  QList<QByteArray> pictures;            // embedded picture bytes
};

// Joins the text of an element with that of its spans and links, at any depth. Frames are left out
// because an embedded picture's base64 data would otherwise end up in the paragraph, and notes
// because their text is not part of the line.
QString TextOf(const QDomElement& e) {
  QString out;
  for (QDomNode n = e.firstChild(); !n.isNull(); n = n.nextSibling()) {
    if (n.isText())
      out += n.toText().data();
    else if (n.isElement()) {
      const QString name = n.toElement().tagName();
      // ODF writes a run of spaces as one element with a count, so text:c="3" gives three spaces.
      // Without the attribute it is one, and a count of zero or one that is no number, which
      // toInt() turns into 0, also gives one.
      if (name == "text:s")
        out += QString(qMax(1, n.toElement().attribute("text:c", "1").toInt()), QLatin1Char(' '));
      else if (name == "text:tab")
        out += QLatin1Char('\t');
      else if (name == "text:line-break")
        out += QLatin1Char('\n');
      else if (name != "draw:frame" && name != "text:note")
        out += TextOf(n.toElement());
    }
  }
  return out;
}

// Goes through the elements in document order and adds to content on the way, so the lists keep
// the order of the document. tableDepth is the number of tables around e: 0 for the body, 1 in an
// outer table, 2 in a table inside a cell.
void Walk(const QDomElement& e, rOdfContent& content, int tableDepth) {
  for (QDomElement child = e.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
    // tagName() includes the namespace prefix, so the comparisons rely on the usual ODF prefixes
    // such as "text" and "table".
    const QString name = child.tagName();
    if (name == "text:p" || name == "text:h")
      content.paragraphs << TextOf(child);
    if (name == "text:a")
      content.links << qMakePair(TextOf(child), child.attribute("xlink:href"));
    if (name == "table:table-cell") {
      // A cell without these attributes spans one column and one row, hence the default "1".
      // Positions hidden under a merged cell are table:covered-table-cell elements and are not
      // recorded.
      const int columns = child.attribute("table:number-columns-spanned", "1").toInt();
      const int rows = child.attribute("table:number-rows-spanned", "1").toInt();
      // Only the first paragraph directly in the cell is taken. A cell with "kleuren" above a
      // nested table is therefore recorded as "kleuren", and a cell without a paragraph as empty
      // text.
      const QString cellText = TextOf(child.firstChildElement("text:p"));
      content.spans << qMakePair(cellText, QPoint(columns, rows));
      if (tableDepth > 1)
        content.nestedCells << cellText;
    }
    // The base64 text may be broken over lines. fromBase64() skips characters outside its alphabet
    // by default, so the line breaks do no harm.
    if (name == "office:binary-data")
      content.pictures << QByteArray::fromBase64(child.text().toLatin1());
    // The depth goes up only on entering a table, so its rows and cells are visited with the
    // higher number. Children are visited whatever the element is, which is how links inside
    // paragraphs and tables inside cells are found.
    Walk(child, content, tableDepth + (name == "table:table" ? 1 : 0));
  }
}

TEST(RtfLibreOffice, OurRtfOpensInWriterWithItsTextCellsLinksAndPictures) {
  TWriter writer;
  ASSERT_TRUE(writer.Ready()) << "LibreOffice Writer (libreoffice-writer-nogui) is installed by tools/deps";
  const QByteArray png = Png(QSize(32, 16), QColor(0, 128, 255));

  // An article description as the editor makes it.
  TRichDocument doc;
  QTextCursor c(&doc.Doc());
  QTextCharFormat bold;
  bold.setFontWeight(QFont::Bold);
  c.insertText(QStringLiteral("Stadsfiets "), bold);
  // The empty format ends the bold. Without a format of its own the text would take over the one
  // at the cursor.
  c.insertText(QStringLiteral("met 7 versnellingen — Ünïcödé ĳ 日本"), QTextCharFormat());
  c.insertBlock();
  QTextCharFormat web;
  web.setAnchor(true);
  web.setAnchorHref(QStringLiteral("https://example.org/fiets?kleur=rood&maat=56"));
  c.insertText(QStringLiteral("meer informatie"), web);
  c.insertText(QStringLiteral(" of "), QTextCharFormat());
  QTextCharFormat mail;
  mail.setAnchor(true);
  mail.setAnchorHref(QStringLiteral("mailto:verkoop@example.org"));
  c.insertText(QStringLiteral("mail ons"), mail);
  c.insertBlock();
  QTextTable* t = c.insertTable(3, 3, QTextTableFormat());
  // mergeCells() takes row, column, number of rows, number of columns. This joins the first two
  // cells of row 0, and the next line joins the last column of rows 1 and 2. Seven cells remain,
  // and the texts below go into the top left position of each.
  t->mergeCells(0, 0, 1, 2);
  t->mergeCells(1, 2, 2, 1);
  t->cellAt(0, 0).firstCursorPosition().insertText(QStringLiteral("maten"));
  t->cellAt(0, 2).firstCursorPosition().insertText(QStringLiteral("prijs"));
  t->cellAt(1, 0).firstCursorPosition().insertText(QStringLiteral("52"));
  t->cellAt(1, 1).firstCursorPosition().insertText(QStringLiteral("56"));
  t->cellAt(1, 2).firstCursorPosition().insertText(QStringLiteral("499"));
  t->cellAt(2, 0).firstCursorPosition().insertText(QStringLiteral("58"));
  QTextCursor inner = t->cellAt(2, 1).firstCursorPosition();
  // The text comes first, so the cell has a paragraph of its own before the nested table starts.
  inner.insertText(QStringLiteral("kleuren"));
  QTextTable* nested = inner.insertTable(1, 2, QTextTableFormat());
  nested->cellAt(0, 0).firstCursorPosition().insertText(QStringLiteral("rood"));
  nested->cellAt(0, 1).firstCursorPosition().insertText(QStringLiteral("blauw"));
  // insertTable() leaves its cursor inside the new table, so a fresh cursor at the end of the
  // document is needed to write the last paragraph below it.
  QTextCursor after(&doc.Doc());
  after.movePosition(QTextCursor::End);
  after.insertBlock();
  after.insertText(QStringLiteral("foto "));
  QTextImageFormat image;
  // AddPicture() stores the bytes in doc and gives the name that the image format refers to. The
  // picture is shown at 64 by 32, twice its 32 by 16 pixels, so the check at the end can tell the
  // stored pixels from the display size.
  image.setName(doc.AddPicture(png, tPictureKind::pkPng));
  image.setWidth(64);
  image.setHeight(32);
  after.insertImage(image);

  const QByteArray odfText = writer.ConvertBytes(QStringLiteral("artikel.rtf"), WriteRtf(doc), QStringLiteral("fodt"));
  ASSERT_FALSE(odfText.isEmpty()) << writer.Log().toStdString();
  QDomDocument odf;
  ASSERT_TRUE(odf.setContent(odfText));
  rOdfContent content;
  // Starts at the body, so paragraphs in the styles part, such as those of page headers, do not
  // count as text of the document.
  Walk(odf.documentElement().firstChildElement("office:body"), content, 0);

  const QString all = content.paragraphs.join(QLatin1Char('\n'));
  // contains() on the list compares whole paragraphs. The bold and the plain run must therefore
  // come out as one paragraph, with nothing added between them.
  EXPECT_TRUE(content.paragraphs.contains(QStringLiteral("Stadsfiets met 7 versnellingen — Ünïcödé ĳ 日本")))
      << all.toStdString();
  EXPECT_TRUE(content.paragraphs.contains(QStringLiteral("meer informatie of mail ons"))) << all.toStdString();

  EXPECT_TRUE(content.links.contains(
      qMakePair(QStringLiteral("meer informatie"), QStringLiteral("https://example.org/fiets?kleur=rood&maat=56"))));
  EXPECT_TRUE(
      content.links.contains(qMakePair(QStringLiteral("mail ons"), QStringLiteral("mailto:verkoop@example.org"))));

  // The point holds columns first, then rows: "maten" is two wide and "499" is two high.
  EXPECT_TRUE(content.spans.contains(qMakePair(QStringLiteral("maten"), QPoint(2, 1))));
  EXPECT_TRUE(content.spans.contains(qMakePair(QStringLiteral("499"), QPoint(1, 2))));
  for (const char* cell : {"prijs", "52", "56", "58"})
    EXPECT_TRUE(content.spans.contains(qMakePair(QString::fromLatin1(cell), QPoint(1, 1)))) << cell;
  // The whole list is compared, so a cell of the outer table counted as nested, or a nested table
  // flattened into the outer one, would fail.
  EXPECT_EQ(content.nestedCells, (QStringList{QStringLiteral("rood"), QStringLiteral("blauw")}));
  EXPECT_LT(all.indexOf("kleuren"), all.indexOf("rood"));

  ASSERT_EQ(content.pictures.size(), 1);
  const QImage picture = QImage::fromData(content.pictures.first());
  ASSERT_FALSE(picture.isNull());
  // The size in pixels is still that of the original, not the 64 by 32 it is shown at.
  EXPECT_EQ(picture.size(), QSize(32, 16));
  EXPECT_EQ(QColor(picture.pixel(16, 8)), QColor(0, 128, 255));
}

}  // namespace

// Sends the same RTF through Writer twice: to PDF, to see what the page settings and fields do in
// a real layout, and to RTF, to see whether our reader finds them again in Writer's own wording.
TEST(RtfLibreOffice, OurPageSetUpHeadersAndPageFieldsOpenInWriterAndComeBack) {
  TWriter writer;
  ASSERT_TRUE(writer.Ready()) << "LibreOffice Writer (libreoffice-writer-nogui) is installed by tools/deps";
  TRichDocument doc;
  rPageSetup& ps = doc.PageSetup();
  ps.given = true;
  ps.paperWidth = 11906;  // A4
  ps.paperHeight = 16838;
  // The sizes are in twentieths of a point, as A4's width of 11906 shows: 595.3 points or 210 mm.
  // So 1134 is 2 cm, 1701 is 3 cm, 1417 is 2.5 cm and 567 is 1 cm.
  ps.marginLeft = ps.marginRight = 1134;
  ps.marginTop = 1701;
  ps.marginBottom = 1417;
  ps.headerY = 567;
  ps.footerY = 567;
  QTextCursor(&doc.MakeHeaderFooter(tHeaderFooter::hfHeader).Doc()).insertText(QStringLiteral("Brevanto Kop"));
  QTextCursor f(&doc.MakeHeaderFooter(tHeaderFooter::hfFooter).Doc());
  f.insertText(QStringLiteral("Page "));
  QTextCharFormat veld;
  // A page field is ordinary text with a property on its character format. The "1" only holds the
  // place, and the PDF must show the real numbers instead.
  veld.setProperty(RichProp::PageField, int(tPageField::pfPage));
  f.insertText(QStringLiteral("1"), veld);
  f.insertText(QStringLiteral(" of "), QTextCharFormat());
  // Setting the property again replaces its value in veld only. The "1" already inserted keeps the
  // format it was given.
  veld.setProperty(RichProp::PageField, int(tPageField::pfNumPages));
  f.insertText(QStringLiteral("1"), veld);
  QTextCursor c(&doc.Doc());
  QTextTableFormat tf;
  tf.setHeaderRowCount(1);
  // One heading row and 200 article rows, enough to fill several pages, so that a header or a page
  // number can be checked beyond the first page.
  QTextTable* t = c.insertTable(201, 2, tf);
  t->cellAt(0, 0).firstCursorPosition().insertText(QStringLiteral("Omschrijving"));
  t->cellAt(0, 1).firstCursorPosition().insertText(QStringLiteral("Bedrag"));
  for (int r = 1; r <= 200; ++r) {
    t->cellAt(r, 0).firstCursorPosition().insertText(QStringLiteral("Artikel %1").arg(r));
    t->cellAt(r, 1).firstCursorPosition().insertText(QStringLiteral("%1,00").arg(r));
  }
  const QByteArray rtf = WriteRtf(doc);

  // Writer lays it out: A4, the header on every page, the page fields filled
  // in.
  const QByteArray pdf = writer.ConvertBytes(QStringLiteral("pagina.rtf"), rtf, QStringLiteral("pdf"));
  ASSERT_FALSE(pdf.isEmpty()) << writer.Log().toStdString();
  const QString pdfPad = writer.Folder() + QStringLiteral("/pagina-lo.pdf");
  {
    // The block closes the file before the PDF tools open it by its path. Otherwise the last bytes
    // could still be in the buffer.
    QFile out(pdfPad);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(pdf);
  }
  const QString info = test::PdfInfo(pdfPad);
  EXPECT_TRUE(info.contains(QStringLiteral("(A4)"))) << info.toStdString();
  const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info);
  ASSERT_TRUE(m.hasMatch());
  const int paginas = m.captured(1).toInt();
  // At least three pages, so there is also a page that is neither the first nor the last.
  ASSERT_GE(paginas, 3);
  QString tekst = test::PdfTekst(pdfPad);
  // A form feed ends every page, the last one too. Without this chop "a\fb\f" would split into
  // three parts for two pages, and the count below would be one too high.
  if (tekst.endsWith(QLatin1Char('\f')))
    tekst.chop(1);
  const QStringList teksten = tekst.split(QLatin1Char('\f'));
  ASSERT_EQ(teksten.size(), paginas);
  for (int i = 0; i < paginas; ++i) {
    SCOPED_TRACE(i);
    EXPECT_TRUE(teksten[i].contains(QStringLiteral("Brevanto Kop")));
    // Pages count from 1 and i from 0. With five pages the first must read "Page 1 of 5". Since
    // both fields were written as "1", any other number comes from Writer's layout.
    EXPECT_TRUE(teksten[i].contains(QStringLiteral("Page %1 of %2").arg(i + 1).arg(paginas)));
  }
  // This Writer does not repeat a table's heading row from RTF (nor keep it
  // in its own RTF): the program's own renderer is checked for that.
  EXPECT_TRUE(teksten[0].contains(QStringLiteral("Omschrijving")));
  // The last row is there, so the table runs on over the pages and is not cut off at the end of
  // one.
  EXPECT_TRUE(tekst.contains(QStringLiteral("Artikel 200")));

  // Writer's own RTF of it reads back with the same page, header and footer
  // fields.
  const QByteArray terug = writer.ConvertBytes(QStringLiteral("terug.rtf"), rtf, QStringLiteral("rtf"));
  ASSERT_FALSE(terug.isEmpty()) << writer.Log().toStdString();
  TRichDocument gelezen;
  ASSERT_TRUE(ReadRtf(terug, gelezen));
  const rPageSetup& gp = gelezen.PageSetup();
  EXPECT_TRUE(gp.given);
  // Two twentieths of a point leave room for rounding when Writer converts the measures to its own
  // units and back.
  EXPECT_NEAR(gp.paperWidth, 11906, 2);
  EXPECT_NEAR(gp.paperHeight, 16838, 2);
  EXPECT_NEAR(gp.marginLeft, 1134, 2);
  EXPECT_NEAR(gp.marginRight, 1134, 2);
  // HeaderFooter() gives a null pointer when the document has none, so this must stop the test
  // before the next line uses it.
  ASSERT_NE(gelezen.HeaderFooter(tHeaderFooter::hfHeader), nullptr);
  EXPECT_TRUE(
      gelezen.HeaderFooter(tHeaderFooter::hfHeader)->Doc().toPlainText().contains(QStringLiteral("Brevanto Kop")));
  ASSERT_NE(gelezen.HeaderFooter(tHeaderFooter::hfFooter), nullptr);
  // Looks at the fields and not at their text, because the number shown depends on what Writer
  // last filled in. The exact list also checks that the page number comes before the number of
  // pages and that neither occurs twice.
  QList<tPageField> velden;
  for (const QTextFragment& fr : Fragments(gelezen.HeaderFooter(tHeaderFooter::hfFooter)->Doc()))
    if (PageFieldOf(fr.charFormat()) != tPageField::pfNone)
      velden << PageFieldOf(fr.charFormat());
  EXPECT_EQ(velden, (QList<tPageField>{tPageField::pfPage, tPageField::pfNumPages}));
  const QList<QTextTable*> tabellen = Tables(gelezen.Doc());
  ASSERT_FALSE(tabellen.isEmpty());
  EXPECT_EQ(tabellen.first()->rows(), 201);
  // The text of the body must not have ended up in the header, which would happen if the reader
  // did not leave the header where its group ends.
  EXPECT_FALSE(gelezen.HeaderFooter(tHeaderFooter::hfHeader)->Doc().toPlainText().contains(QStringLiteral("Artikel")));
}
