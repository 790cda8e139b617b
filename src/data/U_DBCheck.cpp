/*
 * Checks, repairs and tidies an open administration: its database tables first, then its files on
 * disk. TDBCheck::Uitvoeren drives the run, with an options record choosing the steps and
 * callbacks reporting progress, while the free functions each do one job and keep no state. The
 * table helpers branch on the engine because SQLite and the server take different maintenance
 * statements. The SQL steps run while the module's datasets are closed, and the file clean-ups
 * follow after reopening. Files mostly leave through NaarPrullenbak, which keeps their relative
 * path inside the trash folder.
 */
#include "data/U_DBCheck.h"

#include "data/U_DataMod_Ord.h"
#include "data/U_DatabaseBackups.h"
#include "data/U_ExclusieveToegang.h"
#include "data/U_Mappen.h"
#include "foundation/U_BusyCursor.h"
#include "foundation/U_NotBuiltYet.h"
#include "platform/db/U_DbConnection.h"
#include "sales/U_DataMod_Mut.h"
#include "shell/U_CentralModule.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSet>

namespace brevanto {

QStringList TabelControleren(TDbConnection& db, const QString& tabel) {
  QStringList fouten;
  if (db.Engine() == deSQLite) {
    // SQLite answers with a single row "ok" for a sound table and otherwise one row per problem,
    // so everything except "ok" is collected.
    for (const auto& rij : db.Execute(QStringLiteral("PRAGMA integrity_check(%1)").arg(db.Quote(tabel))).rows) {
      const QString tekst = rij.empty() ? QString() : rij[0].ToText();
      if (tekst != QLatin1String("ok"))
        fouten << tekst;
    }
  } else {
    // The server keeps its tables sound itself; what can go wrong is an index
    // that no longer matches its table, which the rebuild repairs.
    db.Execute(QStringLiteral("SELECT count(*) FROM %1 WHERE false").arg(db.Quote(tabel)));
  }
  // On the server this list is always empty; a table that cannot be queried shows up as a failure
  // of the statement itself.
  return fouten;
}

void TabelHerstellen(TDbConnection& db, const QString& tabel) {
  if (db.Engine() == deSQLite)
    db.Execute(QStringLiteral("REINDEX %1").arg(db.Quote(tabel)));
  else
    db.Execute(QStringLiteral("REINDEX TABLE %1").arg(db.Quote(tabel)));
}

// Refreshes the planner's statistics. The server's VACUUM cannot run inside a transaction, so the
// caller must not have one open.
void TabelOptimaliseren(TDbConnection& db, const QString& tabel) {
  if (db.Engine() == deSQLite)
    db.Execute(QStringLiteral("ANALYZE %1").arg(db.Quote(tabel)));
  else
    db.Execute(QStringLiteral("VACUUM ANALYZE %1").arg(db.Quote(tabel)));
}

// SQLite's VACUUM rewrites the whole database file, so it is needed once per run and not per
// table. The server needs nothing here, because TabelOptimaliseren already vacuums table by table.
void DatabaseCompacteren(TDbConnection& db) {
  if (db.Engine() == deSQLite)
    db.Execute(QStringLiteral("VACUUM"));
}

QString GeefPrullenbakMap() {
  if (!CentralModule || CentralModule->AdminFolder.isEmpty())
    return {};
  return QDir(CentralModule->AdminFolder).filePath(QStringLiteral("trash"));
}

bool NaarPrullenbak(const QString& pad) {
  if (!CentralModule || CentralModule->AdminFolder.isEmpty())
    return false;
  // Canonical paths resolve links and "..", so a link inside the folder that leads elsewhere is
  // refused. They are empty for a path that does not exist, which also gives false.
  const QString admin = QDir(CentralModule->AdminFolder).canonicalPath();
  const QString bron = QFileInfo(pad).canonicalFilePath();
  // The added slash keeps a sibling folder out: with admin "/data/a", the path "/data/ab/x" does
  // not match.
  if (bron.isEmpty() || admin.isEmpty() || !bron.startsWith(admin + QLatin1Char('/')))
    return false;
  // The part after the admin folder is kept: "/data/a/pictures/x.jpg" goes to
  // "trash/pictures/x.jpg".
  const QString doel = QDir(GeefPrullenbakMap()).filePath(bron.mid(admin.size() + 1));
  QDir().mkpath(QFileInfo(doel).absolutePath());
  // The rename does not overwrite, so an earlier trashed file or folder at the same place has to
  // go first.
  if (QFileInfo(doel).isDir())
    QDir(doel).removeRecursively();
  else if (QFileInfo::exists(doel))
    QFile::remove(doel);
  return QDir().rename(bron, doel);
}

// Reads the article number from a picture's name: "123_2.jpg" gives 123. In the options folder it
// is the second part, so "5_123_2.png" also gives 123. Without an underscore the whole base name
// must be a number; a name that yields none gives -1, and the clean-up leaves such files alone.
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

void AfbeeldingenVerwijderdeArtikelenOpruimen(TDbConnection& db) {
  // The numbers are read once into a set, so the folders can be scanned without a query per file.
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
      if (nummer >= 0 && !artikelen.contains(nummer))
        NaarPrullenbak(bestand.absoluteFilePath());
    }
    QCoreApplication::processEvents();
  }
}

void OrderbestandenOpruimen(const QDateTime& nu) {
  // A file modified exactly at the limit is kept: run on 15 March, only files from before 15
  // January at that time of day go.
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
      // The same target NaarPrullenbak would work out. It is tested first because that function
      // would replace the copy already in the trash.
      const QString doel = QDir(GeefPrullenbakMap()).filePath(pad.mid(admin.size() + 1));
      if (QFileInfo::exists(doel))
        QFile::remove(pad);
      else
        NaarPrullenbak(pad);
    }
  }
}

void TDBCheck::Stap(const QString& tekst) {
  if (Log)
    Log(tekst);
  // Lets the window repaint between steps; other waiting events are handled here too.
  QCoreApplication::processEvents();
}

bool TDBCheck::Uitvoeren(const rDBCheckOpties& opties) {
  if (!DataMod_Ord || !DataMod_Ord->EDBDatabase.Connected())
    return false;
  TDataMod_Ord& dm = *DataMod_Ord;
  // Stays in scope until the return, so the claim covers the file clean-ups as well as the tables.
  TExclusieveToegang toegang;
  if (!toegang.Verkregen())
    return false;
  TBusyCursor busy;
  // Only a run started by hand makes a backup, and it does so before any table is changed.
  if (automatisch) {
    Stap(QStringLiteral("Cleaning database temp files"));
    ClearTempOfAdmin();
  } else {
    Stap(QStringLiteral("Creating database backup and cleaning temp files"));
    MaakElevateDBBackup(edbtDBCheck);
    Stap(QStringLiteral("Database backup created and tem files cleaned"));
  }
  // From here to BestandenOpenen the module's datasets are closed, so a step in between must work
  // through the connection only.
  dm.BestandenSluiten(true);
  TDbConnection& db = dm.EDBDatabase.Connection();

  if (opties.tabellenHerstellen || opties.tabellenOptimaliseren) {
    const QStringList tabellen = db.TableNames();
    for (int i = 0; i < tabellen.size(); ++i) {
      const QString& tabel = tabellen[i];
      if (TabelTonen)
        TabelTonen(tabel);
      if (opties.tabellenHerstellen) {
        Stap(QStringLiteral("Repair"));
        const QStringList fouten = TabelControleren(db, tabel);
        for (const QString& fout : fouten)
          Stap(tabel + QStringLiteral(": ") + fout);
        // The indexes are rebuilt even when the check found nothing; on the server this rebuild is
        // the actual repair.
        TabelHerstellen(db, tabel);
        if (!fouten.isEmpty()) {
          // A second check tells whether the rebuild helped, and what is still wrong is logged.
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
  if (opties.weesSnelkoppelingen) {
    Stap(QStringLiteral("Article link check"));
    // The separate NULL test is needed because NULL NOT IN (...) is never true in SQL, so a link
    // without a target would otherwise be missed.
    db.Execute(QStringLiteral(
        "UPDATE artikels SET Snelkoppeling = NULL, IsSnelkoppeling = false WHERE IsSnelkoppeling = true AND "
        "(Snelkoppeling IS NULL OR Snelkoppeling NOT IN (SELECT B.Nummer FROM artikels B))"));
  }
  if (opties.snelkoppelingenVerversen) {
    Stap(QStringLiteral("Article link data refresh"));
    BR_NOT_BUILT_YET("TDataMod_Ord.UpdateVeldenVanSnelkoppelingen");
  }
  if (opties.artikelgroepStructuur) {
    Stap(QStringLiteral("Articlegroup check"));
    BR_NOT_BUILT_YET("MaakAdministratieveArtikelgroep");
  }
  if (opties.weesVarianten) {
    Stap(QStringLiteral("Article variants check"));
    // One pass for each side of the link: a row goes when its mother or its variant no longer
    // exists. The join also catches rows where that column is NULL.
    for (const char* kant : {"V.Artikel", "V.Variant"})
      db.Execute(QStringLiteral("DELETE FROM Artikelvarianten WHERE nummer IN (SELECT V.nummer FROM Artikelvarianten V "
                                "LEFT JOIN Artikels A ON %1 = A.Nummer WHERE A.Nummer IS NULL)")
                     .arg(QLatin1String(kant)));
  }
  if (opties.standaardBtw) {
    Stap(QStringLiteral("VAT check on articles"));
    const TDbResult btw = db.Execute(QStringLiteral("SELECT Naam, Basistarief FROM BTW"));
    QString naam;
    // Stops at the first base rate; when no rate is marked as base, the name of the last row
    // remains. Rows "Low" (no) and "High" (yes) give "High".
    for (const auto& rij : btw.rows) {
      naam = rij[0].ToText();
      if (rij[1].ToBool())
        break;
    }
    // Without any VAT rate there is no name to fill in, so the articles stay as they are.
    if (!btw.rows.empty())
      db.Execute(QStringLiteral("UPDATE Artikels SET BTWtarief = ? WHERE BTWtarief IS NULL OR BTWtarief = '' OR "
                                "BTWtarief = '-1'"),
                 {naam});
  }
  if (opties.voorraadLocaties) {
    Stap(QStringLiteral("Assign locations to stocks"));
    for (void (*reparatie)() :
         {&DataMod_MutLocaties_CheckOpBestaanOnbepaaldeLocatie, &DataMod_MutLocaties_ForceLocatieBijArtikelen,
          &DataMod_MutLocaties_VerwijderTHTUitVoorradenNietTHTArtikelen,
          &DataMod_MutLocaties_StandaardArtikelLocatieToekennenAanVoorradenZonder,
          &DataMod_MutLocaties_ArtikelVoorraadOntdubbelen})
      reparatie();
  }
  dm.BestandenOpenen(false, false);

  if (opties.verwijderdeArtikelen) {
    Stap(QStringLiteral("Deleted articles cleanup"));
    AfbeeldingenVerwijderdeArtikelenOpruimen(db);
  }
  // OrderbestandenOpruimen uses CentralModule without testing it, so the test has to be made here.
  if (opties.orderbestanden && CentralModule) {
    Stap(QStringLiteral("Order XML cleanup"));
    OrderbestandenOpruimen(QDateTime::currentDateTime());
  }
  if (opties.oudeMappen && CentralModule) {
    Stap(QStringLiteral("Outdated folders cleanup"));
    for (const char* map :
         {"db_old_paradox", "layout", "layout5", "layout6", "layout7", "layout-mobi5", "layout-mobi6", "layout-social5",
          "layout-social6", "layout-mobipreviewimage5", "layout-mobipreviewimage6", "layoutpreviewimage5",
          "layoutpreviewimage6", "layout-socialpreviewimage5", "layout-socialpreviewimage6", "previewbase"}) {
      const QString pad = QDir(CentralModule->AdminFolder).filePath(QLatin1String(map));
      // Folders that do not exist are skipped, so a repeated run does nothing for them.
      if (QFileInfo(pad).isDir())
        NaarPrullenbak(pad);
    }
  }
  return true;
}

}  // namespace brevanto
