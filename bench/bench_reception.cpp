// bench_reception: the real program against the simulated client at the scale of a busy
// channel, watched from outside.
//   busy channel: a first cycle over 5,000 notices of 2,000 distinct names with every switch
//                 off: the time until its 2,000 rows are logged, and the longest time the main
//                 window took to answer a sent message and a click on stop meanwhile.
//   greeting:     one entrant, then ten arriving at once, with Brindel already polling: from
//                 the client's transcript the delay from the notice to the greeting's Enter
//                 and the time per name, against the 650 ms of waits that each greeting has
//                 by design; and the longest time the main window took to answer meanwhile.
//   at rest:      Brindel's CPU per cycle over a chat of 1 MB and one of 2 MB, all greeted;
//                 then over the 1 MB chat with a person's text and with a person's picture on
//                 the clipboard, which each cycle keeps and gives back.
// Not a test: it prints figures (scripts/bench.sh runs it).

#include <windows.h>
#include <winternl.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <optional>
#include <thread>
#include <vector>

#include "driver/brindel_driver.h"
#include "engine/gbk.h"
#include "support/programs.h"
#include "tests/support/clipboard_snapshot.h"
#include "tests/support/copying_program.h"

namespace brindel::e2e {
namespace {

constexpr int kBusyNotices = 5000;
constexpr int kBusyNames = 2000;  // the simulated client's preload repeats its names every 2000
constexpr int kGreetedEntrants = 10;
constexpr int kArrivalMs = 3000;  // after the client's start: Brindel is already polling
constexpr DWORD kRunTimeoutMs = 180000;
constexpr double kDesignedWaitsPerGreetingMs = 650;  // 100 + 100 + 100 + 200, and Enter's 150
// The chats at rest: with the notices, about 1 MB of chat, then twice that.
struct RestChat {
  int notices;
  int fillerBytes;
};
constexpr RestChat kRestChats[] = {{10000, 650000}, {20000, 1300000}};
// What the person copied before reception started, as their program copies it: nothing, a
// line of text, a picture of the screen's size (1024 x 1024 pixels of 24 bits, 3 MB).
struct PersonsCopy {
  const char* what;
  std::vector<std::u8string_view> formats;
};
const PersonsCopy kNothingCopied{"nothing", {}};
const PersonsCopy kPersonsCopies[] = {
    {"a text", {u8"text=下午三点开会，记得带上季度报告和投影仪的转接头。"}},
    {"a picture", {u8"picture=1024"}},
};
constexpr DWORD kRestSettleMs = 3000;  // after the last row: the first cycle ends
constexpr DWORD kRestMeasureMs = 10000;
constexpr int kRestWindows = 3;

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

std::vector<std::string> entrantOptions(int entrants) {
  std::vector<std::string> options;
  for (int entrant = 0; entrant < entrants; ++entrant) {
    options.push_back("--notice");
    options.push_back(std::to_string(kArrivalMs) + ":" + gbk(u8"来客") + std::to_string(entrant));
  }
  return options;
}

struct Arrivals {
  std::int64_t noticesAtMs = 0;        // client time
  std::vector<std::int64_t> sentAtMs;  // the greetings' Enter keys, client time
  double longestAnswerMs = 0;
  int probes = 0;
};

// Brindel polls with its default period before the client is there; the entrants then arrive
// together, kArrivalMs after the client's start. sentAtMs stays empty when they were not all
// greeted in time.
Arrivals greetArrivals(int entrants) {
  Arrivals arrivals;
  const std::string room = freshRoomNumber();
  BrindelProgram brindel;
  if (!brindel.window()) return arrivals;
  brindel.startReception(room);
  AnswerProbe probe(brindel.window());
  SimClientProgram client(room, entrantOptions(entrants));
  if (!client.waitFor("sent", entrants, kRunTimeoutMs)) return arrivals;
  probe.stop();
  for (const TranscriptEntry& entry : client.transcript()) {
    if (entry.event == "sent") arrivals.sentAtMs.push_back(entry.ms);
    if (entry.event == "notice") arrivals.noticesAtMs = entry.ms;
  }
  arrivals.longestAnswerMs = probe.longestMs();
  arrivals.probes = probe.probes();
  return arrivals;
}

bool benchGreeting() {
  const Arrivals one = greetArrivals(1);
  const Arrivals many = greetArrivals(kGreetedEntrants);
  if (one.sentAtMs.empty() || many.sentAtMs.size() < std::size_t(kGreetedEntrants)) {
    return std::puts("greeting: not every entrant was greeted in time"), false;
  }
  std::vector<double> perName;
  for (std::size_t i = 1; i < many.sentAtMs.size(); ++i) {
    perName.push_back(double(many.sentAtMs[i] - many.sentAtMs[i - 1]));
  }
  std::sort(perName.begin(), perName.end());
  const double median = perName[perName.size() / 2];
  const double longest = perName.back();

  std::printf(
      "greeting: the greeting switch alone on, the default period, Brindel polling first\n");
  std::printf("  one entrant          notice to greeting %lld ms\n",
              static_cast<long long>(one.sentAtMs.front() - one.noticesAtMs));
  std::printf("  %d at once           notice to the first greeting %lld ms, to the last %lld ms\n",
              kGreetedEntrants, static_cast<long long>(many.sentAtMs.front() - many.noticesAtMs),
              static_cast<long long>(many.sentAtMs.back() - many.noticesAtMs));
  std::printf("  time per name        median %.0f ms, longest %.0f ms (Enter to Enter)\n", median,
              longest);
  std::printf(
      "  beyond the waits     median %.0f ms, longest %.0f ms over the designed %.0f ms "
      "(aim: at most 20 ms)\n",
      median - kDesignedWaitsPerGreetingMs, longest - kDesignedWaitsPerGreetingMs,
      kDesignedWaitsPerGreetingMs);
  std::printf("  longest answer       %.0f ms to a sent message while greeting, over %d probes\n",
              many.longestAnswerMs, many.probes);
  return true;
}

// Read from the system's list of processes: under Wine, GetProcessTimes of another process
// gives zero times, while the list holds the same times as on Windows.
double processCpuMs(DWORD processId) {
  std::vector<std::uint64_t> buffer(1 << 15);  // 8-byte aligned, as the entries need
  for (;;) {
    ULONG needed = 0;
    const ULONG size = ULONG(buffer.size() * sizeof buffer[0]);
    const NTSTATUS status =
        NtQuerySystemInformation(SystemProcessInformation, buffer.data(), size, &needed);
    if (status == NTSTATUS(0xC0000004L) && buffer.size() < (1u << 24)) {  // too small
      buffer.resize(buffer.size() * 2);
      continue;
    }
    if (status != 0) return -1;
    break;
  }
  const auto* bytes = reinterpret_cast<const char*>(buffer.data());
  for (;;) {
    const auto* entry = reinterpret_cast<const SYSTEM_PROCESS_INFORMATION*>(bytes);
    if (DWORD(reinterpret_cast<ULONG_PTR>(entry->UniqueProcessId)) == processId) {
      return double(entry->KernelTime.QuadPart + entry->UserTime.QuadPart) / 1e4;
    }
    if (entry->NextEntryOffset == 0) return -1;
    bytes += entry->NextEntryOffset;
  }
}

struct RestCpu {
  double totalMs = -1;
  int bursts = 0;  // runs of samples that each took CPU, together at least kBurstMs
  double burstMs = 0;
};

// Brindel's CPU time over the time, sampled often enough to tell a cycle that costs as much as
// reading the whole copy (a burst) from the cheap ones, which stay within a clock tick or two.
RestCpu sampleCpu(BrindelProgram& brindel, DWORD durationMs) {
  constexpr DWORD kSampleMs = 50;
  constexpr double kBurstMs = 100;
  RestCpu cpu;
  const double first = processCpuMs(brindel.process().id());
  if (first < 0) return cpu;
  double last = first, run = 0;
  const auto endRun = [&] {
    if (run >= kBurstMs) ++cpu.bursts, cpu.burstMs += run;
    run = 0;
  };
  for (const double end = nowMs() + durationMs; nowMs() < end;) {
    Sleep(kSampleMs);
    const double now = processCpuMs(brindel.process().id());
    if (now > last) {
      run += now - last;
    } else {
      endRun();
    }
    last = std::max(last, now);
  }
  endRun();
  cpu.totalMs = last - first;
  return cpu;
}

// Without a copy of the person's the clipboard is emptied: what an earlier run left there
// would be given back every cycle.
bool putPersonsCopy(const PersonsCopy& copy, std::optional<test_support::CopyingProgram>& person) {
  if (copy.formats.empty()) {
    test_support::emptyClipboard();
    return true;
  }
  person.emplace(BRINDEL_CLIPBOARD_PERSON, copy.formats);
  return person->copied();
}

// Starts reception, every switch off, and waits for the first cycle to log every name.
bool logEveryName(const BrindelProgram& brindel, const std::string& room) {
  brindel.setText(ControlId::编辑框_频道, room);
  const double start = nowMs();
  brindel.click(ControlId::按钮1);
  const bool logged =
      waitUntil([&] { return brindel.logRowCount() >= kBusyNames; }, kRunTimeoutMs, 100);
  if (!logged) {
    std::printf("  rows logged          %d of %d: INCOMPLETE\n", brindel.logRowCount(), kBusyNames);
    return false;
  }
  std::printf("  rows logged          %d after %.2f s from the start click\n", kBusyNames,
              (nowMs() - start) / 1000);
  return true;
}

// One window of time at rest: Brindel's CPU over it and the cycles that the client counted.
struct RestWindow {
  double elapsedMs = 0;
  RestCpu cpu;
  int cycles = 0;
  double perCycleMs() const { return cycles > 0 ? cpu.totalMs / cycles : -1.0; }
};

RestWindow measureRestWindow(BrindelProgram& brindel, const SimClientProgram& client) {
  RestWindow window;
  const std::size_t copiesBefore = client.countOf("copy");
  const double from = nowMs();
  window.cpu = sampleCpu(brindel, kRestMeasureMs);
  window.elapsedMs = nowMs() - from;
  window.cycles = int(client.countOf("copy") - copiesBefore);
  return window;
}

void printRestWindow(const RestWindow& window) {
  const RestCpu& cpu = window.cpu;
  std::printf(
      "  %.1f s at rest       %4.0f ms of CPU, %d cycles: %.1f %% of a core, %.1f ms per cycle\n",
      window.elapsedMs / 1000, cpu.totalMs, window.cycles, 100 * cpu.totalMs / window.elapsedMs,
      window.perCycleMs());
  if (cpu.bursts > 0 && window.cycles > cpu.bursts) {
    std::printf("    of it %d bursts of %.0f ms in all; the other %d cycles %.1f ms per cycle\n",
                cpu.bursts, cpu.burstMs, window.cycles - cpu.bursts,
                (cpu.totalMs - cpu.burstMs) / (window.cycles - cpu.bursts));
  }
}

// Several windows one after the other: the spread between them shows how far one is to be
// trusted on a machine that others share.
bool measureAtRest(BrindelProgram& brindel, const SimClientProgram& client) {
  const std::vector<std::string> copies = client.textsOf("copy");
  std::printf("  copy                 %s bytes\n", copies.empty() ? "?" : copies.back().c_str());
  std::vector<double> perCycle;
  bool measured = true;
  for (int i = 0; i < kRestWindows; ++i) {
    const RestWindow window = measureRestWindow(brindel, client);
    printRestWindow(window);
    measured = measured && window.cpu.totalMs >= 0 && window.cycles > 0;
    perCycle.push_back(window.perCycleMs());
  }
  std::sort(perCycle.begin(), perCycle.end());
  std::printf("  CPU per cycle        median %.1f ms of %d windows (aim: under 10 ms)\n",
              perCycle[perCycle.size() / 2], kRestWindows);
  const int rows = brindel.logRowCount();
  if (rows != kBusyNames) std::printf("  !! %d rows at the end\n", rows);
  return measured && rows == kBusyNames;
}

bool benchRest(const std::string& program, const RestChat& chat, const PersonsCopy& copy) {
  std::optional<test_support::CopyingProgram> person;
  if (!putPersonsCopy(copy, person)) {
    return std::puts("at rest: the person's program did not copy"), false;
  }
  const std::string room = freshRoomNumber();
  SimClientProgram client(
      room,
      {"--preload", std::to_string(chat.notices), "--filler", std::to_string(chat.fillerBytes)},
      "-rest");
  if (!client.waitForWindow()) return std::puts("at rest: the client did not come up"), false;
  BrindelProgram brindel(program);
  if (!brindel.window()) return std::puts("at rest: Brindel did not come up"), false;
  std::printf("at rest: %d notices of %d names and %d bytes of other lines, every switch off\n",
              chat.notices, kBusyNames, chat.fillerBytes);
  std::printf("  the person copied   %s\n", copy.what);
  std::printf("  program              %s\n", program.c_str());
  if (!logEveryName(brindel, room)) return false;
  Sleep(kRestSettleMs);
  return measureAtRest(brindel, client);
}

// Every chat at rest, against the program; the first with each of the person's copies.
bool benchRestAll(const std::string& program) {
  bool measured = true;
  for (const RestChat& chat : kRestChats) {
    measured = benchRest(program, chat, kNothingCopied) && measured;
  }
  for (const PersonsCopy& copy : kPersonsCopies) {
    measured = benchRest(program, kRestChats[0], copy) && measured;
  }
  return measured;
}

}  // namespace
}  // namespace brindel::e2e

int main(int argc, char** argv) {
  if (argc > 1) return brindel::e2e::benchRestAll(argv[1]) ? 0 : 1;
  const bool busy = brindel::e2e::benchBusyChannel();
  const bool greeting = brindel::e2e::benchGreeting();
  const bool rest = brindel::e2e::benchRestAll(BRINDEL_EXE);
  return busy && greeting && rest ? 0 : 1;
}
