#pragma once
// Synthetic keys go to whichever window is in the foreground when they are processed, so
// every key meant for another program is pressed only while that program is in front.

#include <windows.h>

#include <cstdint>

namespace brindel {

// The input state of the thread of the window, joined to this thread's for the length of a
// call that needs it: Windows lets a thread take the foreground only while it shares the input
// state of the thread that has it, and set the focus only within its own. Undone at once so
// the two queues are not left coupled.
class JoinedInput {
 public:
  explicit JoinedInput(HWND window)
      : own_(GetCurrentThreadId()),
        other_(window ? GetWindowThreadProcessId(window, nullptr) : 0),
        joined_(other_ != 0 && other_ != own_ && AttachThreadInput(own_, other_, TRUE)) {}
  ~JoinedInput() {
    if (joined_) AttachThreadInput(own_, other_, FALSE);
  }
  JoinedInput(const JoinedInput&) = delete;
  JoinedInput& operator=(const JoinedInput&) = delete;

 private:
  DWORD own_;
  DWORD other_;
  bool joined_;
};

// How long bringToFront keeps trying before it gives up.
inline constexpr std::uint32_t kForegroundBoundMs = 1000;

// True when the window is the foreground window, made so first if it was not: it is taken out
// of the topmost band and raised, then asked for the foreground with this thread's input
// joined to the current foreground window's, and counts once it is still in front a moment
// later. Tries until boundMs have passed, dispatching this thread's messages between tries.
// False at once for a window that does not exist.
bool bringToFront(HWND window, std::uint32_t boundMs = kForegroundBoundMs);

// The top-level window in front and the window in it that has the keyboard focus.
struct FrontWindow {
  HWND window = nullptr;
  HWND focus = nullptr;
};
FrontWindow windowInFront();

// Brings the window that was in front back, with the focus where it was, when the top-level
// window taker still has the front: the person did not go to another window meanwhile. A
// window gone since, or one whose thread has stopped answering, is left. Its place among the
// topmost windows, or outside them, stays as it is.
void giveFrontBack(const FrontWindow& front, HWND taker);

}  // namespace brindel
