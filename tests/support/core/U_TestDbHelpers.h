#pragma once
// Small helpers of the database layer's tests.

#include "platform/db/U_DbConnection.h"

#include <functional>

namespace brevanto::test {

// The program's code of the database error that work raises; 0 when it
// raises none.
inline int DbErrorCodeOf(const std::function<void()>& work) {
  try {
    work();
  } catch (const EDatabaseError& e) {
    return e.ErrorCode();
  }
  return 0;
}

}  // namespace brevanto::test
