#pragma once
// QR codes drawn with libqrencode: black modules of a fixed size on white,
// without a quiet zone or text, error correction level M.

#include <QImage>
#include <QString>

namespace brevanto {

// The picture of the text's QR code (UTF-8 bytes), each module moduleSize
// pixels square; a null image when the text does not fit a QR code.
QImage QRCodeImage(const QString& text, int moduleSize = 10);

}  // namespace brevanto
