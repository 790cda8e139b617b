/*
 * Plays a Microsoft 365 sign-in and mailbox by installing a Python handler in the local HTTPS
 * fake. The test and the handler share two files in a temporary folder: Schakelaars writes the
 * switches, Staat reads back what the handler recorded, and Geheimen collects from that state the
 * secrets a test can search for. Aanmelden plays the browser's part of the sign-in. The functions
 * at the end put one certificate authority, shared by the whole test program, in the database the
 * web engine reads.
 */
#include "support/U_TestGraphFake.h"

#include "platform/net/U_HttpClient.h"
#include "support/U_TestEnvironment.h"
#include "support/U_TestNetwork.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QSaveFile>
#include <QUrl>
#include <QUrlQuery>

namespace brevanto::test {

namespace {
// Encodes all but letters, digits and "-._~": "a b&c" becomes "a%20b%26c".
QByteArray Coderen(const QString& tekst) {
  return QUrl::toPercentEncoding(tekst);
}
}  // namespace

TTestGraphFake::TTestGraphFake(const TTestCertificates& certificates) : https_(certificates) {
  if (!https_.Ready())
    return;
  // Two assignments with the folder's paths are put before the script, so that it finds the files
  // this object uses. The handler takes all methods and, by the prefix "/", all paths.
  QFile bron(SourcePath(QStringLiteral("tests/support/data/graphfake.py")));
  bron.open(QIODevice::ReadOnly);
  // Temporary folders hold no quotes or backslashes.
  const QString kop = QStringLiteral("SWITCHES = '%1/switches.json'\nSTATE = '%1/state.json'\n").arg(folder_.path());
  https_.Handler(QStringLiteral("*"), QStringLiteral("/"), kop + QString::fromUtf8(bron.readAll()), /*prefix=*/true);
}

TTestGraphFake::~TTestGraphFake() = default;

QString TTestGraphFake::Host() const {
  return QStringLiteral("127.0.0.1:%1").arg(https_.Port());
}

void TTestGraphFake::Schakelaars(const QJsonObject& schakelaars) {
  // QSaveFile puts the new file in place in one step at commit, so a request that comes in
  // meanwhile reads the old switches or the new ones, never half a file.
  QSaveFile file(folder_.path() + QStringLiteral("/switches.json"));
  if (file.open(QIODevice::WriteOnly)) {
    file.write(QJsonDocument(schakelaars).toJson(QJsonDocument::Compact));
    file.commit();
  }
}

// An object without members comes back when the service has not written any state yet.
QJsonObject TTestGraphFake::Staat() const {
  QFile file(folder_.path() + QStringLiteral("/state.json"));
  if (!file.open(QIODevice::ReadOnly))
    return {};
  return QJsonDocument::fromJson(file.readAll()).object();
}

QString TTestGraphFake::Aanmelden(const QString& autorisatieUrl) const {
  net::THttpClient client;
  net::rHttpRequest pagina;
  pagina.url = autorisatieUrl;
  const net::rHttpResponse p = client.Perform(pagina);
  if (p.status != 200)
    return {};
  // The query is split while still encoded, so that an encoded "&" within a value does not cut it
  // in two. The values are then decoded and encoded again for the form.
  const QUrlQuery query(QUrl(autorisatieUrl).query(QUrl::FullyEncoded));
  QByteArray form;
  for (const auto& [naam, waarde] : query.queryItems(QUrl::FullyDecoded)) {
    if (!form.isEmpty())
      form += '&';
    form += Coderen(naam) + '=' + Coderen(waarde);
  }
  net::rHttpRequest verzenden;
  verzenden.method = "POST";
  verzenden.url = QStringLiteral("https://%1/login").arg(Host());
  verzenden.contentType = "application/x-www-form-urlencoded";
  verzenden.body = form;
  // The redirect must not be followed: its Location is the result, and the code and state are in
  // it. An answer without that header gives an empty string.
  verzenden.maxRedirects = 0;
  const net::rHttpResponse r = client.Perform(verzenden);
  return QString::fromUtf8(r.Header("Location"));
}

QList<QByteArray> TTestGraphFake::Geheimen() const {
  const QJsonObject staat = Staat();
  QStringList waarden;
  for (const QJsonValue& a : staat[QStringLiteral("access")].toArray())
    waarden << a.toString();
  waarden << staat[QStringLiteral("refresh")].toObject().keys();
  waarden << staat[QStringLiteral("codes")].toObject().keys();
  // The codes the token endpoint took, and the verifiers sent with them.
  for (const QJsonValue& v : staat[QStringLiteral("token_requests")].toArray()) {
    const QUrlQuery form(v.toObject()[QStringLiteral("raw")].toString());
    for (const char* lid : {"code", "code_verifier", "refresh_token"}) {
      const QString w = form.queryItemValue(QString::fromLatin1(lid), QUrl::FullyDecoded);
      if (!w.isEmpty())
        waarden << w;
    }
  }
  QList<QByteArray> uit;
  for (const QString& w : std::as_const(waarden)) {
    if (w.isEmpty())
      continue;
    // Both forms are needed to find a secret in a log or a request: "a/b" is also looked for as
    // "a%2Fb". A value that encoding leaves alone is listed once.
    for (const QByteArray& vorm : {w.toUtf8(), QUrl::toPercentEncoding(w)})
      if (!uit.contains(vorm))
        uit << vorm;
  }
  return uit;
}

const TTestCertificates& WebEngineCertificaten() {
  // Never deleted, so the authority's files last until the program ends, whichever test asks for
  // them last.
  static TTestCertificates* certificaten = new TTestCertificates;
  return *certificaten;
}

QString WebEngineVertrouwen() {
  static QString gedaan;
  const TTestCertificates& certificaten = WebEngineCertificaten();
  if (!certificaten.Ready())
    return certificaten.Error();
  // A second call for the same authority has nothing left to do.
  if (gedaan == certificaten.CaFile())
    return {};
  const QString db = QDir::homePath() + QStringLiteral("/.pki/nssdb");
  QDir().mkpath(db);
  const QString certutil = FindTool(QStringLiteral("certutil"));
  if (certutil.isEmpty())
    return QStringLiteral("certutil is needed; run tools/deps");
  QProcess p;
  // Making the database fails when there is one already, so its exit code is not looked at; the
  // import below decides.
  p.start(certutil, {"-N", "-d", "sql:" + db, "--empty-password"});
  p.waitForFinished(20000);
  // "C,," trusts the authority for issuing TLS server certificates and for nothing else.
  p.start(certutil, {"-A", "-n", "brevanto-test-ca", "-t", "C,,", "-i", certificaten.CaFile(), "-d", "sql:" + db});
  p.waitForFinished(20000);
  if (p.exitCode() != 0)
    return QString::fromLocal8Bit(p.readAllStandardError());
  gedaan = certificaten.CaFile();
  return {};
}

}  // namespace brevanto::test
