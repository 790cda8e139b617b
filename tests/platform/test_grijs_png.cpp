#include <QFile>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include "platform/barcode/U_Code39.h"
#include "platform/barcode/U_GrijsPng.h"
#include "platform/barcode/U_QRCode.h"
#include "support/U_TestEnvironment.h"
#include "support/U_TestLezers.h"

using namespace brevanto;

namespace {

class GrijsPngTest : public test::TTempFolderTest {};

// Read back by the image library's own PNG reader.
QImage Terug(const QByteArray& png) {
  QImage beeld;
  EXPECT_TRUE(beeld.loadFromData(png, "PNG"));
  return beeld.convertToFormat(QImage::Format_Grayscale8);
}

}  // namespace

TEST_F(GrijsPngTest, CodePicturesReadBackPixelForPixelWithTheirResolution) {
  const QString tekst = QStringLiteral("BR110000000005");
  QList<QImage> beelden;
  for (int module : {1, 2})
    for (bool gedraaid : {false, true})
      beelden << Code39Afbeelding(tekst, module, gedraaid, 300);
  beelden << QRCodeImage(QStringLiteral("https://example.invalid/pay?id=12"), 10);
  for (const QImage& beeld : beelden) {
    ASSERT_FALSE(beeld.isNull());
    const QByteArray png = GrijsPng(beeld);
    ASSERT_TRUE(png.startsWith("\x89PNG\r\n\x1a\n"));
    const QImage terug = Terug(png);
    ASSERT_EQ(terug.size(), beeld.size());
    EXPECT_EQ(terug, beeld.convertToFormat(QImage::Format_Grayscale8));
    if (beeld.dotsPerMeterX() > 0) {
      EXPECT_EQ(terug.dotsPerMeterX(), beeld.dotsPerMeterX());
      EXPECT_EQ(terug.dotsPerMeterY(), beeld.dotsPerMeterY());
    }
    // The repeated rows of a code pack into a small share of its pixels.
    EXPECT_LT(png.size(), beeld.width() * beeld.height() / 10);
  }
}

TEST_F(GrijsPngTest, AColourPictureIsStoredAsItsGreyLevels) {
  // Every level in every row, and rows that differ from the row above by
  // more than half the range both ways (the filter's differences wrap).
  QImage kleur(257, 37, QImage::Format_ARGB32);
  for (int y = 0; y < kleur.height(); ++y)
    for (int x = 0; x < kleur.width(); ++x)
      kleur.setPixel(x, y, qRgb((x * 7 + y * 131) % 256, (x + y * 200) % 256, (255 - x) & 0xFF));
  const QImage terug = Terug(GrijsPng(kleur));
  EXPECT_EQ(terug, kleur.convertToFormat(QImage::Format_Grayscale8));
}

TEST_F(GrijsPngTest, TheWrittenBarcodeScansWithAnIndependentReader) {
  const QString tekst = QStringLiteral("BR110000000005");
  for (bool gedraaid : {false, true}) {
    const QString bestand = Path(gedraaid ? QStringLiteral("gedraaid.png") : QStringLiteral("recht.png"));
    QFile f(bestand);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(GrijsPng(Code39Afbeelding(tekst, 2, gedraaid, 300)));
    f.close();
    EXPECT_EQ(test::GescandeCodes(bestand), QStringList{tekst}) << gedraaid;
  }
}

TEST_F(GrijsPngTest, ANullPictureGivesNothing) {
  EXPECT_TRUE(GrijsPng(QImage()).isEmpty());
}
