#pragma once
// The folders and files a template import puts in place, made whole across a
// stop. The import unpacks the package into a work folder inside the
// administration folder (so that everything it puts in place moves by a
// rename on the same file system), prepares and syncs everything there, and
// writes a journal of the renames it will do before the transaction with the
// rows commits. The transaction also stores the journal's token; so the next
// opening of the administration knows from the database whether the rows
// came in: then it finishes the renames, else it throws the prepared work
// away. Either way the shop is the whole package or as it was.
//
// Work folders carry their process's id in their name and hold a lock while
// it runs; the opening removes those of processes that no longer run.

#include <QList>
#include <QString>

#include <functional>

namespace brevanto {

class TDbConnection;

// One thing put in place: a folder (the old one goes aside into the work
// folder first) or a file (replaced by one rename).
struct rTemplateVerplaatsing {
  bool map = true;
  QString doel;   // the administration's folder or file
  QString nieuw;  // the prepared one, in the work folder
  QString oud;    // where the old folder goes aside, in the work folder
};

struct rTemplateJournaal {
  QString token;
  QString werkMap;
  QList<rTemplateVerplaatsing> stappen;
};

// The journal's file in the administration folder.
QString TemplateJournaalPad();
// The setting that holds the token of the import whose rows committed.
inline constexpr const char* kTemplateImportTokenSleutel = "TemplateImportToken";

// A new work folder "tpldef-import-<pid>-XXXXXX" in the administration
// folder, locked while this process runs; empty when none could be made.
QString TemplateWerkMapMaken(QString& fout);
// Gives up this process's lock of the work folder, and removes it with
// everything in it unless told otherwise (a journal still needs it).
void TemplateWerkMapVrijgeven(const QString& map, bool weghalen = true);

// Writes every file and folder under the path to disk.
void MapSyncen(const QString& pad);

// Writes the journal atomically and durably.
bool TemplateJournaalSchrijven(const rTemplateJournaal& journaal, QString& fout);
// Does the renames that are still to be done (again after a stop), syncs the
// folders they changed, then removes the work folder and the journal.
bool TemplateJournaalUitvoeren(const rTemplateJournaal& journaal, QString& fout);

// At the opening of an administration: finishes or undoes a journal a stopped
// import left (by the token in the database), then removes the work folders
// of processes that no longer run. Returns what it did, for the log.
QString TemplateImportAfmaken(TDbConnection& db);

// Called at the import's steps ("prepared", "journal-written",
// "rows-committed", "between-renames"); tests stop the process there.
std::function<void(const char* stap)>& TemplateImportStapHook();
void TemplateImportStap(const char* stap);

}  // namespace brevanto
