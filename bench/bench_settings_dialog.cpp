// bench-settings-dialog [--work DIR] [--articles N] [--customers N] [--sales-lines N] [--runs R]
//
// Opens the settings window offscreen the way its command does (the data
// module's tables closed, every control loaded, the first page), accepts it
// unchanged (every control written back in one transaction) and closes it
// (the controls reloaded, the data module's tables reopened), on the four
// administrations of the benchmarks (a filled and an empty one on each
// engine). Prints the median of the runs:
//   settings-dialog: sqlite S s (empty E s), postgresql P s (empty Q s)
#include "benchdata/U_BenchAdmins.h"

#include "data/datamodule/MBTable.h"
#include "data/datamodule/U_DataMod_Ord.h"
#include "data/settings/U_Instellingen.h"
#include "shell/settings/D_InstellingenDialoog.h"
#include "shell/services/U_CentralModule.h"

#include <QApplication>
#include <QElapsedTimer>

#include <cstdio>
#include <memory>
#include <stdexcept>

using namespace brevanto;

namespace {

double OpenenAccepterenSluiten(TCentralModule& central, const bench::rBenchAdmin&) {
  InstellingenCacheWissen();
  TDataMod_Ord dm;
  if (!central.ConnectToDatabase() || !dm.BestandenOpenen(false, false))
    throw std::runtime_error(QStringLiteral("%1 does not open").arg(central.AdminFolder).toStdString());
  // Made once at start-up in the program; made here outside the clock.
  auto venster = std::make_unique<TInstellingenDialoog>();
  venster->InstellingenLaden(false);
  QElapsedTimer timer;
  timer.start();
  venster->FormShow();
  venster->show();
  QApplication::processEvents();
  if (!venster->InstellingenToepassen())
    throw std::runtime_error("accepting the unchanged settings failed");
  venster->accept();
  const double seconds = timer.nsecsElapsed() / 1e9;
  if (!dm.Artikels_Table->Active() || !dm.Verkoop_Table->Active())
    throw std::runtime_error("the data module's tables were not reopened");
  return seconds;
}

}  // namespace

int main(int argc, char** argv) {
  return bench::MeasureOnFourAdministrations(
      argc, argv, QStringLiteral("/tmp/brevanto-bench-settings-dialog"), "bench-settings-dialog",
      OpenenAccepterenSluiten, [](const std::vector<bench::rBenchAdmin>& a) {
        std::printf("settings-dialog: sqlite %.3f s (empty %.3f s), postgresql %.3f s (empty %.3f s)\n", a[0].value,
                    a[1].value, a[2].value, a[3].value);
      });
}
