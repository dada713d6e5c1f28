// The real time between reception cycles, taken from the clock while the window's timer runs
// them: the period typed into the window is the pause from the end of one cycle to the start
// of the next. The bounds are generous; only the timing is the behaviour here.

#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/gbk.h"
#include "support/window_fixture.h"

namespace brindel::ui_tests {
namespace {

constexpr ULONGLONG kLateAllowanceMs = 400;  // a loaded machine under Wine

class CycleInterval : public MainWindowTest, public ::testing::WithParamInterface<int> {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    clientRuns();
  }
};

TEST_P(CycleInterval, CyclesWithNothingToDoFollowEachOtherByThePeriod) {
  const int period = GetParam();
  setText(ControlId::编辑框_频道1, std::to_string(period));
  const ULONGLONG started = GetTickCount64();
  window.receptionSwitch().startReception();
  ASSERT_TRUE(pumpUntil([&] { return lookupTimes().size() >= 5; }, 5 * period + 5000));
  window.receptionSwitch().stopReception();
  const std::vector<std::uint64_t> times = lookupTimes();
  const ULONGLONG lower = period * 9 / 10;
  EXPECT_GE(times[0] - started, lower);
  EXPECT_LE(times[0] - started, period + kLateAllowanceMs);
  for (std::size_t i = 1; i < 5; ++i) {
    SCOPED_TRACE(i);
    EXPECT_GE(times[i] - times[i - 1], lower);
    EXPECT_LE(times[i] - times[i - 1], period + kLateAllowanceMs);
  }
}

INSTANTIATE_TEST_SUITE_P(Periods, CycleInterval, ::testing::Values(250, 700));

// Over many cycles the period itself shows. With no client running a cycle ends at once, so the
// time from one cycle to the next is the period and whatever the system adds. What it adds only
// ever lengthens an interval and, in the mean, stays small (at most 55 ms measured here with
// both cores busy): a period 300 ms too long fails whatever the load, and so does half of it.
constexpr ULONGLONG kMeanLateAllowanceMs = 200;

struct PeriodCase {
  int period;
  int intervals;  // about four seconds of cycles
};

class CyclePeriod : public MainWindowTest, public ::testing::WithParamInterface<PeriodCase> {};

TEST_P(CyclePeriod, MeanTimeBetweenCyclesIsThePeriod) {
  const auto [period, intervals] = GetParam();
  setText(ControlId::编辑框_频道1, std::to_string(period));
  window.receptionSwitch().startReception();
  ASSERT_TRUE(pumpUntil([&] { return lookupTimes().size() > std::size_t(intervals); },
                        intervals * (period + 1000) + 5000));
  window.receptionSwitch().stopReception();
  const std::vector<std::uint64_t> times = lookupTimes();
  const double mean = double(times[intervals] - times[0]) / intervals;
  EXPECT_GE(mean, period * 0.95);
  EXPECT_LE(mean, period + kMeanLateAllowanceMs);
}

INSTANTIATE_TEST_SUITE_P(Periods, CyclePeriod,
                         ::testing::Values(PeriodCase{250, 16}, PeriodCase{700, 6}));

// A cycle that greets takes its own waits (500 ms and more); the period is counted from its end.
TEST_F(MainWindowTest, NextCycleComesOnePeriodAfterAGreetingCycleEnds) {
  clientRuns();
  client.clipboard = gbk(u8"通知： [张三] 进入 [大厅]\r\n");
  std::vector<ULONGLONG> waits;
  beforeEachWait = [&] { waits.push_back(GetTickCount64()); };
  constexpr int kPeriod = 500;
  setText(ControlId::编辑框_频道1, std::to_string(kPeriod));
  SendMessageA(control(ControlId::选择框_接待语), BM_SETCHECK, BST_CHECKED, 0);
  window.receptionSwitch().startReception();
  ASSERT_TRUE(pumpUntil([&] { return lookupTimes().size() >= 2; }, 10000));
  window.receptionSwitch().stopReception();
  const std::vector<std::uint64_t> lookups = lookupTimes();
  // The first cycle's last wait is the 200 ms before the Enter; the cycle ends after it.
  ULONGLONG lastWait = 0;
  for (ULONGLONG wait : waits) {
    if (wait < lookups[1]) lastWait = wait;
  }
  ASSERT_NE(lastWait, 0u);
  const ULONGLONG firstCycleEnd = lastWait + 200;
  EXPECT_GE(lookups[1] - lookups[0], 500u + kPeriod * 9 / 10);
  EXPECT_GE(lookups[1] - firstCycleEnd, static_cast<ULONGLONG>(kPeriod * 9 / 10));
  EXPECT_LE(lookups[1] - firstCycleEnd, kPeriod + kLateAllowanceMs);
}

}  // namespace
}  // namespace brindel::ui_tests
