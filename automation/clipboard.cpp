#include "automation/clipboard.h"

#include <windows.h>

#include <cstring>

#include "base/scoped_win.h"

namespace brindel {

// Read as Unicode: a Unicode program's copy is there as it is, an ANSI program's is converted by
// the system, and CF_TEXT would be in the system's code page, which need not be 936.
Text clipboardText(FollowingNarrower& narrower) {
  ScopedClipboard clipboard;
  if (!clipboard.isOpen()) return {};
  HANDLE data = GetClipboardData(CF_UNICODETEXT);
  if (data == nullptr) return {};
  ScopedGlobalLock locked(static_cast<HGLOBAL>(data));
  const auto* units = static_cast<const wchar_t*>(locked.data());
  if (units == nullptr) return {};
  return narrower.narrow(std::wstring_view(units, locked.size() / sizeof(wchar_t)));
}

std::uint32_t clipboardSequence() {
  return GetClipboardSequenceNumber();
}

namespace {

DWORD processOf(HWND window) {
  DWORD process = 0;
  if (window != nullptr) GetWindowThreadProcessId(window, &process);
  return process;
}

}  // namespace

bool clipboardOwnedByProcessOf(HWND window) {
  const DWORD process = processOf(window);
  return process != 0 && processOf(GetClipboardOwner()) == process;
}

bool putClipboardBytes(unsigned format, const std::string& bytes) {
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
  if (block == nullptr) return false;
  bool filled = false;
  {
    ScopedGlobalLock locked(block);
    if (locked.data() != nullptr) {
      std::memcpy(locked.data(), bytes.data(), bytes.size());
      filled = true;
    }
  }
  // Once SetClipboardData succeeds the block belongs to the clipboard.
  if (!filled || SetClipboardData(format, block) == nullptr) {
    GlobalFree(block);
    return false;
  }
  return true;
}

}  // namespace brindel
