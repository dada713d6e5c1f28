#pragma once
// The two ports through which the reception cycle sees the world: the main window
// (ReceptionViewPort) and the desktop with the client on it (ClientAutomationPort).

#include <cstdint>

#include "engine/controls.h"
#include "engine/text.h"

namespace brindel {

using WindowHandle = std::uintptr_t;  // a window of any process; 0 means none

struct ClientPoint {
  std::int32_t x = 0;
  std::int32_t y = 0;
};

struct WindowBox {
  std::int32_t left = 0;
  std::int32_t top = 0;
  std::int32_t width = 0;
  std::int32_t height = 0;
};

// Codes of the posted mouse operations; values outside the named ones are meaningful too.
enum class MouseButton : std::int32_t {
  Left = 1,
  Right = 2,
  Middle = 3,
  WheelForward = 4,
  WheelBack = 5
};
enum class MouseAction : std::int32_t {
  Click = 1,
  DoubleClick = 2,
  PressOnly = 3,
  ReleaseOnly = 4
};

class ReceptionViewPort {
 public:
  virtual ~ReceptionViewPort() = default;
  virtual bool isStopped() = 0;
  virtual void setTimerPeriod(std::int32_t milliseconds) = 0;
  virtual Text readText(ControlId control) = 0;
  virtual void writeText(ControlId control, const Text& text) = 0;
  virtual bool isChecked(ControlId checkBox) = 0;
  virtual std::int32_t appendLogRow() = 0;
  virtual void setLogCell(std::int32_t row, std::int32_t column, const Text& text) = 0;
};

class ClientAutomationPort {
 public:
  virtual ~ClientAutomationPort() = default;
  virtual WindowHandle findWindowByTitlePart(const Text& titlePart, const Text& className) = 0;
  // The first shown top-level window of that class and exactly that title; 0 when none shows.
  virtual WindowHandle findTopWindow(const Text& className, const Text& title) = 0;
  virtual void setTopmost(WindowHandle window, bool topmost = false) = 0;
  virtual WindowBox windowBox(WindowHandle window) = 0;
  virtual bool windowExists(WindowHandle window) = 0;
  virtual void postMouse(WindowHandle target, std::int32_t x, std::int32_t y, MouseButton button,
                         MouseAction action) = 0;
  virtual void postMouseAt(WindowHandle target, std::int32_t x, std::int32_t y) = 0;
  // Synthetic keys reach whichever window is in front: true once the window is the foreground
  // window (made so within about a second if it was not), false when it could not be or is gone.
  virtual bool bringToFront(WindowHandle window) = 0;
  virtual void pressChord(std::int32_t key, std::int32_t modifier1) = 0;
  // A number that changes whenever the clipboard's content does.
  virtual std::uint32_t clipboardSequence() = 0;
  virtual Text clipboardText() = 0;
  // True when a window of the given window's process owns the clipboard: that program put the
  // content there.
  virtual bool clipboardOwnedByProcessOf(WindowHandle window) = 0;
  // The person's own clipboard, kept while the client copies through it. keep takes what the
  // person last copied, every format by value, once for each change and never the client's copy;
  // false when it changed and could not be taken (held open elsewhere): a copy now would lose it.
  // giveBack puts it back while the clipboard holds the client's copy, not over a copy that the
  // person made since.
  virtual bool keepPersonsClipboard(WindowHandle client) = 0;
  virtual void givePersonsClipboardBack(WindowHandle client) = 0;
  virtual void typeText(WindowHandle window, const Text& text) = 0;
  // False when no key was pressed: the window is gone, or it could not be brought to the front
  // right before the key went down.
  virtual bool sendKey(WindowHandle window, std::int32_t key) = 0;
  virtual void pumpWait(std::int32_t milliseconds) = 0;
};

}  // namespace brindel
