#pragma once
// Keys as a user presses them, sent to a widget (and on to its parents when
// it leaves them, as the application does).
//
//   test::Toets(view, Qt::Key_Insert);
//   test::Typen(view, QStringLiteral("kast"));   // one key per character

#include <QString>
#include <Qt>

class QWidget;

namespace brevanto::test {

// Presses and releases a key.
void Toets(QWidget* doel, int toets, Qt::KeyboardModifiers mods = Qt::NoModifier, const QString& tekst = {});
// Types a text, a key per character.
void Typen(QWidget* doel, const QString& tekst);

}  // namespace brevanto::test
