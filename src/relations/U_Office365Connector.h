#pragma once
// The link between the program and a Microsoft 365 mailbox, for the mail
// engine and the settings page: one client per run, bound to the settings
// (the sign-in and Graph hosts, the application id, the refresh token, which
// is stored every time the identity platform hands out a new one; the access
// token lives in memory only), and the few steps a mail takes: a draft with
// its addresses, its files, its body, the send.

#include "relations/U_OutlookCom.h"

#include <QString>

#include <memory>

namespace brevanto {

class TOffice365Connector {
 public:
  // Reads the hosts and the stored refresh token; the wire log stays off.
  TOffice365Connector();
  ~TOffice365Connector();
  TOffice365Connector(const TOffice365Connector&) = delete;
  TOffice365Connector& operator=(const TOffice365Connector&) = delete;

  // Signs in, or renews the stored token, and stores the token it ends with;
  // cUserName becomes the signed-in user's name (empty when the service
  // gave none). Raises EOutlookCom when it fails (no application id set,
  // the sign-in refused or cancelled); nothing is stored then.
  void Connect(QString& cUserName);
  // A new draft with the subject and the three address lists (as a mail
  // header holds them), stored in the mailbox.
  void MailMessage_Create(const QString& cSubject, const QString& cBcc, const QString& cCc, const QString& cTo);
  // Uploads the file under the name; raises when it fails (the caller
  // decides what becomes of the mail). cResultName is the name used.
  void MailMessage_AddAttachment(const QString& cFileName, const QString& cAttachmentName, QString& cResultName);
  void MailMessage_SetBodyContent(bool cIsHTML, const QString& cBodyContent);
  void MailMessage_Send();
  // Deletes the draft being composed in the mailbox (a mail that cannot go
  // as it was meant).
  void MailMessage_Discard();

  TOutlookCom& Client() { return *globOCom; }
  TOCMailMessage* MailMessage() const { return globMailMessage; }

 private:
  std::unique_ptr<TOutlookCom> globOCom;
  TOCMailMessage* globMailMessage = nullptr;
};

}  // namespace brevanto
