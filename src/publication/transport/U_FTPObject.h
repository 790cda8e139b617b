#pragma once
// FTP transfers to a shop's web server, on libcurl. One easy handle is kept
// per object so that the control connection is reused from call to call;
// the object keeps the current folder itself and builds every address from
// it, each segment percent-encoded, entered segment by segment relative to
// the login folder.
//
// Every connection asks for explicit TLS with the server's certificate and
// name verified; only a server that refuses TLS is spoken to in plain (the
// progress list and the transfer log say so, once per profile). A TLS
// handshake or certificate check that fails ends the connect: there is no
// plain retry after it.
//
// The transfer log "BrevantoFTP.log" in the administration folder holds the
// commands, the server's replies and libcurl's own text, never the data and
// never the password.

#include "publication/transport/U_FTPActieLijst.h"
#include "publication/transport/U_FTPInstellingen.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <stdexcept>

typedef void CURL;
typedef void CURLM;

namespace brevanto {

class TFTPObject {
 public:
  TFTPObject();
  ~TFTPObject();
  TFTPObject(const TFTPObject&) = delete;
  TFTPObject& operator=(const TFTPObject&) = delete;

  CURL* BR_FTP_objFTP = nullptr;
  int currentTransferType = 0;
  bool BR_FTP_Stop = false;

  void BR_FTP_CreateFTPObject();
  bool BR_FTP_SetFTPConnection(const QString& FTPDoelMap, const QString& SubMap, const QString& GeselecteerdeMultishop,
                               TFTPActieLijst* ListBox_FTP, const QString& TheHost, const QString& TheUsername,
                               const QString& ThePassword, int ThePort, bool ThePassive,
                               tbrCHMODToReachFolder SetCHMODOnUploadDir);
  void BR_FTP_CloseFTPConnection(bool DelObj);
  void BR_FTP_FTPActieMelding(const QString& Melding, TFTPActieLijst* ListBox_FTP);
  bool BR_FTP_UploadFile(const QString& DeLocalFile, const QString& DeRemoteFile, TFTPActieLijst* ListBox_FTP,
                         bool VerwijderBronBestandNaUpload, bool& DeStop, bool ForceASCIIToUnix);
  void BR_FTP_ZetRechtenBestand(const QString& DeRemoteFile, const QString& DeRechten, TFTPActieLijst* ListBox_FTP);
  // Throws EFTPFout when the command cannot be sent at all.
  void BR_FTP_Command(const QString& TheCommand, TFTPActieLijst* ListBox_FTP);
  void BR_FTP_MakeDirectory(const QString& TheDir, TFTPActieLijst* ListBox_FTP);
  void BR_FTP_ZetTransferType(tbrFTPDataTransferType DeType, TFTPActieLijst* ListBox_FTP);
  bool BR_FTP_ChangeDirectory(const QString& DeDir, TFTPActieLijst* ListBox_FTP);
  QStringList BR_FTP_GetList(const QString& aSpecifier, TFTPActieLijst* ListBox_FTP);
  bool BR_FTP_Download(const QString& ASourceFile, const QString& ADestFile, TFTPActieLijst* ListBox_FTP);
  // The deletion's success (the facade and the publication ignore it).
  bool BR_FTP_DeleteFile(const QString& DeFile, TFTPActieLijst* ListBox_FTP);
  void BR_FTP_RenameFile(const QString& OldFileName, const QString& NewFileName, TFTPActieLijst* ListBox_FTP);
  bool BR_FTP_VerbindingActief() const;

  // The folder the object is in, relative to the login folder.
  QStringList HuidigeMap() const { return map_; }
  // The server's last reply line and libcurl's last error text.
  QString LaatsteAntwoord() const { return laatsteAntwoord_; }
  QString LaatsteFout() const;
  // Whether the connection runs under TLS (false: the server refused it).
  bool Beveiligd() const { return beveiligd_; }

  // The debug callback's entry point (libcurl's C interface).
  void Debug(int type, const char* data, size_t size);
  // Runs one prepared request on the kept connection; libcurl's result.
  int Uitvoeren(CURL* c);

 private:
  void HandleInstellen();
  void HandleWeg();
  QByteArray Adres(const QStringList& map, const QString& bestand = {}) const;
  int Verzoek(const QStringList& map, const QStringList& naCommandos);
  int Opsturen(const QString& lokaal, const QString& naam);
  void LogOpenen();
  void LogSchrijven(const QByteArray& regel);

  QString host_;
  QString gebruiker_;
  QString wachtwoord_;
  int poort_ = 21;
  bool passief_ = true;
  QStringList map_;
  QString laatsteAntwoord_;
  char foutTekst_[256] = {};
  QString eigenFout_;
  bool ingelogd_ = false;
  bool beveiligd_ = false;
  bool authGeweigerd_ = false;
  bool authAangeboden_ = false;
  QByteArray regelRest_;
  int logFd_ = -1;
  CURLM* multi_ = nullptr;
};

// The transport's failure outside the guarded steps (a command that could
// not be sent, an SFTP folder that cannot be read): the text names the
// folder or command and the server's error.
class EFTPFout : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace brevanto
