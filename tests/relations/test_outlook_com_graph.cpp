// The mailbox client against the local identity platform and Graph mailbox:
// sign-in with PKCE and state, the token roads, the request pattern and its
// errors, drafts, attachments inline and through upload sessions, entry ids,
// the wire log, and the sign-in's answer read from a text.
#include "platform/net/U_HttpClient.h"
#include "relations/U_OutlookCom.h"
#include "support/U_TestGraphFake.h"
#include "support/U_TestHttpServers.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QUrl>
#include <QUrlQuery>

#include <gtest/gtest.h>

namespace brevanto {
namespace {

const QString kApp = QStringLiteral("0f1e2d3c-4b5a-6978-8796-a5b4c3d2e1f0");

QString Sha(const QByteArray& data) {
  return QString::fromLatin1(QCryptographicHash::hash(data, QCryptographicHash::Sha256).toHex());
}

// Fills a block with bytes whose place can be told. The term i / 4099 shifts the pattern, so two
// chunks are not alike: byte 0 is 0, but byte 4194304, the first of a second 4 MiB chunk, is 1023
// & 0xFF = 255. A chunk swapped or sent twice therefore changes the hash.
QByteArray Bytes(qint64 n) {
  QByteArray b(n, Qt::Uninitialized);
  for (qint64 i = 0; i < n; ++i)
    b[i] = static_cast<char>((i * 131 + i / 4099) & 0xFF);
  return b;
}

// Each test gets its own certificates, fake service and counters. Clients made by Client() report
// back into the fixture through callbacks that hold its address, so they may not outlive it.
class OutlookComGraph : public ::testing::Test {
 protected:
  // A fatal failure here keeps the test body from running. The fake speaks https with a
  // certificate of its own, which clients accept only once its CA file is set.
  void SetUp() override {
    ASSERT_TRUE(certificaten.Ready()) << certificaten.Error().toStdString();
    ASSERT_TRUE(fake.Ready()) << fake.Error().toStdString();
    net::SetExtraTrustedCaFile(certificaten.CaFile());
  }
  // The CA file is a setting outside the fixture and would otherwise carry over into the next
  // test.
  void TearDown() override { net::SetExtraTrustedCaFile(QString()); }

  // A client pointed at the fake whose sign-in walks the fake's page.
  std::unique_ptr<TOutlookCom> Client() {
    auto c = std::make_unique<TOutlookCom>();
    c->SetLoginHost(fake.Host());
    c->SetGraphHost(fake.Host());
    c->SetApplicationID(kApp);
    // Plays the user at the sign-in page. The state is taken from the address the client made and
    // is required in the answer; a refused answer leaves the code empty, which the client sees as
    // a failed sign-in.
    c->SetOnAuthorizationCodeRequest([this](TOutlookCom&, const QString& url, QString& code) {
      ++aanmeldingen;
      laatsteUrl = url;
      const QString state = QUrlQuery(QUrl(url)).queryItemValue(QStringLiteral("state"));
      const rCodeControle c = CodeControleren(fake.Aanmelden(url), state, true);
      code = c.code;
    });
    // Collects each refresh token handed to the owner, in order, so a test can see that a rotated
    // one is passed on.
    c->SetOnRefreshTokenChanged([this](const QString& t) { bewaard.append(t); });
    return c;
  }
  // Matches the path exactly but not the method, so a PATCH and a GET on one message count
  // together.
  QList<QJsonObject> Verzoeken(const QString& pad) {
    QList<QJsonObject> uit;
    for (const QJsonObject& r : fake.Https().Requests())
      if (r["path"].toString() == pad)
        uit.append(r);
    return uit;
  }
  static QByteArray Body(const QJsonObject& r) { return QByteArray::fromBase64(r["body"].toString().toLatin1()); }
  QJsonObject Bericht(const QString& id) { return fake.Staat()["messages"].toObject()[id].toObject(); }
  // Turns an expected EOutlookCom into its text. "<no error>" stands for a call that threw
  // nothing; an exception of another type is not caught and fails the test.
  QString Fout(const std::function<void()>& f) {
    try {
      f();
    } catch (const EOutlookCom& e) {
      return e.Tekst();
    }
    return QStringLiteral("<no error>");
  }
  // A stored draft holding the stream as its attachment.
  TOCMailMessage* Concept(TOutlookCom& c) {
    TOCMailMessage* m = c.NewMailMessage(QString(), true);
    m->SetSubject(QStringLiteral("Bijlage"));
    // UploadAttachment needs a message with an id, and it is Store that gives it one.
    m->Store();
    return m;
  }

  test::TTestCertificates certificaten;
  // Declared after certificaten, as members are built in the order of their declaration and the
  // fake takes the certificates in its constructor.
  test::TTestGraphFake fake{certificaten};
  int aanmeldingen = 0;
  QString laatsteUrl;
  QStringList bewaard;
};

TEST_F(OutlookComGraph, SignInWithPkceAndStateThenMeFillsTheUser) {
  auto c = Client();
  EXPECT_EQ(c->RedirectURI(), "https://" + fake.Host() + "/common/oauth2/nativeclient");
  // UserName() sets off the whole chain of sign-in, token request and GET of /me; the two getters
  // after it use what that brought.
  EXPECT_EQ(c->UserName(), "Jan Tester");
  EXPECT_EQ(c->UserID(), "user-1");
  EXPECT_EQ(c->UserEMail(), "jan@contoso.test");
  EXPECT_EQ(aanmeldingen, 1);
  EXPECT_EQ(Verzoeken("/v1.0/me").size(), 1) << "the user is asked once";

  const QUrlQuery q{QUrl(laatsteUrl)};
  EXPECT_EQ(q.queryItemValue("client_id"), kApp);
  EXPECT_EQ(q.queryItemValue("response_type"), "code");
  EXPECT_EQ(q.queryItemValue("prompt"), "login");
  EXPECT_EQ(q.queryItemValue("code_challenge_method"), "S256");
  // A SHA-256 hash is 32 bytes, or 256 bits; at six bits a character that is 43 characters without
  // padding.
  EXPECT_EQ(q.queryItemValue("code_challenge").size(), 43);
  EXPECT_GE(q.queryItemValue("state").size(), 16);
  EXPECT_EQ(q.queryItemValue("redirect_uri", QUrl::FullyDecoded), c->RedirectURI());
  EXPECT_EQ(q.queryItemValue("scope", QUrl::FullyDecoded), TOutlookCom::kScope);

  // The token endpoint took the code (it holds "/", "+", "%" and "&") and
  // the verifier: only an exact, form-encoded round gets a token.
  const QJsonArray tokens = fake.Staat()["token_requests"].toArray();
  ASSERT_EQ(tokens.size(), 1);
  EXPECT_EQ(tokens[0].toObject()["grant_type"].toString(), "authorization_code");
  const QString raw = tokens[0].toObject()["raw"].toString();
  EXPECT_TRUE(raw.startsWith("client_id=")) << raw.toStdString();
  EXPECT_TRUE(raw.contains("&code_verifier=")) << raw.toStdString();
  EXPECT_TRUE(raw.contains("code%2F")) << raw.toStdString();
  ASSERT_EQ(bewaard.size(), 1) << "the refresh token handed out is passed on at once";
  EXPECT_EQ(bewaard[0], c->RefreshToken());
  EXPECT_FALSE(c->AccessToken().isEmpty());
}

// Each block makes a new client, so the refresh token is the only thing one client passes to the
// next.
TEST_F(OutlookComGraph, TheRefreshRoadRotatesTheTokenAndAnOldOneSignsInAgain) {
  QString eersteRefresh;
  {
    auto c = Client();
    c->UserName();
    eersteRefresh = c->RefreshToken();
  }
  ASSERT_EQ(aanmeldingen, 1);
  QString tweedeRefresh;
  {
    auto c = Client();
    c->SetRefreshToken(eersteRefresh);
    EXPECT_EQ(c->UserName(), "Jan Tester");
    EXPECT_EQ(aanmeldingen, 1) << "a refresh token needs no sign-in";
    tweedeRefresh = c->RefreshToken();
    EXPECT_NE(tweedeRefresh, eersteRefresh);
    EXPECT_EQ(bewaard.last(), tweedeRefresh);
    const QJsonArray tokens = fake.Staat()["token_requests"].toArray();
    const QString raw = tokens.last().toObject()["raw"].toString();
    EXPECT_TRUE(raw.contains("&grant_type=refresh_token")) << raw.toStdString();
    // The verifier belongs to the sign-in code and has no place in a refresh.
    EXPECT_FALSE(raw.contains("code_verifier"));
  }
  {
    // The used token is refused (invalid_grant): the client signs in again.
    auto c = Client();
    c->SetRefreshToken(eersteRefresh);
    EXPECT_EQ(c->UserName(), "Jan Tester");
    EXPECT_EQ(aanmeldingen, 2);
    EXPECT_NE(c->RefreshToken(), eersteRefresh);
  }
  {
    // Silent: the refusal is passed on, nobody is asked.
    auto c = Client();
    // Silent mode may not open a sign-in page. A refused token and a missing one both end in an
    // error, and the count of sign-ins stays at two.
    c->SetSilentMode(true);
    c->SetRefreshToken(eersteRefresh);
    EXPECT_NE(Fout([&] { c->UserName(); }), "<no error>");
    EXPECT_EQ(aanmeldingen, 2);
    auto leeg = Client();
    leeg->SetSilentMode(true);
    EXPECT_EQ(Fout([&] { leeg->UserName(); }), "Refresh token must not be empty in silent mode");
  }
  // Setting the same refresh token keeps the access token; another clears it.
  auto c = Client();
  c->SetAccessToken("x");
  // A new client has no refresh token, so the empty text is no change and the access token stays.
  c->SetRefreshToken(QString());
  EXPECT_EQ(c->AccessToken(), "x");
  c->SetRefreshToken("y");
  EXPECT_TRUE(c->AccessToken().isEmpty());
}

TEST_F(OutlookComGraph, AFailedOrRefusedSignInEndsWithAuthorizationFailed) {
  fake.Schakelaars({{"deny", true}});
  auto c = Client();
  EXPECT_EQ(Fout([&] { c->UserName(); }), "Authorization failed");
  EXPECT_TRUE(bewaard.isEmpty());
  // An answer carrying another sign-in's state is never used.
  fake.Schakelaars({{"state", "not-ours"}});
  EXPECT_EQ(Fout([&] { Client()->UserName(); }), "Authorization failed");
  EXPECT_TRUE(fake.Staat()["token_requests"].toArray().isEmpty()) << "no code reached the token endpoint";
  // A reply without access token ends, rather than signing in without end.
  fake.Schakelaars({{"token_no_access", true}});
  const QString fout = Fout([&] { Client()->UserName(); });
  EXPECT_TRUE(fout.contains("no access token")) << fout.toStdString();
  // Three clients so far, and refused sign-ins count too, so a client that kept asking would push
  // this past three.
  EXPECT_LE(aanmeldingen, 3);
}

TEST_F(OutlookComGraph, TheFirst401Or403RenewsTheTokenAndTheSecondEndsWithTheServicesMessage) {
  const QString fout401 = R"({"error":{"code":"InvalidAuthenticationToken","message":"Lifetime validation failed"}})";
  fake.Schakelaars(
      {{"fail", QJsonArray{QJsonObject{{"path", "/v1.0/me"}, {"times", 1}, {"status", 401}, {"body", fout401}}}}});
  auto c = Client();
  EXPECT_EQ(c->UserName(), "Jan Tester");
  EXPECT_EQ(Verzoeken("/v1.0/me").size(), 2);
  // One request for the sign-in and one for the renewal.
  EXPECT_EQ(fake.Staat()["token_requests"].toArray().size(), 2) << "the repeat took a renewed token";

  fake.Schakelaars(
      {{"fail", QJsonArray{QJsonObject{{"path", "/v1.0/me"}, {"times", 2}, {"status", 401}, {"body", fout401}}}}});
  // A new client, because c already has its user and would not ask /me again.
  auto d = Client();
  EXPECT_EQ(Fout([&] { d->UserName(); }), "Lifetime validation failed");

  fake.Schakelaars(
      {{"fail", QJsonArray{QJsonObject{{"path", "/v1.0/me"}, {"times", 1}, {"status", 403}, {"body", "{}"}}}}});
  EXPECT_EQ(Client()->UserName(), "Jan Tester");

  // The message comes from the reply when its JSON holds one; otherwise the status has to do. Only
  // the start is compared, so more text may follow.
  struct rGeval {
    int status;
    QString body, type, verwacht;
  } gevallen[] = {
      {400, R"({"error":{"code":"ErrorInvalidRecipients","message":"X"}})", "application/json", "X"},
      {429, R"({"error":{"code":"TooManyRequests","message":"Slow down"}})", "application/json", "Slow down"},
      {500, "<html><body>Server Error</body></html>", "text/html", "HTTP 500"},
      {500, "{not json", "application/json", "HTTP 500"},
  };
  for (const rGeval& g : gevallen) {
    fake.Schakelaars(
        {{"fail", QJsonArray{QJsonObject{
                      {"path", "/v1.0/me"}, {"status", g.status}, {"body", g.body}, {"content_type", g.type}}}}});
    const QString fout = Fout([&] { Client()->UserName(); });
    EXPECT_TRUE(fout.startsWith(g.verwacht)) << g.status << " " << fout.toStdString();
    EXPECT_FALSE(fout.contains("at-")) << "no token in a message";
  }
}

TEST_F(OutlookComGraph, StoreSendsWhatChangedAndReadsTheDraftBack) {
  auto c = Client();
  TOCMailMessage* m = c->NewMailMessage(QString(), true);
  EXPECT_TRUE(m->FIsFullyLoaded);
  EXPECT_TRUE(m->FIsDraft);
  EXPECT_EQ(m->InferenceClassification(), "other");
  m->SetInferenceClassification("junk");
  EXPECT_EQ(m->ChangedFields(), 0u) << "only focused and other";
  m->SetSubject(QStringLiteral("Offerte é€ \"1\""));
  // The same subject again changes nothing, so only the bit set by the first call is there.
  m->SetSubject(QStringLiteral("Offerte é€ \"1\""));
  EXPECT_EQ(m->ChangedFields(), unsigned(mmfSubject));
  // Without an id Store creates the draft with a POST; the reply then gives the id, change key and
  // size and empties the set of changes.
  m->Store();
  ASSERT_FALSE(m->FID.isEmpty());
  const QList<QJsonObject> posts = Verzoeken("/v1.0/me/messages");
  ASSERT_EQ(posts.size(), 1);
  EXPECT_EQ(QString::fromUtf8(Body(posts[0])), QStringLiteral(R"({"subject":"Offerte é€ \"1\""})"));
  EXPECT_EQ(posts[0]["headers"].toObject()["Content-Type"].toString(), "application/json; charset=UTF-8");
  EXPECT_EQ(m->ChangedFields(), 0u);
  EXPECT_EQ(m->FChangeKey, "ck-1");
  EXPECT_EQ(m->FSize, 1001);

  // Now only the body and a recipient; the read-back fills the message.
  m->SetBodyContentType(TOCBodyContentType::obctHTML);
  m->SetBodyContent(QStringLiteral("<p>a</p>\nb"));
  // Set straight in the field, not through a setter, so Store has to find this change for itself.
  m->FToRecipients = {{"p@y.nl", "Jansen, P."}};
  // The message now has an id, so this is a PATCH, and the subject is not sent again.
  m->Store();
  const QJsonArray patches = Bericht(m->FID)["patches"].toArray();
  ASSERT_EQ(patches.size(), 1);
  const QJsonObject patch = patches[0].toObject();
  EXPECT_EQ(patch.keys(), (QStringList{"body", "toRecipients"}));
  EXPECT_EQ(patch["body"].toObject()["contentType"].toString(), "html");
  EXPECT_EQ(patch["toRecipients"].toArray()[0].toObject()["emailAddress"].toObject()["name"].toString(), "Jansen, P.");
  EXPECT_EQ(m->FChangeKey, "ck-2");
  EXPECT_EQ(m->BodyContent(), QStringLiteral("<p>a</p>\r\nb")) << "line breaks read back as CR LF";
  // The read-back replaces the list; adding to it would give two.
  EXPECT_EQ(m->FToRecipients.size(), 1);

  // A message read from the mailbox reloads before its body is given.
  m->FIsFullyLoaded = false;
  // With FIsFullyLoaded off, the getter itself fetches the message first.
  EXPECT_EQ(m->BodyContentType(), TOCBodyContentType::obctHTML);
  EXPECT_EQ(Verzoeken("/v1.0/me/messages/" + m->FID).size(), 2) << "the PATCH and one GET";
  TOCMailMessage* nieuw = c->NewMailMessage(QString(), false);
  EXPECT_EQ(Fout([&] { nieuw->ReloadMessage(); }), "Can not reload just created message");

  m->Send();
  ASSERT_EQ(fake.Staat()["sent"].toArray().size(), 1);
  EXPECT_EQ(fake.Staat()["sent"].toArray()[0].toObject()["id"].toString(), m->FID);
  // The id is copied because m is not to be used after the delete.
  const QString id = m->FID;
  c->DeleteMailMessage(m, false);
  EXPECT_TRUE(fake.Staat()["deleted"].toArray().contains(id));
  EXPECT_EQ(c->FMailMessages.size(), 1u);
}

TEST_F(OutlookComGraph, AMessageWithoutIdIsSentAtOnceWithItsHeaders) {
  auto c = Client();
  TOCMailMessage* m = c->NewMailMessage(QString(), true);
  m->SetSubject("Direct");
  // Each line is split into name and value. "Leeg: " has no value and "geen scheiding" no colon,
  // so both are dropped without an error.
  m->FInternetMessageHeaders = {"X-Brevanto: 1", "Leeg: ", "geen scheiding"};
  m->FCcRecipients = {{"c@d.nl", ""}};
  m->Send();
  const QJsonObject sent = fake.Staat()["sent"].toArray()[0].toObject()["direct"].toObject();
  EXPECT_TRUE(sent["saveToSentItems"].toBool());
  const QJsonObject msg = sent["message"].toObject();
  EXPECT_EQ(msg["subject"].toString(), "Direct");
  const QJsonArray koppen = msg["internetMessageHeaders"].toArray();
  ASSERT_EQ(koppen.size(), 1) << "only lines with a value";
  EXPECT_EQ(koppen[0].toObject()["name"].toString(), "X-Brevanto");
  EXPECT_EQ(msg["ccRecipients"].toArray().size(), 1);
  EXPECT_FALSE(msg.contains("toRecipients")) << "an unchanged list is left out";
}

TEST_F(OutlookComGraph, AttachmentsGoInlineUpTo3MiBAndInChunksOfAtMost4MiBAbove) {
  auto c = Client();
  struct rGeval {
    // 3145728 is 3 * 1024 * 1024 and still goes inline; one byte more needs a session. Ranges
    // count from 0 and include their last byte, so 4194305 bytes give a full chunk of 0 to 4194303
    // and a second one holding just byte 4194304.
    qint64 grootte;
    QStringList bereiken;  // empty: inline
  } gevallen[] = {
      {3145728, {}},
      {3145729, {"bytes 0-3145728/3145729"}},
      {4194304, {"bytes 0-4194303/4194304"}},
      {4194305, {"bytes 0-4194303/4194305", "bytes 4194304-4194304/4194305"}},
      {10000000, {"bytes 0-4194303/10000000", "bytes 4194304-8388607/10000000", "bytes 8388608-9999999/10000000"}},
  };
  for (const rGeval& g : gevallen) {
    SCOPED_TRACE(g.grootte);
    TOCMailMessage* m = Concept(*c);
    const QByteArray data = Bytes(g.grootte);
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    buffer.seek(17);  // read from its start whatever its position
    // The fake keeps the chunks of the earlier rows, so the count before the upload marks where
    // those of this row begin.
    const int chunksVoor = fake.Staat()["chunks"].toArray().size();
    m->UploadAttachment(buffer, QStringLiteral("offerte é.pdf"));
    const QJsonArray bijlagen = Bericht(m->FID)["attachments"].toArray();
    ASSERT_EQ(bijlagen.size(), 1);
    const QJsonObject b = bijlagen[0].toObject();
    EXPECT_EQ(b["name"].toString(), QStringLiteral("offerte é.pdf"));
    EXPECT_EQ(b["sha256"].toString(), Sha(data));
    const QJsonArray chunks = fake.Staat()["chunks"].toArray();
    QStringList bereiken;
    for (int i = chunksVoor; i < chunks.size(); ++i)
      bereiken.append(chunks[i].toObject()["range"].toString());
    EXPECT_EQ(bereiken, g.bereiken);
    if (g.bereiken.isEmpty()) {
      EXPECT_EQ(b["road"].toString(), "inline");
      EXPECT_EQ(b["contentId"].toString(), QStringLiteral("offerte é.pdf"));
      // An inline upload adds the attachment to the message's own list; one through a session does
      // not, though the mailbox holds it.
      EXPECT_EQ(m->Attachments().size(), 1);
    } else {
      EXPECT_EQ(b["road"].toString(), "session");
      EXPECT_TRUE(m->Attachments().isEmpty());
    }
  }
  for (const QJsonObject& r : fake.Https().Requests())
    if (r["path"].toString().startsWith("/upload/"))
      EXPECT_FALSE(r["headers"].toObject().contains("Authorization")) << "a chunk carries no token";
}

TEST_F(OutlookComGraph, AnUploadSessionThatMisbehavesEndsWithAnError) {
  auto c = Client();
  const QByteArray data = Bytes(3145729);
  // Each row upsets one step: the address of the session, its scheme, the ranges in a reply or the
  // status of a chunk. In the last row the upload makes no progress and has to stop instead of
  // sending chunks without end.
  struct rGeval {
    QJsonObject schakelaars;
    QString verwacht;
  } gevallen[] = {
      {{{"session_no_url", true}}, "gave no address"},
      {{{"session_scheme", "http"}}, "not https"},
      {{{"session_scheme", "ftp"}}, "not https"},
      {{{"ranges", "abc"}}, "unreadable range"},
      {{{"put_status", 416}}, "416"},
      {{{"never_location", true}}, "did not advance"},
  };
  for (const rGeval& g : gevallen) {
    SCOPED_TRACE(g.verwacht.toStdString());
    // Storing the draft needs a fake that behaves, so the switches are cleared first and set only
    // after it.
    fake.Schakelaars({});
    TOCMailMessage* m = Concept(*c);
    fake.Schakelaars(g.schakelaars);
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    const QString fout = Fout([&] { m->UploadAttachment(buffer, "groot.bin"); });
    EXPECT_TRUE(fout.contains(g.verwacht)) << fout.toStdString();
    EXPECT_TRUE(Bericht(m->FID)["attachments"].toArray().isEmpty());
  }
  fake.Schakelaars({});
  TOCMailMessage* m = c->NewMailMessage(QString(), true);
  QBuffer leeg;
  leeg.open(QIODevice::ReadOnly);
  EXPECT_NE(Fout([&] { m->UploadAttachment(leeg, "x"); }), "<no error>") << "an attachment needs a stored message";
}

TEST_F(OutlookComGraph, EntryIdsAreTranslatedInBatchesAndABatchTranslatingNothingEndsIt) {
  auto c = Client();
  // Has to be on before the first Store, as the translation is made as part of it.
  c->SetEntryIDNeed(true);
  QList<TOCMailMessage*> berichten;
  for (int i = 0; i < 4; ++i) {
    TOCMailMessage* m = c->NewMailMessage(QString(), false);
    m->SetSubject(QString(i + 1, QLatin1Char('x')));
    m->Store();
    berichten.append(m);
  }
  for (TOCMailMessage* m : berichten) {
    // The service's form: URL-safe base64 with its padding as a count.
    const QByteArray bron = "entry:" + m->FID.toUtf8();
    // Plain base64 is expected, so "-" and "_" have to become "+" and "/", and the count at the
    // end the matching "=" signs.
    EXPECT_EQ(m->FEntryIDBase64, QString::fromLatin1(bron.toBase64()));
    EXPECT_EQ(m->EntryIDHex(), QString::fromLatin1(bron.toHex().toUpper()));
  }
  // Every store asked only for the ids that had none yet.
  const QList<QJsonObject> vertalingen = Verzoeken("/v1.0/me/translateExchangeIds");
  ASSERT_EQ(vertalingen.size(), 4);
  // The fourth store sends one id, not four, as the first three already have theirs.
  EXPECT_EQ(QJsonDocument::fromJson(Body(vertalingen.last()))["inputIds"].toArray().size(), 1);

  fake.Schakelaars({{"translate_nothing", true}});
  fake.Https().ClearRequests();
  TOCMailMessage* m = c->NewMailMessage(QString(), false);
  m->SetSubject("zonder");
  m->Store();
  EXPECT_TRUE(m->FEntryIDBase64.isEmpty());
  EXPECT_EQ(Verzoeken("/v1.0/me/translateExchangeIds").size(), 1) << "no second round for the same ids";
}

TEST_F(OutlookComGraph, TheWireLogIsTheOwnersAndHoldsNoTokenOrCode) {
  QTemporaryDir map;
  const QString log = map.filePath("graph.log");
  auto c = Client();
  // Set before the first request, so that the token exchange with its code and tokens is in the
  // logged traffic.
  c->SetLogFileName(log);
  c->UserName();
  TOCMailMessage* m = Concept(*c);
  m->Send();
  c->SetLogFileName(QString());
  QFile f(log);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray tekst = f.readAll();
  EXPECT_TRUE(tekst.contains("/v1.0/me")) << "the traffic is there";
  // The mask picks the read and write bits of group and others; none may be set.
  EXPECT_EQ(f.permissions() &
                (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteGroup | QFileDevice::WriteOther),
            QFileDevice::Permissions());
  EXPECT_FALSE(tekst.contains(c->AccessToken().toUtf8()));
  EXPECT_FALSE(tekst.contains(c->RefreshToken().toUtf8()));
  // A form body carries the token percent-encoded, so the plain search above could miss it.
  EXPECT_FALSE(tekst.contains(QUrl::toPercentEncoding(c->RefreshToken())));
  EXPECT_FALSE(tekst.contains("code%2F")) << "the code is left out";
  EXPECT_FALSE(tekst.contains("Bearer at-")) << "the Authorization value is left out";
}

TEST(OutlookCom, TheSignInsAnswerIsReadFromAnyTextWithItsStateChecked) {
  using U = rCodeControle;
  // Parameter names match whole and in any case: "CODE" counts, "mycode" does not. With verplicht
  // on, an answer without a state is refused; with it off such an answer is accepted. An empty
  // code gives ccNiets, not a refusal.
  struct rGeval {
    QString tekst, state;
    bool verplicht;
    U::tUitkomst uitkomst;
    QString code;
  } gevallen[] = {
      {"https://l/common/oauth2/nativeclient?code=AbC.d-1&session_state=x", "", false, U::ccCode, "AbC.d-1"},
      {"https://l/x?CODE=AbC&State=s1", "s1", true, U::ccCode, "AbC"},
      {"https://l/x?state=s1&code=M%2FN%2Bo%26p", "s1", true, U::ccCode, "M/N+o&p"},
      {"https://l/x?code=AbC&state=other", "s1", true, U::ccGeweigerd, ""},
      {"https://l/x?code=AbC", "s1", true, U::ccGeweigerd, ""},
      {"Success ?code=Titel123&state=s1", "s1", false, U::ccCode, "Titel123"},
      {"Success ?code=Titel123", "s1", false, U::ccCode, "Titel123"},
      {"https://l/x?error=access_denied&state=s1", "s1", true, U::ccGeweigerd, ""},
      {"https://l/x?ERROR=ACCESS_DENIED", "", false, U::ccGeweigerd, ""},
      {"https://l/x?mycode=1&xcode=2", "", false, U::ccNiets, ""},
      {"https://l/x?code=&state=s1", "s1", true, U::ccNiets, ""},
      {"", "", false, U::ccNiets, ""},
  };
  for (const rGeval& g : gevallen) {
    SCOPED_TRACE(g.tekst.toStdString());
    const rCodeControle c = CodeControleren(g.tekst, g.state, g.verplicht);
    EXPECT_EQ(c.uitkomst, g.uitkomst);
    EXPECT_EQ(c.code, g.code);
  }
}

TEST(OutlookCom, PkceChallengeIsTheBase64UrlOfTheVerifiersSha256) {
  // The example of RFC 7636, appendix B.
  EXPECT_EQ(TOutlookCom::CodeChallenge("dBjftJeZ4CVP-mB92K27uhbUJU1p1r_wW1gFWFOEjXk"),
            "E9Melhoa2OwvFrEMTJguCHaoeK1t8URWbuGJSstw-cM");
  // Two calls must give different texts, since each sign-in needs a verifier of its own. The
  // characters checked below can go into a URL without escaping.
  const QString a = TOutlookCom::NieuweCodeVerifier();
  EXPECT_EQ(a.size(), 43);
  EXPECT_NE(a, TOutlookCom::NieuweCodeVerifier());
  for (const QChar ch : a)
    EXPECT_TRUE(ch.isLetterOrNumber() || ch == '-' || ch == '_') << a.toStdString();
}

TEST(OutlookCom, FoldersFindTheirParentFromTheLastAndCountTheirLevel) {
  TOutlookCom c;
  // The list owns the folders through unique_ptr. The raw pointer handed back stays good when the
  // vector grows, as only the unique_ptrs move.
  auto map = [&](const QString& id, const QString& ouder) {
    auto f = std::make_unique<TOCMailFolder>(&c);
    f->FID = id;
    f->FParentFolderID = ouder;
    c.FMailFolders.push_back(std::move(f));
    return c.FMailFolders.back().get();
  };
  TOCMailFolder* inbox = map("a", "");
  TOCMailFolder* sub = map("b", "a");
  TOCMailFolder* subsub = map("c", "b");
  TOCMailFolder* wees = map("d", "zz");
  // A second folder with id "a", added last, so that the direction of the search shows.
  TOCMailFolder* tweedeA = map("a", "");
  EXPECT_EQ(inbox->Level(), 0);
  EXPECT_EQ(sub->ParentFolder(), tweedeA) << "searched from the last entry";
  EXPECT_EQ(subsub->Level(), 2);
  EXPECT_EQ(wees->ParentFolder(), nullptr);
  // The field holds "zz", but the id is given only when that folder is found.
  EXPECT_EQ(wees->ParentFolderID(), "");
  EXPECT_EQ(subsub->ParentFolderID(), "b");
  EXPECT_EQ(c.GetMailFolder(1), sub);
  EXPECT_EQ(c.GetMailFolder(9), nullptr);
  TOCItem item;
  item.FEntryIDBase64 = "AAEC/w==";
  EXPECT_EQ(item.EntryIDHex(), "000102FF");
}

TEST(OutlookCom, SettersMarkARealChangeOnlyAndTheJsonHoldsOnlyThat) {
  TOutlookCom c;
  TOCMailMessage* m = c.NewMailMessage("folder-1", true);
  EXPECT_EQ(m->FParentFolderID, "folder-1");
  EXPECT_EQ(m->MessageJson(), "{}");
  // These are the values a new message already has, so none of the four calls counts as a change.
  m->SetIsRead(false);
  m->SetImportance(0);
  m->SetFollowupFlagStatus(TOCFollowupFlagStatus::ffsNotFlagged);
  m->SetCategories({});
  EXPECT_EQ(m->ChangedFields(), 0u);
  m->SetImportance(1);
  m->SetFollowupFlagStatus(TOCFollowupFlagStatus::ffsFlagged);
  m->SetCategories({"Rood", "Blauw"});
  m->SetInferenceClassification("focused");
  m->SetIsReadReceiptRequested(true);
  // The members come in a fixed order and not in the order of the calls: categories was set after
  // importance but stands first.
  EXPECT_EQ(QString::fromUtf8(m->MessageJson()),
            R"({"categories":["Rood","Blauw"],"importance":"high","flag":{"flagStatus":"flagged"},)"
            R"("inferenceClassification":"focused","isReadReceiptRequested":true})");
  // Reading from the service empties the change set.
  TJSONValue json;
  ASSERT_TRUE(TJSONValue::Parse(
      R"({"id":"m1","importance":"LOW","flag":{"flagStatus":"Complete"},"inferenceClassification":"other",)"
      R"("receivedDateTime":"2026-12-28T10:00:00Z","categories":["Groen"],"attachments":[)"
      R"({"@odata.type":"#microsoft.graph.itemAttachment","id":"i1"},)"
      R"({"@odata.type":"#microsoft.graph.fileAttachment","id":"f1","name":"a.pdf","size":12,"isInline":true}]})",
      json));
  m->ReadFromJson(json);
  EXPECT_EQ(m->ChangedFields(), 0u);
  // Importance is read in any case, so "LOW" gives -1.
  EXPECT_EQ(m->Importance(), -1);
  // "Complete" is not recognised and still replaces the flagged status set earlier.
  EXPECT_EQ(m->FollowupFlagStatus(), TOCFollowupFlagStatus::ffsNotFlagged) << "flag status compared case-sensitively";
  EXPECT_EQ(m->Categories(), QStringList{"Groen"});
  // Only the file attachment is kept; the item attachment "i1" drops out of the list.
  ASSERT_EQ(m->Attachments().size(), 1);
  EXPECT_EQ(m->Attachments()[0].FName, "a.pdf");
  EXPECT_TRUE(m->Attachments()[0].FIsInline);
  // The service gives UTC; the field holds the machine's local time.
  EXPECT_EQ(m->FReceivedDateTime, QDateTime(QDate(2026, 12, 28), QTime(10, 0), QTimeZone::utc()).toLocalTime());
  EXPECT_EQ(m->MessageJson(), "{}");
}

}  // namespace
}  // namespace brevanto
