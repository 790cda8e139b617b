/*
 * Holds a formatted text in a QTextDocument and adds what that class has no place for: named
 * styles, page size, up to four header and footer texts, and picture data kept as file bytes.
 * Style names and page fields sit in user properties of the text formats, so code that needs them
 * walks the blocks and their fragments. Pictures are tied to the text by name alone: AddPicture
 * stores the bytes and returns a name, the caller puts that name in an image format, and CopyText
 * and PictureBytes find the data by it again. Header and footer parts are full TRichDocument
 * objects, owned by the document they belong to. The free functions at the end work on bytes,
 * formats and strings and keep no state.
 */
#include "platform/rtf/U_RichDocument.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QSet>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocumentFragment>
#include <QTextFragment>
#include <QtEndian>

#include <algorithm>

namespace brevanto {

// Written out by hand, so a field added to rRichStyle has to be added here too. The defaulted
// comparison of TRichStyleSheet relies on this one for its lists.
bool rRichStyle::operator==(const rRichStyle& o) const {
  return name == o.name && charFormat == o.charFormat && blockFormat == o.blockFormat && standard == o.standard &&
         htmlCode == o.htmlCode && protectedText == o.protectedText && hoverColor == o.hoverColor &&
         hoverBack == o.hoverBack && underline == o.underline;
}

// Names must match exactly, case included.
int TRichStyleSheet::IndexOfText(const QString& name) const {
  for (int i = 0; i < textStyles.size(); ++i)
    if (textStyles[i].name == name)
      return i;
  return -1;
}

int TRichStyleSheet::IndexOfPara(const QString& name) const {
  for (int i = 0; i < paraStyles.size(); ++i)
    if (paraStyles[i].name == name)
      return i;
  return -1;
}

namespace {

// A document that fetches nothing: pictures come from its own resources or
// from "data:" addresses inside the text; a remote or local address that an
// imported text names is never opened.
class TOwnResourceDocument : public QTextDocument {
 protected:
  // Qt calls this for a resource the document does not already hold. The base class is
  // deliberately not called, since it could open the address as a file.
  QVariant loadResource(int type, const QUrl& name) override {
    if (type == QTextDocument::ImageResource && name.scheme() == QLatin1String("data")) {
      const QString path = name.toString(QUrl::FullyEncoded);
      const qsizetype comma = path.indexOf(QLatin1Char(','));
      // Only base64 data is decoded: the part before the first comma must end in ";base64", as in
      // "data:image/png;base64,...".
      if (comma > 0 && path.left(comma).endsWith(QLatin1String(";base64")))
        return QByteArray::fromBase64(path.mid(comma + 1).toLatin1());
    }
    return {};
  }
};

}  // namespace

TRichDocument::TRichDocument() : FDoc(std::make_unique<TOwnResourceDocument>()) {}
TRichDocument::~TRichDocument() = default;

// The text document object itself stays, so references from Doc() remain valid, but the header and
// footer objects are destroyed and pointers to them dangle.
void TRichDocument::Clear() {
  FDoc->clear();
  FStyles = {};
  FPageSetup = {};
  for (auto& part : FHeaderFooter)
    part.reset();
  FLossy = false;
}

// The enum values 0 to 3 are the indexes of the four slots, so a new kind needs a larger array.
TRichDocument* TRichDocument::HeaderFooter(tHeaderFooter kind) {
  return FHeaderFooter[static_cast<int>(kind)].get();
}

const TRichDocument* TRichDocument::HeaderFooter(tHeaderFooter kind) const {
  return FHeaderFooter[static_cast<int>(kind)].get();
}

// An existing part is returned with its text. The reference holds until RemoveHeaderFooter or
// Clear.
TRichDocument& TRichDocument::MakeHeaderFooter(tHeaderFooter kind) {
  auto& part = FHeaderFooter[static_cast<int>(kind)];
  if (!part)
    part = std::make_unique<TRichDocument>();
  return *part;
}

void TRichDocument::RemoveHeaderFooter(tHeaderFooter kind) {
  FHeaderFooter[static_cast<int>(kind)].reset();
}

const TRichDocument* TRichDocument::HeaderFooterForPage(bool header, int page) const {
  // With a title page the first page shows its own variant, also when that
  // is absent: an empty first-page header is how a letter keeps its
  // letterhead free.
  if (page == 1 && FPageSetup.titlePage)
    return HeaderFooter(header ? tHeaderFooter::hfHeaderFirst : tHeaderFooter::hfFooterFirst);
  // Without a title page, page 1 lands here too, and a stored first-page variant is left unused.
  return HeaderFooter(header ? tHeaderFooter::hfHeader : tHeaderFooter::hfFooter);
}

std::unique_ptr<QTextDocument> TRichDocument::NewText() {
  return std::make_unique<TOwnResourceDocument>();
}

std::unique_ptr<QTextDocument> TRichDocument::CloneText() const {
  std::unique_ptr<QTextDocument> copy = NewText();
  CopyText(*FDoc, *copy);
  return copy;
}

void TRichDocument::CopyText(const QTextDocument& source, QTextDocument& target) {
  // A fragment carries content but not these document-wide settings, so they are copied one by
  // one.
  target.setDefaultFont(source.defaultFont());
  target.setDocumentMargin(source.documentMargin());
  target.setDefaultTextOption(source.defaultTextOption());
  target.rootFrame()->setFrameFormat(source.rootFrame()->frameFormat());
  // The pictures travel as resources of the document, not of its text; they
  // are there before the text, so that a laid out target sizes them right.
  QSet<QString> names;
  for (QTextBlock b = source.begin(); b.isValid(); b = b.next())
    for (auto it = b.begin(); !it.atEnd(); ++it) {
      const QTextCharFormat f = it.fragment().charFormat();
      if (f.isImageFormat())
        names.insert(f.toImageFormat().name());
    }
  for (const QString& name : names) {
    const QUrl url(name);
    // Both entries are needed: with only the image resource, PictureBytes on the copy would return
    // a PNG of the grey box instead of the metafile.
    for (int type : {int(QTextDocument::ImageResource), int(QTextDocument::UserResource)}) {
      const QVariant v = source.resource(type, url);
      if (v.isValid())
        target.addResource(type, url, v);
    }
  }
  // Goes in at the start of the target without clearing it, so the target should be empty.
  QTextCursor(&target).insertFragment(QTextDocumentFragment(&source));
}

tPageField PageFieldOf(const QTextCharFormat& format) {
  // A format without the property reads as 0 and so, like an unknown number, gives pfNone.
  const int v = format.intProperty(RichProp::PageField);
  return v == 1 ? tPageField::pfPage : v == 2 ? tPageField::pfNumPages : tPageField::pfNone;
}

int rPageSetup::PageWidth() const {
  // With landscape, 11906 x 16838 and 16838 x 11906 both give a page 16838 wide and 11906 high.
  // Without it the sizes stand as given, even when wider than high.
  return landscape ? std::max(paperWidth, paperHeight) : paperWidth;
}

int rPageSetup::PageHeight() const {
  return landscape ? std::min(paperWidth, paperHeight) : paperHeight;
}

bool TRichDocument::IsEmpty() const {
  // An empty document still has one block, and a block's length counts its end mark, hence 1 and
  // not 0.
  return FDoc->blockCount() <= 1 && FDoc->firstBlock().length() <= 1 && FDoc->rootFrame()->childFrames().isEmpty();
}

namespace {

const QString kPictureScheme = QStringLiteral("brpict:");

// A grey box of a picture's size for the pictures Qt cannot draw.
QImage PlaceholderBox(QSize size) {
  // Limits the memory a metafile's claimed size can take; a size that could not be read also ends
  // up as 64 x 64.
  if (!size.isValid() || size.width() > 4000 || size.height() > 4000)
    size = QSize(64, 64);
  QImage box(size, QImage::Format_RGB32);
  box.fill(QColor(235, 235, 235));
  QPainter p(&box);
  p.setPen(QColor(150, 150, 150));
  // The outline is drawn one pixel past the given width and height, so one less keeps it inside
  // the image.
  p.drawRect(0, 0, size.width() - 1, size.height() - 1);
  return box;
}

}  // namespace

QString TRichDocument::AddPicture(const QByteArray& bytes, tPictureKind kind) {
  // In the order of tPictureKind, whose value is the index.
  static const char* const kExt[] = {"png", "jpg", "wmf", "emf"};
  // The hash makes equal bytes share one resource; the kind is part of the name through the
  // extension.
  const QString name = kPictureScheme +
                       QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex()) +
                       QLatin1Char('.') + QLatin1String(kExt[static_cast<int>(kind)]);
  const QUrl url(name);
  // The bytes stay as they came; a metafile is kept beside a box Qt can draw.
  FDoc->addResource(QTextDocument::UserResource, url, bytes);
  if (kind == tPictureKind::pkPng || kind == tPictureKind::pkJpeg)
    FDoc->addResource(QTextDocument::ImageResource, url, bytes);
  else
    FDoc->addResource(QTextDocument::ImageResource, url, PlaceholderBox(PictureSizeOfBytes(bytes, kind)));
  return name;
}

QByteArray TRichDocument::PictureBytes(const QString& name) const {
  const QUrl url(name);
  // Asked first, because for a metafile the image resource is only the box.
  QVariant v = FDoc->resource(QTextDocument::UserResource, url);
  if (v.userType() == QMetaType::QByteArray)
    return v.toByteArray();
  // A picture put in by the editor or an HTML import as an image.
  v = FDoc->resource(QTextDocument::ImageResource, url);
  if (v.userType() == QMetaType::QByteArray)
    return v.toByteArray();
  QImage image;
  if (v.userType() == QMetaType::QImage)
    image = v.value<QImage>();
  else if (v.userType() == QMetaType::QPixmap)
    image = v.value<QPixmap>().toImage();
  if (image.isNull())
    return {};
  // No file bytes exist for such a picture, so it is encoded anew as PNG.
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return png;
}

void TRichDocument::DeleteUnusedStyles() {
  // Two sets, so that a text style is not kept because a paragraph style of the same name is in
  // use.
  QSet<QString> textUsed;
  QSet<QString> paraUsed;
  for (QTextBlock b = FDoc->begin(); b.isValid(); b = b.next()) {
    paraUsed.insert(b.blockFormat().stringProperty(RichProp::ParaStyleName));
    for (auto it = b.begin(); !it.atEnd(); ++it)
      textUsed.insert(it.fragment().charFormat().stringProperty(RichProp::TextStyleName));
  }
  // Tables' blocks are walked by the block list above too.
  FStyles.textStyles.removeIf([&](const rRichStyle& s) { return !textUsed.contains(s.name); });
  FStyles.paraStyles.removeIf([&](const rRichStyle& s) { return !paraUsed.contains(s.name); });
}

bool PictureKindOfBytes(const QByteArray& bytes, tPictureKind& kind) {
  if (bytes.startsWith("\x89PNG\r\n\x1A\n")) {
    kind = tPictureKind::pkPng;
    return true;
  }
  if (bytes.startsWith("\xFF\xD8\xFF")) {
    kind = tPictureKind::pkJpeg;
    return true;
  }
  // The explicit length of 4 matters: a plain literal would end at its first zero byte and match
  // far too much.
  if (bytes.startsWith("\xD7\xCD\xC6\x9A") || bytes.startsWith(QByteArray("\x01\x00\x09\x00", 4)) ||
      bytes.startsWith(QByteArray("\x02\x00\x09\x00", 4))) {
    kind = tPictureKind::pkWmf;
    return true;
  }
  // The first four bytes are too common to decide alone, so the mark at offset 40 must be there as
  // well; 44 bytes are needed to hold it.
  if (bytes.size() >= 44 && bytes.startsWith(QByteArray("\x01\x00\x00\x00", 4)) && bytes.mid(40, 4) == " EMF") {
    kind = tPictureKind::pkEmf;
    return true;
  }
  // The caller's kind is left untouched here.
  return false;
}

QSize PictureSizeOfBytes(const QByteArray& bytes, tPictureKind kind) {
  const auto* d = reinterpret_cast<const uchar*>(bytes.constData());
  switch (kind) {
    case tPictureKind::pkPng:
    case tPictureKind::pkJpeg: {
      QBuffer buffer;
      buffer.setData(bytes);
      buffer.open(QIODevice::ReadOnly);
      // Asks for the size without decoding the whole picture.
      QImageReader reader(&buffer);
      return reader.size();
    }
    case tPictureKind::pkWmf:
      // A placeable metafile's frame in its own units per inch.
      if (bytes.size() >= 22 && bytes.startsWith("\xD7\xCD\xC6\x9A")) {
        // The corners are signed, as a frame may start left of or above zero. With l = 0, r = 2880
        // and inch = 1440 the width is 2880 * 96 / 1440 = 192 pixels.
        const int l = qFromLittleEndian<qint16>(d + 6), t = qFromLittleEndian<qint16>(d + 8);
        const int r = qFromLittleEndian<qint16>(d + 10), b = qFromLittleEndian<qint16>(d + 12);
        const int inch = qFromLittleEndian<quint16>(d + 14);
        if (inch > 0)
          return QSize(qRound((r - l) * 96.0 / inch), qRound((b - t) * 96.0 / inch));
      }
      // A metafile without the placeable header states no frame to compute from, and a zero inch
      // would divide by zero.
      return {};
    case tPictureKind::pkEmf:
      // The frame in hundredths of a millimetre.
      if (bytes.size() >= 40) {
        // The last read covers bytes 36 to 39, hence the check for 40.
        const int l = qFromLittleEndian<qint32>(d + 24), t = qFromLittleEndian<qint32>(d + 28);
        const int r = qFromLittleEndian<qint32>(d + 32), b = qFromLittleEndian<qint32>(d + 36);
        // An inch is 2540 of these units, so a frame 5080 wide gives 192 pixels.
        return QSize(qRound((r - l) * 96.0 / 2540.0), qRound((b - t) * 96.0 / 2540.0));
      }
      return {};
  }
  return {};
}

int ListStartOf(const QTextListFormat& format) {
  // A missing property would read as 0, so its presence is tested first.
  return format.hasProperty(RichProp::ListStart) ? format.intProperty(RichProp::ListStart) : 1;
}

QString ExportLinkTarget(const QString& target) {
  // A target that already names its scheme or is a link tag of the shop
  // stays as it is: "https://host/@shop" is no mail address.
  const bool hasScheme = target.contains(QLatin1String("://")) || target.contains(QLatin1Char('{'));
  if (target.size() > 4 && target.startsWith(QLatin1String("WWW."), Qt::CaseInsensitive))
    return QStringLiteral("http://") + target;
  // A loose test, not a check of the address: seven characters or more, an "@" and a dot in any
  // order, and no space.
  if (!hasScheme && target.size() >= 7 && !target.startsWith(QLatin1String("MAILTO:"), Qt::CaseInsensitive) &&
      target.contains(QLatin1Char('@')) && target.contains(QLatin1Char('.')) && !target.contains(QLatin1Char(' ')))
    return QStringLiteral("mailto:") + target;
  return target;
}

}  // namespace brevanto
