#pragma once
// The real client port as the client check drives it: every call goes on to the desktop, and
// each step of the copy is reported as it happens: the menu that the right clicks brought and
// each pick, the client brought to the front, Ctrl+C; what the clipboard did is timed from
// Ctrl+C. It types nothing and presses no key but the copy chord: the check greets nobody. The
// person's clipboard is kept and given back as Brindel does it.

#include <cstdint>
#include <functional>
#include <optional>

#include "engine/client_contract.h"
#include "engine/forwarding_client.h"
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

class ReportingClient : public ForwardingClient {
 public:
  explicit ReportingClient(ClientAutomationPort& desktop) : ForwardingClient(desktop) {}

  // Runs right after the first pick, where the copy's own steps begin.
  std::function<void()> afterFirstPick;

  const MenuSight& lastMenu() const { return menu_; }
  // From the first right click to Ctrl+C.
  std::int32_t menuMs() const;
  // From Ctrl+C until the clipboard was read as text; nothing while it was not.
  std::optional<std::int32_t> copyLateMs() const;

  WindowHandle findTopWindow(const Text& className, const Text& title,
                             WindowHandle sameProcessAs) override;
  WindowBox windowBox(WindowHandle window) override;
  void postMouse(WindowHandle target, std::int32_t x, std::int32_t y, MouseButton button,
                 MouseAction action) override;
  void postMouseAt(WindowHandle target, std::int32_t x, std::int32_t y) override;
  bool bringToFront(WindowHandle window) override;
  bool pressChord(std::int32_t key, std::int32_t modifier1) override;
  Text clipboardText() override;
  std::optional<Text> takeLateCopy(WindowHandle client) override;
  void typeText(WindowHandle window, const Text& text) override;
  bool sendKey(WindowHandle window, std::int32_t key) override;

 private:
  MenuSight menu_;
  int picks_ = 0;
  std::optional<std::uint64_t> firstRightClickAt_;
  std::optional<std::uint64_t> chordAt_;
  std::optional<std::uint64_t> textAt_;
};

}  // namespace brindel::check
