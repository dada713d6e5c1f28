// brindel_remote: sets up, starts, stops or reports reception in the Brindel running on this
// desktop, acting on its window as a person would; start and stop go through the feedback
// message of its trigger labels.
// Usage: brindel_remote start|stop|status
//        brindel_remote launch [PATH]
//        brindel_remote set room|period VALUE | set greeting BEFORE AFTER | set line N TEXT
//        brindel_remote switch greeting|topmost on|off | switch line N on|off
// status prints "running" or "stopped", then the room number, the period, the number of log rows
// and the time of the last row, one per line; every other command prints one line saying what it
// did (launch prints "ready").
// Exit codes: 0 done, 1 no Brindel runs (or launch could not start one), 2 usage (nothing
// changed), 3 Brindel's window lacks the control, 4 Brindel did not answer in time.
// Output: UTF-16 to a console, UTF-8 when redirected (tools/console).

#include <windows.h>

#include <optional>
#include <vector>

#include "contract/control_table.h"
#include "driver/brindel_driver.h"
#include "tools/brindel_remote/outcome.h"
#include "tools/brindel_remote/setup.h"
#include "tools/console/console_io.h"

namespace {

using brindel::console::print;
using brindel::console::Stream;
using namespace brindel::remote;

int sendFeedback(HWND mainWindow, brindel::ControlId label, const char* done) {
  HWND target = brindel::driver::findControl(mainWindow, label);
  if (!target) return missingControl("the trigger label");
  if (!brindel::driver::sendFeedback(target, kAnswerTimeoutMs)) return notAnswering();
  print(Stream::Output, "%s\n", done);
  return kDone;
}

int reportStatus(HWND mainWindow) {
  namespace controls = brindel::controls;
  namespace driver = brindel::driver;
  HWND room = driver::findControl(mainWindow, controls::kRoomBox);
  HWND period = driver::findControl(mainWindow, controls::kPeriodBox);
  HWND log = driver::findControl(mainWindow, controls::kLogList);
  if (!room || !period || !log) return missingControl("its room, period or log");
  const auto roomText = driver::controlText(room, kAnswerTimeoutMs);
  const auto periodText = roomText ? driver::controlText(period, kAnswerTimeoutMs) : std::nullopt;
  const auto rows = periodText ? driver::logRowCount(log, kAnswerTimeoutMs) : std::nullopt;
  if (!rows) return notAnswering();
  std::optional<brindel::Text> lastTime = "none";
  if (*rows > 0)
    lastTime = driver::logCell(log, *rows - 1, brindel::log_columns::kTime, kAnswerTimeoutMs);
  if (!lastTime) return notAnswering();

  print(Stream::Output, "%s\n", driver::isReceptionRunning(mainWindow) ? "running" : "stopped");
  print(Stream::Output, "room: %s\n", roomText->c_str());
  print(Stream::Output, "period: %s ms\n", periodText->c_str());
  print(Stream::Output, "log rows: %d\n", *rows);
  print(Stream::Output, "last row time: %s\n", lastTime->c_str());
  return kDone;
}

// start, stop or status, which take no further words.
int switchOrReport(const brindel::Text& command) {
  HWND mainWindow = runningBrindel();
  if (!mainWindow) return kNoBrindel;
  if (command == "start")
    return sendFeedback(mainWindow, brindel::controls::kStartLabel, "started");
  if (command == "stop") return sendFeedback(mainWindow, brindel::controls::kStopLabel, "stopped");
  return reportStatus(mainWindow);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  const std::vector<brindel::Text> arguments = brindel::console::gbkArguments(argc, argv);
  if (arguments.empty()) return usage();
  const brindel::Text& command = arguments.front();
  const std::vector<brindel::Text> words(arguments.begin() + 1, arguments.end());
  if (command == "launch") return launch(std::vector<std::wstring>(argv + 2, argv + argc));
  if (command == "set") return setField(words);
  if (command == "switch") return switchField(words);
  if (command != "start" && command != "stop" && command != "status") {
    return unknownCommand(command);
  }
  if (!words.empty()) return wrongUsage(command + " takes no further words");
  return switchOrReport(command);
}
