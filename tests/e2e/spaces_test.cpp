// Spaces are ordinary characters all the way into the client's chat: in an entrant's name, in
// the greeting's two boxes and in an extra line, the line the client sends keeps every one.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/gbk.h"
#include "support/e2e_fixture.h"

namespace brindel::e2e {
namespace {

using ::testing::ElementsAre;

constexpr DWORD kGreetingTimeoutMs = 30000;

using SpacesTest = EndToEndTest;

TEST_F(SpacesTest, ReachTheClientsChatInNamesGreetingsAndLines) {
  SimClientProgram client(room_, noticesAt(0, {u8"李 四"}));
  ASSERT_TRUE(client.waitForWindow());
  BrindelProgram brindel;
  ASSERT_TRUE(brindel.window());
  brindel.setText(ControlId::编辑框_接待内容前, gbk(u8"欢迎 "));
  brindel.setText(ControlId::编辑框_接待内容后, gbk(u8" 光临 本频道"));
  brindel.setText(ControlId::编辑框_接待内容1, gbk(u8" 兼职  请打1 "));
  brindel.click(ControlId::选择框1);
  brindel.startReception(room_);

  ASSERT_TRUE(client.waitFor("sent", 2, kGreetingTimeoutMs));
  EXPECT_THAT(client.textsOf("sent"),
              ElementsAre(utf8(u8"欢迎 李 四 光临 本频道"), utf8(u8" 兼职  请打1 ")));
  EXPECT_EQ(brindel.text(ControlId::超级编辑框1), gbk(u8"李 四\r\n"));
}

}  // namespace
}  // namespace brindel::e2e
