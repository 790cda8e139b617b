#pragma once
// Helpers of the shell's tests.

#include "data/U_DataMod_Ord.h"
#include "data/U_Inlogstatus.h"
#include "data/U_LokaleInstellingen.h"
#include "data/U_Modules.h"
#include "data/U_WachtwoordCoderen.h"
#include "foundation/U_Internationaliseer.h"
#include "shell/U_ApplicationEvents.h"
#include "support/U_TestEnvironment.h"
#include "support/core/U_ScriptedPresenter.h"
#include "support/core/U_TestAdministratie.h"
#include "support/core/U_TestArchief.h"
#include "support/core/U_TestVertaling.h"
#include "support/core/U_TestWerknemers.h"

#include <gtest/gtest.h>

namespace brevanto::test {

// An open administration for the tests of windows: its tables open, the
// employee "Baas" (password "baas", a badge, the right to change rights)
// logged in by rights, and no operating-system account login.
class TVensterAdministratie : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(LokaleInstellingOpslaan(QStringLiteral("EmployeePasswordCost"), "4"));
    admin.VersieActueel();
    WriteFile(admin.Folder() + "/bradmininfo.ini", "");
    ASSERT_TRUE(admin.Verbinden());
    ASSERT_TRUE(admin.DataMod().BestandenOpenen(false, false));
    WerknemerToevoegen({1, "Baas", WachtwoordCoderen("baas"), true, true, "8712345678906", false});
    brModulesEnRechten().GetUserrights(1);
    HoofdschermGeactiveerd = true;
  }
  void TearDown() override {
    InlogstatusWissen();
    brModulesEnRechten().Clear();
    HoofdschermGeactiveerd = false;
    LokaleInstellingOpslaan(QStringLiteral("EmployeePasswordCost"), QString());
  }
  TScriptedPresenterScope scope;
  TTestAdministratie admin;
};

// The same on either engine (PostgreSQL through the test cluster), for the
// tests that run a window's road on both.
class TVensterAdministratieOpEngine : public ::testing::TestWithParam<tDbEngine> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(LokaleInstellingOpslaan(QStringLiteral("EmployeePasswordCost"), "4"));
    ASSERT_TRUE(admin.OpenenOp(GetParam()));
    WerknemerToevoegen({1, "Baas", WachtwoordCoderen("baas"), true, true, {}, false});
    brModulesEnRechten().GetUserrights(1);
    HoofdschermGeactiveerd = true;
  }
  void TearDown() override {
    InlogstatusWissen();
    brModulesEnRechten().Clear();
    HoofdschermGeactiveerd = false;
    LokaleInstellingOpslaan(QStringLiteral("EmployeePasswordCost"), QString());
  }
  TScriptedPresenterScope scope;
  TTestAdministratie admin;
};

}  // namespace brevanto::test
