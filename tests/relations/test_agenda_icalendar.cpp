// The agenda to and from a calendar file on both engines, through the data
// module's agenda table and its post rules: one employee's appointments
// exported (recurring ones with their exceptions), read back by our import
// into a second administration as the same appointments of the employee who
// imports, a second import updating instead of adding, and a file that is no
// calendar changing nothing.
#include "relations/U_AgendaNaarICalendar.h"

#include "relations/D_AgendaSynchroniseren.h"

#include "data/administrations/U_Inlogstatus.h"
#include "data/datamodule/MBTable.h"
#include "data/datamodule/U_DataMod_Ord.h"
#include "platform/db/U_DbConnection.h"
#include "platform/ui/U_SchedulerStorage.h"
#include "support/core/U_ScriptedPresenter.h"
#include "support/core/U_TestAdministratie.h"
#include "support/core/U_TestDatabase.h"

#include <QCheckBox>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace brevanto {
namespace {

class AgendaSynchroniseren : public ::testing::TestWithParam<tDbEngine> {
 protected:
  void SetUp() override { ASSERT_TRUE(dir.isValid()); }
  QTemporaryDir dir{QStringLiteral("/tmp/54c-agendaXXXXXX")};
};

QDateTime Om(int maand, int dag, int uur, int minuut = 0) {
  return QDateTime(QDate(2027, maand, dag), QTime(uur, minuut));
}

// The agenda's appointments as text, one line per row, in a fixed order:
// what an import must reproduce (ids and parents by the pattern's key).
QStringList Rijen(TDbConnection& db, int medewerker) {
  const TDbResult r = db.Execute(
      QStringLiteral("SELECT a.Type, a.Caption, a.Location, a.Message, a.Start, a.Finish, a.Options, "
                     "a.RecurrenceIndex, a.RecurrenceInfo, a.Contactnummer, a.EntryID, p.EntryID, a.ResourceID "
                     "FROM Agenda a LEFT JOIN Agenda p ON p.ID = a.ParentID AND a.Type IN (2, 3) "
                     "WHERE a.ResourceID = ? ORDER BY COALESCE(p.EntryID, a.EntryID), a.Type, a.RecurrenceIndex"),
      {TDbValue(QByteArray::number(medewerker))});
  QStringList uit;
  for (const auto& rij : r.rows) {
    QStringList velden;
    for (size_t i = 0; i < rij.size(); ++i) {
      if (i == 10 && rij[0].ToInt64() >= 2)
        velden << QString();  // an exception's own key is its post's
      else if (i == 4 || i == 5)
        velden << rij[i].ToDateTime().toString(Qt::ISODate);
      else
        velden << (rij[i].IsNull() ? QStringLiteral("<null>") : rij[i].ToText());
    }
    uit << velden.join(QLatin1Char('|'));
  }
  return uit;
}

// Two lists of rows alike, or the first row where they differ.
::testing::AssertionResult Zelfde(const QStringList& a, const QStringList& b) {
  for (qsizetype i = 0; i < std::max(a.size(), b.size()); ++i)
    if (a.value(i) != b.value(i))
      return ::testing::AssertionFailure()
             << "row " << i << ":\n  " << a.value(i).toStdString() << "\n  " << b.value(i).toStdString();
  return ::testing::AssertionSuccess();
}

TEST_P(AgendaSynchroniseren, AnExportReadsBackIntoASecondAdministrationAsTheSameAppointments) {
  const QString pad = dir.filePath(QStringLiteral("agenda.ics"));
  QStringList bron;
  {
    test::TTestAdministratie admin;
    ASSERT_TRUE(admin.OpenenOp(GetParam()));
    TSchedulerStorage& storage = *admin.DataMod().SchedulerDBStorage.storage;
    admin.DataMod().Agenda_Table->Open();
    storage.Lezen(Om(1, 1, 0), Om(12, 31, 0));
    const auto afspraak = [&](const QString& caption, const QDateTime& start, int medewerker, int klant = 0) {
      TSchedulerEvent e;
      e.caption = caption;
      e.location = QStringLiteral("Winkel; achter");
      e.message = QStringLiteral("Regel een\nregel twee, met \\");
      e.start = start;
      e.finish = start.addSecs(5400);
      e.resourceId = medewerker;
      if (klant)
        e.custom.insert(QStringLiteral("Contactnummer"), klant);
      return e;
    };
    // Enough single appointments for several windows of the export.
    for (int i = 0; i < 1200; ++i)
      storage.RijBewaren(afspraak(QStringLiteral("Afspraak %1").arg(i), Om(1 + i % 12, 1 + i % 28, 8 + i % 9),
                                  i % 3 == 0 ? 2 : 1, i % 2 ? 100 + i : 0));
    TSchedulerEvent heleDag = afspraak(QStringLiteral("Inventaris"), Om(5, 3, 0), 1);
    heleDag.finish = Om(5, 4, 0);
    heleDag.options = kSchedulerOptieHeleDag | kSchedulerOptieHerinnering;
    heleDag.reminderMinutes = 60;
    storage.RijBewaren(heleDag);
    TSchedulerEvent patroon = afspraak(QStringLiteral("Weekoverleg"), Om(3, 22, 9), 1, 812);
    patroon.type = setPattern;
    patroon.recurrenceInfo = "FREQ=WEEKLY;COUNT=6";
    const int patroonId = storage.RijBewaren(patroon);
    TSchedulerEvent weg;
    weg.type = setDeletedOccurrence;
    weg.parentId = patroonId;
    weg.recurrenceIndex = 1;
    weg.start = Om(3, 29, 9);
    weg.finish = Om(3, 29, 10, 30);
    weg.resourceId = 1;
    storage.RijBewaren(weg);
    TSchedulerEvent verzet = afspraak(QStringLiteral("Weekoverleg verzet"), Om(4, 13, 14), 1, 812);
    verzet.type = setChangedOccurrence;
    verzet.parentId = patroonId;
    verzet.recurrenceIndex = 3;
    storage.RijBewaren(verzet);

    const rAgendaExport e = AgendaNaarICalendar(storage, admin.DataMod().EDBDatabase.Connection(), 1, pad);
    ASSERT_TRUE(e.gelukt) << e.fout.toStdString();
    EXPECT_EQ(e.geschreven, 800 + 2);  // the employee's own appointments only
    bron = Rijen(admin.DataMod().EDBDatabase.Connection(), 1);
    ASSERT_EQ(bron.size(), 800 + 2 + 2);
  }
  QFile f(pad);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray tekst = f.readAll();
  EXPECT_EQ(tekst.count("\r\nBEGIN:VEVENT\r\n"), 800 + 2 + 1);

  test::TTestAdministratie tweede;
  ASSERT_TRUE(tweede.OpenenOp(GetParam()));
  TSchedulerStorage& storage = *tweede.DataMod().SchedulerDBStorage.storage;
  TDbConnection& db = tweede.DataMod().EDBDatabase.Connection();
  storage.Lezen(Om(3, 1, 0), Om(5, 1, 0));
  // Imported by employee 7: the same rows, each of that employee.
  rAgendaImport i = ICalendarNaarAgenda(storage, db, 7, pad);
  ASSERT_TRUE(i.gelukt) << i.fout.toStdString();
  EXPECT_EQ(i.ingevoegd, 802);
  EXPECT_EQ(i.bijgewerkt, 0);
  QStringList verwacht;
  for (QString r : bron)
    verwacht << r.left(r.lastIndexOf(QLatin1Char('|'))) + QStringLiteral("|7");
  EXPECT_TRUE(Zelfde(Rijen(db, 7), verwacht));
  // The shown range was read again once the file was in.
  bool gezien = false;
  for (const TSchedulerEvent& e : storage.Events())
    gezien = gezien || e.caption == QStringLiteral("Weekoverleg verzet");
  EXPECT_TRUE(gezien);

  // A second import finds every appointment by its key.
  i = ICalendarNaarAgenda(storage, db, 7, pad);
  ASSERT_TRUE(i.gelukt) << i.fout.toStdString();
  EXPECT_EQ(i.ingevoegd, 0);
  EXPECT_EQ(i.bijgewerkt, 802);
  EXPECT_TRUE(Zelfde(Rijen(db, 7), verwacht));

  // Files that are no calendar change nothing.
  const QString slecht = dir.filePath(QStringLiteral("kapot.ics"));
  for (const QByteArray& inhoud : {QByteArray("%PDF-1.4\n"), QByteArray(), tekst.left(tekst.size() / 2)}) {
    QFile s(slecht);
    ASSERT_TRUE(s.open(QIODevice::WriteOnly));
    s.write(inhoud);
    s.close();
    const rAgendaImport k = ICalendarNaarAgenda(storage, db, 7, slecht);
    EXPECT_FALSE(k.gelukt);
    EXPECT_TRUE(k.geenKalender);
  }
  EXPECT_TRUE(Zelfde(Rijen(db, 7), verwacht));
  EXPECT_EQ(db.Execute(QStringLiteral("SELECT COUNT(*) FROM Agenda")).Scalar().ToInt64(), verwacht.size());
}

TEST_P(AgendaSynchroniseren, TheWindowExportsFirstThenImportsForTheLoggedInEmployee) {
  test::TScriptedPresenterScope scope;
  test::TTestAdministratie admin;
  ASSERT_TRUE(admin.OpenenOp(GetParam()));
  TSchedulerStorage& storage = *admin.DataMod().SchedulerDBStorage.storage;
  TDbConnection& db = admin.DataMod().EDBDatabase.Connection();
  admin.DataMod().Agenda_Table->Open();
  storage.Lezen(Om(1, 1, 0), Om(12, 31, 0));
  for (int medewerker : {1, 2}) {
    TSchedulerEvent e;
    e.caption = QStringLiteral("Van %1").arg(medewerker);
    e.start = Om(2, 1, 9);
    e.finish = Om(2, 1, 10);
    e.resourceId = medewerker;
    storage.RijBewaren(e);
  }
  const int oudeMedewerker = LoggedInEmployeeNumber;
  LoggedInEmployeeNumber = 2;
  const QString uit = dir.filePath(QStringLiteral("agenda.ics"));
  const QString in = dir.filePath(QStringLiteral("in.ics"));
  {
    QFile f(in);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(
        "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//t//t//EN\r\nBEGIN:VEVENT\r\nUID:van-buiten\r\n"
        "SUMMARY:Van buiten\r\nDTSTART:20270301T120000\r\nDTEND:20270301T130000\r\nEND:VEVENT\r\n"
        "END:VCALENDAR\r\n");
  }
  TAgendaSynchroniserenVenster venster;
  venster.show();
  EXPECT_TRUE(venster.cxButton1->isDefault());
  venster.CheckBox_Export->setChecked(true);
  venster.CheckBox_Import->setChecked(true);
  scope->AnswerFileDialog({uit});
  scope->AnswerFileDialog({in});
  venster.cxButton1Click();
  EXPECT_EQ(venster.result(), QDialog::Accepted);
  ASSERT_EQ(scope->FileDialogs().size(), 2);
  EXPECT_EQ(scope->FileDialogs()[0].fileName, QStringLiteral("agenda.ics"));
  EXPECT_TRUE(scope->FileDialogs()[0].nameFilters.join(QString()).contains(QStringLiteral("*.ics")));
  // The export ran first: it holds the employee's own appointment, not the
  // one the import brought in, nor another employee's.
  QFile f(uit);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray tekst = f.readAll();
  EXPECT_TRUE(tekst.contains("SUMMARY:Van 2\r\n"));
  EXPECT_FALSE(tekst.contains("SUMMARY:Van 1\r\n"));
  EXPECT_FALSE(tekst.contains("Van buiten"));
  EXPECT_EQ(db.Execute(QStringLiteral("SELECT ResourceID FROM Agenda WHERE EntryID = ?"), {TDbValue("van-buiten")})
                .Scalar()
                .ToBytes(),
            QByteArray("2"));

  // A file that is no calendar: the message says so, the agenda is as it was.
  const qint64 rijen = db.Execute(QStringLiteral("SELECT COUNT(*) FROM Agenda")).Scalar().ToInt64();
  {
    QFile kapot(in);
    ASSERT_TRUE(kapot.open(QIODevice::WriteOnly));
    kapot.write("%PDF-1.4\n");
  }
  TAgendaSynchroniserenVenster tweede;
  tweede.CheckBox_Import->setChecked(true);
  scope->AnswerFileDialog({in});
  scope->AnswerButton(1);
  tweede.cxButton1Click();
  EXPECT_TRUE(scope->Shown(32190));
  EXPECT_EQ(db.Execute(QStringLiteral("SELECT COUNT(*) FROM Agenda")).Scalar().ToInt64(), rijen);
  LoggedInEmployeeNumber = oudeMedewerker;
}

INSTANTIATE_TEST_SUITE_P(Engines, AgendaSynchroniseren, ::testing::Values(deSQLite, dePostgreSQL), test::EngineName);

}  // namespace
}  // namespace brevanto
