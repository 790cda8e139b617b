#pragma once
// The four administrations that the benchmarks of an opened administration
// measure on: a filled and an empty one on SQLite, and the same on the
// administration's own PostgreSQL server of this machine, made by the
// benchmark data generator in a work folder and kept there for the next run
// (the servers are stopped at the end). The program's places lie inside the
// work folder, so that nothing of the build or the machine is touched, and
// every question is printed and closed.
//
// Options: --work DIR --articles N --customers N --sales-lines N --runs R

#include <QString>

#include <functional>
#include <vector>

namespace brevanto {
class TCentralModule;
}

namespace brevanto::bench {

struct rBenchAdmin {
  QString label;  // "sqlite", "sqlite empty", "postgresql", "postgresql empty"
  QString folder;
  bool server = false;
  bool filled = false;
  double value = 0;  // the median of the runs
};

// Prepares the process (places, Qt application, presenter), makes or reuses
// the four administrations and calls measure once to warm up and then runs
// times on each, with the administration's folder set on the central module
// and the workstation in the administration's mode. Prints each median and
// finally report(admins); the exit code.
int MeasureOnFourAdministrations(int argc, char** argv, const QString& defaultWork, const char* name,
                                 const std::function<double(TCentralModule&, const rBenchAdmin&)>& measure,
                                 const std::function<void(const std::vector<rBenchAdmin>&)>& report);

}  // namespace brevanto::bench
