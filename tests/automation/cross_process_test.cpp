// The copy chord, typed text and the Enter through the focus, sent to a window of another
// process as the reception cycle sends them to the client.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "automation/clipboard.h"
#include "automation/desktop_client.h"
#include "automation/foreground.h"
#include "automation/keyboard_input.h"
#include "automation/message_pump.h"
#include "automation/window_lookup.h"
#include "base/scoped_win.h"
#include "engine/gbk.h"
#include "support/test_windows.h"
#include "tests/support/child_process.h"
#include "tests/support/real_input.h"

namespace brindel {
namespace {

using namespace std::chrono_literals;
using test_support::ChildProcess;
using test_support::commandLine;
using test_support::eventually;
using test_support::PlainWindow;
using test_support::takeForeground;
using test_support::uniqueClassName;
using test_support::windowsPath;

void putClipboardText(HWND owner, const std::string& text) {
  ScopedClipboard clipboard(owner);
  ASSERT_TRUE(clipboard.isOpen());
  EmptyClipboard();
  ASSERT_TRUE(putClipboardBytes(CF_TEXT, text + '\0'));
}

PlainWindow::Options shown() {
  PlainWindow::Options options;
  options.style = WS_POPUP | WS_VISIBLE;
  return options;
}

// The helper program with its window, closed (or ended) when the test is over.
class CrossProcessTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::vector<std::string> arguments{className_};
    if (!options_.empty()) arguments.push_back(options_);
    process_ = ChildProcess(commandLine(windowsPath(BRINDEL_KEY_TARGET), arguments));
    ASSERT_TRUE(process_.valid()) << GetLastError();
    // The window gets its title after it is made; the tests find it by its title.
    ASSERT_TRUE(eventually(
        [this] {
          target_ = findWindowByTitlePart("enters=", className_);
          return target_ != nullptr;
        },
        20s));
  }
  // Closed as a person closes it; ended by its owner if it does not go.
  void TearDown() override {
    if (target_ != nullptr) PostMessageA(target_, WM_CLOSE, 0, 0);
    process_.waitForExit(5000);
  }
  std::string title() { return windowTitle(target_); }
  // The helper's window takes the foreground when it appears; taken back as a person would,
  // tried again while the activation is still being handled.
  void putOwnWindowInFront() {
    ASSERT_TRUE(eventually(
        [this] {
          takeForeground(own_.hwnd());
          return GetForegroundWindow() == own_.hwnd();
        },
        5s))
        << "foreground " << GetForegroundWindow();
  }

  // Rounds of what a tick does before it reads: another window is in front, the helper's is
  // brought forward, Ctrl+C. Each round's copy must be on the clipboard.
  void copyFromTheFront(int rounds) {
    putClipboardText(own_.hwnd(), "stale");
    for (int copy = 1; copy <= rounds; ++copy) {
      putOwnWindowInFront();
      ASSERT_TRUE(bringToFront(target_)) << copy;
      pressChord('C', VK_CONTROL);
      const std::string expected = "copied " + std::to_string(copy);
      EXPECT_TRUE(eventually([&] { return clipboardText(narrower_) == expected; }, 3s))
          << "chord " << copy << ": clipboard " << clipboardText(narrower_);
    }
  }

  std::string options_;
  const std::string className_ = uniqueClassName("KeyTarget");
  ChildProcess process_;
  HWND target_ = nullptr;
  PlainWindow own_{uniqueClassName("Own"), shown()};
  FollowingNarrower narrower_;
};

TEST_F(CrossProcessTest, CopyChordReachesTheWindowBroughtToTheFront) {
  copyFromTheFront(10);
}

TEST_F(CrossProcessTest, TypedTextAndEnterReachTheWindowBroughtToTheFront) {
  putOwnWindowInFront();
  ASSERT_TRUE(bringToFront(target_));
  const Text greeting = "ab" + gbk(u8"你好");
  typeText(target_, greeting);
  sendKey(target_, VK_RETURN);
  EXPECT_TRUE(eventually([&] { return title() == "enters=1 copies=0 typed=" + greeting; }))
      << ::testing::PrintToString(title());
}

class ForegroundLostAtOnceTest : public CrossProcessTest {
 protected:
  ForegroundLostAtOnceTest() { options_ = "lose-foreground"; }
};

// A window that loses the front again in the moment after it got it is brought back before
// the chord: the keys reach it, not nobody. Every round the window loses the front once.
TEST_F(ForegroundLostAtOnceTest, ChordReachesTheWindowOnceItStaysInFront) {
  copyFromTheFront(5);
}

// Under Wine 8 the focus change of sendKey alone does not make another process's window the
// receiver of SendInput: the foreground often ends up on the desktop window and the key is
// lost. The reception cycle brings the client to the front before every key, so it does not
// depend on this.
// Kept to measure it: --gtest_also_run_disabled_tests --gtest_filter=*WithoutSetTopmost*
TEST_F(CrossProcessTest, DISABLED_EnterReachesAWindowOfAnotherProcessWithoutSetTopmost) {
  putOwnWindowInFront();
  sendKey(target_, VK_RETURN);
  EXPECT_TRUE(eventually([&] { return title() == "enters=1 copies=0 typed="; }, 2s))
      << title() << " foreground " << GetForegroundWindow() << " target " << target_ << " own "
      << own_.hwnd();
}

// Through the port, as the reception cycle drives the client: find the window, bring it to
// the front, copy, read, then type a line and send it.
TEST_F(CrossProcessTest, TheCyclesStepsThroughThePortReachTheTargetEveryTime) {
  DesktopClient desktop;
  ClientAutomationPort& client = desktop;
  for (int round = 1; round <= 5; ++round) {
    putOwnWindowInFront();
    const WindowHandle channel = client.findWindowByTitlePart("enters=", className_);
    ASSERT_EQ(channel, reinterpret_cast<WindowHandle>(target_));
    ASSERT_TRUE(client.bringToFront(channel)) << round;
    client.pressChord('C', VK_CONTROL);
    const std::string copied = "copied " + std::to_string(round);
    EXPECT_TRUE(eventually([&] { return client.clipboardText() == copied; }, 3s)) << round;
    ASSERT_TRUE(client.bringToFront(channel)) << round;
    client.typeText(channel, "x");
    client.sendKey(channel, VK_RETURN);
    const std::string state = "enters=" + std::to_string(round) +
                              " copies=" + std::to_string(round) +
                              " typed=" + std::string(round, 'x');
    EXPECT_TRUE(eventually([&] { return title() == state; }, 3s)) << title();
  }
}

}  // namespace
}  // namespace brindel
