#include "automation/clipboard.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <string>
#include <thread>

#include "engine/gbk.h"
#include "support/test_windows.h"

namespace brindel {
namespace {

using namespace std::chrono_literals;
using test_support::PlainWindow;
using test_support::uniqueClassName;

// The clipboard filled by a window of the test's own, as a copying program does.
class ClipboardTest : public ::testing::Test {
 protected:
  // Puts the bytes in a block of exactly their size: the NUL only if they hold one.
  void putBlock(UINT format, const std::string& bytes) {
    ASSERT_TRUE(OpenClipboard(owner_.hwnd()));
    EmptyClipboard();
    EXPECT_TRUE(putClipboardBytes(format, bytes));
    CloseClipboard();
  }
  // As an ANSI program copies: CF_TEXT in the system's code page (936 for these tests).
  void putText(const std::string& text) { putBlock(CF_TEXT, text + '\0'); }
  // As a Unicode program copies: CF_UNICODETEXT alone.
  void putUnicode(const std::wstring& text, bool withNul = true) {
    putBlock(CF_UNICODETEXT, std::string(reinterpret_cast<const char*>(text.c_str()),
                                         (text.size() + (withNul ? 1 : 0)) * sizeof(wchar_t)));
  }
  void replaceContent(UINT format, HANDLE data) {
    ASSERT_TRUE(OpenClipboard(owner_.hwnd()));
    EmptyClipboard();
    if (data != nullptr) {
      EXPECT_NE(SetClipboardData(format, data), nullptr);
    }
    CloseClipboard();
  }

  PlainWindow owner_{uniqueClassName("ClipboardOwner"), {}};
  FollowingNarrower narrower_;  // one reader's: each read follows the last
};

TEST_F(ClipboardTest, ReadsTheTextUpToItsNul) {
  putText("hello world");
  EXPECT_EQ(clipboardText(narrower_), "hello world");
  putUnicode(std::wstring(L"ab\0cd", 5));
  EXPECT_EQ(clipboardText(narrower_), "ab");
}

TEST_F(ClipboardTest, AUnicodeCopyIsReadAsGbk) {
  putUnicode(L"\u901A\u77E5\uFF1A [\u5F20\u4E09] \u8FDB\u5165 [\u9891\u9053]\r\n");
  EXPECT_EQ(clipboardText(narrower_),
            "\xCD\xA8\xD6\xAA\xA3\xBA [\xD5\xC5\xC8\xFD] \xBD\xF8\xC8\xEB "
            "[\xC6\xB5\xB5\xC0]\r\n");  // 通知： [张三] 进入 [频道]
}

// The chat copied again, grown or cut: each read is the whole of the copy it finds, whatever
// the reader read before.
TEST_F(ClipboardTest, EachReadOfAGrowingOrCutCopyIsTheWholeCopy) {
  const std::wstring first = L"\u901A\u77E5 [\u5F20\u4E09]\r\n";  // 通知 [张三]
  const Text firstGbk = "\xCD\xA8\xD6\xAA [\xD5\xC5\xC8\xFD]\r\n";
  putUnicode(first);
  EXPECT_EQ(clipboardText(narrower_), firstGbk);
  putUnicode(first + L"[\u674E\u56DB]\r\n");  // [李四]
  EXPECT_EQ(clipboardText(narrower_), firstGbk + "[\xC0\xEE\xCB\xC4]\r\n");
  putUnicode(L"[x]\r\n");
  EXPECT_EQ(clipboardText(narrower_), "[x]\r\n");
}

TEST_F(ClipboardTest, ACharacterWithoutAGbkFormIsReadAsOneQuestionMark) {
  putUnicode(L"[\u5C0F\U0001F431\u660E] x");  // 小, a cat face, 明
  EXPECT_EQ(clipboardText(narrower_), "[\xD0\xA1?\xC3\xF7] x");
}

TEST_F(ClipboardTest, AnAnsiCopyKeepsItsGbkBytes) {
  if (GetACP() != kGbkCodePage) GTEST_SKIP() << "an ANSI program's text is GBK only under 936";
  const Text chat = gbk(u8"通知： [张三] 进入 [频道]\r\n");
  putText(chat);
  EXPECT_EQ(clipboardText(narrower_), chat);
}

TEST_F(ClipboardTest, ATextWithoutNulIsReadOnlyWithinItsBlock) {
  putUnicode(L"hello", false);
  // Some systems put a NUL into the block's last unit; none may give more than the block.
  const Text text = clipboardText(narrower_);
  EXPECT_TRUE(text == "hello" || text == "hell") << text;
}

TEST_F(ClipboardTest, EmptyTextEmptyClipboardAndPictureOnlyGiveEmptyText) {
  putText("");
  EXPECT_EQ(clipboardText(narrower_), "");
  replaceContent(CF_TEXT, nullptr);
  EXPECT_EQ(clipboardText(narrower_), "");
  replaceContent(CF_BITMAP, CreateBitmap(4, 4, 1, 32, nullptr));
  EXPECT_EQ(clipboardText(narrower_), "");
}

TEST_F(ClipboardTest, AClipboardHeldOpenElsewhereGivesEmptyTextAtOnce) {
  putText("not for now");
  std::promise<void> opened;
  std::promise<void> done;
  std::thread holder([&] {
    PlainWindow holderWindow(uniqueClassName("ClipboardHolder"), {});
    const bool open = OpenClipboard(holderWindow.hwnd());
    opened.set_value();
    done.get_future().wait();
    if (open) CloseClipboard();
  });
  opened.get_future().wait();
  const auto start = std::chrono::steady_clock::now();
  const Text text = clipboardText(narrower_);
  const auto elapsed = std::chrono::steady_clock::now() - start;
  done.set_value();
  holder.join();
  EXPECT_EQ(text, "");
  EXPECT_LT(elapsed, 200ms);
  EXPECT_EQ(clipboardText(narrower_), "not for now");
}

}  // namespace
}  // namespace brindel
