/*
 * Makes its dialogs on the heap, runs them modally with exec(), copies the result into a plain
 * answer and deletes them. The QPointers matter because exec() runs an event loop, in which the
 * active window may be destroyed together with the dialog it owns; the pointer is then null and
 * the default answer goes back.
 */
#include "platform/ui/U_WidgetPresenter.h"

#include <QApplication>
#include <QColorDialog>
#include <QDialog>
#include <QFileDialog>
#include <QPointer>

#include "platform/ui/U_TaskDialog.h"

namespace brevanto {

rMessageDialogAnswer TWidgetPresenter::ShowMessageDialog(const rMessageDialogRequest& request) {
  // Owned by the active window, or by nothing when the program has none.
  QPointer<TTaskDialog> dialog = new TTaskDialog(request, QApplication::activeWindow());
  // Answer() is read after the window has closed, so closing must not delete it.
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

int TWidgetPresenter::ShowModalForm(QDialog& form) {
  return form.exec();
}

// With a null parent nothing else owns the dialog and the caller must delete it.
QFileDialog* TWidgetPresenter::MakeFileDialog(const rFileDialogRequest& request, QWidget* parent) {
  auto* dialog = new QFileDialog(parent, request.title, request.folder);
  dialog->setOption(QFileDialog::DontUseNativeDialog, true);
  switch (request.kind) {
    case tFileDialogKind::fdkOpen:
      dialog->setAcceptMode(QFileDialog::AcceptOpen);
      dialog->setFileMode(request.multiSelect ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
      break;
    case tFileDialogKind::fdkSave:
      // Qt asks before a file is overwritten, as the platform's dialog did.
      dialog->setAcceptMode(QFileDialog::AcceptSave);
      // AnyFile also takes a name that does not exist yet.
      dialog->setFileMode(QFileDialog::AnyFile);
      if (!request.fileName.isEmpty())
        dialog->selectFile(request.fileName);
      break;
    case tFileDialogKind::fdkFolder:
      dialog->setAcceptMode(QFileDialog::AcceptOpen);
      dialog->setFileMode(QFileDialog::Directory);
      dialog->setOption(QFileDialog::ShowDirsOnly, true);
      if (!request.folderCaption.isEmpty())
        dialog->setLabelText(QFileDialog::FileName, request.folderCaption);
      break;
  }
  if (request.kind != tFileDialogKind::fdkFolder && !request.nameFilters.isEmpty()) {
    // The captions carry their patterns already; Qt's copy of them is hidden.
    dialog->setOption(QFileDialog::HideNameFilterDetails, true);
    dialog->setNameFilters(request.nameFilters);
  }
  return dialog;
}

rFileDialogAnswer TWidgetPresenter::ShowFileDialog(const rFileDialogRequest& request) {
  QPointer<QFileDialog> dialog = MakeFileDialog(request, QApplication::activeWindow());
  rFileDialogAnswer answer;
  // exec() comes first in the test: only afterwards does the pointer tell whether the dialog
  // survived.
  if (dialog->exec() == QDialog::Accepted && dialog) {
    answer.paths = dialog->selectedFiles();
    // Accepted without a path counts as cancelled.
    answer.accepted = !answer.paths.isEmpty();
  }
  // Deleting a null pointer does nothing, so a dialog already gone needs no test.
  delete dialog;
  return answer;
}

rColorDialogAnswer TWidgetPresenter::ShowColorDialog(const rColorDialogRequest& request) {
  QPointer<QColorDialog> dialog = new QColorDialog(QApplication::activeWindow());
  if (!request.title.isEmpty())
    dialog->setWindowTitle(request.title);
  // An invalid colour leaves the dialog on its own starting colour.
  if (request.initial.isValid())
    dialog->setCurrentColor(request.initial);
  rColorDialogAnswer answer;
  if (dialog->exec() == QDialog::Accepted && dialog) {
    answer.color = dialog->selectedColor();
    answer.accepted = answer.color.isValid();
  }
  delete dialog;
  return answer;
}

}  // namespace brevanto
