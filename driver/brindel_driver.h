#pragma once
// Driving a running Brindel from another program, as the remote control, the demo and the
// end-to-end tests do: its start-up notice, its main window by caption, its controls by their
// places in the window design (two hidden labels share the text "标签", so texts alone cannot
// tell them apart), start and stop, and what its window shows.

#include <windows.h>

#include <functional>
#include <optional>
#include <string>

#include "engine/controls.h"
#include "engine/text.h"

namespace brindel::driver {

// Polls the condition until it holds or the time is up; true when it held.
bool waitUntil(const std::function<bool()>& condition, unsigned timeoutMs, unsigned pollMs = 50);

// Brindel's start-up notice box, of the process given (any process for 0), or null.
HWND findNoticeBox(DWORD processId = 0);
// Closes the notice box as a user does, with a click on its OK button.
void dismissNotice(HWND box, unsigned timeoutMs);

// The top-level window captioned "Brindel ", or null.
HWND findBrindelWindow();

enum class LaunchOutcome {
  Started,         // started, its notice closed, its window shown
  AlreadyRunning,  // one ran already: its notice closed if it still showed, its window shown
  CannotStart,     // the program could not be started
  Ended,           // the program ended before it showed its window
  TimedOut,        // no window shown within the time
};
// Brings Brindel to where a user can work with it: starts the program (a path in UTF-16, which
// may hold characters GBK lacks) unless a Brindel runs, presses OK on its notice box and waits
// until its main window shows.
LaunchOutcome launchBrindel(const std::wstring& program, unsigned timeoutMs);

// The child of the main window standing at the control's place with the control's size, or null.
HWND findControl(HWND mainWindow, ControlId control);

// Reception runs while the start button is disabled.
bool isReceptionRunning(HWND mainWindow);

// A click on a button or a check box (BM_CLICK); false when Brindel did not answer in time.
bool click(HWND control, unsigned timeoutMs);
// Replaces the text of a box; false when Brindel did not answer in time.
bool setControlText(HWND control, const Text& text, unsigned timeoutMs);

// Whether the check box is ticked; empty when Brindel did not answer in time.
std::optional<bool> isTicked(HWND box, unsigned timeoutMs);
enum class SwitchChange { Clicked, AlreadySo, NoAnswer };
// Brings a check box to the state as a user does: with a click, so that its clicked handler
// runs, and only when its state differs.
SwitchChange setSwitch(HWND box, bool ticked, unsigned timeoutMs);

// The label's feedback message: to the start label it starts reception, to the stop label it
// stops it. Sent: false when Brindel did not answer in time. Posted: returns at once.
bool sendFeedback(HWND label, unsigned timeoutMs);
void postFeedback(HWND label);
// What a user does to begin: the room number typed, the greeting ticked, the start pressed.
bool startGreeting(HWND mainWindow, const Text& room, unsigned timeoutMs);

// The texts below are asked of Brindel's thread, which a cycle waiting for the client's menu
// keeps busy for a while: each is empty when it did not answer within timeoutMs.

// The control's whole text.
std::optional<Text> controlText(HWND control, unsigned timeoutMs);

// The number of rows of the log list.
std::optional<int> logRowCount(HWND list, unsigned timeoutMs);

// The text of a cell of the log list (row and column from 0). The list view answers only with
// memory of its own process, so the request and the text travel through a block lent there.
std::optional<Text> logCell(HWND list, int row, int column, unsigned timeoutMs);

}  // namespace brindel::driver
