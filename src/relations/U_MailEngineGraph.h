#pragma once
// The mail run's engine over the Microsoft 365 mailbox: one connection (a
// sign-in or a renewed token) for the run, then per mail a draft with its
// addresses, its pictures and files uploaded to it, its body, and the send.
// A mail whose picture, file or body step failed is not sent: its draft is
// deleted and the mail reported failed, so nobody gets half a mail. After
// each 26 mails of the run it waits 2.5 seconds, as the service asks.

#include "relations/U_MailEngine.h"

#include <functional>
#include <memory>

namespace brevanto {

class TOffice365Connector;

class TMailEngineGraph : public IMailEngine {
 public:
  TMailEngineGraph();
  ~TMailEngineGraph() override;

  static constexpr int kMailsPerPauze = 26;
  static constexpr int kPauzeMs = 2500;

  bool Starten(IMailVoortgang& voortgang, IMailKlok& klok, QString& fout) override;
  void PasBegint(int rijen) override;
  bool MailBeginnen(const rMailKop& kop, QString& fout) override;
  QString AfbeeldingAanbieden(const QString& pad, const QString& bestandsnaam) override;
  bool MailVersturen(const rMailInhoud& inhoud, QString& fout) override;
  bool Afgebroken() const override;
  void Beeindigen() override;

  // The connector of the run (nullptr outside it); tests set the client's
  // code request on it.
  TOffice365Connector* Connector() const { return FConnector.get(); }
  // Called with the connector just made, before it connects.
  void SetVoorVerbinden(std::function<void(TOffice365Connector&)> f) { FVoorVerbinden = std::move(f); }

 private:
  void Tekst(const QString& regel2);
  bool Weggooien(QString& fout, const QString& reden);
  std::unique_ptr<TOffice365Connector> FConnector;
  std::function<void(TOffice365Connector&)> FVoorVerbinden;
  IMailVoortgang* FVoortgang = nullptr;
  IMailKlok* FKlok = nullptr;
  int FSindsPauze = 0;
  bool FConcept = false;  // a draft of the current mail exists
  QString FStapFout;      // a picture of the current mail that did not go up
};

// The engine as the mail dialog's engine choice makes it.
std::unique_ptr<IMailEngine> MaakGraphMailEngine();

// An address list as a mail header holds it: display names quoted where
// they need it, addresses in angle brackets.
QString AdreslijstTekst(const QList<net::rMailAdres>& adressen);

}  // namespace brevanto
