/*
 * Drives an upgrade run from a modal dialog and gives its outcome as the modal result. With a
 * database, OldDatabases decides whether a run is due and leaves the starting version in
 * VanVersie, which RunUpgrade hands to a TUpgradeRun. Showing the dialog starts a timer whose tick
 * runs the steps and then the payment systems, while the run writes its progress straight into the
 * labels. The flags order the ending: running_ holds back a close during the run, and
 * closeRequested_ and closing_ tell an end asked for by the program from one tried by the user.
 */
#include "schema/D_UpgradingDialoog.h"

#include "foundation/U_FormRunner.h"
#include "foundation/U_FormatSettings.h"
#include "foundation/U_Internationaliseer.h"
#include "foundation/U_MessageDialog.h"
#include "foundation/U_NumbersAndDates.h"
#include "platform/ui/U_ActivityIndicator.h"
#include "schema/U_DataMigrations.h"
#include "schema/U_DataVersion.h"
#include "schema/U_OldTableConversion.h"
#include "schema/U_UpgradeRun.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QVBoxLayout>

namespace brevanto {

TUpgradingDialoog* UpgradingDialoog = nullptr;

TUpgradingDialoog::TUpgradingDialoog(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
  setObjectName(QStringLiteral("UpgradingDialoog"));
  setWindowTitle(QStringLiteral("Bijwerken gegevens"));
  setModal(true);

  lblDescription = new QLabel(QStringLiteral("Uw gegevens worden bijgewerkt, dit omdat u een nieuwe versie van het "
                                             "programma heeft of omdat u een nieuwe administratie aangemaakt heeft."),
                              this);
  lblDescription->setObjectName(QStringLiteral("lblDescription"));
  lblDescription->setWordWrap(true);
  Label1 = new QLabel(QStringLiteral("Het bijwerken kan enige tijd in beslag nemen, dit is afhankelijk van de grootte "
                                     "van uw administratie en de configuratie van uw computer. Bij grotere "
                                     "administraties kan dit tientallen minuten duren."),
                      this);
  Label1->setObjectName(QStringLiteral("Label1"));
  Label1->setWordWrap(true);
  Label_State = new QLabel(QStringLiteral("Gegevens dienen bijgewerkt te worden..."), this);
  Label_State->setObjectName(QStringLiteral("Label_State"));
  Label_State->setAlignment(Qt::AlignCenter);
  Label2 = new QLabel(this);
  Label2->setObjectName(QStringLiteral("Label2"));
  Label2->setAlignment(Qt::AlignCenter);
  ActivityIndicator = new TActivityIndicator(this);
  ActivityIndicator->setObjectName(QStringLiteral("ActivityIndicator"));
  ActivityIndicator->SetDotColor(QColor(0x80, 0x80, 0x80));
  ActivityIndicator->SetCycleMs(6000);
  ActivityIndicator->SetAnimate(true);
  Timer1 = new QTimer(this);
  Timer1->setObjectName(QStringLiteral("Timer1"));
  Timer1->setInterval(1000);
  Timer1->setSingleShot(false);
  connect(Timer1, &QTimer::timeout, this, &TUpgradingDialoog::Timer1Timer);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(lblDescription);
  layout->addWidget(Label1);
  layout->addStretch(1);
  layout->addWidget(Label_State);
  layout->addWidget(Label2);
  layout->addWidget(ActivityIndicator);
  resize(480, 220);

  // FormCreate
  ClosingForm = false;
  // RunUpgrade combines this with the result of the run by "and", so it can only go from true to
  // false; a failure is not undone by a later run.
  UpgradeGeslaagd = true;
  ActivityIndicator->setVisible(true);
}

// The global is cleared only when it points at this very object, since the class is also used
// without being shown and such an object must not wipe the pointer to another dialog.
TUpgradingDialoog::~TUpgradingDialoog() {
  if (UpgradingDialoog == this)
    UpgradingDialoog = nullptr;
}

void TUpgradingDialoog::SetAdminFolder(const QString& folder) {
  adminFolder_ = folder;
}

// --- the version ---------------------------------------------------------------

bool TUpgradingDialoog::OldDatabases() {
  VersionUnknown = false;
  // Without a connection only the text of the version file can be judged. VanVersie is set only on
  // the path with a database.
  if (Database() == nullptr) {
    DataVersion = ReadDataVersionText(VersionsIniFile(adminFolder_));
    return IsOldDataVersion(DataVersionFromText(DataVersion)) || OldTableFilesWait(adminFolder_);
  }
  try {
    VanVersie = ResolveDataVersion(*Database(), VersionsIniFile(adminFolder_));
  } catch (const EDataVersionUnknown& e) {
    // The false returned here does not mean that the data is up to date; a caller has to look at
    // VersionUnknown as well.
    VersionUnknown = true;
    ShowMessageDialog(WoordSnelVertalen(QStringLiteral("Bijwerken gegevens")), 31310, e.IniFile(), QString(),
                      kMsgWaarschuwing, 31311);
    return false;
  }
  DataVersion = DataVersionText(VanVersie);
  // Old table files that wait are converted by a run whatever the version.
  return IsOldDataVersion(VanVersie) || OldTableFilesWait(adminFolder_);
}

// --- schema operations ------------------------------------------------------------

void TUpgradingDialoog::CheckBasicsForLogin() {
  // The qualified name reaches the free function; unqualified, the lookup would stop at this
  // method, which takes no argument. The dialog passes itself as the TSchemaChanges to work on.
  brevanto::CheckBasicsForLogin(*this);
}

// --- the run ------------------------------------------------------------------

namespace {

// The run as the dialog shows it: the progress in its two lines.
class TDialogRun : public TUpgradeRun {
 public:
  TDialogRun(TUpgradingDialoog& dialog, TDbConnection& db) : TUpgradeRun(db, dialog.AdminFolder()), dialog_(dialog) {}

  // The steps run inside a timer slot, so waiting events are handled here to let the new text
  // appear. Those events can call back into the dialog, which running_ guards against.
  void ShowDetail(const QString& text) override {
    dialog_.Label2->setText(text);
    ProcessMessages();
  }

 protected:
  void ShowState(const QString& text) override {
    dialog_.Label_State->setText(text);
    ProcessMessages();
  }

 private:
  // The dialog owns the run through run_, so this reference stays valid for as long as the run
  // exists.
  TUpgradingDialoog& dialog_;
};

}  // namespace

void TUpgradingDialoog::RunUpgrade() {
  TDbConnection* db = nullptr;
  try {
    db = &Db();
  } catch (...) {
    UpgradeGeslaagd = false;  // no database to bring up to date: the opening fails
    throw;
  }
  run_ = std::make_unique<TDialogRun>(*this, *db);
  // The starting version goes in before the run and is read back after it, because the run may
  // change it, as it does after a failed step.
  run_->VanVersie = VanVersie;
  run_->RunUpgrade();
  VanVersie = run_->VanVersie;
  NieuweVersie = run_->NieuweVersie;
  DataVersion = run_->DataVersion;
  // A run that ended before the steps is no success: the opening fails and
  // the next one tries again.
  UpgradeGeslaagd = UpgradeGeslaagd && run_->UpgradeGeslaagd && !run_->PreparationFailed;
}

void TUpgradingDialoog::UpdatePaymentSystems() {
  // Whether the steps succeeded or not; not after a failed preparation.
  if (run_ && !run_->PreparationFailed)
    run_->UpdatePaymentSystems();
}

// Centres the dialog by subtracting half its size from the middle of the free screen area: for an
// area of 1920 by 1040 at 0,0 and a dialog of 480 by 220 that is 959-239 and 519-109, so 720,410.
void TUpgradingDialoog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (const QScreen* screen = QGuiApplication::primaryScreen())
    move(screen->availableGeometry().center() - rect().center());
  // FormShow: the run starts about a second after the dialog is on screen.
  Timer1->start();
}

void TUpgradingDialoog::Timer1Timer() {
  if (ClosingForm || running_)
    return;
  // The timer repeats, so it is stopped before the run; the events handled during the progress
  // updates would otherwise bring further ticks.
  Timer1->stop();
  CountPrescribedWait(Timer1->interval());
  running_ = true;
  // Errors are shown here and go no further, since Qt does not support exceptions that leave a
  // slot. One thrown by RunUpgrade also skips the payment systems.
  try {
    RunUpgrade();
    UpdatePaymentSystems();
  } catch (const EDatabaseError& e) {
    OnverwerkteFoutTonen(e.Message());
  } catch (const std::exception& e) {
    OnverwerkteFoutTonen(QString::fromUtf8(e.what()));
  }
  // Has to be cleared before Sluiten, which would otherwise only note the request and leave the
  // dialog open.
  running_ = false;
  Sluiten();
}

void TUpgradingDialoog::Sluiten() {
  closeRequested_ = true;
  if (running_)
    return;
  FormClose();
  closing_ = true;
  // QDialog sees 1 as Accepted and 0 as Rejected, so the failure value 2 emits finished without
  // accepted or rejected.
  done(UpgradeGeslaagd ? mrGeslaagd : mrMislukt);
  closing_ = false;
}

// Sets ClosingForm first, so that a tick that still arrives does not start a run.
void TUpgradingDialoog::FormClose() {
  ClosingForm = true;
  Timer1->stop();
  setResult(UpgradeGeslaagd ? mrGeslaagd : mrMislukt);
}

void TUpgradingDialoog::reject() {
  // No way out for the user while the upgrade runs (Escape lands here).
  if (closing_)
    QDialog::reject();
}

// The window system can send a close event even without a close box, for instance by Alt+F4; it is
// ignored until Sluiten has been called.
void TUpgradingDialoog::closeEvent(QCloseEvent* event) {
  if (!closing_ && !closeRequested_) {
    event->ignore();
    return;
  }
  QDialog::closeEvent(event);
}

}  // namespace brevanto
