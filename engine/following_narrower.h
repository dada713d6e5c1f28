#pragma once
// narrowGbk for a text that mostly repeats the one before it, as the chat copied every tick
// does: the lines it shares with the last text from the start are taken from the last result,
// and only the rest is converted.

#include <string>
#include <string_view>

#include "engine/text.h"

namespace brindel {

class FollowingNarrower {
 public:
  // The same as narrowGbk(wide).
  Text narrow(std::wstring_view wide);

 private:
  std::wstring lastWide_;
  Text lastNarrow_;
};

}  // namespace brindel
