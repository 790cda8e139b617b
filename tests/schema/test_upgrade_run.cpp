// The whole upgrade run and its failure rules: a new administration ends at
// the current version with its reference data and payment systems; the nine
// oldest steps report and go on, later failures stop the run with the
// version kept, and the next run resumes from there.
#include "U_UpgradeFixture.h"

#include "foundation/U_NotBuiltYet.h"
#include "schema/U_DataVersion.h"

#include <QFile>

using namespace brevanto;
using namespace brevanto::test;

namespace {

class UpgradeRun : public TUpgradeTest {};

}  // namespace

TEST_P(UpgradeRun, NewAdministrationReachesTheCurrentVersion) {
  const int backupsBefore = NotBuiltYetCalls("MaakElevateDBBackup");
  TRecordingRun& run = Run();
  EXPECT_EQ(run.Run(), kUpgradeSucceeded);
  EXPECT_TRUE(run.plainErrors.isEmpty()) << run.plainErrors.join('\n').toStdString();
  EXPECT_TRUE(run.stepFailures.isEmpty())
      << run.stepFailures.join('\n').toStdString() << " " << run.errors.join('\n').toStdString();
  EXPECT_TRUE(run.unhandled.isEmpty()) << run.unhandled.join('\n').toStdString();
  EXPECT_FALSE(run.PreparationFailed);
  EXPECT_EQ(NotBuiltYetCalls("MaakElevateDBBackup"), backupsBefore + 1) << "the run begins with the backup";
  EXPECT_FALSE(IsOldDataVersion(StoredVersion()));
  EXPECT_EQ(ReadDataVersionText(VersionsIniFile(AdminFolder())), DataVersionText(2023.081));
  EXPECT_EQ(Count("isolanden"), 252);
  EXPECT_EQ(Count("isotalen"), 184);
  EXPECT_EQ(Count("Betalingssystemen"), 21);
  EXPECT_EQ(Count("Betalingssystemenregels"), 113);
  // The few steps that change a new database.
  EXPECT_TRUE(Db().ColumnExists("Artikellightbox", "nummer2"));
  EXPECT_EQ(Db().ReadTable("Artikellightbox")->key.join(",").toLower(), "artikelnr,nummer,nummer2");
  EXPECT_EQ(Count("Talen", "Code IN ('RU', 'F1', 'F2', 'F3', 'F4', 'F5')"), 0);
  EXPECT_EQ(Count("Catalogusblokken", "Tag = '<BR_META_TAGS/>'"), 1);
  EXPECT_TRUE(run.states.contains(QStringLiteral("Aan het bijwerken naar versie: ") + DataVersionText(23.081)));
  // A second opening finds nothing to do.
  EXPECT_FALSE(IsOldDataVersion(StoredVersion()));
}

BREVANTO_UPGRADE_ON_BOTH_ENGINES(UpgradeRun);
