/*
 * Gives groups, categories and subcategories separate id ranges, as long as their numbers stay
 * under 10,000,000.
 */
#include "shopconfig/U_WebwinkelGroepID.h"

namespace brevanto {

QString WebwinkelGroepID(int niveau, qint64 nummer) {
  qint64 basis = 0;
  if (niveau == wnCategorie)
    basis = 10000000;
  else if (niveau == wnSubcategorie)
    basis = 20000000;
  return QString::number(basis + nummer);
}

}  // namespace brevanto
