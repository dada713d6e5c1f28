#include "engine/copy_chat.h"

#include <algorithm>
#include <utility>

#include "engine/gbk.h"

namespace brindel {

// The tick that pressed Ctrl+C ends with its wait; the next one starts a period later, reaches
// its Ctrl+C after its menu picks and looks at the clipboard for the length of its own wait.
std::int32_t shortestPeriodForNextTick(std::int32_t lateMs, std::int32_t menuMs) {
  return std::max(0, lateMs - 2 * client::kCopyWaitMs - menuMs);
}

ChatCopier::ChatCopier(ClientAutomationPort& client, WindowHandle channel,
                       std::function<bool()> goOn)
    : client_(client), channel_(channel), goOn_(std::move(goOn)) {}

ChatCopy ChatCopier::copy(std::optional<std::uint32_t>& unanswered) {
  if (!pickMenuItem(&client::MenuLayout::firstPick)) {
    return {ended_ ? CopyEnd::Abandoned : CopyEnd::NoFirstMenu, {}};
  }
  if (!pickMenuItem(&client::MenuLayout::secondPick)) {
    return {ended_ ? CopyEnd::Abandoned : CopyEnd::NoSecondMenu, {}};
  }
  client_.setTopmost(channel_);
  // The chord goes to whichever window is in front: without the client there, nobody gets it.
  const bool inFront = client_.bringToFront(channel_);
  if (!goOn()) return {CopyEnd::Abandoned, {}};
  if (!inFront) return {CopyEnd::NotInFront, {}};
  const std::uint32_t since = unanswered ? *unanswered : client_.clipboardSequence();
  client_.pressChord(client::kCopyKey, client::kControlKey);
  ChatCopy copy = awaitCopy(since, client::kCopyWaitMs);
  if (copy.end == CopyEnd::NoChange) {
    unanswered = since;
  } else if (copy.end != CopyEnd::Abandoned) {
    unanswered.reset();
  }
  return copy;
}

std::optional<ShownMenu> ChatCopier::openMenu() {
  // Without a menu of a known size the copy gives up instead of freezing.
  for (int attempt = 1; attempt <= client::kMenuAttempts; ++attempt) {
    if (attempt > 1 && !pause(client::kMenuRetryPauseMs)) return std::nullopt;
    client_.setTopmost(channel_);
    client_.postMouse(channel_, client::kChatMenuPoint.x, client::kChatMenuPoint.y,
                      MouseButton::Right, MouseAction::Click);
    const WindowHandle menu = client_.findTopWindow(client::kMenuClass, gbk(client::kMenuTitle));
    if (menu == 0) continue;
    const WindowBox box = client_.windowBox(menu);
    if (const client::MenuLayout* layout = client::menuLayoutOfSize(box.width, box.height)) {
      return ShownMenu{menu, layout};
    }
  }
  return std::nullopt;
}

bool ChatCopier::pickMenuItem(ClientPoint client::MenuLayout::*pick) {
  const std::optional<ShownMenu> menu = openMenu();
  if (!menu) return false;
  const ClientPoint point = menu->layout->*pick;
  client_.setTopmost(menu->window);
  client_.postMouseAt(menu->window, point.x, point.y);
  return true;
}

// Without a change the clipboard still holds an older copy (or whatever the person copied
// last): no names are read from it. After the change the client may still hold the clipboard
// open, writing (its number changes more than once a copy): an empty read is tried again within
// the same bound.
ChatCopy ChatCopier::awaitCopy(std::uint32_t since, std::int32_t boundMs) {
  bool changed = false;
  for (std::int32_t waited = 0;; waited += client::kCopyPollMs) {
    if (client_.clipboardSequence() != since) {
      changed = true;
      Text chat = client_.clipboardText();
      if (!chat.empty()) return {CopyEnd::Copied, std::move(chat)};
    }
    if (waited >= boundMs) return {changed ? CopyEnd::NoText : CopyEnd::NoChange, {}};
    if (!pause(client::kCopyPollMs)) return {CopyEnd::Abandoned, {}};
  }
}

bool ChatCopier::pause(std::int32_t milliseconds) {
  client_.pumpWait(milliseconds);
  return goOn();
}

bool ChatCopier::goOn() {
  if (!ended_ && goOn_ && !goOn_()) ended_ = true;
  return !ended_;
}

}  // namespace brindel
