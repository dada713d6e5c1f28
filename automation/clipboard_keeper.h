#pragma once
// The person's own clipboard, kept while reception copies the client's chat through it: what
// the person last copied in another program is taken by value before the client's copy replaces
// it, and put back once the chat has been read.

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/base_window.h"

namespace brindel {

// One format of the clipboard's content by value: a memory block's bytes, or the bits that make
// a metafile or palette anew.
struct KeptFormat {
  UINT format = 0;
  std::string bytes;
};

class ClipboardKeeper : public BaseWindow<ClipboardKeeper> {
 public:
  // A format of more bytes than this is put back as a promise, rendered from the kept copy when
  // a program asks for it: a picture is not copied again every tick.
  static constexpr std::size_t kPromisedAbove = 64 * 1024;

  // Makes the window that owns what is put back; on the thread that uses the keeper, which
  // answers the requests for what it promised. What is still promised when the keeper goes is
  // put there for good.
  ClipboardKeeper();
  ~ClipboardKeeper();
  ClipboardKeeper(const ClipboardKeeper&) = delete;
  ClipboardKeeper& operator=(const ClipboardKeeper&) = delete;

  // Takes the clipboard's content as the person's, every format that can be copied by value:
  // once for each change of the clipboard (its sequence number), and not at all while a window
  // of the client's process or this keeper owns it. False when the person's content changed
  // and could not be taken (another program held the clipboard open): a copy made now would
  // lose it, and nothing older is given back in its place.
  bool keep(HWND client);

  // Puts the kept content back while a window of the client's process owns the clipboard: its
  // copy has been read. Nothing when nothing was kept, or when the person copied anew since
  // (theirs wins). True when the content was put back.
  bool giveBack(HWND client);

  LRESULT handleMessage(UINT message, WPARAM wParam, LPARAM lParam);

 private:
  // Neither a window of the client's process nor this keeper owns the clipboard's content.
  bool isPersons(HWND client) const;
  // What a program asks of a promised format, or all of them for good.
  void render(UINT format) const;
  void renderAllPromised() const;

  std::optional<std::vector<KeptFormat>> kept_;
  std::optional<std::uint32_t> keptAt_;  // the clipboard's sequence number when it was taken
};

}  // namespace brindel
