// Where a new copy of the chat continues the one before it.

#include "engine/chat_overlap.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace brindel {
namespace {

struct OverlapCase {
  const char* what;
  std::string previous;
  std::string current;
  std::optional<std::size_t> lastLine;
};

class Overlap : public ::testing::TestWithParam<OverlapCase> {};

TEST_P(Overlap, FindsThePreviousLastLineInTheNewCopy) {
  EXPECT_EQ(lastLineInContinuation(GetParam().previous, GetParam().current), GetParam().lastLine);
}

std::string repeated(const std::string& line, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) text += line;
  return text;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Overlap,
    ::testing::Values(
        OverlapCase{"Unchanged", "a\r\nb\r\n", "a\r\nb\r\n", 6},
        OverlapCase{"Grown", "a\r\nb\r\n", "a\r\nb\r\nc\r\n", 6},
        OverlapCase{"LastLineGrown", "a\r\nb", "a\r\nbc\r\nd", 3},
        OverlapCase{"OldestLinesDropped", "a\r\nb\r\nc\r\n", "b\r\nc\r\nd\r\n", 6},
        OverlapCase{"AllButTheLastLineDropped", "a\r\nb\r\nc", "c\r\nd", 0},
        OverlapCase{"DroppedAndLastLineGrown", "a\r\nb\r\nc", "b\r\ncd", 3},
        OverlapCase{"DroppedInsideALine", "ab\r\nc\r\n", "b\r\nc\r\nd\r\n", std::nullopt},
        OverlapCase{"OtherChat", "a\r\nb\r\n", "x\r\ny\r\n", std::nullopt},
        OverlapCase{"Shorter", "a\r\nb\r\n", "a\r\n", std::nullopt},
        OverlapCase{"LineChanged", "a\r\nb\r\nc\r\n", "a\r\nB\r\nc\r\n", std::nullopt},
        OverlapCase{"NothingBefore", "", "a\r\n", std::nullopt},
        OverlapCase{"NothingNow", "a\r\n", "", std::nullopt},
        OverlapCase{"RepeatedLinesLargestOverlap", "x\nx\nx\n", "x\nx\nx\ny\n", 6},
        OverlapCase{"RepeatedLinesOneDropped", "x\nx\ny\n", "x\ny\nz\n", 4},
        // The continuation exists but lies behind a hundred lines that all look like it.
        OverlapCase{"ManyEqualLinesGiveUp", repeated("x\n", 100) + "y\n", "x\ny\nz\n",
                    std::nullopt},
        // A line feed cannot be a trail byte, so line starts are character starts in GBK.
        OverlapCase{"DoubleByteText", "\xD5\xC5\n\xC8\xFD\n", "\xC8\xFD\n\xCB\xC4\n", 3}),
    [](const auto& info) { return std::string(info.param.what); });

}  // namespace
}  // namespace brindel
