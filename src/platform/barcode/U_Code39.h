#pragma once
// Code 39 barcodes of full ASCII (the extended set: lower case and
// punctuation as two-character pairs), without a check digit, wide elements
// three times the narrow, quiet zones of ten modules on either side and the
// text under the bars in a 12-point font, without a border.

#include <QImage>
#include <QList>
#include <QString>

namespace brevanto {

// The barcode of the text drawn at the given resolution. moduleBreedte is the
// narrow module's width in pixels at 96 dpi: the picture has the physical size
// that gives, so at 300 dpi its bars are 300/96 as wide, their edges on whole
// pixels (never smoothed). gedraaid turns the picture by -90 degrees (bars
// horizontal, the text reading upward). The image carries the resolution.
// A null image for an empty text, a character outside ASCII, a module width
// below 1 or a resolution outside 24 ... 2400 dpi. The picture is in grey
// levels.
QImage Code39Afbeelding(const QString& tekst, int moduleBreedte, bool gedraaid, double dpi);

// A barcode picture drawn straight, turned as gedraaid turns it (its
// resolution kept): for a caller that needs both, without drawing twice.
QImage Code39Gedraaid(const QImage& beeld);

// The symbol's elements from the first bar to the last (start and stop
// characters included) as widths in narrow modules; even indexes are bars,
// odd ones spaces. Empty when a character is outside ASCII or the text is
// empty.
QList<int> Code39Elementen(const QString& tekst);

// The Code 39 characters that encode the text in the extended set (without
// the start and stop characters); empty when a character is outside ASCII.
QString Code39Uitgebreid(const QString& tekst);

}  // namespace brevanto
