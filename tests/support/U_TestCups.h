#pragma once
// A print system of the test's own: a CUPS scheduler (cupsd) listening on
// 127.0.0.1 only, at a free port, with its configuration, spool, cache,
// state, logs, printcap and programs folder (ServerBin) in a temporary
// folder; it needs neither root nor the machine's /etc/cups and adds no
// queue to the machine's own print service.
//
// Two kinds of queue: one that prints into /dev/null, and a capture queue,
// the tests' printer: its device "capture:<folder>" is a backend script of
// the tests that keeps each job's document unchanged under its job id, with
// the job's title, copies, options and user beside it. A PPD of the tests
// gives it A4, A5, A6, Letter, a label size and custom sizes, and duplex,
// and passes PDF, PostScript, plain text, PNG and JPEG through without a
// filter, so the document arrives exactly as it was sent (no filter package
// is needed). The page log is on, with the job's name, media, sides and
// copies on each line.
//
//   TTestCups cups;
//   ASSERT_TRUE(cups.Ready()) << cups.Error().toStdString();
//   ASSERT_TRUE(cups.CaptureWachtrijToevoegen("Kantoor")) << cups.Error().toStdString();
//   cups.ClientenVanDitProces();        // this process now prints there
//   const int job = print::BestandAfdrukken("Kantoor", pdf, {});
//   ASSERT_TRUE(cups.JobOntvangen(job, 10000));
//   cups.JobDocument(job);              // the captured file, e.g. for pdftotext
//   cups.JobGegevens(job).optie["media"];
//
// The print system's client library reads where its server is (CUPS_SERVER)
// once per process and keeps it; ClientenVanDitProces points it here anew.
// Tests that need a process started with the address from the beginning
// use InEigenPrintSysteem.

#include <QMap>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace brevanto::test {

class TTestCups {
 public:
  TTestCups();
  ~TTestCups();
  TTestCups(const TTestCups&) = delete;
  TTestCups& operator=(const TTestCups&) = delete;

  bool Ready() const { return ready_; }
  QString Error() const { return error_; }
  // "127.0.0.1:port", the value of CUPS_SERVER for its clients.
  QString Server() const;
  // A queue that accepts jobs and prints them into /dev/null; false with the
  // reason in Error().
  bool WachtrijToevoegen(const QString& naam);

  // A capture queue, enabled and accepting jobs; false with the reason in
  // Error(). Every capture queue of this print system captures into
  // CaptureMap().
  bool CaptureWachtrijToevoegen(const QString& naam);
  // The same without a driver description (a raw queue): it tells nothing
  // of paper or duplex, and prints by its own "-default" options.
  bool CaptureWachtrijZonderPpdToevoegen(const QString& naam);
  // A capture queue with a DYMO LabelWriter's own PPD (of
  // printer-driver-dymo, "lw450.ppd" by default): the print system lists
  // its real label sizes ("30252 Address" is 28 x 89 mm). Its raster filter
  // is replaced by the pass-through ones, so the captured document is the
  // PDF as sent. False with the reason in Error().
  bool DymoWachtrijToevoegen(const QString& naam, const QString& model = QStringLiteral("lw450.ppd"));
  QString CaptureMap() const;
  // The PPD the capture queues are made with.
  QString PpdPad() const;

  // What the capture backend kept of a job.
  struct rCaptureJob {
    int id = 0;
    QString titel;
    int kopieen = 0;
    QString gebruiker;
    QString wachtrij;              // the queue it was printed on
    QString opties;                // the job's options as the backend got them
    QMap<QString, QString> optie;  // the same, by name ("media", "sides", ...)
  };
  // The path the job's document is kept under (whether it arrived or not).
  QString JobDocument(int jobId) const;
  // Waits until the job's document and its details have been kept, at most
  // timeoutMs, processing events meanwhile.
  bool JobOntvangen(int jobId, int timeoutMs) const;
  rCaptureJob JobGegevens(int jobId) const;
  // The ids of the jobs kept so far, in order.
  QList<int> OntvangenJobs() const;
  // The job after the first `gezien` jobs kept, once it and its details
  // are there (at most timeoutMs; gezien then counts it, and *document is
  // its document's path); id 0 when none came.
  rCaptureJob VolgendeJob(qsizetype& gezien, QString* document = nullptr, int timeoutMs = 10000) const;
  // Where the scheduler writes its printcap (in the test's folder, never the
  // machine's /run/cups/printcap).
  QString PrintcapPad() const;
  // The page log's lines so far (each: job name, media, sides, copies).
  QStringList PageLog() const;

  // Points this process's print client (and the processes it starts) at
  // this print system until it is destroyed.
  void ClientenVanDitProces();
  // Stops the scheduler, as a print system that is not running; its folder
  // stays until the end.
  void Stoppen();

 private:
  bool ProgrammaMapMaken(QString* fout);
  // A capture queue with that PPD (empty: none).
  bool CaptureWachtrij(const QString& naam, const QString& ppd);
  QTemporaryDir folder_;
  QProcess process_;
  quint16 port_ = 0;
  bool ready_ = false;
  bool clienten_ = false;
  QByteArray vorigeServer_;
  bool hadVorigeServer_ = false;
  QString error_;
};

// For tests of what the program finds in the print system. In the process
// it starts for itself it returns true: CUPS_SERVER names the print system
// and the test does its work. Otherwise it starts a print system with the
// queues, runs the calling test again in a fresh process with CUPS_SERVER set,
// reports that run's outcome as this test's and returns false: the test then
// returns.
bool InEigenPrintSysteem(const QStringList& wachtrijen, int timeoutMs);

}  // namespace brevanto::test
