// What sendKey hands to the system and what another program then sees: the keyboard records
// exactly as they go into SendInput, the same events through a low-level hook in a helper
// process, and the two threads' input states separated again once the focus has moved.

#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "automation/keyboard_input.h"
#include "automation/message_pump.h"
#include "automation/window_lookup.h"
#include "support/test_windows.h"
#include "tests/support/child_process.h"

namespace brindel {
namespace {

using namespace std::chrono_literals;
using test_support::ChildProcess;
using test_support::commandLine;
using test_support::eventually;
using test_support::uniqueClassName;
using test_support::windowsPath;

constexpr DWORD kKey = VK_F14;  // a key no window reacts to

// ---- The records as they go into SendInput: this program's import of it is redirected to a
// recorder that keeps a copy of each call and passes it on.

struct SentInput {
  UINT count = 0;
  int size = 0;
  std::vector<unsigned char> bytes;
  DWORD tickBefore = 0;
};

std::vector<SentInput> sentInputs;
decltype(&SendInput) realSendInput = nullptr;

UINT WINAPI recordSendInput(UINT count, LPINPUT inputs, int size) {
  SentInput sent{count, size, {}, GetTickCount()};
  const auto* bytes = reinterpret_cast<const unsigned char*>(inputs);
  if (size > 0) sent.bytes.assign(bytes, bytes + static_cast<std::size_t>(size) * count);
  sentInputs.push_back(sent);
  return realSendInput(count, inputs, size);
}

// The slot of this program's import table through which it calls the named user32 function.
void** importSlot(const char* function) {
  auto* base = reinterpret_cast<unsigned char*>(GetModuleHandleA(nullptr));
  const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
  const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
  const IMAGE_DATA_DIRECTORY& imports =
      nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
  const FARPROC target = GetProcAddress(GetModuleHandleA("user32.dll"), function);
  auto* descriptor = reinterpret_cast<IMAGE_IMPORT_DESCRIPTOR*>(base + imports.VirtualAddress);
  for (; descriptor->Name != 0; ++descriptor) {
    auto* slot = reinterpret_cast<void**>(base + descriptor->FirstThunk);
    for (; *slot != nullptr; ++slot) {
      if (*slot == reinterpret_cast<void*>(target)) return slot;
    }
  }
  return nullptr;
}

void setSlot(void** slot, void* value) {
  DWORD old = 0;
  VirtualProtect(slot, sizeof *slot, PAGE_READWRITE, &old);
  *slot = value;
  VirtualProtect(slot, sizeof *slot, old, &old);
}

class SendInputRecorder {
 public:
  SendInputRecorder() : slot_(importSlot("SendInput")) {
    if (slot_ == nullptr) return;
    realSendInput = reinterpret_cast<decltype(&SendInput)>(*slot_);
    sentInputs.clear();
    setSlot(slot_, reinterpret_cast<void*>(&recordSendInput));
  }
  ~SendInputRecorder() {
    if (slot_ != nullptr) setSlot(slot_, reinterpret_cast<void*>(realSendInput));
  }
  bool installed() const { return slot_ != nullptr; }

 private:
  void** slot_;
};

template <typename T>
T fieldAt(const std::vector<unsigned char>& bytes, std::size_t offset) {
  T value{};
  std::memcpy(&value, bytes.data() + offset, sizeof value);
  return value;
}

bool allZero(const std::vector<unsigned char>& bytes, std::size_t from, std::size_t to) {
  for (std::size_t i = from; i < to; ++i) {
    if (bytes[i] != 0) return false;
  }
  return true;
}

// The 28-byte keyboard record: type, wVk, wScan, dwFlags, time, dwExtraInfo, then zeros.
struct RecordCase {
  const char* what;
  DWORD key;
  bool extended;
  DWORD pressFlags;
  DWORD releaseFlags;
};

class InjectedRecordTest : public ::testing::TestWithParam<RecordCase> {};

TEST_P(InjectedRecordTest, EachEventIsOneStampedKeyboardRecord) {
  const RecordCase& c = GetParam();
  ASSERT_EQ(sizeof(void*), 4u) << "the record is the 28-byte one of 32-bit Windows";
  SendInputRecorder recorder;
  ASSERT_TRUE(recorder.installed());
  const DWORD before = GetTickCount();
  sendKey(nullptr, static_cast<std::int32_t>(c.key), 1, c.extended);
  const DWORD after = GetTickCount();
  ASSERT_EQ(sentInputs.size(), 2u);
  const DWORD expectedFlags[] = {c.pressFlags, c.releaseFlags};
  for (std::size_t i = 0; i < 2; ++i) {
    SCOPED_TRACE(i == 0 ? "press" : "release");
    const SentInput& sent = sentInputs[i];
    EXPECT_EQ(sent.count, 1u);
    ASSERT_EQ(sent.size, 28);
    EXPECT_EQ(fieldAt<DWORD>(sent.bytes, 0), static_cast<DWORD>(INPUT_KEYBOARD));
    EXPECT_EQ(fieldAt<WORD>(sent.bytes, 4), c.key);
    EXPECT_EQ(fieldAt<WORD>(sent.bytes, 6), MapVirtualKeyA(c.key, 0));
    EXPECT_EQ(fieldAt<DWORD>(sent.bytes, 8), expectedFlags[i]);
    const DWORD time = fieldAt<DWORD>(sent.bytes, 12);
    EXPECT_NE(time, 0u);
    EXPECT_GE(time, before);
    EXPECT_LE(time, sent.tickBefore);  // read before the call, not after
    EXPECT_LE(time, after);
    // dwExtraInfo: Brindel's own mark, by which its hooks tell its keys from the person's.
    EXPECT_EQ(fieldAt<DWORD>(sent.bytes, 16), 0xB81D0001u);
    EXPECT_TRUE(allZero(sent.bytes, 20, 28));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Keys, InjectedRecordTest,
    ::testing::Values(RecordCase{"plain", kKey, false, 0, KEYEVENTF_KEYUP},
                      RecordCase{"Enter", VK_RETURN, false, 0, KEYEVENTF_KEYUP},
                      RecordCase{"extended", VK_RIGHT, true, KEYEVENTF_EXTENDEDKEY,
                                 KEYEVENTF_EXTENDEDKEY | KEYEVENTF_KEYUP}),
    [](const ::testing::TestParamInfo<RecordCase>& info) { return std::string(info.param.what); });

// ---- The events as a low-level hook in another process sees them.

struct HookedKey {
  DWORD vk = 0, scan = 0, flags = 0, time = 0, tick = 0;
};

class KeyHookProcess {
 public:
  explicit KeyHookProcess(const std::string& output) : output_(output) {
    DeleteFileA(output_.c_str());
    process_ = ChildProcess(
        commandLine(windowsPath(BRINDEL_KEY_HOOK),
                    {className_, output_, std::to_string(kKey), std::to_string(VK_RIGHT)}));
    if (!process_.valid()) return;
    eventually([this] { return (window_ = FindWindowA(className_.c_str(), nullptr)) != nullptr; },
               20s);
  }
  ~KeyHookProcess() {
    if (window_ != nullptr) PostMessageA(window_, WM_CLOSE, 0, 0);
    process_.waitForExit(5000);
  }
  bool ready() const { return window_ != nullptr; }

  std::vector<HookedKey> keys() const {
    std::vector<HookedKey> keys;
    std::ifstream file(output_);
    HookedKey key;
    while (file >> key.vk >> key.scan >> key.flags >> key.time >> key.tick) keys.push_back(key);
    return keys;
  }
  std::vector<HookedKey> waitForKeys(std::size_t count) const {
    std::vector<HookedKey> seen;
    eventually([&] { return (seen = keys()).size() >= count; }, 5s);
    return seen;
  }

 private:
  const std::string className_ = uniqueClassName("KeyHook");
  std::string output_;
  ChildProcess process_;
  HWND window_ = nullptr;
};

std::string hookOutputPath() {
  char directory[MAX_PATH] = {};
  GetTempPathA(sizeof directory, directory);
  return std::string(directory) + "brindel_key_hook_" + std::to_string(GetCurrentProcessId()) +
         ".txt";
}

TEST(InjectedKeySeenByAnotherProgram, CarriesKeyScanFlagsAndATimeStampOfItsMoment) {
  KeyHookProcess hook(hookOutputPath());
  ASSERT_TRUE(hook.ready());
  const DWORD before = GetTickCount();
  sendKey(nullptr, static_cast<std::int32_t>(kKey));
  sendKey(nullptr, VK_RIGHT, 1, true);
  const DWORD after = GetTickCount();
  const std::vector<HookedKey> keys = hook.waitForKeys(4);
  ASSERT_EQ(keys.size(), 4u);
  const DWORD expectedKeys[] = {kKey, kKey, VK_RIGHT, VK_RIGHT};
  const DWORD expectedFlags[] = {LLKHF_INJECTED, LLKHF_INJECTED | LLKHF_UP,
                                 LLKHF_INJECTED | LLKHF_EXTENDED,
                                 LLKHF_INJECTED | LLKHF_EXTENDED | LLKHF_UP};
  for (std::size_t i = 0; i < keys.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(keys[i].vk, expectedKeys[i]);
    EXPECT_EQ(keys[i].scan, MapVirtualKeyA(expectedKeys[i], 0));
    EXPECT_EQ(keys[i].flags & (LLKHF_INJECTED | LLKHF_EXTENDED | LLKHF_UP), expectedFlags[i]);
    EXPECT_NE(keys[i].time, 0u);
    EXPECT_GE(keys[i].time, before);
    EXPECT_LE(keys[i].time, after);
    EXPECT_LE(keys[i].time, keys[i].tick);
  }
  // The pause comes after a press and its release, before the next key.
  EXPECT_GE(keys[2].time - keys[1].time, 80u);
}

// ---- The focus change joins this thread's input to the window's thread only for a moment.

class WindowOnItsOwnThread {
 public:
  WindowOnItsOwnThread() {
    thread_ = std::thread([this] {
      threadId_ = GetCurrentThreadId();
      HWND window = CreateWindowExA(0, "EDIT", "", WS_POPUP | WS_VISIBLE, 900, 700, 100, 30,
                                    nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
      window_ = window;
      MSG message;
      while (!quit_ && GetMessageA(&message, nullptr, 0, 0) > 0) DispatchMessageA(&message);
      DestroyWindow(window);
    });
    eventually([this] { return window_.load() != nullptr; });
  }
  ~WindowOnItsOwnThread() {
    quit_ = true;
    PostThreadMessageA(threadId_, WM_NULL, 0, 0);
    thread_.join();
  }
  HWND window() const { return window_; }
  DWORD threadId() const { return threadId_; }

 private:
  std::atomic<HWND> window_{nullptr};
  std::atomic<DWORD> threadId_{0};
  std::atomic<bool> quit_{false};
  std::thread thread_;
};

TEST(SendKeyFocusChange, LeavesTheTwoThreadsInputSeparate) {
  WindowOnItsOwnThread other;
  ASSERT_NE(other.window(), nullptr);
  sendKey(other.window(), static_cast<std::int32_t>(kKey));
  // Joined, this thread would see the other thread's focus as its own.
  EXPECT_NE(GetFocus(), other.window());
  EXPECT_NE(GetActiveWindow(), other.window());
  // Detaching what is not attached fails.
  EXPECT_FALSE(AttachThreadInput(GetCurrentThreadId(), other.threadId(), FALSE));
}

}  // namespace
}  // namespace brindel
