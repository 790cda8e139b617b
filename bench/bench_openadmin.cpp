// bench-openadmin [--work DIR] [--articles N] [--customers N] [--sales-lines N] [--runs R]
//
// Opens the data module of an administration the way the program does after
// the login (the database connection, then the tables in their order; no
// upgrade), on the four administrations of the benchmarks (a filled and an
// empty one on each engine). Prints the median of the runs:
//   open-admin: sqlite S s (empty E s), postgresql P s (empty Q s)
#include "benchdata/U_BenchAdmins.h"

#include "data/datamodule/MBTable.h"
#include "data/datamodule/U_DataMod_Ord.h"
#include "data/administrations/U_DbVerbinding.h"
#include "data/settings/U_Instellingen.h"
#include "shell/services/U_CentralModule.h"

#include <QElapsedTimer>

#include <cstdio>
#include <stdexcept>

using namespace brevanto;

namespace {

// One opening: connection and tables; seconds.
double Openen(TCentralModule& central, const bench::rBenchAdmin&) {
  InstellingenCacheWissen();
  TDataMod_Ord dm;
  QElapsedTimer timer;
  timer.start();
  if (!central.ConnectToDatabase() || !dm.BestandenOpenen(false, false))
    throw std::runtime_error(QStringLiteral("%1 does not open").arg(central.AdminFolder).toStdString());
  const double seconds = timer.nsecsElapsed() / 1e9;
  if (!dm.Artikels_Table->Active() || !dm.Verkoop_Table->Active())
    throw std::runtime_error("the tables did not open");
  return seconds;
}

}  // namespace

int main(int argc, char** argv) {
  return bench::MeasureOnFourAdministrations(
      argc, argv, QStringLiteral("/tmp/brevanto-bench-openadmin"), "bench-openadmin", Openen,
      [](const std::vector<bench::rBenchAdmin>& a) {
        std::printf("open-admin: sqlite %.3f s (empty %.3f s), postgresql %.3f s (empty %.3f s)\n", a[0].value,
                    a[1].value, a[2].value, a[3].value);
      });
}
