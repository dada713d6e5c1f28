#pragma once
// The copy of the client's chat, written once for a reception tick and for the client check:
// right-click the chat until its menu shows in a known size and pick an item, twice; bring the
// client to the front; press Ctrl+C; wait for the clipboard to change and read it. The bounds
// and pauses are the client contract's.

#include <cstdint>
#include <functional>
#include <optional>

#include "engine/client_contract.h"
#include "engine/ports.h"
#include "engine/text.h"

namespace brindel {

// Where a copy ended.
enum class CopyEnd {
  Copied,        // the chat was read
  NoFirstMenu,   // no menu of a known size within the bound: nothing picked or pressed
  NoSecondMenu,  // the first item picked, then no menu of a known size for the second
  NotInFront,    // the client could not be brought to the front, or left it: Ctrl+C held back
  NotKept,       // the person's new copy on the clipboard could not be kept: Ctrl+C not pressed
  NoChange,      // Ctrl+C pressed; no copy of the client's came within the wait
  NoText,        // the clipboard changed but held no text within the wait
  Abandoned,     // the caller ended it after a step that dispatched messages
};

struct ChatCopy {
  CopyEnd end = CopyEnd::Abandoned;
  Text chat;  // what was read, when Copied
};

// A menu of a known size, shown.
struct ShownMenu {
  WindowHandle window = 0;
  const client::MenuLayout* layout = nullptr;
};

// A copy that lands lateMs after its Ctrl+C, later than the wait, is read by the next tick when
// the timer's period is at least this many milliseconds (0: whatever the period), the next
// tick taking menuMs to reach its Ctrl+C as this one did; with a shorter period, a later tick
// reads it.
std::int32_t shortestPeriodForNextTick(std::int32_t lateMs, std::int32_t menuMs);

class ChatCopier {
 public:
  // goOn is asked after every step that dispatches the thread's messages (each pause, bringing
  // the client to the front); false ends the copy there.
  ChatCopier(ClientAutomationPort& client, WindowHandle channel, std::function<bool()> goOn = {});

  // Every step, in order; a copy of the client's that landed late, after an earlier wait, is
  // taken in place of them. unanswered: the clipboard's number from before the oldest Ctrl+C that
  // no copy has answered within its wait, or nothing. A copy that lands after its wait has
  // changed the clipboard since then, so the next copy takes it right after its own Ctrl+C. Kept
  // up to date for the next copy.
  ChatCopy copy(std::optional<std::uint32_t>& unanswered);

  // Right-clicks the chat until a menu of a known size shows: nothing after the bound (or when
  // ended by goOn).
  std::optional<ShownMenu> openMenu();
  // The wait for the copy: up to boundMs for the clipboard's number to differ from since and for
  // the clipboard to hold the client's own copy with text.
  ChatCopy awaitCopy(std::uint32_t since, std::int32_t boundMs);
  // The person's clipboard, kept before the chord, put back once the chat has been read.
  void givePersonsClipboardBack();

 private:
  bool pickMenuItem(ClientPoint client::MenuLayout::*pick);
  std::optional<CopyEnd> pressCopyChord();
  std::optional<CopyEnd> keepAndBringForward();
  std::optional<ShownMenu> shownMenu();
  std::optional<Text> clientsCopy(std::uint32_t sequence);
  bool pause(std::int32_t milliseconds);
  bool goOn();

  ClientAutomationPort& client_;
  const WindowHandle channel_;
  const std::function<bool()> goOn_;
  bool ended_ = false;  // goOn said no
};

}  // namespace brindel
