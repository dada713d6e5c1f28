#pragma once
// ReceptionViewPort on the main window's controls. Once the window is gone (detach) every
// operation does nothing and reads come back empty, so a cycle resumed after its wait
// never touches a destroyed control.

#include <windows.h>

#include <array>
#include <cstdint>
#include <functional>

#include "engine/controls.h"
#include "engine/ports.h"

namespace brindel {

using ControlHandles = std::array<HWND, kControlCount>;

inline constexpr UINT_PTR kReceptionTimerId = 1;
inline constexpr UINT_PTR kLogRefreshTimerId = 2;
inline constexpr UINT kLogRefreshDelayMs = 100;
inline constexpr ULONGLONG kLogRefreshLongestDelayMs = 1000;

class ControlView : public ReceptionViewPort {
 public:
  explicit ControlView(std::function<bool()> isStopped);

  void attach(HWND window, const ControlHandles& controls);
  void detach();
  bool attached() const;

  HWND window() const { return window_; }
  HWND handle(ControlId control) const;
  std::int32_t timerPeriod() const { return timerPeriod_; }

  void enable(ControlId control, bool enabled);
  // Disables one control and enables another. A disabled control keeps no focus, and a window
  // left without one ignores Enter and Esc: the focus moves on to the control enabled, as a
  // dialog moves it.
  void switchEnabled(ControlId disabled, ControlId enabled);
  void setWindowTopmost(bool topmost);
  // Shows the rows added since the last refresh (the main window's kLogRefreshTimerId).
  void refreshLog();

  bool isStopped() override;
  void setTimerPeriod(std::int32_t milliseconds) override;
  Text readText(ControlId control) override;
  void writeText(ControlId control, const Text& text) override;
  bool isChecked(ControlId checkBox) override;
  std::int32_t appendLogRow() override;
  void setLogCell(std::int32_t row, std::int32_t column, const Text& text) override;

 private:
  void writeHistory(HWND box, const Text& text);
  void deferLogRefresh(HWND list);
  HWND logList() const { return handle(controls::kLogList); }

  std::function<bool()> isStopped_;
  HWND window_ = nullptr;
  ControlHandles controls_{};
  std::int32_t timerPeriod_ = 0;
  bool logRefreshPending_ = false;
  ULONGLONG logFrozenSince_ = 0;
};

}  // namespace brindel
