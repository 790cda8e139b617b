// A new database and an old one taken through every step end with the same
// catalogue (tables, columns with their types, sizes, collations, defaults
// and NOT NULL, keys, indexes, triggers), on both engines. The old one lacks
// every column a step adds where it is missing; the differences that remain
// are listed below with why they stay.
#include "U_UpgradeFixture.h"

#include "schema/U_DataVersion.h"
#include "schema/U_StepSchema.h"
#include "support/upgrade/U_OldSchema.h"

#include <QSet>

using namespace brevanto;
using namespace brevanto::test;

namespace {

class UpgradeCatalogue : public TUpgradeTest {};

// The catalogue as sorted lines per table (the order of columns and indexes
// is where they were added, which says nothing).
QMap<QString, QStringList> Catalogue(TDbConnection& db) {
  QMap<QString, QStringList> out;
  for (const QString& table : db.TableNames()) {
    if (table.compare(QLatin1String(kDataVersionTable), Qt::CaseInsensitive) == 0)
      continue;
    const auto def = db.ReadTable(table);
    if (!def)
      continue;
    QStringList lines = def->ToText().split(u'\n', Qt::SkipEmptyParts);
    for (QString& l : lines)
      l = l.simplified().toLower();
    lines.removeFirst();  // "table <name>"
    lines.sort();
    out.insert(table.toLower(), lines);
  }
  return out;
}

// Differences an old database keeps after every step. The new database's
// columns are those of the base schema; the steps add the same columns with
// their own definitions. Neither is wrong for the data, so they stay:
const QSet<QString> kKnownDifferences = {
    // Text columns that the steps add as CLOB without a collation, where the
    // base schema compares them without regard to case (they are never
    // compared or sorted on).
    "artikels: new updateartfreefields clob",
    "artikels: upgraded updateartfreefields clob without collation",
    "artikels: new updateattributes clob",
    "artikels: upgraded updateattributes clob without collation",
    "artikels: new updatespecialprices clob",
    "artikels: upgraded updatespecialprices clob without collation",
    "ftpprofielen: new keys clob",
    "ftpprofielen: upgraded keys clob without collation",
    "ftpprofielen: new publickey clob",
    "ftpprofielen: upgraded publickey clob without collation",
    "werknemers: new dashboard clob",
    "werknemers: upgraded dashboard clob without collation",
    // Defaults that the steps give the rows present when a column comes;
    // new rows are written with their values by the program either way.
    "klanten: new li_backorderifsoldout boolean",
    "klanten: upgraded li_backorderifsoldout boolean default false",
    "klanten: new li_prijzenexbtw boolean",
    "klanten: upgraded li_prijzenexbtw boolean default false",
    "verkoop: new bedraghandmatiggewijzigd boolean",
    "verkoop: upgraded bedraghandmatiggewijzigd boolean default false",
    "verkoop: new btwhoogte decimal(19,4)",
    "verkoop: upgraded btwhoogte decimal(19,4) default 0",
    "verkoophandelingen: new bedragexgeenprockbart decimal(19,4)",
    "verkoophandelingen: upgraded bedragexgeenprockbart decimal(19,4) default 0",
    "verkoophandelingen: new lever_verzekerdbedrag decimal(19,4)",
    "verkoophandelingen: upgraded lever_verzekerdbedrag decimal(19,4) default 0",
    "voorraadinvent: new bostock decimal(19,4)",
    "voorraadinvent: upgraded bostock decimal(19,4) default 0",
    // A default of the base schema that the step adding the column has not.
    "factuurartikel: new compositiontype smallint default 0",
    "factuurartikel: upgraded compositiontype smallint",
    "inkoop: new compositiontype smallint default 0",
    "inkoop: upgraded compositiontype smallint",
    "verkoop: new compositiontype smallint default 0",
    "verkoop: upgraded compositiontype smallint",
    // NOT NULL in a new database; the step fills every profile it finds.
    "ftpprofielen: new authentication integer not null",
    "ftpprofielen: upgraded authentication integer",
};

}  // namespace

TEST_P(UpgradeCatalogue, AnOldDatabaseTakenThroughEveryStepEndsLikeANewOne) {
  // The new database, and the columns the steps add where missing.
  QList<TStepSchema::rAddable> addable;
  TRecordingRun& run = Run();
  run.Schema().addableColumns = &addable;
  ASSERT_EQ(run.Run(), kUpgradeSucceeded) << run.errors.join('\n').toStdString();
  const QMap<QString, QStringList> fresh = Catalogue(Db());
  ASSERT_FALSE(addable.isEmpty());

  // The old one: the same base without those columns.
  TDbConnection& old = SecondDb();
  ASSERT_GT(PlantOldColumns(old, addable, 0), 50) << "an old database lacks many columns";
  TRecordingRun oldRun(old, SecondAdminFolder());
  oldRun.ProgramDocumentsFolder = Run().ProgramDocumentsFolder;
  ASSERT_EQ(oldRun.Run(), kUpgradeSucceeded)
      << oldRun.errors.join('\n').toStdString() << oldRun.plainErrors.join('\n').toStdString();
  const QMap<QString, QStringList> upgraded = Catalogue(old);

  EXPECT_EQ(upgraded.keys(), fresh.keys());
  QStringList differences;
  for (auto it = fresh.begin(); it != fresh.end(); ++it) {
    const QStringList other = upgraded.value(it.key());
    for (const QString& line : it.value())
      if (!other.contains(line) && !kKnownDifferences.contains(it.key() + QStringLiteral(": new ") + line))
        differences << it.key() + QStringLiteral(": new ") + line;
    for (const QString& line : other)
      if (!it.value().contains(line) && !kKnownDifferences.contains(it.key() + QStringLiteral(": upgraded ") + line))
        differences << it.key() + QStringLiteral(": upgraded ") + line;
  }
  EXPECT_TRUE(differences.isEmpty()) << differences.join('\n').toStdString();
}

BREVANTO_UPGRADE_ON_BOTH_ENGINES(UpgradeCatalogue);
