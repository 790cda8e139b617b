/*
 * Sends the run's mails through one TOffice365Connector, made in Starten and released in
 * Beeindigen. Each mail is built up as a draft: MailBeginnen creates it, AfbeeldingAanbieden
 * uploads pictures to it, and MailVersturen adds the files and the body and sends it. FConcept
 * tells whether there is a draft to work on. FStapFout carries a failed picture forward to
 * MailVersturen, because AfbeeldingAanbieden has no way to report it. Connector exceptions of type
 * EOutlookCom end here as a false result with a text.
 */
#include "relations/U_MailEngineGraph.h"

#include "foundation/U_Internationaliseer.h"
#include "foundation/U_LogFiles.h"
#include "relations/U_Office365Connector.h"

namespace brevanto {

QString AdreslijstTekst(const QList<net::rMailAdres>& adressen) {
  QStringList delen;
  for (const net::rMailAdres& a : adressen) {
    const QString adres = a.adres.trimmed();
    if (adres.isEmpty())
      continue;
    // Line breaks become spaces, as they could otherwise split the mail header. Further down,
    // backslashes are doubled before quotes are escaped; the other way round, the backslash added
    // for a quote would be doubled too. The name Sales "North" becomes "Sales \"North\"".
    QString naam = a.naam;
    naam.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    naam = naam.trimmed();
    if (naam.isEmpty()) {
      delen.append(QLatin1Char('<') + adres + QLatin1Char('>'));
      continue;
    }
    // Always quoted: a comma, a quote or a "<" in a name stays part of it.
    naam.replace(QLatin1Char('\\'), QLatin1String("\\\\")).replace(QLatin1Char('"'), QLatin1String("\\\""));
    delen.append(QLatin1Char('"') + naam + QStringLiteral("\" <") + adres + QLatin1Char('>'));
  }
  return delen.join(QStringLiteral(", "));
}

TMailEngineGraph::TMailEngineGraph() = default;

TMailEngineGraph::~TMailEngineGraph() {
  Beeindigen();
}

void TMailEngineGraph::Tekst(const QString& regel2) {
  if (FVoortgang)
    FVoortgang->Tekst(QStringLiteral("Sending"), regel2);
}

bool TMailEngineGraph::Starten(IMailVoortgang& voortgang, IMailKlok& klok, QString& fout) {
  FVoortgang = &voortgang;
  FKlok = &klok;
  FSindsPauze = 0;
  voortgang.Procent(-1);
  Tekst(QStringLiteral("Initializing connection"));
  try {
    FConnector = std::make_unique<TOffice365Connector>();
    if (FVoorVerbinden)
      FVoorVerbinden(*FConnector);
    QString gebruiker;
    FConnector->Connect(gebruiker);
  } catch (const EOutlookCom& e) {
    fout = e.Tekst();
    // Without a connector Afgebroken answers true and MailBeginnen refuses.
    FConnector.reset();
    return false;
  }
  Tekst(QStringLiteral("Connection established"));
  return true;
}

void TMailEngineGraph::PasBegint(int) {
  // The pause counts the mails of the whole run, over all its passes.
}

bool TMailEngineGraph::MailBeginnen(const rMailKop& kop, QString& fout) {
  FConcept = false;
  FStapFout.clear();
  if (!FConnector) {
    fout = QStringLiteral("Not connected");
    return false;
  }
  // The wait comes before the 27th mail, not after the 26th, so a run of 26 mails does not wait.
  // The count goes up before the draft is made, so a mail whose draft fails counts as well.
  if (FSindsPauze >= kMailsPerPauze) {
    FKlok->Wachten(kPauzeMs);
    FSindsPauze = 0;
  }
  ++FSindsPauze;
  Tekst(QStringLiteral("Creating mail"));
  try {
    FConnector->MailMessage_Create(kop.onderwerp, AdreslijstTekst(kop.bcc), AdreslijstTekst(kop.cc),
                                   AdreslijstTekst(kop.aan));
  } catch (const EOutlookCom& e) {
    fout = e.Tekst();
    // A draft the service made before the store failed stays out of sight
    // in the list; one with an id goes.
    QString ongebruikt;
    // The empty reason and the spare string keep the text already in fout.
    Weggooien(ongebruikt, QString());
    return false;
  }
  FConcept = true;
  return true;
}

QString TMailEngineGraph::AfbeeldingAanbieden(const QString& pad, const QString& bestandsnaam) {
  // After one failed picture the rest are not uploaded, since MailVersturen will discard this
  // draft. The file name is still returned so that the caller can finish the body.
  if (!FConcept || !FStapFout.isEmpty())
    return bestandsnaam;
  try {
    QString naam;
    FConnector->MailMessage_AddAttachment(pad, bestandsnaam, naam);
    return naam;
  } catch (const EOutlookCom& e) {
    FStapFout = GeefBericht(QStringLiteral("32472"), bestandsnaam, e.Tekst());
    return bestandsnaam;
  }
}

// The result is false on every path, so a failing step can return it directly. A draft that cannot
// be deleted is only logged; fout keeps the reason the mail itself failed.
bool TMailEngineGraph::Weggooien(QString& fout, const QString& reden) {
  if (!reden.isEmpty())
    fout = reden;
  FConcept = false;
  if (!FConnector)
    return false;
  try {
    FConnector->MailMessage_Discard();
  } catch (const EOutlookCom& e) {
    WriteLogLine(1, QStringLiteral("Office 365: the draft of a failed mail was not deleted: ") + e.Tekst());
  }
  return false;
}

bool TMailEngineGraph::MailVersturen(const rMailInhoud& inhoud, QString& fout) {
  if (!FConcept) {
    // A reason already in fout, such as the one MailBeginnen gave, is kept.
    if (fout.isEmpty())
      fout = QStringLiteral("No draft");
    return false;
  }
  if (!FStapFout.isEmpty())
    return Weggooien(fout, FStapFout);
  if (!inhoud.bijlagen.isEmpty()) {
    Tekst(QStringLiteral("Adding attachments"));
    for (const net::rMailBijlage& b : inhoud.bijlagen) {
      try {
        QString naam;
        FConnector->MailMessage_AddAttachment(b.pad, b.naam, naam);
      } catch (const EOutlookCom& e) {
        return Weggooien(fout, GeefBericht(QStringLiteral("32472"), b.naam, e.Tekst()));
      }
    }
  }
  Tekst(QStringLiteral("Adding content"));
  try {
    FConnector->MailMessage_SetBodyContent(inhoud.html, inhoud.tekst);
  } catch (const EOutlookCom& e) {
    return Weggooien(fout, GeefBericht(QStringLiteral("32473"), e.Tekst()));
  }
  Tekst(QStringLiteral("Sending mail"));
  try {
    FConnector->MailMessage_Send();
  } catch (const EOutlookCom& e) {
    return Weggooien(fout, e.Tekst());
  }
  // With the flag cleared, a second MailVersturen without a new MailBeginnen is refused.
  FConcept = false;
  return true;
}

bool TMailEngineGraph::Afgebroken() const {
  // Also true before Starten and after Beeindigen, when there is no connector.
  return !FConnector || (FVoortgang && FVoortgang->Gestopt());
}

void TMailEngineGraph::Beeindigen() {
  FConnector.reset();
  FConcept = false;
}

std::unique_ptr<IMailEngine> MaakGraphMailEngine() {
  return std::make_unique<TMailEngineGraph>();
}

}  // namespace brevanto
