/*
 * Writes calendar items as iCalendar text and reads such text back, leaving the syntax to libical.
 * A complete text is Begin, then Item for each item, then Einde; Begin and Item both follow tzid_,
 * which selects local times with a zone description or, when empty, UTC times. ICalendarLezen
 * checks both ends of the text, parses it into a tree and reads its events through AfspraakLezen,
 * which uses Moment for times and Tekst for texts. Changed occurrences are held back until all
 * events are read and are then joined to their series by UID.
 */
#include "platform/calendar/U_ICalendar.h"

#include "platform/ui/U_SchedulerStorage.h"

#include <QHash>

#include <libical/ical.h>

#include <memory>

namespace brevanto {

namespace {

// Freeing a component frees the whole tree below it, so a CompPtr belongs only on a component
// without a parent.
struct CompVrij {
  void operator()(icalcomponent* c) const {
    if (c)
      icalcomponent_free(c);
  }
};
using CompPtr = std::unique_ptr<icalcomponent, CompVrij>;

// The _r form returns memory the caller owns, so the text is copied and then freed.
QByteArray AlsTekst(icalcomponent* c) {
  char* s = icalcomponent_as_ical_string_r(c);
  QByteArray uit(s);
  free(s);
  // libical ends lines with CR LF already; a bare LF would only come from a
  // value, which it escapes.
  return uit;
}

// The moment's clock reading in UTC or in the given zone: 12:00 at +02:00 is 10:00 in UTC. Only
// the UTC form carries its zone in the value itself; for the other the caller must add a TZID
// parameter, or a reader takes it as floating time. Milliseconds are dropped.
icaltimetype Lokaal(const QDateTime& moment, const QTimeZone& zone, bool utc) {
  const QDateTime m = utc ? moment.toUTC() : moment.toTimeZone(zone);
  icaltimetype t = icaltime_null_time();
  t.year = m.date().year();
  t.month = m.date().month();
  t.day = m.date().day();
  t.hour = m.time().hour();
  t.minute = m.time().minute();
  t.second = m.time().second();
  if (utc)
    t = icaltime_set_timezone(&t, icaltimezone_get_utc_timezone());
  return t;
}

icaltimetype Datum(const QDate& d) {
  icaltimetype t = icaltime_null_date();
  t.year = d.year();
  t.month = d.month();
  t.day = d.day();
  t.is_date = 1;
  return t;
}

// The zone of the local times written, as libical knows it.
icaltimezone* BekendeZone(const QTimeZone& zone) {
  if (!zone.isValid())
    return nullptr;
  const QByteArray id = zone.id();
  // UTC needs no zone description, so it gives null like an unknown zone, and the writer then uses
  // UTC times.
  if (id == "UTC" || id == "Etc/UTC" || id.isEmpty())
    return nullptr;
  return icaltimezone_get_builtin_timezone(id.constData());
}

}  // namespace

TICalendarSchrijver::TICalendarSchrijver(const QTimeZone& zone) {
  // tzid_ is set only for a zone libical can describe. Begin relies on this when it looks the zone
  // up again without a check.
  if (BekendeZone(zone))
    tzid_ = zone.id();
}

QByteArray TICalendarSchrijver::Begin() const {
  QByteArray uit = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Brevanto//Agenda//NL\r\nCALSCALE:GREGORIAN\r\n";
  if (!tzid_.isEmpty()) {
    icaltimezone* z = icaltimezone_get_builtin_timezone(tzid_.constData());
    // Cloned because the component belongs to libical's own zone table and its TZID is changed
    // below. The name must equal the TZID that Item puts on its times, or readers cannot match the
    // two.
    CompPtr c(icalcomponent_new_clone(icaltimezone_get_component(z)));
    // The zone's own name as its key, which every reader also knows.
    if (icalproperty* p = icalcomponent_get_first_property(c.get(), ICAL_TZID_PROPERTY))
      icalproperty_set_tzid(p, tzid_.constData());
    uit += AlsTekst(c.get());
  }
  return uit;
}

QByteArray TICalendarSchrijver::Einde() const {
  return "END:VCALENDAR\r\n";
}

QByteArray TICalendarSchrijver::Item(const rKalenderItem& item) const {
  const QTimeZone zone = tzid_.isEmpty() ? QTimeZone::utc() : QTimeZone(tzid_);
  const bool utc = tzid_.isEmpty();
  // Gives a property its value: a bare date for an all-day appointment, without any zone
  // conversion, else a time with the TZID parameter unless it is UTC. The null time the property
  // was created with is replaced here.
  const auto tijd = [&](icalproperty* p, const QDateTime& moment, bool heleDag) {
    if (heleDag) {
      icalproperty_set_value(p, icalvalue_new_date(Datum(moment.date())));
      return p;
    }
    icalproperty_set_value(p, icalvalue_new_datetime(Lokaal(moment, zone, utc)));
    if (!utc)
      icalproperty_add_parameter(p, icalparameter_new_tzid(tzid_.constData()));
    return p;
  };
  // Taken once, so all events of one item carry the same stamp.
  const QDateTime nu = QDateTime::currentDateTimeUtc();
  // Builds one VEVENT as text. With a recurrenceId it is a changed occurrence: it carries no rule
  // and no EXDATE, and its UID is the item's and not that of a, since the UID is what ties it to
  // the series.
  const auto vevent = [&](const rKalenderAfspraak& a, const QDateTime* recurrenceId) {
    CompPtr ev(icalcomponent_new_vevent());
    icalcomponent* e = ev.get();
    icalcomponent_add_property(e, icalproperty_new_uid(item.afspraak.uid.toUtf8().constData()));
    icalcomponent_add_property(e, icalproperty_new_dtstamp(Lokaal(nu, QTimeZone::utc(), true)));
    // The form follows the series and not the occurrence: a timed occurrence of an all-day series
    // is still named by a date, as the series' own DTSTART is.
    if (recurrenceId)
      icalcomponent_add_property(
          e, tijd(icalproperty_new_recurrenceid(icaltime_null_time()), *recurrenceId, item.afspraak.heleDag));
    icalcomponent_add_property(e, tijd(icalproperty_new_dtstart(icaltime_null_time()), a.start, a.heleDag));
    QDateTime einde = a.einde < a.start ? a.start : a.einde;
    // The end date of an all-day event is the first day after it, so one that starts and ends on 5
    // May is written with 6 May as its end.
    if (a.heleDag && einde.date() <= a.start.date())
      einde = a.start.addDays(1);
    icalcomponent_add_property(e, tijd(icalproperty_new_dtend(icaltime_null_time()), einde, a.heleDag));
    if (!a.samenvatting.isEmpty())
      icalcomponent_add_property(e, icalproperty_new_summary(a.samenvatting.toUtf8().constData()));
    if (!a.locatie.isEmpty())
      icalcomponent_add_property(e, icalproperty_new_location(a.locatie.toUtf8().constData()));
    if (!a.omschrijving.isEmpty())
      icalcomponent_add_property(e, icalproperty_new_description(a.omschrijving.toUtf8().constData()));
    if (!recurrenceId && !a.regel.isEmpty()) {
      const QByteArray r = a.regel.toLatin1();
      icalcomponent_add_property(e, icalproperty_new_rrule(icalrecurrencetype_from_string(r.constData())));
      // An EXDATE takes the same form as DTSTART, date or time, so that a reader can match it with
      // an occurrence.
      for (const rKalenderUitzondering& u : item.uitzonderingen)
        if (u.verwijderd)
          icalcomponent_add_property(e, tijd(icalproperty_new_exdate(icaltime_null_time()), u.origineel, a.heleDag));
    }
    if (a.contactnummer > 0) {
      // The customer number has no standard property, so it travels as an X- property that
      // AfspraakLezen looks for by the same name.
      icalproperty* x = icalproperty_new_x(QByteArray::number(a.contactnummer).constData());
      icalproperty_set_x_name(x, "X-BREVANTO-CONTACTNUMMER");
      icalcomponent_add_property(e, x);
    }
    if (a.herinnering) {
      // A bare pointer, because add_component below hands the alarm to the event, which then frees
      // it.
      icalcomponent* alarm = icalcomponent_new_valarm();
      icalcomponent_add_property(alarm, icalproperty_new_action(ICAL_ACTION_DISPLAY));
      icaltriggertype trigger{};
      // A null time tells libical to write the duration. It is negative for before the start: 15
      // minutes become -900 seconds, and a negative number of minutes counts as 0.
      trigger.time = icaltime_null_time();
      trigger.duration = icaldurationtype_from_int(-std::max(0, a.herinneringMinuten) * 60);
      icalcomponent_add_property(alarm, icalproperty_new_trigger(trigger));
      // A display alarm must have a description, so an empty summary is replaced by a fixed word.
      icalcomponent_add_property(
          alarm,
          icalproperty_new_description(a.samenvatting.isEmpty() ? "Afspraak" : a.samenvatting.toUtf8().constData()));
      icalcomponent_add_component(e, alarm);
    }
    return AlsTekst(e);
  };
  // Deleted occurrences are already in the main event as EXDATE; the changed ones follow as events
  // of their own.
  QByteArray uit = vevent(item.afspraak, nullptr);
  if (!item.afspraak.regel.isEmpty())
    for (const rKalenderUitzondering& u : item.uitzonderingen)
      if (!u.verwijderd)
        uit += vevent(u.afspraak, &u.origineel);
  return uit;
}

// --- reading -----------------------------------------------------------------------

namespace {

// A property's moment in local time; invalid when it has none.
QDateTime Moment(icalcomponent* ev, icalproperty* p, bool* isDatum = nullptr) {
  if (!p)
    return {};
  icalvalue* v = icalproperty_get_value(p);
  if (!v)
    return {};
  const icalvalue_kind soort = icalvalue_isa(v);
  icaltimetype t;
  // A value of another kind, such as the duration of a relative trigger, has no moment and gives
  // an invalid one.
  if (soort == ICAL_DATETIME_VALUE || soort == ICAL_DATE_VALUE)
    t = icalvalue_get_datetimedate(v);
  else if (soort == ICAL_DATETIMEPERIOD_VALUE)
    t = icalvalue_get_datetimeperiod(v).time;
  else
    return {};
  // Fields that form no date, such as 30 February, are refused here, before a QDateTime is built
  // from them.
  if (icaltime_is_null_time(t) || !QDate::isValid(t.year, t.month, t.day))
    return {};
  if (isDatum)
    *isDatum = t.is_date != 0;
  const QDate d(t.year, t.month, t.day);
  // A date has no zone: it becomes local midnight of that same day, so conversion cannot shift it
  // to a neighbouring day.
  if (t.is_date)
    return QDateTime(d, QTime(0, 0));
  const QDateTime wand(d, QTime(t.hour, t.minute, t.second), Qt::LocalTime);
  if (icaltime_is_utc(t))
    return QDateTime(d, QTime(t.hour, t.minute, t.second), Qt::UTC).toLocalTime();
  icalparameter* param = icalproperty_get_first_parameter(p, ICAL_TZID_PARAMETER);
  if (!param)
    return wand;  // floating: the wall clock wherever one is
  const char* tzid = icalparameter_get_tzid(param);
  if (!tzid)
    return wand;
  icaltimezone* z = nullptr;
  // The file's own zone description goes first, searched from this component up through its
  // parents. After it come libical's table by TZID, the same table by zone name, and last Qt's
  // zones.
  for (icalcomponent* c = ev; c && !z; c = icalcomponent_get_parent(c))
    z = icalcomponent_get_timezone(c, tzid);
  if (!z)
    z = icaltimezone_get_builtin_timezone_from_tzid(tzid);
  if (!z)
    z = icaltimezone_get_builtin_timezone(tzid);
  if (z) {
    // The fields are read as clock time in z: 09:00 at +02:00 is 07:00 UTC, which is then turned
    // into local time.
    const time_t tt = icaltime_as_timet_with_zone(t, z);
    return QDateTime::fromSecsSinceEpoch(tt, Qt::UTC).toLocalTime();
  }
  const QTimeZone qz{QByteArray(tzid)};
  if (qz.isValid())
    return QDateTime(d, QTime(t.hour, t.minute, t.second), qz).toLocalTime();
  return wand;  // a zone nobody knows: its wall clock
}

QString Tekst(icalcomponent* ev, icalproperty_kind soort) {
  // Only the first property of the kind is read. A missing one gives an empty text, so an event
  // without a UID gets an empty uid.
  icalproperty* p = icalcomponent_get_first_property(ev, soort);
  if (!p)
    return {};
  const char* s = icalproperty_get_value_as_string(p);
  if (!s)
    return {};
  // The value as text, with the escapes undone.
  icalvalue* v = icalproperty_get_value(p);
  if (v && icalvalue_isa(v) == ICAL_TEXT_VALUE)
    return QString::fromUtf8(icalvalue_get_text(v));
  return QString::fromUtf8(s);
}

// Fills a from one event. A start that is missing or unreadable is the only reason to refuse it;
// other gaps get a default.
bool AfspraakLezen(icalcomponent* ev, rKalenderAfspraak& a) {
  bool datum = false;
  a.start = Moment(ev, icalcomponent_get_first_property(ev, ICAL_DTSTART_PROPERTY), &datum);
  if (!a.start.isValid())
    return false;
  a.heleDag = datum;
  a.uid = Tekst(ev, ICAL_UID_PROPERTY);
  a.samenvatting = Tekst(ev, ICAL_SUMMARY_PROPERTY);
  a.locatie = Tekst(ev, ICAL_LOCATION_PROPERTY);
  a.omschrijving = Tekst(ev, ICAL_DESCRIPTION_PROPERTY);
  // DTEND goes before DURATION; a DTEND that does not read falls through to the default end below.
  if (icalproperty* eind = icalcomponent_get_first_property(ev, ICAL_DTEND_PROPERTY))
    a.einde = Moment(ev, eind);
  else if (icalproperty* duur = icalcomponent_get_first_property(ev, ICAL_DURATION_PROPERTY))
    a.einde = a.start.addSecs(icaldurationtype_as_int(icalproperty_get_duration(duur)));
  // Without an end an all-day event lasts one day and a timed one ends at its start.
  if (!a.einde.isValid())
    a.einde = a.heleDag ? a.start.addDays(1) : a.start;
  if (a.einde < a.start)
    a.einde = a.start;
  if (icalproperty* r = icalcomponent_get_first_property(ev, ICAL_RRULE_PROPERTY)) {
    // The rule is turned back into text and brought to the agenda's form by RegelTekst. If that
    // gives nothing, the event counts as a single appointment from here on.
    icalrecurrencetype rr = icalproperty_get_rrule(r);
    char* s = icalrecurrencetype_as_string_r(&rr);
    if (s) {
      a.regel = SchedulerRecurrence::RegelTekst(QByteArray(s));
      free(s);
    }
  }
  // The name is compared without regard to case. A value that is no number gives 0, so no
  // customer.
  for (icalproperty* x = icalcomponent_get_first_property(ev, ICAL_X_PROPERTY); x;
       x = icalcomponent_get_next_property(ev, ICAL_X_PROPERTY))
    if (qstricmp(icalproperty_get_x_name(x), "X-BREVANTO-CONTACTNUMMER") == 0)
      a.contactnummer = QByteArray(icalproperty_get_x(x)).trimmed().toInt();
  // Only the first alarm is read, as an appointment holds one reminder.
  if (icalcomponent* alarm = icalcomponent_get_first_component(ev, ICAL_VALARM_COMPONENT)) {
    if (icalproperty* trig = icalcomponent_get_first_property(alarm, ICAL_TRIGGER_PROPERTY)) {
      const icaltriggertype t = icalproperty_get_trigger(trig);
      a.herinnering = true;
      // An absolute trigger is measured against the start: 09:45 for 10:00 gives 15, and one whose
      // moment does not read also gets 15 minutes. A relative one is negated, so -900 seconds give
      // 15. Part minutes are dropped, and an alarm after the start becomes 0.
      if (!icaltime_is_null_time(t.time)) {
        const QDateTime op = Moment(alarm, trig);
        a.herinneringMinuten = op.isValid() ? std::max<qint64>(0, op.secsTo(a.start) / 60) : 15;
      } else {
        a.herinneringMinuten = std::max(0, -icaldurationtype_as_int(t.duration) / 60);
      }
    }
  }
  return true;
}

}  // namespace

rKalenderLezing ICalendarLezen(const QByteArray& tekst) {
  rKalenderLezing uit;
  QByteArray t = tekst;
  // The UTF-8 byte order mark is removed first, or the test on the opening line would fail.
  if (t.startsWith("\xEF\xBB\xBF"))
    t = t.mid(3);
  // Blank space before the opening line and lower case are accepted. A zero byte is refused
  // because the parser takes a C string and would stop there, leaving the rest unread.
  const QByteArray begin = t.left(64).trimmed().toUpper();
  if (!begin.startsWith("BEGIN:VCALENDAR") || t.indexOf('\0') >= 0) {
    uit.fout = QStringLiteral("no calendar");
    return uit;
  }
  // A file cut short has no closing line: its last event may be half.
  const QByteArray staart = t.right(64).trimmed().toUpper();
  if (!staart.endsWith("END:VCALENDAR")) {
    uit.fout = QStringLiteral("the calendar is not complete");
    return uit;
  }
  CompPtr root(icalparser_parse_string(t.constData()));
  if (!root) {
    uit.fout = QStringLiteral("the calendar does not parse");
    return uit;
  }
  icalcomponent* kal = root.get();
  // A text with several top components comes back inside a wrapper; the first calendar in it is
  // the one read.
  if (icalcomponent_isa(kal) != ICAL_VCALENDAR_COMPONENT)
    kal = icalcomponent_get_first_component(kal, ICAL_VCALENDAR_COMPONENT);
  if (!kal) {
    uit.fout = QStringLiteral("no calendar");
    return uit;
  }
  // perUid gives the place of an item in uit.items. Items are replaced or appended but not
  // removed, so the places stay valid. los keeps the changed occurrences, which may stand in the
  // file before their series.
  QHash<QString, qsizetype> perUid;
  QList<std::pair<QString, rKalenderUitzondering>> los;
  for (icalcomponent* c = icalcomponent_get_first_component(kal, ICAL_ANY_COMPONENT); c;
       c = icalcomponent_get_next_component(kal, ICAL_ANY_COMPONENT)) {
    const icalcomponent_kind soort = icalcomponent_isa(c);
    // Zone descriptions are used by Moment and so are not counted as skipped; other components
    // that are not events are.
    if (soort == ICAL_VTIMEZONE_COMPONENT)
      continue;
    if (soort != ICAL_VEVENT_COMPONENT) {
      ++uit.overgeslagen;
      continue;
    }
    rKalenderAfspraak a;
    if (!AfspraakLezen(c, a)) {
      ++uit.overgeslagen;
      continue;
    }
    if (icalproperty* rid = icalcomponent_get_first_property(c, ICAL_RECURRENCEID_PROPERTY)) {
      rKalenderUitzondering u;
      u.origineel = Moment(c, rid);
      if (!u.origineel.isValid()) {
        ++uit.overgeslagen;
        continue;
      }
      // An occurrence has no rule of its own; were one kept, an occurrence left without its series
      // would become a series itself.
      a.regel.clear();
      u.afspraak = a;
      los.append({a.uid, u});
      continue;
    }
    rKalenderItem item;
    item.afspraak = a;
    for (icalproperty* x = icalcomponent_get_first_property(c, ICAL_EXDATE_PROPERTY); x;
         x = icalcomponent_get_next_property(c, ICAL_EXDATE_PROPERTY)) {
      rKalenderUitzondering u;
      u.origineel = Moment(c, x);
      u.verwijderd = true;
      // Without a rule there is nothing to except, so the EXDATE is ignored. For a rule starting
      // at 09:00, an EXDATE of 5 May without a time becomes 5 May 09:00, which KalenderNaarAgenda
      // can then find as an occurrence.
      if (u.origineel.isValid() && !a.regel.isEmpty()) {
        // A date-only EXDATE of a timed rule means the occurrence of that day.
        if (!a.heleDag && u.origineel.time() == QTime(0, 0) && a.start.time() != QTime(0, 0))
          u.origineel.setTime(a.start.time());
        item.uitzonderingen.append(u);
      }
    }
    // A repeated UID takes the earlier item's place, exceptions included. Events without a UID are
    // not taken for each other and each stay.
    if (const auto it = perUid.constFind(a.uid); it != perUid.constEnd() && !a.uid.isEmpty())
      uit.items[*it] = item;  // the same UID again: the last one holds
    else {
      perUid.insert(a.uid, uit.items.size());
      uit.items.append(item);
    }
  }
  for (auto& [uid, u] : los) {
    const auto it = perUid.constFind(uid);
    // The item found must have a rule, as a single appointment has no occurrences to change.
    if (it != perUid.constEnd() && !uit.items[*it].afspraak.regel.isEmpty()) {
      uit.items[*it].uitzonderingen.append(u);
    } else {
      // A changed occurrence without its series: an appointment of its own.
      rKalenderItem item;
      item.afspraak = u.afspraak;
      uit.items.append(item);
    }
  }
  // Set only here: each earlier return fills fout instead. A calendar without events also counts
  // as read, with an empty list.
  uit.gelezen = true;
  return uit;
}

}  // namespace brevanto
