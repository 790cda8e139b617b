// Reads RTF into a formatted text: ours, and what word processors write.
// The reader first collects paragraphs and tables, then builds the document,
// so that a table's shape is known before Qt is asked to make it. Groups are
// kept on a heap stack: ten thousand nested braces cost memory, not the
// program's stack. The tokens come from the program's one RTF lexer.

#include <QHash>
#include <QMap>
#include <QSet>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <QTextTable>

#include <algorithm>
#include <cctype>
#include <memory>
#include <vector>

#include "platform/rtf/U_RichDocument.h"
#include "platform/rtf/U_Rtf.h"
#include "platform/rtf/U_RtfLexer.h"
#include "platform/text/U_TextEncoding.h"

namespace brevanto {
namespace {

// Turns a stream of RTF tokens into a QTextDocument in two phases. Read drives a stack of group
// states, and the destination of the top state decides whether text becomes body runs, font,
// colour, style or list data, a field instruction or picture digits. Finished paragraphs and
// tables gather in FBody; a header or footer swaps the body's state out, fills its own list and
// swaps it back. Once the tokens end, Build writes styles, body, headers and page set-up. Fonts,
// colours and styles are looked up while reading, so their tables must precede the text using
// them; lists are resolved in Build.
enum class tDest {
  dBody,
  dSkip,
  dFontTable,
  dColorTable,
  dStyleSheet,
  dStyleEntry,
  dListTable,
  dList,
  dListLevel,
  dLevelText,
  dListOverrideTable,
  dListOverride,
  dPict,
  dShpPict,
  dNonShpPict,
  dField,
  dFldInst,
  dFldRslt,
  dBrProps,
  dPn,
  dNestTableProps,
  dShpInst,  // a shape's properties: only its text box text is read
};

// Temporary property of a style being read: not offered in the style box.
constexpr int kNotStandard = QTextFormat::UserProperty + 50;

// Paragraph formatting in force in a group. It is copied with the group's state and frozen into an
// rPara when the paragraph ends; \pard replaces it by a fresh value, table membership and list
// included.
struct rParaProps {
  QTextBlockFormat bf;
  // The \ls number, 0 for no list. EmitItems goes from here through FOverrides to the list id and
  // on to the levels in FLists.
  int ls = 0;
  int ilvl = 0;
  bool intbl = false;
  // Table nesting depth. It counts while intbl is set, so a bare \intbl means a cell of an
  // outermost table.
  int itap = 1;
  int pnKind = 0;  // a QTextListFormat::Style (all below 0); 0 none
  int pnLevel = 0;
  int pnStart = 1;
  // The left indent stays out of bf, because EmitItems has to take the list's own indent off it.
  // The flag tells an explicit \li0 from no \li at all.
  bool hasLeft = false;
  double left = 0;
};

// The state of one RTF group. GroupOpen pushes a copy of the enclosing state and GroupClose pops
// it, which is how formatting ends at the brace without being undone word by word.
struct rState {
  tDest dest = tDest::dBody;
  QTextCharFormat cf;
  rParaProps pp;
  // Code page of the current font for 8-bit text; 0 makes FlushBytes use the document's own,
  // FAnsiCp.
  int codePage = 0;
  bool hidden = false;
  bool picture = false;  // this group opened the picture
  int part = -1;         // this group opened a header or footer (tHeaderFooter)
};

// A stretch of text in one format. For a picture the text is a placeholder and cf carries the
// image properties, which EmitItems turns back into an image format.
struct rRun {
  QString text;
  QTextCharFormat cf;
  bool image = false;
};

struct rPara {
  rParaProps pp;
  QList<rRun> runs;
};

struct rTable;
// Either a paragraph or, when table is set, a table; para is then ignored. The shared pointer
// allows the recursion of tables holding cells that hold items.
struct rItem {
  rPara para;
  std::shared_ptr<rTable> table;
};

// A cell as its row definition describes it. right is the position of its right edge in twips, not
// a width; the cell starts at the right edge of the one before it, or at the row's left.
struct rCellDef {
  int right = 0;
  bool vFirst = false, vMerged = false, hFirst = false, hMerged = false;
  QTextTableCellFormat fmt;
  // As EmitTable reads it: 1 automatic, 2 widthValue in fiftieths of a percent, 3 widthValue in
  // twips. Other kinds leave the width to the cell edges.
  int widthKind = 0;
  int widthValue = 0;
};

struct rRowDef {
  QList<rCellDef> cells;
  int left = 0;
  Qt::Alignment align;
  bool header = false;  // repeated at the top of each page
};

struct rCell {
  QList<rItem> items;
};

// def is a copy taken when the row ends, so a later \trowd does not change rows already read.
struct rRow {
  QList<rCell> cells;
  rRowDef def;
};

// A table while it is read, in three stages: paragraphs gather in currentCell, a cell end moves
// that into current, and a row end moves current into rows.
struct rTable {
  QList<rRow> rows;
  rRow current;
  rCell currentCell;
};

struct rFont {
  QString name;
  int codePage = 0;
};

// The defaults, decimal from 1, also serve a paragraph whose \ls leads to no known list or level.
struct rListLevel {
  QTextListFormat::Style style = QTextListFormat::ListDecimal;
  int start = 1;
};

struct rField {
  QString instruction;
  tPageField page = tPageField::pfNone;
  bool result = false;  // its result gave text
};

// The page words of the document and of its first section; the section's
// win where both are given.
struct rPageRead {
  // Indexed by the pw constants below. The values are not initialised, so they may be read only
  // where the matching given flag is set, as BuildPageSetup does.
  int value[11];
  bool given[11] = {};
  bool sectionGiven[11] = {};
  int sectionValue[11];
};
// Indexes into the arrays of rPageRead. Those hold 11 entries and pwCount is 10, so more than one
// further word needs larger arrays.
enum : int {
  pwPaperW,
  pwPaperH,
  pwMargL,
  pwMargR,
  pwMargT,
  pwMargB,
  pwHeaderY,
  pwFooterY,
  pwLandscape,
  pwTitlePage,
  pwCount
};

// The picture being read. hex holds the digits as they stand in the file, binary the raw bytes of
// a binary token; FinishPicture prefers binary. The goal sizes are in twips and the scales in
// percent.
struct rPicture {
  QByteArray hex;
  QByteArray binary;
  int kind = -1;  // tPictureKind, -1 unknown
  int picw = 0, pich = 0, goalw = 0, goalh = 0, scalex = 100, scaley = 100;
};

// Reads one document and is then done: nothing resets its state for a second Read. It keeps
// references to the input and the target, so both must outlive it.
class TRtfReader {
 public:
  TRtfReader(const QByteArray& rtf, TRichDocument& doc) : FIn(rtf), FRich(doc) {}
  void Read();

 private:
  // The innermost group. Read pushes a base state that GroupClose does not pop, so there is one
  // throughout the reading. The reference dies when GroupOpen grows the vector.
  rState& S() { return FStack.back(); }
  void ControlWord(const QByteArray& word, bool hasParam, int param);
  void ControlSymbol(char c);
  void Text(const QString& text);
  void FlushBytes();
  void GroupOpen();
  void GroupClose();
  void EndParagraph(int kind);
  void EnsureDepth(int depth);
  void CloseTable();
  QList<rItem>& Container(int depth);
  void EndRow(int depth);
  rCellDef& PendingCell();
  void ApplyBorder(const QByteArray& word, bool hasParam, int param);
  QColor Color(int index) const;
  void FinishPicture();
  void Build();
  void BuildPageSetup();
  void StartPart(int kind, int priority);
  void EndPart(int kind);
  void EmitItems(QTextCursor& cur, const QList<rItem>& items);
  void EmitTable(QTextCursor& cur, const rTable& table);
  bool SetDestination(const QByteArray& word);
  void DestinationEntered();

  const QByteArray& FIn;
  TRichDocument& FRich;
  std::vector<rState> FStack;
  QByteArray FBytes;  // 8-bit text waiting for its code page
  // Set by \* and used up by the next control word, which then either names a known destination or
  // has its group skipped.
  bool FIgnorable = false;
  int FAnsiCp = 1252;

  QHash<int, rFont> FFonts;
  // The font whose entry is being read, -1 before its \f. Text arriving without a number is not
  // added to a name.
  int FFontNumber = -1;
  QList<QColor> FColors;
  // Tells an entry with colour components from an empty one. The empty one is stored as an invalid
  // QColor and means the automatic colour.
  bool FColorSet = false;
  int FRed = 0, FGreen = 0, FBlue = 0;
  struct rStyleRead {
    int number = 0;
    bool character = false;
    QString name;
  };
  // A stack: GroupOpen pushes an entry for each group directly in the style sheet, and the group's
  // end takes it off.
  std::vector<rStyleRead> FStyleRead;
  QHash<int, rRichStyle> FParaStyles, FCharStyles;
  // QHash keeps no order, so these lists remember in which order the style numbers first appeared,
  // for Build.
  QList<int> FParaStyleOrder, FCharStyleOrder;
  QHash<int, QList<rListLevel>> FLists;
  QList<rListLevel> FListRead;
  int FListId = 0;
  rListLevel FLevelRead;
  QString FLevelText;
  // From an \ls number to the list id it stands for.
  QHash<int, int> FOverrides;
  int FOverrideList = 0, FOverrideLs = 0;
  std::vector<rField> FFields;
  rPicture FPicture;
  // Set when a \shppict group closes and cleared by the next visible body text, so that a
  // \nonshppict directly behind it is recognised as the same picture.
  bool FJustShpPict = false;
  bool FEnded = false;
  // Lists already made in the document being built, by \ls number and level. A QTextList belongs
  // to one document, so Build clears this before each header or footer.
  QHash<QString, QTextList*> FListObjects;

  rPara FPara;
  bool FPageBreakNext = false;
  QList<rItem> FBody;
  // The open tables, outermost first: FTables[d - 1] is the table at depth d, and depth 0 is
  // FBody.
  std::vector<std::shared_ptr<rTable>> FTables;
  // The last row definition seen at each table depth, counted from 1. It stays in force for rows
  // that bring no \trowd of their own.
  QHash<int, rRowDef> FRowDefs;
  // Points into FRowDefs, or is null before the first \trowd. Inserting into the hash can move its
  // nodes, so the pointer must be taken again after each insertion.
  rRowDef* FRowDef = nullptr;
  rCellDef FCellDef;
  bool FCellDefOpen = false;
  int FBorderSide = -1;  // 0 top, 1 left, 2 bottom, 3 right of the cell being defined

  // Page set-up, and the headers and footers read into their own lists while
  // the body's state waits.
  rPageRead FPage;
  bool FPageGiven = false;
  int FSections = 0;  // section breaks seen in the body
  // Room for one suspended body is enough, because SetDestination starts no header or footer
  // inside another.
  struct rBodyState {
    rPara para;
    bool pageBreakNext = false;
    QList<rItem> body;
    std::vector<std::shared_ptr<rTable>> tables;
    QHash<int, rRowDef> rowDefs;
    rRowDef* rowDef = nullptr;
  };
  rBodyState FSavedBody;
  int FInPart = -1;
  bool FPartKeep = true;
  QList<rItem> FParts[4];
  bool FPartRead[4] = {};
  int FPartPriority[4] = {};
  // Set when something is met that the result cannot hold, such as a shape, an absolute position
  // or a field other than a link or page number.
  bool FLossy = false;
};

// Gives an invalid colour for an index outside the table as well as for an automatic entry, so
// callers test isValid() and need no range check.
QColor TRtfReader::Color(int index) const {
  return index >= 0 && index < FColors.size() ? FColors[index] : QColor();
}

// Tries the word as the start of a destination. True means the group's destination has been set,
// or the group marked to be skipped, and the caller runs DestinationEntered. False means an
// ordinary word, which ControlWord goes on to handle.
bool TRtfReader::SetDestination(const QByteArray& w) {
  static const QHash<QByteArray, tDest> kDest = {
      {"fonttbl", tDest::dFontTable},
      {"colortbl", tDest::dColorTable},
      {"stylesheet", tDest::dStyleSheet},
      {"listtable", tDest::dListTable},
      {"list", tDest::dList},
      {"listlevel", tDest::dListLevel},
      {"leveltext", tDest::dLevelText},
      {"listoverridetable", tDest::dListOverrideTable},
      {"listoverride", tDest::dListOverride},
      {"pict", tDest::dPict},
      {"shppict", tDest::dShpPict},
      {"nonshppict", tDest::dNonShpPict},
      {"field", tDest::dField},
      {"fldinst", tDest::dFldInst},
      {"fldrslt", tDest::dFldRslt},
      {"brprops", tDest::dBrProps},
      {"pn", tDest::dPn},
      {"nesttableprops", tDest::dNestTableProps},
      {"shpinst", tDest::dShpInst},
  };
  // Headers and footers: left and right pages are read as all pages, the
  // right (odd) page's winning over the left's.
  static const QHash<QByteArray, QPair<int, int>> kParts = {
      {"header", {int(tHeaderFooter::hfHeader), 2}},  {"headerr", {int(tHeaderFooter::hfHeader), 2}},
      {"headerl", {int(tHeaderFooter::hfHeader), 1}}, {"headerf", {int(tHeaderFooter::hfHeaderFirst), 2}},
      {"footer", {int(tHeaderFooter::hfFooter), 2}},  {"footerr", {int(tHeaderFooter::hfFooter), 2}},
      {"footerl", {int(tHeaderFooter::hfFooter), 1}}, {"footerf", {int(tHeaderFooter::hfFooterFirst), 2}},
  };
  // Three states are the least a real header group has: the base state, the document's group and
  // its own. With fewer, the word stands loose in the document's group, and reading a header there
  // would swallow the rest of the text. A header met inside a table or another header is skipped.
  if (const auto part = kParts.find(w); part != kParts.end()) {
    // Only in the body itself, and not inside another header.
    if (S().dest == tDest::dBody && FInPart < 0 && FTables.empty() && !S().pp.intbl && FStack.size() >= 3)
      StartPart(part->first, part->second);
    else
      S().dest = tDest::dSkip;
    return true;
  }
  // The text of a text box is kept in the flow, where its shape is anchored.
  if (w == "shptxt") {
    // A shape's instruction group drops its text, and \shptxt is the way back to body text from
    // there. Anywhere else the group is skipped.
    S().dest = S().dest == tDest::dShpInst ? tDest::dBody : tDest::dSkip;
    return true;
  }
  // \shp only leaves this mark and sets no destination; the groups within it, \shpinst and
  // \shprslt, decide what is read. \do is also in the list below and so skipped whole.
  if (w == "shp" || w == "do")
    FLossy = true;
  // Groups whose text is not part of the body.
  static const QSet<QByteArray> kSkip = {
      "info",
      "shprslt",
      "footnote",
      "annotation",
      "listtext",
      "pntext",
      "pntxta",
      "pntxtb",
      "levelnumbers",
      "nonesttables",
      "objdata",
      "themedata",
      "colorschememapping",
      "latentstyles",
      "datastore",
      "xmlnstbl",
      "rsidtbl",
      "generator",
      "listpicture",
      "fldtype",
      "txe",
      "xe",
      "tc",
      "author",
      "operator",
      "title",
      "company",
      "bkmkstart",
      "bkmkend",
      "filetbl",
      "revtbl",
      "pgdsctbl",
      "template",
      "userprops",
      "mmathPr",
      "wgrffmtfilter",
      "fchars",
      "lchars",
      "protusertbl",
      "passwordhash",
      "ud",
      "do",
  };
  const auto it = kDest.find(w);
  if (it != kDest.end()) {
    const tDest d = *it;
    // Only meaningful where it is expected; elsewhere the group is skipped.
    S().dest = d;
    return true;
  }
  if (kSkip.contains(w)) {
    S().dest = tDest::dSkip;
    return true;
  }
  return false;
}

// Sets the body's reading state aside and starts an empty one for a header or footer. EndPart, run
// when this group closes, is the counterpart and must restore each field saved here.
void TRtfReader::StartPart(int kind, int priority) {
  // Waiting bytes belong to the body's paragraph and must reach it before the swap.
  FlushBytes();
  S().part = kind;
  S().dest = tDest::dBody;
  FInPart = kind;
  // A lower-ranked variant (a left page's after a right page's) is read and
  // thrown away.
  FPartKeep = priority >= FPartPriority[kind];
  // With \headerl (rank 1) first and \headerr (rank 2) after it, the second replaces the first.
  // The other way round, 1 >= 2 fails and the left page's text is dropped. Between equal ranks the
  // last one read wins.
  FPartPriority[kind] = std::max(FPartPriority[kind], priority);
  FSavedBody.para = std::move(FPara);
  FSavedBody.pageBreakNext = FPageBreakNext;
  FSavedBody.body = std::move(FBody);
  FSavedBody.tables = std::move(FTables);
  // Swapped rather than copied because FRowDef points into this hash: a shared copy would detach
  // on the next write and leave the pointer behind.
  std::swap(FSavedBody.rowDefs, FRowDefs);
  FSavedBody.rowDef = FRowDef;
  FPara = {};
  FBody = {};
  FTables = {};
  FRowDefs = {};
  FRowDef = nullptr;
  FPageBreakNext = false;
}

// Runs while the header's group is still on top of the stack, because EndParagraph takes its
// paragraph properties from there.
void TRtfReader::EndPart(int kind) {
  FlushBytes();
  // The last paragraph of a header needs no paragraph mark: text after the
  // last \par is a paragraph, an empty rest is none.
  if (!FPara.runs.isEmpty() || (FBody.isEmpty() && FTables.empty()))
    EndParagraph(0);
  // Tables still open must be closed into FBody before FBody is handed over.
  EnsureDepth(0);
  if (FPartKeep) {
    FParts[kind] = std::move(FBody);
    FPartRead[kind] = true;
  }
  FPara = std::move(FSavedBody.para);
  FPageBreakNext = FSavedBody.pageBreakNext;
  FBody = std::move(FSavedBody.body);
  FTables = std::move(FSavedBody.tables);
  std::swap(FSavedBody.rowDefs, FRowDefs);
  FSavedBody.rowDefs = {};
  // Valid again, since the swap above gave FRowDefs back the contents this pointer was taken from.
  FRowDef = FSavedBody.rowDef;
  FInPart = -1;
}

// Waiting bytes are decoded first, under the outer group's font and format. The new group then
// inherits the whole state except picture and part, which mark the one group that has to act when
// it closes.
void TRtfReader::GroupOpen() {
  FlushBytes();
  rState next = FStack.empty() ? rState() : S();
  next.picture = false;
  next.part = -1;
  const tDest d = next.dest;
  // Each group directly in the style sheet is one style and starts from empty formats, so nothing
  // leaks in from its surroundings. A group nested inside a style entry keeps the entry's
  // destination and pushes no new style.
  if (d == tDest::dStyleSheet) {
    next.dest = tDest::dStyleEntry;
    next.cf = QTextCharFormat();
    next.pp = rParaProps();
    FStyleRead.push_back({});
  } else if (d == tDest::dFontTable) {
    FFontNumber = -1;
  }
  FStack.push_back(next);
}

// The order matters: bytes, the last paragraph and a header's end need the closing group on the
// stack, while fields and pictures are finished after the pop, in the format of the group around
// them.
void TRtfReader::GroupClose() {
  FlushBytes();
  if (FStack.size() <= 1)
    return;  // a brace too many
  // Two states are the base and the document's group. FEnded keeps a second top-level group from
  // adding another paragraph.
  if (FStack.size() == 2 && !FEnded) {
    // The document's own group ends: its last paragraph ends with it.
    EndParagraph(3);
    FEnded = true;
  }
  // A copy, since the pop below destroys the original.
  const rState closing = S();
  if (closing.part >= 0)
    EndPart(closing.part);
  FStack.pop_back();
  const tDest parent = S().dest;
  switch (closing.dest) {
    case tDest::dStyleEntry:
      // Only the entry's own group has the style sheet as parent; a group nested in the entry
      // closes without ending the style.
      if (parent == tDest::dStyleSheet && !FStyleRead.empty()) {
        rStyleRead read = FStyleRead.back();
        FStyleRead.pop_back();
        rRichStyle style;
        style.name = read.name.trimmed();
        if (style.name.endsWith(QLatin1Char(';')))
          style.name.chop(1);
        // The program's own style properties travelled in the character format. They are moved to
        // the style's fields here and then cleared from cf, so that they do not become part of the
        // style's character format.
        QTextCharFormat cf = closing.cf;
        style.standard = !cf.boolProperty(kNotStandard);
        style.htmlCode = cf.boolProperty(RichProp::HtmlCode);
        style.protectedText = cf.boolProperty(RichProp::Protected);
        style.hoverColor = cf.colorProperty(RichProp::LinkHoverColor);
        style.hoverBack = cf.colorProperty(RichProp::LinkHoverBack);
        if (cf.hasProperty(RichProp::LinkUnderlineMode))
          style.underline = static_cast<tLinkUnderline>(cf.intProperty(RichProp::LinkUnderlineMode));
        for (const int p :
             {kNotStandard, int(RichProp::HtmlCode), int(RichProp::Protected), int(RichProp::LinkHoverColor),
              int(RichProp::LinkHoverBack), int(RichProp::LinkUnderlineMode)})
          cf.clearProperty(p);
        style.charFormat = cf;
        // insert replaces an earlier style of the same number, but the number enters the order
        // list once, so a style defined again keeps its first place.
        if (read.character) {
          if (!FCharStyles.contains(read.number))
            FCharStyleOrder << read.number;
          FCharStyles.insert(read.number, style);
        } else {
          QTextBlockFormat bf = closing.pp.bf;
          // A style has no list indent to subtract, so the left indent can go straight into the
          // block format here.
          if (closing.pp.hasLeft)
            bf.setLeftMargin(closing.pp.left);
          style.blockFormat = bf;
          if (!FParaStyles.contains(read.number))
            FParaStyleOrder << read.number;
          FParaStyles.insert(read.number, style);
        }
      }
      break;
    case tDest::dListLevel:
      // Levels are appended as their groups close, so a level's position in the list is its \ilvl.
      if (parent == tDest::dList)
        FListRead << FLevelRead;
      FLevelRead = {};
      break;
    case tDest::dLevelText:
      if (parent == tDest::dListLevel) {
        // The bullet's own character refines the style set by the level's number format: a white
        // bullet or the letter o gives a circle, a small black square or 0xA7 a square. This group
        // closes inside its \listlevel, so FLevelRead is still the level it belongs to.
        const QString t = FLevelText;
        if (t.contains(QChar(0x25E6)) || t.contains(QLatin1Char('o')))
          FLevelRead.style = QTextListFormat::ListCircle;
        else if (t.contains(QChar(0x25AA)) || t.contains(QChar(0xA7)))
          FLevelRead.style = QTextListFormat::ListSquare;
      }
      FLevelText.clear();
      break;
    case tDest::dList:
      // The id and the levels may come in either order within the group, so the list is stored
      // when the group ends.
      if (parent == tDest::dListTable)
        FLists.insert(FListId, FListRead);
      FListRead.clear();
      FListId = 0;
      break;
    case tDest::dListOverride:
      if (parent == tDest::dListOverrideTable)
        FOverrides.insert(FOverrideLs, FOverrideList);
      FOverrideLs = FOverrideList = 0;
      break;
    case tDest::dField:
      if (!FFields.empty()) {
        const rField field = FFields.back();
        FFields.pop_back();
        // A page field without a result still needs its place in the text.
        if (field.page != tPageField::pfNone && !field.result && S().dest == tDest::dBody) {
          QTextCharFormat cf = S().cf;
          cf.setProperty(RichProp::PageField, static_cast<int>(field.page));
          FPara.runs << rRun{QStringLiteral("1"), cf, false};
        }
      }
      break;
    case tDest::dFontTable:
      break;
    default:
      break;
  }
  // After the pop, so that the picture takes the format of the group around it.
  if (closing.picture)
    FinishPicture();
  if (closing.dest == tDest::dShpPict)
    FJustShpPict = true;
}

// 8-bit text is held back until something else follows, so that a character of several bytes,
// perhaps written as several hex escapes, is decoded in one piece. It must run before a change of
// font, format or group, otherwise the bytes are decoded or formatted by the wrong state.
void TRtfReader::FlushBytes() {
  if (FBytes.isEmpty())
    return;
  // A font with no code page, or with one that cannot be decoded, falls back to the document's.
  const int cp = S().codePage > 0 && CodePageKnown(S().codePage) ? S().codePage : FAnsiCp;
  const QString text = DecodeCodePage(FBytes, cp);
  FBytes.clear();
  Text(text);
}

// Sends decoded text to where the current destination collects it; destinations not named here
// drop it.
void TRtfReader::Text(const QString& text) {
  rState& s = S();
  switch (s.dest) {
    case tDest::dBody:
    case tDest::dFldRslt:
    case tDest::dNonShpPict:
    case tDest::dShpPict: {
      if (s.hidden || text.isEmpty())
        return;
      FJustShpPict = false;
      if (s.dest == tDest::dFldRslt && !FFields.empty())
        FFields.back().result = true;
      if (!FPara.runs.isEmpty() && !FPara.runs.last().image && FPara.runs.last().cf == s.cf)
        FPara.runs.last().text += text;
      else
        FPara.runs << rRun{text, s.cf, false};
      return;
    }
    case tDest::dFontTable:
      for (const QChar ch : text) {
        if (ch == QLatin1Char(';')) {
          FFonts[FFontNumber].name = FFonts[FFontNumber].name.trimmed();
          continue;
        }
        if (FFontNumber >= 0)
          FFonts[FFontNumber].name += ch;
      }
      return;
    case tDest::dColorTable:
      for (const QChar ch : text)
        if (ch == QLatin1Char(';')) {
          // A semicolon ends an entry, so a colour's index is the number of semicolons before it.
          // In ";\red255\green0\blue0;" index 0 is the automatic colour and index 1 is red.
          FColors << (FColorSet ? QColor(FRed, FGreen, FBlue) : QColor());
          FColorSet = false;
          FRed = FGreen = FBlue = 0;
        }
      return;
    case tDest::dStyleEntry:
      if (!FStyleRead.empty())
        FStyleRead.back().name += text;
      return;
    case tDest::dFldInst:
      if (!FFields.empty())
        FFields.back().instruction += text;
      return;
    case tDest::dPict:
      FPicture.hex += text.toLatin1();
      return;
    case tDest::dLevelText:
      FLevelText += text;
      return;
    default:
      return;
  }
}

rCellDef& TRtfReader::PendingCell() {
  FCellDefOpen = true;
  return FCellDef;
}

// Where items at this depth go: the body, or the open cell of the table at that depth. EnsureDepth
// must have opened the tables first.
QList<rItem>& TRtfReader::Container(int depth) {
  if (depth == 0)
    return FBody;
  return FTables[depth - 1]->currentCell.items;
}

// Closes the innermost table and hangs it in the cell around it or in the body. A cell or row that
// was never ended is completed as far as it was read, and a table without rows is dropped.
void TRtfReader::CloseTable() {
  std::shared_ptr<rTable> t = FTables.back();
  if (!t->currentCell.items.isEmpty()) {
    t->current.cells << t->currentCell;
    t->currentCell = {};
  }
  if (!t->current.cells.isEmpty()) {
    // Before the pop the number of open tables is the depth of this one, which is the key of its
    // row definition.
    t->current.def = FRowDefs.value(static_cast<int>(FTables.size()));
    t->rows << t->current;
    t->current = {};
  }
  FTables.pop_back();
  if (!t->rows.isEmpty()) {
    rItem item;
    item.table = t;
    Container(static_cast<int>(FTables.size())) << item;
  }
}

// Brings the number of open tables to depth. From 2 to 0 the inner table first lands in the outer
// one's open cell, then the outer one in FBody; going deeper opens empty tables.
void TRtfReader::EnsureDepth(int depth) {
  while (static_cast<int>(FTables.size()) > depth)
    CloseTable();
  while (static_cast<int>(FTables.size()) < depth)
    FTables.push_back(std::make_shared<rTable>());
}

// kind: 0 paragraph, 1 cell, 2 nested cell, 3 end of document
void TRtfReader::EndParagraph(int kind) {
  FlushBytes();
  // \itap counts in a table paragraph and is raised to at least 1. A \cell without \intbl still
  // needs an outer table, and a \nestcell one of depth 2.
  int depth = S().pp.intbl ? qMax(1, S().pp.itap) : 0;
  if (kind == 1)
    depth = qMax(depth, 1);
  if (kind == 2)
    depth = qMax(depth, 2);
  // One table object is opened per level, so the number in \itap is held to 64; EndRow uses the
  // same limit.
  depth = qMin(depth, 64);
  EnsureDepth(depth);
  // A paragraph takes the properties in force at its end, not at its start, as RTF prescribes.
  FPara.pp = S().pp;
  // \page ends a paragraph and sets the flag, so the break falls before the paragraph that
  // follows.
  if (FPageBreakNext)
    FPara.pp.bf.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
  FPageBreakNext = false;
  rItem item;
  item.para = FPara;
  Container(depth) << item;
  FPara = {};
  // The paragraph is already in the cell at this point, so a cell ended here has at least one
  // item, if only an empty paragraph.
  if (kind == 1 || kind == 2) {
    rTable& t = *FTables[depth - 1];
    t.current.cells << t.currentCell;
    t.currentCell = {};
  }
}

void TRtfReader::EndRow(int depth) {
  FlushBytes();
  depth = qMin(qMax(depth, 1), 64);
  if (static_cast<int>(FTables.size()) < depth)
    return;  // a row end without cells
  // Closes deeper tables into the open cell of this one.
  EnsureDepth(depth);
  rTable& t = *FTables[depth - 1];
  // Paragraphs ended after the last cell mark become a cell of their own instead of sliding into
  // the next row.
  if (!t.currentCell.items.isEmpty()) {
    t.current.cells << t.currentCell;
    t.currentCell = {};
  }
  // Looked up at the end of the row, because the definition may stand after the cells, as
  // \nesttableprops does for nested rows.
  t.current.def = FRowDefs.value(depth);
  t.rows << t.current;
  t.current = {};
}

// Applies a border word to the chosen side of the cell being defined. With no side chosen the word
// belongs to a paragraph or row border and is ignored.
void TRtfReader::ApplyBorder(const QByteArray& w, bool hasParam, int param) {
  if (FBorderSide < 0)
    return;
  static const QTextFormat::Property kWidth[] = {QTextFormat::TableCellTopBorder, QTextFormat::TableCellLeftBorder,
                                                 QTextFormat::TableCellBottomBorder, QTextFormat::TableCellRightBorder};
  static const QTextFormat::Property kStyle[] = {
      QTextFormat::TableCellTopBorderStyle, QTextFormat::TableCellLeftBorderStyle,
      QTextFormat::TableCellBottomBorderStyle, QTextFormat::TableCellRightBorderStyle};
  static const QTextFormat::Property kBrush[] = {
      QTextFormat::TableCellTopBorderBrush, QTextFormat::TableCellLeftBorderBrush,
      QTextFormat::TableCellBottomBorderBrush, QTextFormat::TableCellRightBorderBrush};
  QTextTableCellFormat& f = PendingCell().fmt;
  const int side = FBorderSide;
  if (w == "brdrw") {
    // Width and style can come in either order, and each needs the other to show. A width without
    // a style therefore gets a solid line, and a style without a width gets width 1; a value
    // already given is left alone.
    f.setProperty(kWidth[side], hasParam ? param / kTwipsPerUnit : 1.0);
    if (!f.hasProperty(kStyle[side]))
      f.setProperty(kStyle[side], int(QTextFrameFormat::BorderStyle_Solid));
  } else if (w == "brdrcf") {
    // The automatic colour leaves the brush unset.
    if (Color(param).isValid())
      f.setProperty(kBrush[side], QBrush(Color(param)));
  } else if (w == "brdrnone" || w == "brdrnil") {
    f.clearProperty(kWidth[side]);
    f.clearProperty(kStyle[side]);
  } else {
    // Border words without a style of their own count as a solid line.
    QTextFrameFormat::BorderStyle style = QTextFrameFormat::BorderStyle_Solid;
    if (w == "brdrdot")
      style = QTextFrameFormat::BorderStyle_Dotted;
    else if (w == "brdrdash" || w == "brdrdashsm")
      style = QTextFrameFormat::BorderStyle_Dashed;
    else if (w == "brdrdb")
      style = QTextFrameFormat::BorderStyle_Double;
    f.setProperty(kStyle[side], int(style));
    if (!f.hasProperty(kWidth[side]))
      f.setProperty(kWidth[side], 1.0);
  }
}

// Maps a level's number format to a Qt list style. Formats without a counterpart become decimal;
// the disc of 23 and 255 can still be refined by the level's bullet text.
QTextListFormat::Style NfcStyle(int nfc) {
  switch (nfc) {
    case 1:
      return QTextListFormat::ListUpperRoman;
    case 2:
      return QTextListFormat::ListLowerRoman;
    case 3:
      return QTextListFormat::ListUpperAlpha;
    case 4:
      return QTextListFormat::ListLowerAlpha;
    case 23:
    case 255:
      return QTextListFormat::ListDisc;
    default:
      return QTextListFormat::ListDecimal;
  }
}

// Handles a control word in stages, each returning once it has used the word: skipped groups,
// destinations, document settings, the words of the table being read, and last the character,
// paragraph and table formatting. The order counts, since \f, \s or \cs defines something inside a
// table and applies it in the text.
void TRtfReader::ControlWord(const QByteArray& w, bool hasParam, int param) {
  if (w != "u")
    FlushBytes();
  rState& s = S();
  // Nothing in a skipped group has an effect until its closing brace. The \* mark is cleared so
  // that it does not reach a word after the group.
  if (s.dest == tDest::dSkip) {
    FIgnorable = false;
    return;
  }
  if (FIgnorable) {
    FIgnorable = false;
    if (SetDestination(w)) {
      DestinationEntered();
      return;
    }
    // \cs is spared because character styles are written as {\*\cs10 ...} although \cs is no
    // destination.
    if (w != "cs") {
      s.dest = tDest::dSkip;  // an optional destination this reader does not know
      return;
    }
  } else if (SetDestination(w)) {
    DestinationEntered();
    return;
  }

  // Unicode characters, also inside the tables' names.
  if (w == "u") {
    int v = param;
    if (v < 0)
      v += 65536;
    if (v < 0 || v > 0xFFFF)
      v = 0xFFFD;
    // Waiting bytes stand before this character in the text, so they are decoded first.
    FlushBytes();
    Text(QString(QChar(static_cast<char16_t>(v))));
    return;  // the lexer drops the fallback characters
  }
  if (w == "uc")
    return;  // counted by the lexer

  // Document-wide settings.
  if (w == "ansicpg") {
    FAnsiCp = param;
    return;
  }
  if (w == "mac" || w == "pc" || w == "pca") {
    FAnsiCp = w == "mac" ? 10000 : (w == "pc" ? 437 : 850);
    return;
  }

  switch (s.dest) {
    case tDest::dFontTable:
      if (w == "f") {
        FFontNumber = param;
        FFonts[param] = {};
      } else if (w == "fcharset" && FFontNumber >= 0) {
        FFonts[FFontNumber].codePage = CodePageOfCharset(param);
        // Set for the group as well, so that the font's name is itself decoded in the font's code
        // page.
        s.codePage = FFonts[FFontNumber].codePage;
      } else if (w == "cpg" && FFontNumber >= 0) {
        FFonts[FFontNumber].codePage = param;
        s.codePage = param;
      }
      return;
    case tDest::dColorTable:
      if (w == "red")
        FRed = qBound(0, param, 255);
      else if (w == "green")
        FGreen = qBound(0, param, 255);
      else if (w == "blue")
        FBlue = qBound(0, param, 255);
      else
        return;
      // Reached by the three colour words alone; the else branch above returns for other words.
      FColorSet = true;
      return;
    case tDest::dList:
      if (w == "listid")
        FListId = param;
      return;
    case tDest::dListLevel:
      if (w == "levelnfc" || w == "levelnfcn") {
        FLevelRead.style = NfcStyle(param);
      } else if (w == "levelstartat") {
        FLevelRead.start = param;
      }
      return;
    case tDest::dListOverride:
      if (w == "listid")
        FOverrideList = param;
      else if (w == "ls")
        FOverrideLs = param;
      return;
    case tDest::dPict:
      if (w == "pngblip")
        FPicture.kind = int(tPictureKind::pkPng);
      else if (w == "jpegblip")
        FPicture.kind = int(tPictureKind::pkJpeg);
      else if (w == "wmetafile")
        FPicture.kind = int(tPictureKind::pkWmf);
      else if (w == "emfblip")
        FPicture.kind = int(tPictureKind::pkEmf);
      else if (w == "picw")
        FPicture.picw = param;
      else if (w == "pich")
        FPicture.pich = param;
      else if (w == "picwgoal")
        FPicture.goalw = param;
      else if (w == "pichgoal")
        FPicture.goalh = param;
      else if (w == "picscalex")
        FPicture.scalex = param > 0 ? param : 100;
      else if (w == "picscaley")
        FPicture.scaley = param > 0 ? param : 100;
      return;
    case tDest::dBrProps: {
      // Our own properties: they belong to the group around this one.
      rState& owner = FStack.size() >= 2 ? FStack[FStack.size() - 2] : s;
      if (w == "brstd")
        owner.cf.setProperty(kNotStandard, hasParam && param == 0);
      else if (w == "brhtml")
        owner.cf.setProperty(RichProp::HtmlCode, true);
      else if (w == "brprot")
        owner.cf.setProperty(RichProp::Protected, true);
      else if (w == "brhovercf" && Color(param).isValid())
        owner.cf.setProperty(RichProp::LinkHoverColor, Color(param));
      else if (w == "brhovercb" && Color(param).isValid())
        owner.cf.setProperty(RichProp::LinkHoverBack, Color(param));
      else if (w == "brulmode")
        owner.cf.setProperty(RichProp::LinkUnderlineMode, qBound(0, param, 2));
      return;
    }
    case tDest::dShpInst:
      return;  // the shape's own properties are not kept
    case tDest::dPn: {
      // \pn stands in a group of its own, which closes before the paragraph's text, so its
      // settings go to the group around it.
      rState& owner = FStack.size() >= 2 ? FStack[FStack.size() - 2] : s;
      rParaProps& pp = owner.pp;
      if (pp.pnKind == 0)
        pp.pnKind = QTextListFormat::ListDecimal;
      // \pnlvl counts from 1 and the level from 0: \pnlvl3 gives level 2, and the result is held
      // between 0 and 8.
      if (w == "pnlvlblt")
        pp.pnKind = QTextListFormat::ListDisc;
      else if (w == "pnlvl")
        pp.pnLevel = qBound(0, param - 1, 8);
      else if (w == "pndec")
        pp.pnKind = QTextListFormat::ListDecimal;
      else if (w == "pnucltr")
        pp.pnKind = QTextListFormat::ListUpperAlpha;
      else if (w == "pnlcltr")
        pp.pnKind = QTextListFormat::ListLowerAlpha;
      else if (w == "pnucrm")
        pp.pnKind = QTextListFormat::ListUpperRoman;
      else if (w == "pnlcrm")
        pp.pnKind = QTextListFormat::ListLowerRoman;
      else if (w == "pnstart")
        pp.pnStart = param;
      return;
    }
    default:
      break;
  }

  // Style entries.
  if (s.dest == tDest::dStyleEntry && !FStyleRead.empty()) {
    // Inside a style entry \s and \cs give the entry its number instead of applying a style.
    if (w == "s") {
      FStyleRead.back().number = param;
      return;
    }
    if (w == "cs") {
      FStyleRead.back().number = param;
      FStyleRead.back().character = true;
      return;
    }
    // Section and table styles are not read. The entry is taken off here, because the group is now
    // a skipped one and its closing brace will not do it.
    if (w == "ds" || w == "ts" || w == "tsrowd") {
      s.dest = tDest::dSkip;
      FStyleRead.pop_back();
      return;
    }
  }

  QTextCharFormat& cf = s.cf;
  rParaProps& pp = s.pp;
  // \b and \b1 switch on, \b0 switches off.
  const bool on = !hasParam || param != 0;

  // The page: document words, and the first section's own.
  static const QHash<QByteArray, int> kPageWords = {
      {"paperw", pwPaperW}, {"paperh", pwPaperH}, {"margl", pwMargL},         {"margr", pwMargR},
      {"margt", pwMargT},   {"margb", pwMargB},   {"landscape", pwLandscape},
  };
  static const QHash<QByteArray, int> kSectionWords = {
      {"pgwsxn", pwPaperW},       {"pghsxn", pwPaperH},     {"marglsxn", pwMargL},  {"margrsxn", pwMargR},
      {"margtsxn", pwMargT},      {"margbsxn", pwMargB},    {"headery", pwHeaderY}, {"footery", pwFooterY},
      {"lndscpsxn", pwLandscape}, {"titlepg", pwTitlePage},
  };
  if (const auto pw = kPageWords.find(w); pw != kPageWords.end()) {
    const bool flag = *pw == pwLandscape;
    // A measure needs a number of 0 or more, otherwise the word is ignored; \landscape counts by
    // its presence.
    if (flag || (hasParam && param >= 0)) {
      FPage.given[*pw] = true;
      FPage.value[*pw] = flag ? 1 : param;
      FPageGiven = true;
    }
    return;
  }
  if (const auto sw = kSectionWords.find(w); sw != kSectionWords.end()) {
    const bool flag = *sw == pwLandscape || *sw == pwTitlePage;
    // The result has one page set-up, so section words count until the first section break, and
    // not inside a header or footer.
    if (FSections == 0 && FInPart < 0 && (flag || (hasParam && param >= 0))) {
      FPage.sectionGiven[*sw] = true;
      FPage.sectionValue[*sw] = flag ? (on ? 1 : 0) : param;
      FPageGiven = true;
    }
    return;
  }
  // What the model cannot keep: a frame's absolute position on the page.
  static const QSet<QByteArray> kPositioned = {"absw",    "absh",     "posx",     "posy",     "posxc",   "posxr",
                                               "posxi",   "posxo",    "posyc",    "posyb",    "posyt",   "posyin",
                                               "posyout", "phpg",     "phmrg",    "phcol",    "pvpg",    "pvmrg",
                                               "pvpara",  "dxfrtext", "dfrmtxtx", "dfrmtxty", "posnegx", "posnegy"};
  if (kPositioned.contains(w)) {
    FLossy = true;
    return;
  }
  if (w == "chpgn") {
    if (s.dest == tDest::dBody || s.dest == tDest::dFldRslt) {
      FlushBytes();
      // The page number written as a character is stored just like a PAGE field: a marked "1".
      QTextCharFormat f = cf;
      f.setProperty(RichProp::PageField, static_cast<int>(tPageField::pfPage));
      FPara.runs << rRun{QStringLiteral("1"), f, false};
    }
    return;
  }
  if (w == "trhdr") {
    if (FRowDef)
      FRowDef->header = true;
    return;
  }
  // Only counts. The word goes on to the branch for \par further down, which ends the paragraph.
  if (w == "sect" && s.dest == tDest::dBody && FInPart < 0)
    ++FSections;

  // Characters.
  if (w == "plain") {
    // \plain resets the characters but must not end a link: the link comes from the field around
    // the text, not from character words.
    const bool anchor = cf.isAnchor();
    const QString href = cf.anchorHref();
    cf = QTextCharFormat();
    if (anchor) {
      cf.setAnchor(true);
      cf.setAnchorHref(href);
    }
    s.codePage = 0;
    s.hidden = false;
  } else if (w == "f") {
    if (FFonts.contains(param)) {
      if (!FFonts[param].name.isEmpty())
        cf.setFontFamilies(QStringList{FFonts[param].name});
      // The font also decides how the 8-bit text after it is decoded. An unknown font number
      // changes neither family nor code page.
      s.codePage = FFonts[param].codePage;
    }
  } else if (w == "fs") {
    // \fs counts half points: \fs24 is 12 points.
    if (param > 0)
      cf.setFontPointSize(param / 2.0);
  } else if (w == "b") {
    cf.setFontWeight(on ? QFont::Bold : QFont::Normal);
  } else if (w == "i") {
    cf.setFontItalic(on);
  } else if (w == "ul" || w == "ulw" || w == "uldb" || w == "ulth") {
    cf.setUnderlineStyle(on ? QTextCharFormat::SingleUnderline : QTextCharFormat::NoUnderline);
  } else if (w == "uld") {
    cf.setUnderlineStyle(QTextCharFormat::DotLine);
  } else if (w == "uldash") {
    cf.setUnderlineStyle(QTextCharFormat::DashUnderline);
  } else if (w == "ulwave") {
    cf.setUnderlineStyle(QTextCharFormat::WaveUnderline);
  } else if (w == "ulnone") {
    cf.setUnderlineStyle(QTextCharFormat::NoUnderline);
  } else if (w == "strike" || w == "striked") {
    cf.setFontStrikeOut(on);
  } else if (w == "super") {
    cf.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
  } else if (w == "sub") {
    cf.setVerticalAlignment(QTextCharFormat::AlignSubScript);
  } else if (w == "nosupersub") {
    cf.setVerticalAlignment(QTextCharFormat::AlignNormal);
  } else if (w == "up" || w == "dn") {
    if (hasParam && param == 0)
      cf.setVerticalAlignment(QTextCharFormat::AlignNormal);
    else
      cf.setVerticalAlignment(w == "up" ? QTextCharFormat::AlignSuperScript : QTextCharFormat::AlignSubScript);
  } else if (w == "cf") {
    // The automatic colour is invalid here and clears the property, so the text takes the default
    // colour again.
    if (Color(param).isValid())
      cf.setForeground(Color(param));
    else
      cf.clearForeground();
  } else if (w == "cb" || w == "chcbpat" || w == "highlight") {
    if (Color(param).isValid())
      cf.setBackground(Color(param));
    else
      cf.clearBackground();
  } else if (w == "cs") {
    // Only the style's name is recorded. The look comes from the character words that stand in the
    // text with it, as for \s below.
    if (FCharStyles.contains(param))
      cf.setProperty(RichProp::TextStyleName, FCharStyles[param].name);
  } else if (w == "v") {
    s.hidden = on;
  }
  // Paragraphs.
  else if (w == "pard") {
    pp = rParaProps();
  } else if (w == "s") {
    if (FParaStyles.contains(param))
      pp.bf.setProperty(RichProp::ParaStyleName, FParaStyles[param].name);
  } else if (w == "ql") {
    pp.bf.setAlignment(Qt::AlignLeft);
  } else if (w == "qc") {
    pp.bf.setAlignment(Qt::AlignHCenter);
  } else if (w == "qr") {
    pp.bf.setAlignment(Qt::AlignRight);
  } else if (w == "qj") {
    pp.bf.setAlignment(Qt::AlignJustify);
  } else if (w == "li") {
    pp.hasLeft = true;
    pp.left = param / kTwipsPerUnit;
  } else if (w == "ri") {
    pp.bf.setRightMargin(param / kTwipsPerUnit);
  } else if (w == "fi") {
    pp.bf.setTextIndent(param / kTwipsPerUnit);
  } else if (w == "sb") {
    pp.bf.setTopMargin(param / kTwipsPerUnit);
  } else if (w == "sa") {
    pp.bf.setBottomMargin(param / kTwipsPerUnit);
  } else if (w == "sl") {
    // In multiples of a line, 240 is single spacing: \sl240 gives 100 percent and \sl360 gives
    // 150. Values of 0 or less are ignored.
    if (param > 0)
      pp.bf.setLineHeight(param / 2.4, QTextBlockFormat::ProportionalHeight);
  } else if (w == "slmult") {
    // \slmult0 says that \sl was a height and not a multiple, so the percentage just set is
    // withdrawn. This works because \slmult follows \sl.
    if (param == 0)
      pp.bf.clearProperty(QTextFormat::LineHeightType), pp.bf.clearProperty(QTextFormat::LineHeight);
  } else if (w == "pagebb") {
    pp.bf.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
  } else if (w == "tqr" || w == "tqc" || w == "tqdec") {
    // The kind of a tab comes before its position, so it waits in a temporary property until \tx
    // or \tb uses it. EmitItems clears one left over.
    pp.bf.setProperty(QTextFormat::UserProperty + 51,
                      w == "tqr" ? int(QTextOption::RightTab)
                                 : (w == "tqc" ? int(QTextOption::CenterTab) : int(QTextOption::DelimiterTab)));
  } else if (w == "tx" || w == "tb") {
    QList<QTextOption::Tab> tabs = pp.bf.tabPositions();
    // Without a kind the property reads as 0, which is a left tab.
    const int type = pp.bf.intProperty(QTextFormat::UserProperty + 51);
    pp.bf.clearProperty(QTextFormat::UserProperty + 51);
    tabs << QTextOption::Tab(param / kTwipsPerUnit, static_cast<QTextOption::TabType>(type),
                             type == int(QTextOption::DelimiterTab) ? QChar('.') : QChar());
    pp.bf.setTabPositions(tabs);
  } else if (w == "ls") {
    pp.ls = param;
  } else if (w == "ilvl") {
    pp.ilvl = qBound(0, param, 8);
  } else if (w == "intbl") {
    pp.intbl = true;
  } else if (w == "itap") {
    pp.itap = qMax(0, param);
    // \itap0 takes the paragraph out of all tables, even after \intbl.
    pp.intbl = param > 0;
  }
  // Breaks and special characters.
  else if (w == "par" || w == "sect") {
    if (s.dest == tDest::dBody || s.dest == tDest::dFldRslt || s.dest == tDest::dNonShpPict)
      EndParagraph(0);
  } else if (w == "page") {
    if (s.dest == tDest::dBody) {
      EndParagraph(0);
      FPageBreakNext = true;
    }
  } else if (w == "cell") {
    EndParagraph(1);
  } else if (w == "nestcell") {
    EndParagraph(2);
  } else if (w == "row") {
    EndRow(1);
  } else if (w == "nestrow") {
    EndRow(qMax(2, pp.itap));
  } else if (w == "line") {
    // Qt's line break within a paragraph; it does not start a new block.
    Text(QString(QChar(0x2028)));
  } else if (w == "tab") {
    Text(QStringLiteral("\t"));
  } else if (w == "emdash") {
    Text(QString(QChar(0x2014)));
  } else if (w == "endash") {
    Text(QString(QChar(0x2013)));
  } else if (w == "bullet") {
    Text(QString(QChar(0x2022)));
  } else if (w == "lquote") {
    Text(QString(QChar(0x2018)));
  } else if (w == "rquote") {
    Text(QString(QChar(0x2019)));
  } else if (w == "ldblquote") {
    Text(QString(QChar(0x201C)));
  } else if (w == "rdblquote") {
    Text(QString(QChar(0x201D)));
  } else if (w == "emspace" || w == "enspace" || w == "qmspace") {
    Text(QStringLiteral(" "));
  }
  // Table rows and cells.
  else if (w == "trowd") {
    // Inside \nesttableprops the definition is for a nested table, at least depth 2; elsewhere it
    // is for the outermost one.
    const int depth = s.dest == tDest::dNestTableProps ? qMax(2, pp.itap) : 1;
    FRowDefs[depth] = rRowDef();
    // Taken after the assignment above, which may insert a node and move the others.
    FRowDef = &FRowDefs[depth];
    FCellDef = {};
    FCellDefOpen = false;
    FBorderSide = -1;
  } else if (FRowDef && (w == "trleft")) {
    FRowDef->left = param;
  } else if (FRowDef && (w == "trqc" || w == "trqr" || w == "trql")) {
    FRowDef->align = w == "trqc" ? Qt::AlignHCenter : (w == "trqr" ? Qt::AlignRight : Qt::AlignLeft);
  } else if (w == "clvmgf") {
    PendingCell().vFirst = true;
  } else if (w == "clvmrg") {
    PendingCell().vMerged = true;
  } else if (w == "clmgf") {
    PendingCell().hFirst = true;
  } else if (w == "clmrg") {
    PendingCell().hMerged = true;
  } else if (w == "clvertalt" || w == "clvertalc" || w == "clvertalb") {
    PendingCell().fmt.setVerticalAlignment(
        w == "clvertalt" ? QTextCharFormat::AlignTop
                         : (w == "clvertalc" ? QTextCharFormat::AlignMiddle : QTextCharFormat::AlignBottom));
  } else if (w == "clcbpat") {
    if (Color(param).isValid())
      PendingCell().fmt.setBackground(Color(param));
  } else if (w == "clpadl") {
    PendingCell().fmt.setLeftPadding(param / kTwipsPerUnit);
  } else if (w == "clpadt") {
    PendingCell().fmt.setTopPadding(param / kTwipsPerUnit);
  } else if (w == "clpadr") {
    PendingCell().fmt.setRightPadding(param / kTwipsPerUnit);
  } else if (w == "clpadb") {
    PendingCell().fmt.setBottomPadding(param / kTwipsPerUnit);
  } else if (w == "clftsWidth") {
    PendingCell().widthKind = param;
  } else if (w == "clwWidth") {
    PendingCell().widthValue = param;
  } else if (w == "clbrdrt" || w == "clbrdrl" || w == "clbrdrb" || w == "clbrdrr") {
    // The border words that follow apply to this side until another side is named or \cellx ends
    // the cell.
    FBorderSide = w == "clbrdrt" ? 0 : (w == "clbrdrl" ? 1 : (w == "clbrdrb" ? 2 : 3));
    PendingCell();
  } else if (w == "brdrt" || w == "brdrl" || w == "brdrb" || w == "brdrr" || w == "box" || w.startsWith("trbrdr")) {
    FBorderSide = -1;  // paragraph and row borders are not kept
  } else if (w.startsWith("brdr")) {
    ApplyBorder(w, hasParam, param);
  } else if (w == "cellx") {
    // The words describing a cell come before its \cellx, which completes it. Without an open row
    // definition the cell is dropped, and either way the next one starts empty.
    if (FRowDef) {
      FCellDef.right = param;
      FRowDef->cells << FCellDef;
    }
    FCellDef = {};
    FCellDefOpen = false;
    FBorderSide = -1;
  }
}

// Does what a destination needs once, on entry, right after SetDestination. It goes by the
// destination actually set, so a word that led to a skipped group or a header has no effect here.
void TRtfReader::DestinationEntered() {
  switch (S().dest) {
    case tDest::dPict:
      FPicture = {};
      // Marks this group as the one whose closing brace calls FinishPicture; groups within it have
      // the mark cleared.
      S().picture = true;
      break;
    case tDest::dField:
      FFields.push_back({});
      break;
    case tDest::dFldRslt:
      if (!FFields.empty()) {
        // HYPERLINK "target" with switches; \l names a place in the document.
        const QString inst = FFields.back().instruction.trimmed();
        if (inst.startsWith(QLatin1String("HYPERLINK"), Qt::CaseInsensitive)) {
          QString target;
          QString place;
          const QString rest = inst.mid(9);
          QStringList args;
          // Runs parallel to args, so that a quoted target beginning with a backslash is not taken
          // for a switch.
          QList<bool> quoted;
          for (qsizetype i = 0; i < rest.size();) {
            if (rest[i].isSpace()) {
              ++i;
              continue;
            }
            QString arg;
            if (rest[i] == QLatin1Char('"')) {
              ++i;
              while (i < rest.size() && rest[i] != QLatin1Char('"'))
                arg += rest[i++];
              // Steps over the closing quote. If it is missing, i passes the end and the loop
              // stops.
              ++i;
              quoted << true;
            } else {
              while (i < rest.size() && !rest[i].isSpace())
                arg += rest[i++];
              quoted << false;
            }
            args << arg;
          }
          for (int i = 0; i < args.size(); ++i) {
            if (!quoted[i] && args[i].startsWith(QLatin1Char('\\'))) {
              if (args[i] == QLatin1String("\\l") && i + 1 < args.size())
                place = args[i + 1];
              // Other switches are taken to have an argument, which is skipped so that it does not
              // become the target.
              if (args[i] != QLatin1String("\\m") && args[i] != QLatin1String("\\n"))
                ++i;  // the switch's argument
              continue;
            }
            if (target.isEmpty())
              target = args[i];
          }
          // HYPERLINK "a.rtf" \l "b" gives a.rtf#b, and HYPERLINK \l "b" gives #b, a place in this
          // document.
          if (!place.isEmpty())
            target += QLatin1Char('#') + place;
          if (!target.isEmpty()) {
            // Set on the result's group, so the text and groups inside inherit the link and it
            // ends with the group.
            S().cf.setAnchor(true);
            S().cf.setAnchorHref(target);
          }
        } else {
          // PAGE and NUMPAGES are filled in when the document is drawn; any
          // other field keeps only its last result.
          const QString name = inst.section(QLatin1Char(' '), 0, 0, QString::SectionSkipEmpty).toUpper();
          if (name == QLatin1String("PAGE"))
            FFields.back().page = tPageField::pfPage;
          else if (name == QLatin1String("NUMPAGES"))
            FFields.back().page = tPageField::pfNumPages;
          else if (!inst.isEmpty())
            FLossy = true;
          if (FFields.back().page != tPageField::pfNone)
            S().cf.setProperty(RichProp::PageField, static_cast<int>(FFields.back().page));
        }
      }
      S().dest = tDest::dFldRslt;
      break;
    case tDest::dNonShpPict:
      // The same picture again for older readers: skipped when the new form
      // came just before.
      if (FJustShpPict)
        S().dest = tDest::dSkip;
      break;
    case tDest::dStyleSheet:
    case tDest::dFontTable:
    case tDest::dColorTable:
    case tDest::dListTable:
    case tDest::dListOverrideTable:
      if (FStack.size() < 2)
        S().dest = tDest::dSkip;
      break;
    case tDest::dPn: {
      rState& owner = FStack.size() >= 2 ? FStack[FStack.size() - 2] : S();
      // A \pn group that names no format still makes a numbered list.
      owner.pp.pnKind = QTextListFormat::ListDecimal;
      break;
    }
    default:
      break;
  }
}

// Symbols that stand for a character flush the waiting bytes first to keep the order of the text.
// No test for skipped groups is needed, since Text drops what arrives there.
void TRtfReader::ControlSymbol(char c) {
  switch (c) {
    case '\\':
    case '{':
    case '}':
      FlushBytes();
      Text(QString(QLatin1Char(c)));
      return;
    case '~':
      FlushBytes();
      Text(QString(QChar(0xA0)));
      return;
    case '-':
      FlushBytes();
      Text(QString(QChar(0xAD)));
      return;
    case '_':
      FlushBytes();
      Text(QString(QChar(0x2011)));
      return;
    case '*':
      FIgnorable = true;
      return;
    // A backslash before a line end means the same as \par.
    case '\n':
    case '\r':
      if (S().dest == tDest::dBody || S().dest == tDest::dFldRslt)
        EndParagraph(0);
      return;
    case '\t':
      FlushBytes();
      Text(QStringLiteral("\t"));
      return;
    default:
      return;
  }
}

// Turns the collected data into a picture run in the current paragraph. Data that is empty or of
// no recognised kind leaves no run.
void TRtfReader::FinishPicture() {
  QByteArray bytes = FPicture.binary;
  if (bytes.isEmpty()) {
    QByteArray digits;
    digits.reserve(FPicture.hex.size());
    for (const char ch : FPicture.hex)
      if (std::isxdigit(static_cast<unsigned char>(ch)))
        digits += ch;
    // An odd digit at the end is half a byte, as when the file is cut off within the data.
    if (digits.size() % 2)
      digits.chop(1);
    bytes = QByteArray::fromHex(digits);
  }
  tPictureKind kind;
  // The bytes decide: a label that does not fit its data is not trusted.
  if (bytes.isEmpty() || !PictureKindOfBytes(bytes, kind)) {
    FPicture = {};
    return;
  }
  const bool metafile = kind == tPictureKind::pkWmf || kind == tPictureKind::pkEmf;
  QSize pixels = PictureSizeOfBytes(bytes, kind);
  // For metafiles \picw and \pich count hundredths of a millimetre: 2540 is an inch, or 96 pixels.
  if (metafile && FPicture.picw > 0 && FPicture.pich > 0)
    pixels = QSize(qRound(FPicture.picw * 96.0 / 2540.0), qRound(FPicture.pich * 96.0 / 2540.0));
  // The natural size with its scale applies unless a goal size is given, and each direction is
  // decided by itself: \picwgoal1500 with \picscalex50 gives 750 twips, converted by
  // kTwipsPerUnit.
  double width = pixels.width() * FPicture.scalex / 100.0;
  double height = pixels.height() * FPicture.scaley / 100.0;
  if (FPicture.goalw > 0)
    width = FPicture.goalw * FPicture.scalex / 100.0 / kTwipsPerUnit;
  if (FPicture.goalh > 0)
    height = FPicture.goalh * FPicture.scaley / 100.0 / kTwipsPerUnit;
  QTextImageFormat image;
  // The text's format goes in first, so that a link around the picture is kept; the picture's own
  // properties are set on top of it.
  image.merge(S().cf);
  image.setName(FRich.AddPicture(bytes, kind));
  if (width > 0)
    image.setWidth(width);
  if (height > 0)
    image.setHeight(height);
  if (metafile) {
    image.setProperty(RichProp::PictureSourceWidth, FPicture.picw);
    image.setProperty(RichProp::PictureSourceHeight, FPicture.pich);
  }
  // Storing the image format as a character format keeps its properties, so EmitItems can convert
  // it back.
  FPara.runs << rRun{QString(QChar::ObjectReplacementCharacter), image, true};
  FPicture = {};
}

void TRtfReader::Read() {
  FStack.push_back(rState());
  FStack.back().dest = tDest::dSkip;  // until "{\rtf"
  bool started = false;
  TRtfLexer lexer(FIn);
  rRtfToken t;
  while (lexer.Next(t)) {
    switch (t.kind) {
      case tRtfToken::rtGroupOpen:
        GroupOpen();
        // The first group is the document. Later groups on the outermost level inherit the base
        // state and are skipped with it.
        if (!started) {
          started = true;
          S().dest = tDest::dBody;
        }
        break;
      case tRtfToken::rtGroupClose:
        GroupClose();
        break;
      case tRtfToken::rtBinary:
        FlushBytes();
        if (S().dest == tDest::dPict)
          FPicture.binary += t.text.toByteArray();
        break;
      case tRtfToken::rtWord:
        ControlWord(t.text.toByteArray(), t.hasParam, t.param);
        break;
      case tRtfToken::rtHex:
        // A byte in the current code page.
        if (t.byte >= 0)
          FBytes += static_cast<char>(t.byte);
        break;
      case tRtfToken::rtSymbol:
        ControlSymbol(t.symbol);
        break;
      case tRtfToken::rtText: {
        const tDest dest = S().dest;
        if (dest == tDest::dSkip)
          break;
        // Picture digits bypass the code page decoding that other text goes through.
        if (dest == tDest::dPict) {
          FPicture.hex += t.text.toByteArray();
          break;
        }
        // Only gathered here: hex escapes are added to the same buffer, and FlushBytes decodes
        // them together.
        FBytes += t.text.toByteArray();
        break;
      }
    }
  }
  FlushBytes();
  // A picture or style left open by a truncated file is finished as far as read.
  while (FStack.size() > 1)
    GroupClose();
  // Tables not yet closed by later text reach FBody now, before Build reads it.
  EnsureDepth(0);
  Build();
}

QTextListFormat ListFormatOf(QTextListFormat::Style style, int level, int start) {
  QTextListFormat lf;
  lf.setStyle(style);
  // Qt counts indents from 1 and RTF levels from 0, so the outermost level gets indent 1.
  lf.setIndent(level + 1);
  if (start != 1)
    lf.setProperty(RichProp::ListStart, start);
  return lf;
}

// Writes items at the cursor, for the body, a header or a table cell. Each of these starts with
// one empty block, so the first paragraph fills that block and later ones insert their own.
void TRtfReader::EmitItems(QTextCursor& cur, const QList<rItem>& items) {
  bool first = true;
  QTextList* pnList = nullptr;
  QString pnKey;
  for (const rItem& item : items) {
    if (item.table) {
      EmitTable(cur, *item.table);
      // EmitTable leaves the cursor in the block behind the table, and the next paragraph fills
      // that one too. A table also ends a run of \pn paragraphs.
      first = true;
      pnList = nullptr;
      continue;
    }
    const rPara& p = item.para;
    if (!first)
      cur.insertBlock();
    first = false;
    QTextBlockFormat bf = p.pp.bf;
    bf.clearProperty(QTextFormat::UserProperty + 51);
    // The list the paragraph belongs to.
    QTextListFormat lf;
    bool inList = false;
    QString key;
    if (p.pp.ls > 0) {
      const QList<rListLevel> levels = FLists.value(FOverrides.value(p.pp.ls, -1));
      // An unknown list or level falls back to the defaults, so the paragraph still is a list
      // item.
      const rListLevel level = p.pp.ilvl < levels.size() ? levels[p.pp.ilvl] : rListLevel();
      lf = ListFormatOf(level.style, p.pp.ilvl, level.start);
      // Paragraphs with the same \ls and level share one list however far apart they stand, so
      // their numbering runs on. Lists from \pn have no such number and continue only over
      // adjacent paragraphs with the same settings.
      key = QStringLiteral("ls%1/%2").arg(p.pp.ls).arg(p.pp.ilvl);
      inList = true;
    } else if (p.pp.pnKind != 0) {
      lf = ListFormatOf(static_cast<QTextListFormat::Style>(p.pp.pnKind), p.pp.pnLevel, p.pp.pnStart);
      key = QStringLiteral("pn%1/%2/%3").arg(p.pp.pnKind).arg(p.pp.pnLevel).arg(p.pp.pnStart);
      inList = true;
    }
    // Qt adds the list's indent to the block's margin, so it is taken off here to keep the sum at
    // the file's value. With an indent width of 40, level 1 has indent 2: a left indent of 100
    // gives a margin of 100 - 80 = 20.
    if (p.pp.hasLeft)
      bf.setLeftMargin(p.pp.left - (inList ? lf.indent() * cur.document()->indentWidth() : 0));
    // Replaces the format that insertBlock copied from the previous paragraph, its list membership
    // included. It must come before the paragraph joins a list, or it would take it out again.
    cur.setBlockFormat(bf);
    if (inList) {
      QTextList* list = nullptr;
      if (key.startsWith(QLatin1String("pn"))) {
        list = (pnList && pnKey == key) ? pnList : nullptr;
      } else {
        list = FListObjects.value(key);
      }
      if (list) {
        list->add(cur.block());
      } else {
        list = cur.createList(lf);
        if (key.startsWith(QLatin1String("pn"))) {
          pnList = list;
          pnKey = key;
        } else {
          FListObjects.insert(key, list);
        }
      }
    }
    if (!key.startsWith(QLatin1String("pn")))
      pnList = nullptr;
    for (const rRun& run : p.runs) {
      if (run.image) {
        cur.insertImage(run.cf.toImageFormat());
        continue;
      }
      QString text = run.text;
      // Unpaired surrogates cannot be stored; they become replacement characters.
      for (qsizetype k = 0; k < text.size(); ++k) {
        const QChar ch = text[k];
        if (ch.isHighSurrogate() && k + 1 < text.size() && text[k + 1].isLowSurrogate()) {
          ++k;
          continue;
        }
        // Other characters with a meaning in Qt's text are replaced too: a paragraph separator
        // would split the block, and an object replacement character would pass for a picture.
        if (ch.isSurrogate() || (ch.unicode() < 0x20 && ch != QLatin1Char('\t')) ||
            ch == QChar::ObjectReplacementCharacter || ch == QChar::ParagraphSeparator)
          text[k] = QChar(0xFFFD);
      }
      cur.insertText(text, run.cf);
    }
  }
}

// Lays all rows on one grid of columns, places the cells with their spans, makes the Qt table,
// merges its cells and then fills them. The cursor ends up in the block behind the table.
void TRtfReader::EmitTable(QTextCursor& cur, const rTable& t) {
  // The grid: every cell boundary of every row is a column boundary.
  QList<int> bounds;
  for (const rRow& row : t.rows) {
    bounds << row.def.left;
    int prev = row.def.left;
    for (int i = 0; i < row.cells.size(); ++i) {
      // A cell without a definition is taken as 1440 twips, an inch, wide. An edge that does not
      // move right is pushed one twip on, so that each cell spans at least one column.
      int right = i < row.def.cells.size() ? row.def.cells[i].right : prev + 1440;
      if (right <= prev)
        right = prev + 1;
      bounds << right;
      prev = right;
    }
  }
  // Rows with edges 0, 1000, 3000 and 0, 2000, 3000 give the bounds 0, 1000, 2000, 3000, so three
  // columns; the first row's second cell then spans two.
  std::sort(bounds.begin(), bounds.end());
  bounds.erase(std::unique(bounds.begin(), bounds.end()), bounds.end());
  // A table whose rows have no cells has just one bound, but Qt needs a column.
  const int columns = qMax(1, static_cast<int>(bounds.size()) - 1);
  const int rows = static_cast<int>(t.rows.size());

  struct rPlaced {
    int r, c, rs, cs;
    const rCell* cell;
    rCellDef def;
  };
  QList<rPlaced> placed;
  for (int r = 0; r < rows; ++r) {
    const rRow& row = t.rows[r];
    int prev = row.def.left;
    // An index and not a pointer, because the list moves its entries as it grows.
    int lastPlaced = -1;
    for (int i = 0; i < row.cells.size(); ++i) {
      rCellDef def = i < row.def.cells.size() ? row.def.cells[i] : rCellDef();
      // Must compute the edges exactly as the loop above does, or indexOf does not find them among
      // the bounds.
      int right = i < row.def.cells.size() ? def.right : prev + 1440;
      if (right <= prev)
        right = prev + 1;
      const int c0 = static_cast<int>(bounds.indexOf(prev));
      const int c1 = static_cast<int>(bounds.indexOf(right));
      prev = right;
      if (c0 < 0 || c1 <= c0 || c0 >= columns)
        continue;
      // Widens the cell to its left up to this cell's right edge; this cell's own items are not
      // written.
      if (def.hMerged && lastPlaced >= 0) {
        placed[lastPlaced].cs = c1 - placed[lastPlaced].c;
        continue;
      }
      if (def.vMerged) {
        // Joins the cell that ends directly above, in the same column and of the same width. If
        // there is none, the cell is placed as an ordinary one.
        bool joined = false;
        for (rPlaced& above : placed)
          if (above.c == c0 && above.r + above.rs == r && above.cs == c1 - c0) {
            ++above.rs;
            joined = true;
            break;
          }
        if (joined)
          continue;
      }
      placed << rPlaced{r, c0, 1, c1 - c0, &row.cells[i], def};
      lastPlaced = static_cast<int>(placed.size()) - 1;
    }
  }

  QList<QTextLength> widths;
  for (int c = 0; c < columns; ++c) {
    // The grid's own width is the default. The first cell that fills exactly this column may
    // replace it; cells over several columns say nothing about one of them.
    QTextLength len(QTextLength::FixedLength, (bounds[c + 1] - bounds[c]) / kTwipsPerUnit);
    for (const rPlaced& p : placed)
      if (p.c == c && p.cs == 1) {
        // Percentages come in fiftieths: 2500 / 50 is 50 percent.
        if (p.def.widthKind == 2)
          len = QTextLength(QTextLength::PercentageLength, p.def.widthValue / 50.0);
        else if (p.def.widthKind == 1)
          len = QTextLength();
        else if (p.def.widthKind == 3 && p.def.widthValue > 0)
          len = QTextLength(QTextLength::FixedLength, p.def.widthValue / kTwipsPerUnit);
        break;
      }
    widths << len;
  }
  QTextTableFormat tf;
  // Borders and padding come from the cells' own formats, so the table adds none.
  tf.setBorder(0);
  tf.setCellSpacing(0);
  tf.setCellPadding(0);
  tf.setBorderCollapse(true);
  tf.setColumnWidthConstraints(widths);
  if (!t.rows.isEmpty() && t.rows[0].def.align)
    tf.setAlignment(t.rows[0].def.align);
  int headerRows = 0;
  // Only header rows at the top count, because Qt repeats a number of first rows.
  while (headerRows < rows && t.rows[headerRows].def.header)
    ++headerRows;
  if (headerRows > 0)
    tf.setHeaderRowCount(headerRows);
  QTextTable* table = cur.insertTable(qMax(1, rows), columns, tf);
  // Merged before filling, while the cells are still empty, so no text is moved about.
  for (const rPlaced& p : placed)
    if (p.rs > 1 || p.cs > 1)
      table->mergeCells(p.r, p.c, p.rs, p.cs);
  for (const rPlaced& p : placed) {
    QTextTableCell cell = table->cellAt(p.r, p.c);
    // The definition is merged into the cell's format instead of replacing it, since the row and
    // column spans are properties of that format as well.
    QTextCharFormat f = cell.format();
    f.merge(p.def.fmt);
    cell.setFormat(f);
    QTextCursor cc = cell.firstCursorPosition();
    // A nested table is an item of the cell, so this call comes back to EmitTable for it.
    EmitItems(cc, p.cell->items);
  }
  cur = table->lastCursorPosition();
  cur.movePosition(QTextCursor::NextBlock);
}

// Runs once, when everything has been read. Styles go in first, in the order of the file, then the
// body, the headers and footers, and the page set-up.
void TRtfReader::Build() {
  TRichStyleSheet& sheet = FRich.Styles();
  for (const int n : FParaStyleOrder)
    sheet.paraStyles << FParaStyles[n];
  for (const int n : FCharStyleOrder)
    sheet.textStyles << FCharStyles[n];
  QTextDocument& doc = FRich.Doc();
  const bool undo = doc.isUndoRedoEnabled();
  // Filling the document is not a step the user can undo; the former setting is restored
  // afterwards.
  doc.setUndoRedoEnabled(false);
  QTextCursor cur(&doc);
  cur.beginEditBlock();
  EmitItems(cur, FBody);
  cur.endEditBlock();
  doc.setUndoRedoEnabled(undo);

  for (int kind = 0; kind < 4; ++kind) {
    if (!FPartRead[kind])
      continue;
    TRichDocument& part = FRich.MakeHeaderFooter(static_cast<tHeaderFooter>(kind));
    part.Doc().setDefaultFont(doc.defaultFont());
    FListObjects.clear();
    QTextCursor pc(&part.Doc());
    EmitItems(pc, FParts[kind]);
    // Pictures were added to the document as they were read: the header
    // gets its own.
    for (QTextBlock b = part.Doc().begin(); b.isValid(); b = b.next())
      for (auto it = b.begin(); !it.atEnd(); ++it) {
        const QTextCharFormat f = it.fragment().charFormat();
        if (!f.isImageFormat())
          continue;
        const QString name = f.toImageFormat().name();
        const QByteArray bytes = FRich.PictureBytes(name);
        tPictureKind pk;
        if (PictureKindOfBytes(bytes, pk))
          part.AddPicture(bytes, pk);
      }
  }
  BuildPageSetup();
  FRich.SetLossy(FLossy);
}

// Without a single page word the set-up keeps its defaults and is not marked as given.
void TRtfReader::BuildPageSetup() {
  if (!FPageGiven)
    return;
  rPageSetup& ps = FRich.PageSetup();
  ps.given = true;
  // The first section's value goes before the document's, and the present default is the last
  // resort.
  const auto value = [&](int word, int fallback) {
    if (FPage.sectionGiven[word])
      return FPage.sectionValue[word];
    return FPage.given[word] ? FPage.value[word] : fallback;
  };
  // Sizes out of any sense (a damaged file) fall back to the defaults: a
  // page between 1 cm and 5 m, margins within the page.
  const auto size = [&](int word, int fallback) {
    const int v = value(word, fallback);
    return v >= 567 && v <= 283465 ? v : fallback;
  };
  ps.paperWidth = size(pwPaperW, ps.paperWidth);
  ps.paperHeight = size(pwPaperH, ps.paperHeight);
  const auto margin = [&](int word, int fallback, int limit) {
    const int v = value(word, fallback);
    return v >= 0 && v < limit ? v : fallback;
  };
  ps.marginLeft = margin(pwMargL, ps.marginLeft, ps.paperWidth);
  // Uses the paper width and left margin just accepted, so the order of these lines matters. With
  // a width of 11906 and a left margin of 6000 the right margin must be below 5906, which leaves
  // room for text.
  ps.marginRight = margin(pwMargR, ps.marginRight, ps.paperWidth - ps.marginLeft);
  ps.marginTop = margin(pwMargT, ps.marginTop, ps.paperHeight);
  ps.marginBottom = margin(pwMargB, ps.marginBottom, ps.paperHeight - ps.marginTop);
  ps.headerY = margin(pwHeaderY, ps.headerY, ps.paperHeight);
  ps.footerY = margin(pwFooterY, ps.footerY, ps.paperHeight);
  ps.landscape = value(pwLandscape, 0) != 0;
  ps.titlePage = value(pwTitlePage, 0) != 0;
}

}  // namespace

// The document is emptied before the input is tested, so after false it is empty and does not hold
// its former text.
bool ReadRtf(const QByteArray& rtf, TRichDocument& doc) {
  doc.Clear();
  if (!LooksLikeRtf(rtf))
    return false;
  TRtfReader(rtf, doc).Read();
  return true;
}

}  // namespace brevanto
