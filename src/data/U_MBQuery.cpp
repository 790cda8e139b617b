/*
 * Catches the database error of a failed Open and shows it as a warning, so callers must look at
 * the query instead of expecting an exception.
 */
#include "data/U_MBQuery.h"

#include "foundation/U_MessageDialog.h"

namespace brevanto {

void TMBQuery::Open() {
  try {
    TDbQuery::Open();
  } catch (const EDatabaseError& e) {
    if (e.ErrorCode() != dbeCannotConnect)
      ShowMessageDialog(QString(), -1, QString(), QString(), kMsgWaarschuwing, -1, e.Message());
  }
}

}  // namespace brevanto
