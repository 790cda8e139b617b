/*
 * Moves one employee's appointments between the agenda table and a calendar file, with the storage
 * supplying column names and turning rows into events and back. The export pages through the main
 * rows (types 0 and 1) by rising id, joins the exceptions (types 2 and 3) to their patterns and
 * hands each appointment to the calendar writer. The import turns each parsed item into a main row
 * with its exceptions and looks for an existing row by EntryID. An exception thrown while rows are
 * read or saved ends up as text in fout.
 */
#include "relations/U_AgendaNaarICalendar.h"

#include "platform/calendar/U_AgendaKalender.h"
#include "platform/calendar/U_ICalendar.h"
#include "platform/db/U_DbConnection.h"
#include "platform/db/U_DbQuery.h"
#include "platform/db/U_DbTable.h"
#include "platform/ui/U_SchedulerStorage.h"

#include <QFile>
#include <QSaveFile>

namespace brevanto {

namespace {

// Rows read per window of the export.
constexpr int kVenster = 500;

// Without an events table the export still has a table name to query; the import stops before it
// needs one.
QString Tabel(TSchedulerStorage& storage) {
  return storage.EventsTable() ? storage.EventsTable()->TableName() : QStringLiteral("Agenda");
}

// A text cut to its column, as the row would refuse it otherwise.
QString Passend(TSchedulerStorage& storage, const char* wat, const QString& tekst) {
  // An unknown field or a size of 0 leaves the text whole; with a size of 50, a text of 60
  // characters keeps its first 50.
  const TField* f = storage.EventsTable() ? storage.EventsTable()->FindField(storage.Kolom(wat)) : nullptr;
  return f && f->Size() > 0 && tekst.size() > f->Size() ? tekst.left(f->Size()) : tekst;
}

void Passen(TSchedulerStorage& storage, TSchedulerEvent& e) {
  e.caption = Passend(storage, "Caption", e.caption);
  e.location = Passend(storage, "Location", e.location);
  e.message = Passend(storage, "Message", e.message);
}

}  // namespace

rAgendaExport AgendaNaarICalendar(TSchedulerStorage& storage, TDbConnection& db, int medewerker, const QString& pad) {
  rAgendaExport uit;
  QSaveFile bestand(pad);
  if (!bestand.open(QIODevice::WriteOnly)) {
    uit.fout = bestand.errorString();
    return uit;
  }
  const QString tabel = Tabel(storage);
  const QString id = storage.Kolom("ID"), type = storage.Kolom("Type"), parent = storage.Kolom("ParentID"),
                resource = storage.Kolom("ResourceID");
  TICalendarSchrijver schrijver;
  bool goed = bestand.write(schrijver.Begin()) >= 0;
  // Each window asks for ids above the last one read, which relies on the ordering by id. Starting
  // at -1 lets id 0 through. With 1200 rows the windows hold 500, 500 and 200, and a fourth, empty
  // one ends the loop.
  int laatste = -1;
  try {
    while (goed) {
      TDbQuery rijen;
      rijen.SetConnection(&db);
      rijen.SetSQL(QStringLiteral("SELECT * FROM %1 WHERE %2 = ? AND %3 IN (0, 1) AND %4 > ? ORDER BY %4 LIMIT %5")
                       .arg(tabel, resource, type, id)
                       .arg(kVenster));
      // Employee 12 is bound as the two digit bytes of "12", unlike the id below, which is bound
      // as an integer.
      rijen.Params(0).SetValue(TDbValue(QByteArray::number(medewerker)));
      rijen.Params(1).SetAsInteger(laatste);
      rijen.Open();
      QList<TSchedulerEvent> venster;
      for (rijen.First(); !rijen.Eof(); rijen.Next())
        venster.append(storage.RijNaarEvent(rijen));
      rijen.Close();
      if (venster.isEmpty())
        break;
      laatste = venster.last().id;
      // The exceptions of the window's patterns in one query.
      QStringList plekken;
      QList<TDbValue> patronen;
      for (const TSchedulerEvent& e : venster)
        if (e.IsPattern()) {
          plekken << QStringLiteral("?");
          patronen << TDbValue(e.id);
        }
      QMultiHash<int, TSchedulerEvent> uitzonderingen;
      // A window without patterns has no exceptions to fetch, and its IN list would be empty.
      if (!patronen.isEmpty()) {
        TDbQuery u;
        u.SetConnection(&db);
        u.SetSQL(QStringLiteral("SELECT * FROM %1 WHERE %2 IN (2, 3) AND %3 IN (%4)")
                     .arg(tabel, type, parent, plekken.join(QLatin1Char(','))));
        for (int i = 0; i < patronen.size(); ++i)
          u.Params(i).SetValue(patronen[i]);
        u.Open();
        for (u.First(); !u.Eof(); u.Next()) {
          const TSchedulerEvent e = storage.RijNaarEvent(u);
          // Filed under the pattern's id, so that the lookup below gives an ordinary appointment
          // an empty list.
          uitzonderingen.insert(e.parentId, e);
        }
      }
      for (const TSchedulerEvent& e : venster) {
        if (!bestand.write(schrijver.Item(AgendaNaarKalender(e, uitzonderingen.values(e.id))))) {
          goed = false;
          break;
        }
        ++uit.geschreven;
      }
    }
  } catch (const std::exception& e) {
    bestand.cancelWriting();
    uit.fout = QString::fromUtf8(e.what());
    return uit;
  }
  // The closing text has to be written before commit, the step that puts the new file in place of
  // the old one.
  goed = goed && bestand.write(schrijver.Einde()) >= 0;
  if (!goed || !bestand.commit()) {
    uit.fout = bestand.errorString();
    return uit;
  }
  uit.gelukt = true;
  return uit;
}

rAgendaImport ICalendarNaarAgenda(TSchedulerStorage& storage, TDbConnection& db, int medewerker, const QString& pad) {
  rAgendaImport uit;
  QFile bestand(pad);
  if (!bestand.open(QIODevice::ReadOnly)) {
    uit.fout = bestand.errorString();
    return uit;
  }
  const rKalenderLezing lezing = ICalendarLezen(bestand.readAll());
  if (!lezing.gelezen) {
    // Lets the caller tell a file that is no calendar from one that would not open, which sets
    // fout alone.
    uit.geenKalender = true;
    uit.fout = lezing.fout;
    return uit;
  }
  uit.overgeslagen = lezing.overgeslagen;
  TDbTable* tabel = storage.EventsTable();
  if (!tabel) {
    uit.fout = QStringLiteral("no agenda");
    return uit;
  }
  if (!tabel->Active())
    tabel->Open();
  // Looks among the main rows of all employees, since the key is the only value compared.
  const QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? AND %4 IN (0, 1)")
                          .arg(storage.Kolom("ID"), Tabel(storage), QStringLiteral("EntryID"), storage.Kolom("Type"));
  const QString wegSql = QStringLiteral("DELETE FROM %1 WHERE %2 = ? AND %3 IN (2, 3)")
                             .arg(Tabel(storage), storage.Kolom("ParentID"), storage.Kolom("Type"));
  try {
    // Declared inside the try, so it is already destroyed when the catch block reads the table
    // again.
    TDbTransaction transactie(db);
    for (const rKalenderItem& item : lezing.items) {
      rAgendaRijen rijen = KalenderNaarAgenda(item, medewerker);
      Passen(storage, rijen.hoofd);
      const QString sleutel = rijen.hoofd.custom.value(QStringLiteral("EntryID")).toString();
      const TDbValue bestaand = db.Execute(sql, {TDbValue(sleutel)}).Scalar();
      if (!bestaand.IsNull()) {
        rijen.hoofd.id = static_cast<int>(bestaand.ToInt64());
        // The file's exceptions replace the row's: its numbers follow the
        // file's rule.
        db.Execute(wegSql, {TDbValue(rijen.hoofd.id)});
        ++uit.bijgewerkt;
      } else {
        ++uit.ingevoegd;
      }
      // The main row is saved first because its exceptions need its id as their parent, and a new
      // appointment has its number only from here.
      const int id = storage.RijBewaren(rijen.hoofd);
      for (TSchedulerEvent& e : rijen.uitzonderingen) {
        e.parentId = id;
        Passen(storage, e);
        storage.RijBewaren(e);
      }
    }
    transactie.Commit();
  } catch (const std::exception& e) {
    // Clears the counts as well: a failure at the thirtieth item reports none inserted or updated,
    // not twenty-nine.
    uit = {};
    uit.fout = QString::fromUtf8(e.what());
    tabel->Refresh();
    storage.Lezen(storage.Van(), storage.Tot());
    return uit;
  }
  storage.Lezen(storage.Van(), storage.Tot());
  uit.gelukt = true;
  return uit;
}

}  // namespace brevanto
