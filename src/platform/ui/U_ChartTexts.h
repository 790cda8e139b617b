#pragma once
// The English texts the charts show of their own (the chart customiser's
// captions, the diagram kinds, the legend's settings, ...), in one table that
// the start-up's translation replaces with their translations and that the
// day overview's charts read.

#include <QString>

namespace brevanto {

enum tChartText : int {
  ctCustomizeChart,      // "Customize Chart"
  ctNoDiagram,           // "No diagram"
  ctColumnDiagram,       // "Column diagram"
  ctBarDiagram,          // "Bar diagram"
  ctLineDiagram,         // "Line diagram"
  ctAreaDiagram,         // "Area diagram"
  ctPieDiagram,          // "Pie diagram"
  ctSeries,              // "Series"
  ctSortBy,              // "Sort by:"
  ctNoneSeries,          // "<none series>"
  ctDataGroups,          // "Data Groups"
  ctOptions,             // "Options"
  ctLegend,              // "Legend"
  ctKeyBorder,           // "Key Border"
  ctPosition,            // "Position"
  ctPositionDefault,     // "Default"
  ctPositionNone,        // "None"
  ctPositionLeft,        // "Left"
  ctPositionTop,         // "Top"
  ctPositionRight,       // "Right"
  ctPositionBottom,      // "Bottom"
  ctAlignment,           // "Alignment"
  ctAlignmentDefault,    // "Default"
  ctAlignmentStart,      // "Start"
  ctAlignmentCenter,     // "Center"
  ctAlignmentEnd,        // "End"
  ctOrientation,         // "Orientation"
  ctOrientationDefault,  // "Default"
  ctHorizontal,          // "Horizontal"
  ctVertical,            // "Vertical"
  ctBorder,              // "Border"
  ctTitle,               // "Title"
  ctToolBox,             // "ToolBox"
  ctDiagramSelector,     // "Diagram Selector"
  ctOther,               // "Other"
  ctValueHints,          // "Value Hints"
  ctData,                // "Data"
  ctChartTextCount
};

// The English text (the key of its translation).
QString ChartTextEnglish(tChartText id);
// The text as the charts show it now: the translation set at start-up, else
// the English one.
QString ChartText(tChartText id);
// Replaces a text (the translation's step at start-up); an empty text puts
// the English one back.
void SetChartText(tChartText id, const QString& text);

}  // namespace brevanto
