#pragma once
// A test of reference-list windows on the data module, on each engine: one
// window at a time, shown, freed before the next opens (so that it closes
// its tables first) and at the end of the test.
//
//   class MyLists : public test::TReferentielijstTest {};
//   TEST_P(MyLists, ...) { auto& d = Open<TTaaktypeDialoog>(); ... }

#include "data/referencelists/D_Referentielijst.h"
#include "foundation/U_FormRunner.h"
#include "support/core/U_DataModTest.h"
#include "support/core/U_TestVensterBeeld.h"

#include <QApplication>

#include <memory>

namespace brevanto::test {

class TReferentielijstTest : public TDataModTest {
 protected:
  void SetUp() override {
    TDataModTest::SetUp();
    FormRunnerWaits() = {1, 1};
  }
  void TearDown() override {
    venster.reset();
    TDataModTest::TearDown();
  }
  template <class TVenster>
  TVenster& Open() {
    venster.reset();
    venster = std::make_unique<TVenster>(nullptr);
    venster->show();
    QApplication::processEvents();
    return static_cast<TVenster&>(*venster);
  }
  // A window of the kind as the user sees it (see U_TestVensterBeeld.h).
  template <class TVenster>
  void Bekijk(const QString& naam) {
    venster.reset();
    venster = std::make_unique<TVenster>(nullptr);
    Bekijken(*venster, naam);
    venster->reject();
  }

  std::unique_ptr<TReferentielijstDialoog> venster;
};

}  // namespace brevanto::test
