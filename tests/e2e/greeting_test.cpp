// Brindel against the simulated client, operated as a user would: each entrant greeted once,
// the extra lines, both menu layouts, and stop forgetting who was greeted.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/gbk.h"
#include "support/e2e_fixture.h"

namespace brindel::e2e {
namespace {

using ::testing::Each;
using ::testing::ElementsAre;
using ::testing::IsSupersetOf;

constexpr DWORD kGreetingTimeoutMs = 30000;

std::vector<std::string> withMenu(const char* mode, std::vector<std::string> options) {
  options.insert(options.begin(), {"--menu", mode});
  return options;
}

using GreetingTest = EndToEndTest;

TEST_F(GreetingTest, GreetsEachEntrantOnceInTheOrderOfTheirLastNotices) {
  SimClientProgram client(room_,
                          withMenu("alternate", noticesAt(0, {u8"张三", u8"李四", u8"张三"})));
  ASSERT_TRUE(client.waitForWindow());
  BrindelProgram brindel;
  ASSERT_TRUE(brindel.window());
  brindel.startReception(room_);

  ASSERT_TRUE(client.waitFor("sent", 2, kGreetingTimeoutMs));
  ASSERT_TRUE(client.waitFor("copy", client.countOf("copy") + 4, kGreetingTimeoutMs))
      << "reception stopped copying the chat";
  EXPECT_THAT(client.textsOf("sent"), ElementsAre(greetingFor(u8"李四"), greetingFor(u8"张三")));
  EXPECT_EQ(brindel.logRowCount(), 2);
  EXPECT_THAT(client.textsOf("menu"), IsSupersetOf({"156x158", "156x188"}));
}

TEST_F(GreetingTest, SendsTheTickedExtraLinesAfterTheGreetingThroughTheTallMenu) {
  SimClientProgram client(room_, withMenu("188", noticesAt(0, {u8"王五"})));
  ASSERT_TRUE(client.waitForWindow());
  BrindelProgram brindel;
  ASSERT_TRUE(brindel.window());
  brindel.click(ControlId::选择框1);
  brindel.click(ControlId::选择框3);
  brindel.startReception(room_);

  ASSERT_TRUE(client.waitFor("sent", 3, kGreetingTimeoutMs));
  ASSERT_TRUE(client.waitFor("copy", client.countOf("copy") + 3, kGreetingTimeoutMs));
  EXPECT_THAT(client.textsOf("sent"),
              ElementsAre(greetingFor(u8"王五"), utf8(u8"兼职请打1"), utf8(u8"找人请打3")));
  EXPECT_THAT(client.textsOf("menu"), Each(std::string("156x188")));
  EXPECT_EQ(brindel.logRowCount(), 1);
}

TEST_F(GreetingTest, StopForgetsTheGreetedSoThatTheNextStartGreetsAgain) {
  SimClientProgram client(room_, noticesAt(0, {u8"赵六"}));
  ASSERT_TRUE(client.waitForWindow());
  BrindelProgram brindel;
  ASSERT_TRUE(brindel.window());
  brindel.startReception(room_);
  ASSERT_TRUE(client.waitFor("sent", 1, kGreetingTimeoutMs));

  brindel.click(ControlId::按钮2);
  const std::size_t copiesAtStop = client.countOf("copy");
  Sleep(1500);
  EXPECT_LE(client.countOf("copy"), copiesAtStop + 1) << "a stopped reception went on copying";
  EXPECT_EQ(client.countOf("sent"), 1u);

  brindel.click(ControlId::按钮1);
  ASSERT_TRUE(client.waitFor("sent", 2, kGreetingTimeoutMs));
  EXPECT_THAT(client.textsOf("sent"), ElementsAre(greetingFor(u8"赵六"), greetingFor(u8"赵六")));
  EXPECT_EQ(brindel.logRowCount(), 2);
}

// A short name inside a longer one is another person: 张三丰, then 张三 and 三, each greeted once.
TEST_F(GreetingTest, ANameInsideAGreetedNameIsGreetedToo) {
  SimClientProgram client(room_, noticesAt(0, {u8"张三丰", u8"张三", u8"三", u8"张三"}));
  ASSERT_TRUE(client.waitForWindow());
  BrindelProgram brindel;
  ASSERT_TRUE(brindel.window());
  brindel.startReception(room_);
  ASSERT_TRUE(client.waitFor("sent", 3, kGreetingTimeoutMs));
  ASSERT_TRUE(client.waitFor("copy", client.countOf("copy") + 4, kGreetingTimeoutMs));
  EXPECT_THAT(client.textsOf("sent"),
              ElementsAre(greetingFor(u8"张三丰"), greetingFor(u8"三"), greetingFor(u8"张三")));
  EXPECT_EQ(brindel.logRowCount(), 3);
  EXPECT_EQ(brindel.text(ControlId::超级编辑框1), gbk(u8"张三丰\r\n三\r\n张三\r\n"));
}

// GBK has no cat face: Brindel greets the name with one "?" in its place and the rest of the
// line whole, logs it so, and greets it once.
TEST_F(GreetingTest, ANameWithACharacterOutsideGbkIsGreetedWithAQuestionMarkInItsPlace) {
  SimClientProgram client(room_, utf8NoticesAt(0, {u8"小🐱明", u8"李四"}));
  ASSERT_TRUE(client.waitForWindow());
  BrindelProgram brindel;
  ASSERT_TRUE(brindel.window());
  brindel.startReception(room_);

  ASSERT_TRUE(client.waitFor("sent", 2, kGreetingTimeoutMs));
  ASSERT_TRUE(client.waitFor("copy", client.countOf("copy") + 4, kGreetingTimeoutMs));
  EXPECT_THAT(client.textsOf("sent"), ElementsAre(utf8(u8"欢迎【小?明】用户光临本频道"),
                                                  utf8(u8"欢迎【李四】用户光临本频道")));
  EXPECT_THAT(client.typedLines(),
              ElementsAre(Text("\xBB\xB6\xD3\xAD\xA1\xBE\xD0\xA1?\xC3\xF7\xA1\xBF\xD3\xC3\xBB\xA7"
                               "\xB9\xE2\xC1\xD9\xB1\xBE\xC6\xB5\xB5\xC0"),
                          gbk(u8"欢迎【李四】用户光临本频道")));
  EXPECT_EQ(brindel.logRowCount(), 2);
  EXPECT_EQ(brindel.logCell(0, 2), gbk(u8"欢迎【小?明】用户光临本频道"));
  EXPECT_EQ(brindel.text(ControlId::超级编辑框1), gbk(u8"小?明\r\n李四\r\n"));
}

}  // namespace
}  // namespace brindel::e2e
