/*
 * Lets the user choose an administration and opens it. The window offers recent folders, a folder
 * tree and the making of a new administration; existing folders go through OpenAdminFolderMet, a
 * new one straight to OpenAdmin, and only a successful opening accepts the window. OpenAdmin keeps
 * a fixed order: check the folder, let go of the previous administration, connect, log in, open
 * the tables, remember the folder. OpenAdminZonderInlog tells callers after a failure whether the
 * previous administration was already gone. AddRecentAdmin stores what GetRecentAdmins later gives
 * to the tiles and the recent list.
 */
#include "data/administrations/D_BedrijfSelecteren.h"

#include "platform/files/U_OwnFiles.h"

#include "data/administrations/D_Inloggen.h"
#include "data/administrations/U_Inlogstatus.h"
#include "data/administrations/U_Mappen.h"
#include "data/administrations/U_Modules.h"
#include "data/datamodule/U_DataMod_Ord.h"
#include "data/maintenance/D_DBCheck.h"
#include "data/settings/U_InstellingSleutels.h"
#include "data/settings/U_Instellingen.h"
#include "data/settings/U_LokaleInstellingen.h"
#include "foundation/D_InputBoxWithFormat.h"
#include "foundation/D_Vordering.h"
#include "foundation/U_BusyCursor.h"
#include "foundation/U_FormRunner.h"
#include "foundation/U_Internationaliseer.h"
#include "foundation/U_MessageDialog.h"
#include "foundation/U_System.h"
#include "foundation/U_TextHelpers.h"
#include "foundation/U_files.h"
#include "platform/registry/U_UserStore.h"
#include "schema/U_DataVersion.h"
#include "schema/U_OldTableConversion.h"
#include "shell/mainwindow/U_Hoofdscherm.h"
#include "shell/services/U_CentralModule.h"
#include "shell/services/U_Reservekopie.h"
#include "till/U_KioskModus.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QSaveFile>
#include <QTableWidget>
#include <QTimer>
#include <QTreeView>
#include <QVBoxLayout>

namespace brevanto {

// Turned on by Annuleren before it rejects the window, so the value is already there when the
// window has closed.
bool BedrijfSelecterenGeannuleerd = false;
// True from the moment OpenAdmin lets the previous administration go until the login succeeds.
// After a false result it separates "nobody is logged in" from "refused before anything was
// released".
bool OpenAdminZonderInlog = false;
// May be null; OpenAdmin then asks its question with an empty title.
TBedrijfSelecterenDialoog* BedrijfSelecterenDialoog = nullptr;

namespace {

const QString kRecentSleutel = QStringLiteral("\\Software\\brevanto\\br6\\admin\\file-mru");
constexpr int kMaxRecent = 15;

// Pads the number to two digits: 1 gives "item01" and 15 gives "item15".
QString RecentNaam(int nummer) {
  return QStringLiteral("item%1").arg(nummer, 2, 10, QLatin1Char('0'));
}

// The path as the program compares it: "/" separators, no trailing one.
QString Genormaliseerd(const QString& map) {
  QString pad = map;
  pad.replace(QLatin1Char('\\'), QLatin1Char('/'));
  // cleanPath also resolves "." and "..", so "C:\Shops\.\A.bradmin\" becomes "C:/Shops/A.bradmin".
  // Paths that differ only in such details then compare as equal.
  return pad.isEmpty() ? pad : QDir::cleanPath(pad);
}

QString LokaalTekst(tLokaleSleutel sleutel) {
  return LokaleInstellingOphalen(QString::fromLatin1(LokaleSleutelInfo(sleutel).tekst));
}

// Handles waiting events at once so that windows repaint. Clicks and timers are handled as well,
// so code after a call can find that something else has run in between.
void Pompen() {
  QCoreApplication::processEvents();
}

// Whether the program is still starting (the main window was not activated yet).
bool ProgrammaStartNog() {
  // A missing main window counts as still starting, which also keeps the second test from using a
  // null pointer.
  return Hoofdscherm == nullptr || Hoofdscherm->ProgrammaNetOpgestart;
}

}  // namespace

// Besides recording the maker and the time, this file is one of the markers IsAdministratieMap
// looks for. Writing it is what turns a new empty folder into an administration that OpenAdmin
// accepts.
bool AdminInfoSchrijven(const QString& map) {
  const QString tekst = QStringLiteral("AdminCreated=%1\r\nAdminCreatedOn=%2\r\nAdminCreatedBy=%3\r\n")
                            .arg(QLocale().toString(QDateTime::currentDateTime(), QLocale::ShortFormat),
                                 GetComputerNameText(), GetWindowsUserName());
  return WriteOwnFile(map + QStringLiteral("/bradmininfo.ini"), tekst.toUtf8());
}

// One marker file is enough and its content is not read. An empty path must be refused first,
// because the marker would otherwise be sought in the root folder.
bool IsAdministratieMap(const QString& folder) {
  if (folder.isEmpty() || !QFileInfo(folder).isDir())
    return false;
  for (const char* marker : {"Orders.ini", "bradmin.ini", "bradmininfo.ini"})
    if (QFileInfo::exists(folder + QLatin1Char('/') + QLatin1String(marker)))
      return true;
  return false;
}

// Returns 0 for a usable name and otherwise the number of the message that tells why. The trimmed
// name is judged, so a caller has to trim before building a path from it.
int AdministratieNaamBezwaar(const QString& naam) {
  const QString n = naam.trimmed();
  if (n.isEmpty() || n == QLatin1String(".") || n == QLatin1String(".."))
    return 31301;
  // The loop sees UTF-16 units, so a character outside the basic plane, such as an emoji, arrives
  // as two surrogates and is refused.
  for (const QChar c : n)
    if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.category() == QChar::Other_Control || c.isSurrogate() ||
        c.isNull())
      return 31301;
  // The name shown for an administration is its folder's name up to the
  // first dot: a name with a dot would come back shortened.
  if (n.contains(QLatin1Char('.')) ||
      GeefAdminNaamUitMap(GeefStandaardAdminsMap() + QLatin1Char('/') + n + QStringLiteral(".bradmin")) != n)
    return 30892;
  // File systems limit the bytes of a name and not its letters, so the encoded form is measured,
  // with the extension. ".bradmin" takes 8 bytes, and in UTF-8 an "é" counts for two.
  if (QFile::encodeName(n + QStringLiteral(".bradmin")).size() > kMaxMapNaamBytes)
    return 30893;
  return 0;
}

bool IsGeldigeAdministratieNaam(const QString& naam) {
  return AdministratieNaamBezwaar(naam) == 0;
}

// Collects candidates from one of three sources and keeps those whose folder exists at this
// moment, in the stored order. Returns false when nothing is left, and the list is then empty.
bool GetRecentAdmins(QStringList& folders) {
  folders.clear();
  QStringList bron;
  const QString kiosk = LokaalTekst(tLokaleSleutel::Kiosk_admin);
  // Kiosk mode without a configured administration falls through to the other two sources.
  if (IsKioskMode() && !kiosk.isEmpty()) {
    bron << kiosk;
  } else if (CloudModus()) {
    for (tLokaleSleutel s : {tLokaleSleutel::Cloud_admin_file_mru_01, tLokaleSleutel::Cloud_admin_file_mru_02,
                             tLokaleSleutel::Cloud_admin_file_mru_03, tLokaleSleutel::Cloud_admin_file_mru_04,
                             tLokaleSleutel::Cloud_admin_file_mru_05, tLokaleSleutel::Cloud_admin_file_mru_06})
      bron << LokaalTekst(s);
  } else {
    TUserStore& store = TUserStore::Root(tStoreRoot::srCurrentUser);
    for (int i = 1; i <= kMaxRecent; ++i)
      bron << store.ReadText(kRecentSleutel, RecentNaam(i)).value_or(QString());
  }
  // History archives are unpacked for viewing into the history work folder;
  // those are never administrations to return to.
  const QString historie = Genormaliseerd(GeefHistorieTempMap());
  // Dropped entries leave no gap: if the folder of "item01" is gone, the one of "item02" becomes
  // the first result and so lands on the first tile.
  for (const QString& entry : bron) {
    const QString map = Genormaliseerd(entry);
    if (map.isEmpty() || !QFileInfo(map).isDir())
      continue;
    // A match anywhere in the path also catches folders below the work folder. The test for an
    // empty work folder is needed because every string contains the empty one, and the whole list
    // would be dropped.
    if (!historie.isEmpty() && map.contains(historie, Qt::CaseInsensitive))
      continue;
    folders << map;
    if (folders.size() >= kMaxRecent)
      break;
  }
  return !folders.isEmpty();
}

// Puts the folder in front and moves the others down, without listing it twice: with A, B and C
// stored, opening B gives B, A, C and empties slots 4 to 15. Stored folders that do not exist at
// this moment fall out, as GetRecentAdmins no longer returns them.
void AddRecentAdmin(const QString& folder) {
  // In cloud mode the list is read from the local settings, so there is nothing to record in the
  // user store.
  if (CloudModus())
    return;
  QStringList huidig;
  GetRecentAdmins(huidig);
  const QString map = Genormaliseerd(folder);
  // The whole list in one save (none when it stays as it was).
  TUserStoreBatch lijst;
  lijst.WriteText(kRecentSleutel, RecentNaam(1), map);
  int nummer = 2;
  for (int i = 0; i < kMaxRecent && nummer <= kMaxRecent; ++i) {
    const QString entry = i < huidig.size() ? huidig[i] : QString();
    if (entry == map)
      continue;
    lijst.WriteText(kRecentSleutel, RecentNaam(nummer++), entry);
  }
  // Slots the shifted list no longer reaches keep no old value.
  while (nummer <= kMaxRecent)
    lijst.WriteText(kRecentSleutel, RecentNaam(nummer++), QString());
  TUserStore::Root(tStoreRoot::srCurrentUser).Write(lijst);
}

// --- OpenAdmin --------------------------------------------------------------------------

bool TBedrijfSelecterenDialoog::OpenAdmin(const QString& cAdminFolder, bool cCreateAdmin, bool cReconnect,
                                          bool cCheckDB, bool cAutoLogin, const QString& cAutoLoginName) {
  // Both objects are used without further tests below, so nothing can be opened before they exist.
  if (!DataMod_Ord || !CentralModule)
    return false;
  TDataMod_Ord& dm = *DataMod_Ord;
  // Turns true only near the end, once the tables are open and the question about the web-shop
  // engine is settled.
  dm.AdminGeopend = false;
  OpenAdminZonderInlog = false;
  const QString map = Genormaliseerd(cAdminFolder);
  const QString titel = BedrijfSelecterenDialoog ? BedrijfSelecterenDialoog->windowTitle() : QString();

  // Administrations of the oldest table format are converted by the upgrade;
  // the employee says whether that may happen now. The files decide, not
  // the version: earlier builds wrote the current version without
  // converting them.
  if (OldTableFilesWait(map)) {
    // Any answer but yes ends the opening before the previous administration is closed.
    if (ShowMessageDialog(titel, 30776, map, QString(), kMsgJaNee, 30777) != kMrYes)
      return false;
  }

  {
    TBusyCursor busy;
    if (!QFileInfo(map).isDir() && cCreateAdmin && !map.isEmpty()) {
      // A new administration follows the folder it is made in: open to
      // that folder's group when it is, else private, whatever the umask.
      MakeOwnFolder(map);
      // Looks again instead of trusting that the folder was made. If it was not, no marker file is
      // written and the test below ends the opening.
      if (QFileInfo(map).isDir())
        AdminInfoSchrijven(map);
    }
  }
  // A folder that is not an administration is not opened, silently.
  if (!IsAdministratieMap(map))
    return false;

  {
    TBusyCursor busy;
    if (Hoofdscherm)
      Hoofdscherm->setWindowTitle(QApplication::applicationName());
    // Runs while the tables of the previous administration are still open, so it has to stay ahead
    // of the closing below.
    if (Hoofdscherm)
      Hoofdscherm->GridInstellingenOpslaan();
    // A reconnect returns to the same administration, so its folder, employee, rights and
    // temporary stamp stay as they are. Any other opening releases all of these here.
    if (!cReconnect) {
      dm.BestandenSluiten(true);
      // Whoever worked in the previous administration is not logged in to
      // this one: until its login nobody is.
      InlogstatusWissen();
      brModulesEnRechten().Clear();
      if (Hoofdscherm)
        Hoofdscherm->InlognaamInStatusbalk(QString());
      // Called before the folder and the stamp change, while CentralModule still holds the values
      // of the previous administration.
      CentralModule->OpschonenHuidigeTijdelijkeMap();
      // The folder is as private as everything the program keeps in it.
      AdoptFolderMode(map);
      CentralModule->SetAdminFolder(map);
      CentralModule->AdministratieNaam = GeefAdminNaamUitMap(map);
      CentralModule->AdministratieTempStamp = RandomString(15, false);
      // Settings cached from the previous administration must not be served for the new one.
      InstellingenCacheWissen();
      // The previous administration is gone from here on, so each failure up to the login has to
      // be reported as "nobody logged in".
      OpenAdminZonderInlog = true;
    }
  }

  if (!CentralModule->ConnectToDatabase())
    return false;
  // A database this opening made has no older web-shop engine to keep.
  const bool nieuw = cCreateAdmin || CentralModule->DatabaseAangemaakt;
  // Comes before the login, so a user who refuses the upgrade is not asked for a name first.
  if (dm.DoesNotWantToUpgradeToTVL10())
    return false;
  if (!ShowLoginDialog(map, cReconnect, cAutoLogin, cAutoLoginName)) {
    // A reconnect skipped the block that sets this flag, so a cancelled or refused login sets it
    // here.
    OpenAdminZonderInlog = true;
    return false;
  }
  OpenAdminZonderInlog = false;

  TBusyCursor busy;
  if (Hoofdscherm)
    Hoofdscherm->SetCaptionSuffix(CentralModule->AdministratieNaam);
  // Cleared a second time to drop whatever was cached while connecting and logging in.
  InstellingenCacheWissen();

  // A failure here does not return at once: the rights and the grid settings are still handled
  // before the result is looked at.
  bool result = dm.BestandenOpenen(cCreateAdmin, cReconnect);
  CentralModule->ModuleEnRechtenZetten();
  if (Hoofdscherm)
    Hoofdscherm->GridInstellingenHerstellen();

  if (result) {
    if (cCheckDB)
      DBCheckAutomatischStarten();
    dm.MobileMenuUpgradedToTVL10_5();
    // A new database gets its engine settings here, ahead of the check further down that may put a
    // question to the user.
    if (nieuw) {
      SetWShop_Engine_Tarvelle();
      InstellingNrOpslaanInt(tInstellingNr::WShop_Engine_TVLVersion, QString(), 1);
    }
    // Posted and not sent, so the main window handles it when events are next processed. Qt takes
    // ownership of the event and deletes it.
    if (Hoofdscherm)
      QCoreApplication::postEvent(Hoofdscherm, new QEvent(static_cast<QEvent::Type>(THoofdscherm::kAdminGeopendEvent)));
    // Recorded before the engine question, so the folder is in the recent list even if that
    // question ends the opening.
    AddRecentAdmin(map);
    // An employee who may only use the till skips the stock check and gets a new sale at once. A
    // reconnect does neither, as the work in progress goes on.
    const bool alleenKassa = brModulesEnRechten().ur_OnlyPOS();
    if (!cReconnect && !alleenKassa)
      dm.CheckenOpVoorraadOverTHT();
    if (alleenKassa && !cReconnect)
      dm.NieuweVerkoophandeling(sctPOS);
    CentralModule->WebServerProcess = 0;
    // Any answer but yes closes the tables that were just opened and turns the opening into a
    // failure.
    if (!GetWShop_Engine_Tarvelle(true)) {
      if (ShowMessageDialog(QString(), 31062, QString(), QString(), kMsgJaNee, 31063) == kMrYes) {
        SetWShop_Engine_Tarvelle();
        GetWShop_Engine_Tarvelle(true);
      } else {
        result = false;
        dm.BestandenSluiten(false);
      }
    }
    if (result) {
      dm.AdminGeopend = true;
      // If the main window's layout is still waiting for its timer, waiting events are handled and
      // the timer's work is then called directly, so the layout is settled before this method
      // returns.
      if (Hoofdscherm && Hoofdscherm->HoofdschermInrichtenKassaOfNiet_Timer->isActive()) {
        Pompen();
        Hoofdscherm->HoofdschermInrichtenKassaOfNiet_TimerTimer();
      }
    }
    CentralModule->RefreshPrinters(true);
  }
  return result;
}

// --- the window ------------------------------------------------------------------------

namespace {

// A tile: a large button whose caption always shows whole. Its width grows
// with its caption (and the text scale); only its height has a floor.
QPushButton* Tile(const QString& tekst, QWidget* parent, bool groot) {
  auto* knop = new QPushButton(tekst, parent);
  knop->setMinimumHeight(groot ? 110 : 64);
  knop->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  // Starts hidden, since showEvent decides at each showing which tiles suit the mode and the
  // recent list.
  knop->setVisible(false);
  return knop;
}

// The height of a list that shows the given number of rows.
int LijstHoogte(const QAbstractItemView& lijst, int rijen, int rij, int kop) {
  // Adds the header, the rows, the frame on both sides and 4 pixels of slack: 5 rows of 30 with a
  // header of 25 and a frame of 1 give 25 + 150 + 2 + 4 = 181.
  return kop + rij * rijen + 2 * lijst.frameWidth() + 4;
}

}  // namespace

// Builds all widgets once and connects them. No administrations or folders are read yet: showEvent
// fills the tiles, RecenteAdminsOpenen the grid, and MapPanelOpenen starts the folder tree. The
// two panels under the tiles start hidden and take turns.
TBedrijfSelecterenDialoog::TBedrijfSelecterenDialoog(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("BedrijfSelecterenDialoog"));
  setWindowTitle(QStringLiteral("Administratie selecteren"));

  Panel_Header = new QWidget(this);
  Label_TileTitel = new QLabel(Panel_Header);
  QFont titelFont = Label_TileTitel->font();
  titelFont.setPointSize(titelFont.pointSize() * 2);
  Label_TileTitel->setFont(titelFont);
  Label_Versie = new QLabel(Panel_Header);
  Label_Product = new QLabel(QStringLiteral("Brevanto"), Panel_Header);
  ActivityIndicator = new QLabel(QStringLiteral("…"), Panel_Header);
  Button_Sluiten = new QPushButton(QStringLiteral("X"), Panel_Header);
  Button_Sluiten->setObjectName(QStringLiteral("Button_Sluiten"));
  auto* kop = new QHBoxLayout(Panel_Header);
  kop->addWidget(Label_TileTitel);
  kop->addWidget(Label_Product);
  kop->addWidget(ActivityIndicator);
  kop->addStretch(1);
  kop->addWidget(Label_Versie);
  kop->addWidget(Button_Sluiten);

  TileGroup = new QWidget(this);
  Tile_RecentAdmin1 = Tile(QString(), TileGroup, true);
  Tile_RecentAdmin2 = Tile(QString(), TileGroup, true);
  Tile_NieuweAdmin = Tile(QStringLiteral("Nieuwe administratie"), TileGroup, false);
  Tile_AdminOpenen = Tile(QStringLiteral("Administratie openen"), TileGroup, false);
  Tile_BackupTerugzetten = Tile(QStringLiteral("Back-up terugzetten"), TileGroup, false);
  Tile_RecenteAdmins = Tile(QStringLiteral("Recent geopende administraties"), TileGroup, false);
  // Two columns of equal width: the two recent administrations above, the
  // four small tiles in two rows below. A hidden tile takes no room.
  auto* tegels = new QGridLayout(TileGroup);
  tegels->setContentsMargins(0, 0, 0, 0);
  tegels->addWidget(Tile_RecentAdmin1, 0, 0);
  tegels->addWidget(Tile_RecentAdmin2, 0, 1);
  tegels->addWidget(Tile_NieuweAdmin, 1, 0);
  tegels->addWidget(Tile_AdminOpenen, 1, 1);
  tegels->addWidget(Tile_BackupTerugzetten, 2, 0);
  tegels->addWidget(Tile_RecenteAdmins, 2, 1);
  tegels->setColumnStretch(0, 1);
  tegels->setColumnStretch(1, 1);

  Panel_Recent = new QWidget(this);
  Grid_Recent = new QTableWidget(0, 2, Panel_Recent);
  Grid_Recent->setHorizontalHeaderLabels({QStringLiteral("Administratie"), QStringLiteral("Locatie")});
  Grid_Recent->setSelectionBehavior(QAbstractItemView::SelectRows);
  Grid_Recent->setSelectionMode(QAbstractItemView::SingleSelection);
  Grid_Recent->setEditTriggers(QAbstractItemView::NoEditTriggers);
  Grid_Recent->horizontalHeader()->setStretchLastSection(true);
  Grid_Recent->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
  Grid_Recent->verticalHeader()->setVisible(false);
  // At least five administrations show without scrolling.
  Grid_Recent->setMinimumHeight(LijstHoogte(*Grid_Recent, 5, Grid_Recent->verticalHeader()->defaultSectionSize(),
                                            Grid_Recent->horizontalHeader()->sizeHint().height()));
  Button_RecentAccepteren = new QPushButton(QStringLiteral("A&ccepteren"), Panel_Recent);
  Button_RecentOpenen = new QPushButton(QStringLiteral("Openen"), Panel_Recent);
  Button_RecentOpenEnCheck = new QPushButton(QStringLiteral("Open en check"), Panel_Recent);
  auto* recent = new QVBoxLayout(Panel_Recent);
  recent->setContentsMargins(0, 0, 0, 0);
  recent->addWidget(Grid_Recent);
  auto* recentKnoppen = new QHBoxLayout;
  recentKnoppen->addStretch(1);
  recentKnoppen->addWidget(Button_RecentOpenEnCheck);
  recentKnoppen->addWidget(Button_RecentOpenen);
  recentKnoppen->addWidget(Button_RecentAccepteren);
  recent->addLayout(recentKnoppen);
  Panel_Recent->setVisible(false);

  Panel_Map = new QWidget(this);
  MappenModel = new QFileSystemModel(Panel_Map);
  // Shows folders only, drives included, since an administration is a folder.
  MappenModel->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
  Tree_Mappen = new QTreeView(Panel_Map);
  Tree_Mappen->setModel(MappenModel);
  // Leaves only the name column of the file system model.
  for (int kolom = 1; kolom < MappenModel->columnCount(); ++kolom)
    Tree_Mappen->hideColumn(kolom);
  Tree_Mappen->setEnabled(false);
  Tree_Mappen->setHeaderHidden(true);
  // Room for about ten rows. The 6 pixels are added to the font height for each row, and the
  // header counts as 0 because it is hidden.
  Tree_Mappen->setMinimumHeight(LijstHoogte(*Tree_Mappen, 10, Tree_Mappen->fontMetrics().height() + 6, 0));
  Edit_Map = new QLineEdit(Panel_Map);
  Button_MapAccepteren = new QPushButton(QStringLiteral("A&ccepteren"), Panel_Map);
  auto* mappen = new QVBoxLayout(Panel_Map);
  mappen->setContentsMargins(0, 0, 0, 0);
  mappen->addWidget(Tree_Mappen);
  auto* mapRegel = new QHBoxLayout;
  mapRegel->addWidget(Edit_Map, 1);
  mapRegel->addWidget(Button_MapAccepteren);
  mappen->addLayout(mapRegel);
  Panel_Map->setVisible(false);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Panel_Header);
  layout->addWidget(TileGroup);
  layout->addWidget(Panel_Recent, 1);
  layout->addWidget(Panel_Map, 1);

  // Fires once, a quarter of a second after showEvent starts it, which lets the window appear
  // before the opening begins.
  CloudTimer = new QTimer(this);
  CloudTimer->setSingleShot(true);
  CloudTimer->setInterval(250);

  // The lambda reads the folder when the tile is clicked. Passing its value here would fix an
  // empty path, as showEvent fills it later.
  connect(Tile_RecentAdmin1, &QPushButton::clicked, this,
          [this] { TileClick(Tile_RecentAdmin1, TileRecentAdmin1Folder); });
  connect(Tile_RecentAdmin2, &QPushButton::clicked, this,
          [this] { TileClick(Tile_RecentAdmin2, TileRecentAdmin2Folder); });
  connect(Tile_NieuweAdmin, &QPushButton::clicked, this, &TBedrijfSelecterenDialoog::NieuweAdministratieClick);
  connect(Tile_BackupTerugzetten, &QPushButton::clicked, this, &TBedrijfSelecterenDialoog::BackupTerugzettenClick);
  connect(Tile_RecenteAdmins, &QPushButton::clicked, this, &TBedrijfSelecterenDialoog::RecenteAdminsOpenen);
  connect(Tile_AdminOpenen, &QPushButton::clicked, this, &TBedrijfSelecterenDialoog::MapPanelOpenen);
  // The row and column of the signal are dropped; the slot uses the grid's current row.
  connect(Grid_Recent, &QTableWidget::cellDoubleClicked, this, &TBedrijfSelecterenDialoog::RecentAccepterenClick);
  connect(Button_RecentAccepteren, &QPushButton::clicked, this, &TBedrijfSelecterenDialoog::RecentAccepterenClick);
  // Without a selected row the path is empty, and IsAdministratieMap refuses that without a
  // message.
  connect(Button_RecentOpenen, &QPushButton::clicked, this, [this] { OpenAdminFolder(GeselecteerdeRecenteMap()); });
  connect(Button_RecentOpenEnCheck, &QPushButton::clicked, this,
          [this] { OpenAdminFolderAndCheck(GeselecteerdeRecenteMap()); });
  connect(Button_MapAccepteren, &QPushButton::clicked, this, &TBedrijfSelecterenDialoog::MapAccepterenClick);
  // Takes the same way as a click on the first tile, so the tile is disabled during the opening
  // here too.
  connect(CloudTimer, &QTimer::timeout, this, [this] {
    CloudTimer->stop();
    TileClick(Tile_RecentAdmin1, TileRecentAdmin1Folder);
  });

  // Creation: an empty header, the tiles hidden until the window shows.
  Label_Versie->clear();
  Label_TileTitel->clear();
  Pompen();
  connect(Button_Sluiten, &QPushButton::clicked, this, &TBedrijfSelecterenDialoog::Annuleren);
  Button_Sluiten->setVisible(false);
}

// First half of the start display, to be followed by RunDisplay, which ends the busy cursor begun
// here and shows the tile area again.
void TBedrijfSelecterenDialoog::StartDisplay() {
  BeginBusyCursor();
  // The start display is the selection window at its own size, naming the
  // program and its version, not a strip of its header: the size is the one
  // its tiles give it, kept while they are hidden.
  Label_TileTitel->setText(QStringLiteral("Brevanto 8"));
  Label_Versie->setText(GetFileVersionText());
  Label_Product->setVisible(false);
  ActivityIndicator->setVisible(false);
  for (QPushButton* tile : {Tile_NieuweAdmin, Tile_AdminOpenen, Tile_BackupTerugzetten, Tile_RecenteAdmins})
    tile->setVisible(true);
  // Layouts keep their computed sizes. Without dropping them the size asked for below could still
  // be the one with the tiles hidden.
  TileGroup->layout()->invalidate();
  layout()->invalidate();
  const QSize eigen = layout()->totalSizeHint().expandedTo(minimumSizeHint());
  for (QPushButton* tile : {Tile_NieuweAdmin, Tile_AdminOpenen, Tile_BackupTerugzetten, Tile_RecenteAdmins})
    tile->setVisible(false);
  TileGroup->setVisible(false);
  Button_Sluiten->setVisible(true);
  // The minimum keeps the window from shrinking once the tiles are hidden again.
  setMinimumSize(eigen);
  resize(eigen);
}

// The events are handled once before and once after the tile area appears, so both states reach
// the screen even if the caller does not return to the event loop.
void TBedrijfSelecterenDialoog::RunDisplay() {
  Pompen();
  TileGroup->setVisible(true);
  Pompen();
  EndBusyCursor();
}

void TBedrijfSelecterenDialoog::ShowCloseButton() {
  Button_Sluiten->setVisible(true);
}

// Refreshes the whole window at every showing, so a change in the recent list or in the mode is
// seen the next time it opens.
void TBedrijfSelecterenDialoog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Without a main window the texts that StartDisplay set stay as they are, and no tiles are
  // filled.
  if (!Hoofdscherm)
    return;
  Label_Versie->setText(GetFileVersionText());
  Label_TileTitel->setText(QStringLiteral("Brevanto 8"));
  Label_Product->setVisible(false);
  ActivityIndicator->setVisible(false);

  QStringList recent;
  const bool heeftRecent = GetRecentAdmins(recent);
  // value() gives an empty string past the end of the list, and an empty folder hides its tile
  // below.
  TileRecentAdmin1Folder = recent.value(0);
  TileRecentAdmin2Folder = recent.value(1);
  Tile_RecentAdmin1->setText(GeefAdminNaamUitMap(TileRecentAdmin1Folder));
  Tile_RecentAdmin2->setText(GeefAdminNaamUitMap(TileRecentAdmin2Folder));
  Tile_RecentAdmin1->setVisible(!TileRecentAdmin1Folder.isEmpty());
  Tile_RecentAdmin2->setVisible(!TileRecentAdmin2Folder.isEmpty());

  const bool cloud = CloudModus();
  // The administrations are fixed in cloud mode and in a kiosk with a configured one, so the tiles
  // for making, browsing and restoring are hidden.
  const bool vast = cloud || (IsKioskMode() && !LokaalTekst(tLokaleSleutel::Kiosk_admin).isEmpty());
  Tile_NieuweAdmin->setVisible(!vast);
  Tile_AdminOpenen->setVisible(!vast);
  Tile_BackupTerugzetten->setVisible(!vast);
  Tile_RecenteAdmins->setVisible(heeftRecent);
  // Both columns as wide as the widest caption needs, so the tiles line up.
  int breedte = 0;
  // Hidden tiles are found as well, so the width does not depend on which ones show. A caption
  // hint of 200 with characters of 8 on average asks for 200 + 16 = 216.
  for (const QPushButton* tile : TileGroup->findChildren<QPushButton*>())
    breedte = qMax(breedte, tile->sizeHint().width() + 2 * tile->fontMetrics().averageCharWidth());
  auto* tegels = static_cast<QGridLayout*>(TileGroup->layout());
  tegels->setColumnMinimumWidth(0, breedte);
  tegels->setColumnMinimumWidth(1, breedte);
  // Opens the only administration by itself, but just during the start of the program. Later, or
  // with more than one, the window waits for a choice.
  if (cloud && ProgrammaStartNog() && recent.size() == 1)
    CloudTimer->start();
}

void TBedrijfSelecterenDialoog::hideEvent(QHideEvent* event) {
  // The close button has to be asked for again at each showing, through StartDisplay or
  // ShowCloseButton.
  Button_Sluiten->setVisible(false);
  QDialog::hideEvent(event);
}

void TBedrijfSelecterenDialoog::Annuleren() {
  BedrijfSelecterenGeannuleerd = true;
  reject();
}

void TBedrijfSelecterenDialoog::TileClick(QPushButton* tile, const QString& folder) {
  // OpenAdmin can handle events while it works, and a second click on an enabled tile would then
  // start another opening inside the first.
  tile->setEnabled(false);
  OpenAdminFolder(folder);
  tile->setEnabled(true);
}

bool TBedrijfSelecterenDialoog::OpenAdminFolder(const QString& folder) {
  return OpenAdminFolderMet(folder, /*check=*/false);
}

bool TBedrijfSelecterenDialoog::OpenAdminFolderAndCheck(const QString& folder) {
  return OpenAdminFolderMet(folder, /*check=*/true);
}

// Shared end of the choices that open an existing folder. On false the window stays open for
// another choice; on true it has been accepted. The progress display lasts until the method
// returns.
bool TBedrijfSelecterenDialoog::OpenAdminFolderMet(const QString& folder, bool check) {
  TVordering vordering(-1, QStringLiteral("Opening database files"), QStringLiteral("Please wait..."));
  VorderingOnmeetbaar();
  // Tested before OpenAdmin, so a wrong folder leaves the open administration and the shared flags
  // untouched.
  if (!IsAdministratieMap(folder))
    return false;
  if (!OpenAdmin(folder, false, false, check, false, QString()))
    return false;
  Pompen();
  if (Hoofdscherm && !check)
    Hoofdscherm->VermeldVersiesInStatusBar();
  accept();
  return true;
}

// The path is read back from the second column, so that column must keep holding the folder
// itself. Returns an empty string when no row is current.
QString TBedrijfSelecterenDialoog::GeselecteerdeRecenteMap() const {
  const int rij = Grid_Recent->currentRow();
  if (rij < 0 || !Grid_Recent->item(rij, 1))
    return {};
  return Grid_Recent->item(rij, 1)->text();
}

void TBedrijfSelecterenDialoog::RecenteAdminsOpenen() {
  // Only one panel shows at a time, and the default button moves with it so that Enter acts on the
  // visible one.
  Panel_Map->setVisible(false);
  Tree_Mappen->setEnabled(false);
  Button_MapAccepteren->setDefault(false);
  QStringList recent;
  GetRecentAdmins(recent);
  // Emptied first, as the panel can be opened more than once and the rows would otherwise pile up.
  Grid_Recent->setRowCount(0);
  for (const QString& map : recent) {
    const int rij = Grid_Recent->rowCount();
    Grid_Recent->insertRow(rij);
    Grid_Recent->setItem(rij, 0, new QTableWidgetItem(GeefAdminNaamUitMap(map).left(255)));
    Grid_Recent->setItem(rij, 1, new QTableWidgetItem(map.left(500)));
  }
  if (Grid_Recent->rowCount() > 0)
    Grid_Recent->setCurrentCell(0, 0);
  Panel_Recent->setVisible(true);
  // Enter in the grid (or anywhere in the panel) accepts the row.
  Button_RecentAccepteren->setDefault(true);
  Grid_Recent->setFocus();
}

void TBedrijfSelecterenDialoog::RecentAccepterenClick() {
  const QString map = GeselecteerdeRecenteMap();
  if (map.isEmpty())
    return;
  OpenAdminFolder(map);
}

void TBedrijfSelecterenDialoog::MapPanelOpenen() {
  Panel_Recent->setVisible(false);
  Panel_Map->setVisible(true);
  Tree_Mappen->setEnabled(true);
  Button_RecentAccepteren->setDefault(false);
  Button_MapAccepteren->setDefault(true);
  Tree_Mappen->setFocus();
  // The folders are read only once the panel is asked for.
  if (MappenModel->rootPath().isEmpty() || MappenModel->rootPath() == QLatin1String("."))
    MappenModel->setRootPath(QDir::rootPath());
  // QFileSystemModel reads folders in the background, so the jump to the standard folder waits a
  // moment. By then the user may have switched to the recent list, hence the test on visibility.
  // With this window as context, the call is dropped if the window is destroyed first.
  QTimer::singleShot(100, this, [this] {
    const QString standaard = GeefStandaardAdminsMap();
    if (!standaard.isEmpty() && QFileInfo(standaard).isDir() && Panel_Map->isVisible()) {
      const QModelIndex index = MappenModel->index(standaard);
      Tree_Mappen->setCurrentIndex(index);
      Tree_Mappen->scrollTo(index);
    }
  });
}

void TBedrijfSelecterenDialoog::MapAccepterenClick() {
  QString map = Edit_Map->text().trimmed();
  // Typed text goes before the folder chosen in the tree, which counts only when the field is
  // blank.
  if (map.isEmpty())
    map = MappenModel->filePath(Tree_Mappen->currentIndex());
  map = Genormaliseerd(map);
  if (map.isEmpty())
    return;
  // OpenAdmin passes over a folder that is no administration in silence, as
  // its other callers need; the user who typed or picked it here is told why.
  const QFileInfo info(map);
  // The tests run from missing to unreadable to not an administration, and the first that applies
  // picks the message. On Unix a folder must also be executable to be entered.
  int inhoud = 0;
  if (!info.isDir())
    inhoud = 31588;
  else if (!info.isReadable() || !info.isExecutable())
    inhoud = 31589;
  else if (!IsAdministratieMap(map))
    inhoud = 31590;
  if (inhoud != 0) {
    ShowMessageDialog(windowTitle(), 31587, QDir::toNativeSeparators(map), QString(), kMsgWaarschuwing, inhoud);
    Edit_Map->setFocus();
    return;
  }
  OpenAdminFolder(map);
}

void TBedrijfSelecterenDialoog::NieuweAdministratieClick() {
  // Until the catalogue wizard sets up a new shop, a new administration is
  // an empty one under the folder of new administrations.
  Tile_NieuweAdmin->setEnabled(false);
  QString naam;
  InputBoxWithFormatShort(WoordSnelVertalen(QStringLiteral("Nieuwe administratie")), QString(),
                          WoordSnelVertalen(QStringLiteral("Naam van de administratie")), QString(), ifAnyText, false,
                          false, QString(), naam);
  // The path is built from this value and the name check judges a trimmed copy, so both see the
  // same name: " Winkel " ends up as "Winkel.bradmin".
  naam = naam.trimmed();
  bool geopend = false;
  // An empty answer is a cancelled question.
  if (!naam.isEmpty()) {
    // The number serves both as the refusal and as the message that explains it.
    if (const int bezwaar = AdministratieNaamBezwaar(naam)) {
      // Refused before anything is made, with the reason.
      ShowMessageDialog(windowTitle(), 31300, naam,
                        QString::number(kMaxMapNaamBytes - int(QFile::encodeName(QStringLiteral(".bradmin")).size())),
                        kMsgWaarschuwing, bezwaar);
    } else {
      const QString map = GeefStandaardAdminsMap() + QLatin1Char('/') + naam + QStringLiteral(".bradmin");
      // Also true for a plain file of that name, which is refused in the same way.
      if (QFileInfo::exists(map)) {
        // An existing folder is never taken over as a new administration.
        ShowMessageDialog(windowTitle(), 31302, map, QString(), kMsgWaarschuwing, 31303);
      } else {
        TVordering vordering(-1, QStringLiteral("Opening database files"), QStringLiteral("Please wait..."));
        VorderingOnmeetbaar();
        geopend = OpenAdmin(map, true, false, false, false, QString());
      }
    }
  }
  Tile_NieuweAdmin->setEnabled(true);
  // Handled after the progress display has gone out of scope. When the name was refused or the
  // opening failed, the window stays open.
  if (geopend) {
    if (Hoofdscherm)
      Hoofdscherm->VermeldVersiesInStatusBar();
    accept();
  }
}

// Does not accept the window itself; the restore action decides what happens next, and the tile is
// disabled while it runs.
void TBedrijfSelecterenDialoog::BackupTerugzettenClick() {
  Tile_BackupTerugzetten->setEnabled(false);
  Action_Bestand_ReserveKopie_TerugzettenExecute();
  Tile_BackupTerugzetten->setEnabled(true);
}

}  // namespace brevanto
