#pragma once
// The simulated client's two windows: the channel window (chat, chat input) and its context
// menu, kept for the life of the program and only shown and hidden: a menu made anew on each
// right click lets a fast caller find the old, dying one by class and title.

#include <windows.h>

#include <cstddef>
#include <string>
#include <vector>

#include "base/base_window.h"
#include "base/scoped_gdi.h"
#include "tools/sim_client/scenario.h"
#include "tools/sim_client/transcript.h"

namespace brindel::sim {

class SimClient {
 public:
  SimClient(Scenario scenario, HINSTANCE instance);
  // False when the windows could not be made.
  bool open(int showCommand);

 private:
  enum class CopyStage { Idle, AllSelected, Armed };
  struct MenuShape {
    int width;
    int height;
    int firstRow;   // the row under the layout's first pick
    int secondRow;  // the row under its second pick
    int rowTop;
    int rowHeight;
  };

  // Each of the two windows reaches the client through a window object of its own.
  template <LRESULT (SimClient::*Handler)(HWND, UINT, WPARAM, LPARAM)>
  class Window : public BaseWindow<Window<Handler>> {
   public:
    explicit Window(SimClient& client) : client_(client) {}
    static WNDPROC procedure() { return &Window::windowProcedure; }
    LRESULT handleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
      return (client_.*Handler)(this->handle(), message, wParam, lParam);
    }

   private:
    SimClient& client_;
  };

  LRESULT onChannelMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT onMenuMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  bool onKey(UINT message, WPARAM key);
  void onChar(WPARAM code);
  static Text charBytes(WPARAM code);
  void onChannelClick(POINT point);
  void onMenuClick(POINT point);

  void preload();
  void deliverDueEvents();
  void showCuedLine();
  void showLine(const ChatEvent& event);
  void appendChat(const Text& line);
  void openMenu();
  void hideMenu();
  void titleMenu();
  MenuShape nextMenuShape();
  void copyChat();
  Text chatText() const;
  bool putOnClipboard(UINT format, const std::string& bytes) const;
  void sendInputLine();

  void paintChannel(HDC dc) const;
  void paintMenu(HDC dc) const;
  void invalidate() const;

  Scenario scenario_;
  HINSTANCE instance_;
  Transcript transcript_;
  ScopedFont font_;
  Window<&SimClient::onChannelMessage> channelWindow_{*this};
  Window<&SimClient::onMenuMessage> menuWindow_{*this};
  HWND channel_ = nullptr;
  HWND menu_ = nullptr;

  std::vector<Text> chat_;
  std::size_t nextEvent_ = 0;
  std::vector<ChatEvent> cued_;
  std::size_t nextCued_ = 0;
  Text input_;
  bool inputFocused_ = false;
  bool controlDown_ = false;  // judged by the order of key events, not by GetKeyState
  CopyStage copyStage_ = CopyStage::Idle;
  MenuShape menuShape_{};
  int menusOpened_ = 0;
};

}  // namespace brindel::sim
