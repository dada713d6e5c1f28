#include "support/desk.h"

#include <cstdio>
#include <utility>

#include "automation/message_pump.h"
#include "tests/support/child_process.h"
#include "tests/support/real_input.h"

namespace brindel::e2e {
namespace {

using test_support::absoluteCoordinate;
using test_support::ChildProcess;
using test_support::commandLine;
using test_support::sendMouse;
using test_support::takeForeground;
using test_support::topWindowsOf;
using test_support::waitUntil;
using test_support::windowsPath;
using test_support::windowText;

constexpr char kThirdWindowClass[] = "BrindelTestThirdProgram";
constexpr DWORD kRestMs = 50;  // a hand does not press the button in the instant it arrives
constexpr std::int32_t kLookMs = 20;
constexpr std::int32_t kQuickLookMs = 1;
// How long the front is left to Brindel before it is taken again: 20 to 179 ms, varied in steps.
constexpr std::int32_t kLeaveMinMs = 20;
constexpr std::int32_t kLeaveStepMs = 13;
constexpr std::int32_t kLeaveSpreadMs = 160;
constexpr DWORD kStartTimeoutMs = 20000;
constexpr DWORD kFocusTimeoutMs = 10000;
constexpr DWORD kFocusLookMs = 100;
constexpr DWORD kAnswerTimeoutMs = 5000;
constexpr int kLetters = 26;

HWND createThirdWindow() {
  WNDCLASSA windowClass{};
  windowClass.lpfnWndProc = DefWindowProcA;
  windowClass.hInstance = GetModuleHandleA(nullptr);
  windowClass.lpszClassName = kThirdWindowClass;
  RegisterClassA(&windowClass);
  return CreateWindowExA(0, kThirdWindowClass, "third program", WS_POPUP | WS_VISIBLE | WS_BORDER,
                         20, 20, 200, 120, nullptr, nullptr, windowClass.hInstance, nullptr);
}

std::string freshPersonsClass() {
  static int made = 0;
  return "TypingPerson" + std::to_string(GetCurrentProcessId()) + "_" + std::to_string(++made);
}

// Its title says "keys=N" and names them; -1 when it cannot be read.
int keysInTitle(HWND window) {
  int keys = -1;
  std::sscanf(windowText(window).c_str(), "keys=%d", &keys);
  return keys;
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

ForegroundTaker::ForegroundTaker(HWND target, std::function<std::size_t()> linesBegun, Pace pace)
    : linesBegun_(std::move(linesBegun)), pace_(pace), thread_([this, target] { run(target); }) {}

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

// Tries while the line still waits for its Enter: until the window is in front (once per line),
// or the next line has begun (Brindel has sent this one). Taking it again and again, it looks
// often and lets Brindel hold the client a while of its own, a different while each time, so
// that some of its takes land just after Brindel has won the client back.
bool ForegroundTaker::takeDuring(HWND taken, std::size_t line) {
  const bool again = pace_ == Pace::EveryLook;
  bool inFront = false;
  while (!done_ && linesBegun_() == line) {
    if (GetForegroundWindow() != taken) {
      if (again) pumpWait(kLeaveMinMs + takes_++ * kLeaveStepMs % kLeaveSpreadMs);
      takeForeground(taken);
    }
    pumpWait(again ? kQuickLookMs : kLookMs);  // the activation is handled through messages
    inFront = inFront || GetForegroundWindow() == taken;
    if (inFront && !again) break;
  }
  return inFront;
}

PersonsProgram::PersonsProgram(const std::string& program) {
  const std::string className = freshPersonsClass();
  process_ = ChildProcess(commandLine(windowsPath(program), {className}));
  // The title is written once the boxes are there.
  waitUntil(
      [&] {
        for (HWND window : topWindowsOf(process_.id(), className.c_str())) {
          if (keysInTitle(window) == 0) window_ = window;
        }
        return window_ != nullptr;
      },
      kStartTimeoutMs);
}

bool PersonsProgram::focus(int id) {
  return waitUntil(
      [&] {
        if (hasFocusIn(id)) return true;
        if (bringForward(window_, kFocusLookMs)) clickMiddleOf(box(id));
        return false;
      },
      kFocusTimeoutMs, kFocusLookMs);
}

bool PersonsProgram::hasFocusIn(int id) const {
  GUITHREADINFO thread{};
  thread.cbSize = sizeof thread;
  return GetForegroundWindow() == window_ &&
         GetGUIThreadInfo(GetWindowThreadProcessId(window_, nullptr), &thread) &&
         thread.hwndFocus == box(id);
}

int PersonsProgram::keysReceived() const {
  return keysInTitle(window_);
}

std::string PersonsProgram::keysNamed() const {
  return windowText(window_);
}

// Asked of the box itself: an edit box keeps its text to itself.
std::wstring PersonsProgram::typedIn(int id) const {
  DWORD_PTR length = 0;
  if (!SendMessageTimeoutW(box(id), WM_GETTEXTLENGTH, 0, 0, SMTO_NORMAL, kAnswerTimeoutMs,
                           &length)) {
    return {};
  }
  std::wstring text(length + 1, L'\0');
  DWORD_PTR copied = 0;
  if (!SendMessageTimeoutW(box(id), WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()),
                           SMTO_NORMAL, kAnswerTimeoutMs, &copied)) {
    return {};
  }
  text.resize(copied);
  return text;
}

Typist::Typist(DWORD forMs, std::function<DWORD(int key)> pauseAfter)
    : thread_([this, forMs, pauseAfter = std::move(pauseAfter)] {
        const ULONGLONG end = GetTickCount64() + forMs;
        for (int key = 0; GetTickCount64() < end; ++key) {
          pressKey(static_cast<WORD>('A' + key % kLetters));
          ++pressed_;
          Sleep(pauseAfter(key));  // the person's pace, not a wait for anything
        }
        done_ = true;
      }) {}

void Typist::finish() {
  if (thread_.joinable()) thread_.join();
}

std::wstring Typist::typed() const {
  std::wstring text;
  for (int key = 0; key < pressed_; ++key) text += static_cast<wchar_t>(L'a' + key % kLetters);
  return text;
}

}  // namespace brindel::e2e
