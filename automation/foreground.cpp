#include "automation/foreground.h"

#include "automation/message_pump.h"
#include "automation/window_lookup.h"

namespace brindel {
namespace {

constexpr std::int32_t kSettlePauseMs = 50;

// Windows lets a thread take the foreground only while it shares the input state of the
// thread that has it; the join is undone at once so the two queues are not left coupled.
void requestForeground(HWND window) {
  setTopmost(window);  // under Wine this alone activates another process's window
  const DWORD ownThread = GetCurrentThreadId();
  HWND current = GetForegroundWindow();
  const DWORD foregroundThread = current ? GetWindowThreadProcessId(current, nullptr) : 0;
  const bool joined = foregroundThread != 0 && foregroundThread != ownThread &&
                      AttachThreadInput(ownThread, foregroundThread, TRUE);
  SetForegroundWindow(window);
  if (joined) AttachThreadInput(ownThread, foregroundThread, FALSE);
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

}  // namespace brindel
