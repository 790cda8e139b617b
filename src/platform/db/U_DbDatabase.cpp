/*
 * Keeps a process-wide list of live database objects, through which names are resolved. Open
 * connects from the stored parameters, which can change only while disconnected. Close and the
 * destructor both go through CloseKeepingConnection, which closes the attached datasets before it
 * gives up the connection.
 */
#include "platform/db/U_DbDatabase.h"

#include "platform/db/U_DataSet.h"

namespace brevanto {

namespace {
QList<TDbDatabase*>& Registry() {
  static QList<TDbDatabase*> databases;
  return databases;
}
}  // namespace

TDbDatabase::TDbDatabase(const QString& name) : name_(name) {
  Registry() << this;
}

TDbDatabase::~TDbDatabase() {
  Close();
  Registry().removeAll(this);
}

TDbDatabase* TDbDatabase::Find(const QString& name) {
  // When two databases share a name, the one constructed first is returned.
  for (TDbDatabase* db : Registry())
    if (db->name_.compare(name, Qt::CaseInsensitive) == 0)
      return db;
  return nullptr;
}

void TDbDatabase::SetName(const QString& name) {
  name_ = name;
}

void TDbDatabase::SetParams(const TDbConnectionParams& params) {
  if (Connected())
    throw EDatabaseError(dbeInvalidState, QStringLiteral("Database %1 is connected").arg(name_));
  params_ = params;
}

void TDbDatabase::Open() {
  if (!connection_)
    connection_ = TDbConnection::Open(params_);
}

void TDbDatabase::Close() {
  CloseKeepingConnection().reset();
}

std::unique_ptr<TDbConnection> TDbDatabase::CloseKeepingConnection() {
  // Iterates over a copy, so a dataset that detaches itself while closing does not disturb the
  // loop.
  const auto open = dataSets_;
  for (TDataSet* ds : open) {
    try {
      ds->Close();
    } catch (...) {
    }
  }
  dataSets_.clear();
  // The move leaves connection_ null, so Connected() is false from here on.
  return std::move(connection_);
}

TDbConnection& TDbDatabase::Connection() {
  if (!connection_)
    throw EDatabaseError(dbeInvalidState, QStringLiteral("Database %1 is not connected").arg(name_));
  return *connection_;
}

void TDbDatabase::AttachDataSet(TDataSet* dataSet) {
  if (!dataSets_.contains(dataSet))
    dataSets_ << dataSet;
}

void TDbDatabase::DetachDataSet(TDataSet* dataSet) {
  dataSets_.removeAll(dataSet);
}

}  // namespace brevanto
