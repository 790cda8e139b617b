/*
 * Shows a customer's or article's criteria as a tick list and stores the ticks, with a second
 * window for keeping the standard list. The free functions hold the rules and the SQL, and the
 * window only moves their items into and out of CheckListBox1. On each showing the window settles
 * the table and owner number first, since filling the list and accepting both depend on them.
 * Standard and stored texts are then merged into one list, and until accept the ticks live in the
 * list widget alone. Accept reads the widget back and replaces what the owner had.
 */
#include "relations/D_Criteria.h"

#include "data/datamodule/MBTable.h"
#include "data/datamodule/U_DataMod_Ord.h"
#include "foundation/U_FormRunner.h"
#include "foundation/U_MessageDialog.h"
#include "platform/db/U_DbConnection.h"
#include "platform/db/U_DbText.h"
#include "platform/ui/U_DataControls.h"
#include "platform/ui/U_GridTableView.h"
#include "platform/ui/U_KnoppenRij.h"

#include <QApplication>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScopeGuard>
#include <QShowEvent>
#include <QVBoxLayout>

namespace brevanto {

TStandaardCriteriaDialoog* StandaardCriteriaDialoog = nullptr;
TCriteriaToekennenDialoog* CriteriaToekennenDialoog = nullptr;

namespace {

// Table and owner column go into the SQL text by name, which a bound parameter cannot do. They
// come from the literals in CriteriaTabel only; owner numbers and texts are bound.
struct rCriteriaTabel {
  const char* tabel;
  const char* eigenaarVeld;
};

rCriteriaTabel CriteriaTabel(tCriteriaEigenaar soort) {
  return soort == tCriteriaEigenaar::ceKlant ? rCriteriaTabel{"Klantcriteria", "KlantNummer"}
                                             : rCriteriaTabel{"Criteria", "ArtikelNummer"};
}

bool ZelfdeTekst(const QString& a, const QString& b) {
  return CompareUniCi(a, b) == 0;
}

// Index of the first item with this text, case ignored, or -1. The rules below use it both to tick
// an item and to keep doubles out.
int ItemMet(const QList<rCriteriumItem>& lijst, const QString& tekst) {
  for (int i = 0; i < lijst.size(); ++i)
    if (ZelfdeTekst(lijst[i].tekst, tekst))
      return i;
  return -1;
}

}  // namespace

// --- the rules -------------------------------------------------------------------

QList<rCriteriumItem> CriteriaLijstOpbouwen(const QStringList& standaard, const QStringList& toegekend) {
  // With standard "Vegan", "Bio" and assigned "bio", "Lokaal" the result is Vegan unticked, Bio
  // ticked, Lokaal ticked. The item keeps the standard spelling, so a later accept stores "Bio"
  // where "bio" was.
  QList<rCriteriumItem> lijst;
  for (const QString& tekst : standaard)
    if (!tekst.isEmpty() && ItemMet(lijst, tekst) < 0)
      lijst.append({tekst, false});
  for (const QString& tekst : toegekend) {
    const int i = ItemMet(lijst, tekst);
    if (i >= 0)
      lijst[i].aangevinkt = true;
    else if (!tekst.isEmpty())
      lijst.append({tekst, true});
  }
  return lijst;
}

bool CriteriumToevoegen(QList<rCriteriumItem>& lijst, const QString& tekst) {
  const QString t = tekst.trimmed();
  // Length is measured after trimming: 30 characters with spaces around them pass, 31 do not.
  // Spaces inside the text count.
  if (t.isEmpty() || t.size() > kCriteriumLengte || ItemMet(lijst, t) >= 0)
    return false;
  lijst.append({t, true});
  return true;
}

QStringList ToegekendeCriteria(TDbConnection& db, tCriteriaEigenaar soort, int eigenaar) {
  const rCriteriaTabel t = CriteriaTabel(soort);
  // The order matters to the list: assigned texts that are not standard are appended in the order
  // they come from here.
  const TDbResult r = db.Execute(QStringLiteral("SELECT Omschrijving FROM %1 WHERE %2 = ? ORDER BY Omschrijving")
                                     .arg(QLatin1String(t.tabel), QLatin1String(t.eigenaarVeld)),
                                 {TDbValue(eigenaar)});
  QStringList teksten;
  for (const TDbRow& rij : r.rows)
    teksten << rij[0].ToText();
  return teksten;
}

void CriteriaVastleggen(TDbConnection& db, tCriteriaEigenaar soort, int eigenaar, const QList<rCriteriumItem>& lijst) {
  const rCriteriaTabel t = CriteriaTabel(soort);
  // Each text once, as the key sees texts; a list built by the rules above
  // holds none twice, but the key must never be the one to find out.
  QList<rCriteriumItem> aangevinkt;
  // Items without a tick are dropped here, and that is how a criterion is taken away: the delete
  // below removes it and no insert brings it back. When nothing is ticked only the delete runs and
  // the owner ends up without criteria.
  for (const rCriteriumItem& item : lijst)
    if (item.aangevinkt && !item.tekst.isEmpty() && ItemMet(aangevinkt, item.tekst) < 0)
      aangevinkt.append(item);
  // The delete must come before the inserts, as a text that stays ticked would otherwise meet its
  // own old row in the key. Both lie between the start of the transaction and Commit, so an
  // exception from either leaves before anything is committed.
  TDbTransaction transactie(db);
  db.Execute(QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(QLatin1String(t.tabel), QLatin1String(t.eigenaarVeld)),
             {TDbValue(eigenaar)});
  const QString invoegen = QStringLiteral("INSERT INTO %1 (%2, Omschrijving) VALUES (?, ?)")
                               .arg(QLatin1String(t.tabel), QLatin1String(t.eigenaarVeld));
  for (const rCriteriumItem& item : aangevinkt)
    db.Execute(invoegen, {TDbValue(eigenaar), TDbValue(item.tekst)});
  transactie.Commit();
}

// --- "Standaard criteria" --------------------------------------------------------

TStandaardCriteriaDialoog::TStandaardCriteriaDialoog(QWidget* owner)
    : TReferentielijstDialoog(QStringLiteral("StandaardCriteriaDialoog"), QStringLiteral("Standaard criteria"), owner) {
  edtCriterium = new QLineEdit(this);
  edtCriterium->setObjectName(QStringLiteral("edtCriterium"));
  Editors()->addRow(QStringLiteral("Criterium:"), edtCriterium);
  // Without a data module the base class gets a null table, while the editor and the grid names
  // are still set up.
  TabelInstellen(DataMod_Ord ? DataMod_Ord->StdCriteria_Table : nullptr, QStringLiteral("Omschrijving"),
                 QStringLiteral("Grid_StdCriteria"), QStringLiteral("Grid_StdCriteriaDBTableView1"),
                 {QStringLiteral("Omschrijving")});
  Velden()->Koppelen(edtCriterium, QStringLiteral("Omschrijving"));
  setTabOrder(GridView(), edtCriterium);
  setMinimumSize(480, 360);
  resize(560, 420);
}

QWidget* TStandaardCriteriaDialoog::EersteEditor() const {
  return edtCriterium;
}

// --- "Criteria" ------------------------------------------------------------------

TCriteriaToekennenDialoog::TCriteriaToekennenDialoog(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("CriteriaToekennenDialoog"));
  setWindowTitle(QStringLiteral("Criteria"));

  CheckListBox1 = new QListWidget(this);
  CheckListBox1->setObjectName(QStringLiteral("CheckListBox1"));
  edtNieuw = new QLineEdit(this);
  edtNieuw->setObjectName(QStringLiteral("edtNieuw"));
  // The field stops typing at the same limit that CriteriumToevoegen checks; that check still
  // holds for a list built without this window.
  edtNieuw->setMaxLength(kCriteriumLengte);
  btnToevoegen = new QPushButton(QStringLiteral("&Toevoegen"), this);
  btnToevoegen->setObjectName(QStringLiteral("btnToevoegen"));
  btnStandaardCriteria = new QPushButton(QStringLiteral("&Standaard criteria..."), this);
  btnStandaardCriteria->setObjectName(QStringLiteral("btnStandaardCriteria"));
  btnAccepteren = new QPushButton(QStringLiteral("A&ccepteren"), this);
  btnAccepteren->setObjectName(QStringLiteral("btnAccepteren"));
  btnAnnuleren = new QPushButton(QStringLiteral("A&nnuleren"), this);
  btnAnnuleren->setObjectName(QStringLiteral("btnAnnuleren"));
  // Qt makes push buttons in a dialog auto-default, so the one with the focus would take over
  // Enter. With that off, the default button changes only where this class sets it.
  for (QPushButton* k : {btnToevoegen, btnStandaardCriteria, btnAccepteren, btnAnnuleren})
    k->setAutoDefault(false);
  btnAccepteren->setDefault(true);

  auto* nieuw = new QHBoxLayout;
  nieuw->addWidget(edtNieuw, 1);
  nieuw->addWidget(btnToevoegen);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(CheckListBox1, 1);
  layout->addLayout(nieuw);
  auto* voet = KnoppenRij({btnAccepteren, btnAnnuleren});
  voet->insertWidget(0, btnStandaardCriteria);
  layout->addLayout(voet);
  setMinimumSize(360, 320);
  resize(420, 440);

  connect(btnToevoegen, &QPushButton::clicked, this, &TCriteriaToekennenDialoog::Toevoegen);
  // Enter in the edit field adds, and goes no further: once the focus has
  // moved to the list the dialog would take it for the default button.
  edtNieuw->installEventFilter(this);
  connect(btnStandaardCriteria, &QPushButton::clicked, this, &TCriteriaToekennenDialoog::StandaardCriteriaClick);
  connect(btnAccepteren, &QPushButton::clicked, this, &TCriteriaToekennenDialoog::accept);
  connect(btnAnnuleren, &QPushButton::clicked, this, &TCriteriaToekennenDialoog::reject);
  // While the edit field has the focus Enter adds what was typed; elsewhere
  // it accepts.
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* nu) {
    // The signal comes for every focus change in the application, also with a null nu when no
    // widget has the focus; then the button is the default too. This window is the context object,
    // so Qt drops the connection along with it.
    if (btnAccepteren)
      btnAccepteren->setDefault(nu != edtNieuw);
  });
  setTabOrder(CheckListBox1, edtNieuw);
  setTabOrder(edtNieuw, btnToevoegen);
  setTabOrder(btnToevoegen, btnStandaardCriteria);
  setTabOrder(btnStandaardCriteria, btnAccepteren);
  setTabOrder(btnAccepteren, btnAnnuleren);
}

bool TCriteriaToekennenDialoog::eventFilter(QObject* watched, QEvent* event) {
  if (watched == edtNieuw && event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    // Enter on the numeric keypad carries KeypadModifier, so that one is masked out before the
    // test for no modifiers. Shift+Enter or Ctrl+Enter is not taken here and goes the usual way.
    if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
        (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
      Toevoegen();
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

TCriteriaToekennenDialoog::~TCriteriaToekennenDialoog() {
  // The global is cleared only when it points at this very window; destroying a second instance
  // must not wipe the pointer to the first.
  if (CriteriaToekennenDialoog == this)
    CriteriaToekennenDialoog = nullptr;
}

void TCriteriaToekennenDialoog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // A spontaneous show comes from the window system, as when a minimised window is restored.
  // Filling the list again then would throw away ticks not yet accepted.
  if (event->spontaneous())
    return;
  TDataMod_Ord* dm = DataMod_Ord;
  soort_ = FormTag(*this) == 2 ? tCriteriaEigenaar::ceKlant : tCriteriaEigenaar::ceArtikel;
  // Reset at each showing, so that a window shown again does not keep the owner or table of the
  // previous time when none is found now.
  eigenaar_ = -1;
  globCriteriaTable = nullptr;
  if (dm) {
    globCriteriaTable = soort_ == tCriteriaEigenaar::ceKlant ? dm->Klantcriteria_Table : dm->Criteria_Table;
    TMBTable* meester = soort_ == tCriteriaEigenaar::ceKlant ? dm->Klanten_Table : dm->Artikels_Table;
    // An empty table has no current owner, except while its first row is being inserted. Such a
    // row counts as soon as its Nummer is filled; a null number leaves eigenaar_ at -1.
    if (meester && meester->Active() && (!meester->IsEmpty() || meester->State() == dsInsert)) {
      const TField& nummer = meester->FieldByName(QStringLiteral("Nummer"));
      if (!nummer.IsNull())
        eigenaar_ = nummer.AsInteger();
    }
  }
  LijstVullen();
  // With owner -1 the list can be viewed but not accepted. The same test stands in accept(), which
  // can also be reached without the button.
  btnAccepteren->setEnabled(eigenaar_ >= 0);
  CheckListBox1->setFocus(Qt::OtherFocusReason);
}

void TCriteriaToekennenDialoog::ItemsZetten(const QList<rCriteriumItem>& items) {
  CheckListBox1->clear();
  for (const rCriteriumItem& i : items) {
    auto* item = new QListWidgetItem(i.tekst, CheckListBox1);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    item->setCheckState(i.aangevinkt ? Qt::Checked : Qt::Unchecked);
  }
  // A row is made current so that the arrow keys and the space bar work at once; an empty list has
  // no row to choose.
  if (CheckListBox1->count() > 0 && CheckListBox1->currentRow() < 0)
    CheckListBox1->setCurrentRow(0);
}

// Follows the widget's row order, which is the order in which CriteriaVastleggen inserts the
// ticked texts.
QList<rCriteriumItem> TCriteriaToekennenDialoog::Items() const {
  QList<rCriteriumItem> items;
  for (int i = 0; i < CheckListBox1->count(); ++i) {
    const QListWidgetItem* item = CheckListBox1->item(i);
    items.append({item->text(), item->checkState() == Qt::Checked});
  }
  return items;
}

void TCriteriaToekennenDialoog::LijstVullen() {
  QStringList standaard;
  QStringList toegekend;
  TDataMod_Ord* dm = DataMod_Ord;
  if (dm && dm->StdCriteria_Table) {
    TMBTable& t = *dm->StdCriteria_Table;
    if (!t.Active()) {
      t.Open();
      // Remembers that this window opened the table, so that done() closes it and leaves alone a
      // table that was open before. The flag is kept over repeated calls, because a second call
      // finds the table already open.
      stdGeopend_ = stdGeopend_ || t.Active();
    }
    if (t.Active()) {
      // An unfinished edit or insert in the standard list is cancelled before the index changes
      // and the rows are walked.
      if (t.State() == dsEdit || t.State() == dsInsert)
        t.Cancel();
      // This index decides the order in which the standard criteria appear. It is set only when
      // another one is active, and it is not put back afterwards.
      if (t.IndexName().compare(QStringLiteral("OmschrijvingIndex"), Qt::CaseInsensitive) != 0)
        t.SetIndexName(QStringLiteral("OmschrijvingIndex"));
      t.DisableControls();
      // Runs at the end of the block and also when reading a row throws, so that DisableControls
      // is always matched and bound controls do not stay frozen.
      const auto terug = qScopeGuard([&] { t.EnableControls(); });
      for (t.First(); !t.Eof(); t.Next())
        standaard << t.FieldByName(QStringLiteral("Omschrijving")).AsString();
    }
  }
  if (dm && eigenaar_ >= 0) {
    try {
      toegekend = ToegekendeCriteria(dm->EDBDatabase.Connection(), soort_, eigenaar_);
    } catch (const std::exception& e) {
      ShowMessageDialog(windowTitle(), -1, QString(), QString(), kMsgWaarschuwing, -1, QString::fromUtf8(e.what()));
    }
  }
  ItemsZetten(CriteriaLijstOpbouwen(standaard, toegekend));
}

void TCriteriaToekennenDialoog::Toevoegen() {
  // The rule is tried on a copy of the items. Only a new text adds a row to the widget, so the
  // existing rows keep their ticks; a refused text stays in the edit field.
  QList<rCriteriumItem> items = Items();
  if (CriteriumToevoegen(items, edtNieuw->text())) {
    auto* item = new QListWidgetItem(items.last().tekst, CheckListBox1);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Checked);
    CheckListBox1->setCurrentItem(item);
    edtNieuw->clear();
  }
  // Moving the focus to the list makes "A&ccepteren" the default button again through the
  // focusChanged handler. The Enter that led here was swallowed by eventFilter, so it does not
  // accept as well.
  CheckListBox1->setFocus(Qt::OtherFocusReason);
}

void TCriteriaToekennenDialoog::StandaardCriteriaClick() {
  RunDialog(StandaardCriteriaDialoog);
  // The list is built anew from what is stored: ticks not yet accepted go.
  LijstVullen();
}

void TCriteriaToekennenDialoog::accept() {
  TDataMod_Ord* dm = DataMod_Ord;
  if (!dm || eigenaar_ < 0)
    return;
  try {
    CriteriaVastleggen(dm->EDBDatabase.Connection(), soort_, eigenaar_, Items());
  } catch (const std::exception& e) {
    // Nothing was changed; the window stays so that the ticks are not lost.
    ShowMessageDialog(windowTitle(), -1, QString(), QString(), kMsgWaarschuwing, -1, QString::fromUtf8(e.what()));
    return;
  }
  // The rows were changed by SQL, outside this dataset, so it has to read them again. That is done
  // only in browse state, to leave a row being edited alone.
  if (globCriteriaTable && globCriteriaTable->Active() && globCriteriaTable->State() == dsBrowse)
    globCriteriaTable->Refresh();
  QDialog::accept();
}

void TCriteriaToekennenDialoog::done(int result) {
  // QDialog ends both accept and reject through done(), so a table opened by LijstVullen is closed
  // whichever way the window goes. The flag is then cleared for the next showing.
  if (stdGeopend_ && DataMod_Ord && DataMod_Ord->StdCriteria_Table && DataMod_Ord->StdCriteria_Table->Active())
    DataMod_Ord->StdCriteria_Table->Close();
  stdGeopend_ = false;
  QDialog::done(result);
}

}  // namespace brevanto
