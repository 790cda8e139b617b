/*
 * Sends synthetic key events straight to a widget, press before release, without needing focus.
 * Typen passes Key_unknown for every character, so the widget has to take the character from the
 * event's text.
 */
#include "support/U_TestToetsen.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

namespace brevanto::test {

void Toets(QWidget* doel, int toets, Qt::KeyboardModifiers mods, const QString& tekst) {
  QKeyEvent in(QEvent::KeyPress, toets, mods, tekst);
  QApplication::sendEvent(doel, &in);
  QKeyEvent uit(QEvent::KeyRelease, toets, mods, tekst);
  QApplication::sendEvent(doel, &uit);
}

void Typen(QWidget* doel, const QString& tekst) {
  for (const QChar c : tekst)
    Toets(doel, Qt::Key_unknown, Qt::NoModifier, QString(c));
}

}  // namespace brevanto::test
