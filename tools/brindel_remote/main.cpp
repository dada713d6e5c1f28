// brindel_remote: starts, stops or reports reception in the Brindel running on this desktop,
// through the feedback message of its trigger labels.
// Usage: brindel_remote start|stop|status
// status prints "running" or "stopped", then the room number, the period, the number of log rows
// and the time of the last row, one per line.
// Exit codes: 0 done, 1 no Brindel runs, 2 usage, 3 Brindel's window lacks the label (or the
// boxes and log that status reads),
// 4 Brindel did not answer in time.

#include <windows.h>

#include <cstdio>
#include <cstring>
#include <optional>

#include "driver/brindel_driver.h"
#include "ui/control_table.h"

namespace {

constexpr UINT kAnswerTimeoutMs = 10000;  // a cycle waiting for the client's menu answers nothing

int usage() {
  std::fprintf(stderr, "usage: brindel_remote start|stop|status\n");
  return 2;
}

int notAnswering() {
  std::fprintf(stderr, "brindel_remote: Brindel did not answer within %u ms\n", kAnswerTimeoutMs);
  return 4;
}

int sendFeedback(HWND mainWindow, brindel::ControlId label, const char* done) {
  HWND target = brindel::driver::findControl(mainWindow, label);
  if (!target) {
    std::fprintf(stderr, "brindel_remote: Brindel's window has no trigger label\n");
    return 3;
  }
  if (!brindel::driver::sendFeedback(target, kAnswerTimeoutMs)) return notAnswering();
  std::printf("%s\n", done);
  return 0;
}

int reportStatus(HWND mainWindow) {
  namespace controls = brindel::controls;
  namespace driver = brindel::driver;
  HWND room = driver::findControl(mainWindow, controls::kRoomBox);
  HWND period = driver::findControl(mainWindow, controls::kPeriodBox);
  HWND log = driver::findControl(mainWindow, controls::kLogList);
  if (!room || !period || !log) {
    std::fprintf(stderr, "brindel_remote: Brindel's window lacks its room, period or log\n");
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

  std::printf("%s\n", driver::isReceptionRunning(mainWindow) ? "running" : "stopped");
  std::printf("room: %s\n", roomText->c_str());
  std::printf("period: %s ms\n", periodText->c_str());
  std::printf("log rows: %d\n", *rows);
  std::printf("last row time: %s\n", lastTime->c_str());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) return usage();
  const char* command = argv[1];
  const bool start = std::strcmp(command, "start") == 0;
  const bool stop = std::strcmp(command, "stop") == 0;
  const bool status = std::strcmp(command, "status") == 0;
  if (!start && !stop && !status) return usage();

  HWND mainWindow = brindel::driver::findBrindelWindow();
  if (!mainWindow) {
    std::fprintf(stderr,
                 "brindel_remote: Brindel is not running (no window captioned \"Brindel \")\n");
    return 1;
  }
  if (start) return sendFeedback(mainWindow, brindel::controls::kStartLabel, "started");
  if (stop) return sendFeedback(mainWindow, brindel::controls::kStopLabel, "stopped");
  return reportStatus(mainWindow);
}
