#include "platform/ui/U_ChartTexts.h"

#include <array>

namespace brevanto {

namespace {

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

static_assert(std::size(kEngels) == ctChartTextCount, "every text of the charts");

std::array<QString, ctChartTextCount>& Teksten() {
  static std::array<QString, ctChartTextCount> teksten;
  return teksten;
}

bool Geldig(tChartText id) {
  return id >= 0 && id < ctChartTextCount;
}

}  // namespace

QString ChartTextEnglish(tChartText id) {
  return Geldig(id) ? QString::fromLatin1(kEngels[id]) : QString();
}

QString ChartText(tChartText id) {
  if (!Geldig(id))
    return {};
  const QString& eigen = Teksten()[id];
  return eigen.isEmpty() ? ChartTextEnglish(id) : eigen;
}

void SetChartText(tChartText id, const QString& text) {
  if (Geldig(id))
    Teksten()[id] = text;
}

}  // namespace brevanto
