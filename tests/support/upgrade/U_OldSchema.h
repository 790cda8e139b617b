#pragma once
// An older database's schema planted in a current one, for the tests and the
// benchmark that take an old database through the upgrade steps: the columns
// that the steps after a version add where they are missing (as a run with
// TStepSchema::addableColumns noted them) are dropped.

#include "platform/db/U_DbConnection.h"
#include "schema/U_StepSchema.h"

#include <QList>

namespace brevanto::test {

// Drops every noted column of a step above fromVersion, except key columns,
// columns another column takes its default from, and the columns a trigger
// of their table fills (they came with the trigger). Returns how many went.
int PlantOldColumns(TDbConnection& db, const QList<TStepSchema::rAddable>& addable, double fromVersion);

}  // namespace brevanto::test
