#include "tools/brindel_check/client_check.h"

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

#include "automation/desktop_client.h"
#include "automation/window_lookup.h"
#include "driver/brindel_driver.h"
#include "engine/client_contract.h"
#include "engine/copy_chat.h"
#include "engine/gbk.h"
#include "textwork/extract.h"
#include "textwork/notice_names.h"
#include "tools/brindel_check/report_text.h"
#include "tools/brindel_check/reporting_client.h"

namespace brindel::check {
namespace {

// How long the check watches the clipboard once Brindel's wait has ended without a copy: long
// enough to tell a late copy, which a later tick reads, from none at all.
constexpr std::int32_t kLateCopyWatchMs = 10000;
constexpr std::size_t kNamesShown = 3;

struct SeenWindow {
  HWND handle = nullptr;
  Text title;
  WindowBox box;
  bool visible = false;
};

std::vector<SeenWindow> topWindowsOfClass(const Text& className) {
  std::vector<SeenWindow> seen;
  for (HWND window = findTopWindow(className, {}); window != nullptr;
       window = findTopWindow(className, {}, nullptr, window)) {
    seen.push_back({window, windowTitle(window), windowBox(window), IsWindowVisible(window) != 0});
  }
  return seen;
}

Text knownMenuSizes() {
  Text sizes;
  for (const client::MenuLayout& layout : client::kMenuLayouts) {
    if (!sizes.empty()) sizes += " or ";
    sizes += sizeText(layout.width, layout.height);
  }
  return sizes;
}

WindowHandle handleOf(HWND window) {
  return reinterpret_cast<WindowHandle>(window);
}

class ClientCheck {
 public:
  explicit ClientCheck(const Options& options) : options_(options) {}

  // The person's clipboard is theirs again once the check is done, a late copy given back too.
  Outcome run() {
    const Outcome outcome = walkTheContract();
    client_.endCopying();
    return outcome;
  }

 private:
  Outcome walkTheContract() {
    say("brindel_check: the client contract for room %s", quoted(options_.room).c_str());
    noteRunningReception();
    if (!findChannel()) {
      return fail(Outcome::NoChannelWindow, "no channel window: Brindel would find no client");
    }
    say("Step 2: the chat menu: a right click at %s shows a \"%s\" window titled %s of %s",
        pointText(client::kChatMenuPoint).c_str(), client::kMenuClass,
        quoted(gbk(client::kMenuTitle)).c_str(), knownMenuSizes().c_str());
    ChatCopier copier(client_, handleOf(channel_));
    if (!options_.copy) return openMenuOnly(copier);
    client_.afterFirstPick = [] {
      say("  OK");
      say("Step 3: the copy as a tick of Brindel makes it: a right click and the second pick, "
          "Ctrl+C with the channel window in front, then up to %d ms for the chat to land on the "
          "clipboard as text",
          client::kCopyWaitMs);
    };
    std::optional<std::uint32_t> unanswered;
    const ChatCopy copy = copier.copy(unanswered);
    switch (copy.end) {
      case CopyEnd::Copied:
        return copiedInTime(copy.chat);
      case CopyEnd::NoChange:
        return watchForALateCopy(copier, *unanswered);
      case CopyEnd::NoText:
        return noText();
      case CopyEnd::NoFirstMenu:
        return noKnownMenu();
      case CopyEnd::NoSecondMenu:
        describeMenu(client_.lastMenu());
        say("  the menu did not show again in a known size for the second pick");
        break;
      case CopyEnd::NotKept:
        say("  the clipboard was held by another program: Brindel would not press Ctrl+C now");
        break;
      case CopyEnd::NotInFront:
      case CopyEnd::Abandoned:
        break;
    }
    return noCopy();
  }

  Outcome fail(Outcome outcome, const char* why) {
    say("Summary: step %d FAILED: %s (exit code %d)", static_cast<int>(outcome), why,
        static_cast<int>(outcome));
    return outcome;
  }

  Outcome noKnownMenu() {
    describeMenu(client_.lastMenu());
    say("  FAILED");
    return fail(Outcome::NoKnownMenu,
                "no menu of a known size: Brindel would right-click the chat and copy nothing");
  }

  Outcome noCopy() {
    say("  FAILED");
    return fail(Outcome::NoCopy, "no chat copied: Brindel would find no names to greet");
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
    if (room.empty()) {
      say("  an empty room number matches no channel window: Brindel finds no client with it; "
          "type the room number into %s",
          gbk(u8"房间号").c_str());
      say("  FAILED");
      return false;
    }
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

  // A menu that never showed in a known size: what showed instead, or the windows of its class.
  void describeMenu(const MenuSight& sight) {
    if (sight.window == 0) {
      say("  no \"%s\" window titled %s showed after %d right clicks", client::kMenuClass,
          quoted(gbk(client::kMenuTitle)).c_str(), client::kMenuAttempts);
      const std::vector<SeenWindow> seen = topWindowsOfClass(client::kMenuClass);
      if (seen.empty()) {
        say("  there is no \"%s\" window at all", client::kMenuClass);
      } else {
        say("  the \"%s\" windows seen:", client::kMenuClass);
      }
      for (const SeenWindow& window : seen) describeWindow("    ", window, client::kMenuClass, "");
      return;
    }
    say("  shown: %s", menuSightText(sight).c_str());
  }

  // --no-copy: the menu is looked for as a tick looks for it, and left open.
  Outcome openMenuOnly(ChatCopier& copier) {
    if (!copier.openMenu()) return noKnownMenu();
    const MenuSight& menu = client_.lastMenu();
    say("  shown after %d right click%s: %s", menu.rightClicks, menu.rightClicks == 1 ? "" : "s",
        menuSightText(menu).c_str());
    say("  OK");
    say("Summary: steps 1 and 2 OK; the copy was not tried (--no-copy), the menu is left open");
    return Outcome::AllGood;
  }

  Outcome copiedInTime(const Text& chat) {
    sayCopied(chat);
    say("  within Brindel's wait of %d ms: the tick that pressed Ctrl+C reads it",
        client::kCopyWaitMs);
    reportNames(chat);
    say("  OK");
    say("Summary: all steps OK: Brindel can find this client, copy its chat and read the names");
    return Outcome::AllGood;
  }

  Outcome noText() {
    say("  clipboard changed: yes, but it holds no text");
    return noCopy();
  }

  void sayCopied(const Text& chat) {
    say("  clipboard changed: yes, %d ms after Ctrl+C, %u bytes of text",
        client_.copyLateMs().value_or(0), static_cast<unsigned>(chat.size()));
  }

  // Brindel's tick has stopped waiting; a copy that lands later is read by a later tick, right
  // after its own Ctrl+C (ChatCopier::copy). The check watches on to tell a late copy from none.
  Outcome watchForALateCopy(ChatCopier& copier, std::uint32_t unanswered) {
    say("  clipboard changed: not within Brindel's wait of %d ms; watching on for up to %d ms",
        client::kCopyWaitMs, kLateCopyWatchMs);
    const ChatCopy late = awaitLateCopy(copier, unanswered);
    if (late.end == CopyEnd::NoText) return noText();
    if (late.end != CopyEnd::Copied) {
      say("  clipboard changed: no, within %d ms of Ctrl+C",
          client::kCopyWaitMs + kLateCopyWatchMs);
      return noCopy();
    }
    sayCopied(late.chat);
    sayWhichTickReads(client_.copyLateMs().value_or(0));
    reportNames(late.chat);
    say("  OK, late");
    say("Summary: all steps OK, the copy late: Brindel can find this client, copy its chat and "
        "read the names, a tick after it asked for them");
    return Outcome::AllGood;
  }

  // Brindel's keeper reads a late copy as it lands and gives the person's content back over it
  // (while the waits here handle messages): it is asked first, then the clipboard looked at.
  ChatCopy awaitLateCopy(ChatCopier& copier, std::uint32_t unanswered) {
    bool changed = false;
    for (std::int32_t waited = 0;; waited += client::kCopyPollMs) {
      if (std::optional<Text> late = client_.takeLateCopy(handleOf(channel_))) {
        return {CopyEnd::Copied, std::move(*late)};
      }
      ChatCopy seen = copier.awaitCopy(unanswered, 0);
      if (seen.end == CopyEnd::Copied) {
        client_.givePersonsClipboardBack(handleOf(channel_));
        return seen;
      }
      changed = changed || seen.end == CopyEnd::NoText;
      if (waited >= kLateCopyWatchMs) return {changed ? CopyEnd::NoText : CopyEnd::NoChange, {}};
      client_.pumpWait(client::kCopyPollMs);
    }
  }

  void sayWhichTickReads(std::int32_t lateMs) {
    say("  LATE: the copy came %d ms after Ctrl+C, later than Brindel's wait of %d ms: the tick "
        "that pressed Ctrl+C reads no names",
        lateMs, client::kCopyWaitMs);
    const std::int32_t shortest = shortestPeriodForNextTick(lateMs, client_.menuMs());
    if (shortest == 0) {
      say("  Brindel reads it a tick later, whatever its period: the next tick takes it as it was "
          "read when it landed, or from the clipboard right after its own Ctrl+C");
      return;
    }
    say("  Brindel reads it a tick later when its period is at least %d ms: the next tick takes "
        "it as it was read when it landed, or from the clipboard right after its own Ctrl+C; "
        "with a shorter period a later tick does",
        shortest);
  }

  void reportNames(const Text& chat) {
    TextArray notices;
    extractBetween(chat, gbk(client::kNoticeLeftMarker), gbk(client::kNoticeRightMarker), notices);
    const NamesRead read = NoticeNames().namesIn(chat);
    const TextArray& names = read.names;
    say("  entry notices: %u, distinct names: %u", static_cast<unsigned>(notices.size()),
        static_cast<unsigned>(names.size()));
    if (read.failed) {
      say("  WARNING: the text work failed on this copy (an automation object could not be made "
          "or read): Brindel greets what it read and reads the whole copy again next tick");
    }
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
  DesktopClient desktop_;
  ReportingClient client_{desktop_};
  HWND channel_ = nullptr;
};

}  // namespace

Outcome runClientCheck(const Options& options) {
  return ClientCheck(options).run();
}

}  // namespace brindel::check
