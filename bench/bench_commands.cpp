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

#include "data/U_DataMod_Ord.h"
#include "data/U_Instellingen.h"
#include "foundation/U_MessageDialog.h"
#include "platform/ui/U_Presenter.h"
#include "schema/U_DataVersion.h"
#include "shell/U_Barcodes.h"
#include "shell/U_CentralModule.h"
#include "shell/U_UitsluitingenSpeciaalprijzen.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include <cstdio>
#include <stdexcept>

using namespace brevanto;

namespace {

void Say(const QString& line) {
  std::printf("  %s\n", qPrintable(line));
  std::fflush(stdout);
}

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

struct rTijden {
  double barcodes = 0, export_ = 0, import = 0;
};

rTijden Meten(TCentralModule& central, bool postgres, int artikels, const QString& work) {
  bench::TOpenBenchAdmin open(central, postgres, QStringLiteral("commands"), QString::number(artikels));
  TDataMod_Ord& dm = open.dm;
  TDbConnection& db = dm.EDBDatabase.Connection();
  db.Execute(QStringLiteral("UPDATE Artikels SET Barcode = NULL"));
  db.Execute(QStringLiteral("DELETE FROM Artikelprijzen"));
  db.Execute(
      QStringLiteral("INSERT INTO Artikelprijzen (ArtikelNummer, PrijssoortNummer, Prijs) "
                     "SELECT Nummer, 1, 12.5 FROM Artikels"));
  dm.BestandenRefreshen();
  SetBarcoding_Articles_FirstNumbers(QStringLiteral("20"));
  Say(QStringLiteral("%1 price rows, %2 joined")
          .arg(db.Execute(QStringLiteral("SELECT COUNT(*) FROM Artikelprijzen")).Scalar().ToInt64())
          .arg(db.Execute(QStringLiteral("SELECT COUNT(*) FROM Artikelprijzen P INNER JOIN Prijssoort S ON "
                                         "P.PrijssoortNummer = S.Nummer INNER JOIN Artikels A ON A.Nummer = "
                                         "P.ArtikelNummer"))
                   .Scalar()
                   .ToInt64()));
  rTijden t;
  QElapsedTimer klok;
  klok.start();
  Action_Bewerken_ArtikelbarcodeGenererenExecute();
  t.barcodes = klok.nsecsElapsed() / 1e9;
  if (db.Execute(QStringLiteral("SELECT COUNT(*) FROM Artikels WHERE Barcode IS NULL")).Scalar().ToInt64() == artikels)
    throw std::runtime_error("no barcode was given");

  const QString bestand = work + QStringLiteral("/prijzen.csv");
  klok.restart();
  const QStringList regels = SpecialeprijzenRegels();
  CsvRegelsOpslaan(regels, bestand);
  t.export_ = klok.nsecsElapsed() / 1e9;
  if (regels.size() < artikels)
    throw std::runtime_error("the export gave " + std::to_string(regels.size()) + " lines");

  db.Execute(QStringLiteral("UPDATE Artikelprijzen SET Prijs = 1"));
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
                   .arg(t[1].barcodes, 0, 'f', 2)
                   .arg(t[0].barcodes, 0, 'f', 2)
                   .arg(t[1].export_, 0, 'f', 2)
                   .arg(t[0].export_, 0, 'f', 2)
                   .arg(t[1].import, 0, 'f', 2)
                   .arg(t[0].import, 0, 'f', 2);
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "bench-commands: %s\n", e.what());
    return 1;
  }
  std::printf("commands: %s\n", qPrintable(delen.join(QStringLiteral("; "))));
  return 0;
}
