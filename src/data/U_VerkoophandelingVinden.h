#pragma once
// Positions the data module on a sale of a customer again (after a switch
// of employee or a cancelled choice of customer).

namespace brevanto {

void Verkoophandeling_Vinden(int klantNummer, int verkoopNummer);

}  // namespace brevanto
