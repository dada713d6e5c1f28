// sim_client: a stand-in for the voice-chat client that Brindel drives, for tests and demos.
// Usage: sim_client [--windows unicode|ansi] [--room NUMBER] [--channel NAME]
//                   [--menu 158|188|alternate|never|wrong]
//                   [--notice MS:NAME]... [--say MS:TEXT]... [--preload COUNT]
//                   [--notice-hex MS:HEX]... [--say-hex MS:HEX]... [--filler BYTES]
//                   [--notice-utf8-hex MS:HEX]... [--say-utf8-hex MS:HEX]...
//                   [--copy text|picture] [--copy-tail HEX] [--copy-delay MS]
//                   [--scenario FILE] [--transcript FILE] [--close-at MS]
// MS may be "cue": the line is shown when a test cues it (sim_control.h), one per cue.
// The -hex options take GBK bytes, the -utf8-hex ones UTF-8 bytes: a character GBK lacks (an
// emoji) reaches the client only so, or through a scenario file (UTF-8).

#include <windows.h>

#include <shellapi.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/gbk.h"
#include "tools/sim_client/sim_window.h"

namespace {

using brindel::sim::Scenario;

// The arguments read as UTF-16 and given on as GBK, whatever the system's code page.
std::vector<std::string> gbkArguments() {
  int count = 0;
  const std::unique_ptr<LPWSTR, HLOCAL (*)(HLOCAL)> words(
      CommandLineToArgvW(GetCommandLineW(), &count),
      [](HLOCAL memory) { return LocalFree(memory); });
  std::vector<std::string> arguments;
  for (int i = 1; words && i < count; ++i) arguments.push_back(brindel::narrowGbk(words.get()[i]));
  return arguments;
}

template <typename Char>
int run(Scenario scenario) {
  brindel::sim::SimClient<Char> client(std::move(scenario), GetModuleHandleW(nullptr));
  if (!client.open(SW_SHOWNORMAL)) {
    std::fprintf(stderr, "sim_client: cannot create its windows\n");
    return 1;
  }
  brindel::sim::WindowKind<Char>::pumpMessages();
  return 0;
}

}  // namespace

int main() {
  brindel::sim::ScenarioResult parsed = brindel::sim::parseCommandLine(gbkArguments());
  if (!parsed.error.empty()) {
    std::fprintf(stderr, "sim_client: %s\n", parsed.error.c_str());
    return 2;
  }
  if (parsed.scenario.windows == brindel::sim::WindowsKind::Ansi) {
    return run<char>(std::move(parsed.scenario));
  }
  return run<wchar_t>(std::move(parsed.scenario));
}
