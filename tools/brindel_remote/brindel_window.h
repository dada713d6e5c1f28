#pragma once
// Finding a running Brindel from another program: its main window by caption, its controls by
// their places in the window design (two hidden labels share the text "标签", so texts alone
// cannot tell them apart).

#include <windows.h>

#include <optional>

#include "engine/controls.h"
#include "engine/text.h"

namespace brindel::remote {

// The top-level window captioned "Brindel ", or null.
HWND findBrindelWindow();

// The child of the main window standing at the control's place with the control's size, or null.
HWND findControl(HWND mainWindow, ControlId control);

// Reception runs while the start button is disabled.
bool isReceptionRunning(HWND mainWindow);

// The texts below are asked of Brindel's thread, which a cycle waiting for the client's menu
// keeps busy for a while: each is empty when it did not answer within timeoutMs.

// The control's whole text.
std::optional<Text> controlText(HWND control, unsigned timeoutMs);

// The number of rows of the log list.
std::optional<int> logRowCount(HWND list, unsigned timeoutMs);

// The text of a cell of the log list (row and column from 0). The list view answers only with
// memory of its own process, so the request and the text travel through a block lent there.
std::optional<Text> logCell(HWND list, int row, int column, unsigned timeoutMs);

}  // namespace brindel::remote
