/*
 * Maintains the tree of article groups, categories and subcategories, with one page of fields per
 * level in Paginas, indexed by level. Choosing a node runs GroepTonen(), which positions the
 * tables, swaps the page and restores the tab last used. Adding and moving first post pending
 * edits, then write, renumber, refill the tree and select the node again. vullend_ mutes signal
 * handlers while code fills the widgets. With several shops, the tabs after the first turn the
 * tree into a tick list of groups per shop, saved on leaving the tab and on closing.
 */
#include "catalogue/D_Artikelgroepen2.h"

#include "catalogue/D_NieuwArtikelgroep.h"
#include "catalogue/U_CatalogusVensters.h"
#include "catalogue/U_GroepenTree.h"
#include "catalogue/mediablocks/Frame_MediaBlocks.h"
#include "data/administrations/U_Mappen.h"
#include "data/datamodule/MBTable.h"
#include "data/datamodule/U_DataMod_Ord.h"
#include "data/datamodule/U_OverigeOpzoeken.h"
#include "data/settings/U_Instellingen.h"
#include "foundation/U_BusyCursor.h"
#include "foundation/U_DataSetHelpers.h"
#include "foundation/U_FormRunner.h"
#include "foundation/U_Images.h"
#include "foundation/U_MessageDialog.h"
#include "foundation/U_OpenSaveAbstract.h"
#include "foundation/U_ShopTalen.h"
#include "foundation/U_files.h"
#include "platform/db/U_DbConnection.h"
#include "platform/db/U_DbError.h"
#include "platform/ui/U_DataControls.h"
#include "platform/ui/U_KnoppenRij.h"
#include "shell/mainwindow/U_Hoofdscherm.h"
#include "shell/services/U_CentralModule.h"
#include "shopconfig/U_MultiShop.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCompleter>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPixmap>
#include <QPushButton>
#include <QScrollArea>
#include <QSplitter>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace brevanto {

class TArtikelgroepen2Dialoog* Artikelgroepen2Dialoog = nullptr;

namespace {

// A group held in edit elsewhere, and what to do about it.
constexpr int kInGebruik = 30821;
constexpr int kInGebruikUitleg = 30822;

// A null or closed table counts as not being edited, so callers needn't test for that themselves.
bool InBewerking(const TDataSet* t) {
  return t != nullptr && t->Active() && (t->State() == dsEdit || t->State() == dsInsert);
}

// True means nothing is left to post: there was no edit, or Post() brought the table back to
// browse. The state is read afterwards because a mere return from Post() is not taken as success;
// on false the callers break off.
bool PostenAlsBewerkt(TDataSet* t) {
  if (!InBewerking(t))
    return true;
  t->Post();
  return t->State() == dsBrowse;
}

// A table that is already open is left alone. A TMBTable is opened through its own type, so its
// own Open() runs even where the base's is not virtual.
void OpenAlsDicht(TDataSet* t) {
  if (t == nullptr || t->Active())
    return;
  if (auto* mb = dynamic_cast<TMBTable*>(t))
    mb->Open();
  else
    t->Open();
}

// QLineEdit cuts set text as well as typed text at lengte, so a longer stored value shows
// shortened.
QLineEdit* Tekst(QWidget* ouder, const QString& naam, int lengte) {
  auto* e = new QLineEdit(ouder);
  e->setObjectName(naam);
  e->setMaxLength(lengte);
  return e;
}

// Uses DataMod_Ord without a test. Callers get here behind a null check, or with a node or table
// that only exists when the data module does.
TDbConnection& Db() {
  return DataMod_Ord->EDBDatabase.Connection();
}

// Looks only at the row the table stands on. A picture that QImage can decode, a null value or a
// table without the field is left untouched; undecodable bytes are replaced by an empty value.
void BeschadigdPlaatjeWissen(TDataSet* t) {
  if (t == nullptr || !t->Active() || t->IsEmpty())
    return;
  TField* plaatje = t->FindField(QStringLiteral("Graphic"));
  if (plaatje == nullptr || plaatje->IsNull())
    return;
  QImage beeld;
  if (beeld.loadFromData(plaatje->AsBytes()))
    return;
  try {
    t->Edit();
    plaatje->SetValue(TDbValue());
    t->Post();
  } catch (const std::exception&) {
    // A failed write is dropped silently, so the window still opens; the table must not be left in
    // edit, or a later PendingPosten() would try to post it.
    if (InBewerking(t))
      t->Cancel();
  }
}

}  // namespace

TArtikelgroepen2Dialoog::TArtikelgroepen2Dialoog(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("Artikelgroepen2Dialoog"));
  setWindowTitle(QStringLiteral("Artikelgroepen"));
  TDataMod_Ord* dm = DataMod_Ord;

  // Adds the action to the window itself, so its shortcut works without the menu being open. A
  // null wat leaves the action unconnected, for commands that need an argument or a target other
  // than a method of this class; those are connected by hand below.
  const auto actie = [this](const char* naam, const QString& tekst, void (TArtikelgroepen2Dialoog::*wat)()) {
    auto* a = new QAction(tekst, this);
    a->setObjectName(QString::fromLatin1(naam));
    addAction(a);
    if (wat != nullptr)
      connect(a, &QAction::triggered, this, wat);
    return a;
  };
  Action_Bestand_Nieuw = actie("Action_Bestand_Nieuw", QStringLiteral("&Nieuw"), &TArtikelgroepen2Dialoog::Nieuw);
  Action_Bestand_Nieuw->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
  Action_Bestand_NieuweSubgroep = actie("Action_Bestand_NieuweSubgroep", QStringLiteral("Nieuwe subartikelgroep"),
                                        &TArtikelgroepen2Dialoog::NieuweSubgroep);
  Action_Bestand_Verwijderen =
      actie("Action_Bestand_Verwijderen", QStringLiteral("&Verwijderen"), &TArtikelgroepen2Dialoog::Verwijderen);
  Action_Bewerken_OngedaanMaken = actie("Action_Bewerken_OngedaanMaken", QStringLiteral("&Ongedaan maken"),
                                        &TArtikelgroepen2Dialoog::OngedaanMaken);
  Action_Bewerken_OngedaanMaken->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
  Action_Bewerken_Omhoog = actie("Action_Bewerken_Omhoog", QStringLiteral("Om&hoog"), nullptr);
  Action_Bewerken_Omlaag = actie("Action_Bewerken_Omlaag", QStringLiteral("Om&laag"), nullptr);
  connect(Action_Bewerken_Omhoog, &QAction::triggered, this, [this] { Verplaatsen(-1); });
  connect(Action_Bewerken_Omlaag, &QAction::triggered, this, [this] { Verplaatsen(+1); });
  Action_Bestand_Sluiten = actie("Action_Bestand_Sluiten", QStringLiteral("&Sluiten"), nullptr);
  connect(Action_Bestand_Sluiten, &QAction::triggered, this, &QDialog::reject);
  Action_Extra_BTWToekennen =
      actie("Action_Extra_BTWToekennen", QStringLiteral("&BTW-tarieven aan artikelen toekennen"), nullptr);
  // The command is looked up by name at the click, not here, so this window can be built while
  // CentralModule does not exist yet.
  connect(Action_Extra_BTWToekennen, &QAction::triggered, this, [] {
    if (CentralModule != nullptr)
      CentralModule->ActionExecute(
          CentralModule->Actie(QStringLiteral("Action_Artikelgroepen_BTWVanAlleGroepenToekennen")));
  });
  Action_Bewerken_BTWTarieven = actie("Action_Bewerken_BTWTarieven", QStringLiteral("&BTW-tarieven"), nullptr);
  connect(Action_Bewerken_BTWTarieven, &QAction::triggered, this, [] {
    if (CentralModule != nullptr)
      CentralModule->ActionExecute(CentralModule->Actie(QStringLiteral("Action_Bewerken_BTWTarieven")));
  });

  MenuBalk = new QMenuBar(this);
  MenuBalk->setObjectName(QStringLiteral("MainMenu"));
  QMenu* bestand = MenuBalk->addMenu(QStringLiteral("&Bestand"));
  bestand->addActions({Action_Bestand_Nieuw, Action_Bestand_NieuweSubgroep, Action_Bestand_Verwijderen});
  bestand->addSeparator();
  bestand->addAction(Action_Bestand_Sluiten);
  QMenu* bewerken = MenuBalk->addMenu(QStringLiteral("Be&werken"));
  bewerken->addActions({Action_Bewerken_OngedaanMaken, Action_Bewerken_Omhoog, Action_Bewerken_Omlaag});
  bewerken->addSeparator();
  bewerken->addAction(Action_Bewerken_BTWTarieven);
  MenuBalk->addMenu(QStringLiteral("&Extra"))->addAction(Action_Extra_BTWToekennen);

  auto* werkbalk = new QHBoxLayout;
  for (QAction* a : {Action_Bestand_Nieuw, Action_Bestand_NieuweSubgroep, Action_Bestand_Verwijderen,
                     Action_Bewerken_OngedaanMaken, Action_Bewerken_Omhoog, Action_Bewerken_Omlaag}) {
    auto* knop = new QPushButton(a->text(), this);
    // Drops "Action" and the menu's name: Action_Bestand_NieuweSubgroep gives btnNieuweSubgroep,
    // and Action_Bewerken_Omhoog gives btnOmhoog.
    knop->setObjectName(QStringLiteral("btn") + a->objectName().section(QLatin1Char('_'), 2));
    // Buttons in a QDialog are auto default unless told otherwise, and Enter could then press one.
    // In this window Enter must do nothing; see keyPressEvent().
    knop->setAutoDefault(false);
    connect(knop, &QPushButton::clicked, a, &QAction::trigger);
    // A QPushButton does not follow an action by itself. Copying the enabled state here means
    // CommandosBijwerken() only has to set the actions.
    connect(a, &QAction::changed, knop, [a, knop] { knop->setEnabled(a->isEnabled()); });
    werkbalk->addWidget(knop);
  }
  werkbalk->addStretch(1);

  // Left: the shop tabs above the tree.
  auto* links = new QWidget(this);
  auto* linksLayout = new QVBoxLayout(links);
  linksLayout->setContentsMargins(0, 0, 0, 0);
  TabControl_Shops = new QTabBar(links);
  TabControl_Shops->setObjectName(QStringLiteral("TabControl_Shops"));
  TreeView_Groepen = new QTreeWidget(links);
  TreeView_Groepen->setObjectName(QStringLiteral("TreeView_Groepen"));
  TreeView_Groepen->setHeaderHidden(true);
  linksLayout->addWidget(TabControl_Shops);
  linksLayout->addWidget(TreeView_Groepen, 1);

  // Right: one page per level and the empty page.
  PageControl = new QStackedWidget(this);
  PageControl->setObjectName(QStringLiteral("PageControl"));
  TabSheet_Niets = new QWidget(PageControl);
  TabSheet_Niets->setObjectName(QStringLiteral("TabSheet_Niets"));
  PageControl->addWidget(TabSheet_Niets);
  PaginaMaken(Paginas[gnGroep], gnGroep);
  PaginaMaken(Paginas[gnCategorie], gnCategorie);
  PaginaMaken(Paginas[gnSubcategorie], gnSubcategorie);
  // Without a data module the pages are still built, but they are bound to no table.
  if (dm != nullptr) {
    const std::pair<TDataSet*, TDataSet*> tabellen[] = {{dm->ArtikelGroepen_Table, dm->ArtikelgroepenTalen_Table},
                                                        {dm->Categorieen_Table, dm->CategorieenTalen_Table},
                                                        {dm->Subcategorieen_Table, dm->SubcategorieenTalen_Table}};
    const char* nummers[] = {"Artikelgroepnr", "Categorienr", "Subcategorienr"};
    // n is the level as well as the index in Paginas, so tabellen and nummers must keep the order
    // group, category, subcategory.
    for (int n = 0; n < 3; ++n) {
      rNiveauPagina& p = Paginas[n];
      p.tabel = tabellen[n].first;
      p.taalTabel = tabellen[n].second;
      p.nummerVeld = QString::fromLatin1(nummers[n]);
      p.taalNummerVeld = p.nummerVeld;
      OpenAlsDicht(p.tabel);
      p.velden = new TDataControls(p.tabel, this);
      // The name column is called Categorie in the categories table and Omschrijving in the other
      // two. Nieuw() and NieuweSubgroep() make the same distinction.
      p.velden->Koppelen(p.Omschrijving,
                         n == gnCategorie ? QStringLiteral("Categorie") : QStringLiteral("Omschrijving"));
      p.velden->Koppelen(p.Navname, QStringLiteral("navname"));
      // PaginaMaken() creates the tax, rest group, discount and picking fields for the group page
      // only, hence the null tests here and below.
      if (p.BTW != nullptr)
        p.velden->Koppelen(p.BTW, QStringLiteral("StandaardBTW"));
      if (p.Restgroep != nullptr)
        p.velden->Koppelen(p.Restgroep, QStringLiteral("Restgroep"));
      p.velden->Koppelen(p.Recept, QStringLiteral("recept"));
      p.velden->Koppelen(p.Kassakleur, QStringLiteral("poscolor"));
      if (p.Kortingsvorm != nullptr)
        p.velden->Koppelen(p.Kortingsvorm, QStringLiteral("StandaardMateriaal"));
      p.velden->Koppelen(p.Marge, QStringLiteral("Marge"));
      if (p.Picklijst != nullptr)
        p.velden->Koppelen(p.Picklijst, QStringLiteral("picklistslabelsartsplit"));
      p.velden->Koppelen(p.Google, QStringLiteral("google_productcategorie"));
      p.velden->Koppelen(p.ZoekTitel, QStringLiteral("searchtitle"));
      p.velden->Koppelen(p.ZoekWoorden, QStringLiteral("searchkeywords"));
      p.velden->Koppelen(p.ZoekBeschrijving, QStringLiteral("searchdescription"));
      // Language rows: editable only once a row is located or made.
      OpenAlsDicht(p.taalTabel);
      p.taalVelden = new TDataControls(p.taalTabel, this);
      p.taalVelden->Koppelen(p.TaalOmschrijving, QStringLiteral("Omschrijving"));
      p.taalVelden->Koppelen(p.TaalNavname, QStringLiteral("navname"));
      p.taalVelden->Koppelen(p.TaalZoekTitel, QStringLiteral("searchtitle"));
      p.taalVelden->Koppelen(p.TaalZoekWoorden, QStringLiteral("searchkeywords"));
      p.taalVelden->Koppelen(p.TaalZoekBeschrijving, QStringLiteral("searchdescription"));
      NaamVolgen(p);
    }
    // These three feed the tree and take the new rows, apart from the tables bound to the pages. A
    // change made through one set shows in the other only after a refresh.
    for (TDataSet* t :
         {static_cast<TDataSet*>(dm->ArtikelgroepenNG_Table), static_cast<TDataSet*>(dm->CategorieenNG_Table),
          static_cast<TDataSet*>(dm->SubcategorieenNG_Table)})
      OpenAlsDicht(t);
    // A damaged old picture in a current row must not break the pages: it
    // is cleared.
    for (const rNiveauPagina& p : Paginas)
      BeschadigdPlaatjeWissen(p.tabel);
  }

  // The pages scroll rather than push the window past a small screen (the
  // media-block editors ask for much room).
  auto* rechts = new QScrollArea(this);
  rechts->setObjectName(QStringLiteral("ScrollBox_Paginas"));
  rechts->setWidgetResizable(true);
  rechts->setFrameShape(QFrame::NoFrame);
  rechts->setWidget(PageControl);
  auto* splitter = new QSplitter(this);
  splitter->addWidget(links);
  splitter->addWidget(rechts);
  splitter->setStretchFactor(0, 1);
  splitter->setStretchFactor(1, 3);
  links->setMinimumWidth(200);
  splitter->setSizes({240, 700});
  auto* hoofd = new QVBoxLayout(this);
  hoofd->setMenuBar(MenuBalk);
  hoofd->addLayout(werkbalk);
  hoofd->addWidget(splitter, 1);
  auto* sluiten = new QPushButton(QStringLiteral("&Sluiten"), this);
  sluiten->setObjectName(QStringLiteral("btnSluiten"));
  sluiten->setAutoDefault(false);
  connect(sluiten, &QPushButton::clicked, Action_Bestand_Sluiten, &QAction::trigger);
  hoofd->addLayout(KnoppenRij({sluiten}));
  setMinimumSize(760, 560);
  resize(980, 700);

  // This signal also comes while TreeVullen() empties and fills the tree. vullend_ then keeps
  // GroepTonen() from loading pages for passing nodes; the commands may be updated regardless, as
  // that only sets action states.
  connect(TreeView_Groepen, &QTreeWidget::currentItemChanged, this, [this] {
    if (!vullend_)
      GroepTonen();
    CommandosBijwerken();
  });
  connect(TreeView_Groepen, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* node) {
    // In a shop's tab a click on a group offers it in the shop, or not.
    if (!WinkelTab() || node == nullptr || GroepNodeNiveau(node) != 0)
      return;
    // The tick lives only in the tree for now. The flag tells WinkelGroepenOpslaan() that there is
    // something to store.
    GroepNodeMarkeren(node, !GroepNodeGemarkeerd(node));
    MultiShop_GroepSelectieChanged = true;
  });
  connect(TabControl_Shops, &QTabBar::currentChanged, this, [this](int) {
    if (vullend_)
      return;
    // The order matters. The ticks on screen still belong to the tab being left, which
    // vorigeWinkelTab_ remembers: going from tab 2 to tab 3, they are saved for 2, then the index
    // becomes 3, and only then is the tree refilled, which replaces the ticks.
    WinkelGroepenOpslaan();
    vorigeWinkelTab_ = TabControl_Shops->currentIndex();
    WinkelGroepenTonen();
  });

  // Opening: the group page on "Media", "Beschrijving"; the shop tabs only
  // with several shops.
  PageControl->setCurrentWidget(Paginas[gnGroep].page);
  Paginas[gnGroep].Tabs->setCurrentWidget(Paginas[gnGroep].TabMedia);
  Paginas[gnGroep].Media->setCurrentWidget(Paginas[gnGroep].MediaBeschrijving);
  const bool winkels = GetEOrders_MultiShop_On() && MultiShop != nullptr;
  TabControl_Shops->setVisible(winkels);
  if (winkels) {
    // Adding the first tab makes QTabBar emit currentChanged. Unmuted, the handler would save and
    // refill the tree while the window is still being built.
    vullend_ = true;
    MultiShop->CreateShopLists();
    MultiShop->FillTabControlWithShops(TabControl_Shops, 0);
    vullend_ = false;
  }
  // No tick has been clicked yet, so leaving a tab or closing writes nothing until one is.
  MultiShop_GroepSelectieChanged = false;
  SchermInrichten();
  GoogleTaxonomieLaden();
  CommandosBijwerken();
}

// The global is cleared only if it still points here, so destroying an older window does not wipe
// the pointer to a newer one.
TArtikelgroepen2Dialoog::~TArtikelgroepen2Dialoog() {
  if (Artikelgroepen2Dialoog == this)
    Artikelgroepen2Dialoog = nullptr;
}

// Creates the widgets of one level and puts them in p. The tables are attached later by the
// constructor, so nothing that runs at once here may rely on p.tabel. The connections at the end
// hold a reference to p, which must therefore stay at the same address as long as the window
// lives.
void TArtikelgroepen2Dialoog::PaginaMaken(rNiveauPagina& p, tGroepNiveau niveau) {
  p.niveau = niveau;
  const bool groep = niveau == gnGroep;
  static const char* const namen[] = {"Groep", "Categorie", "Subcategorie"};
  // Used as a suffix in the object names, so the three pages stay apart: Edit_OmschrijvingGroep,
  // Edit_OmschrijvingCategorie and so on.
  const QString n = QString::fromLatin1(namen[niveau]);
  p.page = new QWidget(PageControl);
  p.page->setObjectName(QStringLiteral("TabSheet_") + n);
  auto* kop = new QFormLayout;
  p.Omschrijving = Tekst(p.page, QStringLiteral("Edit_Omschrijving") + n, 50);
  p.Navname = Tekst(p.page, QStringLiteral("Edit_Navname") + n, 50);
  kop->addRow(QStringLiteral("Omschrijving:"), p.Omschrijving);
  kop->addRow(QStringLiteral("Navigatie omschrijving:"), p.Navname);
  if (groep) {
    p.BTW = new QComboBox(p.page);
    p.BTW->setObjectName(QStringLiteral("Combo_StandaardBTW"));
    // The tariff names are read once, while the page is built; without a data module the list
    // starts empty.
    if (DataMod_Ord != nullptr)
      for (const TDbRow& r : Db().Execute(QStringLiteral("SELECT Naam FROM BTW ORDER BY Naam")).rows)
        p.BTW->addItem(r[0].ToText());
    auto* toekennen = new QPushButton(QStringLiteral("&Aan artikelen toekennen"), p.page);
    toekennen->setObjectName(QStringLiteral("Button_BTWToekennen"));
    toekennen->setAutoDefault(false);
    connect(toekennen, &QPushButton::clicked, this, [this] {
      // A tariff just chosen may exist only on screen. Posting first puts it in the table before
      // the action runs; a refused post stops the command.
      if (!PostenAlsBewerkt(Paginas[gnGroep].tabel) || CentralModule == nullptr)
        return;
      CentralModule->ActionExecute(
          CentralModule->Actie(QStringLiteral("Action_Artikelgroepen_BTWtariefAanArtikelenToekennen")));
    });
    auto* btwRij = new QHBoxLayout;
    btwRij->addWidget(p.BTW, 1);
    btwRij->addWidget(toekennen);
    kop->addRow(QStringLiteral("Standaard BTW-tarief:"), btwRij);
    p.Restgroep = new QCheckBox(QStringLiteral("Restgroep"), p.page);
    p.Restgroep->setObjectName(QStringLiteral("CheckBox_Restgroep"));
    kop->addRow(QString(), p.Restgroep);
  }
  p.Recept = new QCheckBox(QStringLiteral("Recepten"), p.page);
  p.Recept->setObjectName(QStringLiteral("CheckBox_Recept") + n);
  kop->addRow(QString(), p.Recept);

  p.Tabs = new QTabWidget(p.page);
  p.Tabs->setObjectName(QStringLiteral("PageControl_") + n);
  // Media: the description blocks, the two pictures, the till tile.
  p.TabMedia = new QWidget(p.Tabs);
  p.Media = new QTabWidget(p.TabMedia);
  p.Media->setObjectName(QStringLiteral("PageControl_Media") + n);
  (new QVBoxLayout(p.TabMedia))->addWidget(p.Media);
  p.MediaBeschrijving = new QWidget(p.Media);
  p.MediaBlokken = new TMediaBlocks(p.MediaBeschrijving);
  p.MediaBlokken->setObjectName(QStringLiteral("MediaBlocks_") + n);
  (new QVBoxLayout(p.MediaBeschrijving))->addWidget(p.MediaBlokken);
  p.Media->addTab(p.MediaBeschrijving, QStringLiteral("Beschrijving"));
  // Builds a picture page, returning it and passing its label out through beeld for
  // AfbeeldingenLaden() to fill. The references to p and n are good only during PaginaMaken(); the
  // button handlers outlive it and therefore copy groot.
  const auto afbeeldingPagina = [this, &p, &n](bool groot, QLabel*& beeld) {
    auto* pagina = new QWidget(p.Media);
    beeld = new QLabel(pagina);
    beeld->setObjectName((groot ? QStringLiteral("Image_Groot") : QStringLiteral("Image_Klein")) + n);
    beeld->setAlignment(Qt::AlignCenter);
    beeld->setFrameShape(QFrame::StyledPanel);
    beeld->setMinimumSize(160, 120);
    auto* nieuw = new QPushButton(QStringLiteral("Nieuw"), pagina);
    nieuw->setObjectName((groot ? QStringLiteral("Button_GrootNieuw") : QStringLiteral("Button_KleinNieuw")) + n);
    auto* weg = new QPushButton(QStringLiteral("Verwijderen"), pagina);
    weg->setObjectName((groot ? QStringLiteral("Button_GrootVerwijderen") : QStringLiteral("Button_KleinVerwijderen")) +
                       n);
    for (QPushButton* k : {nieuw, weg})
      k->setAutoDefault(false);
    connect(nieuw, &QPushButton::clicked, this, [this, groot] { AfbeeldingKiezen(groot); });
    connect(weg, &QPushButton::clicked, this, [this, groot] { AfbeeldingVerwijderen(groot); });
    auto* layout = new QVBoxLayout(pagina);
    layout->addWidget(beeld, 1);
    layout->addLayout(KnoppenRij({nieuw, weg}));
    return pagina;
  };
  p.MediaGroot = afbeeldingPagina(true, p.GroteAfbeelding);
  p.MediaKlein = afbeeldingPagina(false, p.KleineAfbeelding);
  p.Media->addTab(p.MediaGroot, QStringLiteral("Grote afbeelding"));
  p.Media->addTab(p.MediaKlein, QStringLiteral("Kleine afbeelding"));
  p.MediaKassa = new QWidget(p.Media);
  p.Kassakleur = Tekst(p.MediaKassa, QStringLiteral("Edit_Kassakleur") + n, 6);
  (new QFormLayout(p.MediaKassa))->addRow(QStringLiteral("Kleur van kassategel:"), p.Kassakleur);
  p.Media->addTab(p.MediaKassa, QStringLiteral("Kassa"));
  p.Tabs->addTab(p.TabMedia, QStringLiteral("Media"));
  if (groep) {
    p.TabKortingen = new QWidget(p.Tabs);
    p.Kortingsvorm = Tekst(p.TabKortingen, QStringLiteral("Edit_Kortingsvormcategorie"), 10);
    (new QFormLayout(p.TabKortingen))->addRow(QStringLiteral("Kortingsvormcategorie"), p.Kortingsvorm);
    p.Tabs->addTab(p.TabKortingen, QStringLiteral("Kortingen"));
  }
  p.TabDivers = new QWidget(p.Tabs);
  auto* divers = new QFormLayout(p.TabDivers);
  p.Marge = Tekst(p.TabDivers, QStringLiteral("Edit_Marge") + n, 20);
  auto* margeRij = new QHBoxLayout;
  margeRij->addWidget(p.Marge);
  margeRij->addWidget(new QLabel(QStringLiteral("%"), p.TabDivers));
  margeRij->addStretch(1);
  divers->addRow(QStringLiteral("Marge:"), margeRij);
  if (groep) {
    p.Picklijst = new QCheckBox(QStringLiteral("Niet groeperen per artikelgroep"), p.TabDivers);
    p.Picklijst->setObjectName(QStringLiteral("CheckBox_Picklijst"));
    divers->addRow(QStringLiteral("Labels voor orderpicking:"), p.Picklijst);
  }
  p.Tabs->addTab(p.TabDivers, QStringLiteral("Divers"));
  p.TabFeeds = new QWidget(p.Tabs);
  p.Google = new QComboBox(p.TabFeeds);
  p.Google->setObjectName(QStringLiteral("Combo_Google") + n);
  p.Google->setEditable(true);
  p.Google->setInsertPolicy(QComboBox::NoInsert);
  p.Google->lineEdit()->setMaxLength(255);
  (new QFormLayout(p.TabFeeds))->addRow(QStringLiteral("Google productcategorie:"), p.Google);
  p.Tabs->addTab(p.TabFeeds, QStringLiteral("Feeds"));

  // Serves both the base language's page and the other languages' page. eigen adds the explanatory
  // notes, and voorvoegsel keeps the object names apart: Edit_ZoekTitelGroep against
  // TaalEdit_ZoekTitelGroep. The three edits go back through the references, so the caller decides
  // which fields of p receive them.
  const auto zoekPagina = [&n](QWidget* pagina, bool eigen, QLineEdit*& titel, QLineEdit*& woorden,
                               QLineEdit*& beschrijving, const QString& voorvoegsel) {
    auto* vorm = new QFormLayout(pagina);
    if (eigen) {
      for (const char* notitie :
           {"Het invullen van onderstaande velden is niet noodzakelijk.",
            "Indien deze velden niet ingevuld zijn zal het programma deze automatisch en zo optimaal mogelijk "
            "aanmaken bij een publicatie. Lege velden betekenen dus geen ontbrekende gegevens voor zoekmachines, "
            "maar juist door het programma geoptimaliseerde gegevens.",
            "Indien u deze gegevens zelf wenst te beïnvloeden kunt u onderstaande velden invullen."}) {
        auto* l = new QLabel(QString::fromUtf8(notitie), pagina);
        l->setWordWrap(true);
        vorm->addRow(l);
      }
    }
    titel = Tekst(pagina, voorvoegsel + QStringLiteral("Edit_ZoekTitel") + n, 70);
    woorden = Tekst(pagina, voorvoegsel + QStringLiteral("Edit_ZoekWoorden") + n, 255);
    beschrijving = Tekst(pagina, voorvoegsel + QStringLiteral("Edit_ZoekBeschrijving") + n, 255);
    vorm->addRow(n == QLatin1String("Groep") ? QStringLiteral("Title:") : QStringLiteral("Titel:"), titel);
    vorm->addRow(QStringLiteral("Zoekwoorden:"), woorden);
    vorm->addRow(QStringLiteral("Beschrijving:"), beschrijving);
  };
  p.TabZoekmachines = new QWidget(p.Tabs);
  zoekPagina(p.TabZoekmachines, true, p.ZoekTitel, p.ZoekWoorden, p.ZoekBeschrijving, QString());
  p.Tabs->addTab(p.TabZoekmachines, QStringLiteral("Zoekmachines"));

  // The language page: the list of languages (and shops), the chosen one's
  // texts.
  p.TabTalen = new QWidget(p.Tabs);
  p.TaalLijst = new QListWidget(p.TabTalen);
  p.TaalLijst->setObjectName(QStringLiteral("ListBox_Talen") + n);
  p.TaalLijst->setMaximumWidth(180);
  p.TaalGroep = new QWidget(p.TabTalen);
  p.TaalGroep->setObjectName(QStringLiteral("Group_Talen") + n);
  auto* taalVorm = new QFormLayout;
  p.TaalOmschrijving = Tekst(p.TaalGroep, QStringLiteral("Edit_TaalOmschrijving") + n, 50);
  p.TaalNavname = Tekst(p.TaalGroep, QStringLiteral("Edit_TaalNavname") + n, 50);
  taalVorm->addRow(QStringLiteral("Omschrijving:"), p.TaalOmschrijving);
  taalVorm->addRow(QStringLiteral("Navigatie omschrijving:"), p.TaalNavname);
  p.TaalTabs = new QTabWidget(p.TaalGroep);
  p.TaalBeschrijving = new QWidget(p.TaalTabs);
  p.TaalMediaBlokken = new TMediaBlocks(p.TaalBeschrijving);
  p.TaalMediaBlokken->setObjectName(QStringLiteral("MediaBlocks_Talen") + n);
  (new QVBoxLayout(p.TaalBeschrijving))->addWidget(p.TaalMediaBlokken);
  p.TaalTabs->addTab(p.TaalBeschrijving, QStringLiteral("Beschrijving"));
  p.TaalFeeds = new QWidget(p.TaalTabs);
  p.TaalZoekmachines = new QWidget(p.TaalTabs);
  zoekPagina(p.TaalZoekmachines, false, p.TaalZoekTitel, p.TaalZoekWoorden, p.TaalZoekBeschrijving,
             QStringLiteral("Taal"));
  // The languages' feed page is kept out of sight: the feed category is
  // the base language's.
  p.TaalZoekmachines->setObjectName(QStringLiteral("TabSheet_TaalZoekmachines") + n);
  p.TaalTabs->addTab(p.TaalFeeds, QStringLiteral("Feeds"));
  p.TaalTabs->setTabVisible(p.TaalTabs->indexOf(p.TaalFeeds), false);
  p.TaalTabs->addTab(p.TaalZoekmachines, QStringLiteral("Zoekmachines"));
  auto* taalKolom = new QVBoxLayout(p.TaalGroep);
  taalKolom->addLayout(taalVorm);
  taalKolom->addWidget(p.TaalTabs, 1);
  auto* taalRij = new QHBoxLayout(p.TabTalen);
  taalRij->addWidget(p.TaalLijst);
  taalRij->addWidget(p.TaalGroep, 1);
  // The doubled ampersand shows as one; a single one would mark a shortcut letter.
  p.Tabs->addTab(p.TabTalen, QStringLiteral("Talen && andere teksten"));

  auto* layout = new QVBoxLayout(p.page);
  layout->addLayout(kop);
  layout->addWidget(p.Tabs, 1);
  PageControl->addWidget(p.page);

  // Opening the language tab rebuilds the list of languages (true); choosing another row only
  // changes the texts beside it (false). Both handlers keep quiet under vullend_, because
  // TabHerstellen() and TaalpaginaTonen() change the tab and the list themselves.
  connect(p.Tabs, &QTabWidget::currentChanged, this, [this, &p](int) {
    if (!vullend_ && p.Tabs->currentWidget() == p.TabTalen)
      TaalpaginaTonen(true);
  });
  connect(p.TaalLijst, &QListWidget::currentRowChanged, this, [this](int) {
    if (!vullend_)
      TaalpaginaTonen(false);
  });
}

void TArtikelgroepen2Dialoog::NaamVolgen(rNiveauPagina& p) {
  // While the row is being edited the tree follows the typed name.
  const auto volgen = [this, &p] {
    // Outside an edit the node keeps the name it was given by the tree's filling.
    if (!InBewerking(p.tabel))
      return;
    // The level test keeps a page from renaming a node of another level. The caption comes from
    // Omschrijving in both cases, also when it was Navname that was typed in.
    if (QTreeWidgetItem* node = TreeView_Groepen->currentItem(); node && GroepNodeNiveau(node) == p.niveau)
      node->setText(0, p.Omschrijving->text());
  };
  // textEdited comes only from the user's typing, not from setText(), so loading another row into
  // the fields does not rename a node.
  connect(p.Omschrijving, &QLineEdit::textEdited, this, volgen);
  connect(p.Navname, &QLineEdit::textEdited, this, volgen);
  connect(p.Omschrijving, &QLineEdit::textEdited, this, [this] { CommandosBijwerken(); });
}

// The till tab is shown only when the POS_Interface setting reads as 1. TabHerstellen() looks at
// this visibility before it returns to that tab.
void TArtikelgroepen2Dialoog::SchermInrichten() {
  const bool kassa = InstellingNrOphalenInt(tInstellingNr::POS_Interface, QString(), 1) == 1;
  for (rNiveauPagina& p : Paginas) {
    p.MediaBlokken->SetType(mbtContent);
    p.TaalMediaBlokken->SetType(mbtContent);
    p.Media->setTabVisible(p.Media->indexOf(p.MediaKassa), kassa);
  }
}

// The method shares its name with the free function that reads the list, so the call needs the
// brevanto:: prefix; without it the name would resolve to this method.
void TArtikelgroepen2Dialoog::GoogleTaxonomieLaden() {
  // Read once per window; the field stays free text.
  TaxonomieRegels = brevanto::GoogleTaxonomieLaden(GeefGoogleTaxonomieMap(), GeefBasisTaalCode().toUpper());
  for (rNiveauPagina& p : Paginas) {
    // Emptying and refilling an editable combo box changes its edit text, the first entry taking
    // its place. The text is kept aside and put back, so the category of the current row stays on
    // screen.
    const QString tekst = p.Google->currentText();
    p.Google->clear();
    p.Google->addItems(TaxonomieRegels);
    p.Google->setEditText(tekst);
    // Finds the typed text anywhere in an entry and in either case, so a word from the middle is
    // enough.
    auto* aanvuller = new QCompleter(TaxonomieRegels, p.Google);
    aanvuller->setCaseSensitivity(Qt::CaseInsensitive);
    aanvuller->setFilterMode(Qt::MatchContains);
    p.Google->setCompleter(aanvuller);
  }
}

// The first tab, index 0, is the ordinary editing window; only the tabs after it are tick lists.
// isVisible() is also false while the window itself is hidden, so before the first showing the
// answer is no.
bool TArtikelgroepen2Dialoog::WinkelTab() const {
  return TabControl_Shops->isVisible() && TabControl_Shops->count() > 1 && TabControl_Shops->currentIndex() > 0;
}

// Gives -1 without a current node. Rule that out before using the result as an index in Paginas.
int TArtikelgroepen2Dialoog::Niveau() const {
  QTreeWidgetItem* node = TreeView_Groepen->currentItem();
  return node ? GroepNodeNiveau(node) : -1;
}

// Gives 0 without a current node, which TaalpaginaTonen() refuses along with negative numbers.
int TArtikelgroepen2Dialoog::Nummer() const {
  QTreeWidgetItem* node = TreeView_Groepen->currentItem();
  return node ? GroepNodeNummer(node) : 0;
}

void TArtikelgroepen2Dialoog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Qt sends this event again when the window is restored or shown anew; the renumbering and the
  // first filling are done once per window.
  if (getoond_)
    return;
  getoond_ = true;
  // The empty page put in front on the next line matches no level, so TabOnthouden() keeps this
  // starting value at the first GroepTonen() instead of reading a tab.
  SelectedTab = stMediaDescr;
  PageControl->setCurrentWidget(TabSheet_Niets);
  // Comes before the filling, so the tree is built from the renumbered order.
  VolgordeHernummeren();
  TreeVullen();
  if (QTreeWidgetItem* hoofd = GeselecteerdeGroepNode())
    GroepNodeSelecteren(hoofd, TreeView_Groepen, nullptr);
  TreeView_Groepen->setFocus(Qt::OtherFocusReason);
  // Called outright, since the handler is mute during TreeVullen() and no signal comes when the
  // current node stays the same.
  GroepTonen();
  CommandosBijwerken();
}

void TArtikelgroepen2Dialoog::TreeVullen() {
  TDataMod_Ord* dm = DataMod_Ord;
  if (dm == nullptr)
    return;
  vullend_ = true;
  // Resets the flag on each way out, exceptions included; left set, it would mute the handlers for
  // good. It writes false and not the earlier value, so a caller that set vullend_ itself would
  // find it cleared after this method.
  struct TKlaar {
    bool& v;
    ~TKlaar() { v = false; }
  } klaar{vullend_};
  // The tree reads these tables, while edits, deletions and swaps go through the page tables or
  // straight through SQL. Without the refresh it would show old names and an old order.
  for (TDataSet* t :
       {static_cast<TDataSet*>(dm->ArtikelgroepenNG_Table), static_cast<TDataSet*>(dm->CategorieenNG_Table),
        static_cast<TDataSet*>(dm->SubcategorieenNG_Table)})
    if (t->Active())
      t->Refresh();
  // In a shop's tab the filling is asked for groups only, ticked from that shop's stored
  // selection. MultiShop is touched only in that case; the tabs are visible only if it existed
  // when the window was built.
  const bool markeren = WinkelTab();
  const QString winkel = markeren ? MultiShop->GetSelectedMultiShop(TabControl_Shops) : QString();
  GroepenTreeVullen(TreeView_Groepen, dm->ArtikelgroepenNG_Table, dm->CategorieenNG_Table, dm->SubcategorieenNG_Table,
                    /*alleenGroepen=*/markeren, false, dm->Artikels_Table, /*specialeNodes=*/false,
                    /*eersteSelecteren=*/false, markeren, markeren ? GetEOrders_SelectedGroups(winkel) : QString());
}

// Takes number and level and not a node, so it can be used after a refill. GroepTonen() is called
// directly because focusing a node that is already current sends no signal.
void TArtikelgroepen2Dialoog::KnoopSelecteren(int nummer, int niveau) {
  TreeView_Groepen->collapseAll();
  GroepNodeFocussen(TreeView_Groepen, nummer, niveau);
  GroepTonen();
  CommandosBijwerken();
}

// Works out which commands apply from the tab, the current node and its place among its siblings.
// In a shop's tab nothing can be added or moved. Outside it, the first of three siblings can go
// down but not up, the last only up, and an only child neither.
void TArtikelgroepen2Dialoog::CommandosBijwerken() {
  const bool winkel = WinkelTab();
  QTreeWidgetItem* node = TreeView_Groepen->currentItem();
  const int niveau = node ? GroepNodeNiveau(node) : -1;
  Action_Bestand_Nieuw->setEnabled(!winkel);
  // A subcategory, level 2, is the deepest level and cannot get a child.
  Action_Bestand_NieuweSubgroep->setEnabled(!winkel && (niveau == 0 || niveau == 1));
  // A node must be chosen to go or to undo (outside the shop tabs too).
  if (winkel) {
    TDataSet* t = niveau >= 0 ? Paginas[niveau].tabel : Paginas[0].tabel;
    Action_Bestand_Verwijderen->setEnabled(t != nullptr && t->Active() && !t->IsEmpty() && node != nullptr);
    Action_Bewerken_OngedaanMaken->setEnabled(niveau >= 0 && InBewerking(Paginas[niveau].tabel));
  } else {
    Action_Bestand_Verwijderen->setEnabled(node != nullptr);
    Action_Bewerken_OngedaanMaken->setEnabled(node != nullptr);
  }
  // A group has no parent node, so its place and the number of siblings come from the tree itself.
  // Without a node they become -1 and 0, which disables both moves.
  const QTreeWidgetItem* ouder = node ? node->parent() : nullptr;
  const int plaats = node ? (ouder ? ouder->indexOfChild(node) : TreeView_Groepen->indexOfTopLevelItem(node)) : -1;
  const int aantal = node ? (ouder ? ouder->childCount() : TreeView_Groepen->topLevelItemCount()) : 0;
  Action_Bewerken_Omhoog->setEnabled(!winkel && node != nullptr && plaats > 0);
  Action_Bewerken_Omlaag->setEnabled(!winkel && node != nullptr && plaats >= 0 && plaats < aantal - 1);
}

// Stores which tab is open on the page now in front. On the empty page no level matches and the
// earlier choice stays, so returning from it brings back the tab used before.
void TArtikelgroepen2Dialoog::TabOnthouden() {
  for (const rNiveauPagina& p : Paginas) {
    if (PageControl->currentWidget() != p.page)
      continue;
    QWidget* tab = p.Tabs->currentWidget();
    if (tab == p.TabMedia) {
      QWidget* sub = p.Media->currentWidget();
      SelectedTab = sub == p.MediaGroot   ? stMediaBigPict
                    : sub == p.MediaKlein ? stMediaSmallPict
                    : sub == p.MediaKassa ? stMediaPOS
                                          : stMediaDescr;
    } else if (tab == p.TabKortingen) {
      SelectedTab = stDiscount;
    } else if (tab == p.TabDivers) {
      SelectedTab = stFinancial;
    } else if (tab == p.TabFeeds) {
      SelectedTab = stFeeds;
    } else if (tab == p.TabZoekmachines) {
      SelectedTab = stSearchEngine;
    } else if (tab == p.TabTalen) {
      SelectedTab = p.TaalTabs->currentWidget() == p.TaalZoekmachines ? stLanguageSearchEngine : stLanguageDescr;
    }
  }
}

// Opens the remembered tab on the current level's page. What the level lacks falls back to Media
// with its "Beschrijving": coming from a group's discount tab to a category, the user lands there.
// TabOnthouden() reads that fallback next time, so the discount tab is then no longer remembered.
void TArtikelgroepen2Dialoog::TabHerstellen() {
  const int niveau = Niveau();
  if (niveau < 0)
    return;
  rNiveauPagina& p = Paginas[niveau];
  QWidget* tab = p.TabMedia;
  QWidget* sub = p.MediaBeschrijving;
  QWidget* taalSub = nullptr;
  switch (SelectedTab) {
    case stMediaBigPict:
      sub = p.MediaGroot;
      break;
    case stMediaSmallPict:
      sub = p.MediaKlein;
      break;
    case stMediaPOS:
      if (p.Media->isTabVisible(p.Media->indexOf(p.MediaKassa)))
        sub = p.MediaKassa;
      break;
    case stDiscount:
      if (p.TabKortingen != nullptr)
        tab = p.TabKortingen;
      break;
    case stFinancial:
      tab = p.TabDivers;
      break;
    case stFeeds:
      tab = p.TabFeeds;
      break;
    case stSearchEngine:
      tab = p.TabZoekmachines;
      break;
    case stLanguageDescr:
      tab = p.TabTalen;
      taalSub = p.TaalBeschrijving;
      break;
    case stLanguageSearchEngine:
      tab = p.TabTalen;
      taalSub = p.TaalZoekmachines;
      break;
    default:
      break;  // the languages' feed page is never shown
  }
  // Muted, because the signal would come only if the tab really changes. The language page is
  // instead shown explicitly below, exactly once, also when it was already in front.
  vullend_ = true;
  p.Tabs->setCurrentWidget(tab);
  if (tab == p.TabMedia)
    p.Media->setCurrentWidget(sub);
  if (taalSub != nullptr)
    p.TaalTabs->setCurrentWidget(taalSub);
  vullend_ = false;
  if (tab == p.TabTalen)
    TaalpaginaTonen(true);
}

// Brings up the page of the current node with its data, pictures, media blocks and texts. Does
// nothing while the window is hidden or a shop's tab is in front; without a node it shows the
// empty page.
void TArtikelgroepen2Dialoog::GroepTonen() {
  if (!isVisible() || WinkelTab())
    return;
  TDataMod_Ord* dm = DataMod_Ord;
  QTreeWidgetItem* node = TreeView_Groepen->currentItem();
  if (node == nullptr || dm == nullptr) {
    PageControl->setCurrentWidget(TabSheet_Niets);
    return;
  }
  // Has to come before the page is switched, because it reads the tabs of the page still in front.
  TabOnthouden();
  const int niveau = GroepNodeNiveau(node);
  const int nummer = GroepNodeNummer(node);
  rNiveauPagina& p = Paginas[niveau];
  try {
    if (niveau == gnGroep) {
      dm->ArtikelGroepen_Table->Locate(QStringLiteral("Artikelgroepnr"), {nummer});
    } else if (niveau == gnCategorie) {
      const TDbResult r =
          Db().Execute(QStringLiteral("SELECT Artikelgroep FROM Categorieen WHERE Categorienr = ?"), {nummer});
      if (!r.rows.empty())
        dm->ArtikelGroepen_Table->Locate(QStringLiteral("Artikelgroepnr"), {r.rows.front()[0]});
      dm->Categorieen_Table->Locate(QStringLiteral("Categorienr"), {nummer});
    } else {
      // The parents' numbers come from the database, so the higher tables end up on the ancestors
      // of the chosen row. For subcategory 7 stored with group 2 and category 5, the three tables
      // go to 2, 5 and 7.
      const TDbResult r = Db().Execute(
          QStringLiteral("SELECT Artikelgroep, Categorie FROM Subcategorieen WHERE Subcategorienr = ?"), {nummer});
      if (!r.rows.empty()) {
        dm->ArtikelGroepen_Table->Locate(QStringLiteral("Artikelgroepnr"), {r.rows.front()[0]});
        dm->Categorieen_Table->Locate(QStringLiteral("Categorienr"), {r.rows.front()[1]});
      }
      dm->Subcategorieen_Table->Locate(QStringLiteral("Subcategorienr"), {nummer});
    }
  } catch (const std::exception&) {
    // A node another workstation removed shows its page empty.
  }
  PageControl->setCurrentWidget(p.page);
  AfbeeldingenLaden();
  // The media blocks number the levels from 1: a group passes 1, a category 2 and a subcategory 3.
  // TaalpaginaTonen() uses the same numbering.
  p.MediaBlokken->SetDataSource(mbktArticlegroups, QString::number(nummer), QString::number(niveau + 1), QString());
  TabHerstellen();
  // With the language tab in front TabHerstellen() has already done this. Otherwise the hidden
  // language page is moved along here, so its table and blocks don't stay on the previous node.
  if (p.Tabs->currentWidget() != p.TabTalen) {
    try {
      TaalpaginaTonen(false);
    } catch (const std::exception&) {
      // The language page shows again on the next choice.
    }
  }
}

// Puts the language table on the row for the current node and the chosen language, making that row
// if there is none, so the bound fields have something to edit. vullen rebuilds the list of
// languages first; otherwise the row selected in it is used as it stands. Without a selected
// language the method stops early.
void TArtikelgroepen2Dialoog::TaalpaginaTonen(bool vullen) {
  const int niveau = Niveau();
  if (niveau < 0)
    return;
  rNiveauPagina& p = Paginas[niveau];
  if (vullen) {
    // Language rows refer to the main row by its number, so a row still being inserted is stored
    // first.
    if (p.tabel != nullptr && p.tabel->State() == dsInsert)
      p.tabel->Post();
    vullend_ = true;
    TaalListBoxTonen(p.TaalLijst, p.TaalGroep);
    vullend_ = false;
  }
  if (p.TaalLijst->currentRow() < 0 || p.taalTabel == nullptr || !p.taalTabel->Active())
    return;
  const QString code = TaalcodeVanListBox(p.TaalLijst);
  const int nummer = Nummer();
  // Texts typed for the previous language are posted before the table moves away from them. If
  // that is refused, the method stops and the table stays on that row.
  if (code.isEmpty() || nummer <= 0 || !PostenAlsBewerkt(p.taalTabel))
    return;
  // The key is the level's number field plus the language, for a category "Categorienr;Taalcode".
  if (!p.taalTabel->Locate(p.taalNummerVeld + QStringLiteral(";Taalcode"), {nummer, code})) {
    p.taalTabel->Insert();
    p.taalTabel->FieldByName(p.taalNummerVeld).SetAsInteger(nummer);
    p.taalTabel->FieldByName(QStringLiteral("Taalcode")).SetAsString(code);
    p.taalTabel->Post();
    // A post that did not succeed must not leave the insert open, or the next choice would begin
    // by trying to post it again.
    if (p.taalTabel->State() != dsBrowse)
      p.taalTabel->Cancel();
  }
  p.TaalMediaBlokken->SetDataSource(mbktArticlegroups, QString::number(nummer), QString::number(niveau + 1), code);
}

// Both labels are cleared before the search, so a node without a picture, or with one that cannot
// be read, shows an empty frame and not the previous node's picture.
void TArtikelgroepen2Dialoog::AfbeeldingenLaden() {
  const int niveau = Niveau();
  if (niveau < 0)
    return;
  rNiveauPagina& p = Paginas[niveau];
  const QString map = GeefMapPicturesGroups();
  for (const bool groot : {true, false}) {
    QLabel* beeld = groot ? p.GroteAfbeelding : p.KleineAfbeelding;
    beeld->clear();
    const QString bestand = AfbeeldingZoeken(map, AfbeeldingsNaam(static_cast<tGroepNiveau>(niveau), groot, Nummer()));
    QImage inhoud;
    // Fitted into 320 by 240 with its proportions kept: 800 by 400 becomes 320 by 160, and a
    // picture of 160 by 120 is enlarged to fill the space.
    if (!bestand.isEmpty() && LoadPictureSafe(bestand, inhoud, false) && !inhoud.isNull())
      beeld->setPixmap(
          QPixmap::fromImage(inhoud.scaled(QSize(320, 240), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
  }
}

void TArtikelgroepen2Dialoog::AfbeeldingKiezen(bool groot) {
  const int niveau = Niveau();
  if (niveau < 0)
    return;
  TBROpenDialog kiezen(QString(), ocdtPictureDefault, windowTitle(), false);
  if (!kiezen.Execute(false))
    return;
  // The chosen name may still hold a folder macro, so it is expanded before the test whether the
  // file exists.
  const QString bron = ExpandCompanyFolderMacro(kiezen.fFileName);
  if (!QFileInfo(bron).isFile())
    return;
  TBusyCursor busy;
  // Written first, the other files of the name removed after (see
  // AfbeeldingOpslaan): a picture that cannot be read keeps the old one.
  AfbeeldingOpslaan(bron, GeefMapPicturesGroups(), AfbeeldingsNaam(static_cast<tGroepNiveau>(niveau), groot, Nummer()),
                    AfbeeldingsMaat(groot));
  // Read back from the folder and not taken from bron, so the page shows what is really stored,
  // also when the new picture was not accepted.
  AfbeeldingenLaden();
}

// Level, size and number make up the picture's name, the same way as in AfbeeldingKiezen() and
// AfbeeldingenLaden(); the three must keep using the same combination to find each other's files.
void TArtikelgroepen2Dialoog::AfbeeldingVerwijderen(bool groot) {
  const int niveau = Niveau();
  if (niveau < 0 || DataMod_Ord == nullptr)
    return;
  rNiveauPagina& p = Paginas[niveau];
  DataMod_Ord->VerwijderAfbeelding(GeefMapPicturesGroups(),
                                   AfbeeldingsNaam(static_cast<tGroepNiveau>(niveau), groot, Nummer()),
                                   groot ? p.GroteAfbeelding : p.KleineAfbeelding);
}

// Reports a failure itself and then returns normally, so the callers go on to refill the tree
// whatever the outcome. The free function of the same name does the work, hence the prefix at the
// call.
void TArtikelgroepen2Dialoog::VolgordeHernummeren() {
  if (DataMod_Ord == nullptr)
    return;
  try {
    // Receives the node that stood in the way. If no name is found for it, the message shows its
    // number.
    rGroepNode vast;
    if (!brevanto::VolgordeHernummeren(Db(), &vast)) {
      // A group held in edit elsewhere: nothing was renumbered, the next
      // command that renumbers tries again.
      const QString naam = GroepNodeNaam(Db(), vast);
      ShowMessageDialog(windowTitle(), kInGebruik, naam.isEmpty() ? QString::number(vast.nummer) : naam, QString(),
                        kMsgWaarschuwing, kInGebruikUitleg);
    }
  } catch (const std::exception& e) {
    // Nothing was renumbered (one transaction); the tree shows the order
    // as it stands.
    ShowMessageDialog(windowTitle(), -1, QString(), QString(), kMsgWaarschuwing, -1, QString::fromUtf8(e.what()));
  }
}

// Stops at the first refusal. What was posted before that stays posted and the rest stays in edit,
// so on false a caller must leave the tables where they are and break off.
bool TArtikelgroepen2Dialoog::PendingPosten() {
  for (int n = 2; n >= 0; --n) {
    if (!PostenAlsBewerkt(Paginas[n].taalTabel) || !PostenAlsBewerkt(Paginas[n].tabel))
      return false;
  }
  return true;
}

// Adds a sibling of the current node, not a child: with category 5 current, the new row is a
// category in the same group as 5. Without a node it adds a group. NieuweSubgroep() handles the
// children.
void TArtikelgroepen2Dialoog::Nieuw() {
  TDataMod_Ord* dm = DataMod_Ord;
  if (dm == nullptr || WinkelTab())
    return;
  // The name dialog answers through NieuweGroepAkkoord and NieuweGroepNaam. Clearing the flag
  // first keeps a yes from an earlier run from counting when the user now cancels.
  NieuweGroepAkkoord = false;
  RunDialog(
      FormSlot(NieuwArtikelgroepDialoog),
      [](QWidget* owner) -> QDialog* { return new TNieuwArtikelgroepDialoog(owner); }, true, 0);
  if (!NieuweGroepAkkoord || !PendingPosten())
    return;
  const int niveau = std::max(Niveau(), 0);
  const int gekozen = Niveau() < 0 ? 0 : Nummer();
  int nieuw = -1;
  TMBTable* t = niveau == gnGroep       ? dm->ArtikelgroepenNG_Table
                : niveau == gnCategorie ? dm->CategorieenNG_Table
                                        : dm->SubcategorieenNG_Table;
  try {
    // gekozen is the node beside which the new one is to come; 0 means there is none.
    const int v = VolgordeVoorNieuweNode(Db(), static_cast<tGroepNiveau>(niveau), gekozen);
    OpenAlsDicht(t);
    TDbResult ouders;
    // The tree node holds only its own number here, so the parents to copy are read from the
    // sibling's row. A group has no parent and needs no query.
    if (niveau == gnCategorie)
      ouders = Db().Execute(QStringLiteral("SELECT Artikelgroep FROM Categorieen WHERE Categorienr = ?"), {gekozen});
    else if (niveau == gnSubcategorie)
      ouders = Db().Execute(
          QStringLiteral("SELECT Artikelgroep, Categorie FROM Subcategorieen WHERE Subcategorienr = ?"), {gekozen});
    t->Append();
    t->FieldByName(QStringLiteral("Volgorde")).SetAsInteger(v);
    if (niveau == gnGroep) {
      SetFieldTextTruncated(t->FieldByName(QStringLiteral("Omschrijving")), NieuweGroepNaam);
    } else if (!ouders.rows.empty()) {
      t->FieldByName(QStringLiteral("Artikelgroep")).SetValue(ouders.rows.front()[0]);
      if (niveau == gnCategorie) {
        SetFieldTextTruncated(t->FieldByName(QStringLiteral("Categorie")), NieuweGroepNaam);
      } else {
        t->FieldByName(QStringLiteral("Categorie")).SetValue(ouders.rows.front()[1]);
        SetFieldTextTruncated(t->FieldByName(QStringLiteral("Omschrijving")), NieuweGroepNaam);
      }
    }
    t->Post();  // a name the level's key refuses is reported here
    // Post() may return with the table still in edit. That counts as refused: the row is dropped
    // and nieuw stays -1, so nothing is selected at the end.
    if (t->State() != dsBrowse) {
      t->Cancel();
    } else {
      nieuw = t->FieldByName(Paginas[niveau].nummerVeld).AsInteger();
    }
  } catch (const EAbort&) {
    // Refused by the level's key, which has said so (30729).
    if (InBewerking(t))
      t->Cancel();
  } catch (const std::exception& e) {
    if (InBewerking(t))
      t->Cancel();
    ShowMessageDialog(windowTitle(), -1, QString(), QString(), kMsgWaarschuwing, -1, QString::fromUtf8(e.what()));
  }
  VolgordeHernummeren();
  TreeVullen();
  if (nieuw > 0)
    KnoopSelecteren(nieuw, niveau);
}

// Adds a child one level below the current node: under group 3 a category, under category 5 a
// subcategory. A subcategory has no level below it, so there the command does nothing.
void TArtikelgroepen2Dialoog::NieuweSubgroep() {
  TDataMod_Ord* dm = DataMod_Ord;
  const int niveau = Niveau();
  if (dm == nullptr || WinkelTab() || (niveau != gnGroep && niveau != gnCategorie))
    return;
  const int ouder = Nummer();
  NieuweGroepAkkoord = false;
  RunDialog(
      FormSlot(NieuwArtikelgroepDialoog),
      [](QWidget* owner) -> QDialog* { return new TNieuwArtikelgroepDialoog(owner); }, true, 0);
  if (!NieuweGroepAkkoord || !PendingPosten())
    return;
  TMBTable* t = niveau == gnGroep ? dm->CategorieenNG_Table : dm->SubcategorieenNG_Table;
  int nieuw = -1;
  try {
    OpenAlsDicht(t);
    // Under a group, the group's own number is enough. A subcategory stores both its category and
    // its group, so under category 5 the group is looked up in the row of 5.
    TDbValue groep(ouder);
    if (niveau == gnCategorie) {
      const TDbResult r =
          Db().Execute(QStringLiteral("SELECT Artikelgroep FROM Categorieen WHERE Categorienr = ?"), {ouder});
      // The category was removed in the meantime, so there is no parent to attach to. Returning
      // before Append() leaves no insert open.
      if (r.rows.empty())
        return;
      groep = r.rows.front()[0];
    }
    t->Append();
    t->FieldByName(QStringLiteral("Artikelgroep")).SetValue(groep);
    // Last among its siblings until the renumbering below.
    t->FieldByName(QStringLiteral("Volgorde")).SetAsInteger(1000000);
    if (niveau == gnGroep) {
      SetFieldTextTruncated(t->FieldByName(QStringLiteral("Categorie")), NieuweGroepNaam);
    } else {
      t->FieldByName(QStringLiteral("Categorie")).SetAsInteger(ouder);
      SetFieldTextTruncated(t->FieldByName(QStringLiteral("Omschrijving")), NieuweGroepNaam);
    }
    t->Post();
    if (t->State() != dsBrowse)
      t->Cancel();
    else
      nieuw = t->FieldByName(Paginas[niveau + 1].nummerVeld).AsInteger();
  } catch (const EAbort&) {
    if (InBewerking(t))
      t->Cancel();
  } catch (const std::exception& e) {
    if (InBewerking(t))
      t->Cancel();
    ShowMessageDialog(windowTitle(), -1, QString(), QString(), kMsgWaarschuwing, -1, QString::fromUtf8(e.what()));
  }
  VolgordeHernummeren();
  TreeVullen();
  if (nieuw > 0)
    KnoopSelecteren(nieuw, niveau + 1);
}

// Deletes the row of the current node and rebuilds the tree only if the row is really gone. An
// edit in progress is cancelled rather than posted.
void TArtikelgroepen2Dialoog::Verwijderen() {
  const int niveau = Niveau();
  if (niveau < 0)
    return;
  rNiveauPagina& p = Paginas[niveau];
  const int nummer = Nummer();
  // Delete() removes the row the table stands on, which need not be the node's: GroepTonen() may
  // have failed to find a row that was removed elsewhere. Comparing the numbers prevents another
  // row from being deleted instead.
  if (p.tabel == nullptr || !p.tabel->Active() || p.tabel->IsEmpty() ||
      p.tabel->FieldByName(p.nummerVeld).AsInteger() != nummer)
    return;
  if (InBewerking(p.tabel))
    p.tabel->Cancel();
  try {
    p.tabel->Delete();  // the data module's reference check asks and may refuse
  } catch (const EAbort&) {
    return;  // refused or cancelled, as the check has said
  } catch (const std::exception& e) {
    ShowMessageDialog(windowTitle(), -1, QString(), QString(), kMsgWaarschuwing, -1, QString::fromUtf8(e.what()));
    return;
  }
  // A return from Delete() alone is not taken as proof, so the database is asked. Table and column
  // names cannot be bound as parameters; they come from fixed strings in this class, while the
  // number is bound.
  const bool weg = Db().Execute(QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ?")
                                    .arg(niveau == gnGroep       ? QStringLiteral("Artikelgroepen")
                                         : niveau == gnCategorie ? QStringLiteral("Categorieen")
                                                                 : QStringLiteral("Subcategorieen"),
                                         p.nummerVeld),
                                {nummer})
                       .rows.empty();
  if (!weg)
    return;
  VolgordeHernummeren();
  TreeVullen();
  // The deleted node cannot be selected again, so the first group becomes current. If the tree is
  // now empty, GroepTonen() shows the empty page.
  TreeView_Groepen->expandAll();
  if (TreeView_Groepen->topLevelItemCount() > 0)
    TreeView_Groepen->setCurrentItem(TreeView_Groepen->topLevelItem(0));
  GroepTonen();
  CommandosBijwerken();
}

// Takes back only the unposted edit of the current level's main row. Language texts and changes
// already posted are not touched.
void TArtikelgroepen2Dialoog::OngedaanMaken() {
  const int niveau = Niveau();
  if (niveau < 0)
    return;
  rNiveauPagina& p = Paginas[niveau];
  if (InBewerking(p.tabel)) {
    // Cancel() drops the typed values, and the bound field then shows the stored name.
    // NaamVolgen() had changed the node's caption during typing, so the caption is set back from
    // that field.
    p.tabel->Cancel();
    if (QTreeWidgetItem* node = TreeView_Groepen->currentItem())
      node->setText(0, p.Omschrijving->text());
  }
  CommandosBijwerken();
}

// Moves the current node one place among its siblings, with richting -1 for up and +1 for down.
// Pending edits are posted first, and the node never changes parent.
void TArtikelgroepen2Dialoog::Verplaatsen(int richting) {
  QTreeWidgetItem* node = TreeView_Groepen->currentItem();
  if (node == nullptr || WinkelTab() || !PendingPosten())
    return;
  QTreeWidgetItem* ouder = node->parent();
  const int plaats = ouder ? ouder->indexOfChild(node) : TreeView_Groepen->indexOfTopLevelItem(node);
  // At either end there is no neighbour to swap with, and the range test below returns before
  // anything is written.
  const int doel = plaats + richting;
  const int aantal = ouder ? ouder->childCount() : TreeView_Groepen->topLevelItemCount();
  if (doel < 0 || doel >= aantal)
    return;
  QTreeWidgetItem* buur = ouder ? ouder->child(doel) : TreeView_Groepen->topLevelItem(doel);
  const int niveau = GroepNodeNiveau(node);
  const int a = GroepNodeNummer(node);
  const int b = GroepNodeNummer(buur);
  // Only these fixed names and the field name set in the constructor go into the SQL text; the
  // numbers are bound as parameters.
  const QString tabel = niveau == gnGroep       ? QStringLiteral("Artikelgroepen")
                        : niveau == gnCategorie ? QStringLiteral("Categorieen")
                                                : QStringLiteral("Subcategorieen");
  const QString veld = Paginas[niveau].nummerVeld;
  try {
    // The two swap places: A takes the neighbour's order C, the neighbour
    // C + 1 (moving up) or C - 1 (moving down); the parent stays.
    TDbTransaction transactie(Db());
    // Both rows taken without waiting: one held in edit elsewhere is
    // reported at once, nothing moved.
    if (!Db().LockRowsNowaitClause().isEmpty())
      Db().Execute(
          QStringLiteral("SELECT %2 FROM %1 WHERE %2 IN (?, ?)").arg(tabel, veld) + Db().LockRowsNowaitClause(),
          {a, b});
    // With the neighbour on 4 and the node on 5, moving up gives the node 4 and the neighbour 5.
    // With the node on 4 and the neighbour on 5, moving down gives 5 and 4. A null order counts as
    // 0.
    const qint64 c =
        Db().Execute(QStringLiteral("SELECT COALESCE(Volgorde, 0) FROM %1 WHERE %2 = ?").arg(tabel, veld), {b})
            .Scalar()
            .ToInt64();
    Db().Execute(QStringLiteral("UPDATE %1 SET Volgorde = ? WHERE %2 = ?").arg(tabel, veld), {c, a});
    Db().Execute(QStringLiteral("UPDATE %1 SET Volgorde = ? WHERE %2 = ?").arg(tabel, veld),
                 {richting < 0 ? c + 1 : c - 1, b});
    // Makes both updates final together. An exception before this point leaves the block without a
    // commit and goes to the handlers below.
    transactie.Commit();
  } catch (const EDatabaseError& e) {
    // A lock held elsewhere gets the message with the node's name; other database errors show
    // their own text. In both cases the method returns before the refill, and the tree keeps the
    // order it had.
    if (e.ErrorCode() == dbeLocked)
      ShowMessageDialog(windowTitle(), kInGebruik, node->text(0), QString(), kMsgWaarschuwing, kInGebruikUitleg);
    else
      ShowMessageDialog(windowTitle(), -1, QString(), QString(), kMsgWaarschuwing, -1, e.Message());
    return;
  } catch (const std::exception& e) {
    ShowMessageDialog(windowTitle(), -1, QString(), QString(), kMsgWaarschuwing, -1, QString::fromUtf8(e.what()));
    return;
  }
  // The swap went through SQL, past the data set, so the page's table has to be refreshed to see
  // the new order. TreeVullen() does the same for the tables behind the tree.
  if (Paginas[niveau].tabel != nullptr && Paginas[niveau].tabel->Active())
    Paginas[niveau].tabel->Refresh();
  VolgordeHernummeren();
  TreeVullen();
  // Selected again by number: the refill builds new nodes, so the pointers node and buur must not
  // be used any more.
  KnoopSelecteren(a, niveau);
}

// Stores the ticks on screen for the shop of vorigeWinkelTab_, not of the tab bar's current index,
// which during a tab change already points to the new tab. Does nothing if no tick was clicked or
// if the tab being left is the first one, which has no ticks.
void TArtikelgroepen2Dialoog::WinkelGroepenOpslaan() {
  if (!MultiShop_GroepSelectieChanged || MultiShop == nullptr || vorigeWinkelTab_ <= 0)
    return;
  QList<int> gemarkeerd;
  // The iterator visits the whole tree. In a shop's tab clicks mark groups only, so the numbers
  // collected are group numbers.
  for (QTreeWidgetItemIterator it(TreeView_Groepen); *it; ++it)
    if (GroepNodeGemarkeerd(*it))
      gemarkeerd << GroepNodeNummer(*it);
  const QStringList* nummers = MultiShop->ShopNrList();
  // The tab's index also serves as the index in the list of shop numbers, so tabs and list must
  // have the same order. An index beyond the list is skipped.
  if (nummers != nullptr && vorigeWinkelTab_ < nummers->size())
    SetEOrders_SelectedGroups(WinkelGroepenTekst(gemarkeerd), nummers->at(vorigeWinkelTab_));
  MultiShop_GroepSelectieChanged = false;
}

// Switches between the editing view and a shop's tick list after a tab change, keeping the same
// group in focus. The caller must already have saved the old ticks, since the refill replaces
// them.
void TArtikelgroepen2Dialoog::WinkelGroepenTonen() {
  QTreeWidgetItem* node = TreeView_Groepen->currentItem();
  int groep = -1;
  // Climbs to the top-level ancestor: from a subcategory through its category to the group. The
  // shop's tree holds groups only, so that is the level at which the selection can be carried
  // over. It must be read before the refill; -1 means there was no node.
  for (QTreeWidgetItem* n = node; n != nullptr; n = n->parent())
    if (n->parent() == nullptr)
      groep = GroepNodeNummer(n);
  const bool winkel = WinkelTab();
  PageControl->setVisible(!winkel);
  TreeVullen();
  TreeView_Groepen->collapseAll();
  if (groep >= 0)
    GroepNodeFocussen(TreeView_Groepen, groep, 0);
  if (!winkel)
    GroepTonen();
  CommandosBijwerken();
}

void TArtikelgroepen2Dialoog::keyPressEvent(QKeyEvent* event) {
  // Enter in the tree or an editor stores nothing and never closes.
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
    return;
  QDialog::keyPressEvent(event);
}

// Sluiten, Escape and the window's close button all come here through QDialog::reject(). Returning
// without calling QDialog::done() is what keeps the window open.
void TArtikelgroepen2Dialoog::done(int r) {
  // Subcategories, categories, groups, each with its language rows first; a
  // refused post keeps the window open.
  if (!PendingPosten())
    return;
  // The ticks on screen belong to the tab in front, so that index is fixed before they are saved.
  vorigeWinkelTab_ = TabControl_Shops->currentIndex();
  WinkelGroepenOpslaan();
  QTreeWidgetItem* node = TreeView_Groepen->currentItem();
  TDataMod_Ord* dm = DataMod_Ord;
  if (node != nullptr && dm != nullptr) {
    // The other windows have trees of their own with other node objects, so the choice is passed
    // on as level and number.
    const int niveau = GroepNodeNiveau(node);
    const int nummer = GroepNodeNummer(node);
    brevanto::GroepenTreeVullen();
    if (Hoofdscherm != nullptr && Hoofdscherm->TreeView_Artikelen != nullptr) {
      GroepNodeFocussen(Hoofdscherm->TreeView_Artikelen, nummer, niveau);
    }
    TArtikelenDialoog_GroepNodeSelecteren();
  }
  if (CentralModule != nullptr) {
    // Both flags are set at each close that gets this far, whether or not anything was changed.
    CentralModule->ArtikelgroepStructuurOpnieuwAanmaken_ArtikelenVenster = true;
    CentralModule->ArtikelgroepStructuurOpnieuwAanmaken_InkomendegoederenRegistrerenVenster = true;
  }
  for (rNiveauPagina& p : Paginas) {
    // Left until nothing can stop the closing any more: a window that stays open after a refused
    // post still needs its blocks.
    p.MediaBlokken->UnsetAll();
    p.TaalMediaBlokken->UnsetAll();
  }
  QDialog::done(r);
}

}  // namespace brevanto
