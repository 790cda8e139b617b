#pragma once
// The agenda to and from a calendar file. The export writes the
// appointments of one employee, read from the agenda a window of rows at a
// time, through a temporary file (a failure keeps the file that was there).
// The import reads the whole file first: a file that does not parse changes
// nothing; then every appointment is matched on its key (updated, else
// inserted) in one transaction, stamped with the employee, and the shown
// range is read once at the end.

#include <QString>

namespace brevanto {

class TDbConnection;
class TSchedulerStorage;

struct rAgendaExport {
  bool gelukt = false;
  int geschreven = 0;
  QString fout;
};
rAgendaExport AgendaNaarICalendar(TSchedulerStorage& storage, TDbConnection& db, int medewerker, const QString& pad);

struct rAgendaImport {
  bool gelukt = false;
  bool geenKalender = false;  // the file does not parse: nothing changed
  int ingevoegd = 0, bijgewerkt = 0, overgeslagen = 0;
  QString fout;
};
rAgendaImport ICalendarNaarAgenda(TSchedulerStorage& storage, TDbConnection& db, int medewerker, const QString& pad);

}  // namespace brevanto
