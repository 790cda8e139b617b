// The central module's HTTP requests against real servers on 127.0.0.1: PHP's
// built-in server with a recording router, and OpenSSL's test server behind a
// certificate authority of the test.
#include "foundation/D_Vordering.h"
#include "foundation/U_System.h"
#include "platform/net/U_HttpClient.h"
#include "platform/text/U_TextEncoding.h"
#include "shell/net_test_helpers.h"
#include "shell/services/U_CentralModule.h"
#include "shell/shell_test_helpers.h"
#include "support/U_TestNetwork.h"
#include "support/core/U_ScriptedPresenter.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QProgressBar>
#include <QTimer>

#include <gtest/gtest.h>

#include <stdexcept>

using namespace brevanto;
using test::ReadFile;
using test::WriteFile;

namespace {

// Finds a header in a recorded request, ignoring letter case as HTTP does. A missing header gives
// an empty string, just as an empty value would, so the isEmpty checks in the tests cover both.
QString Header(const QJsonObject& request, const QString& name) {
  const QJsonObject headers = request.value(QStringLiteral("headers")).toObject();
  for (auto it = headers.begin(); it != headers.end(); ++it)
    if (it.key().compare(name, Qt::CaseInsensitive) == 0)
      return it.value().toString();
  return {};
}

// The router records the body as base64, which lets the JSON record carry arbitrary bytes; this
// turns it back into what was sent.
QByteArray Body(const QJsonObject& request) {
  return QByteArray::fromBase64(request.value(QStringLiteral("body")).toString().toLatin1());
}

// Starts a recording PHP server for each test. The tests call the module and then look at two
// sides: what it returned or showed, and what the server recorded as received.
class HttpRequests : public test::TTempFolderTest {
 protected:
  void SetUp() override {
    // The base class goes first, as it prepares the temporary folder. If the server is not ready,
    // the ASSERT keeps the test body from running.
    TTempFolderTest::SetUp();
    ASSERT_TRUE(server.Ready()) << server.Error().toStdString();
  }
  QString Url(const QString& path) const { return server.Url(path); }

  test::TVertaling vertaling;
  test::TScriptedPresenterScope scope;
  TCentralModule module;
  test::TPhpHttpServer server{test::HttpRouter()};
};

// Checks both directions: the reply's bytes become text by charset, or else by UTF-8 with
// Windows-1252 as the fallback, and the recorded requests show the headers that went out.
TEST_F(HttpRequests, GetSendsTheClientsHeadersAndDecodesTheBody) {
  struct rGeval {
    const char* path;
    QString verwacht;
  };
  const rGeval gevallen[] = {
      {"/hello", QStringLiteral("hello")},
      {"/utf8", QStringLiteral("{\"naam\":\"café €\"}")},  // UTF-8 without a charset
      {"/ansi", QStringLiteral("café €")},                 // not UTF-8: Windows-1252
      {"/latin1", QStringLiteral("café")},                 // the charset decides
  };
  for (const rGeval& g : gevallen) {
    int code = 0;
    EXPECT_EQ(module.BR_HTTPGet(Url(QString::fromLatin1(g.path)), false, code), g.verwacht) << g.path;
    EXPECT_EQ(code, 200) << g.path;
  }
  const QJsonObject first = server.Requests().value(0);
  EXPECT_EQ(Header(first, QStringLiteral("User-Agent")), QStringLiteral("Brevanto/") + GetFileVersionText());
  EXPECT_EQ(Header(first, QStringLiteral("Accept")), QStringLiteral("nethttp"));
  EXPECT_TRUE(Header(first, QStringLiteral("Authorization")).isEmpty());

  // A caller's user agent and Accept count for that request only.
  int code = 0;
  // Accept and user agent are the last two arguments here. The plain call after it shows that the
  // module's own values are back.
  module.BR_HTTPGet(Url(QStringLiteral("/hello")), false, code, {}, false, {}, {}, false,
                    QStringLiteral("application/json"), QStringLiteral("Tester/1"));
  module.BR_HTTPGet(Url(QStringLiteral("/hello")), false, code);
  const auto requests = server.Requests();
  // Four requests from the table plus these two, so the custom one has index 4 and the plain one
  // index 5.
  ASSERT_EQ(requests.size(), 6);
  EXPECT_EQ(Header(requests[4], QStringLiteral("Accept")), QStringLiteral("application/json"));
  EXPECT_EQ(Header(requests[4], QStringLiteral("User-Agent")), QStringLiteral("Tester/1"));
  EXPECT_EQ(Header(requests[5], QStringLiteral("Accept")), QStringLiteral("nethttp"));
  EXPECT_EQ(Header(requests[5], QStringLiteral("User-Agent")), QStringLiteral("Brevanto/") + GetFileVersionText());
  EXPECT_TRUE(scope->Dialogs().isEmpty());
}

TEST_F(HttpRequests, TheFourWaysCredentialsTravel) {
  // Base64 over the Windows-1252 bytes of "jö:geheim".
  const QString token = QString::fromLatin1(QByteArray("j\xF6:geheim").toBase64());
  struct rGeval {
    tHTTPRequestAuthViaCustomHeader how;
    QString authorization;
  };
  const rGeval gevallen[] = {
      {hravchColonAlt, QStringLiteral("Basic: ") + token},  // the header's name is "Authorization: Basic"
      {hravchNoColonAlt, QStringLiteral("Basic ") + token},
      {hravchBearer, QStringLiteral("Bearer geheim")},  // the user name is not used
  };
  for (const rGeval& g : gevallen) {
    // Cleared for each way, so that index 0 is always the request just made.
    server.ClearRequests();
    int code = 0;
    module.BR_HTTPGet(Url(QStringLiteral("/hello")), false, code, {}, false, QStringLiteral("jö"),
                      QStringLiteral("geheim"), false, {}, {}, true, g.how);
    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 1) << int(g.how);
    EXPECT_EQ(Header(requests[0], QStringLiteral("Authorization")), g.authorization) << int(g.how);
    // Credentials sent in a ready-made header are not stored in the module; the challenge case
    // below does store the user name.
    EXPECT_TRUE(module.globHTTPBasicAuthUserName.isEmpty());
  }

  // hravchNo sends nothing until the server challenges, then answers it.
  server.ClearRequests();
  int code = 0;
  const QString body = module.BR_HTTPGet(Url(QStringLiteral("/challenge")), false, code, {}, false,
                                         QStringLiteral("jan"), QStringLiteral("pw"));
  EXPECT_EQ(code, 200);
  EXPECT_EQ(body, QStringLiteral("welcome Basic ") + QString::fromLatin1(QByteArray("jan:pw").toBase64()));
  const auto requests = server.Requests();
  ASSERT_EQ(requests.size(), 2);
  EXPECT_TRUE(Header(requests[0], QStringLiteral("Authorization")).isEmpty());
  EXPECT_EQ(module.globHTTPBasicAuthUserName, QStringLiteral("jan"));
  // Without a challenge the stored credentials are never sent.
  server.ClearRequests();
  module.BR_HTTPGet(Url(QStringLiteral("/hello")), false, code, {}, false, QStringLiteral("jan"), QStringLiteral("pw"));
  // The name and password are passed here too, but /hello does not ask for them, so they stay out
  // of the request.
  EXPECT_TRUE(Header(server.Requests().value(0), QStringLiteral("Authorization")).isEmpty());
}

// Both Basic variants give the same correct header in a download, although BR_HTTPGet sends two
// different ones. With the bearer way no header goes out up front, and the credentials answer the
// challenge as Basic.
TEST_F(HttpRequests, DownloadFileMapsBothBasicVariantsToOneHeaderAndLeavesTheBearerToTheChallenge) {
  const QString target = Path(QStringLiteral("download.bin"));
  for (auto how : {hravchColonAlt, hravchNoColonAlt}) {
    server.ClearRequests();
    int code = 0;
    // The download returns the status as text and also sets it in code; the body goes to the
    // target, which each round overwrites.
    EXPECT_EQ(module.BR_HTTPGetDownloadFile(Url(QStringLiteral("/hello")), false, code, {}, false, target,
                                            QStringLiteral("jan"), QStringLiteral("pw"), false, how),
              QStringLiteral("200"));
    EXPECT_EQ(code, 200);
    EXPECT_EQ(ReadFile(target), QByteArray("hello"));
    EXPECT_EQ(Header(server.Requests().value(0), QStringLiteral("authorization")),
              QStringLiteral("Basic ") + QString::fromLatin1(QByteArray("jan:pw").toBase64()));
  }
  server.ClearRequests();
  int code = 0;
  module.BR_HTTPGetDownloadFile(Url(QStringLiteral("/challenge")), false, code, {}, false, target,
                                QStringLiteral("jan"), QStringLiteral("pw"), false, hravchBearer,
                                QStringLiteral("application/pdf"));
  const auto requests = server.Requests();
  ASSERT_EQ(requests.size(), 2);
  EXPECT_TRUE(Header(requests[0], QStringLiteral("Authorization")).isEmpty()) << "no bearer header";
  EXPECT_EQ(Header(requests[0], QStringLiteral("Accept")), QStringLiteral("application/pdf"));
  EXPECT_EQ(code, 200);
  // The body echoes the credentials the server received, so the file shows that the second request
  // carried Basic and not the bearer token.
  EXPECT_EQ(ReadFile(target), QByteArray("welcome Basic ") + QByteArray("jan:pw").toBase64());
}

TEST_F(HttpRequests, CredentialsNeverFollowARedirectToAnotherHost) {
  // Same server, other host name: the header stays behind.
  const QString elders = QStringLiteral("http://localhost:%1/hello").arg(server.Port());
  for (auto how : {hravchColonAlt, hravchNoColonAlt, hravchBearer}) {
    server.ClearRequests();
    int code = 0;
    // The address is percent-encoded so that its colons and slashes travel as one query value.
    EXPECT_EQ(module.BR_HTTPGet(Url(QStringLiteral("/redirect?to=") + QUrl::toPercentEncoding(elders)), false, code, {},
                                false, QStringLiteral("jan"), QStringLiteral("pw"), false, {}, {}, true, how),
              QStringLiteral("hello"));
    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 2);
    // The first request must carry the header, or its absence from the second would prove nothing.
    EXPECT_FALSE(Header(requests[0], QStringLiteral("Authorization")).isEmpty());
    EXPECT_TRUE(Header(requests[1], QStringLiteral("Authorization")).isEmpty()) << int(how);
  }
}

// A failure in the transfer gives an empty text, code -1 and at most one dialog. A reply with an
// error status is not such a failure and comes back with its own code and body.
TEST_F(HttpRequests, FailuresGiveMinusOneAndOneMessage) {
  // A redirect loop: 30927 with 30928 under it.
  scope->AnswerButton(100);
  int code = 0;
  EXPECT_TRUE(module.BR_HTTPGet(Url(QStringLiteral("/loop")), false, code).isEmpty());
  EXPECT_EQ(code, -1);
  ASSERT_EQ(scope->Dialogs().size(), 1);
  EXPECT_TRUE(scope->Shown(30927));
  EXPECT_FALSE(scope->Dialogs()[0].content.isEmpty());
  // The first request plus one for each redirect that was followed; the loop is cut off after
  // that.
  EXPECT_EQ(server.Requests().size(), net::THttpClient::kMaxRedirects + 1);

  // A refused connection: the error text itself; a URL in it loses its
  // credentials and query.
  scope->Clear();
  scope->AnswerButton(100);
  code = 0;
  // Nothing listens on this port, so the connection is refused. The address carries a password and
  // a query value, which makes it visible whether the message leaves them out.
  const QString refused = QStringLiteral("http://jan:pw@127.0.0.1:%1/x?token=abc").arg(test::RefusingPort());
  EXPECT_TRUE(module.BR_HTTPGet(refused, false, code).isEmpty());
  EXPECT_EQ(code, -1);
  ASSERT_EQ(scope->Dialogs().size(), 1);
  const QString shown = scope->Dialogs()[0].instruction + scope->Dialogs()[0].content;
  EXPECT_FALSE(shown.contains(QStringLiteral("pw"))) << shown.toStdString();
  EXPECT_FALSE(shown.contains(QStringLiteral("abc"))) << shown.toStdString();

  // Messages off for one call only.
  scope->Clear();
  // The last argument turns messages off for this call; the check two lines down shows that the
  // module's own setting is still on.
  EXPECT_TRUE(module.BR_HTTPGet(refused, false, code, {}, false, {}, {}, false, {}, {}, false).isEmpty());
  EXPECT_TRUE(scope->Dialogs().isEmpty());
  EXPECT_TRUE(module.globNetHTTPClientShowErroMessages);
  scope->AnswerButton(100);
  // For a download the failure comes back as the text "-1", and with messages on again it shows
  // one dialog.
  EXPECT_EQ(module.BR_HTTPGetDownloadFile(refused, false, code, {}, false, Path(QStringLiteral("f"))),
            QStringLiteral("-1"));
  EXPECT_EQ(scope->Dialogs().size(), 1);

  // An error status is no failure: status and body come back.
  scope->Clear();
  EXPECT_EQ(module.BR_HTTPGet(Url(QStringLiteral("/status?code=404")), false, code), QStringLiteral("status body 404"));
  EXPECT_EQ(code, 404);
  EXPECT_TRUE(scope->Dialogs().isEmpty());
}

TEST_F(HttpRequests, TimeOutsBoundEachWaitNotTheWholeTransfer) {
  // A value of 500 leaves both time-outs at 60000. The 1000 set after it does take effect, as the
  // stalled request below shows.
  module.BR_Set_NetHTTPClient_TimeOut(500);
  EXPECT_EQ(module.NetHTTPClient1_ResponseTimeout, 60000);
  EXPECT_EQ(module.NetHTTPClient1_ConnectionTimeout, 60000);
  module.BR_Set_NetHTTPClient_TimeOut(1000);

  // (The drip goes first: PHP's server answers one request at a time per
  // worker, and the stalled one would hold the next behind it.)
  int code = 0;
  QElapsedTimer clock;
  clock.start();
  // Data that keeps coming, slower in total than the time-out, arrives whole.
  const QString body = module.BR_HTTPGet(Url(QStringLiteral("/drip?pieces=5&ms=400&size=10")), false, code);
  EXPECT_EQ(code, 200);
  EXPECT_EQ(body, QStringLiteral("AAAAAAAAAABBBBBBBBBBCCCCCCCCCCDDDDDDDDDDEEEEEEEEEE"));
  EXPECT_GT(clock.elapsed(), 1500);

  // A stalled server: given up after about a second.
  scope->AnswerButton(100);
  clock.restart();
  EXPECT_TRUE(module.BR_HTTPGet(Url(QStringLiteral("/stall?ms=6000")), false, code).isEmpty());
  EXPECT_EQ(code, -1);
  // The server would hold the reply for 6000 ms, so ending before 4500 shows that the client gave
  // up by itself.
  EXPECT_LT(clock.elapsed(), 4500);
  EXPECT_EQ(scope->Dialogs().size(), 1);
}

// Follows one target file through three outcomes: without a response it keeps its content, with an
// error status it is replaced by that reply's body, and a target that cannot be created stops the
// call before a request goes out.
TEST_F(HttpRequests, FileTargetsAreWrittenWholeOnceAResponseCame) {
  const QString target = Path(QStringLiteral("answer.txt"));
  WriteFile(target, "old content");
  int code = 0;
  // No response: the file stays as it was.
  scope->AnswerButton(100);
  // The last argument is the target file; the values before it keep messages on and send no
  // credentials.
  module.BR_HTTPGet(QStringLiteral("http://127.0.0.1:%1/").arg(test::RefusingPort()), false, code, {}, false, {}, {},
                    false, {}, {}, true, hravchNo, target);
  EXPECT_EQ(code, -1);
  EXPECT_EQ(ReadFile(target), QByteArray("old content"));
  // An error status: its body is the file.
  EXPECT_TRUE(module
                  .BR_HTTPGet(Url(QStringLiteral("/status?code=500")), false, code, {}, false, {}, {}, false, {}, {},
                              true, hravchNo, target)
                  .isEmpty());
  EXPECT_EQ(code, 500);
  EXPECT_EQ(ReadFile(target), QByteArray("status body 500"));
  // A target that cannot be created raises before anything is sent.
  server.ClearRequests();
  EXPECT_THROW(module.BR_HTTPGet(Url(QStringLiteral("/hello")), false, code, {}, false, {}, {}, false, {}, {}, true,
                                 hravchNo, Path(QStringLiteral("no/such/folder/x.txt"))),
               std::runtime_error);
  // Path() is the temporary folder itself, and a folder cannot be opened for writing as a file.
  EXPECT_THROW(module.BR_HTTPGetDownloadFile(Url(QStringLiteral("/hello")), false, code, {}, false, Path()),
               std::runtime_error);
  EXPECT_TRUE(server.Requests().isEmpty());
}

// The three calls differ in how the lines become a body. POST ends each line with CRLF, the last
// one included; PUT puts CRLF between the lines; the form variant encodes each value and joins the
// pairs with "&".
TEST_F(HttpRequests, PostAndPutSendTheLinesOnceWithTheirLineBreaks) {
  const QStringList lines{QStringLiteral("eerste €"), QStringLiteral("tweede")};
  int code = 0;
  EXPECT_EQ(module.BR_HTTPPost(Url(QStringLiteral("/hello")), lines, false, code, {}, false, {}, {},
                               QStringLiteral("text/plain")),
            QStringLiteral("hello"));
  EXPECT_EQ(code, 200);
  EXPECT_EQ(module.BR_HTTPPut(Url(QStringLiteral("/hello")), lines, false, code), QStringLiteral("hello"));
  // The final false selects the form variant: "a=1 2" becomes "a=1%202", and the "&" inside "x&y"
  // becomes %26, so it does not split the pair.
  EXPECT_EQ(module.BR_HTTPPost(Url(QStringLiteral("/hello")), {QStringLiteral("a=1 2"), QStringLiteral("b=x&y")}, false,
                               code, {}, false, {}, {}, {}, false),
            QStringLiteral("hello"));
  const auto requests = server.Requests();
  // Exactly one request per call. An extra one would also shift the indices used below.
  ASSERT_EQ(requests.size(), 3) << "no warm-up request before the first POST";
  EXPECT_EQ(requests[0].value(QStringLiteral("method")).toString(), QStringLiteral("POST"));
  EXPECT_EQ(Body(requests[0]), QStringLiteral("eerste €\r\ntweede\r\n").toUtf8());
  EXPECT_EQ(Header(requests[0], QStringLiteral("Content-Type")), QStringLiteral("text/plain"));
  EXPECT_EQ(requests[1].value(QStringLiteral("method")).toString(), QStringLiteral("PUT"));
  EXPECT_EQ(Body(requests[1]), QStringLiteral("eerste €\r\ntweede").toUtf8());
  EXPECT_EQ(Body(requests[2]), QByteArray("a=1%202&b=x%26y"));
  EXPECT_EQ(Header(requests[2], QStringLiteral("Content-Type")), QStringLiteral("application/x-www-form-urlencoded"));
  // The module's own settings are unchanged after every call.
  EXPECT_EQ(module.NetHTTPClient1_Accept, QStringLiteral("nethttp"));
  EXPECT_FALSE(module.FirstHTTPPostCall);
}

// The cookie set by the first call comes back with the second. Another module object starts
// without cookies, so they belong to the object and not to the process.
TEST_F(HttpRequests, CookiesLastForTheRun) {
  int code = 0;
  module.BR_HTTPGet(Url(QStringLiteral("/cookie?set=abc")), false, code);
  EXPECT_EQ(module.BR_HTTPGet(Url(QStringLiteral("/cookie")), false, code), QStringLiteral("cookie=abc"));
  TCentralModule ander;
  EXPECT_EQ(ander.BR_HTTPGet(Url(QStringLiteral("/cookie")), false, code), QStringLiteral("cookie="));
}

// The flag after the address marks it as relative to the shop. With no base configured the call
// ends like a failed request, with -1 and one message, for GET as well as POST.
TEST_F(HttpRequests, ShopRelativeAddressWithoutAShopBaseSendsNothing) {
  scope->AnswerButton(100);
  int code = 0;
  EXPECT_TRUE(module.BR_HTTPGet(QStringLiteral("/hello"), true, code).isEmpty());
  EXPECT_EQ(code, -1);
  EXPECT_EQ(scope->Dialogs().size(), 1);
  code = 0;
  scope->AnswerButton(100);
  EXPECT_TRUE(module.BR_HTTPPost(QStringLiteral("/hello"), {QStringLiteral("x")}, true, code).isEmpty());
  EXPECT_EQ(code, -1);
  EXPECT_TRUE(server.Requests().isEmpty());
}

TEST_F(HttpRequests, ViaBrowserOpensTheAddressAndSendsNothing) {
  test::TRecordingDesktopHandler handler(Path());
  // A value the call would not set by itself: code stays 77 because no request is made, while the
  // returned text is "-1".
  int code = 77;
  const QString url = Url(QStringLiteral("/hello?x=1"));
  EXPECT_EQ(module.BR_HTTPGet(url, false, code, {}, false, {}, {}, true), QStringLiteral("-1"));
  EXPECT_EQ(code, 77);
  // The address may reach the handler after the call has returned, so the test waits for up to
  // five seconds.
  ASSERT_TRUE(test::WaitUntil([&] { return !handler.Opened().isEmpty(); }, 5000));
  EXPECT_EQ(handler.Opened(), QStringList{url});
  EXPECT_TRUE(server.Requests().isEmpty());
}

// This method reports by exception and not by dialog. A 404 raises here, unlike in BR_HTTPGet, and
// the target keeps the content of the last good download.
TEST_F(HttpRequests, SaveHttpFileRaisesOverPlainHttpOnly) {
  const QString target = Path(QStringLiteral("saved.txt"));
  module.SaveHTTPFile(Url(QStringLiteral("/hello")), target);
  EXPECT_EQ(ReadFile(target), QByteArray("hello"));
  const auto requests = server.Requests();
  // It identifies itself with its own Accept and user agent and not with the module's "nethttp"
  // and "Brevanto/".
  EXPECT_EQ(Header(requests.value(0), QStringLiteral("Accept")), QStringLiteral("text/html, */*"));
  EXPECT_TRUE(Header(requests.value(0), QStringLiteral("User-Agent")).startsWith(QStringLiteral("Mozilla/5.0")));
  // Without a scheme "http://" goes first.
  module.SaveHTTPFile(QStringLiteral("127.0.0.1:%1/utf8").arg(server.Port()), target);
  EXPECT_EQ(ReadFile(target), QStringLiteral("{\"naam\":\"café €\"}").toUtf8());
  EXPECT_THROW(module.SaveHTTPFile(Url(QStringLiteral("/status?code=404")), target), std::runtime_error);
  EXPECT_THROW(module.SaveHTTPFile(QStringLiteral("http://127.0.0.1:%1/").arg(test::RefusingPort()), target),
               std::runtime_error);
  EXPECT_EQ(ReadFile(target), QStringLiteral("{\"naam\":\"café €\"}").toUtf8()) << "nothing half written";
  EXPECT_TRUE(scope->Dialogs().isEmpty());
}

// The type comes from the content, since the address has no extension and the target is always
// foto.dat. A recognised and accepted type replaces the extension in the file name; otherwise the
// name and the caller's extension stay as they were.
TEST_F(HttpRequests, PicturesAreNamedByTheirFirstBytes) {
  struct rGeval {
    const char* hex;
    bool alleenJpg;
    QString naam;
    QString extensie;
  };
  const rGeval gevallen[] = {
      {"ffd8ffe000", false, QStringLiteral("foto.jpg"), QStringLiteral("jpg")},
      {"4749463839", false, QStringLiteral("foto.gif"), QStringLiteral("gif")},
      {"89504e470d0a", false, QStringLiteral("foto.png"), QStringLiteral("png")},
      {"424d000000", false, QStringLiteral("foto.bmp"), QStringLiteral("bmp")},
      {"49492a0008", false, QStringLiteral("foto.tif"), QStringLiteral("tif")},
      {"4d4d002a00", false, QStringLiteral("foto.dat"), QStringLiteral("keep")},   // big-endian TIFF: no type
      {"89504e470d0a", true, QStringLiteral("foto.dat"), QStringLiteral("keep")},  // PNG, only JPEG accepted
  };
  for (const rGeval& g : gevallen) {
    // Removes what an earlier case may have left under this name, so that the content check below
    // concerns this download.
    QFile::remove(Path(g.naam));
    // Starts as "keep" so that a case without a recognised type can show that the argument was
    // left alone.
    QString extensie = QStringLiteral("keep");
    const QString naam = module.SaveHTTPImageFile(Url(QStringLiteral("/bytes?hex=") + QString::fromLatin1(g.hex)),
                                                  Path(QStringLiteral("foto.dat")), extensie, true, !g.alleenJpg,
                                                  !g.alleenJpg, !g.alleenJpg, !g.alleenJpg);
    EXPECT_EQ(naam, g.naam) << g.hex;
    EXPECT_EQ(extensie, g.extensie) << g.hex;
    EXPECT_EQ(ReadFile(Path(g.naam)), QByteArray::fromHex(g.hex)) << g.hex;
  }
  // Four bytes: nothing.
  QFile::remove(Path(QStringLiteral("foto.dat")));
  QString extensie;
  // These bytes open like a JPEG, but four are too few for a decision: the result is empty and no
  // file is kept.
  EXPECT_TRUE(
      module.SaveHTTPImageFile(Url(QStringLiteral("/bytes?hex=ffd8ffe0")), Path(QStringLiteral("foto.dat")), extensie)
          .isEmpty());
  EXPECT_FALSE(QFileInfo::exists(Path(QStringLiteral("foto.dat"))));
  // The first case left a foto.jpg of five bytes, so its presence alone says nothing; a size of
  // four would mean that this reply had been written.
  EXPECT_FALSE(QFileInfo::exists(Path(QStringLiteral("foto.jpg"))) &&
               ReadFile(Path(QStringLiteral("foto.jpg"))).size() == 4);
}

TEST_F(HttpRequests, TheProgressWindowShowsWholeMegabytes) {
  {
    // The window has to be open first, since the receive handler updates an existing one. The
    // block closes it again before the real download.
    TVordering vordering(31001);
    module.NetHTTPClient1_ShowProcess = true;
    // 2.5 MB of 10 MB: halves go to the even number.
    module.NetHTTPClient1ReceiveData(10 * 1048576, 2621440);
    ASSERT_NE(VorderingDialog(), nullptr);
    EXPECT_EQ(VorderingDialog()->Label2->text(), QStringLiteral("2 / 10 MB - 25%"));
    EXPECT_EQ(VorderingDialog()->ProgressBar1->value(), 25);
    // Unknown length: megabytes read only; 3.5 MB gives 4.
    module.NetHTTPClient1ReceiveData(0, 3670016);
    EXPECT_EQ(VorderingDialog()->Label2->text(), QStringLiteral("4 MB"));
    module.NetHTTPClient1_ShowProcess = false;
    // With the flag off the handler ignores the data: 10 MB have come in, but the label still says
    // 4.
    module.NetHTTPClient1ReceiveData(0, 10 * 1048576);
    EXPECT_EQ(VorderingDialog()->Label2->text(), QStringLiteral("4 MB"));
  }
  // A real download with the window ends with it closed and the flag off.
  TVordering buiten(31001);
  int code = 0;
  EXPECT_EQ(module.BR_HTTPGetDownloadFile(Url(QStringLiteral("/large?bytes=3000000")), false, code, {}, false,
                                          Path(QStringLiteral("large.bin")), {}, {}, true),
            QStringLiteral("200"));
  EXPECT_EQ(QFileInfo(Path(QStringLiteral("large.bin"))).size(), 3000000);
  EXPECT_FALSE(module.NetHTTPClient1_ShowProcess);
  EXPECT_EQ(VorderingNesting(), 1) << "the download's own window has closed";
}

// While a slow download runs with its progress window, a timer starts a second request on the same
// module. Each must end with its own status and content, so the state of the two may not mix.
TEST_F(HttpRequests, ARequestStartedWhileAnotherWaitsDisturbsNeither) {
  QString binnen;
  int binnenCode = 0;
  bool gestart = false;
  QTimer timer;
  timer.setSingleShot(true);
  QObject::connect(&timer, &QTimer::timeout, [&] {
    gestart = true;
    // Runs inside the outer download call, which has not returned yet; the results go to separate
    // variables so both can be checked afterwards.
    binnen = module.BR_HTTPGet(Url(QStringLiteral("/utf8")), false, binnenCode);
  });
  // Due after 200 ms, well inside the drip, which sends six pieces 250 ms apart.
  timer.start(200);
  int code = 0;
  const QString target = Path(QStringLiteral("drip.bin"));
  EXPECT_EQ(module.BR_HTTPGetDownloadFile(Url(QStringLiteral("/drip?pieces=6&ms=250&size=100")), false, code, {}, false,
                                          target, {}, {}, true),
            QStringLiteral("200"));
  EXPECT_TRUE(gestart) << "the progress window pumped the timer";
  EXPECT_EQ(binnenCode, 200);
  EXPECT_EQ(binnen, QStringLiteral("{\"naam\":\"café €\"}"));
  // Six pieces of 100 bytes. The size and the first hundred letters A show that the inner reply
  // did not end up in this file.
  EXPECT_EQ(ReadFile(target).size(), 600);
  EXPECT_EQ(ReadFile(target).left(100), QByteArray(100, 'A'));
}

// Requests one file under changing conditions: an unknown authority, a trusted one, and a trusted
// one with another host address. Each refusal gives -1 and an empty text.
TEST_F(HttpRequests, TlsIsVerifiedAgainstTheTrustedAuthorities) {
  test::TTestCertificates certificates;
  ASSERT_TRUE(certificates.Ready()) << certificates.Error().toStdString();
  test::TTlsHttpServer tls(certificates);
  ASSERT_TRUE(tls.Ready()) << tls.Error().toStdString();
  tls.Serve(QStringLiteral("secure.txt"), "veilig");

  // Not trusted: no response, one message.
  net::SetExtraTrustedCaFile(QString());
  scope->AnswerButton(100);
  int code = 0;
  EXPECT_TRUE(module.BR_HTTPGet(tls.Url(QStringLiteral("secure.txt")), false, code).isEmpty());
  EXPECT_EQ(code, -1);
  EXPECT_EQ(scope->Dialogs().size(), 1);

  net::SetExtraTrustedCaFile(certificates.CaFile());
  EXPECT_EQ(module.BR_HTTPGet(tls.Url(QStringLiteral("secure.txt")), false, code), QStringLiteral("veilig"));
  EXPECT_EQ(code, 200);
  // The host name must match too.
  scope->AnswerButton(100);
  QString url = tls.Url(QStringLiteral("secure.txt"));
  // The authority stays trusted and only the address changes, to another one of this machine,
  // which the certificate has to cover as well.
  url.replace(QStringLiteral("127.0.0.1"), QStringLiteral("127.0.0.2"));
  EXPECT_TRUE(module.BR_HTTPGet(url, false, code).isEmpty());
  EXPECT_EQ(code, -1);
  // SaveHTTPFile goes through the verified client over https.
  module.SaveHTTPFile(tls.Url(QStringLiteral("secure.txt")), Path(QStringLiteral("s.txt")));
  EXPECT_EQ(ReadFile(Path(QStringLiteral("s.txt"))), QByteArray("veilig"));
  // The extra authority is set through a free function and not on the module, so it is taken back
  // for the tests that follow.
  net::SetExtraTrustedCaFile(QString());
}

TEST(HttpNames, AnUnknownHostGivesMessage30952) {
  // When InOwnNetwork returns false the body is not run here, and the test returns without checks
  // of its own.
  if (!test::InOwnNetwork(60000))
    return;
  test::TVertaling vertaling;
  test::TScriptedPresenterScope scope;
  TCentralModule module;
  scope->AnswerButton(100);
  int code = 0;
  // The .invalid domain is reserved and does not resolve, so the failure is in the name lookup and
  // not in the connection.
  EXPECT_TRUE(module.BR_HTTPGet(QStringLiteral("http://shop.brevanto-test.invalid/x"), false, code).isEmpty());
  EXPECT_EQ(code, -1);
  EXPECT_TRUE(scope->Shown(30952));
  EXPECT_EQ(scope->Dialogs().size(), 1);
}

// A usable charset decides; without one the bytes are tried as UTF-8 and then read as
// Windows-1252. The byte E9 alone is not valid UTF-8, so it becomes "é" by the fallback, even
// where the header claims utf-8.
TEST(HttpBodies, AreDecodedByCharsetElseUtf8ElseWindows1252) {
  EXPECT_EQ(net::DecodeBody(QByteArray("caf\xC3\xA9"), "text/plain"), QStringLiteral("café"));
  EXPECT_EQ(net::DecodeBody(QByteArray("caf\xE9"), "text/plain"), QStringLiteral("café"));
  EXPECT_EQ(net::DecodeBody(QByteArray("\x80"), "text/plain; charset=\"windows-1252\""), QStringLiteral("€"));
  EXPECT_EQ(net::DecodeBody(QByteArray("caf\xE9"), "text/plain; charset=utf-8"), QStringLiteral("café"))
      << "a false charset falls back";
  // The form used in messages keeps scheme, host and path, and drops the user, password, query and
  // fragment.
  EXPECT_EQ(net::UrlVoorMelding(QStringLiteral("https://u:p@host/a/b?key=1#f")), QStringLiteral("https://host/a/b"));
}

}  // namespace

namespace {

// The same operations against a server that misbehaves.
class HostileHttp : public test::TTempFolderTest {
 protected:
  void SetUp() override {
    TTempFolderTest::SetUp();
    ASSERT_TRUE(server.Ready()) << server.Error().toStdString();
  }
  QString Url(const QString& path) const { return server.Url(path); }
  // The headers are a list of whole lines here and not an object, so an added line would be
  // visible as such. A request that was not recorded gives an empty list.
  QStringList HeaderLines(int request) const {
    QStringList lines;
    for (const QJsonValue& v : server.Requests().value(request).value(QStringLiteral("headers")).toArray())
      lines << v.toString();
    return lines;
  }

  test::TVertaling vertaling;
  test::TScriptedPresenterScope scope;
  TCentralModule module;
  test::THostileHttpServer server;
};

TEST_F(HostileHttp, ABearerTokenIsTrimmedAndOneWithABreakInsideIsNeverSent) {
  int code = 0;
  // The password argument holds the token. The line break at its end is trimmed, and the line sent
  // ends right after "tok123".
  module.BR_HTTPGet(Url(QStringLiteral("/echo")), false, code, {}, false, {}, QStringLiteral("tok123\r\n"), false, {},
                    {}, true, hravchBearer);
  EXPECT_EQ(code, 200);
  EXPECT_TRUE(HeaderLines(0).contains(QStringLiteral("Authorization: Bearer tok123")))
      << HeaderLines(0).join('|').toStdString();

  // A break inside: the client's error, naming the header and never the
  // token, and nothing on the wire.
  server.ClearRequests();
  scope->AnswerButton(100);
  const QString body =
      module.BR_HTTPPost(Url(QStringLiteral("/echo")), {QStringLiteral("a=1")}, false, code, {}, false, {},
                         QStringLiteral("tok\r\nX-Injected-Bearer: 1"), {}, false, {}, {}, hravchBearer);
  EXPECT_TRUE(body.isEmpty());
  EXPECT_EQ(code, -1);
  ASSERT_EQ(scope->Dialogs().size(), 1);
  const QString shown = scope->Dialogs()[0].instruction + scope->Dialogs()[0].content;
  EXPECT_TRUE(shown.contains(QStringLiteral("Authorization"))) << shown.toStdString();
  // The text after the break is part of the token, so finding it in the message would mean the
  // token was shown.
  EXPECT_FALSE(shown.contains(QStringLiteral("Injected"))) << shown.toStdString();
  EXPECT_TRUE(server.Requests().isEmpty());
  // The same for a caller's Accept and user agent.
  scope->Clear();
  EXPECT_TRUE(module
                  .BR_HTTPGet(Url(QStringLiteral("/echo")), false, code, {}, false, {}, {}, false,
                              QStringLiteral("text/html\nX-Injected: 1"), {}, false)
                  .isEmpty());
  EXPECT_EQ(code, -1);
  EXPECT_TRUE(server.Requests().isEmpty());
}

TEST_F(HostileHttp, CollectedRepliesAreBoundedAndNothingOfThemIsKept) {
  // Two shifted by 30 is 2147483648 bytes, one more than a 32-bit int holds, which is why the
  // shift is done in 64 bits.
  const QString bom = QStringLiteral("/gzip?bytes=%1").arg(qint64(2) << 30);
  int code = 0;
  module.globNetHTTPClientShowErroMessages = true;
  scope->AnswerButton(100);
  EXPECT_TRUE(module.BR_HTTPGet(Url(bom), false, code).isEmpty());
  EXPECT_EQ(code, -1);
  ASSERT_EQ(scope->Dialogs().size(), 1);
  EXPECT_TRUE((scope->Dialogs()[0].instruction + scope->Dialogs()[0].content).contains(QStringLiteral("larger")));
  scope->Clear();
  // The same size without compression, and with messages off, so the limit does not depend on how
  // the reply was packed.
  EXPECT_TRUE(module
                  .BR_HTTPGet(Url(QStringLiteral("/big?bytes=%1").arg(qint64(2) << 30)), false, code, {}, false, {}, {},
                              false, {}, {}, false)
                  .isEmpty());
  EXPECT_EQ(code, -1);
  scope->AnswerButton(100);
  EXPECT_TRUE(module.BR_HTTPPost(Url(bom), {QStringLiteral("a=1")}, false, code, {}, false, {}, {}, {}, false, {}, {})
                  .isEmpty());
  EXPECT_EQ(code, -1);
  // The prepared answer has been used, which shows that the POST did bring up its dialog.
  EXPECT_EQ(scope->PendingAnswers(), 0);
  scope->Clear();

  // A picture or a file saved from a reply: none is written.
  const QString plaatje = Path(QStringLiteral("plaatje"));
  QString extensie = QStringLiteral("none");
  scope->AnswerButton(100);
  EXPECT_TRUE(module.SaveHTTPImageFile(Url(bom), plaatje, extensie, true, true, true, true, true).isEmpty());
  // The caller's extension is left alone when the reply is refused, and the pattern below would
  // find a picture saved under any extension.
  EXPECT_EQ(extensie, QStringLiteral("none"));
  EXPECT_TRUE(QDir(Path()).entryList({QStringLiteral("plaatje*")}, QDir::Files).isEmpty());
  const QString bestand = Path(QStringLiteral("saved.bin"));
  EXPECT_THROW(module.SaveHTTPFile(Url(bom), bestand), std::runtime_error);
  EXPECT_FALSE(QFileInfo::exists(bestand));

  // A download to a file streams past the collect limit, unless its caller
  // set a limit of its own.
  scope->Clear();
  const QString doel = Path(QStringLiteral("download.bin"));
  // 100 shifted by 20 is 104857600 bytes. Written to a file, the unpacked reply arrives whole,
  // with status 200.
  module.BR_HTTPGet(Url(QStringLiteral("/gzip?bytes=%1").arg(100 << 20)), false, code, {}, false, {}, {}, false, {}, {},
                    false, hravchNo, doel);
  EXPECT_EQ(code, 200);
  EXPECT_EQ(QFileInfo(doel).size(), qint64(100) << 20);
  // Now the module has a file limit of 10 MB, and the same kind of download is cut off: code -1,
  // and no partial file under the new name.
  module.HttpBestandsLimiet = qint64(10) << 20;
  scope->AnswerButton(100);
  module.BR_HTTPGetDownloadFile(Url(bom), false, code, {}, false, Path(QStringLiteral("other.bin")));
  EXPECT_EQ(code, -1);
  EXPECT_FALSE(QFileInfo::exists(Path(QStringLiteral("other.bin")))) << "nothing half kept";
  EXPECT_EQ(QFileInfo(doel).size(), qint64(100) << 20) << "the earlier file stays";
}

}  // namespace
