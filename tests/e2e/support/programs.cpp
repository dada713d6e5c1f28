#include "support/programs.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <utility>

#include "driver/brindel_driver.h"
#include "engine/client_contract.h"
#include "engine/gbk.h"
#include "tests/support/window_design.h"
#include "tools/sim_client/hex_bytes.h"
#include "tools/sim_client/sim_control.h"

namespace brindel::e2e {
namespace {

constexpr DWORD kSendTimeoutMs = 5000;
constexpr DWORD kStartupTimeoutMs = 30000;

std::string transcriptPathForTest(const std::string& tag) {
  const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = test ? std::string(test->test_suite_name()) + "." + test->name() : "run";
  for (char& c : name) {
    if (c == '/') c = '_';
  }
  return windowsPath(std::string(E2E_WORK_DIR) + "/" + name + tag + ".transcript.txt");
}

HWND findTopWindow(DWORD processId, const char* className, const Text& title) {
  for (HWND window : topWindowsOf(processId, className)) {
    if (windowText(window) == title) return window;
  }
  return nullptr;
}

HWND waitForTopWindow(DWORD processId, const char* className, const Text& title) {
  HWND found = nullptr;
  waitUntil([&] { return (found = findTopWindow(processId, className, title)) != nullptr; },
            kStartupTimeoutMs);
  return found;
}

}  // namespace

HWND controlAtDesignPlace(HWND mainWindow, ControlId id) {
  const design::Control& row = design::control(id);
  for (HWND child = GetWindow(mainWindow, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    RECT box{};
    GetWindowRect(child, &box);
    MapWindowPoints(HWND_DESKTOP, mainWindow, reinterpret_cast<POINT*>(&box), 2);
    if (box.left == row.x && box.top == row.y && box.right - box.left == row.width &&
        box.bottom - box.top == row.height) {
      return child;
    }
  }
  return nullptr;
}

std::string utf8(std::u8string_view text) {
  return std::string(reinterpret_cast<const char*>(text.data()), text.size());
}

SimClientProgram::SimClientProgram(const std::string& room, const std::vector<std::string>& options,
                                   const std::string& tag)
    : transcriptPath_(transcriptPathForTest(tag)) {
  DeleteFileA(transcriptPath_.c_str());
  std::vector<std::string> arguments{"--room", room, "--transcript", transcriptPath_};
  arguments.insert(arguments.end(), options.begin(), options.end());
  process_ = ChildProcess(commandLine(windowsPath(SIM_CLIENT_EXE), arguments));
}

HWND SimClientProgram::waitForWindow(DWORD timeoutMs) {
  HWND found = nullptr;
  waitUntil(
      [&] {
        const auto windows = topWindowsOf(process_.id(), client::kChannelWindowClass);
        found = windows.empty() || !IsWindowVisible(windows.front()) ? nullptr : windows.front();
        return found != nullptr;
      },
      timeoutMs);
  return found;
}

std::vector<TranscriptEntry> SimClientProgram::transcript() const {
  std::vector<TranscriptEntry> entries;
  std::ifstream file(transcriptPath_, std::ios::binary);
  std::string line;
  while (std::getline(file, line)) {
    std::istringstream fields(line);
    TranscriptEntry entry;
    std::string ms, wallTime;
    if (!std::getline(fields, ms, '\t') || !std::getline(fields, wallTime, '\t') ||
        !std::getline(fields, entry.event, '\t')) {
      continue;  // a line still being written
    }
    std::getline(fields, entry.text);
    entry.ms = std::stoll(ms);
    entries.push_back(entry);
  }
  return entries;
}

std::vector<std::string> SimClientProgram::textsOf(const std::string& event) const {
  std::vector<std::string> texts;
  for (const TranscriptEntry& entry : transcript()) {
    if (entry.event == event) texts.push_back(entry.text);
  }
  return texts;
}

bool SimClientProgram::waitFor(const std::string& event, std::size_t count, DWORD timeoutMs) const {
  return waitUntil([&] { return countOf(event) >= count; }, timeoutMs, 100);
}

std::vector<Text> SimClientProgram::typedLines() const {
  std::vector<Text> lines;
  Text typed;
  for (const TranscriptEntry& entry : transcript()) {
    if (entry.event == "char") typed += sim::bytesOfHex(entry.text).value_or("?");
    if (entry.event == "key" && entry.text == "enter") lines.push_back(std::exchange(typed, {}));
  }
  return lines;
}

void SimClientProgram::cue() const {
  sendControl(sim::kShowCuedLineMessage);
}

void SimClientProgram::setMenuMode(sim::MenuMode mode) const {
  sendControl(sim::kSetMenuModeMessage, static_cast<WPARAM>(mode));
}

void SimClientProgram::setCopyMode(sim::CopyMode mode) const {
  sendControl(sim::kSetCopyModeMessage, static_cast<WPARAM>(mode));
}

void SimClientProgram::sendControl(UINT message, WPARAM wParam) const {
  const auto windows = topWindowsOf(process_.id(), client::kChannelWindowClass);
  ASSERT_FALSE(windows.empty()) << "the simulated client has no channel window";
  DWORD_PTR result = 0;
  ASSERT_TRUE(SendMessageTimeoutA(windows.front(), message, wParam, 0, SMTO_NORMAL, kSendTimeoutMs,
                                  &result))
      << "the simulated client did not answer";
}

std::vector<std::string> ansiClient(std::vector<std::string> options) {
  options.insert(options.begin(), {"--windows", "ansi"});
  return options;
}

BrindelProgram::BrindelProgram(const std::string& program)
    : process_(commandLine(windowsPath(program), {})) {
  if (!process_.valid()) return;
  HWND notice = nullptr;
  if (!waitUntil([&] { return (notice = driver::findNoticeBox(process_.id())) != nullptr; },
                 kStartupTimeoutMs)) {
    return;
  }
  driver::dismissNotice(notice, kSendTimeoutMs);
  window_ = waitForTopWindow(process_.id(), nullptr, gbk(u8"Brindel "));
  if (window_) waitUntil([&] { return IsWindowVisible(window_) != FALSE; }, kStartupTimeoutMs);
}

HWND BrindelProgram::control(ControlId control) const {
  return controlAtDesignPlace(window_, control);
}

void BrindelProgram::setText(ControlId id, const Text& text) const {
  driver::setControlText(control(id), text, kSendTimeoutMs);
}

Text BrindelProgram::text(ControlId id) const {
  return driver::controlText(control(id), kSendTimeoutMs).value_or("");
}

void BrindelProgram::click(ControlId id) const {
  driver::click(control(id), kSendTimeoutMs);
}

void BrindelProgram::postFeedback(ControlId label) const {
  driver::postFeedback(control(label));
}

bool BrindelProgram::showsRunning() const {
  return !IsWindowEnabled(control(ControlId::按钮1)) && IsWindowEnabled(control(ControlId::按钮2));
}

void BrindelProgram::startReception(const std::string& room) const {
  setText(ControlId::编辑框_频道, room);
  click(ControlId::选择框_接待语);
  click(ControlId::按钮1);
}

int BrindelProgram::logRowCount() const {
  return driver::logRowCount(control(ControlId::超级列表框1), kSendTimeoutMs).value_or(0);
}

Text BrindelProgram::logCell(int row, int column) const {
  return driver::logCell(control(ControlId::超级列表框1), row, column, kSendTimeoutMs).value_or("");
}

bool BrindelProgram::answers(DWORD timeoutMs) const {
  DWORD_PTR result = 0;
  return SendMessageTimeoutA(window_, WM_NULL, 0, 0, SMTO_NORMAL, timeoutMs, &result) != 0;
}

std::string freshRoomNumber() {
  static int issued = 0;
  const unsigned seed = GetCurrentProcessId() * 7919u + GetTickCount() + ++issued * 104729u;
  return std::to_string(70000000 + seed % 10000000);
}

std::string greetingFor(std::u8string_view name) {
  return utf8(u8"欢迎【") + utf8(name) + utf8(u8"】用户光临本频道");
}

Text gbkGreetingFor(const Text& name) {
  return gbk(u8"欢迎【") + name + gbk(u8"】用户光临本频道");
}

}  // namespace brindel::e2e
