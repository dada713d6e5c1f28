// The gate between the person's keys and Brindel's own: while Brindel holds the front for a key
// of its own, a key the person presses reaches no window until the hold ends, and then the
// window in front; Brindel's own key goes down only while its window is still in front. Keys
// come through SendInput, as a person's do: unmarked, or with Brindel's mark.

#include <windows.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "automation/input_gate.h"
#include "automation/keyboard_input.h"
#include "support/test_windows.h"
#include "tests/support/real_input.h"

namespace brindel {
namespace {

using namespace std::chrono_literals;
using test_support::eventually;
using test_support::pressKey;
using test_support::RecordedMessage;
using test_support::RecordingWindow;
using test_support::takeForeground;

constexpr WORD kPersonsKey = VK_F14;  // keys no window of the test reacts to
constexpr WORD kOwnKey = VK_F15;

bool gotKeyDown(const std::vector<RecordedMessage>& messages, WPARAM key) {
  return std::ranges::any_of(messages, [key](const RecordedMessage& message) {
    return message.message == WM_KEYDOWN && message.wParam == key;
  });
}

class InputGateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(bringForward(client_.hwnd()));
    client_.settle();
    persons_.settle();
  }

  static bool bringForward(HWND window) {
    return eventually(
        [window] {
          takeForeground(window);
          return GetForegroundWindow() == window;
        },
        5s);
  }

  // The client and a window of the person's program, side by side.
  RecordingWindow client_{{.visible = true, .place = {700, 600, 900, 700}}};
  RecordingWindow persons_{{.visible = true, .place = {950, 600, 1150, 700}}};
  InputGate gate_;
};

TEST_F(InputGateTest, ThePersonsKeyIsHeldWhileTheClientIsInFrontThenReachesTheirWindow) {
  gate_.hold(client_.hwnd());
  pressKey(kPersonsKey);
  EXPECT_FALSE(gotKeyDown(client_.settle(), kPersonsKey)) << "the person's key reached the client";
  ASSERT_TRUE(bringForward(persons_.hwnd()));
  gate_.release();
  ASSERT_TRUE(persons_.waitFor(WM_KEYUP, 5s)) << "the held key never reached the person's window";
  EXPECT_TRUE(gotKeyDown(persons_.settle(), kPersonsKey));
  EXPECT_FALSE(gotKeyDown(client_.settle(), kPersonsKey));
}

// Should the front not go back, the held key is dropped: the person did not type it for the
// client.
TEST_F(InputGateTest, AHeldKeyIsDroppedWhenTheClientKeepsTheFront) {
  gate_.hold(client_.hwnd());
  pressKey(kPersonsKey);
  gate_.release();
  EXPECT_FALSE(gotKeyDown(client_.settle(), kPersonsKey));
  pressKey(kPersonsKey);  // after the hold, keys go where they always go
  EXPECT_TRUE(client_.waitFor(WM_KEYDOWN, 5s));
}

TEST_F(InputGateTest, BrindelsOwnKeyGoesDownOnlyWhileItsWindowIsInFront) {
  gate_.hold(client_.hwnd());
  EXPECT_TRUE(sendKey(nullptr, kOwnKey));
  EXPECT_TRUE(gotKeyDown(client_.settle(), kOwnKey));
  EXPECT_EQ(gate_.ownKeysHeldBack(), 0);

  ASSERT_TRUE(bringForward(persons_.hwnd()));  // another program takes the front
  sendKey(nullptr, kOwnKey);
  EXPECT_EQ(gate_.ownKeysHeldBack(), 1);
  EXPECT_FALSE(gotKeyDown(persons_.settle(), kOwnKey)) << "Brindel's key reached another program";
  gate_.release();
}

// A chord whose modifier was held back never arrives as a plain key: the client in front again,
// the rest of the hold's presses are held back too.
TEST_F(InputGateTest, AfterOneOwnKeyIsHeldBackTheRestOfTheHoldIsToo) {
  gate_.hold(client_.hwnd());
  ASSERT_TRUE(bringForward(persons_.hwnd()));
  sendKey(nullptr, kOwnKey);
  ASSERT_TRUE(bringForward(client_.hwnd()));
  client_.settle();
  sendKey(nullptr, kOwnKey);
  EXPECT_EQ(gate_.ownKeysHeldBack(), 2);
  EXPECT_FALSE(gotKeyDown(client_.settle(), kOwnKey));
  gate_.release();
}

TEST_F(InputGateTest, OnlyThePersonsInputCountsAgainstTheirPause) {
  pressKey(kPersonsKey);
  EXPECT_LT(gate_.personIdleMs(), 2000u);
  ASSERT_TRUE(eventually([&] { return gate_.personIdleMs() >= 500; }, 5s));
  const std::uint32_t idleBefore = gate_.personIdleMs();
  sendKey(nullptr, kOwnKey);
  EXPECT_GE(gate_.personIdleMs(), idleBefore) << "Brindel's own key counted as the person's";
}

}  // namespace
}  // namespace brindel
