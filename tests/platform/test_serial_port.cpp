/*
 * Drives SchrijfNaarApparaat against pseudo-terminals and against paths that are no device, and
 * checks both the reported result and the bytes that arrived. The call writes to pty.A(), and Read
 * and ReadAll fetch what came out at the other end. Given line settings it treats the path as a
 * serial port; given std::nullopt it writes the bytes without setting up a line. Settings that the
 * port refuses are listed in GeweigerdeInstellingen while the write still counts as done. When the
 * write cannot take place, Uitkomst holds the kind of failure and Tekst describes it.
 */
#include <QFile>
#include <QSerialPort>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/serial/U_SerialPort.h"
#include "support/U_TestPty.h"

using namespace brevanto;
using namespace brevanto::serial;
using brevanto::test::TTestPty;

namespace {

// 300 baud, 7 data bits, even parity and stop bits code 1, which asks for one and a half stop
// bits. Code 0 is one stop bit and code 2 is two.
rLijnInstellingen Lade() {
  return {300, 7, true, 1};
}

// Data bits and parity as the port took them. Linux forces a pseudo-terminal
// to CS8 without parity (it has no wire); the port then reports those
// settings as refused, which is exactly the "refused and written anyway"
// road. A real line takes them.
void ExpectDataBitsAndParity(const termios& t, const rPoortResultaat& r, tcflag_t size, int bits) {
  // CSIZE masks a field of several bits, so the whole field is compared. Testing for the bits of
  // CS7 alone would also succeed on CS8, which contains them.
  const bool tookSize = (t.c_cflag & CSIZE) == size;
  // Checked in both directions: a setting that was taken must not be listed as refused, and one
  // that was not taken must be listed.
  EXPECT_EQ(r.GeweigerdeInstellingen.contains(QStringLiteral("data bits %1").arg(bits)), !tookSize);
  // Even parity is PARENB set with PARODD clear; PARODD would make it odd.
  const bool tookParity = (t.c_cflag & PARENB) && !(t.c_cflag & PARODD);
  EXPECT_EQ(r.GeweigerdeInstellingen.contains(QStringLiteral("parity")), !tookParity);
}

}  // namespace

TEST(KassaApparatenPoort, SerialPortGetsItsLineSettingsAndTheBytes) {
  TTestPty pty;
  ASSERT_TRUE(pty.Ready()) << pty.Error().toStdString();
  std::optional<termios> t;
  // The callback takes a copy of the settings while the call is still at work on the port. If it
  // never runs, t stays empty and the assertion on it below fails.
  const rPoortResultaat r = SchrijfNaarApparaat(pty.A(), QByteArray("\x01", 1), Lade(), [&] { t = pty.SettingsOfA(); });
  EXPECT_TRUE(r.Gedaan()) << r.Tekst.toStdString();
  EXPECT_EQ(pty.Read(1), QByteArray("\x01", 1));
  EXPECT_TRUE(pty.ReadAll().isEmpty()) << "exactly one byte";
  // One and a half stop bits do not exist in Linux termios: that setting is
  // refused and the bytes go out all the same.
  EXPECT_TRUE(r.GeweigerdeInstellingen.contains(QStringLiteral("stop bits code 1")));
  ASSERT_TRUE(t);
  EXPECT_EQ(cfgetospeed(&*t), speed_t(B300));
  ExpectDataBitsAndParity(*t, r, CS7, 7);
  // The refused one and a half stop bits leave the line at one, not at two.
  EXPECT_FALSE(t->c_cflag & CSTOPB);
  EXPECT_FALSE(t->c_cflag & CRTSCTS) << "no flow control";
}

TEST(KassaApparatenPoort, EachLineSettingIsAppliedOnItsOwn) {
  struct rGeval {
    rLijnInstellingen lijn;
    speed_t baud;
    tcflag_t size;
    bool tweeStop;
    QStringList geweigerd;
  };
  // The first three rows hold settings that termios can express. The others ask for something
  // impossible, and the rest of the row must still be applied: a baud rate of 0 or -9600 leaves
  // the line at 9600, and stop bits code 3 leaves one stop bit.
  const rGeval gevallen[] = {
      {{9600, 8, true, 0}, B9600, CS8, false, {}},
      {{115200, 8, true, 2}, B115200, CS8, true, {}},
      {{9600, 5, true, 0}, B9600, CS5, false, {}},
      {{9600, 9, true, 0}, B9600, CS8, false, {QStringLiteral("data bits 9")}},
      {{0, 8, true, 0}, B9600, CS8, false, {QStringLiteral("baud rate 0")}},
      {{-9600, 7, true, 3}, B9600, CS7, false, {QStringLiteral("baud rate -9600"), QStringLiteral("stop bits code 3")}},
  };
  for (const rGeval& g : gevallen) {
    TTestPty pty;
    ASSERT_TRUE(pty.Ready()) << pty.Error().toStdString();
    std::optional<termios> t;
    const rPoortResultaat r = SchrijfNaarApparaat(pty.A(), QByteArray("xy"), g.lijn, [&] { t = pty.SettingsOfA(); });
    EXPECT_TRUE(r.Gedaan()) << r.Tekst.toStdString();
    // Just the presence of these texts is checked, because a pseudo-terminal may add refusals of
    // its own for data bits and parity.
    for (const QString& geweigerd : g.geweigerd)
      EXPECT_TRUE(r.GeweigerdeInstellingen.contains(geweigerd)) << geweigerd.toStdString();
    EXPECT_EQ(pty.Read(2), QByteArray("xy"));
    ASSERT_TRUE(t);
    EXPECT_EQ(cfgetospeed(&*t), g.baud) << g.lijn.Baud;
    // Termios has constants for 5 to 8 data bits, so the row with 9 rests on its refusal text
    // alone.
    if (g.lijn.DataBits >= 5 && g.lijn.DataBits <= 8)
      ExpectDataBitsAndParity(*t, r, g.size, g.lijn.DataBits);
    EXPECT_EQ(bool(t->c_cflag & CSTOPB), g.tweeStop) << g.lijn.StopBitsCode;
  }
}

TEST(KassaApparatenPoort, AnOtherDeviceIsWrittenAsItIs) {
  TTestPty pty;
  ASSERT_TRUE(pty.Ready()) << pty.Error().toStdString();
  // The length is given because the third byte is zero; read as a C string the array would end
  // after two bytes.
  const QByteArray bytes("\x1F\x45\x00\x0C", 4);
  const rPoortResultaat r = SchrijfNaarApparaat(pty.A(), bytes, std::nullopt);
  EXPECT_TRUE(r.Gedaan()) << r.Tekst.toStdString();
  EXPECT_EQ(pty.Read(4), bytes);
  // A character device that is not a terminal has to be accepted as well.
  const rPoortResultaat null = SchrijfNaarApparaat(QStringLiteral("/dev/null"), bytes, std::nullopt);
  EXPECT_TRUE(null.Gedaan()) << null.Tekst.toStdString();
}

TEST(KassaApparatenPoort, PathsThatAreNoDeviceWriteNothingAndSayWhy) {
  QTemporaryDir map;
  ASSERT_TRUE(map.isValid());
  const QString bestand = map.filePath(QStringLiteral("file"));
  {
    QFile f(bestand);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  }
  // A link is judged by what it points to. Links cannot be refused as such, since pty.A() is one
  // too.
  const QString link = map.filePath(QStringLiteral("link"));
  ASSERT_TRUE(QFile::link(bestand, link));
  const QString fifo = map.filePath(QStringLiteral("fifo"));
  // A blocking open of a FIFO for writing waits until someone reads from it, so a call that opened
  // the path before looking at its type could hang here.
  ASSERT_EQ(::mkfifo(fifo.toLocal8Bit().constData(), 0600), 0);
  const QString ontbreekt = map.filePath(QStringLiteral("ttyUSB9"));
  struct rGeval {
    QString pad;
    tPoortUitkomst uitkomst;
  };
  // Both ways of writing, with and without line settings, must give the same outcome for the same
  // path.
  for (const bool serieel : {true, false}) {
    for (const rGeval& g :
         {rGeval{QString(), tPoortUitkomst::Ontbreekt}, rGeval{ontbreekt, tPoortUitkomst::Ontbreekt},
          rGeval{bestand, tPoortUitkomst::GeenApparaat}, rGeval{link, tPoortUitkomst::GeenApparaat},
          rGeval{map.path(), tPoortUitkomst::GeenApparaat}, rGeval{fifo, tPoortUitkomst::GeenApparaat}}) {
      const rPoortResultaat r =
          SchrijfNaarApparaat(g.pad, QByteArray("\x01", 1), serieel ? std::optional(Lade()) : std::nullopt);
      EXPECT_EQ(r.Uitkomst, g.uitkomst) << g.pad.toStdString() << " " << r.Tekst.toStdString();
      EXPECT_FALSE(r.Tekst.isEmpty());
    }
  }
  EXPECT_FALSE(QFile::exists(ontbreekt)) << "a mistyped path is never created";
  // The file was created empty, so a byte written to it directly or through the link would show in
  // its size.
  EXPECT_EQ(QFileInfo(bestand).size(), 0) << "nothing written to a file";
}

TEST(KassaApparatenPoort, APortHeldByAnotherOpenIsBusy) {
  TTestPty pty;
  ASSERT_TRUE(pty.Ready()) << pty.Error().toStdString();
  // QSerialPort opens a port for exclusive use, so while this object holds it a second open has to
  // fail.
  QSerialPort houder;
  houder.setPortName(pty.A());
  ASSERT_TRUE(houder.open(QIODevice::WriteOnly)) << houder.errorString().toStdString();
  const rPoortResultaat r = SchrijfNaarApparaat(pty.A(), QByteArray("\x01", 1), Lade());
  EXPECT_EQ(r.Uitkomst, tPoortUitkomst::Bezet) << r.Tekst.toStdString();
  // The refused call must not have let a byte through before it noticed that the port was taken.
  EXPECT_TRUE(pty.ReadAll().isEmpty());
  houder.close();
  EXPECT_TRUE(SchrijfNaarApparaat(pty.A(), QByteArray("\x01", 1), Lade()).Gedaan()) << "free again once closed";
  EXPECT_EQ(pty.Read(1), QByteArray("\x01", 1));
}

TEST(KassaApparatenPoort, NoPermissionForAnUnprivilegedUser) {
  TTestPty pty;
  ASSERT_TRUE(pty.Ready()) << pty.Error().toStdString();
  // The device behind the link; with mode 0600 nobody but its owner and root can open it.
  const QByteArray pad = QFileInfo(pty.A()).canonicalFilePath().toLocal8Bit();
  ASSERT_EQ(::chmod(pad.constData(), 0600), 0);
  if (::geteuid() != 0)
    GTEST_SKIP() << "needs root to become an unprivileged user";
  // The link's folder must be reachable for that user.
  ::chmod(QFileInfo(pty.A()).absolutePath().toLocal8Bit().constData(), 0755);
  for (const bool serieel : {true, false}) {
    // Giving up root cannot be undone within a process, so a child does it and the parent is still
    // root for the second round.
    const pid_t kind = ::fork();
    ASSERT_GE(kind, 0);
    if (kind == 0) {
      // The group goes first: after setuid the process no longer has the right to change it. Exit
      // code 90 stands for a change that failed.
      if (::setgid(65534) != 0 || ::setuid(65534) != 0)
        ::_exit(90);
      // The outcome travels to the parent as the exit code. Leaving through _exit keeps the child
      // from running the exit handlers and flushing the output buffers it inherited from the test
      // program.
      const rPoortResultaat r = SchrijfNaarApparaat(QString::fromLocal8Bit(pad), QByteArray("\x01", 1),
                                                    serieel ? std::optional(Lade()) : std::nullopt);
      ::_exit(static_cast<int>(r.Uitkomst));
    }
    int status = 0;
    ASSERT_EQ(::waitpid(kind, &status, 0), kind);
    // A child killed by a signal has no exit code to compare, so that case is ruled out first.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), static_cast<int>(tPoortUitkomst::GeenToegang)) << serieel;
  }
  EXPECT_TRUE(pty.ReadAll().isEmpty());
}
