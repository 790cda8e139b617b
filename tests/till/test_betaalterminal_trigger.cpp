/*
 * Checks how the till wakes a payment terminal with one byte: directly over TCP, through a
 * clipboard text that Kassapuls acts on, or not at all. A loopback server plays the terminal and
 * keeps the bytes of each closed connection, while a recorder collects the output, end and refusal
 * callbacks. Both sides need the event loop, so results are read after a wait, and a pause comes
 * before the claim that nothing connected. Tests that expect an untouched clipboard first put a
 * known text there. The last tests use a real Kassapuls and the PIN dialog.
 */
#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QMimeData>
#include <QProcess>
#include <QScopeGuard>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <gtest/gtest.h>

#include "data/settings/U_Instellingen.h"
#include "foundation/U_Internationaliseer.h"
#include "support/U_TestNetwork.h"
#include "support/U_TestXServer.h"
#include "support/core/U_TestAdministratie.h"
#include "till/D_PinDialoog.h"
#include "till/U_BetaalterminalTrigger.h"
#include "trigger/U_TriggerContract.h"
#include "trigger/U_TriggerText.h"

using namespace brevanto;
using namespace brevanto::test;

namespace {
constexpr int kWachtMs = 5000;
// The first argument is the length, so this is one byte and not a number as text. 0x93 is 147,
// above 127; where char is signed the cast stores it as -109, with the same bits.
const QByteArray kEenTriggerByte(1, static_cast<char>(0x93));

// A terminal on 127.0.0.1: records what each connection carried once the
// till closed it.
class TTerminal {
 public:
  // Port 0 lets the system pick a free port, which PoortTekst then reports. The outcome of listen
  // is kept for the test to assert, because a gtest ASSERT cannot be used in a constructor.
  explicit TTerminal(quint16 poort = 0) {
    luistert_ = server_.listen(QHostAddress::LocalHost, poort);
    QObject::connect(&server_, &QTcpServer::newConnection, [this] {
      // Several connections may be waiting when the signal comes, so the queue is emptied until it
      // gives nullptr.
      while (QTcpSocket* s = server_.nextPendingConnection()) {
        ++aangenomen_;
        // On the heap because both handlers below use it after this lambda has returned; the
        // disconnected handler copies it out and frees it.
        auto* ontvangen = new QByteArray;
        QObject::connect(s, &QTcpSocket::readyRead, s, [s, ontvangen] { ontvangen->append(s->readAll()); });
        QObject::connect(s, &QTcpSocket::disconnected, s, [this, s, ontvangen] {
          // Picks up bytes still in the socket's buffer at the close. Only after this is the
          // connection listed, so an entry in gesloten_ means that the till sent its data and also
          // hung up.
          ontvangen->append(s->readAll());
          gesloten_.append(*ontvangen);
          delete ontvangen;
          s->deleteLater();
        });
      }
    });
  }
  bool Luistert() const { return luistert_; }
  QString PoortTekst() const { return QString::number(server_.serverPort()); }
  // At least this many, so a surplus connection does not make the wait time out; comparing the
  // whole list afterwards exposes it.
  bool WachtOpGesloten(int aantal) {
    return WaitUntil([&] { return gesloten_.size() >= aantal; }, kWachtMs);
  }
  int Aangenomen() const { return aangenomen_; }
  QList<QByteArray> Gesloten() const { return gesloten_; }

 private:
  QTcpServer server_;
  bool luistert_ = false;
  int aangenomen_ = 0;
  QList<QByteArray> gesloten_;
};

// Options that record standard output and the end instead of printing.
struct TOpname {
  QStringList uitvoer;
  QStringList einden;
  QStringList geweigerd;
  // The callbacks hold a pointer to this object, so it must stay in place and outlive a connection
  // that is still running when the call returns.
  rTerminalTriggerOpties Opties(bool klembord = false) {
    rTerminalTriggerOpties o;
    o.ViaKlembord = klembord;
    o.Uitvoer = [this](const QString& t) { uitvoer.append(t); };
    o.Afgelopen = [this](const QString& t) { einden.append(t); };
    o.Geweigerd = [this](const QString& h, const QString& a) { geweigerd.append(h + QLatin1Char('=') + a); };
    return o;
  }
};

QClipboard& Klembord() {
  return *QGuiApplication::clipboard();
}
}  // namespace

TEST(TriggerTerminalDirect, SendsExactlyOneByte0x93AndClosesWithoutBlocking) {
  TTerminal terminal;
  ASSERT_TRUE(terminal.Luistert());
  Klembord().setText(QStringLiteral("untouched"));
  TOpname opname;
  const rTerminalTriggerStart start =
      WakeBetaalterminal(QStringLiteral("127.0.0.1"), terminal.PoortTekst(), opname.Opties());
  EXPECT_EQ(start.Soort, tTerminalTrigger::Verbinden);
  // The server's accept handler needs the same event loop, so zero here also shows that the call
  // did not spin the loop itself.
  EXPECT_EQ(terminal.Aangenomen(), 0) << "the connect runs on the event loop, after the call";
  ASSERT_TRUE(terminal.WachtOpGesloten(1));
  EXPECT_EQ(terminal.Gesloten(), QList<QByteArray>{kEenTriggerByte});
  EXPECT_TRUE(WaitUntil([&] { return opname.einden.size() == 1; }, kWachtMs));
  // A list with one empty string, not an empty list: the end was reported once, and without an
  // error text.
  EXPECT_EQ(opname.einden, QStringList{QString()});
  EXPECT_TRUE(opname.uitvoer.isEmpty());
  EXPECT_EQ(Klembord().text(), QStringLiteral("untouched")) << "the direct road leaves the clipboard alone";
}

TEST(TriggerTerminalDirect, RefusingTerminalLeavesTheEventLoopRunningAndSaysWhyOnStandardOutput) {
  const quint16 poort = RefusingPort();
  ASSERT_NE(poort, 0);
  TOpname opname;
  int tikken = 0;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] { ++tikken; });
  poll.start(10);
  WakeBetaalterminal(QStringLiteral("127.0.0.1"), QString::number(poort), opname.Opties());
  ASSERT_TRUE(WaitUntil([&] { return opname.einden.size() == 1; }, kWachtMs));
  // A refusal on loopback can come within a few milliseconds. At one tick per 10 ms this pause
  // leaves room for about ten, well above the three that must be exceeded.
  Pause(100);
  EXPECT_GT(tikken, 3) << "polling went on";
  ASSERT_EQ(opname.uitvoer.size(), 1);
  EXPECT_TRUE(opname.uitvoer[0].startsWith(QStringLiteral("Error connecting to host 127.0.0.1 port %1: ").arg(poort)))
      << opname.uitvoer[0].toStdString();
  EXPECT_EQ(opname.einden, opname.uitvoer);
}

TEST(TriggerTerminalDirect, AddressesAndPortsThatMayNotBeWokenSendNothing) {
  TTerminal terminal;
  ASSERT_TRUE(terminal.Luistert());
  // An empty uitvoer means that the text is not compared, only its length. An empty geweigerd
  // means that the Geweigerd callback must stay silent: a malformed host or port is reported on
  // the output alone, while a well-formed address outside the local network reaches both.
  struct rGeval {
    QString host;
    QString poort;
    QString uitvoer;
    QString geweigerd;
  };
  const QString p = terminal.PoortTekst();
  const QString geenAdres = QStringLiteral("\": not an IPv4 address or host name");
  const QString geenPoort = QStringLiteral(": a port is a number from 1 to 65535");
  const rGeval gevallen[] = {
      {QString(), p, QStringLiteral("Refused terminal address \"") + geenAdres, {}},
      {QStringLiteral("a|b"), p, QStringLiteral("Refused terminal address \"a|b") + geenAdres, {}},
      {QString(300, QLatin1Char('a')), p, {}, {}},
      {QStringLiteral("8.8.8.8"), p, QStringLiteral("Refused host 8.8.8.8 (8.8.8.8): not a local network address"),
       QStringLiteral("8.8.8.8=8.8.8.8")},
      {QStringLiteral("0.0.0.0"), p, QStringLiteral("Refused host 0.0.0.0 (0.0.0.0): not a local network address"),
       QStringLiteral("0.0.0.0=0.0.0.0")},
      {QStringLiteral("224.0.0.1"), p,
       QStringLiteral("Refused host 224.0.0.1 (224.0.0.1): not a local network address"),
       QStringLiteral("224.0.0.1=224.0.0.1")},
      {QStringLiteral("127.0.0.1"), QStringLiteral("0"), QStringLiteral("Invalid port 0") + geenPoort, {}},
      {QStringLiteral("127.0.0.1"), QStringLiteral("65536"), QStringLiteral("Invalid port 65536") + geenPoort, {}},
      {QStringLiteral("127.0.0.1"), QStringLiteral("-1"), QStringLiteral("Invalid port -1") + geenPoort, {}},
      {QStringLiteral("127.0.0.1"),
       QStringLiteral("99999999999"),
       QStringLiteral("Invalid port 99999999999") + geenPoort,
       {}},
  };
  // Clipboard mode must refuse the same input with the same texts, before it writes anything to
  // the clipboard.
  for (const bool klembord : {false, true}) {
    for (const rGeval& g : gevallen) {
      Klembord().setText(QStringLiteral("untouched"));
      TOpname opname;
      const rTerminalTriggerStart start = WakeBetaalterminal(g.host, g.poort, opname.Opties(klembord));
      EXPECT_EQ(start.Soort, tTerminalTrigger::Geweigerd) << g.host.left(20).toStdString();
      ASSERT_EQ(opname.uitvoer.size(), 1);
      if (!g.uitvoer.isEmpty())
        EXPECT_EQ(opname.uitvoer[0], g.uitvoer);
      EXPECT_LT(opname.uitvoer[0].size(), 400) << "a long host is shown cut short";
      EXPECT_EQ(opname.geweigerd, g.geweigerd.isEmpty() ? QStringList() : QStringList{g.geweigerd});
      EXPECT_EQ(Klembord().text(), QStringLiteral("untouched"));
    }
  }
  Pause(200);
  EXPECT_EQ(terminal.Aangenomen(), 0);
}

TEST(TriggerTerminalDirect, AHostNameIsResolvedAndItsAddressChecked) {
  TTerminal terminal;
  ASSERT_TRUE(terminal.Luistert());
  // Addresses are numbers with the first octet highest: 0x7F000001 is 127.0.0.1. A failed lookup
  // gives no address but a message, which must come out unchanged on the output.
  const auto resolver = [](const QString& host) {
    if (host == QLatin1String("terminal.shop.lan"))
      return rTerminalAdres{0x7F000001u, {}};
    if (host == QLatin1String("shop.example"))
      return rTerminalAdres{0x5DB8D822u, {}};  // 93.184.216.34
    return rTerminalAdres{std::nullopt, QStringLiteral("Error resolving host ") + host + QStringLiteral(": not known")};
  };
  TOpname publiek;
  rTerminalTriggerOpties o = publiek.Opties();
  o.Resolver = resolver;
  // With a Resolver set, the name is looked up within the call, so the refusal is already in the
  // return value and the recorded texts can be read without waiting.
  EXPECT_EQ(WakeBetaalterminal(QStringLiteral("shop.example"), terminal.PoortTekst(), o).Soort,
            tTerminalTrigger::Geweigerd);
  EXPECT_EQ(publiek.uitvoer,
            QStringList{QStringLiteral("Refused host shop.example (93.184.216.34): not a local network address")});
  EXPECT_EQ(publiek.geweigerd, QStringList{QStringLiteral("shop.example=93.184.216.34")});

  TOpname onbekend;
  o = onbekend.Opties();
  o.Resolver = resolver;
  WakeBetaalterminal(QStringLiteral("nowhere.lan"), terminal.PoortTekst(), o);
  EXPECT_EQ(onbekend.uitvoer, QStringList{QStringLiteral("Error resolving host nowhere.lan: not known")});

  TOpname lokaal;
  o = lokaal.Opties();
  o.Resolver = resolver;
  EXPECT_EQ(WakeBetaalterminal(QStringLiteral("terminal.shop.lan"), terminal.PoortTekst(), o).Soort,
            tTerminalTrigger::Verbinden);
  ASSERT_TRUE(terminal.WachtOpGesloten(1));
  EXPECT_EQ(terminal.Gesloten(), QList<QByteArray>{kEenTriggerByte});
  EXPECT_EQ(terminal.Aangenomen(), 1);
}

TEST(TriggerTerminalDirect, TheSystemsLookupRunsBesideTheEventLoop) {
  TTerminal terminal;
  ASSERT_TRUE(terminal.Luistert());
  TOpname opname;
  // No Resolver is set here, so the program's own lookup is used. The terminal listens on the IPv4
  // loopback only, so localhost has to end up as 127.0.0.1.
  EXPECT_EQ(WakeBetaalterminal(QStringLiteral("localhost"), terminal.PoortTekst(), opname.Opties()).Soort,
            tTerminalTrigger::Verbinden);
  ASSERT_TRUE(terminal.WachtOpGesloten(1)) << opname.uitvoer.join(u'\n').toStdString();
  EXPECT_EQ(terminal.Gesloten(), QList<QByteArray>{kEenTriggerByte});
}

TEST(TriggerTerminalDirect, PortTextThatIsNotANumberWakesPort1234) {
  if (!InOwnNetwork(30000))
    return;
  // Port 1234 of this namespace's loopback belongs to this test alone.
  TTerminal terminal(1234);
  ASSERT_TRUE(terminal.Luistert());
  TOpname opname;
  // Text that is no number falls back to 1234, whereas a number out of range, such as 0 or 65536,
  // is refused. Because the port is fixed, the terminal cannot take a free one here.
  WakeBetaalterminal(QStringLiteral("127.0.0.1"), QStringLiteral("abc"), opname.Opties());
  ASSERT_TRUE(terminal.WachtOpGesloten(1)) << opname.uitvoer.join(u'\n').toStdString();
  EXPECT_EQ(terminal.Gesloten(), QList<QByteArray>{kEenTriggerByte});
}

TEST(TriggerTerminalClipboard, LeavesExactlyTheTriggerTextAndConnectsNowhere) {
  TTerminal terminal;
  ASSERT_TRUE(terminal.Luistert());
  struct rGeval {
    QString host;
    QString poort;
  };
  // The second case names the listening terminal, so a stray connection would be counted. The
  // third shows that a name is not resolved and that abc is passed on as typed, not replaced by
  // 1234.
  for (const rGeval& g : {rGeval{QStringLiteral("10.0.0.7"), QStringLiteral("1234")},
                          rGeval{QStringLiteral("127.0.0.1"), terminal.PoortTekst()},
                          rGeval{QStringLiteral("terminal.shop.lan"), QStringLiteral("abc")}}) {
    Klembord().clear();
    TOpname opname;
    EXPECT_EQ(WakeBetaalterminal(g.host, g.poort, opname.Opties(true)).Soort, tTerminalTrigger::Klembord);
    const QString tekst = QStringLiteral("BR_PaymentTerminalTrigger|") + g.host + QLatin1Char('|') + g.poort;
    EXPECT_EQ(Klembord().text(), tekst);
    EXPECT_TRUE(opname.uitvoer.isEmpty());
    // Kassapuls reads it back to the same host and port.
    EXPECT_TRUE(trigger::IsTriggerText(Klembord().text()));
    QStringList delen;
    // Three parts come back only because a host containing the separator, such as a|b, is refused
    // before it gets this far.
    trigger::SplitTriggerText(Klembord().text(), QStringLiteral("|"), delen);
    EXPECT_EQ(delen, (QStringList{QStringLiteral("BR_PaymentTerminalTrigger"), g.host, g.poort}));
  }
  Pause(200);
  EXPECT_EQ(terminal.Aangenomen(), 0);
  Klembord().clear();
}

TEST(TriggerTerminalOff, NeitherClipboardNorNetworkIsTouched) {
  TTerminal terminal;
  ASSERT_TRUE(terminal.Luistert());
  for (const bool klembord : {false, true}) {
    Klembord().setText(QStringLiteral("untouched"));
    TOpname opname;
    rTerminalTriggerOpties o = opname.Opties(klembord);
    o.AutoTrigger = false;
    // ADD_FAILURE marks the test failed and goes on; FAIL would not compile here, since it returns
    // without a value from a lambda that must return an address.
    o.Resolver = [](const QString&) -> rTerminalAdres {
      ADD_FAILURE() << "nothing is looked up";
      return {};
    };
    EXPECT_EQ(WakeBetaalterminal(QStringLiteral("127.0.0.1"), terminal.PoortTekst(), o).Soort, tTerminalTrigger::Uit);
    EXPECT_EQ(Klembord().text(), QStringLiteral("untouched"));
    EXPECT_TRUE(opname.uitvoer.isEmpty());
  }
  Pause(200);
  EXPECT_EQ(terminal.Aangenomen(), 0);
  Klembord().clear();
}

// The till in clipboard mode on a real X server, with the real Kassapuls on
// the same display, started as the desktop starts it.
TEST(TriggerTerminalEndToEnd, KassapulsWakesTheTerminalFromTheTillsClipboard) {
  // Off X the test only starts itself again on an X server. There the platform is xcb, so this
  // branch is passed over and the body below runs.
  if (QGuiApplication::platformName() != QLatin1String("xcb")) {
    QString uitvoer;
    EXPECT_EQ(RunTestsOnXServer(QStringLiteral("TriggerTerminalEndToEnd.*"), uitvoer), 0) << uitvoer.toStdString();
    return;
  }
  const QString programma = QStringLiteral(BREVANTO_BUILD_BIN_DIR) + QStringLiteral("/kassapuls");
  ASSERT_TRUE(QFile::exists(programma)) << "build the target kassapuls";
  TTerminal terminal;
  ASSERT_TRUE(terminal.Luistert());
  QProcess kassapuls;
  QProcessEnvironment omgeving = QProcessEnvironment::systemEnvironment();
  // An inherited QT_QPA_PLATFORM could force another Qt platform and WAYLAND_DISPLAY could lead to
  // another display. DISPLAY is kept, so Kassapuls shares the clipboard of this X server.
  for (const char* naam : {"QT_QPA_PLATFORM", "WAYLAND_DISPLAY", "DBUS_SESSION_BUS_ADDRESS"})
    omgeving.remove(QString::fromLatin1(naam));
  kassapuls.setProcessEnvironment(omgeving);
  kassapuls.setProcessChannelMode(QProcess::MergedChannels);
  kassapuls.start(programma, {});
  ASSERT_TRUE(kassapuls.waitForStarted(10000)) << kassapuls.errorString().toStdString();
  // A failed ASSERT returns from the test early; the guard stops the process then too, and it runs
  // before the QProcess is destroyed.
  const auto stop = qScopeGuard([&] { StopProcess(kassapuls); });
  Pause(1500);  // its window and its first clipboard check

  TOpname opname;
  EXPECT_EQ(WakeBetaalterminal(QStringLiteral("127.0.0.1"), terminal.PoortTekst(), opname.Opties(true)).Soort,
            tTerminalTrigger::Klembord);
  // On X11 the owner of the clipboard hands over the text on request, so this wait must keep the
  // till's event loop running both to serve Kassapuls and to accept its connection.
  ASSERT_TRUE(terminal.WachtOpGesloten(1)) << kassapuls.readAll().toStdString();
  EXPECT_EQ(terminal.Gesloten(), QList<QByteArray>{kEenTriggerByte});
  EXPECT_TRUE(WaitUntil([] { return Klembord().text().isEmpty(); }, kWachtMs)) << "Kassapuls empties the clipboard";
  EXPECT_EQ(kassapuls.state(), QProcess::Running);
}

namespace {
// The PIN dialog on a real administration, for settings 271 and 272.
class TriggerTerminalPinDialoog : public ::testing::Test {
 protected:
  // A failed ASSERT in SetUp makes gtest skip the test body, so no dialog is built without an open
  // administration.
  void SetUp() override { ASSERT_TRUE(admin.OpenenOp(deSQLite)); }
  test::TTestAdministratie admin;
};
}  // namespace

TEST_F(TriggerTerminalPinDialoog, ARefusedAddressIsShownOnTheThirdLineAndNothingIsSent) {
  TPinDialoog dialoog;
  Klembord().setText(QStringLiteral("untouched"));
  dialoog.TriggerPaymentTerminal(QStringLiteral("8.8.8.8"), QStringLiteral("1234"));
  EXPECT_EQ(dialoog.Label_Line3->text(),
            GeefBericht(QStringLiteral("31900"), QStringLiteral("8.8.8.8"), QStringLiteral("8.8.8.8")));
  // Checked apart from the equality above, which would also hold if both texts lacked the address.
  EXPECT_TRUE(dialoog.Label_Line3->text().contains(QStringLiteral("8.8.8.8")));
  EXPECT_EQ(Klembord().text(), QStringLiteral("untouched"));
}

TEST_F(TriggerTerminalPinDialoog, TheSettingsChooseTheRoad) {
  TTerminal terminal;
  ASSERT_TRUE(terminal.Luistert());
  TPinDialoog dialoog;
  // Defaults: on, direct.
  Klembord().setText(QStringLiteral("untouched"));
  dialoog.TriggerPaymentTerminal(QStringLiteral("127.0.0.1"), terminal.PoortTekst());
  ASSERT_TRUE(terminal.WachtOpGesloten(1));
  EXPECT_EQ(terminal.Gesloten(), QList<QByteArray>{kEenTriggerByte});
  EXPECT_EQ(Klembord().text(), QStringLiteral("untouched"));
  EXPECT_TRUE(dialoog.Label_Line3->text().isEmpty());

  InstellingNrOpslaanBool(tInstellingNr::POS_PIN_PaymentTerminalTriggerForVUZudirUsers, QString(), true);
  // The same dialog now takes the other road, so the settings are read at each call and not when
  // the dialog is made.
  dialoog.TriggerPaymentTerminal(QStringLiteral("10.0.0.7"), QStringLiteral("1234"));
  EXPECT_EQ(Klembord().text(), QStringLiteral("BR_PaymentTerminalTrigger|10.0.0.7|1234"));

  // Clipboard mode is still on from the step above, so this also shows that switching off the
  // trigger wins over the choice of road.
  InstellingNrOpslaanBool(tInstellingNr::POS_PIN_AutoTrigger, QString(), false);
  Klembord().setText(QStringLiteral("untouched"));
  dialoog.TriggerPaymentTerminal(QStringLiteral("127.0.0.1"), terminal.PoortTekst());
  Pause(200);
  EXPECT_EQ(Klembord().text(), QStringLiteral("untouched"));
  // The one connection is that of the first, direct call; neither later call added another.
  EXPECT_EQ(terminal.Aangenomen(), 1);
  Klembord().clear();
}
