#pragma once
// A program of the person's at the desk that copies to the clipboard, in a process of its own
// whose window owns its copy (tests/automation/support/clipboard_person): it copies the formats
// given when it starts and again when told to, and runs until it is closed or the test ends.

#include <windows.h>

#include <string>
#include <string_view>
#include <vector>

#include "tests/support/child_process.h"

namespace brindel::test_support {

class CopyingProgram {
 public:
  // program: the helper's path on this machine; formats as it takes them (UTF-8).
  CopyingProgram(const std::string& program, const std::vector<std::u8string_view>& formats);
  ~CopyingProgram() { close(); }
  CopyingProgram(const CopyingProgram&) = delete;
  CopyingProgram& operator=(const CopyingProgram&) = delete;

  HWND window() const { return window_; }
  // Its first copy is on the clipboard.
  bool copied() const { return window_ != nullptr; }
  // Copies again; true once the copy is on the clipboard.
  bool copyAgain();
  // How often it has copied, and how often a reader had it render a format it had only
  // promised.
  int copies() const;
  int renders() const;
  // As a person closes it: what it copied by value stays on the clipboard, what it only
  // promised goes with it.
  void close();

 private:
  const std::string className_;
  ChildProcess process_;
  HWND window_ = nullptr;
};

// Waits for the condition, handling this thread's messages meanwhile: a program that copies
// asks the clipboard's owner, possibly a window of this thread, to let go, and waits for it.
bool handlingMessagesUntil(const std::function<bool()>& condition, DWORD timeoutMs);

}  // namespace brindel::test_support
