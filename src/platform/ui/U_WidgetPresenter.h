#pragma once
// The presenter the program runs with: real Qt windows, shown modally over the
// active window.

#include "platform/ui/U_Presenter.h"

namespace brevanto {

class TWidgetPresenter : public TPresenter {
 public:
  rMessageDialogAnswer ShowMessageDialog(const rMessageDialogRequest& request) override;
  void PlaySound(tSystemSound sound) override;
};

}  // namespace brevanto
