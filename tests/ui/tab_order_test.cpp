// Tab and Shift+Tab typed for real walk the focus through the controls that take it: Tab in the
// order the design makes them, Shift+Tab the same way back, each round to where it began.

#include <windows.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/window_fixture.h"
#include "tests/support/real_input.h"
#include "tests/support/window_design.h"

namespace brindel::ui_tests {
namespace {

using ::testing::ElementsAreArray;

constexpr int kFocusMovesMs = 2000;

// The design's controls that take the focus at start, in creation order: edit boxes, check
// boxes, the log list and the enabled button (labels, the hidden history and the button that is
// disabled while stopped do not).
std::vector<ControlId> tabStopsInDesignOrder() {
  std::vector<ControlId> stops;
  for (const design::Control& c : design::kControls) {
    const bool takesFocus = c.kind == design::Kind::EditBox || c.kind == design::Kind::CheckBox ||
                            c.kind == design::Kind::ReportList ||
                            c.kind == design::Kind::PushButton;
    if (takesFocus && c.enabled) stops.push_back(c.id);
  }
  return stops;
}

struct Direction {
  const char* what;
  WORD heldModifier;
  bool backwards;
};

class TabOrder : public MainWindowTest, public ::testing::WithParamInterface<Direction> {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    // Real keys go to the foreground window's focus.
    ASSERT_TRUE(pumpUntil(
        [&] {
          test_support::takeForeground(window.handle());
          return GetForegroundWindow() == window.handle();
        },
        5000));
  }

  // The design name of the control with the focus, or what else has it.
  std::string focusedName() const {
    HWND focused = GetFocus();
    for (const design::Control& c : design::kControls) {
      if (c.kind != design::Kind::Timer && control(c.id) == focused)
        return fakes::controlName(c.id);
    }
    return focused == nullptr ? "no focus" : "another window";
  }

  // Presses the key for real and waits until the focus has left the control it was on.
  std::string focusAfterTab() {
    HWND before = GetFocus();
    test_support::pressKey(VK_TAB, GetParam().heldModifier);
    pumpUntil([&] { return GetFocus() != before; }, kFocusMovesMs);
    return focusedName();
  }
};

TEST_P(TabOrder, VisitsEveryControlThatTakesTheFocusInTurn) {
  std::vector<ControlId> stops = tabStopsInDesignOrder();
  if (GetParam().backwards) std::reverse(stops.begin(), stops.end());
  std::vector<std::string> expected;
  for (ControlId id : stops) expected.push_back(fakes::controlName(id));
  expected.push_back(expected.front());  // round to the start

  SetFocus(control(stops.front()));
  ASSERT_TRUE(pumpUntil([&] { return GetFocus() == control(stops.front()); }, kFocusMovesMs));
  std::vector<std::string> visited{focusedName()};
  for (std::size_t i = 1; i < expected.size(); ++i) visited.push_back(focusAfterTab());
  EXPECT_THAT(visited, ElementsAreArray(expected));
}

INSTANTIATE_TEST_SUITE_P(Directions, TabOrder,
                         ::testing::Values(Direction{"Tab", 0, false},
                                           Direction{"ShiftTab", VK_SHIFT, true}),
                         [](const auto& info) { return std::string(info.param.what); });

}  // namespace
}  // namespace brindel::ui_tests
