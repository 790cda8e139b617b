#include "relations/D_WebViewForm.h"

#include "foundation/U_Internationaliseer.h"
#include "relations/U_OutlookCom.h"

#include <QTimer>

namespace brevanto {

TWebViewForm::TWebViewForm(QWidget* owner, const QString& address) : TWebbrowserDialoog(owner), FURL(address) {
  setObjectName(QStringLiteral("WebViewForm"));
  setWindowTitle(WoordSnelVertalen(QStringLiteral("Autorisatie")));
  setModal(true);
  resize(800, 800);
  Url = address;
}

void TWebViewForm::SetVerwachting(const QString& redirectUrl, const QString& state) {
  RedirectUrl = redirectUrl;
  FState = state;
}

void TWebViewForm::TekstControleren(const QString& tekst, bool stateVerplicht) {
  if (FKlaar || FChecking || !FCode.isEmpty())
    return;
  FChecking = true;
  const rCodeControle controle = CodeControleren(tekst, FState, stateVerplicht);
  FChecking = false;
  if (controle.uitkomst == rCodeControle::ccCode) {
    FCode = controle.code;
    Afsluiten(QDialog::Accepted);
  } else if (controle.uitkomst == rCodeControle::ccGeweigerd) {
    Afsluiten(QDialog::Rejected);
  }
}

void TWebViewForm::Afsluiten(int resultaat) {
  FKlaar = true;
  // The browser is inside its own call here: the window closes once it is out.
  QTimer::singleShot(0, this, [this, resultaat] { done(resultaat); });
}

void TWebViewForm::RedirectReached(const QString& address) {
  TekstControleren(address, /*stateVerplicht=*/true);
  // The redirect ends the sign-in even when it carried nothing usable.
  if (!FKlaar)
    Afsluiten(QDialog::Rejected);
}

void TWebViewForm::PageTitleChanged(const QString& title) {
  TekstControleren(title);
}

void TWebViewForm::NavigationFailed(const QString& address) {
  TekstControleren(address);
}

}  // namespace brevanto
