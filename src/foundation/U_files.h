#pragma once
// The program's routines for paths, file names, searches, copies, deletions,
// zipping and file facts.
//
// Paths use "/"; paths that older data stored with "\" are read alike. A
// stored path that begins with "[admin_path]" lies inside the open
// administration's folder (TCentralModule::AdminFolder), so that settings and
// records stay valid when the administration moves.
//
// The copy, purge and unique-name helpers never leave the folder they were
// given: symbolic links are not followed out of it (a link is copied as the
// file it points to only when that lies inside the source folder, and a
// purge removes links, never what they point to), and a name that would
// lead out of the folder is refused.

#include <QDateTime>
#include <QFileInfo>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

#include "platform/archive/U_Archive.h"

class QLabel;
class QProgressBar;

namespace brevanto {

// The administration-folder macro of stored paths.
inline constexpr char kAdminPathMacro[] = "[admin_path]";

// Search attributes of the file searches (the bits the stored masks and
// callers use): read-only, hidden, system, folder, archive, any.
inline constexpr int faReadOnly = 0x01;
inline constexpr int faHidden = 0x02;
inline constexpr int faSysFile = 0x04;
inline constexpr int faDirectory = 0x10;
inline constexpr int faArchive = 0x20;
inline constexpr int faNormal = 0x80;
inline constexpr int faAnyFile = 0x1FF;

// --- paths and the administration macro --------------------------------------

// A stored path with "\" separators read as a path here ("/").
QString FromStoredPath(const QString& path);

// A path as the file routines use it: the macro expanded, "\" read as "/";
// empty for a macro path while no administration is open.
QString LocalFilePath(const QString& path);

// The open administration's folder, absolute and cleaned, without a trailing
// delimiter; empty while no administration is open.
QString AdminFolderExpanded();

// While it lives, AdminFolderExpanded (and with it the macro and every
// folder getter of the administration) names this folder: for work on an
// administration given by its folder rather than the open one, such as the
// upgrade run. Scopes nest; the innermost holds.
class TAdminFolderScope {
 public:
  explicit TAdminFolderScope(const QString& folder);
  ~TAdminFolderScope();
  TAdminFolderScope(const TAdminFolderScope&) = delete;
  TAdminFolderScope& operator=(const TAdminFolderScope&) = delete;

 private:
  QString previous_;
};

// Adds "/" unless the text ends with a delimiter, then expands the macro. An
// empty path gives "/".
QString IncludeTrailingBackslashExpanded(const QString& path);

// When the text begins with "[admin_path]" (exact case), every occurrence of
// the macro (any case) becomes the administration folder and stored "\"
// separators become "/". Any other text comes back unchanged, and so does a
// macro path while no administration is open (the file routines below refuse
// such a path rather than reading it as a folder below the root).
QString ExpandCompanyFolderMacro(const QString& path);

// The inverse: a path inside the administration folder comes back as
// "[admin_path]" followed by the rest of the path ("/" separators); any other
// path comes back unchanged. The folder itself is compared as the file system
// does (with regard to case), both as written and with links resolved.
QString PathToCompanyFolderMacro(const QString& path);

// Appends "/" unless the text is empty or ends with a delimiter; no macro
// expansion.
QString AddTrailingBackslash(const QString& path);

// For URL and FTP paths: an empty text stays empty; otherwise "/" is
// appended unless present and, when asked, put in front unless present.
QString IncludeTrailingSlash(const QString& text, bool leadingSlash);

// The path without its last part ("\" is the separator when the text holds
// one, else "/"); empty when it holds neither.
QString StripLastPathPart(const QString& path);

// The name without its extension; with fullPath the folder part is kept,
// otherwise only the bare name is returned.
QString FileNameWithoutExt(const QString& fileName, bool fullPath);

// Appends "." and the extension unless the name already ends with them
// (compared without regard to case; a leading "." of the extension is
// ignored).
QString AddExtensionIfMissing(const QString& name, const QString& extension);

// Every character that may not appear in a file name on the systems the
// program exchanges files with (codes 0 to 31 and " * / : < > ? \ |) becomes
// the replacement character.
QString ReplaceCharsOfClass(const QString& text, QChar replacement);

// The number with leading zeros up to five digits.
QString ZeroPad5(qint64 number);

// The absolute path of relative (a stored path, "\" read as "/") below root,
// or empty when it would lead out of root: through "..", as an absolute path
// elsewhere, or through a symbolic link that points outside. The target need
// not exist yet; the part of it that exists is checked with links resolved.
QString PathInsideFolder(const QString& root, const QString& relative);

// True when path (existing or not) lies inside folder by the rule of
// PathInsideFolder; a path equal to the folder is inside, one whose existing
// part resolves to an ancestor of the folder (a link to ".." or "/") is not.
bool IsPathInsideFolder(const QString& folder, const QString& path);

// The one case-insensitive lookup of the program: the existing path whose
// parts equal those of the given path without regard to case (an exact match
// is preferred at each level), or empty when there is none. Stored "\"
// separators and the macro are understood.
QString ResolvePathIgnoringCase(const QString& path);

// The same below a root: the relative path is looked up inside root without
// regard to case and never leads out of it (see PathInsideFolder).
QString ResolveInsideFolderIgnoringCase(const QString& root, const QString& relative);

// --- folders -------------------------------------------------------------------

// Expands the macro and creates the folder with its missing parents; true
// when it exists afterwards. An empty path gives false.
bool ForceFolder(const QString& path);

// True at once when the folder exists; otherwise ForceFolder, then waits up
// to 200 ms and another 1000 ms (event loop running) for a network share to
// show the new folder. The result is that of ForceFolder.
bool ForceFolderAndWait(const QString& path);

// Deletes every file of the folder and, recursively, of its subfolders (which
// are removed); links are removed, never followed. A missing folder gives
// true. A file that cannot be deleted does not stop the purge, but makes the
// result false. With removeFolder the folder itself is removed last and the
// result is whether that worked. The file system's root and the home folder
// are refused. With showErrors a failure is shown as "(DirPurge) Exception: "
// and the reason.
bool DirPurge(const QString& folder, bool showErrors, bool removeFolder);

// The number of files in the folder and all its subfolders.
int FolderFileCount(const QString& folder);
int CountFilesRecursive(const QString& folder);

// Adds the full paths of the subfolders of the folder (names starting with
// "." skipped) and, when recursive, of theirs in turn; no files.
void FindFilesToStrings(const QString& folder, bool recursive, QStringList& strings);

// Moves the file or folder to the desktop's trash; false when that failed.
bool DeleteToRecycleBin(const QString& path);

// --- searches ---------------------------------------------------------------------

// The entries that match the mask ("folder/pattern"; the pattern compared
// without regard to case, "*.*" matching every name) and the attributes
// (folders only with faDirectory, hidden "." names only with faHidden), sorted
// by name. With fullPaths each entry is the mask's folder (delimiter added,
// macro expanded) and the name; with skipDots "." and ".." are left out.
QStringList FileListOfMask(const QString& mask, int attributes, bool fullPaths, bool skipDots);

// Adds to the list the full paths of the files (and, at the first level and
// when asked, the folders) that match the mask; names starting with "." are
// skipped. When recursive, each subfolder is searched with the mask's
// pattern (folders are not added below the first level).
void FindFiles(const QString& mask, int attributes, bool recursive, QStringList& list, bool includeFolders);

// The full path of the first file (by name) whose path without extension is
// the given one, or empty.
QString FindFileAnyExtension(const QString& fileName);

// The text made fit for a file name: letters, digits, "-" and "_" stay,
// accented letters are folded, every other character becomes the replacement
// (the name clean-up's mode 1 with the same options).
QString SafeFileName(const QString& text, QChar replacement, bool lowerCase = false, bool replacePlus = false,
                     bool replaceDot = false, bool collapseDashes = false, bool allowSlash = false);

// A free file name in the folder: the name cleaned (SafeFileName with "-"),
// then folder + name + "." + extension, or, while that is taken (the file
// exists, or the candidate followed by "." and one of the other extensions
// does), name + "_" + 00001, 00002, ... With tryDeleteExisting each candidate
// is first deleted when possible, so that a name that can be freed is used
// again. A name cleaned to nothing, "." or ".." gives an empty text.
QString UniqueFileName(const QString& folder, const QString& name, const QString& extension,
                       bool tryDeleteExisting = false, const QStringList& otherExtensions = {});

// folder (delimiter added, macro expanded) + name + "." + extension; while
// that file exists, "(1)", "(2)", ... is put between name and extension. A
// name that would lead out of the folder gives an empty text.
QString UniqueFileNameNumbered(const QString& folder, const QString& name, const QString& extension);

// --- copies ---------------------------------------------------------------------

// Copies one file, replacing an existing target only once the copy is
// complete (a failed copy leaves the old target as it was); the copy keeps
// the source's modification time. True on success.
bool FileCopy(const QString& sourceFile, const QString& targetFile);

// CopyFilesWithProgress with a counter of its own, step 100 and no label.
bool CopyFiles(const QString& sourceMask, const QString& target, bool recursive, bool move);

// Copies (or, with move, moves without replacing) the files matching the
// source mask into the target folder, creating it when missing. The
// counter is raised for every file handled; every step files the label shows
// caption, " : " and the counter and the event loop runs. When recursive,
// subfolders are copied (never moved) into the same subfolders of the target.
// False when the target folder could not be made or a file failed.
bool CopyFilesWithProgress(const QString& sourceMask, const QString& target, int& counter, bool recursive,
                           QLabel* progressLabel, const QString& caption, int step, bool move);

// Copies every file and folder of the source folder into the target folder,
// replacing existing files when overwrite is set, keeping them otherwise.
// The event loop runs between entries. False when something failed.
bool CopyFolderTree(const QString& sourceFolder, const QString& targetFolder, bool overwrite);

// Copies the content of the source folder into the target folder without
// asking, creating folders; a file whose name is taken in the target is
// copied as name(1), name(2), ... (folders are merged). With showProgress the
// busy cursor shows meanwhile. True when everything was copied.
bool ShellCopyFolder(const QString& sourceFolder, const QString& targetFolder, bool showProgress);

// --- zipping --------------------------------------------------------------------

// Zips all files of the source tree (hidden ones included; only the named
// subfolder at the first level when given; only files of the given bare
// name when given) into targetFolder + zipName + ".zip", or, with a split
// size in MB (not -1), into parts zipName1.zip, zipName2.zip, ... (a new part
// is begun before every twentieth file once the current one is larger than
// the split size). Entries are stored under their path relative to the
// source with "/", deflated. A file that cannot be added after one retry is
// left out. The produced archives are listed. False when an archive could
// not be written.
bool ZipFolder(const QString& sourceFolder, const QString& targetFolder, const QString& zipName,
               QStringList& producedArchives, int splitSizeMB, QProgressBar* progressBar, const QString& onlySubfolder,
               const QString& onlyFileName);

// --- archives -------------------------------------------------------------------

// The files below a folder as items named relative to prefixFolder (links
// only followed to files inside the folder, never to folders); the filter
// sees the relative name.
QList<rArchiefItem> ArchiefItemsVanMap(const QString& folder, const QString& prefixFolder,
                                       const TArchiefFilter& filter = {});

// --- file facts -------------------------------------------------------------------

// The size in bytes, -1 when the file cannot be read.
qint64 FileSize64(const QString& fileName);

// The last-write time in local time; an invalid date-time when the file
// cannot be read.
QDateTime FileDateTimeLocal(const QString& fileName);

// Whether the search entry is a folder.
bool IsFolderEntry(const QFileInfo& entry);

}  // namespace brevanto
