// The agenda of the benchmark generator, on both engines: 10,000
// appointments of five employees whose series, deleted and changed
// occurrences keep the rules of the agenda's storage, and every employee's
// agenda exported to a calendar file that an independent reader
// (python3-icalendar with dateutil) reads back with the same keys, times,
// customers, exceptions and occurrence dates.
#include "relations/U_AgendaNaarICalendar.h"

#include "data/datamodule/MBTable.h"
#include "data/datamodule/U_DataMod_Ord.h"
#include "platform/ui/U_SchedulerStorage.h"
#include "support/core/U_TestBenchData.h"
#include "support/core/U_TestDatabase.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSet>

#include <gtest/gtest.h>

namespace brevanto {
namespace {

// The expected counts are derived from this number: a tenth, 1,000, are series, and more than a
// fortieth, 250, must be deleted occurrences.
constexpr int kAfspraken = 10000;
constexpr test::rBenchGrootte kGrootte{.customers = 2000, .appointments = kAfspraken};

// Writes the time without a zone, the form in which the reader's dates are compared as text.
QString Iso(const QDateTime& d) {
  return d.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
}

// The expectations do not stop the run: a failed or silent script yields an empty object, and the
// caller then fails on its empty list of events. The wait is limited to five minutes.
QJsonObject PythonLezen(const QString& pad) {
  QProcess p;
  p.start(QStringLiteral("/usr/bin/python3"),
          {QStringLiteral(BREVANTO_SOURCE_DIR "/tests/platform/data/ical_lezen.py"), pad});
  EXPECT_TRUE(p.waitForFinished(300000));
  EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
  return QJsonDocument::fromJson(p.readAllStandardOutput()).object();
}

class BenchAgenda : public test::TBenchAdministratieTest {
 protected:
  BenchAgenda() : TBenchAdministratieTest(kGrootte) {}
  // Gives the first value of the result as a number, which suits the COUNT queries below.
  qint64 Getal(const QString& sql, const QList<TDbValue>& waarden = {}) {
    return Db().Execute(sql, waarden).Scalar().ToInt64();
  }
  // Picks the employees who may log in and whose login name begins with "agenda", so other
  // employees in the administration do not disturb the count of five.
  QList<int> Werknemers() {
    QList<int> uit;
    for (const TDbRow& r :
         Db().Execute(QStringLiteral("SELECT Nummer FROM Werknemers WHERE Inloggen = ? AND Inlognaam LIKE 'agenda%' "
                                     "ORDER BY Nummer"),
                      {true})
             .rows)
      uit << static_cast<int>(r[0].ToInt64());
    return uit;
  }
};

TEST_P(BenchAgenda, SeriesAndTheirExceptionsKeepTheStoragesRules) {
  // Exceptions are rows of the same table with types of their own, so only single appointments and
  // series count towards the 10,000.
  EXPECT_EQ(Getal(QStringLiteral("SELECT COUNT(*) FROM Agenda WHERE Type IN (?, ?)"), {setSingle, setPattern}),
            kAfspraken);
  EXPECT_EQ(Getal(QStringLiteral("SELECT COUNT(*) FROM Agenda WHERE Type = ?"), {setPattern}), kAfspraken / 10);
  const qint64 weg = Getal(QStringLiteral("SELECT COUNT(*) FROM Agenda WHERE Type = ?"), {setDeletedOccurrence});
  const qint64 verzet = Getal(QStringLiteral("SELECT COUNT(*) FROM Agenda WHERE Type = ?"), {setChangedOccurrence});
  EXPECT_GT(weg, kAfspraken / 40);
  // The generator is expected to give as many changed occurrences as deleted ones.
  EXPECT_EQ(verzet, weg);
  // Every row has the key the program gives it.
  EXPECT_EQ(Getal(QStringLiteral("SELECT COUNT(*) FROM Agenda WHERE EntryID IS NULL OR EntryID <> 'BREntryID_' || "
                                 "CAST(ID AS VARCHAR(20))")),
            0);
  // Five employees who log in, each with an agenda of their own.
  const QList<int> werknemers = Werknemers();
  ASSERT_EQ(werknemers.size(), 5);
  // ResourceID holds the employee's number as text in bytes, so the expected set is built the same
  // way: employee 12 gives the bytes "12". Comparing sets ignores order and shows both missing and
  // unknown owners.
  QSet<QByteArray> eigenaren;
  for (const TDbRow& r : Db().Execute(QStringLiteral("SELECT DISTINCT ResourceID FROM Agenda")).rows)
    eigenaren << r[0].ToBytes();
  QSet<QByteArray> verwacht;
  for (int w : werknemers)
    verwacht << QByteArray::number(w);
  EXPECT_EQ(eigenaren, verwacht);
  // Linked customers exist; all-day ones start at midnight.
  EXPECT_GT(Getal(QStringLiteral("SELECT COUNT(*) FROM Agenda WHERE Contactnummer IS NOT NULL")), kAfspraken / 4);
  EXPECT_EQ(Getal(QStringLiteral("SELECT COUNT(*) FROM Agenda a WHERE a.Contactnummer IS NOT NULL AND NOT EXISTS "
                                 "(SELECT 1 FROM Klanten k WHERE k.Nummer = a.Contactnummer)")),
            0);
  EXPECT_GT(Getal(QStringLiteral("SELECT COUNT(*) FROM Agenda WHERE Options = ?"), {kSchedulerOptieHeleDag}), 0);

  // Each exception lies on an occurrence of its series as libical walks the
  // rule: a deleted one on it, a changed one two hours after it; both of
  // the series' employee.
  const TDbResult rijen = Db().Execute(
      QStringLiteral("SELECT u.Type, u.RecurrenceIndex, u.Start, u.ResourceID, p.Start, p.RecurrenceInfo, "
                     "p.ResourceID, p.Type FROM Agenda u JOIN Agenda p ON p.ID = u.ParentID WHERE u.Type IN (?, ?)"),
      {setDeletedOccurrence, setChangedOccurrence});
  // The inner join drops an exception whose ParentID matches no row, so a total equal to the
  // separately counted exceptions shows that none was dropped.
  ASSERT_EQ(static_cast<qint64>(rijen.rows.size()), weg + verzet) << "every exception has its series";
  for (const TDbRow& r : rijen.rows) {
    // An empty text would mean that no rule could be taken from the series' stored bytes, and then
    // there is nothing to walk.
    const QString regel = SchedulerRecurrence::RegelTekst(r[5].ToBytes());
    ASSERT_FALSE(regel.isEmpty()) << r[5].ToText().toStdString();
    EXPECT_EQ(r[7].ToInt64(), setPattern);
    EXPECT_EQ(r[3].ToBytes(), r[6].ToBytes());
    // The stored index is looked up from the series' own start, so the occurrence is computed
    // independently of the exception's Start.
    const QDateTime voorkomen =
        SchedulerRecurrence::VoorkomenStart(regel, r[4].ToDateTime(), static_cast<int>(r[1].ToInt64()));
    ASSERT_TRUE(voorkomen.isValid()) << regel.toStdString() << " index " << r[1].ToInt64();
    // 7200 seconds are the two hours: for an occurrence at 09:00 the deleted row says 09:00 and
    // the changed row 11:00.
    EXPECT_EQ(r[2].ToDateTime(), r[0].ToInt64() == setDeletedOccurrence ? voorkomen : voorkomen.addSecs(7200))
        << regel.toStdString() << " index " << r[1].ToInt64();
  }
}

// Builds the expectation straight from the database rows, exports one calendar file per employee
// and compares what the Python reader finds in them.
TEST_P(BenchAgenda, EveryEmployeesExportReadsInAnIndependentReader) {
  TSchedulerStorage& storage = *admin->DataMod().SchedulerDBStorage.storage;
  if (!admin->DataMod().Agenda_Table->Active())
    admin->DataMod().Agenda_Table->Open();
  // What the files must hold, from the rows: per key the start, the
  // customer, the deleted occurrences and the series' rule and first start.
  struct rVerwacht {
    QString start, contact, regel;
    QDateTime eersteStart;
    bool heleDag = false;
    QStringList weg;
  };
  // Exceptions name their series by row ID, while the calendar file knows only EntryID. The second
  // map leads from the one to the other.
  QHash<QString, rVerwacht> perSleutel;
  QHash<qint64, QString> sleutelVanId;
  for (const TDbRow& r :
       Db().Execute(QStringLiteral("SELECT ID, EntryID, Start, Contactnummer, RecurrenceInfo, Options "
                                   "FROM Agenda WHERE Type IN (?, ?)"),
                    {setSingle, setPattern})
           .rows) {
    rVerwacht v;
    // Options is tested as a bit mask, so an appointment with further options set still counts as
    // all-day.
    v.heleDag = (r[5].ToInt64() & kSchedulerOptieHeleDag) != 0;
    v.eersteStart = r[2].ToDateTime();
    // An all-day appointment is compared by date only, such as 2027-03-01, and a timed one as
    // 2027-03-01T09:00:00.
    v.start = v.heleDag ? v.eersteStart.date().toString(Qt::ISODate) : Iso(v.eersteStart);
    v.contact = r[3].IsNull() ? QStringLiteral("-") : r[3].ToText();
    v.regel = SchedulerRecurrence::RegelTekst(r[4].ToBytes());
    perSleutel.insert(r[1].ToText(), v);
    sleutelVanId.insert(r[0].ToInt64(), r[1].ToText());
  }
  qint64 verzet = 0;
  for (const TDbRow& r : Db().Execute(QStringLiteral("SELECT ParentID, Type, Start FROM Agenda WHERE Type IN (?, ?)"),
                                      {setDeletedOccurrence, setChangedOccurrence})
                             .rows) {
    // Changed occurrences are only counted; deleted ones must come back as exception dates of
    // their series.
    if (r[1].ToInt64() == setChangedOccurrence) {
      ++verzet;
      continue;
    }
    perSleutel[sleutelVanId.value(r[0].ToInt64())].weg << Iso(r[2].ToDateTime());
  }

  // These run on over all the employees' files, so the totals can only be compared after the loop.
  int gelezen = 0, series = 0, verzetGelezen = 0;
  for (int werknemer : Werknemers()) {
    const QString pad = map.filePath(QStringLiteral("agenda_%1.ics").arg(werknemer));
    const rAgendaExport e = AgendaNaarICalendar(storage, Db(), werknemer, pad);
    ASSERT_TRUE(e.gelukt) << e.fout.toStdString();
    const QJsonArray events = PythonLezen(pad)[QStringLiteral("events")].toArray();
    ASSERT_FALSE(events.isEmpty());
    for (const QJsonValue& waarde : events) {
      const QJsonObject ev = waarde.toObject();
      const QString uid = ev[QStringLiteral("uid")].toString();
      SCOPED_TRACE(uid.toStdString());
      ASSERT_TRUE(perSleutel.contains(uid));
      // A changed occurrence carries its series' uid, with a recurrence id besides. Without this
      // skip its moved start would be compared with the series' start, and the series would be
      // counted again.
      if (!ev[QStringLiteral("rid")].isNull()) {
        ++verzetGelezen;
        continue;
      }
      ++gelezen;
      const rVerwacht& v = perSleutel.value(uid);
      const QJsonObject start = ev[QStringLiteral("start")].toObject();
      // The reader gives a date under "d" and a time under "t". An event exported as the wrong
      // kind lacks the expected key, yields an empty string and fails.
      EXPECT_EQ(start.value(v.heleDag ? QStringLiteral("d") : QStringLiteral("t")).toString(), v.start);
      EXPECT_EQ(ev[QStringLiteral("contact")].isNull() ? QStringLiteral("-") : ev[QStringLiteral("contact")].toString(),
                v.contact);
      QStringList weg;
      for (const QJsonValue& d : ev[QStringLiteral("exdate")].toArray())
        weg << d.toString();
      QStringList wegVerwacht = v.weg;
      // Neither the query nor the file promises an order for these dates, so both lists are sorted
      // before the comparison.
      weg.sort();
      wegVerwacht.sort();
      EXPECT_EQ(weg, wegVerwacht);
      if (!v.regel.isEmpty()) {
        ++series;
        // The reader's walk of the rule meets the dates ours meets.
        QJsonArray voorkomens;
        // Indexes 0 to 4 are walked, and an index without an occurrence is left out: a series of
        // three gives three dates, and the reader must give the same three.
        for (int k = 0; k < 5; ++k) {
          const QDateTime o = SchedulerRecurrence::VoorkomenStart(v.regel, v.eersteStart, k);
          if (o.isValid())
            voorkomens.append(Iso(o));
        }
        EXPECT_EQ(ev[QStringLiteral("occurrences")].toArray(), voorkomens) << v.regel.toStdString();
      }
    }
  }
  // An appointment missing from the files lowers this total, and one written twice raises it.
  EXPECT_EQ(gelezen, kAfspraken) << "every appointment once, in its employee's file";
  EXPECT_EQ(series, kAfspraken / 10);
  EXPECT_EQ(verzetGelezen, verzet);
}

INSTANTIATE_TEST_SUITE_P(Engines, BenchAgenda, ::testing::Values(deSQLite, dePostgreSQL), test::EngineName);

}  // namespace
}  // namespace brevanto
