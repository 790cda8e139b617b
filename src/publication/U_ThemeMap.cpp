/*
 * Builds the paths of a shop's theme in steps, each folder below the theme asking for the one
 * above it, so that maken makes the folders from the top down and an empty administration path
 * comes through as an empty result. TemplateYmlWaarde reads single values from the template's
 * description by a plain line search, and TemplateHeeftCSSVariabelen combines such a value with a
 * test for the variables file.
 */
#include "publication/U_ThemeMap.h"

#include <QFileInfo>

#include <iterator>

#include "data/administrations/U_Archief.h"
#include "data/settings/U_Instellingen.h"
#include "foundation/U_System.h"
#include "foundation/U_files.h"

namespace brevanto {

namespace {

// A folder below another; made when asked. Nothing below an empty folder
// (no administration open).
QString Onder(const QString& map, const QString& naam, bool maken) {
  if (map.isEmpty())
    return {};
  const QString pad = map + QLatin1Char('/') + naam;
  if (maken)
    ForceFolder(pad);
  return pad;
}

QString Bestand(const QString& map, const QString& naam) {
  return map.isEmpty() ? QString() : map + QLatin1Char('/') + naam;
}

}  // namespace

QString ThemeMap(const QString& shop, bool maken) {
  const QString admin = AdminFolderExpanded();
  if (admin.isEmpty())
    return {};
  // Without a shop this ends in "/theme"; shop "3" gives "/multishop/theme/3" below the
  // administration.
  const QString map =
      shop.isEmpty() ? admin + QStringLiteral("/theme") : admin + QStringLiteral("/multishop/theme/") + shop;
  if (maken)
    ForceFolder(map);
  return map;
}

QString ThemeParentMap(const QString& shop, bool maken) {
  return Onder(ThemeMap(shop, maken), QStringLiteral("parent"), maken);
}

QString ThemeChildMap(const QString& shop, bool maken) {
  return Onder(ThemeMap(shop, maken), QStringLiteral("child"), maken);
}

QString ThemeAssetsMap(const QString& shop, bool maken) {
  return Onder(ThemeParentMap(shop, maken), QStringLiteral("assets"), maken);
}

QString ThemeTemplateMap(const QString& shop, bool maken) {
  return Onder(ThemeParentMap(shop, maken), QStringLiteral("template"), maken);
}

QString TemplateVariablesCssBestand(const QString& shop, bool maken) {
  return Bestand(ThemeAssetsMap(shop, maken), QStringLiteral("variables.css"));
}

QString TemplateYmlBestand(const QString& shop, bool maken) {
  return Bestand(ThemeTemplateMap(shop, maken), QStringLiteral("template.yml"));
}

QString TemplateYmlWaarde(const QString& shop, int sleutel) {
  struct rSleutel {
    const char* naam;
    const char* standaard;
  };
  // The order must match tTemplateYmlSleutel, whose values index this array.
  static constexpr rSleutel sleutels[] = {
      {"tarvelle_version", "0"}, {"tpl_name", ""}, {"tpl_version", "0"}, {"css_vars", "false"}};
  const rSleutel s =
      sleutel >= 0 && sleutel < static_cast<int>(std::size(sleutels)) ? sleutels[sleutel] : rSleutel{"undefined", ""};
  const QString standaard = QString::fromLatin1(s.standaard);
  // maken is false: reading a value must not make folders.
  const QString bestand = TemplateYmlBestand(shop, false);
  if (bestand.isEmpty() || !QFileInfo(bestand).isFile())
    return standaard;
  QString tekst;
  try {
    tekst = LoadTextAutoDetect(bestand);
  } catch (const EFileError&) {
    return standaard;
  }
  const QString naam = QString::fromLatin1(s.naam);
  // The key may stand anywhere in the line and the first line with it decides: "css_vars: true"
  // gives "true", while a line without a colon gives the default and no later line is tried.
  for (const QStringView regel : QStringView(tekst).split(QLatin1Char('\n'))) {
    if (!regel.contains(naam))
      continue;
    const qsizetype dubbelepunt = regel.indexOf(QLatin1Char(':'));
    if (dubbelepunt < 0)
      return standaard;
    QString waarde = regel.mid(dubbelepunt + 1).toString();
    // The split at line feeds leaves a carriage return at the end of Windows lines. Blanks inside
    // the value go too: "My Theme" reads "MyTheme".
    for (QChar c : {QLatin1Char(' '), QLatin1Char('\t'), QLatin1Char('\r')})
      waarde.remove(c);
    return waarde;
  }
  return standaard;
}

bool TemplateHeeftCSSVariabelen(const QString& shop) {
  if (!FrameworkVersieNieuwerDan(0))
    return false;
  const QString cssVars = TemplateYmlWaarde(shop, tysCssVars);
  bool getal = false;
  const int n = cssVars.toInt(&getal);
  // A number counts as true unless it is 0, other text only when it is "true" in any case: "1" and
  // "True" pass, "0" and "yes" do not.
  if (!(getal ? n != 0 : cssVars.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0))
    return false;
  const QString css = TemplateVariablesCssBestand(shop, false);
  return !css.isEmpty() && QFileInfo(css).isFile();
}

int WebwinkelEngineGeneratie() {
  return InstellingNrOphalenInt(tInstellingNr::WShop_Engine_TVLVersion, QString(), 0) == 1 ? 2 : 1;
}

}  // namespace brevanto
