// brindel.exe as another program sees it: started as a process, its notice box answered as
// a user would, its window read and driven from outside, closed with Esc.

#include <windows.h>

#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "engine/gbk.h"
#include "support/window_fixture.h"
#include "tests/support/child_process.h"

namespace brindel::ui_tests {
namespace {

using test_support::waitUntil;

constexpr DWORD kStartTimeoutMs = 60000;  // a fresh Wine prefix is slow to start
constexpr DWORD kStepTimeoutMs = 10000;

// Through the Unicode call: the texts must read right whatever the system's code page.
Text textOf(HWND window) {
  wchar_t text[256] = {};
  DWORD_PTR length = 0;
  SendMessageTimeoutW(window, WM_GETTEXT, std::size(text), reinterpret_cast<LPARAM>(text),
                      SMTO_ABORTIFHUNG, kStepTimeoutMs, &length);
  return narrowGbk(text, static_cast<int>(length));
}

std::vector<HWND> childrenOf(HWND parent) {
  std::vector<HWND> children;
  for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    children.push_back(child);
  }
  return children;
}

HWND childByText(HWND parent, const char* className, const Text& text) {
  for (HWND child : childrenOf(parent)) {
    if (classOf(child) == className && textOf(child) == text) return child;
  }
  return nullptr;
}

POINT placeInClient(HWND child) {
  RECT box;
  GetWindowRect(child, &box);
  POINT corner{box.left, box.top};
  ScreenToClient(GetParent(child), &corner);
  return corner;
}

struct ProcessWindows {
  DWORD processId;
  std::vector<HWND> visible;
};

BOOL CALLBACK collectVisibleWindow(HWND window, LPARAM context) {
  auto* windows = reinterpret_cast<ProcessWindows*>(context);
  DWORD owner = 0;
  GetWindowThreadProcessId(window, &owner);
  if (owner == windows->processId && IsWindowVisible(window)) {
    windows->visible.push_back(window);
  }
  return TRUE;
}

std::vector<HWND> visibleWindowsOf(DWORD processId) {
  ProcessWindows found{processId, {}};
  EnumWindows(collectVisibleWindow, reinterpret_cast<LPARAM>(&found));
  return found.visible;
}

// The program under test, ended by its handle whatever the test did.
HWND findNoticeBox(DWORD processId) {
  HWND box = FindWindowW(L"#32770", utf16(u8"信息：").c_str());
  DWORD owner = 0;
  if (box) GetWindowThreadProcessId(box, &owner);
  return owner == processId ? box : nullptr;
}

HWND visibleButtonOf(HWND box) {
  HWND button = nullptr;
  int count = 0;
  for (HWND child : childrenOf(box)) {
    if (classOf(child) == "Button" && IsWindowVisible(child)) {
      button = child;
      ++count;
    }
  }
  return count == 1 ? button : nullptr;
}

TEST(Program, NoticeFirstThenTheWindowDrivenFromOutsideThenExitCodeZero) {
  test_support::ChildProcess program(
      test_support::commandLine(test_support::windowsPath(BRINDEL_EXE), {}));
  ASSERT_TRUE(program.valid());

  HWND box = nullptr;
  ASSERT_TRUE(
      waitUntil([&] { return (box = findNoticeBox(program.id())) != nullptr; }, kStartTimeoutMs));
  ASSERT_TRUE(waitUntil([&] { return IsWindowVisible(box) != FALSE; }, kStepTimeoutMs));
  EXPECT_EQ(GetWindow(box, GW_OWNER), nullptr);
  EXPECT_NE(childByText(box, "Static", gbk(u8"低价优惠，各种业务点击确定进入")), nullptr);
  const std::vector<HWND> beforeOk = visibleWindowsOf(program.id());
  EXPECT_EQ(beforeOk, std::vector<HWND>{box}) << "nothing but the notice box may show";
  HWND main = FindWindowW(L"BrindelWindow", L"Brindel ");
  ASSERT_NE(main, nullptr) << "the window exists, hidden, while the notice shows";
  EXPECT_FALSE(IsWindowVisible(main));

  HWND ok = visibleButtonOf(box);
  ASSERT_NE(ok, nullptr) << "the notice has exactly one button";
  PostMessageA(ok, BM_CLICK, 0, 0);
  ASSERT_TRUE(waitUntil([&] { return IsWindowVisible(main) != FALSE; }, kStepTimeoutMs));

  EXPECT_EQ(textOf(main), "Brindel ");
  RECT frame;
  GetWindowRect(main, &frame);
  EXPECT_EQ(frame.right - frame.left, 655);
  EXPECT_EQ(frame.bottom - frame.top, 485);
  EXPECT_EQ(frame.left, (GetSystemMetrics(SM_CXSCREEN) - 655) / 2);
  EXPECT_EQ(frame.top, (GetSystemMetrics(SM_CYSCREEN) - 485) / 2);
  EXPECT_EQ(childrenOf(main).size(), 27u);

  HWND startButton = childByText(main, "Button", gbk(u8"开始接待"));
  HWND stopButton = childByText(main, "Button", gbk(u8"停止接待"));
  HWND stopLabel = childByText(main, "BrindelLabel", gbk(u8"接待语："));
  HWND room = nullptr;
  HWND startLabel = nullptr;
  for (HWND child : childrenOf(main)) {
    const POINT place = placeInClient(child);
    if (classOf(child) == "BrindelLabel" && place.x == -168) startLabel = child;
    if (classOf(child) == "Edit" && place.x == 64 && place.y == 305) room = child;
  }
  ASSERT_TRUE(startButton && stopButton && stopLabel && startLabel && room);
  EXPECT_EQ(textOf(startLabel), gbk(u8"标签"));
  EXPECT_TRUE(IsWindowEnabled(startButton));
  EXPECT_FALSE(IsWindowEnabled(stopButton));
  EXPECT_EQ(textOf(room).size(), 8u);

  DWORD_PTR result = 1;
  ASSERT_TRUE(
      SendMessageTimeoutA(startLabel, 0x8075, 3, 4, SMTO_ABORTIFHUNG, kStepTimeoutMs, &result));
  EXPECT_EQ(result, 0u);
  EXPECT_TRUE(
      waitUntil([&] { return IsWindowEnabled(stopButton) && !IsWindowEnabled(startButton); },
                kStepTimeoutMs));
  PostMessageA(stopLabel, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(4, 4));
  EXPECT_TRUE(
      waitUntil([&] { return IsWindowEnabled(startButton) && !IsWindowEnabled(stopButton); },
                kStepTimeoutMs));

  PostMessageA(room, WM_KEYDOWN, VK_ESCAPE, 1);
  ASSERT_TRUE(program.waitForExit(kStepTimeoutMs));
  EXPECT_EQ(program.exitCode(), 0u);
}

// The window class takes the icon named BRINDEL from the program's own resources.
TEST(Program, CarriesItsOwnIcon) {
  HMODULE program = LoadLibraryExA(test_support::windowsPath(BRINDEL_EXE).c_str(), nullptr,
                                   LOAD_LIBRARY_AS_DATAFILE);
  ASSERT_NE(program, nullptr);
  for (int size : {16, 32, 48}) {
    HANDLE icon = LoadImageA(program, "BRINDEL", IMAGE_ICON, size, size, 0);
    EXPECT_NE(icon, nullptr) << size;
    if (icon) DestroyIcon(static_cast<HICON>(icon));
  }
  FreeLibrary(program);
}

}  // namespace
}  // namespace brindel::ui_tests
