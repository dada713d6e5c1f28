// brindel_check: tells a user why reception does nothing, by walking the client contract on the
// running client: its channel window, its chat menu, and the copy of its chat.
// Usage: brindel_check [--no-copy] ROOM
// Exit codes: 0 all good; 1 no channel window; 2 no chat menu of a known size; 3 no chat copied;
// 9 wrong usage.
// Output: UTF-16 to a console, UTF-8 when redirected (tools/console).

#include <vector>

#include "base/com.h"
#include "tools/brindel_check/client_check.h"
#include "tools/console/console_io.h"

namespace {

constexpr int kUsageExitCode = 9;

int usage() {
  brindel::console::write(
      brindel::console::Stream::Error,
      "usage: brindel_check [--no-copy] ROOM\n"
      "  ROOM: the room number as typed into Brindel (part of the client's window title)\n"
      "  --no-copy: stop once the chat menu has shown; pick nothing, copy nothing\n");
  return kUsageExitCode;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  // The names are read with the automation objects, as Brindel reads them: COM held meanwhile.
  const brindel::com::ScopedComInit com;
  brindel::check::Options options;
  bool haveRoom = false;
  for (const brindel::Text& argument : brindel::console::gbkArguments(argc, argv)) {
    if (argument == "--no-copy") {
      options.copy = false;
    } else if ((!argument.empty() && argument.front() == '-') || haveRoom) {
      return usage();
    } else {
      options.room = argument;
      haveRoom = true;
    }
  }
  if (!haveRoom) return usage();
  return static_cast<int>(brindel::check::runClientCheck(options));
}
