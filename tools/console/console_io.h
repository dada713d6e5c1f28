#pragma once
// The edge of the console programs, which work on GBK texts inside: their arguments arrive as
// Unicode (wmain) and become GBK here, and their GBK output leaves as UTF-16 through
// WriteConsoleW when it goes to a console, or as UTF-8 (no byte-order mark) when it is redirected
// to a file or a pipe. Neither depends on the system's code page.

#include <cstdarg>
#include <vector>

#include "engine/text.h"

namespace brindel::console {

// The arguments after the program's name, as GBK; a character without a GBK form becomes "?".
std::vector<Text> gbkArguments(int argc, wchar_t** argv);

enum class Stream { Output, Error };

// Writes a GBK text to the stream; each "\n" ends a line as CR LF, as a Windows console program
// writes it.
void write(Stream stream, const Text& text);
// Formats as printf does (the arguments GBK), then writes.
[[gnu::format(printf, 2, 0)]] void printList(Stream stream, const char* format, va_list arguments);
[[gnu::format(printf, 2, 3)]] void print(Stream stream, const char* format, ...);

}  // namespace brindel::console
