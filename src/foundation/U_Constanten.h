#pragma once
// The vocabularies that several parts of the program share: document kinds,
// print destinations, sales channels, publication and media-block kinds, HTTP
// options and the like, with the Dutch display names that belong to them.
//
// Every enumeration counts from 0 in the order given and fits in one byte.
// Several ordinals are stored in database columns or settings (noted at the
// type): there the member order is a file format and must never change.
//
// Display names are Dutch words that double as keys of the translation
// dictionary: translate an entry before showing it. The tables live in the
// .cpp so that including this header stays cheap; do not read them from a
// static initialiser of another file.

#include <QChar>
#include <QList>
#include <QString>

#include <array>
#include <cstdint>
#include "foundation/U_Currency.h"
#include "platform/print/U_LabelSoort.h"

namespace brevanto {

// ---- enumerations shared by several subsystems ------------------------------

// The twelve documents a sales handling can produce (names: VerkoopdocumentNamen).
enum TVerkoopdocumentType : std::uint8_t {
  otPrijsofferte,
  otOrderbevestiging,
  otPicklijst,
  otGroupedPicklist,
  otArticleGroupedPicklist,
  otAfleveringsbon,
  otFactuur,
  otCopieFactuur,
  otFactuurHerinnering,
  otKassabon,
  otKassaFactuur,
  otExtraDocument
};

// The purchase documents (names: InkoopdocumentNamen).
enum TInkoopdocumentType : std::uint8_t { itPrijsofferte, itOrderbevestiging, itLijstVanBestelling };

// What happens to a produced document.
enum TAfdrukType : std::uint8_t {
  atAfdrukken,                                // print
  atAfdrukvoorbeeld,                          // preview
  atVerzendViaEMail,                          // mail
  atVerzendViaEMailEnAfdrukken,               // mail and print
  atNietAfdrukken,                            // produce only
  atVerzendViaEMailIncContactPers,            // mail to the contact person
  atVerzendViaEMailIncContactPersEnAfdrukken  // the same, and print
};

// The channel of a sales handling; stored in Verkoophandelingen.saleschannel.
enum tSalesChannelType : std::uint8_t { sctNone, sctManual, sctPOS, sctECom, sctAffiliate };

// The kind of an article; stored in Artikels.articletype.
enum tArticleTypes : std::uint8_t { atStandard, atPerishable, atSubscription, atOptionvariant, atSpreadsheet };

// What a publication run publishes; the members ending in "Auto" are the
// unattended runs of the automatic tasks.
enum tPublicatieTypes : std::uint8_t {
  ptNone,
  ptRaamwerkTeksten,
  ptExtraPaginas,
  ptArtikelenSelectie,
  ptKlanten,
  ptVoorraad,
  ptFullAuto,
  ptTemplate,
  ptArtikelenNieuwGewijEnVoorraad,
  ptKlantenAuto,
  ptKortingenAuto,
  ptVoorraadAuto,
  ptArtikelenNieuwGewijAuto,
  ptTechnischeVoorraadAuto
};

// The 44 kinds of a media block.
enum tBlockType : std::uint8_t {
  btNone,
  btText,
  btImage,
  btHTML,
  btFlash,
  btWMV,
  btMP3,
  btWidget,
  btDisqusblog,
  btBlockslayout,
  btPredefined_catalog,
  btPredefined_content,
  btPredefined_login,
  btPredefined_myaccount,
  btPredefined_newsletter,
  btPredefined_search,
  btPredefined_cart,
  btPredefined_filters,
  btHyperlinkExterneLink,
  btMenutext,
  btHyperlinkArticleLink,
  btHyperlinkArticlegroupLink,
  btHyperlinkArticlegroupviewLink,
  btHyperlinkLoginpageLink,
  btHyperlinkSearchpageLink,
  btHyperlinkOrderhistorypageLink,
  btHyperlinkRegistrationpageLink,
  btHyperlinkHomepageLink,
  btHyperlinkContentpagesviewLink,
  btHyperlinkContentpageLink,
  btHyperlinkCartLink,
  btHyperlinkCartpopupLink,
  btSpotlightPromoarticles,
  btSpotlightAttentionarticles,
  btLanguageselection,
  btSocial,
  btYouTube,
  btAfbeeldingenslider,
  btHighlightblocks,
  btCatalogWidget,
  btFilterWidget,
  btTagsWidget,
  btContactWidget,
  btCountDown
};

// Where a media block stands.
enum tMediaBlockType : std::uint8_t { mbtStandaard, mbtZijmenu, mbtTopmenu, mbtContent, mbtHomepagina, mbtVoetmenu };

// What a media block is linked to.
enum tMediaBlocksKoppelingsType : std::uint8_t { mbktArticles, mbktExtrapages, mbktArticlegroups, mbktWelcomeText };

// The state of a return; stored in verkoopretouren.status (0: not yet handled).
enum tVerkoopretourenStatus : std::uint8_t {
  vrsNone,
  vrsAccepted,
  vrsRejected,
  vrsRepaired,
  vrsKeeps,
  vrsExchanged,
  vrsCancelled
};

// The mode of the article picker.
enum tArtikelSelecteremDialoogTypes : std::uint8_t { asdtInkoop, asdtVerkoop, asdtEmpty };

enum tHTTPRequestMethod : std::uint8_t { hrmPost, hrmPut, hrmGet };

// How the shared HTTP request routine authorises a request.
enum tHTTPRequestAuthViaCustomHeader : std::uint8_t {
  hravchNo,          // the client's own basic authentication
  hravchColonAlt,    // header "Authorization: Basic" with Base64 of user ":" password
  hravchNoColonAlt,  // header "Authorization" with "Basic " and that Base64 text
  hravchBearer       // header "Authorization" with "Bearer " and the password as token
};

// The kind of a desktop notification raised by background work.
enum tWindowsNotificationKind : std::uint8_t { wnkMessage, wnkWarning, wnkOnlyLoggingInBackground };

// The occasion of a database backup, each kept in its own generations.
enum tElevateDBBackupTypes : std::uint8_t { edbtStandaad, edbtUpdate, edbtDBCheck, edbtRestoreDBBackup };

// Which table's publication marks are set.
enum tSetPublicatieStatusType : std::uint8_t {
  spstArtikelen,
  spstArtikelgroepen,
  spstCategorieen,
  spstSubcategorieen,
  spstExtrapaginas
};

// Which address of a relation a new address record is added as.
enum tAddressAppendType : std::uint8_t { aatAutomatic, aatInvoice, aatDelivery };

// A three-valued flag.
enum tTrueFalseUndefined : std::uint8_t { tfuTrue, tfuFalse, tfuUndefined };

// ---- enumerations with one user ---------------------------------------------

enum TCustomerMailType : std::uint8_t { ketStandard, ketInvoice, ketNone };
enum tMailSjablonen : std::uint8_t { msKlanten, msContactpersonen, msLeveranciers };
enum TVoorraadWergaveType : std::uint8_t { vwtExact, vwtIndicatief };
enum TVoorraadIndicatieveWergaveType : std::uint8_t { viwtTekstueel, viwtAfbeelding, viwtHTMLcode };
enum tWebwinkelInlogType : std::uint8_t { witGeenInlog, witKlantenKunnenInloggen, witKlantenMoetenInloggen };
enum tPublicatieOfVoorbeeld : std::uint8_t { povPublicatie, povVoorbeeld };
enum tCheckTemplateOnderdeel : std::uint8_t {
  ctoSlideshow4,
  ctoTopmenuOnly0,
  ctoVariantenVast,
  ctoCompactCheckOutVast,
  ctoWeergaveBestelstappenVast,
  ctoRasterweergaveVast,
  ctoDetailpagePosImageVast,
  ctoZijmenuNietOpHomepaginaVast,
  ctoZijmenuPositieVast,
  ctoZijmenuPositieLinksVast,
  ctoZijmenuPositieRechtsVast,
  ctoZijmenuPositieGeenVast,
  ctoTopmenuVast,
  ctoWinkelwagenInZijmenuUit,
  ctoVrijemenusUit,
  ctoHighlightblocksUit,
  ctoCaptchacodeUit,
  ctoResponsive
};
enum tTVLversie : std::uint8_t { evNone, ev8, ev10 };
enum tTemplateTVLInstellingenOverzetten : std::uint8_t { teioFull, teioMenus, teioHomepage };
enum tConflictInSSLeay32DLLAanroepType : std::uint8_t { cisdatSecureMailen, cisdatSfftpLib };
enum tZetInKassaWachtrij : std::uint8_t { zikwBasic, zikwCurrentInOldOut, zikwUserCurrentInOldOut };
// Card-payment link of the till; setting POS_PIN_Connection.
enum tPINtype : std::uint8_t { pintNone, pintSepayWeb };
enum tAPIKoppelingMetExterneERP : std::uint8_t {
  akmeeVarnestoArticles,
  akmeeVarnestoArticlesAuto,
  akmeeVarnestoOrders,
  akmeeVarnestoOrdersAuto
};
enum tBRGender : std::uint8_t { brgMale, brgFemale, brgUnspecified };

// ---- records ----------------------------------------------------------------

// One option chosen on a sale line; written one row per element into table
// verkoopopties (label, value, prijs, stuksprijs, eenmaligemeerprijs,
// optieregels, optieregelnr, externalid).
struct rVerkoopopties {
  QString vLabel;
  QString vValue;
  Currency vPrijs;
  Currency vStuksprijs;
  Currency vEenmaligemeerprijs;
  std::int32_t vOptieregels = 0;
  std::int32_t vOptieregelnr = 0;
  QString vExternalid;
};

// A VAT rate with the number of its record.
struct rVatBagOpties {
  double percentage = 0;
  std::int32_t id = 0;
};

// An address kind and its code letter.
struct rAdresType {
  QString Omschrijving;
  QChar Code;
};

using tStringArray = QList<QString>;

// ---- constant tables (read-only; each entry's index is its number) ----------

// Payment-provider status codes (Verkoophandelingen.paymentstatuscode) and
// their names at the same index. Entry 0 is -1: look a stored code up by value.
extern const std::array<int, 12> PaymentStatusCodes;
extern const std::array<QString, 12> PaymentStatusNamen;

// One per TVerkoopdocumentType / TInkoopdocumentType member.
extern const std::array<QString, 12> VerkoopdocumentNamen;
extern const std::array<QString, 3> InkoopdocumentNamen;

// The action of an automatic task, stored as its index in Autoactions.Actie.
extern const std::array<QString, 18> AutoTaakNamen;

extern const std::array<QString, 3> StatusTypeNamen;
extern const std::array<QString, 10> StatusActieNamen;
extern const std::array<QString, 2> OptieTypeNamen;
extern const std::array<QString, 7> AdministratieveArtikelNamen;
extern const std::array<rAdresType, 4> AdresTypes;

// EU member states (ISO 3166-1 alpha-2, upper case; Greece as "GR") and their
// standard and reduced VAT rates in percent, three parallel tables.
extern const std::array<QString, 27> EULandcodes;
extern const std::array<double, 27> EUBTWHoogTarieven;
extern const std::array<double, 27> EUBTWLaagTarieven;

// Lower-case language and language-region codes offered for a shop language.
extern const std::array<QString, 50> TaalRegioCodes;

// Alphabetic ISO 4217 currency codes in alphabetical order.
extern const std::array<QString, 180> ValutaCodes;

// Feed fields with their labels, and the translatable subset.
extern const std::array<QString, 40> FeedVelden;
extern const std::array<QString, 40> FeedVeldLabels;
extern const std::array<QString, 10> FeedVertaalbareVelden;
extern const std::array<QString, 10> FeedVertaalbareVeldLabels;

}  // namespace brevanto
