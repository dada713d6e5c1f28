#include "engine/chat_overlap.h"

#include "engine/same_bytes.h"

namespace brindel {
namespace {

// Whole comparisons allowed after a line start whose first line matched: chats whose lines
// repeat to the byte would otherwise cost one comparison of the whole chat per line.
constexpr int kFullComparisons = 16;

std::size_t nextLineStart(std::string_view text, std::size_t from) {
  const std::size_t lineEnd = text.find('\n', from);
  return lineEnd == std::string_view::npos ? text.size() : lineEnd + 1;
}

}  // namespace

std::optional<std::size_t> lastLineInContinuation(std::string_view previous,
                                                  std::string_view current) {
  const std::size_t lastLineBreak = previous.rfind('\n');
  const std::size_t lastLine = lastLineBreak == std::string_view::npos ? 0 : lastLineBreak + 1;
  int comparisons = kFullComparisons;
  for (std::size_t start = 0; start <= lastLine && start < previous.size();
       start = nextLineStart(previous, start)) {
    const std::string_view kept = previous.substr(start);
    const std::string_view firstLine = kept.substr(0, nextLineStart(kept, 0));
    if (!startsWithBytes(current, firstLine)) continue;
    if (startsWithBytes(current, kept)) return lastLine - start;
    if (--comparisons == 0) return std::nullopt;
  }
  return std::nullopt;
}

}  // namespace brindel
