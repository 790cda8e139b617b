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
  // The filter builder.
  gtFilterBuilder,       // "Filter builder"
  gtFilterGroupAnd,      // "All of these hold (and)"
  gtFilterGroupOr,       // "One of these holds (or)"
  gtFilterAnd,           // "and"
  gtFilterOr,            // "or"
  gtFilterAddCondition,  // "Add condition"
  gtFilterAddGroup,      // "Add group"
  gtFilterRemove,        // "Remove"
  gtFilterNoConditions,  // "No conditions: every row shows."
  gtFilterNoValue,       // "Enter a value."
  gtFilterWrongValue,    // "This is not a value of the field %1."
  gtFilterOk,            // "&OK"
  gtFilterCancel,        // "&Cancel"
  gtFilterContains,      // "contains"
  gtFilterNotContains,   // "does not contain"
  gtFilterBegins,        // "begins with"
  gtFilterEnds,          // "ends with"
  gtFilterEqual,         // "equals"
  gtFilterNotEqual,      // "does not equal"
  gtFilterLess,          // "is less than"
  gtFilterLessEqual,     // "is less than or equal to"
  gtFilterGreater,       // "is greater than"
  gtFilterGreaterEqual,  // "is greater than or equal to"
  gtFilterBetween,       // "is between"
  gtFilterEmpty,         // "is blank"
  gtFilterNotEmpty,      // "is not blank"
  gtFilterTrue,          // "is checked"
  gtFilterFalse,         // "is not checked"
  gtGridTextCount
};

// The English text (the key of its translation).
QString GridTextEnglish(tGridText id);
// The Dutch text, which the program shows while its language is Dutch.
QString GridTextDutch(tGridText id);
// The text as the grid shows it now: the translation set at start-up, else
// the Dutch text in a Dutch program, else the English one.
QString GridText(tGridText id);
// Replaces a text (the translation's step at start-up); an empty text puts
// the English one back.
void SetGridText(tGridText id, const QString& text);

}  // namespace brevanto
