// Bringing another program's window to the front when it will not come: a helper program whose
// thread turns down every activation of its window. The routine gives up within its bound,
// keeping this thread's messages dispatched meanwhile, presses no key for that window, and
// leaves this thread's input its own whatever the outcome.

#include <windows.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "automation/desktop_client.h"
#include "automation/foreground.h"
#include "automation/keyboard_input.h"
#include "automation/window_lookup.h"
#include "support/test_windows.h"
#include "tests/support/child_process.h"
#include "tests/support/real_input.h"

namespace brindel {
namespace {

using namespace std::chrono_literals;
using test_support::ChildProcess;
using test_support::commandLine;
using test_support::eventually;
using test_support::KeyRecorder;
using test_support::PlainWindow;
using test_support::RecordingWindow;
using test_support::takeForeground;
using test_support::uniqueClassName;
using test_support::windowsPath;
using ::testing::IsEmpty;
using Clock = std::chrono::steady_clock;

constexpr DWORD kKey = VK_F15;  // a key no window reacts to
// The port promises an answer within about a second; a loaded machine may add to it.
constexpr double kPortBoundMs = 1000;
constexpr double kSlackMs = 1500;
// Should the routine not give up by itself, the window goes after this long, which ends any
// wait for it: the test then fails on the time it took instead of hanging.
constexpr auto kWindowGoesAfter = 15s;

double millisecondsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The window brought to the front as a person brings it; true once it is there.
bool comesForward(HWND window) {
  return eventually(
      [window] {
        takeForeground(window);
        return GetForegroundWindow() == window;
      },
      5s);
}

// A window of this thread, shown, with a timer whose ticks count the messages that this thread
// dispatched while a routine waited.
class TickingWindow {
 public:
  TickingWindow() { SetTimer(window_.hwnd(), kTimerId, kPeriodMs, &TickingWindow::onTimer); }
  ~TickingWindow() { KillTimer(window_.hwnd(), kTimerId); }
  HWND hwnd() const { return window_.hwnd(); }
  static int ticks() { return ticks_; }
  static constexpr UINT kPeriodMs = 50;

 private:
  static void CALLBACK onTimer(HWND, UINT, UINT_PTR, DWORD) { ++ticks_; }
  static constexpr UINT_PTR kTimerId = 1;
  static inline std::atomic<int> ticks_{0};
  PlainWindow window_{uniqueClassName("Ticking"), shown()};
  static PlainWindow::Options shown() {
    PlainWindow::Options options;
    options.style = WS_POPUP | WS_VISIBLE;
    return options;
  }
};

// The helper program's window, closed when the test is over, or by a watchdog after a while.
class HelperWindow {
 public:
  explicit HelperWindow(const std::string& option) {
    std::vector<std::string> arguments{className_};
    if (!option.empty()) arguments.push_back(option);
    process_ = ChildProcess(commandLine(windowsPath(BRINDEL_KEY_TARGET), arguments));
    if (!process_.valid()) return;
    eventually(
        [this] { return (window_ = findWindowByTitlePart("enters=", className_)) != nullptr; },
        20s);
    watchdog_ = std::thread([this] {
      std::unique_lock lock(mutex_);
      if (!over_.wait_for(lock, kWindowGoesAfter, [this] { return testOver_; })) close();
    });
  }
  ~HelperWindow() {
    {
      std::lock_guard lock(mutex_);
      testOver_ = true;
    }
    over_.notify_all();
    if (watchdog_.joinable()) watchdog_.join();
    close();
    process_.waitForExit(5000);
  }
  HelperWindow(const HelperWindow&) = delete;
  HelperWindow& operator=(const HelperWindow&) = delete;

  HWND hwnd() const { return window_; }
  const std::string& className() const { return className_; }

 private:
  void close() const {
    if (window_ != nullptr) PostMessageA(window_, WM_CLOSE, 0, 0);
  }

  const std::string className_ = uniqueClassName("KeyTarget");
  ChildProcess process_;
  HWND window_ = nullptr;
  std::thread watchdog_;
  std::mutex mutex_;
  std::condition_variable over_;
  bool testOver_ = false;
};

// The helper's window will not come forward; this thread's own window is in front.
class UnwillingWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(target_, nullptr);
    ASSERT_TRUE(comesForward(own_.hwnd()));
  }

  TickingWindow own_;
  HelperWindow helper_{"refuse-foreground"};
  HWND target_ = helper_.hwnd();
};

class BringToFrontBound : public UnwillingWindowTest,
                          public ::testing::WithParamInterface<std::uint32_t> {};

TEST_P(BringToFrontBound, GivesUpWithinItsBoundDispatchingMeanwhile) {
  const std::uint32_t bound = GetParam();
  const int ticksBefore = TickingWindow::ticks();
  const auto start = Clock::now();
  const bool front = bringToFront(target_, bound);
  const double elapsed = millisecondsSince(start);
  EXPECT_FALSE(front);
  EXPECT_TRUE(IsWindow(target_)) << "the window went: the routine did not give up by itself";
  EXPECT_LE(elapsed, bound + kSlackMs);
  EXPECT_NE(GetForegroundWindow(), target_);
  // The window's timer kept ticking: the wait dispatched this thread's messages.
  EXPECT_GE(TickingWindow::ticks() - ticksBefore,
            static_cast<int>(bound / TickingWindow::kPeriodMs / 4));
}

INSTANTIATE_TEST_SUITE_P(Bounds, BringToFrontBound, ::testing::Values(300u, 1000u));

TEST_F(UnwillingWindowTest, SendKeyPressesNothingForTheWindow) {
  KeyRecorder keys;
  ASSERT_TRUE(keys.installed());
  const auto start = Clock::now();
  EXPECT_FALSE(sendKey(target_, static_cast<std::int32_t>(kKey)));
  EXPECT_LE(millisecondsSince(start), kPortBoundMs + kSlackMs);
  EXPECT_THAT(keys.waitForCount(1, 500ms), IsEmpty());
}

// What a tick does with a client that stays behind: asked to come forward before the copy and
// again before a line, it answers false each time within the bound, no key goes down, and the
// calls after it are made.
TEST_F(UnwillingWindowTest, TheTickGoesOnPastAClientThatStaysBehind) {
  KeyRecorder keys;
  ASSERT_TRUE(keys.installed());
  DesktopClient desktop;
  ClientAutomationPort& client = desktop;
  const WindowHandle channel = client.findWindowByTitlePart("enters=", helper_.className());
  ASSERT_EQ(channel, reinterpret_cast<WindowHandle>(target_));
  for (int round = 1; round <= 2; ++round) {
    SCOPED_TRACE(round);
    const auto start = Clock::now();
    EXPECT_FALSE(client.bringToFront(channel));
    EXPECT_FALSE(client.sendKey(channel, static_cast<std::int32_t>(kKey)));
    EXPECT_LE(millisecondsSince(start), 2 * kPortBoundMs + kSlackMs);
    EXPECT_TRUE(client.windowExists(channel)) << "the window went: the port did not give up";
  }
  EXPECT_THAT(keys.waitForCount(1, 500ms), IsEmpty());
}

// A window whose thread has stopped answering must not hold bringToFront past its bound:
// SetWindowPos on another thread's window would wait for that thread. Whether the system then
// counts the hung window as in front does not matter here; the time does.
TEST(NotAnsweringWindow, BringToFrontGivesUpWithinItsBound) {
  TickingWindow own;
  ASSERT_TRUE(comesForward(own.hwnd()));
  HelperWindow helper("stop-answering");  // shown without taking the front, then hung
  ASSERT_NE(helper.hwnd(), nullptr);
  const auto start = Clock::now();
  bringToFront(helper.hwnd());
  EXPECT_LE(millisecondsSince(start), kPortBoundMs + kSlackMs);
}

// A person typing: a key every interval until stopped, through SendInput as a keyboard makes it.
class Typist {
 public:
  explicit Typist(std::chrono::milliseconds interval)
      : thread_([this, interval] {
          while (!stop_) {
            test_support::pressKey(VK_F14);
            std::this_thread::sleep_for(interval);
          }
        }) {}
  ~Typist() { stopTyping(); }
  void stopTyping() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
  }

 private:
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

struct PauseCase {
  const char* what;
  std::chrono::milliseconds typingFor;  // then the person stops
  double earliestMs;                    // from the call, when the client may come forward
  double latestMs;
};

class PersonsPause : public ::testing::TestWithParam<PauseCase> {};

// The client is brought forward only once the person has paused (400 ms without a key), and a
// person who types on gets it forward after at most 4 s all the same.
TEST_P(PersonsPause, TheFrontIsTakenInAPauseOfThePersonsTyping) {
  const PauseCase& c = GetParam();
  TickingWindow own;
  HelperWindow helper("");
  ASSERT_NE(helper.hwnd(), nullptr);
  DesktopClient desktop;
  Typist typist(100ms);
  std::this_thread::sleep_for(300ms);
  std::thread stopper([&] {
    std::this_thread::sleep_for(c.typingFor);
    typist.stopTyping();
  });
  const auto start = Clock::now();
  EXPECT_TRUE(desktop.bringToFront(reinterpret_cast<WindowHandle>(helper.hwnd())));
  const double tookMs = millisecondsSince(start);
  desktop.giveFrontBack();
  stopper.join();
  EXPECT_GE(tookMs, c.earliestMs);
  EXPECT_LE(tookMs, c.latestMs + kSlackMs);
}

INSTANTIATE_TEST_SUITE_P(
    Typing, PersonsPause,
    ::testing::Values(PauseCase{"StopsAfterASecond", 1000ms, 1000 + 400 - 300, 1000 + 400 + 500},
                      PauseCase{"TypesOnPastTheBound", 5000ms, 4000 - 100, 4000 + 1000}),
    [](const auto& info) { return std::string(info.param.what); });

// The cycle raises the client before its clicks; under Wine a raise could also activate another
// program's window, and the person's keys would follow it. Only bringToFront takes the front.
TEST(RaisedWindow, SetTopmostLeavesTheFrontWhereItWas) {
  TickingWindow own;
  ASSERT_TRUE(comesForward(own.hwnd()));
  HelperWindow helper("");
  ASSERT_NE(helper.hwnd(), nullptr);
  ASSERT_TRUE(comesForward(own.hwnd()));
  for (int raise = 0; raise < 5; ++raise) setTopmost(helper.hwnd());
  EXPECT_FALSE(eventually([&] { return GetForegroundWindow() != own.hwnd(); }, 500ms))
      << "the raise gave the other program the front";
}

// The Enter of a line to a client that has hung: the focus step joins the client's input, which
// would wait for its thread; sendKey gives up within its bound and presses nothing.
TEST(NotAnsweringWindow, SendKeyGivesUpWithinItsBoundAndPressesNothing) {
  TickingWindow own;
  ASSERT_TRUE(comesForward(own.hwnd()));
  HelperWindow helper("stop-answering");
  ASSERT_NE(helper.hwnd(), nullptr);
  KeyRecorder keys;
  ASSERT_TRUE(keys.installed());
  const auto start = Clock::now();
  EXPECT_FALSE(sendKey(helper.hwnd(), static_cast<std::int32_t>(kKey)));
  EXPECT_LE(millisecondsSince(start), kPortBoundMs + kSlackMs);
  EXPECT_THAT(keys.waitForCount(1, 500ms), IsEmpty());
}

// ---- The join of this thread's input to the foreground thread's lasts only for the request.

struct JoinCase {
  const char* what;
  const char* helperOption;  // the helper's window comes forward or not
  bool comesForward;
};

class BringToFrontJoin : public ::testing::TestWithParam<JoinCase> {};

TEST_P(BringToFrontJoin, LeavesThisThreadsInputItsOwn) {
  const JoinCase& c = GetParam();
  HelperWindow helper(c.helperOption);
  HWND target = helper.hwnd();
  ASSERT_NE(target, nullptr);
  // The front is another thread's window when the request is made: this thread must join it.
  RecordingWindow foreground({.visible = true});
  ASSERT_TRUE(comesForward(foreground.hwnd()));

  EXPECT_EQ(bringToFront(target), c.comesForward);

  // Detaching what is not attached fails; either thread may have had the front at a request.
  const DWORD ownThread = GetCurrentThreadId();
  EXPECT_FALSE(AttachThreadInput(ownThread, foreground.threadId(), FALSE))
      << "still joined to the thread that had the front";
  EXPECT_FALSE(AttachThreadInput(ownThread, GetWindowThreadProcessId(target, nullptr), FALSE))
      << "still joined to the helper's thread";
}

INSTANTIATE_TEST_SUITE_P(Targets, BringToFrontJoin,
                         ::testing::Values(JoinCase{"ComesForward", "", true},
                                           JoinCase{"StaysBehind", "refuse-foreground", false}),
                         [](const ::testing::TestParamInfo<JoinCase>& info) {
                           return std::string(info.param.what);
                         });

}  // namespace
}  // namespace brindel
