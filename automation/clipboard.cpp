#include "automation/clipboard.h"

#include <windows.h>

#include <cstring>

#include "base/scoped_win.h"

namespace brindel {

Text clipboardText() {
  ScopedClipboard clipboard;
  if (!clipboard.isOpen()) return {};
  HANDLE data = GetClipboardData(CF_TEXT);
  if (data == nullptr) return {};
  ScopedGlobalLock locked(static_cast<HGLOBAL>(data));
  const auto* bytes = static_cast<const char*>(locked.data());
  if (bytes == nullptr) return {};
  return Text(bytes, strnlen(bytes, locked.size()));
}

std::uint32_t clipboardSequence() {
  return GetClipboardSequenceNumber();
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
