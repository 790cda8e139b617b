#pragma once
// The fake of the payment provider's web ECR service: a route of the local
// fake HTTPS service (THttpsFake) on "/v2/wecr.asmx" that answers each
// operation (the "op" of the query) from a list the test scripts, one answer
// after the other, the last one repeated. Every request is recorded with its
// headers, its envelope and its fields, so a test can check what the till
// sent and verify each signature independently.

#include "support/U_TestHttpServers.h"
#include "support/U_TestHttpsFake.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QPair>
#include <QString>

#include <memory>

namespace brevanto::test {

struct rEcrAntwoord {
  int http = 200;
  // The result element's fields in order; the value "$ref" gives the
  // request's transactionref, "$amount" its amount. Values are put into the
  // XML as they stand (a test can write entities).
  QList<QPair<QString, QString>> velden;
  bool ruw = false;  // body is sent instead of an envelope
  QByteArray body;
  QByteArray voor;  // text before the body
  int pauzeVoorMs = 0;
  int pauzeTijdensMs = 0;
  bool afbrekenHalverwege = false;
  qint64 grootBytes = 0;  // a body of this many bytes of garbage after "<"
  QByteArray locatie;     // a redirect's Location (with http 302)
};

// An answer of the operation with these fields.
rEcrAntwoord EcrVelden(const QList<QPair<QString, QString>>& velden);
// A status answer: status, message, and for 0 the request's amount and
// reference, so that it matches.
rEcrAntwoord EcrStatus(const QString& status, const QString& ticket = QString(), const QString& fout = QString());
// A start answer for the terminal at ip and port.
rEcrAntwoord EcrStart(const QString& status, const QString& ip = QStringLiteral("127.0.0.1"),
                      const QString& poort = QStringLiteral("1"));

struct rEcrVerzoek {
  QString operatie;
  QByteArray soapAction;
  QByteArray contentType;
  QByteArray accept;
  QByteArray userAgent;
  QByteArray body;
  QStringList volgorde;           // the field names in order
  QMap<QString, QString> velden;  // by name, the texts unescaped
  QString Veld(const QString& naam) const { return velden.value(naam); }
};

class TFakeWebEcr {
 public:
  explicit TFakeWebEcr(const TTestCertificates& certificates, tTestCertificaat soort = tTestCertificaat::tcGoed);
  bool Ready() const { return fake_->Ready(); }
  QString Error() const { return fake_->Error(); }
  // The provider's host as the setting holds it: "127.0.0.1:port".
  QString Host() const;
  quint16 Port() const { return fake_->Port(); }

  // The answers per operation ("StartTransaction", ...); an operation
  // without answers gets HTTP 404.
  void Script(const QMap<QString, QList<rEcrAntwoord>>& perOperatie);
  QList<rEcrVerzoek> Verzoeken() const;
  QList<rEcrVerzoek> Verzoeken(const QString& operatie) const;
  void VerzoekenWissen() { fake_->ClearRequests(); }

 private:
  std::unique_ptr<THttpsFake> fake_;
};

}  // namespace brevanto::test
