/*
 * Gives dialogs a hook on showing and a veto on closing. Closing can start in done() or in
 * closeEvent(), and one may lead to the other, so both share closingAsked_ to ask FormCloseQuery
 * just once.
 */
#include "foundation/U_BaseForm.h"

#include <QCloseEvent>
#include <QShowEvent>

namespace brevanto {

TBaseForm::TBaseForm(QWidget* owner) : QDialog(owner) {}

void TBaseForm::FormShow() {}

void TBaseForm::FormCloseQuery(bool& canClose) {
  Q_UNUSED(canClose);
}

void TBaseForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Spontaneous show events come from the window system, such as on restoring a minimised window,
  // and must not run FormShow again.
  if (!event->spontaneous())
    FormShow();
}

void TBaseForm::done(int result) {
  if (!closingAsked_) {
    bool canClose = true;
    FormCloseQuery(canClose);
    if (!canClose)
      return;
  }
  // Put back afterwards, so that a dialog shown again asks anew at its next closing.
  const bool was = closingAsked_;
  closingAsked_ = true;
  QDialog::done(result);
  closingAsked_ = was;
}

void TBaseForm::closeEvent(QCloseEvent* event) {
  if (!closingAsked_) {
    bool canClose = true;
    FormCloseQuery(canClose);
    if (!canClose) {
      event->ignore();
      return;
    }
  }
  // The dialog's own close ends in done(); the question is not asked twice.
  const bool was = closingAsked_;
  closingAsked_ = true;
  QDialog::closeEvent(event);
  closingAsked_ = was;
}

}  // namespace brevanto
