#pragma once
// What the simulated client does and when: the kind of its windows, its room, its menu's
// behaviour, the chat lines that arrive over time and the faults it shows, read from the command
// line and a scenario file.
//
// The texts that others write (chat lines, names, the channel) are held as UTF-16, so that one
// GBK lacks (an emoji) stays what it is for the Unicode client; the ANSI client shows their GBK
// form, "?" for such a character. A text given as GBK (the command line, the -hex options) is
// held as its UTF-16 through code page 936: the ANSI client shows the very bytes given as long
// as they are GBK characters or single bytes below 0x80. Texts the client makes itself (the
// preloaded names, the filler) are GBK.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/text.h"

namespace brindel::sim {

// The calls the client's windows are made and driven through: the Unicode ones (the real
// client's kind: UTF-16 characters, chat and copy) or the ANSI ones (GBK bytes).
enum class WindowsKind { Ansi, Unicode };

enum class MenuMode { Short, Tall, Alternating, Never, WrongSize };

// What a copy leaves on the clipboard: the chat as text, or only a picture of it.
enum class CopyMode { Text, Picture };

struct ChatEvent {
  std::int64_t atMs = 0;  // since the client started
  bool isNotice = false;  // an entry notice for name; otherwise a plain chat line
  std::wstring text;      // the entrant's name or the whole line
  bool cued = false;      // shown on a cue from outside (sim_control.h), not at atMs
};

struct Scenario {
  WindowsKind windows = WindowsKind::Unicode;
  Text room = "12345678";
  std::wstring channel;  // defaults to a channel name of its own
  MenuMode menu = MenuMode::Short;
  std::vector<ChatEvent> events;
  int preload = 0;              // notices shown at start, for names that repeat every 2000
  std::size_t fillerBytes = 0;  // ordinary chat lines shown at start, after the preload
  CopyMode copy = CopyMode::Text;
  // How long after the copy chord the copy lands on the clipboard, the chat as it is then: a
  // client busy elsewhere. Each chord gets its copy, in order.
  std::int64_t copyDelayMs = 0;
  // GBK bytes put after the last line of every copied text: as they are by the ANSI client,
  // through code page 936 by the Unicode one.
  Text copyTail;
  std::optional<std::int64_t> closeAtMs;
  std::string transcriptPath;
};

// Fails with a message for the user when an option or a scenario line is not understood.
struct ScenarioResult {
  Scenario scenario;
  std::string error;
};

// The arguments in GBK (the program reads its command line as UTF-16 and converts it).
ScenarioResult parseCommandLine(const std::vector<std::string>& arguments);

// One scenario line, UTF-8: "<ms> notice <name>", "<ms> say <text>", "cue notice <name>",
// "cue say <text>", "windows ansi|unicode", "room <number>", "channel <name>", "menu <mode>",
// "preload <n>", "filler <bytes>", "copy text|picture", "close <ms>"; '#' starts a comment.
// Returns an error text, empty when the line was understood.
std::string applyScenarioLine(const std::string& utf8Line, Scenario& scenario);

// Names of the preloaded notices: 2000 distinct ones, repeating.
Text preloadName(int index);

// An ordinary chat line of a user, numbered, the kind that fills a long chat; counted in GBK
// bytes towards the filler's size.
Text fillerLine(int index);

}  // namespace brindel::sim
