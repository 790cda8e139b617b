#pragma once
// Links and codes the shop shares with the rest of the program.

#include <QString>

namespace brevanto {

// The shop's languages as two-letter codes, in the order every screen lists them.
inline constexpr int kShopTaalAantal = 11;
extern const char* const kShopTaalCodes[kShopTaalAantal];  // NL, EN, DE, FR, ES, IT, HR, PT, ET, PL, RU

// The two-letter code of a program language code: a code of two characters
// comes back unchanged; N, E, D and F give NL, EN, DE and FR; any other code
// gives "NL".
QString TaalcodeNaarISO(const QString& taalcode);

// The slug of a text in a URL: "-", "_", digits and the letters A-Z stay,
// the accented letters of the shop's table become their plain letter, "/"
// stays when keepSlash is set, every other character becomes "-"; runs of
// "-" become one, "-" at either end goes, and the letters become lower case
// ("Sale: T-shirts & Tops!" gives "sale-t-shirts-tops"). An empty text
// gives "x"; a text of symbols only gives an empty slug.
QString URLSlug(const QString& tekst, bool keepSlash);

// "https://" (ssl) or "http://", the host with one "/" after it (none added
// when it ends in one), then the language code in lower case and "/" when a
// code is given. An empty host gives the scheme followed by the rest.
QString WebwinkelBasisURL(const QString& host, bool ssl, const QString& taalcode);

// The relative path of an article: the slugs of the group and, when their
// names are given, the category and inside it the subcategory, each with
// "/", then the slug of the article text, "/", "a-", the number, "-" and the
// id suffix (the web-shop id of the article's deepest level). Every name
// goes through URLSlug with keepSlash, so an empty one becomes "x"; a
// subcategory without a category is left out.
QString ArtikelURLPad(int artikelnummer, const QString& idSuffix, const QString& groep, const QString& categorie,
                      const QString& subcategorie, const QString& artikeltekst);

// The absolute link of an article: WebwinkelBasisURL of the host with the
// base language (none while the base administration's "WShop_LangNotInURL"
// is on), then ArtikelURLPad.
QString ArtikelWeblink(const QString& host, bool ssl, int artikelnummer, const QString& idSuffix, const QString& groep,
                       const QString& categorie, const QString& subcategorie, const QString& artikeltekst);

// A shop link tag ("{link_...}") in a text turned into what the mode asks
// (2: the absolute shop address); any other text stays as it is.
QString LinkTagOmzetten(const QString& tekst, int modus);

}  // namespace brevanto
