#pragma once
// Work over the data module's tables as one transaction: several rows that
// belong together (a customer with its contact and addresses) are written
// together or not at all.

#include <QList>

#include <functional>

namespace brevanto {

class TDataSet;
class TDbConnection;

// Runs work in one transaction: the caller's own when one is open (then
// under a savepoint, so that a failure gives up only this work and the
// caller's transaction goes on), else one of its own. What the tables still
// hold in edit is posted before the commit. On failure nothing of the work
// stays, the tables drop a pending edit and read their rows again, then
// naMislukken puts them back where the caller wants them; the error goes on
// to the caller.
void TabellenInTransactie(TDbConnection& db, const QList<TDataSet*>& tabellen, const std::function<void()>& werk,
                          const std::function<void()>& naMislukken = {});

}  // namespace brevanto
