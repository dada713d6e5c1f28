#include "tools/brindel_remote/outcome.h"

#include "driver/brindel_driver.h"
#include "tools/console/console_io.h"

namespace brindel::remote {

using console::print;
using console::Stream;
using console::write;

int usage() {
  write(Stream::Error,
        "usage: brindel_remote start|stop|status\n"
        "       brindel_remote launch [PATH]\n"
        "       brindel_remote set room|period VALUE\n"
        "       brindel_remote set greeting BEFORE AFTER\n"
        "       brindel_remote set line N TEXT           (N: 1 to 4)\n"
        "       brindel_remote switch greeting|topmost on|off\n"
        "       brindel_remote switch line N on|off      (N: 1 to 4)\n");
  return kUsage;
}

int unknownCommand(const Text& command) {
  print(Stream::Error, "brindel_remote: unknown command \"%s\"\n", command.c_str());
  return usage();
}

int wrongUsage(const Text& reason) {
  print(Stream::Error, "brindel_remote: %s\n", reason.c_str());
  return usage();
}

int notAnswering() {
  print(Stream::Error, "brindel_remote: Brindel did not answer within %u ms\n", kAnswerTimeoutMs);
  return kNoAnswer;
}

int missingControl(const char* what) {
  print(Stream::Error, "brindel_remote: Brindel's window lacks %s\n", what);
  return kNoControl;
}

HWND runningBrindel() {
  HWND mainWindow = driver::findBrindelWindow();
  if (!mainWindow) {
    write(Stream::Error,
          "brindel_remote: Brindel is not running (no window captioned \"Brindel \")\n");
  }
  return mainWindow;
}

}  // namespace brindel::remote
