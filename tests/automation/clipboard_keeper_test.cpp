// The person's clipboard kept and given back around the client's copy. The person's program and
// the client are each a process of their own that copies as programs do, its window owning what
// it copied (support/clipboard_person).

#include "automation/clipboard_keeper.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "automation/clipboard.h"
#include "support/test_windows.h"
#include "tests/support/clipboard_snapshot.h"
#include "tests/support/copying_program.h"

namespace brindel {
namespace {

using namespace std::chrono_literals;
using test_support::clipboardSnapshot;
using test_support::ClipboardSnapshot;
using test_support::emptyClipboard;
using test_support::formatsThatDiffer;
using test_support::pastedText;
using test_support::PlainWindow;
using test_support::uniqueClassName;
using ::testing::IsEmpty;

// The person's program and the client: each copies the formats given, when it starts and when
// told to.
class CopyingProgram : public test_support::CopyingProgram {
 public:
  explicit CopyingProgram(const std::vector<std::u8string_view>& formats)
      : test_support::CopyingProgram(BRINDEL_CLIPBOARD_PERSON, formats) {}
};

// The client: a program whose copy is the chat.
class ClipboardKeeperTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(client_.copied()); }

  HWND client() const { return client_.window(); }
  // What reception does around the client's copy: the person's content kept, the client's copy
  // made (and read), the content given back.
  bool copyThroughTheClipboard() {
    EXPECT_TRUE(keeper_.keep(client()));
    EXPECT_TRUE(client_.copyAgain());
    return keeper_.giveBack(client());
  }

  CopyingProgram client_{{u8"text=client chat"}};
  FollowingNarrower narrower_;  // as the desktop client owns it, for the late copy's text
  ClipboardKeeper keeper_{narrower_};
};

TEST_F(ClipboardKeeperTest, TheOwnerIsTheProcessWhoseWindowCopied) {
  const PlainWindow own(uniqueClassName("Own"), {});
  EXPECT_TRUE(clipboardOwnedByProcessOf(client()));
  CopyingProgram person({u8"text=note"});
  ASSERT_TRUE(person.copied());
  EXPECT_TRUE(clipboardOwnedByProcessOf(person.window()));
  EXPECT_FALSE(clipboardOwnedByProcessOf(client()));
  EXPECT_FALSE(clipboardOwnedByProcessOf(own.hwnd()));
  EXPECT_FALSE(clipboardOwnedByProcessOf(nullptr));

  ASSERT_TRUE(client_.copyAgain());
  EXPECT_TRUE(clipboardOwnedByProcessOf(client()));
  EXPECT_FALSE(clipboardOwnedByProcessOf(person.window()));

  // The content stays, owned by no window, once its owner has gone.
  client_.close();
  EXPECT_EQ(pastedText(), L"client chat");
  EXPECT_FALSE(clipboardOwnedByProcessOf(person.window()));
  EXPECT_FALSE(clipboardOwnedByProcessOf(own.hwnd()));
}

struct CopiedFormats {
  const char* what;
  std::vector<std::u8string_view> formats;  // as the copying program takes them
  // Made by the system from another format, differently each time (Wine puts a handle into an
  // enhanced metafile made from a metafile picture): compared by being offered alone.
  std::vector<UINT> remade = {};
};

class EveryFormatTest : public ClipboardKeeperTest,
                        public ::testing::WithParamInterface<CopiedFormats> {
 protected:
  ClipboardSnapshot offered(ClipboardSnapshot snapshot) const {
    for (UINT format : GetParam().remade) {
      if (snapshot.contains(format)) snapshot[format] = "offered";
    }
    return snapshot;
  }
};

// The person's program is closed before the client copies: only a copy by value survives that.
TEST_P(EveryFormatTest, ComesBackAsItWasCopiedAfterItsProgramHasGone) {
  CopyingProgram person(GetParam().formats);
  ASSERT_TRUE(person.copied());
  const ClipboardSnapshot before = clipboardSnapshot();
  ASSERT_FALSE(before.empty());
  ASSERT_TRUE(keeper_.keep(client()));
  person.close();
  ASSERT_TRUE(client_.copyAgain());
  EXPECT_EQ(pastedText(), L"client chat");

  EXPECT_TRUE(keeper_.giveBack(client()));
  EXPECT_THAT(formatsThatDiffer(offered(before), offered(clipboardSnapshot())), IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Copies, EveryFormatTest,
    ::testing::Values(
        CopiedFormats{"UnicodeText", {u8"text=通知： [路人] 进入 [大厅]"}},
        CopiedFormats{"AnsiText", {u8"ansi=记事本里的字"}},
        CopiedFormats{"RichText",
                      {u8"text=粗体", u8"rtf={\\rtf1\\ansi {\\b bold}}", u8"html=<b>粗体</b>"}},
        CopiedFormats{"Files", {u8"files=C:\\windows\\win.ini"}},
        CopiedFormats{"Picture", {u8"picture=64"}},
        CopiedFormats{"PictureOfTheScreensSize", {u8"picture=800"}},
        CopiedFormats{"LongText",
                      {u8"text=很长的文字", u8"html=<p>很长的文字</p>", u8"picture=200"}},
        CopiedFormats{"PictureWithPalette", {u8"picture=16", u8"palette"}},
        CopiedFormats{"EnhancedMetafile", {u8"emf"}},
        CopiedFormats{"MetafilePicture", {u8"wmf"}, {CF_ENHMETAFILE}},
        CopiedFormats{"PromisedTextAndPicture", {u8"delayed", u8"text=稍后", u8"picture=32"}}),
    [](const ::testing::TestParamInfo<CopiedFormats>& info) { return info.param.what; });

// A picture is given back as a promise that the keeper's window keeps: a paste asks for it.
// When the keeper goes (Brindel closes), the promise is kept for good.
TEST_F(ClipboardKeeperTest, ALargeFormatGivenBackStaysWhenTheKeeperGoes) {
  CopyingProgram person({u8"text=截图", u8"picture=800"});
  ASSERT_TRUE(person.copied());
  const ClipboardSnapshot before = clipboardSnapshot();
  ASSERT_GT(before.at(CF_DIB).size(), ClipboardKeeper::kPromisedAbove);
  std::optional<ClipboardKeeper> going(std::in_place, narrower_);
  ASSERT_TRUE(going->keep(client()));
  person.close();
  ASSERT_TRUE(client_.copyAgain());
  ASSERT_TRUE(going->giveBack(client()));
  going.reset();
  EXPECT_THAT(formatsThatDiffer(before, clipboardSnapshot()), IsEmpty());
}

TEST_F(ClipboardKeeperTest, FormatsOnlyTheirOwnerCanUseAreNotGivenBack) {
  CopyingProgram person({u8"text=便条", u8"private", u8"owner-display", u8"display-bitmap"});
  ASSERT_TRUE(person.copied());
  const ClipboardSnapshot before = clipboardSnapshot();
  for (UINT format : {UINT(CF_PRIVATEFIRST), UINT(CF_OWNERDISPLAY), UINT(CF_DSPBITMAP)}) {
    ASSERT_TRUE(before.contains(format)) << format;
  }
  EXPECT_TRUE(copyThroughTheClipboard());
  const ClipboardSnapshot after = clipboardSnapshot();
  EXPECT_EQ(pastedText(), L"便条");
  EXPECT_THAT(formatsThatDiffer(before, after),
              ::testing::UnorderedElementsAre(CF_PRIVATEFIRST, CF_OWNERDISPLAY, CF_DSPBITMAP));
}

// A program that only promised its formats renders each once for the keeper, however often
// reception copies meanwhile, and again only once it has copied anew.
TEST_F(ClipboardKeeperTest, TakesThePersonsContentOnceForEachChange) {
  CopyingProgram person({u8"delayed", u8"text=一次", u8"html=<i>一次</i>"});
  ASSERT_TRUE(person.copied());
  EXPECT_EQ(person.renders(), 0);
  for (int tick = 1; tick <= 3; ++tick) {
    EXPECT_TRUE(keeper_.keep(client()));
    EXPECT_TRUE(keeper_.keep(client()));
    EXPECT_EQ(person.renders(), 2) << "tick " << tick;
    EXPECT_TRUE(client_.copyAgain());
    EXPECT_TRUE(keeper_.giveBack(client()));
    EXPECT_EQ(pastedText(), L"一次");
  }
  ASSERT_TRUE(person.copyAgain());
  EXPECT_TRUE(copyThroughTheClipboard());
  EXPECT_EQ(person.renders(), 4);
  EXPECT_EQ(pastedText(), L"一次");
}

// While the client does not copy, the person's content stays on the clipboard: a look at it
// that finds it unchanged takes nothing. Ten such looks at a picture of 12 MB cost less than
// the one that took it.
TEST_F(ClipboardKeeperTest, ALookAtAnUnchangedClipboardTakesNothing) {
  CopyingProgram person({u8"picture=2000"});
  ASSERT_TRUE(person.copied());
  const auto timed = [this] {
    const auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(keeper_.keep(client()));
    return std::chrono::steady_clock::now() - start;
  };
  const auto taking = timed();
  std::chrono::steady_clock::duration looking{};
  for (int look = 0; look < 10; ++look) looking += timed();
  EXPECT_LT(looking, taking);
  ASSERT_TRUE(client_.copyAgain());
  EXPECT_TRUE(keeper_.giveBack(client()));
  EXPECT_TRUE(clipboardSnapshot().contains(CF_DIB));
}

TEST_F(ClipboardKeeperTest, ThePersonsNewCopyWinsOverWhatWasKept) {
  CopyingProgram person({u8"text=旧的"});
  ASSERT_TRUE(keeper_.keep(client()));
  ASSERT_TRUE(client_.copyAgain());
  CopyingProgram again({u8"text=新的"});  // after the client's copy, before it is given back
  ASSERT_TRUE(again.copied());
  EXPECT_FALSE(keeper_.giveBack(client()));
  EXPECT_EQ(pastedText(), L"新的");

  EXPECT_TRUE(copyThroughTheClipboard());
  EXPECT_EQ(pastedText(), L"新的");
}

TEST_F(ClipboardKeeperTest, NeverTakesTheClientsCopyForThePersons) {
  EXPECT_TRUE(keeper_.keep(client()));  // only the client's copy is there: nothing to keep
  ASSERT_TRUE(client_.copyAgain());
  EXPECT_FALSE(keeper_.giveBack(client()));
  EXPECT_EQ(pastedText(), L"client chat");

  CopyingProgram person({u8"text=便条"});
  ASSERT_TRUE(keeper_.keep(client()));
  ASSERT_TRUE(client_.copyAgain());
  ASSERT_TRUE(keeper_.keep(client()));  // a copy of the client's that was not given back over
  ASSERT_TRUE(client_.copyAgain());
  EXPECT_TRUE(keeper_.giveBack(client()));
  EXPECT_EQ(pastedText(), L"便条");
  EXPECT_TRUE(copyThroughTheClipboard());  // its own content, put back, is not taken anew
  EXPECT_EQ(pastedText(), L"便条");
}

TEST_F(ClipboardKeeperTest, AnEmptyClipboardComesBackEmpty) {
  emptyClipboard();
  EXPECT_TRUE(copyThroughTheClipboard());
  EXPECT_THAT(clipboardSnapshot(), IsEmpty());
}

// Another program holds the clipboard open for as long as the object lives.
class ClipboardHeldElsewhere {
 public:
  ClipboardHeldElsewhere()
      : holder_([this] {
          const PlainWindow window(uniqueClassName("Holder"), {});
          opened_.set_value(OpenClipboard(window.hwnd()) != FALSE);
          done_.get_future().wait();
          CloseClipboard();
        }) {}
  ~ClipboardHeldElsewhere() { letGo(); }
  bool held() { return opened_future_.get(); }
  void letGo() {
    if (!holder_.joinable()) return;
    done_.set_value();
    holder_.join();
  }

 private:
  std::promise<bool> opened_;
  std::future<bool> opened_future_ = opened_.get_future();
  std::promise<void> done_;
  std::thread holder_;
};

TEST_F(ClipboardKeeperTest, AChangeThatCannotBeTakenLeavesNothingOlderToGiveBack) {
  CopyingProgram person({u8"text=先"});
  ASSERT_TRUE(keeper_.keep(client()));
  ASSERT_TRUE(client_.copyAgain());
  ASSERT_TRUE(keeper_.giveBack(client()));
  {
    // Only this keeper's content is there: held open, nothing of the person's is lost.
    ClipboardHeldElsewhere held;
    ASSERT_TRUE(held.held());
    EXPECT_TRUE(keeper_.keep(client()));
  }
  CopyingProgram again({u8"text=后"});
  {
    ClipboardHeldElsewhere held;
    ASSERT_TRUE(held.held());
    EXPECT_FALSE(keeper_.keep(client()));
  }
  ASSERT_TRUE(client_.copyAgain());
  EXPECT_FALSE(keeper_.giveBack(client()));
  EXPECT_EQ(pastedText(), L"client chat");
}

// The client's copy lands after reception's wait for it has ended: the keeper, told that the
// client was asked to copy, watches the clipboard, reads the copy as it lands and gives the
// person's content back over it.
class LateCopyTest : public ClipboardKeeperTest {
 protected:
  static constexpr DWORD kLandsWithinMs = 5000;

  // A copy asked of the client whose wait ends before it comes.
  void askAndGiveUpWaiting() {
    ASSERT_TRUE(keeper_.keep(client()));
    keeper_.copyAsked();
    EXPECT_FALSE(keeper_.giveBack(client()));
  }
  static void handlePendingMessages() {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
  }
  // The client's late copy; true once the clipboard holds that text.
  static bool pasteBecomes(const std::wstring& text) {
    return test_support::handlingMessagesUntil([&] { return pastedText() == text; },
                                               kLandsWithinMs);
  }
};

TEST_F(LateCopyTest, IsReadAsItLandsAndThePersonsContentPutBackOverIt) {
  CopyingProgram person({u8"text=便条", u8"picture=200"});
  ASSERT_TRUE(person.copied());
  const ClipboardSnapshot before = clipboardSnapshot();
  askAndGiveUpWaiting();
  EXPECT_TRUE(keeper_.watching());
  EXPECT_EQ(keeper_.takeLateCopy(), std::nullopt);

  ASSERT_TRUE(client_.copyAgain());
  EXPECT_TRUE(pasteBecomes(L"便条")) << "a paste gets " << ::testing::PrintToString(pastedText());
  EXPECT_THAT(formatsThatDiffer(before, clipboardSnapshot()), IsEmpty());
  EXPECT_EQ(keeper_.takeLateCopy(), Text("client chat"));
  EXPECT_EQ(keeper_.takeLateCopy(), std::nullopt);  // once
  EXPECT_FALSE(keeper_.watching());
}

// Without the chord the client was not asked: a copy it makes is none of reception's.
TEST_F(LateCopyTest, IsNotWatchedForWhenTheClientWasNotAsked) {
  CopyingProgram person({u8"text=便条"});
  ASSERT_TRUE(keeper_.keep(client()));
  EXPECT_FALSE(keeper_.giveBack(client()));
  EXPECT_FALSE(keeper_.watching());
  ASSERT_TRUE(client_.copyAgain());
  handlePendingMessages();
  EXPECT_EQ(pastedText(), L"client chat");
  EXPECT_EQ(keeper_.takeLateCopy(), std::nullopt);
}

// Reception's next copy keeps the person's clipboard again first: a copy that lands from then on
// is read in that copy's own wait, and given back by it.
TEST_F(LateCopyTest, IsWatchedForUntilTheNextKeep) {
  CopyingProgram person({u8"text=便条"});
  askAndGiveUpWaiting();
  ASSERT_TRUE(keeper_.keep(client()));
  EXPECT_FALSE(keeper_.watching());
  ASSERT_TRUE(client_.copyAgain());
  handlePendingMessages();
  EXPECT_EQ(pastedText(), L"client chat");
  EXPECT_TRUE(keeper_.giveBack(client()));
  EXPECT_EQ(pastedText(), L"便条");
  EXPECT_EQ(keeper_.takeLateCopy(), std::nullopt);
}

// The person copies anew while the late copy is due: theirs is what comes back, never the older.
TEST_F(LateCopyTest, GivesBackThePersonsNewestCopy) {
  CopyingProgram person({u8"text=旧的"});
  askAndGiveUpWaiting();
  CopyingProgram again({u8"text=新的"});
  ASSERT_TRUE(again.copied());
  handlePendingMessages();  // as reception's thread does between its steps
  again.close();            // only what the keeper took of it can come back
  ASSERT_TRUE(client_.copyAgain());
  EXPECT_TRUE(pasteBecomes(L"新的")) << "a paste gets " << ::testing::PrintToString(pastedText());
  EXPECT_EQ(keeper_.takeLateCopy(), Text("client chat"));
}

// Reception stops (or the check ends) with a copy of the client's asked for: the person's content
// goes back over it whether it is there already, lands later, or landed and was not taken.
struct Ending {
  const char* what;
  bool copiedBeforeTheEnd;
  bool waitEnded;  // reception's wait for the copy ended before copying did
};

class EndCopyingTest : public LateCopyTest, public ::testing::WithParamInterface<Ending> {};

TEST_P(EndCopyingTest, PutsThePersonsContentBackAndKeepsNoLateText) {
  CopyingProgram person({u8"text=便条"});
  ASSERT_TRUE(keeper_.keep(client()));
  keeper_.copyAsked();
  if (GetParam().waitEnded) EXPECT_FALSE(keeper_.giveBack(client()));
  if (GetParam().copiedBeforeTheEnd) {
    ASSERT_TRUE(client_.copyAgain());
    if (GetParam().waitEnded) ASSERT_TRUE(pasteBecomes(L"便条"));
  }
  keeper_.endCopying();
  if (!GetParam().copiedBeforeTheEnd) ASSERT_TRUE(client_.copyAgain());
  EXPECT_TRUE(pasteBecomes(L"便条")) << "a paste gets " << ::testing::PrintToString(pastedText());
  EXPECT_EQ(keeper_.takeLateCopy(), std::nullopt);
  EXPECT_FALSE(keeper_.watching());
}

INSTANTIATE_TEST_SUITE_P(Endings, EndCopyingTest,
                         ::testing::Values(Ending{"WhileWaitingForTheCopyThatCame", true, false},
                                           Ending{"BeforeTheCopyCame", false, false},
                                           Ending{"AfterTheWaitBeforeTheLateCopy", false, true},
                                           Ending{"AfterTheLateCopyBeforeItWasTaken", true, true}),
                         [](const auto& info) { return std::string(info.param.what); });

TEST_F(LateCopyTest, EndingCopyingWithNothingAskedLeavesTheClipboardAlone) {
  CopyingProgram person({u8"text=便条"});
  EXPECT_TRUE(copyThroughTheClipboard());
  ASSERT_TRUE(client_.copyAgain());  // the person copies in the client
  keeper_.endCopying();
  EXPECT_EQ(pastedText(), L"client chat");
}

// Brindel closes with the client's copy due: the keeper waits a little for it, so that the
// person's content is back before the program ends, and no longer than that.
TEST_F(LateCopyTest, AKeeperGoingWaitsAWhileForACopyStillDue) {
  constexpr UINT kCopyAgain = WM_APP + 1;  // the copying program's own message
  CopyingProgram person({u8"text=便条"});
  std::optional<ClipboardKeeper> going(std::in_place, narrower_);
  ASSERT_TRUE(going->keep(client()));
  going->copyAsked();
  going->giveBack(client());
  ASSERT_TRUE(PostMessageW(client(), kCopyAgain, 0, 0));
  going.reset();
  EXPECT_EQ(pastedText(), L"便条");

  going.emplace(narrower_);
  ASSERT_TRUE(going->keep(client()));
  going->copyAsked();
  going->giveBack(client());  // and the client never copies
  const auto start = std::chrono::steady_clock::now();
  going.reset();
  EXPECT_LT(std::chrono::steady_clock::now() - start,
            std::chrono::milliseconds(ClipboardKeeper::kLateWatchOnCloseMs + 1000));
}

// The person's program promised its copy and hangs: taking it would wait as long as the hang,
// with the clipboard open for everybody. The keeper asks the owner first; the content is not
// taken, the copy not made this time, and given up the next time for the same content. (Under
// Wine every program's OpenClipboard may wait up to 5 s meanwhile, the keeper's included: its
// desktop bridge is stuck on the promise too. The keeper opens nothing.)
TEST_F(ClipboardKeeperTest, APersonsProgramThatHangsCostsOneCopyAtMost) {
  CopyingProgram person({u8"delayed", u8"hang=3000", u8"text=挂起"});
  ASSERT_TRUE(person.copied());
  const auto timedKeep = [this] {
    const auto start = std::chrono::steady_clock::now();
    const bool kept = keeper_.keep(client());
    return std::pair(kept, std::chrono::steady_clock::now() - start);
  };
  const auto [keptFirst, firstTook] = timedKeep();
  EXPECT_FALSE(keptFirst);
  EXPECT_LT(firstTook, 1s);
  const auto [keptAgain, againTook] = timedKeep();
  EXPECT_TRUE(keptAgain);
  EXPECT_LT(againTook, 1s);

  person.close();  // once it answers again
  ASSERT_TRUE(client_.copyAgain());
  EXPECT_FALSE(keeper_.giveBack(client()));  // nothing older in place of what was given up
  EXPECT_EQ(pastedText(), L"client chat");
}

}  // namespace
}  // namespace brindel
