#include "shell/settings/D_InstellingenDialoog.h"

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QShowEvent>
#include <QSplitter>
#include <QTreeWidgetItemIterator>

#include <algorithm>
#include <QStackedWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <optional>
#include <stdexcept>

#include "data/administrations/U_Mappen.h"
#include "data/administrations/U_Modules.h"
#include "data/datamodule/U_DataMod_Ord.h"
#include "data/settings/U_Instellingen.h"
#include "foundation/U_BusyCursor.h"
#include "foundation/U_Constanten.h"
#include "foundation/U_FormRunner.h"
#include "foundation/U_Internationaliseer.h"
#include "platform/db/U_DbConnection.h"
#include "relations/U_DataMod_Print.h"
#include "shell/services/U_CentralModule.h"
#include "shell/services/U_Notifications.h"
#include "shell/settings/U_InstellingenKassa.h"
#include "shell/startup/U_ApplicationEvents.h"
#include "shopconfig/U_MultiShop.h"
#include "shopconfig/U_WinkelVensters.h"
#include "till/U_KassaSchermen.h"

namespace brevanto {

TInstellingenDialoog* InstellingenDialoog = nullptr;

namespace {

// The codes whose visit makes accepting end with the notice that the shop
// must be published again.
bool IsWebPagina(int code) {
  switch (code) {
    case 900:
    case 903:
    case 905:
    case 910:
    case 920:
    case 940:
    case 945:
      return true;
    default:
      return false;
  }
}

constexpr int kCodeRol = Qt::UserRole + 1;
// A node the employee may not open: it stays selectable (its header shows
// over the empty page), greyed like a disabled item.
constexpr int kUitRol = Qt::UserRole + 2;

}  // namespace

const QList<rInstellingenNode>& InstellingenNodes() {
  // The page of printer control through a local print service ("Cloud",
  // 610) is not part of this program.
  static const QList<rInstellingenNode> nodes{
      {"Algemeen", 600, 0},
      {"Administratief", 620, 600},
      {"Afbeeldingen", 630, 600},
      {"Overzichten", 640, 600},
      {"Artikelen", 300, 0},
      {"Labels afdrukken", 200, 0},
      {"Verkopen", 500, 0},
      {"Invoer van gegevens", 510, 500},
      {"Uitvoer van gegevens", 520, 500},
      {"Prijsofferte", 521, 520},
      {"Orderbevestiging", 522, 520},
      {"Picklijst", 523, 520},
      {"Afleveringsbon", 524, 520},
      {"Factuur", 525, 520},
      {"Kopie factuur", 526, 520},
      {"Factuur herinnering", 527, 520},
      {"Multi-shops", 528, 520},
      {"Parcels", 529, 520},
      {"Automatische acties", 550, 500},
      {"Inkopen", 400, 0},
      {"Invoer van gegevens", 410, 400},
      {"Uitvoer van gegevens", 420, 400},
      {"Prijsofferte", 421, 420},
      {"Orderbevestiging", 423, 420},
      {"Lijst van bestelling", 422, 420},
      {"Kassa", 800, 0},
      {"Algemeen", 820, 800},
      {"Apparatuur", 810, 800},
      {"Webwinkel", 900, 0},
      {"Template, vormgeving & inrichting", 903, 900},
      {"Template variabelen", 904, 903},
      {"Artikelen, prijzen & bestellen", 905, 900},
      {"Zoekmogelijkheden", 940, 900},
      {"Klanten login & bestelproces", 920, 900},
      {"Mail", 910, 900},
      {"SEO, statistieken & Htaccess", 945, 900},
      {"WooCommerce", 950, 900},
      {"API, Apps & onderdelen", 1000, 0},
      {"Boekhouding", 1010, 1000},
      {"Beheer & onderhoud", 700, 0},
  };
  return nodes;
}

TInstellingenDialoog::TInstellingenDialoog(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("InstellingenDialoog"));
  setWindowTitle(QStringLiteral("Instellingen"));
  // Fits a 1024x768 screen with its frame; the pages' long sentences wrap.
  setMinimumSize(1000, 640);

  TreeView1 = new QTreeWidget(this);
  TreeView1->setObjectName(QStringLiteral("TreeView1"));
  TreeView1->setHeaderHidden(true);
  TreeView1->setMinimumWidth(250);
  Label_Kop = new QLabel(this);
  Label_Kop->setObjectName(QStringLiteral("_Label_Kop"));
  QFont kop = Label_Kop->font();
  kop.setPointSize(kop.pointSize() + 4);
  kop.setBold(true);
  Label_Kop->setFont(kop);

  // The pages are chosen only through the tree: a stack without tabs.
  PageControl1 = new QStackedWidget(this);
  PageControl1->setObjectName(QStringLiteral("PageControl1"));
  TabSheet_Leeg = new QWidget(PageControl1);
  TabSheet_Leeg->setObjectName(QStringLiteral("TabSheet_Leeg"));
  PageControl1->addWidget(TabSheet_Leeg);

  for (auto maak :
       {MaakInstellingenAlgemeen, MaakInstellingenBeheer, MaakInstellingenVerkoopInkoop, MaakInstellingenDocumenten,
        MaakInstellingenAutoActies, MaakInstellingenKassa, MaakInstellingenWebwinkel, MaakInstellingenTemplateVars,
        MaakInstellingenWebArtikelen, MaakInstellingenWebBestellen, MaakInstellingenApi, MaakInstellingenApiImport}) {
    paginas_.push_back(maak(*this));
    for (QWidget* pagina : paginas_.back()->Paginas())
      PageControl1->addWidget(pagina);
  }
  // A group that adds groups to another group's page: its part goes below
  // what the page already holds.
  for (auto& groep : paginas_) {
    for (auto it = groep->Uitbreidingen().cbegin(); it != groep->Uitbreidingen().cend(); ++it) {
      QWidget* pagina = nullptr;
      for (auto& eigenaar : paginas_)
        if ((pagina = eigenaar->Paginas().value(it.key())) != nullptr)
          break;
      auto* scroll = qobject_cast<QScrollArea*>(pagina);
      if (scroll == nullptr || scroll->widget() == nullptr || scroll->widget()->layout() == nullptr)
        throw std::logic_error("a settings page extends a page that no group makes");
      scroll->widget()->layout()->addWidget(it.value());
    }
  }

  Button_Accepteren = new QPushButton(QStringLiteral("A&ccepteren"), this);
  Button_Accepteren->setObjectName(QStringLiteral("Button_Accepteren"));
  Button_Annuleren = new QPushButton(QStringLiteral("A&nnuleren"), this);
  Button_Annuleren->setObjectName(QStringLiteral("Button_Annuleren"));
  // Enter in an edit, a memo or a grid never accepts the whole window.
  for (QPushButton* knop : {Button_Accepteren, Button_Annuleren}) {
    knop->setAutoDefault(false);
    knop->setDefault(false);
  }
  connect(Button_Accepteren, &QPushButton::clicked, this, &TInstellingenDialoog::Button_AccepterenClick);
  connect(Button_Annuleren, &QPushButton::clicked, this, &QDialog::reject);

  auto* rechts = new QWidget(this);
  auto* rechtsKolom = new QVBoxLayout(rechts);
  rechtsKolom->setContentsMargins(0, 0, 0, 0);
  rechtsKolom->addWidget(Label_Kop);
  rechtsKolom->addWidget(PageControl1, 1);
  auto* splitter = new QSplitter(Qt::Horizontal, this);
  splitter->addWidget(TreeView1);
  splitter->addWidget(rechts);
  splitter->setStretchFactor(0, 0);
  splitter->setStretchFactor(1, 1);
  // The tree keeps its own width; what the window has more goes to the page.
  splitter->setSizes({TreeView1->minimumWidth(), 10000});
  splitter->setChildrenCollapsible(false);

  auto* knoppen = new QHBoxLayout;
  knoppen->addStretch(1);
  knoppen->addWidget(Button_Accepteren);
  knoppen->addWidget(Button_Annuleren);
  auto* kolom = new QVBoxLayout(this);
  kolom->addWidget(splitter, 1);
  kolom->addLayout(knoppen);

  BoomOpbouwen();
  // The tree as wide as its longest caption needs, within bounds, so the
  // page keeps its room on a small screen.
  int langste = 0;
  for (QTreeWidgetItemIterator it(TreeView1); *it; ++it) {
    int diepte = 1;
    for (QTreeWidgetItem* ouder = (*it)->parent(); ouder; ouder = ouder->parent())
      ++diepte;
    langste = std::max(langste, TreeView1->fontMetrics().horizontalAdvance((*it)->text(0)) +
                                    diepte * TreeView1->indentation());
  }
  TreeView1->setMinimumWidth(std::clamp(langste + 2 * TreeView1->frameWidth() + 12, 250, 300));
  splitter->setSizes({TreeView1->minimumWidth(), 10000});
  connect(TreeView1, &QTreeWidget::itemClicked, this, [this] { TreeView1Click(); });
  connect(TreeView1, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* nu) {
    if (nu && isVisible())
      TreeView1Click();
  });
  setTabOrder(TreeView1, PageControl1);
  setTabOrder(PageControl1, Button_Accepteren);
  setTabOrder(Button_Accepteren, Button_Annuleren);
}

TInstellingenDialoog::~TInstellingenDialoog() {
  if (InstellingenDialoog == this)
    InstellingenDialoog = nullptr;
}

void TInstellingenDialoog::BoomOpbouwen() {
  TreeView1->clear();
  QHash<int, QTreeWidgetItem*> perCode;
  for (const rInstellingenNode& n : InstellingenNodes()) {
    QTreeWidgetItem* item = n.ouder == 0 ? new QTreeWidgetItem(TreeView1) : new QTreeWidgetItem(perCode.value(n.ouder));
    item->setText(0, QString::fromUtf8(n.tekst));
    item->setData(0, kCodeRol, n.code);
    perCode.insert(n.code, item);
  }
}

bool TInstellingenDialoog::NodeIngeschakeld(int code) const {
  const QTreeWidgetItem* node = Node(code);
  return node != nullptr && !node->data(0, kUitRol).toBool();
}

int TInstellingenDialoog::GekozenCode() const {
  const QTreeWidgetItem* node = TreeView1->currentItem();
  return node ? node->data(0, kCodeRol).toInt() : 0;
}

QTreeWidgetItem* TInstellingenDialoog::Node(int code) const {
  for (QTreeWidgetItemIterator it(TreeView1); *it; ++it)
    if ((*it)->data(0, kCodeRol).toInt() == code)
      return *it;
  return nullptr;
}

void TInstellingenDialoog::NodeKiezen(int code) {
  if (QTreeWidgetItem* node = Node(code)) {
    const QSignalBlocker stil(TreeView1);
    TreeView1->setCurrentItem(node);
  }
  TreeView1Click();
}

void TInstellingenDialoog::PaginaVerlaten() {
  if (actieveCode_ == 0)
    return;
  for (auto& groep : paginas_)
    if (groep->HeeftPagina(actieveCode_))
      groep->PaginaVerlaten(actieveCode_);
  actieveCode_ = 0;
}

void TInstellingenDialoog::TreeView1Click() {
  QTreeWidgetItem* node = TreeView1->currentItem();
  if (node == nullptr)
    return;
  const int code = node->data(0, kCodeRol).toInt();
  PaginaVerlaten();
  Label_Kop->setText(node->text(0));
  PageControl1->setCurrentWidget(TabSheet_Leeg);
  // A disabled node never shows its page (its settings are still loaded
  // and saved unchanged).
  if (!node->data(0, kUitRol).toBool()) {
    for (auto& groep : paginas_) {
      if (QWidget* pagina = groep->Paginas().value(code)) {
        if (auto* scroll = qobject_cast<QScrollArea*>(pagina))
          scroll->verticalScrollBar()->setValue(0);
        PageControl1->setCurrentWidget(pagina);
        actieveCode_ = code;
        break;
      }
    }
    if (actieveCode_ == code)
      for (auto& groep : paginas_)
        if (groep->HeeftPagina(code))
          groep->PaginaTonen(code);
  }
  if (IsWebPagina(code))
    WebPagesVisited = true;
}

bool TInstellingenDialoog::SamenstellingAan() const {
  const auto* box = findChild<QCheckBox*>(QStringLiteral("CheckBox_EOrders_CompPartialDelivery"));
  return box != nullptr && !box->isHidden() && box->isChecked();
}

void TInstellingenDialoog::ZichtbaarheidToepassen() {
  // Maintenance is for administrators; others see its header over the empty
  // page.
  if (QTreeWidgetItem* beheer = Node(700)) {
    const bool aan = brModulesEnRechten().ur_Administrator();
    beheer->setData(0, kUitRol, !aan);
    beheer->setForeground(0, palette().brush(aan ? QPalette::Active : QPalette::Disabled, QPalette::Text));
  }
}

void TInstellingenDialoog::showEvent(QShowEvent* event) {
  if (!event->spontaneous() && !voorbereid_)
    FormShow();
  QDialog::showEvent(event);
}

void TInstellingenDialoog::FormShow() {
  TBusyCursor bezig;
  voorbereid_ = true;
  if (MultiShop)
    MultiShop->CreateShopLists();
  WebPagesVisited = false;
  TemplateVarsLoaded = false;
  // Per-shop settings are those of the shop chosen in the content wizard
  // while it is open, else the base administration's.
  if (WizardCatalogusDialoog != nullptr && !WizardCatalogus_GekozenShopNummer.isEmpty()) {
    multishopSuffix_ = WizardCatalogus_GekozenShopNummer;
    shopNaam_ = WizardCatalogus_GekozenShopNaam;
  } else {
    multishopSuffix_.clear();
    shopNaam_ = WoordSnelVertalen(QStringLiteral("Basisadministratie"));
  }
  setWindowTitle(WoordSnelVertalen(QStringLiteral("Instellingen")) + QStringLiteral(" - ") + shopNaam_);
  ZichtbaarheidToepassen();
  printers_ = GetPrinterList();
  for (auto& groep : paginas_)
    groep->DialoogTonen();
  if (DataMod_Ord)
    DataMod_Ord->BestandenSluiten(false);
  InstellingenLaden(false);

  TreeView1->expandAll();
  int code = InstellingenNodes().first().code;
  if (OpstartType == totWebwinkelEngine)
    code = 900;
  else if (OpstartType == totImageSizes)
    code = 630;
  OpstartType = totNone;
  actieveCode_ = 0;
  NodeKiezen(code);
  TreeView1->setFocus(Qt::OtherFocusReason);
}

void TInstellingenDialoog::InstellingenLaden(bool Opstart) {
  loading_ = true;
  struct rKlaar {
    bool& vlag;
    ~rKlaar() { vlag = false; }
  } klaar{loading_};
  MapCacheUitzetten();
  InstellingenTabellenVerversen();
  if (Opstart)
    return;
  for (auto& groep : paginas_)
    groep->Laden();
  if (CentralModule)
    CentralModule->ModuleEnRechtenZetten();
}

void TInstellingenDialoog::InstellingenOpslaan() {
  InstellingenTabellenBewaren();
  for (auto& groep : paginas_)
    groep->NaOpslaan();
}

bool TInstellingenDialoog::InstellingenToepassen() {
  TBusyCursor bezig;
  try {
    // All pages or none: a write that fails half-way would leave some
    // pages stored and others not. A record of a page in edit on a server
    // holds its lock in a transaction of the layer's, which the accept joins
    // rather than letting each write end it on its own.
    std::optional<TDbTransaction> transactie;
    if (DataMod_Ord && DataMod_Ord->EDBDatabase.Connected() &&
        !DataMod_Ord->EDBDatabase.Connection().InCallerTransaction())
      transactie.emplace(DataMod_Ord->EDBDatabase.Connection());
    for (auto& groep : paginas_)
      groep->Opslaan();
    InstellingenTabellenBewaren();
    if (transactie)
      transactie->Commit();
  } catch (...) {
    const std::exception_ptr fout = std::current_exception();
    // The transaction rolled back; what the store cached of it goes too.
    InstellingenCacheWissen();
    InstellingenTabellenVerversen();
    // A setter that also told the data module has to tell it the stored
    // value again.
    if (InstellingenKoppelingen().BedragenExBTWZetten)
      InstellingenKoppelingen().BedragenExBTWZetten(GetCommon_Money_ExTax());
    ApplicationException(fout);
    return false;
  }
  for (auto& groep : paginas_)
    groep->NaOpslaan();
  GetWShop_Engine_Tarvelle(/*opnieuwLezen=*/true);
  if (WebPagesVisited)
    BRWindowsNotification(wnkWarning, 31102, 31103, QString(), QString(), -1, false);
  return true;
}

void TInstellingenDialoog::Button_AccepterenClick() {
  if (InstellingenToepassen())
    accept();
}

void TInstellingenDialoog::done(int result) {
  // Closing is not leaving a page through the tree: what a page posts when
  // it is left was written by accepting already, or is dropped by its
  // group's DialoogSluiten when the window is cancelled.
  actieveCode_ = 0;
  QDialog::done(result);
  FormClose();
}

void TInstellingenDialoog::FormClose() {
  voorbereid_ = false;
  {
    TBusyCursor bezig;
    InstellingenCacheWissen();
    for (auto& groep : paginas_)
      groep->DialoogSluiten();
    // The controls show the stored values again: what was not accepted is
    // gone at the next show.
    InstellingenLaden(false);
  }
  TBusyCursor bezig;
  if (DataMod_Ord && DataMod_Ord->EDBDatabase.Connected())
    DataMod_Ord->BestandenOpenen(false, false);
  if (CentralModule)
    CentralModule->ModuleEnRechtenZetten();
  OptionValuesCache.clear();
}

TInstellingenDialoog& InstellingenDialoogMaken() {
  if (InstellingenDialoog == nullptr)
    CreateDialogForm(InstellingenDialoog, /*freeAfter=*/false, /*ownedByApplication=*/true);
  return *InstellingenDialoog;
}

void InstellingenDialoogTonen() {
  TInstellingenDialoog& venster = InstellingenDialoogMaken();
  venster.FormShow();
  ShowDialogModal(InstellingenDialoog, /*freeAfter=*/false);
  // A show that was refused (or never ran) still reopens what was closed.
  if (InstellingenDialoog && InstellingenDialoog->Voorbereid())
    InstellingenDialoog->FormClose();
}

void InstellingenTonenOpAfbeeldingen() {
  InstellingenDialoogMaken().OpstartType = totImageSizes;
  if (CentralModule)
    CentralModule->Action_Extra_InstellingenExecute();
  else
    InstellingenDialoogTonen();
}

void InstellingenDialoogLaden(bool Opstart) {
  if (InstellingenDialoog) {
    InstellingenDialoog->InstellingenLaden(Opstart);
    return;
  }
  // The window is built when it is first opened (its show loads its pages);
  // until then a load applies only what the stored settings set outside it.
  MapCacheUitzetten();
  InstellingenTabellenVerversen();
  if (Opstart)
    return;
  KassaTegelsInrichten(KassaTegelIndelingLezen(QString()));
  if (CentralModule)
    CentralModule->ModuleEnRechtenZetten();
}

}  // namespace brevanto
