#pragma once
// A person at the desk, as the system sees one: real mouse clicks and key presses through
// SendInput, and other windows taken to the front while Brindel works.

#include <windows.h>

#include <atomic>
#include <cstddef>
#include <functional>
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

// Takes the foreground away from the client once for each line Brindel begins to type into it,
// while the line waits for its Enter: to the given window (as a click on it or Alt+Tab would),
// or, with none given, to a window of its own that stands for a third program the person is
// using. It goes by what the windows answer, not by the clock: it tries until the window it
// brings forward is the foreground window or the next line has begun, then waits for that line,
// so Brindel has each line's Enter to win the client back however slowly the machine runs.
class ForegroundTaker {
 public:
  // linesBegun counts the lines the client has seen begin so far.
  ForegroundTaker(HWND target, std::function<std::size_t()> linesBegun);
  ~ForegroundTaker();
  ForegroundTaker(const ForegroundTaker&) = delete;
  ForegroundTaker& operator=(const ForegroundTaker&) = delete;

  // For how many lines the window it brings forward became the foreground window.
  int timesTaken() const { return taken_; }

 private:
  void run(HWND target);
  bool takeDuring(HWND taken, std::size_t line);

  std::function<std::size_t()> linesBegun_;
  std::atomic<bool> done_{false};
  std::atomic<int> taken_{0};
  std::thread thread_;
};

}  // namespace brindel::e2e
