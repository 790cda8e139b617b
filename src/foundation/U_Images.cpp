/*
 * Loads, scales and saves picture files. A resize runs from a size check through decoding and
 * scaling to the flattening of transparency and the write, and the size arithmetic of the check
 * follows that of the scaling, so the two have to change together. Files are written through a
 * temporary that replaces the target on commit, which lets a source be its own target. Depending
 * on the entry point, a failure comes back as false, as a message to the user, as a log line or as
 * an exception.
 */
#include "foundation/U_Images.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QSaveFile>
#include <QSizeF>

#include <gif_lib.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "data/administrations/U_Mappen.h"
#include "foundation/U_BusyCursor.h"
#include "foundation/U_LogFiles.h"
#include "foundation/U_MessageDialog.h"
#include "foundation/U_System.h"

namespace brevanto {

namespace {

constexpr quint8 kPictureLog = 12;

// Serves both to accept a source for ResizeImageToJPEG and to recognise the pictures
// ResizeImageFile may delete. It is wider than IsResizableImageExtension, which leaves out ico and
// svg.
const QStringList& PictureExtensions() {
  static const QStringList kExt = {QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("bmp"),
                                   QStringLiteral("png"), QStringLiteral("gif"),  QStringLiteral("ico"),
                                   QStringLiteral("svg")};
  return kExt;
}

// Cuts only the last suffix and its dot: "a.b.png" becomes "a.b". A name without a suffix comes
// back unchanged.
QString WithoutExtension(const QString& fileName) {
  const QFileInfo info(fileName);
  return info.suffix().isEmpty() ? fileName : fileName.left(fileName.size() - info.suffix().size() - 1);
}

// Reads a picture upright; the reader's allocation limit turns a picture too
// large to hold into an error instead of an exhausted machine.
bool ReadPicture(const QString& fileName, QImage& picture, QString& error) {
  QImageReader reader(fileName);
  reader.setAutoTransform(true);
  // The content decides the format, so a PNG that was named ".jpg" still loads.
  reader.setDecideFormatFromContent(true);
  QImage image = reader.read();
  if (image.isNull()) {
    error = reader.errorString();
    return false;
  }
  // The caller's picture is touched only on success; after a failure it keeps what it held.
  picture = std::move(image);
  return true;
}

// Writes through a temporary file in the target's folder that replaces the
// target only when complete.
bool WritePicture(const QImage& image, const QString& fileName, const QByteArray& format, int quality, QString& error) {
  if (format == "gif")
    return SaveGif(image, fileName, &error);
  QSaveFile file(fileName);
  if (!file.open(QIODevice::WriteOnly)) {
    error = file.errorString();
    return false;
  }
  QImageWriter writer(&file, format);
  if (format == "jpg") {
    writer.setQuality(quality);
    writer.setProgressiveScanWrite(true);
  }
  // Both formats get 32-bit pixels without alpha. This only drops the alpha channel, so
  // transparent pictures have to pass through OnWhite first to get a white ground.
  const QImage out = format == "bmp"   ? image.convertToFormat(QImage::Format_RGB32)
                     : format == "jpg" ? image.convertToFormat(QImage::Format_RGB32)
                                       : image;
  if (!writer.write(out)) {
    error = writer.errorString();
    file.cancelWriting();
    return false;
  }
  if (!file.commit()) {
    error = file.errorString();
    return false;
  }
  return true;
}

// The picture on white, for formats without transparency.
QImage OnWhite(const QImage& image) {
  if (!image.hasAlphaChannel())
    return image;
  QImage flat(image.size(), QImage::Format_RGB32);
  flat.fill(Qt::white);
  QPainter p(&flat);
  p.drawImage(0, 0, image);
  return flat;
}

// An area average: every target pixel is the mean of the source area it
// covers, the right filter for shrinking (no moire, no lost thin lines).
// One target row at a time: each source row it covers is averaged
// horizontally and added with its vertical weight, so that besides the
// result only two rows of sums are held, whatever the source's size.
QImage AreaResample(const QImage& source, int width, int height) {
  // Premultiplied colours weigh by their opacity in the mean. Otherwise the hidden colour of
  // transparent pixels would bleed into the edges.
  const QImage src = source.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  const int sw = src.width(), sh = src.height();
  QImage result(width, height, QImage::Format_ARGB32_Premultiplied);
  if (result.isNull() || src.isNull())
    return {};
  // Source pixels per target pixel. From 5 columns to 2, fx is 2.5: target 0 takes columns 0 and 1
  // whole and half of column 2, target 1 takes the other half and columns 3 and 4.
  const double fx = double(sw) / width;
  const double fy = double(sh) / height;
  std::vector<double> rij(static_cast<size_t>(width) * 4);
  std::vector<double> som(static_cast<size_t>(width) * 4);
  for (int y = 0; y < height; ++y) {
    const double y0 = y * fy, y1 = (y + 1) * fy;
    std::fill(som.begin(), som.end(), 0.0);
    // The bound by sh matters when y1 comes out just above the source height by rounding, as ceil
    // would then point one row past the end.
    for (int sy = int(y0); sy < std::min(sh, int(std::ceil(y1))); ++sy) {
      // The part of source row sy that lies within y0 to y1: 1 for a row wholly inside, a fraction
      // at the edges.
      const double wy = std::min(y1, sy + 1.0) - std::max(y0, double(sy));
      const auto* line = reinterpret_cast<const QRgb*>(src.constScanLine(sy));
      for (int x = 0; x < width; ++x) {
        const double x0 = x * fx, x1 = (x + 1) * fx;
        double acc[4] = {0, 0, 0, 0};
        for (int sx = int(x0); sx < std::min(sw, int(std::ceil(x1))); ++sx) {
          const double w = std::min(x1, sx + 1.0) - std::max(x0, double(sx));
          const QRgb px = line[sx];
          acc[0] += w * qRed(px);
          acc[1] += w * qGreen(px);
          acc[2] += w * qBlue(px);
          acc[3] += w * qAlpha(px);
        }
        double* out = &rij[static_cast<size_t>(x) * 4];
        for (int c = 0; c < 4; ++c)
          out[c] = acc[c] / fx;
      }
      for (size_t i = 0; i < som.size(); ++i)
        som[i] += wy * rij[i];
    }
    auto* line = reinterpret_cast<QRgb*>(result.scanLine(y));
    for (int x = 0; x < width; ++x) {
      const double* in = &som[static_cast<size_t>(x) * 4];
      // The vertical weights add up to fy, so dividing by it completes the mean; the bound catches
      // rounding just outside 0 to 255.
      const auto ch = [&](int c) { return qBound(0, int(std::lround(in[c] / fy)), 255); };
      line[x] = qRgba(ch(0), ch(1), ch(2), ch(3));
    }
  }
  return result;
}

// Lifts a size below 1 to 1 and returns an unchanged size as it is. The area average is used when
// asked for, or when neither side grows and linear was not asked for. So 400 x 300 to 200 x 400 is
// scaled smoothly by default, because its height grows.
QImage Resample(const QImage& image, int width, int height, int resampler) {
  width = qMax(1, width);
  height = qMax(1, height);
  if (image.width() == width && image.height() == height)
    return image;
  const bool shrinking = width <= image.width() && height <= image.height();
  if (resampler == rsArea || (resampler != rsLinear && shrinking))
    return AreaResample(image, width, height);
  return image.scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

// Extensions other than these three, "jpeg" included, give "jpg", the one name WritePicture tests
// for when it sets quality and progressive scan.
QByteArray FormatOfExtension(const QString& fileName) {
  const QString ext = QFileInfo(fileName).suffix().toLower();
  if (ext == QLatin1String("bmp") || ext == QLatin1String("gif") || ext == QLatin1String("png"))
    return ext.toLatin1();
  return "jpg";
}

}  // namespace

bool SaveGif(const QImage& image, const QString& fileName, QString* error) {
  // Qt reads GIF but writes none; giflib writes it from a 256-colour copy.
  const QImage indexed = OnWhite(image).convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither);
  QSaveFile file(fileName);
  if (!file.open(QIODevice::WriteOnly)) {
    if (error)
      *error = file.errorString();
    return false;
  }
  int gifError = 0;
  // giflib hands its output to this callback, which finds the file again through UserData. It
  // returns the number of bytes written, and giflib takes a number other than the length as a
  // failed write.
  GifFileType* gif = EGifOpen(
      &file,
      [](GifFileType* g, const GifByteType* data, int length) -> int {
        return static_cast<int>(
            static_cast<QSaveFile*>(g->UserData)->write(reinterpret_cast<const char*>(data), length));
      },
      &gifError);
  if (!gif) {
    if (error)
      *error = QString::fromLatin1(GifErrorString(gifError));
    file.cancelWriting();
    return false;
  }
  const QList<QRgb> table = indexed.colorTable();
  // A GIF colour map has a power of two as its size. Five colours give 3 bits and thus 8 entries,
  // the last three filled with black; 256 colours give 8 bits.
  int bits = 1;
  while ((1 << bits) < table.size() && bits < 8)
    ++bits;
  ColorMapObject* map = GifMakeMapObject(1 << bits, nullptr);
  for (int i = 0; i < (1 << bits); ++i) {
    const QRgb c = i < table.size() ? table[i] : qRgb(0, 0, 0);
    map->Colors[i] = {static_cast<GifByteType>(qRed(c)), static_cast<GifByteType>(qGreen(c)),
                      static_cast<GifByteType>(qBlue(c))};
  }
  bool ok = EGifPutScreenDesc(gif, indexed.width(), indexed.height(), bits, 0, map) == GIF_OK &&
            EGifPutImageDesc(gif, 0, 0, indexed.width(), indexed.height(), false, nullptr) == GIF_OK;
  for (int y = 0; ok && y < indexed.height(); ++y)
    ok = EGifPutLine(gif, const_cast<GifPixelType*>(indexed.constScanLine(y)), indexed.width()) == GIF_OK;
  // The screen descriptor made its own copy of the map, so this one can go before the file is
  // closed.
  GifFreeMapObject(map);
  // Closing writes the GIF trailer and releases the handle. It therefore runs after a failed line
  // too, and has to come before the commit.
  if (EGifCloseFile(gif, &gifError) != GIF_OK)
    ok = false;
  if (!ok || !file.commit()) {
    if (error)
      *error = ok ? file.errorString() : QString::fromLatin1(GifErrorString(gifError));
    file.cancelWriting();
    return false;
  }
  return true;
}

// A null picture or a size below 1 skips the writing and ends in the same message as a failed
// write. Transparency is laid on white before scaling, so that soft edges blend with white.
bool SaveGraphicAsJPEG(const QImage& graphic, const QString& fileName, int width, int height, quint8 quality,
                       const QString& nameForMessages) {
  QString error;
  bool ok = !graphic.isNull() && width > 0 && height > 0;
  if (ok) {
    const QImage stretched = OnWhite(graphic).scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    ok = WritePicture(stretched, WithoutExtension(fileName) + QLatin1String(".jpg"), "jpg", quality, error);
  }
  if (!ok)
    ShowMessageDialog(QString(), 30739, nameForMessages, QString(), kMsgWaarschuwing, 30740);
  return ok;
}

// The target comes first in the parameters. The exception names the file that failed: the source
// when reading, the target when writing.
void ConvertJPEGToBMP(const QString& targetBmp, const QString& sourceJpeg) {
  QImage image;
  QString error;
  if (!ReadPicture(sourceJpeg, image, error))
    throw EFileError(sourceJpeg, error);
  if (!WritePicture(image.convertToFormat(QImage::Format_RGB32), targetBmp, "bmp", -1, error))
    throw EFileError(targetBmp, error);
}

bool LoadPictureSafe(const QString& fileName, QImage& picture, bool viaTempCopy) {
  QString path = fileName;
  QString copy;
  QString error;
  if (viaTempCopy) {
    copy = QDir(GeefAdminTempMap()).filePath(QFileInfo(fileName).fileName());
    // QFile::copy does not overwrite, so a leftover of the same name would make the copy fail.
    QFile::remove(copy);
    if (!QFile::copy(fileName, copy)) {
      WriteLogLine(kPictureLog, QStringLiteral("cannot copy the picture [") + fileName + QLatin1Char(']'));
      return false;
    }
    path = copy;
  }
  const bool ok = ReadPicture(path, picture, error);
  // The copy goes whether or not the reading succeeded. The log line below names the original
  // file, not the copy.
  if (!copy.isEmpty())
    QFile::remove(copy);
  if (!ok)
    WriteLogLine(kPictureLog, error + QLatin1String(" [") + fileName + QLatin1Char(']'));
  return ok;
}

bool ResizeImageToJPEG(const QString& source, const QString& target, int maxWidth, int maxHeight) {
  const QFileInfo info(source);
  if (!info.isFile() || !PictureExtensions().contains(info.suffix().toLower()))
    return false;
  // Anything but "jpg" is replaced, so "a.jpeg" is written as "a.jpg".
  QString jpg = target;
  if (QFileInfo(target).suffix().toLower() != QLatin1String("jpg"))
    jpg = WithoutExtension(target) + QLatin1String(".jpg");
  QImage picture;
  if (!LoadPictureSafe(source, picture, false))
    return false;
  // The 1.0 in the list keeps a small picture from being enlarged. A picture of 3000 x 2000 in a
  // box of 800 x 600 gives 3.75, 3.33 and 1, so it is divided by 3.75 and becomes 800 x 533.
  const double factor =
      std::max({double(picture.width()) / qMax(1, maxWidth), double(picture.height()) / qMax(1, maxHeight), 1.0});
  // Halves round to even, as the rest of the program rounds.
  const int w = qMax(1, int(std::nearbyint(picture.width() / factor)));
  const int h = qMax(1, int(std::nearbyint(picture.height() / factor)));
  return SaveGraphicAsJPEG(picture, jpg, w, h, 99, source);
}

// These are the extensions FormatOfExtension has a matching format for. One added here alone would
// get JPEG data under its name.
bool IsResizableImageExtension(const QString& extension) {
  QString e = extension.toLower();
  if (e.startsWith(QLatin1Char('.')))
    e.remove(0, 1);
  return e == QLatin1String("bmp") || e == QLatin1String("gif") || e == QLatin1String("png") ||
         e == QLatin1String("jpg") || e == QLatin1String("jpeg");
}

namespace {

// The product is taken in double, because 100000 x 100000 would overflow an int. An empty or
// invalid size is refused as well.
bool BinnenGrens(double w, double h) {
  return w >= 1 && h >= 1 && w * h <= double(kMaxBeeldPixels);
}

// The size of the scaled picture a resize mode works through.
QSizeF TussenMaat(double iw, double ih, int width, int height, int resizeMode, bool noMagnify) {
  if (resizeMode == rmStretch)
    return {double(width), double(height)};
  // Crop takes the larger factor so that the box is covered, the others the smaller so that the
  // picture fits. From 4000 x 1000 to 500 x 500 the factors are 0.125 and 0.5: crop works through
  // 2000 x 500, the others through 500 x 125.
  double f = resizeMode == rmCropToFill ? std::max(width / iw, height / ih) : std::min(width / iw, height / ih);
  if (noMagnify)
    f = std::min(f, 1.0);
  return {std::max(1.0, std::round(iw * f)), std::max(1.0, std::round(ih * f))};
}

}  // namespace

// The size in between has to be checked too, as it can be far larger than both ends. Cropping
// 10000 x 10 to 1000 x 1000 scales by 100 to 1000000 x 1000, which is refused although source and
// target are within the bound.
bool ResizeBinnenGrens(QSize source, int width, int height, int resizeMode, bool noMagnify) {
  width = qMax(1, width);
  height = qMax(1, height);
  if (!BinnenGrens(source.width(), source.height()) || !BinnenGrens(width, height))
    return false;
  const QSizeF tussen = TussenMaat(source.width(), source.height(), width, height, resizeMode, noMagnify);
  return BinnenGrens(tussen.width(), tussen.height());
}

QImage ResizedImage(const QImage& image, int width, int height, int resizeMode, int resampler, bool center,
                    bool noMagnify) {
  width = qMax(1, width);
  height = qMax(1, height);
  // Nothing is made that the bound refuses.
  if (!ResizeBinnenGrens(image.size(), width, height, resizeMode, noMagnify))
    return {};
  const double iw = image.width(), ih = image.height();
  switch (resizeMode) {
    case rmStretch:
      if (noMagnify && width >= iw && height >= ih)
        return image;
      return Resample(image, width, height, resampler);
    // The result takes the scaled size, not that of the box. A side that rounds to 0 is made 1 by
    // Resample.
    case rmScale: {
      double f = std::min(width / iw, height / ih);
      if (noMagnify)
        f = std::min(f, 1.0);
      return Resample(image, qRound(iw * f), qRound(ih * f), resampler);
    }
    case rmCropToFill: {
      double f = std::max(width / iw, height / ih);
      if (noMagnify)
        f = std::min(f, 1.0);
      const QImage scaled = Resample(image, qMax(1, qRound(iw * f)), qMax(1, qRound(ih * f)), resampler);
      // With noMagnify the scaled picture can be smaller than the box. The smaller size is then
      // kept, since copying beyond the edge would add empty pixels.
      const int cw = std::min(width, scaled.width()), ch = std::min(height, scaled.height());
      // Takes the middle part: 2000 x 500 cropped to 500 x 500 starts at x = 750, y = 0.
      return scaled.copy((scaled.width() - cw) / 2, (scaled.height() - ch) / 2, cw, ch);
    }
    // The result has exactly the size of the box. A picture scaled to 500 x 125 in a box of 500 x
    // 500 starts at y = 187 when centred, otherwise at the top left. Transparent parts show the
    // white beneath.
    default: {
      double f = std::min(width / iw, height / ih);
      if (noMagnify)
        f = std::min(f, 1.0);
      const QImage scaled = Resample(image, qMax(1, qRound(iw * f)), qMax(1, qRound(ih * f)), resampler);
      QImage box(width, height, QImage::Format_ARGB32_Premultiplied);
      box.fill(Qt::white);
      QPainter p(&box);
      const int x = center ? (width - scaled.width()) / 2 : 0;
      const int y = center ? (height - scaled.height()) / 2 : 0;
      p.drawImage(x, y, scaled);
      return box;
    }
  }
}

bool ResizeImageFile(const QString& source, const QString& target, int width, int height, int resizeMode, int resampler,
                     bool center, bool noMagnify, bool deleteSameName) {
  if (!QFileInfo(source).isFile())
    return false;
  TBusyCursor busy;
  if (!IsResizableImageExtension(QFileInfo(target).suffix()))
    return false;
  // The declared size decides before anything is decoded or allocated.
  const QSize verklaard = QImageReader(source).size();
  if (verklaard.width() > 0 && verklaard.height() > 0 &&
      !ResizeBinnenGrens(verklaard, width, height, resizeMode, noMagnify)) {
    WriteLogLine(kPictureLog, QStringLiteral("%1 x %2 pixels to %3 x %4: beyond the resize's bound [")
                                      .arg(verklaard.width())
                                      .arg(verklaard.height())
                                      .arg(width)
                                      .arg(height) +
                                  source + QLatin1Char(']'));
    ShowMessageDialog(QString(), 31585, QFileInfo(source).fileName(), QString::number(kMaxBeeldPixels / 1000000),
                      kMsgWaarschuwing, 31586);
    return false;
  }
  QImage picture;
  QString error;
  bool ok = ReadPicture(source, picture, error);
  // The orientation is applied during reading and can swap width and height, which changes the
  // size a crop works through. That is another reason to check again.
  if (ok && !ResizeBinnenGrens(picture.size(), width, height, resizeMode, noMagnify)) {
    // A picture whose stored size differed from the one it declared.
    ok = false;
    error = QStringLiteral("beyond the resize's bound");
  }
  if (ok) {
    // The source is compared both with its links resolved and as written, so a source that is a
    // link to the target counts as the same file.
    const bool same = QFileInfo(source).canonicalFilePath() == QFileInfo(target).absoluteFilePath() ||
                      QFileInfo(source).absoluteFilePath() == QFileInfo(target).absoluteFilePath();
    // Nothing to do: the file stays as it is, and false comes back without a message.
    if (same && picture.width() <= width && picture.height() <= height)
      return false;
    const QByteArray format = FormatOfExtension(target);
    QImage resized = ResizedImage(picture, width, height, resizeMode, resampler, center, noMagnify);
    // Only PNG keeps its transparency; the other formats would lose it without a defined ground.
    if (format != "png")
      resized = OnWhite(resized);
    ok = WritePicture(resized, target, format, 99, error);
  }
  if (!ok) {
    WriteLogLine(kPictureLog, error + QLatin1String(" [") + source + QLatin1Char(']'));
    ShowMessageDialog(QString(), 31130, QString(), QString(), kMsgWaarschuwing, 31131);
    return false;
  }
  if (deleteSameName) {
    // Only now that the new picture exists; never the source, never a file
    // that is no picture (a text block beside a picture shares its name).
    const QString base = WithoutExtension(QFileInfo(target).absoluteFilePath());
    const QString sourcePath = QFileInfo(source).absoluteFilePath();
    const QString targetPath = QFileInfo(target).absoluteFilePath();
    QDir dir = QFileInfo(target).absoluteDir();
    // For a target "a.jpg" this removes "a.png" and "a.tiff" in the same folder, but keeps "a.txt"
    // and also "a.b.png", whose name without extension is "a.b".
    for (const QFileInfo& other : dir.entryInfoList(QDir::Files)) {
      const QString path = other.absoluteFilePath();
      if (path == sourcePath || path == targetPath || WithoutExtension(path) != base)
        continue;
      // WebP and TIFF are not in the shared list but count as pictures here.
      if (PictureExtensions().contains(other.suffix().toLower()) || other.suffix().toLower() == QLatin1String("webp") ||
          other.suffix().toLower().startsWith(QLatin1String("tif")))
        QFile::remove(path);
    }
  }
  return true;
}

}  // namespace brevanto
