#pragma once
// The link between the program and a Microsoft 365 mailbox: signing in with
// the account, keeping its token and sending mail through it. The mail
// client behind it is not there yet; until it is, connecting signs nobody in.

#include <QString>

namespace brevanto {

class TOffice365Connector {
 public:
  // Signs in, or renews the stored token, and stores the token it ends with;
  // cUserName becomes the signed-in user's name, empty when no account is
  // connected.
  void Connect(QString& cUserName);
};

}  // namespace brevanto
