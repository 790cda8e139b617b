// The HTTP client against servers on 127.0.0.1 that misbehave: header values
// that would add lines of their own, replies far beyond any sane size (also
// small compressed ones that unpack to gigabytes), redirects across scheme
// and host, and servers that trickle a byte at a time; and the same client
// through proxies of each kind.
#include "platform/net/U_HttpClient.h"
#include "support/U_TestEnvironment.h"
#include "support/U_TestHttpServers.h"
#include "support/U_TestNetwork.h"
#include "support/U_TestProxy.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonObject>
#include <QTimer>
#include <QUrl>

#include <gtest/gtest.h>

#include <sys/resource.h>

using namespace brevanto;
using net::rHttpProxy;
using net::rHttpRequest;
using net::rHttpResponse;
using net::tHttpFout;
using net::tProxySoort;
using test::tTestProxySoort;

namespace {

// Cast before the shift, so that products such as 2 * kGiB (2147483648) are worked out in 64 bits;
// that number no longer fits an int.
constexpr qint64 kGiB = qint64(1) << 30;
constexpr qint64 kMiB = qint64(1) << 20;

// The test server records each request as JSON, with its header lines as texts in "headers". A
// record without that key gives an empty list.
QStringList HeaderLines(const QJsonObject& request) {
  QStringList lines;
  for (const QJsonValue& v : request.value(QStringLiteral("headers")).toArray())
    lines << v.toString();
  return lines;
}

QString Header(const QJsonObject& request, const QString& name) {
  for (const QString& line : HeaderLines(request))
    if (line.section(QLatin1Char(':'), 0, 0).trimmed().compare(name, Qt::CaseInsensitive) == 0)
      return line.section(QLatin1Char(':'), 1).trimmed();
  return {};
}

// Bodies are recorded in base64, which lets bytes that are no text pass through JSON unchanged.
QByteArray Body(const QJsonObject& request) {
  return QByteArray::fromBase64(request.value(QStringLiteral("body")).toString().toLatin1());
}

// The process's peak resident size in MB.
qint64 PeakMb() {
  // Linux gives ru_maxrss in kilobytes, hence the division. A peak never falls, so a test has to
  // read it before and after its work and compare the two.
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss / 1024;
}

// A GET with waits of ten seconds; tests that need another method, a body or shorter waits change
// the result.
rHttpRequest Get(const QString& url) {
  rHttpRequest request;
  request.url = url;
  request.connectTimeoutMs = 10000;
  request.responseTimeoutMs = 10000;
  return request;
}

// One plain and one TLS server, with a client that trusts the certificates made for the test.
// Every test gets a new fixture, so cookies, limits and recorded requests do not carry over. The
// certificates are declared before the TLS server because that server is given their address, and
// members are destroyed in reverse order.
class HttpClient : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(certificates.Ready()) << certificates.Error().toStdString();
    ASSERT_TRUE(plain.Ready()) << plain.Error().toStdString();
    ASSERT_TRUE(secure.Ready()) << secure.Error().toStdString();
    // Set through a free function rather than on a client, so the other clients that tests make
    // can reach the TLS server too. The fixture's own client already exists by now and must pick
    // it up as well.
    net::SetExtraTrustedCaFile(certificates.CaFile());
  }
  // Runs also when SetUp stopped at a failed assertion, so the extra trust does not stay behind
  // for later tests.
  void TearDown() override { net::SetExtraTrustedCaFile(QString()); }

  test::TTestCertificates certificates;
  test::THostileHttpServer plain;
  test::THostileHttpServer secure{&certificates};
  net::THttpClient client;
};

TEST_F(HttpClient, AHeaderWithALineBreakOrNulIsRefusedBeforeAnythingIsSent) {
  struct rGeval {
    const char* wat;
    // Puts the bad value into one field of an otherwise good request.
    std::function<void(rHttpRequest&)> zet;
    // The header the error has to name, so that the caller can find the mistake without the
    // message repeating the value, which may be a secret.
    const char* naam;
  };
  const QByteArray injectie = "1\r\nX-Injected-Bearer: 1";
  // The line breaks come as CR LF, as LF and as CR alone, since a server may take any of them as
  // the end of a line. The case with a NUL passes its length, 12, because the text would otherwise
  // end at the NUL and the case would test nothing.
  const rGeval gevallen[] = {
      {"extra header CR LF", [&](rHttpRequest& r) { r.headers << "Authorization: Bearer " + injectie; },
       "Authorization"},
      {"extra header LF", [](rHttpRequest& r) { r.headers << "X-Token: a\nX-Injected-Bearer: 1"; }, "X-Token"},
      {"extra header CR", [](rHttpRequest& r) { r.headers << "X-Token: a\rX-Injected-Bearer: 1"; }, "X-Token"},
      {"extra header blank line", [](rHttpRequest& r) { r.headers << "X-Token: a\r\n\r\nGET /smuggled HTTP/1.1"; },
       "X-Token"},
      {"extra header NUL", [](rHttpRequest& r) { r.headers << QByteArray("X-Token: a\0b", 12); }, "X-Token"},
      {"accept", [&](rHttpRequest& r) { r.accept = "text/html\r\nX-Injected-Bearer: 1"; }, "Accept"},
      {"content type", [&](rHttpRequest& r) { r.contentType = "text/plain\nX-Injected-Bearer: 1"; }, "Content-Type"},
      {"user agent", [&](rHttpRequest& r) { r.userAgent = "Brevanto/1\r\nX-Injected-Bearer: 1"; }, "User-Agent"},
  };
  for (const rGeval& g : gevallen) {
    plain.ClearRequests();
    for (const QByteArray& method : {QByteArray("GET"), QByteArray("POST")}) {
      rHttpRequest request = Get(plain.Url(QStringLiteral("/echo")));
      request.method = method;
      request.body = "user=jan";
      // Comes after the method and body are set, so that the bad value is the last change before
      // sending.
      g.zet(request);
      const rHttpResponse response = client.Perform(request);
      EXPECT_EQ(response.fout, tHttpFout::hfKopGeweigerd) << g.wat;
      EXPECT_EQ(response.status, -1) << g.wat;
      EXPECT_TRUE(response.errorText.contains(QLatin1String(g.naam)))
          << g.wat << ": " << response.errorText.toStdString();
      EXPECT_FALSE(response.errorText.contains(QLatin1String("Injected"))) << g.wat << ": never the value";
      EXPECT_FALSE(response.errorText.contains(QLatin1String("smuggled"))) << g.wat;
    }
    // Looks at the server's own record: an error on the client's side would not prove that nothing
    // had gone out.
    EXPECT_TRUE(plain.Requests().isEmpty()) << g.wat << ": nothing was sent";
  }

  // A long value without breaks is one header line, as given.
  rHttpRequest request = Get(plain.Url(QStringLiteral("/echo")));
  // Length alone is no reason to refuse a value.
  const QByteArray lang(10000, 'x');
  request.headers << "X-Long: " + lang;
  const rHttpResponse response = client.Perform(request);
  ASSERT_TRUE(response.Received()) << response.errorText.toStdString();
  EXPECT_EQ(response.status, 200);
  const auto requests = plain.Requests();
  ASSERT_EQ(requests.size(), 1);
  EXPECT_EQ(Header(requests[0], QStringLiteral("X-Long")), QString::fromLatin1(lang));
  for (const QString& line : HeaderLines(requests[0]))
    EXPECT_FALSE(line.contains(QLatin1String("Injected")));
}

TEST_F(HttpClient, ACollectedReplyStopsAtTheLimitCountedAfterDecoding) {
  struct rGeval {
    const char* wat;
    QString pad;
    tHttpFout fout;
    qint64 bytes;  // of a reply that came
  };
  // The limit itself is still allowed: 64 MiB is 67108864 bytes and arrives, one byte more is
  // refused. A few compressed bytes count for what they unpack to. A reply that breaks off is an
  // error of another kind, and its first part is not handed over as if it were whole.
  const rGeval gevallen[] = {
      {"2 GiB plain", QStringLiteral("/big?bytes=%1").arg(2 * kGiB), tHttpFout::hfTeGroot, 0},
      {"2 GiB chunked", QStringLiteral("/big?chunked=1&bytes=%1").arg(2 * kGiB), tHttpFout::hfTeGroot, 0},
      {"2 MB of gzip that unpacks to 2 GiB", QStringLiteral("/gzip?bytes=%1").arg(2 * kGiB), tHttpFout::hfTeGroot, 0},
      {"brotli that unpacks to 2 GiB", QStringLiteral("/brotli?bytes=%1").arg(2 * kGiB), tHttpFout::hfTeGroot, 0},
      {"just under the limit", QStringLiteral("/big?bytes=%1").arg(64 * kMiB), tHttpFout::hfGeen, 64 * kMiB},
      {"one byte over it", QStringLiteral("/big?bytes=%1").arg(64 * kMiB + 1), tHttpFout::hfTeGroot, 0},
      {"gzip under the limit", QStringLiteral("/gzip?bytes=%1").arg(10 * kMiB), tHttpFout::hfGeen, 10 * kMiB},
      {"0 bytes", QStringLiteral("/empty"), tHttpFout::hfGeen, 0},
      {"truncated gzip", QStringLiteral("/truncgzip"), tHttpFout::hfAnders, 0},
      {"Content-Length above what comes", QStringLiteral("/lie?claim=1000&send=10"), tHttpFout::hfAnders, 0},
  };
  // The sizes in the table are built around this default; with another one the rows at the edge
  // would test something else.
  ASSERT_EQ(client.CollectLimit(), 64 * kMiB);
  const qint64 vooraf = PeakMb();
  for (const rGeval& g : gevallen) {
    const rHttpResponse response = client.Perform(Get(plain.Url(g.pad)));
    EXPECT_EQ(response.fout, g.fout) << g.wat << ": " << response.errorText.toStdString();
    // After an error the body is empty, also when part of the reply had already come in.
    EXPECT_EQ(response.body.size(), g.bytes) << g.wat;
    if (g.fout == tHttpFout::hfGeen) {
      EXPECT_EQ(response.status, 200) << g.wat;
    } else {
      EXPECT_EQ(response.status, -1) << g.wat;
      EXPECT_FALSE(response.errorText.isEmpty()) << g.wat;
    }
  }
  // A 64 MB reply is held once (and grows while it comes); nothing near the
  // gigabytes the servers sent.
  EXPECT_LT(PeakMb() - vooraf, 400);

  // The client's limit is a setting, and a request may name its own.
  client.SetCollectLimit(kMiB);
  // The client now allows 1 MiB and the reply unpacks to 2 MiB, although far less than that
  // crosses the wire.
  EXPECT_EQ(client.Perform(Get(plain.Url(QStringLiteral("/gzip?bytes=%1").arg(2 * kMiB)))).fout, tHttpFout::hfTeGroot);
  rHttpRequest eigen = Get(plain.Url(QStringLiteral("/gzip?bytes=%1").arg(2 * kMiB)));
  // The request's own limit goes before the client's, upwards too: 4 MiB leaves room for the 2 MiB
  // that 1 MiB refused.
  eigen.maxBodyBytes = 4 * kMiB;
  EXPECT_EQ(client.Perform(eigen).body.size(), 2 * kMiB);
  // Zero brings back the default; it means neither "no limit" nor "nothing allowed".
  client.SetCollectLimit(0);
  EXPECT_EQ(client.CollectLimit(), net::THttpClient::kDefaultCollectLimit);
}

TEST_F(HttpClient, AStreamedReplyIsBoundOnlyByTheLimitItsCallerGives) {
  // Set far below the 100 MiB that follows, so the test fails if the limit for collected replies
  // also cuts off streamed ones.
  client.SetCollectLimit(kMiB);
  qint64 ontvangen = 0;
  rHttpRequest request = Get(plain.Url(QStringLiteral("/gzip?bytes=%1").arg(100 * kMiB)));
  // Gets the bytes after unpacking, a block at a time, and returns true to go on.
  request.sink = [&](const char*, size_t n) {
    ontvangen += static_cast<qint64>(n);
    return true;
  };
  rHttpResponse response = client.Perform(request);
  EXPECT_TRUE(response.Received()) << response.errorText.toStdString();
  EXPECT_EQ(ontvangen, 100 * kMiB) << "the collect limit is for collected replies only";
  EXPECT_TRUE(response.body.isEmpty());

  ontvangen = 0;
  request.url = plain.Url(QStringLiteral("/gzip?bytes=%1").arg(2 * kGiB));
  request.maxBodyBytes = 10 * kMiB;
  response = client.Perform(request);
  EXPECT_EQ(response.fout, tHttpFout::hfTeGroot);
  EXPECT_EQ(response.status, -1);
  // The sink has already had data by the time the limit ends the request, though never more than
  // the limit. A caller that streams must look at the error before it uses what it received.
  EXPECT_LE(ontvangen, 10 * kMiB);
}

TEST_F(HttpClient, RedirectsNeverLeaveHttpsAndFormsStayWithTheirOrigin) {
  // Makes the path that has the test server redirect to doel. The target is percent-encoded so
  // that its own "?" and "&" stay part of it: "/a?b=1" becomes "%2Fa%3Fb%3D1".
  const auto naar = [](const QString& doel, int code = 302) {
    return QStringLiteral("/redirect?code=%1&to=").arg(code) + QString::fromLatin1(QUrl::toPercentEncoding(doel));
  };
  struct rGeval {
    const char* wat;
    QByteArray method;
    QString start;
    tHttpFout fout;
    int status;
    bool plainGotIt;  // whether the plain-http server saw a request
  };
  const QString httpEchoSame = plain.Url(QStringLiteral("/echo"));
  const QString httpEchoOther = plain.Url(QStringLiteral("/echo"), QStringLiteral("localhost"));
  // Two endings have to be kept apart. A redirect to a scheme that is not allowed is an error with
  // status -1. A form sent on to another host is no error: the redirect itself is the reply, with
  // its own 302 or 307. Rows that start at the plain server expect a request there, since the
  // first hop goes to it.
  const rGeval gevallen[] = {
      {"POST https to http, same host", "POST", secure.Url(naar(httpEchoSame)), tHttpFout::hfProtocolGeweigerd, -1,
       false},
      {"POST https to http, other host", "POST", secure.Url(naar(httpEchoOther)), tHttpFout::hfProtocolGeweigerd, -1,
       false},
      {"GET https to http", "GET", secure.Url(naar(httpEchoSame, 301)), tHttpFout::hfProtocolGeweigerd, -1, false},
      {"GET https to file:", "GET", secure.Url(naar(QStringLiteral("file:///etc/passwd"))),
       tHttpFout::hfProtocolGeweigerd, -1, false},
      {"GET http to file:", "GET", plain.Url(naar(QStringLiteral("file:///etc/passwd"))),
       tHttpFout::hfProtocolGeweigerd, -1, true},
      {"POST http to another host", "POST", plain.Url(naar(httpEchoOther, 307)), tHttpFout::hfGeen, 307, true},
      {"POST https to another host over https", "POST",
       secure.Url(naar(secure.Url(QStringLiteral("/echo"), QStringLiteral("localhost")))), tHttpFout::hfGeen, 302,
       false},
      {"11 redirects in a row", "GET", plain.Url(QStringLiteral("/loop")), tHttpFout::hfTeVeelDoorverwijzingen, -1,
       true},
  };
  for (const rGeval& g : gevallen) {
    plain.ClearRequests();
    secure.ClearRequests();
    rHttpRequest request = Get(g.start);
    request.method = g.method;
    // Set for the GET rows too, where it must not be sent: those rows expect no body with the
    // password on either server.
    request.body = "user=jan&password=GEHEIM";
    request.contentType = "application/x-www-form-urlencoded";
    const rHttpResponse response = client.Perform(request);
    EXPECT_EQ(response.fout, g.fout) << g.wat << ": " << response.errorText.toStdString();
    EXPECT_EQ(response.status, g.status) << g.wat;
    // For the rows that start on https this shows that the refused hop was never tried, not just
    // that its reply was dropped.
    EXPECT_EQ(!plain.Requests().isEmpty(), g.plainGotIt) << g.wat;
    // The password went to the address it was posted to, and nowhere else.
    int metWachtwoord = 0;
    for (const auto* server : {&plain, &secure})
      for (const QJsonObject& r : server->Requests())
        metWachtwoord += Body(r).contains("GEHEIM") ? 1 : 0;
    // A POST must be seen once over both servers: none would mean that the form never arrived, two
    // that it was sent on.
    EXPECT_EQ(metWachtwoord, g.method == "POST" ? 1 : 0) << g.wat;
  }
  // The form that did not follow tells where it was sent.
  rHttpRequest request = Get(secure.Url(naar(secure.Url(QStringLiteral("/echo"), QStringLiteral("localhost")))));
  request.method = "POST";
  request.body = "a=1";
  EXPECT_EQ(client.Perform(request).redirectUrl, secure.Url(QStringLiteral("/echo"), QStringLiteral("localhost")));

  // A form's redirect to its own origin is followed with the body, as before.
  secure.ClearRequests();
  // 307 asks for the same method and body again, so the second request the server sees must hold
  // the form.
  request = Get(secure.Url(naar(secure.Url(QStringLiteral("/echo")), 307)));
  request.method = "POST";
  request.body = "user=jan";
  const rHttpResponse gevolgd = client.Perform(request);
  EXPECT_EQ(gevolgd.status, 200);
  const auto requests = secure.Requests();
  ASSERT_EQ(requests.size(), 2);
  EXPECT_EQ(Body(requests[1]), QByteArray("user=jan"));
  // GETs may go from http to https, and across hosts, without credentials.
  plain.ClearRequests();
  // The Authorization header is set for the first host only. The echo returns what it received, so
  // its reply shows whether the header went along to the second host.
  request = Get(plain.Url(naar(secure.Url(QStringLiteral("/echo"), QStringLiteral("localhost")))));
  request.headers << "Authorization: Bearer geheim";
  const rHttpResponse over = client.Perform(request);
  EXPECT_EQ(over.status, 200);
  EXPECT_FALSE(over.body.contains("geheim"));
  // Makes sure that the echo does list headers; without this the missing "geheim" above would
  // prove nothing.
  EXPECT_TRUE(over.body.contains("User-Agent") || over.body.contains("Host"));
}

TEST_F(HttpClient, CookiesSetOverHttpsAreKeptAsSecureOnes) {
  ASSERT_TRUE(client.Perform(Get(secure.Url(QStringLiteral("/setcookie?name=sessie&value=s3cret")))).Received());
  ASSERT_TRUE(client.Perform(Get(plain.Url(QStringLiteral("/setcookie?name=gewoon&value=open")))).Received());
  // What the jar holds decides what goes over plain http. (On loopback
  // addresses libcurl sends even secure cookies over http, as it counts them
  // a secure context, so the wire cannot show it here.)
  const QList<QByteArray> cookies = client.CookieLines();
  // The list does not follow the order in which the cookies were set: "sessie" came first and is
  // listed second.
  ASSERT_EQ(cookies.size(), 2);
  // A cookie line is split by tabs: field 3 tells whether the cookie is for secure connections
  // only, field 5 is its name and the last field its value.
  EXPECT_EQ(cookies[0].split('\t').value(3), QByteArray("FALSE")) << cookies[0].toStdString();
  EXPECT_EQ(cookies[0].split('\t').value(5), QByteArray("gewoon"));
  EXPECT_EQ(cookies[1].split('\t').value(3), QByteArray("TRUE")) << cookies[1].toStdString();
  EXPECT_EQ(cookies[1].split('\t').value(5), QByteArray("sessie"));
  // Both still go to the https server, and the jar keeps serving requests.
  const rHttpResponse overHttps = client.Perform(Get(secure.Url(QStringLiteral("/echo"))));
  EXPECT_TRUE(overHttps.body.contains("sessie=s3cret")) << overHttps.body.toStdString();
  EXPECT_TRUE(overHttps.body.contains("gewoon=open"));
  ASSERT_TRUE(client.Perform(Get(secure.Url(QStringLiteral("/setcookie?name=sessie&value=nieuw")))).Received());
  const QList<QByteArray> vervangen = client.CookieLines();
  ASSERT_EQ(vervangen.size(), 2) << "the cookie was replaced, not doubled";
  // The value is the last field, so the tab before it makes sure that the whole value is compared.
  EXPECT_TRUE(vervangen[1].endsWith("\tnieuw"));
  EXPECT_EQ(vervangen[1].split('\t').value(3), QByteArray("TRUE"));
}

TEST_F(HttpClient, AServerThatTricklesIsStoppedByTheOverallLimit) {
  // A byte every 500 ms keeps each wait short; only the overall limit ends it.
  rHttpRequest request = Get(plain.Url(QStringLiteral("/trickle?every=0.5&n=100")));
  // Longer than the 500 ms between two bytes, so neither wait can end the request. Left alone it
  // would run for some 50 seconds (100 bytes, 0.5 s apart).
  request.connectTimeoutMs = 1000;
  request.responseTimeoutMs = 1000;
  EXPECT_EQ(client.OverallLimitFor(request), 5000) << "by default a few times the waits";
  QElapsedTimer timer;
  timer.start();
  rHttpResponse response = client.Perform(request);
  EXPECT_EQ(response.fout, tHttpFout::hfTijdOverschreden) << response.errorText.toStdString();
  EXPECT_EQ(response.status, -1);
  EXPECT_TRUE(response.errorText.contains(QLatin1String("5000"))) << response.errorText.toStdString();
  // The lower bound shows that the waits of 1000 ms did not end it early, the upper one that it
  // stopped long before the server was done.
  EXPECT_GE(timer.elapsed(), 4500);
  EXPECT_LT(timer.elapsed(), 8000);

  // The client's setting, and the request's own, count before the default;
  // with processEvents the thread's events go on meanwhile.
  client.SetOverallTimeoutMs(2000);
  EXPECT_EQ(client.OverallLimitFor(request), 2000);
  // The request's own limit goes first, then the client's, then the default: 1500 wins from 2000,
  // which won from 5000.
  request.overallTimeoutMs = 1500;
  request.processEvents = true;
  int tikken = 0;
  QTimer tik;
  QObject::connect(&tik, &QTimer::timeout, [&] { ++tikken; });
  // In 1500 ms this timer can fire about 75 times. The test asks for 20, to leave room for a slow
  // machine; if the thread's events were not handled there would be none.
  tik.start(20);
  timer.restart();
  response = client.Perform(request);
  EXPECT_EQ(response.fout, tHttpFout::hfTijdOverschreden);
  EXPECT_LT(timer.elapsed(), 4000);
  EXPECT_GE(tikken, 20) << "the thread's events were processed while the request waited";
  // A slow but complete reply inside the limit comes whole.
  request = Get(plain.Url(QStringLiteral("/trickle?every=0.1&n=5")));
  // Five bytes at 0.1 s take about half a second, well within the 2000 ms that still hold for this
  // client.
  request.processEvents = true;
  response = client.Perform(request);
  EXPECT_EQ(response.status, 200);
  EXPECT_EQ(response.body, QByteArray("ttttt"));
}

}  // namespace

namespace {

TEST_F(HttpClient, TheCallersStopEndsARequestThatWaitsForData) {
  // Nothing arrives for seconds: only the caller's own check ends the wait.
  for (const bool pompen : {true, false}) {
    SCOPED_TRACE(pompen ? "with events" : "without events");
    // The pause of 5 s and the response wait of 10 s both lie beyond the 2500 ms allowed below, so
    // neither can be what ends the request.
    rHttpRequest request = Get(plain.Url(QStringLiteral("/trickle?every=5&n=4")));
    request.processEvents = pompen;
    QElapsedTimer timer;
    timer.start();
    int gevraagd = 0;
    // Asked again and again while the request waits; the first false, after 300 ms, ends it.
    request.doorgaan = [&] {
      ++gevraagd;
      return timer.elapsed() < 300;
    };
    const rHttpResponse response = client.Perform(request);
    EXPECT_EQ(response.fout, tHttpFout::hfAfgebroken) << response.errorText.toStdString();
    EXPECT_GE(timer.elapsed(), 300);
    // Less than the 5 s between two bytes, so the check must have been asked without new data
    // coming in.
    EXPECT_LT(timer.elapsed(), 2500);
    EXPECT_GT(gevraagd, 1);
  }
  // A check that lets it go on changes nothing.
  rHttpRequest request = Get(plain.Url(QStringLiteral("/hello")));
  request.processEvents = true;
  request.doorgaan = [] { return true; };
  EXPECT_TRUE(client.Perform(request).Received());
}

// Through a proxy on 127.0.0.1: HTTP (forwarded requests and CONNECT
// tunnels), SOCKS 4 and SOCKS 5, with and without credentials. The proxy
// records what it was asked and which credentials arrived; the server behind
// it records what reached it.
const QString kGebruiker = QStringLiteral("proxy-jan");
// Holds a colon, the character that separates user and password in HTTP Basic credentials, so that
// a split at the wrong place shows up.
const QString kWachtwoord = QStringLiteral("Gr0te-Geheim:7781");

// Pairs a kind of test proxy with the client's setting for it, so that each proxy test runs over
// all kinds.
struct rSoort {
  const char* naam;
  tTestProxySoort proxy;
  tProxySoort client;
  bool wachtwoordKomtAan;  // SOCKS 4 carries a user id only
};

// For SOCKS 4 the test expects an empty password at the proxy while the user still arrives.
const rSoort kSoorten[] = {
    {"HTTP", tTestProxySoort::tpHttp, tProxySoort::psHttp, true},
    {"SOCKS4", tTestProxySoort::tpSocks4, tProxySoort::psSocks4, false},
    {"SOCKS5", tTestProxySoort::tpSocks5, tProxySoort::psSocks5, true},
};

// "/hello" of the server through the proxy, as kGebruiker with the password.
rHttpResponse DoorProxy(const rSoort& s, quint16 port, test::THostileHttpServer& server, const QString& wachtwoord) {
  // Cleared first, so that the server's record afterwards holds this request only.
  server.ClearRequests();
  // A new client for each call: no open connection or earlier login can be used again and hide a
  // failing one.
  net::THttpClient client;
  client.SetProxy({s.client, QStringLiteral("127.0.0.1"), port, kGebruiker, wachtwoord});
  return client.Perform(Get(server.Url(QStringLiteral("/hello"))));
}

TEST_F(HttpClient, RequestsGoThroughEachKindOfProxyWithTheirCredentials) {
  for (const rSoort& s : kSoorten) {
    for (const bool https : {false, true}) {
      const std::string wat = std::string(s.naam) + (https ? " https" : " http");
      // Made anew for each case, so its record starts empty and must hold one request afterwards.
      test::TTestProxy proxy(s.proxy, kGebruiker, kWachtwoord);
      ASSERT_TRUE(proxy.Ready()) << wat;
      test::THostileHttpServer& server = https ? secure : plain;
      const rHttpResponse response = DoorProxy(s, proxy.Port(), server, kWachtwoord);
      ASSERT_TRUE(response.Received()) << wat << ": " << response.errorText.toStdString();
      EXPECT_EQ(response.status, 200) << wat;
      EXPECT_EQ(response.body, "hello") << wat;

      const QList<test::rProxyVerzoek> verzoeken = proxy.Verzoeken();
      ASSERT_EQ(verzoeken.size(), 1) << wat;
      // The proxy is asked for the server's own address and port, not for its own.
      EXPECT_EQ(verzoeken[0].doel, QStringLiteral("127.0.0.1:%1").arg(server.Port())) << wat;
      EXPECT_EQ(verzoeken[0].gebruiker, kGebruiker) << wat;
      EXPECT_EQ(verzoeken[0].wachtwoord, s.wachtwoordKomtAan ? kWachtwoord : QString()) << wat;
      EXPECT_TRUE(verzoeken[0].toegelaten) << wat;
      // A plain request is handed to the proxy with its own method. For https the client asks for
      // a tunnel with CONNECT, and the request itself passes through it encrypted.
      if (s.proxy == tTestProxySoort::tpHttp)
        EXPECT_EQ(verzoeken[0].methode, https ? QByteArray("CONNECT") : QByteArray("GET")) << wat;
      // The request must also have reached the real server, once: a proxy that answered by itself
      // would not count.
      ASSERT_EQ(server.Requests().size(), 1) << wat;
      EXPECT_TRUE(
          server.Requests()[0].value(QStringLiteral("requestline")).toString().contains(QLatin1String("/hello")))
          << wat;
    }
  }
}

TEST_F(HttpClient, AProxyWithoutCredentialsGetsNone) {
  for (const rSoort& s : kSoorten) {
    test::TTestProxy proxy(s.proxy);
    ASSERT_TRUE(proxy.Ready()) << s.naam;
    net::THttpClient client;
    // Empty user and password mean that none are offered, for SOCKS as well as for HTTP.
    client.SetProxy({s.client, QStringLiteral("127.0.0.1"), proxy.Port(), QString(), QString()});
    const rHttpResponse response = client.Perform(Get(plain.Url(QStringLiteral("/hello"))));
    ASSERT_TRUE(response.Received()) << s.naam << ": " << response.errorText.toStdString();
    EXPECT_EQ(response.body, "hello") << s.naam;
    const QList<test::rProxyVerzoek> verzoeken = proxy.Verzoeken();
    ASSERT_EQ(verzoeken.size(), 1) << s.naam;
    EXPECT_TRUE(verzoeken[0].gebruiker.isEmpty()) << s.naam;
    EXPECT_TRUE(verzoeken[0].wachtwoord.isEmpty()) << s.naam;
  }
}

TEST_F(HttpClient, WrongProxyCredentialsReachNoServerAndTheErrorHoldsNoPassword) {
  const QString fout = QStringLiteral("Verkeerd-Wachtwoord-5531");
  for (const rSoort& s : kSoorten) {
    // A SOCKS 4 proxy is never told a password, so it cannot refuse a wrong one.
    if (!s.wachtwoordKomtAan)
      continue;
    for (const bool https : {false, true}) {
      const std::string wat = std::string(s.naam) + (https ? " https" : " http");
      test::TTestProxy proxy(s.proxy, kGebruiker, kWachtwoord);
      ASSERT_TRUE(proxy.Ready()) << wat;
      test::THostileHttpServer& server = https ? secure : plain;
      const rHttpResponse response = DoorProxy(s, proxy.Port(), server, fout);
      // A forwarded request gets the proxy's 407; a tunnel or a SOCKS
      // connection is not made at all.
      if (s.proxy == tTestProxySoort::tpHttp && !https) {
        // The proxy's refusal is an ordinary HTTP reply here, so it comes back as a status instead
        // of a failed connection.
        EXPECT_EQ(response.status, 407) << wat;
      } else {
        EXPECT_FALSE(response.Received()) << wat;
        EXPECT_FALSE(response.errorText.isEmpty()) << wat;
      }
      EXPECT_NE(response.body, "hello") << wat;
      // Error texts and addresses may end up on a screen or in a log, so neither may repeat the
      // password, not even a wrong one.
      EXPECT_FALSE(response.errorText.contains(fout)) << wat << ": " << response.errorText.toStdString();
      EXPECT_FALSE(response.effectiveUrl.contains(fout)) << wat;
      EXPECT_TRUE(server.Requests().isEmpty()) << wat;
      // Must hold before the first entry is read below. It also shows that the refusal came from
      // the proxy and not from a client that never tried.
      ASSERT_FALSE(proxy.Verzoeken().isEmpty()) << wat;
      EXPECT_EQ(proxy.Verzoeken()[0].wachtwoord, fout) << wat << ": the proxy was asked";
      EXPECT_FALSE(proxy.Verzoeken()[0].toegelaten) << wat;
    }
  }
}

TEST_F(HttpClient, NoProxyGoesStraightToTheServerWhateverTheEnvironmentSays) {
  test::TTestProxy proxy(tTestProxySoort::tpHttp);
  ASSERT_TRUE(proxy.Ready());
  const QByteArray adres = "http://127.0.0.1:" + QByteArray::number(proxy.Port());
  // The environment belongs to the whole process, so the old value is kept to be put back.
  const QByteArray oud = qgetenv("http_proxy");
  qputenv("http_proxy", adres);
  // Puts the variable back in its destructor, which also runs when an ASSERT leaves the test
  // early. An empty old value counts as none, and the variable is then removed.
  struct Terug {
    QByteArray oud;
    ~Terug() {
      if (oud.isEmpty())
        qunsetenv("http_proxy");
      else
        qputenv("http_proxy", oud);
    }
  } terug{oud};

  // A client never given a proxy follows the environment ...
  net::THttpClient standaard;
  const rHttpResponse via = standaard.Perform(Get(plain.Url(QStringLiteral("/hello"))));
  ASSERT_TRUE(via.Received()) << via.errorText.toStdString();
  // Proves that the variable does work for a client without a setting; only then does the count
  // that stays at 1 below mean something.
  ASSERT_EQ(proxy.Verzoeken().size(), 1);

  // ... one told "none" does not; nor does a proxy without a server or port.
  for (const rHttpProxy& geen :
       {rHttpProxy{}, rHttpProxy{tProxySoort::psHttp, QStringLiteral("  "), proxy.Port(), {}, {}},
        rHttpProxy{tProxySoort::psHttp, QStringLiteral("127.0.0.1"), 0, {}, {}}}) {
    net::THttpClient client;
    // Calling SetProxy is itself the choice that sets the environment aside, also when the proxy
    // given is of no use: the default one, one whose server is only spaces, and one with port 0.
    client.SetProxy(geen);
    const rHttpResponse response = client.Perform(Get(plain.Url(QStringLiteral("/hello"))));
    ASSERT_TRUE(response.Received()) << response.errorText.toStdString();
    EXPECT_EQ(response.body, "hello");
    EXPECT_EQ(proxy.Verzoeken().size(), 1) << "the proxy was not asked";
  }
}

TEST_F(HttpClient, TheProxyForMessagesNeverShowsThePassword) {
  // The spaces around the server's name are there on purpose: they must not appear in the message.
  const rHttpProxy proxy{tProxySoort::psSocks5, QStringLiteral(" proxy.lan "), 1080, kGebruiker, kWachtwoord};
  EXPECT_EQ(net::ProxyVoorMelding(proxy), QStringLiteral("SOCKS5 proxy.lan:1080, user proxy-jan"));
  EXPECT_EQ(net::ProxyVoorMelding(rHttpProxy{}), QStringLiteral("none"));
  // A password without a user is left out as well, and the text then ends at the port.
  EXPECT_EQ(net::ProxyVoorMelding({tProxySoort::psHttp, QStringLiteral("p"), 3128, {}, kWachtwoord}),
            QStringLiteral("HTTP p:3128"));
}

TEST_F(HttpClient, PatchAndDeleteGoWithTheirBodiesAndTheReplysHeadersAreKept) {
  rHttpRequest patch = Get(plain.Url(QStringLiteral("/echo")));
  patch.method = "PATCH";
  patch.contentType = "application/json; charset=UTF-8";
  // Holds a letter outside ASCII; the body is compared byte for byte with what the server
  // received.
  patch.body = R"({"subject":"Offerte é"})";
  ASSERT_EQ(client.Perform(patch).status, 200);
  // The "%3D" must arrive as written: decoded to "=" or encoded again as "%253D", it would be
  // another ID for the server.
  rHttpRequest weg = Get(plain.Url(QStringLiteral("/echo?id=AAMk%3D")));
  weg.method = "delete";  // the method is taken in any case
  ASSERT_EQ(client.Perform(weg).status, 200);
  rHttpRequest wegMetBody = Get(plain.Url(QStringLiteral("/echo")));
  wegMetBody.method = "DELETE";
  wegMetBody.body = "ids=1";
  ASSERT_EQ(client.Perform(wegMetBody).status, 200);
  const auto requests = plain.Requests();
  ASSERT_EQ(requests.size(), 3);
  EXPECT_EQ(requests[0].value(QStringLiteral("requestline")).toString(), QStringLiteral("PATCH /echo HTTP/1.1"));
  EXPECT_EQ(Body(requests[0]), patch.body);
  EXPECT_EQ(Header(requests[0], QStringLiteral("Content-Type")), QStringLiteral("application/json; charset=UTF-8"));
  EXPECT_EQ(requests[1].value(QStringLiteral("requestline")).toString(),
            QStringLiteral("DELETE /echo?id=AAMk%3D HTTP/1.1"));
  EXPECT_TRUE(Body(requests[1]).isEmpty());
  // A DELETE without a body may leave Content-Length out or give 0; both say that nothing follows.
  EXPECT_TRUE(Header(requests[1], QStringLiteral("Content-Length")).isEmpty() ||
              Header(requests[1], QStringLiteral("Content-Length")) == QLatin1String("0"));
  EXPECT_EQ(requests[2].value(QStringLiteral("requestline")).toString(), QStringLiteral("DELETE /echo HTTP/1.1"));
  EXPECT_EQ(Body(requests[2]), QByteArray("ids=1"));

  // The reply's headers, in their order, a repeated one twice; the lookup by
  // name ignores case and gives the first.
  const rHttpResponse kop = client.Perform(Get(secure.Url(QStringLiteral("/headers"))));
  ASSERT_TRUE(kop.Received()) << kop.errorText.toStdString();
  // A Location with status 201 is no redirect: the reply is returned as it is and the address is
  // not visited.
  EXPECT_EQ(kop.status, 201);
  EXPECT_EQ(kop.Header("location"), QByteArray("https://example.invalid/done/1"));
  EXPECT_EQ(kop.Header("X-TWICE"), QByteArray("first"));
  EXPECT_TRUE(kop.Header("X-Missing").isEmpty());
  QList<QByteArray> tweemaal;
  // Header() stops at the first match, so the whole list is walked to see that the second value is
  // kept too.
  for (const auto& [naam, waarde] : kop.headers)
    if (naam == "X-Twice")
      tweemaal << waarde;
  EXPECT_EQ(tweemaal, (QList<QByteArray>{"first", "second"}));
  // After a redirect the headers are the last hop's: no Location of the
  // redirect stays behind.
  const rHttpResponse gevolgd = client.Perform(Get(plain.Url(QStringLiteral("/redirect?to=/hello"))));
  ASSERT_EQ(gevolgd.status, 200);
  EXPECT_EQ(gevolgd.body, QByteArray("hello"));
  EXPECT_TRUE(gevolgd.Header("Location").isEmpty());
  // The remaining headers belong to the same hop as the body, so a caller can rely on the type to
  // read it.
  EXPECT_EQ(gevolgd.Header("Content-Type"), QByteArray("text/plain"));
}

TEST_F(HttpClient, ARequestFollowsNoMoreRedirectsThanItsOwnLimitAndChangesStayWithTheirOrigin) {
  // Two allowed: the third redirect ends the request, after three requests.
  rHttpRequest twee = Get(plain.Url(QStringLiteral("/loop")));
  twee.maxRedirects = 2;
  rHttpResponse response = client.Perform(twee);
  EXPECT_EQ(response.fout, tHttpFout::hfTeVeelDoorverwijzingen);
  EXPECT_TRUE(response.errorText.contains(QLatin1String("(2)"))) << response.errorText.toStdString();
  // The first request and the two redirects it may follow make three; the target of the third
  // redirect is not asked.
  EXPECT_EQ(plain.Requests().size(), 3);
  // Within the limit it is followed.
  plain.ClearRequests();
  // The inner "?" and "=" are encoded, so the first hop leads to "/redirect?to=/hello" and the
  // second to "/hello". That is two redirects with a limit of two, so the limit itself is still
  // allowed.
  rHttpRequest een = Get(plain.Url(QStringLiteral("/redirect?to=/redirect%3Fto%3D/hello")));
  een.maxRedirects = 2;
  response = client.Perform(een);
  EXPECT_EQ(response.status, 200);
  EXPECT_EQ(response.body, QByteArray("hello"));
  EXPECT_EQ(plain.Requests().size(), 3);
  // None allowed: the redirect is the reply, its target told.
  plain.ClearRequests();
  rHttpRequest geen = Get(plain.Url(QStringLiteral("/redirect?to=/hello")));
  // Zero means that no redirect is followed and is not an error, unlike going over a higher limit:
  // the caller gets the 302 itself.
  geen.maxRedirects = 0;
  response = client.Perform(geen);
  EXPECT_EQ(response.fout, tHttpFout::hfGeen);
  EXPECT_EQ(response.status, 302);
  EXPECT_EQ(response.redirectUrl, plain.Url(QStringLiteral("/hello")));  // resolved
  // The header keeps the server's own text, while redirectUrl above holds the full address made
  // from it.
  EXPECT_EQ(response.Header("Location"), QByteArray("/hello"));
  EXPECT_EQ(plain.Requests().size(), 1);

  // A PATCH or DELETE follows a redirect to its own origin, never to another.
  const QString ander = plain.Url(QStringLiteral("/echo"), QStringLiteral("localhost"));
  for (const QByteArray& method : {QByteArray("PATCH"), QByteArray("DELETE")}) {
    plain.ClearRequests();
    rHttpRequest weg =
        Get(plain.Url(QStringLiteral("/redirect?code=307&to=") + QString::fromLatin1(QUrl::toPercentEncoding(ander))));
    weg.method = method;
    weg.headers << "Authorization: Bearer geheim";
    response = client.Perform(weg);
    EXPECT_EQ(response.status, 307) << method.constData();
    EXPECT_EQ(response.redirectUrl, ander) << method.constData();
    // One request only: the change and its Authorization header were not sent on to the other
    // host.
    EXPECT_EQ(plain.Requests().size(), 1) << method.constData();
    plain.ClearRequests();
    weg = Get(plain.Url(QStringLiteral("/redirect?code=307&to=/echo")));
    weg.method = method;
    // Lets the redirect be followed once with a body and once without.
    weg.body = method == "PATCH" ? QByteArray("{}") : QByteArray();
    response = client.Perform(weg);
    EXPECT_EQ(response.status, 200) << method.constData();
    const auto requests = plain.Requests();
    ASSERT_EQ(requests.size(), 2) << method.constData();
    // After the 307 the second request must have the same method; a DELETE that turned into a GET
    // would also end with 200 but delete nothing.
    EXPECT_TRUE(requests[1].value(QStringLiteral("requestline")).toString().startsWith(QLatin1String(method)))
        << method.constData();
  }
}

TEST_F(HttpClient, TheLeastTlsVersionOfARequestIsHeldAndNewerOnesAreTaken) {
  // With the second argument set this server goes no further than TLS 1.2; the fixture's own
  // server also speaks 1.3.
  test::THostileHttpServer tls12{&certificates, true};
  ASSERT_TRUE(tls12.Ready()) << tls12.Error().toStdString();
  struct rGeval {
    const char* wat;
    const test::THostileHttpServer* server;
    // The lowest version the request accepts. It sets no upper bound, so the row with 1.2 and the
    // newer server must connect.
    net::tTlsMinimum minimum;
    bool verbonden;
  };
  const rGeval gevallen[] = {
      {"1.2 at least, server up to 1.3", &secure, net::tTlsMinimum::tm12, true},
      {"1.2 at least, server 1.2", &tls12, net::tTlsMinimum::tm12, true},
      {"1.3 at least, server up to 1.3", &secure, net::tTlsMinimum::tm13, true},
      {"1.3 at least, server 1.2", &tls12, net::tTlsMinimum::tm13, false},
      {"the library's default, server 1.2", &tls12, net::tTlsMinimum::tmStandaard, true},
  };
  for (const rGeval& g : gevallen) {
    rHttpRequest request = Get(g.server->Url(QStringLiteral("/hello")));
    request.minimumTls = g.minimum;
    const rHttpResponse response = client.Perform(request);
    EXPECT_EQ(response.Received(), g.verbonden) << g.wat << ": " << response.errorText.toStdString();
    if (g.verbonden)
      EXPECT_EQ(response.body, QByteArray("hello")) << g.wat;
    else
      EXPECT_EQ(response.status, -1) << g.wat;
  }
}

TEST_F(HttpClient, TheTraceShowsTheTrafficButNoCredentialsOrTokens) {
  QByteArray trace;
  // The sink adds to a local variable, while the client belongs to the fixture and lives longer.
  // No request may follow once this test has ended.
  client.SetTraceSink([&](const QByteArray& block) { trace += block; });
  // Each value is put in another place: the address, the form, a header or a JSON body. The two
  // with "from-reply" are sent by the server, so replies have to be filtered as well as requests.
  const QByteArray geheimen[] = {"C0DE-secret",      "VER-secret",       "RT-old-secret", "AT-header-secret",
                                 "AT-from-reply-7x", "RT-from-reply-9y", "Q-secret",      "J-secret",
                                 "J2-secret",        "PX-secret"};
  rHttpRequest token = Get(secure.Url(QStringLiteral("/token?state=st1&code=Q-secret")));
  token.method = "POST";
  token.contentType = "application/x-www-form-urlencoded";
  // "postcode" ends in "code" but is no secret and must stay readable, so names have to be
  // compared whole. A value runs to the next "&", with its "%2F" included.
  token.body =
      "client_id=app-1&code=C0DE-secret%2F&code_verifier=VER-secret&refresh_token=RT-old-secret&grant_type="
      "authorization_code&postcode=1234AB";
  // The second name is in lower case, as header names have no fixed case and must be recognised
  // either way.
  token.headers << "Authorization: Bearer AT-header-secret"
                << "proxy-authorization: Basic PX-secret";
  const rHttpResponse reply = client.Perform(token);
  ASSERT_EQ(reply.status, 200) << reply.errorText.toStdString();
  // The caller and the server get every value; only the trace leaves them out.
  EXPECT_TRUE(reply.body.contains("AT-from-reply-7x"));
  const auto requests = secure.Requests();
  ASSERT_EQ(requests.size(), 1);
  EXPECT_TRUE(Body(requests[0]).contains("C0DE-secret%2F"));
  EXPECT_EQ(Header(requests[0], QStringLiteral("Authorization")), QStringLiteral("Bearer AT-header-secret"));

  rHttpRequest patch = Get(secure.Url(QStringLiteral("/echo")));
  patch.method = "PATCH";
  patch.contentType = "application/json";
  // "code" has a space before its colon and must still be found, while "codex" and "postcode" only
  // contain that name and keep their values.
  patch.body = R"({"code" : "J-secret", "codex": "stays", "postcode": "1234AB", "refresh_token":"J2-\"secret"})";
  ASSERT_EQ(client.Perform(patch).status, 200);
  rHttpRequest binair = Get(secure.Url(QStringLiteral("/echo")));
  binair.method = "PUT";
  // The length is passed because the third byte is a NUL. Bytes like these are no text, so the
  // trace only gives their number.
  binair.body = QByteArray("\xff\xfe\x00\x01", 4);
  ASSERT_EQ(client.Perform(binair).status, 200);

  for (const QByteArray& geheim : geheimen)
    EXPECT_FALSE(trace.contains(geheim)) << geheim.constData() << " in:\n" << trace.constData();
  // The other half of the check: a trace that left out everything would pass the loop above but be
  // of no use. Some texts use the raw string delimiter "t" because they contain a parenthesis
  // followed by a quote, which would end a plain raw string.
  for (const char* te : {"> POST https://127.0.0.1",
                         "/token?state=st1&code=(left out)",
                         "client_id=app-1",
                         "&code=(left out)&code_verifier=(left out)&refresh_token=(left out)&grant_type=",
                         "postcode=1234AB",
                         "> Authorization: (left out)",
                         "> proxy-authorization: (left out)",
                         "< HTTP/1.",
                         "200",
                         "< Content-Type: application/json",
                         R"("token_type": "Bearer")",
                         R"t("access_token": "(left out)")t",
                         R"t("refresh_token": "(left out)")t",
                         "Mail.Send",
                         "> PATCH",
                         R"t("code" : "(left out)")t",
                         R"("codex": "stays")",
                         R"("postcode": "1234AB")",
                         "> PUT",
                         "(4 bytes of binary data)"})
    EXPECT_TRUE(trace.contains(te)) << te << " not in:\n" << trace.constData();

  // A failed request is traced with its reason; without a sink nothing is.
  trace.clear();
  // Nothing is expected to listen on port 1, so the connection fails. The address is still traced,
  // and its token must be left out there too.
  rHttpRequest dicht = Get(QStringLiteral("http://127.0.0.1:1/x?access_token=Q-secret"));
  EXPECT_FALSE(client.Perform(dicht).Received());
  EXPECT_TRUE(trace.contains("> GET http://127.0.0.1:1/x?access_token=(left out)")) << trace.constData();
  EXPECT_TRUE(trace.contains("\n< ")) << trace.constData();
  EXPECT_FALSE(trace.contains("Q-secret"));
  // An empty function takes the sink off again.
  client.SetTraceSink({});
  trace.clear();
  ASSERT_EQ(client.Perform(Get(secure.Url(QStringLiteral("/hello")))).status, 200);
  EXPECT_TRUE(trace.isEmpty());
}

}  // namespace

namespace {

TEST_F(HttpClient, ARequestSentAheadGoesOnWhileTheCallerWorksAndEndsAsPerformWould) {
  // A reply the server writes over 0.8 s: it arrives while the caller asks
  // other things and does work of its own, so that finishing costs no wait.
  QElapsedTimer timer;
  timer.start();
  // Eight bytes at 0.1 s each make the 0.8 s.
  net::THttpPending traag = client.Start(Get(plain.Url(QStringLiteral("/trickle?every=0.1&n=8"))));
  ASSERT_TRUE(traag.Started());
  // Half of the reply's 800 ms at most, so Start cannot have waited for the whole of it.
  EXPECT_LT(timer.elapsed(), 400) << "Start waits for no answer";
  for (int i = 0; i < 3; ++i) {
    // The same client serves other requests while one is under way, and their replies do not get
    // mixed up with it.
    const rHttpResponse tussendoor = client.Perform(Get(plain.Url(QStringLiteral("/echo?i=%1").arg(i))));
    EXPECT_EQ(tussendoor.status, 200);
  }
  // Goes on until 1100 ms, past the 800 ms the reply takes, and lets the thread handle its events
  // meanwhile. Finish then only has to collect the result.
  while (timer.elapsed() < 1100)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
  QElapsedTimer finish;
  finish.start();
  const rHttpResponse antwoord = client.Finish(traag);
  EXPECT_LT(finish.elapsed(), 300) << "the reply came while the caller worked";
  EXPECT_EQ(antwoord.status, 200) << antwoord.errorText.toStdString();
  EXPECT_EQ(antwoord.body, QByteArray("tttttttt"));
  // Finish uses the pending request up. A second call returns at once with an error text instead
  // of the old reply.
  EXPECT_FALSE(traag.Started());
  const rHttpResponse nogmaals = client.Finish(traag);
  EXPECT_FALSE(nogmaals.Received());
  EXPECT_FALSE(nogmaals.errorText.isEmpty());

  // A request dropped before its answer leaves the client as it was.
  {
    // Goes out of scope at the closing brace with most of its reply still to come, which drops the
    // request.
    net::THttpPending weg = client.Start(Get(plain.Url(QStringLiteral("/trickle?every=0.5&n=10"))));
    ASSERT_TRUE(weg.Started());
  }
  EXPECT_EQ(client.Perform(Get(plain.Url(QStringLiteral("/hello")))).status, 200);

  // Sent ahead or performed, a request ends the same way: redirects judged
  // hop by hop, a header refused before anything is sent.
  const auto naar = [](const QString& doel, int code) {
    return QStringLiteral("/redirect?code=%1&to=").arg(code) + QString::fromLatin1(QUrl::toPercentEncoding(doel));
  };
  struct rGeval {
    const char* wat;
    QByteArray method;
    QString url;
    QByteArray kop;
  };
  // The cases cover the ways a request can end: followed with its body, handed back as a redirect,
  // refused for its scheme, stopped at the limit, and refused before sending.
  const rGeval gevallen[] = {
      {"a form redirected to its own origin", "POST", secure.Url(naar(secure.Url(QStringLiteral("/echo")), 307)), {}},
      {"a form redirected to another host", "POST",
       secure.Url(naar(secure.Url(QStringLiteral("/echo"), QStringLiteral("localhost")), 302)), {}},
      {"https to http", "GET", secure.Url(naar(plain.Url(QStringLiteral("/echo")), 301)), {}},
      {"11 redirects in a row", "GET", plain.Url(QStringLiteral("/loop")), {}},
      {"a header with a line break", "POST", plain.Url(QStringLiteral("/echo")), "X-Extra: a\r\nX-Sneaked: b"},
  };
  for (const rGeval& g : gevallen) {
    rHttpRequest request = Get(g.url);
    request.method = g.method;
    request.body = "user=jan";
    request.contentType = "application/x-www-form-urlencoded";
    if (!g.kop.isEmpty())
      request.headers << g.kop;
    plain.ClearRequests();
    secure.ClearRequests();
    // The outcome of Perform is the yardstick, so this test needs no expected values of its own
    // and keeps both ways equal when the rules change.
    const rHttpResponse direct = client.Perform(request);
    // Cleared again, so that what the servers hold afterwards comes from Start and Finish alone.
    plain.ClearRequests();
    secure.ClearRequests();
    net::THttpPending vooruit = client.Start(request);
    // A request that is refused before sending also reports its error here, so a caller has one
    // place to look for it.
    const rHttpResponse later = client.Finish(vooruit);
    EXPECT_EQ(later.fout, direct.fout) << g.wat << ": " << later.errorText.toStdString();
    EXPECT_EQ(later.status, direct.status) << g.wat;
    EXPECT_EQ(later.redirectUrl, direct.redirectUrl) << g.wat;
    EXPECT_EQ(later.effectiveUrl, direct.effectiveUrl) << g.wat;
    if (!g.kop.isEmpty())
      EXPECT_TRUE(plain.Requests().isEmpty() && secure.Requests().isEmpty()) << g.wat << ": nothing is sent";
    // Only the form that stays with its own origin ends with 200. The last request on the TLS
    // server is then the one after the redirect, and it must still carry the body.
    if (direct.status == 200) {
      const QList<QJsonObject> gezien = secure.Requests();
      ASSERT_FALSE(gezien.isEmpty()) << g.wat;
      EXPECT_EQ(Body(gezien.last()), QByteArray("user=jan")) << g.wat;
    }
  }
}

}  // namespace
