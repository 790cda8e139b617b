#include "relations/D_WebViewForm.h"

#include "foundation/U_Internationaliseer.h"
#include "relations/U_OutlookCom.h"

#include <QScreen>
#include <QShowEvent>
#include <QStyle>
#include <QTimer>

namespace brevanto {

TWebViewForm::TWebViewForm(QWidget* owner, const QString& address) : TWebbrowserDialoog(owner), FURL(address) {
  setObjectName(QStringLiteral("WebViewForm"));
  setWindowTitle(WoordSnelVertalen(QStringLiteral("Autorisatie")));
  setModal(true);
  resize(800, 800);
  Url = address;
}

void TWebViewForm::showEvent(QShowEvent* event) {
  const bool eerste = !event->spontaneous() && !FGemeten;
  FGemeten = FGemeten || eerste;
  if (eerste)
    OpSchermZetten();
  TWebbrowserDialoog::showEvent(event);
  // Once more now that the window manager may have told its frame.
  if (eerste)
    OpSchermZetten();
}

void TWebViewForm::OpSchermZetten() {
  QScreen* scherm = screen();
  if (!scherm)
    return;
  // 800 x 800, unless the screen is smaller (1024 x 768): then the window
  // takes the screen's free area, title bar and frame included, so that its
  // page and buttons stay on the screen; in the middle of it either way.
  const QRect vrij = scherm->availableGeometry();
  const int rand = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this);
  const int titel = style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, this);
  // The frame as the window manager draws it, or as the style guesses it
  // while the window manager has not told it yet.
  QSize kader = frameGeometry().size() - size();
  if (kader.height() <= 0)
    kader = QSize(2 * rand, titel + 2 * rand);
  resize(QSize(800, 800).boundedTo(vrij.size() - kader).expandedTo(minimumSize()));
  const QSize buiten = size() + kader;
  move(vrij.left() + (vrij.width() - buiten.width()) / 2, vrij.top() + (vrij.height() - buiten.height()) / 2);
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
