#pragma once
// An SMTP submission session over libcurl. One session keeps one connection
// (one transfer handle: greeting, STARTTLS and AUTH once) for every mail sent
// until it is closed. The password goes to libcurl only: no verbose output,
// no trace of the AUTH exchange.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace brevanto::net {

enum class tSmtpBeveiliging {
  sbGeen,      // plain connection
  sbStartTls,  // STARTTLS required after the greeting (never merely tried)
  sbImpliciet  // TLS from the first byte
};

struct rSmtpInstellingen {
  QString server;
  int poort = 25;
  tSmtpBeveiliging beveiliging = tSmtpBeveiliging::sbStartTls;
  bool authenticatie = true;
  QString gebruiker;
  QString wachtwoord;
  int verbindTimeoutMs = 60000;
  int dataTimeoutMs = 120000;
};

// How one attempt ended: a failure before the first MAIL FROM (connect, TLS,
// certificate, AUTH refused) is told apart from a mail the server refused
// (a recipient, the size, a 4xx/5xx reply) and from a connection that broke.
enum class tSmtpUitkomst {
  suVerstuurd,
  suVerbindingMislukt,
  suGeweigerd,
  suVerbindingVerbroken,
  suAfgebroken  // the progress callback stopped it
};

class TSmtpSessie {
 public:
  explicit TSmtpSessie(const rSmtpInstellingen& instellingen);
  ~TSmtpSessie();
  TSmtpSessie(const TSmtpSessie&) = delete;
  TSmtpSessie& operator=(const TSmtpSessie&) = delete;

  // Called while a transfer waits; answering false stops it (the progress
  // window's close box). It pumps the window's events.
  void SetVoortgang(std::function<bool()> voortgang);

  // Connects, starts TLS and authenticates; on failure fout says why.
  tSmtpUitkomst Openen(QString& fout);
  tSmtpUitkomst Versturen(const QString& envelopAfzender, const QStringList& ontvangers, const QByteArray& bericht,
                          QString& fout);
  void Sluiten();
  bool IsOpen() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> d;
};

}  // namespace brevanto::net
