#pragma once
// The presenter the program runs with: real Qt windows, shown modally over the
// active window.

#include "platform/ui/U_Presenter.h"

class QFileDialog;
class QWidget;

namespace brevanto {

class TWidgetPresenter : public TPresenter {
 public:
  rMessageDialogAnswer ShowMessageDialog(const rMessageDialogRequest& request) override;
  void PlaySound(tSystemSound sound) override;
  int ShowModalForm(QDialog& form) override;
  rFileDialogAnswer ShowFileDialog(const rFileDialogRequest& request) override;
  rColorDialogAnswer ShowColorDialog(const rColorDialogRequest& request) override;

  // The file window as ShowFileDialog shows it: Qt's own dialog (so that
  // patterns match without regard to case on every desktop), not yet shown.
  static QFileDialog* MakeFileDialog(const rFileDialogRequest& request, QWidget* parent);
};

}  // namespace brevanto
