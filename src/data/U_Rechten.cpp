/*
 * Passes the logged-in employee's number to the shared modules and rights object.
 */
#include "data/U_Rechten.h"

#include "data/U_Inlogstatus.h"
#include "data/U_Modules.h"

namespace brevanto {

void GetUserrights() {
  brModulesEnRechten().GetUserrights(LoggedInEmployeeNumber);
}

}  // namespace brevanto
