#pragma once
// Which lines of a chat text can hold the left marker, so that the pattern object is handed
// only those (see marker_lines.cpp for why that keeps every match).

#include "engine/text.h"

namespace brindel {

// True when the markers allow handing the pattern object only the lines of linesWithMarker.
bool lineFilterApplies(const Text& left, const Text& right);

// The lines of text (each with its line feed) that hold left at any byte, ASCII letters of
// either case, in order. A left that is empty or holds a line feed gives the whole text: no
// line can be ruled out for it.
Text linesWithMarker(const Text& text, const Text& left);

}  // namespace brindel
