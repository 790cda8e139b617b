#pragma once
// The program's HTTP(S) client over libcurl: requests on the calling thread,
// synchronous or sent ahead and finished later, one transfer handle per
// request so that a request started while another waits (from an event
// pumped by a progress callback, or one sent ahead) cannot disturb it; cookies are shared by every request of one client for the run,
// and so are its open connections (a request to a server just asked reuses
// the connection, as long as the trusted authorities stay the same).
//
// TLS is always verified (peer and host name) against the system's store;
// extra trusted authorities can be added (tests add their own CA).
//
// What a server may not do to the program:
// - Header values: a header name or value holding CR, LF or NUL is refused
//   before anything is sent, so a value can never add header lines of its own.
// - Reply sizes: a reply collected in memory is bounded (the client's collect
//   limit); a reply streamed to a sink only where the request gives a limit.
//   Both count the decoded bytes, so a small compressed reply that unpacks to
//   gigabytes stops at the limit, with nothing kept.
// - Redirects: followed to http and https addresses only, up to a limit
//   (the request's, else a fixed one), never from https to http.
//   Credentials (the challenge answer and the Authorization and Cookie
//   headers given) never follow a redirect to another scheme, host or port,
//   and a POST, PUT, PATCH or DELETE only follows one to the same scheme,
//   host and port: otherwise the request ends with the redirect's own
//   status, as a browser asks before it sends a form again.
//   Cookies a server sets over https are kept as secure ones, so they never
//   travel over plain http.
// - Time: the time-outs bound connecting and each wait for data; an overall
//   limit (the request's, else the client's, else a few times the waits)
//   bounds the whole request, so a server that trickles a byte at a time
//   cannot hold the program.

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

#include "platform/net/U_CurlTls.h"

#include <functional>
#include <memory>
#include <optional>

namespace brevanto::net {

// Why a request got no response.
enum class tHttpFout {
  hfGeen,              // a response came (any status)
  hfNaamOnbekend,      // the host name could not be resolved
  hfVerbinding,        // no connection (refused, unreachable)
  hfTijdOverschreden,  // no connection or no data within the time-out
  hfCertificaat,       // the server's certificate was not trusted
  hfTeVeelDoorverwijzingen,
  hfProtocolGeweigerd,  // an address (or redirect) of a scheme not allowed
  hfSchrijven,          // the received data could not be stored
  hfAfgebroken,         // the caller's progress routine stopped it
  hfAnders,
  hfKopGeweigerd,  // a header name or value holds CR, LF or NUL: nothing was sent
  hfTeGroot,       // the reply was larger than its limit: nothing was kept
};

struct rHttpRequest {
  QByteArray method = "GET";  // GET, POST, PUT, PATCH or DELETE
  QString url;
  // Extra header lines, sent as given ("Name: value"; a name may hold ": ").
  QList<QByteArray> headers;
  QByteArray userAgent;
  QByteArray accept;
  QByteArray contentType;
  QByteArray body;  // POST, PUT and PATCH; DELETE sends one only when given
  // Answered only when the server (not a proxy) challenges; never sent first.
  QString challengeUser;
  QString challengePassword;
  int connectTimeoutMs = 60000;
  int responseTimeoutMs = 60000;
  // The whole request, redirects included; 0: the client's overall limit.
  int overallTimeoutMs = 0;
  // The most decoded bytes of the reply body; 0: the client's collect limit
  // for a collected reply, none for a sink.
  qint64 maxBodyBytes = 0;
  // Refuses anything but https, redirects included.
  bool httpsOnly = false;
  // The most redirects followed; -1: the client's fixed limit, 0: none (the
  // redirect itself is then the reply).
  int maxRedirects = -1;
  // The least TLS version of an https request; newer ones are always taken.
  tTlsMinimum minimumTls = tTlsMinimum::tmStandaard;
  // Keeps the window alive while the request waits: the calling thread's
  // events are processed meanwhile (a check at start-up that must not freeze
  // the main window). The request is not re-entrant-safe for its own state.
  bool processEvents = false;
  // Receives the body as it arrives; without one it is collected in the
  // response. Returning false stops the transfer (hfSchrijven).
  std::function<bool(const char* data, size_t size)> sink;
  // Called while data arrives: the announced length (0 when unknown) and the
  // bytes received so far. Returning false stops the transfer.
  std::function<bool(qint64 total, qint64 received)> progress;
  // Asked while the request waits, also when no data arrives (every few
  // milliseconds with processEvents, else about once a second): false stops
  // the request (hfAfgebroken), so a stop pressed during a long wait for an
  // answer is seen at once.
  std::function<bool()> doorgaan;
};

struct rHttpResponse {
  tHttpFout fout = tHttpFout::hfAnders;
  int status = -1;  // -1 when no response came
  QByteArray body;  // empty when a sink took it
  QByteArray contentType;
  QString effectiveUrl;
  // A redirect the request did not follow (a POST to another origin): its
  // target; the status is then the redirect's own.
  QString redirectUrl;
  QString errorText;  // why no response came; empty otherwise
  // The header lines of the reply (of its last hop), name and value trimmed,
  // in the order they came.
  QList<QPair<QByteArray, QByteArray>> headers;
  bool Received() const { return fout == tHttpFout::hfGeen; }
  // The first header of that name, compared without regard to case; empty
  // when the reply has none.
  QByteArray Header(const QByteArray& name) const;
};

// The proxy a client's requests go through. The password is handed to
// libcurl only: it is never part of a message, a log line or an address.
enum class tProxySoort { psGeen, psHttp, psSocks4, psSocks5 };

struct rHttpProxy {
  tProxySoort soort = tProxySoort::psGeen;
  QString server;  // host name or address, without scheme
  int port = 0;
  // Given: an HTTP proxy gets it by basic authentication with the first
  // request, a SOCKS 5 proxy by user name and password, a SOCKS 4 proxy the
  // user name as its user id.
  QString gebruiker;
  QString wachtwoord;
};

// The proxy for messages and logs: kind, server, port and user, never the
// password.
QString ProxyVoorMelding(const rHttpProxy& proxy);

// A request sent ahead (THttpClient::Start): it waits for its answer while
// the caller does something else, until THttpClient::Finish takes its
// response. Dropped unfinished, it is abandoned. It lives no longer than the
// client that started it.
class THttpPending {
 public:
  THttpPending();
  ~THttpPending();
  THttpPending(THttpPending&&) noexcept;
  THttpPending& operator=(THttpPending&&) noexcept;
  // Started and not yet finished.
  bool Started() const { return run_ != nullptr; }

  class TRun;

 private:
  friend class THttpClient;
  std::unique_ptr<TRun> run_;
};

class THttpClient {
 public:
  THttpClient();
  ~THttpClient();
  THttpClient(const THttpClient&) = delete;
  THttpClient& operator=(const THttpClient&) = delete;

  rHttpResponse Perform(const rHttpRequest& request);
  // The same request in two steps: Start sends it and returns at once, so
  // that the server works on it while the caller does other work (other
  // requests of this client included, on connections of their own); Finish
  // waits for the response, which is what Perform would have returned, with
  // the same rules, redirects and limits (the overall one counted from
  // Start). Events are processed in Finish's wait as in Perform's.
  THttpPending Start(const rHttpRequest& request);
  rHttpResponse Finish(THttpPending& pending);

  // Every later request goes through this proxy; psGeen: straight to the
  // server, whatever the environment's proxy variables say. A client never
  // given one follows libcurl's defaults (those variables).
  void SetProxy(const rHttpProxy& proxy) { proxy_ = proxy; }
  const std::optional<rHttpProxy>& Proxy() const { return proxy_; }

  // Receives the traffic of every later request as text, a block per request
  // and per reply (method, address, header lines, body), with the values of
  // credentials left out: Authorization and Proxy-Authorization headers, and
  // the members access_token, refresh_token, code and code_verifier of JSON
  // and form bodies and of the address's query. Empty: no trace.
  using tTraceSink = std::function<void(const QByteArray& block)>;
  void SetTraceSink(tTraceSink sink) { trace_ = std::move(sink); }
  bool Traces() const { return static_cast<bool>(trace_); }

  // Forgets the cookies of the run.
  void ClearCookies();
  // The cookies of the run, one line each: domain, subdomains, path, secure,
  // expiry, name and value, tab-separated (the Netscape cookie file format).
  QList<QByteArray> CookieLines() const;

  // The most decoded bytes of a reply collected in memory (a caller that
  // expects more streams it to a file).
  void SetCollectLimit(qint64 bytes) { collectLimit_ = bytes > 0 ? bytes : kDefaultCollectLimit; }
  qint64 CollectLimit() const { return collectLimit_; }
  // The overall limit of a request that names none; 0: kOverallFactor times
  // the longer of its two time-outs.
  void SetOverallTimeoutMs(int ms) { overallTimeoutMs_ = ms > 0 ? ms : 0; }
  int OverallTimeoutMs() const { return overallTimeoutMs_; }
  // The overall limit that applies to the request.
  int OverallLimitFor(const rHttpRequest& request) const;

  // The limit of redirects followed when a request names none.
  static constexpr int kMaxRedirects = 10;
  static constexpr qint64 kDefaultCollectLimit = qint64(64) << 20;
  static constexpr int kOverallFactor = 5;

 private:
  friend class THttpPending::TRun;
  // Transfer handles kept for the next requests.
  static constexpr size_t kIdleHandles = 4;
  struct rShared;
  void TrustChanged();
  std::unique_ptr<rShared> shared_;
  std::optional<rHttpProxy> proxy_;
  qint64 collectLimit_ = kDefaultCollectLimit;
  int overallTimeoutMs_ = 0;
  tTraceSink trace_;
};

// Adds a PEM file of certificate authorities that every client trusts next
// to the system's store (tests add their own CA); an empty path removes it.
void SetExtraTrustedCaFile(const QString& pemFile);
QString ExtraTrustedCaFile();

// The text with the values of the secret members (access_token,
// refresh_token, code, code_verifier) left out, in JSON ("name": "value")
// and in form or query form (name=value): what a trace or log may hold.
QByteArray GeheimenWeglaten(const QByteArray& text);
// A header line for a trace: Authorization and Proxy-Authorization keep
// their name only.
QByteArray KopVoorTrace(const QByteArray& line);

// Whether a header name or value can be sent as it stands: no CR, LF or NUL.
bool HeaderSafe(const QByteArray& text);

// The address without user-info and query, for messages and logs: credentials
// and tokens never reach the screen.
QString UrlVoorMelding(const QString& url);

// The body as text: by the charset of the content type when it names one the
// program can decode, else UTF-8 when valid, else Windows-1252.
QString DecodeBody(const QByteArray& body, const QByteArray& contentType);

}  // namespace brevanto::net
