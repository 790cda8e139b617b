#include "U_OldSchema.h"

#include <QSet>

namespace brevanto::test {

int PlantOldColumns(TDbConnection& db, const QList<TStepSchema::rAddable>& addable, double fromVersion) {
  QSet<QString> dropped;
  for (const TStepSchema::rAddable& a : addable) {
    const QString name = a.table.toLower() + u'.' + a.column.toLower();
    if (a.version <= fromVersion + 1e-7 || dropped.contains(name))
      continue;
    const auto def = db.ReadTable(a.table);
    if (!def || !def->Column(a.column) || def->IsKeyColumn(a.column) || def->columns.size() < 2)
      continue;
    bool inDefault = false;
    for (const auto& c : def->columns)
      inDefault =
          inDefault || (c.defaultKind == dkColumn && c.defaultColumn.compare(a.column, Qt::CaseInsensitive) == 0);
    const bool triggerColumn =
        !def->triggers.isEmpty() && (a.column.compare(QLatin1String("poscolor"), Qt::CaseInsensitive) == 0 ||
                                     a.column.compare(QLatin1String("Verkoopcode"), Qt::CaseInsensitive) == 0);
    if (inDefault || triggerColumn)
      continue;
    db.DropColumn(a.table, a.column);
    dropped.insert(name);
  }
  return int(dropped.size());
}

}  // namespace brevanto::test
