/*
 * Turns an exception that escapes an event handler into a message for the user. The application
 * object wraps event delivery in a try block and passes what it catches to ApplicationException,
 * which rethrows it to sort it by type and, for database errors, by code.
 */
#include "shell/U_ApplicationEvents.h"

#include "data/U_DataMod_Ord.h"
#include "foundation/U_MessageDialog.h"
#include "platform/db/U_DbError.h"

namespace brevanto {

void ApplicationException(std::exception_ptr error) {
  // Rethrowing an empty exception_ptr is undefined behaviour, so a call without an error ends
  // here.
  if (!error)
    return;
  try {
    std::rethrow_exception(error);
  } catch (const EAbort&) {
    // The user was told already or cancelled.
  } catch (const EDatabaseError& e) {
    switch (e.ErrorCode()) {
      case dbeInUse:
        ShowMessageDialog(QString(), 30821, e.Message(), QString(), kMsgWaarschuwing, 30822);
        break;
      case dbeCannotConnect:
      case dbeConnectionLost:
      case dbeTimeout:
        // The data module may not exist yet or any more; the text then goes to the general error
        // message instead.
        if (DataMod_Ord)
          DataMod_Ord->OpnieuwVerbindingLeggenMetDatabase(e.Message());
        else
          OnverwerkteFoutTonen(e.Message());
        break;
      default:
        OnverwerkteFoutTonen(e.Message());
    }
  } catch (const std::exception& e) {
    OnverwerkteFoutTonen(QString::fromUtf8(e.what()));
  } catch (...) {
    // Reached by a thrown value that does not derive from std::exception, such as an int, which
    // carries no text to show.
    OnverwerkteFoutTonen(QStringLiteral("Unknown error"));
  }
}

// QApplication keeps the reference to argc, so argc and argv must outlive this object.
TBrevantoApplication::TBrevantoApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool TBrevantoApplication::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (...) {
    ApplicationException(std::current_exception());
  }
  // After an error the event counts as not handled.
  return false;
}

}  // namespace brevanto
