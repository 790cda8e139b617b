#pragma once
// Maintenance of a database, on either engine: backups and their restore,
// the local copy an administration backup carries, the integrity check,
// index rebuilds, identity repair, statistics and compaction. The rest of
// the program asks for these by what they do and never learns how each
// engine does them.
//
// Backups. SQLite: the engine's online backup of the file, taken while the
// program works on, one self-contained file. PostgreSQL: pg_dump's custom
// format, the password handed over in an owner-only password file and the
// server's pinned certificate checked. A backup counts only after it read
// back: SQLite's opens, passes its quick check and holds every table;
// PostgreSQL's table of contents holds every table's data and all of that
// data reads and decompresses.

#include "platform/db/U_DbConnection.h"

#include <QString>
#include <QStringList>

namespace brevanto {

class TDbDatabase;

// --- backups -----------------------------------------------------------------------------
// Writes a backup of the database to the file (replacing it) and checks that
// it reads back with these tables. Throws EDatabaseError.
void DatabaseBackupSchrijven(const TDbConnectionParams& params, const QString& bestand, const QStringList& tabellen);
// Checks that a backup file of the engine reads back whole and holds these
// tables; throws EDatabaseError when not.
void DatabaseBackupControleren(tDbEngine engine, const QString& bestand, const QStringList& tabellen);
// Replaces the database with the (checked) backup: the current database is
// untouched until the restored one is complete, and then replaced in one
// step. The database's connection is closed and opened again (on a server:
// a new session). Throws EDatabaseError; the database is then as it was.
void DatabaseBackupTerugzetten(TDbDatabase& database, const QString& bestand);

// The database as one self-contained local file, whatever its engine: a
// consistent copy of one moment, which opens without any server.
void LokaleKopieSchrijven(TDbConnection& bron, const QString& bestand);
// Checks such a copy as a backup is checked.
void LokaleKopieControleren(const QString& bestand, const QStringList& tabellen);

// --- check and repair ---------------------------------------------------------------------
// The faults the engine finds in a table and its indexes (empty: sound). On
// the server the btree indexes are verified against their table through the
// amcheck extension, when the server offers it (see AmcheckBeschikbaar).
QStringList TabelControleren(TDbConnection& db, const QString& tabel);
// Whether the server can verify indexes: makes the amcheck extension when it
// is installed and the account may; false on SQLite and without it.
bool AmcheckBeschikbaar(TDbConnection& db);
// Whether the check must do without verifying indexes (a server without
// amcheck); the rebuild still runs.
bool IndexVerificatieOntbreekt(TDbConnection& db);
// Rebuilds the table's indexes.
void TabelHerstellen(TDbConnection& db, const QString& tabel);
// Brings every identity counter of the table that lags behind its column's
// highest value up to it, so that the next row gets a new number; one line
// per counter raised (empty when all were sound).
QStringList IdentiteitenHerstellen(TDbConnection& db, const QString& tabel);
// Gathers the table's statistics and tidies its storage.
void TabelOptimaliseren(TDbConnection& db, const QString& tabel);
// Compacts the database as a whole (after the tables were optimised).
void DatabaseCompacteren(TDbConnection& db);

}  // namespace brevanto
