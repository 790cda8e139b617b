/*
 * Checks the look at two levels: the colours the palette function returns, and the style sheet as
 * Qt itself accepts it. The first is a plain comparison with the colour constants; the second
 * builds and polishes real widgets and collects what Qt says meanwhile. A message handler is a
 * bare function without a context argument, so its findings travel through one static list, which
 * has to be cleared before the handler goes in and is read after the previous handler is back.
 */
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

#include "platform/skin/U_Skin.h"

using namespace brevanto;

namespace {
QStringList& StyleWarnings() {
  static QStringList warnings;
  return warnings;
}

// Messages without the word are dropped, not passed on to the previous handler, for as long as
// this one is installed.
void RecordStyleWarnings(QtMsgType, const QMessageLogContext&, const QString& message) {
  if (message.contains(QStringLiteral("style"), Qt::CaseInsensitive))
    StyleWarnings().append(message);
}
}  // namespace

TEST(Skin, PaletteIsLightWithOneAccent) {
  const QPalette palette = skin::SkinPalette();
  EXPECT_EQ(palette.color(QPalette::Window), QColor::fromRgba(skin::colors::kBackground));
  EXPECT_EQ(palette.color(QPalette::Base), QColor::fromRgba(skin::colors::kBackground));
  EXPECT_EQ(palette.color(QPalette::WindowText), QColor::fromRgba(skin::colors::kText));
  EXPECT_EQ(palette.color(QPalette::Highlight), QColor::fromRgba(skin::colors::kAccent));
  EXPECT_EQ(palette.color(QPalette::HighlightedText), QColor::fromRgba(skin::colors::kTextOnAccent));
  // Asked for by group, because color() with only a role reads the palette's current group and
  // would not notice a selection that changes colour when the window loses focus.
  EXPECT_EQ(palette.color(QPalette::Inactive, QPalette::Highlight), QColor::fromRgba(skin::colors::kAccent));
  EXPECT_EQ(palette.color(QPalette::Disabled, QPalette::Text), QColor::fromRgba(skin::colors::kTextDisabled));
  EXPECT_EQ(palette.color(QPalette::Disabled, QPalette::ButtonText), QColor::fromRgba(skin::colors::kTextDisabled));
  // Text stays readable on its background.
  EXPECT_GT(qAbs(palette.color(QPalette::Window).lightness() - palette.color(QPalette::WindowText).lightness()), 150);
}

TEST(Skin, StyleSheetUsesThePalettesColoursAndParses) {
  const QString sheet = skin::SkinStyleSheet();
  ASSERT_FALSE(sheet.isEmpty()) << "the style sheet is a resource of the skin library";
  // name() gives the form #rrggbb without alpha, so the sheet must spell these colours with six
  // hex digits; upper or lower case does not matter.
  for (const QRgb colour : {skin::colors::kAccent, skin::colors::kText, skin::colors::kBorder, skin::colors::kPanel})
    EXPECT_TRUE(sheet.contains(QColor::fromRgba(colour).name(), Qt::CaseInsensitive))
        << QColor::fromRgba(colour).name().toStdString();

  // Qt reports a sheet it cannot parse only as a warning when it first styles
  // a widget: style a few widgets with it and listen.
  StyleWarnings().clear();
  const QtMessageHandler previous = qInstallMessageHandler(RecordStyleWarnings);
  {
    // The form lives in this block so that it and the children its layout adopts are gone before
    // the previous handler returns; warnings during their destruction still count.
    QWidget form;
    form.setStyleSheet(sheet);
    auto* layout = new QVBoxLayout(&form);
    auto* button = new QPushButton(QStringLiteral("OK"));
    auto* edit = new QLineEdit;
    auto* progress = new QProgressBar;
    layout->addWidget(button);
    layout->addWidget(edit);
    layout->addWidget(progress);
    form.show();
    form.ensurePolished();
    button->ensurePolished();
    edit->ensurePolished();
    // The sheet's button colour reaches the button's palette.
    EXPECT_EQ(button->palette().color(QPalette::Button), QColor::fromRgba(skin::colors::kPanel));
  }
  qInstallMessageHandler(previous);
  EXPECT_TRUE(StyleWarnings().isEmpty()) << StyleWarnings().join(QLatin1Char('\n')).toStdString();
}

TEST(Skin, NameIsBrevantoMetropolis) {
  EXPECT_STREQ(skin::kSkinName, "Brevanto_Metropolis");
}
