// A program the person types into, in a process of its own: a window with two edit boxes, ids 1
// and 2, that keep what is typed into them, as a text editor or a form would. Its title counts
// the key events, presses and releases, that reached any window of it, and names the first
// few: "keys=N 0d+ 0d-" (the virtual key in hex, + pressed, - released). It does nothing to
// keep its focus when it loses the front and gets it back: a window whose focus is given back to
// the same box had it given back from outside. Usage: typing_person.exe CLASS_NAME

#include <windows.h>

#include <cwchar>
#include <string>

namespace {

constexpr UINT_PTR kGiveUpTimer = 1;
constexpr UINT kGiveUpMs = 180000;  // never outlive a test that failed to close it
constexpr int kFirstBox = 1;
constexpr int kSecondBox = 2;

constexpr int kKeysNamed = 40;

int keys = 0;
std::wstring named;

void showKeys(HWND window) {
  wchar_t count[32];
  std::swprintf(count, 32, L"keys=%d", keys);
  SetWindowTextW(window, (count + named).c_str());
}

void count(const MSG& message) {
  if (keys++ >= kKeysNamed) return;
  wchar_t name[8];
  const bool down = message.message == WM_KEYDOWN || message.message == WM_SYSKEYDOWN;
  std::swprintf(name, 8, L" %02x%c", static_cast<unsigned>(message.wParam & 0xFF),
                down ? L'+' : L'-');
  named += name;
}

bool isKeyEvent(UINT message) {
  return message == WM_KEYDOWN || message == WM_KEYUP || message == WM_SYSKEYDOWN ||
         message == WM_SYSKEYUP;
}

LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_TIMER:
    case WM_CLOSE:
      DestroyWindow(window);
      return 0;
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
    default:
      return DefWindowProcW(window, message, wParam, lParam);
  }
}

HWND createBox(HWND parent, int id, int top) {
  return CreateWindowExW(0, L"EDIT", L"", WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, 10,
                         top, 360, 28, parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                         GetModuleHandleW(nullptr), nullptr);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc < 2) return 2;
  HINSTANCE instance = GetModuleHandleW(nullptr);
  WNDCLASSW windowClass{};
  windowClass.lpfnWndProc = procedure;
  windowClass.hInstance = instance;
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  windowClass.lpszClassName = argv[1];
  if (!RegisterClassW(&windowClass)) return 3;
  HWND window = CreateWindowExW(0, argv[1], L"", WS_OVERLAPPEDWINDOW, 600, 600, 400, 140, nullptr,
                                nullptr, instance, nullptr);
  if (window == nullptr) return 4;
  if (!createBox(window, kFirstBox, 10) || !createBox(window, kSecondBox, 50)) return 4;
  ShowWindow(window, SW_SHOWNOACTIVATE);  // the test brings it forward as a person would
  SetTimer(window, kGiveUpTimer, kGiveUpMs, nullptr);
  showKeys(window);  // the title tells the test that the boxes are there

  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    if (isKeyEvent(message.message)) {
      count(message);
      showKeys(window);
    }
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  return 0;
}
