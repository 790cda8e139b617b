/*
 * Turns short requests to create, widen, redefine or drop parts of an administration's database
 * into calls on one connection, which Db() supplies anew at each use. Column changes mostly start
 * as definition text, which is parsed into a column definition and then handed to the connection.
 * Tables and list indexes come from the base schema, so their definitions are not repeated here.
 * Schema errors raised while parsing, or inside Checked, leave as EDatabaseError with dbeSyntax.
 * Where something old is replaced, a failing drop is swallowed and the create that follows runs
 * outside that try block, so its failure reaches the caller.
 */
#include "schema/U_SchemaChanges.h"

#include "foundation/U_BusyCursor.h"
#include "platform/db/U_DbDatabase.h"
#include "schema/U_BaseSchema.h"

namespace brevanto {
namespace {

// Both names go to the drop as well as the create. Another spelling here would leave a trigger
// made under the old name in place beside the new one. This one name serves every table that
// RecreatePosColorTrigger is called for.
const QString kPosColorTrigger = QStringLiteral("BeforInsert_Poscolor");
const QString kSaleCodeTrigger = QStringLiteral("BeforeInsert_Verkoopcode");

// The column text of a type code, as the schema text writes it.
QString TypeOfCode(quint8 code, int size) {
  // Only the VARCHAR case reads size; the other types have a fixed text. A code outside the enum,
  // such as 12, throws before any change reaches the database.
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
  // The column name is put between double quotes here, so callers pass it bare. Code 0 with size
  // 20 and default 'x' is parsed as "F" VARCHAR(20) DEFAULT 'x' for a column F.
  try {
    return TDbSchema::ParseColumn(u'"' + column + QStringLiteral("\" ") + definition);
  } catch (const ESchemaError& e) {
    throw EDatabaseError(dbeSyntax, QString::fromStdString(e.what()));
  }
}

// The value of a row's column as the program reads it as text.
QString AsText(const TDbValue& v) {
  // SetFieldWhereEquals compares this text exactly, so the spelling matters: a boolean column
  // matches the test value True, but not true or 1.
  switch (v.Kind()) {
    case TDbValue::vkNull:
      return {};
    case TDbValue::vkBool:
      return v.Bool() ? QStringLiteral("True") : QStringLiteral("False");
    default:
      return v.ToText();
  }
}

// Runs a change of the layer; a definition that the layer's checks refuse
// (an index on a column that does not exist) is reported as the engine's
// syntax error would be.
template <typename F>
void Checked(F&& change) {
  try {
    change();
  } catch (const ESchemaError& e) {
    throw EDatabaseError(dbeSyntax, QString::fromStdString(e.what()));
  }
}

}  // namespace

TDbConnection& TSchemaChanges::Db() {
  // The lookup by name is repeated at each call and its result is not kept in db_. An object
  // without a set connection therefore follows whichever administration is open at that moment,
  // and throws once it is closed.
  if (db_)
    return *db_;
  if (TDbDatabase* admin = TDbDatabase::Find(QStringLiteral("Brevanto_Comp_XXXX")); admin && admin->Connected())
    return admin->Connection();
  throw EDatabaseError(dbeInvalidState, QStringLiteral("No administration database to change"));
}

void TSchemaChanges::BasisTabellenAanmaken() {
  TBusyCursor busy;
  for (const TDbTableDef& table : BaseSchema().Tables())
    if (!Db().TableExists(table.name))
      Db().CreateTable(table);
}

void TSchemaChanges::AddIndexWhereMissing(const QString& table, const TDbIndexDef& ix) {
  // Asked by name of the catalogue, a lookup each, so that every opening can
  // ask: reading the tables' definitions would cost the start its time.
  if (Db().IndexExists(table, ix.name))
    return;
  // One missing column skips the whole index without an error, because an older table may not have
  // that column yet.
  for (const TDbIndexColumn& c : ix.columns)
    if (!Db().ColumnExists(table, c.name))
      return;
  Db().CreateIndex(table, ix);
}

void TSchemaChanges::AddMissingContainsIndexes() {
  for (const TDbTableDef& table : BaseSchema().Tables())
    for (const TDbIndexDef& ix : table.indexes)
      if (ix.contains)
        AddIndexWhereMissing(table.name, ix);
}

void TSchemaChanges::AddMissingListIndexes() {
  // Only names stand here; columns and direction come from the base schema. A pair that the base
  // schema does not know is skipped, so renaming an index there without changing it here silently
  // stops its creation.
  static const std::pair<const char*, const char*> kListIndexes[] = {{"Verkoophandelingen", "Datum"},
                                                                     {"Inkoop", "Artikelnr"},
                                                                     {"Factuur", "Datum"}};
  for (const auto& [tableName, indexName] : kListIndexes) {
    const TDbTableDef* table = BaseSchema().Table(QLatin1String(tableName));
    if (const TDbIndexDef* ix = table ? table->Index(QLatin1String(indexName)) : nullptr)
      AddIndexWhereMissing(table->name, *ix);
  }
}

void TSchemaChanges::AddMissingIndexesOfLists() {
  AddMissingContainsIndexes();
  AddMissingListIndexes();
}

bool TSchemaChanges::FieldExists(const QString& table, const QString& column) {
  try {
    // Unlike the bare ColumnExists call in AddFieldIfMissing, a failing question counts here as a
    // missing column.
    const TDbGuardedStatements guard(Db());
    return Db().ColumnExists(table, column);
  } catch (...) {
    return false;
  }
}

void TSchemaChanges::AddFieldIfMissing(const QString& table, const QString& column, quint8 typeCode, int size,
                                       const QString& defaultValue) {
  if (Db().ColumnExists(table, column))
    return;
  QString definition = TypeOfCode(typeCode, size);
  // The default is appended as written, so a text default must bring its own quotes. An empty
  // string means no DEFAULT clause at all; an empty text as default is passed as two single
  // quotes.
  if (!defaultValue.isEmpty())
    definition += QStringLiteral(" DEFAULT ") + defaultValue;
  const TDbColumnDef c = ColumnFromText(column, definition);
  Checked([&] { Db().AddColumn(table, c); });
}

void TSchemaChanges::SetFieldWhereEquals(const QString& table, const QString& testColumn, const QString& testValue,
                                         const QString& targetColumn, const QString& newValue) {
  const auto def = Db().ReadTable(table);
  if (!def)
    throw EDatabaseError(dbeNotFound, QStringLiteral("Table %1 does not exist").arg(table));
  const TDbColumnDef* test = def->Column(testColumn);
  const TDbColumnDef* target = def->Column(targetColumn);
  if (!test || !target)
    throw EDatabaseError(
        dbeNotFound, QStringLiteral("Column %1 of %2 does not exist").arg(!test ? testColumn : targetColumn, table));
  // The new value is converted outside the try block: one that does not fit the target column is
  // an error for the caller, whereas a test value that does not fit its column only means that no
  // row matches.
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
  // IS NOT DISTINCT FROM also matches a NULL key part, where a plain = would find no row. Names
  // are taken from the definition read, so the statements use the table's own spelling and not the
  // caller's.
  for (const QString& k : def->key) {
    keyCols << Db().Quote(k);
    keyTerms << QStringLiteral("%1 IS NOT DISTINCT FROM ?").arg(Db().Quote(k));
  }
  const TDbResult rows =
      Db().Execute(QStringLiteral("SELECT %1, %2 FROM %3 WHERE %2 = ?")
                       .arg(keyCols.join(QStringLiteral(", ")), Db().Quote(test->name), Db().QuotedTable(def->name)),
                   {probe});
  const QString update =
      QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3")
          .arg(Db().QuotedTable(def->name), Db().Quote(target->name), keyTerms.join(QStringLiteral(" AND ")));
  // The key columns come first in each selected row, so the test column sits at index keyCount:
  // with a key of two columns, row[0] and row[1] are the key and row[2] is the tested value.
  const int keyCount = static_cast<int>(def->key.size());
  Db().RunAtomically([&] {
    for (const TDbRow& row : rows.rows) {
      if (AsText(row[keyCount]) != testValue)
        continue;
      // The parameters follow the placeholders of the update: first the new value for SET, then
      // the key parts in the order of keyTerms.
      QList<TDbValue> params{value};
      for (int k = 0; k < keyCount; ++k)
        params << row[k];
      Db().Execute(update, params);
    }
  });
}

void TSchemaChanges::WidenVarchar(const QString& table, const QString& column, int size, bool emptyDefault) {
  const auto def = Db().ReadTable(table);
  if (!def)
    throw EDatabaseError(dbeNotFound, QStringLiteral("Table %1 does not exist").arg(table));
  const TDbColumnDef* c = def->Column(column);
  // A VARCHAR(50) asked to become 40 returns here, so nothing is cut off, but its default and its
  // NULLs also stay as they are, even with emptyDefault. At exactly 40 the work goes on.
  if (c && c->type == ftString && c->size > size)
    return;
  Db().RunAtomically([&] {
    if (c && c->type == ftString) {
      // The column keeps its collation, NOT NULL and default (unless the
      // empty default is asked for): only its size changes.
      TDbColumnDef wider = *c;
      wider.size = size;
      if (emptyDefault) {
        wider.defaultKind = dkLiteral;
        wider.defaultValue = TDbValue(QString());
        // Cleared so that no column named by an earlier default stays behind next to the literal.
        wider.defaultColumn.clear();
      }
      Checked([&] { Db().AlterColumn(table, wider); });
    } else {
      // A column of another type has no text settings worth keeping, so it gets a fresh
      // definition, without its old default or NOT NULL.
      Redefine(table, column,
               QStringLiteral("VARCHAR(%1)").arg(size) + (emptyDefault ? QStringLiteral(" DEFAULT ''") : QString()));
    }
    // A new default does not alter rows already stored, so their NULLs are filled separately,
    // within the same atomic run as the column change.
    if (emptyDefault)
      Db().Execute(QStringLiteral("UPDATE %1 SET %2 = '' WHERE %2 IS NULL")
                       .arg(Db().QuotedTable(def->name), Db().Quote(column)));
  });
}

void TSchemaChanges::ColumnToTimestampNow(const QString& table, const QString& column) {
  Redefine(table, column, QStringLiteral("TIMESTAMP DEFAULT CURRENT_TIMESTAMP"));
}

void TSchemaChanges::ColumnToDecimal(const QString& table, const QString& column) {
  Redefine(table, column, QStringLiteral("DECIMAL(19,4)"));
}

void TSchemaChanges::SetIntegerDefault(const QString& table, const QString& column, const QString& defaultValue) {
  // Without this test an empty default would leave the text ending in DEFAULT with no value behind
  // it, which does not parse.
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
  const TDbColumnDef c = ColumnFromText(column, definition);
  Checked([&] { Db().AlterColumn(table, c); });
}

void TSchemaChanges::RebuildIndex(const QString& table, const QString& index, const QStringList& columns,
                                  bool ascending, bool primary) {
  // Empty names are dropped before either branch, so A, empty, B gives an index or key on A and B.
  QStringList names;
  for (const QString& c : columns)
    if (!c.isEmpty())
      names << c;
  // The index name and the direction play no part for a key.
  if (primary) {
    // A table always has a key: replacing it is one change.
    Checked([&] { Db().SetKey(table, names); });
    return;
  }
  try {
    const TDbGuardedStatements guard(Db());
    Db().DropIndex(table, index);
  } catch (...) {
  }
  TDbIndexDef ix;
  ix.name = index;
  // The flag is the reverse of ascending and is the same for every column; an index of mixed
  // direction cannot be made this way.
  for (const QString& c : names)
    ix.columns << TDbIndexColumn{c, !ascending};
  Checked([&] { Db().CreateIndex(table, ix); });
}

void TSchemaChanges::RestartIdentity(const QString& table, const QString& column) {
  const TDbResult r =
      Db().Execute(QStringLiteral("SELECT MAX(%1) AS themax FROM %2").arg(Db().Quote(column), Db().QuotedTable(table)));
  // The connection is given the last number used, not the next one. A highest value of 41 makes
  // next 42 and passes 41; a highest value of -5 makes next -4, which is raised to 1, so 0 is
  // passed and numbering starts at 1.
  qint64 next = r.Scalar().ToInt64() + 1;
  if (next <= 0)
    next = 1;
  Db().RestartIdentity(table, column, next - 1);
}

void TSchemaChanges::RunSql(const QString& statement) {
  Db().Execute(statement);
}

void TSchemaChanges::DropTable(const QString& table) {
  try {
    const TDbGuardedStatements guard(Db());
    Db().DropTable(table);
  } catch (...) {
  }
}

void TSchemaChanges::DropColumn(const QString& table, const QString& column, bool raiseErrors) {
  try {
    const TDbGuardedStatements guard(Db());
    Db().DropColumn(table, column);
  } catch (...) {
    // The bare throw passes on the original exception with its own type and code.
    if (raiseErrors)
      throw;
  }
}

void TSchemaChanges::DropShortcutTrigger() {
  try {
    const TDbGuardedStatements guard(Db());
    Db().DropTrigger(QStringLiteral("Artikels"), QStringLiteral("Artikels_Update_Snelkoppelingen"));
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
    const TDbGuardedStatements guard(Db());
    Db().DropTrigger(table, trigger);
  } catch (...) {
  }
  // Only the table and the name are passed, so the trigger's body is not defined here.
  Db().CreateTrigger(table, trigger);
}

}  // namespace brevanto
