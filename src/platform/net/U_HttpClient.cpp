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
CURLcode Uitvoeren(CURL* curl, bool processEvents, CURLM*& kept) {
  if (!processEvents)
    return curl_easy_perform(curl);
  CURLM* multi = std::exchange(kept, nullptr);
  if (!multi)
    multi = curl_multi_init();
  if (!multi)
    return CURLE_OUT_OF_MEMORY;
  curl_multi_add_handle(multi, curl);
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
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  int left = 0;
  while (CURLMsg* msg = curl_multi_info_read(multi, &left))
    if (msg->msg == CURLMSG_DONE && msg->easy_handle == curl)
      result = msg->data.result;
  curl_multi_remove_handle(multi, curl);
  if (!kept)
    kept = multi;
  else
    curl_multi_cleanup(multi);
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
  // A handle kept between requests: setting one up anew costs more than the
  // request to a server on the same machine.
  CURL* idle = nullptr;
  // The multi handle a request that pumps events waits in, kept likewise.
  CURLM* multi = nullptr;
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

THttpClient::~THttpClient() {
  if (shared_->idle)
    curl_easy_cleanup(shared_->idle);
  if (shared_->multi)
    curl_multi_cleanup(shared_->multi);
  curl_share_cleanup(shared_->share);
}

void THttpClient::ClearCookies() {
  if (shared_->idle)
    curl_easy_cleanup(shared_->idle);
  shared_->idle = nullptr;
  if (shared_->multi)
    curl_multi_cleanup(shared_->multi);
  shared_->multi = nullptr;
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

rHttpResponse THttpClient::Perform(const rHttpRequest& request) {
  rHttpResponse response;
  response.effectiveUrl = request.url;
  if (const QString kop = OnveiligeKop(request); !kop.isEmpty()) {
    response.fout = tHttpFout::hfKopGeweigerd;
    response.errorText =
        QStringLiteral("The header \"%1\" holds a line break or a NUL character; nothing was sent.").arg(kop);
    return response;
  }
  TrustChanged();
  CURL* curl = std::exchange(shared_->idle, nullptr);
  if (curl)
    curl_easy_reset(curl);
  else
    curl = curl_easy_init();
  if (!curl) {
    response.errorText = QStringLiteral("The HTTP client could not be started.");
    return response;
  }
  ++shared_->active;
  const auto klaar = qScopeGuard([this] { --shared_->active; });
  rTransfer t;
  t.request = &request;
  t.response = &response;
  t.limit = request.maxBodyBytes > 0 ? request.maxBodyBytes : request.sink ? 0 : collectLimit_;
  char errbuf[CURL_ERROR_SIZE] = {0};

  const QByteArray protocols = request.httpsOnly ? QByteArrayLiteral("https") : QByteArrayLiteral("http,https");
  curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errbuf);
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, protocols.constData());
  curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, protocols.constData());
  // Redirects are followed here, hop by hop, so that each is judged.
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(curl, CURLOPT_UNRESTRICTED_AUTH, 0L);
  CurlVertrouwenInstellen(curl, request.minimumTls);
  curl_easy_setopt(curl, CURLOPT_SHARE, shared_->share);
  curl_easy_setopt(curl, CURLOPT_COOKIEFILE, "");
  curl_easy_setopt(curl, CURLOPT_ACCEPT_ENCODING, "");
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(request.connectTimeoutMs));
  // Fewer, larger pieces for downloads to a file.
  if (request.sink)
    curl_easy_setopt(curl, CURLOPT_BUFFERSIZE, 256L * 1024L);
  curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, HeaderLine);
  curl_easy_setopt(curl, CURLOPT_HEADERDATA, &t);
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, WriteBody);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &t);
  curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, Progress);
  curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &t);
  if (!request.userAgent.isEmpty())
    curl_easy_setopt(curl, CURLOPT_USERAGENT, request.userAgent.constData());
  if (proxy_)
    ProxyInstellen(curl, *proxy_);

  // Two header lists: all of them for the origin the request starts at, and
  // those without credentials for any other.
  curl_slist* allHeaders = nullptr;
  curl_slist* plainHeaders = nullptr;
  auto addHeader = [&](const QByteArray& line) {
    allHeaders = curl_slist_append(allHeaders, line.constData());
    if (!IsCredentialHeader(line))
      plainHeaders = curl_slist_append(plainHeaders, line.constData());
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

  const QByteArray user = request.challengeUser.toUtf8();
  const QByteArray password = request.challengePassword.toUtf8();
  const bool challenge = !user.isEmpty() || !password.isEmpty();
  const QByteArray method = request.method.toUpper();
  const bool withBody =
      method == "POST" || method == "PUT" || method == "PATCH" || (method == "DELETE" && !request.body.isEmpty());
  // Anything but a GET changes something at the server: it stays with its
  // origin, as a form does.
  const bool staysHome = withBody || method == "DELETE";
  const int maxRedirects = request.maxRedirects >= 0 ? request.maxRedirects : kMaxRedirects;
  if (trace_)
    trace_(RequestTrace(method, request, allHeaders));

  const int overall = OverallLimitFor(request);
  QElapsedTimer total;
  total.start();
  // Parsed only when a redirect comes: most requests have none.
  std::optional<QUrl> current;
  QByteArray currentRaw = request.url.toUtf8();
  std::optional<rOorsprong> start;
  bool sawHttps = false;
  CURLcode code = CURLE_OK;
  QString weigering;  // why a redirect was not followed
  tHttpFout weigeringFout = tHttpFout::hfGeen;
  for (int hop = 0;; ++hop) {
    const QByteArray url = currentRaw;
    const bool thuis = hop == 0 || OorsprongVan(*current) == *start;
    const bool https = currentRaw.left(6).toLower() == "https:";
    sawHttps = sawHttps || https;
    curl_easy_setopt(curl, CURLOPT_URL, url.constData());
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, thuis ? allHeaders : plainHeaders);
    if (challenge && thuis) {
      // More than one method: libcurl asks without credentials first and
      // answers the server's challenge only.
      curl_easy_setopt(curl, CURLOPT_HTTPAUTH, static_cast<long>(CURLAUTH_BASIC | CURLAUTH_DIGEST));
      curl_easy_setopt(curl, CURLOPT_USERNAME, user.constData());
      curl_easy_setopt(curl, CURLOPT_PASSWORD, password.constData());
    } else {
      curl_easy_setopt(curl, CURLOPT_USERNAME, nullptr);
      curl_easy_setopt(curl, CURLOPT_PASSWORD, nullptr);
    }
    if (withBody) {
      curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
      curl_easy_setopt(curl, CURLOPT_COPYPOSTFIELDS, request.body.constData());
      if (method != "POST")
        curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, method.constData());
    } else {
      curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
      if (method == "DELETE")
        curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, "DELETE");
    }
    const qint64 left = overall - total.elapsed();
    if (left <= 0) {
      code = CURLE_OPERATION_TIMEDOUT;
      break;
    }
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(left));
    t.status = 0;
    t.hasLocation = false;
    t.sinceData.start();
    t.lastDown = t.lastUp = 0;
    const QSet<QByteArray> cookiesBefore = https ? Cookies(curl) : QSet<QByteArray>();
    code = Uitvoeren(curl, request.processEvents, shared_->multi);
    if (https)
      CookiesBeveiligen(curl, cookiesBefore);
    if (trace_ && code == CURLE_OK)
      trace_(ReplyTrace(t, request.sink ? QByteArray() : response.body, t.received));
    if (code != CURLE_OK)
      break;
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    const char* location = nullptr;
    curl_easy_getinfo(curl, CURLINFO_REDIRECT_URL, &location);
    if (!IsRedirect(static_cast<int>(status)) || !location || !*location)
      break;
    const QByteArray targetRaw(location);
    const QUrl target = QUrl::fromEncoded(targetRaw);
    const QString scheme = target.scheme().toLower();
    if (hop >= maxRedirects) {
      if (maxRedirects == 0) {
        // The caller follows none: the redirect is the reply.
        response.redirectUrl = QString::fromUtf8(targetRaw);
        break;
      }
      weigeringFout = tHttpFout::hfTeVeelDoorverwijzingen;
      weigering = QStringLiteral("Maximum (%1) redirects followed").arg(maxRedirects);
      code = CURLE_TOO_MANY_REDIRECTS;
      break;
    }
    if (scheme != QLatin1String("https") && (scheme != QLatin1String("http") || request.httpsOnly)) {
      weigeringFout = tHttpFout::hfProtocolGeweigerd;
      weigering = QStringLiteral("A redirect to a \"%1\" address was refused.").arg(scheme);
      code = CURLE_UNSUPPORTED_PROTOCOL;
      break;
    }
    if (sawHttps && scheme == QLatin1String("http")) {
      weigeringFout = tHttpFout::hfProtocolGeweigerd;
      weigering = QStringLiteral("A redirect from https to plain http was refused.");
      code = CURLE_UNSUPPORTED_PROTOCOL;
      break;
    }
    if (!current) {
      current = QUrl(request.url);
      start = OorsprongVan(*current);
    }
    if (staysHome && !(OorsprongVan(target) == OorsprongVan(*current))) {
      // The form goes nowhere it was not meant for: the caller gets the
      // redirect itself.
      response.redirectUrl = target.toString();
      break;
    }
    current = target;
    currentRaw = targetRaw;
    // The body of the next hop is the reply; nothing of this one stays.
    t.received = 0;
    response.body.clear();
  }
  response.fout = weigeringFout != tHttpFout::hfGeen ? weigeringFout : FoutVan(code, t);
  if (response.fout == tHttpFout::hfGeen) {
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    response.status = static_cast<int>(status);
    const char* type = nullptr;
    if (curl_easy_getinfo(curl, CURLINFO_CONTENT_TYPE, &type) == CURLE_OK && type)
      response.contentType = QByteArray(type);
    response.headers = t.headers;
  } else {
    response.status = -1;
    response.body.clear();
    if (!weigering.isEmpty())
      response.errorText = weigering;
    else if (t.tooLarge)
      response.errorText =
          QStringLiteral("The reply is larger than %1 bytes; it was stopped and nothing was kept.").arg(t.limit);
    else if (t.timedOut)
      response.errorText = QStringLiteral("No data arrived within %1 ms.").arg(request.responseTimeoutMs);
    else if (code == CURLE_OPERATION_TIMEDOUT && total.elapsed() >= overall - 50)
      response.errorText = QStringLiteral("The request took longer than %1 ms.").arg(overall);
    else
      response.errorText = QString::fromUtf8(errbuf[0] ? errbuf : curl_easy_strerror(code)).trimmed();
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
  curl_easy_setopt(curl, CURLOPT_HTTPHEADER, nullptr);
  curl_slist_free_all(allHeaders);
  curl_slist_free_all(plainHeaders);
  if (!shared_->idle)
    shared_->idle = curl;
  else
    curl_easy_cleanup(curl);
  return response;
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
