#pragma once
// Administrations of real size for tests, made by the benchmark data
// generator (brevanto-benchdata) as a program of its own, and a database's
// contents in a form that both engines give back alike, so that a copy, a
// backup or a restore can be compared with what it came from row by row.
//
//   ASSERT_EQ(test::BenchAdministratieMaken(folder, {3000, 2000, 6000}), "");
//   const auto voor = test::DatabaseInhoud(db);
//   ...
//   EXPECT_EQ(test::InhoudVerschil(voor, test::DatabaseInhoud(kopie)), "");

#include "platform/db/U_DbConnection.h"
#include "support/core/U_ScriptedPresenter.h"
#include "support/core/U_TestAdministratie.h"

#include <QMap>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace brevanto::test {

struct rBenchGrootte {
  int articles = 0;
  int customers = 0;
  int salesLines = 0;
  // Also extra barcodes, shortcuts and archived articles (--lookup-extras).
  bool lookupExtras = false;
  // Also coupons (--coupons) and what a sale's totals meet (--sale-totals).
  int coupons = 0;
  bool saleTotals = false;
  // Also an invoice for every sale (--invoices).
  bool invoices = false;
  // The newest lines in the 48 months before today (--recent-lines); -1
  // leaves the generator's own spread.
  int recentLines = -1;
  // Also locations, perishable articles and stock rows that add up to each
  // article's stock (--stock).
  bool stock = false;
  // The catalogue tree's size (--group-tree groups,categories,subcategories);
  // none leaves the generator's own.
  const char* groupTree = nullptr;
  // Also the catalogue's side rows, variants, media-block folders and the
  // picture node with its files (--catalogue-extras).
  bool catalogueExtras = false;
  // That many selected shop languages, the base texts the text copy reads,
  // tags and attributes with options (--languages); 0 leaves the languages
  // as they are.
  int languages = 0;
  // Also the customers' further addresses, contact persons, criteria,
  // tasks, free fields and contact moments (--customer-extras).
  bool customerExtras = false;
  // Also the customers' shop identifiers and account names (--shop-accounts).
  bool shopAccounts = false;
  // Also orders to carry out (--orders) and open invoices (--open-invoices).
  int orders = 0;
  int openInvoices = 0;
  // Also appointments of five employees of their own (--appointments).
  int appointments = 0;
  // Also discount schemes, quantity tiers, price types and levies
  // (--price-extras).
  bool priceExtras = false;
  // Also the merge pair: two customers of 10,000 sales each with all their
  // rows and documents (--merge-pair).
  bool mergePair = false;
  // Also the till's rows and the walk's fixed rows (--till), with that many
  // till receipts of the previous month (--till-receipts) over the first
  // tillReceiptCustomers customers (--till-receipt-customers).
  bool till = false;
  int tillReceipts = 0;
  int tillReceiptCustomers = 2000;
  // Also what the financial overviews and till reports meet (--finance),
  // with that many invoice lines (--finance-lines).
  bool finance = false;
  int financeLines = 0;
};

// Runs brevanto-benchdata to make an administration of that size in folder
// (made when missing; brought to the current data version). Empty on
// success, else what went wrong.
QString BenchAdministratieMaken(const QString& folder, const rBenchGrootte& grootte);

// The administration of that size made once per test process (each test
// copies it): its folder, or empty with the reason in error.
QString BenchAdministratieSjabloon(const rBenchGrootte& grootte, QString& error);

// That administration copied into folder and connected on the engine
// (PostgreSQL through NaarPostgres), with the current data version; nullptr
// with the reason in error when any step failed.
std::unique_ptr<TTestAdministratie> BenchAdministratieOpenen(const rBenchGrootte& grootte, const QString& folder,
                                                             tDbEngine engine, QString& error);

// A test on an administration of real size, once per engine: the
// administration of the fixture's size copied into a folder of its own,
// connected on the engine with its tables open, and a scripted presenter for
// what it asks.
class TBenchAdministratieTest : public ::testing::TestWithParam<tDbEngine> {
 protected:
  explicit TBenchAdministratieTest(const rBenchGrootte& grootte) : grootte_(grootte) {}
  void SetUp() override;
  TDbConnection& Db() { return admin->DataMod().EDBDatabase.Connection(); }

  TScriptedPresenterScope scope;
  QTemporaryDir map;
  std::unique_ptr<TTestAdministratie> admin;

 private:
  rBenchGrootte grootte_;
};

// A value as both engines must give it back: amounts to the ten-thousandth,
// other numbers by value, the rest by their database text.
QString VergelijkbareWaarde(const TDbValue& v, tDbFieldType type);
// Every row of a table in that form, sorted.
QStringList TabelRijen(TDbConnection& db, const TDbTableDef& def);

// Every table of a database: its rows in that form, and its identity
// counters, under the table's lower-case name.
struct rTabelInhoud {
  QStringList rijen;
  QMap<QString, qint64> tellers;  // lower-case column -> the counter's value
};
using TDatabaseInhoud = QMap<QString, rTabelInhoud>;
TDatabaseInhoud DatabaseInhoud(TDbConnection& db);
// How two contents differ (the first few differences), empty when alike.
QString InhoudVerschil(const TDatabaseInhoud& verwacht, const TDatabaseInhoud& gevonden);
// The number of rows in all tables together.
qint64 RijenTotaal(const TDatabaseInhoud& inhoud);

}  // namespace brevanto::test
