/*
 * Asks the CUPS scheduler for its queues, hands it files as jobs and follows those jobs. The
 * requests built here go through Vraag, which returns an answer the caller must free, or turns the
 * library's last error into an rPrintFout. Calls that report a failure clear the caller's fout
 * first, so what it holds afterwards belongs to that call. Printing checks the order, the file and
 * the queue before it sends anything; the job id it returns is what JobToestand and WachtOpJob
 * take.
 */
#include "platform/print/U_Print.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QThread>

#include <cups/cups.h>

namespace brevanto::print {

namespace {

void Zet(rPrintFout* fout, tPrintFout soort, const QString& tekst) {
  if (fout) {
    fout->soort = soort;
    fout->tekst = tekst;
  }
}

QString LaatsteFout() {
  return QString::fromUtf8(cupsLastErrorString());
}

// The scheduler not answering shows as these states of the last request: the
// library could not connect, or lost the connection.
bool PrintSysteemWeg(ipp_status_t status) {
  return status == IPP_STATUS_ERROR_SERVICE_UNAVAILABLE;
}

QString Adres() {
  const QString server = QString::fromUtf8(cupsServer());
  return server.startsWith(QLatin1Char('/')) ? server : server + QLatin1Char(':') + QString::number(ippPort());
}

// Sorts the library's last error into a kind, so it has to run right after the request that
// failed, before another one replaces that error. "Not found" becomes pfOnbekendeWachtrij whatever
// was asked: an unknown job id ends there too.
void FoutVanLaatsteVerzoek(rPrintFout* fout, const QString& wat) {
  const ipp_status_t status = cupsLastError();
  if (PrintSysteemWeg(status))
    Zet(fout, tPrintFout::pfGeenPrintSysteem,
        QStringLiteral("the print system (%1) does not answer: %2").arg(Adres(), LaatsteFout()));
  else if (status == IPP_STATUS_ERROR_NOT_FOUND)
    Zet(fout, tPrintFout::pfOnbekendeWachtrij, wat + QStringLiteral(": ") + LaatsteFout());
  else
    Zet(fout, tPrintFout::pfGeweigerd, wat + QStringLiteral(": ") + LaatsteFout());
}

// Sends the request (freed by the call) and hands back the answer, or null
// with the reason.
ipp_t* Vraag(ipp_t* verzoek, const QString& wat, rPrintFout* fout) {
  ipp_t* antwoord = cupsDoRequest(CUPS_HTTP_DEFAULT, verzoek, "/");
  // An answer can arrive and still carry an error status, so both are tested; statuses up to
  // IPP_STATUS_OK_EVENTS_COMPLETE are the successful ones. ippDelete accepts the null of a request
  // that got no answer.
  if (!antwoord || cupsLastError() > IPP_STATUS_OK_EVENTS_COMPLETE) {
    FoutVanLaatsteVerzoek(fout, wat);
    ippDelete(antwoord);
    return nullptr;
  }
  return antwoord;
}

QString Basis(const QString& naam) {
  const int haakje = naam.indexOf(QLatin1Char('('));
  return (haakje < 0 ? naam : naam.left(haakje)).trimmed();
}

}  // namespace

QStringList Wachtrijen(rPrintFout* fout) {
  Zet(fout, tPrintFout::pfGeen, QString());
  ipp_t* verzoek = ippNewRequest(IPP_OP_CUPS_GET_PRINTERS);
  static const char* const velden[] = {"printer-name"};
  ippAddStrings(verzoek, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", 1, nullptr, velden);
  ipp_t* antwoord = Vraag(verzoek, QStringLiteral("the list of printers"), fout);
  QStringList namen;
  if (!antwoord) {
    // A scheduler without a single queue answers "not found".
    if (fout && fout->soort == tPrintFout::pfOnbekendeWachtrij)
      Zet(fout, tPrintFout::pfGeen, QString());
    return namen;
  }
  // The answer holds a printer-name per queue, in separate groups, so the walk goes on over the
  // whole answer.
  for (ipp_attribute_t* veld = ippFindAttribute(antwoord, "printer-name", IPP_TAG_NAME); veld;
       veld = ippFindNextAttribute(antwoord, "printer-name", IPP_TAG_NAME))
    namen << QString::fromUtf8(ippGetString(veld, 0, nullptr));
  ippDelete(antwoord);
  return namen;
}

QString StandaardWachtrij(rPrintFout* fout) {
  Zet(fout, tPrintFout::pfGeen, QString());
  // The environment and the user's own default (lpoptions) before the
  // scheduler's, as every other program of the desktop chooses it.
  cups_dest_t* dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, nullptr, nullptr);
  // Having no default is not a failure: the name comes back empty and fout stays at pfGeen. An
  // unreachable scheduler is reported, and callers tell the two apart by fout.
  if (!dest) {
    if (PrintSysteemWeg(cupsLastError()))
      FoutVanLaatsteVerzoek(fout, QString());
    return QString();
  }
  const QString naam = QString::fromUtf8(dest->name);
  cupsFreeDests(1, dest);
  return naam;
}

int PrinterIndexVanNaam(const QStringList& printers, const QString& naam) {
  const int exact = printers.indexOf(naam);
  if (exact >= 0 || !naam.contains(QLatin1Char('(')))
    return exact;
  // With printers "Label" and "Desk (2)", the name "Desk (7)" has no exact match, gives the base
  // "Desk" and finds index 1, as "Desk (2)" has the same base. "Desk" without a bracket would have
  // returned -1 above.
  const QString basis = Basis(naam);
  for (int i = 0; i < printers.size(); ++i)
    if (printers.at(i) == basis || Basis(printers.at(i)) == basis)
      return i;
  return -1;
}

int BestandAfdrukken(const QString& wachtrij, const QString& bestand, const rPrintOpties& opties, rPrintFout* fout) {
  Zet(fout, tPrintFout::pfGeen, QString());
  if (opties.kopieen < 1) {
    Zet(fout, tPrintFout::pfOngeldigeOpdracht,
        QStringLiteral("%1 copies of \"%2\" asked: at least one is printed or none is asked")
            .arg(opties.kopieen)
            .arg(bestand));
    return 0;
  }
  const QFileInfo info(bestand);
  if (!info.isFile() || !info.isReadable()) {
    Zet(fout, tPrintFout::pfOngeldigeOpdracht, QStringLiteral("\"%1\" is not a file that can be read").arg(bestand));
    return 0;
  }
  // The queue is looked up first: the library answers a name it does not
  // know with a system error of its own, not with "not found".
  rPrintFout lijstFout;
  // The local lijstFout makes a failed lookup visible even when the caller passed no fout; an
  // empty list alone could also mean there are no queues.
  const QStringList wachtrijen = Wachtrijen(&lijstFout);
  if (lijstFout) {
    if (fout)
      *fout = lijstFout;
    return 0;
  }
  QString naar = wachtrij;
  if (naar.isEmpty()) {
    naar = StandaardWachtrij(fout);
    if (fout && *fout)
      return 0;
    if (naar.isEmpty()) {
      Zet(fout, tPrintFout::pfGeenWachtrij, QStringLiteral("no printer is named and the print system has no default"));
      return 0;
    }
  }
  if (!wachtrijen.contains(naar)) {
    Zet(fout, tPrintFout::pfOnbekendeWachtrij,
        QStringLiteral("there is no printer \"%1\" in the print system").arg(naar));
    return 0;
  }
  // Each cupsAdd call may reallocate lijst and returns the new count, so aantal is passed on from
  // one to the next and both go to cupsFreeOptions.
  cups_option_t* lijst = nullptr;
  int aantal = 0;
  aantal = cupsAddIntegerOption("copies", opties.kopieen, aantal, &lijst);
  if (!opties.media.isEmpty())
    aantal = cupsAddOption("media", opties.media.toUtf8().constData(), aantal, &lijst);
  if (!opties.zijden.isEmpty())
    aantal = cupsAddOption("sides", opties.zijden.toUtf8().constData(), aantal, &lijst);
  const QByteArray titel = (opties.titel.isEmpty() ? info.fileName() : opties.titel).toUtf8();
  const int job = cupsPrintFile2(CUPS_HTTP_DEFAULT, naar.toUtf8().constData(),
                                 info.absoluteFilePath().toLocal8Bit().constData(), titel.constData(), aantal, lijst);
  cupsFreeOptions(aantal, lijst);
  if (job <= 0) {
    FoutVanLaatsteVerzoek(fout, QStringLiteral("printer \"%1\"").arg(naar));
    return 0;
  }
  return job;
}

tJobToestand JobToestand(int jobId, rPrintFout* fout) {
  Zet(fout, tPrintFout::pfGeen, QString());
  ipp_t* verzoek = ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES);
  const QByteArray uri = QStringLiteral("ipp://localhost/jobs/%1").arg(jobId).toUtf8();
  ippAddString(verzoek, IPP_TAG_OPERATION, IPP_TAG_URI, "job-uri", nullptr, uri.constData());
  static const char* const velden[] = {"job-state"};
  ippAddStrings(verzoek, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", 1, nullptr, velden);
  ipp_t* antwoord = Vraag(verzoek, QStringLiteral("job %1").arg(jobId), fout);
  if (!antwoord)
    return tJobToestand::jtOnbekend;
  ipp_attribute_t* toestand = ippFindAttribute(antwoord, "job-state", IPP_TAG_ENUM);
  const int waarde = toestand ? ippGetInteger(toestand, 0) : 0;
  ippDelete(antwoord);
  // A missing job-state became 0 and falls outside 3 to 9, the values tJobToestand names; the test
  // keeps the cast from producing a state without a name. So 5 gives jtBezig and 12 gives
  // jtOnbekend.
  return waarde >= 3 && waarde <= 9 ? static_cast<tJobToestand>(waarde) : tJobToestand::jtOnbekend;
}

tJobToestand WachtOpJob(int jobId, int timeoutMs, rPrintFout* fout) {
  QElapsedTimer klok;
  klok.start();
  for (;;) {
    const tJobToestand nu = JobToestand(jobId, fout);
    // The ended states are the highest values, 7 to 9, so one comparison covers them. The clock is
    // read after the question, so a timeout of 0 still asks once.
    if (nu >= tJobToestand::jtGeannuleerd || (fout && *fout) || klok.elapsed() >= timeoutMs)
      return nu;
    QThread::msleep(50);
  }
}

bool AfdrukbaarType(const QString& bestand) {
  static const QStringList soorten = {QStringLiteral("application/pdf"), QStringLiteral("application/postscript"),
                                      QStringLiteral("text/plain"),      QStringLiteral("image/png"),
                                      QStringLiteral("image/jpeg"),      QStringLiteral("image/gif"),
                                      QStringLiteral("image/tiff")};
  const QMimeDatabase db;
  const QFileInfo info(bestand);
  const QMimeType soort =
      info.isFile() ? db.mimeTypeForFile(info) : db.mimeTypeForFile(bestand, QMimeDatabase::MatchExtension);
  // The type's own name has to be in the list; types derived from a listed one do not count, so a
  // .csv file, text/csv, gives false.
  return soorten.contains(soort.name());
}

}  // namespace brevanto::print
