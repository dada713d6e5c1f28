// Benchmark of the engine's text work on the real automation objects (not a timed test).
//
// Generates a chat text of entry notices among other chat lines and times, on it:
//   extractBetween   the names between "通知： [" and "] 进入 [" (VBScript.RegExp),
//   removeDuplicates on those names (Microsoft.XMLDOM),
//   history test     countOccurrences of every distinct name in a history of as many names,
// and, as the floor, a plain byte scan of the text for the left marker. At the single size:
// 10,000 notices of 2,000 distinct names in about 1 MiB; then the same at twice the size.
//
// Then the cost of whole cycles (ReceptionCycle with that text work, over stand-in ports whose
// waits return at once): the first cycle, with every name new and every switch off; cycles at
// rest, every name greeted and nothing new; cycles with 10 new notices, the greeting switch on;
// each reading only the new part of the copy and, for comparison, the whole copy every time.
//
// Usage: bench_text_work [runs]   (default 9; each figure is the median of the runs, after one
// run that warms the objects up; the cold first run is printed as well).
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/client_contract.h"
#include "engine/gbk.h"
#include "engine/ports.h"
#include "engine/reception_cycle.h"
#include "engine/text.h"
#include "textwork/dedupe.h"
#include "textwork/extract.h"
#include "textwork/notice_names.h"
#include "textwork/pattern_matcher.h"

namespace brindel {
namespace {

struct Lcg {
  std::uint32_t state;
  std::uint32_t next() { return state = state * 1664525u + 1013904223u; }
  std::uint32_t below(std::uint32_t n) { return (next() >> 8) % n; }
};

struct Workload {
  Text chat;
  TextArray names;  // the distinct names
  Text history;     // as many names, one per line; half of them among `names`
  int notices = 0;
};

// Names of two to four common characters, some with a digit or an ASCII part, all distinct.
TextArray makeNames(int count, Lcg& random) {
  const std::u8string_view pool =
      u8"张王李赵刘陈杨黄周吴徐孙胡朱高林何郭马罗梁宋郑谢韩唐冯于董萧程曹袁邓许傅沈曾彭吕苏卢"
      u8"蒋蔡贾丁魏薛叶阎余潘杜戴夏钟汪田任姜范方石姚谭廖邹熊金陆郝孔白崔康毛邱秦江史顾侯邵孟"
      u8"龙万段雷钱汤尹黎易常武乔贺赖龚文明华国建平志伟强军磊洋勇艳杰娟涛超秀英芳丽敏静";
  const Text characters = gbk(pool);  // two bytes each
  const int characterCount = static_cast<int>(characters.size() / 2);
  TextArray names;
  std::vector<Text> seen;
  while (static_cast<int>(names.size()) < count) {
    Text name;
    const int length = 2 + static_cast<int>(random.below(3));
    for (int i = 0; i < length; ++i) name += characters.substr(2 * random.below(characterCount), 2);
    switch (random.below(10)) {
      case 0:
        name += std::to_string(random.below(100));
        break;
      case 1:
        name = "xx" + name;
        break;
      default:
        break;
    }
    if (std::find(seen.begin(), seen.end(), name) != seen.end()) continue;
    seen.push_back(name);
    names.push_back(name);
  }
  return names;
}

Text noticeLine(const char* stamp, const Text& name) {
  return stamp + gbk(u8"通知： [") + name + gbk(u8"] 进入 [闲聊频道]") + "\r\n";
}

Workload makeWorkload(int notices, int distinct, std::uint32_t seed) {
  Lcg random{seed};
  Workload w;
  w.notices = notices;
  w.names = makeNames(distinct, random);
  const TextArray others = makeNames(distinct / 2, random);  // names never in the chat...
  const Text said[] = {gbk(u8"：大家好，今天天气不错"),   gbk(u8"：有人在吗？"),
                       gbk(u8"：欢迎新朋友，请先看公告"), gbk(u8"：哈哈哈哈"),
                       gbk(u8"：晚上八点开会，别迟到了"), gbk(u8"：收到")};
  // Every name enters once in the first `distinct` notices (shuffled), then at random.
  std::vector<int> order(static_cast<std::size_t>(notices));
  for (int i = 0; i < notices; ++i)
    order[i] = i < distinct ? i : static_cast<int>(random.below(distinct));
  for (int i = distinct - 1; i > 0; --i) std::swap(order[i], order[random.below(i + 1)]);
  w.chat.reserve(static_cast<std::size_t>(notices) * 110);
  char stamp[32];
  for (int i = 0; i < notices; ++i) {
    const int minute = i / 20;
    std::snprintf(stamp, sizeof stamp, "[%02d:%02d:%02d] ", (minute / 60) % 24, minute % 60,
                  i % 60);
    w.chat += noticeLine(stamp, w.names[order[i]]);
    // About two other chat lines per notice bring the text to about 100 bytes per notice.
    for (int k = 0; k < 2; ++k) {
      w.chat += stamp + w.names[random.below(distinct)] + said[random.below(6)] + "\r\n";
    }
  }
  // The history: half of the distinct names (greeted before), half of other names.
  for (int i = 0; i < distinct; ++i) {
    const Text& name = i % 2 == 0 ? w.names[i] : others[(i / 2) % others.size()];
    w.history += name + "\r\n";
  }
  return w;
}

double nowMs() {
  LARGE_INTEGER counter, frequency;
  QueryPerformanceCounter(&counter);
  QueryPerformanceFrequency(&frequency);
  return 1000.0 * static_cast<double>(counter.QuadPart) / static_cast<double>(frequency.QuadPart);
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// The floor: a plain byte scan of the text for the left marker (count of its places).
int byteScan(const Text& text, const Text& marker) {
  int found = 0;
  const char* p = text.data();
  const char* end = p + text.size() - marker.size() + 1;
  const char first = marker[0];
  for (; p < end; ++p) {
    if (*p == first && std::memcmp(p, marker.data(), marker.size()) == 0) ++found;
  }
  return found;
}

// The message dispatch of the real cycle: every waiting message, without waiting.
void dispatchWaiting() {
  MSG message;
  while (PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE)) {
    if (message.message == WM_QUIT) return;
    if (!PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) return;
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
}

struct Figures {
  double extract = 0, execute = 0, collect = 0, dedupe = 0, dedupeOne = 0, history = 0,
         historyDispatch = 0, scan = 0, coldExtract = 0, coldDedupe = 0;
  std::size_t bytes = 0;
  int extracted = 0, left = 0, greeted = 0, scanned = 0, notices = 0, distinct = 0;
};

const Text& leftMarker() {
  static const Text marker = gbk(u8"通知： [");
  return marker;
}

const Text& rightMarker() {
  static const Text marker = gbk(u8"] 进入 [");
  return marker;
}

// How many of the names the history holds, with the dispatch after every step of the count
// when one is given.
int greetedBefore(const Workload& w, const TextArray& names,
                  const std::function<void()>& dispatch = {}) {
  int greeted = 0;
  for (const Text& name : names) {
    if (countOccurrences(w.history, name, false, dispatch) > 0) ++greeted;
  }
  return greeted;
}

// The three steps back to back, as the cycle runs them (each step pays for what the one before
// it leaves behind, such as the memory that the freed match collection gives back); the names
// they leave.
TextArray timeThreeSteps(const Workload& w, Figures& run) {
  TextArray names;
  const double t0 = nowMs();
  run.extracted = extractBetween(w.chat, leftMarker(), rightMarker(), names);
  const double t1 = nowMs();
  IntArray none;
  run.left = removeDuplicates(names, none, 0);
  const double t2 = nowMs();
  run.greeted = greetedBefore(w, names);
  const double t3 = nowMs();
  run.extract = t1 - t0;
  run.dedupe = t2 - t1;
  run.history = t3 - t2;
  return names;
}

// The history test with the cycle's message dispatch after every step.
void timeDispatchingHistory(const Workload& w, const TextArray& names, Figures& run) {
  const double t0 = nowMs();
  const int greeted = greetedBefore(w, names, dispatchWaiting);
  run.historyDispatch = nowMs() - t0;
  if (greeted != run.greeted) std::printf("!! the dispatching history test differs\n");
}

// The floor.
void timeByteScan(const Workload& w, Figures& run) {
  const double t0 = nowMs();
  run.scanned = byteScan(w.chat, leftMarker());
  run.scan = nowMs() - t0;
}

// The plain one-element set, after a fresh extraction as in the three steps.
void timeOneElementSet(const Workload& w, const TextArray& names, Figures& run) {
  TextArray literal;
  extractBetween(w.chat, leftMarker(), rightMarker(), literal);
  IntArray none;
  const double t0 = nowMs();
  detail::removeDuplicates(literal, none, 0, 1);
  run.dedupeOne = nowMs() - t0;
  if (literal != names) std::printf("!! the one-element set differs\n");
}

// extractBetween's two parts on their own: the Execute and the reading of the captures.
void timeExtractParts(const Workload& w, Figures& run) {
  PatternMatcher matcher;
  const double t0 = nowMs();
  matcher.search(escapePattern(leftMarker()) + "([^\\n]*?)" + escapePattern(rightMarker()), w.chat);
  const double t1 = nowMs();
  const TextArray groups = matcher.allFirstGroups();
  run.execute = t1 - t0;
  run.collect = nowMs() - t1;
}

Figures timeOneRun(const Workload& w) {
  Figures run;
  const TextArray names = timeThreeSteps(w, run);
  timeDispatchingHistory(w, names, run);
  timeByteScan(w, run);
  timeOneElementSet(w, names, run);
  timeExtractParts(w, run);
  return run;
}

// The series that each run times: of each, the median over the runs is the figure.
constexpr double Figures::*kTimedSeries[] = {
    &Figures::extract,   &Figures::execute, &Figures::collect,         &Figures::dedupe,
    &Figures::dedupeOne, &Figures::history, &Figures::historyDispatch, &Figures::scan};

// The counts are the last run's, the same in every run; the first run warms the objects up.
Figures measure(const Workload& w, int runs) {
  const Figures cold = timeOneRun(w);
  std::vector<Figures> timed;
  timed.reserve(static_cast<std::size_t>(runs));
  for (int run = 1; run <= runs; ++run) timed.push_back(timeOneRun(w));
  Figures f = timed.back();
  for (double Figures::*series : kTimedSeries) {
    std::vector<double> values;
    for (const Figures& run : timed) values.push_back(run.*series);
    f.*series = median(values);
  }
  f.coldExtract = cold.extract;
  f.coldDedupe = cold.dedupe;
  f.bytes = w.chat.size();
  f.notices = w.notices;
  f.distinct = static_cast<int>(w.names.size());
  return f;
}

void print(const char* label, const Figures& f) {
  std::printf("%s: %zu bytes of chat, %d notices of %d names, history of %d names\n", label,
              f.bytes, f.notices, f.distinct, f.distinct);
  std::printf("  extractBetween     %8.2f ms  (%d names; cold first run %.2f ms)\n", f.extract,
              f.extracted, f.coldExtract);
  std::printf("    of it: Execute   %8.2f ms, reading the captures %.2f ms\n", f.execute,
              f.collect);
  std::printf("  removeDuplicates   %8.2f ms  (%d left; %d buckets; cold first run %.2f ms)\n",
              f.dedupe, f.left, detail::kBuckets, f.coldDedupe);
  std::printf("    the plain one-element set: %.2f ms\n", f.dedupeOne);
  std::printf("  history test       %8.2f ms  (%d of them greeted before)\n", f.history, f.greeted);
  std::printf("    with dispatch    %8.2f ms  (PeekMessage after every step, as in the cycle)\n",
              f.historyDispatch);
  std::printf("  three steps        %8.2f ms  (aim: 50 ms at the single size)\n",
              f.extract + f.dedupe + f.history);
  std::printf("  byte scan (floor)  %8.3f ms  (%d left markers)\n", f.scan, f.scanned);
}

// CPU time of the calling thread. Wine counts it in clock ticks (10 ms here), so it serves as
// the mean over a batch of cycles; each cycle's own figure is its elapsed time, which is its
// CPU time too, since nothing in it waits (the median drops the cycles the machine delayed).
double threadCpuMs() {
  FILETIME created, exited, kernel, user;
  GetThreadTimes(GetCurrentThread(), &created, &exited, &kernel, &user);
  const auto ms = [](FILETIME time) {
    return static_cast<double>((std::uint64_t(time.dwHighDateTime) << 32) | time.dwLowDateTime) /
           1e4;
  };
  return ms(kernel) + ms(user);
}

// The main window as the cycle sees it: texts by control, switches ticked or not, rows counted.
class StandInView : public ReceptionViewPort {
 public:
  explicit StandInView(const Text& period) { texts_[ControlId::编辑框_频道1] = period; }
  bool isStopped() override { return false; }
  void setTimerPeriod(std::int32_t) override {}
  Text readText(ControlId control) override { return texts_[control]; }
  void writeText(ControlId control, const Text& text) override { texts_[control] = text; }
  bool isChecked(ControlId checkBox) override { return checkBox == ticked_; }
  std::int32_t appendLogRow() override { return rows_++; }
  void setLogCell(std::int32_t, std::int32_t, const Text&) override {}

  void tick(ControlId checkBox) { ticked_ = checkBox; }
  int rows() const { return rows_; }

 private:
  std::map<ControlId, Text> texts_;
  ControlId ticked_ = ControlId::时钟1;  // no switch
  int rows_ = 0;
};

// A client that is always there: its menu has a known size, the chord puts its chat on the
// clipboard (nothing of the person's is there), every key is pressed, and a wait only adds up
// what it would have waited.
class StandInClient : public ClientAutomationPort {
 public:
  explicit StandInClient(Text chat) : chat_(std::move(chat)) {}
  WindowHandle findWindowByTitlePart(const Text&, const Text&) override { return 1; }
  WindowHandle findTopWindow(const Text&, const Text&, WindowHandle) override { return 2; }
  void setTopmost(WindowHandle, bool) override {}
  WindowBox windowBox(WindowHandle) override {
    return {0, 0, client::kMenuLayouts[0].width, client::kMenuLayouts[0].height};
  }
  bool windowExists(WindowHandle) override { return true; }
  void postMouse(WindowHandle, std::int32_t, std::int32_t, MouseButton, MouseAction) override {}
  void postMouseAt(WindowHandle, std::int32_t, std::int32_t) override {}
  bool bringToFront(WindowHandle) override { return true; }
  void beginTurn(WindowHandle) override {}
  void giveFrontBack() override {}
  bool pressChord(std::int32_t, std::int32_t) override {
    ++sequence_;
    return true;
  }
  std::uint32_t clipboardSequence() override { return sequence_; }
  Text clipboardText() override { return chat_; }
  bool clipboardOwnedByProcessOf(WindowHandle) override { return true; }
  bool keepPersonsClipboard(WindowHandle) override { return true; }
  void givePersonsClipboardBack(WindowHandle) override {}
  std::optional<Text> takeLateCopy(WindowHandle) override { return std::nullopt; }
  void endCopying() override {}
  void typeText(WindowHandle, const Text&) override {}
  bool sendKey(WindowHandle, std::int32_t) override { return true; }
  void pumpWait(std::int32_t milliseconds) override { waitedMs_ += milliseconds; }

  void append(const Text& lines) { chat_ += lines; }
  std::int64_t waitedMs() const { return waitedMs_; }

 private:
  Text chat_;
  std::uint32_t sequence_ = 0;
  std::int64_t waitedMs_ = 0;
};

struct CycleCost {
  double elapsedMs = 0;  // median of the cycles
  double cpuMs = 0;      // mean thread CPU time of the cycles
  double waitsMs = 0;    // mean of the waits the stand-in skipped, per cycle
  int rowsPerCycle = 0;  // the same in every cycle, or -1
};

// Runs `cycles` ticks, each after prepare(tick), and times the ticks alone.
template <typename Prepare>
CycleCost timeCycles(ReceptionCycle& cycle, StandInView& view, StandInClient& client, int cycles,
                     Prepare prepare) {
  std::vector<double> elapsed;
  double cpu = 0;
  std::int64_t waited = 0;
  CycleCost cost;
  for (int i = 0; i < cycles; ++i) {
    prepare(i);
    const int rowsBefore = view.rows();
    const std::int64_t waitedBefore = client.waitedMs();
    const double cpu0 = threadCpuMs();
    const double t0 = nowMs();
    cycle.run();
    const double t1 = nowMs();
    cpu += threadCpuMs() - cpu0;
    waited += client.waitedMs() - waitedBefore;
    elapsed.push_back(t1 - t0);
    const int rows = view.rows() - rowsBefore;
    if (i == 0) cost.rowsPerCycle = rows;
    if (rows != cost.rowsPerCycle) cost.rowsPerCycle = -1;
  }
  cost.elapsedMs = median(elapsed);
  cost.cpuMs = cpu / cycles;
  cost.waitsMs = double(waited) / cycles;
  return cost;
}

struct CycleFigures {
  CycleCost first, rest, arrivals;
};

// Ten notices of names that no earlier name holds, with a chat line after each.
Text arrivals(int batch) {
  Text lines;
  char name[16];
  for (int i = 0; i < 10; ++i) {
    std::snprintf(name, sizeof name, "%05d", batch * 10 + i);
    lines += noticeLine("[23:59:59] ", gbk(u8"客人") + name);
    lines += "[23:59:59] " + gbk(u8"客人") + name + gbk(u8"：大家好") + "\r\n";
  }
  return lines;
}

CycleFigures measureCycles(const Workload& w, ReceptionCycle::ChatReading reading, int runs) {
  const Text period = "1000";
  CycleFigures f;
  // The first cycle: a cycle of its own on an empty history each time. The last one stays,
  // with every name of the chat in its history, for the cycles after it.
  std::unique_ptr<StandInView> view;
  std::unique_ptr<StandInClient> client;
  std::unique_ptr<ReceptionCycle> cycle;
  NoticeNames names;
  std::vector<double> firstElapsed;
  double firstCpu = 0;
  for (int run = 0; run < runs; ++run) {
    cycle.reset();
    view = std::make_unique<StandInView>(period);
    client = std::make_unique<StandInClient>(w.chat);
    cycle = std::make_unique<ReceptionCycle>(*view, *client, names, dispatchWaiting, localClockTime,
                                             reading);
    const CycleCost one = timeCycles(*cycle, *view, *client, 1, [](int) {});
    firstElapsed.push_back(one.elapsedMs);
    firstCpu += one.cpuMs;
    f.first.rowsPerCycle =
        run == 0 || f.first.rowsPerCycle == one.rowsPerCycle ? one.rowsPerCycle : -1;
  }
  f.first.elapsedMs = median(firstElapsed);
  f.first.cpuMs = firstCpu / runs;

  f.rest = timeCycles(*cycle, *view, *client, runs, [](int) {});
  view->tick(ControlId::选择框_接待语);
  f.arrivals =
      timeCycles(*cycle, *view, *client, runs, [&](int batch) { client->append(arrivals(batch)); });
  return f;
}

// expectedRows < 0: any number, the same in every cycle.
void printCycleCost(const char* label, const CycleCost& cost, int expectedRows = -1) {
  std::printf("    %-16s %8.2f ms  (thread CPU %.1f ms per cycle; %d rows per cycle", label,
              cost.elapsedMs, cost.cpuMs, cost.rowsPerCycle);
  if (cost.waitsMs > 0) std::printf("; plus %.0f ms of designed waits", cost.waitsMs);
  const bool rowsAsExpected =
      expectedRows < 0 ? cost.rowsPerCycle >= 0 : cost.rowsPerCycle == expectedRows;
  std::printf(")%s\n", rowsAsExpected ? "" : "  !! rows differ");
}

void printCycles(const char* label, const Workload& w, int runs) {
  std::printf("%s: %zu bytes of chat, %d notices of %d names\n", label, w.chat.size(), w.notices,
              int(w.names.size()));
  const struct {
    const char* name;
    ReceptionCycle::ChatReading reading;
  } readings[] = {{"new part only", ReceptionCycle::ChatReading::NewOnly},
                  {"whole copy", ReceptionCycle::ChatReading::Whole}};
  for (const auto& [name, reading] : readings) {
    const CycleFigures f = measureCycles(w, reading, runs);
    std::printf("  reading the %s:\n", name);
    printCycleCost("first cycle", f.first);
    printCycleCost("at rest", f.rest, 0);
    printCycleCost("10 new notices", f.arrivals, 10);
  }
}

}  // namespace
}  // namespace brindel

int main(int argc, char** argv) {
  using namespace brindel;
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 9;
  // "outer": the thread holds a COM initialisation of its own for the whole run, so that the
  // pairs of each matcher and document nest inside it (as in a program that initialises COM
  // once at start-up). Without it each call opens and closes the thread's apartment.
  const bool outer = argc > 2 && std::strcmp(argv[2], "outer") == 0;
  if (outer) CoInitialize(nullptr);
  std::printf("COM: %s\n", outer ? "initialised once for the whole run (outer)"
                                 : "initialised by each call only");
  std::printf("bench_text_work: median of %d runs after a warm-up run\n", runs);
  const Workload single = makeWorkload(10000, 2000, 20261211);
  const Workload twice = makeWorkload(20000, 4000, 20261211);
  const Figures a = measure(single, runs);
  print("single size", a);
  const Figures b = measure(twice, runs);
  print("double size", b);

  const double stepsA = a.extract + a.dedupe + a.history;
  const double stepsB = b.extract + b.dedupe + b.history;
  std::printf("ratios, double size / single size (2.00 is linear):\n");
  std::printf(
      "  extractBetween %.2f, removeDuplicates %.2f (one-element set %.2f), history test %.2f,"
      " three steps %.2f, byte scan %.2f\n",
      b.extract / a.extract, b.dedupe / a.dedupe, b.dedupeOne / a.dedupeOne, b.history / a.history,
      stepsB / stepsA, b.scan / a.scan);
  std::printf("ratios, step / byte scan at the single size:\n");
  std::printf("  extractBetween %.0f, removeDuplicates %.0f, history test %.0f, three steps %.0f\n",
              a.extract / a.scan, a.dedupe / a.scan, a.history / a.scan, stepsA / a.scan);
  std::printf("verdict: three steps %.2f ms at the single size: %s\n", stepsA,
              stepsA <= 50.0 ? "within the 50 ms aim" : "ABOVE the 50 ms aim");

  std::printf(
      "\nwhole cycles over stand-in ports (their waits return at once), median of %d cycles:\n"
      "  first cycle: every name new (a name inside a longer one counts as greeted), every switch\n"
      "  off; then at rest: every name greeted, nothing new; then 10 new notices a cycle with the\n"
      "  greeting switch on. ms: the cycle's elapsed time (QueryPerformanceCounter), which is CPU\n"
      "  time as nothing in it waits, the Wine server's share included; thread CPU: "
      "GetThreadTimes,\n"
      "  the mean of the cycles (counted in 10 ms clock ticks under Wine)\n",
      runs);
  printCycles("single size", single, runs);
  printCycles("double size", twice, runs);
  if (outer) CoUninitialize();
  return 0;
}
