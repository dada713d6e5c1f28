#include "support/name_readers.h"

#include <utility>

#ifdef _WIN32
#include "textwork/notice_names.h"
#else
#include <algorithm>
#include <set>
#include <string_view>

#include "engine/client_contract.h"
#include "engine/gbk.h"
#endif

namespace brindel::fakes {
namespace {

#ifdef _WIN32
using Reader = NoticeNames;
#else
// Outside Windows: each text between a left marker and the first right marker after it on the
// same line, then every repeat but the last removed, except for names that are no XML names,
// which the set behind duplicate removal refuses and which therefore keep every copy.
class Reader : public NameReader {
 public:
  NamesRead namesIn(const Text& chat) override { return {withoutRepeats(between(chat))}; }

 private:
  static TextArray between(std::string_view chat) {
    const Text left = gbk(client::kNoticeLeftMarker);
    const Text right = gbk(client::kNoticeRightMarker);
    TextArray names;
    for (std::size_t start = chat.find(left); start != std::string_view::npos;) {
      const std::size_t nameStart = start + left.size();
      const std::size_t end = chat.find(right, nameStart);
      const std::size_t lineEnd = chat.find('\n', nameStart);
      if (end == std::string_view::npos) break;
      if (lineEnd < end) {
        start = chat.find(left, start + 1);
        continue;
      }
      names.emplace_back(chat.substr(nameStart, end - nameStart));
      start = chat.find(left, end + right.size());
    }
    return names;
  }

  static bool isXmlName(const Text& name) {
    if (name.empty()) return false;
    const auto first = static_cast<unsigned char>(name.front());
    if ((first >= '0' && first <= '9') || first == '-' || first == '.') return false;
    return std::ranges::all_of(name, [](char byte) {
      const auto value = static_cast<unsigned char>(byte);
      if (value >= 0x80) return true;
      return (value >= 'a' && value <= 'z') || (value >= 'A' && value <= 'Z') ||
             (value >= '0' && value <= '9') || value == '-' || value == '.' || value == '_';
    });
  }

  static TextArray withoutRepeats(const TextArray& names) {
    TextArray kept;
    std::set<Text> later;
    for (auto name = names.rbegin(); name != names.rend(); ++name) {
      if (isXmlName(*name) && !later.insert(*name).second) continue;
      kept.insert(kept.begin(), *name);
    }
    return kept;
  }
};
#endif

}  // namespace

NameReader& noticeNames() {
  static Reader reader;
  return reader;
}

NamesRead FailingNames::namesIn(const Text& chat) {
  chatsRead.push_back(chat);
  NamesRead read = noticeNames().namesIn(chat);
  switch (std::exchange(next, Failure::None)) {
    case Failure::None:
      break;
    case Failure::SearchFailed:
      read = {{}, true};
      break;
    case Failure::LastGroupUnreadable:
      if (!read.names.empty()) read.names.back().clear();
      read.failed = true;
      break;
  }
  return read;
}

}  // namespace brindel::fakes
