#include "automation/foreground.h"

#include "automation/message_pump.h"
#include "automation/window_lookup.h"

namespace brindel {
namespace {

constexpr std::int32_t kSettlePauseMs = 50;

void requestForeground(HWND window) {
  // Under Wine the raise is what activates another process's window.
  if (answersSoon(window)) {
    SetWindowPos(window, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  }
  const JoinedInput joined(GetForegroundWindow());
  SetForegroundWindow(window);
}

}  // namespace

bool bringToFront(HWND window, std::uint32_t boundMs) {
  const ULONGLONG deadline = GetTickCount64() + boundMs;
  for (;;) {
    if (window == nullptr || !IsWindow(window)) return false;
    if (GetForegroundWindow() == window) return true;
    if (GetTickCount64() >= deadline) return false;
    requestForeground(window);
    // Trusted only once it stays: under Wine the X server's answer to an earlier activation
    // can take the foreground away again a few milliseconds after it was given, and a key
    // sent in that moment reaches no window.
    pumpDelay(kSettlePauseMs);
  }
}

FrontWindow windowInFront() {
  HWND front = GetForegroundWindow();
  if (front == nullptr) return {};
  GUITHREADINFO thread{};
  thread.cbSize = sizeof thread;
  const bool known = GetGUIThreadInfo(GetWindowThreadProcessId(front, nullptr), &thread);
  return {GetAncestor(front, GA_ROOT), known ? thread.hwndFocus : nullptr};
}

void giveFrontBack(const FrontWindow& front, HWND taker) {
  HWND window = front.window;
  if (window == nullptr || window == taker || !IsWindow(window)) return;
  if (windowInFront().window != taker || !answersSoon(window)) return;
  {
    const JoinedInput joined(GetForegroundWindow());
    // HWND_TOP raises the window within its band: a topmost window of the person's (Brindel's
    // own with 置顶 ticked) stays topmost. Under Wine the raise is what activates it.
    SetWindowPos(window, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    SetForegroundWindow(window);
  }
  HWND focus = front.focus;
  if (focus == nullptr || !IsWindow(focus) || GetAncestor(focus, GA_ROOT) != window) return;
  const JoinedInput joined(focus);
  SetFocus(focus);
}

}  // namespace brindel
