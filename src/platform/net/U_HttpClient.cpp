#include "platform/net/U_HttpClient.h"

#include "platform/net/U_CurlTls.h"

#include "platform/text/U_TextEncoding.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSet>
#include <QStringDecoder>
#include <QUrl>

#include <curl/curl.h>

#include <algorithm>
#include <limits>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

namespace brevanto::net {

namespace {

QString& ExtraCa() {
  static QString path;
  return path;
}

struct rTransfer {
  const rHttpRequest* request = nullptr;
  rHttpResponse* response = nullptr;
  QElapsedTimer sinceData;
  curl_off_t lastDown = 0;
  curl_off_t lastUp = 0;
  qint64 limit = 0;     // decoded body bytes allowed; 0: none
  qint64 received = 0;  // decoded body bytes of the final response so far
  int status = 0;       // of the response whose headers came last
  bool hasLocation = false;
  // The header lines of the response whose status line came last.
  QList<QPair<QByteArray, QByteArray>> headers;
  QByteArray statusLine;
  bool timedOut = false;
  bool stoppedByCaller = false;
  bool sinkRefused = false;
  bool tooLarge = false;
};

bool IsRedirect(int status) {
  return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

// Every response of a hop (a "100 Continue" first, then the real one) starts
// with its status line; a redirect's own body is never part of the reply.
size_t HeaderLine(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<rTransfer*>(user);
  const size_t n = size * count;
  const QByteArray line = QByteArray::fromRawData(data, static_cast<qsizetype>(n));
  if (line.startsWith("HTTP/")) {
    const QList<QByteArray> parts = line.split(' ');
    t->status = parts.size() > 1 ? parts[1].toInt() : 0;
    t->hasLocation = false;
    t->headers.clear();
    t->statusLine = line.trimmed();
    return n;
  }
  if (line.size() > 9 && qstrnicmp(line.constData(), "location:", 9) == 0)
    t->hasLocation = true;
  const qsizetype colon = line.indexOf(':');
  if (colon > 0)
    t->headers.append({line.left(colon).trimmed(), line.mid(colon + 1).trimmed()});
  return n;
}

size_t WriteBody(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<rTransfer*>(user);
  const size_t n = size * count;
  if (IsRedirect(t->status) && t->hasLocation)
    return n;  // the redirect's page, never the reply
  t->received += static_cast<qint64>(n);
  if (t->limit > 0 && t->received > t->limit) {
    t->tooLarge = true;
    return 0;
  }
  if (t->request->sink) {
    if (!t->request->sink(data, n)) {
      t->sinkRefused = true;
      return 0;
    }
  } else {
    t->response->body.append(data, static_cast<qsizetype>(n));
  }
  return n;
}

int Progress(void* user, curl_off_t dltotal, curl_off_t dlnow, curl_off_t, curl_off_t ulnow) {
  auto* t = static_cast<rTransfer*>(user);
  if (dlnow != t->lastDown || ulnow != t->lastUp) {
    t->lastDown = dlnow;
    t->lastUp = ulnow;
    t->sinceData.restart();
    if (t->request->progress && dlnow > 0 && !t->request->progress(dltotal, dlnow)) {
      t->stoppedByCaller = true;
      return 1;
    }
  } else if (t->request->doorgaan && !t->request->doorgaan()) {
    t->stoppedByCaller = true;
    return 1;
  } else if (t->sinceData.elapsed() > t->request->responseTimeoutMs) {
    t->timedOut = true;
    return 1;
  }
  return 0;
}

tHttpFout FoutVan(CURLcode code, const rTransfer& t) {
  if (t.tooLarge)
    return tHttpFout::hfTeGroot;
  if (t.sinkRefused)
    return tHttpFout::hfSchrijven;
  switch (code) {
    case CURLE_OK:
      return tHttpFout::hfGeen;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
      return tHttpFout::hfNaamOnbekend;
    case CURLE_COULDNT_CONNECT:
      return tHttpFout::hfVerbinding;
    case CURLE_OPERATION_TIMEDOUT:
      return tHttpFout::hfTijdOverschreden;
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_ISSUER_ERROR:
      return tHttpFout::hfCertificaat;
    case CURLE_TOO_MANY_REDIRECTS:
      return tHttpFout::hfTeVeelDoorverwijzingen;
    case CURLE_UNSUPPORTED_PROTOCOL:
      return tHttpFout::hfProtocolGeweigerd;
    case CURLE_WRITE_ERROR:
      return tHttpFout::hfSchrijven;
    case CURLE_ABORTED_BY_CALLBACK:
      if (t.timedOut)
        return tHttpFout::hfTijdOverschreden;
      return tHttpFout::hfAfgebroken;
    default:
      return tHttpFout::hfAnders;
  }
}

// A header's name for a message: printable characters only, never its value.
QString KopNaam(const QByteArray& line) {
  QByteArray naam = line.left(line.indexOf(':') < 0 ? 64 : line.indexOf(':')).left(64);
  QByteArray schoon;
  for (const char c : naam)
    if (c > ' ' && c <= '~')
      schoon += c;
  return QString::fromLatin1(schoon);
}

// Refuses the first header that could add lines of its own; empty when all
// are safe.
QString OnveiligeKop(const rHttpRequest& request) {
  struct rVast {
    const char* naam;
    const QByteArray& waarde;
  };
  const rVast vast[] = {
      {"User-Agent", request.userAgent}, {"Accept", request.accept}, {"Content-Type", request.contentType}};
  for (const rVast& v : vast)
    if (!HeaderSafe(v.waarde))
      return QString::fromLatin1(v.naam);
  for (const QByteArray& line : request.headers)
    if (!HeaderSafe(line))
      return KopNaam(line);
  return {};
}

struct rOorsprong {
  QString scheme;
  QString host;
  int port = -1;
  bool operator==(const rOorsprong&) const = default;
};

rOorsprong OorsprongVan(const QUrl& url) {
  const QString scheme = url.scheme().toLower();
  return {scheme, url.host().toLower(), url.port(scheme == QLatin1String("https") ? 443 : 80)};
}

// Headers that carry who the caller is; they stay with the origin they were
// given for.
bool IsCredentialHeader(const QByteArray& line) {
  const QByteArray naam = line.left(line.indexOf(':')).trimmed().toLower();
  return naam == "authorization" || naam == "cookie" || naam == "proxy-authorization";
}

// The cookies of the shared jar, one line each (the jar's own format).
QSet<QByteArray> Cookies(CURL* curl) {
  QSet<QByteArray> lines;
  curl_slist* list = nullptr;
  if (curl_easy_getinfo(curl, CURLINFO_COOKIELIST, &list) == CURLE_OK) {
    for (curl_slist* it = list; it; it = it->next)
      lines.insert(QByteArray(it->data));
    curl_slist_free_all(list);
  }
  return lines;
}

// A cookie that came over https without the Secure flag becomes a secure
// one: what a server said over an encrypted line never goes out in the clear.
void CookiesBeveiligen(CURL* curl, const QSet<QByteArray>& before) {
  const QSet<QByteArray> after = Cookies(curl);
  QList<QByteArray> lines;
  bool changed = false;
  for (const QByteArray& line : after) {
    QList<QByteArray> fields = line.split('\t');
    if (!before.contains(line) && fields.size() >= 7 && fields[3] == "FALSE") {
      fields[3] = "TRUE";
      changed = true;
    }
    lines << fields.join('\t');
  }
  if (!changed)
    return;
  // A cookie the jar read from a server is never replaced by one handed to
  // it, so the jar is filled anew.
  curl_easy_setopt(curl, CURLOPT_COOKIELIST, "ALL");
  for (const QByteArray& line : std::as_const(lines))
    curl_easy_setopt(curl, CURLOPT_COOKIELIST, line.constData());
}

// Runs one hop; with processEvents through a multi handle so that the
// calling thread's events are handled while it waits. The client's kept multi
// handle serves when no other request of the client is using it (one started
// from an event pumped meanwhile gets a multi handle of its own): making one
// per request costs a wake-up socket pair and its tables every time.
CURLcode Wachten(CURLM* multi, CURL* curl, bool processEvents);

CURLcode Uitvoeren(CURL* curl, bool processEvents, CURLM*& kept) {
  if (!processEvents)
    return curl_easy_perform(curl);
  CURLM* multi = std::exchange(kept, nullptr);
  if (!multi)
    multi = curl_multi_init();
  if (!multi)
    return CURLE_OUT_OF_MEMORY;
  curl_multi_add_handle(multi, curl);
  const CURLcode result = Wachten(multi, curl, true);
  if (!kept)
    kept = multi;
  else
    curl_multi_cleanup(multi);
  return result;
}

// Runs the multi handle until the transfer of curl is done (the calling
// thread's events handled meanwhile with processEvents) and takes it out.
CURLcode Wachten(CURLM* multi, CURL* curl, bool processEvents) {
  CURLcode result = CURLE_OK;
  int running = 1;
  while (running) {
    if (curl_multi_perform(multi, &running) != CURLM_OK) {
      result = CURLE_RECV_ERROR;
      break;
    }
    if (!running)
      break;
    curl_multi_poll(multi, nullptr, 0, 20, nullptr);
    if (processEvents)
      QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  int left = 0;
  while (CURLMsg* msg = curl_multi_info_read(multi, &left))
    if (msg->msg == CURLMSG_DONE && msg->easy_handle == curl)
      result = msg->data.result;
  curl_multi_remove_handle(multi, curl);
  return result;
}

// Whether the settings name a proxy at all: a kind, a server and a port.
bool ProxyGebruikt(const rHttpProxy& proxy) {
  return proxy.soort != tProxySoort::psGeen && !proxy.server.trimmed().isEmpty() && proxy.port > 0 &&
         proxy.port <= 65535;
}

// The proxy on the transfer handle. The credentials go in their own options,
// never in the proxy's address, so that no error text of libcurl holds them.

void ProxyInstellen(CURL* curl, const rHttpProxy& proxy) {
  if (!ProxyGebruikt(proxy)) {
    // An empty proxy also keeps libcurl from the environment's variables.
    curl_easy_setopt(curl, CURLOPT_PROXY, "");
    return;
  }
  QByteArray host = proxy.server.trimmed().toUtf8();
  if (host.contains(':') && !host.startsWith('['))
    host = '[' + host + ']';
  long type = CURLPROXY_HTTP;
  switch (proxy.soort) {
    case tProxySoort::psSocks4:
      type = CURLPROXY_SOCKS4;
      break;
    case tProxySoort::psSocks5:
      // The proxy resolves the server's name: a workstation behind it may
      // have no name service of its own for the outside.
      type = CURLPROXY_SOCKS5_HOSTNAME;
      break;
    default:
      break;
  }
  curl_easy_setopt(curl, CURLOPT_PROXY, host.constData());
  curl_easy_setopt(curl, CURLOPT_PROXYPORT, static_cast<long>(proxy.port));
  curl_easy_setopt(curl, CURLOPT_PROXYTYPE, type);
  // The proxy is used for every address, whatever no_proxy says.
  curl_easy_setopt(curl, CURLOPT_NOPROXY, "");
  if (proxy.gebruiker.trimmed().isEmpty())
    return;
  const QByteArray user = proxy.gebruiker.toUtf8();
  const QByteArray password = proxy.wachtwoord.toUtf8();
  curl_easy_setopt(curl, CURLOPT_PROXYUSERNAME, user.constData());
  curl_easy_setopt(curl, CURLOPT_PROXYPASSWORD, password.constData());
  if (proxy.soort == tProxySoort::psHttp)
    curl_easy_setopt(curl, CURLOPT_PROXYAUTH, static_cast<long>(CURLAUTH_BASIC));
  else if (proxy.soort == tProxySoort::psSocks5)
    curl_easy_setopt(curl, CURLOPT_SOCKS5_AUTH, static_cast<long>(CURLAUTH_BASIC));
}

bool IsSecretHeader(const QByteArray& line) {
  const QByteArray naam = line.left(line.indexOf(':')).trimmed().toLower();
  return naam == "authorization" || naam == "proxy-authorization";
}

void BodyToTrace(QByteArray& block, const QByteArray& body, qint64 size) {
  block += '\n';
  if (body.isEmpty() && size > 0)
    block += "(" + QByteArray::number(size) + " bytes streamed)\n";
  else if (!QUtf8StringView(body).isValidUtf8())
    block += "(" + QByteArray::number(size) + " bytes of binary data)\n";
  else if (!body.isEmpty())
    block += GeheimenWeglaten(body) + '\n';
}

QByteArray RequestTrace(const QByteArray& method, const rHttpRequest& request, curl_slist* headers) {
  QByteArray block = "> " + method + ' ' + GeheimenWeglaten(request.url.toUtf8()) + '\n';
  if (!request.userAgent.isEmpty())
    block += "> User-Agent: " + request.userAgent + '\n';
  for (curl_slist* it = headers; it; it = it->next)
    block += "> " + KopVoorTrace(QByteArray(it->data)) + '\n';
  BodyToTrace(block, request.body, request.body.size());
  return block;
}

QByteArray ReplyTrace(const rTransfer& t, const QByteArray& body, qint64 size) {
  QByteArray block = "< " + t.statusLine + '\n';
  for (const auto& [naam, waarde] : t.headers)
    block += "< " + KopVoorTrace(naam + ": " + waarde) + '\n';
  BodyToTrace(block, body, size);
  return block;
}

}  // namespace

struct THttpClient::rShared {
  CURLSH* share = nullptr;
  // The extra authorities the kept connections were verified against.
  QString caPath;
  int active = 0;  // transfers under way (one may start while another waits)
  // Handles kept between requests: setting one up anew costs more than the
  // request to a server on the same machine. More than one, for a request
  // that runs while another was sent ahead.
  std::vector<CURL*> idle;
  // The multi handle a request that pumps events waits in, kept likewise.
  CURLM* multi = nullptr;
  // The one a request sent ahead waits in.
  CURLM* pendingMulti = nullptr;
  void HandlesLoslaten();
};

namespace {

// Cookies, and the connections, names and TLS sessions of the client's
// requests: a request to a server just asked reuses its connection.
CURLSH* NieuwGedeeld() {
  CURLSH* share = curl_share_init();
  for (const curl_lock_data data :
       {CURL_LOCK_DATA_COOKIE, CURL_LOCK_DATA_CONNECT, CURL_LOCK_DATA_DNS, CURL_LOCK_DATA_SSL_SESSION})
    curl_share_setopt(share, CURLSHOPT_SHARE, data);
  return share;
}

}  // namespace

THttpClient::THttpClient() : shared_(std::make_unique<rShared>()) {
  CurlStarten();
  shared_->share = NieuwGedeeld();
  shared_->caPath = ExtraCa();
}

void THttpClient::rShared::HandlesLoslaten() {
  for (CURL* curl : idle)
    curl_easy_cleanup(curl);
  idle.clear();
  if (multi)
    curl_multi_cleanup(multi);
  multi = nullptr;
  if (pendingMulti)
    curl_multi_cleanup(pendingMulti);
  pendingMulti = nullptr;
}

THttpClient::~THttpClient() {
  shared_->HandlesLoslaten();
  curl_share_cleanup(shared_->share);
}

void THttpClient::ClearCookies() {
  shared_->HandlesLoslaten();
  curl_share_cleanup(shared_->share);
  shared_->share = NieuwGedeeld();
  shared_->caPath = ExtraCa();
}

void THttpClient::TrustChanged() {
  if (shared_->caPath == ExtraCa() || shared_->active > 0)
    return;
  // Connections and TLS sessions verified under other authorities go; the
  // cookies stay.
  const QList<QByteArray> cookies = CookieLines();
  ClearCookies();
  CURL* curl = curl_easy_init();
  if (!curl)
    return;
  curl_easy_setopt(curl, CURLOPT_SHARE, shared_->share);
  curl_easy_setopt(curl, CURLOPT_COOKIEFILE, "");
  for (const QByteArray& line : cookies)
    curl_easy_setopt(curl, CURLOPT_COOKIELIST, line.constData());
  curl_easy_cleanup(curl);
}

QList<QByteArray> THttpClient::CookieLines() const {
  CURL* curl = curl_easy_init();
  if (!curl)
    return {};
  curl_easy_setopt(curl, CURLOPT_SHARE, shared_->share);
  curl_easy_setopt(curl, CURLOPT_COOKIEFILE, "");
  QList<QByteArray> lines = Cookies(curl).values();
  std::sort(lines.begin(), lines.end());
  curl_easy_cleanup(curl);
  return lines;
}

int THttpClient::OverallLimitFor(const rHttpRequest& request) const {
  if (request.overallTimeoutMs > 0)
    return request.overallTimeoutMs;
  if (overallTimeoutMs_ > 0)
    return overallTimeoutMs_;
  const qint64 wait = std::max(request.connectTimeoutMs, request.responseTimeoutMs);
  return static_cast<int>(std::min<qint64>(wait * kOverallFactor, std::numeric_limits<int>::max()));
}

// One request from its start to its response, hop by hop: Perform runs it
// at once, Start and Finish let it wait for its answer in a multi handle
// while the caller does something else.
class THttpPending::TRun {
 public:
  TRun(const rHttpRequest& request, THttpClient::rShared& shared, const std::optional<rHttpProxy>& proxy,
       const THttpClient::tTraceSink& trace, qint64 collectLimit, int overall)
      : request_(request), shared_(shared), proxy_(proxy), trace_(trace), collectLimit_(collectLimit),
        overall_(overall) {
    response_.effectiveUrl = request_.url;
  }
  ~TRun() {
    if (multi_) {
      // Dropped before its response: the transfer is abandoned with its handle.
      curl_multi_remove_handle(multi_, curl_);
      Teruggeven(multi_);
      multi_ = nullptr;
      curl_easy_cleanup(std::exchange(curl_, nullptr));
    }
    Opruimen();
  }
  TRun(const TRun&) = delete;
  TRun& operator=(const TRun&) = delete;

  const rHttpRequest& Request() const { return request_; }
  CURL* Handle() const { return curl_; }

  // Sets the handle up; false when the response is final already (a header
  // refused, no handle).
  bool Begin();
  // Sets the next hop on the handle; false when no time is left for it.
  bool StartHop();
  // The hop ended with code: true when another hop follows.
  bool HopDone(CURLcode code);
  rHttpResponse End();

  // The transfer waiting in a multi handle of its own (the client's kept
  // one for requests sent ahead when it is free), driven until the request
  // is out: connected, the headers and the body sent (or the transfer ended
  // already), so that the server answers while the caller works.
  void Versturen() {
    multi_ = std::exchange(shared_.pendingMulti, nullptr);
    if (!multi_)
      multi_ = curl_multi_init();
    curl_multi_add_handle(multi_, curl_);
    const curl_off_t body = withBody_ ? static_cast<curl_off_t>(request_.body.size()) : 0;
    for (;;) {
      int running = 0;
      if (curl_multi_perform(multi_, &running) != CURLM_OK || !running)
        return;
      curl_off_t voor = 0;
      curl_off_t verzonden = 0;
      curl_easy_getinfo(curl_, CURLINFO_PRETRANSFER_TIME_T, &voor);
      curl_easy_getinfo(curl_, CURLINFO_SIZE_UPLOAD_T, &verzonden);
      if (voor > 0 && verzonden >= body)
        return;
      curl_multi_poll(multi_, nullptr, 0, 20, nullptr);
      if (request_.processEvents)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
  }
  // Waits for the hop sent by Versturen; the multi handle is given back.
  CURLcode Afwachten() {
    t_.sinceData.restart();
    const CURLcode result = Wachten(multi_, curl_, request_.processEvents);
    Teruggeven(std::exchange(multi_, nullptr));
    return result;
  }
  bool Verstuurd() const { return multi_ != nullptr; }

 private:
  void Teruggeven(CURLM* multi) {
    if (!shared_.pendingMulti)
      shared_.pendingMulti = multi;
    else
      curl_multi_cleanup(multi);
  }
  void Opruimen() {
    if (curl_)
      curl_easy_setopt(curl_, CURLOPT_HTTPHEADER, nullptr);
    curl_slist_free_all(std::exchange(allHeaders_, nullptr));
    curl_slist_free_all(std::exchange(plainHeaders_, nullptr));
    if (curl_) {
      if (shared_.idle.size() < THttpClient::kIdleHandles)
        shared_.idle.push_back(curl_);
      else
        curl_easy_cleanup(curl_);
      curl_ = nullptr;
    }
    if (counted_) {
      --shared_.active;
      counted_ = false;
    }
  }

  rHttpRequest request_;
  THttpClient::rShared& shared_;
  const std::optional<rHttpProxy>& proxy_;
  const THttpClient::tTraceSink& trace_;
  qint64 collectLimit_ = 0;
  int overall_ = 0;
  rHttpResponse response_;
  rTransfer t_;
  CURL* curl_ = nullptr;
  CURLM* multi_ = nullptr;
  bool counted_ = false;
  char errbuf_[CURL_ERROR_SIZE] = {0};
  QByteArray protocols_;
  QByteArray user_;
  QByteArray password_;
  QByteArray method_;
  curl_slist* allHeaders_ = nullptr;
  curl_slist* plainHeaders_ = nullptr;
  bool challenge_ = false;
  bool withBody_ = false;
  bool staysHome_ = false;
  int maxRedirects_ = 0;
  QElapsedTimer total_;
  // Parsed only when a redirect comes: most requests have none.
  std::optional<QUrl> current_;
  QByteArray currentRaw_;
  std::optional<rOorsprong> start_;
  bool sawHttps_ = false;
  bool https_ = false;
  int hop_ = 0;
  QSet<QByteArray> cookiesBefore_;
  CURLcode code_ = CURLE_OK;
  QString weigering_;  // why a redirect was not followed
  tHttpFout weigeringFout_ = tHttpFout::hfGeen;
};

bool THttpPending::TRun::Begin() {
  const rHttpRequest& request = request_;
  if (const QString kop = OnveiligeKop(request); !kop.isEmpty()) {
    response_.fout = tHttpFout::hfKopGeweigerd;
    response_.errorText =
        QStringLiteral("The header \"%1\" holds a line break or a NUL character; nothing was sent.").arg(kop);
    return false;
  }
  CURL* curl = nullptr;
  if (!shared_.idle.empty()) {
    curl = shared_.idle.back();
    shared_.idle.pop_back();
    curl_easy_reset(curl);
  } else {
    curl = curl_easy_init();
  }
  if (!curl) {
    response_.errorText = QStringLiteral("The HTTP client could not be started.");
    return false;
  }
  curl_ = curl;
  ++shared_.active;
  counted_ = true;
  t_.request = &request_;
  t_.response = &response_;
  t_.limit = request.maxBodyBytes > 0 ? request.maxBodyBytes : request.sink ? 0 : collectLimit_;

  protocols_ = request.httpsOnly ? QByteArrayLiteral("https") : QByteArrayLiteral("http,https");
  curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errbuf_);
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, protocols_.constData());
  curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, protocols_.constData());
  // Redirects are followed here, hop by hop, so that each is judged.
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(curl, CURLOPT_UNRESTRICTED_AUTH, 0L);
  CurlVertrouwenInstellen(curl, request.minimumTls);
  curl_easy_setopt(curl, CURLOPT_SHARE, shared_.share);
  curl_easy_setopt(curl, CURLOPT_COOKIEFILE, "");
  curl_easy_setopt(curl, CURLOPT_ACCEPT_ENCODING, "");
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(request.connectTimeoutMs));
  // Fewer, larger pieces for downloads to a file.
  if (request.sink)
    curl_easy_setopt(curl, CURLOPT_BUFFERSIZE, 256L * 1024L);
  curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, HeaderLine);
  curl_easy_setopt(curl, CURLOPT_HEADERDATA, &t_);
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, WriteBody);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &t_);
  curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, Progress);
  curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &t_);
  if (!request.userAgent.isEmpty())
    curl_easy_setopt(curl, CURLOPT_USERAGENT, request.userAgent.constData());
  if (proxy_)
    ProxyInstellen(curl, *proxy_);

  // Two header lists: all of them for the origin the request starts at, and
  // those without credentials for any other.
  auto addHeader = [&](const QByteArray& line) {
    allHeaders_ = curl_slist_append(allHeaders_, line.constData());
    if (!IsCredentialHeader(line))
      plainHeaders_ = curl_slist_append(plainHeaders_, line.constData());
  };
  if (!request.accept.isEmpty())
    addHeader("Accept: " + request.accept);
  if (!request.contentType.isEmpty())
    addHeader("Content-Type: " + request.contentType);
  // The body goes at once; a server that does not answer "100 Continue"
  // would otherwise cost a second per request.
  addHeader("Expect:");
  for (const QByteArray& line : request.headers)
    addHeader(line);

  user_ = request.challengeUser.toUtf8();
  password_ = request.challengePassword.toUtf8();
  challenge_ = !user_.isEmpty() || !password_.isEmpty();
  method_ = request.method.toUpper();
  withBody_ = method_ == "POST" || method_ == "PUT" || method_ == "PATCH" ||
              (method_ == "DELETE" && !request.body.isEmpty());
  // Anything but a GET changes something at the server: it stays with its
  // origin, as a form does.
  staysHome_ = withBody_ || method_ == "DELETE";
  maxRedirects_ = request.maxRedirects >= 0 ? request.maxRedirects : THttpClient::kMaxRedirects;
  if (trace_)
    trace_(RequestTrace(method_, request, allHeaders_));
  total_.start();
  currentRaw_ = request.url.toUtf8();
  return true;
}

bool THttpPending::TRun::StartHop() {
  CURL* curl = curl_;
  const QByteArray& url = currentRaw_;
  const bool thuis = hop_ == 0 || OorsprongVan(*current_) == *start_;
  https_ = currentRaw_.left(6).toLower() == "https:";
  sawHttps_ = sawHttps_ || https_;
  curl_easy_setopt(curl, CURLOPT_URL, url.constData());
  curl_easy_setopt(curl, CURLOPT_HTTPHEADER, thuis ? allHeaders_ : plainHeaders_);
  if (challenge_ && thuis) {
    // More than one method: libcurl asks without credentials first and
    // answers the server's challenge only.
    curl_easy_setopt(curl, CURLOPT_HTTPAUTH, static_cast<long>(CURLAUTH_BASIC | CURLAUTH_DIGEST));
    curl_easy_setopt(curl, CURLOPT_USERNAME, user_.constData());
    curl_easy_setopt(curl, CURLOPT_PASSWORD, password_.constData());
  } else {
    curl_easy_setopt(curl, CURLOPT_USERNAME, nullptr);
    curl_easy_setopt(curl, CURLOPT_PASSWORD, nullptr);
  }
  if (withBody_) {
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request_.body.size()));
    curl_easy_setopt(curl, CURLOPT_COPYPOSTFIELDS, request_.body.constData());
    if (method_ != "POST")
      curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, method_.constData());
  } else {
    curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
    if (method_ == "DELETE")
      curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, "DELETE");
  }
  const qint64 left = overall_ - total_.elapsed();
  if (left <= 0) {
    code_ = CURLE_OPERATION_TIMEDOUT;
    return false;
  }
  curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(left));
  t_.status = 0;
  t_.hasLocation = false;
  t_.sinceData.start();
  t_.lastDown = t_.lastUp = 0;
  cookiesBefore_ = https_ ? Cookies(curl) : QSet<QByteArray>();
  return true;
}

bool THttpPending::TRun::HopDone(CURLcode code) {
  CURL* curl = curl_;
  code_ = code;
  if (https_)
    CookiesBeveiligen(curl, cookiesBefore_);
  if (trace_ && code == CURLE_OK)
    trace_(ReplyTrace(t_, request_.sink ? QByteArray() : response_.body, t_.received));
  if (code != CURLE_OK)
    return false;
  long status = 0;
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
  const char* location = nullptr;
  curl_easy_getinfo(curl, CURLINFO_REDIRECT_URL, &location);
  if (!IsRedirect(static_cast<int>(status)) || !location || !*location)
    return false;
  const QByteArray targetRaw(location);
  const QUrl target = QUrl::fromEncoded(targetRaw);
  const QString scheme = target.scheme().toLower();
  if (hop_ >= maxRedirects_) {
    if (maxRedirects_ == 0) {
      // The caller follows none: the redirect is the reply.
      response_.redirectUrl = QString::fromUtf8(targetRaw);
      return false;
    }
    weigeringFout_ = tHttpFout::hfTeVeelDoorverwijzingen;
    weigering_ = QStringLiteral("Maximum (%1) redirects followed").arg(maxRedirects_);
    code_ = CURLE_TOO_MANY_REDIRECTS;
    return false;
  }
  if (scheme != QLatin1String("https") && (scheme != QLatin1String("http") || request_.httpsOnly)) {
    weigeringFout_ = tHttpFout::hfProtocolGeweigerd;
    weigering_ = QStringLiteral("A redirect to a \"%1\" address was refused.").arg(scheme);
    code_ = CURLE_UNSUPPORTED_PROTOCOL;
    return false;
  }
  if (sawHttps_ && scheme == QLatin1String("http")) {
    weigeringFout_ = tHttpFout::hfProtocolGeweigerd;
    weigering_ = QStringLiteral("A redirect from https to plain http was refused.");
    code_ = CURLE_UNSUPPORTED_PROTOCOL;
    return false;
  }
  if (!current_) {
    current_ = QUrl(request_.url);
    start_ = OorsprongVan(*current_);
  }
  if (staysHome_ && !(OorsprongVan(target) == OorsprongVan(*current_))) {
    // The form goes nowhere it was not meant for: the caller gets the
    // redirect itself.
    response_.redirectUrl = target.toString();
    return false;
  }
  current_ = target;
  currentRaw_ = targetRaw;
  // The body of the next hop is the reply; nothing of this one stays.
  t_.received = 0;
  response_.body.clear();
  ++hop_;
  return true;
}

rHttpResponse THttpPending::TRun::End() {
  if (!curl_)
    return std::move(response_);
  CURL* curl = curl_;
  rHttpResponse& response = response_;
  const CURLcode code = code_;
  response.fout = weigeringFout_ != tHttpFout::hfGeen ? weigeringFout_ : FoutVan(code, t_);
  if (response.fout == tHttpFout::hfGeen) {
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    response.status = static_cast<int>(status);
    const char* type = nullptr;
    if (curl_easy_getinfo(curl, CURLINFO_CONTENT_TYPE, &type) == CURLE_OK && type)
      response.contentType = QByteArray(type);
    response.headers = t_.headers;
  } else {
    response.status = -1;
    response.body.clear();
    if (!weigering_.isEmpty())
      response.errorText = weigering_;
    else if (t_.tooLarge)
      response.errorText =
          QStringLiteral("The reply is larger than %1 bytes; it was stopped and nothing was kept.").arg(t_.limit);
    else if (t_.timedOut)
      response.errorText = QStringLiteral("No data arrived within %1 ms.").arg(request_.responseTimeoutMs);
    else if (code == CURLE_OPERATION_TIMEDOUT && total_.elapsed() >= overall_ - 50)
      response.errorText = QStringLiteral("The request took longer than %1 ms.").arg(overall_);
    else
      response.errorText = QString::fromUtf8(errbuf_[0] ? errbuf_ : curl_easy_strerror(code)).trimmed();
    response.errorText =
        QStringLiteral("%1 (%2)").arg(response.errorText, QString::fromLatin1(curl_easy_strerror(code)));
    if (trace_)
      trace_("< " + response.errorText.toUtf8() + "\n");
  }
  const char* effective = nullptr;
  if (curl_easy_getinfo(curl, CURLINFO_EFFECTIVE_URL, &effective) == CURLE_OK && effective)
    response.effectiveUrl = QString::fromUtf8(effective);
  // The handle goes back for the next request (one that started while this
  // one waited may have put its own back meanwhile).
  Opruimen();
  return std::move(response_);
}

THttpPending::THttpPending() = default;
THttpPending::~THttpPending() = default;
THttpPending::THttpPending(THttpPending&&) noexcept = default;
THttpPending& THttpPending::operator=(THttpPending&&) noexcept = default;

rHttpResponse THttpClient::Perform(const rHttpRequest& request) {
  TrustChanged();
  THttpPending::TRun run(request, *shared_, proxy_, trace_, collectLimit_, OverallLimitFor(request));
  if (run.Begin())
    while (run.StartHop() && run.HopDone(Uitvoeren(run.Handle(), request.processEvents, shared_->multi))) {
    }
  return run.End();
}

THttpPending THttpClient::Start(const rHttpRequest& request) {
  TrustChanged();
  THttpPending pending;
  pending.run_ =
      std::make_unique<THttpPending::TRun>(request, *shared_, proxy_, trace_, collectLimit_, OverallLimitFor(request));
  if (pending.run_->Begin() && pending.run_->StartHop())
    pending.run_->Versturen();
  return pending;
}

rHttpResponse THttpClient::Finish(THttpPending& pending) {
  if (!pending.run_) {
    rHttpResponse none;
    none.errorText = QStringLiteral("No request was started.");
    return none;
  }
  const std::unique_ptr<THttpPending::TRun> run = std::move(pending.run_);
  while (run->Verstuurd() && run->HopDone(run->Afwachten()) && run->StartHop())
    run->Versturen();
  return run->End();
}

void SetExtraTrustedCaFile(const QString& pemFile) {
  ExtraCa() = pemFile;
}

QString ExtraTrustedCaFile() {
  return ExtraCa();
}

QByteArray rHttpResponse::Header(const QByteArray& name) const {
  for (const auto& [naam, waarde] : headers)
    if (naam.compare(name, Qt::CaseInsensitive) == 0)
      return waarde;
  return {};
}

QByteArray GeheimenWeglaten(const QByteArray& text) {
  // A JSON member's string value (escapes included), and a form or query
  // member up to the next separator.
  static const QRegularExpression json(
      QStringLiteral(R"re(("(?:access_token|refresh_token|code|code_verifier)"\s*:\s*)"(?:[^"\\]|\\.)*")re"));
  static const QRegularExpression form(
      QStringLiteral(R"re((^|[&?\s])(access_token|refresh_token|code|code_verifier)=[^&\s#]*)re"));
  QString tekst = QString::fromUtf8(text);
  tekst.replace(json, QStringLiteral("\\1\"(left out)\""));
  tekst.replace(form, QStringLiteral("\\1\\2=(left out)"));
  return tekst.toUtf8();
}

QByteArray KopVoorTrace(const QByteArray& line) {
  if (IsSecretHeader(line))
    return line.left(line.indexOf(':')).trimmed() + ": (left out)";
  return line;
}

bool HeaderSafe(const QByteArray& text) {
  for (const char c : text)
    if (c == '\r' || c == '\n' || c == '\0')
      return false;
  return true;
}

QString UrlVoorMelding(const QString& url) {
  QUrl parsed(url);
  if (!parsed.isValid() || parsed.scheme().isEmpty())
    return url.section(QLatin1Char('?'), 0, 0);
  parsed.setUserInfo(QString());
  parsed.setQuery(QString());
  parsed.setFragment(QString());
  return parsed.toString();
}

QString DecodeBody(const QByteArray& body, const QByteArray& contentType) {
  QByteArray charset;
  for (const QByteArray& part : contentType.split(';')) {
    const QByteArray p = part.trimmed();
    if (p.toLower().startsWith("charset=")) {
      charset = p.mid(8).trimmed();
      if (charset.startsWith('"') && charset.endsWith('"') && charset.size() >= 2)
        charset = charset.mid(1, charset.size() - 2);
      charset = charset.toLower();
    }
  }
  // Servers that name Latin-1 mostly send Windows-1252, its superset.
  if (charset == "windows-1252" || charset == "cp1252" || charset == "iso-8859-1" || charset == "latin1")
    return DecodeWindows1252(body);
  if (!charset.isEmpty() && charset != "utf-8" && charset != "utf8") {
    auto encoding = QStringConverter::encodingForName(charset.constData());
    if (encoding) {
      QStringDecoder decoder(*encoding, QStringConverter::Flag::Stateless);
      const QString text = decoder.decode(body);
      if (!decoder.hasError())
        return text;
    }
  }
  if (charset == "utf-8" || charset == "utf8") {
    // Stateless: a sequence cut off at the end counts as an error.
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    const QString text = decoder.decode(body);
    if (!decoder.hasError())
      return text;
  }
  return DecodeText(body, tNoBomRule::nbrUtf8ElseWindows1252).text;
}

QString ProxyVoorMelding(const rHttpProxy& proxy) {
  if (!ProxyGebruikt(proxy))
    return QStringLiteral("none");
  const char* soort = proxy.soort == tProxySoort::psHttp     ? "HTTP"
                      : proxy.soort == tProxySoort::psSocks4 ? "SOCKS4"
                                                             : "SOCKS5";
  QString tekst = QStringLiteral("%1 %2:%3").arg(QLatin1String(soort), proxy.server.trimmed()).arg(proxy.port);
  if (!proxy.gebruiker.trimmed().isEmpty())
    tekst += QStringLiteral(", user ") + proxy.gebruiker.trimmed();
  return tekst;
}

}  // namespace brevanto::net
