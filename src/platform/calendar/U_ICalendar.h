#pragma once
// Appointments as every calendar program imports and exports them:
// iCalendar (RFC 5545) text written and read through libical.
//
// Written: one VCALENDAR with the VTIMEZONE of the local zone, one VEVENT
// per appointment with its times in that zone (all-day ones as dates), a
// recurring one with its RRULE, its deleted occurrences as EXDATE and each
// changed occurrence as a VEVENT of the same UID with a RECURRENCE-ID; the
// reminder as a VALARM and the linked customer in X-BREVANTO-CONTACTNUMMER.
// The writer takes the appointments one at a time, so a caller can read its
// rows a window at a time.
//
// Read: every VEVENT, its times from UTC, from a TZID (the file's VTIMEZONE
// or a zone this machine knows) or floating, into local time. A TZID nobody
// knows is read as floating time. A VTODO or other component is skipped.

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QTimeZone>

namespace brevanto {

// One appointment as a calendar file holds it, in local time.
struct rKalenderAfspraak {
  QString uid;
  QString samenvatting;  // SUMMARY
  QString locatie;       // LOCATION
  QString omschrijving;  // DESCRIPTION
  QDateTime start, einde;
  bool heleDag = false;
  QString regel;  // RRULE text without "RRULE:", empty when single
  bool herinnering = false;
  int herinneringMinuten = 15;  // before the start
  int contactnummer = 0;        // 0: no customer
};

// An occurrence of a recurring appointment that differs from its rule.
struct rKalenderUitzondering {
  QDateTime origineel;  // the occurrence's start as the rule gives it
  bool verwijderd = false;
  rKalenderAfspraak afspraak;  // the changed occurrence (not when deleted)
};

struct rKalenderItem {
  rKalenderAfspraak afspraak;
  QList<rKalenderUitzondering> uitzonderingen;
};

class TICalendarSchrijver {
 public:
  // The zone the local times are written in; a zone libical does not know
  // makes the times UTC.
  explicit TICalendarSchrijver(const QTimeZone& zone = QTimeZone::systemTimeZone());
  // The calendar's opening lines with the zone.
  QByteArray Begin() const;
  // One appointment with its exceptions: its VEVENTs.
  QByteArray Item(const rKalenderItem& item) const;
  QByteArray Einde() const;

 private:
  QByteArray tzid_;
};

struct rKalenderLezing {
  bool gelezen = false;  // false: the text is no calendar; nothing in items
  QString fout;
  QList<rKalenderItem> items;  // in file order, one per UID
  int overgeslagen = 0;        // events without a start, other components
};

// Reads a calendar file's text. Events of one UID without RECURRENCE-ID:
// the last one holds. A changed occurrence whose UID has no main event is
// read as an appointment of its own.
rKalenderLezing ICalendarLezen(const QByteArray& tekst);

}  // namespace brevanto
