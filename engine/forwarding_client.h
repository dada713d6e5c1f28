#pragma once
// A ClientAutomationPort that passes every call on to another port: a port that watches or
// changes a few calls derives from it and overrides only those.

#include "engine/ports.h"

namespace brindel {

class ForwardingClient : public ClientAutomationPort {
 public:
  explicit ForwardingClient(ClientAutomationPort& next) : next_(next) {}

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
  ClientAutomationPort& next_;
};

}  // namespace brindel
