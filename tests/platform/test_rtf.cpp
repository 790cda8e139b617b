/*
 * Exercises the conversion between rich documents and RTF, the import of HTML, the writing of shop
 * HTML and the loading and saving of text files. Documents are built with QTextCursor or read from
 * RTF literals, then passed through WriteRtf and ReadRtf; the results are searched by text for the
 * block, fragment, table or picture to check. Formatting that Qt has no property for travels as
 * RichProp properties on the character, block and list formats, while picture bytes sit in the
 * TRichDocument under the name its image format carries. Many tests write what they read and read
 * it again, so a loss on either side shows up as a difference.
 */
#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextList>
#include <QTextTable>

#include <functional>

#include <gtest/gtest.h>

#include "platform/rtf/U_RichDocument.h"
#include "platform/rtf/U_RichStyles.h"
#include "platform/rtf/U_RichText.h"
#include "platform/rtf/U_Rtf.h"
#include "platform/rtf/U_RtfConversie.h"
#include "support/U_TestRichText.h"

using namespace brevanto;

namespace {

// Encodes a picture of one colour in memory, so the tests need no image files on disk. The encoded
// bytes themselves are the yardstick later: pictures are compared byte by byte, which a decode and
// re-encode along the way would not survive for JPEG.
QByteArray ImageBytes(const char* format, QSize size, QColor colour) {
  QImage image(size, QImage::Format_RGB32);
  image.fill(colour);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  // QImage::save writes to an open device, so the buffer is opened for writing before the call.
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, format);
  return bytes;
}

using test::BlockWith;
using test::Fragments;
using test::FragmentWith;

// Looks at the direct children of the root frame, so a table nested in a cell is not found here.
// Frames of other kinds are passed over by the cast. Returns null when the body has no table,
// hence the ASSERT_NE in tests that go on to use the result.
QTextTable* FirstTable(const QTextDocument& doc) {
  for (QTextFrame* f : doc.rootFrame()->childFrames())
    if (auto* t = qobject_cast<QTextTable*>(f))
      return t;
  return nullptr;
}

// One row of the round-trip test. build fills an empty document, check receives that document and
// the one read back from its RTF, and name labels the failures through SCOPED_TRACE. Checks that
// need no original leave their first parameter unnamed.
struct rFeature {
  const char* name;
  std::function<void(TRichDocument&)> build;
  std::function<void(const TRichDocument& before, const TRichDocument& after)> check;
};

}  // namespace

// Runs every feature through write, read, check and write again. The check looks at the document
// model, the byte comparison at the file: together they catch both a property lost in reading and
// a writer that gives different output for the same content.
TEST(Rtf, EveryFeatureReadsBackEqualAndIsRewrittenByteForByte) {
  // Both pictures outlive the feature list, which is local to this test, so the lambdas may
  // capture them by reference; the page set-up feature takes its own copy of the PNG instead.
  const QByteArray png = ImageBytes("PNG", QSize(40, 30), Qt::red);
  const QByteArray jpeg = ImageBytes("JPEG", QSize(64, 48), Qt::blue);

  // Each entry needs both functions, since the loop below calls build and check without testing
  // for an empty std::function. An entry may also rely on the comparisons made for all features:
  // equal plain text and equal bytes on the second write.
  const QList<rFeature> features = {
      {"named styles",
       [](TRichDocument& d) {
         rRichStyle heading;
         heading.name = QStringLiteral("Heading");
         heading.charFormat.setFontPointSize(14);
         heading.charFormat.setFontWeight(QFont::Bold);
         heading.blockFormat.setAlignment(Qt::AlignHCenter);
         rRichStyle code;
         code.name = QStringLiteral("HTML code");
         code.charFormat.setFontFamilies({QStringLiteral("Courier New")});
         code.charFormat.setForeground(Qt::white);
         code.charFormat.setBackground(Qt::gray);
         // These three flags belong to the style itself and not to its character format. They come
         // back through the comparison of the whole style sheets, while the text that uses the
         // style carries its own properties for the same purpose.
         code.htmlCode = true;
         code.protectedText = true;
         code.standard = false;
         rRichStyle jump;
         jump.name = QStringLiteral("Jump 1");
         jump.charFormat.setForeground(QColor(0, 128, 0));
         // The hover colours and the underline mode are also fields of the style, outside
         // charFormat, so the style table in the file has to carry them separately.
         jump.hoverColor = QColor(255, 0, 0);
         jump.hoverBack = QColor(255, 255, 0);
         jump.underline = tLinkUnderline::luOnHover;
         d.Styles().paraStyles << heading;
         d.Styles().textStyles << code << jump;
         QTextCursor c(&d.Doc());
         QTextBlockFormat bf = heading.blockFormat;
         // A block takes the look of a style by copying its format; the name is added as a
         // property, and without it the paragraph would look right but no longer be tied to the
         // style.
         bf.setProperty(RichProp::ParaStyleName, heading.name);
         c.setBlockFormat(bf);
         QTextCharFormat hf = heading.charFormat;
         c.insertText(QStringLiteral("Title"), hf);
         // The explicit empty format ends the heading: insertBlock without an argument would carry
         // the centring and the style name into the next paragraph.
         c.insertBlock(QTextBlockFormat());
         QTextCharFormat cf = code.charFormat;
         // The text gets the style name and both flags as properties of its own, because a
         // fragment holds just a QTextCharFormat and no link to the style sheet.
         cf.setProperty(RichProp::TextStyleName, code.name);
         cf.setProperty(RichProp::HtmlCode, true);
         cf.setProperty(RichProp::Protected, true);
         c.insertText(QStringLiteral("<b>raw</b>"), cf);
       },
       [](const TRichDocument& before, const TRichDocument& after) {
         // Compares the whole style sheets, which is how the hover colours and the standard flag
         // of the three added styles are covered.
         EXPECT_EQ(after.Styles(), before.Styles());
         EXPECT_EQ(BlockWith(after.Doc(), "Title").blockFormat().stringProperty(RichProp::ParaStyleName), "Heading");
         const QTextCharFormat raw = FragmentWith(after.Doc(), "raw").charFormat();
         EXPECT_EQ(raw.stringProperty(RichProp::TextStyleName), "HTML code");
         EXPECT_TRUE(raw.boolProperty(RichProp::HtmlCode));
         EXPECT_TRUE(raw.boolProperty(RichProp::Protected));
       }},
      {"character formats",
       [](TRichDocument& d) {
         QTextCursor c(&d.Doc());
         // Inserts each word with a format made from scratch, so it carries one attribute and
         // nothing from the word before it. Each text ends in a space, which keeps the words apart
         // in the plain text.
         const auto add = [&](const char* text, const std::function<void(QTextCharFormat&)>& set) {
           QTextCharFormat f;
           set(f);
           c.insertText(QString::fromUtf8(text), f);
         };
         add("arial ", [](QTextCharFormat& f) { f.setFontFamilies({QStringLiteral("Arial")}); });
         // A half point is the finest size RTF can hold, as \fs counts in half points: 13.5
         // becomes \fs27 and must come back as 13.5, not as 13 or 14.
         add("big ", [](QTextCharFormat& f) { f.setFontPointSize(13.5); });
         add("bold ", [](QTextCharFormat& f) { f.setFontWeight(QFont::Bold); });
         add("italic ", [](QTextCharFormat& f) { f.setFontItalic(true); });
         add("under ", [](QTextCharFormat& f) { f.setUnderlineStyle(QTextCharFormat::SingleUnderline); });
         add("dotted ", [](QTextCharFormat& f) { f.setUnderlineStyle(QTextCharFormat::DotLine); });
         add("strike ", [](QTextCharFormat& f) { f.setFontStrikeOut(true); });
         add("raised ", [](QTextCharFormat& f) { f.setVerticalAlignment(QTextCharFormat::AlignSuperScript); });
         add("lowered ", [](QTextCharFormat& f) { f.setVerticalAlignment(QTextCharFormat::AlignSubScript); });
         add("crimson ", [](QTextCharFormat& f) { f.setForeground(QColor(200, 10, 20)); });
         add("marked ", [](QTextCharFormat& f) { f.setBackground(QColor(255, 255, 0)); });
       },
       [](const TRichDocument&, const TRichDocument& after) {
         const QTextDocument& d = after.Doc();
         EXPECT_EQ(FragmentWith(d, "arial").charFormat().fontFamilies().toStringList(), QStringList{"Arial"});
         EXPECT_DOUBLE_EQ(FragmentWith(d, "big").charFormat().fontPointSize(), 13.5);
         EXPECT_EQ(FragmentWith(d, "bold").charFormat().fontWeight(), QFont::Bold);
         EXPECT_TRUE(FragmentWith(d, "italic").charFormat().fontItalic());
         EXPECT_EQ(FragmentWith(d, "under").charFormat().underlineStyle(), QTextCharFormat::SingleUnderline);
         EXPECT_EQ(FragmentWith(d, "dotted").charFormat().underlineStyle(), QTextCharFormat::DotLine);
         EXPECT_TRUE(FragmentWith(d, "strike").charFormat().fontStrikeOut());
         EXPECT_EQ(FragmentWith(d, "raised").charFormat().verticalAlignment(), QTextCharFormat::AlignSuperScript);
         EXPECT_EQ(FragmentWith(d, "lowered").charFormat().verticalAlignment(), QTextCharFormat::AlignSubScript);
         EXPECT_EQ(FragmentWith(d, "crimson").charFormat().foreground().color(), QColor(200, 10, 20));
         EXPECT_EQ(FragmentWith(d, "marked").charFormat().background().color(), QColor(255, 255, 0));
         // Bold was set two words earlier... the italic word must not have inherited it, which
         // would happen if the format of one run leaked into the next.
         EXPECT_FALSE(FragmentWith(d, "italic").charFormat().fontWeight() == QFont::Bold);
       }},
      {"paragraph formats",
       [](TRichDocument& d) {
         QTextCursor c(&d.Doc());
         QTextBlockFormat f;
         f.setAlignment(Qt::AlignHCenter);
         c.setBlockFormat(f);
         c.insertText(QStringLiteral("centred"));
         // Starting from an empty format drops the centring, so each paragraph states all of its
         // own settings.
         f = QTextBlockFormat();
         f.setAlignment(Qt::AlignJustify);
         f.setLeftMargin(20);
         f.setRightMargin(10);
         // A negative indent makes a hanging paragraph: with the left margin of 20 the first line
         // starts at 20 - 12 = 8 and the others at 20.
         f.setTextIndent(-12);
         f.setTopMargin(6);
         f.setBottomMargin(8);
         f.setLineHeight(150, QTextBlockFormat::ProportionalHeight);
         f.setTabPositions({QTextOption::Tab(100, QTextOption::LeftTab), QTextOption::Tab(300, QTextOption::RightTab)});
         c.insertBlock(f);
         c.insertText(QStringLiteral("indented\tand tabbed"));
         f = QTextBlockFormat();
         f.setAlignment(Qt::AlignRight);
         c.insertBlock(f);
         c.insertText(QStringLiteral("right"));
       },
       [](const TRichDocument&, const TRichDocument& after) {
         const QTextDocument& d = after.Doc();
         // alignment() can hold vertical flags as well, so the mask keeps the horizontal part for
         // the comparison.
         EXPECT_EQ(BlockWith(d, "centred").blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
         const QTextBlockFormat f = BlockWith(d, "indented").blockFormat();
         EXPECT_EQ(f.alignment() & Qt::AlignHorizontal_Mask, Qt::AlignJustify);
         EXPECT_DOUBLE_EQ(f.leftMargin(), 20);
         EXPECT_DOUBLE_EQ(f.rightMargin(), 10);
         EXPECT_DOUBLE_EQ(f.textIndent(), -12);
         EXPECT_DOUBLE_EQ(f.topMargin(), 6);
         EXPECT_DOUBLE_EQ(f.bottomMargin(), 8);
         EXPECT_DOUBLE_EQ(f.lineHeight(), 150);
         // Asserted before the second tab is indexed. That tab is the one examined because its
         // type differs from the default left tab.
         ASSERT_EQ(f.tabPositions().size(), 2);
         EXPECT_DOUBLE_EQ(f.tabPositions()[1].position, 300);
         EXPECT_EQ(f.tabPositions()[1].type, QTextOption::RightTab);
         EXPECT_EQ(BlockWith(d, "right").blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
       }},
      {"lists",
       [](TRichDocument& d) {
         QTextCursor c(&d.Doc());
         c.insertText(QStringLiteral("before"));
         c.insertBlock();
         QTextListFormat bullets;
         bullets.setStyle(QTextListFormat::ListDisc);
         // createList turns the current paragraph into the first item, so a new block has to be
         // inserted first; otherwise "before" would become the first item.
         QTextList* list = c.createList(bullets);
         c.insertText(QStringLiteral("dot one"));
         // A plain insertBlock copies the block format, list membership included, so the next
         // paragraph joins the same list.
         c.insertBlock();
         c.insertText(QStringLiteral("dot two"));
         c.insertBlock();
         QTextListFormat sub;
         sub.setStyle(QTextListFormat::ListLowerAlpha);
         sub.setIndent(2);
         // The new block still belonged to the bullets. Creating a list here moves it into one of
         // its own, at indent 2.
         c.createList(sub);
         c.insertText(QStringLiteral("sub a"));
         c.insertBlock();
         // The block after "sub a" starts out in the sub list; adding it to the outer list makes
         // the bullets resume after the interruption.
         list->add(c.block());
         c.insertText(QStringLiteral("dot three"));
         // An empty block format leaves the list, so "between" is ordinary text and the numbering
         // after it starts a separate list.
         c.insertBlock(QTextBlockFormat());
         c.insertText(QStringLiteral("between"));
         c.insertBlock();
         QTextListFormat numbers;
         numbers.setStyle(QTextListFormat::ListUpperRoman);
         // The start value is kept as a property of the list format. With upper Roman numbering a
         // start of 3 shows as III.
         numbers.setProperty(RichProp::ListStart, 3);
         c.createList(numbers);
         c.insertText(QStringLiteral("third"));
       },
       [](const TRichDocument&, const TRichDocument& after) {
         const QTextDocument& d = after.Doc();
         EXPECT_EQ(BlockWith(d, "before").textList(), nullptr);
         QTextList* dots = BlockWith(d, "dot one").textList();
         ASSERT_NE(dots, nullptr);
         EXPECT_EQ(dots->format().style(), QTextListFormat::ListDisc);
         // Compares the list objects, not their looks: a reader that opened a second bullet list
         // after the sub list would give the same picture on screen but fail here.
         EXPECT_EQ(BlockWith(d, "dot three").textList(), dots);
         // "dot one", "dot two" and "dot three"; the sub item belongs to its own list and does not
         // count.
         EXPECT_EQ(dots->count(), 3);
         QTextList* sub = BlockWith(d, "sub a").textList();
         ASSERT_NE(sub, nullptr);
         EXPECT_EQ(sub->format().style(), QTextListFormat::ListLowerAlpha);
         EXPECT_EQ(sub->format().indent(), 2);
         EXPECT_EQ(BlockWith(d, "between").textList(), nullptr);
         QTextList* third = BlockWith(d, "third").textList();
         ASSERT_NE(third, nullptr);
         EXPECT_EQ(third->format().style(), QTextListFormat::ListUpperRoman);
         EXPECT_EQ(ListStartOf(third->format()), 3);
       }},
      {"tables",
       [](TRichDocument& d) {
         QTextCursor c(&d.Doc());
         c.insertText(QStringLiteral("above"));
         QTextTableFormat tf;
         tf.setBorder(0);
         // Fixed and percentage widths are mixed, so the kind of each width has to survive along
         // with its number.
         tf.setColumnWidthConstraints({QTextLength(QTextLength::FixedLength, 100),
                                       QTextLength(QTextLength::FixedLength, 150),
                                       QTextLength(QTextLength::PercentageLength, 30)});
         QTextTable* t = c.insertTable(3, 3, tf);
         // The arguments are row, column, number of rows and number of columns: this joins columns
         // 1 and 2 of row 0, the next call joins rows 1 and 2 of column 0.
         t->mergeCells(0, 1, 1, 2);  // across
         t->mergeCells(1, 0, 2, 1);  // down
         // Sets the left and the bottom border and leaves the other two untouched, so the check
         // can tell a side that was not given from one that was given a value.
         QTextTableCellFormat cf;
         cf.setLeftBorder(2);
         cf.setLeftBorderStyle(QTextFrameFormat::BorderStyle_Solid);
         cf.setLeftBorderBrush(QColor(0, 0, 255));
         cf.setBottomBorder(1);
         cf.setBottomBorderStyle(QTextFrameFormat::BorderStyle_Dashed);
         cf.setBackground(QColor(230, 230, 230));
         cf.setLeftPadding(4);
         cf.setTopPadding(2);
         cf.setVerticalAlignment(QTextCharFormat::AlignMiddle);
         t->cellAt(0, 0).setFormat(cf);
         t->cellAt(0, 0).firstCursorPosition().insertText(QStringLiteral("a1"));
         t->cellAt(0, 1).firstCursorPosition().insertText(QStringLiteral("wide"));
         t->cellAt(1, 0).firstCursorPosition().insertText(QStringLiteral("tall"));
         t->cellAt(1, 1).firstCursorPosition().insertText(QStringLiteral("b2"));
         // The cursor first writes text and then inserts a table at the same place, so the cell
         // holds a paragraph followed by a nested table. The order matters: the check expects the
         // text in the first block of the cell.
         QTextCursor inner = t->cellAt(2, 2).firstCursorPosition();
         inner.insertText(QStringLiteral("outer text"));
         QTextTable* nested = inner.insertTable(1, 2, QTextTableFormat());
         nested->cellAt(0, 0).firstCursorPosition().insertText(QStringLiteral("n1"));
         nested->cellAt(0, 1).firstCursorPosition().insertText(QStringLiteral("n2"));
       },
       [](const TRichDocument&, const TRichDocument& after) {
         QTextTable* t = FirstTable(after.Doc());
         ASSERT_NE(t, nullptr);
         EXPECT_EQ(t->rows(), 3);
         EXPECT_EQ(t->columns(), 3);
         const QList<QTextLength> w = t->format().columnWidthConstraints();
         ASSERT_EQ(w.size(), 3);
         EXPECT_EQ(w[0], QTextLength(QTextLength::FixedLength, 100));
         EXPECT_EQ(w[1], QTextLength(QTextLength::FixedLength, 150));
         EXPECT_EQ(w[2], QTextLength(QTextLength::PercentageLength, 30));
         EXPECT_EQ(t->cellAt(0, 1).columnSpan(), 2);
         EXPECT_EQ(t->cellAt(1, 0).rowSpan(), 2);
         EXPECT_EQ(t->cellAt(0, 0).firstCursorPosition().block().text(), "a1");
         // Any position covered by a merged cell yields that cell, so column 2 gives the text that
         // was inserted at column 1; the next line does the same downwards for row 2.
         EXPECT_EQ(t->cellAt(0, 2).firstCursorPosition().block().text(), "wide");
         EXPECT_EQ(t->cellAt(2, 0).firstCursorPosition().block().text(), "tall");
         const QTextTableCellFormat cf = t->cellAt(0, 0).format().toTableCellFormat();
         EXPECT_DOUBLE_EQ(cf.leftBorder(), 2);
         EXPECT_EQ(cf.leftBorderBrush().color(), QColor(0, 0, 255));
         EXPECT_EQ(cf.bottomBorderStyle(), QTextFrameFormat::BorderStyle_Dashed);
         // Absent is not the same as zero here: a top border property that appeared in reading
         // would change the format and could override the border of the table.
         EXPECT_FALSE(cf.hasProperty(QTextFormat::TableCellTopBorder));
         EXPECT_EQ(cf.background().color(), QColor(230, 230, 230));
         EXPECT_DOUBLE_EQ(cf.leftPadding(), 4);
         EXPECT_DOUBLE_EQ(cf.topPadding(), 2);
         EXPECT_EQ(cf.verticalAlignment(), QTextCharFormat::AlignMiddle);
         const QTextTableCell outer = t->cellAt(2, 2);
         QTextTable* nested = nullptr;
         // A cell iterator passes both blocks and frames; currentFrame is null at a block, which
         // qobject_cast lets through as null. FirstTable is of no use here, as it does not descend
         // into cells.
         for (auto it = outer.begin(); !it.atEnd(); ++it)
           if (auto* n = qobject_cast<QTextTable*>(it.currentFrame()))
             nested = n;
         ASSERT_NE(nested, nullptr);
         EXPECT_EQ(nested->columns(), 2);
         EXPECT_EQ(nested->cellAt(0, 1).firstCursorPosition().block().text(), "n2");
         EXPECT_EQ(outer.firstCursorPosition().block().text(), "outer text");
       }},
      {"pictures",
       [&](TRichDocument& d) {
         QTextCursor c(&d.Doc());
         c.insertText(QStringLiteral("png "));
         QTextImageFormat f;
         // AddPicture stores the bytes in the document and returns the name under which the image
         // format refers to them. The size set below is twice the 40 by 30 pixels of the picture,
         // so display size and pixel size cannot be confused.
         f.setName(d.AddPicture(png, tPictureKind::pkPng));
         f.setWidth(80);
         f.setHeight(60);
         c.insertImage(f);
         c.insertText(QStringLiteral(" jpeg "));
         QTextImageFormat g;
         // This picture gets no width or height, leaving its size to be taken from the picture
         // itself.
         g.setName(d.AddPicture(jpeg, tPictureKind::pkJpeg));
         c.insertImage(g);
       },
       [&](const TRichDocument&, const TRichDocument& after) {
         QList<QTextImageFormat> images;
         // An image is a character with an image format, so it turns up among the text fragments;
         // the text between the two pictures keeps them in separate fragments and in order.
         for (const QTextFragment& f : Fragments(after.Doc()))
           if (f.charFormat().isImageFormat())
             images << f.charFormat().toImageFormat();
         ASSERT_EQ(images.size(), 2);
         EXPECT_EQ(after.PictureBytes(images[0].name()), png);
         EXPECT_DOUBLE_EQ(images[0].width(), 80);
         EXPECT_DOUBLE_EQ(images[0].height(), 60);
         EXPECT_EQ(after.PictureBytes(images[1].name()), jpeg);
         // No width was set in building; 64 is the pixel width of the JPEG, which the document has
         // after reading.
         EXPECT_DOUBLE_EQ(images[1].width(), 64);
       }},
      {"hyperlinks",
       [](TRichDocument& d) {
         QTextCursor c(&d.Doc());
         // Adds one link and then a space without formatting, so that the next link does not join
         // this one and the end of each anchor can be checked.
         const auto link = [&](const QString& text, const QString& href) {
           QTextCharFormat f;
           f.setAnchor(true);
           f.setAnchorHref(href);
           f.setForeground(Qt::blue);
           f.setProperty(RichProp::LinkHoverColor, QColor(Qt::red));
           f.setProperty(RichProp::LinkUnderlineMode, int(tLinkUnderline::luNever));
           c.insertText(text, f);
           c.insertText(QStringLiteral(" "), QTextCharFormat());
         };
         link(QStringLiteral("web"), QStringLiteral("https://example.org/a?b=1&c=2"));
         link(QStringLiteral("mail"), QStringLiteral("mailto:info@example.org"));
         link(QStringLiteral("file"), QStringLiteral("file:///srv/brevanto/price list.pdf"));
         link(QStringLiteral("article"), QStringLiteral("{link_article=12|Fiets \\ {groot}}"));
         link(QStringLiteral("bare"), QStringLiteral("www.example.org"));
       },
       [](const TRichDocument&, const TRichDocument& after) {
         const QTextDocument& d = after.Doc();
         EXPECT_EQ(FragmentWith(d, "web").charFormat().anchorHref(), "https://example.org/a?b=1&c=2");
         EXPECT_EQ(FragmentWith(d, "mail").charFormat().anchorHref(), "mailto:info@example.org");
         EXPECT_EQ(FragmentWith(d, "file").charFormat().anchorHref(), "file:///srv/brevanto/price list.pdf");
         EXPECT_EQ(FragmentWith(d, "article").charFormat().anchorHref(), "{link_article=12|Fiets \\ {groot}}");
         EXPECT_EQ(FragmentWith(d, "bare").charFormat().anchorHref(), "http://www.example.org");
         const QTextCharFormat web = FragmentWith(d, "web").charFormat();
         EXPECT_EQ(web.colorProperty(RichProp::LinkHoverColor), QColor(Qt::red));
         EXPECT_EQ(web.intProperty(RichProp::LinkUnderlineMode), int(tLinkUnderline::luNever));
         // The spaces between the links must have stayed outside the anchors.
         EXPECT_FALSE(FragmentWith(d, " ").charFormat().isAnchor());
       }},
      {"breaks, tabs, Unicode and merge codes",
       [](TRichDocument& d) {
         QTextCursor c(&d.Doc());
         // U+2028 breaks the line inside a paragraph, so "line one" and "line two" are one block.
         c.insertText(QStringLiteral("line one") + QChar(0x2028) + QStringLiteral("line two\tafter tab"));
         QTextBlockFormat page;
         page.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
         c.insertBlock(page);
         c.insertText(QString::fromUtf8("new page: é Ω 中文 😀 \u00A0nbsp"));
         c.insertBlock(QTextBlockFormat());
         // Merge codes contain backslashes, brackets and braces, and must come back unchanged for
         // a later merge to recognise them.
         c.insertText(QStringLiteral("Beste \\Cust:[CustName]\\, {code} \\Order:[Ordercode]\\"));
         // Leaves an empty last paragraph, which is easily lost when a reader drops the final
         // \par.
         c.insertBlock(QTextBlockFormat());
       },
       [](const TRichDocument& before, const TRichDocument& after) {
         EXPECT_EQ(after.Doc().toPlainText(), before.Doc().toPlainText());
         // toPlainText gives a newline for a line break and for a paragraph end alike, so equal
         // text does not prove equal structure. The block count does: two text lines in one block,
         // the new page, the merge codes and the empty paragraph make 4.
         EXPECT_EQ(after.Doc().blockCount(), before.Doc().blockCount());
         EXPECT_TRUE(BlockWith(after.Doc(), "new page").blockFormat().pageBreakPolicy() &
                     QTextFormat::PageBreak_AlwaysBefore);
         EXPECT_TRUE(BlockWith(after.Doc(), "line one").text().contains(QChar(0x2028)));
       }},
      {"page set-up, headers and footers, page fields, repeated header rows",
       [png](TRichDocument& d) {
         rPageSetup& ps = d.PageSetup();
         // Marks the page values as present in the document. The test of documents without page
         // words shows the other side: given is false there and no \paperw is written.
         ps.given = true;
         // Page measures are in twips, 1440 to the inch: 4535 is about 80 mm and the height of
         // 11339 about 200 mm, a narrow receipt. The four margins differ, so a mix-up between two
         // sides would show.
         ps.paperWidth = 4535;
         ps.paperHeight = 11339;
         ps.marginLeft = 170;
         ps.marginRight = 200;
         ps.marginTop = 300;
         ps.marginBottom = 400;
         ps.headerY = 100;
         ps.footerY = 150;
         ps.titlePage = true;
         // Each header or footer is a rich document of its own, made on request, and is edited
         // with its own cursor.
         QTextCursor h(&d.MakeHeaderFooter(tHeaderFooter::hfHeader).Doc());
         h.insertText(QStringLiteral("Winkel "));
         QTextImageFormat logo;
         // The picture goes into the store of the header, not that of the body; the check looks it
         // up there under the name in the header's image format.
         logo.setName(d.HeaderFooter(tHeaderFooter::hfHeader)->AddPicture(png, tPictureKind::pkPng));
         h.insertImage(logo);
         h.insertBlock();
         QTextCursor(&d.MakeHeaderFooter(tHeaderFooter::hfHeaderFirst).Doc()).insertText(QStringLiteral("Eerste"));
         QTextCursor f(&d.MakeHeaderFooter(tHeaderFooter::hfFooter).Doc());
         f.insertText(QStringLiteral("Page "));
         QTextCharFormat veld;
         veld.setFontWeight(QFont::Bold);
         // A page field is ordinary text, here "1", whose format carries the kind of field. The
         // same format is reused with another kind further down, so both fields are bold and the
         // check can see that a field keeps its character format.
         veld.setProperty(RichProp::PageField, int(tPageField::pfPage));
         f.insertText(QStringLiteral("1"), veld);
         // Plain text between the fields, in a format without the field property, keeps "of" from
         // being taken as part of a field.
         f.insertText(QStringLiteral(" of "), QTextCharFormat());
         veld.setProperty(RichProp::PageField, int(tPageField::pfNumPages));
         f.insertText(QStringLiteral("1"), veld);
         // Made but left empty: a header or footer without text must still exist after reading,
         // which the loop in the check demands for all four kinds.
         d.MakeHeaderFooter(tHeaderFooter::hfFooterFirst);
         QTextCursor c(&d.Doc());
         c.insertText(QStringLiteral("Bon"));
         QTextTableFormat tf;
         // The first two of the four rows are the heading that repeats on each page.
         tf.setHeaderRowCount(2);
         QTextTable* t = c.insertTable(4, 2, tf);
         t->cellAt(0, 0).firstCursorPosition().insertText(QStringLiteral("kop een"));
         t->cellAt(1, 0).firstCursorPosition().insertText(QStringLiteral("kop twee"));
         t->cellAt(2, 0).firstCursorPosition().insertText(QStringLiteral("regel"));
       },
       [png](const TRichDocument& before, const TRichDocument& after) {
         EXPECT_EQ(after.PageSetup(), before.PageSetup());
         // Goes through the kinds by number and so relies on the four values of tHeaderFooter
         // running from 0 to 3.
         for (int k = 0; k < 4; ++k) {
           const auto kind = static_cast<tHeaderFooter>(k);
           ASSERT_NE(after.HeaderFooter(kind), nullptr) << k;
           EXPECT_EQ(after.HeaderFooter(kind)->Doc().toPlainText(), before.HeaderFooter(kind)->Doc().toPlainText())
               << k;
         }
         // The body holds none of the headers' text.
         EXPECT_FALSE(after.Doc().toPlainText().contains(QStringLiteral("Winkel")));
         const TRichDocument& kop = *after.HeaderFooter(tHeaderFooter::hfHeader);
         // "Winkel" with the logo, and the empty paragraph after it.
         EXPECT_EQ(kop.Doc().blockCount(), 2);
         bool logo = false;
         for (const QTextFragment& fr : Fragments(kop.Doc()))
           if (fr.charFormat().isImageFormat())
             logo = kop.PictureBytes(fr.charFormat().toImageFormat().name()) == png;
         EXPECT_TRUE(logo);
         QList<tPageField> velden;
         for (const QTextFragment& fr : Fragments(after.HeaderFooter(tHeaderFooter::hfFooter)->Doc()))
           if (PageFieldOf(fr.charFormat()) != tPageField::pfNone) {
             velden << PageFieldOf(fr.charFormat());
             EXPECT_EQ(fr.charFormat().fontWeight(), QFont::Bold);
           }
         // Compares the list as a whole, so the order of the two fields and the absence of a third
         // are checked at once.
         EXPECT_EQ(velden, (QList<tPageField>{tPageField::pfPage, tPageField::pfNumPages}));
         QTextTable* t = FirstTable(after.Doc());
         ASSERT_NE(t, nullptr);
         EXPECT_EQ(t->format().headerRowCount(), 2);
         // Everything in this document has a place in the model, so reading it must not set the
         // mark for lost content.
         EXPECT_FALSE(after.Lossy());
       }},
  };

  for (const rFeature& feature : features) {
    SCOPED_TRACE(feature.name);
    TRichDocument before;
    feature.build(before);
    const QByteArray first = WriteRtf(before);
    TRichDocument after;
    // A failed ASSERT here ends the whole test, with the remaining features untried. Inside a
    // check lambda it leaves just that lambda, and the comparisons below still run.
    ASSERT_TRUE(ReadRtf(first, after));
    feature.check(before, after);
    // Applies to every feature, so a check may confine itself to formatting. Formatting
    // differences that the model normalises, such as a completed link address, do not touch the
    // plain text.
    EXPECT_EQ(after.Doc().toPlainText(), before.Doc().toPlainText());
    const QByteArray second = WriteRtf(after);
    EXPECT_EQ(second.toStdString(), first.toStdString());
  }
}

// Reads one literal full of constructs that WriteRtf need not produce itself, checks each in the
// resulting document, and then sends the result through the own writer to show that the content
// fits the model.
TEST(Rtf, OtherProgramsRtfOpensWithItsContent) {
  // Older and foreign forms: code pages by font and document, \u with its
  // fallback, surrogate pairs, \bin pictures, \shppict before \nonshppict,
  // raised text, old \pn numbering, merged cells, fields, headers.
  QByteArray png = ImageBytes("PNG", QSize(4, 4), Qt::green);
  QByteArray rtf =
      "{\\rtf1\\ansi\\ansicpg1250\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset238 Arial CE;}{\\f1\\fcharset204 Times Cyr;}"
      "{\\f2\\fcharset128 MS Mincho;}}"
      "{\\colortbl;\\red255\\green0\\blue0;}"
      "{\\*\\generator Some Writer;}{\\info{\\title Hidden title}}"
      "{\\header Header text\\par}{\\footer Footer text\\par}"
      "{\\*\\unknowndest skipped text}"
      "\\pard\\plain \\f0 \\'8a\\'e8\\'f8 {\\f1 \\'cf\\'f0\\'e8} {\\f2 \\'93\\'fa} \\uc2\\u8364\\'80\\'80 "
      "\\uc1\\u-10179?\\u-8704?"
      " {\\up6 up}{\\dn6 dn}\\unknownword kept\\par\n"
      "{\\*\\shppict{\\pict\\pngblip\\picw4\\pich4 " +
      png.toHex() +
      "}}{\\nonshppict{\\pict\\wmetafile8\\picw100\\pich100 0100090000}}\\par\n"
      "{\\pict\\pngblip\\picw4\\pich4\\bin" +
      QByteArray::number(png.size()) + " " + png +
      "}\\par\n"
      "\\pard{\\pntext 1.\\tab}{\\*\\pn\\pnlvlbody\\pndec\\pnstart1{\\pntxta .}}first item\\par\n"
      "\\pard{\\pntext 2.\\tab}{\\*\\pn\\pnlvlbody\\pndec\\pnstart1{\\pntxta .}}second item\\par\n"
      "\\pard\\plain "
      "\\trowd\\clmgf\\cellx1000\\clmrg\\cellx2000\\clvmgf\\cellx3000\n"
      "\\pard\\intbl merged across\\cell\\cell down\\cell\\row\n"
      "\\trowd\\cellx1000\\cellx2000\\clvmrg\\cellx3000\n"
      "\\pard\\intbl a\\cell b\\cell\\cell\\row\n"
      "\\pard {\\field{\\*\\fldinst{ HYPERLINK \"https://example.org/x\" \\\\t \"_blank\" }}{\\fldrslt{\\ul\\cf1 the "
      "link}}} "
      "{\\field{\\*\\fldinst PAGE}{\\fldrslt 7}}\\par\n"
      "\\sect after section\\par}";
  TRichDocument doc;
  ASSERT_TRUE(ReadRtf(rtf, doc));
  const QString text = doc.Doc().toPlainText();
  // The bytes 8a e8 f8 in code page 1250, the code page of both the document and font f0.
  EXPECT_TRUE(text.contains(QString::fromUtf8("Ščř")))
      << text.toStdString() << "|" << text.toUtf8().toHex().toStdString();
  // Font f1 has character set 204, so its bytes cf f0 e8 are read as code page 1251. Read with the
  // document's 1250 they would give other letters.
  EXPECT_TRUE(text.contains(QString::fromUtf8("При")));
  // Character set 128 is Shift-JIS, where the two bytes 93 fa form a single character; decoding
  // byte by byte would break it.
  EXPECT_TRUE(text.contains(QString::fromUtf8("日")));
  EXPECT_TRUE(text.contains(QString::fromUtf8("€ 😀")));
  // Headers, document information and an unknown group marked with \* are no body text. By
  // contrast, an unknown control word without such a group loses just itself, so "kept" remains.
  EXPECT_FALSE(text.contains(QLatin1String("Header text")));
  EXPECT_FALSE(text.contains(QLatin1String("Hidden title")));
  EXPECT_FALSE(text.contains(QLatin1String("skipped text")));
  EXPECT_TRUE(text.contains(QLatin1String("kept")));
  EXPECT_TRUE(text.contains(QLatin1String("after section")));
  EXPECT_EQ(FragmentWith(doc.Doc(), "up").charFormat().verticalAlignment(), QTextCharFormat::AlignSuperScript);
  EXPECT_EQ(FragmentWith(doc.Doc(), "dn").charFormat().verticalAlignment(), QTextCharFormat::AlignSubScript);

  QList<QByteArray> pictures;
  for (const QTextFragment& f : Fragments(doc.Doc()))
    if (f.charFormat().isImageFormat())
      pictures << doc.PictureBytes(f.charFormat().toImageFormat().name());
  ASSERT_EQ(pictures.size(), 2);  // the metafile fallback gives way to the PNG
  EXPECT_EQ(pictures[0], png);
  EXPECT_EQ(pictures[1], png);

  QTextList* list = BlockWith(doc.Doc(), "first item").textList();
  ASSERT_NE(list, nullptr);
  // The old \pn words describe the numbering, and \pndec makes it decimal.
  EXPECT_EQ(list->format().style(), QTextListFormat::ListDecimal);
  // Each paragraph repeats the full \pn group, yet both must land in one list; two lists would
  // each start at their own first number.
  EXPECT_EQ(BlockWith(doc.Doc(), "second item").textList(), list);
  // The \pntext group holds the number as typed text for readers without numbering. Here the list
  // supplies the number, so keeping that text would show it twice.
  EXPECT_FALSE(text.contains(QLatin1String("1.\t")));

  QTextTable* table = FirstTable(doc.Doc());
  ASSERT_NE(table, nullptr);
  // \clmgf opens a merge across and \clmrg continues it; \clvmgf and \clvmrg do the same
  // downwards. Row 0 thus has a cell over columns 0 and 1 and one in column 2 that reaches into
  // row 1.
  EXPECT_EQ(table->cellAt(0, 0).columnSpan(), 2);
  EXPECT_EQ(table->cellAt(0, 2).rowSpan(), 2);
  // Row 1 is not merged across, so "b" must stand in column 1 and not shift because of the merge
  // above it.
  EXPECT_EQ(table->cellAt(1, 1).firstCursorPosition().block().text(), "b");

  const QTextCharFormat link = FragmentWith(doc.Doc(), "the link").charFormat();
  // The \t "_blank" switch in the field instruction is not part of the address.
  EXPECT_EQ(link.anchorHref(), "https://example.org/x");
  // Colour 1 is the red entry, because the table opens with an empty entry that takes index 0.
  EXPECT_EQ(link.foreground().color(), QColor(255, 0, 0));
  // The PAGE field keeps the result stored in the file as its text.
  EXPECT_TRUE(text.contains(QLatin1String(" 7")));

  // What was read is written and read again without loss.
  const QByteArray ours = WriteRtf(doc);
  TRichDocument again;
  ASSERT_TRUE(ReadRtf(ours, again));
  EXPECT_EQ(again.Doc().toPlainText(), text);
  // The first write may differ from the foreign input; from then on the bytes must stay the same.
  EXPECT_EQ(WriteRtf(again), ours);
}

// Checks which of several competing values wins, that fallback copies are not read twice, and when
// the document reports that something was lost. The smaller documents at the end isolate one
// construct each.
TEST(Rtf, PageSetUpHeadersAndTextBoxesOfOtherPrograms) {
  // As word processors write them: document page words overridden by the
  // first section's, left and right headers, a first-page footer, \chpgn and
  // NUMPAGES, a text box with its text, a positioned frame and a date field.
  const QByteArray rtf =
      "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\paperw12240\\paperh15840\\margl1000\\margr1000"
      "\\margt1200\\margb1200\n"
      "\\sectd\\pgwsxn11906\\pghsxn16838\\marglsxn1134\\margrsxn1134\\headery567\\footery510\\titlepg\n"
      "{\\headerl \\pard\\plain Left header\\par}{\\headerr \\pard\\plain Right header\\par}"
      "{\\footerf \\pard\\plain First footer\\par}"
      "{\\footer \\pard\\plain Page {\\chpgn} of {\\field{\\*\\fldinst { NUMPAGES \\\\* MERGEFORMAT }}{\\fldrslt "
      "{\\lang1043 9}}}\\par}\n"
      "\\pard\\plain Before the box {\\shp{\\*\\shpinst\\shpleft0\\shptop0{\\sp{\\sn shapeType}{\\sv 202}}"
      "{\\shptxt \\pard\\plain Box text\\par}}{\\shprslt{\\*\\do\\dobxcolumn{\\dptxbx{\\dptxbxtext Box text}}}}}"
      " after the box\\par\n"
      "\\pard\\plain Body\\par\n"
      "\\trowd\\trhdr\\cellx3000\\pard\\intbl Heading\\cell\\row\n"
      "\\trowd\\cellx3000\\pard\\intbl Line\\cell\\row\n"
      "\\sect\\sectd\\pgwsxn5000\\headery99 Second section\\par}";
  // The literal holds three sets of page values: the document's, those of the first section and
  // those of a second section. Just one set fits in PageSetup, so the reader has to choose.
  TRichDocument doc;
  ASSERT_TRUE(ReadRtf(rtf, doc));
  const rPageSetup& ps = doc.PageSetup();
  EXPECT_TRUE(ps.given);
  EXPECT_EQ(ps.paperWidth, 11906);  // the first section's, not the document's nor the second section's
  EXPECT_EQ(ps.paperHeight, 16838);
  EXPECT_EQ(ps.marginLeft, 1134);
  EXPECT_EQ(ps.marginRight, 1134);
  EXPECT_EQ(ps.marginTop, 1200);  // no section value: the document's
  EXPECT_EQ(ps.marginBottom, 1200);
  EXPECT_EQ(ps.headerY, 567);
  EXPECT_EQ(ps.footerY, 510);
  EXPECT_TRUE(ps.titlePage);
  // Neither the document nor its sections contain a landscape word, and the flag must stay off.
  EXPECT_FALSE(ps.landscape);

  ASSERT_NE(doc.HeaderFooter(tHeaderFooter::hfHeader), nullptr);
  // Of the left and right headers the right one serves as the ordinary header. Its closing \par
  // adds no empty paragraph, or the text would end in a newline.
  EXPECT_EQ(doc.HeaderFooter(tHeaderFooter::hfHeader)->Doc().toPlainText(), QStringLiteral("Right header"));
  // \titlepg asks for a different first page, but the file gives no first-page header; none is
  // made up.
  EXPECT_EQ(doc.HeaderFooter(tHeaderFooter::hfHeaderFirst), nullptr);
  ASSERT_NE(doc.HeaderFooter(tHeaderFooter::hfFooterFirst), nullptr);
  EXPECT_EQ(doc.HeaderFooter(tHeaderFooter::hfFooterFirst)->Doc().toPlainText(), QStringLiteral("First footer"));
  const TRichDocument* voet = doc.HeaderFooter(tHeaderFooter::hfFooter);
  ASSERT_NE(voet, nullptr);
  // \chpgn has no stored result and gets "1" as its place, while NUMPAGES brings the 9 from its
  // \fldrslt group.
  EXPECT_EQ(voet->Doc().toPlainText(), QStringLiteral("Page 1 of 9"));
  QList<tPageField> velden;
  for (const QTextFragment& f : Fragments(voet->Doc()))
    if (PageFieldOf(f.charFormat()) != tPageField::pfNone)
      velden << PageFieldOf(f.charFormat());
  EXPECT_EQ(velden, (QList<tPageField>{tPageField::pfPage, tPageField::pfNumPages}));

  const QString text = doc.Doc().toPlainText();
  // The file has the text of the box twice, in \shptxt and in the \shprslt fallback for older
  // readers. It must be read once, at the place where the shape stands, as the two comparisons
  // below demand.
  EXPECT_EQ(text.count(QStringLiteral("Box text")), 1) << text.toStdString();
  EXPECT_LT(text.indexOf(QStringLiteral("Before the box")), text.indexOf(QStringLiteral("Box text")));
  EXPECT_LT(text.indexOf(QStringLiteral("Box text")), text.indexOf(QStringLiteral("after the box")));
  // Names of shape properties are data of the drawing and must not leak into the text.
  EXPECT_FALSE(text.contains(QStringLiteral("shapeType")));
  EXPECT_FALSE(text.contains(QStringLiteral("header")));
  QTextTable* t = FirstTable(doc.Doc());
  ASSERT_NE(t, nullptr);
  // \trhdr stands on the first row and not on the second, so one row repeats.
  EXPECT_EQ(t->format().headerRowCount(), 1);
  // A drawn shape cannot be kept: the document says so.
  EXPECT_TRUE(doc.Lossy());

  // What the model cannot keep, one at a time; what it can keeps it clean.
  struct rGeval {
    // Body of a small document without its opening and closing; the loop wraps it in both.
    const char* body;
    bool lossy;
  };
  // A positioned frame, a live date and a drawing have no counterpart in the model, so they set
  // the mark. Page fields, hyperlinks and headers do have one and leave it off.
  const rGeval gevallen[] = {
      {"\\pard\\posx1000\\posy2000\\absw3000 In a frame\\par", true},
      {"{\\field{\\*\\fldinst DATE \\\\@ \"d-M-yyyy\"}{\\fldrslt 1-1-2026}}\\par", true},
      {"{\\*\\do\\dobxpage\\dprect}\\par", true},
      {"{\\field{\\*\\fldinst PAGE}{\\fldrslt 3}} plain\\par", false},
      {"{\\field{\\*\\fldinst HYPERLINK \"https://example.org\"}{\\fldrslt link}}\\par", false},
      {"{\\header \\pard Kop\\par}\\paperw11906 text\\par", false},
  };
  for (const rGeval& g : gevallen) {
    TRichDocument d;
    ASSERT_TRUE(ReadRtf(QByteArray("{\\rtf1\\ansi ") + g.body + "}", d));
    EXPECT_EQ(d.Lossy(), g.lossy) << g.body;
    // A clean document written and read again stays clean; reading another
    // document clears the mark.
    TRichDocument again;
    // Also holds for the cases that did lose something: the writer puts out what the model holds,
    // so the unsupported part is no longer in the new file.
    ASSERT_TRUE(ReadRtf(WriteRtf(d), again));
    EXPECT_FALSE(again.Lossy()) << g.body;
  }
  // A page field without a result still has its place; \chpgn in the body.
  TRichDocument leeg;
  // A field exists through the format of its characters, so one with an empty result needs a
  // placeholder character or it would disappear. The check demands both fields, in the order of
  // the text.
  ASSERT_TRUE(ReadRtf("{\\rtf1 A {\\field{\\*\\fldinst NUMPAGES}{\\fldrslt }} B {\\chpgn}\\par}", leeg));
  QList<tPageField> lijst;
  for (const QTextFragment& f : Fragments(leeg.Doc()))
    if (PageFieldOf(f.charFormat()) != tPageField::pfNone)
      lijst << PageFieldOf(f.charFormat());
  EXPECT_EQ(lijst, (QList<tPageField>{tPageField::pfNumPages, tPageField::pfPage}));
  // No page words: nothing given, and the writer writes none.
  TRichDocument zonder;
  ASSERT_TRUE(ReadRtf("{\\rtf1 plain text\\par}", zonder));
  EXPECT_FALSE(zonder.PageSetup().given);
  EXPECT_FALSE(WriteRtf(zonder).contains("\\paperw"));
}

// Reads damaged documents, requires success and a piece of text that must survive, and then
// requires that the rewritten document reads back with the same text. The separate block
// afterwards looks closer at three of the cases.
TEST(Rtf, DamagedInputGivesWhatCanBeRead) {
  // Ten thousand groups inside each other: a reader that calls itself for each group would need as
  // many stack frames.
  QByteArray deep = "{\\rtf1 start ";
  for (int i = 0; i < 10000; ++i)
    deep += "{\\b ";
  deep += "deep";
  for (int i = 0; i < 10000; ++i)
    deep += "}";
  // One brace more closes the document group, so the nesting is balanced and "end" lies outside
  // the bold groups.
  deep += " end}";
  // The checks below the loop pick cases 9, 10 and 11 by position, counting from 0, so a new case
  // belongs at the end of the list.
  const struct {
    const char* name;
    QByteArray rtf;
    // The least that must come through, not the whole text. For the picture with an odd number of
    // hex digits it is "xy": the letters around the picture must touch, with no leftover digits
    // between them.
    QString contains;
  } cases[] = {
      {"truncated", "{\\rtf1\\ansi {\\fonttbl{\\f0 Arial;}}\\pard hello {\\b wor", "hello wor"},
      {"unbalanced closing", "{\\rtf1 one}}}} two", "one"},
      {"ten thousand deep", deep, "start deep end"},
      {"bin longer than the file", "{\\rtf1 before {\\pict\\pngblip\\bin999999 abc", "before"},
      {"odd picture hex", "{\\rtf1 x{\\pict\\pngblip 89504e470}y}", "xy"},
      {"unknown code page", "{\\rtf1\\ansi\\ansicpg99999 caf\\'e9}", QString::fromUtf8("café")},
      {"u out of range", "{\\rtf1 a\\u99999999?b\\u-99999999?c}", "a"},
      {"control word too long", "{\\rtf1 " + QByteArray(5000, 'x').prepend('\\') + " tail}", "tail"},
      {"hex cut short", "{\\rtf1 end\\'4", "end"},
      {"header cut short", "{\\rtf1 body {\\header head {\\b bold", "body"},
      {"header inside a header and a cell",
       "{\\rtf1 {\\header a{\\footer b}c\\par}\\trowd\\cellx1000\\pard\\intbl cel{\\header x}\\cell\\row after}",
       "after"},
      {"page words out of range", "{\\rtf1\\paperw-5\\paperh999999999\\margl99999999\\headery-3 page}", "page"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TRichDocument doc;
    // Damage is no reason to refuse: false is reserved here for input that is not RTF, as the last
    // check of this test shows.
    ASSERT_TRUE(ReadRtf(c.rtf, doc));
    EXPECT_TRUE(doc.Doc().toPlainText().contains(c.contains)) << doc.Doc().toPlainText().toStdString();
    // And what was read is written as sound RTF.
    TRichDocument again;
    EXPECT_TRUE(ReadRtf(WriteRtf(doc), again));
    EXPECT_EQ(again.Doc().toPlainText(), doc.Doc().toPlainText());
  }
  {
    // The cut-short header keeps what it had; nested and misplaced headers
    // are left out; senseless page sizes fall back to the defaults.
    TRichDocument cut;
    ASSERT_TRUE(ReadRtf(cases[9].rtf, cut));
    ASSERT_NE(cut.HeaderFooter(tHeaderFooter::hfHeader), nullptr);
    // The input ends inside a bold group in the header; what was read up to there still belongs to
    // the header and not to the body.
    EXPECT_EQ(cut.HeaderFooter(tHeaderFooter::hfHeader)->Doc().toPlainText(), QStringLiteral("head bold"));
    EXPECT_FALSE(cut.Doc().toPlainText().contains(QStringLiteral("head")));
    TRichDocument nested;
    ASSERT_TRUE(ReadRtf(cases[10].rtf, nested));
    // The footer sits inside the header between "a" and "c": its text is dropped and the header
    // goes on after it.
    EXPECT_EQ(nested.HeaderFooter(tHeaderFooter::hfHeader)->Doc().toPlainText(), QStringLiteral("ac"));
    EXPECT_EQ(nested.HeaderFooter(tHeaderFooter::hfFooter), nullptr);
    // The header inside the cell is skipped, and no other text in this document contains an x.
    EXPECT_FALSE(nested.Doc().toPlainText().contains(QLatin1Char('x')));
    TRichDocument odd;
    ASSERT_TRUE(ReadRtf(cases[11].rtf, odd));
    // The expected values come from a freshly made rPageSetup, so the check follows the defaults
    // if they change. Negative and far too large numbers are treated alike.
    EXPECT_EQ(odd.PageSetup().paperWidth, rPageSetup().paperWidth);
    EXPECT_EQ(odd.PageSetup().paperHeight, rPageSetup().paperHeight);
    EXPECT_EQ(odd.PageSetup().marginLeft, rPageSetup().marginLeft);
    EXPECT_EQ(odd.PageSetup().headerY, rPageSetup().headerY);
  }
  TRichDocument doc;
  // Without the {\rtf opening nothing is read, and the document stays empty.
  EXPECT_FALSE(ReadRtf("<html>no rtf</html>", doc));
  EXPECT_TRUE(doc.IsEmpty());
}

// Points the HTML at a local server for its style sheet and one picture, and then checks that no
// connection came in. The rest of the page tests the import itself and its way through RTF.
TEST(RichText, HtmlImportFetchesNothingAndKeepsTheFeatures) {
  // A local server that must see no request.
  QTcpServer server;
  // No port is given, so the system picks a free one; the address in the next line can therefore
  // not be built before listen has succeeded.
  ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
  const QString remote = QStringLiteral("http://127.0.0.1:%1/").arg(server.serverPort());
  const QByteArray png = ImageBytes("PNG", QSize(3, 2), Qt::yellow);
  // Holds two pictures: one on the server, which may not be fetched, and one embedded as base64,
  // which needs no fetching. The scripts sit in the head and in a paragraph, so both places are
  // covered.
  const QString html =
      QStringLiteral("<html><head><script>document.write('evil')</script><link rel=stylesheet href=\"") + remote +
      QStringLiteral(
          "s.css\"></head><body><h1>Kop</h1><p style=\"text-align:center\"><b>vet</b> <i>schuin</i> "
          "<a href=\"https://example.org\">link</a></p><ul><li>een</li><li>twee</li></ul>"
          "<table border=1><tr><td colspan=2>breed</td></tr><tr><td>a</td><td>b</td></tr></table>"
          "<p><img src=\"") +
      remote + QStringLiteral("remote.png\"><img src=\"data:image/png;base64,") + QString::fromLatin1(png.toBase64()) +
      QStringLiteral("\" width=30 height=20><script>alert(1)</script></p></body></html>");
  TRichDocument doc;
  ImportHtml(html, doc);
  // A request may be queued and start after ImportHtml returns, so the event loop gets a turn
  // before the server is asked. The wait of 200 ms below catches a connection that arrives a
  // little later.
  QCoreApplication::processEvents();
  EXPECT_FALSE(server.hasPendingConnections());
  EXPECT_FALSE(server.waitForNewConnection(200));
  const QString text = doc.Doc().toPlainText();
  EXPECT_FALSE(text.contains(QLatin1String("evil")));
  EXPECT_FALSE(text.contains(QLatin1String("alert")));
  EXPECT_EQ(FragmentWith(doc.Doc(), "vet").charFormat().fontWeight(), QFont::Bold);
  EXPECT_EQ(FragmentWith(doc.Doc(), "link").charFormat().anchorHref(), "https://example.org");
  // Asserted because the column span below is read through the table without a further test.
  ASSERT_NE(BlockWith(doc.Doc(), "een").textList(), nullptr);
  ASSERT_NE(FirstTable(doc.Doc()), nullptr);
  EXPECT_EQ(FirstTable(doc.Doc())->cellAt(0, 0).columnSpan(), 2);

  // Through RTF and back the features stay, and the embedded picture keeps its bytes.
  const QByteArray rtf = WriteRtf(doc);
  TRichDocument back;
  ASSERT_TRUE(ReadRtf(rtf, back));
  EXPECT_EQ(WriteRtf(back).toStdString(), rtf.toStdString());
  QList<QByteArray> pictures;
  for (const QTextFragment& f : Fragments(back.Doc()))
    if (f.charFormat().isImageFormat())
      pictures << back.PictureBytes(f.charFormat().toImageFormat().name());
  // Exactly one picture may be left, the embedded one with its original bytes; the remote one
  // leaves no empty picture behind.
  EXPECT_EQ(pictures, QList<QByteArray>{png});
  EXPECT_EQ(FirstTable(back.Doc())->cellAt(0, 0).columnSpan(), 2);
}

// Puts plain text, raw HTML, six kinds of link and a picture in one document, and compares the
// pieces of HTML each should give. A second call with a folder that does not exist tests the
// failure path.
TEST(RichText, ShopHtmlEscapesTextKeepsHtmlCodeAndWritesPictures) {
  QTemporaryDir dir;
  const QByteArray jpeg = ImageBytes("JPEG", QSize(10, 8), Qt::darkGreen);
  TRichDocument doc;
  QTextCursor c(&doc.Doc());
  c.insertText(QStringLiteral("a < b & \"c\" "));
  QTextCharFormat raw;
  // This property makes the text go out as it stands; without it the angle brackets and quotes
  // would be escaped as in the text before it.
  raw.setProperty(RichProp::HtmlCode, true);
  c.insertText(QStringLiteral("<iframe src=\"x\"></iframe>"), raw);
  // The space after each link is plain text, so neighbouring links stay separate elements.
  const auto link = [&](const QString& text, const QString& href) {
    QTextCharFormat f;
    f.setAnchor(true);
    f.setAnchorHref(href);
    c.insertText(text, f);
    c.insertText(QStringLiteral(" "), QTextCharFormat());
  };
  link(QStringLiteral("plain"), QStringLiteral("http://example.org/p"));
  link(QStringLiteral("secure"), QStringLiteral("https://example.org/s"));
  link(QStringLiteral("www"), QStringLiteral("www.example.org"));
  link(QStringLiteral("mail"), QStringLiteral("info@example.org"));
  link(QStringLiteral("shop"), QStringLiteral("https://example.org/@shop"));
  link(QStringLiteral("tag"), QStringLiteral("{link_article=5|Stoel}"));
  QTextImageFormat image;
  image.setName(doc.AddPicture(jpeg, tPictureKind::pkJpeg));
  // Sets the width alone, for the width attribute in the check of the picture tag.
  image.setWidth(20);
  c.insertImage(image);

  QString error;
  // Takes the folder that receives the picture files and, separately, the prefix for the addresses
  // in the HTML: the file lands directly in the folder, while the page refers to it as images/
  // plus its name.
  const QString html = WriteShopHtml(doc, dir.path(), QStringLiteral("images/"), &error);
  EXPECT_TRUE(error.isEmpty());
  EXPECT_TRUE(html.contains(QLatin1String("a &lt; b &amp; &quot;c&quot;"))) << html.toStdString();
  EXPECT_TRUE(html.contains(QLatin1String("<iframe src=\"x\"></iframe>")));
  // An http address gets the target attribute and an https one does not. The www address is
  // completed to http first and so gets it as well.
  EXPECT_TRUE(html.contains(QLatin1String("<a href=\"http://example.org/p\" target=_brblank>plain</a>")));
  EXPECT_TRUE(html.contains(QLatin1String("<a href=\"https://example.org/s\">secure</a>")));
  EXPECT_TRUE(html.contains(QLatin1String("<a href=\"http://www.example.org\" target=_brblank>www</a>")));
  EXPECT_TRUE(html.contains(QLatin1String("<a href=\"mailto:info@example.org\">mail</a>")));
  EXPECT_TRUE(html.contains(QLatin1String("<a href=\"https://example.org/@shop\">shop</a>")));
  EXPECT_TRUE(html.contains(QLatin1String("<a href=\"{link_article=5|Stoel}\">tag</a>")));
  // The writer chooses the file name, so the test takes it from the folder. One file is expected
  // for one picture.
  const QStringList files = QDir(dir.path()).entryList(QDir::Files);
  ASSERT_EQ(files.size(), 1);
  EXPECT_TRUE(html.contains(QLatin1String("<img src=\"images/") + files[0] + QLatin1String("\" width=\"20\"")));
  QFile written(QDir(dir.path()).filePath(files[0]));
  ASSERT_TRUE(written.open(QIODevice::ReadOnly));
  // The picture is stored with the bytes it came with, not compressed anew.
  EXPECT_EQ(written.readAll(), jpeg);

  // The first 12 characters are the opening text including its final space, here without HTML
  // escapes.
  EXPECT_EQ(PlainText(doc).left(12), QStringLiteral("a < b & \"c\" "));
  // In a QTextDocument an image occupies one such character, which has no meaning in plain text
  // and is left out.
  EXPECT_FALSE(PlainText(doc).contains(QChar::ObjectReplacementCharacter));

  // A folder that cannot take the picture is reported, the text still written.
  const QString html2 = WriteShopHtml(doc, dir.filePath(QStringLiteral("missing/folder")), QString(), &error);
  // The same variable was empty after the first call, so this message comes from the second.
  EXPECT_FALSE(error.isEmpty());
  EXPECT_TRUE(html2.contains(QLatin1String("secure")));
  // No tag is written for a picture that could not be stored, since it would refer to a file that
  // does not exist.
  EXPECT_FALSE(html2.contains(QLatin1String("<img")));
}

// Follows one file name through its states: missing, saved, overwritten with foreign bytes, and
// saved again. Each state must give its own load result, and the foreign bytes must not be lost.
TEST(RichText, TextFilesKeepTheirNamesAndAnUnreadableOneIsMovedAside) {
  QTemporaryDir dir;
  const QString file = dir.filePath(QStringLiteral("artikels_omschrijving_12.rvf"));
  TRichDocument doc;
  // A missing file has a result of its own, so a caller can tell a text not yet written from one
  // that cannot be read.
  EXPECT_EQ(LoadRichTextFile(file, doc), tRichFileLoad::rflMissing);
  QTextCursor(&doc.Doc()).insertText(QStringLiteral("Nieuwe tekst"));
  ASSERT_TRUE(SaveRichTextFile(doc, file));
  TRichDocument loaded;
  EXPECT_EQ(LoadRichTextFile(file, loaded), tRichFileLoad::rflLoaded);
  EXPECT_EQ(loaded.Doc().toPlainText(), "Nieuwe tekst");
  // The name keeps its .rvf ending, but the content is RTF from the first save on.
  EXPECT_TRUE(RichTextBestandNaarRtf(file).startsWith(QLatin1String("{\\rtf1")));

  // The former editor's binary format cannot be read: shown as such, and kept.
  const QByteArray former("-8 1 1\r\n\x00\x01binary", 16);
  {
    // The inner scope closes the file before it is loaded, so the bytes are on disk by then.
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(former);
  }
  EXPECT_EQ(LoadRichTextFile(file, loaded), tRichFileLoad::rflUnreadable);
  EXPECT_TRUE(RichTextBestandNaarRtf(file).isEmpty());
  // Saving over a file that cannot be read first moves the old one aside, under the same name with
  // .unreadable added; the original name is then free for the new text.
  ASSERT_TRUE(SaveRichTextFile(doc, file));
  QFile aside(file + QLatin1String(".unreadable"));
  ASSERT_TRUE(aside.open(QIODevice::ReadOnly));
  EXPECT_EQ(aside.readAll(), former);
  EXPECT_EQ(LoadRichTextFile(file, loaded), tRichFileLoad::rflLoaded);

  // A save into a missing folder fails and says so.
  QString error;
  // The save does not create missing folders; it returns false and fills the message.
  EXPECT_FALSE(SaveRichTextFile(doc, dir.filePath(QStringLiteral("no/such/dir/x.rvf")), &error));
  EXPECT_FALSE(error.isEmpty());
}

// Adds the basic styles to a sheet that has its defaults and one style of its own, then does so
// again. The first run must add them all, the second must change nothing.
TEST(RichText, BasicStylesAreAddedOnceAndOtherStylesStopBeingStandard) {
  TRichStyleSheet basis = DefaultRVStyle_Basis();
  TRichStyleSheet target = DefaultRVStyle1();
  rRichStyle own;
  own.name = QStringLiteral("Mijn stijl");
  target.textStyles << own;
  // Counted after the own style was added, so the expected size below is this number plus the
  // basic styles.
  const int before = static_cast<int>(target.textStyles.size());
  AddBasicStyles(basis, target);
  // The sum is right as long as no basic text style is in the target beforehand; a name shared
  // with the default sheet would make the result smaller.
  EXPECT_EQ(target.textStyles.size(), before + basis.textStyles.size());
  // A full copy, so the comparison after the second run covers every style and flag and not just
  // the number of styles.
  const TRichStyleSheet once = target;
  AddBasicStyles(basis, target);
  EXPECT_EQ(target, once) << "a second run adds nothing";
  // The standard flag ends up on the basic styles: the own style and "Heading" from the default
  // sheet lose it, while "HTML code" from the basic set has it.
  EXPECT_FALSE(target.textStyles[target.IndexOfText(QStringLiteral("Mijn stijl"))].standard);
  EXPECT_FALSE(target.textStyles[target.IndexOfText(QStringLiteral("Heading"))].standard);
  const rRichStyle& code = target.textStyles[target.IndexOfText(QStringLiteral("HTML code"))];
  EXPECT_TRUE(code.standard);
  EXPECT_TRUE(code.htmlCode);
  EXPECT_TRUE(code.protectedText);
  const rRichStyle& jump = DefaultRVStyle1().textStyles[DefaultRVStyle1().IndexOfText(QStringLiteral("Jump 1"))];
  EXPECT_EQ(jump.charFormat.underlineStyle(), QTextCharFormat::SingleUnderline);
  // The position counts as well as the name: "Left" must come first among the paragraph styles.
  EXPECT_EQ(DefaultRVStyle1().paraStyles.first().name, QStringLiteral("Left"));
}
