#include "engine/gbk.h"

#include <windows.h>

namespace brindel {
namespace {

bool isSurrogate(wchar_t unit) {
  return unit >= 0xD800 && unit <= 0xDFFF;
}

// WideCharToMultiByte makes two "?" of a character beyond the BMP on some systems and one on
// others; GBK has no such character, so each becomes one "?" here before the conversion.
std::wstring withSurrogatesAsQuestionMarks(const wchar_t* text, int length) {
  std::wstring units(text, static_cast<size_t>(length));
  std::wstring out;
  out.reserve(units.size());
  for (size_t i = 0; i < units.size(); ++i) {
    if (!isSurrogate(units[i])) {
      out.push_back(units[i]);
      continue;
    }
    out.push_back(L'?');
    const bool pair = units[i] <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 &&
                      units[i + 1] <= 0xDFFF;
    if (pair) ++i;
  }
  return out;
}

std::wstring widen(unsigned codePage, const char* bytes, int size) {
  if (size <= 0) return {};
  const int length = MultiByteToWideChar(codePage, 0, bytes, size, nullptr, 0);
  std::wstring wide(static_cast<size_t>(length), L'\0');
  MultiByteToWideChar(codePage, 0, bytes, size, wide.data(), length);
  return wide;
}

}  // namespace

std::wstring widenGbk(const Text& text) {
  return widen(kGbkCodePage, text.data(), static_cast<int>(text.size()));
}

Text narrowGbk(const wchar_t* text, int length) {
  if (text == nullptr || length <= 0) return {};
  const std::wstring plain = withSurrogatesAsQuestionMarks(text, length);
  const int units = static_cast<int>(plain.size());
  // No best fit: a character without a GBK form is "?", not a look-alike letter.
  constexpr DWORD kFlags = WC_NO_BEST_FIT_CHARS;
  const int size =
      WideCharToMultiByte(kGbkCodePage, kFlags, plain.data(), units, nullptr, 0, nullptr, nullptr);
  Text narrow(static_cast<size_t>(size > 0 ? size : 0), '\0');
  WideCharToMultiByte(kGbkCodePage, kFlags, plain.data(), units, narrow.data(), size, nullptr,
                      nullptr);
  return narrow;
}

Text narrowGbk(const std::wstring& text) {
  return narrowGbk(text.data(), static_cast<int>(text.size()));
}

std::wstring utf16(std::u8string_view utf8) {
  return widen(CP_UTF8, reinterpret_cast<const char*>(utf8.data()), static_cast<int>(utf8.size()));
}

Text gbk(std::u8string_view utf8) {
  return narrowGbk(utf16(utf8));
}

std::string utf8Of(const std::wstring& text) {
  if (text.empty()) return {};
  const int units = static_cast<int>(text.size());
  const int size =
      WideCharToMultiByte(CP_UTF8, 0, text.data(), units, nullptr, 0, nullptr, nullptr);
  std::string bytes(static_cast<size_t>(size > 0 ? size : 0), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), units, bytes.data(), size, nullptr, nullptr);
  return bytes;
}

}  // namespace brindel
