#include "platform/ui/U_GridTexts.h"

#include <array>

namespace brevanto {

namespace {

constexpr std::array<const char*, gtGridTextCount> kEngels = {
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
};

std::array<QString, gtGridTextCount>& Teksten() {
  static std::array<QString, gtGridTextCount> teksten;
  return teksten;
}

bool Geldig(tGridText id) {
  return id >= 0 && id < gtGridTextCount;
}

}  // namespace

QString GridTextEnglish(tGridText id) {
  return Geldig(id) ? QString::fromLatin1(kEngels[id]) : QString();
}

QString GridText(tGridText id) {
  if (!Geldig(id))
    return {};
  const QString& eigen = Teksten()[id];
  return eigen.isEmpty() ? GridTextEnglish(id) : eigen;
}

void SetGridText(tGridText id, const QString& text) {
  if (Geldig(id))
    Teksten()[id] = text;
}

}  // namespace brevanto
