#pragma once
// What the fault tests share: options for lines that the client shows on cue, a watch on
// Brindel's answers while a fault lasts, and the check that ends each of them: after the fault
// Brindel still runs, answers and greets a newcomer, and greets nobody it greeted before.

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "support/e2e_fixture.h"

namespace brindel::e2e {

class FaultTest : public EndToEndTest {
 protected:
  static constexpr DWORD kGreetingTimeoutMs = 30000;

  static std::vector<std::string> joined(std::initializer_list<std::vector<std::string>> parts);
  // Notices that the client shows one per cue, in this order.
  static std::vector<std::string> cuedNotices(std::initializer_list<std::u8string_view> names);
  // Notices for names given as GBK bytes (control bytes and all), shown at the time (ms).
  static std::vector<std::string> rawNoticesAt(int ms, const std::vector<Text>& names);

  // With both programs up, reception started for the room greets that many entrants.
  ::testing::AssertionResult startsAndGreets(SimClientProgram& client,
                                             const BrindelProgram& brindel,
                                             std::size_t greetings) const;
  // Brindel answers a message within a few seconds every time it is asked, for the whole time.
  static ::testing::AssertionResult keepsAnswering(const BrindelProgram& brindel, DWORD forMs);
  // Waits until the client copies three times with no line sent: reception is between names.
  static ::testing::AssertionResult settles(const SimClientProgram& client);
  // Cues the client's next notice, for the newcomer: Brindel, still running and answering,
  // greets it once and sends nothing else, although the chat still holds the notices of
  // everyone it greeted before.
  static ::testing::AssertionResult greetsOnlyTheNewcomer(BrindelProgram& brindel,
                                                          const SimClientProgram& client,
                                                          std::u8string_view newcomer);
};

}  // namespace brindel::e2e
