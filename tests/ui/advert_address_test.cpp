// The address that start-up opens through the shell, as the browser receives it: a stand-in
// browser is registered for https addresses (in the test's Wine prefix, only while the test
// runs) and records what it is asked to open. The program itself runs unchanged.

#include <windows.h>

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/gbk.h"
#include "tests/support/child_process.h"

namespace brindel::ui_tests {
namespace {

using test_support::waitUntil;

constexpr DWORD kStartTimeoutMs = 60000;
constexpr DWORD kStepTimeoutMs = 10000;
// The program's own advertising address (the choice of its value is the program's).
constexpr char kAdvertAddress[] = "https://example.com/brindel";
// The machine's handler: Wine 8 does not merge the current user's classes into the ones the
// shell reads, so a per-user handler would not be asked.
constexpr char kHandlerKey[] = "Software\\Classes\\https\\shell\\open\\command";

std::vector<std::string> linesOf(const std::string& path) {
  std::vector<std::string> lines;
  std::ifstream file(path);
  for (std::string line; std::getline(file, line);) lines.push_back(line);
  return lines;
}

// The https handler pointed at the stand-in for the test's length, and back at the one the
// prefix had afterwards.
class StandInBrowser {
 public:
  StandInBrowser() {
    DeleteFileA(output().c_str());
    char previous[1024] = {};
    DWORD size = sizeof previous;
    if (RegGetValueA(HKEY_LOCAL_MACHINE, kHandlerKey, nullptr, RRF_RT_REG_SZ, nullptr, previous,
                     &size) == ERROR_SUCCESS) {
      previous_ = previous;
    }
    const std::string command =
        test_support::commandLine(test_support::windowsPath(STAND_IN_BROWSER), {output(), "%1"});
    registered_ = setHandler(command);
  }
  ~StandInBrowser() {
    if (previous_.empty()) {
      RegDeleteKeyValueA(HKEY_LOCAL_MACHINE, kHandlerKey, nullptr);
    } else {
      setHandler(previous_);
    }
    DeleteFileA(output().c_str());
  }
  bool registered() const { return registered_; }
  static std::string output() { return test_support::windowsPath(STAND_IN_OUTPUT); }
  std::vector<std::string> opened() const { return linesOf(output()); }

 private:
  static bool setHandler(const std::string& command) {
    HKEY key = nullptr;
    if (RegCreateKeyExA(HKEY_LOCAL_MACHINE, kHandlerKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr,
                        &key, nullptr) != ERROR_SUCCESS) {
      return false;
    }
    const bool set =
        RegSetValueExA(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(command.c_str()),
                       static_cast<DWORD>(command.size() + 1)) == ERROR_SUCCESS;
    RegCloseKey(key);
    return set;
  }

  std::string previous_;
  bool registered_ = false;
};

HWND noticeBoxOf(DWORD processId) {
  HWND box = FindWindowA("#32770", gbk(u8"信息：").c_str());
  DWORD owner = 0;
  if (box) GetWindowThreadProcessId(box, &owner);
  return owner == processId ? box : nullptr;
}

TEST(AdvertAddress, OpensOnceInTheBrowserAfterTheNoticeAndBeforeTheWindowShows) {
  StandInBrowser browser;
  ASSERT_TRUE(browser.registered());
  test_support::ChildProcess program(
      test_support::commandLine(test_support::windowsPath(BRINDEL_EXE), {}));
  ASSERT_TRUE(program.valid());

  HWND box = nullptr;
  ASSERT_TRUE(
      waitUntil([&] { return (box = noticeBoxOf(program.id())) != nullptr; }, kStartTimeoutMs));
  ASSERT_TRUE(waitUntil([&] { return IsWindowVisible(box) != FALSE; }, kStepTimeoutMs));
  Sleep(300);
  EXPECT_TRUE(browser.opened().empty()) << "the address opened before the notice was closed";

  PostMessageA(box, WM_COMMAND, IDOK, 0);
  EXPECT_TRUE(waitUntil([&] { return !browser.opened().empty(); }, kStepTimeoutMs));
  HWND main = FindWindowA(nullptr, "Brindel ");
  ASSERT_NE(main, nullptr);
  ASSERT_TRUE(waitUntil([&] { return IsWindowVisible(main) != FALSE; }, kStepTimeoutMs));
  Sleep(300);
  EXPECT_EQ(browser.opened(), std::vector<std::string>{kAdvertAddress});
  PostMessageA(main, WM_CLOSE, 0, 0);
}

}  // namespace
}  // namespace brindel::ui_tests
