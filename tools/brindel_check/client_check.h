#pragma once
// The client check: does on the real client, step by step, what a reception cycle does up to
// reading the names, and says after each step what it found against what Brindel needs. It
// greets nobody: it never clicks the chat input, types or presses Enter.

#include "engine/text.h"

namespace brindel::check {

// The exit code names the first step that failed.
enum class Outcome : int {
  AllGood = 0,
  NoChannelWindow = 1,
  NoKnownMenu = 2,
  NoCopy = 3,
};

struct Options {
  Text room;         // GBK, as typed into Brindel's room number box
  bool copy = true;  // false: stop after the menu has shown
};

Outcome runClientCheck(const Options& options);

}  // namespace brindel::check
