// Which characters of a left marker let the extraction hand the pattern object only the lines
// that hold the marker: the filter finds the marker with ASCII letters folded and every other
// byte as it stands, so it may only take markers whose characters have no other case. The
// full-width letters have one (Ａ and ａ match alike when case is ignored); the full-width
// punctuation and digits around them, the CJK punctuation and the ideographs have none.

#include <gtest/gtest.h>

#include "engine/gbk.h"
#include "engine/marker_lines.h"

namespace brindel {
namespace {

struct MarkerCharacter {
  std::u8string_view character;
  bool caseless;
};

class MarkerFilterTest : public testing::TestWithParam<MarkerCharacter> {};

TEST_P(MarkerFilterTest, AppliesOnlyToMarkersOfCaselessCharacters) {
  const Text left = gbk(u8"通知") + gbk(GetParam().character) + " [";
  EXPECT_EQ(lineFilterApplies(left, gbk(u8"] 进入 [")), GetParam().caseless);
}

INSTANTIATE_TEST_SUITE_P(
    EdgesOfTheRanges, MarkerFilterTest,
    testing::Values(MarkerCharacter{u8"！", true},    // U+FF01, the first full-width form
                    MarkerCharacter{u8"０", true},    // U+FF10, a full-width digit
                    MarkerCharacter{u8"＠", true},    // U+FF20, just before the capitals
                    MarkerCharacter{u8"Ａ", false},   // U+FF21, the first capital
                    MarkerCharacter{u8"Ｚ", false},   // U+FF3A, the last capital
                    MarkerCharacter{u8"［", true},    // U+FF3B, just after them
                    MarkerCharacter{u8"｀", true},    // U+FF40, just before the small letters
                    MarkerCharacter{u8"ａ", false},   // U+FF41
                    MarkerCharacter{u8"ｚ", false},   // U+FF5A
                    MarkerCharacter{u8"｛", true},    // U+FF5B, just after them
                    MarkerCharacter{u8"～", true},    // U+FF5E
                    MarkerCharacter{u8"　", true},    // U+3000, the ideographic space
                    MarkerCharacter{u8"、", true},    // U+3001
                    MarkerCharacter{u8"〓", true},    // U+3013
                    MarkerCharacter{u8"一", true},    // U+4E00, the first ideograph
                    MarkerCharacter{u8"龥", true},    // U+9FA5
                    MarkerCharacter{u8"Ω", false},    // Greek letters have case
                    MarkerCharacter{u8"Я", false},    // and so have Cyrillic ones
                    MarkerCharacter{u8"：", true}));  // U+FF1A, the client's own colon

}  // namespace
}  // namespace brindel
