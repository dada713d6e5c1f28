// ReceptionViewPort on the real controls: the timer's period rules, the log rows and
// cells, and what happens to a cycle when the window goes in the middle of one of its waits.

#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "engine/gbk.h"
#include "support/window_fixture.h"

namespace brindel::ui_tests {
namespace {

using ViewPortTimer = MainWindowTest;
using ViewPortLog = MainWindowTest;
using WindowClosedDuringCycle = MainWindowTest;

// The period is the behaviour here, so the bounds are about time, kept generous.
TEST_F(ViewPortTimer, SettingTheSamePeriodAgainDoesNotRestartTheCountdown) {
  const ULONGLONG armed = GetTickCount64();
  window.view().setTimerPeriod(1000);
  pumpFor(500);
  window.view().setTimerPeriod(1000);
  ASSERT_TRUE(pumpUntil([&] { return !lookupTimes().empty(); }, 3000));
  const ULONGLONG waited = lookupTimes().front() - armed;
  EXPECT_GE(waited, 900u);
  EXPECT_LT(waited, 1400u) << "a restarted countdown would tick after about 1500 ms";
}

TEST_F(ViewPortTimer, NegativePeriodStopsTheTimer) {
  window.view().setTimerPeriod(300);
  window.view().setTimerPeriod(-5);
  EXPECT_EQ(window.view().timerPeriod(), 0);
  pumpFor(700);
  EXPECT_TRUE(lookupTimes().empty());
}

TEST_F(ViewPortTimer, NewPeriodReplacesTheOldOne) {
  window.view().setTimerPeriod(5000);
  const ULONGLONG armed = GetTickCount64();
  window.view().setTimerPeriod(200);
  ASSERT_TRUE(pumpUntil([&] { return !lookupTimes().empty(); }, 3000));
  EXPECT_LT(lookupTimes().front() - armed, 2000u);
}

int selectedCount(HWND list) {
  return int(SendMessageA(list, LVM_GETSELECTEDCOUNT, 0, 0));
}

int nextRow(HWND list, int flags) {
  return int(SendMessageA(list, LVM_GETNEXTITEM, WPARAM(-1), MAKELPARAM(flags, 0)));
}

Text cell(HWND list, int row, int column) {
  wchar_t text[256] = {};
  LVITEMW item{};
  item.iSubItem = column;
  item.pszText = text;
  item.cchTextMax = static_cast<int>(std::size(text));
  SendMessageW(list, LVM_GETITEMTEXTW, row, reinterpret_cast<LPARAM>(&item));
  return narrowGbk(text);
}

TEST_F(ViewPortLog, AppendedRowIsTheOnlySelectedAndFocusedOne) {
  HWND list = control(ControlId::超级列表框1);
  for (int row = 0; row < 3; ++row) EXPECT_EQ(window.view().appendLogRow(), row);
  LVITEMA first{};
  first.stateMask = LVIS_SELECTED;
  first.state = LVIS_SELECTED;
  SendMessageA(list, LVM_SETITEMSTATE, 0, reinterpret_cast<LPARAM>(&first));

  EXPECT_EQ(window.view().appendLogRow(), 3);
  EXPECT_EQ(SendMessageA(list, LVM_GETITEMCOUNT, 0, 0), 4);
  EXPECT_EQ(selectedCount(list), 1);
  EXPECT_EQ(nextRow(list, LVNI_SELECTED), 3);
  // The focus follows once the rows have come in.
  EXPECT_TRUE(pumpUntil([&] { return nextRow(list, LVNI_FOCUSED) == 3; }, 2000));
  for (int column = 0; column < 5; ++column) EXPECT_EQ(cell(list, 3, column), "");
}

TEST_F(ViewPortLog, ListScrollsUntilTheNewRowIsVisible) {
  HWND list = control(ControlId::超级列表框1);
  int last = 0;
  for (int row = 0; row < 60; ++row) last = window.view().appendLogRow();
  // The list shows a burst of rows once it has come in.
  const auto newestShown = [&] {
    const int top = int(SendMessageA(list, LVM_GETTOPINDEX, 0, 0));
    const int perPage = int(SendMessageA(list, LVM_GETCOUNTPERPAGE, 0, 0));
    return top > 0 && last < top + perPage;
  };
  EXPECT_TRUE(pumpUntil(newestShown, 2000));
}

// The row as the person sees it: all of it inside the list's client area, below the header.
bool isWhollyShown(HWND list, int row) {
  RECT item{};
  item.left = LVIR_BOUNDS;
  if (!SendMessageW(list, LVM_GETITEMRECT, row, reinterpret_cast<LPARAM>(&item))) return false;
  RECT area{};
  GetClientRect(list, &area);
  RECT header{};
  GetWindowRect(reinterpret_cast<HWND>(SendMessageW(list, LVM_GETHEADER, 0, 0)), &header);
  MapWindowPoints(nullptr, list, reinterpret_cast<POINT*>(&header), 2);
  return item.top >= header.bottom && item.bottom <= area.bottom;
}

// Greetings come one at a time, each shown before the next comes: the newest row must be seen
// whole every time, past the rows the list has room for and for seconds after the first came
// (a burst of rows is shown at once; rows that keep coming at least once a second).
TEST_F(ViewPortLog, EachNewRowIsShownWholeAsTheyComeOneByOne) {
  HWND list = control(ControlId::超级列表框1);
  for (int row = 0; row < 24; ++row) {
    SCOPED_TRACE(row);
    ASSERT_EQ(window.view().appendLogRow(), row);
    window.view().setLogCell(row, 2, gbk(u8"欢迎【张三】用户光临本频道"));
    // Shown with the list's refresh, which also gives the row the focus.
    const auto shown = [&] {
      return nextRow(list, LVNI_FOCUSED) == row && isWhollyShown(list, row);
    };
    ASSERT_TRUE(pumpUntil(shown, 2000));
  }
}

TEST_F(ViewPortLog, CellsOutsideTheListAreIgnored) {
  HWND list = control(ControlId::超级列表框1);
  window.view().appendLogRow();
  window.view().setLogCell(0, 2, gbk(u8"欢迎【张三】用户光临本频道"));
  window.view().setLogCell(0, 5, "x");
  window.view().setLogCell(0, -1, "x");
  window.view().setLogCell(1, 1, "x");
  window.view().setLogCell(-1, 1, "x");
  EXPECT_EQ(SendMessageA(list, LVM_GETITEMCOUNT, 0, 0), 1);
  EXPECT_EQ(cell(list, 0, 2), gbk(u8"欢迎【张三】用户光临本频道"));
  for (int column : {0, 1, 3, 4}) EXPECT_EQ(cell(list, 0, column), "") << column;
}

// Esc during a greeting's wait destroys the window inside the wait. The cycle must stop
// there: no port call afterwards, and the program's quit waits for the tick to return.
TEST_F(WindowClosedDuringCycle, CycleStopsAndQuitStaysQueued) {
  clientRuns();
  client.clipboard = gbk(u8"通知： [张三] 进入 [1] 通知： [李四] 进入 [1]");
  SendMessageA(control(ControlId::选择框_接待语), BM_SETCHECK, BST_CHECKED, 0);
  std::size_t callsAtClose = 0;
  bool closed = false;
  window.setClosedHandler([&] {
    closed = true;
    callsAtClose = log.all().size();
    PostQuitMessage(0);
  });
  beforeEachWait = [&] {
    if (!closed) postKey(ControlId::编辑框_频道, VK_ESCAPE);
  };
  window.receptionSwitch().startReception();

  ASSERT_TRUE(pumpUntil([&] { return closed; }, 5000));
  EXPECT_EQ(window.handle(), nullptr);
  // The window went inside the greeting's wait, and the person's clipboard was settled on its
  // way out. Afterwards the client port hears only the end of the turn at the desk that the
  // wait was part of: the person gets their front and keys back.
  ASSERT_GE(callsAtClose, 2u);
  EXPECT_EQ(log.all()[callsAtClose - 2].rfind("pumpWait(", 0), 0u)
      << "the window went inside the greeting's wait";
  EXPECT_EQ(log.all()[callsAtClose - 1], "endCopying()");
  const std::vector<std::string> afterClose(log.all().begin() + callsAtClose, log.all().end());
  EXPECT_EQ(afterClose, std::vector<std::string>{"giveFrontBack()"})
      << "a port call after the window was gone";
  EXPECT_EQ(log.count("typeText"), 0u);
  MSG quit;
  EXPECT_TRUE(PeekMessageA(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
  EXPECT_EQ(window.view().readText(ControlId::超级编辑框1), "");
  window.view().writeText(ControlId::超级编辑框1, "x");
  EXPECT_EQ(window.view().appendLogRow(), 0);
}

}  // namespace
}  // namespace brindel::ui_tests
