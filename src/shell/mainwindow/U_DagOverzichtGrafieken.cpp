/*
 * Draws the revenue figures of the day overview as Qt Charts widgets fed from a memory table, plus
 * a hand-painted ring gauge for a target. One call to Tonen clears the old chart, copies the
 * table's rows into plain lists, then builds series and axes from those lists, so the chart does
 * not depend on the table afterwards. The lists stay in the widget beside the last chart kind,
 * series and legend choice, where the getters read them. The gauge follows the same split: Zetten
 * stores figures and texts and asks for a repaint, and paintEvent computes the drawing from them
 * and the current size.
 */
#include "shell/mainwindow/U_DagOverzichtGrafieken.h"

#include "platform/db/U_MemTable.h"

#include <QAreaSeries>
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QHorizontalBarSeries>
#include <QLineSeries>
#include <QPainter>
#include <QPalette>
#include <QPieSeries>
#include <QPieSlice>
#include <QStackedBarSeries>
#include <QVBoxLayout>
#include <QValueAxis>

#include <algorithm>

namespace brevanto {

QColor StyleChartKleur(const QString& stijl) {
  static const QHash<QString, QColor> kleuren{
      {QStringLiteral("Style_Chart_Blue"), QColor(43, 87, 154)},
      {QStringLiteral("Style_Chart_Orange"), QColor(255, 140, 0)},
      {QStringLiteral("Style_Chart_DarkGreen"), QColor(0, 100, 0)},
      {QStringLiteral("Style_Chart_Red"), QColor(255, 62, 62)},
      {QStringLiteral("Style_Chart_DarkBlue"), QColor(0, 0, 193)},
      {QStringLiteral("Style_Chart_RedBrown"), QColor(149, 74, 74)},
      {QStringLiteral("Style_Chart_Yellow"), QColor(242, 242, 0)},
      {QStringLiteral("Style_Chart_LightGreen"), QColor(55, 253, 119)},
      {QStringLiteral("Style_Chart_LightBlue"), QColor(74, 165, 255)},
      {QStringLiteral("Style_Chart_DarkViolet"), QColor(121, 0, 242)},
      {QStringLiteral("Style_Chart_Fuchsia"), QColor(253, 119, 230)},
      {QStringLiteral("Style_Chart_Black"), QColor(49, 49, 49)},
      {QStringLiteral("Style_Chart_PastelBlue"), QColor(107, 203, 254)},
      {QStringLiteral("Style_Chart_PastelOrange"), QColor(255, 173, 100)},
      {QStringLiteral("Style_Chart_Pie_ValueCaptions_White"), QColor(Qt::white)},
  };
  // The greys come from the palette at the moment of the call, so they cannot sit in the static
  // table, which is built once on the first call.
  if (stijl == QLatin1String("Style_Chart_Gray") || stijl == QLatin1String("Style_Chart_Line_Gray"))
    return QPalette().color(QPalette::Mid);
  // An unknown style name gets the same blue as Style_Chart_Blue, so a series always has a colour.
  return kleuren.value(stijl, QColor(43, 87, 154));
}

namespace {

// The months under a chart in small letters, so that a year of them fits.
QFont KleineLetters() {
  QFont f;
  f.setPixelSize(9);
  return f;
}

}  // namespace

TOmzetGrafiek::TOmzetGrafiek(const QString& naam, QWidget* parent) : QWidget(parent) {
  setObjectName(naam);
  auto* kolom = new QVBoxLayout(this);
  kolom->setContentsMargins(0, 0, 0, 0);
  // The chart view takes ownership of its chart; later code reaches the chart through view_ and
  // keeps no pointer of its own.
  view_ = new QChartView(new QChart, this);
  view_->setRenderHint(QPainter::Antialiasing);
  view_->chart()->legend()->hide();
  view_->chart()->setMargins(QMargins(2, 2, 2, 2));
  view_->setMinimumSize(120, 90);
  kolom->addWidget(view_);
}

QChart* TOmzetGrafiek::Chart() const {
  return view_->chart();
}

void TOmzetGrafiek::Leegmaken() {
  QChart* c = view_->chart();
  // Removing the series also deletes them, while removeAxis hands the axis back to the caller,
  // hence the delete below. The kind, series list and legend flag keep their last values.
  c->removeAllSeries();
  for (QAbstractAxis* as : c->axes())
    c->removeAxis(as), delete as;
  categorieen_.clear();
  waarden_.clear();
}

void TOmzetGrafiek::Tonen(TMemTable& tabel, const QString& categorieVeld, tGrafiekSoort soort,
                          const QList<rGrafiekReeks>& reeksen, bool legenda, const QString& waardeFormaat) {
  // The chart takes the whole change at once.
  setUpdatesEnabled(false);
  // Must come before the rows are read: the lists are appended to, so old values would otherwise
  // stay in front of the new ones.
  Leegmaken();
  soort_ = soort;
  reeksen_ = reeksen;
  legenda_ = legenda;
  // A table that is not open leaves the lists empty and the chart is built without data. Reading
  // moves the table's cursor to the end.
  if (tabel.Active())
    for (tabel.First(); !tabel.Eof(); tabel.Next()) {
      categorieen_ << tabel.FieldByName(categorieVeld).AsString();
      for (const rGrafiekReeks& r : reeksen)
        if (r.zichtbaar)
          waarden_[r.veld] << tabel.FieldByName(r.veld).AsCurrency().ToDouble();
    }
  QChart* c = view_->chart();
  const bool omgekeerd = soort == tGrafiekSoort::gsBalkOmgekeerd;
  if (soort == tGrafiekSoort::gsTaart) {
    // A pie shows the first entry of reeksen only. If that entry is not visible, no values were
    // collected for it and the pie has no slices.
    auto* taart = new QPieSeries;
    const QString veld = reeksen.isEmpty() ? QString() : reeksen.first().veld;
    const QList<double> w = waarden_.value(veld);
    for (int i = 0; i < w.size(); ++i) {
      // A slice cannot stand for a negative share, so a negative amount counts as 0 and the
      // percentages are shares of the positive amounts.
      QPieSlice* s = taart->append(categorieen_.at(i), std::max(0.0, w.at(i)));
      s->setLabelColor(StyleChartKleur(QStringLiteral("Style_Chart_Pie_ValueCaptions_White")));
      s->setLabelPosition(QPieSlice::LabelInsideNormal);
    }
    // The captions need a second pass, because a slice's percentage depends on the sum of all
    // slices: 30 and 10 give 75.0% and 25.0%, but the first would read 100% before the second is
    // added.
    for (QPieSlice* s : taart->slices()) {
      s->setLabel(QStringLiteral("%1%").arg(s->percentage() * 100, 0, 'f', 1));
      s->setLabelVisible(true);
    }
    c->addSeries(taart);
  } else if (soort == tGrafiekSoort::gsVlak) {
    auto* maanden = new QBarCategoryAxis;
    maanden->append(categorieen_);
    maanden->setLabelsFont(KleineLetters());
    auto* waarde = new QValueAxis;
    waarde->setLabelFormat(QStringLiteral("%.0f"));
    c->addAxis(maanden, Qt::AlignBottom);
    c->addAxis(waarde, Qt::AlignLeft);
    for (const rGrafiekReeks& r : reeksen) {
      if (!r.zichtbaar)
        continue;
      auto* boven = new QLineSeries;
      const QList<double> w = waarden_.value(r.veld);
      // The x value is the row's index, which is where the category axis places the category with
      // that index.
      for (int i = 0; i < w.size(); ++i)
        boven->append(i, w.at(i));
      auto* vlak = new QAreaSeries(boven);
      vlak->setName(r.titel);
      vlak->setColor(StyleChartKleur(r.stijl));
      vlak->setPen(Qt::NoPen);  // no line
      // The series has to be in the chart before axes can be attached to it, and the axes were
      // added above for the same reason.
      c->addSeries(vlak);
      vlak->attachAxis(maanden);
      vlak->attachAxis(waarde);
    }
  } else {
    QAbstractBarSeries* serie = nullptr;
    if (soort == tGrafiekSoort::gsGestapeld)
      serie = new QStackedBarSeries;
    else if (omgekeerd)
      serie = new QHorizontalBarSeries;
    else
      serie = new QBarSeries;
    for (const rGrafiekReeks& r : reeksen) {
      if (!r.zichtbaar)
        continue;
      auto* set = new QBarSet(r.titel);
      set->setColor(StyleChartKleur(r.stijl));
      set->setBorderColor(StyleChartKleur(r.stijl));
      QList<double> w = waarden_.value(r.veld);
      // A vertical category axis counts from the bottom up. Reversing the values puts the table's
      // first row at the top; the categories below must be reversed as well, or the bars get each
      // other's names.
      if (omgekeerd)
        std::reverse(w.begin(), w.end());
      for (double v : w)
        set->append(v);
      if (omgekeerd)
        set->setLabelColor(StyleChartKleur(QStringLiteral("Style_Chart_Pie_ValueCaptions_White")));
      serie->append(set);
    }
    if (!waardeFormaat.isEmpty()) {
      serie->setLabelsVisible(true);
      serie->setLabelsPosition(QAbstractBarSeries::LabelsInsideBase);
      serie->setLabelsFormat(waardeFormaat);
    }
    c->addSeries(serie);
    auto* as = new QBarCategoryAxis;
    QStringList cat = categorieen_;
    if (omgekeerd)
      std::reverse(cat.begin(), cat.end());
    as->append(cat);
    if (!omgekeerd)
      as->setLabelsFont(KleineLetters());
    auto* waarde = new QValueAxis;
    if (omgekeerd) {
      c->addAxis(as, Qt::AlignLeft);
      c->addAxis(waarde, Qt::AlignBottom);
      // The hidden axis is still attached, so it goes on scaling the bars.
      waarde->setVisible(false);  // no value axis
    } else {
      c->addAxis(as, Qt::AlignBottom);
      c->addAxis(waarde, Qt::AlignLeft);
      waarde->setLabelFormat(QStringLiteral("%.0f"));
    }
    serie->attachAxis(as);
    serie->attachAxis(waarde);
  }
  if (legenda) {
    c->legend()->setAlignment(Qt::AlignBottom);
    c->legend()->show();
  } else {
    c->legend()->hide();
  }
  // Each chart kind has to reach this line; an early return above would leave the widget without
  // repaints.
  setUpdatesEnabled(true);
}

TTargetMeter::TTargetMeter(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("DashboardWidget_Target_Gauge"));
  setMinimumSize(120, 90);
}

void TTargetMeter::Zetten(Currency omzet, Currency target, const QString& middenTekst, const QString& onderTekst) {
  omzet_ = omzet;
  target_ = target;
  midden_ = middenTekst;
  onder_ = onderTekst;
  update();
}

void TTargetMeter::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  // The gauge fits the shorter side. At 200 by 160, d is 160, the outer radius 76 and the ring 16
  // wide.
  const int d = std::min(width(), height());
  const double straal = d / 2.0 * 0.95;  // radius factor 0.95
  const double breedte = d / 2.0 * 0.2;  // width factor 0.2
  const QPointF midden(width() / 2.0, height() / 2.0);
  // The pen is centred on the arc, so the rectangle is half a pen width smaller on each side:
  // radius 68 in that example, painted from 60 to 76.
  const QRectF ring(midden.x() - straal + breedte / 2, midden.y() - straal + breedte / 2, 2 * straal - breedte,
                    2 * straal - breedte);
  if (MetBogen()) {
    // Clockwise from the top; the revenue's arc stops at a full ring.
    p.setPen(QPen(QColor(43, 87, 154), breedte, Qt::SolidLine, Qt::FlatCap));
    // Qt counts arc angles in sixteenths of a degree from three o'clock; 90 * 16 is the top and a
    // negative span runs clockwise.
    p.drawArc(ring, 90 * 16, -360 * 16);
    // MetBogen has made sure the target is above 0, so the division holds. Revenue 50 of target
    // 200 gives 0.25, a span of 1440 sixteenths or 90 degrees; negative revenue gives no arc.
    const double deel = std::clamp(omzet_ / target_, 0.0, 1.0);
    p.setPen(QPen(QColor(255, 140, 0), breedte, Qt::SolidLine, Qt::FlatCap));
    p.drawArc(ring, 90 * 16, -static_cast<int>(deel * 360 * 16));
  }
  p.setPen(palette().color(QPalette::WindowText));
  QFont f = font();
  // Text grows with the gauge but keeps a readable minimum: at d 160 the centre text is 17 pixels
  // and the lower one 12.
  f.setPixelSize(std::max(10, d / 9));
  f.setBold(true);
  p.setFont(f);
  p.drawText(rect(), Qt::AlignCenter, midden_);
  f.setBold(false);
  f.setPixelSize(std::max(9, d / 13));
  p.setFont(f);
  const QRectF onder(0, height() * 0.6, width(), height() * 0.15);
  p.drawText(onder, Qt::AlignCenter, onder_);
}

}  // namespace brevanto
