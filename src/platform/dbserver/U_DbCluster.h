#pragma once
// The database server of one administration: a PostgreSQL cluster of its own,
// run with the Debian server binaries, in the cluster folder that the
// administration's block of the server's ini names.
//
// Cluster folder layout:
//   data/          the cluster (initdb, UTF-8), owned by the server account
//   temp/          the socket folder (or the block's "Temporary Tables Folder")
//   superuser.pw   the random password of the cluster's superuser, readable by
//                  the server account only
//   server.crt     the public copy of the server's certificate
//   server.log     the server's log
//
// The server runs as an unprivileged account: started by root, as the
// "postgres" account of the Debian packages; started by anyone else, as that
// user. It listens on the block's address and port, accepts only TLS
// connections with scram-sha-256 passwords from the network, and on its
// socket only scram-sha-256. The cluster's superuser logs in on the socket
// only. Starts of one administration's server take turns through a lock
// file in the machine-wide folder.
//
// Logins: the administration's role (named after the lower-case AdminID)
// owns the administration's database and may create it, but is no superuser.
// Its password is generated when the administration is registered and kept
// in "dbserver.pwd" beside "dbserver.ini" in the administration folder; the
// server copies its certificate to "dbserver.crt" there, which clients pin.

#include <QString>
#include <QStringList>

#include <functional>
#include <stdexcept>

namespace brevanto {

class TDbServerIni;

// Something about the server went wrong; the text says what (never a password).
class EDbServerError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Files beside "dbserver.ini" in the administration folder.
QString DbServerPasswordFile(const QString& adminFolder);     // "dbserver.pwd"
QString DbServerCertificateFile(const QString& adminFolder);  // "dbserver.crt"
// The role of an administration on its server.
QString DbServerRoleName(const QString& adminId);

// A random password (letters, digits, "-" and "_").
QString MakeRandomPassword(int characters = 32);
// Writes a file that only its owner may read, and the owner's group when
// groupReadable; replaced atomically, never through a link at its name. Run
// as root, the file gets the given owner (by default the folder's) on its
// descriptor before it takes the name. Throws EDbServerError.
void WritePrivateFile(const QString& path, const QByteArray& bytes, bool groupReadable, int ownerUid = -1,
                      int ownerGid = -1);
// Makes the administration's role password beside "dbserver.ini" when it has
// none, readable only by the users who may open the administration (the
// folder's owner, and its group when the folder is open to the group).
void EnsureDbServerPassword(const QString& adminFolder);
// The role password of the administration; empty when there is none.
QString ReadDbServerPassword(const QString& adminFolder);

// An administration's block of the server's ini, checked.
struct rDbServerBlock {
  QString adminId;
  QString clusterFolder;
  QString socketFolder;
  QString address;  // where it listens; empty: every address
  int port = 0;
  QString adminFolder;

  // Reads and checks the block of an ID; throws EDbServerError naming what
  // is missing or wrong.
  static rDbServerBlock FromIni(const TDbServerIni& ini, const QString& adminId);
};

class TDbCluster {
 public:
  explicit TDbCluster(const rDbServerBlock& block);

  const rDbServerBlock& Block() const { return block_; }
  QString DataFolder() const;
  QString LogFile() const;

  // Makes the cluster on first use, brings its settings in line with the
  // block, starts it when it is not running and waits until it accepts
  // connections, then makes sure of the administration's role and hands the
  // certificate to the administration folder. Throws EDbServerError.
  void Start(const std::function<void(const QString&)>& progress = {});
  // Stops the server (fast shutdown); nothing when it does not run.
  void Stop();
  bool Running() const;

  // The folder of the Debian server binaries (initdb, pg_ctl); empty when
  // the server package is not installed.
  static QString ServerBinFolder();

 private:
  struct rAccount {
    unsigned uid = 0;
    unsigned gid = 0;
    QString name;
  };
  rAccount Account() const;
  int Run(const QString& program, const QStringList& arguments, QString* output = nullptr,
          int timeoutMs = 120000) const;
  void Create(const std::function<void(const QString&)>& progress);
  class TStartLock;
  // Each true when the file changed (a running server then reloads).
  bool WriteSettings();
  bool WriteAccessRules();
  void EnsureRole();
  void HandOverCertificate();
  // Gives a folder to the server account, mode 0700.
  void ChownToAccount(const QString& path) const;
  // Writes a private file of the server account.
  void WriteAccountFile(const QString& path, const QByteArray& bytes, bool groupReadable) const;

  rDbServerBlock block_;
};

// The certificate and private key of a new server (PEM), self-signed, for
// the given address (put in the certificate's subject alternative name when
// it is an IP address or a host name).
struct rServerCertificate {
  QByteArray certificatePem;
  QByteArray privateKeyPem;
};
rServerCertificate MakeServerCertificate(const QString& commonName, const QString& address);

}  // namespace brevanto
