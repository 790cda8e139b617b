// bench-article-copy [--work DIR] [--articles N] [--runs R] [--engine sqlite|postgresql]
//
// Copying the 1,000 articles of the picture node of an administration of
// 100,000 articles made by the generator with its catalogue extras (side
// rows, options, variants, pictures, lightbox pictures, media blocks) and
// pasting them onto another node, through the copy state the article
// window's commands call, on SQLite and, moved into the benchmark cluster of
// tools/testdb, on PostgreSQL: timed from the copy to the end of the paste.
// The raw copy moves the same rows with the engine's own statements (SQLite
// C API, libpq): a temporary old-to-new number table, one INSERT ... SELECT
// per table, in one transaction; and the same files with
// std::filesystem::copy_file. Prints per engine
//   article-copy: 1,000 articles with their rows and files in X s; ratio to a raw copy R <engine>
#include "benchdata/U_BenchData.h"
#include "benchdata/U_BenchOpen.h"

#include "catalogue/U_ArtikelKopieren.h"
#include "catalogue/options/U_Opties.h"
#include "data/administrations/U_Mappen.h"
#include "data/datamodule/U_DataMod_Ord.h"
#include "foundation/U_files.h"
#include "platform/db/U_DbSQLite.h"
#include "shell/services/U_CentralModule.h"

#include <libpq-fe.h>
#include <sqlite3.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <vector>

using namespace brevanto;
using bench::Say;

namespace {

// Column names are read from the table definition, so they are quoted, and lower case because
// PostgreSQL takes a quoted name literally: Q("FotoMini") gives "fotomini" between double quotes.
QString Q(const QString& naam) {
  return QLatin1Char('"') + naam.toLower() + QLatin1Char('"');
}

// The columns of a table but the named ones and identities, quoted.
QStringList Kolommen(TDbConnection& db, const QString& tabel, const QStringList& zonder) {
  // The names in zonder must be given in lower case, because each column is lowered before the
  // comparison. A table that cannot be read gives an empty list.
  QStringList uit;
  if (const auto def = db.ReadTable(tabel))
    for (const TDbColumnDef& c : def->columns)
      if (c.identity == ikNone && !zonder.contains(c.name.toLower()))
        uit << Q(c.name);
  return uit;
}

// The leading comma lets the list follow a fixed first column directly. An empty list gives an
// empty string, so a table with no further columns still yields a valid statement.
QString MetKomma(const QStringList& k) {
  return k.isEmpty() ? QString() : QStringLiteral(", ") + k.join(QStringLiteral(", "));
}

// Keeps the order of k, so the SELECT list made here lines up column by column with the INSERT
// list MetKomma makes from the same k. With k holding "a" and "b" and p = t. the result is ,
// t."a", t."b".
QString Prefixed(const QStringList& k, const QString& p) {
  QStringList uit;
  for (const QString& c : k)
    uit << p + c;
  return MetKomma(uit);
}

// The raw copy's statements: every article of the node and its variants
// gets the number old + offset; option lines, dates, library choices and
// exclusion rules get their number + an offset of their table, so that
// their child rows follow by arithmetic.
QStringList RawStatements(TDbConnection& db, const rPlakDoel& doel, qint64 node, bool postgres) {
  // An offset is the highest number in the table plus 10,000,000, so old + offset lies above every
  // number in use; COALESCE makes an empty table count as 0. With 100,000 as the highest article,
  // the offset is 10,100,000 and article 500 becomes 10,100,500.
  const auto max = [&](const QString& tabel, const QString& kolom) {
    return db.Execute(QStringLiteral("SELECT COALESCE(MAX(%1), 0) FROM %2").arg(kolom, tabel)).Scalar().ToInt64() +
           10000000;
  };
  const qint64 off = max(QStringLiteral("Artikels"), QStringLiteral("Nummer"));
  QStringList s;
  // The map lives in the connection that runs the statements, not in db, which is only read here.
  // The primary key on oud allows one new number per article.
  s << (postgres ? QStringLiteral("CREATE TEMP TABLE bench_map (oud INTEGER PRIMARY KEY, nieuw INTEGER) ON COMMIT DROP")
                 : QStringLiteral("CREATE TEMP TABLE bench_map (oud INTEGER PRIMARY KEY, nieuw INTEGER)"));
  s << QStringLiteral("INSERT INTO bench_map SELECT Nummer, Nummer + %1 FROM Artikels WHERE Subcategorie = %2")
           .arg(off)
           .arg(node);
  // DISTINCT because several articles can share a variant, NOT IN because a variant can itself be
  // an article of the node: either would otherwise break the map's primary key.
  s << QStringLiteral(
           "INSERT INTO bench_map SELECT DISTINCT v.Variant, v.Variant + %1 FROM Artikelvarianten v JOIN "
           "bench_map m ON m.oud = v.Artikel WHERE v.Variant NOT IN (SELECT oud FROM bench_map)")
           .arg(off);
  // Left out are the columns the INSERT fills itself (number, group, category, subcategory), the
  // picture names the UPDATE below sets, and columns such as the stock counts, which the new rows
  // leave to the table's default.
  const QStringList art = Kolommen(db, QStringLiteral("Artikels"),
                                   {"nummer", "label", "createdon", "aantallabels", "voorraad", "comvoorraad",
                                    "netstock", "geplandinkomend", "geplanduitgaand", "aantalvraag", "aantalaanbod",
                                    "fotoklein", "fotogroot", "barcode", "artikelgroep", "categorie", "subcategorie"});
  // Articles in group -4 stay in that group without category or subcategory; the others land on
  // the target node. The map joined here holds both the node's articles and their variants, so one
  // statement copies both.
  s << QStringLiteral(
           "INSERT INTO Artikels (Nummer, Artikelgroep, Categorie, Subcategorie%1) SELECT m.nieuw, CASE WHEN "
           "a.Artikelgroep = -4 THEN -4 ELSE %2 END, CASE WHEN a.Artikelgroep = -4 THEN NULL ELSE %3 END, "
           "CASE WHEN a.Artikelgroep = -4 THEN NULL ELSE %4 END%5 FROM Artikels a JOIN bench_map m ON "
           "m.oud = a.Nummer")
           .arg(MetKomma(art))
           .arg(doel.groep.ToInt64())
           .arg(doel.categorie.ToInt64())
           .arg(doel.subcategorie.ToInt64())
           .arg(Prefixed(art, QStringLiteral("a.")));
  // Runs after the INSERT because it needs the new numbers. The names, such as 10100500.jpg, are
  // the ones RawFiles gives the copied picture files, so the two must change together.
  s << QStringLiteral(
      "UPDATE Artikels SET FotoKlein = CAST(Nummer AS VARCHAR(20)) || '.jpg', FotoGroot = "
      "CAST(Nummer AS VARCHAR(20)) || '.jpg', FotoMini = CAST(Nummer AS VARCHAR(20)) || '.jpg', "
      "fotozoom = CAST(Nummer AS VARCHAR(20)) || '.jpg', PublicatieStatus = 1, snelkopmoeder = Nummer "
      "WHERE Nummer IN (SELECT nieuw FROM bench_map)");
  // Tables keyed by the article alone.
  const QList<QPair<QString, QString>> eenvoudig{
      {"ArtikelenTalen", "Artikelnummer"}, {"Artikelencm", "Masterartikelnr"}, {"Artikelbezorgvuitsl", "Artikelnr"},
      {"artattributen", "artnr"},          {"artikelartikeltag", "artnr"},     {"artikelmultishopprijs", "artikelnr"}};
  for (const auto& [tabel, kolom] : eenvoudig) {
    const QStringList k = Kolommen(db, tabel, {kolom.toLower(), "createdon"});
    s << QStringLiteral("INSERT INTO %1 (%2%3) SELECT m.nieuw%4 FROM %1 t JOIN bench_map m ON m.oud = t.%2")
             .arg(tabel, Q(kolom), MetKomma(k), Prefixed(k, QStringLiteral("t.")));
  }
  {
    // A lightbox file name starts with the article number. SUBSTR counts from 1, so length + 1 is
    // the first character after it: for old article 500, 500_1.jpg keeps _1.jpg and becomes
    // 10100500_1.jpg. RawFiles renames the files by the same rule.
    const QStringList k = Kolommen(db, QStringLiteral("Artikellightbox"), {"artikelnr", "klein", "groot", "createdon"});
    s << QStringLiteral(
             "INSERT INTO Artikellightbox (Artikelnr, Klein, Groot%1) SELECT m.nieuw, CAST(m.nieuw AS "
             "VARCHAR(20)) || SUBSTR(t.Klein, LENGTH(CAST(m.oud AS VARCHAR(20))) + 1), CAST(m.nieuw AS "
             "VARCHAR(20)) || SUBSTR(t.Groot, LENGTH(CAST(m.oud AS VARCHAR(20))) + 1)%2 FROM "
             "Artikellightbox t JOIN bench_map m ON m.oud = t.Artikelnr")
             .arg(MetKomma(k), Prefixed(k, QStringLiteral("t.")));
  }
  // Numbered child rows with their own children.
  QList<qint64> lijstOff;
  // Grows into an SQL CASE that translates an option line number by its list: every list has its
  // own table and so its own offset. The exclusion conditions and options further down use it.
  QString regelCase = QStringLiteral("CASE c.optienr");
  for (int n = 1; n <= kOptielijsten; ++n) {
    const QString regels = OptieregelTabel(n), talen = OptieregelTalenTabel(n);
    // One offset serves the lines and their translations, so that a translation keeps the number
    // of the line it belongs to.
    const qint64 o = max(regels, QStringLiteral("Nummer"));
    lijstOff << o;
    regelCase += QStringLiteral(" WHEN %1 THEN c.optieregelnr + %2").arg(n).arg(o);
    const QStringList k = Kolommen(db, regels, {"artikelnr", "nummer", "createdon"});
    s << QStringLiteral(
             "INSERT INTO %1 (Artikelnr, Nummer%2) SELECT m.nieuw, t.Nummer + %3%4 FROM %1 t JOIN "
             "bench_map m ON m.oud = t.Artikelnr")
             .arg(regels, MetKomma(k))
             .arg(o)
             .arg(Prefixed(k, QStringLiteral("t.")));
    const QStringList kt = Kolommen(db, talen, {"artikelnr", "nummer", "createdon"});
    s << QStringLiteral(
             "INSERT INTO %1 (Artikelnr, Nummer%2) SELECT m.nieuw, t.Nummer + %3%4 FROM %1 t JOIN "
             "bench_map m ON m.oud = t.Artikelnr")
             .arg(talen, MetKomma(kt))
             .arg(o)
             .arg(Prefixed(kt, QStringLiteral("t.")));
  }
  // A row whose list number is outside 1 to kOptielijsten keeps its line number as it is.
  regelCase += QStringLiteral(" ELSE c.optieregelnr END");
  // Two parent tables, each with a translation table under the same number; as with the option
  // lines, parent and translations share the parent's offset.
  for (const auto& [tabel, talen, nr] :
       {std::tuple<QString, QString, QString>{"Artikeldatumtijd", "ArtikeldatumtijdTalen", "Nummer"},
        {"artikelafbbiblio", "artikelafbbibliotalen", "nummer"}}) {
    const qint64 o = max(tabel, nr);
    const QStringList k = Kolommen(db, tabel, {"artikelnr", nr.toLower(), "createdon"});
    s << QStringLiteral(
             "INSERT INTO %1 (Artikelnr, %2%3) SELECT m.nieuw, t.%2 + %4%5 FROM %1 t JOIN bench_map m ON "
             "m.oud = t.Artikelnr")
             .arg(tabel, nr, MetKomma(k))
             .arg(o)
             .arg(Prefixed(k, QStringLiteral("t.")));
    const QStringList kt = Kolommen(db, talen, {"artikelnr", nr.toLower(), "createdon"});
    s << QStringLiteral(
             "INSERT INTO %1 (Artikelnr, %2%3) SELECT m.nieuw, t.%2 + %4%5 FROM %1 t JOIN bench_map m ON "
             "m.oud = t.Artikelnr")
             .arg(talen, nr, MetKomma(kt))
             .arg(o)
             .arg(Prefixed(kt, QStringLiteral("t.")));
  }
  {
    // These rules are numbered across all articles, and their child rows are moved by the same
    // offset o.
    const qint64 o = max(QStringLiteral("artikeloptieuitsluitingsregel"), QStringLiteral("nummer"));
    s << QStringLiteral(
             "INSERT INTO artikeloptieuitsluitingsregel (artikelnr, nummer, volgorde, omschrijving) SELECT "
             "m.nieuw, t.nummer + %1, t.volgorde, t.omschrijving FROM artikeloptieuitsluitingsregel t JOIN "
             "bench_map m ON m.oud = t.artikelnr")
             .arg(o);
    // The two child tables are tied to an article only through their rule, hence the join by way
    // of r. The join uses the old rule number and the SELECT writes the new one; the copied rules,
    // already inserted, have articles that are not in oud and so do not match.
    for (const char* deel : {"artikeloptieuitsluitingconditie", "artikeloptieuitsluitingoptie"})
      s << QStringLiteral(
               "INSERT INTO %1 (uitsluitnr, optienr, optieregelnr) SELECT c.uitsluitnr + %2, c.optienr, %3 "
               "FROM %1 c JOIN artikeloptieuitsluitingsregel r ON r.nummer = c.uitsluitnr JOIN bench_map m "
               "ON m.oud = r.artikelnr")
               .arg(QLatin1String(deel))
               .arg(o)
               .arg(regelCase);
  }
  {
    // Both ends of a link are translated, the article through m and the variant through w. The
    // WHERE keeps to links owned by the node's own articles, since the map also holds variants,
    // which may own links themselves. The copies lie on another node and do not match.
    const QStringList k = Kolommen(db, QStringLiteral("Artikelvarianten"), {"artikel", "variant", "createdon"});
    s << QStringLiteral(
             "INSERT INTO Artikelvarianten (Artikel, Variant%1) SELECT m.nieuw, w.nieuw%2 FROM "
             "Artikelvarianten t JOIN bench_map m ON m.oud = t.Artikel JOIN bench_map w ON w.oud = t.Variant "
             "WHERE m.oud IN (SELECT Nummer FROM Artikels WHERE Subcategorie = %3)")
             .arg(MetKomma(k), Prefixed(k, QStringLiteral("t.")))
             .arg(node);
  }
  // SQLite has no ON COMMIT DROP, so there the map is dropped as the last statement of the
  // transaction.
  if (!postgres)
    s << QStringLiteral("DROP TABLE bench_map");
  return s;
}

// A source and a target path, for a single file or for a whole folder.
struct rBestand {
  std::string bron, doel;
};

// The files of the raw copy: the four sizes, the lightbox pictures and the
// media-block folders of every article of the node and its variants.
std::vector<rBestand> RawFiles(TDbConnection& db, qint64 node, qint64 off, std::vector<rBestand>& mappen) {
  // Only gathers the paths, so that looking them up stays outside the timed part. Single files are
  // returned, folders are appended to mappen. off must be the article offset used in
  // RawStatements, or the files will not carry the names in the copied rows.
  std::vector<rBestand> uit;
  // UNION drops duplicates, so a variant shared by several articles gives its files once.
  const TDbResult r = db.Execute(
      QStringLiteral("SELECT Nummer FROM Artikels WHERE Subcategorie = ? UNION SELECT v.Variant FROM Artikelvarianten "
                     "v JOIN Artikels a ON a.Nummer = v.Artikel WHERE a.Subcategorie = ?"),
      {node, node});
  const QString maps[] = {GeefMapPicturesArticlesMini(), GeefMapPicturesArticlesSmall(), GeefMapPicturesArticlesBig(),
                          GeefMapPicturesArticlesZoom()};
  for (const TDbRow& rij : r.rows) {
    const qint64 a = rij[0].ToInt64();
    for (const QString& m : maps) {
      const QString b = m + QStringLiteral("/%1.jpg").arg(a);
      // Pictures that are not on disk are passed over; copy_file would throw on them.
      if (QFileInfo::exists(b))
        uit.push_back({b.toStdString(), (m + QStringLiteral("/%1.jpg").arg(a + off)).toStdString()});
    }
    for (const TDbRow& l :
         db.Execute(QStringLiteral("SELECT Klein, Groot FROM Artikellightbox WHERE Artikelnr = ?"), {a}).rows)
      for (int k = 0; k < 2; ++k) {
        // k = 0 pairs the name in Klein with the small folder, k = 1 the name in Groot with the
        // big one.
        const QString m = k == 0 ? GeefMapPicturesArticlesLightboxSmall() : GeefMapPicturesArticlesLightboxBig();
        const QString naam = l[k].ToText();
        const QString b = m + u'/' + naam;
        // Swaps the old number at the start of the name for the new one, as the SUBSTR in
        // RawStatements does for the row.
        if (QFileInfo::exists(b))
          uit.push_back({b.toStdString(),
                         (m + u'/' + QString::number(a + off) + naam.mid(QString::number(a).size())).toStdString()});
      }
    for (const char* soort : {"s", "l"}) {
      const QString b = GeefMediablokMap(0, QString::number(a), QLatin1String(soort), QString(), false);
      if (QFileInfo(b).isDir())
        mappen.push_back(
            {b.toStdString(),
             GeefMediablokMap(0, QString::number(a + off), QLatin1String(soort), QString(), false).toStdString()});
    }
  }
  return uit;
}

// Errors surface as filesystem exceptions, which end the benchmark through the catch in main.
void CopyFiles(const std::vector<rBestand>& bestanden, const std::vector<rBestand>& mappen) {
  for (const rBestand& b : bestanden)
    std::filesystem::copy_file(b.bron, b.doel, std::filesystem::copy_options::overwrite_existing);
  for (const rBestand& m : mappen) {
    // A recursive copy creates the target folder itself but not the folders above it, so these are
    // made first.
    std::filesystem::create_directories(std::filesystem::path(m.doel).parent_path());
    std::filesystem::copy(m.bron, m.doel,
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
  }
}

double RawSQLite(const QString& file, const QStringList& sql, const std::vector<rBestand>& bestanden,
                 const std::vector<rBestand>& mappen) {
  sqlite3* db = nullptr;
  // Without SQLITE_OPEN_CREATE a wrong path is an error instead of a new, empty database.
  if (sqlite3_open_v2(QFile::encodeName(file).constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
    throw std::runtime_error("cannot open the database file");
  // SQLite keeps collations per connection, so this one needs UNI_CI registered before a statement
  // touches a column or index that uses it.
  sqlite3_create_collation_v2(db, "UNI_CI", SQLITE_UTF8, nullptr, &UniCiCollationCallback, nullptr);
  QElapsedTimer t;
  // Opening the connection is not counted; the transaction, the file copies and the commit are.
  t.start();
  char* fout = nullptr;
  // IMMEDIATE takes the write lock at the start instead of at the first INSERT.
  sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
  for (const QString& s : sql)
    if (sqlite3_exec(db, s.toUtf8().constData(), nullptr, nullptr, &fout) != SQLITE_OK)
      throw std::runtime_error(std::string(fout ? fout : "?") + ": " + s.toStdString());
  // Copied before the COMMIT, so a failing file copy throws before the rows are committed.
  CopyFiles(bestanden, mappen);
  sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
  const double s = t.nsecsElapsed() / 1e9;
  sqlite3_close_v2(db);
  return s;
}

double RawPostgres(const TDbConnectionParams& p, const QStringList& sql, const std::vector<rBestand>& bestanden,
                   const std::vector<rBestand>& mappen) {
  PGconn* conn = bench::RawPostgresConnection(p);
  QElapsedTimer t;
  t.start();
  // Runs one statement and frees its result on both paths. The error text is copied into a string
  // before anything is released.
  const auto exec = [&](const QString& s) {
    PGresult* r = PQexec(conn, s.toUtf8().constData());
    const auto status = PQresultStatus(r);
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
      const std::string e = PQerrorMessage(conn);
      PQclear(r);
      throw std::runtime_error(e + ": " + s.toStdString());
    }
    PQclear(r);
  };
  // The explicit transaction is also what keeps bench_map alive: outside a transaction block ON
  // COMMIT DROP would remove it right after its creation.
  exec(QStringLiteral("BEGIN"));
  for (const QString& s : sql)
    exec(s);
  CopyFiles(bestanden, mappen);
  exec(QStringLiteral("COMMIT"));
  const double s = t.nsecsElapsed() / 1e9;
  PQfinish(conn);
  return s;
}

// The first match wins. The loop stops one short of the end, so a name without a value after it
// gives standaard; a value that is not a number gives 0.
int Optie(int argc, char** argv, const char* naam, int standaard) {
  for (int i = 1; i + 1 < argc; ++i)
    if (qstrcmp(argv[i], naam) == 0)
      return QString::fromLocal8Bit(argv[i + 1]).toInt();
  return standaard;
}

}  // namespace

int main(int argc, char** argv) {
  const QString work = bench::PrepareBenchPlaces(argc, argv, QStringLiteral("/tmp/brevanto-bench-article-copy"));
  const int artikelen = Optie(argc, argv, "--articles", 100000);
  // At least one run, so that the medians have a value to work with.
  const int runs = std::max(1, Optie(argc, argv, "--runs", 3));
  QApplication app(argc, argv);
  bench::InstallProgramIni(work);
  bench::InstallBenchPresenter();

  const QString sjabloon =
      bench::BenchAdministratie(work, artikelen, [](bench::rBenchDataOptions& options, int artikels) {
        options.articles = artikels;
        options.customers = 100;
        options.lookupExtras = true;
        options.catalogueExtras = true;
      });
  try {
    for (const bool postgres : {false, true}) {
      if (!bench::EngineMeten(postgres))
        continue;
      // Every engine on a fresh copy of the administration: the runs fill it.
      const QString folder = work + QStringLiteral("/run");
      // Clears what an earlier engine or an earlier start of the program left behind.
      QDir(folder).removeRecursively();
      if (!CopyFolderTree(sjabloon, folder, true))
        throw std::runtime_error("the administration was not copied");
      TCentralModule central;
      central.SetAdminFolder(folder);
      bench::TOpenBenchAdmin open(central, postgres, QStringLiteral("articlecopy"), QString::number(artikelen));
      TDataMod_Ord& dm = open.dm;
      TDbConnection& db = dm.EDBDatabase.Connection();
      const qint64 node =
          db.Execute(QStringLiteral("SELECT Subcategorienr FROM Subcategorieen WHERE Omschrijving = 'Fotoreeks'"))
              .Scalar()
              .ToInt64();
      QList<int> bron;
      for (const TDbRow& r :
           db.Execute(QStringLiteral("SELECT Nummer FROM Artikels WHERE Subcategorie = ? ORDER BY Nummer"), {node})
               .rows)
        bron << static_cast<int>(r[0].ToInt64());
      // The printed line speaks of 1,000 articles, so any other number in the node stops the
      // benchmark.
      if (bron.size() != 1000)
        throw std::runtime_error(std::to_string(bron.size()) + " articles in the picture node");
      // The target must differ from the source node: copies landing in the node itself would be
      // picked up by the next raw copy, whose statements select by subcategory.
      const TDbRow doelRij = db.Execute(QStringLiteral("SELECT Artikelgroep, Categorie, Subcategorienr FROM "
                                                       "Subcategorieen WHERE Subcategorienr <> ? ORDER BY "
                                                       "Subcategorienr DESC LIMIT 1"),
                                        {node})
                                 .rows.front();
      rPlakDoel doel{doelRij[0], doelRij[1], doelRij[2], {}};
      doel.standaardBTW = DoelBTWVanGroep(db, doel.groep);

      std::vector<double> ons, ruw;
      // Each run pastes and then copies raw into the same administration, so later runs work on
      // larger tables. The source node itself stays at its 1,000 articles.
      for (int run = 0; run < runs; ++run) {
        QElapsedTimer klok;
        bench::PerfMeten(true);
        klok.start();
        TArtikelKopieStaat staat;
        staat.Kopieren(bron);
        const rPlakVerslag verslag = staat.Plakken(db, doel);
        bench::PerfMeten(false);
        ons.push_back(klok.nsecsElapsed() / 1e9);
        // A paste that left articles out would look faster than it is, so its time is not
        // accepted.
        if (verslag.gekopieerd.size() != bron.size())
          throw std::runtime_error("the paste copied " + std::to_string(verslag.gekopieerd.size()) +
                                   " articles: " + verslag.Tekst().toStdString());
        Say(QStringLiteral("%1 run %2: %3 s").arg(postgres ? "postgresql" : "sqlite").arg(run + 1).arg(ons.back()));

        const QStringList sql = RawStatements(db, doel, node, postgres);
        // Repeats the article offset of RawStatements. The two agree because nothing is written in
        // between; it is read after the paste, so the pasted numbers count towards the maximum.
        const qint64 off =
            db.Execute(QStringLiteral("SELECT COALESCE(MAX(Nummer), 0) FROM Artikels")).Scalar().ToInt64() + 10000000;
        std::vector<rBestand> mappen;
        const std::vector<rBestand> bestanden = RawFiles(db, node, off, mappen);
        // The raw copy opens its own connection from the same parameters and times itself;
        // building the statements and the file list is not included.
        ruw.push_back(postgres ? RawPostgres(dm.EDBDatabase.Params(), sql, bestanden, mappen)
                               : RawSQLite(dm.EDBDatabase.Params().file, sql, bestanden, mappen));
        Say(QStringLiteral("%1 raw %2: %3 s (%4 files, %5 folders)")
                .arg(postgres ? "postgresql" : "sqlite")
                .arg(run + 1)
                .arg(ruw.back())
                .arg(bestanden.size())
                .arg(mappen.size()));
      }
      // The ratio is the program's median over the raw median, so above 1 the program is slower:
      // 6.0 s against 2.0 s prints 3.0. The 1e-9 guards against division by zero.
      const double x = bench::Mediaan(ons), r = bench::Mediaan(ruw);
      std::printf("article-copy: 1,000 articles with their rows and files in %.1f s; ratio to a raw copy %.1f %s\n", x,
                  x / std::max(1e-9, r), postgres ? "postgresql" : "sqlite");
      std::fflush(stdout);
    }
  } catch (const std::exception& e) {
    // A failure on one engine also skips the engine still to come.
    std::fprintf(stderr, "bench-article-copy: %s\n", e.what());
    return 1;
  }
  return 0;
}
