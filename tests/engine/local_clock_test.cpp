// The clock the log reads: hour, minute and second of the local time, each in its own field,
// compared with the system's own local time read around it.

#include <windows.h>

#include <gtest/gtest.h>

#include "engine/clock_text.h"

namespace brindel {
namespace {

bool sameSecond(const SYSTEMTIME& a, const SYSTEMTIME& b) {
  return a.wHour == b.wHour && a.wMinute == b.wMinute && a.wSecond == b.wSecond;
}

TEST(LocalClockTime, IsTheLocalHourMinuteAndSecondInTheirFields) {
  for (int attempt = 0; attempt < 5; ++attempt) {
    SYSTEMTIME before{};
    SYSTEMTIME after{};
    GetLocalTime(&before);
    const ClockTime now = localClockTime();
    GetLocalTime(&after);
    if (!sameSecond(before, after)) continue;  // a second ended meanwhile: read again
    EXPECT_EQ(now.hour, before.wHour);
    EXPECT_EQ(now.minute, before.wMinute);
    EXPECT_EQ(now.second, before.wSecond);
    EXPECT_EQ(clockText(1, now), std::to_string(before.wHour) + ":" +
                                     std::to_string(before.wMinute) + ":" +
                                     std::to_string(before.wSecond));
    return;
  }
  FAIL() << "the second changed during every reading";
}

// A time whose three fields all differ, so that any two swapped show.
TEST(ClockTextFields, KeepTheirOrderInEveryStyle) {
  const ClockTime time{14, 38, 7};
  EXPECT_EQ(clockText(1, time), "14:38:7");
  EXPECT_EQ(clockText(2, time), "14-38-7");
  EXPECT_EQ(clockText(3, time), "14/38/7");
}

}  // namespace
}  // namespace brindel
