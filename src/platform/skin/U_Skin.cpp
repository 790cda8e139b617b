#include "platform/skin/U_Skin.h"

#include <QApplication>
#include <QFile>
#include <QStyle>
#include <QStyleFactory>

// The style sheet is a resource of this static library; its registration has
// to be pulled in by name from outside any namespace.
static void InitSkinResources() {
  Q_INIT_RESOURCE(skin);
}

namespace brevanto::skin {
namespace {
constexpr const char* kSkinProperty = "brevanto_skin";
}

QPalette SkinPalette() {
  using namespace colors;
  QPalette palette;
  const auto all = [&palette](QPalette::ColorRole role, QRgb rgb) { palette.setColor(role, QColor::fromRgba(rgb)); };
  all(QPalette::Window, kBackground);
  all(QPalette::WindowText, kText);
  all(QPalette::Base, kBackground);
  all(QPalette::AlternateBase, kPanel);
  all(QPalette::ToolTipBase, kBackground);
  all(QPalette::ToolTipText, kText);
  all(QPalette::PlaceholderText, kTextPlaceholder);
  all(QPalette::Text, kText);
  all(QPalette::Button, kPanel);
  all(QPalette::ButtonText, kText);
  all(QPalette::BrightText, kTextOnAccent);
  all(QPalette::Light, kBackground);
  all(QPalette::Midlight, kPanel);
  all(QPalette::Mid, kBorderLight);
  all(QPalette::Dark, kBorder);
  all(QPalette::Shadow, 0xFF8A8A8A);
  all(QPalette::Highlight, kAccent);
  all(QPalette::HighlightedText, kTextOnAccent);
  all(QPalette::Link, kAccent);
  all(QPalette::LinkVisited, 0xFF5C2D91);

  // Disabled controls keep their shape but fade their text and selection.
  const auto disabled = [&palette](QPalette::ColorRole role, QRgb rgb) {
    palette.setColor(QPalette::Disabled, role, QColor::fromRgba(rgb));
  };
  disabled(QPalette::WindowText, kTextDisabled);
  disabled(QPalette::Text, kTextDisabled);
  disabled(QPalette::ButtonText, kTextDisabled);
  disabled(QPalette::Highlight, kBorderLight);
  disabled(QPalette::HighlightedText, kText);
  disabled(QPalette::Base, kPanel);
  return palette;
}

QString SkinStyleSheet() {
  InitSkinResources();
  QFile file(QStringLiteral(":/brevanto/skin/Brevanto_Metropolis.qss"));
  if (!file.open(QIODevice::ReadOnly))
    return {};
  return QString::fromUtf8(file.readAll());
}

void ApplySkin(QApplication& app) {
  // Fusion draws the same on every desktop, so both programs look alike
  // whatever theme the workstation runs; palette and style sheet then give it
  // the skin's colours and flat edges.
  if (QStyle* style = QStyleFactory::create(QStringLiteral("Fusion")))
    app.setStyle(style);
  app.setPalette(SkinPalette());
  app.setStyleSheet(SkinStyleSheet());
  app.setProperty(kSkinProperty, QString::fromLatin1(kSkinName));
}

bool SkinApplied(const QApplication& app) {
  return app.property(kSkinProperty).toString() == QLatin1String(kSkinName);
}

}  // namespace brevanto::skin
