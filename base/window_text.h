#pragma once
// A window's whole text, read through the Unicode call (so that it reads right whatever the
// system's code page) and handed on as GBK. The call never waits for another program's window.

#include <windows.h>

#include "engine/text.h"

namespace brindel {

Text windowText(HWND window);

}  // namespace brindel
