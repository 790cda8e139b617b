#include "platform/barcode/U_GrijsPng.h"

#include <zlib.h>

#include <cstring>
#include <vector>

namespace brevanto {

namespace {

void Groot32(QByteArray& uit, quint32 v) {
  const char b[4] = {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8),
                     static_cast<char>(v)};
  uit.append(b, 4);
}

// A chunk: length, type, data and the CRC over type and data.
void Blok(QByteArray& uit, const char* type, const char* data, std::size_t lengte) {
  Groot32(uit, static_cast<quint32>(lengte));
  const qsizetype begin = uit.size();
  uit.append(type, 4);
  if (lengte > 0)
    uit.append(data, static_cast<qsizetype>(lengte));
  const uLong crc = crc32(0L, reinterpret_cast<const Bytef*>(uit.constData() + begin), static_cast<uInt>(4 + lengte));
  Groot32(uit, static_cast<quint32>(crc));
}

}  // namespace

QByteArray GrijsPng(const QImage& bron) {
  if (bron.isNull())
    return {};
  const QImage beeld =
      bron.format() == QImage::Format_Grayscale8 ? bron : bron.convertToFormat(QImage::Format_Grayscale8);
  const int breedte = beeld.width();
  const int hoogte = beeld.height();

  // The rows with their filter byte: the first as it is, every next one as
  // its difference with the row above ("Up"), which is all zeros for the
  // repeated rows of a code.
  const std::size_t rij = static_cast<std::size_t>(breedte) + 1;
  std::vector<Bytef> ruw(rij * static_cast<std::size_t>(hoogte));
  for (int y = 0; y < hoogte; ++y) {
    Bytef* doel = ruw.data() + rij * static_cast<std::size_t>(y);
    const uchar* regel = beeld.constScanLine(y);
    if (y == 0) {
      doel[0] = 0;
      std::memcpy(doel + 1, regel, static_cast<std::size_t>(breedte));
      continue;
    }
    const uchar* boven = beeld.constScanLine(y - 1);
    doel[0] = 2;
    if (std::memcmp(regel, boven, static_cast<std::size_t>(breedte)) == 0) {
      std::memset(doel + 1, 0, static_cast<std::size_t>(breedte));
      continue;
    }
    for (int x = 0; x < breedte; ++x)
      doel[1 + x] = static_cast<Bytef>(regel[x] - boven[x]);
  }
  // Runs of one byte are all there is to find: run-length matching at the
  // fastest level.
  z_stream z{};
  if (deflateInit2(&z, Z_BEST_SPEED, Z_DEFLATED, 15, 8, Z_RLE) != Z_OK)
    return {};
  std::vector<Bytef> gepakt(deflateBound(&z, static_cast<uLong>(ruw.size())));
  z.next_in = ruw.data();
  z.avail_in = static_cast<uInt>(ruw.size());
  z.next_out = gepakt.data();
  z.avail_out = static_cast<uInt>(gepakt.size());
  const int klaar = deflate(&z, Z_FINISH);
  const uLong lengte = z.total_out;
  deflateEnd(&z);
  if (klaar != Z_STREAM_END)
    return {};

  QByteArray uit;
  uit.reserve(static_cast<qsizetype>(lengte) + 128);
  uit.append("\x89PNG\r\n\x1a\n", 8);
  QByteArray kop;
  Groot32(kop, static_cast<quint32>(breedte));
  Groot32(kop, static_cast<quint32>(hoogte));
  kop.append('\x08');  // 8 bits per sample
  kop.append('\x00');  // grey levels
  kop.append('\x00');  // deflate
  kop.append('\x00');  // the standard filters
  kop.append('\x00');  // not interlaced
  Blok(uit, "IHDR", kop.constData(), static_cast<std::size_t>(kop.size()));
  if (beeld.dotsPerMeterX() > 0 && beeld.dotsPerMeterY() > 0) {
    QByteArray phys;
    Groot32(phys, static_cast<quint32>(beeld.dotsPerMeterX()));
    Groot32(phys, static_cast<quint32>(beeld.dotsPerMeterY()));
    phys.append('\x01');  // per metre
    Blok(uit, "pHYs", phys.constData(), static_cast<std::size_t>(phys.size()));
  }
  Blok(uit, "IDAT", reinterpret_cast<const char*>(gepakt.data()), lengte);
  Blok(uit, "IEND", nullptr, 0);
  return uit;
}

}  // namespace brevanto
