/*
 * Checks the trigger text, which IPv4 addresses may be woken, what a host may look like, and the
 * sending of the single trigger byte. The address and host tests run tables of cases through plain
 * functions. The sending tests replace the resolver with a table, so that a name such as
 * shop.example gets a fixed address, and a listener on this machine shows whether a connection was
 * made. The refusal is tested on the bare address, through SendTriggerByte, and through the form,
 * which takes the trigger from the clipboard and shows the result in its label.
 */
#include <QApplication>
#include <QClipboard>
#include <QLabel>

#include <gtest/gtest.h>

#include "U_TriggerTestSupport.h"
#include "trigger/U_TriggerContract.h"
#include "trigger/U_TriggerForm.h"
#include "trigger/U_TriggerSend.h"
#include "trigger/U_TriggerText.h"

using namespace brevanto::trigger;
using namespace brevanto::test;

namespace {
constexpr int kWaitMs = 5000;
// The byte is 147 (0x93), which does not fit a signed char, hence the cast. The array holds it
// once, so a comparison also fails when the byte arrives twice.
const QByteArray kOneTriggerByte(1, static_cast<char>(147));

quint32 Ipv4(int a, int b, int c, int d) {
  return (quint32(a) << 24) | (quint32(b) << 16) | (quint32(c) << 8) | quint32(d);
}

// Every name resolves to the address the table gives it; no name server and
// no address but 127.0.0.1 is ever reached.
THostResolver TableResolver(QStringList* asked, QMap<QString, quint32> names) {
  // The table is copied into the resolver, but asked is only a pointer, so the list must outlive
  // the returned function. Null means that the caller does not want the names.
  return [asked, names](const QString& host) {
    if (asked)
      asked->append(host);
    // A dotted address resolves to itself and needs no table entry. It has already been recorded
    // above, so asked counts these hosts too.
    if (const std::optional<quint32> dotted = DottedIpv4(host))
      return rResolvedHost{true, *dotted, {}};
    if (names.contains(host))
      return rResolvedHost{true, names.value(host), {}};
    return rResolvedHost{false, 0, QStringLiteral("Error resolving host ") + host + QStringLiteral(": not known")};
  };
}
}  // namespace

TEST(TriggerContract, TextIsMarkerHostAndPort) {
  EXPECT_EQ(TriggerText(QStringLiteral("10.0.0.7"), QStringLiteral("1234")),
            QStringLiteral("BR_PaymentTerminalTrigger|10.0.0.7|1234"));
  EXPECT_EQ(kTriggerByte, 0x93);
  EXPECT_EQ(kDefaultTriggerPort, 1234);
}

TEST(TriggerContract, AddressClassesOfTheShopsOwnNetworkOnly) {
  struct rCase {
    quint32 address;
    bool allowed;
  };
  const rCase cases[] = {
      {Ipv4(127, 0, 0, 1), true},        {Ipv4(127, 255, 255, 254), true},  {Ipv4(10, 0, 0, 7), true},
      {Ipv4(10, 255, 255, 255), true},   {Ipv4(172, 16, 0, 1), true},       {Ipv4(172, 31, 255, 255), true},
      {Ipv4(172, 15, 255, 255), false},  {Ipv4(172, 32, 0, 0), false},      {Ipv4(192, 168, 1, 50), true},
      {Ipv4(192, 169, 0, 1), false},     {Ipv4(169, 254, 3, 4), true},      {Ipv4(169, 253, 0, 1), false},
      {Ipv4(8, 8, 8, 8), false},         {Ipv4(0, 0, 0, 0), false},         {Ipv4(224, 0, 0, 1), false},
      {Ipv4(239, 255, 255, 250), false}, {Ipv4(255, 255, 255, 255), false}, {Ipv4(11, 0, 0, 1), false},
      {Ipv4(126, 255, 255, 255), false}, {Ipv4(128, 0, 0, 0), false},
  };
  for (const rCase& c : cases)
    EXPECT_EQ(IsLocalNetworkAddress(c.address), c.allowed) << Ipv4Text(c.address).toStdString();
}

TEST(TriggerContract, HostFormAndDottedAddresses) {
  struct rCase {
    QString host;
    bool form;
    std::optional<quint32> dotted;
  };
  const rCase cases[] = {
      {QStringLiteral("10.0.0.7"), true, Ipv4(10, 0, 0, 7)},
      {QStringLiteral("192.168.001.050"), true, Ipv4(192, 168, 1, 50)},
      {QStringLiteral("terminal-1.shop.lan"), true, std::nullopt},
      {QStringLiteral("127.1"), true, std::nullopt},
      {QStringLiteral("1.2.3.4.5"), true, std::nullopt},
      {QStringLiteral("256.0.0.1"), true, std::nullopt},
      {QStringLiteral("1.2.3.1234"), true, std::nullopt},
      {QStringLiteral("1..2.3"), true, std::nullopt},
      {QString(), false, std::nullopt},
      {QStringLiteral("a|b"), false, std::nullopt},
      {QStringLiteral("10.0.0.7 "), false, std::nullopt},
      {QStringLiteral("ter minal"), false, std::nullopt},
      {QStringLiteral("term\ninal"), false, std::nullopt},
      {QStringLiteral("caf\u00e9"), false, std::nullopt},
      {QStringLiteral("a_b"), false, std::nullopt},
      {QString(253, QLatin1Char('a')), true, std::nullopt},
      {QString(254, QLatin1Char('a')), false, std::nullopt},
      {QString(300, QLatin1Char('a')), false, std::nullopt},
  };
  for (const rCase& c : cases) {
    EXPECT_EQ(IsTriggerHostForm(c.host), c.form) << c.host.left(40).toStdString();
    EXPECT_EQ(DottedIpv4(c.host), c.dotted) << c.host.left(40).toStdString();
  }
}

TEST(TriggerContract, RefusalTextNamesHostAndAddress) {
  EXPECT_EQ(RefusedAddressText(QStringLiteral("evil.example"), Ipv4(8, 8, 8, 8)),
            QStringLiteral("Refused host evil.example (8.8.8.8): not a local network address"));
}

TEST(TriggerSendAddressCheck, PublicOrSpecialAddressesAreRefusedBeforeAnyConnect) {
  TTestTerminal terminal;
  ASSERT_TRUE(terminal.Listening());
  QStringList asked;
  rTriggerSendOptions options;
  // The name does not show where it leads; it is refused only because the table gives it a public
  // address.
  options.Resolver = TableResolver(&asked, {{QStringLiteral("shop.example"), Ipv4(93, 184, 216, 34)}});
  struct rCase {
    QString host;
    QString address;
  };
  for (const rCase& c : {rCase{QStringLiteral("8.8.8.8"), QStringLiteral("8.8.8.8")},
                         rCase{QStringLiteral("0.0.0.0"), QStringLiteral("0.0.0.0")},
                         rCase{QStringLiteral("224.0.0.1"), QStringLiteral("224.0.0.1")},
                         rCase{QStringLiteral("shop.example"), QStringLiteral("93.184.216.34")}}) {
    EXPECT_EQ(SendTriggerByte(c.host, terminal.PortText(), options),
              QStringLiteral("Refused host ") + c.host + QStringLiteral(" (") + c.address +
                  QStringLiteral("): not a local network address"));
  }
  // Four hosts make four lookups, dotted ones included, so the refusal comes after the resolver
  // has answered.
  EXPECT_EQ(asked.size(), 4) << "the address the resolver gave is what is checked";
  // A connection could be noticed a little after the send returns; without the pause a count of 0
  // would prove little.
  Pause(200);
  EXPECT_EQ(terminal.Accepted(), 0);
}

TEST(TriggerSendAddressCheck, ALocalNameReachesExactlyTheCheckedAddress) {
  TTestTerminal terminal;
  ASSERT_TRUE(terminal.Listening());
  rTriggerSendOptions options;
  options.Resolver = TableResolver(nullptr, {{QStringLiteral("terminal.shop.lan"), Ipv4(127, 0, 0, 1)}});
  // An empty result means that the byte was sent; a failure comes back as text.
  EXPECT_EQ(SendTriggerByte(QStringLiteral("terminal.shop.lan"), terminal.PortText(), options), QString());
  ASSERT_TRUE(terminal.WaitForClosed(1, kWaitMs));
  EXPECT_EQ(terminal.Closed(), QList<QByteArray>{kOneTriggerByte});
}

TEST(TriggerSendAddressCheck, KassapulsShowsTheRefusalAndEmptiesTheClipboard) {
  TTestTerminal terminal;
  ASSERT_TRUE(terminal.Listening());
  rTriggerSendOptions options;
  options.ConnectTimeoutMs = 500;
  options.Resolver = TableResolver(nullptr, {{QStringLiteral("shop.example"), Ipv4(93, 184, 216, 34)}});
  TForm1 form(std::move(options));
  form.show();
  QClipboard& clipboard = *QGuiApplication::clipboard();
  for (const QString& host : {QStringLiteral("8.8.8.8"), QStringLiteral("0.0.0.0"), QStringLiteral("224.0.0.1"),
                              QStringLiteral("shop.example")}) {
    clipboard.setText(TriggerText(host, terminal.PortText()));
    // Called directly, so the check is over when the next line reads the label and no timer tick
    // has to be awaited.
    form.Timer1Timer();
    const QStringList lines = form.cxLabel1->text().split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 2) << form.cxLabel1->text().toStdString();
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("Last trigger: "))) << lines[0].toStdString();
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("Refused host ") + host + QStringLiteral(" (")))
        << lines[1].toStdString();
    EXPECT_TRUE(lines[1].endsWith(QStringLiteral("): not a local network address")));
    EXPECT_TRUE(clipboard.text().isEmpty()) << host.toStdString();
  }
  // Loopback still works, also with something after the port.
  clipboard.setText(TriggerText(QStringLiteral("127.0.0.1"), terminal.PortText()) + QStringLiteral("|x"));
  form.Timer1Timer();
  ASSERT_TRUE(terminal.WaitForClosed(1, kWaitMs));
  EXPECT_EQ(terminal.Closed(), QList<QByteArray>{kOneTriggerByte});
  // One connection in all: the four refused triggers carried this listener's port too, and none of
  // them reached it.
  EXPECT_EQ(terminal.Accepted(), 1);
  clipboard.clear();
}
