/*
 * Turns the argument list into one start record in a single pass and then settles the password. A
 * password given as an argument wins, then the file named by an argument, then the environment
 * variable. A file that is refused leaves its reason in the record and lets the variable step in.
 * Whichever source was used, the variable is removed from the process at the end.
 */
#include "shell/startup/U_OpstartParams.h"

#include <QFile>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include <sys/stat.h>
#include <unistd.h>

namespace brevanto {
namespace {

// Each end is tested on its own, so a quote at one end only is removed too. A value that is a
// single quote is empty after the first test.
QString ZonderAanhalingstekens(QString waarde) {
  if (waarde.startsWith(QLatin1Char('"')))
    waarde.remove(0, 1);
  if (waarde.endsWith(QLatin1Char('"')))
    waarde.chop(1);
  return waarde;
}

// doel is written only on a match, so calls can be chained with || without disturbing the other
// fields.
bool Waarde(const QString& argument, const char* voorvoegsel, QString& doel) {
  const QLatin1String v(voorvoegsel);
  if (!argument.startsWith(v, Qt::CaseSensitive))
    return false;
  doel = ZonderAanhalingstekens(argument.mid(v.size()));
  return true;
}

}  // namespace

bool WachtwoordBestandLezen(const QString& path, QString& wachtwoord, QString& fout) {
  wachtwoord.clear();
  fout.clear();
  QFile bestand(path);
  // Opened first, then checked through the open descriptor, so that the file
  // checked is the file read.
  if (!bestand.open(QIODevice::ReadOnly)) {
    fout = QStringLiteral("The password file \"%1\" cannot be read: %2").arg(path, bestand.errorString());
    return false;
  }
  struct stat info {};
  if (::fstat(bestand.handle(), &info) != 0 || !S_ISREG(info.st_mode)) {
    fout = QStringLiteral("The password file \"%1\" is not a regular file").arg(path);
    return false;
  }
  // The mask 077 covers the group and other bits: mode 0640 leaves 040 and is refused, 0600 leaves
  // 0 and passes.
  if (info.st_uid != ::geteuid() || (info.st_mode & 077) != 0) {
    fout = QStringLiteral(
               "The password file \"%1\" must belong to this user and be readable by nobody else "
               "(chmod 600)")
               .arg(path);
    return false;
  }
  QByteArray inhoud = bestand.read(4096);
  // One line: a trailing line end is not part of the password.
  const qsizetype eind = inhoud.indexOf('\n');
  if (eind >= 0)
    inhoud.truncate(eind);
  // Comes after the cut at the line feed, so "abc\r\n" and "abc\n" both give "abc".
  if (inhoud.endsWith('\r'))
    inhoud.chop(1);
  wachtwoord = QString::fromUtf8(inhoud);
  inhoud.fill('\0');
  return true;
}

tOpstartParams VerwerkParameters(const QStringList& arguments) {
  tOpstartParams p;
  bool wachtwoordGegeven = false;
  QString bestand;
  for (const QString& a : arguments) {
    if (a == QLatin1String("/autoactions"))
      p.Actie = opaAutoactions;
    else if (a == QLatin1String("/display=maximized"))
      p.Display = opdMaximized;
    else if (a == QLatin1String("/display=minimized"))
      p.Display = opdMinimized;
    else if (a == QLatin1String("/display=tray"))
      p.Display = opdTray;
    else if (Waarde(a, "/admin=", p.Admin) || Waarde(a, "/loginname=", p.Loginname))
      continue;
    else if (Waarde(a, "/loginpasswordfile=", bestand))
      continue;
    else if (Waarde(a, "/loginpassword=", p.Loginpassword))
      wachtwoordGegeven = true;
  }
  // Read only after the loop, so a password argument wins wherever it stands among the arguments.
  if (!wachtwoordGegeven && !bestand.isEmpty()) {
    wachtwoordGegeven = WachtwoordBestandLezen(bestand, p.Loginpassword, p.WachtwoordBestandFout);
  }
  if (!wachtwoordGegeven && qEnvironmentVariableIsSet(kLoginPasswordVariable))
    p.Loginpassword = qEnvironmentVariable(kLoginPasswordVariable);
  // Read once: the programs this one starts (the database tools, the
  // desktop's opener) do not inherit it.
  if (qEnvironmentVariableIsSet(kLoginPasswordVariable)) {
    // Overwritten in place after the copy above and before the variable is unset, since unsetting
    // need not erase the bytes.
    if (char* waarde = ::getenv(kLoginPasswordVariable))
      std::fill(waarde, waarde + std::strlen(waarde), '\0');
    qunsetenv(kLoginPasswordVariable);
  }
  return p;
}

}  // namespace brevanto
