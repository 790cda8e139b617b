#pragma once
// Where a shop's theme lives, what its template says of itself, and which
// generation of the web-shop engine the administration publishes for.

#include <QString>

namespace brevanto {

// The full administration path + "theme", or + "multishop/theme/" + shop for
// a multishop; made when asked. Empty while no administration is open.
QString ThemeMap(const QString& shop, bool maken);
// The theme's parent and child folders ("parent", "child" in ThemeMap), the
// parent's "assets" and "template" folders; each made when asked, empty
// while no administration is open.
QString ThemeParentMap(const QString& shop, bool maken);
QString ThemeChildMap(const QString& shop, bool maken);
QString ThemeAssetsMap(const QString& shop, bool maken);
QString ThemeTemplateMap(const QString& shop, bool maken);
// The template's CSS variables, "variables.css" in the assets folder, and
// its description, "template.yml" in the template folder (the folder made
// when asked, never the file).
QString TemplateVariablesCssBestand(const QString& shop, bool maken);
QString TemplateYmlBestand(const QString& shop, bool maken);

// The keys of "template.yml" TemplateYmlWaarde reads, by index.
enum tTemplateYmlSleutel : int {
  tysFrameworkVersie = 0,  // "tarvelle_version", default "0"
  tysNaam = 1,             // "tpl_name", default ""
  tysVersie = 2,           // "tpl_version", default "0"
  tysCssVars = 3,          // "css_vars", default "false"
};
// A value of the shop's "template.yml": the first line holding the key
// gives the text after its first ":" with every blank and tab removed; the
// key's default when the file, the key or that ":" is missing. Another
// index reads "undefined" with an empty default.
QString TemplateYmlWaarde(const QString& shop, int sleutel);

// Whether the shop's template takes the shop's own CSS variables: the
// framework is newer than 10.1, "template.yml" says "css_vars" is true, and
// the variables file exists.
bool TemplateHeeftCSSVariabelen(const QString& shop);

// 2 when the administration uses engine version 1 of the newer engine
// (numbered setting WShop_Engine_TVLVersion), else 1.
int WebwinkelEngineGeneratie();

}  // namespace brevanto
