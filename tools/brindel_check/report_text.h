#pragma once
// How the client check writes what it finds: a line at a time, written at once, and the texts
// of sizes, points and of the titles and names that come from others.

#include <cstdint>

#include "engine/ports.h"
#include "engine/text.h"

namespace brindel::check {

// Formats as printf does (the arguments GBK) and writes the line to the output at once,
// unbuffered: a user who stops a slow check still sees how far it came.
[[gnu::format(printf, 1, 2)]] void say(const char* format, ...);

Text sizeText(std::int32_t width, std::int32_t height);  // "156 x 158"
Text pointText(ClientPoint point);                       // "(20, 85)"
// Titles and names come from other programs and strangers: quoted, with control bytes shown as
// \xNN so that they cannot break the report's lines.
Text quoted(const Text& text);

}  // namespace brindel::check
