#pragma once
// "FTP-opdracht uitvoeren": the small window with the progress list of a
// transfer, and at the same time the program's one interface for moving
// files to and from a shop's server. A caller creates it through the form
// runner into FTPDialoog, shows it without waiting, connects with a profile,
// works through the methods below and frees it. The same calls serve FTP
// (in the server's current folder, which OpenDirectory changes) and SFTP
// (on the folder and name joined by "/"). It also works unshown.

#include "publication/transport/U_FTPActieLijst.h"
#include "publication/transport/U_FTPInstellingen.h"

#include <QDialog>
#include <QStringList>

#include <memory>

class QLabel;
class QListWidget;
class QPushButton;

namespace brevanto {

class TActivityIndicator;
class TFTPObject;
class TSecureFTPObject;

// The window's list widget as a progress list.
class TFTPLijstWidget : public TFTPActieLijst {
 public:
  explicit TFTPLijstWidget(QListWidget* lijst) : lijst_(lijst) {}
  void RegelToevoegen(const QString& regel) override;

 private:
  QListWidget* lijst_;
};

class TFTPDialoog : public QDialog {
  Q_OBJECT

 public:
  explicit TFTPDialoog(QWidget* owner = nullptr);
  ~TFTPDialoog() override;

  // Raised by the cancel button, a failed FTP UploadBestand or the caller;
  // nothing lowers it again.
  bool Stop = false;
  // No user at the screen (automatic tasks): an SFTP host key seen for the
  // first time is refused instead of asked about.
  bool ZonderGebruiker = false;

  bool LegVerbinding(const rConnectionSettings& ConnectionSettings);
  void SluitVerbinding();
  void UploadBestand(const QString& cBronBestandsNaam, const QString& cServerBestandsDirectory,
                     const QString& cServerBestandsNaam, bool VerwijderBronBestandNaUpload, bool ForceASCIIToUnix);
  bool Upload(const QString& aLocalFile, const QString& aDirectory, const QString& aRemoteFile,
              bool AVerwijderBronBestandNaUpload, bool FTPForceASCIIFilesToUnix);
  void MaakMap(const QString& ServerMap, const QString& SecureServerMap);
  void ZetTransferType(tbrFTPDataTransferType DeType);
  // A new list of the file names (the caller owns it). The SFTP listing of a
  // folder that cannot be opened throws EFTPFout.
  QStringList GeefLijstBestanden(const QString& aDirectory, const QString& aSpecifier);
  void VulLijstBestanden(const QString& aDirectory, const QString& aSpecifier, QStringList& vLijstBestanden);
  bool OpenDirectory(const QString& DeDirectory, const QString& DeSecureDirectory,
                     tbrCHMODToReachFolder CHMODToReachFolder);
  bool Download(const QString& aDirectory, const QString& aSourceFile, const QString& ADestFile);
  void Delete(const QString& aDirectory, const QString& aFilename);

  // The window's parts and fields.
  TActivityIndicator* ActivityIndicator = nullptr;
  QLabel* Label_Status = nullptr;
  QListWidget* ListBox_FTPActie = nullptr;
  QPushButton* Button_Close = nullptr;
  tbrTypeFTPVerbinding localTypeVerbinding = tftpvFTP;
  TFTPObject* locFTPObject() const { return ftp_.get(); }
  TSecureFTPObject* locSecureFTPObject() const { return sftp_.get(); }
  TFTPActieLijst& Lijst() { return lijst_; }

  void Button_CloseClick();

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void reject() override;

 private:
  void FormCreate();
  void FormActivate();
  void FormClose();
  void StopZetten();
  bool Verbinden(const rConnectionSettings& s);
  bool Sftp() const { return localTypeVerbinding == tftpvSecureFTP; }

  std::unique_ptr<TFTPObject> ftp_;
  std::unique_ptr<TSecureFTPObject> sftp_;
  TFTPLijstWidget lijst_;
  bool eersteKeer_ = true;
  int bezig_ = 0;
  bool sluitenNaAfloop_ = false;
  friend struct rFTPBezig;
};

extern TFTPDialoog* FTPDialoog;

// Makes the window through the form runner into FTPDialoog (hidden), and
// frees it again.
TFTPDialoog* FTPDialoogMaken();
void FTPDialoogVrijgeven();

}  // namespace brevanto
