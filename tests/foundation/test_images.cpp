/*
 * Makes small picture files in a temporary folder, runs a load, resize or save on them, and reads
 * the outcome back as size, format, pixels and the files left on disk. A refused picture is
 * checked through the return value and, depending on the test, through the log, the message shown
 * or the absence of a target. Where a message or file dialog is expected, the scripted presenter
 * gets its answer before the call that opens it, because that call waits for the answer. The
 * helpers at the top supply plain pictures and hand-built files that Qt itself would not write,
 * such as a turned JPEG or a BMP declaring more than it holds.
 */
#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QJsonObject>
#include <QMenu>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "support/core/U_TestVertaling.h"

#include "foundation/U_BRImage.h"
#include "foundation/U_Images.h"
#include "foundation/U_Internationaliseer.h"
#include "foundation/U_LogFiles.h"
#include "foundation/U_System.h"
#include "foundation_test_helpers.h"
#include "support/U_TestEnvironment.h"
#include "support/U_TestHttpServers.h"
#include "support/core/U_ScriptedPresenter.h"

using namespace brevanto;
using brevanto::test::InstallShippedFiles;

namespace {

// Without a format QImage::save goes by the suffix; with one, the content can deliberately
// disagree with the name. A failed save is reported, but the path is still returned, so the test
// goes on with a file that may not exist.
QString MakePicture(const QString& path, QSize size, QColor colour = Qt::red, const char* format = nullptr) {
  QImage image(size, QImage::Format_RGB32);
  image.fill(colour);
  EXPECT_TRUE(image.save(path, format));
  return path;
}

// Gives the size as stored in the file, without applying an EXIF turn. An unreadable file gives an
// invalid size, which equals none of the expected ones.
QSize SizeOf(const QString& path) {
  return QImageReader(path).size();
}

// The lines of a log that name a file.
int LogLinesAbout(int log, const QString& file) {
  // A log that can't be opened counts as zero, so a first message still shows up as one more than
  // before. The match includes the brackets around the full name, so a longer path that merely
  // contains this one is not counted.
  QFile f(LogFilePath(log));
  if (!f.open(QIODevice::ReadOnly))
    return 0;
  return static_cast<int>(QString::fromUtf8(f.readAll()).count(QLatin1String(" [") + file + QLatin1Char(']')));
}

// Messages are shown through the translation form, as in the program.
class Images : public ::testing::Test {
 protected:
  // Lives exactly as long as one test, since googletest builds a new fixture object for each.
  test::TVertaling vertaling;
};

// A JPEG of 40 x 20 pixels whose EXIF orientation says "turn 90 degrees":
// Qt writes no EXIF, so the orientation segment is put in by hand.
QByteArray SidewaysJpeg() {
  QImage image(40, 20, QImage::Format_RGB32);
  image.fill(Qt::blue);
  QByteArray jpeg;
  QBuffer buffer(&jpeg);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "JPEG");
  // APP1 "Exif", big-endian TIFF header, one IFD entry: orientation (0x0112) = 6.
  const QByteArray tiff = QByteArray("MM\x00\x2A\x00\x00\x00\x08", 8) + QByteArray("\x00\x01", 2) +
                          QByteArray("\x01\x12\x00\x03\x00\x00\x00\x01\x00\x06\x00\x00", 12) +
                          QByteArray("\x00\x00\x00\x00", 4);
  // The explicit lengths keep the zero bytes, at which the constructor without a length would
  // stop. The TIFF part is 8 + 2 + 12 + 4 = 26 bytes, so the payload is 32.
  const QByteArray payload = QByteArray("Exif\x00\x00", 6) + tiff;
  // A JPEG segment length counts its own two bytes but not the marker: 32 + 2 = 34, written high
  // byte first as 00 22.
  const int length = static_cast<int>(payload.size()) + 2;
  QByteArray app1("\xFF\xE1", 2);
  app1 += static_cast<char>(length >> 8);
  app1 += static_cast<char>(length & 0xFF);
  app1 += payload;
  // The first two bytes are the start-of-image marker, which must stay in front; the new segment
  // goes directly behind it and the rest of the file follows unchanged.
  return jpeg.left(2) + app1 + jpeg.mid(2);
}

}  // namespace

// The smaller of the two ratios decides, capped at 1: 800 x 600 in 400 x 400 gives 0.5 and so 400
// x 300, while 300 x 200 already fits and keeps its size. The rounds share their file names, so
// the second and third also need an existing logo.jpg to be replaced.
TEST_F(Images, ShrinkingToJpegKeepsTheProportionsAndNeverEnlarges) {
  QTemporaryDir dir;
  const struct {
    QSize source, box, result;
  } cases[] = {
      {{800, 600}, {400, 400}, {400, 300}},
      {{300, 200}, {400, 400}, {300, 200}},
      {{600, 800}, {400, 400}, {300, 400}},
  };
  for (const auto& c : cases) {
    const QString src = MakePicture(dir.filePath(QStringLiteral("src.png")), c.source);
    ASSERT_TRUE(ResizeImageToJPEG(src, dir.filePath(QStringLiteral("logo.png")), c.box.width(), c.box.height()));
    // The target is asked for as .png, but the JPEG is written under the same base name with .jpg,
    // and nothing may appear under the name that was asked for.
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("logo.png"))));
    EXPECT_EQ(SizeOf(dir.filePath(QStringLiteral("logo.jpg"))), c.result);
    EXPECT_EQ(QImageReader(dir.filePath(QStringLiteral("logo.jpg"))).format(), "jpeg");
  }
  // Not a supported picture file: nothing happens.
  QFile text(dir.filePath(QStringLiteral("notes.txt")));
  ASSERT_TRUE(text.open(QIODevice::WriteOnly));
  text.write("no picture");
  text.close();
  EXPECT_FALSE(ResizeImageToJPEG(text.fileName(), dir.filePath(QStringLiteral("x.jpg")), 10, 10));
  EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("x.jpg"))));
}

TEST_F(Images, DamagedEmptyMislabelledAndHugePicturesAreLoggedNotFatal) {
  QTemporaryDir dir;
  // The file closes when the lambda returns, so the bytes are on disk before the name is used.
  const auto write = [&](const char* name, const QByteArray& bytes) {
    QFile f(dir.filePath(QString::fromLatin1(name)));
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    return f.fileName();
  };
  // A PNG header claiming 30,000 x 30,000 pixels: more than the reader may hold.
  QByteArray huge = QByteArray::fromHex("89504e470d0a1a0a0000000d49484452000075300000753008060000");
  huge += QByteArray(64, '\0');
  // Four marker bytes plus the seven letters make 11, which leaves out the closing zero. The last
  // hex escape ends at the g; a word starting with a to f would be swallowed by it.
  const QString damaged = write("damaged.jpg", QByteArray("\xFF\xD8\xFF\xE0garbage", 11));
  const QString empty = write("empty.png", {});
  const QString hugeFile = write("huge.png", huge);
  QImage picture;
  for (const QString& file : {damaged, empty, hugeFile}) {
    SCOPED_TRACE(file.toStdString());
    // Counted before and after, so that lines already in the log don't matter. The difference must
    // be exactly one: a failed load is neither silent nor logged twice.
    const int before = LogLinesAbout(12, file);
    EXPECT_FALSE(LoadPictureSafe(file, picture, false));
    EXPECT_EQ(LogLinesAbout(12, file), before + 1);
  }
  // A PNG named .jpg is read by its content.
  const QString mislabelled = MakePicture(dir.filePath(QStringLiteral("really-png.jpg")), {5, 4}, Qt::red, "PNG");
  ASSERT_TRUE(LoadPictureSafe(mislabelled, picture, false));
  EXPECT_EQ(picture.size(), QSize(5, 4));
}

// The stored 40 x 20 has to come out as 20 x 40. Fitting that in 10 x 10 takes the factor 10 / 40
// = 0.25 and gives 5 x 10. SizeOf ignores any orientation mark, so this also proves that the saved
// pixels themselves were turned.
TEST_F(Images, APhonePhotoIsReadAndSavedUpright) {
  QTemporaryDir dir;
  QFile f(dir.filePath(QStringLiteral("phone.jpg")));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(SidewaysJpeg());
  f.close();
  QImage picture;
  ASSERT_TRUE(LoadPictureSafe(f.fileName(), picture, false));
  EXPECT_EQ(picture.size(), QSize(20, 40));
  ASSERT_TRUE(ResizeImageFile(f.fileName(), dir.filePath(QStringLiteral("small.jpg")), 10, 10, rmScale, rsAutomatic,
                              false, false, false));
  EXPECT_EQ(SizeOf(dir.filePath(QStringLiteral("small.jpg"))), QSize(5, 10));
}

TEST_F(Images, ResizeModesAndFormats) {
  QTemporaryDir dir;
  QImage source(200, 100, QImage::Format_RGB32);
  source.fill(Qt::red);
  // The source is 200 x 100. Scaling into 50 x 50 takes the smaller ratio, 0.25, and gives 50 x
  // 25; into 400 x 400 the ratio is 2, which noMagnify holds at 1. Stretch, crop to fill and fit
  // to bounds give the box itself as the size.
  const struct {
    int mode;
    bool noMagnify;
    QSize box, result;
  } cases[] = {
      {rmStretch, false, {50, 50}, {50, 50}},    {rmScale, false, {50, 50}, {50, 25}},
      {rmScale, true, {400, 400}, {200, 100}},   {rmScale, false, {400, 400}, {400, 200}},
      {rmCropToFill, false, {50, 50}, {50, 50}}, {rmFitToBounds, false, {50, 50}, {50, 50}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    EXPECT_EQ(ResizedImage(source, c.box.width(), c.box.height(), c.mode, rsAutomatic, true, c.noMagnify).size(),
              c.result);
  }
  // Fit to bounds puts the picture on white, centred when asked.
  const QImage centred = ResizedImage(source, 50, 50, rmFitToBounds, rsArea, true, false);
  // The picture becomes 50 x 25 inside a 50 x 50 area. Centred, that leaves about 12 white rows
  // above and below, so row 2 is white and row 25 is red.
  EXPECT_EQ(QColor(centred.pixel(25, 2)), QColor(Qt::white));
  EXPECT_EQ(QColor(centred.pixel(25, 25)), QColor(Qt::red));
  const QImage topLeft = ResizedImage(source, 50, 50, rmFitToBounds, rsLinear, false, false);
  // Not centred, the picture takes rows 0 to 24 and the white lies entirely below it.
  EXPECT_EQ(QColor(topLeft.pixel(25, 2)), QColor(Qt::red));
  EXPECT_EQ(QColor(topLeft.pixel(25, 45)), QColor(Qt::white));
  // The area average of a fine black and white pattern is an even grey.
  QImage stripes(100, 100, QImage::Format_RGB32);
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 100; ++x)
      stripes.setPixel(x, y, (x % 2) ? qRgb(255, 255, 255) : qRgb(0, 0, 0));
  // Each target pixel covers 10 x 10 source pixels, five black columns and five white ones, so the
  // average is 255 / 2 = 127.5. A sampler that picked single pixels would give black or white
  // here.
  const QImage grey = ResizedImage(stripes, 10, 10, rmStretch, rsArea, false, false);
  EXPECT_NEAR(qRed(grey.pixel(5, 5)), 128, 2);

  const QString src = dir.filePath(QStringLiteral("src.png"));
  ASSERT_TRUE(source.save(src));
  // The target's extension chooses the format that is written. Qt's own GIF plugin only reads, so
  // the gif case can't be met by a plain QImage::save.
  for (const char* ext : {"bmp", "gif", "png", "jpg", "jpeg"}) {
    SCOPED_TRACE(ext);
    const QString target = dir.filePath(QStringLiteral("out.") + QLatin1String(ext));
    ASSERT_TRUE(ResizeImageFile(src, target, 40, 40, rmScale, rsAutomatic, false, false, false));
    QImageReader reader(target);
    EXPECT_EQ(reader.size(), QSize(40, 20));
    // The reader names the format jpeg for both spellings of the extension, so jpg is the one case
    // where the expected name differs from the suffix.
    const QByteArray expected = QByteArray(ext) == "jpg" ? "jpeg" : QByteArray(ext);
    EXPECT_EQ(reader.format(), expected);
  }
  // An extension outside the supported set is refused and leaves no file behind; a source that
  // does not exist gives false as well.
  EXPECT_FALSE(ResizeImageFile(src, dir.filePath(QStringLiteral("out.tif")), 40, 40, rmScale, 0, false, false, false));
  EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("out.tif"))));
  EXPECT_FALSE(ResizeImageFile(dir.filePath(QStringLiteral("missing.png")), dir.filePath(QStringLiteral("x.png")), 4, 4,
                               rmScale, 0, false, false, false));
  // The extension is accepted with or without its dot and in upper, lower or mixed case.
  for (const char* ext : {".bmp", "GIF", ".Png", "jpg", ".JPEG"})
    EXPECT_TRUE(IsResizableImageExtension(QString::fromLatin1(ext)));
  EXPECT_FALSE(IsResizableImageExtension(QStringLiteral(".tif")));
  EXPECT_FALSE(IsResizableImageExtension(QStringLiteral(".svg")));
}

// A BMP header declaring width x height pixels of 24 bits, padded to total
// bytes: a file far smaller than what it declares.
QByteArray KleineBmp(quint32 width, quint32 height, int total) {
  const auto le = [](QByteArray& b, quint32 v, int n) {
    // Writes the lowest n bytes of v, least significant first: 6,711,655 is hex 666967 and becomes
    // 67 69 66 00.
    for (int i = 0; i < n; ++i)
      b += char((v >> (8 * i)) & 0xFF);
  };
  // The fields add up to a 14-byte file header and a 40-byte info header, which is the 54 written
  // as the offset of the pixels. A new field would have to keep that sum, or the offset no longer
  // points behind the headers.
  QByteArray b("BM");
  le(b, quint32(total), 4);
  le(b, 0, 4);
  le(b, 54, 4);
  le(b, 40, 4);
  le(b, width, 4);
  le(b, height, 4);
  le(b, 1, 2);
  le(b, 24, 2);
  for (int i = 0; i < 6; ++i)
    le(b, 0, 4);
  // With total at 276 this adds 222 bytes, where the declared 6,711,655 x 4 pixels would need
  // about 80 million. A total below 54 adds nothing and leaves the bare headers.
  b += QByteArray(total - b.size(), '\x7f');
  return b;
}

// Every picture a resize makes stays below the program's own bound: a tiny
// file that declares a huge source, or whose crop-to-fill would go through a
// huge intermediate, is refused with a message before anything is decoded,
// and the target is not written. Damaged, empty and 0 x 0 pictures still get
// the damaged-picture message; an ordinary picture still resizes.
TEST_F(Images, AResizeNeverAllocatesBeyondItsBound) {
  QTemporaryDir dir;
  test::TScriptedPresenterScope scope;
  const auto write = [&](const QString& name, const QByteArray& bytes) {
    QFile f(dir.filePath(name));
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    return f.fileName();
  };
  // A sound PNG of 27 bytes of data that declares 100,000 x 100,000 pixels.
  const QByteArray pngHeader = QByteArray::fromHex(
      "89504e470d0a1a0a0000000d49484452000186a0000186a00806000000a8520bc80000000b49444154789c63604005000010000139bd8f"
      "650000000049454e44ae426082");
  QImage gewoon(400, 300, QImage::Format_RGB32);
  gewoon.fill(Qt::green);
  ASSERT_TRUE(gewoon.save(dir.filePath("gewoon.png")));
  // The same picture is encoded in memory as well, so that the truncated case can write the first
  // half of a real PNG.
  const QByteArray png = [&] {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    gewoon.save(&buffer, "PNG");
    return bytes;
  }();
  struct rGeval {
    const char* wat;
    QString bron;
    int mode;
    int bericht;  // 0: resized
  };
  // The first source is about 27 million pixels and within the bound by itself, but filling 80 x
  // 48 takes the factor 48 / 4 = 12 and an intermediate of 80,539,860 x 48. The second exceeds the
  // bound by its declared size alone, whatever the mode. The ordinary picture goes from 400 x 300
  // to 80 x 60 and is then cropped to 80 x 48.
  const rGeval gevallen[] = {
      {"276 bytes declaring 6,711,655 x 4, crop to fill", write("lang.bmp", KleineBmp(6711655, 4, 276)), rmCropToFill,
       31585},
      {"100,000 x 100,000 declared", write("groot.png", pngHeader), rmScale, 31585},
      {"0 x 0", write("leeg.bmp", KleineBmp(0, 0, 60)), rmScale, 31130},
      {"truncated", write("half.png", png.left(png.size() / 2)), rmCropToFill, 31130},
      {"an ordinary picture", dir.filePath("gewoon.png"), rmCropToFill, 0},
  };
  for (const rGeval& geval : gevallen) {
    SCOPED_TRACE(geval.wat);
    // Each round starts without recorded dialogs and without a target, so whatever is found
    // afterwards comes from this round. An answer is queued only where a message is expected.
    scope->Clear();
    const QString doel = dir.filePath("doel.png");
    QFile::remove(doel);
    if (geval.bericht != 0)
      scope->AnswerButton(100);
    EXPECT_EQ(ResizeImageFile(geval.bron, doel, 80, 48, geval.mode, rsArea, true, false, false), geval.bericht == 0);
    if (geval.bericht == 0) {
      EXPECT_TRUE(scope->Dialogs().isEmpty());
      EXPECT_EQ(QImageReader(doel).size(), QSize(80, 48));
    } else {
      // The whole list is compared: one message with this number and no second one.
      EXPECT_EQ(scope->MessageNumbers(), QStringList{QString::number(geval.bericht)});
      EXPECT_FALSE(QFileInfo::exists(doel));
    }
  }

  // The resize itself refuses an intermediate beyond the bound and makes
  // nothing: 20,000 x 1 cropped to fill 100 x 100 would pass 2,000,000 x 100.
  QImage streep(20000, 1, QImage::Format_RGB32);
  streep.fill(Qt::blue);
  EXPECT_TRUE(ResizedImage(streep, 100, 100, rmCropToFill, rsArea, true, false).isNull());
  EXPECT_FALSE(ResizeBinnenGrens({20000, 1}, 100, 100, rmCropToFill, false));
  // The same source is allowed when scaled, because the smaller ratio, 100 / 20,000, only shrinks
  // it. The check needs no more than the size, so it can be made before any pixels are decoded.
  EXPECT_TRUE(ResizeBinnenGrens({20000, 1}, 100, 100, rmScale, false));
  EXPECT_TRUE(ResizeBinnenGrens({10000, 10000}, 800, 600, rmCropToFill, false)) << "exactly the bound";
  // The bound is 100,000,000 pixels and includes that value. 10,001 x 10,000 is 100,010,000,
  // refused although the result would fit in 800 x 600: the source counts too.
  EXPECT_FALSE(ResizeBinnenGrens({10001, 10000}, 800, 600, rmScale, false));
  // The area average streams its rows: a long, low picture shrinks exactly.
  QImage twee(6000, 4, QImage::Format_RGB32);
  for (int x = 0; x < 6000; ++x)
    for (int y = 0; y < 4; ++y)
      twee.setPixel(x, y, y < 2 ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
  // Each target pixel averages 100 columns by 4 rows, two rows black and two white, so 127.5 is
  // expected. Dropping or repeating a row would shift the value well outside the margin of 1.
  const QImage klein = ResizedImage(twee, 60, 1, rmStretch, rsArea, false, false);
  ASSERT_EQ(klein.size(), QSize(60, 1));
  EXPECT_NEAR(qRed(klein.pixel(30, 0)), 128, 1);
}

TEST_F(Images, ResizingOntoItselfAndTheSameNameRule) {
  QTemporaryDir dir;
  // A picture that already fits is left untouched when it is its own target.
  const QString fits = MakePicture(dir.filePath(QStringLiteral("fits.png")), {30, 20});
  const QDateTime before = QFileInfo(fits).lastModified();
  QFile original(fits);
  ASSERT_TRUE(original.open(QIODevice::ReadOnly));
  // The content is kept besides the time, because a quick rewrite could fall within the resolution
  // of the file time.
  const QByteArray bytes = original.readAll();
  original.close();
  // False here does not mean a failure: nothing had to be written. A caller can't tell the two
  // apart by the return value alone.
  EXPECT_FALSE(ResizeImageFile(fits, fits, 100, 100, rmScale, 0, false, false, true));
  QFile again(fits);
  ASSERT_TRUE(again.open(QIODevice::ReadOnly));
  EXPECT_EQ(again.readAll(), bytes);
  EXPECT_EQ(QFileInfo(fits).lastModified(), before);

  // Converted in place: 123.png becomes 123.jpg; the source, and the text
  // block beside the pictures, stay; an older picture of that name goes.
  const QString png = MakePicture(dir.filePath(QStringLiteral("123.png")), {300, 300});
  // The content is PNG under a .gif name, so its later removal shows that the clean-up does not
  // need real GIF content.
  MakePicture(dir.filePath(QStringLiteral("123.gif")), {10, 10}, Qt::green, "PNG");
  QFile note(dir.filePath(QStringLiteral("123.rvf")));
  ASSERT_TRUE(note.open(QIODevice::WriteOnly));
  note.write("{\\rtf1 text}");
  note.close();
  ASSERT_TRUE(ResizeImageFile(png, dir.filePath(QStringLiteral("123.jpg")), 100, 100, rmScale, 0, false, false, true));
  EXPECT_EQ(SizeOf(dir.filePath(QStringLiteral("123.jpg"))), QSize(100, 100));
  EXPECT_TRUE(QFileInfo::exists(png));
  EXPECT_TRUE(QFileInfo::exists(dir.filePath(QStringLiteral("123.rvf"))));
  EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("123.gif"))));
}

TEST_F(Images, AFailedSaveKeepsTheOldFileAndWarns) {
  QTemporaryDir dir;
  test::TScriptedPresenterScope presenter;
  QImage picture(10, 10, QImage::Format_RGB32);
  picture.fill(Qt::black);
  // A missing folder: the warning with the picture's name.
  presenter->AnswerButton(100);
  EXPECT_FALSE(SaveGraphicAsJPEG(picture, dir.filePath(QStringLiteral("no/such/logo.png")), 5, 5, 99, "logo"));
  EXPECT_TRUE(presenter->Shown(30739));
  // From a 10 x 10 picture the result is exactly 7 x 3, so this save stretches to the size given
  // instead of keeping the proportions. The .png target again ends up as .jpg.
  EXPECT_TRUE(SaveGraphicAsJPEG(picture, dir.filePath(QStringLiteral("logo.png")), 7, 3, 99, "logo"));
  EXPECT_EQ(SizeOf(dir.filePath(QStringLiteral("logo.jpg"))), QSize(7, 3));

  // A damaged source or a missing target folder: the resize warns and the
  // old target stays as it was.
  const QString target = MakePicture(dir.filePath(QStringLiteral("t.png")), {5, 5});
  QFile damaged(dir.filePath(QStringLiteral("damaged.png")));
  ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
  // The PNG signature is complete, so the file is recognised as PNG and the failure comes from
  // what follows it.
  damaged.write("\x89PNG\r\n\x1A\nbroken");
  damaged.close();
  presenter->AnswerButton(100);
  EXPECT_FALSE(ResizeImageFile(damaged.fileName(), target, 20, 20, rmScale, 0, false, false, true));
  EXPECT_TRUE(presenter->Shown(31130));
  EXPECT_EQ(SizeOf(target), QSize(5, 5));
  // Forgets the first 31130, which would otherwise satisfy the check at the end without a second
  // message.
  presenter->Clear();
  presenter->AnswerButton(100);
  const QString src = MakePicture(dir.filePath(QStringLiteral("src.png")), {50, 50});
  EXPECT_FALSE(
      ResizeImageFile(src, dir.filePath(QStringLiteral("gone/t.png")), 20, 20, rmScale, 0, false, false, false));
  EXPECT_TRUE(presenter->Shown(31130));
}

TEST_F(Images, ATargetFolderTheUserMayNotWriteKeepsItsPictureAndWarns) {
  // The tests run as root, who writes anywhere: the resize runs as "nobody"
  // on a folder only root may change.
  QTemporaryDir dir(QStringLiteral("/tmp/brevanto-readonly-XXXXXX"));
  ASSERT_TRUE(dir.isValid());
  const auto readable = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup |
                        QFile::ReadOther | QFile::ExeOther;
  // QTemporaryDir gives access to its owner only. Opening it for reading lets "nobody" reach the
  // source, so that the write is what fails and not the read.
  QFile::setPermissions(dir.path(), readable);
  const QString src = MakePicture(dir.filePath(QStringLiteral("src.png")), {60, 60}, Qt::green);
  const QString target = MakePicture(dir.filePath(QStringLiteral("shop.jpg")), {5, 5}, Qt::black, "JPEG");
  const QString other = MakePicture(dir.filePath(QStringLiteral("shop.png")), {6, 6});
  const QStringList before = QDir(dir.path()).entryList(QDir::Files);
  test::TScriptedPresenterScope presenter;
  presenter->AnswerButton(100);
  // Starts as true, so the later check for false can only pass through the value the resize
  // returned.
  bool result = true;
  {
    // The guard lives only in this block, so the checks below it and the removal of the folder
    // fall outside its scope.
    test::TAsNobody nobody;
    ASSERT_TRUE(nobody.ok());
    result = ResizeImageFile(src, target, 20, 20, rmScale, rsAutomatic, false, false, true);
  }
  EXPECT_FALSE(result);
  EXPECT_TRUE(presenter->Shown(31130));
  EXPECT_EQ(SizeOf(target), QSize(5, 5)) << "the old picture stays";
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), before) << "nothing deleted, no temporary file left";
  // Shares its base name with the target, like the 123.gif that a successful conversion removes.
  // After a failed one it has to stay.
  EXPECT_TRUE(QFileInfo::exists(other));
}

TEST_F(Images, AnSvgWithOutsideReferencesIsDrawnWithoutFetchingThem) {
  test::TPhpHttpServer server(test::SourcePath(QStringLiteral("tests/shell/data/http_router.php")));
  ASSERT_TRUE(server.Ready()) << server.Error().toStdString();
  QTemporaryDir dir;
  const QString svg = dir.filePath(QStringLiteral("logo.svg"));
  {
    QFile f(svg);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Each of the five references has its own query, so a recorded request would tell which one
    // was followed. The arg call with several values fills the markers in one pass, so a percent
    // sign in an address can't be taken for a marker.
    f.write(QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" "
                           "width=\"100\" height=\"50\">"
                           "<style>@import url(\"%1\"); .x { fill: url(%2#g) }</style>"
                           "<rect width=\"100\" height=\"50\" fill=\"#00ff00\"/>"
                           "<rect class=\"x\" width=\"5\" height=\"5\"/>"
                           "<image x=\"0\" y=\"0\" width=\"10\" height=\"10\" xlink:href=\"%3\"/>"
                           "<image x=\"10\" y=\"0\" width=\"10\" height=\"10\" href=\"%4\"/>"
                           "<use xlink:href=\"%5#shape\"/>"
                           "</svg>")
                .arg(server.Url(QStringLiteral("/hello?css")), server.Url(QStringLiteral("/hello?fill")),
                     server.Url(QStringLiteral("/hello?image")), server.Url(QStringLiteral("/hello?href")),
                     server.Url(QStringLiteral("/hello?use")))
                .toUtf8());
  }
  QImage picture;
  ASSERT_TRUE(LoadPictureSafe(svg, picture, true));
  EXPECT_EQ(picture.size(), QSize(100, 50));
  const QString png = dir.filePath(QStringLiteral("logo.png"));
  ASSERT_TRUE(ResizeImageFile(svg, png, 50, 50, rmScale, rsAutomatic, false, false, false));
  const QImage resized(png);
  EXPECT_EQ(resized.size(), QSize(50, 25));
  // At half size this pixel stands for (80, 40) in the drawing, away from the elements with
  // outside references in the top left corner. It shows the plain rectangle and proves that the
  // rest of the picture is still drawn.
  EXPECT_EQ(QColor(resized.pixel(40, 20)), QColor(0, 255, 0));
  // A request might be sent from the event loop after the calls have returned; without this wait
  // the check below could pass too early.
  PumpEventsFor(200);
  EXPECT_TRUE(server.Requests().isEmpty()) << "nothing was fetched";
}

TEST_F(Images, ThePictureControlCopiesAndSaves) {
  QTemporaryDir dir;
  test::TScriptedPresenterScope presenter;
  TBRImage image;
  ASSERT_NE(image.findChild<QMenu*>(QStringLiteral("uBRImagePMenu")), nullptr);
  const QList<QAction*> actions = image.PopupMenu()->actions();
  // An ASSERT, because the lines below index the list.
  ASSERT_EQ(actions.size(), 2);
  EXPECT_EQ(actions[0]->text(), QStringLiteral("&Kopiëren"));
  EXPECT_EQ(actions[1]->text(), QStringLiteral("Opslaan &als"));
  QImage picture(12, 8, QImage::Format_RGB32);
  picture.fill(Qt::magenta);
  image.SetPicture(picture);
  const QString target = dir.filePath(QStringLiteral("saved.png"));
  // The file name is queued before the trigger, which opens the file dialog and finishes the save
  // before it returns. The file then has the picture's own 12 x 8, not the size of the control.
  presenter->AnswerFileDialog({target});
  actions[1]->trigger();
  EXPECT_EQ(SizeOf(target), QSize(12, 8));
}
