// bench-transport [--work DIR] [--files N] [--large-mb M]
//
// The uploads of a publication through the transport facade (its window
// shown offscreen, its progress list filled) on each road: FTP with TLS,
// plain FTP and SFTP, against the local test servers; beside the same
// transfers by the command-line clients: curl with every file in one run,
// and sftp -b with one put per file, told the cipher and MAC our connection
// negotiated. Connecting and closing stay outside the timing.
//
//   transport: ftp-tls 2,000 files of 50 KB X MB/s, 200 MB Y MB/s (cipher, mac); ratio to curl Rs, Rl

#include "benchdata/U_BenchData.h"
#include "foundation/U_files.h"
#include "platform/net/U_HttpClient.h"
#include "publication/transport/D_FTP.h"
#include "publication/transport/U_SecureFTPObject.h"
#include "support/U_TestFileServers.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>

using namespace brevanto;

namespace {

// Throughput of one road, for the small files together and for the large file alone. A figure of 0
// means that there is nothing to compare with, and Regel then prints a ratio of 0.
struct rMeting {
  double smallMBs = 0;
  double largeMBs = 0;
};

// Counts a megabyte as 1,048,576 bytes: 104,857,600 bytes in 2,000 ms give 100 / 2 = 50. A time of
// zero or less gives 0 instead of a division by zero.
double MBs(qint64 bytes, qint64 ms) {
  return ms <= 0 ? 0.0 : (bytes / 1048576.0) / (ms / 1000.0);
}

// Runs one command-line client to its end and leaves the elapsed time in ms. The clock starts
// before the process does, so the client's own start and login count too. The result is true only
// for a normal exit with code 0; when the client never started, ms keeps its old value.
bool Draaien(const QString& program, const QStringList& args, const QString& folder, qint64& ms,
             const QByteArray& invoer = {}) {
  QProcess p;
  p.setWorkingDirectory(folder);
  // With both channels merged, the readAll below also finds what the client wrote to standard
  // error.
  p.setProcessChannelMode(QProcess::MergedChannels);
  QElapsedTimer klok;
  klok.start();
  p.start(program, args);
  if (!p.waitForStarted(20000))
    return false;
  // Closing the channel gives the client its end of input. A client that reads its commands from
  // standard input would otherwise keep waiting, and the wait below has no limit.
  if (!invoer.isEmpty()) {
    p.write(invoer);
    p.closeWriteChannel();
  }
  // -1 waits without a limit, because a large transfer may outlast the default of 30 seconds.
  const bool klaar = p.waitForFinished(-1);
  ms = klok.elapsed();
  if (!klaar || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
    std::fprintf(stderr, "%s failed: %s\n", qPrintable(program), p.readAll().right(2000).constData());
    return false;
  }
  return true;
}

// Our road: the facade, connected once.
bool Ons(TFTPDialoog& d, const QStringList& klein, const QString& groot, const QString& map, qint64 kleinBytes,
         rMeting& m) {
  // The caller has already connected and opened the target folder, and closes the connection
  // afterwards, so the clock sees the uploads alone. The first upload that fails ends the
  // measurement, since a partial set would give a false speed.
  QElapsedTimer klok;
  klok.start();
  for (const QString& pad : klein)
    if (!d.Upload(pad, map, QFileInfo(pad).fileName(), false, false)) {
      std::fprintf(stderr, "upload of %s failed\n", qPrintable(pad));
      return false;
    }
  m.smallMBs = MBs(kleinBytes, klok.elapsed());
  // The large file gets a clock of its own, apart from the small files.
  klok.restart();
  if (!d.Upload(groot, map, QFileInfo(groot).fileName(), false, false))
    return false;
  m.largeMBs = MBs(QFileInfo(groot).size(), klok.elapsed());
  return true;
}

// The ratios divide our speed by that of the reference, so above 1 we are faster: 80 MB/s against
// 100 MB/s prints 0.80.
void Regel(const char* weg, int files, qint64 fileKB, qint64 largeMB, const rMeting& ons, const rMeting& ref,
           const QString& methoden, const char* refNaam) {
  // The English locale groups the count as 2,000 whatever the language of the machine.
  std::printf("transport: %s %s files of %lld KB %.1f MB/s, %lld MB %.1f MB/s (%s); ratio to %s %.2f, %.2f\n", weg,
              qPrintable(QLocale(QLocale::English).toString(files)), static_cast<long long>(fileKB), ons.smallMBs,
              static_cast<long long>(largeMB), ons.largeMBs, qPrintable(methoden), refNaam,
              ref.smallMBs > 0 ? ons.smallMBs / ref.smallMBs : 0.0,
              ref.largeMBs > 0 ? ons.largeMBs / ref.largeMBs : 0.0);
  std::printf("  (%s: %.1f MB/s, %.1f MB/s)\n", refNaam, ref.smallMBs, ref.largeMBs);
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  // Must come before the QApplication, which chooses its platform plugin while it is constructed.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QCommandLineParser parser;
  parser.addHelpOption();
  const QCommandLineOption work(QStringLiteral("work"), QStringLiteral("Folder for the files (default: temporary)."),
                                QStringLiteral("DIR"));
  const QCommandLineOption files(QStringLiteral("files"), QStringLiteral("Number of 50 KB files (2000)."),
                                 QStringLiteral("N"), QStringLiteral("2000"));
  const QCommandLineOption largeMb(QStringLiteral("large-mb"), QStringLiteral("Size of the large file (200)."),
                                   QStringLiteral("M"), QStringLiteral("200"));
  const QCommandLineOption roads(QStringLiteral("roads"), QStringLiteral("The roads to measure (ftp-tls,ftp,sftp)."),
                                 QStringLiteral("LIST"), QStringLiteral("ftp-tls,ftp,sftp"));
  parser.addOptions({work, files, largeMb, roads});
  parser.process(app);
  const int aantal = parser.value(files).toInt();
  const qint64 grootMB = parser.value(largeMb).toLongLong();
  constexpr qint64 kKB = 50;

  // Removes itself with its contents when main ends; files in a folder given with --work stay
  // there.
  QTemporaryDir tijdelijk;
  const QString basis = parser.isSet(work) ? parser.value(work) : tijdelijk.path();
  const QString bron = basis + QStringLiteral("/upload");
  const QString admin = basis + QStringLiteral("/admin");
  QDir().mkpath(admin);
  TAdminFolderScope adminScope(admin);
  std::printf("writing %d files of %lld KB and one of %lld MB...\n", aantal, static_cast<long long>(kKB),
              static_cast<long long>(grootMB));
  std::fflush(stdout);
  // The large file is the last of the list. Once it is taken off, paden holds just the small
  // files, which the rest of main relies on.
  QStringList paden = bench::WriteUploadFiles(bron, aantal, kKB * 1024, grootMB * 1024 * 1024);
  const QString groot = paden.takeLast();
  // With the defaults 2,000 * 50 * 1024 = 102,400,000 bytes, about 97.7 MB.
  const qint64 kleinBytes = static_cast<qint64>(aantal) * kKB * 1024;
  // Bare names suffice for the reference clients, because they run with the source folder as their
  // working folder.
  QStringList namen;
  for (const QString& p : paden)
    namen << QFileInfo(p).fileName();
  FTPTestHook().pauzeFactor = 0;

  // Lives outside the loop because each FTP server receives a pointer to it and curl reads its CA
  // file.
  test::TTestCertificates certificaten;
  net::SetExtraTrustedCaFile(certificaten.CaFile());

  // Names must match exactly and spaces are not trimmed: "ftp, sftp" measures plain FTP but not
  // SFTP.
  const QStringList wegen = parser.value(roads).split(u',');
  // FTP, with TLS and plain.
  for (const bool tls : {true, false}) {
    if (!wegen.contains(tls ? QStringLiteral("ftp-tls") : QStringLiteral("ftp")))
      continue;
    // Every pass has its own server, declared before the dialog so that it is destroyed after it.
    test::TTestFtpServer server(tls ? test::tFtpTls::ftAangeboden : test::tFtpTls::ftGeen, &certificaten);
    if (!server.Ready()) {
      std::fprintf(stderr, "FTP server: %s\n", qPrintable(server.Error()));
      return 1;
    }
    TFTPDialoog d;
    d.show();
    if (!d.LegVerbinding(server.Settings()))
      return 1;
    // Our files go into "ons" and those of curl into "curl", so neither run meets files of the
    // other.
    d.MaakMap(QStringLiteral("ons"), {});
    d.OpenDirectory(QStringLiteral("ons"), {}, ctrfNone);
    rMeting ons;
    if (!Ons(d, paden, groot, {}, kleinBytes, ons))
      return 1;
    d.SluitVerbinding();

    // Written anew for each server, and closed before curl starts so that the whole line is on
    // disk.
    const QString netrc = basis + QStringLiteral("/netrc");
    QFile n(netrc);
    n.open(QIODevice::WriteOnly | QIODevice::Truncate);
    n.write(
        QStringLiteral("machine 127.0.0.1 login %1 password \"%2\"\n").arg(server.User(), server.Password()).toUtf8());
    n.close();
    QFile::setPermissions(netrc, QFile::ReadOwner | QFile::WriteOwner);
    // Shared by both curl runs. -sS hides the progress meter but keeps the error messages, which
    // Draaien prints on a failure.
    QStringList args{QStringLiteral("-sS"), QStringLiteral("--netrc-file"), netrc, QStringLiteral("--ftp-create-dirs")};
    // --ssl-reqd makes curl fail rather than continue without TLS, and the cap at 1.2 keeps it at
    // the version named in the result line.
    if (tls)
      args << QStringLiteral("--ssl-reqd") << QStringLiteral("--tls-max") << QStringLiteral("1.2")
           << QStringLiteral("--cacert") << certificaten.CaFile();
    // The closing slash makes curl add the name of the local file to the address.
    const QString url = QStringLiteral("ftp://127.0.0.1:%1/curl/").arg(server.Port());
    rMeting ref;
    qint64 ms = 0;
    // curl expands the braces itself: {a,b} uploads a and then b in one process. File names may
    // therefore hold no commas or braces.
    if (!Draaien(QStringLiteral("curl"), args + QStringList{QStringLiteral("-T"), u'{' + namen.join(u',') + u'}', url},
                 bron, ms))
      return 1;
    ref.smallMBs = MBs(kleinBytes, ms);
    if (!Draaien(QStringLiteral("curl"), args + QStringList{QStringLiteral("-T"), QFileInfo(groot).fileName(), url},
                 bron, ms))
      return 1;
    ref.largeMBs = MBs(QFileInfo(groot).size(), ms);
    Regel(tls ? "ftp-tls" : "ftp", aantal, kKB, grootMB, ons, ref,
          tls ? QStringLiteral("TLS 1.2") : QStringLiteral("plain"), "curl");
  }

  // SFTP.
  if (wegen.contains(QStringLiteral("sftp"))) {
    test::TTestSftpServer server;
    if (!server.Ready()) {
      std::fprintf(stderr, "SFTP server: %s\n", qPrintable(server.Error()));
      return 1;
    }
    // The host key as remembered after a confirmation.
    QFile pub(server.HostKeyFile() + QStringLiteral(".pub"));
    pub.open(QIODevice::ReadOnly);
    // A public key file holds type, key and an optional comment, separated by spaces. Without a
    // comment the key ends in the newline, hence the trimmed() below; value() yields an empty text
    // for a part that is absent.
    const QList<QByteArray> delen = pub.readAll().split(' ');
    // Has to be in place before LegVerbinding. The file is replaced as a whole, so it knows this
    // server alone; the brackets are the notation for a host with its own port.
    QFile bekend(SftpKnownHostsBestand());
    bekend.open(QIODevice::WriteOnly | QIODevice::Truncate);
    bekend.write(QStringLiteral("[127.0.0.1]:%1 ").arg(server.Port()).toUtf8() + delen.value(0) + ' ' +
                 delen.value(1).trimmed() + '\n');
    bekend.close();
    TFTPDialoog d;
    d.show();
    if (!d.LegVerbinding(server.Settings()))
      return 1;
    d.OpenDirectory({}, QStringLiteral("ons"), ctrfNone);
    // Read while the connection is open; the reference run needs both after it has closed.
    const QString cipher = d.locSecureFTPObject()->Cipher();
    const QString mac = d.locSecureFTPObject()->Mac();
    rMeting ons;
    if (!Ons(d, paden, groot, QStringLiteral("ons"), kleinBytes, ons))
      return 1;
    d.SluitVerbinding();

    // The reference logs in by the same key, decrypted for batch mode.
    const QString sleutel = basis + QStringLiteral("/id_bench");
    // QFile::copy does not overwrite, so a key left by an earlier run has to go first. ssh-keygen
    // rewrites the file in place, which is why it gets a copy and not the server's own key.
    QFile::remove(sleutel);
    QFile::copy(server.PrivateKeyFile(), sleutel);
    // ssh refuses a private key that other users can read.
    QFile::setPermissions(sleutel, QFile::ReadOwner | QFile::WriteOwner);
    qint64 ms = 0;
    if (!Draaien(QStringLiteral("ssh-keygen"),
                 {QStringLiteral("-q"), QStringLiteral("-p"), QStringLiteral("-P"), server.KeyPassPhrase(),
                  QStringLiteral("-N"), QString(), QStringLiteral("-m"), QStringLiteral("PEM"), QStringLiteral("-f"),
                  sleutel},
                 basis, ms))
      return 1;
    // Nobody can answer a question in batch mode, so the host key is accepted unasked and the
    // user's own list of hosts stays untouched. The same cipher and MAC on both sides keep the
    // ratio from measuring a difference in algorithms. "-b -" reads the commands that Draaien
    // writes to standard input.
    const QStringList sftpArgs{QStringLiteral("-q"),
                               QStringLiteral("-i"),
                               sleutel,
                               QStringLiteral("-P"),
                               QString::number(server.Port()),
                               QStringLiteral("-o"),
                               QStringLiteral("StrictHostKeyChecking=no"),
                               QStringLiteral("-o"),
                               QStringLiteral("UserKnownHostsFile=/dev/null"),
                               QStringLiteral("-o"),
                               QStringLiteral("Ciphers=") + cipher,
                               QStringLiteral("-o"),
                               QStringLiteral("MACs=") + mac,
                               QStringLiteral("-b"),
                               QStringLiteral("-"),
                               server.User() + QStringLiteral("@127.0.0.1")};
    // A batch stops at the first command that fails; the leading dash exempts this one, so an
    // existing folder does no harm.
    QByteArray batch = "-mkdir ref\n";
    for (const QString& naam : namen)
      batch += "put " + naam.toUtf8() + " ref/" + naam.toUtf8() + '\n';
    rMeting ref;
    if (!Draaien(QStringLiteral("sftp"), sftpArgs, bron, ms, batch))
      return 1;
    ref.smallMBs = MBs(kleinBytes, ms);
    // A new login, but no mkdir: the first batch has left the folder in place.
    if (!Draaien(QStringLiteral("sftp"), sftpArgs, bron, ms,
                 "put " + QFileInfo(groot).fileName().toUtf8() + " ref/" + QFileInfo(groot).fileName().toUtf8() + '\n'))
      return 1;
    ref.largeMBs = MBs(QFileInfo(groot).size(), ms);
    Regel("sftp", aantal, kKB, grootMB, ons, ref, cipher + QStringLiteral(", ") + mac, "sftp");
  }
  return 0;
}
