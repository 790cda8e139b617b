#pragma once
// The shared rich-text style sets of the central module: the editors' style
// set and the basic styles that every text may use.

#include "platform/rtf/U_RichDocument.h"

namespace brevanto {

// "Normal text", "Heading", "Subheading", "Keywords", "Jump 1", "Jump 2"
// (Arial; the jumps green underlined links) and the paragraph style "Left".
TRichStyleSheet DefaultRVStyle1();
// "Standaard", "Standaard vet", "Standaard titel 1", "Standaard titel 2",
// "HTML code" and the paragraph style "Left".
TRichStyleSheet DefaultRVStyle_Basis();

// Copies every basic text style that the target lacks (by name) to its end,
// then clears the standard flag of the target's styles that are no basic
// style.
void AddBasicStyles(const TRichStyleSheet& basis, TRichStyleSheet& target);

}  // namespace brevanto
