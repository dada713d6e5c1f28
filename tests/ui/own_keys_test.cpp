// Keys that Brindel injects for the client are never obeyed by Brindel itself, should one land
// on its own window (another window can come to the front between the check and the key); a
// person's keys still are.

#include <windows.h>

#include <gtest/gtest.h>

#include "automation/keyboard_input.h"
#include "engine/gbk.h"
#include "support/window_fixture.h"
#include "tests/support/real_input.h"

namespace brindel::ui_tests {
namespace {

constexpr int kKeyHandledMs = 300;

class OwnKeys : public MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    SetForegroundWindow(window.handle());
    SetFocus(control(ControlId::编辑框_频道));
    SendMessageA(control(ControlId::编辑框_频道), EM_SETSEL, 0, -1);
    ASSERT_TRUE(pumpUntil([&] { return GetFocus() == control(ControlId::编辑框_频道); }, 2000));
  }
};

TEST_F(OwnKeys, AnInjectedEnterPressesNoButtonWhileAPersonsEnterDoes) {
  sendKey(nullptr, VK_RETURN);  // no window: it goes to the focus, here Brindel's room box
  pumpFor(kKeyHandledMs);
  EXPECT_TRUE(isIdle()) << "Brindel obeyed its own Enter";

  test_support::pressKey(VK_RETURN);  // a person's key: stamped by the system, not by Brindel
  EXPECT_TRUE(pumpUntil([&] { return isRunning(); }, 2000)) << "a person's Enter was lost";
}

TEST_F(OwnKeys, AnInjectedCopyChordNeitherCopiesNorTypes) {
  const DWORD clipboardBefore = GetClipboardSequenceNumber();
  for (int chord = 0; chord < 20; ++chord) pressChord('C', VK_CONTROL);
  pumpFor(kKeyHandledMs);
  EXPECT_EQ(GetClipboardSequenceNumber(), clipboardBefore) << "the room box copied its text";
  EXPECT_EQ(windowText(control(ControlId::编辑框_频道)), gbk(kDefaultRoomNumber));
}

}  // namespace
}  // namespace brindel::ui_tests
