// Claims on an administration: shared by every opening, exclusive for the
// check and the restore, on both engines; and on the connection road of a
// real administration.
#include "data/datamodule/U_DataMod_Ord.h"
#include "data/administrations/U_ExclusieveToegang.h"
#include "data/administrations/U_Mappen.h"
#include "support/core/U_ScriptedPresenter.h"
#include "support/core/U_TestAdministratie.h"
#include "support/core/U_TestDatabase.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QThread>

#include <gtest/gtest.h>

using namespace brevanto;

namespace {

class ExclusieveToegang : public test::TDatabaseTest {};

// Two programs on one administration: each with a connection of its own and
// a claim of its own (on SQLite two lock-file descriptions conflict exactly as
// two processes do).
TEST_P(ExclusieveToegang, SharedClaimsLiveTogetherAndKeepTheExclusiveOneOut) {
  auto tweede = Connect();
  TAdminClaim ik, ander;
  ASSERT_TRUE(ik.Nemen(Db(), Folder()));
  ASSERT_TRUE(ander.Nemen(*tweede, Folder()));
  EXPECT_TRUE(ik.Gehouden());

  EXPECT_FALSE(ik.Exclusief()) << "another program has it open";
  EXPECT_TRUE(ik.Gehouden());
  EXPECT_FALSE(ik.IsExclusief());

  ander.Loslaten();
  ASSERT_TRUE(ik.Exclusief());
  EXPECT_TRUE(ik.IsExclusief());
  EXPECT_FALSE(ander.Nemen(*tweede, Folder())) << "an opening during the exclusive hold is refused";
  EXPECT_FALSE(ander.Gehouden());

  ik.Gedeeld();
  EXPECT_FALSE(ik.IsExclusief());
  EXPECT_TRUE(ander.Nemen(*tweede, Folder()));
  EXPECT_FALSE(ander.Exclusief());
}

TEST_P(ExclusieveToegang, ExtraConnectionsOfTheHolderDoNotCount) {
  TAdminClaim ik;
  ASSERT_TRUE(ik.Nemen(Db(), Folder()));
  auto extra = Connect();
  extra->Execute("SELECT 1");
  EXPECT_TRUE(ik.Exclusief());
  ik.Loslaten();
  EXPECT_FALSE(ik.Gehouden());
}

TEST_P(ExclusieveToegang, AClosedConnectionTakesItsClaimWithIt) {
  auto tweede = Connect();
  {
    TAdminClaim ander;
    ASSERT_TRUE(ander.Nemen(*tweede, Folder()));
    ASSERT_TRUE(ander.Exclusief());
    // The program ends without giving its claim back.
    tweede.reset();
    ander.Loslaten(/*verbindingGesloten=*/true);
  }
  // The server ends the closed session a moment after the client left: until
  // then its exclusive claim keeps even a shared one out.
  QElapsedTimer klok;
  klok.start();
  TAdminClaim ik;
  bool genomen = ik.Nemen(Db(), Folder());
  while (!genomen && klok.elapsed() < 5000) {
    QThread::msleep(20);
    genomen = ik.Nemen(Db(), Folder());
  }
  ASSERT_TRUE(genomen);
  bool exclusief = ik.Exclusief();
  while (!exclusief && klok.elapsed() < 5000) {
    QThread::msleep(20);
    exclusief = ik.Exclusief();
  }
  EXPECT_TRUE(exclusief);
}

BREVANTO_ON_BOTH_ENGINES(ExclusieveToegang);

// The connection road of a local administration.
TEST(ExclusieveToegangAdministratie, OpeningHoldsAClaimAndIsRefusedDuringAnExclusiveHold) {
  test::TScriptedPresenterScope scope;
  test::TTestAdministratie admin;
  ASSERT_TRUE(admin.Verbinden());
  TAdminClaim& claim = admin.DataMod().EDBEngine.Claim;
  EXPECT_TRUE(claim.Gehouden());
  EXPECT_TRUE(QFileInfo::exists(AdminClaimBestand(GeefDatabaseMap())));

  // Another workstation opens it: the check's exclusive access is refused.
  const QString map = GeefDatabaseMap();
  auto verbinding = admin.DataMod().EDBDatabase.NewConnection();
  {
    TAdminClaim ander;
    ASSERT_TRUE(ander.Nemen(*verbinding, map));
    scope->AnswerButton(1);
    EXPECT_FALSE(ExclusieveToegangNemen());
    EXPECT_TRUE(scope->Shown(30810));
  }
  {
    TExclusieveToegang toegang;
    ASSERT_TRUE(toegang.Verkregen());
    EXPECT_TRUE(claim.IsExclusief());
    TAdminClaim ander;
    EXPECT_FALSE(ander.Nemen(*verbinding, map));
  }
  EXPECT_FALSE(claim.IsExclusief());

  // Held exclusively by another program: this opening is refused.
  TAdminClaim ander;
  ASSERT_TRUE(ander.Nemen(*verbinding, map));
  admin.DataMod().EDBEngine.SetActive(false);
  EXPECT_FALSE(claim.Gehouden()) << "the claim goes with the engine";
  ASSERT_TRUE(ander.Exclusief());
  scope->Clear();
  scope->AnswerButton(1);
  EXPECT_FALSE(admin.Verbinden());
  EXPECT_TRUE(scope->Shown(30812));
  EXPECT_FALSE(admin.DataMod().EDBDatabase.Connected());

  ander.Loslaten();
  EXPECT_TRUE(admin.Verbinden());
}

}  // namespace
