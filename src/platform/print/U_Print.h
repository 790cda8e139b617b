#pragma once
// The print system as the program sees it: its queues, the default queue, a
// file handed to a queue as a job, and that job's end. It talks to the CUPS
// scheduler the client library finds (CUPS_SERVER, client.conf, else the
// local one) through the library itself, so a job's id and state are values,
// never a command's output to read.
//
// Every call goes to the scheduler at once: nothing is cached, a queue added
// or removed meanwhile is seen on the next call. Main thread or any one
// thread at a time (the client library keeps its connection per thread).

#include <QString>
#include <QStringList>

namespace brevanto::print {

// Why a call failed, for callers that answer differently per cause.
enum class tPrintFout {
  pfGeen,               // no failure
  pfGeenPrintSysteem,   // the scheduler does not answer (not running, refused)
  pfOnbekendeWachtrij,  // no queue of that name
  pfGeenWachtrij,       // no queue named and the print system has no default
  pfOngeldigeOpdracht,  // the request itself is wrong (0 copies, no file, ...)
  pfGeweigerd,          // the scheduler refused the job (stopped queue, type, ...)
};

struct rPrintFout {
  tPrintFout soort = tPrintFout::pfGeen;
  QString tekst;  // what went wrong, in words, with the print system's own reason
  explicit operator bool() const { return soort != tPrintFout::pfGeen; }
};

// The queues, by name, in the print system's order (by name); empty with the
// reason in *fout when the print system does not answer.
QStringList Wachtrijen(rPrintFout* fout = nullptr);

// The default queue of this user (LPDEST/PRINTER, the user's own default,
// then the scheduler's); empty when there is none.
QString StandaardWachtrij(rPrintFout* fout = nullptr);

// The index of a printer name in a list of printer names, or -1. An exact
// match wins. Otherwise, only for a name holding "(" (a remote desktop
// passes its printers on with a bracketed suffix of its own), the name's
// base up to its first "(", trimmed, matches the first printer that is
// that base, or whose own name up to its first "(", trimmed, is that base.
int PrinterIndexVanNaam(const QStringList& printers, const QString& naam);

// How a file job is to be printed. Empty texts leave the queue's default.
struct rPrintOpties {
  int kopieen = 1;  // 1 or more
  QString media;    // a PWG or PPD media name: "A4", "iso_a5_148x210mm", "Custom.100x150mm"
  QString zijden;   // "one-sided", "two-sided-long-edge", "two-sided-short-edge"
  QString titel;    // the job's name in the queue; empty: the file's name
};

// Sends the file unchanged to the queue (empty: the default queue) as one
// job; the print system detects its type. Returns the job's id, or 0 with
// the reason in *fout.
int BestandAfdrukken(const QString& wachtrij, const QString& bestand, const rPrintOpties& opties,
                     rPrintFout* fout = nullptr);

// The states of a job, as the print system numbers them.
enum class tJobToestand {
  jtOnbekend = 0,
  jtWachtend = 3,
  jtVastgehouden = 4,
  jtBezig = 5,
  jtGestopt = 6,
  jtGeannuleerd = 7,
  jtAfgebroken = 8,
  jtKlaar = 9,
};

// The job's state now; jtOnbekend with the reason when it cannot be asked.
tJobToestand JobToestand(int jobId, rPrintFout* fout = nullptr);

// Waits until the job has ended (done, cancelled or aborted), at most
// timeoutMs; returns its last state (a state below jtGeannuleerd when the
// time ran out). Events are not processed meanwhile.
tJobToestand WachtOpJob(int jobId, int timeoutMs, rPrintFout* fout = nullptr);

// Whether a file of this name is of a type the print system prints as it
// stands (PDF, PostScript, plain text, pictures); by its content when it
// exists, else by its name.
bool AfdrukbaarType(const QString& bestand);

}  // namespace brevanto::print
