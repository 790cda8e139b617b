#pragma once
// The print data module: the datasets of documents and reports.

namespace brevanto {

// Closes every dataset of the print data module.
void DataMod_PrintAlleBestandenSluiten();

}  // namespace brevanto
