#include "catalogue/U_CatalogusVensters.h"

namespace brevanto {

QDialog* ArtikelenDialoog = nullptr;

}  // namespace brevanto
