/*
 * Checks that nested busy-cursor calls count their depth and that the override cursor follows it.
 * The count is shared between tests, so two tests start with a reset and the third resets after
 * two begins.
 */
#include <QCursor>
#include <QGuiApplication>

#include <gtest/gtest.h>

#include <stdexcept>

#include "foundation/U_BusyCursor.h"

using namespace brevanto;

namespace {
bool HourglassOnScreen() {
  const QCursor* cursor = QGuiApplication::overrideCursor();
  return cursor && cursor->shape() == Qt::WaitCursor;
}
}  // namespace

TEST(BusyCursor, NestsAndOnlyTheOutermostEndRestores) {
  ResetBusyCursor();
  BeginBusyCursor();
  BeginBusyCursor();
  BeginBusyCursor();
  EXPECT_EQ(BusyCursorCount(), 3);
  EndBusyCursor();
  EndBusyCursor();
  EXPECT_TRUE(HourglassOnScreen());
  EndBusyCursor();
  EXPECT_FALSE(HourglassOnScreen());
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr) << "no cursor left on the stack";
}

TEST(BusyCursor, TooManyEndsStayAtZero) {
  ResetBusyCursor();
  // Ends without a begin must not take the count to -2, or the next begin would reach only -1 and
  // show nothing.
  EndBusyCursor();
  EndBusyCursor();
  EXPECT_EQ(BusyCursorCount(), 0);
  BeginBusyCursor();
  EXPECT_TRUE(HourglassOnScreen());
  EndBusyCursor();
  EXPECT_FALSE(HourglassOnScreen());
}

TEST(BusyCursor, ResetEndsEveryLevelAndTheScopeEndsOnThrow) {
  BeginBusyCursor();
  BeginBusyCursor();
  ResetBusyCursor();
  EXPECT_EQ(BusyCursorCount(), 0);
  EXPECT_FALSE(HourglassOnScreen());
  try {
    TBusyCursor busy;
    EXPECT_TRUE(HourglassOnScreen());
    // Leaving the block destroys busy before the handler runs, which must end its level.
    throw std::runtime_error("job failed");
  } catch (const std::runtime_error&) {
  }
  EXPECT_EQ(BusyCursorCount(), 0);
  EXPECT_FALSE(HourglassOnScreen());
}
