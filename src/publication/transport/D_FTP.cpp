/*
 * Puts FTP and SFTP behind one set of calls, in a window that lists what happens. LegVerbinding
 * comes first: it makes the transport object for the kind of connection, and the calls after it go
 * to the object that Sftp() selects. The transports write their lines through lijst_ and are
 * stopped by their BR_FTP_Stop flags, which the cancel button sets. Because events are handled
 * during a transfer, the operations hold an rFTPBezig, and a close in between is put off until the
 * last of them has ended.
 */
#include "publication/transport/D_FTP.h"

#include "foundation/U_FormRunner.h"
#include "foundation/U_Internationaliseer.h"
#include "foundation/U_MessageDialog.h"
#include "platform/ui/U_ActivityIndicator.h"
#include "publication/transport/U_FTPAbstractObject.h"
#include "publication/transport/U_FTPObject.h"
#include "publication/transport/U_SecureFTPObject.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include <cmath>

namespace brevanto {

TFTPDialoog* FTPDialoog = nullptr;

void TFTPLijstWidget::RegelToevoegen(const QString& regel) {
  if (!lijst_)
    return;
  lijst_->addItem(regel);
  lijst_->setCurrentRow(lijst_->count() - 1);
  lijst_->scrollToBottom();
}

// Counts the facade's running operations, so that a close that comes in
// through the events they pump waits until they have ended.
struct rFTPBezig {
  explicit rFTPBezig(TFTPDialoog& d) : d_(d) { ++d_.bezig_; }
  ~rFTPBezig() {
    // Operations may nest; only the outermost brings the count to 0. Running in the destructor,
    // this also happens when an operation throws.
    if (--d_.bezig_ == 0 && d_.sluitenNaAfloop_) {
      d_.sluitenNaAfloop_ = false;
      d_.FormClose();
    }
  }
  TFTPDialoog& d_;
};

TFTPDialoog::TFTPDialoog(QWidget* owner) : QDialog(owner), lijst_(nullptr) {
  setObjectName(QStringLiteral("FTPDialoog"));
  setWindowTitle(QStringLiteral("FTP-opdracht uitvoeren"));
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::CustomizeWindowHint | Qt::WindowCloseButtonHint);
  setFixedSize(387, 211);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(8, 8, 8, 8);
  layout->setSpacing(4);
  ActivityIndicator = new TActivityIndicator(this);
  ActivityIndicator->setObjectName(QStringLiteral("ActivityIndicator"));
  ActivityIndicator->SetCycleMs(6000);
  ActivityIndicator->setFixedHeight(16);
  layout->addWidget(ActivityIndicator);
  Label_Status = new QLabel(QStringLiteral("Status:"), this);
  layout->addWidget(Label_Status);
  ListBox_FTPActie = new QListWidget(this);
  ListBox_FTPActie->setObjectName(QStringLiteral("ListBox_FTPActie"));
  // One line a row: adding the 4,000th line costs what the first did.
  ListBox_FTPActie->setUniformItemSizes(true);
  layout->addWidget(ListBox_FTPActie, 1);
  auto* knoppen = new QHBoxLayout;
  knoppen->addStretch(1);
  Button_Close = new QPushButton(QStringLiteral("A&nnuleren"), this);
  Button_Close->setObjectName(QStringLiteral("Button_Close"));
  // The cancel button, never the default one: Enter does nothing here.
  Button_Close->setAutoDefault(false);
  Button_Close->setDefault(false);
  knoppen->addWidget(Button_Close);
  layout->addLayout(knoppen);
  // Only now does the list box exist. The transports get the address of lijst_, so it must live as
  // long as they use it.
  lijst_ = TFTPLijstWidget(ListBox_FTPActie);
  connect(Button_Close, &QPushButton::clicked, this, [this] { Button_CloseClick(); });
  setFocusProxy(ListBox_FTPActie);
  if (QScreen* scherm = QGuiApplication::primaryScreen()) {
    const QRect vrij = scherm->availableGeometry();
    move(vrij.center() - QPoint(width() / 2, height() / 2));
  }
  ActivityIndicator->SetAnimate(true);
  FormCreate();
}

// An exception that left a destructor would end the program, so each close has its own catch-all;
// a failure of the first does not keep the second from closing.
TFTPDialoog::~TFTPDialoog() {
  // Each object that exists is closed and freed; failures are ignored.
  try {
    if (ftp_)
      ftp_->BR_FTP_CloseFTPConnection(true);
  } catch (...) {
  }
  try {
    if (sftp_)
      sftp_->BR_FTP_CloseFTPConnection(true);
  } catch (...) {
  }
  ftp_.reset();
  sftp_.reset();
}

void TFTPDialoog::FormCreate() {
  Stop = false;
}

void TFTPDialoog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  ListBox_FTPActie->setFocus();
  FormActivate();
}

void TFTPDialoog::FormActivate() {
  // Below the window the caller shows, once: moving it at every activation
  // would walk it off the screen.
  if (!eersteKeer_)
    return;
  eersteKeer_ = false;
  // A window 211 high goes down 158 pixels (158.25 rounded).
  move(x(), y() + static_cast<int>(std::lround(height() * 0.75)));
}

// Both objects can exist, when the window has connected with each kind in turn, so both are told.
// The flags only ask: a running transfer ends when it sees them.
void TFTPDialoog::StopZetten() {
  Stop = true;
  if (ftp_)
    ftp_->BR_FTP_Stop = true;
  if (sftp_)
    sftp_->BR_FTP_Stop = true;
}

void TFTPDialoog::Button_CloseClick() {
  StopZetten();
  close();
}

// Esc, the close button and close() all end here (QDialog's close asks
// reject while the window is shown).
void TFTPDialoog::reject() {
  // The flags go before FormClose: during a transfer FormClose only postpones the close, and the
  // transfer has to see the flags to end.
  StopZetten();
  FormClose();
  QDialog::reject();
}

void TFTPDialoog::closeEvent(QCloseEvent* event) {
  // A shown window gets its FormClose through reject(); for a hidden one QDialog skips reject, so
  // it is called here.
  if (!isVisible())
    FormClose();
  QDialog::closeEvent(event);
}

void TFTPDialoog::FormClose() {
  if (bezig_ > 0) {
    // Inside a transfer: it sees the stop flags and ends; the connection is
    // closed right after.
    sluitenNaAfloop_ = true;
    return;
  }
  // The objects are closed but kept, so a later LegVerbinding connects with the same ones.
  if (ftp_)
    ftp_->BR_FTP_CloseFTPConnection(false);
  if (sftp_)
    sftp_->BR_FTP_CloseFTPConnection(false);
}

// The object for the kind in use must exist; LegVerbinding makes it first. A failed attempt shows
// there as an exception.
bool TFTPDialoog::Verbinden(const rConnectionSettings& s) {
  if (Sftp())
    return sftp_->BR_FTP_SetFTPConnection({}, {}, {}, &lijst_, s.Host, s.UserName, s.Password, s.PrivateKey, s.Port,
                                          s.Authentication, s.CHMODToReachFolder);
  return ftp_->BR_FTP_SetFTPConnection({}, {}, {}, &lijst_, s.Host, s.UserName, s.Password, s.Port, s.Passive,
                                       s.CHMODToReachFolder);
}

bool TFTPDialoog::LegVerbinding(const rConnectionSettings& ConnectionSettings) {
  rFTPBezig bezig(*this);
  localTypeVerbinding = ConnectionSettings.TypeVerbinding;
  if (Sftp() && !sftp_) {
    sftp_ = std::make_unique<TSecureFTPObject>();
    sftp_->BR_FTP_CreateFTPObject();
  } else if (!Sftp() && !ftp_) {
    ftp_ = std::make_unique<TFTPObject>();
    ftp_->BR_FTP_CreateFTPObject();
  }
  // Handed over at each connect, so a change since the last one counts.
  if (sftp_)
    sftp_->ZonderGebruiker = ZonderGebruiker;
  bool gelukt = false;
  // Up to three attempts: at once, after 1500 ms and after another 7000 ms, so 8.5 s of pauses
  // before it gives up. An exception not derived from std::exception is not caught here and ends
  // the attempts.
  for (int poging = 0; poging < 3 && !gelukt; ++poging) {
    if (poging > 0)
      FTPPauze(poging == 1 ? 1500 : 7000);
    try {
      Verbinden(ConnectionSettings);
      gelukt = true;
    } catch (const std::exception&) {
      // Repeated after 1.5 s and after 7 s.
    }
  }
  // A stop counts as failure even when the connection was made.
  const bool stop = Sftp() ? sftp_->BR_FTP_Stop : ftp_->BR_FTP_Stop;
  if (!gelukt || stop) {
    ShowMessageDialog(windowTitle(), 30757, QString(), QString(), kMsgWaarschuwing, 30758);
    return false;
  }
  return true;
}

void TFTPDialoog::SluitVerbinding() {
  if (Sftp()) {
    if (sftp_)
      sftp_->BR_FTP_CloseFTPConnection(false);
  } else if (ftp_) {
    ftp_->BR_FTP_CloseFTPConnection(false);
  }
}

bool TFTPDialoog::Upload(const QString& aLocalFile, const QString& aDirectory, const QString& aRemoteFile,
                         bool AVerwijderBronBestandNaUpload, bool FTPForceASCIIFilesToUnix) {
  rFTPBezig bezig(*this);
  // Tested before the name becomes part of a path or goes to either transport; a refusal shows as
  // a line in the list.
  if (!FTPBestandsnaamGeldig(aRemoteFile)) {
    FTPActieRegelToevoegen(&lijst_, FTPNaamGeweigerdRegel(aRemoteFile));
    return false;
  }
  // SFTP gets the full path. FTP gets the bare name and works in the server's current folder, so
  // OpenDirectory has to come first and aDirectory is not used.
  if (Sftp())
    return sftp_ && sftp_->BR_FTP_UploadFileWithPath(aLocalFile, FTPPadVan(aDirectory, aRemoteFile), &lijst_,
                                                     AVerwijderBronBestandNaUpload, false, FTPForceASCIIFilesToUnix);
  bool deStop = false;
  return ftp_ && ftp_->BR_FTP_UploadFile(aLocalFile, aRemoteFile, &lijst_, AVerwijderBronBestandNaUpload, deStop,
                                         FTPForceASCIIFilesToUnix);
}

void TFTPDialoog::UploadBestand(const QString& cBronBestandsNaam, const QString& cServerBestandsDirectory,
                                const QString& cServerBestandsNaam, bool VerwijderBronBestandNaUpload,
                                bool ForceASCIIToUnix) {
  const bool gelukt = Upload(cBronBestandsNaam, cServerBestandsDirectory, cServerBestandsNaam,
                             VerwijderBronBestandNaUpload, ForceASCIIToUnix);
  // A failed FTP upload sets Stop for the caller to see; a failed SFTP upload leaves it as it was.
  if (!gelukt && !Sftp())
    Stop = true;
}

void TFTPDialoog::MaakMap(const QString& ServerMap, const QString& SecureServerMap) {
  rFTPBezig bezig(*this);
  if (Sftp()) {
    if (sftp_)
      sftp_->BR_FTP_MakeDirectory(SecureServerMap, &lijst_, ctrfNone);
  } else if (ftp_) {
    ftp_->BR_FTP_MakeDirectory(ServerMap, &lijst_);
  }
}

void TFTPDialoog::ZetTransferType(tbrFTPDataTransferType DeType) {
  if (Sftp()) {
    if (sftp_)
      sftp_->BR_FTP_ZetTransferType(DeType, &lijst_);
  } else if (ftp_) {
    ftp_->BR_FTP_ZetTransferType(DeType, &lijst_);
  }
}

QStringList TFTPDialoog::GeefLijstBestanden(const QString& aDirectory, const QString& aSpecifier) {
  rFTPBezig bezig(*this);
  if (Sftp()) {
    // Without a connection object SFTP throws, while FTP gives an empty list.
    if (!sftp_)
      throw EFTPFout("No SFTP connection");
    return sftp_->BR_FTP_GetList(aDirectory, aSpecifier, &lijst_);
  }
  return ftp_ ? ftp_->BR_FTP_GetList(aSpecifier, &lijst_) : QStringList();
}

void TFTPDialoog::VulLijstBestanden(const QString& aDirectory, const QString& aSpecifier,
                                    QStringList& vLijstBestanden) {
  // Appends; names already in the list stay.
  vLijstBestanden << GeefLijstBestanden(aDirectory, aSpecifier);
}

bool TFTPDialoog::OpenDirectory(const QString& DeDirectory, const QString& DeSecureDirectory,
                                tbrCHMODToReachFolder CHMODToReachFolder) {
  rFTPBezig bezig(*this);
  // SFTP changes no current folder here: the folder is made and the answer is true, since the file
  // calls carry their full path.
  if (Sftp()) {
    if (sftp_)
      sftp_->BR_FTP_MakeDirectory(DeSecureDirectory, &lijst_, CHMODToReachFolder);
    return true;
  }
  return ftp_ && ftp_->BR_FTP_ChangeDirectory(DeDirectory, &lijst_);
}

bool TFTPDialoog::Download(const QString& aDirectory, const QString& aSourceFile, const QString& ADestFile) {
  rFTPBezig bezig(*this);
  if (!FTPBestandsnaamGeldig(aSourceFile)) {
    FTPActieRegelToevoegen(&lijst_, FTPNaamGeweigerdRegel(aSourceFile));
    return false;
  }
  if (Sftp())
    return sftp_ && sftp_->BR_FTP_DownloadWithPath(FTPPadVan(aDirectory, aSourceFile), ADestFile, &lijst_);
  return ftp_ && ftp_->BR_FTP_Download(aSourceFile, ADestFile, &lijst_);
}

void TFTPDialoog::Delete(const QString& aDirectory, const QString& aFilename) {
  rFTPBezig bezig(*this);
  if (!FTPBestandsnaamGeldig(aFilename)) {
    FTPActieRegelToevoegen(&lijst_, FTPNaamGeweigerdRegel(aFilename));
    return;
  }
  if (Sftp()) {
    if (sftp_)
      sftp_->BR_FTP_DeleteFileWithPath(FTPPadVan(aDirectory, aFilename), &lijst_);
  } else if (ftp_) {
    ftp_->BR_FTP_DeleteFile(aFilename, &lijst_);
  }
}

TFTPDialoog* FTPDialoogMaken() {
  // Not freed after use and not owned by the application: it lives until FTPDialoogVrijgeven.
  CreateDialogForm(FTPDialoog, /*freeAfter=*/false, /*ownedByApplication=*/false);
  return FTPDialoog;
}

void FTPDialoogVrijgeven() {
  // The destructor closes the connections that are left. Deleting nullptr does nothing, so a
  // second call has no effect.
  delete FTPDialoog;
  FTPDialoog = nullptr;
}

}  // namespace brevanto
