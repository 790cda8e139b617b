/*
 * Builds the shared tables of codes, rates and Dutch display names while the program starts. Texts
 * and Values turn a literal list into a std::array of the declared size, and the header's extern
 * declarations give the results external linkage, which a const at namespace scope otherwise
 * lacks. Tables that belong together are joined by index alone, so an entry is added, moved or
 * removed at the same place in its partner tables. The order in which source files run their
 * initialisers is not fixed, which is why a static initialiser elsewhere could still find these
 * tables empty.
 */
#include "foundation/U_Constanten.h"

#include <cstddef>

namespace brevanto {
namespace {

// Builds a table of texts from literals; the entry count is checked when
// compiling, so a table can never silently hold empty trailing entries.
template <std::size_t N, std::size_t M>
std::array<QString, N> Texts(const char16_t* const (&items)[M]) {
  // N comes from the caller and M is counted from the list, so a mismatch stops the build. Because
  // both are equal, the loop below can run to N without reading past the end of items.
  static_assert(N == M, "wrong number of entries in a constant table");
  std::array<QString, N> table;
  // fromUtf16 gets no length and reads up to the terminating zero, which a u"" literal has.
  for (std::size_t i = 0; i < N; ++i)
    table[i] = QString::fromUtf16(items[i]);
  return table;
}

// The numeric counterpart of Texts. T is deduced when the list has one type, as with the int
// status codes. The rate tables name double themselves: a list that mixes 9 and 5.5 yields no
// single T, and whole numbers alone would yield an array of int, which does not convert to an
// array of double.
template <std::size_t N, typename T, std::size_t M>
std::array<T, N> Values(const T (&items)[M]) {
  static_assert(N == M, "wrong number of entries in a constant table");
  std::array<T, N> table{};
  for (std::size_t i = 0; i < N; ++i)
    table[i] = items[i];
  return table;
}

}  // namespace

// The codes have gaps, so a code is not an index. Code 8 stands at index 4 and its name is
// "Gedeeltelijk betaald"; taking 8 itself as the index would give "Geannuleerd door klant".
const std::array<int, 12> PaymentStatusCodes = Values<12>({-1, 0, 3, 5, 8, 9, 10, 13, 17, 33, 38, 41});

// Parallel to PaymentStatusCodes: a new code needs its name at the same position here, and both
// array sizes in the header grow with it.
const std::array<QString, 12> PaymentStatusNamen = Texts<12>({
    u"Onbepaald",
    u"In behandeling",
    u"Volledig betaald",
    u"Technische fout",
    u"Gedeeltelijk betaald",
    u"Geweigerd door PSP",
    u"Geaccepteerd",
    u"Betaalverzoek verlopen",
    u"Geannuleerd door klant",
    u"Volledig terugbetaald",
    u"Gedeeltelijk terugbetaald",
    u"Gestorneerd door PSP",
});

// Indexed by TVerkoopdocumentType, so otFactuur (6) gives "Factuur". The assertion at the end
// compares only the count; two swapped names would still compile.
const std::array<QString, 12> VerkoopdocumentNamen = Texts<12>({
    u"Offerte",
    u"Orderbevestiging",
    u"Picklijst",
    u"Gegroepeerde picklijst",
    u"Op artikel grgropeerde picklijst",
    u"Afleveringsbon",
    u"Factuur",
    u"Kopiefactuur",
    u"Factuurherinnering",
    u"Kassabon",
    u"Kassafactuur",
    u"Extra documenten",
});

const std::array<QString, 3> InkoopdocumentNamen = Texts<3>({u"Offerte", u"Orderbevestiging", u"Lijst van bestelling"});

// The index is what the database stores, so a new task goes at the end. An entry inserted at index
// 4 would turn stored tasks "Publiceren (volledig)" into the new one and shift the tasks behind
// it.
const std::array<QString, 18> AutoTaakNamen = Texts<18>({
    u"Artikelen importeren/updaten",
    u"Online bestellingen & data inlezen",
    u"Klanten importeren/updaten",
    u"Verkopen exporteren (XML)",
    u"Publiceren (volledig)",
    u"Publiceren van klantgegevens",
    u"Artikelexports downloaden",
    u"Publiceren van voorraden",
    u"Verkopen exporteren (CSV)",
    u"Verkopen exporteren (CSV simpel)",
    u"Externe toepassing uitvoeren",
    u"PS in Foodservice importeren/updaten",
    u"Publiceren van kortingen",
    u"Verkopen (nieuw en gemuteerd) exporteren (XML)",
    u"Verkopen (nieuw en gemuteerd) exporteren (CSV)",
    u"Verkopen (nieuw en gemuteerd) exporteren (CSV simpel)",
    u"Publiceren van nieuwe en gewijzigde artikelen (incl. voorraden)",
    u"Varnesto importeren/updaten",
});

// No enumeration in the header belongs to this table or to StatusActieNamen, and no assertion
// below guards their order.
const std::array<QString, 3> StatusTypeNamen = Texts<3>({u"Offerte", u"Bestelling", u"Vervallen"});

// Position is the action's number, which is why related actions need not be neighbours: the
// MyParcel label is 3 and the SendCloud label is 8. Sorting the list would renumber them.
const std::array<QString, 10> StatusActieNamen = Texts<10>({
    u"Geen actie",
    u"Factuur afdrukken",
    u"Relatielabel afdrukken",
    u"Parcellabel - MyParcel",
    u"E-mail verzenden",
    u"Factuur mailen",
    u"Factuur afdrukken en mailen",
    u"Channable shipment update",
    u"Parcellabel - SendCloud",
    u"Picklijst afdrukken",
});

const std::array<QString, 2> OptieTypeNamen = Texts<2>({u"Standaard", u"Maat"});

const std::array<QString, 7> AdministratieveArtikelNamen = Texts<7>({
    u"Beslist paymethod",
    u"Beslist shipmethod",
    u"Budgetgarant",
    u"Ordertoeslag",
    u"Korting op totaalbedrag",
    u"Combinatie-aanbieding",
    u"Comissie affiliate netwerk",
});

// Written out directly because an entry is a record of two members, not one literal. The outer
// braces are for std::array and the inner ones for the array it holds. The four code letters are
// distinct, so a letter identifies one entry.
const std::array<rAdresType, 4> AdresTypes = {{
    {QStringLiteral("Postadres"), QLatin1Char('P')},
    {QStringLiteral("Factuuradres"), QLatin1Char('F')},
    {QStringLiteral("Afleveradres"), QLatin1Char('A')},
    {QStringLiteral("Vestigingsadres"), QLatin1Char('V')},
}};

// Not in alphabetical order, so a search has to go through the list or use a copy that is sorted.
// The index found here also selects the rates: "NL" is at 16, where the two tables below hold 21
// and 9.
const std::array<QString, 27> EULandcodes = Texts<27>({
    u"BE", u"BG", u"CY", u"DK", u"DE", u"EE", u"FI", u"FR", u"GR", u"HU", u"IE", u"IT", u"LV", u"LT",
    u"LU", u"MT", u"NL", u"AT", u"PL", u"PT", u"RO", u"SI", u"SK", u"ES", u"CZ", u"SE", u"HR",
});

// Percentages, not fractions: 21 means 21%, so a calculation divides by 100. A changed rate is
// replaced in place, without touching the order.
const std::array<double, 27> EUBTWHoogTarieven = Values<27, double>({
    21, 20, 19, 25, 19, 20, 24, 20, 24, 27, 23, 22, 21, 21, 17, 18, 21, 20, 23, 23, 19, 22, 20, 21, 21, 25, 25,
});

// Same order as EULandcodes. "DK" at index 3 has 25 here as well as in the standard table, so the
// two rates of a country can be equal.
const std::array<double, 27> EUBTWLaagTarieven = Values<27, double>({
    6, 9, 5, 25, 7, 9, 10, 5.5, 6, 5, 9, 5, 12, 5, 8, 5, 9, 10, 5, 6, 5, 9.5, 10, 10, 10, 6, 5,
});

// Sorted, with a bare language before its regions, as "nl" before "nl-be". QString compares
// case-sensitively by default, so a code such as "nl-BE" has to be lowered before it is looked up.
const std::array<QString, 50> TaalRegioCodes = Texts<50>({
    u"de",    u"de-at", u"de-ch", u"de-li", u"de-lu", u"en",    u"en-au", u"en-bz", u"en-ca", u"en-gb",
    u"en-ie", u"en-jm", u"en-nz", u"en-tt", u"en-us", u"en-za", u"es",    u"es-ar", u"es-bo", u"es-cl",
    u"es-co", u"es-cr", u"es-do", u"es-ec", u"es-gt", u"es-hn", u"es-mx", u"es-ni", u"es-pa", u"es-pe",
    u"es-pr", u"es-py", u"es-sv", u"es-uy", u"es-ve", u"et",    u"fr",    u"fr-be", u"fr-ca", u"fr-ch",
    u"fr-lu", u"hr",    u"it",    u"it-ch", u"nl",    u"nl-be", u"pl",    u"pt",    u"ru",    u"ru-md",
});

// Besides money in circulation, ISO 4217 has codes for other purposes, and some are listed here:
// XAU is gold, XTS is for testing and XXX means no currency. Presence in this table therefore does
// not make a code usable for payment.
const std::array<QString, 180> ValutaCodes = Texts<180>({
    u"AED", u"AFN", u"ALL", u"AMD", u"ANG", u"AOA", u"ARS", u"AUD", u"AWG", u"AZN", u"BAM", u"BBD", u"BDT", u"BGN",
    u"BHD", u"BIF", u"BMD", u"BND", u"BOB", u"BOV", u"BRL", u"BSD", u"BTN", u"BWP", u"BYN", u"BZD", u"CAD", u"CDF",
    u"CHE", u"CHF", u"CHW", u"CLF", u"CLP", u"CNY", u"COP", u"COU", u"CRC", u"CUC", u"CUP", u"CVE", u"CZK", u"DJF",
    u"DKK", u"DOP", u"DZD", u"EGP", u"ERN", u"ETB", u"EUR", u"FJD", u"FKP", u"GBP", u"GEL", u"GHS", u"GIP", u"GMD",
    u"GNF", u"GTQ", u"GYD", u"HKD", u"HNL", u"HRK", u"HTG", u"HUF", u"IDR", u"ILS", u"INR", u"IQD", u"IRR", u"ISK",
    u"JMD", u"JOD", u"JPY", u"KES", u"KGS", u"KHR", u"KMF", u"KPW", u"KRW", u"KWD", u"KYD", u"KZT", u"LAK", u"LBP",
    u"LKR", u"LRD", u"LSL", u"LYD", u"MAD", u"MDL", u"MGA", u"MKD", u"MMK", u"MNT", u"MOP", u"MRU", u"MUR", u"MVR",
    u"MWK", u"MXN", u"MXV", u"MYR", u"MZN", u"NAD", u"NGN", u"NIO", u"NOK", u"NPR", u"NZD", u"OMR", u"PAB", u"PEN",
    u"PGK", u"PHP", u"PKR", u"PLN", u"PYG", u"QAR", u"RON", u"RSD", u"RUB", u"RWF", u"SAR", u"SBD", u"SCR", u"SDG",
    u"SEK", u"SGD", u"SHP", u"SLL", u"SOS", u"SRD", u"SSP", u"STN", u"SVC", u"SYP", u"SZL", u"THB", u"TJS", u"TMT",
    u"TND", u"TOP", u"TRY", u"TTD", u"TWD", u"TZS", u"UAH", u"UGX", u"USD", u"USN", u"UYI", u"UYU", u"UYW", u"UZS",
    u"VED", u"VES", u"VND", u"VUV", u"WST", u"XAF", u"XAG", u"XAU", u"XBA", u"XBB", u"XBC", u"XBD", u"XCD", u"XDR",
    u"XOF", u"XPD", u"XPF", u"XPT", u"XSU", u"XTS", u"XUA", u"XXX", u"YER", u"ZAR", u"ZMW", u"ZWL",
});

// The spelling and case are mixed ("groep", "netstock", "Prijsinclbtw") and must stay as they are
// wherever the names are compared exactly. FeedVeldLabels has the text to show at the same index.
const std::array<QString, 40> FeedVelden = Texts<40>({
    u"Nummer",
    u"groep",
    u"Categorieomschrijving",
    u"Subcategorieomschrijving",
    u"Omschrijving",
    u"Maat",
    u"KorteOmschrijving",
    u"Prijs",
    u"Hoogte",
    u"Artikelcode",
    u"FotoKlein",
    u"FotoGroot",
    u"Deeplinkartikel",
    u"Deeplinkfotoklein",
    u"Deeplinkfotogroot",
    u"Prijsinclbtw",
    u"MediaAlgemeen",
    u"MediaDetails",
    u"Voorraad",
    u"Comvoorraad",
    u"netstock",
    u"Beschikbaarheid",
    u"Beschikbaarheidtekst",
    u"Fabrikant",
    u"Barcode",
    u"google_productcategorie",
    u"producttype",
    u"emailcampagnedelay",
    u"Deeplink1stelightbox",
    u"Artikelcode2",
    u"Gewicht",
    u"MediaAlgemeenStripped",
    u"MediaDetailsStripped",
    u"BarcodeEAN13",
    u"SuggestedRetailPrice",
    u"Deeplinklightboxlist",
    u"VariantParentage",
    u"VariantParentNr",
    u"VariantParentArticlecode",
    u"VariantParentArticlecode2",
});

// A label need not resemble its field name: index 6 is "KorteOmschrijving" there and
// "Specificatie" here. Only the position ties them together.
const std::array<QString, 40> FeedVeldLabels = Texts<40>({
    u"Internnummer",
    u"Artikelgroep",
    u"Categorie",
    u"Subcategorie",
    u"Omschrijving",
    u"Maat",
    u"Specificatie",
    u"Prijs",
    u"BTW",
    u"Artikelcode",
    u"Afbeelding - Klein",
    u"Afbeelding - Groot",
    u"Deeplink artikel",
    u"Deeplink kleine afbeelding",
    u"Deeplink grote afbeelding",
    u"Prijs incl. BTW",
    u"Media blok - Algemeen",
    u"Media blok - Details",
    u"Technische voorraad",
    u"Commerciële voorraad",
    u"Netto voorraad",
    u"Beschikbaarheid",
    u"Beschikbaarheidtekst",
    u"Merk/fabrikant",
    u"Barcode",
    u"Google productcategorie",
    u"Producttype",
    u"Mailcampagne vertraging",
    u"Deeplink 1ste lightbox afbeelding",
    u"Artikelcode 2",
    u"Gewicht",
    u"Media blok - Algemeen - Stripped",
    u"Media blok - Details - Stripped",
    u"Barcode - EAN13",
    u"Adviesprijs incl. BTW",
    u"Deeplink lijst alle lightbox afbeeldingen",
    u"Variantouderschap",
    u"Variantouder internnummer",
    u"Variantouder artikelcode",
    u"Variantouder artikelcode 2",
});

// Keys 1, 2, 3, 4, 6, 12, 16, 17, 31 and 32 of the feed fields, with the same labels.
const std::array<QString, 10> FeedVertaalbareVelden = Texts<10>({
    u"groep",
    u"Categorieomschrijving",
    u"Subcategorieomschrijving",
    u"Omschrijving",
    u"KorteOmschrijving",
    u"Deeplinkartikel",
    u"MediaAlgemeen",
    u"MediaDetails",
    u"MediaAlgemeenStripped",
    u"MediaDetailsStripped",
});

// Parallel to FeedVertaalbareVelden, not to FeedVelden: "Deeplink artikel" is index 5 here and 12
// in the full table. The labels are copies, so a changed label is edited in both lists.
const std::array<QString, 10> FeedVertaalbareVeldLabels = Texts<10>({
    u"Artikelgroep",
    u"Categorie",
    u"Subcategorie",
    u"Omschrijving",
    u"Specificatie",
    u"Deeplink artikel",
    u"Media blok - Algemeen",
    u"Media blok - Details",
    u"Media blok - Algemeen - Stripped",
    u"Media blok - Details - Stripped",
});

// The tables that name enumeration members must grow with their enumerations.
static_assert(std::tuple_size_v<decltype(VerkoopdocumentNamen)> == otExtraDocument + 1);
// The check names the last member. A member inserted before it raises its value and stops the
// build; one added after it becomes the last and has to be named here instead.
static_assert(std::tuple_size_v<decltype(InkoopdocumentNamen)> == itLijstVanBestelling + 1);
// Counting from 0, the last of 44 kinds has value 43. No table in this file follows tBlockType, so
// the number is written out.
static_assert(btCountDown == 43, "a media block kind was added or lost");

}  // namespace brevanto
