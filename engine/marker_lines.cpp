#include "engine/marker_lines.h"

#include <cstring>
#include <string>
#include <string_view>

#include "engine/gbk.h"

namespace brindel {
namespace {

// Execute's cost grows with the length of the text it scans, and a chat text is mostly other
// lines. With markers that hold no pattern syntax (none of \ . ^ $ |), no "?" (see below), no
// NUL (the object's texts end there) and no line feed, every match of the built pattern lies
// inside one line (the capture takes no line feed either) and begins with the left marker, and
// the matches of one line do not depend on the other lines.
// So the lines without the left marker can go before Execute sees the text: the matches, their
// order and their captures stay the same. Which lines may hold the left marker is decided by
// a byte search that is a superset of what the object can match: at any byte (not only at
// character starts), with ASCII letters of either case, and only for a left marker whose other
// characters have no case and no look-alike in a broken GBK sequence (the CJK ideographs, the
// CJK punctuation U+3000-303F and the full-width punctuation; "?" is left out, the object's
// stand-in for bytes that are no GBK character). Any other marker gets the whole text.
bool isCaselessPunctuationOrIdeograph(wchar_t c) {
  return (c >= 0x3000 && c <= 0x303F) || (c >= 0x4E00 && c <= 0x9FFF) ||
         (c >= 0xFF01 && c <= 0xFF20) || (c >= 0xFF3B && c <= 0xFF40) ||
         (c >= 0xFF5B && c <= 0xFF65);
}

// The first byte position at or after from where marker (not empty) stands, ASCII letters
// folded; npos.
std::size_t findFolded(std::string_view text, std::string_view marker, std::size_t from) {
  const std::size_t m = marker.size();
  if (text.size() < m) return std::string_view::npos;
  const unsigned char first = lowerAscii(static_cast<unsigned char>(marker[0]));
  const bool firstIsLetter = first >= 'a' && first <= 'z';
  const std::size_t last = text.size() - m;
  for (std::size_t i = from; i <= last; ++i) {
    if (!firstIsLetter) {
      const void* hit = std::memchr(text.data() + i, first, last - i + 1);
      if (hit == nullptr) return std::string_view::npos;
      i = static_cast<std::size_t>(static_cast<const char*>(hit) - text.data());
    } else if (lowerAscii(static_cast<unsigned char>(text[i])) != first) {
      continue;
    }
    std::size_t k = 1;
    while (k < m && lowerAscii(static_cast<unsigned char>(text[i + k])) ==
                        lowerAscii(static_cast<unsigned char>(marker[k]))) {
      ++k;
    }
    if (k == m) return i;
  }
  return std::string_view::npos;
}

}  // namespace

bool lineFilterApplies(const Text& left, const Text& right) {
  if (left.empty()) return false;
  for (const Text* marker : {&left, &right}) {
    for (char c : *marker) {
      if (c == '\\' || c == '.' || c == '^' || c == '$' || c == '|' || c == '\n' || c == '?' ||
          c == '\0') {
        return false;
      }
    }
  }
  const std::wstring wide = widenGbk(left);
  if (narrowGbk(wide) != left) return false;  // not plain GBK characters
  for (wchar_t c : wide) {
    if (c < 0x80) continue;
    if (!isCaselessPunctuationOrIdeograph(c)) return false;
  }
  return true;
}

Text linesWithMarker(const Text& text, const Text& left) {
  if (left.empty() || left.find('\n') != Text::npos) return text;
  Text kept;
  const std::string_view all(text);
  std::size_t lineStart = 0;  // always the start of a line
  while (lineStart < all.size()) {
    const std::size_t hit = findFolded(all, left, lineStart);
    if (hit == std::string_view::npos) break;
    std::size_t start = hit;
    while (start > lineStart && all[start - 1] != '\n') --start;
    std::size_t end = all.find('\n', hit);
    end = end == std::string_view::npos ? all.size() : end + 1;
    kept.append(all.substr(start, end - start));
    lineStart = end;
  }
  return kept;
}

}  // namespace brindel
