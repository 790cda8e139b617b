/*
 * Shows the archived files of one sales or purchase transaction: a tree of document kinds on the
 * left, the files of the chosen kind on the right. The owner first fills a tree with CreateVerkoop
 * or CreateInkoop, then calls SetVerkoop or SetInkoop with the relation and transaction numbers.
 * Each change of node or numbers works out the document kind, asks for its folder and passes it to
 * MapTonen, which shows the list or, without a folder, the text behind it. The buttons act on the
 * one file that GeselecteerdBestand returns.
 */
#include "relations/Frame_Archief.h"

#include "data/administrations/U_Archief.h"
#include "data/datamodule/MBTable.h"
#include "data/datamodule/U_DataMod_Ord.h"
#include "data/settings/U_Instellingen.h"
#include "foundation/U_BusyCursor.h"
#include "foundation/U_Internationaliseer.h"
#include "foundation/U_files.h"
#include "platform/ui/U_Iconen.h"
#include "relations/D_MailVersturen.h"
#include "relations/U_DataMod_Print.h"

#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStackedLayout>
#include <QTreeView>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace brevanto {

namespace {

// The number that tells a node's document kind. It is not the node's position, and captions are
// translated, so neither of those can replace it.
constexpr int kStateIndexRol = Qt::UserRole + 1;

// A folder, opened when chosen.
QIcon KnoopIcoon() {
  // Made at the first call and shared by the nodes after that; the open folder is used for the
  // selected state.
  static const QIcon icoon = [] {
    QIcon i = ThemaIcoon(QStringLiteral("folder"));
    const QIcon open = ThemaIcoon(QStringLiteral("folder-open"));
    i.addPixmap(open.pixmap(16, 16), QIcon::Selected);
    return i;
  }();
  return icoon;
}

// Both trees start hidden; SetVerkoop and SetInkoop show one and hide the other.
QTreeWidget* Boom(QWidget* ouder, const char* naam) {
  auto* boom = new QTreeWidget(ouder);
  boom->setObjectName(QString::fromLatin1(naam));
  boom->setHeaderHidden(true);
  boom->setRootIsDecorated(false);
  boom->setEditTriggers(QAbstractItemView::NoEditTriggers);
  boom->setSelectionMode(QAbstractItemView::SingleSelection);
  boom->setIconSize(QSize(16, 16));
  boom->hide();
  return boom;
}

// The tree column as wide as its longest caption.
void BoomBreedte(QTreeWidget* boom) {
  int breedte = 0;
  for (int i = 0; i < boom->topLevelItemCount(); ++i) {
    const QTreeWidgetItem* knoop = boom->topLevelItem(i);
    breedte = std::max(breedte, boom->fontMetrics().horizontalAdvance(knoop->text(0)));
  }
  // The picture, its gap and the item's margins beside the text.
  breedte += boom->iconSize().width() + boom->indentation() + 16;
  boom->setFixedWidth(breedte + 2 * boom->frameWidth());
}

// An archived document is what was sent or printed: read-only, so that a
// viewer or printer program cannot change it.
void AlleenLezenMaken(const QString& pad) {
  const QFileInfo info(pad);
  // Links are skipped, because the permissions would be changed on the file they point to. The
  // write bits are taken away and the others stay as they are.
  if (info.isFile() && !info.isSymLink())
    QFile::setPermissions(
        pad, QFile::permissions(pad) & ~(QFile::WriteOwner | QFile::WriteUser | QFile::WriteGroup | QFile::WriteOther));
}

// Gives -1 without a current node; ArchiefVerkoopSoort turns that into its default kind.
int StateIndex(const QTreeWidget* boom) {
  const QTreeWidgetItem* knoop = boom->currentItem();
  return knoop ? knoop->data(0, kStateIndexRol).toInt() : -1;
}

}  // namespace

// Number 1, the quotations, has no case of its own: it takes the default, together with -1 and
// unknown numbers.
TVerkoopdocumentType ArchiefVerkoopSoort(int stateIndex) {
  switch (stateIndex) {
    case 2:
      return otOrderbevestiging;
    case 3:
      return otPicklijst;
    case 4:
      return otAfleveringsbon;
    case 5:
      return otFactuur;
    case 6:
      return otCopieFactuur;
    case 7:
      return otFactuurHerinnering;
    case 8:
      return otExtraDocument;
    case 9:
      return otKassabon;
    default:
      return otPrijsofferte;
  }
}

// Here number 3, the order confirmations, is the default.
TInkoopdocumentType ArchiefInkoopSoort(int stateIndex) {
  switch (stateIndex) {
    case 1:
      return itPrijsofferte;
    case 2:
      return itLijstVanBestelling;
    default:
      return itOrderbevestiging;
  }
}

// Invoices, their copies and reminders, and receipts are mailed as ketInvoice, the rest as
// ketStandard.
TCustomerMailType ArchiefMailSoort(TVerkoopdocumentType soort) {
  switch (soort) {
    case otFactuur:
    case otCopieFactuur:
    case otFactuurHerinnering:
    case otKassabon:
      return ketInvoice;
    default:
      return ketStandard;
  }
}

TArchiefFrame::TArchiefFrame(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("ArchiefFrame"));
  TR_Inkoop = Boom(this, "TR_Inkoop");
  TR_Verkoop = Boom(this, "TR_Verkoop");
  connect(TR_Verkoop, &QTreeWidget::currentItemChanged, this, [this] { TR_VerkoopChange(); });
  connect(TR_Inkoop, &QTreeWidget::currentItemChanged, this, [this] { TR_InkoopChange(); });

  ListModel = new QFileSystemModel(this);
  // Files only: the list never shows a sub-folder, so there is nothing to
  // navigate into. A link could point out of the archive: not listed.
  ListModel->setFilter(QDir::Files | QDir::NoDotAndDotDot | QDir::NoSymLinks);
  ListModel->setReadOnly(true);
  ListView = new QTreeView(this);
  ListView->setObjectName(QStringLiteral("ListView"));
  ListView->setModel(ListModel);
  ListView->setRootIsDecorated(false);
  ListView->setItemsExpandable(false);
  ListView->setExpandsOnDoubleClick(false);
  ListView->setEditTriggers(QAbstractItemView::NoEditTriggers);
  ListView->setSelectionMode(QAbstractItemView::SingleSelection);
  ListView->setSelectionBehavior(QAbstractItemView::SelectRows);
  ListView->setSortingEnabled(true);
  ListView->sortByColumn(0, Qt::AscendingOrder);
  ListView->header()->setStretchLastSection(false);
  // Catches Enter in the list, see eventFilter.
  ListView->installEventFilter(this);
  connect(ListView, &QTreeView::doubleClicked, this, [this] { ListViewDblClick(); });

  Label_Geen = new QLabel(WoordSnelVertalen(QStringLiteral("Geen archiefbestanden aanwezig")), this);
  Label_Geen->setObjectName(QStringLiteral("Label_Geen"));
  Label_Geen->setAlignment(Qt::AlignCenter);

  Panel3 = new QWidget(this);
  Panel3->setObjectName(QStringLiteral("Panel3"));
  const auto knop = [this](const char* naam, const QString& tekst) {
    auto* k = new QPushButton(WoordSnelVertalen(tekst), Panel3);
    k->setObjectName(QString::fromLatin1(naam));
    // In a dialog an auto-default button could be pressed by Enter while the list has the focus.
    k->setAutoDefault(false);
    return k;
  };
  Button_Afdrukvoorbeeld = knop("Button_Afdrukvoorbeeld", QStringLiteral("Afdrukvoorbeeld"));
  Button_Afdrukken = knop("Button_Afdrukken", QStringLiteral("Afdrukken"));
  Button_Mailen = knop("Button_Mailen", QStringLiteral("Mailen"));
  connect(Button_Afdrukvoorbeeld, &QPushButton::clicked, this, [this] { Button_AfdrukvoorbeeldClick(); });
  connect(Button_Afdrukken, &QPushButton::clicked, this, [this] { Button_AfdrukkenClick(); });
  connect(Button_Mailen, &QPushButton::clicked, this, [this] { Button_MailenClick(); });
  auto* knoppen = new QHBoxLayout(Panel3);
  knoppen->setContentsMargins(0, 0, 0, 0);
  knoppen->addWidget(Button_Afdrukvoorbeeld);
  knoppen->addWidget(Button_Afdrukken);
  knoppen->addWidget(Button_Mailen);
  knoppen->addStretch(1);

  // The panel text lies behind the list: it shows while the list is hidden.
  auto* lijst = new QWidget(this);
  auto* lijstLayout = new QVBoxLayout(lijst);
  lijstLayout->setContentsMargins(0, 0, 0, 0);
  lijstLayout->addWidget(ListView, 1);
  lijstLayout->addWidget(Panel3);
  auto* achter = new QWidget(this);
  auto* stapel = new QStackedLayout(achter);
  stapel->setStackingMode(QStackedLayout::StackAll);
  stapel->addWidget(lijst);
  stapel->addWidget(Label_Geen);
  // The current widget of the stack lies on top, so the text cannot cover the list.
  stapel->setCurrentWidget(lijst);

  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(TR_Verkoop);
  layout->addWidget(TR_Inkoop);
  layout->addWidget(achter, 1);
  // Hidden until MapTonen has found a folder.
  ListView->hide();
  Panel3->hide();
  setMinimumSize(600, 220);
}

void TArchiefFrame::KnoopToevoegen(QTreeWidget* boom, const QString& caption, int stateIndex) {
  auto* knoop = new QTreeWidgetItem(boom, {WoordSnelVertalen(caption)});
  knoop->setIcon(0, KnoopIcoon());
  knoop->setData(0, kStateIndexRol, stateIndex);
}

// Fills the tree without choosing a folder: signals are blocked, so clearing and adding nodes do
// not run TR_VerkoopChange. It also sets fPurchaseOrSales, which SetVerkoop leaves alone and
// Button_MailenClick relies on.
void TArchiefFrame::CreateVerkoop() {
  fPurchaseOrSales = posSales;
  TR_Verkoop->setUpdatesEnabled(false);
  const QSignalBlocker stil(TR_Verkoop);
  TR_Verkoop->clear();
  KnoopToevoegen(TR_Verkoop, QStringLiteral("Offertes"), 1);
  KnoopToevoegen(TR_Verkoop, QStringLiteral("Orderbevestigingen"), 2);
  KnoopToevoegen(TR_Verkoop, QStringLiteral("Picklijsten"), 3);
  KnoopToevoegen(TR_Verkoop, QStringLiteral("Afleveringsbonnen"), 4);
  KnoopToevoegen(TR_Verkoop, QStringLiteral("Facturen"), 5);
  KnoopToevoegen(TR_Verkoop, QStringLiteral("Factuur kopieën"), 6);
  KnoopToevoegen(TR_Verkoop, QStringLiteral("Factuur herinneringen"), 7);
  KnoopToevoegen(TR_Verkoop, QStringLiteral("Kassabonnen"), 9);
  // Must stay the ninth node: SetVerkoop finds it by position 8. That its number is also 8 is a
  // separate matter; the receipts before it are at position 7 with number 9.
  KnoopToevoegen(TR_Verkoop, QStringLiteral("Extra documenten"), 8);
  BoomBreedte(TR_Verkoop);
  TR_Verkoop->setUpdatesEnabled(true);
}

void TArchiefFrame::CreateInkoop() {
  fPurchaseOrSales = posPurchase;
  TR_Inkoop->setUpdatesEnabled(false);
  const QSignalBlocker stil(TR_Inkoop);
  TR_Inkoop->clear();
  KnoopToevoegen(TR_Inkoop, QStringLiteral("Offertes"), 1);
  // Numbers and positions differ here: the second node has number 3 and the third number 2, as
  // ArchiefInkoopSoort expects.
  KnoopToevoegen(TR_Inkoop, QStringLiteral("Orderbevestigingen"), 3);
  KnoopToevoegen(TR_Inkoop, QStringLiteral("Lijsten van bestelling"), 2);
  BoomBreedte(TR_Inkoop);
  TR_Inkoop->setUpdatesEnabled(true);
}

// Call after CreateVerkoop. The document kind chosen earlier is kept when another transaction is
// shown; only without a choice, or with disabled extra documents chosen, does it fall back to the
// first node.
void TArchiefFrame::SetVerkoop(int Klantnr, int Verkoophandelingnr) {
  // The extra documents stay in the tree, only out of reach while the
  // administration does not use them.
  if (QTreeWidgetItem* extra = TR_Verkoop->topLevelItem(8)) {
    extra->setDisabled(!GetCM_UseExtraDocs());
    if (extra->isDisabled() && TR_Verkoop->currentItem() == extra) {
      // The numbers below still belong to the previous transaction, so a signal here would open
      // the wrong folder. TR_VerkoopChange runs once, at the end, with the new numbers.
      const QSignalBlocker stil(TR_Verkoop);
      TR_Verkoop->setCurrentItem(TR_Verkoop->topLevelItem(0));
    }
  }
  KlantLeveranciernr = Klantnr;
  InVerkoophandelingnr = Verkoophandelingnr;
  TR_Inkoop->hide();
  TR_Verkoop->show();
  if (!TR_Verkoop->currentItem() && TR_Verkoop->topLevelItemCount() > 0) {
    const QSignalBlocker stil(TR_Verkoop);
    TR_Verkoop->setCurrentItem(TR_Verkoop->topLevelItem(0));
  }
  TR_VerkoopChange();
}

// Call after CreateInkoop. TR_InkoopChange chooses the first node itself when none is current.
void TArchiefFrame::SetInkoop(int Leveranciernr, int Inkoophandelingnr) {
  KlantLeveranciernr = Leveranciernr;
  InVerkoophandelingnr = Inkoophandelingnr;
  TR_Verkoop->hide();
  TR_Inkoop->show();
  TR_InkoopChange();
}

// An empty name or a folder that does not exist empties map_ and hides list and buttons, which
// uncovers the text behind them.
void TArchiefFrame::MapTonen(const QString& map) {
  const bool bestaat = !map.isEmpty() && QFileInfo(map).isDir();
  // Cleaned, because GeselecteerdBestand compares this text with a file's folder: "/a/b/" would
  // never equal "/a/b".
  map_ = bestaat ? QDir::cleanPath(map) : QString();
  if (bestaat) {
    ListView->setRootIndex(ListModel->setRootPath(map_));
    // The name takes the room; size, type and date what they need.
    QHeaderView* kop = ListView->header();
    for (int kolom = 0; kolom < kop->count(); ++kolom)
      kop->setSectionResizeMode(kolom, kolom == 0 ? QHeaderView::Stretch : QHeaderView::ResizeToContents);
    // The extension says the kind; the name needs the room more.
    ListView->setColumnHidden(2, true);
    // No file is chosen in a folder just opened, so a button cannot act on the file chosen before.
    ListView->clearSelection();
    ListView->setCurrentIndex(QModelIndex());
  }
  ListView->setVisible(bestaat);
  Panel3->setVisible(bestaat);
}

void TArchiefFrame::TR_VerkoopChange() {
  TBusyCursor bezig;
  // Kept in a field because Button_MailenClick derives the mail type from it.
  VerkoopdocumentType = ArchiefVerkoopSoort(StateIndex(TR_Verkoop));
  MapTonen(GeefArchiefMap(VerkoopdocumentType, KlantLeveranciernr, InVerkoophandelingnr));
}

void TArchiefFrame::TR_InkoopChange() {
  TBusyCursor bezig;
  if (!TR_Inkoop->currentItem() && TR_Inkoop->topLevelItemCount() > 0) {
    // Blocked, because choosing the node would otherwise call this method again from within
    // itself.
    const QSignalBlocker stil(TR_Inkoop);
    TR_Inkoop->setCurrentItem(TR_Inkoop->topLevelItem(0));
  }
  // Still no node means the tree is empty; then no folder is shown.
  if (!TR_Inkoop->currentItem()) {
    MapTonen(QString());
    return;
  }
  InkoopdocumentType = ArchiefInkoopSoort(StateIndex(TR_Inkoop));
  MapTonen(GeefArchiefMapInkoop(InkoopdocumentType, KlantLeveranciernr, InVerkoophandelingnr));
}

// Empty when no folder is shown or no row is selected, so each button tests for that first. The
// path is read from the first column, whichever column was clicked.
QString TArchiefFrame::GeselecteerdBestand() const {
  if (map_.isEmpty() || ListView->isHidden())
    return {};
  const QModelIndex index = ListView->currentIndex();
  // A row can be current without being selected; that does not count as a choice.
  if (!index.isValid() || !ListView->selectionModel()->isSelected(index.siblingAtColumn(0)))
    return {};
  const QString pad = ListModel->filePath(index.siblingAtColumn(0));
  // Only a file that lies in the folder shown, never a name that leads out.
  if (QFileInfo(pad).dir().absolutePath() != map_)
    return {};
  return pad;
}

void TArchiefFrame::Button_AfdrukvoorbeeldClick() {
  const QString pad = GeselecteerdBestand();
  if (pad.isEmpty())
    return;
  // Before the file is opened, so the other program already finds it read-only.
  AlleenLezenMaken(pad);
  OpenFile(pad);
}

void TArchiefFrame::Button_AfdrukkenClick() {
  const QString pad = GeselecteerdBestand();
  if (pad.isEmpty())
    return;
  AlleenLezenMaken(pad);
  PrintFile(pad, QString());
}

void TArchiefFrame::Button_MailenClick() {
  const QString pad = GeselecteerdBestand();
  // The file may have been removed since the list was shown, hence the extra look at the disk.
  if (pad.isEmpty() || !QFileInfo(pad).isFile())
    return;
  const bool inkoop = fPurchaseOrSales == posPurchase;
  const int relatie = KlantLeveranciernr;
  const TCustomerMailType soort = ArchiefMailSoort(VerkoopdocumentType);
  // The path is captured by reference, so this function has to run before the method returns; the
  // other values are copied. For a purchase the mail type is not used.
  MailVensterTonen([inkoop, relatie, soort, &pad](TMailVersturenDialoog& d) {
    // The window's recipient is the data module's current relation: the
    // one whose documents the frame shows.
    if (TDataMod_Ord* dm = DataMod_Ord) {
      if (TMBTable* tabel = inkoop ? dm->Leveranciers_Table : dm->Klanten_Table) {
        if (!tabel->Active())
          tabel->Open();
        // Moves the table only when it is not on the relation yet. IsEmpty is tested first, so the
        // number is not read from a table without records.
        if (tabel->IsEmpty() || tabel->FieldByName(QStringLiteral("Nummer")).AsInteger() != relatie)
          tabel->Locate(QStringLiteral("Nummer"), {relatie});
      }
    }
    if (inkoop) {
      d.PutSelectedSupplierInToList();
      d.SupplierID = relatie;
    } else {
      d.PutSelectedCustomerInToList(soort);
    }
    d.PutFileInAttachment(pad, true);
  });
}

// Double-click and Enter both open the file through the preview button's method, and so get its
// checks and the read-only step.
void TArchiefFrame::ListViewDblClick() {
  Button_AfdrukvoorbeeldClick();
}

bool TArchiefFrame::eventFilter(QObject* watched, QEvent* event) {
  if (watched == ListView && event->type() == QEvent::KeyPress) {
    const auto* toets = static_cast<QKeyEvent*>(event);
    if ((toets->key() == Qt::Key_Return || toets->key() == Qt::Key_Enter) && toets->modifiers() == Qt::NoModifier) {
      ListViewDblClick();
      // The key is used up here, so neither the list nor the surrounding window acts on it as
      // well.
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace brevanto
