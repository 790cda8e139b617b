#pragma once
// The mail run's SMTP engine: one session for the run on the server of the
// settings, TLS by the port rule whenever a password goes along, the
// sender of the settings, and the per-mail and block pauses of the settings.

#include "relations/U_MailEngine.h"

#include <memory>

// Reads its settings itself when the run starts.
std::unique_ptr<IMailEngine> MaakSmtpMailEngine();
