#include "test_windows.h"

#include <atomic>
#include <utility>

#include "automation/message_pump.h"
#include "engine/gbk.h"

namespace brindel::test_support {
namespace {

constexpr UINT kMarker = WM_APP + 0x2A;

bool isRecorded(UINT message) {
  return (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST) || message == WM_CONTEXTMENU ||
         message == WM_CHAR || message == WM_KEYDOWN || message == WM_KEYUP ||
         message == WM_SETFOCUS;
}

// The class's kind makes its windows ANSI or Unicode windows.
void registerClass(const std::string& name, WNDPROC procedure, bool unicode) {
  if (unicode) {
    const std::wstring wideName = widenGbk(name);
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = wideName.c_str();
    RegisterClassW(&windowClass);
    return;
  }
  WNDCLASSA windowClass{};
  windowClass.lpfnWndProc = procedure;
  windowClass.hInstance = GetModuleHandleA(nullptr);
  windowClass.lpszClassName = name.c_str();
  RegisterClassA(&windowClass);
}

HWND createWindow(bool unicode, DWORD exStyle, const std::string& className,
                  const std::string& title, DWORD style, const RECT& r, HWND parent, void* param) {
  if (unicode) {
    return CreateWindowExW(exStyle, widenGbk(className).c_str(), widenGbk(title).c_str(), style,
                           r.left, r.top, r.right - r.left, r.bottom - r.top, parent, nullptr,
                           GetModuleHandleW(nullptr), param);
  }
  return CreateWindowExA(exStyle, className.c_str(), title.c_str(), style, r.left, r.top,
                         r.right - r.left, r.bottom - r.top, parent, nullptr,
                         GetModuleHandleA(nullptr), param);
}

LRESULT defaultProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return IsWindowUnicode(window) ? DefWindowProcW(window, message, wParam, lParam)
                                 : DefWindowProcA(window, message, wParam, lParam);
}

DWORD foldSides(DWORD key) {
  switch (key) {
    case VK_LSHIFT:
    case VK_RSHIFT:
      return VK_SHIFT;
    case VK_LCONTROL:
    case VK_RCONTROL:
      return VK_CONTROL;
    case VK_LMENU:
    case VK_RMENU:
      return VK_MENU;
    default:
      return key;
  }
}

std::atomic<KeyRecorder*> activeRecorder{nullptr};

}  // namespace

bool eventually(const std::function<bool()>& condition, std::chrono::milliseconds timeout) {
  const auto end = std::chrono::steady_clock::now() + timeout;
  while (!condition()) {
    if (std::chrono::steady_clock::now() > end) return false;
    pumpWait(20);
  }
  return true;
}

std::string uniqueClassName(const std::string& stem) {
  static std::atomic<int> counter{0};
  return "BrindelTest_" + stem + "_" + std::to_string(GetCurrentProcessId()) + "_" +
         std::to_string(counter++);
}

PlainWindow::PlainWindow(const std::string& className, Options options) {
  registerClass(className, options.unicode ? DefWindowProcW : DefWindowProcA, options.unicode);
  hwnd_ = createWindow(options.unicode, options.exStyle, className, options.title, options.style,
                       options.place, options.parent, nullptr);
}

PlainWindow::~PlainWindow() {
  destroy();
}

void PlainWindow::destroy() {
  if (hwnd_ != nullptr) DestroyWindow(hwnd_);
  hwnd_ = nullptr;
}

RecordingWindow::RecordingWindow(Options options) : className_(uniqueClassName("Recording")) {
  std::unique_lock lock(mutex_);
  thread_ = std::thread([this, options] { run(options); });
  changed_.wait(lock, [this] { return threadId_ != 0; });
}

RecordingWindow::~RecordingWindow() {
  PostMessageA(hwnd_, WM_CLOSE, 0, 0);
  thread_.join();
}

void RecordingWindow::run(Options options) {
  registerClass(className_, procedure, options.unicode);
  HWND window = createWindow(options.unicode, 0, className_, "recording", WS_POPUP, options.place,
                             nullptr, this);
  if (options.visible) ShowWindow(window, SW_SHOWNORMAL);
  {
    std::lock_guard lock(mutex_);
    hwnd_ = window;
    threadId_ = GetCurrentThreadId();
  }
  changed_.notify_all();
  // A Unicode window's characters must not pass through the system's code page on the way.
  MSG message;
  while ((options.unicode ? GetMessageW(&message, nullptr, 0, 0)
                          : GetMessageA(&message, nullptr, 0, 0)) > 0) {
    TranslateMessage(&message);
    if (options.unicode) {
      DispatchMessageW(&message);
    } else {
      DispatchMessageA(&message);
    }
  }
}

LRESULT CALLBACK RecordingWindow::procedure(HWND window, UINT message, WPARAM wParam,
                                            LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
    SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
  }
  auto* self = reinterpret_cast<RecordingWindow*>(GetWindowLongPtrA(window, GWLP_USERDATA));
  if (self != nullptr && (isRecorded(message) || message == kMarker)) {
    self->record({message, wParam, lParam});
    if (message != WM_SETFOCUS) return 0;
  }
  if (message == WM_CLOSE) {
    DestroyWindow(window);
    return 0;
  }
  if (message == WM_DESTROY) PostQuitMessage(0);
  return defaultProcedure(window, message, wParam, lParam);
}

void RecordingWindow::record(const RecordedMessage& message) {
  {
    std::lock_guard lock(mutex_);
    if (message.message == kMarker) {
      ++markersSeen_;
    } else {
      messages_.push_back(message);
    }
  }
  changed_.notify_all();
}

std::vector<RecordedMessage> RecordingWindow::settle(std::chrono::milliseconds timeout) {
  std::unique_lock lock(mutex_);
  const std::uint64_t marker = ++markersPosted_;
  PostMessageA(hwnd_, kMarker, 0, 0);
  changed_.wait_for(lock, timeout, [&] { return markersSeen_ >= marker; });
  return std::exchange(messages_, {});
}

bool RecordingWindow::waitFor(UINT message, std::chrono::milliseconds timeout) {
  std::unique_lock lock(mutex_);
  return changed_.wait_for(lock, timeout, [&] {
    for (const RecordedMessage& m : messages_) {
      if (m.message == message) return true;
    }
    return false;
  });
}

std::vector<RecordedMessage> RecordingWindow::recorded() {
  std::lock_guard lock(mutex_);
  return messages_;
}

KeyRecorder::KeyRecorder() {
  std::unique_lock lock(mutex_);
  thread_ = std::thread([this] { run(); });
  changed_.wait(lock, [this] { return ready_; });
}

KeyRecorder::~KeyRecorder() {
  PostThreadMessageA(threadId_, WM_QUIT, 0, 0);
  thread_.join();
}

void KeyRecorder::run() {
  activeRecorder = this;
  MSG message;
  PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE);  // the thread's queue, for WM_QUIT
  HHOOK hook = SetWindowsHookExA(WH_KEYBOARD_LL, hookProcedure, GetModuleHandleA(nullptr), 0);
  {
    std::lock_guard lock(mutex_);
    threadId_ = GetCurrentThreadId();
    hook_ = hook;
    ready_ = true;
  }
  changed_.notify_all();
  while (GetMessageA(&message, nullptr, 0, 0) > 0) DispatchMessageA(&message);
  if (hook != nullptr) UnhookWindowsHookEx(hook);
  activeRecorder = nullptr;
}

LRESULT CALLBACK KeyRecorder::hookProcedure(int code, WPARAM wParam, LPARAM lParam) {
  KeyRecorder* self = activeRecorder;
  const auto* info = reinterpret_cast<const KBDLLHOOKSTRUCT*>(lParam);
  if (code == HC_ACTION && self != nullptr && (info->flags & LLKHF_INJECTED) != 0) {
    {
      std::lock_guard lock(self->mutex_);
      self->events_.push_back({foldSides(info->vkCode), (info->flags & LLKHF_UP) != 0,
                               (info->flags & LLKHF_EXTENDED) != 0, info->scanCode, info->time});
    }
    self->changed_.notify_all();
  }
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

std::vector<KeyEvent> KeyRecorder::waitForCount(std::size_t count,
                                                std::chrono::milliseconds timeout) {
  std::unique_lock lock(mutex_);
  changed_.wait_for(lock, timeout, [&] { return events_.size() >= count; });
  return events_;
}

std::vector<KeyEvent> KeyRecorder::events() {
  std::lock_guard lock(mutex_);
  return events_;
}

KeyEvent down(DWORD key) {
  return {key, false};
}
KeyEvent up(DWORD key) {
  return {key, true};
}

}  // namespace brindel::test_support
