#include "engine/same_bytes.h"

#include <cstdint>
#include <cstring>

namespace brindel {

std::size_t sharedPrefixBytes(const void* a, const void* b, std::size_t size) {
  const auto* x = static_cast<const unsigned char*>(a);
  const auto* y = static_cast<const unsigned char*>(b);
  // A chunk's words are compared without a branch; the byte that differs is looked for only
  // in the chunk that holds it.
  constexpr std::size_t kChunk = 256;
  std::size_t at = 0;
  for (; size - at >= kChunk; at += kChunk) {
    std::uint32_t differs = 0;
    for (std::size_t i = 0; i < kChunk; i += sizeof(std::uint32_t)) {
      std::uint32_t u;
      std::uint32_t v;
      std::memcpy(&u, x + at + i, sizeof u);
      std::memcpy(&v, y + at + i, sizeof v);
      differs |= u ^ v;
    }
    if (differs != 0) break;
  }
  while (at < size && x[at] == y[at]) ++at;
  return at;
}

}  // namespace brindel
