#include "engine/following_narrower.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "engine/gbk.h"

namespace brindel {
namespace {

// Copies as a chat gives them, one after the other: each must come out as the whole text's
// own conversion, whatever it shares with the copy before.
TEST(FollowingNarrower, EachTextComesOutAsItsOwnConversion) {
  const std::vector<std::wstring> copies = {
      L"",
      L"\u901A\u77E5 [\u5F20\u4E09]\r\n",                        // 通知 [张三]
      L"\u901A\u77E5 [\u5F20\u4E09]\r\n",                        // the same again
      L"\u901A\u77E5 [\u5F20\u4E09]\r\nab\r\n\u674E\U0001F431",  // grown; a cat face at the end
      L"ab\r\n\u674E\U0001F431\u56DB\r\n",                       // the first line dropped
      L"ab\r\nX\r\n",                                            // the last line changed
      L"no line feed at all",
      L"\r\n\r\n\n",
      L"",
  };
  FollowingNarrower narrower;
  for (const std::wstring& copy : copies) {
    EXPECT_EQ(narrower.narrow(copy), narrowGbk(copy)) << utf8Of(copy);
  }
}

// A clipboard block holds its text up to the first NUL; what follows is not the text, also
// where the NUL stands inside what the last text held, or where the block repeats it.
TEST(FollowingNarrower, ABlockEndsAtItsFirstNul) {
  const std::wstring chat = std::wstring(5000, L'a') + L"\u5F20\r\n" + std::wstring(9000, L'b');
  const std::wstring cut = chat.substr(0, 7000);
  FollowingNarrower narrower;
  EXPECT_EQ(narrower.narrow(chat + L'\0' + L"tail"), narrowGbk(chat));
  EXPECT_EQ(narrower.narrow(chat + L'\0'), narrowGbk(chat));
  EXPECT_EQ(narrower.narrow(cut + L'\0' + chat.substr(7001)), narrowGbk(cut));
  EXPECT_EQ(narrower.narrow(chat), narrowGbk(chat));
  EXPECT_EQ(narrower.narrow(std::wstring_view(L"\0abc", 4)), Text());
  EXPECT_EQ(narrower.narrow(chat + L"\r\nmore\0\0"), narrowGbk(chat + L"\r\nmore"));
}

// Random chats that grow, lose their first lines, change a line or start anew.
TEST(FollowingNarrower, RandomSequencesMatchTheWholeConversion) {
  const std::vector<std::wstring> lines = {
      L"\u901A\u77E5\uFF1A [\u738B\u4E94] \u8FDB\u5165 [x]\r\n", L"hello\r\n",
      L"\U0001F431 \u00E7\n", L"\u5927\u5385\r\n", L"\r\n"};
  std::mt19937 random(20261213);
  for (int sequence = 0; sequence < 50; ++sequence) {
    FollowingNarrower narrower;
    std::vector<std::wstring> chat;
    for (int copy = 0; copy < 20; ++copy) {
      switch (random() % 4) {
        case 0:
          chat.push_back(lines[random() % lines.size()]);
          break;
        case 1:
          if (!chat.empty()) chat.erase(chat.begin());
          break;
        case 2:
          if (!chat.empty()) chat[random() % chat.size()] = lines[random() % lines.size()];
          break;
        default:
          if (random() % 5 == 0) chat.clear();
      }
      std::wstring text;
      for (const std::wstring& line : chat) text += line;
      if (random() % 3 == 0) text += L"\u534A";  // a last line without its line feed
      // A clipboard block: the text, then a NUL and whatever the block holds after it.
      std::wstring block = text;
      if (random() % 2 == 0) block += std::wstring(1, L'\0') + lines[random() % lines.size()];
      ASSERT_EQ(narrower.narrow(block), narrowGbk(text)) << sequence << " " << copy;
    }
  }
}

}  // namespace
}  // namespace brindel
