#pragma once
// The rights of the logged-in employee.

namespace brevanto {

// Reads the logged-in employee's rights again.
void GetUserrights();

}  // namespace brevanto
