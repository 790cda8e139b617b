#pragma once
// Every folder the program reads or writes, by one getter each ("Geef...Map"):
// the program's own folders, the installation's data folders, the open
// administration's folder with its subfolders, the local tree in which the
// web shop is generated, and a few file names that follow from that layout.
// No other code joins folder names itself.
//
// Paths are absolute, with "/" and without a trailing "/" unless the getter
// says so. Most getters make sure their folder exists, with its parents:
//  - always: on every call;
//  - cached: while the folder cache is off on every call, while it is on once
//    per folder until the cache is switched on again (the publication asks for
//    the same folders thousands of times);
//  - the others never create anything.
// Nothing is created, and the administration's getters give an empty text,
// while no administration is open. A folder that cannot be made is not
// reported: the caller's file operation fails in its own way.
//
// The places of the installation (see platform/paths/U_Locations.h): the base
// data folder is the public documents folder, or on a hosted desktop (the
// per-workstation switch "CloudMode") the user's own data folder; the program
// data folder is the machine-wide folder.

#include <QString>

namespace brevanto {

// --- the folder cache ------------------------------------------------------------
// On: every cached folder is made once more at its next call, except those of
// GeefMapPublishzip, GeefPublishMapImagesArticleOptions, GeefOudeParadoxMap,
// GeefMapPicturesPosPromo, GeefAdminVertalingenMap, GeefMapPicturesPayment
// and GeefMapPicturesDelivery, which keep what an earlier call of the run
// made; the administration's temporary folder and the framework version are
// computed again.
void MapCacheAanzetten();
void MapCacheUitzetten();
bool MapCacheAan();

// --- the installation --------------------------------------------------------------
QString GeefBasisGegevensMap();
// The system's temporary folder for this user (mode 0700), or on a hosted
// desktop the base data folder's "br7/temp".
QString GeefTempMap();
QString GeefProgrammaDataMap();
QString GeefStandaardAdminsMap();
QString GeefHistorieMap();
QString GeefHistorieTempMap();
// The root of the administration's publication tree.
QString GeefMapGepubliceerd();
// The administration's temporary folder of this opening.
QString GeefAdminTempMap();
// Holds the session's temporary folder for this process (made by
// GeefAdminTempMap), so that a later run can tell it from a killed run's.
void SessieMapVasthouden(const QString& map);
// Removes the temporary folders of earlier sessions of the open
// administration whose run was killed; returns how many went.
int VerlatenSessieMappenOpruimen();
QString GeefProgrammaDocumentenMap();
QString GeefProgrammaWebshopMap();
QString GeefMapScriptsCoreBundle();
// The web-server files of the shop's engine generation (numbered setting
// WShop_Engine_TVLVersion); never cached, so it follows the setting at once.
QString GeefWebserverEngineMap();
QString GeefProgrammaVertalingenMap();
QString GeefProgrammaTransMap();
QString GeefVlaggenGrootMap();
QString GeefVlaggenKleinMap();
QString GeefGoogleTaxonomieMap();

// --- the open administration -------------------------------------------------------
QString GeefDatabaseMap();
QString GeefDatabaseTempMap();
// Per logged-in employee.
QString GeefWebbrowserDataMap();
QString GeefOudeParadoxMap();
// "documents", with the interface language's folder when asked.
QString GeefAdminDocumentenMap(bool metTaal);
QString GeefAdminVertalingenMap();
QString GeefMapPicturesArticlesZoom(bool inPrullenbak = false);
QString GeefMapPicturesArticlesBig(bool inPrullenbak = false);
QString GeefMapPicturesArticlesSmall(bool inPrullenbak = false);
QString GeefMapPicturesArticlesMini(bool inPrullenbak = false);
QString GeefMapPicturesArticlesLightboxBig(bool inPrullenbak = false);
QString GeefMapPicturesArticlesLightboxSmall(bool inPrullenbak = false);
QString GeefMapPicturesArticlesOptions(bool inPrullenbak = false);
QString GeefMapPicturesContentBanner();
QString GeefMapPicturesPosPromo();
QString GeefMapPicturesCatalogbloks();
QString GeefMapPicturesGroups();
QString GeefMapPicturesPayment();
QString GeefMapPicturesDelivery();
QString GeefMapPicturesStock();
QString GeefMapPicturesAttributes();
QString GeefMapPicturesPicturebiblio();
QString GeefMapPicturesSlider();
QString GeefMapPicturesHighlightblocks();
QString GeefMapPicturesPaymentbanner();
QString GeefMapPicturesShipmentbanner();
QString GeefMapTexts();
QString GeefMapTextsNotes();
QString GeefMapMailtemplates();
QString GeefMapMailtemplatesCustomer();
QString GeefMapMailtemplatesContact();
QString GeefMapMailtemplatesSupplier();
QString GeefMapEmailtemplates();
QString GeefMapLabelsCustomers();
QString GeefMapLabelsArticles();
QString GeefMapLabelsDymo();
QString GeefMapLabelsOrderpicking();
QString GeefMapLabelsLocations();
QString GeefMapLabelsEmployees();
// A file name (nothing is created).
QString GeefLabelBestandSalesstatuses();
QString GeefMapExtradocs();
QString GeefMapAutoactiondocs();
QString GeefMapArticlespreadsheets();
QString GeefMapExportdefsFeeds();
QString GeefMapExportdefsArticles();
QString GeefMapOrdersXml();
QString GeefMapOrdersXmlBis();
QString GeefMapOrdersSecuredocs();
QString GeefMapLibrary();
QString GeefMapUpload();
// A shop is a multishop's number as text, empty for the base shop.
QString GeefMapLayout6(const QString& shop, bool maken);
QString GeefMapLayoutPreviewImage6(const QString& shop);
QString GeefMapPreviewbase();
QString GeefMapPreviewPublish();
QString GeefMapPreviewDataArticles();  // ends in "/"
QString GeefMapCalcform(const QString& shop);
// Kind 1 extra pages, 2 article groups, 3 welcome text, any other articles.
QString GeefMediablokkenMap(int soort);
// The media blocks of one item, with up to two subfolders. The part below the
// administration folder is in lower case.
QString GeefMediablokMap(int soort, const QString& item, const QString& submap1, const QString& submap2, bool maken);

// --- the publication tree (below GeefMapGepubliceerd) ---------------------------------
QString GeefMapPublish();
QString GeefMapPublishzip();
QString GeefMapWebserver();
QString GeefPublishMapImages();
QString GeefPublishMapImages2();  // ends in "/"
QString GeefPublishMapImagesPayment();
QString GeefPublishMapImagesShipment();
QString GeefPublishMapImagesCountdown();
QString GeefPublishMapImagesPayment2();   // ends in "/"
QString GeefPublishMapImagesShipment2();  // ends in "/"
QString GeefPublishMapImagesArticleOptions();
QString GeefPublishMapImagesGroupBanner();
QString GeefPublishMapImagesGroupSmall();
QString GeefPublishMapImagesHighlightblocks();  // ends in "/"
QString GeefPublishMapImagesBiblio();
QString GeefPublishMapDataUsers();                // ends in "/"
QString GeefPublishMapDataArticles();             // ends in "/"
QString GeefPublishMapDataArticlesImagesZoom();   // ends in "/"
QString GeefPublishMapDataArticlesImagesBig();    // ends in "/"
QString GeefPublishMapDataArticlesImagesSmall();  // ends in "/"
QString GeefPublishMapDataArticlesImagesMini();   // ends in "/"
QString GeefPublishMapDataArticlesImagesStock();  // ends in "/"
QString GeefPublishMapDataArticlesImagesLightboxSmall();
QString GeefPublishMapDataArticlesImagesLightboxBig();
QString GeefPublishMapDataArticlesReviews();
QString GeefPublishMapDataMediablocks();         // ends in "/"
QString GeefPublishMapDataMediablocksBanners();  // ends in "/"
QString GeefPublishMapBrconfig();
QString GeefPublishMapBrconfig2();
QString GeefPublishMapBrconfigSliderImages();  // ends in "/"
QString GeefPublishMapDataSecure();
QString GeefPublishMapDataBulkmeals();       // ends in "/"
QString GeefPublishMapDataNewsletter();      // ends in "/"
QString GeefPublishMapDataStock();           // ends in "/"
QString GeefPublishMapDataTechnicalStock();  // ends in "/"
QString GeefPublishMapDataNews();
QString GeefPublishMapDataOrdersRegistred();         // ends in "/"
QString GeefPublishMapDataOrdersRegistredHistory();  // ends in "/"
QString GeefPublishMapDataOrdersUnregistred();       // ends in "/"
QString GeefPublishMapDataOrdersModifications();     // ends in "/"
QString GeefPublishMapDataPostedreviews();           // ends in "/"
QString GeefPublishMapDataDiscounts();               // ends in "/"
QString GeefPublishMapDataExtrapages();              // ends in "/"
QString GeefPublishMapDataFeeds();                   // ends in "/"
QString GeefPublishMapLanguage();                    // ends in "/"
QString GeefPublishMapLanguageOverride();            // ends in "/"
QString GeefPublishMapVarJwt();
QString GeefPublishzipMapUnzip();
QString GeefPublishzipMapPubUnzip();

// --- names that follow from the layout ----------------------------------------------
// The folder's last part, cut before its first "."; empty for an empty text.
QString GeefAdminNaamUitMap(const QString& map);
// The same for the open administration; empty while none is open.
QString GeefHuidigeAdminNaam();
// The language folder of the interface language ("nl" for unknown codes).
QString GeefTaalMapCode();
// "language/default/messages+intl-icu.<code>.xlf", relative.
QString GeefVertaalbestandNaam(const QString& taalcode);
QString GeefWebOrderXmlBestand(const QString& ordernummer);
QString GeefWebOrderJsonBestand(const QString& ordernummer);
// The ".xml" file in "orders/xml" when it exists, else the one in
// "orders/xml-bis".
QString GeefWebOrderXmlBestandOfBis(const QString& ordernummer);

}  // namespace brevanto
