#pragma once
// The program's own files (ini files, locks, logs, keys, databases, backups)
// in folders that another account may own: an administration folder, the
// machine-wide folder. Such a folder's owner can plant a symbolic link under
// a name the program writes; a program running as root would then write,
// append to, or hand over the link's target. Here every such file is opened
// relative to its folder's descriptor with O_NOFOLLOW, and owner and mode are
// set on the open descriptor, never by path:
// - a whole file is written to a new temporary file beside it and renamed
//   over the name, so that a link there is replaced itself, never followed;
// - appending and reading refuse a link with a clear message.
//
// Modes follow one decision per folder: a folder that is group-writable is
// open to its group (shared by the users of a hosted desktop): folders 0770
// with the set-group-id bit and files 0660 in the folder's group; any other
// folder is private: 0750 and 0640. Secrets (keys, passwords) are 0600, or
// 0640 in the folder's group when the folder is open to its group. The umask
// plays no part.

#include <QByteArray>
#include <QString>

#include <sys/types.h>

#include <optional>

namespace brevanto {

// The modes of what the program makes in one folder.
struct rFolderModes {
  bool shared = false;  // open to the folder's group
  mode_t folder = 0750;
  mode_t file = 0640;
  mode_t secret = 0600;
  gid_t group = static_cast<gid_t>(-1);  // the folder's group (-1: unknown)
  uid_t owner = static_cast<uid_t>(-1);  // the folder's owner (-1: unknown)
};

// The decision for files made in this folder (for a folder that does not
// exist yet: its nearest existing parent's).
rFolderModes FolderModes(const QString& folder);

// What kind of file is made: its mode comes from the folder's decision.
enum class tOwnFileKind { ofkData, ofkSecret, ofkPublic };

struct rOwnFileOptions {
  tOwnFileKind kind = tOwnFileKind::ofkData;
  // An existing file keeps its mode and owner (a setting an administrator
  // made stays); false gives it the kind's mode and the folder's owner.
  bool keepExisting = true;
  // Writing to disk before the rename (for files whose loss costs data).
  bool sync = true;
  // A mode and owner of the caller's own choosing, set on the descriptor
  // before the rename (the owner only when the program runs as root).
  std::optional<mode_t> mode;
  std::optional<uid_t> owner;
  std::optional<gid_t> group;
};

// Writes the whole file atomically (see above). A link at the name is
// replaced, never followed. When the program runs as root, a new file belongs
// to the folder's owner and the mode decision's group. False with the
// system's reason when it cannot.
bool WriteOwnFile(const QString& path, const QByteArray& bytes, const rOwnFileOptions& options = {},
                  QString* error = nullptr);

// Copies a file (read as it is) to a new file written as WriteOwnFile writes:
// for what another program wrote into a private work folder and that must
// take a name in a folder another account owns.
bool CopyToOwnFile(const QString& from, const QString& to, const rOwnFileOptions& options = {},
                   QString* error = nullptr);

// Reads a whole file without following a link at its name. A missing file
// gives std::nullopt without an error; a link, a read error or no read
// permission give std::nullopt with the reason in error.
std::optional<QByteArray> ReadOwnFile(const QString& path, QString* error);

// Opens a file for appending (made with the folder's data mode when missing;
// a missing folder is not made) without following a link at its name; -1
// with the reason in error. The caller closes the descriptor.
int OpenOwnFileForAppend(const QString& path, QString* error = nullptr);

// Makes a folder (and its missing parents) with the decision of the folder
// it is made in, whatever the umask; an existing folder is left as it is.
bool MakeOwnFolder(const QString& folder, QString* error = nullptr);

// Gives an existing folder this account owns the mode of its own decision:
// 0750, or 02770 when it is open to its group (set on the open descriptor;
// a link is not followed). A folder of another account is left alone. True
// when the mode was changed.
bool AdoptFolderMode(const QString& folder);

// Makes the folder's decision that of everything the program makes from now
// on by any road (the database engine's files, backups, logs, folders): the
// process's file-creation mask becomes 007 for a folder open to its group
// and 027 for any other (an empty folder: 027), whatever the user's umask.
void UseFolderModes(const QString& folder);

// The system's reason of errno, as a message carries it.
QString SystemReason(int error);

}  // namespace brevanto
