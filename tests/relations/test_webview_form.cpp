// The Microsoft 365 sign-in window with the real web engine, on the local
// identity platform: the engine trusts the tests' authority through the
// certificate database of the test's home, as a user's browser would; the
// page posts its form, the platform sends the browser to the native-client
// address, and the window catches that address before it loads.
#include "data/settings/U_Instellingen.h"
#include "foundation/D_Webbrowser.h"
#include "foundation/U_FormRunner.h"
#include "platform/net/U_HttpClient.h"
#include "relations/D_WebViewForm.h"
#include "relations/U_MailEngineGraph.h"
#include "relations/U_OutlookCom.h"
#include "support/U_TestEnvironment.h"
#include "support/U_TestGraphFake.h"
#include "support/U_TestHttpServers.h"
#include "support/U_TestNetwork.h"
#include "support/core/U_ScriptedPresenter.h"
#include "support/core/U_TestAdministratie.h"
#include "support/core/U_TestVensterBeeld.h"
#include "support/core/U_TestVertaling.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QKeyEvent>
#include <QPointer>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdlib>

namespace brevanto {
namespace {

class WebViewForm : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(TWebbrowserDialoog::EngineAvailable()) << "the web engine's helper is installed by tools/deps";
    ASSERT_TRUE(certificaten.Ready()) << certificaten.Error().toStdString();
    ASSERT_TRUE(fake.Ready()) << fake.Error().toStdString();
    const QString fout = test::WebEngineVertrouwen();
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

  test::TVertaling vertaling;
  // One authority for the whole run: the engine reads its database once.
  const test::TTestCertificates& certificaten = test::WebEngineCertificaten();
  test::TTestGraphFake fake{certificaten};
  TOutlookCom client;
  QTimer bewaker;
};

TEST_F(WebViewForm, TheRealBrowserSignsInAndTheCodeReachesOnlyTheTokenEndpoint) {
  QSize grootte;
  QRect kader;
  QString titel;
  // Watch the window while it runs: its size and that it is modal.
  QTimer kijker;
  QObject::connect(&kijker, &QTimer::timeout, [&] {
    if (auto* w = qobject_cast<TWebViewForm*>(QApplication::activeModalWidget())) {
      grootte = w->size();
      kader = w->frameGeometry();
      titel = w->windowTitle();
    }
  });
  kijker.start(20);
  EXPECT_EQ(client.UserName(), "Jan Tester");
  kijker.stop();
  // 800 x 800, or the screen's free area where that is smaller.
  const QRect vrij = QGuiApplication::primaryScreen()->availableGeometry();
  if (vrij.width() > 900 && vrij.height() > 900)
    EXPECT_EQ(grootte, QSize(800, 800));
  else
    EXPECT_TRUE(vrij.contains(kader)) << kader.width() << "x" << kader.height() << " at " << kader.x() << ","
                                      << kader.y();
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

// A run of the mail engine as the dialog starts it: the sign-in in the
// embedded browser, then a mail with a 5 MB file that goes up in chunks.
TEST_F(WebViewForm, TheGraphEngineSignsInInTheBrowserAndSendsAFileOf5MB) {
  test::TTestAdministratie admin;
  ASSERT_TRUE(admin.OpenenOp(deSQLite));
  SetBackoffice_Mail_Office365_LoginHost(fake.Host());
  SetBackoffice_Mail_Office365_GraphHost(fake.Host());
  SetBackoffice_Mail_Office365_ApplicationID(QStringLiteral("app-web"));
  QTemporaryDir map;
  QByteArray data(5 * 1024 * 1024, Qt::Uninitialized);
  for (int i = 0; i < data.size(); ++i)
    data[i] = static_cast<char>((i * 7) % 253);
  const QString pad = map.filePath(QStringLiteral("catalogus 2027.pdf"));
  {
    QFile f(pad);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(data);
  }
  struct : IMailVoortgang {
    void Tekst(const QString&, const QString&) override {}
    void Procent(int) override {}
    bool Gestopt() override { return false; }
  } voortgang;
  struct : IMailKlok {
    void Wachten(int) override {}
  } klok;
  std::unique_ptr<IMailEngine> engine = MaakGraphMailEngine();
  QString fout;
  ASSERT_TRUE(engine->Starten(voortgang, klok, fout)) << fout.toStdString();
  EXPECT_FALSE(
      InstellingNrOphalenTekst(tInstellingNr::Backoffice_Mail_Office365_RefreshToken, QString(), QString()).isEmpty());
  rMailKop kop;
  kop.aan = {{QStringLiteral("Bakkerij Jansen"), QStringLiteral("info@bakkerij.test")}};
  kop.onderwerp = QStringLiteral("Catalogus");
  ASSERT_TRUE(engine->MailBeginnen(kop, fout)) << fout.toStdString();
  rMailInhoud inhoud;
  inhoud.tekst = QStringLiteral("Beste klant,\r\nhierbij de catalogus.");
  inhoud.bijlagen = {{pad, QStringLiteral("catalogus 2027.pdf"), QString()}};
  ASSERT_TRUE(engine->MailVersturen(inhoud, fout)) << fout.toStdString();
  engine->Beeindigen();

  const QJsonObject staat = fake.Staat();
  ASSERT_EQ(staat["sent"].toArray().size(), 1);
  const QString id = staat["sent"].toArray()[0].toObject()["id"].toString();
  const QJsonObject bijlage = staat["messages"].toObject()[id].toObject()["attachments"].toArray()[0].toObject();
  EXPECT_EQ(bijlage["name"].toString(), QStringLiteral("catalogus 2027.pdf"));
  EXPECT_EQ(bijlage["road"].toString(), "session");
  EXPECT_EQ(bijlage["sha256"].toString(),
            QString::fromLatin1(QCryptographicHash::hash(data, QCryptographicHash::Sha256).toHex()));
  EXPECT_EQ(staat["chunks"].toArray().size(), 2);
}

// In English, as the client opens it through the form runner: its captions
// translated and in the word file, the page at the window's minimum size and
// on the screen; and the next sign-in opens 800 x 800 in the middle of the
// screen again, wherever the user moved the last window.
TEST_F(WebViewForm, InEnglishThroughTheFormRunnerAndCentredAgainAtTheNextSignIn) {
  test::TScriptedPresenterScope scope;
  test::TEngels engels;
  ASSERT_TRUE(engels.Actief());
  fake.Schakelaars({{"authorize_manual", true}});
  bool gezien = false;
  scope->AnswerForm(QDialog::Rejected, [&](QDialog& form) {
    auto& w = dynamic_cast<TWebViewForm&>(form);
    gezien = true;
    EXPECT_EQ(w.CancelButton()->text(), QStringLiteral("&Cancel"));
    EXPECT_EQ(w.ClearButton()->text(), QStringLiteral("Clear browser data"));
    ASSERT_TRUE(test::WaitUntil(
        [&] { return w.View() && !w.ActivityIndicator()->isVisible() && w.windowTitle().contains("Sign in"); }, 15000))
        << w.windowTitle().toStdString();
    const QRect vrij = w.screen()->availableGeometry();
    EXPECT_TRUE(vrij.contains(w.frameGeometry()))
        << "on the screen: " << w.frameGeometry().width() << "x" << w.frameGeometry().height() << " at "
        << w.frameGeometry().x() << "," << w.frameGeometry().y();
    EXPECT_TRUE(w.grab().save(test::AfdrukMap() + QStringLiteral("/") + QGuiApplication::platformName() +
                              QStringLiteral("-webviewform-en-scherm.png")));
    test::Bekijken(w, QStringLiteral("webviewform-en"));
    w.move(vrij.topLeft() + QPoint(5, 5));
    w.resize(600, 400);
  });
  try {
    client.UserName();
    ADD_FAILURE() << "signed in without a code";
  } catch (const EOutlookCom& e) {
    EXPECT_EQ(e.Tekst(), "Authorization failed");
  }
  EXPECT_TRUE(gezien);

  // The next sign-in, as after a restart of the program.
  QSize grootte;
  QRect frame, vrij;
  scope->AnswerForm(QDialog::Rejected, [&](QDialog& form) {
    grootte = form.size();
    frame = form.frameGeometry();
    vrij = form.screen()->availableGeometry();
  });
  TOutlookCom tweede;
  tweede.SetLoginHost(fake.Host());
  tweede.SetGraphHost(fake.Host());
  tweede.SetApplicationID(QStringLiteral("app-web"));
  EXPECT_THROW(tweede.UserName(), EOutlookCom);
  if (vrij.width() > 900 && vrij.height() > 900)
    EXPECT_EQ(grootte, QSize(800, 800));
  EXPECT_TRUE(vrij.contains(frame)) << frame.x() << "," << frame.y() << " " << frame.width() << "x" << frame.height();
  EXPECT_LE(std::abs(frame.center().x() - vrij.center().x()), 2) << "centred";
  // The frame the window manager draws may be told after the window is
  // placed: its title bar's height off at most.
  EXPECT_LE(std::abs(frame.center().y() - vrij.center().y()), 20) << "centred";
  EXPECT_EQ(scope->Forms(), (QStringList{QStringLiteral("WebViewForm"), QStringLiteral("WebViewForm")}));
  EXPECT_EQ(engels.Verzameld().join(QStringLiteral(" | ")).toStdString(), std::string()) << "not in the word file";
}

TEST(WebViewFormOpX, TheSignInPassesOnXvfbWithOpenbox) {
  test::OpXvfbHerhalen("WebViewForm.*", {"webviewform", "webviewform-en", "webviewform-en-scherm"});
}

}  // namespace
}  // namespace brevanto
