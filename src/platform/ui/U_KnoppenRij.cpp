#include "platform/ui/U_KnoppenRij.h"

namespace brevanto {

QHBoxLayout* KnoppenRij(std::initializer_list<QWidget*> knoppen) {
  auto* rij = new QHBoxLayout;
  rij->addStretch();
  for (QWidget* knop : knoppen)
    rij->addWidget(knop);
  return rij;
}

}  // namespace brevanto
