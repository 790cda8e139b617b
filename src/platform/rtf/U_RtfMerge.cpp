// The merge runs in two steps. Reading a template (kept per file and change
// time, so a run of many documents reads it once) lists its visible
// characters with the bytes each came from, its paragraphs and its table
// rows. Merging finds the markers among those characters, turns the blocks
// into ranges of the template's bytes and then writes the output in one pass:
// bytes outside markers are copied, a block's range is written once per
// record. Nothing of a value is ever read as a marker again: values are
// written escaped, after the markers were found.

#include "platform/rtf/U_RtfMerge.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QLocale>
#include <QTemporaryFile>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/db/U_DataSet.h"
#include "platform/rtf/U_Rtf.h"
#include "platform/rtf/U_RtfLexer.h"

namespace brevanto {

namespace {

enum class tTerm : std::uint8_t { tmNone, tmPar, tmCell, tmRow };

struct rChar {
  qsizetype begin = 0;
  qsizetype end = 0;
  char16_t ch = 0;
  int para = 0;
};

struct rPara {
  qsizetype start = 0;      // first byte (after the previous paragraph's end)
  qsizetype end = 0;        // after the terminator
  qsizetype termBegin = 0;  // the terminator's bytes [termBegin, end)
  tTerm term = tTerm::tmNone;
  int context = 0;  // body, a header, a text box, ...
  int row = -1;     // the table row holding it
  int firstChar = 0;
  int chars = 0;
  int nonSpace = 0;
};

struct rRow {
  qsizetype start = 0;
  qsizetype end = 0;
  int table = 0;
  int firstPara = 0;
  int lastPara = 0;
};

struct rTokenDepth {
  qsizetype begin;
  qsizetype end;
  int depth;   // groups open before the token
  bool close;  // a closing brace
};

}  // namespace

struct rRtfTemplate {
  QByteArray bytes;
  std::vector<rChar> chars;
  std::vector<rPara> paras;
  std::vector<rRow> rows;
  std::vector<rTokenDepth> tokens;
  std::vector<int> contextDepth;  // the group depth each context lives at

  // Groups open at a byte position that starts a token (or the end).
  int DepthAt(qsizetype pos) const {
    auto it = std::lower_bound(tokens.begin(), tokens.end(), pos,
                               [](const rTokenDepth& t, qsizetype p) { return t.begin < p; });
    if (it == tokens.end())
      return tokens.empty() ? 0 : DepthAfterLast();
    return it->depth;
  }
  int DepthAfterLast() const { return finalDepth; }
  // The fewest groups open over the tokens in [a, b).
  int MinDepth(qsizetype a, qsizetype b) const {
    auto it = std::lower_bound(tokens.begin(), tokens.end(), a,
                               [](const rTokenDepth& t, qsizetype p) { return t.begin < p; });
    int m = DepthAt(a);
    for (; it != tokens.end() && it->begin < b; ++it)
      m = std::min(m, it->depth);
    return m;
  }
  // The position after the closing braces that follow pos directly (a
  // paragraph's end written inside a group of its own, "{... \par }"), not
  // below the depth given.
  qsizetype AfterClosers(qsizetype pos, int floor) const {
    auto it = std::lower_bound(tokens.begin(), tokens.end(), pos,
                               [](const rTokenDepth& t, qsizetype p) { return t.begin < p; });
    for (; it != tokens.end() && it->close && it->depth - 1 >= floor; ++it)
      pos = it->end;
    return pos;
  }
  int finalDepth = 0;
};

namespace {

// Destinations whose text is not part of what the document shows.
bool HiddenDestination(QByteArrayView w) {
  static const QList<QByteArray> kHidden = {
      "fonttbl",
      "colortbl",
      "stylesheet",
      "info",
      "pict",
      "fldinst",
      "listtable",
      "listoverridetable",
      "themedata",
      "colorschememapping",
      "latentstyles",
      "datastore",
      "xmlnstbl",
      "rsidtbl",
      "generator",
      "objdata",
      "bkmkstart",
      "bkmkend",
      "sp",
      "sn",
      "sv",
      "filetbl",
      "revtbl",
      "pgdsctbl",
      "listtext",
      "pntext",
      "pntxta",
      "pntxtb",
      "author",
      "operator",
      "title",
      "company",
      "template",
      "userprops",
      "xe",
      "tc",
      "txe",
      "protusertbl",
      "passwordhash",
      "mmathPr",
      "wgrffmtfilter",
      "fchars",
      "lchars",
      "nonshppict",
      "ud",
      "fldtype",
      "levelnumbers",
      "leveltext",
      "atnid",
      "atnauthor",
      "atndate",
      "atnref",
      "falt",
      "panose",
      "keywords",
      "subject",
      "doccomm",
      "comment",
      "hlinkbase",
      "picprop",
      "blipuid",
      "ftnsep",
      "ftnsepc",
      "aftnsep",
      "aftnsepc",
      "shpgrp",
  };
  for (const QByteArray& h : kHidden)
    if (w == h)
      return true;
  return false;
}

// Destinations with paragraphs of their own, shown on the page.
bool OwnParagraphs(QByteArrayView w) {
  static const QList<QByteArray> kOwn = {"header",  "headerl", "headerr",  "headerf", "footer",     "footerl",
                                         "footerr", "footerf", "footnote", "shptxt",  "dptxbxtext", "annotation"};
  for (const QByteArray& o : kOwn)
    if (w == o)
      return true;
  return false;
}

// Reads the template's structure. False when the bytes are no RTF.
bool ParseTemplate(const QByteArray& bytes, rRtfTemplate& t) {
  t.bytes = bytes;
  if (!LooksLikeRtf(bytes))
    return false;
  struct rGroup {
    bool hidden = false;
    int context = 0;
    bool fresh = true;  // no control word seen yet in this group
  };
  struct rContext {
    int para = -1;  // the paragraph being read
    bool intbl = false;
  };
  std::vector<rGroup> groups;
  groups.push_back({true, 0, false});  // before "{\rtf"
  std::vector<rContext> contexts;      // by context number
  std::vector<int> contextStack;       // open contexts
  bool started = false;
  bool star = false;
  int openRow = -1;  // of the body's tables
  int tables = 0;

  auto newPara = [&](int context, qsizetype start) {
    rPara p;
    p.start = start;
    p.context = context;
    p.firstChar = static_cast<int>(t.chars.size());
    t.paras.push_back(p);
    return static_cast<int>(t.paras.size()) - 1;
  };
  auto currentPara = [&]() -> int {
    const int c = contextStack.back();
    return contexts[c].para;
  };
  auto addChar = [&](qsizetype b, qsizetype e, char16_t ch) {
    const int p = currentPara();
    rChar c{b, e, ch, p};
    t.chars.push_back(c);
    rPara& para = t.paras[p];
    ++para.chars;
    if (ch != u' ' && ch != u'\t' && ch != 0xA0)
      ++para.nonSpace;
  };
  auto endPara = [&](tTerm term, qsizetype termBegin, qsizetype end) {
    const int c = contextStack.back();
    rContext& ctx = contexts[c];
    rPara& p = t.paras[ctx.para];
    p.term = term;
    p.termBegin = termBegin;
    p.end = end;
    // Table rows are tracked in the body (and in each context separately would
    // need a row per context; text boxes and headers rarely hold tables and
    // a block there repeats paragraphs).
    const bool inTable = term == tTerm::tmCell || term == tTerm::tmRow || ctx.intbl;
    if (inTable) {
      if (openRow < 0) {
        rRow r;
        r.start = p.start;
        r.firstPara = ctx.para;
        r.lastPara = -1;
        const bool continues =
            !t.rows.empty() && t.rows.back().end == p.start && t.paras[t.rows.back().firstPara].context == c;
        r.table = continues ? t.rows.back().table : tables++;
        t.rows.push_back(r);
        openRow = static_cast<int>(t.rows.size()) - 1;
      }
      p.row = openRow;
      if (term == tTerm::tmRow) {
        t.rows[openRow].end = end;
        t.rows[openRow].lastPara = ctx.para;
        openRow = -1;
      }
    } else if (openRow >= 0) {
      // A row without its \row: it ends before this paragraph.
      rRow& r = t.rows[openRow];
      r.end = p.start;
      r.lastPara = ctx.para - 1;
      openRow = -1;
    }
    ctx.para = newPara(c, end);
  };

  TRtfLexer lexer(bytes);
  rRtfToken tok;
  qsizetype pendingUnicode = -1;  // a \u whose end is the next token's start
  char16_t pendingChar = 0;
  while (lexer.Next(tok)) {
    const int depthBefore =
        tok.kind == tRtfToken::rtGroupClose ? lexer.Depth() + 1 : lexer.Depth() - (tok.kind == tRtfToken::rtGroupOpen);
    t.tokens.push_back({tok.begin, tok.end, depthBefore, tok.kind == tRtfToken::rtGroupClose});
    if (pendingUnicode >= 0) {
      addChar(pendingUnicode, tok.begin, pendingChar);
      pendingUnicode = -1;
    }
    rGroup& g = groups.back();
    switch (tok.kind) {
      case tRtfToken::rtGroupOpen: {
        rGroup next = groups.back();
        next.fresh = true;
        groups.push_back(next);
        if (!started) {
          started = true;
          groups.back().hidden = false;
          contexts.push_back({});
          contextStack.push_back(0);
          contexts[0].para = newPara(0, tok.end);
          t.contextDepth.push_back(1);
          groups.back().context = 0;
        }
        star = false;
        continue;
      }
      case tRtfToken::rtGroupClose: {
        if (groups.size() <= 1)
          continue;
        const rGroup closing = groups.back();
        groups.pop_back();
        bool skipped = closing.hidden && !groups.back().hidden;
        if (!contextStack.empty() && closing.context != groups.back().context && contextStack.size() > 1) {
          // A header, footer or text box ends: its last paragraph with it.
          rContext& ctx = contexts[contextStack.back()];
          rPara& p = t.paras[ctx.para];
          p.end = p.termBegin = tok.begin;
          contextStack.pop_back();
          skipped = true;
        }
        // A paragraph without text yet starts after the tables, headers and
        // other groups before it, so that repeating it repeats none of them.
        if (skipped && !contextStack.empty()) {
          const int c = contextStack.back();
          rPara& p = t.paras[contexts[c].para];
          if (p.chars == 0 && lexer.Depth() == t.contextDepth[c] && (c != 0 || p.row < 0))
            p.start = tok.end;
        }
        star = false;
        continue;
      }
      case tRtfToken::rtBinary:
        star = false;
        g.fresh = false;
        continue;
      case tRtfToken::rtWord: {
        const bool wasFresh = g.fresh;
        const bool wasStar = star;
        g.fresh = false;
        star = false;
        if (g.hidden)
          continue;
        if (wasFresh && (HiddenDestination(tok.text) || (wasStar && tok.text != "shpinst"))) {
          g.hidden = true;
          continue;
        }
        if (wasFresh && OwnParagraphs(tok.text)) {
          const int c = static_cast<int>(contexts.size());
          contexts.push_back({});
          contextStack.push_back(c);
          g.context = c;
          t.contextDepth.push_back(lexer.Depth());
          contexts[c].para = newPara(c, tok.end);
          continue;
        }
        if (contextStack.empty())
          continue;
        const QByteArrayView w = tok.text;
        if (w == "par" || w == "sect") {
          endPara(tTerm::tmPar, tok.begin, tok.end);
        } else if (w == "cell" || w == "nestcell") {
          contexts[contextStack.back()].intbl = true;
          endPara(tTerm::tmCell, tok.begin, tok.end);
        } else if (w == "row") {
          contexts[contextStack.back()].intbl = true;
          endPara(tTerm::tmRow, tok.begin, tok.end);
        } else if (w == "nestrow") {
          endPara(tTerm::tmCell, tok.begin, tok.end);
        } else if (w == "intbl") {
          contexts[contextStack.back()].intbl = true;
        } else if (w == "pard") {
          contexts[contextStack.back()].intbl = false;
        } else if (w == "u") {
          int v = tok.param;
          if (v < 0)
            v += 65536;
          pendingUnicode = tok.begin;
          pendingChar = static_cast<char16_t>(v < 0 || v > 0xFFFF ? 0xFFFD : v);
        } else if (w == "tab") {
          addChar(tok.begin, tok.end, u'\t');
        } else if (w == "line" || w == "page" || w == "column") {
          addChar(tok.begin, tok.end, u'\n');
        } else if (w == "emdash" || w == "endash" || w == "bullet" || w == "lquote" || w == "rquote" ||
                   w == "ldblquote" || w == "rdblquote" || w == "emspace" || w == "enspace" || w == "qmspace") {
          addChar(tok.begin, tok.end, 0x2014);  // a visible character that is no marker text
        }
        continue;
      }
      case tRtfToken::rtSymbol: {
        const bool wasFresh = g.fresh;
        g.fresh = false;
        if (tok.symbol == '*') {
          star = true;
          g.fresh = wasFresh;
          continue;
        }
        star = false;
        if (g.hidden || contextStack.empty())
          continue;
        switch (tok.symbol) {
          case '\\':
          case '{':
          case '}':
            addChar(tok.begin, tok.end, static_cast<char16_t>(tok.symbol));
            break;
          case '~':
            addChar(tok.begin, tok.end, 0xA0);
            break;
          case '_':
            addChar(tok.begin, tok.end, 0x2011);
            break;
          case '\n':
          case '\r':
            endPara(tTerm::tmPar, tok.begin, tok.end);
            break;
          default:
            break;
        }
        continue;
      }
      case tRtfToken::rtHex:
        g.fresh = false;
        star = false;
        if (!g.hidden && !contextStack.empty() && tok.byte >= 0)
          addChar(tok.begin, tok.end, static_cast<char16_t>(tok.byte));
        continue;
      case tRtfToken::rtText:
        star = false;
        if (g.hidden || contextStack.empty())
          continue;
        for (qsizetype k = 0; k < tok.text.size(); ++k)
          addChar(tok.begin + k, tok.begin + k + 1, static_cast<unsigned char>(tok.text[k]));
        continue;
    }
  }
  if (pendingUnicode >= 0)
    addChar(pendingUnicode, bytes.size(), pendingChar);
  t.finalDepth = lexer.Depth();
  // A truncated template: the paragraphs still open end at its end.
  while (!contextStack.empty()) {
    rPara& p = t.paras[contexts[contextStack.back()].para];
    p.end = p.termBegin = bytes.size();
    contextStack.pop_back();
  }
  if (openRow >= 0) {
    t.rows[openRow].end = bytes.size();
    t.rows[openRow].lastPara = static_cast<int>(t.paras.size()) - 1;
  }
  return true;
}

// ---------------------------------------------------------------------------
// Values as RTF.

void AppendEscaped(QByteArray& out, const QString& value) {
  if (value.isEmpty())
    return;
  bool wide = false;
  for (const QChar c : value)
    if (c.unicode() >= 0x80) {
      wide = true;
      break;
    }
  out += wide ? QByteArrayLiteral("{\\uc1 ") : QByteArrayLiteral("{");
  const qsizetype n = value.size();
  out.reserve(out.size() + n + 8);
  for (qsizetype i = 0; i < n; ++i) {
    const char16_t c = value[i].unicode();
    switch (c) {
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
      case u'\r':
        if (i + 1 < n && value[i + 1] == QLatin1Char('\n'))
          continue;
        out += "\\line ";
        continue;
      case u'\n':
      case 0x2028:
      case 0x2029:
        out += "\\line ";
        continue;
      default:
        break;
    }
    if (c < 0x20 || c == 0x7F)
      continue;  // other control characters have no place in a document
    if (c < 0x80) {
      out += static_cast<char>(c);
      continue;
    }
    out += "\\u";
    out += QByteArray::number(c > 0x7FFF ? static_cast<int>(c) - 0x10000 : static_cast<int>(c));
    out += '?';
  }
  out += '}';
}

// A picture box in millimetres: "20x20", "35x", "x30"; 0 where not given.
struct rBox {
  double w = 0;
  double h = 0;
};

rBox ParseBox(const QString& text) {
  rBox box;
  const qsizetype x = text.indexOf(QLatin1Char('x'), 0, Qt::CaseInsensitive);
  if (x < 0)
    return box;
  bool okW = false, okH = false;
  const double w = text.left(x).trimmed().toDouble(&okW);
  const double h = text.mid(x + 1).trimmed().toDouble(&okH);
  box.w = okW && w > 0 && w < 10000 ? w : 0;
  box.h = okH && h > 0 && h < 10000 ? h : 0;
  return box;
}

// The resolution a PNG states for itself (its pHYs chunk in pixels per
// metre), or 0. Pictures the program draws for print (barcodes, QR codes)
// state theirs, so that they keep their physical size at print resolution.
double PngDpi(const QByteArray& png) {
  if (!png.startsWith("\x89PNG\r\n\x1a\n"))
    return 0;
  const auto be32 = [&](qsizetype i) {
    return (quint32(quint8(png[i])) << 24) | (quint32(quint8(png[i + 1])) << 16) | (quint32(quint8(png[i + 2])) << 8) |
           quint32(quint8(png[i + 3]));
  };
  for (qsizetype i = 8; i + 8 <= png.size();) {
    const quint32 lengte = be32(i);
    const QByteArrayView soort(png.constData() + i + 4, 4);
    if (soort == "IDAT" || lengte > quint32(png.size()))
      return 0;  // the chunk comes before the picture's data, or not at all
    if (soort == "pHYs" && lengte == 9 && i + 8 + 9 <= png.size()) {
      const quint32 x = be32(i + 8);
      const quint32 y = be32(i + 12);
      if (png[i + 16] != 1 || x == 0 || x != y)
        return 0;  // no unit (an aspect only) or pixels that are not square
      return x * 0.0254;
    }
    i += 12 + qsizetype(lengte);
  }
  return 0;
}

void AppendPicture(QByteArray& out, const QByteArray& bytes, const rBox& box) {
  if (bytes.isEmpty())
    return;
  QBuffer buffer;
  buffer.setData(bytes);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer);
  const QByteArray format = reader.format();
  if (format.isEmpty())
    return;  // no picture
  QSize size = reader.size();
  QByteArray data;
  const char* blip = nullptr;
  if (format == "png") {
    data = bytes;
    blip = "\\pngblip";
  } else if (format == "jpeg" || format == "jpg") {
    data = bytes;
    blip = "\\jpegblip";
  } else {
    const QImage image = reader.read();
    if (image.isNull())
      return;
    size = image.size();
    QBuffer png(&data);
    png.open(QIODevice::WriteOnly);
    if (!image.save(&png, "PNG"))
      return;
    blip = "\\pngblip";
  }
  if (!size.isValid() || size.isEmpty()) {
    const QImage image = QImage::fromData(bytes);
    if (image.isNull())
      return;
    size = image.size();
  }
  // Its own size at 96 dpi (15 twips a pixel) or at the resolution a PNG
  // states, or the box kept in aspect.
  const double dpi = format == "png" ? PngDpi(bytes) : 0;
  const double twipsPerPixel = dpi >= 24 && dpi <= 2400 ? 1440.0 / dpi : 15.0;
  double goalW = size.width() * twipsPerPixel;
  double goalH = size.height() * twipsPerPixel;
  constexpr double kTwipsPerMm = 1440.0 / 25.4;
  if (box.w > 0 && box.h > 0) {
    const double scale = std::min(box.w * kTwipsPerMm / goalW, box.h * kTwipsPerMm / goalH);
    goalW *= scale;
    goalH *= scale;
  } else if (box.w > 0) {
    goalH *= box.w * kTwipsPerMm / goalW;
    goalW = box.w * kTwipsPerMm;
  } else if (box.h > 0) {
    goalW *= box.h * kTwipsPerMm / goalH;
    goalH = box.h * kTwipsPerMm;
  }
  out += "{\\pict";
  out += blip;
  out += "\\picw" + QByteArray::number(size.width());
  out += "\\pich" + QByteArray::number(size.height());
  out += "\\picwgoal" + QByteArray::number(qRound(goalW));
  out += "\\pichgoal" + QByteArray::number(qRound(goalH));
  out += '\n';
  // Hex in lines of 128 digits, as word processors write it.
  const QByteArray hex = data.toHex();
  out.reserve(out.size() + hex.size() + hex.size() / 128 + 4);
  for (qsizetype i = 0; i < hex.size(); i += 128) {
    out += QByteArrayView(hex).sliced(i, std::min<qsizetype>(128, hex.size() - i));
    out += '\n';
  }
  out += '}';
}

QString Grouped(const QString& digits, QChar sep) {
  if (sep.isNull() || digits.size() <= 3)
    return digits;
  QString out;
  const qsizetype n = digits.size();
  for (qsizetype i = 0; i < n; ++i) {
    if (i > 0 && (n - i) % 3 == 0)
      out += sep;
    out += digits[i];
  }
  return out;
}

// "-1234.5" in the run's notation.
QString Notation(const QString& plain, QChar dec, QChar thousands) {
  QString s = plain;
  QString sign;
  if (s.startsWith(QLatin1Char('-'))) {
    sign = QStringLiteral("-");
    s.remove(0, 1);
  }
  const qsizetype dot = s.indexOf(QLatin1Char('.'));
  const QString whole = dot < 0 ? s : s.left(dot);
  const QString frac = dot < 0 ? QString() : s.mid(dot + 1);
  return sign + Grouped(whole, thousands) + (frac.isEmpty() ? QString() : QString(dec) + frac);
}

// ---------------------------------------------------------------------------
// Markers.

enum class tMarker : std::uint8_t { mkField, mkVariable, mkScan, mkEndScan };

struct rMarker {
  tMarker kind = tMarker::mkField;
  int first = 0;  // characters [first, last]
  int last = 0;
  QString text;     // as written, for errors
  QString dataset;  // lower case
  QString field;    // as written
  QString variable;
  TField* fieldOf = nullptr;  // the field, found once per merge
  rBox box;
  bool hasBox = false;
};

bool IsName(QStringView s) {
  if (s.isEmpty())
    return false;
  for (const QChar c : s)
    if (!(c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char(' ') || c == QLatin1Char('-')))
      return false;
  return true;
}

}  // namespace

// ---------------------------------------------------------------------------
// One merge: the markers of a parsed template against this engine's data.

class TRtfMerge::TRun {
 public:
  TRun(TRtfMerge& engine, const rRtfTemplate& t, const QString& name) : E(engine), T(t), FName(name) {}
  bool Run(QByteArray& out, QString* error);

 private:
  struct rNode {
    enum tKind { nkRoot, nkBlock, nkMarker, nkDrop } kind = nkRoot;
    qsizetype begin = 0;
    qsizetype end = 0;
    int marker = -1;  // nkMarker, nkBlock (its scan marker)
    TDataSet* data = nullptr;
    QString dataset;  // lower case
    std::vector<int> children;
  };

  bool FindMarkers();
  bool Resolve(const QString& content, rMarker& m) const;
  bool BuildBlocks(QString* error);
  bool Balanced(qsizetype a, qsizetype b, int context) const;
  bool Fit(qsizetype& a, qsizetype& b, int context) const;
  bool Emit(int node, QByteArray& out);
  QByteArray Kept(const rMarker& m) const;
  void Value(const rMarker& m, QByteArray& out);
  bool Matches(const QString& dataset);
  void FollowMaster(const QString& dataset);
  QString Fail(int message, const rMarker& m) const;

  TRtfMerge& E;
  const rRtfTemplate& T;
  QString FName;
  std::vector<rMarker> FMarkers;
  std::vector<int> FCharMarker;  // marker per character, -1 none
  std::vector<rNode> FNodes;
  QHash<QString, int> FScanning;  // datasets a block runs through now
  struct rLink {
    TDataSet* master = nullptr;
    std::vector<std::pair<TField*, TField*>> fields;  // detail's, master's
    bool broken = false;                              // a field named that is not there
  };
  QHash<QString, rLink> FLinks;  // by detail name, found once per merge
  bool FCancelled = false;
  QString FError;
};

bool TRtfMerge::TRun::Resolve(const QString& content, rMarker& m) const {
  if (content.compare(QLatin1String("endscan"), Qt::CaseInsensitive) == 0) {
    m.kind = tMarker::mkEndScan;
    return true;
  }
  if (content.startsWith(QLatin1String("scan("), Qt::CaseInsensitive) && content.endsWith(QLatin1Char(')'))) {
    const QString name = content.mid(5, content.size() - 6).trimmed();
    if (!IsName(name))
      return false;
    m.kind = tMarker::mkScan;
    m.dataset = name.toLower();
    return true;
  }
  qsizetype sep = -1;
  for (qsizetype i = 0; i < content.size(); ++i)
    if (content[i] == QLatin1Char(':') || content[i] == QLatin1Char('.')) {
      sep = i;
      break;
    }
  if (sep > 0) {
    const QString ds = content.left(sep).trimmed().toLower();
    QString rest = content.mid(sep + 1).trimmed();
    if (rest.startsWith(QLatin1Char('[')) && rest.endsWith(QLatin1Char(']')))
      rest = rest.mid(1, rest.size() - 2).trimmed();
    QString box;
    const qsizetype bar = rest.indexOf(QLatin1Char('|'));
    if (bar >= 0) {
      box = rest.mid(bar + 1);
      rest = rest.left(bar).trimmed();
    }
    TDataSet* data = E.FDatasets.value(ds);
    TField* field = data && IsName(rest) ? data->FindField(rest) : nullptr;
    if (!field)
      return false;
    m.kind = tMarker::mkField;
    m.fieldOf = field;
    m.dataset = ds;
    m.field = rest;
    if (bar >= 0) {
      m.hasBox = true;
      m.box = ParseBox(box);
    }
    return true;
  }
  const QString var = content.toLower();
  if (!E.FVariabelen.contains(var))
    return false;
  m.kind = tMarker::mkVariable;
  m.variable = var;
  return true;
}

bool TRtfMerge::TRun::FindMarkers() {
  const auto& chars = T.chars;
  const int n = static_cast<int>(chars.size());
  FCharMarker.assign(n, -1);
  constexpr int kLongest = 256;  // a marker is never longer; bounds the look-ahead
  int i = 0;
  while (i < n) {
    if (chars[i].ch != u'\\') {
      ++i;
      continue;
    }
    int j = i + 1;
    while (j < n && j - i <= kLongest && chars[j].para == chars[i].para && chars[j].ch != u'\\' &&
           chars[j].ch >= 0x20 && chars[j].ch != 0x2014)
      ++j;
    if (j >= n || j - i > kLongest || chars[j].para != chars[i].para || chars[j].ch != u'\\') {
      ++i;
      continue;
    }
    QString content;
    content.reserve(j - i);
    for (int k = i + 1; k < j; ++k)
      content += QChar(chars[k].ch);
    rMarker m;
    if (!content.isEmpty() && Resolve(content, m)) {
      m.first = i;
      m.last = j;
      m.text = QLatin1Char('\\') + content + QLatin1Char('\\');
      const int index = static_cast<int>(FMarkers.size());
      for (int k = i; k <= j; ++k)
        FCharMarker[k] = index;
      FMarkers.push_back(m);
      i = j + 1;
    } else {
      i = j;  // the closing backslash may open the next marker
    }
  }
  return true;
}

QString TRtfMerge::TRun::Fail(int message, const rMarker& m) const {
  return E.Fout(message, FName, m.text);
}

// The bytes of a marker that are no text of it: the groups and formatting
// the marker's characters were spread over, so the document stays whole.
QByteArray TRtfMerge::TRun::Kept(const rMarker& m) const {
  QByteArray kept;
  qsizetype pos = T.chars[m.first].begin;
  const qsizetype end = T.chars[m.last].end;
  for (int k = m.first; k <= m.last; ++k) {
    const rChar& c = T.chars[k];
    if (c.begin > pos)
      kept += QByteArrayView(T.bytes).sliced(pos, c.begin - pos);
    pos = std::max(pos, c.end);
  }
  if (end > pos)
    kept += QByteArrayView(T.bytes).sliced(pos, end - pos);
  return kept;
}

bool TRtfMerge::TRun::Balanced(qsizetype a, qsizetype b, int context) const {
  if (a > b)
    return false;
  const int da = T.DepthAt(a);
  if (da != T.DepthAt(b))
    return false;
  const int base = context < static_cast<int>(T.contextDepth.size()) ? T.contextDepth[context] : 1;
  return T.MinDepth(a, b) >= base;
}

// Word processors end paragraphs and rows inside groups of their own
// ("{... \par }"): a range may then need to start or end after the closing
// braces of such a group to hold whole groups.
bool TRtfMerge::TRun::Fit(qsizetype& a, qsizetype& b, int context) const {
  if (Balanced(a, b, context))
    return true;
  const int base = context < static_cast<int>(T.contextDepth.size()) ? T.contextDepth[context] : 1;
  const qsizetype a2 = T.AfterClosers(a, base);
  const qsizetype b2 = T.AfterClosers(b, base);
  for (const auto& [x, y] : {std::pair{a, b2}, std::pair{a2, b}, std::pair{a2, b2}})
    if (x <= y && Balanced(x, y, context)) {
      a = x;
      b = y;
      return true;
    }
  return false;
}

bool TRtfMerge::TRun::BuildBlocks(QString* error) {
  FNodes.clear();
  FNodes.push_back(rNode{rNode::nkRoot, 0, T.bytes.size()});
  // Characters of block markers, to tell a paragraph of markers only.
  std::vector<int> blockChars(T.paras.size(), 0);
  for (const rMarker& m : FMarkers)
    if (m.kind == tMarker::mkScan || m.kind == tMarker::mkEndScan)
      for (int k = m.first; k <= m.last; ++k) {
        const char16_t ch = T.chars[k].ch;
        if (ch != u' ' && ch != u'\t' && ch != 0xA0)
          ++blockChars[T.chars[k].para];
      }
  auto markersOnly = [&](int para) { return blockChars[para] > 0 && blockChars[para] == T.paras[para].nonSpace; };
  auto rowMarkersOnly = [&](int row) {
    const rRow& r = T.rows[row];
    bool any = false;
    for (int p = r.firstPara; p <= r.lastPara; ++p) {
      if (T.paras[p].nonSpace != blockChars[p])
        return false;
      any = any || blockChars[p] > 0;
    }
    return any;
  };

  struct rEdit {
    qsizetype begin, end;
    int marker;  // -1: dropped bytes
  };
  struct rOpen {
    int marker;
  };
  std::vector<rEdit> edits;
  struct rBlock {
    qsizetype begin, end;
    int scan;
    int endScan;
  };
  std::vector<rBlock> blocks;
  std::vector<int> stack;
  for (int i = 0; i < static_cast<int>(FMarkers.size()); ++i) {
    const rMarker& m = FMarkers[i];
    if (m.kind == tMarker::mkScan) {
      if (!E.FDatasets.contains(m.dataset)) {
        if (error)
          *error = Fail(31944, m);
        return false;
      }
      // A dataset has one current record: a block inside a block of the
      // same dataset would move it under its enclosing block's feet.
      for (const int open : stack)
        if (FMarkers[open].dataset == m.dataset) {
          if (error)
            *error = Fail(31949, m);
          return false;
        }
      stack.push_back(i);
      continue;
    }
    if (m.kind != tMarker::mkEndScan) {
      edits.push_back({T.chars[m.first].begin, T.chars[m.last].end, i});
      continue;
    }
    if (stack.empty()) {
      if (error)
        *error = Fail(31942, m);
      return false;
    }
    const int s = stack.back();
    stack.pop_back();
    const rMarker& sm = FMarkers[s];
    const int ps = T.chars[sm.first].para;
    const int pe = T.chars[m.first].para;
    const rPara& PS = T.paras[ps];
    const rPara& PE = T.paras[pe];
    const qsizetype sBegin = T.chars[sm.first].begin, sEnd = T.chars[sm.last].end;
    const qsizetype eBegin = T.chars[m.first].begin, eEnd = T.chars[m.last].end;
    edits.push_back({sBegin, sEnd, s});
    edits.push_back({eBegin, eEnd, i});
    rBlock b{0, 0, s, i};
    if (PS.context != PE.context) {
      if (error)
        *error = Fail(31945, sm);
      return false;
    }
    if (ps == pe) {
      b.begin = sEnd;
      b.end = eBegin;
      if (markersOnly(ps)) {
        // Nothing but markers: the paragraph goes with them.
        for (int k = PS.firstChar; k < PS.firstChar + PS.chars; ++k)
          if (FCharMarker[k] < 0)
            edits.push_back({T.chars[k].begin, T.chars[k].end, -1});
        if (PS.term == tTerm::tmPar)
          edits.push_back({PS.termBegin, PS.end, -1});
      }
    } else if (PS.row >= 0 || PE.row >= 0) {
      if (PS.row < 0 || PE.row < 0 || T.rows[PS.row].table != T.rows[PE.row].table) {
        if (error)
          *error = Fail(31943, sm);
        return false;
      }
      const rRow& RS = T.rows[PS.row];
      const rRow& RE = T.rows[PE.row];
      b.begin = RS.start;
      b.end = RE.end;
      if (PS.row != PE.row) {
        qsizetype a = RS.start, z = RS.end;
        if (rowMarkersOnly(PS.row) && Fit(a, z, PS.context)) {
          edits.push_back({a, z, -1});
          b.begin = z;
        }
        a = RE.start;
        z = RE.end;
        if (rowMarkersOnly(PE.row) && Fit(a, z, PE.context)) {
          edits.push_back({a, z, -1});
          b.end = a;
        }
      }
    } else {
      b.begin = PS.start;
      b.end = PE.end;
      for (const int p : {ps, pe}) {
        const rPara& P = T.paras[p];
        if (!markersOnly(p))
          continue;
        for (int k = P.firstChar; k < P.firstChar + P.chars; ++k)
          if (FCharMarker[k] < 0)
            edits.push_back({T.chars[k].begin, T.chars[k].end, -1});
        if (P.term == tTerm::tmPar)
          edits.push_back({P.termBegin, P.end, -1});
        if (p == ps)
          b.begin = P.end;
        else
          b.end = P.start;
      }
    }
    if (b.end < b.begin)
      b.end = b.begin;
    if (!Fit(b.begin, b.end, PS.context)) {
      if (error)
        *error = Fail(31945, sm);
      return false;
    }
    blocks.push_back(b);
  }
  if (!stack.empty()) {
    if (error)
      *error = Fail(31941, FMarkers[stack.back()]);
    return false;
  }

  // The tree: blocks nest by their ranges (an enclosing block first), the
  // edits go to the innermost block holding them.
  std::sort(blocks.begin(), blocks.end(), [](const rBlock& a, const rBlock& b) {
    if (a.begin != b.begin)
      return a.begin < b.begin;
    return a.end != b.end ? a.end > b.end : a.scan < b.scan;
  });
  std::sort(edits.begin(), edits.end(),
            [](const rEdit& a, const rEdit& b) { return a.begin != b.begin ? a.begin < b.begin : a.end > b.end; });
  // Dropped ranges hold marker edits and other dropped bytes: keep the widest.
  std::vector<rEdit> flat;
  for (const rEdit& e : edits) {
    if (!flat.empty() && e.begin < flat.back().end) {
      if (e.end <= flat.back().end && (flat.back().marker < 0 || e.marker == flat.back().marker))
        continue;  // inside a dropped range
      if (error)
        *error = Fail(31945, FMarkers[e.marker >= 0 ? e.marker : flat.back().marker >= 0 ? flat.back().marker : 0]);
      return false;
    }
    flat.push_back(e);
  }
  struct rItem {
    qsizetype begin, end;
    bool block;
    int index;
  };
  std::vector<rItem> items;
  items.reserve(blocks.size() + flat.size());
  for (int k = 0; k < static_cast<int>(blocks.size()); ++k)
    items.push_back({blocks[k].begin, blocks[k].end, true, k});
  for (int k = 0; k < static_cast<int>(flat.size()); ++k)
    items.push_back({flat[k].begin, flat[k].end, false, k});
  std::stable_sort(items.begin(), items.end(), [](const rItem& a, const rItem& b) {
    if (a.begin != b.begin)
      return a.begin < b.begin;
    if (a.block != b.block)
      return a.block;  // a block starting where an edit starts holds it
    return a.end > b.end;
  });
  std::vector<int> open{0};
  for (const rItem& it : items) {
    while (open.size() > 1 && it.begin >= FNodes[open.back()].end &&
           !(it.begin == FNodes[open.back()].end && it.end == it.begin && false))
      open.pop_back();
    rNode& parent = FNodes[open.back()];
    if (it.end > parent.end) {
      const int marker = it.block ? blocks[it.index].scan : flat[it.index].marker;
      if (error)
        *error = Fail(31945, FMarkers[marker >= 0 ? marker : 0]);
      return false;
    }
    rNode node;
    node.begin = it.begin;
    node.end = it.end;
    if (it.block) {
      node.kind = rNode::nkBlock;
      node.marker = blocks[it.index].scan;
      node.dataset = FMarkers[node.marker].dataset;
      node.data = E.FDatasets.value(node.dataset);
    } else {
      node.marker = flat[it.index].marker;
      node.kind = node.marker >= 0 ? rNode::nkMarker : rNode::nkDrop;
    }
    const int index = static_cast<int>(FNodes.size());
    FNodes.push_back(node);
    FNodes[open.back()].children.push_back(index);
    if (it.block)
      open.push_back(index);
  }
  return true;
}

// Whether the dataset's current record belongs to its master's current one.
bool TRtfMerge::TRun::Matches(const QString& dataset) {
  auto it = FLinks.find(dataset);
  if (it == FLinks.end()) {
    rLink link;
    const auto detailOf = E.FDetails.constFind(dataset);
    TDataSet* detail = E.FDatasets.value(dataset);
    if (detailOf != E.FDetails.constEnd() && detail) {
      link.master = E.FDatasets.value(detailOf->master.toLower());
      if (link.master)
        for (const auto& [df, mf] : detailOf->velden) {
          TField* d = detail->FindField(df);
          TField* m = link.master->FindField(mf);
          if (!d || !m)
            link.broken = true;
          else
            link.fields.emplace_back(d, m);
        }
    }
    it = FLinks.insert(dataset, link);
  }
  const rLink& link = *it;
  if (!link.master)
    return true;
  if (link.broken || !link.master->Active() || link.master->Eof())
    return false;
  for (const auto& [d, m] : link.fields)
    if (!(d->Value() == m->Value()) && d->AsString() != m->AsString())
      return false;
  return true;
}

// Outside its block a detail shows the first row of its master's record.
void TRtfMerge::TRun::FollowMaster(const QString& dataset) {
  if (!E.FDetails.contains(dataset) || FScanning.contains(dataset))
    return;
  TDataSet* data = E.FDatasets.value(dataset);
  if (!data || !data->Active())
    return;
  if (!data->Eof() && Matches(dataset))
    return;
  data->First();
  while (!data->Eof() && !Matches(dataset))
    data->Next();
}

void TRtfMerge::TRun::Value(const rMarker& m, QByteArray& out) {
  if (m.kind == tMarker::mkVariable) {
    AppendEscaped(out, E.FVariabelen.value(m.variable));
    return;
  }
  if (m.kind != tMarker::mkField)
    return;
  TDataSet* data = E.FDatasets.value(m.dataset);
  if (!data || !data->Active())
    return;
  FollowMaster(m.dataset);
  if (data->IsEmpty() || data->Eof())
    return;
  TField* f = m.fieldOf;
  if (!f || f->IsNull())
    return;
  switch (f->DataType()) {
    case ftBlob:
      AppendPicture(out, f->AsBytes(), m.box);
      return;
    case ftBoolean:
      AppendEscaped(out, f->AsBoolean() ? QStringLiteral("True") : QStringLiteral("False"));
      return;
    case ftSmallint:
    case ftInteger:
    case ftLargeint:
      AppendEscaped(out, QString::number(f->AsLargeInt()));
      return;
    case ftFloat:
      AppendEscaped(out, Notation(QString::number(f->AsFloat(), 'f', QLocale::FloatingPointShortest), E.FDecimaal,
                                  E.FDuizendtal));
      return;
    case ftDecimal: {
      // Amounts with at least two decimals, the four stored ones when used.
      const std::int64_t raw = f->AsDecimalRaw();
      const bool negative = raw < 0;
      const quint64 a = negative ? 0 - static_cast<quint64>(raw) : static_cast<quint64>(raw);
      QString frac = QStringLiteral("%1").arg(a % 10000, 4, 10, QLatin1Char('0'));
      while (frac.size() > 2 && frac.endsWith(QLatin1Char('0')))
        frac.chop(1);
      const QString plain =
          (negative ? QStringLiteral("-") : QString()) + QString::number(a / 10000) + QLatin1Char('.') + frac;
      AppendEscaped(out, Notation(plain, E.FDecimaal, E.FDuizendtal));
      return;
    }
    case ftDate:
      AppendEscaped(out, QLocale().toString(f->AsDate(), QLocale::ShortFormat));
      return;
    case ftTime:
      AppendEscaped(out, QLocale().toString(f->AsTime(), QLocale::LongFormat));
      return;
    case ftDateTime:
      AppendEscaped(out, QLocale().toString(f->AsDateTime(), QLocale::ShortFormat));
      return;
    default:
      if (m.hasBox) {
        // A picture field kept as text holds no picture.
        return;
      }
      AppendEscaped(out, f->AsString());
      return;
  }
}

// Where a control word of the output now stands right before letters,
// digits, a space or a hyphen (the marker that delimited it is gone), a space
// ends it.
void Delimit(QByteArray& out, const QByteArrayView& bytes, qsizetype next) {
  if (next >= bytes.size() || out.isEmpty())
    return;
  const unsigned char n = static_cast<unsigned char>(bytes[next]);
  if (!std::isalnum(n) && n != ' ' && n != '-')
    return;
  qsizetype k = out.size() - 1;
  while (k >= 0 && std::isdigit(static_cast<unsigned char>(out[k])))
    --k;
  if (k >= 0 && out[k] == '-')
    --k;
  const qsizetype letters = k;
  while (k >= 0 && std::isalpha(static_cast<unsigned char>(out[k])))
    --k;
  if (k < 0 || k == letters || out[k] != '\\')
    return;
  // An escaped backslash before the letters makes them text.
  qsizetype slashes = 0;
  for (qsizetype j = k; j >= 0 && out[j] == '\\'; --j)
    ++slashes;
  if (slashes % 2 == 1)
    out += ' ';
}

bool TRtfMerge::TRun::Emit(int index, QByteArray& out) {
  const rNode& node = FNodes[index];
  const QByteArrayView bytes(T.bytes);
  auto children = [&](qsizetype from, qsizetype to) -> bool {
    qsizetype pos = from;
    for (const int c : FNodes[index].children) {
      const rNode& child = FNodes[c];
      if (child.begin > pos)
        out += bytes.sliced(pos, child.begin - pos);
      if (!Emit(c, out))
        return false;
      pos = std::max(pos, child.end);
      Delimit(out, bytes, pos < to ? pos : node.end);
    }
    if (to > pos)
      out += bytes.sliced(pos, to - pos);
    return true;
  };
  switch (node.kind) {
    case rNode::nkRoot:
      return children(node.begin, node.end);
    case rNode::nkDrop:
      return true;
    case rNode::nkMarker: {
      const rMarker& m = FMarkers[node.marker];
      Value(m, out);
      out += Kept(m);
      return true;
    }
    case rNode::nkBlock:
      break;
  }
  TDataSet* data = node.data;
  if (!data || !data->Active())
    return true;  // an empty dataset gives nothing
  const QString name = E.FDatasetNames.value(node.dataset, node.dataset);
  int count = 0;
  if (E.OpRecord) {
    data->First();
    while (!data->Eof()) {
      if (Matches(node.dataset))
        ++count;
      data->Next();
    }
  }
  FScanning[node.dataset] += 1;
  int recno = 0;
  bool ok = true;
  data->First();
  while (!data->Eof()) {
    if (Matches(node.dataset)) {
      ++recno;
      if (E.OpRecord && !E.OpRecord(name, recno, count)) {
        FCancelled = true;
        ok = false;
        break;
      }
      if (!children(node.begin, node.end)) {
        ok = false;
        break;
      }
      Delimit(out, bytes, node.begin);
    }
    data->Next();
  }
  if (--FScanning[node.dataset] == 0)
    FScanning.remove(node.dataset);
  // Back on its first record, so that the template can scan it again.
  data->First();
  return ok;
}

bool TRtfMerge::TRun::Run(QByteArray& out, QString* error) {
  FindMarkers();
  if (!BuildBlocks(error))
    return false;
  out.clear();
  out.reserve(T.bytes.size() + T.bytes.size() / 2);
  // A field outside a block reads its dataset's current record: the caller's.
  QList<TDataSet*> disabled;
  for (TDataSet* d : std::as_const(E.FDatasets))
    if (d && !disabled.contains(d)) {
      d->DisableControls();
      disabled << d;
    }
  const bool ok = Emit(0, out);
  for (TDataSet* d : std::as_const(disabled))
    d->EnableControls();
  if (!ok) {
    out.clear();
    if (error)
      *error = E.Fout(31946, FName);
    return false;
  }
  return true;
}

// ---------------------------------------------------------------------------

TRtfMerge::TRtfMerge() {
  const QLocale locale;
  const QString dec = locale.decimalPoint();
  const QString group = locale.groupSeparator();
  FDecimaal = dec.size() == 1 ? dec[0] : QLatin1Char('.');
  FDuizendtal = group.size() == 1 ? group[0] : QChar();
}

TRtfMerge::~TRtfMerge() = default;

QString TRtfMerge::Fout(int nummer, const QString& aanvulling1, const QString& aanvulling2) {
  FFoutNummer = nummer;
  if (Bericht)
    return Bericht(nummer, aanvulling1, aanvulling2);
  // The English texts of the messages, for a program without its messages.
  QString tekst;
  switch (nummer) {
    case 31940:
      tekst = QStringLiteral("The template \"@@1\" is no RTF document.");
      break;
    case 31941:
      tekst = QStringLiteral("In the template \"@@1\" the block @@2 is not closed by \\endscan\\.");
      break;
    case 31942:
      tekst = QStringLiteral("In the template \"@@1\" the marker @@2 closes a block that was not opened.");
      break;
    case 31943:
      tekst = QStringLiteral("In the template \"@@1\" the block @@2 crosses the edge of a table.");
      break;
    case 31944:
      tekst = QStringLiteral("In the template \"@@1\" the block @@2 names a dataset this document does not have.");
      break;
    case 31945:
      tekst = QStringLiteral(
          "In the template \"@@1\" the block @@2 cannot be repeated: its markers lie in different parts of the "
          "document.");
      break;
    case 31946:
      tekst = QStringLiteral("Merging the template \"@@1\" was cancelled.");
      break;
    case 31947:
      tekst = QStringLiteral("The template \"@@1\" cannot be read: @@2");
      break;
    case 31948:
      tekst = QStringLiteral("The merged document \"@@1\" cannot be written: @@2");
      break;
    case 31949:
      tekst = QStringLiteral("In the template \"@@1\" the block @@2 lies inside a block of the same dataset.");
      break;
    default:
      tekst = QStringLiteral("Message %1").arg(nummer);
      break;
  }
  tekst.replace(QStringLiteral("@@1"), aanvulling1);
  tekst.replace(QStringLiteral("@@2"), aanvulling2);
  return tekst;
}

void TRtfMerge::ZetDataset(const QString& naam, TDataSet* data) {
  const QString key = naam.toLower();
  if (data) {
    FDatasets.insert(key, data);
    FDatasetNames.insert(key, naam);
  } else {
    FDatasets.remove(key);
    FDatasetNames.remove(key);
  }
}

void TRtfMerge::ZetDetail(const QString& detail, const QString& master, const QList<QPair<QString, QString>>& velden) {
  if (master.isEmpty() || velden.isEmpty())
    FDetails.remove(detail.toLower());
  else
    FDetails.insert(detail.toLower(), rDetail{master, velden});
}

void TRtfMerge::ZetVariabele(const QString& naam, const QString& waarde) {
  FVariabelen.insert(naam.toLower(), waarde);
}

void TRtfMerge::WisVariabelen() {
  FVariabelen.clear();
}

void TRtfMerge::ZetGetalNotatie(QChar decimaal, QChar duizendtal) {
  FDecimaal = decimaal;
  FDuizendtal = duizendtal;
}

bool TRtfMerge::Merge(const std::shared_ptr<const rRtfTemplate>& parsed, const QString& naam, QByteArray& uitvoer,
                      QString* fout) {
  FFoutNummer = 0;
  uitvoer.clear();
  TRun run(*this, *parsed, naam);
  return run.Run(uitvoer, fout);
}

bool TRtfMerge::SamenvoegenBytes(const QByteArray& sjabloon, QByteArray& uitvoer, QString* fout) {
  FFoutNummer = 0;
  const QString naam = QStringLiteral("(template)");
  auto parsed = std::make_shared<rRtfTemplate>();
  if (!ParseTemplate(sjabloon, *parsed)) {
    if (fout)
      *fout = Fout(31940, naam);
    uitvoer.clear();
    return false;
  }
  return Merge(parsed, naam, uitvoer, fout);
}

std::shared_ptr<const rRtfTemplate> TRtfMerge::Geparsed(const QString& sjabloon, QString* fout) {
  const QFileInfo info(sjabloon);
  const QString key = info.absoluteFilePath();
  const QDateTime changed = info.lastModified();
  const auto hit = FCache.constFind(key);
  if (hit != FCache.constEnd() && hit->changed == changed && hit->size == info.size() && info.exists())
    return hit->parsed;
  QFile in(sjabloon);
  if (!in.open(QIODevice::ReadOnly)) {
    if (fout)
      *fout = Fout(31947, sjabloon, in.errorString());
    return nullptr;
  }
  const QByteArray bytes = in.readAll();
  if (in.error() != QFileDevice::NoError) {
    if (fout)
      *fout = Fout(31947, sjabloon, in.errorString());
    return nullptr;
  }
  auto fresh = std::make_shared<rRtfTemplate>();
  if (!ParseTemplate(bytes, *fresh)) {
    if (fout)
      *fout = Fout(31940, sjabloon);
    return nullptr;
  }
  FCache.insert(key, rCached{changed, info.size(), fresh});
  return fresh;
}

bool TRtfMerge::TekstBevat(const QString& sjabloon, const QString& tekst) {
  const int nummer = FFoutNummer;
  const std::shared_ptr<const rRtfTemplate> parsed = Geparsed(sjabloon, nullptr);
  FFoutNummer = nummer;
  if (!parsed)
    return true;
  const QString gezocht = tekst.toCaseFolded();
  const qsizetype n = gezocht.size();
  if (n == 0)
    return true;
  const std::vector<rChar>& c = parsed->chars;
  for (size_t i = 0; i + static_cast<size_t>(n) <= c.size(); ++i) {
    qsizetype j = 0;
    while (j < n && QChar(c[i + static_cast<size_t>(j)].ch).toCaseFolded() == gezocht.at(j))
      ++j;
    if (j == n)
      return true;
  }
  return false;
}

bool TRtfMerge::Samenvoegen(const QString& sjabloon, const QString& uitvoer, QString* fout) {
  FFoutNummer = 0;
  const std::shared_ptr<const rRtfTemplate> parsed = Geparsed(sjabloon, fout);
  if (!parsed)
    return false;
  QByteArray merged;
  if (!Merge(parsed, sjabloon, merged, fout))
    return false;
  // Written whole or not at all: into a file beside it, renamed over the
  // output when complete. Not forced to disk: the merged document is a
  // working file that the data makes again, and forcing costs more than the
  // merge itself.
  const QFileInfo target(uitvoer);
  QTemporaryFile out(target.absolutePath() + QStringLiteral("/.") + target.fileName() + QStringLiteral(".XXXXXX"));
  bool written = out.open() && out.write(merged) == merged.size() && out.flush();
  QString reason = out.errorString();
  if (written) {
    // A full disk may answer only when the file is closed.
    out.close();
    written = out.error() == QFileDevice::NoError && QFileInfo(out.fileName()).size() == merged.size();
    if (!written)
      reason = out.errorString();
  }
  if (written) {
    if (std::rename(QFile::encodeName(out.fileName()).constData(), QFile::encodeName(uitvoer).constData()) == 0) {
      out.setAutoRemove(false);
      return true;
    }
    reason = QString::fromLocal8Bit(std::strerror(errno));
  }
  if (fout)
    *fout = Fout(31948, uitvoer, reason);
  return false;
}

}  // namespace brevanto
