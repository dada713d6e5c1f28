#include "automation/input_gate.h"

#include <atomic>
#include <future>

namespace brindel {
namespace {

// The hooks' procedures take no context: the one gate of the process.
std::atomic<InputGate*> activeGate{nullptr};

LRESULT CALLBACK keyboardHook(int code, WPARAM message, LPARAM data) {
  InputGate* gate = activeGate.load();
  if (code == HC_ACTION && gate != nullptr) {
    const LRESULT verdict = gate->onKey(message, *reinterpret_cast<const KBDLLHOOKSTRUCT*>(data));
    if (verdict != 0) return verdict;
  }
  return CallNextHookEx(nullptr, code, message, data);
}

// Under Wine, a window raised under a resting pointer (the client brought to the front, say)
// makes a mouse move of its own to the same point: only a move elsewhere, a button or the
// wheel is the person's.
LRESULT CALLBACK mouseHook(int code, WPARAM message, LPARAM data) {
  static POINT lastPoint{-1, -1};
  InputGate* gate = activeGate.load();
  const auto& mouse = *reinterpret_cast<const MSLLHOOKSTRUCT*>(data);
  if (code == HC_ACTION && gate != nullptr && mouse.dwExtraInfo != kOwnKeyMark) {
    const bool moved = mouse.pt.x != lastPoint.x || mouse.pt.y != lastPoint.y;
    if (message != WM_MOUSEMOVE || moved) gate->onPersonsInput();
    lastPoint = mouse.pt;
  }
  return CallNextHookEx(nullptr, code, message, data);
}

HWND topLevelInFront() {
  HWND front = GetForegroundWindow();
  return front ? GetAncestor(front, GA_ROOT) : nullptr;
}

}  // namespace

InputGate::InputGate() {
  std::promise<bool> installed;
  std::future<bool> ready = installed.get_future();
  thread_ = std::thread([this, &installed] {
    threadId_ = GetCurrentThreadId();
    // The thread's message queue made before anyone may post to it: a WM_QUIT posted to a
    // thread without one is lost, and the gate's end would wait for this thread for good.
    MSG message;
    PeekMessageW(&message, nullptr, WM_USER, WM_USER, PM_NOREMOVE);
    HINSTANCE module = GetModuleHandleW(nullptr);
    HHOOK keyboard = SetWindowsHookExW(WH_KEYBOARD_LL, keyboardHook, module, 0);
    HHOOK mouse = SetWindowsHookExW(WH_MOUSE_LL, mouseHook, module, 0);
    installed.set_value(keyboard != nullptr);
    while (GetMessageW(&message, nullptr, 0, 0) > 0) DispatchMessageW(&message);
    if (mouse) UnhookWindowsHookEx(mouse);
    if (keyboard) UnhookWindowsHookEx(keyboard);
  });
  if (ready.get()) activeGate.store(this);
}

InputGate::~InputGate() {
  InputGate* self = this;
  activeGate.compare_exchange_strong(self, nullptr);
  PostThreadMessageW(threadId_, WM_QUIT, 0, 0);
  thread_.join();
}

std::uint32_t InputGate::personIdleMs() const {
  const std::lock_guard lock(mutex_);
  return GetTickCount() - personsLastInput_;
}

void InputGate::hold(HWND target) {
  const std::lock_guard lock(mutex_);
  target_ = target;
  ownHeldBack_ = 0;
}

bool InputGate::holding() const {
  const std::lock_guard lock(mutex_);
  return target_ != nullptr;
}

int InputGate::ownKeysHeldBack() const {
  const std::lock_guard lock(mutex_);
  return ownHeldBack_;
}

// The hold lasts until no held key is left, so a key the person presses meanwhile comes after
// those held before it.
void InputGate::release() {
  for (;;) {
    std::vector<HeldKey> keys;
    HWND target = nullptr;
    {
      const std::lock_guard lock(mutex_);
      if (held_.empty()) {
        target_ = nullptr;
        return;
      }
      keys.swap(held_);
      target = target_;
    }
    if (topLevelInFront() != target) giveBack(keys);
  }
}

void InputGate::giveBack(const std::vector<HeldKey>& keys) const {
  std::vector<INPUT> records;
  for (const HeldKey& key : keys) {
    INPUT record{};
    record.type = INPUT_KEYBOARD;
    record.ki.wVk = static_cast<WORD>(key.key);
    record.ki.wScan = static_cast<WORD>(key.scan);
    record.ki.dwFlags = ((key.flags & LLKHF_UP) ? KEYEVENTF_KEYUP : 0) |
                        ((key.flags & LLKHF_EXTENDED) ? KEYEVENTF_EXTENDEDKEY : 0);
    record.ki.dwExtraInfo = kReplayedKeyMark;
    records.push_back(record);
  }
  SendInput(static_cast<UINT>(records.size()), records.data(), sizeof(INPUT));
}

LRESULT InputGate::onKey(WPARAM, const KBDLLHOOKSTRUCT& key) {
  if (key.dwExtraInfo == kReplayedKeyMark) return 0;
  const std::lock_guard lock(mutex_);
  if (key.dwExtraInfo == kOwnKeyMark) return passesOwnKey(key) ? 0 : 1;
  personsLastInput_ = GetTickCount();
  if (target_ == nullptr) return 0;
  held_.push_back({key.vkCode, key.scanCode, key.flags});
  return 1;
}

void InputGate::onPersonsInput() {
  const std::lock_guard lock(mutex_);
  personsLastInput_ = GetTickCount();
}

// Called with the lock held, on the hooks' thread.
bool InputGate::passesOwnKey(const KBDLLHOOKSTRUCT& key) {
  bool& down = ownDown_[key.vkCode & 0xFF];
  if (key.flags & LLKHF_UP) {
    const bool wentDown = down;
    down = false;
    return wentDown || target_ == nullptr;
  }
  const bool passes = target_ == nullptr || (ownHeldBack_ == 0 && topLevelInFront() == target_);
  if (passes) {
    down = true;
  } else {
    ++ownHeldBack_;
  }
  return passes;
}

}  // namespace brindel
