#pragma once
// The row of buttons at the foot of the program's small dialogs: kept to the
// right, in the order given.

#include <QHBoxLayout>
#include <QString>

class QPushButton;

#include <initializer_list>

namespace brevanto {

QHBoxLayout* KnoppenRij(std::initializer_list<QWidget*> knoppen);

// A button of such a row, named (tests and the translation find it by its
// name): the default one answers Enter, the others never take it.
QPushButton* DialoogKnop(const QString& tekst, const char* naam, QWidget* ouder, bool standaard = false);

}  // namespace brevanto
