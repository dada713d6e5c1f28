#include "tools/brindel_check/report_text.h"

#include <cstdarg>
#include <cstdio>
#include <string>

#include "tools/console/console_io.h"

namespace brindel::check {

void say(const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  console::printList(console::Stream::Output, format, arguments);
  va_end(arguments);
  console::write(console::Stream::Output, "\n");
}

Text sizeText(std::int32_t width, std::int32_t height) {
  return std::to_string(width) + " x " + std::to_string(height);
}

Text pointText(ClientPoint point) {
  Text text = "(";
  text += std::to_string(point.x) + ", " + std::to_string(point.y) + ")";
  return text;
}

Text quoted(const Text& text) {
  Text result = "\"";
  for (char byte : text) {
    const auto value = static_cast<unsigned char>(byte);
    if (value < 0x20 || value == 0x7F) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\x%02X", value);
      result += escaped;
    } else {
      result += byte;
    }
  }
  return result + "\"";
}

}  // namespace brindel::check
