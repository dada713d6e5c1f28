#pragma once
// Programs that a test starts (Brindel, the simulated client, helpers): each owned by its handle
// and ended by it when the test is done, whatever state the test left it in.

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "base/scoped_win.h"
#include "base/window_text.h"
#include "driver/brindel_driver.h"
#include "engine/text.h"

namespace brindel::test_support {

// "Z:\..." for a path of the machine that runs Wine; Windows programs see it so.
std::string windowsPath(const std::string& unixPath);

// The arguments (GBK) quoted for a ChildProcess.
std::string commandLine(const std::string& program, const std::vector<std::string>& arguments);

using driver::waitUntil;

class ChildProcess {
 public:
  ChildProcess() = default;
  // Starts the program (the command line in GBK); valid() tells whether it runs. output, when
  // given, receives its standard output and error.
  explicit ChildProcess(const std::string& commandLine, HANDLE output = nullptr);
  ~ChildProcess();
  ChildProcess(ChildProcess&&) = default;
  ChildProcess& operator=(ChildProcess&&) = default;

  bool valid() const { return process_.valid(); }
  DWORD id() const { return id_; }
  bool running() const;
  bool waitForExit(DWORD timeoutMs) const;
  // STILL_ACTIVE while it runs.
  DWORD exitCode() const;
  void terminate();

 private:
  ScopedHandle process_;
  DWORD id_ = 0;
};

struct CommandResult {
  bool finished = false;  // false when it did not end in time (it is then terminated)
  DWORD exitCode = 0;
  std::string output;  // standard output and error together
};

// Runs a console program to its end, within the timeout.
CommandResult runCommand(const std::string& commandLine, const std::string& outputPath,
                         DWORD timeoutMs);

// Top-level windows of a process whose class is className (any when null).
std::vector<HWND> topWindowsOf(DWORD processId, const char* className = nullptr);
using brindel::windowText;

}  // namespace brindel::test_support
