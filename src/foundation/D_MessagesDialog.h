#pragma once
// The messages window: a titled, read-only text beside the main window that
// does not block it. The program lists the notifications collected since it
// started there.

#include <QDialog>

class QPlainTextEdit;

namespace brevanto {

class TMessagesDialog : public QDialog {
  Q_OBJECT

 public:
  explicit TMessagesDialog(QWidget* owner);

  QPlainTextEdit* cxMemo1;
};

// The one messages window, or nullptr before the first ShowMessagesWindow.
extern TMessagesDialog* MessagesDialog;

// Shows the title and the text (line breaks split the lines) in the messages
// window, made on first use and kept: 400 pixels wide, 10 pixels inside the
// main window's right edge and below its top, 20 pixels less high than the
// main window. A second call replaces title and text and places it again.
void ShowMessagesWindow(const QString& title, const QString& text);

}  // namespace brevanto
