// The shop's own API end to end: the signed calls and the REST calls against
// the fake shop on 127.0.0.1, which checks every signature with PHP's own
// sha1 and every Basic header against the test's credentials, behind the
// local fake HTTPS service.

#include "foundation/U_System.h"
#include "platform/db/U_DbTable.h"
#include "platform/db/U_MemTable.h"
#include "shell/services/U_CentralModule.h"
#include "shell/services/U_Notifications.h"
#include "shell/startup/U_ApplicationEvents.h"
#include "shopconfig/U_Bestsellers.h"
#include "support/U_TestNetwork.h"
#include "weborders/U_API.h"
#include "weborders/shop_api_test_helpers.h"

#include <QProcess>
#include <QRegularExpression>

#include "foundation/D_Vordering.h"
#include "platform/ui/U_Presenter.h"
#include "support/U_TestXServer.h"
#include "support/core/U_TestVensterBeeld.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QLocale>
#include <QPixmap>
#include <QScreen>
#include <QTimer>

namespace brevanto {
namespace {

using test::Body;
using test::Header;
using test::kApiId;
using test::kApiSecret;
using test::kApiToken;
using test::Veld;

// --- the pure routines ----------------------------------------------------------------

TEST(ShopApiTeksten, TheSignatureTable) {
  // The values are joined by colons between the id and the secret, and an empty value keeps its
  // colon: four empty values after "Zomer actie" give five colons in a row before the secret. The
  // joined text stands beside its hash so that a failure shows whether the joining or the hashing
  // changed.
  struct rRij {
    QStringList waarden;
    const char* tekst;
    const char* sha1;
  } const rijen[] = {
      {{"mail", "subject", "zomer-actie", "Zomer actie", "", "", "", ""},
       "12345678901234:mail:subject:zomer-actie:Zomer actie:::::AbCdEfGhIjKlMnOpQrS",
       "5d064d1323070d20abd02c454141cd0863509c7f"},
      {{"mail", "mail", "zomer-actie", "Zomer actie", "jan@voorbeeld.nl", "1", "12,15,301", "3"},
       "12345678901234:mail:mail:zomer-actie:Zomer actie:jan@voorbeeld.nl:1:12,15,301:3:AbCdEfGhIjKlMnOpQrS",
       "4179b900195c8cb42b2e11c701ccc74558936e06"},
      {{"mail", "process", "zomer-actie", "a", "", "", "", ""},
       "12345678901234:mail:process:zomer-actie:a:::::AbCdEfGhIjKlMnOpQrS",
       "6066bccea849a91097ebc352b185c36de78ba5c9"},
      {{"klant-42"}, "12345678901234:klant-42:AbCdEfGhIjKlMnOpQrS", "bbc82072d057ba166863d5b131b5e74a57d82159"},
      {{"klant-42", "01-03-2024", "12.5", "weekly"},
       "12345678901234:klant-42:01-03-2024:12.5:weekly:AbCdEfGhIjKlMnOpQrS",
       "0b8c6f4d4ac87f3bb41b94fc4cabccfbcccc54a3"},
      {{"subscriptions", "klant-42", "77", "1"},
       "12345678901234:subscriptions:klant-42:77:1:AbCdEfGhIjKlMnOpQrS",
       "3e82df8a0acf13af4e1da3fd52306fec01b66431"},
      {{"subscriptions"},
       "12345678901234:subscriptions:AbCdEfGhIjKlMnOpQrS",
       "c13895bc06841a88e2e30ff8709cfee2daf7ec58"},
      {{"mail", "subject", "caf\u00e9", "Zo\u00eb", "", "", "", ""},
       "12345678901234:mail:subject:caf\u00e9:Zo\u00eb:::::AbCdEfGhIjKlMnOpQrS",
       "3fe1a626608faf95e9d5d952fdfb069adeb5820a"},
  };
  for (const rRij& r : rijen) {
    SCOPED_TRACE(r.tekst);
    const QString tekst = ShopApiOndertekeningTekst(kApiId, r.waarden, kApiSecret);
    EXPECT_EQ(tekst, QString::fromUtf8(r.tekst));
    EXPECT_EQ(ShopApiOndertekening(tekst), QString::fromLatin1(r.sha1));
  }
}

TEST(ShopApiTeksten, TheBasicHeaderIsTheBase64OfIdColonSecret) {
  EXPECT_EQ(ShopApiBasicHeader(kApiId, kApiSecret), QByteArray("Basic ") + kApiToken.toLatin1());
  // An independent reader of the token.
  QProcess base64;
  base64.start(QStringLiteral("base64"), {QStringLiteral("-d")});
  ASSERT_TRUE(base64.waitForStarted());
  base64.write(kApiToken.toLatin1());
  // Closing the channel gives base64 its end of input. Without it the process would go on reading
  // and the wait below would run out.
  base64.closeWriteChannel();
  ASSERT_TRUE(base64.waitForFinished());
  EXPECT_EQ(base64.readAllStandardOutput(), (kApiId + QLatin1Char(':') + kApiSecret).toLatin1());
}

TEST(ShopApiTeksten, TheUserAgentNamesTheProgramsVersion) {
  // Both outcomes are covered because the test asks for the version itself: a program without
  // version information sends the fixed text in its place.
  const QString versie = GetFileVersionText();
  EXPECT_EQ(ShopApiUserAgent(), QByteArray("brevanto/") +
                                    (versie.isEmpty() ? QByteArray("No Version information found") : versie.toUtf8()));
}

TEST(ShopApiTeksten, ACodeGoesIntoThePathAsOneSegment) {
  // Letters, digits and "-._~" stay, and the rest becomes the percent codes of its UTF-8 bytes, so
  // one "é" gives two codes. A code of just "." or ".." becomes empty, because in a path these
  // mean a step and not a name. Callers take the empty segment as a sign to send nothing, while
  // "..a" is an ordinary name.
  struct rGeval {
    QString code;
    QString segment;
  } const gevallen[] = {
      {"V123", "V123"},
      {"a/b?c", "a%2Fb%3Fc"},
      {"V 1", "V%201"},
      {"\u00e9", "%C3%A9"},
      {"a#b&c=d+e%f", "a%23b%26c%3Dd%2Be%25f"},
      {"-._~", "-._~"},
      {"..a", "..a"},
      {"", ""},
      {".", ""},
      {"..", ""},
      {QString(200, QLatin1Char('k')), QString(200, QLatin1Char('k'))},
  };
  for (const rGeval& g : gevallen)
    EXPECT_EQ(ShopApiPadSegment(g.code), g.segment) << g.code.toStdString();
}

TEST(ShopApiTeksten, UnescapeJsonText) {
  struct rGeval {
    const char* in;
    const char* uit;
  } const gevallen[] = {
      {"\"https:\\/\\/track.example\\/x?a=1\\u0026b=2\"", "https://track.example/x?a=1&b=2"},
      {"zonder quotes", "zonder quotes"},
      {"\"", ""},
      {"\"\"", ""},
      {"\"alleen begin", "alleen begin"},
      {"\\u0026\\u0026", "&&"},
      {"", ""},
  };
  for (const rGeval& g : gevallen)
    EXPECT_EQ(UnescapeJsonText(QString::fromUtf8(g.in)), QString::fromUtf8(g.uit)) << g.in;
}

TEST(ShopApiTeksten, ThePaymentRequestBodyByteForByte) {
  // The reference is filled up with zeros on the left to 13 characters: "12345" gets eight of
  // them, an empty one becomes 13 zeros, and one of 20 digits stays as it is. The amount is a bare
  // JSON number with a decimal point and no trailing zeros. The blanks after colons and commas
  // belong to the text that is compared.
  struct rGeval {
    QString omschrijving;
    QString referentie;
    const char* bedrag;
    QString body;
  } const gevallen[] = {
      {"Factuur \"12\"", "12345", "12.5",
       R"({"amount": 12.5, "description": "Factuur \"12\"", "order_id": "0000000012345"})"},
      {"Leeg", "", "0", R"({"amount": 0, "description": "Leeg", "order_id": "0000000000000"})"},
      {"Lang", "12345678901234567890", "-3.1",
       R"({"amount": -3.1, "description": "Lang", "order_id": "12345678901234567890"})"},
      {"a\\b\nc\u0001d", "1234567890123", "0.0001",
       R"({"amount": 0.0001, "description": "a\\b\nc\u0001d", "order_id": "1234567890123"})"},
      {"Taart \U0001F382", "7", "1000000000000",
       "{\"amount\": 1000000000000, \"description\": \"Taart \U0001F382\", \"order_id\": \"0000000000007\"}"},
  };
  for (const rGeval& g : gevallen) {
    SCOPED_TRACE(g.omschrijving.toStdString());
    EXPECT_EQ(BetaalverzoekBody(g.omschrijving, g.referentie, Currency::FromText(QString::fromLatin1(g.bedrag))),
              g.body);
    // What the shop reads of it.
    const QJsonObject gelezen = QJsonDocument::fromJson(g.body.toUtf8()).object();
    // Parsing the expected text, which the check above ties to the real body, shows that quotes,
    // backslashes, control characters and the emoji come back as they were typed.
    EXPECT_EQ(gelezen.value("description").toString(), g.omschrijving);
  }
}

// --- end to end -------------------------------------------------------------------------

class ShopApi : public test::TShopApiTest {};

// Four calls run in order, and the fake shop's record is then read by index, so the order of the
// calls above decides which query each check below looks at. The https service keeps its own
// record of the same requests, which shows that none of them took the plain http road.
TEST_P(ShopApi, ACampaignSubjectIsSetAndTwoMailsAreQueuedAndProcessedOverHttps) {
  QString naam = QStringLiteral("Zomer actie");
  QString response;
  EXPECT_EQ(SetMailCampaignSubject(QStringLiteral("zomer-actie"), naam, response), 200);
  EXPECT_EQ(response, QStringLiteral("subject zomer-actie"));
  // Starts with old text to show that a call without errors empties it, and does not leave what an
  // earlier call put there.
  QString errors = QStringLiteral("old");
  QueueCampaignMail(QStringLiteral("zomer-actie"), QStringLiteral("jan@voorbeeld.nl"), QStringLiteral("1"),
                    QStringLiteral("12,15,301"), QStringLiteral("Zomer actie"), 3, response, errors);
  EXPECT_EQ(errors, QString()) << "errors \"false\" is none";
  QueueCampaignMail(QStringLiteral("zomer-actie"), QStringLiteral("piet+shop@voorbeeld.nl"), QStringLiteral("1"),
                    QStringLiteral("7"), QString(), -2, response, errors);
  EXPECT_EQ(errors, QString());
  ProcessCampaignMails(QStringLiteral("zomer-actie"), response, errors);
  EXPECT_EQ(response, QStringLiteral("process zomer-actie"));
  EXPECT_EQ(errors, QString());

  const auto r = Shop();
  ASSERT_EQ(r.size(), 4);
  for (const QJsonObject& q : r) {
    EXPECT_EQ(Veld(q, "check"), QStringLiteral("signature-ok")) << Veld(q, "query").toStdString();
    EXPECT_EQ(Veld(q, "method"), QStringLiteral("GET"));
    EXPECT_EQ(Veld(q, "path"), QStringLiteral("/api"));
    EXPECT_EQ(Header(q, QStringLiteral("Accept")), QStringLiteral("nethttp")) << "the client's default";
    EXPECT_FALSE(test::HasHeader(q, QStringLiteral("Authorization")));
  }
  EXPECT_EQ(Veld(r[0], "query"), QStringLiteral("api_id=12345678901234&api=mail&action=subject&signature="
                                                "5d064d1323070d20abd02c454141cd0863509c7f&campaign=zomer-actie&"
                                                "name=Zomer%20actie"));
  // The order in the query is not the order that is signed. The signature covers campaign, name,
  // email, template, articles and delay, as in the second row of the signature table, while the
  // query puts the name after the articles. Moving a parameter in the query does no harm to the
  // signature, but moving a value in the signed text does.
  EXPECT_EQ(Veld(r[1], "query"), QStringLiteral("api_id=12345678901234&api=mail&action=mail&signature="
                                                "4179b900195c8cb42b2e11c701ccc74558936e06&campaign=zomer-actie&"
                                                "email=jan@voorbeeld.nl&template=1&articles=12,15,301&"
                                                "name=Zomer%20actie&delay=3"));
  // The empty name is the campaign; "+" and a negative delay as they stand.
  EXPECT_TRUE(Veld(r[2], "query")
                  .endsWith(QStringLiteral(
                      "&campaign=zomer-actie&email=piet+shop@voorbeeld.nl&template=1&articles=7&name=zomer-actie&"
                      "delay=-2")))
      << Veld(r[2], "query").toStdString();
  // Processing needs no name from the caller, so a fixed "a" goes out and is signed too, as in the
  // third row of the table. The two have to stay equal, or the shop would work out another
  // signature.
  EXPECT_EQ(Veld(r[3], "query"), QStringLiteral("api_id=12345678901234&api=mail&action=process&signature="
                                                "6066bccea849a91097ebc352b185c36de78ba5c9&campaign=zomer-actie&"
                                                "name=a"));
  ASSERT_EQ(shop.Queued().size(), 2);
  // The queued address still has its plus sign, so the bare "+" in the query was not read as a
  // blank on the way.
  EXPECT_EQ(shop.Queued()[1].value("email").toString(), QStringLiteral("piet+shop@voorbeeld.nl"));
  // Every request came through the https service.
  EXPECT_EQ(Https().size(), 4);
}

TEST_P(ShopApi, ValuesAreEncodedButSignedPlain) {
  QString naam = QStringLiteral("Zo\u00eb");
  QString response;
  EXPECT_EQ(SetMailCampaignSubject(QStringLiteral("caf\u00e9"), naam, response), 200);
  // The name is passed by reference and is both input and output: left empty, it is filled with
  // the campaign, and the caller can go on with the name the shop was given.
  QString leeg;
  EXPECT_EQ(SetMailCampaignSubject(QStringLiteral("{|}^`\\ [x]"), leeg, response), 200);
  EXPECT_EQ(leeg, QStringLiteral("{|}^`\\ [x]")) << "an empty name becomes the campaign and comes back";
  QString plus = QStringLiteral("a+b=c");
  EXPECT_EQ(SetMailCampaignSubject(QStringLiteral("x"), plus, response), 200);
  const auto r = Shop();
  ASSERT_EQ(r.size(), 3);
  // The query carries the UTF-8 bytes as percent codes, while the signature is the one of the
  // table's row with the plain accented letters. Signing the encoded form would give another hash,
  // since the shop decodes the values before it checks them.
  EXPECT_EQ(Veld(r[0], "query"), QStringLiteral("api_id=12345678901234&api=mail&action=subject&signature="
                                                "3fe1a626608faf95e9d5d952fdfb069adeb5820a&campaign=caf%C3%A9&"
                                                "name=Zo%C3%AB"));
  EXPECT_TRUE(
      Veld(r[1], "query")
          .endsWith(QStringLiteral("&campaign=%7B%7C%7D%5E%60%5C%20%5Bx%5D&name=%7B%7C%7D%5E%60%5C%20%5Bx%5D")));
  for (const QJsonObject& q : r)
    EXPECT_EQ(Veld(q, "check"), QStringLiteral("signature-ok")) << Veld(q, "query").toStdString();

  // "&" goes unencoded, as the shop's API defines it: the shop splits the
  // value, its signature fails, and the errors text says so.
  QString errors;
  // The shop reads the email as just "a" and takes the rest for a separate parameter, so the text
  // it signs is not the text signed here.
  QueueCampaignMail(QStringLiteral("x"), QStringLiteral("a&b@voorbeeld.nl"), QStringLiteral("1"), QStringLiteral("1"),
                    QStringLiteral("n"), 0, response, errors);
  EXPECT_EQ(errors, QStringLiteral("signature"));
  EXPECT_EQ(Veld(Shop().last(), "check"), QStringLiteral("signature-wrong"));
}

TEST_P(ShopApi, ArticlesThatAreNotDigitsAndCommasSendNothing) {
  // The list may hold only the digits 0 to 9 and commas. "1&x=2" would bring in a parameter of its
  // own, and the last value is an Arabic-Indic digit, which a Unicode digit test would let
  // through. The refusal comes back in the errors text with the offending list in it, and the old
  // response is emptied.
  for (const char* artikelen : {"1,2;3", "1&x=2", "1 2", "\u0661"}) {
    QString response = QStringLiteral("old");
    QString errors;
    QueueCampaignMail(QStringLiteral("c"), QStringLiteral("a@b.nl"), QStringLiteral("1"), QString::fromUtf8(artikelen),
                      QStringLiteral("n"), 0, response, errors);
    EXPECT_TRUE(errors.contains(QString::fromUtf8(artikelen))) << errors.toStdString();
    EXPECT_TRUE(response.isEmpty());
  }
  EXPECT_TRUE(Shop().isEmpty());
  EXPECT_TRUE(Https().isEmpty());
}

TEST_P(ShopApi, TheEnvelopeIsReadFromItsFirstBrace) {
  // Reading starts at the first "{", so a byte order mark or a PHP warning in front does no harm,
  // and a reply without a brace, such as a JSON list of texts, gives three empty texts. The code
  // may be a number or a text and null reads as empty. SetMailCampaignSubject gives that code as a
  // number, or 501 when it is none: "abc" becomes 501, and 500 stays 500.
  struct rGeval {
    int status;
    QByteArray voor;
    QByteArray body;
    QString response, code, errors;
    int subject;  // what SetMailCampaignSubject gives
  } const gevallen[] = {
      {200, "\xEF\xBB\xBF", R"({"response":"ok","response_code":200,"errors":"false"})", "ok", "200", "false", 200},
      {200, "Warning: x in y on line 3\n", R"({"response":"ok","response_code":"201","errors":"FaLsE"})", "ok", "201",
       "FaLsE", 201},
      {200, "", "no brace at all", "", "", "", 501},
      {200, "", R"(["response","x"])", "", "", "", 501},
      {200, "", "<html><body>Fout</body></html>", "", "", "", 501},
      {200, "", R"({"response":"r","response_code":"abc","errors":null})", "r", "abc", "", 501},
      {200, "", R"({"response":null,"response_code":null,"errors":"Kapot"})", "", "", "Kapot", 501},
      {500, "", R"({"response":"boom","response_code":500,"errors":"Kapot"})", "boom", "500", "Kapot", 500},
      {200, "", "", "", "", "", 501},
  };
  for (const rGeval& g : gevallen) {
    SCOPED_TRACE(g.body.toStdString());
    shop.Antwoord(QStringLiteral("/api"), test::Winkel(g.status, g.body, g.voor));
    QString response, code, errors;
    // The same canned reply is read in three ways: the raw call hands over the three texts as they
    // are, the subject call turns the code into a number, and the queue call looks at the errors
    // only.
    CallShopApi(QStringLiteral("mail"), QStringLiteral("subject"), QStringLiteral("c:n::::"), QStringLiteral("name=n"),
                QString(), false, response, code, errors);
    EXPECT_EQ(response, g.response);
    EXPECT_EQ(code, g.code);
    EXPECT_EQ(errors, g.errors);
    QString naam = QStringLiteral("n");
    EXPECT_EQ(SetMailCampaignSubject(QStringLiteral("c"), naam, response), g.subject);
    QString queueErrors;
    QueueCampaignMail(QStringLiteral("c"), QStringLiteral("a@b.nl"), QStringLiteral("1"), QStringLiteral("1"),
                      QStringLiteral("n"), 0, response, queueErrors);
    // The word "false" in any mix of capitals means no errors and comes back empty, and another
    // text is passed on unchanged.
    EXPECT_EQ(queueErrors, g.errors.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0 ? QString() : g.errors);
  }
  // A reply of 5 MB before its envelope.
  shop.Antwoord(
      QStringLiteral("/api"),
      test::Winkel(200, R"({"response":"groot","response_code":200,"errors":"false"})", QByteArray(5 << 20, 'x')));
  // The 5 << 20 filler bytes are 5,242,880 times "x", so the search for the first brace has to run
  // through all of them before it meets the envelope.
  QString response, code, errors;
  CallShopApi(QStringLiteral("mail"), QStringLiteral("subject"), QStringLiteral("c:n::::"), QString(), QString(), false,
              response, code, errors);
  EXPECT_EQ(response, QStringLiteral("groot"));
  EXPECT_TRUE(scope->Dialogs().isEmpty());
}

TEST_P(ShopApi, ARequestWithoutResponseIsTriedOnceMoreAndShownOnce) {
  // The first try is dropped mid-reply; the second answers: nothing shown.
  test::rFakeAntwoord afgebroken;
  afgebroken.afbrekenHalverwege = true;
  afgebroken.body = R"({"response":"half","response_code":200,"errors":"false"})";
  test::rFakeAntwoord goed;
  goed.body = R"({"response":"tweede","response_code":200,"errors":"false"})";
  // The answers are handed out in order, so the dropped reply meets the first try and the good one
  // the second.
  shop.Https().Route(QStringLiteral("GET"), QStringLiteral("/api"), {afgebroken, goed});
  QElapsedTimer tijd;
  tijd.start();
  QString naam = QStringLiteral("n");
  QString response;
  EXPECT_EQ(SetMailCampaignSubject(QStringLiteral("c"), naam, response), 200);
  EXPECT_EQ(response, QStringLiteral("tweede"));
  EXPECT_GE(tijd.elapsed(), 500) << "the second try waits 500 ms";
  EXPECT_EQ(Https().size(), 2);
  EXPECT_EQ(Veld(Https()[0], "query"), Veld(Https()[1], "query")) << "the same request once more";
  EXPECT_TRUE(scope->Dialogs().isEmpty());

  // Both dropped: shown once, and the reading call reports.
  shop.Https().ClearRoutes();
  // The path "/" with true as the last argument also covers /api, and the single answer serves
  // both tries.
  shop.Https().Route(QStringLiteral("*"), QStringLiteral("/"), {afgebroken}, true);
  shop.ClearRequests();
  // The answer to a dialog is put ready before the call that opens it. One is enough here, because
  // the two tries together show one message.
  scope->Answer({});
  // With no reply there is no response code either, which gives the same 501 as an envelope that
  // cannot be read. The caller therefore cannot tell the two apart by this number.
  EXPECT_EQ(SetMailCampaignSubject(QStringLiteral("c"), naam, response), 501);
  EXPECT_TRUE(response.isEmpty());
  EXPECT_EQ(Https().size(), 2);
  ASSERT_EQ(scope->Dialogs().size(), 1);
  const QString getoond = scope->Dialogs()[0].instruction + scope->Dialogs()[0].content;
  EXPECT_TRUE(getoond.contains(QStringLiteral("https://%1/api").arg(HttpsBasis()))) << getoond.toStdString();
  EXPECT_FALSE(getoond.contains(QLatin1String("signature"))) << getoond.toStdString();
  EXPECT_FALSE(getoond.contains(kApiId)) << "no query, so no id";

  // The campaign calls raise instead, so that the due mails are kept.
  for (int i = 0; i < 2; ++i) {
    scope->Answer({});
    QString errors = QStringLiteral("old");
    try {
      if (i == 0)
        QueueCampaignMail(QStringLiteral("c"), QStringLiteral("a@b.nl"), QStringLiteral("1"), QStringLiteral("1"),
                          QStringLiteral("n"), 0, response, errors);
      else
        ProcessCampaignMails(QStringLiteral("c"), response, errors);
      // Reached only when the call returns normally. The handler below takes just EShopApiFout, so
      // an exception of another type would fail the test as well.
      ADD_FAILURE() << "no error raised";
    } catch (const EShopApiFout& e) {
      // The text of the exception is the address without its query, so passing it on gives away
      // neither the id nor the signature.
      EXPECT_EQ(QString::fromUtf8(e.what()), QStringLiteral("https://%1/api").arg(HttpsBasis()));
    }
  }
  // One from the subject call and one from each of the two campaign calls: raising an error does
  // not replace the message on the screen.
  EXPECT_EQ(scope->Dialogs().size(), 3);
  EXPECT_TRUE(Shop().isEmpty()) << "nothing was forwarded to the shop";
}

TEST_P(ShopApi, ARefusedConnectionATimeOutAndBadCertificates) {
  // Nobody listens.
  BasisNaar(QStringLiteral("127.0.0.1:%1").arg(test::RefusingPort()));
  scope->Answer({});
  int status = 0;
  QString reply = QStringLiteral("old");
  // The two REST calls report the same failure differently. The parcel call returns with status -1
  // and an empty reply, while the posting call below raises EShopApiFout after its message, so its
  // callers need a handler.
  GetShopApiParcel(true, QStringLiteral("V123"), false, QString(), status, reply);
  EXPECT_EQ(status, -1);
  EXPECT_TRUE(reply.isEmpty());
  scope->Answer({});
  EXPECT_THROW(PostShopApiV2(kShopApiStock, QStringLiteral("[]"), QString(), false, QString(), status, reply),
               EShopApiFout);
  EXPECT_EQ(scope->Dialogs().size(), 2) << "one message each";

  // Silent until the time-out.
  BasisNaar(HttpsBasis());
  // The service stays silent for 4000 ms and the client gives up after 1000, so the answer can
  // never be in time. The time-out sits on the shared CentralModule, which is why 60000 is set
  // again before the calls that follow.
  CentralModule->BR_Set_NetHTTPClient_TimeOut(1000);
  test::rFakeAntwoord stil;
  stil.pauzeVoorMs = 4000;
  shop.Https().Route(QStringLiteral("GET"), QStringLiteral("/api/v2/parcel/"), {stil}, true);
  scope->Answer({});
  GetShopApiParcel(false, QStringLiteral("V1"), false, QString(), status, reply);
  EXPECT_EQ(status, -1);
  EXPECT_EQ(scope->Dialogs().size(), 3);
  CentralModule->BR_Set_NetHTTPClient_TimeOut(60000);

  // A certificate nobody trusts, and one that expired.
  for (const test::tTestCertificaat soort :
       {test::tTestCertificaat::tcOnbekendeUitgever, test::tTestCertificaat::tcVerlopen}) {
    // This second service has the bad certificate but passes its requests on to the same shop. A
    // client that accepted the certificate would therefore leave a request in the shop's record,
    // which has to be empty at the end.
    test::THttpsFake ander(shop.Certificates(), shop.PhpPort(), soort);
    ASSERT_TRUE(ander.Ready()) << ander.Error().toStdString();
    BasisNaar(QStringLiteral("127.0.0.1:%1").arg(ander.Port()));
    scope->Answer({});
    EXPECT_THROW(PostShopApiV2(kShopApiStock, QStringLiteral("[]"), QString(), false, QString(), status, reply),
                 EShopApiFout);
  }
  // Three from the failures above and one for each of the two certificates.
  EXPECT_EQ(scope->Dialogs().size(), 5);
  EXPECT_TRUE(Shop().isEmpty()) << "nothing reached the shop without a trusted certificate";
}

TEST_P(ShopApi, ARedirectFromHttpsToHttpIsRefused) {
  test::rFakeAntwoord weg;
  weg.status = 302;
  // The target is the shop's own http port. A client that followed the redirect would be recorded
  // there directly, so the empty record below shows that it did not.
  weg.headers = {{"Location", QStringLiteral("http://127.0.0.1:%1/api/v2/stock").arg(shop.PhpPort()).toUtf8()}};
  shop.Https().Route(QStringLiteral("*"), QStringLiteral("/api/v2/"), {weg}, true);
  int status = 0;
  QString reply;
  scope->Answer({});
  EXPECT_THROW(PostShopApiV2(kShopApiStock, QStringLiteral("[]"), QString(), false, QString(), status, reply),
               EShopApiFout);
  scope->Answer({});
  GetShopApiParcel(true, QStringLiteral("V1"), false, QString(), status, reply);
  EXPECT_EQ(status, -1);
  EXPECT_TRUE(Shop().isEmpty()) << "the credentials never went out over http";
  // Two calls made two requests. A redirect is an answer, so it is refused at once and not tried a
  // second time like a dropped connection.
  ASSERT_EQ(Https().size(), 2);
}

TEST_P(ShopApi, ACustomersBudgetsLoadAndANewOneIsSavedAndAccepted) {
  TMemTable budgets;
  BudgetDatasetVelden(budgets);
  // A value that is neither period, so the check below can only pass when the load itself sets the
  // choice.
  int keuze = 7;
  LoadCustomerBudgets(QStringLiteral("klant-42"), budgets, keuze, QString());
  EXPECT_EQ(budgets.RecordCount(), 0);
  EXPECT_EQ(keuze, kBudgetPerMaand) << "the shop's own default";
  ASSERT_EQ(Shop().size(), 1);
  // The double slash is part of the path that is really sent. A canned answer or handler for this
  // page has to be registered with the same two slashes, as the tests below do.
  EXPECT_EQ(Veld(Shop()[0], "path"), QStringLiteral("//budget.php"));
  EXPECT_EQ(Veld(Shop()[0], "query"),
            QStringLiteral("api_id=12345678901234&user=klant-42&signature=bbc82072d057ba166863d5b131b5e74a57d82159"));
  EXPECT_EQ(Veld(Shop()[0], "check"), QStringLiteral("signature-ok"));

  // The true flag means weekly and false monthly. The amount 12.5000 is both sent and signed as
  // "12.5", and the date as 01-03-2024 with leading zeros. Writing either of them differently in
  // the signed text than in the form would make the shop refuse the save.
  EXPECT_TRUE(SaveCustomerBudget(QStringLiteral("klant-42"), true, QString(), Currency::FromText(u"12.5000"),
                                 QDate(2024, 3, 1)));
  const QJsonObject post = Shop().last();
  EXPECT_EQ(Veld(post, "method"), QStringLiteral("POST"));
  EXPECT_EQ(Veld(post, "path"), QStringLiteral("//budget.php"));
  EXPECT_EQ(Body(post), QByteArray("api_id=12345678901234&user=klant-42&start_date=01-03-2024&daily_amount=12.5&"
                                   "display_mode=weekly&signature=0b8c6f4d4ac87f3bb41b94fc4cabccfbcccc54a3"));
  EXPECT_EQ(Header(post, QStringLiteral("Content-Type")), QStringLiteral("application/x-www-form-urlencoded"));
  EXPECT_EQ(Veld(post, "check"), QStringLiteral("signature-ok"));
  EXPECT_TRUE(
      SaveCustomerBudget(QStringLiteral("klant-42"), false, QString(), Currency::FromInteger(12), QDate(2024, 12, 31)));
  EXPECT_TRUE(Body(Shop().last()).contains("start_date=31-12-2024&daily_amount=12&display_mode=monthly&"));
  EXPECT_EQ(Veld(Shop().last(), "check"), QStringLiteral("signature-ok"));

  LoadCustomerBudgets(QStringLiteral("klant-42"), budgets, keuze, QString());
  // Both saves are in the shop by now, and the load fetches them back as rows that are not new, so
  // a later save of the grid would skip them.
  ASSERT_EQ(budgets.RecordCount(), 2);
  EXPECT_EQ(keuze, kBudgetPerMaand) << "the last save was monthly";
  budgets.First();
  EXPECT_FALSE(budgets.FieldByName("Nieuw").AsBoolean());
  EXPECT_EQ(budgets.FieldByName("Ingangsdatum").AsDate(), QDate(2024, 3, 1));
  EXPECT_EQ(budgets.FieldByName("Einddatum").AsDate(), QDate(3000, 1, 1));
  EXPECT_EQ(budgets.FieldByName("Dagbudget").AsCurrency(), Currency::FromText(u"12.5"));
  EXPECT_TRUE(scope->Dialogs().isEmpty());

  // A user code with a blank, signed over the plain code.
  LoadCustomerBudgets(QStringLiteral("klant 43"), budgets, keuze, QString());
  EXPECT_TRUE(Veld(Shop().last(), "query").startsWith(QStringLiteral("api_id=12345678901234&user=klant%2043&")));
  EXPECT_EQ(Veld(Shop().last(), "check"), QStringLiteral("signature-ok"));
}

TEST_P(ShopApi, BudgetElementsAreReadOneByOne) {
  const QLocale vorige;
  // Under this locale a routine that follows the default one would expect "12,5". The replies
  // always use a point, so the amounts have to be read without regard to the user's settings.
  QLocale::setDefault(QLocale(QLocale::Dutch, QLocale::Netherlands));  // a comma locale
  shop.Antwoord(QStringLiteral("//budget.php"),
                test::Winkel(200,
                             R"({"budgets":[{"start_date":"01-03-2024","end_date":"31-03-2024","daily_budget":12.5},
                    {"start_date":"1-3-2024","daily_budget":"12.50"},
                    {"start_date":"2024-03-01","end_date":"01-01-2025","daily_budget":"abc"},
                    {"start_date":"32-13-2024","end_date":null,"daily_budget":-3.1},
                    "geen object", 17,
                    {"start_date":"5-3-2024","daily_budget":"1e3"},
                    {"start_date":"6-3-2024","daily_budget":2.5e1}],
                    "default_period":"WEEKLY"})",
                             "Warning: budgets\n"));
  TMemTable budgets;
  BudgetDatasetVelden(budgets);
  int keuze = kBudgetPerWeek;
  LoadCustomerBudgets(QStringLiteral("k"), budgets, keuze, QString());
  // Put back right after the load, before the first check that could end the test early, since the
  // default locale holds for the whole process.
  QLocale::setDefault(vorige);
  const QDate vandaag = QDate::currentDate();
  // A bad value costs only its own field, never the row. A start date in another order or out of
  // range becomes today, and a missing or null end date becomes 1 January 3000. The text "abc"
  // gives 0, and so does the text "1e3", although the JSON number 2.5e1 is read as 25. A negative
  // amount is kept.
  struct rRij {
    QDate begin, eind;
    const char16_t* bedrag;
  } const verwacht[] = {
      {QDate(2024, 3, 1), QDate(2024, 3, 31), u"12.5"},
      {QDate(2024, 3, 1), QDate(3000, 1, 1), u"12.5"},
      {vandaag, QDate(2025, 1, 1), u"0"},
      {vandaag, QDate(3000, 1, 1), u"-3.1"},
      {QDate(2024, 3, 5), QDate(3000, 1, 1), u"0"},
      {QDate(2024, 3, 6), QDate(3000, 1, 1), u"25"},
  };
  // The reply has eight elements, of which a text and a bare number are dropped.
  ASSERT_EQ(budgets.RecordCount(), 6) << "the elements that are no objects are left out";
  budgets.First();
  for (const rRij& r : verwacht) {
    EXPECT_EQ(budgets.FieldByName("Ingangsdatum").AsDate(), r.begin);
    EXPECT_EQ(budgets.FieldByName("Einddatum").AsDate(), r.eind);
    EXPECT_EQ(budgets.FieldByName("Dagbudget").AsCurrency(), Currency::FromText(r.bedrag));
    EXPECT_FALSE(budgets.FieldByName("Nieuw").AsBoolean());
    budgets.Next();
  }
  // The comparison looks at capitals too: "WEEKLY" is not recognised and gives the monthly choice,
  // although the variable held the weekly one before the call.
  EXPECT_EQ(keuze, kBudgetPerMaand) << "only \"weekly\" is per week";

  struct rAntwoord {
    int status;
    QByteArray body;
    int rijen;
    int keuze;
  } const antwoorden[] = {
      {200, "geen json", 0, kBudgetPerMaand},
      {200, R"({"default_period":"weekly"})", 0, kBudgetPerWeek},
      {200, R"({"budgets":{"start_date":"1-1-2024"},"default_period":"weekly"})", 0, kBudgetPerWeek},
      {200, R"({"budgets":[],"default_period":""})", 0, kBudgetPerMaand},
      {200, R"({"budgets":[]})", 0, kBudgetPerMaand},
      {500, R"({"budgets":[{"start_date":"1-1-2024"}],"default_period":"monthly"})", 0, -5},
  };
  for (const rAntwoord& a : antwoorden) {
    SCOPED_TRACE(a.body.toStdString());
    shop.Antwoord(QStringLiteral("//budget.php"), test::Winkel(a.status, a.body));
    int k = -5;
    // The rows of the previous load are cleared in every case, even when the shop answers 500. The
    // period is left alone only then, which is why it starts at -5: with status 200 it is set to
    // monthly or weekly, even when the body is no JSON.
    LoadCustomerBudgets(QStringLiteral("k"), budgets, k, QString());
    EXPECT_EQ(budgets.RecordCount(), a.rijen);
    EXPECT_EQ(k, a.keuze);
  }

  // 10,000 elements.
  QByteArray veel = R"({"default_period":"weekly","budgets":[)";
  // The day runs from 1 to 28 so that it exists in every month, and the row number is the whole
  // part of the amount. The last row, 9999, thus has to come back as 9999.25, which shows that the
  // order is kept.
  for (int i = 0; i < 10000; ++i)
    veel += (i ? "," : "") +
            QStringLiteral(R"({"start_date":"%1-1-2024","daily_budget":"%2.25"})").arg(i % 28 + 1).arg(i).toUtf8();
  veel += "]}";
  shop.Antwoord(QStringLiteral("//budget.php"), test::Winkel(200, veel));
  LoadCustomerBudgets(QStringLiteral("k"), budgets, keuze, QString());
  EXPECT_EQ(budgets.RecordCount(), 10000);
  budgets.Last();
  EXPECT_EQ(budgets.FieldByName("Dagbudget").AsCurrency(), Currency::FromText(u"9999.25"));
  EXPECT_TRUE(scope->Dialogs().isEmpty());
}

TEST_P(ShopApi, ASaveTheShopRefusesWarnsAndOneWhoseConnectionDropsRaises) {
  shop.Antwoord(QStringLiteral("//budget.php"), test::Winkel(500, "{}"));
  scope->Answer({});
  // An answer that is a refusal gives false and one warning with the status in it. A connection
  // without an answer raises an error, as the second half of this test shows, so false means that
  // the shop did reply.
  EXPECT_FALSE(SaveCustomerBudget(QStringLiteral("k"), true, QString(), Currency::FromInteger(1), QDate(2024, 1, 1)));
  ASSERT_EQ(scope->Dialogs().size(), 1);
  EXPECT_EQ(scope->Dialogs()[0].instruction + scope->Dialogs()[0].content, QStringLiteral("Budget API nr. 500"));
  shop.Geen(QStringLiteral("//budget.php"));

  // The dialog's rows: three new ones; the connection drops after the first
  // save was accepted. One accepted, two still new.
  TMemTable budgets;
  BudgetDatasetVelden(budgets);
  budgets.Open();
  for (int i = 1; i <= 3; ++i) {
    budgets.Append();
    budgets.FieldByName("Nieuw").SetAsBoolean(true);
    budgets.FieldByName("Ingangsdatum").SetAsDate(QDate(2024, i, 1));
    budgets.FieldByName("Dagbudget").SetAsCurrency(Currency::FromInteger(i));
    budgets.Post();
  }
  // The list lives as long as the handler, so it counts requests across calls. The first goes on
  // to the shop and is accepted; the second save then meets a dropped reply at both of its tries,
  // as requests two and three.
  shop.Https().Handler(QStringLiteral("POST"), QStringLiteral("//budget.php"), QStringLiteral(R"(
seen = []
def handle(request):
    seen.append(1)
    if len(seen) == 1:
        return None  # to the shop
    return {"status": 200, "body": "eyJzYXZlZCI6IHRydWV9", "close_mid_reply": True}
)"));
  scope->Answer({});
  try {
    for (budgets.First(); !budgets.Eof(); budgets.Next()) {
      if (!budgets.FieldByName("Nieuw").AsBoolean())
        continue;
      // The mark is taken off only after the shop has accepted the row. When the call raises, the
      // loop ends with this row and the later ones still marked, so a next attempt sends just
      // those and not the first one again.
      if (SaveCustomerBudget(QStringLiteral("k"), true, QString(), budgets.FieldByName("Dagbudget").AsCurrency(),
                             budgets.FieldByName("Ingangsdatum").AsDate())) {
        budgets.Edit();
        budgets.FieldByName("Nieuw").SetAsBoolean(false);
        budgets.Post();
      }
    }
    ADD_FAILURE() << "the dropped connection raised nothing";
  } catch (const EShopApiFout&) {
  }
  int nieuw = 0;
  for (budgets.First(); !budgets.Eof(); budgets.Next())
    nieuw += budgets.FieldByName("Nieuw").AsBoolean() ? 1 : 0;
  // Row 1 was accepted, row 2 failed and row 3 was never reached.
  EXPECT_EQ(nieuw, 2);
  EXPECT_EQ(scope->Dialogs().size(), 2) << "the drop is shown once, after the second try";
}

TEST_P(ShopApi, ASubscriptionStatusIsPostedAndTheSubscriptionsAreRequestedAfterAChallenge) {
  PostSubscriptionOrderStatus(QStringLiteral("77"), QStringLiteral("klant-42"), QStringLiteral("A-77-2"),
                              QStringLiteral("Verzonden \"vandaag\""), QDate(2024, 3, 5));
  ASSERT_EQ(Shop().size(), 1);
  const QJsonObject status = Shop()[0];
  EXPECT_EQ(Veld(status, "path"), QStringLiteral("/subscriptions/77"));
  // The signature is the one of the table's row with "subscriptions", "klant-42", "77" and "1".
  // The shipment date goes out without leading zeros, as 5-3-2024, unlike the start date of a
  // budget. The line end after the JSON is sent as part of the body.
  EXPECT_EQ(Body(status),
            QByteArray(R"({"api_user":"12345678901234","signature":"3e82df8a0acf13af4e1da3fd52306fec01b66431",)"
                       R"("user":"klant-42","orders":[{"order_id":"A-77-2","shipment_date":"5-3-2024",)"
                       R"("status":"Verzonden \"vandaag\""}]})"
                       "\r\n"));
  EXPECT_EQ(Header(status, QStringLiteral("Content-Type")), QStringLiteral("application/json"));
  EXPECT_FALSE(test::HasHeader(status, QStringLiteral("Authorization")));
  EXPECT_EQ(Veld(status, "check"), QStringLiteral("signature-ok"));

  // An id with "/" stays one segment; "" and ".." send nothing.
  PostSubscriptionOrderStatus(QStringLiteral("a/b"), QStringLiteral("k"), QStringLiteral("1"), QStringLiteral("s"),
                              QDate(2024, 12, 25));
  // The slash stays encoded in the path, so the shop does not see a deeper address, while its
  // check of the signature still succeeds.
  EXPECT_EQ(Veld(Shop().last(), "path"), QStringLiteral("/subscriptions/a%2Fb"));
  EXPECT_EQ(Veld(Shop().last(), "check"), QStringLiteral("signature-ok"));
  EXPECT_TRUE(Body(Shop().last()).contains(R"("shipment_date":"25-12-2024")"));
  for (const char* id : {"", ".."}) {
    scope->Answer({});
    PostSubscriptionOrderStatus(QString::fromLatin1(id), QStringLiteral("k"), QStringLiteral("1"), QStringLiteral("s"),
                                QDate(2024, 1, 1));
  }
  EXPECT_EQ(Shop().size(), 2);
  // One message for each of the two ids that cannot be a path segment. Nothing is raised, so a
  // caller gets no other sign that the status was not sent.
  ASSERT_EQ(scope->Dialogs().size(), 2);
  EXPECT_TRUE(scope->Shown(31602));

  shop.ClearRequests();
  RequestSubscriptions();
  const auto r = Shop();
  // One call makes two requests. The first carries only the id and the signature in its body and
  // is challenged; the second repeats the same body with the Basic header added.
  ASSERT_EQ(r.size(), 2);
  EXPECT_EQ(Veld(r[0], "check"), QStringLiteral("challenged"));
  EXPECT_FALSE(test::HasHeader(r[0], QStringLiteral("Authorization"))) << "the id and secret only on the challenge";
  EXPECT_EQ(Veld(r[1], "check"), QStringLiteral("signature-ok"));
  EXPECT_EQ(Header(r[1], QStringLiteral("Authorization")), QStringLiteral("Basic ") + kApiToken);
  for (const QJsonObject& q : r) {
    EXPECT_EQ(Veld(q, "method"), QStringLiteral("POST"));
    EXPECT_EQ(Veld(q, "path"), QStringLiteral("/api"));
    EXPECT_EQ(Body(q), QByteArray(R"({"api":"subscriptions","api_id":"12345678901234",)"
                                  R"("signature":"c13895bc06841a88e2e30ff8709cfee2daf7ec58"})"
                                  "\r\n"));
    EXPECT_EQ(Header(q, QStringLiteral("Content-Type")), QStringLiteral("application/json"));
    EXPECT_EQ(Header(q, QStringLiteral("Accept")), QStringLiteral("application/json"));
    EXPECT_EQ(Header(q, QStringLiteral("User-Agent")), QString::fromUtf8(ShopApiUserAgent()));
  }
}

TEST_P(ShopApi, TheRestCallsCarryTheirPathsHeadersAndBodies) {
  struct rSoort {
    int kind;
    QString body;
    const char* pad;
  } const soorten[] = {
      {kShopApiParcel, R"({"shipmethod":"sendcloud","order_id":"V123","recipient":{"name":"Jan"}})", "/api/v2/parcel"},
      {kShopApiReviewInvite, R"({"firstName":"Zo\u00eb","email":"z@v.nl","delay":3})", "/api/v2/review/invite"},
      {kShopApiPaymentRequest, R"({"amount": 1, "description": "x", "order_id": "0000000000001"})",
       "/api/v2/payment_request"},
      {kShopApiStock, R"([{"article_id":"1","stock":5},{"article_id":"2","stock":0}])", "/api/v2/stock"},
  };
  for (const rSoort& s : soorten) {
    SCOPED_TRACE(s.pad);
    shop.ClearRequests();
    int status = 0;
    QString reply;
    // The account code is passed on purpose although these four kinds have no place for it: it
    // must not turn up in the path, the body or the headers.
    PostShopApiV2(s.kind, s.body, QStringLiteral("genegeerd"), false, QString(), status, reply);
    EXPECT_EQ(status, 200);
    const auto r = Shop();
    // A single request is enough because these kinds send the Basic header at once and do not wait
    // for a challenge.
    ASSERT_EQ(r.size(), 1);
    EXPECT_EQ(Veld(r[0], "path"), QString::fromLatin1(s.pad));
    EXPECT_EQ(Veld(r[0], "method"), QStringLiteral("POST"));
    EXPECT_EQ(Veld(r[0], "check"), QStringLiteral("credentials-ok"));
    // The body is sent as UTF-8 with a line end added, so the length on the wire is two bytes more
    // than the caller's text.
    EXPECT_EQ(Body(r[0]), (s.body + QStringLiteral("\r\n")).toUtf8());
    EXPECT_EQ(Header(r[0], QStringLiteral("Authorization")), QStringLiteral("Basic ") + kApiToken);
    EXPECT_EQ(Header(r[0], QStringLiteral("Content-Type")), QStringLiteral("application/json"));
    EXPECT_EQ(Header(r[0], QStringLiteral("Accept")), QStringLiteral("application/json"));
    EXPECT_EQ(Header(r[0], QStringLiteral("User-Agent")), QString::fromUtf8(ShopApiUserAgent()));
  }

  // Kind 5: no header until the shop challenges.
  shop.ClearRequests();
  int status = 0;
  QString reply;
  // Here it is the other way round: the account code goes into the path and the body text is
  // ignored, so both requests below have an empty body.
  PostShopApiV2(kShopApiUserConvert, QStringLiteral("genegeerd"), QStringLiteral("klant 42/x"), false, QString(),
                status, reply);
  EXPECT_EQ(status, 200);
  EXPECT_EQ(QJsonDocument::fromJson(reply.toUtf8()).object().value("user").toObject().value("id").toString(),
            QStringLiteral("uuid-klant 42/x"));
  auto r = Shop();
  ASSERT_EQ(r.size(), 2);
  EXPECT_EQ(Veld(r[0], "check"), QStringLiteral("challenged"));
  EXPECT_FALSE(test::HasHeader(r[0], QStringLiteral("Authorization")));
  EXPECT_EQ(Veld(r[1], "check"), QStringLiteral("credentials-ok"));
  for (const QJsonObject& q : r) {
    EXPECT_EQ(Veld(q, "path"), QStringLiteral("/api/v2/user/klant%2042%2Fx/convert"));
    EXPECT_TRUE(Body(q).isEmpty());
    EXPECT_EQ(Header(q, QStringLiteral("Content-Type")), QStringLiteral("application/json"));
  }
  // Account codes that are no segment send nothing; others go encoded.
  for (const char* code : {"", ".", ".."}) {
    scope->Answer({});
    // Set to 0 again each time, so that the -1 has to come from this call and not from the one
    // before.
    status = 0;
    PostShopApiV2(kShopApiUserConvert, QString(), QString::fromLatin1(code), false, QString(), status, reply);
    EXPECT_EQ(status, -1);
  }
  EXPECT_EQ(scope->Dialogs().size(), 3);
  EXPECT_TRUE(scope->Shown(31602));
  for (const QString& code : {QStringLiteral("\u00e9"), QString(200, QLatin1Char('c'))}) {
    PostShopApiV2(kShopApiUserConvert, QString(), code, false, QString(), status, reply);
    EXPECT_EQ(status, 200);
    EXPECT_EQ(Veld(Shop().last(), "path"), QStringLiteral("/api/v2/user/%1/convert").arg(ShopApiPadSegment(code)));
  }
  // Kinds outside the table.
  shop.ClearRequests();
  // Not only the numbers outside the range are refused: 1 lies between kinds that do exist and is
  // no kind for this call either. These calls show no message and raise nothing, so -1 and the
  // emptied reply are all the caller gets.
  for (int kind : {1, 9, -1, 6}) {
    status = 0;
    reply = QStringLiteral("old");
    PostShopApiV2(kind, QStringLiteral("{}"), QString(), false, QString(), status, reply);
    EXPECT_EQ(status, -1) << kind;
    EXPECT_TRUE(reply.isEmpty());
  }
  EXPECT_TRUE(Shop().isEmpty());
  EXPECT_TRUE(Https().isEmpty()) << "nothing reached the https service either";

  // Parcels.
  shop.ClearRequests();
  // The first argument picks the path: true gives /parcels/ and false gives /parcel/, and in both
  // the code is one encoded segment.
  GetShopApiParcel(true, QStringLiteral("V123"), false, QString(), status, reply);
  EXPECT_EQ(status, 200);
  GetShopApiParcel(false, QStringLiteral("V 1"), false, QString(), status, reply);
  EXPECT_EQ(QJsonDocument::fromJson(reply.toUtf8()).object().value("code").toString(), QStringLiteral("V 1"));
  r = Shop();
  ASSERT_EQ(r.size(), 2);
  EXPECT_EQ(Veld(r[0], "path"), QStringLiteral("/api/v2/parcels/V123"));
  EXPECT_EQ(Veld(r[1], "path"), QStringLiteral("/api/v2/parcel/V%201"));
  for (const QJsonObject& q : r) {
    EXPECT_EQ(Veld(q, "method"), QStringLiteral("GET"));
    EXPECT_EQ(Header(q, QStringLiteral("Authorization")), QStringLiteral("Basic ") + kApiToken);
    EXPECT_EQ(Header(q, QStringLiteral("Accept")), QStringLiteral("application/json"));
    EXPECT_EQ(Veld(q, "check"), QStringLiteral("credentials-ok"));
  }
  // Status codes are the caller's to judge.
  shop.Antwoord(QStringLiteral("/api/v2/review/invite"), test::Winkel(429, R"({"error":[{"message":"te vaak"}]})"));
  // The reply of a refused request comes back whole, with its status, so that the caller can read
  // the reason from it. The count of dialogs below is still that of the three account codes above.
  PostShopApiV2(kShopApiReviewInvite, QStringLiteral("{}"), QString(), false, QString(), status, reply);
  EXPECT_EQ(status, 429);
  EXPECT_EQ(reply, QStringLiteral(R"({"error":[{"message":"te vaak"}]})"));
  EXPECT_EQ(scope->Dialogs().size(), 3) << "a status is no failure of the road";
}

TEST_P(ShopApi, ThePaymentLinkOfAnInvoiceComesBack) {
  // The link comes out of the shop's JSON reply. The order number in it is the reference filled up
  // to 13 characters, so it shows that the shop read the body as it was meant.
  EXPECT_EQ(BetaalverzoekLinkOphalen(QString(), QStringLiteral("Factuur \"12\""), QStringLiteral("12345"),
                                     Currency::FromText(u"12.5")),
            QStringLiteral("https://betalen.voorbeeld.nl/pay/0000000012345?amount=12.5"));
  ASSERT_EQ(Shop().size(), 1);
  EXPECT_EQ(Veld(Shop()[0], "path"), QStringLiteral("/api/v2/payment_request"));
  EXPECT_EQ(Body(Shop()[0]),
            QByteArray(R"({"amount": 12.5, "description": "Factuur \"12\"", "order_id": "0000000012345"})"
                       "\r\n"));
  EXPECT_EQ(Veld(Shop()[0], "check"), QStringLiteral("credentials-ok"));
  for (const QByteArray& antwoord :
       {QByteArray(R"({"geen_link":"x"})"), QByteArray("<html>kapot</html>"), QByteArray(R"({"link":null})")}) {
    shop.Antwoord(QStringLiteral("/api/v2/payment_request"), test::Winkel(200, antwoord));
    // A reply without a usable link gives an empty text and raises nothing, whether the field is
    // missing, is null or the body is no JSON at all. Only a shop that does not answer raises, as
    // below, so callers have both cases to deal with.
    EXPECT_EQ(BetaalverzoekLinkOphalen(QString(), QStringLiteral("x"), QStringLiteral("1"), Currency::FromInteger(1)),
              QString())
        << antwoord.toStdString();
  }
  // No answer: the error is passed on.
  BasisNaar(QStringLiteral("127.0.0.1:%1").arg(test::RefusingPort()));
  scope->Answer({});
  EXPECT_THROW(BetaalverzoekLinkOphalen(QString(), QStringLiteral("x"), QStringLiteral("1"), Currency::FromInteger(1)),
               EShopApiFout);
}

TEST_P(ShopApi, APlainHttpShopGetsTheCredentialsAndTheUserAWarningOnceADay) {
  // Closed first, so that the count below holds only what these three calls add.
  MemData_Alerts().Close();
  int status = 0;
  QString reply;
  for (int i = 0; i < 3; ++i) {
    // The "1" names the multishop, whose profile in the fixture has SSL off and the shop's http
    // port as its address.
    PostShopApiV2(kShopApiStock, QStringLiteral("[]"), QString(), false, QStringLiteral("1"), status, reply);
    EXPECT_EQ(status, 200);
  }
  ASSERT_EQ(Shop().size(), 3);
  EXPECT_TRUE(Https().isEmpty()) << "the multishop is reached over plain http";
  EXPECT_EQ(Veld(Shop()[0], "check"), QStringLiteral("credentials-ok"));
  ASSERT_TRUE(MemData_Alerts().Active());
  EXPECT_EQ(MemData_Alerts().RecordCount(), 1) << "once a day";
  MemData_Alerts().First();
  const QString tekst = MemData_Alerts().FieldByName(QStringLiteral("body")).AsString();
  EXPECT_TRUE(tekst.contains(QStringLiteral("http://127.0.0.1:%1/").arg(shop.PhpPort()))) << tekst.toStdString();
  EXPECT_FALSE(tekst.contains(kApiSecret));

  // The preview stays on this machine: no warning.
  MemData_Alerts().Close();
  // The stored restriction for 31600 is emptied as well. Otherwise a warning held back because it
  // was already given today would look just like no warning at all, and the two checks below would
  // prove nothing.
  RegistryWaardeOpslaan(QString::fromLatin1(kNotificationRestrictionKey), QStringLiteral("31600"), QString());
  GetShopApiParcel(true, QStringLiteral("V1"), true, QString(), status, reply);
  EXPECT_EQ(status, 200);
  // A table that was never opened has no rows to count, so being closed also passes as no warning.
  EXPECT_TRUE(!MemData_Alerts().Active() || MemData_Alerts().RecordCount() == 0);
  // The https shop: none either.
  PostShopApiV2(kShopApiStock, QStringLiteral("[]"), QString(), false, QString(), status, reply);
  EXPECT_TRUE(!MemData_Alerts().Active() || MemData_Alerts().RecordCount() == 0);
}

TEST_P(ShopApi, EmptyCredentialsAreDrawnOnceAndUsedByEveryCall) {
  Db().Execute(QStringLiteral("DELETE FROM settings WHERE \"key\" IN (?, ?)"),
               {QStringLiteral("EOrders_API_Common_ID"), QStringLiteral("EOrders_API_Common_Secret")});
  // The rows were deleted with SQL behind the table's back, so it has to read them again before
  // the calls look for the credentials.
  Settings_Table->Refresh();
  // A fake that takes any credentials: the shop cannot know drawn ones.
  shop.Https().Route(QStringLiteral("*"), QStringLiteral("/api/v2/"), {test::Nep(200, "{}")}, true);
  int status = 0;
  QString reply;
  // The first call finds no credentials, draws them and stores them, and the second has to find
  // those. Had each call drawn its own, the two headers below could not both match the one pair
  // that the settings give afterwards.
  PostShopApiV2(kShopApiStock, QStringLiteral("[]"), QString(), false, QString(), status, reply);
  GetShopApiParcel(true, QStringLiteral("V1"), false, QString(), status, reply);
  const QString id = GetEOrders_API_Common_ID();
  const QString secret = GetEOrders_API_Common_Secret();
  EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9]{14}$")).match(id).hasMatch()) << id.toStdString();
  EXPECT_TRUE(QRegularExpression(QStringLiteral("^[a-zA-Z0-9]{19}$")).match(secret).hasMatch());
  const auto r = Https();
  ASSERT_EQ(r.size(), 2);
  for (const QJsonObject& q : r)
    EXPECT_EQ(Header(q, QStringLiteral("Authorization")), QString::fromLatin1(ShopApiBasicHeader(id, secret)));
  // Stored once, the secret protected.
  EXPECT_EQ(Waarde(QStringLiteral("SELECT COUNT(*) FROM settings WHERE \"key\" = ?"),
                   {QStringLiteral("EOrders_API_Common_Secret")})
                .ToInt64(),
            1);
  const QString opgeslagen = Waarde(QStringLiteral("SELECT value FROM settings WHERE \"key\" = ?"),
                                    {QStringLiteral("EOrders_API_Common_Secret")})
                                 .ToText();
  // The getter gives the plain secret while the column holds another text, so a query that reads
  // the column directly cannot be used to sign.
  EXPECT_FALSE(opgeslagen.contains(secret));
  EXPECT_EQ(
      Waarde(QStringLiteral("SELECT value FROM settings WHERE \"key\" = ?"), {QStringLiteral("EOrders_API_Common_ID")})
          .ToText(),
      id);
}

TEST_P(ShopApi, ASettingChangedBetweenTwoCallsCountsAtTheNextCall) {
  int status = 0;
  QString reply;
  // This call comes first so that anything kept from it, such as the address or the credentials,
  // would show in the second call.
  GetShopApiParcel(true, QStringLiteral("V1"), false, QString(), status, reply);
  EXPECT_EQ(status, 200);
  ASSERT_EQ(Https().size(), 1);
  // Another secret, and the base shop moved to the plain-http profile.
  const QString anderGeheim = QStringLiteral("ZyXwVuTsRqPoNmLkJiH");
  SetEOrders_API_Common_Secret(anderGeheim);
  InstellingOpslaan(QStringLiteral("EOrders_Order_SSL"), QStringLiteral("FALSE"));
  // The base shop gets the same profile number as the multishop, so both now share one address
  // record.
  FTPProfielNrVanShopZetten(QString(), FTPProfielNrVanShop(QStringLiteral("1")));
  shop.ClearRequests();
  GetShopApiParcel(true, QStringLiteral("V1"), false, QString(), status, reply);
  EXPECT_EQ(status, 401) << "the shop knows the first secret only";
  EXPECT_TRUE(Https().isEmpty());
  // A refusal of the credentials is a plain answer: its status is handed to the caller and the
  // request is not repeated.
  ASSERT_EQ(Shop().size(), 1);
  EXPECT_EQ(Header(Shop()[0], QStringLiteral("Authorization")),
            QString::fromLatin1(ShopApiBasicHeader(kApiId, anderGeheim)));
}

TEST_P(ShopApi, NoAdministrationOpenSendsNothing) {
  // From here the settings and profiles cannot be read. Each of the three calls then keeps its own
  // way of failing: the parcel call gives -1, the posting call raises, and the signed call leaves
  // its three texts empty. Each also shows one message.
  admin.DataMod().BestandenSluiten(true);
  int status = 0;
  QString reply;
  scope->Answer({});
  GetShopApiParcel(true, QStringLiteral("V1"), false, QString(), status, reply);
  EXPECT_EQ(status, -1);
  scope->Answer({});
  EXPECT_THROW(PostShopApiV2(kShopApiStock, QStringLiteral("[]"), QString(), false, QString(), status, reply),
               EShopApiFout);
  QString response, code, errors;
  scope->Answer({});
  CallShopApi(QStringLiteral("mail"), QStringLiteral("subject"), QStringLiteral("c:n::::"), QString(), QString(), false,
              response, code, errors);
  EXPECT_TRUE(response.isEmpty() && code.isEmpty() && errors.isEmpty());
  EXPECT_TRUE(Shop().isEmpty());
  EXPECT_TRUE(Https().isEmpty());
  EXPECT_EQ(scope->Dialogs().size(), 3);
}

TEST_P(ShopApi, NoSecretReachesAFileAMessageOrAProgressText) {
  QStringList voortgang;
  QTimer kijker;
  // The timer can only fire while a call is waiting and lets the event loop run, which is exactly
  // when the progress window is up. Reading it every 10 ms gathers the texts that a user could
  // have seen.
  QObject::connect(&kijker, &QTimer::timeout, [&] {
    if (TVorderingDialog* v = VorderingDialog(); v && v->isVisible())
      voortgang << v->Label1->text() + QLatin1Char('|') + v->Label2->text() + QLatin1Char('|') + v->windowTitle();
  });
  kijker.start(10);
  // The delay of 0.3 seconds keeps the progress window open long enough for the timer to read it.
  // Returning None lets the request go on to the shop, so its answers stay real.
  shop.Https().Handler(QStringLiteral("POST"), QStringLiteral("/api"), QStringLiteral(R"(
import time
def handle(request):
    time.sleep(0.3)
    return None
)"));
  // Every operation once, and every failure path once.
  QString naam, response, errors, code;
  SetMailCampaignSubject(QStringLiteral("zomer-actie"), naam, response);
  QueueCampaignMail(QStringLiteral("zomer-actie"), QStringLiteral("jan@voorbeeld.nl"), QStringLiteral("1"),
                    QStringLiteral("12,15,301"), QStringLiteral("Zomer actie"), 3, response, errors);
  ProcessCampaignMails(QStringLiteral("zomer-actie"), response, errors);
  TMemTable budgets;
  BudgetDatasetVelden(budgets);
  int keuze = 0;
  SaveCustomerBudget(QStringLiteral("klant-42"), true, QString(), Currency::FromText(u"12.5"), QDate(2024, 3, 1));
  LoadCustomerBudgets(QStringLiteral("klant-42"), budgets, keuze, QString());
  PostSubscriptionOrderStatus(QStringLiteral("77"), QStringLiteral("klant-42"), QStringLiteral("1"),
                              QStringLiteral("s"), QDate(2024, 3, 5));
  RequestSubscriptions();
  int status = 0;
  QString reply;
  for (int kind : {0, 2, 3, 4})
    PostShopApiV2(kind, QStringLiteral("{}"), QString(), false, QString(), status, reply);
  PostShopApiV2(kShopApiUserConvert, QString(), QStringLiteral("k"), false, QString(), status, reply);
  PostShopApiV2(kShopApiStock, QStringLiteral("[]"), QString(), false, QStringLiteral("1"), status, reply);
  GetShopApiParcel(true, QStringLiteral("V1"), false, QString(), status, reply);
  BetaalverzoekLinkOphalen(QString(), QStringLiteral("x"), QStringLiteral("1"), Currency::FromInteger(1));
  BasisNaar(QStringLiteral("127.0.0.1:%1").arg(test::RefusingPort()));
  // One answer for each of the five calls below that find nobody listening: the subject, the
  // parcel, the stock, the subscriptions and the budget.
  for (int i = 0; i < 5; ++i)
    scope->Answer({});
  SetMailCampaignSubject(QStringLiteral("zomer-actie"), naam, response);
  GetShopApiParcel(true, QStringLiteral("V1"), false, QString(), status, reply);
  EXPECT_THROW(PostShopApiV2(kShopApiStock, QStringLiteral("[]"), QString(), false, QString(), status, reply),
               EShopApiFout);
  EXPECT_THROW(RequestSubscriptions(), EShopApiFout);
  try {
    SaveCustomerBudget(QStringLiteral("klant-42"), true, QString(), Currency::FromInteger(1), QDate(2024, 3, 1));
  } catch (const EShopApiFout& e) {
    EXPECT_FALSE(QString::fromUtf8(e.what()).contains(kApiSecret));
  }
  kijker.stop();
  EXPECT_EQ(scope->Dialogs().size(), 5);
  EXPECT_FALSE(voortgang.isEmpty()) << "the progress window was looked at";

  // Starts with the two fixed secrets and then adds what was really sent: the signatures found in
  // queries and JSON bodies, and each whole query, which would give away its signature too.
  QStringList geheimen{kApiSecret, kApiToken};
  for (const QJsonObject& q : Https()) {
    const QString query = Veld(q, "query");
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("signature=([0-9a-f]{40})")).match(query);
    if (m.hasMatch())
      geheimen << m.captured(1);
    const QRegularExpressionMatch b =
        QRegularExpression(QStringLiteral("\"signature\":\"([0-9a-f]{40})\"")).match(QString::fromUtf8(Body(q)));
    if (b.hasMatch())
      geheimen << b.captured(1);
    if (!query.isEmpty())
      geheimen << query;
  }
  geheimen.removeDuplicates();
  // Guards against a search that passes because it looks for too little. The secret and the token,
  // a signature and a query for each of the three campaign calls and the budget load, and the
  // signatures of the two subscription calls make 12.
  EXPECT_GE(geheimen.size(), 10) << "the sweep knows the signatures it looks for";
  QStringList teksten;
  for (const rMessageDialogRequest& d : scope->Dialogs())
    teksten << d.title + d.instruction + d.content + d.footer;
  teksten << voortgang;
  MemData_Alerts().First();
  // Being active is tested before the end is asked for, so the loop is skipped when the table is
  // closed.
  for (; MemData_Alerts().Active() && !MemData_Alerts().Eof(); MemData_Alerts().Next())
    teksten << MemData_Alerts().FieldByName(QStringLiteral("title")).AsString() +
                   MemData_Alerts().FieldByName(QStringLiteral("body")).AsString();
  for (const QString& tekst : teksten) {
    for (const QString& g : geheimen)
      EXPECT_FALSE(tekst.contains(g)) << tekst.toStdString();
    EXPECT_FALSE(tekst.contains(kApiId)) << tekst.toStdString();
  }
  // Every file of the administration folder; the id also, except in the
  // database, whose setting keeps it (the secret only protected).
  int bestanden = 0;
  // Hidden files and subfolders are included, so that logs, caches and temporary files are
  // searched as well.
  QDirIterator it(admin.Folder(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString pad = it.next();
    QFile f(pad);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << pad.toStdString();
    const QByteArray inhoud = f.readAll();
    ++bestanden;
    for (const QString& g : geheimen) {
      EXPECT_FALSE(inhoud.contains(g.toUtf8())) << pad.toStdString() << " holds " << g.toStdString();
      // The second look, for the base64 form, finds a secret that was merely encoded before it was
      // written.
      EXPECT_FALSE(inhoud.contains(g.toUtf8().toBase64())) << pad.toStdString();
    }
    // Looks for the extension anywhere in the path, so that files the database keeps beside it,
    // with a suffix after ".sqlite", count as the database too.
    const bool database = pad.contains(QLatin1String(".sqlite"));
    if (!database) {
      EXPECT_FALSE(inhoud.contains(kApiId.toUtf8())) << pad.toStdString();
    }
  }
  // An empty folder would pass every check above without a single file having been read.
  EXPECT_GT(bestanden, 0);
}

TEST_P(ShopApi, AShopThatEndsItselfMidRequestDropsTheConnection) {
  test::rWinkelAntwoord dood;
  dood.doden = true;
  shop.Antwoord(QStringLiteral("/api/v2/stock"), dood);
  int status = 0;
  QString reply;
  scope->Answer({});
  // For the caller this is the same as any other request without an answer: one message and then
  // the exception.
  EXPECT_THROW(PostShopApiV2(kShopApiStock, QStringLiteral("[]"), QString(), false, QString(), status, reply),
               EShopApiFout);
  EXPECT_EQ(scope->Dialogs().size(), 1);
  ASSERT_EQ(Shop().size(), 1) << "the shop received it, then ended";
  // The record shows that the reply set above was used, and not the shop's own check of the
  // credentials.
  EXPECT_EQ(Veld(Shop()[0], "check"), QStringLiteral("canned"));
}

TEST_P(ShopApi, AShopWithoutAnAddressIsNotCalled) {
  BasisNaar(QString());
  int status = 0;
  QString reply;
  scope->Answer({});
  // Three kinds of calls meet the same empty address, and each fails in its own way: status -1, an
  // exception, and a period that stays at 3. What they share is the message, which the loop below
  // looks for in each dialog.
  GetShopApiParcel(true, QStringLiteral("V1"), false, QString(), status, reply);
  EXPECT_EQ(status, -1);
  scope->Answer({});
  EXPECT_THROW(BetaalverzoekLinkOphalen(QString(), QStringLiteral("x"), QStringLiteral("1"), Currency::FromInteger(1)),
               EShopApiFout);
  TMemTable budgets;
  BudgetDatasetVelden(budgets);
  int keuze = 3;
  scope->Answer({});
  LoadCustomerBudgets(QStringLiteral("k"), budgets, keuze, QString());
  EXPECT_EQ(keuze, 3);
  ASSERT_EQ(scope->Dialogs().size(), 3);
  for (const rMessageDialogRequest& d : scope->Dialogs())
    EXPECT_TRUE((d.instruction + d.content).contains(GeefBericht(QStringLiteral("31605"))))
        << (d.instruction + d.content).toStdString();
  EXPECT_TRUE(Https().isEmpty());
  EXPECT_TRUE(Shop().isEmpty());
}

TEST_P(ShopApi, TheRaisedErrorIsNotShownASecondTimeByTheApplication) {
  BasisNaar(QStringLiteral("127.0.0.1:%1").arg(test::RefusingPort()));
  scope->Answer({});
  std::exception_ptr fout;
  try {
    int status = 0;
    QString reply;
    PostShopApiV2(kShopApiPaymentRequest, QStringLiteral("{}"), QString(), false, QString(), status, reply);
  } catch (...) {
    // Keeps the exception itself and not just its text, because the application's handler below
    // has to recognise its type to know that the user has already seen it.
    fout = std::current_exception();
  }
  ASSERT_TRUE(fout);
  EXPECT_EQ(scope->Dialogs().size(), 1) << "shown where it happened";
  // No answer is put ready for this call, as it should open no dialog.
  ApplicationException(fout);
  EXPECT_EQ(scope->Dialogs().size(), 1) << "and not again";
}

// The shared progress window of 31055 while the subscriptions are prepared:
// looked at (and its picture kept) while the call waits for the shop.
TEST_P(ShopApi, TheProgressWindowWhileTheSubscriptionsArePrepared) {
  shop.Https().Handler(QStringLiteral("POST"), QStringLiteral("/api"), QStringLiteral(R"(
import time
def handle(request):
    time.sleep(1.5)
    return None
)"));
  QString tekst;
  bool zichtbaar = false;
  bool opgeslagen = false;
  // The handler holds each request for 1.5 seconds, so a look after 900 ms falls within the first
  // one. The timer fires inside RequestSubscriptions, which works only because that call keeps the
  // event loop running while it waits.
  QTimer::singleShot(900, [&] {
    TVorderingDialog* v = VorderingDialog();
    zichtbaar = v && v->isVisible();
    if (!zichtbaar)
      return;
    tekst = v->Label1->text();
    const QString platform = QGuiApplication::platformName();
    QDir().mkpath(test::AfdrukMap());
    // On xcb the whole screen is taken, which includes the frame that the window manager draws. On
    // other platforms, or without a screen, the window paints itself into the picture, without a
    // frame.
    const QPixmap beeld = platform == QLatin1String("xcb") && v->screen() ? v->screen()->grabWindow(0) : v->grab();
    opgeslagen =
        beeld.save(test::AfdrukMap() + QLatin1Char('/') + platform + QStringLiteral("-abonnementen-voorbereiden.png"));
  });
  RequestSubscriptions();
  EXPECT_TRUE(zichtbaar) << "the window shows while the call waits";
  EXPECT_EQ(tekst, GeefBericht(QStringLiteral("31055")));
  EXPECT_TRUE(opgeslagen);
  // Both are accepted as closed, whether the window is gone or only hidden.
  EXPECT_TRUE(VorderingDialog() == nullptr || !VorderingDialog()->isVisible()) << "closed when the call ends";
  ASSERT_EQ(Shop().size(), 2);
  EXPECT_EQ(Veld(Shop()[1], "check"), QStringLiteral("signature-ok"));
}

// With one engine in the list, each test above runs once. The test below relies on that: a second
// engine would make its filter match two tests, and its check for "1 test" would then fail.
INSTANTIATE_TEST_SUITE_P(Engines, ShopApi, ::testing::Values(deSQLite), test::EngineName);

TEST(ShopApiOpX, TheProgressWindowOnARealXServerWithAWindowManager) {
  QString uitvoer;
  EXPECT_EQ(
      test::RunTestsOnXServer(QStringLiteral("*ShopApi.TheProgressWindowWhileTheSubscriptionsArePrepared*"), uitvoer),
      0)
      << uitvoer.right(6000).toStdString();
  // The exit code alone is not enough, because a run whose filter matches nothing also ends with
  // 0. The line with one passed test shows that the test was really found and run.
  EXPECT_TRUE(uitvoer.contains(QStringLiteral("[  PASSED  ] 1 test"))) << uitvoer.right(3000).toStdString();
  // The name starts with the platform that the inner run reported, so this file can only come from
  // a run on xcb.
  EXPECT_TRUE(QFileInfo::exists(test::AfdrukMap() + QStringLiteral("/xcb-abonnementen-voorbereiden.png")));
}

}  // namespace
}  // namespace brevanto
