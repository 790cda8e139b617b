// bench-customers-window [--work DIR] [--engine sqlite|postgresql]
//
// The customers window (offscreen) on administrations of 1,000 and 100,000
// customers made by the benchmark data generator with its customer extras
// (addresses, contact persons, criteria, tasks, free fields, contact
// moments), on SQLite and, moved into the benchmark cluster of tools/testdb,
// on PostgreSQL. The record-change timer's wait is set to 0 so that the wait
// itself is not counted.
//   open  the window made anew and shown until the grid has drawn its first
//         rows and the first customer's record-change work has run (median
//         of 5)
//   move  First, Next, a page down, Last, Prior in the grid and a locate by
//         number, from the move until the record-change work has run, on
//         "Algemeen" (first contact) and on "Vrije velden" (free fields)
//         (median of 120 moves)
//   raw   the rows that work reads for the customers moved to (the customer,
//         its criteria, the first page of its tasks, its first contact and
//         its free fields) read by key through the engine's own prepared
//         statements (the SQLite C API, libpq), median per customer
// Prints per engine:
//   customers-window: open X ms, move Y ms at 100,000 customers; ratio to 1,000 customers R; ratio of a move to its raw
//   reads Q <engine>
#include "benchdata/U_BenchData.h"
#include "benchdata/U_BenchOpen.h"

#include "data/datamodule/MBTable.h"
#include "data/datamodule/U_DataMod_Ord.h"
#include "foundation/U_brcxGrid.h"
#include "platform/db/U_DataSetModel.h"
#include "platform/db/U_DbSQLite.h"
#include "platform/ui/U_GridTableView.h"
#include "relations/D_Klanten.h"
#include "relations/U_RelatieVensters.h"
#include "shell/services/U_CentralModule.h"

#include <libpq-fe.h>
#include <sqlite3.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QRandomGenerator>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

using namespace brevanto;
using bench::Mediaan;
using bench::Say;

namespace {

using TVenster = class brevanto::TKlantenDialoog;

void Pompen() {
  QApplication::processEvents(QEventLoop::AllEvents, 1);
}

// Until the window's record-change work has run once more than voor (at most 10 s).
void WachtOpWerk(const TVenster& venster, int voor) {
  QElapsedTimer klok;
  klok.start();
  while (venster.AantalRecordWerk() <= voor && klok.elapsed() < 10000)
    Pompen();
  if (venster.AantalRecordWerk() <= voor)
    throw std::runtime_error(
        QStringLiteral("the record-change work did not run (customer %1)").arg(venster.HuidigeKlant()).toStdString());
}

std::unique_ptr<TVenster> Openen(double& ms) {
  QElapsedTimer klok;
  klok.start();
  auto venster = std::make_unique<TVenster>(nullptr);
  KlantenDialoog = venster.get();
  venster->Timer_Klanten->setInterval(0);
  const int voor = venster->AantalRecordWerk();
  venster->resize(1024, 768);
  venster->show();
  venster->activateWindow();
  venster->Grid_KlantenDBTableView1->viewport()->repaint();
  WachtOpWerk(*venster, voor);
  ms = klok.nsecsElapsed() / 1e6;
  return venster;
}

// The reads of the record-change work, per customer.
const char* const kSqlSQLite[] = {
    "SELECT * FROM Klanten WHERE Nummer = ?1",
    "SELECT Omschrijving FROM Klantcriteria WHERE KlantNummer = ?1 ORDER BY Omschrijving",
    "SELECT * FROM Taken WHERE KlantNummer = ?1 ORDER BY KlantNummer, SignalerenVanaf LIMIT 100",
    "SELECT * FROM Contactpersonen WHERE Relatietype = 'K' AND Relatienummer = ?1 ORDER BY Relatietype, "
    "Relatienummer, Volgorde, Nummer LIMIT 1",
    "SELECT * FROM KlantenVrijevelden WHERE Klantnr = ?1 ORDER BY Klantnr, Volgorde, Vrijveldnr",
};
const char* const kSqlPostgres[] = {
    "SELECT * FROM klanten WHERE nummer = $1",
    "SELECT omschrijving FROM klantcriteria WHERE klantnummer = $1 ORDER BY omschrijving",
    "SELECT * FROM taken WHERE klantnummer = $1 ORDER BY klantnummer, signalerenvanaf LIMIT 100",
    "SELECT * FROM contactpersonen WHERE relatietype = 'K' AND relatienummer = $1 ORDER BY relatietype, "
    "relatienummer, volgorde, nummer LIMIT 1",
    "SELECT * FROM klantenvrijevelden WHERE klantnr = $1 ORDER BY klantnr, volgorde, vrijveldnr",
};

double RawSQLite(const QString& file, const std::vector<int>& klanten) {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(QFile::encodeName(file).constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
    throw std::runtime_error("cannot open the database file");
  sqlite3_create_collation_v2(db, "UNI_CI", SQLITE_UTF8, nullptr, &UniCiCollationCallback, nullptr);
  std::vector<sqlite3_stmt*> st;
  for (const char* sql : kSqlSQLite) {
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) != SQLITE_OK)
      throw std::runtime_error(sqlite3_errmsg(db));
    st.push_back(s);
  }
  std::vector<double> tijden;
  QElapsedTimer t;
  for (int klant : klanten) {
    t.start();
    for (sqlite3_stmt* s : st) {
      sqlite3_bind_int64(s, 1, klant);
      while (sqlite3_step(s) == SQLITE_ROW)
        for (int c = 0; c < sqlite3_column_count(s); ++c)
          sqlite3_column_text(s, c);
      sqlite3_reset(s);
    }
    tijden.push_back(t.nsecsElapsed() / 1e6);
  }
  for (sqlite3_stmt* s : st)
    sqlite3_finalize(s);
  sqlite3_close_v2(db);
  return Mediaan(tijden);
}

double RawPostgres(const TDbConnectionParams& p, const std::vector<int>& klanten) {
  PGconn* conn = bench::RawPostgresConnection(p);
  for (size_t i = 0; i < std::size(kSqlPostgres); ++i)
    PQclear(PQprepare(conn, ("p" + std::to_string(i)).c_str(), kSqlPostgres[i], 1, nullptr));
  std::vector<double> tijden;
  QElapsedTimer t;
  for (int klant : klanten) {
    const std::string waarde = std::to_string(klant);
    const char* waarden[] = {waarde.c_str()};
    t.start();
    for (size_t i = 0; i < std::size(kSqlPostgres); ++i) {
      PGresult* r = PQexecPrepared(conn, ("p" + std::to_string(i)).c_str(), 1, waarden, nullptr, nullptr, 0);
      if (PQresultStatus(r) != PGRES_TUPLES_OK) {
        const std::string fout = PQresultErrorMessage(r);
        PQclear(r);
        PQfinish(conn);
        throw std::runtime_error(fout);
      }
      for (int row = 0; row < PQntuples(r); ++row)
        for (int c = 0; c < PQnfields(r); ++c)
          PQgetvalue(r, row, c);
      PQclear(r);
    }
    tijden.push_back(t.nsecsElapsed() / 1e6);
  }
  PQfinish(conn);
  return Mediaan(tijden);
}

// The kinds of move, in the order measured.
const char* const kBewegingen[] = {"First", "Next", "page down", "Last", "Prior", "locate"};

struct rMeting {
  double open = 0, move = 0, raw = 0;
  std::vector<double> perSoort;  // the median of each kind of move
};

rMeting Meten(TCentralModule& central, bool postgres, int klanten) {
  bench::TOpenBenchAdmin open(central, postgres, QStringLiteral("customerswindow"), QString::number(klanten));
  TDataMod_Ord& dm = open.dm;
  rMeting m;

  // A stored grid layout, as a user's window has one.
  {
    double ms = 0;
    auto eerste = Openen(ms);
    eerste->Grid_KlantenDBTableView1->BestFitAll();
    eerste->close();
    KlantenDialoog = nullptr;
  }
  std::vector<double> tijden;
  std::unique_ptr<TVenster> venster;
  for (int i = 0; i < 6; ++i) {
    if (venster) {
      venster->close();
      KlantenDialoog = nullptr;
      venster.reset();
    }
    double ms = 0;
    venster = Openen(ms);
    if (i > 0)  // the first run warms the caches
      tijden.push_back(ms);
  }
  m.open = Mediaan(tijden);
  std::printf("  opened on customer %d\n", venster->HuidigeKlant());

  TcxGridDBTableView* view = venster->Grid_KlantenDBTableView1;
  view->setFocus();
  Pompen();
  tijden.clear();
  std::vector<int> bezocht;
  std::vector<std::vector<double>> perSoort(std::size(kBewegingen));
  QRandomGenerator toeval(klanten);
  QElapsedTimer klok;
  int soort = 0;
  const auto zet = [&](const std::function<void()>& beweging) {
    const int voor = venster->AantalRecordWerk();
    klok.start();
    beweging();
    view->viewport()->repaint();
    WachtOpWerk(*venster, voor);
    tijden.push_back(klok.nsecsElapsed() / 1e6);
    perSoort[soort++ % perSoort.size()].push_back(tijden.back());
    bezocht.push_back(venster->HuidigeKlant());
  };
  const auto toets = [&](int k) {
    QKeyEvent druk(QEvent::KeyPress, k, Qt::NoModifier);
    QApplication::sendEvent(view, &druk);
  };
  for (const char* pagina : {"Algemeen", "Vrije velden"}) {
    venster->PaginaKiezen(QString::fromLatin1(pagina));
    view->setFocus();
    Pompen();
    for (int ronde = 0; ronde < 10; ++ronde) {
      zet([&] { dm.Klanten_Table->First(); });
      zet([&] { dm.Klanten_Table->Next(); });
      zet([&] { toets(Qt::Key_PageDown); });
      zet([&] { dm.Klanten_Table->Last(); });
      zet([&] { dm.Klanten_Table->Prior(); });
      zet([&] { dm.Klant_Vinden(1 + static_cast<int>(toeval.bounded(klanten))); });
    }
  }
  m.move = Mediaan(tijden);
  for (const std::vector<double>& t : perSoort)
    m.perSoort.push_back(Mediaan(t));
  const TDbConnectionParams params = dm.EDBDatabase.Params();
  venster->close();
  KlantenDialoog = nullptr;
  venster.reset();
  for (int pass = 0; pass < 2; ++pass)
    m.raw = postgres ? RawPostgres(params, bezocht) : RawSQLite(params.file, bezocht);
  return m;
}

}  // namespace

int main(int argc, char** argv) {
  return bench::SizeBenchMain<rMeting>(
      argc, argv, "bench-customers-window", QStringLiteral("/tmp/brevanto-bench-customerswindow"),
      [](bench::rBenchDataOptions& options, int klanten) {
        options.articles = 100;
        options.customers = klanten;
        options.customerExtras = true;
      },
      Meten,
      [](const rMeting& k, const rMeting& g, bool postgres) {
        const double ratio = std::max(g.open / std::max(1e-6, k.open), g.move / std::max(1e-6, k.move));
        std::printf(
            "customers-window: open %.1f ms, move %.2f ms at 100,000 customers; ratio to 1,000 customers %.2f; ratio "
            "of a move to its raw reads %.1f %s\n",
            g.open, g.move, ratio, g.move / std::max(1e-6, g.raw), postgres ? "postgresql" : "sqlite");
        std::printf("  (1,000 customers: open %.1f ms, move %.2f ms; raw reads per move %.3f ms, at 100,000 %.3f ms)\n",
                    k.open, k.move, k.raw, g.raw);
        std::printf("  moves by kind at 1,000 / 100,000 customers:");
        for (size_t i = 0; i < std::size(kBewegingen); ++i)
          std::printf(" %s %.2f / %.2f ms;", kBewegingen[i], k.perSoort.at(i), g.perSoort.at(i));
        std::printf("\n");
      });
}
