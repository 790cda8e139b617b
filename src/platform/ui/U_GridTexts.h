#pragma once
// The English texts the grid shows of its own (the group-by box's prompt,
// the names of totals, the field chooser's caption, ...), in one table that
// the start-up's translation replaces with their translations.

#include <QString>

namespace brevanto {

enum tGridText : int {
  gtGroupByBox,    // "Drag a column header here to group by that column"
  gtNone,          // "None"
  gtSum,           // "Sum"
  gtMin,           // "Min"
  gtMax,           // "Max"
  gtCount,         // "Count"
  gtAverage,       // "Average"
  gtCustomization, // "Customization"
  gtColumns,       // "Columns"
  gtDataLevels,    // "Data Levels:"
  gtSelectValue,   // "select value"
  gtFind,          // "Find"
  gtClear,         // "Clear"
  gtClose,         // "Close"
  gtSearchPrompt,  // "Enter text to search..."
  gtGridTextCount
};

// The English text (the key of its translation).
QString GridTextEnglish(tGridText id);
// The text as the grid shows it now.
QString GridText(tGridText id);
// Replaces a text (the translation's step at start-up); an empty text puts
// the English one back.
void SetGridText(tGridText id, const QString& text);

}  // namespace brevanto
