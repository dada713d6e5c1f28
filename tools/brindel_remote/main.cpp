// brindel_remote: starts, stops or reports reception in the Brindel running on this desktop,
// through the feedback message of its trigger labels.
// Usage: brindel_remote start|stop|status
// status prints "running" or "stopped", then the room number, the period, the number of log rows
// and the time of the last row, one per line.
// Exit codes: 0 done, 1 no Brindel runs, 2 usage, 3 Brindel's window lacks the label (or the
// boxes and log that status reads),
// 4 Brindel did not answer in time.
// Output: UTF-16 to a console, UTF-8 when redirected (tools/console).

#include <windows.h>

#include <optional>
#include <vector>

#include "contract/control_table.h"
#include "driver/brindel_driver.h"
#include "tools/console/console_io.h"

namespace {

using brindel::console::print;
using brindel::console::Stream;
using brindel::console::write;

constexpr UINT kAnswerTimeoutMs = 10000;  // a cycle waiting for the client's menu answers nothing

int usage() {
  write(Stream::Error, "usage: brindel_remote start|stop|status\n");
  return 2;
}

// A mistyped command is named back, so that a script's author sees what arrived.
int unknownCommand(const brindel::Text& command) {
  print(Stream::Error, "brindel_remote: unknown command \"%s\"\n", command.c_str());
  return usage();
}

int notAnswering() {
  print(Stream::Error, "brindel_remote: Brindel did not answer within %u ms\n", kAnswerTimeoutMs);
  return 4;
}

int sendFeedback(HWND mainWindow, brindel::ControlId label, const char* done) {
  HWND target = brindel::driver::findControl(mainWindow, label);
  if (!target) {
    write(Stream::Error, "brindel_remote: Brindel's window has no trigger label\n");
    return 3;
  }
  if (!brindel::driver::sendFeedback(target, kAnswerTimeoutMs)) return notAnswering();
  print(Stream::Output, "%s\n", done);
  return 0;
}

int reportStatus(HWND mainWindow) {
  namespace controls = brindel::controls;
  namespace driver = brindel::driver;
  HWND room = driver::findControl(mainWindow, controls::kRoomBox);
  HWND period = driver::findControl(mainWindow, controls::kPeriodBox);
  HWND log = driver::findControl(mainWindow, controls::kLogList);
  if (!room || !period || !log) {
    write(Stream::Error, "brindel_remote: Brindel's window lacks its room, period or log\n");
    return 3;
  }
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
  return 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  const std::vector<brindel::Text> arguments = brindel::console::gbkArguments(argc, argv);
  if (arguments.size() != 1) return usage();
  const brindel::Text& command = arguments.front();
  const bool start = command == "start";
  const bool stop = command == "stop";
  const bool status = command == "status";
  if (!start && !stop && !status) return unknownCommand(command);

  HWND mainWindow = brindel::driver::findBrindelWindow();
  if (!mainWindow) {
    write(Stream::Error,
          "brindel_remote: Brindel is not running (no window captioned \"Brindel \")\n");
    return 1;
  }
  if (start) return sendFeedback(mainWindow, brindel::controls::kStartLabel, "started");
  if (stop) return sendFeedback(mainWindow, brindel::controls::kStopLabel, "stopped");
  return reportStatus(mainWindow);
}
