// brindel_remote sets Brindel up from nothing, as a script run at logon does: launch, the boxes
// filled, the switches ticked, start; the greeting and the lines then reach the simulated
// client byte-exact. Set-up commands act at once while reception runs, a second launch starts
// no second Brindel, and a command given wrong (an empty room number among them) changes
// nothing.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "base/scoped_win.h"
#include "driver/brindel_driver.h"
#include "engine/gbk.h"
#include "support/console_runs.h"
#include "support/e2e_fixture.h"
#include "tests/support/window_design.h"

namespace brindel::e2e {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::StartsWith;

constexpr DWORD kRemoteTimeoutMs = 20000;
constexpr DWORD kLaunchTimeoutMs = 45000;  // the remote waits up to 30 s for the window
constexpr DWORD kGreetingTimeoutMs = 30000;
constexpr DWORD kAnswerTimeoutMs = 5000;

Text gbkOfUtf8(const std::string& text) {
  return gbk(std::u8string_view(reinterpret_cast<const char8_t*>(text.data()), text.size()));
}

std::string utf8OfGbk(const Text& text) {
  return utf8Of(widenGbk(text));
}

std::string joined(const std::vector<std::string>& words) {
  std::string line;
  for (const std::string& word : words) line += (line.empty() ? "\"" : " \"") + word + "\"";
  return line;
}

// The remote run as a script runs it: the words given in UTF-8 reach it as Unicode, and what it
// writes comes back from a pipe as UTF-8.
CommandResult remoteAt(const std::string& program, const std::vector<std::string>& words,
                       DWORD timeoutMs = kRemoteTimeoutMs) {
  std::vector<Text> arguments;
  for (const std::string& word : words) arguments.push_back(gbkOfUtf8(word));
  return runWithPipe(program, arguments, timeoutMs);
}

CommandResult remote(const std::vector<std::string>& words) {
  return remoteAt(BRINDEL_REMOTE_EXE, words);
}

CommandResult launch() {
  return remoteAt(BRINDEL_REMOTE_EXE, {"launch", windowsPath(BRINDEL_EXE)}, kLaunchTimeoutMs);
}

// A command of the remote and the one line it must print, both UTF-8.
struct Step {
  std::vector<std::string> words;
  std::string said;
};

void expectDone(const Step& step) {
  const CommandResult result = remote(step.words);
  EXPECT_TRUE(result.finished) << joined(step.words);
  EXPECT_EQ(result.exitCode, 0u) << joined(step.words) << "\n" << result.output;
  EXPECT_EQ(result.output, step.said + "\r\n") << joined(step.words);
}

// Every top-level window captioned as Brindel's main window, hidden ones included.
std::vector<HWND> brindelWindows() {
  const std::wstring caption = utf16(design::kCaption);
  std::vector<HWND> windows;
  for (HWND window = FindWindowExW(nullptr, nullptr, nullptr, caption.c_str()); window;
       window = FindWindowExW(nullptr, window, nullptr, caption.c_str())) {
    windows.push_back(window);
  }
  return windows;
}

DWORD processOf(HWND window) {
  DWORD id = 0;
  GetWindowThreadProcessId(window, &id);
  return id;
}

// A Brindel the remote launched is no child of the test: it is ended here, found by its window.
void endEveryBrindel() {
  for (HWND window : brindelWindows()) {
    const DWORD id = processOf(window);
    if (id == GetCurrentProcessId()) continue;
    ScopedHandle process(OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, id));
    if (process && TerminateProcess(process.get(), 1)) WaitForSingleObject(process.get(), 5000);
  }
}

// What the Brindel on the desktop shows, read from its controls at their design places.
class BrindelView {
 public:
  explicit BrindelView(HWND window) : window_(window) {}

  Text text(ControlId id) const {
    return driver::controlText(controlAtDesignPlace(window_, id), kAnswerTimeoutMs)
        .value_or("(no answer)");
  }
  bool ticked(ControlId id) const {
    return driver::isTicked(controlAtDesignPlace(window_, id), kAnswerTimeoutMs).value_or(false);
  }
  bool topmost() const { return (GetWindowLongW(window_, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0; }

  // Every box's text and every switch's state, as UTF-8 lines.
  std::vector<std::string> settings() const {
    std::vector<std::string> lines{topmost() ? "window topmost" : "window not topmost"};
    for (const design::Control& control : design::kControls) {
      if (control.kind == design::Kind::EditBox) lines.push_back(utf8OfGbk(text(control.id)));
      if (control.kind == design::Kind::CheckBox) {
        lines.push_back(ticked(control.id) ? "ticked" : "unticked");
      }
    }
    return lines;
  }

 private:
  HWND window_;
};

// A folder of the test's own holding the two programs as the package does, its name with spaces;
// its path as the machine running Wine names it. (Chinese folder names cannot be made here: Wine
// maps them to Unix names through a locale this machine lacks.)
std::string packageFolder() {
  const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
  const std::string folder = std::string(E2E_WORK_DIR) + "/" + test->name() + " with spaces";
  EXPECT_TRUE(CreateDirectoryW(widenGbk(windowsPath(folder)).c_str(), nullptr) ||
              GetLastError() == ERROR_ALREADY_EXISTS)
      << "cannot make the folder, error " << GetLastError();
  for (const std::string program : {BRINDEL_EXE, BRINDEL_REMOTE_EXE}) {
    const std::string copy = folder + program.substr(program.find_last_of('/'));
    EXPECT_TRUE(CopyFileW(widenGbk(windowsPath(program)).c_str(),
                          widenGbk(windowsPath(copy)).c_str(), FALSE))
        << "cannot copy " << program << ", error " << GetLastError();
  }
  return folder;
}

std::wstring imageOf(DWORD processId) {
  ScopedHandle process(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId));
  wchar_t path[MAX_PATH] = {};
  DWORD size = MAX_PATH;
  if (!process || !QueryFullProcessImageNameW(process.get(), 0, path, &size)) return {};
  return std::wstring(path, size);
}

// Brindels that the remote starts outlive it: none is left over from another test, and none
// stays behind.
class RemoteSetupTest : public EndToEndTest {
 protected:
  void SetUp() override {
    EndToEndTest::SetUp();
    endEveryBrindel();
  }
  void TearDown() override { endEveryBrindel(); }

  // Launches Brindel through the remote; its one main window, or null.
  static HWND launchedWindow() {
    const CommandResult launched = launch();
    EXPECT_EQ(launched.exitCode, 0u) << launched.output;
    EXPECT_EQ(launched.output, "ready\r\n");
    const std::vector<HWND> windows = brindelWindows();
    EXPECT_EQ(windows.size(), 1u);
    return windows.size() == 1 && IsWindowVisible(windows.front()) ? windows.front() : nullptr;
  }
};

TEST_F(RemoteSetupTest, BringsAFreshBrindelToGreetingByteExactThroughTheRemoteAlone) {
  SimClientProgram client(room_, noticesAt(0, {u8"孙七"}));
  ASSERT_TRUE(client.waitForWindow());
  ASSERT_TRUE(brindelWindows().empty());
  HWND window = launchedWindow();
  ASSERT_TRUE(window);

  const std::vector<Step> steps = {
      {{"set", "room", room_}, "room set to \"" + room_ + "\""},
      {{"set", "period", "300"}, "period set to \"300\""},
      {{"set", "greeting", utf8(u8"您好【"), utf8(u8"】，欢迎光临！")},
       utf8(u8"greeting set to \"您好【\" \"】，欢迎光临！\"")},
      {{"set", "line", "1", utf8(u8"请看频道公告")}, utf8(u8"line 1 set to \"请看频道公告\"")},
      {{"set", "line", "2", "Type 2 for help"}, "line 2 set to \"Type 2 for help\""},
      {{"set", "line", "3", ""}, "line 3 set to \"\""},
      {{"set", "line", "4", utf8(u8"祝您愉快")}, utf8(u8"line 4 set to \"祝您愉快\"")},
      {{"switch", "greeting", "on"}, "greeting switched on"},
      {{"switch", "line", "1", "on"}, "line 1 switched on"},
      {{"switch", "line", "2", "on"}, "line 2 switched on"},
      {{"switch", "line", "4", "on"}, "line 4 switched on"},
      {{"switch", "topmost", "on"}, "topmost switched on"},
  };
  for (const Step& step : steps) expectDone(step);

  const BrindelView brindel(window);
  const std::vector<std::pair<ControlId, Text>> boxes = {
      {ControlId::编辑框_频道, room_},
      {ControlId::编辑框_频道1, "300"},
      {ControlId::编辑框_接待内容前, gbk(u8"您好【")},
      {ControlId::编辑框_接待内容后, gbk(u8"】，欢迎光临！")},
      {ControlId::编辑框_接待内容1, gbk(u8"请看频道公告")},
      {ControlId::编辑框_接待内容2, "Type 2 for help"},
      {ControlId::编辑框_接待内容3, ""},
      {ControlId::编辑框_接待内容4, gbk(u8"祝您愉快")},
  };
  for (const auto& [box, text] : boxes) EXPECT_EQ(brindel.text(box), text) << static_cast<int>(box);
  const std::vector<std::pair<ControlId, bool>> switches = {
      {ControlId::选择框_接待语, true}, {ControlId::选择框1, true}, {ControlId::选择框2, true},
      {ControlId::选择框3, false},      {ControlId::选择框4, true}, {ControlId::选择框_置顶, true},
  };
  for (const auto& [box, ticked] : switches) {
    EXPECT_EQ(brindel.ticked(box), ticked) << static_cast<int>(box);
  }
  EXPECT_TRUE(brindel.topmost()) << "the click on 置顶 did not put the window on top";

  expectDone({{"start"}, "started"});
  ASSERT_TRUE(client.waitFor("sent", 4, kGreetingTimeoutMs));
  ASSERT_TRUE(client.waitFor("copy", client.countOf("copy") + 3, kGreetingTimeoutMs));
  EXPECT_THAT(client.typedLines(),
              ElementsAre(gbk(u8"您好【孙七】，欢迎光临！"), gbk(u8"请看频道公告"),
                          "Type 2 for help", gbk(u8"祝您愉快")));
}

TEST_F(RemoteSetupTest, SetUpCommandsWhileReceptionRunsActAtOnce) {
  std::vector<std::string> options = noticesAt(0, {u8"孙七"});
  options.insert(options.end(), {"--notice", "cue:" + gbk(u8"周八")});
  SimClientProgram client(room_, options);
  ASSERT_TRUE(client.waitForWindow());
  ASSERT_TRUE(launchedWindow());
  for (const Step& step : std::vector<Step>{
           {{"set", "room", room_}, "room set to \"" + room_ + "\""},
           {{"set", "line", "1", utf8(u8"第一位")}, utf8(u8"line 1 set to \"第一位\"")},
           {{"switch", "greeting", "on"}, "greeting switched on"},
           {{"switch", "line", "1", "on"}, "line 1 switched on"},
           {{"start"}, "started"},
       }) {
    expectDone(step);
  }
  ASSERT_TRUE(client.waitFor("sent", 2, kGreetingTimeoutMs));

  // Reception goes on meanwhile: the next entrant meets the new set-up, without a restart.
  for (const Step& step : std::vector<Step>{
           {{"switch", "greeting", "off"}, "greeting switched off"},
           {{"switch", "greeting", "off"}, "greeting already off"},
           {{"set", "line", "1", utf8(u8"第二位")}, utf8(u8"line 1 set to \"第二位\"")},
           {{"set", "line", "2", utf8(u8"请稍候")}, utf8(u8"line 2 set to \"请稍候\"")},
           {{"switch", "line", "2", "on"}, "line 2 switched on"},
       }) {
    expectDone(step);
  }
  client.cue();
  ASSERT_TRUE(client.waitFor("sent", 4, kGreetingTimeoutMs));
  ASSERT_TRUE(client.waitFor("copy", client.countOf("copy") + 3, kGreetingTimeoutMs));
  EXPECT_THAT(client.typedLines(), ElementsAre(gbkGreetingFor(gbk(u8"孙七")), gbk(u8"第一位"),
                                               gbk(u8"第二位"), gbk(u8"请稍候")));
}

TEST_F(RemoteSetupTest, ASecondLaunchStartsNoSecondBrindel) {
  HWND first = launchedWindow();
  ASSERT_TRUE(first);
  const CommandResult again = launch();
  EXPECT_EQ(again.exitCode, 0u) << again.output;
  EXPECT_EQ(again.output, "ready\r\n");
  EXPECT_THAT(brindelWindows(), ElementsAre(first));
}

TEST_F(RemoteSetupTest, LaunchPressesOkOnTheNoticeOfABrindelStartedByHand) {
  ChildProcess byHand(commandLine(windowsPath(BRINDEL_EXE), {}));
  HWND notice = nullptr;
  ASSERT_TRUE(waitUntil([&] { return (notice = driver::findNoticeBox(byHand.id())) != nullptr; },
                        kGreetingTimeoutMs));
  HWND window = launchedWindow();
  ASSERT_TRUE(window);
  EXPECT_EQ(processOf(window), byHand.id()) << "launch started a Brindel of its own";
  EXPECT_TRUE(waitUntil([&] { return !IsWindow(notice); }, kAnswerTimeoutMs));
}

// The package's layout.
TEST_F(RemoteSetupTest, LaunchStartsTheBrindelBesideTheRemote) {
  const std::string folder = packageFolder();
  const CommandResult launched =
      remoteAt(folder + "/brindel_remote.exe", {"launch"}, kLaunchTimeoutMs);
  EXPECT_EQ(launched.exitCode, 0u) << launched.output;
  EXPECT_EQ(launched.output, "ready\r\n");
  const std::vector<HWND> windows = brindelWindows();
  ASSERT_EQ(windows.size(), 1u);
  const std::wstring expected = widenGbk(windowsPath(folder + "/brindel.exe"));
  const std::wstring image = imageOf(processOf(windows.front()));
  EXPECT_EQ(CompareStringOrdinal(image.c_str(), -1, expected.c_str(), -1, TRUE), CSTR_EQUAL)
      << utf8Of(image);
}

// Wine's cmd reads a batch file in the OEM code page whatever chcp says (measured: UTF-8 bytes
// came out as GBK mojibake after chcp 65001), so it cannot run the sample as shipped. It runs it
// here as a Chinese Windows runs the sample saved as ANSI without its chcp line, as the sample
// offers for older Windows: that checks every command of the script.
TEST_F(RemoteSetupTest, TheSampleScriptBringsBrindelToGreeting) {
  if (GetOEMCP() != kGbkCodePage) GTEST_SKIP() << "the OEM code page holds no Chinese";
  SimClientProgram client(room_, noticesAt(0, {u8"孙七"}));
  ASSERT_TRUE(client.waitForWindow());
  std::ifstream sample(windowsPath(START_RECEPTION_BAT), std::ios::binary);
  std::string script(std::istreambuf_iterator<char>(sample), {});
  const std::string codePageLine = "chcp 65001 >nul\r\n";
  ASSERT_THAT(script, StartsWith("@echo off\r\n" + codePageLine));
  script.erase(script.find(codePageLine), codePageLine.size());
  const std::size_t room = script.find("set room 58300217\r\n");
  ASSERT_NE(room, std::string::npos);
  script.replace(room, std::string("set room 58300217").size(), "set room " + room_);
  // cmd drops a lone % of a batch file: the sample says to write %% for one.
  const std::string lineOne = utf8(u8"\"有事请留言，我们会尽快回复\"");
  const std::size_t line = script.find(lineOne);
  ASSERT_NE(line, std::string::npos);
  script.replace(line, lineOne.size(), utf8(u8"\"满100%%送，有事请留言\""));

  const std::string folder = packageFolder();
  std::ofstream(windowsPath(folder + "/start-reception.bat"), std::ios::binary)
      << gbkOfUtf8(script);
  const CommandResult ran =
      runCommand("cmd.exe /c \"" + windowsPath(folder + "/start-reception.bat") + "\"",
                 windowsPath(folder + "/output.txt"), kLaunchTimeoutMs);
  EXPECT_TRUE(ran.finished);
  EXPECT_EQ(ran.exitCode, 0u) << ran.output;
  EXPECT_THAT(ran.output, HasSubstr("ready\r\n"));
  EXPECT_THAT(ran.output, HasSubstr("started\r\n"));

  ASSERT_TRUE(client.waitFor("sent", 2, kGreetingTimeoutMs));
  ASSERT_TRUE(client.waitFor("copy", client.countOf("copy") + 3, kGreetingTimeoutMs));
  const std::vector<HWND> windows = brindelWindows();
  ASSERT_EQ(windows.size(), 1u);
  EXPECT_EQ(BrindelView(windows.front()).text(ControlId::编辑框_接待内容1),
            gbk(u8"满100%送，有事请留言"));
  EXPECT_THAT(client.typedLines(),
              ElementsAre(gbk(u8"欢迎【孙七】光临本频道"), gbk(u8"满100%送，有事请留言")));
}

TEST_F(RemoteSetupTest, AWrongCommandChangesNothing) {
  HWND window = launchedWindow();
  ASSERT_TRUE(window);
  expectDone({{"set", "room", room_}, "room set to \"" + room_ + "\""});
  expectDone({{"switch", "greeting", "on"}, "greeting switched on"});
  const BrindelView brindel(window);
  const std::vector<std::string> before = brindel.settings();

  const std::vector<std::vector<std::string>> wrongCommands = {
      {"set"},
      {"set", "room"},
      {"set", "room", "1", "2"},
      {"set", "period"},
      {"set", "greeting", "x"},
      {"set", "greeting", "a", "b", "c"},
      {"set", "line"},
      {"set", "line", "1"},
      {"set", "line", "0", "x"},
      {"set", "line", "5", "x"},
      {"set", "line", "x", "y"},
      {"set", "line", "1", "a", "b"},
      {"set", "topmost", "on"},
      {"set", "Room", "1"},
      {"set", utf8(u8"房间号"), "1"},
      {"set", "room", ""},
      {"switch"},
      {"switch", "greeting"},
      {"switch", "greeting", "yes"},
      {"switch", "greeting", "ON"},
      {"switch", "greeting", "off", "now"},
      {"switch", "greeting", ""},
      {"switch", "line", "on"},
      {"switch", "line", "0", "on"},
      {"switch", "line", "5", "on"},
      {"switch", "room", "on"},
      {"switch", "period", "off"},
      {"launch", "a", "b"},
      {"start", "now"},
  };
  for (const std::vector<std::string>& words : wrongCommands) {
    const CommandResult result = remote(words);
    EXPECT_EQ(result.exitCode, 2u) << joined(words) << "\n" << result.output;
    EXPECT_THAT(result.output, HasSubstr("usage: brindel_remote")) << joined(words);
    EXPECT_EQ(brindel.settings(), before) << joined(words);
  }
  // Why an empty room number is refused, where every other box may be emptied.
  const CommandResult emptyRoom = remote({"set", "room", ""});
  EXPECT_THAT(emptyRoom.output, HasSubstr("an empty room number finds no channel"));
  expectDone({{"set", "greeting", "", ""}, "greeting set to \"\" \"\""});
  expectDone({{"set", "period", ""}, "period set to \"\""});
}

// A window captioned as Brindel's that holds none of its controls.
class CaptionOnly {
 public:
  CaptionOnly()
      : window_(CreateWindowExW(0, L"STATIC", utf16(design::kCaption).c_str(), WS_POPUP, 0, 0, 50,
                                50, nullptr, nullptr, nullptr, nullptr)) {}
  ~CaptionOnly() { DestroyWindow(window_); }
  CaptionOnly(const CaptionOnly&) = delete;
  CaptionOnly& operator=(const CaptionOnly&) = delete;
  HWND window() const { return window_; }

 private:
  HWND window_;
};

// A command and how the remote must end it.
struct Outcome {
  std::vector<std::string> words;
  DWORD exitCode;
  const char* says;
};

void expectOutcome(const Outcome& expected) {
  const CommandResult result = remote(expected.words);
  EXPECT_EQ(result.exitCode, expected.exitCode) << joined(expected.words) << "\n" << result.output;
  EXPECT_THAT(result.output, HasSubstr(expected.says)) << joined(expected.words);
}

TEST_F(RemoteSetupTest, TellsWhenNoBrindelRunsOrItsControlIsMissing) {
  for (const Outcome& noBrindel : std::vector<Outcome>{
           {{"set", "room", "1"}, 1, "not running"},
           {{"switch", "topmost", "on"}, 1, "not running"},
           {{"set", "line", "9", "x"}, 2, "usage:"},
       }) {
    expectOutcome(noBrindel);
  }

  const CaptionOnly impostor;
  ASSERT_TRUE(impostor.window());
  for (const Outcome& noControls : std::vector<Outcome>{
           {{"set", "greeting", "a", "b"}, 3, "lacks the box of greeting"},
           {{"switch", "line", "1", "on"}, 3, "lacks the switch of line 1"},
       }) {
    expectOutcome(noControls);
  }
}

}  // namespace
}  // namespace brindel::e2e
