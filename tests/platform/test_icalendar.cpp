// Calendar files as other calendar programs see them: our export read by an
// independent reader (python3-icalendar, with dateutil for the rules), read
// back by our own reader, files written by that library read by ours, and
// the bad files a user may pick.
#include "platform/calendar/U_ICalendar.h"

#include "platform/calendar/U_AgendaKalender.h"

#include "platform/ui/U_SchedulerStorage.h"

#include <QCryptographicHash>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStringDecoder>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <time.h>

namespace brevanto {
namespace {

// The tests read and write local times of a zone with summer time.
class ICalendar : public ::testing::Test {
 protected:
  // Qt's local time and the C library both follow TZ, so the zone is fixed before a test makes its
  // first local time. The expected times, such as 10:00 on 1 July for an 08:00 UTC moment, hold
  // for this zone alone.
  void SetUp() override {
    oudeTz_ = qgetenv("TZ");
    qputenv("TZ", "Europe/Amsterdam");
    // The C library keeps the zone it has read; without this call it could go on with the old one
    // after the variable changes.
    tzset();
    ASSERT_TRUE(dir_.isValid());
  }
  // Puts the process back as it was, so that later tests in the same program run in the machine's
  // own zone.
  void TearDown() override {
    // qgetenv gives an empty array for a variable that is not set. TZ is then removed, not set to
    // an empty text, because the C library takes an empty TZ as UTC.
    if (oudeTz_.isEmpty())
      qunsetenv("TZ");
    else
      qputenv("TZ", oudeTz_);
    tzset();
  }
  QString Pad(const char* naam) const { return dir_.filePath(QString::fromLatin1(naam)); }
  QByteArray oudeTz_;
  // Qt replaces the six X's by a unique ending and removes the folder with the fixture, so each
  // test starts with an empty one.
  QTemporaryDir dir_{QStringLiteral("/tmp/54c-icalXXXXXX")};
};

// Binary mode: the file gets the bytes as given, CR LF included. It is closed when f goes out of
// scope, so a program started after the return finds the whole content.
bool Schrijven(const QString& pad, const QByteArray& inhoud) {
  QFile f(pad);
  return f.open(QIODevice::WriteOnly) && f.write(inhoud) == inhoud.size();
}

// A file that cannot be opened gives an empty array. ICalendarLezen refuses that, so a missing
// file shows up as a failed read and not as an empty calendar.
QByteArray Inhoud(const QString& pad) {
  QFile f(pad);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Runs the reader script on the file and parses the JSON it prints. The checks are EXPECT, since
// ASSERT cannot be used in a function that returns a value; after a failure the caller gets
// whatever parsed, possibly an empty object, and its count of events then fails.
QJsonObject PythonLezen(const QString& pad) {
  QProcess p;
  p.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral(BREVANTO_TEST_DATA_DIR "/ical_lezen.py"), pad});
  // Two minutes, because the largest file here holds 11,000 events and the script also expands the
  // rules.
  EXPECT_TRUE(p.waitForFinished(120000));
  EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
  return QJsonDocument::fromJson(p.readAllStandardOutput()).object();
}

// Depends on the TZ that SetUp sets, so it is for use inside a running test and not for a static
// value.
QDateTime Lokaal(int j, int m, int d, int u, int min) {
  return QDateTime(QDate(j, m, d), QTime(u, min), Qt::LocalTime);
}

// A calendar of many appointments with every kind of value: all-day ones,
// one in ten recurring with a deleted and a changed occurrence, text that
// needs escaping and folding, reminders and customers.
QList<rKalenderItem> VeelAfspraken(int aantal) {
  // Every property follows from the index by a remainder, so the list is the same on each run and
  // a failing key leads back to its case. Number 3: key BREntryID_4, no location, 7 January 2027
  // from 09:30 to 10:30, weekly; its occurrence of 14 January is deleted and that of 21 January
  // moved to 11:30 until 12:00.
  QList<rKalenderItem> uit;
  const QDateTime basis = Lokaal(2027, 1, 4, 8, 0);
  // Comma, semicolon, backslash and line break are the characters iCalendar escapes in text. The
  // 200 times é take 400 octets in UTF-8, so they must be folded, and an odd cut would fall inside
  // a character, as it could in the four octets of the emoji.
  const QStringList teksten = {QStringLiteral("Overleg, kort; met \\ backslash"), QStringLiteral("Twee\nregels"),
                               QString::fromUtf8("Bäckerei Groß \xF0\x9F\x98\x80 emoji"), QString(200, QChar(0x00E9)),
                               QStringLiteral("Gewoon")};
  for (int i = 0; i < aantal; ++i) {
    rKalenderItem item;
    rKalenderAfspraak& a = item.afspraak;
    a.uid = QStringLiteral("BREntryID_%1").arg(i + 1);
    // The index behind the text makes each summary different, so a value that ends up at the wrong
    // appointment is noticed.
    a.samenvatting = teksten[i % teksten.size()] + QStringLiteral(" %1").arg(i);
    a.locatie = i % 3 == 0 ? QString() : teksten[(i + 1) % teksten.size()];
    a.omschrijving = i % 4 == 0 ? QString() : teksten[(i + 2) % teksten.size()];
    // Across the summer-time switch, so both offsets of the zone are written.
    a.start = basis.addDays(i % 400).addSecs((i % 10) * 1800);
    a.einde = a.start.addSecs(3600);
    // The end of an all-day appointment is the first day after it: start plus two days covers two
    // days. Some of these recur as well, number 153 being the first.
    a.heleDag = i % 17 == 0;
    if (a.heleDag) {
      a.start.setTime(QTime(0, 0));
      a.einde = a.start.addDays(2);
    }
    a.herinnering = i % 5 == 0;
    // Filled in for appointments without a reminder too; Gelijk therefore compares the minutes
    // only where the reminder is on.
    a.herinneringMinuten = 10 + i % 50;
    // Zero stands for no customer, and the export must then leave the property out. The recurring
    // appointments have odd numbers, so none of them has a customer.
    a.contactnummer = i % 2 == 0 ? 1000 + i : 0;
    // One in ten, which makes 1000 series in a list of 10,000; they take turns between a weekly
    // rule and one of every second day.
    if (i % 10 == 3) {
      a.regel = i % 20 == 3 ? QStringLiteral("FREQ=WEEKLY;COUNT=8") : QStringLiteral("FREQ=DAILY;COUNT=6;INTERVAL=2");
      rKalenderUitzondering weg;
      weg.verwijderd = true;
      // The index counts from 0, so 1 is the second occurrence. A deleted occurrence needs no
      // appointment of its own, just the start it would have had.
      weg.origineel = SchedulerRecurrence::VoorkomenStart(a.regel, a.start, 1);
      item.uitzonderingen.append(weg);
      rKalenderUitzondering anders;
      anders.origineel = SchedulerRecurrence::VoorkomenStart(a.regel, a.start, 2);
      // The changed occurrence keeps the key of its series, by which a reader joins the two. Its
      // rule is cleared, because it is one appointment and must not recur itself.
      anders.afspraak = a;
      anders.afspraak.regel.clear();
      anders.afspraak.samenvatting = QStringLiteral("Verzet ") + a.samenvatting;
      // The new start differs from the original one, so a writer or reader that mixes up the two
      // is caught. All-day ones move by a day, since a shift of hours would not show in a date.
      anders.afspraak.start = a.heleDag ? anders.origineel.addDays(1) : anders.origineel.addSecs(7200);
      anders.afspraak.einde = a.heleDag ? anders.afspraak.start.addDays(1) : anders.afspraak.start.addSecs(1800);
      item.uitzonderingen.append(anders);
    }
    uit.append(item);
  }
  return uit;
}

// One writer makes the whole file: the opening, then the items in list order, then the closing.
// The tests rely on that order when they walk through the events.
QByteArray Exporteren(const QList<rKalenderItem>& items) {
  TICalendarSchrijver w;
  QByteArray uit = w.Begin();
  for (const rKalenderItem& i : items)
    uit += w.Item(i);
  return uit + w.Einde();
}

// A value of the reader as text; "-" when the event lacks it.
QString W(const QJsonValue& v) {
  return v.isNull() || v.isUndefined() ? QStringLiteral("-") : v.isDouble() ? QString::number(v.toInt()) : v.toString();
}
// Brings an expected text into the form W gives. An empty location must be absent from the file:
// written as an empty property it would come back as "" and differ from "-".
QString Of(const QString& s) {
  return s.isEmpty() ? QStringLiteral("-") : s;
}

// The time on the clock without an offset. Comparing this text shows the hour a user would see,
// whatever way the QDateTime stores its zone.
QString Iso(const QDateTime& d) {
  return d.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
}

// A moment of the reader: a date or a time; and what ours should give.
QString M(const QJsonValue& v) {
  // The script gives an object with "d" for a date or "t" for a date with a time. A value with
  // neither becomes an empty text, which equals no expected moment.
  const QJsonObject o = v.toObject();
  return o.contains(QStringLiteral("d")) ? o[QStringLiteral("d")].toString() : o[QStringLiteral("t")].toString();
}
QString M(const QDateTime& d, bool heleDag) {
  return heleDag ? d.date().toString(Qt::ISODate) : Iso(d);
}

TEST_F(ICalendar, ExportOfTenThousandAppointmentsReadsInAnIndependentReader) {
  const QList<rKalenderItem> items = VeelAfspraken(10000);
  const QByteArray tekst = Exporteren(items);
  // CR LF everywhere, folded at 75 octets, never inside a character.
  for (const QByteArray& regel : tekst.split('\n')) {
    // Splitting after the last line end leaves one empty piece, which is no line.
    if (regel.isEmpty())
      continue;
    ASSERT_TRUE(regel.endsWith('\r')) << regel.toStdString();
    // The limit of 75 counts octets without the line end, so the CR is taken off; the LF went with
    // the split.
    ASSERT_LE(regel.size() - 1, 75) << regel.toStdString();
    // A new decoder for each line, so that half a character cannot be completed by the next one.
    // Cut within é, the first half would be followed by CR and the second would come after the
    // fold's space, both invalid UTF-8.
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString deel = utf8(regel);
    ASSERT_FALSE(utf8.hasError()) << "fold inside a character: " << regel.toStdString();
  }
  const QString pad = Pad("agenda.ics");
  ASSERT_TRUE(Schrijven(pad, tekst));
  const QJsonObject gelezen = PythonLezen(pad);
  EXPECT_EQ(gelezen[QStringLiteral("zones")].toArray(), QJsonArray{QStringLiteral("Europe/Amsterdam")});
  const QJsonArray events = gelezen[QStringLiteral("events")].toArray();
  // One event per appointment and one per changed occurrence.
  ASSERT_EQ(events.size(), 10000 + 1000);
  // n walks the events and i the appointments. A single appointment takes one event; a series
  // takes two, its own and that of the changed occurrence, and i moves on after the second. So
  // event 3 is appointment 3, event 4 its changed occurrence and event 5 appointment 4.
  int i = 0;
  for (qsizetype n = 0; n < events.size(); ++n) {
    const QJsonObject e = events[n].toObject();
    const rKalenderItem& item = items[i];
    const rKalenderAfspraak& a = item.afspraak;
    const bool verzet = !e[QStringLiteral("rid")].isNull();
    SCOPED_TRACE(e[QStringLiteral("uid")].toString().toStdString());
    ASSERT_EQ(e[QStringLiteral("uid")].toString(), a.uid);
    if (verzet) {
      // VeelAfspraken puts the deleted occurrence at 0 and the changed one at 1. The event must
      // name the original start as its recurrence id, not the new one.
      const rKalenderUitzondering& u = item.uitzonderingen[1];
      EXPECT_EQ(M(e[QStringLiteral("rid")]), M(u.origineel, a.heleDag));
      EXPECT_EQ(M(e[QStringLiteral("start")]), M(u.afspraak.start, a.heleDag));
      EXPECT_EQ(M(e[QStringLiteral("end")]), M(u.afspraak.einde, a.heleDag));
      EXPECT_EQ(e[QStringLiteral("summary")].toString(), u.afspraak.samenvatting);
      ++i;
      continue;
    }
    EXPECT_EQ(e[QStringLiteral("summary")].toString(), a.samenvatting);
    EXPECT_EQ(W(e[QStringLiteral("location")]), Of(a.locatie));
    EXPECT_EQ(W(e[QStringLiteral("description")]), Of(a.omschrijving));
    if (a.heleDag) {
      // Asks for the "d" member itself: an all-day appointment written as midnight with a time
      // would have "t" and fail here.
      EXPECT_EQ(e[QStringLiteral("start")][QStringLiteral("d")].toString(), a.start.date().toString(Qt::ISODate));
      EXPECT_EQ(e[QStringLiteral("end")][QStringLiteral("d")].toString(), a.einde.date().toString(Qt::ISODate));
    } else {
      EXPECT_EQ(e[QStringLiteral("start")][QStringLiteral("t")].toString(), Iso(a.start));
      EXPECT_EQ(e[QStringLiteral("start")][QStringLiteral("tz")].toString(), QStringLiteral("Europe/Amsterdam"));
      EXPECT_EQ(e[QStringLiteral("end")][QStringLiteral("t")].toString(), Iso(a.einde));
    }
    EXPECT_EQ(W(e[QStringLiteral("contact")]),
              a.contactnummer ? QString::number(a.contactnummer) : QStringLiteral("-"));
    // The alarm is relative to the start and so negative: number 5, with 15 minutes, gives "-15".
    EXPECT_EQ(W(e[QStringLiteral("alarm")]),
              a.herinnering ? QString::number(-a.herinneringMinuten) : QStringLiteral("-"));
    if (!a.regel.isEmpty()) {
      // The deleted occurrence is expected with a time even in an all-day series: number 153
      // starts on 6 June 2027 and gives 2027-06-08T00:00:00.
      EXPECT_EQ(e[QStringLiteral("exdate")].toArray(), QJsonArray{Iso(item.uitzonderingen[0].origineel)});
      // The reader's expansion of the rule gives the dates ours gives.
      QJsonArray verwacht;
      // Five fit in both rules, which count 8 and 6. The deleted and the moved occurrence stay in
      // the list, because it compares the bare rule: for number 3 the 7th, 14th, 21st and 28th of
      // January and 4 February.
      for (int k = 0; k < 5; ++k)
        verwacht.append(Iso(SchedulerRecurrence::VoorkomenStart(a.regel, a.start, k)));
      EXPECT_EQ(e[QStringLiteral("occurrences")].toArray(), verwacht);
    } else {
      EXPECT_TRUE(e[QStringLiteral("exdate")].toArray().isEmpty());
      ++i;
    }
  }
  // Proves that the walk ended at the last appointment and that no changed occurrence was missing
  // on the way.
  EXPECT_EQ(i, items.size());
}

// Uses EXPECT throughout, so one run shows every field that differs; the trace set by the caller
// tells which appointment it was.
void Gelijk(const rKalenderAfspraak& a, const rKalenderAfspraak& b) {
  EXPECT_EQ(a.uid, b.uid);
  EXPECT_EQ(a.samenvatting, b.samenvatting);
  EXPECT_EQ(a.locatie, b.locatie);
  EXPECT_EQ(a.omschrijving, b.omschrijving);
  EXPECT_EQ(Iso(a.start), Iso(b.start));
  EXPECT_EQ(Iso(a.einde), Iso(b.einde));
  EXPECT_EQ(a.heleDag, b.heleDag);
  EXPECT_EQ(a.regel, b.regel);
  EXPECT_EQ(a.herinnering, b.herinnering);
  if (a.herinnering)
    EXPECT_EQ(a.herinneringMinuten, b.herinneringMinuten);
  EXPECT_EQ(a.contactnummer, b.contactnummer);
}

TEST_F(ICalendar, OurExportReadsBackAsTheSameAppointments) {
  const QList<rKalenderItem> items = VeelAfspraken(2000);
  const rKalenderLezing l = ICalendarLezen(Exporteren(items));
  ASSERT_TRUE(l.gelezen) << l.fout.toStdString();
  EXPECT_EQ(l.overgeslagen, 0);
  // The file has 2200 events for these 2000 appointments. The 200 changed occurrences must come
  // back inside their series, not as items of their own.
  ASSERT_EQ(l.items.size(), items.size());
  for (qsizetype i = 0; i < items.size(); ++i) {
    SCOPED_TRACE(items[i].afspraak.uid.toStdString());
    Gelijk(l.items[i].afspraak, items[i].afspraak);
    ASSERT_EQ(l.items[i].uitzonderingen.size(), items[i].uitzonderingen.size());
    for (qsizetype k = 0; k < items[i].uitzonderingen.size(); ++k) {
      const auto& u = l.items[i].uitzonderingen[k];
      EXPECT_EQ(u.verwijderd, items[i].uitzonderingen[k].verwijderd);
      EXPECT_EQ(Iso(u.origineel), Iso(items[i].uitzonderingen[k].origineel));
      // A deleted occurrence has no appointment to compare, just its original start.
      if (!u.verwijderd)
        Gelijk(u.afspraak, items[i].uitzonderingen[k].afspraak);
    }
  }
}

TEST_F(ICalendar, FilesOfAnotherWriterAreReadIntoLocalTime) {
  const QString pad = Pad("ander.ics");
  QProcess p;
  p.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral(BREVANTO_TEST_DATA_DIR "/ical_schrijven.py"), pad});
  ASSERT_TRUE(p.waitForFinished(60000));
  ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
  const rKalenderLezing l = ICalendarLezen(Inhoud(pad));
  ASSERT_TRUE(l.gelezen) << l.fout.toStdString();
  // By key, so the checks do not lean on the order in the file. Two items of one key would fall
  // together and make the count of 6 fail.
  QMap<QString, rKalenderItem> perUid;
  for (const rKalenderItem& i : l.items)
    perUid.insert(i.afspraak.uid, i);
  ASSERT_EQ(perUid.size(), 6);
  EXPECT_EQ(Iso(perUid[QStringLiteral("zwevend")].afspraak.start), QStringLiteral("2027-03-01T09:30:00"));
  // Winter time here, so 20:00 is 19:00 UTC; the start and the end must both be converted.
  EXPECT_EQ(Iso(perUid[QStringLiteral("newyork")].afspraak.start), QStringLiteral("2027-03-02T20:00:00"));
  EXPECT_EQ(Iso(perUid[QStringLiteral("newyork")].afspraak.einde), QStringLiteral("2027-03-02T21:00:00"));
  // Summer time here, so 10:00 is 08:00 UTC. An offset fixed at the winter value would give 09:00.
  EXPECT_EQ(Iso(perUid[QStringLiteral("utc")].afspraak.start), QStringLiteral("2027-07-01T10:00:00"));
  const rKalenderAfspraak& dag = perUid[QStringLiteral("heledag")].afspraak;
  EXPECT_TRUE(dag.heleDag);
  EXPECT_EQ(dag.start.date(), QDate(2027, 4, 27));
  // The end day is not part of the appointment: 27 to 28 April is one day.
  EXPECT_EQ(dag.einde.date(), QDate(2027, 4, 28));
  const rKalenderItem& reeks = perUid[QStringLiteral("reeks")];
  EXPECT_EQ(reeks.afspraak.regel, QStringLiteral("FREQ=WEEKLY;COUNT=6"));
  ASSERT_EQ(reeks.uitzonderingen.size(), 2);
  EXPECT_TRUE(reeks.uitzonderingen[0].verwijderd);
  EXPECT_EQ(Iso(reeks.uitzonderingen[0].origineel), QStringLiteral("2027-01-11T10:00:00"));
  EXPECT_FALSE(reeks.uitzonderingen[1].verwijderd);
  // The changed occurrence belongs to Monday 18 January and now lies on Tuesday the 19th; both
  // moments must be kept apart.
  EXPECT_EQ(Iso(reeks.uitzonderingen[1].origineel), QStringLiteral("2027-01-18T10:00:00"));
  EXPECT_EQ(Iso(reeks.uitzonderingen[1].afspraak.start), QStringLiteral("2027-01-19T15:00:00"));
  EXPECT_EQ(reeks.uitzonderingen[1].afspraak.samenvatting, QStringLiteral("Weekly moved"));
  // Asked before the next line, since operator[] of a map adds an empty entry for a missing key.
  // The reader keeps all 120 characters; shortening is left to AgendaSleutel.
  EXPECT_TRUE(perUid.contains(QString(120, QLatin1Char('u'))));
  EXPECT_EQ(perUid[QString(120, QLatin1Char('u'))].afspraak.samenvatting, QStringLiteral("Long key"));
}

// Callers write LF in their lines and every LF is replaced here, so one text can be tested with
// either line end. Text that already has CR LF would get a second CR.
QByteArray Kalender(const QByteArray& binnen, const char* eol = "\r\n") {
  QByteArray t = "BEGIN:VCALENDAR\nVERSION:2.0\nPRODID:-//t//t//EN\n" + binnen + "END:VCALENDAR\n";
  return t.replace("\n", eol);
}

TEST_F(ICalendar, BadFilesAreRefusedOrReadSoundly) {
  // Files that are no calendar: nothing read.
  QByteArray pdf = "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n1 0 obj\n<< /Type /Catalog >>\nendobj\n";
  // Added separately, because a QByteArray made from a plain literal stops at the first zero byte.
  pdf.append('\0');
  // Half of this file is 73 of its 146 bytes, which ends two letters into DTSTART: the event and
  // the calendar are both left open.
  const QByteArray goed = Kalender("BEGIN:VEVENT\nUID:a\nDTSTART:20270101T100000\nDTEND:20270101T110000\nEND:VEVENT\n");
  for (const QByteArray& slecht : {pdf, QByteArray(), QByteArray("\r\n"), goed.left(goed.size() / 2),
                                   QByteArray("BEGIN:VCALENDAR\r\nEND:VCARD\r\n")}) {
    const rKalenderLezing l = ICalendarLezen(slecht);
    EXPECT_FALSE(l.gelezen) << slecht.left(40).toStdString();
    EXPECT_TRUE(l.items.isEmpty());
    // A refusal must come with a text to show the user, for an empty file as well.
    EXPECT_FALSE(l.fout.isEmpty());
  }

  // One file with a different trouble in each event, and with bare LF as line end. The reader must
  // not give up the whole file for one bad event.
  const rKalenderLezing l = ICalendarLezen(
      Kalender("BEGIN:VEVENT\nUID:zonderstart\nSUMMARY:x\nEND:VEVENT\n"
               "BEGIN:VEVENT\nUID:achteruit\nDTSTART:20270101T100000\nDTEND:20270101T080000\nEND:VEVENT\n"
               "BEGIN:VEVENT\nUID:onbekend\nDTSTART;TZID=Mars/Olympus:20270101T100000\n"
               "DTEND;TZID=Mars/Olympus:20270101T110000\nEND:VEVENT\n"
               "BEGIN:VEVENT\nUID:setpos\nDTSTART:20270101T100000\nDTEND:20270101T110000\n"
               "RRULE:FREQ=MONTHLY;BYDAY=MO,TU,WE,TH,FR;BYSETPOS=-1;COUNT=3\nEND:VEVENT\n"
               "BEGIN:VEVENT\nUID:dubbel\nSUMMARY:eerste\nDTSTART:20270102T100000\nEND:VEVENT\n"
               "BEGIN:VEVENT\nUID:dubbel\nSUMMARY:tweede\nDTSTART:20270103T100000\nEND:VEVENT\n"
               "BEGIN:VTODO\nUID:todo\nSUMMARY:taak\nEND:VTODO\n"
               "BEGIN:VEVENT\nUID:lang\nDTSTART:20270104T100000\nSUMMARY:" +
                   QByteArray(1000, 'y') + "\nEND:VEVENT\n",
               "\n"));
  ASSERT_TRUE(l.gelezen) << l.fout.toStdString();
  // The event without a start and the task are skipped.
  EXPECT_EQ(l.overgeslagen, 2);
  QMap<QString, rKalenderAfspraak> a;
  for (const rKalenderItem& i : l.items)
    a.insert(i.afspraak.uid, i.afspraak);
  // The keys of a QMap come out sorted, hence the alphabetical list and not the order of the file.
  EXPECT_EQ(a.keys(), (QStringList{QStringLiteral("achteruit"), QStringLiteral("dubbel"), QStringLiteral("lang"),
                                   QStringLiteral("onbekend"), QStringLiteral("setpos")}));
  // An end at 08:00 before a start at 10:00 is raised to the start, which leaves an appointment
  // without length instead of a negative one.
  EXPECT_EQ(a[QStringLiteral("achteruit")].einde, a[QStringLiteral("achteruit")].start);
  // A zone nobody knows cannot be converted; the time on the clock is kept as local time.
  EXPECT_EQ(Iso(a[QStringLiteral("onbekend")].start), QStringLiteral("2027-01-01T10:00:00"));
  // The rule comes back with its parts in the reader's own order: COUNT stood last in the file and
  // now follows FREQ.
  EXPECT_EQ(a[QStringLiteral("setpos")].regel, QStringLiteral("FREQ=MONTHLY;COUNT=3;BYDAY=MO,TU,WE,TH,FR;BYSETPOS=-1"));
  // The last of the two events of one key holds.
  EXPECT_EQ(a[QStringLiteral("dubbel")].samenvatting, QStringLiteral("tweede"));
  // A line of 1008 octets without a fold is accepted and not cut.
  EXPECT_EQ(a[QStringLiteral("lang")].samenvatting, QString(1000, QLatin1Char('y')));
}

// A suite of its own for the step between calendar items and the rows of the agenda. It needs the
// same fixture, because those rows hold local times too.
class ICalendarAgenda : public ICalendar {};

TEST_F(ICalendarAgenda, RowsBecomeAFileAndTheFileTheSameRows) {
  // A weekly pattern of employee 3 with its second occurrence deleted and
  // its fourth moved, a customer and a reminder; beside it a single
  // all-day appointment without a customer.
  TSchedulerEvent patroon;
  patroon.id = 41;
  patroon.type = setPattern;
  patroon.caption = QStringLiteral("Inkoopoverleg, week; \\ x");
  patroon.location = QStringLiteral("Kantoor");
  patroon.message = QStringLiteral("Regel een\nregel twee");
  patroon.start = Lokaal(2027, 3, 22, 9, 0);
  patroon.finish = Lokaal(2027, 3, 22, 10, 30);
  // Six Mondays at 09:00: 22 and 29 March, then 5, 12, 19 and 26 April. Summer time starts on 28
  // March, so the clock time must stay while the offset changes.
  patroon.recurrenceInfo = "FREQ=WEEKLY;COUNT=6";
  patroon.options = kSchedulerOptieHerinnering;
  patroon.reminderMinutes = 30;
  patroon.resourceId = 3;
  patroon.custom.insert(QStringLiteral("Contactnummer"), 812);
  patroon.custom.insert(QStringLiteral("EntryID"), QStringLiteral("BREntryID_41"));
  // A deleted occurrence has no start of its own here. Its date must follow from the rule of the
  // parent and the index, which counts from 0.
  TSchedulerEvent weg;
  weg.type = setDeletedOccurrence;
  weg.parentId = 41;
  weg.recurrenceIndex = 1;
  // Copied from the pattern, so customer, reminder and employee are the same; the type, the parent
  // and the index make it an exception.
  TSchedulerEvent verzet = patroon;
  verzet.id = 43;
  verzet.type = setChangedOccurrence;
  verzet.parentId = 41;
  verzet.recurrenceIndex = 3;
  verzet.caption = QStringLiteral("Verzet");
  verzet.start = Lokaal(2027, 4, 13, 14, 0);  // after the summer-time switch
  verzet.finish = Lokaal(2027, 4, 13, 15, 0);
  TSchedulerEvent dag;
  dag.id = 50;
  dag.caption = QStringLiteral("Inventaris");
  dag.start = Lokaal(2027, 5, 3, 0, 0);
  dag.finish = Lokaal(2027, 5, 4, 0, 0);
  dag.options = kSchedulerOptieHeleDag;
  dag.resourceId = 3;

  const rKalenderItem item = AgendaNaarKalender(patroon, {weg, verzet});
  ASSERT_EQ(item.uitzonderingen.size(), 2);
  EXPECT_EQ(Iso(item.uitzonderingen[0].origineel), QStringLiteral("2027-03-29T09:00:00"));
  // Index 3 is the fourth Monday. The original start is expected here, not the 13 April to which
  // the row was moved.
  EXPECT_EQ(Iso(item.uitzonderingen[1].origineel), QStringLiteral("2027-04-12T09:00:00"));
  const rKalenderItem dagItem = AgendaNaarKalender(dag, {});
  // A row not yet given a key is written with the one its post gives it.
  EXPECT_EQ(dagItem.afspraak.uid, QStringLiteral("BREntryID_50"));

  TICalendarSchrijver w;
  const rKalenderLezing l = ICalendarLezen(w.Begin() + w.Item(item) + w.Item(dagItem) + w.Einde());
  ASSERT_TRUE(l.gelezen);
  ASSERT_EQ(l.items.size(), 2);
  // Imported by employee 7: every row is stamped with that employee.
  const rAgendaRijen rijen = KalenderNaarAgenda(l.items[0], 7);
  EXPECT_EQ(rijen.hoofd.type, setPattern);
  EXPECT_EQ(rijen.hoofd.recurrenceInfo, QByteArray("FREQ=WEEKLY;COUNT=6"));
  EXPECT_EQ(rijen.hoofd.caption.toStdString(), patroon.caption.toStdString());
  EXPECT_EQ(rijen.hoofd.location, patroon.location);
  EXPECT_EQ(rijen.hoofd.message, patroon.message);
  EXPECT_EQ(Iso(rijen.hoofd.start), Iso(patroon.start));
  EXPECT_EQ(Iso(rijen.hoofd.finish), Iso(patroon.finish));
  EXPECT_TRUE(rijen.hoofd.ReminderOn());
  EXPECT_EQ(rijen.hoofd.reminderMinutes, 30);
  EXPECT_EQ(rijen.hoofd.resourceId, 7);
  EXPECT_EQ(rijen.hoofd.Contactnummer(), 812);
  // The key went into the file as the UID and returns as EntryID.
  EXPECT_EQ(rijen.hoofd.custom.value(QStringLiteral("EntryID")).toString(), QStringLiteral("BREntryID_41"));
  ASSERT_EQ(rijen.uitzonderingen.size(), 2);
  EXPECT_EQ(rijen.uitzonderingen[0].type, setDeletedOccurrence);
  // The file knows no index, just the original start; it has to be found again by the rule: 29
  // March is 1 and 12 April is 3.
  EXPECT_EQ(rijen.uitzonderingen[0].recurrenceIndex, 1);
  EXPECT_EQ(rijen.uitzonderingen[1].type, setChangedOccurrence);
  EXPECT_EQ(rijen.uitzonderingen[1].recurrenceIndex, 3);
  EXPECT_EQ(rijen.uitzonderingen[1].caption, QStringLiteral("Verzet"));
  EXPECT_EQ(Iso(rijen.uitzonderingen[1].start), QStringLiteral("2027-04-13T14:00:00"));
  for (const TSchedulerEvent& e : rijen.uitzonderingen)
    EXPECT_EQ(e.resourceId, 7);
  const rAgendaRijen dagRijen = KalenderNaarAgenda(l.items[1], 7);
  EXPECT_EQ(dagRijen.hoofd.type, setSingle);
  EXPECT_TRUE(dagRijen.hoofd.AllDay());
  EXPECT_EQ(dagRijen.hoofd.start.date(), QDate(2027, 5, 3));
  EXPECT_EQ(dagRijen.hoofd.finish.date(), QDate(2027, 5, 4));
  // No customer: an empty number, not 0.
  EXPECT_TRUE(dagRijen.hoofd.custom.value(QStringLiteral("Contactnummer")).isNull());
  EXPECT_TRUE(dagRijen.uitzonderingen.isEmpty());
}

TEST_F(ICalendarAgenda, AKeyLongerThanTheColumnIsStoredAsItsHash) {
  // A key that fits is stored unchanged.
  EXPECT_EQ(AgendaSleutel(QString(50, QLatin1Char('k'))), QString(50, QLatin1Char('k')));
  const QString lang(120, QLatin1Char('u'));
  const QString sleutel = AgendaSleutel(lang);
  EXPECT_EQ(sleutel,
            QStringLiteral("h:") +
                QString::fromLatin1(QCryptographicHash::hash(lang.toUtf8(), QCryptographicHash::Sha1).toHex()));
  // The prefix of 2 and the 40 hexadecimal digits of SHA-1 make 42 characters, whatever the length
  // of the key.
  EXPECT_LE(sleutel.size(), kAgendaSleutelLengte);
  // The same key must give the same result each time, or a second import could not recognise the
  // row.
  EXPECT_EQ(AgendaSleutel(lang), sleutel);
  // Cutting the key off instead would make these two equal, as they differ in the last character
  // alone.
  EXPECT_NE(AgendaSleutel(lang + QLatin1Char('x')), sleutel);
  rKalenderItem item;
  item.afspraak.uid = lang;
  item.afspraak.start = Lokaal(2027, 1, 1, 9, 0);
  item.afspraak.einde = item.afspraak.start;
  EXPECT_EQ(KalenderNaarAgenda(item, 2).hoofd.custom.value(QStringLiteral("EntryID")).toString(), sleutel);
}

TEST_F(ICalendarAgenda, AnExceptionTheRuleDoesNotHaveIsDropped) {
  rKalenderItem item;
  item.afspraak.uid = QStringLiteral("r");
  item.afspraak.start = Lokaal(2027, 1, 4, 10, 0);
  item.afspraak.einde = Lokaal(2027, 1, 4, 11, 0);
  // Gives the Mondays 4, 11 and 18 January.
  item.afspraak.regel = QStringLiteral("FREQ=WEEKLY;COUNT=3");
  rKalenderUitzondering buiten;
  buiten.verwijderd = true;
  buiten.origineel = Lokaal(2027, 1, 5, 10, 0);  // a Tuesday: no occurrence
  rKalenderUitzondering na;
  na.verwijderd = true;
  // The weekday and the hour fit the rule, but COUNT=3 ended the series a week earlier.
  na.origineel = Lokaal(2027, 1, 25, 10, 0);  // after the third
  rKalenderUitzondering goed;
  goed.verwijderd = true;
  goed.origineel = Lokaal(2027, 1, 18, 10, 0);
  // The one that fits stands last, so its index 2 must come from the rule and not from its place
  // in the list.
  item.uitzonderingen = {buiten, na, goed};
  const rAgendaRijen rijen = KalenderNaarAgenda(item, 1);
  ASSERT_EQ(rijen.uitzonderingen.size(), 1);
  EXPECT_EQ(rijen.uitzonderingen[0].recurrenceIndex, 2);
}

}  // namespace
}  // namespace brevanto
