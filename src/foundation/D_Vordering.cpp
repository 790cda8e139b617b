#include "foundation/D_Vordering.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <QVBoxLayout>

#include "foundation/U_Internationaliseer.h"
#include "platform/notify/U_TaskbarProgress.h"

namespace brevanto {
namespace {

QPointer<TVorderingDialog> gDialog;
int gNesting = 0;

void ProcessMessages() {
  QCoreApplication::processEvents();
}

// Callers separate the lines of a text with a carriage return; a label breaks
// lines only on a line feed.
QString LabelRegels(const QString& tekst) {
  QString regels = tekst;
  regels.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  regels.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return regels;
}

// The sales-handlings window does not come back from its maximised state by
// itself once the progress window above it closes; it is set to the normal
// state over the same area.
void HerstelVerkoophandelingenVenster(QWidget* owner) {
  if (!owner ||
      !QString::fromLatin1(owner->metaObject()->className()).endsWith(QLatin1String("TVerkoophandelingDialoog")) ||
      !owner->isMaximized())
    return;
  const QRect area = owner->geometry();
  owner->showNormal();
  ProcessMessages();  // the window system restores the old normal size first
  owner->setGeometry(area);
  ProcessMessages();
}

}  // namespace

TVorderingDialog::TVorderingDialog(QWidget* owner, bool stayOnTop) : QDialog(owner) {
  setObjectName(QStringLiteral("VorderingDialog"));
  setWindowTitle(QStringLiteral("Brevanto"));
  Qt::WindowFlags flags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
  if (stayOnTop)
    flags |= Qt::WindowStaysOnTopHint;
  setWindowFlags(flags);
  setModal(false);
  setCursor(Qt::WaitCursor);
  setWindowOpacity(225.0 / 255.0);

  auto* layout = new QVBoxLayout(this);
  Label1 = new QLabel(this);
  Label1->setObjectName(QStringLiteral("Label1"));
  QFont bold = Label1->font();
  bold.setBold(true);
  Label1->setFont(bold);
  Label1->setAlignment(Qt::AlignCenter);
  Label1->setWordWrap(true);
  // File names and server texts are shown as they are, never as markup.
  Label1->setTextFormat(Qt::PlainText);
  Label2 = new QLabel(this);
  Label2->setObjectName(QStringLiteral("Label2"));
  Label2->setAlignment(Qt::AlignCenter);
  Label2->setWordWrap(true);
  Label2->setTextFormat(Qt::PlainText);
  ProgressBar1 = new QProgressBar(this);
  ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
  ProgressBar1->setRange(0, 100);
  ProgressBar1->setTextVisible(false);
  ProgressBar1->setOrientation(Qt::Horizontal);
  ActivityIndicator = new QProgressBar(this);
  ActivityIndicator->setObjectName(QStringLiteral("ActivityIndicator"));
  ActivityIndicator->setRange(0, 0);  // runs without end
  ActivityIndicator->setTextVisible(false);
  for (QWidget* w : {static_cast<QWidget*>(Label1), static_cast<QWidget*>(Label2), static_cast<QWidget*>(ProgressBar1),
                     static_cast<QWidget*>(ActivityIndicator)})
    layout->addWidget(w);
  ProgressBar1->hide();
  ActivityIndicator->hide();

  // 379 by 90, but never wider than the screen.
  int width = 379;
  if (const QScreen* screen = QGuiApplication::primaryScreen())
    width = qMin(width, screen->availableGeometry().width());
  resize(width, 90);
  setMinimumWidth(width);
  TaskbarProgressZetten(tTaskbarProgress::tpNormal);
}

void TVorderingDialog::Sluitbaar() {
  const bool visible = isVisible();
  setWindowFlags(windowFlags() | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  if (visible)
    show();  // changing the flags hides a window
  sluitbaar_ = true;
  Closed = false;
}

void TVorderingDialog::Beeindigen() {
  beeindigen_ = true;
  close();
}

void TVorderingDialog::Vordering(int cProgress, const QString& cExtraInfo) {
  try {
    ActivityIndicator->hide();
    ProgressBar1->show();
    QString regel = cExtraInfo;
    if (cProgress != -1) {
      if (!regel.isEmpty())
        regel += QStringLiteral(" - ");
      regel += QString::number(cProgress) + QLatin1Char('%');
    }
    if (LabelRegels(regel) != Label2->text()) {
      SetLabel2(regel);
      ProgressBar1->setValue(cProgress);
      repaint();
    }
  } catch (...) {
    // Progress is a courtesy; the job goes on.
  }
}

void TVorderingDialog::OnmeetbaarProces() {
  ProgressBar1->hide();
  ActivityIndicator->show();
  TaskbarProgressZetten(tTaskbarProgress::tpIndeterminate);
  Label2->clear();
  ProcessMessages();
}

void TVorderingDialog::MeetbaarProces() {
  ActivityIndicator->hide();
  ProgressBar1->show();
  ProgressBar1->setRange(0, 100);
  TaskbarProgressZetten(tTaskbarProgress::tpNormal);
  ProgressBar1->update();
  ProcessMessages();
}

void TVorderingDialog::SetLabel1(const QString& cText) {
  Label1->setText(LabelRegels(cText));
}

void TVorderingDialog::SetLabel2(const QString& cText) {
  Label2->setText(LabelRegels(cText));
}

void TVorderingDialog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (!placed_) {
    placed_ = true;
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
      QRect frame = frameGeometry();
      frame.moveCenter(screen->availableGeometry().center());
      move(frame.topLeft());
    }
  }
  ProgressBar1->setValue(0);
  ProcessMessages();
  repaint();
}

void TVorderingDialog::closeEvent(QCloseEvent* event) {
  // Without a close box the user cannot stop the job, also not through the
  // window manager (Alt+F4): a job that polls VorderingGesloten would otherwise
  // be stopped behind the user's back.
  if (!sluitbaar_ && !beeindigen_) {
    event->ignore();
    return;
  }
  // Only hidden: the job notices the wish to stop and ends the window itself.
  TaskbarProgressZetten(tTaskbarProgress::tpInactive);
  Closed = true;
  event->accept();
}

void TVorderingDialog::reject() {
  // Escape closes the window only when it offers a close box.
  if (sluitbaar_)
    close();
}

TVorderingDialog* VorderingDialog() {
  return gDialog.data();
}

int VorderingNesting() {
  return gNesting;
}

void VorderingTonen(int berichtId, const QString& tekst1, const QString& tekst2, bool sluitbaar,
                    const QString& altTekst, int procent, bool onmeetbaar, bool bovenop) {
  ++gNesting;
  if (!gDialog) {
    // Owned by the program's active window, if one is active.
    gDialog = new TVorderingDialog(QApplication::activeWindow(), bovenop);
  }
  TVorderingDialog* venster = gDialog;
  if (sluitbaar)
    venster->Sluitbaar();
  if (InternationaliseerForm)
    InternationaliseerForm->ComponentVertalen(venster);

  QString regel;
  if (berichtId != 0 && berichtId != -1) {
    regel = GeefBericht(QString::number(berichtId), tekst1, tekst2, altTekst);
  } else if (!tekst1.isEmpty()) {
    regel = tekst1;
    if (!tekst2.isEmpty())
      regel += QLatin1Char('\r') + tekst2;
  } else if (!altTekst.isEmpty()) {
    regel = altTekst;
  } else {
    regel = WoordSnelVertalen(QStringLiteral("Even geduld a.u.b."));
  }
  if (onmeetbaar)
    venster->OnmeetbaarProces();
  venster->show();
  venster->SetLabel1(regel);
  venster->repaint();
  if (!onmeetbaar)
    venster->Vordering(procent, QString());
  ProcessMessages();
}

void VorderingOnmeetbaarTonen(bool onmeetbaar, bool bovenop) {
  VorderingTonen(-1, QString(), QString(), false, QString(), 0, onmeetbaar, bovenop);
}

void VorderingZetten(int procent, const QString& extraTekst) {
  if (gDialog)
    gDialog->Vordering(procent, extraTekst);
}

void VorderingTekstGeven(QString& tekst) {
  if (gDialog)
    tekst = gDialog->Label2->text();
}

void VorderingTekst1(const QString& tekst) {
  if (!gDialog)
    return;
  gDialog->SetLabel1(tekst);
  ProcessMessages();
}

void VorderingTekst2(const QString& tekst) {
  if (!gDialog)
    return;
  gDialog->SetLabel2(tekst);
  ProcessMessages();
}

void VorderingOnmeetbaar() {
  if (gDialog)
    gDialog->OnmeetbaarProces();
}

void VorderingMeetbaar() {
  if (gDialog)
    gDialog->MeetbaarProces();
}

bool VorderingGesloten() {
  return gDialog && gDialog->Closed;
}

void VorderingStoppen() {
  gNesting = qMax(0, gNesting - 1);
  if (!gDialog || gNesting >= 1)
    return;
  HerstelVerkoophandelingenVenster(gDialog->parentWidget());
  gDialog->Beeindigen();
  TaskbarProgressZetten(tTaskbarProgress::tpInactive);
  delete gDialog.data();
  gDialog.clear();
}

}  // namespace brevanto
