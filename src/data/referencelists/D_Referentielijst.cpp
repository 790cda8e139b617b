/*
 * Builds a dialog with a row list, a form of editors and command buttons over one table, and
 * decides when a pending row is posted, dropped or cancelled. The constructor lays out the frame;
 * TabelInstellen then has to run before the window is used, because it sets the table, the grid
 * and the editor bindings. Changes in the table come back through the followers to
 * CommandosBijwerken, which sets what is enabled and ends in the Bijwerken hook. Nieuw, Enter and
 * both ways of closing store through Bewaren.
 */
#include "data/referencelists/D_Referentielijst.h"

#include "platform/db/U_DataSetVolger.h"

#include "data/datamodule/MBTable.h"
#include "foundation/U_MessageDialog.h"
#include "foundation/U_brcxGrid.h"
#include "platform/db/U_DbError.h"
#include "platform/ui/U_DataControls.h"
#include "platform/ui/U_GridTableView.h"
#include "platform/ui/U_KnoppenRij.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace brevanto {

TReferentielijstDialoog::TReferentielijstDialoog(const QString& objectName, const QString& caption, QWidget* owner)
    : QDialog(owner) {
  setObjectName(objectName);
  setWindowTitle(caption);

  // Makes an action and a button that triggers it, so a shortcut and a click run the same handler.
  // The button's name swaps the first three letters: "actNieuw" becomes "btnNieuw". The button
  // does not follow the action's enabled state by itself.
  const auto actie = [this](const char* naam, const char* tekst, QPushButton*& knop) {
    auto* a = new QAction(QString::fromUtf8(tekst), this);
    a->setObjectName(QString::fromLatin1(naam));
    addAction(a);
    knop = new QPushButton(a->text(), this);
    knop->setObjectName(QStringLiteral("btn") + QString::fromLatin1(naam).mid(3));
    // Enter in an editor never presses a command: no default button.
    knop->setAutoDefault(false);
    connect(knop, &QPushButton::clicked, a, &QAction::trigger);
    return a;
  };
  actNieuw = actie("actNieuw", "&Nieuw", btnNieuw);
  actNieuw->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
  actNieuw->setShortcutContext(Qt::WindowShortcut);
  actVerwijderen = actie("actVerwijderen", "&Verwijderen", btnVerwijderen);
  actOngedaanMaken = actie("actOngedaanMaken", "&Ongedaan maken", btnOngedaanMaken);
  actSluiten = actie("actSluiten", "&Sluiten", btnSluiten);
  connect(actNieuw, &QAction::triggered, this, [this] { Nieuw(); });
  connect(actVerwijderen, &QAction::triggered, this, [this] { Verwijderen(); });
  connect(actOngedaanMaken, &QAction::triggered, this, [this] { OngedaanMaken(); });
  connect(actSluiten, &QAction::triggered, this, [this] { reject(); });

  menuBalk_ = new QMenuBar(this);
  menuBalk_->setObjectName(QStringLiteral("MenuBalk"));
  menuBalk_->setVisible(false);

  commandos_ = new QHBoxLayout;
  for (QPushButton* k : {btnNieuw, btnVerwijderen, btnOngedaanMaken})
    commandos_->addWidget(k);
  // The stretch has to stay the last item of the bar, because CommandoToevoegen inserts at count()
  // - 1. With three buttons and the stretch, count() is 4 and the next button lands at index 3,
  // right after btnOngedaanMaken.
  commandos_->addStretch(1);

  gridPlaats_ = new QWidget(this);
  gridPlaats_->setObjectName(QStringLiteral("GridPlaats"));
  auto* gridLayout = new QVBoxLayout(gridPlaats_);
  gridLayout->setContentsMargins(0, 0, 0, 0);
  editors_ = new QFormLayout;
  editors_->setFieldGrowthPolicy(QFormLayout::ExpandingFieldsGrow);

  auto* midden = new QHBoxLayout;
  midden->addWidget(gridPlaats_, 3);
  midden->addLayout(editors_, 2);
  auto* layout = new QVBoxLayout(this);
  layout->setMenuBar(menuBalk_);
  layout->addLayout(commandos_);
  layout->addLayout(midden, 1);
  layout->addLayout(KnoppenRij({btnSluiten}));
  // Fits a screen of 1024 by 768 with room to spare.
  setMinimumSize(600, 420);
  resize(760, 500);
}

TReferentielijstDialoog::~TReferentielijstDialoog() {
  // The links go before the table is closed or re-ordered, so that nothing
  // of the window runs while it is half gone.
  staat_.reset();
  detailStaat_.clear();
  delete velden_;
  velden_ = nullptr;
  TabellenSluiten();
}

// Opening comes first, since order and columns are only set on an active table. When the table
// stays closed, the grid and the bindings are still made, so the rest of the window finds its
// pointers set.
void TReferentielijstDialoog::TabelInstellen(TMBTable* tabel, const QString& volgorde, const QString& gridName,
                                             const QString& viewName, const QStringList& kolommen) {
  tabel_ = tabel;
  TabelGebruiken(tabel_);
  // Both the index name and the field list are kept, as either may have defined the old order.
  // volgordeGezet_ is set last, so an exception from the new order leaves nothing to put back.
  if (tabel_ && tabel_->Active() && !volgorde.isEmpty()) {
    vorigeIndexName_ = tabel_->IndexName();
    vorigeIndexFieldNames_ = tabel_->IndexFieldNames();
    tabel_->SetIndexFieldNames(volgorde);
    volgordeGezet_ = true;
  }
  grid_ = new TbrcxGrid(gridName, gridPlaats_);
  gridPlaats_->layout()->addWidget(grid_);
  view_ = grid_->AddView(viewName, tabel_);
  view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  view_->setSelectionBehavior(QAbstractItemView::SelectRows);
  view_->setSelectionMode(QAbstractItemView::SingleSelection);
  // Tab leaves the list for the editors instead of walking its cells.
  view_->setTabKeyNavigation(false);
  if (tabel_ && tabel_->Active()) {
    // Fields outside kolommen are hidden, not left out. The comparison ignores case, so
    // "omschrijving" in the list shows the field "Omschrijving".
    for (int i = 0; i < tabel_->FieldCount(); ++i) {
      const QString veld = tabel_->Fields(i).FieldName();
      view_->SetColumnVisible(veld, kolommen.contains(veld, Qt::CaseInsensitive));
    }
  }
  grid_->Loaded();

  velden_ = new TDataControls(tabel_, this);
  velden_->NaVernieuwen = [this] { CommandosBijwerken(); };
  staat_ = std::make_unique<TDataSetVolger>(
      tabel_, [this] { CommandosBijwerken(); }, true);
  CommandosBijwerken();
}

// An already active table returns before geopend_ is touched, which is how TabellenSluiten tells
// the tables this window opened from those that were open before it.
void TReferentielijstDialoog::TabelGebruiken(TDataSet* tabel) {
  if (!tabel || tabel->Active())
    return;
  if (auto* mb = dynamic_cast<TMBTable*>(tabel))
    mb->Open();  // reports its own failure; the window then shows no rows
  else
    tabel->Open();
  if (tabel->Active())
    geopend_ << tabel;
}

void TReferentielijstDialoog::TabellenSluiten() {
  if (volgordeGezet_ && tabel_ && tabel_->Active() && !geopend_.contains(tabel_)) {
    // Another window keeps the table: it gets its order back.
    try {
      if (Bewerkt())
        tabel_->Cancel();
      if (!vorigeIndexFieldNames_.isEmpty())
        tabel_->SetIndexFieldNames(vorigeIndexFieldNames_);
      else
        tabel_->SetIndexName(vorigeIndexName_);
    } catch (const std::exception&) {
      // The table keeps this window's order; nothing is lost by that.
    }
  }
  volgordeGezet_ = false;
  // std::exchange empties geopend_ before the loop, so a second call finds nothing to close. The
  // try stands inside the loop: a table that fails does not keep the later ones open.
  for (TDataSet* t : std::exchange(geopend_, {})) {
    try {
      if (t->Active()) {
        if (t->State() == dsEdit || t->State() == dsInsert)
          t->Cancel();
        t->Close();
      }
    } catch (const std::exception&) {
      // A table that cannot be closed stays open; the next opening uses it.
    }
  }
}

QLineEdit* TReferentielijstDialoog::TekstEditor(const char* objectName, const QString& label) {
  auto* e = new QLineEdit(this);
  e->setObjectName(QString::fromLatin1(objectName));
  editors_->addRow(label, e);
  return e;
}

QPlainTextEdit* TReferentielijstDialoog::MemoEditor(const char* objectName, const QString& label) {
  auto* m = new QPlainTextEdit(this);
  m->setObjectName(QString::fromLatin1(objectName));
  // Tab walks on to the next control instead of typing a tab.
  m->setTabChangesFocus(true);
  editors_->addRow(label, m);
  return m;
}

// objectName needs a three-letter prefix, since the button's name replaces it: "actKopie" gives
// "btnKopie". Only the click is connected, so a member that disables the action sets the button
// too, for instance in Bijwerken.
QAction* TReferentielijstDialoog::CommandoToevoegen(const char* objectName, const QString& caption,
                                                    QPushButton*& button) {
  auto* a = new QAction(caption, this);
  a->setObjectName(QString::fromLatin1(objectName));
  addAction(a);
  button = new QPushButton(caption, this);
  button->setObjectName(QStringLiteral("btn") + QString::fromLatin1(objectName).mid(3));
  button->setAutoDefault(false);
  connect(button, &QPushButton::clicked, a, &QAction::trigger);
  // Before the stretch that ends the bar.
  commandos_->insertWidget(commandos_->count() - 1, button);
  return a;
}

QMenu* TReferentielijstDialoog::MenuToevoegen(const QString& titel) {
  menuBalk_->setVisible(true);
  return menuBalk_->addMenu(titel);
}

rDetailLijst TReferentielijstDialoog::DetailToevoegen(TMBTable* tabel, const QString& titel, const QString& gridName,
                                                      const QString& viewName, const QStringList& kolommen) {
  rDetailLijst d;
  d.tabel = tabel;
  TabelGebruiken(tabel);
  d.vak = new QGroupBox(titel, this);
  // Takes the part after the first underscore: "Grid_Artikelen" gives "GroupBox_Artikelen".
  // Without an underscore indexOf returns -1, mid starts at 0 and the whole name is used.
  d.vak->setObjectName(QStringLiteral("GroupBox_") + gridName.mid(gridName.indexOf(QLatin1Char('_')) + 1));
  d.commandos = new QHBoxLayout;
  d.commandos->addStretch(1);
  d.grid = new TbrcxGrid(gridName, d.vak);
  d.view = d.grid->AddView(viewName, tabel);
  d.view->setEditTriggers(QAbstractItemView::NoEditTriggers);
  d.view->setSelectionBehavior(QAbstractItemView::SelectRows);
  d.view->setSelectionMode(QAbstractItemView::SingleSelection);
  d.view->setTabKeyNavigation(false);
  if (tabel && tabel->Active())
    for (int i = 0; i < tabel->FieldCount(); ++i) {
      const QString veld = tabel->Fields(i).FieldName();
      d.view->SetColumnVisible(veld, kolommen.contains(veld, Qt::CaseInsensitive));
    }
  d.grid->Loaded();
  auto* layout = new QVBoxLayout(d.vak);
  layout->addLayout(d.commandos);
  layout->addWidget(d.grid, 1);
  editors_->addRow(d.vak);
  // The commands follow the detail rows too.
  detailStaat_.push_back(std::make_unique<TDataSetVolger>(
      tabel, [this] { CommandosBijwerken(); }, true));
  return d;
}

QAction* TReferentielijstDialoog::DetailCommando(rDetailLijst& detail, const char* objectName, const QString& caption) {
  auto* a = new QAction(caption, this);
  a->setObjectName(QString::fromLatin1(objectName));
  addAction(a);
  auto* knop = new QPushButton(caption, detail.vak);
  knop->setObjectName(QStringLiteral("btn") + QString::fromLatin1(objectName));
  knop->setAutoDefault(false);
  connect(knop, &QPushButton::clicked, a, &QAction::trigger);
  // Keeps the button in step with the action, so a member only has to enable or disable the
  // returned action.
  connect(a, &QAction::changed, knop, [a, knop] { knop->setEnabled(a->isEnabled()); });
  detail.commandos->insertWidget(detail.commandos->count() - 1, knop);
  return a;
}

bool TReferentielijstDialoog::RijBewaren(TDataSet* tabel, bool annuleren) {
  if (!tabel || !tabel->Active() || (tabel->State() != dsEdit && tabel->State() != dsInsert))
    return true;
  try {
    tabel->Post();
  } catch (const EAbort&) {
    // refused; the data module said why
  } catch (const std::exception& e) {
    ShowMessageDialog(windowTitle(), -1, QString(), QString(), kMsgWaarschuwing, -1, QString::fromUtf8(e.what()));
  }
  // The state decides, not the absence of an exception: a row still in edit or insert was not
  // stored, however Post ended. With annuleren the row is then cancelled, but the result stays
  // false because the input is lost.
  const bool bewaard = tabel->State() != dsEdit && tabel->State() != dsInsert;
  if (!bewaard && annuleren)
    tabel->Cancel();
  return bewaard;
}

bool TReferentielijstDialoog::Bewerkt() const {
  return tabel_ && tabel_->Active() && (tabel_->State() == dsEdit || tabel_->State() == dsInsert);
}

QWidget* TReferentielijstDialoog::EersteEditor() const {
  for (int rij = 0; rij < editors_->rowCount(); ++rij)
    if (QLayoutItem* item = editors_->itemAt(rij, QFormLayout::FieldRole); item && item->widget())
      if (item->widget()->isEnabled() && item->widget()->focusPolicy() != Qt::NoFocus)
        return item->widget();
  return nullptr;
}

// Only a row in insert state can be untouched. A text of spaces counts as empty. Check boxes are
// left out, because they can hold a value when the user did nothing; another bound field with
// text, also one filled in by a default, makes the row count as filled.
bool TReferentielijstDialoog::OngemoeideRij() const {
  if (!tabel_ || tabel_->State() != dsInsert)
    return false;
  for (const auto& [control, veld] : velden_->Koppelingen()) {
    const TField* f = tabel_->FindField(veld);
    if (f && !f->IsNull() && !f->AsString().trimmed().isEmpty() && !qobject_cast<QCheckBox*>(control))
      return false;
  }
  return true;
}

// The untouched row is dropped before VoorBewaren runs, so a member's checks never complain about
// a row the user did not fill in. Dropping it counts as success, so closing or starting another
// row goes on.
bool TReferentielijstDialoog::Bewaren() {
  if (!Bewerkt())
    return true;
  if (OngemoeideRij()) {
    tabel_->Cancel();
    return true;
  }
  if (!VoorBewaren())
    return false;
  try {
    tabel_->Post();
  } catch (const EAbort&) {
    return false;  // refused; the data module said why
  } catch (const std::exception& e) {
    ShowMessageDialog(windowTitle(), -1, QString(), QString(), kMsgWaarschuwing, -1, QString::fromUtf8(e.what()));
    return false;
  }
  return !Bewerkt();
}

// The pending row goes first: when it cannot be stored, no new row is begun and the user stays in
// the old one.
void TReferentielijstDialoog::Nieuw() {
  if (!tabel_ || !tabel_->Active() || !Bewaren())
    return;
  if (!NieuweRij()) {
    CommandosBijwerken();
    return;
  }
  if (QWidget* eerste = EersteEditor())
    eerste->setFocus(Qt::ShortcutFocusReason);
  CommandosBijwerken();
}

bool TReferentielijstDialoog::NieuweRij() {
  tabel_->Append();
  return true;
}

void TReferentielijstDialoog::Verwijderen() {
  if (!tabel_ || !tabel_->Active())
    return;
  try {
    // A new row is not stored yet, so cancelling removes it and Delete is not called. An edit of a
    // stored row is cancelled first, and then that row is deleted.
    if (tabel_->State() == dsInsert)
      tabel_->Cancel();
    else if (!tabel_->IsEmpty()) {
      if (tabel_->State() == dsEdit)
        tabel_->Cancel();
      tabel_->Delete();
    }
  } catch (const EAbort&) {
    // Refused or not confirmed: the checks said why.
  } catch (const std::exception& e) {
    ShowMessageDialog(windowTitle(), -1, QString(), QString(), kMsgWaarschuwing, -1, QString::fromUtf8(e.what()));
  }
  CommandosBijwerken();
}

void TReferentielijstDialoog::OngedaanMaken() {
  if (Bewerkt())
    tabel_->Cancel();
  if (velden_)
    velden_->Vernieuwen();
  CommandosBijwerken();
}

void TReferentielijstDialoog::CommandosBijwerken() {
  const bool actief = tabel_ && tabel_->Active();
  const bool rij = actief && !tabel_->IsEmpty();
  actNieuw->setEnabled(actief);
  // Bewerkt() counts beside rij, so that the first new row of an empty list can be filled in and
  // dropped, whatever IsEmpty says during an insert.
  actVerwijderen->setEnabled(rij || Bewerkt());
  actOngedaanMaken->setEnabled(Bewerkt());
  btnNieuw->setEnabled(actNieuw->isEnabled());
  btnVerwijderen->setEnabled(actVerwijderen->isEnabled());
  btnOngedaanMaken->setEnabled(actOngedaanMaken->isEnabled());
  btnOngedaanMaken->setVisible(HeeftOngedaanMaken());
  // Editors only where there is a row to edit.
  for (int i = 0; i < editors_->count(); ++i)
    if (QLayoutItem* item = editors_->itemAt(i); item && item->widget())
      item->widget()->setEnabled(rij || Bewerkt());
  // Runs last, so that a member can overrule the states set above.
  Bijwerken();
}

void TReferentielijstDialoog::Bijwerken() {}

void TReferentielijstDialoog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (focusBijTonen_)
    focusBijTonen_->setFocus(Qt::OtherFocusReason);
  else if (view_)
    view_->setFocus(Qt::OtherFocusReason);
  CommandosBijwerken();
}

// Only keys the focused control leaves unhandled arrive here; in a MemoEditor Enter therefore
// starts a new line instead of storing the row.
void TReferentielijstDialoog::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
    // With a pending edit the first Esc cancels and the second closes. When the member offers no
    // undo, Esc goes to reject, which stores the edit rather than dropping it.
    if (HeeftOngedaanMaken() && Bewerkt()) {
      OngedaanMaken();
      event->accept();
      return;
    }
    reject();
    event->accept();
    return;
  }
  // Enter never closes a reference list: it stores the row being edited.
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    Bewaren();
    event->accept();
    return;
  }
  QDialog::keyPressEvent(event);
}

// AndereBewaren stores the other tables first, Bewaren runs only when that succeeded, and
// SluitenNaMislukteBewaring is asked only after a failure. QDialog::closeEvent calls reject on a
// visible dialog, so the same tests run again there, and an AndereBewaren has to accept being
// called with nothing left to store.
void TReferentielijstDialoog::closeEvent(QCloseEvent* event) {
  if (sluit_ || (AndereBewaren() && Bewaren()) || SluitenNaMislukteBewaring()) {
    if (Bewerkt())
      tabel_->Cancel();
    QDialog::closeEvent(event);
    return;
  }
  event->ignore();
}

void TReferentielijstDialoog::reject() {
  if (!(AndereBewaren() && Bewaren()) && !SluitenNaMislukteBewaring())
    return;
  if (Bewerkt())
    tabel_->Cancel();
  // While QDialog::reject runs, a close event passes closeEvent without storing again. The flag is
  // cleared afterwards, so a window that is shown again stores on its next close.
  sluit_ = true;
  QDialog::reject();
  sluit_ = false;
}

}  // namespace brevanto
