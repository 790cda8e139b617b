#include "relations/D_Klantcontract.h"

#include "data/datamodule/MBTable.h"
#include "data/datamodule/U_DataMod_Ord.h"
#include "platform/db/U_DbConnection.h"

#include <QDateTime>
#include <QHash>
#include <QSet>

namespace brevanto {

rVerlengUitkomst KlantcontractenVerlengen(const QList<int>& nummers) {
  rVerlengUitkomst uit;
  TDataMod_Ord* dm = DataMod_Ord;
  if (!dm || nummers.isEmpty())
    return uit;
  TMBTable& contracten = *dm->Klantcontract_Table;
  if (!contracten.Active())
    contracten.Open();
  TDbConnection& db = dm->EDBDatabase.Connection();
  // The term of each contract's type, read once for all of them.
  QStringList vragen;
  QList<TDbValue> waarden;
  QList<int> uniek;
  for (int n : nummers)
    if (!uniek.contains(n)) {
      uniek << n;
      vragen << QStringLiteral("?");
      waarden << n;
    }
  QHash<int, int> maanden;
  for (const TDbRow& r :
       db.Execute(QStringLiteral("SELECT k.nummer, t.duurinmaanden FROM klantcontract k LEFT JOIN cvontracttype t ON "
                                 "t.nummer = k.contracttypenr WHERE k.nummer IN (") +
                      vragen.join(QStringLiteral(", ")) + QStringLiteral(")"),
                  waarden)
           .rows)
    maanden.insert(static_cast<int>(r[0].ToInt64()), r[1].IsNull() ? 0 : static_cast<int>(r[1].ToInt64()));

  rVerlengUitkomst gedaan;
  {
    TDbTransaction tx(db);
    try {
      for (int n : uniek) {
        if (!maanden.contains(n) || !contracten.Locate(QStringLiteral("nummer"), {n}))
          continue;  // gone meanwhile
        const QDateTime einde = contracten.FieldByName(QStringLiteral("einde")).AsDateTime();
        const int termijn = maanden.value(n);
        if (!einde.isValid() || termijn <= 0) {
          gedaan.overgeslagen << n;
          continue;
        }
        contracten.Edit();
        contracten.FieldByName(QStringLiteral("start")).SetAsDateTime(einde);
        // Set after start: whatever start's change made of the end, the
        // extension's end is one term after the old one.
        contracten.FieldByName(QStringLiteral("einde")).SetAsDateTime(einde.addMonths(termijn));
        contracten.Post();
        gedaan.verlengd << n;
      }
      tx.Commit();
    } catch (...) {
      if (contracten.State() == dsEdit)
        contracten.Cancel();
      // The rows as they stand again after the rollback.
      try {
        contracten.Refresh();
      } catch (const std::exception&) {
      }
      throw;
    }
  }
  uit = gedaan;
  return uit;
}

}  // namespace brevanto
