// The central module's small services: the administration's folders.
#include "shell/U_CentralModule.h"
#include "support/U_TestEnvironment.h"
#include "support/core/U_TestAdministratie.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace brevanto;

namespace {

// Asks the central module for its download and texts folders through one loop over member
// pointers, so both meet the same checks: absent at first, made by the first call, kept by later
// ones, and an empty path once no administration folder is set.
TEST(CentralModule, TheDownloadAndTextsFoldersAreMadeInsideTheOpenAdministration) {
  test::TTestAdministratie admin;
  TCentralModule& cm = admin.Central();
  struct rGeval {
    const char* naam;
    QString (TCentralModule::*map)() const;
  };
  for (const rGeval& g :
       {rGeval{"download", &TCentralModule::DownloadDir}, rGeval{"texts", &TCentralModule::TextsDir}}) {
    SCOPED_TRACE(g.naam);
    const QString verwacht = admin.Folder() + "/" + g.naam;
    // The folder must be absent here, or the check after the call would not prove that the call
    // made it.
    ASSERT_FALSE(QFileInfo::exists(verwacht));
    EXPECT_EQ((cm.*g.map)(), verwacht);
    EXPECT_TRUE(QFileInfo(verwacht).isDir()) << "made when missing";
    EXPECT_TRUE(QFileInfo((cm.*g.map)()).isAbsolute());
    EXPECT_EQ((cm.*g.map)(), verwacht) << "an existing folder is kept";
  }
  // Without an open administration there is no folder to make.
  cm.SetAdminFolder(QString());
  EXPECT_EQ(cm.DownloadDir(), QString());
  EXPECT_EQ(cm.TextsDir(), QString());
}

}  // namespace
