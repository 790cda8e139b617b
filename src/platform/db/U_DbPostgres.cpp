// PostgreSQL engine: libpq in pipeline mode, statements prepared once per
// connection, every statement inside a transaction under a savepoint sent in
// the same round trip, "UNI_CI" text as citext (with a domain per size), keys
// as unique indexes with the layer's NULL order.
#include "platform/db/U_DbPostgres.h"

#include "platform/db/U_DbBatch.h"

#include "platform/db/U_DbText.h"

#include <QCryptographicHash>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QTimeZone>

#include <libpq-fe.h>

#include <algorithm>
#include <utility>
#include <vector>

namespace brevanto {
namespace {

constexpr int kMaxPrepared = 400;

// A column's name as its comment spells it (the schema's spelling), when the
// comment is that name; else the engine's.
QString Spelling(const QString& engineName, const TDbValue& comment) {
  const QString spelled = comment.IsNull() ? QString() : comment.ToText();
  return spelled.compare(engineName, Qt::CaseInsensitive) == 0 ? spelled : engineName;
}

// The first spelling of a name among a statement's words (outside its text
// literals and quoted names), or empty when the statement does not name it.
QString StatementSpelling(const QString& sql, const QString& name) {
  const qsizetype n = sql.size();
  for (qsizetype i = 0; i < n;) {
    const QChar ch = sql.at(i);
    if (ch == u'\'' || ch == u'"') {
      const qsizetype end = sql.indexOf(ch, i + 1);
      if (end < 0)
        break;
      i = end + 1;
      continue;
    }
    if (ch.isLetter() || ch == u'_') {
      qsizetype j = i + 1;
      while (j < n && (sql.at(j).isLetterOrNumber() || sql.at(j) == u'_' || sql.at(j) == u'$'))
        ++j;
      if (j - i == name.size() && QStringView(sql).mid(i, j - i).compare(name, Qt::CaseInsensitive) == 0)
        return sql.mid(i, j - i);
      i = j;
      continue;
    }
    ++i;
  }
  return {};
}

// The layer's own bookkeeping: which identity is "always" and which column
// takes its default from another one (names lower case).
constexpr const char* kBookkeeping =
    "CREATE TABLE IF NOT EXISTS brv_columns (tbl text NOT NULL, col text NOT NULL, identity text, "
    "default_column text, PRIMARY KEY (tbl, col))";

// Type OIDs of the built-in types (stable across versions).
enum : Oid {
  oidBool = 16,
  oidBytea = 17,
  oidInt8 = 20,
  oidInt2 = 21,
  oidInt4 = 23,
  oidText = 25,
  oidOid = 26,
  oidFloat4 = 700,
  oidFloat8 = 701,
  oidBpchar = 1042,
  oidVarchar = 1043,
  oidDate = 1082,
  oidTime = 1083,
  oidTimestamp = 1114,
  oidTimestamptz = 1184,
  oidNumeric = 1700,
};

int MapSqlState(const QString& state, const QString& message) {
  if (state == QLatin1String("23505"))
    return dbeDuplicateKey;
  if (state == QLatin1String("23502"))
    return dbeNotNull;
  if (state == QLatin1String("22001"))
    return dbeValueTooLong;
  if (state == QLatin1String("23514"))
    return message.contains(QLatin1String("brv_uni_ci_")) ? dbeValueTooLong : dbeInvalidValue;
  if (state.startsWith(QLatin1String("22")))
    return dbeInvalidValue;
  if (state == QLatin1String("42P07") || state == QLatin1String("42710") || state == QLatin1String("42P04"))
    return dbeAlreadyExists;
  if (state == QLatin1String("3D000"))
    return dbeNotFound;
  if (state.startsWith(QLatin1String("42")))
    return state == QLatin1String("42501") ? dbeReadOnly : dbeSyntax;
  if (state == QLatin1String("55P03") || state == QLatin1String("40P01") || state == QLatin1String("40001"))
    return dbeLocked;
  if (state == QLatin1String("55006"))
    return dbeInUse;
  if (state == QLatin1String("53100"))
    return dbeDiskFull;
  if (state == QLatin1String("XX001") || state == QLatin1String("XX002"))
    return dbeDamaged;
  if (state == QLatin1String("58030"))
    return dbeIoError;
  if (state == QLatin1String("57014"))
    return dbeTimeout;
  if (state.startsWith(QLatin1String("08")) || state.startsWith(QLatin1String("57P")))
    return dbeConnectionLost;
  if (state == QLatin1String("25006"))
    return dbeReadOnly;
  if (state.startsWith(QLatin1String("25")))
    return dbeInvalidState;
  return dbeGeneral;
}

QString ResultMessage(const PGresult* r) {
  QString m = QString::fromUtf8(PQresultErrorField(r, PG_DIAG_MESSAGE_PRIMARY));
  if (m.isEmpty())
    m = QString::fromUtf8(PQresultErrorMessage(r)).trimmed();
  const QString detail = QString::fromUtf8(PQresultErrorField(r, PG_DIAG_MESSAGE_DETAIL));
  if (!detail.isEmpty())
    m += QStringLiteral(" (") + detail + QLatin1Char(')');
  return m;
}

QString PhysicalIndexName(const QString& table, const QString& index) {
  QString name = table.toLower() + QStringLiteral("__") + index.toLower();
  if (name.toUtf8().size() > 63) {
    const QByteArray hash = QCryptographicHash::hash(name.toUtf8(), QCryptographicHash::Md5).toHex().left(8);
    name = QString::fromUtf8(name.toUtf8().left(50)) + QLatin1Char('_') + QString::fromLatin1(hash);
  }
  return name;
}

QString DomainName(int size) {
  return QStringLiteral("brv_uni_ci_%1").arg(size);
}

QString ColumnType(const TDbColumnDef& c) {
  switch (c.type) {
    case ftString:
      return c.uniCi ? DomainName(c.size) : QStringLiteral("varchar(%1)").arg(c.size);
    case ftMemo:
      return c.uniCi ? QStringLiteral("citext") : QStringLiteral("text");
    case ftBlob:
      return QStringLiteral("bytea");
    case ftSmallint:
      return QStringLiteral("smallint");
    case ftInteger:
      return QStringLiteral("integer");
    case ftLargeint:
      return QStringLiteral("bigint");
    case ftBoolean:
      return QStringLiteral("boolean");
    case ftDecimal:
      return QStringLiteral("numeric(19,4)");
    case ftFloat:
      return QStringLiteral("double precision");
    case ftDate:
      return QStringLiteral("date");
    case ftTime:
      return QStringLiteral("time");
    case ftDateTime:
      return QStringLiteral("timestamp");
    case ftUnknown:
      break;
  }
  return QStringLiteral("bytea");
}

QString DefaultSql(const TDbColumnDef& c) {
  static const rDefaultSpelling spelling{QStringLiteral("true"), QStringLiteral("false"),
                                         QStringLiteral("LOCALTIMESTAMP"), QStringLiteral("CURRENT_DATE"),
                                         QStringLiteral("LOCALTIME")};
  return ColumnDefaultSql(c, spelling);
}

// The session's settings, given at connection time: local time for
// LOCALTIMESTAMP, ISO dates, all float digits, and how long to wait for locks.
QByteArray SessionOptions(const TDbConnectionParams& p) {
  // Every statement of the program is short: a server that compiles one
  // whose estimate looks large (a refresh with many subqueries on a table
  // without statistics yet) spends far longer compiling than running it.
  QString tz = QString::fromUtf8(QTimeZone::systemTimeZoneId());
  if (tz.isEmpty() || tz.contains(u' '))
    tz = QStringLiteral("UTC");
  return QStringLiteral(
             "-c TimeZone=%1 -c DateStyle=ISO,YMD -c extra_float_digits=3 -c client_min_messages=warning "
             "-c lock_timeout=%2 -c IntervalStyle=iso_8601 -c jit=off")
      .arg(tz)
      .arg(p.lockTimeoutMs)
      .toUtf8();
}

PGconn* Connect(const TDbConnectionParams& p, const QString& database) {
  // Database names are identifiers: without regard to case, kept lower-case
  // by the server as every other name of the layer.
  const QByteArray host = p.host.toUtf8(), port = QByteArray::number(p.port), db = database.toLower().toUtf8(),
                   user = p.user.toUtf8(), password = p.password.toUtf8(), ssl = p.sslMode.toUtf8(),
                   timeout = QByteArray::number(p.connectTimeoutSeconds), options = SessionOptions(p),
                   rootCert = QFile::encodeName(p.sslRootCert);
  // A server that was switched off or cut off is noticed within about half a
  // minute (keepalive probes on an idle connection, unacknowledged data on a
  // busy one): the program then reports the lost connection instead of
  // waiting for ever.
  const char* keys[] = {"host",
                        "port",
                        "dbname",
                        "user",
                        "password",
                        "sslmode",
                        "connect_timeout",
                        "options",
                        "application_name",
                        "client_encoding",
                        "keepalives",
                        "keepalives_idle",
                        "keepalives_interval",
                        "keepalives_count",
                        "tcp_user_timeout",
                        p.sslRootCert.isEmpty() ? nullptr : "sslrootcert",
                        nullptr};
  const char* values[] = {host.constData(),
                          port.constData(),
                          db.constData(),
                          user.constData(),
                          password.constData(),
                          ssl.constData(),
                          timeout.constData(),
                          options.constData(),
                          "Brevanto",
                          "UTF8",
                          "1",
                          "10",
                          "5",
                          "3",
                          "30000",
                          rootCert.constData(),
                          nullptr};
  PGconn* conn = PQconnectdbParams(keys, values, 0);
  if (!conn)
    throw EDatabaseError(dbeCannotConnect, QStringLiteral("Out of memory connecting to the database server"));
  if (PQstatus(conn) != CONNECTION_OK) {
    const QString message = QString::fromUtf8(PQerrorMessage(conn)).trimmed();
    PQfinish(conn);
    const int code = message.contains(QLatin1String("does not exist")) ? dbeNotFound : dbeCannotConnect;
    throw EDatabaseError(code, QStringLiteral("The database %1 on %2:%3 cannot be reached: %4")
                                   .arg(database, p.host)
                                   .arg(p.port)
                                   .arg(message));
  }
  return conn;
}

// Statements of database management run outside any pipeline (CREATE
// DATABASE refuses to run in a transaction block).
void ExecPlain(PGconn* conn, const QString& sql) {
  PGresult* r = PQexec(conn, sql.toUtf8().constData());
  const ExecStatusType status = PQresultStatus(r);
  if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
    const QString state = QString::fromUtf8(PQresultErrorField(r, PG_DIAG_SQLSTATE));
    const QString message = ResultMessage(r);
    PQclear(r);
    throw EDatabaseError(state.isEmpty() ? dbeConnectionLost : MapSqlState(state, message), message, state);
  }
  PQclear(r);
}

bool QueryExists(PGconn* conn, const QString& sql, const QString& value) {
  const QByteArray v = value.toUtf8();
  const char* values[] = {v.constData()};
  PGresult* r = PQexecParams(conn, sql.toUtf8().constData(), 1, nullptr, values, nullptr, nullptr, 0);
  if (PQresultStatus(r) != PGRES_TUPLES_OK) {
    const QString message = ResultMessage(r);
    PQclear(r);
    throw EDatabaseError(dbeGeneral, message);
  }
  const bool exists = PQntuples(r) > 0;
  PQclear(r);
  return exists;
}

void CheckDatabaseName(const QString& name) {
  if (name.isEmpty() || name.size() > 63)
    throw EDatabaseError(dbeInvalidValue, QStringLiteral("Invalid database name %1").arg(name));
  for (const QChar c : name)
    if (!(c.isLetterOrNumber() || c == u'_' || c == u'-'))
      throw EDatabaseError(dbeInvalidValue, QStringLiteral("Invalid database name %1").arg(name));
}

struct TPgResult {
  PGresult* r = nullptr;
  TPgResult() = default;
  explicit TPgResult(PGresult* res) : r(res) {}
  TPgResult(TPgResult&& o) noexcept : r(o.r) { o.r = nullptr; }
  TPgResult& operator=(TPgResult&& o) noexcept {
    std::swap(r, o.r);
    return *this;
  }
  ~TPgResult() {
    if (r)
      PQclear(r);
  }
};

class TPostgresConnection final : public TDbConnection {
 public:
  TPostgresConnection(const TDbConnectionParams& params, PGconn* conn) : TDbConnection(params), conn_(conn) {
    if (PQenterPipelineMode(conn_) != 1) {
      PQfinish(conn_);
      conn_ = nullptr;
      throw EDatabaseError(dbeCannotConnect, QStringLiteral("The database server does not support pipelining"));
    }
    // A database made by other means gets the layer's prerequisites here.
    const QString probe = QStringLiteral(
        "SELECT (SELECT oid FROM pg_type WHERE typname = 'citext'), to_regclass('brv_columns') IS NOT NULL");
    TDbResult r = Execute(probe);
    if (r.rows[0][0].IsNull() || !r.rows[0][1].ToBool()) {
      Simple({QStringLiteral("CREATE EXTENSION IF NOT EXISTS citext"), QString::fromLatin1(kBookkeeping)});
      r = Execute(probe);
    }
    citextOid_ = static_cast<Oid>(r.rows[0][0].ToInt64());
    trigrams_ = TrigramsReady();
  }

  // Whether the trigram operator classes are there for contains indexes:
  // the extension is made where the server has it and this user may (a
  // database of the server's trusted extensions); without it a contains
  // index falls back to an index on the folded text, which serves
  // "begins with".
  bool TrigramsReady() {
    const QString probe = QStringLiteral(
        "SELECT EXISTS (SELECT 1 FROM pg_extension WHERE extname = 'pg_trgm'), "
        "EXISTS (SELECT 1 FROM pg_available_extensions WHERE name = 'pg_trgm')");
    TDbResult r = Execute(probe);
    if (r.rows[0][0].ToBool() || !r.rows[0][1].ToBool() || inTransaction_)
      return r.rows[0][0].ToBool();
    try {
      Simple({QStringLiteral("CREATE EXTENSION IF NOT EXISTS pg_trgm")});
    } catch (const EDatabaseError&) {
      // Not allowed here, or another session made it at the same moment.
    }
    return Execute(probe).rows[0][0].ToBool();
  }

  // The folded text compared as the index holds it, when the pattern has a
  // trigram to look up; the engine's planner weighs the index against a walk
  // of the list's own order by what its statistics of the folded text say.
  QString ContainsLikeSql(const TDbTableDef&, const TDbIndexDef& index, const QString& pattern,
                          QList<TDbValue>& params) override {
    if (!trigrams_ || LikeTrigrams(pattern).isEmpty())
      return {};
    params << TDbValue(pattern);
    return QStringLiteral("(%1 LIKE lower(CAST(? AS text)) ESCAPE '\\')").arg(FoldedText(index.columns[0].name));
  }

  // The folded text of a column, as citext compares it and as the contains
  // index holds it.
  QString FoldedText(const QString& column) const { return QStringLiteral("lower(%1::text)").arg(Quote(column)); }
  ~TPostgresConnection() override {
    if (conn_)
      PQfinish(conn_);
  }

  bool InTransaction() const override { return inTransaction_; }
  QString RowIdColumn() const override { return {}; }

  void SyncIdentities(const QString& table) override {
    const auto def = ReadTable(table);
    if (!def)
      throw EDatabaseError(dbeNotFound, QStringLiteral("Table %1 does not exist").arg(table));
    for (const auto& c : def->columns)
      if (c.identity != ikNone)
        FollowIdentity(def->name, c.name, -1);
  }

  std::optional<qint64> ReserveIdentity(const QString&, const QString&) override { return std::nullopt; }

  std::vector<qint64> ReserveIdentities(const QString& table, const QString& column, qint64 count) override {
    std::vector<qint64> out;
    if (count <= 0)
      return out;
    // One round trip for the block; the sequence hands each value out once.
    const TDbResult r =
        Execute(QStringLiteral("SELECT nextval(pg_get_serial_sequence(?, ?)) FROM generate_series(1, ?) "
                               "ORDER BY 1"),
                {Quote(table), column.toLower(), static_cast<std::int64_t>(count)});
    out.reserve(r.rows.size());
    for (const auto& row : r.rows)
      out.push_back(row[0].ToInt64());
    return out;
  }

  // Moves the sequence of an identity up to value (or to the column's
  // highest value when value is negative), never down.
  void FollowIdentity(const QString& table, const QString& column, qint64 value) {
    const QString seq =
        QStringLiteral("pg_get_serial_sequence(%1, %2)").arg(QuoteText(Quote(table)), QuoteText(column.toLower()));
    const QString target = value >= 0 ? QStringLiteral("?::bigint")
                                      : QStringLiteral("(SELECT max(%1) FROM %2)").arg(Quote(column), Quote(table));
    const QString sql = QStringLiteral(
                            "SELECT setval(%1, m) FROM (SELECT %2 AS m) x, pg_sequences s "
                            "WHERE s.schemaname || '.' || s.sequencename = %1 AND m IS NOT NULL AND "
                            "(s.last_value IS NULL OR m > s.last_value)")
                            .arg(seq, target);
    if (value >= 0)
      Execute(sql, {static_cast<std::int64_t>(value)});
    else
      Execute(sql);
  }

  void RestartIdentity(const QString& table, const QString& column, qint64 lastValue) override {
    const auto def = ReadTable(table);
    if (!def || !def->Column(column) || def->Column(column)->identity == ikNone)
      throw EDatabaseError(dbeNotFound, QStringLiteral("%1.%2 is no identity column").arg(table, column));
    RunSchemaWork({QStringLiteral("ALTER TABLE %1 ALTER COLUMN %2 RESTART WITH %3")
                       .arg(Quote(table), Quote(column))
                       .arg(lastValue + 1)});
  }

  qint64 EstimatedRowCount(const QString& table) override {
    const TDbResult r =
        Execute(QStringLiteral("SELECT reltuples::bigint FROM pg_class WHERE oid = to_regclass(?)"), {Quote(table)});
    return r.IsEmpty() || r.Scalar().IsNull() ? -1 : r.Scalar().ToInt64();
  }

  void Analyze() override { Execute(QStringLiteral("ANALYZE")); }

  void SetIdleTransactionLimit(int seconds) override {
    Simple({seconds > 0 ? QStringLiteral("SET idle_in_transaction_session_timeout = %1").arg(seconds * 1000)
                        : QStringLiteral("RESET idle_in_transaction_session_timeout")});
  }

  QString QueryPlan(const QString& sql, const QList<TDbValue>& params) override {
    Simple({QStringLiteral("SET enable_seqscan = off")});
    QStringList lines;
    try {
      for (const auto& row : Execute(QStringLiteral("EXPLAIN ") + sql, params).rows)
        lines << row[0].ToText();
    } catch (...) {
      Simple({QStringLiteral("RESET enable_seqscan")});
      throw;
    }
    Simple({QStringLiteral("RESET enable_seqscan")});
    return lines.join(u'\n');
  }

  void RunAtomically(const std::function<void()>& work) override { work(); }
  QString EditLockClause() const override { return QStringLiteral(" FOR UPDATE NOWAIT"); }
  QString SkipLockedClause() const override { return QStringLiteral(" FOR UPDATE SKIP LOCKED"); }
  // A savepoint and its release need no answer before the next statement:
  // they go in front of it, in its round trip. A rollback to a savepoint is
  // sent at once (with whatever waits in front of it).
  void ControlStatement(const QString& sql) override {
    if (sql.startsWith(QLatin1String("SAVEPOINT ")) || sql.startsWith(QLatin1String("RELEASE SAVEPOINT ")))
      pendingControl_ << sql;
    else
      Simple({sql});
  }
  // Inside a transaction (the lock of a transaction) it waits for the next
  // statement's round trip; Sync checks its answer with the savepoints'.
  void StatementBeforeNext(const QString& sql) override {
    if (inTransaction_)
      pendingControl_ << sql;
    else
      Simple({sql});
  }

  // COPY … FROM STDIN in text form: one statement for all rows, no savepoint.
  // COPY cannot run in pipeline mode; the pipeline is idle between calls, so
  // the connection leaves it for the copy and enters it again afterwards.
  void AppendRows(const TDbTableDef& table, const std::vector<TDbRow>& rows, int firstValue) override {
    if (rows.empty())
      return;
    CheckUsable();
    // The table's triggers may write other rows.
    RowsWrittenUnnamed();
    if (TransactionFailed())
      throw EDatabaseError(dbeInvalidState, QStringLiteral("The transaction failed and must be rolled back first"));
    QStringList columns;
    std::vector<Oid> types;
    for (const auto& c : table.columns) {
      columns << Quote(c.name);
      types.push_back(CopyTypeOf(c.type));
    }
    const QString sql = QStringLiteral("COPY %1 (%2) FROM STDIN").arg(Quote(table.name), columns.join(u','));
    // What waits for the next round trip goes before the copy, which leaves
    // the pipeline.
    if (!pendingControl_.isEmpty())
      Simple({});
    if (PQexitPipelineMode(conn_) != 1)
      ThrowConnectionLost();
    struct TPipelineAgain {
      PGconn* conn;
      ~TPipelineAgain() { PQenterPipelineMode(conn); }
    } again{conn_};
    ++roundTrips_;
    const auto finish = [&](const char* abortMessage) {
      if (PQputCopyEnd(conn_, abortMessage) != 1)
        ThrowConnectionLost();
      TPgResult end(PQgetResult(conn_));
      while (PGresult* extra = PQgetResult(conn_))
        PQclear(extra);
      inTransaction_ = PQtransactionStatus(conn_) == PQTRANS_INTRANS || PQtransactionStatus(conn_) == PQTRANS_INERROR;
      return end;
    };
    const auto failed = [&](const PGresult* r) {
      if (PQtransactionStatus(conn_) == PQTRANS_INERROR)
        MarkTransactionFailed();
      EDatabaseError e = ResultError(r, sql);
      // "COPY t, line 7, column c: ...": the row that failed.
      static const QRegularExpression line(QStringLiteral("\\bline (\\d+)"));
      const QRegularExpressionMatch m = line.match(QString::fromUtf8(PQresultErrorField(r, PG_DIAG_CONTEXT)));
      if (m.hasMatch())
        e.SetFailedRow(m.captured(1).toLongLong() - 1);
      return e;
    };
    {
      TPgResult start(PQexec(conn_, sql.toUtf8().constData()));
      if (PQresultStatus(start.r) != PGRES_COPY_IN) {
        if (PQstatus(conn_) != CONNECTION_OK)
          ThrowConnectionLost();
        while (PGresult* extra = PQgetResult(conn_))
          PQclear(extra);
        throw failed(start.r);
      }
    }
    constexpr qsizetype kChunk = 1 << 20;
    QByteArray buffer;
    buffer.reserve(kChunk + 4096);
    try {
      const int n = static_cast<int>(types.size());
      for (const TDbRow& row : rows) {
        for (int c = 0; c < n; ++c) {
          if (c)
            buffer += '\t';
          AppendCopyValue(buffer, row[firstValue + c], types[c]);
        }
        buffer += '\n';
        if (buffer.size() >= kChunk) {
          if (PQputCopyData(conn_, buffer.constData(), static_cast<int>(buffer.size())) != 1)
            ThrowConnectionLost();
          buffer.clear();
        }
      }
      if (!buffer.isEmpty() && PQputCopyData(conn_, buffer.constData(), static_cast<int>(buffer.size())) != 1)
        ThrowConnectionLost();
    } catch (const EDatabaseError& e) {
      if (!broken_)
        finish("copy abandoned by the client");
      if (PQtransactionStatus(conn_) == PQTRANS_INERROR)
        MarkTransactionFailed();
      throw;
    }
    const TPgResult end = finish(nullptr);
    if (PQstatus(conn_) != CONNECTION_OK)
      ThrowConnectionLost();
    if (PQresultStatus(end.r) != PGRES_COMMAND_OK)
      throw failed(end.r);
  }

  TDbResult Run(const TDbTranslatedSql& sql, const QString& original, const QList<TDbValue>& values) override;
  // The BEGIN goes in front of the transaction's first statement, in its
  // round trip; a transaction that sent nothing ends without one.
  void Begin() override {
    RowHoldsEnded();
    pendingControl_ = {QStringLiteral("BEGIN")};
    inTransaction_ = true;
  }
  void BeginSnapshot() override {
    RowHoldsEnded();
    pendingControl_ = {QStringLiteral("BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY")};
    inTransaction_ = true;
  }
  bool NothingSentSinceBegin() const {
    return !pendingControl_.isEmpty() && pendingControl_.front().startsWith(QLatin1String("BEGIN"));
  }
  void CommitWork() override {
    // A transaction in error would silently roll back on COMMIT; the
    // savepoints should prevent that state, but never report it as success.
    if (PQtransactionStatus(conn_) == PQTRANS_INERROR) {
      pendingControl_.clear();
      Simple({QStringLiteral("ROLLBACK")});
      inTransaction_ = false;
      throw EDatabaseError(dbeInvalidState, QStringLiteral("The transaction failed and was rolled back"));
    }
    if (NothingSentSinceBegin()) {
      pendingControl_.clear();
      inTransaction_ = false;
      return;
    }
    Simple({QStringLiteral("COMMIT")});
    inTransaction_ = false;
  }
  void RollbackWork() override {
    inTransaction_ = false;
    // Savepoints still to be sent go with the transaction.
    const bool nothingSent = NothingSentSinceBegin();
    pendingControl_.clear();
    if (nothingSent)
      return;
    Simple({QStringLiteral("ROLLBACK")});
  }

  QStringList ReadTableNames() override {
    QStringList names;
    for (const auto& row : Execute(QStringLiteral("SELECT tablename FROM pg_tables WHERE schemaname = current_schema() "
                                                  "AND tablename NOT LIKE 'brv\\_%' ORDER BY tablename"))
                               .rows)
      names << row[0].ToText();
    return names;
  }

  std::optional<TDbTableDef> ReadTableFromEngine(const QString& table) override;
  QStringList CreateTableSql(const TDbTableDef& t) override;
  QStringList CreateIndexSql(const TDbTableDef& t, const TDbIndexDef& ix) override;
  QStringList DropIndexSql(const TDbTableDef& t, const QString& index) override {
    return {QStringLiteral("DROP INDEX %1").arg(Quote(PhysicalIndexName(t.name, index)))};
  }
  QStringList AddColumnSql(const TDbTableDef& t, const TDbColumnDef& c) override {
    QStringList s = DomainsSql({c});
    s << QStringLiteral("ALTER TABLE %1 ADD COLUMN %2").arg(Quote(t.name), ColumnSql(c));
    s << SpellingSql(t, {c});
    s << TableTriggersSql(t);
    return s;
  }
  QStringList DropColumnSql(const TDbTableDef& t, const QString& column) override {
    TDbTableDef after = t;
    after.columns.removeAt(after.ColumnIndex(column));
    for (auto& c : after.columns)
      if (c.defaultKind == dkColumn && c.defaultColumn.compare(column, Qt::CaseInsensitive) == 0)
        c.defaultKind = dkNone;
    QStringList s{QStringLiteral("ALTER TABLE %1 DROP COLUMN %2").arg(Quote(t.name), Quote(column))};
    s << TableTriggersSql(after);
    return s;
  }
  QStringList DropTableSql(const TDbTableDef& t) override {
    return {QStringLiteral("DROP TABLE %1").arg(Quote(t.name)),
            QStringLiteral("DELETE FROM brv_columns WHERE tbl = %1").arg(QuoteText(t.name.toLower()))};
  }
  QStringList CreateTriggerSql(const TDbTableDef& t, const QString& trigger) override;
  QStringList DropTriggerSql(const TDbTableDef& t, const QString& trigger) override {
    QStringList s{QStringLiteral("DROP TRIGGER IF EXISTS %1 ON %2").arg(Quote(trigger), Quote(t.name))};
    if (TriggerKindOf(trigger) == tgSaleCode)
      s << QStringLiteral("DROP INDEX IF EXISTS %1")
               .arg(Quote(PhysicalIndexName(t.name, QStringLiteral("brv_salecode"))));
    return s;
  }
  QStringList AlterColumnSql(const TDbTableDef& before, const TDbTableDef& after, const QString& column) override;
  QStringList SetKeySql(const TDbTableDef& before, const TDbTableDef& after) override;

 private:
  struct TPrepared {
    QByteArray name;
    std::vector<Oid> paramTypes;
    qint64 lastUse = 0;
    // What its results look like, kept after the first run: a statement's
    // columns stay as they are while it is prepared (the server refuses to
    // run it once they change, see Run).
    bool described = false;
    std::vector<Oid> resultTypes;
    QList<TDbResultColumn> resultColumns;
  };

  // A statement's values as libpq sends them.
  struct TBound {
    std::vector<QByteArray> buffers;
    std::vector<const char*> pointers;
    std::vector<int> lengths;
    std::vector<int> formats;
  };
  TBound Bind(const TPrepared& p, const QList<TDbValue>& values) const;
  void SendBound(const QByteArray& name, const TBound& b);
  // A statement's rows and count as the layer gives them back (used: the
  // name it ran under).
  TDbResult ResultOf(const TDbTranslatedSql& sql, const QByteArray& used, const PGresult* r);
  // The result's columns and the engine's type of each.
  std::vector<Oid> ColumnsOf(const TDbTranslatedSql& sql, const QByteArray& used, const PGresult* r,
                             QList<TDbResultColumn>& columns);
  // The statement run as Run runs it: the engine's result and the name of
  // the prepared statement that gave it.
  std::pair<TPgResult, QByteArray> Executed(const TDbTranslatedSql& sql, const QString& original,
                                            const QList<TDbValue>& values);
  qint64 RunEach(const TDbTranslatedSql& sql, const QString& original, const QList<TDbValue>& values,
                 QList<TDbResultColumn>& columns, const tRowReader& perRow) override;
  bool RunBatchInOneTrip(TDbBatch& batch) override;

  [[noreturn]] void ThrowConnectionLost() {
    broken_ = true;
    inTransaction_ = false;
    pendingControl_.clear();
    pendingSent_ = 0;
    throw EDatabaseError(dbeConnectionLost,
                         QStringLiteral("The connection to the database server was lost: %1")
                             .arg(QString::fromUtf8(PQerrorMessage(conn_)).trimmed()),
                         QStringLiteral("08006"));
  }

  void CheckUsable() {
    if (broken_ || PQstatus(conn_) != CONNECTION_OK)
      ThrowConnectionLost();
  }

  // Sends what waits for the next round trip (see ControlStatement) in
  // front of the commands about to be sent.
  void SendPending() {
    if (pendingControl_.isEmpty())
      return;
    const QStringList pending = std::exchange(pendingControl_, {});
    for (const QString& sql : pending)
      SendPlain(sql);
    pendingSent_ += static_cast<int>(pending.size());
  }

  // Sends a pipeline sync and collects every result up to it, in order; the
  // results of the control commands sent in front (SendPending) are checked
  // here and left out.
  std::vector<TPgResult> Sync(int expected) {
    const int control = std::exchange(pendingSent_, 0);
    expected += control;
    if (PQpipelineSync(conn_) != 1)
      ThrowConnectionLost();
    ++roundTrips_;
    std::vector<TPgResult> results;
    results.reserve(expected);
    int idle = 0;
    for (;;) {
      PGresult* r = PQgetResult(conn_);
      if (!r) {
        if (PQstatus(conn_) != CONNECTION_OK || ++idle > expected + 2)
          ThrowConnectionLost();
        continue;
      }
      idle = 0;
      if (PQresultStatus(r) == PGRES_PIPELINE_SYNC) {
        PQclear(r);
        break;
      }
      results.emplace_back(r);
    }
    if (PQstatus(conn_) != CONNECTION_OK)
      ThrowConnectionLost();
    inTransaction_ = PQtransactionStatus(conn_) == PQTRANS_INTRANS || PQtransactionStatus(conn_) == PQTRANS_INERROR;
    if (control > 0) {
      for (int i = 0; i < control && i < static_cast<int>(results.size()); ++i)
        if (Failed(results[static_cast<size_t>(i)].r)) {
          if (PQtransactionStatus(conn_) == PQTRANS_INERROR)
            MarkTransactionFailed();
          ThrowResult(results[static_cast<size_t>(i)].r, QStringLiteral("transaction control"));
        }
      results.erase(results.begin(), results.begin() + std::min<size_t>(control, results.size()));
    }
    return results;
  }

  void SendPlain(const QString& sql) {
    if (PQsendQueryParams(conn_, sql.toUtf8().constData(), 0, nullptr, nullptr, nullptr, nullptr, 0) != 1)
      ThrowConnectionLost();
  }

  EDatabaseError ResultError(const PGresult* r, const QString& context) {
    const QString state = QString::fromUtf8(PQresultErrorField(r, PG_DIAG_SQLSTATE));
    if (state.isEmpty() && PQstatus(conn_) != CONNECTION_OK)
      ThrowConnectionLost();
    QString message = ResultMessage(r);
    const int code = MapSqlState(state, message);
    if (code == dbeDuplicateKey)
      message = QStringLiteral("Duplicate key: ") + message;
    if (code == dbeConnectionLost)
      broken_ = true;
    if (!context.isEmpty())
      message += QStringLiteral(" [") + context.left(200) + QLatin1Char(']');
    return EDatabaseError(code, message, state);
  }

  [[noreturn]] void ThrowResult(const PGresult* r, const QString& context) { throw ResultError(r, context); }

  static bool Failed(const PGresult* r) {
    const ExecStatusType s = PQresultStatus(r);
    return s != PGRES_COMMAND_OK && s != PGRES_TUPLES_OK && s != PGRES_EMPTY_QUERY;
  }

  // Plain statements without parameters in one round trip.
  void Simple(const QStringList& statements) {
    CheckUsable();
    SendPending();
    for (const auto& s : statements)
      SendPlain(s);
    const auto results = Sync(statements.size());
    for (const auto& r : results)
      if (Failed(r.r))
        ThrowResult(r.r, statements.join(QStringLiteral("; ")));
  }

  // The commands of one round trip, under a savepoint when a transaction is
  // active: a failure then rolls back to the savepoint and the transaction
  // goes on. Returns the results of the inner commands.
  template <typename SendInner>
  std::vector<TPgResult> Guarded(int innerCount, SendInner sendInner, const QString& context) {
    CheckUsable();
    SendPending();
    const bool guarded = inTransaction_ && StatementsGuarded();
    if (guarded) {
      PrepareSavepointCommands();
      SendPrepared(kSavepoint);
      ++savepointCount_;
    }
    sendInner();
    if (guarded)
      SendPrepared(kRelease);
    auto results = Sync(innerCount + (guarded ? 2 : 0));
    for (const auto& r : results) {
      if (Failed(r.r) && PQresultStatus(r.r) != PGRES_PIPELINE_ABORTED) {
        const EDatabaseError error = ResultError(r.r, context);
        if (guarded && !broken_)
          Simple({QStringLiteral("ROLLBACK TO SAVEPOINT brv_sp"), QStringLiteral("RELEASE SAVEPOINT brv_sp")});
        else if (PQtransactionStatus(conn_) == PQTRANS_INERROR)
          MarkTransactionFailed();
        throw error;
      }
    }
    std::vector<TPgResult> inner;
    for (size_t i = guarded ? 1 : 0; i < results.size() && static_cast<int>(inner.size()) < innerCount; ++i)
      inner.push_back(std::move(results[i]));
    return inner;
  }

  // The savepoint's two commands, prepared once per session: every guarded
  // statement (each row a dataset posts) sends both.
  static constexpr const char* kSavepoint = "brv_savepoint";
  static constexpr const char* kRelease = "brv_release";
  void PrepareSavepointCommands() {
    if (savepointCommandsPrepared_)
      return;
    if (PQsendPrepare(conn_, kSavepoint, "SAVEPOINT brv_sp", 0, nullptr) != 1 ||
        PQsendPrepare(conn_, kRelease, "RELEASE SAVEPOINT brv_sp", 0, nullptr) != 1)
      ThrowConnectionLost();
    for (const auto& r : Sync(2))
      if (Failed(r.r))
        ThrowResult(r.r, QStringLiteral("SAVEPOINT"));
    savepointCommandsPrepared_ = true;
  }
  void SendPrepared(const char* name) {
    if (PQsendQueryPrepared(conn_, name, 0, nullptr, nullptr, nullptr, 0) != 1)
      ThrowConnectionLost();
  }

  TPrepared& Prepare(const TDbTranslatedSql& sql, const QString& original) {
    auto it = prepared_.find(sql.text);
    if (it != prepared_.end()) {
      it->lastUse = ++useCounter_;
      return *it;
    }
    if (prepared_.size() >= kMaxPrepared)
      EvictPrepared();
    TPrepared p;
    p.name = "brv_s" + QByteArray::number(++nameCounter_);
    const QByteArray text = sql.text.toUtf8();
    const int n = static_cast<int>(sql.params.size());
    const auto attempt = [&](const Oid* types) {
      return Guarded(
          2,
          [&] {
            if (PQsendPrepare(conn_, p.name.constData(), text.constData(), n, types) != 1 ||
                PQsendDescribePrepared(conn_, p.name.constData()) != 1)
              ThrowConnectionLost();
          },
          original);
    };
    std::vector<TPgResult> results;
    try {
      results = attempt(nullptr);
    } catch (const EDatabaseError& e) {
      // A parameter whose type the statement does not reveal ("? IS NULL")
      // is sent as text (not possible once the failure abandoned the
      // caller's transaction).
      if (e.NativeCode() != QLatin1String("42P18") || TransactionFailed())
        throw;
      std::vector<Oid> texts(n, oidText);
      results = attempt(texts.data());
    }
    ++prepareCount_;
    const PGresult* described = results.size() > 1 ? results[1].r : nullptr;
    for (int i = 0; described && i < PQnparams(described); ++i)
      p.paramTypes.push_back(PQparamtype(described, i));
    p.lastUse = ++useCounter_;
    return *prepared_.insert(sql.text, p);
  }

  void EvictPrepared() {
    std::vector<qint64> uses;
    for (const auto& p : prepared_)
      uses.push_back(p.lastUse);
    std::nth_element(uses.begin(), uses.begin() + uses.size() / 2, uses.end());
    const qint64 cut = uses[uses.size() / 2];
    QStringList deallocate;
    for (auto it = prepared_.begin(); it != prepared_.end();) {
      if (it->lastUse <= cut) {
        deallocate << QStringLiteral("DEALLOCATE ") + QString::fromLatin1(it->name);
        it = prepared_.erase(it);
      } else {
        ++it;
      }
    }
    if (!inTransaction_)
      Simple(deallocate);
    else
      Guarded(
          deallocate.size(),
          [&] {
            for (const auto& d : deallocate)
              SendPlain(d);
          },
          QString());
  }

  QByteArray ParamText(const TDbValue& v, Oid type) const {
    switch (type) {
      case oidBool:
        return v.ToBool() ? QByteArrayLiteral("t") : QByteArrayLiteral("f");
      case oidInt2:
      case oidInt4:
      case oidInt8:
        if (v.Kind() == TDbValue::vkText)
          return v.Text().trimmed().toUtf8();
        return QByteArray::number(static_cast<qlonglong>(v.ToInt64()));
      case oidNumeric:
        if (v.Kind() == TDbValue::vkFloat)
          return QByteArray::number(v.Float(), 'g', 17);
        if (v.Kind() == TDbValue::vkText)
          return v.Text().trimmed().toUtf8();
        return DecimalToText(v.ToDecimalRaw()).toLatin1();
      case oidFloat4:
      case oidFloat8:
        if (v.Kind() == TDbValue::vkText)
          return v.Text().trimmed().toUtf8();
        return QByteArray::number(v.ToDouble(), 'g', 17);
      case oidDate:
        if (v.Kind() == TDbValue::vkDateTime || v.Kind() == TDbValue::vkDate)
          return DateToDbText(v.ToDate()).toLatin1();
        break;
      default:
        break;
    }
    switch (v.Kind()) {
      case TDbValue::vkBool:
        return type == oidText || type == oidVarchar || type == citextOid_ ? (v.Bool() ? "True" : "False")
                                                                           : (v.Bool() ? "t" : "f");
      case TDbValue::vkDecimal:
        return DecimalToText(v.DecimalRaw()).toLatin1();
      case TDbValue::vkFloat:
        return QByteArray::number(v.Float(), 'g', 17);
      default:
        return v.ToText().toUtf8();
    }
  }

  static Oid CopyTypeOf(tDbFieldType type) {
    switch (type) {
      case ftBoolean:
        return oidBool;
      case ftSmallint:
        return oidInt2;
      case ftInteger:
        return oidInt4;
      case ftLargeint:
        return oidInt8;
      case ftDecimal:
        return oidNumeric;
      case ftFloat:
        return oidFloat8;
      case ftDate:
        return oidDate;
      case ftTime:
        return oidTime;
      case ftDateTime:
        return oidTimestamp;
      case ftBlob:
      case ftUnknown:
        return oidBytea;
      default:
        return oidText;
    }
  }

  // One value of a COPY text row: \N for NULL, backslash escapes for the
  // characters that separate values and rows.
  void AppendCopyValue(QByteArray& out, const TDbValue& v, Oid type) const {
    if (v.IsNull()) {
      out += "\\N";
      return;
    }
    if (type == oidBytea) {
      out += "\\\\x";
      out += v.ToBytes().toHex();
      return;
    }
    const QByteArray text = ParamText(v, type);
    for (const char ch : text) {
      switch (ch) {
        case '\\':
          out += "\\\\";
          break;
        case '\t':
          out += "\\t";
          break;
        case '\n':
          out += "\\n";
          break;
        case '\r':
          out += "\\r";
          break;
        default:
          out += ch;
      }
    }
  }

  tDbFieldType FieldTypeOf(Oid type) const {
    switch (type) {
      case oidBool:
        return ftBoolean;
      case oidInt2:
        return ftSmallint;
      case oidInt4:
      case oidOid:
        return ftInteger;
      case oidInt8:
        return ftLargeint;
      case oidNumeric:
        return ftDecimal;
      case oidFloat4:
      case oidFloat8:
        return ftFloat;
      case oidDate:
        return ftDate;
      case oidTime:
        return ftTime;
      case oidTimestamp:
      case oidTimestamptz:
        return ftDateTime;
      case oidBytea:
        return ftBlob;
      case oidVarchar:
      case oidBpchar:
        return ftString;
      default:
        return ftMemo;
    }
  }

  TDbValue CellValue(const PGresult* r, int row, int col, Oid type) const {
    if (PQgetisnull(r, row, col))
      return {};
    const char* raw = PQgetvalue(r, row, col);
    const int len = PQgetlength(r, row, col);
    switch (type) {
      case oidBool:
        return TDbValue(raw[0] == 't');
      case oidInt2:
      case oidInt4:
      case oidInt8:
      case oidOid:
        return TDbValue(static_cast<std::int64_t>(QByteArray::fromRawData(raw, len).toLongLong()));
      case oidFloat4:
      case oidFloat8:
        return TDbValue(QByteArray::fromRawData(raw, len).toDouble());
      case oidNumeric: {
        std::int64_t v = 0;
        const QString text = QString::fromLatin1(raw, len);
        if (DecimalFromText(text, v))
          return TDbValue::Decimal(v);
        return TDbValue(text.toDouble());
      }
      case oidDate:
        return TDbValue(DateFromDbText(QString::fromLatin1(raw, len)));
      case oidTime:
        return TDbValue(TimeFromDbText(QString::fromLatin1(raw, len)));
      case oidTimestamp:
        return TDbValue(StampFromDbText(QString::fromLatin1(raw, len)));
      case oidTimestamptz: {
        QDateTime dt = QDateTime::fromString(QString::fromLatin1(raw, len).replace(u' ', u'T'), Qt::ISODateWithMs);
        if (!dt.isValid())
          dt = DateTimeFromDbText(QString::fromLatin1(raw, len));
        return TDbValue(dt.toLocalTime());
      }
      case oidBytea: {
        if (len >= 2 && raw[0] == '\\' && raw[1] == 'x')
          return TDbValue(QByteArray::fromHex(QByteArray::fromRawData(raw + 2, len - 2)));
        size_t n = 0;
        unsigned char* bytes = PQunescapeBytea(reinterpret_cast<const unsigned char*>(raw), &n);
        QByteArray b(reinterpret_cast<const char*>(bytes), static_cast<qsizetype>(n));
        PQfreemem(bytes);
        return TDbValue(b);
      }
      default:
        return TDbValue(QString::fromUtf8(raw, len));
    }
  }

  QString ColumnSql(const TDbColumnDef& c) const {
    QString s = Quote(c.name) + QLatin1Char(' ') + ColumnType(c);
    // Both kinds take explicit values from plain SQL (copies, restores), as on
    // SQLite; "always" is kept in the bookkeeping and the dataset refuses to
    // write such a field.
    if (c.identity != ikNone)
      s += QStringLiteral(" GENERATED BY DEFAULT AS IDENTITY");
    const QString def = DefaultSql(c);
    if (!def.isEmpty())
      s += QStringLiteral(" DEFAULT ") + def;
    if (c.notNull)
      s += QStringLiteral(" NOT NULL");
    return s;
  }

  // The engine folds unquoted names to lower case; the schema's spelling of
  // a column's name is kept as its comment, so that the layer reports the
  // name as the schema spells it, as the embedded engine does.
  QStringList SpellingSql(const TDbTableDef& t, const QList<TDbColumnDef>& columns) const {
    QStringList s;
    for (const auto& c : columns)
      if (c.name != c.name.toLower())
        s << QStringLiteral("COMMENT ON COLUMN %1.%2 IS %3").arg(Quote(t.name), Quote(c.name), QuoteText(c.name));
    return s;
  }

  // A text of no more bytes than the characters allowed needs no counting.
  QStringList DomainsSql(const QList<TDbColumnDef>& columns) const {
    QStringList s;
    QList<int> sizes;
    for (const auto& c : columns)
      if (c.type == ftString && c.uniCi && !sizes.contains(c.size))
        sizes << c.size;
    for (int size : sizes)
      s << QStringLiteral(
               "DO $$ BEGIN IF NOT EXISTS (SELECT 1 FROM pg_type WHERE typname = '%1' AND typnamespace = "
               "current_schema()::regnamespace) THEN CREATE DOMAIN %1 AS citext CONSTRAINT %1_size CHECK "
               "(octet_length(VALUE) <= %2 OR char_length(VALUE) <= %2); END IF; END $$")
               .arg(DomainName(size))
               .arg(size);
    return s;
  }

  // The table's bookkeeping rows and its two triggers of the layer: defaults
  // taken from another column (Artikels.Volgorde from Nummer; a column
  // default cannot name a column), and identity counters that follow values
  // written explicitly.
  QStringList TableTriggersSql(const TDbTableDef& t) const {
    const QString table = Quote(t.name);
    const QString defaults = Quote(QStringLiteral("brv_defaults_") + t.name);
    const QString follow = Quote(QStringLiteral("brv_follow_") + t.name);
    QStringList s{QStringLiteral("DROP TRIGGER IF EXISTS brv_defaults ON %1").arg(table),
                  QStringLiteral("DROP TRIGGER IF EXISTS brv_follow ON %1").arg(table),
                  QStringLiteral("DELETE FROM brv_columns WHERE tbl = %1").arg(QuoteText(t.name.toLower()))};
    QStringList defaultBody, followBody, followWhen;
    for (const auto& c : t.columns) {
      if (c.identity == ikNone && c.defaultKind != dkColumn)
        continue;
      s << QStringLiteral("INSERT INTO brv_columns (tbl, col, identity, default_column) VALUES (%1, %2, %3, %4)")
               .arg(QuoteText(t.name.toLower()), QuoteText(c.name.toLower()),
                    c.identity == ikAlways      ? QStringLiteral("'always'")
                    : c.identity == ikByDefault ? QStringLiteral("'bydefault'")
                                                : QStringLiteral("NULL"),
                    c.defaultKind == dkColumn ? QuoteText(c.defaultColumn.toLower()) : QStringLiteral("NULL"));
      if (c.defaultKind == dkColumn)
        defaultBody << QStringLiteral("IF NEW.%1 IS NULL THEN NEW.%1 := NEW.%2; END IF;")
                           .arg(Quote(c.name), Quote(c.defaultColumn));
      if (c.identity != ikNone) {
        const QString seq =
            QStringLiteral("pg_get_serial_sequence(%1, %2)").arg(QuoteText(table), QuoteText(c.name.toLower()));
        followBody << QStringLiteral(
                          "IF NEW.%1 > coalesce(pg_sequence_last_value(%2::regclass), 0) THEN PERFORM setval(%2, "
                          "NEW.%1); END IF;")
                          .arg(Quote(c.name), seq);
        followWhen << QStringLiteral("format('NEW.%I > coalesce(pg_sequence_last_value(%L::regclass), 0)', %1, %2)")
                          .arg(QuoteText(c.name.toLower()), seq);
      }
    }
    if (!defaultBody.isEmpty()) {
      s << QStringLiteral(
               "CREATE OR REPLACE FUNCTION %1() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN %2 RETURN NEW; "
               "END $$")
               .arg(defaults, defaultBody.join(u' '));
      s << QStringLiteral("CREATE TRIGGER brv_defaults BEFORE INSERT ON %1 FOR EACH ROW EXECUTE FUNCTION %2()")
               .arg(table, defaults);
    }
    // The counters follow only a row whose value lies beyond its counter,
    // one the statement wrote itself: the condition is the engine's, with
    // the sequence named once, so that a row numbered by its sequence costs
    // one comparison and no call.
    if (!followBody.isEmpty()) {
      s << QStringLiteral(
               "CREATE OR REPLACE FUNCTION %1() RETURNS trigger LANGUAGE plpgsql AS $$ "
               "BEGIN %2 RETURN NULL; END $$")
               .arg(follow, followBody.join(u' '));
      s << QStringLiteral(
               "DO $$ BEGIN EXECUTE format('CREATE TRIGGER brv_follow AFTER INSERT ON %s FOR EACH ROW WHEN (%s) "
               "EXECUTE FUNCTION %s()', %1, %2, %3); END $$")
               .arg(QuoteText(table), followWhen.join(QStringLiteral(" || ' OR ' || ")), QuoteText(follow));
    }
    return s;
  }

  // A schema change through this connection: every prepared statement and
  // what was read of the columns goes (statements of other connections
  // prepare again when the server says their plan changed, see Run).
  void SchemaChanged() override {
    columnInfo_.clear();
    columnSpelling_.clear();
    if (prepared_.isEmpty() && !savepointCommandsPrepared_)
      return;
    prepared_.clear();
    savepointCommandsPrepared_ = false;
    // Names are never used again, so a failure here only leaves statements
    // behind on the server until the connection ends.
    if (!broken_ && PQstatus(conn_) == CONNECTION_OK && PQtransactionStatus(conn_) != PQTRANS_INERROR) {
      try {
        Simple({QStringLiteral("DEALLOCATE ALL")});
      } catch (const EDatabaseError&) {
      }
    }
  }

  // Size and collation of a table's column, by the table's oid.
  QPair<int, bool> ColumnInfo(Oid table, int column) {
    const quint64 key = (static_cast<quint64>(table) << 16) | static_cast<quint64>(column);
    auto it = columnInfo_.constFind(key);
    if (it != columnInfo_.constEnd())
      return *it;
    const TDbResult r =
        Execute(QStringLiteral("SELECT a.attnum, t.typname, a.atttypmod, a.attname, col_description(a.attrelid, "
                               "a.attnum) FROM pg_attribute a JOIN pg_type t "
                               "ON t.oid = a.atttypid WHERE a.attrelid = ?::oid AND a.attnum > 0"),
                {static_cast<std::int64_t>(table)});
    for (const auto& row : r.rows) {
      columnSpelling_.insert((static_cast<quint64>(table) << 16) | static_cast<quint64>(row[0].ToInt64()),
                             Spelling(row[3].ToText(), row[4]));
      const QString type = row[1].ToText();
      QPair<int, bool> info{0, false};
      if (type.startsWith(QLatin1String("brv_uni_ci_")))
        info = {type.mid(11).toInt(), true};
      else if (type == QLatin1String("citext"))
        info = {0, true};
      else if (type == QLatin1String("varchar"))
        info = {row[2].ToInt64() > 4 ? static_cast<int>(row[2].ToInt64() - 4) : 0, false};
      columnInfo_.insert((static_cast<quint64>(table) << 16) | static_cast<quint64>(row[0].ToInt64()), info);
    }
    return columnInfo_.value(key);
  }

  PGconn* conn_;
  QHash<quint64, QPair<int, bool>> columnInfo_;
  QHash<quint64, QString> columnSpelling_;  // filled with columnInfo_
  Oid citextOid_ = 0;
  bool trigrams_ = false;
  bool inTransaction_ = false;
  bool broken_ = false;
  // Transaction control waiting for the next round trip, and how many of
  // those commands the round trip being composed carries.
  QStringList pendingControl_;
  int pendingSent_ = 0;
  bool savepointCommandsPrepared_ = false;
  QHash<QString, TPrepared> prepared_;
  qint64 useCounter_ = 0;
  qint64 nameCounter_ = 0;
};

TPostgresConnection::TBound TPostgresConnection::Bind(const TPrepared& p, const QList<TDbValue>& values) const {
  const int n = static_cast<int>(values.size());
  TBound b;
  b.buffers.resize(n);
  b.pointers.assign(n, nullptr);
  b.lengths.assign(n, 0);
  b.formats.assign(n, 0);
  for (int i = 0; i < n; ++i) {
    const TDbValue& v = values[i];
    if (v.IsNull())
      continue;
    const Oid type = i < static_cast<int>(p.paramTypes.size()) ? p.paramTypes[i] : 0;
    if (type == oidBytea || (v.Kind() == TDbValue::vkBlob && type == 0)) {
      b.buffers[i] = v.ToBytes();
      b.formats[i] = 1;
    } else {
      b.buffers[i] = ParamText(v, type);
    }
    b.pointers[i] = b.buffers[i].constData();
    b.lengths[i] = static_cast<int>(b.buffers[i].size());
  }
  return b;
}

void TPostgresConnection::SendBound(const QByteArray& name, const TBound& b) {
  if (PQsendQueryPrepared(conn_, name.constData(), static_cast<int>(b.pointers.size()), b.pointers.data(),
                          b.lengths.data(), b.formats.data(), 0) != 1)
    ThrowConnectionLost();
}

std::pair<TPgResult, QByteArray> TPostgresConnection::Executed(const TDbTranslatedSql& sql, const QString& original,
                                                               const QList<TDbValue>& values) {
  const TPrepared& p = Prepare(sql, original);
  const TBound bound = Bind(p, values);
  const auto execute = [&](const QByteArray& name) {
    return Guarded(
        1, [&] { SendBound(name, bound); }, original);
  };
  QByteArray used = p.name;
  std::vector<TPgResult> results;
  try {
    results = execute(used);
  } catch (const EDatabaseError& e) {
    // Another connection changed the columns of a table the statement reads
    // ("cached plan must not change result type"): prepared again, once,
    // when the failure left the transaction usable.
    if (e.NativeCode() != QLatin1String("0A000") || broken_ || PQtransactionStatus(conn_) == PQTRANS_INERROR)
      throw;
    const QByteArray old = p.name;
    prepared_.remove(sql.text);
    columnInfo_.clear();
    try {
      Simple({QStringLiteral("DEALLOCATE ") + QString::fromLatin1(old)});
    } catch (const EDatabaseError&) {
    }
    used = Prepare(sql, original).name;
    results = execute(used);
  }
  return {std::move(results.front()), used};
}

TDbResult TPostgresConnection::Run(const TDbTranslatedSql& sql, const QString& original,
                                   const QList<TDbValue>& values) {
  const auto [result, used] = Executed(sql, original, values);
  return ResultOf(sql, used, result.r);
}

qint64 TPostgresConnection::RunEach(const TDbTranslatedSql& sql, const QString& original, const QList<TDbValue>& values,
                                    QList<TDbResultColumn>& columns, const tRowReader& perRow) {
  // The engine's text of the rows stays in its result; each row becomes
  // values only while the reader takes it.
  const auto [result, used] = Executed(sql, original, values);
  const std::vector<Oid> types = ColumnsOf(sql, used, result.r, columns);
  const int fields = static_cast<int>(types.size());
  const int rows = PQntuples(result.r);
  TDbRow row;
  for (int i = 0; i < rows; ++i) {
    // Sized again: the reader may have moved the row itself out.
    row.resize(static_cast<size_t>(fields));
    for (int c = 0; c < fields; ++c)
      row[static_cast<size_t>(c)] = CellValue(result.r, i, c, types[static_cast<size_t>(c)]);
    perRow(row);
  }
  return rows;
}

TDbResult TPostgresConnection::ResultOf(const TDbTranslatedSql& sql, const QByteArray& used, const PGresult* r) {
  TDbResult result;
  const std::vector<Oid> types = ColumnsOf(sql, used, r, result.columns);
  const int fields = static_cast<int>(types.size());
  const int rows = PQntuples(r);
  result.rows.reserve(rows);
  for (int row = 0; row < rows; ++row) {
    TDbRow values_;
    values_.reserve(fields);
    for (int c = 0; c < fields; ++c)
      values_.push_back(CellValue(r, row, c, types[c]));
    result.rows.push_back(std::move(values_));
  }
  const char* tuples = PQcmdTuples(const_cast<PGresult*>(r));
  result.rowsAffected = tuples && *tuples ? QByteArray(tuples).toLongLong() : rows;
  return result;
}

std::vector<Oid> TPostgresConnection::ColumnsOf(const TDbTranslatedSql& sql, const QByteArray& used, const PGresult* r,
                                                QList<TDbResultColumn>& columns) {
  columns.clear();
  const int fields = PQnfields(r);
  std::vector<Oid> types;
  const auto known = prepared_.constFind(sql.text);
  if (known != prepared_.constEnd() && known->name == used && known->described &&
      static_cast<int>(known->resultTypes.size()) == fields) {
    types = known->resultTypes;
    columns = known->resultColumns;
  } else {
    types.resize(fields);
    for (int c = 0; c < fields; ++c) {
      types[c] = PQftype(r, c);
      columns.append({QString::fromUtf8(PQfname(r, c)), FieldTypeOf(types[c])});
    }
    // Text columns read straight from a table keep that column's size and collation.
    for (int c = 0; c < fields; ++c) {
      const Oid table = PQftable(r, c);
      const int column = PQftablecol(r, c);
      if (table == InvalidOid || column <= 0 ||
          (types[c] != citextOid_ && types[c] != oidText && types[c] != oidVarchar))
        continue;
      const auto info = ColumnInfo(table, column);
      columns[c].type = info.first > 0 ? ftString : ftMemo;
      columns[c].size = info.first;
      columns[c].uniCi = info.second;
    }
    // The engine folds the names it reports: a column read from a table
    // under its own name takes the schema's spelling, as the embedded engine
    // reports it; any other takes the statement's spelling.
    for (int c = 0; c < fields; ++c) {
      QString& name = columns[c].name;
      const Oid table = PQftable(r, c);
      const int column = PQftablecol(r, c);
      // The engine's own catalogs (below the first user oid) have no
      // spelling of ours; their names are their own.
      if (table != InvalidOid && table >= 16384 && column > 0) {
        ColumnInfo(table, column);
        const QString own = columnSpelling_.value((static_cast<quint64>(table) << 16) | static_cast<quint64>(column));
        if (own.compare(name, Qt::CaseInsensitive) == 0) {
          name = own;
          continue;
        }
      }
      const QString spelled = StatementSpelling(sql.text, name);
      if (!spelled.isEmpty())
        name = spelled;
    }
    // Looked up again: reading a column's size may have prepared statements.
    const auto again = prepared_.find(sql.text);
    if (again != prepared_.end() && again->name == used) {
      again->described = true;
      again->resultTypes = types;
      again->resultColumns = columns;
    }
  }
  return types;
}

bool TPostgresConnection::RunBatchInOneTrip(TDbBatch& batch) {
  CheckUsable();
  const auto& items = batch.Items();
  // A statement is prepared in a round trip of its own before the batch is
  // sent; the engine prepares nothing while the transaction is failed (a
  // batch that begins by rolling back to a savepoint), so such a batch with
  // a new statement runs its items one by one.
  const bool failed = PQtransactionStatus(conn_) == PQTRANS_INERROR;
  for (const auto& item : items)
    if (item.kind == TDbBatch::bkStatement) {
      if (failed && !prepared_.contains(item.translated.text))
        return false;
      Prepare(item.translated, item.sql);
    }
  // Looked up again: preparing one may have let an earlier one go.
  std::vector<QByteArray> names(items.size());
  std::vector<TBound> bound(items.size());
  for (size_t i = 0; i < items.size(); ++i)
    if (items[i].kind == TDbBatch::bkStatement) {
      const TPrepared& p = Prepare(items[i].translated, items[i].sql);
      names[i] = p.name;
      bound[i] = Bind(p, items[i].params);
    }
  // Per item whether it was sent (a Begin inside the transaction that holds
  // the edit locks joins it and sends nothing).
  std::vector<bool> sent(items.size(), true);
  int expected = 0;
  SendPending();
  for (size_t i = 0; i < items.size(); ++i) {
    const auto& item = items[i];
    switch (item.kind) {
      case TDbBatch::bkStatement:
        SendBound(names[i], bound[i]);
        break;
      case TDbBatch::bkBegin:
        if (inTransaction_)
          sent[i] = false;
        else
          SendPlain(QStringLiteral("BEGIN"));
        break;
      case TDbBatch::bkCommit:
        SendPlain(QStringLiteral("COMMIT"));
        break;
      case TDbBatch::bkSavepoint:
        ++savepointCount_;
        SendPlain(QStringLiteral("SAVEPOINT ") + Quote(item.sql));
        break;
      case TDbBatch::bkRollbackTo:
        SendPlain(QStringLiteral("ROLLBACK TO SAVEPOINT ") + Quote(item.sql));
        break;
      case TDbBatch::bkRelease:
        SendPlain(QStringLiteral("RELEASE SAVEPOINT ") + Quote(item.sql));
        break;
    }
    if (sent[i])
      ++expected;
  }
  std::vector<TPgResult> results = Sync(expected);
  auto& out = batch.Results();
  size_t next = 0;
  for (size_t i = 0; i < items.size(); ++i) {
    if (!sent[i])
      continue;
    if (next >= results.size())
      ThrowConnectionLost();
    const PGresult* r = results[next++].r;
    if (Failed(r)) {
      // The first failure; the engine skipped everything after it.
      const EDatabaseError error = ResultError(
          r, items[i].kind == TDbBatch::bkStatement ? items[i].sql : QStringLiteral("savepoint ") + items[i].sql);
      if (PQtransactionStatus(conn_) == PQTRANS_INERROR)
        MarkTransactionFailed();
      batch.SetFailedAt(static_cast<int>(i));
      throw error;
    }
    if (items[i].kind == TDbBatch::bkStatement)
      out[i] = ResultOf(items[i].translated, names[i], r);
  }
  return true;
}

QStringList TPostgresConnection::CreateTableSql(const TDbTableDef& t) {
  QStringList s = DomainsSql(t.columns);
  QStringList cols;
  for (const auto& c : t.columns)
    cols << QStringLiteral("  ") + ColumnSql(c);
  s << QStringLiteral("CREATE TABLE %1 (\n%2\n)").arg(Quote(t.name), cols.join(QStringLiteral(",\n")));
  s << SpellingSql(t, t.columns);
  // The key is a unique index in the cursor's order (NULL first), with NULLs
  // not distinct: a key that differs only by a NULL is a duplicate.
  QStringList key;
  for (const auto& k : t.key)
    key << OrderTerm(Quote(k), false);
  s << QStringLiteral("CREATE UNIQUE INDEX %1 ON %2 (%3) NULLS NOT DISTINCT")
           .arg(Quote(PhysicalIndexName(t.name, QStringLiteral("PK"))), Quote(t.name), key.join(QStringLiteral(", ")));
  for (const auto& ix : t.indexes)
    s << CreateIndexSql(t, ix);
  s << TableTriggersSql(t);
  for (const auto& tr : t.triggers)
    s << CreateTriggerSql(t, tr);
  return s;
}

QStringList TPostgresConnection::CreateIndexSql(const TDbTableDef& t, const TDbIndexDef& ix) {
  if (ix.contains) {
    // Trigrams of the folded text find a piece anywhere in it; the comment
    // names the column, which the index's expression hides.
    const QString physical = Quote(PhysicalIndexName(t.name, ix.name));
    const QString column = ix.columns[0].name;
    return {QStringLiteral("CREATE INDEX %1 ON %2 %3")
                .arg(physical, Quote(t.name),
                     trigrams_ ? QStringLiteral("USING gin (%1 gin_trgm_ops)").arg(FoldedText(column))
                               : QStringLiteral("(%1 text_pattern_ops)").arg(FoldedText(column))),
            QStringLiteral("COMMENT ON INDEX %1 IS %2")
                .arg(physical, QuoteText(QStringLiteral("%1|1|contains|%2").arg(ix.name, column)))};
  }
  // The index ends with the key columns it does not hold already: every
  // cursor order ends with the key, and so the index serves the cursor's
  // seeks exactly. The comment keeps the index's own name and width.
  QStringList cols;
  QStringList names;
  for (const auto& c : ix.columns) {
    cols << OrderTerm(Quote(c.name), c.descending);
    names << c.name.toLower();
  }
  // The key follows in the direction of the index's last column, as the
  // cursor's tie-breaker does.
  const bool tieDescending = !ix.columns.isEmpty() && ix.columns.back().descending;
  if (!ix.unique)
    for (const auto& k : t.key)
      if (!names.contains(k.toLower()))
        cols << OrderTerm(Quote(k), tieDescending);
  const QString physical = Quote(PhysicalIndexName(t.name, ix.name));
  return {QStringLiteral("CREATE %1INDEX %2 ON %3 (%4)")
              .arg(ix.unique ? QStringLiteral("UNIQUE ") : QString(), physical, Quote(t.name),
                   cols.join(QStringLiteral(", "))),
          QStringLiteral("COMMENT ON INDEX %1 IS %2")
              .arg(physical, QuoteText(QStringLiteral("%1|%2").arg(ix.name).arg(ix.columns.size())))};
}

// PostgreSQL changes a column in place; the indexes on it are rebuilt by the
// engine. A value that does not convert, or is too long for a smaller size,
// makes the statement and so the whole change fail.
QStringList TPostgresConnection::AlterColumnSql(const TDbTableDef& before, const TDbTableDef& after,
                                                const QString& column) {
  const TDbColumnDef& old = *before.Column(column);
  const TDbColumnDef& c = *after.Column(column);
  const QString table = Quote(after.name);
  const QString col = Quote(c.name);
  QStringList s = DomainsSql({c});
  const QString type = ColumnType(c);
  if (type != ColumnType(old)) {
    // Text and booleans have no direct cast to every type; through text
    // every value converts that can.
    const bool viaText = IsTextType(old.type) || IsTextType(c.type);
    s << QStringLiteral("ALTER TABLE %1 ALTER COLUMN %2 DROP DEFAULT").arg(table, col);
    s << QStringLiteral("ALTER TABLE %1 ALTER COLUMN %2 TYPE %3 USING %2%4::%3")
             .arg(table, col, type, viaText ? QStringLiteral("::text") : QString());
  }
  const QString def = DefaultSql(c);
  s << (def.isEmpty() ? QStringLiteral("ALTER TABLE %1 ALTER COLUMN %2 DROP DEFAULT").arg(table, col)
                      : QStringLiteral("ALTER TABLE %1 ALTER COLUMN %2 SET DEFAULT %3").arg(table, col, def));
  s << QStringLiteral("ALTER TABLE %1 ALTER COLUMN %2 %3 NOT NULL")
           .arg(table, col, c.notNull ? QStringLiteral("SET") : QStringLiteral("DROP"));
  if (old.defaultKind == dkColumn || c.defaultKind == dkColumn)
    s << TableTriggersSql(after);
  return s;
}

// The key is a unique index; the other indexes end with the key's columns
// (see CreateIndexSql), so they are made again for the new key.
QStringList TPostgresConnection::SetKeySql(const TDbTableDef& before, const TDbTableDef& after) {
  QStringList s{
      QStringLiteral("DROP INDEX IF EXISTS %1").arg(Quote(PhysicalIndexName(before.name, QStringLiteral("PK"))))};
  QStringList key;
  for (const auto& k : after.key)
    key << OrderTerm(Quote(k), false);
  s << QStringLiteral("CREATE UNIQUE INDEX %1 ON %2 (%3) NULLS NOT DISTINCT")
           .arg(Quote(PhysicalIndexName(after.name, QStringLiteral("PK"))), Quote(after.name),
                key.join(QStringLiteral(", ")));
  for (const auto& ix : after.indexes) {
    s << DropIndexSql(before, ix.name);
    s << CreateIndexSql(after, ix);
  }
  return s;
}

QStringList TPostgresConnection::CreateTriggerSql(const TDbTableDef& t, const QString& trigger) {
  switch (TriggerKindOf(trigger)) {
    case tgPosColor:
      return {QStringLiteral("CREATE OR REPLACE FUNCTION brv_poscolor() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
                             "NEW.poscolor := floor(random() * 10)::int; RETURN NEW; END $$"),
              QStringLiteral("CREATE TRIGGER %1 BEFORE INSERT ON %2 FOR EACH ROW EXECUTE FUNCTION brv_poscolor()")
                  .arg(Quote(trigger), Quote(t.name))};
    case tgSaleCode: {
      // The advisory lock makes two workstations that add a sale at the same
      // moment take turns, so that no code is handed out twice; the index
      // keeps the highest code a lookup.
      const QString table = Quote(t.name);
      const QString code = Quote(QStringLiteral("Verkoopcode"));
      const QString function = Quote(QStringLiteral("brv_salecode_") + t.name);
      return {QStringLiteral("CREATE INDEX IF NOT EXISTS %1 ON %2 (%3)")
                  .arg(Quote(PhysicalIndexName(t.name, QStringLiteral("brv_salecode"))), table, code),
              QStringLiteral("CREATE OR REPLACE FUNCTION %1() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
                             "PERFORM pg_advisory_xact_lock(hashtext(%2)); "
                             "SELECT coalesce(max(%3), 0) + 1 INTO NEW.%3 FROM %4; RETURN NEW; END $$")
                  .arg(function, QuoteText(function), code, table),
              QStringLiteral("CREATE TRIGGER %1 BEFORE INSERT ON %2 FOR EACH ROW EXECUTE FUNCTION %3()")
                  .arg(Quote(trigger), table, function)};
    }
    case tgUnknown:
      break;
  }
  throw EDatabaseError(dbeNotFound, QStringLiteral("Unknown trigger %1").arg(trigger));
}

std::optional<TDbTableDef> TPostgresConnection::ReadTableFromEngine(const QString& table) {
  TDbTableDef t;
  const TDbResult cols = Execute(
      QStringLiteral("SELECT a.attname, ty.typname, bt.typname, a.atttypmod, a.attnotnull, a.attidentity, "
                     "pg_get_expr(d.adbin, d.adrelid), col_description(a.attrelid, a.attnum) "
                     "FROM pg_attribute a JOIN pg_type ty ON ty.oid = a.atttypid "
                     "LEFT JOIN pg_type bt ON bt.oid = ty.typbasetype "
                     "LEFT JOIN pg_attrdef d ON d.adrelid = a.attrelid AND d.adnum = a.attnum "
                     "WHERE a.attrelid = to_regclass(?) AND a.attnum > 0 AND NOT a.attisdropped ORDER BY a.attnum"),
      {Quote(table)});
  if (cols.IsEmpty())
    return std::nullopt;
  t.name = table.toLower();
  QHash<QString, QString> defaultColumns, identities;
  for (const auto& row :
       Execute(QStringLiteral("SELECT col, default_column, identity FROM brv_columns WHERE tbl = ?"), {t.name}).rows) {
    defaultColumns.insert(row[0].ToText(), row[1].ToText());
    identities.insert(row[0].ToText(), row[2].ToText());
  }
  for (const auto& row : cols.rows) {
    TDbColumnDef c;
    c.name = row[0].ToText();
    const QString type = row[1].ToText();
    const QString base = row[2].ToText();
    const int typmod = static_cast<int>(row[3].ToInt64());
    if (type.startsWith(QLatin1String("brv_uni_ci_"))) {
      c.type = ftString;
      c.size = type.mid(11).toInt();
      c.uniCi = true;
    } else if (type == QLatin1String("citext")) {
      c.type = ftMemo;
      c.uniCi = true;
    } else if (type == QLatin1String("varchar") || type == QLatin1String("bpchar")) {
      c.type = ftString;
      c.size = typmod > 4 ? typmod - 4 : 0;
    } else if (type == QLatin1String("text")) {
      c.type = ftMemo;
    } else if (type == QLatin1String("bytea")) {
      c.type = ftBlob;
    } else if (type == QLatin1String("int2")) {
      c.type = ftSmallint;
    } else if (type == QLatin1String("int4")) {
      c.type = ftInteger;
    } else if (type == QLatin1String("int8")) {
      c.type = ftLargeint;
    } else if (type == QLatin1String("bool")) {
      c.type = ftBoolean;
    } else if (type == QLatin1String("numeric")) {
      c.type = ftDecimal;
    } else if (type == QLatin1String("float8") || type == QLatin1String("float4")) {
      c.type = ftFloat;
    } else if (type == QLatin1String("date")) {
      c.type = ftDate;
    } else if (type == QLatin1String("time")) {
      c.type = ftTime;
    } else if (type == QLatin1String("timestamp") || type == QLatin1String("timestamptz")) {
      c.type = ftDateTime;
    } else if (base == QLatin1String("citext")) {
      c.type = ftMemo;
      c.uniCi = true;
    } else {
      c.type = ftMemo;
    }
    const QString identity = row[5].ToText();
    c.identity = identity == QLatin1String("a") ? ikAlways : identity == QLatin1String("d") ? ikByDefault : ikNone;
    if (c.identity != ikNone && identities.value(c.name) == QLatin1String("always"))
      c.identity = ikAlways;
    // An identity is never null without being declared so.
    c.notNull = row[4].ToBool() && c.identity == ikNone;
    if (!row[6].IsNull() && c.identity == ikNone) {
      QString d = row[6].ToText().trimmed();
      const QString upper = d.toUpper();
      if (upper.startsWith(QLatin1String("LOCALTIMESTAMP")) || upper.startsWith(QLatin1String("CURRENT_TIMESTAMP")) ||
          upper.startsWith(QLatin1String("NOW()")))
        c.defaultKind = dkCurrentTimestamp;
      else if (upper.startsWith(QLatin1String("CURRENT_DATE")))
        c.defaultKind = dkCurrentDate;
      else if (upper.startsWith(QLatin1String("LOCALTIME")) || upper.startsWith(QLatin1String("CURRENT_TIME")))
        c.defaultKind = dkCurrentTime;
      else if (!upper.startsWith(QLatin1String("NULL"))) {
        // "'-1'::integer", "(-1)", "'text'::character varying", "false"
        const qsizetype cast = d.lastIndexOf(QLatin1String("::"));
        if (cast > 0 && !d.mid(cast).contains(u'\''))
          d = d.left(cast);
        while (d.startsWith(u'(') && d.endsWith(u')'))
          d = d.mid(1, d.size() - 2);
        if (d.startsWith(u'\'') && d.endsWith(u'\'') && d.size() >= 2)
          d = d.mid(1, d.size() - 2).replace(QStringLiteral("''"), QStringLiteral("'"));
        c.defaultKind = dkLiteral;
        try {
          c.defaultValue = TDbValue(d).ConvertedTo(c.type);
        } catch (const EDatabaseError&) {
          c.defaultValue = TDbValue(d);
        }
      }
    }
    const QString source = defaultColumns.value(c.name);
    if (!source.isEmpty()) {
      c.defaultKind = dkColumn;
      c.defaultColumn = source;
    }
    c.name = Spelling(c.name, row[7]);
    t.columns << c;
  }
  const TDbResult indexes = Execute(
      QStringLiteral(
          "SELECT i.relname, ix.indisunique, obj_description(i.oid, 'pg_class'), ix.indnkeyatts, "
          "array_to_string(ARRAY(SELECT pg_get_indexdef(ix.indexrelid, k, false) || CASE WHEN "
          "((ix.indoption::int2[])[k - 1] & 1) = 1 THEN ' DESC' ELSE '' END FROM generate_series(1, ix.indnkeyatts) "
          "k), "
          "E'\\x1f') FROM pg_index ix JOIN pg_class i ON i.oid = ix.indexrelid WHERE ix.indrelid = to_regclass(?) "
          "ORDER BY i.oid"),
      {Quote(table)});
  const QString pkName = PhysicalIndexName(t.name, QStringLiteral("PK"));
  for (const auto& row : indexes.rows) {
    const QString physical = row[0].ToText();
    const QStringList parts = row[4].ToText().split(QChar(0x1f));
    const auto column = [&](const QString& part) {
      QString name = part.section(u' ', 0, 0);
      if (name.startsWith(u'"'))
        name = name.mid(1, name.size() - 2).replace(QStringLiteral("\"\""), QStringLiteral("\""));
      return TDbIndexColumn{name, part.contains(QLatin1String(" DESC"))};
    };
    if (physical == pkName) {
      for (const auto& p : parts)
        t.key << column(p).name;
      continue;
    }
    const QString comment = row[2].ToText();
    if (comment.isEmpty())
      continue;  // the layer's own helper indexes
    TDbIndexDef ix;
    ix.name = comment.section(u'|', 0, 0);
    ix.unique = row[1].ToBool();
    if (comment.section(u'|', 2, 2) == QLatin1String("contains")) {
      ix.contains = true;
      const auto* c = t.Column(comment.section(u'|', 3));
      ix.columns << TDbIndexColumn{c ? c->name : comment.section(u'|', 3), false};
      t.indexes << ix;
      continue;
    }
    const int width = comment.section(u'|', 1, 1).toInt();
    for (int i = 0; i < parts.size() && i < width; ++i)
      ix.columns << column(parts[i]);
    t.indexes << ix;
  }
  for (const auto& row :
       Execute(QStringLiteral("SELECT tgname FROM pg_trigger WHERE tgrelid = to_regclass(?) AND NOT tgisinternal "
                              "AND tgname NOT LIKE 'brv\\_%' ORDER BY oid"),
               {Quote(table)})
           .rows) {
    const QString name = row[0].ToText();
    if (TriggerKindOf(name) == tgPosColor)
      t.triggers << QStringLiteral("BeforInsert_Poscolor");
    else if (TriggerKindOf(name) == tgSaleCode)
      t.triggers << QStringLiteral("BeforeInsert_Verkoopcode");
    else
      t.triggers << name;
  }
  return t;
}

TDbConnectionParams Maintenance(const TDbConnectionParams& p) {
  TDbConnectionParams m = p;
  m.database = QStringLiteral("postgres");
  return m;
}

}  // namespace

std::unique_ptr<TDbConnection> OpenPostgresConnection(const TDbConnectionParams& params) {
  PGconn* conn = Connect(params, params.database);
  return std::make_unique<TPostgresConnection>(params, conn);
}

bool PostgresDatabaseExists(const TDbConnectionParams& params) {
  PGconn* conn = Connect(params, QStringLiteral("postgres"));
  try {
    const bool exists =
        QueryExists(conn, QStringLiteral("SELECT 1 FROM pg_database WHERE datname = $1"), params.database.toLower());
    PQfinish(conn);
    return exists;
  } catch (...) {
    PQfinish(conn);
    throw;
  }
}

void CreatePostgresDatabase(const TDbConnectionParams& params) {
  CheckDatabaseName(params.database);
  PGconn* conn = Connect(params, QStringLiteral("postgres"));
  try {
    if (QueryExists(conn, QStringLiteral("SELECT 1 FROM pg_database WHERE datname = $1"), params.database.toLower()))
      throw EDatabaseError(dbeAlreadyExists, QStringLiteral("The database %1 exists already").arg(params.database));
    // Code-point order of lower-cased text, as SQLite's "UNI_CI" collation.
    ExecPlain(conn, QStringLiteral("CREATE DATABASE %1 TEMPLATE template0 ENCODING 'UTF8' LC_COLLATE 'C.UTF-8' "
                                   "LC_CTYPE 'C.UTF-8'")
                        .arg(QuoteName(params.database, dePostgreSQL)));
    PQfinish(conn);
  } catch (...) {
    PQfinish(conn);
    throw;
  }
  PGconn* db = Connect(params, params.database);
  try {
    ExecPlain(db, QStringLiteral("CREATE EXTENSION IF NOT EXISTS citext"));
    ExecPlain(db, QString::fromLatin1(kBookkeeping));
    PQfinish(db);
  } catch (...) {
    PQfinish(db);
    throw;
  }
}

void DropPostgresDatabase(const TDbConnectionParams& params) {
  CheckDatabaseName(params.database);
  PGconn* conn = Connect(Maintenance(params), QStringLiteral("postgres"));
  try {
    ExecPlain(conn,
              QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(QuoteName(params.database, dePostgreSQL)));
    PQfinish(conn);
  } catch (...) {
    PQfinish(conn);
    throw;
  }
}

}  // namespace brevanto
