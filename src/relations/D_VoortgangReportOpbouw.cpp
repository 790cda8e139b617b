/*
 * Shows the progress of a run that works in the same thread and must call in to keep the window
 * alive. Starten sets the bar and shows the window, and Stap moves it and handles waiting events.
 * Esc and the close button merely set gestopt_, which the run has to read through Gestopt().
 */
#include "relations/D_VoortgangReportOpbouw.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

#include <algorithm>

namespace brevanto {

TdlgVoortgangReportOpbouw::TdlgVoortgangReportOpbouw(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("dlgVoortgangReportOpbouw"));
  setWindowTitle(QStringLiteral("Voortgang rapporten opbouwen"));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                 Qt::WindowStaysOnTopHint);
  setModal(false);
  setCursor(Qt::WaitCursor);

  Label1 = new QLabel(QStringLiteral("Bezig met het opbouwen van het rapport. Een ogenblik geduld a.u.b."), this);
  Label1->setObjectName(QStringLiteral("Label1"));
  Label1->setWordWrap(true);
  Label1->setAlignment(Qt::AlignCenter);
  Label1->setTextFormat(Qt::PlainText);
  ProgressBar1 = new QProgressBar(this);
  ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
  ProgressBar1->setRange(0, 1);
  ProgressBar1->setValue(0);
  // Nothing in the window takes input: the bar must not take the focus
  // either, so Esc reaches the window.
  ProgressBar1->setFocusPolicy(Qt::NoFocus);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Label1);
  layout->addWidget(ProgressBar1);
  setMinimumSize(360, 100);
  resize(420, 110);
}

void TdlgVoortgangReportOpbouw::Starten(int aantal) {
  gestart_ = true;
  // At least 1, because Qt shows a range of 0 to 0 as an endless busy bar.
  ProgressBar1->setRange(0, std::max(1, aantal));
  ProgressBar1->setValue(0);
  show();
  raise();
  QCoreApplication::processEvents();
}

void TdlgVoortgangReportOpbouw::Stap() {
  // Extra steps are ignored: after Starten(3) a fourth call leaves the bar at 3, but still handles
  // events.
  if (ProgressBar1->value() < ProgressBar1->maximum())
    ProgressBar1->setValue(ProgressBar1->value() + 1);
  QCoreApplication::processEvents();
}

void TdlgVoortgangReportOpbouw::reject() {
  // The window stays until the run ends it; Esc only asks the run to stop.
  gestopt_ = true;
}

// Ignoring the event keeps the window open; QDialog's own handling is not called.
void TdlgVoortgangReportOpbouw::closeEvent(QCloseEvent* event) {
  gestopt_ = true;
  event->ignore();
}

}  // namespace brevanto
