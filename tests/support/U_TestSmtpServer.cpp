/*
 * Runs a Python SMTP server as a child process and reads back what it captured. The constructor
 * tries loopback addresses until Starten reports a server that printed its ready line; when none
 * does, Ready stays false and Error holds the reason. The two processes share no memory: options
 * go over as command line arguments, and results come back as files in the capture folder, which
 * the query methods read anew at each call. The destructor stops a server that still runs.
 */
#include "support/U_TestSmtpServer.h"

#include "support/U_TestEnvironment.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>

#include <unistd.h>

namespace brevanto::test {

namespace {

// These words are the values of the script's --mode argument, so a change here needs the same
// change there.
QString ModusNaam(tSmtpTestModus modus) {
  switch (modus) {
    case tSmtpTestModus::stStartTls:
      return QStringLiteral("starttls");
    case tSmtpTestModus::stAangeboden:
      return QStringLiteral("offered");
    case tSmtpTestModus::stZonderTls:
      return QStringLiteral("plain");
    case tSmtpTestModus::stImpliciet:
      return QStringLiteral("implicit");
    case tSmtpTestModus::stGroet554:
      return QStringLiteral("greet554");
    case tSmtpTestModus::stStil:
      return QStringLiteral("silent");
  }
  return {};
}

// A file that cannot be opened reads as empty, so a query made before the server wrote anything
// gives zero or an empty list instead of an error.
QByteArray Lees(const QString& pad) {
  QFile f(pad);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

TTestSmtpServer::TTestSmtpServer(const TTestCertificates& certificaten, const rSmtpTestOpties& opties)
    : opties_(opties) {
  if (!certificaten.Ready()) {
    error_ = certificaten.Error();
    return;
  }
  // An address of its own: a start beside the process's id, the next one
  // when another server (of a test running beside this one) has it.
  static int volgende = 0;
  // Process id 1000 gives 7000 % 240 = 40, so the first server tries 127.0.0.42. The counter is
  // static and moves on with every attempt, so the next server of this process starts at
  // 127.0.0.43. The last number stays within 2 to 251.
  const int basis = int((getpid() * 7) % 240);
  for (int poging = 0; poging < 40 && !ready_; ++poging) {
    const int n = 2 + (basis + volgende++) % 250;
    // Only a taken address is worth another attempt; any other failure would come back on the next
    // address too, so it ends the search with its error kept.
    if (!Starten(certificaten, QStringLiteral("127.0.0.%1").arg(n)) && !error_.contains(QLatin1String("address-taken")))
      return;
  }
}

bool TTestSmtpServer::Starten(const TTestCertificates& certificaten, const QString& host) {
  host_ = host;
  QString cert;
  QString key;
  // The first case needs a certificate made for this very host, so it is chosen per attempt, after
  // the address is known. The other two take ready-made files that do not depend on the host.
  switch (opties_.certificaat) {
    case tSmtpTestCertificaat::scGoed:
      if (!certificaten.CertificaatVoorAdres(host, &cert, &key, &error_))
        return false;
      break;
    case tSmtpTestCertificaat::scAnderAdres:
      cert = certificaten.CertFile();
      key = certificaten.KeyFile();
      break;
    case tSmtpTestCertificaat::scOnbekendeUitgever:
      cert = certificaten.CertFile(tTestCertificaat::tcOnbekendeUitgever);
      key = certificaten.KeyFile(tTestCertificaat::tcOnbekendeUitgever);
      break;
  }
  // The folder has to exist before the server starts, since its path goes along as --capture.
  QDir().mkpath(CaptureMap());
  QStringList argumenten{SourcePath(QStringLiteral("tests/support/smtp_server.py")),
                         QStringLiteral("--host"),
                         host,
                         QStringLiteral("--port"),
                         QString::number(opties_.poort),
                         QStringLiteral("--mode"),
                         ModusNaam(opties_.modus),
                         QStringLiteral("--cert"),
                         cert,
                         QStringLiteral("--key"),
                         key,
                         QStringLiteral("--user"),
                         Gebruiker(),
                         QStringLiteral("--password"),
                         Wachtwoord(),
                         QStringLiteral("--capture"),
                         CaptureMap()};
  for (const QString& adres : opties_.weigerOntvangers)
    argumenten << QStringLiteral("--refuse-rcpt") << adres;
  if (opties_.maxGrootte > 0)
    argumenten << QStringLiteral("--max-size") << QString::number(opties_.maxGrootte);
  // Here 0 is a real value (the very first mail is hit), so a negative number means off. For the
  // size limit above, 0 itself means off.
  if (opties_.verbrekenNa >= 0)
    argumenten << QStringLiteral("--drop-after") << QString::number(opties_.verbrekenNa);
  if (opties_.antwoord421Na >= 0)
    argumenten << QStringLiteral("--421-after") << QString::number(opties_.antwoord421Na);
  // Debian's own interpreter: its aiosmtpd is the one tools/deps installs.
  process_.setProcessChannelMode(QProcess::SeparateChannels);
  OwnProcessGroup(process_);
  process_.start(QStringLiteral("/usr/bin/python3"), argumenten);
  if (!process_.waitForStarted(5000)) {
    error_ = process_.errorString();
    return false;
  }
  QByteArray regel;
  QElapsedTimer timer;
  timer.start();
  // The ready line can arrive in pieces, so output is collected until a newline. Waiting in steps
  // of 200 ms lets the loop notice within a moment that the process died, instead of sitting out
  // the full 15 seconds.
  while (!regel.contains('\n') && timer.elapsed() < 15000 && process_.state() == QProcess::Running) {
    process_.waitForReadyRead(200);
    regel += process_.readAllStandardOutput();
  }
  if (regel.startsWith("ready")) {
    ready_ = true;
    return true;
  }
  // A failing server gets up to two seconds to finish, so that its last output is in the error
  // text. The constructor looks for "address-taken" in that text to decide whether to go on.
  process_.waitForFinished(2000);
  regel += process_.readAllStandardOutput();
  error_ = QStringLiteral("the SMTP server did not start on %1: ").arg(host) + QString::fromLocal8Bit(regel) +
           QString::fromLocal8Bit(process_.readAllStandardError());
  // The same QProcess is started again for the next address, which works only when it is no longer
  // running.
  StopServerProcess(process_);
  return false;
}

TTestSmtpServer::~TTestSmtpServer() {
  if (process_.state() != QProcess::NotRunning)
    StopServerProcess(process_);
}

QList<rSmtpOntvangen> TTestSmtpServer::Berichten() const {
  QList<rSmtpOntvangen> berichten;
  const QDir map(CaptureMap());
  // Sorting by name gives the order of the result, so the script's file names have to sort in
  // order of arrival.
  for (const QString& naam : map.entryList({QStringLiteral("*.eml")}, QDir::Files, QDir::Name)) {
    rSmtpOntvangen b;
    b.bestand = map.filePath(naam);
    b.bytes = Lees(b.bestand);
    // The envelope is in a .json file with the same base name as the message. If it is absent or
    // not valid JSON, info is an empty object.
    b.info = QJsonDocument::fromJson(Lees(map.filePath(QFileInfo(naam).completeBaseName() + QStringLiteral(".json"))))
                 .object();
    berichten << b;
  }
  return berichten;
}

int TTestSmtpServer::Verbindingen() const {
  return Lees(CaptureMap() + QStringLiteral("/connections.txt")).trimmed().toInt();
}

QStringList TTestSmtpServer::AuthPogingen() const {
  QStringList regels;
  for (const QByteArray& r : Lees(CaptureMap() + QStringLiteral("/auth.txt")).split('\n'))
    if (!r.isEmpty())
      regels << QString::fromUtf8(r);
  return regels;
}

QList<QByteArray> TTestSmtpServer::WachtwoordVormen() const {
  const QByteArray wachtwoord = Wachtwoord().toUtf8();
  // AUTH PLAIN encodes NUL, user, NUL, password as one piece. The first NUL is built as an array
  // of length 1 because a string literal would end at it and add nothing.
  return {wachtwoord, wachtwoord.toBase64(),
          (QByteArray(1, '\0') + Gebruiker().toUtf8() + '\0' + wachtwoord).toBase64()};
}

QStringList BestandenMetGeheim(const QString& map, const QList<QByteArray>& vormen, int* gelezen) {
  QStringList gevonden;
  *gelezen = 0;
  QDirIterator it(map, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    QFile f(it.next());
    if (!f.open(QIODevice::ReadOnly))
      continue;
    // Counted after the open succeeded, so files that could not be read do not make the search
    // look wider than it was.
    ++*gelezen;
    const QByteArray inhoud = f.readAll();
    for (const QByteArray& v : vormen)
      if (inhoud.contains(v)) {
        gevonden << it.filePath();
        // One form is enough: a file is listed once, however many forms it holds.
        break;
      }
  }
  return gevonden;
}

}  // namespace brevanto::test
