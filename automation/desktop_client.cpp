#include "automation/desktop_client.h"

#include "automation/clipboard.h"
#include "automation/foreground.h"
#include "automation/keyboard_input.h"
#include "automation/message_pump.h"
#include "automation/mouse_input.h"
#include "automation/window_lookup.h"

namespace brindel {
namespace {

constexpr std::int32_t kPersonsPauseLookMs = 20;

HWND toHwnd(WindowHandle window) {
  return reinterpret_cast<HWND>(window);
}
WindowHandle toHandle(HWND window) {
  return reinterpret_cast<WindowHandle>(window);
}

bool sameProcess(HWND one, HWND other) {
  DWORD oneProcess = 0;
  DWORD otherProcess = 0;
  GetWindowThreadProcessId(one, &oneProcess);
  GetWindowThreadProcessId(other, &otherProcess);
  return oneProcess != 0 && oneProcess == otherProcess;
}

}  // namespace

WindowHandle DesktopClient::findWindowByTitlePart(const Text& titlePart, const Text& className) {
  return toHandle(brindel::findWindowByTitlePart(titlePart, className));
}

// A client may keep its menu's window between openings, hidden, in the size it last had: right
// after a right click, before the client has handled it, that window must not count as the
// menu it opens.
WindowHandle DesktopClient::findTopWindow(const Text& className, const Text& title,
                                          WindowHandle sameProcessAs) {
  for (HWND window = brindel::findTopWindow(className, title); window != nullptr;
       window = brindel::findTopWindow(className, title, nullptr, window)) {
    if (IsWindowVisible(window) && sameProcess(window, toHwnd(sameProcessAs))) {
      return toHandle(window);
    }
  }
  return 0;
}

void DesktopClient::setTopmost(WindowHandle window, bool topmost) {
  brindel::setTopmost(toHwnd(window), topmost);
}

WindowBox DesktopClient::windowBox(WindowHandle window) {
  return brindel::windowBox(toHwnd(window));
}

bool DesktopClient::windowExists(WindowHandle window) {
  return window != 0 && IsWindow(toHwnd(window));
}

void DesktopClient::postMouse(WindowHandle target, std::int32_t x, std::int32_t y,
                              MouseButton button, MouseAction action) {
  brindel::postMouse(toHwnd(target), x, y, button, action);
}

void DesktopClient::postMouseAt(WindowHandle target, std::int32_t x, std::int32_t y) {
  brindel::postMouseAt(toHwnd(target), x, y);
}

// The person's front and focus are taken note of once, when the turn begins: a later
// bringToFront within it may find the client there already.
void DesktopClient::beginTurn(WindowHandle client) {
  if (gate_.holding() || !IsWindow(toHwnd(client))) return;
  awaitPersonsPause();
  persons_ = windowInFront();
  taker_ = GetAncestor(toHwnd(client), GA_ROOT);
  gate_.hold(taker_);
}

bool DesktopClient::bringToFront(WindowHandle window) {
  if (!IsWindow(toHwnd(window))) return false;
  beginTurn(window);
  return brindel::bringToFront(toHwnd(window));
}

void DesktopClient::awaitPersonsPause() {
  const ULONGLONG deadline = GetTickCount64() + kPersonsTurnBoundMs;
  while (gate_.personIdleMs() < kPersonsPauseMs && GetTickCount64() < deadline) {
    pumpDelay(kPersonsPauseLookMs);
  }
}

void DesktopClient::giveFrontBack() {
  if (!gate_.holding()) return;
  brindel::giveFrontBack(persons_, taker_);
  gate_.release();
  persons_ = {};
  taker_ = nullptr;
}

bool DesktopClient::pressChord(std::int32_t key, std::int32_t modifier1) {
  const int heldBack = gate_.ownKeysHeldBack();
  brindel::pressChord(key, modifier1);
  if (gate_.ownKeysHeldBack() != heldBack) return false;
  keeper_.copyAsked();
  return true;
}

std::uint32_t DesktopClient::clipboardSequence() {
  return brindel::clipboardSequence();
}

Text DesktopClient::clipboardText() {
  return brindel::clipboardText(narrower_);
}

bool DesktopClient::clipboardOwnedByProcessOf(WindowHandle window) {
  return brindel::clipboardOwnedByProcessOf(toHwnd(window));
}

bool DesktopClient::keepPersonsClipboard(WindowHandle client) {
  return keeper_.keep(toHwnd(client));
}

void DesktopClient::givePersonsClipboardBack(WindowHandle client) {
  keeper_.giveBack(toHwnd(client));
}

// The keeper reads a late copy as it lands, when it gives the person's content back over it.
std::optional<Text> DesktopClient::takeLateCopy(WindowHandle) {
  return keeper_.takeLateCopy();
}

void DesktopClient::endCopying() {
  keeper_.endCopying();
}

void DesktopClient::typeText(WindowHandle window, const Text& text) {
  brindel::typeText(toHwnd(window), text);
}

bool DesktopClient::sendKey(WindowHandle window, std::int32_t key) {
  const int heldBack = gate_.ownKeysHeldBack();
  return brindel::sendKey(toHwnd(window), key) && gate_.ownKeysHeldBack() == heldBack;
}

void DesktopClient::pumpWait(std::int32_t milliseconds) {
  brindel::pumpWait(milliseconds);
}

}  // namespace brindel
