// The reception switch and the timer under strain: a restart in the middle of a cycle's
// greetings, period texts that are no plain number, an empty room number, and a burst of start
// and stop messages from another program.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "contract/control_table.h"
#include "driver/brindel_driver.h"
#include "engine/gbk.h"

#include "support/fault_fixture.h"

namespace brindel::e2e {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

constexpr DWORD kStateTimeoutMs = 5000;

std::size_t countBetween(const std::vector<TranscriptEntry>& entries, const std::string& event,
                         std::int64_t fromMs, std::int64_t toMs) {
  return std::count_if(entries.begin(), entries.end(), [&](const TranscriptEntry& entry) {
    return entry.event == event && entry.ms > fromMs && entry.ms < toMs;
  });
}

std::vector<std::int64_t> timesOf(const std::vector<TranscriptEntry>& entries,
                                  const std::string& event) {
  std::vector<std::int64_t> times;
  for (const TranscriptEntry& entry : entries) {
    if (entry.event == event) times.push_back(entry.ms);
  }
  return times;
}

struct RestartCase {
  const char* name;
  bool stopFirst;  // a stop through 标签2 before the start through 标签1; otherwise the start alone
};

class RestartInAWait : public FaultTest, public ::testing::WithParamInterface<RestartCase> {};

// The restart arms the timer while the cycle still has three names to greet: its ticks come
// in the cycle's waits and must not start a cycle inside it.
TEST_P(RestartInAWait, DropsTheTicksThatComeDuringTheGreetingsAndFinishesTheCycle) {
  std::vector<Text> names;
  std::vector<std::string> greetings;
  std::vector<Text> typedGreetings;
  for (std::u8string_view name : {u8"甲一", u8"甲二", u8"甲三", u8"甲四"}) {
    names.push_back(gbk(name));
    greetings.push_back(greetingFor(name));
    typedGreetings.push_back(gbkGreetingFor(names.back()));
  }
  SimClientProgram client(room_, joined({rawNoticesAt(0, names), cuedNotices({u8"甲五"})}));
  BrindelProgram brindel;
  ASSERT_TRUE(startsAndGreets(client, brindel, 1));

  // The names logged when the stop comes lie between these two counts.
  const std::size_t rowsBeforeStop = static_cast<std::size_t>(brindel.logRowCount());
  // Through the labels, as another program does: a click on a button would make Brindel the
  // foreground window, and the Enter of the greeting being typed would go there instead.
  if (GetParam().stopFirst) brindel.postFeedback(ControlId::标签2);
  brindel.postFeedback(ControlId::标签1);
  // The posted triggers are handled in the cycle's waits, which dispatch all the time; the
  // count read after them bounds the rows at the stop from above.
  Sleep(500);
  const std::size_t rowsAfterStart = static_cast<std::size_t>(brindel.logRowCount());
  EXPECT_LT(client.countOf("sent"), greetings.size()) << "the restart came after the cycle";
  ASSERT_TRUE(client.waitFor("sent", greetings.size(), kGreetingTimeoutMs));
  ASSERT_TRUE(settles(client));

  const auto entries = client.transcript();
  const auto sentAt = timesOf(entries, "sent");
  EXPECT_EQ(countBetween(entries, "menu", sentAt[0], sentAt[3]), 0u) << "a cycle inside a cycle";
  EXPECT_EQ(countBetween(entries, "copy", sentAt[0], sentAt[3]), 0u) << "a cycle inside a cycle";
  // Each line whole and each name once: nothing of a second cycle between them.
  const std::vector<std::string> sent = client.textsOf("sent");
  const std::vector<Text> typed = client.typedLines();
  ASSERT_GE(typed.size(), greetings.size());
  EXPECT_THAT(std::vector<std::string>(sent.begin(), sent.begin() + greetings.size()),
              ElementsAreArray(greetings));
  EXPECT_THAT(std::vector<Text>(typed.begin(), typed.begin() + greetings.size()),
              ElementsAreArray(typedGreetings));
  EXPECT_TRUE(brindel.showsRunning());

  // A stop forgets the greeted: the names that the cycle logged before it are greeted once
  // more in the next cycle, those logged after it are not.
  const std::vector<std::string> again(sent.begin() + greetings.size(), sent.end());
  if (GetParam().stopFirst) {
    ASSERT_GE(again.size(), rowsBeforeStop);
    ASSERT_LE(again.size(), rowsAfterStart);
    EXPECT_THAT(again, ElementsAreArray(greetings.begin(), greetings.begin() + again.size()));
  } else {
    EXPECT_THAT(again, IsEmpty());
  }
  EXPECT_TRUE(greetsOnlyTheNewcomer(brindel, client, u8"甲五"));
}

INSTANTIATE_TEST_SUITE_P(Triggers, RestartInAWait,
                         ::testing::Values(RestartCase{"StopThenStart", true},
                                           RestartCase{"StartThroughTheLabel", false}),
                         [](const auto& info) { return info.param.name; });

enum class PeriodEffect { NoCycle, SilentAfterTheCycle, CyclesGoOn };

struct PeriodCase {
  const char* name;
  std::u8string_view text;
  bool beforeStart;  // typed before the start; otherwise after the first greeting
  PeriodEffect effect;
};

class PeriodText : public FaultTest, public ::testing::WithParamInterface<PeriodCase> {};

TEST_P(PeriodText, TakesEffectOnTheRealTimerAndLeavesReceptionRecoverable) {
  const PeriodCase& period = GetParam();
  SimClientProgram client(room_, joined({noticesAt(0, {u8"丙"}), cuedNotices({u8"丁"})}));
  ASSERT_TRUE(client.waitForWindow());
  BrindelProgram brindel;
  ASSERT_TRUE(brindel.window());
  if (period.beforeStart) brindel.setText(ControlId::编辑框_频道1, gbk(period.text));
  brindel.startReception(room_);

  if (period.effect == PeriodEffect::NoCycle) {
    EXPECT_TRUE(keepsAnswering(brindel, 2000));
    EXPECT_EQ(client.countOf("menu"), 0u);
  } else {
    ASSERT_TRUE(client.waitFor("sent", 1, kGreetingTimeoutMs));
    if (!period.beforeStart) brindel.setText(ControlId::编辑框_频道1, gbk(period.text));
  }
  if (period.effect == PeriodEffect::SilentAfterTheCycle) {
    Sleep(1000);  // the cycle that read the text, perhaps the one after it
    const std::size_t copies = client.countOf("copy");
    EXPECT_TRUE(keepsAnswering(brindel, 1000));  // five periods
    EXPECT_EQ(client.countOf("copy"), copies) << "the timer still ticks";
  }
  if (period.effect == PeriodEffect::CyclesGoOn) {
    EXPECT_TRUE(client.waitFor("copy", client.countOf("copy") + 3, kGreetingTimeoutMs));
  }
  EXPECT_TRUE(brindel.process().running());
  EXPECT_TRUE(brindel.showsRunning());

  if (period.effect != PeriodEffect::CyclesGoOn) {
    brindel.setText(ControlId::编辑框_频道1, "200");
    brindel.postFeedback(ControlId::标签1);  // re-arms the timer and keeps the greeted
  }
  EXPECT_TRUE(greetsOnlyTheNewcomer(brindel, client, u8"丁"));
  EXPECT_THAT(client.textsOf("sent"), ElementsAre(greetingFor(u8"丙"), greetingFor(u8"丁")));
}

INSTANTIATE_TEST_SUITE_P(
    Texts, PeriodText,
    ::testing::Values(
        PeriodCase{"BeyondInt32BeforeStart", u8"99999999999", true, PeriodEffect::NoCycle},
        PeriodCase{"NegativeAfterACycle", u8"-5", false, PeriodEffect::SilentAfterTheCycle},
        PeriodCase{"LettersAfterACycle", u8"abc", false, PeriodEffect::SilentAfterTheCycle},
        PeriodCase{"FullWidthDigitsBeforeStart", u8"２００", true, PeriodEffect::CyclesGoOn}),
    [](const auto& info) { return info.param.name; });

// What reached the client's window besides the notices it showed itself: clicks (a menu, a
// copy), keys and characters.
std::size_t inputsReached(const SimClientProgram& client) {
  const auto entries = client.transcript();
  return std::count_if(entries.begin(), entries.end(),
                       [](const TranscriptEntry& entry) { return entry.event != "notice"; });
}

// Quiet for the whole time given: no new input reached the client meanwhile.
bool staysQuiet(const SimClientProgram& client, DWORD forMs) {
  const std::size_t before = inputsReached(client);
  return !waitUntil([&] { return inputsReached(client) != before; }, forMs);
}

using EmptyRoom = FaultTest;

// Every title holds an empty room number: reception with it must find no channel rather than
// the first client window, whether the box is empty at the start or emptied while it runs.
TEST_F(EmptyRoom, NoClickNorKeyReachesTheClient) {
  SimClientProgram client(room_, joined({noticesAt(0, {u8"庚"}), cuedNotices({u8"辛"})}));
  ASSERT_TRUE(client.waitForWindow());
  ASSERT_TRUE(client.waitFor("notice", 1, kStateTimeoutMs));
  BrindelProgram brindel;
  ASSERT_TRUE(brindel.window());
  brindel.setText(ControlId::编辑框_频道1, "200");
  brindel.startReception("");
  ASSERT_TRUE(waitUntil([&] { return brindel.showsRunning(); }, kStateTimeoutMs));
  EXPECT_TRUE(keepsAnswering(brindel, 3000));  // fifteen periods
  EXPECT_EQ(inputsReached(client), 0u) << "reception with an empty room reached the client";

  // The same reception greets once the room number is typed: it was only the empty room.
  brindel.setText(ControlId::编辑框_频道, room_);
  brindel.postFeedback(ControlId::标签1);
  ASSERT_TRUE(client.waitFor("sent", 1, kGreetingTimeoutMs));

  brindel.setText(ControlId::编辑框_频道, "");
  // A cycle that read the room before it was emptied may still be under way.
  ASSERT_TRUE(waitUntil([&] { return staysQuiet(client, 2000); }, kGreetingTimeoutMs));
  client.cue();
  EXPECT_TRUE(staysQuiet(client, 3000)) << "reception reached the client after the room emptied";
  EXPECT_THAT(client.textsOf("sent"), ElementsAre(greetingFor(u8"庚")));
  EXPECT_TRUE(brindel.showsRunning());
}

struct BurstCase {
  const char* name;
  ControlId last;  // the label of the burst's last message
};

class LabelBurst : public FaultTest, public ::testing::WithParamInterface<BurstCase> {};

TEST_P(LabelBurst, EndsInTheStateOfTheLastMessageAndGreetsCorrectlyAfterIt) {
  SimClientProgram client(room_, joined({noticesAt(0, {u8"戊"}), cuedNotices({u8"己"})}));
  BrindelProgram brindel;
  ASSERT_TRUE(startsAndGreets(client, brindel, 1));
  ASSERT_TRUE(settles(client));

  HWND start = brindel.control(ControlId::标签1);
  HWND stop = brindel.control(ControlId::标签2);
  ASSERT_TRUE(start && stop);
  std::mt19937 random(0x8075);
  for (int i = 1; i < 1000; ++i) {
    PostMessageA(random() % 2 ? start : stop, kLabelFeedbackMessage, i, i);
  }
  PostMessageA(brindel.control(GetParam().last), kLabelFeedbackMessage, 0, 0);
  EXPECT_TRUE(keepsAnswering(brindel, 1000));

  const bool endsRunning = GetParam().last == ControlId::标签1;
  EXPECT_TRUE(waitUntil([&] { return brindel.showsRunning() == endsRunning; }, kStateTimeoutMs));
  if (!endsRunning) {
    const std::size_t copies = client.countOf("copy");
    Sleep(1000);
    EXPECT_LE(client.countOf("copy"), copies + 1) << "a stopped reception went on copying";
    brindel.click(ControlId::按钮1);
  }
  // The stops of the burst forgot the greeted: 戊 is greeted once more, and only once.
  ASSERT_TRUE(client.waitFor("sent", 2, kGreetingTimeoutMs));
  EXPECT_TRUE(greetsOnlyTheNewcomer(brindel, client, u8"己"));
  EXPECT_THAT(client.textsOf("sent"),
              ElementsAre(greetingFor(u8"戊"), greetingFor(u8"戊"), greetingFor(u8"己")));
}

INSTANTIATE_TEST_SUITE_P(Endings, LabelBurst,
                         ::testing::Values(BurstCase{"LastStarts", ControlId::标签1},
                                           BurstCase{"LastStops", ControlId::标签2}),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace brindel::e2e
