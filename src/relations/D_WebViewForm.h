#pragma once
// The sign-in window of the Microsoft 365 account: the program's browser
// dialog opened on the identity platform's authorization address. Its page
// catches the redirect to the native-client address before it loads, so the
// code it carries reaches no one else; the window reads the code there (its
// state checked against the request's), and also in a page's title and in
// the address of a navigation that failed. OK: FCode holds the code; Cancel:
// the user refused, closed the window, or the answer was not ours. It opens
// 800 x 800 in the middle of the screen every time (on a smaller screen as
// large as the screen's free area), wherever an earlier one was moved.

#include "foundation/D_Webbrowser.h"

#include <QString>

namespace brevanto {

class TWebViewForm : public TWebbrowserDialoog {
  Q_OBJECT
 public:
  TWebViewForm(QWidget* owner, const QString& address);

  // The address whose arrival ends the sign-in and the state the request
  // carried (empty: not checked).
  void SetVerwachting(const QString& redirectUrl, const QString& state);

  // The code check on one text; stateVerplicht: the text must carry the
  // expected state (the caught redirect does).
  void TekstControleren(const QString& tekst, bool stateVerplicht = false);

  QString FURL;
  QString FCode;
  bool FChecking = false;

 protected:
  void RedirectReached(const QString& address) override;
  void PageTitleChanged(const QString& title) override;
  void NavigationFailed(const QString& address) override;
  void showEvent(QShowEvent* event) override;

 private:
  void Afsluiten(int resultaat);
  void OpSchermZetten();
  QString FState;
  bool FKlaar = false;
  bool FGemeten = false;  // sized to the screen at its first show
};

}  // namespace brevanto
