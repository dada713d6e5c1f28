// NoticeNames, the reader that the program gives the cycle, on the real automation objects: the
// names of the entry notices, and a read that says it failed when an object failed. The failure
// here is real: the object is asked for by a ProgID that names none, so its creation fails as on
// a system without it.
#include "textwork/notice_names.h"

#include <gtest/gtest.h>

#include "engine/gbk.h"

namespace brindel {
namespace {

constexpr wchar_t kNoObject[] = L"Brindel.NoSuchObject";

Text notice(std::u8string_view name) {
  return gbk(u8"通知： [") + gbk(name) + gbk(u8"] 进入 [大厅]\r\n");
}

const Text kThreeNotices = notice(u8"张三") + notice(u8"李四") + notice(u8"张三");

struct ReaderCase {
  const char* what;
  NoticeObjects objects;
  Text chat;
  TextArray names;
  bool failed;
};

class NoticeNamesTest : public testing::TestWithParam<ReaderCase> {};

TEST_P(NoticeNamesTest, ReadsTheNamesAndSaysWhenAnObjectFailed) {
  const ReaderCase& c = GetParam();
  NoticeNames reader(c.objects);
  const NamesRead read = reader.namesIn(c.chat);
  EXPECT_EQ(read.names, c.names);
  EXPECT_EQ(read.failed, c.failed);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NoticeNamesTest,
    testing::Values(
        ReaderCase{"BothObjects", {}, kThreeNotices, {gbk(u8"李四"), gbk(u8"张三")}, false},
        ReaderCase{"NoNotices", {}, gbk(u8"大家好\r\n"), {}, false},
        ReaderCase{"NoPatternMatcher", {.patternMatcher = kNoObject}, kThreeNotices, {}, true},
        // Repeats are harmless to the cycle (its history test skips them); the read still
        // counts as failed, so the copy is read again.
        ReaderCase{"NoXmlDocument",
                   {.xmlDocument = kNoObject},
                   kThreeNotices,
                   {gbk(u8"张三"), gbk(u8"李四"), gbk(u8"张三")},
                   true},
        // No names, no set to build: nothing was lost.
        ReaderCase{"NoXmlDocumentAndNoNotices",
                   {.xmlDocument = kNoObject},
                   gbk(u8"大家好\r\n"),
                   {},
                   false}),
    [](const auto& info) { return std::string(info.param.what); });

}  // namespace
}  // namespace brindel
