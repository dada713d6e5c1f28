#pragma once
// Synthetic keys go to whichever window is in the foreground when they are processed, so
// every key meant for another program is pressed only while that program is in front.

#include <windows.h>

#include <cstdint>

namespace brindel {

// How long bringToFront keeps trying before it gives up.
inline constexpr std::uint32_t kForegroundBoundMs = 1000;

// True when the window is the foreground window, made so first if it was not: it is taken out
// of the topmost band and raised, then asked for the foreground with this thread's input
// joined to the current foreground window's, and counts once it is still in front a moment
// later. Tries until boundMs have passed, dispatching this thread's messages between tries.
// False at once for a window that does not exist.
bool bringToFront(HWND window, std::uint32_t boundMs = kForegroundBoundMs);

}  // namespace brindel
