#include "relations/U_Office365Connector.h"

#include "foundation/U_NotBuiltYet.h"

namespace brevanto {

void TOffice365Connector::Connect(QString& cUserName) {
  BR_NOT_BUILT_YET("TOffice365Connector");
  cUserName.clear();
}

}  // namespace brevanto
