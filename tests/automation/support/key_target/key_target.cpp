// A stand-in for another program's window, in a process of its own: it shows what reached it
// in its title ("enters=N copies=N typed=BYTES") and answers a Ctrl+C, judged by the order of
// the key events, by putting "copied N" on the clipboard. With "lose-foreground" it gives the
// foreground away at once every other time it is brought back to the front (the first, third,
// ...), as Wine's answer to an earlier activation can take it from a window just brought forward.
// With "refuse-foreground" the window never comes to the front, however it is asked: its thread
// turns down every activation (a CBT hook), and the window is disabled, so that another thread
// whose input is joined to this one's cannot activate it by giving it the focus either. With
// "stop-answering" its thread takes no messages for half a minute once the window is shown, as
// a program that hangs. The title is written only once the window is as described: a test finds
// the window by its title, and a window found still enabled could be given the focus.
// Usage: key_target.exe CLASS_NAME [lose-foreground|refuse-foreground|stop-answering]

#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

constexpr UINT_PTR kGiveUpTimer = 1;
constexpr UINT kGiveUpMs = 120000;  // never outlive a test that failed to close it

constexpr UINT kLoseForeground = WM_APP + 1;
constexpr DWORD kNotAnsweringMs = 30000;

int activations = 0;
bool losesForeground = false;
int enters = 0;
int copies = 0;
bool controlDown = false;
std::string typed;

void showState(HWND window) {
  char title[200];
  std::snprintf(title, sizeof title, "enters=%d copies=%d typed=", enters, copies);
  SetWindowTextA(window, (title + typed).c_str());
}

void copy(HWND window) {
  char text[32];
  const int length = std::snprintf(text, sizeof text, "copied %d", ++copies);
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, length + 1);
  if (block == nullptr) return;
  std::memcpy(GlobalLock(block), text, length + 1);
  GlobalUnlock(block);
  // The other side may be reading the clipboard at this moment: try again for a while.
  bool open = false;
  for (int attempt = 0; attempt < 100 && !open; ++attempt) {
    open = OpenClipboard(window) != FALSE;
    if (!open) Sleep(10);
  }
  if (!open) {
    GlobalFree(block);
    return;
  }
  EmptyClipboard();
  if (!SetClipboardData(CF_TEXT, block)) GlobalFree(block);
  CloseClipboard();
}

LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_KEYDOWN:
      if (wParam == VK_CONTROL) controlDown = true;
      if (wParam == 'C' && controlDown) copy(window);
      if (wParam == VK_RETURN) ++enters;
      showState(window);
      return 0;
    case WM_KEYUP:
      if (wParam == VK_CONTROL) controlDown = false;
      return 0;
    case WM_CHAR:
      if (wParam >= 0x20) typed += static_cast<char>(wParam);
      showState(window);
      return 0;
    case WM_ACTIVATE:
      // The first activation is the window's appearing, the second its first return to the front.
      if (LOWORD(wParam) != WA_INACTIVE && ++activations % 2 == 0 && losesForeground) {
        PostMessageA(window, kLoseForeground, 0, 0);
      }
      return DefWindowProcA(window, message, wParam, lParam);
    case kLoseForeground:
      SetForegroundWindow(GetDesktopWindow());
      return 0;
    case WM_TIMER:
    case WM_CLOSE:
      DestroyWindow(window);
      return 0;
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
    default:
      return DefWindowProcA(window, message, wParam, lParam);
  }
}

LRESULT CALLBACK refuseActivation(int code, WPARAM wParam, LPARAM lParam) {
  if (code == HCBT_ACTIVATE) return 1;
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  losesForeground = argc > 2 && std::strcmp(argv[2], "lose-foreground") == 0;
  const bool refusesForeground = argc > 2 && std::strcmp(argv[2], "refuse-foreground") == 0;
  const bool stopsAnswering = argc > 2 && std::strcmp(argv[2], "stop-answering") == 0;
  if (refusesForeground &&
      !SetWindowsHookExA(WH_CBT, refuseActivation, nullptr, GetCurrentThreadId())) {
    return 5;
  }
  WNDCLASSA windowClass{};
  windowClass.lpfnWndProc = procedure;
  windowClass.hInstance = GetModuleHandleA(nullptr);
  windowClass.lpszClassName = argv[1];
  if (!RegisterClassA(&windowClass)) return 3;
  HWND window = CreateWindowExA(0, argv[1], "", WS_OVERLAPPEDWINDOW, 100, 100, 400, 200, nullptr,
                                nullptr, GetModuleHandleA(nullptr), nullptr);
  if (window == nullptr) return 4;
  // A window that hangs is shown without taking the front, so that the test keeps its own.
  ShowWindow(window, stopsAnswering ? SW_SHOWNOACTIVATE : SW_SHOWNORMAL);
  if (refusesForeground) EnableWindow(window, FALSE);
  SetTimer(window, kGiveUpTimer, kGiveUpMs, nullptr);
  showState(window);
  if (stopsAnswering) Sleep(kNotAnsweringMs);
  MSG message;
  while (GetMessageA(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
  return 0;
}
