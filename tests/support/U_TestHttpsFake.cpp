/*
 * Runs a Python process that answers HTTPS on loopback and talks to it through files in one
 * temporary folder: the process reports its port in one, takes its route table from another and
 * logs requests to a third. The constructor blocks until the port takes connections or the start
 * has failed, so a test checks Ready before it uses a URL. Route, Handler and ClearRoutes change
 * the list in memory and then write the whole table anew, so routes can change while the process
 * runs.
 */
#include "support/U_TestHttpsFake.h"

#include "support/U_TestEnvironment.h"
#include "support/U_TestNetwork.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSaveFile>

namespace brevanto::test {

THttpsFake::THttpsFake(const TTestCertificates& certificates, quint16 backendPort, tTestCertificaat soort) {
  if (!certificates.Ready()) {
    error_ = certificates.Error();
    return;
  }
  const QString python = QFileInfo::exists(QStringLiteral("/usr/bin/python3")) ? QStringLiteral("/usr/bin/python3")
                                                                               : FindTool(QStringLiteral("python3"));
  if (python.isEmpty()) {
    error_ = QStringLiteral("python3 is needed; run tools/deps");
    return;
  }
  const QString map = folder_.path();
  const QString poortBestand = map + QStringLiteral("/port");
  process_.setProcessChannelMode(QProcess::SeparateChannels);
  // Comes before start, so that the child is launched in its own group and StopServerProcess can
  // end that group as a whole.
  OwnProcessGroup(process_);
  process_.start(python, {SourcePath(QStringLiteral("tests/support/data/httpsfake.py")), QStringLiteral("--port-file"),
                          poortBestand, QStringLiteral("--cert"), certificates.CertFile(soort), QStringLiteral("--key"),
                          certificates.KeyFile(soort), QStringLiteral("--routes"), map + QStringLiteral("/routes.json"),
                          QStringLiteral("--log"), map + QStringLiteral("/requests.log"), QStringLiteral("--backend"),
                          QString::number(backendPort)});
  if (!process_.waitForStarted(5000)) {
    error_ = process_.errorString();
    return;
  }
  // A process that dies before it writes its port ends the wait early, instead of using up the 10
  // seconds.
  WaitUntil([&] { return QFile::exists(poortBestand) || process_.state() != QProcess::Running; }, 10000);
  QFile poort(poortBestand);
  if (poort.open(QIODevice::ReadOnly))
    port_ = static_cast<quint16>(poort.readAll().trimmed().toUInt());
  // A missing or empty port file leaves port_ at 0, and the connection test is then skipped.
  ready_ = port_ > 0 && WaitForServerPort(port_, process_, 10000);
  if (!ready_) {
    error_ = QStringLiteral("the fake HTTPS service did not start: ") +
             QString::fromLocal8Bit(process_.readAllStandardError());
    StopServerProcess(process_);
  }
}

THttpsFake::~THttpsFake() {
  // The process is stopped before the members are destroyed, so it no longer runs when its folder
  // is removed.
  StopServerProcess(process_);
}

QString THttpsFake::Url(const QString& pathAndQuery) const {
  // The path goes in last, so a percent escape in it such as %20 is not taken for a place marker.
  return QStringLiteral("https://127.0.0.1:%1%2").arg(port_).arg(pathAndQuery);
}

void THttpsFake::Route(const QString& method, const QString& path, const QList<rFakeAntwoord>& antwoorden,
                       bool prefix) {
  QJsonArray replies;
  for (const rFakeAntwoord& a : antwoorden) {
    QJsonArray headers;
    for (const auto& [naam, waarde] : a.headers)
      headers.append(QJsonArray{QString::fromUtf8(naam), QString::fromUtf8(waarde)});
    // The body travels as Base64 because a JSON string holds text and a body may be any bytes;
    // voorBody goes as UTF-8 text.
    replies.append(QJsonObject{{"status", a.status},
                               {"headers", headers},
                               {"body", QString::fromLatin1(a.body.toBase64())},
                               {"before", QString::fromUtf8(a.voorBody)},
                               {"pause_before_ms", a.pauzeVoorMs},
                               {"pause_during_ms", a.pauzeTijdensMs},
                               {"close_mid_reply", a.afbrekenHalverwege}});
  }
  routes_.append(QJsonObject{{"method", method}, {"path", path}, {"prefix", prefix}, {"replies", replies}});
  Schrijven();
}

void THttpsFake::Handler(const QString& method, const QString& path, const QString& pythonSource, bool prefix) {
  routes_.append(QJsonObject{{"method", method}, {"path", path}, {"prefix", prefix}, {"handler", pythonSource}});
  Schrijven();
}

void THttpsFake::ClearRoutes() {
  routes_.clear();
  Schrijven();
}

void THttpsFake::Schrijven() {
  // The service reads the table again when its stamp changes; a table
  // written within the same clock tick still differs in size or inode, as
  // the save goes through a new file.
  QSaveFile file(folder_.path() + QStringLiteral("/routes.json"));
  if (file.open(QIODevice::WriteOnly)) {
    QJsonArray lijst;
    for (const QJsonObject& r : routes_)
      lijst.append(r);
    file.write(QJsonDocument(lijst).toJson(QJsonDocument::Compact));
    // Until the commit the old table stays in place, so the service does not meet a half-written
    // one.
    file.commit();
  }
}

QList<QJsonObject> THttpsFake::Requests() const {
  return JsonRegels(folder_.path() + QStringLiteral("/requests.log"));
}

void THttpsFake::ClearRequests() {
  QFile::remove(folder_.path() + QStringLiteral("/requests.log"));
}

}  // namespace brevanto::test
