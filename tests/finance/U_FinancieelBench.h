#pragma once
// The administration of real size that the finance overviews' tests share:
// made once per test process by brevanto-benchdata --finance, well past the
// grids' page sizes, with this year and the previous one of sales, till
// documents with their payments, orders, purchases and day reports.

#include "support/core/U_TestBenchData.h"

namespace brevanto::test {

inline rBenchGrootte FinancieelBenchGrootte() {
  rBenchGrootte g;
  g.articles = 2000;
  g.customers = 1000;
  g.finance = true;
  g.financeLines = 30000;
  return g;
}

class TFinancieelBenchTest : public TBenchAdministratieTest {
 protected:
  TFinancieelBenchTest() : TBenchAdministratieTest(FinancieelBenchGrootte()) {}
  // The numbers a query gives, in its order.
  QList<qint64> Nummers(const QString& sql) {
    QList<qint64> uit;
    for (const TDbRow& r : Db().Execute(sql).rows)
      uit << r[0].ToInt64();
    return uit;
  }
  const int jaar = QDate::currentDate().year();
};

}  // namespace brevanto::test
