#pragma once
// The stock data module: stock mutations and locations.

namespace brevanto {

// Closes the tables of the stock data module.
void DataMod_MutBestandenSluiten();

}  // namespace brevanto
