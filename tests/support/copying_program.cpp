#include "tests/support/copying_program.h"

#include <cstdio>

#include "engine/gbk.h"

namespace brindel::test_support {
namespace {

constexpr UINT kCopyAgain = WM_APP + 1;  // the copying program's own message
constexpr DWORD kStartTimeoutMs = 20000;
constexpr DWORD kCopyTimeoutMs = 5000;

std::string freshClassName() {
  static int made = 0;
  return "CopyingProgram" + std::to_string(GetCurrentProcessId()) + "_" + std::to_string(++made);
}

struct Counts {
  int copies = -1;
  int renders = -1;
};

// Its title says "copies=N renders=N".
Counts countsOf(HWND window) {
  Counts counts;
  std::sscanf(windowText(window).c_str(), "copies=%d renders=%d", &counts.copies, &counts.renders);
  return counts;
}

}  // namespace

bool handlingMessagesUntil(const std::function<bool()>& condition, DWORD timeoutMs) {
  return waitUntil(
      [&] {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
        return condition();
      },
      timeoutMs, 10);
}

CopyingProgram::CopyingProgram(const std::string& program,
                               const std::vector<std::u8string_view>& formats)
    : className_(freshClassName()) {
  std::vector<std::string> arguments{className_};
  for (std::u8string_view format : formats) arguments.push_back(gbk(format));
  process_ = ChildProcess(commandLine(windowsPath(program), arguments));
  // It titles its window once its first copy is made.
  const std::wstring className = widenGbk(className_);
  handlingMessagesUntil(
      [&] {
        HWND window = FindWindowW(className.c_str(), nullptr);
        if (window != nullptr && countsOf(window).copies > 0) window_ = window;
        return window_ != nullptr;
      },
      kStartTimeoutMs);
}

int CopyingProgram::copies() const {
  return countsOf(window_).copies;
}

int CopyingProgram::renders() const {
  return countsOf(window_).renders;
}

bool CopyingProgram::copyAgain() {
  const int copied = copies();
  PostMessageW(window_, kCopyAgain, 0, 0);
  return handlingMessagesUntil([&] { return copies() > copied; }, kCopyTimeoutMs);
}

void CopyingProgram::close() {
  if (window_ != nullptr) PostMessageW(window_, WM_CLOSE, 0, 0);
  window_ = nullptr;
  process_.waitForExit(5000);
}

}  // namespace brindel::test_support
