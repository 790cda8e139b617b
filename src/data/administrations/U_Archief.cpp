/*
 * Turns record numbers and document kinds into file paths below the current administration's
 * folder, and moves, counts or reads what lies there. Most functions return a path as text, and an
 * empty text means that a base folder is not known; it is passed on before anything is appended,
 * so that no relative path arises. The sales and purchase names run from kind to folder to a
 * time-stamped file name, and asking for such a name already creates its folder. The only state
 * kept between calls is the web framework's version, which stays cached until it is cleared.
 */
#include "data/administrations/U_Archief.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>

#include "catalogue/mediablocks/U_MediaBlokMap.h"
#include "data/administrations/U_Mappen.h"
#include "data/settings/U_Instellingen.h"
#include "foundation/U_FormatSettings.h"
#include "foundation/U_MessageDialog.h"
#include "foundation/U_NumbersAndDates.h"
#include "foundation/U_files.h"
#include "platform/archive/U_Archive.h"
#include "platform/db/U_DbTable.h"
#include "platform/rtf/U_RtfConversie.h"
#include "publication/U_ThemeMap.h"
#include "shell/services/U_CentralModule.h"

namespace brevanto {
namespace {

// Several kinds share one folder: the three pick lists, and the invoice with the cash-register
// invoice. The texts have no slash at either end because DocumentMap adds them. A value outside
// the enumeration falls through the switch to the last return.
const char* VerkoopMap(TVerkoopdocumentType soort) {
  switch (soort) {
    case otPrijsofferte:
      return "archive/sales/quotations";
    case otOrderbevestiging:
      return "archive/sales/confirmations";
    case otPicklijst:
    case otGroupedPicklist:
    case otArticleGroupedPicklist:
      return "archive/sales/lists";
    case otAfleveringsbon:
      return "archive/sales/deliverynotes";
    case otFactuur:
    case otKassaFactuur:
      return "archive/sales/invoices";
    case otCopieFactuur:
      return "archive/sales/invoicecopies";
    case otFactuurHerinnering:
      return "archive/sales/invoicereminders";
    case otKassabon:
      return "archive/sales/posnotes";
    case otExtraDocument:
      return "archive/sales/extradocs";
  }
  return "archive/sales/extradocs";
}

const char* InkoopMap(TInkoopdocumentType soort) {
  switch (soort) {
    case itPrijsofferte:
      return "archive/purchases/quotations";
    case itOrderbevestiging:
      return "archive/purchases/confirmations";
    case itLijstVanBestelling:
      return "archive/purchases/lists";
  }
  return "archive/purchases/lists";
}

QString Admin() {
  return AdminFolderExpanded();
}

// An invoice of customer 12 with number 345 gives "<admin>/archive/sales/invoices/12/345/". The
// result always ends in a slash unless it is empty, and nothing is created on disk.
QString DocumentMap(const char* soortMap, int relatie, int document) {
  const QString admin = Admin();
  if (admin.isEmpty())
    return {};
  QString map = admin + QLatin1Char('/') + QLatin1String(soortMap) + QLatin1Char('/') + QString::number(relatie) +
                QLatin1Char('/');
  // With -1 the path stops at the relation, here ".../invoices/12/", which covers all of that
  // relation's documents of this kind.
  if (document != -1)
    map += QString::number(document) + QLatin1Char('/');
  return map;
}

// A document number names a file in the folder, never a path elsewhere.
QString AlsBestandsnaam(QString tekst) {
  // Both kinds of slash are replaced, so "A/15" becomes "A_15" and cannot open a subfolder. Other
  // characters stay as they are.
  tekst.replace(QLatin1Char('/'), QLatin1Char('_'));
  tekst.replace(QLatin1Char('\\'), QLatin1Char('_'));
  return tekst;
}

// Today and now in the user's short date and long time formats, with "-"
// between the parts of the date and "_" between those of the time, so that
// the name is a valid file name whatever the regional separators are.
QString Tijdstempel() {
  // The separators are changed in a local copy, so the user's settings elsewhere keep their own.
  TFormatSettings formaat = UserFormatSettings();
  formaat.DateSeparator = QLatin1Char('-');
  formaat.TimeSeparator = QLatin1Char('_');
  // The clock is read once for both parts. Two readings around midnight could join the old date to
  // the new time.
  const QDateTime nu = QDateTime::currentDateTime();
  return FormatDate(formaat.ShortDateFormat, nu.date(), formaat) + QStringLiteral(" - ") +
         FormatTime(formaat.LongTimeFormat, nu.time(), formaat);
}

// Creates the folder but not the file. Number "A/15" gives a name that starts with "A_15 - ",
// followed by the time stamp and ".rtf".
QString ArchiefNaam(const QString& map, const QString& documentnummer) {
  if (map.isEmpty())
    return {};
  ForceFolder(map);
  return AddTrailingBackslash(map) + AlsBestandsnaam(documentnummer) + QStringLiteral(" - ") + Tijdstempel() +
         QStringLiteral(".rtf");
}

// Without searching, the path comes back without an extension. With searching, a .jpg wins over a
// .gif, and when neither exists the bare path is returned, so a caller that needs a real file must
// still test for it.
QString EersteBestand(const QString& basis, bool bestandZoeken) {
  if (!bestandZoeken)
    return basis;
  for (const char* extensie : {".jpg", ".gif"})
    if (QFile::exists(basis + QLatin1String(extensie)))
      return basis + QLatin1String(extensie);
  return basis;
}

// The version of the framework from the text of its PHP file: the first
// "return" from the line with "function getVersion" on.
QString VersieUitBron(const QString& tekst) {
  // A line "return '10.4.2';" gives "10.4.2". The second loop starts on the function's own line,
  // so a body written on that same line is found too. Without the function the first loop runs to
  // the end, the second does nothing and the answer is "0".
  const QStringList regels = tekst.split(QLatin1Char('\n'));
  qsizetype i = 0;
  while (i < regels.size() && !regels[i].contains(QLatin1String("function getVersion")))
    ++i;
  for (; i < regels.size(); ++i) {
    const qsizetype r = regels[i].indexOf(QLatin1String("return"));
    if (r < 0)
      continue;
    // The 6 is the length of "return". What follows is stripped of quotes, semicolon and blanks,
    // and of the carriage return that splitting on line feeds leaves behind in files with Windows
    // line ends.
    QString versie = regels[i].mid(r + 6);
    for (QChar c : {QLatin1Char('\''), QLatin1Char(';'), QLatin1Char(' '), QLatin1Char('\t'), QLatin1Char('\r')})
      versie.remove(c);
    return versie;
  }
  return QStringLiteral("0");
}

struct rFrameworkCache {
  bool bekend = false;
  QString versie;
};
// Returned by reference to one static object, so the reading, filling and clearing functions all
// work on the same cache.
rFrameworkCache& FrameworkCache() {
  static rFrameworkCache cache;
  return cache;
}

}  // namespace

// --- the document archive -------------------------------------------------------------

QString GeefArchiefMap(TVerkoopdocumentType soort, int klantnummer, int verkoopnummer) {
  return DocumentMap(VerkoopMap(soort), klantnummer, verkoopnummer);
}

// Counts files in subfolders too. A folder that does not exist counts as 0 and is not created by
// asking; sale number -1 counts everything of the customer for this kind.
int ArchiefMapBestandenTellen(TVerkoopdocumentType soort, int klantnummer, int verkoopnummer) {
  const QString map = GeefArchiefMap(soort, klantnummer, verkoopnummer);
  if (map.isEmpty() || !QFileInfo(map).isDir())
    return 0;
  return CountFilesRecursive(map);
}

QString GeefArchiefMapInkoop(TInkoopdocumentType soort, int leveranciernummer, int inkoopnummer) {
  return DocumentMap(InkoopMap(soort), leveranciernummer, inkoopnummer);
}

// Kind 2 with number 7 gives ".../contactdocs/contacts/7/" and kind 3 gives
// ".../contactdocs/suppliers/7/". Any other kind has its numbers directly below contactdocs.
QString GeefArchiefMapContactdocs(int relatiesoort, int relatienummer) {
  const QString admin = Admin();
  if (admin.isEmpty())
    return {};
  QString map = admin + QStringLiteral("/archive/contactdocs/");
  if (relatiesoort == 2)
    map += QStringLiteral("contacts/");
  else if (relatiesoort == 3)
    map += QStringLiteral("suppliers/");
  return map + QString::number(relatienummer) + QLatin1Char('/');
}

// For the temporary folder the kind, customer and sale number play no part; only the document
// number and the time stamp make up the name.
QString GeefArchiefBestandsnaam(TVerkoopdocumentType soort, int klantnummer, int verkoopnummer, bool naarTemp,
                                const QString& documentnummer) {
  return ArchiefNaam(naarTemp ? GeefAdminTempMap() : GeefArchiefMap(soort, klantnummer, verkoopnummer), documentnummer);
}

QString GeefArchiefBestandsnaamInkoop(TInkoopdocumentType soort, int leveranciernummer, int inkoopnummer,
                                      int documentnummer) {
  return ArchiefNaam(GeefArchiefMapInkoop(soort, leveranciernummer, inkoopnummer), QString::number(documentnummer));
}

// Keeps the given file name and adds no time stamp. Each file number has its own subfolder, so two
// attachments with the same name do not overwrite each other.
QString GeefArchiefBestandsnaamContact(int relatiesoort, int relatienummer, int bestandsnummer,
                                       const QString& bestandsnaam) {
  // Tested before the number is added: an empty base plus file number 5 would otherwise create a
  // folder "5" in the working directory.
  const QString basis = GeefArchiefMapContactdocs(relatiesoort, relatienummer);
  if (basis.isEmpty())
    return {};
  const QString map = basis + QString::number(bestandsnummer);
  ForceFolder(map);
  return map + QLatin1Char('/') + ReplaceCharsOfClass(bestandsnaam, QLatin1Char('_'));
}

namespace {

// Whether every file below the source has its copy, of the same size, at the
// same place below the target.
bool AllesAangekomen(const QString& bron, const QString& doel) {
  // Hidden and system entries are listed as well, because the purge that follows a positive answer
  // must not remove a file that was never checked. A source without files gives true.
  QDirIterator it(bron, QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString bestand = it.next();
    const QFileInfo origineel = it.fileInfo();
    if (origineel.isSymLink())
      continue;  // links are not copied as files and hold no documents of their own
    // The path relative to the source is repeated below the target: "x/b.pdf" under the source
    // must be "x/b.pdf" under the target. Sizes are compared, not contents.
    const QFileInfo kopie(doel + QLatin1Char('/') + QDir(bron).relativeFilePath(bestand));
    if (!kopie.isFile() || kopie.size() != origineel.size())
      return false;
  }
  return true;
}

}  // namespace

// A source that is empty or does not exist counts as success, since there is nothing to move.
// Otherwise true means that the rename succeeded, or that copying, checking and purging all did.
bool ArchiefMapVerplaatsen(const QString& bron, const QString& doel) {
  if (bron.isEmpty() || !QFileInfo(bron).isDir())
    return true;
  // Where nothing stands yet the folder is renamed: one step that either
  // moves everything or nothing. On another file system, or into a folder
  // that exists, it is copied file by file.
  if (!doel.isEmpty() && !QFileInfo::exists(doel)) {
    // Archive paths end in a slash, and cleaning removes it. With the slash left on, absolutePath
    // would give the target itself instead of its parent, and creating that would stand in the way
    // of the rename.
    const QString naar = QDir::cleanPath(doel);
    if (ForceFolder(QFileInfo(naar).absolutePath()) && QDir().rename(QDir::cleanPath(bron), naar))
      return true;
  }
  // The whole tree moves, attachments in subfolders included; the source
  // goes only once every file arrived: a failed copy leaves the documents
  // where they were.
  return ForceFolder(doel) && CopyFolderTree(bron, doel, true) && AllesAangekomen(bron, doel) &&
         DirPurge(bron, false, true);
}

void ArchiefMappenVerplaatsen(int oudeKlantnummer, int nieuweKlantnummer, int verkoopnummer) {
  // Relies on the kinds being numbered consecutively from the first to the last named here; a kind
  // outside that range would not be moved. Kinds that share a folder come by more than once, and
  // after a successful move the later turns find no source and do nothing. A failed move does not
  // stop the others.
  for (int soort = otPrijsofferte; soort <= otExtraDocument; ++soort) {
    const auto kind = static_cast<TVerkoopdocumentType>(soort);
    ArchiefMapVerplaatsen(GeefArchiefMap(kind, oudeKlantnummer, verkoopnummer),
                          GeefArchiefMap(kind, nieuweKlantnummer, verkoopnummer));
  }
}

// --- database backups -------------------------------------------------------------------

QString GeefBackupNaam(tElevateDBBackupTypes soort, int generatie) {
  // The update backup of generation 2 becomes "<database>/backups/dbbackup-update-old.EDBBkp".
  // Generation 3 adds "-old-old", and any other number gives the plain name.
  QString naam;
  switch (soort) {
    case edbtStandaad:
      naam = QStringLiteral("dbbackup-standard");
      break;
    case edbtUpdate:
      naam = QStringLiteral("dbbackup-update");
      break;
    case edbtDBCheck:
      naam = QStringLiteral("dbbackup-dbcheck");
      break;
    case edbtRestoreDBBackup:
      naam = QStringLiteral("dbbackup-RestoreDBBackup");
      break;
  }
  if (generatie == 2)
    naam += QStringLiteral("-old");
  else if (generatie == 3)
    naam += QStringLiteral("-old-old");
  return GeefBackupBestandsnaam(naam);
}

QString GeefBackupBestandsnaam(const QString& naam) {
  const QString db = GeefDatabaseMap();
  if (db.isEmpty())
    return {};
  return db + QStringLiteral("/backups/") + naam + QStringLiteral(".EDBBkp");
}

// --- rich-text notes of records -----------------------------------------------------------

QString GeefTekstbestandNaam(const QString& tabel, const QString& veld, const QString& sleutel, int soort) {
  // Table "Orders", field "Memo", key "12" and kind 0 give "orders_memo_12.rvf" in the texts
  // folder. Kind 1 ends in ".tx", and other kinds get no extension. Slashes in the key are
  // replaced, so the file stays directly in that folder.
  if (CentralModule == nullptr)
    return {};
  const QString map = CentralModule->TextsDir();
  if (map.isEmpty())
    return {};
  QString naam = tabel + QLatin1Char('_') + veld + QLatin1Char('_') + sleutel;
  if (soort == 0)
    naam += QStringLiteral(".rvf");
  else if (soort == 1)
    naam += QStringLiteral(".tx");
  // Note files are kept in lower case; the administration's own folder is
  // left as it is, since file names here are case-sensitive.
  return map + QLatin1Char('/') + AlsBestandsnaam(naam.toLower());
}

// Reads the key from the record the dataset stands on at that moment, so the caller must have it
// positioned first. A second key field is joined on with an underscore, as in "12_3".
QString GeefTekstbestandVanVeld(TDataSource* bron, const QString& veld, const QString& sleutelveld, int soort,
                                const QString& tweedeSleutelveld) {
  if (bron == nullptr || bron->DataSet() == nullptr || veld.isEmpty() || sleutelveld.isEmpty()) {
    ShowMessageDialog(QString(), -1, QString(), QString(), 0, -1,
                      QStringLiteral("Datasource or DataField not specified"));
    return {};
  }
  TDataSet& data = *bron->DataSet();
  QString sleutel = data.FieldByName(sleutelveld).AsString();
  if (!tweedeSleutelveld.isEmpty())
    sleutel += QLatin1Char('_') + data.FieldByName(tweedeSleutelveld).AsString();
  // This text is a marker and not a path. It sets a record without a key apart from the empty
  // result, which stands for a missing source or folder.
  if (sleutel.isEmpty())
    return QStringLiteral(">>>>>>>>");
  // A database table supplies its table name; any other dataset supplies its own Name, which then
  // decides what the file is called.
  auto* tabel = dynamic_cast<TDbTable*>(&data);
  return GeefTekstbestandNaam(tabel ? tabel->TableName() : data.Name, veld, sleutel, soort);
}

// --- the shop's stock pictures ------------------------------------------------------------

QString GeefVoorraadAfbeelding123(int nummer, bool bestandZoeken) {
  const QString map = GeefMapPicturesStock();
  if (map.isEmpty())
    return {};
  // Every number other than 2 and 3 means the first picture, 4 included. That is why the HTML
  // function sends 4 to the separate function for the fourth picture.
  const char* naam = nummer == 2 ? "picture2" : nummer == 3 ? "picture3" : "picture1";
  return EersteBestand(map + QLatin1Char('/') + QLatin1String(naam), bestandZoeken);
}

QString GeefVoorraadAfbeelding4(bool bestandZoeken) {
  const QString map = GeefMapPicturesStock();
  if (map.isEmpty())
    return {};
  return EersteBestand(map + QStringLiteral("/picture4"), bestandZoeken);
}

// Copies the picture to the target folder and returns the image tag for a Twig template. With
// picture2.jpg and prefix "img/" the tag refers to "img/stock_picture2.jpg"; nothing is put
// between prefix and name, so the prefix must bring its own slash.
QString GeefVoorraadAfbeeldingHtml(const QString& doelmap, int nummer, const QString& adresVoorvoegsel) {
  const QString afbeelding = nummer == 4 ? GeefVoorraadAfbeelding4(true) : GeefVoorraadAfbeelding123(nummer, true);
  // The search returns a path without extension when no picture exists, so the file itself is
  // tested here and not just whether the path is empty.
  if (afbeelding.isEmpty() || !QFileInfo(afbeelding).isFile())
    return {};
  const QString naam = QStringLiteral("stock_") + QFileInfo(afbeelding).fileName();
  FileCopy(afbeelding, AddTrailingBackslash(FromStoredPath(doelmap)) + naam);
  return QStringLiteral("<img src=\"{{ asset('") + adresVoorvoegsel + naam + QStringLiteral("') }}\" />");
}

// --- an article's media block as rich text ------------------------------------------------

QString GeefMediastructuurBestand(bool groot, int artikelnummer, bool forceren) {
  // Setting 1 always generates, 0 only when the caller forces it, and any other value never does,
  // even when forced.
  const int genereren = InstellingNrOphalenInt(tInstellingNr::Sales_Common_GenerateMediablocks, QString(), 0);
  if (!(genereren == 1 || (genereren == 0 && forceren)))
    return {};
  TMediaBlokMap blokken = TMediaBlokMap::VanEigenaar(mbktArticles, QString::number(artikelnummer),
                                                     groot ? QStringLiteral("l") : QStringLiteral("s"), QString());
  if (!blokken.Gebonden() || !blokken.Laden())
    return {};
  // The first line that names an existing .rvf file decides the result, and later ones are not
  // read. The extension is matched in any case, so ".RVF" counts too.
  for (const QString& regel : blokken.Regels()) {
    if (!regel.toLower().endsWith(QLatin1String(".rvf")))
      continue;
    // Only plain names of the folder; any other line is passed over.
    const QString bestand = blokken.BlokPad(regel);
    if (bestand.isEmpty() || !QFileInfo(bestand).isFile())
      continue;
    return RichTextBestandNaarRtf(bestand);
  }
  return {};
}

// --- the web framework ---------------------------------------------------------------------

QString GeefFrameworkVersie(int generatie) {
  // Generation 0 stands for the web shop's current engine. Generation 2 is read from inside a zip
  // file, and every other one from a loose PHP file.
  if (generatie == 0)
    generatie = WebwinkelEngineGeneratie();
  QByteArray bron;
  if (generatie == 2) {
    const QString archief = GeefProgrammaWebshopMap() + QStringLiteral("/scriptstvl/framework10/framework.zip");
    // The bundle's own source comes first; the kernel file is read only when that entry yields
    // nothing.
    bron = ZipEntryLezen(archief, QStringLiteral("src/Brevanto/CoreBundle/BrevantoCoreBundle.php"));
    if (bron.isEmpty())
      bron = ZipEntryLezen(archief, QStringLiteral("src/Kernel.php"));
  } else {
    QFile bestand(GeefMapScriptsCoreBundle() + QStringLiteral("/BrevantoCoreBundle.php"));
    if (bestand.open(QIODevice::ReadOnly))
      bron = bestand.readAll();
  }
  // A source that is missing, empty or cannot be opened gives "0", the same answer as a source
  // without the version function.
  if (bron.isEmpty())
    return QStringLiteral("0");
  return VersieUitBron(QString::fromUtf8(bron));
}

QString GeefFrameworkVersieGecached() {
  rFrameworkCache& cache = FrameworkCache();
  // An empty version is never served from the cache. A source with "return '';" yields one, and it
  // is then read again at the next call. With caching off each call reads the source, but still
  // stores the result.
  if (MapCacheAan() && cache.bekend && !cache.versie.isEmpty())
    return cache.versie;
  cache.versie = GeefFrameworkVersie(0);
  cache.bekend = true;
  return cache.versie;
}

bool FrameworkVersieNieuwerDan(int welke) {
  // The very large last part puts the reference above the patch releases of its series: 10.1.5
  // lies below "10.1.99999999" and 10.2.0 above it. Any other choice compares with 0.0.0.
  const QString referentie = welke == 0   ? QStringLiteral("10.1.99999999")
                             : welke == 1 ? QStringLiteral("10.4.99999999")
                                          : QStringLiteral("0.0.0");
  // The reference goes first and the installed version second; exchanging them would turn the
  // question around.
  return CompareVersions(referentie, GeefFrameworkVersieGecached(), false, 3);
}

void FrameworkVersieCacheWissen() {
  // Clearing the flag is enough, because the old text is used only while the flag is set. Needed
  // after the framework or the engine generation changes, or the cached version would keep being
  // returned.
  FrameworkCache().bekend = false;
}

}  // namespace brevanto
