#include "shell/mainwindow/U_Hoofdscherm.h"
#include "shell/mainwindow/U_HoofdschermLijsten.h"
#include "shell/services/U_UpdateCheck.h"
#include "shell/settings/D_InstellingenDialoog.h"

#include "catalogue/U_CatalogusVensters.h"
#include "catalogue/U_GroepenTree.h"
#include "data/administrations/D_BedrijfSelecteren.h"
#include "data/administrations/U_Archief.h"
#include "data/datamodule/MBTable.h"
#include "data/datamodule/U_DataMod_Ord.h"
#include "data/settings/U_Instellingen.h"
#include "foundation/D_Vordering.h"
#include "foundation/U_BusyCursor.h"
#include "foundation/U_DataSetHelpers.h"
#include "foundation/U_FormRunner.h"
#include "foundation/U_Internationaliseer.h"
#include "foundation/U_NotBuiltYet.h"
#include "foundation/U_System.h"
#include "platform/db/U_DbError.h"
#include "shell/services/U_CentralModule.h"
#include "shell/startup/D_Afsluiten.h"
#include "shell/startup/U_ApplicationEvents.h"
#include "till/U_KassaSchermen.h"
#include "till/U_KioskModus.h"

#include "platform/ui/U_Iconen.h"
#include "platform/ui/U_Ribbon.h"
#include "shell/mainwindow/U_StartTegels.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>
#include <QSystemTrayIcon>
#include <QTimer>

#include <cstdio>

namespace brevanto {

THoofdscherm* Hoofdscherm = nullptr;

namespace {

// The tables whose pending edits closing posts, in this order.
constexpr const char* kPostVolgorde[] = {
    "Verkoophandelingen_Table",
    "Klanten_Table",
    "Verkoop_Table",
    "Betalingstermijnen_Table",
    "Artikels_Table",
    "Werknemers_Table",
    "ArtikelGroepen_Table",
    "Kortingsvormen_Table",
    "Inkoop_Table",
    "Leveranciers_Table",
    "BTW_Table",
};

QLabel* Icoon(QStatusBar* balk, const QString& naam) {
  auto* icoon = new QLabel(balk);
  icoon->setPixmap(ThemaIcoon(naam, /*wit=*/true).pixmap(16, 16));
  icoon->setFixedWidth(18);
  balk->addWidget(icoon);
  return icoon;
}

QLabel* Veld(QStatusBar* balk, int breedte) {
  auto* veld = new QLabel(balk);
  if (breedte > 0)
    veld->setFixedWidth(breedte);
  balk->addWidget(veld);
  return veld;
}

// Calls into the window's parts that are built with their own pages.
void InstellingenLaden(bool opstart) {
  InstellingenDialoogLaden(opstart);
}
void AutoTasksStartenBijOpstart() {
  BR_NOT_BUILT_YET("AutoTasksStartenBijOpstart");
}

}  // namespace

void AgendaActiveren() {
  if (Hoofdscherm)
    Hoofdscherm->AgendaActiveren();
}

THoofdscherm::THoofdscherm(QWidget* parent) : QMainWindow(parent) {
  setObjectName(QStringLiteral("Hoofdscherm"));
  if (Hoofdscherm == nullptr)
    Hoofdscherm = this;
  setWindowTitle(QApplication::applicationName());
  ComputerUitschakelen = [] { return ShutdownWindows(12); };

  // The window's font; fontconfig stands in a font of this machine where
  // the family is not installed.
  QFont letter = font();
  letter.setFamilies({QStringLiteral("Segoe UI")});
  letter.setPointSize(8);
  setFont(letter);
  FrameOpbouwen();

  // A sensible size for the normal (not maximized) state, also where no
  // window manager maximizes it: most of the screen, centred on it.
  setMinimumSize(600, 450);
  if (const QScreen* scherm = QGuiApplication::primaryScreen()) {
    const QRect vrij = scherm->availableGeometry();
    const QSize maat = QSize(vrij.width() * 4 / 5, vrij.height() * 4 / 5).expandedTo(minimumSize());
    setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, maat, vrij));
  } else {
    resize(1024, 700);
  }

  QStatusBar* balk = statusBar();
  balk->setObjectName(QStringLiteral("StatusBar"));
  balk->setSizeGripEnabled(false);
  balk->setStyleSheet(
      QStringLiteral("QStatusBar { background: #2B579A; color: white; }"
                     "QStatusBar::item { border: none; }"
                     "QStatusBar QLabel { color: white; }"));
  StatusBar_WerknemerIcoon = Icoon(balk, QStringLiteral("user-identity"));
  StatusBar_Werknemer = Veld(balk, 200 - 20);
  Icoon(balk, QStringLiteral("documentinfo"));
  StatusBar_Versies = Veld(balk, 200 - 20);
  Icoon(balk, QStringLiteral("view-process-tree"));
  StatusBar_Instanties = Veld(balk, 0);
  StatusBar_Instanties->setText(QStringLiteral("1"));
  Icoon(balk, QStringLiteral("globe"));
  StatusBar_Engine = Veld(balk, 125 - 20);
  if (CentralModule) {
    StatusBar_Meldingen =
        new TRibbonKnop(CentralModule->Actie(QStringLiteral("Action_Messages_Meldingen")), TRibbonKnop::rkKlein, balk);
    StatusBar_Meldingen->setToolButtonStyle(Qt::ToolButtonIconOnly);
    StatusBar_Meldingen->setIcon(ThemaIcoon(QStringLiteral("notifications"), /*wit=*/true));
    StatusBar_Meldingen->setFixedWidth(32);
    balk->addPermanentWidget(StatusBar_Meldingen);
    connect(CentralModule, &TCentralModule::MeldingenBeschikbaar, StatusBar_Meldingen,
            [this] { StatusBar_Meldingen->setIcon(ThemaIcoon(QStringLiteral("notifications"), true)); });
  }

  Timer1 = new QTimer(this);
  Timer1->setInterval(10000);
  connect(Timer1, &QTimer::timeout, this, &THoofdscherm::StatusbarGeheugenVernieuwen);
  HoofdschermInrichtenKassaOfNiet_Timer = new QTimer(this);
  HoofdschermInrichtenKassaOfNiet_Timer->setInterval(500);
  connect(HoofdschermInrichtenKassaOfNiet_Timer, &QTimer::timeout, this,
          &THoofdscherm::HoofdschermInrichtenKassaOfNiet_TimerTimer);

  // The settings store shows the shop's engine here when it reads it.
  InstellingenKoppelingen().EngineTonen = [this](const QString& tekst) { EngineInStatusbalk(tekst); };

  // FormCreate
  ClosingForm = false;
  ProgrammaNetOpgestart = true;
  Stoppen = false;
  QCoreApplication::processEvents();
  StopApplication = ApplicationTerminating();
  if (StopApplication) {
    // An application that is already ending says so by a beep pattern.
    const int pauzes[] = {50, 50, 50, 50, 500, 500, 50, 50, 50, 50};
    QApplication::beep();
    for (int pauze : pauzes) {
      Delay(pauze, true);
      QApplication::beep();
    }
    return;
  }
  // The ribbon waits for an administration; its first group (the
  // backstage and close buttons) is reached through the application button.
  Ribbon->setEnabled(false);
  Ribbon->SetActieveTab(0);
  if (TRibbonGroep* groep = Ribbon->TabOp(0)->Groepen().value(0))
    groep->hide();
  CriteriaList = std::make_unique<QStringList>();
  if (!InternationaliseerForm)
    InternationaliseerderAanmaken();
  // The commands' enabling follows the state whenever the program goes idle.
  if (auto* dispatcher = QAbstractEventDispatcher::instance())
    connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, [this] {
      if (!ClosingForm && CentralModule && isVisible())
        CentralModule->ActiesBijwerken();
    });
}

THoofdscherm::~THoofdscherm() {
  CriteriaList.reset();
  if (InstellingenKoppelingen().EngineTonen)
    InstellingenKoppelingen().EngineTonen = nullptr;
  if (Hoofdscherm == this)
    Hoofdscherm = nullptr;
}

void THoofdscherm::Beeindigen() {
  // Leaves the message loop without the application's quit, which would ask
  // every window to close and so run the closing road.
  hide();
  QCoreApplication::exit(0);
}

void THoofdscherm::ZonderInlogBeeindigen() {
  Stoppen = true;
  Beeindigen();
}

void THoofdscherm::showEvent(QShowEvent* event) {
  // Before the window reaches the screen: it shows the page filled.
  if (dagOverzichtBijTonen_) {
    dagOverzichtBijTonen_ = false;
    if (ActievePagina() == QLatin1String("TabSheet_DagOverzicht3") && !ClosingForm)
      DagOverzichtVullen();
  }
  QMainWindow::showEvent(event);
  // Platforms that never activate a window still finish the start.
  if (ProgrammaNetOpgestart)
    QTimer::singleShot(0, this, [this] {
      if (!geactiveerd_)
        FormActivate();
    });
}

bool THoofdscherm::event(QEvent* event) {
  if (event->type() == QEvent::WindowActivate && !geactiveerd_)
    FormActivate();
  if (event->type() == static_cast<QEvent::Type>(kAdminGeopendEvent)) {
    ZichtbaarheidInrichten();
    return true;
  }
  return QMainWindow::event(event);
}

void THoofdscherm::FormShow() {
  if (StopApplication)
    return;
  if (!ProgrammaNetOpgestart || !CentralModule)
    return;
  // Only the first show starts the program.
  if (getoond_)
    return;
  getoond_ = true;

  CentralModule->ModuleEnRechtenZetten();
  if (InternationaliseerForm)
    InternationaliseerForm->OpstartVertalen();
  CentralModule->ActiesVertalen();
  CentralModule->VerwerkParameters();

  Stoppen = false;
  // On the road of "/admin=" the start display stays up until the main
  // window shows, so that the opening is never a few seconds of nothing on
  // screen; the selection window takes its place otherwise.
  if (CentralModule->OpstartParams.Admin.isEmpty()) {
    FreeAndNilSafe(BedrijfSelecterenDialoog);
  } else {
    startDisplay_ = BedrijfSelecterenDialoog;
    BedrijfSelecterenDialoog = nullptr;
  }
  BedrijfSelecterenDialoog = new TBedrijfSelecterenDialoog(nullptr);
  if (InternationaliseerForm)
    InternationaliseerForm->ComponentVertalen(BedrijfSelecterenDialoog);
  QCoreApplication::processEvents();
  try {
    if (CentralModule->OpstartParams.Admin.isEmpty()) {
      BedrijfSelecterenDialoog->ShowCloseButton();
      BedrijfSelecterenGeannuleerd = false;
      const int resultaat = ShowDialogModal(BedrijfSelecterenDialoog, /*freeAfter=*/false);
      // Closing the window in any other way than by opening an
      // administration leaves nothing to work on: the program ends too.
      if (BedrijfSelecterenGeannuleerd || resultaat != QDialog::Accepted)
        Stoppen = true;
    } else if (!TBedrijfSelecterenDialoog::OpenAdmin(CentralModule->OpstartParams.Admin, false, false, false, false,
                                                     QString())) {
      Stoppen = true;
    }
  } catch (...) {
    FreeAndNilSafe(BedrijfSelecterenDialoog);
    throw;
  }
  FreeAndNilSafe(BedrijfSelecterenDialoog);
  if (Stoppen) {
    StartDisplaySluiten();
    return;
  }
  adminWasOpen_ = true;

  TVordering vordering(30994);
  VorderingOnmeetbaar();
  if (Lijsten)
    Lijsten->StartSubpaginasKiezen();
  InstellingenLaden(false);
  ZichtbaarheidInrichten();
  if (!Stoppen && !StopApplication) {
    InstellingenLaden(true);
    GroepenTreeVullen();
    THoofdscherm::VerkoopFilterToepassen();
  }
  NavigatieInrichten();
  // Start-up only notifies, and never about soft releases.
  UpdateViaInternet(true, false);
  // Without a logged-in employee the agenda says so and stays closed; the
  // window is usable all the same.
  try {
    AgendaActiveren();
  } catch (const EAbort&) {
  }
  Ribbon->setEnabled(true);
}

void THoofdscherm::FormActivate() {
  if (Stoppen || StopApplication) {
    geactiveerd_ = true;
    Beeindigen();
    return;
  }
  if (!ProgrammaNetOpgestart)
    return;
  geactiveerd_ = true;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* d = qobject_cast<TBedrijfSelecterenDialoog*>(w))
      d->close();
  const topDisplay display = CentralModule ? CentralModule->OpstartParams.Display : opdStandard;
  switch (display) {
    case opdMinimized:
      setWindowState(windowState() | Qt::WindowMinimized);
      break;
    case opdTray:
      setWindowState(windowState() | Qt::WindowMinimized);
      if (!TrayIcon) {
        TrayIcon = new QSystemTrayIcon(windowIcon(), this);
        connect(TrayIcon, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reden) {
          if (reden != QSystemTrayIcon::DoubleClick)
            return;
          TrayIcon->hide();
          showNormal();
          activateWindow();
          raise();
        });
      }
      TrayIcon->setToolTip(windowTitle());
      TrayIcon->show();
      break;
    case opdMaximized:
    case opdStandard:
      setWindowState(windowState() | Qt::WindowMaximized);
      break;
  }
  Timer1->start();
  RestartTimer(HoofdschermInrichtenKassaOfNiet_Timer);
  if (CentralModule && CentralModule->OpstartParams.Actie == opaAutoactions)
    AutoTasksStartenBijOpstart();
  Ribbon->update();
  ProgrammaNetOpgestart = false;
  // For the start benchmark: how much of the start was waits the rules
  // prescribe.
  if (qEnvironmentVariableIsSet("BREVANTO_REPORT_WAITS"))
    std::fprintf(stderr, "brevanto: main window shown after %lld ms of prescribed waits\n",
                 static_cast<long long>(PrescribedWaitTotalMs()));
}

void THoofdscherm::closeEvent(QCloseEvent* event) {
  // A start that stopped has nothing to close: no notice, no posting.
  if (!AdministratieWasOpen()) {
    event->accept();
    return;
  }
  if (!FormCloseQuery()) {
    event->ignore();
    return;
  }
  FormClose();
  event->accept();
}

bool THoofdscherm::FormCloseQuery() {
  // The window manager's close button cannot be taken away: while the
  // backstage is open, closing is refused.
  if (backstageOpen_)
    return false;
  if (isVisible())
    BlurFormTonen();
  Delay(200, true);
  if (RunDialog(AfsluitenDialoog, /*freeAfter=*/true, /*tag=*/0) != 1) {
    BlurFormSluiten();
    return false;
  }
  VorderingTonen(31024);
  VorderingOnmeetbaar();
  BackstageMenuSluiten();
  if (ArtikelenDialoog) {
    // The articles window is kept alive after use; it goes now.
    try {
      ArtikelenDialoog->close();
    } catch (...) {
    }
    FreeAndNilSafe(ArtikelenDialoog);
  }
  Delay(500, true);
  return true;
}

void THoofdscherm::FormClose() {
  {
    TBusyCursor busy;
    GridInstellingenOpslaan();
    ClosingForm = true;
    if (CentralModule)
      CentralModule->OpschonenHuidigeTijdelijkeMap();
    Timer1->stop();
    HoofdschermInrichtenKassaOfNiet_Timer->stop();
    if (DataMod_Ord) {
      // What is still being edited is kept, in an order that writes a sale
      // before its lines' customer and articles are left.
      for (const char* naam : kPostVolgorde) {
        TDataSet* ds = DataMod_Ord->Component(QString::fromLatin1(naam));
        if (ds && (ds->State() == dsEdit || ds->State() == dsInsert))
          ds->Post();
      }
      if (DataMod_Ord->Agenda_Table && DataMod_Ord->Agenda_Table->Active())
        DataMod_Ord->Agenda_Table->Close();
    }
    VorderingStoppen();
  }
  // Only a till that was working is powered off; one whose administration
  // never opened stays on.
  if (AdministratieWasOpen() && IsKioskMode()) {
    if (RunDialog(AfsluitenDialoog, /*freeAfter=*/true, /*tag=*/1) == 1 && ComputerUitschakelen)
      ComputerUitschakelen();
  }
  Delay(800, true);
}

void THoofdscherm::StartDisplaySluiten() {
  delete startDisplay_;
}

bool THoofdscherm::AdministratieWasOpen() const {
  return adminWasOpen_ || (DataMod_Ord && DataMod_Ord->AdminGeopend);
}

bool HoofdschermOpenen(THoofdscherm& hoofdscherm) {
  try {
    hoofdscherm.FormShow();
  } catch (...) {
    hoofdscherm.Stoppen = true;
    ApplicationException(std::current_exception());
  }
  if (!hoofdscherm.Gestart()) {
    hoofdscherm.StartDisplaySluiten();
    return false;
  }
  hoofdscherm.show();
  hoofdscherm.StartDisplaySluiten();
  return true;
}

int HoofdschermDraaien(THoofdscherm& hoofdscherm) {
  if (!HoofdschermOpenen(hoofdscherm))
    return 0;
  return QApplication::exec();
}

void THoofdscherm::VermeldVersiesInStatusBar() {
  StatusBar_Versies->setText(QStringLiteral("BR ") + GetFileVersionText() + QStringLiteral(" - ") +
                             QStringLiteral("TVL ") + GeefFrameworkVersieGecached());
}

void THoofdscherm::InlognaamInStatusbalk(const QString& naam) {
  StatusBar_Werknemer->setText(naam);
}

void THoofdscherm::EngineInStatusbalk(const QString& tekst) {
  StatusBar_Engine->setText(StatusBar_Engine->fontMetrics().elidedText(tekst, Qt::ElideRight, 120));
  StatusBar_Engine->setToolTip(tekst);
}

void THoofdscherm::SetCaptionSuffix(const QString& suffix) {
  brevanto::SetCaptionSuffix(this, suffix);
}

void THoofdscherm::GridInstellingenOpslaan() {
  if (!DataMod_Ord)
    return;
  for (QWidget* w : QApplication::topLevelWidgets())
    DataMod_Ord->StoreGridSettings(w);
}

void THoofdscherm::GridInstellingenHerstellen() {
  if (!DataMod_Ord)
    return;
  for (QWidget* w : QApplication::topLevelWidgets())
    DataMod_Ord->RestoreGridSettings(w);
}

namespace {

// The dimming over the window's contents while the closing notice is up: a
// translucent child drawn by the window itself, so that it works without a
// compositing manager (plain X, remote desktops), where a translucent
// window of its own would turn black.
class TDimLaag : public QWidget {
 public:
  explicit TDimLaag(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_NoSystemBackground);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    parent->installEventFilter(this);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.fillRect(rect(), QColor(0, 0, 0, 100));  // black at 100 of 255
  }
  bool eventFilter(QObject* object, QEvent* event) override {
    if (object == parentWidget() && event->type() == QEvent::Resize)
      setGeometry(parentWidget()->rect());
    return false;
  }
};

}  // namespace

void THoofdscherm::BlurFormTonen() {
  if (BlurForm)
    return;
  BlurForm = new TDimLaag(this);
  BlurForm->setObjectName(QStringLiteral("BlurForm"));
  BlurForm->setGeometry(rect());
  BlurForm->raise();
  BlurForm->show();
}

void THoofdscherm::BlurFormSluiten() {
  delete BlurForm;
  BlurForm = nullptr;
}

void THoofdscherm::HoofdschermInrichtenKassaOfNiet_TimerTimer() {
  if (ClosingForm || !DataMod_Ord || !DataMod_Ord->AdminGeopend)
    return;
  HoofdschermInrichtenKassaOfNiet_Timer->stop();
  HoofdschermInrichtenKassaOfNiet();
}

void THoofdscherm::StatusbarGeheugenVernieuwen() {
  if (ClosingForm || !IsFormActive(this))
    return;
  if (ActievePagina() == QLatin1String("TabSheet_Kassa"))
    KassaLabelsVullen();
  StatusBar_Instanties->setText(QString::number(CountRunningProcesses(QStringLiteral("brevanto"))));
  if (TrayIcon && TrayIcon->isVisible())
    hide();
}

}  // namespace brevanto
