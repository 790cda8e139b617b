#include "weborders/U_WebordersVensters.h"

namespace brevanto {

QDialog* BestellingenVerwerken5Dialoog = nullptr;

}  // namespace brevanto
