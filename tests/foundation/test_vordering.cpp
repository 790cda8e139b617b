/*
 * Exercises the progress window through the free functions that open, fill and stop it, and
 * through the scope object TVordering. Calls nest over a single window: each VorderingTonen adds a
 * level, each VorderingStoppen takes one away, and the window is gone once the count reaches zero.
 * That count, the window and the taskbar state are shared by the whole process, so a test has to
 * end with as many stops as starts, and the fixture stops what is left over. The tests look at the
 * labels, the bar and the taskbar state directly, and imitate the user and the window manager with
 * key and close events.
 */
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QWindow>

#include <stdexcept>

#include "foundation/D_Vordering.h"
#include "platform/notify/U_TaskbarProgress.h"
#include "trans_fixture.h"

using namespace brevanto;

namespace {

class TVerkoophandelingDialoog : public QWidget {
  Q_OBJECT
};

class Vordering : public test::TTranslationTest {
 protected:
  void SetUp() override {
    WriteWords({{"Even geduld a.u.b", "Please wait", nullptr}});  // keys are stored without their marks
    WriteMessages({Message(7014, QStringLiteral("Bezig met @@1 van @@2"), QStringLiteral("Working on @@1 of @@2"))});
    SetLanguage(QStringLiteral("E"));
    Form();
  }
  // A test that stops at a failed ASSERT, or that leaves its window open on purpose, still ends at
  // nesting 0. This comes before the base TearDown, so that no window is left while the
  // translation is cleaned up.
  void TearDown() override {
    while (VorderingNesting() > 0)
      VorderingStoppen();
    TTranslationTest::TearDown();
  }
  // Valid only between a start and its last stop: without a running job VorderingDialog() is null.
  static QString Line1() { return VorderingDialog()->Label1->text(); }
  static QString Line2() { return VorderingDialog()->Label2->text(); }
};

}  // namespace

// The cases follow the choice of the first line. Id 0 joins the two texts, and -1 takes the first
// text, then the alternative, then the translated "please wait", whose final dot is put back after
// the lookup. A known message fills @@1 and @@2, so 7014 with 3 and 9 gives "Working on 3 of 9".
// An unknown number such as 9999 falls back to the alternative.
TEST_F(Vordering, FirstLine) {
  struct rCase {
    int id;
    const char* text1;
    const char* text2;
    const char* alt;
    const char* expected;
  };
  const rCase cases[] = {
      {0, "A", "B", "", "A\nB"},  // the carriage return between the texts breaks the line
      {-1, "A", "", "alt", "A"},        {-1, "", "B", "alt", "alt"},
      {-1, "", "", "", "Please wait."}, {7014, "3", "9", "", "Working on 3 of 9"},
      {9999, "", "", "alt", "alt"},
  };
  for (const rCase& c : cases) {
    VorderingTonen(c.id, QString::fromUtf8(c.text1), QString::fromUtf8(c.text2), false, QString::fromUtf8(c.alt));
    EXPECT_EQ(Line1(), QString::fromUtf8(c.expected)) << c.id << " " << c.text1;
    VorderingStoppen();
    EXPECT_EQ(VorderingDialog(), nullptr);
  }
}

TEST_F(Vordering, PercentAndSecondLine) {
  VorderingTonen(-1);
  EXPECT_TRUE(VorderingDialog()->isVisible());
  EXPECT_EQ(TaskbarProgressStand(), tTaskbarProgress::tpNormal);
  // The second line is the text, " - " and the percentage. A percentage of -1 leaves out the
  // number and the dash, and an empty text leaves just "55%". Repeating the same values must not
  // change the line.
  VorderingZetten(40, QStringLiteral("x"));
  EXPECT_EQ(Line2(), QStringLiteral("x - 40%"));
  EXPECT_EQ(VorderingDialog()->ProgressBar1->value(), 40);
  VorderingZetten(40, QStringLiteral("x"));
  EXPECT_EQ(Line2(), QStringLiteral("x - 40%"));
  VorderingZetten(-1, QStringLiteral("x"));
  EXPECT_EQ(Line2(), QStringLiteral("x"));
  VorderingZetten(55, QString());
  EXPECT_EQ(Line2(), QStringLiteral("55%"));
  QString text = QStringLiteral("unchanged");
  VorderingTekstGeven(text);
  EXPECT_EQ(text, QStringLiteral("55%"));
  VorderingTekst1(QStringLiteral("een"));
  VorderingTekst2(QStringLiteral("twee"));
  EXPECT_EQ(Line1(), QStringLiteral("een"));
  EXPECT_EQ(Line2(), QStringLiteral("twee"));
  VorderingStoppen();
  EXPECT_EQ(TaskbarProgressStand(), tTaskbarProgress::tpInactive);
  // Without a window the routines do nothing.
  text = QStringLiteral("unchanged");
  VorderingTekstGeven(text);
  EXPECT_EQ(text, QStringLiteral("unchanged"));
  VorderingZetten(10, QStringLiteral("y"));
  VorderingOnmeetbaar();
  EXPECT_FALSE(VorderingGesloten());
}

// The activity indicator and the progress bar take each other's place, and the taskbar follows.
// VorderingOnmeetbaarTonen opens the window itself; the matching stop is left to TearDown.
TEST_F(Vordering, IndeterminateMode) {
  VorderingOnmeetbaarTonen(true);
  EXPECT_TRUE(VorderingDialog()->ActivityIndicator->isVisible());
  EXPECT_FALSE(VorderingDialog()->ProgressBar1->isVisible());
  EXPECT_EQ(TaskbarProgressStand(), tTaskbarProgress::tpIndeterminate);
  VorderingMeetbaar();
  EXPECT_FALSE(VorderingDialog()->ActivityIndicator->isVisible());
  EXPECT_TRUE(VorderingDialog()->ProgressBar1->isVisible());
  EXPECT_EQ(TaskbarProgressStand(), tTaskbarProgress::tpNormal);
}

TEST_F(Vordering, NestingAndClosingOnEveryPath) {
  VorderingTonen(-1, QStringLiteral("buiten"));
  TVorderingDialog* window = VorderingDialog();
  VorderingTonen(-1, QStringLiteral("binnen"));
  EXPECT_EQ(VorderingDialog(), window) << "one window for both";
  EXPECT_EQ(Line1(), QStringLiteral("binnen"));
  VorderingStoppen();
  EXPECT_EQ(VorderingDialog(), window) << "the outer job still holds it";
  VorderingStoppen();
  EXPECT_EQ(VorderingDialog(), nullptr);
  // One stop too many: the count stays at 0. A negative count would swallow the next start.
  VorderingStoppen();
  EXPECT_EQ(VorderingNesting(), 0);

  // Both objects are destroyed while the exception unwinds, and each destructor takes its own
  // level away. A job that fails halfway therefore leaves no window behind.
  try {
    TVordering outer(-1, QStringLiteral("taak"));
    TVordering inner(-1, QStringLiteral("stap"));
    throw std::runtime_error("step failed");
  } catch (const std::runtime_error&) {
  }
  EXPECT_EQ(VorderingNesting(), 0);
  EXPECT_EQ(VorderingDialog(), nullptr);
}

TEST_F(Vordering, TheUserMayCloseAClosableWindowOnly) {
  VorderingTonen(-1);
  QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  QApplication::sendEvent(VorderingDialog(), &escape);
  EXPECT_TRUE(VorderingDialog()->isVisible()) << "no close box, no closing";
  EXPECT_FALSE(VorderingGesloten());
  // A nested start can make the existing window closable. The count is now 2, which is why two
  // stops follow at the end even though the user has already closed the window.
  VorderingTonen(-1, QString(), QString(), true);
  EXPECT_TRUE(VorderingDialog()->windowFlags().testFlag(Qt::WindowCloseButtonHint));
  VorderingDialog()->close();
  EXPECT_TRUE(VorderingGesloten());
  EXPECT_FALSE(VorderingDialog()->isVisible());
  EXPECT_NE(VorderingDialog(), nullptr) << "hidden until the job stops";
  EXPECT_EQ(TaskbarProgressStand(), tTaskbarProgress::tpInactive);
  VorderingStoppen();
  VorderingStoppen();
  EXPECT_EQ(VorderingDialog(), nullptr);
}

TEST_F(Vordering, TheWindowManagerCannotCloseAWindowWithoutCloseBox) {
  VorderingTonen(-1, QStringLiteral("Kopie maken"));
  TVorderingDialog* window = VorderingDialog();
  // The native window exists only once the widget has been shown. Closing through this handle
  // takes another road into Qt than QWidget::close(), so it is tested separately.
  ASSERT_NE(window->windowHandle(), nullptr);
  // The window manager's close (Alt+F4, the frame's close) arrives as a close of the window itself.
  window->windowHandle()->close();
  QCoreApplication::processEvents();
  EXPECT_TRUE(window->isVisible());
  EXPECT_FALSE(VorderingGesloten()) << "the job must not be stopped behind the user's back";
  EXPECT_EQ(TaskbarProgressStand(), tTaskbarProgress::tpNormal);

  VorderingTonen(-1, QString(), QString(), true);
  window->windowHandle()->close();
  QCoreApplication::processEvents();
  EXPECT_TRUE(VorderingGesloten()) << "with a close box the user may stop the job";
  EXPECT_FALSE(window->isVisible());
  VorderingStoppen();
  VorderingStoppen();
  EXPECT_EQ(VorderingDialog(), nullptr);
}

TEST_F(Vordering, LinesArePlainTextAndTheCarriageReturnBreaksTheLine) {
  VorderingTonen(-1, QStringLiteral("Opening database files"));
  QLabel* line1 = VorderingDialog()->Label1;
  QLabel* line2 = VorderingDialog()->Label2;
  // Measured unwrapped, so that only the text's own line breaks count.
  line1->setWordWrap(false);
  line2->setWordWrap(false);
  const int oneLine = line1->sizeHint().height();
  VorderingTekst1(QStringLiteral("Opening database files\rPlease wait..."));
  // The margin of one and a half lines tolerates differences in font metrics. With a line of 16
  // pixels the limit is 24: two lines of about 32 pass, and a single line of 16 fails.
  EXPECT_GE(line1->sizeHint().height(), oneLine * 3 / 2) << "two lines, not run together";

  // A file name or server text that looks like markup is shown as it is.
  const QString markup = QStringLiteral("<b>a</b>&amp;<i>b</i>.txt");
  VorderingTekst1(markup);
  VorderingTekst2(markup);
  for (QLabel* line : {line1, line2}) {
    EXPECT_EQ(line->text(), markup);
    // By default a QLabel guesses whether its text is rich text. Interpreted tags would disappear
    // and make the label narrower than the raw characters, so the width shows what text() alone
    // cannot.
    EXPECT_GE(line->sizeHint().width(), line->fontMetrics().horizontalAdvance(markup)) << "markup was interpreted";
  }
  const QString server = QStringLiteral("<u>server</u> - 50%");
  VorderingZetten(50, QStringLiteral("<u>server</u>"));
  EXPECT_EQ(line2->text(), server);
  EXPECT_GE(line2->sizeHint().width(), line2->fontMetrics().horizontalAdvance(server));
}

TEST_F(Vordering, AMaximisedSalesWindowBelowComesBackOverTheSameArea) {
  TVerkoophandelingDialoog sales;
  sales.showMaximized();
  sales.activateWindow();
  QApplication::setActiveWindow(&sales);
  QCoreApplication::processEvents();
  // Taken after the events have run, so that it is the area of the maximised window. After the
  // stop the window must cover the same area as an ordinary window, no longer in the maximised
  // state.
  const QRect area = sales.geometry();
  VorderingTonen(-1);
  EXPECT_EQ(VorderingDialog()->parentWidget(), &sales);
  VorderingStoppen();
  EXPECT_FALSE(sales.isMaximized());
  EXPECT_EQ(sales.geometry(), area);
}

#include "test_vordering.moc"
