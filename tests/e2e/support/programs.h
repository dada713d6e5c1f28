#pragma once
// The two programs of an end-to-end run, each started as a user would start it and watched
// from outside: the simulated client through its transcript and its window, Brindel through
// its main window and its controls.

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/controls.h"
#include "engine/text.h"
#include "tests/support/child_process.h"
#include "tools/sim_client/scenario.h"

namespace brindel::e2e {

using namespace test_support;

// UTF-8 text of a u8 literal, as the transcript holds it.
std::string utf8(std::u8string_view text);

// The control standing at its place in the design: found without the program's own table, so
// a control the program puts elsewhere is not found.
HWND controlAtDesignPlace(HWND mainWindow, ControlId id);

// One line of the simulated client's transcript.
struct TranscriptEntry {
  std::int64_t ms = 0;  // since the client started
  std::string event;    // notice, say, menu, copy, sent, closed, char, key
  std::string text;     // UTF-8
};

class SimClientProgram {
 public:
  // Starts the client for the room with the options given (GBK): a client of Unicode windows,
  // as the real one, unless the options make it an ANSI one (ansiClient). Its transcript goes
  // to a file named after the test and the tag (which tells apart several clients of one test).
  SimClientProgram(const std::string& room, const std::vector<std::string>& options,
                   const std::string& tag = {});

  // The channel window once it is up, or null when it did not come within the time.
  HWND waitForWindow(DWORD timeoutMs = 20000);
  std::vector<TranscriptEntry> transcript() const;
  std::vector<std::string> textsOf(const std::string& event) const;
  std::size_t countOf(const std::string& event) const { return textsOf(event).size(); }
  // Waits until the transcript holds at least count entries of the event.
  bool waitFor(const std::string& event, std::size_t count, DWORD timeoutMs) const;
  // The bytes (GBK) of the characters posted to the channel window before each Enter pressed
  // in it, one text per Enter, in order, whichever kind of window got them.
  std::vector<Text> typedLines() const;

  // Changes of the running client; each returns once the client has made it.
  void cue() const;  // shows the next line given with the time "cue"
  void setMenuMode(sim::MenuMode mode) const;
  void setCopyMode(sim::CopyMode mode) const;
  ChildProcess& process() { return process_; }

 private:
  void sendControl(UINT message, WPARAM wParam = 0) const;

  std::string transcriptPath_;
  ChildProcess process_;
};

// The options with those that make the client one of ANSI windows: GBK chat, a CF_TEXT copy,
// each byte of a posted GBK character a WM_CHAR of its own.
std::vector<std::string> ansiClient(std::vector<std::string> options);

class BrindelProgram {
 public:
  // Starts brindel.exe (this build's, or the program given), dismisses its start-up notice and
  // waits for its main window.
  explicit BrindelProgram(const std::string& program = BRINDEL_EXE);

  HWND window() const { return window_; }
  HWND control(ControlId control) const;
  void setText(ControlId control, const Text& text) const;
  Text text(ControlId control) const;
  void click(ControlId control) const;  // BM_CLICK, as a mouse click on a button or a check box
  // The label's feedback message (标签1 starts reception, 标签2 stops it), posted.
  void postFeedback(ControlId label) const;
  // The buttons show reception running: start disabled, stop enabled.
  bool showsRunning() const;
  // The room number typed, the greeting switch ticked and the start button pressed.
  void startReception(const std::string& room) const;
  int logRowCount() const;
  // The text of a cell of the log list; empty when it cannot be read.
  Text logCell(int row, int column) const;
  // Whether the main window handles a message sent to it within the time.
  bool answers(DWORD timeoutMs) const;
  ChildProcess& process() { return process_; }

 private:
  ChildProcess process_;
  HWND window_ = nullptr;
};

// A room number of its own for each test, so that a client left over from another test is
// never found.
std::string freshRoomNumber();

// The greeting Brindel sends by default for the name (UTF-8).
std::string greetingFor(std::u8string_view name);
// The same for a name given in GBK, as GBK.
Text gbkGreetingFor(const Text& name);

}  // namespace brindel::e2e
