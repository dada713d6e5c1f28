// Brindel beside a client of ANSI windows: its greeting and extra lines reach the client byte
// by byte, each byte of a GBK character a WM_CHAR of its own, and arrive byte-exact.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/gbk.h"

#include "support/e2e_fixture.h"

namespace brindel::e2e {
namespace {

using ::testing::Each;
using ::testing::ElementsAre;
using ::testing::SizeIs;

constexpr DWORD kGreetingTimeoutMs = 30000;

using AnsiClientTest = EndToEndTest;

TEST_F(AnsiClientTest, GetsTheGreetingAndTheExtraLineByteExactOneByteAPostedCharacter) {
  SimClientProgram client(room_, ansiClient(noticesAt(0, {u8"王五"})));
  ASSERT_TRUE(client.waitForWindow());
  BrindelProgram brindel;
  ASSERT_TRUE(brindel.window());
  brindel.click(ControlId::选择框1);
  brindel.startReception(room_);

  ASSERT_TRUE(client.waitFor("sent", 2, kGreetingTimeoutMs));
  ASSERT_TRUE(client.waitFor("copy", client.countOf("copy") + 3, kGreetingTimeoutMs));
  EXPECT_THAT(client.typedLines(), ElementsAre(gbkGreetingFor(gbk(u8"王五")), gbk(u8"兼职请打1")));
  EXPECT_THAT(client.textsOf("sent"), ElementsAre(greetingFor(u8"王五"), utf8(u8"兼职请打1")));
  EXPECT_THAT(client.textsOf("char"), Each(SizeIs(2))) << "a WM_CHAR held more than one byte";
  ASSERT_EQ(brindel.logRowCount(), 1);
  EXPECT_EQ(brindel.logCell(0, 2), gbkGreetingFor(gbk(u8"王五")));
  EXPECT_EQ(brindel.logCell(0, 4), room_);
}

}  // namespace
}  // namespace brindel::e2e
