#include "engine/forwarding_client.h"

namespace brindel {

WindowHandle ForwardingClient::findWindowByTitlePart(const Text& titlePart, const Text& className) {
  return next_.findWindowByTitlePart(titlePart, className);
}

WindowHandle ForwardingClient::findTopWindow(const Text& className, const Text& title,
                                             WindowHandle sameProcessAs) {
  return next_.findTopWindow(className, title, sameProcessAs);
}

void ForwardingClient::setTopmost(WindowHandle window, bool topmost) {
  next_.setTopmost(window, topmost);
}

WindowBox ForwardingClient::windowBox(WindowHandle window) {
  return next_.windowBox(window);
}

bool ForwardingClient::windowExists(WindowHandle window) {
  return next_.windowExists(window);
}

void ForwardingClient::postMouse(WindowHandle target, std::int32_t x, std::int32_t y,
                                 MouseButton button, MouseAction action) {
  next_.postMouse(target, x, y, button, action);
}

void ForwardingClient::postMouseAt(WindowHandle target, std::int32_t x, std::int32_t y) {
  next_.postMouseAt(target, x, y);
}

void ForwardingClient::beginTurn(WindowHandle client) {
  next_.beginTurn(client);
}

bool ForwardingClient::bringToFront(WindowHandle window) {
  return next_.bringToFront(window);
}

void ForwardingClient::giveFrontBack() {
  next_.giveFrontBack();
}

bool ForwardingClient::pressChord(std::int32_t key, std::int32_t modifier1) {
  return next_.pressChord(key, modifier1);
}

std::uint32_t ForwardingClient::clipboardSequence() {
  return next_.clipboardSequence();
}

Text ForwardingClient::clipboardText() {
  return next_.clipboardText();
}

bool ForwardingClient::clipboardOwnedByProcessOf(WindowHandle window) {
  return next_.clipboardOwnedByProcessOf(window);
}

bool ForwardingClient::keepPersonsClipboard(WindowHandle client) {
  return next_.keepPersonsClipboard(client);
}

void ForwardingClient::givePersonsClipboardBack(WindowHandle client) {
  next_.givePersonsClipboardBack(client);
}

std::optional<Text> ForwardingClient::takeLateCopy(WindowHandle client) {
  return next_.takeLateCopy(client);
}

void ForwardingClient::endCopying() {
  next_.endCopying();
}

void ForwardingClient::typeText(WindowHandle window, const Text& text) {
  next_.typeText(window, text);
}

bool ForwardingClient::sendKey(WindowHandle window, std::int32_t key) {
  return next_.sendKey(window, key);
}

void ForwardingClient::pumpWait(std::int32_t milliseconds) {
  next_.pumpWait(milliseconds);
}

}  // namespace brindel
