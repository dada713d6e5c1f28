#pragma once
// The program's only window: the controls of the control table, the timer that runs the
// reception cycle, the keys and mouse presses it looks at before dispatch, and the label
// triggers another program can send.

#include <windows.h>

#include <functional>
#include <utility>

#include "base/base_window.h"
#include "base/scoped_gdi.h"
#include "contract/control_table.h"
#include "engine/ports.h"
#include "engine/reception_cycle.h"
#include "textwork/notice_names.h"
#include "ui/control_view.h"
#include "ui/reception_switch.h"

namespace brindel {

inline constexpr char kMainWindowClass[] = "BrindelWindow";
inline constexpr char kLabelClass[] = "BrindelLabel";

class MainWindow : public BaseWindow<MainWindow> {
 public:
  explicit MainWindow(ClientAutomationPort& client);
  ~MainWindow();

  // Creates the window hidden at its centred place with all its controls.
  bool create(HINSTANCE instance);
  void show();
  // Runs once the window is destroyed (the program ends its message loop there).
  void setClosedHandler(std::function<void()> handler) { closed_ = std::move(handler); }

  ControlView& view() { return view_; }
  ReceptionSwitch& receptionSwitch() { return switch_; }
  HWND control(ControlId id) const { return view_.handle(id); }

  LRESULT handleMessage(UINT message, WPARAM wParam, LPARAM lParam);
  // The look at each queued message before dispatch; true when the message is done with.
  bool preTranslate(MSG& message);
  // The feedback event reached a label; false when that label handles nothing.
  bool onLabelFeedback(HWND label);

 private:
  bool createControls();
  const ControlSpec* specOfWindow(HWND child) const;
  bool owns(HWND window) const;
  bool trigger(ControlRole role);
  bool handleKey(const MSG& message);
  bool handleButtonDown(const MSG& message);
  void pressDefaultButton();
  void moveFocus(bool backwards);
  LRESULT onCommand(WPARAM wParam, LPARAM lParam);
  void onDestroy();

  ClientAutomationPort& client_;
  ScopedFont buttonFont_;
  ControlView view_;
  ReceptionSwitch switch_;
  NoticeNames names_;
  ReceptionCycle cycle_;
  std::function<void()> closed_;
};

}  // namespace brindel
