#pragma once
// The desktop's own mail program as a mail engine: each mail opens in its
// compose window through "xdg-email", where the user sends it. It takes
// plain text only; pictures go as attachments.

#include "relations/U_MailEngine.h"

#include <QString>

#include <memory>

namespace brevanto {

// Whether the desktop has a mail program "xdg-email" can hand a mail to,
// and its name for the status bar.
struct rDesktopMailProgramma {
  bool beschikbaar = false;
  QString naam;
};
rDesktopMailProgramma DesktopMailProgrammaZoeken();

// The argument vector of "xdg-email" for one mail.
QStringList DesktopMailArgumenten(const rMailKop& kop, const QString& tekst, const QStringList& bijlagen);

// Each mail opens a compose window: more than ten ask first (32501).
bool DesktopMailsToestaan(int aantal, const QString& titel);

std::unique_ptr<IMailEngine> MaakDesktopMailEngine();

}  // namespace brevanto
