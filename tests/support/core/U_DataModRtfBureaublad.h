#pragma once
// A test of the data module (TDataModTest) with a test desktop whose
// program for RTF files records each file it is handed: what a routine gives
// the desktop to open, read back through desktop->Opened().

#include "support/U_TestDesktop.h"
#include "support/core/U_DataModTest.h"

#include <QTemporaryDir>

#include <memory>

namespace brevanto::test {

class TDataModRtfBureaubladTest : public TDataModTest {
 protected:
  void SetUp() override {
    TDataModTest::SetUp();
    if (HasFatalFailure())
      return;
    desktop = std::make_unique<TRecordingDesktopHandler>(map.path(), QStringList{"text/rtf", "application/rtf"});
  }
  QTemporaryDir map;
  std::unique_ptr<TRecordingDesktopHandler> desktop;
};

}  // namespace brevanto::test
