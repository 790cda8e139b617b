#pragma once
// "Nieuw budget": the start date (today or later) and the amount per day of
// a new budget. The values stay in this unit's variables for the budget
// window to take when the dialog closes with OK.

#include "platform/base/U_Currency.h"

#include <QDate>
#include <QDialog>

class QDateEdit;
class QLineEdit;
class QPushButton;

namespace brevanto {

extern QDate BudgetInputIngangsdatum;
extern Currency BudgetInputDagbudget;

class TBudgetinstellenInputDialoog : public QDialog {
  Q_OBJECT

 public:
  explicit TBudgetinstellenInputDialoog(QWidget* owner = nullptr);

  QDateEdit* DateEdit_Ingangsdatum = nullptr;
  QLineEdit* Edit_Dagbudget = nullptr;
  QPushButton* btnAccepteren = nullptr;
  QPushButton* btnAnnuleren = nullptr;

  void Accepteren();
};

extern class TBudgetinstellenInputDialoog* BudgetinstellenInputDialoog;

}  // namespace brevanto
