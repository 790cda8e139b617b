#include "schema/U_OldTableConversion.h"

#include "data/administrations/U_Mappen.h"
#include "foundation/U_BusyCursor.h"
#include "foundation/U_Internationaliseer.h"
#include "foundation/U_LogFiles.h"
#include "platform/db/U_DbConnection.h"
#include "platform/oldtables/U_OldTable.h"
#include "schema/U_DataVersion.h"
#include "schema/U_UpgradeRun.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <optional>

namespace brevanto {

EOldTableRefused::EOldTableRefused(int message, const QString& file, const QString& detail, const QString& logText)
    : std::runtime_error(logText.toStdString()), message_(message), file_(file), detail_(detail) {}

namespace {

// Tables of the old format that have no successor: their files go.
const char* const kCompanionTables[] = {"Labels",     "Mutaties",    "Ontwschema", "Ontwschemaregels",
                                        "p_fact",     "p_factlines", "p_factvat",  "p_klant",
                                        "p_purchase", "p_purclines", "p_purcvat"};

// Columns whose empty cell becomes 0 rather than NULL: the program treats 0
// as "no parent", "no group", "first".
const struct {
  const char* table;
  const char* column;
} kZeroWhenEmpty[] = {{"Agenda", "ParentID"},
                      {"SchedulerTable", "ParentID"},
                      {"Standaardmaten", "Artikelgroep"},
                      {"Catalogusblokken", "Blokcategorie"},
                      {"Catalogusblokken", "Volgorde"}};

// Tables whose rows the program makes and refreshes itself (reference data,
// settings it seeds): an old row with the same key takes the place of such a
// row.
const char* const kProgramFilledTables[] = {"Talen",
                                            "Betalingssystemen",
                                            "Betalingssystemenregels",
                                            "standaardcoupures",
                                            "settings",
                                            "settings_autoactions",
                                            "isolanden",
                                            "isotalen",
                                            "highlightblocksets",
                                            "slider",
                                            "artfreefieldsdef"};

const QString kSaleCodeTrigger = QStringLiteral("BeforeInsert_Verkoopcode");

// The run goes back to just below the first step of 2013, so that every
// later step runs over converted rows.
constexpr double kBelowFirstNewStep = 2012.999;
constexpr double kFirstNewFormatVersion = 2013;

bool Is(const QString& a, const char* b) {
  return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0;
}

bool ZeroWhenEmpty(const QString& table, const QString& column) {
  for (const auto& z : kZeroWhenEmpty)
    if (Is(table, z.table) && Is(column, z.column))
      return true;
  return false;
}

// The files of a table in the folder: its name followed by "." and an
// extension ("Artikels.DB", "Artikels.MB", "ARTIKELS.PX"), without regard to
// case; "ArtikelsTalen.DB" is another table's.
QStringList FilesOfTable(const QString& folder, const QString& table) {
  QStringList files;
  const QString prefix = table + u'.';
  for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name))
    if (name.startsWith(prefix, Qt::CaseInsensitive) && !name.mid(prefix.size()).contains(u'.'))
      files << name;
  return files;
}

// Moves the table's files into the backup folder. A name the folder already
// holds (an older copy put aside before) is not overwritten: the files then
// go under the table's name with the first free number ("Artikels_2.DB").
void MoveFilesAside(TUpgradeRun& run, const QString& table) {
  const QString folder = run.AdminFolder();
  const QString backup = GeefOudeParadoxMap();
  const QStringList files = FilesOfTable(folder, table);
  QString base = table;
  for (int n = 2;; ++n) {
    bool free = true;
    for (const QString& f : files)
      if (QFileInfo::exists(backup + u'/' + base + f.mid(table.size())))
        free = false;
    if (free)
      break;
    base = table + u'_' + QString::number(n);
  }
  for (const QString& f : files) {
    const QString target = backup + u'/' + base + f.mid(table.size());
    if (!QFile::rename(folder + u'/' + f, target))
      WriteLogLine(1, QStringLiteral("The old table file %1 could not be moved to %2").arg(f, target));
    run.ProcessMessages();
  }
}

void DeleteCompanionFiles(TUpgradeRun& run) {
  const QString folder = run.AdminFolder();
  for (const char* companion : kCompanionTables)
    for (const QString& f : FilesOfTable(folder, QLatin1String(companion))) {
      QFile::remove(folder + u'/' + f);
      run.ProcessMessages();
    }
}

[[noreturn]] void Refuse(const TOldTable& old, const QString& file) {
  // The message names the file at fault; a missing ".MB" is told by its table.
  const bool byTable = old.ErrorKind() == tOldTableError::oteBlobFileMissing || old.ErrorFile().isEmpty();
  const QString named = byTable ? file : old.ErrorFile();
  const QString shown = QDir::toNativeSeparators(named);
  int message = cMsgOldTableDamaged;
  QString detail;
  switch (old.ErrorKind()) {
    case tOldTableError::oteUnreadable:
      message = cMsgOldTableUnreadable;
      break;
    case tOldTableError::oteNotATable:
      message = cMsgOldTableNoTable;
      break;
    case tOldTableError::oteProtected:
      message = cMsgOldTableProtected;
      break;
    case tOldTableError::oteUnknownCodePage:
      message = cMsgOldTableCodePage;
      detail = QString::number(old.CodePage());
      break;
    case tOldTableError::oteBlobFileMissing:
      message = cMsgOldTableBlobFileMissing;
      break;
    case tOldTableError::oteNone:
    case tOldTableError::oteDamaged:
    case tOldTableError::oteBlobFileDamaged:
      break;
  }
  WriteLogLine(1, QStringLiteral("The old table %1 cannot be converted: %2").arg(file, old.Error()));
  throw EOldTableRefused(message, shown, detail, old.Error());
}

// The bookkeeping of converted tables.
void EnsureBookkeeping(TDbConnection& db) {
  const QString table = QString::fromLatin1(kConvertedOldTables);
  if (db.TableExists(table))
    return;
  TDbTableDef def;
  def.name = table;
  const auto column = [](const char* name, tDbFieldType type, int size, bool notNull) {
    TDbColumnDef c;
    c.name = QLatin1String(name);
    c.type = type;
    c.size = size;
    c.uniCi = type == ftString;
    c.notNull = notNull;
    return c;
  };
  def.columns = {column("Tabel", ftString, 128, true), column("Omgezet", ftDateTime, 0, false),
                 column("Rijen", ftInteger, 0, false), column("Weggelaten", ftInteger, 0, false),
                 column("Vervangen", ftInteger, 0, false)};
  def.key = {QStringLiteral("Tabel")};
  db.CreateTable(def);
}

bool RecordedAsConverted(TDbConnection& db, const QString& table) {
  const QString bookkeeping = QString::fromLatin1(kConvertedOldTables);
  if (!db.TableExists(bookkeeping))
    return false;
  return !db.Execute(QStringLiteral("SELECT 1 FROM %1 WHERE Tabel = ?").arg(db.Quote(bookkeeping)), {table}).IsEmpty();
}

struct rTableOutcome {
  QString table;
  qint64 converted = 0;
  qint64 leftOut = 0;
  qint64 replaced = 0;
};

// One column of the database table that an old field fills.
struct rTarget {
  int field = -1;          // position in the old record
  TDbColumnDef column;     // the database column
  bool emptyText = false;  // an old text field: an empty cell is the empty text
  bool zeroWhenEmpty = false;
};

TDbValue ValueOf(const QVariant& cell, const rTarget& target) {
  if (cell.isNull()) {
    if (target.zeroWhenEmpty)
      return TDbValue(0).ConvertedTo(target.column.type);
    if (target.emptyText)
      return TDbValue(QString()).ConvertedTo(target.column.type);
    return TDbValue();
  }
  TDbValue value;
  switch (cell.typeId()) {
    case QMetaType::QDateTime: {
      // The stored wall-clock time, whatever zone the reader marked it with.
      const QDateTime stamp = cell.toDateTime();
      value = TDbValue(TDbDateTime{stamp.date(), stamp.time()});
      break;
    }
    default:
      value = TDbValue::FromVariant(cell);
  }
  return value.ConvertedTo(target.column.type);
}

// Whether the row of the table with this key is one the program made itself
// before the conversion: the Administrator the login adds to an empty
// employee table, a row of the reference data the run makes or refreshes,
// the meta-tags block. A row a user entered is never such a row.
bool MadeByProgram(TDbConnection& db, const QString& table, const QString& keyCondition,
                   const QList<TDbValue>& keyValues) {
  for (const char* t : kProgramFilledTables)
    if (Is(table, t))
      return true;
  if (Is(table, "Werknemers")) {
    const TDbValue login =
        db.Execute(QStringLiteral("SELECT Inlognaam FROM Werknemers WHERE %1").arg(keyCondition), keyValues).Scalar();
    return login.ToText() == QLatin1String("Administrator");
  }
  if (Is(table, "Catalogusblokken")) {
    const TDbValue tag =
        db.Execute(QStringLiteral("SELECT Tag FROM Catalogusblokken WHERE %1").arg(keyCondition), keyValues).Scalar();
    return tag.ToText() == QLatin1String("<BR_META_TAGS/>");
  }
  return false;
}

class TTableConversion {
 public:
  TTableConversion(TUpgradeRun& run, const QString& file, const QString& table)
      : run_(run), db_(run.Db()), file_(file), name_(table), table_(table) {}

  rTableOutcome Convert() {
    TOldTable old;
    if (!old.Open(file_))
      Refuse(old, file_);
    MapColumns(old);

    rTableOutcome outcome;
    outcome.table = name_;
    TDbTransaction transaction(db_);
    // Converted sales keep their codes: the trigger would give each the
    // highest code + 1.
    const bool saleCodes = Is(table_, "Verkoophandelingen") && db_.TriggerExists(table_, kSaleCodeTrigger);
    if (saleCodes)
      db_.DropTrigger(table_, kSaleCodeTrigger);

    qint64 r = 0;
    const QString caption = QStringLiteral("Converting database table \"%1\" to version 6 (").arg(name_);
    QList<TDbValue> values;
    const bool read = old.ReadRecords([&](const QVariantList& record) {
      if (r % 10 == 0) {
        run_.ShowState(caption + QString::number(r) + u')');
        run_.ProcessMessages();
      }
      ++r;
      if (identityField_ >= 0 && record.value(identityField_).isNull()) {
        ++outcome.leftOut;  // a row without its number cannot be referred to
        return true;
      }
      values.clear();
      try {
        for (const rTarget& t : targets_)
          values << ValueOf(record.value(t.field), t);
      } catch (const EDatabaseError&) {
        ++outcome.leftOut;  // a value the column cannot hold
        return true;
      }
      InsertRow(values, outcome);
      return true;
    });
    if (!read)
      Refuse(old, file_);

    if (saleCodes)
      db_.CreateTrigger(table_, kSaleCodeTrigger);
    if (hasIdentity_)
      db_.SyncIdentities(table_);
    if (run_.VanVersie >= kFirstNewFormatVersion) {
      // Rows from before 2013 in an administration the version calls newer
      // (earlier builds wrote the version without converting): the steps
      // from 2013 on have yet to run over them.
      run_.VanVersie = kBelowFirstNewStep;
      WriteDatabaseVersion(db_, kBelowFirstNewStep);
      versionTakenBack_ = true;
    }
    EnsureBookkeeping(db_);
    db_.Execute(QStringLiteral("INSERT INTO %1 (Tabel, Omgezet, Rijen, Weggelaten, Vervangen) VALUES (?, ?, ?, ?, ?)")
                    .arg(db_.Quote(QString::fromLatin1(kConvertedOldTables))),
                {name_, QDateTime::currentDateTime(), outcome.converted, outcome.leftOut, outcome.replaced});
    transaction.Commit();
    if (versionTakenBack_) {
      try {
        WriteDataVersion(VersionsIniFile(run_.AdminFolder()), kBelowFirstNewStep);
      } catch (...) {
        // The database's version decides; the file follows at the next read.
      }
    }
    // The planner's statistics follow the new rows.
    try {
      db_.Execute(QStringLiteral("ANALYZE %1").arg(db_.Quote(table_)));
    } catch (const EDatabaseError&) {
    }
    return outcome;
  }

 private:
  void MapColumns(const TOldTable& old) {
    const auto def = db_.ReadTable(table_);
    if (!def)
      throw EDatabaseError(dbeNotFound, QStringLiteral("Table %1 does not exist").arg(table_));
    table_ = def->name;
    const QList<rOldField>& fields = old.Fields();
    for (int i = 0; i < fields.size(); ++i) {
      if (fields[i].kind == tOldFieldKind::ofAutoIncrement && identityField_ < 0)
        identityField_ = i;
      QString name = fields[i].name;
      name.remove(u'&');
      const TDbColumnDef* column = def->Column(name);
      if (!column)
        continue;
      bool taken = false;
      for (const rTarget& t : targets_)
        taken = taken || t.column.name.compare(column->name, Qt::CaseInsensitive) == 0;
      if (taken)
        continue;  // two old fields for one column: the first holds
      rTarget t;
      t.field = i;
      t.column = *column;
      t.emptyText = fields[i].kind == tOldFieldKind::ofAlpha;
      t.zeroWhenEmpty = ZeroWhenEmpty(table_, column->name);
      hasIdentity_ = hasIdentity_ || column->identity != ikNone;
      targets_ << t;
    }
    QStringList columns;
    QStringList marks;
    QStringList assignments;
    for (const rTarget& t : targets_) {
      columns << db_.Quote(t.column.name);
      marks << QStringLiteral("?");
      assignments << db_.Quote(t.column.name) + QStringLiteral(" = ?");
    }
    insert_ = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                  .arg(db_.Quote(table_), columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
    // The key of a row, to find the row an old row collides with.
    QStringList condition;
    for (const QString& k : def->key) {
      int at = -1;
      for (int i = 0; i < targets_.size(); ++i)
        if (targets_[i].column.name.compare(k, Qt::CaseInsensitive) == 0)
          at = i;
      if (at < 0) {
        keyPositions_.clear();
        condition.clear();
        break;
      }
      keyPositions_ << at;
      condition << db_.Quote(k) + QStringLiteral(" = ?");
    }
    keyCondition_ = condition.join(QStringLiteral(" AND "));
    assignments_ = assignments.join(QStringLiteral(", "));
    for (int i = 0; i < targets_.size(); ++i)
      if (targets_[i].field == identityField_ && identityField_ >= 0) {
        identityTarget_ = i;
        identityCondition_ = db_.Quote(targets_[i].column.name) + QStringLiteral(" = ?");
      }
    hadRows_ = !db_.Execute(QStringLiteral("SELECT 1 FROM %1 LIMIT 1").arg(db_.Quote(table_))).IsEmpty();
  }

  void InsertRow(const QList<TDbValue>& values, rTableOutcome& outcome) {
    if (targets_.isEmpty()) {
      ++outcome.leftOut;
      return;
    }
    // In a table that held rows before, the old row's number may be taken
    // (its key need not include the number: the login's Administrator is
    // employee 1 whatever its name).
    if (hadRows_ && identityTarget_ >= 0 && !values[identityTarget_].IsNull() &&
        !db_.Execute(QStringLiteral("SELECT 1 FROM %1 WHERE %2").arg(db_.Quote(table_), identityCondition_),
                     {values[identityTarget_]})
             .IsEmpty()) {
      Replace(values, identityCondition_, {values[identityTarget_]}, outcome);
      return;
    }
    try {
      const TDbGuardedStatements guard(db_);
      db_.Execute(insert_, values);
      ++outcome.converted;
      return;
    } catch (const EDatabaseError& e) {
      if (e.ErrorCode() != dbeDuplicateKey || keyPositions_.isEmpty()) {
        ++outcome.leftOut;
        return;
      }
    }
    QList<TDbValue> key;
    for (int at : keyPositions_)
      key << values[at];
    Replace(values, keyCondition_, key, outcome);
  }

  // The old row's number or key is taken. A row the program made before the
  // conversion gives way to the old row (in one statement, so that neither
  // is ever lost); a row a user entered stays, and the old row is left out.
  void Replace(const QList<TDbValue>& values, const QString& condition, const QList<TDbValue>& conditionValues,
               rTableOutcome& outcome) {
    try {
      const TDbGuardedStatements guard(db_);
      if (!MadeByProgram(db_, table_, condition, conditionValues)) {
        ++outcome.leftOut;
        return;
      }
      QList<TDbValue> params = values;
      params << conditionValues;
      if (db_.Execute(QStringLiteral("UPDATE %1 SET %2 WHERE %3").arg(db_.Quote(table_), assignments_, condition),
                      params)
              .rowsAffected == 1) {
        ++outcome.converted;
        ++outcome.replaced;
      } else {
        ++outcome.leftOut;  // the row collides with more than one, or on another unique index
      }
    } catch (const EDatabaseError&) {
      ++outcome.leftOut;
    }
  }

  TUpgradeRun& run_;
  TDbConnection& db_;
  QString file_;
  QString name_;   // as the file names it: captions and messages
  QString table_;  // as the database names it
  QList<rTarget> targets_;
  int identityField_ = -1;
  bool hasIdentity_ = false;
  QList<int> keyPositions_;
  QString keyCondition_;
  QString insert_;
  QString assignments_;
  int identityTarget_ = -1;  // the target filled by the old autoincrement field
  QString identityCondition_;
  bool hadRows_ = false;
  bool versionTakenBack_ = false;
};

// Tells which tables lost or replaced rows, and where both are kept.
void ReportOutcomes(TUpgradeRun& run, const QList<rTableOutcome>& outcomes) {
  QStringList lines;
  for (const rTableOutcome& o : outcomes) {
    if (o.leftOut > 0)
      lines << o.table + QStringLiteral(": ") +
                   GeefBericht(QString::number(cMsgOldRowsLeftOut), QString::number(o.leftOut));
    if (o.replaced > 0)
      lines << o.table + QStringLiteral(": ") +
                   GeefBericht(QString::number(cMsgOldRowsReplaced), QString::number(o.replaced));
  }
  if (lines.isEmpty())
    return;
  WriteLogLine(
      1, QStringLiteral("Old tables converted with rows left out or replaced: ") + lines.join(QStringLiteral("; ")));
  run.ShowMessage(cMsgOldRowsNotTaken, lines.join(u'\n'), QDir::toNativeSeparators(GeefOudeParadoxMap()),
                  cMsgOldRowsNotTakenContent);
}

}  // namespace

bool OldTableFilesWait(const QString& adminFolder) {
  if (adminFolder.isEmpty())
    return false;
  for (const QString& name : QDir(adminFolder).entryList(QDir::Files))
    if (Is(name, "Adressen.DB") || Is(name, "Artikels.DB"))
      return true;
  return false;
}

void ConvertParadoxTables(TUpgradeRun& run) {
  const QString folder = run.AdminFolder();
  if (!OldTableFilesWait(folder))
    return;
  TBusyCursor busy;
  TDbConnection& db = run.Db();
  QList<rTableOutcome> outcomes;
  for (const QFileInfo& info : QDir(folder).entryInfoList(QDir::Files, QDir::Name)) {
    if (info.suffix().compare(QLatin1String("DB"), Qt::CaseInsensitive) != 0)
      continue;
    const QString table = info.completeBaseName();
    if (!info.exists() || table.isEmpty() || !db.TableExists(table))
      continue;  // no table of that name: the file stays where it is
    if (!RecordedAsConverted(db, table)) {
      TTableConversion conversion(run, info.absoluteFilePath(), table);
      outcomes << conversion.Convert();
    }
    run.ShowState(QStringLiteral("Moving old database table \"%1\" to backup folder").arg(table));
    run.ProcessMessages();
    MoveFilesAside(run, table);
  }
  DeleteCompanionFiles(run);
  ReportOutcomes(run, outcomes);
}

}  // namespace brevanto
