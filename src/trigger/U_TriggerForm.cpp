#include "trigger/U_TriggerForm.h"

#include <QClipboard>
#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QScopeGuard>
#include <QScreen>
#include <QStyle>
#include <QTime>
#include <QTimer>
#include <QVBoxLayout>

#include <exception>

#include "trigger/U_MarqueeBar.h"
#include "trigger/U_TaskbarProgress.h"
#include "trigger/U_TriggerText.h"

namespace brevanto::trigger {

TForm1::TForm1(rTriggerSendOptions options, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      options_(std::move(options)) {
  setObjectName(QStringLiteral("Form1"));
  setWindowTitle(QString::fromLatin1(kFormCaption));
  // A single border: the window keeps its size.
  setFixedSize(kClientWidth, kClientHeight);

  cxProgressBar1 = new TMarqueeBar(this);
  cxProgressBar1->setObjectName(QStringLiteral("cxProgressBar1"));
  cxProgressBar1->SetSpeed(2);

  cxLabel1 = new QLabel(this);
  cxLabel1->setObjectName(QStringLiteral("cxLabel1"));
  // The status shows host and port as they came from the clipboard: plain
  // text, never interpreted as markup.
  cxLabel1->setTextFormat(Qt::PlainText);
  cxLabel1->setWordWrap(true);
  cxLabel1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  cxLabel1->setText(QString::fromLatin1(kWaitingText));

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(8, 8, 8, 8);
  layout->setSpacing(8);
  layout->addWidget(cxProgressBar1);
  layout->addWidget(cxLabel1, 1);

  TaskbarProgress = new TTaskbarProgress(QString::fromLatin1(kDesktopFileName), this);

  Timer1 = new QTimer(this);
  Timer1->setObjectName(QStringLiteral("Timer1"));
  Timer1->setInterval(kCheckIntervalMs);
  connect(Timer1, &QTimer::timeout, this, &TForm1::Timer1Timer);
  Timer1->start();

  // Centred on the screen, and shown minimized: the program idles on the
  // taskbar until someone looks at it.
  if (const QScreen* screen = QGuiApplication::primaryScreen())
    setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size(), screen->availableGeometry()));
  setWindowState(Qt::WindowMinimized);
}

TForm1::~TForm1() = default;

void TForm1::Timer1Timer() {
  // Ticks never overlap: the timer waits while a check runs, whatever happens.
  Timer1->stop();
  const auto restart = qScopeGuard([this] { Timer1->start(); });
  try {
    const QString text = QGuiApplication::clipboard()->text();
    if (IsTriggerText(text))
      HandleTriggerText(text);
  } catch (const std::exception& error) {
    // Nothing from the clipboard may end the program; the next tick tries again.
    cxLabel1->setText(QString::fromLocal8Bit(error.what()));
  }
}

void TForm1::HandleTriggerText(const QString& text) {
  TaskbarProgress->SetState(tbpsNormal);
  const auto atRest = qScopeGuard([this] { TaskbarProgress->SetState(tbpsIndeterminate); });
  // Emptied after every recognised text, also when nothing could be sent: a
  // trigger is tried once, and an old one never wakes the terminal again.
  // A look-up can take seconds; a text another program left meanwhile is
  // the next trigger and stays for the next check. A read that comes back
  // empty (another program's clipboard can fail to answer in time) empties
  // all the same, so the handled trigger is never sent twice.
  const auto emptyClipboard = qScopeGuard([&text] {
    QClipboard* clipboard = QGuiApplication::clipboard();
    const QString now = clipboard->text();
    if (now.isEmpty() || now == text)
      clipboard->setText(QString());
  });

  cxLabel1->clear();
  QStringList parts;
  SplitTriggerText(text, QString(QChar::fromLatin1(kTriggerSeparator)), parts);
  if (parts.size() < 3)
    return;
  const QString& host = parts.at(1);
  const QString& port = parts.at(2);
  QString status;
  try {
    status = SendTriggerByte(host, port, options_);
  } catch (const std::exception& error) {
    status = QString::fromLocal8Bit(error.what());
  }
  // The label breaks lines on a line feed.
  cxLabel1->setText(LastTriggerLine(QTime::currentTime(), host, port) + QLatin1Char('\n') + status);
}

void TForm1::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::WindowStateChange)
    cxProgressBar1->SetPaused(isMinimized());
}

}  // namespace brevanto::trigger
