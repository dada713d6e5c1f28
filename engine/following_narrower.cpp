#include "engine/following_narrower.h"

#include <algorithm>

#include "engine/gbk.h"
#include "engine/same_bytes.h"

namespace brindel {
namespace {

// How many units both begin with.
std::size_t commonPrefix(std::wstring_view a, std::wstring_view b) {
  const std::size_t both = std::min(a.size(), b.size());
  return sharedPrefixBytes(a.data(), b.data(), both * sizeof(wchar_t)) / sizeof(wchar_t);
}

// The block's text, up to its first NUL; its first nulFree units are known to hold none.
std::wstring_view textOf(std::wstring_view block, std::size_t nulFree) {
  const auto nul = std::find(block.begin() + nulFree, block.end(), L'\0');
  return block.substr(0, static_cast<std::size_t>(nul - block.begin()));
}

// The byte just after the count-th line feed. A line feed is one byte in GBK and never part of
// a double-byte character, so the lines are the same lines in both forms.
std::size_t afterLineFeeds(const Text& text, std::size_t count) {
  std::size_t at = 0;
  for (std::size_t seen = 0; seen < count; ++seen) at = text.find('\n', at) + 1;
  return at;
}

}  // namespace

Text FollowingNarrower::narrow(std::wstring_view block) {
  // The last text holds no NUL: neither does what the block shares with it.
  const std::size_t same = commonPrefix(lastWide_, block);
  const std::wstring_view wide = textOf(block, same);
  if (same == lastWide_.size() && wide.size() == same) return lastNarrow_;
  // The lines both texts begin with end just after the last line feed they share.
  const std::size_t lineFeed = wide.substr(0, same).rfind(L'\n');
  const std::size_t shared = lineFeed == std::wstring_view::npos ? 0 : lineFeed + 1;
  const auto lines = static_cast<std::size_t>(
      std::count(wide.begin(), wide.begin() + static_cast<std::ptrdiff_t>(shared), L'\n'));
  lastNarrow_.resize(afterLineFeeds(lastNarrow_, lines));
  const std::wstring_view rest = wide.substr(shared);
  lastNarrow_ += narrowGbk(rest.data(), static_cast<int>(rest.size()));
  lastWide_.resize(same);
  lastWide_.append(wide.substr(same));
  return lastNarrow_;
}

}  // namespace brindel
