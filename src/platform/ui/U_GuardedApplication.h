#pragma once
// The application object that delivers every event under a guard. An error
// that leaves an event handler must never travel on through Qt's event loop:
// Qt does not unwind its own state, so a dialog whose modal loop such an error
// crossed stays on screen with a loop that no longer exists, and hiding or
// freeing it crashes. The guard hands the error to the first taker:
//  - the program's own handler, when one is installed (the main program tells
//    the user and returns to the loop it was in);
//  - otherwise the form runner's innermost modal run, which keeps the error
//    and raises it to the runner's caller once the form's loop has ended.
// An error no one takes travels on as before (a program without a modal run
// and without a handler of its own).
//
//   TGuardedApplication app(argc, argv);
//   EventErrorTakers().program = &ApplicationException;
//
// Header only: the test programs' main uses it without linking the program.

#include <QApplication>

#include <exception>

namespace brevanto {

struct rEventErrorTakers {
  // Takes every error: the program's last stop.
  void (*program)(std::exception_ptr error) = nullptr;
  // Takes an error while a modal run is going; false when none is.
  bool (*modalRun)(std::exception_ptr error) = nullptr;
};

// One set per program.
inline rEventErrorTakers& EventErrorTakers() {
  static rEventErrorTakers takers;
  return takers;
}

// Offers an error that left an event handler to the takers; true when one
// took it.
inline bool EventErrorTaken(std::exception_ptr error) {
  const rEventErrorTakers& takers = EventErrorTakers();
  if (takers.program != nullptr) {
    takers.program(error);
    return true;
  }
  return takers.modalRun != nullptr && takers.modalRun(error);
}

class TGuardedApplication : public QApplication {
 public:
  TGuardedApplication(int& argc, char** argv) : QApplication(argc, argv) {}

  bool notify(QObject* receiver, QEvent* event) override {
    try {
      return QApplication::notify(receiver, event);
    } catch (...) {
      if (!EventErrorTaken(std::current_exception()))
        throw;
    }
    return false;
  }
};

}  // namespace brevanto
