#pragma once
// The identity platform and the Graph mailbox of a Microsoft 365 account, on
// the local fake HTTPS service (tests/support/data/graphfake.py describes
// the routes and the switches). The sign-in and Graph host settings point at
// it; the test's authority is trusted by the program's HTTP client.

#include "support/U_TestHttpsFake.h"

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QString>

namespace brevanto::test {

class TTestGraphFake {
 public:
  explicit TTestGraphFake(const TTestCertificates& certificates);
  ~TTestGraphFake();

  bool Ready() const { return https_.Ready(); }
  QString Error() const { return https_.Error(); }
  // "127.0.0.1:port": the value of both host settings.
  QString Host() const;
  THttpsFake& Https() { return https_; }

  // The switches of graphfake.py; an empty object switches all off.
  void Schakelaars(const QJsonObject& schakelaars);
  // What the service holds: messages (by id, with their attachments'
  // names, sizes and SHA-256), sent mails, token requests, chunks.
  QJsonObject Staat() const;

  // Walks the authorize page as a browser does (the page, then its form)
  // and gives the address the service sends the browser to: the redirect
  // address with the code and state, or with the refusal.
  QString Aanmelden(const QString& autorisatieUrl) const;

  // Every secret the service handed out or was given so far: access and
  // refresh tokens, authorization codes and code verifiers, each as it
  // stands and as a form or a query carries it (percent-encoded).
  QList<QByteArray> Geheimen() const;

 private:
  QTemporaryDir folder_;
  THttpsFake https_;
};

// The tests' authority for the real web engine, one for the whole test
// program: the engine reads the certificate database of the test's home
// ($HOME/.pki/nssdb) once, when it starts, so every test that signs in
// through the embedded browser trusts this one. Error is empty once the
// authority is in that database.
const TTestCertificates& WebEngineCertificaten();
QString WebEngineVertrouwen();

}  // namespace brevanto::test
