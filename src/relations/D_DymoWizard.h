#pragma once
// The DYMO label wizard: labels printed on a DYMO label printer, one label
// per text (lines separated by a carriage return).

#include <QStringList>

namespace brevanto {

// What the labels hold: addresses or articles.
enum tLabelTypes : int { ltAddress, ltArticle };

// Shows the wizard modally with one record of its label list per text
// ("Adres"); the modal result, 0 when nothing was shown.
int TDymoWizardDialoog(tLabelTypes labelType, const QStringList& adressen);

}  // namespace brevanto
