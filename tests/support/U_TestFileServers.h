#pragma once
// Real FTP and SFTP servers for the transport's tests and benchmarks, each
// on 127.0.0.1 on a free port, run as its own process with its own
// configuration in the test's folder and stopped afterwards; the machine's
// own services and their configuration are never touched.
//
//   TTestFtpServer ftp(tFtpTls::ftAangeboden, &certificates);
//   ASSERT_TRUE(ftp.Ready()) << ftp.Error().toStdString();
//   rConnectionSettings s = ftp.Settings();   // ready to connect
//   QFile(ftp.ShopFolder() + "/x.xml") ...    // what the server holds
//
// Both log in a test account of their own (password "…" below, for SFTP
// also a key pair) whose files land in the shop folder.

#include "publication/transport/U_FTPInstellingen.h"
#include "support/U_TestAccounts.h"
#include "support/U_TestHttpServers.h"

#include <QProcess>
#include <QString>

#include <memory>

namespace brevanto::test {

enum class tFtpTls { ftGeen, ftAangeboden, ftVerplicht };

// vsftpd in the foreground.
class TTestFtpServer {
 public:
  // certificates: the test's authority (its good server certificate unless
  // another is named); needed unless tls is ftGeen.
  explicit TTestFtpServer(tFtpTls tls = tFtpTls::ftAangeboden, const TTestCertificates* certificates = nullptr,
                          tTestCertificaat certificaat = tTestCertificaat::tcGoed);
  ~TTestFtpServer();
  TTestFtpServer(const TTestFtpServer&) = delete;
  TTestFtpServer& operator=(const TTestFtpServer&) = delete;

  bool Ready() const { return ready_; }
  QString Error() const { return error_; }
  quint16 Port() const { return port_; }
  const QString& User() const { return account_.Name(); }
  const QString& Password() const { return password_; }
  const TTestAccount& Account() const { return account_; }
  // The login folder: what the server holds.
  QString ShopFolder() const { return folder_.Path(QStringLiteral("shop")); }
  // The server's protocol log (commands and replies; passwords as "<password>").
  QString LogFile() const { return folder_.Path(QStringLiteral("vsftpd.log")); }
  // A profile for this server: FTP, passive, no folders.
  rConnectionSettings Settings() const;
  // Stops the server process at once (connections drop).
  void Stop();
  // The server's process (and process group) id, for a test that ends it
  // from another thread with a signal.
  qint64 ProcessId() const { return process_.processId(); }

 private:
  TSharedTempFolder folder_;
  TTestAccount account_;
  QString password_;
  QProcess process_;
  quint16 port_ = 0;
  bool ready_ = false;
  QString error_;
};

// OpenSSH's sshd with internal-sftp, chrooted under /run; the account logs
// in by password or by its key pair.
class TTestSftpServer {
 public:
  TTestSftpServer();
  ~TTestSftpServer();
  TTestSftpServer(const TTestSftpServer&) = delete;
  TTestSftpServer& operator=(const TTestSftpServer&) = delete;

  bool Ready() const { return ready_; }
  QString Error() const { return error_; }
  quint16 Port() const { return port_; }
  const QString& User() const { return account_.Name(); }
  const QString& Password() const { return password_; }
  const TTestAccount& Account() const { return account_; }
  // The folder the login starts in ("/shop" inside the chroot).
  QString ShopFolder() const { return root_ + QStringLiteral("/chroot/shop"); }
  // The account's private key: PKCS#1 PEM encrypted with AES-256-CBC under
  // KeyPassPhrase(), made by openssl; its public half is authorised.
  QString PrivateKey() const { return privateKey_; }
  QString KeyPassPhrase() const { return QStringLiteral("Zinnetje met spaties"); }
  QString PrivateKeyFile() const { return root_ + QStringLiteral("/id_rsa"); }
  // The fingerprint of the server's ed25519 host key ("SHA256:…", as
  // ssh-keygen -lf shows it).
  QString HostKeyFingerprint() const { return fingerprint_; }
  QString HostKeyFile() const { return root_ + QStringLiteral("/host_ed25519"); }
  // What sshd wrote so far (its log on standard error).
  QString Output() { return QString::fromUtf8(process_.readAll()); }
  // A profile for this server: SFTP by password.
  rConnectionSettings Settings() const;
  // Starts again on the same port with new host keys.
  bool RestartWithNewHostKeys();
  void Stop();
  qint64 ProcessId() const { return process_.processId(); }

 private:
  bool MakeHostKeys();
  bool Start();

  QString root_;
  TTestAccount account_;
  QString password_;
  QString privateKey_;
  QString fingerprint_;
  QProcess process_;
  quint16 port_ = 0;
  bool ready_ = false;
  QString error_;
};

// Kills a server's process with every process it forked (its sessions).
void KillProcessTree(qint64 pid);

// The fingerprint ssh-keygen -lf gives for a key file ("SHA256:…").
QString SshFingerprint(const QString& keyFile);

}  // namespace brevanto::test
