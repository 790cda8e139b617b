/*
 * Looks up the grid's own texts by tGridText id, in English and Dutch. GridText tries three
 * sources in order: a text set through SetGridText, then the Dutch array when PlatformLanguage()
 * is "N", then the English text. The set texts live in one table shared by the whole program. The
 * choice is made at each call, so a new text or language reaches the grid when it asks again.
 */
#include "platform/ui/U_GridTexts.h"

#include "platform/base/U_PlatformHooks.h"
#include "platform/ui/U_TekstTabel.h"

#include <iterator>

namespace brevanto {

namespace {

// Indexed by tGridText, so the order must follow the enum: gtSum is 2 and entry 2 is "Sum".
constexpr const char* kEngels[] = {
    "Drag a column header here to group by that column",
    "None",
    "Sum",
    "Min",
    "Max",
    "Count",
    "Average",
    "Customization",
    "Columns",
    "Data Levels:",
    "select value",
    "Find",
    "Clear",
    "Close",
    "Enter text to search...",
    "Filter builder",
    "All of these hold (and)",
    "One of these holds (or)",
    "and",
    "or",
    "Add condition",
    "Add group",
    "Remove",
    "No conditions: every row shows.",
    "Enter a value.",
    "This is not a value of the field %1.",
    "&OK",
    "&Cancel",
    "contains",
    "does not contain",
    "begins with",
    "ends with",
    "equals",
    "does not equal",
    "is less than",
    "is less than or equal to",
    "is greater than",
    "is greater than or equal to",
    "is between",
    "is blank",
    "is not blank",
    "is checked",
    "is not checked",
};

// Same order as kEngels. A "%1" must stay in its text, as it marks the place of the field.
constexpr const char* kNederlands[] = {
    "Sleep een kolomkop hierheen om op die kolom te groeperen",
    "Geen",
    "Som",
    "Min",
    "Max",
    "Aantal",
    "Gemiddelde",
    "Aanpassen",
    "Kolommen",
    "Gegevensniveaus:",
    "kies een waarde",
    "Zoeken",
    "Wissen",
    "Sluiten",
    "Typ een tekst om te zoeken...",
    "Filter bewerken",
    "Alle voorwaarden gelden (en)",
    "Eén van de voorwaarden geldt (of)",
    "en",
    "of",
    "Voorwaarde toevoegen",
    "Groep toevoegen",
    "Verwijderen",
    "Geen voorwaarden: alle rijen worden getoond.",
    "Vul een waarde in.",
    "Dit is geen waarde van het veld %1.",
    "&OK",
    "A&nnuleren",
    "bevat",
    "bevat niet",
    "begint met",
    "eindigt op",
    "is gelijk aan",
    "is niet gelijk aan",
    "is kleiner dan",
    "is kleiner dan of gelijk aan",
    "is groter dan",
    "is groter dan of gelijk aan",
    "ligt tussen",
    "is leeg",
    "is niet leeg",
    "is aangevinkt",
    "is niet aangevinkt",
};

// A forgotten or extra entry stops the build; two swapped entries do not.
static_assert(std::size(kEngels) == gtGridTextCount && std::size(kNederlands) == gtGridTextCount,
              "every text of the grid in both languages");

TTekstTabel<gtGridTextCount>& Tabel() {
  static TTekstTabel<gtGridTextCount> tabel(kEngels);
  return tabel;
}

}  // namespace

QString GridTextEnglish(tGridText id) {
  return Tabel().Engels(id);
}

QString GridTextDutch(tGridText id) {
  // The id is checked before it indexes the array, so an invalid one gives a null string. The
  // decoding is UTF-8 because of texts such as "Eén".
  return Tabel().Geldig(id) ? QString::fromUtf8(kNederlands[id]) : QString();
}

QString GridText(tGridText id) {
  if (!Tabel().Geldig(id))
    return {};
  // An empty text counts as not set, which is how SetGridText with an empty text brings the
  // built-in one back.
  const QString eigen = Tabel().Eigen(id);
  if (!eigen.isEmpty())
    return eigen;
  return PlatformLanguage() == QLatin1String("N") ? GridTextDutch(id) : GridTextEnglish(id);
}

void SetGridText(tGridText id, const QString& text) {
  Tabel().Zetten(id, text);
}

}  // namespace brevanto
