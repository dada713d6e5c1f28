#pragma once
// The simulated client's record of what happened, one line per event, so that tests and the
// demo can check from outside what Brindel did and measure its delays:
//   <ms since start> TAB <local time hh:mm:ss.mmm> TAB <event> TAB <text, UTF-8>
// The same for both kinds of client. Events: notice (an entry notice shown; text = the name),
// say (another chat line shown), menu (the context menu opened; text = its outer size), copy
// (the chat copied, when it lands on the clipboard; text = its size in bytes, GBK or UTF-16 as
// the client copies), sent (a line sent with Enter), closed (the window closed), char (a
// character posted to the channel window, whatever its input does with it; text = its GBK
// bytes in hex: the byte an ANSI window got, or the UTF-16 unit a Unicode window got converted
// through code page 936), key (Enter or Tab pressed in the client; text = enter or tab), chord
// (Ctrl+C pressed in the client, whether or not a copy followed; text = ctrl+c), press (any
// other key pressed in the client, Ctrl alone aside: a key Brindel does not press, so the
// person's; text = its virtual-key code in hex).

#include <cstdint>
#include <fstream>
#include <string>

namespace brindel::sim {

class Transcript {
 public:
  // An empty path records nothing.
  explicit Transcript(const std::string& path);

  void record(const char* event, const std::string& utf8Text);
  std::int64_t elapsedMs() const;

 private:
  std::ofstream file_;
  std::uint64_t startTicks_;
};

}  // namespace brindel::sim
