#include "shell/services/U_Reservekopie.h"

#include "platform/files/U_OwnFiles.h"
#include "platform/files/U_WorkFolder.h"

#include "catalogue/U_GroepenTree.h"
#include "data/administrations/D_AdminSelectie.h"
#include "data/administrations/U_DbVerbinding.h"
#include "data/administrations/U_ExclusieveToegang.h"
#include "data/administrations/U_Mappen.h"
#include "data/datamodule/U_DataMod_Ord.h"
#include "data/maintenance/D_DBCheck.h"
#include "data/maintenance/U_DatabaseBackups.h"
#include "data/settings/U_InstellingGeheim.h"
#include "data/settings/U_Instellingen.h"
#include "foundation/D_Vordering.h"
#include "foundation/U_BusyCursor.h"
#include "foundation/U_FormatSettings.h"
#include "foundation/U_Internationaliseer.h"
#include "foundation/U_MessageDialog.h"
#include "foundation/U_OpenSaveAbstract.h"
#include "foundation/U_files.h"
#include "platform/dbserver/U_DbCluster.h"
#include "platform/dbserver/U_DbServerIni.h"
#include "platform/ini/U_SectionlessIni.h"
#include "shell/services/U_CentralModule.h"
#include "shopconfig/D_CatalogusWizard.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QScopeGuard>
#include <QSet>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>

namespace brevanto {

namespace {

const QLatin1String kDbServerIni("dbserver.ini");

// Keys of "dbserver.ini" that point at a server: a copy never keeps them.
const QStringList& ServerSleutels() {
  static const QStringList sleutels = {QStringLiteral("AdminID"), QStringLiteral("AdminRemoteAddress"),
                                       QStringLiteral("AdminRemotePort"), QString::fromLatin1(kAdminDatabaseSleutel)};
  return sleutels;
}

// The server settings of an administration's "dbserver.ini" replaced by the
// local store. False with the reason when it cannot be written.
bool LokaalMaken(const QString& iniBestand, QString& fout) {
  TSectionlessIni ini;
  if (!ini.Load(iniBestand, &fout))
    return false;
  for (const QString& sleutel : ServerSleutels())
    ini.SetValue(sleutel, QString());
  ini.SetValue(QString::fromLatin1(kAdminStoreSleutel), DbOpslagTekst(tDbOpslag::doLokaal));
  return ini.Save(iniBestand, &fout);
}

QString Relatief(const QString& map, const QString& pad) {
  return QDir(map).relativeFilePath(pad);
}

// What a backup of the open administration packs, with the database as a
// consistent local copy and "dbserver.ini" made local, both written into tmp;
// dbNaam is the database copy's name in the archive.
QList<rArchiefItem> ReservekopieItems(const QString& admin, const QString& archief, bool exclArchive,
                                      const QString& tmp, QString& dbNaam) {
  TDataMod_Ord& dm = *DataMod_Ord;
  const QString databaseMap = GeefDatabaseMap();
  const QString live = LokaalDatabaseBestand(databaseMap);
  const QString dbRelatief = Relatief(admin, live);

  // Files that never go in as they are: the live database with its log files
  // and lock, the server's login and certificate, and the server ini (its
  // local version goes in instead).
  QSet<QString> buiten = {dbRelatief,
                          dbRelatief + QStringLiteral("-wal"),
                          dbRelatief + QStringLiteral("-shm"),
                          dbRelatief + QStringLiteral("-journal"),
                          Relatief(admin, AdminClaimBestand(databaseMap)),
                          Relatief(admin, DbServerPasswordFile(admin)),
                          Relatief(admin, DbServerCertificateFile(admin)),
                          kDbServerIni};
  QStringList buitenMappen;
  const QString adminId = GetAdminID();
  if (IsValidAdminId(adminId) && IsPathInsideFolder(admin, DbServerClusterFolder(adminId)))
    buitenMappen << Relatief(admin, DbServerClusterFolder(adminId)) + QLatin1Char('/');
  const QString archiefPad = QFileInfo(archief).absoluteFilePath();

  QList<rArchiefItem> items = ArchiefItemsVanMap(admin, admin, [&](const QString& naam) {
    if (buiten.contains(naam) || !HoortInReservekopie(naam, exclArchive))
      return false;
    for (const QString& map : buitenMappen)
      if (naam.startsWith(map))
        return false;
    return true;
  });
  items.erase(
      std::remove_if(items.begin(), items.end(),
                     [&](const rArchiefItem& item) { return QFileInfo(item.bron).absoluteFilePath() == archiefPad; }),
      items.end());

  // The database as one self-contained local file, also when it lives on a
  // server: the copy opens locally and never reaches that server.
  const QString kopie = tmp + QStringLiteral("/database.sqlite");
  LokaleKopieSchrijven(dm.EDBDatabase.Connection(), kopie);
  items.append({kopie, dbRelatief});
  dbNaam = dbRelatief;

  const QString ini = tmp + QLatin1Char('/') + kDbServerIni;
  if (QFileInfo(admin + QLatin1Char('/') + kDbServerIni).isFile() &&
      !QFile::copy(admin + QLatin1Char('/') + kDbServerIni, ini))
    throw std::runtime_error("Cannot read dbserver.ini");
  QString fout;
  if (!LokaalMaken(ini, fout))
    throw std::runtime_error(fout.toStdString());
  items.append({ini, kDbServerIni});

  // Files directly in the folder first, then each subfolder with its tree.
  std::stable_partition(items.begin(), items.end(),
                        [](const rArchiefItem& item) { return !item.naam.contains(QLatin1Char('/')); });
  return items;
}

// A written archive counts only when it reads back whole: every entry
// decompresses with a correct checksum, every packed file is in it, and the
// database inside opens on SQLite and holds every table of the live one.
bool ReservekopieControleren(const QStringList& bestanden, const QList<rArchiefItem>& items, const QString& dbNaam,
                             const QStringList& tabellen, QString& fout) {
  TWorkFolder werk(QStringLiteral("brevanto-check"));
  if (!werk.isValid()) {
    fout = QStringLiteral("Cannot create a temporary folder");
    return false;
  }
  QStringList namen;
  if (!ZipControleren(
          bestanden, [&dbNaam](const QString& naam) { return naam == dbNaam; }, werk.path(), namen, fout)) {
    fout = QStringLiteral("The new archive does not read back: %1").arg(fout);
    return false;
  }
  const QSet<QString> aanwezig(namen.begin(), namen.end());
  for (const rArchiefItem& item : items) {
    if (!aanwezig.contains(item.naam)) {
      fout = QStringLiteral("The new archive lacks %1").arg(item.naam);
      return false;
    }
  }
  try {
    LokaleKopieControleren(werk.filePath(dbNaam), tabellen);
  } catch (const EDatabaseError& e) {
    fout = QStringLiteral("The database in the new archive does not read back: %1").arg(e.Message());
    return false;
  }
  return true;
}

QString Bovenste(const QString& naam) {
  return naam.section(QLatin1Char('/'), 0, 0);
}

// The unpacked copy made ready to open locally before it takes its place.
bool KopieAfronden(const QString& map, QString& fout) {
  // The secrets key is the owner's alone, whatever mode the archive gave it.
  const QString sleutel = GeheimSleutelBestand(map);
  if (QFileInfo(sleutel).isFile() &&
      !QFile::setPermissions(sleutel, QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
    fout = QStringLiteral("Cannot protect %1").arg(sleutel);
    return false;
  }
  QFile::remove(DbServerPasswordFile(map));
  QFile::remove(DbServerCertificateFile(map));
  const QString databaseMap = map + QStringLiteral("/db");
  QFile::remove(AdminClaimBestand(databaseMap));
  const QString database = LokaalDatabaseBestand(databaseMap);
  if (!QFileInfo(database).isFile() && !BevatOudeEngineBestanden(databaseMap)) {
    // Opening it would make an empty database in place of the data.
    fout = QStringLiteral("The backup holds no database");
    return false;
  }
  // The restore succeeds only with a database that passes the engine's
  // integrity check.
  if (QFileInfo(database).isFile()) {
    try {
      DatabaseBackupControleren(deSQLite, database, {});
    } catch (const EDatabaseError& e) {
      fout = QStringLiteral("The database in the backup is damaged: %1").arg(e.Message());
      return false;
    }
  }
  return LokaalMaken(map + QLatin1Char('/') + kDbServerIni, fout);
}

void Waarschuwing(const QString& tekst) {
  ShowMessageDialog(QString(), -1, QString(), QString(), kMsgWaarschuwing, -1, tekst);
}

}  // namespace

QString ReservekopieStandaardMap() {
  const QString naam = CentralModule ? CentralModule->AdministratieNaam : QString();
  return GeefBasisGegevensMap() + QStringLiteral("/backups") + (naam.isEmpty() ? QString() : QLatin1Char('/') + naam);
}

QString ReservekopieStartMap() {
  const QString laatste =
      RegistryWaardeOphalen(QString::fromLatin1(kReservekopieRegistry), QStringLiteral("LastFolder"));
  if (!laatste.isEmpty() && QFileInfo(laatste).isDir())
    return laatste;
  const QString map = ReservekopieStandaardMap();
  // Backups are as private as the administration they hold.
  MakeOwnFolder(map);
  return map;
}

QString StandaardReservekopieNaam(const QString& adminNaam, const QDateTime& moment, bool exclArchive) {
  const TFormatSettings instellingen = UserFormatSettings();
  const QString tijd = FormatDateTime(instellingen.ShortDateFormat + QLatin1Char(' ') + instellingen.LongTimeFormat,
                                      moment, instellingen);
  return adminNaam + QStringLiteral(" - ") + ReplaceCharsOfClass(tijd, QLatin1Char('-')) + QLatin1Char('.') +
         (exclArchive ? QStringLiteral("brz_exarc") : QStringLiteral("brz"));
}

bool HoortInReservekopie(const QString& relatief, bool exclArchive) {
  const QString bovenste = Bovenste(relatief);
  if (bovenste.isEmpty() || bovenste.startsWith(QLatin1Char('.')))
    return false;
  if (relatief.contains(QLatin1Char('/'))) {
    const QString map = bovenste.toLower();
    if (map == QLatin1String("trash") || (exclArchive && map == QLatin1String("archive")))
      return false;
  }
  return !ZipSkipFilterSlaatOver(relatief, exclArchive);
}

void VerlatenWerkmappenOpruimen() {
  for (const char* soort : {"brevanto-backup", "brevanto-check", "brevanto-dump"})
    RemoveAbandonedWorkFolders(QString::fromLatin1(soort));
}

bool MaakReservekopie(const QString& BestandsNaam, bool cHistorie, bool ExclArchive) {
  if (!CentralModule || !DataMod_Ord || CentralModule->AdminFolder.isEmpty() || !DataMod_Ord->EDBDatabase.Connected())
    return false;
  TCentralModule& cm = *CentralModule;
  TDataMod_Ord& dm = *DataMod_Ord;
  cm.ArchiverExclArchive = ExclArchive;
  const auto terug = qScopeGuard([&cm] {
    cm.ArchiverExclArchive = false;
    cm.ZipForgeTag = 0;
  });
  const QString titel = WoordSnelVertalen(cHistorie ? QStringLiteral("Historie aan het aanmaken")
                                                    : QStringLiteral("Back-up aan het aanmaken"));
  const QString deelWoord = WoordSnelVertalen(QStringLiteral("Deel"));
  const QString admin = AdminFolderExpanded();
  bool gelukt = false;
  {
    TVordering vordering(-1, titel, QString(), false, QString(), 0, true);
    try {
      MaakElevateDBBackup(edbtStandaad);
    } catch (const EDatabaseError& e) {
      Waarschuwing(e.Message());
      return false;
    }
    dm.BestandenSluiten(true);
    VorderingMeetbaar();
    QString fout;
    try {
      cm.ZipForgeTag = 2;
      TWorkFolder tmp(QStringLiteral("brevanto-backup"));
      if (!tmp.isValid())
        throw std::runtime_error("Cannot create a temporary folder");
      QString dbNaam;
      const QList<rArchiefItem> items =
          ReservekopieItems(admin, ExpandCompanyFolderMacro(BestandsNaam), ExclArchive, tmp.path(), dbNaam);
      const QStringList tabellen = dm.EDBDatabase.Connection().TableNames();
      // The parts the window counts: the files directly in the folder, then
      // each subfolder.
      QList<int> deel;
      QString vorigeMap;
      int n = 0;
      for (const rArchiefItem& item : items) {
        if (!item.naam.contains(QLatin1Char('/')) || Bovenste(item.naam) != vorigeMap)
          ++n;
        if (item.naam.contains(QLatin1Char('/')))
          vorigeMap = Bovenste(item.naam);
        deel << n;
      }
      const int totaal = n;
      int getoond = 0;
      gelukt = ZipSchrijven(
          ExpandCompanyFolderMacro(BestandsNaam), items, 0,
          [&](double procent, qsizetype item) {
            if (deel.value(item) != getoond) {
              getoond = deel.value(item);
              VorderingTekst1(QStringLiteral("%1 - %2 %3 / %4").arg(titel, deelWoord).arg(getoond).arg(totaal));
            }
            cm.ZipForgeOverallProgress(procent);
            return true;
          },
          fout,
          [&](const QStringList& bestanden, QString& reden) {
            VorderingTekst1(WoordSnelVertalen(QStringLiteral("Back-up controleren")));
            return ReservekopieControleren(bestanden, items, dbNaam, tabellen, reden);
          });
    } catch (const EDatabaseError& e) {
      fout = e.Message();
    } catch (const std::exception& e) {
      fout = QString::fromUtf8(e.what());
    }
    cm.ZipForgeTag = 0;
    if (!gelukt)
      Waarschuwing(fout);
  }
  dm.BestandenOpenen(false, false);
  ArtikelGridFilterHerstellen();
  return gelukt;
}

QString TerugzetMap(const rTerugzetDoel& doel) {
  const QString basis = QDir::cleanPath(doel.root) + QLatin1Char('/') + doel.naam;
  if (doel.historie || !QFileInfo::exists(basis))
    return basis;
  for (int i = 0;; ++i) {
    const QString kandidaat = basis + QLatin1Char('_') + QString::number(i);
    if (!QFileInfo::exists(kandidaat) && !QFileInfo(kandidaat).isSymLink())
      return kandidaat;
  }
}

QString ReservekopieUitpakken(const QString& bestand, const rTerugzetDoel& doel) {
  const QString map = TerugzetMap(doel);
  const QString naam = QFileInfo(bestand).fileName().toLower();
  if (!naam.contains(doel.historie ? QLatin1String(kHistorieExt) : QLatin1String(kReservekopieExt))) {
    Waarschuwing(QStringLiteral("This format is not supported"));
    return {};
  }

  // An earlier unpacked copy of a history archive is replaced: nobody may
  // have it open meanwhile.
  TAdminClaim claim;
  const QString databaseMap = map + QStringLiteral("/db");
  if (doel.historie && QFileInfo(databaseMap).isDir() && !claim.LokaalExclusiefNemen(databaseMap)) {
    ShowMessageDialog(QString(), 30810, QString(), QString(), kMsgWaarschuwing, 30811);
    return {};
  }

  TVordering vordering(-1,
                       WoordSnelVertalen(doel.historie ? QStringLiteral("Historie aan het openen")
                                                       : QStringLiteral("Back-up aan het terugzetten")),
                       QStringLiteral("Preparing action / reading back-up"), true, QString(), 0, true);
  VorderingMeetbaar();
  QString fout;
  const bool gelukt = ArchiefUitpakken(
      ZipVolumes(bestand), map, doel.historie ? tUitpakDoel::udVervangen : tUitpakDoel::udNieuweMap, false, {},
      [](double procent) {
        if (CentralModule)
          CentralModule->ZipForgeOverallProgress(procent);
        return !VorderingGesloten();
      },
      fout, KopieAfronden);
  claim.Loslaten();
  if (!gelukt) {
    Waarschuwing(fout);
    return {};
  }
  return map;
}

bool ZetReservekopieTerug(const QString& /*BasisMap*/, const QString& /*DeTitel*/, bool cHistory) {
  if (!CentralModule)
    return false;
  TCentralModule& cm = *CentralModule;
  cm.BackupAanHetTerugzetten = true;
  const auto terug = qScopeGuard([&cm] { cm.BackupAanHetTerugzetten = false; });

  TBROpenDialog kiezer(QString(), cHistory ? ocdtBRHistory : ocdtBRBackup, QString(), false);
  if (!kiezer.Execute(false))
    return false;
  const QString bestand = FromStoredPath(ExpandCompanyFolderMacro(kiezer.fFileName));
  if (!QFileInfo(bestand).isFile())
    return false;

  rTerugzetDoel doel;
  doel.historie = cHistory;
  QString naam = QFileInfo(bestand).fileName();
  if (!cHistory) {
    const qsizetype plek = naam.indexOf(QLatin1String(kReservekopieExt), 0, Qt::CaseInsensitive);
    if (plek >= 0)
      naam = naam.left(plek);
    QString gekozenNaam;
    QString gekozenRoot;
    if (!CatalogusWizardTerugzetten(naam, GeefStandaardAdminsMap(), gekozenNaam, gekozenRoot))
      return false;
    doel.naam = gekozenNaam + QStringLiteral(".bradmin");
    doel.root = gekozenRoot;
  } else {
    // The open administration is let go only for a history archive that
    // reads whole: another file leaves it open with its tables as they were.
    if (!naam.endsWith(QLatin1String(kHistorieExt), Qt::CaseInsensitive)) {
      Waarschuwing(QStringLiteral("This format is not supported"));
      return false;
    }
    {
      TBusyCursor busy;
      QStringList namen;
      QString fout;
      if (!ZipControleren(ZipVolumes(bestand), {}, QString(), namen, fout)) {
        Waarschuwing(QStringLiteral("The history archive cannot be read: %1").arg(fout));
        return false;
      }
    }
    naam = QStringLiteral("History - ") + QFileInfo(bestand).completeBaseName();
    doel.naam = naam;
    doel.root = GeefHistorieTempMap();
    // The copy may be the open administration: it lets go of it first.
    if (DataMod_Ord) {
      DataMod_Ord->BestandenSluiten(true);
      DataMod_Ord->EDBEngine.SetActive(false);
    }
    QCoreApplication::processEvents();
  }

  HoofdschermDataSetsSluiten();
  const QString map = ReservekopieUitpakken(bestand, doel);
  if (!map.isEmpty() && AdminSelectieOpenen(map, WoordSnelVertalen(cHistory ? QStringLiteral("Historie openen")
                                                                            : QStringLiteral("Back-up terugzetten"))) ==
                            tHeropenUitslag::huZonderInlog) {
    // Nobody logged in to the restored administration: its tables are not
    // opened for nobody. The unpacked folder stays for a later opening.
    ProgrammaZonderInlogBeeindigen();
    return false;
  }
  if (DataMod_Ord && DataMod_Ord->EDBDatabase.Connected())
    DataMod_Ord->BestandenOpenen(false, false);
  GroepenTreeVullen();
  return !map.isEmpty() && DataMod_Ord && DataMod_Ord->AdminGeopend &&
         QDir::cleanPath(cm.AdminFolder) == QDir::cleanPath(map);
}

void Action_Bestand_ReserveKopie_MakenExecute() {
  try {
    BackstageMenuSluiten();
  } catch (...) {
  }
  TExclusieveToegang toegang;
  if (!toegang.Verkregen() || !CentralModule)
    return;
  const QStringList knoppen = {WoordSnelVertalen(QStringLiteral("Back-up")),
                               WoordSnelVertalen(QStringLiteral("Back-up zonder archief")),
                               WoordSnelVertalen(QStringLiteral("Administratie opschonen"))};
  ShowMessageDialog(QString(), 31066, QString(), QString(), kMsgKeuze, 31067, QString(), false, 0, -1, -1, -1, -1,
                    &knoppen);
  const int keuze = LastDialogChoice;
  if (keuze == 103) {
    DBCheckNaBackupStarten();
    return;
  }
  if (keuze != 101 && keuze != 102)
    return;
  const bool zonderArchief = keuze == 102;
  TBRSaveDialog opslaan(
      ReservekopieStartMap(),
      StandaardReservekopieNaam(CentralModule->AdministratieNaam, QDateTime::currentDateTime(), zonderArchief),
      zonderArchief ? ocdtBRBackupExclArchive : ocdtBRBackup, WoordSnelVertalen(QStringLiteral("Back-up")), false);
  if (!opslaan.Execute())
    return;
  const QString bestand = FromStoredPath(ExpandCompanyFolderMacro(opslaan.fFileName));
  // The re-opening asks the login again. Without somebody logged in there is
  // no backup (Esc there means cancel) and nothing left to work in.
  switch (AdminSelectieOpenen(CentralModule->AdminFolder, WoordSnelVertalen(QStringLiteral("Back-up maken")))) {
    case tHeropenUitslag::huGeopend:
    case tHeropenUitslag::huMislukt:  // the open administration stays as it was
      break;
    case tHeropenUitslag::huZonderInlog:
      ProgrammaZonderInlogBeeindigen();
      return;
  }
  // Only a backup that was written and read back counts as the last one.
  if (!MaakReservekopie(bestand, false, bestand.toLower().endsWith(QLatin1String(kReservekopieExclArchiefExt))))
    return;
  SetLastBackup();
  RegistryWaardeOpslaan(QString::fromLatin1(kReservekopieRegistry), QStringLiteral("LastFolder"),
                        QFileInfo(bestand).absolutePath());
  // Where it is, and that it holds the administration's stored passwords
  // and keys together with the key that opens them.
  ShowMessageDialog(QString(), 31580, QDir::toNativeSeparators(bestand), QString(), kMsgInformatie, 31581);
}

void Action_Bestand_ReserveKopie_TerugzettenExecute() {
  try {
    BackstageMenuSluiten();
  } catch (...) {
  }
  ZetReservekopieTerug(QString(), QString(), false);
}

void Action_Extra_HistorieOpenenExecute() {
  ForceFolder(GeefHistorieMap());
  ZetReservekopieTerug(QString(), QString(), true);
}

}  // namespace brevanto
