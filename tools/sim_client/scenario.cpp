#include "tools/sim_client/scenario.h"

#include <charconv>
#include <fstream>

#include "engine/gbk.h"
#include "tools/sim_client/hex_bytes.h"

namespace brindel::sim {
namespace {

std::optional<std::int64_t> readNumber(const std::string& text) {
  std::int64_t value = 0;
  const auto* end = text.data() + text.size();
  const auto [rest, error] = std::from_chars(text.data(), end, value);
  if (error != std::errc() || rest != end || value < 0) return std::nullopt;
  return value;
}

std::optional<CopyMode> readCopyMode(const std::string& text) {
  if (text == "text") return CopyMode::Text;
  if (text == "picture") return CopyMode::Picture;
  return std::nullopt;
}

std::optional<MenuMode> readMenuMode(const std::string& text) {
  if (text == "158") return MenuMode::Short;
  if (text == "188") return MenuMode::Tall;
  if (text == "alternate") return MenuMode::Alternating;
  if (text == "never") return MenuMode::Never;
  if (text == "wrong") return MenuMode::WrongSize;
  return std::nullopt;
}

std::optional<WindowsKind> readWindowsKind(const std::string& text) {
  if (text == "ansi") return WindowsKind::Ansi;
  if (text == "unicode") return WindowsKind::Unicode;
  return std::nullopt;
}

// How the texts of one source are written: GBK on the command line, UTF-8 in a scenario file.
using TextDecoder = std::wstring (*)(const std::string&);

std::wstring fromUtf8(const std::string& bytes) {
  return utf16(std::u8string_view(reinterpret_cast<const char8_t*>(bytes.data()), bytes.size()));
}

// "MS:TEXT" or "cue:TEXT" as given to --notice and --say, the text's bytes in hex for their
// -hex forms.
std::string addTimedEvent(const std::string& value, bool isNotice, TextDecoder decode, bool inHex,
                          Scenario& scenario) {
  const auto colon = value.find(':');
  const std::string when = value.substr(0, colon);
  const bool cued = when == "cue";
  const auto atMs = cued ? std::optional<std::int64_t>(0) : readNumber(when);
  if (colon == std::string::npos || !atMs)
    return "expected MS:TEXT or cue:TEXT, got '" + value + "'";
  const std::string text = value.substr(colon + 1);
  const auto bytes = inHex ? bytesOfHex(text) : std::optional<std::string>(text);
  if (!bytes) return "expected hex bytes, got '" + text + "'";
  scenario.events.push_back({*atMs, isNotice, decode(*bytes), cued});
  return {};
}

std::string loadScenarioFile(const std::string& path, Scenario& scenario) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return "cannot read scenario file " + path;
  std::string line;
  for (int number = 1; std::getline(file, line); ++number) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::string error = applyScenarioLine(line, scenario);
    if (!error.empty()) return path + ":" + std::to_string(number) + ": " + error;
  }
  return {};
}

// An option and its value, its texts written as decode reads them.
std::string applyOption(const std::string& option, const std::string& value, TextDecoder decode,
                        Scenario& scenario) {
  if (option == "--windows") {
    const auto kind = readWindowsKind(value);
    if (!kind) return "--windows takes ansi or unicode";
    scenario.windows = *kind;
  } else if (option == "--room") {
    scenario.room = value;
  } else if (option == "--channel") {
    scenario.channel = decode(value);
  } else if (option == "--menu") {
    const auto mode = readMenuMode(value);
    if (!mode) return "--menu takes 158, 188, alternate, never or wrong";
    scenario.menu = *mode;
  } else if (option == "--notice" || option == "--say") {
    return addTimedEvent(value, option == "--notice", decode, false, scenario);
  } else if (option == "--notice-hex" || option == "--say-hex") {
    return addTimedEvent(value, option == "--notice-hex", widenGbk, true, scenario);
  } else if (option == "--notice-utf8-hex" || option == "--say-utf8-hex") {
    return addTimedEvent(value, option == "--notice-utf8-hex", fromUtf8, true, scenario);
  } else if (option == "--preload") {
    const auto count = readNumber(value);
    if (!count) return "--preload takes a count";
    scenario.preload = static_cast<int>(*count);
  } else if (option == "--filler") {
    const auto bytes = readNumber(value);
    if (!bytes) return "--filler takes a number of bytes";
    scenario.fillerBytes = static_cast<std::size_t>(*bytes);
  } else if (option == "--copy") {
    const auto mode = readCopyMode(value);
    if (!mode) return "--copy takes text or picture";
    scenario.copy = *mode;
  } else if (option == "--copy-delay") {
    const auto delay = readNumber(value);
    if (!delay) return "--copy-delay takes milliseconds";
    scenario.copyDelayMs = *delay;
  } else if (option == "--copy-tail") {
    const auto bytes = bytesOfHex(value);
    if (!bytes) return "--copy-tail takes hex bytes";
    scenario.copyTail = *bytes;
  } else if (option == "--close-at") {
    scenario.closeAtMs = readNumber(value);
    if (!scenario.closeAtMs) return "--close-at takes milliseconds";
  } else if (option == "--transcript") {
    scenario.transcriptPath = value;
  } else if (option == "--scenario") {
    return loadScenarioFile(value, scenario);
  } else {
    return "unknown option " + option;
  }
  return {};
}

}  // namespace

ScenarioResult parseCommandLine(const std::vector<std::string>& arguments) {
  ScenarioResult result;
  result.scenario.channel = utf16(u8"大厅");
  for (size_t i = 0; i < arguments.size(); i += 2) {
    if (i + 1 >= arguments.size()) {
      result.error = "option " + arguments[i] + " needs a value";
      break;
    }
    result.error = applyOption(arguments[i], arguments[i + 1], widenGbk, result.scenario);
    if (!result.error.empty()) break;
  }
  return result;
}

std::string applyScenarioLine(const std::string& line, Scenario& scenario) {
  const auto first = line.find_first_not_of(" \t");
  if (first == std::string::npos || line[first] == '#') return {};
  const auto keyEnd = line.find_first_of(" \t", first);
  const std::string key = line.substr(first, keyEnd - first);
  const auto valueStart =
      keyEnd == std::string::npos ? keyEnd : line.find_first_not_of(" \t", keyEnd);
  const std::string value = valueStart == std::string::npos ? "" : line.substr(valueStart);

  const bool cued = key == "cue";
  if (const auto atMs = cued ? std::optional<std::int64_t>(0) : readNumber(key)) {
    const auto kindEnd = value.find_first_of(" \t");
    const std::string kind = value.substr(0, kindEnd);
    const auto textStart =
        kindEnd == std::string::npos ? kindEnd : value.find_first_not_of(" \t", kindEnd);
    const std::string text = textStart == std::string::npos ? "" : value.substr(textStart);
    if (kind != "notice" && kind != "say")
      return "expected '<ms|cue> notice <name>' or '<ms|cue> say <text>'";
    scenario.events.push_back({*atMs, kind == "notice", fromUtf8(text), cued});
    return {};
  }
  if (key == "close") return applyOption("--close-at", value, fromUtf8, scenario);
  if (key == "windows" || key == "room" || key == "channel" || key == "menu" || key == "preload" ||
      key == "filler" || key == "copy") {
    return applyOption("--" + key, value, fromUtf8, scenario);
  }
  return "unknown scenario line '" + line + "'";
}

Text preloadName(int index) {
  return gbk(u8"用户") + std::to_string(1000 + index % 2000);
}

Text fillerLine(int index) {
  return gbk(u8"用户") + std::to_string(5000 + index % 700) +
         gbk(u8"：今晚八点老地方见，记得带上耳机和麦克风，不见不散。#") + std::to_string(index);
}

}  // namespace brindel::sim
