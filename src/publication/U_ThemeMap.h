#pragma once
// Where a shop's theme lives, and which generation of the web-shop engine the
// administration publishes for.

#include <QString>

namespace brevanto {

// The full administration path + "theme", or + "multishop/theme/" + shop for
// a multishop; made when asked. Empty while no administration is open.
QString ThemeMap(const QString& shop, bool maken);

// 2 when the administration uses engine version 1 of the newer engine
// (numbered setting WShop_Engine_TVLVersion), else 1.
int WebwinkelEngineGeneratie();

}  // namespace brevanto
