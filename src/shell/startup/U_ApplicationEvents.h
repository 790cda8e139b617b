#pragma once
// The application-wide hooks of the program. The last stop for an error that
// no code caught: the application object catches what escapes an event
// handler and hands it to ApplicationException, which tells the user and
// returns to the program. Besides it, installed once when the main window
// exists: the idle handler that keeps a running modal window in front, the
// main window's activation guard, and the key filter that sees every key of
// the application before it is delivered.

#include <QApplication>

#include <exception>

#include "platform/ui/U_GuardedApplication.h"

class QKeyEvent;
class QMainWindow;

namespace brevanto {

// True while a Ctrl key is held down (kept by the key filter).
extern bool globalCtrlKeyDown;
// Set at the main window's first activation: from then on the program has
// started (the login's operating-system account route runs only before).
extern bool HoofdschermGeactiveerd;

// Installs the idle handler, the main window's activation guard and the key
// filter. Called once by the start-up after the main window was created; a
// second call changes nothing. The main window is found through the
// application (its QMainWindow named "Hoofdscherm", else its first
// QMainWindow).
void ApplicationHandlersInstalleren();

// The main window the hooks look after; nullptr while there is none.
QMainWindow* HoofdschermVenster();

// The idle handler: while a modal window runs and another of the program's
// windows became the active one, the modal window is brought back to the
// front. Runs whenever the event loop is about to wait.
void ApplicationIdle();
// The activation guard: the main window is being activated while a modal
// window runs (it is blocked); the modal window is activated instead. True
// when it took over the activation.
bool HoofdschermActiveringBewaken();

// The key filter for one key event on its way to receiver: tracks the Ctrl
// key, brings the active window forward on Ctrl+F12, and turns the keypad's
// decimal key (with Num Lock on) into the key of the user's decimal
// separator, delivered in its place. True when the event was replaced and
// must not be delivered.
bool ToetsenbordFilter(QObject* receiver, QKeyEvent& event);

// Tells the user about an uncaught error: a silent stop of a dataset
// operation (EAbort) and an error already shown (EReedsGemeld) say nothing;
// an object in use (engine code 1005) gets
// its own warning; a lost connection (1100, 1101, 1107) the data module's
// lost-connection report; everything else the fatal message with the choice
// of a forced stop.
void ApplicationException(std::exception_ptr error);

// The program's application object: every event is delivered under a guard
// that passes an escaping error to ApplicationException.
class TBrevantoApplication : public TGuardedApplication {
  Q_OBJECT
 public:
  TBrevantoApplication(int& argc, char** argv);
};

}  // namespace brevanto
