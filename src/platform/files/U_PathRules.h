// The path rules every layer shares: where a path lies relative to a folder,
// making and purging folders, listing a folder's entries. They work on local
// paths (a stored "\" is read as "/"); the foundation's routines of the same
// names expand the administration macro first and then call these.
#pragma once

#include <QFileInfoList>
#include <QString>

namespace brevanto::files {

// The path with stored "\" separators read as "/".
QString FromStoredPath(const QString& path);

// Entries of a folder, hidden and system ones included, sorted by name.
QFileInfoList AllEntries(const QString& folder);

// The absolute path of relative below root, or empty when it would lead out
// of root: through "..", as an absolute path elsewhere, or through a symbolic
// link that points outside. The target need not exist yet; the part of it
// that exists is checked with links resolved.
QString PathInsideFolder(const QString& root, const QString& relative);

// True when path (existing or not) lies inside folder by the rule of
// PathInsideFolder.
bool IsPathInsideFolder(const QString& folder, const QString& path);

// Creates the folder with its missing parents; true when it exists
// afterwards. An empty path gives false.
bool ForceFolder(const QString& path);

// Deletes the folder's content (links removed, never followed) and with
// removeFolder the folder itself. A missing folder gives true; the file
// system's root and the home folder are refused. error receives the first
// reason something was left.
bool DirPurge(const QString& folder, bool removeFolder, QString& error);

}  // namespace brevanto::files
