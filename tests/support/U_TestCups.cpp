/*
 * Runs a cupsd of the test's own on a loopback port, with its settings, spool and logs in a
 * temporary folder, and lets tests see what was printed. The constructor builds the folder and
 * starts the scheduler; queues are then added with lpadmin. A capture queue hands each job to a
 * shell backend that leaves two files per job in one folder, and the job methods wait for those
 * files and read them. InEigenPrintSysteem goes further and runs the current test again in a child
 * process whose CUPS_SERVER points at such a scheduler.
 */
#include "support/U_TestCups.h"

#include "support/U_TestHttpServers.h"
#include "support/U_TestNetwork.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTcpSocket>

#include <cups/cups.h>

#include <gtest/gtest.h>

#include <algorithm>

#include <grp.h>
#include <pwd.h>
#include <signal.h>
#include <unistd.h>

namespace brevanto::test {

namespace {

constexpr const char* kEigenCupsVariable = "BREVANTO_TEST_OWN_CUPS";

// Compares the count with the UTF-8 size, not with the number of characters, so text with accents
// is checked correctly and a short write counts as failure.
bool Schrijven(const QString& pad, const QString& inhoud) {
  QFile f(pad);
  return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(inhoud.toUtf8()) == inhoud.toUtf8().size();
}

// The account the scheduler's helpers run as: never root (cupsd refuses it),
// so the print system's own account when the tests run as root.
QString Gebruiker() {
  if (::geteuid() == 0)
    return QStringLiteral("lp");
  const passwd* p = ::getpwuid(::geteuid());
  return p ? QString::fromLocal8Bit(p->pw_name) : QString();
}
QString Groep() {
  if (::geteuid() == 0)
    return QStringLiteral("lp");
  const group* g = ::getgrgid(::getegid());
  return g ? QString::fromLocal8Bit(g->gr_name) : QString();
}
// Gives the test process's own group also for root, where Groep answers lp. Falls back to root
// when the group has no name.
QString SysteemGroep() {
  const group* g = ::getgrgid(::getegid());
  return g ? QString::fromLocal8Bit(g->gr_name) : QStringLiteral("root");
}

// The capture backend. Without arguments the scheduler asks which devices
// it offers; with them it prints: job id, user, title, copies, options and,
// when the scheduler gives one, the document's file (else the document is on
// its standard input). Both files are written under a temporary name and
// renamed, the details last, so a test that sees the details sees the whole
// document.
constexpr const char* kCaptureBackend = R"sh(#!/bin/sh
if [ $# -eq 0 ]; then
  echo 'direct capture "Unknown" "Capture queue of the tests"'
  exit 0
fi
map="${DEVICE_URI#capture:}"
tijdelijk="$map/.job-$1"
if [ $# -ge 6 ]; then
  cat -- "$6" > "$tijdelijk.document" || exit 1
else
  cat > "$tijdelijk.document" || exit 1
fi
{
  printf 'titel=%s\n' "$3"
  printf 'kopieen=%s\n' "$4"
  printf 'gebruiker=%s\n' "$2"
  printf 'wachtrij=%s\n' "$PRINTER"
  printf 'opties=%s\n' "$5"
} > "$tijdelijk.gegevens" || exit 1
mv -f "$tijdelijk.document" "$map/$1.document" && mv -f "$tijdelijk.gegevens" "$map/$1.gegevens" || exit 1
# One line per job in the page log: the scheduler writes one per page the
# printer reports, and no filter counts pages here.
echo "PAGE: 1 1" >&2
)sh";

// The capture queues' PPD: the sizes and duplex a printer offers, and types
// passed to the backend as they are ("0 -": no filter, no cost).
constexpr const char* kCapturePpd = R"ppd(*PPD-Adobe: "4.3"
*FormatVersion: "4.3"
*FileVersion: "1.0"
*LanguageVersion: English
*LanguageEncoding: ISOLatin1
*PCFileName: "CAPTURE.PPD"
*Manufacturer: "Brevanto tests"
*Product: "(Capture)"
*ModelName: "Brevanto capture queue"
*ShortNickName: "Brevanto capture queue"
*NickName: "Brevanto capture queue"
*PSVersion: "(3010.000) 0"
*LanguageLevel: "3"
*ColorDevice: True
*DefaultColorSpace: RGB
*FileSystem: False
*Throughput: "1"
*LandscapeOrientation: Plus90
*TTRasterizer: Type42
*cupsVersion: 2.4
*cupsFilter: "application/pdf 0 -"
*cupsFilter: "application/postscript 0 -"
*cupsFilter: "text/plain 0 -"
*cupsFilter: "image/png 0 -"
*cupsFilter: "image/jpeg 0 -"
*OpenUI *PageSize/Media Size: PickOne
*OrderDependency: 10 AnySetup *PageSize
*DefaultPageSize: A4
*PageSize A4/A4: "<</PageSize[595 842]>>setpagedevice"
*PageSize A5/A5: "<</PageSize[420 595]>>setpagedevice"
*PageSize A6/A6: "<</PageSize[297 420]>>setpagedevice"
*PageSize Letter/US Letter: "<</PageSize[612 792]>>setpagedevice"
*PageSize w176h283/Label 62 x 100 mm: "<</PageSize[176 283]>>setpagedevice"
*CloseUI: *PageSize
*OpenUI *PageRegion/Media Size: PickOne
*OrderDependency: 10 AnySetup *PageRegion
*DefaultPageRegion: A4
*PageRegion A4/A4: "<</PageSize[595 842]>>setpagedevice"
*PageRegion A5/A5: "<</PageSize[420 595]>>setpagedevice"
*PageRegion A6/A6: "<</PageSize[297 420]>>setpagedevice"
*PageRegion Letter/US Letter: "<</PageSize[612 792]>>setpagedevice"
*PageRegion w176h283/Label 62 x 100 mm: "<</PageSize[176 283]>>setpagedevice"
*CloseUI: *PageRegion
*DefaultImageableArea: A4
*ImageableArea A4/A4: "0 0 595 842"
*ImageableArea A5/A5: "0 0 420 595"
*ImageableArea A6/A6: "0 0 297 420"
*ImageableArea Letter/US Letter: "0 0 612 792"
*ImageableArea w176h283/Label 62 x 100 mm: "0 0 176 283"
*DefaultPaperDimension: A4
*PaperDimension A4/A4: "595 842"
*PaperDimension A5/A5: "420 595"
*PaperDimension A6/A6: "297 420"
*PaperDimension Letter/US Letter: "612 792"
*PaperDimension w176h283/Label 62 x 100 mm: "176 283"
*VariablePaperSize: True
*MaxMediaWidth: "1224"
*MaxMediaHeight: "2016"
*HWMargins: 0 0 0 0
*CustomPageSize True: "pop pop pop <</PageSize[5 -2 roll]/ImagingBBox null>>setpagedevice"
*ParamCustomPageSize Width: 1 points 36 1224
*ParamCustomPageSize Height: 2 points 36 2016
*ParamCustomPageSize WidthOffset: 3 points 0 0
*ParamCustomPageSize HeightOffset: 4 points 0 0
*ParamCustomPageSize Orientation: 5 int 0 0
*OpenUI *Duplex/2-Sided Printing: PickOne
*OrderDependency: 20 AnySetup *Duplex
*DefaultDuplex: None
*Duplex None/Off: "<</Duplex false>>setpagedevice"
*Duplex DuplexNoTumble/Long Edge: "<</Duplex true/Tumble false>>setpagedevice"
*Duplex DuplexTumble/Short Edge: "<</Duplex true/Tumble true>>setpagedevice"
*CloseUI: *Duplex
*DefaultFont: Courier
*Font Courier: Standard "(002.004S)" Standard ROM
)ppd";

}  // namespace

// The scheduler's programs folder: links to the system's helpers and
// backends, and the capture backend. Mode 0700 makes the scheduler run it as
// its own account (as root when the tests run as root), so it may write into
// the test's folder, which only that account can enter.
bool TTestCups::ProgrammaMapMaken(QString* fout) {
  const QString bin = folder_.path() + QStringLiteral("/bin");
  const QString systeem = QStringLiteral("/usr/lib/cups");
  QDir().mkpath(bin + QStringLiteral("/backend"));
  QDir().mkpath(bin + QStringLiteral("/filter"));
  QDir().mkpath(CaptureMap());
  for (const char* map : {"daemon", "notifier"})
    if (!QFile::link(systeem + QLatin1Char('/') + QLatin1String(map), bin + QLatin1Char('/') + QLatin1String(map))) {
      *fout = QStringLiteral("could not link ") + QLatin1String(map);
      return false;
    }
  // The backends are linked one by one because their folder has to be a real one that can hold the
  // capture backend too. A link that fails here is passed over, unlike the two folders above.
  for (const QFileInfo& backend : QDir(systeem + QStringLiteral("/backend")).entryInfoList(QDir::Files))
    QFile::link(backend.absoluteFilePath(), bin + QStringLiteral("/backend/") + backend.fileName());
  const QString capture = bin + QStringLiteral("/backend/capture");
  if (!Schrijven(capture, QString::fromUtf8(kCaptureBackend)) ||
      !QFile::setPermissions(capture, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner) ||
      !Schrijven(PpdPad(), QString::fromUtf8(kCapturePpd))) {
    *fout = QStringLiteral("could not write the capture backend or its PPD");
    return false;
  }
  return true;
}

TTestCups::TTestCups() {
  const QString cupsd = FindTool(QStringLiteral("cupsd"));
  if (cupsd.isEmpty() || FindTool(QStringLiteral("lpadmin")).isEmpty()) {
    error_ = QStringLiteral("cupsd and lpadmin (cups-daemon, cups-client) are needed; run tools/deps");
    return;
  }
  const QString map = folder_.path();
  for (const char* sub : {"etc", "spool", "tmp", "cache", "run", "log"})
    QDir(map).mkpath(QString::fromLatin1(sub));
  // This file holds the paths and accounts and is written once; cupsd.conf holds the port and is
  // written again for each attempt.
  const QString bestanden = map + QStringLiteral("/etc/cups-files.conf");
  const QString planner = map + QStringLiteral("/etc/cupsd.conf");
  if (!ProgrammaMapMaken(&error_))
    return;
  // The printcap too: by default the scheduler writes the machine's own.
  if (!Schrijven(bestanden,
                 QStringLiteral("ServerRoot %1/etc\nServerBin %1/bin\nRequestRoot %1/spool\nTempDir %1/tmp\n"
                                "CacheDir %1/cache\nStateDir %1/run\nPrintcap %5\n"
                                "AccessLog %1/log/access_log\nErrorLog %1/log/error_log\n"
                                "PageLog %1/log/page_log\nFileDevice Yes\nUser %2\nGroup %3\nSystemGroup %4\n")
                     .arg(map, Gebruiker(), Groep(), SysteemGroep(), PrintcapPad()))) {
    error_ = QStringLiteral("could not write ") + bestanden;
    return;
  }
  process_.setProcessChannelMode(QProcess::MergedChannels);
  // Its own process group, and none of the test's descriptors.
  process_.setChildProcessModifier([] { ::setpgid(0, 0); });
  // A port that was free when picked can be taken before cupsd binds it, so up to five attempts
  // are made.
  for (int poging = 0; poging < 5 && !ready_; ++poging) {
    port_ = RefusingPort();
    // Loopback only, and nobody asked for a password: the queues are the
    // test's own.
    // The page log is off unless a format is given.
    if (!Schrijven(planner, QStringLiteral("Listen 127.0.0.1:%1\nLogLevel warn\nBrowsing No\nWebInterface No\n"
                                           "DefaultAuthType None\nDirtyCleanInterval 0\n"
                                           "PageLogFormat %{job-name} %{media} %{sides} %{copies}\n"
                                           "<Location />\n  Order allow,deny\n  Allow 127.0.0.1\n</Location>\n"
                                           "<Policy default>\n  <Limit All>\n    Order deny,allow\n  </Limit>\n"
                                           "</Policy>\n")
                                .arg(port_))) {
      error_ = QStringLiteral("could not write ") + planner;
      return;
    }
    // "-f" keeps cupsd in the foreground. Otherwise it would fork away and process_ would follow a
    // process that has already ended.
    process_.start(cupsd, {QStringLiteral("-f"), QStringLiteral("-c"), planner, QStringLiteral("-s"), bestanden});
    // Success takes three steps: the program starts, the wait ends well, and the process still
    // runs. The wait also ends when cupsd dies, which saves the full 10 seconds, so the last check
    // is what tells an answering port from a crash.
    ready_ = process_.waitForStarted(5000) &&
             WaitUntil(
                 [&] {
                   if (process_.state() == QProcess::NotRunning)
                     return true;
                   QTcpSocket s;
                   s.connectToHost(QStringLiteral("127.0.0.1"), port_);
                   return s.waitForConnected(100);
                 },
                 10000) &&
             process_.state() == QProcess::Running;
    if (!ready_) {
      // The reason may be on the program's output or in error_log, so both are kept. A later
      // attempt that succeeds does not clear this text: ready_ decides, not an empty error_.
      QFile log(map + QStringLiteral("/log/error_log"));
      error_ = QString::fromLocal8Bit(process_.readAll()) +
               (log.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(log.readAll()) : QString());
      StopProcess(process_);
    }
  }
}

TTestCups::~TTestCups() {
  // Puts the process's print settings back only if ClientenVanDitProces changed them. A variable
  // that was not set before is removed again, since an empty value is not the same as none.
  if (clienten_) {
    if (hadVorigeServer_)
      qputenv("CUPS_SERVER", vorigeServer_);
    else
      qunsetenv("CUPS_SERVER");
    cupsSetServer(nullptr);
  }
  Stoppen();
}

void TTestCups::Stoppen() {
  if (process_.state() != QProcess::NotRunning) {
    // The id is read first because QProcess gives 0 once the process has ended. cupsd leads its
    // own group, so its id is also the group's id. The check for more than zero matters: kill with
    // 0 would signal the test's own group.
    const pid_t groep = static_cast<pid_t>(process_.processId());
    StopProcess(process_);
    // Helpers the scheduler started end with it.
    if (groep > 0)
      ::kill(-groep, SIGKILL);
  }
}

QString TTestCups::Server() const {
  return QStringLiteral("127.0.0.1:%1").arg(port_);
}

// Jobs for this queue go to /dev/null, so nothing of them can be read back; use a capture queue
// for that. The file: address works because cups-files.conf says FileDevice Yes.
bool TTestCups::WachtrijToevoegen(const QString& naam) {
  if (!ready_)
    return false;
  QString fout;
  // "-E" after the queue's name: enabled and accepting jobs.
  if (!RunTool(FindTool(QStringLiteral("lpadmin")),
               {QStringLiteral("-h"), Server(), QStringLiteral("-p"), naam, QStringLiteral("-E"), QStringLiteral("-v"),
                QStringLiteral("file:///dev/null")},
               &fout)) {
    error_ = fout;
    return false;
  }
  return true;
}

bool TTestCups::CaptureWachtrijToevoegen(const QString& naam) {
  return CaptureWachtrij(naam, PpdPad());
}

bool TTestCups::CaptureWachtrijZonderPpdToevoegen(const QString& naam) {
  return CaptureWachtrij(naam, QString());
}

bool TTestCups::DymoWachtrijToevoegen(const QString& naam, const QString& model) {
  if (!ready_)
    return false;
  // The driver program hands out its PPDs itself; lpinfo would need a
  // scheduler helper cups-daemon does not ship.
  const QString driver = QStringLiteral("/usr/lib/cups/driver/dymo");
  QProcess p;
  // The driver's "cat" command prints one PPD on standard output. A missing driver makes
  // waitForFinished fail, so the same message covers that case.
  p.start(driver, {QStringLiteral("cat"), QStringLiteral("dymo:0/cups/model/") + model});
  if (!p.waitForFinished(10000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
    error_ = QStringLiteral("%1 is needed for the DYMO queue (printer-driver-dymo); run tools/deps").arg(driver);
    return false;
  }
  // Its raster filter writes the printer's own protocol, which nothing can
  // read back: the capture PPD's pass-through filters take its place, so
  // the job arrives as the PDF it was, on the label size it was sent with.
  QStringList regels;
  // The shorter prefix, without a colon, also drops variants such as *cupsFilter2. The second loop
  // then adds the five lines of the capture PPD, for example *cupsFilter: "application/pdf 0 -",
  // at the end.
  for (const QString& regel : QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n')))
    if (!regel.startsWith(QLatin1String("*cupsFilter")))
      regels << regel;
  for (const QString& regel : QString::fromUtf8(kCapturePpd).split(QLatin1Char('\n')))
    if (regel.startsWith(QLatin1String("*cupsFilter:")))
      regels << regel;
  const QString ppd = folder_.path() + QStringLiteral("/dymo-") + model;
  if (!Schrijven(ppd, regels.join(QLatin1Char('\n')))) {
    error_ = QStringLiteral("could not write ") + ppd;
    return false;
  }
  return CaptureWachtrij(naam, ppd);
}

// The device address carries the folder to the backend, which strips "capture:" from it:
// capture:/tmp/x/capture gives /tmp/x/capture. That way the script needs no path of its own for
// each test's folder.
bool TTestCups::CaptureWachtrij(const QString& naam, const QString& ppd) {
  if (!ready_)
    return false;
  QString fout;
  QStringList argumenten{QStringLiteral("-h"),
                         Server(),
                         QStringLiteral("-p"),
                         naam,
                         QStringLiteral("-E"),
                         QStringLiteral("-v"),
                         QStringLiteral("capture:") + CaptureMap()};
  // Without "-P" the queue is made with no PPD, so it lacks the sizes and duplex choices listed
  // above.
  if (!ppd.isEmpty())
    argumenten << QStringLiteral("-P") << ppd;
  if (!RunTool(FindTool(QStringLiteral("lpadmin")), argumenten, &fout)) {
    error_ = fout;
    return false;
  }
  return true;
}

QString TTestCups::CaptureMap() const {
  return folder_.path() + QStringLiteral("/capture");
}

QString TTestCups::PpdPad() const {
  return folder_.path() + QStringLiteral("/capture.ppd");
}

// Only builds the path. The document is complete once JobOntvangen says so, because the backend
// renames the details after it.
QString TTestCups::JobDocument(int jobId) const {
  return CaptureMap() + QStringLiteral("/%1.document").arg(jobId);
}

// gezien counts the jobs already taken and serves as index into the sorted ids. With jobs 1, 2 and
// 5 and gezien 2, the third entry, job 5, is returned and gezien becomes 3. After a timeout the
// result is an empty job and gezien stays as it was, so the call can be repeated. This relies on
// jobs arriving in order of id.
TTestCups::rCaptureJob TTestCups::VolgendeJob(qsizetype& gezien, QString* document, int timeoutMs) const {
  if (!WaitUntil([&] { return OntvangenJobs().size() > gezien; }, timeoutMs))
    return {};
  const int job = OntvangenJobs().at(gezien);
  if (!JobOntvangen(job, timeoutMs))
    return {};
  ++gezien;
  if (document)
    *document = JobDocument(job);
  return JobGegevens(job);
}

// cupsPrintFile gives 0 for a job it could not make, so an id of zero or less fails at once
// instead of after the timeout.
bool TTestCups::JobOntvangen(int jobId, int timeoutMs) const {
  const QString gegevens = CaptureMap() + QStringLiteral("/%1.gegevens").arg(jobId);
  return jobId > 0 && WaitUntil([&] { return QFile::exists(gegevens); }, timeoutMs);
}

TTestCups::rCaptureJob TTestCups::JobGegevens(int jobId) const {
  rCaptureJob job;
  QFile f(CaptureMap() + QStringLiteral("/%1.gegevens").arg(jobId));
  if (!f.open(QIODevice::ReadOnly))
    return job;
  job.id = jobId;
  for (const QString& regel : QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'))) {
    const QString sleutel = regel.section(QLatin1Char('='), 0, 0);
    // Takes all after the first "=", since values contain that sign too: opties=media=A4
    // sides=one-sided gives the value media=A4 sides=one-sided, whose words then become the optie
    // entries media and sides.
    const QString waarde = regel.section(QLatin1Char('='), 1);
    if (sleutel == QLatin1String("titel"))
      job.titel = waarde;
    else if (sleutel == QLatin1String("kopieen"))
      job.kopieen = waarde.toInt();
    else if (sleutel == QLatin1String("gebruiker"))
      job.gebruiker = waarde;
    else if (sleutel == QLatin1String("wachtrij"))
      job.wachtrij = waarde;
    else if (sleutel == QLatin1String("opties"))
      job.opties = waarde;
  }
  // The scheduler passes options as name=value words, quoting none of ours.
  for (const QString& woord : job.opties.split(QLatin1Char(' '), Qt::SkipEmptyParts))
    job.optie.insert(woord.section(QLatin1Char('='), 0, 0), woord.section(QLatin1Char('='), 1));
  return job;
}

QList<int> TTestCups::OntvangenJobs() const {
  QList<int> jobs;
  // The backend's temporary names start with a dot, and QDir leaves such hidden files out, so
  // half-written jobs are not listed.
  for (const QString& naam : QDir(CaptureMap()).entryList({QStringLiteral("*.gegevens")}, QDir::Files))
    jobs << naam.section(QLatin1Char('.'), 0, 0).toInt();
  // entryList sorts by name, where 10.gegevens comes before 9.gegevens; sorting the numbers gives
  // 9, 10.
  std::sort(jobs.begin(), jobs.end());
  return jobs;
}

QString TTestCups::PrintcapPad() const {
  return folder_.path() + QStringLiteral("/run/printcap");
}

// Each line holds title, media, sides and copies, as PageLogFormat in cupsd.conf sets them. An
// empty list can also mean that the log could not be opened yet.
QStringList TTestCups::PageLog() const {
  QFile f(folder_.path() + QStringLiteral("/log/page_log"));
  if (!f.open(QIODevice::ReadOnly))
    return {};
  return QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

void TTestCups::ClientenVanDitProces() {
  // The old value is saved on the first call alone; a second call would otherwise save this
  // scheduler's address and the destructor would restore that.
  if (!clienten_) {
    hadVorigeServer_ = qEnvironmentVariableIsSet("CUPS_SERVER");
    vorigeServer_ = qgetenv("CUPS_SERVER");
    clienten_ = true;
  }
  qputenv("CUPS_SERVER", Server().toUtf8());
  // The variable reaches programs started later; cupsSetServer covers libcups in this process,
  // which may have read the variable before. libcups keeps this setting per thread, so call this
  // method on the thread that prints.
  cupsSetServer(Server().toUtf8().constData());
}

// True comes only in the child run and means: go on with the test body. The first run gets false
// in all cases, also after the child has passed, so the caller returns then and does not take it
// for a failure.
bool InEigenPrintSysteem(const QStringList& wachtrijen, int timeoutMs) {
  if (qEnvironmentVariable(kEigenCupsVariable) == QLatin1String("1")) {
    if (qEnvironmentVariable("CUPS_SERVER").isEmpty()) {
      ADD_FAILURE() << "the print system's address did not reach the test";
      return false;
    }
    return true;
  }
  TTestCups cups;
  if (!cups.Ready()) {
    ADD_FAILURE() << "cupsd did not start: " << cups.Error().toStdString();
    return false;
  }
  for (const QString& naam : wachtrijen)
    if (!cups.WachtrijToevoegen(naam)) {
      ADD_FAILURE() << "queue " << naam.toStdString() << ": " << cups.Error().toStdString();
      return false;
    }
  // There is a current test only while one runs, so this function must be called from within a
  // test. A test B in suite A gives the filter A.B.
  const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
  const QString naam = QString::fromUtf8(test->test_suite_name()) + QLatin1Char('.') + QString::fromUtf8(test->name());
  QProcess kind;
  QProcessEnvironment omgeving = QProcessEnvironment::systemEnvironment();
  omgeving.insert(QString::fromLatin1(kEigenCupsVariable), QStringLiteral("1"));
  omgeving.insert(QStringLiteral("CUPS_SERVER"), cups.Server());
  kind.setProcessEnvironment(omgeving);
  kind.setProcessChannelMode(QProcess::MergedChannels);
  kind.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=") + naam});
  if (!kind.waitForStarted(10000)) {
    ADD_FAILURE() << "could not start the test again: " << kind.errorString().toStdString();
    return false;
  }
  if (!kind.waitForFinished(timeoutMs)) {
    kind.kill();
    kind.waitForFinished(5000);
    ADD_FAILURE() << naam.toStdString() << " did not finish within " << timeoutMs << " ms:\n"
                  << kind.readAll().toStdString();
    return false;
  }
  // Read once, because readAll empties the buffer and three checks show the text.
  const QByteArray uitvoer = kind.readAll();
  EXPECT_EQ(kind.exitStatus(), QProcess::NormalExit) << uitvoer.toStdString();
  EXPECT_EQ(kind.exitCode(), 0) << uitvoer.toStdString();
  // The run must really have been this test, not an empty filter.
  EXPECT_TRUE(uitvoer.contains("[  PASSED  ] 1 test")) << uitvoer.toStdString();
  return false;
}

}  // namespace brevanto::test
