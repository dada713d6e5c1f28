// A person at the desk beside Brindel: real clicks and keys on its window, and other windows
// brought to the front while it greets. Every key lands where it is meant.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/gbk.h"
#include "support/desk.h"
#include "support/e2e_fixture.h"

namespace brindel::e2e {
namespace {

using ::testing::ElementsAreArray;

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

}  // namespace
}  // namespace brindel::e2e
