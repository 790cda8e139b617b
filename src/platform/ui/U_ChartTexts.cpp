/*
 * Holds the charts' texts in one table that is built from the English array at the first call and
 * shared by all callers from then on. The functions pass their id straight on to it.
 */
#include "platform/ui/U_ChartTexts.h"

#include "platform/ui/U_TekstTabel.h"

#include <iterator>

namespace brevanto {

namespace {

// In the order of tChartText, since the id is the index. "Default" stands here three times so that
// each can be translated by itself.
constexpr const char* kEngels[] = {
    "Customize Chart",
    "No diagram",
    "Column diagram",
    "Bar diagram",
    "Line diagram",
    "Area diagram",
    "Pie diagram",
    "Series",
    "Sort by:",
    "<none series>",
    "Data Groups",
    "Options",
    "Legend",
    "Key Border",
    "Position",
    "Default",
    "None",
    "Left",
    "Top",
    "Right",
    "Bottom",
    "Alignment",
    "Default",
    "Start",
    "Center",
    "End",
    "Orientation",
    "Default",
    "Horizontal",
    "Vertical",
    "Border",
    "Title",
    "ToolBox",
    "Diagram Selector",
    "Other",
    "Value Hints",
    "Data",
};

// Checks the count only; the order has to be kept by hand.
static_assert(std::size(kEngels) == ctChartTextCount, "every text of the charts");

TTekstTabel<ctChartTextCount>& Tabel() {
  static TTekstTabel<ctChartTextCount> tabel(kEngels);
  return tabel;
}

}  // namespace

QString ChartTextEnglish(tChartText id) {
  return Tabel().Engels(id);
}

QString ChartText(tChartText id) {
  return Tabel().Tekst(id);
}

void SetChartText(tChartText id, const QString& text) {
  Tabel().Zetten(id, text);
}

}  // namespace brevanto
