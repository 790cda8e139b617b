#pragma once
// A named database of the program: the connection that its tables and
// queries share, its transactions, and the datasets open on it.
//
// The administration's database carries the fixed name "Brevanto_Comp_XXXX";
// datasets find it by that name (TDbTable::SetDatabaseName), so that code
// which makes a table on the fly needs nothing but the name. Names compare
// without regard to case. One process may hold several databases (a second
// one for a conversion, the tests' own).

#include "platform/db/U_DbConnection.h"

#include <QList>
#include <QString>

#include <memory>

namespace brevanto {

class TDataSet;

class TDbDatabase {
 public:
  explicit TDbDatabase(const QString& name = {});
  ~TDbDatabase();
  TDbDatabase(const TDbDatabase&) = delete;
  TDbDatabase& operator=(const TDbDatabase&) = delete;

  // The database of that name, or nullptr.
  static TDbDatabase* Find(const QString& name);

  QString Name() const { return name_; }
  void SetName(const QString& name);
  const TDbConnectionParams& Params() const { return params_; }
  void SetParams(const TDbConnectionParams& params);

  // Connects; throws EDatabaseError (dbeNotFound when the database does not
  // exist, dbeCannotConnect when it cannot be reached).
  void Open();
  // Closes every dataset open on it, then the connection.
  void Close();
  // Closes like Close() but hands the connection over instead of ending it,
  // so that its session (and what the session holds) lives on with the caller.
  std::unique_ptr<TDbConnection> CloseKeepingConnection();
  bool Connected() const { return connection_ != nullptr; }
  // The connection; throws EDatabaseError (dbeInvalidState) when not connected.
  TDbConnection& Connection();
  tDbEngine Engine() const { return params_.engine; }
  // A connection of its own to the same database (for work on a pool thread).
  std::unique_ptr<TDbConnection> NewConnection() const { return TDbConnection::Open(params_); }

  void StartTransaction() { Connection().StartTransaction(); }
  void Commit() { Connection().Commit(); }
  void Rollback() { Connection().Rollback(); }
  bool InTransaction() const { return connection_ && connection_->InTransaction(); }

  // Datasets register while they are open, so that Close can close them.
  void AttachDataSet(TDataSet* dataSet);
  void DetachDataSet(TDataSet* dataSet);
  int DataSetCount() const { return static_cast<int>(dataSets_.size()); }

 private:
  QString name_;
  TDbConnectionParams params_;
  std::unique_ptr<TDbConnection> connection_;
  QList<TDataSet*> dataSets_;
};

}  // namespace brevanto
