#include "engine/following_narrower.h"

#include <algorithm>

#include "engine/gbk.h"

namespace brindel {
namespace {

// Where the lines that both texts begin with end: just after the last line feed they share.
std::size_t sharedLinesEnd(std::wstring_view last, std::wstring_view next) {
  const auto [lastEnd, nextEnd] = std::mismatch(last.begin(), last.end(), next.begin(), next.end());
  const std::wstring_view shared = next.substr(0, static_cast<std::size_t>(nextEnd - next.begin()));
  const std::size_t lineFeed = shared.rfind(L'\n');
  return lineFeed == std::wstring_view::npos ? 0 : lineFeed + 1;
}

// The byte just after the count-th line feed. A line feed is one byte in GBK and never part of
// a double-byte character, so the lines are the same lines in both forms.
std::size_t afterLineFeeds(const Text& text, std::size_t count) {
  std::size_t at = 0;
  for (std::size_t seen = 0; seen < count; ++seen) at = text.find('\n', at) + 1;
  return at;
}

}  // namespace

Text FollowingNarrower::narrow(std::wstring_view wide) {
  if (wide != lastWide_) {
    const std::size_t shared = sharedLinesEnd(lastWide_, wide);
    const auto lines = static_cast<std::size_t>(
        std::count(wide.begin(), wide.begin() + static_cast<std::ptrdiff_t>(shared), L'\n'));
    const std::wstring rest(wide.substr(shared));
    lastNarrow_.resize(afterLineFeeds(lastNarrow_, lines));
    lastNarrow_ += narrowGbk(rest);
    lastWide_.assign(wide);
  }
  return lastNarrow_;
}

}  // namespace brindel
