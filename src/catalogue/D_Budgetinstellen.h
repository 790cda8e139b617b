#pragma once
// "Budget instellen": a foodservice customer's daily budgets as the shop
// keeps them, and new ones to send to the shop. The budgets live on the shop
// server; the window reads them when it opens and sends only the rows added
// here, each once: a budget the shop accepted is no longer new, so that a
// second "Accepteren" after a failure sends only the rest.

#include "platform/base/U_Currency.h"

#include <QDialog>

#include <memory>

class QPushButton;

namespace brevanto {

class TMemTable;
class TRadioGroup;
class TbrcxGrid;
class TcxGridDBTableView;

// The hand-over values: the customer's shop user code and the number of its
// shop (0 the base shop).
extern QString BudgetInlognaam;
extern int BudgetMultishop;

class TBudgetinstellenDialoog : public QDialog {
  Q_OBJECT

 public:
  explicit TBudgetinstellenDialoog(QWidget* owner = nullptr);
  ~TBudgetinstellenDialoog() override;

  std::unique_ptr<TMemTable> MemData_Budgetten;
  TbrcxGrid* Grid_Budgetten = nullptr;
  TcxGridDBTableView* View_Budgetten = nullptr;
  TRadioGroup* RadioGroup_Weergave = nullptr;
  QPushButton* btnNieuw = nullptr;
  QPushButton* btnVerwijderen = nullptr;
  QPushButton* btnAccepteren = nullptr;
  QPushButton* btnAnnuleren = nullptr;

  // The shop's identification of the customer's shop: empty for the base
  // shop.
  QString ShopIdentificatie() const;
  void Laden();
  void Nieuw();
  void Verwijderen();
  // Sends the new rows; true when every one was sent (the window closes).
  bool Accepteren();
  void KnoppenBijwerken();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void Sorteren();
  bool geladen_ = false;
};

extern class TBudgetinstellenDialoog* BudgetinstellenDialoog;

}  // namespace brevanto
