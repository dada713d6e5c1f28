#pragma once
// The real client port as the client check drives it: every call goes on to the desktop, and
// each step of the copy is reported as it happens: the menu that the right clicks brought and
// each pick, the client brought to the front, Ctrl+C; what the clipboard did is timed from
// Ctrl+C. It types nothing and presses no key but the copy chord: the check greets nobody.

#include <cstdint>
#include <functional>
#include <optional>

#include "engine/client_contract.h"
#include "engine/ports.h"

namespace brindel::check {

// The menu that the last right clicks brought, as far as it showed.
struct MenuSight {
  WindowHandle window = 0;  // a shown window of the menu's class and title; 0: none showed
  WindowBox box;
  const client::MenuLayout* layout = nullptr;  // its layout, for a known size
  int rightClicks = 0;                         // since the last pick
};

// The menu in one line: its class, title and size, and which known size that is.
Text menuSightText(const MenuSight& menu);

class ReportingClient : public ClientAutomationPort {
 public:
  explicit ReportingClient(ClientAutomationPort& desktop) : desktop_(desktop) {}

  // Runs right after the first pick, where the copy's own steps begin.
  std::function<void()> afterFirstPick;

  const MenuSight& lastMenu() const { return menu_; }
  // From the first right click to Ctrl+C.
  std::int32_t menuMs() const;
  // From Ctrl+C until the clipboard was read as text; nothing while it was not.
  std::optional<std::int32_t> copyLateMs() const;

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
  ClientAutomationPort& desktop_;
  MenuSight menu_;
  int picks_ = 0;
  std::optional<std::uint64_t> firstRightClickAt_;
  std::optional<std::uint64_t> chordAt_;
  std::optional<std::uint64_t> textAt_;
};

}  // namespace brindel::check
