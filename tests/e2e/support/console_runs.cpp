#include "support/console_runs.h"

#include "base/scoped_win.h"
#include "engine/gbk.h"

namespace brindel::e2e {
namespace {

using test_support::commandLine;
using test_support::windowsPath;

constexpr DWORD kPipePollMs = 20;
// Rows as wide as the longest line the programs write, so that no line wraps on the screen.
constexpr COORD kScreenSize = {400, 200};

struct Ended {
  bool finished = false;
  DWORD exitCode = 0;
};

ScopedHandle startProcess(const std::string& program, const std::vector<Text>& arguments,
                          HANDLE output, DWORD flags) {
  std::wstring line = widenGbk(commandLine(windowsPath(program), arguments));
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdOutput = output;
  startup.hStdError = output;
  PROCESS_INFORMATION started{};
  if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE, flags, nullptr, nullptr,
                      &startup, &started)) {
    return ScopedHandle();
  }
  ScopedHandle thread(started.hThread);
  return ScopedHandle(started.hProcess);
}

// Waits for the process within the time left; one that outlasts it is ended.
Ended awaitEnd(HANDLE process, DWORD timeoutMs) {
  Ended ended;
  ended.finished = WaitForSingleObject(process, timeoutMs) == WAIT_OBJECT_0;
  if (!ended.finished) {
    TerminateProcess(process, 1);
    WaitForSingleObject(process, 5000);
  }
  GetExitCodeProcess(process, &ended.exitCode);
  return ended;
}

DWORD msLeftUntil(ULONGLONG deadline) {
  const ULONGLONG now = GetTickCount64();
  return now >= deadline ? 0 : static_cast<DWORD>(deadline - now);
}

// Reads the pipe until the program has ended and its output is read, or the pipe breaks, or the
// deadline has passed; polled, so that a program that hangs cannot hang the test. A program that
// the command starts may hold the pipe on after the command has ended.
std::string drainPipe(HANDLE pipe, HANDLE process, ULONGLONG deadline) {
  std::string bytes;
  for (;;) {
    const bool ended = WaitForSingleObject(process, 0) == WAIT_OBJECT_0;
    DWORD available = 0;
    if (!PeekNamedPipe(pipe, nullptr, 0, nullptr, &available, nullptr)) return bytes;
    if (available > 0) {
      std::string chunk(available, '\0');
      DWORD read = 0;
      if (!ReadFile(pipe, chunk.data(), available, &read, nullptr)) return bytes;
      bytes.append(chunk, 0, read);
    } else if (ended || msLeftUntil(deadline) == 0) {
      return bytes;
    } else {
      Sleep(kPipePollMs);
    }
  }
}

std::wstring screenText(HANDLE screen) {
  CONSOLE_SCREEN_BUFFER_INFO info{};
  if (!GetConsoleScreenBufferInfo(screen, &info)) return {};
  std::wstring text;
  for (SHORT row = 0; row <= info.dwCursorPosition.Y; ++row) {
    std::wstring line(static_cast<std::size_t>(info.dwSize.X), L' ');
    DWORD read = 0;
    ReadConsoleOutputCharacterW(screen, line.data(), info.dwSize.X, {0, row}, &read);
    line.resize(read);
    line.erase(line.find_last_not_of(L' ') + 1);
    text += line + L'\n';
  }
  return text;
}

// A console of this process's own for the length of one run. The process's standard handles are
// put back afterwards (making the console replaces them); the console goes with the last
// process attached to it.
class OwnConsole {
 public:
  OwnConsole() {
    FreeConsole();
    made_ = AllocConsole() != FALSE;
  }
  ~OwnConsole() {
    FreeConsole();
    SetStdHandle(STD_INPUT_HANDLE, input_);
    SetStdHandle(STD_OUTPUT_HANDLE, output_);
    SetStdHandle(STD_ERROR_HANDLE, error_);
  }
  OwnConsole(const OwnConsole&) = delete;
  OwnConsole& operator=(const OwnConsole&) = delete;

  bool made() const { return made_; }

 private:
  HANDLE input_ = GetStdHandle(STD_INPUT_HANDLE);
  HANDLE output_ = GetStdHandle(STD_OUTPUT_HANDLE);
  HANDLE error_ = GetStdHandle(STD_ERROR_HANDLE);
  bool made_ = false;
};

}  // namespace

CommandResult runWithPipe(const std::string& program, const std::vector<Text>& arguments,
                          DWORD timeoutMs) {
  const ULONGLONG deadline = GetTickCount64() + timeoutMs;
  SECURITY_ATTRIBUTES inheritable{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  HANDLE readEnd = nullptr;
  HANDLE writeEnd = nullptr;
  CommandResult result;
  if (!CreatePipe(&readEnd, &writeEnd, &inheritable, 0)) return result;
  ScopedHandle reader(readEnd);
  SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
  ScopedHandle process;
  {
    // Only the program, and what it starts, holds the write end once it runs.
    ScopedHandle writer(writeEnd);
    // Never with a console window: once this process has given up a console of its own
    // (runOnConsole), a console program would get a new one, which takes the front, and the
    // check's Ctrl+C meant for the client would end the check there (under Wine with exit 0).
    process = startProcess(program, arguments, writer.get(), CREATE_NO_WINDOW);
  }
  if (!process) return result;
  result.output = drainPipe(reader.get(), process.get(), deadline);
  const Ended ended = awaitEnd(process.get(), msLeftUntil(deadline));
  result.finished = ended.finished;
  result.exitCode = ended.exitCode;
  return result;
}

ConsoleRun runOnConsole(const std::string& program, const std::vector<Text>& arguments,
                        DWORD timeoutMs) {
  ConsoleRun run;
  OwnConsole console;
  run.consoleMade = console.made();
  if (!run.consoleMade) return run;
  SECURITY_ATTRIBUTES inheritable{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  ScopedHandle screen(CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE, &inheritable, OPEN_EXISTING,
                                  0, nullptr));
  SetConsoleScreenBufferSize(screen.get(), kScreenSize);
  ScopedHandle process = startProcess(program, arguments, screen.get(), 0);
  if (!process) return run;
  const Ended ended = awaitEnd(process.get(), timeoutMs);
  run.finished = ended.finished;
  run.exitCode = ended.exitCode;
  run.screen = screenText(screen.get());
  return run;
}

}  // namespace brindel::e2e
