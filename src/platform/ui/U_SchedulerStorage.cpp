#include "platform/ui/U_SchedulerStorage.h"

#include "platform/base/U_PlatformHooks.h"
#include "platform/db/U_DbQuery.h"
#include "platform/db/U_DbTable.h"

#include <QSet>
#include <QTimer>

#include <libical/ical.h>

#include <algorithm>

namespace brevanto {

namespace SchedulerRecurrence {

namespace {

// A rule far beyond what an agenda shows is not walked further than this.
constexpr int kMaxStappen = 100000;

icaltimetype NaarIcal(const QDateTime& moment) {
  icaltimetype t = icaltime_null_time();
  const QDate d = moment.date();
  const QTime tijd = moment.time();
  t.year = d.year();
  t.month = d.month();
  t.day = d.day();
  t.hour = tijd.hour();
  t.minute = tijd.minute();
  t.second = tijd.second();
  t.is_date = 0;
  return t;
}

QDateTime VanIcal(const icaltimetype& t) {
  return QDateTime(QDate(t.year, t.month, t.day), QTime(t.hour, t.minute, t.second));
}

// Walks the occurrences in order until the visitor says stop.
template <typename F>
void Lopen(const QString& regel, const QDateTime& eersteStart, F&& bezoek) {
  const QByteArray tekst = regel.toLatin1();
  icalerror_clear_errno();
  icalrecurrencetype r = icalrecurrencetype_from_string(tekst.constData());
  if (r.freq == ICAL_NO_RECURRENCE)
    return;
  icalrecur_iterator* it = icalrecur_iterator_new(r, NaarIcal(eersteStart));
  if (!it)
    return;
  int index = 0;
  for (icaltimetype t = icalrecur_iterator_next(it); !icaltime_is_null_time(t) && index < kMaxStappen;
       t = icalrecur_iterator_next(it), ++index)
    if (!bezoek(index, VanIcal(t)))
      break;
  icalrecur_iterator_free(it);
}

}  // namespace

QString RegelTekst(const QByteArray& value) {
  QByteArray tekst = value.trimmed();
  if (tekst.startsWith("RRULE:"))
    tekst = tekst.mid(6);
  if (tekst.isEmpty() || !tekst.startsWith("FREQ="))
    return {};
  for (char c : tekst)
    if (c < 0x20 || c > 0x7E)
      return {};
  icalerror_clear_errno();
  const icalrecurrencetype r = icalrecurrencetype_from_string(tekst.constData());
  const bool goed = r.freq != ICAL_NO_RECURRENCE && icalerrno == ICAL_NO_ERROR;
  icalerror_clear_errno();
  return goed ? QString::fromLatin1(tekst) : QString();
}

bool IsRegel(const QByteArray& value) {
  return !RegelTekst(value).isEmpty();
}

QList<TVoorkomen> Voorkomens(const QString& regel, const QDateTime& eersteStart, const QDateTime& van,
                             const QDateTime& tot) {
  QList<TVoorkomen> uit;
  Lopen(regel, eersteStart, [&](int index, const QDateTime& start) {
    if (start >= tot)
      return false;
    if (start >= van)
      uit.append({index, start});
    return true;
  });
  return uit;
}

QDateTime VoorkomenStart(const QString& regel, const QDateTime& eersteStart, int index) {
  QDateTime gevonden;
  Lopen(regel, eersteStart, [&](int i, const QDateTime& start) {
    if (i == index)
      gevonden = start;
    return i < index;
  });
  return gevonden;
}

bool VolgendVoorkomen(const QString& regel, const QDateTime& eersteStart, const QDateTime& moment, TVoorkomen& uit) {
  bool gevonden = false;
  Lopen(regel, eersteStart, [&](int index, const QDateTime& start) {
    if (start < moment)
      return true;
    uit = {index, start};
    gevonden = true;
    return false;
  });
  return gevonden;
}

}  // namespace SchedulerRecurrence

namespace {

int ResourceUit(const TDbValue& v) {
  if (v.IsNull())
    return -1;
  bool goed = false;
  const int n = QString::fromLatin1(v.ToBytes()).trimmed().toInt(&goed);
  return goed ? n : -1;
}

}  // namespace

TSchedulerStorage::TSchedulerStorage(QObject* parent) : QObject(parent) {}

TSchedulerStorage::~TSchedulerStorage() = default;

void TSchedulerStorage::SetEvents(TDbTable* table, const QList<QPair<QString, QString>>& fieldMapping,
                                  const QStringList& customFields) {
  events_ = table;
  mapping_.clear();
  for (const auto& m : fieldMapping)
    mapping_.insert(m.first, m.second);
  custom_ = customFields;
}

void TSchedulerStorage::SetResources(TDataSet* dataSet, const QString& idField, const QString& nameField) {
  resourceSet_ = dataSet;
  resourceIdField_ = idField;
  resourceNameField_ = nameField;
}

QString TSchedulerStorage::Veld(const char* wat) const {
  const QString sleutel = QString::fromLatin1(wat);
  return mapping_.value(sleutel, sleutel);
}

// --- resources ---------------------------------------------------------------------

void TSchedulerStorage::ResourcesLezen() {
  QMap<int, bool> zichtbaar;
  for (const TResource& r : resources_)
    zichtbaar.insert(r.id, r.visible);
  resources_.clear();
  if (!resourceSet_ || !resourceSet_->Active())
    return;
  const TBookmark plek = resourceSet_->GetBookmark();
  resourceSet_->DisableControls();
  for (resourceSet_->First(); !resourceSet_->Eof(); resourceSet_->Next()) {
    TResource r;
    r.id = resourceSet_->FieldByName(resourceIdField_).AsInteger();
    r.name = resourceSet_->FieldByName(resourceNameField_).AsString();
    r.visible = zichtbaar.value(r.id, true);
    resources_.append(r);
  }
  if (plek.IsValid() && resourceSet_->BookmarkValid(plek))
    resourceSet_->GotoBookmark(plek);
  resourceSet_->EnableControls();
}

TSchedulerStorage::TResource* TSchedulerStorage::Resource(int id) {
  for (TResource& r : resources_)
    if (r.id == id)
      return &r;
  return nullptr;
}

QList<TSchedulerStorage::TResource> TSchedulerStorage::VisibleResources() const {
  QList<TResource> uit;
  for (const TResource& r : resources_)
    if (r.visible)
      uit.append(r);
  return uit;
}

// --- reading -----------------------------------------------------------------------

TSchedulerEvent TSchedulerStorage::RijLezen(const TDataSet& ds) const {
  TSchedulerEvent e;
  const auto veld = [&](const char* wat) -> const TField* { return ds.FindField(Veld(wat)); };
  const auto geheel = [&](const char* wat, int standaard) {
    const TField* f = veld(wat);
    return f && !f->IsNull() ? f->AsInteger() : standaard;
  };
  e.id = geheel("ID", -1);
  e.parentId = geheel("ParentID", -1);
  e.type = geheel("Type", setSingle);
  if (const TField* f = veld("Caption"))
    e.caption = f->AsString();
  if (const TField* f = veld("Location"))
    e.location = f->AsString();
  if (const TField* f = veld("Message"))
    e.message = f->AsString();
  if (const TField* f = veld("Start"))
    e.start = f->AsDateTime();
  if (const TField* f = veld("Finish"))
    e.finish = f->AsDateTime();
  if (e.finish < e.start)
    e.finish = e.start;
  e.labelColor = geheel("LabelColor", 0);
  e.options = geheel("Options", 0);
  e.state = geheel("State", 0);
  e.recurrenceIndex = geheel("RecurrenceIndex", -1);
  if (const TField* f = veld("RecurrenceInfo"))
    e.recurrenceInfo = f->AsBytes();
  if (const TField* f = veld("ReminderDate"); f && !f->IsNull())
    e.reminderDate = f->AsDateTime();
  e.reminderMinutes = geheel("ReminderMinutesBeforeStart", 15);
  if (const TField* f = veld("ResourceID"))
    e.resourceId = ResourceUit(f->Value());
  for (const QString& naam : custom_)
    if (const TField* f = ds.FindField(naam); f && !f->IsNull())
      e.custom.insert(naam, f->AsVariant());
  e.foreignRecurrence = e.type == setPattern && !SchedulerRecurrence::IsRegel(e.recurrenceInfo);
  return e;
}

void TSchedulerStorage::FilterHerstellen() {
  if (!events_)
    return;
  // The rows of the shown range, and every pattern with its exceptions.
  events_->SetFilterCondition(QStringLiteral("%1 IN (1, 2, 3) OR (%2 < ? AND (%3 > ? OR %2 >= ?))")
                                  .arg(Veld("Type"), Veld("Start"), Veld("Finish")),
                              {TDbValue(tot_), TDbValue(van_), TDbValue(van_)});
  events_->SetFiltered(true);
}

void TSchedulerStorage::Lezen(const QDateTime& van, const QDateTime& tot) {
  van_ = van;
  tot_ = tot;
  shown_.clear();
  if (!events_ || !events_->Active() || !van.isValid() || !tot.isValid())
    return;
  events_->DisableControls();
  QList<TSchedulerEvent> rijen;
  try {
    FilterHerstellen();
    for (events_->First(); !events_->Eof(); events_->Next())
      rijen.append(RijLezen(*events_));
  } catch (...) {
    events_->EnableControls();
    throw;
  }
  events_->EnableControls();
  Uitbreiden(rijen);
  emit Gewijzigd();
}

void TSchedulerStorage::Uitbreiden(const QList<TSchedulerEvent>& rijen) {
  const auto inBereik = [this](const QDateTime& start, const QDateTime& finish) {
    return start < tot_ && (finish > van_ || start >= van_);
  };
  QSet<QPair<int, int>> uitzonderingen;
  for (const TSchedulerEvent& e : rijen)
    if (e.type == setDeletedOccurrence || e.type == setChangedOccurrence)
      uitzonderingen.insert({e.parentId, e.recurrenceIndex});
  for (const TSchedulerEvent& e : rijen) {
    switch (e.type) {
      case setDeletedOccurrence:
        break;
      case setChangedOccurrence:
        if (inBereik(e.start, e.finish)) {
          TSchedulerEvent v = e;
          v.patternId = e.parentId;
          v.occurrenceIndex = e.recurrenceIndex;
          shown_.append(v);
        }
        break;
      case setPattern:
        if (e.foreignRecurrence) {
          if (!gelogd_.contains(e.id)) {
            gelogd_.append(e.id);
            PlatformLogLine(1, QStringLiteral("Agenda: the recurrence of appointment %1 is not a rule this program "
                                              "reads; it is shown once and kept as it is")
                                   .arg(e.id));
          }
          if (inBereik(e.start, e.finish))
            shown_.append(e);
          break;
        }
        {
          const qint64 duur = e.start.secsTo(e.finish);
          const QString regel = SchedulerRecurrence::RegelTekst(e.recurrenceInfo);
          for (const auto& v :
               SchedulerRecurrence::Voorkomens(regel, e.start, van_.addSecs(-std::max<qint64>(duur, 0)), tot_)) {
            if (uitzonderingen.contains({e.id, v.index}))
              continue;
            TSchedulerEvent o = e;
            o.occurrence = true;
            o.patternId = e.id;
            o.occurrenceIndex = v.index;
            o.start = v.start;
            o.finish = v.start.addSecs(duur);
            if (inBereik(o.start, o.finish))
              shown_.append(o);
          }
        }
        break;
      default:
        if (inBereik(e.start, e.finish))
          shown_.append(e);
    }
  }
  std::stable_sort(shown_.begin(), shown_.end(), [](const TSchedulerEvent& a, const TSchedulerEvent& b) {
    return a.start != b.start ? a.start < b.start : a.id < b.id;
  });
}

const TSchedulerEvent* TSchedulerStorage::ShownEvent(int id) const {
  for (const TSchedulerEvent& e : shown_)
    if (e.id == id)
      return &e;
  return nullptr;
}

bool TSchedulerStorage::NaarRij(int id) {
  if (!events_ || !events_->Active() || id < 0)
    return false;
  events_->SetFiltered(false);
  return events_->Locate(Veld("ID"), {TDbValue(id)});
}

bool TSchedulerStorage::EventLezen(int id, TSchedulerEvent& uit) {
  const bool gevonden = NaarRij(id);
  if (gevonden)
    uit = RijLezen(*events_);
  if (events_ && events_->Active())
    FilterHerstellen();
  return gevonden;
}

bool TSchedulerStorage::PatroonLezen(const TSchedulerEvent& occurrence, TSchedulerEvent& patroon) {
  const int id = occurrence.occurrence ? occurrence.patternId : occurrence.parentId;
  return EventLezen(id, patroon) && patroon.type == setPattern;
}

// --- writing -----------------------------------------------------------------------

void TSchedulerStorage::RijSchrijven(const TSchedulerEvent& e) {
  const auto zet = [&](const char* wat, const TDbValue& waarde) {
    if (TField* f = events_->FindField(Veld(wat)))
      f->SetValue(waarde);
  };
  zet("ParentID", TDbValue(e.parentId));
  zet("Type", TDbValue(e.type));
  zet("Caption", TDbValue(e.caption));
  zet("Location", TDbValue(e.location));
  zet("Message", TDbValue(e.message));
  zet("Start", TDbValue(e.start));
  zet("Finish", TDbValue(e.finish));
  zet("LabelColor", TDbValue(e.labelColor));
  zet("Options", TDbValue(e.options));
  zet("State", TDbValue(e.state));
  zet("RecurrenceIndex", e.recurrenceIndex < 0 ? TDbValue() : TDbValue(e.recurrenceIndex));
  // A value of another program stays as it was read.
  if (!e.foreignRecurrence)
    zet("RecurrenceInfo", e.recurrenceInfo.isEmpty() ? TDbValue() : TDbValue(e.recurrenceInfo));
  zet("ReminderDate", e.reminderDate.isValid() ? TDbValue(e.reminderDate) : TDbValue());
  zet("ReminderMinutesBeforeStart", TDbValue(e.reminderMinutes));
  zet("ResourceID", e.resourceId < 0 ? TDbValue() : TDbValue(QByteArray::number(e.resourceId)));
  for (const QString& naam : custom_)
    if (TField* f = events_->FindField(naam); f && !f->ReadOnly())
      f->SetValue(e.custom.contains(naam) ? TDbValue::FromVariant(e.custom.value(naam)) : TDbValue());
}

void TSchedulerStorage::UitzonderingenVerwijderen(int patroon) {
  events_->SetFilterCondition(QStringLiteral("%1 = ? AND %2 IN (2, 3)").arg(Veld("ParentID"), Veld("Type")),
                              {TDbValue(patroon)});
  events_->SetFiltered(true);
  events_->First();
  while (!events_->Eof())
    events_->Delete();
}

void TSchedulerStorage::Schrijven(const std::function<void()>& werk) {
  try {
    werk();
  } catch (...) {
    // A refused post leaves the table browsing and the shown rows as stored.
    if (events_->State() == dsEdit || events_->State() == dsInsert)
      events_->Cancel();
    Lezen(van_, tot_);
    throw;
  }
  Lezen(van_, tot_);
}

int TSchedulerStorage::Bewaren(const TSchedulerEvent& event) {
  if (!events_ || !events_->Active())
    return -1;
  TSchedulerEvent e = event;
  if (e.ReminderOn() && !e.reminderDate.isValid())
    e.reminderDate = e.start.addSecs(-60LL * e.reminderMinutes);
  int id = -1;
  Schrijven([&] {
    if (e.occurrence) {
      // A changed occurrence: a row of its own in place of the pattern's.
      e.type = setChangedOccurrence;
      e.parentId = e.patternId;
      e.recurrenceIndex = e.occurrenceIndex;
      e.recurrenceInfo.clear();
      e.foreignRecurrence = false;
      events_->Append();
      RijSchrijven(e);
      events_->Post();
    } else if (e.id < 0 || !NaarRij(e.id)) {
      e.id = -1;
      events_->Append();
      RijSchrijven(e);
      events_->Post();
    } else {
      const TSchedulerEvent oud = RijLezen(*events_);
      events_->Edit();
      RijSchrijven(e);
      events_->Post();
      // A pattern whose rule or first start changed loses its exceptions:
      // their numbers no longer say which occurrence they stood for.
      if (oud.type == setPattern &&
          (oud.recurrenceInfo != e.recurrenceInfo || oud.start != e.start || e.type != setPattern)) {
        id = e.id;
        UitzonderingenVerwijderen(e.id);
      }
    }
    if (id < 0) {
      const TField* f = events_->FindField(Veld("ID"));
      id = f ? f->AsInteger() : -1;
    }
  });
  return id;
}

int TSchedulerStorage::RijBewaren(const TSchedulerEvent& event) {
  if (!events_ || !events_->Active())
    return -1;
  try {
    if (event.id >= 0 && NaarRij(event.id))
      events_->Edit();
    else
      events_->Append();
    RijSchrijven(event);
    events_->Post();
  } catch (...) {
    if (events_->State() == dsEdit || events_->State() == dsInsert)
      events_->Cancel();
    throw;
  }
  const TField* f = events_->FindField(Veld("ID"));
  return f ? f->AsInteger() : -1;
}

void TSchedulerStorage::Verwijderen(const TSchedulerEvent& event) {
  if (!events_ || !events_->Active())
    return;
  Schrijven([&] {
    if (event.occurrence) {
      TSchedulerEvent weg;
      weg.type = setDeletedOccurrence;
      weg.parentId = event.patternId;
      weg.recurrenceIndex = event.occurrenceIndex;
      weg.start = event.start;
      weg.finish = event.finish;
      weg.resourceId = event.resourceId;
      events_->Append();
      RijSchrijven(weg);
      events_->Post();
    } else if (event.type == setChangedOccurrence) {
      if (NaarRij(event.id)) {
        events_->Edit();
        events_->FieldByName(Veld("Type")).SetAsInteger(setDeletedOccurrence);
        events_->Post();
      }
    } else if (NaarRij(event.id)) {
      const bool patroon = event.type == setPattern;
      events_->Delete();
      if (patroon)
        UitzonderingenVerwijderen(event.id);
    }
  });
}

// --- reminders ---------------------------------------------------------------------

QList<TSchedulerReminder> TSchedulerStorage::DueReminders(const QDateTime& now) {
  QList<TSchedulerReminder> uit;
  if (!events_ || !events_->Active() || !events_->Database())
    return uit;
  TDbQuery q(events_->Database());
  q.SetSQL(QStringLiteral("SELECT * FROM %1 WHERE %2 IS NOT NULL AND %2 <= :nu AND (%3 IS NULL OR %3 <> 2)")
               .arg(events_->TableName(), Veld("ReminderDate"), Veld("Type")));
  q.ParamByName(QStringLiteral("nu")).SetAsDateTime(now);
  q.Open();
  for (q.First(); !q.Eof(); q.Next()) {
    TSchedulerReminder r;
    r.event = RijLezen(q);
    if (!r.event.ReminderOn())
      continue;
    r.due = r.event.reminderDate;
    if (r.event.IsPattern()) {
      // The reminder stands for the pattern's occurrence it precedes.
      SchedulerRecurrence::TVoorkomen v;
      const QString regel = SchedulerRecurrence::RegelTekst(r.event.recurrenceInfo);
      if (SchedulerRecurrence::VolgendVoorkomen(regel, r.event.start, r.due.addSecs(60LL * r.event.reminderMinutes),
                                                v)) {
        const qint64 duur = r.event.start.secsTo(r.event.finish);
        r.event.occurrence = true;
        r.event.patternId = r.event.id;
        r.event.occurrenceIndex = v.index;
        r.event.start = v.start;
        r.event.finish = v.start.addSecs(duur);
      }
    }
    if (r.event.resourceId >= 0)
      r.resources.append(r.event.resourceId);
    if (OnAlertReminder)
      OnAlertReminder(r);
    if (!r.handled)
      uit.append(r);
  }
  q.Close();
  if (!uit.isEmpty() && OnShowReminderWindow)
    OnShowReminderWindow();
  return uit;
}

void TSchedulerStorage::HerinneringAfhandelen(const TSchedulerReminder& reminder) {
  const int id = reminder.event.occurrence ? reminder.event.patternId : reminder.event.id;
  if (!NaarRij(id)) {
    FilterHerstellen();
    return;
  }
  TSchedulerEvent e = RijLezen(*events_);
  events_->Edit();
  SchedulerRecurrence::TVoorkomen v;
  if (e.IsPattern() && SchedulerRecurrence::VolgendVoorkomen(SchedulerRecurrence::RegelTekst(e.recurrenceInfo), e.start,
                                                             reminder.event.start.addSecs(1), v)) {
    events_->FieldByName(Veld("ReminderDate")).SetAsDateTime(v.start.addSecs(-60LL * e.reminderMinutes));
  } else {
    events_->FieldByName(Veld("Options")).SetAsInteger(e.options & ~kSchedulerOptieHerinnering);
    events_->FieldByName(Veld("ReminderDate")).Clear();
  }
  events_->Post();
  Lezen(van_, tot_);
}

void TSchedulerStorage::HerinneringUitstellen(const TSchedulerReminder& reminder, int minuten, const QDateTime& now) {
  const int id = reminder.event.occurrence ? reminder.event.patternId : reminder.event.id;
  if (NaarRij(id)) {
    events_->Edit();
    events_->FieldByName(Veld("ReminderDate")).SetAsDateTime(now.addSecs(60LL * std::max(1, minuten)));
    events_->Post();
  }
  Lezen(van_, tot_);
}

void TSchedulerStorage::HerinneringenBewaken(int interval) {
  if (interval <= 0) {
    if (herinneringTimer_)
      herinneringTimer_->stop();
    return;
  }
  if (!herinneringTimer_) {
    herinneringTimer_ = new QTimer(this);
    connect(herinneringTimer_, &QTimer::timeout, this, [this] {
      try {
        const QList<TSchedulerReminder> due = DueReminders(QDateTime::currentDateTime());
        if (!due.isEmpty())
          emit HerinneringenVerschenen(due);
      } catch (const std::exception&) {
        // A lost connection is reported by the next thing the user does.
      }
    });
  }
  herinneringTimer_->start(interval);
}

}  // namespace brevanto
