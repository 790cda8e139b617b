#include "schema/U_UpgradeRun.h"

#include "data/administrations/U_Mappen.h"
#include "data/datamodule/U_DataMod_Ord.h"
#include "data/maintenance/U_DatabaseBackups.h"
#include "foundation/U_BusyCursor.h"
#include "foundation/U_FormatSettings.h"
#include "foundation/U_Internationaliseer.h"
#include "foundation/U_MessageDialog.h"
#include "foundation/U_NumbersAndDates.h"
#include "foundation/U_files.h"
#include "platform/ini/U_IniFile.h"
#include "platform/ui/U_Presenter.h"
#include "schema/U_DataVersion.h"
#include "schema/U_OldTableConversion.h"
#include "schema/U_PaymentSystems.h"
#include "schema/U_ReferenceData.h"

#include <QCoreApplication>
#include <QRegularExpression>

#include <exception>
#include <optional>

namespace brevanto {
namespace {

constexpr double kSkipEveryStep = 99999999;
// Versions are compared in thousandths, as the version file holds them.
constexpr double kVersionEpsilon = 1e-7;

QString ErrorText(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const EDatabaseError& e) {
    return e.Message();
  } catch (const std::exception& e) {
    return QString::fromUtf8(e.what());
  } catch (...) {
    return QStringLiteral("Unknown error");
  }
}

// Another workstation holds what the run must change (a table in use, a
// row in edit, its own upgrade of the same administration): nothing is wrong
// with the data, the run can simply be tried again.
bool IsBusy(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const EDatabaseError& e) {
    return e.ErrorCode() == dbeLocked || e.ErrorCode() == dbeInUse;
  } catch (...) {
    return false;
  }
}

// While the run holds a transaction, the server ends its session when the
// program stops sending (hung or gone), so that the tables it holds are free
// again for the other workstations.
constexpr int kIdleStepSeconds = 30;

class TIdleLimit {
 public:
  explicit TIdleLimit(TDbConnection& db) : db_(db) { db_.SetIdleTransactionLimit(kIdleStepSeconds); }
  ~TIdleLimit() {
    try {
      db_.SetIdleTransactionLimit(0);
    } catch (...) {
      // A session that is gone has no limit left to lift.
    }
  }
  TIdleLimit(const TIdleLimit&) = delete;
  TIdleLimit& operator=(const TIdleLimit&) = delete;

 private:
  TDbConnection& db_;
};

}  // namespace

double rUpgradeStep::Version() const {
  return version.toDouble();
}

TUpgradeRun::TUpgradeRun(TDbConnection& db, const QString& adminFolder)
    : Steps(UpgradeSteps()), db_(db), schema_(db), adminFolder_(adminFolder) {
  ProgramDocumentsFolder = GeefProgrammaDocumentenMap();
  IniBestandNaam = VersionsIniFile(adminFolder);
}

TUpgradeRun::~TUpgradeRun() = default;

int TUpgradeRun::Run() {
  RunUpgrade();
  if (!PreparationFailed) {
    try {
      UpdatePaymentSystems();
    } catch (...) {
      ReportUnhandledError(ErrorText(std::current_exception()));
    }
  }
  return PreparationFailed || !UpgradeGeslaagd ? kUpgradeFailed : kUpgradeSucceeded;
}

void TUpgradeRun::RunUpgrade() {
  // The steps find the administration's folders through the folder getters.
  TAdminFolderScope folder(adminFolder_);
  BeginBusyCursor();
  std::optional<EOldTableRefused> refusal;
  std::optional<TIdleLimit> limit;
  try {
    limit.emplace(db_);
    Prepare();
  } catch (const EOldTableRefused& refused) {
    // The file is named in a message of its own; nothing else went wrong.
    PreparationFailed = true;
    OldTablesRefused = true;
    PreparationError = QString::fromUtf8(refused.what());
    refusal = refused;
  } catch (...) {
    PreparationFailed = true;
    PreparationError = ErrorText(std::current_exception());
    Busy = IsBusy(std::current_exception());
  }
  if (!PreparationFailed)
    for (const rUpgradeStep& step : Steps)
      RunStep(step);
  VersieBestandBijwerken();
  limit.reset();
  ProcessMessages();
  EndBusyCursor();
  if (refusal)
    ShowMessage(refusal->Message(), refusal->File(), refusal->Detail(), cMsgOldTableRefusedContent);
  else if (PreparationFailed && Busy)
    ShowBusy(PreparationError);
  else if (PreparationFailed)
    ReportUnhandledError(PreparationError);
}

void TUpgradeRun::ShowBusy(const QString& error) {
  ShowMessage(30821, error, QString(), 30822);
}

void TUpgradeRun::ReadVersion() {
  VanVersie = ResolveDataVersion(db_, IniBestandNaam);
  DataVersion = DataVersionText(VanVersie);
}

void TUpgradeRun::RunStepsOnly() {
  TAdminFolderScope folder(adminFolder_);
  ReadVersion();
  TIdleLimit limit(db_);
  for (const rUpgradeStep& step : Steps)
    RunStep(step);
  VersieBestandBijwerken();
}

void TUpgradeRun::VersieBestandBijwerken() {
  if (!laatsteStap_)
    return;
  // The file follows the database; should it fail to, the database still
  // holds the steps, and the next opening rewrites the file from it.
  try {
    WriteDataVersion(IniBestandNaam, *laatsteStap_);
  } catch (const EIniWriteError&) {
  }
  laatsteStap_.reset();
}

void TUpgradeRun::Prepare() {
  ReadVersion();
  BackUpBeforeUpdate();
  schema_.Changes().BasisTabellenAanmaken();
  schema_.Changes().AddMissingIndexesOfLists();
  ConvertParadoxTables(*this);
  RefreshCountryList(db_);
  RefreshLanguageList(db_);
  ShowState(QStringLiteral("Copying standard documents to the administration"));
  ProcessMessages();
  CopyStandardDocuments(ProgramDocumentsFolder, GeefAdminDocumentenMap(false));
  SeedCashDenominations(db_, CurrentLanguageCode());
  // Sales without a date get the day they were made.
  Exec(QStringLiteral("UPDATE Verkoophandelingen SET Datum = %1 WHERE Datum IS NULL")
           .arg(db_.DateOf(QStringLiteral("CreatedOn"))));
}

void TUpgradeRun::UpdatePaymentSystems() {
  brevanto::UpdatePaymentSystems(
      db_, [] { ShowMessageDialog(QString(), 30753, QString(), QString(), kMsgWaarschuwing, 30754); });
}

namespace {
int& BackupsAsked() {
  static int asked = 0;
  return asked;
}
}  // namespace

int UpgradeBackupsAsked() {
  return BackupsAsked();
}

void TUpgradeRun::BackUpBeforeUpdate() {
  ++BackupsAsked();
  // The backup keeps the open administration's database among its own
  // generations. A database brought up to date outside an open
  // administration (the test-administration generator, a fixture) has no
  // administration whose backups it could join.
  if (DataMod_Ord == nullptr || !DataMod_Ord->EDBDatabase.Connected())
    return;
  MaakElevateDBBackup(edbtUpdate);
}

void TUpgradeRun::RunStep(const rUpgradeStep& step) {
  const double version = step.Version();
  NieuweVersie = version;
  if (VanVersie >= NieuweVersie - kVersionEpsilon)
    return;
  afterCommit_.clear();
  onRollback_.clear();
  try {
    if (!step.silent)
      ToonUpdatenNaar(version);
    // A step's changes take effect together: a failed step leaves the
    // database as it was, so a later run repeats it from the start.
    TDbTransaction transaction(db_);
    schema_.stepVersion = version;
    step.body(*this);
    // The database's version moves with the step's changes: a failed step
    // leaves both at the last step that succeeded.
    WriteDatabaseVersion(db_, version);
    transaction.Commit();
    laatsteStap_ = version;
    onRollback_.clear();
    auto work = std::move(afterCommit_);
    afterCommit_.clear();
    for (auto& w : work)
      w();
  } catch (...) {
    afterCommit_.clear();
    for (auto it = onRollback_.rbegin(); it != onRollback_.rend(); ++it)
      (*it)();
    onRollback_.clear();
    const QString error = ErrorText(std::current_exception());
    failureText_ = error;
    if (IsBusy(std::current_exception())) {
      // Not a failed step: the same step runs again at the next opening,
      // also among the oldest ones, whose failure the next step's version
      // would otherwise cover for good.
      Busy = true;
      VanVersie = kSkipEveryStep;
      UpgradeGeslaagd = false;
      ShowBusy(error);
      return;
    }
    if (version <= cLastForgivingStep + kVersionEpsilon) {
      ShowPlainError(QStringLiteral("Error occured while Updating to version ") + step.version);
    } else {
      ToonFoutBijUpdatenNaar(version);
    }
    return;
  }
}

void TUpgradeRun::ToonUpdatenNaar(double version) {
  ShowState(WoordSnelVertalen(QStringLiteral("Aan het bijwerken naar versie")) + QStringLiteral(": ") +
            FloatToStrGeneral(RoundToDecimals(3, version - 2000), UserFormatSettings()));
  ProcessMessages();
}

void TUpgradeRun::ToonFoutBijUpdatenNaar(double version) {
  if (version == -1)
    version = NieuweVersie;
  ShowStepFailure(DataVersionText(version));
  VanVersie = kSkipEveryStep;
  UpgradeGeslaagd = false;
}

void TUpgradeRun::SaveDataVersion() {
  if (!UpgradeGeslaagd)
    return;
  WriteDatabaseVersion(db_, NieuweVersie);
  WriteDataVersionFile();
}

void TUpgradeRun::WriteDataVersionFile() {
  if (UpgradeGeslaagd)
    WriteDataVersion(IniBestandNaam, NieuweVersie);
}

bool TUpgradeRun::NeedsUpgradeTo(double version) {
  NieuweVersie = version;
  if (version <= VanVersie + kVersionEpsilon)
    return false;
  ToonUpdatenNaar(version);
  return true;
}

void TUpgradeRun::ShowState(const QString& text) {
  (void)text;
}

void TUpgradeRun::ShowDetail(const QString& text) {
  (void)text;
}

void TUpgradeRun::ProcessMessages() {
  if (QCoreApplication::instance() != nullptr)
    QCoreApplication::processEvents();
}

void TUpgradeRun::ShowMessage(int message, const QString& fillIn1, const QString& fillIn2, int content) {
  ShowMessageDialog(WoordSnelVertalen(QStringLiteral("Bijwerken gegevens")), message, fillIn1, fillIn2,
                    kMsgWaarschuwing, content);
}

void TUpgradeRun::ShowPlainError(const QString& text) {
  rMessageDialogRequest request;
  request.title = QStringLiteral("Brevanto");
  request.icon = tDialogIcon::diError;
  request.instruction = text;
  request.buttons = {{kDialogButtonClose, QStringLiteral("OK")}};
  Presenter().ShowMessageDialog(request);
}

void TUpgradeRun::ShowStepFailure(const QString& versionText) {
  ShowMessageDialog(WoordSnelVertalen(QStringLiteral("Bijwerken gegevens")), 30960, versionText, failureText_,
                    kMsgWaarschuwing, 30961);
}

void TUpgradeRun::ReportUnhandledError(const QString& text) {
  OnverwerkteFoutTonen(text);
}

void TUpgradeRun::KeepSessionAlive() {
  // Well within the idle limit of the step's session.
  constexpr qint64 kAliveEveryMs = kIdleStepSeconds * 1000 / 6;
  if (alive_.isValid() && alive_.elapsed() < kAliveEveryMs)
    return;
  alive_.start();
  if (db_.InTransaction())
    db_.Execute(QStringLiteral("SELECT 1"));
}

// --- step helpers ----------------------------------------------------------

bool TUpgradeRun::Has(const QString& table, const QString& column) {
  return schema_.FieldExists(table, column);
}

bool TUpgradeRun::AddWhenMissing(const QString& table, const QString& testColumn, const QStringList& definitions) {
  for (const QString& d : definitions)
    schema_.NoteAddable(table, ParseStepDefinition(d).name);
  if (Has(table, testColumn))
    return false;
  for (const QString& d : definitions)
    db_.AddColumn(table, ParseStepDefinition(d));
  return true;
}

void TUpgradeRun::AddEachWhenMissing(const QString& table, const QStringList& definitions) {
  for (const QString& d : definitions) {
    const TDbColumnDef column = ParseStepDefinition(d);
    schema_.NoteAddable(table, column.name);
    if (!Has(table, column.name))
      db_.AddColumn(table, column);
  }
}

tDbFieldType TUpgradeRun::TypeOf(const QString& table, const QString& column) {
  const auto def = db_.ReadTable(table);
  const TDbColumnDef* c = def ? def->Column(column) : nullptr;
  return c ? c->type : ftUnknown;
}

bool TUpgradeRun::WidenWhenShorter(const QString& table, const QString& column, int size) {
  const auto def = db_.ReadTable(table);
  const TDbColumnDef* c = def ? def->Column(column) : nullptr;
  if (!c)
    throw EDatabaseError(dbeNotFound, QStringLiteral("Column %1 of %2 does not exist").arg(column, table));
  if (c->type != ftString)
    return false;
  return schema_.WidenVarchar(table, column, size, false);
}

void TUpgradeRun::AlterColumn(const QString& table, const QString& definition) {
  bool ci = false;
  TDbColumnDef column = ParseStepDefinition(definition, &ci);
  // A text column altered without a collation keeps the one it has.
  if (!ci && IsTextType(column.type)) {
    const auto def = db_.ReadTable(table);
    const TDbColumnDef* current = def ? def->Column(column.name) : nullptr;
    if (current && IsTextType(current->type))
      column.uniCi = current->uniCi;
  }
  const auto current = db_.ReadTable(table);
  const TDbColumnDef* now = current ? current->Column(column.name) : nullptr;
  if (now && now->type == column.type && now->size == column.size && now->uniCi == column.uniCi && !now->notNull &&
      now->defaultKind == column.defaultKind && now->defaultValue == column.defaultValue &&
      now->defaultColumn.compare(column.defaultColumn, Qt::CaseInsensitive) == 0)
    return;  // the column is already so
  db_.AlterColumn(table, column);
}

void TUpgradeRun::CreateIndex(const QString& table, const QString& index, const QStringList& columns,
                              bool ignoreFailure) {
  TDbIndexDef ix;
  ix.name = index;
  for (const QString& c : columns)
    ix.columns << TDbIndexColumn{c, false};
  try {
    db_.CreateIndex(table, ix);
  } catch (...) {
    if (!ignoreFailure || IsBusy(std::current_exception()))
      throw;
  }
}

void TUpgradeRun::ReplaceKey(const QString& table, const QStringList& key) {
  // Dropping and adding the same key leaves the table as it is.
  if (!schema_.HasKey(table, key))
    db_.SetKey(table, key);
}

qint64 TUpgradeRun::Exec(const QString& sql, const QList<TDbValue>& params) {
  return db_.Execute(sql, params).rowsAffected;
}

void TUpgradeRun::SetPaymentParameter(const QString& group, int position, const QString& column, const QString& value) {
  const TDbResult systems = db_.Execute(
      QStringLiteral("SELECT Nummer, Groep FROM Betalingssystemen WHERE Groep = ? ORDER BY Nummer"), {group});
  const QString update = QStringLiteral("UPDATE Betalingssystemenregels SET %1 = ? WHERE Nummer = ? AND Volgorde = ?")
                             .arg(db_.Quote(column));
  for (const TDbRow& row : systems.rows)
    if (row[1].ToText() == group)  // the group compares with regard to case
      db_.Execute(update, {value, row[0], position});
}

}  // namespace brevanto
