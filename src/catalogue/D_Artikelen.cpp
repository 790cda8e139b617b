/*
 * Runs the articles window: a group tree, a grid and a tabbed editor around the data module's one
 * article table. A move in that table reaches TVolger, which starts Timer1 instead of loading;
 * when the timer fires, ArtikelLaden reads what belongs to the article and keeps its number in
 * geladenArtikel_, with which later events are compared. The constructor makes widgets, then
 * commands, then runs FormCreate, because later steps look up pages and commands by name. The
 * window is kept between showings: FormShow and FormClose frame each one, and ClosingForm holds
 * the event handlers back after a close.
 */
#include "catalogue/D_Artikelen.h"

#include "catalogue/Frame_ArtikelZoekargumenten.h"
#include "catalogue/Frame_GroepZoekPaneel.h"
#include "catalogue/U_ArtikelZijlijsten.h"
#include "catalogue/U_ArtikelenBulk.h"
#include "catalogue/U_CatalogusVensters.h"
#include "catalogue/U_GroepenTree.h"
#include "catalogue/mediablocks/Frame_MediaBlocks.h"
#include "catalogue/options/Frame_ArtikelOptiesVarianten.h"
#include "catalogue/options/Frame_ArtikelTalen.h"
#include "data/administrations/U_Mappen.h"
#include "data/administrations/U_Modules.h"
#include "data/datamodule/MBTable.h"
#include "data/datamodule/U_DataMod_Ord.h"
#include "data/datamodule/U_Opzoeken.h"
#include "data/settings/U_Instellingen.h"
#include "foundation/U_BusyCursor.h"
#include "foundation/U_Internationaliseer.h"
#include "foundation/U_MessageDialog.h"
#include "foundation/U_NotBuiltYet.h"
#include "foundation/U_brcxGrid.h"
#include "platform/db/U_DataSet.h"
#include "platform/db/U_DataSetModel.h"
#include "platform/ui/U_DataControls.h"
#include "platform/ui/U_GridTableView.h"
#include "platform/ui/U_Presenter.h"
#include "platform/ui/U_Ribbon.h"
#include "platform/ui/U_brcxScrollBox.h"
#include "relations/U_RelatieVensters.h"
#include "sales/U_VerkoopVensters.h"
#include "shell/services/U_CentralModule.h"
#include "shopconfig/U_WinkelVensters.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSaveFile>
#include <QScrollArea>
#include <QSet>
#include <QSplitter>
#include <QStringDecoder>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>

namespace brevanto {

namespace {

// The "not available yet" message and its explanation.
constexpr int kMsgNietBeschikbaar = 31596;
// The group of archived articles.
constexpr int kArchiefGroep = -2;

}  // namespace

// Follows the article table for the window: a move restarts the delayed
// load, a change of the article type acts at once.
class TArtikelenDialoog::TVolger : public TDataLink {
 public:
  explicit TVolger(TArtikelenDialoog& venster) : venster_(venster) {}
  void DataSetScrolled(TDataSet&) override { venster_.Artikels_DataSourceDataChange(nullptr); }
  void DataSetChanged(TDataSet&) override { venster_.Artikels_DataSourceDataChange(nullptr); }
  // A change of state, such as browse to edit, starts no load: the article is still the same one.
  void StateChanged(TDataSet&) override { venster_.ActiesBijwerken(); }
  // Passes on only a change of a named field. The null that the two calls above send means "the
  // row", and Artikels_DataSourceDataChange tells the two cases apart by it.
  void RecordChanged(TDataSet&, TField* field) override {
    if (field)
      venster_.Artikels_DataSourceDataChange(field);
  }

 private:
  TArtikelenDialoog& venster_;
};

// The order of the steps matters. The loop over the tab sets needs the panel and the editor,
// AfbeeldingenPlaatsen needs the commands of RibbonMaken, and FormCreate uses all of them.
TArtikelenDialoog::TArtikelenDialoog(QWidget* owner) : TBaseForm(owner) {
  setObjectName(QStringLiteral("ArtikelenDialoog"));
  setWindowTitle(QStringLiteral("Artikelen"));
  // A work window, not a dialog: window managers maximise and minimise
  // only a normal window (a dialog over the main window stays its own size).
  setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                 Qt::WindowCloseButtonHint);
  setMinimumSize(1024, 700);
  setWindowState(Qt::WindowMaximized);

  Timer1 = new QTimer(this);
  Timer1->setObjectName(QStringLiteral("Timer1"));
  // Starting a single-shot timer that is already running begins its wait anew, so a series of
  // quick moves through the grid ends in one load, that of the last row.
  Timer1->setSingleShot(true);
  Timer1->setInterval(kLaadVertraging);
  connect(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });

  auto* hoofd = new QVBoxLayout(this);
  hoofd->setContentsMargins(0, 0, 0, 0);
  hoofd->setSpacing(0);
  Ribbon = new TRibbon(QStringLiteral("Artikelen"), this);
  Ribbon->setObjectName(QStringLiteral("Ribbon"));
  hoofd->addWidget(Ribbon);

  splitter_ = new QSplitter(Qt::Horizontal, this);
  splitter_->setObjectName(QStringLiteral("Splitter_Artikelen"));
  hoofd->addWidget(splitter_, 1);
  GroepPaneelMaken(splitter_);

  TDataSet* artikelen = Artikelen();
  // The middle column: the grid, with the group panel above it when the
  // window is high enough (FormResize).
  midden_ = new QSplitter(Qt::Vertical, splitter_);
  midden_->setObjectName(QStringLiteral("Splitter_Midden"));
  Grid_Artikelen2 = new TbrcxGrid(QStringLiteral("Grid_Artikelen2"), midden_);
  Grid_Artikelen2DBTableView1 = Grid_Artikelen2->AddView(QStringLiteral("Grid_Artikelen2DBTableView1"), artikelen);
  Grid_Artikelen2DBTableView1->setSelectionMode(QAbstractItemView::ExtendedSelection);
  // Tab leaves the grid for the editor; the arrows move between cells.
  Grid_Artikelen2DBTableView1->setTabKeyNavigation(false);

  EditorMaken(splitter_);
  // The group panel keeps its width when the window grows; the grid and the editor share the extra
  // room equally.
  splitter_->setStretchFactor(0, 0);
  splitter_->setStretchFactor(1, 1);
  splitter_->setStretchFactor(2, 1);
  splitter_->setSizes({200, 360, 460});
  // Page names shorten rather than scroll when a column is narrow.
  for (QTabWidget* tabs : {LG_ArticlegroupsTabs, LG_Tabs, LG_Tabs_Financial, LG_Tabs_Promotion, LG_Tabs_Media}) {
    tabs->setUsesScrollButtons(false);
    tabs->setElideMode(Qt::ElideRight);
  }

  RibbonMaken();
  AfbeeldingenPlaatsen();
  FormCreate();
  ZijlijstenBijwerken();
}

// The body runs before Qt deletes the child widgets, so FormDestroy can still reach the media
// frames and the field bindings.
TArtikelenDialoog::~TArtikelenDialoog() {
  FormDestroy();
}

// Null without a data module. A table that is returned may still be closed or empty, which is for
// the caller to test.
TDataSet* TArtikelenDialoog::Artikelen() const {
  return DataMod_Ord ? DataMod_Ord->Artikels_Table : nullptr;
}

// Gives -1 when there is no article: no data module, a closed or empty table, or a row whose
// number is still null. Callers test for 0 or higher.
int TArtikelenDialoog::HuidigArtikelNummer() const {
  TDataSet* ds = Artikelen();
  if (!ds || !ds->Active() || ds->IsEmpty())
    return -1;
  const TDbValue v = ds->FieldByName(QStringLiteral("Nummer")).Value();
  return v.IsNull() ? -1 : static_cast<int>(v.ToInt64());
}

// --- construction ------------------------------------------------------------------------

void TArtikelenDialoog::GroepPaneelMaken(QWidget* ouder) {
  groepPaneel_ = new QWidget(ouder);
  groepPaneel_->setObjectName(QStringLiteral("Panel_Groepen"));
  auto* l = new QVBoxLayout(groepPaneel_);
  l->setContentsMargins(2, 2, 2, 2);
  const rGroepZoekPaneel paneel = GroepZoekPaneelMaken(
      groepPaneel_, {QStringLiteral("LG_ArticlegroupsTabs"), QStringLiteral("LG_ArticlegroupsTabs_Groups"),
                     QStringLiteral("LG_ArticlegroupsTabs_Search"), QStringLiteral("_TreeView_Artikelen"), 0});
  LG_ArticlegroupsTabs = paneel.tabs;
  l->addWidget(LG_ArticlegroupsTabs);
  LG_ArticlegroupsTabs_Groups = paneel.groepen;
  LG_ArticlegroupsTabs_Search = paneel.zoeken;
  _TreeView_Artikelen = paneel.boom;
  _TreeView_Artikelen->setAcceptDrops(true);
  ArtikelZoekargumentenFrame = paneel.zoekFrame;

  // The archive page is added behind the two that GroepZoekPaneelMaken makes. The positions are
  // fixed knowledge elsewhere: 0 groups, 1 search, 2 archive, as used by ArchiefTabActief and the
  // switch in LG_ArticlegroupsTabsTabChanged. A page put in between would break both.
  LG_ArticlegroupsTabs_Archive = new QWidget;
  LG_ArticlegroupsTabs_Archive->setObjectName(QStringLiteral("LG_ArticlegroupsTabs_Archive"));
  auto* a = new QVBoxLayout(LG_ArticlegroupsTabs_Archive);
  a->setContentsMargins(0, 0, 0, 0);
  auto* uitleg = new QLabel(QStringLiteral("Gearchiveerde artikelen"), LG_ArticlegroupsTabs_Archive);
  uitleg->setObjectName(QStringLiteral("Label_Archief"));
  uitleg->setWordWrap(true);
  a->addWidget(uitleg);
  TreeView_Archief = new QTreeWidget(LG_ArticlegroupsTabs_Archive);
  TreeView_Archief->setObjectName(QStringLiteral("TreeView_Archief"));
  TreeView_Archief->setHeaderHidden(true);
  TreeView_Archief->setAcceptDrops(true);
  TreeView_Archief->setEditTriggers(QAbstractItemView::NoEditTriggers);
  a->addWidget(TreeView_Archief);
  LG_ArticlegroupsTabs->addTab(LG_ArticlegroupsTabs_Archive, QStringLiteral("&Archief"));

  // Connected once the pages are in place, so that building the panel runs none of these handlers.
  connect(LG_ArticlegroupsTabs, &QTabWidget::currentChanged, this, [this] { LG_ArticlegroupsTabsTabChanged(); });
  connect(_TreeView_Artikelen, &QTreeWidget::currentItemChanged, this, [this] { _TreeView_ArtikelenChange(); });
  _TreeView_Artikelen->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(_TreeView_Artikelen, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& plek) { GroepenMenuTonen(plek); });
}

// Runs at the first need, from GroepenMenuBijwerken, so Actie finds these commands only from then
// on.
void TArtikelenDialoog::GroepenMenuMaken() {
  GroepenMenu = new QMenu(this);
  GroepenMenu->setObjectName(QStringLiteral("GroepenMenu"));
  GroepenMenu->addAction(ActieMaken(QStringLiteral("Action_Groepen_Artikelgroepen"),
                                    QStringLiteral("Artikelgroepen bewerken"), [] { TArtikelgroepen2Dialoog(); }));
  QAction* webwinkel = ActieMaken(QStringLiteral("Action_Groepen_OpnemenInOnlineshop"),
                                  QStringLiteral("Artikelen opnemen in webwinkel"), [this] {
                                    // Passes webwinkelAangevinkt_, the state worked out when the
                                    // menu opened. The action's own tick cannot serve here: Qt has
                                    // already flipped it when triggered arrives.
                                    TDataSet* ds = Artikelen();
                                    if (ds && ds->Active())
                                      GridArtikelenWebwinkelOmzetten(*ds, webwinkelAangevinkt_);
                                  });
  webwinkel->setCheckable(true);
  GroepenMenu->addAction(webwinkel);
  QMenu* extra = GroepenMenu->addMenu(QStringLiteral("Extra"));
  extra->addAction(ActieMaken(QStringLiteral("Action_Groepen_AlleArtikelenUitWebwinkel"),
                              QStringLiteral("Alle artikelen uit de webwinkel halen"),
                              [] { AlleArtikelenUitWebwinkel(); }));
  extra->addAction(ActieMaken(QStringLiteral("Action_Groepen_AlleArtikelenInWebwinkel"),
                              QStringLiteral("Alle artikelen in de webwinkel opnemen"),
                              [] { AlleArtikelenInWebwinkel(); }));
}

void TArtikelenDialoog::GroepenMenuBijwerken() {
  if (!GroepenMenu)
    GroepenMenuMaken();
  // The tick says whether an article of the grid (shortcuts aside) is in
  // the shop: one query over the grid's own rows.
  webwinkelAangevinkt_ = false;
  TDataSet* ds = Artikelen();
  // Stays false when the table is closed or the query fails. The command is then greyed rather
  // than offered with a tick that says nothing about the articles.
  bool leesbaar = false;
  try {
    leesbaar = ds && ds->Active() && GridArtikelenInWebwinkel(*ds, webwinkelAangevinkt_);
  } catch (const std::exception&) {
    leesbaar = false;
  }
  if (QAction* a = Actie(QStringLiteral("Action_Groepen_OpnemenInOnlineshop"))) {
    a->setChecked(webwinkelAangevinkt_);
    a->setEnabled(leesbaar);
  }
}

void TArtikelenDialoog::GroepenMenuTonen(const QPoint& plek) {
  GroepenMenuBijwerken();
  GroepenMenu->popup(_TreeView_Artikelen->viewport()->mapToGlobal(plek));
}

// Files the page under its caption, double ampersand included. Pagina and PaginaInhoud look it up
// by exactly that text, so a new caption must be changed wherever it is spelled out. The tab is
// the scroll box; the widget returned is the one inside it, on which the controls belong.
QWidget* TArtikelenDialoog::PaginaMaken(QTabWidget* tabs, const QString& titel, const QString& naam) {
  // Every page scrolls when its controls do not fit.
  auto* scroll = new TbrcxScrollBox;
  scroll->setObjectName(naam);
  // Tab goes to the page's controls, never to the frame around them (which
  // scrolls to the control that has the focus).
  scroll->setFocusPolicy(Qt::NoFocus);
  scroll->setWidgetResizable(true);
  auto* inhoud = new QWidget;
  inhoud->setObjectName(naam + QStringLiteral("_Inhoud"));
  new QVBoxLayout(inhoud);
  scroll->setWidget(inhoud);
  tabs->addTab(scroll, titel);
  paginas_.insert(titel, scroll);
  paginaInhoud_.insert(titel, inhoud);
  return inhoud;
}

void TArtikelenDialoog::EditorMaken(QWidget* ouder) {
  LG_Tabs = new QTabWidget(ouder);
  LG_Tabs->setObjectName(QStringLiteral("LG_Tabs"));

  PaginaMaken(LG_Tabs, QStringLiteral("Algemeen"), QStringLiteral("LG_Tabs_General"));

  // Pages that hold sub-pages are a tab set of their own.
  auto subTabs = [this](const QString& titel, const QString& naam) {
    // Filed with the pages but not with the contents: PaginaInhoud gives null for a page that is a
    // tab set itself.
    auto* tabs = new QTabWidget;
    tabs->setObjectName(naam);
    LG_Tabs->addTab(tabs, titel);
    paginas_.insert(titel, tabs);
    return tabs;
  };
  LG_Tabs_Financial = subTabs(QStringLiteral("Financieel && administratief"), QStringLiteral("LG_Tabs_Financial"));
  PaginaMaken(LG_Tabs_Financial, QStringLiteral("Kortingen"), QStringLiteral("LG_Tabs_Financial_Discounts"));
  PaginaMaken(LG_Tabs_Financial, QStringLiteral("Staffels"), QStringLiteral("LG_Tabs_Financial_Tiers"));
  PaginaMaken(LG_Tabs_Financial, QStringLiteral("Multishop prijzen"), QStringLiteral("LG_Tabs_Financial_Multishop"));

  LG_Tabs_Promotion = subTabs(QStringLiteral("Promotie"), QStringLiteral("LG_Tabs_Promotion"));
  PaginaMaken(LG_Tabs_Promotion, QStringLiteral("Cross-marketing"), QStringLiteral("LG_Tabs_Promotion_Crossmarketing"));
  PaginaMaken(LG_Tabs_Promotion, QStringLiteral("Artikelcombinaties"),
              QStringLiteral("LG_Tabs_Promotion_Combinations"));
  PaginaMaken(LG_Tabs_Promotion, QStringLiteral("Zoekmachines"), QStringLiteral("LG_Tabs_Promotion_Searchengines"));
  PaginaMaken(LG_Tabs_Promotion, QStringLiteral("Reviews"), QStringLiteral("LG_Tabs_Promotion_Reviews"));
  PaginaMaken(LG_Tabs_Promotion, QStringLiteral("Artikeltags && badge"), QStringLiteral("LG_Tabs_Promotion_Tags"));
  PaginaMaken(LG_Tabs_Promotion, QStringLiteral("Automatische e-mailcampagne"),
              QStringLiteral("LG_Tabs_Promotion_Mailcampaign"));

  QWidget* opties = PaginaMaken(LG_Tabs, QStringLiteral("Opties && varianten"), QStringLiteral("LG_Tabs_Options"));
  OptiesVarianten = new TArtikelOptiesVariantenFrame(opties, this);
  opties->layout()->addWidget(OptiesVarianten);
  QWidget* talen = PaginaMaken(LG_Tabs, QStringLiteral("Talen && andere teksten"), QStringLiteral("LG_Tabs_Languages"));
  Talen = new TArtikelTalenFrame(talen, this);
  talen->layout()->addWidget(Talen);

  LG_Tabs_Media = subTabs(QStringLiteral("Media"), QStringLiteral("LG_Tabs_Media"));
  QWidget* algemeen =
      PaginaMaken(LG_Tabs_Media, QStringLiteral("Mediablokken"), QStringLiteral("LG_Tabs_Media_Blocks"));
  MediaBlocks_Algemeen = new TMediaBlocks(algemeen);
  MediaBlocks_Algemeen->setObjectName(QStringLiteral("MediaBlocks_Algemeen"));
  // Both media frames get the same article in ArtikelLaden. What keeps them apart is this type and
  // the "s" or "l" passed there.
  MediaBlocks_Algemeen->SetType(mbtStandaard);
  algemeen->layout()->addWidget(MediaBlocks_Algemeen);
  QWidget* details = PaginaMaken(LG_Tabs_Media, QStringLiteral("Details"), QStringLiteral("LG_Tabs_Media_Details"));
  MediaBlocks_Details = new TMediaBlocks(details);
  MediaBlocks_Details->setObjectName(QStringLiteral("MediaBlocks_Details"));
  MediaBlocks_Details->SetType(mbtContent);
  details->layout()->addWidget(MediaBlocks_Details);
  // The four pictures and the lightbox are placed here by their own frame
  // (AfbeeldingenPlaatsen, once the ribbon's commands exist).
  PaginaMaken(LG_Tabs_Media, QStringLiteral("Afbeeldingen"), QStringLiteral("LG_Tabs_Media_Pictures"));
  PaginaMaken(LG_Tabs_Media, QStringLiteral("Vrije velden / Feeds"), QStringLiteral("LG_Tabs_Media_Freefields"));

  PaginaMaken(LG_Tabs, QStringLiteral("Transport"), QStringLiteral("LG_Tabs_Transport"));
  PaginaMaken(LG_Tabs, QStringLiteral("Betalingswijzen"), QStringLiteral("LG_Tabs_Paymethods"));
  PaginaMaken(LG_Tabs, QStringLiteral("Samenstelling"), QStringLiteral("LG_Tabs_Composition"));
  PaginaMaken(LG_Tabs, QStringLiteral("Extra documenten"), QStringLiteral("LG_Tabs_Extradocs"));
  PaginaMaken(LG_Tabs, QStringLiteral("Snelkoppeling"), QStringLiteral("LG_Tabs_Shortcut"));

  // Connected after all pages are added, so adding them does not run the page rules on a
  // half-built window.
  connect(LG_Tabs, &QTabWidget::currentChanged, this, [this](int nieuw) {
    // A change the page rules refuse goes back to the page that was current.
    bool toestaan = true;
    LG_TabsTabChanging(nieuw, toestaan);
    if (!toestaan) {
      // The signal comes after the tab has changed, so a refusal has to set the former index
      // again. The blocker keeps that step from entering this handler a second time, and
      // vorigePagina_ moves on only after a change that was allowed.
      const QSignalBlocker stil(LG_Tabs);
      LG_Tabs->setCurrentIndex(vorigePagina_);
      return;
    }
    vorigePagina_ = nieuw;
    LG_TabsTabChanged();
  });
  connect(LG_Tabs_Promotion, &QTabWidget::currentChanged, this, [this] { LG_Tabs_PromotionTabChanged(); });
  connect(LG_Tabs_Media, &QTabWidget::currentChanged, this, [this] { LG_Tabs_MediaTabChanged(); });
}

// Makes a command and files it under its name in lower case, as Actie expects; a second command of
// the same name would take the first one's place in that lookup. The click goes through Uitvoeren
// with the caption as it reads at that moment, which AltLettersToekennen may have altered.
QAction* TArtikelenDialoog::ActieMaken(const QString& naam, const QString& titel, std::function<void()> handler) {
  auto* actie = new QAction(titel, this);
  actie->setObjectName(naam);
  connect(actie, &QAction::triggered, this, [this, actie, handler] { Uitvoeren(actie->text(), handler); });
  acties_ << actie;
  actiePerNaam_.insert(naam.toLower(), actie);
  return actie;
}

QAction* TArtikelenDialoog::ActieMaken(const QString& naam, const QString& titel,
                                       void (TArtikelenDialoog::*handler)()) {
  return ActieMaken(naam, titel, [this, handler] { (this->*handler)(); });
}

// Also makes the commands that have no place on the ribbon. They enter the same register, so this
// must run before any code that puts them on a page's button.
void TArtikelenDialoog::RibbonMaken() {
  using D = TArtikelenDialoog;
  TRibbonTab* start = Ribbon->Tab(QStringLiteral("Start"), QLatin1Char('T'));

  TRibbonGroep* bestand = start->Groep(QStringLiteral("Bestand"));
  bestand->Groot(
      ActieMaken(QStringLiteral("Action_Bestand_Nieuw"), QStringLiteral("&Nieuw"), &D::Action_Bestand_NieuwExecute));
  bestand->Groot(ActieMaken(QStringLiteral("Action_Bestand_Archiveren"), QStringLiteral("&Archiveren"),
                            &D::Action_Bestand_ArchiverenExecute));
  bestand->Groot(ActieMaken(QStringLiteral("Action_Bestand_Verwijderen"), QStringLiteral("&Verwijderen"),
                            &D::Action_Bestand_VerwijderenExecute));
  bestand->Groot(ActieMaken(QStringLiteral("Action_Bestand_Sluiten"), QStringLiteral("&Sluiten"),
                            &D::Action_Bestand_SluitenExecute));

  TRibbonGroep* bewerken = start->Groep(QStringLiteral("Bewerken"));
  bewerken->Klein(ActieMaken(QStringLiteral("Action_Bewerken_OngedaanMaken"), QStringLiteral("&Ongedaan"),
                             &D::Action_Bewerken_OngedaanMakenExecute));
  bewerken->Klein(ActieMaken(QStringLiteral("Action_Bewerken_AllesSelecteren"), QStringLiteral("&Alles selecteren"),
                             &D::Action_Bewerken_AllesSelecterenExecute));

  TRibbonGroep* kopieren = start->Groep(QStringLiteral("Kopiëren en plakken"));
  kopieren->Groot(ActieMaken(QStringLiteral("Action_Bewerken_ArtikelKopieren"), QStringLiteral("Artikel(en) &kopiëren"),
                             &D::Action_Bewerken_ArtikelKopierenExecute));
  kopieren->Groot(ActieMaken(QStringLiteral("Action_Bewerken_ArtikelPlakken"), QStringLiteral("Artikel(en) &plakken"),
                             &D::Action_Bewerken_ArtikelPlakkenExecute));
  kopieren->Groot(ActieMaken(QStringLiteral("Action_Bewerken_ArtikelKnippen"), QStringLiteral("Artikel(en) k&nippen"),
                             &D::Action_Bewerken_ArtikelKnippenExecute));
  kopieren->Klein(ActieMaken(QStringLiteral("Action_Bewerken_OptiesKopieren"), QStringLiteral("Opties &kopiëren"),
                             &D::Action_Bewerken_OptiesKopierenExecute));
  kopieren->Klein(ActieMaken(QStringLiteral("Action_Bewerken_OptiesPlakken"), QStringLiteral("Opties &plakken"),
                             &D::Action_Bewerken_OptiesPlakkenExecute));
  kopieren->Klein(ActieMaken(QStringLiteral("Action_Bewerken_AttributenKopieren"),
                             QStringLiteral("Attributen &kopiëren"), &D::Action_Bewerken_AttributenKopierenExecute));
  kopieren->Klein(ActieMaken(QStringLiteral("Action_Bewerken_AttributenPlakken"), QStringLiteral("Attributen &plakken"),
                             &D::Action_Bewerken_AttributenPlakkenExecute));
  // These commands share one handler. Their name is all it receives to tell them apart, so the
  // names in the calls and in the table below are part of the behaviour, not just labels.
  auto zijlijst = [this](const QString& naam, const QString& titel) {
    return ActieMaken(naam, titel, [this, naam] { ZijlijstCommando(naam); });
  };
  kopieren->Klein(
      zijlijst(QStringLiteral("Action_Bewerken_Crossmarketingkopieren"), QStringLiteral("Crossmarketing &kopiëren")));
  kopieren->Klein(
      zijlijst(QStringLiteral("Action_Bewerken_Crossmarketingplakken"), QStringLiteral("Crossmarketing &plakken")));
  kopieren->Klein(
      zijlijst(QStringLiteral("Action_Bewerken_Combinatieskopieren"), QStringLiteral("Combinaties &kopiëren")));
  kopieren->Klein(
      zijlijst(QStringLiteral("Action_Bewerken_Combinatiesplakken"), QStringLiteral("Combinaties &plakken")));

  TRibbonGroep* weblink = start->Groep(QStringLiteral("Weblink"));
  weblink->Klein(ActieMaken(QStringLiteral("Action_Bewerken_Weblink_Kopieren"), QStringLiteral("Weblink kopiëren"),
                            &D::Action_Bewerken_Weblink_KopierenExecute));
  weblink->Klein(ActieMaken(QStringLiteral("Action_Bewerken_Weblink_Openen"), QStringLiteral("Weblink openen"),
                            &D::Action_Bewerken_Weblink_OpenenExecute));
  weblink->Klein(ActieMaken(QStringLiteral("Action_Bewerken_Weblink_QRCode"),
                            QStringLiteral("Weblink als QR-code kopiëren"), &D::Action_Bewerken_Weblink_QRCodeExecute));

  TRibbonGroep* rapporten = start->Groep(QStringLiteral("Rapporten"));
  rapporten->Groot(zijlijst(QStringLiteral("Action_Rapporten_Artikeloverzicht"),
                            QStringLiteral("Lopende verkopen en inkopen van artikel")));

  TRibbonGroep* voorraad = start->Groep(QStringLiteral("Voorraden"));
  voorraad->Klein(ActieMaken(QStringLiteral("Action_Voorraden_Verplaatsen"), QStringLiteral("Voorraad verplaatsen"),
                             &D::Action_Voorraden_VerplaatsenExecute));
  voorraad->Klein(ActieMaken(QStringLiteral("Action_Voorraden_VerplaatsenAlleartikelen"),
                             QStringLiteral("Voorraad verplaatsen van alle artikelen"),
                             &D::Action_Voorraden_VerplaatsenAlleartikelenExecute));

  // The bulk field changes over the selected articles.
  TRibbonTab* wijzigen = Ribbon->Tab(QStringLiteral("Wijzigen"), QLatin1Char('W'));
  struct rBulk {
    const char* naam;
    const char* titel;
  };
  // The position in this table is the meaning of the command: index i travels through BulkWijzigen
  // to ArtikelenBulkWijzigen as soort. Index 2 is "Wel - Opnemen in webwinkel" and 3 its "Niet"
  // counterpart; even positions are "Wel", odd ones "Niet". A row put in between would shift the
  // later ones to another field.
  static const rBulk bulk[] = {
      {"Action_Wijzigen_DirecteVerkoopOokMogelijk", "Wel - Directe verkoop ook mogelijk"},
      {"Action_Wijzigen_NIETDirecteVerkoopOokMogelijk", "Niet - Directe verkoop ook mogelijk"},
      {"Action_Wijzigen_OpnemenInWebwinkel", "Wel - Opnemen in webwinkel"},
      {"Action_Wijzigen_NIETOpnemenInWebwinkel", "Niet - Opnemen in webwinkel"},
      {"Action_Wijzigen_NietBestelbaar", "Wel - Niet bestelbaar"},
      {"Action_Wijzigen_NIETNietBestlbaar", "Niet - Niet bestelbaar"},
      {"Action_Wijzigen_Aanbieding", "Wel - Aanbieding"},
      {"Action_Wijzigen_NIETAanbieding", "Niet - Aanbieding"},
      {"Action_Wijzigen_Attentie", "Wel - Attentie"},
      {"Action_Wijzigen_NIETAttentie", "Niet - Attentie"},
      {"Action_Wijzigen_VerbergAantallenVeld", "Wel - Verberg aantallen veld"},
      {"Action_Wijzigen_NIETVerbergAantallenVeld", "Niet - Verberg aantallen veld"},
  };
  TRibbonGroep* velden = wijzigen->Groep(QStringLiteral("Velden wijzigen"));
  for (int i = 0; i < int(std::size(bulk)); ++i)
    velden->Klein(ActieMaken(QString::fromLatin1(bulk[i].naam), QString::fromUtf8(bulk[i].titel),
                             [this, i] { BulkWijzigen(i); }));
  TRibbonGroep* overig = wijzigen->Groep(QStringLiteral("Overig"));
  overig->Klein(ActieMaken(QStringLiteral("Action_Wijzigen_AttributenToekennen"),
                           QStringLiteral("Attributen toekennen"), &D::Action_Wijzigen_AttributenToekennenExecute));
  overig->Klein(ActieMaken(QStringLiteral("Action_Bewerken_MargesBepalen"), QStringLiteral("Marges bepalen"),
                           &D::Action_Bewerken_MargesBepalenExecute));

  // The page commands: on the pages' own buttons, not on the ribbon.
  ActieMaken(QStringLiteral("Action_Artikeltags_Bewerken"), QStringLiteral("Bewerken"),
             &D::Action_Artikeltags_BewerkenExecute);
  ActieMaken(QStringLiteral("Action_Attributen_Bewerken"), QStringLiteral("Bewerken"),
             &D::Action_Attributen_BewerkenExecute);
  ActieMaken(QStringLiteral("Action_Bewerken_Overigeleveranciers_Nieuw"), QStringLiteral("Nieuw"),
             &D::Action_Bewerken_Overigeleveranciers_NieuwExecute);
  ActieMaken(QStringLiteral("Action_Bewerken_Overigeleveranciers_Verwijderen"), QStringLiteral("Verwijderen"),
             &D::Action_Bewerken_Overigeleveranciers_VerwijderenExecute);
  ActieMaken(QStringLiteral("Action_Bezorgvorm_Nieuw"), QStringLiteral("Nieuw"), &D::Action_Bezorgvorm_NieuwExecute);
  ActieMaken(QStringLiteral("Action_Bezorgvorm_Wijzigen"), QStringLiteral("Wijzigen"),
             &D::Action_Bezorgvorm_WijzigenExecute);
  ActieMaken(QStringLiteral("Action_Bezorgvorm_Verwijderen"), QStringLiteral("Verwijderen"),
             &D::Action_Bezorgvorm_VerwijderenExecute);
  ActieMaken(QStringLiteral("Action_Bewerken_Beschikbaarheid_Verwijderen"), QStringLiteral("Verwijderen"),
             &D::Action_Bewerken_Beschikbaarheid_VerwijderenExecute);

  ActieMaken(QStringLiteral("Action_Afbeeldingen_Nieuw"), QStringLiteral("Nieuw"),
             &D::Action_Afbeeldingen_NieuwExecute);
  // The word completes the command's name, as in Action_Afbeeldingen_VerwijderenMini, and is also
  // the argument the shared handler gets. It is captured by value because s ends with each turn of
  // the loop.
  for (const char* soort : {"Mini", "Klein", "Groot", "Zoom"}) {
    const QString s = QString::fromLatin1(soort);
    ActieMaken(QStringLiteral("Action_Afbeeldingen_Verwijderen") + s, QStringLiteral("Verwijderen"),
               [this, s] { Action_Afbeeldingen_VerwijderenExecute(s); });
  }
  ActieMaken(QStringLiteral("Action_Lightbox_Nieuw"), QStringLiteral("Nieuw"), &D::Action_Lightbox_NieuwExecute);
  ActieMaken(QStringLiteral("Action_Lightbox_Omhoog"), QStringLiteral("Omhoog"), &D::Action_Lightbox_OmhoogExecute);
  ActieMaken(QStringLiteral("Action_Lightbox_Omlaag"), QStringLiteral("Omlaag"), &D::Action_Lightbox_OmlaagExecute);
  ActieMaken(QStringLiteral("Action_Lightbox_Verwijderen"), QStringLiteral("Verwijderen"),
             &D::Action_Lightbox_VerwijderenExecute);

  struct rZijlijst {
    const char* naam;
    const char* titel;
  };
  static const rZijlijst zijlijsten[] = {
      {"Action_SpecialePrijzen_Nieuw", "Nieuw"},
      {"Action_SpecialePrijzen_Wijzigen", "Wijzigen"},
      {"Action_Bijzondereprijzen_Verwijderen", "Verwijderen"},
      {"Action_Extraheffingen_Nieuw", "Nieuw"},
      {"Action_Extraheffingen_Wijzigen", "Wijzigen"},
      {"Action_Extraheffingen_Verwijderen", "Verwijderen"},
      {"Action_CombArt_Nieuw", "Nieuw"},
      {"Action_CombArt_Wijzigen", "Wijzigen"},
      {"Action_CombArt_Verwijderen", "Verwijderen"},
      {"Action_SamengesteldeDeelleveringen_Nieuw", "Nieuw"},
      {"Action_SamengesteldeDeelleveringen_Wijzigen", "Wijzigen"},
      {"Action_SamengesteldeDeelleveringen_Verwijderen", "Verwijderen"},
      {"Action_Multishopprijs_Nieuw", "Nieuw"},
      {"Action_Multishopprijs_Verwijderen", "Verwijderen"},
      {"Action_Betalingswijzen_Nieuw", "Nieuw"},
      {"Action_Betalingwijzen_Verwijderen", "Verwijderen"},
      {"Action_ExtraDocumenten_Nieuw", "Nieuw"},
      {"Action_ExtraDocumenten_Verwijderen", "Verwijderen"},
      {"Action_Openen", "Openen"},
      {"Action_Reviews_Verwijderen", "Verwijderen"},
      {"Action_Spreadsheet_Select", "Selecteren"},
      {"Action_Spreadsheet_Edit", "Bewerken"},
      {"Action_Bewerken_Grootboeknummer_Verwijderen", "Verwijderen"},
      {"Action_Bewerken_Hoofdleverancier_Verwijderen", "Verwijderen"},
      {"Action_Bewerken_Kortingschema_Verwijderen", "Verwijderen"},
      {"Action_FabrikantVerwijderen", "Verwijderen"},
      {"Action_MaatEenheidVerwijderen", "Verwijderen"},
      {"Action_FinancieelExtra_AdministratiefType_Verwijderen", "Verwijderen"},
      {"Action_Transport_VerwijderBezorgtermijn", "Verwijderen"},
      {"Action_Emailcampagne_Verwijderen", "Verwijderen"},
  };
  for (const rZijlijst& z : zijlijsten)
    zijlijst(QString::fromLatin1(z.naam), QString::fromUtf8(z.titel));
}

// Opens the tables, fills the tree and binds the fields, in that order, as each step reads what
// the one before prepared.
void TArtikelenDialoog::FormCreate() {
  globInst_WShop_AfbeeldingbibliotheekGebruiken = GetEOrders_UsePicturebiblio();
  globInst_WShop_Berekeningsformulieren = GetWShop_ArtCalcForms();
  // Measured from the size hint, since the ribbon has not been laid out yet. FormResize uses it as
  // the least height the ribbon needs with its groups shown.
  globRibbonHeightOnCreate = Ribbon->sizeHint().height();
  volger_ = std::make_unique<TVolger>(*this);
  Artikels_DataSource = std::make_unique<TDataSource>(Artikelen());
  Artikels_DataSource->Name = QStringLiteral("Artikels_DataSource");
  TDataMod_Ord* dm = DataMod_Ord;
  // The grid shows nothing of the steps below; it is brought up to date once
  // at the end, also when a step fails.
  GridBijwerkenBegin();
  struct rEinde {
    TArtikelenDialoog* venster;
    ~rEinde() { venster->GridBijwerkenEinde(); }
  } einde{this};
  DisableTimer1 = false;
  ClosingForm = false;
  // Neither of the two kinds, so that the first PaginasInrichten sets the tabs whatever the
  // article is; that function acts on a change of kind.
  TypeArtikel = taOnbepaald;
  if (dm) {
    if (GetEOrders_API_AutoMailCampaign())
      OpenWhenClosed(dm->Emailcampagne_Table);
    for (TDataSet* ds : std::initializer_list<TDataSet*>{
             dm->ArtikelenTalen_Table, dm->ArtikeldatumtijdTalen_Table, dm->ArtikelgroepenNG_Table,
             dm->CategorieenNG_Table, dm->SubcategorieenNG_Table, dm->Beschikbaarheid_Table, dm->ArtikelGroepen_Table,
             dm->Categorieen_Table, dm->Subcategorieen_Table})
      OpenWhenClosed(ds);
    // Ten tables reached by a composed name, Artikeloptieregels1Talen_Table up to
    // Artikeloptieregels10Talen_Table. FormCloseQuery and ArtikelLaden walk the same range.
    for (int i = 1; i <= 10; ++i)
      OpenWhenClosed(dm->Component(QStringLiteral("Artikeloptieregels%1Talen_Table").arg(i)));
  }
  GroepenTreeBijwerken();
  for (QTabWidget* tabs : {LG_ArticlegroupsTabs, LG_Tabs, LG_Tabs_Media, LG_Tabs_Promotion, LG_Tabs_Financial})
    tabs->setCurrentIndex(0);
  VeldenMaken();
  SlepenInrichten();
  // The link is made after the tree, the pages and the fields: from here on events of the table
  // call into the window, and those handlers use all three.
  if (Artikelen())
    Artikelen()->AddLink(volger_.get());
  ArtikelZoekargumentenFrame->DeView = Grid_Artikelen2DBTableView1;
  OptievariantLijstenBeperken();
  // An administrative article the budget guarantee needs.
  if (dm && GetEOrders_API_BudgetWaranty())
    dm->MaakAdministratiefArtikel(WoordSnelVertalen(QStringLiteral("Budgetgarant")), -1, 2);
  Grid_Artikelen2->Loaded();
  if (Artikelen())
    OpenWhenClosed(Artikelen());
  // Until this is set FormResize returns at once, so a resize during construction does not move
  // the group panel.
  aangemaakt_ = true;
}

// --- commands ----------------------------------------------------------------------------

void TArtikelenDialoog::Uitvoeren(const QString& titel, const std::function<void()>& handler) {
  // The empty checks a record rule asks along the way (is the catalogue
  // wizard making a new administration?) are no work left undone.
  static const char* const kControles[] = {"TCatalogusWizard.NieuweAdministratieTonen"};
  // The number of calls that came to nothing so far, less those of the names in kControles, so
  // that such a check does not count.
  const auto leeg = [] {
    int n = NotBuiltYetTotal();
    for (const char* c : kControles)
      n -= NotBuiltYetCalls(c);
    return n;
  };
  // Two counters are compared around the handler. If the first has gone up and no window was asked
  // for, the user has seen nothing happen and gets the message. Example: 5 before and 6 after with
  // no new presenter request gives the message; with a request it does not. A handler that throws
  // skips the comparison.
  const int voor = leeg();
  const quint64 gevraagd = PresenterRequests();
  handler();
  if (leeg() != voor && PresenterRequests() == gevraagd)
    NogNietBeschikbaar(titel);
}

void TArtikelenDialoog::NogNietBeschikbaar(const QString& titel) {
  // Works on a copy, because remove changes the string itself. "Artikel(en) k&nippen" is shown as
  // "Artikel(en) knippen".
  const QString opdracht = QString(titel).remove(QLatin1Char('&'));
  ShowMessageDialog(QString(), kMsgNietBeschikbaar, opdracht, QString(), kMsgInformatie, kMsgNietBeschikbaar + 1,
                    QStringLiteral("\"%1\" is nog niet beschikbaar").arg(opdracht));
}

// An unknown name gives null, so the callers test the result before using it.
QAction* TArtikelenDialoog::Actie(const QString& naam) const {
  return actiePerNaam_.value(naam.toLower());
}

QWidget* TArtikelenDialoog::Pagina(const QString& titel) const {
  return paginas_.value(titel);
}

QWidget* TArtikelenDialoog::PaginaInhoud(const QString& titel) const {
  return paginaInhoud_.value(titel);
}

// Gives the caption as the tab holds it, so comparisons write "Opties && varianten" with the
// ampersand doubled.
QString TArtikelenDialoog::HuidigePagina() const {
  return LG_Tabs->tabText(LG_Tabs->currentIndex());
}

bool TArtikelenDialoog::ArchiefTabActief() const {
  return GroepPaneelPagina() == 2;
}

// Answers 0, the group page, while the panel has not been made yet.
int TArtikelenDialoog::GroepPaneelPagina() const {
  return LG_ArticlegroupsTabs ? LG_ArticlegroupsTabs->currentIndex() : 0;
}

// --- host --------------------------------------------------------------------------------

QList<int> TArtikelenDialoog::CreateListOfSelectedArticles() {
  // The current article comes first and the other selected ones follow. With fewer than two
  // selected rows the list holds just the current one, so the bulk commands then work on the
  // focused row. Example: article 7 is current and 5, 7 and 9 are selected; the list is 7 followed
  // by 5 and 9. Without a current article and a selection it is empty.
  QList<int> lijst;
  TDataSet* ds = Artikelen();
  TcxGridDBTableView* view = Grid_Artikelen2DBTableView1;
  const int huidig = HuidigArtikelNummer();
  if (huidig >= 0)
    lijst << huidig;
  if (!ds || !view->Model() || !view->selectionModel())
    return lijst;
  TDataSetModel& model = *view->Model();
  const QModelIndexList rijen = view->selectionModel()->selectedRows();
  if (rijen.size() < 2)
    return lijst;
  // A selection of every row of a grid whose count is an estimate is the
  // dataset's range and filter: its rows are read by key, in one pass.
  if (!model.ExactCount() && rijen.size() >= model.rowCount()) {
    // With the controls off the walk through the table is not followed by the grid. The bookmark
    // is restored before they come back, so what listens to the table finds it on its old row.
    ds->DisableControls();
    const TBookmark plek = ds->GetBookmark();
    ds->First();
    while (!ds->Eof()) {
      const int n = ds->FieldByName(QStringLiteral("Nummer")).AsInteger();
      if (n != huidig)
        lijst << n;
      ds->Next();
    }
    ds->GotoBookmark(plek);
    ds->EnableControls();
    return lijst;
  }
  // Starts with the current article, which is in the list already, so its own row does not add it
  // again.
  QSet<int> gehad{huidig};
  int laatsteRij = -1;
  for (const QModelIndex& index : rijen) {
    // Read through the model by row, so the table keeps its place while the selection is gone
    // through.
    const TDbValue v = model.RowValue(index.row(), QStringLiteral("Nummer"));
    if (v.IsNull())
      continue;
    const int n = static_cast<int>(v.ToInt64());
    laatsteRij = index.row();
    if (gehad.contains(n))
      continue;
    gehad.insert(n);
    lijst << n;
  }
  // The current article ends on the last selected row, without a load for
  // each row passed.
  if (laatsteRij >= 0) {
    // The former value is kept and put back, not simply set to false, because a caller may have
    // switched the load off itself.
    const bool vasthouden = DisableTimer1;
    DisableTimer1 = true;
    // A copy of the selection, selected again after the current row has moved, so that the marked
    // rows survive the move.
    const QItemSelection keuze = view->selectionModel()->selection();
    view->selectionModel()->setCurrentIndex(model.index(laatsteRij, std::max(0, view->currentIndex().column())),
                                            QItemSelectionModel::NoUpdate);
    view->selectionModel()->select(keuze, QItemSelectionModel::ClearAndSelect);
    DisableTimer1 = vasthouden;
  }
  return lijst;
}

// On the group page the tree goes first: its node decides which rows the table holds, and Locate
// can find the article only among those. When it is still not found, SelecteerArtikel of the data
// module gets the number.
void TArtikelenDialoog::ArtikelTonen(int artikel) {
  if (!DataMod_Ord)
    return;
  if (GroepPaneelPagina() == 0) {
    ArtikelInGroepenTreeTonen(_TreeView_Artikelen, artikel);
    GroepNodeFilteren();
  }
  TDataSet* ds = Artikelen();
  if (ds && !ds->Locate(QStringLiteral("Nummer"), {artikel}))
    DataMod_Ord->SelecteerArtikel(artikel);
  GridOpHuidigArtikel();
}

void TArtikelenDialoog::PaginaTonen(const QString& pagina) {
  QWidget* p = Pagina(pagina);
  // A sub-page: its own tab set first, then the main page that holds it.
  for (QWidget* w = p; w;) {
    // A page's direct parent is the stack inside the QTabWidget, not the tab set itself, hence the
    // two steps up. The climb ends at the first widget that is no tab page. An unknown caption
    // gives null and the loop does not run.
    QWidget* stapel = w->parentWidget();
    auto* tabs = stapel ? qobject_cast<QTabWidget*>(stapel->parentWidget()) : nullptr;
    if (!tabs)
      break;
    tabs->setCurrentWidget(w);
    w = tabs;
  }
}

// Counts nested calls, so that only the outermost pair switches painting off and on; an inner step
// that ends cannot turn it on too early. A missing end would leave the grid frozen. That is why
// the callers end it in the destructor of a local object, which also runs when an exception
// passes.
void TArtikelenDialoog::GridBijwerkenBegin() {
  if (gridBijwerken_++ == 0)
    Grid_Artikelen2DBTableView1->setUpdatesEnabled(false);
}

// An end without a begin is ignored, so the counter does not go below zero.
void TArtikelenDialoog::GridBijwerkenEinde() {
  if (gridBijwerken_ > 0 && --gridBijwerken_ == 0)
    Grid_Artikelen2DBTableView1->setUpdatesEnabled(true);
}

// Makes the grid follow the table: PlaceCurrent gives the row of the table's current record, and a
// negative answer leaves the grid as it is. A grouped view is not touched.
void TArtikelenDialoog::GridOpHuidigArtikel() {
  TcxGridDBTableView* view = Grid_Artikelen2DBTableView1;
  if (!view->Model() || !view->model() || view->Grouped())
    return;
  const int rij = view->Model()->PlaceCurrent();
  if (rij < 0)
    return;
  // When the description has no column in the view, the first column is used.
  const int kolom = std::max(0, view->ColumnOfField(QStringLiteral("Omschrijving")));
  // Set only when the row differs, so the cell the user was in keeps the focus when the article is
  // the same.
  if (view->currentIndex().row() != rij)
    view->setCurrentIndex(view->model()->index(rij, kolom));
  view->scrollTo(view->currentIndex());
}

// --- form events -------------------------------------------------------------------------

void TArtikelenDialoog::FormShow() {
  // Runs at every showing, not just the first. It undoes what FormClose left behind: the data
  // source is enabled and ClosingForm lowered before the tables are opened and the lists filled,
  // so that the handlers react again.
  TBaseForm::FormShow();
  TDataMod_Ord* dm = DataMod_Ord;
  // On the captions as shown, in the user's language.
  AltLettersToekennen();
  Artikels_DataSource->SetEnabled(true);
  // Read again here because these settings can change while the window is closed.
  globInst_WShop_AfbeeldingbibliotheekGebruiken = GetEOrders_UsePicturebiblio();
  globInst_WShop_Berekeningsformulieren = GetWShop_ArtCalcForms();
  PaginaZichtbaarheidToepassen();
  ClosingForm = false;
  if (dm) {
    OpenWhenClosed(Artikelen());
    CriteriaMemoAanHetVullen = false;
    EnterOpZoekEdit = false;
    for (TDataSet* ds : std::initializer_list<TDataSet*>{
             dm->ArtikelGroepen_Table, dm->Categorieen_Table, dm->Leveranciers_Table, dm->Criteria_Table,
             dm->Artikelprijzen_Table, dm->Grootboeknummers_Table, dm->ArtikelenCM_Table, dm->Artikelleveranciers_Table,
             dm->Beschikbaarheid_Table, dm->Fabrikanten_Table, dm->Artikeloptievarianten_Table,
             dm->ArtikelbezorgvormUitsluiten_Table, dm->Artikelbetaalwuitsl_Table, dm->ArtEcotaxes_Table,
             dm->artikelafbbiblio_Table, dm->artikelafbbibliotalen_Table, dm->Artikellightbox_Table,
             dm->artattributen_Table, dm->Artikelcombinatie_Table})
      OpenWhenClosed(ds);
  }
  LookupsVullen();
  // Follows the opening of the tables, since it places the tree on the current article and filters
  // the list by that node.
  GroepenTreeBijwerken();
  CriteriaMemoVullen();
  PaginasInrichten();
  if (OptiesVarianten)
    OptiesVarianten->OptielijstenKoppelen();
  // The tree starts folded. Scrolling to the current node opens the parents above it, so its
  // branch is in sight.
  _TreeView_Artikelen->collapseAll();
  if (QTreeWidgetItem* node = _TreeView_Artikelen->currentItem())
    _TreeView_Artikelen->scrollToItem(node);
  GridOpHuidigArtikel();
  Grid_Artikelen2DBTableView1->setFocus();
  if (dm)
    OpenWhenClosed(dm->artikelvoorraad_Table);
  // The first article loads as any other, after the wait.
  if (!DisableTimer1)
    Timer1->start();
}

void TArtikelenDialoog::FormCloseQuery(bool& canClose) {
  TBaseForm::FormCloseQuery(canClose);
  if (!canClose || !DataMod_Ord)
    return;
  TDataMod_Ord* dm = DataMod_Ord;
  // The notes are saved first, as they are no field of the article record and none of the posts
  // below would store them.
  const TBusyCursor busy;
  AantekeningenOpslaan();
  QList<TDataSet*> volgorde{dm->Artikelprijzen_Table, dm->Artikels_Table, dm->ArtikelenTalen_Table};
  for (int i = 1; i <= 10; ++i)
    volgorde << dm->Component(QStringLiteral("Artikeloptieregels%1Talen_Table").arg(i));
  volgorde << dm->ArtikeldatumtijdTalen_Table << dm->artikelafbbibliotalen_Table
           << dm->artikeloptieuitsluitingsregel_Table << dm->artikeloptieuitsluitingconditie_Table
           << dm->artikeloptieuitsluitingoptie_Table;
  // A post the record refuses keeps the window open on the edit.
  try {
    // Only a table that is open and has a pending edit or insert is posted. The loop stops at the
    // first refusal; tables earlier in the order have been stored by then. The exception goes on
    // after canClose is set, so the reason can be reported.
    for (TDataSet* ds : volgorde)
      if (ds && ds->Active() && (ds->State() == dsEdit || ds->State() == dsInsert))
        ds->Post();
  } catch (const std::exception&) {
    canClose = false;
    throw;
  }
}

// ClosingForm goes up first: the steps below change tabs and tables, and the handlers must not
// answer with a new load.
void TArtikelenDialoog::FormClose() {
  ClosingForm = true;
  Timer1->stop();
  const TBusyCursor busy;
  Grid_Artikelen2->StoreGridSettings(QString(), true, QString(), nullptr, QString());
  if (TDataMod_Ord* dm = DataMod_Ord) {
    OpenWhenClosed(dm->Artikels_Table);
    OpenWhenClosed(dm->artattributen_Table);
    // The next showing begins on the group page. With signals blocked the tab handler does not
    // run, so its two effects are done here by hand: the node's filter replaces what a search or
    // the archive left on the table, and the commands for new rows are enabled.
    if (GroepPaneelPagina() != 0) {
      const QSignalBlocker stil(LG_ArticlegroupsTabs);
      LG_ArticlegroupsTabs->setCurrentIndex(0);
      GroepNodeFilteren();
      ZoekNieuwCommandos(true);
    }
  }
  Artikels_DataSource->SetEnabled(false);
}

// Lets go of everything that points to the data. The link is taken off the table before it is
// destroyed, or the table would go on calling an object that no longer exists. The pointers are
// tested because the data module may be gone before the window.
void TArtikelenDialoog::FormDestroy() {
  ClosingForm = true;
  if (Timer1)
    Timer1->stop();
  if (MediaBlocks_Algemeen)
    MediaBlocks_Algemeen->UnsetAll();
  if (MediaBlocks_Details)
    MediaBlocks_Details->UnsetAll();
  Velden.reset();
  if (volger_ && DataMod_Ord && Artikelen())
    Artikelen()->RemoveLink(volger_.get());
  volger_.reset();
}

void TArtikelenDialoog::OptievariantLijstenBeperken() {
  // Items go from the end, so the ones that stay keep their position. takeItem hands over
  // ownership, hence the delete.
  QListWidget* lijsten = OptiesVarianten ? OptiesVarianten->ListView_Optielijsten_Optievarianten : nullptr;
  while (lijsten && lijsten->count() > kMaxOptievariantLijsten)
    delete lijsten->takeItem(lijsten->count() - 1);
}

void TArtikelenDialoog::FormResize() {
  if (!aangemaakt_ || !Grid_Artikelen2)
    return;
  const int hoogte = Grid_Artikelen2->height();
  // The panel's present parent tells where it is; there is no separate flag that could get out of
  // step.
  const bool links = groepPaneel_->parentWidget() == splitter_;
  // The move gives the ribbon its groups back and the grid two thirds of
  // the column: it is made only when the grid stays above the limit then,
  // or the next resize would move the panel straight back (and so on).
  if (Ribbon->TabGroepenZichtbaar())
    ribbonMetGroepen_ = std::max(ribbonMetGroepen_, Ribbon->height());
  // The height the column will lose when the ribbon shows its groups again. It is zero while they
  // are visible, because the column has then been reduced already. Otherwise it is the largest
  // height seen with groups, or the one measured at creation, less the present height.
  const int groei = Ribbon->TabGroepenZichtbaar()
                        ? 0
                        : std::max(0, std::max(ribbonMetGroepen_, globRibbonHeightOnCreate) - Ribbon->height());
  // Example: a column of 900 with a ribbon that will grow by 90 leaves 810. The panel gets 270 and
  // the grid 540, and the move is made only when 540 is above kGridMinHoogte.
  const int kolomNa = midden_->height() - groei;
  const bool blijftBoven = kolomNa - kolomNa / 3 > kGridMinHoogte;
  // Going up asks for more height than staying up does. A grid height between kGridMinHoogte and
  // the higher limit therefore changes nothing, and a small resize does not throw the panel back
  // and forth.
  if (hoogte > kGridMinHoogte && hoogte > globRibbonHeightOnCreate + kGridMinHoogte + 1 && links && blijftBoven) {
    // Room enough: the panel goes above the grid, the ribbon shows its
    // groups. The grid keeps two thirds of the column, so that the move
    // itself never brings it under the limit and back.
    midden_->insertWidget(0, groepPaneel_);
    midden_->setSizes({kolomNa / 3, kolomNa - kolomNa / 3});
    Ribbon->SetTabGroepenZichtbaar(true);
  } else if (hoogte <= kGridMinHoogte && !links) {
    // Index 0 puts the panel back to the left of the grid, which then has the whole middle column.
    splitter_->insertWidget(0, groepPaneel_);
    Ribbon->SetTabGroepenZichtbaar(false);
  }
}

void TArtikelenDialoog::resizeEvent(QResizeEvent* event) {
  TBaseForm::resizeEvent(event);
  // The rule reads the grid's height once the layout has placed it.
  QTimer::singleShot(0, this, [this] { FormResize(); });
}

void TArtikelenDialoog::showEvent(QShowEvent* event) {
  // The window opens maximised every time: a window manager drops the state
  // of a window that was closed (the window is kept and shown again).
  if (!(windowState() & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen)))
    setWindowState(windowState() | Qt::WindowMaximized);
  TBaseForm::showEvent(event);
}

void TArtikelenDialoog::closeEvent(QCloseEvent* event) {
  TBaseForm::closeEvent(event);
  // Only an accepted close is wound up. After a refusal the timer, the data source and the
  // handlers keep working as before.
  if (event->isAccepted())
    FormClose();
}

void TArtikelenDialoog::keyPressEvent(QKeyEvent* event) {
  // Esc neither closes the window nor drops an edit; Enter never closes it.
  if (event->key() == Qt::Key_Escape || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    event->accept();
    return;
  }
  // Ctrl+Tab and Ctrl+Shift+Tab cycle the main pages.
  if ((event->modifiers() & Qt::ControlModifier) && (event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab)) {
    // Shift+Tab can arrive as Key_Backtab or as Key_Tab with Shift held; both step back.
    PaginaVerder(event->key() == Qt::Key_Backtab || (event->modifiers() & Qt::ShiftModifier) ? -1 : 1);
    event->accept();
    return;
  }
  TBaseForm::keyPressEvent(event);
}

bool TArtikelenDialoog::event(QEvent* event) {
  // Ctrl+Tab never reaches keyPressEvent past the focus chain: taken here.
  if (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress) {
    auto* toets = static_cast<QKeyEvent*>(event);
    if ((toets->modifiers() & Qt::ControlModifier) &&
        (toets->key() == Qt::Key_Tab || toets->key() == Qt::Key_Backtab)) {
      // The override event is only accepted, which makes Qt send the key press after it. Turning
      // the page at both events would move two pages for one stroke.
      if (event->type() == QEvent::KeyPress)
        PaginaVerder(toets->key() == Qt::Key_Backtab || (toets->modifiers() & Qt::ShiftModifier) ? -1 : 1);
      event->accept();
      return true;
    }
  }
  // Makes up for a load that Timer1Timer put off while another window was active. The flag is
  // lowered first, so one return gives one load.
  if (event->type() == QEvent::WindowActivate && Timer1 && !ClosingForm && wachtOpActief_) {
    wachtOpActief_ = false;
    Timer1->start(0);
  }
  return TBaseForm::event(event);
}

namespace {

// The Alt letter of a caption ("&&" is a literal ampersand), lower case;
// null when it has none.
QChar AltLetter(const QString& tekst, int* plek = nullptr) {
  // Stops before the last character, since an ampersand at the very end marks no letter. A doubled
  // one is skipped as a pair: "Kop && &Staart" gives "s" with plek 7.
  for (qsizetype i = 0; i + 1 < tekst.size(); ++i) {
    if (tekst[i] != QLatin1Char('&'))
      continue;
    if (tekst[i + 1] == QLatin1Char('&')) {
      ++i;
      continue;
    }
    if (plek)
      *plek = static_cast<int>(i);
    return tekst[i + 1].toLower();
  }
  return {};
}

// A letter Alt can reach on every keyboard layout the program is used with.
bool AltBruikbaar(QChar c) {
  return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('0') && c <= QLatin1Char('9'));
}

// The caption with its "&" before the first letter after the old one that
// is free and that no later caption claims, else the first such one from its
// start; empty when there is none (a later caption keeps its own letter
// rather than lose it to this one).
QString VrijeAltLetter(const QString& tekst, const QSet<QChar>& bezet, const QHash<QChar, int>& gewild) {
  // Example: in "&Sluiten" the S is taken. Without the mark the text is "Sluiten" and plek is 0,
  // so the search begins at the "l"; when that is free the result is "S&luiten".
  int plek = -1;
  if (AltLetter(tekst, &plek).isNull())
    return {};
  QString zonder = tekst;
  zonder.remove(plek, 1);
  const auto vrij = [&](int i) {
    const QChar c = zonder[i].toLower();
    // "&&" in the caption is one literal ampersand, no letter.
    if (i > 0 && zonder[i - 1] == QLatin1Char('&'))
      return false;
    // gewild holds the claims of captions still to be handled, so a letter that one of them asks
    // for counts as not free.
    return AltBruikbaar(c) && !bezet.contains(c) && gewild.value(c) == 0;
  };
  int gekozen = -1;
  // With the mark removed, plek is the position of the old letter itself. This loop starts right
  // after it and the next one ends right before it, so the taken letter is not tried again.
  for (int i = plek + 1; i < zonder.size() && gekozen < 0; ++i)
    if (vrij(i))
      gekozen = i;
  for (int i = 0; i < plek && gekozen < 0; ++i)
    if (vrij(i))
      gekozen = i;
  if (gekozen < 0)
    return {};
  zonder.insert(gekozen, QLatin1Char('&'));
  return zonder;
}

}  // namespace

// Works in two passes: the first collects the captions and counts which letters they claim, the
// second gives the letters out in order. An earlier caption keeps a disputed letter. The command
// "&Archiveren" comes before the tab "&Archief", so when no key tip holds the A the command keeps
// it and the tab moves to a free letter, or loses its mark.
void TArtikelenDialoog::AltLettersToekennen() {
  // Everything that claims a letter, in the order placed: the ribbon above
  // all (its tabs' key tips, then its commands), then the controls of the
  // panel and the pages (the focus chain's order).
  struct rHouder {
    QString tekst;
    std::function<void(const QString&)> zetten;
    QAction* actie = nullptr;
  };
  QList<rHouder> houders;
  for (QAction* actie : acties_)
    houders.append({actie->text(), [actie](const QString& t) { actie->setText(t); }, actie});
  // The focus chain is a ring, so the walk ends when it is back at this window. Widgets of other
  // windows are passed over, and so is the ribbon, whose commands are in the list already.
  for (QWidget* w = nextInFocusChain(); w && w != this; w = w->nextInFocusChain()) {
    if (w->window() != this || Ribbon->isAncestorOf(w))
      continue;
    if (auto* balk = qobject_cast<QTabBar*>(w)) {
      for (int t = 0; t < balk->count(); ++t)
        houders.append({balk->tabText(t), [balk, t](const QString& tekst) { balk->setTabText(t, tekst); }});
    } else if (auto* knop = qobject_cast<QAbstractButton*>(w)) {
      houders.append({knop->text(), [knop](const QString& tekst) { knop->setText(tekst); }});
    }
  }
  // The key tips of the ribbon's tabs are taken from the start; no caption can win such a letter.
  QSet<QChar> bezet;
  for (QLabel* tip : Ribbon->findChildren<QLabel*>())
    if (tip->objectName().startsWith(QLatin1String("_ToetsTip_")) && !tip->text().isEmpty())
      bezet.insert(tip->text().front().toLower());
  QHash<QChar, int> gewild;
  for (const rHouder& h : houders)
    if (const QChar c = AltLetter(h.tekst); !c.isNull())
      ++gewild[c];
  for (const rHouder& h : houders) {
    QString tekst = h.tekst;
    QChar letter = AltLetter(tekst);
    // The caption's own claim is taken off before a search, so that gewild speaks only of the
    // captions that follow.
    if (!letter.isNull())
      --gewild[letter];
    // A letter taken moves to a free one, or the caption keeps its words
    // without one: a letter two claim answers to neither.
    if (!letter.isNull() && bezet.contains(letter)) {
      tekst = VrijeAltLetter(tekst, bezet, gewild);
      if (tekst.isEmpty())
        tekst = KnopTekst(h.tekst).replace(QLatin1Char('&'), QStringLiteral("&&"));
      letter = AltLetter(tekst);
    }
    if (!letter.isNull())
      bezet.insert(letter);
    if (tekst != h.tekst)
      h.zetten(tekst);
    // Tabs and buttons answer to the ampersand in their text by themselves. Only actions need a
    // shortcut set.
    if (!h.actie)
      continue;
    // Clears what an earlier showing may have set, or the action would go on answering to a letter
    // that its caption no longer shows.
    if (letter.isNull() || !AltBruikbaar(letter)) {
      h.actie->setShortcut(QKeySequence());
      continue;
    }
    // For A to Z and 0 to 9 a Qt::Key value equals the code of the upper-case character, so "s"
    // becomes Alt+S. The test above keeps other characters from reaching this conversion.
    h.actie->setShortcut(QKeySequence(Qt::ALT | Qt::Key(letter.toUpper().unicode())));
    h.actie->setShortcutContext(Qt::WindowShortcut);
    // A shortcut works only when its action belongs to a widget of the window. Commands that are
    // on no button yet get the window itself for that.
    if (!actions().contains(h.actie))
      addAction(h.actie);
  }
}

// The stops of the Tab key: first the grid, then the editor, then the group panel, each in the
// order of Qt's focus chain. A control counts only when it can take the focus now, so hidden pages
// and disabled fields drop out. What lies outside the three, such as the ribbon, is not visited.
QList<QWidget*> TArtikelenDialoog::TabVolgorde() const {
  QList<QWidget*> grid, editor, paneel;
  for (QWidget* w = nextInFocusChain(); w && w != this; w = w->nextInFocusChain()) {
    if (w->window() != this || !(w->focusPolicy() & Qt::TabFocus) || w->focusProxy() || !w->isEnabled() ||
        !w->isVisibleTo(this))
      continue;
    if (Grid_Artikelen2->isAncestorOf(w))
      grid << w;
    else if (LG_Tabs->isAncestorOf(w))
      editor << w;
    else if (groepPaneel_->isAncestorOf(w))
      paneel << w;
  }
  return grid + editor + paneel;
}

bool TArtikelenDialoog::focusNextPrevChild(bool next) {
  const QList<QWidget*> volgorde = TabVolgorde();
  if (volgorde.isEmpty())
    return TBaseForm::focusNextPrevChild(next);
  // The focus may be inside a stop (a grid's viewport, an editor of a cell).
  int i = -1;
  // Climbs from the focused widget until it meets a stop of the list. Finding none leaves i at -1,
  // and the step then begins at the first or, going back, the last stop.
  for (QWidget* w = QApplication::focusWidget(); w && w != this && i < 0; w = w->parentWidget())
    i = volgorde.indexOf(w);
  const int n = static_cast<int>(volgorde.size());
  // Adding n keeps the remainder from going negative. With five stops, forward from 4 gives 0 and
  // back from 0 gives 4.
  const int j = i < 0 ? (next ? 0 : n - 1) : (i + (next ? 1 : -1) + n) % n;
  QWidget* doel = volgorde[j];
  doel->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
  // A control below a page's fold comes into view.
  for (QWidget* w = doel->parentWidget(); w && w != this; w = w->parentWidget())
    if (auto* scroll = qobject_cast<QScrollArea*>(w)) {
      scroll->ensureWidgetVisible(doel);
      break;
    }
  return true;
}

void TArtikelenDialoog::PaginaVerder(int stap) {
  const int n = LG_Tabs->count();
  for (int i = 1; i <= n; ++i) {
    // The double remainder brings a negative number back into range: with 11 tabs, one step back
    // from 0 is -1 and becomes 10. Hidden and disabled tabs are passed over. The last turn is the
    // current tab itself, so the loop ends even when no other can be chosen.
    const int index = ((LG_Tabs->currentIndex() + stap * i) % n + n) % n;
    if (LG_Tabs->isTabVisible(index) && LG_Tabs->isTabEnabled(index)) {
      LG_Tabs->setCurrentIndex(index);
      return;
    }
  }
}

// --- delayed load ------------------------------------------------------------------------

void TArtikelenDialoog::Artikels_DataSourceDataChange(TField* field) {
  // A null field means that the row may have changed. Events on the loaded article are dropped
  // unless a load is already waiting; in that case even a return to the loaded article starts the
  // wait again.
  if (ClosingForm || !Artikels_DataSource->Enabled())
    return;
  if (field) {
    if (field->FieldName().compare(QLatin1String("articletype"), Qt::CaseInsensitive) == 0) {
      // Acts at once and not through the timer, because the article is the same and only the
      // groups that depend on its type must change.
      ArtikeltypeGroepenInstellen();
      if (OptiesVarianten && HuidigePagina() == QLatin1String("Opties && varianten"))
        OptiesVarianten->BinnenPaginaKiezen();
    }
    return;
  }
  // A change of the rows or of the state on the same article is no move.
  if (HuidigArtikelNummer() == geladenArtikel_ && !Timer1->isActive())
    return;
  // DisableTimer1 holds back just the load; the commands are brought up to date either way.
  if (!DisableTimer1)
    Timer1->start();
  ActiesBijwerken();
}

void TArtikelenDialoog::Timer1Timer() {
  if (ClosingForm)
    return;
  // While another window is active the load waits for the window's return.
  if (isVisible() && !isActiveWindow() && QApplication::activeWindow() != nullptr) {
    // The flag is read in event, which starts the timer again when this window becomes active.
    // When no window of the program is active at all, the load is not put off.
    wachtOpActief_ = true;
    return;
  }
  ArtikelLaden();
}

// Loads what hangs on the current article. The timer is stopped first, so a waiting load does not
// follow this one. geladenArtikel_ is set before the other steps because the stock commands, the
// media frames and the notes take the number from it.
void TArtikelenDialoog::ArtikelLaden() {
  Timer1->stop();
  ++laadbeurten_;
  TDataSet* ds = Artikelen();
  geladenArtikel_ = HuidigArtikelNummer();
  // Asked once per load and kept, so that VoorraadActiesBijwerken needs no query of its own.
  voorraadRegels_ = DataMod_Ord && ArtikelHeeftVoorraadregels(OpzoekVerbinding(), geladenArtikel_);
  VoorraadActiesBijwerken();
  CriteriaMemoVullen();
  // Without an article the status counts as 0, which switches the three link commands off; they
  // are on at status 2 or 3.
  const int status = ds && geladenArtikel_ >= 0 ? ds->FieldByName(QStringLiteral("Publicatiestatus")).AsInteger() : 0;
  for (const char* naam :
       {"Action_Bewerken_Weblink_Kopieren", "Action_Bewerken_Weblink_Openen", "Action_Bewerken_Weblink_QRCode"})
    if (QAction* a = Actie(QString::fromLatin1(naam)))
      a->setEnabled(status == 2 || status == 3);
  const QString nummer = geladenArtikel_ >= 0 ? QString::number(geladenArtikel_) : QString();
  if (geladenArtikel_ >= 0) {
    MediaBlocks_Algemeen->SetDataSource(mbktArticles, nummer, QStringLiteral("s"), QString());
    MediaBlocks_Details->SetDataSource(mbktArticles, nummer, QStringLiteral("l"), QString());
  } else {
    // Without an article the media frames are emptied, or they would go on showing those of the
    // former one.
    MediaBlocks_Algemeen->UnsetAll();
    MediaBlocks_Details->UnsetAll();
  }
  AfbeeldingenTonen();
  // While the record is being edited or inserted the pages are left alone: PaginasInrichten can
  // jump to another page, which would take the user away from the field being filled in.
  const bool bewerkt = ds && (ds->State() == dsEdit || ds->State() == dsInsert);
  if (!bewerkt) {
    if (HuidigePagina() == QLatin1String("Talen && andere teksten") && Talen) {
      try {
        Talen->NavBar_TalenClick();
      } catch (const std::exception&) {
        // A language that fails to load leaves the rest of the load going.
      }
    }
    PaginasInrichten();
    ArtikeltypeGroepenInstellen();
    if (TDataMod_Ord* dm = DataMod_Ord) {
      for (int i = 1; i <= 10; ++i)
        OpenWhenClosed(dm->Component(QStringLiteral("Artikeloptieregels%1Talen_Table").arg(i)));
      OpenWhenClosed(dm->ArtikeldatumtijdTalen_Table);
    }
    if (OptiesVarianten)
      OptiesVarianten->OptielijstenKoppelen();
    if (Talen)
      Talen->TaalPaginasTonen();
    ReviewsEnDocumentenBeperken();
  }
  // Gives 0 for an article in the node kVariantenNode and -1 otherwise; an empty group counts as
  // otherwise.
  VariantBasisArtikel = ds && geladenArtikel_ >= 0 && !ds->FieldByName(QStringLiteral("Artikelgroep")).IsNull() &&
                                ds->FieldByName(QStringLiteral("Artikelgroep")).AsInteger() == kVariantenNode
                            ? 0
                            : -1;
  // Done during an edit too, since the notes are kept apart from the record.
  AantekeningenLaden();
  ZijlijstenBijwerken();
  if (HuidigePagina() == QLatin1String("Media") &&
      LG_Tabs_Media->tabText(LG_Tabs_Media->currentIndex()) == QLatin1String("Vrije velden / Feeds"))
    ArtikelenVrijeVeldenTonen();
}

// --- notes -------------------------------------------------------------------------------

void TArtikelenDialoog::AantekeningenLaden() {
  // Must come before aantekeningenArtikel_ changes: the text in the memo still belongs to the
  // former article. Signals are blocked and the flag is lowered after filling, so the loaded text
  // is not taken for something the user typed.
  AantekeningenOpslaan();
  aantekeningenArtikel_ = geladenArtikel_;
  const QSignalBlocker stil(Memo_Aantekeningen);
  Memo_Aantekeningen->setPlainText(aantekeningenArtikel_ >= 0 ? NotitiesLezen(aantekeningenArtikel_) : QString());
  aantekeningenGewijzigd_ = false;
}

void TArtikelenDialoog::AantekeningenOpslaan() {
  // Costs nothing when the text is unchanged, so each load and each close can call it without
  // asking first.
  if (!aantekeningenGewijzigd_)
    return;
  aantekeningenGewijzigd_ = false;
  // Always to the article whose notes were loaded, whatever is current now.
  if (aantekeningenArtikel_ >= 0)
    NotitiesOpslaan(aantekeningenArtikel_, Memo_Aantekeningen->toPlainText());
}

// --- pages -------------------------------------------------------------------------------

void TArtikelenDialoog::PaginaZichtbaarheidToepassen() {
  // Shows or hides by the program's settings; the article plays no part here. Reviews and the
  // extra documents also depend on the article, and PaginasInrichten sets them again with the same
  // setting included. The two places must agree, or a page switched off would return at the next
  // article.
  const auto tab = [](QTabWidget* tabs, QWidget* pagina, bool zichtbaar) {
    if (tabs && pagina) {
      const int i = tabs->indexOf(pagina);
      if (i >= 0)
        tabs->setTabVisible(i, zichtbaar);
    }
  };
  // A missing setting counts as version 0 and hides the field together with its two bulk commands.
  const bool tvl = InstellingNrOphalenInt(tInstellingNr::WShop_Engine_TVLVersion, QString(), 0) > 0;
  if (CheckBox_VerbergAantallen)
    CheckBox_VerbergAantallen->setVisible(tvl);
  for (const char* naam : {"Action_Wijzigen_VerbergAantallenVeld", "Action_Wijzigen_NIETVerbergAantallenVeld"})
    if (QAction* a = Actie(QString::fromLatin1(naam)))
      a->setVisible(tvl);
  for (const char* naam :
       {"Action_Wijzigen_DirecteVerkoopOokMogelijk", "Action_Wijzigen_NIETDirecteVerkoopOokMogelijk"})
    if (QAction* a = Actie(QString::fromLatin1(naam)))
      a->setVisible(globInst_WShop_Berekeningsformulieren);
  tab(LG_Tabs_Promotion, Pagina(QStringLiteral("Reviews")), ReviewsAan());
  tab(LG_Tabs, Pagina(QStringLiteral("Extra documenten")), GetCM_UseExtraDocs());
  if (Group_Artikeltags)
    Group_Artikeltags->setVisible(GetEOrders_UseArticletags());
  tab(LG_Tabs_Promotion, Pagina(QStringLiteral("Automatische e-mailcampagne")), GetEOrders_API_AutoMailCampaign());
  if (Group_Bezorgtermijn)
    Group_Bezorgtermijn->setVisible(GetEOrders_DeliveryDate_Enabled());
  tab(LG_Tabs_Financial, Pagina(QStringLiteral("Multishop prijzen")), GetEOrders_MultiShop_On());
  for (QWidget* w : feedprijs_)
    w->setVisible(GetEOrders_API_Feedprices());
  if (Button_Voorraden_Verplaatsen)
    Button_Voorraden_Verplaatsen->setVisible(VoorraadVerplaatsenToegestaan(true, false));
  VoorraadActiesBijwerken();
  // Comes last, because a group of the ribbon is known to be empty only after its commands have
  // been hidden.
  HideEmptyRibbonGroups();
}

void TArtikelenDialoog::HideEmptyRibbonGroups() {
  Ribbon->LegeGroepenVerbergen();
}

void TArtikelenDialoog::PaginasInrichten() {
  // Rearranges the main tabs when the kind of article changes; TypeArtikel holds the kind they
  // stand for now. Going from one ordinary article to the next therefore leaves the open page as
  // it is.
  TDataSet* ds = Artikelen();
  if (!ds || !ds->Active() || ds->IsEmpty())
    return;
  try {
    const TField& snel = ds->FieldByName(QStringLiteral("Snelkoppeling"));
    // Only a number from 1 up is the article that a shortcut points to. Null is a plain article,
    // and -1 marks one that has shortcuts of its own; both count as ordinary.
    const bool snelkoppeling = !snel.IsNull() && snel.AsInteger() >= 1;
    const bool optievariant = DataMod_Ord && DataMod_Ord->IsArticleOfSpecificType(atOptionvariant, ds);
    const TField& groep = ds->FieldByName(QStringLiteral("Artikelgroep"));
    const bool variant = !groep.IsNull() && groep.AsInteger() == kVariantenNode;
    const auto zet = [this](QTabWidget* tabs, const QString& titel, bool zichtbaar) {
      QWidget* p = Pagina(titel);
      const int i = p ? tabs->indexOf(p) : -1;
      if (i >= 0)
        tabs->setTabVisible(i, zichtbaar);
    };
    const auto aan = [this](const QString& titel, bool aan) {
      QWidget* p = Pagina(titel);
      const int i = p ? LG_Tabs->indexOf(p) : -1;
      if (i >= 0)
        LG_Tabs->setTabEnabled(i, aan);
    };
    static const char* gewonePaginas[] = {
        "Algemeen", "Financieel && administratief", "Promotie", "Opties && varianten", "Talen && andere teksten",
        "Media"};
    if (!snelkoppeling && TypeArtikel != taGewoon) {
      LG_Tabs->setUpdatesEnabled(false);
      zet(LG_Tabs, QStringLiteral("Snelkoppeling"), false);
      for (const char* p : gewonePaginas)
        zet(LG_Tabs, QString::fromUtf8(p), true);
      zet(LG_Tabs, QStringLiteral("Samenstelling"), GetEOrders_CompPartialDelivery() && !optievariant);
      zet(LG_Tabs, QStringLiteral("Transport"), !optievariant);
      zet(LG_Tabs, QStringLiteral("Betalingswijzen"), !optievariant);
      zet(LG_Tabs, QStringLiteral("Extra documenten"), GetCM_UseExtraDocs() && !optievariant);
      for (const char* p :
           {"Samenstelling", "Transport", "Betalingswijzen", "Extra documenten", "Talen && andere teksten"})
        aan(QString::fromUtf8(p), true);
      LG_Tabs->setCurrentWidget(Pagina(QStringLiteral("Algemeen")));
      LG_Tabs->setUpdatesEnabled(true);
      TypeArtikel = taGewoon;
    } else if (snelkoppeling && TypeArtikel != taSnelkoppeling) {
      LG_Tabs->setUpdatesEnabled(false);
      zet(LG_Tabs, QStringLiteral("Snelkoppeling"), true);
      // Made current before the ordinary pages are hidden. Hiding the current tab would let the
      // tab widget pick another one by itself and run the page rules for it.
      LG_Tabs->setCurrentWidget(Pagina(QStringLiteral("Snelkoppeling")));
      for (const char* p : gewonePaginas)
        zet(LG_Tabs, QString::fromUtf8(p), false);
      // The ordinary pages above are hidden; this list is disabled, which also keeps PaginaVerder
      // from stopping there. The language page is in both.
      for (const char* p :
           {"Samenstelling", "Transport", "Betalingswijzen", "Extra documenten", "Talen && andere teksten"})
        aan(QString::fromUtf8(p), false);
      LG_Tabs->setUpdatesEnabled(true);
      TypeArtikel = taSnelkoppeling;
    }
    // Outside the test on the kind, because it depends on the node: two ordinary articles in a row
    // can differ in being a variant. Reviews needs its setting as well.
    if (!snelkoppeling)
      for (const char* p : {"Cross-marketing", "Zoekmachines", "Reviews", "Artikeltags && badge"})
        zet(LG_Tabs_Promotion, QString::fromUtf8(p),
            !variant && (QLatin1String(p) != QLatin1String("Reviews") || ReviewsAan()));
    SnelkoppelingTonen();
    if (OptiesVarianten && HuidigePagina() == QLatin1String("Opties && varianten"))
      OptiesVarianten->BinnenPaginaKiezen();
  } catch (const std::exception&) {
    // The pages stay as they were.
    LG_Tabs->setUpdatesEnabled(true);
  }
}

void TArtikelenDialoog::ArtikeltypeGroepenInstellen() {
  if (ClosingForm)
    return;
  // Without an article both groups are hidden. This also runs right after an edit of the type, so
  // the page follows before the record is posted.
  TDataSet* ds = Artikelen();
  const bool artikel = ds && ds->Active() && !ds->IsEmpty() && DataMod_Ord;
  if (Group_Abonnement)
    Group_Abonnement->setVisible(artikel && DataMod_Ord->IsArticleOfSpecificType(atSubscription, ds));
  if (Group_Spreadsheet)
    Group_Spreadsheet->setVisible(artikel && DataMod_Ord->IsArticleOfSpecificType(atSpreadsheet, ds));
}

void TArtikelenDialoog::CriteriaMemoVullen() {
  if (CriteriaMemoAanHetVullen || !DataMod_Ord)
    return;
  // Guards against being entered again while the criteria are walked through, and is lowered at
  // the end.
  CriteriaMemoAanHetVullen = true;
  QStringList teksten;
  TDataSet* criteria = DataMod_Ord->Criteria_Table;
  if (criteria && criteria->Active() && !criteria->IsEmpty()) {
    // The criteria of one article: a detail of a few rows.
    criteria->DisableControls();
    const TBookmark plek = criteria->GetBookmark();
    for (criteria->First(); !criteria->Eof(); criteria->Next())
      teksten << criteria->FieldByName(QStringLiteral("Omschrijving")).AsString();
    criteria->GotoBookmark(plek);
    criteria->EnableControls();
  }
  // Two criteria "Rood" and "Groot" read "Rood; Groot". A closed or empty table leaves the list
  // empty and so clears the memo.
  Memo_Criteria->setPlainText(teksten.join(QStringLiteral("; ")));
  CriteriaMemoAanHetVullen = false;
}

void TArtikelenDialoog::ReviewsEnDocumentenBeperken() {
  // Narrows only the list whose page is in front. The other one follows when its tab is opened,
  // which is why both the load and the tab handlers call this.
  TDataMod_Ord* dm = DataMod_Ord;
  const int artikel = HuidigArtikelNummer();
  if (!dm)
    return;
  if (HuidigePagina() == QLatin1String("Promotie") &&
      LG_Tabs_Promotion->currentWidget() == Pagina(QStringLiteral("Reviews")) && ReviewsAan()) {
    const TBusyCursor busy;
    TDataSet* reviews = dm->Artikelreviews_Table;
    OpenWhenClosed(reviews);
    // Filter and range work together: the range, with the same key at both ends, keeps the rows of
    // this article, and the filter keeps those with Tonen set. Without an article the key is -1.
    reviews->SetFilterCondition(QStringLiteral("Tonen = ?"), {true});
    reviews->SetRange({artikel}, {artikel});
  }
  if (HuidigePagina() == QLatin1String("Extra documenten")) {
    const TBusyCursor busy;
    TDataSet* docs = dm->ArtikelExtraDoc_Table;
    OpenWhenClosed(docs);
    docs->SetRange({artikel}, {artikel});
  }
}

void TArtikelenDialoog::LG_TabsTabChanging(int nieuw, bool& toestaan) {
  // Refuses only for a table that is open and empty. A missing or closed table lets the change
  // through.
  toestaan = true;
  TDataSet* ds = Artikelen();
  if (!ds || !ds->Active() || !ds->IsEmpty())
    return;
  // An empty article list keeps "Algemeen".
  QWidget* algemeen = Pagina(QStringLiteral("Algemeen"));
  if (LG_Tabs->widget(nieuw) != algemeen)
    toestaan = false;
}

// Prepares the page that has just come to the front. Opening "Promotie" puts it on
// cross-marketing, or on the combinations when that tab is hidden, as it is for a variant.
void TArtikelenDialoog::LG_TabsTabChanged() {
  if (ClosingForm)
    return;
  const QString pagina = HuidigePagina();
  if (pagina == QLatin1String("Financieel && administratief")) {
    LG_Tabs_Financial->setCurrentIndex(0);
  } else if (pagina == QLatin1String("Promotie")) {
    for (const char* p : {"Cross-marketing", "Artikelcombinaties"}) {
      const int i = LG_Tabs_Promotion->indexOf(Pagina(QString::fromUtf8(p)));
      if (i >= 0 && LG_Tabs_Promotion->isTabVisible(i)) {
        LG_Tabs_Promotion->setCurrentIndex(i);
        break;
      }
    }
    // Called directly, since setting an index that is already current sends no signal.
    LG_Tabs_PromotionTabChanged();
  } else if (pagina == QLatin1String("Opties && varianten")) {
    if (OptiesVarianten) {
      OptiesVarianten->BinnenPaginaKiezen();
      OptiesVarianten->LG_Tabs_Options_TabsTabChanged();
      OptiesVarianten->LG_Tabs_Options_Tabs_OptionsTabChanged();
    }
  } else if (pagina == QLatin1String("Extra documenten")) {
    ReviewsEnDocumentenBeperken();
  } else if (pagina == QLatin1String("Talen && andere teksten")) {
    TDataSet* ds = Artikelen();
    // A pending edit is stored before the language rows are loaded. A refused post throws and
    // leaves the rest of this step undone.
    if (ds && (ds->State() == dsEdit || ds->State() == dsInsert))
      ds->Post();
    if (Talen) {
      Talen->TalenTonen();
      try {
        Talen->NavBar_TalenClick();
      } catch (const std::exception&) {
        // A language that fails to load leaves the page as it is.
      }
    }
  }
  // Called for every page; it returns by itself unless "Media" is in front.
  LG_Tabs_MediaTabChanged();
}

void TArtikelenDialoog::LG_Tabs_PromotionTabChanged() {
  if (ClosingForm || !DataMod_Ord || HuidigePagina() != QLatin1String("Promotie"))
    return;
  // What a sub-page needs is opened when it comes to the front, not when the window is shown.
  const TBusyCursor busy;
  QWidget* sub = LG_Tabs_Promotion->currentWidget();
  if (sub == Pagina(QStringLiteral("Reviews")))
    ReviewsEnDocumentenBeperken();
  else if (sub == Pagina(QStringLiteral("Artikeltags && badge")) && GetEOrders_UseArticletags())
    OpenWhenClosed(DataMod_Ord->artikelartikeltag_Table);
}

void TArtikelenDialoog::LG_Tabs_MediaTabChanged() {
  if (ClosingForm || HuidigePagina() != QLatin1String("Media"))
    return;
  if (LG_Tabs_Media->currentWidget() == Pagina(QStringLiteral("Vrije velden / Feeds")))
    ArtikelenVrijeVeldenTonen();
}

// --- group panel -------------------------------------------------------------------------

void TArtikelenDialoog::GroepenTreeBijwerken() {
  TDataMod_Ord* dm = DataMod_Ord;
  if (!dm)
    return;
  // Filling the tree and choosing its node would otherwise send a change for each step. The filter
  // is applied once below, by hand.
  const QSignalBlocker stil(_TreeView_Artikelen);
  bool opnieuw = _TreeView_Artikelen->topLevelItemCount() == 0;
  // A request to rebuild the tree, raised outside this window. It is lowered here, so one request
  // gives one rebuild.
  if (CentralModule && CentralModule->ArtikelgroepStructuurOpnieuwAanmaken_ArtikelenVenster) {
    opnieuw = true;
    CentralModule->ArtikelgroepStructuurOpnieuwAanmaken_ArtikelenVenster = false;
  }
  if (opnieuw)
    GroepenTreeVullen(_TreeView_Artikelen, dm->ArtikelgroepenNG_Table, dm->CategorieenNG_Table,
                      dm->SubcategorieenNG_Table, false, false, Artikelen(), true, false, false, QString());
  // Noted before the filter, which can move the table. At the end the table goes back to this
  // article if it is still among the rows.
  const int artikel = HuidigArtikelNummer();
  if (artikel >= 0)
    ArtikelInGroepenTreeTonen(_TreeView_Artikelen, artikel);
  else if (!_TreeView_Artikelen->currentItem() && _TreeView_Artikelen->topLevelItemCount() > 0)
    _TreeView_Artikelen->setCurrentItem(_TreeView_Artikelen->topLevelItem(0));
  if (GroepPaneelPagina() == 0)
    GroepNodeFilteren();
  TDataSet* ds = Artikelen();
  if (artikel >= 0 && ds && HuidigArtikelNummer() != artikel)
    ds->Locate(QStringLiteral("Nummer"), {artikel});
}

// Turns the current node into the rows the table holds. Code that moves the node with signals
// blocked must call it afterwards, or tree and grid show different groups.
void TArtikelenDialoog::GroepNodeFilteren() {
  TDataMod_Ord* dm = DataMod_Ord;
  if (!dm)
    return;
  ArtikelenFilterenOpGroepNode(_TreeView_Artikelen->currentItem(), Artikelen(), dm->ArtikelgroepenNG_Table,
                               dm->CategorieenNG_Table, dm->SubcategorieenNG_Table, Grid_Artikelen2DBTableView1);
}

void TArtikelenDialoog::_TreeView_ArtikelenChange() {
  // A change of the tree behind the search or archive page must not replace the rows those pages
  // chose, and a hidden window gets its filter from FormShow.
  if (ClosingForm || GroepPaneelPagina() != 0 || !isVisible())
    return;
  GroepNodeFilteren();
  GridOpHuidigArtikel();
}

void TArtikelenDialoog::GroepNodeSelecteren() {
  QTreeWidgetItem* node = GeselecteerdeGroepNode();
  // A node of the window's own tree needs no copying; one from another tree is looked up in this
  // one. The leading colons in the call name the free function, as the plain name would find this
  // member.
  if (!node || node->treeWidget() == _TreeView_Artikelen)
    return;
  ::brevanto::GroepNodeSelecteren(node, _TreeView_Artikelen, Artikelen());
}

// Off on the search page and on again for the groups and the archive. The new-variant commands of
// the options frame follow the same rule.
void TArtikelenDialoog::ZoekNieuwCommandos(bool aan) {
  if (QAction* nieuw = Actie(QStringLiteral("Action_Bestand_Nieuw")))
    nieuw->setEnabled(aan);
  if (OptiesVarianten) {
    OptiesVarianten->Action_Varianten_Nieuw->setEnabled(aan);
    OptiesVarianten->Action_Optievarianten_Nieuw->setEnabled(aan);
  }
}

void TArtikelenDialoog::LG_ArticlegroupsTabsTabChanged() {
  TDataMod_Ord* dm = DataMod_Ord;
  TDataSet* ds = Artikelen();
  if (ClosingForm || !dm || !ds)
    return;
  const TBusyCursor busy;
  GridBijwerkenBegin();
  struct rEinde {
    TArtikelenDialoog* venster;
    ~rEinde() { venster->GridBijwerkenEinde(); }
  } einde{this};
  // The three pages share one table and each sets its own range and filter, so the page that comes
  // to the front has to undo what the former one left.
  switch (GroepPaneelPagina()) {
    case 0: {
      // Stopped first: a search still waiting would fire after the switch and replace the node's
      // rows.
      ArtikelZoekargumentenFrame->Timer_Zoeken->stop();
      ArtikelZoekargumentenFrame->DataControlerFilter_Uit();
      dm->ArtikelsFilterZetten(QString());
      // The archive page switches filtering off, so it has to be switched on again here.
      ds->SetFiltered(true);
      const int artikel = HuidigArtikelNummer();
      if (artikel >= 0) {
        // The tree follows the article that was current under the search. Blocked, because the
        // filter follows right after and would otherwise run twice.
        const QSignalBlocker stil(_TreeView_Artikelen);
        ArtikelInGroepenTreeTonen(_TreeView_Artikelen, artikel);
      }
      GroepNodeFilteren();
      ZoekNieuwCommandos(true);
      break;
    }
    case 1:
      ZoekNieuwCommandos(false);
      if (ArtikelZoekargumentenFrame->Edit_ZoekenOp->isVisible())
        ArtikelZoekargumentenFrame->Edit_ZoekenOp->setFocus();
      // The node's range never lingers under a search.
      ArtikelZoekargumentenFrame->Timer_ZoekenTimer();
      break;
    default: {
      ZoekNieuwCommandos(true);
      // The range holds a group number and is compared with the leading field of the active index,
      // so the index has to be set first.
      if (ds->IndexName().compare(QLatin1String("ArtgrpCatSubcatOms"), Qt::CaseInsensitive) != 0)
        ds->SetIndexName(QStringLiteral("ArtgrpCatSubcatOms"));
      ds->SetRange({kArchiefGroep}, {kArchiefGroep});
      ds->SetFiltered(false);
      const QSignalBlocker stil(TreeView_Archief);
      // Filled with the article table at hand: without one the tree is left
      // as it stands (empty), and nothing could be dropped on it.
      GroepenTreeVullen(TreeView_Archief, dm->ArtikelgroepenNG_Table, dm->CategorieenNG_Table,
                        dm->SubcategorieenNG_Table, false, true, ds, false, false, false, QString());
      break;
    }
  }
  // All three pages may have changed the rows, so the grid is placed again and a load asked for,
  // even if the article stayed the same.
  GridOpHuidigArtikel();
  if (!DisableTimer1)
    Timer1->start();
}

// --- the window's own commands -----------------------------------------------------------

void TArtikelenDialoog::Action_Bestand_NieuwExecute() {
  TDataSet* ds = Artikelen();
  if (!ds)
    return;
  const TBusyCursor busy;
  LG_Tabs->setCurrentWidget(Pagina(QStringLiteral("Algemeen")));
  Edit_Omschrijving->setFocus();
  GridBijwerkenBegin();
  struct rEinde {
    TArtikelenDialoog* venster;
    ~rEinde() { venster->GridBijwerkenEinde(); }
  } einde{this};
  OpenWhenClosed(ds);
  // The new article is stored at once, so the fields then edit an existing row, and the undo
  // command drops only what is typed after this. If Insert did not bring the table into insert
  // state, there is nothing to post.
  ds->Insert();
  if (ds->State() == dsEdit || ds->State() == dsInsert)
    ds->Post();
  GridOpHuidigArtikel();
  Edit_Omschrijving->setFocus();
}

void TArtikelenDialoog::Action_Bestand_SluitenExecute() {
  close();
}

void TArtikelenDialoog::Action_Bewerken_OngedaanMakenExecute() {
  TDataSet* ds = Artikelen();
  // Drops the pending edit of the record; changes already posted stay.
  if (ds && (ds->State() == dsEdit || ds->State() == dsInsert))
    ds->Cancel();
}

void TArtikelenDialoog::Action_Bewerken_AllesSelecterenExecute() {
  Grid_Artikelen2DBTableView1->selectAll();
}

// Empty without an article; the commands that use it test for that where it matters.
QString TArtikelenDialoog::Weblink() {
  QString link;
  if (DataMod_Ord && HuidigArtikelNummer() >= 0)
    DataMod_Ord->WeblinkVanArtikel(link);
  return link;
}

void TArtikelenDialoog::Action_Bewerken_Weblink_KopierenExecute() {
  QGuiApplication::clipboard()->setText(Weblink());
}

bool TArtikelenDialoog::IsWebAdres(const QString& link) {
  // Only a web address is opened: a link is built from texts of the
  // catalogue and must never start a program or open a local file.
  const QUrl adres(link, QUrl::StrictMode);
  // The scheme is compared in lower case and a host is required. A text with the file scheme, one
  // without a host and one that strict parsing refuses all give false.
  const QString schema = adres.scheme().toLower();
  return adres.isValid() && (schema == QLatin1String("http") || schema == QLatin1String("https")) &&
         !adres.host().isEmpty();
}

void TArtikelenDialoog::Action_Bewerken_Weblink_OpenenExecute() {
  // Fetched once, so the text that is tested is the same text that is opened.
  const QString link = Weblink();
  if (IsWebAdres(link))
    QDesktopServices::openUrl(QUrl(link, QUrl::StrictMode));
}

void TArtikelenDialoog::Action_Bewerken_Weblink_QRCodeExecute() {
  const QString link = Weblink();
  if (!link.isEmpty() && CentralModule)
    CentralModule->QRCodeToClipboard(link);
}

void TArtikelenDialoog::Action_Artikeltags_BewerkenExecute() {
  // The number tells the selection dialog what it is for: 0 here for tags, 1 for attributes, and 2
  // from the command that assigns attributes.
  TSelectieDialoog(0);
}

void TArtikelenDialoog::Action_Attributen_BewerkenExecute() {
  TSelectieDialoog(1);
}

void TArtikelenDialoog::Action_Bewerken_Overigeleveranciers_NieuwExecute() {
  TDataMod_Ord* dm = DataMod_Ord;
  // Taken before the dialog runs, so the row goes to the article that was current when the user
  // asked. The dialog hands back its choice as the current row of Leveranciers_Table; closing it
  // any other way than with OK adds nothing.
  const int artikel = HuidigArtikelNummer();
  if (!dm || artikel < 0 || TLeveranciersDialoog() != kMrOk)
    return;
  TDataSet* leveranciers = dm->Leveranciers_Table;
  TDataSet* rijen = dm->Artikelleveranciers_Table;
  if (!leveranciers || !leveranciers->Active() || leveranciers->IsEmpty())
    return;
  OpenWhenClosed(rijen);
  try {
    rijen->Insert();
    rijen->FieldByName(QStringLiteral("Artikelnr")).SetAsInteger(artikel);
    rijen->FieldByName(QStringLiteral("Leveranciernr"))
        .SetValue(leveranciers->FieldByName(QStringLiteral("Nummer")).Value());
    rijen->Post();
  } catch (const std::exception&) {
    // The half-made row goes; the error is not shown.
    if (rijen->State() == dsInsert)
      rijen->Cancel();
  }
}

void TArtikelenDialoog::Action_Bewerken_Overigeleveranciers_VerwijderenExecute() {
  TDataSet* rijen = DataMod_Ord ? DataMod_Ord->Artikelleveranciers_Table : nullptr;
  if (rijen && rijen->Active() && !rijen->IsEmpty())
    rijen->Delete();
}

// Serves both new and change. The row is put in insert or edit before the dialog opens, and the
// choice is read afterwards from the current row of BezorgVorm_Table. A cancel, or a table without
// rows, takes the pending row back.
void TArtikelenDialoog::BezorgvormKiezen(bool nieuw) {
  TDataMod_Ord* dm = DataMod_Ord;
  const int artikel = HuidigArtikelNummer();
  if (!dm || artikel < 0)
    return;
  TDataSet* rijen = dm->ArtikelbezorgvormUitsluiten_Table;
  TDataSet* vormen = dm->BezorgVorm_Table;
  OpenWhenClosed(rijen);
  OpenWhenClosed(vormen);
  if (!nieuw && rijen->IsEmpty())
    return;
  try {
    if (nieuw) {
      rijen->Insert();
    } else {
      rijen->Edit();
      // Places the choices on the present one, so the dialog starts there.
      vormen->Locate(QStringLiteral("VormID"), {rijen->FieldByName(QStringLiteral("Bezorgvormnr")).Value()});
    }
    if (TBezorgvormen2Dialoog() != kMrOk || vormen->IsEmpty()) {
      rijen->Cancel();
      return;
    }
    rijen->FieldByName(QStringLiteral("Artikelnr")).SetAsInteger(artikel);
    rijen->FieldByName(QStringLiteral("Bezorgvormnr")).SetValue(vormen->FieldByName(QStringLiteral("VormID")).Value());
    rijen->Post();
  } catch (const std::exception&) {
    // The error is not shown, but no half-made row is left pending in the table.
    if (rijen->State() == dsInsert || rijen->State() == dsEdit)
      rijen->Cancel();
  }
}

void TArtikelenDialoog::Action_Bezorgvorm_NieuwExecute() {
  BezorgvormKiezen(true);
}

void TArtikelenDialoog::Action_Bezorgvorm_WijzigenExecute() {
  BezorgvormKiezen(false);
}

void TArtikelenDialoog::Action_Bezorgvorm_VerwijderenExecute() {
  TDataSet* rijen = DataMod_Ord ? DataMod_Ord->ArtikelbezorgvormUitsluiten_Table : nullptr;
  if (rijen && rijen->Active() && !rijen->IsEmpty())
    rijen->Delete();
}

void TArtikelenDialoog::Action_Bewerken_Beschikbaarheid_VerwijderenExecute() {
  TDataSet* ds = Artikelen();
  if (!ds || !ds->Active() || ds->IsEmpty())
    return;
  // Edit is called only from browse; a row already in edit or insert is writable as it is. The
  // emptied field is stored when the record is posted, not here.
  if (ds->State() == dsBrowse)
    ds->Edit();
  ds->FieldByName(QStringLiteral("Beschikbaarheid")).Clear();
}

void TArtikelenDialoog::Button2Click() {
  TDataSet* ds = Artikelen();
  if (!ds || !ds->Active() || ds->IsEmpty())
    return;
  // The dialog's result is not looked at: the criteria are read again and the memo filled in
  // either case.
  TCriteriaToekennenDialoog();
  if (DataMod_Ord && DataMod_Ord->Criteria_Table && DataMod_Ord->Criteria_Table->Active())
    DataMod_Ord->Criteria_Table->Refresh();
  CriteriaMemoVullen();
}

void TArtikelenDialoog::Action_Voorraden_VerplaatsenExecute() {
  VoorraadVerplaatsen(0);
}

void TArtikelenDialoog::Action_Voorraden_VerplaatsenAlleartikelenExecute() {
  VoorraadVerplaatsen(1);
}

// The tag comes from the two commands above: 0 for the current article, 1 for all of them.
void TArtikelenDialoog::VoorraadVerplaatsen(int tag) {
  // The grid hears nothing while the stock moves, then the stock per
  // location shows what was booked.
  TDataSet* ds = Artikelen();
  if (ds)
    ds->DisableControls();
  // Both ways out switch the controls on again. Skipping that after an exception would leave the
  // grid deaf to its table.
  try {
    TVoorraadverplaatsenDialoog(tag);
  } catch (...) {
    if (ds)
      ds->EnableControls();
    throw;
  }
  if (ds)
    ds->EnableControls();
  if (DataMod_Ord && DataMod_Ord->artikelvoorraad_Table && DataMod_Ord->artikelvoorraad_Table->Active())
    DataMod_Ord->artikelvoorraad_Table->Refresh();
  // The move may have given the article its first stock rows, or taken
  // its last.
  voorraadRegels_ = DataMod_Ord && ArtikelHeeftVoorraadregels(OpzoekVerbinding(), geladenArtikel_);
  VoorraadActiesBijwerken();
}

void TArtikelenDialoog::VoorraadActiesBijwerken() {
  // Between a move and its delayed load the rows found are another
  // article's: off until the load.
  const bool regels = voorraadRegels_ && geladenArtikel_ >= 0 && HuidigArtikelNummer() == geladenArtikel_;
  const bool huidig = VoorraadVerplaatsenToegestaan(false, regels);
  if (QAction* a = Actie(QStringLiteral("Action_Voorraden_Verplaatsen")))
    a->setEnabled(huidig);
  // Moving the stock of all articles does not depend on the current one, so this command stays
  // available between a move and its load.
  if (QAction* a = Actie(QStringLiteral("Action_Voorraden_VerplaatsenAlleartikelen")))
    a->setEnabled(VoorraadVerplaatsenToegestaan(true, false));
  if (Button_Voorraden_Verplaatsen)
    Button_Voorraden_Verplaatsen->setEnabled(huidig);
}

// soort is the position in the bulk table of RibbonMaken. The current article is in the list even
// when no row is marked.
void TArtikelenDialoog::BulkWijzigen(int soort) {
  ArtikelenBulkWijzigen(soort, CreateListOfSelectedArticles());
}

void TArtikelenDialoog::Action_Wijzigen_AttributenToekennenExecute() {
  TSelectieDialoog(2);
}

void TArtikelenDialoog::Action_Bewerken_MargesBepalenExecute() {
  ArtikelMargesBepalen(CreateListOfSelectedArticles());
}

}  // namespace brevanto
