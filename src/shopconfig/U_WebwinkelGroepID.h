#pragma once
// The shop's id of a catalogue level: the level's own number plus 0 for a
// group, 10,000,000 for a category and 20,000,000 for a subcategory, as
// decimal text (category 17 is "10000017"). Any other kind adds 0.

#include <QString>

namespace brevanto {

enum tWebwinkelNiveau : int { wnArtikelgroep = 0, wnCategorie = 1, wnSubcategorie = 2 };

QString WebwinkelGroepID(int niveau, qint64 nummer);

}  // namespace brevanto
