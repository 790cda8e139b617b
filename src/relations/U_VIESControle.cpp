/*
 * Checks a VAT number with the European VIES service and shows the outcome. VIESControleUitvoeren
 * drives the chain: VIESAanvraagMaken splits and checks the number, VIESControleren posts the XML
 * from VIESVerzoek, VIESAntwoordLezen reads the reply and VIESTekst words the result. Errors
 * travel as text in the fout field of the request or answer, so a number counts as approved only
 * when geldig is true and fout is empty.
 */
#include "relations/U_VIESControle.h"

#include "data/settings/U_Instellingen.h"
#include "foundation/D_Vordering.h"
#include "foundation/U_BusyCursor.h"
#include "foundation/U_Internationaliseer.h"
#include "foundation/U_MessageDialog.h"
#include "platform/net/U_HttpClient.h"
#include "shell/services/U_CentralModule.h"

#include <QRegularExpression>
#include <QXmlStreamReader>

#include <memory>

namespace brevanto {

namespace {

constexpr int kMsgOngeldigNummer = 31880;
constexpr int kMsgGeenAdres = 31881;
constexpr int kMsgOnleesbaar = 31882;
constexpr int kMsgHttpStatus = 31883;
constexpr int kMsgAfgebroken = 31884;
constexpr int kMsgVordering = 31885;
constexpr int kMsgGeenVerbinding = 31886;

// Used both to build the request and to recognise the reply's elements, so a change here affects
// both directions.
constexpr const char* kTypes = "urn:ec.europa.eu:taxud:vies:services:checkVat:types";
constexpr const char* kSoap = "http://schemas.xmlsoap.org/soap/envelope/";

QString Bericht(int nummer, const QString& invulling = QString()) {
  return GeefBericht(QString::number(nummer), invulling);
}

// Accepts plain A to Z only, so callers uppercase first; accented letters do not count as part of
// a country code.
bool Letter(QChar c) {
  return c >= u'A' && c <= u'Z';
}

}  // namespace

// A country prefix in the number wins over the customer's country. "nl 1234.56.789.b01" gives "NL"
// and "123456789B01", whatever land says; "1234.56.789" with land "nl" gives "NL" and "123456789".
// With neither, the first two characters are split off and the check below rejects them, so fout
// is set but the parts remain available for display.
rVIESAanvraag VIESAanvraagMaken(const QString& land, const QString& btwNummer) {
  static const QRegularExpression weg(QStringLiteral("[ \\t.\\-]"));
  rVIESAanvraag a;
  const QString nummer = btwNummer.trimmed().toUpper();
  const QString eigenLand = land.trimmed().toUpper();
  if (nummer.size() >= 2 && Letter(nummer[0]) && Letter(nummer[1])) {
    a.landcode = nummer.left(2);
    a.nummer = nummer.mid(2);
  } else if (eigenLand.size() == 2 && Letter(eigenLand[0]) && Letter(eigenLand[1])) {
    // A number stored without its country takes the customer's.
    a.landcode = eigenLand;
    a.nummer = nummer;
  } else {
    a.landcode = nummer.left(2);
    a.nummer = nummer.mid(2);
  }
  // Separators go before the length check, so dots, dashes, spaces and tabs do not count towards
  // the 2 to 12 characters.
  a.nummer.remove(weg);
  static const QRegularExpression geldig(QStringLiteral("^[A-Z0-9+*]{2,12}$"));
  if (a.landcode.size() != 2 || !Letter(a.landcode[0]) || !Letter(a.landcode[1]) || !geldig.match(a.nummer).hasMatch())
    a.fout = Bericht(kMsgOngeldigNummer);
  return a;
}

// The arg call with several values fills all places in one pass, so a "%" sequence inside a value
// is not expanded again. Escaping keeps the values from breaking the XML.
QByteArray VIESVerzoek(const rVIESAanvraag& aanvraag) {
  return QStringLiteral(
             "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
             "<soapenv:Envelope xmlns:soapenv=\"%1\" xmlns:urn=\"%2\">"
             "<soapenv:Header/><soapenv:Body><urn:checkVat>"
             "<urn:countryCode>%3</urn:countryCode><urn:vatNumber>%4</urn:vatNumber>"
             "</urn:checkVat></soapenv:Body></soapenv:Envelope>")
      .arg(QLatin1String(kSoap), QLatin1String(kTypes), aanvraag.landcode.toHtmlEscaped(),
           aanvraag.nummer.toHtmlEscaped())
      .toUtf8();
}

// Reads the reply whatever the HTTP status, because a SOAP fault can come with an error status and
// its text says more than the number. A fault therefore goes before the status check, and an
// answer is accepted only with status 200, a checkVatResponse and a valid element that was read.
rVIESAntwoord VIESAntwoordLezen(const QByteArray& body, int status) {
  rVIESAntwoord a;
  const auto statusFout = [&] {
    // Status 500 gives the message with "500" filled in; 200, or a status of 0 or below, gives the
    // message for an unreadable reply.
    return status != 200 && status > 0 ? Bericht(kMsgHttpStatus, QString::number(status)) : Bericht(kMsgOnleesbaar);
  };
  if (body.size() > kVIESMaxAntwoord) {
    a.fout = Bericht(kMsgOnleesbaar);
    return a;
  }
  QXmlStreamReader xml(body);
  bool antwoord = false, fault = false, geldigGelezen = false;
  QString faultstring;
  while (!xml.atEnd()) {
    const QXmlStreamReader::TokenType t = xml.readNext();
    if (t == QXmlStreamReader::DTD) {
      // A DTD has no place in the service's reply; its entities are never
      // resolved.
      a.fout = Bericht(kMsgOnleesbaar);
      return a;
    }
    if (t != QXmlStreamReader::StartElement)
      continue;
    const QStringView naam = xml.name();
    const QStringView ns = xml.namespaceUri();
    if (ns == QLatin1String(kSoap) && naam == u"Fault") {
      // Remembered because faultstring is matched by name alone: in SOAP 1.1 it carries no
      // namespace, so it counts only after a Fault element.
      fault = true;
    } else if (fault && naam == u"faultstring") {
      faultstring = xml.readElementText(QXmlStreamReader::SkipChildElements).trimmed();
    } else if (ns == QLatin1String(kTypes)) {
      if (naam == u"checkVatResponse") {
        antwoord = true;
      } else if (antwoord && naam == u"valid") {
        a.geldig = xml.readElementText(QXmlStreamReader::SkipChildElements).trimmed() == u"true";
        // Keeps a valid element that says "false" apart from a reply without one: the first is a
        // real answer, the second an error.
        geldigGelezen = true;
      } else if (antwoord && naam == u"name") {
        a.naam = xml.readElementText(QXmlStreamReader::SkipChildElements).trimmed();
      } else if (antwoord && naam == u"address") {
        // The service's own line breaks, as a message shows them.
        QString adres = xml.readElementText(QXmlStreamReader::SkipChildElements).trimmed();
        // All line ends become "\n" first and "\r\n" last, so "A\r\nB\rC" becomes "A\r\nB\r\nC"
        // without doubled breaks.
        adres.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        adres.replace(u'\r', u'\n');
        a.adres = adres.split(u'\n').join(QStringLiteral("\r\n"));
      }
    }
  }
  // Broken XML is tolerated only when a fault text was already read. Otherwise the answer is
  // reset, so fields filled before the break do not leak out with the error.
  if (xml.hasError() && !(fault && !faultstring.isEmpty())) {
    a = {};
    a.fout = statusFout();
    return a;
  }
  if (fault) {
    a = {};
    a.fout = faultstring.isEmpty() ? statusFout() : faultstring;
    return a;
  }
  if (!antwoord || !geldigGelezen || status != 200) {
    a = {};
    a.fout = statusFout();
  }
  return a;
}

// A faulty request or an empty address returns before anything is sent. Cancellation is tested
// before the other failures, so stopping the check is not reported as a connection problem.
rVIESAntwoord VIESControleren(net::THttpClient& client, const rVIESAanvraag& aanvraag, const QString& url,
                              const std::function<bool()>& gestopt, int antwoordMs) {
  rVIESAntwoord a;
  if (!aanvraag.fout.isEmpty()) {
    a.fout = aanvraag.fout;
    return a;
  }
  if (url.trimmed().isEmpty()) {
    a.fout = Bericht(kMsgGeenAdres);
    return a;
  }
  net::rHttpRequest r;
  r.method = "POST";
  r.url = url.trimmed();
  r.contentType = "text/xml; charset=utf-8";
  r.accept = "text/xml";
  r.headers << QByteArray("SOAPAction: \"\"");
  r.body = VIESVerzoek(aanvraag);
  r.connectTimeoutMs = kVIESVerbindenMs;
  r.responseTimeoutMs = antwoordMs > 0 ? antwoordMs : kVIESAntwoordMs;
  // The whole exchange may last as long as both phases together, so the overall limit does not cut
  // short a reply still within its own time.
  r.overallTimeoutMs = kVIESVerbindenMs + r.responseTimeoutMs;
  r.maxBodyBytes = kVIESMaxAntwoord;
  r.processEvents = true;
  bool afgebroken = false;
  // Once gestopt has answered true the flag stays set and it is not asked again; returning false
  // tells the client to stop. An empty gestopt means the check cannot be cancelled this way.
  r.progress = [&](qint64, qint64) {
    if (gestopt && gestopt())
      afgebroken = true;
    return !afgebroken;
  };
  const net::rHttpResponse antwoord = client.Perform(r);
  if (afgebroken || antwoord.fout == net::tHttpFout::hfAfgebroken) {
    a.fout = Bericht(kMsgAfgebroken);
    return a;
  }
  if (!antwoord.Received()) {
    a.fout = antwoord.fout == net::tHttpFout::hfTeGroot ? Bericht(kMsgOnleesbaar)
                                                        : Bericht(kMsgGeenVerbinding, antwoord.errorText);
    return a;
  }
  return VIESAntwoordLezen(antwoord.body, antwoord.status);
}

QString VIESTekst(const rVIESAanvraag& aanvraag, const rVIESAntwoord& antwoord) {
  const QString nummer = WoordSnelVertalen(QStringLiteral("BTW-nummer")) + u'\n' + aanvraag.landcode + aanvraag.nummer;
  if (antwoord.geldig && antwoord.fout.isEmpty())
    return QStringLiteral("OK\n\n") + nummer + QStringLiteral("\n\n") + WoordSnelVertalen(QStringLiteral("Gegevens")) +
           u'\n' + antwoord.naam + u'\n' + antwoord.adres;
  return QStringLiteral("NOT ok\n\n") + nummer + QStringLiteral("\n\n") + antwoord.fout;
}

void VIESControleUitvoeren(QWidget* parent, const QString& land, const QString& btwNummer) {
  Q_UNUSED(parent);
  const rVIESAanvraag aanvraag = VIESAanvraagMaken(land, btwNummer);
  // Declared outside the block so it survives it: the busy cursor and progress window are gone
  // before the result message opens.
  rVIESAntwoord antwoord;
  {
    TBusyCursor busy;
    TVordering vordering(kMsgVordering, QString(), aanvraag.landcode + aanvraag.nummer, /*sluitbaar=*/true);
    VorderingOnmeetbaar();
    std::unique_ptr<net::THttpClient> eigen;
    // The program's shared client is used when there is one; otherwise a temporary client, owned
    // by eigen, lasts until the end of this block.
    net::THttpClient* client = CentralModule ? &CentralModule->HttpClient() : nullptr;
    if (!client) {
      eigen = std::make_unique<net::THttpClient>();
      client = eigen.get();
    }
    antwoord = VIESControleren(*client, aanvraag, GetRelaties_VIESServiceURL(), [] { return VorderingGesloten(); });
  }
  const bool goed = antwoord.geldig && antwoord.fout.isEmpty();
  ShowMessageDialog(WoordSnelVertalen(QStringLiteral("VIES - BTW check")), -1, QString(), QString(),
                    goed ? kMsgInformatie : kMsgWaarschuwing, -1, VIESTekst(aanvraag, antwoord));
}

}  // namespace brevanto
