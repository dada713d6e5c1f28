// libFuzzer target: the routines that walk GBK bytes, fed arbitrary bytes under AddressSanitizer
// and UndefinedBehaviorSanitizer, with the properties that are cheap to state checked on the way.
//
// Input layout (FuzzedDataProvider): the integers come from the end of the input (case flag,
// whether a start is given and the start, hour, minute, second, clock style); from the front
// come the needle, the left marker and the right marker, each ended by a backslash and one more
// byte; the rest is the text.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/clock_text.h"
#include "engine/marker_lines.h"
#include "engine/text.h"

namespace brindel {
namespace {

void require(bool holds, const char* what) {
  if (holds) return;
  std::fprintf(stderr, "property broken: %s\n", what);
  std::abort();
}

bool isSpecial(unsigned char c) {
  return std::string_view("?*+[](){}").find(static_cast<char>(c)) != std::string_view::npos;
}

bool sameAt(std::string_view text, std::size_t at, std::string_view needle, bool ignoreCase) {
  if (at + needle.size() > text.size()) return false;
  for (std::size_t i = 0; i < needle.size(); ++i) {
    const auto a = static_cast<unsigned char>(text[at + i]);
    const auto b = static_cast<unsigned char>(needle[i]);
    if (a != b && !(ignoreCase && lowerAscii(a) == lowerAscii(b))) return false;
  }
  return true;
}

// The search by its definition: the first character start (counted from the start position)
// at which the needle stands, 1-based; -1.
std::int32_t findTextByDefinition(const Text& haystack, const Text& needle,
                                  std::optional<std::int32_t> start, bool ignoreCase) {
  const std::size_t begin = start && *start > 1 ? static_cast<std::size_t>(*start) - 1 : 0;
  if (needle.empty()) return begin < haystack.size() ? 1 : -1;
  for (std::size_t at = begin; at + needle.size() <= haystack.size();
       at += static_cast<unsigned char>(haystack[at]) >= 0x80 ? 2 : 1) {
    if (sameAt(haystack, at, needle, ignoreCase)) return static_cast<std::int32_t>(at + 1);
  }
  return -1;
}

// Walks the text by GBK characters beside the escaped text: each of the nine characters gets
// one backslash, every other character (a two-byte one whatever its second byte) is copied.
void checkEscape(const Text& text) {
  const Text escaped = escapePattern(text);
  std::size_t out = 0;
  for (std::size_t i = 0; i < text.size();) {
    const auto b = static_cast<unsigned char>(text[i]);
    const std::size_t width = b >= 0x80 && i + 1 < text.size() ? 2 : 1;
    if (width == 1 && isSpecial(b)) {
      require(out < escaped.size() && escaped[out] == '\\', "a special character escaped");
      ++out;
    }
    require(escaped.compare(out, width, text, i, width) == 0, "nothing else escaped");
    out += width;
    i += width;
  }
  require(out == escaped.size(), "escaped text ends with the text");
}

void checkFindAndCount(const Text& text, const Text& needle, std::optional<std::int32_t> start,
                       bool ignoreCase) {
  const std::int32_t found = findText(text, needle, start, ignoreCase);
  require(found == findTextByDefinition(text, needle, start, ignoreCase),
          "findText reports the first character start that holds the needle");
  const std::int32_t count = countOccurrences(text, needle, !ignoreCase);
  const bool anywhere = findText(text, needle, std::nullopt, ignoreCase) != -1;
  require(count >= 0 && (count > 0) == anywhere, "count above 0 exactly when found");
  require(static_cast<std::size_t>(count) <= text.size(), "count at most the text's length");
}

void checkReadInteger(const Text& text) {
  const Text plain = foldFullWidth(text);
  require(plain.size() <= text.size(), "folding never lengthens");
  const long long wide = std::strtoll(plain.c_str(), nullptr, 10);
  const long long expected = std::clamp<long long>(wide, INT32_MIN, INT32_MAX);
  require(readInteger(text) == expected, "readInteger reads as strtoll, saturated");
}

// The lines of text, each with its line feed (the last one may have none).
std::vector<std::string_view> linesOf(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const std::size_t end = std::min(text.find('\n'), text.size() - 1) + 1;
    lines.push_back(text.substr(0, end));
    text.remove_prefix(end);
  }
  return lines;
}

bool holdsFolded(std::string_view line, const Text& marker) {
  for (std::size_t at = 0; at + marker.size() <= line.size(); ++at) {
    if (sameAt(line, at, marker, true)) return true;
  }
  return false;
}

// The filter is offered only markers whose matches stay inside one line and start with the
// left marker's bytes.
bool mayConfineToLines(const Text& left, const Text& right) {
  for (const Text* marker : {&left, &right}) {
    if (marker->find_first_of(std::string_view("\\.^$|?\n\0", 9)) != Text::npos) return false;
  }
  return !left.empty();
}

void checkMarkerLines(const Text& text, const Text& left, const Text& right) {
  if (lineFilterApplies(left, right)) {
    require(mayConfineToLines(left, right), "the filter is offered only line-bound markers");
  }
  const Text kept = linesWithMarker(text, left);
  if (left.empty() || left.find('\n') != Text::npos) {
    require(kept == text, "a marker that no line can hold keeps the whole text");
    return;
  }
  Text expected;
  for (std::string_view line : linesOf(text)) {
    if (holdsFolded(line, left)) expected.append(line);
  }
  require(kept == expected, "linesWithMarker keeps exactly the lines holding the marker");
}

}  // namespace
}  // namespace brindel

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace brindel;
  FuzzedDataProvider in(data, size);
  const bool ignoreCase = in.ConsumeBool();
  const auto start =
      in.ConsumeBool() ? std::optional(in.ConsumeIntegral<std::int32_t>()) : std::nullopt;
  const ClockTime time{in.ConsumeIntegral<int>(), in.ConsumeIntegral<int>(),
                       in.ConsumeIntegral<int>()};
  const auto style = in.ConsumeIntegral<std::int32_t>();
  const Text needle = in.ConsumeRandomLengthString(64);
  const Text left = in.ConsumeRandomLengthString(32);
  const Text right = in.ConsumeRandomLengthString(32);
  const Text text = in.ConsumeRemainingBytesAsString();

  checkEscape(text);
  checkEscape(left);
  checkFindAndCount(text, needle, start, ignoreCase);
  checkReadInteger(text);
  checkMarkerLines(text, left, right);
  const Text clock = clockText(style, time);
  require(clock.empty() == (style < 0 || style > 3), "clockText is empty for unknown styles");
  return 0;
}
