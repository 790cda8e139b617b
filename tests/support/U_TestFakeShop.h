#pragma once
// The fake shop: PHP's built-in server behaving as the shop's own API is
// expected to (tests/support/data/fakeshop.php), behind the local fake HTTPS
// service. It knows the test's API id and secret and checks every signature
// with PHP's own sha1; each recorded request carries the outcome of its check
// ("check": "signature-ok", "credentials-ok", "challenged", ...).

#include "support/U_TestHttpServers.h"
#include "support/U_TestHttpsFake.h"

#include <QJsonObject>
#include <QList>
#include <QString>

#include <memory>

namespace brevanto::test {

struct rWinkelAntwoord {
  int status = 200;
  QList<QPair<QByteArray, QByteArray>> headers;
  QByteArray body;
  QByteArray voorBody;  // text before the body
  int pauzeMs = 0;
  bool doden = false;  // the server ends itself in mid-request
};

class TTestFakeShop {
 public:
  TTestFakeShop(const QString& id, const QString& secret);
  bool Ready() const;
  QString Error() const;

  TPhpHttpServer& Php() { return *php_; }
  THttpsFake& Https() { return *https_; }
  const THttpsFake& Https() const { return *https_; }
  const TTestCertificates& Certificates() const { return certificates_; }
  quint16 PhpPort() const { return php_->Port(); }
  quint16 HttpsPort() const { return https_->Port(); }

  // A canned reply for a path (as the shop receives it, "//budget.php" too);
  // Geen removes it.
  void Antwoord(const QString& path, const rWinkelAntwoord& antwoord);
  void Geen(const QString& path);

  // What the shop received, oldest first (method, path, query, headers,
  // body Base64, check, and for the signed calls the decoded values).
  QList<QJsonObject> Requests() const { return php_->Requests(); }
  void ClearRequests();
  // The mails queued so far (decoded query values), oldest first.
  QList<QJsonObject> Queued() const;

 private:
  TTestCertificates certificates_;
  std::unique_ptr<TPhpHttpServer> php_;
  std::unique_ptr<THttpsFake> https_;
  QString state_;
};

}  // namespace brevanto::test
