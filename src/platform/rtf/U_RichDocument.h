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

 private:
  std::unique_ptr<QTextDocument> FDoc;
  TRichStyleSheet FStyles;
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
