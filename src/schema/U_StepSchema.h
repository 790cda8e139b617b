#pragma once
// The schema-change operations as the upgrade steps call them. Every
// redefinition, index rebuild, key change and trigger replacement that would
// leave the schema exactly as it is already is left out: a new database goes
// through every step at its first opening, and on SQLite a column
// redefinition rebuilds the whole table. What the operations leave behind is
// the same either way; everything else passes to TSchemaChanges unchanged.

#include "schema/U_SchemaChanges.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace brevanto {

// A column definition as the steps write it ("name TYPE [CI] [DEFAULT d]"):
// " CI" marks a text column compared without regard to case; a VARCHAR or
// CLOB without it has no collation.
TDbColumnDef ParseStepDefinition(const QString& definition, bool* explicitCi = nullptr);

class TStepSchema {
 public:
  explicit TStepSchema(TDbConnection& db) : db_(db), changes_(&db) {}

  TSchemaChanges& Changes() { return changes_; }

  bool FieldExists(const QString& table, const QString& column) { return changes_.FieldExists(table, column); }
  void AddFieldIfMissing(const QString& table, const QString& column, quint8 typeCode, int size,
                         const QString& defaultValue) {
    NoteAddable(table, column);
    changes_.AddFieldIfMissing(table, column, typeCode, size, defaultValue);
  }
  // When set, every column a step adds where it is missing is noted here
  // with the step's version, whether it was missing or not: the columns an
  // older database lacks (the tests and the benchmark that take an old
  // database through the steps plant that state).
  struct rAddable {
    QString table;
    QString column;
    double version = 0;
  };
  QList<rAddable>* addableColumns = nullptr;
  // The version of the step running now (set by the run).
  double stepVersion = 0;
  void NoteAddable(const QString& table, const QString& column) {
    if (addableColumns)
      addableColumns->append({table, column, stepVersion});
  }
  void SetFieldWhereEquals(const QString& table, const QString& testColumn, const QString& testValue,
                           const QString& targetColumn, const QString& newValue) {
    changes_.SetFieldWhereEquals(table, testColumn, testValue, targetColumn, newValue);
  }
  // The one widening of a text column: it keeps its collation, NOT NULL and
  // default and becomes size wide (never narrower); with emptyDefault its
  // default becomes '' and its NULLs ''. True when the column changed.
  bool WidenVarchar(const QString& table, const QString& column, int size, bool emptyDefault);
  void ColumnToTimestampNow(const QString& table, const QString& column);
  void ColumnToDecimal(const QString& table, const QString& column);
  void SetIntegerDefault(const QString& table, const QString& column, const QString& defaultValue);
  void SetBooleanDefault(const QString& table, const QString& column, const QString& defaultValue);
  void SetDecimalDefault(const QString& table, const QString& column, const QString& defaultValue);
  void RebuildIndex(const QString& table, const QString& index, const QStringList& columns, bool ascending,
                    bool primary);
  void RestartIdentity(const QString& table, const QString& column) { changes_.RestartIdentity(table, column); }
  void RunSql(const QString& statement) { changes_.RunSql(statement); }
  void DropTable(const QString& table) { changes_.DropTable(table); }
  void DropColumn(const QString& table, const QString& column, bool raiseErrors) {
    changes_.DropColumn(table, column, raiseErrors);
  }
  void DropShortcutTrigger() { changes_.DropShortcutTrigger(); }
  void RecreateSaleCodeTrigger();
  void RecreatePosColorTrigger(const QString& table);

  // True when the column is already exactly what the definition (type,
  // size, collation, default; no NOT NULL) would make it.
  bool HasDefinition(const QString& table, const QString& column, const QString& definition);
  // True when the table's key is these columns, in this order.
  bool HasKey(const QString& table, const QStringList& key);

 private:
  TDbConnection& db_;
  TSchemaChanges changes_;
};

}  // namespace brevanto
