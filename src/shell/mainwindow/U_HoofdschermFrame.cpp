// The main window's frame: ribbon and backstage, the navigation bar, the
// pages and how they are switched, and the arrangement for the employee.
#include "shell/mainwindow/U_Hoofdscherm.h"

#include "catalogue/U_CatalogusVensters.h"
#include "catalogue/U_GroepenTree.h"
#include "data/administrations/U_Modules.h"
#include "data/datamodule/MBTable.h"
#include "data/datamodule/U_DataMod_Ord.h"
#include "data/settings/U_Instellingen.h"
#include "foundation/D_Webbrowser.h"
#include "foundation/U_BusyCursor.h"
#include "foundation/U_DataSetHelpers.h"
#include "foundation/U_FormRunner.h"
#include "foundation/U_Internationaliseer.h"
#include "foundation/U_MessageDialog.h"
#include "foundation/U_NotBuiltYet.h"
#include "platform/ui/U_Iconen.h"
#include "platform/ui/U_Ribbon.h"
#include "sales/U_VerkoopTotalen.h"
#include "shell/mainwindow/D_DashboardDialoog.h"
#include "shell/mainwindow/U_DagOverzicht.h"
#include "shell/mainwindow/U_HoofdschermLijsten.h"
#include "shell/mainwindow/U_StartTegels.h"
#include "shell/services/U_CentralModule.h"
#include "till/F_Kassa.h"
#include "till/U_KassaInvoer.h"
#include "till/U_KassaRegelCommandos.h"
#include "till/U_KassaTegels.h"
#include "till/U_KassaSchermen.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace brevanto {

namespace {

// The pages of the main page control, in their order.
constexpr const char* kPaginas[] = {
    "TabSheet_DagOverzicht3",    "TabSheet_Artikelen", "TabSheet_Klanten", "TabSheet_Verkoop",  "TabSheet_Inkoop",
    "TabSheet_Agenda",           "TabSheet_Kassa",     "TabSheet_Kassa2",  "TabSheet_Webpages", "TabSheet_Leeg",
    "TabSheet_DashboardWidgets",
};

// Colours the thin line under the ribbon. The style sheet of the navigation bar spells out the
// same value itself, so a change here has to be repeated there to keep the two alike.
constexpr const char* kBlauw = "#2B579A";
// Widths of the whole navigation panel in pixels. The panel's layout keeps a right margin of 5, so
// the coloured bar itself gets 57 of the 62 when narrow and 200 of the 205 when wide.
constexpr int kNavSmal = 62;
constexpr int kNavBreed = 205;

// The default pages of the external reports; an installation sets its own
// list of links ("name|url" entries separated by "~") in "ExterneRapportenLinks".
constexpr const char* kMarketingPagina = "https://www.brevanto.nl/online-marketing/";
// Opened as it stands by AnalyticsOpenen; unlike the marketing page it has no setting that
// replaces it.
constexpr const char* kAnalyticsConsole = "https://analytics.google.com/analytics/web/";

// Calls into the parts of the window that their own pages bring.
int DashboardDialoogTonen() {
  // Hands back the dialog's result. The command that adjusts the day overview refills it on a
  // result of 1 and does no refill for another value.
  return RunDialog(DashboardDialoog);
}

// Looks an action up by name in CentralModule at the moment of the call. The result is null when
// there is no CentralModule, so code that dereferences it tests it first.
QAction* CentraleActie(const char* naam) {
  return CentralModule ? CentralModule->Actie(QString::fromLatin1(naam)) : nullptr;
}

// The page is made without a parent because adding it to a QStackedWidget hands over its
// ownership. The object name is its key: Pagina and ActievePagina identify pages by nothing else.
QWidget* LegePagina(const QString& naam) {
  auto* pagina = new QWidget;
  pagina->setObjectName(naam);
  return pagina;
}

}  // namespace

// Builds the frame once, in an order that matters: the page control first, then the window's
// commands, then the lists and the day overview that receive those pages and commands, and last
// the ribbon and backstage that place them. The page buttons of the navigation bar are not made
// here but in NavigatieInrichten, because they depend on the employee's rights.
void THoofdscherm::FrameOpbouwen() {
  centraal_ = new QWidget(this);
  centraal_->setObjectName(QStringLiteral("HoofdschermInhoud"));
  auto* kolom = new QVBoxLayout(centraal_);
  kolom->setContentsMargins(0, 0, 0, 0);
  kolom->setSpacing(0);

  Ribbon = new TRibbon(WoordSnelVertalen(QStringLiteral("Administratie")), centraal_);
  kolom->addWidget(Ribbon);
  auto* lijn = new QFrame(centraal_);
  lijn->setObjectName(QStringLiteral("Lijn"));
  lijn->setFixedHeight(2);
  lijn->setStyleSheet(QStringLiteral("background: %1;").arg(QLatin1String(kBlauw)));
  kolom->addWidget(lijn);

  // Holds two sheets, the page area and the backstage. The page area is added first and a
  // QStackedWidget shows its first widget, which agrees with a backstage that starts closed.
  werkblad_ = new QStackedWidget(centraal_);
  kolom->addWidget(werkblad_, 1);
  paginaGebied_ = new QWidget;
  auto* rij = new QHBoxLayout(paginaGebied_);
  rij->setContentsMargins(0, 0, 0, 0);
  rij->setSpacing(0);
  werkblad_->addWidget(paginaGebied_);

  // The navigation panel: the dark bar with the page buttons and, at its
  // foot, the picture that hands the window to another employee.
  NavBar_Panel = new QWidget(paginaGebied_);
  NavBar_Panel->setObjectName(QStringLiteral("NavBar_Panel"));
  NavBar_Panel->setFixedWidth(kNavSmal);
  auto* navRij = new QHBoxLayout(NavBar_Panel);
  navRij->setContentsMargins(0, 0, 5, 0);
  navRij->setSpacing(0);
  NavBar = new QWidget(NavBar_Panel);
  NavBar->setObjectName(QStringLiteral("NavBar"));
  // Asks Qt to paint the style sheet's background on this otherwise plain widget.
  NavBar->setAttribute(Qt::WA_StyledBackground);
  NavBar->setStyleSheet(QStringLiteral(
      "#NavBar { background: #2B579A; }"
      "#NavBar QToolButton { color: white; background: transparent; border: none; text-align: left;"
      " padding-left: 10px; }"
      "#NavBar QToolButton:hover, #NavBar QToolButton:checked, #NavBar QToolButton:focus { background: #3469BA; }"));
  auto* navKolom = new QVBoxLayout(NavBar);
  navKolom->setContentsMargins(0, 0, 0, 4);
  navKolom->setSpacing(0);
  // The page buttons scroll when the window is lower than they are tall, so
  // that the window keeps its minimum height.
  auto* navScroll = new QScrollArea(NavBar);
  navScroll->setObjectName(QStringLiteral("NavBar_Scroll"));
  navScroll->setFrameShape(QFrame::NoFrame);
  navScroll->setWidgetResizable(true);
  navScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // Hiding the bar does not switch scrolling off; the wheel still moves buttons that do not fit
  // into view.
  navScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  navScroll->setStyleSheet(QStringLiteral(
      "QScrollArea, QScrollArea > QWidget, QScrollArea > QWidget > QWidget { background: transparent; }"));
  navKnoppen_ = new QWidget;
  navKnoppen_->setObjectName(QStringLiteral("NavBar_Knoppen"));
  auto* knoppenKolom = new QVBoxLayout(navKnoppen_);
  knoppenKolom->setContentsMargins(0, 0, 0, 0);
  knoppenKolom->setSpacing(0);
  // The stretch stays the last item of this layout. NavigatieInrichten inserts its buttons at
  // positions 0, 1, 2 and so on, in front of it, which keeps them together at the top.
  knoppenKolom->addStretch(1);
  navScroll->setWidget(navKnoppen_);
  navKolom->addWidget(navScroll, 1);
  Image_AndereMedewerker = new QToolButton(NavBar);
  Image_AndereMedewerker->setObjectName(QStringLiteral("Image_AndereMedewerker"));
  Image_AndereMedewerker->setToolTip(WoordSnelVertalen(QStringLiteral("Andere medewerker")));
  Image_AndereMedewerker->setIcon(ThemaIcoon(QStringLiteral("system-switch-user"), /*wit=*/true));
  Image_AndereMedewerker->setIconSize(QSize(32, 32));
  Image_AndereMedewerker->setFocusPolicy(Qt::TabFocus);
  connect(Image_AndereMedewerker, &QToolButton::clicked, this, [] {
    // The command is looked up at each click and not during building, so a missing or disabled
    // command simply makes the click do nothing.
    if (QAction* actie = CentraleActie("Action_Kassa_AndereMedewerker"); actie && actie->isEnabled())
      actie->trigger();
  });
  navKolom->addWidget(Image_AndereMedewerker);
  navRij->addWidget(NavBar);
  // Delivers the Enter and Leave events with which eventFilter widens and narrows the bar.
  NavBar->installEventFilter(this);
  // The wheel over the touch till's grids, which the till places on its page.
  qApp->installEventFilter(this);
  rij->addWidget(NavBar_Panel);

  PageControl_Main = new QStackedWidget(paginaGebied_);
  PageControl_Main->setObjectName(QStringLiteral("PageControl_Main"));
  // The pages start out as empty named widgets. PaginaTonen has their contents built when a page
  // is first shown, so opening the window does not pay for all of them.
  for (const char* naam : kPaginas)
    PageControl_Main->addWidget(LegePagina(QString::fromLatin1(naam)));
  rij->addWidget(PageControl_Main, 1);

  // The backstage lies over the navigation and the pages while it is open.
  Backstage = new TBackstage;
  // Second sheet of werkblad_. Showing it leaves the current page of PageControl_Main untouched,
  // so closing the backstage returns to the same page.
  werkblad_->addWidget(Backstage);
  connect(Backstage, &TBackstage::Sluiten, this, &THoofdscherm::BackstageMenuSluiten);
  connect(Ribbon, &TRibbon::ApplicatieKnopGeklikt, this, &THoofdscherm::BackstageMenuTonen);

  NavBar_Timer = new QTimer(this);
  // The pointer has to rest on the bar for a full second before it widens. Leaving the bar or
  // clicking a page button stops the timer first, so merely passing over it changes nothing.
  NavBar_Timer->setSingleShot(true);
  NavBar_Timer->setInterval(1000);
  connect(NavBar_Timer, &QTimer::timeout, this, [this] { NavigatieBreed(true); });

  // The window's own commands.
  const auto commando = [this](const char* naam, const char* caption, const char* icoon, auto werk) {
    // Makes one command owned by the window, with its caption also used as tooltip and with the
    // given work run on each trigger.
    auto* actie = new QAction(WoordSnelVertalen(QString::fromUtf8(caption)), this);
    // The object name is more than a label: NavigatieInrichten uses it to find the page that
    // belongs to a command, and GotoTabSheet uses it to recognise the till's command.
    actie->setObjectName(QString::fromLatin1(naam));
    actie->setToolTip(actie->text());
    if (*icoon)
      actie->setIcon(ThemaIcoon(QString::fromLatin1(icoon), /*wit=*/true));
    connect(actie, &QAction::triggered, this, werk);
    return actie;
  };
  Action_Dagoverzicht = commando("Action_Dagoverzicht", "Dagoverzicht", "dashboard-show",
                                 [this] { PaginaCommando(QStringLiteral("TabSheet_DagOverzicht3")); });
  Action_ExterneRapporten = commando("Action_ExterneRapporten", "Externe rapporten", "office-chart-bar",
                                     [this] { PaginaCommando(QStringLiteral("TabSheet_Webpages")); });
  Action_Artikelen = commando("Action_Artikelen", "Artikelen", "package",
                              [this] { PaginaCommando(QStringLiteral("TabSheet_Artikelen")); });
  Action_Klanten = commando("Action_Klanten", "Klanten", "system-users",
                            [this] { PaginaCommando(QStringLiteral("TabSheet_Klanten")); });
  Action_Verkopen = commando("Action_Verkopen", "Verkopen", "view-financial-list",
                             [this] { PaginaCommando(QStringLiteral("TabSheet_Verkoop")); });
  Action_Inkopen = commando("Action_Inkopen", "Inkopen", "document-import",
                            [this] { PaginaCommando(QStringLiteral("TabSheet_Inkoop")); });
  Action_Agenda = commando("Action_Agenda", "Agenda", "view-calendar",
                           [this] { PaginaCommando(QStringLiteral("TabSheet_Agenda")); });
  // The name passed here stands for the till in general. PaginaCommando reads the settings to
  // choose between TabSheet_Kassa and TabSheet_Kassa2.
  Action_Kassa =
      commando("Action_Kassa", "Kassa", "view-bank", [this] { PaginaCommando(QStringLiteral("TabSheet_Kassa")); });
  // The order of this list is the order of the navigation buttons from top to bottom.
  // PaginaGewijzigd and GotoTabSheet walk the same list.
  paginaCommandos_ = {Action_Dagoverzicht, Action_ExterneRapporten, Action_Artikelen, Action_Klanten,
                      Action_Verkopen,     Action_Inkopen,          Action_Agenda,    Action_Kassa};
  Action_Sluiten = commando("Action_Sluiten", "Sluiten", "application-exit", [this] { close(); });
  Action_Dagoverzicht_Verversen = commando("Action_Dagoverzicht_Verversen", "Verversen", "", [this] {
    // Disabled while the overview fills, so that a second trigger cannot start a refresh inside
    // the first. Both ways out switch it on again; after an exception that happens before the
    // exception is passed on, otherwise one failure would leave the command dead.
    Action_Dagoverzicht_Verversen->setEnabled(false);
    try {
      DagOverzichtVullen();
    } catch (...) {
      Action_Dagoverzicht_Verversen->setEnabled(true);
      throw;
    }
    Action_Dagoverzicht_Verversen->setEnabled(true);
  });
  Action_Dagoverzicht_Instellen = commando("Action_Dagoverzicht_Instellen", "Instellen", "", [this] {
    if (DashboardDialoogTonen() == 1)
      DagOverzichtVullen();
  });
  Action_Kassa_Nieuweverkoop =
      commando("Action_Kassa_Nieuweverkoop", "Nieuw", "", [this] { Action_Kassa_NieuweverkoopExecute(); });

  // The day overview: its buttons, the grids of its cells and the widgets,
  // parked on the page that is never shown until the layout places them.
  DashboardWidget_Tegels = new TStartTegels(
      [](const QString& naam) { return CentralModule ? CentralModule->Actie(naam) : nullptr; }, Action_Agenda);
  // Receives a function that finds actions instead of the actions themselves, so each one is
  // looked up when it is needed and is null without a CentralModule.
  Lijsten = new THoofdschermLijsten(
      PageControl_Main, [](const QString& naam) { return CentralModule ? CentralModule->Actie(naam) : nullptr; }, this);
  // Also true when the application has no active window at all, for instance while another program
  // has the focus. It is false only when another window of this application, such as a dialog, is
  // active.
  Lijsten->HoofdschermActief = [this] { return QApplication::activeWindow() == this || !QApplication::activeWindow(); };
  // The article page's group tree is the main window's tree.
  TreeView_Artikelen = Lijsten->TreeView_Artikelen;
  // Takes the tiles, both pages and the two commands as ready objects, so all of these have to
  // exist before this line. The function passed along lets it ask whether its page is the one
  // showing.
  DagOverzicht = new TDagOverzicht(
      Pagina(QStringLiteral("TabSheet_DagOverzicht3")), Pagina(QStringLiteral("TabSheet_DashboardWidgets")),
      DashboardWidget_Tegels, Action_Dagoverzicht_Verversen, Action_Dagoverzicht_Instellen,
      [this] { return ActievePagina() == QLatin1String("TabSheet_DagOverzicht3"); }, this);

  // The external reports: a navigation pane with the two reports and the
  // dock the web page opens in.
  QWidget* web = Pagina(QStringLiteral("TabSheet_Webpages"));
  auto* webRij = new QHBoxLayout(web);
  auto* webNav = new QWidget(web);
  webNav->setFixedWidth(150);
  auto* webNavKolom = new QVBoxLayout(webNav);
  webNavKolom->addWidget(new QLabel(WoordSnelVertalen(QStringLiteral("Externe rapporten")), webNav));
  // Each entry pairs a button caption with the method that opens the report, so another report
  // needs only another pair here.
  for (const auto& [tekst, werk] :
       {std::pair<const char*, void (THoofdscherm::*)()>{"Brevanto Marketing", &THoofdscherm::MarketingRapportOpenen},
        {"Google Analytics", &THoofdscherm::AnalyticsOpenen}}) {
    auto* knop = new QPushButton(QString::fromLatin1(tekst), webNav);
    knop->setFlat(true);
    connect(knop, &QPushButton::clicked, this, werk);
    webNavKolom->addWidget(knop);
  }
  webNavKolom->addStretch(1);
  webRij->addWidget(webNav);
  webDock_ = new QWidget(web);
  webDock_->setObjectName(QStringLiteral("DockPanel_Webpages"));
  // The layout installs itself on webDock_, its parent, which then owns it; that is why the
  // pointer is not kept.
  new QVBoxLayout(webDock_);
  webRij->addWidget(webDock_, 1);

  // Has to follow the creation of the window's commands, since the first ribbon group places
  // Action_Sluiten.
  RibbonVullen();
  BackstageVullen();
  setCentralWidget(centraal_);

  // The commands with a shortcut act wherever the focus is in the window.
  if (CentralModule)
    for (QAction* actie : CentralModule->ActionList_Main)
      if (!actie->shortcut().isEmpty())
        addAction(actie);

  // Set directly and not through PaginaTonen, so no page is built and none of the steps for a
  // changed page run yet. HoofdschermInrichtenKassaOfNiet picks the real first page later.
  PageControl_Main->setCurrentWidget(Pagina(QStringLiteral("TabSheet_Leeg")));
}

// Fills the ribbon's three tabs with actions taken by name from CentralModule, plus a few of the
// window's own. The variable g is reused for each new group, so a button lands in the group
// assigned last above it.
void THoofdscherm::RibbonVullen() {
  const auto a = [](const char* naam) { return CentraleActie(naam); };
  // Makes a menu out of action names. A name that yields no action is left out, while an empty
  // entry becomes a separator; the window owns the menu.
  const auto menu = [this](std::initializer_list<const char*> namen) {
    auto* m = new QMenu(this);
    for (const char* naam : namen) {
      if (!*naam)
        m->addSeparator();
      else if (QAction* actie = CentraleActie(naam))
        m->addAction(actie);
    }
    return m;
  };

  TRibbonTab* start = Ribbon->Tab(WoordSnelVertalen(QStringLiteral("Start")), QLatin1Char('S'));
  TRibbonGroep* g = start->Groep(WoordSnelVertalen(QStringLiteral("Administratie")));
  // Runs the same slot as the ribbon's application button, so the backstage opens alike from both
  // places.
  auto* openBackstage = new QAction(ThemaIcoon(QStringLiteral("document-properties")),
                                    WoordSnelVertalen(QStringLiteral("Administratie")), this);
  connect(openBackstage, &QAction::triggered, this, &THoofdscherm::BackstageMenuTonen);
  g->Groot(openBackstage);
  g->Groot(Action_Sluiten);
  g->setObjectName(QStringLiteral("BarManager_Bar_Administratie"));
  g = start->Groep(WoordSnelVertalen(QStringLiteral("Basis")));
  for (const char* n :
       {"Action_Bewerken_Artikelen", "Action_Bewerken_Klanten", "Action_Verkopen_Verkopen", "Action_Inkoop_Inkopen"})
    g->Groot(a(n));
  g = start->Groep(WoordSnelVertalen(QStringLiteral("Administratie")));
  g->Groot(a("Action_Bestand_Eigenschappen"));
  g = start->Groep(WoordSnelVertalen(QStringLiteral("Webwinkel")));
  for (const char* n :
       {"Action_Bewerken_Template", "Action_Webwinkel_Publicatievoorbeeld5", "Action_Webwinkel_Publiceren5"})
    g->Groot(a(n));
  g->Klein(a("Action_Webwinkel_Bestellingenverwerken"));
  g->Klein(a("Action_Artikelen_Artikelreviews"));
  g = start->Groep(WoordSnelVertalen(QStringLiteral("Voorraad")));
  for (const char* n :
       {"Action_Voorraad_VoorraadMuteren", "Action_Overzichten_Besteladvies", "Action_Voorraad_Partijvoorraden"})
    g->Klein(a(n));
  g->Groot(a("Action_Bestand_AfdrukkenArtikelsLabels"));
  g = start->Groep(WoordSnelVertalen(QStringLiteral("Help")));
  g->Groot(a("Action_Help_Help"));

  TRibbonTab* basis = Ribbon->Tab(WoordSnelVertalen(QStringLiteral("Basisgegevens")), QLatin1Char('B'));
  g = basis->Groep(WoordSnelVertalen(QStringLiteral("Basisgegevens")));
  g->Groot(a("Action_Bewerken_Kortingen"));
  g->Scheiding();
  g->Klein(a("Action_Bewerken_BTWTarieven"));
  g->Klein(a("Action_Bewerken_Valuta"));
  g->Scheiding();
  g->Groot(a("Action_Bewerken_Klanten"));
  g->Groot(a("Action_Bewerken_Leveranciers"));
  g->Scheiding();
  for (const char* n :
       {"Action_Bewerken_Werknemers", "Action_Bewerken_Betalingstermijnen", "Action_Bewerken_Grootboeknummers"})
    g->Klein(a(n));
  g->Scheiding();
  g->Groot(a("Action_Bewerken_Bezorgvormen"));
  g->Groot(a("Action_Bewerken_Betalingswijzen"));
  g = basis->Groep(WoordSnelVertalen(QStringLiteral("Magazijn")));
  g->Klein(a("Action_Bewerken_Hoofdlocaties"));
  g->Klein(a("Action_Bewerken_Locaties"));
  g = basis->Groep(WoordSnelVertalen(QStringLiteral("Taken")));
  g->Klein(a("Action_Bewerken_TaakType"));
  g->Klein(a("Action_Bewerken_TaakStatus"));
  g = basis->Groep(WoordSnelVertalen(QStringLiteral("Kassa")));
  g->Groot(a("Action_Kassa_Kassas"));
  for (const char* n :
       {"Action_Kassa_Kassabetalingsvormen", "Action_Kassa_Standaardcoupures", "Action_Kassa_HoofdCaissieres"})
    g->Klein(a(n));
  g = basis->Groep(WoordSnelVertalen(QStringLiteral("Overige")));
  g->Klein(a("Action_Bewerken_DownloadBestanden"));
  g->Klein(a("Action_Bewerken_Bedrijfsbibliotheek"));

  TRibbonTab* extra = Ribbon->Tab(WoordSnelVertalen(QStringLiteral("Extra")), QLatin1Char('E'));
  g = extra->Groep(WoordSnelVertalen(QStringLiteral("Overzichten")));
  g->Groot(a("Action_Overzichten_Omzetuitsplitsing"));
  g->Menu(WoordSnelVertalen(QStringLiteral("Over&zichten")),
          menu({"Action_Overzichten_Verkoopoverzichten", "Action_Overzichten_Bestelhistorie",
                "Action_Overzichten_KassaOverzicht", "Action_Overzichten_Artikeloverzicht", "",
                "Action_Overzichten_OmzetsnelheidEnOmzetduur", "", "Action_Overzichten_VerkoopPerAffiliate", "",
                "Action_Overzichten_InterneZoekopdrachten"}),
          false, QStringLiteral("view-statistics"));
  // The till report straight to the printer, as the till pages give it.
  g->Menu(WoordSnelVertalen(QStringLiteral("Kassarapport afdrukken")),
          menu({"Action_Kassa_Kassarapport80mmAfdrukken", "Action_Kassa_KassarapportA4Afdrukken"}), false,
          QStringLiteral("document-print"))
      ->setObjectName(QStringLiteral("Ribbon_KassarapportAfdrukken"));
  g = extra->Groep(WoordSnelVertalen(QStringLiteral("Im- & export")));
  g->Menu(
      WoordSnelVertalen(QStringLiteral("&Import")),
      menu({"Action_Extra_ImportUpdateArtikelen", "Action_Extra_ImportBeelden", "", "Action_Extra_ArtikelenVerwijderen",
            "", "Action_Extra_ImporterenKlanten", "Action_Extra_ImporterenLeveranciers",
            "Action_Extra_Import_Assortimentuitsluiting", "Action_Extra_Import_Specialeprijzen",
            "Action_Extra_ImportUpdateMedoriq", "Action_Extra_ImportUpdateVarnesto"}),
      false, QStringLiteral("document-import"));
  g->Menu(WoordSnelVertalen(QStringLiteral("&Export")),
          menu({"Action_Extra_ArtikelgegevensExporteren", "", "Action_Extra_Export_Assortimentuitsluiting",
                "Action_Extra_Export_Specialeprijzen", "", "Action_Extra_ExportBoekhouding", "", "Action_Extra_Feeds",
                "", "Action_Extra_ExportUpdateVarnestoOrders"}),
          false, QStringLiteral("document-export"));
  // Built before it is given to the group because it still needs a submenu, which the list of
  // names cannot express. The submenu belongs to divers.
  QMenu* divers = menu({"Action_Extra_AgendaSynchroniseren", "Action_Extra_Telebanking"});
  QMenu* historie = divers->addMenu(WoordSnelVertalen(QStringLiteral("&Historie")));
  historie->addAction(a("Action_Extra_InkoopVerkoopOpNul"));
  historie->addSeparator();
  historie->addAction(a("Action_Extra_HistorieOpenen"));
  g->Menu(WoordSnelVertalen(QStringLiteral("Divers")), divers, false, QStringLiteral("configure"));
  g->Groot(a("Action_Extra_AutomatischeTaken"));
  g = extra->Groep(WoordSnelVertalen(QStringLiteral("Bestanden & correspondentie")));
  g->Menu(WoordSnelVertalen(QStringLiteral("Externe bestanden")),
          menu({"Action_Bestand_PDF", "Action_Bestand_RTF", "Action_Bestand_Spreadsheet"}), false,
          QStringLiteral("folder-documents"));
  g->Scheiding();
  g->Groot(a("Action_Extra_Nieuwsbrief"));
  g->Scheiding();
  g->Menu(WoordSnelVertalen(QStringLiteral("Correspondentie")),
          menu({"Action_Correspondetie_Sjabloonbeheer", "Action_Correspondentie_Klanten", "",
                "Action_Correspondentie_Leveranciers"}),
          false, QStringLiteral("mail-message-new"));
  g->Scheiding();
  g->Groot(a("Action_Extra_IngediendeFormulieren"));
  // The settings window's own command; without a button of its own it
  // could be reached only through the web-shop engine's hint.
  g = extra->Groep(WoordSnelVertalen(QStringLiteral("Instellingen")));
  g->Groot(a("Action_Extra_Instellingen"));
  g = extra->Groep(WoordSnelVertalen(QStringLiteral("Help")));
  g->Groot(a("Action_Help_Help"));
  for (const char* n : {"Action_Help_UpdateViaInternet", "Action_Extra_Test", "Action_Help_ProductSite",
                        "Action_Help_Releasenotes", "Action_Extra_Vertalen"})
    g->Klein(a(n));
  g->Scheiding();
  auto* fouten = new QAction(ThemaIcoon(QStringLiteral("tools-report-bug")),
                             WoordSnelVertalen(QStringLiteral("Fouten rapporteren")), this);
  // The button is kept in a member because ZichtbaarheidInrichten hides it afterwards.
  foutenRapporteren_ = g->Groot(fouten);
  foutenRapporteren_->setObjectName(QStringLiteral("FoutenRapporteren"));
}

void THoofdscherm::BackstageVullen() {
  const auto a = [](const char* naam) { return CentraleActie(naam); };
  // Blad returns the number of the new sheet, and Knop and Scheiding take that number to know
  // where to add something. BackstageMenuTonen always opens on sheet 0.
  const int admin = Backstage->Blad(WoordSnelVertalen(QStringLiteral("Administratie")),
                                    WoordSnelVertalen(QStringLiteral("Administratie")));
  for (const char* n : {"Action_Bestand_Openen", "Action_Bestand_GegevensVerversen", "Action_Bestand_Nieuw"})
    Backstage->Knop(admin, a(n));
  Backstage->Scheiding(admin);
  Backstage->Knop(admin, a("Action_Kassa_AndereMedewerker"));
  const int backup = Backstage->Blad(WoordSnelVertalen(QStringLiteral("Administratie back-up")),
                                     WoordSnelVertalen(QStringLiteral("Back-up")));
  Backstage->Knop(backup, a("Action_Bestand_ReserveKopie_Maken"));
  Backstage->Knop(backup, a("Action_Bestand_ReserveKopie_Terugzetten"));
  const int beheer = Backstage->Blad(WoordSnelVertalen(QStringLiteral("Beheer")),
                                     WoordSnelVertalen(QStringLiteral("Beheer")), /*scrollbaar=*/true);
  Backstage->Knop(beheer, a("Action_Bestand_Eigenschappen"));
  Backstage->Knop(beheer, a("Action_Bestand_AdministratieChecken"));
  Backstage->Scheiding(beheer);
  Backstage->Knop(beheer, a("Action_Bestand_AutoDBBackupTerug"));
  Backstage->Scheiding(beheer);
  // This button is adjusted after it is made, so the result is tested for null first.
  // BackstageMenuTonen shows it, and the button for restoring an automatic backup, to
  // administrators only.
  TRibbonKnop* instellingen = Backstage->Knop(beheer, a("Action_Beheer_InstellingenDatabaseBewerken"));
  if (instellingen) {
    // A low button: its picture beside its caption, so that both show.
    instellingen->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    instellingen->setIconSize(QSize(16, 16));
    instellingen->setFixedHeight(25);
  }
  Backstage->TerugKnop->setToolTip(WoordSnelVertalen(QStringLiteral("Menu sluiten")));
}

// Searches direct children only, so a widget deeper inside a page can never be taken for a page of
// the same name. The result is null for an unknown name and before the page control exists.
QWidget* THoofdscherm::Pagina(const QString& naam) const {
  return PageControl_Main ? PageControl_Main->findChild<QWidget*>(naam, Qt::FindDirectChildrenOnly) : nullptr;
}

// Gives an empty name when there is no current page. Comparisons with a page name then fail, so
// callers need no separate test.
QString THoofdscherm::ActievePagina() const {
  return PageControl_Main && PageControl_Main->currentWidget() ? PageControl_Main->currentWidget()->objectName()
                                                               : QString();
}

// The one place that switches pages by name. It runs in a fixed order: clean up the page being
// left, build the new one, switch, and then let PaginaGewijzigd adjust the rest of the window.
void THoofdscherm::PaginaTonen(const QString& naam) {
  QWidget* pagina = Pagina(naam);
  // Asking for the page already showing does nothing at all, not even PaginaGewijzigd. Callers
  // that need such steps every time, like the navigation buttons and PaginaCommando, run them
  // themselves.
  if (!pagina || PageControl_Main->currentWidget() == pagina)
    return;
  // Read before the switch, because ActievePagina gives the new page afterwards.
  const QString vorige = ActievePagina();
  // Leaving the touch till drops its article filter.
  if (vorige == QLatin1String("TabSheet_Kassa2") && DataMod_Ord && DataMod_Ord->Artikels_Table &&
      DataMod_Ord->Artikels_Table->Active())
    DataMod_Ord->Artikels_Table->SetFiltered(false);
  // A page is built at its first showing, before it shows.
  if (Lijsten)
    Lijsten->PaginaBouwen(naam);
  if (naam == QLatin1String("TabSheet_Agenda"))
    AgendaPaginaBouwen();
  // Both till pages are treated as one, since KassaPaginasBouwen builds them together whichever is
  // shown first.
  const bool kassa = naam == QLatin1String("TabSheet_Kassa") || naam == QLatin1String("TabSheet_Kassa2");
  if (kassa)
    KassaPaginasBouwen();
  PageControl_Main->setCurrentWidget(pagina);
  PaginaGewijzigd(vorige);
  if (kassa) {
    // The till's lists are bound before its show steps arrange them.
    GridsInTabsheetActiveren(true);
    TabSheet_KassaShow();
  }
}

// Builds both till pages at the first visit to either. KassaSchermen doubles as the marker that
// this is done, so later calls return at once and nothing is connected twice.
void THoofdscherm::KassaPaginasBouwen() {
  if (KassaSchermen)
    return;
  QWidget* kassa = Pagina(QStringLiteral("TabSheet_Kassa"));
  QWidget* kassa2 = Pagina(QStringLiteral("TabSheet_Kassa2"));
  // The line commands are the window's own actions, made before the pages
  // so the pages' buttons find them by name.
  KassaRegelCommandos(this);
  KassaSchermen = new TKassaPaginas(this, kassa, kassa2);
  // Input and line commands are connected to both pages, because the settings can send the user to
  // either one.
  for (QWidget* pagina : {kassa, kassa2}) {
    KassaInvoer().Koppelen(pagina);
    KassaRegelCommandos().Koppelen(pagina);
  }
  // A tapped article tile: the tiles' dataset stands on its row.
  KassaSchermen->ArtikelTegelGekozen = [this] {
    // The grid's dataset is fetched at each tap and not remembered here, so a grid that has been
    // given another dataset is followed.
    TDataSet* artikelen = KassaSchermen->Kassa2_Artikelen_Grid ? KassaSchermen->Kassa2_Artikelen_Grid->DataSet() : nullptr;
    // A closed or empty dataset has no current row to read an article number from; the tap is then
    // ignored.
    if (!artikelen || !artikelen->Active() || artikelen->IsEmpty())
      return;
    if (const TField* nummer = artikelen->FindField(QStringLiteral("Nummer")))
      Kassa2_Artikelen_GridClick(static_cast<int>(nummer->AsInteger()));
  };
}

void THoofdscherm::TabSheet_KassaShow() {
  if (KassaSchermen)
    KassaSchermen->TabSheet_KassaShow();
}

// Brings everything around the page in line with the page now showing. The name of the previous
// page may be empty, which asks for the steps again on the current page: the agenda's show step
// then runs because the empty name differs from its own.
void THoofdscherm::PaginaGewijzigd(const QString& vorige) {
  const QString nu = ActievePagina();
  // The ribbon's groups are hidden for an employee who may only use the till, and for everyone on
  // the touch till. BackstageMenuSluiten and HoofdschermInrichtenKassaOfNiet apply the same rule,
  // so the three have to change together.
  Ribbon->SetTabGroepenZichtbaar(!brModulesEnRechten().ur_OnlyPOS() && nu != QLatin1String("TabSheet_Kassa2"));
  KassaBarcodeVeldFocussen();
  if (nu == QLatin1String("TabSheet_DagOverzicht3")) {
    // While the window is not yet visible the overview is not filled; the flag records that this
    // is still to be done when the window shows.
    if (isVisible())
      DagOverzichtVullen();
    else
      dagOverzichtBijTonen_ = true;
  }
  if (nu == QLatin1String("TabSheet_Agenda") && nu != vorige)
    TabSheet_AgendaShow();
  // The docked browser belongs to the page with external reports, so arriving on another page
  // closes it.
  if (nu != QLatin1String("TabSheet_Webpages"))
    CloseWebbrowserDialoog();
  for (QAction* c : paginaCommandos_)
    c->setProperty("Geselecteerd", false);
  // Each button is set explicitly, also because a click toggles a checkable button by itself:
  // clicking the button of the current page would otherwise switch its mark off. The touch till
  // has no button of its own, so with TabSheet_Kassa2 showing, the button that carries
  // TabSheet_Kassa is marked.
  for (QToolButton* knop : NavigatieKnoppen())
    knop->setChecked(knop->property("Pagina").toString() == nu ||
                     (knop->property("Pagina").toString() == QLatin1String("TabSheet_Kassa") &&
                      nu == QLatin1String("TabSheet_Kassa2")));
}

// Does the work of the page commands: it shows the page and then runs the steps that belong to
// choosing it by command. Those steps also run when the page was already showing, where
// PaginaTonen returns early.
void THoofdscherm::PaginaCommando(const QString& naam) {
  if (naam == QLatin1String("TabSheet_Kassa")) {
    // Without a standard customer the till does not open. The user gets a message and the window
    // stays on the page it had.
    if (GetPos_StdCustomer() == 0) {
      ShowMessageDialog(windowTitle(), 1300, QString(), QString(), kMsgInformatie);
      return;
    }
    // Setting value 1 leads to the touch till, TabSheet_Kassa2; another value leads to
    // TabSheet_Kassa.
    const int soort = InstellingNrOphalenInt(tInstellingNr::POS_Interface, QString(), 1);
    PaginaTonen(soort == 1 ? QStringLiteral("TabSheet_Kassa2") : QStringLiteral("TabSheet_Kassa"));
    // PaginaTonen already does this when it really switches to a till page. This call covers the
    // case in which the till was already showing.
    GridsInTabsheetActiveren(true);
    return;
  }
  PaginaTonen(naam);
  if (naam == QLatin1String("TabSheet_Webpages")) {
    ExterneRapportenOpenen();
    return;
  }
  // The agenda has no lists to activate here; PaginaGewijzigd runs its show step when the page is
  // entered.
  if (naam == QLatin1String("TabSheet_Agenda"))
    return;
  if (naam == QLatin1String("TabSheet_Klanten"))
    if (QAction* historie = CentraleActie("Action_Overzichten_Bestelhistorie"))
      historie->setEnabled(true);
  if (naam == QLatin1String("TabSheet_Verkoop")) {
    // A failure while choosing the sub-page is swallowed, so that the grids below are still
    // activated and the sales page stays usable.
    try {
      if (Lijsten)
        Lijsten->VerkoopSubpaginaKlanten();
    } catch (...) {
      // The page stays; its sub-page is the user's to choose.
    }
  }
  GridsInTabsheetActiveren(true);
}

// Switches pages by triggering the matching command and not by calling PaginaTonen, so that the
// extra steps in PaginaCommando run as well. Both till names go to the same command, which means
// that asking for TabSheet_Kassa can end on TabSheet_Kassa2, depending on the settings.
void THoofdscherm::GotoTabSheet(const QString& naam) {
  if (naam == QLatin1String("TabSheet_Kassa") || naam == QLatin1String("TabSheet_Kassa2")) {
    Action_Kassa->trigger();
    return;
  }
  if (ActievePagina() == naam)
    return;
  // The lambda translates each command to the page it opens, and the first match is triggered. A
  // page it does not name, such as TabSheet_Leeg, leaves the window where it is.
  for (QAction* c : paginaCommandos_)
    if (c->objectName() != QLatin1String("Action_Kassa") && naam == [&] {
          if (c == Action_Dagoverzicht)
            return QStringLiteral("TabSheet_DagOverzicht3");
          if (c == Action_Artikelen)
            return QStringLiteral("TabSheet_Artikelen");
          if (c == Action_Klanten)
            return QStringLiteral("TabSheet_Klanten");
          if (c == Action_Verkopen)
            return QStringLiteral("TabSheet_Verkoop");
          if (c == Action_Inkopen)
            return QStringLiteral("TabSheet_Inkoop");
          if (c == Action_Agenda)
            return QStringLiteral("TabSheet_Agenda");
          return QString();
        }()) {
      c->trigger();
      return;
    }
}

// Reports what HoofdschermInrichtenKassaOfNiet decided: the ribbon is disabled for an employee who
// may only use the till. Before the ribbon exists the answer is false.
bool THoofdscherm::RibbonIngeschakeld() const {
  return Ribbon && Ribbon->isEnabled();
}

void THoofdscherm::BackstageMenuTonen() {
  if (backstageOpen_)
    return;
  backstageOpen_ = true;
  Backstage->SetActiefBlad(0);
  // The rights are read at every opening, so the two buttons follow a change of employee without
  // the backstage being rebuilt.
  const bool administrator = brModulesEnRechten().ur_Administrator();
  for (const char* naam : {"Action_Bestand_AutoDBBackupTerug", "Action_Beheer_InstellingenDatabaseBewerken"})
    if (auto* knop = Backstage->findChild<TRibbonKnop*>(QString::fromLatin1(naam)))
      knop->SetEigenZichtbaar(administrator);
  // Covers both the navigation bar and the pages, since they sit together on the other sheet of
  // werkblad_. The ribbon lies outside it, which is why its tabs and groups are hidden separately.
  werkblad_->setCurrentWidget(Backstage);
  Ribbon->SetTabKoppenZichtbaar(false);
  Ribbon->SetTabGroepenZichtbaar(false);
  if (QToolButton* eerste = Backstage->BladKnop(0))
    eerste->setFocus(Qt::OtherFocusReason);
}

void THoofdscherm::BackstageMenuSluiten() {
  // Makes the call harmless when the backstage is closed, which lets the free function of the same
  // name be called at any time without disturbing the ribbon.
  if (!backstageOpen_)
    return;
  backstageOpen_ = false;
  werkblad_->setCurrentWidget(paginaGebied_);
  // The ribbon is restored by the rules of the moment and not to a remembered state: an employee
  // limited to the till gets nothing back, and on the touch till only the tab headings return.
  const bool alleenKassa = brModulesEnRechten().ur_OnlyPOS();
  Ribbon->SetTabKoppenZichtbaar(!alleenKassa);
  Ribbon->SetTabGroepenZichtbaar(!alleenKassa && ActievePagina() != QLatin1String("TabSheet_Kassa2"));
}

// Returns the page buttons now in the bar. They are direct children of navKnoppen_, while the
// picture for changing employee hangs under NavBar and is excluded by the test as well, so
// NavigatieInrichten can delete everything in this list.
QList<QToolButton*> THoofdscherm::NavigatieKnoppen() const {
  QList<QToolButton*> knoppen;
  for (QToolButton* knop : navKnoppen_->findChildren<QToolButton*>(Qt::FindDirectChildrenOnly))
    if (knop != Image_AndereMedewerker)
      knoppen << knop;
  return knoppen;
}

// Rebuilds the page buttons for the rights of the current employee, so it can be called again
// after each change of employee.
void THoofdscherm::NavigatieInrichten() {
  const bool alleenKassa = brModulesEnRechten().ur_OnlyPOS();
  // An employee limited to the till is taken there at once, but not while a change of employee is
  // still in progress.
  if (alleenKassa && !WerknemerWisselActief)
    Action_Kassa->trigger();
  // Deleted immediately and not through deleteLater, so the old buttons are gone from the children
  // before NavigatieKnoppen is asked again further down.
  for (QToolButton* knop : NavigatieKnoppen())
    delete knop;
  // The cast relies on FrameOpbouwen having given navKnoppen_ a QVBoxLayout; another kind of
  // layout there would break it.
  auto* kolom = static_cast<QVBoxLayout*>(navKnoppen_->layout());
  int plaats = 0;
  for (QAction* commando : paginaCommandos_) {
    if (alleenKassa && commando != Action_Kassa)
      continue;
    auto* knop = new QToolButton(navKnoppen_);
    knop->setObjectName(QStringLiteral("Nav_") + commando->objectName());
    knop->setIcon(commando->icon());
    knop->setIconSize(QSize(32, 32));
    knop->setToolTip(commando->toolTip());
    // The caption is kept in a property because NavigatieBreed empties the button's text while the
    // bar is narrow and needs it back when the bar widens.
    knop->setProperty("Tekst", commando->text());
    knop->setCheckable(true);
    knop->setFixedHeight(50);
    knop->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    knop->setFocusPolicy(Qt::TabFocus);
    // Links the object name of a command to its page. A command added to paginaCommandos_ needs an
    // entry here as well, otherwise its button carries no page name and PaginaGewijzigd cannot
    // mark it.
    static const QHash<QString, QString> paginas = {
        {QStringLiteral("Action_Dagoverzicht"), QStringLiteral("TabSheet_DagOverzicht3")},
        {QStringLiteral("Action_ExterneRapporten"), QStringLiteral("TabSheet_Webpages")},
        {QStringLiteral("Action_Artikelen"), QStringLiteral("TabSheet_Artikelen")},
        {QStringLiteral("Action_Klanten"), QStringLiteral("TabSheet_Klanten")},
        {QStringLiteral("Action_Verkopen"), QStringLiteral("TabSheet_Verkoop")},
        {QStringLiteral("Action_Inkopen"), QStringLiteral("TabSheet_Inkoop")},
        {QStringLiteral("Action_Agenda"), QStringLiteral("TabSheet_Agenda")},
        {QStringLiteral("Action_Kassa"), QStringLiteral("TabSheet_Kassa")},
    };
    knop->setProperty("Pagina", paginas.value(commando->objectName()));
    // The bar is narrowed before the command runs, so it does not stay wide while a page is being
    // built. The closing PaginaGewijzigd is needed when the command switched no page, for instance
    // because it was already showing or the till refused to open: it puts the marks back that the
    // click had toggled.
    connect(knop, &QToolButton::clicked, this, [this, commando] {
      NavBar_Timer->stop();
      NavigatieBreed(false);
      commando->trigger();
      PaginaGewijzigd(QString());
    });
    kolom->insertWidget(plaats++, knop);
  }
  NavigatieBreed(false);
  PaginaGewijzigd(QString());
}

// Switches the panel between icons only and icons with captions. The pages beside it take up the
// difference of 143 pixels, because the panel's width is fixed and the page control has the
// stretch.
void THoofdscherm::NavigatieBreed(bool breed) {
  NavBar_Panel->setFixedWidth(breed ? kNavBreed : kNavSmal);
  for (QToolButton* knop : NavigatieKnoppen()) {
    knop->setToolButtonStyle(breed ? Qt::ToolButtonTextBesideIcon : Qt::ToolButtonIconOnly);
    knop->setText(breed ? knop->property("Tekst").toString() : QString());
  }
}

bool THoofdscherm::NavigatieIsBreed() const {
  // The minimum width is tested too because setFixedWidth sets it at once, whatever width the
  // layout has given the panel at that moment.
  return NavBar_Panel->width() > kNavSmal || NavBar_Panel->minimumWidth() > kNavSmal;
}

// The window filters the whole application, so the events of every widget pass through here and
// the tests have to stay cheap. The event type is checked before the cast to QWheelEvent, and only
// a wheel turn handled by the touch till is kept from its receiver.
bool THoofdscherm::eventFilter(QObject* object, QEvent* event) {
  if (event->type() == QEvent::Wheel && Kassa2_Wiel(object, static_cast<QWheelEvent*>(event)->angleDelta().y()))
    return true;
  // The filter sits on NavBar as well as on the application, so one Enter or Leave can arrive
  // twice. What is done here has to bear repetition: a second start only restarts the timer, and
  // narrowing a narrow bar changes nothing.
  if (object == NavBar) {
    if (event->type() == QEvent::Enter)
      NavBar_Timer->start();
    else if (event->type() == QEvent::Leave) {
      NavBar_Timer->stop();
      NavigatieBreed(false);
    }
  }
  return QMainWindow::eventFilter(object, event);
}

// Reads the setting again each time the external reports are opened by command, so a changed link
// works without a restart.
void THoofdscherm::ExterneRapportenOpenen() {
  NavBar_ExtRapporten_BRMarketing_Link = EersteRapportLink(InstellingOphalen(QStringLiteral("ExterneRapportenLinks")));
  MarketingRapportOpenen();
}

// Takes the link out of the first entry of the list: "A|x~B|y" gives "x". An empty list, or a
// first entry without "|", gives an empty result, for which MarketingRapportOpenen uses its
// default page.
QString EersteRapportLink(const QString& lijst) {
  const QString eerste = lijst.section(QLatin1Char('~'), 0, 0);
  if (!eerste.contains(QLatin1Char('|')))
    return {};
  // Takes everything after the first "|", so a link that contains that sign itself stays whole:
  // "A|x|y" gives "x|y". Spaces around the link are removed.
  return eerste.section(QLatin1Char('|'), 1).trimmed();
}

// Uses the link that ExterneRapportenOpenen read last. The button in the navigation pane comes
// here directly and does not read the setting again.
void THoofdscherm::MarketingRapportOpenen() {
  const QString link = NavBar_ExtRapporten_BRMarketing_Link.isEmpty() ? QString::fromLatin1(kMarketingPagina)
                                                                      : NavBar_ExtRapporten_BRMarketing_Link;
  WebbrowserDocken(link, QStringLiteral("Brevanto"), this, webDock_);
}

void THoofdscherm::AnalyticsOpenen() {
  WebbrowserDocken(QString::fromLatin1(kAnalyticsConsole), QStringLiteral("Brevanto"), this, webDock_);
}

void THoofdscherm::ZichtbaarheidInrichten() {
  NavigatieInrichten();
  if (foutenRapporteren_)
    foutenRapporteren_->SetEigenZichtbaar(false);
  if (DashboardWidget_Tegels)
    DashboardWidget_Tegels->AllesZichtbaar();
  Action_Dagoverzicht_Instellen->setVisible(true);
  // Comes last, since which groups are empty depends on the buttons that were hidden before it.
  Ribbon->LegeGroepenVerbergen();
}

// Arranges the window for the employee's rights: either the till alone with the ribbon disabled
// and hidden, or the full window with its preferred first page. Nothing is rearranged once the
// window is closing.
void THoofdscherm::HoofdschermInrichtenKassaOfNiet() {
  if (ClosingForm)
    return;
  const bool alleenKassa = brModulesEnRechten().ur_OnlyPOS();
  Ribbon->setEnabled(!alleenKassa);
  NavigatieInrichten();
  if (alleenKassa) {
    Ribbon->SetTabGroepenZichtbaar(false);
    Ribbon->SetTabKoppenZichtbaar(false);
    // NavigatieInrichten has already opened the till, except during a change of employee; this
    // call covers that case too.
    GotoTabSheet(QStringLiteral("TabSheet_Kassa"));
    return;
  }
  // During a change of employee the window keeps the page it has instead of jumping to the
  // preferred first page.
  if (!WerknemerWisselActief) {
    // The setting picks the first page: 1 opens the articles, 2 the sales, and another value the
    // day overview.
    switch (GetCom_OpenMainWindow_OnAdminOpen()) {
      case 1:
        GotoTabSheet(QStringLiteral("TabSheet_Artikelen"));
        break;
      case 2:
        GotoTabSheet(QStringLiteral("TabSheet_Verkoop"));
        break;
      default:
        GotoTabSheet(QStringLiteral("TabSheet_DagOverzicht3"));
        break;
    }
  }
  // Decided after the page has been chosen, because the test looks at the page that is active by
  // now.
  Ribbon->SetTabGroepenZichtbaar(ActievePagina() != QLatin1String("TabSheet_Kassa2"));
  Ribbon->SetTabKoppenZichtbaar(true);
}

// Puts the focus in the barcode field of the current till page, so that scanning can start at
// once. On other pages it does nothing.
void THoofdscherm::KassaBarcodeVeldFocussen() {
  const QString nu = ActievePagina();
  const QString veld = nu == QLatin1String("TabSheet_Kassa")    ? QStringLiteral("Edit_Barcode")
                       : nu == QLatin1String("TabSheet_Kassa2") ? QStringLiteral("Edit_Barcode2")
                                                                : QString();
  if (veld.isEmpty())
    return;
  // A field that is not there, is hidden or is disabled is passed over without an error; on a
  // hidden or disabled field the focus would be of no use.
  if (auto* edit = Pagina(nu)->findChild<QWidget*>(veld); edit && edit->isVisible() && edit->isEnabled())
    edit->setFocus(Qt::OtherFocusReason);
}

// Sends a key typed somewhere on a till page to the barcode field, so the user need not click
// there first. Control keys and the space, codes up to 32, are ignored, and so is typing while a
// dialog or another window is active.
void THoofdscherm::KassaToetsVerwerken(int toets, const QString& tekst) {
  if (toets <= 32 || tekst.isEmpty() || QApplication::activeWindow() != this)
    return;
  const QString nu = ActievePagina();
  QStringList velden;
  QString barcode;
  if (nu == QLatin1String("TabSheet_Kassa")) {
    // Only while its sales list shows (when the till has one).
    if (auto* sub = Pagina(nu)->findChild<QStackedWidget*>(QStringLiteral("PageControl_Overzichten")))
      if (!sub->currentWidget() || sub->currentWidget()->objectName() != QLatin1String("TabSheet_Verkooplijst"))
        return;
    barcode = QStringLiteral("Edit_Barcode");
    velden = {barcode, QStringLiteral("Memo_Notitie"), QStringLiteral("Edit_KassaZoekVerkoopOp"),
              QStringLiteral("ComboBox_KassaZoekVerkoopOp")};
  } else if (nu == QLatin1String("TabSheet_Kassa2")) {
    barcode = QStringLiteral("Edit_Barcode2");
    velden = {barcode, QStringLiteral("Memo_Notitie2"), QStringLiteral("Edit_Kassa2ZoekVerkoopOp"),
              QStringLiteral("Edit_Kassa2_Artikelen_ZoekenOpText"), QStringLiteral("Edit_Referentienummer")};
  } else {
    return;
  }
  // In these fields the user types on purpose, the barcode field included. Without this test a
  // character meant for a note or a search would be pulled away to the barcode field.
  QWidget* focus = QApplication::focusWidget();
  for (const QString& naam : velden)
    if (focus && focus->objectName() == naam)
      return;
  auto* edit = Pagina(nu)->findChild<QLineEdit*>(barcode);
  if (!edit || !edit->isVisible() || !edit->isEnabled())
    return;
  edit->setFocus(Qt::OtherFocusReason);
  // The first character replaces what the field held, and the cursor goes behind it so that the
  // next keys add to it. Typing "8" and then "7" thus gives "87".
  edit->setText(tekst.left(1));
  edit->setCursorPosition(edit->text().size());
}

bool THoofdscherm::KassaZoeken(int cArtikelnr, bool cIsInkoop, const QString& cBarcode) {
  // The namespace has to be written out: the bare name would find this method itself, which would
  // then call itself without end.
  return brevanto::KassaZoeken(cArtikelnr, cIsInkoop, cBarcode);
}

void THoofdscherm::Action_Kassa_NieuweverkoopExecute() {
  if (DataMod_Ord)
    DataMod_Ord->NieuweVerkoophandeling(sctPOS);
  // The focus returns to the barcode field, ready for the first article of the new sale.
  KassaBarcodeVeldFocussen();
}

void THoofdscherm::Kassa2_WachtrijKaartKlik() {
  Kassa2_ZetInWachtrij(zikwCurrentInOldOut, -1, QString());
}

bool THoofdscherm::Kassa2_Wiel(QObject* object, int delta) {
  if (ActievePagina() != QLatin1String("TabSheet_Kassa2"))
    return false;
  // The wheel event arrives at the innermost widget under the pointer, often a part of the grid
  // without its name, so the search climbs through the parents. It stops at this window, and
  // outside the two grids the event goes on as usual.
  for (QObject* o = object; o; o = o->parent()) {
    const QString naam = o->objectName();
    if (naam == QLatin1String("Kassa2_Groepen_Grid") || naam == QLatin1String("Kassa2_Artikelen_Grid")) {
      // The flag is true when the wheel turns towards the user: a delta of -120 gives true and
      // +120 gives false. A delta of 0 counts as true.
      Kassa2_GridScrollen(naam, delta <= 0);
      return true;
    }
    if (o == this)
      break;
  }
  return false;
}

// Recalculates the lines and total of the sale, and puts the user back on the line where they
// stood, since refreshing can move the dataset's current row.
void THoofdscherm::KassaVerkoopVerversen() {
  TBusyCursor bezig;
  TDataSet* regels = DataMod_Ord ? DataMod_Ord->Verkoop_Table : nullptr;
  // Gives the number of the current sales line, or an invalid value when there is none. A dataset
  // that is at its beginning and its end at once has no rows.
  const auto regelNummer = [regels]() -> QVariant {
    if (!regels || !regels->Active() || (regels->Bof() && regels->Eof()))
      return {};
    return regels->FieldByName(QStringLiteral("Nummer")).AsInteger();
  };
  const QVariant onthouden = regelNummer();
  // The till's sales list is held still while the lines change under it.
  QWidget* grid =
      Pagina(ActievePagina()) ? Pagina(ActievePagina())->findChild<QWidget*>(QStringLiteral("Grid_Kassa")) : nullptr;
  // From here on each way out has to switch the updates on again, or the grid would stop
  // repainting. That is why the work below is caught, the grid released, and the exception passed
  // on.
  if (grid)
    grid->setUpdatesEnabled(false);
  try {
    VerkoopRegelsEnTotaalUitrekennen();
    // The tables are read again only when the marking of negative stock is on, because the new
    // lines can then change how articles and lines are marked. The cast gives both pointers one
    // type, which the list in the loop requires.
    if (ArtNegComVoorraadMarkeren && DataMod_Ord) {
      for (TDataSet* tabel : {static_cast<TDataSet*>(DataMod_Ord->Artikels_Table), regels})
        if (tabel && tabel->Active())
          tabel->Refresh();
    }
  } catch (...) {
    if (grid)
      grid->setUpdatesEnabled(true);
    throw;
  }
  if (grid)
    grid->setUpdatesEnabled(true);
  // Moves only when the current line is no longer the remembered one. Without a line beforehand
  // there is nothing to go back to.
  if (onthouden.isValid() && regelNummer() != onthouden)
    regels->Locate(QStringLiteral("Nummer"), {TDbValue(onthouden.toInt())});
  // The touch till's payment panel comes last, so that it is refreshed after the total has been
  // recalculated.
  if (ActievePagina() == QLatin1String("TabSheet_Kassa2"))
    Kassa2_AfrekenPaneelVerversen();
}

void THoofdscherm::DagOverzichtVullen(bool cAchtergrondProces) {
  if (DagOverzicht)
    DagOverzicht->DagOverzichtVullen(cAchtergrondProces);
}

// Like the forwarding methods around it, this does nothing while its helper object does not exist
// yet, so it can be called before FrameOpbouwen has finished.
void THoofdscherm::GridsInTabsheetActiveren(bool activeren) {
  if (Lijsten)
    Lijsten->GridsInTabsheetActiveren(activeren);
}

void THoofdscherm::VerkoopFilterToepassen() {
  if (Lijsten)
    Lijsten->VerkoopFilterToepassen();
}

void THoofdscherm::PageControl1Change() {
  if (Lijsten)
    Lijsten->PageControl1Change();
}

void THoofdscherm::PageControl2Change() {
  if (Lijsten)
    Lijsten->PageControl2Change();
}

void THoofdscherm::TreeView_ArtikelenSelectionChanged() {
  if (Lijsten)
    Lijsten->TreeView_ArtikelenSelectionChanged();
}

void THoofdscherm::DashBoard_RepaintWidgetsClosedByDBRefresh() {
  if (DagOverzicht)
    DagOverzicht->DashBoard_RepaintWidgetsClosedByDBRefresh();
}

void THoofdscherm::DataSetsSluiten() {
  if (DataMod_Ord)
    DataMod_Ord->KlantenZoekFilterUitschakelen();
  BR_NOT_BUILT_YET("THoofdscherm.DataSetsSluiten");
}

// The main window's part in a backup and a restore.
void BackstageMenuSluiten() {
  // Lets other code close the backstage without holding the window; without a main window there is
  // nothing to close.
  if (Hoofdscherm)
    Hoofdscherm->BackstageMenuSluiten();
}

void HoofdschermDataSetsSluiten() {
  if (Hoofdscherm)
    Hoofdscherm->DataSetsSluiten();
}

void ProgrammaZonderInlogBeeindigen() {
  if (DataMod_Ord) {
    // The flag drops before the tables close, and the tables close before the engine they run on
    // is switched off.
    DataMod_Ord->AdminGeopend = false;
    DataMod_Ord->BestandenSluiten(true);
    DataMod_Ord->EDBEngine.SetActive(false);
  }
  // With a main window the ending is left to that window; only without one is the application told
  // to exit directly.
  if (Hoofdscherm)
    Hoofdscherm->ZonderInlogBeeindigen();
  else
    QCoreApplication::exit(0);
}

}  // namespace brevanto
