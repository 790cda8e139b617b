/*
 * Turns agenda rows into one calendar item and back, with Afspraak and Rij copying the plain
 * fields in either direction. The rows point at an occurrence by its number, the calendar by its
 * original moment: AgendaNaarKalender asks the rule for the moment of a number, KalenderNaarAgenda
 * for the number at a moment. Both therefore bring the rule through RegelTekst before they touch
 * an exception.
 */
#include "platform/calendar/U_AgendaKalender.h"

#include <QCryptographicHash>

namespace brevanto {

namespace {

const QString kEntryID = QStringLiteral("EntryID");
const QString kContactnummer = QStringLiteral("Contactnummer");

rKalenderAfspraak Afspraak(const TSchedulerEvent& e, const QString& uid) {
  rKalenderAfspraak a;
  a.uid = uid;
  a.samenvatting = e.caption;
  a.locatie = e.location;
  a.omschrijving = e.message;
  a.start = e.start;
  a.einde = e.finish;
  a.heleDag = e.AllDay();
  a.herinnering = e.ReminderOn();
  a.herinneringMinuten = e.reminderMinutes;
  // A negative customer number becomes 0, which means no customer here.
  a.contactnummer = std::max(0, e.Contactnummer());
  return a;
}

TSchedulerEvent Rij(const rKalenderAfspraak& a, const QString& sleutel, int medewerker) {
  TSchedulerEvent e;
  e.caption = a.samenvatting;
  e.location = a.locatie;
  e.message = a.omschrijving;
  e.start = a.start;
  // An end before the start is pulled up to it: 10:00 to 09:00 becomes 10:00 to 10:00.
  e.finish = a.einde < a.start ? a.start : a.einde;
  e.options = (a.heleDag ? kSchedulerOptieHeleDag : 0) | (a.herinnering ? kSchedulerOptieHerinnering : 0);
  e.reminderMinutes = a.herinneringMinuten;
  // Start 10:00 with 15 minutes gives 09:45. The 60LL makes the product 64-bit, so a large number
  // of minutes does not overflow an int.
  if (a.herinnering)
    e.reminderDate = e.start.addSecs(-60LL * a.herinneringMinuten);
  e.resourceId = medewerker;
  e.custom.insert(kEntryID, sleutel);
  // No customer is stored as an empty number, as the editor stores it.
  e.custom.insert(kContactnummer, a.contactnummer > 0 ? QVariant(a.contactnummer) : QVariant());
  return e;
}

}  // namespace

QString AgendaSleutel(const QString& uid) {
  if (uid.size() <= kAgendaSleutelLengte)
    return uid;
  // The prefix and the 40 hex digits make 42 characters, within kAgendaSleutelLengte.
  return QStringLiteral("h:") +
         QString::fromLatin1(QCryptographicHash::hash(uid.toUtf8(), QCryptographicHash::Sha1).toHex());
}

QString AgendaUid(const TSchedulerEvent& rij) {
  const QString sleutel = rij.custom.value(kEntryID).toString();
  // Row 12 without a key gives "BREntryID_12", so the row needs its id before it is written.
  return sleutel.isEmpty() ? QStringLiteral("BREntryID_%1").arg(rij.id) : sleutel;
}

rKalenderItem AgendaNaarKalender(const TSchedulerEvent& rij, const QList<TSchedulerEvent>& uitzonderingen) {
  rKalenderItem item;
  const QString uid = AgendaUid(rij);
  item.afspraak = Afspraak(rij, uid);
  if (!rij.IsPattern())
    return item;
  item.afspraak.regel = SchedulerRecurrence::RegelTekst(rij.recurrenceInfo);
  for (const TSchedulerEvent& u : uitzonderingen) {
    // The list may hold exceptions of other patterns; those are passed over, as is a row without
    // an occurrence number.
    if (u.parentId != rij.id || u.recurrenceIndex < 0)
      continue;
    rKalenderUitzondering k;
    // Counted from the pattern's start and not taken from u.start, which a changed occurrence may
    // have moved.
    k.origineel = SchedulerRecurrence::VoorkomenStart(item.afspraak.regel, rij.start, u.recurrenceIndex);
    if (!k.origineel.isValid())
      continue;
    k.verwijderd = u.type == setDeletedOccurrence;
    if (!k.verwijderd)
      k.afspraak = Afspraak(u, uid);
    item.uitzonderingen.append(k);
  }
  return item;
}

rAgendaRijen KalenderNaarAgenda(const rKalenderItem& item, int medewerker) {
  rAgendaRijen uit;
  const QString sleutel = AgendaSleutel(item.afspraak.uid);
  uit.hoofd = Rij(item.afspraak, sleutel, medewerker);
  const QString regel = SchedulerRecurrence::RegelTekst(item.afspraak.regel.toLatin1());
  // Without a usable rule the item stays a single row and its exceptions are left out: there is
  // nothing to number them by.
  if (regel.isEmpty())
    return uit;
  uit.hoofd.type = setPattern;
  uit.hoofd.recurrenceInfo = regel.toLatin1();
  for (const rKalenderUitzondering& k : item.uitzonderingen) {
    // The occurrence's number: the rule's occurrence that starts then.
    const auto voorkomens =
        SchedulerRecurrence::Voorkomens(regel, item.afspraak.start, k.origineel, k.origineel.addSecs(1));
    if (voorkomens.isEmpty())
      continue;
    // A deleted occurrence is a bare row, as the agenda writes one; each
    // exception gets a key of its own from its post.
    TSchedulerEvent e;
    if (k.verwijderd) {
      e.type = setDeletedOccurrence;
      e.start = voorkomens.first().start;
      // The deleted row takes the series' length: 09:00 to 10:30 gives 90 minutes from the
      // occurrence's start.
      e.finish = e.start.addSecs(item.afspraak.start.secsTo(item.afspraak.einde));
      e.resourceId = medewerker;
    } else {
      e = Rij(k.afspraak, sleutel, medewerker);
      e.type = setChangedOccurrence;
      e.custom.remove(kEntryID);
    }
    e.recurrenceIndex = voorkomens.first().index;
    uit.uitzonderingen.append(e);
  }
  return uit;
}

}  // namespace brevanto
