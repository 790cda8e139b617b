#pragma once
// The administration-selection window.

#include <QString>

namespace brevanto {

// How a re-opening of the selection window ended.
enum class tHeropenUitslag {
  huGeopend,     // open, with an employee logged in
  huMislukt,     // not opened, the open administration left as it was
  huZonderInlog  // nobody logged in: the login was cancelled or refused, or
                 // the opening failed after letting go of the administration
};

// Opens the administration of the folder as the selection window's open
// does for an existing folder: no creation, no reconnect, no database check,
// no automatic login. A non-empty reason stands in the login window's
// caption, so the user sees why the login is asked again.
tHeropenUitslag AdminSelectieOpenen(const QString& map, const QString& inlogReden = QString());

}  // namespace brevanto
