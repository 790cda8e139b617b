// The agenda as the retailer works with it, on both engines: appointments of
// two employees (personal ones, recurring ones, changed and deleted
// occurrences, a recurrence written by another program), the list of
// appointments and tasks that fall due, the protection of another
// employee's personal appointments, the reminders, the scheduler's views,
// groupings and drags, its windows, printing and the agenda's commands.
#include "data/administrations/U_Inlogstatus.h"
#include "data/administrations/U_Modules.h"
#include "data/administrations/U_WachtwoordCoderen.h"
#include "data/datamodule/MBTable.h"
#include "data/datamodule/U_DataMod_Ord.h"
#include "data/settings/U_InstellingSleutels.h"
#include "data/settings/U_Instellingen.h"
#include "data/settings/U_LokaleInstellingen.h"
#include "foundation/U_Internationaliseer.h"
#include "foundation/U_LogFiles.h"
#include "foundation/U_NotBuiltYet.h"
#include "platform/db/U_MemTable.h"
#include "platform/ui/U_Scheduler.h"
#include "platform/ui/U_SchedulerStorage.h"
#include "shell/mainwindow/U_AgendaTakenRaster.h"
#include "shell/mainwindow/U_Hoofdscherm.h"
#include "shell/services/U_CentralModule.h"
#include "shell/startup/U_ApplicationEvents.h"
#include "support/U_TestEnvironment.h"
#include "support/core/U_DataModTest.h"
#include "support/core/U_ScriptedPresenter.h"
#include "support/core/U_TestAdministratie.h"
#include "support/core/U_TestDatabase.h"
#include "support/core/U_TestWerknemers.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPdfWriter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimeEdit>

#include <gtest/gtest.h>

using namespace brevanto;

namespace {

// The LabelColor value that marks an appointment as personal in these tests. The event editor
// shows it as the label "Persoonlijk", and the protection tests combine it with a resource other
// than the logged-in employee.
constexpr int kPersoonlijk = 6610596;
// A Monday, which the expected dates rest on: BYDAY=MO starts on it, addDays(2) is the Wednesday,
// and week views are expected to begin on it. Another weekday here would shift the expected texts
// and ranges below.
const QDate kMaandag(2030, 1, 7);

// A local date and time. With hour 0 it gives midnight, which the tests use as the end of a range:
// Om(d.addDays(1), 0) is the first moment after day d.
QDateTime Om(const QDate& d, int uur, int minuut = 0, int seconde = 0) {
  return QDateTime(d, QTime(uur, minuut, seconde));
}

// Keeps handling events until at least ms milliseconds have passed, so that queued show and focus
// events arrive before a test reads the focus. It spins instead of sleeping, and one slow event
// can make it last longer.
void Pompen(int ms = 50) {
  QElapsedTimer klok;
  klok.start();
  while (klok.elapsed() < ms)
    QApplication::processEvents();
}

// The fixture of the agenda tests, run once per database engine. Rows go in by plain SQL
// (Afspraak, Taak) and are then read through the data module's storage or the main window. A row
// inserted this way shows after the next read: Lees, a change of view or a refill of the list.
class Agenda : public ::testing::TestWithParam<tDbEngine> {
 protected:
  // Each step needs the one before: the administration must be open before employees can be added,
  // and employee 1 must exist before his rights are read. When one of the assertions fails,
  // GoogleTest skips the test body but still runs TearDown.
  void SetUp() override {
    ASSERT_TRUE(LokaleInstellingOpslaan(QStringLiteral("EmployeePasswordCost"), "4"));
    ASSERT_TRUE(admin.OpenenOp(GetParam()));
    test::WerknemerToevoegen({1, "Baas", WachtwoordCoderen("baas"), true, true, {}, false});
    test::WerknemerToevoegen({2, "Piet", {}, true, false, {}, false});
    // Employee 3 has the flag off that the other two have on. The test of the list expects the
    // scheduler's employees to be just Baas and Piet, which shows that the filter on Inloggen
    // leaves him out.
    test::WerknemerToevoegen({3, "Oud", {}, false, false, {}, false});
    brModulesEnRechten().GetUserrights(1);
    // The login is set by hand instead of through a login window. AgendaActiveren takes the
    // agenda's employee from here and refuses to go on when the number is -1.
    LoggedInEmployeeNumber = 1;
    LoggedInEmployeeName = QStringLiteral("Baas");
    HoofdschermGeactiveerd = true;
    // A known start for the two stored choices of the task list: tasks up to the selection's end,
    // completed ones hidden. The tests later check that the radio button turns the first into 1
    // and the check box the second into true.
    SetRegTasksViewType(0);
    SetRegTasksShowTasksIfReady(false);
  }
  // Undoes the state that lives outside the fixture (login, rights, the activated flag and the
  // local setting), which would otherwise carry over into the next test in the same process.
  void TearDown() override {
    InlogstatusWissen();
    brModulesEnRechten().Clear();
    HoofdschermGeactiveerd = false;
    LokaleInstellingOpslaan(QStringLiteral("EmployeePasswordCost"), QString());
  }
  TDataMod_Ord& Dm() { return admin.DataMod(); }
  TDbConnection& Db() { return Dm().EDBDatabase.Connection(); }
  // The data module's own storage, the same object the main window's scheduler is bound to. A read
  // done here therefore also changes what that scheduler shows, and the reverse.
  TSchedulerStorage& Storage() { return *Dm().SchedulerDBStorage.storage; }

  // The columns of one Agenda row that a test can choose. Afspraak fills it by position, so a
  // member added or moved here must be moved in that initialiser too.
  struct rAfspraak {
    QString caption;
    QDateTime start, finish;
    int resource;
    int label;
    int type;
    QByteArray rule;
    int parent;
    int index;
    int options;
    QDateTime reminder;
  };
  // Inserts an appointment past the storage and gives its ID. A negative index or resource, an
  // empty rule and an invalid reminder are stored as NULL, while parent -1 is stored as it is. An
  // exception to a series passes the pattern's ID as parent and the occurrence's number, counted
  // from 0, as index.
  int Afspraak(const QString& caption, const QDateTime& start, const QDateTime& finish, int resource = 1, int label = 0,
               int type = setSingle, const QByteArray& rule = {}, int parent = -1, int index = -1, int options = 0,
               const QDateTime& reminder = {}) {
    const rAfspraak a{caption, start, finish, resource, label, type, rule, parent, index, options, reminder};
    // The values are bound by position, fourteen for fourteen columns, so both lists must change
    // together. The employee goes in as the text of his number (1 becomes "1"), the form the
    // storage itself writes. ReminderMinutes is fixed at 15, which fits the reminders at 8:45 for
    // appointments at 9:00.
    Db().Execute(QStringLiteral("INSERT INTO Agenda (Type, ParentID, RecurrenceIndex, Caption, Start, Finish, "
                                "LabelColor, Options, RecurrenceInfo, ResourceID, ReminderDate, ReminderMinutes, "
                                "Voltooid, Contactnummer) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                 {a.type, a.parent, a.index < 0 ? TDbValue() : TDbValue(a.index), a.caption, a.start, a.finish, a.label,
                  a.options, a.rule.isEmpty() ? TDbValue() : TDbValue(a.rule),
                  a.resource < 0 ? TDbValue() : TDbValue(QByteArray::number(a.resource)),
                  a.reminder.isValid() ? TDbValue(a.reminder) : TDbValue(), 15, false, 0});
    // The highest ID is the row just inserted, as long as new IDs rise and nothing else inserts in
    // between.
    return static_cast<int>(Db().Execute(QStringLiteral("SELECT MAX(ID) FROM Agenda")).Scalar().ToInt64());
  }
  // Inserts a task past the data module and gives its number. Employee 0 makes a task for
  // everyone, and an invalid date is stored as NULL.
  int Taak(const QString& onderwerp, int werknemer, const QDate& vanaf, bool voltooid = false, int klant = 0,
           int prioriteit = 1) {
    Db().Execute(QStringLiteral("INSERT INTO Taken (KlantNummer, WerknemerNummer, Onderwerp, SignalerenVanaf, "
                                "Voltooid, Prioriteit) VALUES (?, ?, ?, ?, ?, ?)"),
                 {klant, werknemer, onderwerp, vanaf.isValid() ? TDbValue(vanaf) : TDbValue(), voltooid, prioriteit});
    // Looked up by subject, so when a test uses a subject twice the highest number, the latest
    // task, is returned.
    return static_cast<int>(
        Db().Execute(QStringLiteral("SELECT MAX(Nummer) FROM Taken WHERE Onderwerp = ?"), {onderwerp})
            .Scalar()
            .ToInt64());
  }
  // Reads the appointments from midnight of van up to midnight of tot, so tot itself is no longer
  // part of it. The table has to be open first, which a test without the main window has not done
  // yet.
  void Lees(const QDate& van, const QDate& tot) {
    if (!Dm().Agenda_Table->Active())
      Dm().Agenda_Table->Open();
    Storage().Lezen(Om(van, 0), Om(tot, 0));
  }
  // The shown events in the storage's own order. Comparing the whole list therefore also checks
  // the sorting, and that nothing else is shown.
  QStringList Getoond() {
    QStringList uit;
    for (const TSchedulerEvent& e : Storage().Events())
      uit << QStringLiteral("%1 %2").arg(e.caption, e.start.toString(QStringLiteral("MM-dd HH:mm")));
    return uit;
  }
  // The rows of the list: "Type Onderwerp Nummer".
  QStringList Lijst() {
    QStringList uit;
    TMemTable& t = *Dm().AgendaTaken_table;
    // Walking the rows moves the table's cursor and leaves it past the last row. After Lijst or
    // Bevat a test must call NaarRij before it reads a field or sends a double click.
    for (t.First(); !t.Eof(); t.Next())
      uit << QStringLiteral("%1|%2|%3")
                 .arg(t.FieldByName("Type").AsString(), t.FieldByName("Onderwerp").AsString())
                 .arg(t.FieldByName("Nummer").AsInteger());
    return uit;
  }
  // Compares the whole subject, the part between the first and second bar of a row's text.
  // "Persoonlijk" thus matches a row with just that subject, and a subject containing a bar would
  // not be found.
  bool Bevat(const QString& onderwerp) {
    for (const QString& r : Lijst())
      if (r.section('|', 1, 1) == onderwerp)
        return true;
    return false;
  }
  // Puts the list's cursor on the row with this subject, as a click of the user would. The double
  // click and the menu work on the current row.
  bool NaarRij(const QString& onderwerp) {
    TMemTable& t = *Dm().AgendaTaken_table;
    return t.Locate(QStringLiteral("Onderwerp"), {onderwerp});
  }
  // Declared before the administration and therefore destroyed after it, so the scripted presenter
  // is still in place while the administration is torn down.
  test::TScriptedPresenterScope scope;
  test::TTestAdministratie admin;
};

// --- the storage ---------------------------------------------------------------------------

TEST_P(Agenda, APatternShowsItsOccurrencesInTheRangeWithoutItsDeletedAndWithItsChangedOnes) {
  // The rule gives six occurrences, numbered from 0: 01-07, 01-09, 01-14, 01-16, 01-21 and 01-23.
  // Number 1 gets a deleted row and number 2 a changed one, so the first two weeks must show 0,
  // the changed one and 3.
  const int patroon =
      Afspraak("Overleg", Om(kMaandag, 9), Om(kMaandag, 10), 1, 0, setPattern, "FREQ=WEEKLY;BYDAY=MO,WE;COUNT=6");
  Afspraak("", Om(kMaandag.addDays(2), 9), Om(kMaandag.addDays(2), 10), 1, 0, setDeletedOccurrence, {}, patroon, 1);
  Afspraak("Overleg later", Om(kMaandag.addDays(7), 14), Om(kMaandag.addDays(7), 15), 1, 0, setChangedOccurrence, {},
           patroon, 2);
  // Lies far outside the range read and must not appear among the events.
  Afspraak("Ver weg", Om(QDate(2031, 6, 1), 9), Om(QDate(2031, 6, 1), 10));
  Lees(kMaandag, kMaandag.addDays(14));
  EXPECT_EQ(Getoond(), QStringList({"Overleg 01-07 09:00", "Overleg later 01-14 14:00", "Overleg 01-16 09:00"}));
  ASSERT_EQ(Storage().Events().size(), 3);
  EXPECT_TRUE(Storage().Events()[0].occurrence);
  EXPECT_EQ(Storage().Events()[0].occurrenceIndex, 0);
  // The number counts the places in the rule, not the events shown: the deleted number 1 and the
  // changed number 2 keep their places, so 01-16 is still 3. An exception written with a shifted
  // number would hit the wrong day.
  EXPECT_EQ(Storage().Events()[2].occurrenceIndex, 3);
  EXPECT_EQ(Storage().Events()[1].type, setChangedOccurrence);

  // The sixth occurrence is the last; later weeks show nothing.
  Lees(kMaandag.addDays(14), kMaandag.addDays(28));
  EXPECT_EQ(Getoond(), QStringList({"Overleg 01-21 09:00", "Overleg 01-23 09:00"}));
}

TEST_P(Agenda, ChangingAndDeletingOccurrencesWriteTheirOwnRowsAndDeletingThePatternTakesThemAlong) {
  // Five mornings, Monday to Friday, numbered 0 to 4. The rule has the prefix "RRULE:" here, which
  // is accepted just as the bare form is.
  const int patroon =
      Afspraak("Dagstart", Om(kMaandag, 8), Om(kMaandag, 8, 30), 1, 0, setPattern, "RRULE:FREQ=DAILY;COUNT=5");
  Lees(kMaandag, kMaandag.addDays(7));
  ASSERT_EQ(Storage().Events().size(), 5);
  // A copy of Tuesday, number 1 of the series. Saving a changed occurrence must leave the
  // pattern's row alone and insert a row of its own, with the pattern as parent and 1 as index.
  TSchedulerEvent dinsdag = Storage().Events()[1];
  dinsdag.caption = QStringLiteral("Dagstart later");
  dinsdag.start = Om(kMaandag.addDays(1), 9);
  dinsdag.finish = Om(kMaandag.addDays(1), 9, 30);
  const int gewijzigd = Storage().Bewaren(dinsdag);
  EXPECT_EQ(Db().Execute("SELECT Type, ParentID, RecurrenceIndex FROM Agenda WHERE ID = ?", {gewijzigd})
                .rows.front()[0]
                .ToInt64(),
            setChangedOccurrence);
  EXPECT_EQ(Db().Execute("SELECT ParentID FROM Agenda WHERE ID = ?", {gewijzigd}).Scalar().ToInt64(), patroon);
  EXPECT_EQ(Db().Execute("SELECT RecurrenceIndex FROM Agenda WHERE ID = ?", {gewijzigd}).Scalar().ToInt64(), 1);
  Storage().Verwijderen(Storage().Events()[3]);  // Thursday
  // Both the save and the delete refreshed the shown events without a new call of Lees. Tuesday
  // shows its new time and Thursday, number 3, is gone.
  EXPECT_EQ(Getoond(), QStringList({"Dagstart 01-07 08:00", "Dagstart later 01-08 09:00", "Dagstart 01-09 08:00",
                                    "Dagstart 01-11 08:00"}));
  EXPECT_EQ(
      Db().Execute("SELECT COUNT(*) FROM Agenda WHERE Type = 2 AND ParentID = ? AND RecurrenceIndex = 3", {patroon})
          .Scalar()
          .ToInt64(),
      1);
  // A changed occurrence deleted becomes a deleted one.
  Storage().Verwijderen(*Storage().ShownEvent(gewijzigd));
  // The row has to stay as a deleted occurrence. If it were removed, the rule would bring Tuesday
  // back at its old time. Monday, Wednesday and Friday are left.
  EXPECT_EQ(Db().Execute("SELECT Type FROM Agenda WHERE ID = ?", {gewijzigd}).Scalar().ToInt64(), setDeletedOccurrence);
  EXPECT_EQ(Storage().Events().size(), 3);
  TSchedulerEvent serie;
  // The pattern's own row is read from the database by ID, because the shown events hold its
  // occurrences and not the series. Deleting what is read here deletes the whole series.
  ASSERT_TRUE(Storage().EventLezen(patroon, serie));
  Storage().Verwijderen(serie);
  EXPECT_EQ(Db().Execute("SELECT COUNT(*) FROM Agenda").Scalar().ToInt64(), 0) << "the exceptions went along";
  EXPECT_TRUE(Storage().Events().isEmpty());
}

TEST_P(Agenda, ARowIsWrittenThroughTheDataModulesAgendaTableWithItsPostRules) {
  // Opens the Agenda table through which Bewaren posts, and sets the shown range, so that the new
  // appointment can be found by ShownEvent afterwards.
  Lees(kMaandag, kMaandag.addDays(7));
  TSchedulerEvent e;
  e.caption = QStringLiteral("Klant bellen");
  e.start = Om(kMaandag, 11);
  e.finish = Om(kMaandag, 11, 30);
  e.resourceId = 2;
  e.labelColor = kPersoonlijk;
  e.options = kSchedulerOptieHeleDag | kSchedulerOptieHerinnering;
  e.reminderMinutes = 30;
  // A column that the scheduler does not know itself travels along in custom under its field name
  // and must end up in the column of that name.
  e.custom.insert("Contactnummer", 44);
  const int id = Storage().Bewaren(e);
  ASSERT_GT(id, 0);
  const TDbRow rij =
      Db().Execute(
              "SELECT ResourceID, LabelColor, Options, EntryID, ParentID, ReminderDate, Contactnummer, Type "
              "FROM Agenda WHERE ID = ?",
              {id})
          .rows.front();
  EXPECT_EQ(rij[0].ToBytes(), QByteArray("2")) << "the employee's number as text";
  EXPECT_EQ(rij[1].ToInt64(), kPersoonlijk);
  EXPECT_EQ(rij[2].ToInt64(), 3) << "all day and reminder bits";
  EXPECT_EQ(rij[3].ToText(), QStringLiteral("BREntryID_%1").arg(id)) << "the table's after-post rule ran";
  EXPECT_EQ(rij[4].ToInt64(), -1) << "the table's before-post rule gave the parent -1";
  // Derived by the storage, not given by the test: start 11:00 less 30 reminder minutes is 10:30.
  EXPECT_EQ(rij[5].ToDateTime(), Om(kMaandag, 10, 30)) << "the reminder half an hour before";
  EXPECT_EQ(rij[6].ToInt64(), 44);
  EXPECT_EQ(rij[7].ToInt64(), setSingle);
  ASSERT_NE(Storage().ShownEvent(id), nullptr);
  EXPECT_TRUE(Storage().ShownEvent(id)->AllDay());
  // The range, the patterns and the due reminders are found by index.
  for (const char* index : {"ZoekStart", "ZoekType", "ZoekHerinnering"})
    EXPECT_TRUE(Db().IndexExists(QStringLiteral("Agenda"), QString::fromLatin1(index))) << index;
}

TEST_P(Agenda, ARecurrenceOfAnotherProgramShowsOnceIsKeptAndLogged) {
  // Switches the general log on, since the end of this test reads the log to find the message
  // about the unreadable recurrence.
  SetManaging_Logfile_General(true);
  // The length is given explicitly because the value contains a zero byte, at which a conversion
  // from a plain C string would stop. The value has to come back byte for byte below.
  const QByteArray vreemd("\x01\x00\x07TcxSchedulerRecurrence\xff\x10", 28);
  const int id = Afspraak("Oud patroon", Om(kMaandag, 13), Om(kMaandag, 14), 1, 0, setPattern, vreemd);
  // Readable text but no valid rule, since the frequency does not exist. It is treated like the
  // binary value: shown once, at the row's own start.
  Afspraak("Half", Om(kMaandag, 15), Om(kMaandag, 16), 1, 0, setPattern, "FREQ=SOMETIMES");
  Lees(kMaandag, kMaandag.addDays(7));
  EXPECT_EQ(Getoond(), QStringList({"Oud patroon 01-07 13:00", "Half 01-07 15:00"}));
  ASSERT_NE(Storage().ShownEvent(id), nullptr);
  EXPECT_TRUE(Storage().ShownEvent(id)->foreignRecurrence);
  QFile log(LogFilePath(1));
  ASSERT_TRUE(log.open(QIODevice::ReadOnly));
  const QString tekst = QString::fromUtf8(log.readAll());
  EXPECT_TRUE(tekst.contains(QStringLiteral("recurrence of appointment %1 is not a rule").arg(id)));

  // Edited, it keeps the value it had.
  TSchedulerEvent e = *Storage().ShownEvent(id);
  e.caption = QStringLiteral("Oud patroon, hernoemd");
  Storage().Bewaren(e);
  EXPECT_EQ(Db().Execute("SELECT RecurrenceInfo FROM Agenda WHERE ID = ?", {id}).Scalar().ToBytes(), vreemd);
  EXPECT_EQ(Db().Execute("SELECT Caption FROM Agenda WHERE ID = ?", {id}).Scalar().ToText(),
            QStringLiteral("Oud patroon, hernoemd"));
}

// Tests the rule functions on their own, without a database or window, and therefore once instead
// of per engine.
TEST(AgendaRegels, RulesAreReadAndWalkedByLibical) {
  using namespace SchedulerRecurrence;
  // Spaces around a rule and the prefix "RRULE:" are accepted. Refused are an empty value, an
  // unknown frequency, a rule without FREQ, and a valid rule followed by a line break and a
  // control character.
  struct rGeval {
    const char* waarde;
    bool regel;
  } gevallen[] = {{"FREQ=DAILY", true},
                  {"RRULE:FREQ=WEEKLY;BYDAY=MO", true},
                  {"  FREQ=MONTHLY;BYMONTHDAY=31  ", true},
                  {"", false},
                  {"FREQ=NEVER", false},
                  {"BYDAY=MO", false},
                  {"FREQ=DAILY\n\x01", false}};
  for (const rGeval& g : gevallen)
    EXPECT_EQ(IsRegel(QByteArray(g.waarde)), g.regel) << g.waarde;
  // Months without a 31st are skipped, and numbers count the real ones.
  const QList<TVoorkomen> v = Voorkomens("FREQ=MONTHLY;BYMONTHDAY=31", Om(QDate(2030, 1, 31), 10),
                                         Om(QDate(2030, 1, 1), 0), Om(QDate(2030, 6, 1), 0));
  // January, March and May have a 31st within the range. February and April take no number, so 31
  // May is number 2 and not 4.
  ASSERT_EQ(v.size(), 3);
  EXPECT_EQ(v[1].start.date(), QDate(2030, 3, 31));
  EXPECT_EQ(v[2].index, 2);
  // Number 3 with an interval of two days lies 3 x 2 = 6 days after the start.
  EXPECT_EQ(VoorkomenStart("FREQ=DAILY;INTERVAL=2", Om(kMaandag, 9), 3), Om(kMaandag.addDays(6), 9));
  // A rule with COUNT=2 has the numbers 0 and 1. Asking for number 5 gives an invalid time, which
  // callers have to check for.
  EXPECT_FALSE(VoorkomenStart("FREQ=DAILY;COUNT=2", Om(kMaandag, 9), 5).isValid());
}

// --- reminders -------------------------------------------------------------------------------

TEST_P(Agenda, DueRemindersReachTheWindowOnlyForTheEmployeeWhoseAgendaIsShown) {
  THoofdscherm w;
  // Set by hand because this window does not activate the agenda. The storage's alert event
  // compares a reminder's employee with it, so without this Baas's own reminders would not be told
  // apart from Piet's.
  w.AgendaUserID = 1;
  // Ten to nine: reminders of 8:45 are due and the one of 11:45 is not. The appointment "Uit" has
  // a date of 8:45 too, but without the reminder bit in its options it must stay silent.
  const QDateTime nu = Om(kMaandag, 8, 50);
  const int eigen = Afspraak("Eigen", Om(kMaandag, 9), Om(kMaandag, 10), 1, 0, setSingle, {}, -1, -1,
                             kSchedulerOptieHerinnering, Om(kMaandag, 8, 45));
  Afspraak("Van Piet", Om(kMaandag, 9), Om(kMaandag, 10), 2, 0, setSingle, {}, -1, -1, kSchedulerOptieHerinnering,
           Om(kMaandag, 8, 45));
  Afspraak("Later", Om(kMaandag, 12), Om(kMaandag, 13), 1, 0, setSingle, {}, -1, -1, kSchedulerOptieHerinnering,
           Om(kMaandag, 11, 45));
  Afspraak("Uit", Om(kMaandag, 9), Om(kMaandag, 10), 1, 0, setSingle, {}, -1, -1, 0, Om(kMaandag, 8, 45));
  const int serie = Afspraak("Elke dag", Om(kMaandag, 9), Om(kMaandag, 9, 15), 1, 0, setPattern, "FREQ=DAILY;COUNT=3",
                             -1, -1, kSchedulerOptieHerinnering, Om(kMaandag, 8, 45));
  Dm().Agenda_Table->Open();
  // Counted before the call, so that the check below proves one beep for the two reminders
  // together instead of one for each.
  const qsizetype geluiden = scope->Sounds().size();
  QList<TSchedulerReminder> due = Storage().DueReminders(nu);
  QStringList namen;
  for (const auto& r : due)
    namen << r.event.caption;
  EXPECT_EQ(namen, QStringList({"Eigen", "Elke dag"})) << "Piet's reminder is handled by the alert event";
  EXPECT_EQ(scope->Sounds().size(), geluiden + 1) << "the reminder window's event beeps";

  // The window dismisses one: a single appointment's reminder goes off, the
  // pattern's moves to its next occurrence.
  TSchedulerReminderWindow venster(Storage());
  venster.Toevoegen(due);
  ASSERT_EQ(venster.List_Herinneringen->count(), 2);
  venster.Button_AllesSluiten->click();
  EXPECT_EQ(Db().Execute("SELECT Options FROM Agenda WHERE ID = ?", {eigen}).Scalar().ToInt64(), 0);
  // The series keeps its reminder, moved from Monday 8:45 to Tuesday 8:45, again fifteen minutes
  // before the 9:00 start. Switching the option off, as for a single appointment, would silence
  // the rest of the series.
  EXPECT_EQ(Db().Execute("SELECT ReminderDate FROM Agenda WHERE ID = ?", {serie}).Scalar().ToDateTime(),
            Om(kMaandag.addDays(1), 8, 45));
  EXPECT_TRUE(Storage().DueReminders(nu).isEmpty());
  // The main window shows what falls due in its reminder window.
  w.HerinneringenTonen(Storage().DueReminders(Om(kMaandag, 11, 50)));
  ASSERT_TRUE(w.HerinneringenVenster);
  EXPECT_TRUE(w.HerinneringenVenster->isVisible());
  // At 11:50 just "Later", due since 11:45, is left. "Eigen" was dismissed and the series is not
  // due again before Tuesday.
  EXPECT_EQ(w.HerinneringenVenster->List_Herinneringen->count(), 1);
  namen.clear();
  for (const auto& r : Storage().DueReminders(Om(kMaandag.addDays(1), 8, 50)))
    namen << r.event.caption + r.event.start.toString(QStringLiteral(" MM-dd HH:mm"));
  // "Later" was shown but not dismissed, so it is still due a day later. The series reports the
  // start of Tuesday's occurrence, not that of the pattern's first day.
  EXPECT_EQ(namen, QStringList({"Later 01-07 12:00", "Elke dag 01-08 09:00"}));
}

// --- the list of appointments and tasks ----------------------------------------------------

TEST_P(Agenda, TheListHoldsTheDaysAppointmentsAndTheTasksThatFallDueAsItsEdgeCasesSay) {
  THoofdscherm w;
  // Activating sets the agenda's employee and opens the tables, and the page built after it is
  // bound to those. The tests that need the page make the two calls in this order.
  w.AgendaActiveren();
  w.AgendaPaginaBouwen();  // the page, as its first showing builds it
  EXPECT_EQ(w.AgendaUserID, 1);
  EXPECT_EQ(w.AgendaUserName, QStringLiteral("Baas"));
  EXPECT_TRUE(w.VoltooideItemsTonen);
  EXPECT_EQ(w.AgendaAnchorDate, QDate::currentDate());
  EXPECT_EQ(Dm().AgendaUsers_Table->Filter(), QStringLiteral("Inloggen = True"));
  QStringList resources;
  for (const auto& r : Storage().Resources())
    resources << QStringLiteral("%1%2").arg(r.name, r.visible ? "+" : "-");
  EXPECT_EQ(resources, QStringList({"Baas+", "Piet-"})) << "only employees who log in; the others hidden";

  const QDate dag = kMaandag;
  Afspraak("Overleg", Om(dag, 10), Om(dag, 11));
  Afspraak("Tandarts", Om(dag, 14), Om(dag, 15), 2, kPersoonlijk);
  // Together with the next row this fixes the edge of the last day: an end at exactly 0:00 of the
  // following day is left out, an end at 23:59:59 is listed.
  Afspraak("Tot middernacht", Om(dag, 23), Om(dag.addDays(1), 0));
  Afspraak("Net ervoor", Om(dag, 22), Om(dag, 23, 59, 59));
  Afspraak("Van Piet", Om(dag, 9), Om(dag, 10), 2);
  // The series starts a day earlier, so its occurrence on the day itself is number 1. It can be
  // listed only when the rule is worked out, not from the start stored in the row.
  Afspraak("Elke ochtend", Om(dag.addDays(-1), 7), Om(dag.addDays(-1), 7, 30), 1, 0, setPattern, "FREQ=DAILY;COUNT=3");
  const int iedereen = Taak("Voor iedereen", 0, dag.addDays(-2), false, 0, 3);
  Taak("Voor Piet", 2, dag.addDays(-2));
  Taak("Al gedaan", 1, dag.addDays(-3), true);
  Taak("Volgende week", 1, dag.addDays(7));
  // From and to are the same midnight, yet the appointments of the whole day are listed: the
  // second value names the last day and is not an end moment.
  w.AgendaTakenVullen(Om(dag, 0), Om(dag, 0));
  const QStringList lijst = Lijst();
  EXPECT_TRUE(Bevat("Overleg"));
  EXPECT_FALSE(Bevat("Tot middernacht")) << "an appointment ending at midnight after the last day is not listed";
  EXPECT_TRUE(Bevat("Net ervoor")) << "one ending a second earlier is";
  EXPECT_TRUE(Bevat("Elke ochtend")) << "the pattern's occurrence of the day";
  EXPECT_FALSE(Bevat("Van Piet"));
  EXPECT_FALSE(Bevat("Tandarts"));
  // Without all employees Piet's personal appointment is missing altogether. The masked row
  // "Persoonlijk" appears once all employees are chosen, further down.
  EXPECT_FALSE(Bevat("Persoonlijk"));
  EXPECT_TRUE(Bevat("Voor iedereen")) << "a task without an employee is listed for every employee";
  EXPECT_FALSE(Bevat("Voor Piet"));
  EXPECT_FALSE(Bevat("Al gedaan"));
  EXPECT_FALSE(Bevat("Volgende week"));
  EXPECT_TRUE(lijst.contains(QStringLiteral("Taak|Voor iedereen|%1").arg(iedereen + 1000000000)))
      << "a task's row number is its number plus 1000000000: " << lijst.join(", ").toStdString();
  // The calls of Bevat left the cursor at the end of the list, so the row has to be found again
  // before its fields are read.
  ASSERT_TRUE(NaarRij("Voor iedereen"));
  EXPECT_EQ(Dm().AgendaTaken_table->FieldByName("Prioriteit").AsInteger(), 3);
  EXPECT_FALSE(Dm().AgendaTaken_table->FieldByName("Scheduler").AsBoolean());
  EXPECT_FALSE(Dm().AgendaTaken_table->FieldByName("TypeAfbeelding").AsBytes().isEmpty());
  ASSERT_TRUE(NaarRij("Overleg"));
  EXPECT_TRUE(Dm().AgendaTaken_table->FieldByName("Scheduler").AsBoolean());
  EXPECT_TRUE(Dm().AgendaTaken_table->FieldByName("Prioriteit").IsNull());

  // All employees, completed tasks too: another's personal appointment is
  // only "Persoonlijk". The check boxes refill for the scheduler's selection.
  w.Scheduler->SetSelection(Om(dag, 0), Om(dag, 12));
  // Ticking a box refills the list by itself, with the scheduler's selection as the range. The
  // test therefore makes no fill call of its own after this.
  w.CheckBox_AlleWerknemers->setChecked(true);
  w.CheckBox_VoltooideTaken->setChecked(true);
  EXPECT_TRUE(GetRegTasksShowTasksIfReady()) << "the check box stored its choice";
  EXPECT_TRUE(Bevat("Van Piet"));
  EXPECT_TRUE(Bevat("Persoonlijk"));
  EXPECT_FALSE(Bevat("Tandarts"));
  EXPECT_TRUE(Bevat("Voor Piet"));
  EXPECT_TRUE(Bevat("Al gedaan"));

  // A fill asked for while one runs is skipped.
  w.BezigMetTakenVullen = true;
  // Unticking would normally remove Piet's appointment from the list. That it is still there
  // proves that the fill was skipped while the flag was set.
  w.CheckBox_AlleWerknemers->setChecked(false);
  EXPECT_TRUE(Bevat("Van Piet"));
  w.BezigMetTakenVullen = false;
}

// The two radio buttons choose opposite sides of the date: type 1 lists tasks signalled from
// yesterday onwards, type 0 those signalled up to the end of the selection. The three tasks lie
// one and two days back and one day ahead, so each choice drops at least one of them.
TEST_P(Agenda, TasksFromTodayOnListThoseSignalledFromYesterdayWhenTheSelectionEndsToday) {
  THoofdscherm w;
  w.AgendaActiveren();
  w.AgendaPaginaBouwen();  // the page, as its first showing builds it
  const QDate vandaag = QDate::currentDate();
  Taak("Gisteren", 1, vandaag.addDays(-1));
  Taak("Eergisteren", 1, vandaag.addDays(-2));
  Taak("Morgen", 1, vandaag.addDays(1));
  w.Scheduler->SetSelection(Om(vandaag, 0), Om(vandaag, 12));
  w.RadioButton_TakenVanafVandaag->setChecked(true);
  EXPECT_EQ(GetRegTasksViewType(), 1) << "the radio button stored its choice";
  EXPECT_TRUE(Bevat("Gisteren"));
  EXPECT_FALSE(Bevat("Eergisteren"));
  EXPECT_TRUE(Bevat("Morgen"));
  w.RadioButton_TakenTmVandaag->setChecked(true);
  EXPECT_EQ(GetRegTasksViewType(), 0);
  EXPECT_TRUE(Bevat("Eergisteren"));
  EXPECT_FALSE(Bevat("Morgen"));
  // A day chosen in the date navigator shows that day and refills the list
  // up to the date of the selection's end, midnight after it.
  emit w.DateNavigator->clicked(vandaag.addDays(-3));
  EXPECT_EQ(w.Scheduler->ActiveView(), svDay);
  EXPECT_EQ(w.Scheduler->SelStart(), Om(vandaag.addDays(-3), 0));
  EXPECT_EQ(w.Scheduler->SelFinish(), Om(vandaag.addDays(-2), 0));
  // The selection of that day ends at midnight two days ago. The task signalled on that date is
  // therefore still listed, while yesterday's falls after it.
  EXPECT_TRUE(Bevat("Eergisteren"));
  EXPECT_FALSE(Bevat("Gisteren"));
}

TEST_P(Agenda, AnotherEmployeesPersonalAppointmentIsProtectedEverywhere) {
  THoofdscherm w;
  w.AgendaActiveren();
  w.AgendaPaginaBouwen();  // the page, as its first showing builds it
  const int eigen = Afspraak("Eigen", Om(kMaandag, 10), Om(kMaandag, 11), 1, kPersoonlijk);
  const int ander = Afspraak("Tandarts", Om(kMaandag, 14), Om(kMaandag, 15), 2, kPersoonlijk);
  const int gewoon = Afspraak("Werk van Piet", Om(kMaandag, 16), Om(kMaandag, 17), 2);
  // Choosing the view makes the storage read the week. The three rows were inserted by SQL and
  // could not be found by ShownEvent before this.
  w.Scheduler->SetActiveView(svWeek, kMaandag);
  const TSchedulerEvent* p = Storage().ShownEvent(ander);
  ASSERT_NE(p, nullptr);
  EXPECT_TRUE(w.IsPersoonlijkVanAnder(p));
  EXPECT_FALSE(w.IsPersoonlijkVanAnder(Storage().ShownEvent(eigen))) << "one's own personal appointment is free";
  EXPECT_FALSE(w.IsPersoonlijkVanAnder(Storage().ShownEvent(gewoon)));
  EXPECT_FALSE(w.IsPersoonlijkVanAnder(nullptr));
  TScheduler& s = *w.Scheduler;
  EXPECT_EQ(s.OnEventText(*p), QStringLiteral("Persoonlijk"));
  EXPECT_EQ(s.OnEventText(*Storage().ShownEvent(gewoon)), QStringLiteral("Werk van Piet"));
  // Six separate callbacks guard delete, drag, resize, edit, popup menu and double click. In each
  // of them false means refused, so a new way to reach an appointment needs the same check.
  for (const auto& veto :
       {s.OnAllowDelete, s.OnAllowDrag, s.OnAllowResize, s.OnAllowEdit, s.OnAllowPopup, s.OnEventDblClick})
    EXPECT_FALSE(veto(*p));
  // The scheduler's own roads refuse it: editing opens no window, deleting
  // deletes nothing.
  EXPECT_FALSE(s.EditEvent(*p));
  EXPECT_TRUE(scope->Forms().isEmpty());
  // SelectEvent wants a position in the storage's list, which follows from p by subtracting the
  // start of that list. This works as long as the list has not been read again since p was
  // fetched.
  s.SelectEvent(static_cast<int>(p - Storage().Events().data()));
  EXPECT_FALSE(s.DeleteSelected());
  EXPECT_EQ(Db().Execute("SELECT COUNT(*) FROM Agenda WHERE ID = ?", {ander}).Scalar().ToInt64(), 1);

  // In the list, with all employees, its double click opens nothing.
  w.Scheduler->SetSelection(Om(kMaandag, 0), Om(kMaandag.addDays(1), 0));
  w.CheckBox_AlleWerknemers->setChecked(true);
  ASSERT_TRUE(NaarRij("Persoonlijk"));
  w.AgendaTakenDubbelklik(*Dm().AgendaTaken_table);
  EXPECT_TRUE(scope->Forms().isEmpty()) << "the event editor did not open";

  // One's own appointment opens in the editor, with the customer filter off.
  Dm().Klanten_Table->SetFilter(QStringLiteral("Nummer > 5"));
  Dm().Klanten_Table->SetFiltered(true);
  ASSERT_TRUE(NaarRij("Eigen"));
  // The answer must be ready before the double click, because the editor is modal and the call
  // returns after the scripted answer has closed it.
  scope->AnswerForm(QDialog::Rejected);
  w.AgendaTakenDubbelklik(*Dm().AgendaTaken_table);
  EXPECT_EQ(scope->Forms(), QStringList({"SchedulerEventEditorDialoog"}));
  EXPECT_FALSE(Dm().Klanten_Table->Filtered()) << "the editor may reach every customer";
}

TEST_P(Agenda, ADoubleClickOnAVanishedTaskOpensNothingAndRefillsTheList) {
  THoofdscherm w;
  w.AgendaActiveren();
  w.AgendaPaginaBouwen();  // the page, as its first showing builds it
  const QDate vandaag = QDate::currentDate();
  const int weg = Taak("Verdwijnt", 1, vandaag);
  Taak("Blijft", 1, vandaag);
  w.Scheduler->SetSelection(Om(vandaag, 0), Om(vandaag.addDays(1), 0));
  w.AgendaTakenVerversen();
  ASSERT_TRUE(Bevat("Verdwijnt"));
  // The task disappears from the database while the list still holds its row, as when another
  // workstation deletes it. The double click has to notice this itself.
  Db().Execute("DELETE FROM Taken WHERE Nummer = ?", {weg});
  const qsizetype voor = scope->Forms().size();
  ASSERT_TRUE(NaarRij("Verdwijnt"));
  w.AgendaTakenDubbelklik(*Dm().AgendaTaken_table);
  EXPECT_EQ(scope->Forms().size(), voor) << "the tasks window opened";
  EXPECT_FALSE(Bevat("Verdwijnt")) << "the list was refilled";
  ASSERT_TRUE(NaarRij("Blijft"));
  // The function runs while the tasks window is open, the moment at which the tasks table must
  // stand on the chosen task.
  scope->AnswerForm(QDialog::Rejected, [&](QDialog&) {
    EXPECT_EQ(Dm().Taken_Table->FieldByName("Onderwerp").AsString(), "Blijft") << "the window shows the task";
  });
  w.AgendaTakenDubbelklik(*Dm().AgendaTaken_table);
  ASSERT_EQ(scope->Forms().size(), voor + 1) << "an existing task opens the tasks window";
  EXPECT_EQ(scope->Forms().last(), "TakenDialoog");
}

TEST_P(Agenda, TheListsMenuFollowsItsRowsAndTheirCustomer) {
  THoofdscherm w;
  w.AgendaActiveren();
  w.AgendaPaginaBouwen();  // the page, as its first showing builds it
  const QDate vandaag = QDate::currentDate();
  w.Scheduler->SetSelection(Om(vandaag, 0), Om(vandaag.addDays(1), 0), 1);
  w.AgendaTakenVerversen();
  const auto acties = [&] {
    // MakeMenu builds a new menu at each call and the caller owns it. It is made again after each
    // change because the enabled commands depend on the list's current row.
    std::unique_ptr<QMenu> menu(w.cxGrid_AgendaTaken->MaakMenu());
    QStringList uit;
    for (QAction* a : menu->actions())
      uit << (a->isSeparator() ? QStringLiteral("-") : a->text() + (a->isEnabled() ? "" : " (uit)"));
    return uit;
  };
  EXPECT_EQ(acties(),
            QStringList({"&Nieuwe taak", "Taak &wijzigen (uit)", "&Ga naar klant (uit)", "-", "Nieuwe &afspraak"}));
  Taak("Met klant", 1, vandaag, false, 12);
  w.AgendaTakenVerversen();
  ASSERT_TRUE(NaarRij("Met klant"));
  EXPECT_EQ(acties(), QStringList({"&Nieuwe taak", "Taak &wijzigen", "&Ga naar klant", "-", "Nieuwe &afspraak"}));
  // A new task opens the tasks window on a new task of the chosen day;
  // closed untouched, it leaves no row.
  const qsizetype voor = scope->Forms().size();
  const qint64 taken = Db().Execute("SELECT COUNT(*) FROM Taken").Scalar().ToInt64();
  // The table is in insert state while the window is open. The count of the rows afterwards shows
  // that closing it untouched cancels that insert.
  scope->AnswerForm(QDialog::Rejected, [&](QDialog&) {
    EXPECT_EQ(Dm().Taken_Table->State(), dsInsert);
    EXPECT_TRUE(Dm().Taken_Table->FieldByName("SignalerenVanaf").AsDate().isValid()) << "the chosen day";
  });
  w.AgendaNieuweTaak();
  EXPECT_EQ(scope->Forms().size(), voor + 1);
  EXPECT_EQ(Db().Execute("SELECT COUNT(*) FROM Taken").Scalar().ToInt64(), taken);
  // Opening a task puts the tasks table on it, by customer and date.
  const int andere = Taak("Andere", 2, vandaag.addDays(-40));
  scope->AnswerForm(QDialog::Rejected, [&](QDialog&) {
    EXPECT_EQ(Dm().Taken_Table->FieldByName("Nummer").AsInteger(), andere) << "the window shows the task";
  });
  w.TaakOpenen(andere, -1);
  EXPECT_EQ(scope->Forms().size(), voor + 2);
  EXPECT_EQ(Dm().Taken_Table->IndexName(), QStringLiteral("KlantSignaleren"));
  EXPECT_EQ(Dm().Taken_Table->FieldByName("Nummer").AsInteger(), andere);
}

// The order of the rules decides: completed comes first, for appointments too. After that just
// open tasks can be late, never appointments. A task without a date counts as late, and one of
// today is still ordinary.
TEST(AgendaTekenen, RowsAreGreyWhenDoneAndRedForOpenTasksOfBeforeToday) {
  const QDate vandaag(2030, 5, 10);
  struct rGeval {
    bool voltooid, afspraak;
    QDate datum;
    TAgendaTakenRaster::tRijStijl stijl;
  } gevallen[] = {{true, false, vandaag.addDays(-3), TAgendaTakenRaster::rsVoltooid},
                  {true, true, vandaag, TAgendaTakenRaster::rsVoltooid},
                  {false, false, vandaag.addDays(-1), TAgendaTakenRaster::rsTeLaat},
                  {false, false, QDate(), TAgendaTakenRaster::rsTeLaat},
                  {false, false, vandaag, TAgendaTakenRaster::rsGewoon},
                  {false, true, vandaag.addDays(-1), TAgendaTakenRaster::rsGewoon}};
  for (const rGeval& g : gevallen)
    EXPECT_EQ(TAgendaTakenRaster::RijStijl(g.voltooid, g.afspraak, g.datum, vandaag), g.stijl)
        << g.voltooid << g.afspraak << g.datum.toString().toStdString();
}

// The page is built lazily, but the reminders may not wait for that. The watching is connected by
// AgendaActiveren, which leaves the scheduler null, and the page is built later and just once.
TEST_P(Agenda, ThePageIsBuiltAtItsFirstUseAndTheRemindersAreWatchedWithoutIt) {
  THoofdscherm w;
  EXPECT_EQ(w.Scheduler, nullptr);
  EXPECT_EQ(w.Pagina(QStringLiteral("TabSheet_Agenda"))->layout(), nullptr) << "nothing built at start";
  // The start activates the agenda: its reminders reach the window although
  // the page was never shown.
  w.AgendaActiveren();
  EXPECT_EQ(w.Scheduler, nullptr);
  TSchedulerReminder herinnering;
  herinnering.event.caption = QStringLiteral("Bellen");
  herinnering.due = Om(kMaandag, 9);
  // The storage's signal is sent directly, without rows or a clock. This tests the connection to
  // the window and not the search for due reminders.
  emit Storage().HerinneringenVerschenen({herinnering});
  ASSERT_TRUE(w.HerinneringenVenster);
  EXPECT_EQ(w.HerinneringenVenster->List_Herinneringen->count(), 1);
  delete w.HerinneringenVenster.data();

  // Built after the activation, the page is bound to what it opened.
  w.AgendaPaginaBouwen();
  ASSERT_NE(w.Scheduler, nullptr);
  EXPECT_EQ(w.Scheduler->Storage(), &Storage());
  EXPECT_EQ(w.cxGrid_AgendaTaken->DataSet(), Dm().AgendaTaken_table);
  TScheduler* eerste = w.Scheduler;
  w.PaginaTonen(QStringLiteral("TabSheet_Agenda"));
  EXPECT_EQ(w.Scheduler, eerste) << "built once";
}

// With employee number -1 the activation shows one message and then throws EAbort, so the caller's
// work stops as well. The window stays on the day overview instead of opening a half-prepared
// agenda.
TEST_P(Agenda, ActivatingWithoutALoggedInEmployeeSaysSoAndAborts) {
  THoofdscherm w;
  LoggedInEmployeeNumber = -1;
  scope->AnswerButton(1);
  EXPECT_THROW(w.AgendaActiveren(), EAbort);
  ASSERT_EQ(scope->Dialogs().size(), 1);
  EXPECT_TRUE(scope->Dialogs().front().instruction.contains("Eerst een inlog gebruiker aanmaken!"));
  EXPECT_EQ(w.ActievePagina(), QStringLiteral("TabSheet_DagOverzicht3"));
}

// --- the scheduler ------------------------------------------------------------------------

TEST_P(Agenda, TheViewsShowTheirDaysAndTheGroupingsTheirColumns) {
  THoofdscherm w;
  w.AgendaActiveren();
  w.AgendaPaginaBouwen();  // the page, as its first showing builds it
  TScheduler& s = *w.Scheduler;
  s.resize(900, 600);
  // A day in the middle of the week, so that the week views have to go back to Monday by
  // themselves. Starting from a Monday would not show this.
  const QDate woensdag = kMaandag.addDays(2);
  // The day tot is the first one no longer shown. For January 2030 the month view starts on Monday
  // 31 December 2029, as the first is a Tuesday, and covers 42 days, six full weeks.
  struct rGeval {
    tSchedulerView view;
    QDate eerste, tot;
  } gevallen[] = {
      {svDay, woensdag, woensdag.addDays(1)},         {svWorkWeek, kMaandag, kMaandag.addDays(5)},
      {svWeek, kMaandag, kMaandag.addDays(7)},        {svMonth, QDate(2029, 12, 31), QDate(2029, 12, 31).addDays(42)},
      {svYear, QDate(2030, 1, 1), QDate(2031, 1, 1)}, {svTimeGrid, kMaandag, kMaandag.addDays(7)}};
  for (const rGeval& g : gevallen) {
    s.SetActiveView(g.view, woensdag);
    EXPECT_EQ(s.ActiveView(), g.view);
    EXPECT_EQ(s.FirstVisibleDay(), g.eerste) << g.view;
    EXPECT_EQ(s.LastVisibleDay(), g.tot) << g.view;
  }
  // Grouped by employee each shows in his own column; Piet only once shown.
  Afspraak("Baas werkt", Om(kMaandag, 10), Om(kMaandag, 11), 1);
  Afspraak("Piet werkt", Om(kMaandag, 10), Om(kMaandag, 11), 2);
  s.SetActiveView(svDay, kMaandag);
  ASSERT_EQ(s.EventRects().size(), 1) << "Piet is hidden";
  // Hidden employees get no column and no events. Changing the flag draws nothing yet; the change
  // of grouping that follows makes the view lay itself out again.
  Storage().Resource(2)->visible = true;
  for (tSchedulerGroup g : {sgResource, sgDate}) {
    s.SetGroupType(g);
    ASSERT_EQ(s.EventRects().size(), 2);
    EXPECT_NE(s.EventRects()[0].first.x(), s.EventRects()[1].first.x()) << "side by side";
  }
  w.ComboBox_Groeperen->setCurrentIndex(0);
  EXPECT_EQ(s.GroupType(), sgNone);
  ASSERT_EQ(s.EventRects().size(), 2);
  // The toolbar's view buttons and the navigator drive the same view.
  w.findChild<QAction*>("Action_Agenda_View3")->trigger();
  EXPECT_EQ(s.ActiveView(), svMonth);
  w.findChild<QAction*>("Action_Agenda_View5")->trigger();
  EXPECT_EQ(s.ActiveView(), svTimeGrid);
  w.DateNavigator->SelectRange(kMaandag, kMaandag.addDays(2));
  // The navigator's last day belongs to its range, while ShowDays wants the first day after it,
  // hence the extra day: 7 to 9 January becomes an end of 10 January.
  s.ShowDays(w.DateNavigator->SelStart(), w.DateNavigator->SelFinish().addDays(1));
  EXPECT_EQ(s.FirstVisibleDay(), kMaandag);
  EXPECT_EQ(s.LastVisibleDay(), kMaandag.addDays(3));
  w.findChild<QAction*>("Action_Agenda_Vandaag")->trigger();
  EXPECT_EQ(s.SelStart().date(), QDate::currentDate());
}

TEST_P(Agenda, DraggingMovesAndResizesAppointmentsUnlessRefused) {
  THoofdscherm w;
  w.AgendaActiveren();
  w.AgendaPaginaBouwen();  // the page, as its first showing builds it
  // Piet's appointment needs a place on the screen before the test can try to drag it.
  Storage().Resource(2)->visible = true;
  const int eigen = Afspraak("Verplaatsbaar", Om(kMaandag, 10), Om(kMaandag, 11), 1);
  const int ander = Afspraak("Tandarts", Om(kMaandag, 10), Om(kMaandag, 11), 2, kPersoonlijk);
  TScheduler& s = *w.Scheduler;
  s.resize(900, 700);
  s.SetGroupType(sgResource);
  s.SetActiveView(svDay, kMaandag);
  QWidget* vp = s.Viewport();
  // Plays a drag on the viewport: press, four moves in equal steps with the button held, release.
  // The events are sent directly, so the result is stored by the time the function returns.
  const auto sleep = [&](int id, const QPoint& van, const QPoint& naar) {
    (void)id;
    QMouseEvent druk(QEvent::MouseButtonPress, van, vp->mapToGlobal(van), Qt::LeftButton, Qt::LeftButton, {});
    QApplication::sendEvent(vp, &druk);
    for (int i = 1; i <= 4; ++i) {
      const QPoint p = van + (naar - van) * i / 4;
      QMouseEvent beweeg(QEvent::MouseMove, p, vp->mapToGlobal(p), Qt::NoButton, Qt::LeftButton, {});
      QApplication::sendEvent(vp, &beweeg);
    }
    QMouseEvent los(QEvent::MouseButtonRelease, naar, vp->mapToGlobal(naar), Qt::LeftButton, Qt::NoButton, {});
    QApplication::sendEvent(vp, &los);
  };
  // The rectangle of an appointment by its ID, empty when it is not shown. The pairs hold a
  // position in the storage's list, and both change after a drag, so the rectangle is fetched
  // again before the next one.
  const auto vak = [&](int id) {
    for (const auto& [r, i] : s.EventRects())
      if (Storage().Events()[i].id == id)
        return r;
    return QRect();
  };
  // Two hours later: four half-hour cells down.
  QRect r = vak(eigen);
  ASSERT_TRUE(r.isValid());
  // The height of half an hour, measured as the distance between the tops of the cells of 10:30
  // and 11:00. Taken from the layout, it does not depend on font or screen.
  const int cel = s.CellRect(Om(kMaandag, 11), 1).y() - s.CellRect(Om(kMaandag, 10, 30), 1).y();
  // Grabbed in the middle, the appointment moves as a whole: four cells are two hours, so 10:00 to
  // 11:00 becomes 12:00 to 13:00 with its length kept.
  sleep(eigen, r.center(), r.center() + QPoint(0, 4 * cel));
  EXPECT_EQ(Db().Execute("SELECT Start FROM Agenda WHERE ID = ?", {eigen}).Scalar().ToDateTime(), Om(kMaandag, 12));
  EXPECT_EQ(Db().Execute("SELECT Finish FROM Agenda WHERE ID = ?", {eigen}).Scalar().ToDateTime(), Om(kMaandag, 13));
  // Its lower edge half an hour further.
  r = vak(eigen);
  // Grabbed just above its lower edge it is resized instead: the end goes one cell down, from
  // 13:00 to 13:30, and the start stays.
  sleep(eigen, QPoint(r.center().x(), r.bottom() - 1), QPoint(r.center().x(), r.bottom() - 1 + cel));
  EXPECT_EQ(Db().Execute("SELECT Finish FROM Agenda WHERE ID = ?", {eigen}).Scalar().ToDateTime(),
            Om(kMaandag, 13, 30));
  // Another's personal appointment stays.
  r = vak(ander);
  ASSERT_TRUE(r.isValid());
  sleep(ander, r.center(), r.center() + QPoint(0, 4 * cel));
  EXPECT_EQ(Db().Execute("SELECT Start FROM Agenda WHERE ID = ?", {ander}).Scalar().ToDateTime(), Om(kMaandag, 10));
  // Delete removes the selected one, unless refused.
  s.SelectEvent(-1);
  for (int i = 0; i < Storage().Events().size(); ++i)
    if (Storage().Events()[i].id == eigen)
      s.SelectEvent(i);
  QKeyEvent wis(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
  QApplication::sendEvent(vp, &wis);
  EXPECT_EQ(Db().Execute("SELECT COUNT(*) FROM Agenda WHERE ID = ?", {eigen}).Scalar().ToInt64(), 0);
}

TEST_P(Agenda, TheBackgroundMenuOffersNewEventsAndTheNewEventCommandStoresOne) {
  THoofdscherm w;
  w.AgendaActiveren();
  w.AgendaPaginaBouwen();  // the page, as its first showing builds it
  TScheduler& s = *w.Scheduler;
  std::unique_ptr<QMenu> menu(s.MakeBackgroundMenu());
  QStringList teksten;
  for (QAction* a : menu->actions())
    teksten << (a->isSeparator() ? QStringLiteral("-") : a->text());
  EXPECT_EQ(teksten, QStringList({"&Nieuwe afspraak", "Nieuwe &hele-dag afspraak", "Nieuwe &terugkerende afspraak", "-",
                                  "&Vandaag", "&Ga naar datum...", "Ga naar &deze dag"}));
  // A whole day of employee 1 is selected. The new appointment takes its employee from this, and
  // its time too: a full day becomes 9:00 to 9:30 instead of midnight to midnight.
  s.SetSelection(Om(kMaandag, 0), Om(kMaandag.addDays(1), 0), 1);
  scope->AnswerForm(QDialog::Accepted, [](QDialog& d) {
    auto& editor = static_cast<TSchedulerEventEditor&>(d);
    EXPECT_EQ(editor.focusWidget(), editor.Edit_Onderwerp);
    editor.Edit_Onderwerp->setText(QStringLiteral("Leverancier"));
    editor.Check_Voltooid->setChecked(true);
    editor.Button_OK->click();
  });
  CentralModule->Actie(QStringLiteral("Action_Agenda_NieuweAfspraak"))->trigger();
  // Without a WHERE, because the table was empty and this must be its one row.
  const TDbRow rij = Db().Execute("SELECT Caption, Start, Finish, ResourceID, Voltooid FROM Agenda").rows.front();
  EXPECT_EQ(rij[0].ToText(), QStringLiteral("Leverancier"));
  EXPECT_EQ(rij[1].ToDateTime(), Om(kMaandag, 9)) << "a whole day selected: the morning";
  EXPECT_EQ(rij[2].ToDateTime(), Om(kMaandag, 9, 30));
  EXPECT_EQ(rij[3].ToBytes(), QByteArray("1"));
  EXPECT_TRUE(rij[4].ToBool());
  // The recurring one from the menu opens the editor on a weekly pattern.
  scope->AnswerForm(QDialog::Accepted, [](QDialog& d) {
    auto& editor = static_cast<TSchedulerEventEditor&>(d);
    editor.Edit_Onderwerp->setText(QStringLiteral("Elke maandag"));
    editor.Button_OK->click();
  });
  // The third entry of the menu, the recurring appointment. The editor is accepted with just a
  // subject, so the stored rule is the default one: weekly on the weekday of the selected day, a
  // Monday.
  menu->actions()[2]->trigger();
  EXPECT_EQ(Db().Execute("SELECT RecurrenceInfo FROM Agenda WHERE Caption = 'Elke maandag'").Scalar().ToBytes(),
            QByteArray("FREQ=WEEKLY;BYDAY=MO"));
  EXPECT_EQ(Db().Execute("SELECT Type FROM Agenda WHERE Caption = 'Elke maandag'").Scalar().ToInt64(), setPattern);
}

TEST_P(Agenda, PrintingInTheDailyStyleGivesAPagePerSelectedDay) {
  THoofdscherm w;
  w.AgendaActiveren();
  w.AgendaPaginaBouwen();  // the page, as its first showing builds it
  Afspraak("Overleg", Om(kMaandag, 10), Om(kMaandag, 11));
  Afspraak("Hele dag", Om(kMaandag.addDays(1), 0), Om(kMaandag.addDays(2), 0), 1, 0, setSingle, {}, -1, -1,
           kSchedulerOptieHeleDag);
  w.Scheduler->SetActiveView(svWeek, kMaandag);
  // From Monday 0:00 to Thursday 0:00 is three days, so three pages are expected, the empty
  // Wednesday included. The view shows the whole week, which proves that the selection counts and
  // not the view.
  w.Scheduler->SetSelection(Om(kMaandag, 0), Om(kMaandag.addDays(3), 0));
  QTemporaryDir map;
  // Declared after the temporary directory, so that the writer is destroyed and its file closed
  // before the directory is removed.
  QPdfWriter pdf(map.filePath("agenda.pdf"));
  EXPECT_EQ(w.AgendaAfdrukken(&pdf), 3);
  EXPECT_GT(QFileInfo(map.filePath("agenda.pdf")).size(), 1000);
  // Printing uses the same storage for its own days. Without reading the week again afterwards,
  // the scheduler on the screen would be left with the printed range.
  EXPECT_EQ(Storage().Van(), Om(kMaandag, 0)) << "the shown range is read again afterwards";
  EXPECT_EQ(Storage().Tot(), Om(kMaandag.addDays(7), 0));
  // The command asks the print dialog first; cancelled, nothing prints.
  scope->AnswerForm(QDialog::Rejected);
  CentralModule->Actie(QStringLiteral("Action_Agenda_Afdrukken"))->trigger();
  EXPECT_EQ(scope->Forms().size(), 1);
}

// Runs the tests of the fixture on SQLite and on PostgreSQL. The tests declared with plain TEST
// need no administration and run once.
INSTANTIATE_TEST_SUITE_P(Engines, Agenda, ::testing::Values(deSQLite, dePostgreSQL), test::EngineName);

// --- the windows --------------------------------------------------------------------------------

void GeenStandaardKnop(QDialog& d) {
  // Qt makes a push button in a dialog an automatic default button unless told otherwise, and
  // Enter in a field would then press it. Both properties must therefore be off for each button.
  for (QPushButton* k : d.findChildren<QPushButton*>()) {
    EXPECT_FALSE(k->isDefault()) << k->text().toStdString();
    EXPECT_FALSE(k->autoDefault()) << k->text().toStdString();
  }
}

// Sends a key press and its release straight to the widget. A key the widget ignores goes on to
// its parents, which is how Esc reaches the dialog.
void Druk(QWidget* w, int toets) {
  QKeyEvent druk(QEvent::KeyPress, toets, Qt::NoModifier);
  QApplication::sendEvent(w, &druk);
  QKeyEvent los(QEvent::KeyRelease, toets, Qt::NoModifier);
  QApplication::sendEvent(w, &los);
}

// Shown, the window has its first focus on the control, keeps open on Enter
// there and closes on Esc, rejected.
void EersteFocusEnterEsc(QDialog& venster, QWidget* eerste) {
  // The window is shown without being modal, so the test keeps control. The events are pumped
  // before the focus is read, as the focus arrives only once the window is active.
  GeenStandaardKnop(venster);
  venster.show();
  Pompen();
  EXPECT_EQ(QApplication::focusWidget(), eerste);
  Druk(eerste, Qt::Key_Return);
  EXPECT_TRUE(venster.isVisible()) << "Enter does not close " << venster.objectName().toStdString();
  Druk(eerste, Qt::Key_Escape);
  EXPECT_FALSE(venster.isVisible());
  EXPECT_EQ(venster.result(), QDialog::Rejected);
}

// The editor is loaded with an event, the list of employees and a read-only flag, and needs no
// storage. The test reads the result back through Event.
TEST(AgendaVensters, TheEventEditorHasNoDefaultButtonIgnoresEnterAndClosesWithEsc) {
  TSchedulerEventEditor editor;
  TSchedulerEvent e;
  e.caption = QStringLiteral("Afspraak");
  e.start = Om(kMaandag, 10);
  e.finish = Om(kMaandag, 11);
  e.resourceId = 2;
  e.labelColor = kPersoonlijk;
  editor.Laden(e, {{1, "Baas", true}, {2, "Piet", true}}, false);
  EXPECT_EQ(editor.Combo_Werknemer->currentText(), QStringLiteral("Piet"));
  EXPECT_EQ(editor.Combo_Label->currentText(), QStringLiteral("Persoonlijk"));
  EersteFocusEnterEsc(editor, editor.Edit_Onderwerp);

  // An end before the start keeps the length; read-only changes nothing.
  editor.Laden(e, {}, false);
  // The new end of 8:00 lies before the start of 10:00. On OK the editor then keeps the original
  // length of one hour, so the end is 11:00 again.
  editor.Time_Einde->setTime(QTime(8, 0));
  editor.Button_OK->click();
  EXPECT_EQ(editor.Event().finish, Om(kMaandag, 11));
  editor.Laden(e, {}, true);
  EXPECT_FALSE(editor.Button_OK->isEnabled());
  EXPECT_FALSE(editor.Edit_Onderwerp->isEnabled());
}

// The window shows part of what a rule can say. Parts it has no control for, such as WKST here,
// must come back unchanged from Regel, or opening and accepting a rule would alter it.
TEST(AgendaVensters, TheRecurrenceWindowBuildsRulesAndKeepsWhatItDoesNotShow) {
  TSchedulerRecurrenceDialog venster;
  venster.Laden(QStringLiteral("FREQ=WEEKLY;INTERVAL=2;BYDAY=MO,FR;COUNT=5;WKST=SU"), Om(kMaandag, 9));
  EXPECT_TRUE(venster.Radio_Wekelijks->isChecked());
  EXPECT_TRUE(venster.Check_Dagen[0]->isChecked());
  EXPECT_TRUE(venster.Check_Dagen[4]->isChecked());
  EXPECT_FALSE(venster.Check_Dagen[2]->isChecked());
  EXPECT_EQ(venster.Regel(), QStringLiteral("FREQ=WEEKLY;INTERVAL=2;BYDAY=MO,FR;COUNT=5;WKST=SU"));
  venster.Radio_Maandelijks->setChecked(true);
  venster.Radio_EindDatum->setChecked(true);
  venster.Date_Einde->setDate(QDate(2030, 12, 31));
  // Going to monthly drops the weekdays, and the end date replaces COUNT. The interval and WKST
  // stay. UNTIL is the last second of the chosen day, so that an occurrence on that day still
  // counts.
  EXPECT_EQ(venster.Regel(), QStringLiteral("FREQ=MONTHLY;INTERVAL=2;UNTIL=20301231T235959;WKST=SU"));
  EXPECT_TRUE(SchedulerRecurrence::IsRegel(venster.Regel().toLatin1()));
  venster.Laden(QString(), Om(kMaandag.addDays(2), 9));
  EXPECT_EQ(venster.Regel(), QStringLiteral("FREQ=WEEKLY;BYDAY=WE")) << "a new one: weekly on the start's day";
  EersteFocusEnterEsc(venster, venster.Radio_Dagelijks);
}

TEST(AgendaVensters, TheResourcesAndReminderWindowsHaveNoDefaultButtonAndCloseWithEsc) {
  TSchedulerResourcesDialog werknemers;
  // Piet starts hidden, so Zichtbaar gives just number 1. Ticking his row, the second, adds his
  // number.
  werknemers.Laden({{1, "Baas", true}, {2, "Piet", false}});
  EXPECT_EQ(werknemers.Zichtbaar(), QList<int>({1}));
  werknemers.List_Werknemers->item(1)->setCheckState(Qt::Checked);
  EXPECT_EQ(werknemers.Zichtbaar(), QList<int>({1, 2}));
  EersteFocusEnterEsc(werknemers, werknemers.List_Werknemers);

  // A storage without a database is enough here, as the window is just filled and closed and no
  // reminder is dismissed.
  TSchedulerStorage storage;
  TSchedulerReminderWindow herinneringen(storage);
  TSchedulerReminder r;
  r.event.id = 5;
  r.event.caption = QStringLiteral("Bellen");
  r.event.start = Om(kMaandag, 9);
  // Offered twice in one call, the reminder gets one row. A reminder that stays due is reported
  // again at later checks, so without this the list would keep growing.
  herinneringen.Toevoegen({r, r});
  EXPECT_EQ(herinneringen.List_Herinneringen->count(), 1) << "the same reminder once";
  EersteFocusEnterEsc(herinneringen, herinneringen.List_Herinneringen);
}

}  // namespace
