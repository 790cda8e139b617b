#pragma once
// The row of buttons at the foot of the program's small dialogs: kept to the
// right, in the order given.

#include <QHBoxLayout>

#include <initializer_list>

namespace brevanto {

QHBoxLayout* KnoppenRij(std::initializer_list<QWidget*> knoppen);

}  // namespace brevanto
