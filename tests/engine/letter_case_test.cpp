// The edges of letter-case folding: only the 26 ASCII letters fold, A and Z included; the
// bytes next to them ('@' and '[' before and after the capitals, '`' and '{' around the small
// letters) stand for themselves, as do the bytes of GBK characters.

#include <gtest/gtest.h>

#include "engine/gbk.h"
#include "engine/text.h"

namespace brindel {
namespace {

struct FoldCase {
  Text text;
  Text needle;
  bool found;  // with letter case ignored
};

class LetterCaseTest : public testing::TestWithParam<FoldCase> {};

TEST_P(LetterCaseTest, OnlyAsciiLettersFoldFromAToZ) {
  const FoldCase& c = GetParam();
  EXPECT_EQ(countOccurrences(c.text, c.needle) > 0, c.found) << c.text << " / " << c.needle;
  EXPECT_EQ(findText(c.text, c.needle, 1, true) > 0, c.found) << c.text << " / " << c.needle;
}

INSTANTIATE_TEST_SUITE_P(
    Edges, LetterCaseTest,
    testing::Values(FoldCase{"A", "a", true}, FoldCase{"a", "A", true}, FoldCase{"Z", "z", true},
                    FoldCase{"z", "Z", true}, FoldCase{"M", "m", true},
                    FoldCase{"0123456789-0123456789Zz", "zZ", true},  // past the first word
                    FoldCase{"user_ZETA_a", "USER_zeta_A", true},
                    FoldCase{"@", "`", false},  // 0x40 and 0x60: not letters
                    FoldCase{"`", "@", false}, FoldCase{"[", "{", false},  // 0x5B and 0x7B
                    FoldCase{"{", "[", false},
                    FoldCase{gbk(u8"Ａ"), gbk(u8"ａ"), false}));  // full-width: no folding

}  // namespace
}  // namespace brindel
