#pragma once
// The program's embedded browser window, on Qt WebEngine. It serves an
// outside sign-in (the dialog opens the service's authorisation page and
// closes itself as soon as the service sends the browser to the caller's
// redirect address, returning that address with its query) and web pages
// docked into the main window (the marketing and analytics reports). At most
// one exists at a time, held in WebbrowserDialoog.

#include <QDialog>
#include <QString>

class QProgressBar;
class QPushButton;
class QTimer;
class QWebEngineProfile;
class QWebEngineView;
class QWidget;

namespace brevanto {

// The sign-in result when the web engine cannot start on this machine;
// callers treat it, as any result that does not start with their redirect
// address, as a failed sign-in.
inline constexpr const char* kWebEngineMissing = "InstallingWebView2";

class TWebbrowserDialoog : public QDialog {
  Q_OBJECT
 public:
  explicit TWebbrowserDialoog(QWidget* owner = nullptr);
  ~TWebbrowserDialoog() override;

  QString Url;          // the page to open
  QString RedirectUrl;  // the address whose arrival ends a sign-in; empty for plain browsing
  QString SourceUrl;    // the address reached (the sign-in's result)

  // Docked: no border, no bottom bar (a page inside the main window).
  void SetDocked(bool docked);
  bool Docked() const { return FDocked; }

  // Whether the web engine can start here: its helper process is installed.
  static bool EngineAvailable();

  // The browser, made when the dialog has shown (nullptr before, and when
  // the engine cannot start).
  QWebEngineView* View() const { return FView; }
  QPushButton* CancelButton() const { return FCancel; }
  QPushButton* ClearButton() const { return FClear; }
  QProgressBar* ActivityIndicator() const { return FIndicator; }

  // Whether an address ends the sign-in: it starts with the redirect
  // address, compared without regard to case.
  bool IsRedirect(const QString& address) const;
  // Keeps the address as the result and closes with OK (a window of its
  // own can check the address first).
  virtual void RedirectReached(const QString& address);
  // Clears the browser's cache ("Browsergegevens wissen").
  void ClearBrowserData();

 protected:
  // A page's new title, and the address of a navigation that failed: a
  // window of its own can read a sign-in's answer there too.
  virtual void PageTitleChanged(const QString& title) { Q_UNUSED(title); }
  virtual void NavigationFailed(const QString& address) { Q_UNUSED(address); }
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void TimerOnShowTimer();
  void CreateBrowser();
  void EngineMissing();
  void SetLoadingCaption(bool loading, const QString& title = {});

  bool FDocked = false;
  bool FStarted = false;  // shown once: the browser is on its way
  QWebEngineProfile* FProfile = nullptr;
  QWebEngineView* FView = nullptr;
  QProgressBar* FIndicator = nullptr;
  QPushButton* FCancel = nullptr;
  QPushButton* FClear = nullptr;
  QWidget* FHost = nullptr;
  QWidget* FBottom = nullptr;
  QTimer* FTimerOnShow = nullptr;
  QTimer* FTimerClose = nullptr;
};

// The one browser dialog, or nullptr.
extern TWebbrowserDialoog* WebbrowserDialoog;

// Closes and frees the browser dialog when there is one.
void CloseWebbrowserDialoog();

// Opens the service's sign-in page maximised and returns the full address
// that starts with the redirect address, as the browser reports it; empty
// when the user cancelled; kWebEngineMissing when the web engine cannot
// start. The address is never logged: it holds the sign-in code.
QString AutorisatieViaWebbrowser(const QString& url, const QString& redirectUrl);

// Shows a page without border or bottom bar, owned by the main window and,
// when a dock site is given, docked into that panel; it stays until
// CloseWebbrowserDialoog or the next browser dialog.
void WebbrowserDocken(const QString& url, const QString& caption, QWidget* owner, QWidget* dockSite);

// Called before the application object is made: the web engine shares its
// OpenGL contexts, draws in software unless the X server's OpenGL
// integration was chosen in the environment, and a run as root starts it
// without Chromium's sandbox, which refuses root.
void WebEngineVoorbereiden();
// Called once the application object is made: takes back the X server
// choice that WebEngineVoorbereiden made, so that programs started from this
// one do not inherit it.
void WebEngineNaApplicatie();

}  // namespace brevanto
