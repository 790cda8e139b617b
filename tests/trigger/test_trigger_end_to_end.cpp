// Kassapuls as it runs at a till: the real program on an X server (Xvfb),
// started by the Exec line of the shipped autostart file, with the clipboard
// set and read by another process (xclip) and the terminal a listener on
// 127.0.0.1. These tests run in a network namespace of their own with only
// loopback, so the real resolver can be asked for a name that does not exist
// without any name server hearing of it.

#include <QBuffer>
#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QProcess>
#include <QScopeGuard>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <unistd.h>

#include <memory>
#include <vector>

#include "U_TriggerTestSupport.h"
#include "support/U_TestEnvironment.h"
#include "support/U_TestXServer.h"
#include "trigger/U_TriggerForm.h"
#include "trigger/U_TriggerSend.h"
#include "trigger/U_TriggerText.h"

using namespace brevanto::trigger;
using namespace brevanto::test;

namespace {
constexpr int kIsolatedRunMs = 180000;
constexpr int kWaitMs = 15000;
// Long enough for several clipboard checks of the program.
constexpr int kChecksMs = 1200;
const QByteArray kOneTriggerByte(1, static_cast<char>(147));
const QString kNoSuchHost = QStringLiteral("kassapuls-terminal.invalid");

// The clipboard of that X server, through xclip: the way another program (the
// remote desktop connection) puts things there and reads them.
class TXClipboard {
 public:
  explicit TXClipboard(const QString& display) {
    environment_ = QProcessEnvironment::systemEnvironment();
    environment_.insert(QStringLiteral("DISPLAY"), display);
  }
  ~TXClipboard() {
    for (auto& owner : owners_)
      StopProcess(*owner);
  }

  // Offers bytes under a target from an xclip that owns the clipboard until
  // another program takes it over; returns that process.
  QProcess& Offer(const QByteArray& bytes, const QString& target = {}) {
    owners_.push_back(std::make_unique<QProcess>());
    QProcess& owner = *owners_.back();
    owner.setProcessEnvironment(environment_);
    // xclip reports every request it serves; the tests judge by what arrives.
    owner.setStandardOutputFile(QProcess::nullDevice());
    owner.setStandardErrorFile(QProcess::nullDevice());
    QStringList arguments{QStringLiteral("-selection"), QStringLiteral("clipboard"), QStringLiteral("-quiet")};
    if (!target.isEmpty())
      arguments << QStringLiteral("-t") << target;
    owner.start(FindTool(QStringLiteral("xclip")), arguments);
    owner.waitForStarted(5000);
    owner.write(bytes);
    owner.closeWriteChannel();
    return owner;
  }

  // What the clipboard holds under a target (text by default); ok is false
  // when it holds nothing under it.
  QByteArray Read(const QString& target = {}, bool* ok = nullptr) {
    QProcess reader;
    reader.setProcessEnvironment(environment_);
    QStringList arguments{QStringLiteral("-selection"), QStringLiteral("clipboard"), QStringLiteral("-o")};
    if (!target.isEmpty())
      arguments << QStringLiteral("-t") << target;
    reader.start(FindTool(QStringLiteral("xclip")), arguments);
    const bool finished = reader.waitForFinished(5000);
    if (!finished)
      StopProcess(reader);
    if (ok)
      *ok = finished && reader.exitStatus() == QProcess::NormalExit && reader.exitCode() == 0;
    return reader.readAllStandardOutput();
  }

  // Offers text and waits until the clipboard shows it.
  bool OfferText(const QByteArray& text) {
    Offer(text);
    return WaitUntil([&] { return Read() == text; }, kWaitMs);
  }

 private:
  QProcessEnvironment environment_;
  std::vector<std::unique_ptr<QProcess>> owners_;
};

// The program started the way the desktop starts it at login: the Exec line of
// the shipped autostart file, with the build's programs on PATH.
bool StartLikeAtLogin(QProcess& program, const QString& display, QString& error) {
  QSettings entry(SourcePath(QStringLiteral("src/trigger/kassapuls.desktop")), QSettings::IniFormat);
  const QStringList command = QProcess::splitCommand(entry.value(QStringLiteral("Desktop Entry/Exec")).toString());
  if (command.isEmpty()) {
    error = QStringLiteral("the autostart file has no Exec line");
    return false;
  }
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(QStringLiteral("PATH"), QStringLiteral(BREVANTO_BUILD_BIN_DIR) + QLatin1Char(':') +
                                                 environment.value(QStringLiteral("PATH")));
  environment.insert(QStringLiteral("DISPLAY"), display);
  // The desktop's session, not the test's offscreen platform.
  for (const char* name : {"QT_QPA_PLATFORM", "WAYLAND_DISPLAY", "DBUS_SESSION_BUS_ADDRESS"})
    environment.remove(QString::fromLatin1(name));
  program.setProcessEnvironment(environment);
  program.setProcessChannelMode(QProcess::MergedChannels);
  program.start(FindTool(command.first()), command.mid(1));
  if (!program.waitForStarted(10000)) {
    error = program.errorString();
    return false;
  }
  return true;
}
}  // namespace

TEST(KassapulsEndToEnd, WakesTheTerminalFromTheClipboardOfAnotherProgramUnderX) {
  if (!InOwnNetwork(kIsolatedRunMs))
    return;
  for (const char* tool : {"Xvfb", "xclip", "env"})
    ASSERT_FALSE(FindTool(QString::fromLatin1(tool)).isEmpty()) << tool << " is missing; run tools/deps";

  TTestXServer x;
  QString error;
  ASSERT_TRUE(x.Start(error)) << error.toStdString();
  TXClipboard clipboard(x.Display());
  TTestTerminal terminal;
  ASSERT_TRUE(terminal.Listening()) << terminal.Error().toStdString();
  QProcess kassapuls;
  ASSERT_TRUE(StartLikeAtLogin(kassapuls, x.Display(), error)) << error.toStdString();
  const auto stopKassapuls = qScopeGuard([&] { StopProcess(kassapuls); });
  const auto output = [&] { return kassapuls.readAll().toStdString(); };

  // A trigger: exactly one byte 147 arrives, and the clipboard is emptied,
  // which takes it away from the program that put it there.
  const QByteArray trigger = "BR_PaymentTerminalTrigger|127.0.0.1|" + terminal.PortText().toLatin1();
  QProcess& triggerOwner = clipboard.Offer(trigger);
  ASSERT_TRUE(terminal.WaitForClosed(1, kWaitMs)) << output();
  EXPECT_EQ(terminal.Closed(), QList<QByteArray>{kOneTriggerByte});
  EXPECT_TRUE(WaitUntil([&] { return clipboard.Read().isEmpty(); }, kWaitMs));
  EXPECT_TRUE(WaitUntil([&] { return triggerOwner.state() == QProcess::NotRunning; }, kWaitMs))
      << "the clipboard was taken over";

  // Other contents are left alone: text, near misses, an image.
  const QString port = terminal.PortText();
  for (const QByteArray& text : {QByteArray("Receipt 2024-0042\ttotal 12.50"),
                                 QByteArray(" BR_PaymentTerminalTrigger|127.0.0.1|") + port.toLatin1(),
                                 QByteArray("br_paymentterminaltrigger|127.0.0.1|") + port.toLatin1()}) {
    ASSERT_TRUE(clipboard.OfferText(text)) << text.toStdString();
    Pause(kChecksMs);
    EXPECT_EQ(clipboard.Read(), text);
  }
  QBuffer png;
  QImage image(16, 16, QImage::Format_RGB32);
  image.fill(Qt::blue);
  png.open(QIODevice::WriteOnly);
  image.save(&png, "PNG");
  clipboard.Offer(png.data(), QStringLiteral("image/png"));
  ASSERT_TRUE(WaitUntil([&] { return clipboard.Read(QStringLiteral("image/png")) == png.data(); }, kWaitMs));
  Pause(kChecksMs);
  EXPECT_EQ(clipboard.Read(QStringLiteral("image/png")), png.data());

  // A huge text is read again and again, and left alone too.
  const QByteArray huge(4 * 1024 * 1024, 'x');
  ASSERT_TRUE(clipboard.OfferText(huge));
  Pause(kChecksMs);
  // A read of 4 MB from another process can come back empty on a loaded
  // machine; reading again tells "left alone" from "emptied".
  EXPECT_TRUE(WaitUntil([&] { return clipboard.Read().size() == huge.size(); }, kWaitMs));
  EXPECT_EQ(terminal.Accepted(), 1) << "nothing was sent for other contents";

  // Triggers that cannot be sent are emptied all the same: no port, a port
  // that is not a port. (A host that does not resolve is left to the test of
  // the real resolver below: while the program waits for the resolver, this
  // process cannot tell from the clipboard when it is done, and the next text
  // offered here would race with its emptying.)
  for (const QByteArray& failing :
       {QByteArray("BR_PaymentTerminalTrigger|127.0.0.1"), QByteArray("BR_PaymentTerminalTrigger|127.0.0.1|70000")}) {
    clipboard.Offer(failing);
    EXPECT_TRUE(WaitUntil([&] { return clipboard.Read().isEmpty(); }, kWaitMs)) << failing.toStdString();
  }
  EXPECT_EQ(terminal.Accepted(), 1);

  // And the program still runs and wakes the terminal once more.
  clipboard.Offer(trigger);
  ASSERT_TRUE(terminal.WaitForClosed(2, kWaitMs)) << output();
  Pause(kChecksMs);
  EXPECT_EQ(terminal.Closed(), (QList<QByteArray>{kOneTriggerByte, kOneTriggerByte}));
  EXPECT_EQ(kassapuls.state(), QProcess::Running) << output();
}

TEST(KassapulsOwnNetwork, HostThatDoesNotResolveIsReportedByTheRealResolver) {
  if (!InOwnNetwork(kIsolatedRunMs))
    return;
  const rResolvedHost resolved = SystemHostResolver(kNoSuchHost);
  EXPECT_FALSE(resolved.Found);
  EXPECT_TRUE(resolved.Error.startsWith(QStringLiteral("Error resolving host ") + kNoSuchHost + QStringLiteral(": ")))
      << resolved.Error.toStdString();

  // On the window: reported under the "Last trigger" line, clipboard emptied.
  TForm1 form;
  QGuiApplication::clipboard()->setText("BR_PaymentTerminalTrigger|" + kNoSuchHost + "|1234");
  form.Timer1Timer();
  const QStringList lines = form.cxLabel1->text().split(QLatin1Char('\n'));
  ASSERT_EQ(lines.size(), 2);
  EXPECT_TRUE(lines[0].startsWith(QStringLiteral("Last trigger: ")));
  EXPECT_TRUE(lines[0].endsWith(" | " + kNoSuchHost + " | 1234"));
  EXPECT_EQ(lines[1], resolved.Error);
  EXPECT_TRUE(QGuiApplication::clipboard()->text().isEmpty());
}

TEST(KassapulsOwnNetwork, PortTextThatIsNotANumberWakesPort1234) {
  if (!InOwnNetwork(kIsolatedRunMs))
    return;
  // Port 1234 of this namespace's loopback belongs to this test alone.
  TTestTerminal terminal(kDefaultTriggerPort);
  ASSERT_TRUE(terminal.Listening()) << terminal.Error().toStdString();
  EXPECT_EQ(SendTriggerByte(QStringLiteral("127.0.0.1"), QStringLiteral("abc")), QString());
  ASSERT_TRUE(terminal.WaitForClosed(1, kWaitMs));

  TForm1 form;
  QGuiApplication::clipboard()->setText(QStringLiteral("BR_PaymentTerminalTrigger|localhost|abc"));
  form.Timer1Timer();
  EXPECT_TRUE(form.cxLabel1->text().endsWith(QStringLiteral(" | localhost | abc\n")))
      << form.cxLabel1->text().toStdString();
  ASSERT_TRUE(terminal.WaitForClosed(2, kWaitMs));
  EXPECT_EQ(terminal.Closed(), (QList<QByteArray>{kOneTriggerByte, kOneTriggerByte}));
}
