// The clipboard stays the person's while the cycle copies the client's chat through it: only
// the client's own copy is read, and what the person copied is given back after the read.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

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
using Owner = FakeClient::Owner;

Text notice(const Text& name) {
  return gbk(u8"通知： [") + name + gbk(u8"] 进入 [大厅]\r\n");
}

// The person's copies hold entry notices too: a name of theirs that is greeted was read as the
// chat.
const Text kPersonsNote = notice(gbk(u8"路人甲"));
const Text kPersonsNewNote = notice(gbk(u8"路人乙"));

class PersonsClipboardTest : public testing::Test {
 protected:
  PersonsClipboardTest() {
    view.texts[ControlId::编辑框_频道] = "1234";
    view.texts[ControlId::编辑框_频道1] = "500";
    client.clipboard = notice("A");
  }

  Text history() { return view.texts[ControlId::超级编辑框1]; }
  // The person's copy lands during the first wait of the next tick's copy.
  void personCopiesDuringTheWait(const Text& text) {
    client.whileWaiting = [this, text](std::int32_t) {
      if (log.count("pressChord") == 0 || copied_) return;
      copied_ = true;
      client.personCopies(text);
    };
  }

  CallLog log;
  FakeView view{log};
  FakeClient client{log};
  ReceptionCycle cycle{view, client, fakes::noticeNames()};
  bool copied_ = false;
};

TEST_F(PersonsClipboardTest, KeptBeforeTheChordAndGivenBackAfterTheRead) {
  client.personCopies(kPersonsNote);
  cycle.run();
  EXPECT_THAT(log.only({"keepPersonsClipboard", "pressChord", "clipboardOwnedByProcessOf",
                        "clipboardText", "givePersonsClipboardBack"}),
              ElementsAre("keepPersonsClipboard(7)", "keepPersonsClipboard(7)", "pressChord(67,17)",
                          "clipboardOwnedByProcessOf(7)", "clipboardText()",
                          "givePersonsClipboardBack(7)"));
  EXPECT_EQ(history(), "A\r\n");
  EXPECT_EQ(client.onClipboard, kPersonsNote);

  // A stop leaves it there: the ticks after it copy nothing.
  view.stopped = true;
  cycle.run();
  EXPECT_EQ(client.onClipboard, kPersonsNote);
  EXPECT_EQ(log.count("pressChord"), 1u);
}

// The client copies three looks after the chord; the person's copy lands before that. The tick
// goes on waiting for the client's own copy, reads it, and gives the person's copy back.
TEST_F(PersonsClipboardTest, APersonsCopyBetweenTheChordAndTheClientsCopyIsNeverRead) {
  client.personCopies(kPersonsNote);
  client.copyDelayMs = 30;  // three of the wait's looks
  personCopiesDuringTheWait(kPersonsNewNote);
  cycle.run();
  EXPECT_EQ(history(), "A\r\n");
  EXPECT_EQ(log.count("clipboardText"), 1u);
  EXPECT_EQ(client.onClipboard, kPersonsNewNote) << "the person's newest copy is given back";
}

// The person copies while the client is brought to the front, after their older copy was
// kept: the client's copy would replace the new one at once, which is given back all the same.
TEST_F(PersonsClipboardTest, APersonsCopyWhileTheClientComesForwardIsGivenBack) {
  client.personCopies(kPersonsNote);
  client.whileComingForward = [this] {
    if (copied_) return;
    copied_ = true;
    client.personCopies(kPersonsNewNote);
  };
  cycle.run();
  EXPECT_EQ(history(), "A\r\n");
  EXPECT_EQ(client.onClipboard, kPersonsNewNote) << "the older copy was put over the newer";
}

// The client never copies: the person's copy of the wait is not read however long it stays.
TEST_F(PersonsClipboardTest, APersonsCopyAloneIsNeverReadWithinTheWait) {
  client.copyDelayMs = -1;
  personCopiesDuringTheWait(kPersonsNote);
  cycle.run();
  EXPECT_THAT(view.rows, IsEmpty());
  EXPECT_EQ(log.count("clipboardText"), 0u);
  EXPECT_GE(client.totalWaitMs(), 400);
  EXPECT_LE(client.totalWaitMs(), 600);
  EXPECT_EQ(client.onClipboard, kPersonsNote);
  EXPECT_EQ(client.owner, Owner::Person);
}

// The person copies while the client's copy is being read: what was read may be theirs, and is
// not taken for the chat. The next tick reads the client's next copy.
TEST_F(PersonsClipboardTest, ACopyLandingDuringTheReadIsNotTakenForTheChat) {
  client.whileReading = [this] {
    client.personCopies(kPersonsNote);
    client.whileReading = {};
  };
  cycle.run();
  EXPECT_THAT(view.rows, IsEmpty());
  EXPECT_EQ(client.onClipboard, kPersonsNote);

  cycle.run();
  EXPECT_EQ(history(), "A\r\n");
  EXPECT_EQ(client.onClipboard, kPersonsNote);
}

// What was given back stays the person's until they copy anew; their new copy is then the one
// given back, never the older one.
TEST_F(PersonsClipboardTest, ThePersonsNewCopyIsGivenBackInsteadOfTheOlder) {
  client.personCopies(kPersonsNote);
  cycle.run();
  cycle.run();
  EXPECT_EQ(client.onClipboard, kPersonsNote);
  client.personCopies(kPersonsNewNote);
  client.clipboard += notice("B");
  cycle.run();
  EXPECT_EQ(history(), "A\r\nB\r\n");
  EXPECT_EQ(client.onClipboard, kPersonsNewNote);
}

// A change of the person's that cannot be taken (the clipboard held open elsewhere) would be
// lost to the client's copy: the tick makes none, and the next one copies as usual.
TEST_F(PersonsClipboardTest, NoChordWhileThePersonsNewCopyCannotBeKept) {
  client.personCopies(kPersonsNote);
  client.keepRefused = true;
  cycle.run();
  EXPECT_EQ(log.count("pressChord"), 0u);
  EXPECT_THAT(view.rows, IsEmpty());
  EXPECT_THAT(view.periodsSet(), ElementsAre(0, 500));

  client.keepRefused = false;
  cycle.run();
  EXPECT_EQ(history(), "A\r\n");
  EXPECT_EQ(client.onClipboard, kPersonsNote);
}

// A client copy that holds no text is still the client's: the person's content comes back.
TEST_F(PersonsClipboardTest, GivenBackAlsoAfterACopyWithoutText) {
  client.personCopies(kPersonsNote);
  client.clipboard.clear();
  cycle.run();
  EXPECT_THAT(view.rows, IsEmpty());
  EXPECT_EQ(client.onClipboard, kPersonsNote);
}

}  // namespace
}  // namespace brindel
