#pragma once
// SFTP transfers to a shop's web server, on libssh2: one SSH session and one
// SFTP channel per connection, blocking, with a 60-second time-out on every
// wait. Remote paths are relative to the folder the login starts in.
//
// Host keys are checked against an OpenSSH known-hosts file
// "sftp_known_hosts" in the administration folder, keyed by host (and port
// when it is not 22), shared by the workstations under a lock. A key seen
// for the first time is shown to the user for confirmation (never stored
// silently, and refused when no user is there); a key that differs from the
// one remembered is refused.

#include "publication/transport/U_FTPActieLijst.h"
#include "publication/transport/U_FTPInstellingen.h"

#include <QString>
#include <QStringList>

typedef struct _LIBSSH2_SESSION LIBSSH2_SESSION;
typedef struct _LIBSSH2_SFTP LIBSSH2_SFTP;

namespace brevanto {

class TSecureFTPObject {
 public:
  TSecureFTPObject();
  ~TSecureFTPObject();
  TSecureFTPObject(const TSecureFTPObject&) = delete;
  TSecureFTPObject& operator=(const TSecureFTPObject&) = delete;

  QString GlobalUploadDir;
  QStringList globDirectoryList;
  TFTPActieLijst* GlobalListBox = nullptr;
  QString previousBericht;
  bool ActionSuccesfull = true;
  int currentTransferType = 0;
  bool BR_FTP_Stop = false;
  // No user at the screen (automatic tasks): a first-seen host key is then
  // refused and reported instead of asked about.
  bool ZonderGebruiker = false;

  void BR_FTP_CreateFTPObject();
  bool BR_FTP_SetFTPConnection(const QString& FTPDoelMap, const QString& SubMap, const QString& GeselecteerdeMultishop,
                               TFTPActieLijst* ListBox_FTP, const QString& TheHost, const QString& TheUsername,
                               const QString& ThePassword, const QString& cPrivateKey, int ThePort,
                               tbrSecureAuthentication SecureAuthentication, tbrCHMODToReachFolder SetCHMODOnUploadDir);
  void BR_FTP_CloseFTPConnection(bool DelObj);
  void BR_FTP_FTPActieMelding(const QString& Melding, TFTPActieLijst* ListBox_FTP);
  bool BR_FTP_UploadFileWithPath(const QString& DeLocalFile, const QString& DeRemoteFile, TFTPActieLijst* ListBox_FTP,
                                 bool VerwijderBronBestandNaUpload, bool DeStop, bool ForceASCIIToUnix);
  void BR_FTP_ZetRechtenBestand(const QString& DeRemoteFile, const QString& DeRechten, TFTPActieLijst* ListBox_FTP);
  void BR_FTP_MakeDirectory(const QString& TheDir, TFTPActieLijst* ListBox_FTP, tbrCHMODToReachFolder SetCHMODOnDir);
  void BR_FTP_ZetTransferType(tbrFTPDataTransferType DeType, TFTPActieLijst* ListBox_FTP);
  // Throws EFTPFout when the folder cannot be opened or read.
  QStringList BR_FTP_GetList(const QString& cDirectory, const QString& cSpecifier, TFTPActieLijst* ListBox_FTP);
  bool BR_FTP_DownloadWithPath(const QString& aSourceFile, const QString& aDestFile, TFTPActieLijst* ListBox_FTP);
  bool BR_FTP_DeleteFileWithPath(const QString& aFile, TFTPActieLijst* ListBox_FTP);
  void BR_FTP_RenameFileWithPath(const QString& cOldFileName, const QString& cNewFileName, TFTPActieLijst* ListBox_FTP);
  bool BR_FTP_VerbindingActief() const;

  // The path rule every remote path passes: the upload folder in front when
  // it does not begin with it, "\" as "/", one leading and one trailing "/"
  // removed. trimFirst: also one leading and trailing "/" off the path given.
  QString Pad(const QString& pad, bool trimFirst = false) const;

  // The client's success and error events.
  void SuccesGebeurtenis(int operatie, const QString& bestand, const QString& bericht);
  void FoutGebeurtenis(int operatie, const QString& bestand, int code, const QString& bericht);
  // The name of an operation code (0 to 22), else "Unknown".
  static QString OperatieNaam(int operatie);

  // The cipher and MAC the connection negotiated (client to server).
  QString Cipher() const;
  QString Mac() const;

 private:
  bool Verbinden(const QString& host, int port, const QString& user, const QString& password, const QString& privateKey,
                 tbrSecureAuthentication authentication, TFTPActieLijst* lijst);
  bool HostKeyGoed(const QString& host, int port, TFTPActieLijst* lijst);
  void Fout(int operatie, const QString& bestand);
  void Loskoppelen();

  int sock_ = -1;
  LIBSSH2_SESSION* session_ = nullptr;
  LIBSSH2_SFTP* sftp_ = nullptr;
  bool aangemaakt_ = false;
};

// The operation codes of the events.
enum tSftpOperatie : int {
  soOpeningFile = 0,
  soOpeningDir = 1,
  soClosingHandle = 2,
  soReadingFile = 3,
  soReadingDir = 4,
  soWritingFile = 5,
  soRemovingFile = 6,
  soRenamingFile = 7,
  soMakingDirectory = 8,
  soRemovingDirectory = 9,
  soRetrievingFileAttrs = 10,
  soSettingFileAttrs = 11
};

// The fingerprint of a public key blob in OpenSSH's form ("SHA256:" and
// the unpadded base64 of its SHA-256).
QString SshVingerafdruk(const QByteArray& blob);

// The known-hosts file of the open administration.
QString SftpKnownHostsBestand();

}  // namespace brevanto
