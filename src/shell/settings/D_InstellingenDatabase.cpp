/*
 * Shows the rows of a settings table in a read-only grid and edits the current one in a form below
 * it. Grid, form fields and navigator buttons share one dataset, so moving or cancelling in one
 * place concerns the same row. Text on its way to the screen passes through WaardeTonen and typed
 * text on its way back through WaardeOpslaan, which is where secret values are masked and
 * protected. Edits end in Bewaren or Annuleren, and closing the window first goes through the
 * latter while the form is open.
 */
#include "shell/settings/D_InstellingenDatabase.h"

#include "data/datamodule/MBTable.h"
#include "data/datamodule/U_DataMod_Ord.h"
#include "data/settings/U_InstellingGeheim.h"
#include "data/settings/U_InstellingSleutels.h"
#include "foundation/U_brcxGrid.h"
#include "foundation/U_files.h"
#include "platform/ui/U_DataControls.h"
#include "platform/ui/U_GridTableView.h"
#include "platform/ui/U_Iconen.h"
#include "platform/ui/U_KnoppenRij.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <QVBoxLayout>

namespace brevanto {

TInstellingenDatabaseDialoog* InstellingenDatabaseDialoog = nullptr;

namespace {

// Field names of the table, used alike for the dataset lookup, the grid columns and the form
// bindings.
const QString kKey = QStringLiteral("key");
const QString kValue = QStringLiteral("value");

// Paints the value column as the grid does, except a secret that is stored
// in plain form (written before secrets were protected): that shows as
// asterisks.
class TGeheimWeergave : public QStyledItemDelegate {
 public:
  // The view's general delegate is fetched here and kept as the fallback. Installing this object
  // for one column does not replace that general delegate, so forwarding to it cannot recurse.
  TGeheimWeergave(TcxGridDBTableView* view, int keyKolom)
      : QStyledItemDelegate(view), view_(view), basis_(view->itemDelegate()), keyKolom_(keyKolom) {}
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    // The key decides whether a value is secret, so it is read from the same row's key column. The
    // edit role is used for both cells to get the underlying data.
    const QString key = index.sibling(index.row(), keyKolom_).data(Qt::EditRole).toString();
    const QString waarde = index.data(Qt::EditRole).toString();
    const QString tonen = TInstellingenDatabaseDialoog::WaardeTonen(key, waarde);
    // Unchanged text means there is nothing to hide, and the grid's own delegate draws the cell. A
    // secret stored as plain "abc" comes back as "******", differs, and is drawn below.
    if (tonen == waarde) {
      basis_->paint(painter, option, index);
      return;
    }
    QStyleOptionViewItem optie(option);
    initStyleOption(&optie, index);
    // Must follow initStyleOption, which fills the text from the model and would put the plain
    // value back.
    optie.text = tonen;
    const QStyle* stijl = optie.widget ? optie.widget->style() : view_->style();
    stijl->drawControl(QStyle::CE_ItemViewItem, &optie, painter, optie.widget);
  }
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    return basis_->sizeHint(option, index);
  }

 private:
  TcxGridDBTableView* view_;
  QAbstractItemDelegate* basis_;
  int keyKolom_;
};

// Looks the key up at the moment of the call, so the result follows the dataset's current row.
// Gives an empty string without a table or without the field.
QString HuidigeKey(TDataSet* tabel) {
  TField* veld = tabel ? tabel->FindField(kKey) : nullptr;
  return veld ? veld->AsString() : QString();
}

}  // namespace

QString TInstellingenDatabaseDialoog::WaardeTonen(const QString& key, const QString& opgeslagen) {
  // Three conditions must hold before masking. An empty secret stays visibly empty, and a
  // protected one is shown in its protected form. The mask has a fixed six characters, so it does
  // not reveal the length of the value.
  if (IsGeheimeSleutel(key) && !opgeslagen.isEmpty() && !IsBeschermd(opgeslagen))
    return QStringLiteral("******");
  return opgeslagen;
}

QString TInstellingenDatabaseDialoog::WaardeOpslaan(const QString& key, const QString& getypt) {
  // Text that is already protected passes unchanged, so saving a shown protected value again does
  // not protect it twice. Empty text also passes, which lets a secret be cleared.
  if (!IsGeheimeSleutel(key) || getypt.isEmpty() || IsBeschermd(getypt))
    return getypt;
  return GeheimBeschermen(AdminFolderExpanded(), key, getypt);
}

TInstellingenDatabaseDialoog::TInstellingenDatabaseDialoog(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("InstellingenDatabaseDialoog"));
  setWindowTitle(QStringLiteral("Instellingen database bewerken"));
  // Without the data module the table stays null and the window still builds; the handlers below
  // test for that before touching the table.
  tabel_ = DataMod_Ord ? DataMod_Ord->Settings_Table : nullptr;
  if (tabel_ && !tabel_->Active())
    tabel_->Open();

  Grid = new TbrcxGrid(QStringLiteral("Grid_Instellingen"), this);
  GridView = Grid->AddView(QStringLiteral("Grid_InstellingenDBTableView1"), tabel_);
  GridView->ShowGroupByBox = false;
  GridView->ShowSearchPanel = true;
  // Cells are never edited in place: changes go through the edit form, whose value field has the
  // conversion for secrets.
  GridView->Editing = false;
  GridView->setEditTriggers(QAbstractItemView::NoEditTriggers);
  for (const QString& veld : GridView->ColumnFields())
    GridView->SetColumnVisible(veld, veld == kKey || veld == kValue);
  for (const QString& veld : {kKey, kValue}) {
    const int kolom = GridView->ColumnOfField(veld);
    if (kolom >= 0)
      GridView->horizontalHeader()->resizeSection(kolom, 300);
  }
  // Masking needs both columns, one to judge by and one to paint. The view does not take ownership
  // of a column delegate, so the delegate is given the view as its parent.
  if (const int key = GridView->ColumnOfField(kKey), waarde = GridView->ColumnOfField(kValue); key >= 0 && waarde >= 0)
    GridView->setItemDelegateForColumn(waarde, new TGeheimWeergave(GridView, key));
  GridView->UpdateStrips();

  const auto navKnop = [this](const char* naam, const char* icoon, const char* hint) {
    auto* k = new QToolButton(this);
    k->setObjectName(QString::fromLatin1(naam));
    k->setIcon(ThemaIcoon(QString::fromLatin1(icoon)));
    k->setToolTip(QString::fromUtf8(hint));
    k->setAutoRaise(true);
    return k;
  };
  Nav_Eerste = navKnop("Nav_Eerste", "go-first", "Eerste");
  Nav_Vorige = navKnop("Nav_Vorige", "go-previous", "Vorige");
  Nav_Volgende = navKnop("Nav_Volgende", "go-next", "Volgende");
  Nav_Laatste = navKnop("Nav_Laatste", "go-last", "Laatste");
  Nav_Bewerken = navKnop("Nav_Bewerken", "document-edit", "Bewerken");
  Nav_Bewaren = navKnop("Nav_Bewaren", "dialog-ok", "Bewaren");
  Nav_Annuleren = navKnop("Nav_Annuleren", "dialog-cancel", "Annuleren");
  Nav_Verversen = navKnop("Nav_Verversen", "view-refresh", "Verversen");
  auto* navigator = new QHBoxLayout;
  for (QToolButton* k :
       {Nav_Eerste, Nav_Vorige, Nav_Volgende, Nav_Laatste, Nav_Bewerken, Nav_Bewaren, Nav_Annuleren, Nav_Verversen})
    navigator->addWidget(k);
  navigator->addStretch();

  EditForm = new QWidget(this);
  EditForm->setObjectName(QStringLiteral("EditForm"));
  auto* form = new QFormLayout(EditForm);
  Edit_Key = new QLineEdit(EditForm);
  Edit_Key->setObjectName(QStringLiteral("Edit_Key"));
  Edit_Value = new QLineEdit(EditForm);
  Edit_Value->setObjectName(QStringLiteral("Edit_Value"));
  form->addRow(new QLabel(QStringLiteral("key"), EditForm), Edit_Key);
  form->addRow(new QLabel(QStringLiteral("value"), EditForm), Edit_Value);
  Button_Bewaren = new QPushButton(QStringLiteral("&Bewaren"), EditForm);
  Button_Bewaren->setObjectName(QStringLiteral("Button_Bewaren"));
  Button_Annuleren = new QPushButton(QStringLiteral("A&nnuleren"), EditForm);
  Button_Annuleren->setObjectName(QStringLiteral("Button_Annuleren"));
  form->addRow(KnoppenRij({Button_Bewaren, Button_Annuleren}));
  EditForm->hide();

  Button_Sluiten = new QPushButton(QStringLiteral("&Sluiten"), this);
  Button_Sluiten->setObjectName(QStringLiteral("Button_Sluiten"));
  // No button is the default: Enter edits the current row.
  for (QPushButton* k : {Button_Bewaren, Button_Annuleren, Button_Sluiten}) {
    // A push button in a dialog is auto-default unless told otherwise, so clearing only the
    // default flag would still let Enter press one.
    k->setAutoDefault(false);
    k->setDefault(false);
  }

  velden_ = new TDataControls(tabel_, this);
  velden_->Koppelen(Edit_Key, kKey);
  // The first function converts stored text for display, the second typed text for storage. Both
  // ask for the key when they are called, because the current row changes during the life of the
  // window.
  velden_->Koppelen(
      Edit_Value, kValue, [this](const QString& opgeslagen) { return WaardeTonen(HuidigeKey(tabel_), opgeslagen); },
      [this](const QString& getypt) { return WaardeOpslaan(HuidigeKey(tabel_), getypt); });

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(navigator);
  layout->addWidget(Grid, 1);
  layout->addWidget(EditForm);
  layout->addLayout(KnoppenRij({Button_Sluiten}));
  setMinimumSize(660, 360);
  resize(680, 480);

  // Runs a dataset method given as a member pointer, but only while browsing. During an edit or
  // insert the move and refresh buttons therefore do nothing, and the pending row stays put until
  // it is saved or cancelled.
  const auto stap = [this](void (TDataSet::*beweging)()) {
    if (tabel_ && tabel_->Active() && tabel_->State() == dsBrowse)
      (tabel_->*beweging)();
  };
  connect(Nav_Eerste, &QToolButton::clicked, this, [stap] { stap(&TDataSet::First); });
  connect(Nav_Vorige, &QToolButton::clicked, this, [stap] { stap(&TDataSet::Prior); });
  connect(Nav_Volgende, &QToolButton::clicked, this, [stap] { stap(&TDataSet::Next); });
  connect(Nav_Laatste, &QToolButton::clicked, this, [stap] { stap(&TDataSet::Last); });
  connect(Nav_Verversen, &QToolButton::clicked, this, [stap] { stap(&TDataSet::Refresh); });
  connect(Nav_Bewerken, &QToolButton::clicked, this, &TInstellingenDatabaseDialoog::EditFormTonen);
  connect(Nav_Bewaren, &QToolButton::clicked, this, [this] { Bewaren(); });
  connect(Nav_Annuleren, &QToolButton::clicked, this, &TInstellingenDatabaseDialoog::Annuleren);
  connect(Button_Bewaren, &QPushButton::clicked, this, [this] { Bewaren(); });
  connect(Button_Annuleren, &QPushButton::clicked, this, &TInstellingenDatabaseDialoog::Annuleren);
  // The call is virtual and reaches the override below, so with the edit form open the first click
  // only cancels the edit.
  connect(Button_Sluiten, &QPushButton::clicked, this, &QDialog::reject);
  connect(GridView, &QAbstractItemView::doubleClicked, this, &TInstellingenDatabaseDialoog::EditFormTonen);
  // The grid and both edits send their keys through eventFilter, which gives Enter its meaning in
  // each.
  GridView->installEventFilter(this);
  Edit_Key->installEventFilter(this);
  Edit_Value->installEventFilter(this);
  GridView->setFocus();
  setFocusProxy(GridView);
}

TInstellingenDatabaseDialoog::~TInstellingenDatabaseDialoog() {
  if (tabel_) {
    // The table belongs to the data module and outlives this window, so an unfinished edit must
    // not be left pending in it.
    if (tabel_->Active() && (tabel_->State() == dsEdit || tabel_->State() == dsInsert))
      tabel_->Cancel();
  }
}

void TInstellingenDatabaseDialoog::EditFormTonen() {
  // An empty table has no current row to edit, so the form stays closed.
  if (!tabel_ || !tabel_->Active() || tabel_->IsEmpty())
    return;
  EditForm->show();
  velden_->Vernieuwen();
  Edit_Value->setFocus();
  // Typing then replaces the whole shown text instead of adding to it, which matters when that
  // text is the mask.
  Edit_Value->selectAll();
}

bool TInstellingenDatabaseDialoog::Bewaren() {
  // Post is called only with a pending edit or insert; in browse state this merely closes the
  // form.
  if (tabel_ && tabel_->Active() && (tabel_->State() == dsEdit || tabel_->State() == dsInsert))
    tabel_->Post();
  EditForm->hide();
  GridView->setFocus();
  return true;
}

void TInstellingenDatabaseDialoog::Annuleren() {
  if (tabel_ && tabel_->Active() && (tabel_->State() == dsEdit || tabel_->State() == dsInsert))
    tabel_->Cancel();
  // Comes after Cancel, so the fields are refilled from the restored row and not from the dropped
  // changes.
  velden_->Vernieuwen();
  EditForm->hide();
  GridView->setFocus();
}

// Esc, the close box and the close button all arrive here.
void TInstellingenDatabaseDialoog::reject() {
  // Esc first leaves the edit form with the row as it was.
  if (EditForm->isVisible()) {
    Annuleren();
    return;
  }
  QDialog::reject();
}

bool TInstellingenDatabaseDialoog::eventFilter(QObject* object, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    const int toets = static_cast<QKeyEvent*>(event)->key();
    if (toets == Qt::Key_Return || toets == Qt::Key_Enter) {
      // Enter on the grid opens the form; in either edit it saves.
      if (object == GridView)
        EditFormTonen();
      else
        Bewaren();
      // Consumes the key, so neither the focused widget nor the dialog handles the same Enter
      // again.
      return true;
    }
  }
  return QDialog::eventFilter(object, event);
}

}  // namespace brevanto
