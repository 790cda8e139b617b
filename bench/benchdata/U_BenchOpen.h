#pragma once
// What the benchmarks that open an administration's data module share: a
// presenter that never waits for a user, and the data module opened on an
// administration made by the generator, locally or with its data moved into
// a fresh database of the benchmark cluster (dropped again afterwards).

#include "data/datamodule/U_DataMod_Ord.h"
#include "shell/services/U_CentralModule.h"

#include <QCommandLineOption>
#include <QString>
#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <vector>

namespace brevanto::bench {

// The work folder of a benchmark ("--work DIR" or the default), with the
// program's machine-wide and program folders pointed inside it and Qt on the
// offscreen platform; call before the application object is made.
QString PrepareBenchPlaces(int argc, char** argv, const QString& defaultWork);

// The build's "bredbsrvr-base.ini" copied (anew) into the work folder's
// program folder; call once the application object exists.
void InstallProgramIni(const QString& work);

// Every question is printed and closed.
void InstallBenchPresenter();

// Whether the engine is measured: every engine, or the one "--engine sqlite"
// or "--engine postgresql" names.
bool EngineMeten(bool postgres);

// Profiling of the timed part alone: with BREVANTO_PERF_CTL naming the
// control fifo of "perf record --control fifo:CTL -D -1", sampling is
// switched on and off around what the benchmark times; with BREVANTO_PERF_WAT
// set, only around the part of that name (wat). Nothing otherwise.
void PerfMeten(bool aan, const QString& wat = {});

// A progress line of the benchmark, indented and flushed at once.
void Say(const QString& line);
// The median of the times (0 for none).
double Mediaan(std::vector<double> v);
// The 99th percentile of the times (0 for none).
double P99(std::vector<double> v);

// The data module of the central module's administration, with its tables
// open. postgres: its data moved first into the database "<prefix>_<pid>_<n>"
// of the cluster of tools/testdb. Throws std::runtime_error when it does not
// open.
class TOpenBenchAdmin {
 public:
  TOpenBenchAdmin(TCentralModule& central, bool postgres, const QString& prefix, const QString& n);
  ~TOpenBenchAdmin();
  TOpenBenchAdmin(const TOpenBenchAdmin&) = delete;
  TOpenBenchAdmin& operator=(const TOpenBenchAdmin&) = delete;

  TDataMod_Ord dm;

 private:
  // Drops the cluster's database again (the module's tables closed first).
  void Opruimen();
  TDbConnectionParams pg_;
};

// A fresh copy of the central module's administration, folders and all,
// opened as TOpenBenchAdmin opens one: for a run that changes what it
// meets. The central module is back on the original once it goes, and the
// copy is removed.
class TBenchAdminKopie {
 public:
  TBenchAdminKopie(TCentralModule& central, bool postgres, const QString& prefix, const QString& n);
  ~TBenchAdminKopie();
  TBenchAdminKopie(const TBenchAdminKopie&) = delete;
  TBenchAdminKopie& operator=(const TBenchAdminKopie&) = delete;

  TDataMod_Ord& dm() { return open_->dm; }

 private:
  TCentralModule& central_;
  QString origineel_;
  QTemporaryDir kopie_;
  std::unique_ptr<TOpenBenchAdmin> open_;
};

// The options the price benchmarks share: the work folder and the articles
// of the administration (standaard unless told).
QCommandLineOption WorkOption();
QCommandLineOption ArticlesOption(const QString& standaard);
// "--engine sqlite|postgresql": the option EngineMeten reads.
QCommandLineOption EngineOption();

struct rBenchDataOptions;

// What the generator is given for an administration of n records of the
// benchmark's kind (the folder and seed are filled in).
using tBenchAdminOpties = std::function<void(rBenchDataOptions& options, int n)>;

// The administration "<work>/admin-<n>": the one made earlier by this
// program's data version, or made now.
QString BenchAdministratie(const QString& work, int n, const tBenchAdminOpties& opties);

// What the price benchmarks give the generator for n articles: a hundred
// customers and the price extras.
void PriceAdministrationOptions(rBenchDataOptions& options, int n);

// What one engine's run does with the two administrations (the small one,
// 1,000 records unless told, and 100,000): measures and prints.
using tBenchEngineRun =
    std::function<void(TCentralModule& central, bool postgres, const QString& klein, const QString& groot)>;

// The main of the benchmarks that compare a small administration (klein
// records, 1,000 unless told) with one of 100,000 records on both engines: the work folder, the application, the
// program's settings and the presenter, the two administrations, then each engine in turn ("--engine sqlite" or
// "--engine postgresql" runs that one alone). A failure is printed after the benchmark's name and makes the result 1.
int SizeBenchLoop(int argc, char** argv, const char* naam, const QString& defaultWork, const tBenchAdminOpties& opties,
                  const tBenchEngineRun& run, int klein = 1000);

// SizeBenchLoop with a measurement R per administration: meten(central,
// postgres, n) with the central module on the administration of n, then
// printen(at the small size, at 100,000, postgres).
template <class R>
int SizeBenchMain(int argc, char** argv, const char* naam, const QString& defaultWork, const tBenchAdminOpties& opties,
                  const std::function<R(TCentralModule& central, bool postgres, int n)>& meten,
                  const std::function<void(const R& klein, const R& groot, bool postgres)>& printen,
                  int kleinAantal = 1000) {
  return SizeBenchLoop(
      argc, argv, naam, defaultWork, opties,
      [&](TCentralModule& central, bool postgres, const QString& klein, const QString& groot) {
        central.SetAdminFolder(klein);
        const R k = meten(central, postgres, kleinAantal);
        central.SetAdminFolder(groot);
        const R g = meten(central, postgres, 100000);
        printen(k, g, postgres);
      },
      kleinAantal);
}

}  // namespace brevanto::bench
