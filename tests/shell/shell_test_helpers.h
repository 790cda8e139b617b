#pragma once
// Helpers of the shell's tests.

#include "foundation/U_Internationaliseer.h"
#include "support/U_TestEnvironment.h"
#include "support/core/U_TestArchief.h"

namespace brevanto::test {

// The program's message texts for the scope, as while it runs.
class TVertaling {
 public:
  TVertaling() {
    InstallShippedFiles();
    if (!InternationaliseerForm) {
      InternationaliseerderAanmaken();
      eigen_ = true;
    }
  }
  ~TVertaling() {
    if (eigen_)
      InternationaliseerderVrijgeven();
  }
  TVertaling(const TVertaling&) = delete;
  TVertaling& operator=(const TVertaling&) = delete;

 private:
  bool eigen_ = false;
};

}  // namespace brevanto::test
