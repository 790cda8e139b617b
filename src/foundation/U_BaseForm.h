#pragma once
// The common ancestor of the program's larger dialogs (articles, customers,
// suppliers, sales and purchase handlings, goods receipt, exports, imports).
// It adds two handlers that do nothing; a descendant overrides them and calls
// the inherited handler first.

#include <QDialog>

namespace brevanto {

class TBaseForm : public QDialog {
  Q_OBJECT

 public:
  explicit TBaseForm(QWidget* owner = nullptr);

  // Called when the form is shown.
  virtual void FormShow();
  // Called before the form closes (also when a modal result ends it); a
  // handler that sets canClose to false keeps the form open. The base leaves
  // it as it is.
  virtual void FormCloseQuery(bool& canClose);

  void done(int result) override;

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  bool closingAsked_ = false;  // the close query already ran for this closing
};

}  // namespace brevanto
