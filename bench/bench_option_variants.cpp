// bench-option-variants [--work DIR]
//
// Generating the option variants of one article with lists 1, 2 and 3 of ten
// lines each (list 4 empty) on an administration of 10,000 articles made by
// the benchmark data generator, on SQLite and, moved into the benchmark
// cluster of tools/testdb, on PostgreSQL: timed from the answer "with
// variant articles" to the refreshed list (1,000 combinations, 1,000
// variant articles), then again (nothing new). The raw baseline reads back
// the rows that run wrote, deletes them and inserts them again through the
// engine's own loop (one prepared INSERT per table with the SQLite C API;
// libpq pipelined with one sync per 1,000 rows) in one transaction. Prints
//   option-variants: 1,000 combinations with variant articles X ms, again Y ms; ratio to the raw insert loop R <engine>
// once per engine.
#include "benchdata/U_BenchData.h"
#include "benchdata/U_BenchOpen.h"

#include "data/datamodule/MBTable.h"
#include "data/datamodule/U_DataMod_Ord.h"
#include "data/settings/U_Instellingen.h"
#include "foundation/U_Internationaliseer.h"
#include "platform/db/U_DbSQLite.h"
#include "platform/ui/U_Presenter.h"
#include "schema/U_DataVersion.h"
#include "shell/services/U_CentralModule.h"

#include <libpq-fe.h>
#include <sqlite3.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include <cstdio>
#include <stdexcept>
#include <vector>

using namespace brevanto;
using bench::Say;

namespace {

// Answers the generation's question "with variant articles"; every other
// question goes to the benchmark's own presenter.
class TGenereerPresenter : public TPresenter {
 public:
  explicit TGenereerPresenter(std::unique_ptr<TPresenter> anders) : anders_(std::move(anders)) {}
  rMessageDialogAnswer ShowMessageDialog(const rMessageDialogRequest& request) override {
    // The question is recognised by the code in its footer, not by its wording. A dialog without
    // that code must reach the wrapped presenter, or it would get an answer meant for another
    // question.
    if (request.footer.contains(QStringLiteral("31052")))
      return {101, -1, false};
    return anders_->ShowMessageDialog(request);
  }
  void PlaySound(tSystemSound sound) override { anders_->PlaySound(sound); }
  int ShowModalForm(QDialog& form) override { return anders_->ShowModalForm(form); }
  rFileDialogAnswer ShowFileDialog(const rFileDialogRequest& request) override {
    return anders_->ShowFileDialog(request);
  }

 private:
  std::unique_ptr<TPresenter> anders_;
};

// The column order here is the order in which Teruglezen selects: values are bound by position, so
// a column added or moved must change in both SQL texts of the table and in that SELECT.
const char* kArtikelsSql =
    "INSERT INTO artikels (nummer, omschrijving, prijs, btwtarief, artikelgroep, snelkopmoeder) VALUES "
    "(?, ?, ?, ?, ?, ?)";
const char* kCombinatiesSql =
    "INSERT INTO artikeloptievarianten2 (artikelnr, optie1, optie2, optie3, optie4, nummer, variantartikelnr, "
    "optietext) VALUES (?, ?, ?, ?, ?, ?, ?, ?)";
const char* kArtikelsPg =
    "INSERT INTO artikels (nummer, omschrijving, prijs, btwtarief, artikelgroep, snelkopmoeder) VALUES "
    "($1, $2, $3, $4, $5, $6)";
const char* kCombinatiesPg =
    "INSERT INTO artikeloptievarianten2 (artikelnr, optie1, optie2, optie3, optie4, nummer, variantartikelnr, "
    "optietext) VALUES ($1, $2, $3, $4, $5, $6, $7, $8)";

struct rRijen {
  std::vector<std::vector<QByteArray>> artikels, combinaties;
};

// Reads back what the generation wrote, so that the raw loops insert the same rows. The variant
// articles are found through the combinations, hence this has to run before Verwijderen removes
// both.
rRijen Teruglezen(TDbConnection& db, int artikel) {
  rRijen r;
  for (const TDbRow& rij :
       db.Execute(QStringLiteral("SELECT Nummer, Omschrijving, Prijs, BTWTarief, Artikelgroep, snelkopmoeder FROM "
                                 "Artikels WHERE Nummer IN (SELECT variantartikelnr FROM artikeloptievarianten2 "
                                 "WHERE artikelnr = ?)"),
                  {artikel})
           .rows) {
    std::vector<QByteArray> w;
    for (const TDbValue& v : rij)
      w.push_back(v.ToText().toUtf8());
    r.artikels.push_back(w);
  }
  for (const TDbRow& rij : db.Execute(QStringLiteral("SELECT artikelnr, optie1, optie2, optie3, optie4, nummer, "
                                                     "variantartikelnr, optietext FROM artikeloptievarianten2 WHERE "
                                                     "artikelnr = ?"),
                                      {artikel})
                               .rows) {
    std::vector<QByteArray> w;
    for (const TDbValue& v : rij)
      w.push_back(v.ToText().toUtf8());
    r.combinaties.push_back(w);
  }
  return r;
}

// The articles go first: their DELETE finds them through the combinations, and with those gone it
// would match nothing and leave the variant articles behind.
void Verwijderen(TDbConnection& db, int artikel) {
  db.Execute(QStringLiteral("DELETE FROM Artikels WHERE Nummer IN (SELECT variantartikelnr FROM "
                            "artikeloptievarianten2 WHERE artikelnr = ?)"),
             {artikel});
  db.Execute(QStringLiteral("DELETE FROM artikeloptievarianten2 WHERE artikelnr = ?"), {artikel});
}

// Times the inserts on a connection of its own to the same file. Opening and preparing happen
// before the clock starts; BEGIN, the rows of both tables and COMMIT are counted.
double RawSQLite(const QString& file, const rRijen& rijen) {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(QFile::encodeName(file).constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
    throw std::runtime_error("cannot open the database file");
  // Collations are registered per connection. SQLite refuses a statement that needs UNI_CI, such
  // as an insert that keeps an index in that order, until the connection knows it.
  sqlite3_create_collation_v2(db, "UNI_CI", SQLITE_UTF8, nullptr, &UniCiCollationCallback, nullptr);
  sqlite3_stmt* a = nullptr;
  sqlite3_stmt* c = nullptr;
  if (sqlite3_prepare_v2(db, kArtikelsSql, -1, &a, nullptr) != SQLITE_OK ||
      sqlite3_prepare_v2(db, kCombinatiesSql, -1, &c, nullptr) != SQLITE_OK)
    throw std::runtime_error(sqlite3_errmsg(db));
  QElapsedTimer t;
  t.start();
  sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
  const auto loop = [&](sqlite3_stmt* st, const std::vector<std::vector<QByteArray>>& rows) {
    for (const auto& row : rows) {
      // SQLite numbers parameters from 1, so value i goes to i + 1. SQLITE_STATIC makes it use the
      // buffers in place, which holds because the rows outlive the statement's run.
      for (size_t i = 0; i < row.size(); ++i)
        sqlite3_bind_text(st, static_cast<int>(i + 1), row[i].constData(), static_cast<int>(row[i].size()),
                          SQLITE_STATIC);
      if (sqlite3_step(st) != SQLITE_DONE)
        throw std::runtime_error(sqlite3_errmsg(db));
      // A statement that has run must be reset before it takes new values; each row then binds all
      // of its columns again, so nothing of the previous row is left.
      sqlite3_reset(st);
    }
  };
  loop(a, rijen.artikels);
  loop(c, rijen.combinaties);
  sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
  const double ms = t.nsecsElapsed() / 1e6;
  sqlite3_finalize(a);
  sqlite3_finalize(c);
  sqlite3_close_v2(db);
  return ms;
}

double RawPostgres(const TDbConnectionParams& p, const rRijen& rijen) {
  PGconn* conn = bench::RawPostgresConnection(p);
  PQclear(PQprepare(conn, "raw_art", kArtikelsPg, 6, nullptr));
  PQclear(PQprepare(conn, "raw_comb", kCombinatiesPg, 8, nullptr));
  QElapsedTimer t;
  t.start();
  // BEGIN and COMMIT stand outside the pipeline because PQexec is not allowed in pipeline mode.
  PQclear(PQexec(conn, "BEGIN"));
  PQenterPipelineMode(conn);
  // Closes a batch with a sync and reads the replies up to it. PQexitPipelineMode needs all
  // results read, and reading per batch keeps replies from piling up while rows are still being
  // sent.
  const auto drain = [&] {
    PQpipelineSync(conn);
    for (;;) {
      PGresult* r = PQgetResult(conn);
      // In a pipeline a null result only ends the replies of one statement, so reading goes on;
      // the end of the batch is the PGRES_PIPELINE_SYNC result.
      if (!r)
        continue;
      const ExecStatusType status = PQresultStatus(r);
      if (status == PGRES_FATAL_ERROR)
        throw std::runtime_error(PQresultErrorMessage(r));
      PQclear(r);
      if (status == PGRES_PIPELINE_SYNC)
        break;
    }
  };
  // Shared by both tables, so a batch may run over from the articles into the combinations. With
  // 1,000 rows in each, the count is back at 0 after either table.
  int sinds = 0;
  const auto loop = [&](const char* naam, const std::vector<std::vector<QByteArray>>& rows) {
    for (const auto& row : rows) {
      std::vector<const char*> waarden;
      // An empty value is sent as NULL: PostgreSQL does not accept an empty text for a numeric
      // column. The pointers need to last only until the send call returns, as libpq copies the
      // values into its own buffer.
      for (const QByteArray& w : row)
        waarden.push_back(w.isEmpty() ? nullptr : w.constData());
      PQsendQueryPrepared(conn, naam, static_cast<int>(waarden.size()), waarden.data(), nullptr, nullptr, 0);
      if (++sinds == 1000) {
        drain();
        sinds = 0;
      }
    }
  };
  loop("raw_art", rijen.artikels);
  loop("raw_comb", rijen.combinaties);
  drain();
  PQexitPipelineMode(conn);
  PQclear(PQexec(conn, "COMMIT"));
  const double ms = t.nsecsElapsed() / 1e6;
  PQfinish(conn);
  return ms;
}

}  // namespace

int main(int argc, char** argv) {
  const QString work = bench::PrepareBenchPlaces(argc, argv, QStringLiteral("/tmp/brevanto-bench-option-variants"));
  QApplication app(argc, argv);
  QFile::remove(work + QStringLiteral("/program/bredbsrvr-base.ini"));
  QFile::copy(QCoreApplication::applicationDirPath() + QStringLiteral("/bredbsrvr-base.ini"),
              work + QStringLiteral("/program/bredbsrvr-base.ini"));
  bench::InstallBenchPresenter();
  auto vorige = InstallPresenter(nullptr);
  InstallPresenter(std::make_unique<TGenereerPresenter>(std::move(vorige)));
  // The program's message texts, so that the generation's question is asked as itself.
  QDir().mkpath(work + QStringLiteral("/program/trans"));
  for (const QString& naam :
       QDir(QCoreApplication::applicationDirPath() + QStringLiteral("/trans")).entryList(QDir::Files)) {
    QFile::remove(work + QStringLiteral("/program/trans/") + naam);
    QFile::copy(QCoreApplication::applicationDirPath() + QStringLiteral("/trans/") + naam,
                work + QStringLiteral("/program/trans/") + naam);
  }
  LokaleInstellingOpslaan(QStringLiteral("LanguageCode"), QStringLiteral("N"));
  if (!InternationaliseerderAanmaken()->LaadFout().isEmpty()) {
    std::fprintf(stderr, "bench-option-variants: %s\n", qPrintable(InternationaliseerForm->LaadFout()));
    return 1;
  }

  const QString folder = work + QStringLiteral("/admin-10000");
  // Versions.ini decides about reuse: a folder that has it is measured as it stands, one without
  // it is wiped and generated anew.
  if (!QFile::exists(folder + QStringLiteral("/Versions.ini"))) {
    std::printf("making %s\n", qPrintable(folder));
    QDir(folder).removeRecursively();
    bench::rBenchDataOptions options;
    options.folder = folder;
    options.articles = 10000;
    options.customers = 100;
    bench::MakeBenchAdministration(options, Say);
    WriteDataVersion(VersionsIniFile(folder), cCurrentDataVersion);
  }
  TCentralModule central;
  central.SetAdminFolder(folder);
  try {
    for (const bool postgres : {false, true}) {
      bench::TOpenBenchAdmin open(central, postgres, QStringLiteral("optionvariants"), QStringLiteral("10000"));
      TDataMod_Ord& dm = open.dm;
      TDbConnection& db = dm.EDBDatabase.Connection();
      const int artikel = static_cast<int>(
          db.Execute(QStringLiteral("INSERT INTO Artikels (Omschrijving, Prijs, BTWTarief) VALUES ('Bench shirt', "
                                    "20, 'Hoog') RETURNING Nummer"))
              .Scalar()
              .ToInt64());
      for (int lijst = 1; lijst <= 3; ++lijst)
        for (int i = 1; i <= 10; ++i)
          db.Execute(QStringLiteral("INSERT INTO Artikeloptieregels%1 (Artikelnr, Volgorde, Optie) VALUES (?, ?, ?)")
                         .arg(lijst),
                     {artikel, i, QStringLiteral("L%1-%2").arg(lijst).arg(i)});
      // The article was inserted with SQL, past the table object, so the table is refreshed before
      // the article is selected in it.
      dm.Artikels_Table->Refresh();
      if (!dm.SelecteerArtikel(artikel))
        throw std::runtime_error("the article cannot be selected");
      if (!dm.Artikeloptievarianten_Table->Active())
        dm.Artikeloptievarianten_Table->Open();
      QElapsedTimer klok;
      klok.start();
      dm.GenereerArtikelOptieVarianten();
      const double x = klok.nsecsElapsed() / 1e6;
      // Only combinations with an article count, so this also proves that the question was
      // answered with variant articles.
      const qint64 rijen =
          db.Execute(QStringLiteral("SELECT COUNT(*) FROM artikeloptievarianten2 WHERE artikelnr = ? AND "
                                    "variantartikelnr IS NOT NULL"),
                     {artikel})
              .Scalar()
              .ToInt64();
      if (rijen != 1000)
        throw std::runtime_error(std::to_string(rijen) + " combinations with an article");
      klok.restart();
      dm.GenereerArtikelOptieVarianten();
      const double y = klok.nsecsElapsed() / 1e6;
      if (db.Execute(QStringLiteral("SELECT COUNT(*) FROM artikeloptievarianten2 WHERE artikelnr = ?"), {artikel})
              .Scalar()
              .ToInt64() != 1000)
        throw std::runtime_error("the second run added combinations");
      const rRijen geschreven = Teruglezen(db, artikel);
      // IN returns each article once, so 1,000 rows here mean 1,000 different articles and not one
      // article shared by several combinations.
      if (geschreven.artikels.size() != 1000)
        throw std::runtime_error("variant articles missing");
      const TDbConnectionParams params = dm.EDBDatabase.Params();
      double ruw = 1e300;
      // Each pass deletes the rows before inserting them again with the same article numbers; the
      // delete falls outside the time. The best of three passes counts, and the high start value
      // makes the first pass replace it.
      for (int pass = 0; pass < 3; ++pass) {
        Verwijderen(db, artikel);
        ruw = std::min(ruw, postgres ? RawPostgres(params, geschreven) : RawSQLite(params.file, geschreven));
      }
      // With x = 600 ms and a best raw pass of 40 ms the ratio prints as 15.0. The lower bound of
      // 1e-9 keeps the divisor above zero.
      std::printf(
          "option-variants: 1,000 combinations with variant articles %.0f ms, again %.0f ms; ratio to the "
          "raw insert loop %.1f %s\n",
          x, y, x / std::max(1e-9, ruw), postgres ? "postgresql" : "sqlite");
      std::fflush(stdout);
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "bench-option-variants: %s\n", e.what());
    return 1;
  }
  return 0;
}
