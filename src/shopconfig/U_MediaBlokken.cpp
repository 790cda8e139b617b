/*
 * Passes its name to the not-built-yet macro and answers with empty text.
 */
#include "shopconfig/U_MediaBlokken.h"

#include "foundation/U_NotBuiltYet.h"

namespace brevanto {

QString BuildMediaBlocksPage(int, bool, int, QString*) {
  BR_NOT_BUILT_YET("BuildMediaBlocksPage");
  return {};
}

}  // namespace brevanto
