#include "platform/ui/U_Iconen.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QIconEngine>
#include <QPainter>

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

// A theme picture whose drawings are read when it is first drawn or
// measured: reading a drawing parses its file, and most pictures of a start
// stand on pages and ribbon tabs that are not shown yet.
class TThemaIcoonEngine : public QIconEngine {
 public:
  struct rTekening {
    QString bestand;
    int maat = 0;
  };
  explicit TThemaIcoonEngine(QList<rTekening> tekeningen) : tekeningen_(std::move(tekeningen)) {}

  void paint(QPainter* painter, const QRect& vlak, QIcon::Mode mode, QIcon::State state) override {
    Gelezen().paint(painter, vlak, Qt::AlignCenter, mode, state);
  }
  QPixmap pixmap(const QSize& maat, QIcon::Mode mode, QIcon::State state) override {
    return Gelezen().pixmap(maat, mode, state);
  }
  QPixmap scaledPixmap(const QSize& maat, QIcon::Mode mode, QIcon::State state, qreal schaal) override {
    return Gelezen().pixmap(maat, schaal, mode, state);
  }
  QSize actualSize(const QSize& maat, QIcon::Mode mode, QIcon::State state) override {
    return Gelezen().actualSize(maat, mode, state);
  }
  QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override {
    QList<QSize> maten;
    for (const rTekening& t : tekeningen_)
      maten << QSize(t.maat, t.maat);
    return maten;
  }
  bool isNull() override { return tekeningen_.isEmpty(); }
  QString key() const override { return QStringLiteral("BrevantoThemaIcoon"); }
  QIconEngine* clone() const override { return new TThemaIcoonEngine(*this); }

 private:
  QIcon& Gelezen() {
    if (!gelezen_) {
      gelezen_ = true;
      for (const rTekening& t : tekeningen_)
        icoon_.addFile(t.bestand, QSize(t.maat, t.maat));
    }
    return icoon_;
  }
  QList<rTekening> tekeningen_;
  QIcon icoon_;
  bool gelezen_ = false;
};

// The theme's context folders (actions, places, apps, ...), read once.
const QStringList& Contexten(const QString& map) {
  static QHash<QString, QStringList> gelezen;
  auto it = gelezen.find(map);
  if (it == gelezen.end())
    it = gelezen.insert(map, QDir(map).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name));
  return *it;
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
  QList<TThemaIcoonEngine::rTekening> tekeningen;
  const QString map = ThemaMap(wit);
  if (!map.isEmpty() && !naam.isEmpty()) {
    // The first context folder of the theme that has the name, each size
    // that it has: one icon with a drawing per size, so that Qt picks the
    // sharpest one for the size asked.
    for (const QString& context : Contexten(map)) {
      for (int maat : kMaten) {
        const QString bestand = QStringLiteral("%1/%2/%3/%4.svg").arg(map, context, QString::number(maat), naam);
        if (QFileInfo::exists(bestand))
          tekeningen.append({bestand, maat});
      }
      if (!tekeningen.isEmpty())
        break;
    }
  }
  const QIcon icoon = tekeningen.isEmpty() ? QIcon() : QIcon(new TThemaIcoonEngine(std::move(tekeningen)));
  cache.insert(sleutel, icoon);
  return icoon;
}

}  // namespace brevanto
