// An empty room number is held by every title: reception with it must find no channel, and so
// click and type nowhere, whatever windows of the client's class are open.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/controls.h"
#include "engine/gbk.h"
#include "engine/reception_cycle.h"
#include "support/name_readers.h"
#include "tests/fakes/fake_ports.h"

namespace brindel {
namespace {

using fakes::CallLog;
using fakes::FakeClient;
using fakes::FakeView;
using testing::ElementsAre;
using testing::IsEmpty;

Text notice(const Text& name) {
  return gbk(u8"通知： [") + name + gbk(u8"] 进入 [大厅]\r\n");
}

// Every call that reaches the client's windows or the keyboard.
const std::initializer_list<std::string_view> kInput = {
    "setTopmost", "postMouse", "postMouseAt", "bringToFront", "keepPersonsClipboard",
    "pressChord", "typeText",  "sendKey",     "giveFrontBack"};

class EmptyRoomTest : public testing::Test {
 protected:
  EmptyRoomTest() {
    view.texts[controls::kRoomBox] = "1234";
    view.texts[controls::kPeriodBox] = "500";
    view.timerPeriod = 500;
    view.checked.insert(controls::kGreetingSwitch);
    view.texts[controls::kGreetingBeforeBox] = "Hi ";
    client.clipboard = notice("A");
  }

  void runTicks(int ticks) {
    for (int i = 0; i < ticks; ++i) {
      cycle.run();
      client.passTime(500);
    }
  }

  CallLog log;
  FakeView view{log};
  FakeClient client{log};
  ReceptionCycle cycle{view, client, fakes::noticeNames(), [] {},
                       [] {
                         return ClockTime{9, 5, 3};
                       }};
};

TEST_F(EmptyRoomTest, NeitherClicksNorTypesAndKeepsTicking) {
  view.texts[controls::kRoomBox] = "";
  runTicks(3);
  EXPECT_THAT(log.only(kInput), IsEmpty());
  EXPECT_EQ(log.count("clipboardText"), 0u);
  EXPECT_THAT(view.rows, IsEmpty());
  EXPECT_THAT(view.periodsSet(), ElementsAre(0, 500, 0, 500, 0, 500));
}

// The person empties the box while reception runs: the next ticks touch the client no more.
TEST_F(EmptyRoomTest, EmptiedWhileReceivingStopsAllInput) {
  cycle.run();
  ASSERT_THAT(log.only({"typeText"}), ElementsAre("typeText(7,Hi A)"));
  const std::size_t inputBefore = log.only(kInput).size();

  view.texts[controls::kRoomBox] = "";
  client.clipboard += notice("B");
  client.passTime(500);
  runTicks(2);
  EXPECT_EQ(log.only(kInput).size(), inputBefore);
  EXPECT_EQ(view.rows.size(), 1u);
}

}  // namespace
}  // namespace brindel
