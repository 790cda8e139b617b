// The embedded browser against a real sign-in service on 127.0.0.1 (PHP's
// server with a router of the test): the real web engine loads the pages,
// follows the service's redirects and runs its script.
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QJsonObject>
#include <QKeyEvent>
#include <QPixmap>
#include <QPointer>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>
#include <QWebEngineProfile>
#include <QWebEngineView>

#include <gtest/gtest.h>

#include "data/administrations/U_Inlogstatus.h"
#include "data/administrations/U_Mappen.h"
#include "foundation/D_Webbrowser.h"
#include "foundation/U_FormRunner.h"
#include "foundation/U_System.h"
#include "platform/db/U_MemTable.h"
#include "shell/services/U_Notifications.h"
#include "support/U_TestEnvironment.h"
#include "support/U_TestHttpServers.h"
#include "support/U_TestNetwork.h"
#include "support/U_TestXServer.h"
#include "support/core/U_ScriptedPresenter.h"
#include "support/core/U_TestAdministratie.h"
#include "support/core/U_TestVertaling.h"

using namespace brevanto;

namespace {

QString Router() {
  return test::SourcePath(QStringLiteral("tests/shell/data/http_router.php"));
}

// Encodes "/", "?", "&" and "=" as well, so that a complete address can travel as one query value:
// "/signin?next=" becomes "%2Fsignin%3Fnext%3D".
QString Encoded(const QString& text) {
  return QString::fromLatin1(QUrl::toPercentEncoding(text));
}

// The service's road: its authorisation address redirects to a sign-in
// page, whose script goes on to an address that redirects back to the
// caller, with the caller's path written in other letter case.
QString AuthorisationUrl(const test::TPhpHttpServer& server, const QString& back) {
  // The address back is wrapped three times: once here, once as the value of next, and once more
  // inside the first redirect. Each of the three requests takes off one layer. With a layer less,
  // the "&state=s1" of the callback would be read as a parameter of an outer address and be lost.
  const QString approve = QStringLiteral("/redirect?to=") + Encoded(server.Url(back));
  return server.Url(QStringLiteral("/redirect?to=") + Encoded(QStringLiteral("/signin?next=") + Encoded(approve)));
}

// In the order in which the server received them, including requests the browser makes of its own
// accord.
QStringList PathsAsked(const test::TPhpHttpServer& server) {
  QStringList paths;
  for (const QJsonObject& request : server.Requests())
    paths << request.value(QStringLiteral("path")).toString();
  return paths;
}

class Webbrowser : public ::testing::Test {
 protected:
  // When the ASSERT fails, the body of the test is skipped but TearDown still runs. The waits of
  // the form runner are shared by the process, which is why TearDown puts them back to their
  // default value.
  void SetUp() override {
    ASSERT_TRUE(server.Ready()) << server.Error().toStdString();
    FormRunnerWaits() = {1, 1};
  }
  void TearDown() override {
    // The dialog is closed while the server is still alive, and the events are pumped so that what
    // the closing has queued is handled before the members are destroyed.
    CloseWebbrowserDialoog();
    PumpEventsFor(50);
    FormRunnerWaits() = {};
  }
  // Keeps the dialog running until it closed by itself (or the time is up),
  // noting the captions it showed on the way.
  std::function<void(QDialog&)> WaitForClose(int ms) {
    return [this, ms](QDialog& dialog) {
      // The dialog may be destroyed while the events are being pumped. The guarded pointer then
      // becomes null, which counts as closed, where the plain reference would dangle.
      QPointer<QDialog> guarded(&dialog);
      test::WaitUntil(
          [&] {
            if (guarded && !captions.contains(guarded->windowTitle()))
              captions << guarded->windowTitle();
            return !guarded || !guarded->isVisible();
          },
          ms);
    };
  }

  test::TVertaling vertaling;
  test::TTestAdministratie admin;
  test::TPhpHttpServer server{Router()};
  test::TScriptedPresenterScope presenter;
  QStringList captions;
};

// The caller expects "/callback" and the service answers with "/CallBack", so the sign-in can end
// only if the comparison ignores letter case. Success is in the returned address and not in the
// result of the dialog, which the presenter answers with Rejected here.
TEST_F(Webbrowser, SignInEndsAtTheRedirectInOtherLetterCaseWithoutOpeningIt) {
  LoggedInEmployeeNumber = 7;
  presenter->AnswerForm(QDialog::Rejected, WaitForClose(20000));
  const QString result =
      AutorisatieViaWebbrowser(AuthorisationUrl(server, QStringLiteral("/CallBack?code=a%2Fb%20c&state=s1")),
                               server.Url(QStringLiteral("/callback")));

  // The address as the browser reports it: its own letter case, its query
  // still encoded.
  EXPECT_EQ(result, server.Url(QStringLiteral("/CallBack?code=a%2Fb%20c&state=s1")));
  EXPECT_EQ(presenter->Forms(), QStringList{QStringLiteral("WebbrowserDialoog")});
  // The service was walked through, but the redirect (carrying the code)
  // never reached anyone.
  QStringList paths = PathsAsked(server);
  // The browser may ask for the icon by itself and at any moment, so it is taken out before the
  // order of the requests is compared.
  paths.removeAll(QStringLiteral("/favicon.ico"));
  // The road is: the authorisation redirect, the sign-in page, the redirect its script opens, and
  // then the callback, which is recognised and stopped. A fourth path would mean that the browser
  // had followed the callback and had sent the code along.
  EXPECT_EQ(paths, (QStringList{QStringLiteral("/redirect"), QStringLiteral("/signin"), QStringLiteral("/redirect")}))
      << paths.join(' ').toStdString();
  for (const QString& path : paths)
    EXPECT_NE(path.toLower(), QStringLiteral("/callback"));
  // Captions while loading and after.
  EXPECT_TRUE(captions.contains(QStringLiteral("Brevanto - Pagina aan het laden...")))
      << captions.join('|').toStdString();
  EXPECT_TRUE(captions.contains(QStringLiteral("Brevanto - Aanmelden bij de dienst")))
      << captions.join('|').toStdString();
  // The dialog is gone; the employee's browser data stays, for the owner only.
  PumpEventsFor(50);
  EXPECT_EQ(WebbrowserDialoog, nullptr);
  const QString folder = GeefWebbrowserDataMap();
  ASSERT_FALSE(folder.isEmpty());
  EXPECT_TRUE(folder.endsWith(QStringLiteral("/webbrowser/userdatafolder/7"))) << folder.toStdString();
  const QFileInfo info(folder);
  EXPECT_TRUE(info.isDir());
  // The mask covers all rights of the group and of others, and none of them may be set. The
  // owner's rights are left out of the comparison.
  EXPECT_EQ(info.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::ExeOther |
                                  QFileDevice::ExeGroup | QFileDevice::WriteGroup | QFileDevice::WriteOther),
            QFileDevice::Permissions());
}

TEST_F(Webbrowser, CancellingASignInWhosePageNeverLoadsReturnsNothing) {
  bool loadingShown = false;
  // The page is held back for 30 seconds and the wait lasts at most 10, so Cancel is clicked while
  // the page is still loading. The cast relies on the browser dialog being the form that the
  // presenter is shown here.
  presenter->AnswerForm(QDialog::Rejected, [&](QDialog& dialog) {
    auto& browser = static_cast<TWebbrowserDialoog&>(dialog);
    loadingShown = test::WaitUntil(
        [&] {
          return browser.ActivityIndicator()->isVisible() &&
                 browser.windowTitle() == QStringLiteral("Brevanto - Pagina aan het laden...");
        },
        10000);
    EXPECT_TRUE(browser.CancelButton()->isVisible());
    EXPECT_FALSE(browser.CancelButton()->isDefault());
    browser.CancelButton()->click();
  });
  const QString result =
      AutorisatieViaWebbrowser(server.Url(QStringLiteral("/stall?ms=30000")), server.Url(QStringLiteral("/callback")));
  EXPECT_TRUE(loadingShown);
  EXPECT_EQ(result, QString());
  EXPECT_EQ(WebbrowserDialoog, nullptr);
}

// The function of the presenter runs while the sign-in is open, and docks a page from there. The
// docking has to close the sign-in first, which makes AutorisatieViaWebbrowser return an empty
// string, and the docked dialog then takes over the global WebbrowserDialoog.
TEST_F(Webbrowser, ADockedPageClosesAnOpenSignInAndStaysUntilClosed) {
  QWidget mainWindow;
  QWidget panel(&mainWindow);
  mainWindow.resize(800, 600);
  panel.resize(700, 500);
  mainWindow.show();

  presenter->AnswerForm(QDialog::Rejected, [&](QDialog&) {
    // Waits for the web view and not just for the dialog, so that the docking interrupts a sign-in
    // whose browser already exists.
    ASSERT_TRUE(test::WaitUntil([] { return WebbrowserDialoog && WebbrowserDialoog->View(); }, 10000));
    WebbrowserDocken(server.Url(QStringLiteral("/report?n=1")), QStringLiteral("Rapport"), &mainWindow, &panel);
  });
  const QString result =
      AutorisatieViaWebbrowser(server.Url(QStringLiteral("/stall?ms=30000")), server.Url(QStringLiteral("/callback")));
  EXPECT_EQ(result, QString()) << "the sign-in was closed, not completed";

  // The docked page: inside the panel, no border, no bottom bar; Esc closes nothing.
  QPointer<TWebbrowserDialoog> docked = WebbrowserDialoog;
  ASSERT_TRUE(docked);
  EXPECT_EQ(docked->parentWidget(), &panel);
  EXPECT_TRUE(docked->Docked());
  // Asks whether the button itself is hidden within the dialog. Plain isVisible() would also be
  // false when a window around it is not shown.
  EXPECT_FALSE(docked->CancelButton()->isVisibleTo(docked));
  ASSERT_TRUE(test::WaitUntil([&] { return docked->windowTitle() == QStringLiteral("Brevanto - Rapport 1"); }, 15000))
      << docked->windowTitle().toStdString();
  EXPECT_TRUE(docked->isVisible());
  EXPECT_FALSE(docked->ActivityIndicator()->isVisible());
  QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  QCoreApplication::sendEvent(docked, &esc);
  EXPECT_TRUE(docked->isVisible());

  // The next page replaces it; closing frees it.
  WebbrowserDocken(server.Url(QStringLiteral("/report?n=2")), QStringLiteral("Rapport"), &mainWindow, &panel);
  PumpEventsFor(20);
  EXPECT_FALSE(docked);
  ASSERT_NE(WebbrowserDialoog, nullptr);
  CloseWebbrowserDialoog();
  EXPECT_EQ(WebbrowserDialoog, nullptr);
  // The panel is the parent of the docked dialogs. An empty list shows that neither of the two
  // pages was left behind in it as a hidden child.
  EXPECT_TRUE(panel.findChildren<TWebbrowserDialoog*>().isEmpty());
}

// The employees are asked in the order 7, 8, 7. The second answer shows that the cookie is not
// shared, and the third that it survived both the closing of the browser and the visit of the
// other employee.
TEST_F(Webbrowser, SignInCookiesStayWithTheEmployee) {
  // Employee 7 signs in; the service's cookie is there for a later page.
  LoggedInEmployeeNumber = 7;
  presenter->AnswerForm(QDialog::Rejected, WaitForClose(20000));
  ASSERT_FALSE(AutorisatieViaWebbrowser(AuthorisationUrl(server, QStringLiteral("/CALLBACK?code=2")),
                                        server.Url(QStringLiteral("/callback")))
                   .isEmpty());
  QWidget panel;
  panel.resize(600, 400);
  panel.show();
  // Opens a page, waits until its number appears at the end of the title, and then looks in the
  // headers of the last request for the cookie. The requests are cleared first, so that those of
  // the sign-in do not count.
  const auto cookieSeen = [&](int n) {
    server.ClearRequests();
    WebbrowserDocken(server.Url(QStringLiteral("/report?n=%1").arg(n)), QString(), nullptr, &panel);
    EXPECT_TRUE(test::WaitUntil(
        [&] { return WebbrowserDialoog && WebbrowserDialoog->windowTitle().endsWith(QString::number(n)); }, 15000));
    const QList<QJsonObject> requests = server.Requests();
    const bool seen = !requests.isEmpty() && requests.last()
                                                 .value(QStringLiteral("headers"))
                                                 .toObject()
                                                 .value(QStringLiteral("Cookie"))
                                                 .toString()
                                                 .contains(QStringLiteral("sessie=ingelogd"));
    // Closed after every look, so that the next page gets a new browser for the employee who is
    // logged in by then.
    CloseWebbrowserDialoog();
    return seen;
  };
  EXPECT_TRUE(cookieSeen(1));
  // Another employee has a browser of their own.
  LoggedInEmployeeNumber = 8;
  EXPECT_FALSE(cookieSeen(2));
  LoggedInEmployeeNumber = 7;
  EXPECT_TRUE(cookieSeen(3));
}

// The engine is made unavailable by pointing Qt to a helper program that does not exist. The
// answer is then the text kWebEngineMissing and not an empty string, so a caller can tell this
// from a cancelled sign-in. The user also gets message 31087, and an alert is recorded.
TEST_F(Webbrowser, AWebEngineThatCannotStartIsReportedAndDownloadsNothing) {
  const QByteArray before = qgetenv("QTWEBENGINEPROCESS_PATH");
  qputenv("QTWEBENGINEPROCESS_PATH", "/nonexistent/QtWebEngineProcess");
  EXPECT_FALSE(TWebbrowserDialoog::EngineAvailable());
  presenter->AnswerButton(1);
  presenter->AnswerForm(QDialog::Rejected, WaitForClose(5000));
  const QString result =
      AutorisatieViaWebbrowser(server.Url(QStringLiteral("/hello")), server.Url(QStringLiteral("/callback")));
  // Restored before the checks, so that a failing ASSERT below cannot leave the rest of the
  // program without a web engine.
  if (before.isEmpty())
    qunsetenv("QTWEBENGINEPROCESS_PATH");
  else
    qputenv("QTWEBENGINEPROCESS_PATH", before);

  EXPECT_EQ(result, QString::fromLatin1(kWebEngineMissing));
  EXPECT_EQ(presenter->MessageNumbers(), QStringList{QStringLiteral("31087")});
  ASSERT_EQ(presenter->Dialogs().size(), 1);
  EXPECT_TRUE(presenter->Dialogs().first().content.contains(QStringLiteral("libqt6webenginecore6-bin")));
  ASSERT_TRUE(MemData_Alerts().Active());
  EXPECT_GE(MemData_Alerts().RecordCount(), 1);
  EXPECT_TRUE(server.Requests().isEmpty()) << "nothing was fetched";
  // The same question was answered with false above. The answer must follow the environment of the
  // moment and not be remembered from the first call.
  EXPECT_TRUE(TWebbrowserDialoog::EngineAvailable());
}

TEST_F(Webbrowser, AtItsMinimumSizeThePageAndCancelFitAndOnlyEscCloses) {
  TWebbrowserDialoog dialog;
  dialog.Url = server.Url(QStringLiteral("/report?n=5"));
  dialog.show();
  dialog.resize(dialog.minimumSize());
  ASSERT_TRUE(test::WaitUntil([&] { return dialog.windowTitle() == QStringLiteral("Brevanto - Rapport 5"); }, 15000))
      << dialog.windowTitle().toStdString();
  // The title is known before the page has settled at the new size. The extra time lets the layout
  // and the drawing finish before positions are measured and the picture is taken.
  PumpEventsFor(300);
  ASSERT_NE(dialog.View(), nullptr);
  const QRect inside = dialog.rect();
  // The view and the button may sit in containers of their own, so their rectangles are mapped to
  // the coordinates of the dialog. Without that, the comparison with inside and with each other
  // would mean nothing.
  const QRect view(dialog.View()->mapTo(&dialog, QPoint()), dialog.View()->size());
  const QRect cancel(dialog.CancelButton()->mapTo(&dialog, QPoint()), dialog.CancelButton()->size());
  EXPECT_TRUE(inside.contains(view)) << "the page is not clipped";
  EXPECT_TRUE(inside.contains(cancel)) << "nor the button";
  EXPECT_FALSE(view.intersects(cancel));
  EXPECT_GT(view.height(), dialog.height() / 2);
  EXPECT_GE(cancel.width(), dialog.CancelButton()->sizeHint().width());

  // The look, for whoever checks the window (on a real X server as shown).
  const QString folder = QDir::cleanPath(QStringLiteral(BREVANTO_BUILD_BIN_DIR "/../screenshots"));
  QDir().mkpath(folder);
  const QString platform = QGuiApplication::platformName();
  // On X11 the picture is read from the screen, as the user sees it; elsewhere the dialog draws
  // itself into the pixmap. The platform is part of the file name, so the run on X does not
  // overwrite the other picture.
  const QPixmap look =
      platform == QLatin1String("xcb") && dialog.screen() ? dialog.screen()->grabWindow(dialog.winId()) : dialog.grab();
  EXPECT_TRUE(look.save(folder + QLatin1Char('/') + platform + QStringLiteral("-webbrowser.png")));

  // No default button: Enter in the page closes nothing; Esc cancels.
  QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
  QCoreApplication::sendEvent(&dialog, &enter);
  EXPECT_TRUE(dialog.isVisible());
  QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  QCoreApplication::sendEvent(&dialog, &esc);
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(dialog.result(), QDialog::Rejected);
}

// The filter "Webbrowser.*" selects the fixture above and not this suite, whose name goes on
// before the dot; otherwise the run would start itself again. The expected 6 is the number of
// tests in that fixture and has to change along with it. It also catches a run in which the filter
// selects nothing.
TEST(WebbrowserOpX, TheBrowserTestsPassOnARealXServerWithAWindowManager) {
  QString output;
  EXPECT_EQ(test::RunTestsOnXServer(QStringLiteral("Webbrowser.*"), output), 0) << output.right(6000).toStdString();
  EXPECT_TRUE(output.contains(QStringLiteral("[  PASSED  ] 6 tests"))) << output.right(3000).toStdString();
}

TEST(WebbrowserRedirect, PrefixComparedWithoutLetterCase) {
  TWebbrowserDialoog dialog;
  struct rGeval {
    const char* redirect;
    const char* address;
    bool ends;
  };
  // The address has to begin with the redirect. One that is a character short does not count, and
  // neither does a login page that carries the redirect in its query. The empty redirect is a case
  // of its own: every text begins with an empty one, so without an exception the first page would
  // end the sign-in.
  const rGeval gevallen[] = {
      {"https://localhost/cb", "https://localhost/cb?code=1", true},
      {"https://localhost/cb", "HTTPS://LOCALHOST/CB?code=1", true},
      {"https://localhost/cb", "https://localhost/cb", true},
      {"https://localhost/cb", "https://localhost/c", false},
      {"https://localhost/cb", "https://service/login?next=https://localhost/cb", false},
      {"", "https://localhost/cb", false},
  };
  for (const rGeval& g : gevallen) {
    dialog.RedirectUrl = QString::fromLatin1(g.redirect);
    EXPECT_EQ(dialog.IsRedirect(QString::fromLatin1(g.address)), g.ends) << g.redirect << " " << g.address;
  }
}

// The X server choice made for the web engine stays with this program: its
// children get the environment the user gave it. A choice of the user's own
// is left alone by both calls.
TEST(WebEngineOmgeving, TheChoiceMadeForTheEngineIsTakenBackOnceTheApplicationIsMade) {
  // Both values are kept, because the test changes the environment of the whole process and later
  // tests need it as it was.
  const QByteArray gl = qgetenv("QT_XCB_GL_INTEGRATION");
  const QByteArray quick = qgetenv("QT_QUICK_BACKEND");
  qunsetenv("QT_XCB_GL_INTEGRATION");
  qunsetenv("QT_QUICK_BACKEND");
  WebEngineVoorbereiden();
  EXPECT_EQ(qgetenv("QT_XCB_GL_INTEGRATION"), "none");
  EXPECT_EQ(qgetenv("QT_QUICK_BACKEND"), "software") << "the browser's view reads it when it is first shown";
  WebEngineNaApplicatie();
  EXPECT_FALSE(qEnvironmentVariableIsSet("QT_XCB_GL_INTEGRATION"));
  EXPECT_EQ(qgetenv("QT_QUICK_BACKEND"), "software");
  // Second half: the user has chosen "glx". Neither call may replace it, and the choice also keeps
  // QT_QUICK_BACKEND from being set.
  qputenv("QT_XCB_GL_INTEGRATION", "glx");
  qunsetenv("QT_QUICK_BACKEND");
  WebEngineVoorbereiden();
  WebEngineNaApplicatie();
  EXPECT_EQ(qgetenv("QT_XCB_GL_INTEGRATION"), "glx");
  EXPECT_FALSE(qEnvironmentVariableIsSet("QT_QUICK_BACKEND"));
  for (const auto& [naam, waarde] : {std::pair{"QT_XCB_GL_INTEGRATION", gl}, {"QT_QUICK_BACKEND", quick}}) {
    // qgetenv gives a null array for a variable that is not set and an empty one for a variable
    // set to nothing. Testing for null restores both situations exactly.
    if (waarde.isNull())
      qunsetenv(naam);
    else
      qputenv(naam, waarde);
  }
}

}  // namespace
