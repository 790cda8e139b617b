/*
 * Runs the trigger form on the offscreen clipboard and checks its window, its status text, what it
 * sends and what it leaves on the clipboard. The fixture builds the form with a resolver of its
 * own, which answers from fixed entries and can run a hook in the middle of a check. Most checks
 * go through CheckWith, which sets the clipboard, calls the timer handler directly and returns the
 * label; other tests leave the trigger to the form's running timer. Listeners on loopback record
 * the connections and bytes that arrive. The last test moves a marquee bar by hand, without the
 * form.
 */
#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QImage>
#include <QLabel>
#include <QMimeData>
#include <QScreen>
#include <QStyle>
#include <QTime>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstring>

#include "U_TriggerTestSupport.h"
#include "platform/skin/U_Skin.h"
#include "trigger/U_MarqueeBar.h"
#include "trigger/U_TaskbarProgress.h"
#include "trigger/U_TriggerForm.h"
#include "trigger/U_TriggerText.h"

using namespace brevanto::trigger;
using namespace brevanto::test;

namespace {
constexpr int kWaitMs = 5000;
const QByteArray kOneTriggerByte(1, static_cast<char>(147));

// The clipboard belongs to the application and is shared by all tests here, so what one test
// leaves there is visible to the next.
QClipboard& Clipboard() {
  return *QGuiApplication::clipboard();
}

QString Trigger(const QString& host, const QString& port) {
  return QStringLiteral("BR_PaymentTerminalTrigger|") + host + QLatin1Char('|') + port;
}

// The form as the program runs it, on the real (offscreen) clipboard, with a
// resolver that records every name and knows only "terminal.shop.lan".
class TKassapulsForm : public ::testing::Test {
 protected:
  // The skin is applied before a test makes its form, so the form starts with it. The clipboard is
  // emptied first because a leftover trigger would be picked up by the new form's timer and
  // counted in the wrong test.
  void SetUp() override {
    brevanto::skin::ApplySkin(*qApp);
    Clipboard().clear();
  }
  void TearDown() override { Clipboard().clear(); }

  // Returns a form that is already shown, with its timer running. The resolver keeps a pointer to
  // the fixture, so the form must not outlive it; the tests hold the form in a local variable,
  // which is gone before the fixture is. The short default timeout keeps failing connections from
  // slowing the tests.
  std::unique_ptr<TForm1> MakeForm(int connectTimeoutMs = 500) {
    rTriggerSendOptions options;
    options.ConnectTimeoutMs = connectTimeoutMs;
    options.Resolver = [this](const QString& host) {
      asked_.append(host);
      // Runs inside the form's check, after the trigger was read and before the send, which lets a
      // test look at or change things at that moment.
      if (onResolve_)
        onResolve_();
      // 0x7F000001 is 127.0.0.1. The dotted form has an entry as well because the form passes such
      // hosts through the resolver too.
      if (host == QLatin1String("terminal.shop.lan") || host == QLatin1String("127.0.0.1"))
        return rResolvedHost{true, 0x7F000001, {}};
      // ShownPart shortens the host in the error, which the test with the huge host relies on for
      // its limit on the status length.
      return rResolvedHost{false, 0,
                           QStringLiteral("Error resolving host ") + ShownPart(host) + QStringLiteral(": not known")};
    };
    auto form = std::make_unique<TForm1>(std::move(options));
    form->show();
    return form;
  }

  // Puts text on the clipboard, runs one check, and returns the status text.
  QString CheckWith(TForm1& form, const QString& text) {
    Clipboard().setText(text);
    // The status contains the time of the check, which the test cannot know exactly, so the time
    // is taken on both sides of the call.
    before_ = QTime::currentTime();
    form.Timer1Timer();
    after_ = QTime::currentTime();
    return form.cxLabel1->text();
  }

  // Whether the status is the "Last trigger" line of the last check for host
  // and port, followed by the send's own text.
  bool IsLastTriggerStatus(const QString& status, const QString& host, const QString& port, const QString& sent) {
    // Either time may be the one shown. If the line says 12:00:00 and the check ended at 12:00:01,
    // before_ still matches. A time strictly between the two would not match.
    for (const QTime& time : {before_, after_}) {
      // For a successful send the last part is empty, so the status then ends with the line break.
      if (status == LastTriggerLine(time, host, port) + QLatin1Char('\n') + sent)
        return true;
    }
    return false;
  }

  QStringList asked_;
  std::function<void()> onResolve_;
  QTime before_, after_;
};
}  // namespace

TEST_F(TKassapulsForm, WindowIsTheSmallMinimizedTriggerWindow) {
  const auto form = MakeForm();
  EXPECT_EQ(form->objectName(), QStringLiteral("Form1"));
  EXPECT_EQ(form->windowTitle(), QStringLiteral("Brevanto Payment Terminal Trigger"));
  EXPECT_EQ(form->size(), QSize(397, 129));
  EXPECT_EQ(form->minimumSize(), form->maximumSize()) << "a single border: the size is fixed";
  const Qt::WindowFlags flags = form->windowFlags();
  EXPECT_TRUE(flags.testFlag(Qt::WindowSystemMenuHint));
  EXPECT_TRUE(flags.testFlag(Qt::WindowMinimizeButtonHint));
  EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
  EXPECT_TRUE(form->isMinimized());
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  // Compares the centres and allows a distance of 2 in all, since the odd width of 397 and height
  // of 129 cannot always be centred to the pixel.
  EXPECT_LE((form->geometry().center() - screen.center()).manhattanLength(), 2) << "centred on the screen";

  EXPECT_EQ(form->cxLabel1->text(), QStringLiteral("Waiting for first trigger..."));
  EXPECT_TRUE(form->cxLabel1->wordWrap());
  EXPECT_EQ(form->cxLabel1->textFormat(), Qt::PlainText);
  EXPECT_LT(form->cxProgressBar1->geometry().bottom(), form->cxLabel1->geometry().top()) << "bar above the text";
  EXPECT_EQ(form->cxProgressBar1->Speed(), 2);
  EXPECT_EQ(form->Timer1->interval(), 200);
  EXPECT_TRUE(form->Timer1->isActive()) << "running from the start";
  EXPECT_EQ(form->TaskbarProgress->State(), tbpsIndeterminate);
  EXPECT_EQ(form->TaskbarProgress->ApplicationUri(), QStringLiteral("application://kassapuls.desktop"));
}

TEST_F(TKassapulsForm, SkinAppliesToTheWindow) {
  const auto form = MakeForm();
  EXPECT_TRUE(brevanto::skin::SkinApplied(*qApp));
  EXPECT_EQ(qApp->styleSheet(), brevanto::skin::SkinStyleSheet());
  EXPECT_EQ(form->palette().color(QPalette::Highlight), QColor::fromRgba(brevanto::skin::colors::kAccent));
  // The label is checked apart from the form because it is a widget with a palette of its own.
  EXPECT_EQ(form->cxLabel1->palette().color(QPalette::WindowText), QColor::fromRgba(brevanto::skin::colors::kText));
}

TEST_F(TKassapulsForm, MarqueeRestsWhileMinimizedAndMovesWhenShown) {
  const auto form = MakeForm();
  EXPECT_FALSE(form->cxProgressBar1->Animating());
  form->showNormal();
  EXPECT_TRUE(form->cxProgressBar1->Animating());
  // The starting position is read first and then compared, so the test does not depend on how far
  // the bar moves or how fast.
  const int start = form->cxProgressBar1->Position();
  EXPECT_TRUE(WaitUntil([&] { return form->cxProgressBar1->Position() != start; }, kWaitMs));
  form->showMinimized();
  EXPECT_FALSE(form->cxProgressBar1->Animating());
}

TEST_F(TKassapulsForm, TriggerSendsOneByteShowsTheLineAndEmptiesTheClipboard) {
  TTestTerminal terminal;
  ASSERT_TRUE(terminal.Listening());
  const auto form = MakeForm();
  const QString status = CheckWith(*form, Trigger(QStringLiteral("127.0.0.1"), terminal.PortText()));
  EXPECT_TRUE(IsLastTriggerStatus(status, QStringLiteral("127.0.0.1"), terminal.PortText(), QString()))
      << status.toStdString();
  EXPECT_TRUE(Clipboard().text().isEmpty());
  // An empty text still counts as a text entry, whereas clear() would leave none. This tells the
  // two ways of emptying apart.
  EXPECT_TRUE(Clipboard().mimeData()->hasText()) << "emptied by setting empty text";
  ASSERT_TRUE(terminal.WaitForClosed(1, kWaitMs));
  EXPECT_EQ(terminal.Closed(), QList<QByteArray>{kOneTriggerByte});
  EXPECT_TRUE(form->Timer1->isActive());
  EXPECT_EQ(form->TaskbarProgress->State(), tbpsIndeterminate);
}

TEST_F(TKassapulsForm, ATriggerLeftWhileTheLastOneWasSentIsKeptAndSentNext) {
  TTestTerminal first, second;
  ASSERT_TRUE(first.Listening());
  ASSERT_TRUE(second.Listening());
  const auto form = MakeForm();
  const QString next = Trigger(QStringLiteral("127.0.0.1"), second.PortText());
  // Another program leaves the next trigger while the first is looked up.
  onResolve_ = [&] {
    onResolve_ = nullptr;
    Clipboard().setText(next);
  };
  // The lookup happens within this call, so the second trigger arrives after the first was read
  // and before the clipboard would be emptied. The form may only empty the clipboard if the first
  // trigger is still there.
  CheckWith(*form, Trigger(QStringLiteral("terminal.shop.lan"), first.PortText()));
  ASSERT_TRUE(first.WaitForClosed(1, kWaitMs));
  EXPECT_EQ(Clipboard().text(), next) << "the newer trigger is not emptied with the old one";

  // No check is called for the second trigger; while the test waits, the form's own timer has to
  // find it.
  ASSERT_TRUE(second.WaitForClosed(1, kWaitMs)) << "the running timer sends it";
  EXPECT_EQ(second.Closed(), QList<QByteArray>{kOneTriggerByte});
  EXPECT_TRUE(WaitUntil([] { return Clipboard().text().isEmpty(); }, kWaitMs));
  EXPECT_EQ(first.Accepted(), 1);
}

TEST_F(TKassapulsForm, TimerPicksUpATriggerAndTriesItOnce) {
  TTestTerminal terminal;
  ASSERT_TRUE(terminal.Listening());
  const auto form = MakeForm();
  Clipboard().setText(Trigger(QStringLiteral("127.0.0.1"), terminal.PortText()));
  ASSERT_TRUE(terminal.WaitForClosed(1, kWaitMs)) << "the 200 ms timer checks the clipboard";
  EXPECT_TRUE(WaitUntil([] { return Clipboard().text().isEmpty(); }, kWaitMs));
  Pause(1000);  // five more checks
  EXPECT_EQ(terminal.Accepted(), 1);
  EXPECT_EQ(terminal.Closed(), QList<QByteArray>{kOneTriggerByte});
  EXPECT_TRUE(form->cxLabel1->text().startsWith(QStringLiteral("Last trigger: ")));
}

TEST_F(TKassapulsForm, WhileATriggerIsHandledTheTimerWaitsAndTheTaskbarShowsProgress) {
  TTestTerminal terminal;
  ASSERT_TRUE(terminal.Listening());
  const auto form = MakeForm();
  // These start with values other than the expected ones, so the test also fails if the hook never
  // runs.
  bool timerActive = true;
  TTaskbarProgressState state = tbpsIndeterminate;
  QString label = QStringLiteral("unchanged");
  onResolve_ = [&] {
    timerActive = form->Timer1->isActive();
    state = form->TaskbarProgress->State();
    label = form->cxLabel1->text();
  };
  const QString status = CheckWith(*form, Trigger(QStringLiteral("terminal.shop.lan"), terminal.PortText()));
  // One entry means that the name was looked up once for the whole check.
  EXPECT_EQ(asked_, QStringList{QStringLiteral("terminal.shop.lan")});
  EXPECT_FALSE(timerActive);
  EXPECT_EQ(state, tbpsNormal);
  EXPECT_TRUE(label.isEmpty()) << "the status is cleared first";
  EXPECT_TRUE(IsLastTriggerStatus(status, QStringLiteral("terminal.shop.lan"), terminal.PortText(), QString()));
  EXPECT_TRUE(form->Timer1->isActive());
  EXPECT_EQ(form->TaskbarProgress->State(), tbpsIndeterminate);
  ASSERT_TRUE(terminal.WaitForClosed(1, kWaitMs));
}

TEST_F(TKassapulsForm, FurtherPartsAreIgnored) {
  TTestTerminal terminal;
  ASSERT_TRUE(terminal.Listening());
  const auto form = MakeForm();
  const QString status =
      CheckWith(*form, Trigger(QStringLiteral("127.0.0.1"), terminal.PortText()) + QStringLiteral("|extra|more"));
  EXPECT_TRUE(IsLastTriggerStatus(status, QStringLiteral("127.0.0.1"), terminal.PortText(), QString()));
  ASSERT_TRUE(terminal.WaitForClosed(1, kWaitMs));
  EXPECT_EQ(terminal.Closed(), QList<QByteArray>{kOneTriggerByte});
}

TEST_F(TKassapulsForm, TriggerWithoutPortSendsNothingButEmptiesTheClipboard) {
  TTestTerminal terminal;
  ASSERT_TRUE(terminal.Listening());
  const auto form = MakeForm();
  for (const QString& text :
       {QStringLiteral("BR_PaymentTerminalTrigger|127.0.0.1"), QStringLiteral("BR_PaymentTerminalTrigger|127.0.0.1|"),
        QStringLiteral("BR_PaymentTerminalTrigger")}) {
    // Without a port the status stays empty, with not even a "Last trigger" line. The marker
    // alone, with no separator after it, is still taken as a trigger and emptied.
    EXPECT_EQ(CheckWith(*form, text), QString()) << text.toStdString();
    EXPECT_TRUE(Clipboard().text().isEmpty()) << text.toStdString();
    EXPECT_EQ(form->TaskbarProgress->State(), tbpsIndeterminate);
  }
  // Nothing was looked up, so these triggers are dropped before the resolver is reached.
  EXPECT_TRUE(asked_.isEmpty());
  Pause(200);
  EXPECT_EQ(terminal.Accepted(), 0);
}

TEST_F(TKassapulsForm, FailuresShowBelowTheLastTriggerLine) {
  TTestTerminal terminal;
  ASSERT_TRUE(terminal.Listening());
  const QString refusing = QString::number(RefusingPort());
  const struct {
    QString host;
    QString port;
    QString error;
  } cases[] = {
      {"127.0.0.1", refusing,
       "Error connecting to host 127.0.0.1 port " + refusing + ": " +
           QString::fromLocal8Bit(std::strerror(ECONNREFUSED))},
      {"no-such-terminal", terminal.PortText(), "Error resolving host no-such-terminal: not known"},
      {"127.0.0.1", "0", "Invalid port 0: a port is a number from 1 to 65535"},
      {"127.0.0.1", "-1", "Invalid port -1: a port is a number from 1 to 65535"},
      {"127.0.0.1", "70000", "Invalid port 70000: a port is a number from 1 to 65535"},
  };
  const auto form = MakeForm();
  for (const auto& c : cases) {
    const QString status = CheckWith(*form, Trigger(c.host, c.port));
    // The host and port appear as they stood in the trigger, even when the port is out of range,
    // such as 70000.
    EXPECT_TRUE(IsLastTriggerStatus(status, c.host, c.port, c.error)) << status.toStdString();
    EXPECT_TRUE(Clipboard().text().isEmpty()) << "tried once: " << status.toStdString();
    EXPECT_TRUE(form->Timer1->isActive());
  }
  Pause(200);
  EXPECT_EQ(terminal.Accepted(), 0);
}

TEST_F(TKassapulsForm, EmptyHostIsReportedWithoutALookup) {
  // The program's own resolver, which is not asked for an empty name.
  TForm1 plain;
  Clipboard().setText(QStringLiteral("BR_PaymentTerminalTrigger||1234"));
  plain.Timer1Timer();
  const QStringList lines = plain.cxLabel1->text().split(QLatin1Char('\n'));
  ASSERT_EQ(lines.size(), 2) << plain.cxLabel1->text().toStdString();
  // The empty host leaves two spaces between the separators.
  EXPECT_TRUE(lines[0].endsWith(QStringLiteral(" |  | 1234")));
  EXPECT_TRUE(lines[1].startsWith(QStringLiteral("Error resolving host : "))) << lines[1].toStdString();
}

TEST_F(TKassapulsForm, TerminalThatNeverAnswersIsReportedAfterAFewSecondsAndPollingGoesOn) {
  TSilentTerminal silent;
  ASSERT_TRUE(silent.Ready());
  TTestTerminal terminal;
  ASSERT_TRUE(terminal.Listening());
  // Uses the program's own timeout instead of the fixture's 500 ms, since that waiting time is
  // what is measured here.
  const auto form = MakeForm(kDefaultConnectTimeoutMs);
  QElapsedTimer clock;
  clock.start();
  const QString status = CheckWith(*form, Trigger(QStringLiteral("127.0.0.1"), silent.PortText()));
  const qint64 elapsed = clock.elapsed();
  // The 100 ms below allow for a timer that fires slightly early, the 3000 ms above for a busy
  // machine.
  EXPECT_GE(elapsed, kDefaultConnectTimeoutMs - 100);
  EXPECT_LT(elapsed, kDefaultConnectTimeoutMs + 3000);
  EXPECT_TRUE(IsLastTriggerStatus(status, QStringLiteral("127.0.0.1"), silent.PortText(),
                                  "Error connecting to host 127.0.0.1 port " + silent.PortText() + ": " +
                                      QString::fromLocal8Bit(std::strerror(ETIMEDOUT))))
      << status.toStdString();
  EXPECT_TRUE(Clipboard().text().isEmpty());

  // The next trigger goes through the running timer.
  Clipboard().setText(Trigger(QStringLiteral("127.0.0.1"), terminal.PortText()));
  // Arrives only if the timer was started again after the timeout, as the handler is not called
  // here.
  ASSERT_TRUE(terminal.WaitForClosed(1, kWaitMs));
  EXPECT_EQ(terminal.Closed(), QList<QByteArray>{kOneTriggerByte});
}

TEST_F(TKassapulsForm, OtherClipboardContentsAreLeftAlone) {
  TTestTerminal terminal;
  ASSERT_TRUE(terminal.Listening());
  const auto form = MakeForm();
  const QString port = terminal.PortText();
  // The near misses are a marker one letter short, one with a blank or another letter in front,
  // one in lower case, and the form's own status text.
  for (const QString& text :
       {QStringLiteral("hello"), QStringLiteral("BR_PaymentTerminalTrigge"), " " + Trigger("127.0.0.1", port),
        "br_paymentterminaltrigger|127.0.0.1|" + port, "x" + Trigger("127.0.0.1", port),
        QStringLiteral("Last trigger: 12:00:00 | 127.0.0.1 | 1234")}) {
    // The first text of the label is still there, so the form does not clear its status until it
    // has recognised a trigger.
    EXPECT_EQ(CheckWith(*form, text), QStringLiteral("Waiting for first trigger..."));
    EXPECT_EQ(Clipboard().text(), text);
    EXPECT_EQ(form->TaskbarProgress->State(), tbpsIndeterminate);
  }

  QImage image(8, 8, QImage::Format_RGB32);
  image.fill(Qt::red);
  Clipboard().setImage(image);
  form->Timer1Timer();
  ASSERT_TRUE(Clipboard().mimeData()->hasImage());
  EXPECT_EQ(Clipboard().image().pixelColor(3, 3), QColor(Qt::red));

  auto* html = new QMimeData;
  html->setHtml(QStringLiteral("<b>BR_PaymentTerminalTrigger</b>"));
  // The clipboard takes ownership of the data here, so the test must not delete it. The marker is
  // present only as HTML, which does not make it a trigger.
  Clipboard().setMimeData(html);
  form->Timer1Timer();
  EXPECT_EQ(Clipboard().mimeData()->html(), QStringLiteral("<b>BR_PaymentTerminalTrigger</b>"));

  // At 200 ms per check this covers about three ticks.
  Pause(600);  // the timer's own checks too
  EXPECT_EQ(Clipboard().mimeData()->html(), QStringLiteral("<b>BR_PaymentTerminalTrigger</b>"));
  EXPECT_EQ(terminal.Accepted(), 0);
  EXPECT_TRUE(asked_.isEmpty());
}

TEST_F(TKassapulsForm, MarkupInTheTriggerIsShownAsText) {
  const auto form = MakeForm();
  const QString host = QStringLiteral("<img src=\"file:///etc/passwd\"><b>x</b>");
  const QString status = CheckWith(*form, Trigger(host, QStringLiteral("1234")));
  // The host must appear with its tags intact. Plain text format keeps the label from interpreting
  // them, so the image in it is not loaded.
  EXPECT_TRUE(status.contains(host));
  EXPECT_EQ(form->cxLabel1->textFormat(), Qt::PlainText);
}

TEST_F(TKassapulsForm, HugeClipboardTextsAreHandledAndPollingGoesOn) {
  TTestTerminal terminal;
  ASSERT_TRUE(terminal.Listening());
  const auto form = MakeForm();
  // This is 16,777,216 characters, or 32 MB in memory, as QString uses two bytes for each.
  const QString huge(16 * 1024 * 1024, QLatin1Char('x'));

  // Not a trigger: left as it is.
  CheckWith(*form, huge);
  EXPECT_EQ(Clipboard().text().size(), huge.size());
  EXPECT_EQ(form->cxLabel1->text(), QStringLiteral("Waiting for first trigger..."));

  // A trigger with a huge host and many parts: reported, emptied.
  QElapsedTimer clock;
  clock.start();
  // The host is the huge text, the port is 1, and the 100,000 separators after it add as many
  // empty parts, which must not slow the splitting down much.
  const QString status = CheckWith(*form, QStringLiteral("BR_PaymentTerminalTrigger|") + huge + QStringLiteral("|1|") +
                                              QString(100000, QLatin1Char('|')));
  EXPECT_LT(clock.elapsed(), 10000);
  EXPECT_TRUE(status.startsWith(QStringLiteral("Last trigger: ")));
  // This ending comes from the fixture's resolver, so the huge host did get as far as a lookup.
  EXPECT_TRUE(status.endsWith(QStringLiteral(": not known"))) << status.right(80).toStdString();
  // The host occurs in both the "Last trigger" line and the error, so both have to shorten it.
  EXPECT_LT(status.size(), 1000) << "host and port are shown cut short";
  EXPECT_TRUE(Clipboard().text().isEmpty());

  Clipboard().setText(Trigger(QStringLiteral("127.0.0.1"), terminal.PortText()));
  ASSERT_TRUE(terminal.WaitForClosed(1, kWaitMs));
  EXPECT_EQ(terminal.Closed(), QList<QByteArray>{kOneTriggerByte});
}

TEST(MarqueeBar, MovesBackAndForthBetweenTheEdges) {
  // The bar is not shown; the test calls Step() itself, so the positions do not depend on time.
  TMarqueeBar bar;
  bar.resize(100, 18);
  bar.SetSpeed(2);
  // The block has to stop exactly here even if the speed does not divide the distance. If end were
  // 75, the step from 74 would have to give 75, and the next one 73.
  const int end = 100 - 2 - bar.BlockWidth();
  ASSERT_GT(end, 0);
  EXPECT_EQ(bar.Position(), 0);
  bar.Step();
  EXPECT_EQ(bar.Position(), 2);
  EXPECT_TRUE(bar.MovingForward());
  // Counts the step already taken. The limits of 1000 and 2000 end the loops if the bar never
  // turns, so that the test fails instead of hanging.
  int steps = 1;
  while (bar.MovingForward() && steps < 1000) {
    bar.Step();
    ++steps;
  }
  EXPECT_EQ(bar.Position(), end);
  bar.Step();
  EXPECT_EQ(bar.Position(), end - 2);
  while (!bar.MovingForward() && steps < 2000) {
    bar.Step();
    ++steps;
  }
  EXPECT_EQ(bar.Position(), 0);
}
