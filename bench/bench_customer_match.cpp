// bench-customer-match [--work DIR] [--engine sqlite|postgresql] [--parties N]
//
// The customer of an imported order determined for N order parties (10,000
// unless told) through the whole determination with automatic determination,
// one transaction each, on administrations of 1,000 and 100,000 customers
// with shop accounts made by the benchmark data generator, on SQLite and,
// moved into the benchmark cluster of tools/testdb, on PostgreSQL. The
// parties: 40 % known by their identifier, 20 % by their account name in
// other case, 10 % known with a new delivery address, 10 % known with a new
// contact person, 20 % new buyers.
// Prints per engine:
//   customer-match: N parties/s against 100,000 customers; ratio to 1,000 customers R <engine>
// (R: the time per party at 100,000 over that at 1,000; a walk of the
// customers would make it about 100.)
#include "benchdata/U_BenchData.h"
#include "benchdata/U_BenchOpen.h"

#include "data/datamodule/MBTable.h"
#include "data/datamodule/U_DataMod_Ord.h"
#include "foundation/U_files.h"
#include "sales/U_KlantBepaling.h"
#include "shell/services/U_CentralModule.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>
#include <stdexcept>
#include <vector>

using namespace brevanto;
using bench::Say;

namespace {

int gPartijen = 10000;

// The known buyers of the administration with their first address (read
// once, not timed).
struct rBekende {
  QString shopCode, uuid, straat, nummer, postcode, plaats;
};

std::vector<rBekende> BekendeKopers(TDbConnection& db, int aantal) {
  const TDbResult r = db.Execute(
      QStringLiteral("SELECT K.ShopCode, K.li_uuid, A.Straat, A.Huisnummer, A.Postcode, A.Plaats FROM Klanten K JOIN "
                     "Adressen A ON A.Relatietype = 'K' AND A.Relatienummer = K.Nummer WHERE K.li_uuid IS NOT NULL "
                     "AND K.ShopCode IS NOT NULL ORDER BY K.Nummer LIMIT ?"),
      {aantal});
  std::vector<rBekende> kopers;
  for (const TDbRow& rij : r.rows)
    kopers.push_back(
        {rij[0].ToText(), rij[1].ToText(), rij[2].ToText(), rij[3].ToText(), rij[4].ToText(), rij[5].ToText()});
  if (kopers.empty())
    throw std::runtime_error("the administration has no shop accounts");
  return kopers;
}

rInkomendeKlant Partij(int i, const std::vector<rBekende>& kopers) {
  rInkomendeKlant k;
  const rBekende& b = kopers[static_cast<size_t>(i) % kopers.size()];
  const int soort = i % 10;  // 0-3 identifier, 4-5 account name, 6 new delivery, 7 new contact, 8-9 new
  k.FirstName = QStringLiteral("Koper");
  k.LastName = QStringLiteral("Bestaand");
  k.FactStreet = b.straat;
  k.FactNumber = b.nummer;
  k.FactZipcode = b.postcode;
  k.FactTown = b.plaats;
  k.FactCountry = QStringLiteral("Nederland");
  k.FactCountryIso = QStringLiteral("NL");
  k.FactEmail = QStringLiteral("koper%1@example.com").arg(i);
  k.DeliveryFirstName = k.FirstName;
  k.DeliveryLastName = k.LastName;
  k.DeliveryStreet = b.straat;
  k.DeliveryNumber = b.nummer;
  k.DeliveryZipcode = b.postcode;
  k.DeliveryTown = b.plaats;
  k.DeliveryCountry = k.FactCountry;
  k.DeliveryCountryIso = k.FactCountryIso;
  if (soort <= 3) {
    k.Username = b.shopCode;
    k.Uuid = b.uuid;
  } else if (soort <= 7) {
    k.Username = b.shopCode.toUpper();
    if (soort == 6)
      k.DeliveryStreet = QStringLiteral("Nieuwe Laan %1").arg(i);
    if (soort == 7)
      k.DeliveryLastName = QStringLiteral("Nieuw%1").arg(i);
  } else {
    k.Username = QStringLiteral("nieuw-%1").arg(i);
    k.Uuid = QStringLiteral("nieuw-uuid-%1").arg(i);
    k.Company = QStringLiteral("Nieuwe koper %1").arg(i);
    k.FactStreet = QStringLiteral("Marktplein");
    k.FactNumber = QString::number(i % 200 + 1);
    k.FactZipcode = QStringLiteral("5611 AA");
    k.FactTown = QStringLiteral("Eindhoven");
    k.DeliveryStreet = k.FactStreet;
    k.DeliveryNumber = k.FactNumber;
    k.DeliveryZipcode = k.FactZipcode;
    k.DeliveryTown = k.FactTown;
  }
  return k;
}

struct rMeting {
  double msPerPartij = 0;
};

rMeting Meten(TCentralModule& central, bool postgres, int klanten) {
  // Every run on a fresh copy: the parties add customers, and a second run
  // must meet the administration the generator made.
  const QString bron = central.AdminFolder;
  QTemporaryDir kopie(bron + QStringLiteral("-run-XXXXXX"));
  if (!kopie.isValid() || !CopyFolderTree(bron, kopie.path(), true))
    throw std::runtime_error("the administration could not be copied");
  // The administration the loop gave, back once the copy's module is gone.
  struct TTerug {
    TCentralModule& central;
    QString map;
    ~TTerug() { central.SetAdminFolder(map); }
  } terug{central, bron};
  central.SetAdminFolder(kopie.path());
  bench::TOpenBenchAdmin open(central, postgres, QStringLiteral("customermatch"), QString::number(klanten));
  TDataMod_Ord& dm = open.dm;
  for (TMBTable* t : {dm.Klanten_Table, dm.Adressen_Table, dm.Contactpersonen_Table, dm.Valuta_Table})
    if (!t->Active())
      t->Open();
  const std::vector<rBekende> kopers = BekendeKopers(dm.EDBDatabase.Connection(), 2000);
  std::vector<rInkomendeKlant> partijen;
  for (int i = 0; i < gPartijen; ++i)
    partijen.push_back(Partij(i, kopers));
  TKlantBepaling bepaling(dm);
  // The first hundred warm the caches.
  int fa = 0, aa = 0, fc = 0, ac = 0;
  for (int i = 0; i < 100; ++i)
    bepaling.KlantToevoegenUpdaten(Partij(gPartijen + i, kopers), true, fa, aa, fc, ac);
  bench::PerfMeten(true);
  QElapsedTimer klok;
  klok.start();
  int bepaald = 0;
  for (const rInkomendeKlant& p : partijen) {
    if (bepaling.KlantToevoegenUpdaten(p, true, fa, aa, fc, ac) && fa > 0 && aa > 0 && fc > 0 && ac > 0)
      ++bepaald;
    QCoreApplication::processEvents();
  }
  const double ms = klok.nsecsElapsed() / 1e6;
  bench::PerfMeten(false);
  if (bepaald != gPartijen)
    throw std::runtime_error(QStringLiteral("%1 of %2 parties determined").arg(bepaald).arg(gPartijen).toStdString());
  Say(QStringLiteral("%1 customers: %2 parties in %3 ms").arg(klanten).arg(gPartijen).arg(ms, 0, 'f', 0));
  return {ms / gPartijen};
}

}  // namespace

int main(int argc, char** argv) {
  for (int i = 1; i + 1 < argc; ++i)
    if (QByteArray(argv[i]) == "--parties")
      gPartijen = std::max(1, QByteArray(argv[i + 1]).toInt());
  return bench::SizeBenchMain<rMeting>(
      argc, argv, "bench-customer-match", QStringLiteral("/tmp/brevanto-bench-customermatch"),
      [](bench::rBenchDataOptions& options, int klanten) {
        options.articles = 100;
        options.customers = klanten;
        options.shopAccounts = true;
      },
      Meten,
      [](const rMeting& k, const rMeting& g, bool postgres) {
        std::printf("customer-match: %.0f parties/s against 100,000 customers; ratio to 1,000 customers %.2f %s\n",
                    1000.0 / std::max(1e-9, g.msPerPartij), g.msPerPartij / std::max(1e-9, k.msPerPartij),
                    postgres ? "postgresql" : "sqlite");
        std::printf("  (1,000 customers: %.2f ms a party; 100,000 customers: %.2f ms a party)\n", k.msPerPartij,
                    g.msPerPartij);
      });
}
