/*
 * Decides, for each schema change a step asks for, whether the database already has the wanted
 * result, and hands the change to changes_ only when it does not. The column changes write their
 * target as a definition text, which is parsed and compared with the column read from the
 * database. Keys and indexes are compared by column list, triggers by name. The table is read anew
 * at every call, so a test sees what earlier steps did.
 */
#include "schema/U_StepSchema.h"

namespace brevanto {
namespace {

bool SameName(const QString& a, const QString& b) {
  return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Order counts: (A, B) and (B, A) are different keys, while "Datum" and "DATUM" are the same
// column.
bool SameColumns(const QStringList& a, const QStringList& b) {
  if (a.size() != b.size())
    return false;
  for (int i = 0; i < a.size(); ++i)
    if (!SameName(a[i], b[i]))
      return false;
  return true;
}

QStringList NonEmpty(const QStringList& columns) {
  QStringList names;
  for (const QString& c : columns)
    if (!c.isEmpty())
      names << c;
  return names;
}

}  // namespace

// Rewrites the steps' shorthand into text TDbSchema::ParseColumn accepts. "Naam VARCHAR(20) CI" is
// parsed as "Naam VARCHAR(20)"; without CI it becomes "Naam VARCHAR(20) WITHOUT COLLATION".
TDbColumnDef ParseStepDefinition(const QString& definition, bool* explicitCi) {
  QStringList words = definition.simplified().split(u' ');
  // CI is matched as a whole upper-case word at any position, so it may also follow a DEFAULT. It
  // must go before the words are joined again for the parser.
  const bool ci = words.removeAll(QStringLiteral("CI")) > 0;
  if (explicitCi)
    *explicitCi = ci;
  QString text = words.join(u' ');
  const QString type = words.size() > 1 ? words[1].toUpper() : QString();
  if (!ci && (type.startsWith(QLatin1String("VARCHAR")) || type == QLatin1String("CLOB")))
    text += QStringLiteral(" WITHOUT COLLATION");
  try {
    return TDbSchema::ParseColumn(text);
  } catch (const ESchemaError& e) {
    // Rethrown as a database error, so the caller's error handling sees one exception type with a
    // code.
    throw EDatabaseError(dbeSyntax, QString::fromUtf8(e.what()));
  }
}

bool TStepSchema::HasDefinition(const QString& table, const QString& column, const QString& definition) {
  const auto def = db_.ReadTable(table);
  const TDbColumnDef* current = def ? def->Column(column) : nullptr;
  if (!current)
    return false;
  // The operations write text columns "UNI_CI" (their definitions carry the
  // collation).
  const TDbColumnDef want =
      ParseStepDefinition(u'"' + column + QStringLiteral("\" ") + definition + QStringLiteral(" CI"));
  // The definition never asks for NOT NULL, so a column that has it does not match and is
  // redefined.
  if (current->type != want.type || current->notNull || current->defaultKind != want.defaultKind)
    return false;
  if (want.type == ftString && current->size != want.size)
    return false;
  if (IsTextType(want.type) && current->uniCi != want.uniCi)
    return false;
  // Other default kinds have no value to compare; equal kinds settled them above.
  if (want.defaultKind == dkLiteral && !(current->defaultValue == want.defaultValue))
    return false;
  if (want.defaultKind == dkColumn && !SameName(current->defaultColumn, want.defaultColumn))
    return false;
  return true;
}

bool TStepSchema::HasKey(const QString& table, const QStringList& key) {
  const auto def = db_.ReadTable(table);
  return def && SameColumns(def->key, key);
}

bool TStepSchema::WidenVarchar(const QString& table, const QString& column, int size, bool emptyDefault) {
  const auto def = db_.ReadTable(table);
  const TDbColumnDef* c = def ? def->Column(column) : nullptr;
  const bool hasEmptyDefault = c && c->defaultKind == dkLiteral && c->defaultValue == TDbValue(QString());
  // A column 40 wide asked for 30 stays as it is; asked for 60 it goes to changes_. With
  // emptyDefault, a missing '' default also sends it there, whatever its width. The result is
  // false even when the UPDATE below fills NULLs.
  if (c && c->type == ftString && c->size >= size && (!emptyDefault || hasEmptyDefault)) {
    // Wide enough already (never narrowed), with the default asked for.
    if (emptyDefault)
      db_.Execute(
          QStringLiteral("UPDATE %1 SET %2 = '' WHERE %2 IS NULL").arg(db_.QuotedTable(table), db_.Quote(column)));
    return false;
  }
  changes_.WidenVarchar(table, column, size, emptyDefault);
  return true;
}

void TStepSchema::ColumnToTimestampNow(const QString& table, const QString& column) {
  if (!HasDefinition(table, column, QStringLiteral("TIMESTAMP DEFAULT CURRENT_TIMESTAMP")))
    changes_.ColumnToTimestampNow(table, column);
}

void TStepSchema::ColumnToDecimal(const QString& table, const QString& column) {
  if (!HasDefinition(table, column, QStringLiteral("DECIMAL(19,4)")))
    changes_.ColumnToDecimal(table, column);
}

// An empty default goes straight on, since "INTEGER DEFAULT " without a value is no definition to
// compare with.
void TStepSchema::SetIntegerDefault(const QString& table, const QString& column, const QString& defaultValue) {
  if (defaultValue.isEmpty() || !HasDefinition(table, column, QStringLiteral("INTEGER DEFAULT ") + defaultValue))
    changes_.SetIntegerDefault(table, column, defaultValue);
}

void TStepSchema::SetBooleanDefault(const QString& table, const QString& column, const QString& defaultValue) {
  if (defaultValue.isEmpty() || !HasDefinition(table, column, QStringLiteral("BOOLEAN DEFAULT ") + defaultValue))
    changes_.SetBooleanDefault(table, column, defaultValue);
}

void TStepSchema::SetDecimalDefault(const QString& table, const QString& column, const QString& defaultValue) {
  if (defaultValue.isEmpty() || !HasDefinition(table, column, QStringLiteral("DECIMAL(19,4) DEFAULT ") + defaultValue))
    changes_.SetDecimalDefault(table, column, defaultValue);
}

void TStepSchema::RebuildIndex(const QString& table, const QString& index, const QStringList& columns, bool ascending,
                               bool primary) {
  // Blank names are dropped for the comparison only; changes_ receives the list as given.
  const QStringList names = NonEmpty(columns);
  if (primary) {
    // For a key, the index name and direction play no part in the test.
    if (HasKey(table, names))
      return;
  } else if (const auto def = db_.ReadTable(table)) {
    const TDbIndexDef* current = def->Index(index);
    // An index is kept only if it is not unique, has the same columns in order and runs wholly in
    // the direction asked for. One descending column among ascending ones is enough for a rebuild.
    if (current && !current->unique && SameColumns(current->ColumnNames(), names) &&
        std::all_of(current->columns.begin(), current->columns.end(),
                    [&](const TDbIndexColumn& c) { return c.descending == !ascending; }))
      return;
  }
  changes_.RebuildIndex(table, index, columns, ascending, primary);
}

void TStepSchema::RecreateSaleCodeTrigger() {
  if (!db_.TriggerExists(QStringLiteral("Verkoophandelingen"), QStringLiteral("BeforeInsert_Verkoopcode")))
    changes_.RecreateSaleCodeTrigger();
}

void TStepSchema::RecreatePosColorTrigger(const QString& table) {
  if (!db_.TriggerExists(table, QStringLiteral("BeforInsert_Poscolor")))
    changes_.RecreatePosColorTrigger(table);
}

}  // namespace brevanto
