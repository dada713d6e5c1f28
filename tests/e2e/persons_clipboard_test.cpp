// The clipboard stays the person's while Brindel copies the client's chat through it: a copy of
// the person's is never taken for the chat, and a paste gets what the person copied, while
// reception runs and after a stop. The person's program is a process of its own whose window
// owns its copy (tests/automation/support/clipboard_person).

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/gbk.h"
#include "support/fault_fixture.h"
#include "tests/support/clipboard_snapshot.h"
#include "tests/support/copying_program.h"

namespace brindel::e2e {
namespace {

using test_support::CopyingProgram;
using test_support::handlingMessagesUntil;
using test_support::pastedText;
using test_support::pasteOf;
using ::testing::ElementsAre;

constexpr DWORD kTimeoutMs = 30000;

using PersonsClipboardTest = FaultTest;

// The person's program copies a note that holds an entry notice 20 ms after each Ctrl+C that it
// sees Brindel press; the client copies its chat 150 ms after it. The note is taken for the
// person's, never for the chat, tick after tick; the client's copy of each tick is read.
TEST_F(PersonsClipboardTest, APersonsCopyBetweenTheChordAndTheClientsCopyIsNeverGreeted) {
  const std::u8string note = u8"通知： [路人丙] 进入 [大厅]";
  const std::u8string copying = u8"text=" + note;
  CopyingProgram person(BRINDEL_CLIPBOARD_PERSON, {u8"on-chord", copying});
  ASSERT_TRUE(person.copied());
  SimClientProgram client(
      room_, joined({{"--copy-delay", "150"}, noticesAt(0, {u8"甲一"}), cuedNotices({u8"甲二"})}));
  BrindelProgram brindel;
  ASSERT_TRUE(startsAndGreets(client, brindel, 1));
  const int copies = person.copies();
  ASSERT_TRUE(handlingMessagesUntil([&] { return person.copies() >= copies + 5; }, kTimeoutMs))
      << "the person's program did not copy after Brindel's chords";

  EXPECT_TRUE(greetsOnlyTheNewcomer(brindel, client, u8"甲二"));
  EXPECT_THAT(client.textsOf("sent"), ElementsAre(greetingFor(u8"甲一"), greetingFor(u8"甲二")));
  EXPECT_EQ(brindel.logRowCount(), 2);
  brindel.click(ControlId::按钮2);
  EXPECT_TRUE(handlingMessagesUntil([&] { return pastedText() == utf16(note); }, 3000))
      << "after the stop a paste gets " << ::testing::PrintToString(pastedText());
}

struct PersonsCopy {
  const char* what;
  std::vector<std::u8string_view> formats;  // as the person's program copies them
  UINT pasted;                              // the format a paste takes
};

class PersonsCopyTest : public PersonsClipboardTest,
                        public ::testing::WithParamInterface<PersonsCopy> {
 protected:
  static constexpr DWORD kLookingMs = 6000;
  static constexpr DWORD kLookPauseMs = 40;

  // Looks at what a paste gets for a while: how many of the looks found the person's copy.
  std::pair<int, int> looksFinding(const std::string& copied) const {
    int looks = 0, found = 0;
    for (const ULONGLONG end = GetTickCount64() + kLookingMs; GetTickCount64() < end; ++looks) {
      if (pasteOf(GetParam().pasted) == copied) ++found;
      Sleep(kLookPauseMs);
    }
    return {found, looks};
  }
};

// The person's program copies once before reception, to show what its copy is, and again while
// reception runs beside the Unicode client.
TEST_P(PersonsCopyTest, APasteGetsThePersonsCopyWhileReceptionRunsAndAfterAStop) {
  CopyingProgram person(BRINDEL_CLIPBOARD_PERSON, GetParam().formats);
  ASSERT_TRUE(person.copied());
  const std::string copied = pasteOf(GetParam().pasted);
  ASSERT_FALSE(copied.empty());
  SimClientProgram client(room_,
                          joined({noticesAt(0, {u8"乙一"}), cuedNotices({u8"乙二", u8"乙三"})}));
  BrindelProgram brindel;
  ASSERT_TRUE(startsAndGreets(client, brindel, 1));
  ASSERT_TRUE(person.copyAgain());

  client.cue();
  const std::pair<int, int> firstHalf = looksFinding(copied);
  client.cue();
  const std::pair<int, int> secondHalf = looksFinding(copied);
  const int found = firstHalf.first + secondHalf.first;
  const int looks = firstHalf.second + secondHalf.second;
  EXPECT_GE(found * 10, looks * 9) << found << " of " << looks << " looks found the person's copy";
  ASSERT_TRUE(client.waitFor("sent", 3, kTimeoutMs));
  EXPECT_THAT(client.textsOf("sent"),
              ElementsAre(greetingFor(u8"乙一"), greetingFor(u8"乙二"), greetingFor(u8"乙三")));
  EXPECT_GE(client.countOf("copy"), 10u) << "reception stopped copying while the person looked";

  brindel.click(ControlId::按钮2);
  const std::size_t copiesAtStop = client.countOf("copy");
  Sleep(1000);  // a tick under way at the stop finishes
  EXPECT_LE(client.countOf("copy"), copiesAtStop + 1);
  EXPECT_EQ(pasteOf(GetParam().pasted), copied) << "after the stop";
}

INSTANTIATE_TEST_SUITE_P(
    Copies, PersonsCopyTest,
    ::testing::Values(PersonsCopy{"Text", {u8"text=下午三点开会，记得带报告"}, CF_UNICODETEXT},
                      PersonsCopy{"Picture", {u8"picture=400"}, CF_DIB}),
    [](const auto& info) { return std::string(info.param.what); });

}  // namespace
}  // namespace brindel::e2e
