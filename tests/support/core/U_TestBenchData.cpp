/*
 * Makes large administrations with an external generator, hands each test its own copy, and turns
 * whole databases into sorted text for comparison. A size is generated once per process as a
 * template; BenchAdministratieOpenen copies it, connects it and moves it to PostgreSQL when asked.
 * For comparing, DatabaseInhoud reads the tables through TabelRijen and VergelijkbareWaarde, and
 * InhoudVerschil reports where two such contents part. Failures in making an administration travel
 * back as text, and the fixture turns them into test failures.
 */
#include "support/core/U_TestBenchData.h"

#include "data/datamodule/U_DataMod_Ord.h"
#include "platform/db/U_DbCopy.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <map>
#include <memory>
#include <string>
#include <tuple>

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace brevanto::test {

namespace {

// The template copied as it stands into a new folder. Not the program's
// folder copy: that one syncs every file to disk and runs the event loop
// between entries, which takes a minute for the thousands of picture files
// of a catalogue administration, and no test here is about how the copy
// was made.
bool SjabloonKopieren(const QString& van, const QString& naar) {
  // With an error code the copy reports a failure instead of throwing it. No overwrite option is
  // given, so a file already present in the target also makes it fail.
  std::error_code fout;
  std::filesystem::copy(QFile::encodeName(van).toStdString(), QFile::encodeName(naar).toStdString(),
                        std::filesystem::copy_options::recursive, fout);
  return !fout;
}

}  // namespace

// The three basic sizes are always passed; an option left at its default adds no argument, so the
// generator's own choice holds.
QString BenchAdministratieMaken(const QString& folder, const rBenchGrootte& grootte) {
  QStringList argumenten{QStringLiteral("--folder"),      folder,
                         QStringLiteral("--articles"),    QString::number(grootte.articles),
                         QStringLiteral("--customers"),   QString::number(grootte.customers),
                         QStringLiteral("--sales-lines"), QString::number(grootte.salesLines)};
  if (grootte.lookupExtras)
    argumenten << QStringLiteral("--lookup-extras");
  if (grootte.stock)
    argumenten << QStringLiteral("--stock");
  if (grootte.groupTree != nullptr)
    argumenten << QStringLiteral("--group-tree") << QString::fromLatin1(grootte.groupTree);
  if (grootte.catalogueExtras)
    argumenten << QStringLiteral("--catalogue-extras");
  if (grootte.languages > 0)
    argumenten << QStringLiteral("--languages") << QString::number(grootte.languages);
  if (grootte.priceExtras)
    argumenten << QStringLiteral("--price-extras");
  if (grootte.customerExtras)
    argumenten << QStringLiteral("--customer-extras");
  if (grootte.shopAccounts)
    argumenten << QStringLiteral("--shop-accounts");
  if (grootte.coupons > 0)
    argumenten << QStringLiteral("--coupons") << QString::number(grootte.coupons);
  if (grootte.saleTotals)
    argumenten << QStringLiteral("--sale-totals");
  if (grootte.invoices)
    argumenten << QStringLiteral("--invoices");
  // Zero is a real value here and is passed on; only a negative number leaves the option out.
  if (grootte.recentLines >= 0)
    argumenten << QStringLiteral("--recent-lines") << QString::number(grootte.recentLines);
  if (grootte.orders > 0)
    argumenten << QStringLiteral("--orders") << QString::number(grootte.orders);
  if (grootte.openInvoices > 0)
    argumenten << QStringLiteral("--open-invoices") << QString::number(grootte.openInvoices);
  if (grootte.appointments > 0)
    argumenten << QStringLiteral("--appointments") << QString::number(grootte.appointments);
  if (grootte.mergePair)
    argumenten << QStringLiteral("--merge-pair");
  if (grootte.till)
    argumenten << QStringLiteral("--till");
  // The number of receipt customers goes along only when there are receipts to spread over them.
  if (grootte.tillReceipts > 0)
    argumenten << QStringLiteral("--till-receipts") << QString::number(grootte.tillReceipts)
               << QStringLiteral("--till-receipt-customers") << QString::number(grootte.tillReceiptCustomers);
  if (grootte.finance)
    argumenten << QStringLiteral("--finance") << QStringLiteral("--finance-lines") << QString::number(grootte.financeLines);
  QProcess generator;
  generator.start(QStringLiteral(BREVANTO_BUILD_BIN_DIR "/brevanto-benchdata"), argumenten);
  // The limit is five minutes. A generator that could not be started also ends up here, and
  // errorString tells the two apart.
  if (!generator.waitForFinished(300000))
    return QStringLiteral("brevanto-benchdata did not end: ") + generator.errorString();
  // The exit code means something only after a normal exit, so a crash is tested first.
  if (generator.exitStatus() != QProcess::NormalExit || generator.exitCode() != 0)
    return QStringLiteral("brevanto-benchdata failed: ") + QString::fromLocal8Bit(generator.readAllStandardError());
  return {};
}

// The templates live in a static map, so their temporary folders stay until the process ends.
// Callers get the template folder itself and must copy it before changing anything, or later tests
// of the same size would start from the changed data.
QString BenchAdministratieSjabloon(const rBenchGrootte& grootte, QString& error) {
  struct rSjabloon {
    std::unique_ptr<QTemporaryDir> map;
    QString folder, error;
  };
  static std::map<std::tuple<int, int, int, bool, int, bool, bool, int, bool, bool, bool, bool, int, int, int, bool,
                             std::string, bool, int, std::tuple<bool, int, int>, std::tuple<bool, int>>,
                  rSjabloon>
      gemaakt;
  // The key holds every field of rBenchGrootte. A new field must be added here too, or two sizes
  // that differ only in that field would share one template. The group tree goes in as a
  // std::string because a const char* would be compared by address, and null becomes an empty
  // string since std::string can't be built from null.
  rSjabloon& s =
      gemaakt[{grootte.articles, grootte.customers, grootte.salesLines, grootte.lookupExtras, grootte.coupons,
               grootte.saleTotals, grootte.invoices, grootte.recentLines, grootte.stock, grootte.catalogueExtras,
               grootte.customerExtras, grootte.shopAccounts, grootte.orders, grootte.openInvoices, grootte.appointments,
               grootte.priceExtras, std::string(grootte.groupTree ? grootte.groupTree : ""), grootte.mergePair,
               grootte.languages, std::tuple<bool, int, int>{grootte.till, grootte.tillReceipts, grootte.tillReceiptCustomers},
               std::tuple<bool, int>{grootte.finance, grootte.financeLines}}];
  // The folder is set before the generator runs, so a failure is remembered as well: a second
  // request for that size gets the same error at once instead of another run.
  if (!s.map) {
    s.map = std::make_unique<QTemporaryDir>();
    s.error = BenchAdministratieMaken(s.map->filePath(QStringLiteral("Groot")), grootte);
    if (s.error.isEmpty())
      s.folder = s.map->filePath(QStringLiteral("Groot"));
  }
  error = s.error;
  return s.folder;
}

// The folder must not hold the template's files yet. The administration always starts in local
// mode, because the template is copied as files and NaarPostgres needs it connected there first.
// The tables are left closed for the caller to open.
std::unique_ptr<TTestAdministratie> BenchAdministratieOpenen(const rBenchGrootte& grootte, const QString& folder,
                                                             tDbEngine engine, QString& error) {
  const QString sjabloon = BenchAdministratieSjabloon(grootte, error);
  if (sjabloon.isEmpty())
    return nullptr;
  if (!SjabloonKopieren(sjabloon, folder)) {
    error = QStringLiteral("the administration was not copied to ") + folder;
    return nullptr;
  }
  auto admin = std::make_unique<TTestAdministratie>(false, folder);
  if (!admin->Verbinden()) {
    error = QStringLiteral("the administration in %1 did not connect").arg(folder);
    return nullptr;
  }
  // The database is connected by now, so this writes the version into it as well as into the
  // version file. It comes before NaarPostgres so that the copy takes the version along.
  admin->VersieActueel();
  if (engine == dePostgreSQL)
    admin->NaarPostgres();
  // Checks the connection really in use, so that a test can't pass on the wrong engine.
  if (admin->DataMod().EDBDatabase.Connection().Engine() != engine) {
    error = QStringLiteral("the administration is not on the engine asked for");
    return nullptr;
  }
  return admin;
}

// A fatal failure here keeps the test body from running, so tests may use admin unchecked. Members
// are destroyed in reverse order: admin goes first, then the folder it works in, and last the
// presenter scope, which then checks for unused answers.
void TBenchAdministratieTest::SetUp() {
  QString fout;
  admin = BenchAdministratieOpenen(grootte_, map.filePath(QStringLiteral("Winkel")), GetParam(), fout);
  ASSERT_NE(admin, nullptr) << fout.toStdString();
  ASSERT_TRUE(admin->DataMod().BestandenOpenen(false, false));
}

QString VergelijkbareWaarde(const TDbValue& v, tDbFieldType type) {
  // A marker of its own keeps null apart from empty text, zero and false.
  if (v.IsNull())
    return QStringLiteral("<null>");
  switch (type) {
    case ftDecimal:
      return QString::number(v.ToDecimalRaw());
    case ftFloat:
      // Twelve significant digits hide rounding noise in the last bits: 0.30000000000000004 and
      // 0.3 both give "0.3".
      return QString::number(v.ToDouble(), 'g', 12);
    case ftBoolean:
      return v.ToBool() ? QStringLiteral("T") : QStringLiteral("F");
    case ftSmallint:
    case ftInteger:
    case ftLargeint:
      return QString::number(v.ToInt64());
    case ftBlob:
      return QString::fromLatin1(v.ToBytes().toHex());
    default:
      return v.ToText();
  }
}

// The select has no order, and engines may return rows differently, so the finished texts are
// sorted. Columns follow the definition given, which keeps values and types in step by index.
QStringList TabelRijen(TDbConnection& db, const TDbTableDef& def) {
  QStringList columns;
  for (const auto& c : def.columns)
    columns << db.Quote(c.name);
  QStringList rows;
  for (const auto& row :
       db.Execute(QStringLiteral("SELECT %1 FROM %2").arg(columns.join(u','), db.Quote(def.name))).rows) {
    QStringList values;
    for (int c = 0; c < def.columns.size(); ++c)
      values << VergelijkbareWaarde(row[c], def.columns[c].type);
    // The separator is a control character unlikely in data; without one, the values "a", "bc" and
    // "ab", "c" would give the same row.
    rows << values.join(QChar(0x1f));
  }
  std::sort(rows.begin(), rows.end());
  return rows;
}

TDatabaseInhoud DatabaseInhoud(TDbConnection& db) {
  TDatabaseInhoud inhoud;
  for (const QString& tabel : db.TableNames()) {
    const TDbTableDef def = *db.ReadTable(tabel);
    // The entry is made before any row is read, so an empty table still counts as present.
    rTabelInhoud& t = inhoud[tabel.toLower()];
    t.rijen = TabelRijen(db, def);
    for (const auto& c : def.columns)
      if (c.identity != ikNone)
        t.tellers[c.name.toLower()] = IdentityCounter(db, tabel, c.name);
  }
  return inhoud;
}

QString InhoudVerschil(const TDatabaseInhoud& verwacht, const TDatabaseInhoud& gevonden) {
  QStringList verschillen;
  const auto kort = [](const QString& rij) { return rij.left(300).replace(QChar(0x1f), QLatin1Char('|')); };
  // The limit is tested per table, so one table can still take the list past ten.
  for (auto it = verwacht.begin(); it != verwacht.end() && verschillen.size() < 10; ++it) {
    if (!gevonden.contains(it.key())) {
      verschillen << QStringLiteral("%1: missing").arg(it.key());
      continue;
    }
    const rTabelInhoud& g = gevonden[it.key()];
    if (g.rijen.size() != it->rijen.size())
      verschillen
          << QStringLiteral("%1: %2 rows instead of %3").arg(it.key()).arg(g.rijen.size()).arg(it->rijen.size());
    // Both ends are given, so lists of unequal length are handled. With b, d expected and b, c, d
    // found, the first difference is d against c; with b, d against b alone it is d against
    // "(end)". Later differences in the same table are not listed, as one extra row shifts all
    // that follow.
    const auto anders = std::mismatch(it->rijen.begin(), it->rijen.end(), g.rijen.begin(), g.rijen.end());
    if (anders.first != it->rijen.end() || anders.second != g.rijen.end())
      verschillen << QStringLiteral("%1 differs:\n    %2\n    %3")
                         .arg(it.key(), anders.first != it->rijen.end() ? kort(*anders.first) : QStringLiteral("(end)"),
                              anders.second != g.rijen.end() ? kort(*anders.second) : QStringLiteral("(end)"));
    // A counter that is absent on the found side is shown as -1.
    for (auto teller = it->tellers.begin(); teller != it->tellers.end(); ++teller)
      if (g.tellers.value(teller.key(), -1) != teller.value())
        verschillen << QStringLiteral("%1.%2: identity counter %3 instead of %4")
                           .arg(it.key(), teller.key())
                           .arg(g.tellers.value(teller.key(), -1))
                           .arg(teller.value());
  }
  for (auto it = gevonden.begin(); it != gevonden.end(); ++it)
    if (!verwacht.contains(it.key()))
      verschillen << QStringLiteral("%1: not expected").arg(it.key());
  return verschillen.join(QLatin1Char('\n'));
}

qint64 RijenTotaal(const TDatabaseInhoud& inhoud) {
  qint64 totaal = 0;
  for (const rTabelInhoud& t : inhoud)
    totaal += t.rijen.size();
  return totaal;
}

}  // namespace brevanto::test
