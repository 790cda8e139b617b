/*
 * Keeps the shop's tables of payment systems and their parameters in step with a fixed list of
 * definitions. The list is built once; UpdatePaymentSystems walks it in order, with one
 * transaction and one TSeeder per definition. A seeder first makes sure the system row exists,
 * then reads back the rows of that group and, under each number found, refreshes the system
 * columns, the parameters and a few special cases. A repeated run overwrites the system columns
 * and code blocks again, but leaves stored parameter values alone except where a definition or
 * special case forces them.
 */
#include "schema/U_PaymentSystems.h"

#include "schema/U_PaymentForms.h"

#include <optional>

namespace brevanto {
namespace {

// Longest description stored, in characters. "Product/Subscription plan ID" of eCurring is longer
// and ends up as "Product/Subscription plan".
constexpr int kDescriptionSize = 25;

// How a definition treats a parameter row that may exist already.
enum tRuleMode : std::uint8_t {
  // For this mode and rmRefreshChoices the existence check follows ruleByTag; the three rewriting
  // modes look at the position only.
  rmAddWhenMissing,    // insert when missing; an existing row stays as it is
  // On an existing row this mode and rmRewriteNoValue do the same. They differ on insert, where
  // this one writes the default and the other leaves the value column out.
  rmRewriteKeepValue,  // everything but the value follows the definition
  rmRewriteNoValue,    // as above, and the value is never written
  // A value changed in the shop goes back to the default at the next run.
  rmRewriteAll,        // every column, the value included
  rmRefreshChoices,    // add when missing, then the choices always
};

// Definitions() fills this by position, so the field order matters: description, tag, kind and
// choices are all QString, and swapping two of them would still compile and put the texts in the
// wrong columns.
struct rParam {
  // Stored as Volgorde; with the system's number it is what the updates find the row by. Moving a
  // parameter to an unused position therefore adds a row and leaves the old one behind. Gaps are
  // allowed: Icepay starts at 2.
  int pos;
  QString description;
  QString tag;
  QString kind;
  QString choices;                      // one choice per line, separated by CR
  // An empty text differs from nullopt: "" puts an empty text in the value column on insert, while
  // {} keeps that column out of the statement.
  std::optional<QString> defaultValue;  // nullopt: no value written
  // Need not follow the position: Buckaroo's position 3 has "2", and NestPay's position 5 has "9".
  QString var;
  // Stored inverted, in the Visible column.
  bool hidden = false;
  tRuleMode mode = rmAddWhenMissing;
};

// Definitions() names the fields it sets, and C++ requires those names in declaration order, so
// moving a field here means moving it in the definitions too. An optional field that a definition
// leaves out means its column is not touched.
struct rSystem {
  // Serves only to find or insert the system row. The later steps take the number from the rows
  // read back, which may be another one.
  int nummer = 0;
  // Also the name of a newly inserted row, the key given to PaymentForm and the text the special
  // cases compare with. After a change here, rows stored under the old group are no longer
  // refreshed.
  QString group = {};
  bool keyByName = false;  // the system row is looked up by number and name
  // A row at the same position with another tag then counts as missing, so an insert is tried.
  bool ruleByTag = false;  // parameter rows by position and tag
  QString land = {};
  // Tested for presence and not for truth, so WebPay's false is written like any other value.
  std::optional<bool> pspCheck = {};
  // Without this flag Codeblock is still written, but as an empty text.
  bool forms = false;               // both code blocks written
  bool templateOnly = false;        // only the current-syntax form (WebPay)
  bool emptyBothForms = false;      // both code blocks emptied (Buckaroo)
  std::optional<QString> url = {};  // nullopt: not written; empty: emptied
  std::optional<QString> psptransaction = {};
  // Requires psptransaction to be set, because the insert dereferences it without a check.
  bool psptransactionAtInsertOnly = false;
  bool frenchDescriptions = false;
  // Holds values of rParam::pos, not list indexes. Buckaroo's {1, 4} selects Websitekey and
  // Testmodus, although Testmodus is the third entry in its list.
  QList<int> frenchPositions = {};  // when not all parameters have a French description
  QList<rParam> params = {};
};

// Puts a carriage return between the items and none at the end: "TRUE" and "FALSE" give TRUE, CR,
// FALSE. An empty first item makes the text start with the separator, which is how two Buckaroo
// lists offer an empty choice.
QString Lines(std::initializer_list<const char*> items) {
  QStringList l;
  for (const char* i : items)
    l << QString::fromUtf8(i);
  return l.join(u'\r');
}

// The number is part of the text, so leading zeros survive, as in "ALL - 008". A default chosen
// from this list must repeat the entry exactly, spaces and dash included; Paybox and NestPay use
// "EUR - 978".
const char* const kNumberedCurrencies[] = {
    "EUR - 978", "USD - 840", "CFA - 952", "AED - 784", "AFN - 971", "ALL - 008", "AMD - 051", "ANG - 532", "AOA - 973",
    "ARS - 032", "AUD - 036", "AWG - 533", "AZM - 031", "BAM - 977", "BBD - 052", "BDT - 050", "BGN - 975", "BHD - 048",
    "BIF - 108", "BMD - 060", "BND - 096", "BOB - 068", "BOV - 984", "BRL - 986", "BSD - 044", "BTN - 064", "BWP - 072",
    "BYR - 974", "BZD - 084", "CAD - 124", "CDF - 976", "CHE - 947", "CHF - 756", "CHW - 948", "CLF - 990", "CLP - 152",
    "CNY - 156", "COP - 170", "COU - 970", "CRC - 188", "CSD - 891", "CUP - 192", "CVE - 132", "CYP - 196", "CZK - 203",
    "DJF - 262", "DKK - 208", "DOP - 214", "DZD - 012", "EEK - 233", "EGP - 818", "ERN - 232", "ETB - 230", "FJD - 242",
    "FKP - 238", "GBP - 826", "GEL - 981", "GHC - 288", "GIP - 292", "GMD - 270", "GNF - 324", "GTQ - 320", "GYD - 328",
    "HKD - 344", "HNL - 340", "HRK - 191", "HTG - 332", "HUF - 348", "IDR - 360", "ILS - 376", "INR - 356", "IQD - 368",
    "IRR - 364", "ISK - 352", "JMD - 388", "JOD - 400", "JPY - 392", "KES - 404", "KGS - 417", "KHR - 116", "KMF - 174",
    "KPW - 408", "KRW - 410", "KWD - 414", "KYD - 136", "KZT - 398", "LAK - 418", "LBP - 422", "LKR - 144", "LRD - 430",
    "LSL - 426", "LTL - 440", "LVL - 428", "LYD - 434", "MAD - 504", "MDL - 498", "MGA - 969", "MGF - 450", "MKD - 807",
    "MMK - 104", "MNT - 496", "MOP - 446", "MRO - 478", "MTL - 470", "MUR - 480", "MVR - 462", "MWK - 454", "MXN - 484",
    "MXV - 979", "MYR - 458", "MZM - 508", "NAD - 516", "NGN - 566", "NIO - 558", "NOK - 578", "NPR - 524", "NZD - 554",
    "OMR - 512", "PAB - 590", "PEN - 604", "PGK - 598", "PHP - 608", "PKR - 586", "PLN - 985", "PYG - 600", "QAR - 634",
    "ROL - 642", "RON - 946", "RUB - 643", "RWF - 646", "SAR - 682", "SBD - 090", "SCR - 690", "SDD - 736", "SEK - 752",
    "SGD - 702", "SHP - 654", "SIT - 705", "SKK - 703", "SLL - 694", "SOS - 706", "SRD - 968", "STD - 678", "SVC - 222",
    "SYP - 760", "SZL - 748", "THB - 764", "TJS - 972", "TMM - 795", "TND - 788", "TOP - 776", "TRL - 792", "TRY - 949",
    "TTD - 780", "TWD - 901", "TZS - 834", "UAH - 980", "UGX - 800", "USN - 997", "USS - 998", "UYU - 858", "UZS - 860",
    "VEB - 862", "VND - 704", "VUV - 548", "WST - 882", "YER - 886", "ZAR - 710", "ZMK - 894", "ZWD - 716",
};

QString NumberedCurrencies() {
  QStringList l;
  for (const char* c : kNumberedCurrencies)
    l << QLatin1String(c);
  return l.join(u'\r');
}

// Shared by four systems, whose parameters are added when missing and not rewritten. A change here
// therefore reaches newly inserted rows, while existing ones keep their old choices.
const QString kShortCurrencies =
    Lines({"EUR", "ANG", "AUD", "CAD", "CHF", "DKK", "FIM", "HUF", "IEP", "JPY", "PLZ", "TWD", "USD"});
// Five languages for the five hidden language parameters of iDEAL Easy and Ingenico; each of those
// takes a different entry as its default.
const QString kAcquirerLanguages = Lines({"nl_NL", "de_DE", "en_US", "fr_FR", "no_NO"});
// Upper case here, lower case and the opposite order in kFalseTrue. Nothing checks a default
// against its choices, so a definition has to use the spelling of the list it names: "TRUE" with
// this one, "false" with the other.
const QString kTestSwitch = Lines({"TRUE", "FALSE"});
const QString kFalseTrue = Lines({"false", "true"});
// Goes into the value column literally, braces included; the seeding does not expand it.
const QString kPaymentPrefix = QStringLiteral("{$http_pref_payment}");

// The address of a provider's information page.
QString InfoPage(const char* slug) {
  // The slug is appended without any escaping, so it must already be fit for a web address and
  // stay within Latin-1.
  return QStringLiteral("https://www.brevanto.nl/betaalsystemen/") + QLatin1String(slug);
}

// Written to Sisow's position 4 at every run, so an entry added or removed here also reaches
// existing rows. The stored value is not compared with the new list, and may name a choice that
// has gone.
const QString kSisowChoices =
    Lines({"afterpay",   "belfius",     "billink",  "bunq",    "capayable", "cbc", "creditcard", "ebill",
           "eps",        "giropay",     "ideal",    "idealqr", "in3",       "kbc", "klarna",     "maestro",
           "mistercash", "overboeking", "paypalec", "sofort",  "vpay",      "vvv", "webshop"});

// The order of the appends is the order in which the systems are updated and in which
// PaymentSystemGroups lists them. Defaults, modes and lookup flags differ per system, so copying a
// neighbour also copies how existing rows are treated.
QList<rSystem> Definitions() {
  // The language parameters put N_, D_, E_, F_ or W_ in front of this text. That keeps their tags
  // distinct, which iDEAL Easy needs because it looks rows up by position and tag.
  const QString ogoneLang = QStringLiteral("<BR_PAYMENTPROCESSOGONELANGUAGE/>");
  const QString paypalCountries = Lines({"Netherlands", "France", "Germany", "United Kingdom", "Norway"});
  QList<rSystem> d;

  // The country is held by five hidden parameters, positions 3 to 7, that share one list of
  // choices and differ in tag prefix and default: N_ starts as Netherlands, F_ as France.
  d.append(
      {.nummer = 2,
       .group = "PayPal",
       .keyByName = true,
       .land = "Inter",
       .forms = true,
       .url = InfoPage("paypal"),
       .params = {
           {1, "Email address", "<BR_PAYMENTPROCESS_PAYPAL_BUSINESS/>", "S", {}, {}, {}},
           {2,
            "Valuta",
            "<BR_PAYMENTPROCESS_PAYPAL_CURRENCY/>",
            "O",
            Lines({"EUR", "USD", "GBP", "CAD", "JPY"}),
            "EUR",
            {}},
           {3, "Country", "N_<BR_PAYMENTPROCESS_PAYPAL_COUNTRY/>", "O", paypalCountries, "Netherlands", {}, true},
           {4, "Country", "F_<BR_PAYMENTPROCESS_PAYPAL_COUNTRY/>", "O", paypalCountries, "France", {}, true},
           {5, "Country", "D_<BR_PAYMENTPROCESS_PAYPAL_COUNTRY/>", "O", paypalCountries, "Germany", {}, true},
           {6, "Country", "E_<BR_PAYMENTPROCESS_PAYPAL_COUNTRY/>", "O", paypalCountries, "United Kingdom", {}, true},
           {7, "Country", "W_<BR_PAYMENTPROCESS_PAYPAL_COUNTRY/>", "O", paypalCountries, "Norway", {}, true},
           {8, "Return", "<BR_PAYMENTPROCESS_PAYPAL_RETURN/>", "S", {}, kPaymentPrefix, {}},
           {9, "Cancel return", "<BR_PAYMENTPROCESS_PAYPAL_CANCEL_RETURN/>", "S", {}, kPaymentPrefix, {}},
       }});

  // Neither url nor PSPCheck is given, so both columns keep what is stored; the two code blocks
  // are overwritten with the forms.
  d.append({.nummer = 200,
            .group = "Ouroboros Payment Gateway",
            .keyByName = true,
            .ruleByTag = true,
            .land = "HR",
            .forms = true,
            .params = {
                {1, "CURRENCY", "<BR_OPG_CURRENCY/>", "O", kShortCurrencies, "EUR", {}},
                {2, "LANG", "<BR_OPG_LANG/>", "O", Lines({"hr", "en", "de", "it", "es"}), "en", {}},
                {3, "DISP_CURRENCIES", "<BR_OPG_DISP_CURRENCIES/>", "S", {}, "HRK,EUR+", {}},
                {4, "DEPT_CODE", "<BR_OPG_DEPT_CODE/>", "S", {}, {}, {}},
                {5, "MCH_CODE", "<BR_OPG_MCH_CODE/>", "S", {}, {}, {}},
                {6, "MD5_KEY", "<BR_OPG_MD5_KEY/>", "S", {}, {}, {}},
            }});

  d.append({.nummer = 201,
            .group = "WSpay",
            .keyByName = true,
            .ruleByTag = true,
            .land = "HR",
            .forms = true,
            .params = {
                {1, "ShopID", "<BR_WSP_SHOPID/>", "S", {}, {}, {}},
                {2, "SecretKey", "<BR_WSP_SECRETKEY/>", "S", {}, {}, {}},
            }});

  // Position 7, the French language, is the only parameter with rmRewriteAll. It is looked up by
  // position alone despite ruleByTag, and its value returns to fr_FR at each run, while the other
  // parameters here leave an existing row as it is.
  d.append(
      {.nummer = 10,
       .group = "iDEAL Easy ABN Amro",
       .keyByName = true,
       .ruleByTag = true,
       .land = "NL",
       .forms = true,
       .params = {
           {1, "Afhandelingsadres", "<BR_PAYMENTPROCESSURL/>", "S", {}, QString::fromUtf8(kIdealEasyOrderPage), {}},
           {2, "PSPID", "<BR_PAYMENTPROCESSID/>", "S", {}, {}, {}},
           {3, "Valuta", "<BR_PAYMENTPROCESSCURRENCY/>", "O", kShortCurrencies, "EUR", {}},
           {4, "Taal (Nederlands)", "N_" + ogoneLang, "O", kAcquirerLanguages, "nl_NL", {}, true},
           {5, "Taal (Duits)", "D_" + ogoneLang, "O", kAcquirerLanguages, "de_DE", {}, true},
           {6, "Taal (Engels)", "E_" + ogoneLang, "O", kAcquirerLanguages, "en_US", {}, true},
           {7, "Taal (Frans)", "F_" + ogoneLang, "O", kAcquirerLanguages, "fr_FR", {}, true, rmRewriteAll},
           {8, "Taal (Noors)", "W_" + ogoneLang, "O", kAcquirerLanguages, "no_NO", {}, true},
       }});

  d.append({.nummer = 11,
            .group = "ChronoPay",
            .keyByName = true,
            .ruleByTag = true,
            .land = "NL",
            .forms = true,
            .params = {
                {1, "Process URL", "<BR_PAYMENTPROCESSURL/>", "S", {}, QString::fromUtf8(kChronoPayShopPage), {}},
                {2, "Product ID", "<BR_PAYMENTPROCESSID/>", "S", {}, {}, {}},
            }});

  // The two hosts are joined into one list of choices, and the first of them is also the default.
  d.append({.nummer = 19,
            .group = "Kadobon-online",
            .land = "NL",
            .forms = true,
            .frenchDescriptions = true,
            .params = {
                {1, "MerchantId", "<BR_PAYMENTPROCESS_KA_MERCHANTID/>", "S", {}, {}, {}},
                {2, "SecretSalt", "<BR_PAYMENTPROCESS_KA_SECRETSALT/>", "S", {}, {}, {}},
                {3,
                 "Script",
                 "<BR_PAYMENTPROCESS_KA_SCRIPT/>",
                 "O",
                 QString::fromUtf8(kKadobonHost1) + u'\r' + QString::fromUtf8(kKadobonHost2),
                 QString::fromUtf8(kKadobonHost1),
                 {}},
            }});

  // With no form flag set, Codeblock is emptied and codeblocktvl is left as stored. Only the
  // Payment parameter is touched when its row exists already, and then only its choices.
  d.append({.nummer = 25,
            .group = "Sisow [epay/ecare]",
            .land = "NL",
            .pspCheck = true,
            .url = InfoPage("sisow"),
            .frenchDescriptions = true,
            .params = {
                {1, "MerchantId", "<BR_PSP_SSE_MERCHANTID/>", "S", {}, {}, "1"},
                {2, "Password", "<BR_PSP_SSE_PASSWORD/>", "S", {}, {}, "2"},
                {3, "ReturnURL", "<BR_PSP_SSE_RETURNURL/>", "S", {}, {}, "3"},
                {4, "Payment", "<BR_PSP_SSE_PAYMENT/>", "O", kSisowChoices, "ideal", "4", false, rmRefreshChoices},
                {5, "Test", "<BR_PSP_SSE_TEST/>", "O", kFalseTrue, "false", "5"},
                {6, "ecareInvoice", "<BR_PSP_SSE_ECAREINVOICE/>", "O", kFalseTrue, "false", "6"},
                {7, "ecareMailInvoice", "<BR_PSP_SSE_ECAREMAILINVOICE/>", "O", kFalseTrue, "false", "7"},
                {8, "CancelURL", "<BR_PSP_SSE_CANCELURL/>", "S", {}, {}, "8"},
                {9, "ShopID", "<BR_PSP_SSE_SHOPID/>", "S", {}, {}, "9"},
                {10, "Currency", "<BR_PSP_SSE_CURRENCY/>", "O", Lines({"EUR", "GBP", "USD", "CAD"}), "EUR", "10"},
            }});

  d.append({.nummer = 26,
            .group = "Billink2.0",
            .land = "NL",
            .pspCheck = true,
            .url = InfoPage("billink"),
            .frenchDescriptions = true,
            .params = {
                {1, "CLIENTUSERNAME", "<BR_PSP_BILLINK2P0_CLIENTUSERNAME/>", "S", {}, {}, "1"},
                {2, "CLIENTID", "<BR_PSP_BILLINK2P0_CLIENTID/>", "S", {}, {}, "2"},
                {3, "TEST", "<BR_PSP_BILLINK2P0_TEST/>", "O", kTestSwitch, "TRUE", "3"},
                {4, "WORKFLOWNUMBER", "<BR_PSP_BILLINK2P0_WORKFLOWNUMBER/>", "S", {}, "1", "4"},
            }});

  // The pre-production address comes first and is also the default, so a new row does not start on
  // the production address.
  const QString paybox = QString::fromUtf8(kPayboxPreProduction) + u'\r' + QString::fromUtf8(kPayboxProduction);
  // Every parameter uses rmRewriteKeepValue: labels, tags, choices and var follow the definition
  // at each run, while what the shop filled in stays. The defaults, among them the single space of
  // the three url parameters, count only on insert.
  d.append({.nummer = 27,
            .group = "Paybox",
            .land = "FR",
            .pspCheck = true,
            .url = InfoPage("paybox"),
            .frenchDescriptions = true,
            .params = {
                {1, "Script", "<BR_PSP_PAYBOX_SCRIPT/>", "O", paybox, QString::fromUtf8(kPayboxPreProduction), "1",
                 false, rmRewriteKeepValue},
                {2, "SITE", "<BR_PSP_PAYBOX_SITE/>", "S", {}, "", "2", false, rmRewriteKeepValue},
                {3, "RANG", "<BR_PSP_PAYBOX_RANG/>", "S", {}, "", "3", false, rmRewriteKeepValue},
                {4, "IDENTIFIANT", "<BR_PSP_PAYBOX_IDENTIFIANT/>", "S", {}, "", "4", false, rmRewriteKeepValue},
                {5, "DEVISE", "<BR_PSP_PAYBOX_DEVISE/>", "O", NumberedCurrencies(), "EUR - 978", "5", false,
                 rmRewriteKeepValue},
                {6, "KEY", "<BR_PSP_PAYBOX_KEY/>", "S", {}, "", "6", false, rmRewriteKeepValue},
                {7, "ANNULE (url)", "<BR_PSP_PAYBOX_ANNULE/>", "S", {}, " ", "7", false, rmRewriteKeepValue},
                {8, "EFFECTUE (url)", "<BR_PSP_PAYBOX_EFFECTUE/>", "S", {}, " ", "8", false, rmRewriteKeepValue},
                {9, "REFUSE (url)", "<BR_PSP_PAYBOX_REFUSE/>", "S", {}, " ", "9", false, rmRewriteKeepValue},
            }});

  // The parameters never carry a value, neither on insert nor on rewrite. SpecialSteps() then
  // removes position 2, which this list skips, and settles the value of position 4 as test or
  // live. Both code blocks are emptied, not left alone.
  d.append({.nummer = 29,
            .group = "Buckaroo BPE 3.0",
            .land = "NL",
            .pspCheck = true,
            .emptyBothForms = true,
            .url = InfoPage("buckaroo"),
            .psptransaction = "Buckaroo",
            .frenchPositions = {1, 4},
            .params = {
                {1, "Websitekey", "<BR_PAYMENTPROCESSBUCKBPE3MERCHANT/>", "S", {}, {}, "1", false, rmRewriteNoValue},
                {3, "Secret key", "<BR_PAYMENTPROCESSBUCKBPE3SECRETKEY/>", "S", {}, {}, "2", false, rmRewriteNoValue},
                {4,
                 "Testmodus",
                 "<BR_PAYMENTPROCESSBUCKBPE3GATEWAY/>",
                 "O",
                 Lines({"test", "live"}),
                 {},
                 "3",
                 false,
                 rmRewriteNoValue},
                {5,
                 "Payment methods",
                 "<BR_PAYMENTPROCESSBUCKBPE3PAYMENTMETHODS/>",
                 "O",
                 Lines({"",           "afterpay",   "alipay",
                        "applepay",   "bancontact", "transfer",
                        "belfius",    "billink",    "buckaroovoucher",
                        "creditcard", "eps",        "giropay",
                        "ideal",      "in3",        "kbc",
                        "klarna",     "mbway",      "multibanco",
                        "paybybank",  "payconiq",   "paypal",
                        "przelewy24", "sepa",       "sofort",
                        "tinka",      "trustly",    "wechatpay"}),
                 {},
                 "4",
                 false,
                 rmRewriteNoValue},
                {6,
                 "Allowed credircards",
                 "<BR_PAYMENTPROCESSBUCKBPE3ALLOWEDCREDITCARDS/>",
                 "O",
                 Lines({"", "mastercard", "visa", "amex", "vpay", "maestro", "visaelectron", "cartebleuevisa",
                        "cartebancaire", "dankort", "nexi", "postepay"}),
                 {},
                 "5",
                 false,
                 rmRewriteNoValue},
            }});

  // The psptransaction text is given only to a newly inserted row, so an existing row keeps
  // whatever it holds. SpecialSteps() also corrects the var of position 3, which rmAddWhenMissing
  // would not do for an existing row.
  d.append({.nummer = 31,
            .group = "Klarna2.4",
            .land = "NL",
            .pspCheck = true,
            .url = InfoPage("klarna"),
            .psptransaction = "Klarna-5",
            .psptransactionAtInsertOnly = true,
            .frenchDescriptions = true,
            .params = {
                {1, "StoreEID", "<BR_PSP_KLARNA_STOREEID/>", "S", {}, {}, "1"},
                {2, "SharedSecret", "<BR_PSP_KLARNA_SHAREDSECRET/>", "S", {}, {}, "2"},
                {3, "Server", "<BR_PSP_KLARNA_SERVER/>", "O", Lines({"1 - BETA", "0 - LIVE"}), "1 - BETA", "3"},
            }});

  d.append({.nummer = 32,
            .group = "Skrill",
            .land = "Inter",
            .pspCheck = true,
            .url = InfoPage("skrill"),
            .frenchDescriptions = true,
            .params = {
                {1, "Pay to email", "<BR_PSP_SKRILL_PAYTOEMAIL/>", "S", {}, {}, "1"},
                {2, "Currency", "<BR_PSP_SKRILL_CURRENCY/>", "O", kShortCurrencies, "EUR", "2"},
                {3, "Gateway", "<BR_PSP_SKRILL_GATEWAY/>", "S", {}, QString::fromUtf8(kSkrillPaymentEndpoint), "3"},
                {4, "Return url", "<BR_PSP_SKRILL_RETURNURL/>", "S", {}, "", "4"},
                {5, "Cancel url", "<BR_PSP_SKRILL_CANCELURL/>", "S", {}, "", "5"},
            }});

  // An empty QString still makes the optional hold something, so the url column is emptied;
  // leaving the field out would keep the stored text.
  d.append({.nummer = 34,
            .group = "NestPay",
            .land = "Inter",
            .pspCheck = true,
            .url = QString(),
            .frenchDescriptions = true,
            .params = {
                {1, "Merchant ID", "<BR_PSP_NESTPAY_MERCHANTID/>", "S", {}, {}, "1"},
                {2, "Store Key", "<BR_PSP_NESTPAY_STOREKEY/>", "S", {}, {}, "2"},
                {3,
                 "Gateway hostname",
                 "<BR_PSP_NESTPAY_GATEWAYHOSTNAME/>",
                 "S",
                 {},
                 QString::fromUtf8(kNestPayTestGateway),
                 "3"},
                {4, "Currency", "<BR_PSP_NESTPAY_CURRENCY/>", "O", NumberedCurrencies(), "EUR - 978", "4"},
                {5, "okURL", "<BR_PSP_NESTPAY_OKURL/>", "S", {}, kPaymentPrefix, "9"},
                {6, "failURL", "<BR_PSP_NESTPAY_FAILURL/>", "S", {}, kPaymentPrefix, "10"},
            }});

  // Two addresses separated by a carriage return. Section 0 to 0 below takes the text before the
  // first separator, so the first address becomes the default and stays identical to one of the
  // choices.
  const QString webpay = WebPayFormAddresses(QStringLiteral("/v2/form"));
  // templateOnly fills codeblocktvl with the current form, while Codeblock is emptied because
  // forms is not set.
  d.append({.nummer = 35,
            .group = "WebPay",
            .land = "Inter",
            .pspCheck = false,
            .templateOnly = true,
            .url = QString(),
            .frenchDescriptions = true,
            .params = {
                {1, "Key", "<BR_PSP_WEBPAY_KEY/>", "S", {}, {}, "1"},
                {2, "Authenticity token", "<BR_PSP_WEBPAY_AUTHTOKEN/>", "S", {}, {}, "2"},
                {3, "Hostname", "<BR_PSP_WEBPAY_HOSTNAME/>", "O", webpay, webpay.section(u'\r', 0, 0), "3"},
                {4, "Currency", "<BR_PSP_WEBPAY_CURRENCY/>", "O", Lines({"EUR", "USD", "BAM", "HRK"}), "EUR", "4"},
                {5, "Transaction type", "<BR_PSP_WEBPAY_TRANSACTIONTYPE/>", "O", Lines({"authorize", "purchase"}),
                 "purchase", "5"},
            }});

  // The system row is found by number and name, but the parameters by position alone, unlike iDEAL
  // Easy with its similar list. The French language is not forced here either.
  d.append({.nummer = 36,
            .group = "Ingenico Payment Services",
            .keyByName = true,
            .land = "Inter",
            .forms = true,
            .url = InfoPage("ingenico"),
            .params = {
                {1, "Process URL", "<BR_PAYMENTPROCESSURL/>", "S", {}, {}, {}},
                {2, "PSPID", "<BR_PAYMENTPROCESSID/>", "S", {}, {}, {}},
                {3, "Currency", "<BR_PAYMENTPROCESSCURRENCY/>", "O", kShortCurrencies, "EUR", {}},
                {4, "Taal (Nederlands)", "N_" + ogoneLang, "O", kAcquirerLanguages, "nl_NL", {}, true},
                {5, "Taal (Duits)", "D_" + ogoneLang, "O", kAcquirerLanguages, "de_DE", {}, true},
                {6, "Taal (Engels)", "E_" + ogoneLang, "O", kAcquirerLanguages, "en_US", {}, true},
                {7, "Taal (Frans)", "F_" + ogoneLang, "O", kAcquirerLanguages, "fr_FR", {}, true},
                {8, "Taal (Noors)", "W_" + ogoneLang, "O", kAcquirerLanguages, "no_NO", {}, true},
                {9, "SHA-IN key (SHA-256)", "<BR_PAYMENTPROCESSEXTRA/>", "S", {}, {}, {}},
            }});

  // Has its own nine currencies in the "EUR - 978" notation of the long list, so a change to that
  // list does not affect this system.
  d.append({.nummer = 37,
            .group = "Worldline/Atos Sips",
            .land = "Inter",
            .forms = true,
            .url = InfoPage("worldline"),
            .frenchDescriptions = true,
            .params = {
                {1, "Script", "<BR_PAYMENTPROCESS_RO_SCRIPT/>", "S", {}, QString::fromUtf8(kWorldlinePlaceholder), {}},
                {2, "InterfaceVersion", "<BR_PAYMENTPROCESS_RO_INTERFACEVERSION/>", "S", {}, "HP_2.3", {}},
                {3, "Merchant ID", "<BR_PAYMENTPROCESS_RO_MERCHANTID/>", "S", {}, {}, "3"},
                {4, "keyVersion", "<BR_PAYMENTPROCESS_RO_KEYVERSION/>", "S", {}, "1", "4"},
                {5, "Secret key", "<BR_PAYMENTPROCESS_RO_SECRETKEY/>", "S", {}, {}, {}},
                {6, "Payment mean brand", "<BR_PAYMENTPROCESS_RO_PMEANBRANDLIST/>", "S", {}, "", {}},
                {7,
                 "Currency code",
                 "<BR_PAYMENTPROCESS_RO_CCODE/>",
                 "O",
                 Lines({"EUR - 978", "USD - 840", "CHF - 756", "GBP - 826", "CAD - 124", "AUD - 036", "NOK - 578",
                        "SEK - 752", "DKK - 208"}),
                 "EUR - 978",
                 {}},
                {8, "Return URL", "<BR_PAYMENTPROCESS_RO_RETURNURL/>", "S", {}, "", {}},
            }});

  // The gateways come from the public function further down. As the parameter is only added when
  // missing, a new gateway code does not reach rows that exist already.
  d.append({.nummer = 38,
            .group = "MultiSafepay Connect 2",
            .land = "Inter",
            .pspCheck = true,
            .url = InfoPage("multisafepay"),
            .frenchDescriptions = true,
            .params = {
                {1, "Test", "<BR_PSP_MULTISAFEPAYCONNECT2_TEST/>", "O", kTestSwitch, "TRUE", "1"},
                {2, "API-Key", "<BR_PSP_MULTISAFEPAYCONNECT2_APIKEY/>", "S", {}, {}, "2"},
                {3, "Gateway", "<BR_PSP_MULTISAFEPAYCONNECT2_GATEWAY/>", "O", MultiSafepayGateways(), "IDEAL", "3"},
            }});

  d.append({.nummer = 39,
            .group = "Mempay",
            .land = "Inter",
            .pspCheck = true,
            .url = InfoPage("mempay"),
            .frenchDescriptions = true,
            .params = {
                {1, "Test", "<BR_PSP_MEMPAY_TEST/>", "O", kTestSwitch, "TRUE", "1"},
                {2, "API-Key", "<BR_PSP_MEMPAY_APIKEY/>", "S", {}, {}, "2"},
                {3, "Payment page ID", "<BR_PSP_PAYMENTPAGEID_GATEWAY/>", "S", {}, {}, "3"},
            }});

  // The psptransaction text differs from the group name, and is written again at each run.
  d.append(
      {.nummer = 40,
       .group = "Rabo Omnikassa 2",
       .land = "Inter",
       .pspCheck = true,
       .url = InfoPage("rabo-omnikassa"),
       .psptransaction = "Rabo OnlineKassa",
       .frenchDescriptions = true,
       .params = {
           {1, "Test", "<BR_PSP_RO2_TEST/>", "O", kTestSwitch, "TRUE", "1"},
           {2, "Refresh Key", "<BR_PSP_RO2_REFRESHKEY/>", "S", {}, {}, "2"},
           {3, "Signing Key", "<BR_PSP_RO2_SIGNINGKEY/>", "S", {}, {}, "3"},
           {4, "Payment", "<BR_PSP_RO2_PAYMENT/>", "O",
            Lines({"IDEAL", "AFTERPAY", "PAYPAL", "MASTERCARD", "VISA", "BANCONTACT", "MAESTRO", "V_PAY", "CARDS"}),
            "IDEAL", "4"},
       }});

  // Positions and var numbers both start at 2, and nothing here removes a row that may exist at
  // position 1.
  d.append({.nummer = 41,
            .group = "Icepay - Tarvelle",
            .land = "Inter",
            .pspCheck = true,
            .url = InfoPage("icepay"),
            .psptransaction = "Icepay",
            .params = {
                {2, "Secret key", "<BR_PSP_ICE_SECRET/>", "S", {}, {}, "2"},
                {3, "Merchant ID", "<BR_PSP_ICE_MERCHANTID/>", "S", {}, {}, "3"},
                {4, "Payment method", "<BR_PSP_ICE_PAYMENTMETHODE/>", "O",
                 Lines({"ACHTERAFBETALEN", "AFTERPAY", "CREDITCARD", "CREDITCLICK", "DDEBIT", "DIRECTEBANK", "EPS",
                        "GIFTCARD", "GIROPAY", "IDEAL", "MISTERCASH", "PAYPAL", "PAYSAFECARD"}),
                 "IDEAL", "4"},
                {5, "Issuer", "<BR_PSP_ICE_ISSUER/>", "O",
                 Lines({"ACCEPTGIRO",    "DIGIACCEPT", "PAYMENT",  "REFUND",       "AMEX",         "CCAUTOCHECKOUT",
                        "FUNDSTRANSFER", "MASTER",     "VISA",     "IDEALINCASSO", "INCASSO",      "RETAIL",
                        "DIGITAL",       "ADULT",      "YOURGIFT", "ABNAMRO",      "ASNBANK",      "BUNQ",
                        "ING",           "KNAB",       "RABOBANK", "SNSBANK",      "SNSREGIOBANK", "TRIODOSBANK",
                        "VANLANSCHOT",   "MISTERCASH"}),
                 "", "5"},
            }});

  d.append({.nummer = 42,
            .group = "eCurring",
            .land = "Inter",
            .pspCheck = true,
            .url = InfoPage("ecurring"),
            .psptransaction = "eCurring",
            .params = {
                {1, "Debug mode", "<BR_PSP_ECURRING_DEBUGMODE/>", "O", kTestSwitch, "TRUE", "1"},
                {2, "API key", "<BR_PSP_ECURRING_APIKEY/>", "S", {}, {}, "2"},
                {3, "Product/Subscription plan ID", "<BR_PSP_ECURRING_PRODUCT/>", "S", {}, {}, "3"},
                {4, "Frequency", "<BR_PSP_ECURRING_FREQUENCY/>", "O",
                 Lines({"P1M", "P2M", "P3M", "P4M", "P5M", "P6M", "P9M", "P1Y", "P1Y6M"}), "P1M", "4"},
                {5, "Number of transactions", "<BR_PSP_ECURRING_NUMBTRANSACTIONS/>", "S", {}, "6", "5"},
            }});
  return d;
}

// The list is built at the first call and lives until the program ends, so the seeders can hold
// references into it. Definitions() reads the QString constants above, so a call from another
// file's static initialisation could find them not yet constructed.
const QList<rSystem>& AllDefinitions() {
  static const QList<rSystem> defs = Definitions();
  return defs;
}

// The one database error that the inserts survive; they rethrow all others.
bool IsDuplicateKey(const EDatabaseError& e) {
  return e.ErrorCode() == dbeDuplicateKey;
}

// One definition: the seed-or-refresh of its group.
class TSeeder {
 public:
  TSeeder(TDbConnection& db, const rSystem& s, const std::function<void()>& duplicateKey)
      : db_(db), s_(s), duplicateKey_(duplicateKey) {}

  // The order counts: the insert must come before the query, or a new system would get its columns
  // and parameters only at the next run. SpecialSteps() comes last because it corrects rows that
  // ApplyParam() has just added or rewritten.
  void Run() {
    // Number 101 goes out of both tables before the group is read, so a row stored there under
    // this group is not refreshed along with the others.
    if (s_.group == QLatin1String("Paybox")) {
      db_.Execute(QStringLiteral("DELETE FROM Betalingssystemen WHERE Nummer = 101"));
      db_.Execute(QStringLiteral("DELETE FROM Betalingssystemenregels WHERE Nummer = 101"));
    }
    EnsureSystemRow();
    // More than one system may carry the group, and each of them gets the full treatment. When
    // number and group do not belong together in the database, the result can be empty and nothing
    // is refreshed.
    const TDbResult rows = db_.Execute(
        QStringLiteral("SELECT Nummer, Groep FROM Betalingssystemen WHERE Groep = ? ORDER BY Nummer"), {s_.group});
    for (const TDbRow& row : rows.rows) {
      if (row[1].ToText() != s_.group)  // the group is compared with regard to case
        continue;
      // From here on the stored number counts, not s_.nummer, so a second system of the same group
      // gets its own parameters.
      const qint64 nummer = row[0].ToInt64();
      RefreshSystemColumns(nummer);
      for (const rParam& p : s_.params)
        ApplyParam(nummer, p);
      SpecialSteps(nummer);
    }
  }

 private:
  void Report() {
    // Calling an empty std::function would throw std::bad_function_call, so a caller may pass
    // none.
    if (duplicateKey_)
      duplicateKey_();
  }

  // Without keyByName a number in use is enough to skip the insert, whatever system holds it: if
  // 25 belongs to another group, Sisow is not added. With keyByName a renamed system 2 is not
  // recognised as PayPal, the insert is tried, and a duplicate key is reported while the run goes
  // on.
  void EnsureSystemRow() {
    const bool exists =
        s_.keyByName
            ? !db_.Execute(QStringLiteral("SELECT 1 FROM Betalingssystemen WHERE Nummer = ? AND Naam = ?"),
                           {s_.nummer, s_.group})
                   .IsEmpty()
            : !db_.Execute(QStringLiteral("SELECT 1 FROM Betalingssystemen WHERE Nummer = ?"), {s_.nummer}).IsEmpty();
    if (exists)
      return;
    try {
      // Covers just this insert: the guard is destroyed before the catch block runs.
      const TDbGuardedStatements guard(db_);
      if (s_.psptransactionAtInsertOnly)
        db_.Execute(
            QStringLiteral("INSERT INTO Betalingssystemen (Nummer, Naam, Groep, psptransaction) VALUES (?, ?, ?, ?)"),
            {s_.nummer, s_.group, s_.group, *s_.psptransaction});
      else
        db_.Execute(QStringLiteral("INSERT INTO Betalingssystemen (Nummer, Naam, Groep) VALUES (?, ?, ?)"),
                    {s_.nummer, s_.group, s_.group});
    } catch (const EDatabaseError& e) {
      // Any other error leaves Run() before the commit of this definition. Definitions handled
      // earlier stay committed and later ones are not reached.
      if (!IsDuplicateKey(e))
        throw;
      Report();
    }
  }

  // Builds one UPDATE from the columns this definition has a say in. Each piece added to sets
  // needs its value added at the same moment, because the placeholders are bound by order.
  void RefreshSystemColumns(qint64 nummer) {
    QStringList sets{QStringLiteral("SystemeBancaire = ?"), QStringLiteral("Land = ?"),
                     QStringLiteral("Codeblock = ?")};
    // Codeblock is always part of the update, so changes made to it in the shop are lost at each
    // run.
    QList<TDbValue> values{false, s_.land, s_.forms ? PaymentForm(s_.group, false) : QString()};
    // Outside these three cases codeblocktvl is left as stored, unlike Codeblock.
    if (s_.forms || s_.templateOnly || s_.emptyBothForms) {
      sets << QStringLiteral("codeblocktvl = ?");
      values << (s_.emptyBothForms ? QString() : PaymentForm(s_.group, true));
    }
    if (s_.pspCheck) {
      sets << QStringLiteral("PSPCheck = ?");
      values << *s_.pspCheck;
    }
    // Tests whether a url was given, not whether it has text; an empty one passes and clears the
    // column.
    if (s_.url) {
      sets << QStringLiteral("url = ?");
      values << *s_.url;
    }
    if (s_.psptransaction && !s_.psptransactionAtInsertOnly) {
      sets << QStringLiteral("psptransaction = ?");
      values << *s_.psptransaction;
    }
    // Belongs to the placeholder in the WHERE clause, so it must stay the last value.
    values << nummer;
    db_.Execute(QStringLiteral("UPDATE Betalingssystemen SET %1 WHERE Nummer = ?").arg(sets.join(QStringLiteral(", "))),
                values);
  }

  bool French(const rParam& p) const { return s_.frenchDescriptions || s_.frenchPositions.contains(p.pos); }

  // The tag matters only when byTag is set. The rewriting modes pass false, since Rewrite() also
  // finds its row by position and replaces the tag.
  bool RuleExists(qint64 nummer, const rParam& p, bool byTag) {
    if (byTag)
      return !db_.Execute(QStringLiteral(
                              "SELECT 1 FROM Betalingssystemenregels WHERE Nummer = ? AND Volgorde = ? AND Tag = ?"),
                          {nummer, p.pos, p.tag})
                  .IsEmpty();
    return !db_.Execute(QStringLiteral("SELECT 1 FROM Betalingssystemenregels WHERE Nummer = ? AND Volgorde = ?"),
                        {nummer, p.pos})
                .IsEmpty();
  }

  // The columns the definition writes, with or without the value.
  void Columns(const rParam& p, bool withValue, QStringList& names, QList<TDbValue>& values) const {
    // Cut once, ahead of both uses, so the Dutch and French columns hold the same shortened text.
    const QString description = p.description.left(kDescriptionSize);
    names << QStringLiteral("Visible") << QStringLiteral("N_Omschrijving");
    values << !p.hidden << description;
    // Otherwise the French column is missing from the statement, and a rewrite leaves its stored
    // text alone.
    if (French(p)) {
      names << QStringLiteral("F_Omschrijving");
      values << description;
    }
    names << QStringLiteral("Tag") << QStringLiteral("Formaat") << QStringLiteral("Keuzen") << QStringLiteral("Var");
    // Empty choices or an empty var become a default TDbValue instead of an empty text.
    values << p.tag << p.kind << (p.choices.isEmpty() ? TDbValue() : TDbValue(p.choices))
           << (p.var.isEmpty() ? TDbValue() : TDbValue(p.var));
    // Two conditions: the caller wants the value written, and the definition has one. For Paybox's
    // SITE an insert writes an empty text, for Klarna's StoreEID nothing.
    if (withValue && p.defaultValue) {
      names << QStringLiteral("Waarde");
      values << *p.defaultValue;
    }
  }

  void Insert(qint64 nummer, const rParam& p, bool withValue) {
    // Number and position lead both lists, and Columns() then appends names and values in step.
    // The placeholders are counted from names, so a name without a value would break the
    // statement.
    QStringList names{QStringLiteral("Nummer"), QStringLiteral("Volgorde")};
    QList<TDbValue> values{nummer, p.pos};
    Columns(p, withValue, names, values);
    try {
      const TDbGuardedStatements guard(db_);
      db_.Execute(QStringLiteral("INSERT INTO Betalingssystemenregels (%1) VALUES (%2)")
                      .arg(names.join(QStringLiteral(", ")),
                           QStringList(names.size(), QStringLiteral("?")).join(QStringLiteral(", "))),
                  values);
    } catch (const EDatabaseError& e) {
      // A duplicate key is possible although the row was looked up before, for instance when the
      // lookup also asked for the tag. The row in the table then stays as it is.
      if (!IsDuplicateKey(e))
        throw;
      Report();
    }
  }

  // Without the value, Waarde does not occur in the SET list at all, which is how a value entered
  // in the shop survives.
  void Rewrite(qint64 nummer, const rParam& p, bool withValue) {
    QStringList names;
    QList<TDbValue> values;
    Columns(p, withValue, names, values);
    // Iterates by reference, turning each name into an assignment: Tag becomes "Tag = ?".
    for (QString& n : names)
      n += QStringLiteral(" = ?");
    // These two fill the WHERE placeholders and must follow the column values in this order.
    values << nummer << p.pos;
    db_.Execute(QStringLiteral("UPDATE Betalingssystemenregels SET %1 WHERE Nummer = ? AND Volgorde = ?")
                    .arg(names.join(QStringLiteral(", "))),
                values);
  }

  // Carries out the mode of one parameter for one system. Each branch decides between insert and
  // update by a fresh lookup, so a run over a complete table inserts nothing.
  void ApplyParam(qint64 nummer, const rParam& p) {
    switch (p.mode) {
      case rmAddWhenMissing:
      case rmRefreshChoices:
        if (!RuleExists(nummer, p, s_.ruleByTag))
          Insert(nummer, p, true);
        // Runs after a fresh insert too, where it sets the same choices again. It matches on
        // position only and leaves the value and labels of an existing row untouched.
        if (p.mode == rmRefreshChoices)
          db_.Execute(QStringLiteral("UPDATE Betalingssystemenregels SET Keuzen = ? WHERE Nummer = ? AND Volgorde = ?"),
                      {p.choices, nummer, p.pos});
        break;
      case rmRewriteKeepValue:
      case rmRewriteNoValue:
        // Past the lookup the two modes differ only in the last argument of Insert(): true for
        // rmRewriteKeepValue, false for rmRewriteNoValue.
        if (RuleExists(nummer, p, false))
          Rewrite(nummer, p, false);
        else
          Insert(nummer, p, p.mode == rmRewriteKeepValue);
        break;
      case rmRewriteAll:
        if (RuleExists(nummer, p, false))
          Rewrite(nummer, p, true);
        else
          Insert(nummer, p, true);
        break;
    }
  }

  // Corrections that no mode can express, chosen by the exact group text. A group renamed in
  // Definitions() but not here would lose its step without any error.
  void SpecialSteps(qint64 nummer) {
    // The condition on Var keeps the statement from touching a row that already holds '3'.
    if (s_.group == QLatin1String("Klarna2.4")) {
      db_.Execute(QStringLiteral("UPDATE Betalingssystemenregels SET Var = '3' "
                                 "WHERE Nummer = ? AND Volgorde = 3 AND (Var IS NULL OR Var <> '3')"),
                  {nummer});
    } else if (s_.group == QLatin1String("Buckaroo BPE 3.0")) {
      // Position 2 is not in the definition, and ApplyParam() never removes rows, so it has to be
      // deleted here.
      db_.Execute(QStringLiteral("DELETE FROM Betalingssystemenregels WHERE Nummer = ? AND Volgorde = 2"), {nummer});
      // Reads the Testmodus value after the rewrite, which leaves it alone. For a row just
      // inserted no value was written, so this step is also what gives it one.
      const TDbResult r = db_.Execute(
          QStringLiteral("SELECT Waarde FROM Betalingssystemenregels WHERE Nummer = ? AND Volgorde = 4"), {nummer});
      if (r.IsEmpty())
        return;
      const QString value = r.Scalar().ToText();
      QString normal = QStringLiteral("test");
      // Either the word itself or the live checkout address counts as live. Everything else, an
      // empty text included, becomes test.
      if (value == QLatin1String("live") || value == QString::fromUtf8(kBuckarooLiveCheckout))
        normal = QStringLiteral("live");
      // "live" and "test" are already in final form and cause no update; the checkout address is
      // replaced by "live".
      if (normal != value)
        db_.Execute(QStringLiteral("UPDATE Betalingssystemenregels SET Waarde = ? WHERE Nummer = ? AND Volgorde = 4"),
                    {normal, nummer});
    }
  }

  // All three members are references and nothing is copied, so the arguments must outlive the
  // seeder. UpdatePaymentSystems uses it as a temporary within one statement, which satisfies
  // that.
  TDbConnection& db_;
  const rSystem& s_;
  const std::function<void()>& duplicateKey_;
};

}  // namespace

// The choices of MultiSafepay's Gateway parameter, one code per line. The definition's default
// "IDEAL" has to remain one of them.
QString MultiSafepayGateways() {
  return Lines({"AFTERPAY",   "ALIPAY",     "AMEX",       "APPLEPAY",   "BANKTRANS",  "BELFIUS",    "BNPL_INST",
                "BNPL_OB",    "CBC",        "CREDITCARD", "DBRTP",      "DIRDEB",     "DIRECTBANK", "DOTPAY",
                "EINVOICE",   "EPS",        "GIROPAY",    "GOOGLEPAY",  "IDEAL",      "IDEALQR",    "IN3",
                "KLARNA",     "KBC",        "MAESTRO",    "MASTERCARD", "MISTERCASH", "PAYAFTER",   "PAYPAL",
                "SANTANDER",  "TRUSTLY",    "TRUSTPAY",   "VISA",       "WECHAT",     "BABYCAD",    "BEAUTYWELL",
                "BLOEMENCAD", "BOEKENBON",  "DEGROTESPL", "EDENCOM",    "EDENCO",     "EDENRES",    "EDENSPORTS",
                "FASHIONCHQ", "FASHIONGFT", "FIETSENBON", "GOOD4FUN",   "GEZONDHEID", "NATNLBIOSC", "NATNLETUIN",
                "PARFUMCADE", "SPORTENFIT", "VRGIFTCARD", "VVVGIFTCRD", "WEBSHOPGFT", "WIJNCADEAU", "YOURGIFT"});
}

// One entry per definition, in the order of Definitions(). The list comes from the program alone,
// not from what a database holds.
QStringList PaymentSystemGroups() {
  QStringList groups;
  for (const rSystem& s : AllDefinitions())
    groups << s.group;
  return groups;
}

// Goes through all definitions at each call, whether or not they changed. An exception ends the
// whole call: the systems before it have been committed, the current one has not, and the rest are
// not tried.
void UpdatePaymentSystems(TDbConnection& db, const std::function<void()>& duplicateKey) {
  for (const rSystem& s : AllDefinitions()) {
    // Each definition takes effect as a whole.
    TDbTransaction transaction(db);
    // A reported duplicate key does not end Run(), so the definition is still committed with its
    // other changes.
    TSeeder(db, s, duplicateKey).Run();
    transaction.Commit();
  }
}

}  // namespace brevanto
