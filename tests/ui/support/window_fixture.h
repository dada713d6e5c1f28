#pragma once
// A main window made, shown and pumped for each test, over the recording fake of the client:
// no channel window until the test says so, and waits that wait for real, dispatching.

#include <gtest/gtest.h>
#include <windows.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "base/window_text.h"
#include "tests/fakes/fake_ports.h"
#include "ui/main_window.h"

namespace brindel::ui_tests {

// Dispatches the thread's messages (through the window's pre-translation) for a while.
void pumpFor(int milliseconds);
// Pumps until the condition holds or the time is up; answers the condition.
bool pumpUntil(const std::function<bool()>& condition, int timeoutMilliseconds);

void setWindowText(HWND window, const Text& text);
std::string classOf(HWND window);
DWORD styleOf(HWND window);
// The window's outer rectangle in its parent's client coordinates.
RECT placeInParent(HWND control);

// One column of a list view as the list reports it; nullopt when it has no such column.
struct ListColumn {
  Text title;
  int width = 0;
  int format = 0;
};
std::optional<ListColumn> listColumn(HWND list, int index);

class MainWindowTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  HWND control(ControlId id) const { return window.control(id); }
  bool isEnabled(ControlId id) const { return IsWindowEnabled(control(id)) != FALSE; }
  bool isRunning() const { return !isEnabled(ControlId::按钮1) && isEnabled(ControlId::按钮2); }
  bool isIdle() const { return isEnabled(ControlId::按钮1) && !isEnabled(ControlId::按钮2); }
  void setText(ControlId id, const Text& text) { setWindowText(control(id), text); }
  void postKey(ControlId target, WPARAM key);
  // The client runs: a channel window whose title holds the room number in the room box, and a
  // chat without entry notices that its copy puts on the clipboard.
  void clientRuns();
  // When each cycle looked for the channel window.
  std::vector<std::uint64_t> lookupTimes() const { return log.timesOf("findWindowByTitlePart"); }

  fakes::CallLog log;
  fakes::FakeClient client{log};
  std::function<void()> beforeEachWait;  // runs at the start of every wait of the cycle
  MainWindow window{client};
};

}  // namespace brindel::ui_tests
