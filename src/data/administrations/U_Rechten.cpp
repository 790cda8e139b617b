/*
 * Loads the program-wide rights object for the employee number in LoggedInEmployeeNumber.
 */
#include "data/administrations/U_Rechten.h"

#include "data/administrations/U_Inlogstatus.h"
#include "data/administrations/U_Modules.h"

namespace brevanto {

void GetUserrights() {
  brModulesEnRechten().GetUserrights(LoggedInEmployeeNumber);
}

}  // namespace brevanto
