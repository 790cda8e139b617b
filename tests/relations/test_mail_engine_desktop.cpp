// The desktop's mail program as the mail window's engine: found through
// "xdg-email" and the desktop's mailto handler (here a script of the test
// desktop that records what it is handed), one compose window per mail with
// its addresses, subject, body and attachments, addresses that would be read
// as options refused, and the question before more than ten windows open.
#include "foundation/U_Internationaliseer.h"
#include "relations/U_MailEngineDesktop.h"
#include "relations/U_MailVerzendRun.h"
#include "support/U_TestDesktop.h"
#include "support/core/U_ScriptedPresenter.h"
#include "support/core/U_TestVertaling.h"

#include <QFile>
#include <QTemporaryDir>
#include <QUrl>
#include <QUrlQuery>

#include <gtest/gtest.h>

namespace brevanto {
namespace {

// Progress is dropped and Gestopt answers no, so a run in these tests is not cut short from this
// side.
class TStil : public IMailVoortgang {
 public:
  void Tekst(const QString&, const QString&) override {}
  void Procent(int) override {}
  bool Gestopt() override { return false; }
};
class TKlok : public IMailKlok {
 public:
  // The wait is added up instead of slept, so a pausing run costs the test no time.
  void Wachten(int ms) override { totaal += ms; }
  int totaal = 0;
};

// Every test starts from the same environment: SetUp clears or fills the variables that steer
// xdg-email and keeps the old values in bewaard, and TearDown puts them back, because the
// environment belongs to the whole process and would leak into the next test.
class MailEngineDesktop : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(map.isValid());
    // xdg-email hands the mail to the mailto handler itself only on a
    // desktop it does not know.
    for (const char* naam : {"XDG_CURRENT_DESKTOP", "KDE_FULL_SESSION", "GNOME_DESKTOP_SESSION_ID",
                             "MATE_DESKTOP_SESSION_ID", "DESKTOP_SESSION", "MAILER", "DESKTOP"}) {
      // The value is read before the variable goes. qgetenv gives an empty array both for an unset
      // and for an empty variable, which is why TearDown unsets either kind.
      bewaard << qMakePair(QByteArray(naam), qgetenv(naam));
      qunsetenv(naam);
    }
    // The compose window needs a desktop session; the handler here is a
    // script that draws nothing.
    bewaard << qMakePair(QByteArray("DISPLAY"), qgetenv("DISPLAY"));
    // A display that is already there stays; ":0" just makes the session check succeed on a
    // machine without one.
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
      qputenv("DISPLAY", ":0");
  }
  void TearDown() override {
    for (const auto& [naam, waarde] : bewaard)
      if (waarde.isEmpty())
        qunsetenv(naam.constData());
      else
        qputenv(naam.constData(), waarde);
  }
  QList<QPair<QByteArray, QByteArray>> bewaard;
  QTemporaryDir map;
  test::TVertaling vertaling;
  test::TScriptedPresenterScope scope;
  TStil voortgang;
  TKlok klok;
};

TEST_F(MailEngineDesktop, WithoutADesktopSessionThereIsNoMailProgram) {
  // The handler is registered for mailto, and the first check proves the program is found with it.
  // The later refusal can then come only from the two display variables.
  test::TRecordingDesktopHandler bureaublad(map.path(), {QStringLiteral("x-scheme-handler/mailto")});
  ASSERT_TRUE(DesktopMailProgrammaZoeken().beschikbaar);
  {
    // Nor without a desktop session.
    const QByteArray scherm = qgetenv("DISPLAY");
    // X11 and Wayland each announce a session through their own variable, so both have to go.
    qunsetenv("DISPLAY");
    const QByteArray wayland = qgetenv("WAYLAND_DISPLAY");
    qunsetenv("WAYLAND_DISPLAY");
    // EXPECT and not ASSERT: a failure must not leave the block before the variables are back, and
    // bewaard does not hold WAYLAND_DISPLAY.
    EXPECT_FALSE(DesktopMailProgrammaZoeken().beschikbaar);
    qputenv("DISPLAY", scherm);
    // Writing back an empty value would leave the variable set but empty where it was unset
    // before. DISPLAY needs no such test, since SetUp made sure it has a value.
    if (!wayland.isEmpty())
      qputenv("WAYLAND_DISPLAY", wayland);
  }
}

// The same desktop without the mailto registration. The engine can still be made; it is Starten
// that refuses, with the text of message 31059 in fout.
TEST_F(MailEngineDesktop, WithoutAMailtoHandlerThereIsNoMailProgramToStart) {
  test::TRecordingDesktopHandler bureaublad(map.path());
  EXPECT_FALSE(DesktopMailProgrammaZoeken().beschikbaar);
  auto engine = MaakDesktopMailEngine();
  QString fout;
  EXPECT_FALSE(engine->Starten(voortgang, klok, fout));
  EXPECT_EQ(fout, GeefBericht(QStringLiteral("31059")));
  EXPECT_TRUE(fout.contains(QLatin1String("xdg-email"))) << fout.toStdString();
}

TEST_F(MailEngineDesktop, EachMailReachesTheMailProgramWithItsAddressesTextAndFiles) {
  test::TRecordingDesktopHandler bureaublad(map.path(), {QStringLiteral("x-scheme-handler/mailto")});
  const rDesktopMailProgramma programma = DesktopMailProgrammaZoeken();
  ASSERT_TRUE(programma.beschikbaar);
  EXPECT_EQ(programma.naam, QStringLiteral("Recorder"));

  const QString pdf = map.filePath(QStringLiteral("offerte met spatie.pdf"));
  QFile f(pdf);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("%PDF-1.4");
  f.close();
  TMailBijlagen bijlagen;
  ASSERT_TRUE(bijlagen.Toevoegen(pdf));
  rMailOpdracht opdracht;
  // One ordinary address and two that xdg-email would misread: a leading dash looks like an
  // option, and the third already carries the scheme. The run is expected to send the first and to
  // report the other two in this order.
  opdracht.aan = {{0, -1, QStringLiteral("jan@klant.nl"), QStringLiteral("jan@klant.nl")},
                  {0, -1, QStringLiteral("-x@klant.nl"), QStringLiteral("-x@klant.nl")},
                  {0, -1, QStringLiteral("mailto:y@klant.nl"), QStringLiteral("mailto:y@klant.nl")}};
  opdracht.cc = {{0, -1, QStringLiteral("kopie@winkel.nl"), QStringLiteral("kopie@winkel.nl")}};
  opdracht.onderwerp = QStringLiteral("Offerte & prijs é€");
  opdracht.platteTekst = QStringLiteral("Beste Jan,\n\n100% zeker?\nGroet");
  opdracht.bijlagen = bijlagen.Lijst();
  opdracht.archiveren = false;
  auto engine = MaakDesktopMailEngine();
  // The engine goes in unstarted; gestart and startFout tell how its start went.
  const rMailUitkomst uit = MailRunUitvoeren(opdracht, *engine, voortgang, klok);
  ASSERT_TRUE(uit.gestart) << uit.startFout.toStdString();
  EXPECT_EQ(uit.verzonden, 1);
  // ASSERT, because the lines below index both entries.
  ASSERT_EQ(uit.mislukt.size(), 2) << "both addresses that xdg-email would misread; "
                                   << uit.mislukt.value(0).reden.toStdString();
  EXPECT_EQ(uit.mislukt[0].adres, QStringLiteral("-x@klant.nl"));
  EXPECT_EQ(uit.mislukt[1].adres, QStringLiteral("mailto:y@klant.nl"));

  const QStringList geopend = bureaublad.Opened();
  // One window for three recipients: a refused address must not have opened one.
  ASSERT_EQ(geopend.size(), 1) << geopend.join(QLatin1Char('\n')).toStdString();
  const QUrl url(geopend.first());
  EXPECT_EQ(url.scheme(), QStringLiteral("mailto"));
  EXPECT_EQ(url.path(QUrl::FullyDecoded), QStringLiteral("jan@klant.nl"));
  // The text holds characters that mean something in an address. An unencoded "&" would end the
  // subject at "Offerte ", and the bare "%" in "100% zeker?" would be read as the start of an
  // escape. Comparing the decoded values shows that both were escaped.
  const QUrlQuery q(url);
  EXPECT_EQ(q.queryItemValue(QStringLiteral("cc"), QUrl::FullyDecoded), QStringLiteral("kopie@winkel.nl"));
  // Without blind copies the key is absent, not present with an empty value.
  EXPECT_FALSE(q.hasQueryItem(QStringLiteral("bcc")));
  EXPECT_EQ(q.queryItemValue(QStringLiteral("subject"), QUrl::FullyDecoded), opdracht.onderwerp);
  // A mailto address writes its line ends as CR LF.
  EXPECT_EQ(q.queryItemValue(QStringLiteral("body"), QUrl::FullyDecoded),
            QString(opdracht.platteTekst).replace(QStringLiteral("\n"), QStringLiteral("\r\n")));
  const QString bijlage = q.queryItemValue(QStringLiteral("attach"), QUrl::FullyDecoded);
  // The expected path is taken from the attachment list and not from pdf, so the check follows the
  // path the list holds.
  EXPECT_EQ(bijlage, bijlagen.Lijst().first().pad);
}

// The boundary lies between 10 and 11: ten windows pass without a dialog, eleven bring up question
// 32501. Button 101 refuses and button 100 allows, and the return value follows the answer.
TEST_F(MailEngineDesktop, MoreThanTenComposeWindowsAskFirst) {
  EXPECT_TRUE(DesktopMailsToestaan(10, QStringLiteral("titel")));
  EXPECT_TRUE(scope->Dialogs().isEmpty());
  // The answer is set before the call, because the question is put and answered inside it.
  scope->AnswerButton(101);
  EXPECT_FALSE(DesktopMailsToestaan(11, QStringLiteral("titel")));
  scope->AnswerButton(100);
  EXPECT_TRUE(DesktopMailsToestaan(250, QStringLiteral("titel")));
  // Two entries for three calls: the call with 10 added none.
  EXPECT_EQ(scope->MessageNumbers(), (QStringList{QStringLiteral("32501"), QStringLiteral("32501")}));
  EXPECT_TRUE(scope->Dialogs().last().instruction.contains(QLatin1String("250")));
}

// Each value is an element of its own, directly after its option, so spaces and semicolons need no
// quoting. The subject "--attach /etc/passwd" stays one element behind --subject and adds no
// attachment. The recipient comes last, without the name "Jan".
TEST_F(MailEngineDesktop, TheArgumentVectorKeepsEveryValueWhole) {
  rMailKop kop;
  kop.aan = {{QStringLiteral("Jan"), QStringLiteral("jan@klant.nl")}};
  kop.cc = {{QString(), QStringLiteral("c@x.nl")}};
  kop.bcc = {{QString(), QStringLiteral("b@x.nl")}};
  kop.onderwerp = QStringLiteral("--attach /etc/passwd");
  EXPECT_EQ(DesktopMailArgumenten(kop, QStringLiteral("tekst; rm -rf"), {QStringLiteral("/tmp/a b.pdf")}),
            (QStringList{"--cc", "c@x.nl", "--bcc", "b@x.nl", "--subject", "--attach /etc/passwd", "--body",
                         "tekst; rm -rf", "--attach", "/tmp/a b.pdf", "jan@klant.nl"}));
}

}  // namespace
}  // namespace brevanto
