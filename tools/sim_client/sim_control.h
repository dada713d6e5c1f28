#pragma once
// Messages that a test sends to the simulated client's channel window to change the client
// while it runs: a fault that comes and goes, a line shown at the moment the test chooses.

#include <windows.h>

#include "tools/sim_client/scenario.h"

namespace brindel::sim {

// Shows the next chat line given with the time "cue", if one is left.
inline constexpr UINT kShowCuedLineMessage = WM_APP + 0x40;
// wParam: the MenuMode from now on.
inline constexpr UINT kSetMenuModeMessage = WM_APP + 0x41;
// wParam: the CopyMode from now on.
inline constexpr UINT kSetCopyModeMessage = WM_APP + 0x42;

}  // namespace brindel::sim
