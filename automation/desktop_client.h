#pragma once
// The real ClientAutomationPort: other programs' windows driven through Win32. Made on the thread
// that runs the cycle, which owns the person's clipboard while it is given back. The person at
// the desk comes first: the client gets the front only in a pause of their input, and only
// for its keys.

#include "automation/clipboard_keeper.h"
#include "automation/foreground.h"
#include "automation/input_gate.h"
#include "engine/following_narrower.h"
#include "engine/ports.h"

namespace brindel {

// Waited for before the front is taken: the person has not touched the keyboard or mouse for
// this long. A person who types on without such a pause waits at most the bound.
inline constexpr std::uint32_t kPersonsPauseMs = 400;
inline constexpr std::uint32_t kPersonsTurnBoundMs = 4000;

class DesktopClient : public ClientAutomationPort {
 public:
  WindowHandle findWindowByTitlePart(const Text& titlePart, const Text& className) override;
  WindowHandle findTopWindow(const Text& className, const Text& title,
                             WindowHandle sameProcessAs) override;
  void setTopmost(WindowHandle window, bool topmost = false) override;
  WindowBox windowBox(WindowHandle window) override;
  bool windowExists(WindowHandle window) override;
  void postMouse(WindowHandle target, std::int32_t x, std::int32_t y, MouseButton button,
                 MouseAction action) override;
  void postMouseAt(WindowHandle target, std::int32_t x, std::int32_t y) override;
  void beginTurn(WindowHandle client) override;
  bool bringToFront(WindowHandle window) override;
  void giveFrontBack() override;
  bool pressChord(std::int32_t key, std::int32_t modifier1) override;
  std::uint32_t clipboardSequence() override;
  Text clipboardText() override;
  bool clipboardOwnedByProcessOf(WindowHandle window) override;
  bool keepPersonsClipboard(WindowHandle client) override;
  void givePersonsClipboardBack(WindowHandle client) override;
  std::optional<Text> takeLateCopy(WindowHandle client) override;
  void endCopying() override;
  void typeText(WindowHandle window, const Text& text) override;
  bool sendKey(WindowHandle window, std::int32_t key) override;
  void pumpWait(std::int32_t milliseconds) override;

 private:
  void awaitPersonsPause();

  // The chat is read again every tick, by the cycle or as a late copy lands: one conversion
  // follows both. Made before the keeper, which reads through it until it is gone.
  FollowingNarrower narrower_;
  ClipboardKeeper keeper_{narrower_};
  InputGate gate_;
  FrontWindow persons_;   // what was in front when the front was taken
  HWND taker_ = nullptr;  // the top-level window given the front
};

}  // namespace brindel
