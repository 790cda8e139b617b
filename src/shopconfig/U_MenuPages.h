#pragma once
// Visibility of the shop's menu pages.

#include "platform/db/U_DbConnection.h"

namespace brevanto {

// Makes the menu pages of the base shop and of every multishop visible in
// their menus (without the footer menu when asked).
void MenuPaginasZichtbaarMaken(TDbConnection& db, bool footerMenu);

}  // namespace brevanto
