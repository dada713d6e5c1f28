#pragma once
// The simulated client's two windows: the channel window (chat, chat input) and its context
// menu, kept for the life of the program and only shown and hidden: a menu made anew on each
// right click lets a fast caller find the old, dying one by class and title. Char is the kind of
// its windows (window_kind.h): char for an ANSI client, wchar_t for a Unicode one.

#include <windows.h>

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "base/base_window.h"
#include "base/scoped_gdi.h"
#include "tools/sim_client/scenario.h"
#include "tools/sim_client/transcript.h"
#include "tools/sim_client/window_kind.h"

namespace brindel::sim {

template <typename Char>
class SimClient {
 public:
  SimClient(Scenario scenario, HINSTANCE instance);
  // False when the windows could not be made.
  bool open(int showCommand);

 private:
  using Kind = WindowKind<Char>;
  using String = typename Kind::String;
  enum class CopyStage { Idle, AllSelected, Armed };
  struct MenuShape {
    int width;
    int height;
    int firstRow;   // the row under the layout's first pick
    int secondRow;  // the row under its second pick
    int rowTop;
    int rowHeight;
  };

  // A message's result, or nothing for one left to the window's default handling.
  using Handled = std::optional<LRESULT>;

  // Each of the two windows reaches the client through a window object of its own.
  template <Handled (SimClient::*Handler)(HWND, UINT, WPARAM, LPARAM)>
  class Window : public BaseWindow<Window<Handler>> {
   public:
    explicit Window(SimClient& client) : client_(client) {}
    static WNDPROC procedure() { return &Window::windowProcedure; }
    LRESULT handleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
      const HWND window = this->handle();
      if (const Handled result = (client_.*Handler)(window, message, wParam, lParam)) {
        return *result;
      }
      return Window::defaultProcedure(window, message, wParam, lParam);
    }

   private:
    SimClient& client_;
  };

  Handled onChannelMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  Handled onMenuMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  bool onKey(UINT message, WPARAM key);
  void onChar(WPARAM code);
  void onChannelClick(POINT point);
  void onMenuClick(POINT point);

  void preload();
  void deliverDueEvents();
  void showCuedLine();
  void showLine(const ChatEvent& event);
  void showNotice(const String& name);
  void appendChat(const String& line);
  void openMenu();
  void hideMenu();
  void titleMenu();
  MenuShape nextMenuShape();
  void copyChat();
  void deliverDueCopies(std::int64_t now);
  void putCopyOnClipboard();
  String chatText() const;
  bool putOnClipboard(UINT format, const std::string& bytes) const;
  void sendInputLine();

  void paintChannel(HDC dc) const;
  void paintMenu(HDC dc) const;
  void invalidate() const;

  Scenario scenario_;
  String title_;        // the channel window's
  String channelName_;  // as its notices show it
  HINSTANCE instance_;
  Transcript transcript_;
  ScopedFont font_;
  Window<&SimClient::onChannelMessage> channelWindow_{*this};
  Window<&SimClient::onMenuMessage> menuWindow_{*this};
  HWND channel_ = nullptr;
  HWND menu_ = nullptr;

  std::vector<String> chat_;
  std::size_t nextEvent_ = 0;
  std::vector<ChatEvent> cued_;
  std::size_t nextCued_ = 0;
  String input_;
  bool inputFocused_ = false;
  bool controlDown_ = false;  // judged by the order of key events, not by GetKeyState
  CopyStage copyStage_ = CopyStage::Idle;
  std::vector<std::int64_t> copiesDue_;  // when the copies of chords already pressed land
  MenuShape menuShape_{};
  int menusOpened_ = 0;
};

}  // namespace brindel::sim
