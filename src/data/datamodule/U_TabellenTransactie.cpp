#include "data/datamodule/U_TabellenTransactie.h"

#include "platform/db/U_DataSet.h"
#include "platform/db/U_DbConnection.h"

namespace brevanto {

namespace {

bool InBewerking(const TDataSet& ds) {
  return ds.State() == dsEdit || ds.State() == dsInsert;
}

}  // namespace

void TabellenInTransactie(TDbConnection& db, const QList<TDataSet*>& tabellen, const std::function<void()>& werk,
                          const std::function<void()>& naMislukken) {
  const auto alles = [&] {
    werk();
    for (TDataSet* t : tabellen)
      if (t->Active() && InBewerking(*t))
        t->Post();
  };
  const auto mislukt = [&] {
    // What the tables hold of the rows that were given up is read again.
    for (TDataSet* t : tabellen) {
      try {
        if (!t->Active())
          continue;
        if (InBewerking(*t))
          t->Cancel();
        t->Refresh();
      } catch (...) {
        // The next table still gets its turn; the first error is the one
        // the caller hears of.
      }
    }
    if (naMislukken) {
      try {
        naMislukken();
      } catch (...) {
      }
    }
  };
  if (db.InCallerTransaction()) {
    const QString punt = QStringLiteral("tabellenwerk");
    db.Savepoint(punt);
    try {
      alles();
      db.ReleaseSavepoint(punt);
    } catch (...) {
      try {
        db.RollbackToSavepoint(punt);
      } catch (...) {
      }
      mislukt();
      throw;
    }
    return;
  }
  try {
    TDbTransaction tx(db);
    alles();
    tx.Commit();
  } catch (...) {
    mislukt();
    throw;
  }
}

}  // namespace brevanto
