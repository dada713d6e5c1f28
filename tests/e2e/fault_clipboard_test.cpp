// Brindel when the copied chat is not what it expects: the clipboard held by another program,
// a picture in place of text, a chat of ten mebibytes, a copy that ends inside a character.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "automation/clipboard.h"
#include "base/scoped_win.h"
#include "engine/gbk.h"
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

}  // namespace
}  // namespace brindel::e2e
