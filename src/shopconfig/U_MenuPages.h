#pragma once
// Visibility of the shop's menu pages.

#include "platform/db/U_DbConnection.h"

namespace brevanto {

// Switches the top and side menus (and the footer menu when asked) on in the
// base shop and in every row of the multishop table, whatever the multishop
// setting: a menu none of whose block rows is shown in a shop gets every
// block row shown there (the list "T"). Shown menus are left as they are.
// Works on the settings, multishop and pages tables of the given database.
void MenuPaginasZichtbaarMaken(TDbConnection& db, bool footerMenu);

// Whether a page's visibility list ("K,T", the page editor's letters) holds
// the letter T: the page is shown in that shop.
bool ZichtbaarheidToont(const QString& lijst);

}  // namespace brevanto
