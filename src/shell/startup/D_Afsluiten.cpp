/*
 * Counts down in a modal-style dialog and reports the outcome as its result code: 1 to go on
 * closing, 2 to stay open. Each show event picks the texts and tick interval from the form's tag,
 * so the tag must be set before showing, then refills the ring and starts the timer. Each tick
 * shrinks the angle shared with the ring, and the last one clicks the accept button, so running
 * out and clicking end the same way.
 */
#include "shell/startup/D_Afsluiten.h"

#include "foundation/U_FormRunner.h"
#include "foundation/U_Internationaliseer.h"
#include "platform/ui/U_KnoppenRij.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace brevanto {

TAfsluitenDialoog* AfsluitenDialoog = nullptr;

TAfsluitenRing::TAfsluitenRing(QWidget* parent) : QWidget(parent) {
  setMinimumSize(48, 48);
}

void TAfsluitenRing::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  // The 6-pixel pen reaches 3 pixels outside the arc's path; the margin of 4 on each side keeps it
  // from being clipped.
  const int zijde = qMin(width(), height()) - 8;
  const QRectF vlak((width() - zijde) / 2.0, (height() - zijde) / 2.0, zijde, zijde);
  // Opaque light blue (ARGB 0xFFA6C4F0).
  QPen pen(QColor(0xA6, 0xC4, 0xF0));
  pen.setWidth(6);
  painter.setPen(pen);
  // From 360 degrees (the top, clockwise as the ring shrinks) to the end angle.
  const int span = qMax(0, qMin(360, EindHoek - 1));
  // Qt counts in sixteenths of a degree from three o'clock, counterclockwise when positive, hence
  // the 90 and the minus sign.
  painter.drawArc(vlak, 90 * 16, -span * 16);
}

TAfsluitenDialoog::TAfsluitenDialoog(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("AfsluitenDialoog"));
  setFixedSize(402, 162);
  Button_Accepteren = new QPushButton(QStringLiteral("Nu &afsluiten"), this);
  Button_Accepteren->setDefault(true);
  Button_Annuleren = new QPushButton(QStringLiteral("A&nnuleren"), this);
  GaugeControl = new TAfsluitenRing(this);
  Label1 = new QLabel(this);
  Label1->setWordWrap(true);
  Label1->setFixedHeight(30);
  Timer1 = new QTimer(this);
  Timer1->setInterval(50);
  connect(Button_Accepteren, &QPushButton::clicked, this, [this] { done(1); });
  connect(Button_Annuleren, &QPushButton::clicked, this, [this] { done(2); });
  connect(Timer1, &QTimer::timeout, this, &TAfsluitenDialoog::Timer1Timer);

  auto* layout = new QVBoxLayout(this);
  auto* boven = new QHBoxLayout;
  boven->addWidget(GaugeControl);
  boven->addWidget(Label1, 1);
  layout->addLayout(boven, 1);
  layout->addLayout(KnoppenRij({Button_Annuleren, Button_Accepteren}));

  // FormCreate
  Timer1->stop();
  Button_Accepteren->setText(WoordSnelVertalen(QStringLiteral("Nu &afsluiten")));
  GaugeControl->setVisible(true);
  Button_Accepteren->setEnabled(false);
  Button_Annuleren->setEnabled(false);
}

void TAfsluitenDialoog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (FormTag(*this) == 1) {
    setWindowTitle(WoordSnelVertalen(QStringLiteral("De computer wordt afgesloten...")));
    Label1->setText(WoordSnelVertalen(
        QStringLiteral("Omdat u Brevanto in Kioskmodus heeft staan wordt de computer automatisch afgesloten.")));
    Timer1->setInterval(150);
  } else {
    setWindowTitle(WoordSnelVertalen(QStringLiteral("Brevanto wordt afgesloten...")));
    Label1->clear();
    Timer1->setInterval(50);
  }
  GaugeControl->EindHoek = 361;
  Button_Accepteren->setEnabled(true);
  Button_Annuleren->setEnabled(true);
  Timer1->start();
}

void TAfsluitenDialoog::reject() {
  // The inherited version would give 0, a code neither button returns.
  done(2);
}

void TAfsluitenDialoog::Timer1Timer() {
  // From 361 this takes 73 ticks to reach -4: about 3.7 seconds at 50 ms, 11 at 150 ms.
  GaugeControl->EindHoek -= 5;
  GaugeControl->update();
  if (GaugeControl->EindHoek <= 0) {
    Timer1->stop();
    // A disabled button ignores click(), so this relies on showEvent having enabled it.
    Button_Accepteren->click();
  }
}

}  // namespace brevanto
