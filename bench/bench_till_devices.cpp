// The till's cash drawer and pole display over a pseudo-terminal pair (socat):
// each routine called 1,000 times, timed from the call until its last byte
// is readable at the other end, beside a raw open/tcsetattr/write/close of
// the same bytes on the same pty, which is the limit of the machine here. On
// a real line the bytes then take their time at the baud rate, which this
// figure leaves out.
//   till-devices: drawer kick p99 X ms, pole display p99 Y ms over a pty; ratio to raw termios R
// Options: --calls N (1000), --lock-dir-as-is
//
// A serial port's lock file lives in /run/lock, which every Linux system
// keeps in memory (tmpfs); the lock file is written with fdatasync. Where
// /run/lock lies on a disk (some containers), that sync is a disk write per
// call and the figure would measure the disk: run as root, the benchmark then
// measures in a mount namespace of its own with a tmpfs on /run/lock, as on a
// till, and says so; --lock-dir-as-is measures the machine as it is.

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <fcntl.h>
#include <linux/magic.h>
#include <poll.h>
#include <sys/vfs.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "data/settings/U_LokaleInstellingen.h"
#include "till/U_KassaApparaten.h"

using namespace brevanto;

namespace {

// Reads from the peer until count bytes came; false after five seconds.
bool Ontvang(int fd, qsizetype count) {
  qsizetype gelezen = 0;
  char buffer[256];
  QElapsedTimer klok;
  klok.start();
  while (gelezen < count) {
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, 100) > 0) {
      const ssize_t n = ::read(fd, buffer, sizeof buffer);
      if (n > 0)
        gelezen += n;
    }
    if (klok.elapsed() > 5000)
      return false;
  }
  return true;
}

// The raw road: what any program must do at least to put the bytes on the
// line with its settings.
bool Raw(const QByteArray& pad, const QByteArray& bytes, speed_t baud, tcflag_t size) {
  const int fd = ::open(pad.constData(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
  if (fd < 0)
    return false;
  termios t{};
  ::tcgetattr(fd, &t);
  cfmakeraw(&t);
  cfsetospeed(&t, baud);
  cfsetispeed(&t, baud);
  t.c_cflag = (t.c_cflag & ~CSIZE) | size | PARENB;
  ::tcsetattr(fd, TCSANOW, &t);
  const bool ok = ::write(fd, bytes.constData(), static_cast<size_t>(bytes.size())) == bytes.size();
  ::close(fd);
  return ok;
}

double P99(std::vector<double> ms) {
  std::sort(ms.begin(), ms.end());
  return ms[std::min(ms.size() - 1, static_cast<size_t>(ms.size() * 0.99))];
}

double Mediaan(std::vector<double> ms) {
  std::sort(ms.begin(), ms.end());
  return ms[ms.size() / 2];
}

template <typename F>
std::vector<double> Meet(int calls, int peer, qsizetype count, F&& call) {
  std::vector<double> ms;
  ms.reserve(static_cast<size_t>(calls));
  for (int i = 0; i < calls; ++i) {
    QElapsedTimer klok;
    klok.start();
    if (!call() || !Ontvang(peer, count)) {
      std::fprintf(stderr, "bench-till-devices: call %d did not arrive\n", i);
      std::exit(1);
    }
    ms.push_back(klok.nsecsElapsed() / 1e6);
  }
  return ms;
}

}  // namespace

int main(int argc, char** argv) {
  bool asIs = false;
  for (int i = 1; i < argc; ++i)
    asIs = asIs || std::strcmp(argv[i], "--lock-dir-as-is") == 0;
  struct statfs fs {};
  if (!asIs && ::statfs("/run/lock", &fs) == 0 && fs.f_type != TMPFS_MAGIC && ::geteuid() == 0) {
    std::fprintf(stderr, "bench-till-devices: /run/lock is not in memory here; measuring with a tmpfs on it\n");
    std::vector<const char*> args{"unshare", "-m", "sh", "-c",
                                  "mount -t tmpfs tmpfs /run/lock && exec \"$0\" --lock-dir-as-is \"$@\""};
    for (int i = 0; i < argc; ++i)
      args.push_back(argv[i]);
    args.push_back(nullptr);
    ::execvp("unshare", const_cast<char* const*>(args.data()));
    std::fprintf(stderr, "bench-till-devices: unshare failed (%s); measuring as it is\n", std::strerror(errno));
  }
  QTemporaryDir werk(QDir::tempPath() + QStringLiteral("/bench-till-devices-XXXXXX"));
  qputenv("BREVANTO_MACHINE_DIR", QFile::encodeName(werk.filePath(QStringLiteral("machine"))));
  qputenv("BREVANTO_PROGRAM_DIR", QFile::encodeName(werk.filePath(QStringLiteral("program"))));
  QDir().mkpath(werk.filePath(QStringLiteral("machine")));
  QDir().mkpath(werk.filePath(QStringLiteral("program")));
  QCoreApplication app(argc, argv);
  int calls = 1000;
  const QStringList args = app.arguments();
  for (int i = 1; i + 1 < args.size(); ++i) {
    if (args[i] == QLatin1String("--calls"))
      calls = std::max(10, args[i + 1].toInt());
  }

  const QString socat = QStandardPaths::findExecutable(QStringLiteral("socat"));
  if (socat.isEmpty()) {
    std::fprintf(stderr, "bench-till-devices: socat is missing; run tools/deps\n");
    return 1;
  }
  const QString a = werk.filePath(QStringLiteral("A"));
  const QString b = werk.filePath(QStringLiteral("B"));
  QProcess pty;
  pty.start(socat, {QStringLiteral("pty,raw,echo=0,link=") + a, QStringLiteral("pty,raw,echo=0,link=") + b});
  for (int i = 0; i < 500 && !(QFileInfo::exists(a) && QFileInfo::exists(b)); ++i)
    QThread::msleep(10);
  const int peer = ::open(QFile::encodeName(b).constData(), O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (peer < 0) {
    std::fprintf(stderr, "bench-till-devices: socat made no pty pair\n");
    return 1;
  }
  if (!LokaleInstellingOpslaan(QStringLiteral("Device_COM1"), a)) {
    std::fprintf(stderr, "bench-till-devices: the workstation's ini cannot be written\n");
    return 1;
  }

  const QString regel1 = QStringLiteral("Totaal:             ");
  const QString regel2 = QStringLiteral("              17,35 ");
  const serial::rLijnInstellingen lijn =
      KlantDisplayLijn(QStringLiteral("9600"), QStringLiteral("8"), QStringLiteral("0"));
  const QByteArray lade = LadeBytes();
  const QByteArray display = KlantDisplayBytes(regel1, regel2, false);
  const QByteArray pad = QFile::encodeName(a);

  // Warm up both roads.
  Meet(20, peer, lade.size(), [] { return OpenCashDrawer(0).Gedaan(); });
  Meet(20, peer, lade.size(), [&] { return Raw(pad, lade, B300, CS7); });

  const auto drawer = Meet(calls, peer, lade.size(), [] { return OpenCashDrawer(0).Gedaan(); });
  const auto pole =
      Meet(calls, peer, display.size(), [&] { return ShowOnCustomerDisplay(0, regel1, regel2, false, lijn).Gedaan(); });
  const auto rawDrawer = Meet(calls, peer, lade.size(), [&] { return Raw(pad, lade, B300, CS7); });
  const auto rawPole = Meet(calls, peer, display.size(), [&] { return Raw(pad, display, B9600, CS8); });

  const double x = P99(drawer);
  const double y = P99(pole);
  const double r = std::max(Mediaan(drawer) / Mediaan(rawDrawer), Mediaan(pole) / Mediaan(rawPole));
  std::printf(
      "till-devices: raw drawer p99 %.3f ms, raw pole display p99 %.3f ms; medians ours %.3f/%.3f ms, raw %.3f/%.3f "
      "ms\n",
      P99(rawDrawer), P99(rawPole), Mediaan(drawer), Mediaan(pole), Mediaan(rawDrawer), Mediaan(rawPole));
  std::printf("till-devices: drawer kick p99 %.3f ms, pole display p99 %.3f ms over a pty; ratio to raw termios %.1f\n",
              x, y, r);
  ::close(peer);
  pty.terminate();
  pty.waitForFinished(3000);
  return 0;
}
