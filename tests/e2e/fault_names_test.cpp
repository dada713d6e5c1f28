// Names as strangers choose them: empty, made of pattern and markup characters, holding
// control bytes. What reaches the client is recorded byte by byte, Enter and Tab included.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/gbk.h"

#include "support/fault_fixture.h"

namespace brindel::e2e {
namespace {

using ::testing::Each;
using ::testing::ElementsAreArray;
using ::testing::SizeIs;

using NameFaultTest = FaultTest;

Text printableBytes(Text name) {
  std::erase_if(name, [](char byte) {
    const auto value = static_cast<unsigned char>(byte);
    return value < 0x20 || value == 0x7F;
  });
  return name;
}

// A Tab or CR typed as a character could press a key in the client; a name that is empty, or
// empty once its control bytes go, is no one to greet.
TEST_F(NameFaultTest, TypesOnlyThePrintableBytesOfANameAndSkipsNamesLeftEmpty) {
  const std::vector<Text> names{
      "",
      gbk(u8"[左]右(括){号}"),
      "\t\x01",
      gbk(u8"斜\\点.尖<与&号"),
      gbk(u8"引\"号'单"),
      gbk(u8"制") + "\t" + gbk(u8"表") + "\r" + gbk(u8"回") + "\x01" + gbk(u8"车") + "\x7F",
  };
  SimClientProgram client(room_, joined({rawNoticesAt(0, names), cuedNotices({u8"新人"})}));
  std::vector<Text> greetings;
  Text history;
  for (const Text& name : names) {
    if (printableBytes(name).empty()) continue;
    greetings.push_back(gbkGreetingFor(printableBytes(name)));
    history += printableBytes(name) + "\r\n";
  }
  BrindelProgram brindel;
  ASSERT_TRUE(startsAndGreets(client, brindel, greetings.size()));
  ASSERT_TRUE(settles(client));
  EXPECT_THAT(client.typedLines(), ElementsAreArray(greetings));
  EXPECT_THAT(client.textsOf("key"), Each(std::string("enter")));
  EXPECT_THAT(client.textsOf("key"), SizeIs(greetings.size()));
  EXPECT_EQ(brindel.text(ControlId::超级编辑框1), history);
  EXPECT_EQ(brindel.logRowCount(), static_cast<int>(greetings.size()));

  EXPECT_TRUE(greetsOnlyTheNewcomer(brindel, client, u8"新人"));
  greetings.push_back(gbkGreetingFor(gbk(u8"新人")));
  EXPECT_THAT(client.typedLines(), ElementsAreArray(greetings));
  EXPECT_THAT(client.textsOf("key"), SizeIs(greetings.size()));
  EXPECT_EQ(brindel.text(ControlId::超级编辑框1), history + gbk(u8"新人\r\n"));
}

}  // namespace
}  // namespace brindel::e2e
