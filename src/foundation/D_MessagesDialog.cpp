/*
 * Keeps one modeless text window beside the main window. The first ShowMessagesWindow creates it
 * with the main window as owner and stores it in MessagesDialog; later calls reuse it. When it is
 * destroyed the pointer is cleared, so a following call makes a new one.
 */
#include "foundation/D_MessagesDialog.h"

#include <QApplication>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QScreen>
#include <QVBoxLayout>

namespace brevanto {

TMessagesDialog* MessagesDialog = nullptr;

namespace {

// The program's main window: the one main window among its top-level windows.
QWidget* MainWindow() {
  // A main window that is not hidden goes first; the second pass accepts a hidden one.
  for (QWidget* widget : QApplication::topLevelWidgets())
    if (qobject_cast<QMainWindow*>(widget) != nullptr && !widget->isHidden())
      return widget;
  for (QWidget* widget : QApplication::topLevelWidgets())
    if (qobject_cast<QMainWindow*>(widget) != nullptr)
      return widget;
  return nullptr;
}

}  // namespace

TMessagesDialog::TMessagesDialog(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("MessagesDialog"));
  // A tool window with a sizeable border that stays on top of the program.
  setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint | Qt::WindowCloseButtonHint);
  setModal(false);
  setWindowTitle(QStringLiteral("-"));
  cxMemo1 = new QPlainTextEdit(this);
  cxMemo1->setObjectName(QStringLiteral("cxMemo1"));
  cxMemo1->setReadOnly(true);
  cxMemo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  cxMemo1->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  QFont font(QStringLiteral("Tahoma"));
  font.setPointSize(8);
  cxMemo1->setFont(font);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(cxMemo1);
  // The main window frees it; until then it is kept, hidden when closed.
  connect(this, &QObject::destroyed, [this] {
    // Only the address is compared, as the dialog part of the object is already gone when
    // destroyed is emitted.
    if (MessagesDialog == this)
      MessagesDialog = nullptr;
  });
}

void ShowMessagesWindow(const QString& title, const QString& text) {
  QWidget* main = MainWindow();
  if (MessagesDialog == nullptr)
    MessagesDialog = new TMessagesDialog(main);
  TMessagesDialog* dialog = MessagesDialog;

  QRect frame;
  if (main != nullptr)
    frame = main->frameGeometry();
  else if (QScreen* screen = QGuiApplication::primaryScreen())
    frame = screen->availableGeometry();
  const int width = 400;
  // A frame 800 high gives 780; an empty frame falls back to 100.
  dialog->resize(width, std::max(100, frame.height() - 20));
  // With the frame at 100 and 1000 wide, the left edge is 100 + 1000 - 400 - 10 = 690.
  dialog->move(frame.left() + frame.width() - width - 10, frame.top() + 10);

  dialog->setWindowTitle(title);
  QString lines = text;
  // The pair goes first, otherwise each "\r\n" would become two line breaks.
  lines.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  lines.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  dialog->cxMemo1->setPlainText(lines);
  dialog->show();
}

}  // namespace brevanto
