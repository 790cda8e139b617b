#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <cstring>

#include "U_TriggerTestSupport.h"
#include "trigger/U_TriggerSend.h"
#include "trigger/U_TriggerText.h"

using namespace brevanto::trigger;
using namespace brevanto::test;

namespace {
constexpr int kWaitMs = 5000;
// The cast is needed because 147 lies above 127: where char is signed it becomes -109, which is
// the same byte on the wire.
const QByteArray kOneTriggerByte(1, static_cast<char>(147));

// A resolver that knows only the given names (all on 127.0.0.1) and records
// what it was asked, so that no test here ever asks a name server.
struct TFakeResolver {
  QStringList asked;
  QStringList known;
  // The returned function keeps a pointer to this object, so the fake has to outlive the options
  // that hold it. The tests declare it before the options for that reason.
  THostResolver Resolver() {
    return [this](const QString& host) {
      asked.append(host);
      if (known.contains(host))
        return rResolvedHost{true, 0x7F000001, {}};
      return rResolvedHost{false, 0, QStringLiteral("Error resolving host ") + host + QStringLiteral(": not known")};
    };
  }
};
}  // namespace

TEST(SendTriggerByte, SendsExactlyOneByte147AndCloses) {
  TTestTerminal terminal;
  ASSERT_TRUE(terminal.Listening()) << terminal.Error().toStdString();
  EXPECT_EQ(SendTriggerByte(QStringLiteral("127.0.0.1"), terminal.PortText()), QString());
  // The sender may be done before the terminal has seen the connection close, so the bytes are
  // compared only after this wait.
  ASSERT_TRUE(terminal.WaitForClosed(1, kWaitMs));
  EXPECT_EQ(terminal.Closed(), QList<QByteArray>{kOneTriggerByte});
  EXPECT_EQ(terminal.Accepted(), 1);
}

TEST(SendTriggerByte, ResolvesAHostNameToItsFirstIpv4Address) {
  TTestTerminal terminal;
  ASSERT_TRUE(terminal.Listening());
  TFakeResolver names;
  names.known = {QStringLiteral("terminal.shop.lan")};
  rTriggerSendOptions options;
  options.Resolver = names.Resolver();
  EXPECT_EQ(SendTriggerByte(QStringLiteral("terminal.shop.lan"), terminal.PortText(), options), QString());
  EXPECT_EQ(names.asked, QStringList{QStringLiteral("terminal.shop.lan")});
  ASSERT_TRUE(terminal.WaitForClosed(1, kWaitMs));
  EXPECT_EQ(terminal.Closed(), QList<QByteArray>{kOneTriggerByte});
}

TEST(SendTriggerByte, DottedAddressNeedsNoLookup) {
  const rResolvedHost resolved = SystemHostResolver(QStringLiteral("127.0.0.1"));
  EXPECT_TRUE(resolved.Found);
  EXPECT_EQ(resolved.Ipv4, 0x7F000001u);
}

TEST(SendTriggerByte, HostThatDoesNotResolveIsReportedAndNothingIsSent) {
  TTestTerminal terminal;
  ASSERT_TRUE(terminal.Listening());
  TFakeResolver names;
  rTriggerSendOptions options;
  options.Resolver = names.Resolver();
  EXPECT_EQ(SendTriggerByte(QStringLiteral("no-such-terminal"), terminal.PortText(), options),
            QStringLiteral("Error resolving host no-such-terminal: not known"));
  Pause(200);
  EXPECT_EQ(terminal.Accepted(), 0);
}

TEST(SendTriggerByte, NamesThatCannotBeHostsAreNeverLookedUp) {
  // Refused before any lookup: an empty name would otherwise mean this
  // computer, a NUL would cut the name short, and no host name is longer than
  // 253 characters.
  for (const QString& host :
       {QString(), QStringLiteral("127.0.0.1") + QChar(0) + QStringLiteral("x"), QString(254, QLatin1Char('a'))}) {
    const rResolvedHost resolved = SystemHostResolver(host);
    EXPECT_FALSE(resolved.Found);
    EXPECT_TRUE(resolved.Error.startsWith(QStringLiteral("Error resolving host "))) << resolved.Error.toStdString();
  }
}

TEST(SendTriggerByte, RefusedConnectionIsReportedWithHostPortAndSystemMessage) {
  const quint16 port = RefusingPort();
  ASSERT_NE(port, 0);
  EXPECT_EQ(SendTriggerByte(QStringLiteral("127.0.0.1"), QString::number(port)),
            QStringLiteral("Error connecting to host 127.0.0.1 port %1: %2")
                .arg(port)
                .arg(QString::fromLocal8Bit(std::strerror(ECONNREFUSED))));
}

TEST(SendTriggerByte, TerminalThatNeverAnswersIsGivenUpWithinTheTimeLimit) {
  TSilentTerminal terminal;
  ASSERT_TRUE(terminal.Ready());
  rTriggerSendOptions options;
  // Short enough to keep the test quick, yet long enough to tell waiting from failing at once: the
  // lower bound of 350 ms below leaves 50 ms for timer rounding.
  options.ConnectTimeoutMs = 400;
  QElapsedTimer clock;
  clock.start();
  const QString status = SendTriggerByte(QStringLiteral("127.0.0.1"), terminal.PortText(), options);
  const qint64 elapsed = clock.elapsed();
  EXPECT_EQ(status, QStringLiteral("Error connecting to host 127.0.0.1 port %1: %2")
                        .arg(terminal.PortText(), QString::fromLocal8Bit(std::strerror(ETIMEDOUT))));
  EXPECT_GE(elapsed, 350);
  EXPECT_LT(elapsed, 3000);
}

TEST(SendTriggerByte, SocketThatCannotBeMadeIsReported) {
  // No file descriptor left: every number below the lowest free one is taken,
  // and the limit forbids the rest.
  const int lowestFree = ::dup(0);
  ASSERT_GE(lowestFree, 0);
  ::close(lowestFree);
  rlimit saved{};
  ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &saved), 0);
  // Only the soft limit goes down. The hard limit stays as it was read, so an ordinary process may
  // raise the soft one again afterwards.
  rlimit lowered = saved;
  // The limit is one above the highest number allowed: with 7 as the lowest free one, 0 to 6
  // remain and are all in use, so a new socket gets EMFILE.
  lowered.rlim_cur = static_cast<rlim_t>(lowestFree);
  ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &lowered), 0);
  const QString status = SendTriggerByte(QStringLiteral("127.0.0.1"), QStringLiteral("1234"));
  ::setrlimit(RLIMIT_NOFILE, &saved);
  // Compared only after the limit is back, since reporting a failure may itself need a file
  // descriptor.
  EXPECT_EQ(status, QStringLiteral("Error creating socket: ") + QString::fromLocal8Bit(std::strerror(EMFILE)));
}

TEST(SendTriggerByte, HugeHostAndPortAreShownCutShort) {
  const QString huge(100000, QLatin1Char('9'));
  // A number far too long for any integer type still counts as a number, so it is refused and does
  // not fall back to port 1234.
  const QString port = SendTriggerByte(QStringLiteral("127.0.0.1"), huge);
  EXPECT_EQ(port,
            QStringLiteral("Invalid port ") + ShownPart(huge) + QStringLiteral(": a port is a number from 1 to 65535"));
  const QString host = SendTriggerByte(QString(100000, QLatin1Char('h')), QStringLiteral("1234"));
  EXPECT_TRUE(host.startsWith(QStringLiteral("Error resolving host hhh"))) << host.left(80).toStdString();
  // The prefix takes 21 characters and a host cut to 255 brings that to 276, which leaves up to
  // 123 for the reason.
  EXPECT_LT(host.size(), 400);
}

TEST(SendTriggerByte, DefaultTimeLimitIsAFewSeconds) {
  EXPECT_GE(kDefaultConnectTimeoutMs, 1000);
  EXPECT_LE(kDefaultConnectTimeoutMs, 5000);
  EXPECT_EQ(rTriggerSendOptions{}.ConnectTimeoutMs, kDefaultConnectTimeoutMs);
}

TEST(SendTriggerByte, NumberThatIsNotAPortSendsNothing) {
  TTestTerminal terminal;
  ASSERT_TRUE(terminal.Listening());
  TFakeResolver names;
  rTriggerSendOptions options;
  options.Resolver = names.Resolver();
  for (const QString& port : {QStringLiteral("0"), QStringLiteral("-1"), QStringLiteral("70000")}) {
    EXPECT_EQ(SendTriggerByte(QStringLiteral("127.0.0.1"), port, options),
              QStringLiteral("Invalid port ") + port + QStringLiteral(": a port is a number from 1 to 65535"));
  }
  EXPECT_TRUE(names.asked.isEmpty()) << "nothing is looked up for a port that cannot be used";
  Pause(200);
  EXPECT_EQ(terminal.Accepted(), 0);
}
