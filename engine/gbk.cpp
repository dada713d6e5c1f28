#include "engine/gbk.h"

#include <windows.h>

#include <algorithm>

namespace brindel {
namespace {

bool isSurrogate(wchar_t unit) {
  return unit >= 0xD800 && unit <= 0xDFFF;
}

// WideCharToMultiByte makes two "?" of a character beyond the BMP on some systems and one on
// others; GBK has no such character, so each becomes one "?" here before the conversion.
std::wstring withSurrogatesAsQuestionMarks(const wchar_t* text, int length) {
  std::wstring out;
  out.reserve(static_cast<size_t>(length));
  for (int i = 0; i < length; ++i) {
    if (!isSurrogate(text[i])) {
      out.push_back(text[i]);
      continue;
    }
    out.push_back(L'?');
    const bool pair =
        text[i] <= 0xDBFF && i + 1 < length && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF;
    if (pair) ++i;
  }
  return out;
}

// One pass: a UTF-16 unit never takes more than two GBK bytes.
Text narrowed(const wchar_t* text, int length) {
  Text narrow(static_cast<size_t>(length) * 2, '\0');
  const int size = WideCharToMultiByte(kGbkCodePage, 0, text, length, narrow.data(),
                                       static_cast<int>(narrow.size()), nullptr, nullptr);
  narrow.resize(static_cast<size_t>(size > 0 ? size : 0));
  return narrow;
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

// The system's own conversion otherwise, best fit included, as the clipboard's CF_TEXT has it.
// The copy of the clipboard is converted every tick: only a text with surrogates is copied first.
Text narrowGbk(const wchar_t* text, int length) {
  if (text == nullptr || length <= 0) return {};
  if (std::none_of(text, text + length, isSurrogate)) return narrowed(text, length);
  const std::wstring plain = withSurrogatesAsQuestionMarks(text, length);
  return narrowed(plain.data(), static_cast<int>(plain.size()));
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
