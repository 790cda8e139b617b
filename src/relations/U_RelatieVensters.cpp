#include "relations/U_RelatieVensters.h"

#include "foundation/U_NotBuiltYet.h"

#include <QDate>

namespace brevanto {

QDialog* KlantenDialoog = nullptr;
QDialog* LeveranciersDialoog = nullptr;

void TakenDialoogTonen(const QDate&) {
  BR_NOT_BUILT_YET("TTakenDialoog");
}

}  // namespace brevanto
