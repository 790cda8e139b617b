/*
 * Sends each lookup through the data module's connection, so it runs within whatever transaction
 * is open there. The single-value form runs the whole statement and takes its scalar.
 */
#include "data/datamodule/U_Opzoeken.h"

#include "data/datamodule/U_DataMod_Ord.h"

namespace brevanto {

TDbConnection& OpzoekVerbinding() {
  if (!DataMod_Ord)
    throw EDatabaseError(dbeCannotConnect, QStringLiteral("No administration is open"));
  return DataMod_Ord->EDBDatabase.Connection();
}

TDbResult OpzoekRijen(const QString& sql, const QList<TDbValue>& params) {
  return OpzoekVerbinding().Execute(sql, params);
}

TDbValue OpzoekWaarde(const QString& sql, const QList<TDbValue>& params) {
  return OpzoekRijen(sql, params).Scalar();
}

}  // namespace brevanto
