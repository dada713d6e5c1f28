#pragma once
// The console programs (the remote control, the client check) run as a user's Unicode command
// line starts them on any Windows: through CreateProcessW, their arguments given in GBK and
// widened here. What they write is read back from a pipe, or from a console of the test's own.

#include <windows.h>

#include <string>
#include <vector>

#include "engine/text.h"
#include "tests/support/child_process.h"

namespace brindel::e2e {

using test_support::CommandResult;

// Runs the program to its end within the timeout (it is ended when it outlasts it), with its
// standard output and error in one pipe; output holds the bytes read from the pipe.
CommandResult runWithPipe(const std::string& program, const std::vector<Text>& arguments,
                          DWORD timeoutMs);

struct ConsoleRun {
  bool consoleMade = false;  // false when this process could not make a console
  bool finished = false;
  DWORD exitCode = 0;
  std::wstring screen;  // the console's rows up to the cursor, each ended by "\n"
};

// Runs the program to its end on a console made for the run, its standard output and error
// that console's screen; the screen is then read back as UTF-16.
ConsoleRun runOnConsole(const std::string& program, const std::vector<Text>& arguments,
                        DWORD timeoutMs);

}  // namespace brindel::e2e
