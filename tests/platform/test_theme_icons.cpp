// The pictures of the icon theme: found by their freedesktop names, drawn
// from the theme's own files as a picture read from them at once draws, the
// same picture for the same name, and nothing for a name the theme lacks.
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPixmap>

#include <gtest/gtest.h>

#include "platform/ui/U_Iconen.h"

using namespace brevanto;

namespace {

// The picture of a name read at once from the theme's files, every size
// the first context folder that has the name has, looked up independently.
QIcon ThemaIcoonMeteen(const QString& naam, bool wit, QList<int>* maten) {
  const QDir map(ThemaMap(wit));
  QIcon icoon;
  for (const QString& context : map.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
    for (int maat : {16, 22, 32, 48, 64}) {
      const QString bestand = map.filePath(QStringLiteral("%1/%2/%3.svg").arg(context).arg(maat).arg(naam));
      if (QFileInfo::exists(bestand)) {
        icoon.addFile(bestand, QSize(maat, maat));
        *maten << maat;
      }
    }
    if (!icoon.isNull())
      break;
  }
  return icoon;
}

}  // namespace

TEST(ThemaIcoon, DrawsTheThemesOwnPictureAtEachSizeAndNothingForAnUnknownName) {
  for (const bool wit : {false, true}) {
    SCOPED_TRACE(wit ? "dark theme" : "light theme");
    if (ThemaMap(wit).isEmpty())
      GTEST_SKIP() << "the icon theme is not installed (tools/deps)";
    const QString naam = QStringLiteral("document-save");
    QList<int> maten;
    const QIcon meteen = ThemaIcoonMeteen(naam, wit, &maten);
    ASSERT_TRUE(maten.contains(16) && maten.contains(32));

    const QIcon icoon = ThemaIcoon(naam, wit);
    ASSERT_FALSE(icoon.isNull());
    for (int maat : maten)
      EXPECT_TRUE(icoon.availableSizes().contains(QSize(maat, maat))) << maat;
    EXPECT_EQ(icoon.actualSize(QSize(32, 32)), QSize(32, 32));
    for (int maat : {16, 24, 32, 64}) {
      const QImage getekend = icoon.pixmap(QSize(maat, maat)).toImage().convertToFormat(QImage::Format_ARGB32);
      const QImage eigen = meteen.pixmap(QSize(maat, maat)).toImage().convertToFormat(QImage::Format_ARGB32);
      ASSERT_FALSE(getekend.isNull()) << maat;
      EXPECT_EQ(getekend.size(), QSize(maat, maat));
      EXPECT_EQ(getekend, eigen) << maat;
    }
    // The same name gives the same picture again, also as a copy.
    const QIcon nogEens = ThemaIcoon(naam, wit);
    EXPECT_EQ(nogEens.cacheKey(), icoon.cacheKey());
    EXPECT_EQ(nogEens.pixmap(QSize(16, 16)).toImage(), icoon.pixmap(QSize(16, 16)).toImage());
  }
  EXPECT_TRUE(ThemaIcoon(QStringLiteral("no-such-icon-in-any-theme")).isNull());
  EXPECT_TRUE(ThemaIcoon(QString()).isNull());
}
