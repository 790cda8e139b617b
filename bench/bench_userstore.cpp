// bench-userstore: writing the per-user store. A single value written on its
// own (one lock, one read and one save of the whole store per value) beside a
// batch of 1,000 values written in one go, on a store that already holds the
// values of a program used for a while (window placements, grid columns,
// recent lists: some 2,000 values in 200 keys). Medians.
//
//   build/bin/bench-userstore
//
// Prints "user-store: single write S ms, batch of 1000 values B ms".

#include "platform/registry/U_UserStore.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

using namespace brevanto;

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) {
  return std::chrono::duration<double, std::milli>(d).count();
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QTemporaryDir dir;
  TUserStore store(dir.filePath(QStringLiteral("brevanto.store")));
  {
    TUserStoreBatch vulling;
    for (int k = 0; k < 200; ++k)
      for (int v = 0; v < 10; ++v)
        vulling.WriteText(QStringLiteral("Software\\brevanto\\br6\\window\\Venster%1").arg(k),
                          QStringLiteral("Waarde%1").arg(v),
                          QStringLiteral("tekst van enige lengte %1/%2").arg(k).arg(v));
    if (!store.Write(vulling)) {
      std::fprintf(stderr, "bench-userstore: %s\n", qPrintable(store.LastError()));
      return 1;
    }
  }
  std::vector<double> enkel;
  for (int i = 0; i < 50; ++i) {
    const auto start = Clock::now();
    store.WriteInteger(QStringLiteral("Software\\brevanto\\br6\\window\\Bench"), QStringLiteral("Left"), i);
    enkel.push_back(Ms(Clock::now() - start));
  }
  std::vector<double> reeks;
  for (int r = 0; r < 11; ++r) {
    TUserStoreBatch batch;
    for (int i = 0; i < 1000; ++i)
      batch.WriteInteger(QStringLiteral("Software\\brevanto\\br6\\gridview\\Bench%1").arg(i % 20),
                         QStringLiteral("Waarde%1").arg(i), i + r);
    const auto start = Clock::now();
    if (!store.Write(batch)) {
      std::fprintf(stderr, "bench-userstore: %s\n", qPrintable(store.LastError()));
      return 1;
    }
    reeks.push_back(Ms(Clock::now() - start));
  }
  const double s = Median(enkel);
  const double b = Median(reeks);
  std::printf("user-store: single write %.2f ms, batch of 1000 values %.2f ms (%.2f x a single write; goal <= 3)\n", s,
              b, b / std::max(s, 1e-6));
  return 0;
}
