#pragma once
// The program's translation form for a test's scope, so that messages and
// words are shown through it as while the program runs. A form that already
// exists (made by an enclosing fixture) is left alone.

#include "foundation/U_Internationaliseer.h"
#include "support/U_TestEnvironment.h"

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
