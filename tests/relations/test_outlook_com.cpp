// The plain routines of the Graph client: JSON values and error messages,
// URL-encoding, time stamps in a zone with daylight saving, hexadecimal and
// base64 forms of streams, and the proxy settings put on the HTTP client.
#include "data/settings/U_Instellingen.h"
#include "foundation/U_LogFiles.h"
#include "platform/net/U_HttpClient.h"
#include "relations/U_OutlookCom.h"
#include "support/U_TestHttpServers.h"
#include "support/U_TestProxy.h"
#include "support/core/U_TestAdministratie.h"

#include <QBuffer>
#include <QFile>

#include <gtest/gtest.h>

namespace brevanto {
namespace {

// It returns a value, so the ASSERT macros, which need a void function, cannot be used. A text
// that does not parse is recorded as a failure and the test goes on.
TJSONValue Json(const QString& tekst) {
  TJSONValue v;
  EXPECT_TRUE(TJSONValue::Parse(tekst, v)) << tekst.toStdString();
  return v;
}

TEST(OutlookCom, JsonValuesAsTextAndMembersByExactName) {
  const TJSONValue object = Json(QStringLiteral(
      R"({"s":"tekst \u00e9","n":12.50,"t":true,"f":false,"z":null,"o":{"a":[1,2]},"l":[1,"x"],"S":"hoofd"})"));
  struct rGeval {
    QString naam;
    QString verwacht;
  } gevallen[] = {
      {QStringLiteral("s"), QStringLiteral("tekst é")},
      {QStringLiteral("n"), QStringLiteral("12.50")},
      {QStringLiteral("t"), QStringLiteral("true")},
      {QStringLiteral("f"), QStringLiteral("false")},
      {QStringLiteral("z"), QString()},
      {QStringLiteral("o"), QStringLiteral(R"({"a":[1,2]})")},
      {QStringLiteral("l"), QStringLiteral(R"([1,"x"])")},
      {QStringLiteral("S"), QStringLiteral("hoofd")},
  };
  for (const rGeval& g : gevallen) {
    // A null pointer means no such member. Member "z" holds a JSON null and must still be found;
    // only its text is empty.
    const TJSONValue* lid = JsonLidZoeken(&object, g.naam);
    ASSERT_NE(lid, nullptr) << g.naam.toStdString();
    EXPECT_EQ(JsonWaardeAlsTekst(lid), g.verwacht) << g.naam.toStdString();
  }
  // Names compare exactly; a missing member, no object or nothing at all give
  // nothing.
  EXPECT_EQ(JsonWaardeAlsTekst(JsonLidZoeken(&object, QStringLiteral("s"))), QStringLiteral("tekst é"));
  EXPECT_EQ(JsonLidZoeken(&object, QStringLiteral("N")), nullptr);
  EXPECT_EQ(JsonLidZoeken(&object, QStringLiteral("x")), nullptr);
  const TJSONValue lijst = Json(QStringLiteral(R"([{"s":1}])"));
  EXPECT_EQ(JsonLidZoeken(&lijst, QStringLiteral("s")), nullptr);
  // Both routines take a null pointer, which lets lookup and conversion be nested with no check
  // between them.
  EXPECT_EQ(JsonLidZoeken(nullptr, QStringLiteral("s")), nullptr);
  EXPECT_EQ(JsonWaardeAlsTekst(nullptr), QString());
  // The first of two members of one name.
  const TJSONValue dubbel = Json(QStringLiteral(R"({"a":"eerste","a":"tweede"})"));
  EXPECT_EQ(JsonWaardeAlsTekst(JsonLidZoeken(&dubbel, QStringLiteral("a"))), QStringLiteral("eerste"));
}

TEST(OutlookCom, TheErrorMessageIsTheFirstMessageMemberDepthFirst) {
  struct rGeval {
    QByteArray antwoord;
    QString verwacht;
  } gevallen[] = {
      {R"({"error":{"code":"ErrorItemNotFound","message":"The specified object was not found."}})",
       QStringLiteral("The specified object was not found.")},
      // Depth first through the members in their order: the nested message
      // of the first member wins over a later top-level one.
      {R"({"error":{"inner":{"message":"diep"}},"message":"later"})", QStringLiteral("diep")},
      {R"({"a":{"b":1},"message":"boven"})", QStringLiteral("boven")},
      // A message member ends the search, also when it is empty.
      {R"({"message":null,"x":{"message":"niet"}})", QString()},
      // UTF-8 of the reply.
      {"{\"error\":{\"message\":\"Z\xc3\xbcrich \xe2\x82\xac\"}}", QStringLiteral("Zürich €")},
      // Arrays are not searched; no message, no JSON, no object: nothing.
      {R"({"error":[{"message":"in lijst"}]})", QString()},
      {R"({"error":{"code":"X"}})", QString()},
      {"<html>Bad Gateway</html>", QString()},
      {R"(["message"])", QString()},
      {"", QString()},
  };
  // In the row with "boven" the search enters "a", finds no message and has to come back to the
  // outer object. An unreadable reply gives an empty text, not an exception.
  for (const rGeval& g : gevallen)
    EXPECT_EQ(GraphFoutmelding(g.antwoord), g.verwacht) << g.antwoord.toStdString();
}

// Stricter than URLs need: "-", ".", "_" and "~" are escaped too. The routine works on bytes, so
// é, two bytes in UTF-8, becomes two escapes.
TEST(OutlookCom, UrlEncodingKeepsOnlyAsciiLettersAndDigits) {
  struct rGeval {
    QString tekst;
    QByteArray verwacht;
  } gevallen[] = {
      {QStringLiteral("a b-c"), "a%20b%2Dc"},
      {QStringLiteral("AZaz09"), "AZaz09"},
      {QStringLiteral("._~+/=&?"), "%2E%5F%7E%2B%2F%3D%26%3F"},
      // Text goes in as UTF-8.
      {QStringLiteral("é€"), "%C3%A9%E2%82%AC"},
      {QString(), ""},
  };
  for (const rGeval& g : gevallen)
    EXPECT_EQ(URLCoderen(g.tekst.toUtf8()), g.verwacht) << g.tekst.toStdString();
  // The length is given because a C string would end at the leading zero byte. Byte FF checks that
  // a negative char does not spoil the digits.
  EXPECT_EQ(URLCoderen(QByteArray("\x00\xff", 2)), "%00%FF");
}

TEST(OutlookCom, HexOfTheWholeStreamKeepsItsPosition) {
  QByteArray bytes("\x00\xab\xff", 3);
  QBuffer buffer(&bytes);
  ASSERT_TRUE(buffer.open(QIODevice::ReadOnly));
  // Reading from position 2 would give only "FF". The routine has to read from the start and then
  // restore the caller's position.
  ASSERT_TRUE(buffer.seek(2));
  EXPECT_EQ(StreamNaarHex(buffer), QStringLiteral("00ABFF"));
  EXPECT_EQ(buffer.pos(), 2);

  QByteArray leeg;
  QBuffer niets(&leeg);
  ASSERT_TRUE(niets.open(QIODevice::ReadOnly));
  EXPECT_EQ(StreamNaarHex(niets), QString());

  // Longer than one piece read.
  QByteArray groot(200000, '\x5a');
  QBuffer veel(&groot);
  ASSERT_TRUE(veel.open(QIODevice::ReadOnly));
  const QString hex = StreamNaarHex(veel);
  // Two digits for each byte. A piece dropped or read twice at a boundary shows in this count.
  EXPECT_EQ(hex.size(), 400000);
  EXPECT_EQ(hex, QString(QStringLiteral("5A")).repeated(200000));
  EXPECT_EQ(veel.pos(), 0);
}

// Unlike StreamNaarHex this routine starts at the current position, so a caller who wants the
// whole stream has to rewind first.
TEST(OutlookCom, Base64OfAStreamFromItsPositionWithPadding) {
  // FB FF splits into the six-bit values 62, 63 and 60, which gives "+/8=": the standard alphabet,
  // not the URL-safe one. Lengths 0 to 3 cover each form of padding.
  struct rGeval {
    QByteArray bytes;
    QByteArray verwacht;
  } gevallen[] = {
      {"", ""}, {"a", "YQ=="}, {"ab", "YWI="}, {"abc", "YWJj"}, {QByteArray("\xfb\xff", 2), "+/8="},
  };
  for (const rGeval& g : gevallen) {
    QByteArray bytes = g.bytes;
    QBuffer buffer(&bytes);
    ASSERT_TRUE(buffer.open(QIODevice::ReadOnly));
    EXPECT_EQ(StreamNaarBase64(buffer), g.verwacht) << g.bytes.toStdString();
  }
  // From the current position to the end; more than one piece, no line
  // breaks.
  QByteArray bytes = "xxhello";
  QBuffer buffer(&bytes);
  ASSERT_TRUE(buffer.open(QIODevice::ReadOnly));
  ASSERT_TRUE(buffer.seek(2));
  EXPECT_EQ(StreamNaarBase64(buffer), "aGVsbG8=");
  // 100001 is 3 * 33333 + 2, so the text ends in one "=". Pieces encoded separately at a length
  // not divisible by three would put padding in the middle.
  QByteArray groot(100001, '\x01');
  QBuffer veel(&groot);
  ASSERT_TRUE(veel.open(QIODevice::ReadOnly));
  const QByteArray b64 = StreamNaarBase64(veel);
  EXPECT_EQ(b64, groot.toBase64());
  EXPECT_FALSE(b64.contains('\n'));
}

TEST(OutlookCom, Base64DecodingSkipsForeignCharactersAndStopsAtPadding) {
  // Each character carries six bits. "YWI" has eighteen, enough for two bytes, "YQ" twelve, enough
  // for one; a lone "Y" falls short of a byte. Foreign characters do not break up a group, as
  // "!!YW*Jj##" shows.
  struct rGeval {
    QByteArray tekst;
    QByteArray verwacht;
  } gevallen[] = {
      {"aGVs\r\nbG8g d29y bGQ=", "hello world"},
      {"YQ==", "a"},
      {"YWI=", "ab"},
      {"YWJj", "abc"},
      // Decoding ends at the first "=": what follows is not read.
      {"YQ==YWJj", "a"},
      {"Y===", ""},
      {"=YWJj", ""},
      {"+/8=", QByteArray("\xfb\xff", 2)},
      {"!!YW*Jj##", "abc"},
      // A last group without its padding still gives its bytes.
      {"YWI", "ab"},
      {"YQ", "a"},
      {"Y", ""},
      {"", ""},
  };
  for (const rGeval& g : gevallen) {
    QByteArray uit;
    QBuffer buffer(&uit);
    ASSERT_TRUE(buffer.open(QIODevice::ReadWrite));
    Base64NaarStream(g.tekst, buffer);
    EXPECT_EQ(uit, g.verwacht) << g.tekst.toStdString();
    // The stream is back at its start after writing, so the caller can read the result at once.
    EXPECT_EQ(buffer.pos(), 0) << g.tekst.toStdString();
  }
  // Round trip of every byte value.
  QByteArray alle;
  // This takes in the zero byte and the negative chars. As 256 is 3 * 85 + 1, the encoded text
  // ends in "==".
  for (int i = 0; i < 256; ++i)
    alle.append(static_cast<char>(i));
  QByteArray uit;
  QBuffer buffer(&uit);
  ASSERT_TRUE(buffer.open(QIODevice::ReadWrite));
  Base64NaarStream(alle.toBase64(), buffer);
  EXPECT_EQ(uit, alle);
}

TEST(OutlookCom, OffsetsFollowTheZonesOwnRules) {
  const QTimeZone amsterdam("Europe/Amsterdam");
  const QTimeZone sydney("Australia/Sydney");
  const QTimeZone kolkata("Asia/Kolkata");
  // A zone missing from the time zone database gives an invalid object, and the offsets below
  // would mean nothing.
  ASSERT_TRUE(amsterdam.isValid() && sydney.isValid() && kolkata.isValid());
  // Minutes count east of UTC: 660 is eleven hours, 330 five and a half. The date and time carry
  // no zone, which Qt takes as the machine's local time, so only their wall-clock reading may
  // count.
  struct rGeval {
    QTimeZone zone;
    QDateTime lokaal;
    int minuten;
  } gevallen[] = {
      {amsterdam, QDateTime(QDate(2024, 1, 15), QTime(12, 0)), 60},
      {amsterdam, QDateTime(QDate(2024, 7, 15), QTime(12, 0)), 120},
      // The last Sunday of March at 2:00 local; of October at 3:00.
      {amsterdam, QDateTime(QDate(2024, 3, 31), QTime(1, 59)), 60},
      {amsterdam, QDateTime(QDate(2024, 3, 31), QTime(3, 0)), 120},
      {amsterdam, QDateTime(QDate(2024, 10, 27), QTime(1, 59)), 120},
      {amsterdam, QDateTime(QDate(2024, 10, 27), QTime(3, 0)), 60},
      // The southern hemisphere: summer time around the turn of the year.
      {sydney, QDateTime(QDate(2024, 1, 15), QTime(12, 0)), 660},
      {sydney, QDateTime(QDate(2024, 7, 15), QTime(12, 0)), 600},
      // No daylight saving, not a whole hour.
      {kolkata, QDateTime(QDate(2024, 7, 15), QTime(12, 0)), 330},
      {QTimeZone::utc(), QDateTime(QDate(2024, 7, 15), QTime(12, 0)), 0},
  };
  // The rows stay on either side of each change. Between 2:00 and 3:00 the March hour does not
  // exist and the October hour comes twice, so an offset there has no single answer.
  for (const rGeval& g : gevallen)
    EXPECT_EQ(UTCAfwijkingMinuten(g.lokaal, g.zone), g.minuten)
        << g.zone.id().toStdString() << " " << g.lokaal.toString(Qt::ISODate).toStdString();

  // The offset of the moment itself: just before and after the change at
  // 1:00 UTC on the last Sunday of March.
  const QDateTime voor = UTCNaarLokaal(QDateTime(QDate(2024, 3, 31), QTime(0, 59), QTimeZone::utc()), amsterdam);
  // One minute later in UTC is 61 minutes later on the clock: 0:59 plus 60 minutes is 1:59, 1:00
  // plus 120 is 3:00.
  const QDateTime na = UTCNaarLokaal(QDateTime(QDate(2024, 3, 31), QTime(1, 0), QTimeZone::utc()), amsterdam);
  EXPECT_EQ(voor.time(), QTime(1, 59));
  EXPECT_EQ(na.time(), QTime(3, 0));
  EXPECT_EQ(na.date(), QDate(2024, 3, 31));
}

TEST(OutlookCom, IsoTimeStampsByTheirPositions) {
  const QTimeZone amsterdam("Europe/Amsterdam");
  ASSERT_TRUE(amsterdam.isValid());
  // With a Z the text is moved from UTC to Amsterdam: 22:30 on 1 July plus two hours is 0:30 on 2
  // July. Without one the digits are the zone's own time, even when "+05:00" follows.
  struct rGeval {
    QString tekst;
    QDateTime verwacht;  // wall-clock time in the zone; invalid: none
  } gevallen[] = {
      {QStringLiteral("2024-03-31T10:15:30Z"), QDateTime(QDate(2024, 3, 31), QTime(12, 15, 30))},
      {QStringLiteral("20240131T101530"), QDateTime(QDate(2024, 1, 31), QTime(10, 15, 30))},
      {QStringLiteral("2024-01-31T10:15:30"), QDateTime(QDate(2024, 1, 31), QTime(10, 15, 30))},
      {QStringLiteral("2024-01-31"), QDateTime(QDate(2024, 1, 31), QTime(0, 0))},
      {QStringLiteral("20240131"), QDateTime(QDate(2024, 1, 31), QTime(0, 0))},
      {QStringLiteral("20240131T101530Z"), QDateTime(QDate(2024, 1, 31), QTime(11, 15, 30))},
      // Fractions and offsets are not read; a Z anywhere is UTC.
      {QStringLiteral("2024-07-01T22:30:00.1234567Z"), QDateTime(QDate(2024, 7, 2), QTime(0, 30))},
      {QStringLiteral("2024-07-01T22:30:00+05:00"), QDateTime(QDate(2024, 7, 1), QTime(22, 30))},
      // A UTC date alone: midnight UTC.
      {QStringLiteral("2024-12-24Z"), QDateTime(QDate(2024, 12, 24), QTime(1, 0))},
      // Too short, not digits, dates and times that do not exist, mixed forms.
      {QStringLiteral("2024"), QDateTime()},
      {QString(), QDateTime()},
      {QStringLiteral("abcd-ef-gh"), QDateTime()},
      {QStringLiteral("2024-1a-31"), QDateTime()},
      {QStringLiteral("2024-02-30"), QDateTime()},
      {QStringLiteral("2024-13-01"), QDateTime()},
      {QStringLiteral("2024-01-31T25:00:00"), QDateTime()},
      {QStringLiteral("2024-01-31T10"), QDateTime()},
      {QStringLiteral("2024-01-31T101530"), QDateTime()},
      {QStringLiteral("2024 -01-31"), QDateTime()},
      {QStringLiteral("-024-01-31"), QDateTime()},
  };
  for (const rGeval& g : gevallen) {
    const QDateTime uit = ISO8601NaarDatumTijd(g.tekst, amsterdam);
    // An invalid expected value marks a text to be refused as a whole; a readable date does not
    // rescue a bad time, as in "2024-01-31T10".
    if (!g.verwacht.isValid()) {
      EXPECT_FALSE(uit.isValid()) << g.tekst.toStdString();
      continue;
    }
    ASSERT_TRUE(uit.isValid()) << g.tekst.toStdString();
    // Date and time are compared apart. The expected value is in the machine's local time, so
    // comparing whole QDateTimes would compare moments.
    EXPECT_EQ(uit.date(), g.verwacht.date()) << g.tekst.toStdString();
    EXPECT_EQ(uit.time(), g.verwacht.time()) << g.tekst.toStdString();
    EXPECT_EQ(uit.timeZone(), amsterdam) << g.tekst.toStdString();
  }
  // The moment is right too: the converted value is the UTC time given.
  EXPECT_EQ(ISO8601NaarDatumTijd(QStringLiteral("2024-03-31T10:15:30Z"), amsterdam).toUTC(),
            QDateTime(QDate(2024, 3, 31), QTime(10, 15, 30), QTimeZone::utc()));
}

TEST(OutlookCom, TheProxySettingsReachTheClientOnlyWhenComplete) {
  // Complete means a type other than ptNone, a server that is not blank and a port other than 0.
  // The first three rows each fail on one of these and must end as psGeen.
  struct rGeval {
    const char* naam;
    rOCProxyInstellingen instellingen;
    net::tProxySoort soort;
    QString gebruiker;
  } gevallen[] = {
      {"geen",
       {TOCProxyType::ptNone, QStringLiteral("proxy.lan"), 3128, QStringLiteral("jan"), QStringLiteral("pw")},
       net::tProxySoort::psGeen,
       QString()},
      {"http zonder poort",
       {TOCProxyType::ptHTTP, QStringLiteral("proxy.lan"), 0, {}, {}},
       net::tProxySoort::psGeen,
       QString()},
      {"http lege server",
       {TOCProxyType::ptHTTP, QStringLiteral("   "), 3128, {}, {}},
       net::tProxySoort::psGeen,
       QString()},
      {"http",
       {TOCProxyType::ptHTTP, QStringLiteral(" proxy.lan "), 3128, QStringLiteral("  "), QStringLiteral("pw")},
       net::tProxySoort::psHttp,
       QString()},
      {"http met gebruiker",
       {TOCProxyType::ptHTTP, QStringLiteral("proxy.lan"), 3128, QStringLiteral("jan"), QStringLiteral("pw")},
       net::tProxySoort::psHttp,
       QStringLiteral("jan")},
      {"socks4",
       {TOCProxyType::ptSocks4, QStringLiteral("10.0.0.1"), 1080, QStringLiteral("jan"), {}},
       net::tProxySoort::psSocks4,
       QStringLiteral("jan")},
      {"socks5",
       {TOCProxyType::ptSocks5, QStringLiteral("10.0.0.1"), 1080, {}, {}},
       net::tProxySoort::psSocks5,
       QString()},
  };
  for (const rGeval& g : gevallen) {
    net::THttpClient client;
    // What was there before goes first.
    client.SetProxy({net::tProxySoort::psHttp, QStringLiteral("oud"), 8080, QStringLiteral("oud"), {}});
    ProxyToepassen(client, g.instellingen);
    // Having no proxy is a value of its own, psGeen, so the optional must be filled in every row.
    ASSERT_TRUE(client.Proxy().has_value()) << g.naam;
    const net::rHttpProxy& p = *client.Proxy();
    EXPECT_EQ(p.soort, g.soort) << g.naam;
    EXPECT_EQ(p.gebruiker, g.gebruiker) << g.naam;
    if (g.soort == net::tProxySoort::psGeen) {
      EXPECT_TRUE(p.server.isEmpty()) << g.naam;
      continue;
    }
    EXPECT_EQ(p.server, g.instellingen.server.trimmed()) << g.naam;
    EXPECT_EQ(p.port, g.instellingen.port) << g.naam;
    // A password without a user is dropped: in the row "http" the user is only blanks, so "pw"
    // must not arrive.
    EXPECT_EQ(p.wachtwoord, g.gebruiker.isEmpty() ? QString() : g.instellingen.wachtwoord) << g.naam;
  }
}

TEST(OutlookCom, TheProxysPasswordIsNeverLogged) {
  // The general log of an administration, switched on as a user does to
  // follow a connection problem.
  test::TTestAdministratie admin;
  ASSERT_TRUE(admin.OpenenOp(deSQLite));
  // Must come before the settings are applied, as ProxyToepassen writes the lines read below.
  SetManaging_Logfile_General(true);
  const QString wachtwoord = QStringLiteral("Zeer-Geheim-7781");
  net::THttpClient client;
  ProxyToepassen(client, {TOCProxyType::ptSocks5, QStringLiteral("127.0.0.1"), 1080, QStringLiteral("proxygebruiker"),
                          wachtwoord});
  ProxyToepassen(
      client, {TOCProxyType::ptHTTP, QStringLiteral("127.0.0.1"), 3128, QStringLiteral("proxygebruiker"), wachtwoord});
  QFile log(LogFilePath(1));
  ASSERT_TRUE(log.open(QIODevice::ReadOnly));
  const QString tekst = QString::fromUtf8(log.readAll());
  // These two lines prove that logging took place; without them an empty log would pass the check
  // on the password.
  EXPECT_TRUE(tekst.contains(QStringLiteral("SOCKS5 127.0.0.1:1080, user proxygebruiker"))) << tekst.toStdString();
  EXPECT_TRUE(tekst.contains(QStringLiteral("HTTP 127.0.0.1:3128, user proxygebruiker"))) << tekst.toStdString();
  EXPECT_FALSE(tekst.contains(wachtwoord));
  // The text for messages is checked too, on the HTTP settings, which were applied last.
  EXPECT_FALSE(net::ProxyVoorMelding(*client.Proxy()).contains(wachtwoord));
}

TEST(OutlookCom, TheAppliedSettingsTakeTheClientsRequestsThroughTheProxy) {
  test::THostileHttpServer server;
  ASSERT_TRUE(server.Ready()) << server.Error().toStdString();
  for (const TOCProxyType type : {TOCProxyType::ptHTTP, TOCProxyType::ptSocks5}) {
    // A new proxy for each type, so its list of requests starts empty.
    test::TTestProxy proxy(
        type == TOCProxyType::ptHTTP ? test::tTestProxySoort::tpHttp : test::tTestProxySoort::tpSocks5,
        QStringLiteral("jan"), QStringLiteral("geheim"));
    ASSERT_TRUE(proxy.Ready());
    net::THttpClient client;
    ProxyToepassen(client,
                   {type, QStringLiteral("127.0.0.1"), proxy.Port(), QStringLiteral("jan"), QStringLiteral("geheim")});
    net::rHttpRequest request;
    request.url = server.Url(QStringLiteral("/hello"));
    // A proxy or server that hangs ends as a failed request after ten seconds, not as a test that
    // never returns.
    request.connectTimeoutMs = request.responseTimeoutMs = 10000;
    const net::rHttpResponse antwoord = client.Perform(request);
    ASSERT_TRUE(antwoord.Received()) << antwoord.errorText.toStdString();
    EXPECT_EQ(antwoord.body, "hello");
    // Shows that the reply did not come straight from the server, and guards the index below.
    ASSERT_EQ(proxy.Verzoeken().size(), 1);
    EXPECT_EQ(proxy.Verzoeken()[0].gebruiker, QStringLiteral("jan"));
    EXPECT_EQ(proxy.Verzoeken()[0].wachtwoord, QStringLiteral("geheim"));

    // Settings without a port take the proxy away again.
    ProxyToepassen(client, {type, QStringLiteral("127.0.0.1"), 0, QStringLiteral("jan"), QStringLiteral("geheim")});
    // Client and request are unchanged. The reply must arrive while the proxy's count stays at
    // one.
    EXPECT_TRUE(client.Perform(request).Received());
    EXPECT_EQ(proxy.Verzoeken().size(), 1) << "straight to the server";
  }
}

}  // namespace
}  // namespace brevanto
