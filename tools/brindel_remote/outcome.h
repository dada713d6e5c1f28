#pragma once
// What the remote control tells its caller: the exit codes, the usage and the messages that go
// with a failure, and the Brindel it works on.

#include <windows.h>

#include "engine/text.h"

namespace brindel::remote {

enum Exit : int {
  kDone = 0,
  kNoBrindel = 1,
  kUsage = 2,
  kNoControl = 3,
  kNoAnswer = 4,
};

// A cycle waiting for the client's menu answers nothing for a while.
inline constexpr unsigned kAnswerTimeoutMs = 10000;

int usage();
// A mistyped command is named back, so that a script's author sees what arrived.
int unknownCommand(const Text& command);
// What was wrong with a command that was otherwise known, then the usage.
int wrongUsage(const Text& reason);
int notAnswering();
int missingControl(const char* what);

// The main window of the Brindel running on this desktop; null, once that has been said, when
// none runs.
HWND runningBrindel();

}  // namespace brindel::remote
