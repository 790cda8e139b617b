// The Microsoft 365 sign-in window with the real web engine, on the local
// identity platform: the engine trusts the tests' authority through the
// certificate database of the test's home, as a user's browser would; the
// page posts its form, the platform sends the browser to the native-client
// address, and the window catches that address before it loads.
#include "foundation/D_Webbrowser.h"
#include "foundation/U_FormRunner.h"
#include "platform/net/U_HttpClient.h"
#include "relations/D_WebViewForm.h"
#include "relations/U_OutlookCom.h"
#include "support/U_TestEnvironment.h"
#include "support/U_TestGraphFake.h"
#include "support/U_TestHttpServers.h"
#include "support/U_TestNetwork.h"
#include "support/core/U_TestVensterBeeld.h"
#include "support/core/U_TestVertaling.h"

#include <QApplication>
#include <QDir>
#include <QGuiApplication>
#include <QJsonObject>
#include <QKeyEvent>
#include <QPointer>
#include <QProcess>
#include <QProgressBar>
#include <QTimer>

#include <gtest/gtest.h>

namespace brevanto {
namespace {

// The web engine reads the database of $HOME/.pki/nssdb when it starts:
// the tests' authority goes there first.
QString AutoriteitVertrouwen(const QString& caFile) {
  static QString gedaan;
  if (gedaan == caFile)
    return {};
  const QString db = QDir::homePath() + QStringLiteral("/.pki/nssdb");
  QDir().mkpath(db);
  const QString certutil = test::FindTool(QStringLiteral("certutil"));
  if (certutil.isEmpty())
    return QStringLiteral("certutil is needed; run tools/deps");
  QProcess p;
  p.start(certutil, {"-N", "-d", "sql:" + db, "--empty-password"});
  p.waitForFinished(20000);
  p.start(certutil, {"-A", "-n", "brevanto-test-ca", "-t", "C,,", "-i", caFile, "-d", "sql:" + db});
  p.waitForFinished(20000);
  if (p.exitCode() != 0)
    return QString::fromLocal8Bit(p.readAllStandardError());
  gedaan = caFile;
  return {};
}

class WebViewForm : public ::testing::Test {
 protected:
  // One authority for the whole run: the engine reads its database once.
  static void SetUpTestSuite() { certificatenGedeeld = new test::TTestCertificates; }
  static void TearDownTestSuite() {
    delete certificatenGedeeld;
    certificatenGedeeld = nullptr;
  }
  void SetUp() override {
    ASSERT_TRUE(TWebbrowserDialoog::EngineAvailable()) << "the web engine's helper is installed by tools/deps";
    ASSERT_TRUE(certificaten.Ready()) << certificaten.Error().toStdString();
    ASSERT_TRUE(fake.Ready()) << fake.Error().toStdString();
    const QString fout = AutoriteitVertrouwen(certificaten.CaFile());
    ASSERT_TRUE(fout.isEmpty()) << fout.toStdString();
    net::SetExtraTrustedCaFile(certificaten.CaFile());
    client.SetLoginHost(fake.Host());
    client.SetGraphHost(fake.Host());
    client.SetApplicationID(QStringLiteral("app-web"));
    // A bound for a page that never answers: the window is closed.
    bewaker.setSingleShot(true);
    bewaker.setInterval(25000);
    QObject::connect(&bewaker, &QTimer::timeout, [] {
      if (QWidget* w = QApplication::activeModalWidget())
        if (auto* d = qobject_cast<QDialog*>(w))
          d->reject();
    });
    bewaker.start();
  }
  void TearDown() override { net::SetExtraTrustedCaFile(QString()); }
  QStringList Paden() {
    QStringList uit;
    for (const QJsonObject& r : fake.Https().Requests())
      uit.append(r["method"].toString() + " " + r["path"].toString());
    return uit;
  }

  static test::TTestCertificates* certificatenGedeeld;
  test::TVertaling vertaling;
  test::TTestCertificates& certificaten = *certificatenGedeeld;
  test::TTestGraphFake fake{certificaten};
  TOutlookCom client;
  QTimer bewaker;
};

test::TTestCertificates* WebViewForm::certificatenGedeeld = nullptr;

TEST_F(WebViewForm, TheRealBrowserSignsInAndTheCodeReachesOnlyTheTokenEndpoint) {
  QSize grootte;
  QString titel;
  // Watch the window while it runs: its size and that it is modal.
  QTimer kijker;
  QObject::connect(&kijker, &QTimer::timeout, [&] {
    if (auto* w = qobject_cast<TWebViewForm*>(QApplication::activeModalWidget())) {
      grootte = w->size();
      titel = w->windowTitle();
    }
  });
  kijker.start(20);
  EXPECT_EQ(client.UserName(), "Jan Tester");
  kijker.stop();
  EXPECT_EQ(grootte, QSize(800, 800));
  EXPECT_FALSE(titel.isEmpty());
  const QStringList paden = Paden();
  EXPECT_TRUE(paden.contains("GET /common/oauth2/v2.0/authorize")) << paden.join(", ").toStdString();
  EXPECT_TRUE(paden.contains("POST /login"));
  EXPECT_TRUE(paden.contains("POST /common/oauth2/v2.0/token"));
  for (const QString& p : paden)
    EXPECT_FALSE(p.contains("nativeclient")) << "the redirect with the code was never opened";
  EXPECT_FALSE(client.RefreshToken().isEmpty());
}

TEST_F(WebViewForm, ARefusalOrEscEndsWithAuthorizationFailed) {
  fake.Schakelaars({{"deny", true}});
  try {
    client.UserName();
    ADD_FAILURE() << "signed in after a refusal";
  } catch (const EOutlookCom& e) {
    EXPECT_EQ(e.Tekst(), "Authorization failed");
  }
  // Esc closes the window before the page answers.
  fake.Schakelaars({{"authorize_pause_ms", 4000}});
  fake.Https().ClearRequests();
  QTimer esc;
  bool gedrukt = false;
  QObject::connect(&esc, &QTimer::timeout, [&gedrukt] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* venster = qobject_cast<TWebViewForm*>(w); venster && venster->isVisible() && !gedrukt) {
        gedrukt = true;
        QKeyEvent toets(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QCoreApplication::sendEvent(venster, &toets);
      }
  });
  esc.start(100);
  TOutlookCom tweede;
  tweede.SetLoginHost(fake.Host());
  tweede.SetGraphHost(fake.Host());
  tweede.SetApplicationID(QStringLiteral("app-web"));
  try {
    tweede.UserName();
    ADD_FAILURE() << "signed in after Esc";
  } catch (const EOutlookCom& e) {
    EXPECT_EQ(e.Tekst(), "Authorization failed");
  }
  EXPECT_TRUE(gedrukt);
  for (const QString& p : Paden())
    EXPECT_NE(p, "POST /common/oauth2/v2.0/token");
}

TEST_F(WebViewForm, TheWindowWithTheSignInPageAtItsMinimumSizeAndAt1024) {
  fake.Schakelaars({{"authorize_manual", true}});
  TWebViewForm venster(nullptr, client.AutorisatieUrl("s1", TOutlookCom::CodeChallenge("v")));
  venster.SetVerwachting(client.RedirectURI(), "s1");
  EXPECT_EQ(venster.objectName(), "WebViewForm");
  EXPECT_TRUE(venster.isModal());
  EXPECT_EQ(venster.size(), QSize(800, 800));
  venster.show();
  ASSERT_TRUE(test::WaitUntil(
      [&] {
        return venster.View() && !venster.ActivityIndicator()->isVisible() && venster.windowTitle().contains("Sign in");
      },
      15000))
      << venster.windowTitle().toStdString();
  test::Bekijken(venster, QStringLiteral("webviewform"));
  venster.resize(1024, 768);
  test::WaitUntil([] { return false; }, 300);
  venster.grab().save(test::AfdrukMap() + QStringLiteral("/") + QGuiApplication::platformName() +
                      QStringLiteral("-webviewform-1024.png"));
  // Esc closes it without a code.
  QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  QCoreApplication::sendEvent(&venster, &esc);
  EXPECT_FALSE(venster.isVisible());
  EXPECT_EQ(venster.result(), QDialog::Rejected);
  EXPECT_TRUE(venster.FCode.isEmpty());
}

TEST(WebViewFormOpX, TheSignInPassesOnXvfbWithOpenbox) {
  test::OpXvfbHerhalen("WebViewForm.*", {"webviewform"});
}

}  // namespace
}  // namespace brevanto
