/*
 * Wraps the base table's Open and Post so that chosen database errors end in a message instead of
 * an exception. A caller therefore cannot take a normal return as proof of success.
 */
#include "data/MBTable.h"

#include "foundation/U_MessageDialog.h"

namespace brevanto {

void TMBTable::Open() {
  try {
    TDbTable::Open();
  } catch (const EDatabaseError& e) {
    ShowMessageDialog(QString(), -1, QString(), QString(), kMsgWaarschuwing, -1, e.Message());
  }
}

void TMBTable::Post() {
  if (NoPostError) {
    TDbTable::Post();
    return;
  }
  try {
    TDbTable::Post();
  } catch (const EDatabaseError& e) {
    // Only a duplicate key is handled here; other errors travel on to the caller.
    if (e.ErrorCode() != dbeDuplicateKey)
      throw;
    ShowMessageDialog(QString(), 30753, QString(), QString(), kMsgWaarschuwing, 30754);
  }
}

bool TMBTable::Locate(const QString& fields, const QList<TDbValue>& values, int options) {
  Tag = 1;
  return TDbTable::Locate(fields, values, options);
}

}  // namespace brevanto
