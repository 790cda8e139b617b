#pragma once
// The program's HTTP(S) client over libcurl: synchronous requests on the
// calling thread, one transfer handle per request so that a request started
// while another waits (from an event pumped by a progress callback) cannot
// disturb it; cookies are shared by every request of one client for the run.
//
// TLS is always verified (peer and host name) against the system's store;
// extra trusted authorities can be added (tests add their own CA). Redirects
// are followed to http and https addresses only, up to a fixed limit; headers
// that carry credentials never follow a redirect to another host. The
// time-outs bound connecting and each wait for data, never a whole transfer,
// so a large download on a slow line still completes.

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

#include <functional>
#include <memory>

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
};

struct rHttpRequest {
  QByteArray method = "GET";  // GET, POST or PUT
  QString url;
  // Extra header lines, sent as given ("Name: value"; a name may hold ": ").
  QList<QByteArray> headers;
  QByteArray userAgent;
  QByteArray accept;
  QByteArray contentType;
  QByteArray body;  // POST and PUT
  // Answered only when the server (not a proxy) challenges; never sent first.
  QString challengeUser;
  QString challengePassword;
  int connectTimeoutMs = 60000;
  int responseTimeoutMs = 60000;
  // Refuses anything but https, redirects included.
  bool httpsOnly = false;
  // Receives the body as it arrives; without one it is collected in the
  // response. Returning false stops the transfer (hfSchrijven).
  std::function<bool(const char* data, size_t size)> sink;
  // Called while data arrives: the announced length (0 when unknown) and the
  // bytes received so far. Returning false stops the transfer.
  std::function<bool(qint64 total, qint64 received)> progress;
};

struct rHttpResponse {
  tHttpFout fout = tHttpFout::hfAnders;
  int status = -1;  // -1 when no response came
  QByteArray body;  // empty when a sink took it
  QByteArray contentType;
  QString effectiveUrl;
  QString errorText;  // why no response came; empty otherwise
  bool Received() const { return fout == tHttpFout::hfGeen; }
};

class THttpClient {
 public:
  THttpClient();
  ~THttpClient();
  THttpClient(const THttpClient&) = delete;
  THttpClient& operator=(const THttpClient&) = delete;

  rHttpResponse Perform(const rHttpRequest& request);

  // Forgets the cookies of the run.
  void ClearCookies();

  // The fixed limit of redirects followed.
  static constexpr int kMaxRedirects = 10;

 private:
  struct rShared;
  std::unique_ptr<rShared> shared_;
};

// Adds a PEM file of certificate authorities that every client trusts next
// to the system's store (tests add their own CA); an empty path removes it.
void SetExtraTrustedCaFile(const QString& pemFile);
QString ExtraTrustedCaFile();

// The address without user-info and query, for messages and logs: credentials
// and tokens never reach the screen.
QString UrlVoorMelding(const QString& url);

// The body as text: by the charset of the content type when it names one the
// program can decode, else UTF-8 when valid, else Windows-1252.
QString DecodeBody(const QByteArray& body, const QByteArray& contentType);

}  // namespace brevanto::net
