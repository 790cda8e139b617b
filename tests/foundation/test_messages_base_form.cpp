// The messages window beside the main window, and the base form's handlers.
#include <QApplication>
#include <QCloseEvent>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QTextBlock>

#include <gtest/gtest.h>

#include "foundation/D_MessagesDialog.h"
#include "foundation/U_BaseForm.h"
#include "foundation/U_FormRunner.h"
#include "support/core/U_ScriptedPresenter.h"

using namespace brevanto;

TEST(MessagesWindow, OneWindowBesideTheMainWindowWithTheLastText) {
  QMainWindow main;
  main.setGeometry(100, 50, 1000, 700);
  main.show();
  // The window system may settle the frame only after the show events are handled, and the
  // expected sizes and positions below are worked out from it.
  QCoreApplication::processEvents();
  const QRect frame = main.frameGeometry();

  ShowMessagesWindow(QStringLiteral("Meldingen"), QStringLiteral("eerste\r\ntweede"));
  TMessagesDialog* first = MessagesDialog;
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->parentWidget(), &main) << "owned by the main window";
  EXPECT_TRUE(first->isVisible());
  EXPECT_FALSE(first->isModal());
  EXPECT_TRUE(first->windowFlags() & Qt::WindowStaysOnTopHint);
  EXPECT_TRUE(first->cxMemo1->isReadOnly());
  EXPECT_EQ(first->windowTitle(), QStringLiteral("Meldingen"));
  // CR LF counts as one break, so the text makes two blocks without an empty one between them.
  EXPECT_EQ(first->cxMemo1->document()->blockCount(), 2);
  EXPECT_EQ(first->cxMemo1->document()->findBlockByNumber(1).text(), QStringLiteral("tweede"));
  EXPECT_EQ(first->width(), 400);
  // The window keeps 10 pixels from the main window's top, right and bottom edges. A frame at
  // (100, 50) of 1000 by 700 would give a height of 680 and a position of (690, 60).
  EXPECT_EQ(first->height(), frame.height() - 20);
  EXPECT_EQ(first->pos(), QPoint(frame.left() + frame.width() - 400 - 10, frame.top() + 10));

  ShowMessagesWindow(QStringLiteral("Nieuw"), QStringLiteral("derde"));
  EXPECT_EQ(MessagesDialog, first) << "one window";
  EXPECT_EQ(first->windowTitle(), QStringLiteral("Nieuw"));
  EXPECT_EQ(first->cxMemo1->toPlainText(), QStringLiteral("derde"));

  // Closed by the user, it is hidden; the next call shows it at the edge again.
  first->move(5, 5);
  // The same object is used again after closing, so the pointer stays valid, but the place the
  // user moved it to is not kept.
  first->close();
  EXPECT_FALSE(first->isVisible());
  EXPECT_EQ(MessagesDialog, first);
  ShowMessagesWindow(QStringLiteral("Weer"), QStringLiteral("vierde"));
  EXPECT_TRUE(first->isVisible());
  EXPECT_EQ(first->pos(), QPoint(frame.left() + frame.width() - 400 - 10, frame.top() + 10));
}

namespace {
class TDescendantForm : public TBaseForm {
 public:
  explicit TDescendantForm(QWidget* owner) : TBaseForm(owner) {}
  void FormShow() override {
    TBaseForm::FormShow();
    ++shows;
  }
  void FormCloseQuery(bool& canClose) override {
    // The base runs first, so that the check sees what it did to canClose before the test's own
    // answer replaces it.
    TBaseForm::FormCloseQuery(canClose);
    EXPECT_TRUE(canClose) << "the base leaves the permission as it is";
    ++queries;
    canClose = allowClose;
  }
  int shows = 0;
  int queries = 0;
  bool allowClose = true;
};
// Null until RunDialog fills it in. The form outlives that call, so the test has to delete it and
// clear the pointer.
TDescendantForm* DescendantForm = nullptr;
}  // namespace

TEST(BaseForm, HandlersRunForShowAndCloseAndCanKeepTheFormOpen) {
  FormRunnerWaits() = {1, 1};
  test::TScriptedPresenterScope presenter;
  int queriesWhileOpen = -1;
  bool stayedOpen = false;
  presenter->AnswerForm(QDialog::Accepted, [&](QDialog& form) {
    // The cast holds because RunDialog creates the form from the type of the pointer it is given.
    auto& descendant = static_cast<TDescendantForm&>(form);
    EXPECT_EQ(descendant.shows, 1);
    descendant.allowClose = false;
    descendant.done(QDialog::Accepted);  // refused by the close query
    descendant.close();                  // refused too
    stayedOpen = descendant.isVisible();
    queriesWhileOpen = descendant.queries;
    // Permission has to be back before the callback ends, or the close that follows it would be
    // refused as well.
    descendant.allowClose = true;
  });
  EXPECT_EQ(RunDialog(DescendantForm, false), QDialog::Accepted);
  EXPECT_TRUE(stayedOpen);
  EXPECT_EQ(queriesWhileOpen, 2);
  ASSERT_NE(DescendantForm, nullptr);
  // Two refused attempts in the callback and the final closing make three.
  EXPECT_EQ(DescendantForm->queries, 3) << "the closing itself asked once";

  // The close box asks once as well.
  DescendantForm->show();
  DescendantForm->close();
  EXPECT_FALSE(DescendantForm->isVisible());
  EXPECT_EQ(DescendantForm->queries, 4);
  delete DescendantForm;
  DescendantForm = nullptr;
  // The waits are global, so they are put back for tests that run later.
  FormRunnerWaits() = {};
}
