/*
 * Works out where the folders of the program and of the open administration lie, and makes many of
 * them on the way. A getter builds its path from a root, often through Sub, then hands it to
 * Altijd, which makes the folder at each call, or to Gecached, which may skip that while the
 * folder cache is on. Without an open administration its paths come out empty, and the helpers
 * pass that emptiness on instead of making a folder. The session's temporary folder also carries a
 * lock file, by which a cleanup tells abandoned sessions from running ones.
 */
#include "data/administrations/U_Mappen.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QLockFile>
#include <QSet>

#include <memory>

#include "data/administrations/U_Archief.h"
#include "data/administrations/U_Inlogstatus.h"
#include "data/settings/U_Instellingen.h"
#include "foundation/U_Internationaliseer.h"
#include "foundation/U_System.h"
#include "foundation/U_files.h"
#include "platform/paths/U_Locations.h"
#include "publication/U_ThemeMap.h"
#include "shell/services/U_CentralModule.h"

namespace brevanto {
namespace {

// The state behind Gecached and GeefAdminTempMap. Switching the cache off leaves the marks in
// place; they are just not looked at until it is on again.
struct rMapCache {
  bool aan = false;
  // Per cached getter the folders it made while the cache was on. A getter
  // whose folder depends on its arguments (a shop, an item) keeps one mark
  // per folder, so a second shop's folder is still made.
  QHash<QString, QSet<QString>> gemaakt;
  // False makes GeefAdminTempMap work the path out again, whatever text adminTemp still holds.
  bool adminTempBekend = false;
  QString adminTemp;
};

// One cache for the whole process, built on the first call, so a getter can use it however early
// it runs.
rMapCache& Cache() {
  static rMapCache cache;
  return cache;
}

// The getters whose marks outlive MapCacheAanzetten.
bool BlijftGemerkt(const QString& getter) {
  // These names must equal the key the getter passes to Gecached, which for the macro getters is
  // the getter's own name. After renaming a getter without changing this list, its marks would be
  // cleared like the others.
  static const QSet<QString> blijvend = {
      QStringLiteral("GeefMapPublishzip"),       QStringLiteral("GeefPublishMapImagesArticleOptions"),
      QStringLiteral("GeefOudeParadoxMap"),      QStringLiteral("GeefMapPicturesPosPromo"),
      QStringLiteral("GeefAdminVertalingenMap"), QStringLiteral("GeefMapPicturesPayment"),
      QStringLiteral("GeefMapPicturesDelivery")};
  return blijvend.contains(getter);
}

// Makes the folder at each call, so one that was removed meanwhile comes back. An empty path stays
// empty and makes nothing.
QString Altijd(const QString& map) {
  if (!map.isEmpty())
    ForceFolder(map);
  return map;
}

// Like Altijd, but while the cache is on a folder is made only at the first call for that getter
// and path. A folder removed after that call is not made again until its mark is cleared or the
// cache is switched off.
QString Gecached(const char* getter, const QString& map) {
  if (map.isEmpty())
    return map;
  rMapCache& cache = Cache();
  // The entry is created empty on the first use of a getter, so a new getter needs no
  // registration.
  QSet<QString>& gemaakt = cache.gemaakt[QString::fromLatin1(getter)];
  // With the cache off the folder is made every time, yet the mark is still set. For the getters
  // of BlijftGemerkt such a mark also counts after the cache is switched on.
  if (!cache.aan || !gemaakt.contains(map)) {
    gemaakt.insert(map);
    ForceFolder(map);
  }
  return map;
}

// An empty basis must give an empty result: with "db" it would otherwise become "/db", a folder at
// the root of the file system.
QString Sub(const QString& basis, const char* relatief) {
  if (basis.isEmpty())
    return {};
  return basis + QLatin1Char('/') + QLatin1String(relatief);
}

// For callers that paste a file name directly behind the folder. Empty stays empty, as a lone
// slash would mean the root.
QString MetSlash(const QString& map) {
  return map.isEmpty() ? map : map + QLatin1Char('/');
}

// The open administration's folder, absolute; empty while none is open.
QString Admin() {
  return AdminFolderExpanded();
}
// Only names the folder; making it is left to the caller, through Altijd or Gecached.
QString AdminSub(const char* relatief) {
  return Sub(Admin(), relatief);
}
QString Docs(bool metTaal) {
  return GeefAdminDocumentenMap(metTaal);
}
QString ProgrammaMap() {
  return locations::ProgramFolder();
}

// The trash mirrors the administration's own layout: "pictures/articles/zoom" lies under
// "<admin>/pictures/articles/zoom" or, with inPrullenbak, under
// "<admin>/trash/pictures/articles/zoom".
QString Prullenbak(bool inPrullenbak, const char* relatief) {
  const QString admin = Admin();
  if (admin.isEmpty())
    return {};
  return admin + (inPrullenbak ? QStringLiteral("/trash/") : QStringLiteral("/")) + QLatin1String(relatief);
}

// Empty while the central module does not exist, so callers can test one value instead of the
// pointer as well.
QString AdministratieNaam() {
  return CentralModule ? CentralModule->AdministratieNaam : QString();
}

}  // namespace

// --- the folder cache ------------------------------------------------------------------

void MapCacheAanzetten() {
  // Starts a fresh round, also when the cache was on already: the marks go, except the lasting
  // ones, and the next call of each cleared getter makes its folder again.
  rMapCache& cache = Cache();
  cache.aan = true;
  for (auto i = cache.gemaakt.begin(); i != cache.gemaakt.end(); ++i)
    if (!BlijftGemerkt(i.key()))
      i.value().clear();
  // The temporary path contains the administration's name and stamp, so it has to be worked out
  // again for the one that is open now.
  cache.adminTempBekend = false;
  FrameworkVersieCacheWissen();
}

void MapCacheUitzetten() {
  Cache().aan = false;
}

bool MapCacheAan() {
  return Cache().aan;
}

// --- the installation --------------------------------------------------------------------

QString GeefBasisGegevensMap() {
  return CloudModus() ? locations::UserDataFolder() : locations::PublicDocumentsFolder();
}

// Outside cloud mode the system's temporary folder is used as it is, and neither made nor changed
// here.
QString GeefTempMap() {
  if (!CloudModus())
    return GetTempFolder();
  const QString map = Altijd(GeefBasisGegevensMap() + QStringLiteral("/br7/temp"));
  // Only the owner may list, enter or write the folder. This is set at each call, so a folder that
  // already existed with wider rights is narrowed too.
  QFile::setPermissions(map, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  return map;
}

QString GeefProgrammaDataMap() {
  return Altijd(locations::MachineFolder());
}
QString GeefStandaardAdminsMap() {
  return Altijd(GeefBasisGegevensMap() + QStringLiteral("/br7/admins"));
}
QString GeefHistorieMap() {
  return Altijd(GeefBasisGegevensMap() + QStringLiteral("/history"));
}
QString GeefHistorieTempMap() {
  return Altijd(GeefBasisGegevensMap() + QStringLiteral("/history/temp_files"));
}

// The administration's name is the last part of the path. Without the test for an empty name the
// result would be the "published" folder that all administrations share.
QString GeefMapGepubliceerd() {
  const QString naam = AdministratieNaam();
  if (naam.isEmpty() || Admin().isEmpty())
    return {};
  return Gecached("GeefMapGepubliceerd", GeefBasisGegevensMap() + QStringLiteral("/tvl/published/") + naam);
}

// The folder is "<temp>/<name>/<stamp>": one level per administration, and one below it per
// session. VerlatenSessieMappenOpruimen relies on these two levels.
QString GeefAdminTempMap() {
  rMapCache& cache = Cache();
  // A remembered path is returned without making the folder or renewing its lock. With the cache
  // off both are done at each call.
  if (cache.aan && cache.adminTempBekend && !cache.adminTemp.isEmpty())
    return cache.adminTemp;
  if (Admin().isEmpty() || CentralModule == nullptr)
    return {};
  const QString map = GeefTempMap() + QLatin1Char('/') + CentralModule->AdministratieNaam + QLatin1Char('/') +
                      CentralModule->AdministratieTempStamp;
  cache.adminTempBekend = true;
  cache.adminTemp = map;
  // The folder has to exist before the lock is taken, since the lock is a file inside it.
  ForceFolder(map);
  SessieMapVasthouden(map);
  return map;
}

namespace {

// Written by SessieMapVasthouden and looked for by VerlatenSessieMappenOpruimen, so both must use
// this same name.
constexpr const char* kSessieSlot = ".held-by-a-running-program";

// The session's temporary folder holds a lock of this process while it is the
// current one: a folder whose lock went stale belongs to a run that was
// killed. The lock is never let go at the end of the run either: the folder
// of a run that ended is as much a leftover as a killed one's.
QLockFile*& SessieSlot() {
  // A plain pointer on purpose: a QLockFile object with a destructor run at exit would remove the
  // lock file, and the cleanup passes over folders without one.
  static QLockFile* slot = nullptr;
  return slot;
}

}  // namespace

// Moves the program's single session lock to the given folder. When the lock cannot be taken
// nothing is reported, and the folder is simply not held.
void SessieMapVasthouden(const QString& map) {
  if (!CentralModule || CentralModule->AdministratieNaam.isEmpty() || CentralModule->AdministratieTempStamp.isEmpty())
    return;  // no session of its own: the temporary folder itself
  const QString pad = map + QLatin1Char('/') + QLatin1String(kSessieSlot);
  QLockFile*& huidig = SessieSlot();
  // The name alone is not enough: if the folder was emptied and made again, the lock file is gone
  // and has to be put back.
  if (huidig && huidig->fileName() == pad && QFileInfo::exists(pad))
    return;
  // A lock whose folder went with its session is not let go (there is no
  // file left to remove).
  if (huidig && QFileInfo::exists(huidig->fileName()))
    delete huidig;
  // Cleared before the new attempt, so that a failed one does not leave a pointer to the lock just
  // deleted.
  huidig = nullptr;
  auto slot = std::make_unique<QLockFile>(pad);
  // Zero switches off the judgement by age. With QLockFile's default of 30 seconds, a lock held
  // for an hour by a running program could count as stale; now only a holder that no longer runs
  // makes it so.
  slot->setStaleLockTime(0);
  // Tries once without waiting. Ownership goes to the slot only on success; otherwise the
  // unique_ptr frees the object.
  if (slot->tryLock(0))
    huidig = slot.release();
}

// Removes the temporary folders that ended or killed sessions of this administration left behind,
// and returns how many went completely. Folders of other administrations are not looked at.
int VerlatenSessieMappenOpruimen() {
  if (!CentralModule || CentralModule->AdministratieNaam.isEmpty())
    return 0;
  int weg = 0;
  const QDir admin(GeefTempMap() + QLatin1Char('/') + CentralModule->AdministratieNaam);
  // The list is taken before the loop starts, so removing folders does not disturb it. When the
  // administration has no temporary folder yet, the list is empty.
  for (const QFileInfo& info : admin.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden)) {
    // A symbolic link is passed over because its target may lie outside the temporary folder. The
    // current session's folder is recognised by its stamp, without touching its lock.
    if (info.isSymLink() || info.fileName() == CentralModule->AdministratieTempStamp)
      continue;
    const QString pad = info.absoluteFilePath() + QLatin1Char('/') + QLatin1String(kSessieSlot);
    if (!QFileInfo::exists(pad))
      continue;  // of an older version, or not held yet
    QLockFile slot(pad);
    // The age must not count here either, or a session that has been running for a long time would
    // lose its folder while using it.
    slot.setStaleLockTime(0);
    // Succeeds when the process named in the lock file no longer runs, because QLockFile then
    // takes the stale lock over.
    if (!slot.tryLock(0))
      continue;  // a running session's
    // Let go before the removal, so that the lock file is closed and gone and the object has
    // nothing left to clean up in a folder that no longer exists.
    slot.unlock();
    // A folder that could only be emptied in part is not counted.
    if (QDir(info.absoluteFilePath()).removeRecursively())
      ++weg;
  }
  return weg;
}

QString GeefProgrammaDocumentenMap() {
  return ProgrammaMap() + QStringLiteral("/documents");
}
QString GeefProgrammaWebshopMap() {
  return ProgrammaMap() + QStringLiteral("/documents/webshop");
}
QString GeefMapScriptsCoreBundle() {
  return GeefProgrammaWebshopMap() + QStringLiteral("/scriptstvl/framework/src/Brevanto/CoreBundle");
}

// Only the setting value 1 chooses "webservertvl10"; any other value, and the default 0, gives
// "webservertvl". The setting is read at each call, so a change works at once.
QString GeefWebserverEngineMap() {
  const bool tien = InstellingNrOphalenInt(tInstellingNr::WShop_Engine_TVLVersion, QString(), 0) == 1;
  return Altijd(ProgrammaMap() + (tien ? QStringLiteral("/documents/webshop/webservertvl10")
                                       : QStringLiteral("/documents/webshop/webservertvl")));
}

QString GeefProgrammaVertalingenMap() {
  return Gecached("GeefProgrammaVertalingenMap", ProgrammaMap() + QStringLiteral("/trans"));
}
// The same path as GeefProgrammaVertalingenMap, but without making the folder.
QString GeefProgrammaTransMap() {
  return ProgrammaMap() + QStringLiteral("/trans");
}
QString GeefVlaggenGrootMap() {
  return Altijd(Sub(GeefProgrammaVertalingenMap(), "flags/big"));
}
QString GeefVlaggenKleinMap() {
  return Altijd(Sub(GeefProgrammaVertalingenMap(), "flags/small"));
}
QString GeefGoogleTaxonomieMap() {
  return Altijd(Sub(GeefProgrammaVertalingenMap(), "google-taxonomy"));
}

// --- the open administration -----------------------------------------------------------

QString GeefDatabaseMap() {
  // The test for empty comes before FullFileName, so that "no administration open" reaches the
  // caller as an empty path.
  const QString map = AdminSub("db");
  return map.isEmpty() ? map : Gecached("GeefDatabaseMap", FullFileName(map));
}
QString GeefDatabaseTempMap() {
  const QString map = AdminSub("db/temp");
  return map.isEmpty() ? map : Gecached("GeefDatabaseTempMap", FullFileName(map));
}
// Each employee gets a browser profile folder of their own, named by number: employee 12 uses
// ".../userdatafolder/12", and while nobody is logged in it is ".../userdatafolder/-1". Since
// Gecached marks each path, a change of employee makes the new folder even while the cache is on.
QString GeefWebbrowserDataMap() {
  const QString map = AdminSub("webbrowser/userdatafolder");
  if (map.isEmpty())
    return map;
  return Gecached("GeefWebbrowserDataMap",
                  FullFileName(map + QLatin1Char('/') + QString::number(LoggedInEmployeeNumber)));
}
QString GeefOudeParadoxMap() {
  return Gecached("GeefOudeParadoxMap", AdminSub("db_old_paradox"));
}

// Only names the folder, and is the root for the templates, labels and other documents below. With
// metTaal the language folder follows, as in "<admin>/documents/nl".
QString GeefAdminDocumentenMap(bool metTaal) {
  if (Admin().isEmpty())
    return {};
  QString map = ExpandCompanyFolderMacro(QStringLiteral("[admin_path]")) + QStringLiteral("/documents");
  if (metTaal)
    map += QLatin1Char('/') + GeefTaalMapCode();
  return map;
}

QString GeefAdminVertalingenMap() {
  return Gecached("GeefAdminVertalingenMap", AdminSub("trans"));
}

// The getter's name becomes the cache key through #getter. The normal and the trash folder share
// that key but differ in path, so each has its own mark.
#define BR_PRULLENBAK_MAP(getter, relatief)                       \
  QString getter(bool inPrullenbak) {                             \
    return Gecached(#getter, Prullenbak(inPrullenbak, relatief)); \
  }
BR_PRULLENBAK_MAP(GeefMapPicturesArticlesZoom, "pictures/articles/zoom")
BR_PRULLENBAK_MAP(GeefMapPicturesArticlesBig, "pictures/articles/big")
BR_PRULLENBAK_MAP(GeefMapPicturesArticlesSmall, "pictures/articles/small")
BR_PRULLENBAK_MAP(GeefMapPicturesArticlesMini, "pictures/articles/mini")
BR_PRULLENBAK_MAP(GeefMapPicturesArticlesLightboxBig, "pictures/articles/lightbox/big")
BR_PRULLENBAK_MAP(GeefMapPicturesArticlesLightboxSmall, "pictures/articles/lightbox/small")
BR_PRULLENBAK_MAP(GeefMapPicturesArticlesOptions, "pictures/articles/options")
#undef BR_PRULLENBAK_MAP

#define BR_GECACHED(getter, basis, relatief)        \
  QString getter() {                                \
    return Gecached(#getter, Sub(basis, relatief)); \
  }
#define BR_ALTIJD(getter, basis, relatief) \
  QString getter() {                       \
    return Altijd(Sub(basis, relatief));   \
  }
BR_GECACHED(GeefMapPicturesContentBanner, Admin(), "pictures/content/banner")
BR_GECACHED(GeefMapPicturesPosPromo, Admin(), "pictures/pos/promo")
BR_GECACHED(GeefMapPicturesCatalogbloks, Admin(), "pictures/catalogbloks")
BR_GECACHED(GeefMapPicturesGroups, Admin(), "pictures/groups")
BR_GECACHED(GeefMapPicturesPayment, Admin(), "pictures/payment")
BR_GECACHED(GeefMapPicturesDelivery, Admin(), "pictures/delivery")
BR_ALTIJD(GeefMapPicturesStock, Admin(), "pictures/stock")
BR_ALTIJD(GeefMapPicturesAttributes, Admin(), "pictures/attributes")
BR_ALTIJD(GeefMapPicturesPicturebiblio, Admin(), "pictures/picturebiblio")
BR_ALTIJD(GeefMapPicturesSlider, Admin(), "pictures/slider")
BR_ALTIJD(GeefMapPicturesHighlightblocks, Admin(), "pictures/highlightblocks")
BR_ALTIJD(GeefMapPicturesPaymentbanner, Admin(), "pictures/paymentbanner")
BR_ALTIJD(GeefMapPicturesShipmentbanner, Admin(), "pictures/shipmentbanner")
BR_ALTIJD(GeefMapTexts, Admin(), "texts")
BR_ALTIJD(GeefMapTextsNotes, Admin(), "texts/notes")
BR_ALTIJD(GeefMapMailtemplates, Docs(true), "mailtemplates")
BR_ALTIJD(GeefMapMailtemplatesCustomer, GeefMapMailtemplates(), "customer")
BR_ALTIJD(GeefMapMailtemplatesContact, GeefMapMailtemplates(), "contact")
BR_ALTIJD(GeefMapMailtemplatesSupplier, GeefMapMailtemplates(), "supplier")
BR_ALTIJD(GeefMapEmailtemplates, Docs(true), "emailtemplates")
BR_ALTIJD(GeefMapLabelsCustomers, Docs(false), "labels/customers")
BR_ALTIJD(GeefMapLabelsArticles, Docs(false), "labels/articles")
BR_ALTIJD(GeefMapLabelsDymo, Docs(false), "labels/dymo")
BR_ALTIJD(GeefMapLabelsOrderpicking, Docs(false), "labels/orderpicking")
BR_ALTIJD(GeefMapLabelsLocations, Docs(false), "labels/locations")
BR_ALTIJD(GeefMapLabelsEmployees, Docs(false), "labels/employees")
BR_ALTIJD(GeefMapExtradocs, Docs(false), "extradocs")
BR_ALTIJD(GeefMapAutoactiondocs, Docs(false), "autoactiondocs")
BR_ALTIJD(GeefMapArticlespreadsheets, Docs(false), "articlespreadsheets")
BR_ALTIJD(GeefMapExportdefsFeeds, Admin(), "documents/exportdefs/feeds")
BR_ALTIJD(GeefMapExportdefsArticles, Admin(), "documents/exportdefs/articles")
BR_ALTIJD(GeefMapOrdersXml, Admin(), "orders/xml")
BR_ALTIJD(GeefMapOrdersXmlBis, Admin(), "orders/xml-bis")
BR_ALTIJD(GeefMapOrdersSecuredocs, Admin(), "orders/securedocs")
BR_ALTIJD(GeefMapLibrary, Admin(), "library")
BR_ALTIJD(GeefMapUpload, Admin(), "upload")
BR_GECACHED(GeefMapPreviewbase, Admin(), "previewbase")
BR_GECACHED(GeefMapPreviewPublish, GeefMapPreviewbase(), "publish")

QString GeefLabelBestandSalesstatuses() {
  // The path of a file, not of a folder; nothing is made, not even the folder it stands in.
  return Sub(Docs(false), "labels/salesstatuses/salesstatuses.lbl");
}

// Without a shop this is "<admin>/layout6"; for shop "b" it is "<admin>/multishop/layout6/b". With
// maken false the path is only named, so a caller can test whether the layout exists without
// creating it.
QString GeefMapLayout6(const QString& shop, bool maken) {
  const QString admin = Admin();
  if (admin.isEmpty())
    return {};
  const QString map =
      shop.isEmpty() ? admin + QStringLiteral("/layout6") : admin + QStringLiteral("/multishop/layout6/") + shop;
  return maken ? Altijd(map) : map;
}

QString GeefMapLayoutPreviewImage6(const QString& shop) {
  const QString admin = Admin();
  if (admin.isEmpty())
    return {};
  return Altijd(shop.isEmpty() ? admin + QStringLiteral("/layoutpreviewimage6")
                               : admin + QStringLiteral("/multishop/layoutpreviewimage6/") + shop);
}

// The slash is added after Gecached, so the mark is kept for the path without it.
QString GeefMapPreviewDataArticles() {
  return MetSlash(Gecached("GeefMapPreviewDataArticles", Sub(GeefMapPreviewPublish(), "data/articles")));
}

// The folder depends on the shop's theme, so each distinct theme folder is marked and made
// separately.
QString GeefMapCalcform(const QString& shop) {
  return Gecached("GeefMapCalcform", Sub(ThemeMap(shop, true), "calcform"));
}

// Any number other than 1, 2 or 3, also 0 or a negative one, means the articles. The folder is
// only named, not made.
QString GeefMediablokkenMap(int soort) {
  switch (soort) {
    case 1:
      return AdminSub("mediablocks/extrapages");
    case 2:
      return AdminSub("mediablocks/articlegroups/level");
    case 3:
      return AdminSub("mediablocks/welcometext");
    default:
      return AdminSub("mediablocks/articles");
  }
}

// The folder of one item's media blocks, with up to two levels below it; an empty submap is left
// out, so no double slash arises.
QString GeefMediablokMap(int soort, const QString& item, const QString& submap1, const QString& submap2, bool maken) {
  const QString admin = Admin();
  if (admin.isEmpty())
    return {};
  // Cuts the administration's folder off the front, so that only the rest is put in lower case.
  // With "/data/Shop", kind 1, item "AB12" and submap1 "Img" the result is
  // "/data/Shop/mediablocks/extrapages/ab12/img".
  QString onder = GeefMediablokkenMap(soort).mid(admin.size()) + QLatin1Char('/') + item;
  for (const QString& sub : {submap1, submap2})
    if (!sub.isEmpty())
      onder += QLatin1Char('/') + sub;
  // Media blocks are kept in lower case; the administration's own folder is
  // left as it is, since file names here are case-sensitive.
  const QString map = admin + onder.toLower();
  // With maken false nothing is made and no mark is set, so a later call that does want the folder
  // still makes it.
  return maken ? Gecached("GeefMediablokMap", map) : map;
}

// --- the publication tree ----------------------------------------------------------------

BR_GECACHED(GeefMapPublish, GeefMapGepubliceerd(), "publish")
BR_GECACHED(GeefMapPublishzip, GeefMapGepubliceerd(), "publishzip")
BR_ALTIJD(GeefMapWebserver, GeefMapGepubliceerd(), "webserver")
#define BR_PUBLISH_GECACHED(getter, relatief) BR_GECACHED(getter, GeefMapPublish(), relatief)
#define BR_PUBLISH_GECACHED_SLASH(getter, relatief)                      \
  QString getter() {                                                     \
    return MetSlash(Gecached(#getter, Sub(GeefMapPublish(), relatief))); \
  }
#define BR_PUBLISH_ALTIJD(getter, relatief) BR_ALTIJD(getter, GeefMapPublish(), relatief)
#define BR_PUBLISH_ALTIJD_SLASH(getter, relatief)             \
  QString getter() {                                          \
    return MetSlash(Altijd(Sub(GeefMapPublish(), relatief))); \
  }
BR_PUBLISH_GECACHED(GeefPublishMapImages, "images")
BR_PUBLISH_GECACHED_SLASH(GeefPublishMapImages2, "images")
BR_PUBLISH_ALTIJD(GeefPublishMapImagesPayment, "images/payment")
BR_PUBLISH_ALTIJD(GeefPublishMapImagesShipment, "images/shipment")
BR_PUBLISH_ALTIJD(GeefPublishMapImagesCountdown, "images/countdown")
BR_PUBLISH_GECACHED_SLASH(GeefPublishMapImagesPayment2, "images/payment")
BR_PUBLISH_GECACHED_SLASH(GeefPublishMapImagesShipment2, "images/shipment")
BR_PUBLISH_GECACHED(GeefPublishMapImagesArticleOptions, "images/article/options")
BR_PUBLISH_GECACHED(GeefPublishMapImagesGroupBanner, "images/group/banner")
BR_PUBLISH_GECACHED(GeefPublishMapImagesGroupSmall, "images/group/small")
BR_PUBLISH_GECACHED_SLASH(GeefPublishMapImagesHighlightblocks, "images/highlightblocks")
BR_PUBLISH_GECACHED(GeefPublishMapImagesBiblio, "images/biblio")
BR_PUBLISH_GECACHED_SLASH(GeefPublishMapDataUsers, "data/users")
BR_PUBLISH_GECACHED_SLASH(GeefPublishMapDataArticles, "data/articles")
BR_PUBLISH_GECACHED_SLASH(GeefPublishMapDataArticlesImagesZoom, "data/articles/images/zoom")
BR_PUBLISH_GECACHED_SLASH(GeefPublishMapDataArticlesImagesBig, "data/articles/images/big")
BR_PUBLISH_GECACHED_SLASH(GeefPublishMapDataArticlesImagesSmall, "data/articles/images/small")
BR_PUBLISH_GECACHED_SLASH(GeefPublishMapDataArticlesImagesMini, "data/articles/images/mini")
BR_PUBLISH_GECACHED_SLASH(GeefPublishMapDataArticlesImagesStock, "data/articles/images/stock")
BR_PUBLISH_GECACHED(GeefPublishMapDataArticlesImagesLightboxSmall, "data/articles/images/lightbox/small")
BR_PUBLISH_GECACHED(GeefPublishMapDataArticlesImagesLightboxBig, "data/articles/images/lightbox/big")
BR_PUBLISH_GECACHED(GeefPublishMapDataArticlesReviews, "data/articles/reviews")
BR_PUBLISH_GECACHED_SLASH(GeefPublishMapDataMediablocks, "data/mediablocks")
BR_PUBLISH_GECACHED_SLASH(GeefPublishMapDataMediablocksBanners, "data/mediablocks/banners")
BR_PUBLISH_GECACHED(GeefPublishMapBrconfig, "brconfig")
BR_PUBLISH_GECACHED(GeefPublishMapBrconfig2, "brconfig")
BR_PUBLISH_GECACHED_SLASH(GeefPublishMapBrconfigSliderImages, "brconfig/slider/images")
BR_PUBLISH_GECACHED(GeefPublishMapDataSecure, "data/secure")
BR_PUBLISH_GECACHED_SLASH(GeefPublishMapDataBulkmeals, "data/bulkmeals")
BR_PUBLISH_GECACHED_SLASH(GeefPublishMapDataNewsletter, "data/newsletter")
BR_PUBLISH_GECACHED_SLASH(GeefPublishMapDataStock, "data/stock")
BR_PUBLISH_GECACHED_SLASH(GeefPublishMapDataTechnicalStock, "data/technical_stock")
BR_PUBLISH_ALTIJD(GeefPublishMapDataNews, "data/news")
BR_PUBLISH_GECACHED_SLASH(GeefPublishMapDataOrdersRegistred, "data/orders/registred")
BR_PUBLISH_GECACHED_SLASH(GeefPublishMapDataOrdersRegistredHistory, "data/orders/registred/history")
BR_PUBLISH_GECACHED_SLASH(GeefPublishMapDataOrdersUnregistred, "data/orders/unregistred")
BR_PUBLISH_GECACHED_SLASH(GeefPublishMapDataOrdersModifications, "data/orders/modifications")
BR_PUBLISH_GECACHED_SLASH(GeefPublishMapDataPostedreviews, "data/postedreviews")
BR_PUBLISH_GECACHED_SLASH(GeefPublishMapDataDiscounts, "data/discounts")
BR_PUBLISH_GECACHED_SLASH(GeefPublishMapDataExtrapages, "data/extrapages")
BR_PUBLISH_ALTIJD_SLASH(GeefPublishMapDataFeeds, "data/feeds")
BR_PUBLISH_GECACHED_SLASH(GeefPublishMapLanguage, "language")
BR_PUBLISH_GECACHED_SLASH(GeefPublishMapLanguageOverride, "language/override")
BR_PUBLISH_ALTIJD(GeefPublishMapVarJwt, "var/jwt")
BR_ALTIJD(GeefPublishzipMapUnzip, GeefMapPublishzip(), "unzip")
BR_ALTIJD(GeefPublishzipMapPubUnzip, GeefMapPublishzip(), "unzip/br_pub_unzip")
#undef BR_PUBLISH_GECACHED
#undef BR_PUBLISH_GECACHED_SLASH
#undef BR_PUBLISH_ALTIJD
#undef BR_PUBLISH_ALTIJD_SLASH
#undef BR_GECACHED
#undef BR_ALTIJD

// --- names that follow from the layout ------------------------------------------------

QString GeefAdminNaamUitMap(const QString& map) {
  // Takes the last part of the path up to its first dot: "/data/shop.v2.old/" gives "shop". A name
  // that starts with a dot gives an empty result.
  QString pad = FromStoredPath(map);
  // Without this a path ending in a slash would have an empty last part. A path of slashes alone
  // ends up empty.
  while (pad.endsWith(QLatin1Char('/')))
    pad.chop(1);
  // Without any slash lastIndexOf gives -1, so mid starts at 0 and the whole text is the name.
  QString naam = pad.mid(pad.lastIndexOf(QLatin1Char('/')) + 1);
  const qsizetype punt = naam.indexOf(QLatin1Char('.'));
  if (punt >= 0)
    naam.truncate(punt);
  return naam;
}

// Derived from the folder, not from the administration's own name, so the two may differ.
QString GeefHuidigeAdminNaam() {
  if (CentralModule == nullptr || CentralModule->AdminFolder.isEmpty())
    return {};
  return GeefAdminNaamUitMap(CentralModule->AdminFolder);
}

// The language letter in use becomes a folder code: "W" gives "no", "Z" gives "sv". HuidigeTaal
// goes first and CurrentLanguageCode fills in when it is empty. The lookup is case-sensitive, and
// an unknown code falls back to "nl".
QString GeefTaalMapCode() {
  static const QHash<QString, QString> mappen = {
      {QStringLiteral("N"), QStringLiteral("nl")}, {QStringLiteral("E"), QStringLiteral("en")},
      {QStringLiteral("F"), QStringLiteral("fr")}, {QStringLiteral("D"), QStringLiteral("de")},
      {QStringLiteral("I"), QStringLiteral("it")}, {QStringLiteral("S"), QStringLiteral("es")},
      {QStringLiteral("P"), QStringLiteral("pt")}, {QStringLiteral("W"), QStringLiteral("no")},
      {QStringLiteral("Z"), QStringLiteral("sv")}, {QStringLiteral("HR"), QStringLiteral("hr")}};
  const QString taal = HuidigeTaal.isEmpty() ? CurrentLanguageCode() : HuidigeTaal;
  return mappen.value(taal, QStringLiteral("nl"));
}

// A relative path, for the caller to put behind a folder: "EN" gives
// "language/default/messages+intl-icu.en.xlf".
QString GeefVertaalbestandNaam(const QString& taalcode) {
  return QStringLiteral("language/default/messages+intl-icu.") + taalcode.toLower() + QStringLiteral(".xlf");
}

namespace {
// An order number comes from the shop's files: it names a file in the
// folder, never a path elsewhere.
QString OrderBestand(const QString& map, QString ordernummer, const char* extensie) {
  // No folder means no administration is open; going on would give a path at the root of the file
  // system.
  if (map.isEmpty())
    return {};
  // Both kinds of slash are replaced, so the number stays a single name: "2024/15" becomes
  // "2024_15.xml" in the folder itself. The parameter is a copy, so the caller's text does not
  // change.
  ordernummer.replace(QLatin1Char('/'), QLatin1Char('_'));
  ordernummer.replace(QLatin1Char('\\'), QLatin1Char('_'));
  if (ordernummer == QLatin1String("..") || ordernummer == QLatin1String("."))
    ordernummer = QStringLiteral("_");
  return map + QLatin1Char('/') + ordernummer + QLatin1String(extensie);
}
}  // namespace

QString GeefWebOrderXmlBestand(const QString& ordernummer) {
  return OrderBestand(GeefMapOrdersXml(), ordernummer, ".xml");
}

QString GeefWebOrderJsonBestand(const QString& ordernummer) {
  return OrderBestand(GeefMapOrdersXml(), ordernummer, ".json");
}

// Prefers the file in "orders/xml" and otherwise names the one in "orders/xml-bis". That second
// path is returned without a look at the disk, so the caller has to check that the file exists.
QString GeefWebOrderXmlBestandOfBis(const QString& ordernummer) {
  const QString xml = GeefWebOrderXmlBestand(ordernummer);
  if (xml.isEmpty() || QFile::exists(xml))
    return xml;
  return OrderBestand(GeefMapOrdersXmlBis(), ordernummer, ".xml");
}

}  // namespace brevanto
