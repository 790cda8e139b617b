// The VAT-number check: the request made of what the customer record holds,
// the reply read (bad ones included), and the check against a route table
// on the local fake HTTPS service, with an untrusted certificate and a
// service that does not answer in time.
#include "data/settings/U_Instellingen.h"
#include "foundation/U_MessageDialog.h"
#include "platform/net/U_HttpClient.h"
#include "relations/U_VIESControle.h"
#include "support/U_TestHttpsFake.h"
#include "support/core/U_ScriptedPresenter.h"
#include "support/core/U_TestAdministratie.h"
#include "support/core/U_TestDatabase.h"
#include "support/core/U_TestVertaling.h"

#include <QJsonObject>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

namespace brevanto {
namespace {

// Drives the check at three depths with the same hand-built SOAP bodies. The first fixture calls
// the request builder, the reply reader and the message text directly, without a network. The
// second sends requests through a real HTTP client to a local HTTPS fake that picks its reply by
// the number in the request. The third runs the whole command against a scripted dialog presenter
// and an opened administration. The last two share the extra trusted CA file, a setting outside
// the fixtures that must be put back to empty after use. Values go into the bodies unescaped, so
// callers pass XML-ready text.
QByteArray Antwoord(const QString& valid, const QString& naam, const QString& adres) {
  return QStringLiteral(
             "<env:Envelope xmlns:env=\"http://schemas.xmlsoap.org/soap/envelope/\"><env:Header/><env:Body>"
             "<ns2:checkVatResponse xmlns:ns2=\"urn:ec.europa.eu:taxud:vies:services:checkVat:types\">"
             "<ns2:countryCode>NL</ns2:countryCode><ns2:vatNumber>123456789B01</ns2:vatNumber>"
             "<ns2:requestDate>2026-12-28+01:00</ns2:requestDate><ns2:valid>%1</ns2:valid><ns2:name>%2</ns2:name>"
             "<ns2:address>%3</ns2:address></ns2:checkVatResponse></env:Body></env:Envelope>")
      .arg(valid, naam, adres)
      .toUtf8();
}

// Sets no status, so the reply goes out with whatever rFakeAntwoord has by default, even when the
// body is a fault.
test::rFakeAntwoord Xml(const QByteArray& body) {
  test::rFakeAntwoord a;
  a.headers = {{"Content-Type", "text/xml"}};
  a.body = body;
  return a;
}

// Carries only the fault text; the HTTP status is chosen apart from it, which lets a fault be
// tried with both 500 and 200.
QByteArray Fout(const QString& tekst) {
  return QStringLiteral(
             "<env:Envelope xmlns:env=\"http://schemas.xmlsoap.org/soap/envelope/\"><env:Body><env:Fault>"
             "<faultcode>env:Server</faultcode><faultstring>%1</faultstring></env:Fault></env:Body>"
             "</env:Envelope>")
      .arg(tekst)
      .toUtf8();
}

// The message texts as the program shows them.
class VIESControle : public ::testing::Test {
 protected:
  test::TVertaling vertaling;
};

TEST_F(VIESControle, TheRequestIsMadeOfTheNumberAsTheRecordHoldsIt) {
  struct rGeval {
    QString land, nummer, landcode, schoon;
    bool geldig;
  };
  // The number loses blanks, tabs, dots and dashes and is put in capitals; without a usable
  // country its first two characters become the country. So "nl 123.456.789-b01" gives "NL" and
  // "123456789B01". "Nederland" is no two-letter code, so "123456789" is split into "12" and
  // "3456789" and refused. Refused input still returns its split parts, which is why they are
  // compared in each case.
  const QList<rGeval> gevallen{
      {"", "NL123456789B01", "NL", "123456789B01", true},
      {"", "nl 123.456.789-b01", "NL", "123456789B01", true},
      {"", "\tBE 0123\t456 789 ", "BE", "0123456789", true},
      {"DE", "123456789", "DE", "123456789", true},  // stored without its country
      {"", "", "", "", false},
      {"", "N", "N", "", false},
      {"", "nl", "NL", "", false},
      {"", "<x>&", "<X", ">&", false},
      {"", "NL" + QString(298, u'1'), "NL", QString(298, u'1'), false},
      {"Nederland", "123456789", "12", "3456789", false},  // no two-letter country anywhere
  };
  for (const rGeval& g : gevallen) {
    const rVIESAanvraag a = VIESAanvraagMaken(g.land, g.nummer);
    SCOPED_TRACE(g.nummer.left(40).toStdString());
    EXPECT_EQ(a.landcode, g.landcode);
    EXPECT_EQ(a.nummer, g.schoon);
    EXPECT_EQ(a.fout.isEmpty(), g.geldig) << a.fout.toStdString();
  }
  // The envelope: checkVat in the service's namespace, values escaped (read
  // back by an XML reader of its own).
  rVIESAanvraag a;
  // Filled in by hand, because VIESAanvraagMaken refuses such a number and the escaping would
  // otherwise not be reached.
  a.landcode = "NL";
  a.nummer = "<x>&\"";
  QXmlStreamReader xml(VIESVerzoek(a));
  QStringList gelezen;
  // checkVat itself is passed over because it holds child elements, and readElementText raises an
  // error on those; only the leaves are read as text.
  while (!xml.atEnd())
    if (xml.readNext() == QXmlStreamReader::StartElement &&
        xml.namespaceUri() == u"urn:ec.europa.eu:taxud:vies:services:checkVat:types" && xml.name() != u"checkVat")
      gelezen << xml.name().toString() + '=' + xml.readElementText();
  // The loop also ends when the reader meets an error, so this tells a complete envelope from one
  // that broke off.
  EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
  EXPECT_EQ(gelezen, (QStringList{"countryCode=NL", "vatNumber=<x>&\""}));
}

TEST_F(VIESControle, RepliesGoodAndBadAreReadAsTheyAre) {
  rVIESAntwoord a = VIESAntwoordLezen(Antwoord("true", "---", "---"), 200);
  EXPECT_TRUE(a.geldig);
  EXPECT_EQ(a.naam, "---");
  EXPECT_TRUE(a.fout.isEmpty());
  // The ampersand is written escaped here because Antwoord inserts its values as they are. The
  // line breaks at both ends of the address are dropped and the inner one becomes CR LF.
  a = VIESAntwoordLezen(Antwoord("true", "BAKKER &amp; ZN B.V.", "\nDORPSSTRAAT 1\n1234AB DORP\n"), 200);
  EXPECT_EQ(a.naam, "BAKKER & ZN B.V.");
  EXPECT_EQ(a.adres, "DORPSSTRAAT 1\r\n1234AB DORP") << "its own line breaks, shown CR LF";
  a = VIESAntwoordLezen(Antwoord("false", "---", "---"), 200);
  EXPECT_FALSE(a.geldig);
  EXPECT_TRUE(a.fout.isEmpty()) << "answered: not valid, no error";

  struct rFout {
    QByteArray body;
    int status;
    QString bevat;
  };
  // A fault's own text is reported whether the status is 500 or 200. Without a fault, a status of
  // 500 is named in the error, even when the body is a well-formed "true" answer. With status 200,
  // a body that is empty, no XML, has a DOCTYPE with an entity, or holds a name of 10 MiB counts
  // as unreadable.
  const QList<rFout> fouten{
      {Fout("MS_UNAVAILABLE"), 500, "MS_UNAVAILABLE"},
      {Fout("INVALID_INPUT"), 200, "INVALID_INPUT"},
      {"<html><body>Internal Server Error</body></html>", 500, "500"},
      {"", 200, "gelezen"},
      {"niet xml {", 200, "gelezen"},
      {"<?xml version=\"1.0\"?><!DOCTYPE e [<!ENTITY x SYSTEM \"file:///etc/passwd\">]>" + Antwoord("true", "&x;", "a"),
       200, "gelezen"},
      {Antwoord("true", QString(10 * 1024 * 1024, u'a'), "a"), 200, "gelezen"},
      {Antwoord("true", "a", "b"), 500, "500"},
  };
  for (const rFout& f : fouten) {
    SCOPED_TRACE(f.body.left(60).toStdString());
    a = VIESAntwoordLezen(f.body, f.status);
    EXPECT_FALSE(a.geldig);
    EXPECT_TRUE(a.naam.isEmpty()) << "nothing of a refused reply is shown";
    EXPECT_TRUE(a.fout.contains(f.bevat)) << a.fout.toStdString();
  }
  // The message texts.
  rVIESAanvraag n = VIESAanvraagMaken("", "NL123456789B01");
  a = VIESAntwoordLezen(Antwoord("true", "Bakker", "Straat 1\n1234 AB Dorp"), 200);
  // The number is shown as country and cleaned number joined together. The blocks are parted by
  // bare line feeds, while the address keeps the CR LF that the reader gave it.
  EXPECT_EQ(VIESTekst(n, a), "OK\n\nBTW-nummer\nNL123456789B01\n\nGegevens\nBakker\nStraat 1\r\n1234 AB Dorp");
  a = VIESAntwoordLezen(Fout("MS_UNAVAILABLE"), 500);
  // With an error, its text takes the place of the whole "Gegevens" block.
  EXPECT_EQ(VIESTekst(n, a), "NOT ok\n\nBTW-nummer\nNL123456789B01\n\nMS_UNAVAILABLE");
}

// The service on the local fake: answers per VAT number.
class VIESDienst : public ::testing::Test {
 protected:
  // The asserts stop the test before its body if the certificates or the fake could not be set up.
  // The CA file must be set before the first request, or the client would refuse the fake's
  // certificate.
  void SetUp() override {
    ASSERT_TRUE(certificaten.Ready()) << certificaten.Error().toStdString();
    ASSERT_TRUE(dienst.Ready()) << dienst.Error().toStdString();
    net::SetExtraTrustedCaFile(certificaten.CaFile());
    // The handler looks for the complete vatNumber element, prefix included, so it also depends on
    // how VIESVerzoek writes it. The number arrives without its country: "NL111" matches 111. 444
    // gets the same valid answer as 111, but after 3000 ms; any other number gets a 500 with an
    // HTML page.
    dienst.Handler("POST", "/vies",
                   QStringLiteral(R"(
import base64, time
def handle(request):
    body = request['body'].decode('utf-8')
    def reply(status, text, pause=0):
        return {'status': status, 'headers': [['Content-Type', 'text/xml']],
                'body': base64.b64encode(text.encode('utf-8')).decode('ascii'), 'pause_before_ms': pause}
    if '<urn:vatNumber>111</urn:vatNumber>' in body:
        return reply(200, %1)
    if '<urn:vatNumber>222</urn:vatNumber>' in body:
        return reply(200, %2)
    if '<urn:vatNumber>333</urn:vatNumber>' in body:
        return reply(500, %3)
    if '<urn:vatNumber>444</urn:vatNumber>' in body:
        return reply(200, %1, 3000)
    return reply(500, '<html>down</html>')
)")
                       .arg(Py(Antwoord("true", "Bakker B.V.", "Straat 1\nDorp")), Py(Antwoord("false", "---", "---")),
                            Py(Fout("MS_UNAVAILABLE"))));
  }
  // GoogleTest runs this even after a failed assert, so the extra CA does not stay trusted in
  // later tests.
  void TearDown() override { net::SetExtraTrustedCaFile(QString()); }
  // Triple quotes let the line breaks in an address stand inside the Python literal. The text
  // itself must hold no backslash and no triple quote.
  static QString Py(const QByteArray& s) { return "'''" + QString::fromUtf8(s) + "'''"; }
  // The country is left empty, so it has to come from the first two characters of the number.
  rVIESAntwoord Vraag(const QString& nummer, const QString& url, int antwoordMs = 0) {
    return VIESControleren(client, VIESAanvraagMaken("", nummer), url, {}, antwoordMs);
  }

  test::TVertaling vertaling;
  test::TTestCertificates certificaten;
  // Is built from certificaten, so it must stay declared after it; members are constructed in that
  // order and destroyed in reverse.
  test::THttpsFake dienst{certificaten};
  net::THttpClient client;
};

TEST_F(VIESDienst, TheServiceIsAskedAndItsAnswerTaken) {
  const QString url = dienst.Url("/vies");
  rVIESAntwoord a = Vraag("NL111", url);
  EXPECT_TRUE(a.geldig) << a.fout.toStdString();
  EXPECT_EQ(a.naam, "Bakker B.V.");
  EXPECT_EQ(a.adres, "Straat 1\r\nDorp");
  a = Vraag("NL222", url);
  EXPECT_FALSE(a.geldig);
  EXPECT_TRUE(a.fout.isEmpty());
  EXPECT_EQ(Vraag("NL333", url).fout, "MS_UNAVAILABLE");
  // No branch of the handler knows 999, so this takes the closing 500 page, which has no fault
  // text to report.
  EXPECT_TRUE(Vraag("NL999", url).fout.contains("500"));
  // What was sent: one POST per asked number, as SOAP 1.1 with its action.
  const QList<QJsonObject> verzoeken = dienst.Requests();
  // Fatal, because the first request is indexed next.
  ASSERT_EQ(verzoeken.size(), 4);
  const QJsonObject koppen = verzoeken[0]["headers"].toObject();
  QStringList namen;
  // Header names are case-insensitive in HTTP, so they are lowered before comparing; the values
  // stay as sent.
  for (auto it = koppen.begin(); it != koppen.end(); ++it)
    namen << it.key().toLower() + '=' + it.value().toString();
  EXPECT_TRUE(namen.contains("soapaction=\"\"")) << namen.join(", ").toStdString();
  EXPECT_TRUE(namen.contains("content-type=text/xml; charset=utf-8")) << namen.join(", ").toStdString();

  // A number that is no VAT number is not sent at all.
  dienst.ClearRequests();
  // Both are refused by VIESAanvraagMaken, the first as "<X" with ">&", and the error comes back
  // without a request. The list was cleared first, as it still held the four requests above.
  EXPECT_FALSE(Vraag("<x>&", url).fout.isEmpty());
  EXPECT_FALSE(Vraag("", url).fout.isEmpty());
  EXPECT_TRUE(dienst.Requests().isEmpty());
}

TEST_F(VIESDienst, NoAnswerInTimeAnUntrustedCertificateAndNoHostAreErrors) {
  // The limit of 1000 ms runs out before the 3000 ms pause ends. The late reply is a valid one, so
  // a limit that did not work would show up as geldig.
  const rVIESAntwoord laat = Vraag("NL444", dienst.Url("/vies"), 1000);
  EXPECT_FALSE(laat.geldig);
  EXPECT_FALSE(laat.fout.isEmpty());
  EXPECT_TRUE(Vraag("NL111", QString()).fout.contains("niet ingesteld"));
  // The same service behind a certificate of an issuer nobody trusts.
  test::THttpsFake onbekend(certificaten, 0, test::tTestCertificaat::tcOnbekendeUitgever);
  ASSERT_TRUE(onbekend.Ready());
  // The route offers a valid answer on purpose: if the certificate were accepted, geldig would be
  // true and the name "X".
  onbekend.Route("POST", "/vies", {Xml(Antwoord("true", "X", "Y"))});
  const rVIESAntwoord a = Vraag("NL111", onbekend.Url("/vies"));
  EXPECT_FALSE(a.geldig);
  EXPECT_FALSE(a.fout.isEmpty());
  EXPECT_TRUE(a.naam.isEmpty());
}

// The command: its message, and nothing stored.
class VIESCommando : public ::testing::TestWithParam<tDbEngine> {
 protected:
  test::TScriptedPresenterScope scope;
  test::TTestAdministratie admin;
};

TEST_P(VIESCommando, TheCommandShowsTheAnswerUnderItsTitle) {
  ASSERT_TRUE(admin.OpenenOp(GetParam()));
  // Must be read before the setting is pointed at the fake further down.
  EXPECT_EQ(GetRelaties_VIESServiceURL(), "https://ec.europa.eu/taxation_customs/vies/services/checkVatService")
      << "the service's published address by default";
  test::TTestCertificates certificaten;
  test::THttpsFake dienst(certificaten);
  ASSERT_TRUE(dienst.Ready());
  net::SetExtraTrustedCaFile(certificaten.CaFile());
  // Two replies for two calls, used in order: the valid answer first, then the fault.
  dienst.Route("POST", "/vies", {Xml(Antwoord("true", "Bakker", "Straat 1")), Xml(Fout("INVALID_INPUT"))});
  SetRelaties_VIESServiceURL(dienst.Url("/vies"));
  const auto rijen = [&] {
    return admin.DataMod().EDBDatabase.Connection().Execute("SELECT COUNT(*) FROM Klanten").Scalar().ToInt64();
  };
  const qint64 voor = rijen();
  // The button press is scripted beforehand, since the command shows its dialog before it returns.
  scope->AnswerButton(100);
  VIESControleUitvoeren(nullptr, QString(), "nl 123 456 789 b01");
  scope->AnswerButton(100);
  VIESControleUitvoeren(nullptr, QString(), "NL123456789B01");
  // Reset ahead of the next assert, which would leave the test early if it failed and keep the CA
  // trusted.
  net::SetExtraTrustedCaFile(QString());
  ASSERT_EQ(scope->Dialogs().size(), 2);
  EXPECT_EQ(scope->Dialogs()[0].title, "VIES - BTW check");
  // Instruction and content are joined, so the check does not depend on where the text is divided
  // between them.
  EXPECT_TRUE(
      (scope->Dialogs()[0].instruction + scope->Dialogs()[0].content).startsWith("OK\n\nBTW-nummer\nNL123456789B01"));
  EXPECT_EQ(scope->Dialogs()[0].icon, tDialogIcon::diInformation);
  EXPECT_TRUE((scope->Dialogs()[1].instruction + scope->Dialogs()[1].content).startsWith("NOT ok"));
  EXPECT_TRUE((scope->Dialogs()[1].instruction + scope->Dialogs()[1].content).endsWith("INVALID_INPUT"));
  EXPECT_EQ(scope->Dialogs()[1].icon, tDialogIcon::diWarning);
  // Counts the Klanten rows again after both the valid and the refused answer.
  EXPECT_EQ(rijen(), voor) << "nothing stored";
}

INSTANTIATE_TEST_SUITE_P(Engines, VIESCommando, ::testing::Values(deSQLite), test::EngineName);

}  // namespace
}  // namespace brevanto
