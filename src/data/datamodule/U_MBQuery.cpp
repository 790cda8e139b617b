/*
 * Runs SQL on the administration's database under two failure policies. Opening a query or paged
 * list catches the exception and reports it, so control returns normally, while the routines built
 * on ExecSQL let it reach their caller. The lookups pass names through a check before they enter
 * the statement, and turn text values into typed parameters. The threaded routine shares no
 * connection or dataset with the rest: it copies the connection settings and opens its own.
 */
#include "data/datamodule/U_MBQuery.h"

#include "foundation/U_BusyCursor.h"
#include "foundation/U_FormRunner.h"
#include "platform/db/U_DbDatabase.h"

#include <QFileInfo>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

namespace brevanto {

namespace {

TDbDatabase& CompanyDatabase() {
  TDbDatabase* db = TDbDatabase::Find(QString::fromLatin1(kCompanyDatabaseName));
  if (!db)
    throw EDatabaseError(dbeInvalidState, QStringLiteral("No administration is open"));
  return *db;
}

// Names in the routines' statements come from the program's code; still,
// anything but a plain name is refused rather than written into SQL.
const QString& CheckedName(const QString& name) {
  if (!IsPlainName(name))
    throw EDatabaseError(dbeInvalidValue, QStringLiteral("'%1' is not a table or field name").arg(name));
  return name;
}

// Turns text into the typed value a parameter needs. Numbers are tried as 64-bit integers first,
// with surrounding spaces dropped: " 12 " binds as the integer 12. Text such as "12.5", or a whole
// number too large for 64 bits, fails that step and goes to DecimalFromText; what that refuses too
// throws before any statement runs.
TDbValue Bound(const QString& value, bool isText) {
  if (isText)
    return TDbValue(value);
  bool ok = false;
  const qlonglong whole = value.trimmed().toLongLong(&ok);
  if (ok)
    return TDbValue(static_cast<std::int64_t>(whole));
  std::int64_t raw = 0;
  if (DecimalFromText(value, raw))
    return TDbValue::Decimal(raw);
  throw EDatabaseError(dbeInvalidValue, QStringLiteral("'%1' is not a number").arg(value));
}

}  // namespace

TMBQuery::TMBQuery(TDbDatabase* database) : TDbQuery(database) {
  if (!database)
    SetDatabaseName(QString::fromLatin1(kCompanyDatabaseName));
}

void TMBQuery::Open() {
  try {
    TDbQuery::Open();
  } catch (const EAbort&) {
  } catch (const std::exception& e) {
    // The query may know its database only by name, so the name is looked up when no object is
    // attached. Both can yield null, hence the test before Engine. Only SQLite has a folder to
    // pass on; otherwise it stays empty.
    TDbDatabase* db = Database() ? Database() : TDbDatabase::Find(DatabaseName());
    const QString folder = db && db->Engine() == deSQLite ? QFileInfo(db->Params().file).absolutePath() : QString();
    ReportOpenFailure(e, true, folder);
  }
}

TMBPagedQuery::TMBPagedQuery(TDbDatabase* database) : TDbPagedQuery(database) {
  if (!database)
    SetDatabaseName(QString::fromLatin1(kCompanyDatabaseName));
}

void TMBPagedQuery::Open() {
  try {
    TDbPagedQuery::Open();
  } catch (const EAbort&) {
  } catch (const std::exception& e) {
    TDbDatabase* db = Database() ? Database() : TDbDatabase::Find(DatabaseName());
    const QString folder = db && db->Engine() == deSQLite ? QFileInfo(db->Params().file).absolutePath() : QString();
    ReportOpenFailure(e, true, folder);
  }
}

void ExecCompanySql(const QString& sql) {
  TBusyCursor busy;
  TMBQuery query;
  query.SetSQL(sql);
  query.ExecSQL();
}

void MBQuery_Admin_ExecSQLInThread(const QString& sql) {
  TBusyCursor busy;
  // The pool thread works on a connection of its own: the main thread's is
  // not shared between threads, and it stays free for timers and the user.
  TDbConnectionParams params;
  try {
    params = CompanyDatabase().Params();
  } catch (const EDatabaseError&) {
    // With no administration open the routine returns quietly, in line with its rule that failures
    // are not reported.
    return;
  }
  const QString text = sql;
  QFuture<void> task = QtConcurrent::run(QThreadPool::globalInstance(), [params, text] {
    // The statement as ExecCompanySql runs it, without the user-interface
    // parts (busy cursor, dataset) that belong to the main thread.
    try {
      std::unique_ptr<TDbConnection> connection = TDbConnection::Open(params);
      connection->Execute(text);
    } catch (...) {
      // Not reported, as the caller expects.
    }
  });
  // The caller resumes only after the statement has ended, but events are handled meanwhile, so
  // other program code can run before this returns.
  while (!task.isFinished())
    Delay(500, true);
}

std::unique_ptr<TMBQuery> OpenCompanyQuery(const QString& sql) {
  TBusyCursor busy;
  auto query = std::make_unique<TMBQuery>();
  query->SetSQL(sql);
  query->ExecSQL();
  return query;
}

std::unique_ptr<TMBQuery> OpenCompanyQuery(const QString& sql, const QList<TDbValue>& params) {
  TBusyCursor busy;
  auto query = std::make_unique<TMBQuery>();
  query->SetSQL(sql);
  // Stops at the shorter of the two counts: with three values and two placeholders, the third is
  // ignored.
  for (int i = 0; i < params.size() && i < query->ParamCount(); ++i)
    query->Params(i).SetValue(params.at(i));
  query->ExecSQL();
  return query;
}

bool RecordExists(const QString& table, const QString& field, const QString& value, bool valueIsText,
                  const QString& secondField, const QString& secondValue, bool secondIsText) {
  TBusyCursor busy;
  // The field name fills both %1 places. Each further condition must add its placeholder and its
  // value together, since values are bound by position.
  QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE %1 = ?").arg(CheckedName(field), CheckedName(table));
  QList<TDbValue> values{Bound(value, valueIsText)};
  if (!secondField.isEmpty()) {
    sql += QStringLiteral(" AND %1 = ?").arg(CheckedName(secondField));
    values << Bound(secondValue, secondIsText);
  }
  TMBQuery query;
  query.SetSQL(sql + QStringLiteral(" LIMIT 1"));
  for (int i = 0; i < values.size(); ++i)
    query.Params(i).SetValue(values[i]);
  query.ExecSQL();
  return query.Active() && !query.IsEmpty();
}

QString LookupFieldValue(const QString& table, const QString& resultField, const QString& keyField,
                         const QString& keyValue, bool keyIsText) {
  TBusyCursor busy;
  TMBQuery query;
  query.SetSQL(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                   .arg(CheckedName(resultField), CheckedName(table), CheckedName(keyField)));
  query.Params(0).SetValue(Bound(keyValue, keyIsText));
  query.ExecSQL();
  // No row gives empty text, which a caller cannot tell from a row whose field is itself empty.
  if (!query.Active() || query.IsEmpty())
    return {};
  query.First();
  return query.Fields(0).AsString();
}

}  // namespace brevanto
