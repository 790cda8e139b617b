#pragma once
// The agenda's storage: appointments kept in a table of the administration
// (one row per appointment), the people they belong to (resources, from a
// second dataset) and the reminders that fall due.
//
// A row's Type tells what it is: 0 a single appointment, 1 the pattern of a
// recurring one, 2 an occurrence of a pattern that was deleted, 3 an
// occurrence that was changed (both with the pattern's id in ParentID and the
// occurrence's number, counted from 0, in RecurrenceIndex). A pattern keeps
// its rule as RFC 5545 RRULE text ("FREQ=WEEKLY;BYDAY=MO,WE;COUNT=10") in
// RecurrenceInfo; the first occurrence starts at the row's Start. A value
// there that is not such a rule (written by another program) is shown as the
// single appointment of its Start and Finish and is never rewritten: the
// storage logs it once and leaves it as it is.
//
// ResourceID holds the employee's number as text, LabelColor a colour
// (TColor: red in the lowest byte), Options bit 0 "all day" and bit 1
// "reminder on". Only the rows of the shown range and the patterns with their
// exceptions are read.

#include "platform/db/U_DataSet.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <QVariant>

#include <functional>

class QTimer;

namespace brevanto {

class TDbTable;

enum tSchedulerEventType : int { setSingle = 0, setPattern = 1, setDeletedOccurrence = 2, setChangedOccurrence = 3 };

inline constexpr int kSchedulerOptieHeleDag = 1;
inline constexpr int kSchedulerOptieHerinnering = 2;
// The standard label colours; the fourth marks personal appointments.
inline constexpr int kSchedulerLabelKleuren[] = {0, 0x7FBFFF, 0x7FFFBF, 6610596, 0xFFBF7F, 0xBFBFBF};
inline constexpr int kSchedulerLabelPersoonlijk = 6610596;

struct TSchedulerEvent {
  int id = -1;
  int parentId = -1;
  int type = setSingle;
  QString caption, location, message;
  QDateTime start, finish;
  int labelColor = 0;
  int options = 0;
  int state = 0;
  int recurrenceIndex = -1;
  QByteArray recurrenceInfo;
  QDateTime reminderDate;
  int reminderMinutes = 15;
  int resourceId = -1;
  // The custom fields ("Voltooid", "Contactnummer", ...) by name.
  QMap<QString, QVariant> custom;

  // An occurrence the storage made from a pattern (not a row of its own
  // unless it was changed): its pattern and number.
  bool occurrence = false;
  int patternId = -1;
  int occurrenceIndex = -1;
  // The row's RecurrenceInfo is not a rule of ours: shown once, kept.
  bool foreignRecurrence = false;

  bool AllDay() const { return (options & kSchedulerOptieHeleDag) != 0; }
  bool ReminderOn() const { return (options & kSchedulerOptieHerinnering) != 0; }
  bool IsPattern() const { return type == setPattern && !foreignRecurrence; }
  bool Voltooid() const { return custom.value(QStringLiteral("Voltooid")).toBool(); }
  int Contactnummer() const { return custom.value(QStringLiteral("Contactnummer")).toInt(); }
};

// A reminder that fell due: its appointment, the resources it is shared
// with and whether the reminder handler marked it handled (then it is not
// shown).
struct TSchedulerReminder {
  TSchedulerEvent event;
  QList<int> resources;
  QDateTime due;
  bool handled = false;
};

// RFC 5545 recurrence rules, read and expanded by libical.
namespace SchedulerRecurrence {
// The rule text when the value is one ("RRULE:" in front allowed); empty
// otherwise.
QString RegelTekst(const QByteArray& value);
bool IsRegel(const QByteArray& value);
struct TVoorkomen {
  int index;
  QDateTime start;
};
// The occurrences of the rule for a first start, whose start lies in
// [van, tot), numbered from 0 at the first start.
QList<TVoorkomen> Voorkomens(const QString& regel, const QDateTime& eersteStart, const QDateTime& van,
                             const QDateTime& tot);
// The start of occurrence index; invalid when the rule has no such.
QDateTime VoorkomenStart(const QString& regel, const QDateTime& eersteStart, int index);
// The start of the first occurrence at or after moment, with its number.
bool VolgendVoorkomen(const QString& regel, const QDateTime& eersteStart, const QDateTime& moment, TVoorkomen& uit);
}  // namespace SchedulerRecurrence

class TSchedulerStorage : public QObject {
  Q_OBJECT
 public:
  explicit TSchedulerStorage(QObject* parent = nullptr);
  ~TSchedulerStorage() override;

  struct TResource {
    int id = -1;
    QString name;
    bool visible = true;
  };

  // The table of appointments and what field holds what ("ID" -> "ID",
  // "ReminderMinutesBeforeStart" -> "ReminderMinutes", ...), its custom
  // fields; the resources' dataset with its id and name fields.
  void SetEvents(TDbTable* table, const QList<QPair<QString, QString>>& fieldMapping, const QStringList& customFields);
  void SetResources(TDataSet* dataSet, const QString& idField, const QString& nameField);
  TDbTable* EventsTable() const { return events_; }

  // --- resources ---------------------------------------------------------------------
  // Reads the resources again, keeping each one's visibility.
  void ResourcesLezen();
  QList<TResource>& Resources() { return resources_; }
  const QList<TResource>& Resources() const { return resources_; }
  TResource* Resource(int id);
  QList<TResource> VisibleResources() const;

  // --- appointments ------------------------------------------------------------------
  // Reads the appointments shown in [van, tot): single ones and changed
  // occurrences there, and every pattern's occurrences there.
  void Lezen(const QDateTime& van, const QDateTime& tot);
  QDateTime Van() const { return van_; }
  QDateTime Tot() const { return tot_; }
  const QList<TSchedulerEvent>& Events() const { return shown_; }
  // The shown appointment (or occurrence) with that id; nullptr when none.
  const TSchedulerEvent* ShownEvent(int id) const;
  // Reads one row by its id, wherever it lies; false when there is none.
  bool EventLezen(int id, TSchedulerEvent& uit);

  // Writes an appointment: a new one (id -1) is inserted, an existing row
  // updated; an occurrence of a pattern becomes a changed occurrence (a row of
  // its own). The id of the row written. A foreign RecurrenceInfo is written
  // back as it was read. Failures of the table (its post rules) reach the
  // caller. Reads the shown range again.
  int Bewaren(const TSchedulerEvent& event);
  // Deletes an appointment: a single one or a pattern (with its exceptions)
  // as rows; an occurrence is marked deleted (a row of type 2 unless it was a
  // changed occurrence, whose row becomes that). Reads the range again.
  void Verwijderen(const TSchedulerEvent& event);
  // The pattern of an occurrence, read from its row.
  bool PatroonLezen(const TSchedulerEvent& occurrence, TSchedulerEvent& patroon);

  // --- bulk work ---------------------------------------------------------------------
  // The row form for work on many rows in the caller's transaction (a
  // calendar file): the column of a field ("ID", "Start", ...), a row of a
  // query over the table read as an appointment, and a row written as is
  // (id -1 inserted, else that row updated; no pattern's exceptions
  // touched, the shown range not read again). The id of the row written.
  QString Kolom(const char* wat) const { return Veld(wat); }
  TSchedulerEvent RijNaarEvent(const TDataSet& ds) const { return RijLezen(ds); }
  int RijBewaren(const TSchedulerEvent& event);

  // --- reminders -------------------------------------------------------------------
  // The reminders due at now that the alert handler did not mark handled;
  // each is shown by the reminder window. OnShowReminderWindow runs when
  // there are any.
  QList<TSchedulerReminder> DueReminders(const QDateTime& now);
  std::function<void(TSchedulerReminder&)> OnAlertReminder;
  std::function<void()> OnShowReminderWindow;
  // Dismisses a reminder: a single appointment's reminder is switched off, a
  // pattern's moves to its next occurrence.
  void HerinneringAfhandelen(const TSchedulerReminder& reminder);
  // Snoozes a reminder for some minutes.
  void HerinneringUitstellen(const TSchedulerReminder& reminder, int minuten, const QDateTime& now);
  // Checks the reminders every interval (ms; 0 stops) and signals those due.
  void HerinneringenBewaken(int interval);

 signals:
  void Gewijzigd();
  void HerinneringenVerschenen(const QList<brevanto::TSchedulerReminder>& reminders);

 private:
  QString Veld(const char* wat) const;
  TSchedulerEvent RijLezen(const TDataSet& ds) const;
  void RijSchrijven(const TSchedulerEvent& e);
  bool NaarRij(int id);
  void Uitbreiden(const QList<TSchedulerEvent>& rijen);
  void FilterHerstellen();
  void UitzonderingenVerwijderen(int patroon);
  // Runs a write; afterwards, also when it failed, the shown range is read
  // again.
  void Schrijven(const std::function<void()>& werk);
  TDbTable* events_ = nullptr;
  TDataSet* resourceSet_ = nullptr;
  QString resourceIdField_, resourceNameField_;
  QMap<QString, QString> mapping_;
  QStringList custom_;
  QList<TResource> resources_;
  QList<TSchedulerEvent> shown_;
  QDateTime van_, tot_;
  QTimer* herinneringTimer_ = nullptr;
  QList<int> gelogd_;  // foreign values already logged this run
};

}  // namespace brevanto
