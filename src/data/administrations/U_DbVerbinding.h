#pragma once
// Where an administration's database lies and how the program reaches it.
//
// An administration keeps its data in one store: a local SQLite file in its
// database folder (a workstation in local mode), or a database on a server
// that several workstations share (PostgreSQL; a workstation in client/server
// mode). "dbserver.ini" in the administration folder records which one holds
// the data (key "AdminStore"), so that a workstation in the other mode
// refuses instead of opening or creating an empty database beside it.
//
// The server is the administration's own database server (brevanto-dbserver,
// see U_DbCluster.h), or a PostgreSQL service that the site runs itself and
// names in "dbserver.ini" with the key "AdminDatabase" (the database's name);
// the program never starts anything for the latter. Either way the program
// logs in with the administration's role (the lower-case AdminID) and its
// password from "dbserver.pwd", over TLS with the certificate "dbserver.crt"
// pinned, both beside "dbserver.ini".
//
// Nothing here creates a database: the questions answer, the caller decides.

#include "platform/db/U_DbConnection.h"

#include <QString>

#include <functional>

namespace brevanto {

// The database's name, the same for every administration.
inline constexpr const char* kDatabaseNaam = "Brevanto_Comp_XXXX";

// Keys of "dbserver.ini" of our own.
inline constexpr const char* kAdminStoreSleutel = "AdminStore";        // "local" or "server"
inline constexpr const char* kAdminDatabaseSleutel = "AdminDatabase";  // a site's own server: the database

enum class tDbOpslag { doOnbekend, doLokaal, doServer };
tDbOpslag DbOpslagVanTekst(const QString& text);
QString DbOpslagTekst(tDbOpslag opslag);

// The local database file in a database folder.
QString LokaalDatabaseBestand(const QString& databaseMap);
// Whether a database folder holds files of the older engine's format, which
// this program cannot read.
bool BevatOudeEngineBestanden(const QString& databaseMap);

// The port of a port text: a text that is not a number counts as 12010.
int ServerPoort(const QString& poortTekst);

// What "dbserver.ini" says about the server.
struct rServerGegevens {
  QString adminId;
  QString adres;
  QString poort;     // as stored
  QString database;  // a site's own server; empty for the administration's own server
  bool EigenServerdienst() const { return !database.trimmed().isEmpty(); }
};

// The connection to the local file, and to the server.
TDbConnectionParams LokaleVerbinding(const QString& databaseMap);
TDbConnectionParams ServerVerbinding(const QString& adminFolder, const rServerGegevens& server);

// The answer to "is the database there?".
enum class tDbAntwoord {
  daBestaat,
  daOntbreekt,            // the store answered that there is no such database
  daOnbereikbaar,         // nothing answers at the address and port
  daOnbekendeServer,      // the server's name is unknown
  daAanmeldingGeweigerd,  // the server refused the administration's login
  daCertificaat,          // the server's identity cannot be checked (no or another certificate)
  daFout,                 // another failure; the text says what
};
struct rDbVraag {
  tDbAntwoord antwoord = tDbAntwoord::daFout;
  QString tekst;  // the engine's text of a failure (never a password)
  bool Bestaat() const { return antwoord == tDbAntwoord::daBestaat; }
  bool Ontbreekt() const { return antwoord == tDbAntwoord::daOntbreekt; }
  bool Mislukt() const { return !Bestaat() && !Ontbreekt(); }
};
// Asks the store; creates nothing, neither a file nor a database.
rDbVraag VraagDatabase(const TDbConnectionParams& params, int wachtMs = 5000);

// --- the administration's block in this machine's server ini --------------------------
// The proposed port of a new block: one above the highest in the server's
// ini, at least 12010. A missing server ini is first made from the shipped
// template.
int VoorgesteldeServerPoort();
// Registers the administration on this machine's server: its block, made
// from the template's model block (in place of an older block of the same
// ID), naming the cluster folder, the address and port it listens on and the
// administration folder; and the administration's role password beside
// "dbserver.ini". False when the template has no model block (nothing is
// written to the server's ini then). Throws EDbServerError when a file
// cannot be written.
bool DbServerBlokRegistreren(const QString& adminId, const QString& adres, const QString& poort,
                             const QString& adminFolder);
// Brings an existing block in line (folders, address, port); a missing block
// is not made.
void DbServerBlokBijwerken(const QString& adminId, const QString& adres, const QString& poort,
                           const QString& adminFolder);

// Whether this machine's server ini has a block for the ID (the
// administration's server runs here).
bool ServerBlokOpDezeMachine(const QString& adminId);
// Runs brevanto-dbserver for the ID and waits for it while pumping events;
// the server it starts keeps running. False with the program's text when it
// did not start the server.
bool DatabaseServerStarten(const QString& adminId, QString* uitvoer = nullptr);
// Waits (pumping events) until the server answers at the address, at most
// wachtMs; true when it does.
bool WachtOpServer(const TDbConnectionParams& params, int wachtMs);

}  // namespace brevanto
