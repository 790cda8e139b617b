#pragma once
// The program's small editors, used instead of plain line edits so that the
// input rules are the same on every window: a whole-number editor and a
// decimal editor that filter what is typed, and two password editors with a
// button that shows or hides the password.
//
// The filter is the editor's key-press handler (OnKeyPress): a window that
// sets its own handler replaces the filter. Only typed characters pass the
// handler: text pasted through the context menu is not checked, and neither
// is the position of "-". Enter, Esc and Tab are never characters here, so
// the window's default button and focus walk keep working.

#include <QLineEdit>

#include <functional>

class QAction;

namespace brevanto {

// Runs for every typed character; setting it to QChar() swallows the key.
using TKeyPressHandler = std::function<void(QChar& key)>;

class TFilteredEdit : public QLineEdit {
  Q_OBJECT

 public:
  explicit TFilteredEdit(QWidget* parent = nullptr);

  TKeyPressHandler OnKeyPress;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
};

// Lets Backspace, "-" and the digits through.
class TIntegerEdit : public TFilteredEdit {
  Q_OBJECT

 public:
  explicit TIntegerEdit(QWidget* parent = nullptr);
};

// Lets Backspace, "-", the digits, "," and "." through; a typed "," or "."
// becomes the decimal separator of the user's format settings.
class TDoubleEdit : public TFilteredEdit {
  Q_OBJECT

 public:
  explicit TDoubleEdit(QWidget* parent = nullptr);
};

// A password editor: the text shows as "*" until the button at its end is
// clicked, a second click hides it again. The button's picture follows the
// state; ImageIndex() names it as the program's picture list does (341:
// hidden, 342: shown).
class TPasswordEdit : public QLineEdit {
  Q_OBJECT

 public:
  explicit TPasswordEdit(QWidget* parent = nullptr);

  static constexpr int kVerborgen = 341;
  static constexpr int kZichtbaar = 342;

  QAction* Button() const { return button_; }
  int ImageIndex() const { return imageIndex_; }
  // What a click on the button does.
  void ButtonClick();

 private:
  void ToonPlaatje();
  QAction* button_ = nullptr;
  int imageIndex_ = kVerborgen;
};

// The same editor on a dataset field: the window binds it through its
// TDataControls like any other text editor.
class TPasswordDBEdit : public TPasswordEdit {
  Q_OBJECT

 public:
  explicit TPasswordDBEdit(QWidget* parent = nullptr);
};

}  // namespace brevanto
