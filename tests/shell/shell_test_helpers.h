#pragma once
// Helpers of the shell's tests.

#include "data/datamodule/U_DataMod_Ord.h"
#include "data/administrations/U_Inlogstatus.h"
#include "data/settings/U_LokaleInstellingen.h"
#include "data/administrations/U_Modules.h"
#include "data/administrations/U_WachtwoordCoderen.h"
#include "foundation/U_Internationaliseer.h"
#include "platform/db/U_DbConnection.h"
#include "shell/startup/U_ApplicationEvents.h"
#include "support/U_TestEnvironment.h"
#include "support/core/U_ScriptedPresenter.h"
#include "support/core/U_TestAdministratie.h"
#include "support/core/U_TestArchief.h"
#include "support/core/U_TestVertaling.h"
#include "support/core/U_TestWerknemers.h"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>

namespace brevanto::test {

// The stored text of a settings key as the table holds it, read past the
// store (keys compared without regard to case); nullopt when no row has it.
inline std::optional<QString> OpgeslagenInstelling(TDbConnection& db, const QString& sleutel) {
  const TDbResult r =
      db.Execute(QStringLiteral("SELECT value FROM settings WHERE lower(\"key\") = lower(?)"), {TDbValue(sleutel)});
  if (r.IsEmpty())
    return std::nullopt;
  return r.Scalar().IsNull() ? QString() : r.Scalar().ToText();
}

// A control of a window by its name; a missing one ends the test.
template <class T>
T* VensterControl(QWidget& venster, const QString& naam) {
  T* c = venster.findChild<T*>(naam);
  if (c == nullptr)
    throw std::runtime_error("no control " + naam.toStdString());
  return c;
}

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
