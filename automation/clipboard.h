#pragma once
// The clipboard's text, read once after the client has copied, and whose copy it is; and, for
// the programs that stand in for a copying client, the writing side.

#include <windows.h>

#include <cstdint>
#include <string>

#include "engine/following_narrower.h"
#include "engine/text.h"

namespace brindel {

// The text up to its NUL (never beyond the memory block), as GBK; a character without a GBK
// form becomes "?". Empty at once when the clipboard is held by another program, holds no
// text, or its memory cannot be locked. The chat is copied again every tick, mostly as it was:
// the reader's own narrower holds its last text, and only what changed since is converted.
Text clipboardText(FollowingNarrower& narrower);

// Changes whenever the clipboard's content does (GetClipboardSequenceNumber).
std::uint32_t clipboardSequence();

// True when the window that owns the clipboard's content, the one whose program put it there,
// belongs to the process of the given window. False when no window owns it, or the given
// window is gone.
bool clipboardOwnedByProcessOf(HWND window);

// Puts exactly these bytes (a NUL only if they hold one) on the clipboard, which the caller has
// opened and emptied, as its data of the format. False, with nothing put, when the memory or the
// clipboard refused them.
bool putClipboardBytes(unsigned format, const std::string& bytes);

}  // namespace brindel
