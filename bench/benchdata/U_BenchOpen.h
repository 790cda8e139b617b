#pragma once
// What the benchmarks that open an administration's data module share: a
// presenter that never waits for a user, and the data module opened on an
// administration made by the generator, locally or with its data moved into
// a fresh database of the benchmark cluster (dropped again afterwards).

#include "data/datamodule/U_DataMod_Ord.h"

#include <QString>

#include <vector>

namespace brevanto {
class TCentralModule;
}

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

// A progress line of the benchmark, indented and flushed at once.
void Say(const QString& line);
// The median of the times (0 for none).
double Mediaan(std::vector<double> v);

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

}  // namespace brevanto::bench
