/*
 * Passes a change of publication status on to the data module and does nothing while DataMod_Ord
 * is null.
 */
#include "data/datamodule/U_PublicatieStatus.h"

#include "data/datamodule/U_DataMod_Ord.h"

namespace brevanto {

void SetPublicatieStatus(TDataSet& dataSet, tSetPublicatieStatusType soort, int artikelnummer,
                         bool zetAlsGepubliceerd) {
  if (DataMod_Ord)
    DataMod_Ord->SetPublicatieStatus(dataSet, soort, artikelnummer, zetAlsGepubliceerd);
}

}  // namespace brevanto
