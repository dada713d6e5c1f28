// The copy's steps as one routine: the menu picks by the menu's size, the right clicks until it
// shows, the looks at the clipboard until the client's copy is there; where each kind of client
// trouble ends it, that it ends at once when told to, and what becomes of a copy that lands after
// the wait: the next copy takes it right after its own Ctrl+C, and the period that the client check
// names for that is the one with which a reception tick does so.

#include "engine/copy_chat.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "engine/gbk.h"
#include "engine/reception_cycle.h"
#include "support/name_readers.h"
#include "tests/fakes/fake_ports.h"

namespace brindel {
namespace {

using fakes::CallLog;
using fakes::FakeClient;
using fakes::FakeView;
using testing::ElementsAre;

constexpr std::int32_t kWaitMs = 500;  // how long a tick waits for the copy

Text notice(const Text& name) {
  return gbk(u8"通知： [") + name + gbk(u8"] 进入 [大厅]\r\n");
}

// The calls from the last copy chord on.
std::vector<std::string> callsFromTheLastChord(const CallLog& log) {
  const std::vector<std::string>& all = log.all();
  const auto chord = std::ranges::find(all.rbegin(), all.rend(), "pressChord(67,17)");
  return {chord == all.rend() ? all.end() : std::prev(chord.base()), all.end()};
}

struct EndCase {
  const char* what;
  int rightClicksPerMenu = 1;
  int menuOpenings = -1;
  int refusedFronts = 0;
  std::int32_t copyDelayMs = 0;
  Text clipboard = "chat\r\n";
  CopyEnd end;
  std::size_t picks;
  bool chordPressed;
  bool leftUnanswered;  // a later copy still takes this chord's copy
};

class CopyEnds : public testing::TestWithParam<EndCase> {};

TEST_P(CopyEnds, EachTroubleEndsTheCopyAtItsStep) {
  const EndCase& c = GetParam();
  CallLog log;
  FakeClient client(log);
  client.rightClicksPerMenu = c.rightClicksPerMenu;
  client.menuOpenings = c.menuOpenings;
  client.refusedFronts = c.refusedFronts;
  client.copyDelayMs = c.copyDelayMs;
  client.clipboard = c.clipboard;
  std::optional<std::uint32_t> unanswered;
  const ChatCopy copy = ChatCopier(client, FakeClient::kChannel).copy(unanswered);
  EXPECT_EQ(copy.end, c.end);
  EXPECT_EQ(copy.chat, c.end == CopyEnd::Copied ? c.clipboard : Text());
  EXPECT_EQ(log.count("postMouseAt"), c.picks);
  EXPECT_EQ(log.count("pressChord"), c.chordPressed ? 1u : 0u);
  EXPECT_EQ(unanswered.has_value(), c.leftUnanswered);
}

INSTANTIATE_TEST_SUITE_P(Cases, CopyEnds,
                         testing::Values(EndCase{.what = "Copied",
                                                 .end = CopyEnd::Copied,
                                                 .picks = 2,
                                                 .chordPressed = true,
                                                 .leftUnanswered = false},
                                         EndCase{.what = "CopiedWithinTheWait",
                                                 .copyDelayMs = kWaitMs,
                                                 .end = CopyEnd::Copied,
                                                 .picks = 2,
                                                 .chordPressed = true,
                                                 .leftUnanswered = false},
                                         EndCase{.what = "NoMenu",
                                                 .rightClicksPerMenu = 0,
                                                 .end = CopyEnd::NoFirstMenu,
                                                 .picks = 0,
                                                 .chordPressed = false,
                                                 .leftUnanswered = false},
                                         EndCase{.what = "NoSecondMenu",
                                                 .menuOpenings = 1,
                                                 .end = CopyEnd::NoSecondMenu,
                                                 .picks = 1,
                                                 .chordPressed = false,
                                                 .leftUnanswered = false},
                                         EndCase{.what = "NotInFront",
                                                 .refusedFronts = 1,
                                                 .end = CopyEnd::NotInFront,
                                                 .picks = 2,
                                                 .chordPressed = false,
                                                 .leftUnanswered = false},
                                         EndCase{.what = "NeverCopied",
                                                 .copyDelayMs = -1,
                                                 .end = CopyEnd::NoChange,
                                                 .picks = 2,
                                                 .chordPressed = true,
                                                 .leftUnanswered = true},
                                         EndCase{.what = "CopiedAfterTheWait",
                                                 .copyDelayMs = kWaitMs + 10,
                                                 .end = CopyEnd::NoChange,
                                                 .picks = 2,
                                                 .chordPressed = true,
                                                 .leftUnanswered = true},
                                         EndCase{.what = "CopiedWithoutText",
                                                 .clipboard = "",
                                                 .end = CopyEnd::NoText,
                                                 .picks = 2,
                                                 .chordPressed = true,
                                                 .leftUnanswered = false}),
                         [](const auto& info) { return std::string(info.param.what); });

// One copy, as a tick makes it, with no chord of an earlier copy left unanswered.
class OneCopy : public testing::Test {
 protected:
  ChatCopy copyOnce() {
    std::optional<std::uint32_t> unanswered;
    return ChatCopier(client, FakeClient::kChannel).copy(unanswered);
  }

  CallLog log;
  FakeClient client{log};
};

struct MenuCase {
  std::int32_t height;
  std::string firstPick;
};

class MenuPicks : public OneCopy, public testing::WithParamInterface<MenuCase> {};

TEST_P(MenuPicks, FirstPickBySizeSecondAt40By65ThenCopy) {
  client.menuBox = {300, 200, 156, GetParam().height};
  client.clipboard = "chat without notices\r\n";
  copyOnce();
  const std::string title = gbk(brindel::client::kMenuTitle);
  const std::string openMenu[] = {"setTopmost(7)", "postMouse(7,880,215,2,1)",
                                  "findTopWindow(QPopup," + title + ")", "windowBox(9)",
                                  "setTopmost(9)"};
  std::vector<std::string> expected{"takeLateCopy(7)"};
  expected.insert(expected.end(), std::begin(openMenu), std::end(openMenu));
  expected.push_back(GetParam().firstPick);
  expected.insert(expected.end(), std::begin(openMenu), std::end(openMenu));
  expected.insert(
      expected.end(),
      {"postMouseAt(9,40,65)", "clipboardSequence()", "setTopmost(7)", "keepPersonsClipboard(7)",
       "bringToFront(7)", "keepPersonsClipboard(7)", "bringToFront(7)", "pressChord(67,17)",
       "giveFrontBack()", "clipboardSequence()", "clipboardOwnedByProcessOf(7)", "clipboardText()",
       "clipboardSequence()", "givePersonsClipboardBack(7)"});
  EXPECT_EQ(log.all(), expected);
}

INSTANTIATE_TEST_SUITE_P(KnownSizes, MenuPicks,
                         testing::Values(MenuCase{158, "postMouseAt(9,20,85)"},
                                         MenuCase{188, "postMouseAt(9,9,99)"}));

TEST_F(OneCopy, RightClicksAgainWithAPauseUntilTheMenuShows) {
  client.rightClicksPerMenu = 3;
  client.clipboard = notice("A");
  const ChatCopy copy = copyOnce();
  EXPECT_EQ(log.count("postMouse"), 6u);
  // 50 ms from one right click to the next, the menu looked for every 10 ms meanwhile.
  std::vector<std::string> expected(10, "pumpWait(10)");
  expected.push_back("postMouseAt(9,20,85)");
  expected.insert(expected.end(), 10, "pumpWait(10)");
  expected.push_back("postMouseAt(9,40,65)");
  EXPECT_THAT(log.only({"pumpWait", "postMouseAt"}), testing::ElementsAreArray(expected));
  EXPECT_EQ(copy.chat, notice("A"));
}

struct MenuTrouble {
  const char* what;
  int rightClicksPerMenu;
  int menuOpenings;
  WindowBox box;
};

class MenuBound : public OneCopy, public testing::WithParamInterface<MenuTrouble> {};

// Without a menu of a known size the copy gives up after about two seconds: nothing is
// clicked but the picks on known sizes, nothing is copied.
TEST_P(MenuBound, GivesUpWithoutClickingAStrangeMenu) {
  client.rightClicksPerMenu = GetParam().rightClicksPerMenu;
  client.menuOpenings = GetParam().menuOpenings;
  client.menuBox = GetParam().box;
  client.clipboard = notice("A");
  const ChatCopy copy = copyOnce();
  const std::size_t picksMade = GetParam().menuOpenings == 1 ? 1 : 0;
  EXPECT_EQ(copy.end, picksMade == 1 ? CopyEnd::NoSecondMenu : CopyEnd::NoFirstMenu);
  EXPECT_EQ(log.count("postMouseAt"), picksMade);
  EXPECT_EQ(log.count("pressChord") + log.count("clipboardText"), 0u);
  EXPECT_EQ(log.count("postMouse"), 40 + picksMade);
  EXPECT_GE(client.totalWaitMs(), 1500);
  EXPECT_LE(client.totalWaitMs(), 2000);
}

INSTANTIATE_TEST_SUITE_P(Cases, MenuBound,
                         testing::Values(MenuTrouble{"NeverShown", 0, -1, {0, 0, 156, 158}},
                                         MenuTrouble{"TooNarrow", 1, -1, {0, 0, 155, 158}},
                                         MenuTrouble{"OtherHeight", 1, -1, {0, 0, 156, 187}},
                                         MenuTrouble{"Turned", 1, -1, {0, 0, 158, 156}},
                                         MenuTrouble{
                                             "GoneForTheSecondPick", 1, 1, {0, 0, 156, 188}}),
                         [](const auto& info) { return std::string(info.param.what); });

// The client writes the clipboard on its own thread and may still hold it open when its number
// has changed: a read that finds no text is tried again, and the copy is read once it is there.
TEST_F(OneCopy, ACopyStillBeingWrittenIsReadOnceItCanBe) {
  client.clipboard = notice("A");
  client.unreadableReads = 2;
  std::optional<std::uint32_t> unanswered;
  ChatCopier copier(client, FakeClient::kChannel);
  EXPECT_EQ(copier.copy(unanswered).chat, notice("A"));
  EXPECT_EQ(log.count("clipboardText"), 3u);

  client.clipboard.clear();  // a copy that never holds text: no chat, within the bound
  EXPECT_EQ(copier.copy(unanswered).end, CopyEnd::NoText);
  EXPECT_GE(client.totalWaitMs(), 400);
  EXPECT_LE(client.totalWaitMs(), 600);
}

// The client copies on its own thread, later than the chord: until the clipboard changes it
// holds the previous copy or what the person copied, and it is not read.
TEST_F(OneCopy, AClipboardThatDoesNotChangeIsNotRead) {
  client.clipboard = notice("A");
  client.copyDelayMs = -1;
  const ChatCopy copy = copyOnce();
  EXPECT_EQ(copy.end, CopyEnd::NoChange);
  EXPECT_EQ(log.count("clipboardText"), 0u);
  EXPECT_GE(client.totalWaitMs(), 400);
  EXPECT_LE(client.totalWaitMs(), 600);
}

TEST_F(OneCopy, TheClipboardIsReadOnceTheCopyHasChangedIt) {
  client.clipboard = notice("A");
  client.copyDelayMs = 30;  // three looks, each 10 ms after the last
  const ChatCopy copy = copyOnce();
  EXPECT_THAT(
      log.only({"pressChord", "clipboardSequence", "pumpWait", "clipboardText"}),
      ElementsAre("clipboardSequence()", "pressChord(67,17)", "clipboardSequence()", "pumpWait(10)",
                  "clipboardSequence()", "pumpWait(10)", "clipboardSequence()", "pumpWait(10)",
                  "clipboardSequence()", "clipboardText()", "clipboardSequence()"));
  EXPECT_EQ(copy.chat, notice("A"));
}

// A client handles the posted right click a moment later, and a right click on its shown menu
// opens it anew in its other size: a second right click made before the first was handled would
// change the menu under the pick. Each menu gets one right click, and each pick the point of the
// size it shows.
TEST(ChatCopier, AMenuThatShowsLateIsRightClickedOnceAndPickedAtItsShownSize) {
  for (const std::int32_t delayMs : {10, 30, 50}) {
    CallLog log;
    FakeClient client(log);
    client.menuDelayMs = delayMs;
    client.menuBox = {300, 200, 156, 188};
    client.otherMenuBox = WindowBox{300, 200, 156, 158};
    client.clipboard = "chat\r\n";
    std::optional<std::uint32_t> unanswered;
    const ChatCopy copy = ChatCopier(client, FakeClient::kChannel).copy(unanswered);
    EXPECT_EQ(copy.end, CopyEnd::Copied) << delayMs;
    EXPECT_EQ(log.count("postMouse"), 2u) << delayMs;
    EXPECT_THAT(log.only({"postMouseAt"}),
                ElementsAre("postMouseAt(9,9,99)", "postMouseAt(9,40,65)"))
        << delayMs;
  }
}

// The client's older copy may still be on the clipboard (its give-back could not be made): it
// is not this chord's copy, which lands a moment later and is the one read.
TEST(ChatCopier, TheClientsOlderCopyIsNotReadForThisChordsCopy) {
  CallLog log;
  FakeClient client(log);
  client.owner = FakeClient::Owner::Client;
  client.onClipboard = "older chat\r\n";
  client.clipboard = "this chord's chat\r\n";
  client.copyDelayMs = 30;
  std::optional<std::uint32_t> unanswered;
  const ChatCopy copy = ChatCopier(client, FakeClient::kChannel).copy(unanswered);
  EXPECT_EQ(copy.end, CopyEnd::Copied);
  EXPECT_EQ(copy.chat, "this chord's chat\r\n");
}

struct StopCase {
  const char* what;
  int rightClicksPerMenu;
  std::int32_t copyDelayMs;
  int goOnAnswers;  // how often goOn says yes before it says no
  std::string lastCall;
};

class CopyStops : public testing::TestWithParam<StopCase> {};

// A tick whose window is gone ends its copy at the step that dispatched the messages.
TEST_P(CopyStops, NoCallAfterGoOnSaysNo) {
  const StopCase& c = GetParam();
  CallLog log;
  FakeClient client(log);
  client.rightClicksPerMenu = c.rightClicksPerMenu;
  client.copyDelayMs = c.copyDelayMs;
  client.clipboard = "chat\r\n";
  int answers = c.goOnAnswers;
  std::optional<std::uint32_t> unanswered;
  const ChatCopy copy =
      ChatCopier(client, FakeClient::kChannel, [&] { return answers-- > 0; }).copy(unanswered);
  EXPECT_EQ(copy.end, CopyEnd::Abandoned);
  EXPECT_EQ(log.all().back(), c.lastCall);
}

INSTANTIATE_TEST_SUITE_P(Cases, CopyStops,
                         testing::Values(StopCase{"InTheFirstMenusPause", 2, 0, 0, "pumpWait(10)"},
                                         StopCase{"InTheSecondMenusPause", 2, 0, 5, "pumpWait(10)"},
                                         StopCase{"BringingToTheFront", 1, 0, 0, "giveFrontBack()"},
                                         StopCase{"InTheCopyWait", 1, 30, 2, "pumpWait(10)"}),
                         [](const auto& info) { return std::string(info.param.what); });

TEST(ChatCopier, ALateCopyIsTakenRightAfterTheNextChord) {
  CallLog log;
  FakeClient client(log);
  client.clipboard = "chat\r\n";
  client.copyDelayMs = kWaitMs + 100;
  std::optional<std::uint32_t> unanswered;
  ChatCopier copier(client, FakeClient::kChannel);
  EXPECT_EQ(copier.copy(unanswered).end, CopyEnd::NoChange);
  EXPECT_EQ(unanswered, 0u) << "the clipboard's number before the chord";

  client.passTime(200);  // the period: the late copy lands meanwhile
  const std::size_t looks = log.count("clipboardSequence");
  const ChatCopy copy = copier.copy(unanswered);
  EXPECT_EQ(copy.end, CopyEnd::Copied);
  EXPECT_EQ(copy.chat, "chat\r\n");
  // Both looks at the number come after the chord: one taken before it would be the late copy's.
  EXPECT_EQ(log.count("clipboardSequence") - looks, 2u);
  EXPECT_THAT(callsFromTheLastChord(log),
              ElementsAre("pressChord(67,17)", "giveFrontBack()", "clipboardSequence()",
                          "clipboardOwnedByProcessOf(7)", "clipboardText()", "clipboardSequence()",
                          "givePersonsClipboardBack(7)"));
  EXPECT_FALSE(unanswered.has_value());
}

// The oldest unanswered chord counts: a copy later than two waits is taken by the third copy.
TEST(ChatCopier, ACopyLaterThanTheNextWaitIsTakenByALaterCopy) {
  CallLog log;
  FakeClient client(log);
  client.clipboard = "chat\r\n";
  client.copyDelayMs = 2 * kWaitMs + 200;
  std::optional<std::uint32_t> unanswered;
  ChatCopier copier(client, FakeClient::kChannel);
  EXPECT_EQ(copier.copy(unanswered).end, CopyEnd::NoChange);
  EXPECT_EQ(copier.copy(unanswered).end, CopyEnd::NoChange);
  EXPECT_EQ(unanswered, 0u);
  const std::int32_t thirdChordAt = client.nowMs();
  EXPECT_EQ(copier.copy(unanswered).end, CopyEnd::Copied);
  EXPECT_EQ(client.nowMs() - thirdChordAt, 200) << "read once the first copy landed";
}

// Without a chord left unanswered the wait starts from the clipboard as it is: what the person
// copied between ticks is not taken for the client's copy.
TEST(ChatCopier, APersonsCopyBetweenTicksIsNotTakenForTheChat) {
  CallLog log;
  FakeClient client(log);
  client.clipboard = "chat\r\n";
  std::optional<std::uint32_t> unanswered;
  ChatCopier copier(client, FakeClient::kChannel);
  EXPECT_EQ(copier.copy(unanswered).end, CopyEnd::Copied);
  client.copyElsewhere();
  client.copyDelayMs = 30;
  const std::int32_t before = client.totalWaitMs();
  EXPECT_EQ(copier.copy(unanswered).end, CopyEnd::Copied);
  EXPECT_EQ(client.totalWaitMs() - before, 30) << "read only once the client's copy landed";
}

// The wait on its own, as the check runs it once the tick's wait has ended: its own bound.
TEST(ChatCopier, TheWaitAloneHasTheBoundItIsGiven) {
  CallLog log;
  FakeClient client(log);
  client.clipboard = "chat\r\n";
  client.copyDelayMs = 1500;
  client.pressChord(0x43, 0x11);
  ChatCopier copier(client, FakeClient::kChannel);
  EXPECT_EQ(copier.awaitCopy(0, 1000).end, CopyEnd::NoChange);
  EXPECT_EQ(client.totalWaitMs(), 1000);
  EXPECT_EQ(copier.awaitCopy(0, 1000).chat, "chat\r\n");
  EXPECT_EQ(client.totalWaitMs(), 1500);
}

struct LateCase {
  std::int32_t copyDelayMs;
  int rightClicksPerMenu;  // each click after the first costs a pause of 50 ms before Ctrl+C
};

class LateCopyVerdict : public testing::TestWithParam<LateCase> {
 protected:
  // The tick (from 1) that greets the name of the first copy, with this period between ticks.
  int greetingTick(std::int32_t periodMs) {
    CallLog log;
    FakeView view(log);
    FakeClient client(log);
    view.texts[ControlId::编辑框_频道] = "1234";
    view.texts[ControlId::编辑框_频道1] = std::to_string(periodMs);
    client.rightClicksPerMenu = GetParam().rightClicksPerMenu;
    client.copyDelayMs = GetParam().copyDelayMs;
    client.clipboard = notice("A");
    ReceptionCycle cycle(view, client, fakes::noticeNames());
    for (int tick = 1; tick <= 6; ++tick) {
      cycle.run();
      if (!view.rows.empty()) return tick;
      client.passTime(view.timerPeriod);
    }
    return 0;
  }
};

// What the client check says of a copy that came late, against what the cycle does with it.
TEST_P(LateCopyVerdict, TheNamedPeriodIsTheShortestWithWhichTheNextTickGreets) {
  const LateCase& c = GetParam();
  const std::int32_t menuMs = 2 * (c.rightClicksPerMenu - 1) * client::kMenuRetryPauseMs;
  if (c.copyDelayMs <= kWaitMs) {
    EXPECT_EQ(greetingTick(200), 1) << "within the wait: the same tick";
    return;
  }
  const std::int32_t shortest = shortestPeriodForNextTick(c.copyDelayMs, menuMs);
  EXPECT_EQ(greetingTick(std::max(shortest, 1)), 2);
  EXPECT_EQ(greetingTick(shortest + 800), 2);
  if (shortest > 1) {
    EXPECT_EQ(greetingTick(shortest - 1), 3) << "a shorter period: a later tick";
  }
}

INSTANTIATE_TEST_SUITE_P(Delays, LateCopyVerdict,
                         testing::Values(LateCase{0, 1}, LateCase{kWaitMs, 3},
                                         LateCase{kWaitMs + 10, 1}, LateCase{900, 3},
                                         LateCase{1500, 1}, LateCase{1500, 3}, LateCase{2500, 2}));

}  // namespace
}  // namespace brindel
