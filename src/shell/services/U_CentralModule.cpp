#include "shell/services/U_CentralModule.h"

#include "foundation/U_Internationaliseer.h"
#include "platform/rtf/U_RichStyles.h"
#include "schema/U_DataVersion.h"

#include <QCoreApplication>
#include <QDir>

#include "foundation/U_NotBuiltYet.h"
#include "foundation/U_files.h"

#include "data/administrations/D_Inloggen.h"
#include "data/administrations/U_DbVerbinding.h"
#include "data/administrations/U_ExclusieveToegang.h"
#include "data/administrations/U_Mappen.h"
#include "data/administrations/U_Modules.h"
#include "data/datamodule/MBTable.h"
#include "data/datamodule/U_DataMod_Ord.h"
#include "data/settings/U_Instellingen.h"
#include "foundation/D_Vordering.h"
#include "foundation/U_BusyCursor.h"
#include "foundation/U_FormRunner.h"
#include "foundation/U_GridAfdruk.h"
#include "foundation/U_Internationaliseer.h"
#include "foundation/U_LogFiles.h"
#include "foundation/U_MessageDialog.h"
#include "foundation/U_NotBuiltYet.h"
#include "foundation/U_System.h"
#include "platform/db/U_DbCopy.h"
#include "platform/db/U_MemTable.h"
#include "platform/files/U_OwnFiles.h"
#include "platform/net/U_HttpClient.h"
#include "publication/D_SiteAanmakenVersie7.h"
#include "schema/D_UpgradingDialoog.h"
#include "schema/U_OldTableConversion.h"
#include "shell/mainwindow/U_Hoofdscherm.h"
#include "shell/services/U_TemplateJournaal.h"

#include <QAction>
#include <QFileInfo>
#include <QLabel>
#include <QLocale>
#include <QProgressBar>
#include <QRegularExpression>

#include <cerrno>
#include <cfenv>
#include <cmath>
#include <cstring>
#include <optional>
#include <stdexcept>

namespace brevanto {

TCentralModule* CentralModule = nullptr;

TCentralModule::TCentralModule(QObject* parent)
    : QObject(parent), RVStyle1(DefaultRVStyle1()), RVStyle_Basis(DefaultRVStyle_Basis()) {
  setObjectName(QStringLiteral("CentralModule"));
  if (CentralModule == nullptr)
    CentralModule = this;
  // Its commands are the ribbon's, the menus' and the tiles' captions.
  VertaalWortelAanmelden(this);
  BackupAanHetTerugzetten = false;
  WebServerProcess = 0;
  ProductVersion = GetProductVersion();
  NetHTTPClient1_UserAgent = QStringLiteral("Brevanto/") + GetFileVersionText();
  Argumenten = QCoreApplication::arguments().mid(1);
  MemData = std::make_unique<TMemTable>();
  ComponentPrinter = std::make_unique<TComponentPrinter>();
  ComponentPrinterLink_Kassadagverslag =
      ComponentPrinter->AddLink(QStringLiteral("ComponentPrinterLink_Kassadagverslag"));
  for (const char* veld : {"veld1", "veld2", "veld3"})
    MemData->AddField(QString::fromLatin1(veld), ftString, 255);
  MemData->Open();
  ActionListMainAanmaken();
}

void TCentralModule::OpschonenHuidigeTijdelijkeMap() {
  if (AdministratieTempStamp.isEmpty() || AdministratieNaam.isEmpty())
    return;
  // The folder is named after this opening; it is never made here.
  const QString map = GeefTempMap() + QLatin1Char('/') + AdministratieNaam + QLatin1Char('/') + AdministratieTempStamp;
  if (QFileInfo(map).isDir())
    QDir(map).removeRecursively();
}

void TCentralModule::MeldingenTonen() {
  if (MeldingenZichtbaar)
    return;
  MeldingenZichtbaar = true;
  if (QAction* meldingen = Actie(QStringLiteral("Action_Messages_Meldingen")))
    meldingen->setVisible(true);
  emit MeldingenBeschikbaar();
}

void TCentralModule::RefreshPrinters(bool cFirstPrint) {
  if (cFirstPrint) {
    RefreshPrinters_PrintersRefreshed = false;
    QCoreApplication::processEvents();
  }
  if (!RefreshPrinters_PrintersRefreshed) {
    RefreshPrinters_PrintersRefreshed = true;
    // Qt asks the print system afresh every time; there is no list to keep.
  }
  if (cFirstPrint)
    RefreshPrinters_PrintersRefreshed = false;
}

TCentralModule::~TCentralModule() {
  if (CentralModule == this && InstellingenKoppelingen().CommandoZichtbaar)
    InstellingenKoppelingen().CommandoZichtbaar = nullptr;
  if (CentralModule == this)
    CentralModule = nullptr;
}

// --- countries ----------------------------------------------------------------------

bool IsEU(const QString& code) {
  static const char* const kLeden[] = {"BE", "BG", "CY", "DK", "DE", "EE", "FI", "FR", "GR",
                                       "HU", "IE", "IT", "LV", "LT", "LU", "MT", "NL", "AT",
                                       "PL", "PT", "RO", "SI", "SK", "ES", "CZ", "SE", "HR"};
  for (const char* lid : kLeden)
    if (code == QLatin1String(lid))
      return true;
  return false;
}

void TCentralModule::ISOLandenToevoegen(bool VraagStellen, const QString& ISOCodeBasisLand) {
  if (!DataMod_Ord || !DataMod_Ord->Valuta_Table || !DataMod_Ord->ISOLanden_Table)
    return;
  if (VraagStellen) {
    const QString titel = Hoofdscherm ? Hoofdscherm->windowTitle() : QString();
    if (ShowMessageDialog(titel, 30720, QString(), QString(), kMsgJaNee, 30721) != kMrYes)
      return;
  }
  TBusyCursor busy;
  TMBTable& valuta = *DataMod_Ord->Valuta_Table;
  TMBTable& landen = *DataMod_Ord->ISOLanden_Table;
  if (!valuta.Active())
    valuta.Open();
  if (!landen.Active())
    landen.Open();
  for (landen.First(); !landen.Eof(); landen.Next()) {
    const QString code = landen.FieldByName(QStringLiteral("ISOCode")).AsString();
    const QString naam = landen.FieldByName(QStringLiteral("NaamEn")).AsString();
    if (valuta.Locate(QStringLiteral("ISOLandcode"), {TDbValue(code)}))
      continue;
    if (valuta.Locate(QStringLiteral("Land"), {TDbValue(naam)})) {
      valuta.Edit();
    } else {
      valuta.Append();
      valuta.FieldByName(QStringLiteral("Land")).SetAsString(naam);
    }
    valuta.FieldByName(QStringLiteral("ISOLandcode")).SetAsString(code);
    if (IsEU(code)) {
      valuta.FieldByName(QStringLiteral("OpnemenInWebshop")).SetAsBoolean(true);
      valuta.FieldByName(QStringLiteral("EUland")).SetAsBoolean(true);
    }
    if (!ISOCodeBasisLand.isEmpty() && ISOCodeBasisLand == code) {
      valuta.FieldByName(QStringLiteral("Valuta")).SetAsString(QStringLiteral("€"));
      valuta.FieldByName(QStringLiteral("KoersBijInkoop")).SetAsFloat(1.0);
      valuta.FieldByName(QStringLiteral("KoersBijVerkoop")).SetAsFloat(1.0);
      valuta.FieldByName(QStringLiteral("Basisvaluta")).SetAsBoolean(true);
    } else {
      valuta.FieldByName(QStringLiteral("Valuta")).SetAsString(QString());
    }
    valuta.Post();
  }
}

void InkoopPrijsGetText(TField* Sender, QString& Text, bool& DisplayText) {
  const bool recht = brModulesEnRechten().ur_Purchases_ViewEditPrices();
  if (Sender)
    Sender->SetReadOnly(!recht);
  if (!recht) {
    Text = QStringLiteral("******");
    DisplayText = false;
    return;
  }
  if (Sender && !Sender->AsString().isEmpty())
    Text = QLocale().toString(Sender->AsFloat(), 'f', 2);
  else if (Sender)
    Text.clear();
}

// --- the customer report ------------------------------------------------------------

void TCentralModule::RapportRegelToevoegen(const QString& veld1, const QString& veld2, const QString& veld3) {
  MemData->Append();
  MemData->FieldByName(QStringLiteral("veld1")).SetAsString(veld1.left(255));
  MemData->FieldByName(QStringLiteral("veld2")).SetAsString(veld2.left(255));
  MemData->FieldByName(QStringLiteral("veld3")).SetAsString(veld3.left(255));
  MemData->Post();
}

void TCentralModule::RapportKopToevoegen(const QString& veld1, const QString& veld2, const QString& veld3) {
  const QString regel1(20, QLatin1Char('='));
  const QString regel2(57, QLatin1Char('='));
  RapportRegelToevoegen(QString(), QString(), QString());
  RapportRegelToevoegen(regel1, regel2, QString());
  RapportRegelToevoegen(veld1, veld2, veld3);
  RapportRegelToevoegen(regel1, regel2, QString());
}

void TCentralModule::RapportScheidingslijnToevoegen() {
  RapportRegelToevoegen(QString(20, QLatin1Char('-')), QString(57, QLatin1Char('-')), QString());
}

void TCentralModule::VerwerkParameters() {
  OpstartParams = brevanto::VerwerkParameters(Argumenten);
  SetCommandLineLogin(OpstartParams.Loginname, OpstartParams.Loginpassword);
  // The login keeps the one copy of the password it needs.
  OpstartParams.Loginpassword.fill(QChar(0));
  OpstartParams.Loginpassword.clear();
  if (!OpstartParams.WachtwoordBestandFout.isEmpty())
    ShowMessageDialog(QString(), -1, QString(), QString(), kMsgWaarschuwing, -1, OpstartParams.WachtwoordBestandFout);
}

void TCentralModule::SetAdminFolder(const QString& folder) {
  QString cleaned = folder;
  cleaned.replace(QLatin1Char('\\'), QLatin1Char('/'));
  if (!cleaned.isEmpty())
    cleaned = QDir::cleanPath(cleaned);
  if (cleaned == QLatin1String("/"))
    cleaned.clear();  // the file system's root is never an administration
  AdminFolder = cleaned;
  AdminFolder_BSlash = cleaned.isEmpty() ? QString() : cleaned + QLatin1Char('/');
  // What the program makes for this administration is as private as its
  // folder says, whatever the user's umask.
  UseFolderModes(cleaned);
}

namespace {

QString AdminSubmap(const QString& adminFolder, const char* naam) {
  if (adminFolder.isEmpty())
    return {};
  const QString folder = AdminFolderExpanded() + QLatin1Char('/') + QLatin1String(naam);
  ForceFolder(folder);
  return folder;
}

}  // namespace

QString TCentralModule::TextsDir() const {
  return AdminSubmap(AdminFolder, "texts");
}

QString TCentralModule::DownloadDir() const {
  return AdminSubmap(AdminFolder, "download");
}

// --- the database of the open administration ------------------------------------------

namespace {

// Tells the user why the question to the store failed.
void VraagMislukt(const rDbVraag& vraag, const TDbConnectionParams& params) {
  const QString waar = QStringLiteral("%1:%2").arg(params.host).arg(params.port);
  switch (vraag.antwoord) {
    case tDbAntwoord::daOnbereikbaar:
      ShowMessageDialog(QString(), 30860, waar, vraag.tekst, kMsgWaarschuwing, 30861);
      break;
    case tDbAntwoord::daOnbekendeServer:
      ShowMessageDialog(QString(), 30862, params.host, vraag.tekst, kMsgWaarschuwing, 30863);
      break;
    case tDbAntwoord::daAanmeldingGeweigerd:
      ShowMessageDialog(QString(), 30864, waar, vraag.tekst, kMsgWaarschuwing, 30865);
      break;
    case tDbAntwoord::daCertificaat:
      ShowMessageDialog(QString(), 30866, waar, vraag.tekst, kMsgWaarschuwing, 30867);
      break;
    default:
      ShowMessageDialog(QString(), 30876, waar, vraag.tekst, kMsgWaarschuwing, 30877);
      break;
  }
}

// Makes a folder with its parents; false with the reason when it cannot be
// made (a file in its place, no rights, a full disk).
bool MapMaken(const QString& map, QString& oorzaak) {
  const QFileInfo info(map);
  if (info.isDir())
    return true;
  // The first part of the path that is there but is no folder.
  for (QString deel = map; !deel.isEmpty() && deel != QLatin1String("/"); deel = QFileInfo(deel).absolutePath()) {
    const QFileInfo d(deel);
    if (d.exists() && !d.isDir()) {
      oorzaak = QStringLiteral("%1 is a file, not a folder").arg(QDir::toNativeSeparators(deel));
      return false;
    }
    if (d.isDir())
      break;
  }
  errno = 0;
  if (QDir().mkpath(map) && QFileInfo(map).isDir())
    return true;
  oorzaak = errno != 0 ? QString::fromLocal8Bit(std::strerror(errno)) : QStringLiteral("the folder cannot be made");
  return false;
}

// The base tables of a new database, through the upgrade dialog's schema
// operations (made without being shown, freed also when the creation fails).
void BasisTabellenMaken(TDbConnection& db, const QString& adminFolder) {
  CreateDialogForm(UpgradingDialoog, /*freeAfter=*/true, /*ownedByApplication=*/false);
  if (!UpgradingDialoog)
    throw EDatabaseError(dbeGeneral, QStringLiteral("The base tables cannot be made."));
  try {
    UpgradingDialoog->SetDatabase(&db);
    UpgradingDialoog->BasisTabellenAanmaken();
    // A new database has had no upgrade step: the opening gives it every one.
    // Beside old table files it takes their version, which the folder's
    // version file holds: the conversion brings their rows in and the steps
    // after that version run over them.
    const std::optional<double> oud =
        OldTableFilesWait(adminFolder) ? ReadFileVersion(VersionsIniFile(adminFolder)) : std::nullopt;
    WriteDatabaseVersion(db, oud.value_or(0));
  } catch (...) {
    FreeAndNilSafe(UpgradingDialoog);
    throw;
  }
  FreeAndNilSafe(UpgradingDialoog);
}

// The administration's local data moved to its new server database, in one
// transaction; a failure leaves no database on the server. Keys that the
// server would take for one are told (table and values) before anything is
// made there: false then.
bool LokaleGegevensKopieren(const QString& lokaalBestand, const TDbConnectionParams& server) {
  TDbConnectionParams lokaal;
  lokaal.engine = deSQLite;
  lokaal.file = lokaalBestand;
  auto bron = TDbConnection::Open(lokaal);
  const QList<TFoldCollision> botsingen = FoldCollisions(*bron);
  if (!botsingen.isEmpty()) {
    QStringList waarden;
    for (const TFoldCollision& b : botsingen)
      waarden << QStringLiteral("%1: %2").arg(b.table, b.values.join(QStringLiteral(" / ")));
    ShowMessageDialog(QString(), 30882, botsingen.first().table, waarden.join(u'\n'), kMsgWaarschuwing, 30883);
    return false;
  }
  TDbConnection::CreateDatabase(server);
  try {
    auto doel = TDbConnection::Open(server);
    TVordering vordering(30878);
    CopyDatabase(*bron, *doel, [](const QString& tabel, int klaar, int totaal) {
      VorderingZetten(totaal > 0 ? klaar * 100 / totaal : 100, tabel);
    });
  } catch (...) {
    try {
      TDbConnection::DropDatabase(server);
    } catch (...) {
    }
    throw;
  }
  return true;
}

}  // namespace

bool TCentralModule::ConnectToDatabase() {
  DatabaseAangemaakt = false;
  const QString databaseMap = GeefDatabaseMap();
  if (databaseMap.isEmpty() || !DataMod_Ord)
    return false;
  const QString tempMap = GeefDatabaseTempMap();
  TDataMod_Ord& dm = *DataMod_Ord;
  dm.EDBEngine.SetActive(false);
  dm.EDBEngine.ConfigPath = databaseMap;
  dm.EDBEngine.TempTablesPath = tempMap;

  const bool server = dm.ClientServerModus();
  const tDbOpslag opslag = DbOpslagVanTekst(AdminIniOphalen(QString::fromLatin1(kAdminStoreSleutel)));
  const QString lokaalBestand = LokaalDatabaseBestand(databaseMap);
  if (!server) {
    if (opslag == tDbOpslag::doServer) {
      ShowMessageDialog(QString(), 30870, AdminFolder, QString(), kMsgWaarschuwing, 30871);
      return false;
    }
    if (!QFileInfo::exists(lokaalBestand) && BevatOudeEngineBestanden(databaseMap)) {
      ShowMessageDialog(QString(), 30874, databaseMap, QString(), kMsgWaarschuwing, 30875);
      return false;
    }
  }

  dm.EDBEngine.SetActive(true);
  if (dm.ServerDialoogGeannuleerd())
    return false;
  const TDbConnectionParams params = dm.EDBSession.params;
  if (!dm.DatabaseExists()) {
    const rDbVraag& vraag = dm.LaatsteDatabaseVraag();
    // Only a store that answers "no such database" gets one; a question that
    // failed creates nothing.
    if (vraag.Mislukt()) {
      VraagMislukt(vraag, params);
      return false;
    }
    if (server && opslag == tDbOpslag::doServer) {
      ShowMessageDialog(QString(), 30868, QStringLiteral("%1:%2").arg(params.host).arg(params.port), QString(),
                        kMsgWaarschuwing, 30869);
      return false;
    }
    if (server && QFileInfo::exists(lokaalBestand)) {
      if (!LokaleGegevensKopieren(lokaalBestand, params)) {
        dm.EDBEngine.SetActive(false);
        return false;
      }
    } else {
      // A database that cannot be made (a file where its folder goes, no
      // space, no rights) is told with its cause; the opening then fails.
      QString oorzaak;
      if (!server && !MapMaken(databaseMap, oorzaak)) {
        dm.EDBEngine.SetActive(false);
        ShowMessageDialog(QString(), 30890, databaseMap, oorzaak, kMsgWaarschuwing, 30891);
        return false;
      }
      try {
        TDbConnection::CreateDatabase(params);
        auto db = TDbConnection::Open(params);
        // A database made just now holds nothing a power cut could take.
        db->SetFreshDatabaseWrites(true);
        BasisTabellenMaken(*db, AdminFolder);
      } catch (const EDatabaseError& fout) {
        dm.EDBEngine.SetActive(false);
        // The database did not exist before: what was half made goes, so
        // that the next opening does not take it for a database.
        try {
          TDbConnection::DropDatabase(params);
        } catch (...) {
        }
        ShowMessageDialog(QString(), 30890, server ? params.database : databaseMap, fout.Message(), kMsgWaarschuwing,
                          30891);
        return false;
      }
    }
    DatabaseAangemaakt = true;
    AdminIniOpslaan(QString::fromLatin1(kAdminStoreSleutel),
                    DbOpslagTekst(server ? tDbOpslag::doServer : tDbOpslag::doLokaal));
  } else if (server && opslag == tDbOpslag::doLokaal) {
    // The server has a database of this administration while its data is
    // local: neither is taken for the other.
    ShowMessageDialog(QString(), 30872, AdminFolder, QString(), kMsgWaarschuwing, 30873);
    return false;
  } else if (opslag == tDbOpslag::doOnbekend) {
    AdminIniOpslaan(QString::fromLatin1(kAdminStoreSleutel),
                    DbOpslagTekst(server ? tDbOpslag::doServer : tDbOpslag::doLokaal));
  }
  if (!tempMap.isEmpty()) {
    QString oorzaak;
    if (!MapMaken(tempMap, oorzaak)) {
      dm.EDBEngine.SetActive(false);
      ShowMessageDialog(QString(), 30890, tempMap, oorzaak, kMsgWaarschuwing, 30891);
      return false;
    }
  }
  if (!dm.EDBDatabase.Connected())
    dm.EDBDatabase.Open();
  // Every opening holds its shared claim on the administration; while a
  // check or a restore holds it exclusively, the opening waits for nothing
  // and is refused.
  if (!dm.EDBEngine.Claim.Nemen(dm.EDBDatabase, databaseMap)) {
    const int fout = dm.EDBEngine.Claim.LockFileFout();
    const QString slot = QDir::toNativeSeparators(dm.EDBEngine.Claim.LockBestand());
    dm.EDBEngine.SetActive(false);
    if (fout == ELOOP)
      // Something planted under the lock's name, not another workstation.
      ShowMessageDialog(QString(), 31582, slot, QString(), kMsgWaarschuwing, 31583);
    else if (fout != 0)
      ShowMessageDialog(QString(), 31582, slot, SystemReason(fout), kMsgWaarschuwing, 31584);
    else
      ShowMessageDialog(QString(), 30812, AdminFolder, QString(), kMsgWaarschuwing, 30813);
    return false;
  }
  // A template import a stop interrupted is finished or undone before
  // anything reads the shop.
  try {
    const QString verslag = TemplateImportAfmaken(dm.EDBDatabase.Connection());
    if (!verslag.isEmpty())
      WriteLogLine(0, verslag);
    // What killed runs of this administration left in the temporary folder.
    VerlatenSessieMappenOpruimen();
  } catch (const EDatabaseError& e) {
    WriteLogLine(0, QStringLiteral("Template import journal not handled: %1").arg(e.Message()));
  }
  return true;
}

}  // namespace brevanto

// --- archives -------------------------------------------------------------------------

namespace brevanto {

bool ZipSkipFilterSlaatOver(const QString& fileName, bool exclArchive) {
  QString naam = fileName.toUpper();
  naam.replace(QLatin1Char('/'), QLatin1Char('\\'));
  if (!naam.startsWith(QLatin1Char('\\')))
    naam.prepend(QLatin1Char('\\'));  // a relative name's first folder counts as well
  static const QStringList delen = {QStringLiteral("A0."),
                                    QStringLiteral("BREVANTOFTP.LOG"),
                                    QStringLiteral("\\PREVIEW\\"),
                                    QStringLiteral("\\PREVIEW5\\"),
                                    QStringLiteral("\\PUBLISH\\"),
                                    QStringLiteral("\\PUBLISH5\\"),
                                    QStringLiteral("\\PREVIEWBASE\\"),
                                    QStringLiteral("\\TRASH\\")};
  for (const QString& deel : delen)
    if (naam.contains(deel))
      return true;
  return exclArchive && naam.contains(QLatin1String("\\ARCHIVE\\"));
}

void ArtikelGridFilterHerstellen() {
  // The article list filtered again on the node the tree shows.
  if (Hoofdscherm)
    Hoofdscherm->TreeView_ArtikelenSelectionChanged();
}

bool TCentralModule::ZipForgeConfirmProcessFile(const QString& fileName) const {
  return ZipForgeTag != 2 || !ZipSkipFilterSlaatOver(fileName, ArchiverExclArchive);
}

void TCentralModule::ZipForgeOverallProgress(double percent) {
  try {
    // Halves to the even number, as the progress has always been rounded.
    const auto afronden = [](double waarde) {
      const int vorige = std::fegetround();
      std::fesetround(FE_TONEAREST);
      const double r = std::nearbyint(waarde);
      std::fesetround(vorige);
      return static_cast<int>(r);
    };
    if (TSiteAanmakenVersie7Dialoog* publicatie = SiteAanmakenVersie7Dialoog) {
      if (publicatie->ZipProgressIsOnderdeel) {
        const int r = afronden(percent);
        if ((r == 0 || r == 100 || r % 5 == 0) && publicatie->ProgressBar_Onderdeel->value() != r) {
          publicatie->Label_TaakVordering->setText(QString::number(afronden(percent * ZipBestandenAantal / 100.0)));
          publicatie->ProgressBar_Onderdeel->setValue(r);
          QCoreApplication::processEvents();
        }
      } else {
        publicatie->ProgressBar_ZipPublication->setValue(afronden(percent));
        QCoreApplication::processEvents();
      }
    } else if (VorderingDialog() != nullptr) {
      VorderingZetten(afronden(percent), QString());
    } else if (globUnzipShowProgress) {
      VorderingZetten(afronden(percent), QString());
      QCoreApplication::processEvents();
    }
  } catch (...) {
  }
}

bool TCentralModule::Zip(const QString& ZipFileName, const QString& ZipLocation, int SplitVolumeInMB) {
  TBusyCursor busy;
  ZipForgeTag = 0;
  const QString basis = IncludeTrailingBackslashExpanded(ZipLocation);
  if (ZipLocation.isEmpty() || !QFileInfo(basis).isDir()) {
    ShowMessageDialog(QString(), -1, QString(), QString(), kMsgWaarschuwing, -1,
                      QStringLiteral("The folder %1 does not exist").arg(ZipLocation));
    return false;
  }
  const QList<rArchiefItem> items =
      ArchiefItemsVanMap(basis, basis, [this](const QString& naam) { return ZipForgeConfirmProcessFile(naam); });
  ZipBestandenAantal = items.size();
  const qint64 volume = SplitVolumeInMB < 1 ? 0 : qint64(SplitVolumeInMB) * 1000000;
  QString fout;
  const bool gelukt = ZipSchrijven(
      ZipFileName, items, volume,
      [this](double procent, qsizetype) {
        ZipForgeOverallProgress(procent);
        return true;
      },
      fout);
  if (!gelukt)
    ShowMessageDialog(QString(), -1, QString(), QString(), kMsgWaarschuwing, -1,
                      // A file that could not be added or read whole fails the
                      // whole archive, as adding always did.
                      fout.startsWith(QLatin1String("Cannot add")) || fout.startsWith(QLatin1String("Cannot read"))
                          ? QStringLiteral("Error adding all files")
                          : fout);
  return gelukt;
}

namespace {

TArchiefFilter UitpakFilter(const TCentralModule& module, const QString& alleen) {
  QRegularExpression masker;
  if (!alleen.isEmpty())
    masker = QRegularExpression(QRegularExpression::wildcardToRegularExpression(
                                    FromStoredPath(alleen), QRegularExpression::UnanchoredWildcardConversion),
                                QRegularExpression::CaseInsensitiveOption);
  return [&module, alleen, masker](const QString& naam) {
    if (!module.ZipForgeConfirmProcessFile(naam))
      return false;
    if (alleen.isEmpty())
      return true;
    const QString bestand = naam.mid(naam.lastIndexOf(QLatin1Char('/')) + 1);
    const QRegularExpression heel(QRegularExpression::anchoredPattern(masker.pattern()), masker.patternOptions());
    return heel.match(bestand).hasMatch() || heel.match(naam).hasMatch();
  };
}

}  // namespace

bool TCentralModule::Unzip(const QString& ZipFileName, const QString& UnzipLocation, bool cShowProgress,
                           const QString& cSpecificFileName) {
  globUnzipShowProgress = cShowProgress;
  std::optional<TVordering> vordering;
  if (cShowProgress)
    vordering.emplace(-1, WoordSnelVertalen(QStringLiteral("Uitpakken")));
  ZipForgeTag = 2;
  QString fout;
  const bool gelukt = ArchiefUitpakken(
      ZipVolumes(ZipFileName), ExpandCompanyFolderMacro(UnzipLocation), tUitpakDoel::udSamenvoegen, false,
      UitpakFilter(*this, cSpecificFileName),
      [this](double procent) {
        ZipForgeOverallProgress(procent);
        return true;
      },
      fout);
  ZipForgeTag = 0;
  vordering.reset();
  if (!gelukt)
    ShowMessageDialog(QString(), -1, QString(), QString(), kMsgWaarschuwing, -1, fout);
  return gelukt;
}

bool TCentralModule::UnTar(const QString& cTarFileName, const QString& cLocation) {
  QString fout;
  if (!ArchiefUitpakken({ExpandCompanyFolderMacro(cTarFileName)}, ExpandCompanyFolderMacro(cLocation),
                        tUitpakDoel::udSamenvoegen, true, {}, {}, fout))
    throw std::runtime_error(fout.toStdString());
  return true;
}

void TCentralModule::AddBasicStylesToRVStyle1() {
  AddBasicStyles(RVStyle_Basis, RVStyle1);
}

void TCentralModule::TranslateRVStyle_Basis() {
  for (rRichStyle& style : RVStyle_Basis.textStyles)
    style.name = WoordSnelVertalen(style.name);
}

}  // namespace brevanto
