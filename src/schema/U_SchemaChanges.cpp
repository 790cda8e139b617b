#include "schema/U_SchemaChanges.h"

#include "foundation/U_BusyCursor.h"
#include "schema/U_BaseSchema.h"

namespace brevanto {
namespace {

const QString kPosColorTrigger = QStringLiteral("BeforInsert_Poscolor");
const QString kSaleCodeTrigger = QStringLiteral("BeforeInsert_Verkoopcode");

// The column text of a type code, as the schema text writes it.
QString TypeOfCode(quint8 code, int size) {
  switch (code) {
    case ftcVarchar:
      return QStringLiteral("VARCHAR(%1)").arg(size);
    case ftcBoolean:
      return QStringLiteral("BOOLEAN");
    case ftcDecimal:
      return QStringLiteral("DECIMAL(19,4)");
    case ftcTimestamp:
      return QStringLiteral("TIMESTAMP");
    case ftcBlob:
      return QStringLiteral("BLOB");
    case ftcClob:
      return QStringLiteral("CLOB WITHOUT COLLATION");
    case ftcDate:
      return QStringLiteral("DATE");
    case ftcTime:
      return QStringLiteral("TIME");
    case ftcInteger:
      return QStringLiteral("INTEGER");
    case ftcSmallint:
      return QStringLiteral("SMALLINT");
    default:
      break;
  }
  throw EDatabaseError(dbeSyntax, QStringLiteral("Unknown column type code %1").arg(code));
}

// A column definition from its text ("\"F\" VARCHAR(20) DEFAULT ''"); a
// definition that does not read is a syntax error of the statement.
TDbColumnDef ColumnFromText(const QString& column, const QString& definition) {
  try {
    return TDbSchema::ParseColumn(u'"' + column + QStringLiteral("\" ") + definition);
  } catch (const ESchemaError& e) {
    throw EDatabaseError(dbeSyntax, QString::fromStdString(e.what()));
  }
}

// The value of a row's column as the program reads it as text.
QString AsText(const TDbValue& v) {
  switch (v.Kind()) {
    case TDbValue::vkNull:
      return {};
    case TDbValue::vkBool:
      return v.Bool() ? QStringLiteral("True") : QStringLiteral("False");
    default:
      return v.ToText();
  }
}

}  // namespace

void TSchemaChanges::BasisTabellenAanmaken() {
  TBusyCursor busy;
  for (const TDbTableDef& table : BaseSchema().Tables())
    if (!db_.TableExists(table.name))
      db_.CreateTable(table);
}

bool TSchemaChanges::FieldExists(const QString& table, const QString& column) {
  try {
    return db_.ColumnExists(table, column);
  } catch (...) {
    return false;
  }
}

void TSchemaChanges::AddFieldIfMissing(const QString& table, const QString& column, quint8 typeCode, int size,
                                       const QString& defaultValue) {
  if (db_.ColumnExists(table, column))
    return;
  QString definition = TypeOfCode(typeCode, size);
  if (!defaultValue.isEmpty())
    definition += QStringLiteral(" DEFAULT ") + defaultValue;
  db_.AddColumn(table, ColumnFromText(column, definition));
}

void TSchemaChanges::SetFieldWhereEquals(const QString& table, const QString& testColumn, const QString& testValue,
                                         const QString& targetColumn, const QString& newValue) {
  const auto def = db_.ReadTable(table);
  if (!def)
    throw EDatabaseError(dbeNotFound, QStringLiteral("Table %1 does not exist").arg(table));
  const TDbColumnDef* test = def->Column(testColumn);
  const TDbColumnDef* target = def->Column(targetColumn);
  if (!test || !target)
    throw EDatabaseError(
        dbeNotFound, QStringLiteral("Column %1 of %2 does not exist").arg(!test ? testColumn : targetColumn, table));
  const TDbValue value = TDbValue(newValue).ConvertedTo(target->type);
  TDbValue probe;
  try {
    probe = TDbValue(testValue).ConvertedTo(test->type);
  } catch (const EDatabaseError&) {
    return;  // no value of the column reads as that text
  }
  // The engine finds the candidates through the column (for "UNI_CI" text
  // without regard to case); the exact comparison is made here, and each
  // match is changed by its key, which identifies one row.
  QStringList keyCols, keyTerms;
  for (const QString& k : def->key) {
    keyCols << db_.Quote(k);
    keyTerms << QStringLiteral("%1 IS NOT DISTINCT FROM ?").arg(db_.Quote(k));
  }
  const TDbResult rows =
      db_.Execute(QStringLiteral("SELECT %1, %2 FROM %3 WHERE %2 = ?")
                      .arg(keyCols.join(QStringLiteral(", ")), db_.Quote(test->name), db_.QuotedTable(def->name)),
                  {probe});
  const QString update =
      QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3")
          .arg(db_.QuotedTable(def->name), db_.Quote(target->name), keyTerms.join(QStringLiteral(" AND ")));
  const int keyCount = static_cast<int>(def->key.size());
  db_.RunAtomically([&] {
    for (const TDbRow& row : rows.rows) {
      if (AsText(row[keyCount]) != testValue)
        continue;
      QList<TDbValue> params{value};
      for (int k = 0; k < keyCount; ++k)
        params << row[k];
      db_.Execute(update, params);
    }
  });
}

void TSchemaChanges::WidenVarchar(const QString& table, const QString& column, int size, bool emptyDefault) {
  const auto def = db_.ReadTable(table);
  if (!def)
    throw EDatabaseError(dbeNotFound, QStringLiteral("Table %1 does not exist").arg(table));
  const TDbColumnDef* c = def->Column(column);
  if (c && c->type == ftString && c->size > size)
    return;
  db_.RunAtomically([&] {
    Redefine(table, column,
             QStringLiteral("VARCHAR(%1)").arg(size) + (emptyDefault ? QStringLiteral(" DEFAULT ''") : QString()));
    if (emptyDefault)
      db_.Execute(
          QStringLiteral("UPDATE %1 SET %2 = '' WHERE %2 IS NULL").arg(db_.QuotedTable(def->name), db_.Quote(column)));
  });
}

void TSchemaChanges::ColumnToTimestampNow(const QString& table, const QString& column) {
  Redefine(table, column, QStringLiteral("TIMESTAMP DEFAULT CURRENT_TIMESTAMP"));
}

void TSchemaChanges::ColumnToDecimal(const QString& table, const QString& column) {
  Redefine(table, column, QStringLiteral("DECIMAL(19,4)"));
}

void TSchemaChanges::SetIntegerDefault(const QString& table, const QString& column, const QString& defaultValue) {
  if (!defaultValue.isEmpty())
    Redefine(table, column, QStringLiteral("INTEGER DEFAULT ") + defaultValue);
}

void TSchemaChanges::SetBooleanDefault(const QString& table, const QString& column, const QString& defaultValue) {
  if (!defaultValue.isEmpty())
    Redefine(table, column, QStringLiteral("BOOLEAN DEFAULT ") + defaultValue);
}

void TSchemaChanges::SetDecimalDefault(const QString& table, const QString& column, const QString& defaultValue) {
  if (!defaultValue.isEmpty())
    Redefine(table, column, QStringLiteral("DECIMAL(19,4) DEFAULT ") + defaultValue);
}

void TSchemaChanges::Redefine(const QString& table, const QString& column, const QString& definition) {
  db_.AlterColumn(table, ColumnFromText(column, definition));
}

void TSchemaChanges::RebuildIndex(const QString& table, const QString& index, const QStringList& columns,
                                  bool ascending, bool primary) {
  QStringList names;
  for (const QString& c : columns)
    if (!c.isEmpty())
      names << c;
  if (primary) {
    // A table always has a key: replacing it is one change.
    db_.SetKey(table, names);
    return;
  }
  try {
    db_.DropIndex(table, index);
  } catch (...) {
  }
  TDbIndexDef ix;
  ix.name = index;
  for (const QString& c : names)
    ix.columns << TDbIndexColumn{c, !ascending};
  db_.CreateIndex(table, ix);
}

void TSchemaChanges::RestartIdentity(const QString& table, const QString& column) {
  const TDbResult r =
      db_.Execute(QStringLiteral("SELECT MAX(%1) AS themax FROM %2").arg(db_.Quote(column), db_.QuotedTable(table)));
  qint64 next = r.Scalar().ToInt64() + 1;
  if (next <= 0)
    next = 1;
  db_.RestartIdentity(table, column, next - 1);
}

void TSchemaChanges::RunSql(const QString& statement) {
  db_.Execute(statement);
}

void TSchemaChanges::DropTable(const QString& table) {
  try {
    db_.DropTable(table);
  } catch (...) {
  }
}

void TSchemaChanges::DropColumn(const QString& table, const QString& column, bool raiseErrors) {
  try {
    db_.DropColumn(table, column);
  } catch (...) {
    if (raiseErrors)
      throw;
  }
}

void TSchemaChanges::DropShortcutTrigger() {
  try {
    db_.DropTrigger(QStringLiteral("Artikels"), QStringLiteral("Artikels_Update_Snelkoppelingen"));
  } catch (...) {
  }
}

void TSchemaChanges::RecreateSaleCodeTrigger() {
  RecreateTrigger(QStringLiteral("Verkoophandelingen"), kSaleCodeTrigger);
}

void TSchemaChanges::RecreatePosColorTrigger(const QString& table) {
  RecreateTrigger(table, kPosColorTrigger);
}

void TSchemaChanges::RecreateTrigger(const QString& table, const QString& trigger) {
  try {
    db_.DropTrigger(table, trigger);
  } catch (...) {
  }
  db_.CreateTrigger(table, trigger);
}

}  // namespace brevanto
