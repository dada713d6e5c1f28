#pragma once
// A person at the desk, as the system sees one: real mouse clicks and key presses through
// SendInput, and other windows taken to the front while Brindel works.

#include <windows.h>

#include <atomic>
#include <thread>

#include "tests/support/real_input.h"

namespace brindel::e2e {

using test_support::pressKey;

// A left click at the middle of the window, as the mouse makes it: the cursor moves there, rests
// a moment, and the button goes down and up.
void clickMiddleOf(HWND window);

// The window's top-level window brought to the front, as a person's Alt+Tab does; true once it
// is the foreground window, within the time.
bool bringForward(HWND window, DWORD timeoutMs);

// Takes the foreground away from whatever has it, every period, until destroyed: either to
// the given window (as a click on it or Alt+Tab would), or, with none given, to a window of
// its own that stands for a third program the person is using.
class ForegroundTaker {
 public:
  explicit ForegroundTaker(HWND target, DWORD periodMs = 300);
  ~ForegroundTaker();
  ForegroundTaker(const ForegroundTaker&) = delete;
  ForegroundTaker& operator=(const ForegroundTaker&) = delete;

  // How often the window it brings forward was the foreground window after a try.
  int timesTaken() const { return taken_; }

 private:
  void run(HWND target);

  DWORD periodMs_;
  std::atomic<bool> done_{false};
  std::atomic<int> taken_{0};
  std::thread thread_;
};

}  // namespace brindel::e2e
