// brindel_remote from another process: start, stop and status through the label windows; a
// command given in Chinese arrives whole, and what it writes is UTF-8 in a pipe and Unicode on a
// console.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <sstream>

#include "engine/gbk.h"
#include "support/console_runs.h"
#include "support/e2e_fixture.h"

namespace brindel::e2e {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::MatchesRegex;

constexpr DWORD kRemoteTimeoutMs = 20000;

// The command in GBK; the output as read from the pipe (UTF-8).
CommandResult remote(const Text& command) {
  return runWithPipe(BRINDEL_REMOTE_EXE, {command}, kRemoteTimeoutMs);
}

std::vector<std::string> linesOf(const std::string& output) {
  std::vector<std::string> lines;
  std::istringstream stream(output);
  for (std::string line; std::getline(stream, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

// The seconds of the day of a log time "h:m:s" (no leading zeros), or nothing.
std::optional<int> secondsOfDay(const std::string& clock) {
  int hours = 0, minutes = 0, seconds = 0;
  char colon1 = 0, colon2 = 0;
  std::istringstream stream(clock);
  if (!(stream >> hours >> colon1 >> minutes >> colon2 >> seconds) || colon1 != ':' ||
      colon2 != ':') {
    return std::nullopt;
  }
  return hours * 3600 + minutes * 60 + seconds;
}

using RemoteControlTest = EndToEndTest;

TEST_F(RemoteControlTest, StartsReportsAndStopsReceptionOfARunningBrindel) {
  SimClientProgram client(room_, noticesAt(0, {u8"孙七"}));
  ASSERT_TRUE(client.waitForWindow());
  BrindelProgram brindel;
  ASSERT_TRUE(brindel.window());
  brindel.setText(ControlId::编辑框_频道, room_);
  brindel.click(ControlId::选择框_接待语);
  EXPECT_THAT(remote("status").output, HasSubstr("stopped"));

  const CommandResult started = remote("start");
  EXPECT_TRUE(started.finished);
  EXPECT_EQ(started.exitCode, 0u) << started.output;
  EXPECT_THAT(remote("status").output, HasSubstr("running"));
  EXPECT_TRUE(client.waitFor("sent", 1, 30000)) << "no greeting after a remote start";

  const CommandResult stopped = remote("stop");
  EXPECT_EQ(stopped.exitCode, 0u) << stopped.output;
  EXPECT_THAT(remote("status").output, HasSubstr("stopped"));
  const std::size_t copiesAtStop = client.countOf("copy");
  Sleep(1500);
  EXPECT_LE(client.countOf("copy"), copiesAtStop + 1) << "a remote stop left reception running";
}

TEST_F(RemoteControlTest, StatusTellsTheRoomThePeriodAndTheLog) {
  std::vector<std::string> options = noticesAt(0, {u8"孙七"});
  options.insert(options.end(), {"--notice", "cue:" + gbk(u8"周八")});
  SimClientProgram client(room_, options);
  ASSERT_TRUE(client.waitForWindow());
  BrindelProgram brindel;
  ASSERT_TRUE(brindel.window());
  brindel.setText(ControlId::编辑框_频道, room_);
  brindel.setText(ControlId::编辑框_频道1, "300");
  brindel.click(ControlId::选择框_接待语);

  const CommandResult idle = remote("status");
  EXPECT_EQ(idle.exitCode, 0u) << idle.output;
  EXPECT_THAT(linesOf(idle.output), ElementsAre("stopped", "room: " + room_, "period: 300 ms",
                                                "log rows: 0", "last row time: none"));

  ASSERT_EQ(remote("start").exitCode, 0u);
  ASSERT_TRUE(client.waitFor("sent", 1, 30000)) << "no greeting after a remote start";
  const std::vector<std::string> first = linesOf(remote("status").output);
  ASSERT_EQ(first.size(), 5u);
  EXPECT_EQ(first[0], "running");
  EXPECT_EQ(first[3], "log rows: 1");
  EXPECT_THAT(first[4], MatchesRegex("last row time: \\d+:\\d+:\\d+"));

  // The second row comes seconds later: the status must tell its time, not the first row's.
  Sleep(2100);
  client.cue();
  ASSERT_TRUE(client.waitFor("sent", 2, 30000)) << "no greeting for the cued entrant";
  const std::vector<std::string> second = linesOf(remote("status").output);
  ASSERT_EQ(second.size(), 5u);
  EXPECT_EQ(second[3], "log rows: 2");
  const std::string prefix = "last row time: ";
  const auto firstTime = secondsOfDay(first[4].substr(prefix.size()));
  const auto secondTime = secondsOfDay(second[4].substr(prefix.size()));
  ASSERT_TRUE(firstTime && secondTime) << first[4] << " / " << second[4];
  EXPECT_GE((*secondTime - *firstTime + 86400) % 86400, 2) << first[4] << " / " << second[4];
  ASSERT_EQ(remote("stop").exitCode, 0u);
}

TEST_F(RemoteControlTest, FailsWithAMessageWhenNoBrindelRuns) {
  for (const char* command : {"start", "stop", "status"}) {
    const CommandResult result = remote(command);
    EXPECT_TRUE(result.finished) << command;
    EXPECT_EQ(result.exitCode, 1u) << command;
    EXPECT_THAT(result.output, HasSubstr("not running")) << command;
  }
}

TEST_F(RemoteControlTest, NamesAnUnknownCommandBackAsUtf8AndShowsTheUsage) {
  for (std::u8string_view command : {u8"restart", u8"重启"}) {
    const CommandResult result = remote(gbk(command));
    const std::string shown = utf8(command);
    EXPECT_TRUE(result.finished) << shown;
    EXPECT_EQ(result.exitCode, 2u) << shown;
    EXPECT_THAT(result.output, HasSubstr("brindel_remote: unknown command \"" + shown + "\"\r\n"))
        << result.output;
    EXPECT_THAT(result.output, HasSubstr("usage: brindel_remote start|stop|status\r\n"));
  }
}

// Standard error on a console: the Chinese command is read back from the screen as the same
// characters, whatever the console's code page.
TEST_F(RemoteControlTest, WritesToAConsoleInUnicode) {
  const ConsoleRun run = runOnConsole(BRINDEL_REMOTE_EXE, {gbk(u8"重启")}, kRemoteTimeoutMs);
  ASSERT_TRUE(run.consoleMade);
  EXPECT_TRUE(run.finished);
  EXPECT_EQ(run.exitCode, 2u);
  EXPECT_THAT(run.screen, HasSubstr(utf16(u8"brindel_remote: unknown command \"重启\"\n")))
      << utf8Of(run.screen);
  EXPECT_THAT(run.screen, HasSubstr(L"usage: brindel_remote start|stop|status\n"));
}

}  // namespace
}  // namespace brindel::e2e
