// bench_reception: the real program against the simulated client at the scale of a busy
// channel, watched from outside.
//   busy channel: a first cycle over 5,000 notices of 2,000 distinct names with every switch
//                 off: the time until its 2,000 rows are logged, and the longest time the main
//                 window took to answer a sent message and a click on stop meanwhile.
//   greeting:     ten entrants greeted one after another: the time per name from the client's
//                 transcript, against the 650 ms of waits that each greeting has by design.
// Not a test: it prints figures (scripts/bench.sh runs it).

#include <windows.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <thread>
#include <vector>

#include "engine/gbk.h"
#include "support/programs.h"

namespace brindel::e2e {
namespace {

constexpr int kBusyNotices = 5000;
constexpr int kBusyNames = 2000;  // the simulated client's preload repeats its names every 2000
constexpr int kGreetedEntrants = 10;
constexpr DWORD kRunTimeoutMs = 180000;
constexpr double kDesignedWaitsPerGreetingMs = 650;  // 100 + 100 + 100 + 200, and Enter's 150

double nowMs() {
  LARGE_INTEGER counter, frequency;
  QueryPerformanceCounter(&counter);
  QueryPerformanceFrequency(&frequency);
  return 1000.0 * double(counter.QuadPart) / double(frequency.QuadPart);
}

// Sends WM_NULL to the window back to back from its own thread and keeps the longest answer.
class AnswerProbe {
 public:
  explicit AnswerProbe(HWND window)
      : thread_([this, window] {
          while (!done_) {
            const double start = nowMs();
            DWORD_PTR result = 0;
            SendMessageTimeoutA(window, WM_NULL, 0, 0, SMTO_NORMAL, 10000, &result);
            const double took = nowMs() - start;
            longestMs_ = std::max(longestMs_.load(), took);
            ++probes_;
            Sleep(10);
          }
        }) {}
  ~AnswerProbe() { stop(); }
  void stop() {
    done_ = true;
    if (thread_.joinable()) thread_.join();
  }
  double longestMs() const { return longestMs_; }
  int probes() const { return probes_; }

 private:
  std::atomic<bool> done_{false};
  std::atomic<double> longestMs_{0};
  std::atomic<int> probes_{0};
  std::thread thread_;
};

double timedClick(const BrindelProgram& brindel, ControlId button) {
  const double start = nowMs();
  brindel.click(button);
  return nowMs() - start;
}

bool benchBusyChannel() {
  const std::string room = freshRoomNumber();
  SimClientProgram client(room, {"--preload", std::to_string(kBusyNotices)});
  if (!client.waitForWindow()) return std::puts("busy channel: the client did not come up"), false;
  BrindelProgram brindel;
  if (!brindel.window()) return std::puts("busy channel: Brindel did not come up"), false;
  brindel.setText(ControlId::编辑框_频道, room);

  AnswerProbe probe(brindel.window());
  const double start = nowMs();
  brindel.click(ControlId::按钮1);
  double stopClickMs = -1;
  double lastRowAtMs = -1;
  while (nowMs() - start < kRunTimeoutMs) {
    const int rows = brindel.logRowCount();
    if (stopClickMs < 0 && rows >= kBusyNames / 2)
      stopClickMs = timedClick(brindel, ControlId::按钮2);
    if (rows >= kBusyNames) {
      lastRowAtMs = nowMs() - start;
      break;
    }
    Sleep(20);
  }
  probe.stop();

  std::printf("busy channel: %d notices of %d names, every switch off\n", kBusyNotices, kBusyNames);
  if (lastRowAtMs < 0) {
    std::printf("  rows logged          %d of %d within %u s: INCOMPLETE\n", brindel.logRowCount(),
                kBusyNames, unsigned(kRunTimeoutMs / 1000));
    return false;
  }
  std::printf("  rows logged          %d after %.2f s from the start click (aim: under 10 s)\n",
              kBusyNames, lastRowAtMs / 1000);
  std::printf("  longest answer       %.0f ms to a sent message, over %d probes (aim: under 1 s)\n",
              probe.longestMs(), probe.probes());
  std::printf("  click on stop        %.0f ms, sent in the middle of the cycle\n", stopClickMs);
  return true;
}

std::vector<std::string> entrantOptions() {
  std::vector<std::string> options;
  for (int entrant = 0; entrant < kGreetedEntrants; ++entrant) {
    options.push_back("--notice");
    options.push_back("0:" + gbk(u8"来客") + std::to_string(entrant));
  }
  return options;
}

bool benchGreeting() {
  const std::string room = freshRoomNumber();
  SimClientProgram client(room, entrantOptions());
  if (!client.waitForWindow()) return std::puts("greeting: the client did not come up"), false;
  BrindelProgram brindel;
  if (!brindel.window()) return std::puts("greeting: Brindel did not come up"), false;
  brindel.startReception(room);
  if (!client.waitFor("sent", kGreetedEntrants, kRunTimeoutMs)) {
    return std::puts("greeting: not every entrant was greeted in time"), false;
  }

  std::vector<std::int64_t> sentAt;
  for (const TranscriptEntry& entry : client.transcript()) {
    if (entry.event == "sent") sentAt.push_back(entry.ms);
  }
  std::vector<double> perName;
  for (std::size_t i = 1; i < sentAt.size(); ++i)
    perName.push_back(double(sentAt[i] - sentAt[i - 1]));
  std::sort(perName.begin(), perName.end());
  const double median = perName[perName.size() / 2];
  const double longest = perName.back();
  std::printf("greeting: %d entrants at once, the greeting switch alone on\n", kGreetedEntrants);
  std::printf("  time per name        median %.0f ms, longest %.0f ms (Enter to Enter)\n", median,
              longest);
  std::printf(
      "  beyond the waits     median %.0f ms, longest %.0f ms over the designed %.0f ms "
      "(aim: at most 20 ms)\n",
      median - kDesignedWaitsPerGreetingMs, longest - kDesignedWaitsPerGreetingMs,
      kDesignedWaitsPerGreetingMs);
  return true;
}

}  // namespace
}  // namespace brindel::e2e

int main() {
  const bool busy = brindel::e2e::benchBusyChannel();
  const bool greeting = brindel::e2e::benchGreeting();
  return busy && greeting ? 0 : 1;
}
