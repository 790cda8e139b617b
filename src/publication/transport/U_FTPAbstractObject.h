#pragma once
// The publication's transfer object: one FTP and one SFTP object, each made
// on first use of its kind, and every call forwarded to the kind of the last
// connect. Calls before any connect of that kind do nothing (false).

#include "publication/transport/U_FTPObject.h"
#include "publication/transport/U_SecureFTPObject.h"

#include <memory>

namespace brevanto {

class TFTPAbstractObject {
 public:
  TFTPAbstractObject();
  ~TFTPAbstractObject();

  tbrTypeFTPVerbinding pTypeFTPVerbinding = tftpvFTP;
  std::unique_ptr<TFTPObject> pFTPObject;
  std::unique_ptr<TSecureFTPObject> pSecureFTPObject;

  bool BR_FTP_SetFTPConnection(const QString& FTPDoelMap, const QString& SubMap, const QString& GeselecteerdeMultishop,
                               TFTPActieLijst* ListBox_FTP, const QString& TheHost, const QString& TheUsername,
                               const QString& ThePassword, const QString& cPrivateKey, int ThePort, bool ThePassive,
                               tbrTypeFTPVerbinding locTypeFTPVerbding, tbrSecureAuthentication SecureAuthentication,
                               tbrCHMODToReachFolder SetCHMODOnUploadDir);
  bool BR_FTP_UploadFile(const QString& DeLocalFile, const QString& DeRemoteDirectory, const QString& DeRemoteFile,
                         TFTPActieLijst* ListBox_FTP, bool VerwijderBronBestandNaUpload, bool& DeStop,
                         bool ForceASCIIToUnix);
  void BR_FTP_ZetRechtenBestand(const QString& DeRemoteDirectory, const QString& DeRemoteFile, const QString& DeRechten,
                                TFTPActieLijst* ListBox_FTP, bool isDirectory);
  void BR_FTP_MakeDirectory(const QString& TheDir, const QString& TheDirs, TFTPActieLijst* ListBox_FTP);
  bool BR_FTP_ChangeDirectory(const QString& DeDir, TFTPActieLijst* ListBox_FTP);
  void BR_FTP_RenameFile(const QString& DeDirectory, const QString& OldFileName, const QString& NewFileName,
                         TFTPActieLijst* ListBox_FTP);
  void BR_FTP_FTPActieMelding(const QString& Melding, TFTPActieLijst* ListBox_FTP);
  bool BR_FTP_VerbindingActief() const;
  void BR_FTP_CloseFTPConnection(bool DelObj);
};

// A folder and a name joined by "/" (none added after an empty folder or one
// that ends in "/").
QString FTPPadVan(const QString& map, const QString& naam);

}  // namespace brevanto
