#pragma once
// The command line of an unattended start: the administration to open, the
// login to fill in, the main window's first state and the automatic tasks.
//
// A password given as "/loginpassword=" is visible to every user of the
// machine in the process list. The safer ways, which the README recommends,
// are the environment variable BREVANTO_LOGIN_PASSWORD and
// "/loginpasswordfile=" naming a file that only its owner (this user) can
// read. The password is never logged or shown.

#include <QString>
#include <QStringList>

namespace brevanto {

enum topActie { opaNeutral, opaAutoactions };
enum topDisplay { opdStandard, opdMinimized, opdMaximized, opdTray };

struct tOpstartParams {
  topActie Actie = opaNeutral;
  QString Admin;
  QString Loginname;
  QString Loginpassword;
  topDisplay Display = opdStandard;
  // Why a password file was not used (empty when none was named or it was
  // read); the text names the file, never its content.
  QString WachtwoordBestandFout;
};

inline constexpr const char* kLoginPasswordVariable = "BREVANTO_LOGIN_PASSWORD";

// The record from the arguments (without the program's own path). Values
// after "=" lose one double quote at each end; comparisons are
// case-sensitive; a later argument of a kind replaces an earlier one. Without
// a password on the command line the environment variable gives it.
tOpstartParams VerwerkParameters(const QStringList& arguments);

// Reads a password file when only its owner, the current user, can read or
// write it; false with the reason otherwise.
bool WachtwoordBestandLezen(const QString& path, QString& wachtwoord, QString& fout);

}  // namespace brevanto
