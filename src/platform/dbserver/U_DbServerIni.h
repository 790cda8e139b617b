#pragma once
// The database server's ini on the machine that runs the server: one block of
// plain "key=value" lines per administration that is registered there,
// edited as lines (other blocks and lines stay as they are):
//
//   [Server_BR12345678]
//   Configuration Folder=/var/lib/brevanto/dbserver/BR12345678
//   Temporary Tables Folder=/var/lib/brevanto/dbserver/BR12345678/temp
//   Server Address=192.168.1.10
//   Server Port=12010
//   Administration Folder=/srv/brevanto/Shop
//   [End_Server_BR12345678]
//
// The server program (brevanto-dbserver, started with "/name=" and the ID)
// reads its block: "Configuration Folder" is the folder of the administration's
// own PostgreSQL cluster, "Temporary Tables Folder" the cluster's socket and
// run folder, "Server Address" and "Server Port" where it listens, and
// "Administration Folder" where the administration's role password and the
// pinned certificate lie. A new block is made from the model block
// "[Server_base]" .. "[End_Server_base]" of the shipped template
// "bredbsrvr-base.ini".

#include <QString>
#include <QStringList>

namespace brevanto {

// Keys of a block.
inline constexpr const char* kSrvConfigurationFolder = "Configuration Folder";
inline constexpr const char* kSrvTemporaryTablesFolder = "Temporary Tables Folder";
inline constexpr const char* kSrvServerPort = "Server Port";
inline constexpr const char* kSrvServerAddress = "Server Address";
inline constexpr const char* kSrvAdministrationFolder = "Administration Folder";

// The lowest port proposed for a new block, and the port a text that is not a
// number stands for.
inline constexpr int kDefaultServerPort = 12010;

// "bredbsrvr.ini" in the machine-wide folder.
QString DbServerIniPath();
// The shipped template "bredbsrvr-base.ini" in the program folder.
QString DbServerTemplatePath();
// The cluster folder of an administration's server: a folder of its own below
// the machine-wide folder.
QString DbServerClusterFolder(const QString& adminId);
// Whether an ID may name a block and a cluster folder (letters and digits).
bool IsValidAdminId(const QString& adminId);

// The proposal for a new block's port: 12010, or one above the highest number
// found on a line holding "Server Port=" when that is higher.
int ProposeServerPort(const QStringList& lines);

class TDbServerIni {
 public:
  TDbServerIni() = default;
  explicit TDbServerIni(QStringList lines) : lines_(std::move(lines)) {}

  // A missing file gives no lines and succeeds.
  bool Load(const QString& path, QString* error = nullptr);
  // Written atomically (a crash leaves the previous file).
  bool Save(const QString& path, QString* error = nullptr) const;

  const QStringList& Lines() const { return lines_; }

  bool HasBlock(const QString& name) const;
  // The block's lines from its first to its last line; empty when missing.
  QStringList Block(const QString& name) const;
  // A key's value inside a block (key without regard to case); empty when
  // the block or the key is missing.
  QString Value(const QString& name, const QString& key) const;
  // Sets a key inside an existing block (replacing its line or adding one
  // before the block's end); false when the block is missing.
  bool SetValue(const QString& name, const QString& key, const QString& value);
  // Puts a block in the file: in place of the block of that name when there
  // is one, else at the end.
  void PutBlock(const QString& name, const QStringList& block);

  // A block's lines renamed: its first and last line become "[Server_" + to
  // + "]" and "[End_Server_" + to + "]".
  static QStringList RenameBlock(const QStringList& block, const QString& to);
  // Sets a key in a block held as lines (replacing or adding before its end).
  static void SetBlockValue(QStringList& block, const QString& key, const QString& value);

 private:
  // First and last line of a block; -1 when missing.
  bool Find(const QString& name, int& first, int& last) const;

  QStringList lines_;
};

}  // namespace brevanto
