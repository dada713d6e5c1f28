// extractBetween: the texts between two markers, through "VBScript.RegExp".
#include "textwork/extract.h"

#include "engine/gbk.h"
#include "engine/marker_lines.h"
#include "textwork/pattern_matcher.h"

namespace brindel {
namespace {

// The capture between the markers. The natural "(.*?)" relies on "." matching
// every character but a line feed. "VBScript.RegExp" on Windows does that, but on Wine its "."
// stops at a carriage return too, so a notice with a CR inside the name would be found on
// Windows and lost on Wine. The explicit class "[^\n]" (every character but a line feed, CR
// included) says what is meant and gives one result on both. A "." inside a marker is still
// the object's own (Wine: not CR either): callers' markers are pattern syntax, escaped only by
// escapePattern's nine characters.
constexpr char kCapture[] = "([^\\n]*?)";

// The automation library keeps freed strings for reuse, one set per size up to 64 KB, and
// never gives them back. The chat grows a little between cycles, so handing Execute the lines
// as they are would leave a string of every new length behind: memory that grows for hours,
// to about 46 MB. Line feeds at the end take no part in a match of markers that hold none
// (the capture takes none either), so the lines are padded to a multiple of this many
// characters and only a few sizes ever occur.
constexpr std::size_t kSubjectStep = 4096;

Text paddedToStep(Text lines) {
  const std::size_t characters = widenGbk(lines).size();
  lines.append((kSubjectStep - characters % kSubjectStep) % kSubjectStep, '\n');
  return lines;
}

}  // namespace

std::int32_t extractBetween(const Text& text, const Text& left, const Text& right,
                            TextArray& results, std::int32_t maxLength, const Text& prefix,
                            const Text& suffix, bool keepLeft, bool keepRight) {
  PatternMatcher matcher;
  return extractBetween(matcher, text, left, right, results, maxLength, prefix, suffix, keepLeft,
                        keepRight);
}

std::int32_t extractBetween(PatternMatcher& matcher, const Text& text, const Text& left,
                            const Text& right, TextArray& results, std::int32_t maxLength,
                            const Text& prefix, const Text& suffix, bool keepLeft, bool keepRight) {
  results.clear();
  const Text pattern = escapePattern(left) + kCapture + escapePattern(right);
  // Execute is handed only the lines that can hold a match when the markers allow it.
  if (lineFilterApplies(left, right)) {
    matcher.search(pattern, paddedToStep(linesWithMarker(text, left)));
  } else {
    matcher.search(pattern, text);
  }

  // Every subMatchText(i, 1) for i from 1 to matchCount(), read in one walk over the collection.
  TextArray captured = matcher.allFirstGroups();
  results.reserve(captured.size());
  for (Text& s : captured) {
    Text t;
    if (maxLength != 0) {
      // A negative maxLength lets nothing through; with both flags only the left marker goes in.
      if (maxLength < 0 || s.size() > static_cast<std::size_t>(maxLength)) continue;
      t = prefix + s + suffix;
      if (keepLeft) {
        t = left + t;
      } else if (keepRight) {
        t += right;
      }
    } else {
      if (prefix.empty() && suffix.empty() && !keepLeft && !keepRight) {
        results.push_back(std::move(s));
        continue;
      }
      t = prefix + s + suffix;
      if (keepLeft) t = left + t;
      if (keepRight) t += right;
    }
    results.push_back(std::move(t));
  }
  return static_cast<std::int32_t>(results.size());
}

}  // namespace brindel
