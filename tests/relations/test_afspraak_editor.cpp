// The agenda's appointment editor with its customer, on both engines, as the
// agenda opens it: a new appointment for the current customer, an
// appointment with a customer opened, changed, cleared and saved, a
// recurring one and its occurrence keeping their customer, the customers
// window opened on the chosen customer, an appointment without an employee
// given the logged-in one; and the window itself walked with the keyboard.
#include "relations/D_AfspraakEditor.h"

#include "data/administrations/U_Inlogstatus.h"
#include "data/administrations/U_Modules.h"
#include "data/administrations/U_WachtwoordCoderen.h"
#include "data/datamodule/MBTable.h"
#include "data/datamodule/U_DataMod_Ord.h"
#include "data/settings/U_LokaleInstellingen.h"
#include "platform/ui/U_DBLookupEdit.h"
#include "platform/ui/U_Scheduler.h"
#include "platform/ui/U_SchedulerStorage.h"
#include "relations/U_RelatieVensters.h"
#include "shell/mainwindow/U_Hoofdscherm.h"
#include "shell/services/U_CentralModule.h"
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
#include <QKeyEvent>
#include <QLayout>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimeEdit>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace brevanto;

namespace {

// Opens the appointment editor through the main window's actions and through EditEvent, then
// compares what the dialog shows with what the Agenda table holds afterwards. The dialog is
// handled inside the call that opens it, so a test first scripts its answer with AnswerForm, then
// triggers the call, then reads the row back with Rij. The tests share the global preset
// AgendaEventEditorKlantnr, where -1 stands for no customer, and the logged-in employee 1 from
// SetUp. The last fixture drives a loaded editor directly to check focus and keys. The date is a
// Monday, on which the week view and the weekly rule depend.
const QDate kMaandag(2030, 1, 7);

QDateTime Om(const QDate& d, int uur, int minuut = 0) {
  return QDateTime(d, QTime(uur, minuut));
}

// Keeps handling events for at least the given time, not just until the queue is empty, so events
// that arrive a little later are served too. With 0 it handles none.
void Pompen(int ms = 50) {
  QElapsedTimer klok;
  klok.start();
  while (klok.elapsed() < ms)
    QApplication::processEvents();
}

// Delivers press and release straight to the widget, whether or not it has the focus, and returns
// after both are handled. The events carry no text, so this suits keys such as Enter and Esc; the
// tests put letters in with setText.
void Druk(QWidget* w, int toets, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  QKeyEvent druk(QEvent::KeyPress, toets, modifiers);
  QApplication::sendEvent(w, &druk);
  QKeyEvent los(QEvent::KeyRelease, toets, modifiers);
  QApplication::sendEvent(w, &los);
}

// Throws instead of returning null, so that a test stops with the class name of the unexpected
// dialog when the factory made another editor.
TSchedulerEventEditorDialoog& Editor(QDialog& d) {
  auto* editor = dynamic_cast<TSchedulerEventEditorDialoog*>(&d);
  if (!editor)
    throw std::runtime_error(std::string("the agenda opened another editor: ") + d.metaObject()->className());
  return *editor;
}

// Runs against the engine given as the test parameter. Members are destroyed in reverse order, so
// the main window would go before the administration even without the reset in TearDown.
class AfspraakEditor : public ::testing::TestWithParam<tDbEngine> {
 protected:
  void SetUp() override {
    // Set ahead of the WachtwoordCoderen call below; TearDown empties it again, since it is a
    // local setting and not part of the test administration.
    ASSERT_TRUE(LokaleInstellingOpslaan(QStringLiteral("EmployeePasswordCost"), "4"));
    ASSERT_TRUE(admin.OpenenOp(GetParam()));
    test::WerknemerToevoegen({1, "Baas", WachtwoordCoderen("baas"), true, true, {}, false});
    test::WerknemerToevoegen({2, "Piet", {}, true, false, {}, false});
    // Employee 1 is the one logged in. The tests use employee 2 wherever they must show that
    // another value than this default was kept.
    brModulesEnRechten().GetUserrights(1);
    LoggedInEmployeeNumber = 1;
    LoggedInEmployeeName = QStringLiteral("Baas");
    Db().Execute(
        QStringLiteral("INSERT INTO Klanten (Nummer, Bedrijfsnaam, Trefwoord, Plaats) VALUES "
                       "(11, 'Bakkerij Groen', 'GROEN', 'Zwolle'), (12, 'Bloemen Rood', 'ROOD', 'Gent'), "
                       "(13, 'Bakkerij Blauw', 'BLAUW', 'Utrecht')"));
    // The customers were inserted with plain SQL, past this table, so it has to read again before
    // a test moves to one of them.
    Dm().Klanten_Table->Refresh();
    // Makes the agenda create this editor instead of the standard one. The factory is global,
    // which is why TearDown assigns the standard editor again.
    AfspraakEditorRegistreren();
    AgendaEventEditorKlantnr = -1;
    w = std::make_unique<THoofdscherm>();
    w->AgendaActiveren();
    w->AgendaPaginaBouwen();
  }
  void TearDown() override {
    w.reset();
    // The standard editor again for whatever runs after.
    SchedulerEventEditorFactory() = [](QWidget* parent) { return std::make_unique<TSchedulerEventEditor>(parent); };
    AgendaEventEditorKlantnr = -1;
    InlogstatusWissen();
    brModulesEnRechten().Clear();
    LokaleInstellingOpslaan(QStringLiteral("EmployeePasswordCost"), QString());
  }
  TDataMod_Ord& Dm() { return admin.DataMod(); }
  TDbConnection& Db() { return Dm().EDBDatabase.Connection(); }
  TSchedulerStorage& Storage() { return *Dm().SchedulerDBStorage.storage; }
  // Inserts a row of one hour without going through the editor, which allows values such as
  // customer 0 next to NULL. An empty rule is stored as NULL. The reminder is a literal 15 in the
  // SQL and has no place in the value list. The highest ID is the new row as long as IDs rise and
  // nothing else inserts.
  int Afspraak(const QString& caption, const QDateTime& start, const TDbValue& resource, const TDbValue& klant,
               int type = setSingle, const QByteArray& regel = {}) {
    Db().Execute(
        QStringLiteral("INSERT INTO Agenda (Type, Caption, Start, Finish, Options, RecurrenceInfo, ResourceID, "
                       "ReminderMinutes, Voltooid, Contactnummer) VALUES (?, ?, ?, ?, 0, ?, ?, 15, ?, ?)"),
        {type, caption, start, start.addSecs(3600), regel.isEmpty() ? TDbValue() : TDbValue(regel), resource, false,
         klant});
    return static_cast<int>(Db().Execute(QStringLiteral("SELECT MAX(ID) FROM Agenda")).Scalar().ToInt64());
  }
  // The tests index the result by column order: 0 caption, 1 start, 2 finish, 3 employee, 4
  // customer, 5 type, 6 rule. Anything but one match fails the test; with no match it returns
  // seven empty values, so that the indexing after it stays within range.
  TDbRow Rij(const QString& voorwaarde, const QList<TDbValue>& waarden = {}) {
    const TDbResult r = Db().Execute(
        QStringLiteral("SELECT Caption, Start, Finish, ResourceID, Contactnummer, Type, RecurrenceInfo FROM Agenda "
                       "WHERE ") +
            voorwaarde,
        waarden);
    EXPECT_EQ(r.rows.size(), 1u) << voorwaarde.toStdString();
    return r.rows.empty() ? TDbRow(7) : r.rows.front();
  }
  // Brings the week of kMaandag into view first, because ShownEvent is asked for an appointment
  // among those shown. The storage keeps ownership of the result, and the tests ask for it anew
  // after each edit.
  const TSchedulerEvent* Getoond(int id) {
    w->Scheduler->SetActiveView(svWeek, kMaandag);
    return Storage().ShownEvent(id);
  }

  test::TScriptedPresenterScope scope;
  test::TTestAdministratie admin;
  std::unique_ptr<THoofdscherm> w;
};

TEST_P(AfspraakEditor, ANewAppointmentForTheCurrentCustomerCarriesItAndOnlyThatOne) {
  // Makes customer 12 the current one; the action triggered below takes its customer from there.
  ASSERT_TRUE(Dm().Klant_Vinden(12));
  // No day chosen in the agenda yet: today.
  scope->AnswerForm(QDialog::Accepted, [](QDialog& d) {
    TSchedulerEventEditorDialoog& e = Editor(d);
    EXPECT_EQ(e.windowTitle(), QStringLiteral("Afspraak"));
    EXPECT_EQ(e.Lookup_Klant->Sleutel().toInt(), 12);
    EXPECT_EQ(e.Lookup_Klant->Omschrijving(), QStringLiteral("Bloemen Rood"));
    EXPECT_EQ(e.Lookup_Klant->Edit()->text(), QStringLiteral("Bloemen Rood"));
    EXPECT_EQ(e.Date_Begin->date(), QDate::currentDate());
    EXPECT_EQ(e.Combo_Werknemer->currentData().toInt(), 1) << "the logged-in employee's agenda";
    EXPECT_TRUE(e.Action_Klant_Verwijderen->isEnabled());
    EXPECT_TRUE(e.Action_Klant_Klanten->isEnabled());
    e.Edit_Onderwerp->setText(QStringLiteral("Bloemen bespreken"));
    e.Button_OK->click();
  });
  CentralModule->Actie(QStringLiteral("Action_Agenda_NieuweAfspraakVoorKlant"))->trigger();
  EXPECT_EQ(scope->Forms(), QStringList({"SchedulerEventEditorDialoog"}));
  // The action returns only after the dialog has been answered, so the row can be read at once.
  TDbRow r = Rij(QStringLiteral("Caption = 'Bloemen bespreken'"));
  EXPECT_EQ(r[4].ToInt64(), 12);
  EXPECT_EQ(r[1].ToDateTime().date(), QDate::currentDate());
  // The employee is stored as the bytes of the text "1", not as a number, hence the comparison
  // with a byte array.
  EXPECT_EQ(r[3].ToBytes(), QByteArray("1"));
  EXPECT_EQ(AgendaEventEditorKlantnr, -1) << "the preset served its appointment";

  // Cancelled, the preset goes too: the next plain appointment has no
  // customer.
  ASSERT_TRUE(Dm().Klant_Vinden(11));
  scope->AnswerForm(QDialog::Rejected, [](QDialog& d) { EXPECT_EQ(Editor(d).Lookup_Klant->Sleutel().toInt(), 11); });
  CentralModule->Actie(QStringLiteral("Action_Agenda_NieuweAfspraakVoorKlant"))->trigger();
  EXPECT_EQ(AgendaEventEditorKlantnr, -1);
  // Cells of employee 2 are chosen, so the stored "2" can only come from the selection and not
  // from the login.
  w->Scheduler->SetSelection(Om(kMaandag, 10), Om(kMaandag, 11), 2);
  scope->AnswerForm(QDialog::Accepted, [](QDialog& d) {
    TSchedulerEventEditorDialoog& e = Editor(d);
    EXPECT_FALSE(e.Lookup_Klant->Sleutel().isValid());
    EXPECT_TRUE(e.Lookup_Klant->Edit()->text().isEmpty());
    EXPECT_FALSE(e.Action_Klant_Verwijderen->isEnabled());
    EXPECT_FALSE(e.Action_Klant_Klanten->isEnabled());
    EXPECT_EQ(e.Date_Begin->date(), kMaandag) << "a chosen date stays";
    e.Edit_Onderwerp->setText(QStringLiteral("Zonder klant"));
    e.Button_OK->click();
  });
  CentralModule->Actie(QStringLiteral("Action_Agenda_NieuweAfspraak"))->trigger();
  r = Rij(QStringLiteral("Caption = 'Zonder klant'"));
  EXPECT_TRUE(r[4].IsNull()) << r[4].ToText().toStdString();
  EXPECT_EQ(r[1].ToDateTime(), Om(kMaandag, 10));
  EXPECT_EQ(r[3].ToBytes(), QByteArray("2")) << "the employee of the chosen cells";
  // Three dialogs were opened and one was cancelled; a count of 2 shows that the cancelled one
  // left no row.
  EXPECT_EQ(Db().Execute(QStringLiteral("SELECT COUNT(*) FROM Agenda")).Scalar().ToInt64(), 2);
}

TEST_P(AfspraakEditor, AnAppointmentShowsItsCustomerWhichCanBeChangedOrClearedAndIsStored) {
  const int eerste = Afspraak(QStringLiteral("Bij Groen"), Om(kMaandag, 9), QByteArray("2"), 11);
  const int tweede = Afspraak(QStringLiteral("Bij niemand"), Om(kMaandag, 14), QByteArray("1"), 0);
  // Typing part of a name offers the customers beginning with it; the one
  // chosen is stored.
  scope->AnswerForm(QDialog::Accepted, [](QDialog& d) {
    TSchedulerEventEditorDialoog& e = Editor(d);
    EXPECT_EQ(e.Lookup_Klant->Omschrijving(), QStringLiteral("Bakkerij Groen"));
    EXPECT_EQ(e.Combo_Werknemer->currentData().toInt(), 2) << "its own employee kept";
    e.Lookup_Klant->Edit()->setFocus();
    // Written in lower case and one letter into the second word: it fits 'Bakkerij Blauw' but not
    // 'Bakkerij Groen', so one row is left in the list.
    e.Lookup_Klant->Edit()->setText(QStringLiteral("bakkerij b"));
    e.Lookup_Klant->Zoeken();
    ASSERT_EQ(e.Lookup_Klant->LijstRijen(), 1);
    e.Lookup_Klant->Kiezen(0);
    EXPECT_EQ(e.Lookup_Klant->Sleutel().toInt(), 13);
    e.Button_OK->click();
  });
  const TSchedulerEvent* getoond = Getoond(eerste);
  ASSERT_NE(getoond, nullptr);
  EXPECT_TRUE(w->Scheduler->EditEvent(*getoond));
  TDbRow r = Rij(QStringLiteral("ID = ?"), {eerste});
  EXPECT_EQ(r[4].ToInt64(), 13);
  EXPECT_EQ(r[0].ToText(), QStringLiteral("Bij Groen"));
  EXPECT_EQ(r[3].ToBytes(), QByteArray("2"));

  // Cleared: an empty customer.
  scope->AnswerForm(QDialog::Accepted, [](QDialog& d) {
    TSchedulerEventEditorDialoog& e = Editor(d);
    EXPECT_EQ(e.Lookup_Klant->Sleutel().toInt(), 13);
    e.btnKlantVerwijderen->click();
    EXPECT_FALSE(e.Lookup_Klant->Sleutel().isValid());
    EXPECT_TRUE(e.Lookup_Klant->Edit()->text().isEmpty());
    EXPECT_FALSE(e.Action_Klant_Verwijderen->isEnabled());
    e.Button_OK->click();
  });
  // The appointment is looked up again, because the first edit changed it and the dialog must now
  // start from customer 13.
  EXPECT_TRUE(w->Scheduler->EditEvent(*Getoond(eerste)));
  // Clearing stores NULL, not the 0 that the second appointment carries.
  EXPECT_TRUE(Rij(QStringLiteral("ID = ?"), {eerste})[4].IsNull());

  // An appointment stored with customer 0 (none) shows none; cancelling
  // changes nothing.
  scope->AnswerForm(QDialog::Rejected, [](QDialog& d) {
    TSchedulerEventEditorDialoog& e = Editor(d);
    EXPECT_FALSE(e.Lookup_Klant->Sleutel().isValid());
    // A change made just before cancelling; the row must still hold 0 afterwards.
    e.Lookup_Klant->SetSleutel(12);
  });
  EXPECT_FALSE(w->Scheduler->EditEvent(*Getoond(tweede)));
  EXPECT_EQ(Rij(QStringLiteral("ID = ?"), {tweede})[4].ToInt64(), 0);

  // Read-only (another's appointment shown only): the customer cannot be
  // changed, but the customers window can still be reached.
  scope->AnswerForm(QDialog::Rejected, [](QDialog& d) {
    TSchedulerEventEditorDialoog& e = Editor(d);
    EXPECT_TRUE(e.Lookup_Klant->isReadOnly());
    EXPECT_FALSE(e.Action_Klant_Verwijderen->isEnabled());
    EXPECT_FALSE(e.Button_OK->isEnabled());
  });
  // Changes the row behind the storage's back, so Lezen has to fetch the week again before
  // ShownEvent can give the new customer. With a customer present, a disabled remove action must
  // be due to the read-only state.
  Db().Execute(QStringLiteral("UPDATE Agenda SET Contactnummer = 12 WHERE ID = ?"), {tweede});
  Storage().Lezen(Om(kMaandag, 0), Om(kMaandag.addDays(7), 0));
  EXPECT_FALSE(w->Scheduler->EditEvent(*Storage().ShownEvent(tweede), false, true));
}

TEST_P(AfspraakEditor, AnAppointmentWithoutAnEmployeeGetsTheLoggedInOne) {
  // Having no employee comes in two forms, NULL here and the text "0" in the next row; both must
  // end up as "1".
  const int zonder = Afspraak(QStringLiteral("Van niemand"), Om(kMaandag, 9), TDbValue(), 11);
  const int nul = Afspraak(QStringLiteral("Van nul"), Om(kMaandag, 11), QByteArray("0"), TDbValue());
  for (const int id : {zonder, nul}) {
    scope->AnswerForm(QDialog::Accepted, [](QDialog& d) {
      TSchedulerEventEditorDialoog& e = Editor(d);
      EXPECT_EQ(e.Combo_Werknemer->currentData().toInt(), 1);
      e.Button_OK->click();
    });
    const TSchedulerEvent* getoond = Getoond(id);
    ASSERT_NE(getoond, nullptr) << id;
    EXPECT_TRUE(w->Scheduler->EditEvent(*getoond));
    EXPECT_EQ(Rij(QStringLiteral("ID = ?"), {id})[3].ToBytes(), QByteArray("1")) << id;
  }
  // Filling in the employee must leave the customer alone: 11 stays 11 and NULL stays NULL.
  EXPECT_EQ(Rij(QStringLiteral("ID = ?"), {zonder})[4].ToInt64(), 11);
  EXPECT_TRUE(Rij(QStringLiteral("ID = ?"), {nul})[4].IsNull());
}

TEST_P(AfspraakEditor, ASeriesAndItsChangedOccurrenceKeepTheirCustomerAndRule) {
  // A new weekly series for the current customer, its rule made in the
  // recurrence window.
  ASSERT_TRUE(Dm().Klant_Vinden(13));
  // The rule follows from this selection: a start on Monday gives BYDAY=MO in the stored text.
  w->Scheduler->SetSelection(Om(kMaandag, 10), Om(kMaandag, 11), 1);
  scope->AnswerForm(QDialog::Accepted, [this](QDialog& d) {
    TSchedulerEventEditorDialoog& e = Editor(d);
    e.Edit_Onderwerp->setText(QStringLiteral("Weekoverleg"));
    // Scripted from within the first dialog's script, before the click below opens the second
    // window. The click returns only when that window has been answered.
    scope->AnswerForm(QDialog::Accepted, [](QDialog& p) {
      auto& patroon = static_cast<TSchedulerRecurrenceDialog&>(p);
      patroon.Radio_Wekelijks->setChecked(true);
      patroon.Radio_NaAantal->setChecked(true);
      // Weekly from 7 January with a count of 4 gives the 7th, 14th, 21st and 28th.
      patroon.Spin_Aantal->setValue(4);
    });
    e.Button_Terugkeerpatroon->click();
    EXPECT_EQ(e.Lookup_Klant->Sleutel().toInt(), 13) << "the pattern window leaves the customer";
    e.Button_OK->click();
  });
  CentralModule->Actie(QStringLiteral("Action_Agenda_NieuweAfspraakVoorKlant"))->trigger();
  EXPECT_EQ(scope->Forms(), QStringList({"SchedulerEventEditorDialoog", "SchedulerRecurrenceDialoog"}));
  const TDbRow serie = Rij(QStringLiteral("Caption = 'Weekoverleg'"));
  EXPECT_EQ(serie[5].ToInt64(), setPattern);
  EXPECT_EQ(serie[6].ToBytes(), QByteArray("FREQ=WEEKLY;BYDAY=MO;COUNT=4"));
  EXPECT_EQ(serie[4].ToInt64(), 13);
  const int id = static_cast<int>(
      Db().Execute(QStringLiteral("SELECT ID FROM Agenda WHERE Caption = 'Weekoverleg'")).Scalar().ToInt64());

  // Its third occurrence opened on its own: the series' customer, kept on
  // the changed occurrence's own row.
  w->Scheduler->SetActiveView(svWeek, kMaandag.addDays(14));
  const TSchedulerEvent* derde = nullptr;
  // An occurrence is recognised by the ID of its series together with its start. The pointer leads
  // into the storage's own list, so it is used before anything reloads that list.
  for (const TSchedulerEvent& e : Storage().Events())
    if (e.occurrence && e.patternId == id && e.start == Om(kMaandag.addDays(14), 10))
      derde = &e;
  ASSERT_NE(derde, nullptr);
  scope->AnswerForm(QDialog::Accepted, [](QDialog& d) {
    TSchedulerEventEditorDialoog& e = Editor(d);
    EXPECT_EQ(e.Lookup_Klant->Sleutel().toInt(), 13);
    EXPECT_FALSE(e.Button_Terugkeerpatroon->isEnabled()) << "an occurrence has no pattern of its own";
    // Moves only this occurrence, from 10:00 to 15:00, keeping its length of one hour.
    e.Time_Begin->setTime(QTime(15, 0));
    e.Time_Einde->setTime(QTime(16, 0));
    e.Button_OK->click();
  });
  EXPECT_TRUE(w->Scheduler->EditEvent(*derde));
  // The moved occurrence gets a row of its own that points to the series through ParentID, so the
  // series row is not the one checked here.
  const TDbRow verzet = Rij(QStringLiteral("Type = ? AND ParentID = ?"), {setChangedOccurrence, id});
  EXPECT_EQ(verzet[4].ToInt64(), 13);
  EXPECT_EQ(verzet[1].ToDateTime(), Om(kMaandag.addDays(14), 15));
}

TEST_P(AfspraakEditor, KlantenOpensTheCustomersWindowOnTheChosenCustomer) {
  const int id = Afspraak(QStringLiteral("Bij Blauw"), Om(kMaandag, 9), QByteArray("1"), 13);
  // Deliberately another customer than the appointment's 13: if the button did not move the table,
  // the check below would find 11.
  ASSERT_TRUE(Dm().Klant_Vinden(11));
  scope->AnswerForm(QDialog::Rejected, [this](QDialog& d) {
    TSchedulerEventEditorDialoog& e = Editor(d);
    ASSERT_TRUE(e.Action_Klant_Klanten->isEnabled());
    // Has to be in place before the click, since the customers window opens and is answered within
    // it.
    scope->AnswerForm(QDialog::Rejected, [this](QDialog&) {
      EXPECT_EQ(Dm().Klanten_Table->FieldByName(QStringLiteral("Nummer")).AsInteger(), 13)
          << "the customers window stands on the appointment's customer";
    });
    e.btnKlanten->click();
  });
  EXPECT_FALSE(w->Scheduler->EditEvent(*Getoond(id)));
  EXPECT_EQ(scope->Forms(), QStringList({"SchedulerEventEditorDialoog", "KlantenDialoog"}));
}

// Runs each test above once per engine; the prefix Engines becomes part of the test names.
INSTANTIATE_TEST_SUITE_P(Engines, AfspraakEditor, ::testing::Values(deSQLite, dePostgreSQL), test::EngineName);

// --- the window ---------------------------------------------------------------------------

class AfspraakEditorVenster : public AfspraakEditor {};

TEST_P(AfspraakEditorVenster, FirstFocusTabOrderEnterAndEscAsTheAgendaEditorHasThem) {
  // Created directly and shown without blocking, so the test itself can send keys and look at the
  // window between them.
  TSchedulerEventEditorDialoog editor;
  TSchedulerEvent e;
  e.caption = QStringLiteral("Afspraak");
  e.start = Om(kMaandag, 10);
  e.finish = Om(kMaandag, 11);
  e.resourceId = 1;
  e.custom.insert(QStringLiteral("Contactnummer"), 11);
  editor.Laden(e, Storage().Resources(), false);
  // In a dialog Qt makes push buttons auto-default unless told otherwise, and Enter in an edit
  // would then press one of them.
  for (QPushButton* k : editor.findChildren<QPushButton*>()) {
    EXPECT_FALSE(k->isDefault()) << k->text().toStdString();
    EXPECT_FALSE(k->autoDefault()) << k->text().toStdString();
  }
  editor.show();
  // Showing and activating the window take effect through events, so the focus can only be checked
  // after these are handled.
  Pompen();
  EXPECT_EQ(QApplication::focusWidget(), editor.Edit_Onderwerp);
  // Tab from the message reaches the customer, its two buttons and then the
  // window's buttons.
  QList<QWidget*> keten;
  // The focus chain is a ring that also holds labels, hidden widgets and parts of compound
  // controls. Only visible widgets that Tab can reach are kept, and the walk stops at the fourth.
  for (QWidget* v = editor.Memo_Bericht->nextInFocusChain(); keten.size() < 4; v = v->nextInFocusChain())
    if ((v->focusPolicy() & Qt::TabFocus) && v->window() == &editor && v->isVisibleTo(&editor))
      keten << v;
  EXPECT_EQ(keten, (QList<QWidget*>{editor.Lookup_Klant->Edit(), editor.btnKlantVerwijderen, editor.btnKlanten,
                                    editor.Button_Terugkeerpatroon}));
  // Enter in the customer's edit chooses from its list, never closes the
  // window; Esc closes the list first, then the window.
  editor.Lookup_Klant->Edit()->setFocus();
  // Only 'Bloemen Rood', number 12, starts with this text, so Down followed by Enter must choose
  // that customer.
  editor.Lookup_Klant->Edit()->setText(QStringLiteral("Bloem"));
  editor.Lookup_Klant->Zoeken();
  ASSERT_TRUE(editor.Lookup_Klant->LijstZichtbaar());
  Druk(editor.Lookup_Klant->Edit(), Qt::Key_Down);
  Druk(editor.Lookup_Klant->Edit(), Qt::Key_Return);
  Pompen();
  EXPECT_EQ(editor.Lookup_Klant->Sleutel().toInt(), 12);
  EXPECT_TRUE(editor.isVisible());
  // A second Enter, now with the choice already made, is the one that could reach the dialog and
  // close it.
  Druk(editor.Lookup_Klant->Edit(), Qt::Key_Return);
  EXPECT_TRUE(editor.isVisible()) << "Enter does not close the editor";
  Druk(editor.Edit_Onderwerp, Qt::Key_Escape);
  EXPECT_FALSE(editor.isVisible());
  EXPECT_EQ(editor.result(), QDialog::Rejected);
  // Its smallest size holds every control at its own smallest size.
  EXPECT_GE(editor.minimumWidth(), editor.layout()->minimumSize().width());
  EXPECT_GE(editor.minimumHeight(), editor.layout()->minimumSize().height());
}

// A derived fixture does not take over the tests or the engines of its base class, so it needs its
// own instantiation.
INSTANTIATE_TEST_SUITE_P(Engines, AfspraakEditorVenster, ::testing::Values(deSQLite, dePostgreSQL), test::EngineName);

}  // namespace
