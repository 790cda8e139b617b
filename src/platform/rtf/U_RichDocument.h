#pragma once
// The program's formatted text: a QTextDocument with the named styles that
// the texts use. RTF, the shop's HTML and plain text are all made from and
// read into this one model.
//
// What QTextDocument has no property for is kept in user properties of its
// formats (the numbers below), so that it travels with the text through
// editing, copying and undo.

#include <QColor>
#include <QList>
#include <QString>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextDocument>
#include <QTextListFormat>

#include <memory>

namespace brevanto {

namespace RichProp {
enum : int {
  // text and paragraph formats: the name of the style the text uses
  TextStyleName = QTextFormat::UserProperty + 1,
  ParaStyleName = QTextFormat::UserProperty + 2,
  // text: written into the shop's HTML as it stands, never escaped
  HtmlCode = QTextFormat::UserProperty + 3,
  // text: protected against restyling and splitting in the editor
  Protected = QTextFormat::UserProperty + 4,
  // links: colours while the mouse is over them, and when they are underlined
  LinkHoverColor = QTextFormat::UserProperty + 5,
  LinkHoverBack = QTextFormat::UserProperty + 6,
  LinkUnderlineMode = QTextFormat::UserProperty + 7,  // tLinkUnderline
  // pictures: the kind of picture data (tPictureKind) and its size in pixels
  PictureKind = QTextFormat::UserProperty + 8,
  // metafile pictures: the size their RTF gave (hundredths of a millimetre)
  PictureSourceWidth = QTextFormat::UserProperty + 9,
  PictureSourceHeight = QTextFormat::UserProperty + 10,
  // lists: the first number (Qt 6.4 lists always count from 1 on screen)
  ListStart = QTextFormat::UserProperty + 11,
  // text: a page field (tPageField); its text is the last value shown and is
  // replaced by the page's own number when the document is drawn on pages
  PageField = QTextFormat::UserProperty + 12,
};
}  // namespace RichProp

// The first number of a list, 1 when not set.
int ListStartOf(const QTextListFormat& format);

enum class tLinkUnderline { luAlways = 0, luNever = 1, luOnHover = 2 };

// Picture data in a document are kept as their file bytes, unchanged: the
// document resource named by the image format's name is a QByteArray.
// Windows metafiles cannot be drawn here; they are kept and shown as a box.
enum class tPictureKind { pkPng = 0, pkJpeg = 1, pkWmf = 2, pkEmf = 3 };

// A named style: the formats it applies and what the editor needs to know
// about it.
struct rRichStyle {
  QString name;
  QTextCharFormat charFormat;    // text styles
  QTextBlockFormat blockFormat;  // paragraph styles
  bool standard = true;          // offered in the editor's style box
  bool htmlCode = false;         // "HTML code": text written raw into the shop's HTML
  bool protectedText = false;
  QColor hoverColor;  // links in this style
  QColor hoverBack;
  tLinkUnderline underline = tLinkUnderline::luAlways;
  bool operator==(const rRichStyle& o) const;
};

// A field whose value depends on the page it is drawn on.
enum class tPageField { pfNone = 0, pfPage = 1, pfNumPages = 2 };

// The page field a text format holds (pfNone for ordinary text).
tPageField PageFieldOf(const QTextCharFormat& format);

// The page a document is laid out on, in twips as RTF counts. A document that
// never set its page (a shop text, a note) is printed on A4 with these
// margins; `given` tells the writer whether to write the page at all, so that
// such texts keep the RTF they always had.
struct rPageSetup {
  bool given = false;
  int paperWidth = 11906;  // A4: 210 x 297 mm
  int paperHeight = 16838;
  bool landscape = false;  // the paper turned: the longer side across
  int marginLeft = 1800;
  int marginRight = 1800;
  int marginTop = 1440;
  int marginBottom = 1440;
  int headerY = 720;       // from the top of the paper to the top of the header
  int footerY = 720;       // from the bottom of the paper to the bottom of the footer
  bool titlePage = false;  // the first page has its own header and footer
  bool operator==(const rPageSetup& o) const = default;

  // The paper as it lies on the page: landscape turns a portrait size (RTF
  // writers give either the turned or the upright size with \landscape).
  int PageWidth() const;
  int PageHeight() const;
};

// The header and footer texts a document can have. Left and right page
// variants are read as the all-pages ones: the program prints one-sided
// layouts.
enum class tHeaderFooter { hfHeader = 0, hfHeaderFirst = 1, hfFooter = 2, hfFooterFirst = 3 };

// The styles of a document or of a shared style set.
struct TRichStyleSheet {
  QList<rRichStyle> textStyles;
  QList<rRichStyle> paraStyles;
  // The first text or paragraph style of that name, or -1.
  int IndexOfText(const QString& name) const;
  int IndexOfPara(const QString& name) const;
  bool operator==(const TRichStyleSheet& o) const = default;
};

// The document and its styles.
class TRichDocument {
 public:
  TRichDocument();
  ~TRichDocument();
  TRichDocument(const TRichDocument&) = delete;
  TRichDocument& operator=(const TRichDocument&) = delete;

  QTextDocument& Doc() { return *FDoc; }
  const QTextDocument& Doc() const { return *FDoc; }
  TRichStyleSheet& Styles() { return FStyles; }
  const TRichStyleSheet& Styles() const { return FStyles; }

  void Clear();
  bool IsEmpty() const;

  // Adds picture bytes as a resource and returns the name to use in an image
  // format; the same bytes give the same name.
  QString AddPicture(const QByteArray& bytes, tPictureKind kind);
  // The bytes of a picture resource (empty when the name is unknown).
  QByteArray PictureBytes(const QString& name) const;

  // Removes the styles that no text or paragraph uses.
  void DeleteUnusedStyles();

  // The page the document is printed on.
  rPageSetup& PageSetup() { return FPageSetup; }
  const rPageSetup& PageSetup() const { return FPageSetup; }

  // A header or footer text, or nullptr when the document has none of that
  // kind. Its text uses this document's styles.
  TRichDocument* HeaderFooter(tHeaderFooter kind);
  const TRichDocument* HeaderFooter(tHeaderFooter kind) const;
  // The header or footer of that kind, made empty when there was none.
  TRichDocument& MakeHeaderFooter(tHeaderFooter kind);
  void RemoveHeaderFooter(tHeaderFooter kind);
  // The text to print at the top or bottom of a page (1 is the first), with
  // the first-page variant when the page set-up asks for one; nullptr when
  // that page has none.
  const TRichDocument* HeaderFooterForPage(bool header, int page) const;

  // Set when the document held parts this model cannot keep (drawn shapes,
  // absolute positions, fields other than page numbers): saving it would
  // lose them, so a window warns before it writes over the file.
  bool Lossy() const { return FLossy; }
  void SetLossy(bool lossy) { FLossy = lossy; }

  // A copy of the text for laying out and drawing elsewhere (a printer, a
  // PDF): the same content, formats and pictures, and no fetching of outside
  // resources. The caller owns it.
  std::unique_ptr<QTextDocument> CloneText() const;
  // The same into `target`, which may already have its layout and page size:
  // the content goes in last, in one insertion, so it is laid out once.
  static void CopyText(const QTextDocument& source, QTextDocument& target);
  // An empty text document that reads its pictures only from itself.
  static std::unique_ptr<QTextDocument> NewText();

 private:
  std::unique_ptr<QTextDocument> FDoc;
  TRichStyleSheet FStyles;
  rPageSetup FPageSetup;
  std::unique_ptr<TRichDocument> FHeaderFooter[4];
  bool FLossy = false;
};

// The kind of picture in the bytes by their signature; false when they are
// none of the kinds a document keeps.
bool PictureKindOfBytes(const QByteArray& bytes, tPictureKind& kind);

// The pixel size of a picture's bytes (a metafile's frame for the kinds Qt
// cannot read); an invalid size when unknown.
QSize PictureSizeOfBytes(const QByteArray& bytes, tPictureKind kind);

// The link rules for exported texts: "www." gets "http://" in front, an
// e-mail address gets "mailto:". Targets with a scheme or a link tag stay.
QString ExportLinkTarget(const QString& target);

// Document units are pixels at 96 per inch; RTF counts twips.
constexpr double kTwipsPerUnit = 15.0;

}  // namespace brevanto
