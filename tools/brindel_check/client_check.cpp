#include "tools/brindel_check/client_check.h"

#include <windows.h>

#include <cstdarg>
#include <cstdio>
#include <iterator>
#include <string>
#include <vector>

#include "automation/clipboard.h"
#include "automation/foreground.h"
#include "automation/keyboard_input.h"
#include "automation/message_pump.h"
#include "automation/mouse_input.h"
#include "automation/window_lookup.h"
#include "driver/brindel_driver.h"
#include "engine/client_contract.h"
#include "engine/gbk.h"
#include "textwork/dedupe.h"
#include "textwork/extract.h"
#include "tools/console/console_io.h"

namespace brindel::check {
namespace {

// The client copies when it handles the chord's keys, a moment after they were pressed.
constexpr ULONGLONG kCopyBoundMs = 2000;
constexpr std::int32_t kCopyPollMs = 50;
constexpr std::size_t kNamesShown = 3;

struct SeenWindow {
  HWND handle = nullptr;
  Text title;
  WindowBox box;
  bool visible = false;
};

// A menu as the right clicks left it: the last one that showed, and its layout when its size
// is a known one. handle without shown: a window of the menu's class and title that stays hidden.
struct MenuSight {
  HWND handle = nullptr;
  bool shown = false;
  WindowBox box;
  const client::MenuLayout* layout = nullptr;
  int layoutNumber = 0;  // 1 or 2
};

Text sizeText(std::int32_t width, std::int32_t height) {
  return std::to_string(width) + " x " + std::to_string(height);
}

Text pointText(ClientPoint point) {
  Text text = "(";
  text += std::to_string(point.x) + ", " + std::to_string(point.y) + ")";
  return text;
}

// Titles and names come from other programs and strangers: control bytes are shown as \xNN so
// that they cannot break the report's lines.
Text quoted(const Text& text) {
  Text result = "\"";
  for (char byte : text) {
    const auto value = static_cast<unsigned char>(byte);
    if (value < 0x20 || value == 0x7F) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\x%02X", value);
      result += escaped;
    } else {
      result += byte;
    }
  }
  return result + "\"";
}

std::vector<SeenWindow> topWindowsOfClass(const Text& className) {
  std::vector<SeenWindow> seen;
  for (HWND window = findTopWindow(className, {}); window != nullptr;
       window = findTopWindow(className, {}, nullptr, window)) {
    seen.push_back({window, windowTitle(window), windowBox(window), IsWindowVisible(window) != 0});
  }
  return seen;
}

MenuSight sightOf(HWND menu) {
  MenuSight sight{menu, menu != nullptr && IsWindowVisible(menu) != 0, windowBox(menu)};
  if (!sight.shown) return sight;
  sight.layout = client::menuLayoutOfSize(sight.box.width, sight.box.height);
  if (sight.layout != nullptr) {
    sight.layoutNumber = static_cast<int>(sight.layout - std::begin(client::kMenuLayouts)) + 1;
  }
  return sight;
}

Text knownMenuSizes() {
  Text sizes;
  for (const client::MenuLayout& layout : client::kMenuLayouts) {
    if (!sizes.empty()) sizes += " or ";
    sizes += sizeText(layout.width, layout.height);
  }
  return sizes;
}

class ClientCheck {
 public:
  explicit ClientCheck(const Options& options) : options_(options) {}

  Outcome run() {
    say("brindel_check: the client contract for room %s", quoted(options_.room).c_str());
    noteRunningReception();
    if (!findChannel()) {
      return fail(Outcome::NoChannelWindow, "no channel window: Brindel would find no client");
    }
    if (!openMenu()) {
      return fail(Outcome::NoKnownMenu,
                  "no menu of a known size: Brindel would right-click the chat and copy nothing");
    }
    if (!options_.copy) {
      say("Summary: steps 1 and 2 OK; the copy was not tried (--no-copy), the menu is left open");
      return Outcome::AllGood;
    }
    if (!copyChat()) {
      return fail(Outcome::NoCopy, "no chat copied: Brindel would find no names to greet");
    }
    say("Summary: all steps OK: Brindel can find this client, copy its chat and read the names");
    return Outcome::AllGood;
  }

 private:
  [[gnu::format(printf, 2, 3)]] void say(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    // Written at once, unbuffered: a user who stops a slow check still sees how far it came.
    console::printList(console::Stream::Output, format, arguments);
    va_end(arguments);
    console::write(console::Stream::Output, "\n");
  }

  Outcome fail(Outcome outcome, const char* why) {
    say("Summary: step %d FAILED: %s (exit code %d)", static_cast<int>(outcome), why,
        static_cast<int>(outcome));
    return outcome;
  }

  // A running reception right-clicks and copies too: its cycles and the check would mix.
  void noteRunningReception() {
    HWND brindel = driver::findBrindelWindow();
    if (brindel != nullptr && driver::isReceptionRunning(brindel)) {
      say("Note: Brindel's reception is running; its cycles use the same menu and clipboard. "
          "For a clean check stop it (%s) first; the check does not touch it.",
          gbk(u8"停止接待").c_str());
    }
  }

  void describeWindow(const char* indent, const SeenWindow& window, const char* className,
                      const char* remark) {
    RECT client{};
    GetClientRect(window.handle, &client);
    say("%s%s (%s, %s, client area %s%s)%s", indent, quoted(window.title).c_str(), className,
        sizeText(window.box.width, window.box.height).c_str(),
        sizeText(client.right, client.bottom).c_str(), window.visible ? "" : ", hidden", remark);
  }

  bool findChannel() {
    const Text& room = options_.room;
    say("Step 1: the channel window: a top-level \"%s\" window whose title holds %s",
        client::kChannelWindowClass, quoted(room).c_str());
    channel_ = findWindowByTitlePart(room, client::kChannelWindowClass);
    const std::vector<SeenWindow> seen = topWindowsOfClass(client::kChannelWindowClass);
    if (channel_ == nullptr) {
      if (seen.empty()) {
        say("  there is no \"%s\" window at all: is the client running, on this desktop?",
            client::kChannelWindowClass);
      } else {
        say("  no title holds %s; the \"%s\" windows seen:", quoted(room).c_str(),
            client::kChannelWindowClass);
        for (const SeenWindow& window : seen) {
          describeWindow("    ", window, client::kChannelWindowClass, "");
        }
      }
      say("  FAILED");
      return false;
    }
    for (const SeenWindow& window : seen) {
      if (window.handle == channel_) {
        describeWindow("  ", window, client::kChannelWindowClass, ": found, Brindel uses this one");
      } else if (findText(window.title, room) > 0) {
        describeWindow("  ", window, client::kChannelWindowClass, ": also matches, comes later");
      }
    }
    notePointsOutsideClientArea();
    say("  OK");
    return true;
  }

  // The contract's points are fixed: a client window laid out smaller does not have them.
  void notePointsOutsideClientArea() {
    RECT area{};
    GetClientRect(channel_, &area);
    const struct {
      const char* role;
      ClientPoint point;
    } points[] = {{"chat point", client::kChatMenuPoint},
                  {"chat input point", client::kChatInputPoint}};
    for (const auto& [role, point] : points) {
      if (point.x >= area.right || point.y >= area.bottom) {
        say("  WARNING: the %s %s lies outside the client area of %s: Brindel's clicks there "
            "reach nothing",
            role, pointText(point).c_str(), sizeText(area.right, area.bottom).c_str());
      }
    }
  }

  // Right-clicks the chat as a cycle does until a menu of a known size shows, or the attempts
  // run out; the last menu that showed is kept for the report.
  MenuSight rightClickForMenu() {
    const Text title = gbk(client::kMenuTitle);
    MenuSight last;
    for (int attempt = 0; attempt < client::kMenuAttempts; ++attempt) {
      setTopmost(channel_);
      postMouse(channel_, client::kChatMenuPoint.x, client::kChatMenuPoint.y, MouseButton::Right,
                MouseAction::Click);
      pumpDelay(client::kMenuRetryPauseMs);
      const MenuSight sight = sightOf(findTopWindow(client::kMenuClass, title));
      if (sight.layout != nullptr) return sight;
      if (sight.shown || !last.shown) last = sight;
    }
    return last;
  }

  void describeMenu(const MenuSight& sight) {
    const Text title = quoted(gbk(client::kMenuTitle));
    if (!sight.shown) {
      say("  no \"%s\" window titled %s showed after %d right clicks", client::kMenuClass,
          title.c_str(), client::kMenuAttempts);
      const std::vector<SeenWindow> seen = topWindowsOfClass(client::kMenuClass);
      if (seen.empty()) {
        say("  there is no \"%s\" window at all", client::kMenuClass);
      } else {
        say("  the \"%s\" windows seen:", client::kMenuClass);
      }
      for (const SeenWindow& window : seen) describeWindow("    ", window, client::kMenuClass, "");
      return;
    }
    const Text size = sizeText(sight.box.width, sight.box.height);
    if (sight.layout == nullptr) {
      say("  shown: \"%s\" %s, %s: not a known size, Brindel never clicks it", client::kMenuClass,
          title.c_str(), size.c_str());
      return;
    }
    say("  shown: \"%s\" %s, %s: known size %d of 2 (first pick at %s, second pick at %s)",
        client::kMenuClass, title.c_str(), size.c_str(), sight.layoutNumber,
        pointText(sight.layout->firstPick).c_str(), pointText(sight.layout->secondPick).c_str());
  }

  bool openMenu() {
    say("Step 2: the chat menu: a right click at %s shows a \"%s\" window titled %s of %s",
        pointText(client::kChatMenuPoint).c_str(), client::kMenuClass,
        quoted(gbk(client::kMenuTitle)).c_str(), knownMenuSizes().c_str());
    menu_ = rightClickForMenu();
    describeMenu(menu_);
    say("  %s", menu_.layout != nullptr ? "OK" : "FAILED");
    return menu_.layout != nullptr;
  }

  void pick(const MenuSight& menu, ClientPoint point, const char* which) {
    setTopmost(menu.handle);
    postMouseAt(menu.handle, point.x, point.y);
    say("  %s pick at %s of the %s menu", which, pointText(point).c_str(),
        sizeText(menu.box.width, menu.box.height).c_str());
  }

  struct Copy {
    bool changed = false;
    Text text;
  };

  // Waits until the clipboard has changed and can be read as text, within the bound.
  static Copy awaitCopy(DWORD sequenceBefore) {
    const ULONGLONG deadline = GetTickCount64() + kCopyBoundMs;
    Copy copy;
    for (;;) {
      copy.changed = GetClipboardSequenceNumber() != sequenceBefore;
      if (copy.changed) copy.text = clipboardText();
      if (!copy.text.empty() || GetTickCount64() >= deadline) return copy;
      pumpDelay(kCopyPollMs);
    }
  }

  bool copyChat() {
    say("Step 3: the copy: the first pick, a right click and the second pick, then Ctrl+C with "
        "the channel window in front; the chat must land on the clipboard as text");
    const DWORD sequenceBefore = GetClipboardSequenceNumber();
    pick(menu_, menu_.layout->firstPick, "first");
    const MenuSight second = rightClickForMenu();
    if (second.layout == nullptr) {
      describeMenu(second);
      say("  the menu did not show again in a known size for the second pick");
      say("  FAILED");
      return false;
    }
    pick(second, second.layout->secondPick, "second");
    if (!bringToFront(channel_)) {
      say("  the channel window did not come to the front within %u ms: Ctrl+C not pressed, "
          "it would have gone to another window",
          static_cast<unsigned>(kForegroundBoundMs));
      say("  FAILED");
      return false;
    }
    pressChord(client::kCopyKey, client::kControlKey);
    say("  Ctrl+C pressed with the channel window in front");
    const Copy copy = awaitCopy(sequenceBefore);
    if (!copy.changed) {
      say("  clipboard changed: no, within %u ms", static_cast<unsigned>(kCopyBoundMs));
      say("  FAILED");
      return false;
    }
    if (copy.text.empty()) {
      say("  clipboard changed: yes, but it holds no text");
      say("  FAILED");
      return false;
    }
    say("  clipboard changed: yes, %u bytes of text", static_cast<unsigned>(copy.text.size()));
    reportNames(copy.text);
    say("  OK");
    return true;
  }

  void reportNames(const Text& chat) {
    TextArray names;
    extractBetween(chat, gbk(client::kNoticeLeftMarker), gbk(client::kNoticeRightMarker), names);
    const std::size_t notices = names.size();
    IntArray unused;
    removeDuplicates(names, unused, 0);
    say("  entry notices: %u, distinct names: %u", static_cast<unsigned>(notices),
        static_cast<unsigned>(names.size()));
    if (names.empty()) {
      say("  no entry notice (%s...%s) in the copied chat: nobody has entered since it began, "
          "or the client words its notices otherwise",
          quoted(gbk(client::kNoticeLeftMarker)).c_str(),
          quoted(gbk(client::kNoticeRightMarker)).c_str());
      return;
    }
    Text last;
    const std::size_t first = names.size() > kNamesShown ? names.size() - kNamesShown : 0;
    for (std::size_t i = first; i < names.size(); ++i) {
      last += (i > first ? ", " : "") + quoted(names[i]);
    }
    say("  last names: %s", last.c_str());
  }

  const Options& options_;
  HWND channel_ = nullptr;
  MenuSight menu_;
};

}  // namespace

Outcome runClientCheck(const Options& options) {
  return ClientCheck(options).run();
}

}  // namespace brindel::check
