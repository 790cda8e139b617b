/*
 * Speaks FTP, under TLS where the server takes it, through one libcurl easy handle run by a multi
 * handle that keeps the control connection open between requests. BR_FTP_SetFTPConnection comes
 * first: it logs in and walks to the target folder, and map_ remembers the folders entered so far,
 * on which the later calls build their requests. Requests go through Verzenden and Uitvoeren,
 * while libcurl's debug callback feeds Debug, which writes the log and learns from the replies
 * whether TLS was taken. BR_FTP_Stop is the shared cancel flag, read while data moves and between
 * the steps of a connect.
 */
#include "publication/transport/U_FTPObject.h"

#include "foundation/U_Internationaliseer.h"
#include "foundation/U_LogFiles.h"
#include "foundation/U_System.h"
#include "foundation/U_files.h"
#include "platform/files/U_OwnFiles.h"
#include "platform/net/U_HttpClient.h"
#include "publication/transport/U_FTPLijst.h"
#include "shell/services/U_Notifications.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSet>
#include <QUrl>

#include <curl/curl.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <unistd.h>

namespace brevanto {
namespace {

// In bytes; a larger log is set aside as "~old" the next time it is opened.
constexpr qint64 kLogMax = 3000000;
// A listing larger than this is not a folder of the shop.
constexpr qsizetype kMaxLijst = 64 * 1024 * 1024;

// Profiles whose server took TLS once in this run: a later refusal of TLS
// by "the same" server is an attack or a fault, never a reason for plain.
QSet<QString>& TlsGezien() {
  // The entries have the form host, port and user name joined by colons, as built in
  // BR_FTP_SetFTPConnection.
  static QSet<QString> s;
  return s;
}
// Profiles whose plain connection was reported already.
QSet<QString>& PlainGemeld() {
  static QSet<QString> s;
  return s;
}

// The authorities every FTP connection trusts: the system's store and the
// client's extra ones, read once and shared by every control and data
// connection (reading the system's bundle for each data connection would
// cost more than sending a small file). Read again when the extra file
// changes.
X509_STORE* VertrouwdeStore() {
  static X509_STORE* store = nullptr;
  static QString sleutel;
  const QString extra = net::ExtraTrustedCaFile();
  const QFileInfo info(extra);
  // Path, time of change and size together tell whether the extra file is still the one the store
  // was built from. Without an extra file the text is empty and the store is built once.
  const QString nu = extra.isEmpty() ? QString()
                                     : extra + u'|' + QString::number(info.lastModified().toMSecsSinceEpoch()) + u'|' +
                                           QString::number(info.size());
  if (store && nu == sleutel)
    return store;
  // The new store is filled before the old one is given up, so a failed allocation leaves the old
  // one in place for a later call.
  X509_STORE* nieuw = X509_STORE_new();
  if (!nieuw)
    return nullptr;
  X509_STORE_set_default_paths(nieuw);
  if (!extra.isEmpty()) {
    QFile file(extra);
    if (file.open(QIODevice::ReadOnly)) {
      const QByteArray pem = file.readAll();
      if (BIO* bio = BIO_new_mem_buf(pem.constData(), static_cast<int>(pem.size()))) {
        if (STACK_OF(X509_INFO)* infos = PEM_X509_INFO_read_bio(bio, nullptr, nullptr, nullptr)) {
          // A PEM file may also hold keys or revocation lists; only entries with a certificate are
          // added. The store takes its own reference, so the whole list can be freed afterwards.
          for (int i = 0; i < sk_X509_INFO_num(infos); ++i)
            if (X509_INFO* x = sk_X509_INFO_value(infos, i); x->x509)
              X509_STORE_add_cert(nieuw, x->x509);
          sk_X509_INFO_pop_free(infos, X509_INFO_free);
        }
        BIO_free(bio);
      }
    }
  }
  // Drops this function's reference only; a TLS context that still uses the old store keeps it
  // alive through its own.
  if (store)
    X509_STORE_free(store);
  store = nieuw;
  sleutel = nu;
  return store;
}

CURLcode ExtraCa(CURL*, void* sslctx, void*) {
  X509_STORE* store = VertrouwdeStore();
  if (!store)
    return CURLE_OUT_OF_MEMORY;
  // The "set1" form adds a reference for the context. The form that hands over ownership would let
  // the first closed connection free the shared store.
  SSL_CTX_set1_cert_store(static_cast<SSL_CTX*>(sslctx), store);
  return CURLE_OK;
}

int DebugCallback(CURL*, curl_infotype type, char* data, size_t size, void* user) {
  static_cast<TFTPObject*>(user)->Debug(type, data, size);
  return 0;
}

// Returning fewer bytes than were offered counts as a write error in libcurl, so the full amount
// is reported as taken.
size_t Weggooien(char*, size_t size, size_t count, void*) {
  return size * count;
}

QByteArray Encode(const QString& segment) {
  // "/" is encoded as well, so a segment stays one folder: "a b#1" becomes "a%20b%231".
  return QUrl::toPercentEncoding(segment);
}

// A raw command must stay one line: a name with a line break would send a
// second command of the server's choosing.
bool EenRegel(const QString& tekst) {
  return !tekst.contains(u'\r') && !tekst.contains(u'\n') && !tekst.contains(QChar(0));
}

bool IsAsciiExtensie(const QString& bestand) {
  // Only the last extension counts, without regard to case: "index.Html" is text, "page.php.gz" is
  // not.
  const QString ext = QFileInfo(bestand).suffix().toUpper();
  static const QStringList ascii = {"HTM", "HTML", "JS", "XML", "CGI", "PHP"};
  return ascii.contains(ext);
}

}  // namespace

TFTPObject::TFTPObject() = default;

// The handles go first: closing the connection can still send QUIT, which reaches Debug and needs
// the open log.
TFTPObject::~TFTPObject() {
  HandleWeg();
  if (logFd_ >= 0)
    ::close(logFd_);
}

void TFTPObject::HandleWeg() {
  // The multi handle holds the connection: its end sends QUIT.
  if (multi_)
    curl_multi_cleanup(multi_);
  multi_ = nullptr;
  if (BR_FTP_objFTP)
    curl_easy_cleanup(BR_FTP_objFTP);
  BR_FTP_objFTP = nullptr;
  // The login and the folder position end with the connection; a next connect starts in the login
  // folder again.
  ingelogd_ = false;
  map_.clear();
}

void TFTPObject::BR_FTP_CreateFTPObject() {
  if (BR_FTP_objFTP)
    return;
  BR_FTP_objFTP = curl_easy_init();
  // Zero is the unknown type, so the first upload on a new handle announces its type.
  currentTransferType = 0;
  if (!BR_FTP_objFTP)
    BR_FTP_Stop = true;
  else
    HandleInstellen();
}

// These options stay on the handle through all its requests, so every newly made handle must pass
// through here before its first one. The time limit is read at this moment; a later change of the
// hook reaches only the next handle.
void TFTPObject::HandleInstellen() {
  CURL* c = BR_FTP_objFTP;
  const long limiet = FTPTestHook().tijdslimietSeconden;
  // Keeps libcurl from using signals for its time-outs, which do not go together with a program
  // that has threads.
  curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
  // libcurl keeps the pointer, so the buffer must live as long as the handle; it is a member for
  // that reason.
  curl_easy_setopt(c, CURLOPT_ERRORBUFFER, foutTekst_);
  curl_easy_setopt(c, CURLOPT_FTP_FILEMETHOD, static_cast<long>(CURLFTPMETHOD_MULTICWD));
  curl_easy_setopt(c, CURLOPT_FTPSSLAUTH, static_cast<long>(CURLFTPAUTH_TLS));
  // Once TLS is taken, the certificate must lead to a trusted authority and name the host, or the
  // connect fails.
  curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
  // The store comes from ExtraCa; libcurl's own loading of the bundle for
  // every connection is left out.
  curl_easy_setopt(c, CURLOPT_CAINFO, nullptr);
  curl_easy_setopt(c, CURLOPT_CAPATH, nullptr);
  curl_easy_setopt(c, CURLOPT_SSL_CTX_FUNCTION, ExtraCa);
  // TLS 1.2 at most: servers that demand the control connection's TLS
  // session on every data connection (vsftpd's default) refuse the data
  // connections of a reused control connection under 1.3 (522).
  curl_easy_setopt(c, CURLOPT_SSLVERSION,
                   static_cast<long>(CURL_SSLVERSION_TLSv1_2) | static_cast<long>(CURL_SSLVERSION_MAX_TLSv1_2));
  curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, limiet);
  curl_easy_setopt(c, CURLOPT_SERVER_RESPONSE_TIMEOUT, limiet);
  // Less than one byte per second during the whole limit ends the transfer. A stalled connection
  // is given up this way, while a large file that keeps moving may take as long as it needs.
  curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
  curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, limiet);
  // In milliseconds, unlike the limits above: 60 seconds become 60000. It covers the wait for the
  // server's data connection in active mode.
  curl_easy_setopt(c, CURLOPT_ACCEPTTIMEOUT_MS, limiet * 1000);
  curl_easy_setopt(c, CURLOPT_TCP_KEEPALIVE, 1L);
  // Without this libcurl does not call the debug function, and then the log stays empty and
  // beveiligd_ can never become true.
  curl_easy_setopt(c, CURLOPT_VERBOSE, 1L);
  curl_easy_setopt(c, CURLOPT_DEBUGFUNCTION, DebugCallback);
  curl_easy_setopt(c, CURLOPT_DEBUGDATA, this);
  curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "ftp");
}

QString TFTPObject::LaatsteFout() const {
  // A local failure, such as a file that cannot be opened, goes before libcurl's text, which may
  // be empty or about something else then.
  if (!eigenFout_.isEmpty())
    return eigenFout_;
  return QString::fromUtf8(foutTekst_);
}

// The path is relative to the login folder. Folders "www" and "a b" with file "x.php" give
// "www/a%20b/x.php"; without a file the address ends in "/" and means the folder itself.
QByteArray TFTPObject::Adres(const QStringList& map, const QString& bestand) const {
  QString host = host_;
  // A colon in the host means an IPv6 address, which needs brackets to keep its colons apart from
  // the one before the port.
  if (host.contains(u':') && !host.startsWith(u'['))
    host = u'[' + host + u']';
  QByteArray adres =
      "ftp://" + (host.startsWith(u'[') ? host.toUtf8() : QUrl::toAce(host)) + ':' + QByteArray::number(poort_) + '/';
  for (const QString& segment : map)
    adres += Encode(segment) + '/';
  if (!bestand.isEmpty())
    adres += Encode(bestand);
  return adres;
}

// --- the transfer log ------------------------------------------------------------------------------------------

void TFTPObject::LogOpenen() {
  // The log is opened once and then stays open for the life of the object, so its size is checked
  // only here.
  if (logFd_ >= 0)
    return;
  const QString map = AdminFolderExpanded();
  // Without an administration folder there is no log, and LogSchrijven then does nothing.
  if (map.isEmpty())
    return;
  const QString pad = map + QStringLiteral("/BrevantoFTP.log");
  const QFileInfo info(pad);
  if (info.exists() && !info.isSymLink() && info.size() > kLogMax) {
    // QFile::rename does not replace an existing file, so the older copy has to go first.
    QFile::remove(pad + QStringLiteral("~old"));
    QFile::rename(pad, pad + QStringLiteral("~old"));
  }
  logFd_ = OpenOwnFileForAppend(pad);
}

void TFTPObject::LogSchrijven(const QByteArray& regel) {
  if (logFd_ < 0)
    return;
  const QByteArray volledig =
      QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz ")).toUtf8() + regel + "\r\n";
  // A line that cannot be written is dropped; the log must not stop a transfer.
  const ssize_t n = ::write(logFd_, volledig.constData(), static_cast<size_t>(volledig.size()));
  (void)n;
}

void TFTPObject::Debug(int type, const char* data, size_t size) {
  const QByteArray stuk(data, static_cast<qsizetype>(size));
  switch (type) {
    case CURLINFO_TEXT:
      LogSchrijven("* " + stuk.trimmed());
      break;
    case CURLINFO_HEADER_OUT: {
      // One call may carry several commands; each is logged on its own line, with the password
      // masked before it gets there.
      for (QByteArray regel : stuk.split('\n')) {
        regel = regel.trimmed();
        if (regel.isEmpty())
          continue;
        if (regel.startsWith("PASS ") || regel == "PASS")
          regel = "PASS ********";
        // Marks that the next reply line answers this command, which is how the reply branch finds
        // it.
        if (regel.startsWith("AUTH "))
          authAangeboden_ = true;
        LogSchrijven("> " + regel);
      }
      break;
    }
    case CURLINFO_HEADER_IN: {
      // Replies arrive in pieces of any length, so the unfinished rest waits for its line end:
      // "23" and then "4 ok\r\n" give the one line "234 ok".
      regelRest_ += stuk;
      qsizetype eind;
      while ((eind = regelRest_.indexOf('\n')) >= 0) {
        const QByteArray regel = regelRest_.left(eind).trimmed();
        regelRest_.remove(0, eind + 1);
        if (regel.isEmpty())
          continue;
        LogSchrijven("< " + regel);
        // Kept because the progress lines quote the server's own words as the reason of a failure.
        laatsteAntwoord_ = QString::fromUtf8(regel);
        if (authAangeboden_) {
          // The reply to AUTH TLS: 234 takes TLS, a refusal leaves plain.
          authAangeboden_ = false;
          if (regel.startsWith("234"))
            beveiligd_ = true;
          else if (regel.size() >= 3 && (regel[0] == '4' || regel[0] == '5'))
            authGeweigerd_ = true;
        }
      }
      break;
    }
    default:
      break;  // the data itself never reaches the log
  }
}

// --- requests ------------------------------------------------------------------------------------------------

namespace {

// What one request works with, kept on the caller's stack until Verzenden returns. At most one of
// the source, target and buffer is set, and that choice makes it an upload, a download or a
// listing; with none of them no data is moved. The pointers are borrowed, not owned.
struct rPerform {
  explicit rPerform(TFTPObject* o) : object(o) {}
  TFTPObject* object;
  QFile* bron = nullptr;
  QSaveFile* doel = nullptr;
  QByteArray* buffer = nullptr;
  bool schrijfFout = false;
  QElapsedTimer pomp;
};

size_t Lezen(char* buffer, size_t size, size_t count, void* user) {
  auto* p = static_cast<rPerform*>(user);
  const qint64 n = p->bron->read(buffer, static_cast<qint64>(size * count));
  // Zero bytes mean the end of the file and end the upload normally; a read error must abort
  // instead, or the server would keep a cut-off file as complete.
  return n < 0 ? CURL_READFUNC_ABORT : static_cast<size_t>(n);
}

size_t Schrijven(char* data, size_t size, size_t count, void* user) {
  auto* p = static_cast<rPerform*>(user);
  const qint64 n = static_cast<qint64>(size * count);
  if (p->doel) {
    if (p->doel->write(data, n) != n) {
      p->schrijfFout = true;
      // Zero for a non-empty block makes libcurl end the request with CURLE_WRITE_ERROR.
      return 0;
    }
  } else if (p->buffer) {
    // Tested before the append, so the buffer never grows beyond the limit.
    if (p->buffer->size() + n > kMaxLijst) {
      p->schrijfFout = true;
      return 0;
    }
    p->buffer->append(data, n);
  }
  return size * count;
}

int Voortgang(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  auto* p = static_cast<rPerform*>(user);
  // Events at least every 100 ms while data moves, so that the window stays
  // alive and its cancel button stops the transfer.
  if (p->pomp.elapsed() >= 100) {
    QCoreApplication::processEvents();
    p->pomp.restart();
  }
  // Read after the pumping, in which a cancel button can set it. A value other than zero ends the
  // request with CURLE_ABORTED_BY_CALLBACK.
  return p->object->BR_FTP_Stop ? 1 : 0;
}

}  // namespace

// One request on a folder: body-less unless a source, target or buffer is
// given; the commands after it run in that folder.
static int Verzenden(TFTPObject& o, CURL* c, const QByteArray& adres, const QStringList& naCommandos, rPerform& p,
                     const char* eigenVerzoek, char* foutTekst, const char* type = nullptr) {
  // libcurl writes a text here only on failure, so the one of an earlier request would otherwise
  // remain.
  foutTekst[0] = 0;
  curl_slist* lijst = nullptr;
  for (const QString& cmd : naCommandos)
    lijst = curl_slist_append(lijst, cmd.toUtf8().constData());
  // The data type goes to the server as a command of our own right before
  // the transfer: libcurl's own ASCII mode would rewrite the line ends of
  // the bytes, which are sent as they are.
  curl_slist* vooraf = type ? curl_slist_append(nullptr, type) : nullptr;
  curl_easy_setopt(c, CURLOPT_URL, adres.constData());
  // A command that begins with "*" may be refused without harm; the star is not sent. Without it a
  // refusal stops the list and gives CURLE_QUOTE_ERROR.
  curl_easy_setopt(c, CURLOPT_POSTQUOTE, lijst);
  curl_easy_setopt(c, CURLOPT_PREQUOTE, vooraf);
  curl_easy_setopt(c, CURLOPT_UPLOAD, p.bron ? 1L : 0L);
  curl_easy_setopt(c, CURLOPT_NOBODY, (p.bron || p.doel || p.buffer) ? 0L : 1L);
  // Null gives libcurl's own command for the kind of request; the listing passes its LIST or MLSD
  // here.
  curl_easy_setopt(c, CURLOPT_CUSTOMREQUEST, eigenVerzoek);
  curl_easy_setopt(c, CURLOPT_READFUNCTION, Lezen);
  curl_easy_setopt(c, CURLOPT_READDATA, &p);
  curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, (p.doel || p.buffer) ? Schrijven : Weggooien);
  curl_easy_setopt(c, CURLOPT_WRITEDATA, &p);
  curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, Voortgang);
  curl_easy_setopt(c, CURLOPT_XFERINFODATA, &p);
  if (p.bron)
    curl_easy_setopt(c, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(p.bron->size()));
  // Voortgang measures against this timer, and an elapsed time is only defined once it has been
  // started.
  p.pomp.start();
  const int rc = o.Uitvoeren(c);
  // The handle outlives this request and holds only pointers to the lists, so they are taken off
  // it before they are freed.
  curl_easy_setopt(c, CURLOPT_POSTQUOTE, nullptr);
  curl_easy_setopt(c, CURLOPT_PREQUOTE, nullptr);
  curl_easy_setopt(c, CURLOPT_CUSTOMREQUEST, nullptr);
  curl_slist_free_all(lijst);
  curl_slist_free_all(vooraf);
  return rc;
}

// libcurl's own wait of curl_easy_perform sleeps a whole second before a
// data connection whose address came in after its last look; driven here
// with short waits, the next step follows at once.
int TFTPObject::Uitvoeren(CURL* c) {
  // Made on the first request and kept, because the open connection lives in it and the next
  // request uses it again.
  if (!multi_)
    multi_ = curl_multi_init();
  if (!multi_)
    return CURLE_OUT_OF_MEMORY;
  if (curl_multi_add_handle(multi_, c) != CURLM_OK)
    return CURLE_FAILED_INIT;
  int running = 1;
  CURLcode rc = CURLE_OK;
  bool klaar = false;
  while (!klaar) {
    if (curl_multi_perform(multi_, &running) != CURLM_OK) {
      rc = CURLE_FAILED_INIT;
      break;
    }
    int rest = 0;
    // The outcome of a transfer comes only through these messages; curl_multi_perform itself
    // reports just the state of the multi handle.
    while (CURLMsg* msg = curl_multi_info_read(multi_, &rest)) {
      if (msg->msg == CURLMSG_DONE && msg->easy_handle == c) {
        rc = msg->data.result;
        klaar = true;
      }
    }
    if (!klaar && running == 0)
      klaar = true;
    // Waits for the sockets, but never longer than 10 ms.
    if (!klaar)
      curl_multi_poll(multi_, nullptr, 0, 10, nullptr);
  }
  // Must follow on every way out of the loop, since a handle that is still attached cannot be
  // added again. The connection itself stays with the multi handle.
  curl_multi_remove_handle(multi_, c);
  return rc;
}

int TFTPObject::Verzoek(const QStringList& map, const QStringList& naCommandos) {
  if (!BR_FTP_objFTP)
    return CURLE_FAILED_INIT;
  // Otherwise LaatsteFout would go on showing a local failure from an earlier upload.
  eigenFout_.clear();
  rPerform p(this);
  const int rc = Verzenden(*this, BR_FTP_objFTP, Adres(map), naCommandos, p, nullptr, foutTekst_);
  // These codes mean that the server answered and refused, so the connection still works. After
  // any other failure, such as a time-out, it no longer counts as active.
  if (rc != CURLE_OK && rc != CURLE_QUOTE_ERROR && rc != CURLE_REMOTE_ACCESS_DENIED &&
      rc != CURLE_REMOTE_FILE_NOT_FOUND)
    ingelogd_ = false;
  return rc;
}

// --- the interface -------------------------------------------------------------------------------------------

void TFTPObject::BR_FTP_FTPActieMelding(const QString& Melding, TFTPActieLijst* ListBox_FTP) {
  FTPActieRegelToevoegen(ListBox_FTP, Melding);
}

bool TFTPObject::BR_FTP_SetFTPConnection(const QString& FTPDoelMap, const QString& SubMap,
                                         const QString& GeselecteerdeMultishop, TFTPActieLijst* ListBox_FTP,
                                         const QString& TheHost, const QString& TheUsername, const QString& ThePassword,
                                         int ThePort, bool ThePassive, tbrCHMODToReachFolder SetCHMODOnUploadDir) {
  (void)GeselecteerdeMultishop;
  // A cancel of an earlier transfer would otherwise end this connect at once.
  BR_FTP_Stop = false;
  try {
    BRWindowsNotification(wnkWarning, 31022, 31023, QString(), QString(), 1, false);
  } catch (...) {
  }
  for (int poging = 1; poging <= 10; ++poging) {
    BR_FTP_FTPActieMelding(QStringLiteral("Set connection. Attempt ") + QString::number(poging), ListBox_FTP);
    QCoreApplication::processEvents();
    if (BR_FTP_Stop)
      return false;
    if (poging == 1) {
      BR_FTP_CreateFTPObject();
      if (!BR_FTP_objFTP) {
        BR_FTP_Stop = true;
        return false;
      }
    }
    try {
      // Starts from a new handle, an empty folder position and no login. It also waits its own
      // pause before the connect.
      BR_FTP_CloseFTPConnection(false);
      BR_FTP_CreateFTPObject();
      if (!BR_FTP_objFTP) {
        BR_FTP_Stop = true;
        return false;
      }
      host_ = TheHost.trimmed();
      gebruiker_ = TheUsername;
      wachtwoord_ = ThePassword;
      poort_ = ThePort;
      passief_ = ThePassive;
      LogOpenen();
      CURL* c = BR_FTP_objFTP;
      const QString profiel = host_ + u':' + QString::number(poort_) + u':' + gebruiker_;
      curl_easy_setopt(c, CURLOPT_USERNAME, gebruiker_.toUtf8().constData());
      curl_easy_setopt(c, CURLOPT_PASSWORD, wachtwoord_.toUtf8().constData());
      // Null selects passive mode; "-" selects active mode with this machine's own address.
      curl_easy_setopt(c, CURLOPT_FTPPORT, passief_ ? nullptr : "-");
      // A profile that took TLS before must take it again or the connect fails; for the others TLS
      // is asked for and plain is accepted.
      curl_easy_setopt(c, CURLOPT_USE_SSL,
                       static_cast<long>(TlsGezien().contains(profiel) ? CURLUSESSL_ALL : CURLUSESSL_TRY));
      // Debug only sets these marks, so they are cleared before the request whose replies they
      // describe.
      beveiligd_ = false;
      authGeweigerd_ = false;
      authAangeboden_ = false;
      // No folder and no commands: the request consists of the connect and the login alone.
      const int rc = Verzoek({}, {});
      // Noted before the result is looked at, so a server that took TLS and then failed on its
      // certificate or password counts as well.
      if (beveiligd_)
        TlsGezien().insert(profiel);
      if (rc != CURLE_OK) {
        BR_FTP_Stop = true;
        BR_FTP_FTPActieMelding(QStringLiteral("Connect() failed. Last Error = ") + LaatsteFout(), ListBox_FTP);
        if (beveiligd_ &&
            (rc == CURLE_PEER_FAILED_VERIFICATION || rc == CURLE_SSL_CONNECT_ERROR || rc == CURLE_SSL_CACERT_BADFILE))
          BR_FTP_FTPActieMelding(GeefBericht(QStringLiteral("31564"), LaatsteFout()), ListBox_FTP);
        continue;
      }
      ingelogd_ = true;
      // Told once per profile and run, so that a series of transfers does not repeat it.
      if (!beveiligd_ && !PlainGemeld().contains(profiel)) {
        PlainGemeld().insert(profiel);
        const QString regel = GeefBericht(QStringLiteral("31565"));
        LogSchrijven("* " + regel.toUtf8());
        BR_FTP_FTPActieMelding(regel, ListBox_FTP);
      }
      BR_FTP_FTPActieMelding(QStringLiteral("Connected"), ListBox_FTP);
      QCoreApplication::processEvents();
      if (BR_FTP_Stop)
        return false;
      // "www\shop" with sub-folder "nl" becomes "www/shop/nl"; with one of the two empty, the
      // other stands alone.
      QString pad = FTPDoelMap;
      pad.replace(u'\\', u'/');
      if (!SubMap.isEmpty() && !pad.isEmpty()) {
        if (!pad.endsWith(u'/'))
          pad += u'/';
        pad += SubMap;
      } else if (!SubMap.isEmpty()) {
        pad = SubMap;
      }
      // Empty parts are skipped, so a leading "/" has no effect and the walk starts in the login
      // folder.
      for (const QString& segment : pad.split(u'/', Qt::SkipEmptyParts)) {
        if (!EenRegel(segment)) {
          BR_FTP_FTPActieMelding(FTPNaamGeweigerdRegel(segment), ListBox_FTP);
          return false;
        }
        // The star lets the command fail when the folder already exists; entering it just below is
        // the real test.
        QStringList commandos{QStringLiteral("*MKD ") + segment};
        if (SetCHMODOnUploadDir == ctrf755 || SetCHMODOnUploadDir == ctrf775)
          commandos << QStringLiteral("*SITE CHMOD ") +
                           (SetCHMODOnUploadDir == ctrf755 ? QStringLiteral("755") : QStringLiteral("775")) + u' ' +
                           segment;
        Verzoek(map_, commandos);
        // map_ grows only after the server has let this folder be entered, so it always describes
        // a place that was reached.
        if (Verzoek(map_ + QStringList{segment}, {}) != CURLE_OK) {
          BR_FTP_FTPActieMelding(QStringLiteral("ChangeDirectory() failed. Last Error = ") + laatsteAntwoord_,
                                 ListBox_FTP);
          return false;
        }
        map_ << segment;
      }
      FTPPauze(2000);
      // The pause pumps events, so a cancel may have come in during it.
      return !BR_FTP_Stop;
    } catch (const std::exception&) {
      BR_FTP_Stop = true;
      BR_FTP_FTPActieMelding(QStringLiteral("Connect() failed."), ListBox_FTP);
    }
  }
  return false;
}

void TFTPObject::BR_FTP_CloseFTPConnection(bool DelObj) {
  (void)DelObj;
  // libcurl's end of the connection (QUIT, the sockets, the handle); a new
  // handle takes the place of the old one for the next connect.
  const bool hadHandle = BR_FTP_objFTP != nullptr;
  HandleWeg();
  // Leaves a fresh handle that has no connection; BR_FTP_VerbindingActief is false then because
  // the login mark was cleared.
  if (hadHandle) {
    BR_FTP_objFTP = curl_easy_init();
    if (BR_FTP_objFTP)
      HandleInstellen();
    currentTransferType = 0;
  }
  FTPPauze(1500);
}

bool TFTPObject::BR_FTP_VerbindingActief() const {
  // Tells what the last request left behind, without asking the server; a connection dropped since
  // then shows only at the next request.
  return BR_FTP_objFTP && ingelogd_;
}

void TFTPObject::BR_FTP_ZetTransferType(tbrFTPDataTransferType DeType, TFTPActieLijst* ListBox_FTP) {
  if (static_cast<int>(DeType) == currentTransferType)
    return;
  BR_FTP_FTPActieMelding(QStringLiteral("Change transfer type"), ListBox_FTP);
  // Only remembered here; Opsturen sends the type to the server right before the file.
  currentTransferType = static_cast<int>(DeType);
}

bool TFTPObject::BR_FTP_ChangeDirectory(const QString& DeDir, TFTPActieLijst* ListBox_FTP) {
  const QStringList segmenten = QString(DeDir).replace(u'\\', u'/').split(u'/', Qt::SkipEmptyParts);
  // Each folder is entered on its own. With map_ at "www" and "a/b" asked, a refusal of "b" gives
  // false and leaves map_ at "www/a". An empty path gives true without a request.
  for (const QString& segment : segmenten) {
    try {
      if (!EenRegel(segment) || segment == QLatin1String("..") || segment == QLatin1String(".")) {
        BR_FTP_FTPActieMelding(FTPNaamGeweigerdRegel(segment), ListBox_FTP);
        return false;
      }
      if (Verzoek(map_ + QStringList{segment}, {}) != CURLE_OK) {
        BR_FTP_FTPActieMelding(QStringLiteral("ChangeDirectory() failed. Last Error = ") + laatsteAntwoord_,
                               ListBox_FTP);
        return false;
      }
      map_ << segment;
      BR_FTP_FTPActieMelding(QStringLiteral("ChangeDirectory() OK. ") + segment, ListBox_FTP);
    } catch (const std::exception&) {
      BR_FTP_FTPActieMelding(QStringLiteral("ChangeDirectory() failed."), ListBox_FTP);
      return false;
    }
  }
  return true;
}

void TFTPObject::BR_FTP_MakeDirectory(const QString& TheDir, TFTPActieLijst* ListBox_FTP) {
  BR_FTP_FTPActieMelding(QStringLiteral("Make directory: ") + TheDir, ListBox_FTP);
  if (!EenRegel(TheDir) || TheDir.isEmpty())
    return;
  // A refusal, as for a folder that exists, is passed over because of the star, and the current
  // folder does not change.
  Verzoek(map_, {QStringLiteral("*MKD ") + TheDir});
}

void TFTPObject::BR_FTP_ZetRechtenBestand(const QString& DeRemoteFile, const QString& DeRechten,
                                          TFTPActieLijst* ListBox_FTP) {
  if (!FTPBestandsnaamGeldig(DeRemoteFile) || !EenRegel(DeRechten)) {
    BR_FTP_FTPActieMelding(FTPNaamGeweigerdRegel(DeRemoteFile), ListBox_FTP);
    return;
  }
  // Servers that do not know this command refuse it, which the star makes harmless.
  Verzoek(map_, {QStringLiteral("*SITE CHMOD ") + DeRechten + u' ' + DeRemoteFile});
}

void TFTPObject::BR_FTP_Command(const QString& TheCommand, TFTPActieLijst* ListBox_FTP) {
  BR_FTP_FTPActieMelding(QStringLiteral("Command: ") + TheCommand, ListBox_FTP);
  if (!EenRegel(TheCommand) || TheCommand.isEmpty())
    throw EFTPFout("The FTP command is not one line");
  // With the star a refusal by the server is no error; the exception below stands for a command
  // that did not get through.
  const int rc = Verzoek(map_, {u'*' + TheCommand});
  if (rc != CURLE_OK)
    throw EFTPFout(("The FTP command could not be sent: " + LaatsteFout()).toStdString());
}

bool TFTPObject::BR_FTP_DeleteFile(const QString& DeFile, TFTPActieLijst* ListBox_FTP) {
  if (!FTPBestandsnaamGeldig(DeFile)) {
    BR_FTP_FTPActieMelding(FTPNaamGeweigerdRegel(DeFile), ListBox_FTP);
    return false;
  }
  BR_FTP_FTPActieMelding(QStringLiteral("Deleting file: ") + DeFile, ListBox_FTP);
  // No star here: the refusal has to show in the result. A file that does not exist therefore
  // gives false as well.
  const bool ok = Verzoek(map_, {QStringLiteral("DELE ") + DeFile}) == CURLE_OK;
  BR_FTP_FTPActieMelding((ok ? QStringLiteral("File deleted: ") : QStringLiteral("File not deleted: ")) + DeFile,
                         ListBox_FTP);
  return ok;
}

void TFTPObject::BR_FTP_RenameFile(const QString& OldFileName, const QString& NewFileName,
                                   TFTPActieLijst* ListBox_FTP) {
  // Both names are checked before anything is sent, so no half of the pair goes out alone.
  for (const QString& naam : {OldFileName, NewFileName})
    if (!FTPBestandsnaamGeldig(naam)) {
      BR_FTP_FTPActieMelding(FTPNaamGeweigerdRegel(naam), ListBox_FTP);
      return;
    }
  BR_FTP_FTPActieMelding(QStringLiteral("Renaming file: ") + OldFileName, ListBox_FTP);
  // The two commands belong together and must follow each other directly. Neither has a star, so a
  // refused RNFR keeps RNTO from being sent.
  const bool ok =
      Verzoek(map_, {QStringLiteral("RNFR ") + OldFileName, QStringLiteral("RNTO ") + NewFileName}) == CURLE_OK;
  BR_FTP_FTPActieMelding((ok ? QStringLiteral("File renamed: ") : QStringLiteral("File not renamed: ")) + OldFileName,
                         ListBox_FTP);
}

int TFTPObject::Opsturen(const QString& lokaal, const QString& naam) {
  QFile bron(lokaal);
  if (!bron.open(QIODevice::ReadOnly)) {
    // The reason goes into both texts, because BR_FTP_UploadFile reports laatsteAntwoord_. The
    // code returned is not one of those that lead to a delete and a second try, so a missing local
    // file leaves the remote one in place.
    eigenFout_ = bron.errorString();
    laatsteAntwoord_ = lokaal + QStringLiteral(": ") + bron.errorString();
    return CURLE_READ_ERROR;
  }
  eigenFout_.clear();
  rPerform p(this);
  p.bron = &bron;
  // Sent before each file, so an upload does not depend on the type an earlier request left at the
  // server.
  const int rc = Verzenden(*this, BR_FTP_objFTP, Adres(map_, naam), {}, p, nullptr, foutTekst_,
                           currentTransferType == fbrtpDataTransferTypeASCII ? "TYPE A" : "TYPE I");
  // A refused store leaves the connection usable; a cancel is handled separately below.
  if (rc != CURLE_OK && rc != CURLE_UPLOAD_FAILED && rc != CURLE_REMOTE_ACCESS_DENIED &&
      rc != CURLE_ABORTED_BY_CALLBACK)
    ingelogd_ = false;
  if (rc == CURLE_ABORTED_BY_CALLBACK) {
    // A stopped transfer leaves the control connection in an unknown state.
    ingelogd_ = false;
    laatsteAntwoord_ = QStringLiteral("Stopped");
  }
  return rc;
}

bool TFTPObject::BR_FTP_UploadFile(const QString& DeLocalFile, const QString& DeRemoteFile, TFTPActieLijst* ListBox_FTP,
                                   bool VerwijderBronBestandNaUpload, bool& DeStop, bool ForceASCIIToUnix) {
  BR_FTP_FTPActieMelding(QStringLiteral("Start upload: ") + DeRemoteFile, ListBox_FTP);
  if (!FTPBestandsnaamGeldig(DeRemoteFile)) {
    BR_FTP_FTPActieMelding(FTPNaamGeweigerdRegel(DeRemoteFile), ListBox_FTP);
    // DeStop is only ever set here, never cleared, so the caller must start with false; one
    // failure can then end a whole series.
    DeStop = true;
    return false;
  }
  if (!BR_FTP_objFTP) {
    BR_FTP_FTPActieMelding(QStringLiteral("Upload failed (not connected)"), ListBox_FTP);
    DeStop = true;
    return false;
  }
  // The extension of the local file decides, not that of the remote name.
  BR_FTP_ZetTransferType(IsAsciiExtensie(DeLocalFile) ? fbrtpDataTransferTypeASCII : fbrtpDataTransferTypeImage,
                         ListBox_FTP);
  // Changes the local file itself before it is opened for sending; only files of a text type are
  // touched.
  if (ForceASCIIToUnix && currentTransferType == fbrtpDataTransferTypeASCII)
    RewriteFileWithLF(DeLocalFile);
  int rc = Opsturen(DeLocalFile, DeRemoteFile);
  if (rc == CURLE_UPLOAD_FAILED || rc == CURLE_REMOTE_ACCESS_DENIED) {
    // The server refused the store: delete what stands there and try once more.
    const QString antwoord = laatsteAntwoord_;
    if (Verzoek(map_, {QStringLiteral("DELE ") + DeRemoteFile}) == CURLE_OK)
      rc = Opsturen(DeLocalFile, DeRemoteFile);
    else
      laatsteAntwoord_ = antwoord;
  }
  if (rc == CURLE_OK) {
    curl_off_t bytes = 0;
    curl_off_t micro = 0;
    // Read before any other request on this handle, since the figures belong to its last transfer.
    // Seconds are whole: 2700000 microseconds are shown as 2.
    curl_easy_getinfo(BR_FTP_objFTP, CURLINFO_SIZE_UPLOAD_T, &bytes);
    curl_easy_getinfo(BR_FTP_objFTP, CURLINFO_TOTAL_TIME_T, &micro);
    BR_FTP_FTPActieMelding(QStringLiteral("Upload successful (%1 B, %2 s)").arg(bytes).arg(micro / 1000000),
                           ListBox_FTP);
    BR_FTP_FTPActieMelding(laatsteAntwoord_, ListBox_FTP);
    // The source goes only after the server has confirmed the store.
    if (VerwijderBronBestandNaUpload)
      QFile::remove(DeLocalFile);
    return true;
  }
  BR_FTP_FTPActieMelding(QStringLiteral("Upload failed (") + laatsteAntwoord_ + u')', ListBox_FTP);
  DeStop = true;
  return false;
}

QStringList TFTPObject::BR_FTP_GetList(const QString& aSpecifier, TFTPActieLijst* ListBox_FTP) {
  BR_FTP_FTPActieMelding(QStringLiteral("Get list of files"), ListBox_FTP);
  QStringList namen;
  if (!BR_FTP_objFTP || !EenRegel(aSpecifier))
    return namen;
  // Fetches one listing into memory and reads out its names. A failed request gives an empty list,
  // just like an empty folder.
  const auto lees = [&](const QByteArray& verzoek, bool mlsd) {
    QByteArray antwoord;
    rPerform p(this);
    p.buffer = &antwoord;
    eigenFout_.clear();
    const int rc = Verzenden(*this, BR_FTP_objFTP, Adres(map_), {}, p, verzoek.constData(), foutTekst_);
    if (rc != CURLE_OK)
      return QStringList();
    return mlsd ? FTPMlsdNamen(antwoord) : FTPLijstNamen(antwoord);
  };
  const QByteArray list = aSpecifier.isEmpty() ? QByteArray("LIST") : "LIST " + aSpecifier.toUtf8();
  QStringList gelezen = lees(list, false);
  // An empty result can also mean a LIST form that was not recognised, so the listing of
  // everything is asked for once more as MLSD. A narrower pattern gets no second try, because MLSD
  // takes no pattern and would return the whole folder.
  if (gelezen.isEmpty() && aSpecifier == QLatin1String("*.*"))
    gelezen = lees("MLSD", true);
  // The server chooses these names, so each is checked before a caller can use it in a path;
  // refused ones appear in the progress list.
  for (const QString& naam : gelezen) {
    if (FTPBestandsnaamGeldig(naam))
      namen << naam;
    else
      BR_FTP_FTPActieMelding(FTPNaamGeweigerdRegel(naam), ListBox_FTP);
  }
  return namen;
}

bool TFTPObject::BR_FTP_Download(const QString& ASourceFile, const QString& ADestFile, TFTPActieLijst* ListBox_FTP) {
  BR_FTP_FTPActieMelding(QStringLiteral("Get file: ") + ASourceFile, ListBox_FTP);
  if (!FTPBestandsnaamGeldig(ASourceFile)) {
    BR_FTP_FTPActieMelding(FTPNaamGeweigerdRegel(ASourceFile), ListBox_FTP);
    return false;
  }
  if (!BR_FTP_objFTP)
    return false;
  // Written beside the target and renamed on success: a failed download
  // leaves no partial file for a caller to read.
  QSaveFile doel(ADestFile);
  if (!doel.open(QIODevice::WriteOnly))
    return false;
  rPerform p(this);
  p.doel = &doel;
  eigenFout_.clear();
  // Always binary, so the bytes arrive unchanged whatever type the last upload used.
  const int rc = Verzenden(*this, BR_FTP_objFTP, Adres(map_, ASourceFile), {}, p, nullptr, foutTekst_, "TYPE I");
  if (rc != CURLE_OK) {
    // A missing remote file or a failed local write says nothing against the connection; after
    // other failures it no longer counts as active.
    if (rc != CURLE_REMOTE_FILE_NOT_FOUND && rc != CURLE_WRITE_ERROR)
      ingelogd_ = false;
    doel.cancelWriting();
    return false;
  }
  // The target appears under its name only here; false means that the local write or rename failed
  // although the transfer was complete.
  return doel.commit();
}

}  // namespace brevanto
