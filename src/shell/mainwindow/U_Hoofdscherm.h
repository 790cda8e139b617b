#pragma once
// The main window "Hoofdscherm". Before it is first shown it reads the
// command line and has an administration opened (the one of "/admin=", or the
// one the user picks in the selection window); a cancelled or failed opening
// ends the program quietly, without the window ever being mapped and without
// the closing road (no notice, no posting, no kiosk power-off). Its
// status bar shows who works, the program's versions, how many copies run
// and the shop's engine generation. Closing asks through a short countdown
// notice, stores the layouts, deletes the opening's temporary folder and
// posts what is still being edited; a kiosk computer is then powered off.

#include <QDate>
#include <QDateTime>
#include <QMainWindow>
#include <QPointer>
#include <QStringList>

#include <functional>
#include <memory>

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QPagedPaintDevice;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QSystemTrayIcon;
class QTimer;
class QToolButton;
class QTreeWidget;

namespace brevanto {

class TAgendaTakenRaster;
class TBackstage;
class TDataSet;
class TDagOverzicht;
class THoofdschermLijsten;
class TRibbon;
class TScheduler;
class TSchedulerDateNavigator;
class TSchedulerReminderWindow;
class TSchedulerStorage;
struct TSchedulerEvent;
struct TSchedulerReminder;
class TRibbonKnop;
class TStartTegels;
class TKassaPaginas;

class THoofdscherm : public QMainWindow {
  Q_OBJECT
 public:
  // Posted by the opening of an administration when it is done; the window
  // then refreshes what it shows.
  static constexpr int kAdminGeopendEvent = 1024 + 3;

  explicit THoofdscherm(QWidget* parent = nullptr);
  ~THoofdscherm() override;

  bool ProgrammaNetOpgestart = true;
  bool Stoppen = false;
  bool StopApplication = false;
  bool ClosingForm = false;
  QWidget* BlurForm = nullptr;
  std::unique_ptr<QStringList> CriteriaList;

  // The status bar's fields.
  QLabel* StatusBar_Werknemer = nullptr;
  QLabel* StatusBar_Versies = nullptr;
  QLabel* StatusBar_Instanties = nullptr;
  QLabel* StatusBar_Engine = nullptr;

  QLabel* StatusBar_WerknemerIcoon = nullptr;
  // The notifications button: shown once the first notification is stored.
  TRibbonKnop* StatusBar_Meldingen = nullptr;

  // The frame: ribbon (with the backstage behind its application button),
  // the navigation bar and the pages, one shown at a time.
  TRibbon* Ribbon = nullptr;
  TBackstage* Backstage = nullptr;
  QStackedWidget* PageControl_Main = nullptr;
  QWidget* NavBar = nullptr;
  QWidget* NavBar_Panel = nullptr;
  QToolButton* Image_AndereMedewerker = nullptr;
  TStartTegels* DashboardWidget_Tegels = nullptr;
  QTimer* NavBar_Timer = nullptr;  // widens the navigation bar, 1 s
  // The window's own commands: the page commands, "Sluiten", the day
  // overview's buttons and the classic till's "Nieuw".
  QAction* Action_Dagoverzicht = nullptr;
  QAction* Action_ExterneRapporten = nullptr;
  QAction* Action_Artikelen = nullptr;
  QAction* Action_Klanten = nullptr;
  QAction* Action_Verkopen = nullptr;
  QAction* Action_Inkopen = nullptr;
  QAction* Action_Agenda = nullptr;
  QAction* Action_Kassa = nullptr;
  QAction* Action_Sluiten = nullptr;
  QAction* Action_Dagoverzicht_Verversen = nullptr;
  QAction* Action_Dagoverzicht_Instellen = nullptr;
  QAction* Action_Kassa_Nieuweverkoop = nullptr;

  // Set while an employee switch runs: the arrangement then neither jumps
  // to the start page nor opens the till.
  bool WerknemerWisselActief = false;

  // The article page's group tree; a change of its selected node while this
  // window is the active one narrows the article list to that node.
  QTreeWidget* TreeView_Artikelen = nullptr;
  void TreeView_ArtikelenSelectionChanged();

  // A page by its name ("TabSheet_Artikelen"), the name of the shown one.
  QWidget* Pagina(const QString& naam) const;
  QString ActievePagina() const;
  // Shows a page and runs the page change's steps.
  void PaginaTonen(const QString& naam);
  // Runs a page's command unless the page already shows; a till page always
  // runs "Kassa".
  void GotoTabSheet(const QString& naam);
  // The page commands.
  void PaginaCommando(const QString& naam);
  bool RibbonIngeschakeld() const;

  // The backstage over the pages; the window cannot close while it is open.
  void BackstageMenuTonen();
  void BackstageMenuSluiten();
  bool BackstageOpen() const { return backstageOpen_; }

  void NavigatieInrichten();
  void NavigatieBreed(bool breed);
  bool NavigatieIsBreed() const;
  QList<QToolButton*> NavigatieKnoppen() const;

  // The external reports page: the link list's first url, or the default
  // marketing page, docked in the page.
  void ExterneRapportenOpenen();
  void MarketingRapportOpenen();
  void AnalyticsOpenen();
  QString NavBar_ExtRapporten_BRMarketing_Link;

  // The till's two pages (built at the first showing of either), and the
  // steps of showing one.
  TKassaPaginas* KassaSchermen = nullptr;
  void KassaPaginasBouwen();
  void TabSheet_KassaShow();

  // The till's helpers.
  void KassaBarcodeVeldFocussen();
  void KassaVerkoopVerversen();
  // Everything scanned, typed or tapped at the till enters the sale here.
  bool KassaZoeken(int cArtikelnr, bool cIsInkoop, const QString& cBarcode);
  void Action_Kassa_NieuweverkoopExecute();
  bool ArtNegComVoorraadMarkeren = false;
  // A key on a till page starts the barcode wherever the focus was.
  void KassaToetsVerwerken(int toets, const QString& tekst);

  // A click on a card of the touch till's waiting queue: that sale and the
  // current one change places.
  void Kassa2_WachtrijKaartKlik();
  // The wheel over the touch till's button grids steps them; true when
  // handled.
  bool Kassa2_Wiel(QObject* object, int delta);

  // The lists of the article, customer, sales and purchase pages.
  THoofdschermLijsten* Lijsten = nullptr;
  void GridsInTabsheetActiveren(bool activeren);
  void VerkoopFilterToepassen();
  void PageControl1Change();
  void PageControl2Change();

  // The day overview page (its widgets, the announcements' lists).
  TDagOverzicht* DagOverzicht = nullptr;
  void DagOverzichtVullen(bool cAchtergrondProces = false);
  void DashBoard_RepaintWidgetsClosedByDBRefresh();
  void DataSetsSluiten();

  // --- the agenda page ----------------------------------------------------------------
  // The employee whose agenda is shown, that employee's resource name, and
  // whether the list of appointments and tasks is being filled (refreshes
  // asked for meanwhile are skipped).
  int AgendaUserID = -1;
  QString AgendaUserName;
  bool BezigMetTakenVullen = false;
  bool VoltooideItemsTonen = false;
  QDate AgendaAnchorDate;
  TScheduler* Scheduler = nullptr;
  TSchedulerDateNavigator* DateNavigator = nullptr;
  TAgendaTakenRaster* cxGrid_AgendaTaken = nullptr;
  QWidget* ToolBar_Agenda = nullptr;
  QRadioButton* RadioButton_TakenTmVandaag = nullptr;
  QRadioButton* RadioButton_TakenVanafVandaag = nullptr;
  QCheckBox* CheckBox_VoltooideTaken = nullptr;
  QCheckBox* CheckBox_AlleWerknemers = nullptr;
  QPushButton* Button_TakenVerversen = nullptr;
  QComboBox* ComboBox_Groeperen = nullptr;
  QPointer<TSchedulerReminderWindow> HerinneringenVenster;

  // The agenda page (scheduler, date navigator, list and their controls) is
  // built at its first showing or first use, bound to the agenda storage
  // when that is open; the members above are nullptr until then.
  void AgendaPaginaBouwen();
  // Opens the agenda for the logged-in employee; aborts the calling command
  // when nobody is logged in. Its reminders are watched from then on,
  // whether the page was ever shown or not.
  void AgendaActiveren();
  // Rebuilds the list for the days of start to finish.
  void AgendaTakenVullen(const QDateTime& start, const QDateTime& finish);
  // Refills the list for the scheduler's selection, unless a fill runs.
  void AgendaTakenVerversen();
  void AgendaWerknemerTonen(int werknemer, bool anderenVerbergen);
  void TaakOpenen(int taak, int werknemer);
  // Whether the appointment is another employee's personal one.
  bool IsPersoonlijkVanAnder(const TSchedulerEvent* event) const;
  void TabSheet_AgendaShow();
  // The list's double click and menu (the day overview's list uses them too).
  void AgendaTakenDubbelklik(TDataSet& lijst);
  void AgendaNieuweTaak();
  void AgendaNaarKlant(int klant);
  // The agenda's commands: printing in the daily style (to the device; with
  // none, to the printer the print dialog gives) and a new appointment.
  int AgendaAfdrukken(QPagedPaintDevice* apparaat = nullptr);
  bool AgendaNieuweAfspraak();
  // The reminders that fell due, in the reminder window.
  void HerinneringenTonen(const QList<TSchedulerReminder>& reminders);
  TSchedulerStorage* AgendaStorage() const;

  QTimer* Timer1 = nullptr;                                 // status bar, 10 s
  QTimer* HoofdschermInrichtenKassaOfNiet_Timer = nullptr;  // arrangement, 500 ms
  QSystemTrayIcon* TrayIcon = nullptr;

  // Powers a kiosk computer off (logind; tests record it here).
  std::function<bool()> ComputerUitschakelen;

  // The steps of the window's life. FormShow is the start-up work of the
  // first show; it runs before the window is mapped (HoofdschermOpenen).
  void FormShow();
  // Whether the start went on to an open administration.
  bool Gestart() const { return !Stoppen && !StopApplication; }
  // Ends the program quietly, as a start whose login was refused ends it:
  // no closing notice, nothing stored for nobody.
  void ZonderInlogBeeindigen();
  void FormActivate();
  bool FormCloseQuery();
  void FormClose();

  void VermeldVersiesInStatusBar();
  void InlognaamInStatusbalk(const QString& naam);
  void EngineInStatusbalk(const QString& tekst);
  void SetCaptionSuffix(const QString& suffix);

  // The layouts of every grid of the program.
  void GridInstellingenOpslaan();
  void GridInstellingenHerstellen();

  // The dimming over the window's contents while the closing notice is up.
  void BlurFormTonen();
  void BlurFormSluiten();
  // Closes the start display that the "/admin=" road keeps up until the
  // window shows (there is none on the other roads).
  void StartDisplaySluiten();

  void ZichtbaarheidInrichten();
  void HoofdschermInrichtenKassaOfNiet();
  void HoofdschermInrichtenKassaOfNiet_TimerTimer();
  void StatusbarGeheugenVernieuwen();

 protected:
  bool eventFilter(QObject* object, QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  bool event(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void Beeindigen();
  // Whether an administration was open in this run: only then does closing
  // take its road.
  bool AdministratieWasOpen() const;
  bool getoond_ = false;
  // The day overview was asked for while the window was hidden (the start
  // arranges its pages several times before it shows it): it is filled once,
  // when the window shows.
  bool dagOverzichtBijTonen_ = false;
  QPointer<QWidget> startDisplay_;
  bool adminWasOpen_ = false;
  bool geactiveerd_ = false;
  bool backstageOpen_ = false;
  void FrameOpbouwen();
  void RibbonVullen();
  void BackstageVullen();
  void PaginaGewijzigd(const QString& vorige);
  void AgendaPaginaOpbouwen(QWidget* pagina);
  void AgendaSchedulerKoppelen();
  QPointer<QObject> bewaakteAgenda_;  // the storage whose reminders are watched
  QWidget* centraal_ = nullptr;
  QStackedWidget* werkblad_ = nullptr;  // the pages, or the backstage over them
  QWidget* paginaGebied_ = nullptr;
  QWidget* webDock_ = nullptr;
  QWidget* navKnoppen_ = nullptr;
  TRibbonKnop* foutenRapporteren_ = nullptr;
  QList<QAction*> paginaCommandos_;
};

// The main window's agenda: its scheduler bound to the data module's agenda
// tables.
void AgendaActiveren();

// The program's main window, or nullptr.
extern THoofdscherm* Hoofdscherm;

// The installation's list of report links: "name|url" entries separated by
// "~". The url of the first entry, empty when it has none (then the default
// marketing page opens).
QString EersteRapportLink(const QString& lijst);

// Runs the main window's first-show work while the window is still unmapped
// and shows it when an administration was opened. False when the start
// stopped (cancelled, failed, or the application already ending): the window
// was never on screen and nothing of the closing road ran. An error of the
// start-up work goes to the application's error handler and stops the start.
bool HoofdschermOpenen(THoofdscherm& hoofdscherm);
// HoofdschermOpenen, then the message loop until the main window has closed;
// the program's exit code. A stopped start returns 0 at once without
// entering the loop.
int HoofdschermDraaien(THoofdscherm& hoofdscherm);

}  // namespace brevanto
