#include "relations/U_DataMod_Print.h"

#include "foundation/U_NotBuiltYet.h"

namespace brevanto {

void DataMod_PrintAlleBestandenSluiten() {
  BR_NOT_BUILT_YET("TDataMod_Print.AlleBestandenSluiten");
}

bool PrintFile(const QString& cFileName, const QString& cPrinterName) {
  (void)cFileName;
  (void)cPrinterName;
  BR_NOT_BUILT_YET("TDataMod_Print.PrintFile");
  return false;
}

}  // namespace brevanto
