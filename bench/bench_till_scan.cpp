// bench-till-scan [--work DIR] [--scans N] [--engine sqlite|postgresql]
//
// A scan at the till, from the first key to the line and the new total on
// screen: administrations of 1,000 and 300,000 articles made by the
// benchmark data generator (with the till's rows and the lookups' extra
// barcodes, shortcuts and archived articles), made once under the work
// folder, on SQLite and, moved into the cluster of tools/testdb, on
// PostgreSQL. The real main window offscreen with the till's page shown
// (its show steps not timed), the generator's till-only cashier logged in.
//
// N scans (2,000) from a fixed seed over articles with a barcode and
// without options or variants: 40 % a new article, 30 % the previous scan's
// article again, 10 % "3*" and a barcode, 10 % an article code, 10 % a
// shortcut's barcode; after every 30th scan a new till sale (not timed).
// Each scan is typed into the barcode field as key events and ended with
// Enter; timed until the Enter's handler has returned and the pending
// events have been processed once. Then (not timed) the lines grid must
// hold the article's line with the quantity the bench expects and the
// "Totaal" label the sale's total the bench worked out from the
// generator's prices; anything else stops the bench.
//
// Beside it, the engine's own loop: the same lookups and writes with the
// engine's prepared statements (the barcode by its index, else the article
// code, a shortcut's mother by key, the line's insert or quantity update,
// the sale's totals) on bare twins of the sales tables, one transaction per
// scan.
//
// Prints per engine:
//   till-scan: scan to line at 300,000 articles p99 X ms (median M ms); ratio to 1,000 articles R; median to the
//   raw loop's Q <engine>
#include "benchdata/U_BenchData.h"
#include "benchdata/U_BenchOpen.h"
#include "benchdata/U_BenchRaw.h"
#include "support/U_TestToetsen.h"

#include "catalogue/U_Prijs.h"
#include "data/administrations/U_Inlogstatus.h"
#include "data/administrations/U_Modules.h"
#include "data/datamodule/MBTable.h"
#include "data/datamodule/U_DataMod_Ord.h"
#include "data/settings/U_InstellingSleutels.h"
#include "shell/startup/U_ApplicationEvents.h"
#include "platform/base/U_FormatSettings.h"
#include "sales/stock/U_DataMod_Mut.h"
#include "data/settings/U_Instellingen.h"
#include "foundation/U_FormRunner.h"
#include "foundation/U_NumbersAndDates.h"
#include "foundation/U_System.h"
#include "foundation/U_brcxGrid.h"
#include "platform/ui/U_GridTableView.h"
#include "platform/ui/U_Ribbon.h"
#include "shell/mainwindow/U_Hoofdscherm.h"
#include "shell/services/U_CentralModule.h"

#include <QAction>
#include <QApplication>
#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>

#include <algorithm>
#include <cstdio>
#include <map>
#include <random>
#include <stdexcept>
#include <vector>

using namespace brevanto;
using bench::Mediaan;
using bench::P99;
using bench::Say;

namespace {

// The sales tables the scans write; each gets a bare twin for the raw loop.
const char* const kTabellen[] = {"Verkoophandelingen", "Verkoop"};

constexpr int kScansPerVerkoop = 30;

// An article a scan can meet: the article it sells (a shortcut's mother),
// what the cashier may scan for it, and its price including VAT.
struct rArtikel {
  int nummer = -1;
  QString barcode;
  QString code;
  QString artikelcode;  // of the article sold, as the lines grid shows it
  Currency prijs;
};

struct rScan {
  QString invoer;
  const rArtikel* artikel = nullptr;
  Currency aantal;
};

void Stop(const QString& waarom) {
  throw std::runtime_error(waarom.toStdString());
}

// Plain articles and shortcuts drawn from the administration by number from
// a fixed seed (not timed).
struct rVoorraad {
  std::vector<rArtikel> gewoon;
  std::vector<rArtikel> snelkoppelingen;
};

rVoorraad ArtikelenTrekken(TDataMod_Ord& dm, std::mt19937& rng, int gewoon, int snel) {
  TDbConnection& db = dm.EDBDatabase.Connection();
  const qint64 hoogste = db.Execute(QStringLiteral("SELECT MAX(Nummer) FROM Artikels")).Scalar().ToInt64();
  std::uniform_int_distribution<qint64> vanaf(1, std::max<qint64>(1, hoogste));
  // An article the till sells as it is: in a group of its own (not archived,
  // not the quick-till group), no shortcut, no variants, with a price.
  const QString verkoopbaar = QStringLiteral(
      "m.Artikelgroep > 0 AND COALESCE(m.IsSnelkoppeling, FALSE) = FALSE AND COALESCE(m.optievariant, 0) NOT IN (1, "
      "2) AND m.Prijs > 0 AND m.Barcode IS NOT NULL");
  const auto lezen = [&](const TDbRow& r, int kolom) {
    rArtikel a;
    a.nummer = static_cast<int>(r[kolom].ToInt64());
    a.barcode = r[kolom + 1].ToText();
    a.code = r[kolom + 2].ToText();
    a.artikelcode = r[kolom + 3].ToText();
    // The line shows the price including VAT by the catalogue's rule.
    a.prijs = PrijsIncBTWVanArtikel(a.nummer, Currency::FromRaw(r[kolom + 4].ToDecimalRaw()));
    return a;
  };
  std::map<int, bool> gezien;
  rVoorraad v;
  for (int poging = 0; static_cast<int>(v.gewoon.size()) < gewoon && poging < gewoon * 20; ++poging) {
    const TDbResult r = db.Execute(QStringLiteral("SELECT m.Nummer, m.Barcode, m.Artikelcode, m.Artikelcode, m.Prijs "
                                                  "FROM Artikels m WHERE m.Nummer >= ? AND ") +
                                       verkoopbaar + QStringLiteral(" ORDER BY m.Nummer LIMIT 1"),
                                   {vanaf(rng)});
    if (r.IsEmpty() || r.rows[0][2].ToText().isEmpty())
      continue;
    rArtikel a = lezen(r.rows[0], 0);
    if (gezien[a.nummer] || dm.ArtikelHeeftOpties(a.nummer))
      continue;
    gezien[a.nummer] = true;
    v.gewoon.push_back(a);
  }
  for (int poging = 0; static_cast<int>(v.snelkoppelingen.size()) < snel && poging < snel * 20; ++poging) {
    const TDbResult r = db.Execute(
        QStringLiteral("SELECT m.Nummer, s.Barcode, m.Artikelcode, m.Artikelcode, m.Prijs FROM Artikels s JOIN "
                       "Artikels m ON m.Nummer = s.Snelkoppeling WHERE s.IsSnelkoppeling = TRUE AND s.Nummer >= ? AND "
                       "s.Barcode IS NOT NULL AND ") +
            verkoopbaar + QStringLiteral(" ORDER BY s.Nummer LIMIT 1"),
        {vanaf(rng)});
    if (r.IsEmpty())
      continue;
    rArtikel a = lezen(r.rows[0], 0);
    if (dm.ArtikelHeeftOpties(a.nummer))
      continue;
    v.snelkoppelingen.push_back(a);
  }
  if (v.gewoon.size() < 10 || v.snelkoppelingen.empty())
    Stop(QStringLiteral("too few articles to scan (%1 plain, %2 shortcuts)")
             .arg(v.gewoon.size())
             .arg(v.snelkoppelingen.size()));
  return v;
}

// The scans of the mix, from the fixed seed.
std::vector<rScan> ScansMaken(const rVoorraad& v, std::mt19937& rng, int aantal) {
  std::vector<rScan> scans;
  const rArtikel* vorige = nullptr;
  const auto gewoon = [&] { return &v.gewoon[rng() % v.gewoon.size()]; };
  for (int i = 0; i < aantal; ++i) {
    const unsigned soort = rng() % 10;
    rScan s;
    s.aantal = Currency::FromInteger(1);
    if (soort < 4 || (soort < 7 && (!vorige || i % kScansPerVerkoop == 0))) {
      s.artikel = gewoon();
      s.invoer = s.artikel->barcode;
    } else if (soort < 7) {
      s.artikel = vorige;
      s.invoer = vorige->barcode;
    } else if (soort == 7) {
      s.artikel = gewoon();
      s.invoer = QStringLiteral("3*") + s.artikel->barcode;
      s.aantal = Currency::FromInteger(3);
    } else if (soort == 8) {
      s.artikel = gewoon();
      s.invoer = s.artikel->code;
    } else {
      s.artikel = &v.snelkoppelingen[rng() % v.snelkoppelingen.size()];
      s.invoer = s.artikel->barcode;
    }
    vorige = s.artikel;
    scans.push_back(s);
  }
  return scans;
}

struct rMeting {
  std::vector<double> ms;
  std::vector<double> ruw;
};

// The quantity of the grid's line of the article, or nothing.
std::optional<Currency> GridAantal(TcxGridDBTableView& view, const QString& artikelcode) {
  const int code = view.ColumnOfField(QStringLiteral("Artikelcode"));
  const int aantal = view.ColumnOfField(QStringLiteral("Aantal"));
  QAbstractItemModel* m = view.model();
  for (int r = 0; r < m->rowCount(); ++r)
    if (m->index(r, code).data().toString() == artikelcode) {
      QString t = m->index(r, aantal).data().toString();
      t.remove(QLocale().groupSeparator()).replace(QLocale().decimalPoint(), QStringLiteral("."));
      return Currency::TryFromText(t);
    }
  return std::nullopt;
}

// The scans through the main window's till page.
std::vector<double> ViaHetScherm(THoofdscherm& w, TDataMod_Ord& dm, const std::vector<rScan>& scans) {
  QWidget* pagina = w.Pagina(QStringLiteral("TabSheet_Kassa"));
  auto* barcode = pagina ? pagina->findChild<QLineEdit*>(QStringLiteral("Edit_Barcode")) : nullptr;
  auto* view = pagina ? pagina->findChild<TcxGridDBTableView*>(QStringLiteral("Grid_KassaVerkopen2DBTableView1"))
                      : nullptr;
  auto* totaal = pagina ? pagina->findChild<QLabel*>(QStringLiteral("Label_Totaal")) : nullptr;
  if (!barcode || !view || !totaal)
    Stop(QStringLiteral("the till page lacks its barcode field, lines grid or total"));
  std::vector<double> tijden;
  std::map<int, Currency> regels;
  Currency som;
  QElapsedTimer klok;
  for (std::size_t i = 0; i < scans.size(); ++i) {
    if (i > 0 && i % kScansPerVerkoop == 0) {
      if (!dm.NieuweVerkoophandeling(sctPOS, -1, -1, -1, -1, /*cNieuweVerkoopForceren=*/true))
        Stop(QStringLiteral("no new till sale after scan %1").arg(i));
      w.KassaVerkoopVerversen();
      QApplication::processEvents();
      regels.clear();
      som = Currency();
    }
    const rScan& s = scans[i];
    if (QApplication::focusWidget() != barcode)
      barcode->setFocus(Qt::OtherFocusReason);
    bench::PerfMeten(true);
    klok.start();
    test::Typen(barcode, s.invoer);
    test::Toets(barcode, Qt::Key_Return);
    QApplication::processEvents();
    tijden.push_back(static_cast<double>(klok.nsecsElapsed()) / 1e6);
    bench::PerfMeten(false);
    regels[s.artikel->nummer] += s.aantal;
    som += s.artikel->prijs * s.aantal;
    const std::optional<Currency> getoond = GridAantal(*view, s.artikel->artikelcode);
    if (!getoond || *getoond != regels[s.artikel->nummer])
      Stop(QStringLiteral("scan %1 (%2): the grid shows %3 of article %4, expected %5")
               .arg(i)
               .arg(s.invoer, getoond ? getoond->ToText() : QStringLiteral("no line"))
               .arg(s.artikel->nummer)
               .arg(regels[s.artikel->nummer].ToText()));
    const QString verwacht = FormatFloat(u"#,##0.00", som, UserFormatSettings());
    if (totaal->text() != verwacht)
      Stop(QStringLiteral("scan %1 (%2): the total shows %3, expected %4").arg(i).arg(s.invoer, totaal->text(), verwacht));
  }
  return tijden;
}

// The raw loop's statements, one set per engine.
const char* const kPerBarcode =
    "SELECT Nummer, IsSnelkoppeling, Snelkoppeling, Artikelgroep, Prijs, Omschrijving FROM Artikels WHERE Barcode = ? "
    "LIMIT 1";
const char* const kPerCode =
    "SELECT Nummer, IsSnelkoppeling, Snelkoppeling, Artikelgroep, Prijs, Omschrijving FROM Artikels WHERE Artikelcode "
    "= ? LIMIT 1";
const char* const kPerNummer =
    "SELECT Nummer, IsSnelkoppeling, Snelkoppeling, Artikelgroep, Prijs, Omschrijving FROM Artikels WHERE Nummer = ?";
const char* const kRegel =
    "SELECT Nummer, Aantal FROM raw_verkoop WHERE Verkoophandelingnr = ? AND Artikelnr = ? AND "
    "(bedraghandmatiggewijzigd IS NULL OR bedraghandmatiggewijzigd = FALSE) ORDER BY Nummer LIMIT 1";
const char* const kOphogen = "UPDATE raw_verkoop SET Aantal = ?, Bedrag = ? WHERE Nummer = ?";
const char* const kToevoegen =
    "INSERT INTO raw_verkoop (Nummer, Verkoophandelingnr, Artikelnr, Aantal, Bedrag, Klantnr) VALUES (?, ?, ?, ?, "
    "?, ?)";
const char* const kTotalen =
    "UPDATE raw_verkoophandelingen SET BedragIncBTW = ?, Bedrag = ? WHERE Nummer = ?";
const char* const kKop = "INSERT INTO raw_verkoophandelingen (Nummer, Klantnr) VALUES (?, ?)";

// What the raw loop read for the scanned text: the article sold and its
// price, the invoer's quantity.
struct rGelezen {
  qint64 artikel = -1;
  bool snel = false;
  qint64 moeder = -1;
  Currency prijs;
  QByteArray omschrijving;
};

std::vector<double> RuwSQLite(const QString& bestand, const std::vector<rScan>& scans, int klant) {
  bench::TRawSQLite raw(bestand);
  sqlite3_stmt* perBarcode = raw.Prepare(kPerBarcode);
  sqlite3_stmt* perCode = raw.Prepare(kPerCode);
  sqlite3_stmt* perNummer = raw.Prepare(kPerNummer);
  sqlite3_stmt* regel = raw.Prepare(kRegel);
  sqlite3_stmt* ophogen = raw.Prepare(kOphogen);
  sqlite3_stmt* toevoegen = raw.Prepare(kToevoegen);
  sqlite3_stmt* totalen = raw.Prepare(kTotalen);
  sqlite3_stmt* kop = raw.Prepare(kKop);
  sqlite3_stmt* begin = raw.Prepare("BEGIN");
  sqlite3_stmt* commit = raw.Prepare("COMMIT");
  sqlite3_int64 volgendeRegel = raw.Hoogste("raw_verkoop") + 1;
  sqlite3_int64 verkoop = raw.Hoogste("raw_verkoophandelingen");
  const auto lees = [&](sqlite3_stmt* st) {
    rGelezen g;
    if (sqlite3_step(st) == SQLITE_ROW) {
      g.artikel = sqlite3_column_int64(st, 0);
      g.snel = sqlite3_column_int(st, 1) != 0;
      g.moeder = sqlite3_column_type(st, 2) == SQLITE_NULL ? -1 : sqlite3_column_int64(st, 2);
      g.prijs = Currency::FromDouble(sqlite3_column_double(st, 4));
      g.omschrijving = QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(st, 5)));
    }
    sqlite3_reset(st);
    return g;
  };
  std::vector<double> tijden;
  Currency som;
  QElapsedTimer klok;
  for (std::size_t i = 0; i < scans.size(); ++i) {
    if (i % kScansPerVerkoop == 0) {
      sqlite3_bind_int64(kop, 1, ++verkoop);
      sqlite3_bind_int64(kop, 2, klant);
      raw.Klaar(kop);
      som = Currency();
    }
    klok.start();
    raw.Klaar(begin);
    const QString tekst = scans[i].invoer;
    const qsizetype ster = tekst.indexOf(QLatin1Char('*'));
    const Currency aantal = ster < 0 ? Currency::FromInteger(1) : Currency::FromInteger(tekst.left(ster).toInt());
    const QByteArray code = (ster < 0 ? tekst : tekst.mid(ster + 1)).toUtf8();
    raw.Tekst(perBarcode, 1, code);
    rGelezen a = lees(perBarcode);
    if (a.artikel < 0) {
      raw.Tekst(perCode, 1, code);
      a = lees(perCode);
    }
    if (a.snel) {
      sqlite3_bind_int64(perNummer, 1, a.moeder);
      a = lees(perNummer);
    }
    if (a.artikel != scans[i].artikel->nummer)
      Stop(QStringLiteral("raw scan %1 (%2) found article %3").arg(i).arg(tekst).arg(a.artikel));
    sqlite3_bind_int64(regel, 1, verkoop);
    sqlite3_bind_int64(regel, 2, a.artikel);
    som += a.prijs * aantal;
    if (sqlite3_step(regel) == SQLITE_ROW) {
      const sqlite3_int64 nummer = sqlite3_column_int64(regel, 0);
      const Currency nieuw = Currency::FromDouble(sqlite3_column_double(regel, 1)) + aantal;
      sqlite3_reset(regel);
      sqlite3_bind_double(ophogen, 1, nieuw.ToDouble());
      sqlite3_bind_double(ophogen, 2, (a.prijs * nieuw).ToDouble());
      sqlite3_bind_int64(ophogen, 3, nummer);
      raw.Klaar(ophogen);
    } else {
      sqlite3_reset(regel);
      sqlite3_bind_int64(toevoegen, 1, volgendeRegel++);
      sqlite3_bind_int64(toevoegen, 2, verkoop);
      sqlite3_bind_int64(toevoegen, 3, a.artikel);
      sqlite3_bind_double(toevoegen, 4, aantal.ToDouble());
      sqlite3_bind_double(toevoegen, 5, (a.prijs * aantal).ToDouble());
      sqlite3_bind_int64(toevoegen, 6, klant);
      raw.Klaar(toevoegen);
    }
    sqlite3_bind_double(totalen, 1, som.ToDouble());
    sqlite3_bind_double(totalen, 2, som.ToDouble());
    sqlite3_bind_int64(totalen, 3, verkoop);
    raw.Klaar(totalen);
    raw.Klaar(commit);
    tijden.push_back(static_cast<double>(klok.nsecsElapsed()) / 1e6);
  }
  return tijden;
}

struct TPgUitslag {
  PGresult* r = nullptr;
  ~TPgUitslag() { PQclear(r); }
};

std::vector<double> RuwPostgres(const TDbConnectionParams& params, const std::vector<rScan>& scans, int klant) {
  PGconn* c = bench::RawPostgresConnection(params);
  struct rSluiten {
    PGconn* c;
    ~rSluiten() { PQfinish(c); }
  } sluiten{c};
  const std::pair<const char*, const char*> statements[] = {
      {"barcode", kPerBarcode}, {"code", kPerCode},     {"nummer", kPerNummer}, {"regel", kRegel},
      {"ophogen", kOphogen},    {"toevoegen", kToevoegen}, {"totalen", kTotalen}, {"kop", kKop}};
  for (const auto& [naam, sql] : statements)
    bench::PgVoorbereiden(c, naam, sql);
  const auto uitvoeren = [&](const char* naam, const std::vector<QByteArray>& waarden) {
    std::vector<const char*> p;
    for (const QByteArray& w : waarden)
      p.push_back(w.constData());
    PGresult* r = PQexecPrepared(c, naam, static_cast<int>(p.size()), p.data(), nullptr, nullptr, 0);
    const ExecStatusType s = PQresultStatus(r);
    if (s != PGRES_TUPLES_OK && s != PGRES_COMMAND_OK) {
      const std::string fout = PQresultErrorMessage(r);
      PQclear(r);
      throw std::runtime_error(fout);
    }
    return r;
  };
  const auto simpel = [&](const char* sql) {
    TPgUitslag u{PQexec(c, sql)};
    if (PQresultStatus(u.r) != PGRES_COMMAND_OK && PQresultStatus(u.r) != PGRES_TUPLES_OK)
      throw std::runtime_error(PQresultErrorMessage(u.r));
  };
  const auto hoogste = [&](const char* tabel) {
    TPgUitslag u{PQexec(c, QByteArray("SELECT COALESCE(MAX(nummer), 0) FROM ").append(tabel).constData())};
    return QByteArray(PQgetvalue(u.r, 0, 0)).toLongLong();
  };
  qint64 volgendeRegel = hoogste("raw_verkoop") + 1;
  qint64 verkoop = hoogste("raw_verkoophandelingen");
  const auto lees = [&](const char* naam, const QByteArray& waarde) {
    TPgUitslag u{uitvoeren(naam, {waarde})};
    rGelezen g;
    if (PQntuples(u.r) > 0) {
      g.artikel = QByteArray(PQgetvalue(u.r, 0, 0)).toLongLong();
      g.snel = QByteArray(PQgetvalue(u.r, 0, 1)) == "t";
      g.moeder = PQgetisnull(u.r, 0, 2) ? -1 : QByteArray(PQgetvalue(u.r, 0, 2)).toLongLong();
      g.prijs = Currency::FromText(QString::fromLatin1(PQgetvalue(u.r, 0, 4)));
      g.omschrijving = QByteArray(PQgetvalue(u.r, 0, 5));
    }
    return g;
  };
  const auto getal = [](qint64 n) { return QByteArray::number(n); };
  const auto bedrag = [](Currency b) { return b.ToText().toLatin1(); };
  std::vector<double> tijden;
  Currency som;
  QElapsedTimer klok;
  for (std::size_t i = 0; i < scans.size(); ++i) {
    if (i % kScansPerVerkoop == 0) {
      TPgUitslag u{uitvoeren("kop", {getal(++verkoop), getal(klant)})};
      som = Currency();
    }
    klok.start();
    simpel("BEGIN");
    const QString tekst = scans[i].invoer;
    const qsizetype ster = tekst.indexOf(QLatin1Char('*'));
    const Currency aantal = ster < 0 ? Currency::FromInteger(1) : Currency::FromInteger(tekst.left(ster).toInt());
    const QByteArray code = (ster < 0 ? tekst : tekst.mid(ster + 1)).toUtf8();
    rGelezen a = lees("barcode", code);
    if (a.artikel < 0)
      a = lees("code", code);
    if (a.snel)
      a = lees("nummer", getal(a.moeder));
    if (a.artikel != scans[i].artikel->nummer)
      Stop(QStringLiteral("raw scan %1 (%2) found article %3").arg(i).arg(tekst).arg(a.artikel));
    som += a.prijs * aantal;
    TPgUitslag regel{uitvoeren("regel", {getal(verkoop), getal(a.artikel)})};
    if (PQntuples(regel.r) > 0) {
      const Currency nieuw = Currency::FromText(QString::fromLatin1(PQgetvalue(regel.r, 0, 1))) + aantal;
      TPgUitslag u{uitvoeren("ophogen", {bedrag(nieuw), bedrag(a.prijs * nieuw), QByteArray(PQgetvalue(regel.r, 0, 0))})};
    } else {
      TPgUitslag u{uitvoeren("toevoegen", {getal(volgendeRegel++), getal(verkoop), getal(a.artikel), bedrag(aantal),
                                           bedrag(a.prijs * aantal), getal(klant)})};
    }
    TPgUitslag t{uitvoeren("totalen", {bedrag(som), bedrag(som), getal(verkoop)})};
    simpel("COMMIT");
    tijden.push_back(static_cast<double>(klok.nsecsElapsed()) / 1e6);
  }
  return tijden;
}

void AdministratieOpties(bench::rBenchDataOptions& options, int n) {
  options.articles = n;
  options.customers = 200;
  options.till = true;
  options.lookupExtras = true;
}

rMeting Meten(TCentralModule& central, bool postgres, int artikelen, int aantal) {
  bench::TOpenBenchAdmin open(central, postgres, QStringLiteral("tillscan"), QString::number(artikelen));
  TDataMod_Ord& dm = open.dm;
  // The stock module books what every scanned line takes from stock, as
  // while the program runs.
  TDataMod_Mut mutaties;
  TDbConnection& db = dm.EDBDatabase.Connection();
  // The generator's till-only cashier, on the classic till, the first till.
  const int kassier =
      static_cast<int>(db.Execute(QStringLiteral("SELECT Nummer FROM Werknemers WHERE Inlognaam = 'kassa'"))
                           .Scalar()
                           .ToInt64());
  if (kassier <= 0)
    Stop(QStringLiteral("the administration has no till cashier"));
  LoggedInEmployeeNumber = kassier;
  LoggedInEmployeeName = QStringLiteral("kassa");
  brModulesEnRechten().GetUserrights(kassier);
  HoofdschermGeactiveerd = true;
  HuidigeKassanummer =
      static_cast<int>(db.Execute(QStringLiteral("SELECT MIN(Nummer) FROM Kassas")).Scalar().ToInt64());
  InstellingNrOpslaanInt(tInstellingNr::POS_Interface, QString(), 0);
  // No pole display is attached to the bench's workstation.
  SetSales_POS_Customerdisplay_On(false);
  FormRunnerWaits() = {1, 1};

  std::mt19937 rng(6060);
  const rVoorraad voorraad = ArtikelenTrekken(dm, rng, 600, 60);
  const std::vector<rScan> scans = ScansMaken(voorraad, rng, aantal);
  rMeting m;
  {
    THoofdscherm w;
    w.resize(1024, 768);
    w.Ribbon->setEnabled(true);
    w.show();
    w.activateWindow();
    PumpEventsFor(50);
    w.Action_Kassa->trigger();
    w.activateWindow();
    PumpEventsFor(50);
    if (w.ActievePagina() != QLatin1String("TabSheet_Kassa"))
      Stop(QStringLiteral("the till page did not open (%1)").arg(w.ActievePagina()));
    Say(QStringLiteral("%1 scans through the till page").arg(scans.size()));
    m.ms = ViaHetScherm(w, dm, scans);
  }
  Say(QStringLiteral("the raw loop"));
  bench::RawTwinsMaken(db, kTabellen);
  const int klant = GetPos_StdCustomer();
  const TDbConnectionParams params = dm.EDBDatabase.Params();
  try {
    m.ruw = postgres ? RuwPostgres(params, scans, klant) : RuwSQLite(params.file, scans, klant);
  } catch (...) {
    bench::RawTwinsWeg(db, kTabellen);
    throw;
  }
  bench::RawTwinsWeg(db, kTabellen);
  HuidigeKassanummer = 0;
  InlogstatusWissen();
  brModulesEnRechten().Clear();
  HoofdschermGeactiveerd = false;
  return m;
}

}  // namespace

int main(int argc, char** argv) {
  const QString work = bench::PrepareBenchPlaces(argc, argv, QStringLiteral("/tmp/brevanto-bench-tillscan"));
  QApplication app(argc, argv);
  QCommandLineParser parser;
  parser.addHelpOption();
  const QCommandLineOption scansOption(QStringLiteral("scans"), QStringLiteral("Scans per administration."),
                                       QStringLiteral("N"), QStringLiteral("2000"));
  parser.addOptions({bench::WorkOption(), scansOption, bench::EngineOption()});
  parser.process(app);
  bench::InstallProgramIni(work);
  bench::InstallBenchPresenter();
  QLocale::setDefault(QLocale(QLocale::Dutch, QLocale::Netherlands));
  const int aantal = std::max(kScansPerVerkoop, parser.value(scansOption).toInt());

  TCentralModule central;
  int rc = 0;
  try {
    const QString klein = bench::BenchAdministratie(work, 1000, AdministratieOpties);
    const QString groot = bench::BenchAdministratie(work, 300000, AdministratieOpties);
    for (const bool postgres : {false, true}) {
      if (!bench::EngineMeten(postgres))
        continue;
      const char* engine = postgres ? "PostgreSQL" : "SQLite";
      central.SetAdminFolder(klein);
      const rMeting k = Meten(central, postgres, 1000, aantal);
      central.SetAdminFolder(groot);
      const rMeting g = Meten(central, postgres, 300000, aantal);
      std::printf("  (1,000 articles: p99 %.2f ms, median %.2f ms; raw loop median %.3f ms at 1,000, %.3f ms at "
                  "300,000 articles; median ratio %.2f)\n",
                  P99(k.ms), Mediaan(k.ms), Mediaan(k.ruw), Mediaan(g.ruw), Mediaan(g.ms) / Mediaan(k.ms));
      std::printf("till-scan: scan to line at 300,000 articles p99 %.1f ms (median %.1f ms); ratio to 1,000 articles "
                  "%.2f; median to the raw loop's %.1f %s\n",
                  P99(g.ms), Mediaan(g.ms), P99(g.ms) / P99(k.ms), Mediaan(g.ms) / Mediaan(g.ruw), engine);
      std::fflush(stdout);
    }
  } catch (const std::exception& e) {
    std::printf("bench-till-scan: %s\n", e.what());
    rc = 1;
  }
  central.SetAdminFolder(QString());
  return rc;
}
