// Another program that watches the keyboard as the system delivers it: a low-level keyboard
// hook writes one line per event of the watched key to the output file, as
// "vk scan flags time tick" (the event's time stamp and this program's tick count on receipt).
// It shows a message-only window of the given class once the hook is in place, and ends on
// WM_CLOSE or after two minutes.
// Usage: key_hook.exe CLASS_NAME OUTPUT_FILE KEY [KEY...]

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <set>

namespace {

constexpr UINT_PTR kGiveUpTimer = 1;
constexpr UINT kGiveUpMs = 120000;  // never outlive a test that failed to close it

std::FILE* output = nullptr;
std::set<DWORD> watched;

LRESULT CALLBACK onKey(int code, WPARAM wParam, LPARAM lParam) {
  if (code == HC_ACTION) {
    const auto* event = reinterpret_cast<const KBDLLHOOKSTRUCT*>(lParam);
    if (watched.count(event->vkCode)) {
      std::fprintf(output, "%lu %lu %lu %lu %lu\n", event->vkCode, event->scanCode, event->flags,
                   event->time, GetTickCount());
      std::fflush(output);
    }
  }
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_TIMER || message == WM_CLOSE) {
    DestroyWindow(window);
    return 0;
  }
  if (message == WM_DESTROY) PostQuitMessage(0);
  return DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) return 2;
  output = std::fopen(argv[2], "w");
  if (output == nullptr) return 3;
  for (int i = 3; i < argc; ++i) watched.insert(std::strtoul(argv[i], nullptr, 0));
  HINSTANCE instance = GetModuleHandleA(nullptr);
  HHOOK hook = SetWindowsHookExA(WH_KEYBOARD_LL, onKey, instance, 0);
  if (hook == nullptr) return 4;

  WNDCLASSA windowClass{};
  windowClass.lpfnWndProc = procedure;
  windowClass.hInstance = instance;
  windowClass.lpszClassName = argv[1];
  RegisterClassA(&windowClass);
  HWND window =
      CreateWindowExA(0, argv[1], "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, instance, nullptr);
  if (window == nullptr) return 5;
  SetTimer(window, kGiveUpTimer, kGiveUpMs, nullptr);

  MSG message;
  while (GetMessageA(&message, nullptr, 0, 0) > 0) DispatchMessageA(&message);
  UnhookWindowsHookEx(hook);
  std::fclose(output);
  return 0;
}
