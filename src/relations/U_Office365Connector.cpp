/*
 * Takes one mail at a time through a Graph client: sign in, store a draft in the mailbox, add its
 * files and body, then send or discard it. The steps share globMailMessage, which the create step
 * sets and the later steps need. The client owns the message behind that pointer, so the pointer
 * is cleared before the message is deleted. An EOutlookCom from the client passes through to the
 * caller and leaves the draft in place for a discard.
 */
#include "relations/U_Office365Connector.h"

#include "data/settings/U_Instellingen.h"
#include "foundation/U_Internationaliseer.h"
#include "foundation/U_LogFiles.h"
#include "platform/net/U_MimeMessage.h"

#include <QCoreApplication>
#include <QFile>

namespace brevanto {

namespace {

// Writes the same setting the constructor reads, so the next client starts from this token.
void RefreshTokenOpslaan(const QString& token) {
  InstellingNrOpslaanTekst(tInstellingNr::Backoffice_Mail_Office365_RefreshToken, QString(), token);
}

TOCEmailAdressen Adressen(const QString& tekst) {
  TOCEmailAdressen uit;
  for (const net::rMailAdres& a : net::AdreslijstLezen(tekst))
    uit.append({a.adres, a.naam});
  return uit;
}

}  // namespace

TOffice365Connector::TOffice365Connector() : globOCom(std::make_unique<TOutlookCom>()) {
  globOCom->SetLogFileName(QString());
  // With entry ids wanted, a Store that got its message back also asks the service to translate
  // the new id.
  globOCom->SetEntryIDNeed(true);
  const QString login = GetBackoffice_Mail_Office365_LoginHost().trimmed();
  const QString graph = GetBackoffice_Mail_Office365_GraphHost().trimmed();
  globOCom->SetLoginHost(login.isEmpty() ? QString::fromLatin1(TOutlookCom::kStandaardLoginHost) : login);
  globOCom->SetGraphHost(graph.isEmpty() ? QString::fromLatin1(TOutlookCom::kStandaardGraphHost) : graph);
  globOCom->SetRefreshToken(
      InstellingNrOphalenTekst(tInstellingNr::Backoffice_Mail_Office365_RefreshToken, QString(), QString()));
  // A token the identity platform rotates during a run is kept at once: the
  // old one may no longer work tomorrow.
  globOCom->SetOnRefreshTokenChanged(&RefreshTokenOpslaan);
}

TOffice365Connector::~TOffice365Connector() {
  globOCom->SetLogFileName(QString());
}

void TOffice365Connector::Connect(QString& cUserName) {
  cUserName.clear();
  const QString id = GetBackoffice_Mail_Office365_ApplicationID().trimmed();
  if (id.isEmpty())
    throw EOutlookCom(GeefBericht(QStringLiteral("32470")));
  globOCom->SetApplicationID(id);
  // Asking for the name is what signs in: without a cached user id the client requests the
  // profile, and that request first fetches an access token. The application id must be set by
  // then.
  cUserName = globOCom->UserName();
  RefreshTokenOpslaan(globOCom->RefreshToken());
  WriteLogLine(1, QStringLiteral("Office 365: connected") +
                      (cUserName.isEmpty() ? QString() : QStringLiteral(" as ") + cUserName));
}

void TOffice365Connector::MailMessage_Create(const QString& cSubject, const QString& cBcc, const QString& cCc,
                                             const QString& cTo) {
  // Kept before Store runs, so a discard can still clear up a draft whose Store raised.
  globMailMessage = globOCom->NewMailMessage(QString(), /*asFirst=*/true);
  globMailMessage->SetSubject(cSubject);
  globMailMessage->FBccRecipients = Adressen(cBcc);
  globMailMessage->FCcRecipients = Adressen(cCc);
  globMailMessage->FToRecipients = Adressen(cTo);
  globMailMessage->Store();
}

void TOffice365Connector::MailMessage_AddAttachment(const QString& cFileName, const QString& cAttachmentName,
                                                    QString& cResultName) {
  cResultName.clear();
  if (!globMailMessage)
    throw EOutlookCom(QStringLiteral("No mail is being composed"));
  QFile bestand(cFileName);
  if (!bestand.open(QIODevice::ReadOnly))
    throw EOutlookCom(GeefBericht(QStringLiteral("32471"), cAttachmentName, bestand.errorString()));
  QCoreApplication::processEvents();
  globMailMessage->UploadAttachment(bestand, cAttachmentName);
  // Only reached after the upload, so the name stays empty when it raises.
  cResultName = cAttachmentName;
}

void TOffice365Connector::MailMessage_SetBodyContent(bool cIsHTML, const QString& cBodyContent) {
  if (!globMailMessage)
    throw EOutlookCom(QStringLiteral("No mail is being composed"));
  // Type and content travel in one "body" member, so both are set before the single Store.
  globMailMessage->SetBodyContentType(cIsHTML ? TOCBodyContentType::obctHTML : TOCBodyContentType::obctText);
  globMailMessage->SetBodyContent(cBodyContent);
  globMailMessage->Store();
}

void TOffice365Connector::MailMessage_Send() {
  if (!globMailMessage)
    throw EOutlookCom(QStringLiteral("No mail is being composed"));
  TOCMailMessage* bericht = globMailMessage;
  bericht->Send();
  // Without an id there is nothing in the mailbox to delete, only the local object.
  if (bericht->FID.isEmpty()) {
    globMailMessage = nullptr;
    globOCom->DeleteMailMessage(bericht, /*localItemOnly=*/true);
  }
}

void TOffice365Connector::MailMessage_Discard() {
  if (!globMailMessage)
    return;
  TOCMailMessage* bericht = globMailMessage;
  // Cleared first, so a delete that raises does not leave the connector composing this mail.
  globMailMessage = nullptr;
  globOCom->DeleteMailMessage(bericht, /*localItemOnly=*/false);
}

}  // namespace brevanto
