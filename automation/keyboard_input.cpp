#include "automation/keyboard_input.h"

#include <array>

#include "automation/foreground.h"
#include "automation/input_gate.h"
#include "automation/message_pump.h"
#include "automation/window_lookup.h"
#include "engine/gbk.h"

namespace brindel {
namespace {

constexpr std::int32_t kKeyPauseMs = 50;

// The injected key events a message may still come from. A message of SendInput carries the
// time stamp given in its record; one of keybd_event carries the system's time of the call,
// which the slack allows for.
struct Injection {
  BYTE key = 0;
  DWORD from = 0;
  DWORD to = 0;
};
constexpr std::size_t kInjectionsKept = 16;
constexpr DWORD kStampSlackMs = 20;
thread_local std::array<Injection, kInjectionsKept> injections;
thread_local std::size_t nextInjection = 0;

void remember(std::int32_t key, DWORD from, DWORD to) {
  injections[nextInjection] = {static_cast<BYTE>(key), from, to};
  nextInjection = (nextInjection + 1) % kInjectionsKept;
}

bool isKeyMessage(UINT message) {
  return message == WM_KEYDOWN || message == WM_KEYUP || message == WM_SYSKEYDOWN ||
         message == WM_SYSKEYUP;
}

#if defined(_WIN32) && !defined(_WIN64)
static_assert(sizeof(INPUT) == 28, "SendInput is handed the 28-byte keyboard record");
#endif

void chordEvent(std::int32_t code, DWORD flags) {
  const DWORD from = GetTickCount();
  keybd_event(static_cast<BYTE>(code), 0, flags, kOwnKeyMark);
  remember(code, from, GetTickCount());
}

INPUT keyRecord(std::int32_t key) {
  INPUT record{};
  record.type = INPUT_KEYBOARD;
  record.ki.wVk = static_cast<WORD>(key);
  record.ki.wScan = static_cast<WORD>(MapVirtualKeyA(static_cast<UINT>(key), MAPVK_VK_TO_VSC));
  record.ki.dwExtraInfo = kOwnKeyMark;
  return record;
}

void sendKeyEvent(INPUT& record, DWORD flags) {
  record.ki.dwFlags = flags;
  record.ki.time = GetTickCount();
  remember(record.ki.wVk, record.ki.time, record.ki.time);
  SendInput(1, &record, sizeof(INPUT));
}

// Joining the input of a thread that has stopped answering would hold this one: false then.
bool focusWindow(HWND window) {
  if (!answersSoon(window)) return false;
  {
    const JoinedInput joined(window);
    SetFocus(window);
  }
  pumpDelay(kKeyPauseMs);
  return true;
}

}  // namespace

void pressChord(std::int32_t key, std::int32_t modifier1, std::int32_t modifier2,
                std::int32_t modifier3) {
  // Releases in the order of the presses, not in reverse: the modifiers go up first.
  for (DWORD flags : {DWORD{0}, DWORD{KEYEVENTF_KEYUP}}) {
    if (modifier3 != 0) chordEvent(modifier3, flags);
    if (modifier2 != 0) chordEvent(modifier2, flags);
    chordEvent(modifier1, flags);
    chordEvent(key, flags);
  }
}

// A Unicode window takes its characters as UTF-16 units; an ANSI one as the bytes of its code
// page, a GBK character as its lead byte and then its trail byte.
void typeText(HWND window, const Text& text) {
  if (IsWindowUnicode(window)) {
    for (wchar_t unit : widenGbk(text)) PostMessageW(window, WM_CHAR, unit, 0);
    return;
  }
  for (unsigned char byte : text) PostMessageA(window, WM_CHAR, byte, 0);
}

bool sendKey(HWND window, std::int32_t key, std::int32_t count, bool extended) {
  if (window != nullptr && (!IsWindow(window) || !focusWindow(window))) return false;
  if (count < 1) count = 1;
  const DWORD extendedFlag = extended ? KEYEVENTF_EXTENDEDKEY : 0;
  INPUT record = keyRecord(key);
  for (std::int32_t i = 0; i < count; ++i) {
    // The pauses dispatch messages: meanwhile the person may have brought another window to
    // the front, which would get the key.
    if (window != nullptr && !bringToFront(GetAncestor(window, GA_ROOT))) return false;
    // The release follows the press at once: a window that took the front between the two
    // would get a lone release. The pauses of both come after.
    sendKeyEvent(record, extendedFlag);
    sendKeyEvent(record, extendedFlag | KEYEVENTF_KEYUP);
    // Another window that took the front as the key went may have got it instead: counted as
    // not pressed, so that nothing is typed onto a line that may still wait for its Enter.
    const bool stayedInFront =
        window == nullptr || GetForegroundWindow() == GetAncestor(window, GA_ROOT);
    pumpDelay(2 * kKeyPauseMs);
    if (!stayedInFront) return false;
  }
  return true;
}

bool isOwnInjectedKey(const MSG& message) {
  if (!isKeyMessage(message.message)) return false;
  const auto key = static_cast<BYTE>(message.wParam);
  for (const Injection& injection : injections) {
    // Unsigned differences stay right across the wrap of the tick count.
    const bool inTime = message.time - (injection.from - kStampSlackMs) <=
                        (injection.to - injection.from) + 2 * kStampSlackMs;
    if (injection.key == key && injection.key != 0 && inTime) return true;
  }
  return false;
}

}  // namespace brindel
