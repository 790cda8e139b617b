#include "platform/barcode/U_Code39.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QTransform>

#include <array>
#include <cmath>
#include <cstring>

namespace brevanto {

namespace {

// The 43 characters of Code 39 and the start/stop character, each as its nine
// elements (bar, space, bar, ... bar): 1 is a wide element.
struct rCode39Teken {
  char teken;
  const char* elementen;
};
constexpr std::array<rCode39Teken, 44> kTabel = {{
    {'0', "000110100"}, {'1', "100100001"}, {'2', "001100001"}, {'3', "101100000"}, {'4', "000110001"},
    {'5', "100110000"}, {'6', "001110000"}, {'7', "000100101"}, {'8', "100100100"}, {'9', "001100100"},
    {'A', "100001001"}, {'B', "001001001"}, {'C', "101001000"}, {'D', "000011001"}, {'E', "100011000"},
    {'F', "001011000"}, {'G', "000001101"}, {'H', "100001100"}, {'I', "001001100"}, {'J', "000011100"},
    {'K', "100000011"}, {'L', "001000011"}, {'M', "101000010"}, {'N', "000010011"}, {'O', "100010010"},
    {'P', "001010010"}, {'Q', "000000111"}, {'R', "100000110"}, {'S', "001000110"}, {'T', "000010110"},
    {'U', "110000001"}, {'V', "011000001"}, {'W', "111000000"}, {'X', "010010001"}, {'Y', "110010000"},
    {'Z', "011010000"}, {'-', "010000101"}, {'.', "110000100"}, {' ', "011000100"}, {'$', "010101000"},
    {'/', "010100010"}, {'+', "010001010"}, {'%', "000101010"}, {'*', "010010100"},
}};

const char* ElementenVan(QChar c) {
  for (const rCode39Teken& t : kTabel)
    if (c == QLatin1Char(t.teken))
      return t.elementen;
  return nullptr;
}

// The pair (or single character) of the extended set for one ASCII code.
QString UitgebreidTeken(int code) {
  static const char* const kLeesteken[] = {
      // 32 ... 47: space ! " # $ % & ' ( ) * + , - . /
      " ", "/A", "/B", "/C", "/D", "/E", "/F", "/G", "/H", "/I", "/J", "/K", "/L", "-", ".", "/O"};
  if (code == 0)
    return QStringLiteral("%U");
  if (code >= 1 && code <= 26)
    return QLatin1Char('$') + QChar(u'A' + (code - 1));
  if (code >= 27 && code <= 31)
    return QLatin1Char('%') + QChar(u'A' + (code - 27));
  if (code >= 32 && code <= 47)
    return QString::fromLatin1(kLeesteken[code - 32]);
  if (code >= '0' && code <= '9')
    return QChar(code);
  if (code == ':')
    return QStringLiteral("/Z");
  if (code >= ';' && code <= '?')
    return QLatin1Char('%') + QChar(u'F' + (code - ';'));
  if (code == '@')
    return QStringLiteral("%V");
  if (code >= 'A' && code <= 'Z')
    return QChar(code);
  if (code >= '[' && code <= '_')
    return QLatin1Char('%') + QChar(u'K' + (code - '['));
  if (code == '`')
    return QStringLiteral("%W");
  if (code >= 'a' && code <= 'z')
    return QLatin1Char('+') + QChar(u'A' + (code - 'a'));
  if (code >= '{' && code <= 127)
    return QLatin1Char('%') + QChar(u'P' + (code - '{'));
  return {};
}

constexpr int kRustzone = 10;        // quiet zone on either side, in modules
constexpr int kBreed = 3;            // a wide element is three narrow ones
constexpr double kMinHoogte = 24.0;  // bars at least a quarter inch high (96 dpi pixels)
constexpr double kTekstPunten = 12.0;

}  // namespace

QString Code39Uitgebreid(const QString& tekst) {
  QString uit;
  uit.reserve(tekst.size() * 2);
  for (QChar c : tekst) {
    if (c.unicode() > 127)
      return {};
    uit += UitgebreidTeken(c.unicode());
  }
  return uit;
}

QList<int> Code39Elementen(const QString& tekst) {
  const QString tekens = Code39Uitgebreid(tekst);
  if (tekens.isEmpty())
    return {};
  QList<int> elementen;
  const QString symbool = QLatin1Char('*') + tekens + QLatin1Char('*');
  elementen.reserve(symbool.size() * 10);
  for (qsizetype i = 0; i < symbool.size(); ++i) {
    if (i > 0)
      elementen.append(1);  // the narrow gap between two characters
    const char* e = ElementenVan(symbool.at(i));
    for (int k = 0; k < 9; ++k)
      elementen.append(e[k] == '1' ? kBreed : 1);
  }
  return elementen;
}

QImage Code39Afbeelding(const QString& tekst, int moduleBreedte, bool gedraaid, double dpi) {
  if (moduleBreedte < 1 || !(dpi >= 24.0 && dpi <= 2400.0))
    return {};
  const QList<int> elementen = Code39Elementen(tekst);
  if (elementen.isEmpty())
    return {};
  int symboolModules = 0;
  for (int w : elementen)
    symboolModules += w;

  // Positions are kept in modules and turned into pixels at the edges only, so
  // that the whole symbol has its exact physical width at any resolution and
  // every bar covers whole pixels.
  const double pixelsPerModule = moduleBreedte * dpi / 96.0;
  const auto pixel = [&](int modules) { return static_cast<int>(std::lround(modules * pixelsPerModule)); };
  const double schaal = dpi / 96.0;

  QFont font(QStringLiteral("Arial"));
  font.setPixelSize(std::max(1, static_cast<int>(std::lround(kTekstPunten * dpi / 72.0))));
  const QFontMetricsF maat(font);
  const int tekstBreedte = static_cast<int>(std::ceil(maat.horizontalAdvance(tekst)));
  const int tekstHoogte = static_cast<int>(std::ceil(maat.height()));

  const int barsBreedte = pixel(symboolModules + 2 * kRustzone);
  const int breedte = std::max(barsBreedte, tekstBreedte + 2 * pixel(kRustzone));
  const int barHoogte =
      static_cast<int>(std::lround(std::max(kMinHoogte, 0.15 * symboolModules * moduleBreedte) * schaal));
  const int tussenruimte = static_cast<int>(std::lround(2.0 * schaal));
  const int hoogte = barHoogte + tussenruimte + tekstHoogte;

  // Grey levels from the start: the bars are pure black and white, and a
  // quarter of the bytes of a colour picture is a quarter of the work to
  // fill, turn and store (a document carries four of these).
  QImage beeld(breedte, hoogte, QImage::Format_Grayscale8);
  const int dpm = static_cast<int>(std::lround(dpi / 0.0254));
  beeld.setDotsPerMeterX(dpm);
  beeld.setDotsPerMeterY(dpm);
  beeld.fill(0xFF);

  // Every row of the bars is the same: drawn once, copied down.
  const int links = (breedte - barsBreedte) / 2;
  if (barHoogte > 0) {
    uchar* eerste = beeld.scanLine(0);
    int module = kRustzone;
    for (qsizetype i = 0; i < elementen.size(); ++i) {
      const int van = links + pixel(module);
      module += elementen.at(i);
      if (i % 2 != 0)
        continue;
      const int tot = links + pixel(module);
      std::memset(eerste + van, 0, static_cast<std::size_t>(tot - van));
    }
    for (int y = 1; y < barHoogte; ++y)
      std::memcpy(beeld.scanLine(y), eerste, static_cast<std::size_t>(breedte));
  }

  // The text is smoothed in colour and only its band turned into grey
  // levels, which gives the levels a colour picture of the whole would.
  if (tekstHoogte > 0) {
    QImage band(breedte, tekstHoogte, QImage::Format_RGB32);
    band.fill(Qt::white);
    {
      QPainter p(&band);
      p.setFont(font);
      p.setPen(Qt::black);
      p.drawText(QRectF(0, 0, breedte, tekstHoogte), Qt::AlignHCenter | Qt::AlignTop, tekst);
    }
    const QImage grijs = band.convertToFormat(QImage::Format_Grayscale8);
    for (int y = 0; y < tekstHoogte; ++y)
      std::memcpy(beeld.scanLine(barHoogte + tussenruimte + y), grijs.constScanLine(y),
                  static_cast<std::size_t>(breedte));
  }

  return gedraaid ? Code39Gedraaid(beeld) : beeld;
}

QImage Code39Gedraaid(const QImage& beeld) {
  if (beeld.isNull())
    return {};
  QImage gedraaid = beeld.transformed(QTransform().rotate(-90), Qt::FastTransformation);
  gedraaid.setDotsPerMeterX(beeld.dotsPerMeterX());
  gedraaid.setDotsPerMeterY(beeld.dotsPerMeterY());
  return gedraaid;
}

}  // namespace brevanto
