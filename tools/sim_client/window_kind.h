#pragma once
// Where an ANSI client and a Unicode one differ: the calls through which their windows are
// made, titled, painted and pumped, the form of their texts (GBK bytes or UTF-16) and the
// clipboard format of their copy. The rest of the simulated client is the same for both; the
// scenario's texts (UTF-16) and generated ones (GBK) take the client's form here.

#include <windows.h>

#include <string>
#include <string_view>

#include "engine/gbk.h"

namespace brindel::sim {

// What the two kinds of window class share.
struct ClassShape {
  const char* name;  // ASCII
  UINT style;
  WNDPROC procedure;
  HBRUSH background;
};

// What the two kinds of window share.
struct WindowShape {
  DWORD exStyle;
  const char* className;  // ASCII
  DWORD style;
  int width;
  int height;
  HWND owner;
};

// A window class of either kind, all but its name filled in.
template <typename WindowClass>
WindowClass windowClassOf(const ClassShape& shape, HINSTANCE instance) {
  WindowClass windowClass{};
  windowClass.style = shape.style;
  windowClass.lpfnWndProc = shape.procedure;
  windowClass.hInstance = instance;
  windowClass.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
  windowClass.hbrBackground = shape.background;
  return windowClass;
}

using GetMessageCall = BOOL(WINAPI*)(LPMSG, HWND, UINT, UINT);
using DispatchMessageCall = LRESULT(WINAPI*)(const MSG*);

// The program's message loop, to its quit message.
inline void pumpMessagesThrough(GetMessageCall getMessage, DispatchMessageCall dispatchMessage) {
  MSG message;
  while (getMessage(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    dispatchMessage(&message);
  }
}

template <typename Char>
struct WindowKind;

// A program of the ANSI calls: texts of GBK bytes; a posted GBK character comes as two
// WM_CHAR, its lead byte and its trail byte.
template <>
struct WindowKind<char> {
  using String = Text;
  static constexpr UINT kTextFormat = CF_TEXT;

  static String fromUtf16(const std::wstring& text) { return narrowGbk(text); }
  static String fromGbk(const Text& text) { return text; }
  static String literal(std::u8string_view text) { return gbk(text); }
  static std::string utf8(const String& text) { return utf8Of(widenGbk(text)); }

  // A lead byte comes alone, followed by its trail byte, or the whole character at once.
  static String character(WPARAM code) {
    if (code <= 0xFF) return String(1, static_cast<char>(code));
    const wchar_t wide = static_cast<wchar_t>(code);
    return narrowGbk(&wide, 1);
  }
  static Text gbkBytes(WPARAM code) { return character(code); }

  static bool registerClass(const ClassShape& shape, HINSTANCE instance) {
    WNDCLASSA windowClass = windowClassOf<WNDCLASSA>(shape, instance);
    windowClass.lpszClassName = shape.name;
    return RegisterClassA(&windowClass) != 0;
  }
  static HWND createWindow(const WindowShape& shape, const String& title, HINSTANCE instance,
                           void* object) {
    return CreateWindowExA(shape.exStyle, shape.className, title.c_str(), shape.style, 0, 0,
                           shape.width, shape.height, shape.owner, nullptr, instance, object);
  }
  static void setTitle(HWND window, const String& title) { SetWindowTextA(window, title.c_str()); }
  static void textOut(HDC dc, int x, int y, const String& text) {
    TextOutA(dc, x, y, text.c_str(), static_cast<int>(text.size()));
  }
  static void pumpMessages() { pumpMessagesThrough(&GetMessageA, &DispatchMessageA); }
};

// A program of the Unicode calls, as the real client's toolkit makes it: texts of UTF-16; a
// posted character comes as one WM_CHAR of a UTF-16 unit, the system having joined the two
// bytes of a GBK character posted through the ANSI call.
template <>
struct WindowKind<wchar_t> {
  using String = std::wstring;
  static constexpr UINT kTextFormat = CF_UNICODETEXT;  // the system derives CF_TEXT from it

  static String fromUtf16(const std::wstring& text) { return text; }
  static String fromGbk(const Text& text) { return widenGbk(text); }
  static String literal(std::u8string_view text) { return utf16(text); }
  static std::string utf8(const String& text) { return utf8Of(text); }

  // A character of the BMP, or one half of a surrogate pair.
  static String character(WPARAM code) { return String(1, static_cast<wchar_t>(code)); }
  static Text gbkBytes(WPARAM code) { return narrowGbk(character(code)); }

  static bool registerClass(const ClassShape& shape, HINSTANCE instance) {
    const std::wstring name = widenGbk(shape.name);
    WNDCLASSW windowClass = windowClassOf<WNDCLASSW>(shape, instance);
    windowClass.lpszClassName = name.c_str();
    return RegisterClassW(&windowClass) != 0;
  }
  static HWND createWindow(const WindowShape& shape, const String& title, HINSTANCE instance,
                           void* object) {
    return CreateWindowExW(shape.exStyle, widenGbk(shape.className).c_str(), title.c_str(),
                           shape.style, 0, 0, shape.width, shape.height, shape.owner, nullptr,
                           instance, object);
  }
  static void setTitle(HWND window, const String& title) { SetWindowTextW(window, title.c_str()); }
  static void textOut(HDC dc, int x, int y, const String& text) {
    TextOutW(dc, x, y, text.c_str(), static_cast<int>(text.size()));
  }
  static void pumpMessages() { pumpMessagesThrough(&GetMessageW, &DispatchMessageW); }
};

}  // namespace brindel::sim
