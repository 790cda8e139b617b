/*
 * Builds a dialog's button row; the caller must place the returned layout in its own.
 */
#include "platform/ui/U_KnoppenRij.h"

#include <QPushButton>

namespace brevanto {

QHBoxLayout* KnoppenRij(std::initializer_list<QWidget*> knoppen) {
  auto* rij = new QHBoxLayout;
  // Takes the spare width, pushing the buttons right.
  rij->addStretch();
  for (QWidget* knop : knoppen)
    rij->addWidget(knop);
  return rij;
}

QPushButton* DialoogKnop(const QString& tekst, const char* naam, QWidget* ouder, bool standaard) {
  auto* knop = new QPushButton(tekst, ouder);
  knop->setObjectName(QString::fromLatin1(naam));
  knop->setDefault(standaard);
  // In a dialog, push buttons are auto-default unless told otherwise.
  knop->setAutoDefault(standaard);
  return knop;
}

}  // namespace brevanto
