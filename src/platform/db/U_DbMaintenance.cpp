#include "platform/db/U_DbMaintenance.h"

#include "platform/files/U_OwnFiles.h"
#include "platform/files/U_WorkFolder.h"

#include "platform/db/U_DbCopy.h"
#include "platform/db/U_DbDatabase.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSet>
#include <QTemporaryFile>

#include <sqlite3.h>

#include <cstdio>

namespace brevanto {

namespace {

// --- SQLite ------------------------------------------------------------------------------

class TSqliteBestand {
 public:
  TSqliteBestand(const QString& bestand, int vlaggen) {
    const QByteArray pad = QFile::encodeName(bestand);
    // Never through a link planted under the name.
    if (sqlite3_open_v2(pad.constData(), &db_, vlaggen | SQLITE_OPEN_NOFOLLOW, nullptr) != SQLITE_OK)
      Fout(QStringLiteral("Cannot open %1").arg(bestand));
    sqlite3_busy_timeout(db_, 10000);
  }
  ~TSqliteBestand() { sqlite3_close_v2(db_); }
  TSqliteBestand(const TSqliteBestand&) = delete;
  TSqliteBestand& operator=(const TSqliteBestand&) = delete;
  sqlite3* Db() const { return db_; }
  [[noreturn]] void Fout(const QString& tekst) const {
    throw EDatabaseError(dbeIoError, tekst, db_ ? QString::fromUtf8(sqlite3_errmsg(db_)) : QString());
  }
  // The rows of a statement, as texts.
  QList<QStringList> Rijen(const QString& sql) const {
    sqlite3_stmt* st = nullptr;
    const QByteArray tekst = sql.toUtf8();
    if (sqlite3_prepare_v2(db_, tekst.constData(), -1, &st, nullptr) != SQLITE_OK)
      Fout(QStringLiteral("Cannot read the backup"));
    QList<QStringList> rijen;
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
      QStringList rij;
      for (int i = 0; i < sqlite3_column_count(st); ++i)
        rij << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, i)));
      rijen << rij;
    }
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE)
      Fout(QStringLiteral("Cannot read the backup"));
    return rijen;
  }

 private:
  sqlite3* db_ = nullptr;
};

void SqliteBackupSchrijven(const QString& bron, const QString& doel) {
  QFile::remove(doel);
  TSqliteBestand van(bron, SQLITE_OPEN_READONLY);
  TSqliteBestand naar(doel, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
  // The engine's online backup: a consistent copy while the program works on.
  sqlite3_backup* backup = sqlite3_backup_init(naar.Db(), "main", van.Db(), "main");
  if (!backup)
    naar.Fout(QStringLiteral("Cannot back up %1").arg(bron));
  int rc;
  while ((rc = sqlite3_backup_step(backup, 1024)) == SQLITE_OK || rc == SQLITE_BUSY || rc == SQLITE_LOCKED)
    if (rc != SQLITE_OK)
      sqlite3_sleep(50);
  sqlite3_backup_finish(backup);
  if (rc != SQLITE_DONE)
    naar.Fout(QStringLiteral("Cannot back up %1").arg(bron));
  // A backup is one self-contained file.
  naar.Rijen(QStringLiteral("PRAGMA journal_mode=DELETE"));
}

// Through the program's own connection, which knows the collation of the
// indexes that the check walks.
void SqliteBackupControleren(const QString& bestand, const QStringList& tabellen) {
  TDbConnectionParams params;
  params.engine = deSQLite;
  params.file = bestand;
  auto db = TDbConnection::Open(params);
  const TDbResult check = db->Execute(QStringLiteral("PRAGMA quick_check"));
  if (check.rows.size() != 1 || check.Scalar().ToText() != QLatin1String("ok"))
    throw EDatabaseError(dbeDamaged, QStringLiteral("The backup %1 is damaged").arg(bestand));
  QSet<QString> aanwezig;
  for (const QString& tabel : db->TableNames())
    aanwezig << tabel.toLower();
  for (const QString& tabel : tabellen)
    if (!aanwezig.contains(tabel.toLower()))
      throw EDatabaseError(dbeNotFound, QStringLiteral("The backup %1 has no table %2").arg(bestand, tabel));
  for (const QString& tabel : aanwezig)
    db->Execute(QStringLiteral("SELECT * FROM %1 LIMIT 1").arg(db->Quote(tabel)));
}

// --- PostgreSQL ------------------------------------------------------------------------------

QString PassfileVeld(QString veld) {
  veld.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
  veld.replace(QLatin1Char(':'), QStringLiteral("\\:"));
  return veld;
}

// Runs a PostgreSQL client program with the password in an owner-only
// password file (never on its command line or in its environment) and the
// server's certificate checked as the connection checks it.
QByteArray PgProgramma(const QString& programma, const QStringList& args, const TDbConnectionParams& params) {
  QTemporaryFile passfile(QDir::tempPath() + QStringLiteral("/brevanto-pgpass-XXXXXX"));
  if (!passfile.open())
    throw EDatabaseError(dbeIoError, QStringLiteral("Cannot write a password file"));
  passfile.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  passfile.write(QStringLiteral("%1:%2:*:%3:%4\n")
                     .arg(PassfileVeld(params.host), QString::number(params.port), PassfileVeld(params.user),
                          PassfileVeld(params.password))
                     .toUtf8());
  passfile.flush();
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  for (const char* naam : {"PGPASSWORD", "PGSERVICE", "PGSERVICEFILE"})
    env.remove(QString::fromLatin1(naam));
  env.insert(QStringLiteral("PGPASSFILE"), passfile.fileName());
  env.insert(QStringLiteral("PGSSLMODE"), params.sslMode);
  if (!params.sslRootCert.isEmpty())
    env.insert(QStringLiteral("PGSSLROOTCERT"), params.sslRootCert);
  env.insert(QStringLiteral("PGCONNECT_TIMEOUT"), QString::number(params.connectTimeoutSeconds));
  QProcess proces;
  proces.setProcessEnvironment(env);
  proces.start(programma, args);
  if (!proces.waitForStarted(30000))
    throw EDatabaseError(dbeGeneral, QStringLiteral("Cannot start %1").arg(programma));
  proces.waitForFinished(-1);
  const QByteArray uitvoer = proces.readAllStandardOutput();
  if (proces.exitStatus() != QProcess::NormalExit || proces.exitCode() != 0)
    throw EDatabaseError(dbeGeneral, QStringLiteral("%1 failed").arg(programma),
                         QString::fromLocal8Bit(proces.readAllStandardError()).trimmed());
  return uitvoer;
}

QStringList PgVerbindingsArgumenten(const TDbConnectionParams& params, const QString& database) {
  return {QStringLiteral("--host=") + params.host, QStringLiteral("--port=") + QString::number(params.port),
          QStringLiteral("--username=") + params.user, QStringLiteral("--no-password"),
          QStringLiteral("--dbname=") + database};
}

void PgBackupControleren(const QString& bestand, const QStringList& tabellen) {
  const QString lijst = QString::fromUtf8(
      PgProgramma(QStringLiteral("pg_restore"), {QStringLiteral("--list"), bestand}, TDbConnectionParams()));
  QSet<QString> metGegevens;
  for (const QString& regel : lijst.split(QLatin1Char('\n'))) {
    if (regel.startsWith(QLatin1Char(';')))
      continue;
    const int plek = regel.indexOf(QLatin1String(" TABLE DATA "));
    if (plek < 0)
      continue;
    // "... TABLE DATA <schema> <table> <owner>"
    const QStringList delen = regel.mid(plek + 12).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (delen.size() >= 2)
      metGegevens << delen[1].toLower();
  }
  for (const QString& tabel : tabellen)
    if (!metGegevens.contains(tabel.toLower()))
      throw EDatabaseError(dbeNotFound, QStringLiteral("The backup %1 has no table %2").arg(bestand, tabel));
  // The table of contents alone says nothing of the data: every table's data
  // is read and decompressed too, so that a damaged block is found now and
  // not on the day the backup is needed.
  try {
    PgProgramma(QStringLiteral("pg_restore"), {QStringLiteral("--file=/dev/null"), bestand}, TDbConnectionParams());
  } catch (const EDatabaseError& e) {
    throw EDatabaseError(dbeDamaged, QStringLiteral("The backup %1 is damaged").arg(bestand), e.Message());
  }
}

// --- restoring ---------------------------------------------------------------------------

// The restored file takes the database's place in one rename; until then the
// database is untouched.
void SqliteTerugzetten(TDbDatabase& database, const QString& backup) {
  const QString live = database.Params().file;
  const QString nieuw = live + QStringLiteral(".restore");
  QFile::remove(nieuw);
  if (!QFile::copy(backup, nieuw))
    throw EDatabaseError(dbeIoError, QStringLiteral("Cannot copy the backup %1").arg(backup));
  try {
    SqliteBackupControleren(nieuw, {});
  } catch (...) {
    QFile::remove(nieuw);
    throw;
  }
  database.Close();
  // The last connection that closed wrote its log into the file; a log left
  // behind must not be laid over the restored database.
  QFile::remove(live + QStringLiteral("-wal"));
  QFile::remove(live + QStringLiteral("-shm"));
  const bool gelukt = std::rename(QFile::encodeName(nieuw).constData(), QFile::encodeName(live).constData()) == 0;
  if (!gelukt)
    QFile::remove(nieuw);
  database.Open();
  if (!gelukt)
    throw EDatabaseError(dbeIoError, QStringLiteral("Cannot replace the database %1").arg(live));
}

void PgSql(const TDbConnectionParams& params, const QString& sql) {
  QStringList args = PgVerbindingsArgumenten(params, QStringLiteral("postgres"));
  args << QStringLiteral("--no-psqlrc") << QStringLiteral("--quiet") << QStringLiteral("--set=ON_ERROR_STOP=1")
       << QStringLiteral("--command=") + sql;
  PgProgramma(QStringLiteral("psql"), args, params);
}

// Restored into a new database in one transaction, then swapped with the
// current one in one transaction; the server refuses the swap while any other
// session is connected to the current database.
void PgTerugzetten(TDbDatabase& database, const QString& backup) {
  const TDbConnectionParams params = database.Params();
  const QString naam = params.database.toLower();
  const QString nieuw = naam + QStringLiteral("_restore");
  const QString oud = naam + QStringLiteral("_replaced");
  const QString qNaam = QuoteName(naam, dePostgreSQL);
  const QString qNieuw = QuoteName(nieuw, dePostgreSQL);
  const QString qOud = QuoteName(oud, dePostgreSQL);
  PgSql(params, QStringLiteral("DROP DATABASE IF EXISTS %1").arg(qNieuw));
  PgSql(params, QStringLiteral("DROP DATABASE IF EXISTS %1").arg(qOud));
  PgSql(params, QStringLiteral("CREATE DATABASE %1 TEMPLATE template0 ENCODING 'UTF8' LC_COLLATE 'C.UTF-8' "
                               "LC_CTYPE 'C.UTF-8'")
                    .arg(qNieuw));
  try {
    QStringList args = PgVerbindingsArgumenten(params, nieuw);
    args << QStringLiteral("--single-transaction") << QStringLiteral("--exit-on-error") << QStringLiteral("--no-owner")
         << backup;
    PgProgramma(QStringLiteral("pg_restore"), args, params);
    TDbConnectionParams nieuwParams = params;
    nieuwParams.database = nieuw;
    TDbConnection::Open(nieuwParams)->TableNames();
  } catch (...) {
    PgSql(params, QStringLiteral("DROP DATABASE IF EXISTS %1").arg(qNieuw));
    throw;
  }
  database.Close();
  try {
    PgSql(params,
          QStringLiteral("ALTER DATABASE %1 RENAME TO %2; ALTER DATABASE %3 RENAME TO %1").arg(qNaam, qOud, qNieuw));
  } catch (...) {
    try {
      PgSql(params, QStringLiteral("DROP DATABASE IF EXISTS %1").arg(qNieuw));
    } catch (...) {
    }
    database.Open();
    throw;
  }
  database.Open();
  try {
    PgSql(params, QStringLiteral("DROP DATABASE IF EXISTS %1").arg(qOud));
  } catch (...) {
    // The replaced database is dropped at the next restore.
  }
}

}  // namespace

void DatabaseBackupSchrijven(const TDbConnectionParams& params, const QString& bestand, const QStringList& tabellen) {
  if (params.engine == deSQLite) {
    SqliteBackupSchrijven(params.file, bestand);
  } else {
    // pg_dump opens its file by name and follows a link planted there: it
    // writes into a private work folder, and the dump takes its name in the
    // administration's folder as the program's own files do.
    TWorkFolder werk(QStringLiteral("brevanto-dump"));
    if (!werk.isValid())
      throw EDatabaseError(dbeIoError, QStringLiteral("Cannot create a temporary folder"));
    const QString dump = werk.filePath(QStringLiteral("database.dump"));
    QStringList args = PgVerbindingsArgumenten(params, params.database);
    args << QStringLiteral("--format=custom") << QStringLiteral("--file=") + dump;
    PgProgramma(QStringLiteral("pg_dump"), args, params);
    rOwnFileOptions options;
    options.keepExisting = false;
    QString fout;
    if (!CopyToOwnFile(dump, bestand, options, &fout))
      throw EDatabaseError(dbeIoError, fout);
  }
  DatabaseBackupControleren(params.engine, bestand, tabellen);
}

void DatabaseBackupControleren(tDbEngine engine, const QString& bestand, const QStringList& tabellen) {
  if (!QFileInfo(bestand).isFile())
    throw EDatabaseError(dbeNotFound, QStringLiteral("The backup %1 does not exist").arg(bestand));
  if (engine == deSQLite)
    SqliteBackupControleren(bestand, tabellen);
  else
    PgBackupControleren(bestand, tabellen);
}

void DatabaseBackupTerugzetten(TDbDatabase& database, const QString& bestand) {
  if (database.Engine() == deSQLite)
    SqliteTerugzetten(database, bestand);
  else
    PgTerugzetten(database, bestand);
}

void LokaleKopieSchrijven(TDbConnection& bron, const QString& bestand) {
  if (bron.Engine() == deSQLite) {
    SqliteBackupSchrijven(bron.Params().file, bestand);
    return;
  }
  QFile::remove(bestand);
  TDbConnectionParams lokaal;
  lokaal.engine = deSQLite;
  lokaal.file = bestand;
  TDbConnection::CreateDatabase(lokaal);
  auto doel = TDbConnection::Open(lokaal);
  CopyDatabase(bron, *doel);
}

void LokaleKopieControleren(const QString& bestand, const QStringList& tabellen) {
  DatabaseBackupControleren(deSQLite, bestand, tabellen);
}

// --- check and repair ---------------------------------------------------------------------

QStringList TabelControleren(TDbConnection& db, const QString& tabel) {
  QStringList fouten;
  if (db.Engine() == deSQLite) {
    for (const auto& rij : db.Execute(QStringLiteral("PRAGMA integrity_check(%1)").arg(db.Quote(tabel))).rows) {
      const QString tekst = rij.empty() ? QString() : rij[0].ToText();
      if (tekst != QLatin1String("ok"))
        fouten << tekst;
    }
  } else {
    // The server keeps its tables sound itself; what can go wrong is an index
    // that no longer matches its table, which the rebuild repairs.
    db.Execute(QStringLiteral("SELECT count(*) FROM %1 WHERE false").arg(db.Quote(tabel)));
    if (!AmcheckBeschikbaar(db))
      return fouten;
    const TDbResult indexen = db.Execute(
        QStringLiteral("SELECT c.oid, c.relname FROM pg_index i JOIN pg_class c ON c.oid = i.indexrelid "
                       "JOIN pg_class t ON t.oid = i.indrelid JOIN pg_am a ON a.oid = c.relam "
                       "JOIN pg_namespace n ON n.oid = t.relnamespace WHERE a.amname = 'btree' AND i.indisvalid "
                       "AND n.nspname = current_schema() AND lower(t.relname) = lower(?) ORDER BY c.relname"),
        {tabel});
    for (const auto& rij : indexen.rows) {
      // Every row of the table must be found in the index, in its order.
      try {
        db.Execute(QStringLiteral("SELECT bt_index_check(%1::oid::regclass, true)").arg(rij[0].ToInt64()));
      } catch (const EDatabaseError& e) {
        fouten << rij[1].ToText() + QStringLiteral(": ") +
                      (e.Message().isEmpty() ? QString::fromUtf8(e.what()) : e.Message());
      }
    }
  }
  return fouten;
}

bool AmcheckBeschikbaar(TDbConnection& db) {
  if (db.Engine() != dePostgreSQL)
    return false;
  if (db.Execute(QStringLiteral("SELECT count(*) FROM pg_extension WHERE extname = 'amcheck'")).Scalar().ToInt64() > 0)
    return true;
  if (db.Execute(QStringLiteral("SELECT count(*) FROM pg_available_extensions WHERE name = 'amcheck'"))
          .Scalar()
          .ToInt64() == 0)
    return false;
  try {
    db.Execute(QStringLiteral("CREATE EXTENSION IF NOT EXISTS amcheck"));
  } catch (const EDatabaseError&) {
    // Only a superuser may add it; the check then does without.
    return false;
  }
  return true;
}

bool IndexVerificatieOntbreekt(TDbConnection& db) {
  return db.Engine() == dePostgreSQL && !AmcheckBeschikbaar(db);
}

void TabelHerstellen(TDbConnection& db, const QString& tabel) {
  if (db.Engine() == deSQLite) {
    // The rebuild changes no row: a power cut that takes it leaves the
    // indexes as they were, so its commit does not wait for the disk (a
    // check of every table would otherwise sync once per table).
    db.SetFreshDatabaseWrites(true);
    try {
      db.Execute(QStringLiteral("REINDEX %1").arg(db.Quote(tabel)));
    } catch (...) {
      db.SetFreshDatabaseWrites(false);
      throw;
    }
    db.SetFreshDatabaseWrites(false);
  } else {
    db.Execute(QStringLiteral("REINDEX TABLE %1").arg(db.Quote(tabel)));
  }
}

QStringList IdentiteitenHerstellen(TDbConnection& db, const QString& tabel) {
  QStringList verslag;
  const auto def = db.ReadTable(tabel);
  if (!def)
    throw EDatabaseError(dbeNotFound, QStringLiteral("Table %1 does not exist").arg(tabel));
  bool laag = false;
  QList<QPair<QString, qint64>> voor;
  for (const auto& c : def->columns) {
    if (c.identity == ikNone)
      continue;
    const TDbValue hoogste =
        db.Execute(QStringLiteral("SELECT max(%1) FROM %2").arg(db.Quote(c.name), db.Quote(def->name))).Scalar();
    const qint64 teller = IdentityCounter(db, def->name, c.name);
    if (!hoogste.IsNull() && hoogste.ToInt64() > teller) {
      laag = true;
      voor.append({c.name, teller});
    }
  }
  if (!laag)
    return verslag;
  db.SyncIdentities(def->name);
  for (const auto& [kolom, teller] : voor)
    verslag << QStringLiteral("%1.%2: identity counter raised from %3 to %4")
                   .arg(def->name, kolom)
                   .arg(teller)
                   .arg(IdentityCounter(db, def->name, kolom));
  return verslag;
}

void TabelOptimaliseren(TDbConnection& db, const QString& tabel) {
  if (db.Engine() == deSQLite)
    db.Execute(QStringLiteral("ANALYZE %1").arg(db.Quote(tabel)));
  else
    db.Execute(QStringLiteral("VACUUM ANALYZE %1").arg(db.Quote(tabel)));
}

void DatabaseCompacteren(TDbConnection& db) {
  if (db.Engine() == deSQLite)
    db.Execute(QStringLiteral("VACUUM"));
}

}  // namespace brevanto
