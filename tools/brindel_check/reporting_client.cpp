#include "tools/brindel_check/reporting_client.h"

#include <windows.h>

#include <iterator>

#include "automation/foreground.h"
#include "engine/gbk.h"
#include "tools/brindel_check/report_text.h"

namespace brindel::check {
namespace {

std::uint64_t now() {
  return GetTickCount64();
}

int layoutNumber(const client::MenuLayout* layout) {
  return static_cast<int>(layout - std::begin(client::kMenuLayouts)) + 1;
}

}  // namespace

Text menuSightText(const MenuSight& menu) {
  Text text = "\"";
  text += client::kMenuClass;
  text +=
      "\" " + quoted(gbk(client::kMenuTitle)) + ", " + sizeText(menu.box.width, menu.box.height);
  if (menu.layout == nullptr) return text + ": not a known size, Brindel never clicks it";
  return text + ": known size " + std::to_string(layoutNumber(menu.layout)) + " of " +
         std::to_string(std::size(client::kMenuLayouts)) + " (first pick at " +
         pointText(menu.layout->firstPick) + ", second pick at " +
         pointText(menu.layout->secondPick) + ")";
}

std::int32_t ReportingClient::menuMs() const {
  if (!firstRightClickAt_ || !chordAt_) return 0;
  return static_cast<std::int32_t>(*chordAt_ - *firstRightClickAt_);
}

std::optional<std::int32_t> ReportingClient::copyLateMs() const {
  if (!chordAt_ || !textAt_) return std::nullopt;
  return static_cast<std::int32_t>(*textAt_ - *chordAt_);
}

// A later look that finds no menu does not hide one that showed before.
WindowHandle ReportingClient::findTopWindow(const Text& className, const Text& title,
                                            WindowHandle sameProcessAs) {
  const WindowHandle window = ForwardingClient::findTopWindow(className, title, sameProcessAs);
  if (window != 0) menu_.window = window;
  return window;
}

WindowBox ReportingClient::windowBox(WindowHandle window) {
  const WindowBox box = ForwardingClient::windowBox(window);
  if (window == menu_.window) {
    menu_.box = box;
    menu_.layout = client::menuLayoutOfSize(box.width, box.height);
  }
  return box;
}

void ReportingClient::postMouse(WindowHandle target, std::int32_t x, std::int32_t y,
                                MouseButton button, MouseAction action) {
  if (!firstRightClickAt_) firstRightClickAt_ = now();
  ++menu_.rightClicks;
  ForwardingClient::postMouse(target, x, y, button, action);
}

void ReportingClient::postMouseAt(WindowHandle target, std::int32_t x, std::int32_t y) {
  ForwardingClient::postMouseAt(target, x, y);
  if (target != menu_.window) return;
  const char* const which = ++picks_ == 1 ? "first" : "second";
  say("  shown after %d right click%s: %s", menu_.rightClicks, menu_.rightClicks == 1 ? "" : "s",
      menuSightText(menu_).c_str());
  say("  %s pick at %s of the %s menu", which, pointText({x, y}).c_str(),
      sizeText(menu_.box.width, menu_.box.height).c_str());
  menu_ = {};
  if (picks_ == 1 && afterFirstPick) afterFirstPick();
}

bool ReportingClient::bringToFront(WindowHandle window) {
  const bool inFront = ForwardingClient::bringToFront(window);
  // Asked twice before the chord; the chord's line says that the client was in front.
  if (!inFront) {
    say("  the channel window did not come to the front within %u ms: Ctrl+C not pressed, it "
        "would have gone to another window",
        static_cast<unsigned>(kForegroundBoundMs));
  }
  return inFront;
}

bool ReportingClient::pressChord(std::int32_t key, std::int32_t modifier1) {
  if (!ForwardingClient::pressChord(key, modifier1)) {
    say("  Ctrl+C held back: another window came to the front as it was pressed");
    return false;
  }
  chordAt_ = now();
  say("  Ctrl+C pressed with the channel window in front");
  return true;
}

Text ReportingClient::clipboardText() {
  Text text = ForwardingClient::clipboardText();
  if (chordAt_ && !textAt_ && !text.empty()) textAt_ = now();
  return text;
}

// A late copy is read as it lands, a moment before it is taken here.
std::optional<Text> ReportingClient::takeLateCopy(WindowHandle client) {
  std::optional<Text> late = ForwardingClient::takeLateCopy(client);
  if (late && chordAt_ && !textAt_) textAt_ = now();
  return late;
}

void ReportingClient::typeText(WindowHandle, const Text&) {}

bool ReportingClient::sendKey(WindowHandle, std::int32_t) {
  return false;
}

}  // namespace brindel::check
