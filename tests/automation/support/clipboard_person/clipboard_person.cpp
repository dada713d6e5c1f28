// A program of the person's at the desk that copies to the clipboard: a process of its own whose
// window owns what it copies, as any program's does. It copies the formats named when it starts,
// again each time it is told to (kCopyAgain posted to its window), and, with "on-chord", a moment
// after each injected Ctrl+C that it sees go by (a low-level keyboard hook): its copy then lands
// between that chord and the copy the chord asked for. With "delayed" it only promises its
// formats and renders each one when a reader asks for it. With "hang=MS" it stops answering
// right after its first copy, for that long, as a program that has hung: with "delayed", what
// it promised cannot be rendered meanwhile. Its title counts what it did: "copies=N renders=N".
// Usage: clipboard_person.exe CLASS [delayed] [on-chord] [hang=MS] FORMAT...
//   text=TEXT   CF_UNICODETEXT            ansi=TEXT   CF_TEXT, the text in code page 936
//   rtf=TEXT    "Rich Text Format"        html=TEXT   "HTML Format" (both the text's UTF-8)
//   files=PATH  CF_HDROP naming the file  picture=W   CF_DIB, W x W pixels of 24 bits
//   emf         an enhanced metafile      wmf         a metafile picture
//   palette     CF_PALETTE of 16 colours
//   private, owner-display, display-bitmap: formats whose content only their owner can use

#include <windows.h>

#include <shellapi.h>
#include <shlobj.h>

#include <cstddef>
#include <cstring>
#include <cwchar>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr UINT kCopyAgain = WM_APP + 1;
constexpr UINT_PTR kGiveUpTimer = 1;
constexpr UINT kGiveUpMs = 120000;  // never outlive a test that failed to close it
constexpr UINT_PTR kChordCopyTimer = 2;
constexpr UINT kChordCopyMs = 20;

struct Format {
  UINT id = 0;
  std::function<HANDLE()> make;  // a new handle of the content, or null for none
};

HWND window = nullptr;
std::vector<Format> formats;
bool delayed = false;
int copies = 0;
int renders = 0;
bool controlDown = false;

HGLOBAL memoryOf(const void* bytes, std::size_t size) {
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, size);
  if (block == nullptr) return nullptr;
  std::memcpy(GlobalLock(block), bytes, size);
  GlobalUnlock(block);
  return block;
}

std::string narrowed(const std::wstring& text, UINT codePage) {
  const int size = WideCharToMultiByte(codePage, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
  std::string bytes(size, '\0');  // with its NUL
  WideCharToMultiByte(codePage, 0, text.c_str(), -1, bytes.data(), size, nullptr, nullptr);
  return bytes;
}

Format textFormat(UINT id, const std::string& bytes) {
  return {id, [bytes] { return memoryOf(bytes.data(), bytes.size()); }};
}

HANDLE unicodeText(const std::wstring& text) {
  return memoryOf(text.c_str(), (text.size() + 1) * sizeof(wchar_t));
}

HANDLE droppedFile(const std::wstring& path) {
  DROPFILES header{};
  header.pFiles = sizeof header;
  header.fWide = TRUE;
  std::string bytes(reinterpret_cast<const char*>(&header), sizeof header);
  bytes.append(reinterpret_cast<const char*>(path.c_str()), (path.size() + 1) * sizeof(wchar_t));
  bytes.append(sizeof(wchar_t), '\0');  // the list ends with an empty name
  return memoryOf(bytes.data(), bytes.size());
}

HANDLE picture(int side) {
  BITMAPINFOHEADER header{};
  header.biSize = sizeof header;
  header.biWidth = side;
  header.biHeight = side;
  header.biPlanes = 1;
  header.biBitCount = 24;
  header.biCompression = BI_RGB;
  const int stride = (side * 3 + 3) & ~3;
  std::string bytes(reinterpret_cast<const char*>(&header), sizeof header);
  for (int y = 0; y < side; ++y) {
    std::string row(stride, '\0');
    for (int x = 0; x < side; ++x) {
      row[x * 3] = static_cast<char>(x * 7);
      row[x * 3 + 1] = static_cast<char>(y * 13);
      row[x * 3 + 2] = static_cast<char>(x ^ y);
    }
    bytes += row;
  }
  return memoryOf(bytes.data(), bytes.size());
}

void draw(HDC dc) {
  Rectangle(dc, 10, 10, 200, 120);
  Ellipse(dc, 40, 30, 160, 100);
  TextOutW(dc, 20, 130, L"drawing", 7);
}

HANDLE enhancedMetafile() {
  const RECT frame{0, 0, 5000, 3000};  // 0.01 mm
  HDC dc = CreateEnhMetaFileW(nullptr, nullptr, &frame, nullptr);
  draw(dc);
  return CloseEnhMetaFile(dc);
}

HANDLE metafilePicture() {
  HDC dc = CreateMetaFileW(nullptr);
  draw(dc);
  const METAFILEPICT picture{MM_ANISOTROPIC, 5000, 3000, CloseMetaFile(dc)};
  return memoryOf(&picture, sizeof picture);
}

HANDLE palette() {
  constexpr int kColours = 16;
  std::string bytes(offsetof(LOGPALETTE, palPalEntry) + kColours * sizeof(PALETTEENTRY), '\0');
  auto* logical = reinterpret_cast<LOGPALETTE*>(bytes.data());
  logical->palVersion = 0x300;
  logical->palNumEntries = kColours;
  for (int i = 0; i < kColours; ++i) {
    logical->palPalEntry[i] = {BYTE(i * 16), BYTE(255 - i * 16), BYTE(i * 8), 0};
  }
  return CreatePalette(logical);
}

HANDLE displayBitmap() {
  return CreateBitmap(8, 8, 1, 32, nullptr);
}

bool readFormat(const std::wstring& argument) {
  const auto equals = argument.find(L'=');
  const std::wstring name = argument.substr(0, equals);
  const std::wstring value = equals == std::wstring::npos ? L"" : argument.substr(equals + 1);
  if (name == L"text") {
    formats.push_back({CF_UNICODETEXT, [value] { return unicodeText(value); }});
  } else if (name == L"ansi") {
    formats.push_back(textFormat(CF_TEXT, narrowed(value, 936)));
  } else if (name == L"rtf") {
    formats.push_back(
        textFormat(RegisterClipboardFormatW(L"Rich Text Format"), narrowed(value, CP_UTF8)));
  } else if (name == L"html") {
    formats.push_back(
        textFormat(RegisterClipboardFormatW(L"HTML Format"), narrowed(value, CP_UTF8)));
  } else if (name == L"files") {
    formats.push_back({CF_HDROP, [value] { return droppedFile(value); }});
  } else if (name == L"picture") {
    const int side = _wtoi(value.c_str());
    formats.push_back({CF_DIB, [side] { return picture(side); }});
  } else if (name == L"emf") {
    formats.push_back({CF_ENHMETAFILE, enhancedMetafile});
  } else if (name == L"wmf") {
    formats.push_back({CF_METAFILEPICT, metafilePicture});
  } else if (name == L"palette") {
    formats.push_back({CF_PALETTE, palette});
  } else if (name == L"private") {
    formats.push_back(textFormat(CF_PRIVATEFIRST, "private"));
  } else if (name == L"owner-display") {
    formats.push_back({CF_OWNERDISPLAY, [] { return HANDLE(nullptr); }});
  } else if (name == L"display-bitmap") {
    formats.push_back({CF_DSPBITMAP, displayBitmap});
  } else {
    return false;
  }
  return true;
}

void showCounts() {
  wchar_t title[64];
  std::swprintf(title, 64, L"copies=%d renders=%d", copies, renders);
  SetWindowTextW(window, title);
}

void render(const Format& format) {
  if (SetClipboardData(format.id, format.make()) != nullptr) ++renders;
  showCounts();
}

// The other side may be reading the clipboard at this moment: tried again for a while.
bool openClipboard() {
  for (int attempt = 0; attempt < 100; ++attempt) {
    if (OpenClipboard(window)) return true;
    Sleep(10);
  }
  return false;
}

void copy() {
  if (!openClipboard()) return;
  EmptyClipboard();
  for (const Format& format : formats) {
    // Owner display has no content even when copied at once: its owner draws it.
    SetClipboardData(format.id, delayed ? nullptr : format.make());
  }
  CloseClipboard();
  ++copies;
  showCounts();
}

void renderAll() {
  if (!OpenClipboard(window)) return;
  if (GetClipboardOwner() == window) {
    for (const Format& format : formats) render(format);
  }
  CloseClipboard();
}

LRESULT CALLBACK onKey(int code, WPARAM wParam, LPARAM lParam) {
  if (code == HC_ACTION) {
    const auto* event = reinterpret_cast<const KBDLLHOOKSTRUCT*>(lParam);
    const bool down = wParam == WM_KEYDOWN || wParam == WM_SYSKEYDOWN;
    const DWORD key = event->vkCode;
    if (key == VK_CONTROL || key == VK_LCONTROL || key == VK_RCONTROL) controlDown = down;
    if (key == 'C' && down && controlDown && (event->flags & LLKHF_INJECTED)) {
      SetTimer(window, kChordCopyTimer, kChordCopyMs, nullptr);
    }
  }
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

LRESULT CALLBACK procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case kCopyAgain:
      copy();
      return 0;
    case WM_RENDERFORMAT:
      for (const Format& format : formats) {
        if (format.id == wParam) render(format);
      }
      return 0;
    case WM_RENDERALLFORMATS:
      renderAll();
      return 0;
    case WM_TIMER:
      if (wParam == kChordCopyTimer) {
        KillTimer(hwnd, kChordCopyTimer);
        copy();
        return 0;
      }
      DestroyWindow(hwnd);
      return 0;
    case WM_CLOSE:
      DestroyWindow(hwnd);
      return 0;
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
    default:
      return DefWindowProcW(hwnd, message, wParam, lParam);
  }
}

}  // namespace

int main() {
  int count = 0;
  LPWSTR* arguments = CommandLineToArgvW(GetCommandLineW(), &count);
  if (arguments == nullptr || count < 2) return 2;
  bool onChord = false;
  DWORD hangMs = 0;
  for (int i = 2; i < count; ++i) {
    const std::wstring argument = arguments[i];
    if (argument == L"delayed") {
      delayed = true;
    } else if (argument == L"on-chord") {
      onChord = true;
    } else if (argument.starts_with(L"hang=")) {
      hangMs = static_cast<DWORD>(_wtoi(argument.c_str() + 5));
    } else if (!readFormat(argument)) {
      return 2;
    }
  }
  HINSTANCE instance = GetModuleHandleW(nullptr);
  WNDCLASSW windowClass{};
  windowClass.lpfnWndProc = procedure;
  windowClass.hInstance = instance;
  windowClass.lpszClassName = arguments[1];
  if (!RegisterClassW(&windowClass)) return 3;
  window = CreateWindowExW(0, arguments[1], L"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, instance,
                           nullptr);
  LocalFree(arguments);
  if (window == nullptr) return 4;
  HHOOK hook = onChord ? SetWindowsHookExW(WH_KEYBOARD_LL, onKey, instance, 0) : nullptr;
  if (onChord && hook == nullptr) return 5;
  SetTimer(window, kGiveUpTimer, kGiveUpMs, nullptr);
  copy();
  Sleep(hangMs);

  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) DispatchMessageW(&message);
  if (hook != nullptr) UnhookWindowsHookEx(hook);
  return 0;
}
