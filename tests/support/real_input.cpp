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

void pressKey(WORD virtualKey) {
  sendKeyEvent(virtualKey, 0);
  sendKeyEvent(virtualKey, KEYEVENTF_KEYUP);
}

}  // namespace brindel::test_support
