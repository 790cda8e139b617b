/*
 * Wraps the program's message policy around opening, posting, deleting and locating in a table. A
 * failure caught in Open goes to ReportOpenFailure, which picks a dialog by error code and may
 * hand the database's folder to the replaceable disk-space starter. Post uses the base class
 * directly or, when the AfterPost event must share the transaction, PostMetNazorg, which undoes
 * the write and rebuilds the user's edit state on failure. Delete opens a TVerwijderRonde around
 * the base delete and ends it on each way out.
 */
#include "data/datamodule/MBTable.h"

#include "data/maintenance/U_VerwijderRonde.h"
#include "foundation/U_BusyCursor.h"
#include "foundation/U_MessageDialog.h"
#include "platform/db/U_DbDatabase.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

namespace brevanto {

namespace {

void StartDiskSpaceTool(const QString& folder) {
  // Linux has no disk clean-up program of the original's kind; the disk-usage
  // tools show what takes the space.
  for (const QString& tool : DiskSpaceTools()) {
    const QString program = QStandardPaths::findExecutable(tool);
    if (!program.isEmpty()) {
      QProcess::startDetached(program, folder.isEmpty() ? QStringList() : QStringList{folder});
      return;
    }
  }
  // Reached only when no tool was found; an empty folder, as for a server database, then does
  // nothing.
  if (!folder.isEmpty())
    QDesktopServices::openUrl(QUrl::fromLocalFile(folder));
}

TDiskSpaceToolStarter& Starter() {
  static TDiskSpaceToolStarter starter = StartDiskSpaceTool;
  return starter;
}

// The folder of the database on this machine (empty for a server's).
QString DatabaseFolder(TDbDatabase* database) {
  if (!database || database->Params().engine != deSQLite || database->Params().file.isEmpty())
    return {};
  return QFileInfo(database->Params().file).absolutePath();
}

}  // namespace

QStringList DiskSpaceTools() {
  return {QStringLiteral("baobab"), QStringLiteral("filelight"), QStringLiteral("qdirstat")};
}

TDiskSpaceToolStarter SetDiskSpaceToolStarter(TDiskSpaceToolStarter starter) {
  TDiskSpaceToolStarter previous = Starter();
  // An empty function puts the default back, so Starter() stays callable and ReportOpenFailure
  // needs no test before calling it.
  Starter() = starter ? std::move(starter) : TDiskSpaceToolStarter(StartDiskSpaceTool);
  return previous;
}

void ReportOpenFailure(const std::exception& failure, bool isQuery, const QString& databaseFolder) {
  const auto* db = dynamic_cast<const EDatabaseError*>(&failure);
  // A failure that is not an EDatabaseError gets code 0, and its text then comes from what().
  const int code = db ? db->ErrorCode() : 0;
  if (code == dbeDamaged) {
    ShowMessageDialog(QString(), 30745, QString(), QString(), kMsgWaarschuwing, 30746);
    return;
  }
  if (code == dbeDiskFull) {
    if (ShowMessageDialog(QString(), 30747, QString(), QString(), kMsgJaNee, 30748) == kMrYes)
      Starter()(databaseFolder);
    return;
  }
  // A query that cannot reach the database says nothing: the lost connection
  // is reported once, elsewhere.
  if (isQuery && code == dbeCannotConnect)
    return;
  const QString text = db ? db->Message() : QString::fromUtf8(failure.what());
  ShowMessageDialog(QString(), -1, QString(), QString(), kMsgWaarschuwing, -1, text);
}

TMBTable::TMBTable(TDbDatabase* database) : TDbTable(database) {
  if (!database)
    SetDatabaseName(QString::fromLatin1(kCompanyDatabaseName));
}

void TMBTable::Delete() {
  TVerwijderRonde ronde;
  try {
    TDbTable::Delete();
  } catch (const EDatabaseError& e) {
    // Only a changed record whose row is already gone counts as a successful delete; Refresh then
    // drops the row from the view.
    if (e.ErrorCode() != dbeRecordChanged || !ronde.RijAlWeg()) {
      ronde.Einde(false);
      throw;
    }
    ronde.Einde(true);
    Refresh();
    return;
  } catch (...) {
    ronde.Einde(false);
    throw;
  }
  ronde.Einde(true);
}

void TMBTable::Open() {
  try {
    TDbTable::Open();
  } catch (const EAbort&) {
    // An event stopped the open on purpose; the user has been told.
  } catch (const std::exception& e) {
    // Without a database object of its own the table finds it by name, because the full-disk
    // question needs the folder.
    ReportOpenFailure(e, false, DatabaseFolder(Database() ? Database() : TDbDatabase::Find(DatabaseName())));
  }
}

void TMBTable::Post() {
  // A write another workstation holds makes the post wait a moment.
  const TBusyCursor busy;
  try {
    if (AfterPostInTransaction && AfterPost && Database() && (State() == dsEdit || State() == dsInsert))
      PostMetNazorg();
    else
      TDbTable::Post();
  } catch (const EDatabaseError& e) {
    // A duplicate key ends here without an exception, so the caller must look at State() to learn
    // that the post failed. This includes one thrown by the event inside PostMetNazorg.
    if (NoPostError || e.ErrorCode() != dbeDuplicateKey)
      throw;
    ShowMessageDialog(QString(), 30753, QString(), QString(), kMsgWaarschuwing, 30754);
  }
}

void TMBTable::PostMetNazorg() {
  TDbConnection& c = Database()->Connection();
  // State and values are taken before the post, which moves the table to browse.
  const tDataSetState toestand = State();
  QList<TDbValue> waarden;
  // Calculated fields get an empty entry so that positions in waarden stay equal to field numbers.
  for (int i = 0; i < FieldCount(); ++i)
    waarden << (Field(i)->IsCalculated() ? TDbValue() : Field(i)->Value());
  // Inside a caller's transaction a savepoint is used, so a failure takes back this post alone and
  // keeps the caller's earlier work.
  const bool eigen = !c.InCallerTransaction();
  static const QString kPunt = QStringLiteral("brv_nazorg");
  if (eigen)
    c.StartTransaction();
  else
    c.Savepoint(kPunt);
  try {
    TDbTable::Post();
    if (eigen) {
      c.Commit();
    } else {
      c.ReleaseSavepoint(kPunt);
    }
  } catch (...) {
    // Browse state after a failure means the record was written and the event or the commit
    // failed; otherwise the record is still being edited and needs no rebuilding. State and key
    // are read before the rollback and Refresh can change them.
    const bool geschreven = State() == dsBrowse;
    const TField* nummer = FindField(QStringLiteral("Nummer"));
    const TDbValue sleutel = nummer ? nummer->Value() : TDbValue();
    if (eigen) {
      c.Rollback();
    } else if (c.InTransaction()) {
      c.RollbackToSavepoint(kPunt);
      c.ReleaseSavepoint(kPunt);
    }
    if (geschreven) {
      // The write went back with its event: the record as the user left it.
      Refresh();
      if (toestand == dsInsert)
        Append();
      else if (!sleutel.IsNull() && TDbTable::Locate(QStringLiteral("Nummer"), {sleutel}))
        Edit();
      // If the row could not be reopened in its former state, the values are not put back.
      if (State() == toestand)
        for (int i = 0; i < FieldCount(); ++i)
          if (!Field(i)->IsCalculated() && Field(i)->Value() != waarden[i])
            Field(i)->SetValue(waarden[i]);
    }
    throw;
  }
}

bool TMBTable::Locate(const QString& fields, const QList<TDbValue>& values, int options) {
  Tag = 1;
  // PostMetNazorg calls this base version itself, so its own search leaves Tag alone.
  return TDbTable::Locate(fields, values, options);
}

}  // namespace brevanto
