#pragma once
// Marks an article as changed since (or as published at) the last
// publication of the shop, or stamps the change time of a group, category,
// subcategory or extra page: the data module's SetPublicatieStatus.

#include "foundation/U_Constanten.h"

namespace brevanto {

class TDataSet;

// artikelnummer -1: the dataset's current row.
void SetPublicatieStatus(TDataSet& dataSet, tSetPublicatieStatusType soort, int artikelnummer = -1,
                         bool zetAlsGepubliceerd = false);

}  // namespace brevanto
