/*
 * Shows a customer's daily budgets in a grid over an in-memory table, takes new ones from an input
 * dialog and sends those to the shop. The first show fills the table through Laden; after that
 * Nieuw and Verwijderen change the table alone, until Accepteren sends the rows. The Nieuw flag of
 * a row ties this together: it decides what may be deleted and what is sent, and it is cleared
 * once the shop has accepted the row. BudgetInlognaam and BudgetMultishop must be set before the
 * window is shown, since they are read at the load and again at each send.
 */
#include "catalogue/D_Budgetinstellen.h"

#include "catalogue/D_BudgetinstellenInput.h"
#include "foundation/U_BusyCursor.h"
#include "foundation/U_FormRunner.h"
#include "foundation/U_MessageDialog.h"
#include "foundation/U_NumbersAndDates.h"
#include "foundation/U_brcxGrid.h"
#include "platform/db/U_MemTable.h"
#include "platform/ui/U_GridTableView.h"
#include "platform/ui/U_KnoppenRij.h"
#include "platform/ui/U_RadioGroup.h"
#include "weborders/U_API.h"

#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace brevanto {

QString BudgetInlognaam;
int BudgetMultishop = 0;
class TBudgetinstellenDialoog* BudgetinstellenDialoog = nullptr;

namespace {

// A table row as plain values, held while Sorteren empties and refills the table. An invalid einde
// is written back as no value.
struct rBudgetRij {
  bool nieuw = false;
  QDate ingang, einde;
  Currency dagbudget;
};

// How the list shows its dates and amounts; an open end is stored as the
// shop's far date and shown empty.
void Weergaven(TMemTable& t) {
  // Serves both date columns: null gives an empty text, another date the short format of the
  // default locale.
  const auto datum = [](const TField&, const TDbValue& v) {
    return v.IsNull() ? QString() : QLocale().toString(v.ToDate(), QLocale::ShortFormat);
  };
  t.FieldByName(QStringLiteral("Ingangsdatum")).OnGetText = datum;
  t.FieldByName(QStringLiteral("Einddatum")).OnGetText = [datum](const TField& f, const TDbValue& v) {
    // The far date is recognised by its year: a date in 3000 gives an empty cell, one in 2025 goes
    // on to the normal date text.
    const QString tekst = v.IsNull() ? QString() : v.ToDate().toString(QStringLiteral("yyyy"));
    return tekst.contains(QStringLiteral("3000")) ? QString() : datum(f, v);
  };
  t.FieldByName(QStringLiteral("Dagbudget")).OnGetText = [](const TField&, const TDbValue& v) {
    return v.IsNull() ? QString() : FormatRounded(2, Currency::FromRaw(v.ToDecimalRaw()));
  };
}

// Guards the field reads: a closed or empty table has no current row to read from.
bool OpRij(TMemTable& t) {
  return t.Active() && !t.IsEmpty();
}

}  // namespace

TBudgetinstellenDialoog::TBudgetinstellenDialoog(QWidget* owner)
    : QDialog(owner), MemData_Budgetten(std::make_unique<TMemTable>()) {
  setObjectName(QStringLiteral("BudgetinstellenDialoog"));
  setWindowTitle(QStringLiteral("Budget instellen"));
  // The order matters: the fields must exist before the table opens, and Weergaven hangs its
  // display functions on those fields.
  BudgetDatasetVelden(*MemData_Budgetten);
  MemData_Budgetten->Open();
  Weergaven(*MemData_Budgetten);

  Grid_Budgetten = new TbrcxGrid(QStringLiteral("Grid_Budgetten"), this);
  View_Budgetten = Grid_Budgetten->AddView(QStringLiteral("Grid_BudgettenDBTableView1"), MemData_Budgetten.get());
  View_Budgetten->setEditTriggers(QAbstractItemView::NoEditTriggers);
  View_Budgetten->setSelectionBehavior(QAbstractItemView::SelectRows);
  View_Budgetten->setSelectionMode(QAbstractItemView::SingleSelection);
  View_Budgetten->setTabKeyNavigation(false);
  View_Budgetten->SetColumnVisible(QStringLiteral("Nieuw"), false);
  View_Budgetten->SetColumnCaption(QStringLiteral("Ingangsdatum"), QStringLiteral("Ingangsdatum"));
  View_Budgetten->SetColumnCaption(QStringLiteral("Einddatum"), QStringLiteral("Einddatum"));
  View_Budgetten->SetColumnCaption(QStringLiteral("Dagbudget"), QStringLiteral("Dagbudget"));
  View_Budgetten->SetColumnAlignment(QStringLiteral("Dagbudget"), Qt::AlignRight | Qt::AlignVCenter);
  Grid_Budgetten->Loaded();

  RadioGroup_Weergave =
      new TRadioGroup(QStringLiteral("Weergave"), {QStringLiteral("Per week"), QStringLiteral("Per maand")}, this);
  RadioGroup_Weergave->setObjectName(QStringLiteral("RadioGroup_Weergave"));
  RadioGroup_Weergave->SetItemIndex(kBudgetPerWeek);

  btnNieuw = DialoogKnop(QStringLiteral("Nieuw"), "btnNieuw", this);
  btnVerwijderen = DialoogKnop(QStringLiteral("Verwijderen"), "btnVerwijderen", this);
  btnAccepteren = DialoogKnop(QStringLiteral("A&ccepteren"), "btnAccepteren", this);
  btnAnnuleren = DialoogKnop(QStringLiteral("A&nnuleren"), "btnAnnuleren", this);
  // No default button: Enter in the list never sends the budgets.
  for (QPushButton* b : {btnNieuw, btnVerwijderen, btnAccepteren, btnAnnuleren}) {
    // Qt makes push buttons in a dialog auto-default, so this has to be switched off for each
    // button.
    b->setAutoDefault(false);
    b->setDefault(false);
  }
  connect(btnNieuw, &QPushButton::clicked, this, &TBudgetinstellenDialoog::Nieuw);
  connect(btnVerwijderen, &QPushButton::clicked, this, &TBudgetinstellenDialoog::Verwijderen);
  connect(btnAccepteren, &QPushButton::clicked, this, [this] {
    // When Accepteren returns false the window stays open, so that the user can try again.
    if (Accepteren())
      done(kMrOk);
  });
  connect(btnAnnuleren, &QPushButton::clicked, this, [this] { done(kMrCancel); });
  // Whether deleting is allowed depends on the current row, so the button is rechecked at each
  // change of row.
  connect(View_Budgetten->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          [this] { KnoppenBijwerken(); });

  auto* zij = new QVBoxLayout;
  zij->addWidget(btnNieuw);
  zij->addWidget(btnVerwijderen);
  zij->addStretch(1);
  auto* midden = new QHBoxLayout;
  midden->addWidget(Grid_Budgetten, 1);
  midden->addLayout(zij);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(midden, 1);
  layout->addWidget(RadioGroup_Weergave);
  layout->addLayout(KnoppenRij({btnAccepteren, btnAnnuleren}));
  setMinimumSize(420, 300);
  KnoppenBijwerken();
}

// Defined here because unique_ptr needs the complete TMemTable to delete it, and the header has
// just a forward declaration.
TBudgetinstellenDialoog::~TBudgetinstellenDialoog() = default;

// Shop 3 gives the text "3"; 0 or a negative number gives an empty text.
QString TBudgetinstellenDialoog::ShopIdentificatie() const {
  return BudgetMultishop > 0 ? QString::number(BudgetMultishop) : QString();
}

void TBudgetinstellenDialoog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // A window gets a show event again when it reappears after being hidden; a second load would
  // then replace rows added but not yet sent. The flag is set before Laden, so a show event during
  // the load cannot start another one.
  if (!geladen_) {
    geladen_ = true;
    Laden();
    View_Budgetten->setFocus(Qt::OtherFocusReason);
  }
}

void TBudgetinstellenDialoog::Laden() {
  TBusyCursor bezig;
  // The choice is handed to the load and afterwards written back to the radio group, so a choice
  // changed by the load shows there.
  int keuze = RadioGroup_Weergave->ItemIndex();
  LoadCustomerBudgets(BudgetInlognaam, *MemData_Budgetten, keuze, ShopIdentificatie());
  RadioGroup_Weergave->SetItemIndex(keuze);
  // The API reopens the table: the display texts go with the fields.
  Weergaven(*MemData_Budgetten);
  Sorteren();
}

// Newest start first, then newest end: the rows are few, so the table is
// simply rewritten in that order.
void TBudgetinstellenDialoog::Sorteren() {
  TMemTable& t = *MemData_Budgetten;
  std::vector<rBudgetRij> rijen;
  for (t.First(); !t.Eof(); t.Next())
    rijen.push_back(
        {t.FieldByName(QStringLiteral("Nieuw")).AsBoolean(), t.FieldByName(QStringLiteral("Ingangsdatum")).AsDate(),
         t.FieldByName(QStringLiteral("Einddatum")).AsDate(), t.FieldByName(QStringLiteral("Dagbudget")).AsCurrency()});
  // Starts of 1 May and 1 June come out with June first. With equal starts the later end goes
  // first, and an invalid end, which QDate orders before valid ones, goes last. Rows equal in both
  // keep their order.
  std::stable_sort(rijen.begin(), rijen.end(), [](const rBudgetRij& a, const rBudgetRij& b) {
    if (a.ingang != b.ingang)
      return a.ingang > b.ingang;
    return a.einde > b.einde;
  });
  // The table may be emptied only now that rijen holds its rows.
  t.EmptyTable();
  for (const rBudgetRij& r : rijen) {
    t.Append();
    t.FieldByName(QStringLiteral("Nieuw")).SetAsBoolean(r.nieuw);
    t.FieldByName(QStringLiteral("Ingangsdatum")).SetAsDate(r.ingang);
    // Without an end date the field is left unset, so it stays null and shows empty.
    if (r.einde.isValid())
      t.FieldByName(QStringLiteral("Einddatum")).SetAsDate(r.einde);
    t.FieldByName(QStringLiteral("Dagbudget")).SetAsCurrency(r.dagbudget);
    t.Post();
  }
  t.First();
  KnoppenBijwerken();
}

// Takes the values from the input dialog's two variables, which are filled when that dialog closes
// with OK. The new row gets no end date and exists in memory alone until Accepteren sends it.
void TBudgetinstellenDialoog::Nieuw() {
  if (RunDialog(
          FormSlot(BudgetinstellenInputDialoog),
          [](QWidget* owner) -> QDialog* { return new class TBudgetinstellenInputDialoog(owner); },
          /*freeAfter=*/true, /*tag=*/0) != kMrOk)
    return;
  TMemTable& t = *MemData_Budgetten;
  try {
    t.Append();
    t.FieldByName(QStringLiteral("Nieuw")).SetAsBoolean(true);
    t.FieldByName(QStringLiteral("Ingangsdatum")).SetAsDate(BudgetInputIngangsdatum);
    t.FieldByName(QStringLiteral("Dagbudget")).SetAsCurrency(BudgetInputDagbudget);
    t.Post();
  } catch (const std::exception&) {
    // A failed assignment or Post leaves the row in insert state; cancelling brings the table back
    // to its stored rows.
    if (t.State() == dsInsert)
      t.Cancel();
    return;
  }
  // This rebuilds the table and ends on its first row, which is why the added row has to be looked
  // up again below.
  Sorteren();
  // The new row stays the current one.
  for (t.First(); !t.Eof(); t.Next())
    if (t.FieldByName(QStringLiteral("Nieuw")).AsBoolean() &&
        t.FieldByName(QStringLiteral("Ingangsdatum")).AsDate() == BudgetInputIngangsdatum)
      break;
  KnoppenBijwerken();
}

// Repeats the test that enables the button, because the method is public and can be called without
// it.
void TBudgetinstellenDialoog::Verwijderen() {
  TMemTable& t = *MemData_Budgetten;
  if (!OpRij(t) || !t.FieldByName(QStringLiteral("Nieuw")).AsBoolean())
    return;  // budgets the shop holds are not deleted here
  t.Delete();
  KnoppenBijwerken();
}

// Sends the new rows one by one in the order of the table and clears the flag of each accepted row
// at once. If five rows are new and the third call throws after two were accepted, the next
// attempt collects just the last three.
bool TBudgetinstellenDialoog::Accepteren() {
  TBusyCursor bezig;
  TMemTable& t = *MemData_Budgetten;
  const bool perWeek = RadioGroup_Weergave->ItemIndex() == kBudgetPerWeek;
  // The places of the new rows first: marking a row sent moves the cursor.
  QList<int> nieuw;
  // Places count from 0: new rows in the first and third position give 0 and 2, reached below by
  // First and that many times Next. They stay valid because the sending loop changes a flag and
  // adds or removes no rows.
  int plaats = 0;
  for (t.First(); !t.Eof(); t.Next(), ++plaats)
    if (t.FieldByName(QStringLiteral("Nieuw")).AsBoolean())
      nieuw << plaats;
  for (const int p : nieuw) {
    t.First();
    for (int i = 0; i < p; ++i)
      t.Next();
    try {
      if (SaveCustomerBudget(BudgetInlognaam, perWeek, ShopIdentificatie(),
                             t.FieldByName(QStringLiteral("Dagbudget")).AsCurrency(),
                             t.FieldByName(QStringLiteral("Ingangsdatum")).AsDate())) {
        // Sent: a second "Accepteren" does not send it again.
        t.Edit();
        t.FieldByName(QStringLiteral("Nieuw")).SetAsBoolean(false);
        t.Post();
      }
    } catch (const EShopApiFout&) {
      // The shop did not answer (the user was told): the window stays open
      // with the budgets not yet sent.
      KnoppenBijwerken();
      return false;
    }
  }
  return true;
}

void TBudgetinstellenDialoog::KnoppenBijwerken() {
  TMemTable& t = *MemData_Budgetten;
  // OpRij comes first, so the flag is not read when the list is empty.
  btnVerwijderen->setEnabled(OpRij(t) && t.FieldByName(QStringLiteral("Nieuw")).AsBoolean());
}

}  // namespace brevanto
