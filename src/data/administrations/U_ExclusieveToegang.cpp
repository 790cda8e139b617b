#include "data/administrations/U_ExclusieveToegang.h"

#include "data/datamodule/U_DataMod_Ord.h"
#include "foundation/U_MessageDialog.h"
#include "platform/db/U_DbConnection.h"
#include "platform/db/U_DbDatabase.h"
#include "platform/files/U_FileLock.h"

#include <QDir>

#include <unistd.h>

#include <cerrno>

namespace brevanto {

QString AdminClaimBestand(const QString& databaseMap) {
  return QDir(databaseMap).filePath(QStringLiteral("brevanto.lock"));
}

TAdminClaim::~TAdminClaim() {
  if (fd_ >= 0)
    ::close(fd_);
}

bool TAdminClaim::Nemen(TDbConnection& verbinding, const QString& databaseMap) {
  Loslaten();
  server_ = verbinding.HasSessionLocks();
  if (server_) {
    if (!verbinding.TrySessionLock(false))
      return false;
    verbinding_ = &verbinding;
    sessie_ = verbinding.SessionId();
  } else {
    QDir().mkpath(databaseMap);
    if (!BestandClaimNemen(databaseMap, false))
      return false;
  }
  gehouden_ = true;
  exclusief_ = false;
  return true;
}

bool TAdminClaim::BestandClaimNemen(const QString& databaseMap, bool exclusief) {
  // A link planted under the lock's name is refused, never opened.
  bestand_ = AdminClaimBestand(databaseMap);
  lockFileFout_ = 0;
  fd_ = OpenLockFile(bestand_);
  if (fd_ < 0) {
    lockFileFout_ = errno ? errno : EIO;
    return false;
  }
  if (!LockFile(fd_, exclusief)) {
    ::close(fd_);
    fd_ = -1;
    return false;
  }
  return true;
}

bool TAdminClaim::LokaalExclusiefNemen(const QString& databaseMap) {
  Loslaten();
  server_ = false;
  if (!BestandClaimNemen(databaseMap, true))
    return false;
  gehouden_ = true;
  exclusief_ = true;
  return true;
}

bool TAdminClaim::Nemen(TDbDatabase& database, const QString& databaseMap) {
  if (overdracht_) {
    // The same administration opened again inside the scope that holds it:
    // the claim passes to the new session as it stands.
    const TDbConnectionParams nieuw = database.Params();
    const bool sessie = database.Connected() && database.Connection().HasSessionLocks();
    const bool zelfde = server_ ? vasthouder_ && sessie && nieuw.host == vasthouder_->Params().host &&
                                      nieuw.port == vasthouder_->Params().port &&
                                      nieuw.database.compare(vasthouder_->Params().database, Qt::CaseInsensitive) == 0
                                : !sessie && AdminClaimBestand(databaseMap) == bestand_;
    overdracht_ = false;
    if (zelfde) {
      database_ = &database;
      verbinding_ = nullptr;
      return true;
    }
  }
  const bool genomen = Nemen(database.Connection(), databaseMap);
  if (genomen)
    database_ = &database;
  return genomen;
}

TDbConnection* TAdminClaim::Verbinding() const {
  if (vasthouder_)
    return vasthouder_.get();
  if (database_)
    return database_->Connected() ? &database_->Connection() : nullptr;
  return verbinding_;
}

bool TAdminClaim::Zetten(bool exclusief) {
  if (!gehouden_)
    return false;
  if (exclusief == exclusief_)
    return true;
  if (server_) {
    TDbConnection* verbinding = Verbinding();
    if (!verbinding)
      return false;
    if (exclusief) {
      // The session's own shared lock does not stand in its way; the
      // exclusive one comes on top of it and goes again on its own.
      if (!verbinding->TrySessionLock(true))
        return false;
    } else {
      verbinding->SessionUnlock(true);
    }
  } else if (!LockFile(fd_, exclusief)) {
    return false;
  }
  exclusief_ = exclusief;
  return true;
}

bool TAdminClaim::Exclusief() {
  return Zetten(true);
}

void TAdminClaim::Gedeeld() {
  Zetten(false);
}

void TAdminClaim::Loslaten(bool verbindingGesloten) {
  TDbConnection* verbinding = gehouden_ && server_ && !verbindingGesloten ? Verbinding() : nullptr;
  if (verbinding) {
    try {
      if (exclusief_)
        verbinding->SessionUnlock(true);
      verbinding->SessionUnlock(false);
    } catch (...) {
      // A session that is gone took its locks with it.
    }
  }
  if (fd_ >= 0)
    ::close(fd_);
  fd_ = -1;
  vasthouder_.reset();
  overdracht_ = false;
  verbinding_ = nullptr;
  database_ = nullptr;
  gehouden_ = false;
  exclusief_ = false;
  scopes_ = 0;
}

void TAdminClaim::EngineStopt() {
  if (!(gehouden_ && exclusief_ && scopes_ > 0)) {
    Loslaten();
    return;
  }
  if (server_ && !vasthouder_) {
    if (database_ && database_->Connected())
      vasthouder_ = database_->CloseKeepingConnection();
    else if (verbinding_)
      return Loslaten();  // a connection of someone else's: nothing to keep alive
    if (!vasthouder_)
      return Loslaten();
  }
  // Local mode: the lock file's description stays open and locked.
  database_ = nullptr;
  verbinding_ = nullptr;
  overdracht_ = true;
}

bool TAdminClaim::Verhuizen(TDbConnection& verbinding) {
  if (!server_) {
    // The lock file does not belong to a connection.
    return gehouden_;
  }
  // Still the session that holds it (a restore that failed before it let go
  // of its connection): nothing moves.
  const std::int64_t sessie = verbinding.SessionId();
  if (gehouden_ && sessie == sessie_)
    return true;
  const bool wasExclusief = gehouden_ && exclusief_;
  const int scopes = scopes_;
  verbinding_ = nullptr;
  database_ = nullptr;
  gehouden_ = false;
  exclusief_ = false;
  scopes_ = 0;
  if (!verbinding.TrySessionLock(false))
    return false;
  if (wasExclusief && !verbinding.TrySessionLock(true)) {
    verbinding.SessionUnlock(false);
    return false;
  }
  verbinding_ = &verbinding;
  sessie_ = sessie;
  gehouden_ = true;
  exclusief_ = wasExclusief;
  scopes_ = wasExclusief ? scopes : 0;
  return true;
}

bool TAdminClaim::Verhuizen(TDbDatabase& database) {
  if (!database.Connected() || !Verhuizen(database.Connection()))
    return false;
  verbinding_ = nullptr;
  database_ = &database;
  return true;
}

bool TAdminClaim::ScopeBinnen() {
  if (scopes_ > 0 && exclusief_) {
    ++scopes_;
    return true;
  }
  if (!Zetten(true))
    return false;
  scopes_ = 1;
  return true;
}

void TAdminClaim::ScopeBuiten() {
  if (scopes_ <= 0)
    return;
  if (--scopes_ > 0)
    return;
  if (overdracht_) {
    // The administration was not opened again: nothing is left to hold.
    Loslaten();
    return;
  }
  if (!vasthouder_) {
    Zetten(false);
    return;
  }
  // The old session steps back to a shared claim, the new one takes its own
  // shared claim, and only then does the old one end.
  try {
    vasthouder_->SessionUnlock(true);
  } catch (...) {
  }
  exclusief_ = false;
  TDbConnection* nieuw = database_ && database_->Connected() ? &database_->Connection() : nullptr;
  bool genomen = false;
  try {
    genomen = nieuw && nieuw->TrySessionLock(false);
    if (genomen)
      sessie_ = nieuw->SessionId();
  } catch (...) {
    genomen = false;
  }
  // The old session gives its shared claim back itself: the server ends a
  // closed session a moment later, and until then its lock would still
  // count as another workstation's.
  try {
    vasthouder_->SessionUnlock(false);
  } catch (...) {
  }
  vasthouder_.reset();
  if (!genomen) {
    gehouden_ = false;
    database_ = nullptr;
  }
}

TAdminClaim& AdminClaim() {
  if (DataMod_Ord)
    return DataMod_Ord->EDBEngine.Claim;
  static TAdminClaim geen;
  return geen;
}

bool ExclusieveToegangNemen() {
  if (AdminClaim().ScopeBinnen())
    return true;
  ShowMessageDialog(QString(), 30810, QString(), QString(), kMsgWaarschuwing, 30811);
  return false;
}

void ExclusieveToegangLoslaten() {
  AdminClaim().ScopeBuiten();
}

}  // namespace brevanto
