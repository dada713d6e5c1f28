// A person at the desk beside Brindel: real clicks and keys on its window, and other windows
// brought to the front while it greets. Every key lands where it is meant: the person's in
// their own program, Brindel's in the client or nowhere.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <iostream>
#include <map>
#include <sstream>

#include "engine/gbk.h"
#include "support/desk.h"
#include "support/e2e_fixture.h"
#include "support/fault_fixture.h"

namespace brindel::e2e {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

constexpr DWORD kSwitchTimeoutMs = 5000;
constexpr DWORD kGreetingTimeoutMs = 60000;
constexpr DWORD kExitTimeoutMs = 10000;

using DeskTest = EndToEndTest;

// A click on a button that the click disables must not leave the window deaf: Enter goes on
// toggling reception and Esc closes Brindel.
TEST_F(DeskTest, EnterAndEscWorkAfterARealClickOnEitherButton) {
  BrindelProgram brindel;
  ASSERT_TRUE(brindel.window());
  brindel.setText(ControlId::编辑框_频道, room_);
  auto runningBecomes = [&](bool running) {
    return waitUntil([&] { return brindel.showsRunning() == running; }, kSwitchTimeoutMs);
  };

  // The person looks at Brindel's window before clicking it.
  ASSERT_TRUE(bringForward(brindel.window(), kSwitchTimeoutMs));
  clickMiddleOf(brindel.control(ControlId::按钮1));
  ASSERT_TRUE(runningBecomes(true)) << "the click on the start button did not start";
  pressKey(VK_RETURN);
  EXPECT_TRUE(runningBecomes(false)) << "Enter after a click on the start button did nothing";
  pressKey(VK_RETURN);
  EXPECT_TRUE(runningBecomes(true)) << "a second Enter did not start again";

  clickMiddleOf(brindel.control(ControlId::按钮2));
  ASSERT_TRUE(runningBecomes(false)) << "the click on the stop button did not stop";
  pressKey(VK_RETURN);
  EXPECT_TRUE(runningBecomes(true)) << "Enter after a click on the stop button did nothing";

  pressKey(VK_ESCAPE);
  ASSERT_TRUE(brindel.process().waitForExit(kExitTimeoutMs)) << "Esc did not close Brindel";
  EXPECT_EQ(brindel.process().exitCode(), 0u);
}

struct Intruder {
  const char* what;
  bool takesBrindelsWindow;  // else a third program's window
};

class ForegroundTaken : public DeskTest, public ::testing::WithParamInterface<Intruder> {};

// How many lines the client has seen begin: its first character, and each one after an Enter.
std::size_t linesBegun(const SimClientProgram& client) {
  std::size_t lines = 0;
  bool typing = false;
  for (const TranscriptEntry& entry : client.transcript()) {
    if (entry.event == "char" && !typing) ++lines;
    if (entry.event == "char") typing = true;
    if (entry.event == "key" && entry.text == "enter") typing = false;
  }
  return lines;
}

// Rows of the log by the greeting they show: the row of each name.
std::map<Text, int> rowsByGreeting(const BrindelProgram& brindel) {
  std::map<Text, int> rows;
  for (int row = 0; row < brindel.logRowCount(); ++row) rows[brindel.logCell(row, 2)] = row;
  return rows;
}

// Another window comes to the front while each line Brindel typed waits for its Enter. Each line
// must still reach the client whole with an Enter of its own, and no Enter may land in Brindel.
TEST_P(ForegroundTaken, EveryLineReachesTheClientWithItsOwnEnter) {
  const std::u8string_view names[] = {u8"张三", u8"李四", u8"王五"};
  SimClientProgram client(room_, noticesAt(0, {names[0], names[1], names[2]}));
  ASSERT_TRUE(client.waitForWindow());
  BrindelProgram brindel;
  ASSERT_TRUE(brindel.window());
  brindel.click(ControlId::选择框1);
  brindel.click(ControlId::选择框2);
  brindel.startReception(room_);

  std::vector<Text> expected;
  for (std::u8string_view name : names) {
    expected.insert(expected.end(),
                    {gbkGreetingFor(gbk(name)), gbk(u8"兼职请打1"), gbk(u8"商家请打2")});
  }
  {
    ForegroundTaker taker(GetParam().takesBrindelsWindow ? brindel.window() : nullptr,
                          [&] { return linesBegun(client); });
    EXPECT_TRUE(client.waitFor("sent", expected.size(), kGreetingTimeoutMs));
    EXPECT_GE(taker.timesTaken(), 5) << "the foreground was hardly taken: the test shows nothing";
  }
  EXPECT_THAT(client.typedLines(), ElementsAreArray(expected));
  EXPECT_TRUE(brindel.showsRunning()) << "an Enter meant for the client stopped reception";
  ASSERT_EQ(brindel.logRowCount(), 3);
  // The last row is marked done once its Enter has been let go of, a moment after it was sent.
  waitUntil([&] { return brindel.logCell(2, 3) == gbk(u8"完成"); }, kSwitchTimeoutMs);
  for (int row = 0; row < 3; ++row) EXPECT_EQ(brindel.logCell(row, 3), gbk(u8"完成")) << row;
}

INSTANTIATE_TEST_SUITE_P(Intruders, ForegroundTaken,
                         ::testing::Values(Intruder{"BrindelsOwnWindow", true},
                                           Intruder{"AThirdProgram", false}),
                         [](const auto& info) { return std::string(info.param.what); });

// The person at the desk, with a program of their own beside reception (support/typing_person):
// its window in front and its keyboard focus in the second of its two boxes, as the person left
// it, while reception runs at rest beside the Unicode client. The entrant comes on cue.
class PersonAtTheDesk : public FaultTest {
 protected:
  static constexpr std::u8string_view kEntrant = u8"路人甲";
  static constexpr int kBox = PersonsProgram::kSecondBox;
  static constexpr DWORD kGivenBackMs = 5000;
  static constexpr DWORD kHeldKeysMs = 5000;

  void SetUp() override {
    FaultTest::SetUp();
    ASSERT_TRUE(client_.waitForWindow());
    ASSERT_TRUE(brindel_.window());
    ASSERT_TRUE(person_.window()) << "the person's program did not come up";
    brindel_.startReception(room_);
    ASSERT_TRUE(settles(client_));
    ASSERT_TRUE(person_.focus(kBox)) << "the person could not click into their box";
  }

  // From the entrant's notice to their greeting, by the client's clock; -1 when either is missing.
  std::int64_t greetingDelayMs() const {
    std::int64_t noticed = -1;
    for (const TranscriptEntry& entry : client_.transcript()) {
      if (entry.event == "notice" && entry.text == utf8(kEntrant)) noticed = entry.ms;
      if (entry.event == "sent" && entry.text == greetingFor(kEntrant) && noticed >= 0) {
        return entry.ms - noticed;
      }
    }
    return -1;
  }

  // Keys the client held back while it had the front come once the person's window is back.
  std::wstring typedOnceHeldKeysAreBack(const Typist& typist) const {
    waitUntil([&] { return person_.typedIn(kBox).size() >= typist.typed().size(); }, kHeldKeysMs);
    return person_.typedIn(kBox);
  }

  // Where the front and the person's focus are, for a failure's message.
  std::string whereTheFrontIs() const {
    char frontClass[64] = "";
    GetClassNameA(GetForegroundWindow(), frontClass, sizeof frontClass);
    std::ostringstream where;
    where << "the foreground window is "
          << (GetForegroundWindow() == person_.window() ? "the person's" : "one of class ")
          << (GetForegroundWindow() == person_.window() ? "" : frontClass) << ", their focus is "
          << (person_.hasFocusIn(kBox) ? "" : "not ") << "in their box";
    return where.str();
  }

  SimClientProgram client_{room_, cuedNotices({kEntrant})};
  BrindelProgram brindel_;
  PersonsProgram person_{BRINDEL_TYPING_PERSON};
};

// What reached the person's box of what they typed: a share in per cent, printed for the record.
double shareReceived(const std::wstring& received, const Typist& typist) {
  const double share = 100.0 * received.size() / std::max(1, typist.keysPressed());
  std::cout << "[ measured ] " << received.size() << " of " << typist.keysPressed()
            << " keys reached the person's box (" << share
            << " %), in order: " << (received == typist.typed() ? "yes" : "no") << "\n";
  return share;
}

// The person types a key every 100 ms for 12 s while an entrant comes and is greeted: Brindel
// takes the front in the pauses between their keys, and their keys stay theirs.
TEST_F(PersonAtTheDesk, KeysTypedWhileAnEntrantIsGreetedReachThePersonsProgram) {
  Typist typist(12000, [](int) { return 100; });
  ASSERT_TRUE(waitUntil([&] { return typist.keysPressed() >= 20; }, kGreetingTimeoutMs));
  client_.cue();
  typist.finish();
  ASSERT_TRUE(client_.waitFor("sent", 1, kGreetingTimeoutMs)) << "the entrant was not greeted";
  std::cout << "[ measured ] greeted " << greetingDelayMs() << " ms after the notice\n";

  EXPECT_GE(shareReceived(typedOnceHeldKeysAreBack(typist), typist), 98.0);
  EXPECT_THAT(client_.textsOf("press"), IsEmpty()) << "keys the person typed reached the client";
  EXPECT_THAT(client_.textsOf("sent"), ElementsAre(greetingFor(kEntrant)));
}

// The person types without a pause for 20 s (a key every 50 to 80 ms): Brindel waits for a pause
// only so long, and greets the entrant within 15 s of their notice all the same.
TEST_F(PersonAtTheDesk, AnEntrantIsGreetedWithinFifteenSecondsWhileThePersonTypesOn) {
  Typist typist(20000, [](int key) { return 50 + key * 17 % 31; });
  ASSERT_TRUE(waitUntil([&] { return typist.keysPressed() >= 10; }, kGreetingTimeoutMs));
  client_.cue();
  EXPECT_TRUE(client_.waitFor("sent", 1, kGreetingTimeoutMs)) << "the entrant was not greeted";
  typist.finish();
  const std::int64_t delay = greetingDelayMs();
  std::cout << "[ measured ] greeted " << delay << " ms after the notice\n";
  EXPECT_GE(delay, 0);
  EXPECT_LE(delay, 15000);

  EXPECT_GE(shareReceived(typedOnceHeldKeysAreBack(typist), typist), 98.0);
  EXPECT_THAT(client_.textsOf("press"), IsEmpty()) << "keys the person typed reached the client";
}

// After each copy and each greeting, the person's window is in front again with the focus in the
// box they left it in. The client's transcript shows Brindel had it: a chord reaches the client
// only while the client is in front.
TEST_F(PersonAtTheDesk, TheFrontAndTheFocusComeBackAfterEachCopyAndGreeting) {
  for (int copy = 0; copy < 3; ++copy) {
    const std::size_t chords = client_.countOf("chord");
    ASSERT_TRUE(client_.waitFor("chord", chords + 1, kGreetingTimeoutMs)) << "no copy";
    EXPECT_TRUE(waitUntil([&] { return person_.hasFocusIn(kBox); }, kGivenBackMs))
        << "after copy " << copy << ", " << whereTheFrontIs();
  }
  client_.cue();
  ASSERT_TRUE(client_.waitFor("sent", 1, kGreetingTimeoutMs)) << "the entrant was not greeted";
  EXPECT_TRUE(waitUntil([&] { return person_.hasFocusIn(kBox); }, kGivenBackMs))
      << "after the greeting, " << whereTheFrontIs();
  EXPECT_EQ(person_.keysReceived(), 0)
      << "Brindel's key events (+ pressed, - released) reached the person's program: "
      << person_.keysNamed();
}

using ForegroundTakenAgainAndAgain = FaultTest;

// Another program of the person's comes to the front while each of 30 lines waits for its Enter:
// none of Brindel's keys reaches it, the client gets each line whole or not at all, and a row
// whose lines did not all reach the client says 失败.
TEST_F(ForegroundTakenAgainAndAgain, BrindelsKeysReachTheClientOrNobody) {
  const std::u8string_view names[] = {u8"赵一", u8"钱二", u8"孙三", u8"李四", u8"周五",
                                      u8"吴六", u8"郑七", u8"王八", u8"冯九", u8"陈十"};
  SimClientProgram client(room_, noticesAt(0, {names[0], names[1], names[2], names[3], names[4],
                                               names[5], names[6], names[7], names[8], names[9]}));
  ASSERT_TRUE(client.waitForWindow());
  PersonsProgram other(BRINDEL_TYPING_PERSON);
  ASSERT_TRUE(other.window()) << "the other program did not come up";
  BrindelProgram brindel;
  ASSERT_TRUE(brindel.window());
  brindel.click(ControlId::选择框1);
  brindel.click(ControlId::选择框2);
  brindel.startReception(room_);

  constexpr std::size_t kLinesPerName = 3;
  std::vector<std::string> expected;  // UTF-8, as the transcript has them
  for (std::u8string_view name : names) {
    expected.insert(expected.end(), {greetingFor(name), utf8(u8"兼职请打1"), utf8(u8"商家请打2")});
  }
  auto everyRowSettled = [&] {
    if (brindel.logRowCount() != static_cast<int>(std::size(names))) return false;
    for (int row = 0; row < brindel.logRowCount(); ++row) {
      const Text state = brindel.logCell(row, 3);
      if (state != gbk(u8"完成") && state != gbk(u8"失败")) return false;
    }
    return true;
  };
  {
    ForegroundTaker taker(
        other.window(), [&] { return linesBegun(client); }, ForegroundTaker::Pace::EveryLook);
    EXPECT_TRUE(waitUntil(everyRowSettled, 80000)) << brindel.logRowCount() << " rows";
    EXPECT_GE(taker.timesTaken(), 15) << "the foreground was hardly taken: the test shows nothing";
    std::cout << "[ measured ] the front taken " << taker.timesTaken() << " times, "
              << client.countOf("sent") << " of " << expected.size() << " lines sent\n";
  }
  // No key of Brindel's goes down in the program in front. A release may still reach it alone
  // when it took the front between Brindel's press and release (its press went to the client):
  // it types nothing there, and holding it back would leave the key down for every program.
  const std::string named = other.keysNamed();
  EXPECT_LE(other.keysReceived(), 40) << "too many key events to name them all: " << named;
  EXPECT_EQ(named.find('+'), std::string::npos)
      << "Brindel's keys (+ pressed, - released) went down in the program in front: " << named;
  std::cout << "[ measured ] lone releases in the program in front: " << other.keysReceived()
            << "\n";

  // Whole lines, in order, each at most once: each line the client sent is the next of Brindel's
  // lines that it sent, some perhaps left out.
  const std::vector<std::string> sent = client.textsOf("sent");
  std::vector<bool> reached(expected.size(), false);
  std::size_t next = 0;
  for (const std::string& line : sent) {
    while (next < expected.size() && expected[next] != line) ++next;
    ASSERT_LT(next, expected.size()) << "the client sent a line that is not one of Brindel's "
                                        "whole lines, or one out of turn: "
                                     << ::testing::PrintToString(sent);
    reached[next++] = true;
  }
  const std::map<Text, int> rows = rowsByGreeting(brindel);
  for (std::size_t name = 0; name < std::size(names); ++name) {
    const auto row = rows.find(gbkGreetingFor(gbk(names[name])));
    ASSERT_NE(row, rows.end()) << "no row for name " << name;
    const auto first = reached.begin() + name * kLinesPerName;
    if (!std::all_of(first, first + kLinesPerName, [](bool got) { return got; })) {
      EXPECT_EQ(brindel.logCell(row->second, 3), gbk(u8"失败")) << "row " << row->second;
    }
  }
}

}  // namespace
}  // namespace brindel::e2e
