#include "relations/U_RelatieVensters.h"

namespace brevanto {

QDialog* KlantenDialoog = nullptr;
QDialog* LeveranciersDialoog = nullptr;

}  // namespace brevanto
