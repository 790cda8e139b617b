#pragma once
// The day overview's charts over the revenue tables (Qt Charts) and the
// target gauge (our own: a ring with the target and the revenue so far).

#include "foundation/U_Currency.h"

#include <QColor>
#include <QHash>
#include <QList>
#include <QString>
#include <QWidget>

class QChart;
class QChartView;

namespace brevanto {

class TMemTable;

// The chart colours of the central module's styles ("Style_Chart_Blue").
QColor StyleChartKleur(const QString& stijl);

// One series of a chart: the field it shows, its caption and colour.
struct rGrafiekReeks {
  QString veld;
  QString titel;
  QString stijl;
  bool zichtbaar = true;
};

enum class tGrafiekSoort : std::uint8_t { gsKolom, gsGestapeld, gsVlak, gsTaart, gsBalkOmgekeerd };

// A chart widget; Tonen rebuilds it from the table in one go.
class TOmzetGrafiek : public QWidget {
  Q_OBJECT
 public:
  explicit TOmzetGrafiek(const QString& naam, QWidget* parent = nullptr);
  // Categories from categorieVeld, one series per visible entry, in the
  // table's order. legenda: at the bottom. waardeFormaat: the bar captions'
  // format ("%" for percentages), empty for none.
  void Tonen(TMemTable& tabel, const QString& categorieVeld, tGrafiekSoort soort, const QList<rGrafiekReeks>& reeksen,
             bool legenda, const QString& waardeFormaat = QString());
  // An empty chart (a failed fill).
  void Leegmaken();

  tGrafiekSoort Soort() const { return soort_; }
  const QList<rGrafiekReeks>& Reeksen() const { return reeksen_; }
  bool Legenda() const { return legenda_; }
  QStringList Categorieen() const { return categorieen_; }
  // The values of a visible series, per category.
  QList<double> Waarden(const QString& veld) const { return waarden_.value(veld); }
  QChart* Chart() const;

 private:
  QChartView* view_ = nullptr;
  tGrafiekSoort soort_ = tGrafiekSoort::gsKolom;
  QList<rGrafiekReeks> reeksen_;
  bool legenda_ = false;
  QStringList categorieen_;
  QHash<QString, QList<double>> waarden_;
};

// The target gauge: a ring of the target (blue) and of the revenue so far
// (orange) over it, the revenue in the centre and the target below. A target
// of 0 or less draws no rings, only the captions.
class TTargetMeter : public QWidget {
  Q_OBJECT
 public:
  explicit TTargetMeter(QWidget* parent = nullptr);
  void Zetten(Currency omzet, Currency target, const QString& middenTekst, const QString& onderTekst);
  Currency Omzet() const { return omzet_; }
  Currency Target() const { return target_; }
  QString MiddenTekst() const { return midden_; }
  QString OnderTekst() const { return onder_; }
  // Whether rings are drawn.
  bool MetBogen() const { return target_ > Currency(); }
  QSize sizeHint() const override { return {200, 160}; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  Currency omzet_, target_;
  QString midden_, onder_;
};

}  // namespace brevanto
