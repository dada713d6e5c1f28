#pragma once
// A person at the desk, as the system sees one: real mouse clicks and key presses through
// SendInput, and other windows taken to the front while Brindel works.

#include <windows.h>

#include <atomic>
#include <cstddef>
#include <functional>
#include <string>
#include <thread>

#include "tests/support/child_process.h"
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
// Taking it again and again instead (everyLook), it goes on bringing its window forward every
// moment until the next line has begun, so that it also lands between Brindel's winning the
// client back and the Enter, however short that gap is.
class ForegroundTaker {
 public:
  enum class Pace { OncePerLine, EveryLook };

  // linesBegun counts the lines the client has seen begin so far.
  ForegroundTaker(HWND target, std::function<std::size_t()> linesBegun,
                  Pace pace = Pace::OncePerLine);
  ~ForegroundTaker();
  ForegroundTaker(const ForegroundTaker&) = delete;
  ForegroundTaker& operator=(const ForegroundTaker&) = delete;

  // For how many lines the window it brings forward became the foreground window.
  int timesTaken() const { return taken_; }

 private:
  void run(HWND target);
  bool takeDuring(HWND taken, std::size_t line);

  std::function<std::size_t()> linesBegun_;
  const Pace pace_;
  std::atomic<bool> done_{false};
  std::atomic<int> taken_{0};
  int takes_ = 0;  // tries to take it, on the taker's thread
  std::thread thread_;
};

// A program of the person's that they type into (support/typing_person), in a process of its
// own: a window with two edit boxes, watched from outside.
class PersonsProgram {
 public:
  static constexpr int kFirstBox = 1;
  static constexpr int kSecondBox = 2;

  // program: the helper's path on this machine.
  explicit PersonsProgram(const std::string& program);

  HWND window() const { return window_; }
  HWND box(int id) const { return GetDlgItem(window_, id); }
  // As the person does before typing: the window brought forward and the box clicked; true once
  // the window is in front with the box holding the keyboard focus.
  bool focus(int box);
  // Whether the window is in front with the keyboard focus in the box.
  bool hasFocusIn(int box) const;
  // Key events, presses and releases, that reached any window of it.
  int keysReceived() const;
  // Its title: the count and the first few key events named.
  std::string keysNamed() const;
  std::wstring typedIn(int box) const;

 private:
  test_support::ChildProcess process_;
  HWND window_ = nullptr;
};

// The person typing letters, on a thread of its own: a key pressed and let go, then the pause
// that pauseAfter gives for that key (ms), for about the time given.
class Typist {
 public:
  Typist(DWORD forMs, std::function<DWORD(int key)> pauseAfter);
  ~Typist() { finish(); }
  Typist(const Typist&) = delete;
  Typist& operator=(const Typist&) = delete;

  // Waits for the last key.
  void finish();
  bool typing() const { return !done_; }
  int keysPressed() const { return pressed_; }
  // What the keys typed, in order, as an edit box shows them.
  std::wstring typed() const;

 private:
  std::atomic<int> pressed_{0};
  std::atomic<bool> done_{false};
  std::thread thread_;
};

}  // namespace brindel::e2e
