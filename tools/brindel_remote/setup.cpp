#include "tools/brindel_remote/setup.h"

#include <windows.h>

#include <algorithm>
#include <functional>
#include <optional>

#include "driver/brindel_driver.h"
#include "engine/controls.h"
#include "engine/gbk.h"
#include "tools/brindel_remote/outcome.h"
#include "tools/console/console_io.h"

namespace brindel::remote {
namespace {

using console::print;
using console::Stream;

// Brindel shows its notice, opens its web page, then its window: on a slow machine at logon
// that takes a while.
constexpr unsigned kLaunchTimeoutMs = 30000;

// A setting of Brindel's window as a script names it.
struct Field {
  Text name;                        // as typed: "room", "line 2"
  std::vector<ControlId> boxes;     // what set fills, one value each
  std::optional<ControlId> toggle;  // what switch ticks or unticks
  // Why set refuses an empty value; none when "" may empty the box.
  const char* whyNotEmpty = nullptr;
};

std::vector<Field> fields() {
  std::vector<Field> all{
      // Every window title holds an empty room number, so Brindel's lookup finds no channel
      // with it: reception would silently do nothing.
      {"room",
       {controls::kRoomBox},
       std::nullopt,
       "an empty room number finds no channel: set room takes the room number of the client's "
       "channel"},
      {"period", {controls::kPeriodBox}, std::nullopt},
      {"greeting",
       {controls::kGreetingBeforeBox, controls::kGreetingAfterBox},
       controls::kGreetingSwitch},
      {"topmost", {}, controls::kAlwaysOnTopBox},
  };
  int number = 0;
  for (const controls::ExtraLine& line : controls::kExtraLines) {
    all.push_back({"line " + std::to_string(++number), {line.textBox}, line.switchBox});
  }
  return all;
}

// A command's words after its verb: the field's name (two words for "line N"), then the values.
struct FieldWords {
  Text name;
  std::vector<Text> values;
};

std::size_t nameWordsOf(const std::vector<Text>& words) {
  if (words.size() >= 2 && words[0] == "line") return 2;
  return std::min<std::size_t>(words.size(), 1);
}

FieldWords splitField(const std::vector<Text>& words) {
  const std::size_t nameWords = nameWordsOf(words);
  FieldWords split;
  for (std::size_t i = 0; i < nameWords; ++i) split.name += (i > 0 ? " " : "") + words[i];
  split.values.assign(words.begin() + nameWords, words.end());
  return split;
}

// Whether a verb works on the field.
using Takes = std::function<bool(const Field&)>;

struct Command {
  Field field;
  std::vector<Text> values;
};

// The field the words name among those the verb works on, with the values given, or nothing.
std::optional<Command> commandOf(const std::vector<Text>& words, const Takes& takes) {
  FieldWords split = splitField(words);
  for (Field& field : fields()) {
    if (field.name == split.name && takes(field)) return Command{field, std::move(split.values)};
  }
  return std::nullopt;
}

Text quoted(const std::vector<Text>& values) {
  Text text;
  for (const Text& value : values) text += (text.empty() ? "\"" : " \"") + value + "\"";
  return text;
}

Text namesOfFields(const Takes& takes) {
  Text names;
  for (const Field& field : fields()) {
    if (takes(field)) names += (names.empty() ? "" : ", ") + field.name;
  }
  return names;
}

int noField(const Text& verb, const std::vector<Text>& words, const Takes& takes) {
  const Text name = splitField(words).name;
  const Text wrong =
      name.empty() ? verb + " needs a field" : verb + " has no field \"" + name + "\"";
  return wrongUsage(wrong + " (" + namesOfFields(takes) + ")");
}

bool fillsBoxes(const Field& field) {
  return !field.boxes.empty();
}

bool ticks(const Field& field) {
  return field.toggle.has_value();
}

int fillBoxes(HWND mainWindow, const Command& command) {
  std::vector<HWND> boxes;
  for (ControlId id : command.field.boxes) boxes.push_back(driver::findControl(mainWindow, id));
  if (std::find(boxes.begin(), boxes.end(), nullptr) != boxes.end()) {
    return missingControl(("the box of " + command.field.name).c_str());
  }
  for (std::size_t i = 0; i < boxes.size(); ++i) {
    if (!driver::setControlText(boxes[i], command.values[i], kAnswerTimeoutMs)) {
      return notAnswering();
    }
  }
  print(Stream::Output, "%s set to %s\n", command.field.name.c_str(),
        quoted(command.values).c_str());
  return kDone;
}

int tick(HWND mainWindow, const Field& field, const Text& state) {
  HWND box = driver::findControl(mainWindow, *field.toggle);
  if (!box) return missingControl(("the switch of " + field.name).c_str());
  switch (driver::setSwitch(box, state == "on", kAnswerTimeoutMs)) {
    case driver::SwitchChange::Clicked:
      print(Stream::Output, "%s switched %s\n", field.name.c_str(), state.c_str());
      return kDone;
    case driver::SwitchChange::AlreadySo:
      print(Stream::Output, "%s already %s\n", field.name.c_str(), state.c_str());
      return kDone;
    case driver::SwitchChange::NoAnswer:
      break;
  }
  return notAnswering();
}

std::wstring brindelBesideThisProgram() {
  std::wstring path(32768, L'\0');
  path.resize(GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size())));
  path.resize(path.find_last_of(L"\\/") + 1);
  return path + L"brindel.exe";
}

}  // namespace

int launch(const std::vector<std::wstring>& words) {
  if (words.size() > 1) return wrongUsage("launch takes one PATH at the most");
  const std::wstring program = words.empty() ? brindelBesideThisProgram() : words.front();
  switch (driver::launchBrindel(program, kLaunchTimeoutMs)) {
    case driver::LaunchOutcome::Started:
    case driver::LaunchOutcome::AlreadyRunning:
      print(Stream::Output, "ready\n");
      return kDone;
    case driver::LaunchOutcome::CannotStart:
      print(Stream::Error, "brindel_remote: cannot start \"%s\"\n", narrowGbk(program).c_str());
      return kNoBrindel;
    case driver::LaunchOutcome::Ended:
      print(Stream::Error, "brindel_remote: Brindel ended before it showed its window\n");
      return kNoBrindel;
    case driver::LaunchOutcome::TimedOut:
      break;
  }
  print(Stream::Error, "brindel_remote: Brindel's window did not show within %u ms\n",
        kLaunchTimeoutMs);
  return kNoAnswer;
}

int setField(const std::vector<Text>& words) {
  const std::optional<Command> command = commandOf(words, fillsBoxes);
  if (!command) return noField("set", words, fillsBoxes);
  if (command->values.size() != command->field.boxes.size()) {
    return wrongUsage("set " + command->field.name + " takes " +
                      std::to_string(command->field.boxes.size()) + " value(s), not " +
                      std::to_string(command->values.size()));
  }
  const char* whyNotEmpty = command->field.whyNotEmpty;
  if (whyNotEmpty && std::ranges::any_of(command->values, &Text::empty)) {
    return wrongUsage(whyNotEmpty);
  }
  HWND mainWindow = runningBrindel();
  return mainWindow ? fillBoxes(mainWindow, *command) : kNoBrindel;
}

int switchField(const std::vector<Text>& words) {
  const std::optional<Command> command = commandOf(words, ticks);
  if (!command) return noField("switch", words, ticks);
  const std::vector<Text>& state = command->values;
  if (state.size() != 1 || (state[0] != "on" && state[0] != "off")) {
    return wrongUsage("switch " + command->field.name + " takes on or off");
  }
  HWND mainWindow = runningBrindel();
  return mainWindow ? tick(mainWindow, command->field, state[0]) : kNoBrindel;
}

}  // namespace brindel::remote
