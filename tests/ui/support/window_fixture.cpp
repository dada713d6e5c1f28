#include "support/window_fixture.h"

#include <commctrl.h>

#include <iterator>

#include "automation/message_pump.h"
#include "engine/gbk.h"

namespace brindel::ui_tests {

void pumpFor(int milliseconds) {
  brindel::pumpWait(milliseconds);
}

bool pumpUntil(const std::function<bool()>& condition, int timeoutMilliseconds) {
  const ULONGLONG deadline = GetTickCount64() + static_cast<ULONGLONG>(timeoutMilliseconds);
  while (!condition()) {
    if (GetTickCount64() >= deadline) return false;
    brindel::pumpWait(10);
  }
  return true;
}

void setWindowText(HWND window, const Text& text) {
  SetWindowTextW(window, widenGbk(text).c_str());
}

std::string classOf(HWND window) {
  char name[64] = {};
  GetClassNameA(window, name, sizeof name);
  return name;
}

DWORD styleOf(HWND window) {
  return static_cast<DWORD>(GetWindowLongPtrA(window, GWL_STYLE));
}

RECT placeInParent(HWND control) {
  RECT box;
  GetWindowRect(control, &box);
  MapWindowPoints(nullptr, GetParent(control), reinterpret_cast<POINT*>(&box), 2);
  return box;
}

std::optional<ListColumn> listColumn(HWND list, int index) {
  wchar_t title[32] = {};
  LVCOLUMNW column{};
  column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT;
  column.pszText = title;
  column.cchTextMax = static_cast<int>(std::size(title));
  if (!SendMessageW(list, LVM_GETCOLUMNW, index, reinterpret_cast<LPARAM>(&column))) {
    return std::nullopt;
  }
  return ListColumn{narrowGbk(title), column.cx, column.fmt};
}

void MainWindowTest::SetUp() {
  log.clock = [] { return GetTickCount64(); };
  client.channelTitle.reset();
  client.whileWaiting = [this](std::int32_t milliseconds) {
    if (beforeEachWait) beforeEachWait();
    brindel::pumpWait(milliseconds);
  };
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_LISTVIEW_CLASSES | ICC_STANDARD_CLASSES};
  InitCommonControlsEx(&controls);
  ASSERT_TRUE(window.create(GetModuleHandleA(nullptr)));
  window.show();
  pumpFor(20);
}

void MainWindowTest::TearDown() {
  if (window.handle()) DestroyWindow(window.handle());
  pumpFor(10);
}

void MainWindowTest::clientRuns() {
  client.channelTitle = "channel " + windowText(control(controls::kRoomBox));
  client.clipboard = "a chat without entry notices\r\n";
}

void MainWindowTest::postKey(ControlId target, WPARAM key) {
  PostMessageA(control(target), WM_KEYDOWN, key, 1);
  PostMessageA(control(target), WM_KEYUP, key, 0xC0000001);
}

}  // namespace brindel::ui_tests
