#pragma once
// The on-screen number pad of the till: a grid of buttons that types into
// whatever widget has the keyboard focus, as if the keys were pressed. One
// widget serves the touch till's pad, the number entry window and the
// checkout. Its buttons never take the focus themselves, so the field the
// cashier was typing in keeps it while the pad is tapped.

#include <QHash>
#include <QStringList>
#include <QWidget>

class QAbstractButton;

namespace brevanto {

class TNummerPad : public QWidget {
  Q_OBJECT

 public:
  // The rows of keys, top to bottom, one character a key. "." stands for the
  // decimal separator of the user's number format; "<" is a backspace.
  static QStringList KassaIndeling();   // "789", "456", "123", ".0*"
  static QStringList GetalIndeling();   // "789", "456", "123", ".0<"

  explicit TNummerPad(QWidget* parent = nullptr) : TNummerPad(KassaIndeling(), parent) {}
  TNummerPad(const QStringList& rijen, QWidget* parent = nullptr);

  // The button of a key ("7", ".", "*", "<"); nullptr when the pad has none.
  QAbstractButton* Knop(QChar toets) const;
  // The widget the keys go to: the focus widget of the pad's window, unless
  // a fixed target was set.
  void SetDoel(QWidget* doel) { doel_ = doel; }
  // Off: a key only signals Getoetst and types nothing, for a window that
  // puts the keys where it wants them itself.
  void SetTypen(bool typen) { typen_ = typen; }

  // Types one key into the target, as a tap on its button does.
  void Toetsen(QChar toets);

 signals:
  // After a key was typed; the key as on the pad ("." for the separator).
  void Getoetst(QChar toets);

 private:
  QHash<QChar, QAbstractButton*> knoppen_;
  QWidget* doel_ = nullptr;
  bool typen_ = true;
};

}  // namespace brevanto
