#pragma once
// The program's table class: a table of the administration's database with
// the program's policy for database failures.
//
// Open never lets a failure escape: a damaged table, a full disk or any other
// error is reported to the user by message and the table stays closed; the
// caller tests Active(). Post reports a duplicate key by message and leaves
// the record in its edit or insert state, unless NoPostError asks for every
// failure to reach the caller (bulk conversions). Locate leaves Tag at 1, the
// mark the customer timer reads.
//
// The report applies to the class's own Open: code that opens through
// TDataSet (or SetActive) gets the failure as an exception.

#include "data/administrations/U_DbVerbinding.h"
#include "platform/db/U_DbTable.h"

#include <QStringList>

#include <functional>

namespace brevanto {

// The name under which every table and query finds the administration's
// database: the data module's database carries it.
inline constexpr const char* kCompanyDatabaseName = kDatabaseNaam;

class TMBTable : public TDbTable {
 public:
  // Without a database the table uses the one named kCompanyDatabaseName.
  explicit TMBTable(TDbDatabase* database = nullptr);

  // When true, Post passes every failure to the caller (no duplicate-key message).
  bool NoPostError = false;
  // When true, the AfterPost event runs inside the post's transaction (the
  // caller's, else one of the post's own): what the event writes commits
  // with the record, and a failure of the event takes the record's write
  // back too and leaves the record in edit (or insert) again with the
  // values it was posted with (found again by its "Nummer").
  bool AfterPostInTransaction = false;

  void Open();
  void Post() override;
  // The delete, its guard's check and cascade commit together (see
  // U_VerwijderRonde.h); a row another workstation removed already, which
  // the guard has reported, leaves the view without an error.
  void Delete() override;
  bool Locate(const QString& fields, const QList<TDbValue>& values, int options = 0) override;

 private:
  void PostMetNazorg();
};

// How the report of a failed open goes: the message for a damaged table
// (30745/30746), the question about a full disk (30747/30748, "yes" starts
// the disk-space tool), silence for a query that cannot reach the database,
// or the failure's own text.
void ReportOpenFailure(const std::exception& failure, bool isQuery, const QString& databaseFolder);

// What "yes" to the full-disk question starts: the system's disk-usage tool
// when one is installed (Disk Usage Analyzer, Filelight, QDirStat), else the
// folder in the file manager; without waiting. Tests replace it.
using TDiskSpaceToolStarter = std::function<void(const QString& folder)>;
TDiskSpaceToolStarter SetDiskSpaceToolStarter(TDiskSpaceToolStarter starter);
// The names of those disk-usage tools, in the order they are tried.
QStringList DiskSpaceTools();

}  // namespace brevanto
