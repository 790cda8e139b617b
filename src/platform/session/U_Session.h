#pragma once
// The operating system's view of this user, session and machine: the user's
// groups, logind's power and session requests over D-Bus, the session id, a
// remote session, and the processes running under a name. The foundation's
// system helpers speak in the program's terms and call these.

#include <QString>

namespace brevanto::session {

// The login name of the current user, empty when the account has none.
QString LoginName();

// Whether the user may administer this machine: root, or a member of "sudo",
// "wheel" or "admin".
bool IsAdministrator();

enum class tPowerAction { paPowerOff, paReboot, paEndSession };

// Asks logind over the system bus to power off, reboot or end this session
// (XDG_SESSION_ID). interactive lets logind ask the user for authorisation.
// False when there is no system bus, no session, or logind refuses.
bool RequestPowerAction(tPowerAction action, bool interactive);

// The id of the login session: logind's XDG_SESSION_ID, else the kernel's
// audit session of the process; 0 when neither is known.
quint32 SessionId();

// Whether the user works through a remote session: SSH, RDP, VNC, or an X
// display on another host.
bool IsRemote();

// How many running processes have this executable name or full path (without
// regard to case); a process whose executable cannot be read counts by the
// name it was started with.
int CountProcessesNamed(const QString& name);

}  // namespace brevanto::session
