/*
 * Makes and runs one PostgreSQL cluster for an administration, as its block in the server's ini
 * describes. FromIni checks the block; Start then takes a lock, prepares the folders, makes a
 * missing cluster, writes settings and access rules, and starts or reloads the server. Only then
 * can the role be set, because EnsureRole logs in to the running server; handing over the
 * certificate comes last. Started by root, the server's programs and files go to the postgres
 * account. Failures are thrown as EDbServerError.
 */
#include "platform/dbserver/U_DbCluster.h"

#include "platform/dbserver/U_DbServerIni.h"
#include "platform/files/U_OwnFiles.h"

#include <QByteArray>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>

#include <libpq-fe.h>
#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <cerrno>
#include <cstring>
#include <memory>

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace brevanto {
namespace {

constexpr const char* kSuperuser = "brvsuper";

QString Msg(const char* text) {
  return QString::fromUtf8(text);
}

[[noreturn]] void Fail(const QString& text) {
  throw EDbServerError(text.toStdString());
}

// A quoted value for the server's configuration file, where a quote inside is doubled:
// /srv/o'neil/temp becomes '/srv/o''neil/temp'.
QString ConfigText(const QString& value) {
  QString v = value;
  v.replace(QLatin1Char('\''), QStringLiteral("''"));
  return QLatin1Char('\'') + v + QLatin1Char('\'');
}

// Empty text passes too; WriteSettings then listens on every interface.
bool IsSafeAddressList(const QString& address) {
  static const QRegularExpression safe(QStringLiteral("^[A-Za-z0-9.:*, -]*$"));
  return safe.match(address).hasMatch();
}

struct rPgConnFree {
  void operator()(PGconn* c) const { PQfinish(c); }
};
using TPgConn = std::unique_ptr<PGconn, rPgConnFree>;

struct rPgResultFree {
  void operator()(PGresult* r) const { PQclear(r); }
};
using TPgResult = std::unique_ptr<PGresult, rPgResultFree>;

// Parameters travel beside the statement as zero-terminated text and never become part of its SQL.
// A null result, as when memory runs out, has the status of a fatal error and so ends in Fail as
// well.
TPgResult Exec(PGconn* conn, const QByteArray& sql, const QList<QByteArray>& params = {}) {
  std::vector<const char*> values;
  for (const QByteArray& p : params)
    values.push_back(p.constData());
  TPgResult r(PQexecParams(conn, sql.constData(), static_cast<int>(values.size()), nullptr, values.data(), nullptr,
                           nullptr, 0));
  const ExecStatusType status = PQresultStatus(r.get());
  if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
    Fail(QStringLiteral("The database server refused a statement: %1")
             .arg(QString::fromUtf8(PQresultErrorMessage(r.get())).trimmed()));
  return r;
}

// A file of a folder another account may own, never read through a link.
QByteArray ReadAll(const QString& path) {
  QString error;
  // A file that cannot be read and an empty one look alike to the callers: WriteSettings and
  // WriteAccessRules write it anew, EnsureRole and HandOverCertificate stop with a message or an
  // access error.
  return ReadOwnFile(path, &error).value_or(QByteArray());
}

}  // namespace

// --- files beside dbserver.ini -------------------------------------------------------

QString DbServerPasswordFile(const QString& adminFolder) {
  return QDir::cleanPath(adminFolder) + QStringLiteral("/dbserver.pwd");
}

QString DbServerCertificateFile(const QString& adminFolder) {
  return QDir::cleanPath(adminFolder) + QStringLiteral("/dbserver.crt");
}

// EnsureRole looks this name up exactly and creates it as a quoted identifier, so the server does
// no case folding of its own. IDs that differ only in case share one role.
QString DbServerRoleName(const QString& adminId) {
  return adminId.toLower();
}

QString MakeRandomPassword(int characters) {
  static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
  QByteArray random(characters, '\0');
  if (RAND_bytes(reinterpret_cast<unsigned char*>(random.data()), characters) != 1)
    Fail(Msg("No random numbers for a password are available."));
  QString password;
  // The alphabet has 64 characters and 256 is a multiple of 64, so each character is equally
  // likely; byte 200 gives 200 % 64 = 8, an "I". The cast matters where char is signed: a negative
  // remainder would index before the array.
  for (const char c : random)
    password += QLatin1Char(alphabet[static_cast<unsigned char>(c) % 64]);
  return password;
}

// The mode is 0600, or 0640 when the group may read. A negative uid or gid sets no owner or group
// in the options and leaves that to WriteOwnFile.
void WritePrivateFile(const QString& path, const QByteArray& bytes, bool groupReadable, int ownerUid, int ownerGid) {
  rOwnFileOptions options;
  options.kind = tOwnFileKind::ofkSecret;
  options.keepExisting = false;
  options.mode = S_IRUSR | S_IWUSR | (groupReadable ? S_IRGRP : 0);
  if (ownerUid >= 0)
    options.owner = static_cast<uid_t>(ownerUid);
  if (ownerGid >= 0)
    options.group = static_cast<gid_t>(ownerGid);
  QString error;
  if (!WriteOwnFile(path, bytes, options, &error))
    Fail(error);
}

void EnsureDbServerPassword(const QString& adminFolder) {
  const QString path = DbServerPasswordFile(adminFolder);
  // lstat looks at the entry itself, so a link does not count as an existing password file even
  // when it points to one. A regular file is left as it is, which keeps the password the same over
  // repeated calls.
  struct stat existing {};
  if (::lstat(QFile::encodeName(path).constData(), &existing) == 0 && S_ISREG(existing.st_mode))
    return;
  if (!QFileInfo(adminFolder).isDir())
    Fail(QStringLiteral("The administration folder %1 does not exist.").arg(adminFolder));
  // Readable by the users who may open the administration: its owner, and
  // its group when the folder is open to the group. Started by root for
  // another user's administration, the file belongs to the folder's owner
  // and group like the administration's other files: set on the new file
  // before it takes its name, so a link planted there is replaced, never
  // followed.
  const rFolderModes modes = FolderModes(adminFolder);
  WritePrivateFile(path, MakeRandomPassword().toLatin1() + '\n', modes.shared);
}

QString ReadDbServerPassword(const QString& adminFolder) {
  // Trimming takes off the newline that EnsureDbServerPassword adds. It cannot shorten a generated
  // password, whose alphabet has no white space.
  return QString::fromLatin1(ReadAll(DbServerPasswordFile(adminFolder))).trimmed();
}

// --- the block ---------------------------------------------------------------------------

rDbServerBlock rDbServerBlock::FromIni(const TDbServerIni& ini, const QString& adminId) {
  // The ID becomes part of the lock file's name, the role name and the certificate's subject, so
  // it is checked before anything is built from it.
  if (!IsValidAdminId(adminId))
    Fail(QStringLiteral("\"%1\" is no administration ID of the database server.").arg(adminId));
  if (!ini.HasBlock(adminId))
    Fail(QStringLiteral("The server's ini %1 has no block for %2.").arg(DbServerIniPath(), adminId));
  rDbServerBlock b;
  b.adminId = adminId;
  // The checks run on the cleaned path, so "/srv/../" is seen as "/" and refused. Start sets the
  // cluster folder to mode 0700 and Create deletes the data folder below it, neither of which may
  // happen to the root folder.
  b.clusterFolder = QDir::cleanPath(ini.Value(adminId, QString::fromLatin1(kSrvConfigurationFolder)));
  if (b.clusterFolder.isEmpty() || b.clusterFolder == QLatin1String(".") || !QDir::isAbsolutePath(b.clusterFolder) ||
      b.clusterFolder == QLatin1String("/"))
    Fail(QStringLiteral("The block %1 names no absolute \"Configuration Folder\".").arg(adminId));
  // Without a setting the socket goes into "temp" below the cluster folder, and so it does when
  // the path is over 80 bytes. PostgreSQL adds a name such as "/.s.PGSQL.65535", 15 bytes, so a
  // path of 80 bytes comes to 95 and stays within the limit.
  b.socketFolder = ini.Value(adminId, QString::fromLatin1(kSrvTemporaryTablesFolder));
  b.socketFolder =
      b.socketFolder.isEmpty() ? b.clusterFolder + QStringLiteral("/temp") : QDir::cleanPath(b.socketFolder);
  if (!QDir::isAbsolutePath(b.socketFolder))
    Fail(QStringLiteral("The block %1 names no absolute \"Temporary Tables Folder\".").arg(adminId));
  // Unix socket paths are short (108 bytes with the file name).
  if (QFile::encodeName(b.socketFolder).size() > 80)
    b.socketFolder = b.clusterFolder + QStringLiteral("/temp");
  b.address = ini.Value(adminId, QString::fromLatin1(kSrvServerAddress));
  if (!IsSafeAddressList(b.address))
    Fail(QStringLiteral("The block %1 names an address that is not valid: %2").arg(adminId, b.address));
  // Text that is no number, or no text at all, gives the default port, but a number out of range
  // is an error: "abc" falls back, 70000 is refused.
  bool ok = false;
  b.port = ini.Value(adminId, QString::fromLatin1(kSrvServerPort)).toInt(&ok);
  if (!ok)
    b.port = kDefaultServerPort;
  if (b.port < 1 || b.port > 65535)
    Fail(QStringLiteral("The block %1 names a port that is not valid.").arg(adminId));
  // A missing folder is no error yet: Running and Stop work without it, and EnsureRole reports it
  // when the password is needed.
  b.adminFolder = QDir::cleanPath(ini.Value(adminId, QString::fromLatin1(kSrvAdministrationFolder)));
  if (b.adminFolder.isEmpty() || b.adminFolder == QLatin1String("."))
    b.adminFolder.clear();
  return b;
}

// --- the cluster --------------------------------------------------------------------

TDbCluster::TDbCluster(const rDbServerBlock& block) : block_(block) {}

QString TDbCluster::DataFolder() const {
  return block_.clusterFolder + QStringLiteral("/data");
}

QString TDbCluster::LogFile() const {
  return block_.clusterFolder + QStringLiteral("/server.log");
}

QString TDbCluster::ServerBinFolder() {
  // An override is returned as it stands, without a search for the programs in it. An empty result
  // means that no installed server was found; Start and Run turn that into a message.
  const QString overridden = qEnvironmentVariable("BREVANTO_PG_BIN");
  if (!overridden.isEmpty())
    return overridden;
  QDir lib(QStringLiteral("/usr/lib/postgresql"));
  QStringList versions = lib.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
  // Compared as numbers, since as text "9" would come after "10". A name such as "9.6" is no whole
  // number, counts as 0 and is tried last, because the loop runs from the highest down.
  std::sort(versions.begin(), versions.end(), [](const QString& a, const QString& b) { return a.toInt() < b.toInt(); });
  for (auto it = versions.crbegin(); it != versions.crend(); ++it) {
    const QString bin = lib.filePath(*it + QStringLiteral("/bin"));
    if (QFileInfo(bin + QStringLiteral("/pg_ctl")).isExecutable() &&
        QFileInfo(bin + QStringLiteral("/initdb")).isExecutable())
      return bin;
  }
  return {};
}

// The account that owns the cluster and runs its programs: postgres when started by root,
// otherwise the current user. A user without a passwd entry gets the uid as name, which serves for
// messages.
TDbCluster::rAccount TDbCluster::Account() const {
  rAccount a;
  if (::geteuid() == 0) {
    // The server binaries refuse to run as root.
    const passwd* pw = ::getpwnam("postgres");
    if (!pw)
      Fail(Msg("The account \"postgres\" of the database server package does not exist."));
    a.uid = pw->pw_uid;
    a.gid = pw->pw_gid;
    a.name = QString::fromLocal8Bit(pw->pw_name);
  } else {
    a.uid = ::geteuid();
    a.gid = ::getegid();
    const passwd* pw = ::getpwuid(a.uid);
    a.name = pw ? QString::fromLocal8Bit(pw->pw_name) : QString::number(a.uid);
  }
  return a;
}

// Root must give the file away, or the server, running as postgres, could not read a file of mode
// 0600. Any other user already is the server's account, so no owner is passed.
void TDbCluster::WriteAccountFile(const QString& path, const QByteArray& bytes, bool groupReadable) const {
  if (::geteuid() != 0) {
    WritePrivateFile(path, bytes, groupReadable);
    return;
  }
  const rAccount a = Account();
  WritePrivateFile(path, bytes, groupReadable, static_cast<int>(a.uid), static_cast<int>(a.gid));
}

void TDbCluster::ChownToAccount(const QString& path) const {
  // On the folder's own descriptor: a link put in its place is not followed.
  const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0)
    Fail(QStringLiteral("The folder %1 cannot be opened: %2").arg(path, SystemReason(errno)));
  // Mode 0700 keeps other accounts away from the superuser's password and from the socket. Without
  // root rights this succeeds only on a folder the user owns, so a foreign folder ends in the
  // error below.
  bool ok = ::fchmod(fd, 0700) == 0;
  const rAccount a = Account();
  if (ok && ::geteuid() == 0)
    ok = ::fchown(fd, a.uid, a.gid) == 0;
  ::close(fd);
  if (!ok)
    Fail(QStringLiteral("%1 cannot be given to the account %2.").arg(path, a.name));
}

// Runs one of the server's programs to its end and returns its exit code, with standard output and
// errors together in output. A program that cannot start or runs past timeoutMs throws; a nonzero
// exit code is left to the caller to judge.
int TDbCluster::Run(const QString& program, const QStringList& arguments, QString* output, int timeoutMs) const {
  const QString bin = ServerBinFolder();
  if (bin.isEmpty())
    Fail(Msg("The database server package (postgresql) is not installed."));
  QProcess process;
  process.setProgram(bin + QLatin1Char('/') + program);
  process.setArguments(arguments);
  // The folder must exist by now; Start makes it first. The caller's own current folder may be
  // closed to the postgres account, this one belongs to it.
  process.setWorkingDirectory(block_.clusterFolder);
  process.setProcessChannelMode(QProcess::MergedChannels);
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  // A fixed locale keeps the programs' messages the same on every workstation, whatever language
  // the user has set.
  env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
  env.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
  env.remove(QStringLiteral("PGPASSWORD"));
  process.setProcessEnvironment(env);
  if (::geteuid() == 0) {
    // Looked up before the fork and captured by value, because a search in the account database is
    // not allowed between fork and exec.
    const rAccount a = Account();
    const uid_t uid = a.uid;
    const gid_t gid = a.gid;
    // The order counts: groups and gid go first, since after setuid the process no longer has the
    // right to change them. If one step fails the child exits with 126 instead of running the
    // program as root.
    process.setChildProcessModifier([uid, gid]() {
      // Only system calls here: this runs between fork and exec.
      if (::setgroups(0, nullptr) != 0 || ::setgid(gid) != 0 || ::setuid(uid) != 0)
        ::_exit(126);
    });
  }
  process.start();
  if (!process.waitForStarted(10000))
    Fail(QStringLiteral("%1 cannot be started: %2").arg(program, process.errorString()));
  if (!process.waitForFinished(timeoutMs)) {
    process.kill();
    process.waitForFinished(5000);
    Fail(QStringLiteral("%1 did not finish in time.").arg(program));
  }
  const QString text = QString::fromLocal8Bit(process.readAll());
  if (output)
    *output = text;
  // An exit code means something only after a normal exit; a crash gives -1, so that it can never
  // pass for the 0 of success.
  return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

// initdb writes PG_VERSION, so without it there is no cluster to ask about. pg_ctl status exits
// with 0 only for a running server; its other codes all count as not running.
bool TDbCluster::Running() const {
  if (!QFileInfo::exists(DataFolder() + QStringLiteral("/PG_VERSION")))
    return false;
  return Run(QStringLiteral("pg_ctl"), {QStringLiteral("-D"), DataFolder(), QStringLiteral("status")}) == 0;
}

// Deletes the data folder before making it anew, so it may run only when there is no cluster:
// Start calls it under the start lock and only when PG_VERSION is missing.
void TDbCluster::Create(const std::function<void(const QString&)>& progress) {
  if (progress)
    progress(QStringLiteral("Making the database cluster in %1").arg(block_.clusterFolder));
  // The superuser's password: random, readable by the server account only.
  const QString superPw = block_.clusterFolder + QStringLiteral("/superuser.pw");
  // Written first because initdb reads it, and beside the data folder because initdb wants that
  // folder empty. It stays afterwards: EnsureRole logs in with it at every start.
  WriteAccountFile(superPw, MakeRandomPassword().toLatin1() + '\n', false);
  QDir(DataFolder()).removeRecursively();  // a half-made cluster of an earlier failed attempt
  QString output;
  const int rc = Run(QStringLiteral("initdb"),
                     {QStringLiteral("-D"), DataFolder(), QStringLiteral("-U"), QString::fromLatin1(kSuperuser),
                      QStringLiteral("--pwfile=") + superPw, QStringLiteral("-E"), QStringLiteral("UTF8"),
                      QStringLiteral("--locale=C.UTF-8"), QStringLiteral("--auth=scram-sha-256")},
                     &output);
  if (rc != 0)
    Fail(QStringLiteral("The database cluster cannot be made in %1: %2").arg(DataFolder(), output.trimmed()));

  // The certificate clients pin; its key stays inside the cluster.
  const rServerCertificate cert =
      MakeServerCertificate(QStringLiteral("Brevanto database server ") + block_.adminId, block_.address);
  // The server reads these two under the relative names in brevanto.conf and refuses a key that
  // others can read. The third copy, in the cluster folder, is the one HandOverCertificate passes
  // on.
  WriteAccountFile(DataFolder() + QStringLiteral("/server.key"), cert.privateKeyPem, false);
  WriteAccountFile(DataFolder() + QStringLiteral("/server.crt"), cert.certificatePem, false);
  WriteAccountFile(block_.clusterFolder + QStringLiteral("/server.crt"), cert.certificatePem, true);

  // The cluster folder is the server account's: never appended through a link.
  const QString conf = DataFolder() + QStringLiteral("/postgresql.conf");
  QString error;
  const int fd = OpenOwnFileForAppend(conf, &error);
  if (fd < 0)
    Fail(error);
  // Of a setting given twice the server takes the last, so an include at the end overrides what
  // initdb wrote. The included file must exist before the server starts, which is why Start calls
  // WriteSettings first. The "- 1" leaves out the closing zero byte.
  static const char kInclude[] = "\ninclude 'brevanto.conf'\n";
  const bool written = ::write(fd, kInclude, sizeof kInclude - 1) == static_cast<ssize_t>(sizeof kInclude - 1);
  ::close(fd);
  if (!written)
    Fail(QStringLiteral("%1 cannot be written.").arg(conf));
}

// Passwords only; from the network only over TLS; the superuser only on the
// server's own socket (its set-up uses the socket). Written at every start so
// that clusters made before keep to the same rules. True when it changed.
bool TDbCluster::WriteAccessRules() {
  // The server uses the first line that matches, so the superuser's reject lines must stand before
  // the lines for all. A network connection without TLS matches no line for the other roles and is
  // refused as well.
  const QByteArray super = kSuperuser;
  const QByteArray hba =
      "# Written by brevanto-dbserver at every start.\n"
      "local   all  " +
      super + "              scram-sha-256\n" + "host    all  " + super + "  0.0.0.0/0   reject\n" + "host    all  " +
      super +
      "  ::/0        reject\n"
      "local   all  all                scram-sha-256\n"
      "hostssl all  all  0.0.0.0/0     scram-sha-256\n"
      "hostssl all  all  ::/0          scram-sha-256\n";
  const QString path = DataFolder() + QStringLiteral("/pg_hba.conf");
  // Unchanged rules are not written again, and the false spares a running server the reload.
  if (ReadAll(path) == hba)
    return false;
  WriteAccountFile(path, hba, false);
  return true;
}

bool TDbCluster::WriteSettings() {
  // The address cannot hold a percent sign, so the chained arg calls below find only the markers
  // of the text itself.
  const QString listen = block_.address.trimmed().isEmpty() ? QStringLiteral("*") : block_.address.trimmed();
  // The listen address, the port and shared_buffers are read only when the server starts; a reload
  // takes up the keepalive values. An idle client that vanished is dropped after about 5 + 3 * 5 =
  // 20 seconds, the same span as tcp_user_timeout, which is given in milliseconds.
  const QString text = QStringLiteral(
                           "# Written by brevanto-dbserver at every start, from the server's ini.\n"
                           "listen_addresses = %1\n"
                           "port = %2\n"
                           "unix_socket_directories = %3\n"
                           "ssl = on\n"
                           "ssl_cert_file = 'server.crt'\n"
                           "ssl_key_file = 'server.key'\n"
                           "ssl_min_protocol_version = 'TLSv1.2'\n"
                           "password_encryption = 'scram-sha-256'\n"
                           "max_connections = 200\n"
                           "shared_buffers = 128MB\n"
                           // A workstation that is switched off, unplugged or
                           // killed must not keep its locks (the administration's
                           // claim, a record in edit, an upgrade step's tables):
                           // an idle connection is probed after 5 s and ended
                           // after three probes without answer, data the client
                           // never acknowledges ends it after 20 s, and a
                           // statement that runs long sees a client that went
                           // away within 5 s.
                           "tcp_keepalives_idle = 5\n"
                           "tcp_keepalives_interval = 5\n"
                           "tcp_keepalives_count = 3\n"
                           "tcp_user_timeout = 20000\n"
                           "client_connection_check_interval = 5000\n")
                           .arg(ConfigText(listen))
                           .arg(block_.port)
                           .arg(ConfigText(block_.socketFolder));
  const QString path = DataFolder() + QStringLiteral("/brevanto.conf");
  if (ReadAll(path) == text.toUtf8())
    return false;
  WriteAccountFile(path, text.toUtf8(), false);
  return true;
}

// Makes the administration's role, or gives the existing one the password now in the
// administration folder, so a changed password file takes effect at the next start. The server
// must be running.
void TDbCluster::EnsureRole() {
  if (block_.adminFolder.isEmpty())
    Fail(QStringLiteral("The block %1 names no \"Administration Folder\".").arg(block_.adminId));
  const QString password = ReadDbServerPassword(block_.adminFolder);
  if (password.isEmpty())
    Fail(QStringLiteral("The administration %1 has no server password (%2).")
             .arg(block_.adminFolder, DbServerPasswordFile(block_.adminFolder)));
  const QByteArray superPw = ReadAll(block_.clusterFolder + QStringLiteral("/superuser.pw")).trimmed();
  // A host that is an absolute path makes libpq use the Unix socket in that folder, the only way
  // the access rules leave open to the superuser; the port selects the socket's file name. Both
  // byte arrays are named variables because the values array keeps only pointers into them.
  const QByteArray host = QFile::encodeName(block_.socketFolder), port = QByteArray::number(block_.port);
  const char* keys[] = {"host", "port", "dbname", "user", "password", "sslmode", "connect_timeout", nullptr};
  const char* values[] = {host.constData(),    port.constData(), "postgres", kSuperuser,
                          superPw.constData(), "disable",        "10",       nullptr};
  TPgConn conn(PQconnectdbParams(keys, values, 0));
  if (!conn || PQstatus(conn.get()) != CONNECTION_OK)
    Fail(QStringLiteral("The database server does not accept its superuser: %1")
             .arg(conn ? QString::fromUtf8(PQerrorMessage(conn.get())).trimmed() : QString()));
  const QByteArray role = DbServerRoleName(block_.adminId).toUtf8();
  const bool exists = PQntuples(Exec(conn.get(), "SELECT 1 FROM pg_roles WHERE rolname = $1", {role}).get()) > 0;
  // Only the SCRAM verifier travels to the server and into its catalogue.
  char* verifier = PQencryptPasswordConn(conn.get(), password.toUtf8().constData(), role.constData(), "scram-sha-256");
  if (!verifier)
    Fail(Msg("The server password cannot be prepared."));
  // CREATE ROLE and ALTER ROLE take no $1 parameters, so libpq quotes the name and the verifier
  // for use in the statement's text.
  char* quotedVerifier = PQescapeLiteral(conn.get(), verifier, std::strlen(verifier));
  char* quotedRole = PQescapeIdentifier(conn.get(), role.constData(), role.size());
  // The rights are spelled out for ALTER too, so a role whose rights were changed returns to the
  // same set: it may log in and create databases, but not manage roles or act as superuser.
  const QByteArray sql = QByteArray(exists ? "ALTER ROLE " : "CREATE ROLE ") + quotedRole +
                         " WITH LOGIN CREATEDB NOSUPERUSER NOCREATEROLE NOREPLICATION PASSWORD " + quotedVerifier;
  PQfreemem(verifier);
  PQfreemem(quotedVerifier);
  PQfreemem(quotedRole);
  Exec(conn.get(), sql);
}

// Needs the administration folder to be set, which EnsureRole has checked before: with an empty
// one the target would be "/dbserver.crt". An identical certificate is left alone.
void TDbCluster::HandOverCertificate() {
  const QByteArray cert = ReadAll(block_.clusterFolder + QStringLiteral("/server.crt"));
  if (cert.isEmpty())
    Fail(QStringLiteral("The server's certificate is missing in %1.").arg(block_.clusterFolder));
  const QString target = DbServerCertificateFile(block_.adminFolder);
  if (ReadAll(target) == cert)
    return;
  if (!QFileInfo(block_.adminFolder).isDir())
    Fail(QStringLiteral("The administration folder %1 does not exist.").arg(block_.adminFolder));
  // A certificate is public; the file is the administration owner's (set on
  // the new file before it takes its name: a link there is replaced).
  rOwnFileOptions options;
  options.kind = tOwnFileKind::ofkPublic;
  options.keepExisting = false;
  QString error;
  if (!WriteOwnFile(target, cert, options, &error))
    Fail(error);
}

// Holds the lock of one administration's server in the machine-wide folder:
// two workstations that start the server at the same moment take turns, so
// that only the first makes the cluster and the second finds it running.
class TDbCluster::TStartLock {
 public:
  explicit TStartLock(const QString& adminId) {
    const QString folder = QFileInfo(DbServerIniPath()).absolutePath();
    QDir().mkpath(folder);
    path_ = folder + QStringLiteral("/brevanto-dbserver-%1.lock").arg(adminId.toLower());
    const QByteArray name = QFile::encodeName(path_);
    // O_CLOEXEC matters beyond tidiness: an flock lasts as long as any process holds the open
    // file, so a database server that inherited the descriptor would keep the lock for as long as
    // it runs.
    fd_ = ::open(name.constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
    // A lock file made by another account has mode 0644 and cannot be opened for writing here.
    // Reading is enough, since flock asks for no write access.
    if (fd_ < 0)
      fd_ = ::open(name.constData(), O_RDONLY | O_CLOEXEC);
    if (fd_ < 0)
      Fail(QStringLiteral("The lock file %1 cannot be opened: %2").arg(path_, QString::fromLocal8Bit(strerror(errno))));
    // A first start (the cluster, the server, the role) takes well under
    // this; a start that holds the lock longer has hung.
    QElapsedTimer waited;
    waited.start();
    // Tried every 50 ms without blocking, so that the wait can end after 300000 ms, five minutes.
    // A lock held elsewhere and an interrupted call are tried again; other errors end the start.
    while (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
      if (errno != EWOULDBLOCK && errno != EINTR)
        Fail(QStringLiteral("The lock file %1 cannot be locked.").arg(path_));
      if (waited.elapsed() > 300000)
        Fail(QStringLiteral("Another start of the database server holds %1 too long.").arg(path_));
      QThread::msleep(50);
    }
  }
  // The file itself stays. Were it deleted, one process could still hold the old file while
  // another locks a new one of the same name, and both would go ahead.
  ~TStartLock() {
    if (fd_ >= 0)
      ::close(fd_);  // releases the lock
  }
  // A copy would close the same descriptor a second time and release the lock too early.
  TStartLock(const TStartLock&) = delete;
  TStartLock& operator=(const TStartLock&) = delete;

 private:
  QString path_;
  int fd_ = -1;
};

void TDbCluster::Start(const std::function<void(const QString&)>& progress) {
  if (ServerBinFolder().isEmpty())
    Fail(Msg("The database server package (postgresql) is not installed."));
  // Held until the function returns, so the role and the certificate are also set by one start at
  // a time.
  const TStartLock lock(block_.adminId);
  // The cluster folder goes first, because the socket folder lies inside it by default.
  for (const QString& folder : {block_.clusterFolder, block_.socketFolder}) {
    if (!QDir().mkpath(folder))
      Fail(QStringLiteral("The folder %1 cannot be made.").arg(folder));
    ChownToAccount(folder);
  }
  if (!QFileInfo::exists(DataFolder() + QStringLiteral("/PG_VERSION")))
    Create(progress);
  // A server started by an older version takes the settings it can change
  // while it runs (the connection probes) at once.
  const bool settingsChanged = WriteSettings();
  // Kept in its own variable next to settingsChanged: joined by || in one expression, a change in
  // the first file would skip the writing of the second.
  const bool rulesChanged = WriteAccessRules();
  if (Running()) {
    if (rulesChanged || settingsChanged)
      Run(QStringLiteral("pg_ctl"), {QStringLiteral("-D"), DataFolder(), QStringLiteral("reload")});
  } else {
    if (progress)
      progress(QStringLiteral("Starting the database server on port %1").arg(block_.port));
    QString output;
    // With -l the server writes to its log instead of the pipe that Run reads. With -w pg_ctl
    // returns once the server accepts connections, or gives up after 60 seconds, so EnsureRole can
    // log in straight away.
    const int rc = Run(QStringLiteral("pg_ctl"),
                       {QStringLiteral("-D"), DataFolder(), QStringLiteral("-l"), LogFile(), QStringLiteral("-w"),
                        QStringLiteral("-t"), QStringLiteral("60"), QStringLiteral("start")},
                       &output);
    // Two workstations may start it at the same moment: what counts is that it runs.
    if (rc != 0 && !Running())
      Fail(QStringLiteral("The database server does not start: %1 (see %2)").arg(output.trimmed(), LogFile()));
  }
  EnsureRole();
  HandOverCertificate();
}

// Fast mode ends the open sessions and rolls back their transactions instead of waiting for
// clients to leave. The exit code is not looked at, so stopping a server that does not run is no
// error.
void TDbCluster::Stop() {
  if (!QFileInfo::exists(DataFolder() + QStringLiteral("/PG_VERSION")))
    return;
  Run(QStringLiteral("pg_ctl"), {QStringLiteral("-D"), DataFolder(), QStringLiteral("-m"), QStringLiteral("fast"),
                                 QStringLiteral("-w"), QStringLiteral("stop")});
}

// --- certificate ------------------------------------------------------------------

rServerCertificate MakeServerCertificate(const QString& commonName, const QString& address) {
  std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(EVP_EC_gen("P-256"), EVP_PKEY_free);
  std::unique_ptr<X509, decltype(&X509_free)> x(X509_new(), X509_free);
  if (!key || !x)
    Fail(Msg("The server's key cannot be made."));
  // Versions count from zero, so 2 stands for X.509 version 3, the one that allows the extensions
  // added below.
  X509_set_version(x.get(), 2);
  unsigned char serial[16];
  RAND_bytes(serial, sizeof serial);
  // Clearing the top bit keeps the serial positive without an extra leading byte, so it fits in 16
  // bytes: 0xFF becomes 0x7F.
  serial[0] &= 0x7f;
  std::unique_ptr<BIGNUM, decltype(&BN_free)> bn(BN_bin2bn(serial, sizeof serial, nullptr), BN_free);
  BN_to_ASN1_INTEGER(bn.get(), X509_get_serialNumber(x.get()));
  // Valid from an hour ago, so a client whose clock runs somewhat behind accepts it at once. The
  // end is 20 * 365 = 7300 days ahead, 630720000 seconds, which fits a 32-bit long too.
  X509_gmtime_adj(X509_getm_notBefore(x.get()), -3600);
  X509_gmtime_adj(X509_getm_notAfter(x.get()), 60L * 60 * 24 * 365 * 20);
  X509_set_pubkey(x.get(), key.get());
  X509_NAME* name = X509_get_subject_name(x.get());
  // X.509 limits a common name to 64 characters.
  const QByteArray cn = commonName.left(64).toUtf8();
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_UTF8, reinterpret_cast<const unsigned char*>(cn.constData()), -1, -1,
                             0);
  X509_set_issuer_name(x.get(), name);

  X509V3_CTX ctx;
  X509V3_set_ctx_nodb(&ctx);
  // Issuer and subject are the same certificate, as it signs itself. The public key must be set by
  // now, because the "hash" key identifier below is computed from it.
  X509V3_set_ctx(&ctx, x.get(), x.get(), nullptr, nullptr, 0);
  QStringList alt{QStringLiteral("DNS:localhost"), QStringLiteral("IP:127.0.0.1")};
  for (const QString& part : address.split(QRegularExpression(QStringLiteral("[, ]+")), Qt::SkipEmptyParts)) {
    if (part == QLatin1String("*"))
      continue;
    QHostAddress ip;
    if (ip.setAddress(part))
      alt << QStringLiteral("IP:") + ip.toString();
    else if (QRegularExpression(QStringLiteral("^[A-Za-z0-9.-]+$")).match(part).hasMatch())
      alt << QStringLiteral("DNS:") + part;
  }
  alt.removeDuplicates();
  // OpenSSL separates the names by commas; no part can hold one, since the address was split at
  // them.
  const QByteArray altText = alt.join(QLatin1Char(',')).toLatin1();
  const std::pair<int, QByteArray> extensions[] = {{NID_basic_constraints, "critical,CA:TRUE"},
                                                   {NID_key_usage, "critical,digitalSignature,keyCertSign"},
                                                   {NID_ext_key_usage, "serverAuth"},
                                                   {NID_subject_key_identifier, "hash"},
                                                   {NID_subject_alt_name, altText}};
  for (const auto& [nid, value] : extensions) {
    X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value.constData());
    if (!ext)
      Fail(Msg("The server's certificate cannot be made."));
    // X509_add_ext stores a copy, so the extension made here must still be freed.
    X509_add_ext(x.get(), ext, -1);
    X509_EXTENSION_free(ext);
  }
  // Signing comes last because the signature covers all fields set above; a later change would
  // make it invalid. X509_sign returns the signature's size, hence the test for zero or less.
  if (X509_sign(x.get(), key.get(), EVP_sha256()) <= 0)
    Fail(Msg("The server's certificate cannot be signed."));

  auto pem = [](const std::function<int(BIO*)>& write) {
    std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new(BIO_s_mem()), BIO_free);
    if (!bio || write(bio.get()) != 1)
      Fail(Msg("The server's certificate cannot be written."));
    char* data = nullptr;
    // The pointer leads into the BIO's own memory, so the bytes are copied before the BIO is freed
    // on return.
    const long size = BIO_get_mem_data(bio.get(), &data);
    return QByteArray(data, static_cast<int>(size));
  };
  rServerCertificate result;
  result.certificatePem = pem([&](BIO* b) { return PEM_write_bio_X509(b, x.get()); });
  // No cipher is given, so the key is written unencrypted and the server can start without a pass
  // phrase; the file's mode, set by Create, is what protects it.
  result.privateKeyPem =
      pem([&](BIO* b) { return PEM_write_bio_PrivateKey(b, key.get(), nullptr, nullptr, 0, nullptr, nullptr); });
  return result;
}

}  // namespace brevanto
