// Brindel when the copied chat is not what it expects: the clipboard held by another program,
// a picture in place of text, a chat of ten mebibytes, a copy that ends inside a character.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <future>
#include <optional>

#include "automation/clipboard.h"
#include "base/scoped_win.h"
#include "engine/gbk.h"
#include "tests/support/copying_program.h"
#include "tools/sim_client/hex_bytes.h"

#include "support/fault_fixture.h"

namespace brindel::e2e {
namespace {

using ::testing::Each;
using ::testing::ElementsAre;
using ::testing::Gt;

using ClipboardFaultTest = FaultTest;

// Another program's hold on the clipboard: open for the life of the object, owned by a window
// of the test (a hold without an owner window does not keep out other programs under Wine),
// with a text of its own on it that no one else can read meanwhile.
class ClipboardHolder {
 public:
  explicit ClipboardHolder(const Text& text) {
    holding_ = clipboard_.isOpen() && EmptyClipboard() && putClipboardBytes(CF_TEXT, text + '\0');
  }

  // Empty again when let go: a reader that comes before the client's next copy finds nothing.
  ~ClipboardHolder() {
    if (holding_) EmptyClipboard();
  }
  ClipboardHolder(const ClipboardHolder&) = delete;
  ClipboardHolder& operator=(const ClipboardHolder&) = delete;

  bool holding() const { return holding_; }

 private:
  struct OwnerWindow {
    HWND hwnd =
        CreateWindowExA(0, "STATIC", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    ~OwnerWindow() { DestroyWindow(hwnd); }
  };
  OwnerWindow owner_;
  ScopedClipboard clipboard_{owner_.hwnd};
  bool holding_ = false;
};

TEST_F(ClipboardFaultTest, GreetsNobodyWhileAnotherProgramHoldsTheClipboard) {
  SimClientProgram client(room_,
                          joined({noticesAt(0, {u8"郑一"}), cuedNotices({u8"郑二", u8"郑三"})}));
  BrindelProgram brindel;
  ASSERT_TRUE(startsAndGreets(client, brindel, 1));
  {
    // Were the clipboard read while held, the notice on it would be greeted.
    const ClipboardHolder held(gbk(u8"通知： [郑零] 进入 [大厅]\r\n"));
    ASSERT_TRUE(held.holding());
    const std::size_t menus = client.countOf("menu");
    client.cue();  // 郑二 enters while the clipboard is held
    EXPECT_TRUE(keepsAnswering(brindel, 2000));
    EXPECT_GE(client.countOf("menu"), menus + 4) << "reception stopped trying to copy";
    EXPECT_EQ(client.countOf("sent"), 1u);
    EXPECT_EQ(brindel.logRowCount(), 1);
    EXPECT_THAT(client.typedLines(), ElementsAre(gbkGreetingFor(gbk(u8"郑一"))));
  }
  ASSERT_TRUE(client.waitFor("sent", 2, kGreetingTimeoutMs));
  EXPECT_TRUE(greetsOnlyTheNewcomer(brindel, client, u8"郑三"));
  EXPECT_THAT(client.textsOf("sent"),
              ElementsAre(greetingFor(u8"郑一"), greetingFor(u8"郑二"), greetingFor(u8"郑三")));
}

TEST_F(ClipboardFaultTest, GreetsNobodyWhileTheCopyIsOnlyAPicture) {
  SimClientProgram client(room_,
                          joined({noticesAt(0, {u8"王一"}), cuedNotices({u8"王二", u8"王三"})}));
  BrindelProgram brindel;
  ASSERT_TRUE(startsAndGreets(client, brindel, 1));

  client.setCopyMode(sim::CopyMode::Picture);
  client.cue();  // 王二 enters while only pictures are copied
  const std::size_t copies = client.countOf("copy");
  ASSERT_TRUE(client.waitFor("copy", copies + 3, kGreetingTimeoutMs));
  EXPECT_TRUE(brindel.answers(3000));
  EXPECT_EQ(client.countOf("sent"), 1u);
  EXPECT_EQ(brindel.logRowCount(), 1);

  client.setCopyMode(sim::CopyMode::Text);
  ASSERT_TRUE(client.waitFor("sent", 2, kGreetingTimeoutMs));
  EXPECT_TRUE(greetsOnlyTheNewcomer(brindel, client, u8"王三"));
  EXPECT_THAT(client.textsOf("sent"),
              ElementsAre(greetingFor(u8"王一"), greetingFor(u8"王二"), greetingFor(u8"王三")));
}

// Two notices at its head, ten mebibytes of ordinary chat, one notice at its end.
TEST_F(ClipboardFaultTest, GreetsTheFewEntrantsOfATenMebibyteChat) {
  constexpr std::size_t kChatBytes = 10u << 20;
  SimClientProgram client(room_, joined({{"--preload", "2", "--filler", std::to_string(kChatBytes)},
                                         noticesAt(0, {u8"冯一"}),
                                         cuedNotices({u8"冯二"})}));
  BrindelProgram brindel;
  ASSERT_TRUE(startsAndGreets(client, brindel, 1));
  EXPECT_TRUE(keepsAnswering(brindel, 2000));  // through cycles that each read ten mebibytes
  ASSERT_TRUE(client.waitFor("sent", 3, kGreetingTimeoutMs));
  EXPECT_TRUE(greetsOnlyTheNewcomer(brindel, client, u8"冯二"));
  EXPECT_THAT(client.textsOf("sent"),
              ElementsAre(greetingFor(u8"用户1000"), greetingFor(u8"用户1001"),
                          greetingFor(u8"冯一"), greetingFor(u8"冯二")));
  std::vector<std::size_t> copiedBytes;
  for (const std::string& size : client.textsOf("copy")) copiedBytes.push_back(std::stoul(size));
  EXPECT_THAT(copiedBytes, Each(Gt(kChatBytes)));
}

// The copy stops after the lead byte B0 of a character whose trail byte never comes, in an
// unfinished notice: only an ANSI program's copy can.
TEST_F(ClipboardFaultTest, GreetsTheCompleteNoticesOfACopyEndingInALoneLeadByte) {
  const std::string tail = sim::hexOf(gbk(u8"通知： [陈") + "\xB0");
  SimClientProgram client(room_, ansiClient(joined({noticesAt(0, {u8"陈一", u8"陈二"}),
                                                    {"--copy-tail", tail},
                                                    cuedNotices({u8"陈三"})})));
  BrindelProgram brindel;
  ASSERT_TRUE(startsAndGreets(client, brindel, 2));
  EXPECT_TRUE(greetsOnlyTheNewcomer(brindel, client, u8"陈三"));
  EXPECT_THAT(client.textsOf("sent"),
              ElementsAre(greetingFor(u8"陈一"), greetingFor(u8"陈二"), greetingFor(u8"陈三")));
  EXPECT_EQ(brindel.logRowCount(), 3);
}

// How long a posted click on the always-on-top box takes to be handled: the box changes once
// Brindel's thread has taken the click from its queue, as it takes a person's.
DWORD clickHandledWithinMs(const BrindelProgram& brindel, DWORD boundMs) {
  const HWND box = brindel.control(ControlId::选择框_置顶);
  const auto checked = [box] { return SendMessageW(box, BM_GETCHECK, 0, 0) == BST_CHECKED; };
  const bool before = checked();
  const ULONGLONG start = GetTickCount64();
  PostMessageW(box, BM_CLICK, 0, 0);
  waitUntil([&] { return checked() != before; }, boundMs, 5);
  return static_cast<DWORD>(GetTickCount64() - start);
}

// How long this program waits to open the clipboard, trying every 10 ms.
DWORD clipboardOpenedWithinMs(DWORD boundMs) {
  const ULONGLONG start = GetTickCount64();
  waitUntil([] { return ScopedClipboard().isOpen(); }, boundMs, 10);
  return static_cast<DWORD>(GetTickCount64() - start);
}

std::int64_t msOf(const SimClientProgram& client, const std::string& event,
                  const std::string& text) {
  for (const TranscriptEntry& entry : client.transcript()) {
    if (entry.event == event && entry.text == text) return entry.ms;
  }
  return -1;
}

// The longest time between two copies of the client's from the time on (transcript ms).
std::int64_t longestPauseBetweenCopies(const SimClientProgram& client, std::int64_t from,
                                       std::int64_t to) {
  std::int64_t longest = 0;
  std::int64_t last = from;
  for (const TranscriptEntry& entry : client.transcript()) {
    if (entry.event != "copy" || entry.ms < from) continue;
    if (entry.ms > to) break;
    longest = std::max(longest, entry.ms - last);
    last = entry.ms;
  }
  return std::max(longest, to - last);
}

bool heldOpenBy(DWORD process) {
  DWORD holder = 0;
  const HWND window = GetOpenClipboardWindow();
  return window != nullptr && GetWindowThreadProcessId(window, &holder) != 0 && holder == process;
}

// The longest the process held the clipboard open at a stretch until the time, looked at every
// 10 ms. A read of the chat holds it for a moment each round.
DWORD longestHoldBy(DWORD process, ULONGLONG until) {
  DWORD longest = 0;
  std::optional<ULONGLONG> heldSince;
  while (GetTickCount64() < until) {
    const ULONGLONG now = GetTickCount64();
    if (!heldOpenBy(process)) {
      heldSince.reset();
    } else if (!heldSince) {
      heldSince = now;
    } else {
      longest = std::max(longest, static_cast<DWORD>(now - *heldSince));
    }
    Sleep(10);
  }
  return longest;
}

// A program of the person's promises its copy (renders it only when asked) and then hangs for
// 8 s: whoever asks for the content waits for it. Reception goes on meanwhile, greets an entrant
// who comes during the hang, and Brindel handles clicks and holds the clipboard from nobody.
// Under Wine every program's OpenClipboard waits up to 5 s in the first seconds of such a hang,
// the client's and this test's too (its desktop's clipboard bridge waits on the promise): what
// the test's own opens waited is allowed on top of reception's pauses.
TEST_F(ClipboardFaultTest, APersonsProgramThatHangsOverItsPromisedCopyHoldsNothingUp) {
  constexpr DWORD kHangMs = 8000;
  SimClientProgram client(room_,
                          joined({noticesAt(0, {u8"褚一"}), cuedNotices({u8"褚二", u8"褚三"})}));
  BrindelProgram brindel;
  ASSERT_TRUE(startsAndGreets(client, brindel, 1));
  ASSERT_TRUE(settles(client));

  test_support::CopyingProgram person(BRINDEL_CLIPBOARD_PERSON,
                                      {u8"delayed", u8"hang=8000", u8"text=挂起的程序"});
  ASSERT_TRUE(person.copied());
  client.cue();  // 褚二 enters as the hang begins
  const ULONGLONG end = GetTickCount64() + kHangMs;
  // Clicks are tried on a thread of their own: an open of the clipboard here may wait.
  std::future<DWORD> clicks = std::async(std::launch::async, [&] {
    DWORD slowest = 0;
    while (GetTickCount64() < end) {
      slowest = std::max(slowest, clickHandledWithinMs(brindel, 10000));
      Sleep(100);
    }
    return slowest;
  });
  std::future<DWORD> holds =
      std::async(std::launch::async, longestHoldBy, brindel.process().id(), end);
  DWORD slowestOpen = 0;
  while (GetTickCount64() < end) {
    slowestOpen = std::max(slowestOpen, clipboardOpenedWithinMs(10000));
    Sleep(20);
  }
  const DWORD slowestClick = clicks.get();
  const DWORD longestHold = holds.get();
  ASSERT_TRUE(client.waitFor("sent", 2, kGreetingTimeoutMs));
  const std::int64_t noticeAt = msOf(client, "notice", utf8(u8"褚二"));
  const std::int64_t greetedAt = msOf(client, "sent", greetingFor(u8"褚二"));
  const std::int64_t longestPause = longestPauseBetweenCopies(client, noticeAt, noticeAt + kHangMs);
  std::printf(
      "hang of %lu ms: greeted %lld ms after the notice; longest pause between copies "
      "%lld ms; slowest click %lu ms; longest hold of the clipboard by Brindel %lu ms; this "
      "test's slowest open of it %lu ms\n",
      kHangMs, static_cast<long long>(greetedAt - noticeAt), static_cast<long long>(longestPause),
      slowestClick, longestHold, slowestOpen);
  EXPECT_LE(slowestClick, 1000u);
  EXPECT_LT(longestHold, 1000u) << "Brindel held the clipboard open so long";
  EXPECT_LE(greetedAt - noticeAt, 4000 + slowestOpen);
  EXPECT_LE(longestPause, 2500 + slowestOpen);
  EXPECT_TRUE(greetsOnlyTheNewcomer(brindel, client, u8"褚三"));
}

}  // namespace
}  // namespace brindel::e2e
