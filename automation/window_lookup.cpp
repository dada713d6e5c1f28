#include "automation/window_lookup.h"

#include "base/window_text.h"
#include "engine/gbk.h"

namespace brindel {
namespace {

constexpr std::size_t kLongestTitleBytes = 255;

// Names and titles are read and matched through the Unicode calls: through the ANSI ones a
// Unicode program's Chinese title is in the system's code page, which need not be 936.
const wchar_t* nullWhenEmpty(const std::wstring& text) {
  return text.empty() ? nullptr : text.c_str();
}

// At most the first 255 bytes, never half a character.
Text cutToWholeCharacters(const Text& text, std::size_t limit) {
  std::size_t end = 0;
  while (end < text.size()) {
    const std::size_t step = static_cast<unsigned char>(text[end]) >= 0x80 ? 2 : 1;
    if (end + step > limit) break;
    end += step;
  }
  return text.substr(0, end);
}

// Handles whose 32-bit reading is negative end the walk, as a failed lookup does.
bool endsWalk(HWND window) {
  return window == nullptr ||
         static_cast<std::int32_t>(reinterpret_cast<std::uintptr_t>(window)) < 0;
}

bool titleContains(const Text& title, const Text& titlePart) {
  return findText(title, titlePart) > 0;
}

}  // namespace

bool answersSoon(HWND window) {
  constexpr UINT kAnswerWithinMs = 100;
  DWORD_PTR result = 0;
  return SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, kAnswerWithinMs, &result) !=
         0;
}

Text windowTitle(HWND window) {
  return cutToWholeCharacters(windowText(window), kLongestTitleBytes);
}

HWND findWindowByTitlePart(const Text& titlePart, const Text& className) {
  // An empty room number is in every title: it would pick the first window of the class, of
  // whatever program, and reception would click and type into it.
  if (titlePart.empty()) return nullptr;
  const std::wstring wideClass = widenGbk(className);
  HWND previous = nullptr;
  for (;;) {
    // A null window name: every window of the class, whatever its title.
    HWND candidate = FindWindowExW(nullptr, previous, wideClass.c_str(), nullptr);
    if (endsWalk(candidate)) return nullptr;
    if (titleContains(windowTitle(candidate), titlePart)) return candidate;
    previous = candidate;
  }
}

HWND findTopWindow(const Text& className, const Text& title, HWND parent, HWND after) {
  const std::wstring wideClass = widenGbk(className);
  const std::wstring wideTitle = widenGbk(title);
  return FindWindowExW(parent, after, nullWhenEmpty(wideClass), nullWhenEmpty(wideTitle));
}

// SetWindowPos on another thread's window waits for that thread: a client that has stopped
// answering would hold Brindel for as long as it hangs. Such a window is left where it is.
void setTopmost(HWND window, bool topmost) {
  if (!answersSoon(window)) return;
  constexpr UINT kKeepPlaceAndSize = SWP_NOMOVE | SWP_NOSIZE;
  if (topmost) {
    SetForegroundWindow(window);
    SetWindowPos(window, HWND_TOPMOST, 0, 0, 0, 0, kKeepPlaceAndSize);
  } else {
    // Raised, never activated: under Wine a raise alone would give another program's window
    // the front, and the person's keys with it.
    SetWindowPos(window, HWND_NOTOPMOST, 0, 0, 0, 0, kKeepPlaceAndSize | SWP_NOACTIVATE);
  }
}

WindowBox windowBox(HWND window) {
  RECT rect{};
  GetWindowRect(window, &rect);
  return {rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top};
}

ScreenPoint clientOrigin(HWND window) {
  if (window == nullptr) window = GetForegroundWindow();
  POINT point{};
  if (!ClientToScreen(window, &point)) return {};
  return {point.x, point.y};
}

ClientPoint cursorInClient(HWND window) {
  ScreenPoint origin;
  if (window != nullptr) origin = clientOrigin(window);
  POINT cursor{};
  if (!GetCursorPos(&cursor)) cursor = {};
  return {cursor.x - origin.x, cursor.y - origin.y};
}

}  // namespace brindel
