#pragma once
// How a copy of the chat relates to the one before it: the client only appends lines to its
// chat and drops the oldest ones, so a later copy begins with the earlier one from one of its
// line starts on.

#include <cstddef>
#include <optional>
#include <string_view>

namespace brindel {

// Where in current the last line of previous begins, when current continues previous: current
// begins with previous as a whole, or with previous from one of its later line starts on. The
// last line may have grown since; every line before it is complete in both. nullopt when
// current shares no such part with previous, or the search was given up (a chat of many equal
// lines): then only the whole of current tells what is in it.
std::optional<std::size_t> lastLineInContinuation(std::string_view previous,
                                                  std::string_view current);

}  // namespace brindel
