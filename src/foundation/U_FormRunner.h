#pragma once
// The form runner: every dialog of the program is opened through it. It
// creates the form into the global variable that holds its one instance,
// translates it, points its window-state saver at the per-user store, checks
// that the logged-in employee may open it, shows it modally through the
// presenter and frees it afterwards. The same unit holds the waiting
// primitive Delay and the input flushes that keep a double click from
// opening a dialog twice.
//
//   TArtikelenDialoog* ArtikelenDialoog = nullptr;   // one global per form class
//   RunDialog(ArtikelenDialoog, /*freeAfter=*/true, /*tag=*/0);
//
// A form class is a QDialog whose constructor takes the owner (QWidget*).

#include <QDialog>
#include <QString>

#include <functional>

namespace brevanto {

// True while CreateDialogForm is inside its creation step; a second request
// that arrives meanwhile (through the events the runner lets run) is refused
// with a beep.
extern bool DialogCreating;

// The runner's waits (milliseconds): before a form is made (so that a double
// click lands while nothing is open yet) and after it was made. Tests may
// shorten them.
struct rFormRunnerWaits {
  int beforeCreateMs = 300;
  int afterCreateMs = 50;
};
rFormRunnerWaits& FormRunnerWaits();

// A wait the program's own rules prescribe (the form runner's, the start's
// pause): Delay with messages pumped, its length added to the run's total,
// which the start benchmark subtracts from what it measures.
void PrescribedWait(int ms);
// A prescribed wait that a window's timer has just waited out in the event
// loop (the upgrade's second before its run, the check's pause before an
// automatic check): counted in the same total, without waiting again.
void CountPrescribedWait(int ms);
qint64 PrescribedWaitTotalMs();

// The rights check before a form is shown. Until the employees' rights are
// loaded every form is allowed; the rights install their check here, and the
// runner asks it through this one call.
using TFormRightsCheck = std::function<bool(QDialog& form)>;
void SetFormRightsCheck(TFormRightsCheck check);
bool UserHasRightToOpenForm(QDialog& form);

// The per-user store key of a form's window placement.
QString WindowStateKey(const QDialog& form);

// Waits at least ms milliseconds (0 counts as 1): with pumping the event
// loop runs meanwhile (sleeping between events), without it the thread
// sleeps.
void Delay(int ms, bool pumpMessages);

// Throws away the keyboard (or mouse) input that is pending for the program's
// windows; with beep, each key press thrown away beeps.
void FlushKeyboardInput(bool beepPerMessage);
void FlushMouseInput();

// --- the runner; the templates below give it a form class and its global -----

// Access to the global variable that holds a form.
struct rFormSlot {
  std::function<QDialog*()> get;
  std::function<void(QDialog*)> set;
};

template <class TForm>
rFormSlot FormSlot(TForm*& variable) {
  return {[&variable]() -> QDialog* { return variable; },
          [&variable](QDialog* form) { variable = static_cast<TForm*>(form); }};
}

using TFormFactory = std::function<QDialog*(QWidget* owner)>;

void CreateDialogForm(const rFormSlot& slot, const TFormFactory& make, bool freeAfter, bool ownedByApplication);
int ShowDialogModal(const rFormSlot& slot, bool freeAfter);
int RunDialog(const rFormSlot& slot, const TFormFactory& make, bool freeAfter, int tag);

// Creates (when needed) and prepares the form in its variable.
template <class TForm>
void CreateDialogForm(TForm*& variable, bool freeAfter, bool ownedByApplication) {
  CreateDialogForm(
      FormSlot(variable), [](QWidget* owner) -> QDialog* { return new TForm(owner); }, freeAfter, ownedByApplication);
}

// Rights check, modal show, hide, free when asked. The modal result, 0 when
// the form was not shown.
template <class TForm>
int ShowDialogModal(TForm*& variable, bool freeAfter) {
  return ShowDialogModal(FormSlot(variable), freeAfter);
}

// CreateDialogForm (owned by the application when the form is kept), the tag
// (when not 0), ShowDialogModal. 0 when refused.
template <class TForm>
int RunDialog(TForm*& variable, bool freeAfter = true, int tag = 0) {
  return RunDialog(
      FormSlot(variable), [](QWidget* owner) -> QDialog* { return new TForm(owner); }, freeAfter, tag);
}

// The form's tag (the mode a caller asks of a dialog), kept as a property.
int FormTag(const QObject& form);
void SetFormTag(QObject& form, int tag);

}  // namespace brevanto
