#include "shopconfig/U_WebLinks.h"

#include "data/datamodule/U_OverigeOpzoeken.h"
#include "data/settings/U_Instellingen.h"
#include "foundation/U_NotBuiltYet.h"
#include "foundation/U_TextHelpers.h"

namespace brevanto {

const char* const kShopTaalCodes[kShopTaalAantal] = {"NL", "EN", "DE", "FR", "ES", "IT", "HR", "PT", "ET", "PL", "RU"};

QString TaalcodeNaarISO(const QString& taalcode) {
  // Program codes paired with the shop's codes; the two-letter program codes
  // are the shop's own, so they pass unchanged.
  static const char* const programCodes[kShopTaalAantal] = {"N",  "E",  "D",  "F",  "ES", "IT",
                                                            "HR", "PT", "ET", "PL", "RU"};
  if (taalcode.size() == 2)
    return taalcode;
  for (int i = 0; i < kShopTaalAantal; ++i)
    if (taalcode == QLatin1String(programCodes[i]))
      return QString::fromLatin1(kShopTaalCodes[i]);
  return QStringLiteral("NL");
}

QString URLSlug(const QString& tekst, bool keepSlash) {
  if (tekst.isEmpty())
    return QStringLiteral("x");
  // The name clean-up with "-", "+" and "." replaced, runs of "-" joined and
  // trimmed; what is left is ASCII, so lower case touches only A-Z.
  return MakeSafeName(tekst, QLatin1Char('-'), 1, true, true, true, true, keepSlash);
}

QString WebwinkelBasisURL(const QString& host, bool ssl, const QString& taalcode) {
  QString url = (ssl ? QStringLiteral("https://") : QStringLiteral("http://")) + host;
  if (!url.endsWith(QLatin1Char('/')))
    url += QLatin1Char('/');
  if (!taalcode.isEmpty())
    url += taalcode.toLower() + QLatin1Char('/');
  return url;
}

QString ArtikelURLPad(int artikelnummer, const QString& idSuffix, const QString& groep, const QString& categorie,
                      const QString& subcategorie, const QString& artikeltekst) {
  QString pad = URLSlug(groep, true) + QLatin1Char('/');
  if (!categorie.isEmpty()) {
    pad += URLSlug(categorie, true) + QLatin1Char('/');
    if (!subcategorie.isEmpty())
      pad += URLSlug(subcategorie, true) + QLatin1Char('/');
  }
  return pad + URLSlug(artikeltekst, true) + QStringLiteral("/a-") + QString::number(artikelnummer) + QLatin1Char('-') +
         idSuffix;
}

QString ArtikelWeblink(const QString& host, bool ssl, int artikelnummer, const QString& idSuffix, const QString& groep,
                       const QString& categorie, const QString& subcategorie, const QString& artikeltekst) {
  // Links always carry the base language, also into a multishop.
  const QString taal = GetWShop_LangNotInURL() ? QString() : GeefBasisTaalCodeKlein();
  return WebwinkelBasisURL(host, ssl, taal) +
         ArtikelURLPad(artikelnummer, idSuffix, groep, categorie, subcategorie, artikeltekst);
}

QString LinkTagOmzetten(const QString& tekst, int /*modus*/) {
  BR_NOT_BUILT_YET("LinkTagOmzetten");
  return tekst;
}

}  // namespace brevanto
