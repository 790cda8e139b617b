// Until the group tree filters the articles, the list stays as it is.
#include "catalogue/U_GroepenTreeFilter.h"

#include "foundation/U_NotBuiltYet.h"

namespace brevanto {

void ArtikelenFilterenOpGroepNode(QTreeWidgetItem*, TDataSet&, TDataSet*, TDataSet*, TDataSet*, TcxGridDBTableView*) {
  BR_NOT_BUILT_YET("ArtikelenFilterenOpGroepNode");
}

}  // namespace brevanto
