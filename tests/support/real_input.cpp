#include "tests/support/real_input.h"

namespace brindel::test_support {
namespace {

void sendKeyEvent(WORD virtualKey, DWORD flags) {
  INPUT input{};
  input.type = INPUT_KEYBOARD;
  input.ki.wVk = virtualKey;
  input.ki.wScan = static_cast<WORD>(MapVirtualKeyA(virtualKey, MAPVK_VK_TO_VSC));
  input.ki.dwFlags = flags;
  SendInput(1, &input, sizeof input);
}

}  // namespace

// Another program's window is brought forward with this thread's input joined to the
// foreground thread's; the thread's own window without it (joined, Wine left no foreground
// window at all).
void takeForeground(HWND window) {
  const DWORD ownThread = GetCurrentThreadId();
  const DWORD foregroundThread = GetWindowThreadProcessId(GetForegroundWindow(), nullptr);
  const bool ownWindow = GetWindowThreadProcessId(window, nullptr) == ownThread;
  const bool joined = !ownWindow && foregroundThread != 0 && foregroundThread != ownThread &&
                      AttachThreadInput(ownThread, foregroundThread, TRUE);
  SetWindowPos(window, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  SetForegroundWindow(window);
  if (joined) AttachThreadInput(ownThread, foregroundThread, FALSE);
}

void sendMouse(DWORD flags, LONG dx, LONG dy) {
  INPUT input{};
  input.type = INPUT_MOUSE;
  input.mi.dwFlags = flags;
  input.mi.dx = dx;
  input.mi.dy = dy;
  SendInput(1, &input, sizeof input);
}

LONG absoluteCoordinate(int pixel, int metric) {
  return static_cast<LONG>((pixel * 65536LL + 32768) / GetSystemMetrics(metric));
}

void pressKey(WORD virtualKey, WORD heldModifier) {
  if (heldModifier != 0) sendKeyEvent(heldModifier, 0);
  sendKeyEvent(virtualKey, 0);
  sendKeyEvent(virtualKey, KEYEVENTF_KEYUP);
  if (heldModifier != 0) sendKeyEvent(heldModifier, KEYEVENTF_KEYUP);
}

}  // namespace brindel::test_support
