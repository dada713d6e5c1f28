#pragma once
// The commands that set Brindel up as a person would: launch it, fill its boxes, tick its
// switches. Each prints one line saying what it did and returns an exit code (outcome.h).

#include <string>
#include <vector>

#include "engine/text.h"

namespace brindel::remote {

// launch [PATH]: the words after "launch", as typed (a path may hold characters GBK lacks).
int launch(const std::vector<std::wstring>& words);
// set FIELD VALUE...: the words after "set".
int setField(const std::vector<Text>& words);
// switch FIELD on|off: the words after "switch".
int switchField(const std::vector<Text>& words);

}  // namespace brindel::remote
