#include "platform/ui/U_WidgetPresenter.h"

#include <QApplication>
#include <QPointer>

#include "platform/ui/U_TaskDialog.h"

namespace brevanto {

rMessageDialogAnswer TWidgetPresenter::ShowMessageDialog(const rMessageDialogRequest& request) {
  // Owned by the active window, or by nothing when the program has none.
  QPointer<TTaskDialog> dialog = new TTaskDialog(request, QApplication::activeWindow());
  dialog->setAttribute(Qt::WA_DeleteOnClose, false);
  dialog->exec();
  rMessageDialogAnswer answer;
  if (dialog) {
    answer = dialog->Answer();
    delete dialog;
  }
  return answer;
}

void TWidgetPresenter::PlaySound(tSystemSound) {
  // The desktop's bell serves for every kind of sound.
  QApplication::beep();
}

}  // namespace brevanto
