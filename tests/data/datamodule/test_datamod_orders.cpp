// Every order of the data module's tables is served by an index on both
// engines, forward and backward (a grid's Last reads backward): the engine
// never sorts a table to show its first page.
#include "data/datamodule/U_DataMod_OrdMap.h"
#include "platform/db/U_DbDatabase.h"
#include "platform/db/U_DbTable.h"
#include "schema/U_SchemaChanges.h"
#include "support/core/U_TestDatabase.h"

#include <gtest/gtest.h>

using namespace brevanto;

namespace {

class DataModOrdersTest : public test::TDatabaseTest {};

TEST_P(DataModOrdersTest, EachOrderOfTheMapIsServedByAnIndex) {
  TSchemaChanges(&Db()).BasisTabellenAanmaken();
  TDbDatabase database(QStringLiteral("OrdersDb_%1").arg(reinterpret_cast<quintptr>(this)));
  database.SetParams(Params());
  database.Open();
  int checked = 0;
  QStringList unserved;
  for (const rTabelComponent& c : TabelComponenten()) {
    if (!Db().TableExists(c.tabel))
      continue;  // a table the upgrade makes later
    TDbTable t(&database);
    t.SetTableName(c.tabel);
    if (c.ordeSoort == otIndex)
      t.SetIndexName(c.orde);
    else if (c.ordeSoort == otFields)
      t.SetIndexFieldNames(c.orde);
    try {
      t.Open();
    } catch (const EDatabaseError& e) {
      if (c.ordeSoort == otIndex && !Db().IndexExists(c.tabel, c.orde))
        continue;  // an index the upgrade makes later
      ADD_FAILURE() << c.naam.toStdString() << ": " << e.Message().toStdString();
      continue;
    }
    for (const bool forward : {true, false}) {
      const QString plan = t.PagePlan(forward);
      const bool served = Engine() == deSQLite
                              ? !plan.contains(QLatin1String("TEMP B-TREE")) && plan.contains(QLatin1String("INDEX"))
                              : !plan.contains(QLatin1String("Sort")) && plan.contains(QLatin1String("Index"));
      if (!served)
        unserved << QStringLiteral("%1 (%2 %3, %4):\n%5")
                        .arg(c.naam, c.tabel, c.orde, forward ? QStringLiteral("forward") : QStringLiteral("backward"),
                             plan);
    }
    ++checked;
  }
  EXPECT_GT(checked, 200);
  EXPECT_TRUE(unserved.isEmpty()) << unserved.size() << " orders sort:\n"
                                  << unserved.join(QStringLiteral("\n")).left(6000).toStdString();
}

BREVANTO_ON_BOTH_ENGINES(DataModOrdersTest);

}  // namespace
