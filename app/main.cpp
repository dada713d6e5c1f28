// brindel.exe: the main window wired to the desktop operations on the real client.

#include <windows.h>

#include <commctrl.h>

#include "automation/desktop_client.h"
#include "base/com.h"
#include "ui/startup.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  // Held for the thread's life: each automation object's own initialisation then nests in it,
  // and the last uninitialise of a tick does not unload the libraries the objects came from.
  const brindel::com::ScopedComInit com;
  INITCOMMONCONTROLSEX controls{};
  controls.dwSize = sizeof controls;
  controls.dwICC = ICC_LISTVIEW_CLASSES | ICC_STANDARD_CLASSES;
  InitCommonControlsEx(&controls);
  brindel::DesktopClient client;
  return brindel::runProgram(instance, client);
}
