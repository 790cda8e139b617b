#pragma once
// Helpers of the shell's network tests: the recording router of the local
// web server, and (U_TestDesktop) a desktop handler that records what the
// program opened.

#include "support/U_TestDesktop.h"
#include "support/U_TestEnvironment.h"
#include "support/U_TestHttpServers.h"

namespace brevanto::test {

inline QString HttpRouter() {
  return SourcePath(QStringLiteral("tests/shell/data/http_router.php"));
}

}  // namespace brevanto::test
