#include "driver/brindel_driver.h"

#include <commctrl.h>

#include <algorithm>

#include "base/scoped_win.h"
#include "contract/control_table.h"
#include "engine/gbk.h"

namespace brindel::driver {
namespace {

constexpr int kCellUnits = 512;

// A block of memory lent in another process for the length of one request.
class RemoteBlock {
 public:
  RemoteBlock(DWORD processId, SIZE_T size)
      : process_(OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE,
                             processId)),
        address_(process_ ? VirtualAllocEx(process_.get(), nullptr, size, MEM_COMMIT | MEM_RESERVE,
                                           PAGE_READWRITE)
                          : nullptr) {}
  ~RemoteBlock() {
    if (address_) VirtualFreeEx(process_.get(), address_, 0, MEM_RELEASE);
  }
  RemoteBlock(const RemoteBlock&) = delete;
  RemoteBlock& operator=(const RemoteBlock&) = delete;

  char* address() const { return static_cast<char*>(address_); }
  bool write(SIZE_T offset, const void* data, SIZE_T size) const {
    return WriteProcessMemory(process_.get(), address() + offset, data, size, nullptr) != 0;
  }
  bool read(SIZE_T offset, void* data, SIZE_T size) const {
    return ReadProcessMemory(process_.get(), address() + offset, data, size, nullptr) != 0;
  }

 private:
  ScopedHandle process_;
  void* address_;
};

std::optional<LRESULT> ask(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                           unsigned timeoutMs) {
  DWORD_PTR result = 0;
  if (!SendMessageTimeoutW(window, message, wParam, lParam, SMTO_NORMAL, timeoutMs, &result)) {
    return std::nullopt;
  }
  return static_cast<LRESULT>(result);
}

// How long the notice box may take to answer the click on its OK button.
constexpr unsigned kNoticeAnswerMs = 5000;

struct BrindelProcess {
  ScopedHandle process;
  DWORD id = 0;
};

// Started apart from this program, with no standard handles: Brindel holds none of this
// program's, so a pipe that reads this program's output ends with it (without them, Wine hands
// the child this program's own even when it inherits nothing).
std::optional<BrindelProcess> startBrindel(const std::wstring& program) {
  std::wstring line = L"\"" + program + L"\"";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  PROCESS_INFORMATION started{};
  if (!CreateProcessW(program.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                      &startup, &started)) {
    return std::nullopt;
  }
  ScopedHandle thread(started.hThread);
  return BrindelProcess{ScopedHandle(started.hProcess), started.dwProcessId};
}

// The process of a Brindel that runs already, opened only to see whether it ends.
BrindelProcess processOf(HWND window) {
  BrindelProcess brindel;
  GetWindowThreadProcessId(window, &brindel.id);
  brindel.process = ScopedHandle(OpenProcess(SYNCHRONIZE, FALSE, brindel.id));
  return brindel;
}

bool hasEnded(HANDLE process) {
  return process && WaitForSingleObject(process, 0) == WAIT_OBJECT_0;
}

// The main window of the process once it is shown, or null.
HWND shownBrindelWindowOf(DWORD processId) {
  const std::wstring caption = utf16(kWindowCaption);
  for (HWND window = FindWindowExW(nullptr, nullptr, nullptr, caption.c_str()); window;
       window = FindWindowExW(nullptr, window, nullptr, caption.c_str())) {
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner == processId && IsWindowVisible(window)) return window;
  }
  return nullptr;
}

// Closes the process's notice box whenever it shows, until the main window shows.
LaunchOutcome awaitShownWindow(const BrindelProcess& brindel, LaunchOutcome ready,
                               unsigned timeoutMs) {
  bool ended = false;
  const bool done = waitUntil(
      [&] {
        if (HWND notice = findNoticeBox(brindel.id)) dismissNotice(notice, kNoticeAnswerMs);
        if (shownBrindelWindowOf(brindel.id)) return true;
        ended = hasEnded(brindel.process.get());
        return ended;
      },
      timeoutMs);
  if (!done) return LaunchOutcome::TimedOut;
  return ended ? LaunchOutcome::Ended : ready;
}

RECT rectInParent(HWND child, HWND parent) {
  RECT rect{};
  GetWindowRect(child, &rect);
  MapWindowPoints(HWND_DESKTOP, parent, reinterpret_cast<POINT*>(&rect), 2);
  return rect;
}

}  // namespace

bool waitUntil(const std::function<bool()>& condition, unsigned timeoutMs, unsigned pollMs) {
  const ULONGLONG deadline = GetTickCount64() + timeoutMs;
  while (!condition()) {
    if (GetTickCount64() >= deadline) return false;
    Sleep(pollMs);
  }
  return true;
}

// Brindel's window and its notice are found and read through the Unicode calls, so that their
// Chinese texts match whatever the system's code page.
HWND findNoticeBox(DWORD processId) {
  const std::wstring title = utf16(kNoticeTitle);
  for (HWND box = FindWindowExW(nullptr, nullptr, L"#32770", title.c_str()); box;
       box = FindWindowExW(nullptr, box, L"#32770", title.c_str())) {
    DWORD owner = 0;
    GetWindowThreadProcessId(box, &owner);
    if (processId == 0 || owner == processId) return box;
  }
  return nullptr;
}

void dismissNotice(HWND box, unsigned timeoutMs) {
  if (HWND ok = GetDlgItem(box, IDOK)) {
    ask(ok, BM_CLICK, 0, 0, timeoutMs);
  } else {
    PostMessageW(box, WM_COMMAND, IDOK, 0);
  }
}

HWND findBrindelWindow() {
  return FindWindowW(nullptr, utf16(kWindowCaption).c_str());
}

LaunchOutcome launchBrindel(const std::wstring& program, unsigned timeoutMs) {
  if (HWND running = findBrindelWindow()) {
    return awaitShownWindow(processOf(running), LaunchOutcome::AlreadyRunning, timeoutMs);
  }
  std::optional<BrindelProcess> started = startBrindel(program);
  if (!started) return LaunchOutcome::CannotStart;
  return awaitShownWindow(*started, LaunchOutcome::Started, timeoutMs);
}

HWND findControl(HWND mainWindow, ControlId control) {
  const ControlSpec& spec = specOf(control);
  for (HWND child = FindWindowExW(mainWindow, nullptr, nullptr, nullptr); child;
       child = FindWindowExW(mainWindow, child, nullptr, nullptr)) {
    const RECT rect = rectInParent(child, mainWindow);
    if (rect.left == spec.place.x && rect.top == spec.place.y &&
        rect.right - rect.left == spec.size.width && rect.bottom - rect.top == spec.size.height) {
      return child;
    }
  }
  return nullptr;
}

bool isReceptionRunning(HWND mainWindow) {
  HWND startButton = findControl(mainWindow, controls::kStartButton);
  return startButton && !IsWindowEnabled(startButton);
}

bool click(HWND control, unsigned timeoutMs) {
  return control && ask(control, BM_CLICK, 0, 0, timeoutMs).has_value();
}

bool setControlText(HWND control, const Text& text, unsigned timeoutMs) {
  const std::wstring wide = widenGbk(text);
  return control &&
         ask(control, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(wide.c_str()), timeoutMs).has_value();
}

std::optional<bool> isTicked(HWND box, unsigned timeoutMs) {
  const std::optional<LRESULT> state = ask(box, BM_GETCHECK, 0, 0, timeoutMs);
  if (!state) return std::nullopt;
  return *state == BST_CHECKED;
}

SwitchChange setSwitch(HWND box, bool ticked, unsigned timeoutMs) {
  const std::optional<bool> now = isTicked(box, timeoutMs);
  if (!now) return SwitchChange::NoAnswer;
  if (*now == ticked) return SwitchChange::AlreadySo;
  return click(box, timeoutMs) ? SwitchChange::Clicked : SwitchChange::NoAnswer;
}

bool sendFeedback(HWND label, unsigned timeoutMs) {
  return label && ask(label, kLabelFeedbackMessage, 0, 0, timeoutMs).has_value();
}

void postFeedback(HWND label) {
  PostMessageW(label, kLabelFeedbackMessage, 0, 0);
}

bool startGreeting(HWND mainWindow, const Text& room, unsigned timeoutMs) {
  return setControlText(findControl(mainWindow, controls::kRoomBox), room, timeoutMs) &&
         click(findControl(mainWindow, controls::kGreetingSwitch), timeoutMs) &&
         click(findControl(mainWindow, controls::kStartButton), timeoutMs);
}

std::optional<Text> controlText(HWND control, unsigned timeoutMs) {
  const std::optional<LRESULT> length = ask(control, WM_GETTEXTLENGTH, 0, 0, timeoutMs);
  if (!length) return std::nullopt;
  std::wstring text(static_cast<std::size_t>(*length) + 1, L'\0');
  const std::optional<LRESULT> copied =
      ask(control, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()), timeoutMs);
  if (!copied) return std::nullopt;
  return narrowGbk(text.data(), static_cast<int>(*copied));
}

std::optional<int> logRowCount(HWND list, unsigned timeoutMs) {
  const std::optional<LRESULT> count = ask(list, LVM_GETITEMCOUNT, 0, 0, timeoutMs);
  if (!count) return std::nullopt;
  return static_cast<int>(*count);
}

std::optional<Text> logCell(HWND list, int row, int column, unsigned timeoutMs) {
  DWORD processId = 0;
  GetWindowThreadProcessId(list, &processId);
  const RemoteBlock block(processId, sizeof(LVITEMW) + kCellUnits * sizeof(wchar_t));
  if (!block.address()) return std::nullopt;
  LVITEMW item{};
  item.iSubItem = column;
  item.pszText = reinterpret_cast<wchar_t*>(block.address() + sizeof item);
  item.cchTextMax = kCellUnits;
  if (!block.write(0, &item, sizeof item)) return std::nullopt;
  const std::optional<LRESULT> copied = ask(list, LVM_GETITEMTEXTW, static_cast<WPARAM>(row),
                                            reinterpret_cast<LPARAM>(block.address()), timeoutMs);
  if (!copied) return std::nullopt;
  std::wstring text(static_cast<std::size_t>(std::min<LRESULT>(*copied, kCellUnits - 1)), L'\0');
  if (!block.read(sizeof item, text.data(), text.size() * sizeof(wchar_t))) return std::nullopt;
  return narrowGbk(text);
}

}  // namespace brindel::driver
