// The agenda as the user sees it: the main window's agenda page in the week
// view with two employees' appointments and the list beside it, and the
// agenda's windows at their minimum size, on the offscreen platform and once
// more on a real X server with a window manager. The pictures are kept in
// the build tree's "screenshots" folder.
#include "data/datamodule/U_DataMod_Ord.h"
#include "data/administrations/U_Inlogstatus.h"
#include "foundation/U_System.h"
#include "platform/ui/U_Scheduler.h"
#include "platform/ui/U_SchedulerStorage.h"
#include "shell/mainwindow/U_AgendaTakenRaster.h"
#include "shell/mainwindow/U_Hoofdscherm.h"
#include "shell/shell_test_helpers.h"
#include "support/U_TestXServer.h"
#include "support/core/U_TestWerknemers.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QWindow>

#include <gtest/gtest.h>

using namespace brevanto;

namespace {

// Fills an administration with appointments and tasks, opens the agenda's windows on it and judges
// them by geometry, while the saved pictures are there for a person to look at. Each window goes
// through Bekijken, which shows, sizes and photographs it; Afgesneden then lists cut-off captions
// in the smaller windows. The last test runs the fixture's tests again on an X server and looks
// for the pictures under the folder and naming used here, so the "xcb-" prefix and the picture
// names must stay the same in both places.
QString AfdrukMap() {
  return QDir::cleanPath(QStringLiteral(BREVANTO_BUILD_BIN_DIR "/../screenshots"));
}

// Shows the window at the size, waits until it is on screen and keeps its
// picture (from the display server where there is one).
QString Bekijken(QWidget& venster, const QSize& maat, const QString& naam) {
  venster.show();
  venster.resize(maat);
  QElapsedTimer klok;
  klok.start();
  // Waits at most three seconds for the window to be exposed. Running out of time is no failure in
  // itself; the picture is then taken anyway.
  while (klok.elapsed() < 3000 && !(venster.windowHandle() && venster.windowHandle()->isExposed()))
    PumpEventsFor(20);
  PumpEventsFor(300);
  // The size is asked for again, because a window manager may have changed it while placing the
  // window.
  venster.resize(maat);
  PumpEventsFor(300);
  QDir().mkpath(AfdrukMap());
  const QString platform = QGuiApplication::platformName();
  // On X the picture is read from the screen, so it holds what the server really shows; elsewhere
  // the widget paints itself into a pixmap.
  const QPixmap beeld = platform == QLatin1String("xcb") && venster.screen()
                            ? venster.screen()->grabWindow(venster.winId())
                            : venster.grab();
  // The platform goes in front, for instance "xcb-agenda-week.png", so the two runs don't
  // overwrite each other's pictures.
  const QString pad = AfdrukMap() + QLatin1Char('/') + platform + QLatin1Char('-') + naam + QStringLiteral(".png");
  EXPECT_FALSE(beeld.isNull());
  EXPECT_TRUE(beeld.save(pad));
  return pad;
}

// Buttons and labels cut off by their parent or smaller than their caption.
QStringList Afgesneden(QWidget& venster) {
  QStringList fouten;
  for (QWidget* w : venster.findChildren<QWidget*>()) {
    // Widgets hidden within the window don't count, and child windows are skipped because their
    // geometry isn't relative to the parent.
    if (!w->isVisibleTo(&venster) || w->isWindow())
      continue;
    auto* knop = qobject_cast<QAbstractButton*>(w);
    auto* label = qobject_cast<QLabel*>(w);
    if (!knop && !label)
      continue;
    const QString naam = knop ? knop->text() : label->text();
    if (!w->parentWidget()->rect().contains(w->geometry()))
      fouten << naam + QStringLiteral(" runs past its parent");
    // Only buttons are held to their minimum size hint; a label is checked solely against its
    // parent's edges.
    if (knop && (w->width() < w->minimumSizeHint().width() || w->height() < w->minimumSizeHint().height()))
      fouten << naam + QStringLiteral(" is smaller than its caption");
  }
  return fouten;
}

class AgendaBeeld : public test::TVensterAdministratie {
 protected:
  void SetUp() override {
    test::TVensterAdministratie::SetUp();
    // The tests' second resource: appointments with resource 2 belong to this employee, those with
    // 1 to the employee logged in below.
    test::WerknemerToevoegen({2, "Piet", {}, true, false, {}, false});
    LoggedInEmployeeNumber = 1;
  }
  TDbConnection& Db() { return admin.DataMod().EDBDatabase.Connection(); }
  // Writes straight to the table, so call it before the main window is built. The ten values
  // follow the order of the question marks; ParentID is fixed at -1. The resource number is stored
  // as text, and an empty rule as a default TDbValue instead of empty bytes.
  void Afspraak(const QString& caption, const QDateTime& start, const QDateTime& finish, int resource, int label = 0,
                int type = setSingle, const QByteArray& rule = {}, int options = 0, bool voltooid = false) {
    Db().Execute(
        QStringLiteral("INSERT INTO Agenda (Type, ParentID, Caption, Start, Finish, LabelColor, Options, "
                       "RecurrenceInfo, ResourceID, Voltooid, Location) VALUES (?, -1, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        {type, caption, start, finish, label, options, rule.isEmpty() ? TDbValue() : TDbValue(rule),
         QByteArray::number(resource), voltooid, QStringLiteral("Winkel")});
  }
};

TEST_F(AgendaBeeld, TheWeekViewWithTwoEmployeesAndTheList) {
  // Monday of the current week: on a Wednesday (day 3) this adds -2 days, on a Sunday (day 7) -6.
  // The data thus always falls in the week shown.
  const QDate maandag = QDate::currentDate().addDays(1 - QDate::currentDate().dayOfWeek());
  const auto om = [&](int dag, int uur, int minuut = 0) { return QDateTime(maandag.addDays(dag), QTime(uur, minuut)); };
  Afspraak("Overleg leverancier", om(0, 9), om(0, 10, 30), 1, kSchedulerLabelKleuren[1]);
  Afspraak("Inventaris", om(1, 8), om(1, 12), 1, kSchedulerLabelKleuren[2], setSingle, {}, 0, true);
  // A whole-day appointment runs from midnight to midnight of the next day.
  Afspraak("Beurs", om(2, 0), om(3, 0), 1, kSchedulerLabelKleuren[4], setSingle, {}, kSchedulerOptieHeleDag);
  Afspraak("Dagstart", om(0, 8, 30), om(0, 9), 1, 0, setPattern, "FREQ=DAILY;COUNT=5");
  Afspraak("Tandarts", om(1, 14), om(1, 15), 2, kSchedulerLabelPersoonlijk);
  Afspraak("Klant bezoeken", om(3, 13), om(3, 15), 2);
  // One open task for employee 1, one with employee number 0 and one that is completed. The two
  // check boxes are ticked further on, before all three are counted.
  Db().Execute(QStringLiteral("INSERT INTO Taken (KlantNummer, WerknemerNummer, Onderwerp, SignalerenVanaf, Voltooid, "
                              "Prioriteit) VALUES (0, 1, 'Offerte nasturen', ?, FALSE, 3), (0, 0, 'Etalage', ?, FALSE, "
                              "1), (0, 1, 'Kassa tellen', ?, TRUE, 2)"),
               {QDate::currentDate().addDays(-2), QDate::currentDate(), QDate::currentDate()});

  THoofdscherm w;
  w.PaginaTonen(QStringLiteral("TabSheet_Agenda"));
  TScheduler& s = *w.Scheduler;
  // Employee 2 is switched on explicitly, since the count of rectangles below needs both
  // employees.
  admin.DataMod().SchedulerDBStorage.storage->Resource(2)->visible = true;
  s.SetActiveView(svWeek, maandag);
  w.CheckBox_VoltooideTaken->setChecked(true);
  w.CheckBox_AlleWerknemers->setChecked(true);
  Bekijken(w, QSize(1280, 860), QStringLiteral("agenda-week"));
  EXPECT_EQ(s.ActiveView(), svWeek);
  // Employee 1 has three single appointments and five daily occurrences, employee 2 has two: 3 + 5
  // + 2 = 10.
  EXPECT_GE(s.EventRects().size(), 10) << "both employees' appointments show";
  EXPECT_GE(admin.DataMod().AgendaTaken_table->RecordCount(), 3);
  for (const auto& [r, i] : s.EventRects())
    EXPECT_TRUE(s.Viewport()->rect().contains(r)) << i;
  // The other groupings and views, looked at too.
  w.ComboBox_Groeperen->setCurrentIndex(2);
  Bekijken(w, QSize(1280, 860), QStringLiteral("agenda-week-op-datum"));
  w.ComboBox_Groeperen->setCurrentIndex(1);
  s.SetActiveView(svMonth, maandag);
  Bekijken(w, QSize(1280, 860), QStringLiteral("agenda-maand"));
  s.SetActiveView(svTimeGrid, maandag);
  Bekijken(w, QSize(1280, 860), QStringLiteral("agenda-planbord"));
  s.SetActiveView(svYear, maandag);
  Bekijken(w, QSize(1280, 860), QStringLiteral("agenda-jaar"));
  // The window at its minimum size keeps the page usable.
  s.SetActiveView(svWeek, maandag);
  Bekijken(w, w.minimumSize(), QStringLiteral("agenda-minimum"));
  // Fails if the window ends up at another size than its stated minimum.
  EXPECT_EQ(w.size(), w.minimumSize());
}

TEST_F(AgendaBeeld, TheAgendasWindowsAtTheirMinimumSize) {
  TSchedulerEvent e;
  e.caption = QStringLiteral("Overleg leverancier");
  e.start = QDateTime(QDate::currentDate(), QTime(9, 0));
  // 5400 seconds is an hour and a half, so the appointment ends at 10:30.
  e.finish = e.start.addSecs(5400);
  e.resourceId = 1;
  e.options = kSchedulerOptieHerinnering;
  TSchedulerEventEditor editor;
  editor.Laden(e, {{1, "Baas", true}, {2, "Piet", true}}, false);
  Bekijken(editor, editor.minimumSize(), QStringLiteral("agenda-afspraak"));
  // Comparing the joined list with an empty string makes a failure print the captions concerned.
  EXPECT_EQ(Afgesneden(editor).join(" | ").toStdString(), std::string());
  // The editor must open with the cursor in the subject field.
  EXPECT_EQ(QApplication::focusWidget(), static_cast<QWidget*>(editor.Edit_Onderwerp));

  TSchedulerRecurrenceDialog patroon;
  patroon.Laden(QStringLiteral("FREQ=WEEKLY;BYDAY=MO,TH;COUNT=8"), e.start);
  Bekijken(patroon, patroon.minimumSizeHint(), QStringLiteral("agenda-terugkeerpatroon"));
  EXPECT_EQ(Afgesneden(patroon).join(" | ").toStdString(), std::string());

  TSchedulerResourcesDialog werknemers;
  werknemers.Laden({{1, "Baas", true}, {2, "Piet", false}});
  Bekijken(werknemers, werknemers.minimumSize(), QStringLiteral("agenda-werknemers"));
  EXPECT_EQ(Afgesneden(werknemers).join(" | ").toStdString(), std::string());

  // Declared before the reminder window, so it is destroyed after it.
  TSchedulerStorage storage;
  TSchedulerReminderWindow herinneringen(storage);
  TSchedulerReminder r;
  r.event = e;
  r.event.id = 1;
  herinneringen.Toevoegen({r});
  Bekijken(herinneringen, herinneringen.minimumSize(), QStringLiteral("agenda-herinneringen"));
  EXPECT_EQ(Afgesneden(herinneringen).join(" | ").toStdString(), std::string());
}

// The suite's name differs from the fixture's on purpose: the filter "AgendaBeeld.*" doesn't match
// "AgendaBeeldOpX", so this test can't start itself again.
TEST(AgendaBeeldOpX, TheAgendaOnARealXServerWithAWindowManager) {
  QString uitvoer;
  EXPECT_EQ(test::RunTestsOnXServer(QStringLiteral("AgendaBeeld.*"), uitvoer), 0) << uitvoer.right(6000).toStdString();
  // A filter that matches nothing can also end with exit code 0, hence the check on the number.
  // Adding a test to the fixture means raising the 2.
  EXPECT_TRUE(uitvoer.contains(QStringLiteral("[  PASSED  ] 2 tests"))) << uitvoer.right(3000).toStdString();
  for (const char* naam :
       {"agenda-week", "agenda-afspraak", "agenda-terugkeerpatroon", "agenda-werknemers", "agenda-herinneringen"})
    EXPECT_TRUE(QFileInfo::exists(AfdrukMap() + "/xcb-" + naam + ".png")) << naam;
}

}  // namespace
