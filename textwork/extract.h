#pragma once

#include <cstdint>

#include "engine/text.h"
#include "textwork/pattern_matcher.h"

namespace brindel {

// Fills results (emptied first) with every text between left and the next right, in order,
// and returns their number. See the option rules in extract.cpp.
std::int32_t extractBetween(const Text& text, const Text& left, const Text& right,
                            TextArray& results, std::int32_t maxLength = 0, const Text& prefix = {},
                            const Text& suffix = {}, bool keepLeft = false, bool keepRight = false);

// The same on a matcher that the caller made and keeps: afterwards matcher.failed() tells
// whether the automation object failed on the way, so that texts may be missing.
std::int32_t extractBetween(PatternMatcher& matcher, const Text& text, const Text& left,
                            const Text& right, TextArray& results, std::int32_t maxLength = 0,
                            const Text& prefix = {}, const Text& suffix = {}, bool keepLeft = false,
                            bool keepRight = false);

}  // namespace brindel
