/*
 * Turns a rich document into HTML or plain text, fills one from HTML, and loads and saves it as an
 * RTF file. For HTML, a writer walks the document's root frame and sends each paragraph and table
 * to its own method; a table sends the content of its cells through the same walk again, so tables
 * may be nested. All those methods append to one output string and share one stack of open lists,
 * which has to be emptied wherever a list may not run on, such as at a cell's end. Plain text has
 * a similar but separate recursive walk.
 */
#include "platform/rtf/U_RichText.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextFrame>
#include <QTextList>
#include <QTextTable>

#include "platform/base/U_PlatformHooks.h"
#include "platform/rtf/U_RichDocument.h"
#include "platform/rtf/U_Rtf.h"

namespace brevanto {

// The document is emptied first, so nothing of its old content is left beside the imported text.
void ImportHtml(const QString& html, TRichDocument& doc) {
  doc.Clear();
  QString cleaned = html;
  // Qt would show a script's text; a shop text never wants it.
  static const QRegularExpression kScript(
      QStringLiteral("<script\\b[^>]*>.*?</script\\s*>"),
      QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
  // The match is lazy and its dot also takes line ends: a script of several lines goes whole,
  // while text between two scripts stays. A greedy match would remove everything from the first
  // opening tag to the last closing one.
  cleaned.remove(kScript);
  doc.Doc().setHtml(cleaned);
}

namespace {

// Works in one pass over the characters, so the ampersand of an entity just written is not escaped
// again: a<b & c becomes a&lt;b &amp; c. Both kinds of quote are replaced because the result is
// also put into attribute values.
QString Escape(const QString& text) {
  QString out;
  out.reserve(text.size() + 16);
  for (const QChar ch : text) {
    switch (ch.unicode()) {
      case u'<':
        out += QLatin1String("&lt;");
        break;
      case u'>':
        out += QLatin1String("&gt;");
        break;
      case u'&':
        out += QLatin1String("&amp;");
        break;
      case u'"':
        out += QLatin1String("&quot;");
        break;
      case u'\'':
        out += QLatin1String("&#39;");
        break;
      // Qt keeps a line break within a paragraph as U+2028; a browser needs a tag to break there.
      case 0x2028:
        out += QLatin1String("<br>");
        break;
      case 0x00A0:
        out += QLatin1String("&nbsp;");
        break;
      // Qt's placeholder for an object in the text, such as a picture, has no readable form of its
      // own and is dropped.
      case 0xFFFC:
        break;
      default:
        out += ch;
    }
  }
  return out;
}

// Six significant digits: 37.7952755 gives 37.7953px.
QString Px(double v) {
  return QString::number(v, 'g', 6) + QLatin1String("px");
}

// The alpha of a colour is lost here: QColor(0, 128, 0) gives #008000, whatever its opacity.
QString ColorText(const QColor& c) {
  return c.name(QColor::HexRgb);
}

// Writes one document as HTML. It keeps references to the document and the options, so both must
// live as long as the writer, and the document must not change meanwhile, as FOpenLists holds
// pointers to its lists. Output gathers in FOut, so a writer serves for one call of Write.
class THtmlWriter {
 public:
  THtmlWriter(const TRichDocument& doc, const QString& folder, const QString& prefix, const rShopHtmlOptions& options)
      : FRich(doc), FFolder(folder), FPrefix(prefix), FOptions(options) {}
  QString Write();
  // Empty as long as no picture failed to be written. A failure does not stop the walk, so with
  // several failures the last one stays here.
  QString FError;

 private:
  void Items(QTextFrame::iterator it, QTextFrame::iterator end);
  void Block(const QTextBlock& block);
  void Runs(const QTextBlock& block);
  void Table(QTextTable* table);
  void CloseLists(int keep);
  QString Picture(const QTextImageFormat& f);

  const TRichDocument& FRich;
  QString FFolder, FPrefix;
  const rShopHtmlOptions& FOptions;
  QString FOut;
  // The lists whose tags are open in FOut, outermost first. Block adds to it and CloseLists takes
  // from its end, so its order is the nesting order of the HTML.
  QList<QTextList*> FOpenLists;
};

// Gives only what the run sets itself: a property that is absent yields no CSS and the browser's
// own value holds. A run without any such format gives an empty string, which lets Runs leave out
// the span.
QString CharStyle(const QTextCharFormat& f) {
  QStringList css;
  // Only the first family is written. Apostrophes are taken out of its name because the name
  // itself stands between apostrophes.
  const QStringList families = f.fontFamilies().toStringList();
  if (f.hasProperty(QTextFormat::FontFamilies) && !families.isEmpty())
    css << QLatin1String("font-family:'") + QString(families.first()).remove(QLatin1Char('\'')) + QLatin1Char('\'');
  if (f.hasProperty(QTextFormat::FontPointSize))
    css << QLatin1String("font-size:") + QString::number(f.fontPointSize(), 'g', 6) + QLatin1String("pt");
  if (f.hasProperty(QTextFormat::FontWeight))
    css << (f.fontWeight() >= QFont::DemiBold ? QStringLiteral("font-weight:bold")
                                              : QStringLiteral("font-weight:normal"));
  if (f.hasProperty(QTextFormat::FontItalic))
    css << (f.fontItalic() ? QStringLiteral("font-style:italic") : QStringLiteral("font-style:normal"));
  // Underline and strike-out share one CSS property, so they are collected first and written
  // together, as in "underline line-through"; two separate declarations would let the second
  // replace the first. An explicit "none" is written only when the run sets an underline property
  // and neither line is drawn.
  QStringList decoration;
  if (f.underlineStyle() != QTextCharFormat::NoUnderline)
    decoration << QStringLiteral("underline");
  if (f.fontStrikeOut())
    decoration << QStringLiteral("line-through");
  if (!decoration.isEmpty())
    css << QLatin1String("text-decoration:") + decoration.join(QLatin1Char(' '));
  else if (f.hasProperty(QTextFormat::TextUnderlineStyle) || f.hasProperty(QTextFormat::FontUnderline))
    css << QStringLiteral("text-decoration:none");
  if (f.verticalAlignment() == QTextCharFormat::AlignSuperScript)
    css << QStringLiteral("vertical-align:super");
  else if (f.verticalAlignment() == QTextCharFormat::AlignSubScript)
    css << QStringLiteral("vertical-align:sub");
  if (f.hasProperty(QTextFormat::ForegroundBrush) && f.foreground().style() != Qt::NoBrush)
    css << QLatin1String("color:") + ColorText(f.foreground().color());
  if (f.hasProperty(QTextFormat::BackgroundBrush) && f.background().style() != Qt::NoBrush)
    css << QLatin1String("background-color:") + ColorText(f.background().color());
  return css.join(QLatin1Char(';'));
}

// What CSS has no property for travels in data attributes, as in the RTF.
QString ExtraAttributes(const QTextCharFormat& f) {
  QString out;
  if (f.hasProperty(RichProp::TextStyleName))
    out += QLatin1String(" data-br-style=\"") + Escape(f.stringProperty(RichProp::TextStyleName)) + QLatin1Char('"');
  if (f.hasProperty(RichProp::LinkHoverColor))
    out += QLatin1String(" data-br-hover-color=\"") + ColorText(f.colorProperty(RichProp::LinkHoverColor)) +
           QLatin1Char('"');
  if (f.hasProperty(RichProp::LinkHoverBack))
    out += QLatin1String(" data-br-hover-background=\"") + ColorText(f.colorProperty(RichProp::LinkHoverBack)) +
           QLatin1Char('"');
  if (f.hasProperty(RichProp::LinkUnderlineMode)) {
    // The order of these words is the meaning of the stored number. The bound keeps the index
    // inside the table: a stored 7 reads as 2, "hover", and a negative number as 0, "always".
    static const char* const kModes[] = {"always", "never", "hover"};
    out += QLatin1String(" data-br-underline=\"") +
           QLatin1String(kModes[qBound(0, f.intProperty(RichProp::LinkUnderlineMode), 2)]) + QLatin1Char('"');
  }
  if (f.boolProperty(RichProp::Protected))
    out += QLatin1String(" data-br-protected=\"1\"");
  return out;
}

QString BlockStyle(const QTextBlockFormat& f) {
  QStringList css;
  if (f.hasProperty(QTextFormat::BlockAlignment)) {
    // The mask takes off the vertical bits. An alignment without a centre, justify or right bit
    // ends as "left".
    const Qt::Alignment a = f.alignment() & Qt::AlignHorizontal_Mask;
    css << QLatin1String("text-align:") + QLatin1String(a & Qt::AlignHCenter   ? "center"
                                                        : a & Qt::AlignJustify ? "justify"
                                                        : a & Qt::AlignRight   ? "right"
                                                                               : "left");
  }
  if (f.hasProperty(QTextFormat::BlockLeftMargin))
    css << QLatin1String("margin-left:") + Px(f.leftMargin());
  if (f.hasProperty(QTextFormat::BlockRightMargin))
    css << QLatin1String("margin-right:") + Px(f.rightMargin());
  if (f.hasProperty(QTextFormat::BlockTopMargin))
    css << QLatin1String("margin-top:") + Px(f.topMargin());
  if (f.hasProperty(QTextFormat::BlockBottomMargin))
    css << QLatin1String("margin-bottom:") + Px(f.bottomMargin());
  if (f.hasProperty(QTextFormat::TextIndent))
    css << QLatin1String("text-indent:") + Px(f.textIndent());
  // Only a proportional height is carried over, as a percentage: 150 becomes line-height:150%.
  // Other kinds of line height give no CSS.
  if (f.lineHeightType() == QTextBlockFormat::ProportionalHeight)
    css << QLatin1String("line-height:") + QString::number(f.lineHeight(), 'g', 6) + QLatin1Char('%');
  // The policy is a set of bits, so the break before is tested with a mask; a paragraph may ask
  // for a break after as well.
  if (f.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore)
    css << QStringLiteral("page-break-before:always");
  return css.join(QLatin1Char(';'));
}

// Stores the picture in the folder and returns its img tag, or an empty string when there are no
// bytes, the kind is not known or not shown by browsers, or the file cannot be written. The
// paragraph then goes on without the picture.
QString THtmlWriter::Picture(const QTextImageFormat& f) {
  const QByteArray bytes = FRich.PictureBytes(f.name());
  tPictureKind kind;
  if (bytes.isEmpty() || !PictureKindOfBytes(bytes, kind))
    return {};
  if (kind != tPictureKind::pkPng && kind != tPictureKind::pkJpeg)
    return {};  // a browser shows no Windows metafile
  // The name comes from the content: the first 20 hex digits of the SHA-1, so 10 of its 20 bytes.
  // The same picture used twice, or in two documents with the same prefix, thus shares one file,
  // and a changed picture gets a new name.
  const QString fileName =
      FOptions.pictureFilePrefix +
      QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex().left(20)) +
      (kind == tPictureKind::pkPng ? QLatin1String(".png") : QLatin1String(".jpg"));
  const QString path = QDir(FFolder).filePath(fileName);
  // An existing file is taken to hold these bytes, since its name depends on them. That is why
  // QSaveFile matters here: a half-written file under the final name would be taken for complete
  // at each later export.
  if (!QFileInfo::exists(path)) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
      FError = path + QLatin1String(": ") + file.errorString();
      return {};
    }
  }
  QString img = QLatin1String("<img src=\"") + Escape(FPrefix + fileName) + QLatin1Char('"');
  const QSize pixels = PictureSizeOfBytes(bytes, kind);
  // A size set in the document goes before the picture's own size in pixels. A side that is zero
  // or negative gets no attribute, which leaves it to the browser.
  const double w = f.hasProperty(QTextFormat::ImageWidth) ? f.width() : pixels.width();
  const double h = f.hasProperty(QTextFormat::ImageHeight) ? f.height() : pixels.height();
  if (w > 0)
    img += QLatin1String(" width=\"") + QString::number(qRound(w)) + QLatin1Char('"');
  if (h > 0)
    img += QLatin1String(" height=\"") + QString::number(qRound(h)) + QLatin1Char('"');
  return img + QLatin1String(" alt=\"\">");
}

// Writes the fragments of one paragraph. Qt starts a new fragment wherever the format changes, so
// a link that is partly bold comes in several pieces; the open tag is kept over them as long as
// the address stays the same.
void THtmlWriter::Runs(const QTextBlock& block) {
  QString openHref;
  bool linkOpen = false;
  for (auto it = block.begin(); !it.atEnd(); ++it) {
    const QTextFragment frag = it.fragment();
    const QTextCharFormat f = frag.charFormat();
    // An anchor without an address counts as no link: it closes an open one and opens none.
    const QString href = f.isAnchor() ? f.anchorHref() : QString();
    if (linkOpen && href != openHref) {
      FOut += QLatin1String("</a>");
      linkOpen = false;
    }
    if (!href.isEmpty() && !linkOpen) {
      // The link comparison uses the address as stored, not this exported form, so openHref must
      // be set from href.
      QString target = ExportLinkTarget(href);
      // Plain web links open in one shared browser window of the shop.
      bool newWindow = target.size() > 7 && (target.startsWith(QLatin1String("HTTP://"), Qt::CaseInsensitive) ||
                                             target.startsWith(QLatin1String("HTTP:\\\\"), Qt::CaseInsensitive));
      // The hook gets the stored address, and its answer replaces the exported target altogether.
      if (FOptions.linkTarget)
        target = FOptions.linkTarget(href, newWindow);
      FOut += QLatin1String("<a href=\"") + Escape(target) + QLatin1Char('"');
      if (newWindow)
        FOut += QLatin1String(" target=_brblank");
      FOut += ExtraAttributes(f) + QLatin1Char('>');
      linkOpen = true;
      openHref = href;
    }
    if (f.isImageFormat()) {
      FOut += Picture(f.toImageFormat());
      continue;
    }
    if (f.boolProperty(RichProp::HtmlCode)) {
      // The user's own HTML goes out as written.
      QString raw = frag.text();
      // A line break in the user's HTML becomes an ordinary newline; a br tag added here could
      // land in the middle of one of the user's own tags.
      raw.replace(QChar(0x2028), QLatin1Char('\n'));
      FOut += raw;
      continue;
    }
    const QString css = CharStyle(f);
    // Inside a link the extra attributes already stand on the a tag, taken from the fragment that
    // opened it, so the spans within leave them out.
    const QString extra = linkOpen ? QString() : ExtraAttributes(f);
    if (css.isEmpty() && extra.isEmpty())
      FOut += Escape(frag.text());
    else
      FOut += QLatin1String("<span") +
              (css.isEmpty() ? QString() : QLatin1String(" style=\"") + css + QLatin1Char('"')) + extra +
              QLatin1Char('>') + Escape(frag.text()) + QLatin1String("</span>");
  }
  if (linkOpen)
    FOut += QLatin1String("</a>");
}

// Closes lists from the innermost outward until keep are left: with three open, a keep of 1 closes
// two, and 0 closes them all.
void THtmlWriter::CloseLists(int keep) {
  while (FOpenLists.size() > keep) {
    QTextList* l = FOpenLists.takeLast();
    const QTextListFormat::Style s = l->format().style();
    const bool bullets =
        s == QTextListFormat::ListDisc || s == QTextListFormat::ListCircle || s == QTextListFormat::ListSquare;
    FOut += bullets ? QLatin1String("</ul>\n") : QLatin1String("</ol>\n");
  }
}

// Writes one paragraph, after bringing the open lists in line with it. Text outside lists closes
// them all; a paragraph of a list already open closes only the lists inside that one; a new list
// first closes those of its own indent or deeper. With indents 1 and 2 open, a new list of indent
// 2 replaces the second, and one of indent 3 opens within both.
void THtmlWriter::Block(const QTextBlock& block) {
  QTextList* list = block.textList();
  if (!list) {
    CloseLists(0);
  } else if (!FOpenLists.contains(list)) {
    // Deeper lists open inside the shallower ones still open.
    while (!FOpenLists.isEmpty() && FOpenLists.last()->format().indent() >= list->format().indent())
      CloseLists(FOpenLists.size() - 1);
    const QTextListFormat lf = list->format();
    // The numbered entries lack their closing bracket so that a start number can still be added: a
    // list starting at 5 becomes <ol type="1" start="5">. The bullet entries are complete, and a
    // style not in the table opens as a disc list.
    static const QHash<int, QString> kTypes = {
        {QTextListFormat::ListDisc, QStringLiteral("<ul style=\"list-style-type:disc\">")},
        {QTextListFormat::ListCircle, QStringLiteral("<ul style=\"list-style-type:circle\">")},
        {QTextListFormat::ListSquare, QStringLiteral("<ul style=\"list-style-type:square\">")},
        {QTextListFormat::ListDecimal, QStringLiteral("<ol type=\"1\"")},
        {QTextListFormat::ListLowerAlpha, QStringLiteral("<ol type=\"a\"")},
        {QTextListFormat::ListUpperAlpha, QStringLiteral("<ol type=\"A\"")},
        {QTextListFormat::ListLowerRoman, QStringLiteral("<ol type=\"i\"")},
        {QTextListFormat::ListUpperRoman, QStringLiteral("<ol type=\"I\"")},
    };
    QString open = kTypes.value(lf.style(), kTypes.value(QTextListFormat::ListDisc));
    if (open.startsWith(QLatin1String("<ol")))
      open += (ListStartOf(lf) != 1 ? QLatin1String(" start=\"") + QString::number(ListStartOf(lf)) + QLatin1Char('"')
                                    : QString()) +
              QLatin1Char('>');
    FOut += open + QLatin1Char('\n');
    FOpenLists << list;
  } else {
    CloseLists(static_cast<int>(FOpenLists.indexOf(list)) + 1);
  }
  const QTextBlockFormat bf = block.blockFormat();
  const QString tag = list ? QStringLiteral("li") : QStringLiteral("p");
  FOut += QLatin1Char('<') + tag;
  const QString css = BlockStyle(bf);
  if (!css.isEmpty())
    FOut += QLatin1String(" style=\"") + css + QLatin1Char('"');
  if (bf.hasProperty(RichProp::ParaStyleName))
    FOut += QLatin1String(" data-br-style=\"") + Escape(bf.stringProperty(RichProp::ParaStyleName)) + QLatin1Char('"');
  FOut += QLatin1Char('>');
  // A block's length counts its paragraph separator, so 1 means empty. The br gives such a
  // paragraph a line of height, which a browser would otherwise not show.
  if (block.length() <= 1)
    FOut += QLatin1String("<br>");
  else
    Runs(block);
  FOut += QLatin1String("</") + tag + QLatin1String(">\n");
}

// Gives one side's border, or an empty string when its width is not set or not above zero. A style
// that is not set reads as 0 and so comes out solid, and a missing brush gives black: a width of
// 1.5, dashed and without brush, gives border-top:1.5px dashed #000000.
QString BorderCss(const QTextTableCellFormat& f, QTextFormat::Property width, QTextFormat::Property style,
                  QTextFormat::Property brush, const char* side) {
  if (!f.hasProperty(width) || f.doubleProperty(width) <= 0)
    return {};
  QString s = QLatin1String("border-") + QLatin1String(side) + QLatin1Char(':') + Px(f.doubleProperty(width));
  switch (static_cast<QTextFrameFormat::BorderStyle>(f.intProperty(style))) {
    case QTextFrameFormat::BorderStyle_Dotted:
      s += QLatin1String(" dotted");
      break;
    case QTextFrameFormat::BorderStyle_Dashed:
      s += QLatin1String(" dashed");
      break;
    case QTextFrameFormat::BorderStyle_Double:
      s += QLatin1String(" double");
      break;
    default:
      s += QLatin1String(" solid");
      break;
  }
  const QBrush b = f.brushProperty(brush);
  s += QLatin1Char(' ') + (b.style() != Qt::NoBrush ? ColorText(b.color()) : QStringLiteral("#000000"));
  return s;
}

void THtmlWriter::Table(QTextTable* table) {
  // Lists around the table end before it. The cells therefore start with an empty stack, and what
  // they close belongs to themselves.
  CloseLists(0);
  const QTextTableFormat tf = table->format();
  FOut += QLatin1String("<table style=\"border-collapse:collapse");
  if (tf.alignment() & Qt::AlignHCenter)
    FOut += QLatin1String(";margin-left:auto;margin-right:auto");
  FOut += QLatin1String("\">\n");
  const QList<QTextLength> widths = tf.columnWidthConstraints();
  if (!widths.isEmpty()) {
    FOut += QLatin1String("<colgroup>");
    // Each column gets its col tag even when it has no fixed or percentage width, because the tags
    // are matched to columns by position.
    for (const QTextLength& w : widths) {
      FOut += QLatin1String("<col");
      if (w.type() == QTextLength::FixedLength)
        FOut += QLatin1String(" style=\"width:") + Px(w.rawValue()) + QLatin1String("\"");
      else if (w.type() == QTextLength::PercentageLength)
        FOut += QLatin1String(" style=\"width:") + QString::number(w.rawValue(), 'g', 6) + QLatin1String("%\"");
      FOut += QLatin1Char('>');
    }
    FOut += QLatin1String("</colgroup>\n");
  }
  for (int r = 0; r < table->rows(); ++r) {
    FOut += QLatin1String("<tr>");
    for (int c = 0; c < table->columns();) {
      // For a place covered by a span, cellAt returns the spanning cell. A cell from row 0 that is
      // two rows high and two columns wide turns up again in row 1 with row() still 0: nothing is
      // written and c moves on by 2. Writing it again would push the rest of the row aside.
      const QTextTableCell cell = table->cellAt(r, c);
      const int span = qMax(1, cell.columnSpan());
      if (cell.row() != r) {
        c += span;
        continue;
      }
      const QTextTableCellFormat f = cell.format().toTableCellFormat();
      QStringList css;
      for (const QString& b : {BorderCss(f, QTextFormat::TableCellTopBorder, QTextFormat::TableCellTopBorderStyle,
                                         QTextFormat::TableCellTopBorderBrush, "top"),
                               BorderCss(f, QTextFormat::TableCellLeftBorder, QTextFormat::TableCellLeftBorderStyle,
                                         QTextFormat::TableCellLeftBorderBrush, "left"),
                               BorderCss(f, QTextFormat::TableCellBottomBorder, QTextFormat::TableCellBottomBorderStyle,
                                         QTextFormat::TableCellBottomBorderBrush, "bottom"),
                               BorderCss(f, QTextFormat::TableCellRightBorder, QTextFormat::TableCellRightBorderStyle,
                                         QTextFormat::TableCellRightBorderBrush, "right")})
        if (!b.isEmpty())
          css << b;
      // The top border stands for all sides in this test: a cell that sets it, even to zero width,
      // does not get the table's border.
      if (tf.border() > 0 && !f.hasProperty(QTextFormat::TableCellTopBorder))
        css << QLatin1String("border:") + Px(tf.border()) + QLatin1String(" solid ") +
                   (tf.borderBrush().style() != Qt::NoBrush ? ColorText(tf.borderBrush().color())
                                                            : QStringLiteral("#000000"));
      const struct {
        QTextFormat::Property p;
        const char* name;
      } pads[] = {{QTextFormat::TableCellTopPadding, "padding-top"},
                  {QTextFormat::TableCellLeftPadding, "padding-left"},
                  {QTextFormat::TableCellBottomPadding, "padding-bottom"},
                  {QTextFormat::TableCellRightPadding, "padding-right"}};
      for (const auto& p : pads)
        if (f.hasProperty(p.p))
          css << QLatin1String(p.name) + QLatin1Char(':') + Px(f.doubleProperty(p.p));
      if (f.background().style() != Qt::NoBrush)
        css << QLatin1String("background-color:") + ColorText(f.background().color());
      if (f.hasProperty(QTextFormat::TextVerticalAlignment))
        css << QLatin1String("vertical-align:") +
                   QLatin1String(f.verticalAlignment() == QTextCharFormat::AlignMiddle   ? "middle"
                                 : f.verticalAlignment() == QTextCharFormat::AlignBottom ? "bottom"
                                                                                         : "top");
      FOut += QLatin1String("<td");
      if (cell.columnSpan() > 1)
        FOut += QLatin1String(" colspan=\"") + QString::number(cell.columnSpan()) + QLatin1Char('"');
      if (cell.rowSpan() > 1)
        FOut += QLatin1String(" rowspan=\"") + QString::number(cell.rowSpan()) + QLatin1Char('"');
      if (!css.isEmpty())
        FOut += QLatin1String(" style=\"") + css.join(QLatin1Char(';')) + QLatin1Char('"');
      FOut += QLatin1Char('>');
      Items(cell.begin(), cell.end());
      // A list at the end of the cell must be closed before the td tag, or its end tag would fall
      // in a later cell.
      CloseLists(0);
      FOut += QLatin1String("</td>");
      c += span;
    }
    FOut += QLatin1String("</tr>\n");
  }
  FOut += QLatin1String("</table>\n");
}

// Walks the direct children of a frame or cell. Write enters with the root frame and Table with
// each cell; child frames other than tables produce nothing.
void THtmlWriter::Items(QTextFrame::iterator it, QTextFrame::iterator end) {
  for (; it != end; ++it) {
    if (QTextFrame* child = it.currentFrame()) {
      if (auto* table = qobject_cast<QTextTable*>(child))
        Table(table);
    } else {
      Block(it.currentBlock());
    }
  }
}

QString THtmlWriter::Write() {
  QTextFrame* root = FRich.Doc().rootFrame();
  Items(root->begin(), root->end());
  // A document may end in a list, and no later paragraph would close it.
  CloseLists(0);
  return FOut;
}

// Writes one line for each paragraph and table row, with tabs between columns. A table of two by
// two becomes "a", tab, "b", newline, "c", tab, "d". The newline comes before each item but the
// first, so the text does not end in an extra one.
void PlainItems(QTextFrame::iterator it, QTextFrame::iterator end, QString& out) {
  bool first = true;
  for (; it != end; ++it) {
    if (!first)
      out += QLatin1Char('\n');
    first = false;
    if (QTextFrame* child = it.currentFrame()) {
      auto* table = qobject_cast<QTextTable*>(child);
      if (!table)
        continue;
      for (int r = 0; r < table->rows(); ++r) {
        if (r > 0)
          out += QLatin1Char('\n');
        for (int c = 0; c < table->columns();) {
          const QTextTableCell cell = table->cellAt(r, c);
          if (c > 0)
            out += QLatin1Char('\t');
          // A cell reaching down from a higher row gives its text only in its first row; below
          // that the tab alone keeps the next columns in place. A cell's own line ends become
          // spaces, as they would break the row.
          if (cell.row() == r) {
            QString inner;
            PlainItems(cell.begin(), cell.end(), inner);
            out += inner.replace(QLatin1Char('\n'), QLatin1Char(' '));
          }
          c += qMax(1, cell.columnSpan());
        }
      }
      continue;
    }
    QString text = it.currentBlock().text();
    text.replace(QChar(0x2028), QLatin1Char('\n'));
    text.replace(QChar(0x00A0), QLatin1Char(' '));
    text.remove(QChar::ObjectReplacementCharacter);
    out += text;
  }
}

}  // namespace

QString WriteShopHtml(const TRichDocument& doc, const QString& pictureFolder, const QString& pictureSrcPrefix,
                      QString* error) {
  return WriteShopHtml(doc, pictureFolder, pictureSrcPrefix, rShopHtmlOptions{}, error);
}

QString WriteShopHtml(const TRichDocument& doc, const QString& pictureFolder, const QString& pictureSrcPrefix,
                      const rShopHtmlOptions& options, QString* error) {
  // The writer refers to doc and options, and both outlive it here, including the temporary
  // options of the shorter overload, which last until that call returns.
  THtmlWriter writer(doc, pictureFolder, pictureSrcPrefix, options);
  QString html = writer.Write();
  // HTML is returned even when a picture failed, so a caller has to look at *error to know; on
  // success it is set to an empty string.
  if (error)
    *error = writer.FError;
  // The page names UTF-8 as its encoding, so the returned string must be stored as UTF-8. The body
  // is already HTML and goes in as it is; only the title is escaped.
  if (options.page)
    html = QLatin1String("<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>") +
           Escape(options.pageTitle) + QLatin1String("</title>\n</head>\n<body style=\"background-color:#ffffff\">\n") +
           html + QLatin1String("</body>\n</html>\n");
  return html;
}

QString PlainText(const TRichDocument& doc) {
  QString out;
  QTextFrame* root = doc.Doc().rootFrame();
  PlainItems(root->begin(), root->end(), out);
  return out;
}

// A missing file and one that cannot be opened or read as RTF give different results, so a caller
// can treat a text not yet written as no error. In the first two cases the document is left empty.
tRichFileLoad LoadRichTextFile(const QString& fileName, TRichDocument& doc) {
  doc.Clear();
  QFile file(fileName);
  if (!file.exists())
    return tRichFileLoad::rflMissing;
  if (!file.open(QIODevice::ReadOnly))
    return tRichFileLoad::rflUnreadable;
  const QByteArray bytes = file.readAll();
  // A file that is empty or holds only white space counts as an empty text, not as broken RTF.
  if (bytes.trimmed().isEmpty())
    return tRichFileLoad::rflLoaded;
  return ReadRtf(bytes, doc) ? tRichFileLoad::rflLoaded : tRichFileLoad::rflUnreadable;
}

bool SaveRichTextFile(const TRichDocument& doc, const QString& fileName, QString* error) {
  QFile existing(fileName);
  if (existing.exists() && existing.open(QIODevice::ReadOnly)) {
    // The first 4096 bytes are enough to tell the kind of file. A blank or RTF file is simply
    // replaced by the save below.
    const QByteArray head = existing.read(4096);
    // Closed before the rename, since Windows does not rename a file that is held open this way.
    existing.close();
    if (!head.trimmed().isEmpty() && !LooksLikeRtf(head)) {
      // A text of the former editor: kept beside the new one, never overwritten.
      QString aside = fileName + QLatin1String(".unreadable");
      // Looks for a free name: first .unreadable, then .unreadable2, .unreadable3 and so on, so
      // that texts set aside earlier stay.
      for (int n = 2; QFileInfo::exists(aside); ++n)
        aside = fileName + QLatin1String(".unreadable") + QString::number(n);
      // When the old text cannot be moved, the save stops here, because going on would replace it.
      if (!QFile::rename(fileName, aside)) {
        if (error)
          *error = fileName + QLatin1String(": cannot be moved aside");
        return false;
      }
      PlatformLogLine(1,
                      QStringLiteral("Unreadable text file moved aside: ") + fileName + QLatin1String(" -> ") + aside);
    }
  }
  QSaveFile file(fileName);
  const QByteArray rtf = WriteRtf(doc);
  // QSaveFile writes beside the target and puts the file in place only at commit. A failed open, a
  // short write or a failed commit therefore leaves what stood under that name.
  if (!file.open(QIODevice::WriteOnly) || file.write(rtf) != rtf.size() || !file.commit()) {
    if (error)
      *error = fileName + QLatin1String(": ") + file.errorString();
    return false;
  }
  return true;
}

}  // namespace brevanto
