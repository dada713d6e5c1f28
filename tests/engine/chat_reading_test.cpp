// Reading only the new part of each copy must change nothing but the cost: random sequences of
// copies and of what happens around them (reads of the names that fail among them) run through
// two cycles, one reading only what is new and one reading the whole copy every tick, and every
// effect of the two must be the same.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "engine/gbk.h"
#include "engine/reception_cycle.h"
#include "support/name_readers.h"
#include "tests/fakes/fake_ports.h"

namespace brindel {
namespace {

using fakes::CallLog;
using fakes::FakeClient;
using fakes::FakeView;

constexpr int kSequences = 60;
constexpr int kTicksPerSequence = 14;

// Names chosen to meet the history's caseless substring test and the removal of control bytes:
// names inside names, case variants, empty names, double-byte names.
const std::vector<Text>& namePool() {
  static const std::vector<Text> pool = {"A",
                                         "a",
                                         "AB",
                                         "ab",
                                         "B",
                                         "Ab",
                                         "BC",
                                         "abc",
                                         "C",
                                         "",
                                         "\x01"
                                         "D",
                                         "D",
                                         "E\tE",
                                         gbk(u8"张三"),
                                         gbk(u8"张"),
                                         gbk(u8"三"),
                                         gbk(u8"张三丰"),
                                         gbk(u8"李四")};
  return pool;
}

enum class Trouble {
  None,
  StopBefore,       // the stop button between ticks: stopped, the history emptied
  StartBefore,      // the start button between ticks
  StopInAWait,      // the stop button pressed while a line is being typed
  RestartBefore,    // stop and start again between ticks: the history emptied
  RestartInAWait,   // stop and start again while a line is being typed
  MenuNeverOpens,   // the tick gives up before copying
  NotInFront,       // the copy chord cannot be pressed
  CopyUnchanged,    // the clipboard does not change after the chord
  FrontLost,        // the client is lost to another window while lines are typed
  SearchFails,      // the reader's objects fail: no names, and the read says so
  GroupUnreadable,  // the reader's objects fail on the last name: it reads as empty
};
constexpr int kTroubles = 11;

struct TickPlan {
  Text chat;
  bool greeting = false;
  bool firstLine = false;
  Trouble trouble = Trouble::None;
  int linesBeforeTrouble = 0;
};

// The client's chat: lines are only appended, and the oldest ones dropped.
class ChatModel {
 public:
  explicit ChatModel(std::mt19937& random) : random_(random) {}

  Text next() {
    switch (pick(10)) {
      case 0:
      case 1:
        break;  // the same chat again
      case 2:
        dropOldest(1 + pick(3));
        break;
      case 3:
        lines_.clear();  // another channel, or a client started anew
        [[fallthrough]];
      default:
        append(1 + pick(3));
    }
    if (pick(4) == 0) dropOldest(1 + pick(2));
    Text chat;
    for (std::size_t i = 0; i < lines_.size(); ++i) {
      chat += lines_[i];
      // Now and then the last line still waits for its line end.
      if (i + 1 < lines_.size() || pick(5) != 0) chat += "\r\n";
    }
    return chat;
  }

  int pick(int below) { return std::uniform_int_distribution<int>(0, below - 1)(random_); }

 private:
  void append(int count) {
    for (int i = 0; i < count; ++i) lines_.push_back(randomLine());
  }
  void dropOldest(int count) {
    lines_.erase(lines_.begin(), lines_.begin() + std::min<std::size_t>(count, lines_.size()));
  }
  Text randomLine() {
    const std::vector<Text>& names = namePool();
    const Text& name = names[pick(static_cast<int>(names.size()))];
    switch (pick(5)) {
      case 0:
        return "chat " + std::to_string(pick(3));
      case 1:  // two notices on one line
        return notice(name) + notice(names[pick(static_cast<int>(names.size()))]);
      default:
        return notice(name);
    }
  }
  static Text notice(const Text& name) { return gbk(u8"通知： [") + name + gbk(u8"] 进入 [大厅]"); }

  std::mt19937& random_;
  std::vector<Text> lines_;
};

// One main window and one client with the cycle that works them.
struct World {
  explicit World(ReceptionCycle::ChatReading reading)
      : cycle(
            view, client, names, {},
            [] {
              return ClockTime{9, 5, 3};
            },
            reading) {
    view.texts[ControlId::编辑框_频道] = "1234";
    view.texts[ControlId::编辑框_频道1] = "500";
    view.texts[ControlId::编辑框_接待内容前] = "Hi ";
    view.texts[ControlId::编辑框_接待内容1] = "line 1";
  }

  void tick(const TickPlan& plan) {
    client.clipboard = plan.chat;
    setChecked(ControlId::选择框_接待语, plan.greeting);
    setChecked(ControlId::选择框1, plan.firstLine);
    prepare(plan);
    cycle.run();
    client.whileWaiting = {};
    client.menuOpenings = -1;
    client.refusedFronts = 0;
    client.copyDelayMs = 0;
    names.next = fakes::FailingNames::Failure::None;
  }

  void prepare(const TickPlan& plan) {
    switch (plan.trouble) {
      case Trouble::None:
        break;
      case Trouble::StopBefore:
        stop();
        break;
      case Trouble::StartBefore:
        view.stopped = false;
        break;
      case Trouble::StopInAWait:
        client.whileWaiting = [this](std::int32_t) {
          if (!view.stopped) stop();
        };
        break;
      case Trouble::RestartBefore:
        stop();
        view.stopped = false;
        break;
      case Trouble::RestartInAWait:
        client.whileWaiting = [this, restarted = false](std::int32_t) mutable {
          if (std::exchange(restarted, true)) return;
          stop();
          view.stopped = false;
        };
        break;
      case Trouble::MenuNeverOpens:
        client.menuOpenings = 0;
        break;
      case Trouble::NotInFront:
        client.refusedFronts = 1;
        break;
      case Trouble::CopyUnchanged:
        client.copyDelayMs = -1;
        break;
      case Trouble::FrontLost:
        client.whileWaiting = [this, lines = plan.linesBeforeTrouble](std::int32_t) {
          if (log.count("sendKey") >= static_cast<std::size_t>(lines)) client.refusedFronts = -1;
        };
        break;
      case Trouble::SearchFails:
        names.next = fakes::FailingNames::Failure::SearchFailed;
        break;
      case Trouble::GroupUnreadable:
        names.next = fakes::FailingNames::Failure::LastGroupUnreadable;
        break;
    }
  }

  void stop() {
    view.stopped = true;
    view.texts[ControlId::超级编辑框1].clear();
  }
  void setChecked(ControlId box, bool on) {
    if (on) {
      view.checked.insert(box);
    } else {
      view.checked.erase(box);
    }
  }

  std::vector<std::string> effects() const { return log.except({"readText", "isChecked"}); }
  Text history() { return view.texts[ControlId::超级编辑框1]; }

  CallLog log;
  FakeView view{log};
  FakeClient client{log};
  fakes::FailingNames names;
  ReceptionCycle cycle;
};

TickPlan planTick(ChatModel& chat) {
  TickPlan plan;
  plan.chat = chat.next();
  plan.greeting = chat.pick(3) != 0;
  plan.firstLine = chat.pick(3) == 0;
  plan.trouble =
      chat.pick(3) == 0 ? static_cast<Trouble>(1 + chat.pick(kTroubles - 1)) : Trouble::None;
  plan.linesBeforeTrouble = chat.pick(3);
  return plan;
}

std::size_t historyReads(const World& world) {
  const std::string read = "readText(" + fakes::controlName(ControlId::超级编辑框1) + ")";
  return std::ranges::count(world.log.all(), read);
}

TEST(ChatReading, ReadingOnlyTheNewPartChangesNoEffect) {
  int ticksThatSkippedNames = 0;
  for (int sequence = 0; sequence < kSequences; ++sequence) {
    std::mt19937 random(static_cast<unsigned>(sequence));
    ChatModel chat(random);
    World newOnly(ReceptionCycle::ChatReading::NewOnly);
    World whole(ReceptionCycle::ChatReading::Whole);
    for (int tick = 0; tick < kTicksPerSequence; ++tick) {
      const TickPlan plan = planTick(chat);
      const std::size_t readsBefore[] = {historyReads(newOnly), historyReads(whole)};
      newOnly.tick(plan);
      whole.tick(plan);
      SCOPED_TRACE("sequence " + std::to_string(sequence) + ", tick " + std::to_string(tick));
      ASSERT_EQ(newOnly.effects(), whole.effects());
      ASSERT_EQ(newOnly.view.rows, whole.view.rows);
      ASSERT_EQ(newOnly.history(), whole.history());
      ASSERT_EQ(newOnly.view.periodsSet(), whole.view.periodsSet());
      // Each name's history test reads the history once; reading only the new part adds two
      // reads of its own a tick, and tests fewer names.
      const std::size_t readsNewOnly = historyReads(newOnly) - readsBefore[0];
      const std::size_t readsWhole = historyReads(whole) - readsBefore[1];
      if (readsNewOnly < readsWhole) ++ticksThatSkippedNames;
    }
  }
  // Without this the test could pass with the new part never taken alone.
  EXPECT_GT(ticksThatSkippedNames, kSequences * kTicksPerSequence / 10);
}

}  // namespace
}  // namespace brindel
