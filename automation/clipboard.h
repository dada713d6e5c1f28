#pragma once
// The clipboard's text, read once after the client has copied; and, for the programs that
// stand in for a copying client, the writing side.

#include <cstdint>
#include <string>

#include "engine/text.h"

namespace brindel {

// The text up to its NUL (never beyond the memory block), as GBK; a character without a GBK
// form becomes "?". Empty at once when the clipboard is held by another program, holds no
// text, or its memory cannot be locked.
Text clipboardText();

// Changes whenever the clipboard's content does (GetClipboardSequenceNumber).
std::uint32_t clipboardSequence();

// Puts exactly these bytes (a NUL only if they hold one) on the clipboard, which the caller has
// opened and emptied, as its data of the format. False, with nothing put, when the memory or the
// clipboard refused them.
bool putClipboardBytes(unsigned format, const std::string& bytes);

}  // namespace brindel
