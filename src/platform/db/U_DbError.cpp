/*
 * Builds and throws the layer's exceptions; the base class gets the message as UTF-8, message_
 * keeps the QString.
 */
#include "platform/db/U_DbError.h"

namespace brevanto {

EDatabaseError::EDatabaseError(int code, const QString& message, const QString& native)
    : std::runtime_error(message.toStdString()), code_(code), message_(message), native_(native) {}

void Abort() {
  throw EAbort();
}

void DatabaseError(int code, const QString& message) {
  throw EDatabaseError(code, message);
}

}  // namespace brevanto
