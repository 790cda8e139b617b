/*
 * Sends the run's mails over one SMTP session, configured from the stored e-mail settings. Starten
 * checks the sender and opens the session, and PasBegint resets the counters of a pass. For each
 * mail, MailBeginnen collects the envelope recipients, AfbeeldingAanbieden gathers pictures, and
 * MailVersturen builds the MIME message, sends it, updates the progress and pauses. Long pauses
 * close the session and reopen it afterwards. Once afgebroken_ is set, by the user stopping or a
 * lost connection, MailVersturen refuses further mails.
 */
#include "relations/U_MailEngineSmtp.h"

#include "data/settings/U_Instellingen.h"
#include "foundation/U_Internationaliseer.h"
#include "platform/net/U_MimeMessage.h"
#include "platform/net/U_SmtpClient.h"

#include <QCoreApplication>

#include <cmath>

using namespace brevanto;

namespace {

constexpr int kMsgGeenAfzender = 32450;
constexpr int kMsgGeenVersleuteling = 32451;

// Per-mail pauses longer than this are spent without a connection: servers
// close idle submission lines long before.
constexpr int kLangePauzeSeconden = 20;

class TSmtpMailEngine : public IMailEngine {
 public:
  bool Starten(IMailVoortgang& voortgang, IMailKlok& klok, QString& fout) override {
    voortgang_ = &voortgang;
    klok_ = &klok;
    voortgang.Tekst(QStringLiteral("Sending"));
    voortgang.Procent(-1);
    afzender_ = {GetEMail_SMTP_Name().trimmed(), GetEMail_SMTP_EMail().trimmed()};
    // The check also fills envelopAfzender_, the form of the address that every send passes to the
    // session.
    if (afzender_.adres.isEmpty() || !net::MailAdresControleren(afzender_.adres, nullptr, &envelopAfzender_)) {
      fout = GeefBericht(QString::number(kMsgGeenAfzender), afzender_.adres);
      return false;
    }
    net::rSmtpInstellingen s;
    s.server = GetEMail_SMTP_Server().trimmed();
    s.poort = GetEMail_SMTP_Port();
    s.authenticatie = GetEMail_SMTP_Auth();
    // A password only ever goes encrypted: with authentication TLS follows
    // the port rule, STARTTLS on the submission ports and TLS from the first
    // byte on any other; without it the TLS box says whether to encrypt.
    const bool tls = s.authenticatie || GetEMail_TlsSsl_Auth();
    s.beveiliging = !tls                                ? net::tSmtpBeveiliging::sbGeen
                    : (s.poort == 25 || s.poort == 587) ? net::tSmtpBeveiliging::sbStartTls
                                                        : net::tSmtpBeveiliging::sbImpliciet;
    if (s.authenticatie) {
      s.gebruiker = GetEMail_SMTP_UserName();
      s.wachtwoord = GetEMail_SMTP_Password();
    }
    server_ = s.server;
    // Negative settings count as 0. A per-mail pause of 0 means no pause, and a block size of 0
    // switches block pauses off; the block pause is only the length of the wait.
    pauze_ = std::max(0, GetEMail_SMTP_MessagePauze());
    blokPauze_ = std::max(0, GetEMail_SMTP_BlockPauze());
    perBlok_ = std::max(0, GetEMail_SMTP_MessagePBlock());
    sessie_ = std::make_unique<net::TSmtpSessie>(s);
    // Handling events here keeps the window alive during network work, so that a click to close it
    // can reach Gestopt. The callback uses this engine and its voortgang_, so both must outlive
    // the session.
    sessie_->SetVoortgang([this] {
      QCoreApplication::processEvents();
      return !voortgang_->Gestopt();
    });
    QString reden;
    if (sessie_->Openen(reden) != net::tSmtpUitkomst::suVerstuurd) {
      if (reden.contains(QLatin1String("STARTTLS"), Qt::CaseInsensitive))
        reden = GeefBericht(QString::number(kMsgGeenVersleuteling), server_);
      fout = QStringLiteral("Cannot authenticate: ") + reden;
      sessie_.reset();
      return false;
    }
    return true;
  }

  void PasBegint(int rijen) override {
    // At least 1, because the percentage divides by it.
    rijen_ = std::max(1, rijen);
    inPas_ = 0;
    sindsBlok_ = 0;
  }

  bool MailBeginnen(const rMailKop& kop, QString& fout) override {
    kop_ = kop;
    afbeeldingen_.clear();
    ontvangers_.clear();
    // To, CC and BCC all become envelope recipients, in that order. The first address that fails
    // the check refuses the whole mail, with the reason in fout.
    for (const QList<net::rMailAdres>* lijst : {&kop.aan, &kop.cc, &kop.bcc})
      for (const net::rMailAdres& adres : *lijst) {
        QString envelop;
        if (!net::MailAdresControleren(adres.adres, &fout, &envelop))
          return false;
        ontvangers_ << envelop;
      }
    if (ontvangers_.isEmpty()) {
      fout = QStringLiteral("The mail has no recipient.");
      return false;
    }
    return true;
  }

  QString AfbeeldingAanbieden(const QString& pad, const QString& bestandsnaam) override {
    afbeeldingen_ << net::rMailAfbeelding{pad, bestandsnaam, QString()};
    return bestandsnaam;
  }

  bool MailVersturen(const rMailInhoud& inhoud, QString& fout) override {
    if (!sessie_ || afgebroken_) {
      fout = QStringLiteral("The connection to the SMTP server is closed.");
      return false;
    }
    // Looked at before the message is built, so a stop during the pause after the previous mail
    // takes effect here.
    if (voortgang_->Gestopt()) {
      afgebroken_ = true;
      fout = QStringLiteral("Stopped.");
      return false;
    }
    // The BCC addresses are not copied into the message; they are only in ontvangers_, which keeps
    // them out of what the other recipients see.
    net::rMimeBericht bericht;
    bericht.afzender = afzender_;
    bericht.aan = kop_.aan;
    bericht.cc = kop_.cc;
    bericht.onderwerp = kop_.onderwerp;
    bericht.html = inhoud.html;
    bericht.tekst = inhoud.tekst;
    bericht.afbeeldingen = afbeeldingen_;
    bericht.bijlagen = inhoud.bijlagen;
    const QByteArray bytes = net::MimeBerichtBouwen(bericht, &fout);
    // A message that could not be built leaves the counters alone and causes no pause, as nothing
    // went to the server.
    if (bytes.isEmpty())
      return false;
    const net::tSmtpUitkomst uitkomst = sessie_->Versturen(envelopAfzender_, ontvangers_, bytes, fout);
    // Failed sends count too, so progress and pauses follow the attempts, not the successes.
    ++inPas_;
    ++sindsBlok_;
    // Only these two outcomes end the run; after any other failure the next mail is still tried.
    if (uitkomst == net::tSmtpUitkomst::suVerbindingMislukt || uitkomst == net::tSmtpUitkomst::suAfgebroken)
      afgebroken_ = true;
    const bool verstuurd = uitkomst == net::tSmtpUitkomst::suVerstuurd;
    if (verstuurd)
      SetEMail_SMTP_LastEMailadres(ontvangers_.first());
    // With 8 rows and 3 mails done this is 37.5, rounded to 38.
    const int procent = int(std::lround(100.0 / rijen_ * inPas_));
    voortgang_->Tekst(QStringLiteral("E-mail ") + QString::number(procent));
    voortgang_->Procent(procent);
    if (!afgebroken_)
      Pauzeren();
    return verstuurd;
  }

  bool Afgebroken() const override { return afgebroken_; }

  void Beeindigen() override {
    // Safe to repeat: after the reset there is no session left to close.
    if (sessie_)
      sessie_->Sluiten();
    sessie_.reset();
  }

 private:
  void Pauzeren() {
    // The first mail of a pass gets no pause after it. From the second on, a pause of 10 seconds
    // keeps the connection open, while one of 30 closes it, waits 30000 ms and opens it again.
    if (inPas_ >= 2 && pauze_ > 0) {
      const bool los = pauze_ > kLangePauzeSeconden;
      if (los)
        sessie_->Sluiten();
      klok_->Wachten(pauze_ * 1000);
      if (los)
        Heropenen();
    }
    // The block pause comes on top of the per-mail pause and is skipped when at most one row is
    // left. With blocks of 50, a pass of 120 rows waits after mails 50 and 100, but one of 51 rows
    // does not wait at all, since 50 is not below 50.
    if (perBlok_ > 0 && sindsBlok_ >= perBlok_ && inPas_ < rijen_ - 1) {
      sindsBlok_ = 0;
      voortgang_->Tekst(QStringLiteral("Waiting ") + QString::number(blokPauze_) + QStringLiteral(" seconds"));
      voortgang_->Procent(-1);
      sessie_->Sluiten();
      klok_->Wachten(blokPauze_ * 1000);
      Heropenen();
      // Puts back the percentage that the waiting text had hidden.
      voortgang_->Procent(int(std::lround(100.0 / rijen_ * inPas_)));
    }
  }

  // A failure here shows at the next mail, which opens the line again.
  void Heropenen() {
    QString fout;
    sessie_->Openen(fout);
  }

  IMailVoortgang* voortgang_ = nullptr;
  IMailKlok* klok_ = nullptr;
  std::unique_ptr<net::TSmtpSessie> sessie_;
  net::rMailAdres afzender_;
  QString envelopAfzender_;
  QString server_;
  int pauze_ = 0;
  int blokPauze_ = 0;
  int perBlok_ = 0;
  int rijen_ = 1;
  int inPas_ = 0;
  int sindsBlok_ = 0;
  bool afgebroken_ = false;
  rMailKop kop_;
  // Rebuilt for each mail; the first entry is also what gets stored as the last address used after
  // a successful send.
  QStringList ontvangers_;
  QList<net::rMailAfbeelding> afbeeldingen_;
};

}  // namespace

std::unique_ptr<IMailEngine> MaakSmtpMailEngine() {
  return std::make_unique<TSmtpMailEngine>();
}
