#include "platform/db/U_DbPagedQuery.h"

#include "platform/db/U_DbSql.h"

#include <QRegularExpression>

namespace brevanto {

namespace {

// The type of a result column whose type the engine does not say (an
// expression on SQLite): taken from the value the first row holds.
tDbFieldType TypeOfValue(const TDbValue& v) {
  switch (v.Kind()) {
    case TDbValue::vkInt:
      return ftLargeint;
    case TDbValue::vkFloat:
      return ftFloat;
    case TDbValue::vkDecimal:
      return ftDecimal;
    case TDbValue::vkDate:
      return ftDate;
    case TDbValue::vkDateTime:
      return ftDateTime;
    case TDbValue::vkText:
      return ftMemo;
    default:
      return ftUnknown;
  }
}

}  // namespace

TDbPagedQuery::TDbPagedQuery(TDbDatabase* database) : TDbTable(database) {}

TDbPagedQuery::~TDbPagedQuery() {
  try {
    Close();
  } catch (...) {
  }
}

void TDbPagedQuery::SetStatement(const QString& sql, const QList<TDbValue>& params) {
  if (Active())
    throw EDatabaseError(dbeInvalidState,
                         QStringLiteral("%1: close the query before changing its statement").arg(Name));
  sql_ = sql;
  params_ = params;
}

void TDbPagedQuery::SetParams(const QList<TDbValue>& params) {
  if (Active())
    throw EDatabaseError(dbeInvalidState, QStringLiteral("%1: close the query before changing its values").arg(Name));
  params_ = params;
}

void TDbPagedQuery::SetKeyFields(const QStringList& fields) {
  if (Active())
    throw EDatabaseError(dbeInvalidState, QStringLiteral("%1: close the query before changing its key").arg(Name));
  keyFields_ = fields;
}

QString TDbPagedQuery::CheckStatement(const QString& sql) {
  // One statement, reading: the layer places it inside its own, where
  // PostgreSQL refuses a writing WITH and SQLite knows none.
  static const QRegularExpression head(QStringLiteral("^\\s*(SELECT|WITH)\\b"),
                                       QRegularExpression::CaseInsensitiveOption);
  const QStringList statements = SplitSqlStatements(sql);
  if (statements.size() != 1 || !head.match(statements.first()).hasMatch())
    throw EDatabaseError(dbeSyntax, QStringLiteral("A list reads one SELECT statement, not: %1").arg(sql.left(80)));
  return statements.first();
}

namespace {

QString DatabasePlace(const TDbConnection& connection) {
  const TDbConnectionParams& p = connection.Params();
  return p.engine == deSQLite ? QStringLiteral("sqlite|") + p.file
                              : QStringLiteral("pg|%1|%2|%3").arg(p.host).arg(p.port).arg(p.database);
}

}  // namespace

TDbTable::TSource TDbPagedQuery::ReadSource(TDbConnection& connection) {
  // A list opened again (a window refreshing it, another page of a window)
  // opens with one statement, its first page: what the engine said of the
  // result's columns before holds while nothing changed the catalogue.
  if (shape_ && shape_->sql == sql_ && shape_->keyFields == keyFields_ && shape_->connection == &connection &&
      shape_->catalogueGeneration == connection.CatalogueGeneration() &&
      shape_->database == DatabasePlace(connection)) {
    TSource source = shape_->source;
    source.def.name = Name.isEmpty() ? QStringLiteral("query") : Name;
    source.params = params_;
    return source;
  }
  shape_.reset();
  const QString statement = CheckStatement(sql_);
  if (keyFields_.isEmpty())
    throw EDatabaseError(dbeInvalidState,
                         QStringLiteral("%1: a list needs the fields that make its rows unique").arg(Name));
  TSource source;
  source.from = QStringLiteral("(%1) AS brv_q").arg(statement);
  source.params = params_;
  source.rowIds = false;
  bool typed = true;
  // The result's columns, from one row (whose values also type the
  // expressions an engine does not type).
  const TDbResult probe = connection.Execute(QStringLiteral("SELECT * FROM %1 LIMIT 1").arg(source.from), params_);
  TDbTableDef& def = source.def;
  def.name = Name.isEmpty() ? QStringLiteral("query") : Name;
  for (int i = 0; i < probe.columns.size(); ++i) {
    const TDbResultColumn& c = probe.columns[i];
    // SQLite names a second column of one name "Name:1" in a derived table.
    static const QRegularExpression renamed(QStringLiteral("^(.*):\\d+$"));
    const QRegularExpressionMatch m = renamed.match(c.name);
    if (def.Column(c.name) || (m.hasMatch() && def.Column(m.captured(1))))
      throw EDatabaseError(dbeSyntax, QStringLiteral("%1: the column %2 stands twice in the result; give one a name "
                                                     "of its own (AS)")
                                          .arg(Name, c.name));
    TDbColumnDef column;
    column.name = c.name;
    column.type = c.type;
    if (column.type == ftUnknown && !probe.rows.empty())
      column.type = TypeOfValue(probe.rows[0][i]);
    if (column.type == ftUnknown) {
      column.type = ftMemo;
      typed = false;
    }
    column.size = column.type == ftString ? c.size : 0;
    column.uniCi = c.uniCi;
    def.columns << column;
  }
  for (const QString& k : keyFields_) {
    TDbColumnDef* c = nullptr;
    for (auto& column : def.columns)
      if (column.name.compare(k, Qt::CaseInsensitive) == 0)
        c = &column;
    if (!c)
      throw EDatabaseError(dbeNotFound, QStringLiteral("%1: the key field %2 is not in the result").arg(Name, k));
    // The key holds no NULL (the caller's promise), so that its conditions
    // stay one index range.
    c->notNull = true;
    def.key << c->name;
  }
  if (typed)
    shape_ = TShape{sql_, keyFields_, &connection, DatabasePlace(connection), connection.CatalogueGeneration(), source};
  return source;
}

void TDbPagedQuery::RefreshRow(const QList<TDbValue>& key) {
  if (!Active())
    throw EDatabaseError(dbeInvalidState, QStringLiteral("%1: the query is not open").arg(Name));
  if (!IsEmpty() && State() == dsBrowse) {
    Refresh();
    return;
  }
  if (key.size() == keyFields_.size())
    Locate(keyFields_.join(u';'), key);
}

void TDbPagedQuery::InsertRow(TDbRow&, const std::vector<bool>&) {
  throw EDatabaseError(dbeReadOnly, QStringLiteral("%1: a list is read-only").arg(Name));
}

void TDbPagedQuery::UpdateRow(const TDbRow&, TDbRow&, const std::vector<bool>&) {
  throw EDatabaseError(dbeReadOnly, QStringLiteral("%1: a list is read-only").arg(Name));
}

void TDbPagedQuery::DeleteRow(const TDbRow&) {
  throw EDatabaseError(dbeReadOnly, QStringLiteral("%1: a list is read-only").arg(Name));
}

}  // namespace brevanto
