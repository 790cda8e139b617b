/*
 * Holds the login and till state shared by the whole program; wiping restores exactly the starting
 * values.
 */
#include "data/administrations/U_Inlogstatus.h"

namespace brevanto {

int LoggedInEmployeeNumber = -1;
QString LoggedInEmployeeName;
int HuidigeKassanummer = 0;
QString HuidigeKassaOmschrijving;

void InlogstatusWissen() {
  LoggedInEmployeeNumber = -1;
  LoggedInEmployeeName.clear();
  HuidigeKassanummer = 0;
  HuidigeKassaOmschrijving.clear();
}

}  // namespace brevanto
