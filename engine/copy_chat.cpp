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
  if (std::optional<Text> late = client_.takeLateCopy(channel_)) {
    unanswered.reset();
    return {CopyEnd::Copied, std::move(*late)};
  }
  if (!pickMenuItem(&client::MenuLayout::firstPick)) {
    return {ended_ ? CopyEnd::Abandoned : CopyEnd::NoFirstMenu, {}};
  }
  if (!pickMenuItem(&client::MenuLayout::secondPick)) {
    return {ended_ ? CopyEnd::Abandoned : CopyEnd::NoSecondMenu, {}};
  }
  const std::uint32_t since = unanswered ? *unanswered : client_.clipboardSequence();
  if (std::optional<CopyEnd> end = pressCopyChord()) return {*end, {}};
  ChatCopy copy = awaitCopy(since, client::kCopyWaitMs);
  if (copy.end != CopyEnd::Abandoned) givePersonsClipboardBack();
  if (copy.end == CopyEnd::NoChange) {
    unanswered = since;
  } else if (copy.end != CopyEnd::Abandoned) {
    unanswered.reset();
  }
  return copy;
}

// The client's copy replaces what the person copied last: it is kept first (a copy that would
// lose it is not made), and given back once the chat has been read. Kept before the client is
// brought to the front, as taking it may last a while; then once more, for a copy the person
// made meanwhile (nothing is taken otherwise), after which the front is looked at again: the
// chord follows the last look at once, and the front goes back to the person right after it.
std::optional<CopyEnd> ChatCopier::pressCopyChord() {
  client_.setTopmost(channel_);
  std::optional<CopyEnd> end = keepAndBringForward();
  if (!end) end = keepAndBringForward();
  if (!end && !client_.pressChord(client::kCopyKey, client::kControlKey)) {
    end = CopyEnd::NotInFront;
  }
  client_.giveFrontBack();
  return end;
}

// The client opens its menu when it handles the posted right click, a moment later. The menu is
// looked for a few times before the chat is right-clicked again: a right click on a shown menu
// opens it anew, perhaps in its other size, after its size was read for the pick.
std::optional<ShownMenu> ChatCopier::openMenu() {
  // Without a menu of a known size the copy gives up instead of freezing.
  for (int attempt = 1; attempt <= client::kMenuAttempts; ++attempt) {
    client_.setTopmost(channel_);
    client_.postMouse(channel_, client::kChatMenuPoint.x, client::kChatMenuPoint.y,
                      MouseButton::Right, MouseAction::Click);
    for (std::int32_t waited = 0;; waited += client::kMenuLookPauseMs) {
      if (std::optional<ShownMenu> menu = shownMenu()) return menu;
      if (waited >= client::kMenuRetryPauseMs) break;
      if (!pause(client::kMenuLookPauseMs)) return std::nullopt;
    }
  }
  return std::nullopt;
}

std::optional<ShownMenu> ChatCopier::shownMenu() {
  const WindowHandle menu =
      client_.findTopWindow(client::kMenuClass, gbk(client::kMenuTitle), channel_);
  if (menu == 0) return std::nullopt;
  const WindowBox box = client_.windowBox(menu);
  const client::MenuLayout* layout = client::menuLayoutOfSize(box.width, box.height);
  if (layout == nullptr) return std::nullopt;
  return ShownMenu{menu, layout};
}

bool ChatCopier::pickMenuItem(ClientPoint client::MenuLayout::*pick) {
  const std::optional<ShownMenu> menu = openMenu();
  if (!menu) return false;
  const ClientPoint point = menu->layout->*pick;
  client_.setTopmost(menu->window);
  client_.postMouseAt(menu->window, point.x, point.y);
  return true;
}

// The chord goes to whichever window is in front: without the client there, nobody gets it.
std::optional<CopyEnd> ChatCopier::keepAndBringForward() {
  if (!client_.keepPersonsClipboard(channel_)) return CopyEnd::NotKept;
  const bool inFront = client_.bringToFront(channel_);
  if (!goOn()) return CopyEnd::Abandoned;
  if (!inFront) return CopyEnd::NotInFront;
  return std::nullopt;
}

// Without a change the clipboard still holds an older copy (or whatever the person copied
// last): no names are read from it. After the change the client may still hold the clipboard
// open, writing (its number changes more than once a copy): an empty read is tried again within
// the same bound. A copy that another program made meanwhile does not end the wait: the
// client's own usually follows within the bound, and this tick's names with it.
ChatCopy ChatCopier::awaitCopy(std::uint32_t since, std::int32_t boundMs) {
  bool changed = false;
  for (std::int32_t waited = 0;; waited += client::kCopyPollMs) {
    const std::uint32_t sequence = client_.clipboardSequence();
    if (sequence != since && client_.clipboardOwnedByProcessOf(channel_)) {
      changed = true;
      if (std::optional<Text> chat = clientsCopy(sequence)) {
        return {CopyEnd::Copied, std::move(*chat)};
      }
    } else if (sequence != since) {
      client_.keepPersonsClipboard(channel_);  // the person's: kept to be given back, never read
    }
    if (waited >= boundMs) return {changed ? CopyEnd::NoText : CopyEnd::NoChange, {}};
    if (!pause(client::kCopyPollMs)) return {CopyEnd::Abandoned, {}};
  }
}

// The chat, when the client's copy at this number holds text. A change during the read may
// have put the person's copy in place of the client's: nothing is read then.
std::optional<Text> ChatCopier::clientsCopy(std::uint32_t sequence) {
  Text chat = client_.clipboardText();
  if (chat.empty() || client_.clipboardSequence() != sequence) return std::nullopt;
  return chat;
}

void ChatCopier::givePersonsClipboardBack() {
  client_.givePersonsClipboardBack(channel_);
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
