// bench-command-update [--work DIR] [--articles N] [--customers N] [--sales-lines N] [--runs R]
//
// The pass that brings the commands' enabling up to date whenever the
// program goes idle, on the four administrations of the benchmarks (a filled
// and an empty one on each engine): the data module open with its tables, the
// main window shown, and every command with an enabling rule on a visible
// control. Prints the median of the runs (each the mean of 1,000 passes):
//   command-update: sqlite P µs (empty E µs), postgresql Q µs (empty F µs)
#include "benchdata/U_BenchAdmins.h"

#include "data/datamodule/U_DataMod_Ord.h"
#include "data/settings/U_Instellingen.h"
#include "platform/ui/U_Ribbon.h"
#include "shell/services/U_CentralModule.h"
#include "shell/commands/U_CommandoZichtbaarheid.h"
#include "shell/mainwindow/U_Hoofdscherm.h"

#include <QElapsedTimer>
#include <QVBoxLayout>

#include <cstdio>
#include <stdexcept>

using namespace brevanto;

namespace {

constexpr int kPassen = 1000;

double Bijwerken(TCentralModule& central, const bench::rBenchAdmin&) {
  InstellingenCacheWissen();
  TDataMod_Ord dm;
  if (!central.ConnectToDatabase() || !dm.BestandenOpenen(false, false))
    throw std::runtime_error(QStringLiteral("%1 does not open").arg(central.AdminFolder).toStdString());
  THoofdscherm hoofdscherm;
  hoofdscherm.show();
  // Every command with a rule on a visible control, as on the windows that
  // show them all.
  QWidget knoppen;
  auto* kolom = new QVBoxLayout(&knoppen);
  for (const QString& naam : CommandosMetRegel())
    kolom->addWidget(new TRibbonKnop(central.Actie(naam), TRibbonKnop::rkKlein, &knoppen));
  knoppen.show();
  QElapsedTimer timer;
  timer.start();
  for (int i = 0; i < kPassen; ++i)
    central.ActiesBijwerken();
  return timer.nsecsElapsed() / 1e3 / kPassen;
}

}  // namespace

int main(int argc, char** argv) {
  return bench::MeasureOnFourAdministrations(
      argc, argv, QStringLiteral("/tmp/brevanto-bench-openadmin"), "bench-command-update", Bijwerken,
      [](const std::vector<bench::rBenchAdmin>& a) {
        std::printf(
            "command-update: sqlite %.1f \u00b5s (empty %.1f \u00b5s), postgresql %.1f \u00b5s (empty %.1f \u00b5s)\n",
            a[0].value, a[1].value, a[2].value, a[3].value);
      });
}
