#pragma once
// The one place where texts cross between GBK (inside the program) and the other encodings at
// its edges: UTF-16 for the Unicode Windows calls and the automation objects, UTF-8 for the
// program's literals and for console output that is redirected. Code page 936 is always named
// explicitly, never the system's code page, so that the program works on any Windows.

#include <string>
#include <string_view>

#include "engine/text.h"

namespace brindel {

inline constexpr unsigned kGbkCodePage = 936;

std::wstring widenGbk(const Text& text);
// A character without a GBK form (an emoji, a letter of another script) becomes one "?", as
// in the system's own conversion; the rest of the text is kept.
Text narrowGbk(const std::wstring& text);
Text narrowGbk(const wchar_t* text, int length);

// The program's literal texts are UTF-8 in the sources (u8"..."); this is how they become GBK.
Text gbk(std::u8string_view utf8);
// ... and how they reach the Unicode calls.
std::wstring utf16(std::u8string_view utf8);
// UTF-16 as UTF-8 bytes (text written to a file or a pipe).
std::string utf8Of(const std::wstring& text);

}  // namespace brindel
