#pragma once
// The check of a VAT number against the EU's VAT-number service (its SOAP
// operation checkVat): whether a delivery abroad may go without VAT. The
// request is made from the number as the customer record holds it, POSTed
// through the program's HTTP client to the host of the setting
// "Relaties_VIESServiceURL", and the reply read with a bounded, namespace-aware
// reader that resolves no DTD or entity. Nothing is stored: the user reads
// the answer.
//
//   VIESControleUitvoeren(this, QString(), klant.BTWnr);   // the command

#include <QByteArray>
#include <QString>

#include <functional>

class QWidget;

namespace brevanto {

namespace net {
class THttpClient;
}

// The largest reply read; the service's answers are a few hundred bytes.
inline constexpr qint64 kVIESMaxAntwoord = 256 * 1024;
inline constexpr int kVIESVerbindenMs = 10000;
inline constexpr int kVIESAntwoordMs = 30000;

struct rVIESAanvraag {
  QString landcode;  // two capitals
  QString nummer;    // capitals and digits
  // Why no request can be made of it (empty: it can): a number too short,
  // too long or with characters no VAT number has.
  QString fout;
};

// The country code is the first two characters of the number in capitals,
// the number the rest in capitals without spaces, tabs, "." and "-". A
// number that does not begin with two letters takes them from land when
// that is a two-letter code. A request is made only of two letters and 2
// to 12 letters and digits.
rVIESAanvraag VIESAanvraagMaken(const QString& land, const QString& btwNummer);

// The SOAP 1.1 envelope of checkVat (its values XML-escaped).
QByteArray VIESVerzoek(const rVIESAanvraag& aanvraag);

struct rVIESAntwoord {
  bool geldig = false;
  QString naam;
  QString adres;  // its lines joined by CR LF
  // Why the number could not be checked (a fault's faultstring, the HTTP
  // status, an unreadable reply, no connection); empty when the service
  // answered, valid or not.
  QString fout;
};

// Reads the service's reply: valid, name, address, or a SOAP fault's
// faultstring as the error. status: the HTTP status (a fault may come with
// 500).
rVIESAntwoord VIESAntwoordLezen(const QByteArray& body, int status);

// Asks the service at url. gestopt is asked while it waits; true stops the
// request (an error "cancelled").
// antwoordMs: the wait for the answer (the service's own default when 0).
rVIESAntwoord VIESControleren(net::THttpClient& client, const rVIESAanvraag& aanvraag, const QString& url,
                              const std::function<bool()>& gestopt = {}, int antwoordMs = 0);

// The message text: "OK" with the number, name and address, or "NOT ok" with
// the number and the error.
QString VIESTekst(const rVIESAanvraag& aanvraag, const rVIESAntwoord& antwoord);

// The command: the check under the shared progress window (closable to
// stop it) and its answer in a message titled "VIES - BTW check".
void VIESControleUitvoeren(QWidget* parent, const QString& land, const QString& btwNummer);

}  // namespace brevanto
