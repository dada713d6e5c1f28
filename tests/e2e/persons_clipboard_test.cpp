// The clipboard stays the person's while Brindel copies the client's chat through it: a copy of
// the person's is never taken for the chat, and a paste gets what the person copied, while
// reception runs and after a stop. The person's program is a process of its own whose window
// owns its copy (tests/automation/support/clipboard_person).

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include "engine/gbk.h"
#include "support/console_runs.h"
#include "support/desk.h"
#include "support/fault_fixture.h"
#include "tests/support/clipboard_snapshot.h"
#include "tests/support/copying_program.h"

namespace brindel::e2e {
namespace {

using test_support::clipboardSnapshot;
using test_support::ClipboardSnapshot;
using test_support::CopyingProgram;
using test_support::formatsThatDiffer;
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

// A client that copies 700 ms after Ctrl+C, later than a tick waits for it: each late copy lands
// over the person's content when no tick is waiting any more.
class LateClientTest : public PersonsClipboardTest {
 protected:
  static constexpr const char* kCopyDelayMs = "700";
  static constexpr DWORD kLandedTimeoutMs = 5000;

  std::vector<std::string> lateClient(std::initializer_list<std::u8string_view> cued) const {
    std::vector<std::string> options =
        joined({{"--copy-delay", kCopyDelayMs}, noticesAt(0, {u8"丁一"})});
    for (std::u8string_view name : cued) {
      for (const std::string& option : cuedNotices({name})) options.push_back(option);
    }
    return options;
  }
  // Waits for the client's next Ctrl+C: its copy is then due, later than the tick's wait ends.
  static bool chordPressed(const SimClientProgram& client) {
    return client.waitFor("chord", client.countOf("chord") + 1, kTimeoutMs);
  }
};

// Reception reads each late copy a tick later and gives the person's content back as it lands:
// nearly every look at the clipboard finds the person's copy, and the entrants are greeted.
TEST_F(LateClientTest, ThePersonsCopyComesBackOverEachLateCopyAndEntrantsAreGreeted) {
  const std::u8string note = u8"text=晚到的复制不占剪贴板";
  CopyingProgram person(BRINDEL_CLIPBOARD_PERSON, {note});
  ASSERT_TRUE(person.copied());
  SimClientProgram client(room_, lateClient({u8"丁二"}));
  BrindelProgram brindel;
  ASSERT_TRUE(startsAndGreets(client, brindel, 1));

  int looks = 0, found = 0;
  const std::size_t copies = client.countOf("copy");
  for (const ULONGLONG end = GetTickCount64() + 6000; GetTickCount64() < end; ++looks) {
    if (pastedText() == L"晚到的复制不占剪贴板") ++found;
    Sleep(40);
  }
  EXPECT_GE(client.countOf("copy"), copies + 3) << "reception stopped copying while looked at";
  EXPECT_GE(found * 10, looks * 9) << found << " of " << looks << " looks found the person's copy";
  EXPECT_TRUE(greetsOnlyTheNewcomer(brindel, client, u8"丁二"));
  EXPECT_THAT(client.textsOf("sent"), ElementsAre(greetingFor(u8"丁一"), greetingFor(u8"丁二")));
}

// Reception ends while the client's copy is due: the person's copy is theirs again once it has
// landed, and Brindel, when it closes, ends with it given back.
struct Ending {
  const char* what;
  bool closes;
  std::function<void(const BrindelProgram&)> end;
};

void PrintTo(const Ending& ending, std::ostream* out) {
  *out << ending.what;
}

void pressEsc(const BrindelProgram& brindel) {
  ASSERT_TRUE(bringForward(brindel.window(), 5000));
  pressKey(VK_ESCAPE);
}

void clickCloseButton(const BrindelProgram& brindel) {
  PostMessageW(brindel.window(), WM_SYSCOMMAND, SC_CLOSE, 0);
}

// What the system sends each top-level window at log-off.
void endSession(const BrindelProgram& brindel) {
  DWORD_PTR answer = 0;
  ASSERT_TRUE(SendMessageTimeoutW(brindel.window(), WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF,
                                  SMTO_NORMAL, 5000, &answer));
  EXPECT_TRUE(answer);
  SendMessageTimeoutW(brindel.window(), WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF, SMTO_NORMAL, 5000,
                      &answer);
}

class LateClientEndingTest : public LateClientTest, public ::testing::WithParamInterface<Ending> {};

TEST_P(LateClientEndingTest, ThePersonsCopyIsTheirsAgainOnceTheDueCopyHasLanded) {
  CopyingProgram person(BRINDEL_CLIPBOARD_PERSON, {u8"text=停下以后还是我的", u8"picture=100"});
  ASSERT_TRUE(person.copied());
  const ClipboardSnapshot before = clipboardSnapshot();
  person.close();  // only what Brindel kept of it can come back
  SimClientProgram client(room_, lateClient({}));
  BrindelProgram brindel;
  ASSERT_TRUE(startsAndGreets(client, brindel, 1));

  ASSERT_TRUE(chordPressed(client));
  const std::size_t landed = client.countOf("copy");
  GetParam().end(brindel);
  if (GetParam().closes) {
    EXPECT_TRUE(brindel.process().waitForExit(10000)) << "Brindel did not end";
    EXPECT_EQ(brindel.process().exitCode(), 0u);
  }
  ASSERT_TRUE(client.waitFor("copy", landed + 1, kLandedTimeoutMs)) << "the due copy never came";
  EXPECT_TRUE(handlingMessagesUntil(
      [&] { return formatsThatDiffer(before, clipboardSnapshot()).empty(); }, 3000))
      << "a paste gets " << ::testing::PrintToString(pastedText());
}

INSTANTIATE_TEST_SUITE_P(Endings, LateClientEndingTest,
                         ::testing::Values(Ending{"Stop", false,
                                                  [](const BrindelProgram& brindel) {
                                                    brindel.click(ControlId::按钮2);
                                                  }},
                                           Ending{"Esc", true, pressEsc},
                                           Ending{"CloseButton", true, clickCloseButton},
                                           Ending{"EndOfSession", true, endSession}),
                         [](const auto& info) { return std::string(info.param.what); });

// The client check copies as a tick does and watches on for the late copy: it reports the copy,
// and once it has ended the person's copy is theirs again.
TEST_F(LateClientTest, ThePersonsCopyIsTheirsAgainAfterTheCheck) {
  CopyingProgram person(BRINDEL_CLIPBOARD_PERSON, {u8"text=检查之后还是我的"});
  ASSERT_TRUE(person.copied());
  SimClientProgram client(room_, lateClient({}));
  ASSERT_TRUE(client.waitForWindow());
  ASSERT_TRUE(client.waitFor("notice", 1, kTimeoutMs));

  const CommandResult result = runWithPipe(BRINDEL_CHECK_EXE, {room_}, 60000);
  ASSERT_TRUE(result.finished) << result.output;
  EXPECT_EQ(result.exitCode, 0u) << result.output;
  EXPECT_THAT(result.output, ::testing::HasSubstr("OK, late")) << result.output;
  EXPECT_THAT(result.output, ::testing::HasSubstr("distinct names: 1")) << result.output;
  ASSERT_EQ(client.countOf("copy"), 1u) << "the check's copy landed while it watched";
  EXPECT_EQ(pastedText(), L"检查之后还是我的");
}

}  // namespace
}  // namespace brindel::e2e
