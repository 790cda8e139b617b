// The command line of an unattended start, with the password also taken from
// an environment variable or an owner-only file.
#include "shell/startup/U_OpstartParams.h"
#include "support/U_TestEnvironment.h"

#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace brevanto;

namespace {
// Checks how VerwerkParameters turns a list of switches into a tOpstartParams, and where the login
// password comes from. The tests go from plain switches, through odd quoting and repeats, to three
// sources of the password: the switch itself, a file with owner-only rights and an environment
// variable. That variable belongs to the whole process and a call removes it, so the tests set it
// again before a call that should find it, and the fixture clears it at the end.
class OpstartParams : public test::TTempFolderTest {
 protected:
  void TearDown() override {
    qunsetenv(kLoginPasswordVariable);
    TTempFolderTest::TearDown();
  }
  // The rights are set with chmod after closing, because the mode a new file gets on opening
  // depends on the umask. A second call truncates the same path, so a path returned earlier then
  // names the new content and mode.
  QString Bestand(const QByteArray& inhoud, mode_t mode) {
    const QString pad = Path("ww.txt");
    QFile f(pad);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(inhoud);
    f.close();
    EXPECT_EQ(::chmod(QFile::encodeName(pad).constData(), mode), 0);
    return pad;
  }
};
}  // namespace

TEST_F(OpstartParams, EveryKindIsReadAndTheRestIgnored) {
  const tOpstartParams p =
      VerwerkParameters({"/autoactions", "/admin=\"/srv/brevanto/Mijn winkel.bradmin\"", "/loginname=Piet",
                         "/loginpassword=ge\"heim", "/display=tray", "/onbekend"});
  EXPECT_EQ(p.Actie, opaAutoactions);
  EXPECT_EQ(p.Admin, QStringLiteral("/srv/brevanto/Mijn winkel.bradmin"));
  EXPECT_EQ(p.Loginname, QStringLiteral("Piet"));
  EXPECT_EQ(p.Loginpassword, QStringLiteral("ge\"heim")) << "inner quotes stay";
  EXPECT_EQ(p.Display, opdTray);
}

TEST_F(OpstartParams, DefaultsCapitalsQuotesAndRepeats) {
  // Values are matched with their capitals, so "/display=Tray" leaves opdStandard. A quote at
  // either end goes even without its partner, and of repeated switches the last one counts: x then
  // y gives "y".
  const struct {
    QStringList args;
    topActie actie;
    topDisplay display;
    QString admin;
  } gevallen[] = {
      {{}, opaNeutral, opdStandard, ""},
      {{"/AutoActions", "/display=Tray"}, opaNeutral, opdStandard, ""},
      {{"/admin="}, opaNeutral, opdStandard, ""},
      {{"/admin=\"a"}, opaNeutral, opdStandard, "a"},
      {{"/admin=b\""}, opaNeutral, opdStandard, "b"},
      {{"/admin=x", "/admin=y", "/display=minimized", "/display=maximized"}, opaNeutral, opdMaximized, "y"},
  };
  for (const auto& g : gevallen) {
    const tOpstartParams p = VerwerkParameters(g.args);
    EXPECT_EQ(p.Actie, g.actie) << g.args.join(' ').toStdString();
    EXPECT_EQ(p.Display, g.display) << g.args.join(' ').toStdString();
    EXPECT_EQ(p.Admin, g.admin) << g.args.join(' ').toStdString();
  }
}

TEST_F(OpstartParams, ThePasswordMayComeFromTheEnvironmentOrAnOwnerOnlyFile) {
  qputenv(kLoginPasswordVariable, "uit-omgeving");
  EXPECT_EQ(VerwerkParameters({"/loginname=Piet"}).Loginpassword, QStringLiteral("uit-omgeving"));
  // Set again because the call above has already taken the variable out of the environment.
  qputenv(kLoginPasswordVariable, "uit-omgeving");
  EXPECT_EQ(VerwerkParameters({"/loginpassword=direct"}).Loginpassword, QStringLiteral("direct"))
      << "the command line comes first";

  // The variable is gone by now, so the password can come from the file alone; its closing line
  // break is not part of it.
  const QString pad = Bestand("uit-bestand\n", 0600);
  const tOpstartParams p = VerwerkParameters({"/loginpasswordfile=" + pad});
  EXPECT_EQ(p.Loginpassword, QStringLiteral("uit-bestand"));
  EXPECT_TRUE(p.WachtwoordBestandFout.isEmpty());

  qputenv(kLoginPasswordVariable, "uit-omgeving");
  Bestand("uit-bestand\n", 0644);
  const tOpstartParams open = VerwerkParameters({"/loginpasswordfile=" + pad});
  EXPECT_EQ(open.Loginpassword, QStringLiteral("uit-omgeving")) << "a file others can read is not used";
  EXPECT_TRUE(open.WachtwoordBestandFout.contains(QStringLiteral("chmod 600")));
  // The message may tell how to mend the rights but must not repeat the password it refused.
  EXPECT_FALSE(open.WachtwoordBestandFout.contains(QStringLiteral("uit-bestand")));

  qunsetenv(kLoginPasswordVariable);
  const tOpstartParams weg = VerwerkParameters({"/loginpasswordfile=" + Path("bestaat-niet")});
  EXPECT_TRUE(weg.Loginpassword.isEmpty());
  EXPECT_FALSE(weg.WachtwoordBestandFout.isEmpty());
}

TEST_F(OpstartParams, ThePasswordLeavesTheEnvironmentOnceRead) {
  // Read or not (the command line's own password comes first), the variable
  // is gone, so no program started afterwards inherits it.
  for (const QStringList& args : {QStringList{"/loginname=Piet"}, QStringList{"/loginpassword=direct"}}) {
    SCOPED_TRACE(args.join(' ').toStdString());
    qputenv(kLoginPasswordVariable, "geheim-uit-omgeving");
    VerwerkParameters(args);
    EXPECT_FALSE(qEnvironmentVariableIsSet(kLoginPasswordVariable));
    // A QProcess without an environment of its own inherits this one. For a missing variable
    // printenv writes nothing, and the semicolon lets echo run regardless, so "klaar" alone proves
    // the child did not get the password.
    QProcess kind;
    kind.start("/bin/sh", {"-c", "printenv BREVANTO_LOGIN_PASSWORD; echo klaar"});
    ASSERT_TRUE(kind.waitForFinished(10000));
    EXPECT_EQ(QString::fromLocal8Bit(kind.readAllStandardOutput()), "klaar\n");
  }
}
