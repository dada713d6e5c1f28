#pragma once
// Input as a person makes it: mouse and key events through SendInput, stamped by the system.

#include <windows.h>

namespace brindel::test_support {

// One mouse event; with MOUSEEVENTF_ABSOLUTE, dx and dy come from absoluteCoordinate.
void sendMouse(DWORD flags, LONG dx = 0, LONG dy = 0);
// A screen pixel as SendInput's absolute coordinates (0 to 65535 across the screen).
LONG absoluteCoordinate(int pixel, int metric);

// A press and release of the key, delivered to whichever window has the keyboard focus; with a
// modifier (VK_SHIFT, say), that key is held down around it.
void pressKey(WORD virtualKey, WORD heldModifier = 0);

// What a person's Alt+Tab or a click on its title does: the window brought to the front, from
// whichever thread calls it. Check GetForegroundWindow for the result.
void takeForeground(HWND window);

}  // namespace brindel::test_support
