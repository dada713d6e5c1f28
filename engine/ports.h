#pragma once
// The two ports through which the reception cycle sees the world: the main window
// (ReceptionViewPort) and the desktop with the client on it (ClientAutomationPort).

#include <cstdint>
#include <optional>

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
  // The first shown top-level window of that class and exactly that title that belongs to the
  // program of sameProcessAs (another program's menu is not the client's); 0 when none shows.
  virtual WindowHandle findTopWindow(const Text& className, const Text& title,
                                     WindowHandle sameProcessAs) = 0;
  virtual void setTopmost(WindowHandle window, bool topmost = false) = 0;
  virtual WindowBox windowBox(WindowHandle window) = 0;
  virtual bool windowExists(WindowHandle window) = 0;
  virtual void postMouse(WindowHandle target, std::int32_t x, std::int32_t y, MouseButton button,
                         MouseAction action) = 0;
  virtual void postMouseAt(WindowHandle target, std::int32_t x, std::int32_t y) = 0;
  // Brindel's turn at the desk begins, for steps after which the client may come to the front
  // by itself (a click may make it take the front): it waits for a pause in the person's input
  // (within a bound), notes the window they have in front and its focus, and from here until
  // giveFrontBack holds back the keys they press. Nothing is brought forward yet.
  virtual void beginTurn(WindowHandle client) = 0;
  // Synthetic keys reach whichever window is in front. Begins the turn when none has begun, and
  // brings the window forward: true once it is the foreground window (made so within about a
  // second if it was not), false when it could not be or is gone.
  virtual bool bringToFront(WindowHandle window) = 0;
  // Ends the turn, whether or not the window came forward: the window the person had in front
  // is in front again with its focus, unless they went to another window meanwhile or it is
  // gone; the keys they pressed meanwhile then go to the window in front, never to the client.
  // Nothing when no turn began.
  virtual void giveFrontBack() = 0;
  // False when a key of the chord was held back: the window brought to the front was no longer
  // there when it went down.
  virtual bool pressChord(std::int32_t key, std::int32_t modifier1) = 0;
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
  // A copy of the client's that landed after its wait had ended: read as it landed, when the
  // person's clipboard was given back over it. Nothing when none landed since the last call.
  virtual std::optional<Text> takeLateCopy(WindowHandle client) = 0;
  // Copying ends (reception stopped, Brindel closing, the check done): the person's content goes
  // back over the client's copy now, or over a late copy once it lands; a late copy not yet
  // taken is dropped.
  virtual void endCopying() = 0;
  virtual void typeText(WindowHandle window, const Text& text) = 0;
  // False when no key was pressed: the window is gone, or it could not be brought to the front
  // right before the key went down, or another window took the front as it went down.
  virtual bool sendKey(WindowHandle window, std::int32_t key) = 0;
  virtual void pumpWait(std::int32_t milliseconds) = 0;
};

}  // namespace brindel
