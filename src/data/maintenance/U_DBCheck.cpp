/*
 * Maintains an administration in one run: repairs its database tables and data, then tidies its
 * folders. TDBCheck::Uitvoeren directs the work and carries out the steps its options ask for, in
 * a fixed order: table repair and data corrections while the data module's files are closed, then,
 * with them open again, the subscriptions and the file cleanups. The free functions do the
 * separate steps, the data corrections on the connection they are handed and the cleanups on
 * folders below CentralModule->AdminFolder. Most files that have to go are moved by NaarPrullenbak
 * to the "trash" folder, where they keep their relative path. Progress goes out through the Stap,
 * TabelTonen and Voortgang callbacks.
 */
#include "data/maintenance/U_DBCheck.h"

#include "data/administrations/U_ExclusieveToegang.h"
#include "data/administrations/U_Mappen.h"
#include "data/datamodule/U_ArtikelOpzoeken.h"
#include "data/datamodule/U_DataMod_Ord.h"
#include "data/maintenance/U_DatabaseBackups.h"
#include "data/settings/U_Instellingen.h"
#include "foundation/U_BusyCursor.h"
#include "foundation/U_NotBuiltYet.h"
#include "foundation/U_files.h"
#include "platform/db/U_DbConnection.h"
#include "sales/stock/U_DataMod_Mut.h"
#include "shell/services/U_CentralModule.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QSet>

#include <algorithm>

namespace brevanto {

// Empty when there is no administration folder; NaarPrullenbak makes the same test first, so it
// does not build a target from an empty path.
QString GeefPrullenbakMap() {
  if (!CentralModule || CentralModule->AdminFolder.isEmpty())
    return {};
  return QDir(CentralModule->AdminFolder).filePath(QStringLiteral("trash"));
}

// Moves one file or a whole folder. The result is false when nothing was moved: no administration,
// a path that does not exist or lies outside the administration folder, or a failed rename. The
// cleanups here ignore the result, so an item that cannot be moved stays where it is and the run
// goes on.
bool NaarPrullenbak(const QString& pad) {
  if (!CentralModule || CentralModule->AdminFolder.isEmpty())
    return false;
  // Canonical paths have links and ".." resolved, so the prefix test below compares real
  // locations. For a path that does not exist Qt returns an empty string, which the test refuses
  // as well.
  const QString admin = QDir(CentralModule->AdminFolder).canonicalPath();
  const QString bron = QFileInfo(pad).canonicalFilePath();
  // The added slash matters: with the administration in /data/shop it refuses /data/shop2/a.jpg,
  // and also /data/shop itself.
  if (bron.isEmpty() || admin.isEmpty() || !bron.startsWith(admin + QLatin1Char('/')))
    return false;
  // The part below the administration folder is kept: /data/shop/pics/7.jpg becomes
  // trash/pics/7.jpg. The + 1 skips the slash.
  const QString doel = QDir(GeefPrullenbakMap()).filePath(bron.mid(admin.size() + 1));
  QDir().mkpath(QFileInfo(doel).absolutePath());
  // The rename does not replace something that is already there, so an earlier trash copy goes
  // first. For a folder that means its whole contents; NaarPrullenbakSamenvoegen exists for
  // folders whose earlier trash copy must be kept.
  if (QFileInfo(doel).isDir())
    QDir(doel).removeRecursively();
  else if (QFileInfo::exists(doel))
    QFile::remove(doel);
  return QDir().rename(bron, doel);
}

// Reads the article number from a picture's file name, or gives -1 when that part is not a number.
// The number is what precedes the first underscore, or, in the options folder, the part between
// the first and the second: "123_2.jpg" gives 123, and "5_123_1.jpg" gives 123 with optiesMap. A
// name without an underscore is read whole in both cases, so "123.jpg" gives 123 and "logo.jpg"
// gives -1.
int ArtikelVanAfbeelding(const QString& bestandsnaam, bool optiesMap) {
  const QString naam = QFileInfo(bestandsnaam).completeBaseName();
  QString deel = naam;
  const int streep = naam.indexOf(QLatin1Char('_'));
  if (streep >= 0)
    deel = optiesMap ? naam.mid(streep + 1).section(QLatin1Char('_'), 0, 0) : naam.left(streep);
  bool ok = false;
  const int nummer = deel.toInt(&ok);
  return ok ? nummer : -1;
}

// Reads the existing article numbers once and then looks up each picture's number in that set, so
// there is no query per file. Only files directly in the picture folders are looked at, not those
// in subfolders.
void AfbeeldingenVerwijderdeArtikelenOpruimen(TDbConnection& db) {
  QSet<qint64> artikelen;
  for (const auto& rij : db.Execute(QStringLiteral("SELECT Nummer FROM Artikels ORDER BY Nummer")).rows)
    artikelen.insert(rij[0].ToInt64());
  const struct {
    QString (*map)(bool);
    bool opties;
  } mappen[] = {{&GeefMapPicturesArticlesMini, false},        {&GeefMapPicturesArticlesSmall, false},
                {&GeefMapPicturesArticlesBig, false},         {&GeefMapPicturesArticlesZoom, false},
                {&GeefMapPicturesArticlesLightboxBig, false}, {&GeefMapPicturesArticlesLightboxSmall, false},
                {&GeefMapPicturesArticlesOptions, true}};
  for (const auto& m : mappen) {
    const QString map = m.map(false);
    if (map.isEmpty() || !QFileInfo(map).isDir())
      continue;
    for (const QFileInfo& bestand : QDir(map).entryInfoList(QDir::Files)) {
      const int nummer = ArtikelVanAfbeelding(bestand.fileName(), m.opties);
      // A name without a number gives -1 and its file stays, since it cannot be tied to an
      // article.
      if (nummer >= 0 && !artikelen.contains(nummer))
        NaarPrullenbak(bestand.absoluteFilePath());
    }
    QCoreApplication::processEvents();
  }
}

// Clears order files last changed more than two months before nu; one changed exactly at the limit
// stays. addMonths falls back to the last day of a shorter month: from 30 April 2023 the limit is
// 28 February 2023. CentralModule must exist, which Uitvoeren tests before the call.
void OrderbestandenOpruimen(const QDateTime& nu) {
  const QDateTime grens = nu.addMonths(-2);
  for (const QString& map : {GeefMapOrdersXml(), GeefMapOrdersXmlBis()}) {
    if (map.isEmpty() || !QFileInfo(map).isDir())
      continue;
    for (const QFileInfo& bestand : QDir(map).entryInfoList(QDir::Files)) {
      if (bestand.lastModified() >= grens)
        continue;
      // An order file already in the trash stays there; this copy goes.
      const QString admin = QDir(CentralModule->AdminFolder).canonicalPath();
      const QString pad = bestand.canonicalFilePath();
      // The same target that NaarPrullenbak would work out. It is needed here beforehand, because
      // NaarPrullenbak would replace the older trash copy, while for order files that first copy
      // has to remain.
      const QString doel = QDir(GeefPrullenbakMap()).filePath(pad.mid(admin.size() + 1));
      if (QFileInfo::exists(doel))
        QFile::remove(pad);
      else
        NaarPrullenbak(pad);
    }
  }
}

namespace {

// Moves a folder below "trash", merging it into a folder already there: its
// files replace those of the same name.
void NaarPrullenbakSamenvoegen(const QString& map) {
  const QString admin = QDir(CentralModule->AdminFolder).canonicalPath();
  const QString bron = QFileInfo(map).canonicalFilePath();
  if (bron.isEmpty() || !bron.startsWith(admin + QLatin1Char('/')))
    return;
  const QString doel = QDir(GeefPrullenbakMap()).filePath(bron.mid(admin.size() + 1));
  // Without an earlier trash copy the folder moves in one rename. Otherwise it is taken apart
  // below, as NaarPrullenbak would first delete the existing trash folder with all that is in it.
  if (!QFileInfo(doel).isDir()) {
    NaarPrullenbak(bron);
    return;
  }
  for (const QFileInfo& item :
       QDir(bron).entryInfoList(QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot)) {
    if (item.isDir())
      NaarPrullenbakSamenvoegen(item.absoluteFilePath());
    else
      NaarPrullenbak(item.absoluteFilePath());
  }
  // rmdir removes only an empty folder, so if an item could not be moved, the source folder stays
  // with that item in it.
  QDir().rmdir(bron);
}

// The folders exactly `diepte` levels below the folder.
QStringList MappenOpDiepte(const QString& map, int diepte) {
  // Each round replaces the list by the subfolders of its folders: with a/b/c below the folder,
  // depth 1 gives a, depth 2 gives a/b and depth 3 gives a/b/c. Depth 0 gives the folder itself,
  // and a depth beyond the tree gives an empty list.
  QStringList mappen{map};
  for (int i = 0; i < diepte; ++i) {
    QStringList onder;
    for (const QString& m : mappen)
      for (const QFileInfo& sub : QDir(m).entryInfoList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name))
        onder << sub.absoluteFilePath();
    mappen = onder;
  }
  return mappen;
}

}  // namespace

// Kind 0 holds one subfolder per article, named by its number. Folders of articles that no longer
// exist are merged into the trash, so blocks put there earlier under other names are kept.
void MediablokkenVerwijderdeArtikelenOpruimen(TDbConnection& db) {
  const QString map = GeefMediablokkenMap(0);
  if (map.isEmpty() || !QFileInfo(map).isDir())
    return;
  QSet<qint64> artikelen;
  for (const auto& rij : db.Execute(QStringLiteral("SELECT Nummer FROM Artikels ORDER BY Nummer")).rows)
    artikelen.insert(rij[0].ToInt64());
  for (const QFileInfo& sub : QDir(map).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot)) {
    bool getal = false;
    const qint64 nummer = sub.fileName().toLongLong(&getal);
    // A folder whose name is not a number belongs to no article that can be looked up, and stays.
    if (getal && !artikelen.contains(nummer))
      NaarPrullenbakSamenvoegen(sub.absoluteFilePath());
  }
}

void LegeMediablokkenOpruimen() {
  // Articles keep their blocks three levels deep, the others two.
  const int diepten[] = {4, 3, 3, 3};
  for (int soort = 0; soort < 4; ++soort) {
    const QString map = GeefMediablokkenMap(soort);
    if (map.isEmpty() || !QFileInfo(map).isDir())
      continue;
    // Works from the top down and lists the folders anew for each depth, so a folder that moved
    // along with its parent is not visited again.
    for (int diepte = 1; diepte <= diepten[soort]; ++diepte) {
      for (const QString& sub : MappenOpDiepte(map, diepte))
        if (FolderFileCount(sub) == 0)
          NaarPrullenbak(sub);
      QCoreApplication::processEvents();
    }
  }
}

// Moves archive files last changed more than `jaren` years before nu to the trash, then deletes
// the archive folders that hold no files. With jaren 7 the limit is 84 months back; with 0 it is
// nu itself. The "archive" folder itself is not in the list of folders and remains. CentralModule
// must exist.
void ArchiefbestandenOpruimen(const QDateTime& nu, int jaren) {
  const QString archief = QDir(CentralModule->AdminFolder).filePath(QStringLiteral("archive"));
  if (!QFileInfo(archief).isDir())
    return;
  const QDateTime grens = nu.addMonths(-12 * jaren);
  QDirIterator it(archief, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
  // The old files are collected first and moved afterwards, so that the iterator does not walk a
  // tree that is changing under it.
  QStringList oud;
  while (it.hasNext()) {
    it.next();
    if (it.fileInfo().lastModified() < grens)
      oud << it.filePath();
  }
  for (const QString& bestand : oud)
    NaarPrullenbak(bestand);
  // Deepest first, so that a folder whose subfolders were all empty goes too.
  QStringList mappen;
  QDirIterator mi(archief, QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
  while (mi.hasNext())
    mappen << mi.next();
  // A subfolder's path is longer than its parent's, so sorting by length puts it first:
  // archive/2015/03 comes before archive/2015.
  std::sort(mappen.begin(), mappen.end(), [](const QString& a, const QString& b) { return a.size() > b.size(); });
  for (const QString& map : mappen)
    if (FolderFileCount(map) == 0)
      QDir(map).removeRecursively();
}

// Brings each article's category and group in line with its subcategory, then its group in line
// with its category. The order counts: the second update reads the category that the first has
// just set. With subcategory 12 under category 3 and group 5, and category 3 itself in group 8,
// the article gets category 3 and group 5 first and ends in group 8. Both updates are committed
// together or not at all.
void ArtikelgroepStructuurNakijken(TDbConnection& db) {
  db.StartTransaction();
  try {
    // The EXISTS part limits the update to articles that differ or have no value yet. The IS NULL
    // tests are needed because in SQL a comparison with NULL does not count as true.
    db.Execute(QStringLiteral(
        "UPDATE Artikels SET "
        "Categorie = (SELECT S.Categorie FROM Subcategorieen S WHERE S.Subcategorienr = Artikels.Subcategorie), "
        "Artikelgroep = (SELECT S.Artikelgroep FROM Subcategorieen S WHERE S.Subcategorienr = Artikels.Subcategorie) "
        "WHERE Subcategorie IS NOT NULL AND EXISTS (SELECT 1 FROM Subcategorieen S WHERE S.Subcategorienr = "
        "Artikels.Subcategorie AND (Artikels.Categorie IS NULL OR Artikels.Categorie <> S.Categorie OR "
        "Artikels.Artikelgroep IS NULL OR Artikels.Artikelgroep <> S.Artikelgroep))"));
    // A category without a group of its own leaves its articles' groups alone.
    db.Execute(QStringLiteral(
        "UPDATE Artikels SET "
        "Artikelgroep = (SELECT C.Artikelgroep FROM Categorieen C WHERE C.Categorienr = Artikels.Categorie) "
        "WHERE Categorie IS NOT NULL AND EXISTS (SELECT 1 FROM Categorieen C WHERE C.Categorienr = "
        "Artikels.Categorie AND C.Artikelgroep IS NOT NULL AND (Artikels.Artikelgroep IS NULL OR "
        "Artikels.Artikelgroep <> C.Artikelgroep))"));
    db.Commit();
  } catch (...) {
    db.Rollback();
    throw;
  }
}

// Keeps one subscription per id, the one with the lowest nummer, ignoring case, and removes the
// others, those without an id and the payments left without a subscription. Of the rows 1 "AB", 2
// "ab" and 3 "CD", row 2 goes.
void AbonnementenOpschonen(TDbConnection& db) {
  const TDbResult rijen = db.Execute(QStringLiteral("SELECT nummer, id FROM subscription ORDER BY nummer"));
  QSet<QString> gezien;
  QStringList weg;
  for (const auto& rij : rijen.rows) {
    const QString id = rij[1].ToText().toLower();
    if (!id.isEmpty() && !gezien.contains(id))
      gezien.insert(id);
    else
      weg << QString::number(rij[0].ToInt64());
  }
  db.StartTransaction();
  try {
    // The surplus rows get the id that the DELETE below selects on. This goes in groups of 500 to
    // keep the statements short: 1200 rows take three updates, of 500, 500 and 200. The numbers
    // come from integers, so they can be put into the text as they are.
    for (qsizetype i = 0; i < weg.size(); i += 500)
      db.Execute(QStringLiteral("UPDATE subscription SET id = '' WHERE nummer IN (%1)")
                     .arg(weg.mid(i, 500).join(QStringLiteral(", "))));
    db.Execute(QStringLiteral("DELETE FROM subscription WHERE id = '' OR id IS NULL"));
    // Has to follow the delete above: only then do the payments of the removed subscriptions count
    // as having none.
    db.Execute(QStringLiteral(
        "DELETE FROM subscriptionpayments WHERE subscriptionnr NOT IN (SELECT nummer FROM subscription)"));
    db.Commit();
  } catch (...) {
    db.Rollback();
    throw;
  }
}

// Passes a line to the log, if there is one, and lets waiting events through at most once per 40
// ms, about 25 times a second.
void TDBCheck::Stap(const QString& tekst) {
  if (Log)
    Log(tekst);
  // Every line goes into the log; the window is drawn again a few dozen
  // times a second, not once per line (a check of every table writes
  // hundreds of lines that would each cost a repaint).
  constexpr qint64 kBijwerkenMs = 40;
  // The timer is not valid before the first line, so that one is always drawn. It restarts after
  // the events are handled, so their own time does not count towards the 40 ms.
  if (bijgewerkt_.isValid() && bijgewerkt_.elapsed() < kBijwerkenMs)
    return;
  QCoreApplication::processEvents();
  bijgewerkt_.start();
}

// False means that nothing was done: no open connection, or no exclusive access to the
// administration. True means that the run reached its end, also when the log names a table that
// could not be repaired. An exception from a step leaves the method and skips the steps after it.
bool TDBCheck::Uitvoeren(const rDBCheckOpties& opties) {
  if (!DataMod_Ord || !DataMod_Ord->EDBDatabase.Connected())
    return false;
  TDataMod_Ord& dm = *DataMod_Ord;
  // A local object that lives until the method returns, so it spans the file cleanups too.
  TExclusieveToegang toegang;
  if (!toegang.Verkregen())
    return false;
  TBusyCursor busy;
  if (automatisch) {
    Stap(QStringLiteral("Cleaning database temp files"));
    ClearTempOfAdmin();
  } else {
    // The backup is made before the first change. An automatic run makes none here and only clears
    // the temporary files.
    Stap(QStringLiteral("Creating database backup and cleaning temp files"));
    MaakElevateDBBackup(edbtDBCheck);
    Stap(QStringLiteral("Database backup created and tem files cleaned"));
  }
  dm.BestandenSluiten(true);
  TDbConnection& db = dm.EDBDatabase.Connection();

  if (opties.tabellenHerstellen || opties.tabellenOptimaliseren) {
    const QStringList tabellen = db.TableNames();
    // Without the server's index verification the rebuild still runs; the
    // log says what was not verified.
    if (opties.tabellenHerstellen && IndexVerificatieOntbreekt(db))
      Stap(QStringLiteral(
          "Index verification (amcheck) is not available on this server; indexes are rebuilt unchecked"));
    for (int i = 0; i < tabellen.size(); ++i) {
      const QString& tabel = tabellen[i];
      if (TabelTonen)
        TabelTonen(tabel);
      if (opties.tabellenHerstellen) {
        Stap(QStringLiteral("Repair"));
        const QStringList fouten = TabelControleren(db, tabel);
        for (const QString& fout : fouten)
          Stap(tabel + QStringLiteral(": ") + fout);
        // The rebuild runs for every table, also when the check found no faults. The second check,
        // further on, is made only for a table that had some, to log whether they are gone.
        TabelHerstellen(db, tabel);
        // A counter behind its column would hand out a number in use.
        for (const QString& regel : IdentiteitenHerstellen(db, tabel))
          Stap(regel);
        if (!fouten.isEmpty()) {
          const QStringList over = TabelControleren(db, tabel);
          Stap(over.isEmpty() ? tabel + QStringLiteral(": repaired")
                              : tabel + QStringLiteral(": not repaired: ") + over.join(QStringLiteral("; ")));
        }
      }
      if (opties.tabellenOptimaliseren) {
        Stap(QStringLiteral("Optimize"));
        TabelOptimaliseren(db, tabel);
      }
      if (Voortgang)
        Voortgang(i + 1, static_cast<int>(tabellen.size()));
    }
    if (opties.tabellenOptimaliseren)
      DatabaseCompacteren(db);
  }
  // Links to articles that no longer exist are cut before the refresh below copies data to the
  // remaining ones. With both columns cleared, such a row is an ordinary article again.
  if (opties.weesSnelkoppelingen) {
    Stap(QStringLiteral("Article link check"));
    db.Execute(QStringLiteral(
        "UPDATE artikels SET Snelkoppeling = NULL, IsSnelkoppeling = false WHERE IsSnelkoppeling = true AND "
        "(Snelkoppeling IS NULL OR Snelkoppeling NOT IN (SELECT B.Nummer FROM artikels B))"));
  }
  if (opties.snelkoppelingenVerversen) {
    Stap(QStringLiteral("Article link data refresh"));
    UpdateVeldenVanSnelkoppelingen(db, -1);
  }
  if (opties.artikelgroepStructuur) {
    Stap(QStringLiteral("Articlegroup check"));
    ArtikelgroepStructuurNakijken(db);
    MaakAdministratieveArtikelgroep(db);
  }
  if (opties.weesVarianten) {
    Stap(QStringLiteral("Article variants check"));
    // One delete per side of the pair, so a variant row goes when either its article or its
    // variant no longer exists. The column names come from this fixed list.
    for (const char* kant : {"V.Artikel", "V.Variant"})
      db.Execute(QStringLiteral("DELETE FROM Artikelvarianten WHERE nummer IN (SELECT V.nummer FROM Artikelvarianten V "
                                "LEFT JOIN Artikels A ON %1 = A.Nummer WHERE A.Nummer IS NULL)")
                     .arg(QLatin1String(kant)));
  }
  if (opties.standaardBtw) {
    Stap(QStringLiteral("VAT check on articles"));
    const TDbResult btw = db.Execute(QStringLiteral("SELECT Naam, Basistarief FROM BTW"));
    QString naam;
    // Stops at the first rate marked as Basistarief. If none is marked, naam holds the last row
    // read: of Laag, Hoog and Nul with only Hoog marked it is Hoog, with none marked it is Nul. An
    // empty BTW table leaves the articles as they are.
    for (const auto& rij : btw.rows) {
      naam = rij[0].ToText();
      if (rij[1].ToBool())
        break;
    }
    if (!btw.rows.empty())
      db.Execute(QStringLiteral("UPDATE Artikels SET BTWtarief = ? WHERE BTWtarief IS NULL OR BTWtarief = '' OR "
                                "BTWtarief = '-1'"),
                 {naam});
  }
  if (opties.voorraadLocaties) {
    Stap(QStringLiteral("Assign locations to stocks"));
    // These repairs are not handed the connection, unlike the other steps. They run one after
    // another in the order listed.
    for (void (*reparatie)() :
         {&DataMod_MutLocaties_CheckOpBestaanOnbepaaldeLocatie, &DataMod_MutLocaties_ForceLocatieBijArtikelen,
          &DataMod_MutLocaties_VerwijderTHTUitVoorradenNietTHTArtikelen,
          &DataMod_MutLocaties_StandaardArtikelLocatieToekennenAanVoorradenZonder,
          &DataMod_MutLocaties_ArtikelVoorraadOntdubbelen})
      reparatie();
  }
  // The counterpart of BestandenSluiten above. The repairs before it change tables while the data
  // module has them closed, so its components read the corrected data when they open.
  dm.BestandenOpenen(false, false);

  if (opties.abonnementen && GetEOrders_API_Subscription()) {
    Stap(QStringLiteral("Clean up subscriptions"));
    AbonnementenOpschonen(db);
    Stap(QStringLiteral("Succesfull Clean up of subscriptions"));
    Stap(QString(33, QLatin1Char('*')));
    Stap(QString());
  }
  if (opties.verwijderdeArtikelen) {
    Stap(QStringLiteral("Deleted articles cleanup"));
    AfbeeldingenVerwijderdeArtikelenOpruimen(db);
    MediablokkenVerwijderdeArtikelenOpruimen(db);
  }
  // The folder steps from here on need CentralModule for the administration's path and are passed
  // over without it.
  if (opties.mediablokken && CentralModule) {
    Stap(QStringLiteral("Mediablocks cleanup"));
    LegeMediablokkenOpruimen();
  }
  if (opties.orderbestanden && CentralModule) {
    Stap(QStringLiteral("Order XML cleanup"));
    OrderbestandenOpruimen(QDateTime::currentDateTime());
  }
  if (opties.oudeMappen && CentralModule) {
    Stap(QStringLiteral("Outdated folders cleanup"));
    // Fixed names directly below the administration folder. Those that exist move to the trash
    // whole and replace a folder of the same name that an earlier run put there.
    for (const char* map :
         {"db_old_paradox", "layout", "layout5", "layout6", "layout7", "layout-mobi5", "layout-mobi6", "layout-social5",
          "layout-social6", "layout-mobipreviewimage5", "layout-mobipreviewimage6", "layoutpreviewimage5",
          "layoutpreviewimage6", "layout-socialpreviewimage5", "layout-socialpreviewimage6", "previewbase"}) {
      const QString pad = QDir(CentralModule->AdminFolder).filePath(QLatin1String(map));
      if (QFileInfo(pad).isDir())
        NaarPrullenbak(pad);
    }
  }
  if (opties.archiefbestanden && CentralModule) {
    Stap(QStringLiteral("Archive cleanup"));
    Stap(QStringLiteral("Archive files cleanup"));
    Stap(QStringLiteral("Archive directories cleanup"));
    ArchiefbestandenOpruimen(QDateTime::currentDateTime(), opties.archiefJaren);
  }
  if (opties.afbeeldingenSchalen && CentralModule)
    CentralModule->ResizeImages(true);
  return true;
}

}  // namespace brevanto
