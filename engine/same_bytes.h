#pragma once
// Comparing the chat's copies, a megabyte or more every tick. Through Wine's memcmp each such
// comparison cost about a millisecond (measured); these go a word at a time.

#include <cstddef>
#include <string_view>

namespace brindel {

// How many bytes the two blocks of size bytes share from their start.
std::size_t sharedPrefixBytes(const void* a, const void* b, std::size_t size);

inline bool startsWithBytes(std::string_view text, std::string_view head) {
  return text.size() >= head.size() &&
         sharedPrefixBytes(text.data(), head.data(), head.size()) == head.size();
}

inline bool sameBytes(std::string_view a, std::string_view b) {
  return a.size() == b.size() && startsWithBytes(a, b);
}

}  // namespace brindel
