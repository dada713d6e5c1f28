#pragma once
// Bytes written as hex digits, two per byte ("0d0a41"): how the simulated client takes and
// records bytes that a command line or its transcript cannot carry as they are (control bytes,
// a lone GBK lead byte). Header only: the tests that read the transcript use it too.

#include <charconv>
#include <optional>
#include <string>

#include "engine/text.h"

namespace brindel::sim {

inline std::string hexOf(const Text& bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string hex;
  for (const char byte : bytes) {
    const auto value = static_cast<unsigned char>(byte);
    hex += kDigits[value >> 4];
    hex += kDigits[value & 0xF];
  }
  return hex;
}

// Either case; nothing for an odd length or a character that is no hex digit.
inline std::optional<Text> bytesOfHex(const std::string& hex) {
  if (hex.size() % 2 != 0) return std::nullopt;
  Text bytes;
  for (std::size_t i = 0; i < hex.size(); i += 2) {
    unsigned value = 0;
    const char* end = hex.data() + i + 2;
    const auto [rest, error] = std::from_chars(hex.data() + i, end, value, 16);
    if (error != std::errc() || rest != end) return std::nullopt;
    bytes.push_back(static_cast<char>(value));
  }
  return bytes;
}

}  // namespace brindel::sim
