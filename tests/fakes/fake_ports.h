#pragma once
// Recording fakes of the reception cycle's two ports. Both write every call, in order, into
// one shared CallLog as "operation(arguments)", so a test sees the main window's and the
// client's calls interleaved. Texts appear as their raw (GBK) bytes, controls by name.

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ports.h"

namespace brindel::fakes {

class CallLog {
 public:
  // When set, each call is stamped with its time (tests of timing against a real window).
  std::function<std::uint64_t()> clock;

  void add(std::string call);
  const std::vector<std::string>& all() const { return calls_; }
  // The calls of these operations only / of all other operations, in order.
  std::vector<std::string> only(std::initializer_list<std::string_view> operations) const;
  std::vector<std::string> except(std::initializer_list<std::string_view> operations) const;
  std::size_t count(std::string_view operation) const;
  // The time stamps of the calls of this operation, in order (with a clock only).
  std::vector<std::uint64_t> timesOf(std::string_view operation) const;

 private:
  std::vector<std::string> calls_;
  std::vector<std::uint64_t> times_;
};

// The main window: texts, check boxes, the timer period and the log list, all open to the
// test, which may also change them from inside a wait (as the user would).
class FakeView : public ReceptionViewPort {
 public:
  static constexpr std::size_t kColumns = 5;
  using Row = std::array<Text, kColumns>;

  explicit FakeView(CallLog& log) : log_(log) {}

  bool stopped = false;
  std::int32_t timerPeriod = 0;
  std::map<ControlId, Text> texts;
  std::set<ControlId> checked;
  std::vector<Row> rows;

  std::vector<std::int32_t> periodsSet() const;  // every setTimerPeriod, in order

  bool isStopped() override;
  void setTimerPeriod(std::int32_t milliseconds) override;
  Text readText(ControlId control) override;
  void writeText(ControlId control, const Text& text) override;
  bool isChecked(ControlId checkBox) override;
  std::int32_t appendLogRow() override;
  void setLogCell(std::int32_t row, std::int32_t column, const Text& text) override;

 private:
  CallLog& log_;
  std::vector<std::int32_t> periods_;
};

// The voice-chat client as the cycle expects it: a channel window whose title holds the
// room number, and a context menu that opens after a number of right clicks at the chat's
// menu point, in a given size, and closes when one of its items is clicked.
class FakeClient : public ClientAutomationPort {
 public:
  static constexpr WindowHandle kChannel = 7;
  static constexpr WindowHandle kMenu = 9;

  explicit FakeClient(CallLog& log) : log_(log) {}

  std::optional<Text> channelTitle = "Channel 1234";  // nullopt: the client is not running
  int rightClicksPerMenu = 1;                         // 0: the menu never opens
  int menuOpenings = -1;                              // how often it opens at all; -1: always
  WindowBox menuBox{300, 200, 156, 158};
  // How long after a right click the client handles it, in the fake's time (0: at once). A
  // right click handled while the menu shows opens it anew, in the other size when
  // otherMenuBox is given (each opening alternates between the two).
  std::int32_t menuDelayMs = 0;
  std::optional<WindowBox> otherMenuBox;
  Text clipboard;  // the chat that the client's copy puts on the clipboard
  // How many bringToFront calls fail before one succeeds; -1: the client never comes to the
  // front. While it is not in front sendKey presses nothing.
  int refusedFronts = 0;
  // How long after each copy chord the client's copy lands on the clipboard, in the fake's
  // time: the waits asked of it and the time passed between ticks (passTime); -1: the chord
  // never changes the clipboard. A copy lands even after the wait for it has ended.
  std::int32_t copyDelayMs = 0;
  // How many reads of the clipboard find it still held open by the client, writing.
  int unreadableReads = 0;
  // How many chords, once the client is in front, lose it before their keys go down (the real
  // port then holds the keys back).
  int chordsHeldBack = 0;
  // How many Enters, the client in front, lose it as the key goes down.
  int entersHeldBack = 0;
  // Copies of the client's that the real port read as they landed after their wait, handed out
  // one per takeLateCopy.
  std::vector<Text> lateCopies;

  // Whose content the clipboard holds: the client's copy, a copy of the person's, or what this
  // port gave back of the person's; nobody's before anything was copied. A copy of the
  // person's program (personCopies) is taken and given back as the real port does it; while
  // keepRefused, the clipboard is held open elsewhere when it is to be taken.
  enum class Owner { Nobody, Client, Person, GivenBack };
  Owner owner = Owner::Nobody;
  Text onClipboard;
  bool keepRefused = false;
  void personCopies(const Text& text);
  // Runs inside every clipboardText before it reads: another program copying at that moment.
  std::function<void()> whileReading;
  std::optional<Text> kept() const { return kept_; }
  // Runs inside every bringToFront, which dispatches messages too.
  std::function<void()> whileComingForward;
  // Runs inside every pumpWait, standing for the messages that the wait dispatches.
  std::function<void(std::int32_t milliseconds)> whileWaiting;

  std::int32_t totalWaitMs() const { return totalWaitMs_; }
  // Time passing outside the cycle's waits, between ticks.
  void passTime(std::int32_t milliseconds) { nowMs_ += milliseconds; }
  std::int32_t nowMs() const { return nowMs_; }
  // Another program (the person) puts something on the clipboard.
  void copyElsewhere() { ++clipboardSequence_; }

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
  bool comesToFront();
  void handleRightClick();
  void putOnClipboard(const Text& content, Owner by);

  CallLog& log_;
  int rightClicks_ = 0;
  bool menuOpen_ = false;
  bool openedBefore_ = false;
  std::vector<std::int32_t> rightClicksDue_;  // when the posted right clicks are handled
  std::uint32_t clipboardSequence_ = 0;
  std::vector<std::int32_t> copiesDue_;  // when the copies under way land, in order
  std::optional<Text> kept_;
  std::optional<std::uint32_t> keptAt_;
  std::int32_t totalWaitMs_ = 0;
  std::int32_t nowMs_ = 0;
};

std::string controlName(ControlId control);  // UTF-8, for readable logs

}  // namespace brindel::fakes
