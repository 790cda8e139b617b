#pragma once
// A query of the database as a dataset: an SQL statement with parameters
// (":Name" or "?"), its rows read when it opens. The rows are read-only.
//
//   TDbQuery q(database);
//   q.SetSQL("SELECT Nummer, Naam FROM Klanten WHERE Plaats = :plaats");
//   q.ParamByName("plaats").SetValue("Utrecht");
//   q.Open();
//
// ExecSQL runs a statement; one that returns rows leaves the query open on
// them. The statement's text follows the common subset of both engines (see
// U_DbSql.h); every value goes through a parameter.

#include "platform/db/U_DbConnection.h"
#include "platform/db/U_DbRowSet.h"

namespace brevanto {

class TDbDatabase;
class TDbConnection;

class TParam {
 public:
  explicit TParam(const QString& name = {}) : name_(name) {}
  const QString& Name() const { return name_; }
  const TDbValue& Value() const { return value_; }
  void SetValue(const TDbValue& value) { value_ = value; }
  void SetAsString(const QString& v) { value_ = v; }
  void SetAsInteger(qint64 v) { value_ = TDbValue(static_cast<std::int64_t>(v)); }
  void SetAsFloat(double v) { value_ = v; }
  void SetAsBoolean(bool v) { value_ = v; }
  void SetAsDate(const QDate& v) { value_ = v; }
  void SetAsDateTime(const QDateTime& v) { value_ = v; }
  void SetAsDecimalRaw(std::int64_t v) { value_ = TDbValue::Decimal(v); }
  void SetAsCurrency(Currency v) { value_ = TDbValue::Decimal(v.Raw()); }
  void Clear() { value_ = TDbValue(); }
  bool IsNull() const { return value_.IsNull(); }

 private:
  QString name_;
  TDbValue value_;
};

class TDbQuery : public TRowSetDataSet {
 public:
  explicit TDbQuery(TDbDatabase* database = nullptr);
  ~TDbQuery() override;

  TDbDatabase* Database() const { return database_; }
  void SetDatabase(TDbDatabase* database);
  void SetDatabaseName(const QString& name);
  QString DatabaseName() const { return databaseName_; }
  // A connection of its own (a pool thread's); the query then uses it
  // instead of a database's.
  void SetConnection(TDbConnection* connection);

  // The statement, as lines (SQL().Clear(); SQL().Add(...) in the older form).
  QString SQLText() const { return sql_.join(QLatin1Char('\n')); }
  void SetSQL(const QString& sql);
  void AddSQL(const QString& line);
  void ClearSQL();

  // Parameters by name (":Name") in order of first use, or by position ("?").
  int ParamCount() const { return static_cast<int>(params_.size()); }
  TParam& Params(int i) { return params_[i]; }
  TParam& ParamByName(const QString& name);
  TParam* FindParam(const QString& name);

  // Runs the statement. One that returns rows leaves the query open on them,
  // as Open does; any other closes the query. Failures reach the caller.
  void ExecSQL();
  // Rows that the last ExecSQL inserted, changed or deleted.
  qint64 RowsAffected() const { return rowsAffected_; }

 protected:
  void DoOpen() override;
  void DoClose() override;
  // Refresh runs the statement again and keeps the row number.
  void RefreshRows() override;
  bool CanModifyRows() const override { return false; }
  void InsertRow(TDbRow&, const std::vector<bool>&) override;
  void UpdateRow(const TDbRow&, TDbRow&, const std::vector<bool>&) override;
  void DeleteRow(const TDbRow&) override;

 private:
  TDbConnection& Conn();
  TDbResult Run();
  void ParseParams();

  TDbDatabase* database_ = nullptr;
  bool byName_ = false;
  TDbConnection* connection_ = nullptr;
  QString databaseName_;
  QStringList sql_;
  QList<TParam> params_;
  bool positional_ = false;
  qint64 rowsAffected_ = 0;
  TDbResult pending_;
  bool hasPending_ = false;
};

}  // namespace brevanto
