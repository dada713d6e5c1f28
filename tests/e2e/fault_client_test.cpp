// Brindel with a client that goes away and comes back, and with a client whose menu fails for
// a while: nothing is copied or greeted meanwhile, and afterwards reception goes on where it
// was, greeting nobody twice.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/fault_fixture.h"

namespace brindel::e2e {
namespace {

using ::testing::Each;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Not;

using ClientFaultTest = FaultTest;

TEST_F(ClientFaultTest, PollsWhileNoClientRunsAndGreetsOnlyNewNamesOfTheNextOne) {
  BrindelProgram brindel;
  ASSERT_TRUE(brindel.window());
  {
    SimClientProgram first(room_, noticesAt(0, {u8"周一"}), ".first");
    HWND channel = first.waitForWindow();
    ASSERT_TRUE(channel);
    brindel.startReception(room_);
    ASSERT_TRUE(first.waitFor("sent", 1, kGreetingTimeoutMs));
    PostMessageA(channel, WM_CLOSE, 0, 0);
    ASSERT_TRUE(first.process().waitForExit(10000));
  }

  EXPECT_TRUE(keepsAnswering(brindel, 1500));  // several periods without a client
  EXPECT_EQ(brindel.logRowCount(), 1);
  EXPECT_TRUE(brindel.showsRunning());

  SimClientProgram second(
      room_, joined({noticesAt(0, {u8"周一", u8"周二"}), cuedNotices({u8"周三"})}), ".second");
  ASSERT_TRUE(second.waitForWindow());
  ASSERT_TRUE(second.waitFor("sent", 1, kGreetingTimeoutMs));
  EXPECT_TRUE(greetsOnlyTheNewcomer(brindel, second, u8"周三"));
  EXPECT_THAT(second.textsOf("sent"), ElementsAre(greetingFor(u8"周二"), greetingFor(u8"周三")));
}

struct MenuFaultCase {
  const char* name;
  sim::MenuMode mode;
  const char* menuShown;  // the menu's size while it fails; null when it does not open
};

class MenuFault : public FaultTest, public ::testing::WithParamInterface<MenuFaultCase> {};

TEST_P(MenuFault, CopiesAndGreetsNothingWhileTheMenuFailsAndResumesAfterIt) {
  SimClientProgram client(room_,
                          joined({noticesAt(0, {u8"吴一"}), cuedNotices({u8"吴二", u8"吴三"})}));
  BrindelProgram brindel;
  ASSERT_TRUE(startsAndGreets(client, brindel, 1));

  client.setMenuMode(GetParam().mode);
  const std::size_t copies = client.countOf("copy");
  const std::size_t chords = client.countOf("chord");
  const std::size_t menus = client.countOf("menu");
  client.cue();                                // 吴二 enters while the menu fails
  EXPECT_TRUE(keepsAnswering(brindel, 3000));  // longer than a cycle's tries for the menu
  EXPECT_LE(client.countOf("copy"), copies + 1) << "copied although the menu failed";
  EXPECT_LE(client.countOf("chord"), chords + 1) << "pressed the copy without a menu";
  EXPECT_EQ(client.countOf("sent"), 1u);
  EXPECT_EQ(brindel.logRowCount(), 1);
  std::vector<std::string> menusDuringFault = client.textsOf("menu");
  menusDuringFault.erase(menusDuringFault.begin(), menusDuringFault.begin() + menus);
  if (GetParam().menuShown) {
    EXPECT_THAT(menusDuringFault, Not(IsEmpty()));
    EXPECT_THAT(menusDuringFault, Each(std::string(GetParam().menuShown)));
  } else {
    EXPECT_THAT(menusDuringFault, IsEmpty());
  }

  client.setMenuMode(sim::MenuMode::Short);
  ASSERT_TRUE(client.waitFor("sent", 2, kGreetingTimeoutMs));
  EXPECT_TRUE(greetsOnlyTheNewcomer(brindel, client, u8"吴三"));
  EXPECT_THAT(client.textsOf("sent"),
              ElementsAre(greetingFor(u8"吴一"), greetingFor(u8"吴二"), greetingFor(u8"吴三")));
}

INSTANTIATE_TEST_SUITE_P(
    Modes, MenuFault,
    ::testing::Values(MenuFaultCase{"NeverOpens", sim::MenuMode::Never, nullptr},
                      MenuFaultCase{"WrongSize", sim::MenuMode::WrongSize, "156x170"}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace brindel::e2e
