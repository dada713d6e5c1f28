// Real mouse input (synthesised through SendInput): pressing a label or the background moves
// the window; a double click on a label still reaches it.

#include <windows.h>

#include <gtest/gtest.h>

#include "support/window_fixture.h"
#include "tests/support/real_input.h"

namespace brindel::ui_tests {
namespace {

class Mouse : public MainWindowTest {
 protected:
  static POINT middleOf(HWND window) {
    RECT box;
    GetWindowRect(window, &box);
    return {(box.left + box.right) / 2, (box.top + box.bottom) / 2};
  }
  void click(POINT at) {
    SetCursorPos(at.x, at.y);
    test_support::sendMouse(MOUSEEVENTF_LEFTDOWN);
    test_support::sendMouse(MOUSEEVENTF_LEFTUP);
  }
  // The move runs a modal loop on this very thread, so the whole gesture is queued first.
  void drag(POINT from, int dx, int dy) {
    SetCursorPos(from.x, from.y);
    pumpFor(50);
    test_support::sendMouse(MOUSEEVENTF_LEFTDOWN);
    for (int step = 1; step <= 4; ++step) {
      const POINT to{from.x + dx * step / 4, from.y + dy * step / 4};
      test_support::sendMouse(MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE,
                              test_support::absoluteCoordinate(to.x, SM_CXSCREEN),
                              test_support::absoluteCoordinate(to.y, SM_CYSCREEN));
    }
    test_support::sendMouse(MOUSEEVENTF_LEFTUP);
    pumpFor(300);
  }
  POINT windowCorner() const {
    RECT box;
    GetWindowRect(window.handle(), &box);
    return {box.left, box.top};
  }
};

TEST_F(Mouse, DraggingALabelOrTheBackgroundMovesTheWindow) {
  struct Case {
    const char* name;
    POINT from;  // a client point of the main window
  };
  const Case cases[] = {
      {"label", {33, 315}},        // the middle of 房间号：
      {"background", {520, 315}},  // above the start button, right of the always-on-top box
  };
  for (const Case& drag : cases) {
    SCOPED_TRACE(drag.name);
    const POINT before = windowCorner();
    POINT from = drag.from;
    ClientToScreen(window.handle(), &from);
    this->drag(from, 40, 30);
    const POINT after = windowCorner();
    EXPECT_EQ(after.x - before.x, 40);
    EXPECT_EQ(after.y - before.y, 30);
  }
}

TEST_F(Mouse, ClickOnAnEditBoxStillReachesIt) {
  const POINT before = windowCorner();
  click(middleOf(control(ControlId::编辑框_接待内容1)));
  pumpFor(200);
  EXPECT_EQ(GetFocus(), control(ControlId::编辑框_接待内容1));
  EXPECT_EQ(windowCorner().x, before.x);
}

TEST_F(Mouse, DoubleClickOnTheStopLabelStops) {
  window.receptionSwitch().startReception();
  const POINT label = middleOf(control(ControlId::标签2));
  click(label);
  click(label);
  ASSERT_TRUE(pumpUntil([&] { return isIdle(); }, 2000));
  EXPECT_TRUE(window.view().isStopped());
}

}  // namespace
}  // namespace brindel::ui_tests
