#pragma once
// Grey-level pictures of codes (barcodes, QR codes) as PNG, written
// directly: a code picture is mostly long runs of one level and rows like
// the row above, which the "Up" filter and the fastest deflate turn into a
// few hundred bytes in a fraction of the time a general writer spends trying
// every filter on every row. The file carries the picture's resolution.

#include <QByteArray>
#include <QImage>

namespace brevanto {

// The picture as an 8-bit grey PNG (converted to grey levels first when it
// is in another format); empty for a null picture.
QByteArray GrijsPng(const QImage& beeld);

}  // namespace brevanto
