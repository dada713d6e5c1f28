// demo_operator: the user of the demo. It operates a Brindel that is already running the way a
// user would (closes the start-up notice, types the room number, ticks the greeting switch,
// presses start), reports where the windows are for the screenshots and what Brindel holds
// (for the soak run), and ends both programs.
// Usage: demo_operator operate ROOM | geometry | resources | quit

#include <windows.h>
// After windows.h, which it needs.
#include <commctrl.h>
#include <psapi.h>
#include <winternl.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "base/scoped_win.h"
#include "driver/brindel_driver.h"
#include "engine/client_contract.h"

namespace {

using brindel::driver::waitUntil;

constexpr DWORD kWindowTimeoutMs = 60000;
constexpr DWORD kSendTimeoutMs = 5000;

HWND channelWindow() {
  return FindWindowA(brindel::client::kChannelWindowClass, nullptr);
}

bool dismissNotice() {
  HWND box = nullptr;
  if (!waitUntil([&] { return (box = brindel::driver::findNoticeBox()) != nullptr; },
                 kWindowTimeoutMs)) {
    return false;
  }
  brindel::driver::dismissNotice(box, kSendTimeoutMs);
  return true;
}

// Beside the client rather than over it, so that both windows can be seen at once.
void placeBesideClient(HWND brindel) {
  RECT client{};
  if (HWND channel = channelWindow()) GetWindowRect(channel, &client);
  SetWindowPos(brindel, nullptr, client.right + 10, 40, 0, 0,
               SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

int operate(const std::string& room) {
  if (!dismissNotice()) {
    std::fprintf(stderr, "demo_operator: Brindel's start-up notice did not appear\n");
    return 1;
  }
  HWND brindel = nullptr;
  if (!waitUntil(
          [&] {
            brindel = brindel::driver::findBrindelWindow();
            return brindel && IsWindowVisible(brindel);
          },
          kWindowTimeoutMs)) {
    std::fprintf(stderr, "demo_operator: Brindel's window did not appear\n");
    return 1;
  }
  placeBesideClient(brindel);
  if (!brindel::driver::startGreeting(brindel, room, kSendTimeoutMs)) {
    std::fprintf(stderr, "demo_operator: Brindel did not answer\n");
    return 1;
  }
  std::printf("operator: notice closed, room %s typed, greeting ticked, start pressed\n",
              room.c_str());
  return 0;
}

void printBox(const char* name, HWND window) {
  RECT box{};
  if (window) GetWindowRect(window, &box);
  std::printf("%s %ld %ld %ld %ld\n", name, box.left, box.top, box.right - box.left,
              box.bottom - box.top);
}

int geometry() {
  printBox("client", channelWindow());
  printBox("brindel", brindel::driver::findBrindelWindow());
  return 0;
}

LRESULT sendForResult(HWND window, UINT message) {
  DWORD_PTR result = 0;
  if (!SendMessageTimeoutA(window, message, 0, 0, SMTO_NORMAL, kSendTimeoutMs, &result)) return -1;
  return static_cast<LRESULT>(result);
}

// EnumChildWindows visits every descendant, not only the children.
BOOL CALLBACK countWindow(HWND, LPARAM count) {
  ++*reinterpret_cast<long*>(count);
  return TRUE;
}

struct ProcessWindows {
  DWORD processId;
  long count;
};

// Every window of the process, top-level and child: the part of its USER objects that can be
// counted from outside, for systems where GetGuiResources reports nothing.
BOOL CALLBACK countProcessWindow(HWND window, LPARAM windows) {
  auto& tally = *reinterpret_cast<ProcessWindows*>(windows);
  DWORD owner = 0;
  GetWindowThreadProcessId(window, &owner);
  if (owner == tally.processId) {
    ++tally.count;
    EnumChildWindows(window, countWindow, reinterpret_cast<LPARAM>(&tally.count));
  }
  return TRUE;
}

long windowCountOf(DWORD processId) {
  ProcessWindows tally{processId, 0};
  EnumWindows(countProcessWindow, reinterpret_cast<LPARAM>(&tally));
  return tally.count;
}

long long handleCountOf(HANDLE process) {
  DWORD count = 0;
  return GetProcessHandleCount(process, &count) ? count : -1;
}

// The kernel handles of the process as the system's handle list shows them, for systems where
// GetProcessHandleCount reports 0; -1 when the list cannot be had.
long long listedHandleCountOf(DWORD processId) {
  constexpr NTSTATUS kInfoLengthMismatch = static_cast<NTSTATUS>(0xC0000004L);
  std::vector<char> buffer(1 << 16);
  NTSTATUS status;
  while ((status = NtQuerySystemInformation(SystemHandleInformation, buffer.data(),
                                            static_cast<ULONG>(buffer.size()), nullptr)) ==
             kInfoLengthMismatch &&
         buffer.size() < (64u << 20)) {
    buffer.resize(buffer.size() * 2);
  }
  if (status != 0) return -1;
  const auto& list = *reinterpret_cast<const SYSTEM_HANDLE_INFORMATION*>(buffer.data());
  long long count = 0;
  for (ULONG i = 0; i < list.Count; ++i) count += list.Handle[i].OwnerPid == processId;
  return count;
}

// The live GDI objects in Wine's GDI handle table, which Wine keeps in the process's own memory
// (found through its PEB) and where GetGuiResources is a stub: entries of 24 bytes whose byte
// 14 is the object type, 0 when the slot is free. -1 where there is no such table.
long long wineGdiObjectCountOf(HANDLE process) {
  constexpr size_t kTableOffsetInPeb = sizeof(void*) == 4 ? 0x94 : 0xF8;
  constexpr size_t kEntries = 0x10000, kEntrySize = 24, kTypeOffset = 14;
  PROCESS_BASIC_INFORMATION basic{};
  UINT_PTR table = 0;
  if (NtQueryInformationProcess(process, ProcessBasicInformation, &basic, sizeof basic, nullptr) !=
          0 ||
      !ReadProcessMemory(process,
                         reinterpret_cast<const char*>(basic.PebBaseAddress) + kTableOffsetInPeb,
                         &table, sizeof table, nullptr) ||
      table == 0) {
    return -1;
  }
  std::vector<unsigned char> entries(kEntries * kEntrySize);
  if (!ReadProcessMemory(process, reinterpret_cast<const void*>(table), entries.data(),
                         entries.size(), nullptr)) {
    return -1;
  }
  long long count = 0;
  for (size_t entry = 0; entry < kEntries; ++entry) {
    count += entries[entry * kEntrySize + kTypeOffset] != 0;
  }
  return count;
}

// Committed private memory, summed over the process's address space, for systems where
// GetProcessMemoryInfo leaves PrivateUsage at 0.
long long committedPrivateBytesOf(HANDLE process) {
  long long total = 0;
  MEMORY_BASIC_INFORMATION region{};
  for (const char* address = nullptr;
       VirtualQueryEx(process, address, &region, sizeof region) == sizeof region;
       address = static_cast<const char*>(region.BaseAddress) + region.RegionSize) {
    if (region.State == MEM_COMMIT && region.Type == MEM_PRIVATE) total += region.RegionSize;
  }
  return total;
}

// One line of "name=value" pairs; -1 where a call failed.
int resources() {
  HWND brindel = brindel::driver::findBrindelWindow();
  if (!brindel) {
    std::fprintf(stderr, "demo_operator: Brindel's window is not there\n");
    return 1;
  }
  DWORD processId = 0;
  GetWindowThreadProcessId(brindel, &processId);
  const brindel::ScopedHandle process(
      OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, processId));
  if (!process) {
    std::fprintf(stderr, "demo_operator: cannot open Brindel's process %lu (error %lu)\n",
                 processId, GetLastError());
    return 1;
  }
  PROCESS_MEMORY_COUNTERS_EX memory{};
  memory.cb = sizeof memory;
  const bool haveMemory = GetProcessMemoryInfo(
      process.get(), reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&memory), sizeof memory);
  const HWND log = brindel::driver::findControl(brindel, brindel::controls::kLogList);
  std::printf(
      "pid=%lu gdi=%lu user=%lu handles=%lld private=%lld working=%lld rows=%ld "
      "windows=%ld listed_handles=%lld committed_private=%lld wine_gdi=%lld\n",
      processId, GetGuiResources(process.get(), GR_GDIOBJECTS),
      GetGuiResources(process.get(), GR_USEROBJECTS), handleCountOf(process.get()),
      haveMemory ? static_cast<long long>(memory.PrivateUsage) : -1LL,
      haveMemory ? static_cast<long long>(memory.WorkingSetSize) : -1LL,
      static_cast<long>(log ? sendForResult(log, LVM_GETITEMCOUNT) : -1), windowCountOf(processId),
      listedHandleCountOf(processId), committedPrivateBytesOf(process.get()),
      wineGdiObjectCountOf(process.get()));
  return 0;
}

// Esc ends Brindel; the client is closed like any window.
int quit() {
  if (HWND brindel = brindel::driver::findBrindelWindow()) {
    PostMessageA(brindel::driver::findControl(brindel, brindel::controls::kRoomBox), WM_KEYDOWN,
                 VK_ESCAPE, 0x00010001);
  }
  if (HWND channel = channelWindow()) PostMessageA(channel, WM_CLOSE, 0, 0);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "operate") == 0) return operate(argv[2]);
  if (argc == 2 && std::strcmp(argv[1], "geometry") == 0) return geometry();
  if (argc == 2 && std::strcmp(argv[1], "resources") == 0) return resources();
  if (argc == 2 && std::strcmp(argv[1], "quit") == 0) return quit();
  std::fprintf(stderr, "usage: demo_operator operate ROOM | geometry | resources | quit\n");
  return 2;
}
