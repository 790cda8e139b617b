/*
 * Checks the functions that return the program's folder paths, and whether a call also creates the
 * folder it names. The getters take their input from shared state: the central module's
 * administration folder, name and stamp, the current language, the logged-in employee number, the
 * settings and an environment variable. The fixture sets most of that up inside a temporary
 * folder, and the tests then compare the exact text returned with the state of the file system. A
 * process-wide cache decides whether a getter creates its folder again, so each test starts with
 * it off and switches it on where needed. Several tests depend on the order of their calls,
 * because creating a deep folder also creates its parents.
 */
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <functional>

#include "data/administrations/U_Inlogstatus.h"
#include "data/settings/U_Instellingen.h"
#include "data/administrations/U_Mappen.h"
#include "foundation/U_Internationaliseer.h"
#include "foundation/U_System.h"
#include "platform/paths/U_Locations.h"
#include "shell/services/U_CentralModule.h"
#include "support/U_TestEnvironment.h"

using namespace brevanto;

namespace {

// The getter is stored uncalled, so one table can run twice: first with an administration open and
// again after it is closed. std::function lets plain functions and lambdas that fill in arguments
// share the same column.
struct rGetter {
  const char* naam;
  std::function<QString()> getter;
  const char* relatief;  // below the administration folder
  // The expected answer of IsMap after the call. False means that no directory stands at the path,
  // which also suits a getter that names a file, such as the one for salesstatuses.lbl.
  bool gemaakt;
};

// Most getters have no parameter for the administration, so the tests steer them by changing
// module_ and the global variables between calls.
class Mappen : public test::TTempFolderTest {
 protected:
  // The base class goes first because Path() is used from here on. A failed ASSERT in SetUp makes
  // the test framework skip the test body, but TearDown still runs.
  void SetUp() override {
    TTempFolderTest::SetUp();
    // A program folder of this test's own: what other tests of the process
    // installed or made there says nothing about what these getters make.
    programma_ = qgetenv("BREVANTO_PROGRAM_DIR");
    // The folder starts empty. The rows that expect a program folder not to be created would fail
    // if an earlier run had left one there.
    ASSERT_TRUE(QDir().mkpath(Path("program")));
    // The environment holds bytes, so the path is converted with the encoding that Qt uses for
    // file names.
    qputenv("BREVANTO_PROGRAM_DIR", QFile::encodeName(Path("program")));
    // The cache's marks outlive a test. With the cache on, a mark left by an earlier test could
    // keep a getter from creating its folder here.
    MapCacheUitzetten();
    // The dot is deliberate test data: paths inside the administration keep "Winkel.2024", while
    // the published and temporary trees use only the name before the dot, "Winkel".
    admin_ = Path("Winkel.2024");
    ASSERT_TRUE(QDir().mkpath(admin_));
    module_.SetAdminFolder(admin_);
    // This has to follow SetAdminFolder, because the name is derived from the folder that is set
    // there.
    module_.AdministratieNaam = GeefHuidigeAdminNaam();
    module_.AdministratieTempStamp = QStringLiteral("STAMP1");
    // Language "N" gives the folder code "nl", which is why the tables below expect paths such as
    // documents/nl/mailtemplates.
    HuidigeTaal = QStringLiteral("N");
  }
  // The cache, the login state, the language and the environment belong to the process and not to
  // the fixture object, so they are reset here for the tests that follow.
  void TearDown() override {
    MapCacheUitzetten();
    InlogstatusWissen();
    HuidigeTaal.clear();
    qputenv("BREVANTO_PROGRAM_DIR", programma_);
  }
  // False for a missing path as well as for a plain file. A trailing slash in the path does no
  // harm, which matters for the getters that return one.
  static bool IsMap(const QString& pad) { return QFileInfo(pad).isDir(); }

  // Full path without a trailing slash; the expected texts add their own.
  QString admin_;
  // The value of the variable before SetUp replaced it, kept as raw bytes so that it goes back
  // unconverted.
  QByteArray programma_;
  TCentralModule module_;
};

}  // namespace

// These paths hang below the public documents, machine, temporary and program folders instead of
// the administration folder. Only the published folder uses the administration, through its short
// name.
TEST_F(Mappen, TheInstallationsFolders) {
  const QString basis = locations::PublicDocumentsFolder();
  EXPECT_EQ(GeefBasisGegevensMap(), basis);
  EXPECT_EQ(GeefProgrammaDataMap(), locations::MachineFolder());
  EXPECT_EQ(GeefTempMap(), GetTempFolder());
  // Unlike rGetter this holds the whole expected path, because the rows have different roots.
  struct rCase {
    std::function<QString()> getter;
    QString pad;
    bool gemaakt;
  };
  const QString programma = locations::ProgramFolder();
  // The order of the rows matters. The documents, webshop and trans getters that create nothing
  // come before the rows that create something below them: the webserver row makes documents and
  // webshop as parents, and the flags rows make trans. Moved down, the rows expecting false would
  // fail.
  const QList<rCase> cases = {
      {GeefStandaardAdminsMap, basis + "/br7/admins", true},
      {GeefHistorieMap, basis + "/history", true},
      {GeefHistorieTempMap, basis + "/history/temp_files", true},
      {GeefMapGepubliceerd, basis + "/tvl/published/Winkel", true},
      {GeefProgrammaDocumentenMap, programma + "/documents", false},
      {GeefProgrammaWebshopMap, programma + "/documents/webshop", false},
      {GeefMapScriptsCoreBundle, programma + "/documents/webshop/scriptstvl/framework/src/Brevanto/CoreBundle", false},
      {GeefWebserverEngineMap, programma + "/documents/webshop/webservertvl", true},
      {GeefProgrammaTransMap, programma + "/trans", false},
      {GeefVlaggenGrootMap, programma + "/trans/flags/big", true},
      {GeefVlaggenKleinMap, programma + "/trans/flags/small", true},
      {GeefGoogleTaxonomieMap, programma + "/trans/google-taxonomy", true},
      {GeefProgrammaVertalingenMap, programma + "/trans", true},
  };
  // Each getter is called and checked before the next one runs, so a row sees only the folders
  // made by SetUp and by the rows above it.
  for (const rCase& c : cases) {
    const QString pad = c.getter();
    EXPECT_EQ(pad, c.pad);
    EXPECT_EQ(IsMap(pad), c.gemaakt) << pad.toStdString();
  }
}

// The setting takes effect on the next call, in both directions and without a restart: the base
// folder moves to the user's own folder and back again within this one test.
TEST_F(Mappen, CloudModeGivesEachUserHisOwnDataAndTemporaryFolders) {
  ASSERT_TRUE(LokaleInstellingOpslaan(QStringLiteral("CloudMode"), QStringLiteral("TRUE")));
  const QString eigen = locations::UserDataFolder();
  EXPECT_EQ(GeefBasisGegevensMap(), eigen);
  EXPECT_EQ(GeefTempMap(), eigen + QStringLiteral("/br7/temp"));
  EXPECT_TRUE(IsMap(eigen + QStringLiteral("/br7/temp")));
  // The mask 0x0077 covers the group bits (0x0070) and the bits for others (0x0007) of Qt's
  // permission flags. An empty result means that only the owner has access.
  EXPECT_EQ(QFile::permissions(GeefTempMap()) & 0x0077, QFileDevice::Permissions()) << "private to the user";
  EXPECT_EQ(GeefStandaardAdminsMap(), eigen + QStringLiteral("/br7/admins"));
  // An empty value ends cloud mode. The fixture's TearDown does not touch this setting, so the
  // test puts it back itself.
  ASSERT_TRUE(LokaleInstellingOpslaan(QStringLiteral("CloudMode"), QString()));
  EXPECT_EQ(GeefBasisGegevensMap(), locations::PublicDocumentsFolder());
}

TEST_F(Mappen, EveryFolderOfTheAdministration) {
  // The number becomes the last part of the browser data path: webbrowser/userdatafolder/7.
  LoggedInEmployeeNumber = 7;
  // Here too the order counts: both rows for the documents folder expect that nothing is created,
  // and must stay above the mail template and label rows, which create documents and documents/nl
  // as parents. An empty shop number gives the administration's own folder, such as layout6, while
  // "3" gives multishop/layout6/3. In the media block rows, kinds 1 to 3 have their own folder and
  // kind 9 ends up in mediablocks/articles.
  const QList<rGetter> getters = {
      {"GeefDatabaseMap", GeefDatabaseMap, "db", true},
      {"GeefDatabaseTempMap", GeefDatabaseTempMap, "db/temp", true},
      {"GeefWebbrowserDataMap", GeefWebbrowserDataMap, "webbrowser/userdatafolder/7", true},
      {"GeefOudeParadoxMap", GeefOudeParadoxMap, "db_old_paradox", true},
      {"GeefAdminDocumentenMap(false)", [] { return GeefAdminDocumentenMap(false); }, "documents", false},
      {"GeefAdminDocumentenMap(true)", [] { return GeefAdminDocumentenMap(true); }, "documents/nl", false},
      {"GeefAdminVertalingenMap", GeefAdminVertalingenMap, "trans", true},
      {"Zoom", [] { return GeefMapPicturesArticlesZoom(); }, "pictures/articles/zoom", true},
      {"Big", [] { return GeefMapPicturesArticlesBig(); }, "pictures/articles/big", true},
      {"Small", [] { return GeefMapPicturesArticlesSmall(); }, "pictures/articles/small", true},
      {"Mini trash", [] { return GeefMapPicturesArticlesMini(true); }, "trash/pictures/articles/mini", true},
      {"LightboxBig", [] { return GeefMapPicturesArticlesLightboxBig(); }, "pictures/articles/lightbox/big", true},
      {"LightboxSmall", [] { return GeefMapPicturesArticlesLightboxSmall(); }, "pictures/articles/lightbox/small",
       true},
      {"Options", [] { return GeefMapPicturesArticlesOptions(); }, "pictures/articles/options", true},
      {"ContentBanner", GeefMapPicturesContentBanner, "pictures/content/banner", true},
      {"PosPromo", GeefMapPicturesPosPromo, "pictures/pos/promo", true},
      {"Catalogbloks", GeefMapPicturesCatalogbloks, "pictures/catalogbloks", true},
      {"Groups", GeefMapPicturesGroups, "pictures/groups", true},
      {"Payment", GeefMapPicturesPayment, "pictures/payment", true},
      {"Delivery", GeefMapPicturesDelivery, "pictures/delivery", true},
      {"Stock", GeefMapPicturesStock, "pictures/stock", true},
      {"Attributes", GeefMapPicturesAttributes, "pictures/attributes", true},
      {"Picturebiblio", GeefMapPicturesPicturebiblio, "pictures/picturebiblio", true},
      {"Slider", GeefMapPicturesSlider, "pictures/slider", true},
      {"Highlightblocks", GeefMapPicturesHighlightblocks, "pictures/highlightblocks", true},
      {"Paymentbanner", GeefMapPicturesPaymentbanner, "pictures/paymentbanner", true},
      {"Shipmentbanner", GeefMapPicturesShipmentbanner, "pictures/shipmentbanner", true},
      {"Texts", GeefMapTexts, "texts", true},
      {"TextsNotes", GeefMapTextsNotes, "texts/notes", true},
      {"Mailtemplates", GeefMapMailtemplates, "documents/nl/mailtemplates", true},
      {"MailtemplatesCustomer", GeefMapMailtemplatesCustomer, "documents/nl/mailtemplates/customer", true},
      {"MailtemplatesContact", GeefMapMailtemplatesContact, "documents/nl/mailtemplates/contact", true},
      {"MailtemplatesSupplier", GeefMapMailtemplatesSupplier, "documents/nl/mailtemplates/supplier", true},
      {"Emailtemplates", GeefMapEmailtemplates, "documents/nl/emailtemplates", true},
      {"LabelsCustomers", GeefMapLabelsCustomers, "documents/labels/customers", true},
      {"LabelsArticles", GeefMapLabelsArticles, "documents/labels/articles", true},
      {"LabelsDymo", GeefMapLabelsDymo, "documents/labels/dymo", true},
      {"LabelsOrderpicking", GeefMapLabelsOrderpicking, "documents/labels/orderpicking", true},
      {"LabelsLocations", GeefMapLabelsLocations, "documents/labels/locations", true},
      {"LabelsEmployees", GeefMapLabelsEmployees, "documents/labels/employees", true},
      {"LabelBestandSalesstatuses", GeefLabelBestandSalesstatuses, "documents/labels/salesstatuses/salesstatuses.lbl",
       false},
      {"Extradocs", GeefMapExtradocs, "documents/extradocs", true},
      {"Autoactiondocs", GeefMapAutoactiondocs, "documents/autoactiondocs", true},
      {"Articlespreadsheets", GeefMapArticlespreadsheets, "documents/articlespreadsheets", true},
      {"ExportdefsFeeds", GeefMapExportdefsFeeds, "documents/exportdefs/feeds", true},
      {"ExportdefsArticles", GeefMapExportdefsArticles, "documents/exportdefs/articles", true},
      {"OrdersXml", GeefMapOrdersXml, "orders/xml", true},
      {"OrdersXmlBis", GeefMapOrdersXmlBis, "orders/xml-bis", true},
      {"OrdersSecuredocs", GeefMapOrdersSecuredocs, "orders/securedocs", true},
      {"Library", GeefMapLibrary, "library", true},
      {"Upload", GeefMapUpload, "upload", true},
      {"Layout6", [] { return GeefMapLayout6(QString(), false); }, "layout6", false},
      {"Layout6 shop", [] { return GeefMapLayout6(QStringLiteral("3"), true); }, "multishop/layout6/3", true},
      {"LayoutPreviewImage6", [] { return GeefMapLayoutPreviewImage6(QString()); }, "layoutpreviewimage6", true},
      {"LayoutPreviewImage6 shop", [] { return GeefMapLayoutPreviewImage6(QStringLiteral("2")); },
       "multishop/layoutpreviewimage6/2", true},
      {"Previewbase", GeefMapPreviewbase, "previewbase", true},
      {"PreviewPublish", GeefMapPreviewPublish, "previewbase/publish", true},
      {"PreviewDataArticles", GeefMapPreviewDataArticles, "previewbase/publish/data/articles/", true},
      {"Calcform", [] { return GeefMapCalcform(QString()); }, "theme/calcform", true},
      {"Calcform shop", [] { return GeefMapCalcform(QStringLiteral("4")); }, "multishop/theme/4/calcform", true},
      {"Mediablokken 1", [] { return GeefMediablokkenMap(1); }, "mediablocks/extrapages", false},
      {"Mediablokken 2", [] { return GeefMediablokkenMap(2); }, "mediablocks/articlegroups/level", false},
      {"Mediablokken 3", [] { return GeefMediablokkenMap(3); }, "mediablocks/welcometext", false},
      {"Mediablokken 9", [] { return GeefMediablokkenMap(9); }, "mediablocks/articles", false},
  };
  for (const rGetter& g : getters) {
    const QString pad = g.getter();
    // The text must match exactly, including the closing slash that PreviewDataArticles returns.
    // For "db/temp" the expected path is admin_ followed by /db/temp.
    EXPECT_EQ(pad, admin_ + QLatin1Char('/') + QLatin1String(g.relatief)) << g.naam;
    EXPECT_EQ(IsMap(pad), g.gemaakt) << g.naam;
  }

  // With no administration open they name nothing and make nothing.
  module_.SetAdminFolder(QString());
  // The name is cleared along with the folder, since the published and temporary trees are built
  // from the name.
  module_.AdministratieNaam.clear();
  // With the folder gone, the last check of this test can show whether any getter called from here
  // on has created it again.
  ASSERT_TRUE(QDir(admin_).removeRecursively());
  for (const rGetter& g : getters)
    EXPECT_EQ(g.getter(), QString()) << g.naam;
  // The published, publish, feeds and temporary folders lie outside the administration folder and
  // are therefore not in the table. Without a name they must be empty too, instead of pointing at
  // a parent shared by all administrations.
  EXPECT_EQ(GeefMapGepubliceerd(), QString());
  EXPECT_EQ(GeefAdminTempMap(), QString());
  EXPECT_EQ(GeefMapPublish(), QString());
  EXPECT_EQ(GeefPublishMapDataFeeds(), QString());
  // The last argument asks for the folder to be created; even then the result is empty.
  EXPECT_EQ(GeefMediablokMap(4, QStringLiteral("12"), QStringLiteral("l"), QString(), true), QString());
  EXPECT_EQ(GeefHuidigeAdminNaam(), QString());
  EXPECT_FALSE(QFileInfo::exists(admin_));
}

TEST_F(Mappen, ThePublicationTree) {
  // The tree uses "Winkel", without the ".2024" of the administration folder.
  const QString r = locations::PublicDocumentsFolder() + QStringLiteral("/tvl/published/Winkel");
  const QString p = r + QStringLiteral("/publish");
  EXPECT_EQ(GeefMapPublish(), p);
  EXPECT_EQ(GeefMapPublishzip(), r + QStringLiteral("/publishzip"));
  EXPECT_EQ(GeefMapWebserver(), r + QStringLiteral("/webserver"));
  // The getters run while this list is being filled, so every folder has been asked for before the
  // loop starts. Some getters end their path with a slash and others do not, for instance /images
  // against /images/, and code that appends a file name depends on which one it gets. The
  // comparison is therefore on the exact text.
  const QList<QPair<QString, QString>> cases = {
      {GeefPublishMapImages(), p + "/images"},
      {GeefPublishMapImages2(), p + "/images/"},
      {GeefPublishMapImagesPayment(), p + "/images/payment"},
      {GeefPublishMapImagesShipment2(), p + "/images/shipment/"},
      {GeefPublishMapImagesCountdown(), p + "/images/countdown"},
      {GeefPublishMapImagesArticleOptions(), p + "/images/article/options"},
      {GeefPublishMapImagesHighlightblocks(), p + "/images/highlightblocks/"},
      {GeefPublishMapDataArticlesImagesLightboxBig(), p + "/data/articles/images/lightbox/big"},
      {GeefPublishMapDataArticlesImagesZoom(), p + "/data/articles/images/zoom/"},
      {GeefPublishMapBrconfig(), p + "/brconfig"},
      {GeefPublishMapBrconfig2(), p + "/brconfig"},
      {GeefPublishMapBrconfigSliderImages(), p + "/brconfig/slider/images/"},
      {GeefPublishMapDataTechnicalStock(), p + "/data/technical_stock/"},
      {GeefPublishMapDataNews(), p + "/data/news"},
      {GeefPublishMapDataOrdersRegistredHistory(), p + "/data/orders/registred/history/"},
      {GeefPublishMapDataFeeds(), p + "/data/feeds/"},
      {GeefPublishMapLanguageOverride(), p + "/language/override/"},
      {GeefPublishMapVarJwt(), p + "/var/jwt"},
      {GeefPublishzipMapUnzip(), r + "/publishzip/unzip"},
      {GeefPublishzipMapPubUnzip(), r + "/publishzip/unzip/br_pub_unzip"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.first, c.second);
    EXPECT_TRUE(IsMap(c.first)) << c.first.toStdString();
  }
}

TEST_F(Mappen, TheCacheMakesEachFolderOncePerPeriod) {
  // Off: every call makes a missing folder again.
  const QString mini = GeefMapPicturesArticlesMini();
  // Removing the folder behind the getter's back makes it visible whether the next call touches
  // the disk.
  ASSERT_TRUE(QDir(mini).removeRecursively());
  GeefMapPicturesArticlesMini();
  EXPECT_TRUE(IsMap(mini));

  // On: made at the first call, not again after it went.
  const QString publishzip = GeefMapPublishzip();
  // Switching on starts a new period: the next call of an ordinary getter creates its folder and
  // sets its mark, and later calls return just the text.
  MapCacheAanzetten();
  GeefMapPicturesArticlesMini();
  ASSERT_TRUE(QDir(mini).removeRecursively());
  // The path is still returned although the folder is gone, so a caller cannot conclude from the
  // text that the folder exists.
  EXPECT_EQ(GeefMapPicturesArticlesMini(), mini);
  EXPECT_FALSE(IsMap(mini)) << "no file-system access while the cache holds it";

  // The trash variant has a mark of its own.
  const QString trash = GeefMapPicturesArticlesMini(true);
  // The mark of the normal folder was already set by the calls above. Had both variants shared it,
  // this folder would not have been made.
  EXPECT_TRUE(IsMap(trash));

  // Switching the cache on again makes it once more, except for the getters
  // that keep their mark for the run.
  ASSERT_TRUE(QDir(publishzip).removeRecursively());
  // Switching on while the cache is already on clears the ordinary marks, so mini is made again.
  // The mark for publishzip survives this, and its folder stays away until the cache is switched
  // off.
  MapCacheAanzetten();
  GeefMapPicturesArticlesMini();
  EXPECT_TRUE(IsMap(mini));
  GeefMapPublishzip();
  EXPECT_FALSE(IsMap(publishzip)) << "an earlier call of the run set its mark";

  // Always-getters ignore the cache.
  const QString stock = GeefMapPicturesStock();
  // The cache is still on here, so the folder can only come back if this getter ignores it.
  ASSERT_TRUE(QDir(stock).removeRecursively());
  GeefMapPicturesStock();
  EXPECT_TRUE(IsMap(stock));

  // Off again: every call makes it.
  MapCacheUitzetten();
  GeefMapPublishzip();
  EXPECT_TRUE(IsMap(publishzip));
}

// A mark must belong to the arguments and not only to the getter. With one mark per getter, the
// call for shop "1" would stop the folder of shop "2" from being made, and item "10" would do the
// same to item "11".
TEST_F(Mappen, TheCacheMakesTheFolderOfEveryShopAndItem) {
  MapCacheAanzetten();
  EXPECT_TRUE(IsMap(GeefMapCalcform(QStringLiteral("1"))));
  EXPECT_TRUE(IsMap(GeefMapCalcform(QStringLiteral("2")))) << "a second shop's folder is made too";
  EXPECT_TRUE(IsMap(GeefMediablokMap(4, QStringLiteral("10"), QStringLiteral("l"), QString(), true)));
  EXPECT_TRUE(IsMap(GeefMediablokMap(4, QStringLiteral("11"), QStringLiteral("l"), QString(), true)));
}

TEST_F(Mappen, MediaBlocksAreLowerCaseBelowTheAdministrationOnly) {
  // The kind chooses the fixed part of the path, and the other texts follow in lower case:
  // "Groep7", "NL" and "Tab" become groep7/nl/tab.
  const QString pad = GeefMediablokMap(2, QStringLiteral("Groep7"), QStringLiteral("NL"), QStringLiteral("Tab"), false);
  EXPECT_EQ(pad, admin_ + QStringLiteral("/mediablocks/articlegroups/level/groep7/nl/tab"));
  // This would fail if the whole path were put in lower case, which would name a different folder
  // on a case-sensitive file system.
  EXPECT_TRUE(pad.startsWith(Path("Winkel.2024"))) << "the administration folder keeps its case";
  EXPECT_FALSE(IsMap(pad)) << "made only when asked";
  // The empty third text is left out together with its separator, giving x/b and not x//b.
  EXPECT_EQ(GeefMediablokMap(1, QStringLiteral("X"), QString(), QStringLiteral("B"), true),
            admin_ + QStringLiteral("/mediablocks/extrapages/x/b"));
  EXPECT_TRUE(IsMap(admin_ + QStringLiteral("/mediablocks/extrapages/x/b")));
}

// The path consists of the temporary folder, the administration's name and the stamp, so two
// openings of one administration with different stamps do not share files.
TEST_F(Mappen, TheTemporaryFolderBelongsToOneOpening) {
  const QString eerste = GeefAdminTempMap();
  EXPECT_EQ(eerste, GetTempFolder() + QStringLiteral("/Winkel/STAMP1"));
  EXPECT_TRUE(IsMap(eerste));
  EXPECT_EQ(GeefAdminTempMap(), eerste);
  // With the cache off the stamp is read at every call, so the new value shows at once.
  module_.AdministratieTempStamp = QStringLiteral("STAMP2");
  EXPECT_EQ(GeefAdminTempMap(), GetTempFolder() + QStringLiteral("/Winkel/STAMP2"));

  // With the cache on the text is kept without touching the file system.
  MapCacheAanzetten();
  const QString gecached = GeefAdminTempMap();
  ASSERT_TRUE(QDir(gecached).removeRecursively());
  // The cached text still ends in STAMP2. A new stamp is not noticed until the cache is switched
  // on again, which drops the kept text; code that changes the stamp has to do the same.
  module_.AdministratieTempStamp = QStringLiteral("STAMP3");
  EXPECT_EQ(GeefAdminTempMap(), gecached);
  EXPECT_FALSE(IsMap(gecached));
  MapCacheAanzetten();
  EXPECT_EQ(GeefAdminTempMap(), GetTempFolder() + QStringLiteral("/Winkel/STAMP3"));
}

TEST_F(Mappen, NamesThatFollowFromTheLayout) {
  // The name is the last part of the path, cut at its first dot. A closing slash is ignored and
  // backslashes separate as well. Cutting at the first dot makes "a.b.c" give "a", where removing
  // only an extension would give "a.b".
  const QList<QPair<QString, QString>> namen = {
      {"/srv/brevanto/Shop.2024", "Shop"},
      {"/srv/brevanto/Shop.2024/", "Shop"},
      {"\\\\server\\admins\\Shop", "Shop"},
      {"/srv/a.b.c", "a"},
      {"Winkel", "Winkel"},
      {"", ""},
  };
  for (const auto& n : namen)
    EXPECT_EQ(GeefAdminNaamUitMap(n.first), n.second) << n.first.toStdString();
  EXPECT_EQ(GeefHuidigeAdminNaam(), QStringLiteral("Winkel"));

  // The codes differ from the language letters and cannot be derived from them: "W" gives "no" and
  // "Z" gives "sv". "U" and "RU" give "nl", the same folder as "N".
  const QList<QPair<QString, QString>> talen = {{"N", "nl"}, {"E", "en"},  {"F", "fr"}, {"D", "de"},
                                                {"I", "it"}, {"S", "es"},  {"P", "pt"}, {"W", "no"},
                                                {"Z", "sv"}, {"HR", "hr"}, {"U", "nl"}, {"RU", "nl"}};
  for (const auto& t : talen) {
    HuidigeTaal = t.first;
    EXPECT_EQ(GeefTaalMapCode(), t.second) << t.first.toStdString();
  }
  // The language code is put in lower case, and the result is a relative path that the caller has
  // to place below a folder.
  EXPECT_EQ(GeefVertaalbestandNaam(QStringLiteral("EN")), QStringLiteral("language/default/messages+intl-icu.en.xlf"));
}

// The order number becomes a file name, so slashes in it are replaced by underscores:
// "../../etc/x" turns into ".._.._etc_x" and cannot lead out of orders/xml.
TEST_F(Mappen, WebOrderFiles) {
  EXPECT_EQ(GeefWebOrderXmlBestand(QStringLiteral("1001")), admin_ + QStringLiteral("/orders/xml/1001.xml"));
  EXPECT_EQ(GeefWebOrderJsonBestand(QStringLiteral("1001")), admin_ + QStringLiteral("/orders/xml/1001.json"));
  EXPECT_EQ(GeefWebOrderXmlBestandOfBis(QStringLiteral("1001")), admin_ + QStringLiteral("/orders/xml-bis/1001.xml"))
      << "the bis name when neither file exists";
  // Creating the file in orders/xml is enough to turn the answer from the bis name to the normal
  // one.
  test::WriteFile(admin_ + QStringLiteral("/orders/xml/1001.xml"), "<order/>");
  EXPECT_EQ(GeefWebOrderXmlBestandOfBis(QStringLiteral("1001")), admin_ + QStringLiteral("/orders/xml/1001.xml"));
  // An order number from the shop's files stays a name inside the folder.
  EXPECT_EQ(GeefWebOrderXmlBestand(QStringLiteral("../../etc/x")),
            admin_ + QStringLiteral("/orders/xml/.._.._etc_x.xml"));
}
