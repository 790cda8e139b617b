/*
 * Gives callers one set of calls for both kinds of connection and passes each on to the FTP or the
 * SFTP object, as pTypeFTPVerbinding says. BR_FTP_SetFTPConnection has to come first, since it
 * sets that type and makes the object; until then the other calls do nothing or return false. The
 * SFTP object gets full paths, while the FTP object gets bare names that count from the server's
 * current folder, so with FTP the folder must be changed beforehand.
 */
#include "publication/transport/U_FTPAbstractObject.h"

namespace brevanto {

// "/www" and "a.html" give "/www/a.html", and "/www/" gives the same without a double slash. An
// empty folder gives the bare name, not "/a.html", which would point to the root.
QString FTPPadVan(const QString& map, const QString& naam) {
  if (map.isEmpty() || map.endsWith(u'/'))
    return map + naam;
  return map + u'/' + naam;
}

TFTPAbstractObject::TFTPAbstractObject() = default;
TFTPAbstractObject::~TFTPAbstractObject() = default;

bool TFTPAbstractObject::BR_FTP_SetFTPConnection(const QString& FTPDoelMap, const QString& SubMap,
                                                 const QString& GeselecteerdeMultishop, TFTPActieLijst* ListBox_FTP,
                                                 const QString& TheHost, const QString& TheUsername,
                                                 const QString& ThePassword, const QString& cPrivateKey, int ThePort,
                                                 bool ThePassive, tbrTypeFTPVerbinding locTypeFTPVerbding,
                                                 tbrSecureAuthentication SecureAuthentication,
                                                 tbrCHMODToReachFolder SetCHMODOnUploadDir) {
  // Set before connecting, so later calls go to this kind even when the connection fails. A caller
  // that changes kind closes the old connection first, because closing follows this field too.
  pTypeFTPVerbinding = locTypeFTPVerbding;
  if (locTypeFTPVerbding == tftpvSecureFTP) {
    // The object is made once and used again for later connections of the same kind.
    if (!pSecureFTPObject) {
      pSecureFTPObject = std::make_unique<TSecureFTPObject>();
      pSecureFTPObject->BR_FTP_CreateFTPObject();
    }
    // ThePassive has no part in SFTP and is not passed on.
    return pSecureFTPObject->BR_FTP_SetFTPConnection(FTPDoelMap, SubMap, GeselecteerdeMultishop, ListBox_FTP, TheHost,
                                                     TheUsername, ThePassword, cPrivateKey, ThePort,
                                                     SecureAuthentication, SetCHMODOnUploadDir);
  }
  if (!pFTPObject) {
    pFTPObject = std::make_unique<TFTPObject>();
    pFTPObject->BR_FTP_CreateFTPObject();
  }
  // The private key and the kind of login are for SFTP only; plain FTP logs in with name and
  // password.
  return pFTPObject->BR_FTP_SetFTPConnection(FTPDoelMap, SubMap, GeselecteerdeMultishop, ListBox_FTP, TheHost,
                                             TheUsername, ThePassword, ThePort, ThePassive, SetCHMODOnUploadDir);
}

// With FTP the remote directory is not used and the file lands in the current folder. DeStop is
// passed on by reference, so both sides see the same flag.
bool TFTPAbstractObject::BR_FTP_UploadFile(const QString& DeLocalFile, const QString& DeRemoteDirectory,
                                           const QString& DeRemoteFile, TFTPActieLijst* ListBox_FTP,
                                           bool VerwijderBronBestandNaUpload, bool& DeStop, bool ForceASCIIToUnix) {
  if (pTypeFTPVerbinding == tftpvSecureFTP)
    return pSecureFTPObject && pSecureFTPObject->BR_FTP_UploadFileWithPath(
                                   DeLocalFile, FTPPadVan(DeRemoteDirectory, DeRemoteFile), ListBox_FTP,
                                   VerwijderBronBestandNaUpload, DeStop, ForceASCIIToUnix);
  return pFTPObject && pFTPObject->BR_FTP_UploadFile(DeLocalFile, DeRemoteFile, ListBox_FTP,
                                                     VerwijderBronBestandNaUpload, DeStop, ForceASCIIToUnix);
}

// For a directory, SFTP takes DeRemoteDirectory as the whole path and ignores the file name. FTP
// uses DeRemoteFile in both cases, so the name of the directory has to be in there.
void TFTPAbstractObject::BR_FTP_ZetRechtenBestand(const QString& DeRemoteDirectory, const QString& DeRemoteFile,
                                                  const QString& DeRechten, TFTPActieLijst* ListBox_FTP,
                                                  bool isDirectory) {
  if (pTypeFTPVerbinding == tftpvSecureFTP) {
    if (pSecureFTPObject)
      pSecureFTPObject->BR_FTP_ZetRechtenBestand(
          isDirectory ? DeRemoteDirectory : FTPPadVan(DeRemoteDirectory, DeRemoteFile), DeRechten, ListBox_FTP);
  } else if (pFTPObject) {
    pFTPObject->BR_FTP_ZetRechtenBestand(DeRemoteFile, DeRechten, ListBox_FTP);
  }
}

// The two arguments are alternatives: TheDirs is used for SFTP and TheDir for FTP. A caller that
// serves both kinds fills in both.
void TFTPAbstractObject::BR_FTP_MakeDirectory(const QString& TheDir, const QString& TheDirs,
                                              TFTPActieLijst* ListBox_FTP) {
  if (pTypeFTPVerbinding == tftpvSecureFTP) {
    if (pSecureFTPObject)
      pSecureFTPObject->BR_FTP_MakeDirectory(TheDirs, ListBox_FTP, ctrfNone);
  } else if (pFTPObject) {
    pFTPObject->BR_FTP_MakeDirectory(TheDir, ListBox_FTP);
  }
}

// SFTP works with full paths here, so there is no folder to change. True then only says that the
// object exists, not that the folder does.
bool TFTPAbstractObject::BR_FTP_ChangeDirectory(const QString& DeDir, TFTPActieLijst* ListBox_FTP) {
  if (pTypeFTPVerbinding == tftpvSecureFTP)
    return pSecureFTPObject != nullptr;
  return pFTPObject && pFTPObject->BR_FTP_ChangeDirectory(DeDir, ListBox_FTP);
}

// Both names lie in the same folder: for SFTP, "/www" with "a.tmp" and "a.html" renames
// "/www/a.tmp" to "/www/a.html". For FTP that folder must already be the current one.
void TFTPAbstractObject::BR_FTP_RenameFile(const QString& DeDirectory, const QString& OldFileName,
                                           const QString& NewFileName, TFTPActieLijst* ListBox_FTP) {
  if (pTypeFTPVerbinding == tftpvSecureFTP) {
    if (pSecureFTPObject)
      pSecureFTPObject->BR_FTP_RenameFileWithPath(FTPPadVan(DeDirectory, OldFileName),
                                                  FTPPadVan(DeDirectory, NewFileName), ListBox_FTP);
  } else if (pFTPObject) {
    pFTPObject->BR_FTP_RenameFile(OldFileName, NewFileName, ListBox_FTP);
  }
}

// The message travels through the connection object, so it is dropped while there is none.
void TFTPAbstractObject::BR_FTP_FTPActieMelding(const QString& Melding, TFTPActieLijst* ListBox_FTP) {
  if (pTypeFTPVerbinding == tftpvSecureFTP) {
    if (pSecureFTPObject)
      pSecureFTPObject->BR_FTP_FTPActieMelding(Melding, ListBox_FTP);
  } else if (pFTPObject) {
    pFTPObject->BR_FTP_FTPActieMelding(Melding, ListBox_FTP);
  }
}

// Asks only the object of the current kind; a connection of the other kind does not count.
bool TFTPAbstractObject::BR_FTP_VerbindingActief() const {
  if (pTypeFTPVerbinding == tftpvSecureFTP)
    return pSecureFTPObject && pSecureFTPObject->BR_FTP_VerbindingActief();
  return pFTPObject && pFTPObject->BR_FTP_VerbindingActief();
}

// Closes only the current kind. DelObj is for the object itself; the pointer held here stays
// either way.
void TFTPAbstractObject::BR_FTP_CloseFTPConnection(bool DelObj) {
  if (pTypeFTPVerbinding == tftpvSecureFTP) {
    if (pSecureFTPObject)
      pSecureFTPObject->BR_FTP_CloseFTPConnection(DelObj);
  } else if (pFTPObject) {
    pFTPObject->BR_FTP_CloseFTPConnection(DelObj);
  }
}

}  // namespace brevanto
