#include "schema/U_LegacyConversions.h"

#include "foundation/U_NotBuiltYet.h"

namespace brevanto {

void ConvertMemoColumnsToRichText(TDbConnection& db, const QString& table, const QStringList& columns) {
  (void)db;
  (void)table;
  (void)columns;
  BR_NOT_BUILT_YET("ConvertMemoColumnsToRichText");
}

void GraphicToJpegFile(const QByteArray& graphic, const QString& fileName, int quality) {
  (void)graphic;
  (void)fileName;
  (void)quality;
  BR_NOT_BUILT_YET("GraphicToJpegFile");
}

}  // namespace brevanto
