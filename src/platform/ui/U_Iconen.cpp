#include "platform/ui/U_Iconen.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>

namespace brevanto {

namespace {

// The sizes the pictures are drawn at: 16 in lists and small buttons, 32 on
// large buttons and bars, 64 on tiles.
constexpr int kMaten[] = {16, 22, 32, 48, 64};

QString ZoekThema(const QString& thema) {
  QStringList paden = QIcon::themeSearchPaths();
  paden << QStringLiteral("/usr/share/icons") << QStringLiteral("/usr/local/share/icons");
  for (const QString& pad : paden) {
    const QString map = pad + QLatin1Char('/') + thema;
    if (QFileInfo(map + QStringLiteral("/index.theme")).isFile())
      return map;
  }
  return {};
}

}  // namespace

QString ThemaMap(bool wit) {
  static const QString licht = ZoekThema(QStringLiteral("breeze"));
  static const QString donker = ZoekThema(QStringLiteral("breeze-dark"));
  return wit ? donker : licht;
}

QIcon ThemaIcoon(const QString& naam, bool wit) {
  static QHash<QString, QIcon> cache;
  const QString sleutel = (wit ? QStringLiteral("w:") : QStringLiteral("z:")) + naam;
  if (auto it = cache.constFind(sleutel); it != cache.constEnd())
    return *it;
  QIcon icoon;
  const QString map = ThemaMap(wit);
  if (!map.isEmpty() && !naam.isEmpty()) {
    // Every context folder of the theme (actions, places, apps, ...), each
    // size that it has: one icon with a drawing per size, so that Qt picks
    // the sharpest one for the size asked.
    const QStringList contexten = QDir(map).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString& context : contexten) {
      for (int maat : kMaten) {
        const QString bestand = QStringLiteral("%1/%2/%3/%4.svg").arg(map, context, QString::number(maat), naam);
        if (QFileInfo::exists(bestand))
          icoon.addFile(bestand, QSize(maat, maat));
      }
      if (!icoon.isNull())
        break;
    }
  }
  cache.insert(sleutel, icoon);
  return icoon;
}

}  // namespace brevanto
