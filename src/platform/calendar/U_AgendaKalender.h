#pragma once
// The agenda's rows as a calendar file's appointments and back: a single
// appointment or a pattern with its deleted and changed occurrences becomes
// one calendar item; an item read from a file becomes the rows the agenda
// keeps (a pattern with rows of type 2 and 3 numbered by the rule).

#include "platform/calendar/U_ICalendar.h"
#include "platform/ui/U_SchedulerStorage.h"

#include <QList>
#include <QString>

namespace brevanto {

// The agenda's key column holds 50 characters.
inline constexpr int kAgendaSleutelLengte = 50;

// A calendar UID as the agenda's key: unchanged when it fits, else "h:" and
// the hex of its SHA-1, so the same long UID always finds its row again.
QString AgendaSleutel(const QString& uid);

// The key an appointment is written with: its EntryID, or the one the data
// module gives a row after its post when it has none yet.
QString AgendaUid(const TSchedulerEvent& rij);

// A single appointment or a pattern (type 0 or 1) with the rows of its
// exceptions (type 2 and 3) as one calendar item.
rKalenderItem AgendaNaarKalender(const TSchedulerEvent& rij, const QList<TSchedulerEvent>& uitzonderingen);

// What an item of a file becomes: the main row (type 0 or 1) and, for a
// pattern, its exceptions whose occurrence the rule has (others are
// dropped: no occurrence to stand for). Each row gets the employee as
// ResourceID and the key of AgendaSleutel as EntryID.
struct rAgendaRijen {
  TSchedulerEvent hoofd;
  QList<TSchedulerEvent> uitzonderingen;
};
rAgendaRijen KalenderNaarAgenda(const rKalenderItem& item, int medewerker);

}  // namespace brevanto
