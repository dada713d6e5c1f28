#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "engine/clock_text.h"
#include "engine/name_reader.h"
#include "engine/ports.h"
#include "engine/text.h"

namespace brindel {

// One tick of reception: copy the client's chat, greet every name not greeted before.
class ReceptionCycle {
 public:
  using Clock = std::function<ClockTime()>;
  // NewOnly reads of each copy only what the last tick did not finish, when that gives the same
  // result as the whole copy; Whole reads the whole copy every tick.
  enum class ChatReading { NewOnly, Whole };

  // names reads the copied chat; dispatchPending handles the window messages already queued
  // (run between the steps of the history test); now gives the time stamped into the log.
  ReceptionCycle(ReceptionViewPort& view, ClientAutomationPort& client, NameReader& names,
                 std::function<void()> dispatchPending = {}, Clock now = localClockTime,
                 ChatReading reading = ChatReading::NewOnly);
  ~ReceptionCycle();  // abandons a tick still running further up the stack
  ReceptionCycle(const ReceptionCycle&) = delete;
  ReceptionCycle& operator=(const ReceptionCycle&) = delete;

  void run();      // one timer tick; a tick that arrives inside a running cycle is dropped
  void abandon();  // the window is gone: the running cycle stops at its next step, for good

 private:
  class Tick;
  // What the last tick that finished every name of its copy left behind: with the same history
  // and settings, a later copy that continues this one holds nothing new before its last line.
  struct FinishedCopy {
    bool valid = false;
    Text chat;
    Text history;
    Text room;
    Text period;
    WindowHandle channel = 0;
  };
  // What ticks leave for each other: whether one runs, whether the window has gone, the last
  // finished copy and a copy still unanswered. Shared with a running tick, which can then see
  // it even after this object is gone.
  struct CycleState {
    bool running = false;
    bool abandoned = false;
    FinishedCopy finished;
    // The clipboard's number from before the oldest copy chord that no copy answered in time:
    // the copy that lands late is read by a later tick (ChatCopier::copy).
    std::optional<std::uint32_t> unansweredCopy;
    // The channel window whose chat input holds a line typed but never entered: its Enter comes
    // before anything more is typed there, so two lines never run into one.
    WindowHandle unenteredLineIn = 0;
  };

  ReceptionViewPort& view_;
  ClientAutomationPort& client_;
  NameReader& names_;
  std::function<void()> dispatchPending_;
  Clock now_;
  ChatReading reading_;
  std::shared_ptr<CycleState> state_ = std::make_shared<CycleState>();
};

}  // namespace brindel
