// brindel_check against the simulated client in its modes: what the user reads for each step
// and the exit code that names the failed step; that the check greets nobody; and that what it
// says of a copy that comes at once or late is what Brindel then does; and that an empty room
// number finds no channel. Its room part may be Chinese, and what it writes is UTF-8 when
// redirected and Unicode on a console.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <sstream>

#include "engine/gbk.h"
#include "support/console_runs.h"
#include "support/e2e_fixture.h"

namespace brindel::e2e {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

constexpr DWORD kCheckTimeoutMs = 60000;
constexpr DWORD kNoticeTimeoutMs = 10000;

struct CheckCase {
  const char* name;
  std::vector<std::string> simOptions;  // besides the room and five notices
  bool roomMatches = true;
  bool noCopy = false;
  DWORD exitCode = 0;
  // Lines the user must read; "{room}" stands for the client's room number.
  std::vector<std::u8string_view> expectedLines;
  bool menuOpened = true;  // the transcript shows a right click that opened the menu
  bool copied = false;     // the transcript shows the client copying its chat
  // When given, the client's channel is named this and the room number, and the check is given
  // that name as the room part instead of the number.
  std::u8string_view channel = {};
};

// Five notices of four users, 张三 twice: the copy's names after duplicate removal, keeping the
// last copy of each, are 李四 王五 张三 赵六.
const std::u8string_view kEntrants[] = {u8"张三", u8"李四", u8"王五", u8"张三", u8"赵六"};

const CheckCase kCases[] = {
    {"GoodCopyFromTheShortMenu",
     {"--menu", "158"},
     true,
     false,
     0,
     {u8"Brindel uses this one", u8"156 x 158: known size 1 of 2", u8"first pick at (20, 85)",
      u8"second pick at (40, 65)", u8"Ctrl+C pressed with the channel window in front",
      u8"clipboard changed: yes", u8"entry notices: 5, distinct names: 4",
      u8"last names: \"王五\", \"张三\", \"赵六\"", u8"Summary: all steps OK"},
     true,
     true},
    {"GoodCopyFromTheTallMenu",
     {"--menu", "188"},
     true,
     false,
     0,
     {u8"156 x 188: known size 2 of 2", u8"first pick at (9, 99)",
      u8"entry notices: 5, distinct names: 4", u8"Summary: all steps OK"},
     true,
     true},
    {"WrongRoomListsTheClientWindowsSeen",
     {},
     false,
     false,
     1,
     {u8"no title holds", u8"(QWidget, ", u8"{room}", u8"Summary: step 1 FAILED"},
     false,
     false},
    {"MenuNeverOpening",
     {"--menu", "never"},
     true,
     false,
     2,
     {u8"no \"QPopup\" window titled \"菜单\" showed", u8"(QPopup, ", u8"hidden",
      u8"Summary: step 2 FAILED"},
     false,
     false},
    {"MenuOfAWrongSize",
     {"--menu", "wrong"},
     true,
     false,
     2,
     {u8"156 x 170: not a known size", u8"Summary: step 2 FAILED"},
     true,
     false},
    {"ClipboardGettingAPictureOnly",
     {"--copy", "picture"},
     true,
     false,
     3,
     {u8"clipboard changed: yes, but it holds no text", u8"Summary: step 3 FAILED"},
     true,
     true},
    {"NoCopyStopsAfterTheMenu",
     {},
     true,
     true,
     0,
     {u8"156 x 158: known size 1 of 2", u8"--no-copy"},
     true,
     false},
    {"ChineseChannelNameAsTheRoomPart",
     {},
     true,
     true,
     0,
     {u8"the client contract for room \"书友会{room}\"", u8"whose title holds \"书友会{room}\"",
      u8"\"书友会{room} ({room}) - 语音频道\" (QWidget, ", u8"found, Brindel uses this one",
      u8"156 x 158: known size 1 of 2"},
     true,
     false,
     u8"书友会"},
};

// The expected line as the check writes it when redirected: UTF-8.
std::string replaced(std::u8string_view text, const std::string& room) {
  std::string line = utf8(text);
  const std::string mark = "{room}";
  for (auto at = line.find(mark); at != std::string::npos; at = line.find(mark, at + room.size())) {
    line.replace(at, mark.size(), room);
  }
  return line;
}

std::vector<std::string> linesOf(const std::string& output) {
  std::vector<std::string> lines;
  std::istringstream stream(output);
  for (std::string line; std::getline(stream, line);) lines.push_back(line);
  return lines;
}

class ClientCheckTest : public EndToEndTest, public ::testing::WithParamInterface<CheckCase> {
 protected:
  // The arguments in GBK; the output as read from the pipe.
  CommandResult check(const std::vector<Text>& arguments) {
    return runWithPipe(BRINDEL_CHECK_EXE, arguments, kCheckTimeoutMs);
  }
};

TEST_P(ClientCheckTest, ReportsEachStepAndExitsWithTheFailedOne) {
  const CheckCase& c = GetParam();
  std::vector<std::string> options = c.simOptions;
  const Text channel = c.channel.empty() ? Text() : gbk(c.channel) + room_;
  if (!channel.empty()) options.insert(options.end(), {"--channel", channel});
  for (std::u8string_view name : kEntrants) {
    for (const std::string& option : noticesAt(0, {name})) options.push_back(option);
  }
  SimClientProgram client(room_, options);
  ASSERT_TRUE(client.waitForWindow());
  ASSERT_TRUE(client.waitFor("notice", std::size(kEntrants), kNoticeTimeoutMs));

  std::vector<Text> arguments;
  if (c.noCopy) arguments.push_back("--no-copy");
  arguments.push_back(!channel.empty() ? channel : c.roomMatches ? room_ : freshRoomNumber());
  const CommandResult result = check(arguments);

  ASSERT_TRUE(result.finished) << result.output;
  EXPECT_EQ(result.exitCode, c.exitCode) << result.output;
  for (std::u8string_view expected : c.expectedLines) {
    EXPECT_THAT(result.output, HasSubstr(replaced(expected, room_))) << result.output;
  }
  // Steps after the failed one, or after --no-copy's last, are not tried.
  const bool reachesCopy = c.exitCode == 0 ? !c.noCopy : c.exitCode >= 3;
  EXPECT_EQ(result.output.find("Step 3") != std::string::npos, reachesCopy) << result.output;
  EXPECT_EQ(result.output.find("Step 2") != std::string::npos, c.exitCode != 1) << result.output;
  const auto lines = linesOf(result.output);
  ASSERT_FALSE(lines.empty());
  EXPECT_THAT(lines.back(), HasSubstr("Summary: ")) << "the summary comes last";

  EXPECT_EQ(client.countOf("menu") > 0, c.menuOpened);
  EXPECT_EQ(client.countOf("copy") > 0 || client.countOf("chord") > 0, c.copied);
  EXPECT_EQ(client.countOf("char"), 0u) << "the check typed into the client";
  EXPECT_EQ(client.countOf("key"), 0u) << "the check pressed Enter or Tab in the client";
  EXPECT_EQ(client.countOf("sent"), 0u) << "the check greeted somebody";
}

INSTANTIATE_TEST_SUITE_P(SimulatedClientModes, ClientCheckTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A client that copies at once, one that copies later than Ctrl+C by less than Brindel's wait,
// and one that copies later than that: the check's verdict and how late it says the copy came,
// then what Brindel does with the same client: the tick that greets the entrants is the one that
// pressed Ctrl+C, or the next one.
struct CopyTimingCase {
  const char* name;
  int copyDelayMs;
  bool aTickLater;  // the verdict
  // How late the check says the copy came: generous bounds, the machine may be busy.
  int fewestMs;
  int mostMs;
};

const CopyTimingCase kCopyTimings[] = {
    {"AtOnce", 0, false, 0, 400},
    {"LateWithinTheWait", 200, false, 200, 500},
    {"LaterThanTheWait", 1500, true, 1500, 4000},
};

constexpr int kPeriodMs = 2000;  // Brindel's period for the run after the check
constexpr DWORD kGreetingTimeoutMs = 30000;

// The number written right after the text, if any.
std::optional<int> numberAfter(const std::string& output, const std::string& text) {
  const std::size_t at = output.find(text);
  if (at == std::string::npos) return std::nullopt;
  return std::atoi(output.c_str() + at + text.size());
}

// The tick of Brindel's that greeted first: the one that pressed its first Ctrl+C (after the
// first chordsBefore) greets within a period of it; the next one, which reads a late copy as it
// was kept when it landed, with no Ctrl+C of its own, a period or more after it.
int greetingTick(const SimClientProgram& client, std::size_t chordsBefore) {
  std::size_t chords = 0;
  std::int64_t firstChordMs = 0;
  for (const TranscriptEntry& entry : client.transcript()) {
    if (entry.event == "chord" && ++chords == chordsBefore + 1) firstChordMs = entry.ms;
    if (entry.event == "sent" && chords > chordsBefore) {
      return entry.ms - firstChordMs < kPeriodMs ? 1 : 2;
    }
  }
  return 0;
}

class ClientCheckVerdictTest : public EndToEndTest,
                               public ::testing::WithParamInterface<CopyTimingCase> {};

TEST_P(ClientCheckVerdictTest, SaysWhichTickReadsTheCopyAsBrindelThenDoes) {
  const CopyTimingCase& c = GetParam();
  std::vector<std::string> options = {"--copy-delay", std::to_string(c.copyDelayMs)};
  for (std::u8string_view name : kEntrants) {
    for (const std::string& option : noticesAt(0, {name})) options.push_back(option);
  }
  SimClientProgram client(room_, options);
  ASSERT_TRUE(client.waitForWindow());
  ASSERT_TRUE(client.waitFor("notice", std::size(kEntrants), kNoticeTimeoutMs));

  const CommandResult result = runWithPipe(BRINDEL_CHECK_EXE, {room_}, kCheckTimeoutMs);
  ASSERT_TRUE(result.finished) << result.output;
  EXPECT_EQ(result.exitCode, 0u) << result.output;
  const std::optional<int> lateMs = numberAfter(result.output, "clipboard changed: yes, ");
  ASSERT_TRUE(lateMs) << result.output;
  EXPECT_GE(*lateMs, c.fewestMs) << result.output;
  EXPECT_LE(*lateMs, c.mostMs) << result.output;
  EXPECT_THAT(result.output, HasSubstr("entry notices: 5, distinct names: 4")) << result.output;
  if (c.aTickLater) {
    EXPECT_THAT(result.output, HasSubstr("later than Brindel's wait of 500 ms: the tick that "
                                         "pressed Ctrl+C reads no names"));
    EXPECT_THAT(result.output, HasSubstr("Brindel reads it a tick later")) << result.output;
    const std::optional<int> shortest = numberAfter(result.output, "when its period is at least ");
    EXPECT_LE(shortest.value_or(0), kPeriodMs) << result.output;
  } else {
    EXPECT_THAT(result.output,
                HasSubstr("within Brindel's wait of 500 ms: the tick that pressed Ctrl+C reads it"))
        << result.output;
  }
  const std::size_t chordsOfTheCheck = client.countOf("chord");
  ASSERT_EQ(client.countOf("copy"), 1u) << "the check's copy landed while it watched";

  BrindelProgram brindel;
  ASSERT_TRUE(brindel.window());
  brindel.setText(ControlId::编辑框_频道1, std::to_string(kPeriodMs));
  brindel.startReception(room_);
  ASSERT_TRUE(client.waitFor("sent", 1, kGreetingTimeoutMs));
  EXPECT_EQ(greetingTick(client, chordsOfTheCheck), c.aTickLater ? 2 : 1);
}

INSTANTIATE_TEST_SUITE_P(CopyTimings, ClientCheckVerdictTest, ::testing::ValuesIn(kCopyTimings),
                         [](const auto& info) { return std::string(info.param.name); });

using ClientCheckUsageTest = EndToEndTest;

// Written to a file here, to a pipe in the cases above: both are redirections.
TEST_F(ClientCheckUsageTest, RefusesAMissingRoomAndUnknownOptions) {
  const std::vector<std::vector<std::string>> wrongUses = {
      {}, {"--copy-all", "123"}, {"123", "456"}, {"", "123"}};
  for (const auto& arguments : wrongUses) {
    const std::string output = windowsPath(std::string(E2E_WORK_DIR) + "/check-usage.txt");
    const CommandResult result =
        runCommand(commandLine(windowsPath(BRINDEL_CHECK_EXE), arguments), output, kCheckTimeoutMs);
    EXPECT_TRUE(result.finished);
    EXPECT_EQ(result.exitCode, 9u) << ::testing::PrintToString(arguments);
    EXPECT_THAT(result.output, HasSubstr("usage: brindel_check"));
    EXPECT_THAT(result.output, Not(HasSubstr("Step 1")));
  }
}

using ClientCheckEmptyRoomTest = EndToEndTest;

// Every title holds an empty room number: the check says that it matches no channel window, as
// Brindel's lookup has it, and leaves the running client untouched.
TEST_F(ClientCheckEmptyRoomTest, SaysAnEmptyRoomMatchesNoChannelAndClicksNothing) {
  SimClientProgram client(room_, noticesAt(0, {u8"张三"}));
  ASSERT_TRUE(client.waitForWindow());
  ASSERT_TRUE(client.waitFor("notice", 1, kNoticeTimeoutMs));
  for (const bool noCopy : {false, true}) {
    std::vector<Text> arguments;
    if (noCopy) arguments.push_back("--no-copy");
    arguments.push_back("");
    const CommandResult result = runWithPipe(BRINDEL_CHECK_EXE, arguments, kCheckTimeoutMs);
    ASSERT_TRUE(result.finished) << result.output;
    EXPECT_EQ(result.exitCode, 1u) << result.output;
    EXPECT_THAT(result.output, HasSubstr("an empty room number matches no channel window"))
        << result.output;
    EXPECT_THAT(result.output, HasSubstr(utf8(u8"房间号"))) << result.output;
    EXPECT_THAT(result.output, HasSubstr("Summary: step 1 FAILED")) << result.output;
    EXPECT_THAT(result.output, Not(HasSubstr("Step 2"))) << result.output;
  }
  for (const TranscriptEntry& entry : client.transcript()) {
    EXPECT_EQ(entry.event, "notice") << "the check reached the client: " << entry.text;
  }
}

using ClientCheckNoteTest = EndToEndTest;

// Reception running on another room finds no client and leaves the check's client alone; the
// check still warns, naming the stop button as it reads on Brindel's window.
TEST_F(ClientCheckNoteTest, NamesTheStopButtonWhenReceptionRuns) {
  BrindelProgram brindel;
  ASSERT_TRUE(brindel.window());
  brindel.startReception(freshRoomNumber());
  ASSERT_TRUE(waitUntil([&] { return brindel.showsRunning(); }, 10000));
  const CommandResult result = runWithPipe(BRINDEL_CHECK_EXE, {room_}, kCheckTimeoutMs);
  EXPECT_EQ(result.exitCode, 1u) << result.output;
  EXPECT_THAT(result.output, HasSubstr(utf8(u8"For a clean check stop it (停止接待) first")))
      << result.output;
}

using ClientCheckConsoleTest = EndToEndTest;

// On a console the report is read back from the screen as the same characters, whatever the
// console's code page: the Chinese room part as given.
TEST_F(ClientCheckConsoleTest, WritesItsReportInUnicode) {
  const Text room = gbk(u8"书友会") + room_;
  const ConsoleRun run = runOnConsole(BRINDEL_CHECK_EXE, {room}, kCheckTimeoutMs);
  ASSERT_TRUE(run.consoleMade);
  EXPECT_TRUE(run.finished);
  EXPECT_EQ(run.exitCode, 1u) << utf8Of(run.screen);
  EXPECT_THAT(run.screen,
              HasSubstr(utf16(u8"brindel_check: the client contract for room \"书友会") +
                        widenGbk(room_) + L"\"\n"))
      << utf8Of(run.screen);
  EXPECT_THAT(run.screen, HasSubstr(L"Summary: step 1 FAILED")) << utf8Of(run.screen);
}

}  // namespace
}  // namespace brindel::e2e
