// The comparison of the chat's copies: where two blocks first differ, wherever that is against
// the chunks the comparison works in, and nothing read past the size given.

#include "engine/same_bytes.h"

#include <gtest/gtest.h>

#include <string>

namespace brindel {
namespace {

struct DifferenceCase {
  std::size_t size;
  std::size_t differsAt;  // size: they do not differ
};

class SharedPrefix : public testing::TestWithParam<DifferenceCase> {};

TEST_P(SharedPrefix, IsThePlaceOfTheFirstDifference) {
  const DifferenceCase& c = GetParam();
  // A byte after the size that differs too: it must not count.
  std::string a(c.size + 1, '\xB5');
  std::string b = a;
  b.back() = 'x';
  for (std::size_t at = c.differsAt; at < c.size; at += 97) b[at] = 'x';
  EXPECT_EQ(sharedPrefixBytes(a.data(), b.data(), c.size), c.differsAt);
  EXPECT_EQ(sharedPrefixBytes(b.data(), a.data(), c.size), c.differsAt);
}

INSTANTIATE_TEST_SUITE_P(
    Places, SharedPrefix,
    testing::Values(DifferenceCase{0, 0}, DifferenceCase{1, 1}, DifferenceCase{1, 0},
                    DifferenceCase{255, 255}, DifferenceCase{255, 254}, DifferenceCase{256, 256},
                    DifferenceCase{256, 255}, DifferenceCase{257, 256}, DifferenceCase{257, 257},
                    DifferenceCase{1000, 0}, DifferenceCase{1000, 511}, DifferenceCase{1000, 512},
                    DifferenceCase{1000, 513}, DifferenceCase{1 << 20, (1 << 20) - 1},
                    DifferenceCase{(1 << 20) + 3, 1 << 20}, DifferenceCase{1 << 20, 1 << 20}));

TEST(SameBytes, NeedTheSameSizeAndEveryByte) {
  EXPECT_TRUE(sameBytes("", ""));
  EXPECT_TRUE(sameBytes(std::string(3000, 'a'), std::string(3000, 'a')));
  EXPECT_FALSE(sameBytes(std::string(3000, 'a'), std::string(3001, 'a')));
  EXPECT_FALSE(sameBytes(std::string(3000, 'a'), std::string(2999, 'a') + 'b'));
  EXPECT_TRUE(startsWithBytes(std::string(3000, 'a') + "b", std::string(3000, 'a')));
  EXPECT_FALSE(startsWithBytes("ab", "abc"));
}

}  // namespace
}  // namespace brindel
