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
  // The same as narrowGbk of the block's text: its units up to the first NUL, or all of them.
  // Only what differs from the last text is looked at twice, so a block as large as the chat
  // costs little more than one comparison when it repeats the last one.
  Text narrow(std::wstring_view block);

 private:
  std::wstring lastWide_;  // holds no NUL
  Text lastNarrow_;
};

}  // namespace brindel
