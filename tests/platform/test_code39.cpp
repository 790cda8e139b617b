#include <QDir>
#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <gtest/gtest.h>

#include "platform/barcode/U_Code39.h"
#include "support/U_TestEnvironment.h"
#include "support/U_TestLezers.h"

using namespace brevanto;

namespace {

class Code39 : public test::TTempFolderTest {};

// The rows of the bars: every pixel pure black or pure white, as a scanner at
// any resolution needs them (a smoothed edge would give grey).
bool BarsZonderGrijs(const QImage& beeld, bool gedraaid) {
  const QImage b = gedraaid ? beeld.transformed(QTransform().rotate(90)) : beeld;
  for (int y = 0; y < b.height() / 3; ++y)
    for (int x = 0; x < b.width(); ++x) {
      const QRgb p = b.pixel(x, y) & 0xFFFFFF;
      if (p != 0x000000 && p != 0xFFFFFF)
        return false;
    }
  return true;
}

}  // namespace

TEST_F(Code39, TheDocumentNumberScansBackAtEveryModuleWidthTurnAndResolution) {
  const QString tekst = QStringLiteral("BR110000000005");
  const QImage referentie = Code39Afbeelding(tekst, 1, false, 96);
  ASSERT_FALSE(referentie.isNull());
  for (int module : {1, 2})
    for (bool gedraaid : {false, true})
      for (double dpi : {96.0, 300.0, 600.0}) {
        SCOPED_TRACE(QStringLiteral("module %1, turned %2, %3 dpi").arg(module).arg(gedraaid).arg(dpi).toStdString());
        const QImage beeld = Code39Afbeelding(tekst, module, gedraaid, dpi);
        ASSERT_FALSE(beeld.isNull());
        EXPECT_EQ(test::GescandeCodes(beeld, Path()), QStringList{tekst});
        EXPECT_TRUE(BarsZonderGrijs(beeld, gedraaid));
        // The physical size: the resolution travels with the picture, and the
        // symbol's length is module width x resolution / 96 of the narrow
        // picture at 96 dpi (within the rounding of one edge).
        EXPECT_NEAR(beeld.dotsPerMeterX() * 0.0254, dpi, 0.5);
        const int lengte = gedraaid ? beeld.height() : beeld.width();
        const int dikte = gedraaid ? beeld.width() : beeld.height();
        EXPECT_NEAR(lengte, referentie.width() * module * dpi / 96.0, 1.0);
        EXPECT_GT(lengte, dikte);
      }
}

TEST_F(Code39, TheTextStandsUnderTheBarsInTwelvePoint) {
  const QImage beeld = Code39Afbeelding(QStringLiteral("BR110000000005"), 2, false, 300);
  ASSERT_FALSE(beeld.isNull());
  // Find where the bars end: the first row without black below the top.
  const auto zwartInRij = [&](int y) {
    int n = 0;
    for (int x = 0; x < beeld.width(); ++x)
      n += qGray(beeld.pixel(x, y)) < 128;
    return n;
  };
  int y = 0;
  while (y < beeld.height() && zwartInRij(y) > 0)
    ++y;
  ASSERT_LT(y, beeld.height());
  const int onderBars = y;
  int eersteTekst = -1, laatsteTekst = -1;
  for (; y < beeld.height(); ++y)
    if (zwartInRij(y) > 0) {
      if (eersteTekst < 0)
        eersteTekst = y;
      laatsteTekst = y;
    }
  ASSERT_GE(eersteTekst, 0) << "no text under the bars";
  // Digits of a 12-point font at 300 dpi are some 35 pixels high (cap height
  // of 0.7 em of 50 pixels); a 8 or 16-point text would be outside this band.
  const int hoogte = laatsteTekst - eersteTekst + 1;
  EXPECT_GT(hoogte, 28);
  EXPECT_LT(hoogte, 44);
  EXPECT_GT(eersteTekst, onderBars);
  // No border: the corners are white.
  EXPECT_EQ(beeld.pixel(0, 0) & 0xFFFFFF, 0xFFFFFFu);
  EXPECT_EQ(beeld.pixel(beeld.width() - 1, beeld.height() - 1) & 0xFFFFFF, 0xFFFFFFu);
}

TEST_F(Code39, QuietZonesOfTenModulesOnEitherSide) {
  const QImage beeld = Code39Afbeelding(QStringLiteral("BR11"), 2, false, 96);
  ASSERT_FALSE(beeld.isNull());
  int links = 0;
  while (links < beeld.width() && qGray(beeld.pixel(links, 0)) > 128)
    ++links;
  int rechts = 0;
  while (rechts < beeld.width() && qGray(beeld.pixel(beeld.width() - 1 - rechts, 0)) > 128)
    ++rechts;
  EXPECT_EQ(links, 20);
  EXPECT_EQ(rechts, 20);
  // The start character begins with a narrow bar: two pixels at module 2.
  EXPECT_LT(qGray(beeld.pixel(21, 0)), 128);
  EXPECT_GT(qGray(beeld.pixel(22, 0)), 128);
}

TEST_F(Code39, EveryAsciiCharacterIsDrawnAsItsExtendedPair) {
  // The scanner reads the symbol's own characters: lower case and
  // punctuation as the shifted pairs of the full-ASCII set.
  EXPECT_EQ(test::GescandeCodes(Code39Afbeelding(QStringLiteral("Brevanto 51/a"), 2, false, 96), Path()),
            QStringList{QStringLiteral("B+R+E+V+A+N+T+O 51/O+A")});
  QString alles;
  for (int c = 0; c < 128; ++c)
    alles += QChar(c);
  for (qsizetype i = 0; i < alles.size(); i += 16) {
    const QString stuk = alles.mid(i, 16);
    SCOPED_TRACE(i);
    const QImage beeld = Code39Afbeelding(stuk, 1, false, 300);
    ASSERT_FALSE(beeld.isNull());
    EXPECT_EQ(test::GescandeCodes(beeld, Path()), QStringList{Code39Uitgebreid(stuk)});
  }
}

TEST_F(Code39, ControlCharactersHaveTheirPairs) {
  struct rGeval {
    int code;
    const char* paar;
  };
  const rGeval gevallen[] = {{0, "%U"},   {1, "$A"},   {26, "$Z"},  {27, "%A"},  {31, "%E"},  {'!', "/A"},
                             {'/', "/O"}, {':', "/Z"}, {';', "%F"}, {'?', "%J"}, {'@', "%V"}, {'[', "%K"},
                             {'_', "%O"}, {'`', "%W"}, {'z', "+Z"}, {'{', "%P"}, {127, "%T"}, {'-', "-"}};
  for (const rGeval& g : gevallen)
    EXPECT_EQ(Code39Uitgebreid(QString(QChar(g.code))), QString::fromLatin1(g.paar)) << g.code;
}

TEST_F(Code39, WhatCannotBeABarcodeGivesNoPicture) {
  EXPECT_TRUE(Code39Afbeelding(QString(), 2, false, 96).isNull());
  EXPECT_TRUE(Code39Afbeelding(QStringLiteral("Łódź"), 2, false, 96).isNull());
  EXPECT_TRUE(Code39Afbeelding(QStringLiteral("BR11"), 0, false, 96).isNull());
  EXPECT_TRUE(Code39Afbeelding(QStringLiteral("BR11"), 2, false, 0).isNull());
  EXPECT_TRUE(Code39Afbeelding(QStringLiteral("BR11"), 2, false, qQNaN()).isNull());
  EXPECT_TRUE(Code39Uitgebreid(QStringLiteral("a日")).isEmpty());
}

TEST_F(Code39, APdfPageOfTheBarcodeScansAfterRenderingAt300Dpi) {
  const QString pdf = Path(QStringLiteral("barcode.pdf"));
  {
    QPdfWriter writer(pdf);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setResolution(300);
    QPainter p(&writer);
    // Each picture at its physical size: drawn 1:1 at the writer's resolution.
    // Upright ones down the left, turned ones beside them.
    int links = 100, rechts = 100;
    int nummer = 5;
    for (int module : {2, 1})
      for (bool gedraaid : {false, true}) {
        const QImage beeld = Code39Afbeelding(QStringLiteral("BR11000000000%1").arg(nummer++), module, gedraaid, 300);
        ASSERT_FALSE(beeld.isNull());
        int& y = gedraaid ? rechts : links;
        p.drawImage(QPoint(gedraaid ? 1800 : 100, y), beeld);
        y += beeld.height() + 150;
      }
    ASSERT_LT(std::max(links, rechts), writer.height());
  }
  const QString map = Path(QStringLiteral("pages"));
  ASSERT_TRUE(QDir().mkpath(map));
  const QStringList paginas = test::PdfPaginaBeelden(pdf, 300, map);
  ASSERT_EQ(paginas.size(), 1);
  QStringList gelezen = test::GescandeCodes(paginas.first());
  gelezen.sort();
  EXPECT_EQ(gelezen.join(QLatin1Char(' ')).toStdString(),
            "BR110000000005 BR110000000006 BR110000000007 BR110000000008");
}
