#include "foundation/D_Webbrowser.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHash>
#include <QKeyEvent>
#include <QLibraryInfo>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineView>

#include <unistd.h>

#include "data/administrations/U_Mappen.h"
#include "foundation/U_BusyCursor.h"
#include "foundation/U_FormRunner.h"
#include "foundation/U_Internationaliseer.h"
#include "foundation/U_MessageDialog.h"
#include "shell/services/U_Notifications.h"

namespace brevanto {

TWebbrowserDialoog* WebbrowserDialoog = nullptr;

namespace {

// The page tells its dialog about every main-frame navigation before it
// loads, a server's redirect included, so that a sign-in's redirect address
// is caught and never opened: the code it carries goes nowhere else.
class TSignInPage : public QWebEnginePage {
 public:
  TSignInPage(QWebEngineProfile* profile, TWebbrowserDialoog* dialog) : QWebEnginePage(profile), FDialog(dialog) {}

 protected:
  bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override {
    if (isMainFrame && FDialog) {
      const QString address = url.toString(QUrl::FullyEncoded);
      if (FDialog->IsRedirect(address)) {
        FDialog->RedirectReached(address);
        return false;
      }
    }
    return QWebEnginePage::acceptNavigationRequest(url, type, isMainFrame);
  }

 private:
  QPointer<TWebbrowserDialoog> FDialog;
};

// One profile per browser-data folder for the whole run: the employee's
// sign-in cookies stay between dialogs and runs, and the folder is readable
// by its owner only. Without an open administration nothing is kept.
QWebEngineProfile* ProfileFor(const QString& folder) {
  static QHash<QString, QPointer<QWebEngineProfile>> profiles;
  QPointer<QWebEngineProfile>& profile = profiles[folder];
  if (profile)
    return profile;
  if (folder.isEmpty()) {
    profile = new QWebEngineProfile(qApp);
    return profile;
  }
  QDir().mkpath(folder);
  QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  const QByteArray name = QCryptographicHash::hash(folder.toUtf8(), QCryptographicHash::Sha1).toHex().left(16);
  profile = new QWebEngineProfile(QStringLiteral("brevanto-") + QString::fromLatin1(name), qApp);
  profile->setPersistentStoragePath(folder);
  profile->setCachePath(folder + QStringLiteral("/cache"));
  profile->setPersistentCookiesPolicy(QWebEngineProfile::AllowPersistentCookies);
  return profile;
}

}  // namespace

namespace {
// Whether the program chose the X server's OpenGL integration itself.
bool& GlKeuzeGezet() {
  static bool gezet = false;
  return gezet;
}
}  // namespace

void WebEngineNaApplicatie() {
  // The platform has read the choice; the programs this one starts (a
  // document's viewer) get the user's own environment, with their OpenGL.
  if (GlKeuzeGezet())
    qunsetenv("QT_XCB_GL_INTEGRATION");
  GlKeuzeGezet() = false;
}

void WebEngineVoorbereiden() {
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  // Nothing else of the program draws with OpenGL: the web engine draws its
  // pages in software, so that a start does not load an OpenGL driver and
  // make the engine's shared context (a tenth of a second where the driver
  // is a software one) for a browser most runs never open. Whoever chooses
  // the X server's OpenGL integration himself keeps it.
  if (qEnvironmentVariableIsEmpty("QT_XCB_GL_INTEGRATION")) {
    qputenv("QT_XCB_GL_INTEGRATION", "none");
    GlKeuzeGezet() = true;
    // The browser's view is a Qt Quick scene: it then draws in software too.
    if (qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND"))
      qputenv("QT_QUICK_BACKEND", "software");
  }
  if (geteuid() == 0 && qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX"))
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
}

bool TWebbrowserDialoog::EngineAvailable() {
  const QString own = qEnvironmentVariable("QTWEBENGINEPROCESS_PATH");
  const QString process =
      !own.isEmpty() ? own
                     : QLibraryInfo::path(QLibraryInfo::LibraryExecutablesPath) + QStringLiteral("/QtWebEngineProcess");
  const QFileInfo info(process);
  return info.isFile() && info.isExecutable();
}

TWebbrowserDialoog::TWebbrowserDialoog(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("WebbrowserDialoog"));
  setMinimumSize(480, 360);
  resize(900, 680);
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);

  // A thin moving bar while a page loads: activity, not progress.
  FIndicator = new QProgressBar(this);
  FIndicator->setObjectName(QStringLiteral("ActivityIndicator"));
  FIndicator->setRange(0, 0);
  FIndicator->setFixedHeight(4);
  FIndicator->setTextVisible(false);
  FIndicator->hide();

  FClear = new QPushButton(WoordSnelVertalen(QStringLiteral("Browsergegevens wissen")), this);
  FClear->setObjectName(QStringLiteral("ButtonBrowsergegevensWissen"));
  FClear->setAutoDefault(false);
  FClear->hide();
  connect(FClear, &QPushButton::clicked, this, &TWebbrowserDialoog::ClearBrowserData);

  FHost = new QWidget(this);
  FHost->setObjectName(QStringLiteral("BrowserHost"));
  auto* hostLayout = new QVBoxLayout(FHost);
  hostLayout->setContentsMargins(0, 0, 0, 0);

  FCancel = new QPushButton(WoordSnelVertalen(QStringLiteral("A&nnuleren")), this);
  FCancel->setObjectName(QStringLiteral("ButtonAnnuleren"));
  FCancel->setAutoDefault(false);
  connect(FCancel, &QPushButton::clicked, this, &QDialog::reject);
  FBottom = new QWidget(this);
  auto* bottom = new QHBoxLayout(FBottom);
  bottom->setContentsMargins(0, 0, 0, 0);
  bottom->addStretch();
  bottom->addWidget(FCancel);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(6, 6, 6, 6);
  layout->setSpacing(4);
  layout->addWidget(FIndicator);
  auto* top = new QHBoxLayout;
  top->addStretch();
  top->addWidget(FClear);
  layout->addLayout(top);
  layout->addWidget(FHost, 1);
  layout->addWidget(FBottom);

  FTimerOnShow = new QTimer(this);
  FTimerOnShow->setSingleShot(true);
  FTimerOnShow->setInterval(300);
  connect(FTimerOnShow, &QTimer::timeout, this, &TWebbrowserDialoog::TimerOnShowTimer);
  FTimerClose = new QTimer(this);
  FTimerClose->setSingleShot(true);
  FTimerClose->setInterval(500);
  connect(FTimerClose, &QTimer::timeout, this, &QDialog::reject);

  SourceUrl.clear();
}

TWebbrowserDialoog::~TWebbrowserDialoog() {
  FTimerOnShow->stop();
  FTimerClose->stop();
  if (FView) {
    // The page goes before the view, and both before the profile, which
    // lives on for the next dialog.
    QWebEnginePage* page = FView->page();
    FView->setPage(nullptr);
    delete page;
    delete FView;
    FView = nullptr;
  }
  if (FProfile)
    FProfile->clearHttpCache();
}

void TWebbrowserDialoog::SetDocked(bool docked) {
  FDocked = docked;
  if (docked)
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
  layout()->setContentsMargins(docked ? 0 : 6, docked ? 0 : 6, docked ? 0 : 6, docked ? 0 : 6);
  FBottom->setVisible(!docked);
}

bool TWebbrowserDialoog::IsRedirect(const QString& address) const {
  return !RedirectUrl.isEmpty() && address.left(RedirectUrl.size()).compare(RedirectUrl, Qt::CaseInsensitive) == 0;
}

void TWebbrowserDialoog::RedirectReached(const QString& address) {
  if (!SourceUrl.isEmpty())
    return;
  SourceUrl = address;
  // The engine is inside its own call here: the dialog closes once it is out.
  QTimer::singleShot(0, this, &QDialog::accept);
}

void TWebbrowserDialoog::ClearBrowserData() {
  if (FProfile)
    FProfile->clearHttpCache();
}

void TWebbrowserDialoog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (event->spontaneous() || FStarted)
    return;
  FStarted = true;
  if (!FDocked && !isMaximized() && screen()) {
    const QRect area = screen()->availableGeometry();
    move(area.center() - rect().center());
  }
  FTimerOnShow->start();
}

void TWebbrowserDialoog::keyPressEvent(QKeyEvent* event) {
  // A docked page is part of the main window: Esc there closes nothing.
  if (FDocked && event->key() == Qt::Key_Escape) {
    QWidget::keyPressEvent(event);
    return;
  }
  QDialog::keyPressEvent(event);
}

void TWebbrowserDialoog::TimerOnShowTimer() {
  FTimerOnShow->stop();
  if (FView)
    return;
  if (!EngineAvailable()) {
    EngineMissing();
    return;
  }
  TBusyCursor busy;
  CreateBrowser();
  ResetBusyCursor();
}

void TWebbrowserDialoog::CreateBrowser() {
  FProfile = ProfileFor(GeefWebbrowserDataMap());
  FView = new QWebEngineView(FHost);
  FView->setObjectName(QStringLiteral("Browser"));
  auto* page = new TSignInPage(FProfile, this);
  FView->setPage(page);
  connect(page, &QWebEnginePage::loadStarted, this, [this] { SetLoadingCaption(true); });
  connect(page, &QWebEnginePage::loadFinished, this, [this](bool ok) {
    SetLoadingCaption(false, FView->title());
    if (!ok)
      NavigationFailed(FView->url().toString(QUrl::FullyEncoded));
  });
  connect(page, &QWebEnginePage::titleChanged, this, [this](const QString& title) { PageTitleChanged(title); });
  // Addresses that change without a navigation (a page's script) end a
  // sign-in too.
  connect(page, &QWebEnginePage::urlChanged, this, [this](const QUrl& url) {
    const QString address = url.toString(QUrl::FullyEncoded);
    if (IsRedirect(address))
      RedirectReached(address);
  });
  FHost->layout()->addWidget(FView);
  FView->setUrl(QUrl::fromUserInput(Url));
}

void TWebbrowserDialoog::EngineMissing() {
  // Nothing is downloaded or run: the package manager installs the engine.
  SourceUrl = QString::fromLatin1(kWebEngineMissing);
  BRWindowsNotification(wnkWarning, 31087, 31088, QString(), QString(), -1, false);
  ShowMessageDialog(QString(), 31087, QString(), QString(), kMsgWaarschuwing, 31088);
  FTimerClose->start();
}

void TWebbrowserDialoog::SetLoadingCaption(bool loading, const QString& title) {
  FIndicator->setVisible(loading);
  setWindowTitle(QStringLiteral("Brevanto - ") +
                 (loading ? WoordSnelVertalen(QStringLiteral("Pagina aan het laden...")) : title));
}

void CloseWebbrowserDialoog() {
  if (WebbrowserDialoog == nullptr)
    return;
  TWebbrowserDialoog* dialog = WebbrowserDialoog;
  WebbrowserDialoog = nullptr;
  if (dialog->isVisible() && dialog->isModal()) {
    // Still inside its modal run (a docked page asked for while a sign-in
    // is open): the run ends first, and the dialog goes once it is out.
    dialog->reject();
    dialog->deleteLater();
    return;
  }
  delete dialog;
}

QString AutorisatieViaWebbrowser(const QString& url, const QString& redirectUrl) {
  CloseWebbrowserDialoog();
  CreateDialogForm(WebbrowserDialoog, false, false);
  TWebbrowserDialoog* dialog = WebbrowserDialoog;
  if (dialog == nullptr)
    return {};
  dialog->setWindowState(dialog->windowState() | Qt::WindowMaximized);
  dialog->setWindowTitle(WoordSnelVertalen(QStringLiteral("Autorisatie")));
  dialog->Url = url;
  dialog->RedirectUrl = redirectUrl;
  ShowDialogModal(WebbrowserDialoog, false);
  QString result;
  if (WebbrowserDialoog == dialog) {
    result = dialog->SourceUrl;
    CloseWebbrowserDialoog();
  }
  return result;
}

void WebbrowserDocken(const QString& url, const QString& caption, QWidget* owner, QWidget* dockSite) {
  CloseWebbrowserDialoog();
  auto* dialog = new TWebbrowserDialoog(owner);
  WebbrowserDialoog = dialog;
  QObject::connect(dialog, &QObject::destroyed, [dialog] {
    if (WebbrowserDialoog == dialog)
      WebbrowserDialoog = nullptr;
  });
  dialog->SetDocked(true);
  dialog->setWindowTitle(caption);
  dialog->Url = url;
  if (dockSite != nullptr) {
    dialog->setParent(dockSite, Qt::Widget);
    if (dockSite->layout() == nullptr) {
      auto* layout = new QVBoxLayout(dockSite);
      layout->setContentsMargins(0, 0, 0, 0);
    }
    dockSite->layout()->addWidget(dialog);
  } else {
    // Kept off screen until the main window docks it.
    dialog->move(dialog->x(), -3000);
  }
  dialog->show();
}

}  // namespace brevanto
