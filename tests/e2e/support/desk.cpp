#include "support/desk.h"

#include <utility>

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
constexpr std::int32_t kLookMs = 20;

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

ForegroundTaker::ForegroundTaker(HWND target, std::function<std::size_t()> linesBegun)
    : linesBegun_(std::move(linesBegun)), thread_([this, target] { run(target); }) {}

ForegroundTaker::~ForegroundTaker() {
  done_ = true;
  thread_.join();
}

// The third window lives on this thread, which keeps dispatching its messages between looks.
void ForegroundTaker::run(HWND target) {
  HWND own = target ? nullptr : createThirdWindow();
  HWND taken = target ? target : own;
  std::size_t handled = linesBegun_();
  while (!done_) {
    pumpWait(kLookMs);
    const std::size_t begun = linesBegun_();
    if (begun == handled) continue;
    handled = begun;
    if (takeDuring(taken, begun)) ++taken_;
  }
  if (own) DestroyWindow(own);
}

// Tries while the line still waits for its Enter: until the window is in front, or the next
// line has begun (Brindel has sent this one).
bool ForegroundTaker::takeDuring(HWND taken, std::size_t line) {
  while (!done_ && linesBegun_() == line) {
    takeForeground(taken);
    pumpWait(kLookMs);  // the activation is handled through messages
    if (GetForegroundWindow() == taken) return true;
  }
  return false;
}

}  // namespace brindel::e2e
