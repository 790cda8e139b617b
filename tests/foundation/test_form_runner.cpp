// The form runner with real dialogs on the offscreen platform, run to a
// chosen result through the scripted presenter.
#include <QApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScreen>
#include <QTimer>

#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/U_FormRunner.h"
#include "platform/registry/U_UserStore.h"
#include "platform/ui/U_GuardedApplication.h"
#include "platform/ui/U_RegWdwState.h"
#include "support/core/U_ScriptedPresenter.h"
#include "trans_fixture.h"

using namespace brevanto;

namespace {

// A dialog as the program's forms are: made with its owner, named.
class TTestDialoog : public QDialog {
 public:
  explicit TTestDialoog(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("TestDialoog"));
    setWindowTitle(QStringLiteral("Artikelen"));
    // The dialog is the parent and frees the edit, so this pointer is good only while the form
    // lives.
    edit = new QLineEdit(this);
    ++made;
  }
  ~TTestDialoog() override { ++freed; }
  QLineEdit* edit;
  // Static, because a freed form can no longer be asked: made minus freed is the number still
  // alive. FormRunnerTest::SetUp sets both to zero, so a test sees its own forms only.
  static inline int made = 0;
  static inline int freed = 0;
};

// A dialog that remembers where the user left it.
class TPlacedDialoog : public QDialog {
 public:
  explicit TPlacedDialoog(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("PlacedDialoog"));
    // Parented to the form, which frees it. The placement test rests on this child; TTestDialoog
    // has none and so stores nothing.
    new TPJRegWdwState(this);
  }
};

// The runner works on these variables themselves: it fills one when it makes a form and empties it
// when the form is freed. Being global, they can also be read by callbacks and cleared by
// TearDown.
TTestDialoog* TestDialoog = nullptr;
TPlacedDialoog* PlacedDialoog = nullptr;

class FormRunnerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // FormRunnerWaits() gives access to settings shared by the whole process, so the short waits
    // hold until TearDown puts the defaults back.
    FormRunnerWaits() = {20, 5};
    TTestDialoog::made = TTestDialoog::freed = 0;
  }
  void TearDown() override {
    // A form kept by one test would fill the variable for the next, which would then get the old
    // form instead of a new one. Deleting null does nothing, so tests whose form is already freed
    // pass here too.
    delete TestDialoog;
    TestDialoog = nullptr;
    delete PlacedDialoog;
    PlacedDialoog = nullptr;
    // Removes the check set by RefusedRights. That lambda refers to a local counter of its test
    // and must not be called after the test has ended.
    SetFormRightsCheck({});
    FormRunnerWaits() = {};
  }
  // As a member it is destroyed after TearDown, so the scripted presenter is still in place while
  // left-over forms are deleted.
  test::TScriptedPresenterScope presenter_;
};

}  // namespace

TEST_F(FormRunnerTest, RunsToOkAndToCancel) {
  QString typed;
  // Queues one answer. When the form is shown the callback runs on it, and RunDialog then returns
  // the given result.
  presenter_->AnswerForm(QDialog::Accepted, [&](QDialog& form) {
    EXPECT_TRUE(form.isVisible());
    EXPECT_TRUE(form.isModal());
    EXPECT_EQ(TestDialoog, &form) << "the variable holds the form while it runs";
    static_cast<TTestDialoog&>(form).edit->setText(QStringLiteral("Klant 12"));
    // Copied out here because the form, and its edit with it, is freed before RunDialog returns.
    typed = static_cast<TTestDialoog&>(form).edit->text();
  });
  EXPECT_EQ(RunDialog(TestDialoog), QDialog::Accepted);
  EXPECT_EQ(typed, QStringLiteral("Klant 12"));
  EXPECT_EQ(TestDialoog, nullptr) << "freed after use";
  EXPECT_EQ(TTestDialoog::freed, 1);

  presenter_->AnswerForm(QDialog::Rejected);
  EXPECT_EQ(RunDialog(TestDialoog), QDialog::Rejected);
  EXPECT_EQ(TestDialoog, nullptr);
  // The presenter logs the object name of each form shown over the whole test, so both runs are in
  // the list.
  EXPECT_EQ(presenter_->Forms(), (QStringList{QStringLiteral("TestDialoog"), QStringLiteral("TestDialoog")}));
  EXPECT_TRUE(presenter_->Sounds().isEmpty());
}

TEST_F(FormRunnerTest, TagChoosesTheMode) {
  int seenTag = -1;
  // 7 is neither Accepted (1) nor Rejected (0), so getting it back shows that the form's result is
  // passed on unaltered.
  presenter_->AnswerForm(7, [&](QDialog& form) { seenTag = FormTag(form); });
  EXPECT_EQ(RunDialog(TestDialoog, true, 2), 7);
  EXPECT_EQ(seenTag, 2);
}

TEST_F(FormRunnerTest, SecondRequestWhileCreatingIsRefusedWithABeep) {
  // This wait must outlast the 60 ms of the timer below, or the second request would come after
  // the first form was made and test something else.
  FormRunnerWaits().beforeCreateMs = 150;
  int second = -1;
  bool creatingSeen = false;
  // A click during the first request's wait, as a timer delivers it.
  QTimer::singleShot(60, [&] {
    creatingSeen = DialogCreating;
    second = RunDialog(TestDialoog);
  });
  presenter_->AnswerForm(QDialog::Accepted);
  EXPECT_EQ(RunDialog(TestDialoog), QDialog::Accepted);
  // A refusal returns 0, the same number as QDialog::Rejected. The result alone can't tell the two
  // apart, so the forms made, the forms shown and the beep are checked as well.
  EXPECT_EQ(second, 0);
  EXPECT_EQ(TTestDialoog::made, 1);
  EXPECT_EQ(presenter_->Forms().size(), 1);
  EXPECT_EQ(presenter_->Sounds(), QList<tSystemSound>{tSystemSound::ssExclamation});
  EXPECT_FALSE(DialogCreating);
  EXPECT_TRUE(creatingSeen) << "the guard is up during the wait";
}

TEST_F(FormRunnerTest, RefusedWhileAnotherFormIsBeingCreated) {
  // Raised by hand to stand for another form's creation. The flag is global and must be lowered
  // again, or the requests of later tests would be refused too.
  DialogCreating = true;
  EXPECT_EQ(RunDialog(TestDialoog), 0);
  DialogCreating = false;
  EXPECT_EQ(TTestDialoog::made, 0);
  EXPECT_EQ(presenter_->Sounds().size(), 1);
}

TEST_F(FormRunnerTest, PlacementIsStoredAndRestoredForAFormWithASaver) {
  const QString key = QStringLiteral("\\Software\\brevanto\\br6\\window\\PlacedDialoog");
  // Removes what an earlier run may have stored, so the values read below can only come from this
  // one.
  TUserStore::Root(tStoreRoot::srCurrentUser).DeleteKey(key);
  presenter_->AnswerForm(QDialog::Accepted, [](QDialog& form) {
    form.move(123, 77);
    form.resize(345, 210);
  });
  ASSERT_EQ(RunDialog(PlacedDialoog), QDialog::Accepted);
  TUserStore& store = TUserStore::Root(tStoreRoot::srCurrentUser);
  EXPECT_EQ(store.ReadInteger(key, QStringLiteral("Left")), 123);
  EXPECT_EQ(store.ReadInteger(key, QStringLiteral("Top")), 77);
  EXPECT_EQ(store.ReadInteger(key, QStringLiteral("Width")), 345);
  EXPECT_EQ(store.ReadInteger(key, QStringLiteral("Height")), 210);

  QPoint shownAt;
  QSize shownSize;
  presenter_->AnswerForm(QDialog::Rejected, [&](QDialog& form) {
    shownAt = form.pos();
    shownSize = form.size();
  });
  // The first form was freed after use, so this is a new object that can know 123, 77 and 345 by
  // 210 only from the store. The callback reads them while the form is shown, so they must be
  // restored before that.
  ASSERT_EQ(RunDialog(PlacedDialoog), QDialog::Rejected);
  EXPECT_EQ(shownAt, QPoint(123, 77));
  EXPECT_EQ(shownSize, QSize(345, 210));
}

TEST_F(FormRunnerTest, AFormWithoutAStoredPlacementOpensCentred) {
  // On the screen when no window is active.
  QRect geopend;
  presenter_->AnswerForm(QDialog::Accepted, [&](QDialog& form) { geopend = form.frameGeometry(); });
  ASSERT_EQ(RunDialog(TestDialoog), QDialog::Accepted);
  const QRect scherm = QGuiApplication::primaryScreen()->availableGeometry();
  // manhattanLength adds the horizontal and the vertical distance. A few pixels are allowed
  // because centres are whole numbers and odd sizes don't halve evenly.
  EXPECT_LE((geopend.center() - scherm.center()).manhattanLength(), 4) << "centred on the screen";

  // Over the window it opens from, and never off the screen.
  QWidget eigenaar;
  eigenaar.setGeometry(scherm.left() + 40, scherm.top() + 30, 500, 400);
  eigenaar.show();
  QApplication::setActiveWindow(&eigenaar);
  QRect over;
  presenter_->AnswerForm(QDialog::Accepted, [&](QDialog& form) { over = form.frameGeometry(); });
  ASSERT_EQ(RunDialog(TestDialoog), QDialog::Accepted);
  // Whether the window counts as active is up to the platform. When it doesn't, the form has no
  // such owner to be centred on and the check is left out.
  if (QApplication::activeWindow() == &eigenaar) {
    EXPECT_LE((over.center() - eigenaar.frameGeometry().center()).manhattanLength(), 4) << "centred on its owner";
  }
  // Declared after its parent, so it is destroyed first and leaves the parent's list of children.
  // In the other order the parent would delete an object on the stack.
  QDialog groot(&eigenaar);
  // Larger than the screen, so plain centring would put the corner outside it. On a screen 800
  // wide the owner's centre is 290 from the left and half the form is 450, which gives -160; the
  // corner must be held at the screen's edge instead.
  groot.resize(scherm.size() + QSize(100, 100));
  VensterCentreren(groot);
  EXPECT_GE(groot.pos().x(), scherm.left());
  EXPECT_GE(groot.pos().y(), scherm.top());
}

TEST_F(FormRunnerTest, FormWithoutSaverTouchesNoStore) {
  const QString key = QStringLiteral("\\Software\\brevanto\\br6\\window\\TestDialoog");
  // The move gives the form a place of its own that could be stored, so the missing key means that
  // nothing was written.
  presenter_->AnswerForm(QDialog::Accepted, [](QDialog& form) { form.move(50, 60); });
  RunDialog(TestDialoog);
  EXPECT_FALSE(TUserStore::Root(tStoreRoot::srCurrentUser).KeyExists(key));
}

TEST_F(FormRunnerTest, ExistingHiddenFormIsShownAsItIs) {
  // Makes the form and fills the variable without showing it, so that it can be prepared first.
  // RunDialog then finds the variable filled and uses that form.
  CreateDialogForm(TestDialoog, false, true);
  ASSERT_NE(TestDialoog, nullptr);
  TestDialoog->edit->setText(QStringLiteral("prepared"));
  QString seen;
  presenter_->AnswerForm(QDialog::Accepted,
                         [&](QDialog& form) { seen = static_cast<TTestDialoog&>(form).edit->text(); });
  EXPECT_EQ(RunDialog(TestDialoog, true, 0), QDialog::Accepted);
  EXPECT_EQ(seen, QStringLiteral("prepared"));
  EXPECT_EQ(TTestDialoog::made, 1) << "no new form";
  EXPECT_EQ(presenter_->Sounds().size(), 1) << "a beep for the left-over form";
  EXPECT_EQ(TestDialoog, nullptr);
}

TEST_F(FormRunnerTest, KeptFormStaysHiddenAndIsShownAgain) {
  presenter_->AnswerForm(QDialog::Accepted);
  presenter_->AnswerForm(QDialog::Rejected);
  // With false the form is hidden after its run instead of freed, and the variable keeps pointing
  // to it. The two queued answers are used in order, one for each run.
  EXPECT_EQ(RunDialog(TestDialoog, false), QDialog::Accepted);
  ASSERT_NE(TestDialoog, nullptr);
  EXPECT_FALSE(TestDialoog->isVisible());
  // Without a parent no window takes the form along when it is deleted, so it is still there for
  // the next run.
  EXPECT_EQ(TestDialoog->parent(), nullptr) << "a kept form belongs to the application";
  EXPECT_EQ(RunDialog(TestDialoog, false), QDialog::Rejected);
  EXPECT_EQ(TTestDialoog::made, 1);
}

TEST_F(FormRunnerTest, VisibleFormIsNotShownTwice) {
  CreateDialogForm(TestDialoog, true, false);
  TestDialoog->show();
  // The true asks for the form to be freed after use, but a refused show leaves it alone: it is
  // still open for whoever showed it.
  EXPECT_EQ(ShowDialogModal(TestDialoog, true), 0);
  EXPECT_NE(TestDialoog, nullptr);
  EXPECT_EQ(presenter_->Sounds().size(), 1);
}

TEST_F(FormRunnerTest, RefusedRights) {
  int asked = 0;
  // The check is given the form itself, so the form must be made before it can be refused. It is
  // asked again for a kept form on its next run, which makes two calls here.
  SetFormRightsCheck([&](QDialog& form) {
    ++asked;
    EXPECT_EQ(form.objectName(), QStringLiteral("TestDialoog"));
    return false;
  });
  EXPECT_EQ(RunDialog(TestDialoog, false), 0);
  ASSERT_NE(TestDialoog, nullptr) << "a kept form stays";
  EXPECT_FALSE(TestDialoog->isVisible());
  EXPECT_EQ(RunDialog(TestDialoog, true), 0);
  EXPECT_EQ(TestDialoog, nullptr) << "a form freed after use goes";
  EXPECT_EQ(asked, 2);
  EXPECT_TRUE(presenter_->Forms().isEmpty());
}

TEST_F(FormRunnerTest, FreedFormEmptiesItsVariableEvenWhenItsOwnerFreesIt) {
  // On the heap, so that the test decides when the owner goes.
  auto* owner = new QWidget;
  owner->show();
  QApplication::setActiveWindow(owner);
  // Lets the window activation be handled before the form is made, since the active window becomes
  // its owner.
  QCoreApplication::processEvents();
  CreateDialogForm(TestDialoog, true, false);
  ASSERT_NE(TestDialoog, nullptr);
  ASSERT_EQ(QApplication::activeWindow(), owner);
  EXPECT_EQ(TestDialoog->parentWidget(), owner) << "owned by the active form";
  // The form goes as a child of the owner, outside the runner. Its variable must still be emptied,
  // or it would dangle and TearDown would delete the form a second time.
  delete owner;
  EXPECT_EQ(TestDialoog, nullptr);
  EXPECT_EQ(TTestDialoog::freed, 1);
}

namespace {
// Fails in place of the modal loop, so the error comes from the show itself and not from an event
// handled while the form runs.
class TThrowingPresenter : public test::TScriptedPresenter {
 public:
  int ShowModalForm(QDialog&) override { throw std::runtime_error("broken form"); }
};

// The message of what a call raised; empty when it raised nothing.
template <class TCall>
std::string Raised(TCall call) {
  // Catches what derives from std::exception; anything else goes on to the test framework. An
  // exception with an empty message would look like none, so the tests throw with a text.
  try {
    call();
  } catch (const std::exception& e) {
    return e.what();
  }
  return {};
}

// The lambda keeps the pointer and not the text, so what must live until the timer fires; the
// tests pass literals. Nothing is thrown until events are handled, and then it comes out of the
// timer's handler, not out of this call.
void ThrowSoon(int ms, const char* what) {
  QTimer::singleShot(ms, [what] { throw std::runtime_error(what); });
}

// Global because the handler is installed as a plain function and can't capture anything.
std::vector<std::string> handled;
void RecordingHandler(std::exception_ptr error) {
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    handled.push_back(e.what());
  }
}
}  // namespace

TEST_F(FormRunnerTest, AFormWhoseShowFailsPassesTheErrorOnAndIsFreedOnlyWhenAsked) {
  auto previous = InstallPresenter(std::make_unique<TThrowingPresenter>());
  EXPECT_EQ(Raised([] { RunDialog(TestDialoog, false); }), "broken form");
  ASSERT_NE(TestDialoog, nullptr) << "a kept form stays";
  EXPECT_FALSE(TestDialoog->isVisible());
  EXPECT_EQ(Raised([] { RunDialog(TestDialoog, true); }), "broken form");
  // Puts the scripted presenter back before the fixture's scope ends.
  InstallPresenter(std::move(previous));
  EXPECT_EQ(TestDialoog, nullptr) << "a form freed after use goes";
  EXPECT_EQ(TTestDialoog::freed, 1);
}

// A timer of another part of the program fails while the user still looks
// at the form: the form stays open with what was typed, its loop goes on, and
// the error reaches the runner's caller once the form has closed. A kept
// form can be shown again afterwards; a second show while it runs is refused.
TEST_F(FormRunnerTest, AnErrorFromATimerInsideTheModalLoopReachesTheCallerAfterTheFormClosed) {
  for (const bool freeAfter : {false, true}) {
    SCOPED_TRACE(freeAfter ? "freed after use" : "kept");
    // Both rounds run inside one test, so the reset in SetUp serves only the first.
    TTestDialoog::made = TTestDialoog::freed = 0;
    bool stillOpen = false;
    int secondShow = -1;
    presenter_->AnswerForm(QDialog::Accepted, [&](QDialog& form) {
      static_cast<TTestDialoog&>(form).edit->setText(QStringLiteral("half typed"));
      // Both timers go off within the 60 ms wait, at 5 and 10 ms. The caller can receive only one
      // exception and must get the first.
      ThrowSoon(5, "the connection is gone");
      ThrowSoon(10, "a later consequence");
      Delay(60, true);  // the user reads while the timers run
      stillOpen = form.isVisible() && TestDialoog == &form &&
                  static_cast<TTestDialoog&>(form).edit->text() == QStringLiteral("half typed");
      // Asks for freeing while the form runs. If that were honoured, the form would be gone
      // underneath its own loop.
      secondShow = ShowDialogModal(TestDialoog, true);
    });
    EXPECT_EQ(Raised([&] { RunDialog(TestDialoog, freeAfter); }), "the connection is gone")
        << "the first error, after the loop";
    EXPECT_TRUE(stillOpen) << "the error neither closed nor freed the running form";
    EXPECT_EQ(secondShow, 0) << "a form that runs is not shown a second time";
    EXPECT_EQ(TTestDialoog::made, 1);
    if (freeAfter) {
      EXPECT_EQ(TestDialoog, nullptr);
      EXPECT_EQ(TTestDialoog::freed, 1);
      continue;
    }
    ASSERT_NE(TestDialoog, nullptr);
    EXPECT_FALSE(TestDialoog->isVisible());
    EXPECT_EQ(TTestDialoog::freed, 0);
    presenter_->AnswerForm(QDialog::Rejected);
    EXPECT_EQ(RunDialog(TestDialoog, false), QDialog::Rejected) << "the kept form runs again";
    EXPECT_EQ(TTestDialoog::made, 1);
    // The next round needs an empty variable to make a form of its own. Deleting the form empties
    // it, as the test with the freed owner shows.
    delete TestDialoog;
  }
  // The count covers both rounds. It also shows that running the kept form again with false gives
  // no beep, unlike the left-over form run with true in ExistingHiddenFormIsShownAsItIs.
  EXPECT_EQ(presenter_->Sounds().size(), 2u) << "one beep per refused second show";
}

// The error belongs to the innermost form that runs: a form opened from
// another form's loop passes it to its own caller, which inside the outer
// loop lets it go on to the outer form's caller.
TEST_F(FormRunnerTest, AnErrorGoesToTheInnermostRunningForm) {
  std::string innerCaller;
  presenter_->AnswerForm(QDialog::Accepted, [&](QDialog&) {
    // Queued while the outer form runs, so this answer goes to the next form shown, the inner one.
    presenter_->AnswerForm(QDialog::Accepted, [](QDialog&) {
      ThrowSoon(0, "inner");
      Delay(30, true);
    });
    // The inner error is caught here, inside the outer form's callback, so the outer run goes on
    // and later reports only its own error.
    innerCaller = Raised([] { RunDialog(PlacedDialoog, true); });
    ThrowSoon(0, "outer");
    Delay(30, true);
  });
  EXPECT_EQ(Raised([] { RunDialog(TestDialoog, true); }), "outer");
  EXPECT_EQ(innerCaller, "inner");
  EXPECT_EQ(PlacedDialoog, nullptr);
  EXPECT_EQ(TestDialoog, nullptr);
}

// The program's own handler comes first: it tells the user and the form goes
// on to its answer as if nothing happened.
TEST_F(FormRunnerTest, TheProgramsHandlerTakesTheErrorAndTheFormAnswers) {
  // The list is global and would still hold what an earlier use left in it.
  handled.clear();
  EventErrorTakers().program = &RecordingHandler;
  presenter_->AnswerForm(QDialog::Accepted, [](QDialog&) {
    ThrowSoon(0, "told at once");
    Delay(30, true);
  });
  int result = -1;
  const std::string raised = Raised([&] { result = RunDialog(TestDialoog); });
  // The handler is set for the whole process and is taken away before the checks; left in place,
  // it would keep later errors from reaching the runner's caller.
  EventErrorTakers().program = nullptr;
  EXPECT_EQ(raised, "");
  EXPECT_EQ(result, QDialog::Accepted);
  EXPECT_EQ(handled, std::vector<std::string>{"told at once"});
}

class FormRunnerTranslationTest : public test::TTranslationTest {
 protected:
  void SetUp() override { FormRunnerWaits() = {1, 1}; }
  void TearDown() override {
    // The kept form goes first, before the base class takes down what it set up.
    delete TestDialoog;
    TestDialoog = nullptr;
    FormRunnerWaits() = {};
    TTranslationTest::TearDown();
  }
};

TEST_F(FormRunnerTranslationTest, FormIsTranslatedOnEveryRun) {
  WriteWords({{"Artikelen", "Articles", nullptr}});
  WriteMessages({});
  SetLanguage(QStringLiteral("E"));
  ASSERT_NE(Form(), nullptr);
  test::TScriptedPresenterScope presenter;
  QString title;
  presenter->AnswerForm(QDialog::Accepted, [&](QDialog& form) { title = form.windowTitle(); });
  presenter->AnswerForm(QDialog::Accepted, [&](QDialog& form) { title = form.windowTitle(); });
  RunDialog(TestDialoog, false);
  EXPECT_EQ(title, QStringLiteral("Articles"));
  // Puts the Dutch title back on the kept form. The second run can show "Articles" only if it
  // translates again, and the cleared title keeps the first result from passing for the second.
  TestDialoog->setWindowTitle(QStringLiteral("Artikelen"));
  title.clear();
  RunDialog(TestDialoog, false);
  EXPECT_EQ(title, QStringLiteral("Articles"));
}

TEST(Delay, WaitsAtLeastAsLongAndPumpsWhenAsked) {
  QElapsedTimer clock;
  clock.start();
  Delay(0, false);
  // Even a wait of 0 takes at least 1 ms, here 1,000,000 ns. Nanoseconds are used because
  // elapsed() cuts off to whole milliseconds.
  EXPECT_GE(clock.nsecsElapsed(), 1000000);
  EXPECT_LT(clock.elapsed(), 100);

  int ticks = 0;
  QTimer timer;
  QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
  timer.start(10);
  clock.restart();
  Delay(120, true);
  EXPECT_GE(clock.elapsed(), 119);
  // 120 ms has room for about twelve ticks of 10 ms; asking for three leaves room for a slow
  // machine.
  EXPECT_GE(ticks, 3);
  const int before = ticks;
  // Six ticks would fit in 60 ms, but the timer's slot runs only when this thread handles events.
  Delay(60, false);
  EXPECT_EQ(ticks, before) << "without pumping nothing runs";
}

namespace {
class TInputCounter : public QWidget {
 public:
  int mouse = 0;
  int keys = 0;

 protected:
  void mousePressEvent(QMouseEvent*) override { ++mouse; }
  void keyPressEvent(QKeyEvent*) override { ++keys; }
};
}  // namespace

TEST(InputFlush, PendingInputIsThrownAwayOtherEventsStay) {
  test::TScriptedPresenterScope presenter;
  TInputCounter widget;
  widget.show();
  const auto click = [&] {
    // Posted, not sent, so the event waits in the queue where a flush can find it. The queue takes
    // ownership, which is why it is made with new.
    QCoreApplication::postEvent(&widget, new QMouseEvent(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5),
                                                         Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
  };
  const auto key = [&] {
    QCoreApplication::postEvent(&widget, new QKeyEvent(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a"));
  };
  bool timerRan = false;
  click();
  key();
  QTimer::singleShot(0, [&] { timerRan = true; });
  FlushMouseInput();
  // Delivers whatever the flush left. Without this a count of 0 could just mean that the click had
  // not arrived yet.
  QCoreApplication::processEvents();
  EXPECT_EQ(widget.mouse, 0);
  EXPECT_EQ(widget.keys, 1) << "other input goes where it belongs";
  EXPECT_TRUE(timerRan);

  key();
  key();
  FlushKeyboardInput(true);
  QCoreApplication::processEvents();
  // Still 1 from the first part: both new keys were dropped, and the true passed to the flush gave
  // a beep for each.
  EXPECT_EQ(widget.keys, 1);
  EXPECT_EQ(presenter->Sounds().size(), 2) << "one beep per key thrown away";

  click();
  FlushKeyboardInput(false);
  QCoreApplication::processEvents();
  EXPECT_EQ(widget.mouse, 1) << "a keyboard flush leaves the mouse alone";
}
