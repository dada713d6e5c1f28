#include "engine/reception_cycle.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <utility>

#include "engine/client_contract.h"
#include "engine/gbk.h"
#include "support/name_readers.h"
#include "tests/fakes/fake_ports.h"

namespace brindel {
namespace {

using fakes::CallLog;
using fakes::FakeClient;
using fakes::FakeView;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::SizeIs;

constexpr char kRoom[] = "1234";
constexpr ControlId kLineSwitches[] = {ControlId::选择框1, ControlId::选择框2, ControlId::选择框3,
                                       ControlId::选择框4};
constexpr ControlId kLineBoxes[] = {ControlId::编辑框_接待内容1, ControlId::编辑框_接待内容2,
                                    ControlId::编辑框_接待内容3, ControlId::编辑框_接待内容4};

Text notice(const Text& name) {
  return gbk(u8"通知： [") + name + gbk(u8"] 进入 [大厅]\r\n");
}

std::string typed(const Text& text) {
  return "typeText(7," + text + ")";
}

class ReceptionCycleTest : public testing::Test {
 protected:
  ReceptionCycleTest() {
    view.texts[ControlId::编辑框_频道] = kRoom;
    view.texts[ControlId::编辑框_频道1] = "500";
    view.timerPeriod = 500;
  }

  Text history() { return view.texts[ControlId::超级编辑框1]; }
  void greetWith(const Text& before, const Text& after) {
    view.checked.insert(ControlId::选择框_接待语);
    view.texts[ControlId::编辑框_接待内容前] = before;
    view.texts[ControlId::编辑框_接待内容后] = after;
  }
  // What follows the copy: the chat read and the person's clipboard given back.
  std::vector<std::string> effectsAfterCopy() {
    const std::vector<std::string> effects = log.except({"readText", "isChecked"});
    const auto copied = std::ranges::find(effects, "givePersonsClipboardBack(7)");
    return {copied == effects.end() ? copied : copied + 1, effects.end()};
  }

  CallLog log;
  FakeView view{log};
  FakeClient client{log};
  int dispatches = 0;
  ReceptionCycle cycle{view, client, fakes::noticeNames(), [this] { ++dispatches; },
                       [] {
                         return ClockTime{9, 5, 3};
                       }};
};

TEST_F(ReceptionCycleTest, StoppedTickChangesNothing) {
  view.stopped = true;
  client.clipboard = notice("A");
  cycle.run();
  EXPECT_THAT(log.all(), ElementsAre("isStopped()"));
  EXPECT_EQ(view.timerPeriod, 500);
}

TEST_F(ReceptionCycleTest, NoChannelWindowRestoresThePeriod) {
  for (const std::optional<Text>& title :
       {std::optional<Text>(), std::optional<Text>("Channel 99")}) {
    client.channelTitle = title;
    client.clipboard = notice("A");
    cycle.run();
  }
  EXPECT_THAT(
      log.only({"findWindowByTitlePart"}),
      ElementsAre("findWindowByTitlePart(1234,QWidget)", "findWindowByTitlePart(1234,QWidget)"));
  EXPECT_THAT(view.periodsSet(), ElementsAre(0, 500, 0, 500));
  EXPECT_EQ(log.count("postMouse") + log.count("clipboardText"), 0u);
  EXPECT_THAT(view.rows, IsEmpty());
}

struct CopyTrouble {
  const char* what;
  int rightClicksPerMenu = 1;
  int menuOpenings = -1;
  WindowBox menuBox{300, 200, 156, 158};
  std::int32_t copyDelayMs = 0;
  bool copyHoldsText = true;
};

class CopyWithoutChat : public ReceptionCycleTest,
                        public testing::WithParamInterface<CopyTrouble> {};

// A copy that ends without the chat (copy_chat_test has how each ends) gives up the tick:
// nothing is logged, and the next period tries again.
TEST_P(CopyWithoutChat, LogsNothingAndSetsThePeriodAgain) {
  client.rightClicksPerMenu = GetParam().rightClicksPerMenu;
  client.menuOpenings = GetParam().menuOpenings;
  client.menuBox = GetParam().menuBox;
  client.copyDelayMs = GetParam().copyDelayMs;
  client.clipboard = GetParam().copyHoldsText ? notice("A") : Text();
  cycle.run();
  EXPECT_THAT(view.rows, IsEmpty());
  EXPECT_THAT(view.periodsSet(), ElementsAre(0, 500));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CopyWithoutChat,
    testing::Values(CopyTrouble{.what = "MenuNeverShown", .rightClicksPerMenu = 0},
                    CopyTrouble{.what = "MenuTooNarrow", .menuBox = {0, 0, 155, 158}},
                    CopyTrouble{.what = "MenuOfOtherHeight", .menuBox = {0, 0, 156, 187}},
                    CopyTrouble{.what = "MenuTurned", .menuBox = {0, 0, 158, 156}},
                    CopyTrouble{.what = "MenuGoneForTheSecondPick",
                                .menuOpenings = 1,
                                .menuBox = {0, 0, 156, 188}},
                    CopyTrouble{.what = "ClipboardNeverChanges", .copyDelayMs = -1},
                    CopyTrouble{.what = "CopyWithoutText", .copyHoldsText = false}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(ReceptionCycleTest, ClipboardWithoutNoticesLogsNothingAndRestoresThePeriod) {
  for (const Text& chat : {Text(), Text("hello\r\n")}) {
    client.clipboard = chat;
    cycle.run();
  }
  EXPECT_THAT(view.rows, IsEmpty());
  EXPECT_EQ(log.count("typeText") + log.count("writeText"), 0u);
  EXPECT_THAT(view.periodsSet(), ElementsAre(0, 500, 0, 500));
}

TEST_F(ReceptionCycleTest, RepeatedNoticesGiveOneRowPerNameInTheOrderOfLastNotices) {
  greetWith("Hi ", "!");
  client.clipboard = notice("A") + notice("B") + notice("A");
  cycle.run();
  ASSERT_THAT(view.rows, SizeIs(2));
  EXPECT_EQ(view.rows[0][2], "Hi B!");
  EXPECT_EQ(view.rows[1][2], "Hi A!");
  EXPECT_EQ(history(), "B\r\nA\r\n");
  EXPECT_THAT(log.only({"typeText"}), ElementsAre(typed("Hi B!"), typed("Hi A!")));
}

TEST_F(ReceptionCycleTest, NamesDifferingOnlyInCaseInOneTextGiveOneRow) {
  client.clipboard = notice("Bob") + notice("bob");
  cycle.run();
  EXPECT_THAT(view.rows, SizeIs(1));
  EXPECT_EQ(history(), "Bob\r\n");
}

struct HistoryCase {
  Text history;
  Text name;
  bool logged;
};

class HistoryTest : public ReceptionCycleTest, public testing::WithParamInterface<HistoryCase> {};

TEST_P(HistoryTest, OnlyANameTheHistoryHoldsAsAWholeLineIsSkipped) {
  view.texts[ControlId::超级编辑框1] = GetParam().history;
  view.checked.insert(ControlId::选择框1);
  client.clipboard = notice(GetParam().name);
  cycle.run();
  const bool logged = GetParam().logged;
  EXPECT_THAT(view.rows, SizeIs(logged ? 1 : 0));
  EXPECT_EQ(log.count("typeText"), logged ? 1u : 0u);
  EXPECT_EQ(history(), GetParam().history + (logged ? GetParam().name + "\r\n" : Text()));
  if (!logged) {
    EXPECT_GT(dispatches, 0) << "the history test dispatches waiting messages";
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, HistoryTest,
                         testing::Values(HistoryCase{"ABCD\r\n", "ABCD", false},
                                         HistoryCase{"ABCD\r\n", "abcd", false},
                                         HistoryCase{"X\r\nABCD\r\nY\r\n", "aBcD", false},
                                         HistoryCase{"ABCD\r\n", "bc", true},
                                         HistoryCase{"ABCD\r\n", "ABC", true},
                                         HistoryCase{"ABCD\r\n", "BCDE", true},
                                         HistoryCase{gbk(u8"张三丰\r\n"), gbk(u8"张三丰"), false},
                                         HistoryCase{gbk(u8"张三丰\r\n"), gbk(u8"张三"), true},
                                         HistoryCase{gbk(u8"张三丰\r\n"), gbk(u8"三"), true},
                                         HistoryCase{gbk(u8"张三丰\r\n"), gbk(u8"李四"), true},
                                         // 81 41 and 81 61: two characters, not one in two cases
                                         HistoryCase{"\x81\x41\r\n", "\x81\x61", true}));

TEST_F(ReceptionCycleTest, AllSwitchesOffLogsTimeAndDoneOnly) {
  client.clipboard = notice("A");
  cycle.run();
  ASSERT_THAT(view.rows, SizeIs(1));
  EXPECT_EQ(view.rows[0], (FakeView::Row{"", "9:5:3", "", gbk(u8"完成"), ""}));
  EXPECT_EQ(history(), "A\r\n");
  EXPECT_THAT(effectsAfterCopy(),
              ElementsAre("writeText(" + fakes::controlName(ControlId::超级编辑框1) + ",A\r\n)",
                          "appendLogRow()", "setLogCell(0,1,9:5:3)",
                          "setLogCell(0,3," + gbk(u8"完成") + ")", "setTimerPeriod(500)"));
}

TEST_F(ReceptionCycleTest, OnlyTheSecondLineSwitchTypesOnlyTheSecondLine) {
  for (int k = 0; k < 4; ++k) view.texts[kLineBoxes[k]] = "line " + std::to_string(k + 1);
  view.texts[ControlId::编辑框_接待内容前] = "Hi ";
  view.checked.insert(ControlId::选择框2);
  client.clipboard = notice("A");
  cycle.run();
  EXPECT_THAT(log.only({"typeText", "sendKey"}), ElementsAre(typed("line 2"), "sendKey(7,13)"));
  ASSERT_THAT(view.rows, SizeIs(1));
  EXPECT_EQ(view.rows[0], (FakeView::Row{"", "9:5:3", "", gbk(u8"完成"), ""}));
}

TEST_F(ReceptionCycleTest, GreetingIsLoggedThenTypedWithItsWaitsAndEnter) {
  greetWith(gbk(u8"欢迎【"), gbk(u8"】用户光临本频道"));
  client.clipboard = notice(gbk(u8"张三"));
  cycle.run();
  const Text greeting = gbk(u8"欢迎【张三】用户光临本频道");
  EXPECT_THAT(
      effectsAfterCopy(),
      ElementsAre(
          "writeText(" + fakes::controlName(ControlId::超级编辑框1) + "," + gbk(u8"张三") + "\r\n)",
          "appendLogRow()", "setLogCell(0,1,9:5:3)", "setLogCell(0,2," + greeting + ")",
          "setLogCell(0,3," + gbk(u8"正在") + ")", "setLogCell(0,4,1234)", "beginTurn(7)",
          "setTopmost(7)", "pumpWait(100)", "postMouseAt(7,905,766)", "pumpWait(100)",
          "postMouseAt(7,905,766)", "pumpWait(100)", typed(greeting), "pumpWait(200)",
          "bringToFront(7)", "sendKey(7,13)", "giveFrontBack()",
          "setLogCell(0,3," + gbk(u8"完成") + ")", "setTimerPeriod(500)"));
}

TEST_F(ReceptionCycleTest, GreetingComesBeforeTheFourLinesEachWithItsEnter) {
  greetWith("Hi ", "");
  for (int k = 0; k < 4; ++k) {
    view.checked.insert(kLineSwitches[k]);
    view.texts[kLineBoxes[k]] = "line " + std::to_string(k + 1);
  }
  client.clipboard = notice("A");
  cycle.run();
  EXPECT_THAT(log.only({"typeText", "setLogCell"}),
              ElementsAre("setLogCell(0,1,9:5:3)", "setLogCell(0,2,Hi A)",
                          "setLogCell(0,3," + gbk(u8"正在") + ")", "setLogCell(0,4,1234)",
                          typed("Hi A"), typed("line 1"), typed("line 2"), typed("line 3"),
                          typed("line 4"), "setLogCell(0,3," + gbk(u8"完成") + ")"));
  EXPECT_EQ(log.count("sendKey"), 5u);
  EXPECT_EQ(client.totalWaitMs(), 5 * 500);
}

// Nothing is cached: an edit made during a wait counts from the next read on.
TEST_F(ReceptionCycleTest, SettingsAreReadAtTheMomentOfUse) {
  greetWith("Hi ", "!");
  client.clipboard = notice("A") + notice("B");
  client.whileWaiting = [this](std::int32_t) {
    view.texts[ControlId::编辑框_接待内容后] = "?";
    view.texts[ControlId::编辑框_频道] = "99";
    view.texts[ControlId::编辑框_频道1] = "300";
    view.checked.insert(ControlId::选择框4);
    view.texts[ControlId::编辑框_接待内容4] = "bye";
  };
  cycle.run();
  ASSERT_THAT(view.rows, SizeIs(2));
  EXPECT_EQ(view.rows[0][2], "Hi A!");  // logged before the first wait
  EXPECT_EQ(view.rows[0][4], kRoom);
  EXPECT_EQ(view.rows[1][2], "Hi B?");
  EXPECT_EQ(view.rows[1][4], "99");
  EXPECT_THAT(log.only({"typeText"}),
              ElementsAre(typed("Hi A?"), typed("bye"), typed("Hi B?"), typed("bye")));
  EXPECT_EQ(view.timerPeriod, 300);
}

struct PeriodCase {
  Text text;
  std::int32_t period;
};

class PeriodTest : public ReceptionCycleTest, public testing::WithParamInterface<PeriodCase> {};

TEST_P(PeriodTest, PeriodIsReadFromItsBoxAtTheEnd) {
  view.texts[ControlId::编辑框_频道1] = GetParam().text;
  client.clipboard = notice("A");
  cycle.run();
  EXPECT_THAT(view.periodsSet(), ElementsAre(0, GetParam().period));
}

INSTANTIATE_TEST_SUITE_P(Cases, PeriodTest,
                         testing::Values(PeriodCase{"200", 200}, PeriodCase{"abc", 0},
                                         PeriodCase{"", 0},
                                         PeriodCase{"\xA3\xB2\xA3\xB0\xA3\xB0", 200}));

// The switch's stop empties the history at once; the running cycle still finishes its names.
TEST_F(ReceptionCycleTest, StopDuringAGreetingFinishesTheNames) {
  greetWith("Hi ", "");
  client.clipboard = notice("A") + notice("B") + notice("C");
  client.whileWaiting = [this](std::int32_t) {
    if (view.stopped) return;
    view.stopped = true;
    view.texts[ControlId::超级编辑框1].clear();
  };
  cycle.run();
  ASSERT_THAT(view.rows, SizeIs(3));
  for (const FakeView::Row& row : view.rows) EXPECT_EQ(row[3], gbk(u8"完成"));
  EXPECT_EQ(history(), "B\r\nC\r\n");
  EXPECT_EQ(log.count("sendKey"), 3u);
  EXPECT_THAT(view.periodsSet(), ElementsAre(0, 500));

  cycle.run();
  EXPECT_EQ(log.count("isStopped"), 2u);
  EXPECT_THAT(view.periodsSet(), ElementsAre(0, 500));
}

TEST_F(ReceptionCycleTest, TickArrivingDuringAWaitIsDropped) {
  greetWith("Hi ", "");
  client.rightClicksPerMenu = 2;  // a wait in the menu phase too
  client.clipboard = notice("A");
  std::vector<std::size_t> nestedCalls;
  bool nested = false;  // one level only, should a nested tick run after all
  client.whileWaiting = [&](std::int32_t) {
    if (std::exchange(nested, true)) return;
    const std::size_t before = log.all().size();
    cycle.run();
    nestedCalls.push_back(log.all().size() - before);
    nested = false;
  };
  cycle.run();
  EXPECT_THAT(nestedCalls, SizeIs(log.count("pumpWait")));
  EXPECT_THAT(nestedCalls, testing::Each(0u));
  EXPECT_EQ(log.count("isStopped"), 1u);
  EXPECT_THAT(view.periodsSet(), ElementsAre(0, 500));
  EXPECT_THAT(view.rows, SizeIs(1));

  client.whileWaiting = {};
  cycle.run();  // the next tick after the cycle runs normally
  EXPECT_EQ(log.count("isStopped"), 2u);
}

class AbandonTest : public ReceptionCycleTest, public testing::WithParamInterface<int> {};

// The window is destroyed during the n-th wait: the cycle must not touch either port again.
TEST_P(AbandonTest, AbandonDuringAWaitEndsTheCycleWithNoFurtherCall) {
  greetWith("Hi ", "");
  client.rightClicksPerMenu = 2;
  client.clipboard = notice("A") + notice("B");
  int waits = 0;
  std::size_t callsAtAbandon = 0;
  client.whileWaiting = [&](std::int32_t) {
    if (++waits != GetParam()) return;
    cycle.abandon();
    callsAtAbandon = log.all().size();
  };
  cycle.run();
  ASSERT_GT(callsAtAbandon, 0u);
  EXPECT_EQ(log.all().size(), callsAtAbandon);
  cycle.run();
  EXPECT_EQ(log.all().size(), callsAtAbandon) << "an abandoned cycle runs no more ticks";
}

// Waits 1 and 2 are in the menu phase, 3 to 5 around the clicks on the chat input, 6 before
// Enter and 7 the first of the second name.
INSTANTIATE_TEST_SUITE_P(EveryKindOfWait, AbandonTest, testing::Values(1, 2, 3, 5, 6, 7));

TEST_F(ReceptionCycleTest, CycleDestroyedDuringAWaitTouchesNothingMoreButEndsItsTurn) {
  auto owned = std::make_unique<ReceptionCycle>(view, client, fakes::noticeNames());
  greetWith("Hi ", "");
  client.clipboard = notice("A") + notice("B");
  std::size_t callsAtDestruction = 0;
  client.whileWaiting = [&](std::int32_t) {
    owned.reset();
    callsAtDestruction = log.all().size();
  };
  owned->run();
  // The turn at the desk that the wait was part of still ends: the person gets their front and
  // keys back. The client port outlives the window; nothing else is touched.
  const std::vector<std::string> after(log.all().begin() + callsAtDestruction, log.all().end());
  EXPECT_THAT(after, ElementsAre("giveFrontBack()"));
  EXPECT_EQ(log.count("typeText"), 0u);
}

// With nothing to send, the waits dispatch nothing and the history test of a new name finds
// nothing to step over: each logged name must still let the window's messages through.
TEST_F(ReceptionCycleTest, EachLoggedNameDispatchesEvenWithNothingToSend) {
  client.clipboard = notice("A") + notice("B") + notice("C");
  std::vector<std::size_t> rowsAtDispatch;
  ReceptionCycle counting{view, client, fakes::noticeNames(),
                          [&] { rowsAtDispatch.push_back(view.rows.size()); }};
  counting.run();
  EXPECT_THAT(rowsAtDispatch, ElementsAre(1, 2, 3));
  EXPECT_EQ(log.count("pumpWait"), 0u);
}

TEST_F(ReceptionCycleTest, AbandonAfterALoggedNameStopsTheCycle) {
  client.clipboard = notice("A") + notice("B");
  ReceptionCycle abandoning{view, client, fakes::noticeNames(), [&] { abandoning.abandon(); }};
  abandoning.run();
  EXPECT_THAT(view.rows, SizeIs(1));
  EXPECT_EQ(history(), "A\r\n");
  EXPECT_THAT(view.periodsSet(), ElementsAre(0));
}

TEST_F(ReceptionCycleTest, AbandonDuringTheHistoryTestStopsDispatchingAndTheCycle) {
  view.texts[ControlId::超级编辑框1] = "A\r\nA\r\nA\r\n";
  client.clipboard = notice("A") + notice("B");
  int dispatched = 0;
  ReceptionCycle abandoning{view, client, fakes::noticeNames(), [&] {
                              ++dispatched;
                              abandoning.abandon();
                            }};
  abandoning.run();
  EXPECT_EQ(dispatched, 1);
  EXPECT_EQ(log.all().back(), "readText(" + fakes::controlName(ControlId::超级编辑框1) + ")");
  EXPECT_THAT(view.periodsSet(), ElementsAre(0));
}

TEST_F(ReceptionCycleTest, ControlBytesAreRemovedFromNamesBeforeUse) {
  greetWith("Hi ", "");
  client.clipboard = notice(gbk(u8"张") + "\t\x01" + gbk(u8"三") + "\x7F\x1B");
  cycle.run();
  const Text name = gbk(u8"张三");
  EXPECT_EQ(history(), name + "\r\n");
  ASSERT_THAT(view.rows, SizeIs(1));
  EXPECT_EQ(view.rows[0][2], "Hi " + name);
  EXPECT_THAT(log.only({"typeText"}), ElementsAre(typed("Hi " + name)));
}

TEST_F(ReceptionCycleTest, EmptyNamesAreSkipped) {
  greetWith("Hi ", "");
  for (const Text& name : {Text(), Text("\t\x7F")}) {
    client.clipboard = notice(name);
    cycle.run();
  }
  EXPECT_THAT(view.rows, IsEmpty());
  EXPECT_EQ(log.count("typeText") + log.count("writeText"), 0u);
  EXPECT_THAT(view.periodsSet(), ElementsAre(0, 500, 0, 500));
}

// Synthetic keys go to whichever window is in front. A client that cannot be brought there
// gets no key at all: the tick is given up, and nothing is lost for the next one.
TEST_F(ReceptionCycleTest, NoCopyChordForAClientThatCannotBeBroughtToTheFront) {
  greetWith("Hi ", "");
  client.clipboard = notice("A");
  client.refusedFronts = 1;
  cycle.run();
  EXPECT_EQ(log.count("pressChord") + log.count("clipboardText") + log.count("sendKey"), 0u);
  EXPECT_THAT(view.rows, IsEmpty());
  EXPECT_THAT(view.periodsSet(), ElementsAre(0, 500));

  cycle.run();  // in front again: the same chat is read and greeted
  EXPECT_THAT(log.only({"pressChord", "typeText", "sendKey"}),
              ElementsAre("pressChord(67,17)", typed("Hi A"), "sendKey(7,13)"));
  ASSERT_THAT(view.rows, SizeIs(1));
  EXPECT_EQ(view.rows[0][3], gbk(u8"完成"));
}

struct UnreachableCase {
  const char* what;
  // bringToFront and sendKey calls after the copy that reach the client before it is lost
  int frontsGranted;
  std::vector<std::string> keysAndLines;
};

class UnreachableClient : public ReceptionCycleTest,
                          public testing::WithParamInterface<UnreachableCase> {};

// The client is lost to another window for good after some lines: the row of the name being
// greeted says its line was not sent, nothing more is typed, and the names after it are left
// for the next tick (not logged, not in the history).
TEST_P(UnreachableClient, RowSaysNotSentAndTheCycleStopsTyping) {
  greetWith("Hi ", "");
  view.checked.insert(kLineSwitches[0]);
  view.texts[kLineBoxes[0]] = "line 1";
  client.clipboard = notice("A") + notice("B") + notice("C");
  int granted = GetParam().frontsGranted;
  std::optional<std::size_t> copysCalls;  // counted at the first wait after the chord
  client.whileWaiting = [&](std::int32_t) {
    if (log.count("pressChord") == 0) return;
    const std::size_t calls = log.count("bringToFront") + log.count("sendKey");
    if (!copysCalls) copysCalls = calls;
    if (granted >= 0 && calls >= *copysCalls + granted) {
      client.refusedFronts = -1;
      granted = -1;
    }
  };
  cycle.run();
  EXPECT_EQ(log.only({"typeText", "sendKey"}), GetParam().keysAndLines);
  ASSERT_THAT(view.rows, SizeIs(1));
  EXPECT_EQ(view.rows[0][3], gbk(u8"失败"));
  EXPECT_EQ(history(), "A\r\n");
  EXPECT_THAT(view.periodsSet(), ElementsAre(0, 500));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UnreachableClient,
    testing::Values(UnreachableCase{"ForTheGreetingsEnter", 0, {typed("Hi A")}},
                    UnreachableCase{"ForTheExtraLinesEnter",
                                    2,
                                    {typed("Hi A"), "sendKey(7,13)", typed("line 1")}}),
    [](const auto& info) { return std::string(info.param.what); });

// Another window takes the front just as the Enter goes down: the key is held back, the row
// says so, and the line stays in the client's input. Nothing more is typed onto it: the next
// line waits for that line's Enter first.
TEST_F(ReceptionCycleTest, ALineWhoseEnterWasHeldBackIsEnteredBeforeTheNextIsTyped) {
  greetWith("Hi ", "");
  client.clipboard = notice("A");
  client.entersHeldBack = 1;
  cycle.run();
  ASSERT_THAT(view.rows, SizeIs(1));
  EXPECT_EQ(view.rows[0][3], gbk(u8"失败"));

  client.clipboard += notice("B");
  cycle.run();
  EXPECT_THAT(
      log.only({"typeText", "sendKey"}),
      ElementsAre(typed("Hi A"), "sendKey(7,13)", "sendKey(7,13)", typed("Hi B"), "sendKey(7,13)"));
  ASSERT_THAT(view.rows, SizeIs(2));
  EXPECT_EQ(view.rows[1][3], gbk(u8"完成"));
}

// While the earlier line's Enter still cannot reach the client, nothing is typed at all.
TEST_F(ReceptionCycleTest, NothingIsTypedOntoALineThatStillHasNoEnter) {
  greetWith("Hi ", "");
  client.clipboard = notice("A") + notice("B");
  client.entersHeldBack = 2;
  cycle.run();
  cycle.run();
  EXPECT_THAT(log.only({"typeText", "sendKey"}),
              ElementsAre(typed("Hi A"), "sendKey(7,13)", "sendKey(7,13)"));
  ASSERT_THAT(view.rows, SizeIs(2));
  EXPECT_EQ(view.rows[1][3], gbk(u8"失败"));
}

// The client holds the front only for its keys: every Ctrl+C and every Enter is followed at
// once by the front given back, and nothing waits or is typed while the client holds it.
TEST_F(ReceptionCycleTest, TheFrontIsGivenBackRightAfterEachChordAndEachEnter) {
  greetWith("Hi ", "");
  for (int k = 0; k < 2; ++k) {
    view.checked.insert(kLineSwitches[k]);
    view.texts[kLineBoxes[k]] = "line " + std::to_string(k + 1);
  }
  client.clipboard = notice("A") + notice("B");
  cycle.run();
  const std::vector<std::string> calls =
      log.only({"bringToFront", "pressChord", "sendKey", "giveFrontBack", "typeText", "pumpWait"});
  ASSERT_EQ(log.count("sendKey"), 6u);
  bool holding = false;
  for (std::size_t i = 0; i < calls.size(); ++i) {
    const std::string& call = calls[i];
    if (call.starts_with("pressChord") || call.starts_with("sendKey")) {
      ASSERT_LT(i + 1, calls.size());
      EXPECT_EQ(calls[i + 1], "giveFrontBack()") << "after call " << i << ": " << call;
    }
    if (call.starts_with("bringToFront")) holding = true;
    if (call.starts_with("giveFrontBack")) holding = false;
    EXPECT_FALSE(holding && (call.starts_with("typeText") || call.starts_with("pumpWait")))
        << "call " << i << " while the client holds the front: " << call;
  }
  EXPECT_FALSE(holding);
}

// A copy the client made after its wait was read as it landed: the next tick reads it without
// opening the menu or pressing Ctrl+C.
TEST_F(ReceptionCycleTest, ACopyThatLandedLateIsReadByTheNextTick) {
  greetWith("Hi ", "");
  client.lateCopies = {notice("A")};
  cycle.run();
  EXPECT_EQ(log.count("postMouse") + log.count("pressChord"), 0u);
  EXPECT_THAT(log.only({"typeText"}), ElementsAre(typed("Hi A")));
  cycle.run();  // no late copy left: copied as usual
  EXPECT_EQ(log.count("pressChord"), 1u);
}

// Ctrl+C held back because another window took the front as it went down: nothing is read.
TEST_F(ReceptionCycleTest, AChordHeldBackReadsNothing) {
  greetWith("Hi ", "");
  client.clipboard = notice("A");
  client.chordsHeldBack = 1;
  cycle.run();
  EXPECT_EQ(log.count("clipboardText") + log.count("typeText"), 0u);
  EXPECT_THAT(view.rows, IsEmpty());
  EXPECT_THAT(view.periodsSet(), ElementsAre(0, 500));
  cycle.run();
  EXPECT_THAT(log.only({"typeText"}), ElementsAre(typed("Hi A")));
}

// A client that closes in the middle takes no more lines: every name copied before it went is
// still logged, and each row says its greeting was not sent.
TEST_F(ReceptionCycleTest, ClientClosedDuringGreetingsLeavesRowsThatSayNotSent) {
  greetWith("Hi ", "");
  client.clipboard = notice("A") + notice("B") + notice("C");
  client.whileWaiting = [&](std::int32_t) {
    if (log.count("sendKey") == 1) client.channelTitle.reset();
  };
  cycle.run();
  // A line typed into a client that has gone reaches nothing; no Enter is tried for it.
  EXPECT_THAT(log.only({"typeText", "sendKey"}),
              ElementsAre(typed("Hi A"), "sendKey(7,13)", typed("Hi B")));
  ASSERT_THAT(view.rows, SizeIs(3));
  EXPECT_EQ(view.rows[0][3], gbk(u8"完成"));
  EXPECT_EQ(view.rows[1][3], gbk(u8"失败"));
  EXPECT_EQ(view.rows[2][3], gbk(u8"失败"));
  EXPECT_EQ(history(), "A\r\nB\r\nC\r\n");
  EXPECT_THAT(view.periodsSet(), ElementsAre(0, 500));
}

// The client copies later than the tick waits: that tick reads no names, and the copy, landed
// meanwhile, is read by the next tick right after its own Ctrl+C.
TEST_F(ReceptionCycleTest, ACopyLaterThanTheWaitIsGreetedByTheNextTick) {
  greetWith("Hi ", "");
  client.clipboard = notice("A");
  client.copyDelayMs = 600;
  cycle.run();
  EXPECT_THAT(view.rows, IsEmpty());
  EXPECT_THAT(view.periodsSet(), ElementsAre(0, 500));

  client.passTime(500);
  const std::size_t waits = log.only({"pumpWait"}).size();
  cycle.run();
  const std::vector<std::string> copyAndType =
      log.only({"pressChord", "clipboardSequence", "clipboardText", "typeText"});
  EXPECT_THAT(std::vector<std::string>(copyAndType.end() - 5, copyAndType.end()),
              ElementsAre("pressChord(67,17)", "clipboardSequence()", "clipboardText()",
                          "clipboardSequence()", typed("Hi A")));
  const std::vector<std::string> allWaits = log.only({"pumpWait"});
  EXPECT_THAT(std::vector<std::string>(allWaits.begin() + waits, allWaits.end()),
              ElementsAre("pumpWait(100)", "pumpWait(100)", "pumpWait(100)", "pumpWait(200)"))
      << "no wait for the copy: only those of the greeting";
  ASSERT_THAT(view.rows, SizeIs(1));
}

struct FailedReadCase {
  const char* what;
  fakes::FailingNames::Failure failure;
  std::vector<Text> firstChat;  // the names of the notices
  std::vector<Text> rowsAfterFirst;
  std::vector<Text> secondChat;
};

class FailedRead : public ReceptionCycleTest, public testing::WithParamInterface<FailedReadCase> {
 protected:
  static Text chatOf(const std::vector<Text>& names) {
    Text chat = "hello\r\n";
    for (const Text& name : names) chat += notice(name);
    return chat;
  }
  std::vector<Text> greeted() const {
    std::vector<Text> names;
    for (const FakeView::Row& row : view.rows) names.push_back(row[2]);
    return names;
  }
};

// A read on which the automation objects failed lost names: its copy is not kept, so the next
// tick reads its whole copy and greets them.
TEST_P(FailedRead, TheNextTickReadsTheWholeCopyAndGreetsWhatWasLost) {
  const FailedReadCase& c = GetParam();
  greetWith("", "");
  fakes::FailingNames names;
  ReceptionCycle failing{view, client, names, {}, [] { return ClockTime{9, 5, 3}; }};
  names.next = c.failure;
  client.clipboard = chatOf(c.firstChat);
  failing.run();
  EXPECT_EQ(greeted(), c.rowsAfterFirst);

  client.clipboard = chatOf(c.secondChat);
  failing.run();
  EXPECT_EQ(greeted(), c.secondChat) << "every name greeted once, in order";
  ASSERT_THAT(names.chatsRead, SizeIs(2));
  EXPECT_EQ(names.chatsRead[1], client.clipboard) << "the whole copy";

  // A read that did not fail is kept as before: of a copy that continues it, only what follows
  // is read.
  client.clipboard += notice(gbk(u8"丁"));
  failing.run();
  ASSERT_THAT(names.chatsRead, SizeIs(3));
  EXPECT_EQ(names.chatsRead[2], notice(gbk(u8"丁")));
}

// A quiet channel gives the same copy every tick: once all its names were done it is not read
// again, until it grows; its last line, unfinished before, is read with what follows. A copy
// whose read failed is read again whole, even when it comes back the same.
TEST_F(ReceptionCycleTest, TheSameFinishedCopyIsNotReadAgain) {
  greetWith("", "");
  fakes::FailingNames names;
  ReceptionCycle reading{view, client, names, {}, [] { return ClockTime{9, 5, 3}; }};
  const Text unfinished = gbk(u8"通知： [乙");
  client.clipboard = notice(gbk(u8"甲")) + unfinished;
  names.next = fakes::FailingNames::Failure::SearchFailed;
  reading.run();
  reading.run();
  reading.run();
  EXPECT_THAT(names.chatsRead, ElementsAre(client.clipboard, client.clipboard));

  client.clipboard += gbk(u8"] 进入 [大厅]\r\n");
  reading.run();
  ASSERT_THAT(names.chatsRead, SizeIs(3));
  EXPECT_EQ(names.chatsRead[2], notice(gbk(u8"乙")));
  ASSERT_THAT(view.rows, SizeIs(2));
  EXPECT_EQ(view.rows[1][2], gbk(u8"乙"));
}

INSTANTIATE_TEST_SUITE_P(Cases, FailedRead,
                         testing::Values(FailedReadCase{"SearchFailed",
                                                        fakes::FailingNames::Failure::SearchFailed,
                                                        {gbk(u8"甲")},
                                                        {},
                                                        {gbk(u8"甲"), gbk(u8"乙")}},
                                         FailedReadCase{
                                             "LastGroupUnreadable",
                                             fakes::FailingNames::Failure::LastGroupUnreadable,
                                             {gbk(u8"甲"), gbk(u8"乙")},
                                             {gbk(u8"甲")},
                                             {gbk(u8"甲"), gbk(u8"乙"), gbk(u8"丙")}}),
                         [](const auto& info) { return std::string(info.param.what); });

}  // namespace
}  // namespace brindel
