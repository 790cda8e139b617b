/*
 * Runs a PHP script as the shop with an HTTPS service in front of it, and steers it through files.
 * Antwoord writes a reply as JSON into the state folder the script is told of, Geen deletes it,
 * and Queued reads a log from the same folder.
 */
#include "support/U_TestFakeShop.h"

#include "support/U_TestEnvironment.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>

namespace brevanto::test {

TTestFakeShop::TTestFakeShop(const QString& id, const QString& secret) {
  php_ = std::make_unique<TPhpHttpServer>(
      SourcePath(QStringLiteral("tests/support/data/fakeshop.php")),
      QList<QPair<QString, QString>>{{QStringLiteral("BR_SHOP_ID"), id},
                                     {QStringLiteral("BR_SHOP_SECRET"), secret},
                                     // relative to the server's own folder
                                     {QStringLiteral("BR_SHOP_STATE"), QStringLiteral("shop")}});
  // The script gets this folder as "shop", relative to the server's folder; the two must change
  // together.
  state_ = php_->Folder() + QStringLiteral("/shop");
  QDir().mkpath(state_ + QStringLiteral("/canned"));
  // PHP has to start first, since its port goes into the HTTPS service; without it 0 is passed and
  // Ready() gives false.
  https_ = std::make_unique<THttpsFake>(certificates_, php_->Ready() ? php_->Port() : 0);
}

bool TTestFakeShop::Ready() const {
  return certificates_.Ready() && php_->Ready() && https_->Ready();
}

QString TTestFakeShop::Error() const {
  return certificates_.Error() + php_->Error() + https_->Error();
}

namespace {
// Hashing makes one flat file name of a path with slashes. The exact text counts: "/budget.php"
// and "//budget.php" have separate replies.
QString CannedFile(const QString& state, const QString& path) {
  return state + QStringLiteral("/canned/") +
         QString::fromLatin1(QCryptographicHash::hash(path.toUtf8(), QCryptographicHash::Sha1).toHex()) +
         QStringLiteral(".json");
}
}  // namespace

void TTestFakeShop::Antwoord(const QString& path, const rWinkelAntwoord& antwoord) {
  // Pairs in an array, not an object, keep the order and repeated header names.
  QJsonArray headers;
  for (const auto& [naam, waarde] : antwoord.headers)
    headers.append(QJsonArray{QString::fromUtf8(naam), QString::fromUtf8(waarde)});
  const QJsonObject c{{"status", antwoord.status},
                      {"headers", headers},
                      {"body", QString::fromLatin1(antwoord.body.toBase64())},
                      {"before", QString::fromUtf8(antwoord.voorBody)},
                      {"pause_ms", antwoord.pauzeMs},
                      {"kill", antwoord.doden}};
  WriteFile(CannedFile(state_, path), QJsonDocument(c).toJson(QJsonDocument::Compact));
}

void TTestFakeShop::Geen(const QString& path) {
  QFile::remove(CannedFile(state_, path));
}

void TTestFakeShop::ClearRequests() {
  php_->ClearRequests();
  https_->ClearRequests();
}

QList<QJsonObject> TTestFakeShop::Queued() const {
  return JsonRegels(state_ + QStringLiteral("/queued.jsonl"));
}

}  // namespace brevanto::test
