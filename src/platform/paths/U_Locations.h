#pragma once
// Where the program keeps its files on this machine: the places that a Windows
// installation spread over the program folder, the common application data,
// the public documents, the registry and the temp folder.
//
// Every folder is returned without a trailing slash and is not created unless
// the routine says so. Each place can be pointed elsewhere through an
// environment variable (used by the tests and by unusual installs):
//   BREVANTO_PROGRAM_DIR  program folder (shipped files: "trans", templates)
//   BREVANTO_MACHINE_DIR  machine-wide folder (per-workstation ini, server ini)
//   BREVANTO_PUBLIC_DIR   public documents (administrations, publication trees)
// The per-user places follow the XDG base directory variables.

#include <QString>

#include <stdexcept>

namespace brevanto::locations {

// Folder with the program's shipped files: the install prefix's
// "share/brevanto" when the executable lives in a "bin" beside it, else the
// executable's own folder (a build tree).
QString ProgramFolder();

// Machine-wide folder: /var/lib/brevanto when it exists and is writable, else
// the program folder when writable, else the user's config folder.
QString MachineFolder();

// Public documents: /srv/brevanto when it exists and is writable, else
// $XDG_DATA_HOME/brevanto.
QString PublicDocumentsFolder();

// Per-user data ($XDG_DATA_HOME/brevanto): on a hosted desktop, where each
// user works in a desktop of their own, the user's own base data folder.
QString UserDataFolder();

// Per-user configuration ($XDG_CONFIG_HOME/brevanto): the per-user store.
QString UserConfigFolder();

// Per-user state ($XDG_STATE_HOME/brevanto): logs while no administration is open.
QString UserStateFolder();

// The private temporary folder cannot be made.
class ETempFolderError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The user's private temporary folder under the system temp, mode 0700,
// created on first use. A folder of that name owned by someone else or open
// to others is never used; a fresh private folder is made instead. When no
// private folder can be made, ETempFolderError: the shared system temporary
// folder is never used in its place.
QString TempFolder();

// True when a folder exists and the current user may create files in it.
bool IsWritableFolder(const QString& folder);

}  // namespace brevanto::locations
