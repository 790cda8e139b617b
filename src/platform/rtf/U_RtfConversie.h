#pragma once
// Conversion of the program's own rich-text files to RTF.

#include <QString>

namespace brevanto {

// The RTF of a rich-text file as the rich-text frame writes it; empty when it
// cannot be read.
QString RichTextBestandNaarRtf(const QString& bestand);

}  // namespace brevanto
