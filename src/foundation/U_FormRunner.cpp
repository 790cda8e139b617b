#include "foundation/U_FormRunner.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QThread>
#include <QWindow>

#include <algorithm>

#include <vector>

#include "foundation/U_BusyCursor.h"
#include "foundation/U_Internationaliseer.h"
#include "foundation/U_MessageDialog.h"
#include "foundation/U_System.h"
#include "platform/ui/U_GuardedApplication.h"
#include "platform/ui/U_Presenter.h"
#include "platform/ui/U_RegWdwState.h"
#include "platform/ui/U_StandaardKnop.h"

namespace brevanto {

bool DialogCreating = false;

namespace {

TFormRightsCheck& RightsCheck() {
  static TFormRightsCheck check;
  return check;
}

void Beep() {
  Presenter().PlaySound(tSystemSound::ssExclamation);
}

void ProcessMessages() {
  if (QCoreApplication::instance())
    QCoreApplication::processEvents();
}

bool IsKeyboardEvent(QEvent::Type type) {
  return type == QEvent::KeyPress || type == QEvent::KeyRelease || type == QEvent::ShortcutOverride ||
         type == QEvent::Shortcut || type == QEvent::InputMethod;
}

bool IsMouseEvent(QEvent::Type type) {
  switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::NonClientAreaMouseButtonPress:
    case QEvent::NonClientAreaMouseButtonRelease:
    case QEvent::NonClientAreaMouseButtonDblClick:
    case QEvent::NonClientAreaMouseMove:
      return true;
    default:
      return false;
  }
}

// Eats the input of one kind that reaches the program while it is installed.
class TInputFlushFilter : public QObject {
 public:
  explicit TInputFlushFilter(bool keyboard) : keyboard_(keyboard) {}
  int keyPresses = 0;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    const QEvent::Type type = event->type();
    if (keyboard_ ? IsKeyboardEvent(type) : IsMouseEvent(type)) {
      if (type == QEvent::KeyPress)
        ++keyPresses;
      return true;
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  bool keyboard_;
};

// Delivers what is pending with the filter in place, so that the input of
// that kind is thrown away and everything else goes where it belongs.
int FlushInput(bool keyboard) {
  if (!QCoreApplication::instance())
    return 0;
  TInputFlushFilter filter(keyboard);
  QCoreApplication::instance()->installEventFilter(&filter);
  QCoreApplication::sendPostedEvents();
  QCoreApplication::processEvents(QEventLoop::ExcludeSocketNotifiers);
  QCoreApplication::instance()->removeEventFilter(&filter);
  return filter.keyPresses;
}

QString FormName(const QDialog& form) {
  if (!form.objectName().isEmpty())
    return form.objectName();
  QString name = QString::fromLatin1(form.metaObject()->className());
  name = name.mid(name.lastIndexOf(QLatin1Char(':')) + 1);
  if (name.size() > 1 && name.startsWith(QLatin1Char('T')))
    name.remove(0, 1);
  return name;
}

// A modal show of the runner, from the show to the end of its afterwards
// steps. While its form's loop runs, an error that leaves an event handler
// is kept here (the first one; what follows is mostly its consequence) and
// reaches the runner's caller once the loop has ended.
struct rModalRun {
  QDialog* form = nullptr;
  bool loopRunning = true;
  std::exception_ptr error;
};

std::vector<rModalRun*>& ModalRuns() {
  static std::vector<rModalRun*> runs;
  return runs;
}

bool ModalRunTakesError(std::exception_ptr error) {
  std::vector<rModalRun*>& runs = ModalRuns();
  if (runs.empty())
    return false;
  rModalRun& innermost = *runs.back();
  if (!innermost.error)
    innermost.error = error;
  return true;
}

class TModalRunScope {
 public:
  explicit TModalRunScope(QDialog* form) {
    run_.form = form;
    EventErrorTakers().modalRun = &ModalRunTakesError;
    ModalRuns().push_back(&run_);
  }
  ~TModalRunScope() {
    std::vector<rModalRun*>& runs = ModalRuns();
    std::erase(runs, &run_);
  }
  TModalRunScope(const TModalRunScope&) = delete;
  TModalRunScope& operator=(const TModalRunScope&) = delete;
  rModalRun& run() { return run_; }

 private:
  rModalRun run_;
};

// Whether the form's modal loop is still on the stack: such a form may be
// neither shown again nor freed.
bool InModalLoop(const QDialog* form) {
  for (const rModalRun* run : ModalRuns())
    if (run->form == form && run->loopRunning)
      return true;
  return false;
}

void FreeForm(const rFormSlot& slot, QDialog* form) {
  if (InModalLoop(form))
    return;
  if (slot.get() == form)
    slot.set(nullptr);
  delete form;
}

}  // namespace

rFormRunnerWaits& FormRunnerWaits() {
  static rFormRunnerWaits waits;
  return waits;
}

void SetFormRightsCheck(TFormRightsCheck check) {
  RightsCheck() = std::move(check);
}

bool UserHasRightToOpenForm(QDialog& form) {
  const TFormRightsCheck& check = RightsCheck();
  return !check || check(form);
}

QString WindowStateKey(const QDialog& form) {
  return QStringLiteral("\\Software\\brevanto\\br6\\window\\") + FormName(form);
}

int FormTag(const QObject& form) {
  return form.property("Tag").toInt();
}

void SetFormTag(QObject& form, int tag) {
  form.setProperty("Tag", tag);
}

void Delay(int ms, bool pumpMessages) {
  if (ms <= 0)
    ms = 1;
  if (pumpMessages)
    PumpEventsFor(ms);
  else
    QThread::msleep(static_cast<unsigned long>(ms));
}

namespace {
qint64& WachtTotaal() {
  static qint64 totaal = 0;
  return totaal;
}
}  // namespace

void PrescribedWait(int ms) {
  Delay(ms, true);
  WachtTotaal() += std::max(ms, 1);
}

void CountPrescribedWait(int ms) {
  WachtTotaal() += std::max(ms, 1);
}

qint64 PrescribedWaitTotalMs() {
  return WachtTotaal();
}

void FlushKeyboardInput(bool beepPerMessage) {
  const int presses = FlushInput(true);
  if (beepPerMessage)
    for (int i = 0; i < presses; ++i)
      Beep();
}

void FlushMouseInput() {
  FlushInput(false);
}

void CreateDialogForm(const rFormSlot& slot, const TFormFactory& make, bool freeAfter, bool ownedByApplication) {
  TBusyCursor busy;
  // The guard covers the wait too: a double click, or a click while the
  // first request waits, is refused rather than opening a second form.
  if (DialogCreating) {
    Beep();
    return;
  }
  DialogCreating = true;
  struct rClear {
    ~rClear() { DialogCreating = false; }
  } clearOnExit;
  FlushMouseInput();
  PrescribedWait(FormRunnerWaits().beforeCreateMs);

  QDialog* form = slot.get();
  if (form != nullptr && freeAfter) {
    // A form left over from an earlier run is shown as it is.
    Beep();
    return;
  }
  if (form == nullptr) {
    QWidget* active = QApplication::activeWindow();
    form = make(active != nullptr && !ownedByApplication ? active : nullptr);
    slot.set(form);
    // When its owner frees the form, the variable must not point at it.
    const rFormSlot guard = slot;
    QObject::connect(form, &QObject::destroyed, [guard, form] {
      if (guard.get() == form)
        guard.set(nullptr);
    });
    PrescribedWait(FormRunnerWaits().afterCreateMs);
  }

  if (InternationaliseerForm != nullptr)
    InternationaliseerForm->ComponentVertalen(form);

  try {
    const auto savers = form->findChildren<TPJRegWdwState*>();
    if (!savers.isEmpty()) {
      savers.first()->RootKey = tStoreRoot::srCurrentUser;
      savers.first()->SubKey = WindowStateKey(*form);
    }
  } catch (...) {
    // The placement is a comfort; the form opens without it.
  }
}

int ShowDialogModal(const rFormSlot& slot, bool freeAfter) {
  QPointer<QDialog> form = slot.get();
  if (!form)
    return 0;
  // Already in place from the application's start; a window shown before
  // that still passes the rule.
  GeenAutoStandaardKnoppen();
  if (form->isVisible() || InModalLoop(form)) {
    Beep();
    return 0;
  }
  if (!UserHasRightToOpenForm(*form)) {
    if (freeAfter)
      FreeForm(slot, form);
    return 0;
  }
  int result = 0;
  std::exception_ptr error;
  {
    TModalRunScope scope(form);
    rModalRun& run = scope.run();
    bool loopBroken = false;
    try {
      // Qt's modality keeps the other windows from input while the form
      // runs; a form without an owner still opens over the active window.
      QWidget* active = QApplication::activeWindow();
      if (active != nullptr && active != form && form->parentWidget() == nullptr) {
        form->winId();
        if (QWindow* handle = form->windowHandle())
          handle->setTransientParent(active->windowHandle());
      }
      // Where no stored placement puts it (the saver restores at its show),
      // the form opens in the middle of the window it opens over.
      if (!form->testAttribute(Qt::WA_Moved))
        VensterCentreren(*form, active != form ? active : nullptr);
      result = Presenter().ShowModalForm(*form);
    } catch (...) {
      error = std::current_exception();
      // An error that came through the form's loop (an application without
      // the event guard) left the dialog on screen with a loop that no longer
      // exists: hiding or freeing it would crash, so it is left alone.
      loopBroken = form && form->isVisible();
    }
    run.loopRunning = false;
    // Afterwards, also after an error: the form's loop has ended.
    if (!loopBroken) {
      try {
        ProcessMessages();
        if (form)
          form->hide();
        ProcessMessages();
        if (freeAfter && form)
          FreeForm(slot, form);
        ProcessMessages();
        FlushMouseInput();
      } catch (...) {
        if (!error)
          error = std::current_exception();
      }
    }
    // What went wrong while the form ran comes first: it happened first.
    if (run.error)
      error = run.error;
  }
  // The caller hears of it once the form's loop is over (never inside it).
  if (error)
    std::rethrow_exception(error);
  return result;
}

int RunDialog(const rFormSlot& slot, const TFormFactory& make, bool freeAfter, int tag) {
  if (DialogCreating) {
    Beep();
    return 0;
  }
  CreateDialogForm(slot, make, freeAfter, !freeAfter);
  QDialog* form = slot.get();
  if (form != nullptr && tag != 0)
    SetFormTag(*form, tag);
  return ShowDialogModal(slot, freeAfter);
}

}  // namespace brevanto
