#include "base/window_text.h"

#include <string>

#include "engine/gbk.h"

namespace brindel {

// GetWindowTextLengthW would send another program's window a message and wait for its answer;
// a buffer that grows until the text fits asks nothing of it.
Text windowText(HWND window) {
  std::wstring buffer(256, L'\0');
  for (;;) {
    const int capacity = static_cast<int>(buffer.size());
    const int copied = GetWindowTextW(window, buffer.data(), capacity);
    if (copied <= 0) return {};
    if (copied < capacity - 1) return narrowGbk(buffer.data(), copied);
    buffer.assign(buffer.size() * 2, L'\0');
  }
}

}  // namespace brindel
