#include "publication/transport/U_SecureFTPObject.h"

#include "foundation/U_Internationaliseer.h"
#include "foundation/U_LogFiles.h"
#include "foundation/U_MessageDialog.h"
#include "foundation/U_files.h"
#include "platform/files/U_FileLock.h"
#include "platform/files/U_OwnFiles.h"
#include "publication/transport/U_FTPObject.h"
#include "shell/services/U_Notifications.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QThread>

#include <libssh2.h>
#include <libssh2_sftp.h>
#include <openssl/bn.h>
#include <openssl/core_names.h>
#include <openssl/evp.h>
#include <openssl/pem.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <memory>

namespace brevanto {
namespace {

constexpr quint8 kSftpLog = 6;
constexpr qint64 kBlok = 1024 * 1024;
const char* const kSterren = "| ****************************************************************** |";

void Log(const QString& tekst) {
  try {
    WriteLogLine(kSftpLog, tekst);
  } catch (...) {
  }
}

QString Bestandsdeel(const QString& pad) {
  const qsizetype slash = pad.lastIndexOf(u'/');
  return slash < 0 ? pad : pad.mid(slash + 1);
}

QString SftpStatusTekst(unsigned long code) {
  static const char* const teksten[] = {"Success",
                                        "End of file",
                                        "No such file",
                                        "Permission denied",
                                        "Failure",
                                        "Bad message",
                                        "No connection",
                                        "Connection lost",
                                        "Operation unsupported",
                                        "Invalid handle",
                                        "No such path",
                                        "File already exists",
                                        "Write protected",
                                        "No media",
                                        "No space on file system",
                                        "Quota exceeded",
                                        "Unknown principal",
                                        "Lock conflict",
                                        "Directory not empty",
                                        "Not a directory",
                                        "Invalid file name",
                                        "Link loop"};
  return code < std::size(teksten) ? QString::fromLatin1(teksten[code]) : QStringLiteral("SFTP error");
}

QString HostSleutelType(int type) {
  switch (type) {
    case LIBSSH2_HOSTKEY_TYPE_RSA:
      return QStringLiteral("ssh-rsa");
    case LIBSSH2_HOSTKEY_TYPE_ECDSA_256:
      return QStringLiteral("ecdsa-sha2-nistp256");
    case LIBSSH2_HOSTKEY_TYPE_ECDSA_384:
      return QStringLiteral("ecdsa-sha2-nistp384");
    case LIBSSH2_HOSTKEY_TYPE_ECDSA_521:
      return QStringLiteral("ecdsa-sha2-nistp521");
    case LIBSSH2_HOSTKEY_TYPE_ED25519:
      return QStringLiteral("ssh-ed25519");
    default:
      return {};
  }
}

int KnownHostSoort(int type) {
  switch (type) {
    case LIBSSH2_HOSTKEY_TYPE_RSA:
      return LIBSSH2_KNOWNHOST_KEY_SSHRSA;
    case LIBSSH2_HOSTKEY_TYPE_ECDSA_256:
      return LIBSSH2_KNOWNHOST_KEY_ECDSA_256;
    case LIBSSH2_HOSTKEY_TYPE_ECDSA_384:
      return LIBSSH2_KNOWNHOST_KEY_ECDSA_384;
    case LIBSSH2_HOSTKEY_TYPE_ECDSA_521:
      return LIBSSH2_KNOWNHOST_KEY_ECDSA_521;
    case LIBSSH2_HOSTKEY_TYPE_ED25519:
      return LIBSSH2_KNOWNHOST_KEY_ED25519;
    default:
      return LIBSSH2_KNOWNHOST_KEY_UNKNOWN;
  }
}

// The host-key algorithm to prefer for a remembered key of this kind.
QString Algoritme(int knownHostSoort) {
  switch (knownHostSoort) {
    case LIBSSH2_KNOWNHOST_KEY_SSHRSA:
      return QStringLiteral("rsa-sha2-512,rsa-sha2-256");
    case LIBSSH2_KNOWNHOST_KEY_ECDSA_256:
      return QStringLiteral("ecdsa-sha2-nistp256");
    case LIBSSH2_KNOWNHOST_KEY_ECDSA_384:
      return QStringLiteral("ecdsa-sha2-nistp384");
    case LIBSSH2_KNOWNHOST_KEY_ECDSA_521:
      return QStringLiteral("ecdsa-sha2-nistp521");
    case LIBSSH2_KNOWNHOST_KEY_ED25519:
      return QStringLiteral("ssh-ed25519");
    default:
      return {};
  }
}

const char* const kHostKeyAlgoritmen =
    "ssh-ed25519,ecdsa-sha2-nistp256,ecdsa-sha2-nistp384,ecdsa-sha2-nistp521,rsa-sha2-512,rsa-sha2-256";

QString NaamVanHost(const QString& host, int port) {
  return port == 22 ? host : QStringLiteral("[%1]:%2").arg(host).arg(port);
}

// The remembered hosts, read from and written to their own file.
class TKnownHosts {
 public:
  explicit TKnownHosts(LIBSSH2_SESSION* s) : hosts_(libssh2_knownhost_init(s)) {}
  ~TKnownHosts() {
    if (hosts_)
      libssh2_knownhost_free(hosts_);
  }
  bool Lezen(const QByteArray& tekst) {
    if (!hosts_)
      return false;
    for (const QByteArray& regel : tekst.split('\n')) {
      const QByteArray r = regel.trimmed();
      if (r.isEmpty() || r.startsWith('#'))
        continue;
      // A line libssh2 cannot read is kept out, never a reason to fail.
      libssh2_knownhost_readline(hosts_, r.constData(), static_cast<size_t>(r.size()), LIBSSH2_KNOWNHOST_FILE_OPENSSH);
    }
    return true;
  }
  // The remembered entries of a host name.
  QList<libssh2_knownhost*> Van(const QString& naam) const {
    QList<libssh2_knownhost*> gevonden;
    libssh2_knownhost* prev = nullptr;
    libssh2_knownhost* store = nullptr;
    while (hosts_ && libssh2_knownhost_get(hosts_, &store, prev) == 0) {
      if (store->name && QString::fromUtf8(store->name) == naam)
        gevonden << store;
      prev = store;
    }
    return gevonden;
  }
  bool Toevoegen(const QString& naam, const QByteArray& sleutel, int soort) {
    const QByteArray n = naam.toUtf8();
    return libssh2_knownhost_addc(hosts_, n.constData(), nullptr, sleutel.constData(),
                                  static_cast<size_t>(sleutel.size()), nullptr, 0,
                                  LIBSSH2_KNOWNHOST_TYPE_PLAIN | LIBSSH2_KNOWNHOST_KEYENC_RAW | soort, nullptr) == 0;
  }
  QByteArray Tekst() const {
    QByteArray tekst;
    libssh2_knownhost* prev = nullptr;
    libssh2_knownhost* store = nullptr;
    while (hosts_ && libssh2_knownhost_get(hosts_, &store, prev) == 0) {
      char regel[8192];
      size_t lengte = 0;
      if (libssh2_knownhost_writeline(hosts_, store, regel, sizeof(regel), &lengte, LIBSSH2_KNOWNHOST_FILE_OPENSSH) ==
          0)
        tekst += QByteArray(regel, static_cast<qsizetype>(lengte));
      prev = store;
    }
    return tekst;
  }

 private:
  LIBSSH2_KNOWNHOSTS* hosts_;
};

QString BewaardeVingerafdruk(const libssh2_knownhost* entry) {
  return entry && entry->key ? SshVingerafdruk(QByteArray::fromBase64(QByteArray(entry->key))) : QString();
}

// The lock of the known-hosts file: held for one load–change–save, taken
// within a few seconds or not at all.
class TKnownHostsSlot {
 public:
  TKnownHostsSlot() {
    fd_ = OpenLockFile(SftpKnownHostsBestand() + QStringLiteral(".lock"));
    if (fd_ < 0)
      return;
    QElapsedTimer klok;
    klok.start();
    while (!(vast_ = LockFile(fd_, true)) && klok.elapsed() < 10000)
      QThread::msleep(20);
  }
  ~TKnownHostsSlot() {
    if (fd_ >= 0)
      ::close(fd_);
  }
  bool Vast() const { return vast_; }

 private:
  int fd_ = -1;
  bool vast_ = false;
};

bool LibInit() {
  static const bool ok = libssh2_init(0) == 0;
  return ok;
}

// --- RSA login with SHA-2 signatures ------------------------------------------------------------------------

// libssh2 1.10 signs an RSA login with SHA-1 ("ssh-rsa"), which current
// OpenSSH servers refuse. The login is made here instead through libssh2's
// signing callback: the request names "rsa-sha2-256" and carries a SHA-256
// signature made with OpenSSL; the key blob names the same algorithm, which
// servers read as the RSA key it is.
void SshString(QByteArray& uit, const QByteArray& tekst) {
  const quint32 n = static_cast<quint32>(tekst.size());
  uit.append(static_cast<char>(n >> 24)).append(static_cast<char>(n >> 16));
  uit.append(static_cast<char>(n >> 8)).append(static_cast<char>(n));
  uit.append(tekst);
}

QByteArray SshMpint(const BIGNUM* bn) {
  QByteArray b(BN_num_bytes(bn), Qt::Uninitialized);
  BN_bn2bin(bn, reinterpret_cast<unsigned char*>(b.data()));
  if (!b.isEmpty() && (static_cast<unsigned char>(b[0]) & 0x80))
    b.prepend('\0');
  return b;
}

struct rRsaSleutel {
  EVP_PKEY* key = nullptr;
  ~rRsaSleutel() {
    if (key)
      EVP_PKEY_free(key);
  }
};

int PassPhraseCallback(char* buf, int size, int, void* user) {
  const QByteArray* zin = static_cast<const QByteArray*>(user);
  const int n = std::min(size, static_cast<int>(zin->size()));
  memcpy(buf, zin->constData(), static_cast<size_t>(n));
  return n;
}

LIBSSH2_USERAUTH_PUBLICKEY_SIGN_FUNC(RsaSha256Tekenen) {
  (void)session;
  auto* sleutel = static_cast<rRsaSleutel*>(*abstract);
  EVP_MD_CTX* ctx = EVP_MD_CTX_new();
  size_t lengte = 0;
  bool ok = ctx && EVP_DigestSignInit(ctx, nullptr, EVP_sha256(), nullptr, sleutel->key) == 1 &&
            EVP_DigestSign(ctx, nullptr, &lengte, data, data_len) == 1;
  unsigned char* handtekening = ok ? static_cast<unsigned char*>(malloc(lengte)) : nullptr;
  ok = handtekening && EVP_DigestSign(ctx, handtekening, &lengte, data, data_len) == 1;
  EVP_MD_CTX_free(ctx);
  if (!ok) {
    free(handtekening);
    return -1;
  }
  *sig = handtekening;
  *sig_len = lengte;
  return 0;
}

// 1 logged in, 0 refused, -1 not an RSA key in PEM form (left to libssh2).
int RsaInloggen(LIBSSH2_SESSION* session, const QByteArray& user, const QByteArray& pem, const QByteArray& zin,
                QString& fout) {
  if (!pem.contains("-----BEGIN RSA PRIVATE KEY-----") && !pem.contains("-----BEGIN PRIVATE KEY-----") &&
      !pem.contains("-----BEGIN ENCRYPTED PRIVATE KEY-----"))
    return -1;
  rRsaSleutel sleutel;
  BIO* bio = BIO_new_mem_buf(pem.constData(), static_cast<int>(pem.size()));
  QByteArray z = zin;
  sleutel.key = bio ? PEM_read_bio_PrivateKey(bio, nullptr, PassPhraseCallback, &z) : nullptr;
  BIO_free(bio);
  if (!sleutel.key) {
    fout = QStringLiteral("Unable to extract the private key (wrong pass phrase or no key)");
    return 0;
  }
  if (EVP_PKEY_get_base_id(sleutel.key) != EVP_PKEY_RSA)
    return -1;
  BIGNUM* e = nullptr;
  BIGNUM* n = nullptr;
  if (EVP_PKEY_get_bn_param(sleutel.key, OSSL_PKEY_PARAM_RSA_E, &e) != 1 ||
      EVP_PKEY_get_bn_param(sleutel.key, OSSL_PKEY_PARAM_RSA_N, &n) != 1) {
    BN_free(e);
    BN_free(n);
    return -1;
  }
  QByteArray blob;
  SshString(blob, "rsa-sha2-256");
  SshString(blob, SshMpint(e));
  SshString(blob, SshMpint(n));
  BN_free(e);
  BN_free(n);
  void* abstract = &sleutel;
  const int rc =
      libssh2_userauth_publickey(session, user.constData(), reinterpret_cast<const unsigned char*>(blob.constData()),
                                 static_cast<size_t>(blob.size()), RsaSha256Tekenen, &abstract);
  if (rc != 0) {
    char* tekst = nullptr;
    libssh2_session_last_error(session, &tekst, nullptr, 0);
    fout = QString::fromUtf8(tekst ? tekst : "public key refused");
    return 0;
  }
  return 1;
}

}  // namespace

QString SshVingerafdruk(const QByteArray& blob) {
  QByteArray b64 = QCryptographicHash::hash(blob, QCryptographicHash::Sha256).toBase64();
  while (b64.endsWith('='))
    b64.chop(1);
  return QStringLiteral("SHA256:") + QString::fromLatin1(b64);
}

QString SftpKnownHostsBestand() {
  return AdminFolderExpanded() + QStringLiteral("/sftp_known_hosts");
}

TSecureFTPObject::TSecureFTPObject() = default;

TSecureFTPObject::~TSecureFTPObject() {
  globDirectoryList.clear();
  // The parts one by one, as the connection was built.
  for (int deel = 0; deel < 4; ++deel) {
    FTPPauze(200);
    if (deel == 0 && sftp_) {
      libssh2_sftp_shutdown(sftp_);
      sftp_ = nullptr;
    } else if (deel == 1) {
      Loskoppelen();
    }
  }
}

void TSecureFTPObject::Loskoppelen() {
  if (sftp_) {
    libssh2_sftp_shutdown(sftp_);
    sftp_ = nullptr;
  }
  if (session_) {
    libssh2_session_disconnect(session_, "Closing");
    libssh2_session_free(session_);
    session_ = nullptr;
  }
  if (sock_ >= 0) {
    ::close(sock_);
    sock_ = -1;
  }
}

void TSecureFTPObject::BR_FTP_CreateFTPObject() {
  if (aangemaakt_) {
    Log(
        QStringLiteral("BR_FTP_CreateFTPObject - not ( (ScSFTPClient = nil) or (ScSSHClient = nil) or (ScFileStorage = "
                       "nil) )"));
    return;
  }
  currentTransferType = 0;
  aangemaakt_ = LibInit();
  if (!aangemaakt_) {
    Log(
        QStringLiteral("BR_FTP_CreateFTPObject - Stop -> (ScSFTPClient = nil) or (ScSSHClient = nil) or "
                       "(ScFileStorage = nil)"));
    BR_FTP_Stop = true;
  }
}

void TSecureFTPObject::BR_FTP_FTPActieMelding(const QString& Melding, TFTPActieLijst* ListBox_FTP) {
  try {
    const QString regel = FTPActieRegel(Melding);
    if (ListBox_FTP)
      ListBox_FTP->RegelToevoegen(regel);
    FTPPompen();
    Log(QStringLiteral("BR_FTP_FTPActieMelding -> ") + regel);
  } catch (...) {
  }
}

QString TSecureFTPObject::OperatieNaam(int operatie) {
  static const char* const namen[] = {"OpeningFile",
                                      "OpeningDir",
                                      "ClosingHandle",
                                      "ReadingFile",
                                      "ReadingDir",
                                      "WritingFile",
                                      "RemovingFile",
                                      "RenamingFile",
                                      "MakingDirectory",
                                      "RemovingDirectory",
                                      "RetrievingFileAttrs",
                                      "SettingFileAttrs",
                                      "ReadingLink",
                                      "CreatingLink",
                                      "RetrievingAbsolutePath",
                                      "Blocking",
                                      "UnBlocking",
                                      "TextSeek",
                                      "CheckingFile",
                                      "QueryingAvailableSpace",
                                      "QueryingUserDirectory",
                                      "RequestExtension",
                                      "CopyingRemoteFile"};
  return operatie >= 0 && operatie < static_cast<int>(std::size(namen)) ? QString::fromLatin1(namen[operatie])
                                                                        : QStringLiteral("Unknown");
}

void TSecureFTPObject::SuccesGebeurtenis(int operatie, const QString& bestand, const QString& bericht) {
  const QString regel = bericht + QStringLiteral(" - ") + OperatieNaam(operatie) + QStringLiteral(": ") + bestand;
  if (regel == previousBericht)
    return;
  previousBericht = regel;
  BR_FTP_FTPActieMelding(regel, GlobalListBox);
}

void TSecureFTPObject::FoutGebeurtenis(int operatie, const QString& bestand, int code, const QString& bericht) {
  ActionSuccesfull = false;
  BR_FTP_FTPActieMelding(bericht + QStringLiteral(" (") + QString::number(code) + QStringLiteral(") - ") +
                             OperatieNaam(operatie) + QStringLiteral(": ") + bestand,
                         GlobalListBox);
}

// The error of the last failed call as the client's error event.
void TSecureFTPObject::Fout(int operatie, const QString& bestand) {
  if (session_ && libssh2_session_last_errno(session_) == LIBSSH2_ERROR_SFTP_PROTOCOL && sftp_) {
    const unsigned long code = libssh2_sftp_last_error(sftp_);
    FoutGebeurtenis(operatie, bestand, static_cast<int>(code), SftpStatusTekst(code));
    return;
  }
  char* tekst = nullptr;
  const int code = session_ ? libssh2_session_last_error(session_, &tekst, nullptr, 0) : -1;
  FoutGebeurtenis(operatie, bestand, code,
                  tekst && *tekst ? QString::fromUtf8(tekst) : QStringLiteral("Not connected"));
}

QString TSecureFTPObject::Pad(const QString& pad, bool trimFirst) const {
  QString p = pad;
  if (trimFirst) {
    if (p.startsWith(u'/'))
      p.remove(0, 1);
    if (p.endsWith(u'/'))
      p.chop(1);
  }
  if (!GlobalUploadDir.isEmpty() && !p.startsWith(GlobalUploadDir))
    p = GlobalUploadDir + (GlobalUploadDir.endsWith(u'/') ? QString() : QStringLiteral("/")) + p;
  p.replace(u'\\', u'/');
  if (p.startsWith(u'/'))
    p.remove(0, 1);
  if (p.endsWith(u'/'))
    p.chop(1);
  return p;
}

QString TSecureFTPObject::Cipher() const {
  const char* m = session_ ? libssh2_session_methods(session_, LIBSSH2_METHOD_CRYPT_CS) : nullptr;
  return m ? QString::fromLatin1(m) : QString();
}

QString TSecureFTPObject::Mac() const {
  const char* m = session_ ? libssh2_session_methods(session_, LIBSSH2_METHOD_MAC_CS) : nullptr;
  return m ? QString::fromLatin1(m) : QString();
}

bool TSecureFTPObject::BR_FTP_VerbindingActief() const {
  return sftp_ != nullptr;
}

// --- connect ----------------------------------------------------------------------------------------------------

bool TSecureFTPObject::HostKeyGoed(const QString& host, int port, TFTPActieLijst* lijst) {
  size_t lengte = 0;
  int type = 0;
  const char* ruw = libssh2_session_hostkey(session_, &lengte, &type);
  if (!ruw)
    return false;
  const QByteArray sleutel(ruw, static_cast<qsizetype>(lengte));
  const QString naam = NaamVanHost(host, port);
  const QString vingerafdruk = SshVingerafdruk(sleutel);
  const QString soortNaam = HostSleutelType(type);
  const int soort = KnownHostSoort(type);

  const auto bekende = [&](TKnownHosts& hosts) {
    QString fout;
    const std::optional<QByteArray> tekst = ReadOwnFile(SftpKnownHostsBestand(), &fout);
    return fout.isEmpty() && hosts.Lezen(tekst.value_or(QByteArray()));
  };
  {
    TKnownHosts hosts(session_);
    if (!bekende(hosts))
      return false;
    const QList<libssh2_knownhost*> entries = hosts.Van(naam);
    for (const libssh2_knownhost* e : entries)
      if ((e->typemask & LIBSSH2_KNOWNHOST_KEY_MASK) == soort && QByteArray::fromBase64(QByteArray(e->key)) == sleutel)
        return true;
    if (!entries.isEmpty()) {
      Log(QStringLiteral("ScSSHClientServerKeyValidate - Key not valide"));
      BR_FTP_FTPActieMelding(
          GeefBericht(QStringLiteral("31563"), soortNaam + u' ' + vingerafdruk, BewaardeVingerafdruk(entries.first())),
          lijst);
      return false;
    }
  }
  // Seen for the first time: the user decides, never the program alone.
  const QString wie = naam;
  const QString wat = soortNaam + u' ' + vingerafdruk;
  if (ZonderGebruiker) {
    Log(GeefBericht(QStringLiteral("31562"), wie, wat));
    BR_FTP_FTPActieMelding(GeefBericht(QStringLiteral("31562"), wie, wat), lijst);
    try {
      BRWindowsNotification(wnkWarning, 31567, 31562, wie, wat, -1, true);
    } catch (...) {
    }
    return false;
  }
  if (ShowMessageDialog(GeefBericht(QStringLiteral("31568")), 31560, QStringLiteral("%1 (%2)").arg(host).arg(port), wat,
                        kMsgJaNee, 31561) != kMrYes) {
    BR_FTP_FTPActieMelding(GeefBericht(QStringLiteral("31562"), wie, wat), lijst);
    return false;
  }
  // Stored under the lock, read again first: another workstation may have
  // added a host meanwhile.
  TKnownHostsSlot slot;
  if (!slot.Vast())
    return false;
  TKnownHosts hosts(session_);
  if (!bekende(hosts))
    return false;
  if (hosts.Van(naam).isEmpty() && !hosts.Toevoegen(naam, sleutel, soort))
    return false;
  QString fout;
  if (!WriteOwnFile(SftpKnownHostsBestand(), hosts.Tekst(), {}, &fout)) {
    Log(QStringLiteral("sftp_known_hosts: ") + fout);
    return false;
  }
  return true;
}

bool TSecureFTPObject::Verbinden(const QString& host, int port, const QString& user, const QString& password,
                                 const QString& privateKey, tbrSecureAuthentication authentication,
                                 TFTPActieLijst* lijst) {
  const int limiet = FTPTestHook().tijdslimietSeconden;
  // The socket, with the time-out on the connect itself.
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* adressen = nullptr;
  const QByteArray h = host.toUtf8();
  const QByteArray p = QByteArray::number(port);
  if (::getaddrinfo(h.constData(), p.constData(), &hints, &adressen) != 0 || !adressen) {
    BR_FTP_FTPActieMelding(QStringLiteral("Error : Host not found: ") + host, lijst);
    return false;
  }
  std::unique_ptr<addrinfo, decltype(&::freeaddrinfo)> vrij(adressen, ::freeaddrinfo);
  for (addrinfo* a = adressen; a && sock_ < 0; a = a->ai_next) {
    const int s = ::socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC | SOCK_NONBLOCK, a->ai_protocol);
    if (s < 0)
      continue;
    if (::connect(s, a->ai_addr, a->ai_addrlen) != 0 && errno == EINPROGRESS) {
      pollfd pfd{s, POLLOUT, 0};
      int fout = 0;
      socklen_t len = sizeof(fout);
      if (::poll(&pfd, 1, limiet * 1000) == 1 && ::getsockopt(s, SOL_SOCKET, SO_ERROR, &fout, &len) == 0 && fout == 0) {
        sock_ = s;
        break;
      }
    } else if (errno == 0 || errno == EISCONN) {
      sock_ = s;
      break;
    }
    ::close(s);
  }
  if (sock_ < 0) {
    BR_FTP_FTPActieMelding(QStringLiteral("Error : Cannot connect to ") + host + u':' + QString::number(port), lijst);
    return false;
  }
  ::fcntl(sock_, F_SETFL, ::fcntl(sock_, F_GETFL) & ~O_NONBLOCK);
  // Small requests (open, close, a file's last packet) go out at once
  // instead of waiting for the previous packet's acknowledgement.
  const int an = 1;
  ::setsockopt(sock_, IPPROTO_TCP, TCP_NODELAY, &an, sizeof(an));
  session_ = libssh2_session_init();
  if (!session_)
    return false;
  libssh2_session_set_blocking(session_, 1);
  libssh2_session_set_timeout(session_, static_cast<long>(limiet) * 1000);
  // The remembered key's algorithm first, so that the server shows that key.
  QString voorkeur = QString::fromLatin1(kHostKeyAlgoritmen);
  {
    TKnownHosts hosts(session_);
    QString fout;
    hosts.Lezen(ReadOwnFile(SftpKnownHostsBestand(), &fout).value_or(QByteArray()));
    const QList<libssh2_knownhost*> entries = hosts.Van(NaamVanHost(host, port));
    if (!entries.isEmpty()) {
      const QString eerst = Algoritme(entries.first()->typemask & LIBSSH2_KNOWNHOST_KEY_MASK);
      if (!eerst.isEmpty())
        voorkeur = eerst + u',' + voorkeur;
    }
  }
  libssh2_session_method_pref(session_, LIBSSH2_METHOD_HOSTKEY, voorkeur.toLatin1().constData());
  if (libssh2_session_handshake(session_, sock_) != 0) {
    char* tekst = nullptr;
    libssh2_session_last_error(session_, &tekst, nullptr, 0);
    BR_FTP_FTPActieMelding(QStringLiteral("Error : ") + QString::fromUtf8(tekst ? tekst : "handshake"), lijst);
    return false;
  }
  if (!HostKeyGoed(host, port, lijst))
    return false;
  const QByteArray u = user.toUtf8();
  const QByteArray w = password.toUtf8();
  int rc;
  if (authentication == saPublicKey) {
    const QByteArray k = privateKey.toUtf8();
    QString fout;
    const int rsa = RsaInloggen(session_, u, k, w, fout);
    if (rsa == 0) {
      BR_FTP_FTPActieMelding(QStringLiteral("Error : ") + fout, lijst);
      return false;
    }
    rc = rsa == 1
             ? 0
             : libssh2_userauth_publickey_frommemory(session_, u.constData(), static_cast<size_t>(u.size()), nullptr, 0,
                                                     k.constData(), static_cast<size_t>(k.size()), w.constData());
  } else {
    rc = libssh2_userauth_password_ex(session_, u.constData(), static_cast<unsigned>(u.size()), w.constData(),
                                      static_cast<unsigned>(w.size()), nullptr);
  }
  if (rc != 0) {
    char* tekst = nullptr;
    libssh2_session_last_error(session_, &tekst, nullptr, 0);
    BR_FTP_FTPActieMelding(QStringLiteral("Error : ") + QString::fromUtf8(tekst ? tekst : "authentication failed"),
                           lijst);
    return false;
  }
  return true;
}

bool TSecureFTPObject::BR_FTP_SetFTPConnection(const QString& FTPDoelMap, const QString& SubMap,
                                               const QString& GeselecteerdeMultishop, TFTPActieLijst* ListBox_FTP,
                                               const QString& TheHost, const QString& TheUsername,
                                               const QString& ThePassword, const QString& cPrivateKey, int ThePort,
                                               tbrSecureAuthentication SecureAuthentication,
                                               tbrCHMODToReachFolder SetCHMODOnUploadDir) {
  (void)GeselecteerdeMultishop;
  BR_FTP_Stop = false;
  GlobalListBox = ListBox_FTP;
  const QString sterren = QString::fromLatin1(kSterren);
  for (const QString& regel :
       {QString(), sterren, QStringLiteral("| * Set FTP connection                                             * |"),
        sterren, QString(), sterren, QStringLiteral("| * Host: ") + TheHost,
        QStringLiteral("| * Username: ") + TheUsername, QStringLiteral("| * Port: ") + QString::number(ThePort),
        sterren, QString()})
    Log(regel);
  for (int poging = 1; poging <= 10; ++poging) {
    BR_FTP_FTPActieMelding(QStringLiteral("Set connection. Attempt ") + QString::number(poging), ListBox_FTP);
    QCoreApplication::processEvents();
    if (BR_FTP_Stop)
      return false;
    if (poging == 1 && !aangemaakt_) {
      BR_FTP_Stop = true;
      return false;
    }
    BR_FTP_CloseFTPConnection(false);
    Log(QStringLiteral("Connect SSH"));
    Log(QStringLiteral("ScSSHClient.Connect"));
    if (!Verbinden(TheHost.trimmed(), ThePort, TheUsername, ThePassword, cPrivateKey, SecureAuthentication,
                   ListBox_FTP)) {
      Loskoppelen();
      BR_FTP_Stop = true;
      BR_FTP_FTPActieMelding(QStringLiteral("Connect() failed."), ListBox_FTP);
      continue;
    }
    Log(QStringLiteral("SSH connected"));
    Log(QStringLiteral("Connect SFTP"));
    sftp_ = libssh2_sftp_init(session_);
    if (!sftp_) {
      char* tekst = nullptr;
      libssh2_session_last_error(session_, &tekst, nullptr, 0);
      Loskoppelen();
      BR_FTP_Stop = true;
      BR_FTP_FTPActieMelding(QStringLiteral("Connect() failed."), ListBox_FTP);
      BR_FTP_FTPActieMelding(QStringLiteral("Error : ") + QString::fromUtf8(tekst ? tekst : ""), ListBox_FTP);
      continue;
    }
    BR_FTP_FTPActieMelding(QStringLiteral("Connected"), ListBox_FTP);
    QCoreApplication::processEvents();
    if (BR_FTP_Stop)
      return false;
    Log(QStringLiteral("SFTP connected"));
    QString map = FTPDoelMap;
    map.replace(u'\\', u'/');
    if (map.startsWith(u'/'))
      map.remove(0, 1);
    if (map.endsWith(u'/'))
      map.chop(1);
    if (!SubMap.isEmpty())
      map += (map.isEmpty() || map.endsWith(u'/') ? QString() : QStringLiteral("/")) + SubMap;
    GlobalUploadDir.clear();
    if (!map.isEmpty())
      BR_FTP_MakeDirectory(map, ListBox_FTP, SetCHMODOnUploadDir);
    GlobalUploadDir = map;
    FTPPauze(2000);
    return !BR_FTP_Stop;
  }
  return false;
}

void TSecureFTPObject::BR_FTP_CloseFTPConnection(bool DelObj) {
  (void)DelObj;
  Log(QStringLiteral("Closing SFTP connection"));
  Loskoppelen();
  FTPPauze(1500);
}

void TSecureFTPObject::BR_FTP_ZetTransferType(tbrFTPDataTransferType DeType, TFTPActieLijst* ListBox_FTP) {
  if (static_cast<int>(DeType) == currentTransferType)
    return;
  BR_FTP_FTPActieMelding(QStringLiteral("Change transfer type"), ListBox_FTP);
  currentTransferType = static_cast<int>(DeType);
}

// --- files ------------------------------------------------------------------------------------------------------

bool TSecureFTPObject::BR_FTP_UploadFileWithPath(const QString& DeLocalFile, const QString& DeRemoteFile,
                                                 TFTPActieLijst* ListBox_FTP, bool VerwijderBronBestandNaUpload,
                                                 bool DeStop, bool ForceASCIIToUnix) {
  (void)DeStop;
  (void)ForceASCIIToUnix;
  ActionSuccesfull = true;
  const QString pad = Pad(DeRemoteFile);
  const QString naam = Bestandsdeel(pad);
  BR_FTP_FTPActieMelding(QStringLiteral("Start upload: ") + naam, ListBox_FTP);
  if (!FTPBestandsnaamGeldig(naam)) {
    BR_FTP_FTPActieMelding(FTPNaamGeweigerdRegel(naam), ListBox_FTP);
    return false;
  }
  QFile bron(DeLocalFile);
  const auto mislukt = [&] {
    if (VerwijderBronBestandNaUpload && QFileInfo(DeLocalFile).exists() && QFileInfo(DeLocalFile).size() == 0)
      QFile::remove(DeLocalFile);
    return false;
  };
  if (!bron.open(QIODevice::ReadOnly)) {
    FoutGebeurtenis(soOpeningFile, DeLocalFile, -1, bron.errorString());
    return mislukt();
  }
  if (!sftp_) {
    FoutGebeurtenis(soOpeningFile, pad, -1, QStringLiteral("Not connected"));
    return mislukt();
  }
  const QByteArray p = pad.toUtf8();
  LIBSSH2_SFTP_HANDLE* h =
      libssh2_sftp_open_ex(sftp_, p.constData(), static_cast<unsigned>(p.size()),
                           LIBSSH2_FXF_WRITE | LIBSSH2_FXF_CREAT | LIBSSH2_FXF_TRUNC, 0644, LIBSSH2_SFTP_OPENFILE);
  if (!h) {
    Fout(soOpeningFile, pad);
    return mislukt();
  }
  // 1 MiB at a time, so that libssh2 keeps several packets in flight; events
  // between the blocks keep the window alive and let the cancel button in.
  QByteArray blok(std::clamp<qint64>(bron.size(), 1, kBlok), Qt::Uninitialized);
  bool goed = true;
  QElapsedTimer pomp;
  pomp.start();
  while (goed) {
    const qint64 n = bron.read(blok.data(), blok.size());
    if (n < 0) {
      FoutGebeurtenis(soReadingFile, DeLocalFile, -1, bron.errorString());
      goed = false;
      break;
    }
    if (n == 0)
      break;
    qint64 geschreven = 0;
    while (geschreven < n) {
      const ssize_t w = libssh2_sftp_write(h, blok.constData() + geschreven, static_cast<size_t>(n - geschreven));
      if (w <= 0) {
        Fout(soWritingFile, pad);
        goed = false;
        break;
      }
      geschreven += w;
    }
    if (pomp.elapsed() >= 100) {
      QCoreApplication::processEvents();
      pomp.restart();
    }
    if (BR_FTP_Stop) {
      FoutGebeurtenis(soWritingFile, pad, -1, QStringLiteral("Stopped"));
      goed = false;
    }
  }
  if (libssh2_sftp_close_handle(h) != 0 && goed) {
    Fout(soClosingHandle, pad);
    goed = false;
  }
  if (!goed)
    return mislukt();
  SuccesGebeurtenis(soWritingFile, pad, QStringLiteral("Success"));
  if (VerwijderBronBestandNaUpload)
    QFile::remove(DeLocalFile);
  return ActionSuccesfull;
}

void TSecureFTPObject::BR_FTP_ZetRechtenBestand(const QString& DeRemoteFile, const QString& DeRechten,
                                                TFTPActieLijst* ListBox_FTP) {
  const QString pad = Pad(DeRemoteFile, true);
  static const QStringList bekend = {"600", "644", "664", "700", "744", "750", "755", "770", "773", "775", "777"};
  const unsigned long modus = bekend.contains(DeRechten) ? DeRechten.toULong(nullptr, 8) : 0644;
  BR_FTP_FTPActieMelding(QStringLiteral("CHMOD file (") + DeRechten + QStringLiteral(") ") + pad, ListBox_FTP);
  if (!sftp_)
    return;
  LIBSSH2_SFTP_ATTRIBUTES attrs{};
  attrs.flags = LIBSSH2_SFTP_ATTR_PERMISSIONS;
  attrs.permissions = modus;
  const QByteArray p = pad.toUtf8();
  if (libssh2_sftp_stat_ex(sftp_, p.constData(), static_cast<unsigned>(p.size()), LIBSSH2_SFTP_SETSTAT, &attrs) != 0)
    Fout(soSettingFileAttrs, pad);
  else
    SuccesGebeurtenis(soSettingFileAttrs, pad, QStringLiteral("Success"));
}

void TSecureFTPObject::BR_FTP_MakeDirectory(const QString& TheDir, TFTPActieLijst* ListBox_FTP,
                                            tbrCHMODToReachFolder SetCHMODOnDir) {
  const QString pad = Pad(TheDir, true);
  BR_FTP_FTPActieMelding(QStringLiteral("Make directory: ") + pad, ListBox_FTP);
  if (!sftp_)
    return;
  QString opgebouwd;
  for (const QString& segment : pad.split(u'/', Qt::SkipEmptyParts)) {
    opgebouwd += (opgebouwd.isEmpty() ? QString() : QStringLiteral("/")) + segment;
    const QByteArray p = opgebouwd.toUtf8();
    if (LIBSSH2_SFTP_HANDLE* d =
            libssh2_sftp_open_ex(sftp_, p.constData(), static_cast<unsigned>(p.size()), 0, 0, LIBSSH2_SFTP_OPENDIR)) {
      libssh2_sftp_close_handle(d);
      continue;
    }
    if (libssh2_sftp_mkdir_ex(sftp_, p.constData(), static_cast<unsigned>(p.size()), 0755) != 0) {
      Fout(soMakingDirectory, opgebouwd);
      continue;
    }
    SuccesGebeurtenis(soMakingDirectory, opgebouwd, QStringLiteral("Success"));
    if (SetCHMODOnDir == ctrf755 || SetCHMODOnDir == ctrf775) {
      LIBSSH2_SFTP_ATTRIBUTES attrs{};
      attrs.flags = LIBSSH2_SFTP_ATTR_PERMISSIONS;
      attrs.permissions = SetCHMODOnDir == ctrf755 ? 0755 : 0775;
      if (libssh2_sftp_stat_ex(sftp_, p.constData(), static_cast<unsigned>(p.size()), LIBSSH2_SFTP_SETSTAT, &attrs) !=
          0)
        Fout(soSettingFileAttrs, opgebouwd);
    }
  }
}

QStringList TSecureFTPObject::BR_FTP_GetList(const QString& cDirectory, const QString& cSpecifier,
                                             TFTPActieLijst* ListBox_FTP) {
  BR_FTP_FTPActieMelding(QStringLiteral("Get list of files"), ListBox_FTP);
  QString pad = Pad(cDirectory);
  if (pad.isEmpty())
    pad = QStringLiteral(".");
  BR_FTP_FTPActieMelding(QStringLiteral("Get list ") + pad, ListBox_FTP);
  globDirectoryList.clear();
  if (!sftp_)
    throw EFTPFout(QStringLiteral("The folder \"%1\" cannot be read: not connected").arg(pad).toStdString());
  const QByteArray p = pad.toUtf8();
  LIBSSH2_SFTP_HANDLE* d =
      libssh2_sftp_open_ex(sftp_, p.constData(), static_cast<unsigned>(p.size()), 0, 0, LIBSSH2_SFTP_OPENDIR);
  if (!d) {
    Fout(soOpeningDir, pad);
    const unsigned long code = libssh2_sftp_last_error(sftp_);
    throw EFTPFout(
        QStringLiteral("The folder \"%1\" cannot be opened: %2").arg(pad, SftpStatusTekst(code)).toStdString());
  }
  char naam[1024];
  char lang[2048];
  for (;;) {
    LIBSSH2_SFTP_ATTRIBUTES attrs{};
    const int n = libssh2_sftp_readdir_ex(d, naam, sizeof(naam), lang, sizeof(lang), &attrs);
    if (n == 0)
      break;
    if (n < 0) {
      Fout(soReadingDir, pad);
      libssh2_sftp_close_handle(d);
      throw EFTPFout(QStringLiteral("The folder \"%1\" cannot be read").arg(pad).toStdString());
    }
    const QString entry = QString::fromUtf8(naam, n);
    if (entry == QLatin1String(".") || entry == QLatin1String("..") || lang[0] == 'd')
      continue;
    if (!(attrs.flags & LIBSSH2_SFTP_ATTR_SIZE) || attrs.filesize <= 5)
      continue;
    globDirectoryList << entry;
  }
  libssh2_sftp_close_handle(d);
  QStringList namen;
  const bool filter = !cSpecifier.isEmpty() && cSpecifier != QLatin1String("*.*");
  const QString extensie = filter ? cSpecifier.mid(cSpecifier.lastIndexOf(u'.')) : QString();
  for (const QString& entry : std::as_const(globDirectoryList)) {
    if (filter) {
      const qsizetype punt = entry.lastIndexOf(u'.');
      if (punt < 0 || entry.mid(punt) != extensie)
        continue;
    }
    const QString deel = Bestandsdeel(entry);
    if (!FTPBestandsnaamGeldig(deel)) {
      BR_FTP_FTPActieMelding(FTPNaamGeweigerdRegel(deel), ListBox_FTP);
      continue;
    }
    namen << deel;
  }
  return namen;
}

bool TSecureFTPObject::BR_FTP_DownloadWithPath(const QString& aSourceFile, const QString& aDestFile,
                                               TFTPActieLijst* ListBox_FTP) {
  ActionSuccesfull = true;
  const QString pad = Pad(aSourceFile);
  const QString naam = Bestandsdeel(pad);
  BR_FTP_FTPActieMelding(QStringLiteral("Get file: ") + naam, ListBox_FTP);
  const auto mislukt = [&] {
    BR_FTP_FTPActieMelding(QStringLiteral("File not downloaded: ") + naam, ListBox_FTP);
    return false;
  };
  if (!FTPBestandsnaamGeldig(naam)) {
    BR_FTP_FTPActieMelding(FTPNaamGeweigerdRegel(naam), ListBox_FTP);
    return mislukt();
  }
  if (!sftp_)
    return mislukt();
  const QByteArray p = pad.toUtf8();
  LIBSSH2_SFTP_HANDLE* h = libssh2_sftp_open_ex(sftp_, p.constData(), static_cast<unsigned>(p.size()), LIBSSH2_FXF_READ,
                                                0, LIBSSH2_SFTP_OPENFILE);
  if (!h) {
    Fout(soOpeningFile, pad);
    return mislukt();
  }
  // Beside the target, renamed on success: no partial file on failure.
  QSaveFile doel(aDestFile);
  bool goed = doel.open(QIODevice::WriteOnly);
  if (!goed)
    FoutGebeurtenis(soOpeningFile, aDestFile, -1, doel.errorString());
  QByteArray blok(kBlok, Qt::Uninitialized);
  QElapsedTimer pomp;
  pomp.start();
  while (goed) {
    const ssize_t n = libssh2_sftp_read(h, blok.data(), static_cast<size_t>(kBlok));
    if (n == 0)
      break;
    if (n < 0) {
      Fout(soReadingFile, pad);
      goed = false;
      break;
    }
    if (doel.write(blok.constData(), n) != n) {
      FoutGebeurtenis(soReadingFile, aDestFile, -1, doel.errorString());
      goed = false;
    }
    if (pomp.elapsed() >= 100) {
      QCoreApplication::processEvents();
      pomp.restart();
    }
    if (BR_FTP_Stop) {
      FoutGebeurtenis(soReadingFile, pad, -1, QStringLiteral("Stopped"));
      goed = false;
    }
  }
  libssh2_sftp_close_handle(h);
  if (!goed || !doel.commit()) {
    doel.cancelWriting();
    return mislukt();
  }
  SuccesGebeurtenis(soReadingFile, pad, QStringLiteral("Success"));
  BR_FTP_FTPActieMelding(QStringLiteral("File downloaded: ") + naam, ListBox_FTP);
  return ActionSuccesfull;
}

bool TSecureFTPObject::BR_FTP_DeleteFileWithPath(const QString& aFile, TFTPActieLijst* ListBox_FTP) {
  const QString pad = Pad(aFile);
  const QString naam = Bestandsdeel(pad);
  if (!FTPBestandsnaamGeldig(naam)) {
    BR_FTP_FTPActieMelding(FTPNaamGeweigerdRegel(naam), ListBox_FTP);
    return false;
  }
  BR_FTP_FTPActieMelding(QStringLiteral("Deleting file: ") + naam, ListBox_FTP);
  const QByteArray p = pad.toUtf8();
  const bool ok = sftp_ && libssh2_sftp_unlink_ex(sftp_, p.constData(), static_cast<unsigned>(p.size())) == 0;
  if (!ok)
    Fout(soRemovingFile, pad);
  BR_FTP_FTPActieMelding((ok ? QStringLiteral("File deleted: ") : QStringLiteral("File not deleted: ")) + naam,
                         ListBox_FTP);
  return ok;
}

void TSecureFTPObject::BR_FTP_RenameFileWithPath(const QString& cOldFileName, const QString& cNewFileName,
                                                 TFTPActieLijst* ListBox_FTP) {
  const QString oud = Pad(cOldFileName);
  const QString nieuw = Pad(cNewFileName);
  for (const QString& naam : {Bestandsdeel(oud), Bestandsdeel(nieuw)})
    if (!FTPBestandsnaamGeldig(naam)) {
      BR_FTP_FTPActieMelding(FTPNaamGeweigerdRegel(naam), ListBox_FTP);
      return;
    }
  BR_FTP_FTPActieMelding(QStringLiteral("Renaming file: ") + Bestandsdeel(oud), ListBox_FTP);
  const QByteArray o = oud.toUtf8();
  const QByteArray n = nieuw.toUtf8();
  const bool ok = sftp_ && libssh2_sftp_rename_ex(sftp_, o.constData(), static_cast<unsigned>(o.size()), n.constData(),
                                                  static_cast<unsigned>(n.size()),
                                                  LIBSSH2_SFTP_RENAME_OVERWRITE | LIBSSH2_SFTP_RENAME_ATOMIC |
                                                      LIBSSH2_SFTP_RENAME_NATIVE) == 0;
  if (!ok)
    Fout(soRenamingFile, oud);
  BR_FTP_FTPActieMelding(
      (ok ? QStringLiteral("File renamed: ") : QStringLiteral("File not renamed: ")) + Bestandsdeel(oud), ListBox_FTP);
}

}  // namespace brevanto
