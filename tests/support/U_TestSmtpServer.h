#pragma once
// A real SMTP server for the mail tests (aiosmtpd, tests/support/
// smtp_server.py) on a loopback address of its own (127.0.0.2 and up, one
// per server, so tests running side by side never share a port), with a
// certificate of the test authority for that address, one test account
// (AUTH PLAIN and LOGIN, only over TLS), and every message it accepts stored
// with its envelope, TLS state, user and connection number.

#include "support/U_TestHttpServers.h"

#include <QJsonObject>
#include <QList>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace brevanto::test {

enum class tSmtpTestModus {
  stStartTls,    // STARTTLS offered and required (submission)
  stAangeboden,  // STARTTLS offered, not required
  stZonderTls,   // no STARTTLS offered
  stImpliciet,   // TLS from the first byte
  stGroet554,    // every connection greeted "554" and closed
  stStil         // connections taken, never a word said
};

enum class tSmtpTestCertificaat {
  scGoed,              // of the test authority, for the server's own address
  scAnderAdres,        // of the test authority, for another address
  scOnbekendeUitgever  // of an authority nobody trusts
};

struct rSmtpTestOpties {
  tSmtpTestModus modus = tSmtpTestModus::stStartTls;
  int poort = 587;
  tSmtpTestCertificaat certificaat = tSmtpTestCertificaat::scGoed;
  QStringList weigerOntvangers;  // answered 550
  qint64 maxGrootte = 0;         // 0: 64 MB; larger messages get 552
  int verbrekenNa = -1;          // after n mails of a connection its next DATA loses the line
  int antwoord421Na = -1;        // after n mails the next MAIL FROM gets 421
};

struct rSmtpOntvangen {
  QByteArray bytes;  // the message as received
  QJsonObject info;  // mail_from, rcpt_tos, tls, tls_version, user, connection
  QString bestand;   // the ".eml" file
};

class TTestSmtpServer {
 public:
  TTestSmtpServer(const TTestCertificates& certificaten, const rSmtpTestOpties& opties = {});
  ~TTestSmtpServer();
  TTestSmtpServer(const TTestSmtpServer&) = delete;
  TTestSmtpServer& operator=(const TTestSmtpServer&) = delete;

  bool Ready() const { return ready_; }
  QString Error() const { return error_; }
  QString Host() const { return host_; }
  int Port() const { return opties_.poort; }
  QString Gebruiker() const { return QStringLiteral("mailer@winkel.test"); }
  QString Wachtwoord() const { return QStringLiteral("Gehe1m+W8/w00rd=\u00e9"); }
  QString CaptureMap() const { return folder_.path() + QStringLiteral("/capture"); }
  // The password as it could leak: in the clear, Base64 (AUTH LOGIN) and
  // AUTH PLAIN's Base64 of user and password.
  QList<QByteArray> WachtwoordVormen() const;

  // The messages accepted so far, oldest first.
  QList<rSmtpOntvangen> Berichten() const;
  // The connections that said EHLO or HELO.
  int Verbindingen() const;
  // One line per AUTH attempt: "ok user" or "refused user".
  QStringList AuthPogingen() const;

 private:
  bool Starten(const TTestCertificates& certificaten, const QString& host);
  rSmtpTestOpties opties_;
  QTemporaryDir folder_;
  QProcess process_;
  QString host_;
  bool ready_ = false;
  QString error_;
};

// The files under map (hidden ones too) that hold one of the forms; *gelezen
// counts the files read, so a search over nothing cannot pass unnoticed.
QStringList BestandenMetGeheim(const QString& map, const QList<QByteArray>& vormen, int* gelezen);

}  // namespace brevanto::test
