#pragma once
// Keys and text for another program: a chord through keybd_event, text as posted WM_CHAR, a
// key through SendInput after giving a window the focus.

#include <windows.h>

#include <cstdint>

#include "engine/text.h"

namespace brindel {

// Presses modifier3, modifier2, modifier1 (the nonzero ones), then key; releases them in the
// same order, so the modifiers go up before the key. Goes to the focused window. Every key
// injected here carries kOwnKeyMark (input_gate.h).
void pressChord(std::int32_t key, std::int32_t modifier1, std::int32_t modifier2 = 0,
                std::int32_t modifier3 = 0);

// One WM_CHAR per byte (GBK: lead byte, then trail byte), no pause between them.
void typeText(HWND window, const Text& text);

// Gives the window the focus (window 0: leaves the focus where it is), then presses and
// releases key count times (at least once) through SendInput, pausing 50 ms with messages
// dispatched after the focus change and 100 ms after each press and its release. Right before each
// press the window's top-level window is brought to the front (bringToFront); when that fails no
// more keys are pressed. False when a press was left out, another window had the front right
// after a key went (it may have got the key), or the window no longer exists or its thread has
// stopped answering (then nothing at all is done).
bool sendKey(HWND window, std::int32_t key, std::int32_t count = 1, bool extended = false);

// Whether a key message is one of the key events this thread injected (pressChord, sendKey):
// the same key, stamped with the time of the injection. A key meant for another program may
// still land here when a window comes to the front between the check and the key.
bool isOwnInjectedKey(const MSG& message);

}  // namespace brindel
