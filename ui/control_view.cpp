#include "ui/control_view.h"

#include <commctrl.h>

#include <climits>
#include <utility>

#include "base/window_text.h"
#include "contract/control_table.h"
#include "engine/gbk.h"

namespace brindel {
namespace {

// The controls are Unicode windows: their texts cross from GBK here, whatever the system's
// code page.
void setWindowText(HWND control, const Text& text) {
  SetWindowTextW(control, widenGbk(text).c_str());
}

bool extends(const Text& text, const Text& prefix) {
  return text.size() > prefix.size() && text.compare(0, prefix.size(), prefix) == 0;
}

// Appends at the end without re-wrapping what is already there; no undo is kept, which
// would otherwise hold a copy of every name.
void appendInPlace(HWND box, const Text& tail) {
  const std::wstring wideTail = widenGbk(tail);
  SendMessageW(box, EM_SETSEL, INT_MAX, INT_MAX);
  SendMessageW(box, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(wideTail.c_str()));
}

int logColumnCount(HWND list) {
  const auto header = reinterpret_cast<HWND>(SendMessageW(list, LVM_GETHEADER, 0, 0));
  return header ? static_cast<int>(SendMessageW(header, HDM_GETITEMCOUNT, 0, 0)) : 0;
}

int logRowCount(HWND list) {
  return static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
}

void setRowState(HWND list, int row, UINT state, UINT mask) {
  LVITEMW item{};
  item.stateMask = mask;
  item.state = state;
  SendMessageW(list, LVM_SETITEMSTATE, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
}

}  // namespace

ControlView::ControlView(std::function<bool()> isStopped) : isStopped_(std::move(isStopped)) {}

void ControlView::attach(HWND window, const ControlHandles& controls) {
  window_ = window;
  controls_ = controls;
}

void ControlView::detach() {
  window_ = nullptr;
  controls_.fill(nullptr);
}

bool ControlView::attached() const {
  return window_ != nullptr && IsWindow(window_);
}

HWND ControlView::handle(ControlId control) const {
  return attached() ? controls_[indexOf(control)] : nullptr;
}

void ControlView::enable(ControlId control, bool enabled) {
  if (HWND target = handle(control)) EnableWindow(target, enabled ? TRUE : FALSE);
}

void ControlView::switchEnabled(ControlId disabled, ControlId enabled) {
  const HWND losing = handle(disabled);
  const bool focused = losing != nullptr && GetFocus() == losing;
  enable(disabled, false);
  enable(enabled, true);
  if (HWND gaining = handle(enabled); focused && gaining != nullptr) SetFocus(gaining);
}

void ControlView::setWindowTopmost(bool topmost) {
  if (!attached()) return;
  SetWindowPos(window_, topmost ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
               SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

bool ControlView::isStopped() {
  return isStopped_ && isStopped_();
}

void ControlView::setTimerPeriod(std::int32_t milliseconds) {
  const std::int32_t period = milliseconds < 0 ? 0 : milliseconds;
  if (period == timerPeriod_ || !attached()) return;
  if (timerPeriod_ > 0) KillTimer(window_, kReceptionTimerId);
  timerPeriod_ = period;
  if (period > 0) SetTimer(window_, kReceptionTimerId, static_cast<UINT>(period), nullptr);
}

Text ControlView::readText(ControlId control) {
  HWND target = handle(control);
  return target ? windowText(target) : Text();
}

void ControlView::writeText(ControlId control, const Text& text) {
  HWND target = handle(control);
  if (target == nullptr) return;
  if (specOf(control).kind == ControlKind::HistoryBox) return writeHistory(target, text);
  setWindowText(target, text);
}

// The history only grows between stops; writing it whole each time re-wraps all of it, so
// a write that extends the current text appends just the new part.
void ControlView::writeHistory(HWND box, const Text& text) {
  const Text current = windowText(box);
  if (text == current) return;
  if (extends(text, current)) return appendInPlace(box, text.substr(current.size()));
  setWindowText(box, text);
}

bool ControlView::isChecked(ControlId checkBox) {
  HWND target = handle(checkBox);
  return target && SendMessageW(target, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

std::int32_t ControlView::appendLogRow() {
  HWND list = logList();
  if (list == nullptr) return 0;
  LVITEMW item{};
  item.mask = LVIF_TEXT;
  item.iItem = logRowCount(list);
  item.pszText = const_cast<wchar_t*>(L"");
  deferLogRefresh(list);
  const int row =
      static_cast<int>(SendMessageW(list, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item)));
  if (row < 0) return item.iItem;
  // The list is single-selection: selecting the new row takes the selection from the one
  // before. The focus follows with the refresh (moving it on a frozen list costs milliseconds
  // a row on a virtual display).
  setRowState(list, row, LVIS_SELECTED, LVIS_SELECTED);
  return row;
}

// Every row added to a shown list redraws its scroll bar at once, and every change of a long
// list is slow on a virtual display: tens of milliseconds a row, minutes for a busy channel's
// first cycle. So the list is frozen while rows come in and shown, scrolled to the newest
// row and with the focus on it, a moment after the last one; rows that keep coming are shown
// at least once a second.
void ControlView::deferLogRefresh(HWND list) {
  const ULONGLONG now = GetTickCount64();
  if (!logRefreshPending_) {
    SendMessageW(list, WM_SETREDRAW, FALSE, 0);
    logFrozenSince_ = now;
    logRefreshPending_ = true;
  }
  if (now - logFrozenSince_ < kLogRefreshLongestDelayMs) {
    SetTimer(window_, kLogRefreshTimerId, kLogRefreshDelayMs, nullptr);
  }
}

void ControlView::refreshLog() {
  if (!logRefreshPending_) return;
  logRefreshPending_ = false;
  if (!attached()) return;
  KillTimer(window_, kLogRefreshTimerId);
  HWND list = logList();
  SendMessageW(list, WM_SETREDRAW, TRUE, 0);
  const int last = logRowCount(list) - 1;
  if (last >= 0) {
    setRowState(list, last, LVIS_FOCUSED, LVIS_FOCUSED);
    SendMessageW(list, LVM_ENSUREVISIBLE, static_cast<WPARAM>(last), FALSE);
  }
  InvalidateRect(list, nullptr, TRUE);
}

void ControlView::setLogCell(std::int32_t row, std::int32_t column, const Text& text) {
  HWND list = logList();
  if (list == nullptr || row < 0 || column < 0) return;
  if (row >= logRowCount(list) || column >= logColumnCount(list)) return;
  const std::wstring wideText = widenGbk(text);
  LVITEMW item{};
  item.iSubItem = column;
  item.pszText = const_cast<wchar_t*>(wideText.c_str());
  SendMessageW(list, LVM_SETITEMTEXTW, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
}

}  // namespace brindel
