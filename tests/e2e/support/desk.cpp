#include "support/desk.h"

#include "automation/message_pump.h"
#include "tests/support/child_process.h"
#include "tests/support/real_input.h"

namespace brindel::e2e {
namespace {

using test_support::absoluteCoordinate;
using test_support::sendMouse;
using test_support::takeForeground;
using test_support::waitUntil;

constexpr char kThirdWindowClass[] = "BrindelTestThirdProgram";
constexpr DWORD kRestMs = 50;  // a hand does not press the button in the instant it arrives

HWND createThirdWindow() {
  WNDCLASSA windowClass{};
  windowClass.lpfnWndProc = DefWindowProcA;
  windowClass.hInstance = GetModuleHandleA(nullptr);
  windowClass.lpszClassName = kThirdWindowClass;
  RegisterClassA(&windowClass);
  return CreateWindowExA(0, kThirdWindowClass, "third program", WS_POPUP | WS_VISIBLE | WS_BORDER,
                         20, 20, 200, 120, nullptr, nullptr, windowClass.hInstance, nullptr);
}

}  // namespace

void clickMiddleOf(HWND window) {
  RECT box{};
  GetWindowRect(window, &box);
  const int x = (box.left + box.right) / 2;
  const int y = (box.top + box.bottom) / 2;
  sendMouse(MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE, absoluteCoordinate(x, SM_CXSCREEN),
            absoluteCoordinate(y, SM_CYSCREEN));
  Sleep(kRestMs);
  sendMouse(MOUSEEVENTF_LEFTDOWN);
  sendMouse(MOUSEEVENTF_LEFTUP);
}

bool bringForward(HWND window, DWORD timeoutMs) {
  HWND topLevel = GetAncestor(window, GA_ROOT);
  return waitUntil(
      [&] {
        takeForeground(topLevel);
        return GetForegroundWindow() == topLevel;
      },
      timeoutMs);
}

ForegroundTaker::ForegroundTaker(HWND target, DWORD periodMs)
    : periodMs_(periodMs), thread_([this, target] { run(target); }) {}

ForegroundTaker::~ForegroundTaker() {
  done_ = true;
  thread_.join();
}

// The third window lives on this thread, which keeps dispatching its messages between tries.
void ForegroundTaker::run(HWND target) {
  HWND own = target ? nullptr : createThirdWindow();
  HWND taken = target ? target : own;
  constexpr std::int32_t kSettleMs = 20;  // the activation is handled through messages
  while (!done_) {
    takeForeground(taken);
    pumpWait(kSettleMs);
    if (GetForegroundWindow() == taken) ++taken_;
    pumpWait(static_cast<std::int32_t>(periodMs_) - kSettleMs);
  }
  if (own) DestroyWindow(own);
}

}  // namespace brindel::e2e
