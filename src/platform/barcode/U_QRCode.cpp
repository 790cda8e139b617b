/*
 * Encodes the text's UTF-8 bytes as one QR symbol, then paints each dark module as a square block
 * of pixels.
 */
#include "platform/barcode/U_QRCode.h"

#include <qrencode.h>

#include <memory>

namespace brevanto {

QImage QRCodeImage(const QString& text, int moduleSize) {
  const QByteArray bytes = text.toUtf8();
  if (moduleSize < 1)
    return {};
  // Version 0 picks the smallest symbol that fits; the deleter frees it on every return.
  std::unique_ptr<QRcode, decltype(&QRcode_free)> code(
      QRcode_encodeData(static_cast<int>(bytes.size()), reinterpret_cast<const unsigned char*>(bytes.constData()), 0,
                        QR_ECLEVEL_M),
      &QRcode_free);
  if (!code)
    return {};
  const int width = code->width;
  QImage image(width * moduleSize, width * moduleSize, QImage::Format_RGB32);
  image.fill(Qt::white);
  // Only bit 0 of a module's byte is its colour; with moduleSize 10, x = 2 fills pixel columns 20
  // to 29.
  for (int y = 0; y < width; ++y)
    for (int x = 0; x < width; ++x)
      if (code->data[y * width + x] & 1)
        for (int dy = 0; dy < moduleSize; ++dy) {
          QRgb* line = reinterpret_cast<QRgb*>(image.scanLine(y * moduleSize + dy));
          for (int dx = 0; dx < moduleSize; ++dx)
            line[x * moduleSize + dx] = qRgb(0, 0, 0);
        }
  return image;
}

}  // namespace brevanto
