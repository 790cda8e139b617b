/*
 * Builds the main window's list pages for articles, customers, sales and purchases, and ties their
 * grids to data tables as pages come and go. The article page is built at construction, the others
 * on first request through PaginaBouwen. NieuwGrid records each grid and its data source name
 * under the grid's name, and binding, double clicks and layout locking all work from that name. A
 * new grid has no data until Binden attaches it, on a page change or when the article page shows.
 * The sales page also opens its tables on showing and closes them on hiding, and tab changes
 * switch the master link of the handlings table.
 */
#include "shell/mainwindow/U_HoofdschermLijsten.h"

#include "catalogue/U_GroepenTree.h"
#include "data/datamodule/MBTable.h"
#include "data/datamodule/U_DataMod_Ord.h"
#include "data/settings/U_Instellingen.h"
#include "foundation/D_Vordering.h"
#include "foundation/U_BusyCursor.h"
#include "foundation/U_Internationaliseer.h"
#include "foundation/U_System.h"
#include "foundation/U_brcxGrid.h"
#include "platform/ui/U_GridTableView.h"
#include "sales/U_VerkoopVensters.h"
#include "till/U_KassaSchermen.h"

#include <QAction>
#include <QDateEdit>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QStackedWidget>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace brevanto {

namespace {

// Grids per page, bound and released together by GridsInTabsheetActiveren. That method passes the
// lengths 5, 5 and 1 by hand, so a name added here also needs its count raised there.
// Grid_Artikelen is absent because its page binds it on show and releases it on hide.
const char* const kInkoopGrids[] = {"Grid_Lev_Leveranciers", "Grid_Lev_Inkoophandelingen", "Grid_Lev_Artikelen",
                                    "Grid_Ink_Inkoophandeling", "Grid_Ink_Artikelen"};
const char* const kVerkoopGrids[] = {"Grid_Kl_Klanten", "Grid_Kl_Verkoophandelingen", "Grid_Kl_Artikelen",
                                     "Grid_Ver_Verkoophandelingen", "Grid_Ver_Artikelen"};
const char* const kKlantGrids[] = {"Grid_Klanten"};
// The classic till's lists, placed on its page by the till.
const std::pair<const char*, const char*> kKassaGrids[] = {
    {"Grid_Kassa", "Verkoop_DataSource"},          {"Grid_Kassa_Artikelgroep", "Artikelgroepen_DataSource"},
    {"Grid_Kassa_Categorie", "Categorieen_DataSource"},     {"Grid_Kassa_Subcategorie", "Subcategorieen_DataSource"},
    {"Grid_Kassa_ZoekpadArtikelen", "Artikels_DataSource"}, {"Grid_Kassa_ZoekenArtikelen", "DeZoekAdmin_DataSource"}};

// Cells of rows that meet the customer criteria: red with white text,
// unless selected.
class TRodeRijen : public QStyledItemDelegate {
 public:
  // Wraps the delegate the view already had (eigen) and leaves the real drawing to it, so editors'
  // and formats' looks stay as that delegate paints them. The view becomes the parent and thereby
  // the owner, which is needed because setItemDelegate takes no ownership.
  TRodeRijen(TcxGridDBTableView* view, QAbstractItemDelegate* eigen)
      : QStyledItemDelegate(view), view_(view), eigen_(eigen) {}
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    // The column is looked up at each paint instead of being remembered, so it follows changes in
    // the view's columns. A negative result means the field has no column, and the row is then
    // drawn normally.
    const int kolom = view_->ColumnOfField(QStringLiteral("VoldoetAanCriteria"));
    // The flag is read from the same row's criteria column, whichever cell is being painted, so
    // the whole row turns red and not just one cell.
    const bool rood = kolom >= 0 && !(option.state & QStyle::State_Selected) &&
                      index.sibling(index.row(), kolom).data(Qt::EditRole).toBool();
    if (!rood) {
      eigen_->paint(painter, option, index);
      return;
    }
    // The option arrives const, so the colours go into a copy. The rectangle is filled first and
    // the brush and palette are set as well, so the red holds whether or not the inner delegate
    // paints a background of its own.
    QStyleOptionViewItem opt = option;
    painter->fillRect(opt.rect, QColor(255, 0, 0));  // TColor 255
    opt.palette.setColor(QPalette::Text, QColor(255, 255, 255));
    opt.palette.setColor(QPalette::Base, QColor(255, 0, 0));
    opt.backgroundBrush = QColor(255, 0, 0);
    eigen_->paint(painter, opt, index);
  }
  // Forwarded so that red and ordinary rows keep the same size.
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    return eigen_->sizeHint(option, index);
  }

 private:
  TcxGridDBTableView* view_;
  QAbstractItemDelegate* eigen_;
};

// Makes an empty named panel whose vertical layout has no margins or spacing. NieuwGrid adds its
// grid to the parent's layout without a check, so a grid's parent must have one, as these panels
// do.
QWidget* Paneel(const QString& naam, QWidget* parent) {
  auto* p = new QWidget(parent);
  p->setObjectName(naam);
  auto* l = new QVBoxLayout(p);
  l->setContentsMargins(0, 0, 0, 0);
  l->setSpacing(0);
  return p;
}

// Reads a whole number from the current row, or gives -1 when the dataset is null, closed or
// empty. Callers take a result of 0 or more as a real row; two -1 results compare equal, so test
// the sign before comparing.
int Nummer(TDataSet* ds, const char* veld) {
  return ds && ds->Active() && !ds->IsEmpty() ? static_cast<int>(ds->FieldByName(QString::fromLatin1(veld)).AsInteger())
                                              : -1;
}

}  // namespace

// Gives the new size of the panel before a strip: the old size plus the release position, kept 5
// short of the space available. With 200 wide, released at 40 in a space of 800, it gives 240;
// released at 700 it gives 795; released at -198 the sum is 2, which becomes 1. The result is thus
// at least 1, which leaves the strip within reach to drag the panel open again.
int StrookMaat(int huidig, int positie, int grens) {
  int maat = std::min(huidig + positie, grens - 5);
  if (maat <= 5)
    maat = 1;
  return maat;
}

// The orientation is that of the strip itself: a vertical strip is 3 pixels wide and is dragged
// sideways, a horizontal one is 3 high and is dragged up or down.
TVerbreedStrook::TVerbreedStrook(const QString& naam, Qt::Orientation richting, QWidget* parent)
    : QFrame(parent), richting_(richting) {
  setObjectName(naam);
  setToolTip(WoordSnelVertalen(QStringLiteral("Tabel verbreden/versmallen")));
  if (richting == Qt::Vertical) {
    setFixedWidth(3);
    setCursor(Qt::SplitHCursor);
  } else {
    setFixedHeight(3);
    setCursor(Qt::SplitVCursor);
  }
  setFrameShape(QFrame::NoFrame);
}

// Qt keeps sending mouse events to the widget on which the button went down, so the release
// arrives here even far outside the strip. The position is relative to the strip and so serves as
// the distance dragged, negative to the left or upwards. The panels change size on release, not
// during the drag.
void TVerbreedStrook::mouseReleaseEvent(QMouseEvent* event) {
  QFrame::mouseReleaseEvent(event);
  if (Losgelaten)
    Losgelaten(richting_ == Qt::Vertical ? event->position().toPoint().x() : event->position().toPoint().y());
}

// The stack must already hold a page named TabSheet_Artikelen, because its builder puts a layout
// on it at once. The action finder is kept as a function and asked by name whenever an action is
// needed.
THoofdschermLijsten::THoofdschermLijsten(QStackedWidget* paginas, std::function<QAction*(const QString&)> zoekActie,
                                         QObject* parent)
    : QObject(parent), paginas_(paginas), zoekActie_(std::move(zoekActie)) {
  ArtikelenPaginaBouwen();
  gebouwd_ << QStringLiteral("TabSheet_Artikelen");
}

bool THoofdschermLijsten::PaginaGebouwd(const QString& naam) const {
  return gebouwd_.contains(naam);
}

// Returns true only when this call built the page; a page built earlier, an unknown name and an
// empty name give false. GridsInTabsheetActiveren relies on that to do the first showing of the
// sales page exactly once.
bool THoofdschermLijsten::PaginaBouwen(const QString& naam) {
  if (gebouwd_.contains(naam))
    return false;
  if (naam == QLatin1String("TabSheet_Klanten"))
    KlantenPaginaBouwen();
  else if (naam == QLatin1String("TabSheet_Verkoop"))
    VerkoopPaginaBouwen();
  else if (naam == QLatin1String("TabSheet_Inkoop"))
    InkoopPaginaBouwen();
  else
    return false;
  // Noted as built before the layout is restored, so a second request cannot put another set of
  // widgets on the same page.
  gebouwd_ << naam;
  // The lists of the administration's other pages took their layout when
  // it opened; these take it now.
  if (DataMod_Ord)
    if (QWidget* pagina = Pagina(naam))
      DataMod_Ord->RestoreGridSettings(pagina);
  return true;
}

// Searches the stack's direct children, which is where its pages are, so a widget deeper down with
// the same name is not taken for a page. Gives null when there is no such page.
QWidget* THoofdschermLijsten::Pagina(const QString& naam) const {
  return paginas_->findChild<QWidget*>(naam, Qt::FindDirectChildrenOnly);
}

// Null when the grid's page has not been built yet or the grid has no view; Binden then does
// nothing.
TcxGridDBTableView* THoofdschermLijsten::View(const QString& naam) const {
  TbrcxGrid* g = grids_.value(naam);
  return g && !g->Views().isEmpty() ? g->Views().first() : nullptr;
}

TbrcxGrid* THoofdschermLijsten::NieuwGrid(const QString& naam, QWidget* parent, const QString& bron) {
  auto* grid = new TbrcxGrid(naam, parent);
  // Dropping the first five characters removes "Grid_", so Grid_Kl_Klanten gets the view
  // View_Kl_Klanten. Grid names passed in must therefore start with that prefix.
  TcxGridDBTableView* view = grid->AddView(QStringLiteral("View_") + naam.mid(5), nullptr);
  connect(view, &QAbstractItemView::doubleClicked, this, [this, naam] { Dubbelklik(naam); });
  grids_.insert(naam, grid);
  // The source is stored by name and looked up when the grid is bound, so a page can be built
  // while there is no data module.
  bronnen_.insert(naam, bron);
  parent->layout()->addWidget(grid);
  return grid;
}

// Does nothing when there is no finder or the finder does not know the name.
void THoofdschermLijsten::ActieUitvoeren(const QString& naam) {
  if (QAction* a = zoekActie_ ? zoekActie_(naam) : nullptr)
    a->trigger();
}

// Gives the grid's first view a context menu of window actions; an empty name stands for a
// separator. The names are resolved each time the menu opens, and an action that cannot be found
// is left out of it.
void THoofdschermLijsten::Menu(TbrcxGrid* grid, const QStringList& acties) {
  TcxGridDBTableView* view = grid->Views().first();
  view->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(view, &QWidget::customContextMenuRequested, this, [this, view, acties](const QPoint& pos) {
    QMenu menu(view);
    for (const QString& naam : acties) {
      if (naam.isEmpty()) {
        menu.addSeparator();
      } else if (QAction* a = zoekActie_ ? zoekActie_(naam) : nullptr) {
        menu.addAction(a);
      }
    }
    // The call blocks until the menu closes, so the menu can live on the stack. The position is in
    // viewport coordinates, hence the mapping through the viewport and not the view.
    menu.exec(view->viewport()->mapToGlobal(pos));
  });
}

void THoofdschermLijsten::ArtikelenPaginaBouwen() {
  QWidget* pagina = Pagina(QStringLiteral("TabSheet_Artikelen"));
  auto* rij = new QHBoxLayout(pagina);
  rij->setContentsMargins(0, 0, 0, 0);
  TreeView_Artikelen = new QTreeWidget(pagina);
  TreeView_Artikelen->setObjectName(QStringLiteral("TreeView_Artikelen"));
  TreeView_Artikelen->setHeaderHidden(true);
  TreeView_Artikelen->setFixedWidth(220);
  TreeView_Artikelen->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(TreeView_Artikelen, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
    QMenu menu(TreeView_Artikelen);
    if (QAction* a = zoekActie_ ? zoekActie_(QStringLiteral("Action_Bewerken_Artikelgroepen")) : nullptr)
      menu.addAction(a);
    menu.exec(TreeView_Artikelen->viewport()->mapToGlobal(pos));
  });
  connect(TreeView_Artikelen, &QTreeWidget::itemSelectionChanged, this,
          [this] { TreeView_ArtikelenSelectionChanged(); });
  rij->addWidget(TreeView_Artikelen);
  QWidget* lijst = Paneel(QStringLiteral("Panel_Artikelen"), pagina);
  rij->addWidget(lijst, 1);
  Menu(NieuwGrid(QStringLiteral("Grid_Artikelen"), lijst, QStringLiteral("Artikels_DataSource")),
       {QStringLiteral("Action_Bewerken_Artikelen"), QString(), QStringLiteral("Action_Bewerken_Artikelgroepen")});
  // From here on the page's show and hide events reach eventFilter, which binds and releases
  // Grid_Artikelen.
  pagina->installEventFilter(this);
}

void THoofdschermLijsten::KlantenPaginaBouwen() {
  QWidget* pagina = Pagina(QStringLiteral("TabSheet_Klanten"));
  auto* kolom = new QVBoxLayout(pagina);
  kolom->setContentsMargins(0, 0, 0, 0);
  auto* balk = new QToolBar(WoordSnelVertalen(QStringLiteral("Klanten")), pagina);
  balk->setObjectName(QStringLiteral("ToolBar_Klanten"));
  balk->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
  balk->setIconSize(QSize(32, 32));
  // The empty name becomes a separator, as in Menu. Actions the finder does not know get no
  // button.
  for (const char* naam : {"Action_Klanten_EMailberichtVersturen", "Action_Correspondentie_Klanten", "",
                           "Action_Klanten_DymolabelAfdrukken"}) {
    if (!*naam)
      balk->addSeparator();
    else if (QAction* a = zoekActie_ ? zoekActie_(QString::fromLatin1(naam)) : nullptr)
      balk->addAction(a);
  }
  kolom->addWidget(balk);
  QWidget* lijst = Paneel(QStringLiteral("Panel_Klanten"), pagina);
  kolom->addWidget(lijst, 1);
  TbrcxGrid* grid = NieuwGrid(QStringLiteral("Grid_Klanten"), lijst, QStringLiteral("Klanten_DataSource"));
  Menu(grid, {QStringLiteral("Action_Bewerken_Klanten"), QString(),
              QStringLiteral("Action_Klanten_EMailberichtVersturen"), QStringLiteral("Action_Correspondentie_Klanten"),
              QString(), QStringLiteral("Action_Agenda_NieuweAfspraakVoorKlant"), QString(),
              QStringLiteral("Action_Klanten_DymolabelAfdrukken")});
  TcxGridDBTableView* view = grid->Views().first();
  // The current delegate is read before the new one replaces it, so the red rows are drawn on top
  // of the view's own way of painting.
  view->setItemDelegate(new TRodeRijen(view, view->itemDelegate()));
}

// Both sub-pages show the same two tables, handlings and lines. What sets them apart is the master
// link of the handlings table, which PageControl1Change sets or clears when the tab changes.
void THoofdschermLijsten::VerkoopPaginaBouwen() {
  QWidget* pagina = Pagina(QStringLiteral("TabSheet_Verkoop"));
  auto* kolom = new QVBoxLayout(pagina);
  kolom->setContentsMargins(0, 0, 0, 0);
  PageControl_Verkoop = new QTabWidget(pagina);
  PageControl_Verkoop->setObjectName(QStringLiteral("PageControl_Verkoop"));
  PageControl_Verkoop->setTabPosition(QTabWidget::West);
  kolom->addWidget(PageControl_Verkoop);

  // "Klanten": the customers left, their sales handlings top right, the
  // lines of the handling below.
  auto* klanten = new QWidget;
  klanten->setObjectName(QStringLiteral("TabSheet_Verkoop_Klanten"));
  // In its place before it is filled: a tree moved under the styled window
  // later is polished again, widget by widget.
  PageControl_Verkoop->addTab(klanten, WoordSnelVertalen(QStringLiteral("Klanten")));
  auto* kr = new QHBoxLayout(klanten);
  kr->setContentsMargins(0, 0, 0, 0);
  kr->setSpacing(0);
  Panel_Kl_Klanten = Paneel(QStringLiteral("Panel_Kl_Klanten"), klanten);
  // A fixed width, because the strip next to it changes the size by setting a new fixed width; the
  // right side has the stretch and takes what remains. The handlings panel works the same way with
  // its height.
  Panel_Kl_Klanten->setFixedWidth(200);
  kr->addWidget(Panel_Kl_Klanten);
  Strook_Kl_Verticaal = new TVerbreedStrook(QStringLiteral("Splitter_Kl_Verticaal"), Qt::Vertical, klanten);
  kr->addWidget(Strook_Kl_Verticaal);
  Panel_Kl_Rechts = Paneel(QStringLiteral("Panel_Kl_Rechts"), klanten);
  kr->addWidget(Panel_Kl_Rechts, 1);
  Panel_Kl_Verkoophandelingen = Paneel(QStringLiteral("Panel_Kl_Verkoophandelingen"), Panel_Kl_Rechts);
  Panel_Kl_Verkoophandelingen->setFixedHeight(150);
  Panel_Kl_Rechts->layout()->addWidget(Panel_Kl_Verkoophandelingen);
  Strook_Kl_Horizontaal =
      new TVerbreedStrook(QStringLiteral("Splitter_Kl_Horizontaal"), Qt::Horizontal, Panel_Kl_Rechts);
  Panel_Kl_Rechts->layout()->addWidget(Strook_Kl_Horizontaal);
  QWidget* regels = Paneel(QStringLiteral("Panel_Kl_Artikelen"), Panel_Kl_Rechts);
  Panel_Kl_Rechts->layout()->addWidget(regels);
  NieuwGrid(QStringLiteral("Grid_Kl_Klanten"), Panel_Kl_Klanten, QStringLiteral("KlantenHoofd_DataSource"));
  Menu(NieuwGrid(QStringLiteral("Grid_Kl_Verkoophandelingen"), Panel_Kl_Verkoophandelingen,
                 QStringLiteral("VerkoophandelingenHoofd_DataSource")),
       {QStringLiteral("Action_Verkopen_Verkopen")});
  Menu(NieuwGrid(QStringLiteral("Grid_Kl_Artikelen"), regels, QStringLiteral("VerkoopHoofd_DataSource")),
       {QStringLiteral("Action_Verkopen_Verkopen")});
  // Each strip passes its release position together with the size of the panel it resizes and the
  // full extent of their shared parent. The parent's size is read at release time, so the limit
  // follows the current window size.
  Strook_Kl_Verticaal->Losgelaten = [this, klanten](int x) {
    Panel_Kl_Klanten->setFixedWidth(StrookMaat(Panel_Kl_Klanten->width(), x, klanten->width()));
  };
  Strook_Kl_Horizontaal->Losgelaten = [this](int y) {
    Panel_Kl_Verkoophandelingen->setFixedHeight(
        StrookMaat(Panel_Kl_Verkoophandelingen->height(), y, Panel_Kl_Rechts->height()));
  };

  // "Verkoophandelingen": every handling from the filter's month on, and its lines.
  auto* alle = new QWidget;
  alle->setObjectName(QStringLiteral("TabSheet_Verkoop_Verkoophandelingen"));
  PageControl_Verkoop->addTab(alle, WoordSnelVertalen(QStringLiteral("Verkoophandelingen")));
  auto* ak = new QVBoxLayout(alle);
  ak->setContentsMargins(0, 0, 0, 0);
  auto* filter = new QHBoxLayout;
  auto* label = new QLabel(WoordSnelVertalen(QStringLiteral("Filter vanaf:")), alle);
  filter->addWidget(label);
  DateEdit_VerkoopFilter = new QDateEdit(alle);
  DateEdit_VerkoopFilter->setObjectName(QStringLiteral("DateEdit_VerkoopFilter"));
  DateEdit_VerkoopFilter->setCalendarPopup(true);
  label->setBuddy(DateEdit_VerkoopFilter);
  filter->addWidget(DateEdit_VerkoopFilter);
  Action_Verkopen_NuZoekenActie = new QAction(WoordSnelVertalen(QStringLiteral("Filteren")), this);
  Action_Verkopen_NuZoekenActie->setObjectName(QStringLiteral("Action_Verkopen_NuZoeken"));
  connect(Action_Verkopen_NuZoekenActie, &QAction::triggered, this, [this] { Action_Verkopen_NuZoeken(); });
  auto* knop = new QToolButton(alle);
  knop->setObjectName(QStringLiteral("Button_Verkopen_NuZoeken"));
  knop->setDefaultAction(Action_Verkopen_NuZoekenActie);
  filter->addWidget(knop);
  filter->addStretch(1);
  ak->addLayout(filter);
  QWidget* handelingen = Paneel(QStringLiteral("Panel_Ver_Verkoophandelingen"), alle);
  ak->addWidget(handelingen, 1);
  QWidget* verRegels = Paneel(QStringLiteral("Panel_Ver_Artikelen"), alle);
  ak->addWidget(verRegels, 1);
  Menu(NieuwGrid(QStringLiteral("Grid_Ver_Verkoophandelingen"), handelingen,
                 QStringLiteral("VerkoophandelingenHoofd_DataSource")),
       {QStringLiteral("Action_Verkopen_Verkopen")});
  Menu(NieuwGrid(QStringLiteral("Grid_Ver_Artikelen"), verRegels, QStringLiteral("VerkoopHoofd_DataSource")),
       {QStringLiteral("Action_Verkopen_Verkopen")});
  // Connected after the tabs are in place: adding the first tab already changes the current index,
  // and that would run the sub-page change on a half-built page.
  connect(PageControl_Verkoop, &QTabWidget::currentChanged, this, [this] { PageControl1Change(); });
  // The lists start with repainting off, and TabSheet_VerkoopShow turns it on once the tables are
  // open.
  VerkoopLijstenVergrendelen(true);
  // A page built while it is already visible has had its show event before this filter existed,
  // which is why GridsInTabsheetActiveren calls TabSheet_VerkoopShow itself in that case.
  pagina->installEventFilter(this);
}

// Laid out like the sales page, with suppliers in the place of customers. No event filter is
// installed here, so showing or hiding this page opens and closes no tables; its grids are bound
// by GridsInTabsheetActiveren.
void THoofdschermLijsten::InkoopPaginaBouwen() {
  QWidget* pagina = Pagina(QStringLiteral("TabSheet_Inkoop"));
  auto* kolom = new QVBoxLayout(pagina);
  kolom->setContentsMargins(0, 0, 0, 0);
  PageControl_Inkoop = new QTabWidget(pagina);
  PageControl_Inkoop->setObjectName(QStringLiteral("PageControl_Inkoop"));
  PageControl_Inkoop->setTabPosition(QTabWidget::West);
  kolom->addWidget(PageControl_Inkoop);

  auto* leveranciers = new QWidget;
  leveranciers->setObjectName(QStringLiteral("TabSheet_Inkoop_Leveranciers"));
  PageControl_Inkoop->addTab(leveranciers, WoordSnelVertalen(QStringLiteral("Leveranciers")));
  auto* lr = new QHBoxLayout(leveranciers);
  lr->setContentsMargins(0, 0, 0, 0);
  lr->setSpacing(0);
  Panel_Lev_Leveranciers = Paneel(QStringLiteral("Panel_Lev_Leveranciers"), leveranciers);
  Panel_Lev_Leveranciers->setFixedWidth(200);
  lr->addWidget(Panel_Lev_Leveranciers);
  Strook_Lev_Verticaal = new TVerbreedStrook(QStringLiteral("Splitter_Lev_Verticaal"), Qt::Vertical, leveranciers);
  lr->addWidget(Strook_Lev_Verticaal);
  Panel_Lev_Rechts = Paneel(QStringLiteral("Panel_Lev_Rechts"), leveranciers);
  lr->addWidget(Panel_Lev_Rechts, 1);
  Panel_Lev_Inkoophandelingen = Paneel(QStringLiteral("Panel_Lev_Inkoophandelingen"), Panel_Lev_Rechts);
  Panel_Lev_Inkoophandelingen->setFixedHeight(150);
  Panel_Lev_Rechts->layout()->addWidget(Panel_Lev_Inkoophandelingen);
  Strook_Lev_Horizontaal =
      new TVerbreedStrook(QStringLiteral("Splitter_Lev_Horizontaal"), Qt::Horizontal, Panel_Lev_Rechts);
  Panel_Lev_Rechts->layout()->addWidget(Strook_Lev_Horizontaal);
  QWidget* regels = Paneel(QStringLiteral("Panel_Lev_Artikelen"), Panel_Lev_Rechts);
  Panel_Lev_Rechts->layout()->addWidget(regels);
  NieuwGrid(QStringLiteral("Grid_Lev_Leveranciers"), Panel_Lev_Leveranciers, QStringLiteral("Leveranciers_DataSource"));
  NieuwGrid(QStringLiteral("Grid_Lev_Inkoophandelingen"), Panel_Lev_Inkoophandelingen,
            QStringLiteral("Inkoophandelingen_DataSource"));
  NieuwGrid(QStringLiteral("Grid_Lev_Artikelen"), regels, QStringLiteral("Inkoop_DataSource"));
  Strook_Lev_Verticaal->Losgelaten = [this, leveranciers](int x) {
    Panel_Lev_Leveranciers->setFixedWidth(StrookMaat(Panel_Lev_Leveranciers->width(), x, leveranciers->width()));
  };
  Strook_Lev_Horizontaal->Losgelaten = [this](int y) {
    Panel_Lev_Inkoophandelingen->setFixedHeight(
        StrookMaat(Panel_Lev_Inkoophandelingen->height(), y, Panel_Lev_Rechts->height()));
  };

  auto* alle = new QWidget;
  alle->setObjectName(QStringLiteral("TabSheet_Inkoop_Inkoophandelingen"));
  PageControl_Inkoop->addTab(alle, WoordSnelVertalen(QStringLiteral("Inkoophandelingen")));
  auto* ak = new QVBoxLayout(alle);
  ak->setContentsMargins(0, 0, 0, 0);
  QWidget* handelingen = Paneel(QStringLiteral("Panel_Ink_Inkoophandeling"), alle);
  ak->addWidget(handelingen, 1);
  QWidget* inkRegels = Paneel(QStringLiteral("Panel_Ink_Artikelen"), alle);
  ak->addWidget(inkRegels, 1);
  NieuwGrid(QStringLiteral("Grid_Ink_Inkoophandeling"), handelingen, QStringLiteral("Inkoophandelingen_DataSource"));
  NieuwGrid(QStringLiteral("Grid_Ink_Artikelen"), inkRegels, QStringLiteral("Inkoop_DataSource"));
  // After both tabs have been added, for the same reason as on the sales page.
  connect(PageControl_Inkoop, &QTabWidget::currentChanged, this, [this] { PageControl2Change(); });
}

// Recognises the pages by object name, so a renamed page silently loses its show and hide
// handling. The events are only observed: the base result lets them go on to the page.
bool THoofdschermLijsten::eventFilter(QObject* object, QEvent* event) {
  if (event->type() == QEvent::Show || event->type() == QEvent::Hide) {
    const bool show = event->type() == QEvent::Show;
    if (object->objectName() == QLatin1String("TabSheet_Artikelen"))
      show ? TabSheet_ArtikelenShow() : TabSheet_ArtikelenHide();
    else if (object->objectName() == QLatin1String("TabSheet_Verkoop"))
      show ? TabSheet_VerkoopShow() : TabSheet_VerkoopHide();
  }
  return QObject::eventFilter(object, event);
}

// Attaches a grid to its recorded source or releases it. Unknown grids and pages not yet built are
// ignored, so callers can pass any grid name at any moment.
void THoofdschermLijsten::Binden(const QString& grid, bool binden) {
  TcxGridDBTableView* view = View(grid);
  if (!view)
    return;
  if (!binden) {
    view->SetDataSet(nullptr);
    return;
  }
  // A view that already has its dataset is left alone, so repeated calls do not reload it or
  // translate its captions again.
  if (view->DataSet() || !DataMod_Ord)
    return;
  if (TDataSource* bron = DataMod_Ord->DataSourceByName(bronnen_.value(grid))) {
    view->SetDataSet(bron->DataSet());
    // The columns show their fields' names: translated once, when they are
    // first there (the view keeps its captions while it lets go).
    KolomBijschriftenVertalen(*view);
  }
}

// Binds the lists of the page on view and releases those of the other pages. With activeren false
// the page name stays empty, matches no page, and so the purchase, sales, customer and till lists
// are released.
void THoofdschermLijsten::GridsInTabsheetActiveren(bool activeren) {
  TVordering vordering(0, {}, {}, false, {}, 0, /*onmeetbaar=*/true);
  // Null when deactivating. The name is then empty and PaginaBouwen returns false for it, so the
  // visibility test further down does not reach the null pointer.
  QWidget* getoond = activeren ? paginas_->currentWidget() : nullptr;
  const QString naam = getoond ? getoond->objectName() : QString();
  // A page shown by another road than the window's own is built here; the
  // sales page then does what its showing does.
  if (PaginaBouwen(naam) && getoond->isVisible() && naam == QLatin1String("TabSheet_Verkoop"))
    TabSheet_VerkoopShow();
  const auto pagina = [&](const char* const* lijst, int aantal, const char* tab) {
    const bool hier = naam == QLatin1String(tab);
    for (int i = 0; i < aantal; ++i)
      Binden(QString::fromLatin1(lijst[i]), hier);
  };
  pagina(kInkoopGrids, 5, "TabSheet_Inkoop");
  pagina(kVerkoopGrids, 5, "TabSheet_Verkoop");
  pagina(kKlantGrids, 1, "TabSheet_Klanten");
  // The classic till's lists, where the till has placed them.
  if (QWidget* kassa = Pagina(QStringLiteral("TabSheet_Kassa"))) {
    const bool hier = naam == QLatin1String("TabSheet_Kassa");
    // These grids are made by the till and are not in grids_, so Binden cannot find them. They are
    // searched by object name under the till's page, and one that is not there yet is skipped.
    for (const auto& [gridNaam, bron] : kKassaGrids)
      if (auto* grid = kassa->findChild<TbrcxGrid*>(QString::fromLatin1(gridNaam)); grid && !grid->Views().isEmpty()) {
        TcxGridDBTableView* view = grid->Views().first();
        if (!hier)
          view->SetDataSet(nullptr);
        else if (!view->DataSet() && DataMod_Ord)
          if (TDataSource* ds = DataMod_Ord->DataSourceByName(QString::fromLatin1(bron)))
            view->SetDataSet(ds->DataSet());
      }
  }
  // There is no release here for other pages: the article page lets go of its grid in its own hide
  // handler.
  if (naam == QLatin1String("TabSheet_Artikelen"))
    Binden(QStringLiteral("Grid_Artikelen"), true);
  if (naam == QLatin1String("TabSheet_Kassa2") &&
      InstellingNrOphalenInt(tInstellingNr::POS_Interface, QString(), 1) == 1)
    Action_Kassa2_GroepenGrid_Home();
  PumpEventsFor(100);
}

// Puts both tab controls back on their first sub-page with signals blocked, so neither sub-page
// change runs and the master links stay as they are. The blockers accept a null pointer, which is
// what a page not yet built gives.
void THoofdschermLijsten::StartSubpaginasKiezen() {
  // A page built later starts on its first sub-page by itself.
  const QSignalBlocker v(PageControl_Verkoop), i(PageControl_Inkoop);
  if (PageControl_Verkoop)
    PageControl_Verkoop->setCurrentIndex(0);
  if (PageControl_Inkoop)
    PageControl_Inkoop->setCurrentIndex(0);
}

// Applies the filter again with the month and year the data module already holds;
// Action_Verkopen_NuZoeken is the way to give it new ones.
void THoofdschermLijsten::VerkoopFilterToepassen() {
  if (!DataMod_Ord || !DataMod_Ord->VerkoophandelingenHoofd_Table)
    return;
  DataMod_Ord->VerkoophandelingZoekFilter(*DataMod_Ord->VerkoophandelingenHoofd_Table,
                                          DataMod_Ord->VerkoophandelingZoekFilterGezetteMaand(),
                                          DataMod_Ord->VerkoophandelingZoekFilterGezetteJaar(), true);
}

void THoofdschermLijsten::Action_Verkopen_NuZoeken() {
  // Days do not count: the filter starts on the first of the month.
  const QDate d = DateEdit_VerkoopFilter->date();
  // Choosing 17 March 2024 passes 3 and 2024, the same as any other day in that month.
  DataMod_Ord->VerkoophandelingZoekFilter(*DataMod_Ord->VerkoophandelingenHoofd_Table, d.month(), d.year(), true);
}

// Stops or resumes repainting of the sales grids while their tables open, close or change link. It
// is a plain switch and not a counter, so one unlock ends the lock however often it was set.
void THoofdschermLijsten::VerkoopLijstenVergrendelen(bool vergrendelen) {
  for (const char* naam : kVerkoopGrids)
    if (TbrcxGrid* g = grids_.value(QString::fromLatin1(naam)))
      g->setUpdatesEnabled(!vergrendelen);
}

void THoofdschermLijsten::TabSheet_VerkoopShow() {
  if (!DataMod_Ord)
    return;
  // Must come before the rest, because the date field set at the end exists only once the page is
  // built.
  PaginaBouwen(QStringLiteral("TabSheet_Verkoop"));
  TVordering vordering(0, {}, {}, false, {}, 0, /*onmeetbaar=*/true);
  // The filter is set before the tables open, so the handlings are not first fetched under an
  // older filter.
  VerkoopFilterToepassen();
  // Opened from master to detail: customers, then their handlings, then the lines. Tables that are
  // already open are left as they are.
  for (TDataSet* t : {static_cast<TDataSet*>(DataMod_Ord->KlantenHoofd_Table),
                      static_cast<TDataSet*>(DataMod_Ord->VerkoophandelingenHoofd_Table),
                      static_cast<TDataSet*>(DataMod_Ord->VerkoopHoofd_Table)})
    if (!t->Active())
      t->Open();
  VerkoopLijstenVergrendelen(false);
  const int maand = DataMod_Ord->VerkoophandelingZoekFilterGezetteMaand();
  const int jaar = DataMod_Ord->VerkoophandelingZoekFilterGezetteJaar();
  // A month or year that makes no real date, such as month 0, leaves the date field as it was.
  if (QDate(jaar, maand, 1).isValid())
    DateEdit_VerkoopFilter->setDate(QDate(jaar, maand, 1));
}

void THoofdschermLijsten::TabSheet_VerkoopHide() {
  if (!DataMod_Ord)
    return;
  TBusyCursor busy;
  // Repainting stops first, so the lists are not redrawn while their tables empty. The tables then
  // close in the reverse of the opening order, lines before handlings before customers.
  VerkoopLijstenVergrendelen(true);
  DataMod_Ord->VerkoopHoofd_Table->Close();
  DataMod_Ord->VerkoophandelingenHoofd_Table->Close();
  DataMod_Ord->KlantenHoofd_Table->Close();
}

void THoofdschermLijsten::TabSheet_ArtikelenShow() {
  Binden(QStringLiteral("Grid_Artikelen"), true);
}

void THoofdschermLijsten::TabSheet_ArtikelenHide() {
  Binden(QStringLiteral("Grid_Artikelen"), false);
}

// Does nothing for a page not yet built, which starts on this sub-page anyway.
void THoofdschermLijsten::VerkoopSubpaginaKlanten() {
  if (PageControl_Verkoop && PageControl_Verkoop->currentIndex() != 0)
    PageControl_Verkoop->setCurrentIndex(0);  // runs the sub-page change
}

// On the first tab the handlings follow the selected customer; on the other they stand alone. When
// going back to the first, the current handling is kept: from handling 812 of customer 37, the
// customers move to 37, the link is set, and 812 is looked up again if the link moved the row.
void THoofdschermLijsten::PageControl1Change() {
  if (!DataMod_Ord)
    return;
  TVordering vordering(0, {}, {}, false, {}, 0, /*onmeetbaar=*/true);
  // The sub-page links are set when the page is built.
  if (!PageControl_Verkoop)
    return;
  VerkoopLijstenVergrendelen(true);
  const auto ontgrendelen = [this] { VerkoopLijstenVergrendelen(false); };
  try {
    TDataSet* klanten = DataMod_Ord->KlantenHoofd_Table;
    TDataSet* handelingen = DataMod_Ord->VerkoophandelingenHoofd_Table;
    if (PageControl_Verkoop->currentIndex() == 0) {
      // Already linked and on the same customer, so there is nothing to move. The test for 0 or
      // more keeps two empty tables, both giving -1, from passing as a match.
      if (handelingen->MasterSource() && Nummer(klanten, "Nummer") >= 0 &&
          Nummer(klanten, "Nummer") == Nummer(handelingen, "Klantnr")) {
        ontgrendelen();
        return;
      }
      // Released before the link changes, so the list of the other sub-page does not follow the
      // narrowing to one customer.
      Binden(QStringLiteral("Grid_Ver_Verkoophandelingen"), false);
      // Both numbers are read now, because setting the master link can put the handlings on
      // another row.
      const int handeling = Nummer(handelingen, "Nummer");
      const int klant = Nummer(handelingen, "Klantnr");
      if (klant >= 0 && klanten->Active()) {
        const QList<TDbValue> sleutel{TDbValue(klant)};
        if (!klanten->Locate(QStringLiteral("Nummer"), sleutel)) {
          // Hidden by the customer search filter: the filter goes off.
          DataMod_Ord->KlantenZoekFilterUitschakelen();
          // Still not found without the filter, so the table is read again for a customer it does
          // not hold yet. If that fails too, the customers stay where they are and the link
          // follows that row.
          if (!klanten->Locate(QStringLiteral("Nummer"), sleutel)) {
            klanten->Refresh();
            klanten->Locate(QStringLiteral("Nummer"), sleutel);
          }
        }
      }
      // Linked after the customer has been found; the other way round the handlings would first be
      // narrowed to the wrong customer.
      handelingen->SetMasterSource(DataMod_Ord->KlantenHoofd_DataSource);
      if (handelingen->Active() && handeling >= 0 && Nummer(handelingen, "Nummer") != handeling)
        handelingen->Locate(QStringLiteral("Nummer"), {TDbValue(handeling)});
    } else {
      // The link goes first, so that the list bound next shows the handlings of more than one
      // customer.
      handelingen->SetMasterSource(nullptr);
      Binden(QStringLiteral("Grid_Ver_Verkoophandelingen"), true);
    }
  } catch (...) {
    // Without this an error would leave the sales lists with repainting off, and they would look
    // frozen.
    ontgrendelen();
    throw;
  }
  ontgrendelen();
}

// The same switch for purchases: linked to the supplier on the first tab, free on the other. The
// supplier of the current handling is found before linking, and the handling is looked up again
// afterwards.
void THoofdschermLijsten::PageControl2Change() {
  if (!DataMod_Ord)
    return;
  if (!PageControl_Inkoop)
    return;
  TBusyCursor busy;
  TDataSet* handelingen = DataMod_Ord->Inkoophandelingen_Table;
  if (PageControl_Inkoop->currentIndex() != 0) {
    handelingen->SetMasterSource(nullptr);
    return;
  }
  // A closed table keeps its link as it was.
  if (!handelingen->Active())
    return;
  // Stays -1 when there are no handlings, which skips both the supplier search and the later
  // lookup; the link is still set.
  int handeling = -1;
  if (!handelingen->IsEmpty()) {
    handeling = Nummer(handelingen, "Nummer");
    TDataSet* leveranciers = DataMod_Ord->Leveranciers_Table;
    // Keeps attached controls from following the supplier search step by step. Each path out, the
    // error path included, must enable them again.
    leveranciers->DisableControls();
    try {
      DataMod_Ord->Leverancier_Vinden(Nummer(handelingen, "Leveranciersnr"));
    } catch (...) {
      leveranciers->EnableControls();
      throw;
    }
    leveranciers->EnableControls();
  }
  handelingen->SetMasterSource(DataMod_Ord->Leveranciers_DataSource);
  // Searched only when linking really moved the row, so an unchanged position costs no extra
  // lookup.
  if (handeling >= 0 && Nummer(handelingen, "Nummer") != handeling)
    handelingen->Locate(QStringLiteral("Nummer"), {TDbValue(handeling)});
}

void THoofdschermLijsten::TreeView_ArtikelenSelectionChanged() {
  // The check is optional: without a callback the selection is handled, and with one it must
  // return true.
  if (HoofdschermActief && !HoofdschermActief())
    return;
  if (!DataMod_Ord || !DataMod_Ord->Artikels_Table)
    return;
  // An empty selection is passed on as a null node, not skipped, so the filter call also runs when
  // a selection is cleared.
  const QList<QTreeWidgetItem*> keuze = TreeView_Artikelen->selectedItems();
  ArtikelenFilterenOpGroepNode(keuze.isEmpty() ? nullptr : keuze.first(), DataMod_Ord->Artikels_Table,
                               DataMod_Ord->ArtikelgroepenNG_Table, DataMod_Ord->CategorieenNG_Table,
                               DataMod_Ord->SubcategorieenNG_Table, View(QStringLiteral("Grid_Artikelen")));
}

// Opens the sales action on the handling under the cursor. The context menu starts the same action
// without such a request, so the request is what carries the handling and customer numbers; they
// are -1 when the table is empty.
void THoofdschermLijsten::VerkoopOpenenOpHandeling() {
  TDataSet* handelingen = DataMod_Ord->VerkoophandelingenHoofd_Table;
  VerkoophandelingOpenVerzoek = {true, Nummer(handelingen, "Nummer"), Nummer(handelingen, "Klantnr")};
  try {
    ActieUitvoeren(QStringLiteral("Action_Verkopen_Verkopen"));
  } catch (...) {
    VerkoophandelingOpenVerzoek = {};
    throw;
  }
  // Cleared after the action, and on an error as well, so a later start from the menu does not
  // find this handling's request.
  VerkoophandelingOpenVerzoek = {};
}

// The order of the tests matters: Grid_Lev_Leveranciers and Grid_Kl_Klanten also match the prefix
// tests below them and must be caught first. Grid_Klanten does not start with "Grid_Kl_", so it
// reaches its own branch at the end.
void THoofdschermLijsten::Dubbelklik(const QString& grid) {
  if (grid == QLatin1String("Grid_Artikelen")) {
    ActieUitvoeren(QStringLiteral("Action_Bewerken_Artikelen"));
  } else if (grid == QLatin1String("Grid_Lev_Leveranciers")) {
    ActieUitvoeren(QStringLiteral("Action_Bewerken_Leveranciers"));
  } else if (grid.startsWith(QLatin1String("Grid_Lev_")) || grid.startsWith(QLatin1String("Grid_Ink_"))) {
    ActieUitvoeren(QStringLiteral("Action_Inkoop_Inkopen"));
  } else if (grid == QLatin1String("Grid_Kl_Klanten")) {
    {
      // The inner block ends the progress object before the edit action starts, so it covers the
      // customer search and not the time the action takes.
      TVordering vordering(0, {}, {}, false, {}, 0, /*onmeetbaar=*/true);
      DataMod_Ord->Klant_Vinden(Nummer(DataMod_Ord->KlantenHoofd_Table, "Nummer"));
    }
    ActieUitvoeren(QStringLiteral("Action_Bewerken_Klanten"));
  } else if (grid.startsWith(QLatin1String("Grid_Kl_")) || grid.startsWith(QLatin1String("Grid_Ver_"))) {
    VerkoopOpenenOpHandeling();
  } else if (grid == QLatin1String("Grid_Klanten")) {
    ActieUitvoeren(QStringLiteral("Action_Bewerken_Klanten"));
  }
}

}  // namespace brevanto
