#pragma once
// Who has an administration open, so that the database check and the restore
// of a database backup run only while nobody else works in it.
//
// Every opening of an administration holds a shared claim on it, taken on the
// connection road once the database is connected and given up when the engine
// stops. The check and the restore turn the program's own claim into an
// exclusive one, which succeeds only while no other program holds a claim;
// an opening attempted meanwhile cannot take its shared claim and is refused.
// The program's own extra connections (pool threads, copies) take no claim
// and so never count as another workstation.
//
// Local mode: a lock on the file "brevanto.lock" (the platform's file lock)
// beside the database file (shared or exclusive, converted atomically, and
// dropped by the system when the program ends, also after a crash).
// Server mode: a session-level advisory lock of the database server on the
// administration's database, held by the connection that the program's
// tables share (dropped by the server when that session ends).

#include <QString>

#include <cstdint>
#include <memory>

namespace brevanto {

class TDbConnection;
class TDbDatabase;

class TAdminClaim {
 public:
  TAdminClaim() = default;
  ~TAdminClaim();
  TAdminClaim(const TAdminClaim&) = delete;
  TAdminClaim& operator=(const TAdminClaim&) = delete;

  // Takes the shared claim on the database of the connection (local mode:
  // through the lock file in databaseMap). False when another program holds
  // the administration exclusively; the claim is then not held. A claim held
  // before is given up first.
  bool Nemen(TDbConnection& verbinding, const QString& databaseMap);
  // The same on the connection of a database of the program, which may be
  // closed or replaced while the claim is held.
  bool Nemen(TDbDatabase& database, const QString& databaseMap);
  // Takes the claim on a local administration's database folder exclusively
  // without opening its database (for work on the folder itself, such as
  // replacing it). False while another program holds a claim; nothing is
  // held then.
  bool LokaalExclusiefNemen(const QString& databaseMap);
  // Turns the held claim exclusive; false (the shared claim still held) while
  // another program holds a claim.
  bool Exclusief();
  // Back to a shared claim.
  void Gedeeld();
  // Gives the claim up (the connection may already be gone: server mode then
  // has nothing left to do, as the session took its locks with it).
  void Loslaten(bool verbindingGesloten = false);
  // After the program replaced its connection to the same administration
  // (server mode: the restore reconnects): the claim moves to the new
  // connection as it was held (shared, or exclusive with its scopes); false
  // when another program took it meanwhile. The old session is not asked to
  // let go of anything: it is gone, and its locks with it.
  bool Verhuizen(TDbConnection& verbinding);
  bool Verhuizen(TDbDatabase& database);

  // The engine stops (the administration closes). While a scope holds the
  // claim exclusively it is not given up: the administration is being opened
  // again inside the scope (the backup re-opens it before packing), and the
  // claim passes to the new session when it takes its claim (Nemen), with no
  // moment in between where another program could take it. On a server the
  // old session lives on, holding the locks, until the scope ends.
  void EngineStopt();

  // The exclusive access of a scope; scopes nest: the outermost one takes
  // the exclusive claim and, when it ends, gives it back. False (nothing
  // changed) when the claim cannot be made exclusive.
  bool ScopeBinnen();
  void ScopeBuiten();

  bool Gehouden() const { return gehouden_; }
  bool IsExclusief() const { return exclusief_; }
  // Local mode, after a claim that failed: the system's error (errno) when
  // the lock file itself could not be opened (ELOOP: a symbolic link stands
  // under its name), 0 when another program's lock stood in the way.
  int LockFileFout() const { return lockFileFout_; }
  // The lock file of the last local claim tried.
  const QString& LockBestand() const { return bestand_; }

 private:
  bool Zetten(bool exclusief);
  // Local mode: opens the lock file and locks it; false (no file held) when
  // another program's lock stands in the way.
  bool BestandClaimNemen(const QString& databaseMap, bool exclusief);
  // The connection that holds the server's lock, while it is open.
  TDbConnection* Verbinding() const;
  int fd_ = -1;
  int lockFileFout_ = 0;
  TDbConnection* verbinding_ = nullptr;
  TDbDatabase* database_ = nullptr;
  bool server_ = false;
  bool gehouden_ = false;
  bool exclusief_ = false;
  int scopes_ = 0;
  bool overdracht_ = false;                    // kept over a closed engine, waiting for its new session
  QString bestand_;                            // local mode: the lock file held
  std::unique_ptr<TDbConnection> vasthouder_;  // server mode: the old session, holding the locks
  std::int64_t sessie_ = 0;                    // server mode: the session that holds the locks
};

// The lock file of a database folder.
QString AdminClaimBestand(const QString& databaseMap);

// The program's own claim on the open administration (the data module's).
TAdminClaim& AdminClaim();

// For the database check and the restore: makes the program's claim
// exclusive; when another workstation has the administration open it shows
// message 30810 with content 30811 (a warning) and gives false.
bool ExclusieveToegangNemen();
// Ends a scope of exclusive access; the outermost one goes back to the
// shared claim of an opened administration.
void ExclusieveToegangLoslaten();

// Holds the exclusive access for a scope: Verkregen() says whether it was
// given; it is given back when the outermost scope ends (a scope inside
// another one leaves the access exclusive).
class TExclusieveToegang {
 public:
  TExclusieveToegang() : verkregen_(ExclusieveToegangNemen()) {}
  ~TExclusieveToegang() {
    if (verkregen_)
      ExclusieveToegangLoslaten();
  }
  TExclusieveToegang(const TExclusieveToegang&) = delete;
  TExclusieveToegang& operator=(const TExclusieveToegang&) = delete;
  bool Verkregen() const { return verkregen_; }

 private:
  bool verkregen_;
};

}  // namespace brevanto
