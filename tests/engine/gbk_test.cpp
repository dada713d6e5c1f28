#include "engine/gbk.h"

#include <gtest/gtest.h>

namespace brindel {
namespace {

TEST(Gbk, LiteralsBecomeGbkBytes) {
  EXPECT_EQ(gbk(u8"通知： ["), Text("\xCD\xA8\xD6\xAA\xA3\xBA\x20\x5B"));
  EXPECT_EQ(gbk(u8"乕"), Text("\x81\x5B"));
  EXPECT_EQ(gbk(u8""), Text());
}

TEST(Gbk, RoundTripsThroughUtf16) {
  const Text text = gbk(u8"通知： [乕]");
  EXPECT_EQ(widenGbk(text), L"通知： [乕]");
  EXPECT_EQ(narrowGbk(widenGbk(text)), text);
  EXPECT_EQ(widenGbk("\xCD\xA8\xD6\xAA"), std::wstring(L"\u901A\u77E5"));
}

TEST(Gbk, ACharacterWithoutAGbkFormBecomesOneQuestionMarkAndTheRestStays) {
  struct Case {
    const wchar_t* wide;
    Text expected;
  };
  const Case cases[] = {
      {L"\u5C0F\U0001F431\u660E", "\xD0\xA1?\xC3\xF7"},  // 小, a cat face, 明
      {L"a\u0E01b", "a?b"},                              // a Thai letter
      {L"\U0001F431\U0001F431", "??"},                   // two in a row
      {L"x\xD83D", "x?"},                                // half a pair at the end
  };
  for (const Case& c : cases) EXPECT_EQ(narrowGbk(std::wstring(c.wide)), c.expected);
}

TEST(Gbk, LiteralsReachTheUnicodeCallsAndUtf8Unchanged) {
  EXPECT_EQ(utf16(u8"通知： [乕]"), std::wstring(L"\u901A\u77E5\uFF1A [\u4E55]"));
  EXPECT_EQ(utf8Of(L"\u901A\u77E5"), std::string("\xE9\x80\x9A\xE7\x9F\xA5"));
  EXPECT_EQ(utf16(u8""), std::wstring());
}

}  // namespace
}  // namespace brindel
