/*
 * Turns statement text into a parameter list, runs it on a connection and copies the result into
 * the in-memory rows of the base class. Each change of the text closes the query and parses the
 * parameters again, so values are set after the text and before opening. Opening picks a
 * connection, executes, makes the fields and then stores the rows. ExecSQL shares that path: it
 * parks a result with columns in pending_, and DoOpen takes it from there instead of running the
 * statement twice.
 */
#include "platform/db/U_DbQuery.h"

#include "platform/db/U_DbDatabase.h"

namespace brevanto {

TDbQuery::TDbQuery(TDbDatabase* database) : database_(database) {
  if (database)
    databaseName_ = database->Name();
}

TDbQuery::~TDbQuery() {
  // Closing belongs in this destructor: once it has finished, virtual calls no longer reach
  // DoClose here, which detaches the query from its database. An exception leaving a destructor
  // would end the program.
  try {
    Close();
  } catch (...) {
  }
}

void TDbQuery::SetDatabase(TDbDatabase* database) {
  byName_ = false;
  database_ = database;
  databaseName_ = database ? database->Name() : QString();
}

void TDbQuery::SetDatabaseName(const QString& name) {
  databaseName_ = name;
  database_ = nullptr;
}

void TDbQuery::SetConnection(TDbConnection* connection) {
  connection_ = connection;
}

void TDbQuery::SetSQL(const QString& sql) {
  Close();
  sql_ = QStringList{sql};
  ParseParams();
}

void TDbQuery::AddSQL(const QString& line) {
  Close();
  sql_ << line;
  ParseParams();
}

void TDbQuery::ClearSQL() {
  Close();
  sql_.clear();
  ParseParams();
}

void TDbQuery::ParseParams() {
  // The engine does not matter for the names and their order.
  const TDbTranslatedSql t = TranslateSql(SQLText(), deSQLite);
  // Values already set survive a change of text, by position for "?" and by name otherwise. The
  // list itself is replaced, so a TParam reference or pointer obtained earlier must not be used
  // afterwards.
  QList<TParam> params;
  positional_ = t.positionalCount > 0;
  if (positional_) {
    for (int i = 0; i < t.positionalCount; ++i)
      params << (i < params_.size() ? params_[i] : TParam(QString::number(i + 1)));
  } else {
    for (const QString& name : t.names) {
      TParam* existing = FindParam(name);
      params << (existing ? *existing : TParam(name));
    }
  }
  params_ = params;
}

TParam* TDbQuery::FindParam(const QString& name) {
  for (auto& p : params_)
    if (p.Name().compare(name, Qt::CaseInsensitive) == 0)
      return &p;
  return nullptr;
}

TParam& TDbQuery::ParamByName(const QString& name) {
  TParam* p = FindParam(name);
  if (!p)
    throw EDatabaseError(dbeNotFound, QStringLiteral("%1: parameter '%2' not found").arg(Name, name));
  return *p;
}

TDbConnection& TDbQuery::Conn() {
  if (connection_)
    return *connection_;
  // A database named is looked up at every use: the next administration
  // brings a database object of its own.
  TDbDatabase* db = database_;
  // A pointer given by SetDatabase is used as long as its name still matches; byName_ marks one
  // that came from a lookup and forces a new lookup each time.
  if (!databaseName_.isEmpty() && (!db || db->Name().compare(databaseName_, Qt::CaseInsensitive) != 0 || byName_)) {
    db = TDbDatabase::Find(databaseName_);
    database_ = db;
    byName_ = true;
  }
  if (!db)
    throw EDatabaseError(dbeNotFound, QStringLiteral("%1: database %2 not found").arg(Name, databaseName_));
  db->Open();
  return db->Connection();
}

TDbResult TDbQuery::Run() {
  TDbConnection& conn = Conn();
  const QString sql = SQLText();
  if (positional_) {
    QList<TDbValue> values;
    for (const auto& p : params_)
      values << p.Value();
    return conn.Execute(sql, values);
  }
  QList<QPair<QString, TDbValue>> values;
  for (const auto& p : params_)
    values << qMakePair(p.Name(), p.Value());
  return conn.ExecuteNamed(sql, values);
}

void TDbQuery::DoOpen() {
  TDbResult r;
  if (hasPending_) {
    r = std::move(pending_);
    hasPending_ = false;
  } else {
    r = Run();
  }
  // A column name that occurs twice ("SELECT a.Nummer, b.Nummer") gets a
  // number, so that every field can be reached by name.
  QStringList names;
  for (const auto& c : r.columns) {
    QString name = c.name;
    // Three columns called "Nummer" become Nummer, Nummer_1 and Nummer_2; names differing only in
    // case count as equal.
    for (int n = 1; names.contains(name, Qt::CaseInsensitive); ++n)
      name = c.name + QStringLiteral("_%1").arg(n);
    names << name;
    CreateField(name, c.type == ftUnknown ? ftMemo : c.type, c.type == ftString ? c.size : 0, true, false, false,
                c.uniCi);
  }
  // The fields must be complete before the first AddRow, which sizes each row by the field count.
  FieldsMade();
  ClearRows();
  for (const auto& row : r.rows)
    AddRow(row);
  if (database_)
    database_->AttachDataSet(this);
}

void TDbQuery::DoClose() {
  ClearRows();
  if (database_)
    database_->DetachDataSet(this);
}

void TDbQuery::RefreshRows() {
  const int recNo = RecNo();
  // The statement runs before the old rows are cleared, so a failure leaves them in place. New
  // rows get new ids, hence the return by number: from row 3, CursorFirst and two steps, stopping
  // at the last row if fewer came back.
  TDbResult r = Run();
  ClearRows();
  for (auto& row : r.rows)
    AddRow(row);
  Reposition();
  if (recNo > 0 && CursorFirst())
    for (int i = 1; i < recNo && CursorNext(); ++i) {
    }
}

void TDbQuery::ExecSQL() {
  Close();
  TDbResult r = Run();
  // Taken before the move below empties r; without columns the query simply stays closed.
  rowsAffected_ = r.rowsAffected;
  if (r.columns.isEmpty())
    return;
  pending_ = std::move(r);
  hasPending_ = true;
  Open();
}

void TDbQuery::InsertRow(TDbRow&, const std::vector<bool>&) {
  throw EDatabaseError(dbeReadOnly, QStringLiteral("%1: the rows of a query cannot be changed").arg(Name));
}
void TDbQuery::UpdateRow(const TDbRow&, TDbRow&, const std::vector<bool>&) {
  throw EDatabaseError(dbeReadOnly, QStringLiteral("%1: the rows of a query cannot be changed").arg(Name));
}
void TDbQuery::DeleteRow(const TDbRow&) {
  throw EDatabaseError(dbeReadOnly, QStringLiteral("%1: the rows of a query cannot be changed").arg(Name));
}

}  // namespace brevanto
