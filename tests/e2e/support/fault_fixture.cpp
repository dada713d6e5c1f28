#include "support/fault_fixture.h"

#include "engine/gbk.h"
#include "tools/sim_client/hex_bytes.h"

namespace brindel::e2e {
namespace {

constexpr DWORD kAnswerTimeoutMs = 3000;
constexpr DWORD kProbeIntervalMs = 200;
constexpr DWORD kSettleTimeoutMs = 30000;

std::string listed(const std::vector<std::string>& texts) {
  std::string list;
  for (const std::string& text : texts) list += "\n  " + text;
  return list;
}

}  // namespace

std::vector<std::string> FaultTest::joined(std::initializer_list<std::vector<std::string>> parts) {
  std::vector<std::string> all;
  for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

std::vector<std::string> FaultTest::cuedNotices(std::initializer_list<std::u8string_view> names) {
  std::vector<std::string> options;
  for (std::u8string_view name : names) {
    options.push_back("--notice");
    options.push_back("cue:" + gbk(name));
  }
  return options;
}

std::vector<std::string> FaultTest::rawNoticesAt(int ms, const std::vector<Text>& names) {
  std::vector<std::string> options;
  for (const Text& name : names) {
    options.push_back("--notice-hex");
    options.push_back(std::to_string(ms) + ":" + sim::hexOf(name));
  }
  return options;
}

::testing::AssertionResult FaultTest::startsAndGreets(SimClientProgram& client,
                                                      const BrindelProgram& brindel,
                                                      std::size_t greetings) const {
  if (!client.waitForWindow()) return ::testing::AssertionFailure() << "no channel window";
  if (!brindel.window()) return ::testing::AssertionFailure() << "no Brindel window";
  brindel.startReception(room_);
  if (!client.waitFor("sent", greetings, kGreetingTimeoutMs)) {
    return ::testing::AssertionFailure()
           << client.countOf("sent") << " greetings sent, " << greetings << " expected";
  }
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult FaultTest::keepsAnswering(const BrindelProgram& brindel, DWORD forMs) {
  const ULONGLONG end = GetTickCount64() + forMs;
  int unanswered = 0;
  do {
    if (!brindel.answers(kAnswerTimeoutMs)) ++unanswered;
    Sleep(kProbeIntervalMs);
  } while (GetTickCount64() < end);
  if (unanswered == 0) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << unanswered << " probes unanswered within " << kAnswerTimeoutMs << " ms";
}

::testing::AssertionResult FaultTest::settles(const SimClientProgram& client) {
  const ULONGLONG deadline = GetTickCount64() + kSettleTimeoutMs;
  while (GetTickCount64() < deadline) {
    const std::size_t sent = client.countOf("sent");
    const std::size_t copies = client.countOf("copy");
    // Three: a cycle may read the clipboard before the client has copied into it.
    if (!client.waitFor("copy", copies + 3, kSettleTimeoutMs)) break;
    if (client.countOf("sent") == sent) return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << "reception did not come to rest between copies";
}

::testing::AssertionResult FaultTest::greetsOnlyTheNewcomer(BrindelProgram& brindel,
                                                            const SimClientProgram& client,
                                                            std::u8string_view newcomer) {
  if (auto rested = settles(client); !rested) return rested;
  std::vector<std::string> expected = client.textsOf("sent");
  const int rows = brindel.logRowCount();
  client.cue();
  if (!client.waitFor("sent", expected.size() + 1, kGreetingTimeoutMs)) {
    return ::testing::AssertionFailure() << "the newcomer was not greeted";
  }
  if (auto rested = settles(client); !rested) return rested;
  expected.push_back(greetingFor(newcomer));
  const std::vector<std::string> sent = client.textsOf("sent");
  if (sent != expected) {
    return ::testing::AssertionFailure()
           << "sent:" << listed(sent) << "\nexpected:" << listed(expected);
  }
  if (brindel.logRowCount() != rows + 1) {
    return ::testing::AssertionFailure()
           << brindel.logRowCount() << " log rows after the newcomer, " << rows << " before";
  }
  if (!brindel.process().running() || !brindel.answers(kAnswerTimeoutMs)) {
    return ::testing::AssertionFailure() << "Brindel does not run or answer any more";
  }
  return ::testing::AssertionSuccess();
}

}  // namespace brindel::e2e
