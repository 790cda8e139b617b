#pragma once
// The last stop for an error that no code caught: the application object
// catches what escapes an event handler and hands it to
// ApplicationException, which tells the user and returns to the program.

#include <QApplication>

#include <exception>

namespace brevanto {

// Tells the user about an uncaught error: a silent stop of a dataset
// operation (EAbort) says nothing; an object in use (engine code 1005) gets
// its own warning; a lost connection (1100, 1101, 1107) the data module's
// lost-connection report; everything else the fatal message with the choice
// of a forced stop.
void ApplicationException(std::exception_ptr error);

// The program's application object: every event is delivered under a guard
// that passes an escaping error to ApplicationException.
class TBrevantoApplication : public QApplication {
  Q_OBJECT
 public:
  TBrevantoApplication(int& argc, char** argv);
  bool notify(QObject* receiver, QEvent* event) override;
};

}  // namespace brevanto
