// Writes a formatted text as RTF. Every property is written in one fixed
// order and only when the document sets it, so that what the reader makes of
// it is written again unchanged.

#include <algorithm>
#include <functional>

#include <QHash>
#include <QImage>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextFrame>
#include <QTextList>
#include <QTextTable>

#include "platform/rtf/U_RichDocument.h"
#include "platform/rtf/U_Rtf.h"

namespace brevanto {
namespace {

// Rounds to the nearest whole twip. Sums are better made in document units and converted once, as
// ParaProps does for the left indent, than added up from rounded parts.
int Twips(double units) {
  return qRound(units * kTwipsPerUnit);
}

// The number ends directly after its last digit, so another control word may follow at once, but
// plain text needs a space first or its digits would join the number.
QByteArray Word(const char* name, int value) {
  return QByteArray(name) + QByteArray::number(value);
}

// Text as RTF: 7-bit characters as they are, the rest as \u with "?" for
// readers that do not know it.
QByteArray EscapeText(QStringView text) {
  QByteArray out;
  out.reserve(text.size() + 8);
  for (const QChar ch : text) {
    const char16_t u = ch.unicode();
    switch (u) {
      case u'\\':
        out += "\\\\";
        continue;
      case u'{':
        out += "\\{";
        continue;
      case u'}':
        out += "\\}";
        continue;
      case u'\t':
        out += "\\tab ";
        continue;
      // Qt keeps a line break inside a paragraph as U+2028. The space after \line, as after \tab,
      // ends the control word and is not text.
      case 0x2028:
        out += "\\line ";
        continue;
      case 0x00A0:
        out += "\\~";
        continue;
      case 0x00AD:
        out += "\\-";
        continue;
      default:
        break;
    }
    // Tabs were handled above. The other control characters are dropped, since a raw line feed or
    // the like would not be read as text.
    if (u < 0x20)
      continue;
    if (u < 0x80)
      out += static_cast<char>(u);
    else
      out += "\\u" + QByteArray::number(static_cast<short>(u)) + '?';
  }
  return out;
}

// A space ends a control word; after a group it would be text.
QByteArray Delimiter(const QByteArray& before) {
  // Used with the result of Extras in the style sheet. If that is empty, the entry ends in a
  // control word such as \s1 and the style name needs a space before it; after the closing brace
  // of a group, the space would become part of the name.
  return before.endsWith('}') ? QByteArray() : QByteArray(" ");
}

// Holds the state of one export. Fonts and colours get their numbers when a property first uses
// them, while styles, headers and body are turned into text; Write puts the finished tables in
// front of that text afterwards. List numbers are different: they have to be given out before the
// first paragraph is written, because ParaProps only looks them up. The body text gathers in FOut,
// while the methods that return a QByteArray leave it to their caller to place the result.
class TRtfWriter {
 public:
  // Both references point into the caller's document, which must outlive the writer. Pictures come
  // from the main document until a header is written.
  explicit TRtfWriter(const TRichDocument& doc) : FRich(doc), FDoc(doc.Doc()), FPictures(&doc) {}
  QByteArray Write();

 private:
  int FontIndex(const QString& family);
  int ColorIndex(const QColor& color);
  QByteArray CharProps(const QTextCharFormat& f, bool inStyle = false);
  QByteArray ParaProps(const QTextBlockFormat& f, const QTextBlock* block);
  QByteArray Extras(const QTextCharFormat& f, const rRichStyle* style);
  void WriteFrameItems(QTextFrame::iterator it, QTextFrame::iterator end, int depth, bool inCell,
                       bool closeLast = false);
  QByteArray PageSetup();
  QByteArray HeadersAndFooters();
  void WriteBlock(const QTextBlock& block, int depth, const char* ending);
  void WriteRuns(const QTextBlock& block);
  void WritePicture(const QTextImageFormat& f);
  void WriteTable(QTextTable* table, int depth);
  QByteArray RowDefinition(QTextTable* table, int row);
  QByteArray StyleSheet();
  QByteArray ListTables();

  const TRichDocument& FRich;
  const QTextDocument& FDoc;
  // The document whose pictures the text being written uses (a header's own).
  const TRichDocument* FPictures;
  // The position in this list is the number after \f, so entries may be appended but not reordered
  // or removed once used.
  QStringList FFonts;
  // Position plus one is the number after \cf and the other colour words; see ColorIndex.
  QList<QColor> FColors;
  // Maps a list to its number for \ls, counted from 1. FListOrder holds the same lists in that
  // order, so that list number n is at position n - 1.
  QHash<QTextList*, int> FLists;
  QList<QTextList*> FListOrder;
  // The methods that write blocks, runs, pictures and tables append here. HeadersAndFooters
  // borrows it and puts the earlier content back.
  QByteArray FOut;
};

// Returns the font's number and adds the family on first use. The call changes FFonts, so the font
// table may be written only after the last one.
int TRtfWriter::FontIndex(const QString& family) {
  int i = FFonts.indexOf(family);
  if (i < 0) {
    FFonts << family;
    i = FFonts.size() - 1;
  }
  return i;
}

// Returns the colour's number and adds it on first use. The colour is rebuilt from its red, green
// and blue parts first, so that equal colours given in different colour models, or differing only
// in alpha, share one entry.
int TRtfWriter::ColorIndex(const QColor& color) {
  const QColor c = color.toRgb();
  const QColor opaque(c.red(), c.green(), c.blue());
  int i = FColors.indexOf(opaque);
  if (i < 0) {
    FColors << opaque;
    i = FColors.size() - 1;
  }
  return i + 1;  // entry 0 is the automatic colour
}

// Only the first family of the list is written. An empty result makes CharProps leave out \f, so
// that the text keeps the font of its style or the default one.
QString FamilyOf(const QTextCharFormat& f) {
  const QStringList families = f.fontFamilies().toStringList();
  return families.isEmpty() ? QString() : families.first();
}

// Builds the character words for a run or for a style entry. With inStyle set, the reference to a
// text style is left out, because the entry itself carries the \cs number. Fonts and colours are
// entered in their tables on the way.
QByteArray TRtfWriter::CharProps(const QTextCharFormat& f, bool inStyle) {
  QByteArray p;
  if (!inStyle && f.hasProperty(RichProp::TextStyleName)) {
    // Text styles are numbered after the paragraph styles, as in StyleSheet: with 3 paragraph
    // styles, the first text style is \cs4. A name that the style sheet does not have writes no
    // reference.
    const int s = FRich.Styles().IndexOfText(f.stringProperty(RichProp::TextStyleName));
    if (s >= 0)
      p += Word("\\cs", FRich.Styles().paraStyles.size() + 1 + s);
  }
  if (f.hasProperty(QTextFormat::FontFamilies) && !FamilyOf(f).isEmpty())
    p += Word("\\f", FontIndex(FamilyOf(f)));
  // RTF counts font sizes in half points, so 10.5 pt becomes \fs21.
  if (f.hasProperty(QTextFormat::FontPointSize))
    p += Word("\\fs", qRound(f.fontPointSize() * 2));
  // A weight set below DemiBold writes \b0 instead of nothing, because the run may have to switch
  // off the bold of its style. Italic and strikeout work the same way.
  if (f.hasProperty(QTextFormat::FontWeight))
    p += f.fontWeight() >= QFont::DemiBold ? "\\b" : "\\b0";
  if (f.hasProperty(QTextFormat::FontItalic))
    p += f.fontItalic() ? "\\i" : "\\i0";
  if (f.hasProperty(QTextFormat::TextUnderlineStyle) || f.hasProperty(QTextFormat::FontUnderline)) {
    switch (f.underlineStyle()) {
      case QTextCharFormat::NoUnderline:
        p += "\\ulnone";
        break;
      case QTextCharFormat::DashUnderline:
        p += "\\uldash";
        break;
      case QTextCharFormat::DotLine:
        p += "\\uld";
        break;
      case QTextCharFormat::WaveUnderline:
        p += "\\ulwave";
        break;
      // The line kinds without a case of their own, such as dash-dot, become a plain underline.
      default:
        p += "\\ul";
        break;
    }
  }
  if (f.hasProperty(QTextFormat::FontStrikeOut))
    p += f.fontStrikeOut() ? "\\strike" : "\\strike0";
  if (f.hasProperty(QTextFormat::TextVerticalAlignment)) {
    switch (f.verticalAlignment()) {
      case QTextCharFormat::AlignSuperScript:
        p += "\\super";
        break;
      case QTextCharFormat::AlignSubScript:
        p += "\\sub";
        break;
      default:
        p += "\\nosupersub";
        break;
    }
  }
  // A brush can be set and still be Qt::NoBrush; it then has no colour to enter in the table, and
  // no word is written.
  if (f.hasProperty(QTextFormat::ForegroundBrush) && f.foreground().style() != Qt::NoBrush)
    p += Word("\\cf", ColorIndex(f.foreground().color()));
  if (f.hasProperty(QTextFormat::BackgroundBrush) && f.background().style() != Qt::NoBrush)
    p += Word("\\chcbpat", ColorIndex(f.background().color()));
  return p;
}

// What RTF has no words for, in a destination other readers skip.
QByteArray TRtfWriter::Extras(const QTextCharFormat& f, const rRichStyle* style) {
  QByteArray p;
  // With a style given, the values come from its own fields and f is not looked at; StyleSheet
  // passes an empty format. For a run, style is null and the values come from the format's
  // properties.
  if (style) {
    if (!style->standard)
      p += "\\brstd0";
    if (style->htmlCode)
      p += "\\brhtml";
    if (style->protectedText)
      p += "\\brprot";
    if (style->hoverColor.isValid())
      p += Word("\\brhovercf", ColorIndex(style->hoverColor));
    if (style->hoverBack.isValid())
      p += Word("\\brhovercb", ColorIndex(style->hoverBack));
    // For a style, luAlways counts as the default and is left out. A run below writes the mode
    // whenever the property is set, even when it is luAlways.
    if (style->underline != tLinkUnderline::luAlways)
      p += Word("\\brulmode", static_cast<int>(style->underline));
  } else {
    if (f.boolProperty(RichProp::HtmlCode))
      p += "\\brhtml";
    if (f.boolProperty(RichProp::Protected))
      p += "\\brprot";
    if (f.hasProperty(RichProp::LinkHoverColor))
      p += Word("\\brhovercf", ColorIndex(f.colorProperty(RichProp::LinkHoverColor)));
    if (f.hasProperty(RichProp::LinkHoverBack))
      p += Word("\\brhovercb", ColorIndex(f.colorProperty(RichProp::LinkHoverBack)));
    if (f.hasProperty(RichProp::LinkUnderlineMode))
      p += Word("\\brulmode", f.intProperty(RichProp::LinkUnderlineMode));
  }
  // The \* marks a destination that readers may skip if they do not know it. An empty result stays
  // empty, and the callers rely on that when they decide whether a space is needed.
  return p.isEmpty() ? p : "{\\*\\brprops" + p + "}";
}

// Builds the paragraph words for a block or, with a null block, for a style entry, which belongs
// to no list and so gets no \ls.
QByteArray TRtfWriter::ParaProps(const QTextBlockFormat& f, const QTextBlock* block) {
  QByteArray p;
  if (f.hasProperty(RichProp::ParaStyleName)) {
    // Style numbers start at 1, as in StyleSheet: the style at position 0 is \s1.
    const int s = FRich.Styles().IndexOfPara(f.stringProperty(RichProp::ParaStyleName));
    if (s >= 0)
      p += Word("\\s", s + 1);
  }
  // Left alignment is written out as \ql when it is set, so that it can override a centred or
  // justified style.
  if (f.hasProperty(QTextFormat::BlockAlignment)) {
    const Qt::Alignment a = f.alignment() & Qt::AlignHorizontal_Mask;
    if (a & Qt::AlignHCenter)
      p += "\\qc";
    else if (a & Qt::AlignJustify)
      p += "\\qj";
    else if (a & (Qt::AlignRight | Qt::AlignTrailing) && !(a & Qt::AlignAbsolute && a & Qt::AlignLeft))
      p += "\\qr";
    else
      p += "\\ql";
  }
  QTextList* list = block ? block->textList() : nullptr;
  const double indentWidth = FDoc.indentWidth();
  // RTF has one left indent where Qt has three parts: margin, block indent steps and list indent.
  // With a step of 40, a margin of 10, block indent 1 and list indent 1 this gives 10 + 40 + 40 =
  // 90 units.
  double left = f.leftMargin() + f.indent() * indentWidth;
  if (list)
    left += list->format().indent() * indentWidth;
  // A list paragraph gets its \li even if the block sets no margin, since the indent of the list
  // is part of the sum.
  if (f.hasProperty(QTextFormat::BlockLeftMargin) || f.hasProperty(QTextFormat::BlockIndent) || list)
    p += Word("\\li", Twips(left));
  if (f.hasProperty(QTextFormat::BlockRightMargin))
    p += Word("\\ri", Twips(f.rightMargin()));
  if (f.hasProperty(QTextFormat::TextIndent))
    p += Word("\\fi", Twips(f.textIndent()));
  if (f.hasProperty(QTextFormat::BlockTopMargin))
    p += Word("\\sb", Twips(f.topMargin()));
  if (f.hasProperty(QTextFormat::BlockBottomMargin))
    p += Word("\\sa", Twips(f.bottomMargin()));
  // With \slmult1 the value counts in 240ths of single line spacing: 100 percent is 240 and 150
  // percent is 360. The other line height types are not written.
  if (f.hasProperty(QTextFormat::LineHeightType) && f.lineHeightType() == QTextBlockFormat::ProportionalHeight)
    p += Word("\\sl", qRound(f.lineHeight() * 2.4)) + "\\slmult1";
  if (f.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore)
    p += "\\pagebb";
  // The word for the kind of tab has to stand before the \tx it applies to. A left tab is what \tx
  // means by itself and needs none.
  for (const QTextOption::Tab& tab : f.tabPositions()) {
    switch (tab.type) {
      case QTextOption::RightTab:
        p += "\\tqr";
        break;
      case QTextOption::CenterTab:
        p += "\\tqc";
        break;
      case QTextOption::DelimiterTab:
        p += "\\tqdec";
        break;
      default:
        break;
    }
    p += Word("\\tx", Twips(tab.position));
  }
  // Relies on Write having numbered all lists already, as value() gives 0 for an unknown one. Qt's
  // list indent 1 is level 0, and the bounds keep deeper indents within RTF's nine levels, 0 to 8.
  if (list) {
    p += Word("\\ls", FLists.value(list));
    p += Word("\\ilvl", qBound(0, list->format().indent() - 1, 8));
  }
  return p;
}

// Gives the number format word of a list level. The default is the code for bullets and serves
// disc, circle and square.
QByteArray NumberFormat(QTextListFormat::Style style) {
  switch (style) {
    case QTextListFormat::ListDecimal:
      return "\\levelnfc0";
    case QTextListFormat::ListUpperRoman:
      return "\\levelnfc1";
    case QTextListFormat::ListLowerRoman:
      return "\\levelnfc2";
    case QTextListFormat::ListUpperAlpha:
      return "\\levelnfc3";
    case QTextListFormat::ListLowerAlpha:
      return "\\levelnfc4";
    default:
      return "\\levelnfc23";
  }
}

QByteArray BulletText(QTextListFormat::Style style) {
  switch (style) {
    case QTextListFormat::ListCircle:
      return "{\\leveltext\\'01\\u9702 ?;}";
    case QTextListFormat::ListSquare:
      return "{\\leveltext\\'01\\u9642 ?;}";
    default:
      return "{\\leveltext\\'01\\u8226 ?;}";
  }
}

// Writes one list definition and one override for each list in FListOrder. The list at position n
// uses n + 1 as template id, list id and \ls number, which is the number that ParaProps writes.
QByteArray TRtfWriter::ListTables() {
  if (FListOrder.isEmpty())
    return {};
  QByteArray lists = "{\\*\\listtable";
  QByteArray overrides = "{\\*\\listoverridetable";
  for (int n = 0; n < FListOrder.size(); ++n) {
    const QTextListFormat lf = FListOrder[n]->format();
    // Must be the same calculation as for \ilvl in ParaProps, or the paragraphs would point to a
    // level that does not carry the list's style.
    const int own = qBound(0, lf.indent() - 1, 8);
    lists += "\n{\\list\\listtemplateid" + QByteArray::number(n + 1);
    // A Qt list has a single level, but all nine are written. The others are filled in as decimal
    // starting at 1; the style and start number of the list go to its own level.
    for (int level = 0; level < 9; ++level) {
      const QTextListFormat::Style style = level == own ? lf.style() : QTextListFormat::ListDecimal;
      const bool bullet = style == QTextListFormat::ListDisc || style == QTextListFormat::ListCircle ||
                          style == QTextListFormat::ListSquare;
      lists += "{\\listlevel" + NumberFormat(style) + "\\leveljc0";
      lists += Word("\\levelstartat", level == own ? ListStartOf(lf) : 1);
      // A numbered level has a text of two characters: the place of the number, given as the
      // level's own index, and a full stop. Level 3 gives \'02\'03. and \levelnumbers says that
      // the number stands at position 1.
      if (bullet)
        lists += BulletText(style) + "{\\levelnumbers;}";
      else
        lists +=
            "{\\leveltext\\'02\\'" + QByteArray::number(level).rightJustified(2, '0') + ".;}{\\levelnumbers\\'01;}";
      // Each level is indented by another 720 twips, with its mark hanging 360 to the left: level
      // 0 has \li720, level 1 has \li1440. The paragraphs also carry an \li of their own.
      lists += Word("\\fi", -360) + Word("\\li", 720 * (level + 1)) + "}";
    }
    lists += Word("\\listid", n + 1) + "}";
    overrides += "\n{\\listoverride" + Word("\\listid", n + 1) + "\\listoverridecount0" + Word("\\ls", n + 1) + "}";
  }
  return lists + "}\n" + overrides + "}\n";
}

// Writes paragraph styles first and text styles after them in one run of numbers, which CharProps
// and ParaProps work out again from the positions. The call can add fonts and colours, so it has
// to come before those tables are written.
QByteArray TRtfWriter::StyleSheet() {
  const TRichStyleSheet& s = FRich.Styles();
  if (s.paraStyles.isEmpty() && s.textStyles.isEmpty())
    return {};
  QByteArray out = "{\\stylesheet";
  for (int i = 0; i < s.paraStyles.size(); ++i) {
    const rRichStyle& st = s.paraStyles[i];
    // Extras is called twice, which gives the same bytes: the second call finds the colours that
    // the first one entered.
    out += "\n{" + Word("\\s", i + 1) + ParaProps(st.blockFormat, nullptr) + CharProps(st.charFormat, true) +
           Extras({}, &st) + Delimiter(Extras({}, &st)) + EscapeText(st.name) + ";}";
  }
  for (int i = 0; i < s.textStyles.size(); ++i) {
    const rRichStyle& st = s.textStyles[i];
    // \additive lets the text style add to the properties of the paragraph instead of replacing
    // them.
    out += "\n{\\*" + Word("\\cs", s.paraStyles.size() + 1 + i) + "\\additive" + CharProps(st.charFormat, true) +
           Extras({}, &st) + Delimiter(Extras({}, &st)) + EscapeText(st.name) + ";}";
  }
  return out + "}\n";
}

// Writes the stored bytes of the picture unchanged, as hex digits, without decoding and encoding
// the image again. If there are no bytes or their kind is not recognised, nothing is written.
void TRtfWriter::WritePicture(const QTextImageFormat& f) {
  const QByteArray bytes = FPictures->PictureBytes(f.name());
  tPictureKind kind;
  if (bytes.isEmpty() || !PictureKindOfBytes(bytes, kind))
    return;
  const QSize pixels = PictureSizeOfBytes(bytes, kind);
  // A size set in the format is the size shown and goes into the goal words in twips. If none is
  // set, the size in pixels is used.
  const double width = f.hasProperty(QTextFormat::ImageWidth) ? f.width() : pixels.width();
  const double height = f.hasProperty(QTextFormat::ImageHeight) ? f.height() : pixels.height();
  // Indexed by the value of tPictureKind, so the order here has to follow the order of its
  // enumerators.
  static const char* const kWords[] = {"\\pngblip", "\\jpegblip", "\\wmetafile8", "\\emfblip"};
  FOut += "{\\pict";
  FOut += kWords[static_cast<int>(kind)];
  if (kind == tPictureKind::pkPng || kind == tPictureKind::pkJpeg) {
    FOut += Word("\\picw", pixels.width()) + Word("\\pich", pixels.height());
  } else {
    // Metafiles count in hundredths of a millimetre.
    const int w = f.hasProperty(RichProp::PictureSourceWidth) ? f.intProperty(RichProp::PictureSourceWidth)
                                                              : qRound(width * 2540.0 / 96.0);
    const int h = f.hasProperty(RichProp::PictureSourceHeight) ? f.intProperty(RichProp::PictureSourceHeight)
                                                               : qRound(height * 2540.0 / 96.0);
    FOut += Word("\\picw", w) + Word("\\pich", h);
  }
  FOut += Word("\\picwgoal", Twips(width)) + Word("\\pichgoal", Twips(height)) + "\n";
  const QByteArray hex = bytes.toHex();
  // Breaks the digits into lines of 128, which is 64 bytes each; readers ignore line ends inside
  // picture data.
  for (qsizetype i = 0; i < hex.size(); i += 128)
    FOut += hex.mid(i, 128) + '\n';
  FOut += "}";
}

// Writes each piece of text in a group of its own, so that its properties end with it and need not
// be undone. Neighbouring fragments with the same link target share one field, even where their
// formats differ.
void TRtfWriter::WriteRuns(const QTextBlock& block) {
  QString openLink;
  bool linkOpen = false;
  for (auto it = block.begin(); !it.atEnd(); ++it) {
    const QTextFragment frag = it.fragment();
    const QTextCharFormat f = frag.charFormat();
    const QString href = f.isAnchor() ? f.anchorHref() : QString();
    // Closes the field when the target changes or the link ends. The three braces match the groups
    // left open below: the field, its result and the inner group.
    if (linkOpen && href != openLink) {
      FOut += "}}}";
      linkOpen = false;
    }
    if (!href.isEmpty() && !linkOpen) {
      // The doubled backslash before the o is an escaped one, because the switch of a field
      // instruction itself begins with a backslash.
      FOut += "{\\field{\\*\\fldinst{HYPERLINK \"" + EscapeText(ExportLinkTarget(href)) + "\" \\\\o \"\"}}{\\fldrslt{";
      linkOpen = true;
      openLink = href;
    }
    const QString text = frag.text();
    const QByteArray props = CharProps(f) + Extras(f, nullptr);
    if (const tPageField field = PageFieldOf(f); field != tPageField::pfNone) {
      // A page field with its last value as the result, for readers that
      // do not fill it in.
      FOut += QByteArray("{\\field{\\*\\fldinst{") + (field == tPageField::pfPage ? "PAGE" : "NUMPAGES") +
              "}}{\\fldrslt{" + props;
      if (!props.isEmpty() && !props.endsWith('}'))
        FOut += ' ';
      FOut += EscapeText(text) + "}}}";
      continue;
    }
    // Marks where the text not yet written begins. For "ab", a picture and "cd", the picture is at
    // 2: "ab" is flushed, start becomes 3, and the last flush writes "cd". Two pictures in a row
    // leave nothing between them, and the flush returns at once.
    qsizetype start = 0;
    const auto flushText = [&](qsizetype end) {
      if (end <= start)
        return;
      FOut += "{" + props;
      if (!props.isEmpty() && !props.endsWith('}'))
        FOut += ' ';
      FOut += EscapeText(QStringView(text).mid(start, end - start)) + "}";
    };
    // Qt puts an object replacement character where a picture stands, and equal pictures side by
    // side can share a fragment, so each such character is handled separately.
    for (qsizetype i = 0; i < text.size(); ++i) {
      if (text.at(i) != QChar::ObjectReplacementCharacter)
        continue;
      flushText(i);
      start = i + 1;
      tPictureKind kind;
      // A picture without data (a remote address of an imported text) is left out.
      if (f.isImageFormat() && PictureKindOfBytes(FPictures->PictureBytes(f.toImageFormat().name()), kind)) {
        FOut += "{" + props;
        WritePicture(f.toImageFormat());
        FOut += "}";
      }
    }
    flushText(text.size());
  }
  // A link that reaches the end of the block is closed here, so that the paragraph or cell mark
  // which WriteBlock adds stands outside the field.
  if (linkOpen)
    FOut += "}}}";
}

// Writes one paragraph: properties, runs, then the mark that ends it. The caller picks the ending,
// because it depends on where the block stands.
void TRtfWriter::WriteBlock(const QTextBlock& block, int depth, const char* ending) {
  // \pard clears what the previous paragraph set. As only set properties are written, they would
  // otherwise carry over. It clears the table state too, so \intbl and \itap are repeated for each
  // paragraph in a cell.
  FOut += "\\pard";
  if (depth > 0)
    FOut += "\\intbl" + Word("\\itap", depth);
  FOut += ParaProps(block.blockFormat(), &block);
  FOut += ' ';
  WriteRuns(block);
  FOut += ending;
  FOut += '\n';
}

// Walks the blocks and tables of a frame or a cell. Together with WriteTable it goes down into
// nested tables; depth is 0 outside tables and rises by one with each table entered.
void TRtfWriter::WriteFrameItems(QTextFrame::iterator it, QTextFrame::iterator end, int depth, bool inCell,
                                 bool closeLast) {
  while (it != end) {
    // The next position is taken beforehand because the last block needs a different ending from
    // the others.
    QTextFrame::iterator next = it;
    ++next;
    const bool last = next == end;
    if (QTextFrame* child = it.currentFrame()) {
      if (auto* table = qobject_cast<QTextTable*>(child))
        WriteTable(table, depth + 1);
    } else {
      const char* ending = "\\par";
      // In a cell the cell mark takes the place of the last \par; an additional \par would leave
      // an empty paragraph in the cell. Outside tables the last block gets no mark, unless
      // closeLast asks for one.
      if (last && !closeLast)
        ending = inCell ? (depth > 1 ? "\\nestcell" : "\\cell") : "";
      WriteBlock(it.currentBlock(), depth, ending);
    }
    it = next;
  }
}

// Builds the words for one side of a cell, named by the letter in side. A missing or zero width
// writes nothing. The colour number comes through a callback, as this function is not a member and
// cannot reach ColorIndex.
QByteArray BorderWords(const QTextTableCellFormat& f, QTextFormat::Property width, QTextFormat::Property style,
                       QTextFormat::Property brush, const char* side, TRtfWriter*,
                       const std::function<int(const QColor&)>& color) {
  if (!f.hasProperty(width) || f.doubleProperty(width) <= 0)
    return {};
  QByteArray out = QByteArray("\\clbrdr") + side;
  switch (static_cast<QTextFrameFormat::BorderStyle>(f.intProperty(style))) {
    case QTextFrameFormat::BorderStyle_Dotted:
      out += "\\brdrdot";
      break;
    case QTextFrameFormat::BorderStyle_Dashed:
      out += "\\brdrdash";
      break;
    case QTextFrameFormat::BorderStyle_Double:
      out += "\\brdrdb";
      break;
    case QTextFrameFormat::BorderStyle_None:
      out += "\\brdrnone";
      break;
    default:
      out += "\\brdrs";
      break;
  }
  out += Word("\\brdrw", Twips(f.doubleProperty(width)));
  if (f.hasProperty(brush) && f.brushProperty(brush).style() != Qt::NoBrush)
    out += Word("\\brdrcf", color(f.brushProperty(brush).color()));
  return out;
}

// The cell format as the writer sees it: the table's own border and padding
// apply to every cell that sets none of its own.
QTextTableCellFormat EffectiveCellFormat(QTextTable* table, const QTextTableCell& cell) {
  // This is a copy, so filling in the table's values below does not change the document.
  QTextTableCellFormat f = cell.format().toTableCellFormat();
  const QTextTableFormat tf = table->format();
  const struct {
    QTextFormat::Property width, style, brush;
  } sides[] = {
      {QTextFormat::TableCellTopBorder, QTextFormat::TableCellTopBorderStyle, QTextFormat::TableCellTopBorderBrush},
      {QTextFormat::TableCellLeftBorder, QTextFormat::TableCellLeftBorderStyle, QTextFormat::TableCellLeftBorderBrush},
      {QTextFormat::TableCellBottomBorder, QTextFormat::TableCellBottomBorderStyle,
       QTextFormat::TableCellBottomBorderBrush},
      {QTextFormat::TableCellRightBorder, QTextFormat::TableCellRightBorderStyle,
       QTextFormat::TableCellRightBorderBrush},
  };
  if (tf.border() > 0)
    for (const auto& s : sides)
      if (!f.hasProperty(s.width)) {
        f.setProperty(s.width, tf.border());
        // Outset, which is the border style a Qt table has by default, is turned into a solid
        // line.
        f.setProperty(s.style, static_cast<int>(tf.borderStyle() == QTextFrameFormat::BorderStyle_Outset
                                                    ? QTextFrameFormat::BorderStyle_Solid
                                                    : tf.borderStyle()));
        f.setProperty(s.brush, tf.borderBrush());
      }
  const QTextFormat::Property pads[] = {QTextFormat::TableCellLeftPadding, QTextFormat::TableCellTopPadding,
                                        QTextFormat::TableCellRightPadding, QTextFormat::TableCellBottomPadding};
  if (tf.cellPadding() > 0)
    for (const auto p : pads)
      if (!f.hasProperty(p))
        f.setProperty(p, tf.cellPadding());
  return f;
}

// Returns the width of each column in twips and appends to kinds and values what the cell width
// words need: 3 for twips, 2 for fiftieths of a percent, 1 for automatic. Both lists must come in
// empty, as RowDefinition uses the column as index into all three.
QList<int> ColumnTwips(QTextTable* table, QList<int>* kinds, QList<int>* values) {
  const int columns = table->columns();
  const QList<QTextLength> widths = table->format().columnWidthConstraints();
  QList<int> twips;
  for (int c = 0; c < columns; ++c) {
    const QTextLength len = c < widths.size() ? widths[c] : QTextLength();
    switch (len.type()) {
      case QTextLength::FixedLength:
        twips << Twips(len.rawValue());
        *kinds << 3;
        *values << twips.last();
        break;
      case QTextLength::PercentageLength:
        // Cell edges need twips even for a percentage, so the full width is taken as 9000 twips:
        // 25 percent gives 2250 for the edge and 25 * 50 = 1250 as the value.
        twips << qRound(len.rawValue() * 90);
        *kinds << 2;
        *values << qRound(len.rawValue() * 50);
        break;
      default:
        // Columns without a width share the 9000 twips evenly: four columns get 2250 each.
        twips << 9000 / qMax(1, columns);
        *kinds << 1;
        *values << 0;
        break;
    }
  }
  return twips;
}

// Builds the definition of one row, with one \cellx for each cell. WriteTable steps through the
// columns by the same spans, so definitions and cell marks match in number.
QByteArray TRtfWriter::RowDefinition(QTextTable* table, int row) {
  QByteArray out = "\\trowd\\trgaph0";
  if (row < table->format().headerRowCount())
    out += "\\trhdr";
  const Qt::Alignment a = table->format().alignment();
  if (a & Qt::AlignHCenter)
    out += "\\trqc";
  else if (a & Qt::AlignRight)
    out += "\\trqr";
  QList<int> kinds, values;
  const QList<int> twips = ColumnTwips(table, &kinds, &values);
  int right = 0;
  const auto color = [this](const QColor& c) { return ColorIndex(c); };
  for (int c = 0; c < table->columns();) {
    const QTextTableCell cell = table->cellAt(row, c);
    const int span = qMax(1, cell.columnSpan());
    const QTextTableCellFormat f = EffectiveCellFormat(table, cell);
    // For a place covered from above, cellAt returns the merged cell, whose row is the first one
    // it covers. A cell over rows 1 and 2 thus gets \clvmgf in row 1 and \clvmrg in row 2.
    if (cell.row() != row)
      out += "\\clvmrg";
    else if (cell.rowSpan() > 1)
      out += "\\clvmgf";
    if (f.hasProperty(QTextFormat::TextVerticalAlignment)) {
      switch (f.verticalAlignment()) {
        case QTextCharFormat::AlignMiddle:
          out += "\\clvertalc";
          break;
        case QTextCharFormat::AlignBottom:
          out += "\\clvertalb";
          break;
        default:
          out += "\\clvertalt";
          break;
      }
    }
    out += BorderWords(f, QTextFormat::TableCellTopBorder, QTextFormat::TableCellTopBorderStyle,
                       QTextFormat::TableCellTopBorderBrush, "t", nullptr, color);
    out += BorderWords(f, QTextFormat::TableCellLeftBorder, QTextFormat::TableCellLeftBorderStyle,
                       QTextFormat::TableCellLeftBorderBrush, "l", nullptr, color);
    out += BorderWords(f, QTextFormat::TableCellBottomBorder, QTextFormat::TableCellBottomBorderStyle,
                       QTextFormat::TableCellBottomBorderBrush, "b", nullptr, color);
    out += BorderWords(f, QTextFormat::TableCellRightBorder, QTextFormat::TableCellRightBorderStyle,
                       QTextFormat::TableCellRightBorderBrush, "r", nullptr, color);
    if (f.background().style() != Qt::NoBrush)
      out += Word("\\clcbpat", ColorIndex(f.background().color()));
    const struct {
      QTextFormat::Property p;
      const char *word, *unit;
    } pads[] = {{QTextFormat::TableCellLeftPadding, "\\clpadl", "\\clpadfl3"},
                {QTextFormat::TableCellTopPadding, "\\clpadt", "\\clpadft3"},
                {QTextFormat::TableCellRightPadding, "\\clpadr", "\\clpadfr3"},
                {QTextFormat::TableCellBottomPadding, "\\clpadb", "\\clpadfb3"}};
    // The unit word that follows each padding, ending in 3, says that the number is in twips.
    for (const auto& pad : pads)
      if (f.hasProperty(pad.p) && f.doubleProperty(pad.p) > 0)
        out += Word(pad.word, Twips(f.doubleProperty(pad.p))) + pad.unit;
    int width = 0, value = 0;
    // A cell across several columns gets the sum of their widths: two columns of 2250 twips make
    // 4500.
    for (int k = c; k < c + span && k < twips.size(); ++k) {
      width += twips[k];
      value += values[k];
    }
    // Values can be added only within one kind. Two columns of 25 percent give 1250 + 1250 = 2500
    // with kind 2, but a 25 percent column beside one of 1000 twips falls back to kind 3 with 2250
    // + 1000 = 3250 twips.
    const bool sameKind = std::all_of(kinds.begin() + c, kinds.begin() + qMin<int>(c + span, kinds.size()),
                                      [&](int k) { return k == kinds[c]; });
    const int kind = sameKind ? kinds[c] : 3;
    out += Word("\\clftsWidth", kind);
    if (kind != 1)
      out += Word("\\clwWidth", kind == 3 ? width : value);
    // \cellx is the right edge measured from the start of the row, not a width: three automatic
    // columns give 3000, 6000 and 9000.
    right += width;
    out += Word("\\cellx", right);
    c += span;
  }
  return out;
}

// Writes the table row by row. At depth 1 the definition stands before the cells and \row ends
// them; a nested row has its definition after the cells, in \nesttableprops.
void TRtfWriter::WriteTable(QTextTable* table, int depth) {
  for (int r = 0; r < table->rows(); ++r) {
    const QByteArray def = RowDefinition(table, r);
    if (depth == 1)
      FOut += def + "\n";
    for (int c = 0; c < table->columns();) {
      const QTextTableCell cell = table->cellAt(r, c);
      const int span = qMax(1, cell.columnSpan());
      if (cell.row() != r) {
        // The covered part of a cell merged downwards: an empty cell.
        FOut += "\\pard\\intbl" + Word("\\itap", depth) + " " + (depth > 1 ? "\\nestcell" : "\\cell") + "\n";
      } else {
        WriteFrameItems(cell.begin(), cell.end(), depth, true);
      }
      c += span;
    }
    if (depth == 1)
      FOut += "\\row\n";
    else
      FOut += "{\\*\\nesttableprops" + def + "\\nestrow}{\\nonesttables\\par}\n";
  }
}

// Runs the steps in the order their numbering needs: default font, lists, styles, headers, body,
// and the tables of fonts and colours last. In the output those tables come first, so the parts
// are kept as text until the end.
QByteArray TRtfWriter::Write() {
  // The document's default font is font 0 and the fallback of every text.
  FontIndex(FDoc.defaultFont().family());
  // Gives each list its number at the first block that belongs to it. Headers and footers are
  // covered as well, since their paragraphs go through ParaProps too and share the one list table.
  const auto collectLists = [&](const QTextDocument& doc) {
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
      if (QTextList* list = b.textList(); list && !FLists.contains(list)) {
        FListOrder << list;
        // The list has just been appended, so the size is its number counted from 1.
        FLists.insert(list, FListOrder.size());
      }
  };
  collectLists(FDoc);
  for (int kind = 0; kind < 4; ++kind)
    if (const TRichDocument* part = FRich.HeaderFooter(static_cast<tHeaderFooter>(kind)))
      collectLists(part->Doc());
  const QByteArray styles = StyleSheet();
  const QByteArray parts = HeadersAndFooters();
  QTextFrame* root = FDoc.rootFrame();
  // Has to run before the loops below, because it can still add fonts and colours.
  WriteFrameItems(root->begin(), root->end(), 0, false);
  const QByteArray body = FOut;

  QByteArray out = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1\n{\\fonttbl";
  for (int i = 0; i < FFonts.size(); ++i)
    out += "{" + Word("\\f", i) + "\\fnil " + EscapeText(FFonts[i]) + ";}";
  // The semicolon straight after \colortbl is the empty entry 0, the automatic colour. The first
  // colour in FColors is therefore number 1, as ColorIndex returns it.
  out += "}\n{\\colortbl;";
  for (const QColor& c : FColors)
    out += Word("\\red", c.red()) + Word("\\green", c.green()) + Word("\\blue", c.blue()) + ";";
  // The page setup comes before the headers because it contains \sectd, which resets the section
  // they belong to.
  out += "}\n" + styles + ListTables() + "\\viewkind4\n" + PageSetup() + parts + body + "}\n";
  return out;
}

// Writes nothing if the document gives no page setup. The sizes go out without a call to Twips, so
// the fields have to hold twips already.
QByteArray TRtfWriter::PageSetup() {
  const rPageSetup& ps = FRich.PageSetup();
  if (!ps.given)
    return {};
  QByteArray out = Word("\\paperw", ps.paperWidth) + Word("\\paperh", ps.paperHeight) + Word("\\margl", ps.marginLeft) +
                   Word("\\margr", ps.marginRight) + Word("\\margt", ps.marginTop) + Word("\\margb", ps.marginBottom);
  // Landscape is stated twice, here for the document and after \sectd for the section.
  if (ps.landscape)
    out += "\\landscape";
  out += "\n\\sectd";
  if (ps.landscape)
    out += "\\lndscpsxn";
  out += Word("\\headery", ps.headerY) + Word("\\footery", ps.footerY);
  if (ps.titlePage)
    out += "\\titlepg";
  return out + "\n";
}

// Writes each header and footer that exists into its own group, using FOut and the same methods as
// the body. Fonts, colours and lists go into the shared tables.
QByteArray TRtfWriter::HeadersAndFooters() {
  // Indexed by the value of tHeaderFooter, so both must keep the same order. The words ending in f
  // are for the first page, which \titlepg in PageSetup switches on.
  static const char* const kWords[] = {"header", "headerf", "footer", "footerf"};
  QByteArray out;
  const QByteArray saved = FOut;
  for (int kind = 0; kind < 4; ++kind) {
    const TRichDocument* part = FRich.HeaderFooter(static_cast<tHeaderFooter>(kind));
    if (!part)
      continue;
    FOut.clear();
    // The pictures of a header are stored in its own document, so WritePicture has to look there
    // while it is written.
    FPictures = part;
    QTextFrame* root = part->Doc().rootFrame();
    // Every paragraph of a header ends in its mark: the reader takes an
    // empty rest after the last one as no paragraph.
    WriteFrameItems(root->begin(), root->end(), 0, false, true);
    out += QByteArray("{\\") + kWords[kind] + "\n" + FOut + "}\n";
  }
  // Both are put back for the body, which Write produces next: its pictures are in the main
  // document, and FOut must not still hold the last footer.
  FPictures = &FRich;
  FOut = saved;
  return out;
}

}  // namespace

// Uses a new writer for each call, as the font, colour and list numbers hold for one output only.
QByteArray WriteRtf(const TRichDocument& doc) {
  return TRtfWriter(doc).Write();
}

// Looks only at the start of the data, after a UTF-8 byte order mark and any white space. Input
// that is empty or too short gives a shorter piece, which does not compare equal, so the answer is
// false.
bool LooksLikeRtf(const QByteArray& bytes) {
  qsizetype i = 0;
  if (bytes.startsWith("\xEF\xBB\xBF"))
    i = 3;
  while (i < bytes.size() && (bytes[i] == ' ' || bytes[i] == '\r' || bytes[i] == '\n' || bytes[i] == '\t'))
    ++i;
  return bytes.mid(i, 5) == "{\\rtf";
}

}  // namespace brevanto
