// bench-commands [--work DIR]
//
// The commands with logic of their own over whole tables, on administrations
// of 10,000 and 100,000 articles made by the benchmark data generator (as
// many special-price rows), on SQLite and, moved into the benchmark cluster
// of tools/testdb, on PostgreSQL: the article barcodes given to every
// article, the special prices exported to a CSV file, and that file imported
// again. Prints one line:
//   commands: sqlite barcodes A s (10k B s), export C s (D s), import E s (F s); postgresql ...
// the first figure of each pair at 100,000 articles, the second at 10,000.
#include "benchdata/U_BenchData.h"
#include "benchdata/U_BenchOpen.h"

#include "data/datamodule/U_DataMod_Ord.h"
#include "data/settings/U_Instellingen.h"
#include "foundation/U_Internationaliseer.h"
#include "foundation/U_MessageDialog.h"
#include "platform/ui/U_Presenter.h"
#include "schema/U_DataVersion.h"
#include "shell/commands/U_Barcodes.h"
#include "shell/services/U_CentralModule.h"
#include "shell/commands/U_UitsluitingenSpeciaalprijzen.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include <cstdio>
#include <stdexcept>

using namespace brevanto;
using bench::Mediaan;
using bench::Say;

namespace {

// Answers the barcode question with yes; every other question is closed.
class TJaPresenter : public TPresenter {
 public:
  explicit TJaPresenter(std::unique_ptr<TPresenter> anders) : anders_(std::move(anders)) {}
  rMessageDialogAnswer ShowMessageDialog(const rMessageDialogRequest& request) override {
    if (request.footer.contains(QStringLiteral("7020")))
      return {100, -1, false};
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

void Opruimen(TDbConnection& db, bool postgres, const QString& tabel) {
  if (postgres)
    db.Execute(QStringLiteral("VACUUM ANALYZE ") + tabel);
}

struct rTijden {
  double barcodes = 0, export_ = 0, import = 0;
};

rTijden Meten(TCentralModule& central, bool postgres, int artikels, const QString& work) {
  bench::TOpenBenchAdmin open(central, postgres, QStringLiteral("commands"), QString::number(artikels));
  TDataMod_Ord& dm = open.dm;
  TDbConnection& db = dm.EDBDatabase.Connection();
  db.Execute(QStringLiteral("UPDATE Artikels SET Barcode = NULL"));
  // The generator's special prices point at price type 1 without making it;
  // the export joins every price with its price type, so one of the
  // administration's own is made and every article with a code gets a price
  // of it. The first customer carries it, for the list of debtor numbers.
  db.Execute(QStringLiteral("DELETE FROM Artikelprijzen"));
  db.Execute(QStringLiteral("DELETE FROM Prijssoort"));
  db.Execute(QStringLiteral("INSERT INTO Prijssoort (Omschrijving) VALUES ('Bench')"));
  const TDbValue soort = db.Execute(QStringLiteral("SELECT MAX(Nummer) FROM Prijssoort")).Scalar();
  db.Execute(QStringLiteral("INSERT INTO Artikelprijzen (ArtikelNummer, PrijssoortNummer, Prijs) "
                            "SELECT Nummer, ?, 12.5 FROM Artikels WHERE Artikelcode <> ''"),
             {soort});
  db.Execute(QStringLiteral("UPDATE Klanten SET Prijssoort = NULL"));
  db.Execute(QStringLiteral("UPDATE Klanten SET Prijssoort = ? WHERE Nummer = (SELECT MIN(Nummer) FROM Klanten)"),
             {soort});
  // The rows the set-up rewrote are cleared away before the clock runs: the
  // server's own clean-up would otherwise run during the timed walk.
  Opruimen(db, postgres, QStringLiteral("Artikels"));
  Opruimen(db, postgres, QStringLiteral("Artikelprijzen"));
  dm.BestandenRefreshen();
  SetBarcoding_Articles_FirstNumbers(QStringLiteral("20"));
  const qint64 prijsregels = db.Execute(QStringLiteral("SELECT COUNT(*) FROM Artikelprijzen")).Scalar().ToInt64();
  if (prijsregels < artikels)
    throw std::runtime_error("only " + std::to_string(prijsregels) + " price rows");
  rTijden t;
  QElapsedTimer klok;
  klok.start();
  Action_Bewerken_ArtikelbarcodeGenererenExecute();
  t.barcodes = klok.nsecsElapsed() / 1e9;
  const qint64 gegeven =
      db.Execute(QStringLiteral("SELECT COUNT(*) FROM Artikels WHERE Barcode IS NOT NULL")).Scalar().ToInt64();
  if (gegeven < artikels)
    throw std::runtime_error(std::to_string(gegeven) + " barcodes given");

  const QString bestand = work + QStringLiteral("/prijzen.csv");
  klok.restart();
  const QStringList regels = SpecialeprijzenRegels();
  CsvRegelsOpslaan(regels, bestand);
  t.export_ = klok.nsecsElapsed() / 1e9;
  if (regels.size() < artikels)
    throw std::runtime_error("the export gave " + std::to_string(regels.size()) + " lines");

  db.Execute(QStringLiteral("UPDATE Artikelprijzen SET Prijs = 1"));
  Opruimen(db, postgres, QStringLiteral("Artikelprijzen"));
  klok.restart();
  const rCsvImportUitkomst uitkomst = SpecialeprijzenImporteren(CsvRegelsLezen(bestand));
  t.import = klok.nsecsElapsed() / 1e9;
  if (uitkomst.verwerkt != regels.size())
    throw std::runtime_error("the import missed lines");
  return t;
}

}  // namespace

int main(int argc, char** argv) {
  const QString work = bench::PrepareBenchPlaces(argc, argv, QStringLiteral("/tmp/brevanto-bench-commands"));
  QApplication app(argc, argv);
  QFile::remove(work + QStringLiteral("/program/bredbsrvr-base.ini"));
  QFile::copy(QCoreApplication::applicationDirPath() + QStringLiteral("/bredbsrvr-base.ini"),
              work + QStringLiteral("/program/bredbsrvr-base.ini"));
  bench::InstallBenchPresenter();
  auto vorige = InstallPresenter(nullptr);
  InstallPresenter(std::make_unique<TJaPresenter>(std::move(vorige)));
  // The program's message texts: without them every question is the
  // start-up warning, and the barcode question is never answered.
  QDir().mkpath(work + QStringLiteral("/program/trans"));
  for (const QString& naam :
       QDir(QCoreApplication::applicationDirPath() + QStringLiteral("/trans")).entryList(QDir::Files)) {
    QFile::remove(work + QStringLiteral("/program/trans/") + naam);
    QFile::copy(QCoreApplication::applicationDirPath() + QStringLiteral("/trans/") + naam,
                work + QStringLiteral("/program/trans/") + naam);
  }
  LokaleInstellingOpslaan(QStringLiteral("LanguageCode"), QStringLiteral("N"));
  if (!InternationaliseerderAanmaken()->LaadFout().isEmpty()) {
    std::fprintf(stderr, "bench-commands: %s\n", qPrintable(InternationaliseerForm->LaadFout()));
    return 1;
  }

  TCentralModule central;
  QStringList delen;
  try {
    for (const bool postgres : {false, true}) {
      rTijden t[2];
      int i = 0;
      for (const int artikels : {10000, 100000}) {
        const QString folder = work + QStringLiteral("/admin-") + QString::number(artikels);
        if (!QFile::exists(folder + QStringLiteral("/Versions.ini"))) {
          std::printf("making %s\n", qPrintable(folder));
          QDir(folder).removeRecursively();
          bench::rBenchDataOptions options;
          options.folder = folder;
          options.articles = artikels;
          options.customers = 100;
          options.priceExtras = true;
          bench::MakeBenchAdministration(options, Say);
          WriteDataVersion(VersionsIniFile(folder), cCurrentDataVersion);
        }
        central.SetAdminFolder(folder);
        t[i++] = Meten(central, postgres, artikels, work);
      }
      delen << QStringLiteral("%1 barcodes %2 s (10k %3 s), export %4 s (%5 s), import %6 s (%7 s)")
                   .arg(postgres ? QStringLiteral("postgresql") : QStringLiteral("sqlite"))
                   .arg(t[1].barcodes, 0, 'f', 3)
                   .arg(t[0].barcodes, 0, 'f', 3)
                   .arg(t[1].export_, 0, 'f', 3)
                   .arg(t[0].export_, 0, 'f', 3)
                   .arg(t[1].import, 0, 'f', 3)
                   .arg(t[0].import, 0, 'f', 3);
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "bench-commands: %s\n", e.what());
    return 1;
  }
  std::printf("commands: %s\n", qPrintable(delen.join(QStringLiteral("; "))));
  return 0;
}
