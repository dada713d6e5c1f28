#include "tools/console/console_io.h"

#include <windows.h>

#include <cstdio>
#include <string>

#include "engine/gbk.h"

namespace brindel::console {
namespace {

HANDLE handleOf(Stream stream) {
  return GetStdHandle(stream == Stream::Output ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE);
}

bool isConsole(HANDLE handle) {
  DWORD mode = 0;
  return GetConsoleMode(handle, &mode) != 0;
}

std::wstring withCrLf(const std::wstring& text) {
  std::wstring lines;
  lines.reserve(text.size() + text.size() / 16);
  for (wchar_t unit : text) {
    if (unit == L'\n') lines.push_back(L'\r');
    lines.push_back(unit);
  }
  return lines;
}

}  // namespace

std::vector<Text> gbkArguments(int argc, wchar_t** argv) {
  std::vector<Text> arguments;
  for (int i = 1; i < argc; ++i) arguments.push_back(narrowGbk(argv[i]));
  return arguments;
}

void write(Stream stream, const Text& text) {
  HANDLE handle = handleOf(stream);
  if (handle == nullptr || handle == INVALID_HANDLE_VALUE) return;  // started without one
  const std::wstring wide = withCrLf(widenGbk(text));
  DWORD written = 0;
  if (isConsole(handle)) {
    WriteConsoleW(handle, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr);
    return;
  }
  const std::string bytes = utf8Of(wide);
  WriteFile(handle, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
}

void printList(Stream stream, const char* format, va_list arguments) {
  va_list measuring;
  va_copy(measuring, arguments);
  const int size = std::vsnprintf(nullptr, 0, format, measuring);
  va_end(measuring);
  if (size <= 0) return;
  Text text(static_cast<std::size_t>(size) + 1, '\0');
  std::vsnprintf(text.data(), text.size(), format, arguments);
  text.pop_back();
  write(stream, text);
}

void print(Stream stream, const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  printList(stream, format, arguments);
  va_end(arguments);
}

}  // namespace brindel::console
