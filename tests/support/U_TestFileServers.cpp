#include "support/U_TestFileServers.h"

#include "support/U_TestNetwork.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTcpSocket>
#include <QThread>

#include <sys/stat.h>
#include <unistd.h>
#include <csignal>

namespace brevanto::test {
namespace {

// The number is written in base 36, so it takes at most seven characters: 35 becomes "z" and the
// password "Pw:z#é@/".
QString RandomPassword() {
  // Characters a shell or a URL would take apart, so that nothing in the
  // road to the server splits or escapes it.
  return QStringLiteral("Pw:%1#é@/").arg(QRandomGenerator::global()->generate(), 0, 36);
}

// Replaces the whole file and sets the permissions last; with the default empty permissions the
// mode from creation stays as it is.
bool WriteText(const QString& path, const QByteArray& text, QFile::Permissions permissions = {}) {
  QFile f(path);
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(text) != text.size())
    return false;
  f.close();
  return permissions == QFile::Permissions() || f.setPermissions(permissions);
}

// Waits until the server at the port greets with the expected text.
bool Greets(quint16 port, const QByteArray& greeting, QProcess& process, int timeoutMs = 10000) {
  // The condition also ends the wait when the process has died, since waiting on would be
  // pointless. The state is therefore checked once more afterwards, so that a dead server does not
  // count as one that greeted.
  return WaitUntil(
             [&] {
               if (process.state() != QProcess::Running)
                 return true;
               // Each try uses a new socket and allows 200 ms to connect and 1000 ms for the first
               // bytes. An accepted connection is not enough: the text must match, "220" for FTP
               // or "SSH-2.0" for SSH.
               QTcpSocket s;
               s.connectToHost(QStringLiteral("127.0.0.1"), port);
               if (!s.waitForConnected(200))
                 return false;
               if (!s.waitForReadyRead(1000))
                 return false;
               return s.readAll().startsWith(greeting);
             },
             timeoutMs) &&
         process.state() == QProcess::Running;
}

// Each server runs in a process group of its own, so that stopping it also
// ends the sessions it forked (their connections drop as a server's would).
void EigenGroep(QProcess& p) {
  // Runs in the child between fork and exec. setsid makes the child's pid also its group id, which
  // the negative pid in KillProcessTree relies on.
  p.setChildProcessModifier([] { ::setsid(); });
}

void GroepStoppen(QProcess& p) {
  // The tree is killed while the parent still runs, for once it is gone its children get another
  // parent and can't be found from its pid. The check on the pid matters too: kill with 0 would
  // hit the test's own process group.
  if (p.state() != QProcess::NotRunning && p.processId() > 0)
    KillProcessTree(p.processId());
  StopProcess(p);
}

}  // namespace

void KillProcessTree(qint64 pid) {
  // The sessions a server forked may leave its process group (vsftpd's do):
  // every descendant is found through /proc and killed with it.
  QList<qint64> boom{pid};
  // The list grows while it is walked, so grandchildren are found as well. With 100 the parent of
  // 101 and 101 the parent of 105, it goes from 100 to 100, 101 and then to 100, 101, 105.
  for (int i = 0; i < boom.size(); ++i) {
    for (const QString& naam : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
      bool getal = false;
      const qint64 kind = naam.toLongLong(&getal);
      // Entries such as "self" are no pid, and one already listed must not be added twice.
      if (!getal || boom.contains(kind))
        continue;
      QFile stat(QStringLiteral("/proc/%1/stat").arg(kind));
      // A process may end between the listing and this open; it is passed over.
      if (!stat.open(QIODevice::ReadOnly))
        continue;
      const QByteArray regel = stat.readAll();
      // The second field is the program's name in brackets, which may itself hold spaces and
      // brackets, so the split starts after the last one. "105 (a) b) S 101 ..." leaves "S 101
      // ...", where velden[0] is the state and velden[1] the parent's pid.
      const qsizetype haak = regel.lastIndexOf(')');
      const QList<QByteArray> velden = regel.mid(haak + 2).split(' ');
      if (velden.size() > 1 && velden[1].toLongLong() == boom[i])
        boom << kind;
    }
  }
  // Killing starts when the list is complete, as each death changes the parent links it was built
  // from. The group is signalled afterwards for members the walk did not list.
  for (const qint64 p : boom)
    ::kill(static_cast<pid_t>(p), SIGKILL);
  ::kill(-static_cast<pid_t>(pid), SIGKILL);
}

// ssh-keygen prints the key's size, the fingerprint and the comment separated by spaces, so the
// second part is taken. A timeout or no output gives an empty string, which MakeHostKeys treats as
// a failure.
QString SshFingerprint(const QString& keyFile) {
  QProcess p;
  p.start(QStringLiteral("ssh-keygen"),
          {QStringLiteral("-lf"), keyFile, QStringLiteral("-E"), QStringLiteral("sha256")});
  if (!p.waitForFinished(20000))
    return {};
  const QList<QByteArray> parts = p.readAllStandardOutput().split(' ');
  return parts.size() > 1 ? QString::fromLatin1(parts[1]) : QString();
}

// --- FTP ----------------------------------------------------------------------------------------------------

TTestFtpServer::TTestFtpServer(tFtpTls tls, const TTestCertificates* certificates, tTestCertificaat certificaat)
    : password_(RandomPassword()) {
  // Each step that fails leaves ready_ false and puts its reason in error_, so a test must check
  // Ready() before it connects.
  const QString vsftpd = QStringLiteral("/usr/sbin/vsftpd");
  if (!QFile::exists(vsftpd)) {
    error_ = QStringLiteral("vsftpd is needed; run tools/deps");
    return;
  }
  if (!folder_.ok() || !account_.ok()) {
    error_ = QStringLiteral("no folder or account");
    return;
  }
  // The certificates are dereferenced further on when TLS is on, so a null pointer has to stop
  // here.
  if (tls != tFtpTls::ftGeen && (!certificates || !certificates->Ready())) {
    error_ = QStringLiteral("TLS needs the test's certificates");
    return;
  }
  // The package's PAM service admits only accounts with a shell of
  // /etc/shells, and vsftpd enters the home folder before the login root.
  const QString shop = ShopFolder();
  // The shop folder must exist before it changes owner and becomes the account's home. The empty
  // folder is what vsftpd wants for secure_chroot_dir.
  QDir().mkpath(shop);
  QDir().mkpath(folder_.Path(QStringLiteral("empty")));
  if (::chown(QFile::encodeName(shop).constData(), account_.Uid(), account_.Gid()) != 0 ||
      !account_.SetShell(QStringLiteral("/bin/sh")) || !account_.SetHome(shop) || !account_.SetPassword(password_)) {
    error_ = QStringLiteral("the account could not be prepared");
    return;
  }
  // Another process may take the port between RefusingPort and vsftpd's own bind, so up to five
  // ports are tried, each with a newly written configuration.
  for (int attempt = 0; attempt < 5 && !ready_; ++attempt) {
    port_ = RefusingPort();
    // background=NO keeps vsftpd the direct child of QProcess, so that processId() is the
    // server's. The limits of 0 mean no limit, as all of a test's connections come from one
    // address.
    QByteArray conf = QStringLiteral(
                          "listen=YES\nlisten_ipv6=NO\nbackground=NO\nlisten_address=127.0.0.1\n"
                          "listen_port=%1\nanonymous_enable=NO\nlocal_enable=YES\nwrite_enable=YES\n"
                          "chmod_enable=YES\nlocal_umask=022\nchroot_local_user=YES\n"
                          "allow_writeable_chroot=YES\nlocal_root=%2\nsecure_chroot_dir=%3\n"
                          "xferlog_enable=YES\nvsftpd_log_file=%4\nlog_ftp_protocol=YES\n"
                          "pam_service_name=vsftpd\nseccomp_sandbox=NO\nisolate=NO\n"
                          "isolate_network=NO\nutf8_filesystem=YES\nmax_per_ip=0\nmax_clients=0\n")
                          .arg(port_)
                          .arg(shop, folder_.Path(QStringLiteral("empty")), LogFile())
                          .toUtf8();
    if (tls != tFtpTls::ftGeen) {
      conf += QStringLiteral(
                  "ssl_enable=YES\nrsa_cert_file=%1\nrsa_private_key_file=%2\nallow_anon_ssl=NO\nssl_ciphers=HIGH\n")
                  .arg(certificates->CertFile(certificaat), certificates->KeyFile(certificaat))
                  .toUtf8();
      // With ftVerplicht a login or a transfer without TLS is refused; with ftAangeboden the
      // client may choose either.
      conf += tls == tFtpTls::ftVerplicht ? "force_local_logins_ssl=YES\nforce_local_data_ssl=YES\n"
                                          : "force_local_logins_ssl=NO\nforce_local_data_ssl=NO\n";
    }
    const QString confFile = folder_.Path(QStringLiteral("vsftpd.conf"));
    if (!WriteText(confFile, conf, QFile::ReadOwner | QFile::WriteOwner)) {
      error_ = QStringLiteral("cannot write the configuration");
      return;
    }
    process_.setProcessChannelMode(QProcess::MergedChannels);
    EigenGroep(process_);
    process_.start(vsftpd, {confFile});
    if (!process_.waitForStarted(10000))
      continue;
    // A process that started may still reject its configuration or fail to bind, so it counts as
    // ready only after its greeting.
    ready_ = Greets(port_, "220", process_);
    if (!ready_) {
      // What vsftpd wrote is the reason for this try's failure. It stays in error_ when a later
      // try succeeds, so Ready() tells the outcome and not an empty Error().
      error_ = QString::fromUtf8(process_.readAll());
      StopProcess(process_);
    }
  }
}

// The body runs before the members are destroyed, so the folder and the account still exist while
// the server ends.
TTestFtpServer::~TTestFtpServer() {
  Stop();
}

void TTestFtpServer::Stop() {
  GroepStoppen(process_);
  ready_ = false;
}

// Secure is false whichever TLS mode the server was made with; a test that wants TLS changes the
// profile it gets.
rConnectionSettings TTestFtpServer::Settings() const {
  rConnectionSettings s;
  s.Host = QStringLiteral("127.0.0.1");
  s.UserName = User();
  s.Password = password_;
  s.Port = port_;
  s.Passive = true;
  s.Secure = false;
  s.TypeVerbinding = tftpvFTP;
  return s;
}

// --- SFTP ---------------------------------------------------------------------------------------------------

TTestSftpServer::TTestSftpServer() : password_(RandomPassword()) {
  if (!QFile::exists(QStringLiteral("/usr/sbin/sshd"))) {
    error_ = QStringLiteral("openssh-server is needed; run tools/deps");
    return;
  }
  if (!account_.ok()) {
    error_ = QStringLiteral("no account");
    return;
  }
  // sshd refuses a chroot any of whose parents others may write: a 0755
  // folder of root under /run (never /tmp).
  QByteArray pattern = "/run/brvsftp-XXXXXX";
  // mkdtemp writes the final name into pattern and makes the folder with mode 0700; 0755 lets the
  // account pass through it.
  if (!::mkdtemp(pattern.data()) || ::chmod(pattern.constData(), 0755) != 0) {
    error_ = QStringLiteral("cannot make the chroot folder under /run");
    return;
  }
  // Set from here on, root_ tells the destructor that there is a folder to remove, also when a
  // later step fails.
  root_ = QString::fromLocal8Bit(pattern);
  // sshd's fixed privilege-separation folder.
  if (!QDir(QStringLiteral("/run/sshd")).exists()) {
    QDir().mkpath(QStringLiteral("/run/sshd"));
    ::chmod("/run/sshd", 0755);
  }
  const QString chroot = root_ + QStringLiteral("/chroot");
  // The shop lies inside the chroot, so this makes both. The chroot itself stays root's, as sshd
  // demands, and the shop alone goes to the account, which can write there.
  QDir().mkpath(ShopFolder());
  ::chmod(QFile::encodeName(chroot).constData(), 0755);
  if (::chown(QFile::encodeName(ShopFolder()).constData(), account_.Uid(), account_.Gid()) != 0 ||
      !account_.SetPassword(password_)) {
    error_ = QStringLiteral("the account could not be prepared");
    return;
  }
  // The key pair, from an independent writer: traditional PKCS#1 PEM under
  // AES-256-CBC, and its public half by ssh-keygen.
  QString fout;
  if (!RunTool(QStringLiteral("openssl"),
               {"genrsa", "-aes256", "-traditional", "-passout", "pass:" + KeyPassPhrase(), "-out", PrivateKeyFile(),
                "2048"},
               &fout)) {
    error_ = fout;
    return;
  }
  // ssh-keygen refuses a private key that others can read.
  QFile::setPermissions(PrivateKeyFile(), QFile::ReadOwner | QFile::WriteOwner);
  QProcess keygen;
  keygen.start(QStringLiteral("ssh-keygen"),
               {QStringLiteral("-y"), QStringLiteral("-P"), KeyPassPhrase(), QStringLiteral("-f"), PrivateKeyFile()});
  if (!keygen.waitForFinished(20000) || keygen.exitCode() != 0) {
    error_ = QStringLiteral("ssh-keygen -y failed: ") + QString::fromUtf8(keygen.readAllStandardError());
    return;
  }
  // The file is readable for others because sshd reads it with the account's rights, while root
  // owns it.
  if (!WriteText(root_ + QStringLiteral("/authorized_keys"), keygen.readAllStandardOutput(),
                 QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther)) {
    error_ = QStringLiteral("cannot write authorized_keys");
    return;
  }
  QFile key(PrivateKeyFile());
  if (key.open(QIODevice::ReadOnly))
    privateKey_ = QString::fromLatin1(key.readAll());
  // The port is picked once and not per try, so that RestartWithNewHostKeys comes back at the same
  // address.
  port_ = RefusingPort();
  ready_ = MakeHostKeys() && Start();
}

// The server stops first, as its configuration, keys and chroot lie in the folder removed next.
TTestSftpServer::~TTestSftpServer() {
  Stop();
  if (!root_.isEmpty())
    QDir(root_).removeRecursively();
}

bool TTestSftpServer::MakeHostKeys() {
  for (const char* type : {"ed25519", "rsa"}) {
    const QString file = root_ + QStringLiteral("/host_") + QLatin1String(type);
    // On a restart the old pair is still there, and ssh-keygen would ask before overwriting it.
    QFile::remove(file);
    QFile::remove(file + QStringLiteral(".pub"));
    if (!RunTool(QStringLiteral("ssh-keygen"),
                 {"-q", "-t", QLatin1String(type), "-N", "", "-C", "brevanto-test", "-f", file}, &error_))
      return false;
  }
  // Only the ed25519 key's fingerprint is kept, though sshd offers the RSA key too. A client that
  // settles on RSA sees another fingerprint.
  fingerprint_ = SshFingerprint(HostKeyFile() + QStringLiteral(".pub"));
  return !fingerprint_.isEmpty();
}

bool TTestSftpServer::Start() {
  // %1 is filled first; root_ and the account's name then go in together, in one pass. The "/shop"
  // of ForceCommand is a path inside the chroot, so on the machine it is ShopFolder().
  const QByteArray conf = QStringLiteral(
                              "ListenAddress 127.0.0.1\nPort %1\nHostKey %2/host_ed25519\nHostKey %2/host_rsa\n"
                              "PidFile none\nUsePAM no\nStrictModes no\nPasswordAuthentication yes\n"
                              "KbdInteractiveAuthentication no\nPubkeyAuthentication yes\n"
                              "AuthorizedKeysFile %2/authorized_keys\nPermitRootLogin no\nAllowUsers %3\n"
                              "Subsystem sftp internal-sftp\nMaxStartups 50\nMaxSessions 50\nLogLevel VERBOSE\n"
                              "Match User %3\n  ChrootDirectory %2/chroot\n  ForceCommand internal-sftp -d /shop\n"
                              "  AllowTcpForwarding no\n  X11Forwarding no\n")
                              .arg(port_)
                              .arg(root_, account_.Name())
                              .toUtf8();
  const QString confFile = root_ + QStringLiteral("/sshd_config");
  if (!WriteText(confFile, conf, QFile::ReadOwner | QFile::WriteOwner)) {
    error_ = QStringLiteral("cannot write the configuration");
    return false;
  }
  process_.setProcessChannelMode(QProcess::MergedChannels);
  EigenGroep(process_);
  // sshd wants to be started by its absolute path, because it executes itself again for its
  // connections. -D keeps it in the foreground as QProcess's child and -e sends its log to
  // standard error, where Output() reads it.
  process_.start(QStringLiteral("/usr/sbin/sshd"),
                 {QStringLiteral("-D"), QStringLiteral("-e"), QStringLiteral("-f"), confFile});
  if (!process_.waitForStarted(10000) || !Greets(port_, "SSH-2.0", process_)) {
    error_ = QStringLiteral("sshd did not start: ") + QString::fromUtf8(process_.readAll());
    StopProcess(process_);
    return false;
  }
  return true;
}

// Host and port stay the same while the keys change, so a client that remembered the old
// fingerprint meets a different one. Existing connections drop, and HostKeyFingerprint() gives the
// new value afterwards.
bool TTestSftpServer::RestartWithNewHostKeys() {
  Stop();
  ready_ = MakeHostKeys() && Start();
  return ready_;
}

void TTestSftpServer::Stop() {
  GroepStoppen(process_);
  ready_ = false;
}

rConnectionSettings TTestSftpServer::Settings() const {
  rConnectionSettings s;
  s.Host = QStringLiteral("127.0.0.1");
  s.UserName = User();
  s.Password = password_;
  s.Port = port_;
  s.Passive = true;
  s.Secure = true;
  s.Authentication = saPassword;
  s.TypeVerbinding = tftpvSecureFTP;
  return s;
}

}  // namespace brevanto::test
