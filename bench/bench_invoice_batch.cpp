// bench-invoice-batch [--work DIR] [--invoices N]
//
// The sales run's document flow for a batch of invoices: 1,000 invoices of
// ten lines and two VAT rows, each for the next customer of an
// administration made by the benchmark data generator (read as the run reads
// them, a window of customers at a time), filled through the print data
// module, merged from the shipped Dutch invoice template and archived by
// PrintFact without printing, then deleted, the way the sales run does. Once
// as RTF (Com_DocumentFormat 0) and once as PDF (1). Each document is timed
// on its own; the ratio compares the last hundred with the first hundred
// (the median document of each), so that anything that grows over a batch
// (a cache, a folder, a dataset) shows.
// Prints:
//   invoice-batch: 1,000 invoices merged and archived, RTF D documents/s, PDF P documents/s; ratio of the last
//   hundred to the first hundred R
#include "benchdata/U_BenchData.h"
#include "benchdata/U_BenchOpen.h"

#include "data/administrations/U_Archief.h"
#include "data/administrations/U_Mappen.h"
#include "data/datamodule/U_MBQuery.h"
#include "data/settings/U_Instellingen.h"
#include "relations/U_DataMod_Print.h"
#include "schema/U_DataVersion.h"
#include "shell/services/U_CentralModule.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLocale>

#include <algorithm>
#include <cstdio>
#include <numeric>
#include <stdexcept>
#include <vector>

using namespace brevanto;

namespace {

struct rKlant {
  int nummer = 0;
  QString bedrijf, contact, straat, postcode, plaats, land, email;
};

// The customers the invoices go to, in number order, a thousand at a time.
std::vector<rKlant> Klanten(int aantal) {
  std::vector<rKlant> klanten;
  int vanaf = 0;
  while (static_cast<int>(klanten.size()) < aantal) {
    TMBQuery q;
    q.SetSQL(
        QStringLiteral("SELECT Nummer, Bedrijfsnaam, Contactpersoon, StraatNummer, Postcode, Plaats, Land, EMail "
                       "FROM Klanten WHERE Nummer > :vanaf ORDER BY Nummer LIMIT 1000"));
    q.ParamByName(QStringLiteral("vanaf")).SetValue(TDbValue(vanaf));
    q.Open();
    if (q.Eof())
      break;
    for (; !q.Eof() && static_cast<int>(klanten.size()) < aantal; q.Next()) {
      rKlant k;
      k.nummer = q.FieldByName(QStringLiteral("Nummer")).AsInteger();
      k.bedrijf = q.FieldByName(QStringLiteral("Bedrijfsnaam")).AsString();
      k.contact = q.FieldByName(QStringLiteral("Contactpersoon")).AsString();
      k.straat = q.FieldByName(QStringLiteral("StraatNummer")).AsString();
      k.postcode = q.FieldByName(QStringLiteral("Postcode")).AsString();
      k.plaats = q.FieldByName(QStringLiteral("Plaats")).AsString();
      k.land = q.FieldByName(QStringLiteral("Land")).AsString();
      k.email = q.FieldByName(QStringLiteral("EMail")).AsString();
      vanaf = k.nummer;
      klanten.push_back(k);
    }
  }
  if (klanten.empty())
    throw std::runtime_error("the administration has no customers");
  return klanten;
}

QString Bedrag(qint64 centen) {
  return QStringLiteral("%1,%2").arg(centen / 100).arg(centen % 100, 2, 10, QLatin1Char('0'));
}

struct rBatch {
  double documentenPerSeconde = 0;
  double ratio = 0;
};

rBatch Batch(TDataMod_Print& dm, const QString& sjabloon, const std::vector<rKlant>& klanten, int aantal, int formaat) {
  SetCom_DocumentFormat(formaat);
  static const char* const artikelen[] = {
      "Roggebrood heel", "Krentenbollen 6 stuks", "Appeltaart groot", "Volkoren pistolets", "Croissant roomboter",
      "Stokbrood wit",   "Speculaas 250 gram",    "Boterkoek",        "Tompouce",           "Bruine bollen 4 stuks"};
  dm.FactBestandenOpenen(QString(), QString());
  std::vector<double> tijden;
  tijden.reserve(aantal);
  QElapsedTimer totaal;
  totaal.start();
  for (int i = 0; i < aantal; ++i) {
    const rKlant& k = klanten.at(static_cast<size_t>(i) % klanten.size());
    QElapsedTimer klok;
    klok.start();
    const QString nummer = QStringLiteral("F%1-%2").arg(formaat).arg(i + 1, 5, 10, QLatin1Char('0'));
    dm.NieuweFact(sjabloon, 1);
    rFactgegevens g;
    g.CustCompanyname = k.bedrijf;
    g.CustName = k.contact;
    g.CustStreetNumber = k.straat;
    g.CustZipcode = k.postcode;
    g.CustTown = k.plaats;
    g.CustCountry = k.land;
    g.CustEmail = k.email;
    g.CustBeginning = QStringLiteral("Geachte heer/mevrouw");
    g.InvDate = QDate::currentDate().toString(QStringLiteral("d-M-yyyy"));
    g.InvNumber = nummer;
    g.InvOrdercode = QString::number(1000 + i);
    g.InvTermofpayment = QStringLiteral("14 dagen");
    qint64 laag = 0;
    qint64 hoog = 0;
    for (int r = 0; r < 10; ++r)
      (r % 3 == 0 ? hoog : laag) += (r + 1) * 1995;
    g.InvTotalamountexvat = Bedrag(laag + hoog);
    g.InvTotalamountincvat = Bedrag(laag + hoog + laag * 9 / 100 + hoog * 21 / 100);
    g.VAT = true;
    g.cInternalNr = 100000 + i;
    dm.FactgegevensToekennen(g);
    for (int r = 0; r < 10; ++r) {
      rFactline l;
      l.cNumber = QString::number(r + 1);
      l.DeName = QLatin1String(artikelen[r]);
      l.Articlecode = QStringLiteral("ART-%1").arg(r + 1);
      l.Priceexvat = Bedrag(1995);
      l.Amountexvat = Bedrag((r + 1) * 1995);
      l.VatPercentage = r % 3 == 0 ? QStringLiteral("21") : QStringLiteral("9");
      l.VatName = r % 3 == 0 ? QStringLiteral("Hoog") : QStringLiteral("Laag");
      l.DiscountPerc = r == 4 ? QStringLiteral("10") : QString();
      dm.NieuweFactline(l);
    }
    dm.NieuweFactvat(QStringLiteral("9"), QStringLiteral("BTW laag"), Bedrag(laag * 9 / 100), Bedrag(laag),
                     Bedrag(laag + laag * 9 / 100));
    dm.NieuweFactvat(QStringLiteral("21"), QStringLiteral("BTW hoog"), Bedrag(hoog * 21 / 100), Bedrag(hoog),
                     Bedrag(hoog + hoog * 21 / 100));
    rPrintFact p;
    p.AfdrukType = atNietAfdrukken;
    p.DocType = otFactuur;
    p.Klantnr = k.nummer;
    p.Verkoophandelingnr = 100000 + i;
    p.Docnummer = nummer;
    if (!dm.PrintFact(p))
      throw std::runtime_error(QStringLiteral("invoice %1 was not made").arg(nummer).toStdString());
    dm.DeleteFact();
    tijden.push_back(klok.nsecsElapsed() / 1e6);
  }
  const double seconden = totaal.nsecsElapsed() / 1e9;
  dm.FactBestandenSluiten();
  // What the batch made is really there: the last invoice in its folder.
  const QString laatsteFactuur = dm.LaatsteArchiefkopie();
  if (!QFileInfo(laatsteFactuur).isFile() || QFileInfo(laatsteFactuur).size() < 1000)
    throw std::runtime_error("the last invoice is not in the archive");
  const int honderd = std::min(100, aantal / 2);
  const std::vector<double> eerste(tijden.begin(), tijden.begin() + honderd);
  const std::vector<double> laatste(tijden.end() - honderd, tijden.end());
  rBatch b;
  b.documentenPerSeconde = aantal / std::max(1e-9, seconden);
  // The typical document of each hundred: one stall of the disk, which
  // other programs on the machine cause, does not move it; a cost that grows
  // with the batch does.
  b.ratio = bench::Mediaan(laatste) / std::max(1e-9, bench::Mediaan(eerste));
  std::printf(
      "  %s: %d invoices in %.1f s, %.1f documents/s; median of the first hundred %.2f ms, of the last "
      "hundred %.2f ms (sums %.0f ms and %.0f ms), of all %.2f ms\n",
      formaat == 1 ? "PDF" : "RTF", aantal, seconden, b.documentenPerSeconde, bench::Mediaan(eerste),
      bench::Mediaan(laatste), std::accumulate(eerste.begin(), eerste.end(), 0.0),
      std::accumulate(laatste.begin(), laatste.end(), 0.0), bench::Mediaan(tijden));
  std::fflush(stdout);
  return b;
}

}  // namespace

int main(int argc, char** argv) {
  const QString work = bench::PrepareBenchPlaces(argc, argv, QStringLiteral("/tmp/brevanto-bench-invoicebatch"));
  QApplication app(argc, argv);
  QCommandLineParser parser;
  parser.addHelpOption();
  const QCommandLineOption workOption(QStringLiteral("work"), QStringLiteral("Work folder."), QStringLiteral("DIR"));
  const QCommandLineOption invoicesOption(QStringLiteral("invoices"), QStringLiteral("Invoices per batch."),
                                          QStringLiteral("N"), QStringLiteral("1000"));
  parser.addOptions({workOption, invoicesOption});
  parser.process(app);
  bench::InstallProgramIni(work);
  bench::InstallBenchPresenter();
  const int aantal = std::max(2, parser.value(invoicesOption).toInt());

  int rc = 0;
  try {
    const QString sjabloon = QCoreApplication::applicationDirPath() + QStringLiteral("/documents/nl/factuur.rtf");
    if (!QFileInfo(sjabloon).isFile())
      throw std::runtime_error(QStringLiteral("the shipped template %1 is missing").arg(sjabloon).toStdString());
    const QString folder = work + QStringLiteral("/admin-1000");
    if (!QFile::exists(folder + QStringLiteral("/Versions.ini"))) {
      std::printf("making %s\n", qPrintable(folder));
      QDir(folder).removeRecursively();
      bench::rBenchDataOptions options;
      options.folder = folder;
      options.articles = 100;
      options.customers = 1000;
      bench::MakeBenchAdministration(options, bench::Say);
      WriteDataVersion(VersionsIniFile(folder), cCurrentDataVersion);
    }
    TCentralModule central;
    central.SetAdminFolder(folder);
    bench::TOpenBenchAdmin open(central, false, QStringLiteral("invoicebatch"), QStringLiteral("1000"));
    // The archive and the working files of an earlier run go first.
    QDir(folder + QStringLiteral("/archive/sales")).removeRecursively();
    QDir(GeefAdminTempMap()).removeRecursively();
    QDir().mkpath(GeefAdminTempMap());
    const std::vector<rKlant> klanten = Klanten(1000);
    TDataMod_Print dm;
    const rBatch rtf = Batch(dm, sjabloon, klanten, aantal, 0);
    const rBatch pdf = Batch(dm, sjabloon, klanten, aantal, 1);
    SetCom_DocumentFormat(0);
    std::printf(
        "invoice-batch: %s invoices merged and archived, RTF %.1f documents/s, PDF %.1f documents/s; ratio of the "
        "last hundred to the first hundred %.2f\n",
        qPrintable(QLocale(QLocale::English).toString(aantal)), rtf.documentenPerSeconde, pdf.documentenPerSeconde,
        std::max(rtf.ratio, pdf.ratio));
    std::printf("  (ratio RTF %.2f, PDF %.2f)\n", rtf.ratio, pdf.ratio);
  } catch (const std::exception& e) {
    std::printf("bench-invoice-batch: %s\n", e.what());
    rc = 1;
  }
  return rc;
}
