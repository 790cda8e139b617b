#include "data/U_ExclusieveToegang.h"

#include "data/U_DataMod_Ord.h"
#include "foundation/U_MessageDialog.h"
#include "platform/db/U_DbConnection.h"
#include "platform/db/U_DbDatabase.h"

#include <QDir>
#include "platform/files/U_OwnFiles.h"

#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>

namespace brevanto {

namespace {

// The advisory lock's key: the program's own class and object id, so that it
// never meets a lock of another application on the same server. Advisory
// locks belong to one database, so one key serves every administration.
constexpr int kSleutelKlasse = 0x42524556;  // "BREV"
constexpr int kSleutelObject = 1;

bool BestandVergrendelen(int fd, short soort) {
  struct flock fl = {};
  fl.l_type = soort;
  fl.l_whence = SEEK_SET;
  fl.l_start = 0;
  fl.l_len = 0;
  while (::fcntl(fd, F_OFD_SETLK, &fl) == -1) {
    if (errno != EINTR)
      return false;
  }
  return true;
}

bool ServerSlot(TDbConnection& verbinding, const char* functie) {
  const QString sql = QStringLiteral("SELECT %1(?, ?)").arg(QLatin1String(functie));
  return verbinding.Execute(sql, {kSleutelKlasse, kSleutelObject}).Scalar().ToBool();
}

std::int64_t ServerSessie(TDbConnection& verbinding) {
  return verbinding.Execute(QStringLiteral("SELECT pg_backend_pid()")).Scalar().ToInt64();
}

}  // namespace

QString AdminClaimBestand(const QString& databaseMap) {
  return QDir(databaseMap).filePath(QStringLiteral("brevanto.lock"));
}

TAdminClaim::~TAdminClaim() {
  if (fd_ >= 0)
    ::close(fd_);
}

bool TAdminClaim::Nemen(TDbConnection& verbinding, const QString& databaseMap) {
  Loslaten();
  server_ = verbinding.Engine() == dePostgreSQL;
  if (server_) {
    if (!ServerSlot(verbinding, "pg_try_advisory_lock_shared"))
      return false;
    verbinding_ = &verbinding;
    sessie_ = ServerSessie(verbinding);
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
  // Relative to the folder and without following a link: a link planted
  // under the lock's name is refused, never opened.
  const QFileInfo info(AdminClaimBestand(databaseMap));
  const int map = ::open(QFile::encodeName(info.absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (map < 0)
    return false;
  const mode_t mode = FolderModes(info.absolutePath()).file;
  fd_ = ::openat(map, QFile::encodeName(info.fileName()).constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, mode);
  ::close(map);
  if (fd_ < 0)
    return false;
  // Every user who may open the administration opens the lock for writing,
  // whatever the umask of the one who made it.
  struct stat st {};
  if (::fstat(fd_, &st) == 0 && st.st_uid == ::geteuid() && (st.st_mode & 07777) != mode)
    (void)::fchmod(fd_, mode);
  if (!BestandVergrendelen(fd_, exclusief ? F_WRLCK : F_RDLCK)) {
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
  const bool genomen = Nemen(database.Connection(), databaseMap);
  if (genomen)
    database_ = &database;
  return genomen;
}

TDbConnection* TAdminClaim::Verbinding() const {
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
      if (!ServerSlot(*verbinding, "pg_try_advisory_lock"))
        return false;
    } else {
      ServerSlot(*verbinding, "pg_advisory_unlock");
    }
  } else if (!BestandVergrendelen(fd_, exclusief ? F_WRLCK : F_RDLCK)) {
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
        ServerSlot(*verbinding, "pg_advisory_unlock");
      ServerSlot(*verbinding, "pg_advisory_unlock_shared");
    } catch (...) {
      // A session that is gone took its locks with it.
    }
  }
  if (fd_ >= 0)
    ::close(fd_);
  fd_ = -1;
  verbinding_ = nullptr;
  database_ = nullptr;
  gehouden_ = false;
  exclusief_ = false;
  scopes_ = 0;
}

bool TAdminClaim::Verhuizen(TDbConnection& verbinding) {
  if (!server_) {
    // The lock file does not belong to a connection.
    return gehouden_;
  }
  // Still the session that holds it (a restore that failed before it let go
  // of its connection): nothing moves.
  const std::int64_t sessie = ServerSessie(verbinding);
  if (gehouden_ && sessie == sessie_)
    return true;
  const bool wasExclusief = gehouden_ && exclusief_;
  const int scopes = scopes_;
  verbinding_ = nullptr;
  database_ = nullptr;
  gehouden_ = false;
  exclusief_ = false;
  scopes_ = 0;
  if (!ServerSlot(verbinding, "pg_try_advisory_lock_shared"))
    return false;
  if (wasExclusief && !ServerSlot(verbinding, "pg_try_advisory_lock")) {
    ServerSlot(verbinding, "pg_advisory_unlock_shared");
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
  if (--scopes_ == 0)
    Zetten(false);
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
