#include "engine/reception_cycle.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "engine/chat_overlap.h"
#include "engine/client_contract.h"
#include "engine/copy_chat.h"
#include "engine/gbk.h"
#include "engine/same_bytes.h"

namespace brindel {

namespace {

constexpr std::int32_t kTimeStyle = 1;

// A name is chosen by strangers: typed as it stands, a CR or a Tab would press keys in the
// client. GBK trail bytes are 0x40 or above and never 0x7F, so dropping single bytes below
// 0x20 and 0x7F cannot split a double-byte character.
Text withoutControlBytes(Text text) {
  std::erase_if(text, [](char byte) {
    const auto value = static_cast<unsigned char>(byte);
    return value < 0x20 || value == 0x7F;
  });
  return text;
}

}  // namespace

// The working data of one tick. It lives on the stack of run() and copies what it needs
// from the cycle, so a window destroyed (with its cycle) during a wait leaves it intact;
// every step that may dispatch messages is followed by a look at the abandoned flag.
class ReceptionCycle::Tick {
 public:
  explicit Tick(const ReceptionCycle& cycle)
      : view_(cycle.view_),
        client_(cycle.client_),
        names_(cycle.names_),
        dispatchPending_(cycle.dispatchPending_),
        now_(cycle.now_),
        reading_(cycle.reading_),
        state_(cycle.state_) {}

  void run() {
    if (view_.isStopped()) return;
    view_.setTimerPeriod(0);  // no tick while this one runs
    if (findChannel()) {
      if (std::optional<Text> chat = copyChat()) greetNewNames(std::move(*chat));
    }
    if (!abandoned()) restorePeriod();
  }

 private:
  enum class Line { Sent, NotSent, Abandoned };

  bool abandoned() const { return state_->abandoned; }

  bool pause(std::int32_t milliseconds) {
    client_.pumpWait(milliseconds);
    return !abandoned();
  }

  bool findChannel() {
    room_ = view_.readText(controls::kRoomBox);
    channel_ = client_.findWindowByTitlePart(room_, client::kChannelWindowClass);
    return channel_ != 0;
  }

  // The chat the client copied; nothing when no copy of this tick could be read.
  std::optional<Text> copyChat() {
    ChatCopier copier(client_, channel_, [this] { return !abandoned(); });
    ChatCopy copy = copier.copy(state_->unansweredCopy);
    if (copy.end != CopyEnd::Copied) return std::nullopt;
    return std::move(copy.chat);
  }

  // Every name of a copy that the last finished copy also held was greeted then or found in the
  // history, and still is while the history is as that tick left it: only the rest of the copy
  // can hold a new name, and the same copy again (a quiet channel) none. The copy is kept for
  // the next tick once all its names are done, the reader read them all and nothing but this
  // tick changed the history meanwhile (a stop empties it). A failed read greets what it found;
  // the next tick reads the whole copy again.
  void greetNewNames(Text chat) {
    if (reading_ == ChatReading::Whole) {
      greetAll(names_.namesIn(chat).names);
      return;
    }
    FinishedCopy& finished = state_->finished;
    const Text history = view_.readText(controls::kHistoryBox);
    const Text period = view_.readText(controls::kPeriodBox);
    const bool continues = continuesFinished(history, period);
    if (continues && sameBytes(chat, finished.chat)) return;
    const std::size_t from =
        continues ? lastLineInContinuation(finished.chat, chat).value_or(0) : 0;
    finished.valid = false;
    const NamesRead read = names_.namesIn(chat.substr(from));
    if (!greetAll(read.names) || abandoned() || read.failed) return;
    const Text historyAfter = view_.readText(controls::kHistoryBox);
    if (historyAfter != history + logged_) return;
    finished = {true, std::move(chat), historyAfter, room_, period, channel_};
  }

  // Whether this copy may continue the last finished copy: the same history, settings and
  // channel.
  bool continuesFinished(const Text& history, const Text& period) const {
    const FinishedCopy& last = state_->finished;
    return last.valid && last.history == history && last.period == period && last.room == room_ &&
           last.channel == channel_;
  }

  // False when the tick ended before every name was done.
  bool greetAll(const TextArray& names) {
    for (const Text& entry : names) {
      if (!greet(withoutControlBytes(entry))) return false;
    }
    return true;
  }

  // False when the tick ends here: abandoned on the way, or a line could not be sent.
  bool greet(const Text& name) {
    if (name.empty()) return true;
    const bool greeted = alreadyGreeted(name);
    if (abandoned()) return false;
    if (greeted) return true;

    view_.writeText(controls::kHistoryBox, view_.readText(controls::kHistoryBox) + name + "\r\n");
    logged_ += name + "\r\n";
    const std::int32_t row = view_.appendLogRow();
    view_.setLogCell(row, log_columns::kTime, clockText(kTimeStyle, now_()));
    if (view_.isChecked(controls::kGreetingSwitch)) {
      view_.setLogCell(row, log_columns::kGreeting, greetingFor(name));
      view_.setLogCell(row, log_columns::kState, gbk(u8"正在"));
      view_.setLogCell(row, log_columns::kRoom, view_.readText(controls::kRoomBox));
      const Line line = sendChatLine([&] { return greetingFor(name); });
      if (line != Line::Sent) return unsent(row, line);
    }
    for (const controls::ExtraLine& extra : controls::kExtraLines) {
      if (!view_.isChecked(extra.switchBox)) continue;
      const Line line = sendChatLine([&] { return view_.readText(extra.textBox); });
      if (line != Line::Sent) return unsent(row, line);
    }
    view_.setLogCell(row, log_columns::kState, gbk(u8"完成"));
    // A new name's history test dispatched nothing and, with nothing to send, no wait did
    // either: without this a chat of thousands of new names would freeze the window.
    dispatch();
    return !abandoned();
  }

  void dispatch() {
    if (!abandoned() && dispatchPending_) dispatchPending_();
  }

  // Greeted only as a whole line of the history: a name inside a longer greeted name (张三 in
  // 张三丰) is another person's.
  bool alreadyGreeted(const Text& name) {
    const Text history = view_.readText(controls::kHistoryBox);
    return holdsLine(history, name, [this] { dispatch(); });
  }

  Text greetingFor(const Text& name) {
    return view_.readText(controls::kGreetingBeforeBox) + name +
           view_.readText(controls::kGreetingAfterBox);
  }

  // The line is formed only after the clicks, from the boxes as they are then. Control
  // bytes are dropped here too, so nothing typed can press a key, whatever the boxes hold.
  // The clicks may give the client the front by themselves, so the whole line is one turn at
  // the desk, ended as soon as its Enter is down.
  template <typename FormLine>
  Line sendChatLine(FormLine formLine) {
    if (channelGone_) return Line::NotSent;
    if (state_->unenteredLineIn == channel_) {
      const Line earlier = inTurn([&] { return pressEnter(); });
      if (earlier != Line::Sent) return earlier;
    }
    return inTurn([&] { return clickTypeAndEnter(formLine); });
  }

  template <typename Steps>
  Line inTurn(Steps steps) {
    client_.beginTurn(channel_);
    const Line line = steps();
    client_.giveFrontBack();
    return line;
  }

  template <typename FormLine>
  Line clickTypeAndEnter(FormLine formLine) {
    const ClientPoint input = client::kChatInputPoint;
    client_.setTopmost(channel_);
    if (!pause(client::kClickSettleMs)) return Line::Abandoned;
    client_.postMouseAt(channel_, input.x, input.y);
    if (!pause(client::kClickSettleMs)) return Line::Abandoned;
    client_.postMouseAt(channel_, input.x, input.y);
    if (!pause(client::kClickSettleMs)) return Line::Abandoned;
    client_.typeText(channel_, withoutControlBytes(formLine()));
    if (!pause(client::kBeforeEnterMs)) return Line::Abandoned;
    return pressEnter();
  }

  // A line whose Enter did not reach the client stays in its input until an Enter does.
  Line pressEnter() {
    const bool inFront = client_.bringToFront(channel_);
    const bool entered = inFront && !abandoned() && client_.sendKey(channel_, client::kEnterKey);
    if (abandoned()) return Line::Abandoned;
    state_->unenteredLineIn = entered ? 0 : channel_;
    return entered ? Line::Sent : Line::NotSent;
  }

  // A line without its Enter was not sent, and the row says so. A client that is still there
  // but could not be brought to the front gets no more lines this tick: the names after this
  // one stay unread, so the next tick finds them again. A client that has closed takes no
  // more lines at all: the names after this one are still logged, each row saying it was not
  // sent.
  bool unsent(std::int32_t row, Line line) {
    if (line == Line::Abandoned) return false;
    view_.setLogCell(row, log_columns::kState, gbk(u8"失败"));
    channelGone_ = channelGone_ || !client_.windowExists(channel_);
    return channelGone_;
  }

  void restorePeriod() { view_.setTimerPeriod(readInteger(view_.readText(controls::kPeriodBox))); }

  ReceptionViewPort& view_;
  ClientAutomationPort& client_;
  NameReader& names_;
  const std::function<void()> dispatchPending_;
  const Clock now_;
  const ChatReading reading_;
  const std::shared_ptr<CycleState> state_;
  Text room_;
  WindowHandle channel_ = 0;
  bool channelGone_ = false;
  Text logged_;  // what this tick appended to the history
};

ReceptionCycle::ReceptionCycle(ReceptionViewPort& view, ClientAutomationPort& client,
                               NameReader& names, std::function<void()> dispatchPending, Clock now,
                               ChatReading reading)
    : view_(view),
      client_(client),
      names_(names),
      dispatchPending_(std::move(dispatchPending)),
      now_(std::move(now)),
      reading_(reading) {}

ReceptionCycle::~ReceptionCycle() {
  abandon();
}

void ReceptionCycle::abandon() {
  state_->abandoned = true;
}

void ReceptionCycle::run() {
  if (state_->running || state_->abandoned) return;
  const std::shared_ptr<CycleState> state = state_;  // may outlive *this from here on
  state->running = true;
  struct RunningMark {
    CycleState& state;
    ~RunningMark() { state.running = false; }
  } mark{*state};
  Tick(*this).run();
}

}  // namespace brindel
