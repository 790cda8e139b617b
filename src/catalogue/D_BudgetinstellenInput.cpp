/*
 * Asks for the start date and the daily amount of a new budget and hands them over through two
 * variables of this unit. Accepteren fills both before it closes with OK; on any other way out
 * they keep their earlier values, so a caller may use them only after kMrOk.
 */
#include "catalogue/D_BudgetinstellenInput.h"

#include "catalogue/variants/U_Varianten.h"
#include "foundation/U_MessageDialog.h"
#include "platform/ui/U_KnoppenRij.h"

#include <QDateEdit>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace brevanto {

QDate BudgetInputIngangsdatum;
Currency BudgetInputDagbudget;
class TBudgetinstellenInputDialoog* BudgetinstellenInputDialoog = nullptr;

TBudgetinstellenInputDialoog::TBudgetinstellenInputDialoog(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("BudgetinstellenInputDialoog"));
  setWindowTitle(QStringLiteral("Nieuw budget"));
  DateEdit_Ingangsdatum = new QDateEdit(QDate::currentDate(), this);
  DateEdit_Ingangsdatum->setObjectName(QStringLiteral("DateEdit_Ingangsdatum"));
  DateEdit_Ingangsdatum->setCalendarPopup(true);
  // The minimum is fixed when the dialog is built and does not move along with the clock.
  DateEdit_Ingangsdatum->setMinimumDate(QDate::currentDate());
  Edit_Dagbudget = new QLineEdit(QStringLiteral("0"), this);
  Edit_Dagbudget->setObjectName(QStringLiteral("Edit_Dagbudget"));
  Edit_Dagbudget->setAlignment(Qt::AlignRight);
  btnAccepteren = DialoogKnop(QStringLiteral("A&ccepteren"), "btnAccepteren", this);
  btnAnnuleren = DialoogKnop(QStringLiteral("A&nnuleren"), "btnAnnuleren", this);
  for (QPushButton* b : {btnAccepteren, btnAnnuleren}) {
    // Enter in the amount field then presses neither button.
    b->setAutoDefault(false);
    b->setDefault(false);
  }
  connect(btnAccepteren, &QPushButton::clicked, this, &TBudgetinstellenInputDialoog::Accepteren);
  connect(btnAnnuleren, &QPushButton::clicked, this, [this] { done(kMrCancel); });

  auto* form = new QFormLayout;
  form->addRow(QStringLiteral("Ingangsdatum:"), DateEdit_Ingangsdatum);
  form->addRow(QStringLiteral("Dagbudget:"), Edit_Dagbudget);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addStretch(1);
  layout->addLayout(KnoppenRij({btnAccepteren, btnAnnuleren}));
  setMinimumSize(300, 130);
  DateEdit_Ingangsdatum->setFocus(Qt::OtherFocusReason);
}

void TBudgetinstellenInputDialoog::Accepteren() {
  // A budget cannot start in the past: nothing is added then.
  if (DateEdit_Ingangsdatum->date() < QDate::currentDate()) {
    // Possible despite the editor's minimum when the dialog stays open past midnight: the 5th,
    // chosen on the 5th, is refused on the 6th.
    done(kMrCancel);
    return;
  }
  // Both variables must be set before done, since the caller reads them once the dialog has
  // closed.
  BudgetInputIngangsdatum = DateEdit_Ingangsdatum->date();
  BudgetInputDagbudget = BedragUitInvoer(Edit_Dagbudget->text());
  done(kMrOk);
}

}  // namespace brevanto
