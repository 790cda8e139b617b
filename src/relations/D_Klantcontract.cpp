/*
 * Provides an editor for contract types and a window that lists customer contracts and extends
 * them by one term. The window and the extension routine share the data module's contract table:
 * the window collects the chosen numbers, posts an open edit and hands the numbers over. The
 * routine reads the terms in one query, then edits each contract through that table inside one
 * transaction. This moves the current record, so the window locates its first contract again
 * afterwards. Closing posts a pending edit and lifts the filter, because the table belongs to the
 * data module and not to the window.
 */
#include "relations/D_Klantcontract.h"

#include "data/datamodule/MBTable.h"
#include "data/datamodule/U_DataMod_Ord.h"
#include "platform/db/U_DbConnection.h"
#include "platform/ui/U_DataControls.h"
#include "platform/ui/U_GridTableView.h"
#include "platform/ui/U_IntegerEdit.h"

#include "foundation/U_MessageDialog.h"
#include "foundation/U_brcxGrid.h"
#include "platform/db/U_DataSetModel.h"
#include "platform/db/U_DataSetVolger.h"
#include "platform/db/U_DbError.h"
#include "platform/ui/U_KnoppenRij.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <QDateTime>
#include <QHash>
#include <QSet>

namespace brevanto {

class TContracttypeDialoog* ContracttypeDialoog = nullptr;
class TKlantcontractDialoog* KlantcontractDialoog = nullptr;

// The order matters: the editors exist before they are bound, and the table is set before the
// captions, which go to the view that GridView returns.
TContracttypeDialoog::TContracttypeDialoog(QWidget* owner)
    : TReferentielijstDialoog(QStringLiteral("ContracttypeDialoog"), QStringLiteral("Contracttype"), owner) {
  edtOmschrijving = TekstEditor("edtOmschrijving", QStringLiteral("Omschrijving:"));
  const auto getal = [this](const char* naam, const QString& label) {
    auto* e = new TIntegerEdit(this);
    e->setObjectName(QString::fromLatin1(naam));
    Editors()->addRow(label, e);
    return e;
  };
  edtDuur = getal("edtDuur", QStringLiteral("Duur in maanden:"));
  edtWaarschuwing = getal("edtWaarschuwing", QStringLiteral("Waarschuwing in maanden:"));
  edtArtikelnr = getal("edtArtikelnr", QStringLiteral("Artikelnummer:"));
  TDataMod_Ord* dm = DataMod_Ord;
  // Matched by index with koppen below: a column added here needs its caption at the same position
  // there, or the later captions shift by one.
  const QStringList kolommen{QStringLiteral("nummer"), QStringLiteral("omschrijving"), QStringLiteral("duurinmaanden"),
                             QStringLiteral("waarshuwingindagen"), QStringLiteral("artikelnr")};
  // Without a data module the dialog is still built, with no table behind it.
  TabelInstellen(dm ? dm->Contracttype_Table : nullptr, QString(), QStringLiteral("Grid_Contracttype"),
                 QStringLiteral("Grid_ContracttypeDBTableView1"), kolommen);
  if (TcxGridDBTableView* view = GridView()) {
    const QStringList koppen{QStringLiteral("Nummer"), QStringLiteral("Omschrijving"), QStringLiteral("Duur (maanden)"),
                             QStringLiteral("Waarschuwing (maanden)"), QStringLiteral("Artikel")};
    for (int i = 0; i < kolommen.size(); ++i)
      view->SetColumnCaption(kolommen[i], koppen[i]);
  }
  Velden()->Koppelen(edtOmschrijving, QStringLiteral("omschrijving"));
  Velden()->Koppelen(edtDuur, QStringLiteral("duurinmaanden"));
  Velden()->Koppelen(edtWaarschuwing, QStringLiteral("waarshuwingindagen"));
  Velden()->Koppelen(edtArtikelnr, QStringLiteral("artikelnr"));
  // Each call places its second widget directly after its first, so the chain has to be written in
  // tabbing order.
  setTabOrder(GridView(), edtOmschrijving);
  setTabOrder(edtOmschrijving, edtDuur);
  setTabOrder(edtDuur, edtWaarschuwing);
  setTabOrder(edtWaarschuwing, edtArtikelnr);
}

// Works in two passes: one query fetches all terms, then the table is edited contract by contract.
// Without a data module or without numbers the result is two empty lists.
rVerlengUitkomst KlantcontractenVerlengen(const QList<int>& nummers) {
  rVerlengUitkomst uit;
  TDataMod_Ord* dm = DataMod_Ord;
  if (!dm || nummers.isEmpty())
    return uit;
  TMBTable& contracten = *dm->Klantcontract_Table;
  if (!contracten.Active())
    contracten.Open();
  TDbConnection& db = dm->EDBDatabase.Connection();
  // The term of each contract's type, read once for all of them.
  QStringList vragen;
  QList<TDbValue> waarden;
  QList<int> uniek;
  // Keeps the first occurrence of each number and its order: 7, 3, 7 becomes 7, 3 with the
  // placeholders "?, ?". A number left in twice would move its contract two terms on.
  for (int n : nummers)
    if (!uniek.contains(n)) {
      uniek << n;
      vragen << QStringLiteral("?");
      waarden << n;
    }
  // Contract number to term in months. The left join keeps a contract without a type in the
  // result; its null term becomes 0 and the contract is skipped below. A contract that no longer
  // exists has no entry at all.
  QHash<int, int> maanden;
  for (const TDbRow& r :
       db.Execute(QStringLiteral("SELECT k.nummer, t.duurinmaanden FROM klantcontract k LEFT JOIN cvontracttype t ON "
                                 "t.nummer = k.contracttypenr WHERE k.nummer IN (") +
                      vragen.join(QStringLiteral(", ")) + QStringLiteral(")"),
                  waarden)
           .rows)
    maanden.insert(static_cast<int>(r[0].ToInt64()), r[1].IsNull() ? 0 : static_cast<int>(r[1].ToInt64()));

  // Gathered during the transaction and copied to the result only after the commit.
  rVerlengUitkomst gedaan;
  {
    TDbTransaction tx(db);
    try {
      for (int n : uniek) {
        if (!maanden.contains(n) || !contracten.Locate(QStringLiteral("nummer"), {n}))
          continue;  // gone meanwhile
        // Read before anything is written, because both new dates are derived from the old end and
        // a change of start may alter the end field.
        const QDateTime einde = contracten.FieldByName(QStringLiteral("einde")).AsDateTime();
        const int termijn = maanden.value(n);
        // Nothing to count from, or no term to add: the contract is reported as skipped and the
        // others continue.
        if (!einde.isValid() || termijn <= 0) {
          gedaan.overgeslagen << n;
          continue;
        }
        contracten.Edit();
        // With a term of 1, a contract ending on 31 January now starts on 31 January and ends on
        // the last day of February. The next extension counts from that shorter day, giving 28
        // March after 28 February.
        contracten.FieldByName(QStringLiteral("start")).SetAsDateTime(einde);
        // Set after start: whatever start's change made of the end, the
        // extension's end is one term after the old one.
        contracten.FieldByName(QStringLiteral("einde")).SetAsDateTime(einde.addMonths(termijn));
        contracten.Post();
        gedaan.verlengd << n;
      }
      // Reached only when every contract in the list was posted or skipped.
      tx.Commit();
    } catch (...) {
      // An edit that failed halfway would leave the shared table in edit state for its next user.
      if (contracten.State() == dsEdit)
        contracten.Cancel();
      // The rows as they stand again after the rollback.
      try {
        contracten.Refresh();
      } catch (const std::exception&) {
      }
      // The original error goes on to the caller; a failing refresh above is swallowed so that it
      // cannot take its place.
      throw;
    }
  }
  uit = gedaan;
  return uit;
}

// --- Klantcontract ---------------------------------------------------------------------------

TKlantcontractDialoog::TKlantcontractDialoog(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("KlantcontractDialoog"));
  setWindowTitle(QStringLiteral("Klantcontract"));
  TDataMod_Ord* dm = DataMod_Ord;
  TMBTable* contracten = dm ? dm->Klantcontract_Table : nullptr;
  // The tables the window needs, opened when closed (and closed again only
  // then).
  if (dm)
    for (TMBTable* t : {dm->KlantenNG_Table, dm->Contracttype_Table, contracten})
      if (t && !t->Active()) {
        t->Open();
        // Only tables that this window opened itself are remembered, so the destructor leaves
        // alone those another window already had open.
        if (t->Active())
          geopend_ << t;
      }
  Grid = new TbrcxGrid(QStringLiteral("Grid_Klantcontract"), this);
  View = Grid->AddView(QStringLiteral("Grid_KlantcontractDBTableView1"), contracten);
  // The grid is for reading and selecting only; whole rows with extended selection let one command
  // take several contracts.
  View->setEditTriggers(QAbstractItemView::NoEditTriggers);
  View->setSelectionBehavior(QAbstractItemView::SelectRows);
  View->setSelectionMode(QAbstractItemView::ExtendedSelection);
  // Tab leaves the grid for the next control instead of walking through the cells.
  View->setTabKeyNavigation(false);
  View->ShowFooter = true;
  View->SetSummary(QStringLiteral("opgezegd"), TDataSet::agCount);
  View->SetColumnCaption(QStringLiteral("opzegginggaatinop"), QStringLiteral("Opzegging gaat in op"));
  // The contract's customer and type beside it; the term and the warning
  // period count months, whatever the stored column's name says.
  const std::pair<const char*, const char*> koppen[] = {{"Klantnaam", "Klant"},
                                                        {"Klantcontactpersoon", "Contactpersoon"},
                                                        {"Email", "E-mail"},
                                                        {"BTWnummer", "BTW-nummer"},
                                                        {"Intracommunautaire", "Intracommunautair"},
                                                        {"contracttype", "Contracttype"},
                                                        {"Contractduurinmaanden", "Duur (maanden)"},
                                                        {"waarschuwingindagen", "Waarschuwing (maanden)"},
                                                        {"artikelnr", "Artikel"}};
  for (const auto& [veld, kop] : koppen)
    View->SetColumnCaption(QString::fromLatin1(veld), QString::fromUtf8(kop));
  View->UpdateStrips();
  Grid->Loaded();
  lblKlant = new QLabel(this);
  lblKlant->setObjectName(QStringLiteral("lblKlant"));
  // A customer's name that contains markup characters is shown literally.
  lblKlant->setTextFormat(Qt::PlainText);
  btnVerlengen = new QPushButton(QStringLiteral("Verlengen"), this);
  btnVerlengen->setObjectName(QStringLiteral("btnVerlengen"));
  // Enter in the dialog must not set off an extension through an automatic default button.
  btnVerlengen->setAutoDefault(false);
  FilterCheckBox = new QCheckBox(QStringLiteral("Filter"), this);
  FilterCheckBox->setObjectName(QStringLiteral("FilterCheckBox"));
  btnSluiten = new QPushButton(QStringLiteral("&Sluiten"), this);
  btnSluiten->setObjectName(QStringLiteral("btnSluiten"));
  btnSluiten->setAutoDefault(false);
  connect(btnVerlengen, &QPushButton::clicked, this, [this] { Verlengen(); });
  connect(FilterCheckBox, &QCheckBox::toggled, this, [this](bool aan) { FilterWijzigen(aan); });
  // Goes through reject, as Escape and the title bar's close do, so each way out posts and
  // unfilters.
  connect(btnSluiten, &QPushButton::clicked, this, [this] { reject(); });
  auto* boven = new QHBoxLayout;
  boven->addWidget(btnVerlengen);
  boven->addWidget(FilterCheckBox);
  boven->addStretch(1);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(boven);
  layout->addWidget(Grid, 1);
  layout->addWidget(lblKlant);
  layout->addLayout(KnoppenRij({btnSluiten}));
  setMinimumSize(640, 420);
  resize(900, 560);
  // Created after lblKlant, which its callback writes to.
  volger_ = std::make_unique<TDataSetVolger>(
      contracten, [this] { KlantTonen(); }, true);
  // On the current customer's first contract.
  if (contracten && contracten->Active() && dm->Klanten_Table && dm->Klanten_Table->Active() &&
      !dm->Klanten_Table->IsEmpty()) {
    const TDbValue klant = dm->Klanten_Table->FieldByName(QStringLiteral("Nummer")).Value();
    // MIN gives null for a customer without contracts; the table then stays on the record it was
    // on.
    const TDbValue eerste =
        dm->EDBDatabase.Connection()
            .Execute(QStringLiteral("SELECT MIN(nummer) FROM klantcontract WHERE klantnr = ?"), {klant})
            .Scalar();
    if (!eerste.IsNull())
      contracten->Locate(QStringLiteral("nummer"), {eerste});
  }
  KlantTonen();
  View->setFocus(Qt::OtherFocusReason);
}

TKlantcontractDialoog::~TKlantcontractDialoog() {
  // The follower goes first, so that the closing tables cannot call back into a window half
  // destroyed. The grid goes next, because its view shows the contract table.
  volger_.reset();
  delete Grid;
  Grid = nullptr;
  // The list is emptied while it is taken over, and errors are caught per table: one that fails to
  // close does not keep the others open, and no std::exception leaves the destructor.
  for (TDataSet* t : std::exchange(geopend_, {}))
    try {
      if (t->Active())
        t->Close();
    } catch (const std::exception&) {
    }
}

void TKlantcontractDialoog::KlantTonen() {
  TDataMod_Ord* dm = DataMod_Ord;
  TMBTable* c = dm ? dm->Klantcontract_Table : nullptr;
  if (!lblKlant || !c || !c->Active() || c->IsEmpty()) {
    // An empty or closed table clears the line, so no earlier customer stays on display.
    if (lblKlant)
      lblKlant->clear();
    return;
  }
  // The customer's details by key, one row.
  const TDbResult r = dm->EDBDatabase.Connection().Execute(
      QStringLiteral("SELECT Bedrijfsnaam, Contactpersoon, Plaats, Land FROM Klanten WHERE Nummer = ?"),
      {c->FieldByName(QStringLiteral("klantnr")).Value()});
  QStringList delen;
  // Empty parts are left out so that no loose commas appear: a name, no contact, a town and a
  // country give three parts joined by two commas.
  if (!r.rows.empty())
    for (const TDbValue& v : r.rows[0])
      if (!v.IsNull() && !v.ToText().isEmpty())
        delen << v.ToText();
  lblKlant->setText(QStringLiteral("Klant: ") + delen.join(QStringLiteral(", ")));
}

QList<int> TKlantcontractDialoog::GekozenContracten() const {
  QList<int> lijst;
  TMBTable* c = DataMod_Ord ? DataMod_Ord->Klantcontract_Table : nullptr;
  if (!c || !c->Active() || c->IsEmpty())
    return lijst;
  const QModelIndexList rijen = View->selectionModel() ? View->selectionModel()->selectedRows() : QModelIndexList();
  if (rijen.size() >= 2 && View->Model())
    for (const QModelIndex& i : rijen) {
      // Read from the model by row, which leaves the table's current record where it is.
      const TDbValue v = View->Model()->RowValue(i.row(), QStringLiteral("nummer"));
      if (!v.IsNull() && !lijst.contains(static_cast<int>(v.ToInt64())))
        lijst << static_cast<int>(v.ToInt64());
    }
  // A single selected row also ends here, as does a selection that yields fewer than two distinct
  // numbers. The current record then decides.
  if (lijst.size() < 2)
    lijst = {c->FieldByName(QStringLiteral("nummer")).AsInteger()};
  return lijst;
}

void TKlantcontractDialoog::Verlengen() {
  TMBTable* c = DataMod_Ord ? DataMod_Ord->Klantcontract_Table : nullptr;
  if (!c || !c->Active() || c->IsEmpty())
    return;
  // Collected before the post and the extension, both of which can move the current record or the
  // selection.
  const QList<int> nummers = GekozenContracten();
  try {
    // The extension calls Edit on this same table, so an edit still open is stored first. If that
    // post fails, no contract is extended.
    if (c->State() == dsEdit || c->State() == dsInsert)
      c->Post();
    KlantcontractenVerlengen(nummers);
  } catch (const EDatabaseError& e) {
    // A record locked elsewhere gets its own message; other database errors show their own text.
    if (e.ErrorCode() == dbeLocked)
      ShowMessageDialog(QString(), 31591, QString(), QString(), kMsgWaarschuwing, 31592);
    else
      ShowMessageDialog(windowTitle(), -1, QString(), QString(), kMsgWaarschuwing, -1, e.Message());
  }
  // Also done after a failure, since the routine may have stopped on any of the contracts.
  if (!nummers.isEmpty())
    c->Locate(QStringLiteral("nummer"), {nummers.first()});
}

void TKlantcontractDialoog::FilterWijzigen(bool aan) {
  TMBTable* c = DataMod_Ord ? DataMod_Ord->Klantcontract_Table : nullptr;
  if (!c || !c->Active())
    return;
  // Stored before the filter changes, as the record being edited may drop out of view.
  if (c->State() == dsEdit || c->State() == dsInsert)
    c->Post();
  c->SetFiltered(aan);
}

void TKlantcontractDialoog::reject() {
  TMBTable* c = DataMod_Ord ? DataMod_Ord->Klantcontract_Table : nullptr;
  try {
    if (c && c->Active() && (c->State() == dsEdit || c->State() == dsInsert))
      c->Post();
    if (c && c->Active() && c->Filtered())
      c->SetFiltered(false);
  } catch (const std::exception& e) {
    // A failed post or filter change keeps the window open, so the entered values can still be
    // corrected.
    ShowMessageDialog(windowTitle(), -1, QString(), QString(), kMsgWaarschuwing, -1, QString::fromUtf8(e.what()));
    return;
  }
  QDialog::reject();
}

}  // namespace brevanto
