// brindel_check: tells a user why reception does nothing, by walking the client contract on the
// running client: its channel window, its chat menu, and the copy of its chat.
// Usage: brindel_check [--no-copy] ROOM
// Exit codes: 0 all good; 1 no channel window; 2 no chat menu of a known size; 3 no chat copied;
// 9 wrong usage.

#include <cstdio>
#include <cstring>

#include "tools/brindel_check/client_check.h"

namespace {

constexpr int kUsageExitCode = 9;

int usage() {
  std::fprintf(stderr,
               "usage: brindel_check [--no-copy] ROOM\n"
               "  ROOM: the room number as typed into Brindel (part of the client's window title)\n"
               "  --no-copy: stop once the chat menu has shown; pick nothing, copy nothing\n");
  return kUsageExitCode;
}

}  // namespace

int main(int argc, char** argv) {
  brindel::check::Options options;
  bool haveRoom = false;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--no-copy") == 0) {
      options.copy = false;
    } else if (argv[i][0] == '-' || haveRoom || argv[i][0] == '\0') {
      return usage();  // an empty room would match every titled window
    } else {
      options.room = argv[i];
      haveRoom = true;
    }
  }
  if (!haveRoom) return usage();
  return static_cast<int>(brindel::check::runClientCheck(options));
}
