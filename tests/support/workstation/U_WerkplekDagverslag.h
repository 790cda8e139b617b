#pragma once
// The test workstation's command for the till day report:
//   dayreport TILL EMPLOYEE DATE [MS]
//               opens the day report of that till, employee and day
//               (yyyy-MM-dd) as the window does when it is made; with MS it
//               waits that long once the report was looked for, under the
//               report's lock, so that a second workstation meets the opening
//               halfway: "dayreport NUMBER" or "error TEXT"

#include <QString>

namespace brevanto {
class TDataMod_Ord;
}

namespace brevanto::test {

// Runs the command when it is this one (and prints its answer); false
// when the command is another.
bool WerkplekDagverslagCommando(TDataMod_Ord& dm, const QString& command);

}  // namespace brevanto::test
