#pragma once
// The program's message window, laid out like a task dialog: an icon, a bold
// instruction, a content text, optional radio buttons, push buttons or command
// links, a check box and a footer. It shows one rMessageDialogRequest and
// leaves the answer in Answer().

#include <QDialog>

#include "platform/ui/U_Presenter.h"

class QButtonGroup;
class QCheckBox;

namespace brevanto {

class TTaskDialog : public QDialog {
  Q_OBJECT

 public:
  explicit TTaskDialog(const rMessageDialogRequest& request, QWidget* parent = nullptr);

  // What the user did; valid after exec() returned.
  rMessageDialogAnswer Answer() const;

  // A plain text (line breaks, <a href> links) as the rich text the labels show.
  static QString ToDisplayHtml(const QString& text);

  // Only web and mail links are opened from a message: a text may carry
  // fill-ins from outside (server replies, file contents).
  static bool IsOpenableLink(const QString& link);

 private:
  void ButtonPressed(int id);

  int pressed_ = kDialogClosedWithoutButton;
  QButtonGroup* radios_ = nullptr;
  QCheckBox* checkBox_ = nullptr;
};

}  // namespace brevanto
