#pragma once
// What the mail dialog's run asks of the engine that sends its mails (SMTP,
// the Microsoft 365 mailbox, the desktop's mail program). The run plans the
// passes, builds each recipient's body and does the archiving; the engine
// connects once, sends one mail at a time and keeps its own pause rules.

#include "platform/net/U_MimeMessage.h"

#include <QString>

// The run's progress window; Gestopt is true once the user closed it.
class IMailVoortgang {
 public:
  virtual ~IMailVoortgang() = default;
  virtual void Tekst(const QString& regel1, const QString& regel2 = QString()) = 0;
  virtual void Procent(int procent) = 0;  // -1: no percentage shown
  virtual bool Gestopt() = 0;
};

// Waiting between mails; the real one pumps the window's events, tests count.
class IMailKlok {
 public:
  virtual ~IMailKlok() = default;
  virtual void Wachten(int ms) = 0;
};

struct rMailKop {
  QList<brevanto::net::rMailAdres> aan;
  QList<brevanto::net::rMailAdres> cc;
  QList<brevanto::net::rMailAdres> bcc;
  QString onderwerp;
};

struct rMailInhoud {
  bool html = false;
  QString tekst;  // pictures referred to as "cid:" + the name AfbeeldingAanbieden gave
  QList<brevanto::net::rMailBijlage> bijlagen;
};

class IMailEngine {
 public:
  virtual ~IMailEngine() = default;
  // Before the first mail of the run: connect, sign in. False: nothing was
  // sent and fout says why (shown to the user; the dialog stays open).
  virtual bool Starten(IMailVoortgang& voortgang, IMailKlok& klok, QString& fout) = 0;
  // A pass (To, CC, BCC) begins; rijen is the row count of its table.
  virtual void PasBegint(int rijen) = 0;
  // One mail: its head first (the Graph engine makes its draft here), then
  // the pictures met while its body is built, then the body and files.
  virtual bool MailBeginnen(const rMailKop& kop, QString& fout) = 0;
  // Answers the name the HTML refers to after "cid:".
  virtual QString AfbeeldingAanbieden(const QString& pad, const QString& bestandsnaam) = 0;
  // False: this mail did not go (fout the reason); the run goes on with the
  // next one unless Afgebroken() says the engine cannot go on.
  virtual bool MailVersturen(const rMailInhoud& inhoud, QString& fout) = 0;
  virtual bool Afgebroken() const { return false; }
  virtual void Beeindigen() = 0;
};
